// exec.library: libraries and their interfaces, memory, tasks and signals.
#include <proto/exec.h>
#include <proto/dos.h>
#include <proto/intuition.h>
#include <proto/locale.h>
#include <proto/asl.h>
#include <proto/utility.h>
#include <proto/application.h>
#include <standin/standin.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>

#include "internal.h"

namespace standin {
namespace detail {

// Flushes stdout first so that the program's earlier output appears before the message, then
// writes to stderr and aborts, so it never returns.
void die(const std::string &message)
{
    std::fflush(stdout);
    std::fprintf(stderr, "standin: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

namespace {

// Set by the first successful GetInterface and cleared by reset_exec; amigaos4_mode reports it.
bool os4_mode = false;

// When iface points at a start-up interface, storage stays empty; otherwise the record owns the
// zeroed Interface it points into.
struct InterfaceRec {
    std::string name;
    ULONG version;
    struct Interface *iface; // points into `storage`, or at a start-up interface
    std::unique_ptr<struct Interface> storage;
};

// lib follows the same rule as InterfaceRec::iface: it is either a start-up base such as exec_base
// or dos_base, or the Library this record owns in storage.
struct LibraryRec {
    std::string name; // as listed, e.g. "gadgets/layout.gadget"
    struct Library *lib;
    std::unique_ptr<struct Library> storage;
    std::vector<std::unique_ptr<InterfaceRec>> interfaces;
};

std::vector<std::unique_ptr<LibraryRec>> &libraries()
{
    // The elements are unique_ptr, so a record and its name string keep their addresses when the
    // vector grows, and the ln_Name pointers into them stay valid.
    static std::vector<std::unique_ptr<LibraryRec>> list;
    return list;
}

// Returns the text after the last '/' or ':', e.g. "gadgets/layout.gadget" gives "layout.gadget".
// A name with neither separator comes back whole.
std::string file_part(const std::string &name)
{
    const auto slash = name.find_last_of("/:");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// rec.lib must already be set, because a new interface records it as its LibBase. A new interface
// starts with RefCount 0 and names itself through ln_Name, which points into the record's own
// string.
InterfaceRec *add_interface(LibraryRec &rec, const char *name, ULONG version, struct Interface *fixed)
{
    auto ir = std::make_unique<InterfaceRec>();
    ir->name = name;
    ir->version = version;
    if (fixed) {
        ir->iface = fixed;
    } else {
        ir->storage = std::make_unique<struct Interface>();
        std::memset(ir->storage.get(), 0, sizeof(struct Interface));
        ir->iface = ir->storage.get();
        ir->iface->Data.Link.ln_Type = NT_INTERFACE;
        ir->iface->Data.Link.ln_Name = const_cast<char *>(ir->name.c_str());
        ir->iface->Data.LibBase = rec.lib;
        ir->iface->Data.Version = version;
    }
    rec.interfaces.push_back(std::move(ir));
    return rec.interfaces.back().get();
}

// A new library starts zeroed with lib_OpenCnt 0 and the given lib_Version; a start-up base keeps
// its own name and fields.
LibraryRec *add_library_rec(const std::string &name, UWORD version, struct Library *fixed)
{
    auto rec = std::make_unique<LibraryRec>();
    rec->name = name;
    if (fixed) {
        rec->lib = fixed;
    } else {
        rec->storage = std::make_unique<struct Library>();
        std::memset(rec->storage.get(), 0, sizeof(struct Library));
        rec->lib = rec->storage.get();
        rec->lib->lib_Node.ln_Type = NT_LIBRARY;
        rec->lib->lib_Version = version;
    }
    libraries().push_back(std::move(rec));
    LibraryRec *r = libraries().back().get();
    // The name is taken from the record reached through the list, whose string lives as long as
    // the record does.
    if (!fixed)
        r->lib->lib_Node.ln_Name = const_cast<char *>(r->name.c_str());
    return r;
}

// Fills the table once; a non-empty list means it was already built. exec and dos wrap the
// start-up bases and interfaces; every other listed name gets version 53 and one "main" interface
// of version 1. find_library calls this first, so add_library always adds to an existing table.
void ensure_libraries()
{
    if (!libraries().empty())
        return;
    LibraryRec *exec = add_library_rec("exec.library", 53, &exec_base.LibNode);
    add_interface(*exec, "main", 1, reinterpret_cast<struct Interface *>(&exec_iface));
    LibraryRec *dos = add_library_rec("dos.library", 53, &dos_base);
    add_interface(*dos, "main", 1, reinterpret_cast<struct Interface *>(&dos_iface));
    static const char *const known[] = {
        "intuition.library", "graphics.library", "locale.library", "datatypes.library", "asl.library",
        "utility.library", "muimaster.library", "Picasso96API.library", "lowlevel.library", "window.class",
        "requester.class", "gadgets/layout.gadget", "gadgets/button.gadget", "gadgets/string.gadget",
        "gadgets/fuelgauge.gadget", "images/bitmap.image", "images/label.image", "images/glyph.image"};
    for (const char *name : known)
        add_interface(*add_library_rec(name, 53, nullptr), "main", 1, nullptr);
    // application.library offers its functions through the "application" interface only.
    add_interface(*add_library_rec("application.library", 53, nullptr), "application", 2, nullptr);
}

// Names compare case-insensitively, against the listed name or its file part, so "LAYOUT.GADGET"
// and "gadgets/layout.gadget" find the same record. The first match wins, and nullptr means the
// name is unknown.
LibraryRec *find_library(const std::string &name)
{
    ensure_libraries();
    for (auto &rec : libraries())
        if (same_name(rec->name, name) || same_name(file_part(rec->name), name))
            return rec.get();
    return nullptr;
}

// Matches by pointer identity only, so any base not held in the table gives nullptr.
LibraryRec *library_of(const struct Library *lib)
{
    ensure_libraries();
    for (auto &rec : libraries())
        if (rec->lib == lib)
            return rec.get();
    return nullptr;
}

// The injection's argument may name the library as the caller gave it, by its listed name or by
// its file part. For example, "library:layout.gadget" also fails
// OpenLibrary("gadgets/layout.gadget").
bool library_injected(const std::string &kind, const std::string &given, const LibraryRec &rec)
{
    for (const Injection &inj : injections()) {
        if (inj.kind != kind)
            continue;
        if (same_name(inj.arg, given) || same_name(inj.arg, rec.name) || same_name(inj.arg, file_part(rec.name)))
            return true;
    }
    return false;
}

// Memory blocks handed out by AllocVec / AllocVecTags.
std::unordered_map<void *, ULONG> &vecs()
{
    // Maps each live block to its requested size; allocated_vecs reports the number of entries as
    // blocks not yet freed.
    static std::unordered_map<void *, ULONG> map;
    return map;
}

// Tasks: our own process and the processes of the harness.
struct TaskRec {
    struct Process proc;
    struct CommandLineInterface cli;
    std::string name;
    // The buffer is a vector of long so that it is longword aligned, as a BCPL pointer made with
    // MKBADDR requires.
    std::vector<long> bstr; // the command name as a BCPL string (length byte, then the bytes)
};

// The process that FindTask(NULL) returns; init_own_process fills it in.
struct Process own;
// own.pr_Task's ln_Name points into this string, so it must be re-pointed whenever the string is
// replaced.
std::string own_name = "standin";
std::vector<std::unique_ptr<TaskRec>> &tasks()
{
    static std::vector<std::unique_ptr<TaskRec>> list;
    return list;
}
// Counts the CLI processes added so far; the newest one's pr_TaskNum equals it, and MaxCli returns
// it.
ULONG cli_count = 0;
// Forbid nesting depth; a Permit at depth 0 stops the program.
int forbid_count = 0;
// Wait calls this when none of the awaited signals has arrived yet, so the harness can deliver
// them.
std::function<void(ULONG)> wait_hook;

// Clears every field except the current directory and Result2, which are saved and put back.
// Signals 0 to 15 are marked allocated, so AllocSignal(-1) hands out only 16 to 31. Setting
// ThisTask keeps own_process from running this again.
void init_own_process()
{
    const BPTR current = own.pr_CurrentDir;
    const LONG result2 = own.pr_Result2;
    std::memset(&own, 0, sizeof(own));
    own.pr_Task.tc_Node.ln_Type = NT_PROCESS;
    own.pr_Task.tc_Node.ln_Name = const_cast<char *>(own_name.c_str());
    own.pr_Task.tc_SigAlloc = 0xFFFF; // the system's signals
    own.pr_Task.tc_State = TS_RUN;
    own.pr_CurrentDir = current;
    own.pr_Result2 = result2;
    exec_base.ThisTask = &own.pr_Task;
}

} // namespace

// Initialises the process on first use, which it detects by exec_base.ThisTask still being null.
struct Process *own_process()
{
    if (!exec_base.ThisTask)
        init_own_process();
    return &own;
}

std::string program_name() { return own_name; }

// Library records stay, including those added by add_library, but their counts are reset. exec and
// dos stay open once with their main interfaces held, as at program start, and every other count
// goes to 0. Outstanding AllocVec blocks are freed and the harness tasks are removed.
void reset_exec()
{
    ensure_libraries();
    for (auto &rec : libraries()) {
        const bool startup = rec->lib == &exec_base.LibNode || rec->lib == &dos_base;
        rec->lib->lib_OpenCnt = startup ? 1 : 0;
        for (auto &ir : rec->interfaces)
            ir->iface->Data.RefCount = startup ? 1 : 0;
    }
    os4_mode = false;
    SysBase = &exec_base;
    IExec = &exec_iface;
    DOSBase = &dos_base;
    IDOS = &dos_iface;
    for (auto &v : vecs())
        std::free(v.first);
    vecs().clear();
    tasks().clear();
    cli_count = 0;
    forbid_count = 0;
    wait_hook = nullptr;
    // Zeroed here because init_own_process keeps these two fields.
    own.pr_CurrentDir = 0;
    own.pr_Result2 = 0;
    init_own_process();
}

} // namespace detail

using namespace detail;

} // namespace standin

// The entry checks of the system header trees: a call made through a library base (MorphOS) or an
// interface (AmigaOS 4) that the program has not opened, or has closed or dropped again, stops it
// with the call's name, as the crash on the real machine would, only legibly.
extern "C" void standin_library_call(const struct Library *base, LONG offset, const char *call,
                                     const char *base_name, const char *library)
{
    (void)offset;
    // A null base means OpenLibrary was never called or failed.
    if (!base)
        standin::detail::die(std::string(call) + "() called while " + base_name + " is NULL: " + library + " was not opened");
    // An open count of 0 means every OpenLibrary has been matched by a CloseLibrary.
    if (base->lib_OpenCnt == 0)
        standin::detail::die(std::string(call) + "() called after " + library + " was closed");
}

extern "C" void standin_interface_call(const struct Interface *iface, const char *call, const char *iface_name)
{
    if (!iface)
        standin::detail::die(std::string(call) + "() called while " + iface_name + " is NULL: the interface was not obtained");
    // The interface is checked before its library, so using a dropped interface of a closed
    // library reports the drop.
    const struct Library *base = iface->Data.LibBase;
    const char *library = base && base->lib_Node.ln_Name ? base->lib_Node.ln_Name : "its library";
    if (iface->Data.RefCount == 0)
        standin::detail::die(std::string(call) + "() called after " + iface_name + " was dropped");
    if (!base || base->lib_OpenCnt == 0)
        standin::detail::die(std::string(call) + "() called after " + library + " was closed");
}

namespace standin {

// Does nothing if the name is already known in either form. A new library gets only a "main"
// interface of version 1, and its lib_Version is the given version, so OpenLibrary asking for more
// fails.
void add_library(const std::string &name, UWORD version)
{
    if (!find_library(name))
        add_interface(*add_library_rec(name, version, nullptr), "main", 1, nullptr);
}

int library_open_count(const std::string &name)
{
    LibraryRec *rec = find_library(name);
    // -1 tells an unknown name apart from a known library that is closed, which gives 0.
    return rec ? rec->lib->lib_OpenCnt : -1;
}

bool amigaos4_mode() { return os4_mode; }

int allocated_vecs() { return static_cast<int>(vecs().size()); }

void set_wait_hook(std::function<void(ULONG)> hook) { wait_hook = std::move(hook); }

// Strips the directory at the last '/', '\\' or ':' and a trailing ".exe" in any case, e.g.
// "C:\\bin\\Tool.EXE" gives "Tool". A name that is only ".exe" is kept.
void set_program_name(const std::string &path)
{
    std::string name = path;
    const auto slash = name.find_last_of("/\\:");
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    if (name.size() > 4 && same_name(name.substr(name.size() - 4), ".exe"))
        name.resize(name.size() - 4);
    own_name = name;
    // Re-pointed because assigning own_name may move its buffer.
    own.pr_Task.tc_Node.ln_Name = const_cast<char *>(own_name.c_str());
}

// A waiting process without a CLI, found by FindTask under its name and not counted by MaxCli.
void add_task(const std::string &name)
{
    auto rec = std::make_unique<TaskRec>();
    std::memset(&rec->proc, 0, sizeof(rec->proc));
    std::memset(&rec->cli, 0, sizeof(rec->cli));
    rec->name = name;
    rec->proc.pr_Task.tc_Node.ln_Type = NT_PROCESS;
    rec->proc.pr_Task.tc_Node.ln_Name = const_cast<char *>(rec->name.c_str());
    rec->proc.pr_Task.tc_State = TS_WAIT;
    tasks().push_back(std::move(rec));
}

void add_cli_process(const std::string &command)
{
    // A shell process is called "Shell Process"; what it runs is its CLI's command name.
    add_task("Shell Process");
    TaskRec &rec = *tasks().back();
    // A BCPL string stores its length in one byte, so the command is limited to 255 bytes.
    const std::size_t len = command.size() > 255 ? 255 : command.size();
    // len/sizeof(long)+2 longs always hold the length byte and len bytes; e.g. 20 bytes with
    // 8-byte longs gives 4 longs, 32 bytes for the 21 needed, and the rest stays zero.
    rec.bstr.assign(len / sizeof(long) + 2, 0);
    unsigned char *b = reinterpret_cast<unsigned char *>(rec.bstr.data());
    b[0] = static_cast<unsigned char>(len);
    std::memcpy(b + 1, command.data(), len);
    rec.cli.cli_CommandName = MKBADDR(b);
    rec.proc.pr_CLI = MKBADDR(&rec.cli);
    // Numbers start at 1 and rise with each CLI process, so they match what FindCliProc and MaxCli
    // expect.
    rec.proc.pr_TaskNum = static_cast<LONG>(++cli_count);
}

} // namespace standin

using namespace standin;
using namespace standin::detail;


// Fails for an unknown name, an injected "library" failure, or a version above lib_Version;
// version 0 passes the version check. Each success adds one to lib_OpenCnt, which CloseLibrary
// takes back.
struct Library *OpenLibrary(CONST_STRPTR libName, ULONG version)
{
    if (!libName)
        return nullptr;
    LibraryRec *rec = find_library(libName);
    if (!rec || library_injected("library", libName, *rec) || version > rec->lib->lib_Version)
        return nullptr;
    rec->lib->lib_OpenCnt++;
    return rec->lib;
}

// A null base is ignored. A pointer not in the table, or a library already at count 0, stops the
// program. Interfaces obtained from the library are left as they are.
void CloseLibrary(struct Library *library)
{
    if (!library)
        return;
    LibraryRec *rec = library_of(library);
    if (!rec)
        die("CloseLibrary() of something that is not a library");
    if (rec->lib->lib_OpenCnt == 0)
        die("CloseLibrary() of " + rec->name + ", which is not open");
    rec->lib->lib_OpenCnt--;
}

// The tags are ignored. Interface names compare exactly, unlike library names, and the library's
// open count is not checked here. Each success adds one to RefCount and switches on AmigaOS 4
// mode.
struct Interface *GetInterface(struct Library *library, CONST_STRPTR name, ULONG version, const struct TagItem *)
{
    if (!library || !name)
        return nullptr;
    LibraryRec *rec = library_of(library);
    if (!rec)
        die(std::string("GetInterface(\"") + name + "\") on something that is not a library");
    if (library_injected("interface", name, *rec))
        return nullptr;
    for (auto &ir : rec->interfaces) {
        if (ir->name == name) {
            if (version > ir->version)
                return nullptr;
            ir->iface->Data.RefCount++;
            os4_mode = true;
            return ir->iface;
        }
    }
    return nullptr;
}

// Searches every interface of every library; a null pointer is ignored, and an unknown pointer or
// one with RefCount 0 stops the program.
void DropInterface(struct Interface *interface)
{
    if (!interface)
        return;
    for (auto &rec : libraries())
        for (auto &ir : rec->interfaces)
            if (ir->iface == interface) {
                if (interface->Data.RefCount == 0)
                    die("DropInterface() of the \"" + ir->name + "\" interface of " + rec->name +
                        ", which is not obtained");
                interface->Data.RefCount--;
                return;
            }
    die("DropInterface() of something that is not an interface");
}

namespace {
// Matches only the exact size, so "alloc:100" fails 100-byte requests and nothing else.
bool alloc_injected(ULONG size)
{
    for (const Injection &inj : injections())
        if (inj.kind == "alloc" && inj.limit == static_cast<long long>(size))
            return true;
    return false;
}

// A zero size fails like an injected one. When clear is set, every byte becomes the low byte of
// fill. Every block handed out is recorded so that FreeVec can check it.
APTR alloc_block(ULONG size, bool clear, int fill)
{
    if (size == 0 || alloc_injected(size))
        return nullptr;
    void *p = std::malloc(size);
    if (!p)
        return nullptr;
    if (clear)
        std::memset(p, fill, size);
    vecs()[p] = size;
    return p;
}
} // namespace

APTR AllocVec(ULONG byteSize, ULONG requirements)
{
    // Of the requirement flags, only MEMF_CLEAR has any effect here.
    return alloc_block(byteSize, (requirements & MEMF_CLEAR) != 0, 0);
}

APTR AllocVecTagList(ULONG byteSize, const struct TagItem *tags)
{
    bool clear = false;
    int fill = 0;
    // Only the low byte of the value is used, e.g. 0x1FF fills with 0xFF.
    if (const struct TagItem *t = find_tag(AVT_ClearWithValue, tags)) {
        clear = true;
        fill = static_cast<int>(t->ti_Data & 0xFF);
    }
    // AVT_Clear only turns clearing on; the fill value stays the one from AVT_ClearWithValue, or
    // 0.
    if (tag_data(AVT_Clear, FALSE, tags))
        clear = true;
    return alloc_block(byteSize, clear, fill);
}

void FreeVec(APTR memoryBlock)
{
    if (!memoryBlock)
        return;
    auto it = vecs().find(memoryBlock);
    // Any pointer not recorded by alloc_block, including one already freed, stops the program.
    if (it == vecs().end())
        die("FreeVec() of memory that AllocVec() did not give (freed twice?)");
    vecs().erase(it);
    std::free(memoryBlock);
}

// NULL gives our own task. A name is compared case-sensitively, first with our own name and then
// with the harness tasks in the order they were added, and the first match wins.
struct Task *FindTask(CONST_STRPTR name)
{
    struct Process *self = own_process();
    if (!name)
        return &self->pr_Task;
    if (std::strcmp(self->pr_Task.tc_Node.ln_Name, name) == 0)
        return &self->pr_Task;
    for (auto &rec : tasks())
        if (rec->name == name)
            return &rec->proc.pr_Task;
    return nullptr;
}

void Forbid(void)
{
    // Only the nesting depth is kept.
    forbid_count++;
}

void Permit(void)
{
    if (forbid_count == 0)
        die("Permit() without Forbid()");
    forbid_count--;
}

BYTE AllocSignal(BYTE signalNum)
{
    struct Task *t = &own_process()->pr_Task;
    // A given number fails if it is above 31 or already allocated. Any negative number takes the
    // highest free signal from 31 down to 16.
    if (signalNum >= 0) {
        if (signalNum > 31 || (t->tc_SigAlloc & (1UL << signalNum)))
            return -1;
        t->tc_SigAlloc |= 1UL << signalNum;
        // The received bit is cleared so that the new signal does not start out already set.
        t->tc_SigRecvd &= ~(1UL << signalNum);
        return signalNum;
    }
    for (int n = 31; n >= 16; --n)
        if (!(t->tc_SigAlloc & (1UL << n))) {
            t->tc_SigAlloc |= 1UL << n;
            t->tc_SigRecvd &= ~(1UL << n);
            return static_cast<BYTE>(n);
        }
    return -1;
}

void FreeSignal(BYTE signalNum)
{
    // Negative numbers, such as a failed AllocSignal's -1, are ignored; the received bit is left
    // as it is.
    if (signalNum < 0)
        return;
    own_process()->pr_Task.tc_SigAlloc &= ~(1UL << signalNum);
}

ULONG SetSignal(ULONG newSignals, ULONG signalSet)
{
    struct Task *t = &own_process()->pr_Task;
    const ULONG old = t->tc_SigRecvd;
    // Bits inside signalSet take their values from newSignals, and the others keep theirs; e.g.
    // old 0x5, new 0, set 0x1 gives 0x4, and 0x5 is returned.
    t->tc_SigRecvd = (old & ~signalSet) | (newSignals & signalSet);
    return old;
}

void Signal(struct Task *task, ULONG signalSet)
{
    // This only sets bits, on any task, but Wait looks only at our own process.
    if (task)
        task->tc_SigRecvd |= signalSet;
}

ULONG Wait(ULONG signalSet)
{
    struct Task *t = &own_process()->pr_Task;
    // The hook gets one chance, and only when nothing awaited has arrived yet.
    if (!(t->tc_SigRecvd & signalSet) && wait_hook)
        wait_hook(signalSet);
    const ULONG got = t->tc_SigRecvd & signalSet;
    // With nothing received and no way to receive it, the program would block for good, so it
    // stops with the mask instead.
    if (!got) {
        char mask[32];
        std::snprintf(mask, sizeof(mask), "0x%08lX", static_cast<unsigned long>(signalSet));
        die(std::string("Wait(") + mask + "): none of these signals can arrive, the program would wait forever");
    }
    // Only the returned bits are cleared; e.g. received 0x3000 and awaited 0x1000 returns 0x1000
    // and leaves 0x2000.
    t->tc_SigRecvd &= ~got;
    return got;
}

ULONG MaxCli(void)
{
    return cli_count;
}

struct Process *FindCliProc(ULONG num)
{
    // Only processes with a CLI can match, and their numbers start at 1, so 0 always gives
    // nullptr.
    for (auto &rec : tasks())
        if (rec->proc.pr_CLI && static_cast<ULONG>(rec->proc.pr_TaskNum) == num)
            return &rec->proc;
    return nullptr;
}
