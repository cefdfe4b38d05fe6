// The journal of one installation's commit: a small text file with one fixed name in the game
// folder that says which add-on the installation installs and lists every rename its commit makes
// (target, staged name, name the old target goes aside under). It is written and flushed before the
// first staged file, marked when the renames start and when a failed commit is being undone,
// renamed to a second fixed name once every file is in place, and removed last. The next
// installation finishes or undoes whatever it lists, and touches nothing else.
//
// Only whole lines count: a last line without its line end was cut while it was written (after a
// power cut the rest of it may hold any bytes, NULs most often), so it counts as not written. Every
// line before it was flushed before anything it allows was done. A mark is appended only after
// lines that were written whole, and never by a recovery, so a cut line is always the last one.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace trivelo {

// Names of the installer's own files in the game folder: no player, game or other tool picks them.
// Each fits the 30 characters of an FFS volume.
inline constexpr const char* kJournalName = "trivelo.trivelo-journal";
// The journal of a commit whose files are all in place, while its old files are being removed.
inline constexpr const char* kFinishedJournalName = "trivelo.trivelo-done";
inline constexpr const char* kStagedSuffix = ".trivelo-new";
inline constexpr const char* kAsideSuffix = ".trivelo-old";

// One rename of the commit. Names are relative to the game folder, with the build's separator.
struct JournalEntry {
  std::string target;
  std::string staged;  // the new file, written whole and flushed before the commit
  std::string aside;   // where the old target goes during the commit; empty when the target is created

  bool operator==(const JournalEntry& other) const {
    return target == other.target && staged == other.staged && aside == other.aside;
  }
};

enum class JournalState {
  Writing,      // the journal itself was cut while it was written: nothing was staged yet
  Staging,      // staged files may exist; no target has been touched
  Committing,   // every staged file was on the disk when the renames started
  RollingBack,  // a failed commit was being undone
};

struct Journal {
  JournalState state = JournalState::Writing;
  std::string addon;  // the fingerprint of the add-on it installs; empty in a journal of version 1
  std::string title;  // the title it registers (version 2)
  std::vector<JournalEntry> entries;
};

// The journal's text before the commit starts: its header, the add-on, one line per entry, the count.
std::string journal_text(const std::string& addon, const std::string& title, const std::vector<JournalEntry>& entries);
// The line appended when the renames start, and when a failed commit is being undone.
std::string journal_mark(JournalState state);

// Reads a journal's bytes. Nothing when its whole lines are not a journal this installer wrote:
// then nothing it lists may be trusted.
std::optional<Journal> parse_journal(const std::string& bytes);

// The entries' names may be acted on in this game folder: each lies inside it, each target is a
// file an installation writes (the add-on list, the roster or a ".png" under data), each staged and
// aside name is one the commit gives that entry, and no file is named twice.
bool entries_are_ours(const std::vector<JournalEntry>& entries);

// The staged or aside name the commit gives the entry `index` of `target`, unless a file of that
// name is already there (the player's, or another tool's): then the same with "-2", "-3", ... Empty
// when none is free. Windows: the target's name with the suffix ("data\perso.dta.trivelo-new").
// Amiga family: the entry's number with the suffix in the target's folder ("data/1.trivelo-new"),
// which fits an FFS volume's 30 characters whatever the target's name.
std::string free_name(const std::string& game_prefix, const std::string& target, size_t index, const char* suffix);

// File operations on the journal, which lies at game_prefix + kJournalName: each writes, closes and
// flushes before it returns true.
bool write_journal(const std::string& game_prefix, const std::string& addon, const std::string& title,
                   const std::vector<JournalEntry>& entries);
bool mark_journal(const std::string& game_prefix, JournalState state);
// The journal's bytes (`name`: kJournalName or kFinishedJournalName); false when there is none.
// `readable` is false when it exists but cannot be read.
bool read_journal(const std::string& game_prefix, const char* name, std::string& bytes, bool& readable);
// Renames the journal to kFinishedJournalName, durably.
bool mark_finished(const std::string& game_prefix);
// Removes the journal of either name, durably.
bool remove_journal(const std::string& game_prefix, const char* name = kJournalName);

}  // namespace trivelo
