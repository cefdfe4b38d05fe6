#include "commit.h"

#include <map>

#include "install_plan.h"
#include "staging.h"
#include "system_files.h"

namespace trivelo {

namespace {

bool inconsistent(const std::string& target, FileFault& fault) {
  fault.file = target;
  fault.reading = false;
  fault.error = sys::FileError::Other;
  return false;
}

bool rename_entry(const std::string& prefix, const JournalEntry& e, FileFault& fault) {
  const std::string target = prefix + e.target, staged = prefix + e.staged, aside = prefix + e.aside;
  const bool has_staged = sys::exists(staged), has_target = sys::exists(target);
  if (e.aside.empty()) {
    // A created file: in place once the staged file has become the target.
    if (!has_staged) return has_target || inconsistent(target, fault);
    if (has_target) return inconsistent(target, fault);  // a file the installation did not make is there
  } else {
    const bool has_aside = sys::exists(aside);
    if (!has_staged) return (has_target && has_aside) || inconsistent(target, fault);
    if (has_target) {
      if (has_aside) return inconsistent(target, fault);
      if (!sys::rename_file(target, aside)) {
        fault.set(target, false);
        return false;
      }
    } else if (!has_aside) {
      return inconsistent(target, fault);  // neither the old file nor its backup is there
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

bool flush_renamed(const std::string& game_prefix, const std::vector<std::string>& names) {
  std::vector<std::string> folders;
  std::map<std::string, std::vector<std::string>> files;
  for (const std::string& name : names) {
    const std::string folder = game_prefix + folder_part(name);
    if (files.count(folder) == 0) folders.push_back(folder);
    files[folder].push_back(game_prefix + name);
  }
  bool flushed = true;
  for (const std::string& folder : folders) flushed = sys::flush_renamed(folder, files[folder]) && flushed;
  return flushed;
}

bool finish_commit(const std::string& game_prefix, const std::vector<JournalEntry>& entries) {
  std::vector<std::string> renamed;
  for (const JournalEntry& e : entries) {
    renamed.push_back(e.target);
    if (!e.aside.empty()) renamed.push_back(e.aside);
  }
  // Were the renames not on the disk, the old files must stay: the journal keeps listing them.
  if (!flush_renamed(game_prefix, renamed)) return false;
  if (!mark_finished(game_prefix)) return false;
  return remove_old_files(game_prefix, entries);
}

bool remove_old_files(const std::string& game_prefix, const std::vector<JournalEntry>& entries) {
  // A backup goes only while the file it protects is in place.
  for (const JournalEntry& e : entries) {
    if (sys::exists(game_prefix + e.staged) || !sys::exists(game_prefix + e.target)) return false;
  }
  bool removed = true;
  for (const JournalEntry& e : entries) {
    if (!e.aside.empty()) removed = sys::remove_file(game_prefix + e.aside) && removed;
  }
  if (!removed) return false;
  // The removals reach the disk before the journal's, which would otherwise leave backups that no
  // journal names.
  for (const std::string& folder : entry_folders(game_prefix, entries)) sys::flush_folder(folder);
  return remove_journal(game_prefix, kFinishedJournalName);
}

}  // namespace trivelo
