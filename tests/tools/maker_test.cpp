// The maker's road: `trivelo new`, `build` and `extract` on the sample add-on's source and its
// committed builds, the safety of the folders they write, the zip, the output of `scramble` to
// standard output, devices, pipes and links, and the terminal's letters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "addon_texts.h"
#include "check.h"
#include "console.h"
#include "examples.h"
#include "maker.h"
#include "platform.h"
#include "sandbox.h"
#include "scrambler.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace trivelo::cli {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::snapshot;
using test::write_file;

const fs::path kSource = test::examples_folder() / "source";
const Platform kSystems[] = {Platform::Windows, Platform::MorphOS, Platform::AmigaOS4};

// The committed build of a system.
fs::path committed(Platform system) {
  return test::examples_folder() / (system == Platform::Windows ? "addon-windows" : "addon-amiga");
}

struct Outcome {
  int code = -1;
  std::string out, err;
};

Outcome build(const fs::path& source, Platform system, const fs::path& out, bool zip = false) {
  BuildOptions options;
  options.source = source;
  options.system = system;
  options.out = out;
  options.zip = zip;
  std::ostringstream o, e;
  Outcome run;
  run.code = run_build(options, o, e);
  run.out = o.str();
  run.err = e.str();
  return run;
}

Outcome extract(const fs::path& addon, const fs::path& folder, Platform system) {
  std::ostringstream o, e;
  Outcome run;
  run.code = run_extract(addon, folder, system, o, e);
  run.out = o.str();
  run.err = e.str();
  return run;
}

// The messages of every language of a catalogue, numbered as the installers number them.
std::map<int32_t, std::vector<std::string>> messages(const fs::path& addon) {
  std::map<int32_t, std::vector<std::string>> all;
  for (const CatalogueLine& l : catalogue_lines(read_file(addon / "texte/trivelo_extension.msg"))) all[l.language].push_back(l.text);
  return all;
}

// The first title line of each language, as the installers read it.
std::map<int32_t, std::string> titles(const fs::path& addon) {
  std::map<int32_t, std::string> all;
  for (const std::string& line : text_lines(read_file(addon / "texte/trivelo_avatars.msg"))) {
    std::string trimmed = line;
    while (!trimmed.empty() && static_cast<unsigned char>(trimmed.back()) <= 0x20) trimmed.pop_back();
    all.emplace(std::atoi(trimmed.substr(0, 2).c_str()), trimmed.size() > 9 ? trimmed.substr(9) : "");
  }
  return all;
}

std::vector<std::string> roster(const fs::path& addon) {
  std::string plain = read_file(addon / "data/perso.dta");
  scramble_block(reinterpret_cast<unsigned char*>(plain.data()), plain.size(), scrambling_key(), 0);
  return text_lines(plain);
}

bool windows_rules() { return kPlatform == Platform::Windows; }

// ---------------------------------------------------------------------------------------------
// build

// The committed sample add-on folders that the tests and the main job use are the builds of the
// sample source: Polish in cp1250 for Windows, in ISO-8859-2 for the Amiga family.
TEST(Build, TheCommittedSampleAddonsAreBuildsOfTheSource) {
  if (!windows_rules()) GTEST_SKIP() << "one tool for every rule set";
  for (const Platform system : kSystems) {
    SCOPED_TRACE(system_name(system));
    test::Sandbox box;
    const Outcome run = build(kSource, system, box.root / "built");
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("it passes trivelo check"), std::string::npos) << run.out;
    EXPECT_EQ(snapshot(box.root / "built"), snapshot(committed(system)))
        << "rebuild them: trivelo build examples/source --system windows --out examples/addon-windows (and morphos "
           "--out examples/addon-amiga)";
    // Each passes the check for its system.
    const CheckReport report = check_addon(box.root / "built", system);
    EXPECT_EQ(report.problems(), 0u);
  }
  // ą and ś: 0xB9 and 0x9C for Windows, 0xB1 and 0xB6 for MorphOS and AmigaOS 4.
  EXPECT_EQ(messages(committed(Platform::Windows)).at(8).at(5), "zostan\xB9 dodane do gry.");
  EXPECT_EQ(messages(committed(Platform::MorphOS)).at(8).at(5), "zostan\xB1 dodane do gry.");
  EXPECT_NE(messages(committed(Platform::Windows)).at(8).at(13).find("w\xB3" "a\x9C" "ciwy"), std::string::npos);
  EXPECT_NE(messages(committed(Platform::MorphOS)).at(8).at(13).find("w\xB3" "a\xB6" "ciwy"), std::string::npos);
}

