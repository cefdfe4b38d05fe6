// The texts of an add-on in both directions: a source's UTF-8 texts written as one system's files
// (the catalogue with its length fields, the title list, the pattern list, the plain roster, each in
// the 8-bit set in which that system shows it) and an add-on's files read back into a source.
//
// Sets: a language's texts are in the set its players' system shows them in (Windows: cp1252,
// cp1250 for Polish, cp1253 for Greek; MorphOS and AmigaOS 4: ISO-8859-1, -2 and -7); languages the
// installers never show take the Western set. The roster is the game's, in the Western set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addon_source.h"
#include "character_sets.h"
#include "platform.h"

namespace trivelo::cli {

// "Windows", "MorphOS" or "AmigaOS 4"; the system's name on the command line (windows, morphos,
// amigaos4), and the system of such a name (false for any other).
const char* system_name(Platform system);
const char* system_option(Platform system);
bool system_of_name(const std::string& name, Platform& system);

// The set a system shows a language's texts in, and its Western set, in which the roster and the
// patterns (file names) are written.
CharacterSet text_set(Platform system, int32_t language);
CharacterSet western_set(Platform system);

// Languages the installers read the catalogue for (the others get English).
bool language_is_shown(int32_t language);
std::string describe_language(int32_t language);  // "8 (Polish)"

// One line of a catalogue as the installers read it: lines end at LF (a CR before it belongs to the
// line end); columns 1-2 the language, 7-9 the length of the text, 10 on the text.
struct CatalogueLine {
  unsigned line = 0;       // 1-based line of the file
  int32_t language = 0;    // as read: a field without digits reads 0
  uint32_t message = 0;    // its number within its language
  long length_field = 0;   // columns 7-9
  std::string rest;        // from column 10 to the line end
  std::string text;        // what the installers show: `length_field` bytes of `rest`, or fewer
  size_t raw_size = 0;     // with its line end
};
std::vector<CatalogueLine> catalogue_lines(std::string_view bytes);

// The lines of a text file split at LF, a CR before the LF dropped; a last line without LF counts.
std::vector<std::string> text_lines(std::string_view bytes);

struct AddonTexts {
  std::string catalogue;  // texte/trivelo_extension.msg
  std::string titles;     // texte/trivelo_avatars.msg
  std::string patterns;   // texte/trivlo_extension_fichiers.txt
};

// The text files of a source for one system. False with an error for each text the system cannot
// hold: a letter its set lacks (naming the language, the text and the letter), a text too long for
// the catalogue's length field or for the Amiga-family line buffers, a shown language without one
// of the texts the installers show or without its title.
bool encode_texts(const AddonSource& source, Platform system, AddonTexts& out, std::vector<SourceError>& errors);

// The plain roster (UTF-8 lines, LF or CR LF) as the system's bytes, one line each, LF ends.
// `file` names it in the errors.
bool encode_roster(std::string_view utf8, const std::string& file, Platform system, std::string& plain,
                   std::vector<SourceError>& errors);

// Reads an add-on's text files into the source's languages and patterns, each text in the set the
// system shows it in. Notes tell what the installers never read and is therefore not taken.
bool decode_texts(std::string_view catalogue, std::string_view titles, std::string_view patterns, Platform system,
                  AddonSource& source, std::vector<SourceError>& errors, std::vector<SourceError>& notes);

// An unscrambled roster as UTF-8 lines, LF ends.
bool decode_roster(std::string_view plain, Platform system, std::string& utf8, std::vector<SourceError>& errors);

}  // namespace trivelo::cli
