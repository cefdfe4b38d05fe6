// The installer's own texts: what it tells the player in situations the add-on's catalogue has no
// message for, in each catalogue language and in the bytes the build shows for that language.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trivelo {

enum class Notice {
  FileNotRead,
  FileNotWritten,
  NotRestored,
  FolderNotWritable,
  FolderNeedsAdmin,
  DiskFull,
  RosterLineTooLong,
  NoTitle,
  InterruptedUnfinished,
};

std::string notice_text(Notice notice, int32_t language, const std::vector<std::string>& arguments = {});

}  // namespace trivelo
