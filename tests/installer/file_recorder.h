// A recording layer under the file calls of the build: every change made to the files of one folder
// while it records, as the system calls that made it. The Windows-rules build on a Linux host
// records the libc calls of its file layer (the test program is linked with -Wl,--wrap= for them);
// the Amiga-family builds record the dos.library calls through the stand-in's file observer. A Close
// makes nothing durable on either: the data of a file reaches the disk at its fsync, or on the Amiga
// family at a flush of its volume, since the file systems there keep written blocks in their caches
// after a Close.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace trivelo::test {

struct FileOp {
  enum Kind {
    Open,        // a file opened for writing; created when missing
    Write,       // bytes written through an open file
    Sync,        // a file's data written through to the disk (fsync)
    Close,       // an open file closed
    Rename,      // `path` renamed to `to`, which it replaces
    Remove,      // a file (or an empty folder) removed
    MakeDir,     // a folder created
    SyncFolder,  // a folder flushed (fsync of a folder)
    SyncVolume,  // the volume that holds the folder flushed (ACTION_FLUSH): every file's data written out
    Unmodelled,  // a change the recording cannot describe (`path` says what): the test must fail
  };
  Kind kind = Unmodelled;
  std::string path;  // relative to the recorded folder, with "/" ("." for the folder itself)
  std::string to{};  // Rename
  uintptr_t handle = 0;  // Open, Write, Close
  bool truncate = false;  // Open: the file is emptied
  bool append = false;    // Open: every write goes to the end
  long long offset = -1;  // Write: where the bytes went; -1: where the previous write ended
  std::string bytes{};    // Write

  std::string describe() const;
};

// False when this build has no recording layer (the Windows-rules build off a Linux host).
bool recording_available();
// Starts recording changes under the host folder; names outside it are not recorded.
void start_recording(const std::filesystem::path& folder);
// Stops and returns what was recorded, in order.
std::vector<FileOp> stop_recording();

}  // namespace trivelo::test
