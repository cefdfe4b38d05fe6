// What stopped a step of an installation: the file at fault and why, as the system reported it.
#pragma once

#include <string>

#include "system_files.h"

namespace trivelo {

struct FileFault {
  std::string file;      // as the rule set names it
  bool reading = false;  // reading it failed (otherwise writing, renaming or removing it)
  sys::FileError error = sys::FileError::Other;

  // Records the fault of the call that has just failed.
  void set(const std::string& path, bool read) {
    error = sys::last_file_error();
    file = path;
    reading = read;
  }
};

}  // namespace trivelo
