#ifndef PROTO_UTILITY_H
#define PROTO_UTILITY_H
/* utility.library: calls through the library base UtilityBase at the negative offsets of its function table. */

#include <utility/utility.h>
#include <utility/tagitem.h>
#include <inline/macros.h>

extern struct UtilityBase *UtilityBase;

#ifdef __cplusplus
extern "C" {
#endif
struct TagItem *AllocateTagItems(ULONG numTags);
void FreeTagItems(struct TagItem *tagList);
#ifdef __cplusplus
}
#endif

#define AllocateTagItems(numTags) LP_CALL(UtilityBase, "utility.library", -66, AllocateTagItems, (numTags))
#define FreeTagItems(tagList) LP_CALL(UtilityBase, "utility.library", -78, FreeTagItems, (tagList))

#endif
