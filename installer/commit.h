// The second half of an installation's commit: each staged file is renamed to its target's name,
// the old target having gone aside under its own name first (AmigaDOS Rename never replaces, and a
// commit that fails half-way can then put every old file back by a rename). Once every file is in
// place and that is on the disk, the journal takes its finished name, the old files are removed,
// then the journal. The next installation finishes an interrupted commit with the same steps.
//
// Where an entry stands is read from the journal and its files together: before the journal is
// finished, a replaced target is in place only while its old file is still aside, and a created one
// only with its staged file gone; staged files are never removed while a journal could take them
// for renamed ones.
#pragma once

#include <string>
#include <vector>

#include "file_fault.h"
#include "journal.h"

namespace trivelo {

// Renames every entry's staged file into place. Each entry is taken as its files show it, so an
// entry that an interrupted run had already done is left as it is. False with the fault when a file
// cannot be put in place, or an entry's files are in no state the commit leaves them in; the
// entries done before it stay done.
bool rename_into_place(const std::string& game_prefix, const std::vector<JournalEntry>& entries, FileFault& fault);

// After every entry is in place: the renames made durable, the journal renamed to its finished
// name, then the old files removed and the journal. False when something is left: the
// installation is complete all the same, and the next run ends what the journal still lists.
bool finish_commit(const std::string& game_prefix, const std::vector<JournalEntry>& entries);

// The end of finish_commit, for a journal that already has its finished name: every entry must be
// in place; then the old files that are left are removed, and the journal.
bool remove_old_files(const std::string& game_prefix, const std::vector<JournalEntry>& entries);

// Makes renames durable before anything that relies on them is done, folder by folder (on Windows
// each file at its new name is flushed, which FAT and exFAT need; see sys::flush_renamed). `names`
// are the new names, relative to the game folder.
bool flush_renamed(const std::string& game_prefix, const std::vector<std::string>& names);

}  // namespace trivelo
