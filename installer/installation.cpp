#include "installation.h"

#include "catalogue_messages.h"
#include "commit.h"
#include "files.h"
#include "foldercheck.h"
#include "installation_lock.h"
#include "journal.h"
#include "messages.h"
#include "notices.h"
#include "platform.h"
#include "recovery.h"
#include "rollback.h"
#include "staging.h"
#include "system_environment.h"
#include "system_files.h"

namespace trivelo {

namespace {

// Longest line the Amiga-family builds read whole, terminator excluded.
const std::string kLongestLine = std::to_string(kLineBufferSize - 1);

class Attempt {
 public:
  Attempt(const LineList& catalogue, int32_t language, FrontEnd& front_end)
      : catalogue_(catalogue), language_(language), front_end_(front_end) {}

  InstallReport run(const std::string& game_folder, const std::string& title) {
    folder_ = game_folder;
    std::string prefix = game_folder;
    cheminterminer(prefix);
    // One installation at a time, from before the recovery to the end of the attempt.
    InstallationLock lock;
    if (!lock.take(prefix)) {
      report_.another_running = true;
      return refuse(Notice::AnotherInstallation, {});
    }

    // An earlier installation that was interrupted is finished or undone before anything else.
    std::string interrupted_addon;
    report_.recovery = recover_interrupted(prefix, &interrupted_addon);
    switch (report_.recovery) {
      case Recovery::NothingToDo:
      case Recovery::Undone: break;
      case Recovery::Finished:
        // It was this add-on's: it is installed now, and is not installed a second time.
        if (!interrupted_addon.empty() && interrupted_addon == plan_addon("", addon_work_file()).fingerprint) {
          report_.completed_interrupted = true;
          report_.outcome = InstallOutcome::Installed;
          front_end_.show_message(message(catalogue_, kMessageBoxTitle), notice_text(Notice::InterruptedCompleted, language_),
                                  MessageKind::InstallNotice);
          return report_;
        }
        break;
      case Recovery::Unreadable: return refuse(Notice::InterruptedUnreadable, {journal_path(prefix)});
      case Recovery::Unfinished: return refuse(Notice::InterruptedUnfinished, {journal_path(prefix)});
    }

    InstallPlan plan = plan_installation(game_folder, title);
    report_.game_characters = plan.game_characters;
    report_.characters = plan.characters;
    report_.missing_images = plan.missing_images;
    for (const AvatarPattern& pattern : plan.patterns) {
      if (!pattern.safe) report_.unsafe_patterns.push_back(pattern);
    }
    switch (plan.refusal) {
      case Refusal::None: break;
      case Refusal::NotTheGame:
        report_.outcome = InstallOutcome::Refused;
        if (report_.recovery == Recovery::NothingToDo) {
          show_folder_refused(catalogue_, front_end_);
        } else {
          // The folder's check had accepted the game before the recovery changed it: the player
          // learns both.
          report_.failure = recovered_first() + message(catalogue_, kMessageFolderRefused);
          front_end_.show_message(message(catalogue_, kMessageBoxTitle), report_.failure, MessageKind::FolderRefused);
        }
        return report_;
      case Refusal::FileNotRead:
      case Refusal::GameLineTooLong: return refuse(Notice::FileNotRead, {plan.file});
      case Refusal::AddonLineTooLong: return refuse(Notice::RosterLineTooLong, {plan.file, kLongestLine});
      case Refusal::PathTooLong:
      case Refusal::FileNotWritten: return refuse(Notice::FileNotWritten, {plan.file});
    }
    report_.files = plan.files;

    std::vector<JournalEntry> entries;
    FileFault fault;
    if (!name_commit(plan, entries, fault)) return refuse(Notice::FileNotWritten, {fault.file});
    if (!stage_installation(plan, entries, front_end_, fault)) return fail(fault_notice(fault, plan.game_prefix));
    if (!rename_into_place(plan.game_prefix, entries, fault)) {
      const Shown shown = fault_notice(fault, plan.game_prefix);
      // The commit is undone by its renames taken backwards. Should the journal not say so, the
      // journal goes before the staged files (see undo_commit).
      const Undo undo = mark_journal(plan.game_prefix, JournalState::RollingBack) ? Undo::Recorded : Undo::Unrecorded;
      const std::vector<JournalEntry> not_restored = undo_commit(plan.game_prefix, entries, undo);
      if (not_restored.empty()) return fail(shown);
      report_.restored = false;
      std::string files, backups;
      for (const JournalEntry& e : not_restored) {
        files += (files.empty() ? "" : "\n") + plan.game_prefix + e.target;
        if (!e.aside.empty()) backups += (backups.empty() ? "" : "\n") + plan.game_prefix + e.aside;
      }
      return fail({Notice::NotRestored, {files, backups}});
    }
    // Every file is in place: the installation is done even if the clean-up is left to the next run.
    finish_commit(plan.game_prefix, entries);
    for (const PlannedFile& file : plan.files) {
      if (file.kind == PlannedKind::Image) ++report_.copied_images;
    }
    report_.outcome = InstallOutcome::Installed;
    return report_;
  }

 private:
  struct Shown {
    Notice notice;
    std::vector<std::string> arguments;
  };

  // What the player is told about a file that could not be read or written; the game folder is
  // named as the player gave it.
  Shown fault_notice(const FileFault& fault, const std::string& game_prefix) const {
    if (fault.reading) return {Notice::FileNotRead, {fault.file}};
    switch (fault.error) {
      case sys::FileError::Denied:
        if (kPlatform == Platform::Windows && !sys::runs_elevated()) return {Notice::FolderNeedsAdmin, {folder_}};
        return {Notice::FolderNotWritable, {folder_}};
      case sys::FileError::DiskFull:
        // The game's disk, or that of the work area when a work file filled it.
        return {Notice::DiskFull, {fault.file.compare(0, game_prefix.size(), game_prefix) == 0 ? folder_ : fault.file}};
      case sys::FileError::NotFound:
      case sys::FileError::Other: break;
    }
    return {Notice::FileNotWritten, {fault.file}};
  }

  InstallReport refuse(Notice notice, const std::vector<std::string>& arguments) {
    report_.outcome = InstallOutcome::Refused;
    report_.files.clear();
    show({notice, arguments});
    return report_;
  }

  InstallReport fail(const Shown& shown) {
    report_.outcome = InstallOutcome::Failed;
    show(shown);
    return report_;
  }

  // A paragraph that says what the recovery did, when it did something, put before the reason
  // the attempt then stopped: the game is no longer as it was before the attempt.
  std::string recovered_first() const {
    switch (report_.recovery) {
      case Recovery::Finished: return notice_text(Notice::EarlierCompleted, language_) + "\n";
      case Recovery::Undone: return notice_text(Notice::EarlierUndone, language_) + "\n";
      case Recovery::NothingToDo:
      case Recovery::Unreadable:
      case Recovery::Unfinished: break;
    }
    return std::string();
  }

  void show(const Shown& shown) {
    report_.failure = recovered_first() + notice_text(shown.notice, language_, shown.arguments);
    front_end_.show_message(message(catalogue_, kMessageBoxTitle), report_.failure, MessageKind::InstallFailed);
  }

  const LineList& catalogue_;
  const int32_t language_;
  FrontEnd& front_end_;
  std::string folder_;
  InstallReport report_;
};

}  // namespace

InstallReport install_addon(const std::string& game_folder, const std::string& title, const LineList& catalogue,
                            int32_t language, FrontEnd& front_end) {
  return Attempt(catalogue, language, front_end).run(game_folder, title);
}

}  // namespace trivelo
