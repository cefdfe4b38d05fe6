// Host replacements of the Win32 calls, for the Windows-rules build on a POSIX host (tests and
// command-line tools): files, the file copy, the folder check, the running-game test, the
// user-interface language and the work folder. Names follow the Windows rules: "\" and "/" both
// separate folders, so every call here turns "\" into "/" before the name reaches the system.
// Files are changed through the POSIX calls themselves (open, unlink, rename, mkdir, fsync), which is
// also what a test can record underneath. No window exists on the host, so the game is never found
// running.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "messages.h"
#include "stdio_open.h"
#include "system_environment.h"
#include "system_files.h"
#include "system_game.h"

namespace trivelo::systeme {

namespace fs = std::filesystem;

namespace {

// The host's name for a name written with the Windows rules: Windows takes "\" and "/" alike, so
// the relative names the build writes ("data\perso.dta") reach the same files.
std::string host_name(const std::string& name) {
  std::string result = name;
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  return result;
}

bool sync_path(const std::string& path, int flags) {
  const int fd = ::open(host_name(path).c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return synced;
}

}  // namespace

std::FILE* open_file(const std::string& name, const char* mode) { return std::fopen(host_name(name).c_str(), mode); }

bool existe(const std::string& chemin) {
  struct stat etat;
  return ::lstat(host_name(chemin).c_str(), &etat) == 0;
}

bool est_dossier(const std::string& chemin) {
  struct stat etat;
  return ::stat(host_name(chemin).c_str(), &etat) == 0 && S_ISDIR(etat.st_mode);
}

bool supprimer(const std::string& chemin) {
  const int earlier = errno;
  const std::string n = host_name(chemin);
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
  return ::rename(host_name(nouveau).c_str(), host_name(destination).c_str()) == 0;
}

bool dossier_creer(const std::string& chemin) {
  ::mkdir(host_name(chemin).c_str(), 0777);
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
  const std::string a = host_name(from), b = host_name(to);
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
  return ::rename(host_name(staged).c_str(), host_name(target).c_str()) == 0;
}

bool flush_file(const std::string& path) { return sync_path(path, O_RDONLY); }

bool flush_folder(const std::string& folder) {
  return sync_path(folder.empty() ? std::string(".") : folder, O_RDONLY | O_DIRECTORY);
}

bool runs_elevated() { return false; }

std::string zone_travail() { return "temp\\"; }

bool folder_examinable(const std::string& dossier) {
  // Windows lists "dossier\*.*"; an empty text lists the root of the current drive.
  std::error_code ec;
  const std::string n = host_name(dossier);
  return fs::is_directory(n.empty() ? std::string("/") : n, ec);
}

bool game_file_present(const std::string& chemin) {
  // Windows takes the file's size: a folder or a name without a file has none.
  std::error_code ec;
  const fs::path p = host_name(chemin);
  if (!fs::is_regular_file(p, ec)) return false;
  static_cast<void>(fs::file_size(p, ec));
  return !ec;
}

bool jeu_en_cours(const std::string&) { return false; }

}  // namespace trivelo::systeme

namespace trivelo {

namespace {

// English (United States) unless TRIVELO_UI_LANGUAGE holds a language identifier written in
// hexadecimal, as Windows shows them (040C, 0x0C0A, ...).
uint16_t identifiant_langue() {
  const char* texte = std::getenv("TRIVELO_UI_LANGUAGE");
  if (texte != nullptr && *texte != '\0') {
    char* fin = nullptr;
    errno = 0;
    const unsigned long valeur = std::strtoul(texte, &fin, 16);
    if (errno == 0 && fin != texte && *fin == '\0' && valeur <= 0xFFFF) return static_cast<uint16_t>(valeur);
  }
  return 0x0409;
}

}  // namespace

int32_t languedetecter(uint32_t& jeu) {
  jeu = 0;
  return langue_windows(identifiant_langue());
}

bool fichiercopier2(const char* source_name, const char* destination_name, bool /*garder_date*/) {
  namespace fs = std::filesystem;
  if (source_name == nullptr || destination_name == nullptr) return false;
  const std::string source = systeme::host_name(source_name);
  const std::string destination = systeme::host_name(destination_name);
  std::error_code ec;
  // Copying a file onto itself would empty it when the destination is truncated.
  if (fs::exists(destination, ec) && fs::equivalent(source, destination, ec)) return false;

  std::FILE* entree = std::fopen(source.c_str(), "rb");
  if (entree == nullptr) return false;
  std::FILE* sortie = std::fopen(destination.c_str(), "wb");
  if (sortie == nullptr) {
    std::fclose(entree);
    return false;
  }

  std::vector<char> tampon(1 << 20);
  bool ok = true;
  for (;;) {
    const size_t lu = std::fread(tampon.data(), 1, tampon.size(), entree);
    if (lu > 0 && std::fwrite(tampon.data(), 1, lu, sortie) != lu) {
      ok = false;
      break;
    }
    if (lu < tampon.size()) {
      if (std::ferror(entree)) ok = false;
      break;
    }
  }
  if (std::fclose(sortie) != 0) ok = false;
  std::fclose(entree);

  // Like CopyFileA, the copy keeps the source's modification time, whatever the flag says.
  if (ok) {
    const fs::file_time_type date = fs::last_write_time(source, ec);
    if (ec) ok = false;
    else fs::last_write_time(destination, date, ec);
    if (ec) ok = false;
  }
  // What was written is incomplete: remove it, but never a device or anything else that is not a
  // plain file. What went wrong stays the caller's to ask (errno).
  if (!ok) {
    const int erreur = errno;
    if (fs::is_regular_file(destination, ec)) fs::remove(destination, ec);
    errno = erreur;
  }
  return ok;
}

}  // namespace trivelo