// `check` without a system (an add-on for every system) names each letter that reads differently
// on the other family, and says how to fix it: notes, since the letters are right for the family the
// add-on was built for, which only its maker knows.
TEST(Build, CheckNamesTheLettersThatDifferBetweenTheFamilies) {
  if (!windows_rules()) GTEST_SKIP() << "one tool for every rule set";
  const CheckReport report = check_addon(committed(Platform::Windows));
  std::string all;
  std::set<unsigned> lines;
  for (const Finding& f : report.findings) {
    all += describe(f) + "\n";
    if (f.text.find("reads differently") != std::string::npos) {
      EXPECT_FALSE(f.problem) << describe(f);
      lines.insert(f.line);
    }
  }
  EXPECT_EQ(report.problems(), 0u) << all;
  // The Polish messages 6 (ą) and 14 (ś) of the catalogue, which holds 37 lines a language.
  EXPECT_EQ(lines, (std::set<unsigned>{3 * 37 + 6, 3 * 37 + 14})) << all;
  EXPECT_NE(all.find("texte/trivelo_extension.msg:117: message 6 of language 8 (Polish) reads differently on Windows and on "
                     "MorphOS and AmigaOS 4: 0xB9 is \"ą\" on Windows (windows-1250), \"š\" on MorphOS and AmigaOS 4 "
                     "(ISO-8859-2)"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("0x9C is \"ś\" on Windows (windows-1250), no letter on MorphOS and AmigaOS 4 (ISO-8859-2)"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("trivelo build SOURCE --system S for windows, morphos and amigaos4"), std::string::npos) << all;

  // For one system: the Windows catalogue checked as an Amiga-family one has bytes that stand for
  // nothing there (ś is a C1 control in ISO-8859-2).
  test::Sandbox box;
  fs::copy(committed(Platform::Windows), box.root / "sample", fs::copy_options::recursive);
  all.clear();
  for (const Finding& f : check_addon(box.root / "sample", Platform::MorphOS).findings) all += describe(f) + "\n";
  EXPECT_NE(all.find(":125: message 14 of language 8 (Polish) holds bytes that stand for no letter in ISO-8859-2, the set "
                     "MorphOS shows it in: 0x9C"),
            std::string::npos)
      << all;
  // The Amiga-family build lacks what only the Windows installer needs: without a system it is
  // checked as an add-on for MorphOS and AmigaOS 4, and passes; for Windows both are missing.
  all.clear();
  const CheckReport amiga = check_addon(committed(Platform::AmigaOS4));
  for (const Finding& f : amiga.findings) all += describe(f) + "\n";
  EXPECT_EQ(amiga.problems(), 0u) << all;
  EXPECT_NE(all.find("checked as an add-on for MorphOS and AmigaOS 4"), std::string::npos) << all;
  EXPECT_EQ(check_addon(committed(Platform::AmigaOS4), Platform::AmigaOS4).problems(), 0u);
  all.clear();
  for (const Finding& f : check_addon(committed(Platform::AmigaOS4), Platform::Windows).findings) all += describe(f) + "\n";
  EXPECT_NE(all.find("temp: is missing"), std::string::npos) << all;
  EXPECT_NE(all.find("data/file_select.png: is missing"), std::string::npos) << all;
}

TEST(Build, AMissingLetterOrFileIsRefusedAndNothingWritten) {
  if (!windows_rules()) GTEST_SKIP() << "one tool for every rule set";
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> breaks;
    Platform system;
    std::string words;
  };
  auto edit_manifest = [](std::string from, std::string to) {
    return [from, to](const fs::path& source) {
      std::string text = read_file(source / "addon.toml");
      const size_t at = text.find(from);
      ASSERT_NE(at, std::string::npos);
      write_file(source / "addon.toml", text.replace(at, from.size(), to));
    };
  };
  const std::vector<Case> cases = {
      {"a Cyrillic letter in Polish", edit_manifest("\"Dodatek został zainstalowany.\"", "\"Dodatek Ж!\""), Platform::Windows,
       "addon.toml:87: [polish] done-text (message 11): the letter \"Ж\" (U+0416) is not in windows-1250"},
      {"a missing avatar", [](const fs::path& s) { fs::remove(s / "images/mini_2.png"); }, Platform::MorphOS,
       "images/mini_2.png: is missing (character 2, pattern \"mini_@\")"},
      {"no browse picture for Windows", edit_manifest("browse-picture = \"file_select.png\"\n", ""), Platform::Windows,
       "addon.toml: has no browse-picture"},
      {"a letter the roster's set lacks", [](const fs::path& s) { write_file(s / "roster.txt", "Anna\nŁucja\nCy\n"); },
       Platform::AmigaOS4, "roster.txt:2: the letter \"Ł\" (U+0141) is not in ISO-8859-1"},
      {"a pattern leaving data", edit_manifest("\"mini_@\"]", "\"../mini_@\"]"), Platform::Windows, "leaves the data folder"},
      {"a logo that is no PNG", [](const fs::path& s) { write_file(s / "install.png", "GIF89a"); }, Platform::Windows,
       "problem: data/install.png: does not decode as PNG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Sandbox box;
    fs::copy(kSource, box.root / "source", fs::copy_options::recursive);
    // An earlier build, which stays as it was.
    ASSERT_EQ(build(box.root / "source", c.system, box.root / "built").code, 0);
    c.breaks(box.root / "source");
    const auto before = snapshot(box.root);
    const Outcome run = build(box.root / "source", c.system, box.root / "built");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find(c.words), std::string::npos) << run.err;
    EXPECT_EQ(snapshot(box.root), before);
  }
}

TEST(Build, TheOutputFolderIsReplacedOnlyWhenItHoldsAnAddon) {
  if (!windows_rules()) GTEST_SKIP() << "one tool for every rule set";
  test::Sandbox box;
  // A folder of the maker's: refused, untouched.
  write_file(box.root / "notes/todo.txt", "my notes");
  Outcome run = build(kSource, Platform::Windows, box.root / "notes");
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("holds no add-on, so it is not replaced"), std::string::npos) << run.err;
  EXPECT_EQ(read_file(box.root / "notes/todo.txt"), "my notes");
  // The source itself, or a folder holding it: refused.
  fs::create_directories(box.root / "work");
  fs::copy(kSource, box.root / "work/source", fs::copy_options::recursive);
  write_file(box.root / "work/texte/trivelo_extension.msg", "01    001x\n");
  const auto work = snapshot(box.root / "work");
  for (const fs::path& out : {box.root / "work/source", box.root / "work"}) {
    run = build(box.root / "work/source", Platform::Windows, out);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("holds the source"), std::string::npos) << run.err;
  }
  EXPECT_EQ(snapshot(box.root / "work"), work);
  // An earlier build: replaced as a whole (a stale image goes), nothing left beside it.
  ASSERT_EQ(build(kSource, Platform::MorphOS, box.root / "built").code, 0);
  write_file(box.root / "built/data/avatar_9.png", "stale");
  ASSERT_EQ(build(kSource, Platform::MorphOS, box.root / "built").code, 0);
  EXPECT_EQ(snapshot(box.root / "built"), snapshot(committed(Platform::MorphOS)));
  for (const auto& entry : fs::directory_iterator(box.root)) {
    EXPECT_EQ(entry.path().filename().string().find(".trivelo-"), std::string::npos) << entry.path();
  }
}

