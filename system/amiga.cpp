// The other system calls on MorphOS and AmigaOS 4: the language of the default locale, the
// workspace in RAM: and the asl requesters, the folder check (shared locks), the running-game test
// (application.library on AmigaOS 4, the process list on MorphOS), the work folder and the
// program's rights. One source for both systems: on AmigaOS 4 the bare calls are the SDK's inline
// macros onto the interfaces; on MorphOS they go through the library bases.
#if defined(__amigaos4__)
#define __USE_INLINE__
#endif

#include <cctype>
#include <cstring>
#include <string>

#include <dos/dos.h>
#include <dos/dostags.h>
#include <exec/memory.h>
#include <libraries/asl.h>
#include <libraries/locale.h>
#include <proto/asl.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <proto/locale.h>
#if defined(__amigaos4__)
#include <proto/application.h>
#endif

#include "foldercheck.h"
#include "messages.h"
#include "system_amiga_workspace.h"
#include "system_environment.h"
#include "system_game.h"

// locale.library is opened here, for the language choice only: its base (and interface) are ours.
#if defined(__amigaos4__)
struct Library* LocaleBase = nullptr;
struct LocaleIFace* ILocale = nullptr;
#else
struct LocaleBase* LocaleBase = nullptr;
#endif

namespace trivelo {

// ---- Language ---------------------------------------------------------------------------------------

int32_t languedetecter(uint32_t& code_set) {
  int32_t language = kEnglish;
  code_set = 0;

  // locale.library is opened for this call only; whatever base (and interface) the program already
  // holds is given back afterwards.
  auto* const caller_base = LocaleBase;
#if defined(__amigaos4__)
  struct LocaleIFace* caller_interface = ILocale;
#endif

#if defined(__amigaos4__)
  LocaleBase = OpenLibrary("locale.library", 0);
#else
  LocaleBase = reinterpret_cast<struct LocaleBase*>(OpenLibrary("locale.library", 0));
#endif
  if (LocaleBase != nullptr) {
#if defined(__amigaos4__)
    ILocale = reinterpret_cast<struct LocaleIFace*>(GetInterface(LocaleBase, "main", 1, nullptr));
    if (ILocale != nullptr) {
#endif
      struct Locale* locale = OpenLocale(nullptr);
      if (locale != nullptr) {
        const AmigaLanguage result =
            amiga_language(kPlatform, reinterpret_cast<const char*>(locale->loc_LanguageName), locale->loc_CodeSet);
        language = result.language;
        code_set = result.code_set;
        CloseLocale(locale);
      }
#if defined(__amigaos4__)
      DropInterface(reinterpret_cast<struct Interface*>(ILocale));
    }
#endif
    CloseLibrary(reinterpret_cast<struct Library*>(LocaleBase));
  }

  LocaleBase = caller_base;
#if defined(__amigaos4__)
  ILocale = caller_interface;
#endif
  return language;
}

// ---- Workspace ---------------------------------------------------------------------------------------

std::string workspace_path(const char* name) {
  return std::string(kMakerFolder) + "/" + (name != nullptr ? name : "") + "/";
}

namespace {

// A shared lock on the drawer, which is made first when it is missing. Another program that shares
// RAM: (a second installer) may make or remove the same drawer at this very moment: while its
// CreateDir holds the new drawer exclusively, or its DeleteFile holds it for the removal, the Lock
// is refused; a drawer that goes meanwhile is made again. Zero, with IoErr() telling why, when the
// drawer can be neither locked nor made (its parent gone: ERROR_DIR_NOT_FOUND).
BPTR shared_drawer_lock(const char* path) {
  for (int tries = 0; tries < 250; ++tries) {
    BPTR lock = Lock(path, SHARED_LOCK);
    if (lock != 0) return lock;
    LONG error = IoErr();
    if (error == ERROR_OBJECT_NOT_FOUND) {
      BPTR made = CreateDir(path);
      if (made != 0) {
        // CreateDir gives an exclusive lock: the drawer is held with a shared one, like any reader.
        UnLock(made);
        continue;
      }
      error = IoErr();
      if (error != ERROR_OBJECT_EXISTS && error != ERROR_OBJECT_IN_USE) return 0;
    } else if (error != ERROR_OBJECT_IN_USE) {
      return 0;
    }
    Delay(1);
  }
  return 0;
}

}  // namespace

bool temporairecreer(const char* name, std::string& error, BPTR& lock) {
  error.clear();
  lock = 0;
  const std::string path = std::string(kMakerFolder) + "/" + (name != nullptr ? name : "");

  // A program that shares RAM: and ends at this very moment removes the maker folder and the
  // workspace when they are empty: when the maker folder goes between the steps below, both are
  // taken again.
  for (int attempt = 0; attempt < 10; ++attempt) {
    BPTR maker = shared_drawer_lock(kMakerFolder);
    if (maker == 0) {
      error = std::string("Can't create ") + kMakerFolder + "\n";
      return false;
    }
    UnLock(maker);

    lock = shared_drawer_lock(path.c_str());
    if (lock != 0) return true;
    const LONG why = IoErr();
    if (why != ERROR_OBJECT_NOT_FOUND && why != ERROR_DIR_NOT_FOUND) break;
  }
  DeleteFile(path.c_str());  // only when empty, so nothing of an earlier run is lost
  DeleteFile(kMakerFolder);  // removed only when empty: other programs' workspaces stay
  error = "Can't create" + path + "\n";
  return false;
}

void temporairesupprimer(const char* name, BPTR lock) {
  if (lock != 0) UnLock(lock);
  const std::string path = std::string(kMakerFolder) + "/" + (name != nullptr ? name : "");
  // Each removes its folder only when it is empty; a failure leaves the folder where it is.
  DeleteFile(path.c_str());
  DeleteFile(kMakerFolder);
}

// ---- Requesters ----------------------------------------------------------------------------------------

namespace {

// Shows an asl file requester; false when it is cancelled or cannot be made. The result is the
// chosen drawer ending in a separator (unless empty), followed by the file name when asked for.
bool ask_requester(const char* title, const char* folder, bool with_file, std::string& result) {
  struct TagItem tags[3];
  int n = 0;
  if (title != nullptr) tags[n++] = {ASLFR_TitleText, reinterpret_cast<ULONG>(title)};
  if (folder != nullptr) tags[n++] = {ASLFR_InitialDrawer, reinterpret_cast<ULONG>(folder)};
  tags[n] = {TAG_DONE, 0};

  struct FileRequester* request = static_cast<struct FileRequester*>(AllocAslRequest(ASL_FileRequest, tags));
  if (request == nullptr) return false;
  if (!AslRequest(request, nullptr)) {
    FreeAslRequest(request);
    return false;
  }

  std::string path = request->fr_Drawer != nullptr ? reinterpret_cast<const char*>(request->fr_Drawer) : "";
  if (!path.empty() && path.back() != ':' && path.back() != '/') path.push_back('/');
  if (with_file && request->fr_File != nullptr) path += reinterpret_cast<const char*>(request->fr_File);
  FreeAslRequest(request);
  result = path;
  return true;
}

}  // namespace

bool fichierdemander(const char* title, const char* folder, std::string& result) {
  return ask_requester(title, folder, true, result);
}

bool dossierdemander(const char* title, const char* folder, std::string& result) {
  return ask_requester(title, folder, false, result);
}

}  // namespace trivelo

