/*
 * Finishes or undoes an interrupted installation from its journal alone: it prefers the journal
 * under the finished name, otherwise the ordinary one, and treats an unparseable or foreign
 * journal as Unreadable without touching anything. A valid journal's state picks the action:
 * removing old files, removing the journal, undoing through undo_commit, or renaming into place
 * and then finishing the commit.
 */
#include "recovery.h"

#include "commit.h"
#include "journal.h"
#include "rollback.h"
#include "system_files.h"

namespace trivelo {

// When no finished journal exists this returns the ordinary name, even if that file is missing
// too.
std::string journal_path(const std::string& game_prefix) {
  const std::string finished = game_prefix + kFinishedJournalName;
  return sys::exists(finished) ? finished : game_prefix + kJournalName;
}

Recovery recover_interrupted(const std::string& game_prefix, std::string* addon) {
  if (addon != nullptr) addon->clear();
  std::string bytes;
  bool readable = true;
  const bool finished = read_journal(game_prefix, kFinishedJournalName, bytes, readable);
  if (finished) {
    // Only a journal whose renames had all been made takes that name; there cannot be two.
    if (sys::exists(game_prefix + kJournalName)) return Recovery::Unreadable;
  } else if (!read_journal(game_prefix, kJournalName, bytes, readable)) {
    return Recovery::NothingToDo;
  }
  if (!readable) return Recovery::Unreadable;
  const std::optional<Journal> journal = parse_journal(bytes);
  if (!journal || !entries_are_ours(journal->entries)) return Recovery::Unreadable;
  // A journal under the finished name must say Committing; any other state means it cannot be
  // trusted.
  if (finished && journal->state != JournalState::Committing) return Recovery::Unreadable;
  if (addon != nullptr) *addon = journal->addon;

  if (finished) return remove_old_files(game_prefix, journal->entries) ? Recovery::Finished : Recovery::Unfinished;
  switch (journal->state) {
    case JournalState::Writing:
      // Cut before anything was staged.
      return remove_journal(game_prefix) ? Recovery::Undone : Recovery::Unfinished;
    case JournalState::Staging:
    case JournalState::RollingBack: {
      // Staging means the renames never began, so only staged files go; RollingBack resumes a
      // recorded undo.
      const Undo undo = journal->state == JournalState::Staging ? Undo::BeforeRenames : Undo::Recorded;
      // Undone needs every entry back and the journal gone, because undo_commit keeps the journal
      // when a staged file cannot be removed.
      return undo_commit(game_prefix, journal->entries, undo).empty() && !sys::exists(game_prefix + kJournalName)
                 ? Recovery::Undone
                 : Recovery::Unfinished;
    }
    case JournalState::Committing: {
      FileFault fault;
      // The fault's details are dropped; recovery reports only Unfinished.
      if (!rename_into_place(game_prefix, journal->entries, fault)) return Recovery::Unfinished;
      return finish_commit(game_prefix, journal->entries) ? Recovery::Finished : Recovery::Unfinished;
    }
  }
  // Reached only for a state value outside the listed cases.
  return Recovery::Unfinished;
}

}  // namespace trivelo
