// The installation's journal and the recovery of an interrupted commit: what a journal says (also
// when it was cut while it was written), which names it may act on, and what the next run does with
// the files it lists.
#include <gtest/gtest.h>

#include "catalogue_messages.h"
#include "files.h"
#include "install_plan.h"
#include "install_run.h"
#include "journal.h"
#include "notices.h"
#include "recovery.h"

namespace trivelo::test {
namespace {

JournalEntry entry(const char* folder, const std::string& file, bool replaces) {
  const std::string target = relative_name(folder, file);
  return JournalEntry{target, target + kStagedSuffix, replaces ? target + kAsideSuffix : std::string()};
}

TEST(JournalText, ReadsBackEveryStateAndTheCutLastLine) {
  const std::vector<JournalEntry> entries = {entry("texte", "trivelo_lst_ext.txt", true), entry("data", "mini13.png", false)};
  const std::string staged = journal_text(entries);
  const std::string commit = staged + journal_mark(JournalState::Committing);
  const std::string rollback = commit + journal_mark(JournalState::RollingBack);
  struct Case {
    std::string bytes;
    std::optional<JournalState> state;  // nothing: not a journal to trust
  } cases[] = {
      {"", JournalState::Writing},
      {"trivelo-jou", JournalState::Writing},
      {staged.substr(0, staged.find("mini13")), JournalState::Writing},
      {staged.substr(0, staged.size() - 3), JournalState::Writing},
      {staged, JournalState::Staging},
      {staged + "comm", JournalState::Staging},
      {staged + "roll", JournalState::Staging},
      {commit, JournalState::Committing},
      {commit + "rollb", JournalState::Committing},
      {staged + journal_mark(JournalState::RollingBack), JournalState::RollingBack},
      {rollback, JournalState::RollingBack},
      {"hello\n", std::nullopt},
      {"trivelo-journal 2\n", std::nullopt},
      {staged + "comx", std::nullopt},
      {rollback + "commit\n", std::nullopt},
      {commit + journal_mark(JournalState::Committing), std::nullopt},
      {journal_text({entries[0]}) + "staged 2\n", std::nullopt},
      {"trivelo-journal 1\nfile\tdata/a.png\n", std::nullopt},
      {"trivelo-journal 1\nfile\tdata/a.png\t\t\nstaged 1\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const std::optional<Journal> journal = parse_journal(c.bytes);
    ASSERT_EQ(journal.has_value(), c.state.has_value());
    if (!journal) continue;
    EXPECT_EQ(journal->state, *c.state);
    if (journal->state != JournalState::Writing) { EXPECT_EQ(journal->entries, entries); }
  }
}

TEST(JournalText, NamesWithControlBytesAndPercentSignsComeBackWhole) {
  const std::vector<JournalEntry> entries = {entry("data", "a\tb\nc%41\x7f\x01.png", true), entry("data", "\xe9t\xe9.png", false)};
  const std::string text = journal_text(entries);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
  const std::optional<Journal> journal = parse_journal(text);
  ASSERT_TRUE(journal);
  EXPECT_EQ(journal->entries, entries);
}

TEST(JournalEntries, OnlyTheInstallationsOwnFilesInsideTheGameFolder) {
  const std::string list = game_list_name(), roster = game_roster_name();
  const std::string image = relative_name("data", "mini13.png");
  const std::string outside = kAmigaFamily ? "data//Trivelo.png" : "data\\..\\..\\x.png";
  struct Case {
    JournalEntry e;
    bool ours;
  } cases[] = {
      {{list, list + ".trivelo-new", list + ".trivelo-old"}, true},
      {{roster, roster + ".trivelo-new-2", roster + ".trivelo-old-99"}, true},
      {{image, image + ".trivelo-new", ""}, true},
      {{relative_name("data", "sub/x.png"), relative_name("data", "sub/x.png") + ".trivelo-new", ""}, true},
      {{roster, roster + ".trivelo-new", ""}, true},
      // Not a file an installation writes.
      {{relative_name("data", "perso.dta.old"), relative_name("data", "perso.dta.old.trivelo-new"), ""}, false},
      {{relative_name("texte", "notes.txt"), relative_name("texte", "notes.txt.trivelo-new"), ""}, false},
      {{"Trivelo.png", "Trivelo.png.trivelo-new", ""}, false},
      // Outside the game folder.
      {{outside, outside + ".trivelo-new", ""}, false},
      {{"Work:x.png", "Work:x.png.trivelo-new", ""}, false},
      // Staged or aside names that are not the target's own.
      {{image, relative_name("data", "perso1_a.png"), ""}, false},
      {{image, image + ".new", ""}, false},
      {{image, image + ".trivelo-new", image + ".old"}, false},
      {{image, image + ".trivelo-new", relative_name("data", "perso1_a.png")}, false},
      {{image, image + ".trivelo-new-1", ""}, false},
      {{image, image + ".trivelo-new-02", ""}, false},
      {{image, image + ".trivelo-new-100", ""}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(entry_is_ours(c.e), c.ours) << c.e.target << " " << c.e.staged << " " << c.e.aside;
}

// A game folder with an interrupted commit: the list replaced, the roster replaced, one image created.
class Interrupted : public ::testing::Test {
 protected:
  void SetUp() override {
    box.make_game();
    prefix = box.game_folder();
    cheminterminer(prefix);
    entries = {entry("texte", "trivelo_lst_ext.txt", true), entry("data", "perso.dta", true), entry("data", "mini13.png", false)};
    old_list = read_file(box.game / "texte" / "trivelo_lst_ext.txt");
    old_roster = read_file(box.game / "data" / "perso.dta");
  }
  fs::path host(const std::string& name) const {
    std::string relative = name;
    for (char& c : relative) {
      if (c == '\\') c = '/';
    }
    return box.game / relative;
  }
  // Staged files for every entry; the first `renamed` entries already renamed into place.
  void stage(size_t renamed, const std::string& marks) {
    write_file(box.game / kJournalName, journal_text(entries) + marks);
    for (size_t i = 0; i < entries.size(); ++i) {
      const JournalEntry& e = entries[i];
      write_file(host(e.staged), "new " + e.target);
      if (i >= renamed) continue;
      if (!e.aside.empty()) fs::rename(host(e.target), host(e.aside));
      fs::rename(host(e.staged), host(e.target));
    }
  }
  void expect_before() {
    EXPECT_EQ(read_file(box.game / "texte" / "trivelo_lst_ext.txt"), old_list);
    EXPECT_EQ(read_file(box.game / "data" / "perso.dta"), old_roster);
    EXPECT_FALSE(fs::exists(box.game / "data" / "mini13.png"));
    expect_clean();
  }
  void expect_after() {
    for (const JournalEntry& e : entries) EXPECT_EQ(read_file(host(e.target)), "new " + e.target);
    expect_clean();
  }
  void expect_clean() {
    for (const auto& [name, bytes] : snapshot(box.game)) EXPECT_EQ(name.find("trivelo-"), std::string::npos) << name;
  }

  Sandbox box;
  std::string prefix;
  std::vector<JournalEntry> entries;
  std::string old_list, old_roster;
};

TEST_F(Interrupted, NothingToDoWithoutAJournal) {
  const auto before = snapshot(box.game);
  EXPECT_EQ(recover_interrupted(prefix), Recovery::NothingToDo);
  EXPECT_EQ(snapshot(box.game), before);
}

TEST_F(Interrupted, StagedButNotCommittedIsUndone) {
  stage(0, "");
  EXPECT_EQ(recover_interrupted(prefix), Recovery::Undone);
  expect_before();
}

TEST_F(Interrupted, CommitCutHalfWayIsFinished) {
  for (size_t renamed : {0u, 1u, 3u}) {
    SCOPED_TRACE(renamed);
    Interrupted::SetUp();
    stage(renamed, journal_mark(JournalState::Committing));
    // The cut may also have come between an old file going aside and the new one coming in.
    if (renamed == 1) fs::rename(host(entries[1].target), host(entries[1].aside));
    EXPECT_EQ(recover_interrupted(prefix), Recovery::Finished);
    expect_after();
    fs::remove_all(box.game);
    box.make_game();
  }
}

TEST_F(Interrupted, RollbackCutHalfWayIsUndone) {
  stage(2, journal_mark(JournalState::Committing) + journal_mark(JournalState::RollingBack));
  // The roster was already put back when the run stopped.
  fs::remove(host(entries[1].target));
  fs::rename(host(entries[1].aside), host(entries[1].target));
  EXPECT_EQ(recover_interrupted(prefix), Recovery::Undone);
  expect_before();
}

// A journal that is not one of ours, or that names a file outside the game or not the
// installation's own: nothing is touched and the installation is refused, naming the journal.
TEST(InterruptedTable, AJournalThatCannotBeTrustedStopsTheInstallation) {
  const std::string player_file = relative_name("texte", "notes.txt");
  const std::string cases[] = {
      "not a journal\n",
      journal_text({JournalEntry{player_file, player_file + kStagedSuffix, player_file + kAsideSuffix}}) + "commit\n",
      journal_text({JournalEntry{"..", std::string("..") + kStagedSuffix, ""}}) + "commit\n",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    InstallRun run;
    const Sandbox& box = run.box;
    const Flow& flow = run.flow;
    const RecordingFrontEnd& fe = run.fe;
    run.make();
    write_file(box.game / "texte" / "notes.txt.trivelo-new", "the player's");
    write_file(box.game / kJournalName, bytes);
    run.remember_game();
    run.start(0);
    run.press_install(box.game_folder());
    EXPECT_EQ(snapshot(box.game), run.before);
    EXPECT_EQ(flow.screen(), Screen::ChooseFolder);
    ASSERT_EQ(fe.messages().size(), 1u) << fe.dump();
    std::string prefix = box.game_folder();
    EXPECT_EQ(fe.messages()[0].title, message_text(kMessageBoxTitle));
    EXPECT_EQ(fe.messages()[0].body, notice_text(Notice::InterruptedUnfinished, 0, {journal_path(cheminterminer(prefix))}));
    run.flow.finish();
  }
}

}  // namespace
}  // namespace trivelo::test
