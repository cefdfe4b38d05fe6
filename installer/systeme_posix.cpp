// Host replacements of the installer's Win32 calls, for the Windows-rules build on a POSIX host
// (tests and command-line tools). Names follow the Windows rules: "\" and "/" both separate folders.
// Files are changed through the POSIX calls themselves (unlink, rename, mkdir, fsync), which is also
// what a test can record underneath. No window exists on the host, so the game is never found running.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "systeme.h"

namespace trivelo::systeme {

namespace fs = std::filesystem;

namespace {

bool sync_path(const std::string& path, int flags) {
  const int fd = ::open(nom(path).c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return synced;
}

}  // namespace

std::string nom(const std::string& chemin) {
  std::string resultat = chemin;
  for (char& c : resultat) {
    if (c == '\\') c = '/';
  }
  return resultat;
}

bool existe(const std::string& chemin) {
  struct stat etat;
  return ::lstat(nom(chemin).c_str(), &etat) == 0;
}

bool est_dossier(const std::string& chemin) {
  struct stat etat;
  return ::stat(nom(chemin).c_str(), &etat) == 0 && S_ISDIR(etat.st_mode);
}

bool supprimer(const std::string& chemin) {
  const int earlier = errno;
  const std::string n = nom(chemin);
  struct stat etat;
  bool gone;
  if (::lstat(n.c_str(), &etat) != 0) gone = errno == ENOENT;
  else if (S_ISDIR(etat.st_mode)) return false;
  else gone = ::unlink(n.c_str()) == 0 || errno == ENOENT;
  if (gone) errno = earlier;
  return gone;
}

bool remplacer(const std::string& nouveau, const std::string& destination) {
  // rename replaces the destination in one step, whatever its permissions.
  if (est_dossier(destination)) return false;
  return ::rename(nom(nouveau).c_str(), nom(destination).c_str()) == 0;
}

bool dossier_creer(const std::string& chemin) {
  ::mkdir(nom(chemin).c_str(), 0777);
  return est_dossier(chemin);
}

FileError last_file_error() {
  switch (errno) {
    case ENOENT:
    case ENOTDIR: return FileError::NotFound;
    case EACCES:
    case EPERM:
    case EROFS: return FileError::Denied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileError::DiskFull;
    default: return FileError::Other;
  }
}

bool rename_file(const std::string& from, const std::string& to) {
  const std::string a = nom(from), b = nom(to);
#if defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A file system without the no-replace flag: look first (the installer is the only writer here).
  if (existe(to)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(a.c_str(), b.c_str()) == 0;
}

bool move_into_place(const std::string& staged, const std::string& target) {
  if (est_dossier(target)) {
    errno = EISDIR;
    return false;
  }
  return ::rename(nom(staged).c_str(), nom(target).c_str()) == 0;
}

bool flush_file(const std::string& path) { return sync_path(path, O_RDONLY); }

bool flush_folder(const std::string& folder) {
  return sync_path(folder.empty() ? std::string(".") : folder, O_RDONLY | O_DIRECTORY);
}

bool runs_elevated() { return false; }

std::string zone_travail() { return "temp\\"; }

bool listage_possible(const std::string& dossier) {
  // Windows lists "dossier\*.*"; an empty text lists the root of the current drive.
  std::error_code ec;
  const std::string n = nom(dossier);
  return fs::is_directory(n.empty() ? std::string("/") : n, ec);
}

int64_t taille_fichier(const std::string& chemin) {
  std::error_code ec;
  const fs::path p = nom(chemin);
  if (!fs::is_regular_file(p, ec)) return -1;
  const uintmax_t taille = fs::file_size(p, ec);
  return ec ? -1 : static_cast<int64_t>(taille);
}

bool verrou_possible(const std::string& chemin) { return existe(chemin); }

bool jeu_en_cours(const std::string&) { return false; }

}  // namespace trivelo::systeme
