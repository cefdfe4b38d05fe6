// exec, locale, asl, utility and application: opening libraries and interfaces, the checks on
// unopened libraries, memory, tasks, signals, the locale, the file requester and registered
// applications.
#include <proto/application.h>
#include <proto/asl.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <proto/intuition.h>
#include <proto/locale.h>
#include <proto/utility.h>

#include <cstring>

#include "standin_fixture.h"

namespace {

using Libraries = Standin;
using LibrariesDeathTest = Standin;

// Each successful open of asl counts once, so two opens give a count of 2 and the two closes below
// bring it back to 0; failed opens do not count.
TEST_F(Libraries, OpenCloseAndInterfaces)
{
    EXPECT_EQ(standin::library_open_count("dos.library"), 1); // open from the start
    struct Library *asl = OpenLibrary("asl.library", 0);
    ASSERT_NE(asl, nullptr);
    // A second open returns the same base, not a new one.
    EXPECT_EQ(OpenLibrary("asl.library", 0), asl);
    EXPECT_EQ(standin::library_open_count("asl.library"), 2);
    EXPECT_EQ(OpenLibrary("asl.library", 99), nullptr); // too old
    EXPECT_EQ(OpenLibrary("nosuch.library", 0), nullptr);
    EXPECT_NE(OpenLibrary("gadgets/layout.gadget", 0), nullptr);
    // The interface points back to its base through Data.LibBase; asl offers only "main" at
    // version 1, so version 2 and any other name return null.
    struct Interface *main_if = GetInterface(asl, "main", 1, nullptr);
    ASSERT_NE(main_if, nullptr);
    EXPECT_EQ(main_if->Data.LibBase, asl);
    EXPECT_EQ(GetInterface(asl, "main", 2, nullptr), nullptr);
    EXPECT_EQ(GetInterface(asl, "other", 1, nullptr), nullptr);
    DropInterface(main_if);
    // application.library offers its interface as "application" at version 2 and has no "main"
    // interface.
    struct Library *app = OpenLibrary("application.library", 50);
    ASSERT_NE(app, nullptr);
    EXPECT_NE(GetInterface(app, "application", 2, nullptr), nullptr);
    EXPECT_EQ(GetInterface(app, "main", 1, nullptr), nullptr);
    CloseLibrary(asl);
    CloseLibrary(asl);
    EXPECT_EQ(standin::library_open_count("asl.library"), 0);
    // The global interfaces point at their bases: IExec at the library node inside SysBase, IDOS
    // at DOSBase.
    EXPECT_EQ(reinterpret_cast<struct Library *>(IExec->Data.LibBase), &SysBase->LibNode);
    EXPECT_EQ(IDOS->Data.LibBase, DOSBase);
}

TEST_F(Libraries, InjectedLibraryAndInterfaceFailures)
{
    // The list is comma-separated. A library entry makes OpenLibrary fail. An interface entry lets
    // the library open and fails only GetInterface, matched by the interface name for application
    // and by the library name for the gadget.
    standin::fail("library:asl.library,interface:application,interface:gadgets/layout.gadget");
    EXPECT_EQ(OpenLibrary("asl.library", 0), nullptr);
    struct Library *app = OpenLibrary("application.library", 50);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(GetInterface(app, "application", 2, nullptr), nullptr);
    struct Library *layout = OpenLibrary("gadgets/layout.gadget", 0);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(GetInterface(layout, "main", 1, nullptr), nullptr);
    struct Library *intuition = OpenLibrary("intuition.library", 0);
    // Failing the gadget's "main" interface did not fail every interface named "main".
    EXPECT_NE(GetInterface(intuition, "main", 1, nullptr), nullptr); // other interfaces stay
}

TEST_F(Libraries, MemoryBlocks)
{
    // MEMF_CLEAR zeroes the block and AVT_ClearWithValue fills it with the given byte;
    // allocated_vecs() counts blocks not yet freed.
    unsigned char *a = static_cast<unsigned char *>(AllocVec(64, MEMF_ANY | MEMF_CLEAR));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a[0] | a[63], 0);
    unsigned char *b = static_cast<unsigned char *>(AllocVecTags(32, AVT_Type, MEMF_SHARED, AVT_ClearWithValue, 0xAB, TAG_DONE));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b[31], 0xAB);
    EXPECT_EQ(standin::allocated_vecs(), 2);
    // Requests of 1048577 bytes now fail through both AllocVec and AllocVecTags, while 1048576
    // still succeeds.
    standin::fail("alloc:1048577");
    EXPECT_EQ(AllocVecTags(1048577, AVT_Type, MEMF_SHARED, TAG_DONE), nullptr);
    EXPECT_EQ(AllocVec(1048577, MEMF_ANY), nullptr);
    void *c = AllocVec(1048576, MEMF_ANY);
    EXPECT_NE(c, nullptr);
    FreeVec(a);
    FreeVec(b);
    FreeVec(c);
    // FreeVec(nullptr) is accepted and leaves the count unchanged; the three real frees take it
    // from 3 to 0.
    FreeVec(nullptr);
    EXPECT_EQ(standin::allocated_vecs(), 0);
}

