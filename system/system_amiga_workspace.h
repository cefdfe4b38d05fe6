// The Amiga family's workspace in RAM: and its asl requesters; only MorphOS and AmigaOS 4 build
// these (Windows keeps its work files in "temp\" and has its own folder dialog in the shell).
//
// Who implements what, per family (all in system/):
//   call                                     Win32   POSIX host   Amiga family
//   temporairecreer, temporairesupprimer,    -       -            amiga.cpp
//   workspace_path
//   fichierdemander, dossierdemander         -       -            amiga.cpp
#pragma once

#include <dos/dos.h>

#include <string>

namespace trivelo {

// Folder that holds the workspaces of this maker's programs, and the program name of the installer.
inline constexpr const char* kMakerFolder = "RAM:T/Felgrove";
inline constexpr const char* kProgramName = "Trivelo_Extension";

// Creates (or reuses) RAM:T/Felgrove/<name> and holds a shared lock on it. On failure `error`
// holds "Can't create ..." with a line end and the result is false.
bool temporairecreer(const char* name, std::string& error, BPTR& lock);

// Releases the lock and removes the workspace and the maker folder when they are empty.
void temporairesupprimer(const char* name, BPTR lock);

// The workspace folder of the program, ending in "/".
std::string workspace_path(const char* name);

// asl file requester: the chosen drawer and file as one path (AmigaOS 4), or the chosen drawer
// ending in a separator (MorphOS); false when cancelled or when no requester could be made.
bool fichierdemander(const char* title, const char* folder, std::string& result);
bool dossierdemander(const char* title, const char* folder, std::string& result);

}  // namespace trivelo
