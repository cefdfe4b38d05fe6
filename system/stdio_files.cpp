// Raw files and line files for the Windows-rules builds (Win32 itself and the POSIX host), through
// C stdio in binary mode, opened by open_file (each family's own). Line files: LF, CR and CR LF each
// end a line; lines have no length limit; written lines end with CR LF. Raw files: every read and
// write checked, the close reported.
#include <cstdio>

#include "stdio_open.h"
#include "system_files.h"

namespace trivelo {

namespace {
FILE* flux(void* f) { return static_cast<FILE*>(f); }
}  // namespace

LecteurLignes::LecteurLignes(const char* nom, unsigned) {
  FILE* f = nom ? systeme::open_file(nom, "rb") : nullptr;
  fichier_ = f;
  ouvert_ = f != nullptr;
}

LecteurLignes::~LecteurLignes() {
  if (fichier_) std::fclose(flux(fichier_));
}

bool LecteurLignes::suivante(std::string& ligne) {
  ligne.clear();
  if (!fichier_) return false;
  FILE* f = flux(fichier_);
  bool lu = false;
  for (;;) {
    const int c = std::getc(f);
    if (c == EOF) {
      if (std::ferror(f)) erreur_ = true;
      return lu;
    }
    lu = true;
    if (c == '\n') return true;
    if (c == '\r') {
      const int apres = std::getc(f);
      if (apres != '\n' && apres != EOF) std::ungetc(apres, f);
      return true;
    }
    ligne.push_back(static_cast<char>(c));
  }
}

EcrivainLignes::EcrivainLignes(const char* nom) {
  FILE* f = nom ? systeme::open_file(nom, "wb") : nullptr;
  fichier_ = f;
  ouvert_ = f != nullptr;
}

EcrivainLignes::~EcrivainLignes() { fermer(); }

void EcrivainLignes::ligne(std::string_view texte) {
  if (!fichier_) return;
  FILE* f = flux(fichier_);
  if (std::fwrite(texte.data(), 1, texte.size(), f) != texte.size()) erreur_ = true;
  if (std::fwrite("\r\n", 1, 2, f) != 2) erreur_ = true;
}

bool EcrivainLignes::fermer() {
  if (fichier_) {
    if (std::fclose(flux(fichier_)) != 0) erreur_ = true;
    fichier_ = nullptr;
  }
  return ouvert_ && !erreur_;
}

}  // namespace trivelo

namespace trivelo::systeme {

FichierBrut::~FichierBrut() { fermer(); }

bool FichierBrut::ouvrir_lecture(const std::string& chemin) {
  fermer();
  erreur_ = false;
  fichier_ = open_file(chemin, "rb");
  return fichier_ != nullptr;
}

bool FichierBrut::ouvrir_ecriture(const std::string& chemin) {
  fermer();
  erreur_ = false;
  fichier_ = open_file(chemin, "wb");
  return fichier_ != nullptr;
}

bool FichierBrut::open_append(const std::string& chemin) {
  fermer();
  erreur_ = false;
  fichier_ = open_file(chemin, "ab");
  return fichier_ != nullptr;
}

long FichierBrut::lire(void* tampon, long taille) {
  if (fichier_ == nullptr) return -1;
  const size_t n = std::fread(tampon, 1, static_cast<size_t>(taille), flux(fichier_));
  if (n == 0 && std::ferror(flux(fichier_))) return -1;
  return static_cast<long>(n);
}

bool FichierBrut::ecrire(const void* tampon, long taille) {
  if (fichier_ == nullptr) return false;
  if (std::fwrite(tampon, 1, static_cast<size_t>(taille), flux(fichier_)) != static_cast<size_t>(taille)) {
    erreur_ = true;
    return false;
  }
  return true;
}

bool FichierBrut::fermer() {
  if (fichier_ == nullptr) return false;
  if (std::fclose(flux(fichier_)) != 0) erreur_ = true;
  fichier_ = nullptr;
  return !erreur_;
}

}  // namespace trivelo::systeme
