/*
 * Converts text between UTF-8 and six single-byte character sets, two per script, one Windows and
 * one ISO. Each set is a constexpr table of 128 characters for bytes 0x80-0xFF, built at compile
 * time from a base and lists of byte changes; a 0 entry means the byte has no character.
 * character_of and byte_of look characters up in these tables, and the two string converters
 * combine them with a UTF-8 decoder and encoder. Bytes below 0x80 map to themselves in every set.
 */
#include "character_sets.h"

#include <array>

#include "messages.h"

namespace trivelo {

namespace {

// The characters of bytes 0x80-0xFF, from the published mapping of each set; 0 marks a byte the
// set leaves undefined (and the C1 controls 0x80-0x9F of the ISO sets, which show nothing).
// Each table is written once: ISO-8859-1 is the identity on 0xA0-0xFF, and each Windows set is the
// ISO set of its script with the Windows punctuation in 0x80-0x9F and a few bytes of its own.
using Table = std::array<uint16_t, 128>;

// byte must be 0x80 or above, because with() stores it at index byte - 0x80.
struct Mapping {
  uint8_t byte;
  uint16_t character;
};

// Bytes 0xA0-0xFF of the ISO sets that are not Latin-1.
constexpr uint16_t kIso8859_2Upper[96] = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7,  // A0
    0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B,  // A8
    0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,  // B0
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};
// ISO-8859-7 as of 1987: the 2003 additions (euro 0xA4, drachma 0xA5, ypogegrammeni 0xAA) are
// missing from older systems' tables, so they count as undefined here.
constexpr uint16_t kIso8859_7Upper[96] = {
    0x00A0, 0x2018, 0x2019, 0x00A3, 0x0000, 0x0000, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x0000, 0x00AB, 0x00AC, 0x00AD, 0x0000, 0x2015,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x0385, 0x0386, 0x00B7,  // B0
    0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F,  // B8
    0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397,  // C0
    0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F,  // C8
    0x03A0, 0x03A1, 0x0000, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7,  // D0
    0x03A8, 0x03A9, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF,  // D8
    0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7,  // E0
    0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF,  // E8
    0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7,  // F0
    0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0x0000,  // F8
};

// What the three Windows sets place alike in 0x80-0x9F, then what each adds or changes.
constexpr Mapping kWindowsPunctuation[] = {
    {0x80, 0x20AC}, {0x82, 0x201A}, {0x84, 0x201E}, {0x85, 0x2026}, {0x86, 0x2020}, {0x87, 0x2021},
    {0x89, 0x2030}, {0x8B, 0x2039}, {0x91, 0x2018}, {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D},
    {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014}, {0x99, 0x2122}, {0x9B, 0x203A},
};
// Applied after kWindowsPunctuation, so an entry here overrides any earlier value at the same
// byte.
constexpr Mapping kWindows1250Changes[] = {
    {0x8A, 0x0160}, {0x8C, 0x015A}, {0x8D, 0x0164}, {0x8E, 0x017D}, {0x8F, 0x0179}, {0x9A, 0x0161},
    {0x9C, 0x015B}, {0x9D, 0x0165}, {0x9E, 0x017E}, {0x9F, 0x017A}, {0xA1, 0x02C7}, {0xA5, 0x0104},
    {0xA6, 0x00A6}, {0xA9, 0x00A9}, {0xAB, 0x00AB}, {0xAC, 0x00AC}, {0xAE, 0x00AE}, {0xB1, 0x00B1},
    {0xB5, 0x00B5}, {0xB6, 0x00B6}, {0xB7, 0x00B7}, {0xB9, 0x0105}, {0xBB, 0x00BB}, {0xBC, 0x013D},
    {0xBE, 0x013E},
};
constexpr Mapping kWindows1252Changes[] = {
    {0x83, 0x0192}, {0x88, 0x02C6}, {0x8A, 0x0160}, {0x8C, 0x0152}, {0x8E, 0x017D}, {0x98, 0x02DC},
    {0x9A, 0x0161}, {0x9C, 0x0153}, {0x9E, 0x017E}, {0x9F, 0x0178},
};
constexpr Mapping kWindows1253Changes[] = {
    {0x83, 0x0192}, {0xA1, 0x0385}, {0xA2, 0x0386}, {0xA4, 0x00A4}, {0xA5, 0x00A5}, {0xAE, 0x00AE},
    {0xB5, 0x00B5}, {0xB6, 0x00B6},
};

// Entries for 0x80-0x9F stay 0, so those bytes decode as undefined.
constexpr Table latin1() {
  Table table{};
  for (unsigned byte = 0xA0; byte <= 0xFF; ++byte) table[byte - 0x80] = static_cast<uint16_t>(byte);
  return table;
}

constexpr Table iso_upper(const uint16_t (&upper)[96]) {
  Table table{};
  // Index 32 + i is byte 0xA0 + i; the first 32 entries, bytes 0x80-0x9F, stay 0.
  for (unsigned i = 0; i < 96; ++i) table[32 + i] = upper[i];
  return table;
}

template <size_t N>
constexpr Table with(Table table, const Mapping (&changes)[N]) {
  for (const Mapping& change : changes) table[change.byte - 0x80] = change.character;
  return table;
}

constexpr Table kIso8859_1 = latin1();
constexpr Table kIso8859_2 = iso_upper(kIso8859_2Upper);
constexpr Table kIso8859_7 = iso_upper(kIso8859_7Upper);
constexpr Table kWindows1250 = with(with(kIso8859_2, kWindowsPunctuation), kWindows1250Changes);
constexpr Table kWindows1252 = with(with(kIso8859_1, kWindowsPunctuation), kWindows1252Changes);
constexpr Table kWindows1253 = with(with(kIso8859_7, kWindowsPunctuation), kWindows1253Changes);

const Table& table_of(CharacterSet set) {
  switch (set) {
    case CharacterSet::Windows1250: return kWindows1250;
    case CharacterSet::Windows1252: return kWindows1252;
    case CharacterSet::Windows1253: return kWindows1253;
    case CharacterSet::Iso8859_1: return kIso8859_1;
    case CharacterSet::Iso8859_2: return kIso8859_2;
    case CharacterSet::Iso8859_7: return kIso8859_7;
  }
  // Reached only for a value outside the listed sets, which falls back to Latin-1.
  return kIso8859_1;
}

}  // namespace

