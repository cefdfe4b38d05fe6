// The installation's journal and the recovery of an interrupted commit: what a journal says (also
// when it was cut while it was written), which names it may act on, what the next run does with the
// files it lists, and what the attempt that recovered it does next and tells the player.
#include <gtest/gtest.h>

#include "catalogue_messages.h"
#include "files.h"
#include "install_plan.h"
#include "install_run.h"
#include "journal.h"
#include "notices.h"
#include "recovery.h"
#include "system_environment.h"
#include "system_lock.h"

namespace trivelo::test {
namespace {

const std::string kFingerprint = "0123456789abcdef";

JournalEntry entry(const char* folder, const std::string& file, bool replaces) {
  const std::string target = relative_name(folder, file);
  return JournalEntry{target, target + kStagedSuffix, replaces ? target + kAsideSuffix : std::string()};
}

std::string text_of(const std::vector<JournalEntry>& entries) { return journal_text(kFingerprint, "Knights", entries); }

TEST(JournalText, ReadsBackEveryStateAndIgnoresACutLastLineWhateverItsBytes) {
  const std::vector<JournalEntry> entries = {entry("texte", "trivelo_lst_ext.txt", true), entry("data", "mini13.png", false)};
  const std::string staged = text_of(entries);
  const std::string commit = staged + journal_mark(JournalState::Committing);
  const std::string rollback = commit + journal_mark(JournalState::RollingBack);
  const std::string nuls(300, '\0');
  struct Case {
    std::string bytes;
    std::optional<JournalState> state;  // nothing: not a journal to trust
  } cases[] = {
      {"", JournalState::Writing},
      {"trivelo-jou", JournalState::Writing},
      {"trivelo-jou" + nuls, JournalState::Writing},
      {nuls, JournalState::Writing},
      {staged.substr(0, staged.find("mini13")), JournalState::Writing},
      {staged.substr(0, staged.find("file")) + "fi" + nuls, JournalState::Writing},
      {staged.substr(0, staged.size() - 3), JournalState::Writing},
      {staged, JournalState::Staging},
      {staged + "comm", JournalState::Staging},
      {staged + "co" + nuls, JournalState::Staging},
      {staged + nuls, JournalState::Staging},
      {staged + "\x01\xff garbage", JournalState::Staging},
      {commit, JournalState::Committing},
      {commit + "rollb", JournalState::Committing},
      {commit + "r" + nuls, JournalState::Committing},
      {staged + journal_mark(JournalState::RollingBack), JournalState::RollingBack},
      {rollback, JournalState::RollingBack},
      {rollback + nuls, JournalState::RollingBack},
      // Whole lines that are no journal's.
      {"hello\n", std::nullopt},
      {std::string("\0\0\0\n", 4), std::nullopt},
      {"trivelo-journal 3\n", std::nullopt},
      {staged + "comx\n", std::nullopt},
      {staged + std::string("co\0\0\n", 5), std::nullopt},
      {rollback + "commit\n", std::nullopt},
      {commit + journal_mark(JournalState::Committing), std::nullopt},
      {journal_text(kFingerprint, "Knights", {entries[0]}) + "staged 2\n", std::nullopt},
      {"trivelo-journal 2\naddon\t0123\tKnights\n", std::nullopt},
      {"trivelo-journal 2\naddon\t0123456789abcdeg\tKnights\n", std::nullopt},
      {"trivelo-journal 2\naddon\t" + kFingerprint + "\tKnights\nfile\tdata/a.png\n", std::nullopt},
      {"trivelo-journal 2\naddon\t" + kFingerprint + "\tKnights\nfile\tdata/a.png\t\t\nstaged 1\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const std::optional<Journal> journal = parse_journal(c.bytes);
    ASSERT_EQ(journal.has_value(), c.state.has_value());
    if (!journal) continue;
    EXPECT_EQ(journal->state, *c.state);
    if (journal->state != JournalState::Writing) {
      EXPECT_EQ(journal->entries, entries);
      EXPECT_EQ(journal->addon, kFingerprint);
      EXPECT_EQ(journal->title, "Knights");
    }
  }
}

// The journals of the first transactional builds name no add-on; they are recovered all the same.
TEST(JournalText, AJournalOfVersionOneIsRead) {
  const JournalEntry e = entry("data", "perso.dta", true);
  const std::string bytes = "trivelo-journal 1\nfile\t" + e.target + "\t" + e.staged + "\t" + e.aside + "\nstaged 1\ncommit\n";
  const std::optional<Journal> journal = parse_journal(bytes);
  ASSERT_TRUE(journal);
  EXPECT_EQ(journal->state, JournalState::Committing);
  EXPECT_EQ(journal->addon, "");
  EXPECT_EQ(journal->entries, std::vector<JournalEntry>{e});
}

TEST(JournalText, NamesWithControlBytesAndPercentSignsComeBackWhole) {
  const std::vector<JournalEntry> entries = {entry("data", "a\tb\nc%41\x7f\x01.png", true), entry("data", "\xe9t\xe9.png", false)};
  const std::string text = journal_text(kFingerprint, "Tab\there", entries);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
  const std::optional<Journal> journal = parse_journal(text);
  ASSERT_TRUE(journal);
  EXPECT_EQ(journal->entries, entries);
  EXPECT_EQ(journal->title, "Tab\there");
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
      // The Amiga family's short names: the entry's number in the target's folder.
      {{image, relative_name("data", "0.trivelo-new"), relative_name("data", "0.trivelo-old-3")}, kAmigaFamily},
      {{image, relative_name("data", "1.trivelo-new"), ""}, false},
      {{image, relative_name("texte", "0.trivelo-new"), ""}, false},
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
  for (const Case& c : cases) {
    EXPECT_EQ(entries_are_ours({c.e}), c.ours) << c.e.target << " " << c.e.staged << " " << c.e.aside;
  }
  // No file twice, whatever the case of its letters: two entries would undo each other.
  const JournalEntry a = entry("data", "mini13.png", false), b = entry("data", "MINI13.png", false);
  EXPECT_TRUE(entries_are_ours({a, entry("data", "mini14.png", false)}));
  EXPECT_FALSE(entries_are_ours({a, b}));
  EXPECT_FALSE(entries_are_ours({a, a}));
}

// A game folder with an interrupted commit: the list replaced, the roster replaced, one image created.
class Interrupted : public ::testing::Test {
 protected:
  void SetUp() override { fresh(); }
  void fresh() {
    fs::remove_all(box.game);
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
    write_file(box.game / kJournalName, text_of(entries) + marks);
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
  std::string addon;
  EXPECT_EQ(recover_interrupted(prefix, &addon), Recovery::Undone);
  EXPECT_EQ(addon, kFingerprint);
  expect_before();
}

TEST_F(Interrupted, CommitCutHalfWayIsFinished) {
  for (size_t renamed : {0u, 1u, 3u}) {
    SCOPED_TRACE(renamed);
    fresh();
    stage(renamed, journal_mark(JournalState::Committing));
    // The cut may also have come between an old file going aside and the new one coming in.
    if (renamed == 1) fs::rename(host(entries[1].target), host(entries[1].aside));
    std::string addon;
    EXPECT_EQ(recover_interrupted(prefix, &addon), Recovery::Finished);
    EXPECT_EQ(addon, kFingerprint);
    expect_after();
  }
}

// Every file in place and the journal renamed to its finished name: what is left of the old files
// goes, then the journal.
TEST_F(Interrupted, AFinishedCommitCutWhileItsOldFilesWentIsCleanedUp) {
  stage(3, journal_mark(JournalState::Committing));
  fs::remove(host(entries[0].aside));
  fs::rename(box.game / kJournalName, box.game / kFinishedJournalName);
  EXPECT_EQ(recover_interrupted(prefix), Recovery::Finished);
  expect_after();
}

// A rollback cut half-way: the roster was already put back (its new file at its staged name again,
// its old one in place), the list not yet.
TEST_F(Interrupted, RollbackCutHalfWayIsUndone) {
  stage(2, journal_mark(JournalState::Committing) + journal_mark(JournalState::RollingBack));
  fs::rename(host(entries[1].target), host(entries[1].staged));
  fs::rename(host(entries[1].aside), host(entries[1].target));
  EXPECT_EQ(recover_interrupted(prefix), Recovery::Undone);
  expect_before();
}

// A journal cut in its last line and padded with NUL bytes, as a power cut leaves it: the cut line
// counts as not written, and the recovery goes on from the lines before it.
TEST_F(Interrupted, AJournalCutInItsLastLineIsRecovered) {
  const std::string nuls(512, '\0');
  struct Case {
    std::string tail;  // what follows the staged files' count
    size_t renamed;
    Recovery expected;
  } cases[] = {
      {"com" + nuls, 0, Recovery::Undone},  // the commit mark never reached the disk: nothing renamed yet
      {nuls, 0, Recovery::Undone},
      {"commit\nroll" + nuls, 2, Recovery::Finished},  // the rollback mark was cut: the commit is finished
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.tail.substr(0, 12)));
    fresh();
    stage(c.renamed, c.tail);
    EXPECT_EQ(recover_interrupted(prefix), c.expected);
    if (c.expected == Recovery::Undone) expect_before();
    else expect_after();
  }
  // Cut inside its entries, before any file was staged.
  fresh();
  write_file(box.game / kJournalName, text_of(entries).substr(0, 60) + nuls);
  EXPECT_EQ(recover_interrupted(prefix), Recovery::Undone);
  expect_before();
}

// Whether a file was renamed in is read from the journal and the files together: before the journal
// is finished, a replaced target whose staged file is missing counts as in place only while its old
// file is aside. Otherwise nothing is finished, and no backup goes.
TEST_F(Interrupted, AMissingStagedFileAloneProvesNothing) {
  stage(1, journal_mark(JournalState::Committing));
  fs::remove(host(entries[1].staged));  // the roster's new file is gone, its old one still in place
  const auto before = snapshot(box.game);
  EXPECT_EQ(recover_interrupted(prefix), Recovery::Unfinished);
  EXPECT_EQ(read_file(host(entries[0].aside)), old_list);  // the list's backup is kept
  EXPECT_EQ(read_file(host(entries[1].target)), old_roster);
  EXPECT_TRUE(fs::exists(box.game / kJournalName));
  // A finished journal whose files are not all in place keeps every backup too.
  fresh();
  stage(2, journal_mark(JournalState::Committing));
  fs::rename(box.game / kJournalName, box.game / kFinishedJournalName);
  EXPECT_EQ(recover_interrupted(prefix), Recovery::Unfinished);
  EXPECT_EQ(read_file(host(entries[0].aside)), old_list);
  EXPECT_EQ(read_file(host(entries[1].aside)), old_roster);
}

// --- The attempt that meets an interrupted installation, and what the player is told.

class Attempt : public ::testing::Test, protected InstallRun {
 protected:
  void SetUp() override {
    make();
    prefix = box.game_folder();
    cheminterminer(prefix);
  }
  // The fingerprint of the sandbox's add-on, as an installation records it.
  std::string own_fingerprint() { return plan_addon("", addon_work_file()).fingerprint; }
  // An interrupted commit of `addon` that replaced the game's list with `list` and is cut after
  // its first rename.
  void interrupted_commit(const std::string& addon, const std::string& list) {
    const std::string target = game_list_name();
    const JournalEntry e{target, target + kStagedSuffix, target + kAsideSuffix};
    write_file(box.game / kJournalName, journal_text(addon, "Earlier", {e}) + journal_mark(JournalState::Committing));
    write_file(box.game / "texte" / (std::string("trivelo_lst_ext.txt") + kStagedSuffix), list);
  }
  std::vector<std::string> list_lines() const {
    std::vector<std::string> lines;
    std::string line;
    for (char c : read_file(box.game / "texte" / "trivelo_lst_ext.txt")) {
      if (c == '\n') lines.push_back(line), line.clear();
      else if (c != '\r') line.push_back(c);
    }
    return lines;
  }

