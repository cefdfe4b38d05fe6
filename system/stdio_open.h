// Inside the system layer only: how the stdio file layer (stdio_files.cpp, built for Win32 and for
// the POSIX host) opens a file. win32.cpp opens the name as it is; posix.cpp turns "\" into "/"
// first.
#pragma once

#include <cstdio>
#include <string>

namespace trivelo::sys {

// std::fopen of the family's file name for `name`; nullptr when it cannot be opened.
std::FILE* open_file(const std::string& name, const char* mode);

}  // namespace trivelo::sys
