// The Amiga-family system side of the toolkit, run against the stand-in of the system libraries:
// language of the default locale, the copy's file attributes and failures, the workspace in RAM:
// and the asl requesters.
#include <dos/dos.h>
#include <dos/dostags.h>
#include <proto/asl.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <proto/locale.h>
#include <standin/standin.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "files.h"
#include "system_files.h"
#include "system_amiga_workspace.h"
#include "messages.h"
#include "system_environment.h"
#include "test_helpers.h"

namespace trivelo {
namespace {

namespace fs = std::filesystem;
constexpr bool kAmigaOS4 = kPlatform == Platform::AmigaOS4;

// A fresh stand-in for each test, with RAM: in the test's folder (RAM:T present, as the system
// start-up leaves it).
class Amiga : public test::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    standin::reset();
    ram_ = folder_ / "ram";
    // RAM:T is made on disk because the workspace is built under it. FailuresAndTheirText removes
    // it again to make that creation fail.
    fs::create_directories(ram_ / "T");
    standin::set_volume("RAM", ram_.string());
  }
  void TearDown() override {
    standin::reset();
    TempFolderTest::TearDown();
  }
  // Nothing the toolkit opened is left open.
  void nothing_open() {
    // All three counts must be back to zero after each checked operation. The helper is called
    // after successes and failures alike, so any file, lock or vec that is left open shows up.
    EXPECT_EQ(standin::open_files(), 0);
    EXPECT_EQ(standin::open_locks(), 0);
    EXPECT_EQ(standin::allocated_vecs(), 0);
  }
  fs::path ram_;
};

// ---- Language -------------------------------------------------------------------------------------------

struct LocaleCase {
  std::optional<std::string> name;
  // Code set that the locale itself reports; the expected values below may differ from it.
  ULONG locale_code_set;
  int32_t amigaos4_language;
  uint32_t amigaos4_code_set;
  int32_t morphos_language;
  uint32_t morphos_code_set;
};

using DetectedLanguage = Amiga;

// The table pins down which language file names each build recognises. "french.language" gives
// kFrench only on AmigaOS 4, and "fran\xe7ais.language" only on the other build. "French.language"
// gives English on both, so the name must match byte for byte. For a recognised name the expected
// code set follows the language, not the locale: polish.language reports 4, yet AmigaOS 4 expects
// 5. With no locale the result is English with code set 0.
TEST_F(DetectedLanguage, FromTheDefaultLocale) {
  const LocaleCase cases[] = {
      {std::string("french.language"), 4, kFrench, 4, kEnglish, 4},
      {std::string("fran\xe7" "ais.language"), 4, kEnglish, 4, kFrench, 4},
      {std::string("French.language"), 4, kEnglish, 4, kEnglish, 4},
      {std::string("deutsch.language"), 4, kEnglish, 4, kGerman, 4},
      {std::string("russian.language"), 4, kRussian, 2104, kRussian, 2104},
      {std::string("polish.language"), 4, kPolish, 5, kEnglish, 4},
      {std::string("polski.language"), 4, kEnglish, 4, kPolish, 5},
      {std::string("magyar.language"), 4, kEnglish, 4, kHungarian, 5},
      {std::string("hungarian.language"), 4, kHungarian, 5, kEnglish, 4},
      {std::string("greek.language"), 4, kGreek, 10, kGreek, 10},
      {std::string("portuguese-brazil.language"), 106, kPortuguese, 106, kPortuguese, 106},
      {std::string("english.language"), 4, kEnglish, 4, kEnglish, 4},
      {std::nullopt, 4, kEnglish, 0, kEnglish, 0},
  };
  for (const LocaleCase& c : cases) {
    standin::set_locale(c.name, c.locale_code_set);
    // Starting from 99 shows that languedetecter writes the code set in every case, including the
    // ones where it falls back to English.
    uint32_t code_set = 99;
    const int32_t language = languedetecter(code_set);
    const std::string name = c.name.value_or("(no locale)");
    EXPECT_EQ(language, kAmigaOS4 ? c.amigaos4_language : c.morphos_language) << name;
    EXPECT_EQ(code_set, kAmigaOS4 ? c.amigaos4_code_set : c.morphos_code_set) << name;
    // When the detector opens locale.library itself, it must close it again and leave LocaleBase
    // null. The test at 119 covers the opposite case.
    EXPECT_EQ(standin::library_open_count("locale.library"), 0) << name;
    EXPECT_EQ(LocaleBase, nullptr);
  }
}

