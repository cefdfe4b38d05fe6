// dos.library: locks, files, deletion and renaming refusals, comments, protection bits, dates, line
// reading, error codes and texts.
#include <proto/dos.h>
#include <proto/exec.h>

#include <cstring>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "standin_fixture.h"

namespace {

using Files = Standin;

TEST_F(Files, SharedLocksAreManyAnExclusiveLockIsAlone)
{
    write_file(work("f"), "x");
    BPTR a = Lock("Work:f", SHARED_LOCK);
    // ACCESS_READ is the same mode as SHARED_LOCK, so this is a second shared lock on the same
    // file.
    BPTR b = Lock("Work:f", ACCESS_READ);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    // Any shared holder refuses an exclusive lock, and IoErr says why.
    EXPECT_EQ(Lock("Work:f", EXCLUSIVE_LOCK), 0);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_IN_USE);
    // Duplicating a shared lock adds a third holder. All three must be unlocked before the
    // exclusive lock at 313 succeeds.
    BPTR c = DupLock(a);
    EXPECT_NE(c, 0);
    UnLock(a);
    UnLock(b);
    UnLock(c);
    BPTR x = Lock("Work:f", EXCLUSIVE_LOCK);
    ASSERT_NE(x, 0);
    EXPECT_EQ(Lock("Work:f", SHARED_LOCK), 0);
    // Duplicating an exclusive lock would create a second holder, so it is refused like any other
    // lock.
    EXPECT_EQ(DupLock(x), 0);
    // BADDR turns the BPTR into the FileLock, whose fl_Access records the mode the lock was taken
    // with.
    EXPECT_EQ(static_cast<struct FileLock *>(BADDR(x))->fl_Access, EXCLUSIVE_LOCK);
    UnLock(x);
    // Every lock taken in the test has been unlocked, so none are counted.
    EXPECT_EQ(standin::open_locks(), 0);
}

#if !defined(_WIN32)
// Another program on the same volume (two installers sharing RAM:) holds objects as AmigaDOS holds
// them: its locks and open files refuse this program's as its own would. The other program is a
// host lock (flock) taken here, as the stand-in of that program takes one.
TEST_F(Files, LocksAndOpenFilesOfAnotherProgramOnTheVolumeAreHonoured)
{
    write_file(work("f"), "the other program's");
    const int other = ::open(work("f").c_str(), O_RDONLY);
    ASSERT_GE(other, 0);

    // A shared host lock behaves as another program's shared lock: a shared Lock still succeeds,
    // while an exclusive lock, MODE_NEWFILE and deletion are refused.
    ASSERT_EQ(::flock(other, LOCK_SH), 0);
    BPTR shared = Lock("Work:f", SHARED_LOCK);
    EXPECT_NE(shared, 0);
    UnLock(shared);
    EXPECT_EQ(Lock("Work:f", EXCLUSIVE_LOCK), 0);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_IN_USE);
    EXPECT_EQ(Open("Work:f", MODE_NEWFILE), 0);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_IN_USE);
    // The content is unchanged, so MODE_NEWFILE was refused before the file was truncated.
    EXPECT_EQ(read_file(work("f")), "the other program's");  // refused before it was emptied
    EXPECT_EQ(DeleteFile("Work:f"), DOSFALSE);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_IN_USE);

    // Upgrading the host lock to exclusive refuses even shared locks and opens for reading.
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    EXPECT_EQ(Lock("Work:f", SHARED_LOCK), 0);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_IN_USE);
    EXPECT_EQ(Open("Work:f", MODE_OLDFILE), 0);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_IN_USE);

    // And this program's exclusive lock is one the other program meets.
    ASSERT_EQ(::flock(other, LOCK_UN), 0);
    BPTR mine = Lock("Work:f", EXCLUSIVE_LOCK);
    ASSERT_NE(mine, 0);
    // LOCK_NB makes the host call fail at once instead of blocking while this program's exclusive
    // lock is held.
    EXPECT_NE(::flock(other, LOCK_SH | LOCK_NB), 0);
    UnLock(mine);
    EXPECT_EQ(::flock(other, LOCK_SH | LOCK_NB), 0);
    ::close(other);
    // The host descriptor is closed and nothing holds the file, so deletion succeeds.
    EXPECT_EQ(DeleteFile("Work:f"), DOSTRUE);
}
#endif

