/*
 * Holds the memory allocation flags. Each is its own bit, so they combine with OR; MEMF_ANY is
 * zero and adds nothing.
 */
#ifndef EXEC_MEMORY_H
#define EXEC_MEMORY_H

#include <exec/types.h>
#include <utility/tagitem.h>

#define MEMF_ANY 0UL
#define MEMF_PUBLIC (1UL << 0)
#define MEMF_CHIP (1UL << 1)
#define MEMF_FAST (1UL << 2)
#define MEMF_VIRTUAL (1UL << 3)
#define MEMF_EXECUTABLE (1UL << 4)
#define MEMF_LOCAL (1UL << 8)
#define MEMF_PRIVATE (1UL << 11)
#define MEMF_SHARED (1UL << 12)
#define MEMF_CLEAR (1UL << 16)
#define MEMF_REVERSE (1UL << 18)


#endif
