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

int32_t languedetecter(uint32_t& jeu) {
  int32_t langue = kAnglais;
  jeu = 0;

  // locale.library is opened for this call only; whatever base (and interface) the program already
  // holds is given back afterwards.
  auto* const base_appelant = LocaleBase;
#if defined(__amigaos4__)
  struct LocaleIFace* interface_appelant = ILocale;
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
        const LangueAmiga resultat =
            langue_amiga(kPlatform, reinterpret_cast<const char*>(locale->loc_LanguageName), locale->loc_CodeSet);
        langue = resultat.langue;
        jeu = resultat.jeu;
        CloseLocale(locale);
      }
#if defined(__amigaos4__)
      DropInterface(reinterpret_cast<struct Interface*>(ILocale));
    }
#endif
    CloseLibrary(reinterpret_cast<struct Library*>(LocaleBase));
  }

  LocaleBase = base_appelant;
#if defined(__amigaos4__)
  ILocale = interface_appelant;
#endif
  return langue;
}

// ---- Workspace ---------------------------------------------------------------------------------------

std::string temporairechemin(const char* nom) {
  return std::string(kDossierFabricant) + "/" + (nom != nullptr ? nom : "") + "/";
}

bool temporairecreer(const char* nom, std::string& erreur, BPTR& verrou) {
  erreur.clear();
  verrou = 0;

  BPTR fabricant = Lock(kDossierFabricant, SHARED_LOCK);
  if (fabricant == 0) fabricant = CreateDir(kDossierFabricant);
  if (fabricant == 0) {
    erreur = std::string("Can't create ") + kDossierFabricant + "\n";
    return false;
  }
  UnLock(fabricant);

  const std::string chemin = std::string(kDossierFabricant) + "/" + (nom != nullptr ? nom : "");
  BPTR espace = Lock(chemin.c_str(), SHARED_LOCK);
  if (espace == 0) espace = CreateDir(chemin.c_str());
  if (espace != 0) {
    // CreateDir gives an exclusive lock: the workspace is held with a shared one, like any reader.
    UnLock(espace);
    verrou = Lock(chemin.c_str(), SHARED_LOCK);
    if (verrou != 0) return true;
    DeleteFile(chemin.c_str());  // only when empty, so nothing of an earlier run is lost
  }
  DeleteFile(kDossierFabricant);  // removed only when empty: other programs' workspaces stay
  erreur = "Can't create" + chemin + "\n";
  return false;
}

void temporairesupprimer(const char* nom, BPTR verrou) {
  if (verrou != 0) UnLock(verrou);
  const std::string chemin = std::string(kDossierFabricant) + "/" + (nom != nullptr ? nom : "");
  // Each removes its folder only when it is empty; a failure leaves the folder where it is.
  DeleteFile(chemin.c_str());
  DeleteFile(kDossierFabricant);
}

// ---- Requesters ----------------------------------------------------------------------------------------

namespace {

// Shows an asl file requester; false when it is cancelled or cannot be made. The result is the
// chosen drawer ending in a separator (unless empty), followed by the file name when asked for.
bool requetedemander(const char* titre, const char* dossier, bool avec_fichier, std::string& resultat) {
  struct TagItem etiquettes[3];
  int n = 0;
  if (titre != nullptr) etiquettes[n++] = {ASLFR_TitleText, reinterpret_cast<ULONG>(titre)};
  if (dossier != nullptr) etiquettes[n++] = {ASLFR_InitialDrawer, reinterpret_cast<ULONG>(dossier)};
  etiquettes[n] = {TAG_DONE, 0};

  struct FileRequester* requete = static_cast<struct FileRequester*>(AllocAslRequest(ASL_FileRequest, etiquettes));
  if (requete == nullptr) return false;
  if (!AslRequest(requete, nullptr)) {
    FreeAslRequest(requete);
    return false;
  }

  std::string chemin = requete->fr_Drawer != nullptr ? reinterpret_cast<const char*>(requete->fr_Drawer) : "";
  if (!chemin.empty() && chemin.back() != ':' && chemin.back() != '/') chemin.push_back('/');
  if (avec_fichier && requete->fr_File != nullptr) chemin += reinterpret_cast<const char*>(requete->fr_File);
  FreeAslRequest(requete);
  resultat = chemin;
  return true;
}

}  // namespace