// A volume formatted with FFS takes names of at most 30 characters.
TEST_F(Files, AnFfsVolumeRefusesLongerNames)
{
    const std::string thirty(30, 'n'), longer(31, 'n');
    // The limit is set on "work" and lifted on "Work", so volume names are matched here without
    // regard to case.
    standin::set_name_limit("work", 30);
    BPTR fh = Open(("Work:" + thirty).c_str(), MODE_NEWFILE);
    ASSERT_NE(fh, 0);
    Close(fh);
    // 31 characters is one over the limit. Open, CreateDir and Rename all refuse it with
    // ERROR_INVALID_COMPONENT_NAME.
    EXPECT_EQ(Open(("Work:" + longer).c_str(), MODE_NEWFILE), 0);
    EXPECT_EQ(IoErr(), ERROR_INVALID_COMPONENT_NAME);
    EXPECT_EQ(CreateDir(("Work:" + longer).c_str()), 0);
    EXPECT_EQ(IoErr(), ERROR_INVALID_COMPONENT_NAME);
    EXPECT_EQ(Rename(("Work:" + thirty).c_str(), ("Work:" + longer).c_str()), DOSFALSE);
    EXPECT_EQ(IoErr(), ERROR_INVALID_COMPONENT_NAME);
    // Other volumes keep their longer names; so does this one once the limit is lifted.
    fh = Open(("RAM:" + longer).c_str(), MODE_NEWFILE);
    EXPECT_NE(fh, 0);
    Close(fh);
    // A limit of 0 removes the limit.
    standin::set_name_limit("Work", 0);
    EXPECT_EQ(Rename(("Work:" + thirty).c_str(), ("Work:" + longer).c_str()), DOSTRUE);
    // The harness sets the limit from TRIVELO_AMIGA_FFS.
    standin::configure({{"TRIVELO_AMIGA_VOLUMES", "Work=" + work().string()}, {"TRIVELO_AMIGA_FFS", "Work"}});
    // The 31-character file exists on the host, yet looking it up is refused once the limit
    // applies again, so the limit governs lookups too.
    EXPECT_EQ(Lock(("Work:" + longer).c_str(), SHARED_LOCK), 0);
    EXPECT_EQ(IoErr(), ERROR_INVALID_COMPONENT_NAME);
}

TEST_F(Files, CreateDirGivesAnExclusiveLockAndRefusesAnExistingName)
{
    // The new drawer comes back exclusively locked, so the shared Lock below fails until d is
    // unlocked.
    BPTR d = CreateDir("Work:New");
    ASSERT_NE(d, 0);
    EXPECT_TRUE(fs::is_directory(work("New")));
    EXPECT_EQ(Lock("Work:New", SHARED_LOCK), 0);
    UnLock(d);
    // "new" clashes with "New" because names are compared without regard to case.
    EXPECT_EQ(CreateDir("Work:new"), 0);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_EXISTS);
    // A missing parent gives ERROR_DIR_NOT_FOUND rather than ERROR_OBJECT_NOT_FOUND.
    EXPECT_EQ(CreateDir("Work:none/New"), 0);
    EXPECT_EQ(IoErr(), ERROR_DIR_NOT_FOUND);
}