TEST_F(Libraries, TasksAndShellProcesses)
{
    standin::set_program_name("/x/Trivelo_Extension_MorphOS.exe");
    standin::add_task("Trivelo");
    standin::add_cli_process("Work:Games/Trivelo/Trivelo");
    // The current task takes its name from the program file, with the folder and the extension
    // dropped.
    EXPECT_STREQ(FindTask(nullptr)->tc_Node.ln_Name, "Trivelo_Extension_MorphOS");
    struct Task *game = FindTask("Trivelo");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->tc_Node.ln_Type, NT_PROCESS);
    EXPECT_EQ(FindTask("trivelo"), nullptr); // task names compare exactly
    Forbid();
    // Shell numbers start at 1: with one shell added, MaxCli() is 1 and FindCliProc(2) finds
    // nothing.
    ASSERT_EQ(MaxCli(), 1u);
    struct Process *shell = FindCliProc(1);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(FindCliProc(2), nullptr);
    const struct CommandLineInterface *cli = static_cast<struct CommandLineInterface *>(BADDR(shell->pr_CLI));
    const unsigned char *name = static_cast<const unsigned char *>(BADDR(cli->cli_CommandName));
    // cli_CommandName is a BCPL string: BADDR turns the BPTR into an address, the first byte holds
    // the length and the characters follow without a terminator, hence name + 1 and name[0].
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(name + 1), name[0]), "Work:Games/Trivelo/Trivelo");
    Permit();
    // The test program itself was not added as a shell, so its pr_CLI is 0.
    EXPECT_EQ(reinterpret_cast<struct Process *>(FindTask(nullptr))->pr_CLI, 0);
}

TEST_F(Libraries, WaitTakesSignalsFromTheHookAndRefusesToHang)
{
    // With -1 any free bit is taken; bits below 16 belong to the system, so the result is at least
    // 16.
    const BYTE bit = AllocSignal(-1);
    ASSERT_GE(bit, 16);
    const ULONG mask = 1UL << bit;
    Signal(FindTask(nullptr), mask);
    // A signal sent earlier is returned at once, and CTRL_C, which was not sent, is absent from
    // the result.
    EXPECT_EQ(Wait(mask | SIGBREAKF_CTRL_C), mask);
    int calls = 0;
    // The hook runs when Wait finds none of the awaited signals set, and receives the awaited
    // mask. Here it sends the signal so that Wait can return; calls == 1 shows it ran once.
    standin::set_wait_hook([&](ULONG awaited) {
        calls++;
        if (awaited & mask)
            Signal(FindTask(nullptr), mask);
    });
    EXPECT_EQ(Wait(mask), mask);
    EXPECT_EQ(calls, 1);
    FreeSignal(bit);
}

