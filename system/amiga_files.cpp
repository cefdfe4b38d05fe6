// Files on MorphOS and AmigaOS 4, through dos.library: raw files, line files, the file copy, locks,
// and the replacement of the game's roster (dos Rename never replaces an existing object). Line files
// are read with FGets through a fixed buffer (so a longer line arrives in pieces) and keep their LF;
// CR is no line end; written lines end with LF. One source for both systems: on AmigaOS 4 the bare
// calls are the SDK's inline macros onto the interfaces (IDOS->Lock, ...); on MorphOS they go through
// the library bases.
#if defined(__amigaos4__)
#define __USE_INLINE__
#endif

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <dos/dos.h>
#include <dos/dostags.h>
#include <exec/memory.h>
#include <proto/dos.h>
#include <proto/exec.h>

#include "system_files.h"

namespace trivelo {

namespace {
BPTR handle(void* f) { return reinterpret_cast<BPTR>(f); }
}  // namespace

LecteurLignes::LecteurLignes(const char* nom, unsigned tampon) : taille_(tampon) {
  BPTR fh = nom ? Open(nom, MODE_OLDFILE) : 0;
  if (!fh) return;
  fichier_ = reinterpret_cast<void*>(fh);
  ouvert_ = true;
  tampon_ = static_cast<char*>(AllocVec(tampon, MEMF_ANY));
  tampon_pret_ = tampon_ != nullptr;
}

LecteurLignes::~LecteurLignes() {
  if (tampon_) FreeVec(tampon_);
  if (fichier_) Close(handle(fichier_));
}

bool LecteurLignes::suivante(std::string& ligne) {
  ligne.clear();
  if (!fichier_ || !tampon_) return false;
  SetIoErr(0);
  if (FGets(handle(fichier_), reinterpret_cast<STRPTR>(tampon_), taille_) == nullptr) {
    if (IoErr() != 0) erreur_ = true;
    return false;
  }
  ligne.assign(tampon_, std::strlen(tampon_));
  return true;
}

EcrivainLignes::EcrivainLignes(const char* nom) {
  BPTR fh = nom ? Open(nom, MODE_NEWFILE) : 0;
  fichier_ = reinterpret_cast<void*>(fh);
  ouvert_ = fh != 0;
}

EcrivainLignes::~EcrivainLignes() { fermer(); }

void EcrivainLignes::ligne(std::string_view texte) {
  if (!fichier_) return;
  const LONG n = static_cast<LONG>(texte.size());
  if (n > 0 && Write(handle(fichier_), const_cast<char*>(texte.data()), n) != n) erreur_ = true;
  if (Write(handle(fichier_), const_cast<char*>("\n"), 1) != 1) erreur_ = true;
}

bool EcrivainLignes::fermer() {
  if (fichier_) {
    if (!Close(handle(fichier_))) erreur_ = true;
    fichier_ = nullptr;
  }
  return ouvert_ && !erreur_;
}

// ---- File copy ---------------------------------------------------------------------------------------

namespace {

// Copies the whole content through the buffer, piece by piece. False when a read or a write fails
// (a full disk, a read error), so that a partial copy is never taken for a complete one.
bool contenucopier(BPTR entree, BPTR sortie, APTR tampon, LONG taille) {
  LONG lu;
  while ((lu = Read(entree, tampon, taille)) > 0) {
    if (Write(sortie, tampon, lu) != lu) return false;
  }
  return lu == 0;
}

// Opens both files and copies; false when either cannot be opened or the copy fails. A destination
// that was opened but not completely written is deleted again.
bool fichierstransferer(const char* source, const char* destination, APTR tampon, LONG taille) {
  BPTR entree = Open(source, MODE_OLDFILE);
  if (entree == 0) return false;
  BPTR sortie = Open(destination, MODE_NEWFILE);
  if (sortie == 0) {
    Close(entree);
    return false;
  }
  bool complet = contenucopier(entree, sortie, tampon, taille);
  if (!Close(sortie)) complet = false;  // the last buffered write can fail on closing
  Close(entree);
  if (!complet) {
    // What went wrong is the caller's to ask (IoErr), not that of removing the piece written.
    const LONG erreur = IoErr();
    DeleteFile(destination);
    SetIoErr(erreur);
  }
  return complet;
}

}  // namespace

#if defined(__amigaos4__)

bool fichiercopier2(const char* source, const char* destination, bool garder_date) {
  if (source == nullptr || destination == nullptr) return false;
  struct ExamineData* donnees = ExamineObjectTags(EX_StringNameInput, (ULONG)source, TAG_END);
  if (donnees == nullptr) {
    const LONG erreur = IoErr();
    std::fflush(stdout);  // keeps the order of this program's own lines and the system's text
    PrintFault(erreur, nullptr);
    std::printf("[fichiercopier2] le fichier %s n'a pas \xe9t\xe9 trouv\xe9.\n", source);
    return false;
  }

  const ULONG kTailleTampon = 1048577;
  const LONG kTailleLecture = 1048576;
  APTR tampon = AllocVecTags(kTailleTampon, AVT_Type, MEMF_SHARED, TAG_DONE);
  if (tampon == nullptr) {
    FreeDosObject(DOS_EXAMINEDATA, donnees);
    return false;
  }

  const bool complet = fichierstransferer(source, destination, tampon, kTailleLecture);
  if (complet) {
    // The attributes go only onto a complete copy.
    SetComment(destination, donnees->Comment != nullptr ? donnees->Comment : "");
    if (garder_date) SetDate(destination, &donnees->Date);
    SetProtection(destination, static_cast<LONG>(donnees->Protection));
  }

  FreeVec(tampon);
  FreeDosObject(DOS_EXAMINEDATA, donnees);
  return complet;
}

#else

bool fichiercopier2(const char* source, const char* destination, bool garder_date) {
  if (source == nullptr || destination == nullptr) return false;
  struct FileInfoBlock* fib = static_cast<struct FileInfoBlock*>(AllocDosObject(DOS_FIB, nullptr));
  if (fib == nullptr) return false;
  BPTR verrou = Lock(source, SHARED_LOCK);
  if (verrou == 0) {
    FreeDosObject(DOS_FIB, fib);
    return false;
  }
  const LONG examine = Examine(verrou, fib);
  UnLock(verrou);
  if (!examine) {
    FreeDosObject(DOS_FIB, fib);
    return false;
  }

  const ULONG kTailleTampon = 10240000;
  APTR tampon = AllocVec(kTailleTampon, MEMF_ANY);
  if (tampon == nullptr) {
    FreeDosObject(DOS_FIB, fib);
    return false;
  }

  const bool complet = fichierstransferer(source, destination, tampon, static_cast<LONG>(kTailleTampon));
  if (complet) {
    // The attributes go only onto a complete copy.
    SetComment(destination, fib->fib_Comment);
    if (garder_date) SetFileDate(destination, &fib->fib_Date);
    SetProtection(destination, fib->fib_Protection);
  }

  FreeVec(tampon);
  FreeDosObject(DOS_FIB, fib);
  return complet;
}

#endif

}  // namespace trivelo

