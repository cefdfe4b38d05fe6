// Paths, common to the three builds (the file copy is in system_files.h).
#pragma once

#include <string>

namespace trivelo {

// Ends a folder path with a separator before a file name is added: "/" is appended unless the
// path already ends with ":" or "/" (on Windows also "\"). The empty path becomes "/".
std::string& cheminterminer(std::string& path);

}  // namespace trivelo
