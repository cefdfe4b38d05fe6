// Files: the raw file, the line reader and writer, the file copy and the calls that look at, remove,
// rename and flush names. Pure code passes names as the build writes them ("data\perso.dta" in the
// Windows rules); the POSIX host turns "\" into "/" itself in every call below, so that those
// names reach the same files there.
//
// Who implements what, per family (all in system/):
//   call                                   Win32               POSIX host          Amiga family
//   FichierBrut                            stdio_files.cpp     stdio_files.cpp     amiga_files.cpp
//   LecteurLignes, EcrivainLignes          stdio_files.cpp     stdio_files.cpp     amiga_files.cpp
//   fichiercopier2                         win32.cpp           posix.cpp           amiga_files.cpp
//   existe, est_dossier, supprimer,        win32.cpp           posix.cpp           amiga_files.cpp
//   remplacer, dossier_creer,
//   last_file_error, rename_file,
//   move_into_place, flush_file,
//   flush_folder
// stdio_files.cpp opens its files through open_file (stdio_open.h), which win32.cpp and posix.cpp
// define.
#pragma once

#include <string>
#include <string_view>

namespace trivelo {

// Line-wise reading and writing of text files with the build's rules: C stdio on Windows,
// dos.library on MorphOS and AmigaOS 4.
class LecteurLignes {
 public:
  // Windows reads lines without their ends (LF, CR or CR LF end a line) and any length.
  // The Amiga family reads FGets pieces through a buffer of `tampon` bytes: at most tampon - 1
  // bytes, up to and including the next LF, which stays in the piece.
  LecteurLignes(const char* nom, unsigned tampon);
  ~LecteurLignes();
  LecteurLignes(const LecteurLignes&) = delete;
  LecteurLignes& operator=(const LecteurLignes&) = delete;

  bool ouvert() const { return ouvert_; }
  // False at the end of the file (or on a read error, see erreur()).
  bool suivante(std::string& ligne);
  bool erreur() const { return erreur_; }
  // False when the line buffer could not be allocated (Amiga family).
  bool tampon_pret() const { return tampon_pret_; }

 private:
  void* fichier_ = nullptr;
  char* tampon_ = nullptr;
  unsigned taille_ = 0;
  bool ouvert_ = false;
  bool erreur_ = false;
  bool tampon_pret_ = true;
};

class EcrivainLignes {
 public:
  explicit EcrivainLignes(const char* nom);  // creates or truncates
  ~EcrivainLignes();
  EcrivainLignes(const EcrivainLignes&) = delete;
  EcrivainLignes& operator=(const EcrivainLignes&) = delete;

  bool ouvert() const { return ouvert_; }
  // Writes the text and the build's line end.
  void ligne(std::string_view texte);
  // Closes the file; true when it was opened and every write (and the close) succeeded.
  bool fermer();

 private:
  void* fichier_ = nullptr;
  bool ouvert_ = false;
  bool erreur_ = false;
};

// Copies a file, replacing the destination; with `garder_date` the copy keeps the source's
// modification date (and, on the Amiga family, its comment and protection bits too).
// Returns false when the source or the destination cannot be opened, or when a read or a write
// fails (a partly written destination is then removed).
bool fichiercopier2(const char* source, const char* destination, bool garder_date);

}  // namespace trivelo

namespace trivelo::systeme {

// A file read or written as raw bytes, in blocks.
class FichierBrut {
 public:
  FichierBrut() = default;
  ~FichierBrut();
  FichierBrut(const FichierBrut&) = delete;
  FichierBrut& operator=(const FichierBrut&) = delete;

  bool ouvrir_lecture(const std::string& chemin);
  // Creates the file, or empties it when it exists.
  bool ouvrir_ecriture(const std::string& chemin);
  // Opens the file for writing at its end; creates it when it is missing.
  bool open_append(const std::string& chemin);
  // Bytes read into the buffer; 0 at the end of the file; -1 on a read error.
  long lire(void* tampon, long taille);
  // False unless every byte was written.
  bool ecrire(const void* tampon, long taille);
  // Closes the file; false when it was not open, a write failed or the close failed.
  bool fermer();

 private:
  void* fichier_ = nullptr;
  bool erreur_ = false;
};

// True when a file or a folder of that name exists.
bool existe(const std::string& chemin);
// True when the name is a folder.
bool est_dossier(const std::string& chemin);
// Removes a file (a read-only one too). True when no file of that name is left afterwards; then the
// platform's report of an earlier failure (see last_file_error) is left as it was, so that cleaning
// up after a failed write does not hide why it failed.
bool supprimer(const std::string& chemin);
// Puts a complete new file in place of the destination, which may be read-only and may be missing.
// On failure the destination is left as it was and the new file stays where it is.
bool remplacer(const std::string& nouveau, const std::string& destination);
// Creates a folder; true when it exists afterwards.
bool dossier_creer(const std::string& chemin);

// Why the last file call that failed did so, as the platform reported it (errno, GetLastError or
// IoErr), read right after the failing call.
enum class FileError { Other, NotFound, Denied, DiskFull };
FileError last_file_error();

// Renames a file. Never replaces: false when the new name exists already.
bool rename_file(const std::string& from, const std::string& to);
// Renames a staged file to its target's name, the old target having been moved aside. Windows moves
// it with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH; AmigaDOS Rename never replaces.
bool move_into_place(const std::string& staged, const std::string& target);
// Writes a closed file's data through to the disk: FlushFileBuffers on Windows, fsync on a POSIX
// host. On the Amiga family closing the file handed its data to the file system: see flush_folder.
bool flush_file(const std::string& path);
// Writes out what the file system still holds for the folder: on the Amiga family an ACTION_FLUSH
// packet to the handler of the folder's volume (a handler that does not take it is not an error);
// on a POSIX host an fsync of the folder, so that the renames made in it are on the disk; on
// Windows nothing (every move is written through).
bool flush_folder(const std::string& folder);

}  // namespace trivelo::systeme