bool fichierdemander(const char* titre, const char* dossier, std::string& resultat) {
  return requetedemander(titre, dossier, true, resultat);
}

bool dossierdemander(const char* titre, const char* dossier, std::string& resultat) {
  return requetedemander(titre, dossier, false, resultat);
}

}  // namespace trivelo

namespace trivelo::systeme {

namespace {

// A shared lock on the name can be obtained: the name exists and nobody holds it exclusively.
bool shared_lock_granted(const std::string& chemin) {
  BPTR verrou = Lock(chemin.c_str(), SHARED_LOCK);
  if (!verrou) return false;
  UnLock(verrou);
  return true;
}

}  // namespace

bool runs_elevated() { return false; }

std::string zone_travail() { return temporairechemin(kNomProgramme); }

bool folder_examinable(const std::string& dossier) { return shared_lock_granted(dossier); }

bool game_file_present(const std::string& chemin) { return shared_lock_granted(chemin); }

#if defined(__amigaos4__)

// The running game registers itself with application.library under its identifier.
bool jeu_en_cours(const std::string&) {
  if (IApplication != nullptr) return FindApplication(FINDAPP_AppIdentifier, (ULONG)kGameAppIdentifier, TAG_DONE) != 0;
  // Not opened by the shell: open it for this one question.
  bool trouve = false;
  struct Library* base = OpenLibrary("application.library", 50);
  if (base == nullptr) return false;
  ApplicationBase = base;
  IApplication = reinterpret_cast<struct ApplicationIFace*>(GetInterface(base, "application", 2, nullptr));
  if (IApplication != nullptr) {
    trouve = FindApplication(FINDAPP_AppIdentifier, (ULONG)kGameAppIdentifier, TAG_DONE) != 0;
    DropInterface(reinterpret_cast<struct Interface*>(IApplication));
  }
  IApplication = nullptr;
  ApplicationBase = nullptr;
  CloseLibrary(base);
  return trouve;
}

#else

namespace {

// File part of a command name ("Work:Games/Trivelo" gives "Trivelo"); AmigaDOS names ignore case.
bool commande_du_jeu(const char* texte, size_t longueur) {
  size_t debut = 0;
  for (size_t i = 0; i < longueur; ++i) {
    if (texte[i] == ':' || texte[i] == '/') debut = i + 1;
  }
  const char* jeu = game_file_name();
  if (longueur - debut != std::strlen(jeu)) return false;
  for (size_t i = debut; i < longueur; ++i) {
    if (std::tolower(static_cast<unsigned char>(texte[i])) != std::tolower(static_cast<unsigned char>(jeu[i - debut]))) {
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
bool jeu_en_cours(const std::string&) {
  bool trouve = false;
  Forbid();
  if (FindTask(game_file_name()) != nullptr) trouve = true;
  const ULONG dernier = MaxCli();
  for (ULONG n = 1; !trouve && n <= dernier; ++n) {
    struct Process* processus = FindCliProc(n);
    if (processus == nullptr || !processus->pr_CLI) continue;
    auto* cli = static_cast<struct CommandLineInterface*>(BADDR(processus->pr_CLI));
    if (cli == nullptr || !cli->cli_CommandName) continue;
    const auto* bstr = static_cast<const unsigned char*>(BADDR(cli->cli_CommandName));
    if (bstr != nullptr && commande_du_jeu(reinterpret_cast<const char*>(bstr + 1), bstr[0])) trouve = true;
  }
  Permit();
  return trouve;
}

#endif

}  // namespace trivelo::systeme
