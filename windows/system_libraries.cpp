#include "system_libraries.h"

#include <string>

namespace trivelo::win {

namespace {

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
using SetDllDirectoryFunction = BOOL(WINAPI*)(LPCSTR);

// The LOAD_LIBRARY_SEARCH_* flags came with SetDefaultDllDirectories: a system that has one takes
// the other.
bool search_flags_taken() {
  static const bool taken =
      library_function<SetDefaultDllDirectoriesFunction>(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories") !=
      nullptr;
  return taken;
}

}  // namespace

bool library_search_restrict() {
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  const auto set_default = library_function<SetDefaultDllDirectoriesFunction>(kernel, "SetDefaultDllDirectories");
  if (set_default != nullptr && set_default(LOAD_LIBRARY_SEARCH_SYSTEM32)) return true;
  // Older systems: an empty DLL folder takes the current folder out of the search order.
  const auto set_folder = library_function<SetDllDirectoryFunction>(kernel, "SetDllDirectoryA");
  if (set_folder != nullptr) set_folder("");
  return false;
}

HMODULE system_library_load(const char* name) {
  if (search_flags_taken()) {
    HMODULE library = LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library != nullptr || GetLastError() != ERROR_INVALID_PARAMETER) return library;
  }
  char folder[MAX_PATH];
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  std::string path(folder, length);
  if (path.back() != '\\') path += '\\';
  path += name;
  return LoadLibraryA(path.c_str());
}

HMODULE common_controls_load() { return LoadLibraryA("comctl32.dll"); }

}  // namespace trivelo::win