TEST_F(LibrariesDeathTest, MisuseStopsTheProgram)
{
    void *block = AllocVec(16, MEMF_ANY);
    FreeVec(block);
    // Messages are matched as regular expressions, which is why the parentheses are escaped.
    EXPECT_DEATH(FreeVec(block), "FreeVec\\(\\) of memory that AllocVec\\(\\) did not give");
    // Nothing here can send CTRL_F, so Wait stops the program instead of blocking forever.
    EXPECT_DEATH(Wait(SIGBREAKF_CTRL_F), "none of these signals can arrive");
    BPTR lock = Lock("Work:", SHARED_LOCK);
    UnLock(lock);
    EXPECT_DEATH(UnLock(lock), "UnLock\\(\\) with a lock that is not held");
    IntuitionBase = OpenLibrary("intuition.library", 0);
    // The first statement pairs a lock with its unlock, so only the unlock of "Workbench" lacks a
    // matching lock.
    EXPECT_DEATH(UnlockPubScreen(nullptr, LockPubScreen(nullptr)); UnlockPubScreen("Workbench", nullptr),
                 "without a matching LockPubScreen");
}

// With no set_locale the default is english.language; set_locale replaces the language and code
// set, and std::nullopt leaves no default, so OpenLocale returns null.
TEST_F(Libraries, DefaultLocaleNoneOrBytes)
{
    LocaleBase = OpenLibrary("locale.library", 0);
    struct Locale *loc = OpenLocale(nullptr);
    ASSERT_NE(loc, nullptr);
    EXPECT_STREQ(loc->loc_LanguageName, "english.language");
    EXPECT_EQ(loc->loc_CodeSet, 4u);
    CloseLocale(loc);
    // The literal is split after \xe7 because a hex escape would otherwise also take the letter a
    // that follows.
    standin::set_locale(std::string("fran\xe7" "ais.language"), 2104);
    loc = OpenLocale(nullptr);
    ASSERT_NE(loc, nullptr);
    EXPECT_EQ(std::string(loc->loc_LanguageName), "fran\xe7" "ais.language");
    EXPECT_EQ(loc->loc_CodeSet, 2104u);
    CloseLocale(loc);
    standin::set_locale(std::nullopt);
    EXPECT_EQ(OpenLocale(nullptr), nullptr);
    CloseLocale(nullptr);
}

TEST_F(Libraries, AslRequesterAnswersFromTheScript)
{
    AslBase = OpenLibrary("asl.library", 0);
    UtilityBase = OpenLibrary("utility.library", 0);
    // Each asl line answers one requester: the text after "asl " splits at | into drawer and file,
    // "cancel" cancels, and an empty answer gives an empty drawer and file. Escaped bytes are
    // turned back only after the split, so the escaped bar lands in the drawer.
    standin::script_set("asl Work:Games|Quiz\nasl cancel\nasl \nasl \\x7C|x\\xE7\npress right\n");
    struct TagItem *tags = AllocateTagItems(3);
    tags[0].ti_Tag = ASLFR_TitleText;
    tags[0].ti_Data = reinterpret_cast<ULONG>("Choose");
    tags[1].ti_Tag = ASLFR_InitialDrawer;
    tags[1].ti_Data = reinterpret_cast<ULONG>("Work:");
    tags[2].ti_Tag = TAG_DONE;
    struct FileRequester *fr = static_cast<struct FileRequester *>(AllocAslRequest(ASL_FileRequest, tags));
    // The requester reads the tags when it is allocated, so freeing the array at once keeps the
    // title and drawer, as the first transcript line shows.
    FreeTagItems(tags);
    ASSERT_NE(fr, nullptr);
    ASSERT_TRUE(AslRequest(fr, nullptr));
    EXPECT_STREQ(fr->fr_Drawer, "Work:Games");
    EXPECT_STREQ(fr->fr_File, "Quiz");
    // The tags given here change the drawer for this request only, as the second transcript line
    // shows.
    EXPECT_FALSE(AslRequestTags(fr, ASLFR_InitialDrawer, "Work:Games", TAG_DONE)); // asl cancel
    ASSERT_TRUE(AslRequest(fr, nullptr));                                          // an empty drawer
    EXPECT_STREQ(fr->fr_Drawer, "");
    EXPECT_STREQ(fr->fr_File, "");
    ASSERT_TRUE(AslRequest(fr, nullptr));
    EXPECT_STREQ(fr->fr_Drawer, "|");
    EXPECT_STREQ(fr->fr_File, "x\xe7");
    EXPECT_FALSE(AslRequest(fr, nullptr)); // "press right" is no answer: cancelled, the line stays
    EXPECT_EQ(standin::script_remaining(), 1u);
    FreeAslRequest(fr);
    const std::vector<std::string> &lines = standin::transcript_lines();
    // Each of the five AslRequest calls wrote one transcript line, including the cancelled ones.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], R"({"event":"asl","title":"Choose","drawer":"Work:"})");
    EXPECT_EQ(lines[1], R"({"event":"asl","title":"Choose","drawer":"Work:Games"})");

    standin::script_set("");
    fr = static_cast<struct FileRequester *>(AllocAslRequestTags(ASL_FileRequest, TAG_DONE));
    // Without tags the event records an empty title and drawer.
    EXPECT_FALSE(AslRequest(fr, nullptr)); // no script: cancelled
    EXPECT_EQ(standin::transcript_lines().back(), R"({"event":"asl","title":"","drawer":""})");
    FreeAslRequest(fr);
    // A queued answer, drawer then file, serves the next requester without a script line.
    standin::queue_asl("Work:", "");
    fr = static_cast<struct FileRequester *>(AllocAslRequestTags(ASL_FileRequest, TAG_DONE));
    EXPECT_TRUE(AslRequest(fr, nullptr));
    EXPECT_STREQ(fr->fr_Drawer, "Work:");
    FreeAslRequest(fr);
    standin::fail("asl");
    // fail("asl") makes the allocation itself return null.
    EXPECT_EQ(AllocAslRequestTags(ASL_FileRequest, TAG_DONE), nullptr);
}

