// The installer's own texts: what the player is told when an installation goes wrong in a way the
// add-on's catalogue has no message for. Each text exists in every catalogue language and comes
// out in the bytes the build's screen expects (see character_sets.h); the title shown above it is
// the catalogue's, not one of these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform.h"

namespace trivelo {

// Each situation and the arguments its text takes, in order.
enum class Notice {
  FileNotRead,            // {file}: the add-on was not installed; the game is as it was
  FileNotWritten,         // {file}: the add-on was not installed; the game is as it was
  NotRestored,            // {files, backups}: one name a line in each; the backups must be kept
  FolderNotWritable,      // {folder}: nothing was changed
  FolderNeedsAdmin,       // {folder}: Windows: start the installer as administrator; elsewhere
                          //   the same text as FolderNotWritable (there is no administrator)
  DiskFull,               // {folder}: nothing was changed; free some space
  RosterLineTooLong,      // {file, limit}: nothing was installed
  NoTitle,                // {file}: the add-on's title file names no title; nothing was installed
  InterruptedUnreadable,  // {journal}: an earlier installation left a record that cannot be read or
                          //   trusted; nothing was changed
  InterruptedUnfinished,  // {journal}: an earlier installation could be finished or undone only in
                          //   part; its record and files are kept; try again
  AnotherInstallation,    // {}: another installation is running; nothing was changed; wait, then
                          //   press the button again
  InterruptedCompleted,   // {}: this add-on's interrupted installation has been completed: installed
  EarlierCompleted,       // {}: a paragraph put before another text: an interrupted installation
                          //   was completed first
  EarlierUndone,          // {}: the same, when it was undone
};

// The text for the build's own platform (kPlatform from platform.h).
std::string notice_text(Notice notice, int32_t language, const std::vector<std::string>& arguments = {});
// The same for any platform's rules, so one host test checks every build's bytes.
std::string notice_text(Platform platform, Notice notice, int32_t language,
                        const std::vector<std::string>& arguments = {});

// The UTF-8 source of a text as notice_text uses it for that platform and language (fallback
// applied), with its arguments still marked {0}, {1}. For tests that check every text converts.
const char* notice_source(Platform platform, Notice notice, int32_t language);

}  // namespace trivelo
