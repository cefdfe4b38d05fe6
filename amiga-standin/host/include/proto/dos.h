#ifndef PROTO_DOS_H
#define PROTO_DOS_H

#include <exec/libraries.h>
#include <exec/interfaces.h>
#include <dos/dos.h>
#include <dos/dosextens.h>
#include <dos/dostags.h>
#include <utility/tagitem.h>

/* dos.library, open from the start as the start-up code leaves it. */
extern struct Library *DOSBase;

struct DOSIFace {
    struct InterfaceData Data;
};
extern struct DOSIFace *IDOS;

extern "C" {
/* Files */
BPTR Open(CONST_STRPTR name, LONG accessMode);
LONG Close(BPTR file);
LONG Read(BPTR file, APTR buffer, LONG length);
LONG Write(BPTR file, CONST_APTR buffer, LONG length);
/* Reads at most buflen - 1 bytes, up to and including a newline, and returns NULL at end of file
   or on error. */
STRPTR FGets(BPTR fh, STRPTR buf, ULONG buflen);
LONG FPuts(BPTR fh, CONST_STRPTR str);
LONG FPutC(BPTR fh, LONG ch);
LONG FGetC(BPTR fh);
LONG Flush(BPTR fh);
LONG Seek(BPTR file, LONG position, LONG mode);
BPTR Input(void);
BPTR Output(void);

/* Locks and objects */
BPTR Lock(CONST_STRPTR name, LONG type);
void UnLock(BPTR lock);
BPTR DupLock(BPTR lock);
/* Returns the lock that was current before. The caller gets it back and should restore it before
   unlocking the new one. */
BPTR CurrentDir(BPTR lock);
BPTR CreateDir(CONST_STRPTR name);
LONG DeleteFile(CONST_STRPTR name);
LONG Rename(CONST_STRPTR oldName, CONST_STRPTR newName);
LONG Examine(BPTR lock, struct FileInfoBlock *fileInfoBlock);
/* Exactly one of the EX_...Input tags names the object. The result is freed with
   FreeDosObject(DOS_EXAMINEDATA, ...). */
struct ExamineData *ExamineObject(const struct TagItem *tags);
LONG SetComment(CONST_STRPTR name, CONST_STRPTR comment);
LONG SetProtection(CONST_STRPTR name, LONG protect);
LONG SetFileDate(CONST_STRPTR name, const struct DateStamp *date); /* MorphOS and earlier */
LONG SetDate(CONST_STRPTR name, const struct DateStamp *date);     /* AmigaOS 4 */

/* The type is one of the DOS_ object numbers, and FreeDosObject() must get the same type as the
   allocation. */
APTR AllocDosObject(ULONG type, const struct TagItem *tags);
void FreeDosObject(ULONG type, APTR ptr);

/* Handlers */
struct DevProc *GetDeviceProc(CONST_STRPTR name, struct DevProc *dp);
void FreeDeviceProc(struct DevProc *dp);
LONG DoPkt(struct MsgPort *port, LONG action, LONG arg1, LONG arg2, LONG arg3, LONG arg4, LONG arg5);

/* Errors */
LONG IoErr(void);
LONG SetIoErr(LONG result);
LONG Fault(LONG code, CONST_STRPTR header, STRPTR buffer, LONG len);
BOOL PrintFault(LONG code, CONST_STRPTR header);

/* Waiting: `timeout` ticks of 1/50 s */
void Delay(LONG timeout);

/* Shell processes */
ULONG MaxCli(void);
struct Process *FindCliProc(ULONG num);
}

/* The tag list lives only for this call, so the returned ExamineData must not point into it. */
template <typename... T>
inline struct ExamineData *ExamineObjectTags(T... tags)
{
    standin::TagList<sizeof...(T)> list(tags...);
    return ExamineObject(list.get());
}

#endif