TEST_F(Files, DeleteFileRefusals)
{
    write_file(work("full/inside"), "x");
    write_file(work("locked"), "x");
    write_file(work("open"), "x");
    write_file(work("protected"), "x");
    write_file(work("readonly"), "x");
    // Removing the host write permission is reported as delete protection, as the "Work:readonly"
    // case expects.
    fs::permissions(work("readonly"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ASSERT_EQ(SetProtection("Work:protected", FIBF_DELETE), DOSTRUE);
    BPTR lock = Lock("Work:locked", SHARED_LOCK);
    BPTR fh = Open("Work:open", MODE_OLDFILE);
    // CurrentDir returns the previous current directory, which is kept in here so it can be
    // restored at 429.
    BPTR here = CurrentDir(Lock("Work:", SHARED_LOCK)); // the current directory is held as well
    const struct {
        const char *name;
        LONG error;
    } cases[] = {
        {"Work:full", ERROR_DIRECTORY_NOT_EMPTY}, {"Work:locked", ERROR_OBJECT_IN_USE},
        {"Work:open", ERROR_OBJECT_IN_USE},       {"Work:protected", ERROR_DELETE_PROTECTED},
        {"Work:readonly", ERROR_DELETE_PROTECTED}, {"Work:missing", ERROR_OBJECT_NOT_FOUND},
        {"Work:", ERROR_OBJECT_WRONG_TYPE},        {"", ERROR_OBJECT_WRONG_TYPE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeleteFile(c.name), DOSFALSE);
        EXPECT_EQ(IoErr(), c.error);
    }
    // Every refused deletion left its object in place.
    EXPECT_TRUE(fs::exists(work("full/inside")) && fs::exists(work("locked")) && fs::exists(work("readonly")));
    // Restoring the old directory hands back the Work: lock, which is unlocked here.
    UnLock(CurrentDir(here));
    UnLock(lock);
    Close(fh);
    // The file inside goes first, because a directory that is not empty is refused.
    EXPECT_EQ(DeleteFile("Work:full/inside"), DOSTRUE);
    EXPECT_EQ(DeleteFile("Work:full"), DOSTRUE);
    EXPECT_EQ(DeleteFile("Work:locked"), DOSTRUE);
    EXPECT_FALSE(fs::exists(work("full")));
}

TEST_F(Files, RenameRefusesAnExistingDestinationAndTakesItsAttributesAlong)
{
    write_file(work("a"), "a");
    write_file(work("b"), "b");
    fs::create_directories(tmp / "other");
    // The second volume has its own host directory, yet renaming onto it is refused as a move
    // across devices.
    standin::set_volume("Other", (tmp / "other").string());
    EXPECT_EQ(Rename("Work:a", "Work:b"), DOSFALSE);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_EXISTS);
    EXPECT_EQ(Rename("Work:a", "Other:a"), DOSFALSE);
    EXPECT_EQ(IoErr(), ERROR_RENAME_ACROSS_DEVICES);
    SetComment("Work:a", "note");
    // The lock is taken before the rename, and Examine through it afterwards sees the new name c
    // and the comment that moved with it.
    BPTR lock = Lock("Work:a", SHARED_LOCK);
    ASSERT_EQ(Rename("Work:a", "Work:c"), DOSTRUE);
    struct FileInfoBlock fib;
    ASSERT_EQ(Examine(lock, &fib), DOSTRUE); // the lock follows the object
    EXPECT_STREQ(fib.fib_FileName, "c");
    EXPECT_STREQ(fib.fib_Comment, "note");
    UnLock(lock);
    // The refused rename left b's content untouched.
    EXPECT_EQ(read_file(work("b")), "b");
}

TEST_F(Files, CommentProtectionAndDateAreKept)
{
    write_file(work("f"), "12345");
    ASSERT_EQ(SetComment("Work:f", "a comment"), DOSTRUE);
    ASSERT_EQ(SetProtection("Work:f", FIBF_ARCHIVE | FIBF_EXECUTE), DOSTRUE);
    const struct DateStamp when = {14000, 725, 37}; // 2016-05-01 12:05:00.74
    // Days, minutes and ticks are stored and returned exactly as given.
    ASSERT_EQ(SetFileDate("Work:f", &when), DOSTRUE);

    // A FileInfoBlock obtained through AllocDosObject is released with FreeDosObject of the same
    // type.
    struct FileInfoBlock *fib = static_cast<struct FileInfoBlock *>(AllocDosObject(DOS_FIB, nullptr));
    ASSERT_NE(fib, nullptr);
    BPTR lock = Lock("Work:f", SHARED_LOCK);
    ASSERT_EQ(Examine(lock, fib), DOSTRUE);
    // A negative entry type marks a file.
    EXPECT_LT(fib->fib_DirEntryType, 0);
    EXPECT_STREQ(fib->fib_FileName, "f");
    EXPECT_EQ(fib->fib_Size, 5);
    EXPECT_STREQ(fib->fib_Comment, "a comment");
    EXPECT_EQ(fib->fib_Protection, FIBF_ARCHIVE | FIBF_EXECUTE);
    EXPECT_EQ(fib->fib_Date.ds_Days, 14000);
    EXPECT_EQ(fib->fib_Date.ds_Minute, 725);
    EXPECT_EQ(fib->fib_Date.ds_Tick, 37);
    UnLock(lock);
    FreeDosObject(DOS_FIB, fib);

    const struct DateStamp later = {15000, 1, 0};
    ASSERT_EQ(SetDate("Work:f", &later), DOSTRUE);
    // "Work:F" finds "f" because lookup ignores case, and Name gives the stored spelling.
    struct ExamineData *exd = ExamineObjectTags(EX_StringNameInput, "Work:F", TAG_END);
    ASSERT_NE(exd, nullptr);
    EXPECT_TRUE(EXD_IS_FILE(exd));
    EXPECT_EQ(exd->FileSize, 5);
    EXPECT_STREQ(exd->Name, "f");
    EXPECT_STREQ(exd->Comment, "a comment");
    EXPECT_EQ(exd->Protection, static_cast<uint32>(FIBF_ARCHIVE | FIBF_EXECUTE));
    EXPECT_EQ(exd->Date.ds_Days, 15000);
    EXPECT_EQ(exd->Date.ds_Minute, 1);
    FreeDosObject(DOS_EXAMINEDATA, exd);

    // Writing a file clears its archive bit, as the file system does.
    BPTR fh = Open("Work:f", MODE_NEWFILE);
    Close(fh);
    exd = ExamineObjectTags(EX_StringNameInput, "Work:f", TAG_END);
    ASSERT_NE(exd, nullptr);
    // Writing cleared FIBF_ARCHIVE and kept FIBF_EXECUTE.
    EXPECT_EQ(exd->Protection, static_cast<uint32>(FIBF_EXECUTE));
    FreeDosObject(DOS_EXAMINEDATA, exd);

    // An 80-character comment is refused, and the earlier comment stays.
    EXPECT_EQ(SetComment("Work:f", std::string(80, 'c').c_str()), DOSFALSE);
    EXPECT_EQ(IoErr(), ERROR_COMMENT_TOO_BIG);
    // A missing object gives nullptr, with the reason left in IoErr.
    EXPECT_EQ(ExamineObjectTags(EX_StringNameInput, "Work:missing", TAG_END), nullptr);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_NOT_FOUND);
}

