// Whole installations into a fresh game through the flow and the recording front end: the gauge,
// the merged roster, the renumbered images, the registration, the work files; and the faults,
// after each of which the game folder is byte-identical to before and the done screen never shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue_messages.h"
#include "examples.h"
#include "files.h"
#include "install_run.h"
#include "installation.h"
#include "journal.h"
#include "notices.h"
#include "platform.h"

#if !defined(TRIVELO_PLATFORM_WINDOWS)
#include <proto/dos.h>
#include <standin/standin.h>
#endif

#if defined(__linux__)
#include <csignal>
#include <sys/resource.h>
#endif

namespace trivelo::test {
namespace {

std::vector<int> gauge_sequence(unsigned n) {
  std::vector<int> g = {10, 15, 20, 25, 30};
  unsigned sum = 0;
  for (unsigned k = 1; k <= n; ++k) g.push_back(static_cast<int>(30 + (sum += 70 / n)));
  return g;
}

// Work files and backups left in the work area (the add-on may keep a note of its own there).
std::vector<std::string> work_files(const fs::path& dir) {
  std::vector<std::string> left;
  if (!fs::exists(dir)) return left;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name == "perso.dta" || name == "perso_nou.dta" || entry.path().extension() == ".sav") left.push_back(name);
  }
  return left;
}

// A file of the game as the installation names it to the player.
std::string in_game(const Sandbox& box, const char* folder, const std::string& file) {
  std::string prefix = box.game_folder();
  cheminterminer(prefix);
  return prefix + relative_name(folder, file);
}

// The flow in English in the add-on's folder (start()), the right button pressed with a folder
// typed in (attempt()).
class Install : public ::testing::Test, protected InstallRun {
 protected:
  void attempt(const std::string& folder) { EXPECT_FALSE(press_install(folder)); }
  void install(const GameSpec& game = GameSpec(), const AddonSpec& addon = AddonSpec()) {
    make(game, addon);
    remember_game();
    start();
    attempt(box.game_folder());
  }
  // The game is exactly as it was, the done screen was not shown and one message was.
  void expect_untouched(MessageKind kind) {
    EXPECT_EQ(snapshot(box.game), before);
    EXPECT_EQ(fe.screens(), std::vector<Screen>{Screen::ChooseFolder}) << fe.dump();
    EXPECT_EQ(flow.screen(), Screen::ChooseFolder);
    EXPECT_FALSE(fe.busy());
    ASSERT_EQ(fe.messages().size(), 1u) << fe.dump();
    EXPECT_EQ(fe.messages()[0].title, message_text(kMessageBoxTitle));
    EXPECT_EQ(fe.messages()[0].message_kind, kind);
    if (kind == MessageKind::FolderRefused) { EXPECT_EQ(fe.messages()[0].body, message_text(kMessageFolderRefused)); }
    EXPECT_EQ(fe.gauge(), 10);
    expect_work_area_clean();
  }
  void expect_work_area_clean() { EXPECT_EQ(work_files(box.work_dir()), std::vector<std::string>{}); }
  std::vector<std::string> registered() const {
    std::vector<std::string> lines;
    std::string text = read_file(box.game / "texte" / "trivelo_lst_ext.txt"), line;
    for (char c : text) {
      if (c == '\r') continue;
      if (c == '\n') lines.push_back(line), line.clear();
      else line.push_back(c);
    }
    return lines;
  }
};

