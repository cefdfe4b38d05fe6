// The second half of an installation's commit: each staged file is renamed to its target's name,
// the old target having gone aside under its own name first (AmigaDOS Rename never replaces, and a
// commit that fails half-way can then put every old file back by a rename). Once every file is in
// place the old ones and the journal are removed. The next installation finishes an interrupted
// commit with the same steps.
#pragma once

#include <vector>

#include "file_fault.h"
#include "journal.h"

namespace trivelo {

// Renames every entry's staged file into place. Each entry is taken as the files show it, so an
// entry that an interrupted run had already done is left as it is. False with the fault when a file
// cannot be put in place; the entries done before it stay done.
bool rename_into_place(const std::string& game_prefix, const std::vector<JournalEntry>& entries, FileFault& fault);

// After every entry is in place: the renames flushed, the old files removed, then the journal.
// False when something is left: the installation is complete all the same, and the next run removes
// what the journal still lists.
bool finish_commit(const std::string& game_prefix, const std::vector<JournalEntry>& entries);

}  // namespace trivelo
