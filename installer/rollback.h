// Undoing a commit: every target goes back to what it was before the installation, from what the
// journal and the files show, by the commit's renames taken backwards: a new file goes back to its
// staged name, then the old file set aside comes back to its own. A file the installation created
// was never anything else. An old file is never removed: where it cannot be put back it stays under
// its aside name, and the journal and the staged files stay too, so nothing is lost and the next run
// tries again.
#pragma once

#include <string>
#include <vector>

#include "journal.h"

namespace trivelo {

enum class Undo {
  BeforeRenames,  // the journal never said the renames may start: only staged files to remove
  Recorded,       // the journal says the commit is being undone
  Unrecorded,     // the journal could not be marked: it may say the renames started
};

// Returns the entries whose target could not be put back (their old file, if any, is still at its
// aside name). Once every entry is back, the staged files and the journal are removed: with the
// undo recorded the staged files first; without, the journal first, so that no run ever finishes
// a commit whose staged files are gone.
std::vector<JournalEntry> undo_commit(const std::string& game_prefix, const std::vector<JournalEntry>& entries, Undo undo);

}  // namespace trivelo
