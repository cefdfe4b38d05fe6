// The installer's own texts: the character sets they are shown in, every text of every language
// converted for every platform, the arguments put in as bytes, and the English fallback.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "character_sets.h"
#include "messages.h"
#include "notices.h"
#include "platform.h"

namespace trivelo::test {
namespace {

// The three platforms the per-text loops run over; a platform missing from this list is never
// checked by EveryTextConvertsForEveryPlatform or LanguagesWithoutTextsGetTheEnglishOne.
const Platform kPlatforms[] = {Platform::Windows, Platform::MorphOS, Platform::AmigaOS4};
// The six sets whose tables EveryDefinedByteIsTheOnlyByteOfItsCharacter walks;
// EachPlatformShowsEachLanguageInItsSet expects character_set_for to pick only among them for the
// languages it lists.
const CharacterSet kSets[] = {CharacterSet::Windows1250, CharacterSet::Windows1252,
                              CharacterSet::Windows1253, CharacterSet::Iso8859_1,
                              CharacterSet::Iso8859_2,   CharacterSet::Iso8859_7};
// The fourteen notices the per-text tests walk; argument_count below must give the right count for
// each of them, or the argument checks report a place as missing or taken.
const Notice kNotices[] = {Notice::FileNotRead,           Notice::FileNotWritten,        Notice::NotRestored,
                           Notice::FolderNotWritable,     Notice::FolderNeedsAdmin,      Notice::DiskFull,
                           Notice::RosterLineTooLong,     Notice::NoTitle,               Notice::InterruptedUnreadable,
                           Notice::InterruptedUnfinished, Notice::AnotherInstallation,   Notice::InterruptedCompleted,
                           Notice::EarlierCompleted,      Notice::EarlierUndone};
// Language numbers that have texts of their own; EachLanguageHasItsOwnText compares every pair of
// them, and none of them may appear in kOtherLanguages, which must all fall back to English.
const int32_t kTextLanguages[] = {0, 1, 2, 3, 4, 5, 8, 10, 11};
// Languages the detection can give (or a caller could pass) that have no texts of their own.
const int32_t kOtherLanguages[] = {6, 7, 9, 12, -1, 1000};

// How many arguments each text takes.
size_t argument_count(Notice notice) {
  // The count drives two checks in EveryTextConvertsForEveryPlatform: the first count arguments
  // must appear in the text, the rest must not. NotRestored gives 2, so both markers must show;
  // DiskFull falls to the default 1, so ARGUMENT-ONE must be absent.
  switch (notice) {
    case Notice::NotRestored:
    case Notice::RosterLineTooLong: return 2;
    case Notice::AnotherInstallation:
    case Notice::InterruptedCompleted:
    case Notice::EarlierCompleted:
    case Notice::EarlierUndone: return 0;
    // Every notice not named above, FileNotRead and FolderNotWritable among them, takes exactly
    // one argument.
    default: return 1;
  }
}

const char* platform_label(Platform platform) {
  switch (platform) {
    case Platform::Windows: return "Windows";
    case Platform::MorphOS: return "MorphOS";
    case Platform::AmigaOS4: return "AmigaOS4";
  }
  // Reached only for a Platform value that none of the three cases names.
  return "?";
}

// Builds the trace text for the nested loops, with the notice printed by its underlying number,
// e.g. "MorphOS, notice 5, language 8", so a failure says which combination broke.
std::string where(Platform platform, Notice notice, int32_t language) {
  return std::string(platform_label(platform)) + ", notice " + std::to_string(static_cast<int>(notice)) +
         ", language " + std::to_string(language);
}

// At least four upper-case hex digits: U'é' gives "U+00E9", U'€' gives "U+20AC"; the longest
// value, "U+FFFFFFFF", needs 11 bytes with its terminator, well within 16.
std::string hex(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

// --- The character sets -----------------------------------------------------------------------

TEST(CharacterSets, LettersHaveTheirPublishedBytes) {
  struct Case {
    CharacterSet set;
    char32_t letter;
    int byte;  // -1: the set lacks the letter
  };
  const Case cases[] = {
      {CharacterSet::Windows1252, U'é', 0xE9}, {CharacterSet::Iso8859_1, U'é', 0xE9},
      {CharacterSet::Windows1250, U'é', 0xE9}, {CharacterSet::Iso8859_2, U'é', 0xE9},
      {CharacterSet::Iso8859_7, U'é', -1},     {CharacterSet::Windows1252, U'ß', 0xDF},
      {CharacterSet::Iso8859_1, U'ß', 0xDF},   {CharacterSet::Windows1250, U'ą', 0xB9},
      {CharacterSet::Iso8859_2, U'ą', 0xB1},   {CharacterSet::Windows1252, U'ą', -1},
      {CharacterSet::Iso8859_1, U'ą', -1},     {CharacterSet::Windows1250, U'ł', 0xB3},
      {CharacterSet::Iso8859_2, U'ł', 0xB3},   {CharacterSet::Windows1253, U'Ω', 0xD9},
      {CharacterSet::Iso8859_7, U'Ω', 0xD9},   {CharacterSet::Windows1252, U'Ω', -1},
      // Where the two Greek sets part: capital alpha with tonos.
      {CharacterSet::Windows1253, U'Ά', 0xA2}, {CharacterSet::Iso8859_7, U'Ά', 0xB6},
      // Typographic quotes: the Windows sets have them, Latin-1 and Latin-2 do not.
      {CharacterSet::Windows1252, U'„', 0x84}, {CharacterSet::Windows1250, U'”', 0x94},
      {CharacterSet::Iso8859_1, U'„', -1},     {CharacterSet::Iso8859_2, U'«', -1},
      {CharacterSet::Iso8859_1, U'«', 0xAB},   {CharacterSet::Iso8859_7, U'»', 0xBB},
      {CharacterSet::Windows1252, U'€', 0x80}, {CharacterSet::Iso8859_1, U'€', -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(character_set_name(c.set)) + " " + hex(c.letter));
    unsigned char byte = 0;
    // byte_of reports whether the set has the letter; the output byte is compared only when it
    // does, so its value after a refusal is not relied upon.
    EXPECT_EQ(byte_of(c.set, c.letter, byte), c.byte >= 0);
    if (c.byte >= 0) {
      EXPECT_EQ(byte, c.byte);
      // The reverse lookup from the same byte must give the letter back, so both directions of a
      // set's table agree on every listed letter.
      EXPECT_EQ(character_of(c.set, byte), c.letter);
    }
  }
}

TEST(CharacterSets, UndefinedBytesAreExactlyThePublishedGaps) {
  struct Case {
    CharacterSet set;
    std::vector<int> undefined;
  };
  // The 32 bytes 0x80 to 0x9F, which the ISO sets leave undefined here; the Greek ISO set has six
  // further gaps on top of them.
  std::vector<int> c1_controls;
  for (int b = 0x80; b <= 0x9F; ++b) c1_controls.push_back(b);
  std::vector<int> greek_iso = c1_controls;
  greek_iso.insert(greek_iso.end(), {0xA4, 0xA5, 0xAA, 0xAE, 0xD2, 0xFF});
  const Case cases[] = {
      {CharacterSet::Windows1250, {0x81, 0x83, 0x88, 0x90, 0x98}},
      {CharacterSet::Windows1252, {0x81, 0x8D, 0x8F, 0x90, 0x9D}},
      {CharacterSet::Windows1253,
       {0x81, 0x88, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x98, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xAA, 0xD2, 0xFF}},
      {CharacterSet::Iso8859_1, c1_controls},
      {CharacterSet::Iso8859_2, c1_controls},
      {CharacterSet::Iso8859_7, greek_iso},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(character_set_name(c.set));
    std::vector<int> undefined;
    // Only the upper half is scanned, in ascending order like the expected lists, so an extra gap
    // and an extra definition both make the vectors differ; character_of returning 0 is the
    // undefined mark.
    for (int b = 0x80; b <= 0xFF; ++b) {
      if (character_of(c.set, static_cast<unsigned char>(b)) == 0) undefined.push_back(b);
    }
    EXPECT_EQ(undefined, c.undefined);
  }
}

TEST(CharacterSets, EveryDefinedByteIsTheOnlyByteOfItsCharacter) {
  for (CharacterSet set : kSets) {
    // Starts at 0x01 because 0 is the undefined mark; if two bytes decoded to the same character,
    // byte_of could return only one of them, so the other fails the comparison below.
    for (int b = 0x01; b <= 0xFF; ++b) {
      const char32_t c = character_of(set, static_cast<unsigned char>(b));
      if (c == 0) continue;
      unsigned char back = 0;
      // Stops the test at the first character the reverse table lacks, since back would then hold
      // nothing meaningful to compare.
      ASSERT_TRUE(byte_of(set, c, back)) << character_set_name(set) << " byte " << b;
      EXPECT_EQ(back, b) << character_set_name(set) << " " << hex(c) << " appears twice";
    }
  }
}

TEST(CharacterSets, ConversionMarksWhatTheSetLacks) {
  struct Case {
    const char* utf8;
    CharacterSet set;
    std::string bytes;
    char32_t first_missing;  // 0: complete
  };
  // Each row gives the converted bytes and the first character that had to become '?'. "Łódź" in
  // ISO-8859-1: Ł and ź both become '?', ó stays 0xF3, and missing reports Ł, the first of the
  // two; malformed UTF-8 reports U+FFFD.
  const Case cases[] = {
      {"déjà vu", CharacterSet::Iso8859_1, "d\xe9j\xe0 vu", 0},
      {"Łódź", CharacterSet::Windows1250, "\xa3\xf3" "d\x9f", 0},
      {"Łódź", CharacterSet::Iso8859_2, "\xa3\xf3" "d\xbc", 0},
      {"Łódź", CharacterSet::Iso8859_1, "?\xf3" "d?", U'Ł'},
      {"Ωμέγα", CharacterSet::Iso8859_7, "\xd9\xec\xdd\xe3\xe1", 0},
      {"a→b", CharacterSet::Windows1252, "a?b", U'→'},
      {"a\xc3", CharacterSet::Iso8859_1, "a?", 0xFFFD},          // cut sequence
      {"\xc0\xa9", CharacterSet::Iso8859_1, "?", 0xFFFD},        // overlong copyright sign
      {"\xed\xa0\x80!", CharacterSet::Windows1252, "?!", 0xFFFD},  // surrogate
      {"", CharacterSet::Windows1253, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.utf8) + " in " + character_set_name(c.set));
    std::string out;
    char32_t missing = 0;
    // The return value is true exactly when nothing was missing, hence the comparison with
    // first_missing == 0; the empty row shows empty input succeeds with empty output.
    EXPECT_EQ(utf8_to_character_set(c.utf8, c.set, out, &missing), c.first_missing == 0);
    EXPECT_EQ(out, c.bytes);
    EXPECT_EQ(missing, c.first_missing);
  }
}

TEST(CharacterSets, EachPlatformShowsEachLanguageInItsSet) {
  struct Case {
    int32_t language;
    CharacterSet windows;
    CharacterSet amiga;
  };
  // MorphOS and AmigaOS4 share the amiga column, so both must give the same set for each language.
  const Case cases[] = {
      {kFrench, CharacterSet::Windows1252, CharacterSet::Iso8859_1},
      {kEnglish, CharacterSet::Windows1252, CharacterSet::Iso8859_1},
      {kItalian, CharacterSet::Windows1252, CharacterSet::Iso8859_1},
      {kGerman, CharacterSet::Windows1252, CharacterSet::Iso8859_1},
      {kSpanish, CharacterSet::Windows1252, CharacterSet::Iso8859_1},
      {kSwedish, CharacterSet::Windows1252, CharacterSet::Iso8859_1},
      {kPortuguese, CharacterSet::Windows1252, CharacterSet::Iso8859_1},
      {kPolish, CharacterSet::Windows1250, CharacterSet::Iso8859_2},
      {kGreek, CharacterSet::Windows1253, CharacterSet::Iso8859_7},
      // No texts of their own: the English ones, which are ASCII.
      {kRussian, CharacterSet::Windows1252, CharacterSet::Iso8859_1},
      {kHungarian, CharacterSet::Windows1252, CharacterSet::Iso8859_1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(character_set_for(Platform::Windows, c.language), c.windows);
    EXPECT_EQ(character_set_for(Platform::MorphOS, c.language), c.amiga);
    EXPECT_EQ(character_set_for(Platform::AmigaOS4, c.language), c.amiga);
  }
}

// --- Every text -------------------------------------------------------------------------------

// Every text of every language converts completely into its platform's set, and the result holds
// no byte that set leaves undefined, no control byte but the line end, no '%' (MorphOS passes a
// requester body as a format string) and no argument mark left over.
TEST(NoticeTexts, EveryTextConvertsForEveryPlatform) {
  for (Platform platform : kPlatforms) {
    for (Notice notice : kNotices) {
      for (int32_t language : kTextLanguages) {
        SCOPED_TRACE(where(platform, notice, language));
        const CharacterSet set = character_set_for(platform, language);
        std::string converted;
        char32_t missing = 0;
        // The UTF-8 source is converted first so that a letter the set lacks is reported by its
        // code point; continue skips the byte checks, which would otherwise trip over the '?' put
        // in its place.
        if (!utf8_to_character_set(notice_source(platform, notice, language), set, converted, &missing)) {
          ADD_FAILURE() << "the text holds " << hex(missing) << ", which " << character_set_name(set) << " lacks";
          continue;
        }

        // Distinctive ASCII markers, so find hits only where an argument was put in, and the byte
        // checks below pass over them without complaint.
        const std::vector<std::string> arguments = {"ARGUMENT-ZERO", "ARGUMENT-ONE"};
        const std::string text = notice_text(platform, notice, language, arguments);
        // Must stop here, since text.back() below is undefined on an empty string.
        ASSERT_FALSE(text.empty());
        for (size_t i = 0; i < argument_count(notice); ++i) {
          EXPECT_NE(text.find(arguments[i]), std::string::npos) << "argument " << i << " missing";
        }
        for (size_t i = argument_count(notice); i < arguments.size(); ++i) {
          EXPECT_EQ(text.find(arguments[i]), std::string::npos) << "argument " << i << " taken";
        }
        // The scan runs after the arguments are put in, so every byte of the finished text is
        // checked; only the line end is exempt from the control-byte rule.
        for (unsigned char byte : text) {
          if (byte == '\n') continue;
          EXPECT_GE(byte, 0x20) << "control byte " << int{byte};
          EXPECT_NE(character_of(set, byte), 0u) << "byte " << int{byte} << " undefined in "
                                                 << character_set_name(set);
        }
        EXPECT_EQ(text.find('%'), std::string::npos);
        // A '{' left in the text means an argument mark was not replaced; the markers used here
        // hold no braces, so none can come from an argument.
        EXPECT_EQ(text.find('{'), std::string::npos);
        // Line ends may appear inside a text, but never as its last byte.
        EXPECT_NE(text.back(), '\n');
      }
    }
  }
}

// Each language has a text of its own for each situation, not a copy of another language's.
TEST(NoticeTexts, EachLanguageHasItsOwnText) {
  for (Notice notice : kNotices) {
    for (int32_t a : kTextLanguages) {
      for (int32_t b : kTextLanguages) {
        // a < b compares each unordered pair once and never a language with itself: nine languages
        // give 36 pairs per notice, all on the Windows sources only.
        if (a < b) {
          EXPECT_STRNE(notice_source(Platform::Windows, notice, a), notice_source(Platform::Windows, notice, b))
              << where(Platform::Windows, notice, a) << " and language " << b;
        }
      }
    }
  }
}

TEST(NoticeTexts, LettersArriveInTheBytesOfEachPlatform) {
  struct Case {
    Notice notice;
    int32_t language;
    std::string windows;  // bytes the Windows text holds
    std::string amiga;    // bytes the MorphOS and AmigaOS 4 texts hold
  };
  const Case cases[] = {
      {Notice::FileNotRead, kFrench, "pas \xe9t\xe9 install\xe9" "e", "pas \xe9t\xe9 install\xe9" "e"},
      {Notice::FolderNotWritable, kFrench, "d'\xe9" "crire", "d'\xe9" "crire"},
      {Notice::InterruptedUnreadable, kGerman, "abschlie\xdf" "en", "abschlie\xdf" "en"},
      {Notice::AnotherInstallation, kFrench, "appuyez de nouveau", "appuyez de nouveau"},
      {Notice::InterruptedCompleted, kSwedish, "slutf\xf6rts", "slutf\xf6rts"},
      {Notice::InterruptedUnfinished, kPolish, "cz\xea\x9c" "ciowo", "cz\xea\xb6" "ciowo"},
      {Notice::NotRestored, kPolish, "s\xb9 zachowane", "s\xb1 zachowane"},
      {Notice::FileNotRead, kPolish, "uda\xb3o", "uda\xb3o"},
      {Notice::NoTitle, kPolish, "\xbf" "adnego", "\xbf" "adnego"},
      {Notice::FolderNotWritable, kSpanish, "No se puede", "No se puede"},
      {Notice::DiskFull, kGreek, "\xf7\xfe\xf1\xef", "\xf7\xfe\xf1\xef"},  // χώρο
      {Notice::FileNotRead, kSwedish, "l\xe4sas", "l\xe4sas"},
      {Notice::NotRestored, kPortuguese, "vers\xf5" "es", "vers\xf5" "es"},
      // Only Windows has the administrator's advice, with the quotes of its own menu.
      {Notice::FolderNeedsAdmin, kGerman, "\x84" "Als Administrator ausf\xfchren\x93", "nichts ver\xe4ndert."},
      {Notice::FolderNeedsAdmin, kPolish, "\x84Uruchom jako administrator\x94", "Nic nie zosta\xb3o zmienione."},
      {Notice::FolderNeedsAdmin, kGreek, "\xab\xc5\xea\xf4\xdd\xeb\xe5\xf3\xe7 \xf9\xf2", "\xc4\xe5\xed \xdc\xeb\xeb\xe1\xee\xe5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(where(Platform::Windows, c.notice, c.language));
    // Every row passes the single argument "F"; a notice that takes two gets nothing for its
    // second, so the fragments are chosen from the fixed wording.
    EXPECT_NE(notice_text(Platform::Windows, c.notice, c.language, {"F"}).find(c.windows), std::string::npos);
    EXPECT_NE(notice_text(Platform::MorphOS, c.notice, c.language, {"F"}).find(c.amiga), std::string::npos);
    EXPECT_NE(notice_text(Platform::AmigaOS4, c.notice, c.language, {"F"}).find(c.amiga), std::string::npos);
  }
}

TEST(NoticeTexts, AdministratorAdviceOnlyOnWindows) {
  for (int32_t language : kTextLanguages) {
    SCOPED_TRACE(language);
    // On Windows the administrator notice must differ from the plain one; on MorphOS and AmigaOS4
    // the two must be byte for byte the same.
    EXPECT_NE(notice_text(Platform::Windows, Notice::FolderNeedsAdmin, language, {"D"}),
              notice_text(Platform::Windows, Notice::FolderNotWritable, language, {"D"}));
    for (Platform amiga : {Platform::MorphOS, Platform::AmigaOS4}) {
      EXPECT_EQ(notice_text(amiga, Notice::FolderNeedsAdmin, language, {"D"}),
                notice_text(amiga, Notice::FolderNotWritable, language, {"D"}));
    }
  }
  // The English advice quotes the menu entry with plain ASCII double quotes, unlike the
  // typographic quotes the German and Polish rows above look for.
  EXPECT_NE(notice_text(Platform::Windows, Notice::FolderNeedsAdmin, kEnglish).find("\"Run as administrator\""),
            std::string::npos);
}

// Russian, Hungarian and any other number get the English text, byte for byte; it is plain ASCII
// so that it reads right whatever the character set of that player's system (Cyrillic, Latin-2).
TEST(NoticeTexts, LanguagesWithoutTextsGetTheEnglishOne) {
  for (Platform platform : kPlatforms) {
    for (Notice notice : kNotices) {
      const std::string english = notice_text(platform, notice, kEnglish, {"X", "Y"});
      // Every English byte must be below 0x80, checked with both argument places filled by ASCII.
      for (unsigned char byte : english) EXPECT_LT(byte, 0x80) << where(platform, notice, kEnglish);
      for (int32_t language : kOtherLanguages) {
        // Each fallback number, including -1 and 1000, must give exactly the English bytes, on
        // every platform and for every notice.
        EXPECT_EQ(notice_text(platform, notice, language, {"X", "Y"}), english) << where(platform, notice, language);
      }
    }
  }
}

// --- Arguments --------------------------------------------------------------------------------

TEST(NoticeArguments, AreInsertedAsBytesUnchanged) {
  struct Case {
    Platform platform;
    Notice notice;
    int32_t language;
    std::vector<std::string> arguments;
    std::string expected;  // the whole text
  };
  // expected is the whole text, so the exact comparison below fails on any change to the argument
  // bytes, any added or lost line end, or any mark left in place.
  const Case cases[] = {
      // A Latin-1 file name reaches the Greek text as it came: no conversion, no undefined-byte
      // replacement (0xD2 is undefined in ISO-8859-7), and braces in it are not argument marks.
      {Platform::MorphOS, Notice::FolderNotWritable, kGreek, {"Work:Jeux/Caf\xe9\xd2{1}"},
       "\xc4\xe5\xed \xe5\xdf\xed\xe1\xe9 \xe4\xf5\xed\xe1\xf4\xde \xe7 \xe5\xe3\xe3\xf1\xe1\xf6\xde "
       "\xf3\xf4\xef\xed \xf6\xdc\xea\xe5\xeb\xef \xf4\xef\xf5 \xf0\xe1\xe9\xf7\xed\xe9\xe4\xe9\xef\xfd:\n"
       "Work:Jeux/Caf\xe9\xd2{1}\n\xc4\xe5\xed \xdc\xeb\xeb\xe1\xee\xe5 \xf4\xdf\xf0\xef\xf4\xe1."},
      // The lists of the restore failure keep their lines, in order.
      {Platform::Windows, Notice::NotRestored, kEnglish,
       {"C:\\Jeu\\data\\perso.dta\nC:\\Jeu\\texte\\trivelo_lst_ext.txt",
        "C:\\Jeu\\data\\perso.dta.1\nC:\\Jeu\\texte\\trivelo_lst_ext.txt.1"},
       "The installation failed, and these files could not be put back as they were:\n"
       "C:\\Jeu\\data\\perso.dta\nC:\\Jeu\\texte\\trivelo_lst_ext.txt\n"
       "Their earlier versions are kept under these names:\n"
       "C:\\Jeu\\data\\perso.dta.1\nC:\\Jeu\\texte\\trivelo_lst_ext.txt.1\n"
       "Please do not delete them: the next time you press the button, the installer tries again to set "
       "these files right. Close every program that may be using them first."},
      {Platform::AmigaOS4, Notice::RosterLineTooLong, kFrench, {"data/perso.dta", "1024"},
       "Une ligne de ce fichier d\xe9passe 1024 octets :\ndata/perso.dta\nRien n'a \xe9t\xe9 install\xe9."},
      // A missing argument leaves its place empty rather than showing the mark.
      {Platform::Windows, Notice::NoTitle, kEnglish, {},
       "The add-on names no title in its title file:\n\nNothing has been installed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(where(c.platform, c.notice, c.language));
    // Exact equality, not a search, so text before and after each argument is checked too.
    EXPECT_EQ(notice_text(c.platform, c.notice, c.language, c.arguments), c.expected);
  }
}

TEST(NoticeArguments, TheBuildsOwnPlatformIsTheDefault) {
  for (Notice notice : kNotices) {
    for (int32_t language : kTextLanguages) {
      // notice_text without a platform must equal the call for kPlatform, the build's own
      // platform, for every notice and every language with texts.
      EXPECT_EQ(notice_text(notice, language, {"a", "b"}), notice_text(kPlatform, notice, language, {"a", "b"}));
    }
  }
}

}  // namespace
}  // namespace trivelo::test
