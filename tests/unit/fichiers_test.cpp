// Paths and file copies with each build's rules and system calls.
#include <chrono>
#include <filesystem>
#include <string>

#include "fichiers.h"
#include "liste.h"
#include "outils.h"
#include "system_files.h"

namespace trivelo {
namespace {

namespace fs = std::filesystem;
using test::kWindows;

// The expected result under each build's path rules.
struct CasChemin {
  const char* chemin;
  const char* windows;
  const char* amiga;
};

// A '/' is added unless the path already ends in ':' or '/'; under the Windows rules a trailing
// '\' also counts. On Amiga-family builds a backslash is an ordinary byte, so "C:\\Games\\Quiz\\"
// still gains a '/'. An empty path becomes "/".
TEST(Chemin, TerminerParUnSeparateur) {
  const CasChemin cas[] = {
      {"Work:Games", "Work:Games/", "Work:Games/"},
      {"Work:Games/", "Work:Games/", "Work:Games/"},
      {"Work:", "Work:", "Work:"},
      {"C:\\Games\\Quiz", "C:\\Games\\Quiz/", "C:\\Games\\Quiz/"},
      {"C:\\Games\\Quiz\\", "C:\\Games\\Quiz\\", "C:\\Games\\Quiz\\/"},
      {"C:\\Games\\Quiz/", "C:\\Games\\Quiz/", "C:\\Games\\Quiz/"},
      {"C:", "C:", "C:"},
      {"jeu", "jeu/", "jeu/"},
      {"/", "/", "/"},
      {"", "/", "/"},
  };
  for (const CasChemin& c : cas) {
    std::string chemin = c.chemin;
    std::string& retour = cheminterminer(chemin);
    // The function returns its own argument by reference, so calls can be chained.
    EXPECT_EQ(&retour, &chemin);
    EXPECT_EQ(chemin, kWindows ? c.windows : c.amiga) << c.chemin;
  }
}

// Bytes that differ from one position to the next and from one megabyte to the next.
std::string contenu(size_t taille) {
  std::string s(taille, '\0');
  // i*7 changes the byte at each position, and i/251 and i/1048576 shift the pattern along. A copy
  // that repeats or reorders a block therefore differs from the original. For example, i=251 gives
  // (1757+1)&0xFF = 222.
  for (size_t i = 0; i < taille; ++i) s[i] = static_cast<char>((i * 7 + i / 1048576 + i / 251) & 0xFF);
  return s;
}

class Copie : public test::DossierTemporaire {};

TEST_F(Copie, FichierVide) {
  test::ecrire("vide.bin", "");
  // An empty source still produces a destination, of size 0.
  EXPECT_TRUE(fichiercopier2("vide.bin", "copie.bin", true));
  ASSERT_TRUE(fs::exists("copie.bin"));
  EXPECT_EQ(fs::file_size("copie.bin"), 0u);
}

// The larger 4000000-byte destination must be cut to the source's 3000000 bytes. The source is
// dated 400 days back, and the copy's time must be within one second of it rather than exactly
// equal.
TEST_F(Copie, GrosFichierRemplaceLaDestinationEtGardeLaDate) {
  const std::string octets = contenu(3000000);
  test::ecrire("source.bin", octets);
  test::ecrire("copie.bin", std::string(4000000, 'a'));
  // Subtracting hours from time_since_epoch gives a duration of another type, so it is cast back
  // to file_time_type's duration.
  const auto date = fs::file_time_type(std::chrono::duration_cast<fs::file_time_type::duration>(
      fs::last_write_time("source.bin").time_since_epoch() - std::chrono::hours(24 * 400)));
  fs::last_write_time("source.bin", date);

  EXPECT_TRUE(fichiercopier2("source.bin", "copie.bin", true));
  EXPECT_TRUE(test::lire("copie.bin") == octets);
  EXPECT_TRUE(test::lire("source.bin") == octets);
  const auto ecart = fs::last_write_time("copie.bin") - fs::last_write_time("source.bin");
  EXPECT_LT(std::chrono::abs(std::chrono::duration_cast<std::chrono::milliseconds>(ecart)).count(), 1000);
}

TEST_F(Copie, SourceAbsente) {
  bool copie = true;
  const std::string sortie = test::sortie_de([&] { copie = fichiercopier2("absent.bin", "copie.bin", true); });
  EXPECT_FALSE(copie);
  EXPECT_FALSE(fs::exists("copie.bin"));
  // On AmigaOS 4 the text from the system is not known in advance. So it is checked to be exactly
  // one non-empty line, with its only newline at the end, before the copy's own line.
  if constexpr (kPlatform == Platform::AmigaOS4) {
    // The system's text for the error, then the copy's own line.
    const std::string propre = "[fichiercopier2] le fichier absent.bin n'a pas \xe9t\xe9 trouv\xe9.\n";
    ASSERT_GT(sortie.size(), propre.size());
    EXPECT_EQ(sortie.substr(sortie.size() - propre.size()), propre);
    const std::string systeme = sortie.substr(0, sortie.size() - propre.size());
    EXPECT_GT(systeme.size(), 1u);
    EXPECT_EQ(systeme.find('\n'), systeme.size() - 1) << systeme;
  } else {
    EXPECT_EQ(sortie, "");
  }
}

// When the destination folder is missing, the copy fails without output, does not create the
// folder, and leaves the source as it was.
TEST_F(Copie, DestinationImpossibleACreer) {
  test::ecrire("source.bin", "abc");
  bool copie = true;
  const std::string sortie = test::sortie_de([&] { copie = fichiercopier2("source.bin", "absent/copie.bin", true); });
  EXPECT_FALSE(copie);
  EXPECT_EQ(sortie, "");
  EXPECT_FALSE(fs::exists("absent"));
  EXPECT_EQ(test::lire("source.bin"), "abc");
}

TEST_F(Copie, SurElleMemeNeVidePasLeFichier) {
  test::ecrire("source.bin", "abc");
  // Copying a file onto itself returns false and keeps its content.
  EXPECT_FALSE(fichiercopier2("source.bin", "source.bin", true));
  EXPECT_EQ(test::lire("source.bin"), "abc");
}

#if defined(TRIVELO_PLATFORM_WINDOWS) && defined(__linux__)
// The host copy of the Windows rules: a full disk makes the copy fail, and the copy never removes
// what is not a plain file.
TEST_F(Copie, DisquePleinSurUnHote) {
  // Every write to /dev/full fails with ENOSPC. The copy must report failure and leave the device
  // in place as a character file.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  test::ecrire("source.bin", contenu(100000));
  EXPECT_FALSE(fichiercopier2("source.bin", "/dev/full", true));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}
#endif

// The Windows rules write relative names with "\" ("data\perso.dta"); every file call takes them
// as they are, on Windows and on a POSIX host alike, and reaches the file under "data/".
class BackslashNames : public test::DossierTemporaire {};

TEST_F(BackslashNames, EveryFileCallReachesTheSameFile) {
  // On Amiga-family builds a backslash is part of a name, so the test applies only to the Windows
  // rules. Each call below is checked through the '/' path of std::filesystem.
  if (!kWindows) GTEST_SKIP() << "a backslash is part of an Amiga-family name";
  ASSERT_TRUE(systeme::dossier_creer("data"));
  ASSERT_TRUE(systeme::dossier_creer("data\\sub"));
  EXPECT_TRUE(fs::is_directory("data/sub"));
  EXPECT_TRUE(systeme::est_dossier("data\\sub"));

  // Line files and lists.
  {
    EcrivainLignes writer("data\\lines.txt");
    ASSERT_TRUE(writer.ouvert());
    writer.ligne("one");
    writer.ligne("two");
    EXPECT_TRUE(writer.fermer());
  }
  // Lines are written with CR LF endings.
  EXPECT_EQ(test::lire("data/lines.txt"), "one\r\ntwo\r\n");
  {
    LecteurLignes reader("data\\lines.txt", 1024);
    ASSERT_TRUE(reader.ouvert());
    std::string line;
    ASSERT_TRUE(reader.suivante(line));
    EXPECT_EQ(line, "one");
  }
  bool read = false;
  const Liste lines = listecharger("data\\lines.txt", &read);
  EXPECT_TRUE(read);
  EXPECT_EQ(listecompter(lines), 2u);
  EXPECT_TRUE(listesauver3("data\\saved.txt", lines));
  EXPECT_EQ(test::lire("data/saved.txt"), "one\r\ntwo\r\n");

  // Raw files: written, appended to, read back.
  {
    systeme::FichierBrut raw;
    ASSERT_TRUE(raw.ouvrir_ecriture("data\\raw.bin"));
    EXPECT_TRUE(raw.ecrire("abc", 3));
    EXPECT_TRUE(raw.fermer());
    // Opening for append after closing adds to the end: "abc" plus "de".
    ASSERT_TRUE(raw.open_append("data\\raw.bin"));
    EXPECT_TRUE(raw.ecrire("de", 2));
    EXPECT_TRUE(raw.fermer());
    ASSERT_TRUE(raw.ouvrir_lecture("data\\raw.bin"));
    char block[16];
    // At the end of the file, read returns the 5 bytes present, fewer than the 16 asked for.
    EXPECT_EQ(raw.lire(block, sizeof block), 5);
  }
  EXPECT_EQ(test::lire("data/raw.bin"), "abcde");
  EXPECT_TRUE(systeme::existe("data\\raw.bin"));
  EXPECT_TRUE(systeme::flush_file("data\\raw.bin"));
  EXPECT_TRUE(systeme::flush_folder("data\\sub"));

  // Copy, rename, move into place, replace, remove.
  EXPECT_TRUE(fichiercopier2("data\\raw.bin", "data\\copy.bin", true));
  EXPECT_EQ(test::lire("data/copy.bin"), "abcde");
  EXPECT_TRUE(systeme::rename_file("data\\copy.bin", "data\\sub\\renamed.bin"));
  EXPECT_TRUE(fs::exists("data/sub/renamed.bin"));
  EXPECT_FALSE(fs::exists("data/copy.bin"));
  test::ecrire("data/staged.bin", "new");
  // move_into_place replaces the existing renamed.bin with the staged file.
  EXPECT_TRUE(systeme::move_into_place("data\\staged.bin", "data\\sub\\renamed.bin"));
  EXPECT_EQ(test::lire("data/sub/renamed.bin"), "new");
  test::ecrire("data/newer.bin", "newer");
  EXPECT_TRUE(systeme::remplacer("data\\newer.bin", "data\\raw.bin"));
  EXPECT_EQ(test::lire("data/raw.bin"), "newer");
  EXPECT_TRUE(systeme::supprimer("data\\raw.bin"));
  EXPECT_FALSE(fs::exists("data/raw.bin"));
}

}  // namespace
}  // namespace trivelo
