// The game folder check and the running-game test: what each family asks its system to decide
// whether a folder holds the game and whether the game runs.
//
// Who implements what, per family (all in system/):
//   call                 Win32                        POSIX host                 Amiga family
//   folder_examinable    win32.cpp: "*.*" listing     posix.cpp: is a folder     amiga.cpp: shared lock
//   game_file_present    win32.cpp: file size         posix.cpp: plain file      amiga.cpp: shared lock
//   game_running         win32.cpp: game's window     posix.cpp: never           amiga.cpp: application
//                                                                                (AmigaOS 4), process
//                                                                                (MorphOS)
#pragma once

#include <string>

namespace trivelo::sys {

// The folder can be examined. Windows: a listing of the folder with the pattern "*.*" can be
// started (an empty name lists the root of the current drive). Amiga family: a shared lock on the
// name can be obtained, whether it names a drawer or a file (the empty name locks the current
// drawer).
bool folder_examinable(const std::string& folder);

// The game's program file is there. Windows: the size of the name can be taken and it is no
// folder. Amiga family: a shared lock on the name can be obtained, whether it names a file or a
// drawer; a game that holds its file exclusively refuses it.
bool game_file_present(const std::string& path);

// Whether the game is running: Windows looks for its window (one of another process), AmigaOS 4
// for its application, MorphOS for its process. The game file path is only used by MorphOS.
bool game_running(const std::string& game_file);

}  // namespace trivelo::sys
