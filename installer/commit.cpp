#include "commit.h"

#include "staging.h"
#include "system_files.h"

namespace trivelo {

namespace {

bool rename_entry(const std::string& prefix, const JournalEntry& e, FileFault& fault) {
  const std::string target = prefix + e.target, staged = prefix + e.staged, aside = prefix + e.aside;
  if (!sys::exists(staged)) {
    // Renamed in already, by this run or by the interrupted one.
    if (sys::exists(target)) return true;
    fault.file = target;
    fault.error = sys::FileError::NotFound;
    return false;
  }
  if (sys::exists(target)) {
    // Only a target the plan replaces may go aside, and only to a free aside name.
    if (e.aside.empty() || sys::exists(aside) || !sys::rename_file(target, aside)) {
      fault.set(target, false);
      return false;
    }
  }
  if (!sys::move_into_place(staged, target)) {
    fault.set(target, false);
    return false;
  }
  return true;
}

}  // namespace

bool rename_into_place(const std::string& game_prefix, const std::vector<JournalEntry>& entries, FileFault& fault) {
  for (const JournalEntry& e : entries) {
    if (!rename_entry(game_prefix, e, fault)) return false;
  }
  return true;
}

bool finish_commit(const std::string& game_prefix, const std::vector<JournalEntry>& entries) {
  bool finished = true;
  for (const std::string& folder : entry_folders(game_prefix, entries)) finished = sys::flush_folder(folder) && finished;
  // Were the renames not on the disk, the old files must stay: the journal still lists them.
  if (!finished) return false;
  for (const JournalEntry& e : entries) {
    if (!e.aside.empty()) finished = sys::remove_file(game_prefix + e.aside) && finished;
  }
  if (!finished) return false;
  return remove_journal(game_prefix) && sys::flush_folder(game_prefix);
}

}  // namespace trivelo
