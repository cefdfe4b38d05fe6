// Host replacements of the Win32 calls, for the Windows-rules build on a POSIX host (tests and
// command-line tools): files, the file copy, the folder check, the running-game test, the
// user-interface language and the work folder. Names follow the Windows rules: "\" and "/" both
// separate folders, so every call here turns "\" into "/" before the name reaches the system.
// Files are changed through the POSIX calls themselves (open, unlink, rename, mkdir, fsync), which is
// also what a test can record underneath. No window exists on the host, so the game is never found
// running.
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "messages.h"
#include "stdio_open.h"
#include "system_environment.h"
#include "system_files.h"
#include "system_game.h"
#include "system_lock.h"

namespace trivelo::sys {

namespace fs = std::filesystem;

namespace {

// The host's name for a name written with the Windows rules: Windows takes "\" and "/" alike, so
// the relative names the build writes ("data\perso.dta") reach the same files.
std::string host_name(const std::string& name) {
  std::string result = name;
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  return result;
}

bool sync_path(const std::string& path, int flags) {
  const int fd = ::open(host_name(path).c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return synced;
}

}  // namespace

std::FILE* open_file(const std::string& name, const char* mode) { return std::fopen(host_name(name).c_str(), mode); }

bool exists(const std::string& path) {
  struct stat status;
  return ::lstat(host_name(path).c_str(), &status) == 0;
}

bool is_folder(const std::string& path) {
  struct stat status;
  return ::stat(host_name(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool remove_file(const std::string& path) {
  const int earlier = errno;
  const std::string n = host_name(path);
  struct stat status;
  bool gone;
  if (::lstat(n.c_str(), &status) != 0) gone = errno == ENOENT;
  else if (S_ISDIR(status.st_mode)) return false;
  else gone = ::unlink(n.c_str()) == 0 || errno == ENOENT;
  if (gone) errno = earlier;
  return gone;
}

bool replace_file(const std::string& new_file, const std::string& destination) {
  // rename replaces the destination in one step, whatever its permissions.
  if (is_folder(destination)) return false;
  return ::rename(host_name(new_file).c_str(), host_name(destination).c_str()) == 0;
}

bool create_folder(const std::string& path) {
  ::mkdir(host_name(path).c_str(), 0777);
  return is_folder(path);
}

FileError last_file_error() {
  switch (errno) {
    case ENOENT:
    case ENOTDIR: return FileError::NotFound;
    case EACCES:
    case EPERM:
    case EROFS: return FileError::Denied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileError::DiskFull;
    default: return FileError::Other;
  }
}

bool rename_file(const std::string& from, const std::string& to) {
  const std::string a = host_name(from), b = host_name(to);
#if defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A file system without the no-replace flag: look first (the installer is the only writer here).
  if (exists(to)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(a.c_str(), b.c_str()) == 0;
}

bool move_into_place(const std::string& staged, const std::string& target) {
  if (is_folder(target)) {
    errno = EISDIR;
    return false;
  }
  return ::rename(host_name(staged).c_str(), host_name(target).c_str()) == 0;
}

bool flush_file(const std::string& path) { return sync_path(path, O_RDONLY); }

bool flush_folder(const std::string& folder) {
  return sync_path(folder.empty() ? std::string(".") : folder, O_RDONLY | O_DIRECTORY);
}

// The folder itself is locked: no file is made for it, and the lock goes with the descriptor when
// the process ends, however it ends.
FolderLock::Taken FolderLock::take(const std::string& folder) {
  release();
  const int earlier = errno;
  const int fd = ::open(host_name(folder.empty() ? std::string(".") : folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    errno = earlier;
    return Taken::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    errno = earlier;
    return busy ? Taken::Busy : Taken::Unavailable;
  }
  handle_ = fd;
  held_ = true;
  errno = earlier;
  return Taken::Held;
}

void FolderLock::release() {
  if (!held_) return;
  const int earlier = errno;
  ::close(static_cast<int>(handle_));
  errno = earlier;
  held_ = false;
  handle_ = 0;
}

bool flush_renamed(const std::string& folder, const std::vector<std::string>&) { return flush_folder(folder); }

bool runs_elevated() { return false; }

std::string work_folder() { return "temp\\"; }

bool folder_examinable(const std::string& folder) {
  // Windows lists "dossier\*.*"; an empty text lists the root of the current drive.
  std::error_code ec;
  const std::string n = host_name(folder);
  return fs::is_directory(n.empty() ? std::string("/") : n, ec);
}

bool game_file_present(const std::string& path) {
  // Windows takes the file's size: a folder or a name without a file has none.
  std::error_code ec;
  const fs::path p = host_name(path);
  if (!fs::is_regular_file(p, ec)) return false;
  static_cast<void>(fs::file_size(p, ec));
  return !ec;
}

bool game_running(const std::string&) { return false; }

}  // namespace trivelo::sys

namespace trivelo {

namespace {

// English (United States) unless TRIVELO_UI_LANGUAGE holds a language identifier written in
// hexadecimal, as Windows shows them (040C, 0x0C0A, ...).
uint16_t ui_language_id() {
  const char* text = std::getenv("TRIVELO_UI_LANGUAGE");
  if (text != nullptr && *text != '\0') {
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 16);
    if (errno == 0 && end != text && *end == '\0' && value <= 0xFFFF) return static_cast<uint16_t>(value);
  }
  return 0x0409;
}

}  // namespace

int32_t languedetecter(uint32_t& code_set) {
  code_set = 0;
  return windows_language(ui_language_id());
}

bool fichiercopier2(const char* source_name, const char* destination_name, bool /*keep_date*/) {
  namespace fs = std::filesystem;
  if (source_name == nullptr || destination_name == nullptr) return false;
  const std::string source = sys::host_name(source_name);
  const std::string destination = sys::host_name(destination_name);
  std::error_code ec;
  // Copying a file onto itself would empty it when the destination is truncated.
  if (fs::exists(destination, ec) && fs::equivalent(source, destination, ec)) return false;

  std::FILE* in = std::fopen(source.c_str(), "rb");
  if (in == nullptr) return false;
  std::FILE* out = std::fopen(destination.c_str(), "wb");
  if (out == nullptr) {
    std::fclose(in);
    return false;
  }

  std::vector<char> buffer(1 << 20);
  bool ok = true;
  for (;;) {
    const size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
    if (got > 0 && std::fwrite(buffer.data(), 1, got, out) != got) {
      ok = false;
      break;
    }
    if (got < buffer.size()) {
      if (std::ferror(in)) ok = false;
      break;
    }
  }
  if (std::fclose(out) != 0) ok = false;
  std::fclose(in);

  // Like CopyFileA, the copy keeps the source's modification time, whatever the flag says.
  if (ok) {
    const fs::file_time_type date = fs::last_write_time(source, ec);
    if (ec) ok = false;
    else fs::last_write_time(destination, date, ec);
    if (ec) ok = false;
  }
  // What was written is incomplete: remove it, but never a device or anything else that is not a
  // plain file. What went wrong stays the caller's to ask (errno).
  if (!ok) {
    const int error = errno;
    if (fs::is_regular_file(destination, ec)) fs::remove(destination, ec);
    errno = error;
  }
  return ok;
}

}  // namespace trivelo
