// The installation proper: registers the add-on's title in the game's list of installed add-ons,
// merges the add-on's characters into the game's scrambled roster and copies the add-on's avatar
// images into the game's data folder under the numbers that follow the game's characters. The
// gauge follows the work from 15 to 30 + n * floor(70 / n).
//
// It runs as one transaction, one installation at a time: the installation lock is taken first
// (another installation running: refused, nothing touched); an interrupted earlier installation is
// finished or undone (one of this same add-on that is finished now ends the attempt: installed); the
// plan decides everything before the game folder is written to; every file is written whole under a
// name of its own and flushed to the disk, and only then renamed into place, with a journal that
// lets the next run finish the renames. A failure leaves the game as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend.h"
#include "install_plan.h"
#include "line_list.h"
#include "recovery.h"

namespace trivelo {

enum class InstallOutcome {
  Installed,  // every step done; the caller shows the done screen
  Refused,    // stopped before anything was written; a message has been shown
  Failed,     // a step failed; what was written is undone as far as it could be and a message has been shown
};

struct InstallReport {
  InstallOutcome outcome = InstallOutcome::Failed;
  unsigned characters = 0;        // n, the add-on's characters appended to the roster
  unsigned game_characters = 0;   // c, the game's characters before the merge
  unsigned copied_images = 0;
  std::vector<PlannedFile> files;           // what the plan wrote (or would have written)
  std::vector<std::string> missing_images;  // images the patterns name but the add-on lacks: not copied
  std::vector<AvatarPattern> unsafe_patterns;  // patterns that would write outside the game's data folder
  std::string failure;            // the body of the message shown when it was not installed

  // What the attempt found and did before its own installation.
  bool another_running = false;  // Refused: another installation holds the lock; nothing was touched
  Recovery recovery = Recovery::NothingToDo;  // an interrupted installation finished, undone, or left
  // Installed: the interrupted installation that was finished was this add-on's, so the add-on was
  // not installed a second time (the counts and files above are then empty).
  bool completed_interrupted = false;
  // Failed: false when files could not be put back; their backups are named in `failure`.
  bool restored = true;
};

// `title` is the line registered in the game's list of installed add-ons; `language` chooses the
// language of the installer's own messages, whose title is the catalogue's message 15.
InstallReport install_addon(const std::string& game_folder, const std::string& title, const LineList& catalogue,
                            int32_t language, FrontEnd& front_end);

}  // namespace trivelo
