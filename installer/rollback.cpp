#include "rollback.h"

#include "commit.h"
#include "system_files.h"

namespace trivelo {

namespace {

// Puts one entry's target back; false when it cannot be. `renamed` receives the new names made.
bool undo_entry(const std::string& prefix, const JournalEntry& e, std::vector<std::string>& renamed) {
  const std::string target = prefix + e.target, staged = prefix + e.staged, aside = prefix + e.aside;
  bool has_staged = sys::exists(staged), has_target = sys::exists(target);
  // The target holds the new file only when the staged one has gone into it (and, for a replaced
  // target, while the old one is aside): that file goes back to its staged name.
  const bool has_aside = !e.aside.empty() && sys::exists(aside);
  if (!has_staged && has_target && (e.aside.empty() || has_aside)) {
    if (!sys::rename_file(target, staged)) return false;
    renamed.push_back(e.staged);
    has_staged = true;
    has_target = false;
  }
  if (e.aside.empty() || !has_aside) {
    // Created: nothing of the game was there. Replaced with no backup: the old file never went, or
    // is back; unless it is missing too.
    return e.aside.empty() || has_target;
  }
  // The old file is aside: it comes back unless another file took its place meanwhile.
  if (has_target || !sys::rename_file(aside, target)) return false;
  renamed.push_back(e.target);
  return true;
}

bool remove_all_staged(const std::string& prefix, const std::vector<JournalEntry>& entries) {
  bool all_gone = true;
  for (const JournalEntry& e : entries) all_gone = sys::remove_file(prefix + e.staged) && all_gone;
  return all_gone;
}

}  // namespace

std::vector<JournalEntry> undo_commit(const std::string& game_prefix, const std::vector<JournalEntry>& entries, Undo undo) {
  std::vector<JournalEntry> not_restored;
  std::vector<std::string> renamed;
  for (auto e = entries.rbegin(); undo != Undo::BeforeRenames && e != entries.rend(); ++e) {
    if (!undo_entry(game_prefix, *e, renamed)) not_restored.insert(not_restored.begin(), *e);
  }
  // The renames back are on the disk before any file goes.
  if (!flush_renamed(game_prefix, renamed) || !not_restored.empty()) return not_restored;
  if (undo == Undo::Unrecorded) {
    if (remove_journal(game_prefix)) remove_all_staged(game_prefix, entries);
  } else if (remove_all_staged(game_prefix, entries)) {
    remove_journal(game_prefix);
  }
  return not_restored;
}

}  // namespace trivelo
