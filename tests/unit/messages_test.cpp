// Localised messages: both language tables row by row, the fallback, the language of the Windows
// build on a host, and the catalogue's line format with each build's reading rules.
#include <cstdlib>
#include <string>
#include <vector>

#include "messages.h"
#include "system_environment.h"
#include "test_helpers.h"

namespace trivelo {
namespace {

using test::kWindows;
using test::texts;
using Lines = std::vector<std::string>;

// Pairs one language with the 16-bit identifiers that windows_language must map to it.
struct WindowsRow {
  int32_t language;
  std::vector<uint16_t> identifiers;
};

// The English row holds 0x0000, 0xFFFF and identifiers close to the others, which shows the
// mapping is by the whole identifier. For example, 0x0C10 shares its low byte with the Italian
// 0x0410 yet gives English.
TEST(Language, TableWindows) {
  const WindowsRow table[] = {
      {kFrench, {0x080C, 0x0C0C, 0x040C, 0x140C, 0x180C, 0x100C}},
      {kItalian, {0x0410, 0x0810}},
      {kGerman, {0x0C07, 0x0407, 0x1407, 0x1007, 0x0807}},
      {kSpanish, {0x2C0A, 0x400A, 0x340A, 0x240A, 0x140A, 0x1C0A, 0x300A, 0x440A, 0x100A, 0x480A, 0x080A,
                   0x4C0A, 0x180A, 0x3C0A, 0x280A, 0x500A, 0x0C0A, 0x040A, 0x540A, 0x380A, 0x200A}},
      {kSwedish, {0x081D, 0x041D}},
      {kRussian, {0x0419}},
      {kPolish, {0x0415}},
      {kHungarian, {0x040E}},
      {kPortuguese, {0x0416, 0x0816}},
      {kGreek, {0x0408}},
      // Everything else is English, including neighbours of the identifiers above.
      {kEnglish, {0x0409, 0x0809, 0x0000, 0xFFFF, 0x040D, 0x0C1D, 0x1C0C, 0x0C10, 0x0C16, 0x0019, 0x4190, 0x080D}},
  };
  for (const WindowsRow& line : table) {
    for (uint16_t id : line.identifiers) EXPECT_EQ(windows_language(id), line.language) << std::hex << id;
  }
}

// Holds the language file name as each Amiga-family build spells it, the language, and the code
// set that name forces, where 0 keeps the locale's own.
struct AmigaRow {
  const char* amigaos4;
  const char* morphos;
  int32_t language;
  uint32_t code_set;  // 0: the locale's own
};

TEST(Language, AmigaTablesEachWithItsOwnSpelling) {
  const AmigaRow table[] = {
      {"french.language", "fran\xe7" "ais.language", kFrench, 0},
      {"italian.language", "italiano.language", kItalian, 0},
      {"german.language", "deutsch.language", kGerman, 0},
      {"spanish.language", "espa\xf1" "ol.language", kSpanish, 0},
      {"swedish.language", "svenska.language", kSwedish, 0},
      {"russian.language", "russian.language", kRussian, 2104},
      {"polish.language", "polski.language", kPolish, 5},
      {"hungarian.language", "magyar.language", kHungarian, 5},
      {"portuguese.language", "portugu\xea" "s.language", kPortuguese, 0},
      {"portuguese-brazil.language", "portuguese-brazil.language", kPortuguese, 0},
      {"greek.language", "greek.language", kGreek, 10},
  };
  const uint32_t locale = 106;  // UTF-8, so a replaced code set shows
  for (const AmigaRow& l : table) {
    // A row with 0 expects the locale's 106. Otherwise the row's value replaces it, so Russian
    // expects 2104 whatever the locale.
    const uint32_t code_set = l.code_set != 0 ? l.code_set : locale;
    const AmigaLanguage a4 = amiga_language(Platform::AmigaOS4, l.amigaos4, locale);
    EXPECT_EQ(a4.language, l.language) << l.amigaos4;
    EXPECT_EQ(a4.code_set, code_set) << l.amigaos4;
    const AmigaLanguage mos = amiga_language(Platform::MorphOS, l.morphos, locale);
    EXPECT_EQ(mos.language, l.language) << l.morphos;
    EXPECT_EQ(mos.code_set, code_set) << l.morphos;

    // Each build knows only its own spelling.
    if (std::string(l.amigaos4) != l.morphos) {
      // A name known only to the other build gives English and keeps the locale's code set, not
      // the forced one.
      EXPECT_EQ(amiga_language(Platform::MorphOS, l.amigaos4, locale).language, kEnglish) << l.amigaos4;
      EXPECT_EQ(amiga_language(Platform::MorphOS, l.amigaos4, locale).code_set, locale) << l.amigaos4;
      EXPECT_EQ(amiga_language(Platform::AmigaOS4, l.morphos, locale).language, kEnglish) << l.morphos;
    }
  }

  // The comparison is exact, and unknown or absent names are English with the locale's code set.
  for (Platform p : {Platform::AmigaOS4, Platform::MorphOS}) {
    // Matching is exact. A changed letter case, a missing ".language", a trailing space, an
    // unlisted name, an empty name or a null name all give English with the code set passed in,
    // here 4.
    for (const char* name : {"French.language", "english.language", "", "french", "greek.language ", "nederlands.language"}) {
      const AmigaLanguage r = amiga_language(p, name, 4);
      EXPECT_EQ(r.language, kEnglish) << name;
      EXPECT_EQ(r.code_set, 4u) << name;
    }
    EXPECT_EQ(amiga_language(p, nullptr, 4).language, kEnglish);
    EXPECT_EQ(amiga_language(p, nullptr, 4).code_set, 4u);
  }
}

TEST(Language, FallbackToEnglish) {
  // Values 0 to 5, 8, 10 and 11 come back unchanged, and every other value from -2 to 13, such as
  // 6, 7, 9 and 12, falls back to kEnglish.
  for (int32_t language = -2; language <= 13; ++language) {
    const bool read_back = language == 0 || language == 1 || language == 2 || language == 3 || language == 4 || language == 5 ||
                     language == 8 || language == 10 || language == 11;
    EXPECT_EQ(language_fallback(language), read_back ? language : kEnglish) << language;
  }
}

#if !defined(TRIVELO_PLATFORM_WINDOWS) || defined(_WIN32)
// The Amiga builds read the locale (tested with the stand-in), Windows the system's language.
#else
// The Windows rules on a host: English unless TRIVELO_UI_LANGUAGE names a language identifier.
TEST(Language, DetectedOnAHostFromTRIVELO_UI_LANGUAGE) {
  // Saves the variable before the cases and restores or unsets it after them, so later tests in
  // the same process see the environment as it was.
  const char* old = std::getenv("TRIVELO_UI_LANGUAGE");
  const std::string saved = old ? old : "";
  // The value is read as a hexadecimal identifier, with or without 0x and in either case. An empty
  // value, non-hex text, trailing characters or a five-digit value such as 10408 all give English.
  const std::pair<const char*, int32_t> cases[] = {
      {nullptr, kEnglish}, {"040C", kFrench}, {"080c", kFrench}, {"0x0C0A", kSpanish}, {"0419", kRussian},
      {"0409", kEnglish},  {"", kEnglish},      {"zz", kEnglish},    {"040C!", kEnglish},   {"10408", kEnglish},
  };
  for (const auto& [value, expected] : cases) {
    if (value) setenv("TRIVELO_UI_LANGUAGE", value, 1);
    else unsetenv("TRIVELO_UI_LANGUAGE");
    // Starts at 99 to show that the Windows rules set the code set to 0 whatever the language.
    uint32_t code_set = 99;
    EXPECT_EQ(languedetecter(code_set), expected) << (value ? value : "(unset)");
    EXPECT_EQ(code_set, 0u);
  }
  if (old) setenv("TRIVELO_UI_LANGUAGE", saved.c_str(), 1);
  else unsetenv("TRIVELO_UI_LANGUAGE");
}
#endif

struct CatalogueCase {
  const char* name;
  std::string bytes;
  int32_t language;
  Lines windows;
  Lines amiga;
};

class Catalogue : public test::TempFolderTest {};

// A catalogue line has a language number in its first two bytes, a three-digit length at bytes 6
// to 8 and text from byte 9. Only lines of the requested language are kept, cut to that length. A
// blank may stand on either side of the digit. A line too short for its length field gives "", and
// an empty line counts as French.
TEST_F(Catalogue, LineFormat) {
  const std::string header = std::string("01    999") + std::string(502, 'x');  // 511 bytes
  const std::string suite = "01    003abc" + std::string(76, 'z') + "\n";     // 89 bytes
  // When the length runs past the line, Windows stops at the line end while the Amiga family keeps
  // the LF or CR LF. In the 600-byte case Windows reads the whole line, giving 502 'x' plus the 88
  // bytes of suite before its LF. The Amiga family reads 511 bytes, then parses the rest as its
  // own line, giving "abc".
  const CatalogueCase cases[] = {
      {"Hello", "01    005Hello\n", kEnglish, {"Hello"}, {"Hello"}},
      {"autre langue", "01    005Hello\n", kFrench, {}, {}},
      {"longueur courte", "01    003Hello\n", kEnglish, {"Hel"}, {"Hel"}},
      {"longueur au-dela de la ligne", "01    009Hello\n", kEnglish, {"Hello"}, {"Hello\n"}},
      {"longueur au-dela, CR LF", "01    009Hello\r\n", kEnglish, {"Hello"}, {"Hello\r\n"}},
      {"sans fin de ligne", "01    009Hello", kEnglish, {"Hello"}, {"Hello"}},
      {"texte vide", "01    000\n01    002ok\n", kEnglish, {"", "ok"}, {"", "ok"}},
      {"blanc avant le chiffre", " 1    005Hello\n", kEnglish, {"Hello"}, {"Hello"}},
      {"blanc apres le chiffre", "1     005Hello\n", kEnglish, {"Hello"}, {"Hello"}},
      {"ligne trop courte", "01    05\n01\n", kEnglish, {"", ""}, {"", ""}},
      {"ligne vide: message francais", "\n00    002ab\n", kFrench, {"", "ab"}, {"", "ab"}},
      {"octets hauts", "00    005\xe9t\xe9 !\n", kFrench, {"\xe9t\xe9 !"}, {"\xe9t\xe9 !"}},
      {"langues melees",
       "01    001a\n00    001x\n01    001b\n00    001y\n01    001c\n",
       kEnglish,
       {"a", "b", "c"},
       {"a", "b", "c"}},
      {"ligne de 600 octets", header + suite, kEnglish, {std::string(502, 'x') + suite.substr(0, 88)},
       {std::string(502, 'x'), "abc"}},
      {"grec", "11    004\xe1\xe2\xe3\xe4\n", kGreek, {"\xe1\xe2\xe3\xe4"}, {"\xe1\xe2\xe3\xe4"}},
  };
  // Each case rewrites the file, and loading must print nothing, even for malformed lines.
  for (const CatalogueCase& c : cases) {
    test::write_file("trivelo_extension.msg", c.bytes);
    LineList catalogue;
    EXPECT_EQ(test::output_of([&] { catalogue = messagescharger("trivelo_extension.msg", c.language); }), "")
        << c.name;
    EXPECT_EQ(texts(catalogue), kWindows ? c.windows : c.amiga) << c.name;
  }
}

// Numbers count only the loaded lines of the requested language. The French line is skipped, so 2
// gives "World", while 0 and anything past the end give "".
TEST_F(Catalogue, MessagesByNumber) {
  test::write_file("trivelo_extension.msg", "01    005Hello\n00    007Bonjour\n01    005World\n");
  const LineList catalogue = messagescharger("trivelo_extension.msg", kEnglish);
  EXPECT_EQ(message(catalogue, 0), "");
  EXPECT_EQ(message(catalogue, 1), "Hello");
  EXPECT_EQ(message(catalogue, 2), "World");
  EXPECT_EQ(message(catalogue, 3), "");
  EXPECT_EQ(message(catalogue, 1000), "");
}

// The result is the player's language if held, else English if held, else the first held. For
// example, {German, French} gives German for both Spanish and English. With nothing held, the
// player's language comes back as it is.
TEST(Language, TextLanguageFallsBackToEnglishThenToTheFirstHeld) {
  struct Case {
    std::vector<int32_t> held;
    int32_t player;
    int32_t texts;
  } cases[] = {
      {{kFrench, kEnglish, kGerman}, kGerman, kGerman},
      {{kFrench, kEnglish, kGerman}, kSpanish, kEnglish},
      {{kFrench, kGerman, kFrench}, kSpanish, kFrench},
      {{kGerman, kFrench}, kSpanish, kGerman},
      {{kGerman, kFrench}, kEnglish, kGerman},
      {{kGerman, kEnglish}, kEnglish, kEnglish},
      {{}, kSpanish, kSpanish},
  };
  for (const Case& c : cases) EXPECT_EQ(text_language(c.held, c.player), c.texts) << c.player;
}

TEST_F(Catalogue, TextLanguageOfAFileIsOneItsCatalogueLoadsFor) {
  // The rest of a line longer than the Amiga family's 511-byte read is a line of its own there.
  const std::string long_french = "00    999" + std::string(502, 'x') + "03    003abc\n";
  // In the long-line case Windows sees one French line and, with German and English absent, takes
  // the first held, French. The Amiga family also sees a German line at byte 511, so it keeps
  // German.
  const struct {
    const char* name;
    std::string bytes;
    int32_t player;
    int32_t windows;
    int32_t amiga;
  } cases[] = {
      {"player's language held", "00    001a\n01    001b\n04    001c\n", kSpanish, kSpanish, kSpanish},
      {"English instead", "00    001a\n03    001b\n01    001c\n", kSpanish, kEnglish, kEnglish},
      {"the first instead", "03    001a\n00    001b\n", kSpanish, kGerman, kGerman},
      {"an empty first line is French", "\n03    001b\n", kSpanish, kFrench, kFrench},
      {"no line", "", kSpanish, kSpanish, kSpanish},
      {"the rest of a long line", long_french, kGerman, kFrench, kGerman},
  };
  for (const auto& c : cases) {
    test::write_file("trivelo_extension.msg", c.bytes);
    int32_t chosen = -1;
    // No output is expected even for a missing file, since only loading reports it, and the
    // player's language is then returned.
    EXPECT_EQ(test::output_of([&] { chosen = catalogue_text_language("trivelo_extension.msg", c.player); }), "") << c.name;
    EXPECT_EQ(chosen, kWindows ? c.windows : c.amiga) << c.name;
    // Loading with the chosen language must give a non-empty catalogue, so the choice always names
    // a language the file holds.
    if (!c.bytes.empty()) {
      LineList catalogue;
      test::output_of([&] { catalogue = messagescharger("trivelo_extension.msg", chosen); });
      EXPECT_FALSE(catalogue.empty()) << c.name;
    }
  }
  int32_t chosen = -1;
  EXPECT_EQ(test::output_of([&] { chosen = catalogue_text_language("absent.msg", kSpanish); }), "")
      << "a missing catalogue is reported once, by its loading";
  EXPECT_EQ(chosen, kSpanish);
}

// A missing catalogue gives the empty list, and message 1 reads "". Only the Amiga-family builds
// print a line.
TEST_F(Catalogue, MissingFile) {
  LineList catalogue;
  const std::string out = test::output_of([&] { catalogue = messagescharger("absent.msg", kEnglish); });
  EXPECT_EQ(out, kWindows ? "" : "[messagescharger] impossible d'ouvrir le fichier.\n");
  EXPECT_TRUE(catalogue.empty());
  EXPECT_EQ(message(catalogue, 1), "");
}

}  // namespace
}  // namespace trivelo
