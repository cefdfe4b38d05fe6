/*
 * Declares the utility.library calls for tag lists and hooks. Lists made by AllocateTagItems() are
 * freed with FreeTagItems().
 */
#ifndef PROTO_UTILITY_H
#define PROTO_UTILITY_H

#include <exec/libraries.h>
#include <exec/interfaces.h>
#include <utility/tagitem.h>
#include <utility/hooks.h>

extern struct Library *UtilityBase;

struct UtilityIFace {
    struct InterfaceData Data;
};
extern struct UtilityIFace *IUtility;

extern "C" {
struct TagItem *AllocateTagItems(ULONG numTags);
void FreeTagItems(struct TagItem *tagList);
/* Advances *tagListPtr past the item it returns, following TAG_MORE and skipping TAG_IGNORE. It
   returns NULL at TAG_DONE. */
struct TagItem *NextTagItem(struct TagItem **tagListPtr);
struct TagItem *FindTagItem(Tag tagValue, const struct TagItem *tagList);
ULONG GetTagData(Tag tagValue, ULONG defaultVal, const struct TagItem *tagList);
ULONG CallHookPkt(struct Hook *hook, APTR object, APTR paramPacket);
}

#endif
