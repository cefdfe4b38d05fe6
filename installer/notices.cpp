// Temporary English texts until the translated table lands.
#include "notices.h"

namespace trivelo {

std::string notice_text(Notice notice, int32_t, const std::vector<std::string>& a) {
  auto arg = [&a](size_t i) { return i < a.size() ? a[i] : std::string(); };
  switch (notice) {
    case Notice::FileNotRead: return "The add-on could not be installed: " + arg(0) + " could not be read. The game was left as it was.";
    case Notice::FileNotWritten: return "The add-on could not be installed: " + arg(0) + " could not be written. The game was left as it was.";
    case Notice::NotRestored: return "The add-on could not be installed, and these files could not be put back:\n" + arg(0) + "\nTheir earlier versions are kept as:\n" + arg(1);
    case Notice::FolderNotWritable: return "The game folder " + arg(0) + " cannot be written to. The game was left as it was.";
    case Notice::FolderNeedsAdmin: return "The game folder " + arg(0) + " is protected. Start the installer as administrator.";
    case Notice::DiskFull: return "The disk of " + arg(0) + " is full. The game was left as it was.";
    case Notice::RosterLineTooLong: return "A line of " + arg(0) + " is longer than " + arg(1) + " bytes. The game was left as it was.";
    case Notice::NoTitle: return "The add-on has no title in " + arg(0) + ". Nothing was installed.";
    case Notice::InterruptedUnfinished: return "An earlier installation was interrupted and cannot be finished: " + arg(0) + ". Nothing was changed.";
  }
  return {};
}

}  // namespace trivelo
