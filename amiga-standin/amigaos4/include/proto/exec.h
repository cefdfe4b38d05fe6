#ifndef PROTO_EXEC_H
#define PROTO_EXEC_H
/* exec: the calls are members of its interface IExec (struct ExecIFace); with __USE_INLINE__ the bare
 * names map onto them. */

#include <exec/interfaces.h>
#include <exec/exec.h>
#include <utility/tagitem.h>

extern struct ExecBase *SysBase;

/* The library's entry points, reached only through the interface below. */
namespace standin { namespace exec { extern "C" {
struct Library *OpenLibrary(CONST_STRPTR libName, ULONG version);
void CloseLibrary(struct Library *library);
struct Interface *GetInterface(struct Library *library, CONST_STRPTR name, ULONG version, const struct TagItem *taglist);
void DropInterface(struct Interface *interface);
APTR AllocVec(ULONG byteSize, ULONG requirements);
APTR AllocVecTagList(ULONG byteSize, const struct TagItem *tags);
void FreeVec(APTR memoryBlock);
ULONG Wait(ULONG signalSet);
} } }

struct ExecIFace {
    struct InterfaceData Data;
    struct Library *OpenLibrary(CONST_STRPTR libName, ULONG version)
    {
        STANDIN_INTERFACE_CALL(OpenLibrary, "IExec");
        return standin::exec::OpenLibrary(libName, version);
    }
    void CloseLibrary(struct Library *library)
    {
        STANDIN_INTERFACE_CALL(CloseLibrary, "IExec");
        standin::exec::CloseLibrary(library);
    }
    struct Interface *GetInterface(struct Library *library, CONST_STRPTR name, ULONG version, const struct TagItem *taglist)
    {
        STANDIN_INTERFACE_CALL(GetInterface, "IExec");
        return standin::exec::GetInterface(library, name, version, taglist);
    }
    void DropInterface(struct Interface *interface)
    {
        STANDIN_INTERFACE_CALL(DropInterface, "IExec");
        standin::exec::DropInterface(interface);
    }
    APTR AllocVec(ULONG byteSize, ULONG requirements)
    {
        STANDIN_INTERFACE_CALL(AllocVec, "IExec");
        return standin::exec::AllocVec(byteSize, requirements);
    }
    APTR AllocVecTagList(ULONG byteSize, const struct TagItem *tags)
    {
        STANDIN_INTERFACE_CALL(AllocVecTagList, "IExec");
        return standin::exec::AllocVecTagList(byteSize, tags);
    }
    void FreeVec(APTR memoryBlock)
    {
        STANDIN_INTERFACE_CALL(FreeVec, "IExec");
        standin::exec::FreeVec(memoryBlock);
    }
    ULONG Wait(ULONG signalSet)
    {
        STANDIN_INTERFACE_CALL(Wait, "IExec");
        return standin::exec::Wait(signalSet);
    }
    template <typename... T>
    APTR AllocVecTags(ULONG byteSize, T... values)
    {
        ULONG words[] = {standin_tag_word(values)..., TAG_DONE};
        return AllocVecTagList(byteSize, (struct TagItem *)words);
    }
};
extern struct ExecIFace *IExec;

#ifdef __USE_INLINE__
#define OpenLibrary(...) IExec->OpenLibrary(__VA_ARGS__)
#define CloseLibrary(...) IExec->CloseLibrary(__VA_ARGS__)
#define GetInterface(...) IExec->GetInterface(__VA_ARGS__)
#define DropInterface(...) IExec->DropInterface(__VA_ARGS__)
#define AllocVec(...) IExec->AllocVec(__VA_ARGS__)
#define AllocVecTagList(...) IExec->AllocVecTagList(__VA_ARGS__)
#define FreeVec(...) IExec->FreeVec(__VA_ARGS__)
#define Wait(...) IExec->Wait(__VA_ARGS__)
#define AllocVecTags(...) IExec->AllocVecTags(__VA_ARGS__)
#endif

#endif
