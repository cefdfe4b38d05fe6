// Paths and file copies with each build's rules and system calls.
#include <chrono>
#include <filesystem>
#include <string>

#include "files.h"
#include "line_list.h"
#include "test_helpers.h"
#include "system_files.h"
#include "system_lock.h"

namespace trivelo {
namespace {

namespace fs = std::filesystem;
using test::kWindows;

struct PathCase {
  const char* path;
  const char* windows;
  const char* amiga;
};

TEST(Path, EndWithASeparator) {
  const PathCase cases[] = {
      {"Work:Games", "Work:Games/", "Work:Games/"},
      {"Work:Games/", "Work:Games/", "Work:Games/"},
      {"Work:", "Work:", "Work:"},
      {"C:\\Games\\Quiz", "C:\\Games\\Quiz/", "C:\\Games\\Quiz/"},
      {"C:\\Games\\Quiz\\", "C:\\Games\\Quiz\\", "C:\\Games\\Quiz\\/"},
      {"C:\\Games\\Quiz/", "C:\\Games\\Quiz/", "C:\\Games\\Quiz/"},
      {"C:", "C:", "C:"},
      {"jeu", "jeu/", "jeu/"},
      {"/", "/", "/"},
      {"", "/", "/"},
  };
  for (const PathCase& c : cases) {
    std::string path = c.path;
    std::string& result = cheminterminer(path);
    EXPECT_EQ(&result, &path);
    EXPECT_EQ(path, kWindows ? c.windows : c.amiga) << c.path;
  }
}

// Bytes that differ from one position to the next and from one megabyte to the next.
std::string content(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + i / 1048576 + i / 251) & 0xFF);
  return s;
}

class Copy : public test::TempFolderTest {};

TEST_F(Copy, EmptyFile) {
  test::write_file("vide.bin", "");
  EXPECT_TRUE(fichiercopier2("vide.bin", "copie.bin", true));
  ASSERT_TRUE(fs::exists("copie.bin"));
  EXPECT_EQ(fs::file_size("copie.bin"), 0u);
}

TEST_F(Copy, BigFileReplacesTheDestinationAndKeepsTheDate) {
  const std::string bytes = content(3000000);
  test::write_file("source.bin", bytes);
  test::write_file("copie.bin", std::string(4000000, 'a'));
  const auto date = fs::file_time_type(std::chrono::duration_cast<fs::file_time_type::duration>(
      fs::last_write_time("source.bin").time_since_epoch() - std::chrono::hours(24 * 400)));
  fs::last_write_time("source.bin", date);

  EXPECT_TRUE(fichiercopier2("source.bin", "copie.bin", true));
  EXPECT_TRUE(test::read_file("copie.bin") == bytes);
  EXPECT_TRUE(test::read_file("source.bin") == bytes);
  const auto gap = fs::last_write_time("copie.bin") - fs::last_write_time("source.bin");
  EXPECT_LT(std::chrono::abs(std::chrono::duration_cast<std::chrono::milliseconds>(gap)).count(), 1000);
}

TEST_F(Copy, MissingSource) {
  bool copy = true;
  const std::string out = test::output_of([&] { copy = fichiercopier2("absent.bin", "copie.bin", true); });
  EXPECT_FALSE(copy);
  EXPECT_FALSE(fs::exists("copie.bin"));
  if constexpr (kPlatform == Platform::AmigaOS4) {
    // The system's text for the error, then the copy's own line.
    const std::string own = "[fichiercopier2] le fichier absent.bin n'a pas \xe9t\xe9 trouv\xe9.\n";
    ASSERT_GT(out.size(), own.size());
    EXPECT_EQ(out.substr(out.size() - own.size()), own);
    const std::string sys = out.substr(0, out.size() - own.size());
    EXPECT_GT(sys.size(), 1u);
    EXPECT_EQ(sys.find('\n'), sys.size() - 1) << sys;
  } else {
    EXPECT_EQ(out, "");
  }
}

TEST_F(Copy, DestinationThatCannotBeCreated) {
  test::write_file("source.bin", "abc");
  bool copy = true;
  const std::string out = test::output_of([&] { copy = fichiercopier2("source.bin", "absent/copie.bin", true); });
  EXPECT_FALSE(copy);
  EXPECT_EQ(out, "");
  EXPECT_FALSE(fs::exists("absent"));
  EXPECT_EQ(test::read_file("source.bin"), "abc");
}

TEST_F(Copy, OntoItselfDoesNotEmptyTheFile) {
  test::write_file("source.bin", "abc");
  EXPECT_FALSE(fichiercopier2("source.bin", "source.bin", true));
  EXPECT_EQ(test::read_file("source.bin"), "abc");
}

#if defined(TRIVELO_PLATFORM_WINDOWS) && defined(__linux__)
// The host copy of the Windows rules: a full disk makes the copy fail, and the copy never removes
// what is not a plain file.
TEST_F(Copy, FullDiskOnAHost) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  test::write_file("source.bin", content(100000));
  EXPECT_FALSE(fichiercopier2("source.bin", "/dev/full", true));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}
#endif

// The Windows rules write relative names with "\" ("data\perso.dta"); every file call takes them
// as they are, on Windows and on a POSIX host alike, and reaches the file under "data/".
class BackslashNames : public test::TempFolderTest {};

