// Localised messages: language numbers, the language tables of the three builds, the language
// fallback, and the message catalogue (the texts of one language, addressed by number).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "line_list.h"
#include "platform.h"

namespace trivelo {

enum Language : int32_t {
  kFrench = 0,
  kEnglish = 1,
  kItalian = 2,
  kGerman = 3,
  kSpanish = 4,
  kSwedish = 5,
  kRussian = 6,
  kPolish = 8,
  kHungarian = 9,
  kPortuguese = 10,
  kGreek = 11,
};

// Language number of a Windows user-interface language identifier (first match in the table;
// English for any other identifier).
int32_t windows_language(uint16_t identifier);

struct AmigaLanguage {
  int32_t language;
  uint32_t code_set;  // text code set (IANA MIBenum)
};
// Language number and text code set for a default locale's language name and code set, with the
// table of the given Amiga-family platform (each knows only its own spelling of the names).
AmigaLanguage amiga_language(Platform platform, const char* language_name, uint32_t locale_code_set);

// The numbers the catalogue is read for: 0-5, 8, 10 and 11; every other number becomes English.
int32_t language_fallback(int32_t language);

// Loads the catalogue lines of one language; the empty catalogue when the file cannot be read.
LineList messagescharger(const char* name, int32_t language);

// The language whose texts a player of `language` (a number after the fallback) reads from a
// catalogue holding lines of `held` (each line's language, in file order): that language when the
// catalogue has it, else English, else the catalogue's first language. An add-on whose maker did
// not write the player's language thus shows readable texts rather than an empty window. With no
// line at all, `language` itself (the catalogue is empty either way).
int32_t text_language(const std::vector<int32_t>& held, int32_t language);

// The same for a catalogue file, read line by line as messagescharger reads it; `language` itself
// when the file cannot be read. Reports nothing.
int32_t catalogue_text_language(const char* name, int32_t language);

// Message n of a catalogue: its n-th text, or the empty text when n is 0 or out of range.
inline const std::string& message(const LineList& catalogue, uint32_t n) { return listelire(catalogue, n); }

// Parses one catalogue line (as its reader delivers it) for the given language: returns false
// when the line belongs to another language, otherwise the text into `text`.
bool catalogue_line(const std::string& line, int32_t language, std::string& text);

}  // namespace trivelo
