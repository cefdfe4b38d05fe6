#include "output_file.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace trivelo::cli {

namespace fs = std::filesystem;

namespace {

#if defined(_WIN32)
// The DOS device names Windows keeps in every folder (NUL, CON, COM1, ...): written through.
bool is_device_name(const std::string& name) {
  std::string stem = fs::path(name).filename().string();
  stem = stem.substr(0, stem.find('.'));
  for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (stem == "NUL" || stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "CONIN$" || stem == "CONOUT$") {
    return true;
  }
  return stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) && stem[3] >= '1' && stem[3] <= '9';
}
#endif

void binary_mode(std::FILE* stream) {
#if defined(_WIN32)
  _setmode(_fileno(stream), _O_BINARY);
#else
  (void)stream;
#endif
}

bool write_all(std::FILE* file, std::string_view bytes) {
  return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// Writes a file in one go and makes its data durable before it is closed.
bool write_durable(const fs::path& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  if (file == nullptr) return false;
  bool good = write_all(file, bytes) && std::fflush(file) == 0;
#if defined(_WIN32)
  good = good && _commit(_fileno(file)) == 0;
#else
  good = good && ::fsync(fileno(file)) == 0;
#endif
  return std::fclose(file) == 0 && good;
}

bool replace(const fs::path& from, const fs::path& to) {
#if defined(_WIN32)
  // A read-only file is replaced too, as a rename replaces it on POSIX systems.
  const DWORD attributes = GetFileAttributesW(to.wstring().c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    SetFileAttributesW(to.wstring().c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  }
  return MoveFileExW(from.wstring().c_str(), to.wstring().c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
  return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

}  // namespace

std::string beside_name(const std::string& name) { return name + ".trivelo-new"; }

bool read_input(const std::string& name, std::string& bytes, std::string& error) {
  std::ostringstream all;
  if (name == kStandardStream) {
    binary_mode(stdin);
    char block[65536];
    for (size_t n; (n = std::fread(block, 1, sizeof block, stdin)) > 0;) all.write(block, static_cast<std::streamsize>(n));
    if (std::ferror(stdin)) {
      error = "standard input cannot be read";
      return false;
    }
    bytes = all.str();
    return true;
  }
  std::error_code ec;
  if (fs::is_directory(name, ec)) {
    error = name + " is a folder";
    return false;
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    error = name + " cannot be opened";
    return false;
  }
  all << in.rdbuf();
  if (in.bad()) {
    error = name + " cannot be read";
    return false;
  }
  bytes = all.str();
  return true;
}

bool write_output(const std::string& name, std::string_view bytes, std::string& error) {
  error = name + " cannot be written";
  if (name == kStandardStream) {
    std::cout.flush();
    binary_mode(stdout);
    return write_all(stdout, bytes) && std::fflush(stdout) == 0;
  }
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(name, ec);
  if (status.type() == fs::file_type::directory) {
    error = name + " is a folder";
    return false;
  }
  bool through = status.type() != fs::file_type::not_found && status.type() != fs::file_type::regular;
#if defined(_WIN32)
  through = through || is_device_name(name);
#endif
  if (through) {
    // A device, a pipe or a link: what is there stays; the bytes go where it leads.
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr) return false;
    const bool good = write_all(file, bytes) && std::fflush(file) == 0;
    return std::fclose(file) == 0 && good;
  }
  // Our own name beside the file: a leftover of an interrupted run is ours to replace (a link
  // there is removed, not followed).
  const fs::path beside = beside_name(name);
  fs::remove(beside, ec);
  if (!write_durable(beside, bytes)) {
    fs::remove(beside, ec);
    return false;
  }
  if (status.type() == fs::file_type::regular) fs::permissions(beside, status.permissions(), ec);
  if (!replace(beside, name)) {
    fs::remove(beside, ec);
    return false;
  }
  error.clear();
  return true;
}

}  // namespace trivelo::cli