TEST(Build, ProgramZipAndProgress) {
  if (!windows_rules()) GTEST_SKIP() << "one tool for every rule set";
  test::Sandbox box;
  write_file(box.root / "bin/Trivelo_Extension_Windows.exe", "MZ the installer");
  BuildOptions options;
  options.source = kSource;
  options.out = box.root / "Trivelo_Extension";
  options.zip = true;
  options.tool = box.root / "bin" / "trivelo";  // the installer is found beside the tool
  std::ostringstream out, err;
  ASSERT_EQ(run_build(options, out, err), 0) << out.str() << err.str();
  EXPECT_EQ(read_file(box.root / "Trivelo_Extension/Trivelo_Extension_Windows.exe"), "MZ the installer");
  EXPECT_EQ(read_file(box.root / "Trivelo_Extension/temp/lisezmoi.txt").substr(0, 7), "Dossier");
  EXPECT_NE(out.str().find("progress 100%\n"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find('\r'), std::string::npos);

  options.terminal = true;
  options.zip = false;
  std::ostringstream bar;
  ASSERT_EQ(run_build(options, bar, err), 0);
  EXPECT_NE(bar.str().find("\r[########################################] 100% (15/15 files)\n"), std::string::npos) << bar.str();

#if !defined(_WIN32)
  // The zip unpacks, with any unzip, into the same folder.
  const fs::path unpacked = box.root / "unpacked";
  const std::string command = "cd '" + box.root.string() + "' && python3 -m zipfile -t Trivelo_Extension.zip >/dev/null && " +
                              "python3 -m zipfile -e Trivelo_Extension.zip '" + unpacked.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(snapshot(unpacked / "Trivelo_Extension"), snapshot(box.root / "Trivelo_Extension"));
  EXPECT_EQ(std::distance(fs::directory_iterator(unpacked), fs::directory_iterator()), 1);
#endif
}

// ---------------------------------------------------------------------------------------------
// extract and new

// extract then build gives back the same add-on, on each system.
TEST(Extract, ThenBuildGivesBackTheSampleAddon) {
  if (!windows_rules()) GTEST_SKIP() << "one tool for every rule set";
  for (const Platform system : kSystems) {
    SCOPED_TRACE(system_name(system));
    test::Sandbox box;
    const Outcome extracted = extract(committed(system), box.root / "source", system);
    ASSERT_EQ(extracted.code, 0) << extracted.out << extracted.err;
    if (system == Platform::Windows) {
      // The Windows build holds everything the source does: the source comes back byte for byte.
      EXPECT_EQ(snapshot(box.root / "source"), snapshot(kSource));
    } else {
      EXPECT_NE(extracted.out.find("data/file_select.png: is missing"), std::string::npos) << extracted.out;
    }
    const Outcome built = build(box.root / "source", system, box.root / "again");
    ASSERT_EQ(built.code, 0) << built.out << built.err;
    EXPECT_EQ(snapshot(box.root / "again"), snapshot(committed(system)));
  }
}

// An add-on made by hand: CR LF line ends, languages mixed, a text by number, a language the
// installers never show, a second title line, an extra file in data/. The messages, titles,
// patterns, roster lines and images come back; the line ends and the order of the lines may not.
TEST(Extract, ThenBuildKeepsEveryTextOfAHandMadeAddon) {
  if (!windows_rules()) GTEST_SKIP() << "one tool for every rule set";
  for (const Platform system : kSystems) {
    SCOPED_TRACE(system_name(system));
    test::Sandbox box;
    const fs::path addon = box.root / "sample";
    fs::copy(committed(system), addon, fs::copy_options::recursive);
    std::vector<std::string> lines = text_lines(read_file(addon / "texte/trivelo_extension.msg"));
    lines[30] = "00    010hors num\xE9ro";  // French message 31, not shown
    lines.push_back("01    005forty");   // English message 38
    lines.push_back("06    000");
    std::string catalogue;
    for (size_t i = 0; i < 37; ++i) {  // French and English lines alternate
      catalogue += lines[i] + "\r\n" + lines[37 + i] + "\r\n";
    }
    for (size_t i = 74; i < lines.size(); ++i) catalogue += lines[i] + "\r\n";
    write_file(addon / "texte/trivelo_extension.msg", catalogue);
    write_file(addon / "texte/trivelo_avatars.msg", read_file(addon / "texte/trivelo_avatars.msg") + "01       Not read\r\n");
    write_file(addon / "data/readme.txt", "not an avatar");

    const Outcome extracted = extract(addon, box.root / "source", system);
    ASSERT_EQ(extracted.code, 0) << extracted.out << extracted.err;
    EXPECT_NE(extracted.out.find("data/readme.txt: is not read by the installers"), std::string::npos) << extracted.out;
    const Outcome built = build(box.root / "source", system, box.root / "again");
    ASSERT_EQ(built.code, 0) << built.out << built.err;

    EXPECT_EQ(messages(box.root / "again"), messages(addon));
    EXPECT_EQ(titles(box.root / "again"), titles(addon));
    EXPECT_EQ(read_file(box.root / "again/texte/trivlo_extension_fichiers.txt"), read_file(addon / "texte/trivlo_extension_fichiers.txt"));
    EXPECT_EQ(roster(box.root / "again"), roster(addon));
    for (const auto& entry : fs::directory_iterator(committed(system) / "data")) {
      const std::string name = entry.path().filename().string();
      if (name == "perso.dta") continue;
      EXPECT_EQ(read_file(box.root / "again/data" / name), read_file(entry.path())) << name;
    }
  }
}

TEST(Extract, RefusesWhatASourceCannotHoldAndWritesNothing) {
  if (!windows_rules()) GTEST_SKIP() << "one tool for every rule set";
  test::Sandbox box;
  fs::copy(committed(Platform::Windows), box.root / "sample", fs::copy_options::recursive);
  // The Windows catalogue read as an Amiga-family one: ś (0x9C) is no letter in ISO-8859-2.
  Outcome run = extract(box.root / "sample", box.root / "source", Platform::AmigaOS4);
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("texte/trivelo_extension.msg:125: message 14 of language 8 (Polish): byte 0x9C stands for no "
                         "letter in ISO-8859-2"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(box.root / "source"));
  // A folder that is there and not empty is not written into.
  write_file(box.root / "source/mine.txt", "mine");
  run = extract(box.root / "sample", box.root / "source", Platform::Windows);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(snapshot(box.root / "source").size(), 1u);
}

TEST(New, WritesTheSampleSource) {
  if (!windows_rules()) GTEST_SKIP() << "one tool for every rule set";
  test::Sandbox box;
  std::ostringstream out, err;
  ASSERT_EQ(run_new(box.root / "mine", out, err), 0) << err.str();
  EXPECT_EQ(snapshot(box.root / "mine"), snapshot(kSource));
  EXPECT_NE(out.str().find("trivelo build"), std::string::npos);
  write_file(box.root / "taken/file.txt", "x");
  EXPECT_EQ(run_new(box.root / "taken", out, err), 1);
  EXPECT_EQ(read_file(box.root / "taken/file.txt"), "x");
}

// ---------------------------------------------------------------------------------------------
// The terminal shows letters: the catalogue's bytes in their set (a Windows console takes wide
// characters), the tool's own UTF-8, a sequence cut between two writes kept for the next.
TEST(Console, BytesBecomeTheirLetters) {
  std::string pending;
  EXPECT_EQ(console::to_utf16("zostan\xB9 \x9C", CharacterSet::Windows1250, pending), u"zostaną ś");
  EXPECT_EQ(console::to_utf8("zostan\xB1", CharacterSet::Iso8859_2, pending), "zostaną");
  EXPECT_EQ(console::to_utf8("\x81", CharacterSet::Windows1252, pending), "\xEF\xBF\xBD");
  EXPECT_EQ(console::to_utf16("\xA2\xEB", CharacterSet::Windows1253, pending), u"Άλ");
  const std::string utf8 = "é€😀";
  std::u16string wide;
  for (const char c : utf8) wide += console::to_utf16(std::string(1, c), std::nullopt, pending);
  EXPECT_EQ(wide, u"é€😀");
  EXPECT_EQ(pending, "");
}

// ---------------------------------------------------------------------------------------------
// scramble and unscramble: "-" is standard input or output; an output that is not a regular file
// is written through, never deleted or replaced.
#if !defined(_WIN32)
int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ScrambleOutput, StandardStreamsDevicesPipesAndLinks) {
  if (!windows_rules()) GTEST_SKIP() << "one tool for every rule set";
  test::Sandbox box;
  const std::string tool = "'" + std::string(TRIVELO_TOOL) + "'";
  const fs::path scrambled = committed(Platform::Windows) / "data/perso.dta";
  std::string plain = read_file(scrambled);
  scramble_block(reinterpret_cast<unsigned char*>(plain.data()), plain.size(), scrambling_key(), 0);
  const std::string in = "'" + scrambled.string() + "'";
  const fs::path root = box.root;
  auto at = [&](const char* name) { return "'" + (root / name).string() + "'"; };

  // Standard output, and standard input.
  ASSERT_EQ(shell(tool + " unscramble " + in + " - > " + at("out.txt")), 0);
  EXPECT_EQ(read_file(root / "out.txt"), plain);
  ASSERT_EQ(shell(tool + " scramble - " + at("again.dta") + " < " + at("out.txt")), 0);
  EXPECT_EQ(read_file(root / "again.dta"), read_file(scrambled));

  // /dev/stdout (a link to the output, here a file) stays what it is; the bytes go through it.
  ASSERT_EQ(shell(tool + " unscramble " + in + " /dev/stdout > " + at("through.txt")), 0);
  EXPECT_EQ(read_file(root / "through.txt"), plain);
  EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
  // A device.
  ASSERT_EQ(shell(tool + " unscramble " + in + " /dev/null"), 0);
  struct stat null_status {};
  ASSERT_EQ(::stat("/dev/null", &null_status), 0);
  EXPECT_TRUE(S_ISCHR(null_status.st_mode));
  // A link to a file: the link stays, the file behind it gets the bytes.
  write_file(root / "target.txt", "old");
  fs::create_symlink(root / "target.txt", root / "link.txt");
  ASSERT_EQ(shell(tool + " unscramble " + in + " " + at("link.txt")), 0);
  EXPECT_TRUE(fs::is_symlink(root / "link.txt"));
  EXPECT_EQ(read_file(root / "target.txt"), plain);
  // A pipe, read on the other side.
  ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);
  // The reader gives up after a minute, so a tool that never opens the pipe fails the test instead
  // of hanging it.
  ASSERT_EQ(shell("timeout 60 cat " + at("pipe") + " > " + at("from-pipe.txt") + " & " + tool + " unscramble " + in + " " +
                  at("pipe") + "; status=$?; wait; exit $status"),
            0);
  EXPECT_EQ(read_file(root / "from-pipe.txt"), plain);
  EXPECT_EQ(fs::status(root / "pipe").type(), fs::file_type::fifo);
  // A folder: refused, left alone.
  fs::create_directories(root / "folder");
  write_file(root / "folder/keep.txt", "keep");
  EXPECT_EQ(shell(tool + " unscramble " + in + " " + at("folder") + " 2>/dev/null"), 1);
  EXPECT_EQ(read_file(root / "folder/keep.txt"), "keep");
  // A regular file is replaced whole, keeping its permissions.
  write_file(root / "regular.txt", "old");
  fs::permissions(root / "regular.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(shell(tool + " unscramble " + in + " " + at("regular.txt")), 0);
  EXPECT_EQ(read_file(root / "regular.txt"), plain);
  EXPECT_EQ(fs::status(root / "regular.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_FALSE(fs::exists(root / "regular.txt.trivelo-new"));
}
#endif

}  // namespace
}  // namespace trivelo::cli