// "library:" fails the library open itself, while "interface:" fails only the interface fetch. The
// second failure changes the result only on AmigaOS 4, where the interface is needed; the other
// build still finds French. Any English result comes with code set 0, and French with 4.
TEST_F(DetectedLanguage, WithoutLocaleLibrary) {
  // Only AmigaOS 4 asks for the library's interface.
  struct Case {
    const char* failure;
    int32_t amigaos4_language;
    int32_t morphos_language;
  };
  const Case cases[] = {
      {"library:locale.library", kEnglish, kEnglish},
      {"interface:locale.library", kEnglish, kFrench},
  };
  for (const Case& c : cases) {
    standin::reset();
    // Each build is given the file name it recognises, so a non-English result can come only from
    // a working library.
    standin::set_locale(std::string(kAmigaOS4 ? "french.language" : "fran\xe7" "ais.language"), 4);
    standin::fail(c.failure);
    uint32_t code_set = 99;
    const int32_t language = languedetecter(code_set);
    EXPECT_EQ(language, kAmigaOS4 ? c.amigaos4_language : c.morphos_language) << c.failure;
    EXPECT_EQ(code_set, language == kEnglish ? 0u : 4u) << c.failure;
    EXPECT_EQ(standin::library_open_count("locale.library"), 0) << c.failure;
  }
}

// When the program has already opened the library and stored it in LocaleBase, the detector uses
// that base. It leaves the base in place and open, so the open count stays at 1 until the test
// closes it.
TEST_F(DetectedLanguage, GivesBackTheLibraryTheProgramOpened) {
  standin::set_locale(std::string("greek.language"), 4);
  struct Library* base = OpenLibrary("locale.library", 0);
  ASSERT_NE(base, nullptr);
  LocaleBase = base;
  uint32_t code_set = 0;
  EXPECT_EQ(languedetecter(code_set), kGreek);
  EXPECT_EQ(code_set, 10u);
  EXPECT_EQ(LocaleBase, base);
  EXPECT_EQ(standin::library_open_count("locale.library"), 1);
  // The test closes the library and clears the global itself, because later tests expect
  // LocaleBase to start out null.
  CloseLibrary(base);
  LocaleBase = nullptr;
}

using CatalogueAmiga = Amiga;

TEST_F(CatalogueAmiga, WithoutLineBuffer) {
  test::write_file("trivelo_extension.msg", "01    005Hello\n");
  standin::fail("alloc:512");
  LineList catalogue;
  const std::string out = test::output_of([&] { catalogue = messagescharger("trivelo_extension.msg", kEnglish); });
  EXPECT_EQ(out, "<messagescharger> allocation de m\xe9moire impossible\n");
  EXPECT_TRUE(catalogue.empty());
  nothing_open();
}

// ---- File copy --------------------------------------------------------------------------------------------

struct Attributes {
  // Snapshot of the file's comment, protection bits and DateStamp, taken through the DOS calls
  // rather than std::filesystem.
  std::string comment;
  LONG protection = 0;
  struct DateStamp date = {};
};

// When Lock fails, the EXPECT records the failure and default attributes are returned. The
// comparisons after it then fail instead of touching a null lock.
Attributes attributes(const char* name) {
  Attributes a;
  BPTR lock = Lock(name, SHARED_LOCK);
  EXPECT_NE(lock, 0) << name;
  if (lock == 0) return a;
  struct FileInfoBlock* fib = static_cast<struct FileInfoBlock*>(AllocDosObject(DOS_FIB, nullptr));
  EXPECT_TRUE(Examine(lock, fib));
  a.comment = fib->fib_Comment;
  a.protection = fib->fib_Protection;
  a.date = fib->fib_Date;
  // The FileInfoBlock is freed and the lock released before returning, so nothing_open can still
  // hold after this helper has been called.
  FreeDosObject(DOS_FIB, fib);
  UnLock(lock);
  return a;
}

// Compares all three fields, because struct DateStamp has no equality operator.
bool same_date(const struct DateStamp& a, const struct DateStamp& b) {
  return a.ds_Days == b.ds_Days && a.ds_Minute == b.ds_Minute && a.ds_Tick == b.ds_Tick;
}

using AmigaCopy = Amiga;