CharacterSet character_set_for(Platform platform, int32_t language) {
  const bool windows = platform == Platform::Windows;
  // The set depends on the language after language_fallback. Only Polish and Greek get their own
  // sets; every other language gets the Latin-1 pair.
  switch (language_fallback(language)) {
    case kPolish: return windows ? CharacterSet::Windows1250 : CharacterSet::Iso8859_2;
    case kGreek: return windows ? CharacterSet::Windows1253 : CharacterSet::Iso8859_7;
    default: return windows ? CharacterSet::Windows1252 : CharacterSet::Iso8859_1;
  }
}

const char* character_set_name(CharacterSet set) {
  switch (set) {
    case CharacterSet::Windows1250: return "windows-1250";
    case CharacterSet::Windows1252: return "windows-1252";
    case CharacterSet::Windows1253: return "windows-1253";
    case CharacterSet::Iso8859_1: return "ISO-8859-1";
    case CharacterSet::Iso8859_2: return "ISO-8859-2";
    case CharacterSet::Iso8859_7: return "ISO-8859-7";
  }
  return "?";
}

char32_t character_of(CharacterSet set, unsigned char byte) {
  // A 0 result from the table means the byte is undefined in this set.
  if (byte < 0x80) return byte;
  return table_of(set)[byte - 0x80];
}

bool byte_of(CharacterSet set, char32_t character, unsigned char& byte) {
  // NUL is never encodable, so a NUL in UTF-8 input becomes '?' in utf8_to_character_set.
  if (character == 0) return false;
  if (character < 0x80) {
    byte = static_cast<unsigned char>(character);
    return true;
  }
  const Table& table = table_of(set);
  // A linear search over the 128 entries; if a character appeared twice, the lowest byte would be
  // chosen.
  for (unsigned i = 0; i < 128; ++i) {
    if (table[i] != 0 && table[i] == character) {
      byte = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

// Reads one character starting at at and advances at past every byte it consumed. A bad lead byte,
// a missing or wrong continuation byte, an overlong form, a surrogate or a value above 0x10FFFF
// gives U+FFFD. For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, while the overlong C0 80
// decodes to 0, which is below 0x80 and so becomes U+FFFD.
char32_t next_utf8_character(std::string_view text, size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  int length;
  char32_t c;
  char32_t smallest;
  if ((lead & 0xE0) == 0xC0) { length = 1; c = lead & 0x1F; smallest = 0x80; }
  else if ((lead & 0xF0) == 0xE0) { length = 2; c = lead & 0x0F; smallest = 0x800; }
  else if ((lead & 0xF8) == 0xF0) { length = 3; c = lead & 0x07; smallest = 0x10000; }
  else return 0xFFFD;
  for (int i = 0; i < length; ++i) {
    // Stops at the first byte that is not a continuation byte, leaving at on it so that the byte
    // is read again as a new lead.
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
  return c;
}

// Expects c to be at most 0x10FFFF, which next_utf8_character and the tables guarantee; larger
// values would not fit four bytes.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string character_set_to_utf8(std::string_view bytes, CharacterSet set) {
  std::string out;
  out.reserve(bytes.size());
  for (const char b : bytes) {
    const char32_t c = character_of(set, static_cast<unsigned char>(b));
    // An undefined byte becomes U+FFFD, while a real NUL byte stays NUL, since both look up as 0.
    append_utf8(out, c == 0 && b != '\0' ? 0xFFFD : c);
  }
  return out;
}

// Appends to out without clearing it. Each character that cannot be encoded, including an invalid
// sequence decoded as U+FFFD, becomes '?'. The function returns false if any '?' was substituted,
// and only the first such character is stored in first_missing.
bool utf8_to_character_set(std::string_view utf8, CharacterSet set, std::string& out,
                           char32_t* first_missing) {
  bool complete = true;
  size_t at = 0;
  while (at < utf8.size()) {
    const char32_t c = next_utf8_character(utf8, at);
    unsigned char byte;
    if (c == 0xFFFD || !byte_of(set, c, byte)) {
      if (complete && first_missing != nullptr) *first_missing = c;
      complete = false;
      byte = '?';
    }
    out.push_back(static_cast<char>(byte));
  }
  return complete;
}

}  // namespace trivelo
