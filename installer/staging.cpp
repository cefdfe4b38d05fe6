#include "staging.h"

#include <set>

#include "files.h"
#include "scrambler.h"
#include "system_files.h"

namespace trivelo {

namespace {

bool stage_file(const InstallPlan& plan, const PlannedFile& file, const std::string& staged, FileFault& fault) {
  const std::string target = plan.game_prefix + file.target;
  switch (file.kind) {
    case PlannedKind::List:
      if (!listesauver3(staged.c_str(), plan.titles)) {
        fault.set(target, false);
        return false;
      }
      return true;
    case PlannedKind::Roster: {
      // The merged roster goes through the work file, plain, and is scrambled into the staged name.
      const std::string work = game_work_file();
      if (!listesauver3(work.c_str(), plan.roster)) {
        fault.set(work, false);
        sys::remove_file(work);
        return false;
      }
      const ScrambleResult result = scramble_into(work, staged);
      if (result != ScrambleResult::Done) fault.set(result == ScrambleResult::WriteFailed ? target : work, result != ScrambleResult::WriteFailed);
      sys::remove_file(work);
      return result == ScrambleResult::Done;
    }
    case PlannedKind::Image:
      if (!fichiercopier2(file.source.c_str(), staged.c_str(), true)) {
        fault.set(target, false);
        // A source the add-on lost since the plan was made is a read failure of that file.
        if (fault.error == sys::FileError::NotFound && !sys::exists(file.source)) fault.set(file.source, true);
        return false;
      }
      return true;
  }
  return false;
}

// Removes the staged files of a commit whose renames have not started; the journal goes too once
// none is left.
void remove_staged(const std::string& prefix, const std::vector<JournalEntry>& entries) {
  bool all_gone = true;
  for (const JournalEntry& e : entries) all_gone = sys::remove_file(prefix + e.staged) && all_gone;
  if (all_gone) remove_journal(prefix);
}

// The same when the commit mark could not be written: it may be on the disk whole all the same, and
// a run that read it would finish the commit and take a missing staged file for a renamed one. The
// journal goes first, then the staged files; when it cannot go they stay too, and the next run
// finishes the commit or undoes it from them.
void abandon_commit(const std::string& prefix, const std::vector<JournalEntry>& entries) {
  if (!remove_journal(prefix)) return;
  for (const JournalEntry& e : entries) sys::remove_file(prefix + e.staged);
}

}  // namespace

std::vector<std::string> entry_folders(const std::string& game_prefix, const std::vector<JournalEntry>& entries) {
  std::vector<std::string> folders;
  std::set<std::string> seen;
  for (const JournalEntry& e : entries) {
    const std::string folder = game_prefix + folder_part(e.target);
    if (seen.insert(folder).second) folders.push_back(folder);
  }
  return folders;
}

bool name_commit(const InstallPlan& plan, std::vector<JournalEntry>& entries, FileFault& fault) {
  entries.clear();
  for (const PlannedFile& file : plan.files) {
    JournalEntry entry;
    entry.target = file.target;
    entry.staged = free_name(plan.game_prefix, file.target, entries.size(), kStagedSuffix);
    if (file.action != FileAction::Create) entry.aside = free_name(plan.game_prefix, file.target, entries.size(), kAsideSuffix);
    if (entry.staged.empty() || (file.action != FileAction::Create && entry.aside.empty())) {
      fault.file = plan.game_prefix + file.target + kStagedSuffix;
      fault.reading = false;
      fault.error = sys::FileError::Other;
      return false;
    }
    entries.push_back(std::move(entry));
  }
  return true;
}

bool stage_installation(const InstallPlan& plan, const std::vector<JournalEntry>& entries, FrontEnd& front_end,
                        FileFault& fault) {
  const std::string& prefix = plan.game_prefix;
  // The journal first: from here on, whatever this attempt leaves in the game folder is listed.
  if (!write_journal(prefix, plan.addon_fingerprint, plan.title, entries)) {
    fault.set(prefix + kJournalName, false);
    remove_journal(prefix);
    return false;
  }
  auto fail = [&]() {
    remove_staged(prefix, entries);
    return false;
  };

  size_t next = 0;
  auto stage_next = [&]() { return stage_file(plan, plan.files[next], prefix + entries[next].staged, fault); };
  // Registration.
  front_end.set_gauge(15);
  if (!stage_next()) return fail();
  ++next;
  // The roster: the game's characters first, then the add-on's.
  front_end.set_gauge(20);
  front_end.set_gauge(25);
  if (!stage_next()) return fail();
  ++next;
  front_end.set_gauge(30);
  // The images, character by character.
  const unsigned n = plan.characters;
  unsigned progress = 0;
  for (unsigned k = 1; k <= n; ++k) {
    for (; next < plan.files.size() && plan.files[next].character == k; ++next) {
      if (!stage_next()) return fail();
    }
    progress += 70 / n;
    front_end.set_gauge(static_cast<int>(30 + progress));
  }

  // Every staged file on the disk, then the folders that name them, before the renames may start.
  for (const JournalEntry& e : entries) {
    if (!sys::flush_file(prefix + e.staged)) {
      fault.set(prefix + e.staged, false);
      return fail();
    }
  }
  for (const std::string& folder : entry_folders(prefix, entries)) {
    if (!sys::flush_folder(folder)) {
      fault.set(folder, false);
      return fail();
    }
  }
  if (!mark_journal(prefix, JournalState::Committing)) {
    fault.set(prefix + kJournalName, false);
    abandon_commit(prefix, entries);
    return false;
  }
  return true;
}

}  // namespace trivelo