TEST_F(Files, ExamineOfADrawerAndARoot)
{
    fs::create_directories(work("Games"));
    BPTR lock = Lock("Work:Games", SHARED_LOCK);
    struct FileInfoBlock fib;
    ASSERT_EQ(Examine(lock, &fib), DOSTRUE);
    // A drawer reports ST_USERDIR, and a volume's root reports ST_ROOT.
    EXPECT_EQ(fib.fib_DirEntryType, ST_USERDIR);
    UnLock(lock);
    lock = Lock("work:", SHARED_LOCK);
    ASSERT_EQ(Examine(lock, &fib), DOSTRUE);
    EXPECT_EQ(fib.fib_DirEntryType, ST_ROOT);
    // Asked for as "work:", the root reports the volume's own spelling, "Work".
    EXPECT_STREQ(fib.fib_FileName, "Work");
    UnLock(lock);
}

TEST_F(Files, WriteProtectionRefusesNewFileAndWrites)
{
    write_file(work("ro"), "old");
    write_file(work("prot"), "old");
    // Host read-only permission and FIBF_WRITE are expected to refuse writing in the same way.
    fs::permissions(work("ro"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    SetProtection("Work:prot", FIBF_WRITE);
    for (const char *name : {"Work:ro", "Work:prot"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Open(name, MODE_NEWFILE), 0);
        EXPECT_EQ(IoErr(), ERROR_WRITE_PROTECTED);
        BPTR fh = Open(name, MODE_OLDFILE); // reading is still allowed
        ASSERT_NE(fh, 0);
        // The file opens for reading, but each Write returns -1 with ERROR_WRITE_PROTECTED.
        EXPECT_EQ(Write(fh, "new", 3), -1);
        EXPECT_EQ(IoErr(), ERROR_WRITE_PROTECTED);
        Close(fh);
    }
    struct ExamineData *exd = ExamineObjectTags(EX_StringNameInput, "Work:ro", TAG_END);
    ASSERT_NE(exd, nullptr);
    // A host read-only file reports both the write and the delete protection bits set.
    EXPECT_EQ(exd->Protection & (FIBF_WRITE | FIBF_DELETE), static_cast<uint32>(FIBF_WRITE | FIBF_DELETE));
    FreeDosObject(DOS_EXAMINEDATA, exd);
    EXPECT_EQ(read_file(work("ro")), "old");
    // SetProtection replaces the whole mask, so FIBF_WRITE is gone and only FIBF_READ protects the
    // file now.
    SetProtection("Work:prot", FIBF_READ);
    EXPECT_EQ(Open("Work:prot", MODE_OLDFILE), 0);
    EXPECT_EQ(IoErr(), ERROR_READ_PROTECTED);
}

TEST_F(Files, OpenModesAndTheirLocks)
{
    EXPECT_EQ(Open("Work:none", MODE_OLDFILE), 0);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_NOT_FOUND);
    // MODE_READWRITE creates the missing file and holds it shared, so MODE_OLDFILE succeeds below
    // while MODE_NEWFILE is refused.
    BPTR rw = Open("Work:rw", MODE_READWRITE); // created when missing, shared
    ASSERT_NE(rw, 0);
    BPTR again = Open("Work:rw", MODE_OLDFILE);
    EXPECT_NE(again, 0);
    EXPECT_EQ(Open("Work:rw", MODE_NEWFILE), 0);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_IN_USE);
    Close(again);
    EXPECT_EQ(Write(rw, "abc", 3), 3);
    Close(rw);
    // MODE_NEWFILE empties the 3 bytes written earlier and holds the file exclusively, refusing
    // both an open and a shared lock.
    BPTR nf = Open("Work:rw", MODE_NEWFILE); // emptied, and held exclusively
    ASSERT_NE(nf, 0);
    EXPECT_EQ(Open("Work:rw", MODE_OLDFILE), 0);
    EXPECT_EQ(Lock("Work:rw", SHARED_LOCK), 0);
    Close(nf);
    EXPECT_EQ(read_file(work("rw")), "");
    fs::create_directories(work("dir"));
    // A drawer cannot be opened as a file.
    EXPECT_EQ(Open("Work:dir", MODE_OLDFILE), 0);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_WRONG_TYPE);
    // Every handle opened in the test has been closed.
    EXPECT_EQ(standin::open_files(), 0);
}

