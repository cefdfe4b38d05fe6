// The installer flow: texts and window title at start-up, the event table of each build, the
// remembered path, Back and the end.
#include <gtest/gtest.h>

#include "catalogue_messages.h"
#include "install_run.h"
#include "messages.h"
#include "notices.h"
#include "platform.h"

#if !defined(TRIVELO_PLATFORM_WINDOWS)
#include <standin/standin.h>
#endif

namespace trivelo::test {
namespace {

class FlowTest : public ::testing::Test, protected InstallRun {
 protected:
  // The add-on (with these title lines) and no game; the flow started, and the recording cleared.
  void start(int language = 1, const std::string& titles = AddonSpec().title_lines) {
    AddonSpec addon;
    addon.title_lines = titles;
    box.make_addon(addon);
    InstallRun::start(language);
    fe.clear();
  }
};

TEST_F(FlowTest, WindowTitleFromTheFirstLineOfTheLanguage) {
  struct Case {
    int language;
    const char* lines;
    const char* title;
    int used;  // the language after the fallback
  } cases[] = {
      {1, "00       Chevaliers\n01       Knights\n01       Second\n", "m1 Knights", 1},
      {0, "00       Chevaliers\n01       Knights\n", "m1 Chevaliers", 0},
      {6, "01       Knights\n", "m1 Knights", 1},
      {9, "01       Knights\n", "m1 Knights", 1},
      {12, "01       Knights\n", "m1 Knights", 1},
      // A line whose first two characters are no number counts for language 0, an empty one too.
      {0, "xx       Odd\n00       Chevaliers\n", "m1 Odd", 0},
      {0, "\n00       Chevaliers\n", "m1 ", 0},
      {1, " 1       Blank first\n", "m1 Blank first", 1},
      {1, "01short\n", "m1 ", 1},
      {2, "01       Knights\n", "m1", 2},
      {1, "", "m1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    write_file(box.addon / "texte" / "trivelo_avatars.msg", c.lines);
    AddonSpec addon;
    addon.title_lines = c.lines;
    box.make_addon(addon);
    Flow f;
    f.set_language_override(c.language, 0);
    f.prepare();
    EXPECT_EQ(f.language(), c.used);
    EXPECT_EQ(f.window_title(), c.title);
    EXPECT_EQ(f.text(15), "m15");
    f.finish();
  }
}

TEST_F(FlowTest, LongWindowTitleIsCutOnTheAmigaFamily) {
  const std::string title(400, 'T');
  start(1, "01       " + title + "\n");
  if constexpr (kAmigaFamily) EXPECT_EQ(flow.window_title(), ("m1 " + title).substr(0, 255));
  else EXPECT_EQ(flow.window_title(), "m1 " + title);
  // The registered title is never cut.
  EXPECT_EQ(flow.install_title(), title);
}

TEST_F(FlowTest, BeginShowsTheChooseFolderScreen) {
  box.make_addon();
  flow.set_language_override(1, 0);
  flow.prepare();
  flow.begin(fe);
  EXPECT_EQ(fe.screens(), std::vector<Screen>{Screen::ChooseFolder});
  EXPECT_EQ(fe.gauge(), 5);
  EXPECT_EQ(flow.screen(), Screen::ChooseFolder);
  EXPECT_EQ(flow.remembered_path(), "");
}

TEST_F(FlowTest, EventsThatDoNothingOrEnd) {
  start();
  EXPECT_FALSE(flow.handle_event(Event::LeftButton));
  EXPECT_TRUE(fe.operations().empty()) << fe.dump();
  for (Event end : {Event::Close, Event::Escape}) {
    Flow f;
    f.set_language_override(1, 0);
    f.prepare();
    RecordingFrontEnd front;
    f.begin(front);
    EXPECT_TRUE(f.handle_event(end));
    EXPECT_TRUE(f.quit());
    f.finish();
  }
}

TEST_F(FlowTest, BrowseWritesTheChosenFolder) {
  start();
  fe.type_path("typed");
  fe.queue_cancel();
  flow.handle_event(Event::Browse);
  ASSERT_EQ(fe.folder_requests().size(), 1u);
  EXPECT_EQ(fe.folder_requests()[0].title, "m13");
  EXPECT_EQ(fe.folder_requests()[0].text, "");
  EXPECT_EQ(fe.path_field(), "typed") << "a cancelled requester changes nothing";

  fe.queue_folder("Chosen/");
  flow.handle_event(Event::Browse);
  EXPECT_EQ(fe.path_field(), "Chosen/");
  // Only MorphOS remembers a browsed folder at once; it is the next requester's initial folder.
  EXPECT_EQ(flow.remembered_path(), kPlatform == Platform::MorphOS ? "Chosen/" : "");

  // An empty answer: Windows writes nothing, the Amiga family writes it.
  fe.queue_folder("");
  flow.handle_event(Event::Browse);
  EXPECT_EQ(fe.folder_requests()[2].text, kPlatform == Platform::MorphOS ? "Chosen/" : "");
  EXPECT_EQ(fe.path_field(), kAmigaFamily ? "" : "Chosen/");
  EXPECT_EQ(fe.path_writes().size(), kAmigaFamily ? 2u : 1u);
}

TEST_F(FlowTest, RefusedFolderKeepsScreenOneAtGaugeTen) {
  start();
  const std::string refused = box.user_path("nowhere");
  fe.type_path(refused);
  EXPECT_FALSE(flow.handle_event(Event::RightButton));
  EXPECT_EQ(fe.gauges(), std::vector<int>{10});
  EXPECT_EQ(fe.gauge(), 10);
  EXPECT_TRUE(fe.screens().empty());
  EXPECT_EQ(flow.screen(), Screen::ChooseFolder);
  ASSERT_EQ(fe.operations().front().kind, Operation::SetBusy);
  EXPECT_EQ(fe.operations().front().value, 1);
  EXPECT_FALSE(fe.busy());
  ASSERT_EQ(fe.messages().size(), 1u);
  EXPECT_EQ(fe.messages()[0].body, "m14");
  EXPECT_EQ(fe.path_field(), refused);
  // AmigaOS 4 remembers the folder before the check; Windows and MorphOS only an accepted one.
  EXPECT_EQ(flow.remembered_path(), kPlatform == Platform::AmigaOS4 ? refused : "");
  fe.queue_cancel();
  flow.handle_event(Event::Browse);
  EXPECT_EQ(fe.folder_requests().back().text, flow.remembered_path());
}

#if !defined(TRIVELO_PLATFORM_WINDOWS)
TEST_F(FlowTest, RunningGameIsRefusedAndTheFolderRemembered) {
  box.make_game();
  start();
#if defined(TRIVELO_PLATFORM_AMIGAOS4)
  standin::add_application("TriveloZelto.felgrove.com");
#else
  standin::add_task("Trivelo");
#endif
  const auto before = snapshot(box.game);
  fe.type_path(box.game_folder());
  flow.handle_event(Event::RightButton);
  EXPECT_EQ(fe.gauges(), std::vector<int>{10});
  ASSERT_EQ(fe.messages().size(), 1u);
  EXPECT_EQ(fe.messages()[0].body, kPlatform == Platform::MorphOS ? "m17" : "m23");
  EXPECT_EQ(flow.remembered_path(), box.game_folder());
  EXPECT_EQ(snapshot(box.game), before);
  EXPECT_EQ(flow.screen(), Screen::ChooseFolder);
}
#endif

TEST_F(FlowTest, DoneScreenBackAndEnd) {
  box.make_game();
  start();
  // Trailing blanks: MorphOS remembers the folder as the check left it, trimmed.
  const std::string typed = box.game_folder();
  fe.type_path(typed);
  flow.handle_event(Event::RightButton);
  ASSERT_EQ(flow.screen(), Screen::Done) << fe.dump();
  EXPECT_EQ(flow.remembered_path(), typed);
  EXPECT_FALSE(fe.busy());
  EXPECT_EQ(fe.operations().back().kind, Operation::SetBusy) << "busy off after the done screen";

  // On screen 2 browse does nothing; left goes back with the remembered path.
  fe.clear();
  flow.handle_event(Event::Browse);
  EXPECT_TRUE(fe.operations().empty());
  EXPECT_FALSE(flow.handle_event(Event::LeftButton));
  EXPECT_EQ(fe.screens(), std::vector<Screen>{Screen::ChooseFolder});
  EXPECT_EQ(fe.gauge(), 5);
  EXPECT_EQ(fe.path_writes(), std::vector<std::string>{typed});
  EXPECT_EQ(flow.screen(), Screen::ChooseFolder);

  // Install again, then the right button on screen 2 ends.
  flow.handle_event(Event::RightButton);
  ASSERT_EQ(flow.screen(), Screen::Done);
  EXPECT_TRUE(flow.handle_event(Event::RightButton));
  flow.finish();
  EXPECT_EQ(flow.text(1), "");
}

// A catalogue whose texts name their language: "<language>:<n>".
std::string tagged_catalogue(const std::vector<int>& languages) {
  std::string bytes;
  for (int language : languages) {
    for (unsigned n = 1; n <= 40; ++n) bytes += catalogue_line(language, std::to_string(language) + ":" + std::to_string(n)) + "\r\n";
  }
  return bytes;
}

// A player whose language the catalogue lacks reads English, else the catalogue's first language:
// texts, requester titles, window title and registered title alike.
TEST(FlowLanguage, CatalogueWithoutThePlayersLanguageSpeaksEnglishThenItsFirst) {
  struct Case {
    std::vector<int> catalogue;  // its languages in file order; empty: no catalogue file
    int player;
    int texts;                   // the language of the texts and the title
    const char* window_title;
    const char* registered;
  } cases[] = {
      {{0, 1, 3}, 4, 1, "1:1 Knights", "Knights"},
      {{0, 1, 3}, 3, 3, "3:1 Ritter", "Ritter"},
      {{0, 1, 3}, 6, 1, "1:1 Knights", "Knights"},  // Russian: English by the fallback already
      {{3, 0}, 4, 3, "3:1 Ritter", "Ritter"},
      {{0, 3}, 6, 0, "0:1 Chevaliers", "Chevaliers"},
      {{2, 0}, 4, 2, "2:1", "Knights"},  // no Italian title: message 1 alone, the English title registered
      {{}, 4, 4, "", "Knights"},          // no catalogue: empty texts, as before
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("player " + std::to_string(c.player) + ", texts " + std::to_string(c.texts));
    InstallRun run;
    AddonSpec addon;
    addon.title_lines = "00       Chevaliers\n01       Knights\n03       Ritter\n";
    run.make(GameSpec(), addon);
    const fs::path catalogue = run.box.addon / "texte" / "trivelo_extension.msg";
    if (c.catalogue.empty()) fs::remove(catalogue);
    else write_file(catalogue, tagged_catalogue(c.catalogue));
    const std::string tag = c.catalogue.empty() ? "" : std::to_string(c.texts) + ":";

    run.prepare(c.player);
    EXPECT_EQ(run.flow.language(), language_fallback(c.player));
    EXPECT_EQ(run.flow.text_language(), c.texts);
    EXPECT_EQ(run.flow.window_title(), c.window_title);
    EXPECT_EQ(run.flow.text(kMessageBoxTitle), c.catalogue.empty() ? "" : tag + "15");
    run.flow.begin(run.fe);
    run.fe.queue_cancel();
    run.flow.handle_event(Event::Browse);
    ASSERT_EQ(run.fe.folder_requests().size(), 1u);
    EXPECT_EQ(run.fe.folder_requests()[0].title, c.catalogue.empty() ? "" : tag + "13");
    run.press_install(run.box.game_folder());
    ASSERT_EQ(run.flow.screen(), Screen::Done) << run.fe.dump();
    const std::string list = read_file(run.box.game / "texte" / "trivelo_lst_ext.txt");
    EXPECT_NE(list.find(std::string(c.registered) + (kAmigaFamily ? "\n" : "\r\n")), std::string::npos) << list;
    run.flow.finish();
  }
}

// The installer's own notices stay in the player's language under the catalogue's box title.
TEST(FlowLanguage, NoticesStayInThePlayersLanguage) {
  InstallRun run;
  AddonSpec addon;
  addon.title_lines = "";
  run.make(GameSpec(), addon);
  write_file(run.box.addon / "texte" / "trivelo_extension.msg", tagged_catalogue({0, 1, 3}));
  run.start(kSpanish);
  run.press_install(run.box.game_folder());
  ASSERT_EQ(run.fe.messages().size(), 1u) << run.fe.dump();
  EXPECT_EQ(run.fe.messages()[0].title, "1:15");
  EXPECT_EQ(run.fe.messages()[0].body, notice_text(Notice::NoTitle, kSpanish, {relative_name("texte", "trivelo_avatars.msg")}));
  run.flow.finish();
}

}  // namespace
}  // namespace trivelo::test