TEST_F(Install, SevenCharactersAfterTwelve) {
  install();
  EXPECT_EQ(fe.gauges(), (std::vector<int>{10, 15, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100})) << fe.dump();
  EXPECT_EQ(fe.screens(), (std::vector<Screen>{Screen::ChooseFolder, Screen::Done}));
  EXPECT_EQ(fe.gauge(), 100);
  EXPECT_TRUE(fe.messages().empty()) << fe.dump();
  EXPECT_EQ(flow.screen(), Screen::Done);
  EXPECT_FALSE(fe.busy());

  // Roster: the game's 12 lines first, then the add-on's 7 in order.
  std::vector<std::string> expected;
  for (unsigned k = 1; k <= 12; ++k) expected.push_back(game_character(k));
  for (unsigned k = 1; k <= 7; ++k) expected.push_back(addon_character(k));
  EXPECT_EQ(box.game_roster(), expected);

  // Images 1..7 of each pattern copied as 13..19; the game's own images untouched.
  for (unsigned k = 1; k <= 7; ++k) {
    const std::string n = std::to_string(k), m = std::to_string(12 + k);
    EXPECT_EQ(read_file(box.game / "data" / ("perso" + m + "_a.png")), Sandbox::addon_image("perso" + n + "_a.png"));
    EXPECT_EQ(read_file(box.game / "data" / ("mini" + m + ".png")), Sandbox::addon_image("mini" + n + ".png"));
  }
  EXPECT_EQ(read_file(box.game / "data" / "perso12_a.png"), Sandbox::game_image("perso12_a.png"));
  EXPECT_FALSE(fs::exists(box.game / "data" / "perso20_a.png"));

  EXPECT_EQ(registered(), (std::vector<std::string>{"Base game", "Knights of Felgrove"}));
  expect_work_area_clean();
  // Nothing but the roster, the list and the 14 new images changed.
  const auto after = snapshot(box.game);
  EXPECT_EQ(after.size(), before.size() + 14);
  EXPECT_EQ(flow.last_install().copied_images, 14u);
  EXPECT_TRUE(flow.last_install().missing_images.empty());
}

TEST(InstallTable, GaugeSequenceFollowsTheNumberOfCharacters) {
  for (unsigned n : {3u, 0u, 1u, 71u}) {
    SCOPED_TRACE(n);
    InstallRun run;
    AddonSpec spec;
    spec.characters = n;
    spec.patterns = {"p@"};
    run.make(GameSpec(), spec);
    run.start();
    run.press_install(run.box.game_folder());
    EXPECT_EQ(run.fe.gauges(), gauge_sequence(n)) << run.fe.dump();
    EXPECT_EQ(run.fe.screens().back(), Screen::Done);
    EXPECT_EQ(run.box.game_roster().size(), 12u + n);
    run.flow.finish();
  }
  EXPECT_EQ(gauge_sequence(3), (std::vector<int>{10, 15, 20, 25, 30, 53, 76, 99}));
}

TEST_F(Install, SecondInstallationAfterBackAppendsAgain) {
  install();
  ASSERT_EQ(flow.screen(), Screen::Done);
  flow.handle_event(Event::LeftButton);
  EXPECT_EQ(fe.screens().back(), Screen::ChooseFolder);
  EXPECT_EQ(fe.path_field(), box.game_folder());
  flow.handle_event(Event::RightButton);
  ASSERT_EQ(flow.screen(), Screen::Done) << fe.dump();
  EXPECT_EQ(registered(), (std::vector<std::string>{"Base game", "Knights of Felgrove", "Knights of Felgrove"}));
  const auto roster = box.game_roster();
  ASSERT_EQ(roster.size(), 26u);
  EXPECT_EQ(roster[19], addon_character(1));
  EXPECT_EQ(read_file(box.game / "data" / "perso20_a.png"), Sandbox::addon_image("perso1_a.png"));
  EXPECT_EQ(read_file(box.game / "data" / "mini26.png"), Sandbox::addon_image("mini7.png"));
}

TEST_F(Install, ExistingImagesAreReplacedAndListCreated) {
  GameSpec game;
  game.list_file = false;
  box.make_game(game);
  write_file(box.game / "data" / "mini13.png", "old image");
  box.make_addon();
  start();
  attempt(box.game_folder());
  ASSERT_EQ(flow.screen(), Screen::Done) << fe.dump();
  EXPECT_EQ(read_file(box.game / "data" / "mini13.png"), Sandbox::addon_image("mini1.png"));
  EXPECT_EQ(registered(), std::vector<std::string>{"Knights of Felgrove"});
}


