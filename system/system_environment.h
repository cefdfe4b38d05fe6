// What the program's surroundings tell it: the user's language, the folder of its work files and
// its rights.
//
// Who implements what, per family (all in system/):
//   call              Win32                      POSIX host                        Amiga family
//   languedetecter    win32.cpp: UI language     posix.cpp: TRIVELO_UI_LANGUAGE    amiga.cpp: locale.library
//   work_folder       win32.cpp: "temp\"         posix.cpp: "temp\"                amiga.cpp: RAM: workspace
//   runs_elevated     win32.cpp: elevated token  posix.cpp: false                  amiga.cpp: false
// The Amiga family's workspace and requesters are in system_amiga_workspace.h.
#pragma once

#include <cstdint>
#include <string>

namespace trivelo {

// Detects the language from the system's locale (before the fallback); sets the text code set
// (always 0 on Windows).
int32_t languedetecter(uint32_t& code_set);

}  // namespace trivelo

namespace trivelo::sys {

// Folder of the work files, ending in a separator: "temp\" in the add-on's folder on Windows, the
// workspace in RAM: on the Amiga family.
std::string work_folder();

// The program runs with administrator rights (an elevated token on Windows). No other system
// grants such rights: false there.
bool runs_elevated();

}  // namespace trivelo::sys
