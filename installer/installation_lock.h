// One installation at a time. Before it recovers anything, an installation takes the lock of its
// work files and, where other installers may write the same game folder, the lock of the game
// folder; it holds them until the attempt has ended. A second installer that finds either taken is
// refused at once, before anything is touched: two installations never share the work files, the
// journal, the staged names or the game's files, and no run's recovery ever meets another run's
// commit in flight.
//
// Windows rules: the work files lie in the add-on's own temp folder, so the game folder is locked
// too (two add-ons into one game). Amiga family: every installer of every add-on shares the one
// workspace in RAM:, so its lock keeps all installations on the machine apart.
#pragma once

#include <string>

#include "system_lock.h"

namespace trivelo {

class InstallationLock {
 public:
  // False when another installation holds one of the locks; none is held then. A folder that takes
  // no lock at all (missing, read-only) is not a reason to refuse: the installation then fails on
  // writing there, with the message that says why.
  bool take(const std::string& game_prefix);
  void release();

 private:
  sys::FolderLock work_;
  sys::FolderLock game_;
};

}  // namespace trivelo
