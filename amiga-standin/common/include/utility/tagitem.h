/*
 * Tag items pair a tag with one ULONG of data, and the tags below TAG_USER steer how a tag list is
 * walked.
 */
#ifndef UTILITY_TAGITEM_H
#define UTILITY_TAGITEM_H

#include <exec/types.h>

typedef ULONG Tag;

struct TagItem {
    Tag ti_Tag;
    ULONG ti_Data;
};

#define TAG_DONE 0UL
#define TAG_END 0UL
#define TAG_IGNORE 1UL
#define TAG_MORE 2UL
#define TAG_SKIP 3UL
#define TAG_USER (1UL << 31)

/* FilterTagItems() logic */
#define TAGFILTER_AND 0
#define TAGFILTER_NOT 1


#endif