TEST_F(BackslashNames, EveryFileCallReachesTheSameFile) {
  if (!kWindows) GTEST_SKIP() << "a backslash is part of an Amiga-family name";
  ASSERT_TRUE(sys::create_folder("data"));
  ASSERT_TRUE(sys::create_folder("data\\sub"));
  EXPECT_TRUE(fs::is_directory("data/sub"));
  EXPECT_TRUE(sys::is_folder("data\\sub"));

  // Line files and lists.
  {
    LineWriter writer("data\\lines.txt");
    ASSERT_TRUE(writer.opened());
    writer.line("one");
    writer.line("two");
    EXPECT_TRUE(writer.close());
  }
  EXPECT_EQ(test::read_file("data/lines.txt"), "one\r\ntwo\r\n");
  {
    LineReader reader("data\\lines.txt", 1024);
    ASSERT_TRUE(reader.opened());
    std::string line;
    ASSERT_TRUE(reader.next_line(line));
    EXPECT_EQ(line, "one");
  }
  bool read = false;
  const LineList lines = listecharger("data\\lines.txt", &read);
  EXPECT_TRUE(read);
  EXPECT_EQ(listecompter(lines), 2u);
  EXPECT_TRUE(listesauver3("data\\saved.txt", lines));
  EXPECT_EQ(test::read_file("data/saved.txt"), "one\r\ntwo\r\n");

  // Raw files: written, appended to, read back.
  {
    sys::RawFile raw;
    ASSERT_TRUE(raw.open_write("data\\raw.bin"));
    EXPECT_TRUE(raw.write("abc", 3));
    EXPECT_TRUE(raw.close());
    ASSERT_TRUE(raw.open_append("data\\raw.bin"));
    EXPECT_TRUE(raw.write("de", 2));
    EXPECT_TRUE(raw.close());
    ASSERT_TRUE(raw.open_read("data\\raw.bin"));
    char block[16];
    EXPECT_EQ(raw.read(block, sizeof block), 5);
  }
  EXPECT_EQ(test::read_file("data/raw.bin"), "abcde");
  EXPECT_TRUE(sys::exists("data\\raw.bin"));
  EXPECT_TRUE(sys::flush_file("data\\raw.bin"));
  EXPECT_TRUE(sys::flush_folder("data\\sub"));

  // Copy, rename, move into place, replace, remove.
  EXPECT_TRUE(fichiercopier2("data\\raw.bin", "data\\copy.bin", true));
  EXPECT_EQ(test::read_file("data/copy.bin"), "abcde");
  EXPECT_TRUE(sys::rename_file("data\\copy.bin", "data\\sub\\renamed.bin"));
  EXPECT_TRUE(fs::exists("data/sub/renamed.bin"));
  EXPECT_FALSE(fs::exists("data/copy.bin"));
  test::write_file("data/staged.bin", "new");
  EXPECT_TRUE(sys::move_into_place("data\\staged.bin", "data\\sub\\renamed.bin"));
  EXPECT_EQ(test::read_file("data/sub/renamed.bin"), "new");
  test::write_file("data/newer.bin", "newer");
  EXPECT_TRUE(sys::replace_file("data\\newer.bin", "data\\raw.bin"));
  EXPECT_EQ(test::read_file("data/raw.bin"), "newer");
  EXPECT_TRUE(sys::remove_file("data\\raw.bin"));
  EXPECT_FALSE(fs::exists("data/raw.bin"));
}

// The lock that keeps installations apart: one holder at a time, a second one refused at once,
// nothing of it left in the folder once it is given up.
class FolderLocks : public test::TempFolderTest {};

TEST_F(FolderLocks, OneHolderAtATimeAndNothingLeftBehind) {
  ASSERT_TRUE(sys::create_folder("game"));
  const std::string folder = kWindows ? "game\\" : "game/";
  {
    sys::FolderLock first, second;
    EXPECT_EQ(first.take(folder), sys::FolderLock::Taken::Held);
    EXPECT_EQ(second.take(folder), sys::FolderLock::Taken::Busy);
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_EQ(second.take(folder), sys::FolderLock::Taken::Held);
  }
  EXPECT_TRUE(fs::is_empty("game"));
  // A folder that is not there takes no lock: no reason to refuse an installation, which then
  // fails where it writes.
  sys::FolderLock none;
  EXPECT_EQ(none.take(kWindows ? "missing\\" : "missing/"), sys::FolderLock::Taken::Unavailable);
}

// Renamed files are flushed under their new names, read-only ones too (Windows flushes each file).
TEST_F(FolderLocks, RenamedFilesAreFlushed) {
  ASSERT_TRUE(sys::create_folder("data"));
  test::write_file("data/staged.bin", "new");
  test::write_file("data/old.bin", "old");
  fs::permissions("data/old.bin", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const std::string data = kWindows ? "data\\" : "data/";
  ASSERT_TRUE(sys::rename_file(data + "old.bin", data + "aside.bin"));
  ASSERT_TRUE(sys::move_into_place(data + "staged.bin", data + "target.bin"));
  EXPECT_TRUE(sys::flush_renamed(data, {data + "target.bin", data + "aside.bin"}));
  EXPECT_EQ(test::read_file("data/target.bin"), "new");
  EXPECT_EQ(test::read_file("data/aside.bin"), "old");
  fs::permissions("data/aside.bin", fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
}  // namespace trivelo