// Files of the player's own (manual backups, another tool's files) that carry the names an
// installation might have picked, and a file whose contents name a game file: none is read, renamed,
// replaced or removed, and the installation goes through.
TEST_F(Install, PlayersOwnFilesBesideTheGameAreLeftAlone) {
  GameSpec game;
  game.list_file = false;
  box.make_game(game);
  box.make_addon();
  const fs::path data = box.game / "data", text = box.game / "texte";
  fs::create_directories(text);
  const std::map<fs::path, std::string> own = {
      {data / "perso.dta.old", "player's roster backup"},
      {data / "perso.dta.new", "another tool's roster"},
      {text / "trivelo_lst_ext.txt.old", "Player's list backup\n"},
      {text / "trivelo_lst_ext.txt.new", "another tool's list\n"},
      {data / "perso13_a.png.old", "player's image"},
      {data / "perso3_a.png.old", "player's image backup"},
      {data / "trivelo_extension_image.new", "a file"},
      {data / "trivelo_extension_image.nom", box.game_folder() + (kAmigaFamily ? "/data/perso3_a.png" : "\\data\\perso3_a.png")},
      // Even a file with the installer's own suffix, which the installation then does not take.
      {data / "perso.dta.trivelo-new", "someone's file"},
      {data / "perso.dta.trivelo-old", "someone else's file"},
  };
  for (const auto& [path, bytes] : own) write_file(path, bytes);
  fs::remove(data / "perso3_a.png");
  before = snapshot(box.game);
  start();
  attempt(box.game_folder());
  ASSERT_EQ(flow.screen(), Screen::Done) << fe.dump();
  for (const auto& [path, bytes] : own) EXPECT_EQ(read_file(path), bytes) << path;
  EXPECT_FALSE(fs::exists(data / "perso3_a.png"));
  EXPECT_EQ(registered(), std::vector<std::string>{"Knights of Felgrove"});
  // Only the installation's own files changed: the list, the roster and the 14 new images.
  const auto after = snapshot(box.game);
  EXPECT_EQ(after.size(), before.size() + 15);
  for (const auto& [name, bytes] : before) {
    if (name.find("perso.dta") == std::string::npos || name.find("perso.dta.") != std::string::npos) {
      EXPECT_EQ(after.at(name), bytes) << name;
    }
  }
}

TEST_F(Install, FourPatternsThreeCharactersCopyTwelveImages) {
  AddonSpec addon;
  addon.characters = 3;
  addon.patterns = {"a@b", "c@", "d", "e@f@"};
  install(GameSpec(), addon);
  ASSERT_EQ(flow.screen(), Screen::Done) << fe.dump();
  EXPECT_EQ(flow.last_install().copied_images, 12u);
  for (const char* name : {"a13b.png", "c14.png", "d15.png", "e13f@.png", "e15f@.png"}) {
    EXPECT_TRUE(fs::exists(box.game / "data" / name)) << name;
  }
}

TEST(AvatarName, ReplacesTheFirstAtSignOrAppends) {
  struct Case {
    const char* pattern;
    unsigned number;
    const char* name;
  } cases[] = {{"perso@_a", 13, "perso13_a"}, {"mini@", 7, "mini7"}, {"mini", 100, "mini100"},
               {"a@b@", 12, "a12b@"},       {"@", 1, "1"},          {"", 5, "5"}};
  for (const Case& c : cases) EXPECT_EQ(avatar_name(c.pattern, c.number), c.name) << c.pattern;
}

TEST(PatternSafety, KeepsImagesInsideTheDataFolderByEachSystemsRules) {
  struct Case {
    const char* pattern;
    bool windows;
    bool amiga;
  } cases[] = {
      {"perso@_a", true, true},      {"sub/perso@", true, true},       {"a..b@", true, true},
      {"..@", true, true},           {"../perso@", false, true},       {"sub/../../x@", false, true},
      {"sub\\..\\x@", false, true},  {"..", false, true},              {"/abs@", false, false},
      {"\\abs@", false, true},       {"C:x@", false, false},           {"Work:x@", false, false},
      // An empty AmigaDOS component is the parent drawer: "a///x" is two drawers above "a".
      {"a///x@", true, false},       {"a//x@", true, false},           {"a/x/@", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pattern_is_safe(c.pattern, Platform::Windows), c.windows) << c.pattern;
    EXPECT_EQ(pattern_is_safe(c.pattern, Platform::MorphOS), c.amiga) << c.pattern;
    EXPECT_EQ(pattern_is_safe(c.pattern, Platform::AmigaOS4), c.amiga) << c.pattern;
  }
}

