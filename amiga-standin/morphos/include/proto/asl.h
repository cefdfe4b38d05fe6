#ifndef PROTO_ASL_H
#define PROTO_ASL_H
/* asl.library: calls through the library base AslBase at the negative offsets of its function table. */

#include <exec/libraries.h>
#include <libraries/asl.h>
#include <inline/macros.h>

extern struct Library *AslBase;

#ifdef __cplusplus
extern "C" {
#endif
APTR AllocAslRequest(ULONG reqType, struct TagItem *tagList);
void FreeAslRequest(APTR requester);
BOOL AslRequest(APTR requester, struct TagItem *tagList);
#ifdef __cplusplus
}
#endif

#define AllocAslRequest(reqType, tagList) LP_CALL(AslBase, "asl.library", -48, AllocAslRequest, (reqType), (tagList))
#define FreeAslRequest(requester) LP_CALL(AslBase, "asl.library", -54, FreeAslRequest, (requester))
#define AslRequest(requester, tagList) LP_CALL(AslBase, "asl.library", -60, AslRequest, (requester), (tagList))

#endif
