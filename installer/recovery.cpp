#include "recovery.h"

#include "commit.h"
#include "journal.h"
#include "rollback.h"
#include "system_files.h"

namespace trivelo {

std::string journal_path(const std::string& game_prefix) { return game_prefix + kJournalName; }

Recovery recover_interrupted(const std::string& game_prefix) {
  std::string bytes;
  bool readable = true;
  if (!read_journal(game_prefix, bytes, readable)) return Recovery::NothingToDo;
  if (!readable) return Recovery::Unreadable;
  const std::optional<Journal> journal = parse_journal(bytes);
  if (!journal) return Recovery::Unreadable;
  for (const JournalEntry& e : journal->entries) {
    if (!entry_is_ours(e)) return Recovery::Unreadable;
  }
  switch (journal->state) {
    case JournalState::Writing:
      // Cut before anything was staged.
      return remove_journal(game_prefix) ? Recovery::Undone : Recovery::Unfinished;
    case JournalState::Staging:
    case JournalState::RollingBack:
      return undo_commit(game_prefix, journal->entries, journal->state == JournalState::RollingBack).empty() &&
                     !sys::exists(journal_path(game_prefix))
                 ? Recovery::Undone
                 : Recovery::Unfinished;
    case JournalState::Committing: {
      FileFault fault;
      if (!rename_into_place(game_prefix, journal->entries, fault)) return Recovery::Unfinished;
      return finish_commit(game_prefix, journal->entries) ? Recovery::Finished : Recovery::Unfinished;
    }
  }
  return Recovery::Unfinished;
}

}  // namespace trivelo
