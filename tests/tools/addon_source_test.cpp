// The add-on source in memory and on disk: the manifest's reading, and the texts written as each
// system's files (the letters in each system's sets, the length fields, the numbering) and read
// back. Pure code: it runs in every pipeline, the PowerPC one included.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addon_source.h"
#include "addon_texts.h"
#include "examples.h"
#include "sandbox.h"

namespace trivelo::cli {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

// The English texts every shown language needs, in manifest lines.
std::string named_texts() {
  std::string lines;
  for (const NamedMessage& m : kNamedMessages) lines += std::string(m.key) + " = \"m" + std::to_string(m.number) + "\"\n";
  return lines;
}

const std::string kHead =
    "roster = \"roster.txt\"\nimages = \"images\"\nlogo = \"install.png\"\nbrowse-picture = \"file_select.png\"\n"
    "patterns = [\"avatar_@\", \"mini_@\"]\n";

struct Parsed {
  bool ok = false;
  AddonSource source;
  std::vector<SourceError> errors;
  std::string all;  // the errors, one a line
};

Parsed parse(const std::string& manifest) {
  test::Sandbox box;
  write_file(box.root / "src" / kManifestName, manifest);
  Parsed p;
  p.ok = read_source(box.root / "src", p.source, p.errors);
  for (const SourceError& e : p.errors) p.all += describe(e) + "\n";
  return p;
}

// The catalogue of a source for a system; the errors as text.
std::string encoded(const AddonSource& source, Platform system, std::string* errors = nullptr, AddonTexts* texts = nullptr) {
  AddonTexts out;
  std::vector<SourceError> found;
  encode_texts(source, system, out, found);
  if (errors) {
    for (const SourceError& e : found) *errors += describe(e) + "\n";
  }
  if (texts) *texts = out;
  return out.catalogue;
}

// The texts of one language of a catalogue, as the installers number them.
std::vector<std::string> texts_of(const std::string& catalogue, int32_t language) {
  std::vector<std::string> texts;
  for (const CatalogueLine& line : catalogue_lines(catalogue)) {
    if (line.language == language) texts.push_back(line.text);
  }
  return texts;
}

TEST(Manifest, TheSampleSourceReads) {
  AddonSource source;
  std::vector<SourceError> errors;
  ASSERT_TRUE(read_source(test::examples_folder() / "source", source, errors)) << (errors.empty() ? "" : describe(errors[0]));
  EXPECT_EQ(source.patterns, (std::vector<std::string>{"avatar_@", "avatar_@_petit", "portrait@", "mini_@"}));
  ASSERT_EQ(source.languages.size(), 4u);
  EXPECT_EQ(source.languages.at(1).title.value_or(""), "The Lighthouse Keepers");
  EXPECT_EQ(source.languages.at(8).messages.at(6), "zostaną dodane do gry.");
  EXPECT_EQ(source.languages.at(0).messages.size(), 17u);
  EXPECT_EQ(source.browse_picture.value_or(""), "file_select.png");
  // What extract and new write reads back the same.
  const Parsed again = parse(manifest_text(source));
  ASSERT_TRUE(again.ok) << again.all;
  EXPECT_EQ(manifest_text(again.source), manifest_text(source));
  EXPECT_EQ(manifest_text(source), read_file(test::examples_folder() / "source" / kManifestName));
}

TEST(Manifest, EachMistakeIsNamedWithItsLine) {
  struct Case {
    const char* name;
    std::string manifest;
    unsigned line;
    std::string words;
  };
  const std::string english = "\n[english]\ntitle = \"T\"\n" + named_texts();
  const std::vector<Case> cases = {
      {"not TOML", kHead + "[english\n", 6, "is not a valid manifest"},
      // Letters outside quotes: the parser looks whether they are blanks (a fault of toml++ 3.3.0
      // made that undefined for most of them).
      {"a key with a Polish letter", kHead + "tytuł = \"x\"\n", 6, "is not a valid manifest"},
      {"a letter after a value", kHead + "[english]\ntitle = \"x\" é\n", 7, "is not a valid manifest"},
      {"unknown top-level key", kHead + "rooster = \"r.txt\"\n" + english, 6, "unknown key \"rooster\""},
      {"misspelt text", kHead + english + "windw-title = \"x\"\n", 26, "unknown key \"windw-title\" in [english]"},
      {"shown message by number", kHead + english + "[english.messages]\n4 = \"x\"\n", 27, "write it as explanation-1"},
      {"message number 0", kHead + english + "[english.messages]\n0 = \"x\"\n", 27, "message numbers from 1 to 999"},
      {"message number too large", kHead + english + "[english.messages]\n1000 = \"x\"\n", 27, "not \"1000\""},
      {"language given twice", kHead + english + "[language-1]\ntitle = \"x\"\n", 26, "given twice"},
      {"text over two lines", kHead + "[english]\ntitle = \"a\\nb\"\n", 7, "one line"},
      {"text that is a number", kHead + "[english]\nback-button = 3\n", 7, "must be a text in double quotes"},
      {"pattern with a backslash", "roster = \"r\"\nimages = \"i\"\nlogo = \"l\"\npatterns = [\"sub\\\\a_@\"]\n" + english, 4,
       "write folders with \"/\""},
      {"pattern ending in a blank", "roster = \"r\"\nimages = \"i\"\nlogo = \"l\"\npatterns = [\"a_@ \"]\n" + english, 4,
       "ends with a blank"},
      {"no patterns", "roster = \"r\"\nimages = \"i\"\nlogo = \"l\"\npatterns = []\n" + english, 4, "patterns is empty"},
      {"no roster", "images = \"i\"\nlogo = \"l\"\npatterns = [\"a_@\"]\n" + english, 0, "has no roster"},
      {"no language", kHead, 0, "has no language"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Parsed p = parse(c.manifest);
    EXPECT_FALSE(p.ok);
    bool found = false;
    for (const SourceError& e : p.errors) found = found || (e.line == c.line && e.text.find(c.words) != std::string::npos);
    EXPECT_TRUE(found) << p.all;
  }
}

// The letters that differ between the families, with the length fields counting bytes.
TEST(Encoding, EachSystemGetsItsOwnBytes) {
  const Parsed p = parse(kHead + "\n[polish]\ntitle = \"Źródło\"\n" + named_texts() +
                         "\n[polish.messages]\n9 = \"ąśź ĄŚŹ\"\n\n[greek]\ntitle = \"Άλφα\"\n" + named_texts() +
                         "\n[greek.messages]\n9 = \"Άλφα ‘ένα’\"\n\n[english]\ntitle = \"T\"\n" + named_texts() +
                         "\n[english.messages]\n9 = \"café – “x”\"\n");
  ASSERT_TRUE(p.ok) << p.all;
  struct Want {
    Platform system;
    std::string polish, greek, english, polish_title;
  };
  const std::vector<Want> wants = {
      {Platform::Windows, "\xB9\x9C\x9F \xA5\x8C\x8F", "\xA2\xEB\xF6\xE1 \x91\xDD\xED\xE1\x92", "caf\xE9 \x96 \x93x\x94",
       "\x8F" "r" "\xF3" "d" "\xB3" "o"},
      {Platform::MorphOS, "\xB1\xB6\xBC \xA1\xA6\xAC", "\xB6\xEB\xF6\xE1 \xA1\xDD\xED\xE1\xA2", "",
       "\xAC" "r" "\xF3" "d" "\xB3" "o"},
      {Platform::AmigaOS4, "\xB1\xB6\xBC \xA1\xA6\xAC", "\xB6\xEB\xF6\xE1 \xA1\xDD\xED\xE1\xA2", "",
       "\xAC" "r" "\xF3" "d" "\xB3" "o"},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(system_name(w.system));
    AddonSource source = p.source;
    // "–" and the typographic quotes are Windows punctuation: ISO-8859-1 has no byte for them.
    if (w.system != Platform::Windows) source.languages.at(1).messages[9] = "café";
    std::string errors;
    AddonTexts texts;
    const std::string catalogue = encoded(source, w.system, &errors, &texts);
    ASSERT_EQ(errors, "");
    EXPECT_EQ(texts_of(catalogue, 8).at(8), w.polish);
    EXPECT_EQ(texts_of(catalogue, 11).at(8), w.greek);
    if (!w.english.empty()) {
      EXPECT_EQ(texts_of(catalogue, 1).at(8), w.english);
    }
    // The length field counts bytes, not letters: seven for "ąśź ĄŚŹ".
    EXPECT_NE(catalogue.find("08    007" + w.polish + "\n"), std::string::npos);
    EXPECT_NE(texts.titles.find("08       " + w.polish_title + "\n"), std::string::npos);
    EXPECT_EQ(texts.patterns, "avatar_@\nmini_@\n");
  }
}

TEST(Encoding, ALetterTheSetLacksIsRefusedWithItsPlace) {
  struct Case {
    const char* name;
    std::string language;
    std::string extra;  // manifest lines of the language
    Platform system;
    std::string words;
  };
  const std::vector<Case> cases = {
      {"Cyrillic in Polish", "polish", "\n[polish.messages]\n9 = \"Ж!\"\n", Platform::MorphOS,
       "[polish] message 9: the letter \"Ж\" (U+0416) is not in ISO-8859-2, in which MorphOS shows the texts of 8 (Polish)"},
      {"Greek in French", "french", "\n[french.messages]\n20 = \"λ et μ\"\n", Platform::Windows,
       "the letters \"λ\" (U+03BB), \"μ\" (U+03BC) are not in windows-1252"},
      {"euro sign on the Amiga family", "english", "\n[english.messages]\n9 = \"5 €\"\n", Platform::AmigaOS4,
       "\"€\" (U+20AC) is not in ISO-8859-1"},
      {"a Russian text, never shown", "russian", "", Platform::Windows, "a language it never shows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string title = c.language == "russian" ? "title = \"Жук\"\n" : "title = \"T\"\n" + named_texts();
    const Parsed p = parse(kHead + "\n[" + c.language + "]\n" + title + c.extra);
    ASSERT_TRUE(p.ok) << p.all;
    std::string errors;
    encoded(p.source, c.system, &errors);
    EXPECT_NE(errors.find(c.words), std::string::npos) << errors;
    // The manifest and the line of the text lead the error.
    EXPECT_EQ(errors.rfind(std::string(kManifestName) + ":", 0), 0u) << errors;
  }
}

TEST(Encoding, LimitsNumberingAndRequiredTexts) {
  const std::string base = kHead + "\n[english]\ntitle = \"T\"\n" + named_texts();
  {
    SCOPED_TRACE("a missing message is written empty, keeping the numbering");
    const Parsed p = parse(base + "\n[english.messages]\n40 = \"last\"\n");
    ASSERT_TRUE(p.ok) << p.all;
    const std::vector<std::string> texts = texts_of(encoded(p.source, Platform::Windows), 1);
    ASSERT_EQ(texts.size(), 40u);
    EXPECT_EQ(texts[8], "");
    EXPECT_EQ(texts[38], "");
    EXPECT_EQ(texts[39], "last");
    EXPECT_EQ(texts[36], "m37");
  }
  struct Case {
    const char* name;
    std::string extra;
    Platform system;
    std::string words;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {"501 bytes fit the Amiga-family catalogue line", "9 = \"" + std::string(501, 'x') + "\"\n", Platform::MorphOS, ""},
      {"502 bytes do not", "9 = \"" + std::string(502, 'x') + "\"\n", Platform::MorphOS, "read at most 501 bytes"},
      {"999 bytes fit the length field", "9 = \"" + std::string(999, 'x') + "\"\n", Platform::Windows, ""},
      {"1000 bytes do not", "9 = \"" + std::string(1000, 'x') + "\"\n", Platform::Windows, "holds at most 999"},
      {"a long letter counts its bytes", "9 = \"" + std::string(500, 'x') + "é\"\n", Platform::AmigaOS4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Parsed p = parse(base + "\n[english.messages]\n" + c.extra);
    ASSERT_TRUE(p.ok) << p.all;
    std::string errors;
    encoded(p.source, c.system, &errors);
    if (c.words.empty()) {
      EXPECT_EQ(errors, "");
    } else {
      EXPECT_NE(errors.find(c.words), std::string::npos) << errors;
    }
  }
  {
    SCOPED_TRACE("a shown language needs every shown text and its title; others need nothing");
    std::string manifest = kHead + "\n[german]\ntitle = \"  \"\nback-button = \"\"\n\n[russian]\n\n[russian.messages]\n9 = \"x\"\n";
    const Parsed p = parse(manifest);
    ASSERT_TRUE(p.ok) << p.all;
    std::string errors;
    encoded(p.source, Platform::Windows, &errors);
    EXPECT_NE(errors.find("[german] back-button: is empty (message 2"), std::string::npos) << errors;
    EXPECT_NE(errors.find("[german] done-frame-windows: is missing (message 37"), std::string::npos) << errors;
    EXPECT_NE(errors.find("[german] title: is missing or blank"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("[russian]"), std::string::npos) << errors;
  }
}

TEST(Encoding, RosterLinesInTheWesternSet) {
  std::vector<SourceError> errors;
  std::string plain;
  EXPECT_TRUE(encode_roster("Zoé;31\r\nÅsa;40\n", "roster.txt", Platform::Windows, plain, errors));
  EXPECT_EQ(plain, "Zo\xE9;31\n\xC5sa;40\n");
  EXPECT_FALSE(encode_roster("Anna\nŁucja\n", "roster.txt", Platform::MorphOS, plain, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(describe(errors[0]), "roster.txt:2: the letter \"Ł\" (U+0141) is not in ISO-8859-1, the set of MorphOS's roster");
  errors.clear();
  EXPECT_FALSE(encode_roster("Anna\n" + std::string(1023, 'b') + "\n", "roster.txt", Platform::AmigaOS4, plain, errors));
  EXPECT_TRUE(encode_roster("Anna\n" + std::string(1023, 'b') + "\n", "roster.txt", Platform::Windows, plain, errors));
}

// An add-on's files read back: as the installers number and show the texts, each in its system's
// set; what the installers never read is a note, what a source cannot hold an error.
TEST(Decoding, TextsAsTheInstallersReadThem) {
  const std::string catalogue =
      "01    002Hi\r\n"
      "08    003\xB9\x9C\x9F\r\n"   // cp1250: ąśź
      "01    005Hello world\r\n"      // the length field decides: "Hello"
      "06    000\r\n"
      "01    000\r\n";                // the last English line keeps the count
  const std::string titles = "01       Title  \r\n08       Tytu\xB3\n01       Ignored\n";
  const std::string patterns = "a_@\r\n\r\nb@\n";
  AddonSource source;
  std::vector<SourceError> errors, notes;
  ASSERT_TRUE(decode_texts(catalogue, titles, patterns, Platform::Windows, source, errors, notes));
  EXPECT_EQ(source.languages.at(1).messages, (std::map<uint32_t, std::string>{{1, "Hi"}, {2, "Hello"}, {3, ""}}));
  EXPECT_EQ(source.languages.at(8).messages.at(1), "ąśź");
  EXPECT_EQ(source.languages.at(6).messages.at(1), "");
  EXPECT_EQ(source.languages.at(1).title.value_or("?"), "Title");
  EXPECT_EQ(source.languages.at(8).title.value_or("?"), "Tytuł");
  EXPECT_EQ(source.patterns, (std::vector<std::string>{"a_@", "b@"}));
  std::string all;
  for (const SourceError& n : notes) all += describe(n) + "\n";
  EXPECT_NE(all.find("texte/trivelo_extension.msg:3: its length field says 5 bytes but the line holds 11"), std::string::npos) << all;
  EXPECT_NE(all.find("texte/trivelo_avatars.msg:3: a second title for language 1 (English)"), std::string::npos) << all;
  EXPECT_NE(all.find("texte/trivlo_extension_fichiers.txt:2: an empty pattern"), std::string::npos) << all;

  // The same bytes read for the Amiga family: ś and ź are C1 controls in ISO-8859-2.
  AddonSource amiga;
  errors.clear();
  EXPECT_FALSE(decode_texts(catalogue, titles, patterns, Platform::MorphOS, amiga, errors, notes));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(describe(errors[0]), "texte/trivelo_extension.msg:2: message 1 of language 8 (Polish): bytes 0x9C, 0x9F stand "
                                 "for no letter in ISO-8859-2");

  // Written again, every text comes back as the installers showed it (the shown texts this
  // catalogue lacks are errors of the build, which writes the lines it has all the same).
  AddonTexts texts;
  encode_texts(source, Platform::Windows, texts, errors);
  EXPECT_EQ(texts_of(texts.catalogue, 1), (std::vector<std::string>{"Hi", "Hello", ""}));
  EXPECT_EQ(texts_of(texts.catalogue, 8), (std::vector<std::string>{"\xB9\x9C\x9F"}));
  EXPECT_EQ(texts_of(texts.catalogue, 6), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace trivelo::cli
