// Bad add-ons and bad game folders, tried against every platform variant through the flow and the
// recording front end. Each case has one clear result (installed, or one message with the game left
// byte for byte as it was) and never damages the game: an installed game holds its own lines, then
// the add-on's, and nothing is written outside the game folder or left in the work area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "catalogue_messages.h"
#include "install_run.h"
#include "installation.h"
#include "platform.h"

#if !defined(TRIVELO_PLATFORM_WINDOWS)
#include <proto/dos.h>
#include <standin/standin.h>
#endif

#if defined(__linux__)
#include <sys/mount.h>
#endif

namespace trivelo::test {
namespace {

// Either: the system decides (Windows trims some trailing characters of a path, the host does not);
// whichever result comes, it must be a whole one.
enum class Expect { Installed, Refused, Failed, NotInstalled, Either };

const char* name_of(Expect e) {
  switch (e) {
    case Expect::Installed: return "installed";
    case Expect::Refused: return "refused";
    case Expect::Failed: return "failed";
    case Expect::NotInstalled: return "refused or failed";
    case Expect::Either: return "installed, refused or failed";
  }
  return "?";
}

// Lines as the build's loader reads them.
std::vector<std::string> loaded_lines(const std::string& plain) {
  std::vector<std::string> lines;
  std::string line;
  auto push = [&] {
    while (!line.empty() && static_cast<unsigned char>(line.back()) <= 0x20) line.pop_back();
    lines.push_back(line);
    line.clear();
  };
  for (size_t i = 0; i < plain.size(); ++i) {
    const char c = plain[i];
    if (c == '\n') {
      push();
    } else if (c == '\r' && !kAmigaFamily) {
      push();
      if (i + 1 < plain.size() && plain[i + 1] == '\n') ++i;
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) push();
  return lines;
}

struct Case {
  const char* name;
  // Changes the fresh add-on and game; may give the folder the user types (empty: the game folder).
  std::function<void(Sandbox&, std::string& typed)> setup;
  Expect windows;
  Expect amiga;
};

std::string plain_roster(const std::vector<std::string>& lines) { return join_lines(lines); }

const Case kCases[] = {
    {"catalogue lines with NUL bytes, no length field, lengths past the line",
     [](Sandbox& box, std::string&) {
       std::string cat;
       cat += std::string("01    005ab\0cd\r\n", 16);
       cat += "01\r\n01    \r\n01    xyzText without a length\r\n01    999short\r\n01    -01neg\r\n";
       cat += std::string("\0\0\0\r\n", 5);
       for (unsigned n = 1; n <= 40; ++n) cat += catalogue_line(1, message_text(n)) + "\r\n";
       write_file(box.addon / "texte" / "trivelo_extension.msg", cat);
     },
     Expect::Installed, Expect::Installed},
    {"a 50 MB catalogue",
     [](Sandbox& box, std::string&) {
       std::string cat;
       const std::string other = catalogue_line(2, std::string(90, 'z')) + "\r\n";
       cat.reserve(50u << 20);
       while (cat.size() < (50u << 20)) cat += other;
       for (unsigned n = 1; n <= 40; ++n) cat += catalogue_line(1, message_text(n)) + "\r\n";
       write_file(box.addon / "texte" / "trivelo_extension.msg", cat);
     },
     Expect::Installed, Expect::Installed},
    {"game roster with a line of 5,000 bytes",
     [](Sandbox& box, std::string&) {
       write_file(box.game / "data" / "perso.dta",
                  scramble_bytes(plain_roster({"Hero 1", std::string(5000, 'g'), "Hero 3"})));
     },
     Expect::Installed, Expect::Refused},
    {"add-on roster with a line of 5,000 bytes",
     [](Sandbox& box, std::string&) {
       write_file(box.addon / "data" / "perso.dta",
                  scramble_bytes(plain_roster({"Knight 1", std::string(5000, 'k'), "Knight 3"})));
     },
     Expect::Installed, Expect::NotInstalled},
    {"CR-only rosters, patterns, title list and list of add-ons",
     [](Sandbox& box, std::string&) {
       write_file(box.game / "data" / "perso.dta", scramble_bytes("Hero 1\rHero 2\rHero 3\r"));
       write_file(box.addon / "data" / "perso.dta", scramble_bytes("Knight 1\rKnight 2\r"));
       write_file(box.addon / "texte" / "trivlo_extension_fichiers.txt", "perso@_a\rmini@\r");
       write_file(box.addon / "texte" / "trivelo_avatars.msg", "01       Knights\r00       Chevaliers\r");
       write_file(box.game / "texte" / "trivelo_lst_ext.txt", "Base game\rOther add-on\r");
     },
     Expect::Installed, Expect::Installed},
    {"patterns with two @, with .., absolute, with a drive or volume",
     [](Sandbox& box, std::string&) {
       write_file(box.addon / "texte" / "trivlo_extension_fichiers.txt",
                  "two@at@\n../@escape\n..\\@escape\ndata/../../@up\n/abs@\n\\abs@\nC:abs@\nWork:abs@\n");
       for (unsigned k = 1; k <= 7; ++k) {
         write_file(box.addon / "data" / ("two" + std::to_string(k) + "at@.png"), "two " + std::to_string(k));
       }
     },
     Expect::Installed, Expect::Installed},
    {"avatar names with spaces and Latin-1 bytes",
     [](Sandbox& box, std::string&) {
       const std::string pattern = "Chevalier @ \xe9t\xe9 \xff";
       write_file(box.addon / "texte" / "trivlo_extension_fichiers.txt", pattern + "\n");
       for (unsigned k = 1; k <= 7; ++k) {
         write_file(box.addon / "data" / (avatar_name(pattern, k) + ".png"), "latin " + std::to_string(k));
       }
     },
     Expect::Installed, Expect::Installed},
    {"read-only game roster and list of add-ons",
     [](Sandbox& box, std::string&) {
       for (const char* f : {"data/perso.dta", "texte/trivelo_lst_ext.txt"}) {
#if defined(TRIVELO_PLATFORM_WINDOWS)
         fs::permissions(box.game / f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
#else
         // Write- and delete-protected through dos.library, as a player would protect them.
         SetProtection((box.game_folder() + "/" + f).c_str(), FIBF_WRITE | FIBF_DELETE);
#endif
       }
     },
     Expect::Installed, Expect::Installed},
    {"game folder with trailing blanks",
     // Amiga family: the folder is locked as typed, and "game  " names no drawer.
     [](Sandbox& box, std::string& typed) { typed = box.game_folder() + "  \t"; },
     Expect::Either, Expect::Refused},
    {"game folder with a trailing separator",
     [](Sandbox& box, std::string& typed) { typed = box.game_folder() + "/"; },
     Expect::Installed, Expect::Installed},
    {"game folder with two trailing separators",
     // Amiga family: "game//" is the parent of game, which holds no game.
     [](Sandbox& box, std::string& typed) { typed = box.game_folder() + "//"; },
     Expect::Installed, Expect::Refused},
#if !defined(TRIVELO_PLATFORM_WINDOWS)
    {"game folder given as a volume root",
     [](Sandbox& box, std::string& typed) {
       standin::set_volume("Game", box.game.string());
       typed = "Game:";
     },
     Expect::Installed, Expect::Installed},
#endif
};

class BadInput : public ::testing::TestWithParam<size_t> {};

TEST_P(BadInput, ClearResultAndNoDamage) {
  const Case& c = kCases[GetParam()];
  SCOPED_TRACE(c.name);
  InstallRun run;
  Sandbox& box = run.box;
  const Flow& flow = run.flow;
  const RecordingFrontEnd& fe = run.fe;
  run.make();
  std::string typed;
  c.setup(box, typed);
  if (typed.empty()) typed = box.game_folder();
  const auto game_before = snapshot(box.game);
  const std::string game_plain = scramble_bytes(read_file(box.game / "data" / "perso.dta"));
  const std::string addon_plain = scramble_bytes(read_file(box.addon / "data" / "perso.dta"));

  run.start();
  run.press_install(typed);
  const InstallReport report = flow.last_install();
  Expect expected = kAmigaFamily ? c.amiga : c.windows;
  if (expected == Expect::Either) expected = flow.screen() == Screen::Done ? Expect::Installed : Expect::NotInstalled;

  if (expected == Expect::Installed) {
    ASSERT_EQ(flow.screen(), Screen::Done) << fe.dump();
    std::vector<std::string> merged = loaded_lines(game_plain);
    const std::vector<std::string> added = loaded_lines(addon_plain);
    merged.insert(merged.end(), added.begin(), added.end());
    EXPECT_EQ(box.game_roster(), merged);
    // Every change is the roster, the list of add-ons or an image directly in the game's data/.
    const auto after = snapshot(box.game);
    for (const auto& [name, bytes] : after) {
      if (name == "data/perso.dta" || name == "texte/trivelo_lst_ext.txt") continue;
      const auto old = game_before.find(name);
      if (old != game_before.end() && old->second == bytes) continue;
      EXPECT_EQ(name.rfind("data/", 0), 0u) << name;
      EXPECT_EQ(name.find('/', 5), std::string::npos) << name;
      EXPECT_EQ(name.substr(name.size() - 4), ".png") << name;
    }
    for (const auto& [name, bytes] : game_before) EXPECT_EQ(after.count(name), 1u) << "removed: " << name;
    const std::string list = read_file(box.game / "texte" / "trivelo_lst_ext.txt");
    EXPECT_NE(list.find("Knights"), std::string::npos) << list;
  } else {
    EXPECT_EQ(snapshot(box.game), game_before);
    EXPECT_EQ(flow.screen(), Screen::ChooseFolder);
    ASSERT_EQ(fe.messages().size(), 1u) << fe.dump();
    // A refusal shows the folder-refused message (the folder check refuses before any installation
    // starts); a failure shows the installation's own message.
    if (expected == Expect::Refused) { EXPECT_EQ(fe.messages()[0].body, message_text(kMessageFolderRefused)) << name_of(expected); }
    if (expected == Expect::Failed) {
      EXPECT_EQ(report.outcome, InstallOutcome::Failed) << name_of(expected);
      EXPECT_EQ(fe.messages()[0].message_kind, MessageKind::InstallFailed);
    }
  }
  // Nothing beside the game and the add-on, and an empty work area.
  for (const auto& entry : fs::directory_iterator(box.root)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "game" || name == "addon") << "left beside the game: " << name;
  }
  if (fs::exists(box.work_dir())) { EXPECT_TRUE(fs::is_empty(box.work_dir())) << box.work_dir(); }
  run.flow.finish();
}

INSTANTIATE_TEST_SUITE_P(Table, BadInput, ::testing::Range<size_t>(0, sizeof kCases / sizeof kCases[0]),
                         [](const ::testing::TestParamInfo<size_t>& info) { return "case" + std::to_string(info.param); });

#if defined(__linux__)
// The game folder on a small file system that fills up during the installation (a size-limited
// tmpfs; needs the right to mount, skipped without it): a clear failure and the game as it was.
TEST(BadGameFolder, FullFileSystem) {
  InstallRun run;
  const Sandbox& box = run.box;
  const fs::path mount_point = box.root / "game";
  if (mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=192k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  }
  struct Unmount {
    fs::path p;
    ~Unmount() { umount2(p.c_str(), MNT_DETACH); }
  } unmount{mount_point};
  AddonSpec addon;
  addon.characters = 7;
  run.make(GameSpec(), addon);
  // Large add-on images, so the copies run out of room part-way.
  for (unsigned k = 1; k <= 7; ++k) write_file(box.addon / "data" / ("perso" + std::to_string(k) + "_a.png"), std::string(30000, 'i'));
  run.remember_game();

  run.start();
  run.press_install(box.game_folder());
  const RecordingFrontEnd& fe = run.fe;
  EXPECT_EQ(run.flow.last_install().outcome, InstallOutcome::Failed) << fe.dump();
  EXPECT_EQ(snapshot(box.game), run.before);
  ASSERT_EQ(fe.messages().size(), 1u) << fe.dump();
  EXPECT_EQ(fe.messages()[0].message_kind, MessageKind::InstallFailed);
  if (fs::exists(box.work_dir())) { EXPECT_TRUE(fs::is_empty(box.work_dir())); }
  run.flow.finish();
}
#endif

}  // namespace
}  // namespace trivelo::test