TEST_F(Files, ReadWriteAndBufferedCallsShareOnePosition)
{
    BPTR fh = Open("Work:f", MODE_NEWFILE);
    ASSERT_NE(fh, 0);
    // FPuts returns 0 on success, while FPutC returns the character it wrote.
    EXPECT_EQ(FPuts(fh, "line one\n"), 0);
    EXPECT_EQ(FPutC(fh, 'Z'), 'Z');
    EXPECT_EQ(Write(fh, "\n", 1), 1);
    // The size is current while the file is open.
    struct ExamineData *exd = ExamineObjectTags(EX_FileHandleInput, fh, TAG_END);
    ASSERT_NE(exd, nullptr);
    // 9 bytes of "line one\n", plus 'Z', plus "\n", make 11. The buffered bytes are counted before
    // Close.
    EXPECT_EQ(exd->FileSize, 11);
    FreeDosObject(DOS_EXAMINEDATA, exd);
    EXPECT_EQ(Close(fh), DOSTRUE);

    fh = Open("Work:f", MODE_OLDFILE);
    char buf[16];
    EXPECT_EQ(Read(fh, buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "line");
    // Read, FGetC and FGets share one position: after 4 bytes, ' ' comes next, then the rest of
    // the line.
    EXPECT_EQ(FGetC(fh), ' ');
    EXPECT_STREQ(FGets(fh, buf, sizeof(buf)), "one\n");
    EXPECT_STREQ(FGets(fh, buf, sizeof(buf)), "Z\n");
    // At the end of the file, Read returns 0 and FGetC returns ENDSTREAMCH.
    EXPECT_EQ(Read(fh, buf, sizeof(buf)), 0);
    EXPECT_EQ(FGetC(fh), ENDSTREAMCH);
    Close(fh);
}

TEST_F(Files, FGetsSplitsLongLinesAndKeepsLineEnds)
{
    // The first line has 2500 characters before its "\n". A 1024-byte buffer holds at most 1023
    // characters plus the terminator.
    std::string text(2500, 'x');
    text += "\nab\r\nlast";
    write_file(work("lines"), text);
    BPTR fh = Open("Work:lines", MODE_OLDFILE);
    ASSERT_NE(fh, 0);
    char buf[1024];
    std::vector<std::string> pieces;
    // Set beforehand, so the 0 read afterwards proves FGets cleared it at the end of the file.
    SetIoErr(99);
    while (FGets(fh, buf, sizeof(buf)))
        pieces.push_back(buf);
    EXPECT_EQ(IoErr(), 0); // the end of the file is no error
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[0].size(), 1023u);
    EXPECT_EQ(pieces[1].size(), 1023u);
    // 2500 - 2 * 1023 leaves 454 'x', and this piece keeps its "\n".
    EXPECT_EQ(pieces[2], std::string(454, 'x') + "\n");
    // "\r" is kept as part of the line.
    EXPECT_EQ(pieces[3], "ab\r\n");
    // The last line has no line end and is returned as it is.
    EXPECT_EQ(pieces[4], "last");
    Close(fh);
}

