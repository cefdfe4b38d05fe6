// The libraries the shell loads while it runs (shell32, msimg32, uxtheme) come from the system
// folder only. Windows looks for a library loaded by its bare name in the program's own folder
// first, and none of these is on its list of known libraries: an add-on folder unpacked into a
// downloads folder that also holds a planted msimg32.dll would otherwise run that file's code.
#pragma once

#include <windows.h>

namespace trivelo::win {

// Called once at start, before any library is loaded: from then on every library the process
// loads by name, those that system libraries load for themselves included, is searched in the
// system folder alone (SetDefaultDllDirectories, looked up at run time: Windows 8 and later, and
// Windows 7 with its update KB2533623). Where the system lacks it, the current folder at least
// leaves the search order. True when the search is restricted to the system folder.
bool library_search_restrict();

// Loads a system library, named without a folder ("msimg32.dll"), from the system folder alone:
// with LOAD_LIBRARY_SEARCH_SYSTEM32 where the system takes that flag, otherwise by its full path in
// the system folder. Nothing when it is not there.
HMODULE system_library_load(const char* name);

// Loads the common controls by their bare name, which the program's manifest turns into version 6
// (visual styles) from the system's side-by-side store; with the search restricted, nothing beside
// the program stands in for them. They are loaded here rather than linked with the program: a
// library linked with it is loaded, with the libraries it loads at once, before any code of the
// program runs and can restrict the search. Nothing when they cannot be loaded.
HMODULE common_controls_load();

// A function of a loaded library, as the type the caller gives it; nothing when it is missing.
template <typename Function>
Function library_function(HMODULE library, const char* name) {
  if (library == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace trivelo::win
