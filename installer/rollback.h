// Undoing a commit: every target goes back to what it was before the installation, from what the
// files show. An old file set aside is renamed back (the new one in its place removed first); a file
// the installation created is removed; the staged files go. An old file is never removed: where it
// cannot be put back it stays under its aside name, and the journal stays, so nothing is lost and
// the next run tries again.
#pragma once

#include <string>
#include <vector>

#include "journal.h"

namespace trivelo {

// Returns the entries whose target could not be put back (their old file, if any, is still at its
// aside name). The journal is removed when every entry was put back. Before the renames started
// (`renames_started` false) only the staged files are removed: every target is still the game's.
std::vector<JournalEntry> undo_commit(const std::string& game_prefix, const std::vector<JournalEntry>& entries,
                                      bool renames_started = true);

}  // namespace trivelo
