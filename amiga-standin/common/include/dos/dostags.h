/*
 * Gives each kind of dos object a distinct code, 0 to 5, for allocation and freeing.
 */
#ifndef DOS_DOSTAGS_H
#define DOS_DOSTAGS_H

#include <utility/tagitem.h>

/* AllocDosObject() / FreeDosObject() types */
#define DOS_FILEHANDLE 0
#define DOS_EXALLCONTROL 1
#define DOS_FIB 2
#define DOS_STDPKT 3
#define DOS_CLI 4
#define DOS_RDARGS 5


#endif
