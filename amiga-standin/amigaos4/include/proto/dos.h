#ifndef PROTO_DOS_H
#define PROTO_DOS_H
/* dos: the calls are members of its interface IDOS (struct DOSIFace); with __USE_INLINE__ the bare
 * names map onto them. */

#include <exec/interfaces.h>
#include <exec/libraries.h>
#include <dos/dos.h>
#include <dos/dosextens.h>
#include <dos/dostags.h>
#include <utility/tagitem.h>

#ifdef __USE_BASETYPE__
extern struct DosLibrary *DOSBase;
#else
extern struct Library *DOSBase;
#endif

/* The library's entry points, reached only through the interface below. */
namespace standin { namespace dos { extern "C" {
BPTR Open(CONST_STRPTR name, LONG accessMode);
LONG Close(BPTR file);
LONG Read(BPTR file, APTR buffer, LONG length);
LONG Write(BPTR file, CONST_APTR buffer, LONG length);
STRPTR FGets(BPTR fh, STRPTR buf, ULONG buflen);
LONG Seek(BPTR file, LONG position, LONG mode);
BPTR Lock(CONST_STRPTR name, LONG type);
void UnLock(BPTR lock);
BPTR CreateDir(CONST_STRPTR name);
LONG DeleteFile(CONST_STRPTR name);
LONG Rename(CONST_STRPTR oldName, CONST_STRPTR newName);
LONG Examine(BPTR lock, struct FileInfoBlock *fileInfoBlock);
struct ExamineData *ExamineObject(const struct TagItem *tags);
LONG SetComment(CONST_STRPTR name, CONST_STRPTR comment);
LONG SetProtection(CONST_STRPTR name, LONG protect);
LONG SetDate(CONST_STRPTR name, const struct DateStamp *date);
APTR AllocDosObject(ULONG type, const struct TagItem *tags);
void FreeDosObject(ULONG type, APTR ptr);
struct DevProc *GetDeviceProc(CONST_STRPTR name, struct DevProc *dp);
void FreeDeviceProc(struct DevProc *dp);
LONG DoPkt(struct MsgPort *port, LONG action, LONG arg1, LONG arg2, LONG arg3, LONG arg4, LONG arg5);
LONG IoErr(void);
LONG SetIoErr(LONG result);
BOOL PrintFault(LONG code, CONST_STRPTR header);
void Delay(LONG timeout);
} } }

