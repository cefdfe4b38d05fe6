/*
 * Runs `trivelo install` on the console: the installer's Flow is driven through a ConsoleFrontEnd
 * that prints its Done screen, gauge and messages. A dry run checks the game folder, then builds a
 * plan with private work files and lists what it would write, or why it would stop. A real run
 * types the game path into the front end and presses the right button, then reports from the
 * Flow's last install. With a log, each file the installation reports is read back from the game
 * folder and compared with what was planned, and any mismatch turns the exit code to 1.
 */
#include "install.h"

#include <fstream>
#include <ostream>
#include <set>
#include <vector>

#include "catalogue_messages.h"
#include "check.h"
#include "byte_strings.h"
#include "character_sets.h"
#include "console.h"
#include "files.h"
#include "flow.h"
#include "foldercheck.h"
#include "installation.h"
#include "journal.h"
#include "messages.h"
#include "notices.h"
#include "null_frontend.h"
#include "platform.h"
#include "recovery.h"
#include "scrambler.h"
#include "system_files.h"

namespace trivelo::cli {

namespace {

// Catalogue texts may keep their line end (Amiga-family catalogue rules): one line on the console.
std::string one_line(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Lines of a plain file as the core loads it; false when it cannot be read whole.
bool count_lines(const std::string& file, unsigned& count) {
  // A file whose lines do not fit the core's buffer counts as not read, without being loaded.
  if (!lines_fit_buffer(file)) return false;
  bool read = false;
  LineList list = listecharger(file.c_str(), &read);
  count = listecompter(list);
  // count is set even when the load failed; only the return value says it can be used.
  return read;
}

bool same_bytes(const std::string& a, const std::string& b) {
  sys::RawFile fa, fb;
  // A file that cannot be opened counts as different, so a missing copied image fails
  // verification.
  if (!fa.open_read(a) || !fb.open_read(b)) return false;
  std::string ba, bb;
  char block[8192];
  // Both files are read whole into memory and compared as strings; reading stops at the first
  // non-positive count.
  for (long n; (n = fa.read(block, sizeof block)) > 0;) ba.append(block, static_cast<size_t>(n));
  for (long n; (n = fb.read(block, sizeof block)) > 0;) bb.append(block, static_cast<size_t>(n));
  return ba == bb;
}


}  // namespace

// The file systems take the names as the rules write them; the POSIX host turns "\\" into "/" for
// the Windows rules (its file layer does so for every call), so the maker sees the name it opens.
std::string shown_path(const std::string& path) {
#if defined(_WIN32)
  return path;
#else
  std::string shown = path;
  // Amiga-family names keep their characters as written.
  if (!kAmigaFamily) {
    for (char& c : shown) {
      if (c == '\\') c = '/';
    }
  }
  return shown;
#endif
}

void ConsoleFrontEnd::show_screen(Screen screen, const LineList& catalogue) {
  // Every other screen prints nothing, and quiet suppresses this one too.
  if (screen != Screen::Done || quiet_) return;
  // Closes an open progress bar line so the text starts on a line of its own.
  end_line();
  const std::string done = one_line(message(catalogue, kMessageDoneText));
  // An empty catalogue text falls back to the English sentence.
  out_ << (done.empty() ? std::string("The add-on is installed.") : done) << "\n";
}

void ConsoleFrontEnd::set_gauge(int value) {
  if (quiet_) return;
  if (terminal_) {
    const int width = 40;
    // The percentage maps onto 40 cells: 55 gives 55 * 40 / 100 = 22 '#' and 18 spaces.
    const int filled = value * width / 100;
    // "\r" returns to the line start so each call overwrites the bar; bar_open_ records that the
    // line has no line end yet.
    out_ << "\r[" << std::string(static_cast<size_t>(filled), '#') << std::string(static_cast<size_t>(width - filled), ' ')
         << "] " << value << "%" << std::flush;
    bar_open_ = true;
  } else {
    // Not a terminal: one whole line per value, which a file or pipe can take.
    out_ << "progress " << value << "%\n";
  }
}

void ConsoleFrontEnd::end_line() {
  if (bar_open_) out_ << "\n" << std::flush;
  bar_open_ = false;
}

void ConsoleFrontEnd::show_message(const std::string& title, const std::string& body, MessageKind kind) {
  // Recorded even when quiet, so a failed run can list the messages in its log.
  shown_.push_back(Shown{title, body, kind});
  if (quiet_) return;
  end_line();
  const std::string t = one_line(title);
  // An empty title leaves out the "title: " prefix.
  err_ << (t.empty() ? std::string() : t + ": ") << one_line(body) << "\n" << std::flush;
}

namespace {

const char* action_name(FileAction action) {
  switch (action) {
    case FileAction::Append: return "append";
    case FileAction::Create: return "create";
    case FileAction::Replace: return "replace";
  }
  // Reached only for a value outside the three listed actions.
  return "";
}

// What goes into a planned file, for the listing and the log.
std::string contents(const PlannedFile& f, const InstallPlan& plan, const std::string& title) {
  switch (f.kind) {
    case PlannedKind::List: return "line \"" + title + "\"";
    case PlannedKind::Roster:
      // Example: a game of 120 characters and an add-on of 8 give "roster of 128 characters (120 +
      // 8)".
      return "roster of " + std::to_string(plan.game_characters + plan.characters) + " characters (" +
             std::to_string(plan.game_characters) + " + " + std::to_string(plan.characters) + ")";
    case PlannedKind::Image: return "copy of " + shown_path(f.source);
  }
  return "";
}

void print_unsafe(const std::vector<AvatarPattern>& patterns, std::ostream& out) {
  for (const AvatarPattern& p : patterns) {
    // Only patterns marked unsafe are printed.
    if (!p.safe) out << "Not copied: pattern \"" << p.text << "\" (line " << p.line << " of the avatar list) leaves the data folder.\n";
  }
}

void print_plan(const InstallPlan& plan, const std::string& title, std::ostream& out) {
  out << "The game has " << plan.game_characters << " characters; the add-on adds " << plan.characters;
  if (plan.characters > 0) {
    // The numbers continue the game's: 120 and 8 give "numbered 121 to 128"; an add-on of none
    // prints no range.
    out << " (numbered " << plan.game_characters + 1 << " to " << plan.game_characters + plan.characters << ")";
  }
  out << ".\nFiles the installation would write in the game folder:\n";
  for (const PlannedFile& f : plan.files) {
    out << "  " << action_name(f.action) << "\t" << shown_path(plan.game_prefix + f.target) << "\t" << contents(f, plan, title) << "\n";
  }
  // Either journal in the game folder means the installation would first finish or undo the
  // earlier one.
  if (sys::exists(plan.game_prefix + kJournalName) || sys::exists(plan.game_prefix + kFinishedJournalName)) {
    out << "An interrupted installation's journal is there: the installation would finish or undo it first.\n";
  }
  // The temp folder applies to the Windows rules only.
  if (!kAmigaFamily && !sys::is_folder("temp")) out << "The add-on's temp folder would be created.\n";
  // These are the work files of a real installation, not the private ones the dry-run plan uses.
  out << "Work files, written and removed again: " << shown_path(game_work_file()) << " " << shown_path(addon_work_file()) << "\n";
  for (const std::string& m : plan.missing_images) out << "Not copied, missing from the add-on: " << shown_path(m) << "\n";
  print_unsafe(plan.patterns, out);
}

// Why a plan stops, in the maker's words.
std::string refusal_reason(const InstallPlan& plan) {
  switch (plan.refusal) {
    case Refusal::None: return "";
    case Refusal::NotTheGame: return "the game's roster " + shown_path(plan.file) + " is missing or cannot be read: this is not the game";
    case Refusal::PathTooLong: return "the path " + shown_path(plan.file) + " is longer than " + std::to_string(kLongestPath) + " bytes";
    case Refusal::FileNotRead: return shown_path(plan.file) + " cannot be read";
    case Refusal::AddonLineTooLong: return "a line of the add-on's roster is too long for this rule set";
    case Refusal::GameLineTooLong: return "a line of " + shown_path(plan.file) + " is too long for this rule set";
    case Refusal::FileNotWritten: return shown_path(plan.file) + " cannot be written";
  }
  return "";
}

// Checks one planned file against the game folder after the installation; the log line.
std::string verified(const PlannedFile& f, const InstallPlan& plan, const std::string& title, const std::string& private_file,
                     bool& ok) {
  const std::string path = plan.game_prefix + f.target;
  bool good = false;
  std::string done;
  switch (f.kind) {
    case PlannedKind::List: {
      LineList list = listecharger(path.c_str());
      const uint32_t n = listecompter(list);
      // Good when the list has at least one line and the line at its count reads as the title.
      good = n > 0 && listelire(list, n) == title;
      done = f.action == FileAction::Append ? "appended" : "created";
      break;
    }
    case PlannedKind::Roster: {
      unsigned count = 0;
      // The roster is stored scrambled: it is unscrambled into the private file and its lines
      // counted, which must equal the game's plus the add-on's characters, e.g. 120 + 8 = 128.
      good = unscramble_roster(path, private_file) == ScrambleResult::Done && count_lines(private_file, count) &&
             count == plan.game_characters + plan.characters;
      // Removed whether or not the check passed, so the next roster check starts without it.
      sys::remove_file(private_file);
      done = "replaced";
      break;
    }
    case PlannedKind::Image:
      // An image must be a byte-for-byte copy of its source.
      good = same_bytes(f.source, path);
      done = f.action == FileAction::Replace ? "replaced" : "created";
      break;
  }
  if (!good) {
    // ok is only ever cleared, so one mismatch among all files fails the whole check.
    ok = false;
    return "NOT AS PLANNED\t" + shown_path(path) + "\t" + contents(f, plan, title);
  }
  return done + "\t" + shown_path(path) + "\t" + contents(f, plan, title);
}

// What an attempt that did not install left of the game folder, in the maker's words: on the
// console (`log` false) and in the log.
std::string what_became_of_the_game(const InstallReport& report, bool log) {
  // The first matching case wins: another running installation, then files that could not be put
  // back, then the recovery of an earlier installation.
  if (report.another_running) return log ? "nothing written: another installation is running"
                                          : "another installation is running, so nothing was written";
  if (!report.restored) return log ? "files not put back: the message names them and their backups"
                                   : "some files could not be put back: the message names them and their backups";
  switch (report.recovery) {
    case Recovery::Finished: return "an interrupted earlier installation was completed first, nothing else written";
    case Recovery::Undone: return "an interrupted earlier installation was undone first, nothing else written";
    case Recovery::Unfinished: return "an interrupted earlier installation could be finished or undone only in part";
    case Recovery::NothingToDo:
    // Nothing was recovered, so the plain answer below applies.
    case Recovery::Unreadable: break;
  }
  return log ? "nothing written" : "the game folder was left as it was";
}

// The plan, made with private work files so that nothing is written to the add-on or the game.
InstallPlan private_plan(const std::string& folder, const std::string& title, const std::string& private_file) {
  PlanOptions options;
  // Both work files are private ("-addon" appended for the second), so planning writes nothing in
  // the add-on or the game folder.
  options.game_work_file = private_file;
  options.addon_work_file = private_file + "-addon";
  return plan_installation(folder, title, options);
}

}  // namespace

int run_install(const InstallOptions& options, std::ostream& out, std::ostream& err) {
  Flow flow;
  if (options.language) flow.set_language_override(*options.language, 0);
  flow.prepare();
  // From here on the tool prints the installer's texts, in the set of their language.
  console::use_set(character_set_for(kPlatform, flow.language()));
  ConsoleFrontEnd front_end(out, err, options.terminal);
  out << one_line(flow.window_title()) << "\n";
  // The two differ when the catalogue lacks texts for the chosen language and shows another's.
  if (flow.text_language() != flow.language()) {
    out << "The catalogue has no texts in language " << language_label(flow.language()) << ": its texts are shown in language "
        << language_label(flow.text_language()) << ".\n";
  }
  flow.begin(front_end);

  if (options.dry_run) {
    out << "Dry run: nothing is written.\n";
    std::string folder = options.game;
    int code = 1;
    // Both checks must pass, the running test with NotRunning; otherwise code stays 1 and nothing
    // is planned.
    if (check_game_folder(folder, flow.catalogue(), front_end) &&
        test_game_running(folder, flow.catalogue(), front_end) == RunningTest::NotRunning) {
      if (!flow.has_install_title()) {
        front_end.show_message(message(flow.catalogue(), kMessageBoxTitle),
                               notice_text(Notice::NoTitle, flow.language(), {relative_name("texte", "trivelo_avatars.msg")}),
                               MessageKind::InstallFailed);
        // Printed after the installer's own notice, so the maker sees both the message and the
        // file it concerns.
        out << "The add-on has no title line in texte" << kSeparator << "trivelo_avatars.msg: nothing would be written.\n";
      } else {
        const InstallPlan plan = private_plan(folder, flow.install_title(), options.private_file);
        if (plan.proceeds()) {
          print_plan(plan, flow.install_title(), out);
          code = 0;
        } else {
          // A folder that is not the game also gets the installer's refusal message, as in a real
          // run.
          if (plan.refusal == Refusal::NotTheGame) show_folder_refused(flow.catalogue(), front_end);
          out << "The installation would stop: " << refusal_reason(plan) << ".\n";
        }
      }
    } else {
      out << "The installation would stop before writing anything.\n";
    }
    // Every dry-run path finishes the flow before returning.
    flow.finish();
    return code;
  }

  // The real run goes through the Flow's own path: the game folder typed into the path field, then
  // the right button pressed.
  front_end.write_path_field(options.game);
  flow.handle_event(Event::RightButton);
  front_end.end_line();
  // Success is judged by the screen the flow reached, not by the report.
  const bool installed = flow.screen() == Screen::Done;
  const InstallReport report = flow.last_install();

  int code = installed ? 0 : 1;
  if (!installed) {
    err << "The add-on was not installed; " << what_became_of_the_game(report, false) << ".\n";
  } else if (report.completed_interrupted) {
    out << "The interrupted installation of this add-on was completed; it was not installed a second time.\n";
  } else {
    if (report.recovery == Recovery::Finished) out << "An interrupted earlier installation was completed first.\n";
    if (report.recovery == Recovery::Undone) out << "An interrupted earlier installation was undone first.\n";
    out << "Installed " << report.characters << " character(s) after the game's " << report.game_characters << ", "
        << report.copied_images << " image(s) copied.\n";
    for (const std::string& m : report.missing_images) out << "Not copied, missing from the add-on: " << shown_path(m) << "\n";
    print_unsafe(report.unsafe_patterns, out);
  }

  if (!options.log.empty()) {
    std::ofstream log(options.log, std::ios::binary | std::ios::trunc);
    log << "trivelo install, " << platform_name() << " rules\n";
    log << "game folder\t" << shown_path(options.game) << "\n";
    log << "add-on title\t" << (flow.has_install_title() ? flow.install_title() : std::string()) << "\n";
    if (installed && report.completed_interrupted) {
      log << "result\tinstalled: an interrupted installation of this add-on was completed, nothing installed a second time\n";
    } else if (installed) {
      if (report.recovery == Recovery::Finished) log << "earlier\tan interrupted installation was completed first\n";
      if (report.recovery == Recovery::Undone) log << "earlier\tan interrupted installation was undone first\n";
      // What the installation wrote, checked file by file against the game folder.
      InstallPlan plan;
      // The verification plan rebuilds the game prefix from the given folder: the same folder
      // check, with a silent front end so no message shows twice, then cheminterminer, before
      // targets are appended.
      plan.game_prefix = options.game;
      NullFrontEnd silent;
      check_game_folder(plan.game_prefix, flow.catalogue(), silent);  // the folder as the attempt took it
      cheminterminer(plan.game_prefix);
      plan.game_characters = report.game_characters;
      plan.characters = report.characters;
      bool ok = true;
      // Every file the installation reports is checked; any mismatch clears ok.
      for (const PlannedFile& f : report.files) log << verified(f, plan, flow.install_title(), options.private_file, ok) << "\n";
      for (const std::string& m : report.missing_images) log << "missing\t" << shown_path(m) << "\tnot copied\n";
      for (const AvatarPattern& p : report.unsafe_patterns) log << "unsafe pattern\t" << p.text << "\tnot copied\n";
      log << "result\tinstalled, " << report.characters << " character(s), " << report.copied_images << " image(s)\n";
      if (!ok) {
        err << "The game folder does not hold what the installation planned to write: see " << options.log << "\n";
        // The add-on is installed, but a game folder that differs from the plan still makes the
        // exit code 1.
        code = 1;
      }
    } else {
      // A failed run logs the messages it showed, which were recorded even in quiet mode.
      for (const auto& shown : front_end.shown()) log << "message\t" << one_line(shown.body) << "\n";
      log << "result\tnot installed, " << what_became_of_the_game(report, true) << "\n";
    }
    // Checked once after all writes: a log that could not be opened or written makes the exit code
    // 1.
    if (!log) {
      err << "trivelo: cannot write the log " << options.log << "\n";
      code = 1;
    }
  }
  // The Close event and finish() end the flow whether or not the add-on was installed.
  flow.handle_event(Event::Close);
  flow.finish();
  return code;
}

}  // namespace trivelo::cli
