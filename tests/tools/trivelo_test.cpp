// The trivelo command line. Each test program carries one rule set: the install tests run the
// tool (`trivelo install --rules R`) on one copy of the sample add-on and game, run the core's flow
// with the recording front end on another copy, and compare the game folders byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"
#include "examples.h"
#include "flow.h"
#include "platform.h"
#include "recording_frontend.h"
#include "sandbox.h"
#include "scrambler.h"

#if !defined(TRIVELO_PLATFORM_WINDOWS)
#include <standin/standin.h>

#include "system_amiga_workspace.h"
#endif

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace trivelo::cli {
namespace {

namespace fs = std::filesystem;

// Root of the examples folder in the source tree: the check tests read `addon-windows` and
// `addon-amiga` from it, and every Sandbox copies its `game` folder.
const fs::path kExamples = fs::path(TRIVELO_SOURCE_DIR) / "examples";

using test::read_file;
using test::snapshot;
using test::write_file;

// Files that are new or whose bytes changed.
std::set<std::string> changed(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after) {
  // Only names present in `after` are visited, so a file deleted between the snapshots is not
  // reported. For example, before {a:"x"} and after {a:"y", b:"z"} give {a, b}.
  std::set<std::string> out;
  for (const auto& [name, bytes] : after) {
    auto it = before.find(name);
    if (it == before.end() || it->second != bytes) out.insert(name);
  }
  return out;
}

// std::getline splits on '\n' and a final newline adds no empty last entry: "a\nb\n" gives
// {"a","b"}, "a\n\nb" gives {"a","","b"}, and empty text gives no lines. A '\r' stays part of its
// line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// A fresh copy of the sample add-on and game.
struct Sandbox {
  // The counter is shared by every Sandbox of the process and keeps their folders apart. Outside
  // Windows the process id keeps concurrently running test programs apart too, as does the
  // rule-set name.
  Sandbox() {
    static int counter = 0;
    root = fs::temp_directory_path() / ("trivelo-cli-" + std::string(TRIVELO_RULES) + "-" +
#if defined(_WIN32)
                                        std::to_string(counter++)
#else
                                        std::to_string(getpid()) + "-" + std::to_string(counter++)
#endif
                                       );
    // Clears a folder left under the same name by an earlier run, so the copies below start from
    // nothing and fs::copy finds no existing files.
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(test::sample_addon(), root / "addon", fs::copy_options::recursive);
    fs::copy(kExamples / "game", root / "game", fs::copy_options::recursive);
    addon = root / "addon";
    game = root / "game";
  }
  // The working directory is restored before the folder is removed, because install_through_flow
  // moves into the add-on and an ASSERT there can return before it moves back. The error_code
  // overloads keep the destructor from throwing.
  ~Sandbox() {
    std::error_code ec;
    fs::current_path(previous, ec);
    fs::remove_all(root, ec);
  }
  fs::path root, addon, game;
  // Captured when the Sandbox is built, before any test changes directory, so the destructor and
  // install_through_flow can return to it.
  fs::path previous = fs::current_path();
};

struct ToolRun {
  // Stays -1 when the tool did not exit normally, which no test accepts, since they expect 0, 1 or
  // 2.
  int code = -1;
  std::string out, err;
};

#if defined(_WIN32)
// The tool's path as Windows names it: under Wine the build's host path lies on drive Z:.
std::string tool_path() {
  std::string path = TRIVELO_TOOL;
  std::replace(path.begin(), path.end(), '/', '\\');
  // A host path such as "/build/trivelo" becomes "\build\trivelo", then "Z:\build\trivelo".
  if (!path.empty() && path[0] == '\\') path = "Z:" + path;
  return path;
}
#endif

// Runs the tool in `dir` with the given arguments (each quoted for the shell), its output caught
// in files beside `dir`.
ToolRun run_tool(const fs::path& dir, const std::vector<std::string>& args) {
  ToolRun run;
  // The capture files go in the parent of `dir`, not inside it, so they never appear in the
  // snapshots that tests take of the add-on or game folders.
  const fs::path out = dir.parent_path() / "tool.out", err = dir.parent_path() / "tool.err";
#if defined(_WIN32)
  // cmd.exe: double quotes; no argument of these tests holds one.
  std::string command = "cd /d \"" + dir.string() + "\" && \"" + tool_path() + "\"";
  for (const std::string& a : args) command += " \"" + a + "\"";
  command += " > \"" + out.string() + "\" 2> \"" + err.string() + "\"";
  // Under cmd.exe, std::system returns the command's exit code directly, so no decoding is applied
  // here.
  run.code = std::system(command.c_str());
  // The console build writes text mode: its line ends are CR LF.
  for (std::string* text : {&run.out, &run.err}) {
    *text = read_file(text == &run.out ? out : err);
    // Dropping every CR lets the expected strings, written with "\n", match on both builds.
    text->erase(std::remove(text->begin(), text->end(), '\r'), text->end());
  }
#else
  // Single quotes make the shell pass paths with spaces or other special characters through
  // unchanged.
  std::string command = "cd '" + dir.string() + "' && '" + std::string(TRIVELO_TOOL) + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " > '" + out.string() + "' 2> '" + err.string() + "'";
  const int status = std::system(command.c_str());
  // A run ended by a signal is reported as -1 rather than as an exit code, so it cannot pass for
  // 0, 1 or 2.
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = read_file(out);
  run.err = read_file(err);
#endif
  // The captures are read before removal, and removal leaves the next run_tool call no stale
  // output to read.
  fs::remove(out);
  fs::remove(err);
  return run;
}

// TRIVELO_RULES names the rule set this test program carries. Tests that behave the same under
// every rule set run only in the "windows" program, so they run once.
bool is_windows_rules() { return std::string(TRIVELO_RULES) == "windows"; }

// ---------------------------------------------------------------------------------------------
// check (the same rules whatever the build: run in the Windows-rules program)

// The sample add-on's builds, each for its systems.
TEST(Check, SampleAddonIsFine) {
  if (!is_windows_rules()) GTEST_SKIP() << "check does not depend on the rule set";
  // The Windows build reads the `addon-windows` example and both Amiga-family systems share
  // `addon-amiga`, which has one image fewer.
  for (const Platform system : {Platform::Windows, Platform::MorphOS, Platform::AmigaOS4}) {
    const bool windows = system == Platform::Windows;
    const CheckReport report = check_addon(kExamples / (windows ? "addon-windows" : "addon-amiga"), system);
    for (const Finding& f : report.findings) EXPECT_FALSE(f.problem) << describe(f);
    EXPECT_EQ(report.characters, 3u);
    EXPECT_EQ(report.languages, 4u);
    EXPECT_EQ(report.images, windows ? 14u : 13u);  // 3 characters x 4 patterns, the logo (and the browse picture)
  }
}

// `number` counts from 1. A 0 wraps to a huge index and, like a number past the end, makes at()
// throw. Every line is written back with a newline, so replace_line("a\nb", 2, "c") gives
// "a\nc\n".
std::string replace_line(const std::string& text, unsigned number, const std::string& line) {
  std::vector<std::string> lines = lines_of(text);
  lines.at(number - 1) = line;
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// Runs scramble_block with scrambling_key() and a last argument of 0 over a copy of the text. The
// round-trip test expects the same call to turn a scrambled roster back into its plain text.
std::string roster_with(const std::string& plain) {
  std::string bytes = plain;
  scramble_block(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), scrambling_key(), 0);
  return bytes;
}

// One way to break the sample add-on, paired with the finding check_addon must report for it. A
// finding matches only on the same file, the same line and a text containing `words`.
struct BrokenCase {
  const char* name;
  std::function<void(const fs::path&)> breaks;
  std::string file;
  unsigned line;      // 0: the finding concerns the whole file
  std::string words;  // part of the finding's text
};

TEST(Check, EachFaultOfABrokenAddonIsNamed) {
  if (!is_windows_rules()) GTEST_SKIP() << "check does not depend on the rule set";
  const std::string catalogue = "texte/trivelo_extension.msg";
  const std::string titles = "texte/trivelo_avatars.msg";
  const std::string patterns = "texte/trivlo_extension_fichiers.txt";
  // Makes a breaker that reads one add-on file, rewrites it with `f` and writes it back. The file
  // name and function are captured by value, so the breaker outlives this call.
  auto edit = [](const std::string& file, std::function<std::string(std::string)> f) {
    return [file, f](const fs::path& addon) { write_file(addon / file, f(read_file(addon / file))); };
  };
  // The line numbers refer to the sample files as shipped, so editing the sample can move the
  // lines these cases replace and the lines their findings name.
  const std::vector<BrokenCase> cases = {
      {"length field too small", edit(catalogue, [](std::string t) { return replace_line(t, 38, "01    020Trivelo Zelto add-on installer"); }),
       catalogue, 38, "says its text is 20 bytes long"},
      {"text cut short", edit(catalogue, [](std::string t) { return replace_line(t, 51, "01    040This folder"); }),
       catalogue, 51, "the text has 11 bytes"},
      {"no language number", edit(catalogue, [](std::string t) { return replace_line(t, 2, "# Retour"); }), catalogue, 2,
       "no language number"},
      {"line too long for the Amiga readers",
       edit(catalogue, [](std::string t) { return replace_line(t, 40, "01    600" + std::string(600, 'x')); }), catalogue, 40,
       "at most 511 bytes"},
      {"language without message 37",
       edit(catalogue, [](std::string t) { return t + "02    005Ciao!\n"; }), catalogue, 0,
       "language 2 (Italian) has 1 messages; missing message(s) 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 17, 23, 37"},
      {"empty message", edit(catalogue, [](std::string t) { return replace_line(t, 52, "01    000"); }), catalogue, 52,
       "message 15 of language 1 (English) is empty"},
      {"title list lacks a language", edit(titles, [](std::string t) { return replace_line(t, 3, "01       Again"); }), titles,
       0, "no line for language 3 (German)"},
      {"empty title", edit(titles, [](std::string t) { return replace_line(t, 2, "01"); }), titles, 2, "empty title"},
      {"title list missing", [titles](const fs::path& a) { fs::remove(a / titles); }, titles, 0, "is missing"},
      {"roster with a NUL byte",
       [](const fs::path& a) { write_file(a / "data/perso.dta", roster_with("Anna\nBo" + std::string(1, '\0') + "b\nCy\n")); },
       "data/perso.dta", 2, "NUL byte"},
      {"roster line too long",
       [](const fs::path& a) { write_file(a / "data/perso.dta", roster_with("Anna\n" + std::string(1023, 'b') + "\nCy\n")); },
       "data/perso.dta", 2, "at most 1023"},
      {"pattern leaving data", edit(patterns, [](std::string t) { return replace_line(t, 3, "../../portrait@"); }), patterns,
       3, "leaves the data folder"},
      {"pattern with a backslash", edit(patterns, [](std::string t) { return replace_line(t, 3, "sub\\portrait@"); }),
       patterns, 3, "use \"/\""},
      {"missing avatar image", [](const fs::path& a) { fs::remove(a / "data/mini_2.png"); }, "data/mini_2.png", 0,
       "character 2, pattern \"mini_@\" of texte/trivlo_extension_fichiers.txt line 4"},
      {"avatar that does not decode",
       [](const fs::path& a) {
         // Keeping only the first half of a valid PNG gives a file that still exists but no longer
         // decodes.
         std::string png = read_file(a / "data/portrait3.png");
         png.resize(png.size() / 2);
         write_file(a / "data/portrait3.png", png);
       },
       "data/portrait3.png", 0, "does not decode as PNG"},
      {"logo that is no PNG", [](const fs::path& a) { write_file(a / "data/install.png", "GIF89a"); }, "data/install.png", 0,
       "does not decode as PNG"},
      {"browse picture missing", [](const fs::path& a) { fs::remove(a / "data/file_select.png"); }, "data/file_select.png", 0,
       "is missing"},
      {"no temp folder", [](const fs::path& a) { fs::remove_all(a / "temp"); }, "temp", 0, "is missing"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh copy, so the faults of earlier cases never add up.
    Sandbox box;
    c.breaks(box.addon);
    const CheckReport report = check_addon(box.addon);
    bool found = false;
    std::string all;
    for (const Finding& f : report.findings) {
      all += describe(f) + "\n";
      if (f.problem && f.file == c.file && f.line == c.line && f.text.find(c.words) != std::string::npos) found = true;
    }
    EXPECT_TRUE(found) << "findings:\n" << all;
    // The fault must also count as a problem, not only appear in the text of some finding.
    EXPECT_GT(report.problems(), 0u);
  }
}

// Players whose language the catalogue lacks read English, or its first language without English:
// notes for the maker, not problems.
TEST(Check, NotesWhichLanguagesFallBack) {
  if (!is_windows_rules()) GTEST_SKIP() << "check does not depend on the rule set";
  // Any finding that mentions "English" or "first" must be a note. The notes are collected as one
  // string so the expected sentences can be searched in it.
  const auto notes_of = [](const CheckReport& report) {
    std::string notes;
    for (const Finding& f : report.findings) {
      if (f.text.find("English") != std::string::npos || f.text.find("first") != std::string::npos) {
        EXPECT_FALSE(f.problem) << describe(f);
      }
      if (!f.problem) notes += describe(f) + "\n";
    }
    return notes;
  };
  Sandbox box;
  std::string notes = notes_of(check_addon(box.addon));
  EXPECT_NE(notes.find("has no texts in language 4 (Spanish): its players read the English texts"), std::string::npos) << notes;
  EXPECT_EQ(notes.find("empty texts"), std::string::npos) << notes;
  EXPECT_EQ(notes.find("has no English"), std::string::npos) << notes;

  // Without its English lines the sample's first language, French, stands in.
  const fs::path catalogue = box.addon / "texte" / "trivelo_extension.msg";
  // `rfind(..., 0) == 0` tests for a prefix, so every line starting with "01" (the English lines)
  // is dropped and all other lines are kept.
  std::string kept;
  for (const std::string& line : lines_of(read_file(catalogue))) {
    if (line.rfind("01", 0) != 0) kept += line + "\n";
  }
  write_file(catalogue, kept);
  notes = notes_of(check_addon(box.addon));
  // With English gone, the same report must name French (language 0) as the fallback both for
  // languages the installers do not offer and for Spanish.
  EXPECT_NE(notes.find("has no English (language 1) texts: players of Russian, Hungarian and every language the installers "
                       "do not offer read the texts of language 0 (French), the catalogue's first"),
            std::string::npos)
      << notes;
  EXPECT_NE(notes.find("has no texts in language 4 (Spanish): its players read the texts of language 0 (French)"),
            std::string::npos)
      << notes;
}

// The command's exit codes are 0 for a fine add-on and 1 for any problem. Usage mistakes give 2,
// as tested at the end.
TEST(Check, CommandGivesVerdictAndExitCode) {
  if (!is_windows_rules()) GTEST_SKIP() << "check does not depend on the rule set";
  Sandbox box;
  ToolRun fine = run_tool(box.root, {"check", box.addon.string(), "--system", "windows"});
  EXPECT_EQ(fine.code, 0) << fine.out << fine.err;
  EXPECT_NE(fine.out.find("Verdict: fine"), std::string::npos) << fine.out;
  // For every system: the Polish letters that read differently on the Amiga family are named, as
  // notes (they are right for Windows, which this build is for).
  ToolRun every = run_tool(box.root, {"check", box.addon.string()});
  EXPECT_EQ(every.code, 0) << every.out << every.err;
  EXPECT_NE(every.out.find("note: texte/trivelo_extension.msg:117: message 6 of language 8 (Polish) reads differently"),
            std::string::npos)
      << every.out;
  EXPECT_NE(every.out.find("Verdict: fine"), std::string::npos) << every.out;

  // Two independent faults, so the verdict must count exactly two problems.
  fs::remove(box.addon / "data/mini_2.png");
  fs::remove_all(box.addon / "temp");
  // --system placed before the folder this time: the option's position must not matter.
  ToolRun broken = run_tool(box.root, {"check", "--system", "windows", box.addon.string()});
  EXPECT_EQ(broken.code, 1);
  EXPECT_NE(broken.out.find("problem: data/mini_2.png: is missing"), std::string::npos) << broken.out;
  EXPECT_NE(broken.out.find("problem: temp: is missing"), std::string::npos) << broken.out;
  EXPECT_NE(broken.out.find("Verdict: 2 problem(s)"), std::string::npos) << broken.out;
}

// ---------------------------------------------------------------------------------------------
// install

// The core's own installation through the flow, as a front end drives it.
void install_through_flow(Sandbox& box) {
  // The flow is given no add-on path, so it runs with the add-on folder as the working directory,
  // as the tool does when run_tool starts it there.
  fs::current_path(box.addon);
  std::string game = box.game.string();
#if !defined(TRIVELO_PLATFORM_WINDOWS)
  // Outside Windows the standin layer maps the volume "Game" to the host game folder, and the
  // front end types "Game:" instead of a host path. temporairecreer must succeed before the flow
  // runs, and its lock is handed back to temporairesupprimer afterwards.
  standin::reset();
  standin::set_volume("Game", box.game.string());
  game = "Game:";
  std::string error;
  BPTR lock = 0;
  ASSERT_TRUE(temporairecreer(kProgramName, error, lock)) << error;
#endif
  Flow flow;
  // Language 1 matches the `--language 1` that install_args gives the tool, so both installations
  // use the same texts.
  flow.set_language_override(1, 0);
  flow.prepare();
  test::RecordingFrontEnd fe;
  // The calls go in this order: prepare, begin with the front end, type the game path, then one
  // RightButton, which must carry the flow to Screen::Done before finish.
  flow.begin(fe);
  fe.type_path(game);
  flow.handle_event(Event::RightButton);
  EXPECT_EQ(flow.screen(), Screen::Done) << fe.dump();
  flow.finish();
#if !defined(TRIVELO_PLATFORM_WINDOWS)
  temporairesupprimer(kProgramName, lock);
#endif
  fs::current_path(box.previous);
}

std::vector<std::string> install_args(const Sandbox& box, std::vector<std::string> more) {
  // The shared arguments come first and the extra ones are appended, so tests add --dry-run or
  // --log without repeating the rest.
  std::vector<std::string> args = {"install", "--rules", TRIVELO_RULES, "--language", "1", "--game", box.game.string()};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The game-folder files named on the listing's or the log's lines ("ACTION<TAB>PATH<TAB>...").
std::set<std::string> listed_files(const std::string& text, const Sandbox& box, const std::set<std::string>& actions) {
  // For example, "  create\t<game>/data/mini_13.png\t..." gives "data/mini_13.png". Lines without
  // a tab, or whose first field is not one of `actions`, are skipped, which leaves out headings
  // and progress lines.
  std::set<std::string> files;
  // Compared in the generic form: the Windows build names the files with backslashes.
  const std::string host_prefix = box.game.generic_string() + "/";
  for (std::string line : lines_of(text)) {
    while (!line.empty() && line[0] == ' ') line.erase(0, 1);
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || actions.count(line.substr(0, tab)) == 0) continue;
    // When the path is the line's last field, find returns npos and the length wraps to a huge
    // value, so substr takes the rest of the line.
    std::string path = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
    std::replace(path.begin(), path.end(), '\\', '/');
    // Paths under the host game folder or the TriveloGame: volume become relative to the game
    // folder. Any other path is kept whole and so fails the comparison with the snapshot names.
    if (path.rfind(host_prefix, 0) == 0) path.erase(0, host_prefix.size());
    else if (path.rfind("TriveloGame:", 0) == 0) path.erase(0, std::string("TriveloGame:").size());
    files.insert(path);
  }
  return files;
}

TEST(Install, WritesWhatTheCoreWrites) {
  // One copy is installed by the tool and the other by the core's flow, and only the resulting
  // game folders are compared.
  Sandbox by_tool, by_core;
  const auto addon_before = snapshot(by_tool.addon);
  const ToolRun run = run_tool(by_tool.addon, install_args(by_tool, {}));
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("progress 99%"), std::string::npos) << run.out;  // plain lines: not a terminal
  EXPECT_NE(run.out.find("Installed 3 character(s) after the game's 12, 12 image(s) copied."), std::string::npos) << run.out;

  install_through_flow(by_core);
  // The snapshots are maps from file name to bytes, so this demands the same file names with
  // identical contents.
  EXPECT_EQ(snapshot(by_tool.game), snapshot(by_core.game));
  EXPECT_EQ(snapshot(by_tool.addon), addon_before);  // work files removed again
}

TEST(Install, DryRunWritesNothingAndListsWhatTheInstallWrites) {
  Sandbox box;
  // An existing game image among the destinations: listed as replaced.
  write_file(box.game / "data/mini_14.png", "old image");
  const auto game_before = snapshot(box.game);
  const auto addon_before = snapshot(box.addon);

  const ToolRun dry = run_tool(box.addon, install_args(box, {"--dry-run"}));
  ASSERT_EQ(dry.code, 0) << dry.out << dry.err;
  EXPECT_EQ(snapshot(box.game), game_before);
  EXPECT_EQ(snapshot(box.addon), addon_before);
  const std::set<std::string> listed = listed_files(dry.out, box, {"append", "create", "replace"});
  // Fourteen game files are expected across append, create and replace, and at least one must be a
  // replace because of the file planted above.
  EXPECT_EQ(listed.size(), 14u) << dry.out;
  EXPECT_NE(dry.out.find("replace\t"), std::string::npos);

  const fs::path log = box.root / "install.log";
  const ToolRun real = run_tool(box.addon, install_args(box, {"--log", log.string()}));
  ASSERT_EQ(real.code, 0) << real.out << real.err;
  // Measured against the folder before both runs, so the planted image counts as written because
  // its bytes change.
  const std::set<std::string> written = changed(game_before, snapshot(box.game));
  EXPECT_EQ(listed, written) << dry.out;
  // The log names exactly the files written, each verified against the game folder.
  const std::string text = read_file(log);
  // The log uses past-tense action words, and its set of files must equal both the dry run's
  // listing and what actually changed.
  EXPECT_EQ(listed_files(text, box, {"appended", "created", "replaced"}), written) << text;
  EXPECT_EQ(text.find("NOT AS PLANNED"), std::string::npos) << text;
  EXPECT_NE(text.find("replaced\t"), std::string::npos) << text;
  EXPECT_NE(text.find("result\tinstalled, 3 character(s), 12 image(s)"), std::string::npos) << text;
}

TEST(Install, RefusedFolderWritesNothingAndSaysWhy) {
  Sandbox box;
  // The game's program file is removed ("Trivelo.exe" under the Windows rules, "Trivelo"
  // otherwise), and the tests expect the tool to refuse the folder without it.
  fs::remove(box.game / (is_windows_rules() ? "Trivelo.exe" : "Trivelo"));
  const auto game_before = snapshot(box.game);
  const fs::path log = box.root / "install.log";
  // The dry run and the real run must both exit with 1, print the refusal and leave the game
  // untouched. The log is read only after both runs.
  for (const bool dry : {true, false}) {
    std::vector<std::string> more = {"--log", log.string()};
    if (dry) more.push_back("--dry-run");
    const ToolRun run = run_tool(box.addon, install_args(box, more));
    EXPECT_EQ(run.code, 1) << run.out << run.err;
    // The catalogue's English messages 15 and 14.
    EXPECT_NE(run.err.find("Trivelo Zelto: This folder does not hold Trivelo Zelto."), std::string::npos) << run.err;
    EXPECT_EQ(snapshot(box.game), game_before);
  }
  EXPECT_NE(read_file(log).find("result\tnot installed, nothing written"), std::string::npos);
}

TEST(Install, AddonFolderOptionAndRelativePaths) {
  if (!is_windows_rules()) GTEST_SKIP() << "the same path handling for every rule set";
  Sandbox by_tool, by_core;
  // Both folders are relative and resolve against box.root, the tool's working directory. No
  // --rules is given, so matching the core's Windows-rules result depends on the tool's default.
  const ToolRun run = run_tool(by_tool.root, {"install", "--addon", "addon", "--game", "game", "--language", "1"});
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  install_through_flow(by_core);
  EXPECT_EQ(snapshot(by_tool.game), snapshot(by_core.game));
}

// A language the sample's catalogue lacks: its English texts and title, and a line that says so.
TEST(Install, LanguageTheCatalogueLacksShowsEnglish) {
  Sandbox box;
  const ToolRun run = run_tool(box.addon, {"install", "--rules", TRIVELO_RULES, "--language", "4", "--dry-run", "--game",
                                           box.game.string()});
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  // Prefix test: the output has to begin with the English title line.
  EXPECT_EQ(run.out.rfind("Trivelo Zelto add-on installer The Lighthouse Keepers\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("The catalogue has no texts in language 4 (Spanish): its texts are shown in language 1 (English).\n"),
            std::string::npos)
      << run.out;
}

// ---------------------------------------------------------------------------------------------
// scramble, unscramble, help and mistakes on the command line

TEST(Commands, ScrambleRoundTripAndErrors) {
  if (!is_windows_rules()) GTEST_SKIP() << "the same transform for every rule set";
  Sandbox box;
  const fs::path roster = box.game / "data/perso.dta";
  const fs::path plain = box.root / "plain.txt", again = box.root / "again.dta";
  // The game's roster is unscrambled into plain text that must have 12 lines and equal what
  // roster_with gives for the scrambled bytes.
  ASSERT_EQ(run_tool(box.root, {"unscramble", roster.string(), plain.string()}).code, 0);
  EXPECT_EQ(lines_of(read_file(plain)).size(), 12u);
  EXPECT_EQ(read_file(plain), roster_with(read_file(roster)));
  ASSERT_EQ(run_tool(box.root, {"scramble", plain.string(), again.string()}).code, 0);
  EXPECT_EQ(read_file(again), read_file(roster));
  // In place.
  ASSERT_EQ(run_tool(box.root, {"unscramble", again.string(), again.string()}).code, 0);
  EXPECT_EQ(read_file(again), read_file(plain));

  // A missing input gives exit code 1 and must leave the existing output file as it was.
  const ToolRun missing = run_tool(box.root, {"scramble", (box.root / "none").string(), again.string()});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("none cannot be opened"), std::string::npos) << missing.err;
  EXPECT_EQ(read_file(again), read_file(plain));
}

TEST(Commands, HelpAndUsageErrors) {
  if (!is_windows_rules()) GTEST_SKIP() << "one command line for every rule set";
  Sandbox box;
  // Every help form exits with 0 and prints usage to standard output, including the `help
  // <command>` spelling.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"check", "--help"}, {"install", "--help"}, {"scramble", "--help"}, {"help", "unscramble"},
           {"new", "--help"}, {"build", "--help"}, {"help", "extract"}}) {
    const ToolRun run = run_tool(box.root, args);
    EXPECT_EQ(run.code, 0) << args[0];
    EXPECT_EQ(run.out.rfind("Usage: trivelo", 0), 0u) << run.out;
  }
  // Each of these is a usage mistake and must exit with 2: a missing or unknown command, a missing
  // or empty option value, an unknown option or value, or a wrong number of arguments.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"frobnicate"}, {"check"}, {"scramble", "a"}, {"install"}, {"install", "--game"}, {"install", "--game", ""},
           {"install", "--game", "g", "--rules", "amiga"}, {"install", "--game", "g", "--language", "x"},
           {"install", "--game", "g", "--verbose"}, {"check", "a", "--system", "amiga"}, {"new"}, {"build", "src"},
           {"build", "src", "--system", "dos"}, {"build", "--system", "windows"}, {"build", "src", "--system", "windows", "--zap"},
           {"extract", "a", "--system", "windows"}, {"extract", "a", "b"}}) {
    const ToolRun run = run_tool(box.root, args);
    EXPECT_EQ(run.code, 2) << (args.empty() ? "" : args[0]) << run.err;
  }
}

}  // namespace
}  // namespace trivelo::cli