TEST_F(Files, FaultTextsAndPrintFault)
{
    const struct {
        LONG code;
        const char *text;
    } cases[] = {
        {ERROR_NO_FREE_STORE, "not enough memory"},
        {ERROR_OBJECT_IN_USE, "object in use"},
        {ERROR_OBJECT_EXISTS, "object already exists"},
        {ERROR_DIR_NOT_FOUND, "directory not found"},
        {ERROR_OBJECT_NOT_FOUND, "object not found"},
        {ERROR_OBJECT_WRONG_TYPE, "object not of required type"},
        {ERROR_DISK_WRITE_PROTECTED, "disk is write-protected"},
        {ERROR_DIRECTORY_NOT_EMPTY, "directory not empty"},
        {ERROR_DISK_FULL, "disk is full"},
        {ERROR_DELETE_PROTECTED, "file is protected from deletion"},
        {ERROR_WRITE_PROTECTED, "file is write protected"},
        {ERROR_READ_PROTECTED, "file is read protected"},
        {4711, "Error code 4711"},
    };
    char buf[100];
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Fault returns the length of the text it wrote into buf.
        EXPECT_EQ(Fault(c.code, nullptr, buf, sizeof(buf)), static_cast<LONG>(std::strlen(c.text)));
        EXPECT_STREQ(buf, c.text);
    }
    // A 10-byte buffer holds 9 characters: "Copy: " is 6 and "obj" is 3, followed by the
    // terminator.
    EXPECT_EQ(Fault(ERROR_OBJECT_NOT_FOUND, "Copy", buf, 10), 9); // cut to the buffer
    EXPECT_STREQ(buf, "Copy: obj");

    testing::internal::CaptureStdout();
    std::printf("before\n");
    // Printed between the two printf calls to check that the output keeps its order. A non-null
    // header is followed by ": ".
    PrintFault(ERROR_OBJECT_NOT_FOUND, nullptr);
    PrintFault(ERROR_DISK_FULL, "Trivelo");
    std::printf("after\n");
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "before\nobject not found\nTrivelo: disk is full\nafter\n");
    // After PrintFault, IoErr holds the code that was printed last.
    EXPECT_EQ(IoErr(), ERROR_DISK_FULL);
}