TEST_F(Install, UnsafePatternsAreSkipped) {
  AddonSpec addon;
  addon.characters = 2;
  addon.patterns = {"p@", kAmigaFamily ? "a//escape@" : "../escape@", "/abs@", "C:drive@"};
  install(GameSpec(), addon);
  ASSERT_EQ(flow.screen(), Screen::Done) << fe.dump();
  ASSERT_EQ(flow.last_install().unsafe_patterns.size(), 3u);
  EXPECT_EQ(flow.last_install().unsafe_patterns[0].line, 2u);
  EXPECT_EQ(flow.last_install().copied_images, 2u);
  EXPECT_FALSE(fs::exists(box.game / "escape13.png"));
  EXPECT_FALSE(fs::exists(box.root / "escape13.png"));
}

// A pattern names an image that the add-on lacks: the copy is skipped and the installation completes
// without a word to the player; the report names the images for the add-on's maker.
TEST_F(Install, MissingAddonImagesAreReportedNotFailed) {
  box.make_game();
  box.make_addon();
  fs::remove(box.addon / "data" / "mini2.png");
  fs::remove(box.addon / "data" / "perso5_a.png");
  start();
  attempt(box.game_folder());
  ASSERT_EQ(flow.screen(), Screen::Done) << fe.dump();
  EXPECT_EQ(flow.last_install().missing_images,
            (std::vector<std::string>{relative_name("data", "mini2.png"), relative_name("data", "perso5_a.png")}));
  EXPECT_EQ(flow.last_install().copied_images, 12u);
  EXPECT_TRUE(fe.messages().empty()) << fe.dump();
  EXPECT_FALSE(fs::exists(box.game / "data" / "mini14.png"));
}

TEST_F(Install, EmptyOrMissingAddonRosterAddsNoCharacter) {
  box.make_game();
  AddonSpec addon;
  addon.characters = 0;
  box.make_addon(addon);
  fs::remove(box.addon / "data" / "perso.dta");
  // A work file of an earlier run must not be taken for the add-on's roster.
  write_file(box.work_dir() / "perso_nou.dta", "Stale one\nStale two\n");
  start();
  attempt(box.game_folder());
  ASSERT_EQ(flow.screen(), Screen::Done) << fe.dump();
  EXPECT_EQ(fe.gauges(), gauge_sequence(0));
  EXPECT_EQ(box.game_roster().size(), 12u);
  expect_work_area_clean();
}

TEST_F(Install, WindowsCreatesAMissingTempFolder) {
  AddonSpec addon;
  addon.temp_folder = false;
  install(GameSpec(), addon);
  EXPECT_EQ(flow.screen(), Screen::Done) << fe.dump();
  EXPECT_EQ(box.game_roster().size(), 19u);
  if constexpr (!kAmigaFamily) { EXPECT_TRUE(fs::is_directory(box.addon / "temp")); }
}

