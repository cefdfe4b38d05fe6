/*
 * Declares the exec.library calls and routes each through LP_CALL with SysBase as the base it
 * checks, so a NULL or closed SysBase stops the program with the call's name.
 */
#ifndef PROTO_EXEC_H
#define PROTO_EXEC_H
/* exec.library: calls through the library base SysBase at the negative offsets of its function table. */

#include <exec/exec.h>
#include <inline/macros.h>

/* Every call here names SysBase, including OpenLibrary, so SysBase has to be set before any other
   library can be opened. */
extern struct ExecBase *SysBase;

#ifdef __cplusplus
extern "C" {
#endif
struct Library *OpenLibrary(CONST_STRPTR libName, ULONG version);
void CloseLibrary(struct Library *library);
APTR AllocVec(ULONG byteSize, ULONG requirements);
void FreeVec(APTR memoryBlock);
struct Task *FindTask(CONST_STRPTR name);
void Forbid(void);
void Permit(void);
ULONG Wait(ULONG signalSet);
#ifdef __cplusplus
}
#endif

#define OpenLibrary(libName, version) LP_CALL(SysBase, "exec.library", -552, OpenLibrary, (libName), (version))
#define CloseLibrary(library) LP_CALL(SysBase, "exec.library", -414, CloseLibrary, (library))
#define AllocVec(byteSize, requirements) LP_CALL(SysBase, "exec.library", -684, AllocVec, (byteSize), (requirements))
#define FreeVec(memoryBlock) LP_CALL(SysBase, "exec.library", -690, FreeVec, (memoryBlock))
#define FindTask(name) LP_CALL(SysBase, "exec.library", -294, FindTask, (name))
/* Forbid and Permit take no arguments, so they go through LP_CALL0. */
#define Forbid() LP_CALL0(SysBase, "exec.library", -132, Forbid)
#define Permit() LP_CALL0(SysBase, "exec.library", -138, Permit)
#define Wait(signalSet) LP_CALL(SysBase, "exec.library", -318, Wait, (signalSet))

#endif