TEST_F(Files, OutputWritesToStandardOutputInOrder)
{
    testing::internal::CaptureStdout();
    std::printf("a");
    // Flushed so that "a" is out before the Output() writes, whatever path those writes take.
    std::fflush(stdout);
    FPuts(Output(), "b");
    Write(Output(), "c\n", 2);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "abc\n");
}


// Appending goes through Seek to the end of a file opened for reading and writing; a volume's buffers
// are flushed with an ACTION_FLUSH packet to the handler that GetDeviceProc finds.
TEST_F(Files, SeekToTheEndAppendsAndTheVolumeHandlerTakesAFlush)
{
    write_file(work("log"), "one\n");
    BPTR fh = Open("Work:log", MODE_READWRITE);
    ASSERT_NE(fh, 0);
    // Seek returns the previous position: 0 just after opening, then 4 at the end.
    EXPECT_EQ(Seek(fh, 0, OFFSET_END), 0);
    EXPECT_EQ(Seek(fh, 0, OFFSET_CURRENT), 4);
    EXPECT_EQ(Write(fh, "two\n", 4), 4);
    // 7 is not an offset mode, so Seek returns -1 and sets ERROR_BAD_NUMBER.
    EXPECT_EQ(Seek(fh, 0, 7), -1);
    EXPECT_EQ(IoErr(), ERROR_BAD_NUMBER);
    EXPECT_EQ(Close(fh), DOSTRUE);
    EXPECT_EQ(read_file(work("log")), "one\ntwo\n");

    struct DevProc *dp = GetDeviceProc("Work:log", nullptr);
    ASSERT_NE(dp, nullptr);
    // A missing path on the same volume still finds the same handler, because only the volume
    // decides which port is returned.
    struct DevProc *same = GetDeviceProc("Work:missing/drawer", nullptr);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->dvp_Port, dp->dvp_Port);
    EXPECT_EQ(DoPkt(dp->dvp_Port, ACTION_FLUSH, 0, 0, 0, 0, 0), DOSTRUE);
    // An unknown packet type returns DOSFALSE with ERROR_ACTION_NOT_KNOWN.
    EXPECT_EQ(DoPkt(dp->dvp_Port, 9999, 0, 0, 0, 0, 0), DOSFALSE);
    EXPECT_EQ(IoErr(), ERROR_ACTION_NOT_KNOWN);
    // Each DevProc from GetDeviceProc is freed on its own.
    FreeDeviceProc(same);
    FreeDeviceProc(dp);
    // A volume that is not mapped gives nullptr and ERROR_DEVICE_NOT_MOUNTED.
    EXPECT_EQ(GetDeviceProc("Nowhere:x", nullptr), nullptr);
    EXPECT_EQ(IoErr(), ERROR_DEVICE_NOT_MOUNTED);
}

} // namespace