// The sample add-on of the project installed into its sample game, when they are there.
TEST_F(Install, SampleAddonIntoSampleGame) {
  const fs::path examples = test::examples_folder();
  if (!fs::exists(test::sample_addon() / "data" / "perso.dta") || !fs::exists(examples / "game" / "data" / "perso.dta")) {
    GTEST_SKIP() << "no sample add-on and game in " << examples;
  }
  for (const auto& [from, part] : {std::pair{test::sample_addon(), "addon"}, std::pair{examples / "game", "game"}}) {
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
      const fs::path target = box.root / part / entry.path().lexically_relative(from);
      if (entry.is_directory()) fs::create_directories(target);
      else write_file(target, read_file(entry.path()));
    }
  }
  fs::create_directories(box.addon / "temp");
  const std::vector<std::string> game_roster = box.game_roster();
  const std::vector<std::string> addon_roster = roster_lines(box.addon / "data" / "perso.dta");
  const auto titles_before = registered();
  before = snapshot(box.game);
  start();
  attempt(box.game_folder());
  ASSERT_EQ(flow.screen(), Screen::Done) << fe.dump();
  const unsigned c = static_cast<unsigned>(game_roster.size()), n = static_cast<unsigned>(addon_roster.size());
  EXPECT_EQ(fe.gauges(), gauge_sequence(n));
  std::vector<std::string> merged = game_roster;
  for (std::string line : addon_roster) merged.push_back(line.erase(line.find_last_not_of(" \t\r") + 1));
  EXPECT_EQ(box.game_roster(), merged);
  auto titles = titles_before;
  titles.push_back(flow.install_title());
  EXPECT_EQ(registered(), titles);
  std::string patterns = read_file(box.addon / "texte" / "trivlo_extension_fichiers.txt"), pattern;
  unsigned checked = 0;
  for (char ch : patterns + "\n") {
    if (ch != '\n' && ch != '\r') {
      pattern.push_back(ch);
      continue;
    }
    if (pattern.empty()) continue;
    for (unsigned k = 1; k <= n; ++k) {
      const std::string source = avatar_name(pattern, k) + ".png", destination = avatar_name(pattern, c + k) + ".png";
      if (!fs::exists(box.addon / "data" / source)) continue;
      EXPECT_EQ(read_file(box.game / "data" / destination), read_file(box.addon / "data" / source)) << destination;
      ++checked;
    }
    pattern.clear();
  }
  EXPECT_EQ(checked, flow.last_install().copied_images);
  EXPECT_GT(checked, 0u);
  expect_work_area_clean();
}

// --- refusals before anything is written

TEST_F(Install, MissingOrUnreadableGameRosterIsRefused) {
  box.make_game();
  box.make_addon();
  fs::remove(box.game / "data" / "perso.dta");
  // A stale work file that an unchecked run would have merged as the game's roster.
  write_file(box.work_dir() / "perso.dta", "Stale hero\n");
  before = snapshot(box.game);
  start();
  attempt(box.game_folder());
  expect_untouched(MessageKind::FolderRefused);
  EXPECT_EQ(fe.gauges(), std::vector<int>{10});

  // A roster that is a folder cannot be read either.
  fs::create_directories(box.game / "data" / "perso.dta");
  before = snapshot(box.game);
  fe.clear();
  flow.handle_event(Event::RightButton);
  EXPECT_EQ(snapshot(box.game), before);
  ASSERT_EQ(fe.messages().size(), 1u);
  EXPECT_EQ(fe.messages()[0].body, message_text(kMessageFolderRefused));
}

// A line longer than the Amiga-family line buffer would load as two lines and renumber every
// character after it: refused before anything is written. Windows reads lines of any length.
TEST(InstallTable, OverlongLinesAreRefusedOnTheAmigaFamily) {
  const std::string long_line(1500, 'x');
  enum Where { GameRoster, AddonRoster, GameList };
  for (Where where : {GameRoster, AddonRoster, GameList}) {
    SCOPED_TRACE(where);
    InstallRun run;
    const Sandbox& box = run.box;
    RecordingFrontEnd& fe = run.fe;
    GameSpec game;
    if (where == GameList) game.titles = {"Base game", long_line};
    run.make(game);
    std::vector<std::string> lines = {"First", long_line, "Third"};
    if (where == GameRoster) write_file(box.game / "data" / "perso.dta", scramble_bytes(join_lines(lines)));
    if (where == AddonRoster) write_file(box.addon / "data" / "perso.dta", scramble_bytes(join_lines(lines)));
    run.remember_game();
    run.start();
    run.press_install(box.game_folder());
    if constexpr (kAmigaFamily) {
      EXPECT_EQ(snapshot(box.game), run.before);
      EXPECT_EQ(fe.screens(), std::vector<Screen>{Screen::ChooseFolder});
      ASSERT_EQ(fe.messages().size(), 1u) << fe.dump();
      EXPECT_EQ(fe.messages()[0].title, message_text(kMessageBoxTitle));
      if (where == AddonRoster) {
        EXPECT_EQ(fe.messages()[0].body, notice_text(Notice::RosterLineTooLong, 1, {relative_name("data", "perso.dta"), "1023"}));
      } else if (where == GameList) {
        EXPECT_EQ(fe.messages()[0].body, notice_text(Notice::FileNotRead, 1, {in_game(box, "texte", "trivelo_lst_ext.txt")}));
      } else {
        EXPECT_EQ(fe.messages()[0].body, message_text(kMessageFolderRefused));
      }
    } else {
      ASSERT_EQ(run.flow.screen(), Screen::Done) << fe.dump();
      const auto roster = box.game_roster();
      EXPECT_NE(std::find(roster.begin(), roster.end(), where == GameList ? addon_character(1) : long_line), roster.end());
    }
    run.flow.finish();
  }
}

