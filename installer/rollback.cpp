#include "rollback.h"

#include "system_files.h"

namespace trivelo {

namespace {

// Puts one entry's target back; false when it cannot be.
bool undo_entry(const std::string& prefix, const JournalEntry& e) {
  const std::string target = prefix + e.target, staged = prefix + e.staged, aside = prefix + e.aside;
  const bool renamed_in = !sys::exists(staged);
  if (e.aside.empty()) {
    // A created file: the target is the installation's only once the staged file went into it.
    return !renamed_in || sys::remove_file(target);
  }
  if (!sys::exists(aside)) return true;  // never moved aside, or already back
  if (sys::exists(target)) {
    // With the staged file still there, the file at the target is not the installation's.
    if (!renamed_in || !sys::remove_file(target)) return false;
  }
  return sys::rename_file(aside, target);
}

}  // namespace

std::vector<JournalEntry> undo_commit(const std::string& game_prefix, const std::vector<JournalEntry>& entries,
                                      bool renames_started) {
  std::vector<JournalEntry> not_restored;
  for (auto e = entries.rbegin(); renames_started && e != entries.rend(); ++e) {
    if (!undo_entry(game_prefix, *e)) not_restored.insert(not_restored.begin(), *e);
  }
  bool clean = not_restored.empty();
  for (const JournalEntry& e : entries) clean = sys::remove_file(game_prefix + e.staged) && clean;
  if (clean) remove_journal(game_prefix);
  sys::flush_folder(game_prefix);
  return not_restored;
}

}  // namespace trivelo