// The destination already exists, with shorter content and its own comment. The copy must replace
// all 3000000 bytes and take its comment and protection from the source. With the flag set, it
// must also take the source's DateStamp.
TEST_F(AmigaCopy, KeepsCommentDateAndProtection) {
  test::write_file("source.png", std::string(3000000, 'p'));
  test::write_file("copie.png", "ancienne copie plus courte");
  // Moving the source 800 days into the past means a copy stamped with the current time cannot
  // match the source by chance.
  fs::last_write_time("source.png", fs::last_write_time("source.png") - std::chrono::hours(24 * 800));
  const LONG protection = FIBF_ARCHIVE | FIBF_SCRIPT | FIBF_EXECUTE;
  ASSERT_TRUE(SetComment("source.png", "Avatar de Zelto"));
  ASSERT_TRUE(SetProtection("source.png", protection));
  ASSERT_TRUE(SetComment("copie.png", "ancien commentaire"));

  EXPECT_TRUE(fichiercopier2("source.png", "copie.png", true));
  EXPECT_TRUE(test::read_file("copie.png") == std::string(3000000, 'p'));
  const Attributes source = attributes("source.png");
  const Attributes copy = attributes("copie.png");
  EXPECT_EQ(copy.comment, "Avatar de Zelto");
  EXPECT_EQ(copy.protection, protection);
  EXPECT_TRUE(same_date(copy.date, source.date));
  nothing_open();

  // Without the flag the copy has a date of its own.
  EXPECT_TRUE(fichiercopier2("source.png", "sans_date.png", false));
  const Attributes without_date = attributes("sans_date.png");
  EXPECT_FALSE(same_date(without_date.date, source.date));
  EXPECT_EQ(without_date.comment, "Avatar de Zelto");
  EXPECT_EQ(without_date.protection, protection);
}

TEST_F(AmigaCopy, MissingSourceSystemText) {
  // On AmigaOS 4 the expected output is the system's Fault text for ERROR_OBJECT_NOT_FOUND, then
  // the copy's own line. The other build prints nothing. Either way no destination is created.
  std::string out = test::output_of([] { EXPECT_FALSE(fichiercopier2("absent.png", "copie.png", true)); });
  if constexpr (kAmigaOS4) {
    char text[128];
    Fault(ERROR_OBJECT_NOT_FOUND, nullptr, text, sizeof text);
    EXPECT_EQ(out, std::string(text) + "\n[fichiercopier2] le fichier absent.png n'a pas \xe9t\xe9 trouv\xe9.\n");
  } else {
    EXPECT_EQ(out, "");
  }
  EXPECT_FALSE(fs::exists("copie.png"));
  nothing_open();
}

// Failures during the copy: the result is false, no partial destination stays behind, no
// attribute is given, and everything opened is released.
TEST_F(AmigaCopy, FailuresDuringTheCopy) {
  // The allocation that fails is given per build, as each build asks for its own amount.
  const std::string buffer = kAmigaOS4 ? "1048577" : "10240000";
  struct Case {
    const char* name;
    std::string failure;
    bool destination_created;
  };
  const Case cases[] = {
      {"disque plein", "write:copie.png@1000", true},
      {"lecture impossible", "read:source.png", true},
      {"destination impossible a ouvrir", "open:copie.png", false},
      {"pas de memoire pour le tampon", "alloc:" + buffer, false},
  };
  test::write_file("source.png", std::string(3000000, 's'));
  ASSERT_TRUE(SetComment("source.png", "Avatar"));
  for (const Case& c : cases) {
    // Each case starts without the previous failure or its leftover destination. The error_code
    // overload keeps fs::remove from throwing when the file is absent.
    standin::clear_failures();
    std::error_code ec;
    fs::remove("copie.png", ec);
    standin::fail(c.failure);
    std::string out = test::output_of([] { EXPECT_FALSE(fichiercopier2("source.png", "copie.png", true)); });
    // None of these failures prints anything; only a missing source produces text, as in the test
    // at 200.
    EXPECT_EQ(out, "") << c.name;
    EXPECT_FALSE(fs::exists("copie.png")) << c.name;
    nothing_open();
  }
  standin::clear_failures();
  // Failures are cleared before reading, so the source is checked to be intact after every failed
  // copy.
  EXPECT_TRUE(test::read_file("source.png") == std::string(3000000, 's'));
}

TEST_F(AmigaCopy, WriteProtectedDestinationUntouched) {
  test::write_file("source.png", "nouveau");
  test::write_file("copie.png", "ancien");
  // In AmigaDOS the read, write, execute and delete bits are set to deny access, so setting
  // FIBF_WRITE makes the destination write-protected.
  ASSERT_TRUE(SetProtection("copie.png", FIBF_WRITE));
  EXPECT_FALSE(fichiercopier2("source.png", "copie.png", true));
  EXPECT_EQ(test::read_file("copie.png"), "ancien");
  nothing_open();
}

