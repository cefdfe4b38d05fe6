// The first half of an installation's commit: every file the plan writes into the game folder is
// written whole under a name of its own beside its target, and flushed to the disk, after the
// journal that lists them. Until the journal is marked, no file of the game has been touched.
#pragma once

#include <vector>

#include "file_fault.h"
#include "frontend.h"
#include "install_plan.h"
#include "journal.h"

namespace trivelo {

// The commit's names for every planned file, in plan order: a free staged name for each, and a
// free aside name for each target that exists. False (with the fault) when one has no free name.
bool name_commit(const InstallPlan& plan, std::vector<JournalEntry>& entries, FileFault& fault);

// Writes the journal, then each planned file under its staged name, with the gauge going from 15
// to 30 and then up by floor(70 / n) per character; then flushes every staged file and its folder
// and marks the journal: the renames may start. On failure, removes what it wrote and returns false
// with the fault: the journal last, once every staged file is gone; but first when the mark itself
// failed (it may be on the disk all the same, and the staged files then stay until it is gone).
bool stage_installation(const InstallPlan& plan, const std::vector<JournalEntry>& entries, FrontEnd& front_end,
                        FileFault& fault);

// Folders (game prefix included) that hold the entries' files: the ones to flush after changes.
std::vector<std::string> entry_folders(const std::string& game_prefix, const std::vector<JournalEntry>& entries);

}  // namespace trivelo
