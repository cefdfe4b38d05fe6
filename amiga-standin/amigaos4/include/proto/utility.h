#ifndef PROTO_UTILITY_H
#define PROTO_UTILITY_H
/* utility: the calls are members of its interface IUtility (struct UtilityIFace); with __USE_INLINE__ the bare
 * names map onto them. */

#include <exec/interfaces.h>
#include <exec/libraries.h>
#include <utility/utility.h>
#include <utility/tagitem.h>

#ifdef __USE_BASETYPE__
extern struct UtilityBase *UtilityBase;
#else
extern struct Library *UtilityBase;
#endif

/* The library's entry points, reached only through the interface below. */
namespace standin { namespace utility { extern "C" {
struct TagItem *AllocateTagItems(ULONG numTags);
void FreeTagItems(struct TagItem *tagList);
} } }

struct UtilityIFace {
    struct InterfaceData Data;
    struct TagItem *AllocateTagItems(ULONG numTags)
    {
        STANDIN_INTERFACE_CALL(AllocateTagItems, "IUtility");
        return standin::utility::AllocateTagItems(numTags);
    }
    void FreeTagItems(struct TagItem *tagList)
    {
        STANDIN_INTERFACE_CALL(FreeTagItems, "IUtility");
        standin::utility::FreeTagItems(tagList);
    }
};
extern struct UtilityIFace *IUtility;

#ifdef __USE_INLINE__
#define AllocateTagItems(...) IUtility->AllocateTagItems(__VA_ARGS__)
#define FreeTagItems(...) IUtility->FreeTagItems(__VA_ARGS__)
#endif

#endif