namespace trivelo::sys {

namespace {

// A shared lock on the name can be obtained: the name exists and nobody holds it exclusively.
bool shared_lock_granted(const std::string& path) {
  BPTR lock = Lock(path.c_str(), SHARED_LOCK);
  if (!lock) return false;
  UnLock(lock);
  return true;
}

}  // namespace

bool runs_elevated() { return false; }

std::string work_folder() { return workspace_path(kProgramName); }

bool folder_examinable(const std::string& folder) { return shared_lock_granted(folder); }

bool game_file_present(const std::string& path) { return shared_lock_granted(path); }

#if defined(__amigaos4__)

// The running game registers itself with application.library under its identifier.
bool game_running(const std::string&) {
  if (IApplication != nullptr) return FindApplication(FINDAPP_AppIdentifier, (ULONG)kGameAppIdentifier, TAG_DONE) != 0;
  // Not opened by the shell: open it for this one question.
  bool found = false;
  struct Library* base = OpenLibrary("application.library", 50);
  if (base == nullptr) return false;
  ApplicationBase = base;
  IApplication = reinterpret_cast<struct ApplicationIFace*>(GetInterface(base, "application", 2, nullptr));
  if (IApplication != nullptr) {
    found = FindApplication(FINDAPP_AppIdentifier, (ULONG)kGameAppIdentifier, TAG_DONE) != 0;
    DropInterface(reinterpret_cast<struct Interface*>(IApplication));
  }
  IApplication = nullptr;
  ApplicationBase = nullptr;
  CloseLibrary(base);
  return found;
}

#else

namespace {

// File part of a command name ("Work:Games/Trivelo" gives "Trivelo"); AmigaDOS names ignore case.
bool is_game_command(const char* text, size_t length) {
  size_t start = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == ':' || text[i] == '/') start = i + 1;
  }
  const char* game_name = game_file_name();
  if (length - start != std::strlen(game_name)) return false;
  for (size_t i = start; i < length; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(game_name[i - start]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

// MorphOS has no application registry to ask. The game runs as a process of its own: started from
// Workbench, the process carries the name of its program file, "Trivelo"; started from a shell, it
// runs in a shell process whose command name ends in "Trivelo". Both are looked up while task
// switching is forbidden, so no process can go away while its name is read. A resident module of
// that name would say nothing: resident modules are system modules, not running programs.
bool game_running(const std::string&) {
  bool found = false;
  Forbid();
  if (FindTask(game_file_name()) != nullptr) found = true;
  const ULONG last = MaxCli();
  for (ULONG n = 1; !found && n <= last; ++n) {
    struct Process* process = FindCliProc(n);
    if (process == nullptr || !process->pr_CLI) continue;
    auto* cli = static_cast<struct CommandLineInterface*>(BADDR(process->pr_CLI));
    if (cli == nullptr || !cli->cli_CommandName) continue;
    const auto* bstr = static_cast<const unsigned char*>(BADDR(cli->cli_CommandName));
    if (bstr != nullptr && is_game_command(reinterpret_cast<const char*>(bstr + 1), bstr[0])) found = true;
  }
  Permit();
  return found;
}

#endif

}  // namespace trivelo::sys