TEST_F(AmigaCopy, AmigaPaths) {
  fs::create_directories(ram_ / "jeu" / "data");
  test::write_file("source.png", "png");
  EXPECT_TRUE(fichiercopier2("source.png", "RAM:jeu/data/1.png", true));
  EXPECT_EQ(test::read_file(ram_ / "jeu" / "data" / "1.png"), "png");
  EXPECT_TRUE(fichiercopier2("RAM:jeu/data/1.png", "retour.png", true));
  EXPECT_EQ(test::read_file("retour.png"), "png");
}

// ---- Workspace --------------------------------------------------------------------------------------------

class Workspace : public Amiga {
 protected:
  // Host paths of the maker folder under RAM:T and of the program's workspace inside it. The test
  // at 278 checks that they match workspace_path.
  fs::path maker() const { return ram_ / "T" / "Felgrove"; }
  fs::path space() const { return maker() / "Trivelo_Extension"; }
};

// A successful creation clears the error text and hands back one lock on the workspace.
// workspace_path ends in '/', so file names can be appended to it directly.
TEST_F(Workspace, CreatesLocksAndRemoves) {
  std::string error = "?";
  BPTR lock = 0;
  ASSERT_TRUE(temporairecreer(kProgramName, error, lock));
  EXPECT_EQ(error, "");
  EXPECT_NE(lock, 0);
  EXPECT_TRUE(fs::is_directory(space()));
  EXPECT_EQ(standin::open_locks(), 1);
  EXPECT_EQ(workspace_path(kProgramName), "RAM:T/Felgrove/Trivelo_Extension/");

  // The shared lock does not keep the program from working in the folder.
  LineList list;
  // A list is saved, read back and deleted inside the workspace while the lock is held.
  listeajouter(list, cellulecreer2(std::string("ligne"), std::nullopt, 0));
  const std::string file = workspace_path(kProgramName) + "perso.dta";
  EXPECT_TRUE(listesauver3(file.c_str(), list));
  EXPECT_EQ(listelire(listecharger(file.c_str()), 1), "ligne");
  // The file is deleted first; the test at 294 shows that a workspace still holding a file is not
  // removed.
  EXPECT_EQ(DeleteFile(file.c_str()), DOSTRUE);

  // Removal releases the lock and deletes the workspace, then the empty maker folder. RAM:T itself
  // is kept.
  temporairesupprimer(kProgramName, lock);
  EXPECT_FALSE(fs::exists(maker()));
  EXPECT_TRUE(fs::is_directory(ram_ / "T"));
  nothing_open();
}

// An existing workspace with a file in it is reused. A second creation while the first lock is
// held takes a second lock, so two are open. Both are released, in reverse order.
TEST_F(Workspace, WorkspaceOfAnEarlierRunReused) {
  fs::create_directories(space());
  test::write_file(space() / "perso.dta", "reste");
  std::string error;
  BPTR first = 0;
  ASSERT_TRUE(temporairecreer(kProgramName, error, first));
  // A second start while the first still holds its lock.
  BPTR second = 0;
  ASSERT_TRUE(temporairecreer(kProgramName, error, second));
  EXPECT_EQ(error, "");
  EXPECT_NE(second, 0);
  EXPECT_EQ(standin::open_locks(), 2);
  temporairesupprimer(kProgramName, second);
  temporairesupprimer(kProgramName, first);
  // A workspace that still holds a file stays, and so does its maker folder.
  EXPECT_EQ(test::read_file(space() / "perso.dta"), "reste");
  nothing_open();
}

// The maker folder also holds another program's folder, so only this program's workspace is
// removed.
TEST_F(Workspace, SharedMakerFolder) {
  fs::create_directories(maker() / "Autre_Programme");
  std::string error;
  BPTR lock = 0;
  ASSERT_TRUE(temporairecreer(kProgramName, error, lock));
  temporairesupprimer(kProgramName, lock);
  EXPECT_FALSE(fs::exists(space()));
  EXPECT_TRUE(fs::is_directory(maker() / "Autre_Programme"));
  // A zero lock is accepted when there is nothing left to remove.
  temporairesupprimer(kProgramName, 0);  // no lock, nothing left to remove: harmless
  nothing_open();
}

