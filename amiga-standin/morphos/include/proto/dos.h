/*
 * Declares the dos.library calls, then redefines each name as a macro that passes DOSBase, the
 * library name and the call's offset to LP_CALL before calling the function declared above. A
 * macro's name is not expanded again inside its own expansion, so `Open` inside LP_CALL reaches
 * the real function. The base check is the left side of a comma expression, so a NULL or closed
 * DOSBase stops the program before the call's arguments are evaluated.
 */
#ifndef PROTO_DOS_H
#define PROTO_DOS_H
/* dos.library: calls through the library base DOSBase at the negative offsets of its function table. */

#include <exec/libraries.h>
#include <dos/dos.h>
#include <dos/dosextens.h>
#include <dos/dostags.h>
#include <utility/tagitem.h>
#include <inline/macros.h>

/* DOSBase is a struct DosLibrary pointer; LP_CALL casts it to const struct Library * for the
   check. */
extern struct DosLibrary *DOSBase;

#ifdef __cplusplus
extern "C" {
#endif
BPTR Open(CONST_STRPTR name, LONG accessMode);
LONG Close(BPTR file);
LONG Read(BPTR file, APTR buffer, LONG length);
LONG Write(BPTR file, CONST_APTR buffer, LONG length);
LONG Seek(BPTR file, LONG position, LONG mode);
LONG DeleteFile(CONST_STRPTR name);
LONG Rename(CONST_STRPTR oldName, CONST_STRPTR newName);
BPTR Lock(CONST_STRPTR name, LONG type);
void UnLock(BPTR lock);
BPTR DupLock(BPTR lock);
LONG Examine(BPTR lock, struct FileInfoBlock *fileInfoBlock);
BPTR CreateDir(CONST_STRPTR name);
BPTR CurrentDir(BPTR lock);
/* Returns the process's pr_Result2, which calls such as Open, Lock and Rename set to 0 on success
   or to the error code on failure, so read it right after the call that failed. */
LONG IoErr(void);
LONG SetComment(CONST_STRPTR name, CONST_STRPTR comment);
LONG SetProtection(CONST_STRPTR name, LONG protect);
APTR AllocDosObject(ULONG type, const struct TagItem *tags);
void FreeDosObject(ULONG type, APTR ptr);
/* Only ACTION_FLUSH is served, on a port taken from GetDeviceProc; arg1 to arg5 are ignored, any
   other action fails with ERROR_ACTION_NOT_KNOWN and any other port stops the program. */
LONG DoPkt(struct MsgPort *port, LONG action, LONG arg1, LONG arg2, LONG arg3, LONG arg4, LONG arg5);
STRPTR FGets(BPTR fh, STRPTR buf, ULONG buflen);
LONG SetFileDate(CONST_STRPTR name, const struct DateStamp *date);
/* Returns the previous pr_Result2, so a caller can restore it afterwards. */
LONG SetIoErr(LONG result);
BOOL PrintFault(LONG code, CONST_STRPTR header);
/* Sleeps 20 ms per tick: Delay(50) waits one second, and zero or a negative timeout does not wait. */
void Delay(LONG timeout);
struct Process *FindCliProc(ULONG num);
ULONG MaxCli(void);
/* A non-NULL dp asks for the next target of an assign: it is freed and NULL is returned with
   ERROR_NO_MORE_ENTRIES. */
struct DevProc *GetDeviceProc(CONST_STRPTR name, struct DevProc *dp);
void FreeDeviceProc(struct DevProc *dp);
#ifdef __cplusplus
}
#endif

#define Open(name, accessMode) LP_CALL(DOSBase, "dos.library", -30, Open, (name), (accessMode))
#define Close(file) LP_CALL(DOSBase, "dos.library", -36, Close, (file))
#define Read(file, buffer, length) LP_CALL(DOSBase, "dos.library", -42, Read, (file), (buffer), (length))
#define Write(file, buffer, length) LP_CALL(DOSBase, "dos.library", -48, Write, (file), (buffer), (length))
#define Seek(file, position, mode) LP_CALL(DOSBase, "dos.library", -66, Seek, (file), (position), (mode))
#define DeleteFile(name) LP_CALL(DOSBase, "dos.library", -72, DeleteFile, (name))
#define Rename(oldName, newName) LP_CALL(DOSBase, "dos.library", -78, Rename, (oldName), (newName))
#define Lock(name, type) LP_CALL(DOSBase, "dos.library", -84, Lock, (name), (type))
#define UnLock(lock) LP_CALL(DOSBase, "dos.library", -90, UnLock, (lock))
#define DupLock(lock) LP_CALL(DOSBase, "dos.library", -96, DupLock, (lock))
#define Examine(lock, fileInfoBlock) LP_CALL(DOSBase, "dos.library", -102, Examine, (lock), (fileInfoBlock))
#define CreateDir(name) LP_CALL(DOSBase, "dos.library", -120, CreateDir, (name))
#define CurrentDir(lock) LP_CALL(DOSBase, "dos.library", -126, CurrentDir, (lock))
#define IoErr() LP_CALL0(DOSBase, "dos.library", -132, IoErr)
#define SetComment(name, comment) LP_CALL(DOSBase, "dos.library", -180, SetComment, (name), (comment))
#define SetProtection(name, protect) LP_CALL(DOSBase, "dos.library", -186, SetProtection, (name), (protect))
#define AllocDosObject(type, tags) LP_CALL(DOSBase, "dos.library", -228, AllocDosObject, (type), (tags))
#define FreeDosObject(type, ptr) LP_CALL(DOSBase, "dos.library", -234, FreeDosObject, (type), (ptr))
#define DoPkt(port, action, arg1, arg2, arg3, arg4, arg5) LP_CALL(DOSBase, "dos.library", -240, DoPkt, (port), (action), (arg1), (arg2), (arg3), (arg4), (arg5))
#define FGets(fh, buf, buflen) LP_CALL(DOSBase, "dos.library", -336, FGets, (fh), (buf), (buflen))
#define Delay(timeout) LP_CALL(DOSBase, "dos.library", -198, Delay, (timeout))
#define SetFileDate(name, date) LP_CALL(DOSBase, "dos.library", -396, SetFileDate, (name), (date))
#define SetIoErr(result) LP_CALL(DOSBase, "dos.library", -462, SetIoErr, (result))
#define PrintFault(code, header) LP_CALL(DOSBase, "dos.library", -474, PrintFault, (code), (header))
#define FindCliProc(num) LP_CALL(DOSBase, "dos.library", -546, FindCliProc, (num))
#define MaxCli() LP_CALL0(DOSBase, "dos.library", -552, MaxCli)
#define GetDeviceProc(name, dp) LP_CALL(DOSBase, "dos.library", -642, GetDeviceProc, (name), (dp))
#define FreeDeviceProc(dp) LP_CALL(DOSBase, "dos.library", -648, FreeDeviceProc, (dp))

#endif