  std::string prefix;
};

// This add-on's own installation was cut during its commit: the next attempt finishes it and ends
// there, installed, instead of installing the add-on a second time.
TEST_F(Attempt, ThisAddonsInterruptedInstallationIsCompletedNotRepeated) {
  interrupted_commit(own_fingerprint(), "Base game\nKnights of Felgrove\n");
  start(1);
  press_install(box.game_folder());
  EXPECT_EQ(flow.screen(), Screen::Done) << fe.dump();
  EXPECT_TRUE(flow.last_install().completed_interrupted);
  ASSERT_EQ(fe.messages().size(), 1u) << fe.dump();
  EXPECT_EQ(fe.messages()[0].title, message_text(kMessageBoxTitle));
  EXPECT_EQ(fe.messages()[0].body, notice_text(Notice::InterruptedCompleted, 1));
  EXPECT_EQ(fe.messages()[0].message_kind, MessageKind::InstallNotice);
  EXPECT_EQ(list_lines(), (std::vector<std::string>{"Base game", "Knights of Felgrove"}));
  EXPECT_EQ(box.game_roster().size(), 12u);  // not installed again
  for (const auto& [name, bytes] : snapshot(box.game)) EXPECT_EQ(name.find("trivelo-"), std::string::npos) << name;
  flow.finish();
}

// Another add-on's interrupted installation is finished first; then this one installs.
TEST_F(Attempt, AnotherAddonsInterruptedInstallationIsCompletedThenThisOneInstalls) {
  interrupted_commit(kFingerprint, "Base game\nEarlier\n");
  start(1);
  press_install(box.game_folder());
  EXPECT_EQ(flow.screen(), Screen::Done) << fe.dump();
  EXPECT_EQ(fe.messages().size(), 0u) << fe.dump();
  EXPECT_EQ(flow.last_install().recovery, Recovery::Finished);
  EXPECT_FALSE(flow.last_install().completed_interrupted);
  EXPECT_EQ(list_lines(), (std::vector<std::string>{"Base game", "Earlier", "Knights of Felgrove"}));
  EXPECT_EQ(box.game_roster().size(), 19u);
  flow.finish();
}

// A refusal after the recovery changed the game says so before its reason.
TEST_F(Attempt, ARefusalAfterARecoverySaysWhatTheRecoveryDid) {
  interrupted_commit(kFingerprint, "Base game\nEarlier\n");
  fs::create_directories(box.game / "data" / "mini15.png");  // an image the add-on writes is a folder
  start(1);
  press_install(box.game_folder());
  EXPECT_EQ(flow.screen(), Screen::ChooseFolder);
  ASSERT_EQ(fe.messages().size(), 1u) << fe.dump();
  EXPECT_EQ(fe.messages()[0].body, notice_text(Notice::EarlierCompleted, 1) + "\n" +
                                       notice_text(Notice::FileNotWritten, 1, {prefix + relative_name("data", "mini15.png")}));
  EXPECT_EQ(list_lines(), (std::vector<std::string>{"Base game", "Earlier"}));
  flow.finish();
}

// Another installation holds the lock of the work files, or (Windows rules) of the game folder: the
// attempt is refused at once, with nothing touched, the gauge back at 10 and screen 1.
TEST_F(Attempt, AnotherInstallationRunningRefusesAtOnce) {
  interrupted_commit(kFingerprint, "Base game\nEarlier\n");  // not even recovered meanwhile
  std::vector<std::string> held = {sys::work_folder()};
  if (!kAmigaFamily) held.push_back(prefix);
  for (const std::string& folder : held) {
    SCOPED_TRACE(folder);
    sys::FolderLock other;
    ASSERT_EQ(other.take(folder), sys::FolderLock::Taken::Held);
    remember_game();  // with the other installation's lock file, where its system has one
    fe.clear();
    start(3);
    press_install(box.game_folder());
    EXPECT_EQ(snapshot(box.game), before);
    EXPECT_EQ(flow.screen(), Screen::ChooseFolder);
    EXPECT_EQ(fe.gauge(), 10);
    EXPECT_TRUE(flow.last_install().another_running);
    ASSERT_EQ(fe.messages().size(), 1u) << fe.dump();
    EXPECT_EQ(fe.messages()[0].title, message_text(kMessageBoxTitle));
    EXPECT_EQ(fe.messages()[0].body, notice_text(Notice::AnotherInstallation, 3));
    flow.finish();
  }
  // Once the other one has ended, the same attempt goes through.
  fe.clear();
  start(1);
  press_install(box.game_folder());
  EXPECT_EQ(flow.screen(), Screen::Done) << fe.dump();
  flow.finish();
}

// A journal that is not one of ours, or that names a file outside the game or not the
// installation's own: nothing is touched and the installation is refused, naming the journal.
TEST(InterruptedTable, AJournalThatCannotBeTrustedStopsTheInstallation) {
  const std::string player_file = relative_name("texte", "notes.txt");
  const std::string cases[] = {
      "not a journal\n",
      journal_text(kFingerprint, "T", {JournalEntry{player_file, player_file + kStagedSuffix, player_file + kAsideSuffix}}) +
          "commit\n",
      journal_text(kFingerprint, "T", {JournalEntry{"..", std::string("..") + kStagedSuffix, ""}}) + "commit\n",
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
    EXPECT_EQ(fe.messages()[0].body, notice_text(Notice::InterruptedUnreadable, 0, {journal_path(cheminterminer(prefix))}));
    run.flow.finish();
  }
}

}  // namespace
}  // namespace trivelo::test