TEST_F(Workspace, FailuresAndTheirText) {
  std::string error;
  // Starting from 123 shows that a failed creation sets the lock to 0. The error texts are
  // compared byte for byte.
  BPTR lock = 123;

  // No RAM:T to create the maker folder in.
  fs::remove_all(ram_ / "T");
  EXPECT_FALSE(temporairecreer(kProgramName, error, lock));
  EXPECT_EQ(error, "Can't create RAM:T/Felgrove\n");
  EXPECT_EQ(lock, 0);
  nothing_open();

  // The workspace itself cannot be made: the maker folder made for it goes again.
  fs::create_directories(ram_ / "T");
  // The "workspace" failure lets the maker folder be made but not the workspace. The maker folder
  // is then expected to be gone again.
  standin::fail("workspace");
  lock = 123;
  EXPECT_FALSE(temporairecreer(kProgramName, error, lock));
  EXPECT_EQ(error, "Can't createRAM:T/Felgrove/Trivelo_Extension\n");
  EXPECT_EQ(lock, 0);
  EXPECT_FALSE(fs::exists(maker()));
  nothing_open();

  // ... but another program's workspace keeps it.
  fs::create_directories(maker() / "Autre_Programme");
  // The "workspace" failure set at 338 is still active, so creation fails again. This time the
  // maker folder holds another program's folder and must stay.
  EXPECT_FALSE(temporairecreer(kProgramName, error, lock));
  EXPECT_TRUE(fs::is_directory(maker() / "Autre_Programme"));
  nothing_open();
}

// ---- Requesters -------------------------------------------------------------------------------------------

class Requester : public Amiga {
 protected:
  void SetUp() override {
    Amiga::SetUp();
    // The requesters are called with asl.library already open. AslBase, and on AmigaOS 4 IAsl, are
    // set here. TearDown drops them in reverse order, checking each for null because IAsl is only
    // set on AmigaOS 4.
    AslBase = OpenLibrary("asl.library", 0);
    ASSERT_NE(AslBase, nullptr);
    if constexpr (kAmigaOS4) {
      IAsl = reinterpret_cast<struct AslIFace*>(GetInterface(AslBase, "main", 1, nullptr));
      ASSERT_NE(IAsl, nullptr);
    }
  }
  void TearDown() override {
    if (IAsl != nullptr) DropInterface(reinterpret_cast<struct Interface*>(IAsl));
    IAsl = nullptr;
    if (AslBase != nullptr) CloseLibrary(AslBase);
    AslBase = nullptr;
    Amiga::TearDown();
  }
};

// fichierdemander joins drawer and file, adding '/' unless the drawer ends in ':' or '/'. For
// example, "Work:Games" and "Quiz" give "Work:Games/Quiz". dossierdemander drops the file and ends
// the drawer with a separator, but an empty drawer stays empty. Each call takes one queued answer,
// hence two queue_asl per case.
TEST_F(Requester, ChosenPath) {
  struct Case {
    const char* folder;
    const char* file;
    const char* with_file;
    const char* without_file;
  };
  const Case cases[] = {
      {"Work:Games", "Quiz", "Work:Games/Quiz", "Work:Games/"},
      {"Work:", "", "Work:", "Work:"},
      {"Work:Games/", "", "Work:Games/", "Work:Games/"},
      {"", "", "", ""},
      {"", "Trivelo", "Trivelo", ""},
  };
  for (const Case& c : cases) {
    std::string result;
    standin::queue_asl(c.folder, c.file);
    EXPECT_TRUE(fichierdemander("Titre", "Work:", result));
    EXPECT_EQ(result, c.with_file);
    standin::queue_asl(c.folder, c.file);
    EXPECT_TRUE(dossierdemander("Titre", "Work:", result));
    EXPECT_EQ(result, c.without_file);
  }
}

TEST_F(Requester, CancelledOrUnanswered) {
  // A cancelled requester returns false and leaves result as it was.
  std::string result = "inchange";
  standin::queue_asl_cancel();
  EXPECT_FALSE(fichierdemander("Titre", nullptr, result));
  standin::queue_asl_cancel();
  EXPECT_FALSE(dossierdemander(nullptr, "Work:", result));
  EXPECT_FALSE(dossierdemander(nullptr, nullptr, result));  // nothing queued: the user closed it
  EXPECT_EQ(result, "inchange");
}

// The transcript shows that the title and the initial drawer reach the requester as given. Null
// for either one is passed on as an empty string.
TEST_F(Requester, TitleAndInitialFolder) {
  standin::queue_asl("Work:", "");
  std::string result;
  ASSERT_TRUE(dossierdemander("Choisir le dossier du jeu", "Work:Jeux/Trivelo", result));
  ASSERT_FALSE(standin::transcript_lines().empty());
  EXPECT_EQ(standin::transcript_lines().back(),
            "{\"event\":\"asl\",\"title\":\"Choisir le dossier du jeu\",\"drawer\":\"Work:Jeux/Trivelo\"}");

  standin::queue_asl("Work:", "");
  ASSERT_TRUE(fichierdemander(nullptr, nullptr, result));
  EXPECT_EQ(standin::transcript_lines().back(), "{\"event\":\"asl\",\"title\":\"\",\"drawer\":\"\"}");
}

}  // namespace
}  // namespace trivelo
