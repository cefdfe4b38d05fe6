#ifndef PROTO_ASL_H
#define PROTO_ASL_H
/* asl: the calls are members of its interface IAsl (struct AslIFace); with __USE_INLINE__ the bare
 * names map onto them. */

#include <exec/interfaces.h>
#include <exec/libraries.h>
#include <libraries/asl.h>

extern struct Library *AslBase;

/* The library's entry points, reached only through the interface below. */
namespace standin { namespace asl { extern "C" {
APTR AllocAslRequest(ULONG reqType, struct TagItem *tagList);
BOOL AslRequest(APTR requester, struct TagItem *tagList);
void FreeAslRequest(APTR requester);
} } }

struct AslIFace {
    struct InterfaceData Data;
    APTR AllocAslRequest(ULONG reqType, struct TagItem *tagList)
    {
        STANDIN_INTERFACE_CALL(AllocAslRequest, "IAsl");
        return standin::asl::AllocAslRequest(reqType, tagList);
    }
    BOOL AslRequest(APTR requester, struct TagItem *tagList)
    {
        STANDIN_INTERFACE_CALL(AslRequest, "IAsl");
        return standin::asl::AslRequest(requester, tagList);
    }
    void FreeAslRequest(APTR requester)
    {
        STANDIN_INTERFACE_CALL(FreeAslRequest, "IAsl");
        standin::asl::FreeAslRequest(requester);
    }
};
extern struct AslIFace *IAsl;

#ifdef __USE_INLINE__
#define AllocAslRequest(...) IAsl->AllocAslRequest(__VA_ARGS__)
#define AslRequest(...) IAsl->AslRequest(__VA_ARGS__)
#define FreeAslRequest(...) IAsl->FreeAslRequest(__VA_ARGS__)
#endif

#endif
