// The lock that keeps installations apart: a program holds it on a folder from before its recovery
// until its installation attempt has ended, and a second program that asks for it meanwhile is told
// at once that it is busy. It ends with the process that holds it, so a program that is killed
// (End task, a crash) leaves no lock behind on Windows and the POSIX host; on the Amiga family the
// lock's file lies in RAM:, which the next boot clears.
//
// Who implements what, per family (all in system/):
//   call         Win32                          POSIX host                 Amiga family
//   FolderLock   win32.cpp: the folder's lock   posix.cpp: flock on the    amiga_files.cpp: an exclusive
//                file, opened without sharing   folder itself              Lock on the folder's lock file
//                and deleted on close
#pragma once

#include <cstdint>
#include <string>

namespace trivelo::sys {

// Name of the lock file in a locked folder (Win32 and Amiga family; the POSIX host locks the folder
// itself): a name no player, game or other tool picks.
inline constexpr const char* kLockFileName = "trivelo.trivelo-lock";

class FolderLock {
 public:
  enum class Taken {
    Held,        // this program holds the lock now
    Busy,        // another program holds it
    Unavailable  // the folder takes no such lock (missing, read-only, no locks on its file system)
  };

  FolderLock() = default;
  ~FolderLock() { release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // `folder` ends with a separator (or is empty for the current folder). Never waits.
  Taken take(const std::string& folder);
  // Gives the lock up (its file, where there is one, goes with it); nothing when none is held.
  void release();
  bool held() const { return held_; }

 private:
  bool held_ = false;
  intptr_t handle_ = 0;  // the family's handle: a Win32 HANDLE, a descriptor, a BPTR
  std::string file_;     // the lock file, where the family has one
};

}  // namespace trivelo::sys
