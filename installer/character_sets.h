// The 8-bit character sets in which the builds show their texts, and a converter from UTF-8 into
// them. The installer's own texts are written in UTF-8 and must reach the screen in the bytes the
// system expects: on Windows the ANSI code page of a system in that language, on the Amiga family
// the ISO 8859 part the catalogue uses for that language. Neither system offers a converter we
// could rely on, so the few tables needed live here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform.h"

namespace trivelo {

enum class CharacterSet {
  Windows1250,  // Central European (Polish)
  Windows1252,  // Western European
  Windows1253,  // Greek
  Iso8859_1,    // Latin-1
  Iso8859_2,    // Latin-2 (Polish); IANA MIBenum 5
  Iso8859_7,    // Greek; IANA MIBenum 10
};

// The set in which a language's texts are shown by a platform's build (language after the
// fallback; languages without a set of their own use the Western set).
CharacterSet character_set_for(Platform platform, int32_t language);

// A short name for diagnostics, such as "windows-1250".
const char* character_set_name(CharacterSet set);

// The Unicode character a byte stands for in a set; 0 when the set leaves that byte undefined.
// Bytes below 0x80 are ASCII in every set (0 itself stands for nothing).
char32_t character_of(CharacterSet set, unsigned char byte);

// The byte of a Unicode character in a set; false when the set lacks it.
bool byte_of(CharacterSet set, char32_t character, unsigned char& byte);

// Converts UTF-8 text into the set and appends it to `out`. A character the set lacks, or a
// malformed UTF-8 sequence, becomes '?' so the text stays readable; the result is then false and
// `first_missing` (when given) holds the first such character (0xFFFD for malformed input).
bool utf8_to_character_set(std::string_view utf8, CharacterSet set, std::string& out,
                           char32_t* first_missing = nullptr);

// Decodes the UTF-8 sequence at `at` and advances past what it consumed; 0xFFFD for a malformed
// sequence (overlong, surrogate, beyond U+10FFFF, truncated).
char32_t next_utf8_character(std::string_view text, size_t& at);

// Appends a character as UTF-8.
void append_utf8(std::string& out, char32_t character);

// The text of a set's bytes as UTF-8, for showing it on a terminal; a byte the set leaves
// undefined becomes U+FFFD.
std::string character_set_to_utf8(std::string_view bytes, CharacterSet set);

}  // namespace trivelo
