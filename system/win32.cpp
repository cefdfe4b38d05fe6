// The Win32 calls: files (the replacement of the game's roster among them), the file copy, the
// folder check (a "*.*" listing and a file size), the running-game test (the game's top-level
// window), the user-interface language, the work folder and the program's rights. Raw files and line
// files go through stdio (stdio_files.cpp), opened here by their names as they are.
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "files.h"
#include "foldercheck.h"
#include "messages.h"
#include "stdio_open.h"
#include "system_environment.h"
#include "system_files.h"
#include "system_game.h"
#include "system_lock.h"

namespace trivelo::sys {

namespace {
DWORD attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }

FileActivityHook g_file_activity_hook = nullptr;

// Tells the hook that a file call starts; the call's error reporting is left untouched.
void file_activity() {
  if (g_file_activity_hook == nullptr) return;
  const DWORD error = GetLastError();
  const int saved_errno = errno;
  g_file_activity_hook();
  SetLastError(error);
  errno = saved_errno;
}
}  // namespace

void set_file_activity_hook(FileActivityHook hook) { g_file_activity_hook = hook; }

std::FILE* open_file(const std::string& name, const char* mode) { return std::fopen(name.c_str(), mode); }

bool exists(const std::string& path) {
  file_activity();
  return attributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool is_folder(const std::string& path) {
  const DWORD a = attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool remove_file(const std::string& path) {
  file_activity();
  const DWORD earlier = GetLastError();
  const int earlier_errno = errno;
  const DWORD a = attributes(path);
  if (a != INVALID_FILE_ATTRIBUTES) {
    if (a & FILE_ATTRIBUTE_DIRECTORY) return false;
    if (a & FILE_ATTRIBUTE_READONLY) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!DeleteFileA(path.c_str()) && attributes(path) != INVALID_FILE_ATTRIBUTES) return false;
  }
  SetLastError(earlier);
  errno = earlier_errno;
  return true;
}

bool replace_file(const std::string& new_file, const std::string& destination) {
  file_activity();
  const DWORD a = attributes(destination);
  if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) return false;
  // A read-only roster is replaced all the same: clear the flag first, put it back if the move fails.
  const bool read_only = a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
  if (read_only) SetFileAttributesA(destination.c_str(), (a & ~FILE_ATTRIBUTE_READONLY) | FILE_ATTRIBUTE_NORMAL);
  if (MoveFileExA(new_file.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED |
                                                          MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  if (read_only) SetFileAttributesA(destination.c_str(), a);
  return false;
}

bool create_folder(const std::string& path) {
  CreateDirectoryA(path.c_str(), nullptr);
  return is_folder(path);
}

FileError last_file_error() {
  switch (GetLastError()) {
    case ERROR_SUCCESS: break;  // a C runtime call: its errno tells
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return FileError::NotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return FileError::Denied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FileError::DiskFull;
    default: return FileError::Other;
  }
  switch (errno) {
    case ENOENT: return FileError::NotFound;
    case EACCES:
    case EROFS: return FileError::Denied;
    case ENOSPC: return FileError::DiskFull;
    default: return FileError::Other;
  }
}

bool rename_file(const std::string& from, const std::string& to) {
  file_activity();
  // Without MOVEFILE_REPLACE_EXISTING the move fails when the new name exists.
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool move_into_place(const std::string& staged, const std::string& target) {
  file_activity();
  if (is_folder(target)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return MoveFileExA(staged.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool flush_file(const std::string& path) {
  file_activity();
  // FlushFileBuffers needs write access; a copy may carry the read-only flag of its source.
  const DWORD a = attributes(path);
  const bool read_only = a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
  if (read_only) SetFileAttributesA(path.c_str(), a & ~FILE_ATTRIBUTE_READONLY);
  const HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  bool flushed = false;
  if (h != INVALID_HANDLE_VALUE) {
    flushed = FlushFileBuffers(h) != FALSE;
    const DWORD error = GetLastError();
    CloseHandle(h);
    SetLastError(error);
  }
  if (read_only) SetFileAttributesA(path.c_str(), a);
  return flushed;
}

bool flush_folder(const std::string& folder) {
  // A handle to the folder takes FlushFileBuffers where the file system allows one (NTFS); FAT and
  // exFAT do not, and there each renamed file's own flush has written its directory entry.
  const DWORD earlier = GetLastError();
  const HANDLE h = CreateFileA(folder.empty() ? "." : folder.c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    FlushFileBuffers(h);
    CloseHandle(h);
  }
  SetLastError(earlier);
  return true;
}

// The lock is the folder's lock file opened with no sharing at all: a second opener is refused with
// a sharing violation. It is deleted when its handle closes, which the system does for a process
// that is ended, so neither the lock nor its file outlives the program.
FolderLock::Taken FolderLock::take(const std::string& folder) {
  release();
  const DWORD earlier = GetLastError();
  const std::string file = folder + kLockFileName;
  Taken taken = Taken::Unavailable;
  for (int attempt = 0;; ++attempt) {
    const HANDLE h = CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      handle_ = reinterpret_cast<intptr_t>(h);
      file_ = file;
      held_ = true;
      taken = Taken::Held;
      break;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
      taken = Taken::Busy;
      break;
    }
    // A lock file that exists but cannot be opened is being deleted by the program that held it:
    // gone in a moment. One that stays so belongs to a program that still holds it.
    if (error == ERROR_ACCESS_DENIED && attributes(file) != INVALID_FILE_ATTRIBUTES) {
      if (attempt < 10) {
        Sleep(20);
        continue;
      }
      taken = Taken::Busy;
    }
    break;
  }
  SetLastError(earlier);
  return taken;
}

void FolderLock::release() {
  if (!held_) return;
  const DWORD earlier = GetLastError();
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
  SetLastError(earlier);
  held_ = false;
  handle_ = 0;
  file_.clear();
}

bool flush_renamed(const std::string& folder, const std::vector<std::string>& files) {
  bool flushed = true;
  for (const std::string& file : files) flushed = flush_file(file) && flushed;
  return flush_folder(folder) && flushed;
}

bool runs_elevated() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  const bool elevated = GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
                        elevation.TokenIsElevated != 0;
  CloseHandle(token);
  return elevated;
}

std::string work_folder() { return "temp\\"; }

bool folder_examinable(const std::string& folder) {
  std::string pattern = folder;
  cheminterminer(pattern);
  pattern += "*.*";
  WIN32_FIND_DATAA data;
  const HANDLE h = FindFirstFileA(pattern.c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindClose(h);
  return true;
}

bool game_file_present(const std::string& path) {
  // The file's size can be taken: a name without a file, or a folder, has none.
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
  return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool game_running(const std::string&) {
  // Every top-level window with the game's title, as FindWindowA matches it, except this
  // process's own: the installer's window carries that very title when message 1 is the game's
  // name and no title line matches the language.
  const DWORD self = GetCurrentProcessId();
  HWND window = nullptr;
  while ((window = FindWindowExA(nullptr, window, nullptr, kGameWindowTitle)) != nullptr) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != self) return true;
  }
  return false;
}

}  // namespace trivelo::sys

namespace trivelo {

int32_t languedetecter(uint32_t& code_set) {
  // Windows texts need no code set: the catalogue's bytes go to the ANSI calls unchanged.
  code_set = 0;
  return windows_language(static_cast<uint16_t>(GetUserDefaultUILanguage()));
}

bool fichiercopier2(const char* source, const char* destination, bool /*keep_date*/) {
  sys::file_activity();
  // CopyFileA replaces an existing destination, keeps the modification time and removes what it
  // wrote when the copy fails half-way.
  if (source == nullptr || destination == nullptr) return false;
  return CopyFileA(source, destination, FALSE) != FALSE;
}

}  // namespace trivelo
