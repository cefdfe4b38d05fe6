// The journal of one installation's commit: a small text file with one fixed name in the game
// folder that lists every rename the commit makes (target, staged name, name the old target goes
// aside under). It is written and flushed before the first staged file, marked when the renames
// start and when a failed commit is being undone, and removed last. The next installation finishes
// or undoes whatever it lists, and touches nothing else.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace trivelo {

// Names of the installer's own files in the game folder: no player, game or other tool picks them.
inline constexpr const char* kJournalName = "trivelo.trivelo-journal";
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
  std::vector<JournalEntry> entries;
};

// The journal's text before the commit starts: its header, one line per entry, the count.
std::string journal_text(const std::vector<JournalEntry>& entries);
// The line appended when the renames start, and when a failed commit is being undone.
std::string journal_mark(JournalState state);

// Reads a journal's bytes. Nothing when they are not a journal this installer wrote (or a cut
// prefix of one): then nothing it lists may be trusted.
std::optional<Journal> parse_journal(const std::string& bytes);

// The entry's names may be acted on in this game folder: each lies inside it, the target is a file
// an installation writes (the add-on list, the roster or a ".png" under data), and the staged and
// aside names are the target's own with the installer's suffixes.
bool entry_is_ours(const JournalEntry& entry);

// A staged or aside name for the target that is not taken: target + suffix, or with "-2", "-3", ...
// when a file of that name is already there (the player's, or another tool's).
std::string free_name(const std::string& game_prefix, const std::string& target, const char* suffix);

// File operations on the journal, which lies at game_prefix + kJournalName: each writes, closes and
// flushes before it returns true.
bool write_journal(const std::string& game_prefix, const std::vector<JournalEntry>& entries);
bool mark_journal(const std::string& game_prefix, JournalState state);
// The journal's bytes; false when there is none. `readable` is false when it exists but cannot be read.
bool read_journal(const std::string& game_prefix, std::string& bytes, bool& readable);
bool remove_journal(const std::string& game_prefix);

}  // namespace trivelo