TEST(InstallTable, TitleFallsBackToEnglishThenFirstLine) {
  struct Case {
    int language;
    const char* lines;
    const char* registered;  // nullptr: refused
  } cases[] = {
      {3, "00       Chevaliers\n01       Knights\n", "Knights"},
      {3, "00       Chevaliers\n02       Cavalieri\n", "Chevaliers"},
      {0, "01       Knights\n00       Chevaliers\n", "Chevaliers"},
      {3, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    InstallRun run;
    AddonSpec addon;
    addon.title_lines = c.lines;
    run.make(GameSpec(), addon);
    run.remember_game();
    run.prepare(c.language);
    // The window title only ever shows the line of the user's language.
    EXPECT_EQ(run.flow.window_title(), c.language == 0 ? "m1 Chevaliers" : "m1");
    run.flow.begin(run.fe);
    run.press_install(run.box.game_folder());
    if (c.registered) {
      EXPECT_EQ(run.flow.screen(), Screen::Done) << run.fe.dump();
      const std::string list = read_file(run.box.game / "texte" / "trivelo_lst_ext.txt");
      EXPECT_NE(list.find(std::string(c.registered) + (kAmigaFamily ? "\n" : "\r\n")), std::string::npos) << list;
    } else {
      EXPECT_EQ(snapshot(run.box.game), run.before);
      ASSERT_EQ(run.fe.messages().size(), 1u);
      EXPECT_EQ(run.fe.messages()[0].title, message_text(kMessageBoxTitle));
      EXPECT_EQ(run.fe.messages()[0].body, notice_text(Notice::NoTitle, c.language, {relative_name("texte", "trivelo_avatars.msg")}));
      EXPECT_EQ(run.fe.gauges(), std::vector<int>{10});
    }
    run.flow.finish();
  }
}

// --- failures while writing: everything written is undone

TEST_F(Install, DestinationImageThatIsAFolderFailsAndChangesNothing) {
  box.make_game();
  box.make_addon();
  fs::create_directories(box.game / "data" / "mini15.png");
  before = snapshot(box.game);
  start();
  attempt(box.game_folder());
  expect_untouched(MessageKind::InstallFailed);
  EXPECT_EQ(fe.messages()[0].body, notice_text(Notice::FileNotWritten, 1, {in_game(box, "data", "mini15.png")}));
}

#if defined(__linux__) && defined(TRIVELO_PLATFORM_WINDOWS)
// The disk fills up in the middle of the image copies: the registration, the roster and the images
// copied so far are all undone.
TEST_F(Install, FullDiskDuringTheCopiesRollsEverythingBack) {
  box.make_game();
  box.make_addon();
  write_file(box.game / "data" / "mini14.png", "an image of the game that the copy replaces");
  write_file(box.addon / "data" / "perso4_a.png", std::string(200000, 'b'));
  before = snapshot(box.game);
  start();
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 100000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  attempt(box.game_folder());
  setrlimit(RLIMIT_FSIZE, &old);
  expect_untouched(MessageKind::InstallFailed);
  EXPECT_EQ(fe.messages()[0].body, notice_text(Notice::DiskFull, 1, {box.game_folder()}));
  // The copies had started: the gauge went past 30, and is back at 10 with screen 1.
  const std::vector<int> gauges = fe.gauges();
  EXPECT_GT(*std::max_element(gauges.begin(), gauges.end()), 30);
}
#endif

#if !defined(TRIVELO_PLATFORM_WINDOWS)
// A failure injected at each step that writes the game folder: what the player is told, and the
// game exactly as it was.
// The name the commit stages the entry `index` under (list 0, roster 1, then the images by
// character: perso13_a.png 2, mini13.png 3, perso14_a.png 4, ...), or sets its old file aside under.
std::string commit_name(const std::string& game, const std::string& target, size_t index, const char* suffix) {
  return game + free_name(game, target, index, suffix);
}

TEST(InstallTable, InjectedFailuresLeaveTheGameAsItWas) {
  const std::string game = "Work:game/";
  const std::string list = game + "texte/trivelo_lst_ext.txt", roster = game + "data/perso.dta";
  const std::string image = game + "data/perso13_a.png", replaced = game + "data/mini14.png";
  const std::string work = "RAM:T/Felgrove/Trivelo_Extension/perso.dta";
  struct Case {
    std::string failure;
    Notice notice;
    std::vector<std::string> arguments;
  } cases[] = {
      {"write:" + commit_name(game, "texte/trivelo_lst_ext.txt", 0, kStagedSuffix) + "@5", Notice::DiskFull, {"Work:game"}},
      {"open:" + list, Notice::FileNotRead, {list}},
      {"write:" + commit_name(game, "data/perso.dta", 1, kStagedSuffix) + "@100", Notice::DiskFull, {"Work:game"}},
      {"write:" + commit_name(game, "data/perso13_a.png", 2, kStagedSuffix) + "@3", Notice::DiskFull, {"Work:game"}},
      {"open:" + commit_name(game, "data/perso13_a.png", 2, kStagedSuffix), Notice::FileNotWritten, {image}},
      {"write:" + work + "@100", Notice::FileNotWritten, {work}},
      {"write:" + game + "trivelo.trivelo-journal@10", Notice::DiskFull, {"Work:game"}},
      // The commit: a rename that fails undoes the renames made before it.
      {"rename:" + replaced, Notice::FileNotWritten, {replaced}},
      {"rename:" + commit_name(game, "data/mini15.png", 7, kStagedSuffix), Notice::FileNotWritten, {game + "data/mini15.png"}},
      {"rename:" + roster, Notice::FileNotWritten, {roster}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    InstallRun run;
    const RecordingFrontEnd& front = run.fe;
    run.make();
    write_file(run.box.game / "data" / "mini14.png", "an image of the game that the copy replaces");
    run.remember_game();
    standin::fail(c.failure);
    run.start();
    run.press_install(run.box.game_folder());
    standin::clear_failures();
    EXPECT_EQ(snapshot(run.box.game), run.before);
    EXPECT_EQ(front.screens(), std::vector<Screen>{Screen::ChooseFolder}) << front.dump();
    EXPECT_EQ(front.gauge(), 10);
    ASSERT_EQ(front.messages().size(), 1u) << front.dump();
    EXPECT_EQ(front.messages()[0].title, message_text(kMessageBoxTitle));
    EXPECT_EQ(front.messages()[0].message_kind, MessageKind::InstallFailed);
    EXPECT_EQ(front.messages()[0].body, notice_text(c.notice, 1, c.arguments));
    EXPECT_EQ(work_files(run.box.work_dir()), std::vector<std::string>{});
    run.flow.finish();
  }
}

// The commit fails and an old file cannot be put back: its backup stays under its own name, the
// player is told both names, and no backup is ever removed, also when the journal cannot even be
// marked for the undo (two failures at once). The next installation sets everything right: it
// undoes the commit the journal says is being undone and installs, or finishes the commit the
// journal still records and, since it is this add-on's, ends there. The add-on ends up installed once.
TEST(InstallTable, AnOldFileThatCannotBePutBackKeepsItsBackup) {
  for (const bool journal_marked : {true, false}) {
    SCOPED_TRACE(journal_marked ? "the undo recorded" : "the journal cannot be marked");
    InstallRun run;
    Sandbox& box = run.box;
    RecordingFrontEnd& fe = run.fe;
    run.make();
    write_file(box.game / "data" / "mini14.png", "an image of the game that the copy replaces");
    run.remember_game();
    run.start();
    const std::string game = "Work:game/";
    // The last image cannot be renamed in; the roster's old file cannot be renamed back.
    const std::string roster_aside = commit_name(game, "data/perso.dta", 1, kAsideSuffix);
    standin::fail("rename:" + commit_name(game, "data/mini19.png", 15, kStagedSuffix) + ",rename:" + roster_aside);
    bool renaming = false;
    if (!journal_marked) {
      // Once the renames have started, the journal cannot be opened any more.
      standin::observe_files([&](const standin::FileEvent& event) {
        if (renaming || event.kind != standin::FileEvent::Rename) return;
        renaming = true;
        standin::fail("open:" + game + kJournalName);
      });
    }
    run.press_install(box.game_folder());
    standin::observe_files(nullptr);
    standin::clear_failures();
    ASSERT_EQ(fe.messages().size(), 1u) << fe.dump();
    EXPECT_EQ(fe.messages()[0].body, notice_text(Notice::NotRestored, 1, {game + "data/perso.dta", roster_aside}));
    EXPECT_FALSE(run.flow.last_install().restored);
    // Every old file is still there: back in place, or the roster under its backup name.
    EXPECT_EQ(read_file(standin::host_path(roster_aside)), run.before.at("data/perso.dta"));
    const auto now = snapshot(box.game);
    for (const auto& [name, bytes] : run.before) {
      if (name != "data/perso.dta") { EXPECT_EQ(now.at(name), bytes) << name; }
    }
    EXPECT_FALSE(fs::exists(box.game / "data" / "perso13_a.png"));
    EXPECT_TRUE(fs::exists(box.game / kJournalName));

    fe.clear();
    run.flow.handle_event(Event::RightButton);
    ASSERT_EQ(run.flow.screen(), Screen::Done) << fe.dump();
    EXPECT_EQ(run.flow.last_install().completed_interrupted, !journal_marked);
    EXPECT_EQ(fe.messages().size(), journal_marked ? 0u : 1u) << fe.dump();
    EXPECT_EQ(box.game_roster().size(), 19u);
    EXPECT_EQ(read_file(box.game / "texte" / "trivelo_lst_ext.txt"), "Base game\nKnights of Felgrove\n");
    const auto after = snapshot(box.game);
    EXPECT_EQ(after.size(), run.before.size() + 13);  // 14 images, one of which replaced mini14.png
    for (const auto& [name, bytes] : after) EXPECT_EQ(name.find("trivelo-"), std::string::npos) << name;
    run.flow.finish();
  }
}

// An FFS volume takes names of at most 30 characters: the installation's own names all fit, also
// beside image names of 28 characters, and the journal's too.
TEST(InstallTable, AnFfsVolumeTakesEveryNameTheInstallationMakes) {
  InstallRun run;
  AddonSpec addon;
  addon.patterns = {"avatar_portrait_large_@", "mini@"};
  run.make(GameSpec(), addon);
  write_file(run.box.game / "data" / "avatar_portrait_large_14.png", "an image the copy replaces");
  standin::set_name_limit("Work", 30);
  run.start();
  run.press_install(run.box.game_folder());
  EXPECT_EQ(run.flow.screen(), Screen::Done) << run.fe.dump();
  EXPECT_EQ(run.box.game_roster().size(), 19u);
  EXPECT_EQ(read_file(run.box.game / "data" / "avatar_portrait_large_14.png"),
            Sandbox::addon_image("avatar_portrait_large_2.png"));
  for (const auto& [name, bytes] : snapshot(run.box.game)) EXPECT_EQ(name.find("trivelo-"), std::string::npos) << name;
  // The volume does refuse a longer name.
  EXPECT_EQ(Open("Work:game/data/a_name_of_thirty_one_characters", MODE_NEWFILE), 0);
  EXPECT_EQ(IoErr(), ERROR_INVALID_COMPONENT_NAME);
  run.flow.finish();
}
#endif

}  // namespace
}  // namespace trivelo::test