struct DOSIFace {
    struct InterfaceData Data;
    BPTR Open(CONST_STRPTR name, LONG accessMode)
    {
        STANDIN_INTERFACE_CALL(Open, "IDOS");
        return standin::dos::Open(name, accessMode);
    }
    LONG Close(BPTR file)
    {
        STANDIN_INTERFACE_CALL(Close, "IDOS");
        return standin::dos::Close(file);
    }
    LONG Read(BPTR file, APTR buffer, LONG length)
    {
        STANDIN_INTERFACE_CALL(Read, "IDOS");
        return standin::dos::Read(file, buffer, length);
    }
    LONG Write(BPTR file, CONST_APTR buffer, LONG length)
    {
        STANDIN_INTERFACE_CALL(Write, "IDOS");
        return standin::dos::Write(file, buffer, length);
    }
    STRPTR FGets(BPTR fh, STRPTR buf, ULONG buflen)
    {
        STANDIN_INTERFACE_CALL(FGets, "IDOS");
        return standin::dos::FGets(fh, buf, buflen);
    }
    LONG Seek(BPTR file, LONG position, LONG mode)
    {
        STANDIN_INTERFACE_CALL(Seek, "IDOS");
        return standin::dos::Seek(file, position, mode);
    }
    BPTR Lock(CONST_STRPTR name, LONG type)
    {
        STANDIN_INTERFACE_CALL(Lock, "IDOS");
        return standin::dos::Lock(name, type);
    }
    void UnLock(BPTR lock)
    {
        STANDIN_INTERFACE_CALL(UnLock, "IDOS");
        standin::dos::UnLock(lock);
    }
    BPTR CreateDir(CONST_STRPTR name)
    {
        STANDIN_INTERFACE_CALL(CreateDir, "IDOS");
        return standin::dos::CreateDir(name);
    }
    LONG DeleteFile(CONST_STRPTR name)
    {
        STANDIN_INTERFACE_CALL(DeleteFile, "IDOS");
        return standin::dos::DeleteFile(name);
    }
    LONG Rename(CONST_STRPTR oldName, CONST_STRPTR newName)
    {
        STANDIN_INTERFACE_CALL(Rename, "IDOS");
        return standin::dos::Rename(oldName, newName);
    }
    LONG Examine(BPTR lock, struct FileInfoBlock *fileInfoBlock)
    {
        STANDIN_INTERFACE_CALL(Examine, "IDOS");
        return standin::dos::Examine(lock, fileInfoBlock);
    }
    struct ExamineData *ExamineObject(const struct TagItem *tags)
    {
        STANDIN_INTERFACE_CALL(ExamineObject, "IDOS");
        return standin::dos::ExamineObject(tags);
    }
    LONG SetComment(CONST_STRPTR name, CONST_STRPTR comment)
    {
        STANDIN_INTERFACE_CALL(SetComment, "IDOS");
        return standin::dos::SetComment(name, comment);
    }
    LONG SetProtection(CONST_STRPTR name, LONG protect)
    {
        STANDIN_INTERFACE_CALL(SetProtection, "IDOS");
        return standin::dos::SetProtection(name, protect);
    }
    LONG SetDate(CONST_STRPTR name, const struct DateStamp *date)
    {
        STANDIN_INTERFACE_CALL(SetDate, "IDOS");
        return standin::dos::SetDate(name, date);
    }
    APTR AllocDosObject(ULONG type, const struct TagItem *tags)
    {
        STANDIN_INTERFACE_CALL(AllocDosObject, "IDOS");
        return standin::dos::AllocDosObject(type, tags);
    }
    void FreeDosObject(ULONG type, APTR ptr)
    {
        STANDIN_INTERFACE_CALL(FreeDosObject, "IDOS");
        standin::dos::FreeDosObject(type, ptr);
    }
    struct DevProc *GetDeviceProc(CONST_STRPTR name, struct DevProc *dp)
    {
        STANDIN_INTERFACE_CALL(GetDeviceProc, "IDOS");
        return standin::dos::GetDeviceProc(name, dp);
    }
    void FreeDeviceProc(struct DevProc *dp)
    {
        STANDIN_INTERFACE_CALL(FreeDeviceProc, "IDOS");
        standin::dos::FreeDeviceProc(dp);
    }
    LONG DoPkt(struct MsgPort *port, LONG action, LONG arg1, LONG arg2, LONG arg3, LONG arg4, LONG arg5)
    {
        STANDIN_INTERFACE_CALL(DoPkt, "IDOS");
        return standin::dos::DoPkt(port, action, arg1, arg2, arg3, arg4, arg5);
    }
    LONG IoErr(void)
    {
        STANDIN_INTERFACE_CALL(IoErr, "IDOS");
        return standin::dos::IoErr();
    }
    LONG SetIoErr(LONG result)
    {
        STANDIN_INTERFACE_CALL(SetIoErr, "IDOS");
        return standin::dos::SetIoErr(result);
    }
    BOOL PrintFault(LONG code, CONST_STRPTR header)
    {
        STANDIN_INTERFACE_CALL(PrintFault, "IDOS");
        return standin::dos::PrintFault(code, header);
    }
    void Delay(LONG timeout)
    {
        STANDIN_INTERFACE_CALL(Delay, "IDOS");
        standin::dos::Delay(timeout);
    }
    template <typename... T>
    struct ExamineData *ExamineObjectTags(T... values)
    {
        ULONG words[] = {standin_tag_word(values)..., TAG_DONE};
        return ExamineObject((struct TagItem *)words);
    }
};
extern struct DOSIFace *IDOS;

#ifdef __USE_INLINE__
#define Open(...) IDOS->Open(__VA_ARGS__)
#define Close(...) IDOS->Close(__VA_ARGS__)
#define Read(...) IDOS->Read(__VA_ARGS__)
#define Write(...) IDOS->Write(__VA_ARGS__)
#define FGets(...) IDOS->FGets(__VA_ARGS__)
#define Seek(...) IDOS->Seek(__VA_ARGS__)
#define Lock(...) IDOS->Lock(__VA_ARGS__)
#define UnLock(...) IDOS->UnLock(__VA_ARGS__)
#define CreateDir(...) IDOS->CreateDir(__VA_ARGS__)
#define DeleteFile(...) IDOS->DeleteFile(__VA_ARGS__)
#define Rename(...) IDOS->Rename(__VA_ARGS__)
#define Examine(...) IDOS->Examine(__VA_ARGS__)
#define ExamineObject(...) IDOS->ExamineObject(__VA_ARGS__)
#define SetComment(...) IDOS->SetComment(__VA_ARGS__)
#define SetProtection(...) IDOS->SetProtection(__VA_ARGS__)
#define SetDate(...) IDOS->SetDate(__VA_ARGS__)
#define AllocDosObject(...) IDOS->AllocDosObject(__VA_ARGS__)
#define FreeDosObject(...) IDOS->FreeDosObject(__VA_ARGS__)
#define GetDeviceProc(...) IDOS->GetDeviceProc(__VA_ARGS__)
#define FreeDeviceProc(...) IDOS->FreeDeviceProc(__VA_ARGS__)
#define DoPkt(...) IDOS->DoPkt(__VA_ARGS__)
#define IoErr(...) IDOS->IoErr(__VA_ARGS__)
#define SetIoErr(...) IDOS->SetIoErr(__VA_ARGS__)
#define PrintFault(...) IDOS->PrintFault(__VA_ARGS__)
#define Delay(...) IDOS->Delay(__VA_ARGS__)
#define ExamineObjectTags(...) IDOS->ExamineObjectTags(__VA_ARGS__)
#endif

#endif