TEST_F(Libraries, FindApplicationByIdentifier)
{
    ApplicationBase = OpenLibrary("application.library", 50);
    IApplication = reinterpret_cast<struct ApplicationIFace *>(GetInterface(ApplicationBase, "application", 2, nullptr));
    // With nothing registered the result is 0; the identifier registered second gives 2, and the
    // match is case-sensitive.
    EXPECT_EQ(FindApplication(FINDAPP_AppIdentifier, "Trivelo.example.org", TAG_DONE), 0u);
    standin::add_application("Other.example.org");
    standin::add_application("Trivelo.example.org");
    EXPECT_EQ(FindApplication(FINDAPP_AppIdentifier, "Trivelo.example.org", TAG_DONE), 2u);
    EXPECT_EQ(FindApplication(FINDAPP_AppIdentifier, "trivelo.example.org", TAG_DONE), 0u);
}

TEST_F(Libraries, TagListsSkipIgnoreAndChain)
{
    UtilityBase = OpenLibrary("utility.library", 0);
    struct TagItem tail[] = {{TAG_USER + 3, 30}, {TAG_DONE, 0}};
    // TAG_IGNORE is passed over, TAG_SKIP with data 1 also skips the item after it, and TAG_MORE
    // continues in tail until TAG_DONE, so only TAG_USER + 1 and + 3 are seen and n is 2.
    struct TagItem head[] = {{TAG_IGNORE, 0}, {TAG_USER + 1, 10}, {TAG_SKIP, 1}, {TAG_USER + 2, 20},
                             {TAG_MORE, reinterpret_cast<ULONG>(tail)}};
    EXPECT_EQ(GetTagData(TAG_USER + 1, 0, head), 10u);
    EXPECT_EQ(GetTagData(TAG_USER + 2, 99, head), 99u); // skipped
    EXPECT_EQ(GetTagData(TAG_USER + 3, 0, head), 30u);
    EXPECT_EQ(FindTagItem(TAG_IGNORE, head), nullptr);
    struct TagItem *cursor = head;
    int n = 0;
    while (NextTagItem(&cursor))
        n++;
    EXPECT_EQ(n, 2);
}

} // namespace
