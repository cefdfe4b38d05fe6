/*
 * Maps platform language identifiers to the program's language numbers and reads the message
 * catalogue. Windows identifiers are matched as four-digit hex codes, and Amiga locale names by
 * exact spelling per platform. A catalogue line carries its language in columns 1-2, its text
 * length in columns 7-9 and its text from column 10; only lines of the chosen language become
 * cells.
 */
#include "messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "byte_strings.h"
#include "system_files.h"

namespace trivelo {

namespace {

struct WindowsEntry {
  int32_t language;
  // Upper-case four-digit hex codes separated by single spaces.
  const char* identifiers;
};

// Compared in this order; the first equal entry wins.
const WindowsEntry kTableWindows[] = {
    {kFrench, "080C 0C0C 040C 140C 180C 100C"},
    {kItalian, "0410 0810"},
    {kGerman, "0C07 0407 1407 1007 0807"},
    {kSpanish,
     "2C0A 400A 340A 240A 140A 1C0A 300A 440A 100A 480A 080A 4C0A 180A 3C0A 280A 500A 0C0A 040A 540A 380A 200A"},
    {kSwedish, "081D 041D"},
    {kRussian, "0419"},
    {kPolish, "0415"},
    {kHungarian, "040E"},
    {kPortuguese, "0416 0816"},
    {kGreek, "0408"},
};

struct AmigaEntry {
  const char* amigaos4_name;
  const char* morphos_name;  // Latin-1 bytes
  int32_t language;
  uint32_t code_set;  // 0: keep the locale's code set
};

const AmigaEntry kTableAmiga[] = {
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

}  // namespace

int32_t windows_language(uint16_t identifier) {
  char hex[5];
  // Upper-case and zero-padded to match the table: 0x0810 becomes "0810", which matches the second
  // code of kItalian's entry.
  std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(identifier));
  for (const WindowsEntry& e : kTableWindows) {
    // Every code is four characters long; p skips the space that follows when there is one, and
    // otherwise stops on the terminator.
    for (const char* p = e.identifiers; *p != '\0'; p += (p[4] == ' ') ? 5 : 4) {
      if (std::strncmp(p, hex, 4) == 0) return e.language;
    }
  }
  return kEnglish;
}

AmigaLanguage amiga_language(Platform platform, const char* language_name, uint32_t locale_code_set) {
  if (language_name != nullptr) {
    for (const AmigaEntry& e : kTableAmiga) {
      const char* name = platform == Platform::MorphOS ? e.morphos_name : e.amigaos4_name;
      // A table code set of 0 passes the locale's own through; the MorphOS names are compared as
      // Latin-1 bytes, so the spelling must match byte for byte.
      if (std::strcmp(name, language_name) == 0) return {e.language, e.code_set != 0 ? e.code_set : locale_code_set};
    }
  }
  return {kEnglish, locale_code_set};
}

int32_t language_fallback(int32_t language) {
  // Russian and Hungarian, like any unknown number, fall to English here.
  switch (language) {
    case kFrench: case kEnglish: case kItalian: case kGerman: case kSpanish:
    case kSwedish: case kPolish: case kPortuguese: case kGreek:
      return language;
    default:
      return kEnglish;
  }
}

namespace {

// Columns 1-2 of a catalogue line: its language number.
int32_t line_language(const std::string& line) { return static_cast<int32_t>(read_decimal_field(chaineextraire(line, 1, 2))); }

}  // namespace

bool catalogue_line(const std::string& line, int32_t language, std::string& text) {
  if (line_language(line) != language) return false;
  // For " 3    005Hallo Welt", columns 1-2 read 3 and columns 7-9 read 5, so the text is "Hallo";
  // a length of 0 gives the empty text.
  text = chaineextraire(line, 10, read_decimal_field(chaineextraire(line, 7, 3)));
  return true;
}

int32_t text_language(const std::vector<int32_t>& held, int32_t language) {
  const auto holds = [&held](int32_t l) { return std::find(held.begin(), held.end(), l) != held.end(); };
  // With held {3, 1} and language 0 the result is English; with held {3, 3} and language 0 it is
  // 3, the first held.
  if (held.empty() || holds(language)) return language;
  return holds(kEnglish) ? static_cast<int32_t>(kEnglish) : held.front();
}

int32_t catalogue_text_language(const char* name, int32_t language) {
  LineReader reader(name, kCatalogueBufferSize);
  if (!reader.opened() || !reader.buffer_ready()) return language;
  std::vector<int32_t> held;
  std::string line;
  while (reader.next_line(line)) held.push_back(line_language(line));
  return text_language(held, language);
}

LineList messagescharger(const char* name, int32_t language) {
  LineList catalogue;
  LineReader reader(name, kCatalogueBufferSize);
  if (!reader.opened()) {
    if constexpr (kAmigaFamily) std::printf("[messagescharger] impossible d'ouvrir le fichier.\n");
    return catalogue;
  }
  if (!reader.buffer_ready()) {
    if constexpr (kAmigaFamily) std::printf("<messagescharger> allocation de m\xe9moire impossible\n");
    return catalogue;
  }
  ListAppender appender(catalogue);
  std::string line;
  std::string text;
  // Only lines of the requested language are kept, in file order, so message n is the n-th line of
  // that language.
  while (reader.next_line(line)) {
    if (catalogue_line(line, language, text)) appender.append(cellulecreer2(text, std::nullopt, 0));
  }
  return catalogue;
}

}  // namespace trivelo