namespace trivelo::systeme {

namespace {

// Examines a name; false when it cannot be locked.
bool examiner(const std::string& chemin, LONG& type, int64_t& taille) {
  BPTR verrou = Lock(chemin.c_str(), SHARED_LOCK);
  if (!verrou) return false;
  bool ok = false;
  auto* fib = static_cast<struct FileInfoBlock*>(AllocDosObject(DOS_FIB, nullptr));
  if (fib != nullptr) {
    if (Examine(verrou, fib)) {
      type = fib->fib_DirEntryType;
      taille = fib->fib_Size;
      ok = true;
    }
    FreeDosObject(DOS_FIB, fib);
  }
  UnLock(verrou);
  return ok;
}

bool renommer(const std::string& de, const std::string& vers) { return Rename(de.c_str(), vers.c_str()) != 0; }

}  // namespace

FichierBrut::~FichierBrut() { fermer(); }

bool FichierBrut::ouvrir_lecture(const std::string& chemin) {
  fermer();
  erreur_ = false;
  BPTR fh = Open(chemin.c_str(), MODE_OLDFILE);
  fichier_ = reinterpret_cast<void*>(fh);
  return fh != 0;
}

bool FichierBrut::ouvrir_ecriture(const std::string& chemin) {
  fermer();
  erreur_ = false;
  BPTR fh = Open(chemin.c_str(), MODE_NEWFILE);
  fichier_ = reinterpret_cast<void*>(fh);
  return fh != 0;
}

bool FichierBrut::open_append(const std::string& chemin) {
  fermer();
  erreur_ = false;
  BPTR fh = Open(chemin.c_str(), MODE_READWRITE);
  if (fh == 0) return false;
  if (Seek(fh, 0, OFFSET_END) < 0) {
    const LONG error = IoErr();
    Close(fh);
    SetIoErr(error);
    return false;
  }
  fichier_ = reinterpret_cast<void*>(fh);
  return true;
}

long FichierBrut::lire(void* tampon, long taille) {
  if (fichier_ == nullptr) return -1;
  const LONG n = Read(handle(fichier_), tampon, static_cast<LONG>(taille));
  return n < 0 ? -1 : static_cast<long>(n);
}

bool FichierBrut::ecrire(const void* tampon, long taille) {
  if (fichier_ == nullptr) return false;
  if (taille == 0) return true;
  if (Write(handle(fichier_), tampon, static_cast<LONG>(taille)) != static_cast<LONG>(taille)) {
    erreur_ = true;
    return false;
  }
  return true;
}

bool FichierBrut::fermer() {
  if (fichier_ == nullptr) return false;
  if (!Close(handle(fichier_))) erreur_ = true;
  fichier_ = nullptr;
  return !erreur_;
}

bool existe(const std::string& chemin) {
  BPTR verrou = Lock(chemin.c_str(), SHARED_LOCK);
  if (verrou) {
    UnLock(verrou);
    return true;
  }
  return IoErr() == ERROR_OBJECT_IN_USE;
}

bool est_dossier(const std::string& chemin) {
  LONG type = 0;
  int64_t taille = 0;
  return examiner(chemin, type, taille) && type > 0;
}

bool supprimer(const std::string& chemin) {
  const LONG earlier = IoErr();
  bool gone = !existe(chemin);
  if (!gone) {
    if (est_dossier(chemin)) return false;
    gone = DeleteFile(chemin.c_str()) != DOSFALSE;
    // A delete-protected file goes all the same: it is ours to replace.
    if (!gone && IoErr() == ERROR_DELETE_PROTECTED && SetProtection(chemin.c_str(), 0)) {
      gone = DeleteFile(chemin.c_str()) != DOSFALSE;
    }
    if (!gone) gone = !existe(chemin);
  }
  if (gone) SetIoErr(earlier);
  return gone;
}

bool remplacer(const std::string& nouveau, const std::string& destination) {
  if (!existe(destination)) return renommer(nouveau, destination);
  if (est_dossier(destination)) return false;
  // Rename refuses an existing destination: move the old file aside, rename the new one in, and
  // only then delete the old one. If the new one cannot take its place, the old one goes back.
  const std::string ancien = destination + ".old";
  if (!supprimer(ancien)) return false;
  if (!renommer(destination, ancien)) return false;
  if (!renommer(nouveau, destination)) {
    renommer(ancien, destination);
    return false;
  }
  supprimer(ancien);
  return true;
}

bool dossier_creer(const std::string& chemin) {
  BPTR verrou = CreateDir(chemin.c_str());
  if (verrou) UnLock(verrou);
  return est_dossier(chemin);
}

FileError last_file_error() {
  switch (IoErr()) {
    case ERROR_OBJECT_NOT_FOUND:
    case ERROR_DIR_NOT_FOUND: return FileError::NotFound;
    case ERROR_DISK_WRITE_PROTECTED:
    case ERROR_WRITE_PROTECTED:
    case ERROR_DELETE_PROTECTED:
    case ERROR_READ_PROTECTED:
      return FileError::Denied;
    case ERROR_DISK_FULL: return FileError::DiskFull;
    default: return FileError::Other;
  }
}

bool rename_file(const std::string& from, const std::string& to) { return renommer(from, to); }

bool move_into_place(const std::string& staged, const std::string& target) { return renommer(staged, target); }

bool flush_file(const std::string&) { return true; }

bool flush_folder(const std::string& folder) {
  struct DevProc* handler = GetDeviceProc(folder.c_str(), nullptr);
  if (handler == nullptr) return false;
  const LONG flushed = DoPkt(handler->dvp_Port, ACTION_FLUSH, 0, 0, 0, 0, 0);
  const LONG error = IoErr();
  FreeDeviceProc(handler);
  return flushed != DOSFALSE || error == ERROR_ACTION_NOT_KNOWN;
}

}  // namespace trivelo::systeme
