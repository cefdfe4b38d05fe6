/*
 * Converts between an add-on's UTF-8 source and the 8-bit files each system reads. encode_texts
 * turns every language of an AddonSource into catalogue lines (language, blanks, a three-digit
 * length, the text), title lines and pattern lines, in the letter set the system uses for that
 * language; encode_roster does the same for the roster. decode_texts and decode_roster go the
 * other way: they split the files with text_lines and catalogue_lines and rebuild the source.
 * Problems go to caller-supplied lists: errors, which make the result false, and for decoding also
 * notes, which do not. The target system chooses both the letter sets and the length limits.
 */
#include "addon_texts.h"

#include <cstdio>
#include <set>

#include "addon_files.h"
#include "byte_strings.h"
#include "catalogue_messages.h"
#include "install_plan.h"
#include "messages.h"

namespace trivelo::cli {

namespace {

using namespace addon_files;

// The catalogue's length field has three digits.
constexpr size_t kLongestCatalogueText = 999;
// Columns before a text: language (1-2), unread (3-6), length (7-9) in the catalogue; language and
// unread columns (3-9) in the title list.
constexpr size_t kTextColumn = 9;

// The manifest's line of a message (its language's table when it was not read from a manifest).
unsigned line_of(const SourceLanguage& texts, uint32_t number) {
  // A decoded source has no message_lines, so its errors point at the language's table line
  // instead.
  auto it = texts.message_lines.find(number);
  return it != texts.message_lines.end() ? it->second : texts.line;
}

std::string hex_byte(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

std::string code_point(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// `"ж" (U+0436)`: the letter as it looks, and its number for letters that are hard to tell apart.
std::string letter(char32_t c) {
  std::string shown;
  // Controls, DEL and U+FFFD are printed without the letter, so a tab shows as "" (U+0009).
  if (c >= 0x20 && c != 0x7F && c != 0xFFFD) append_utf8(shown, c);
  return "\"" + shown + "\" (" + code_point(c) + ")";
}

// Converts a UTF-8 text into a set; false with the letters the set lacks, in order, each once.
bool to_set(const std::string& utf8, CharacterSet set, std::string& out, std::vector<char32_t>& missing) {
  // Keeps going after a missing letter so that every one can be reported. On failure `out` holds
  // only the letters that were found. U+FFFD is always counted as missing.
  out.clear();
  size_t at = 0;
  while (at < utf8.size()) {
    const char32_t c = next_utf8_character(utf8, at);
    unsigned char byte = 0;
    if (c == 0xFFFD || !byte_of(set, c, byte)) {
      bool seen = false;
      // Linear search; the list stays short, and each letter is reported once however often it
      // appears.
      for (const char32_t m : missing) seen = seen || m == c;
      if (!seen) missing.push_back(c);
      continue;
    }
    out.push_back(static_cast<char>(byte));
  }
  return missing.empty();
}

std::string missing_letters(const std::vector<char32_t>& missing, CharacterSet set) {
  // Only a lone U+FFFD is read as invalid UTF-8. Mixed with real letters, it is listed as a
  // letter.
  if (missing.size() == 1 && missing[0] == 0xFFFD) return "is not valid UTF-8";
  std::string list;
  for (size_t i = 0; i < missing.size(); ++i) list += (i ? ", " : "") + letter(missing[i]);
  // Two missing letters give 'the letters "ж" (U+0436), "ё" (U+0451) are not in ' followed by the
  // set's name.
  return (missing.size() == 1 ? "the letter " + list + " is" : "the letters " + list + " are") + " not in " +
         character_set_name(set);
}

// Reads a text of a system's file into UTF-8; false with the bytes that stand for no letter.
bool from_set(std::string_view bytes, CharacterSet set, std::string& utf8, std::string& problem) {
  // character_of gives 0 for a byte that stands for no letter. Byte 0 is tested first so that it
  // is reported as a NUL, which takes precedence over undefined bytes.
  utf8.clear();
  std::set<unsigned char> undefined;
  bool nul = false;
  for (const char b : bytes) {
    const auto byte = static_cast<unsigned char>(b);
    const char32_t c = character_of(set, byte);
    if (byte == 0) nul = true;
    else if (c == 0) undefined.insert(byte);
    else append_utf8(utf8, c);
  }
  if (nul) {
    problem = "holds a NUL byte";
    return false;
  }
  if (!undefined.empty()) {
    std::string list;
    // std::set sorts and merges, so bytes 0x90, 0x81, 0x90 are reported as "bytes 0x81, 0x90".
    for (const unsigned char byte : undefined) list += (list.empty() ? "" : ", ") + hex_byte(byte);
    problem = (undefined.size() == 1 ? "byte " + list + " stands" : "bytes " + list + " stand") + " for no letter in " +
              character_set_name(set);
    return false;
  }
  return true;
}

}  // namespace

namespace {

struct SystemNames {
  Platform system;
  const char* option;  // on the command line
  const char* name;    // in the texts
};
const SystemNames kSystemNames[] = {
    {Platform::Windows, "windows", "Windows"},
    {Platform::MorphOS, "morphos", "MorphOS"},
    {Platform::AmigaOS4, "amigaos4", "AmigaOS 4"},
};

const SystemNames& names_of(Platform system) {
  for (const SystemNames& n : kSystemNames) {
    if (n.system == system) return n;
  }
  // A Platform missing from the table falls back to the first entry, Windows.
  return kSystemNames[0];
}

}  // namespace

const char* system_name(Platform system) { return names_of(system).name; }
const char* system_option(Platform system) { return names_of(system).option; }

// Exact, case-sensitive match on the option: "windows" is accepted, "Windows" is not.
bool system_of_name(const std::string& name, Platform& system) {
  for (const SystemNames& n : kSystemNames) {
    if (name == n.option) {
      system = n.system;
      return true;
    }
  }
  return false;
}

CharacterSet text_set(Platform system, int32_t language) { return character_set_for(system, language); }

// French's set stands for the system's western set, used for file names and the roster.
CharacterSet western_set(Platform system) { return character_set_for(system, kFrench); }

// A language whose fallback is itself is shown. Any other language is kept in the files but
// replaced by its fallback on screen.
bool language_is_shown(int32_t language) { return language_fallback(language) == language; }

// 8 gives "8 (Polish)"; 12 has no name and gives "12".
std::string describe_language(int32_t language) {
  std::string name = language_key(language);
  if (name.rfind("language-", 0) == 0) return std::to_string(language);
  // The names in kLanguageNames are lowercase ASCII, so this raises the first letter.
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return std::to_string(language) + " (" + name + ")";
}

// Splits at LF and drops one CR before it. A final line without LF still counts, and a final LF
// adds no line. "a\r\nb" gives {"a", "b"}, "a\n\n" gives {"a", ""}, and empty input gives no
// lines.
std::vector<std::string> text_lines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    const size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) end = bytes.size();
    std::string line(bytes.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = next;
  }
  return lines;
}

std::vector<CatalogueLine> catalogue_lines(std::string_view bytes) {
  std::vector<CatalogueLine> lines;
  std::map<int32_t, uint32_t> counts;
  size_t start = 0;
  unsigned number = 0;
  for (std::string& text : text_lines(bytes)) {
    CatalogueLine line;
    line.line = ++number;
    // Finds each LF again in the raw bytes, in step with text_lines, so raw_size counts the CR and
    // LF that the split removed.
    const size_t end = bytes.find('\n', start);
    line.raw_size = (end == std::string_view::npos ? bytes.size() : end + 1) - start;
    start += line.raw_size;
    line.language = static_cast<int32_t>(read_decimal_field(chaineextraire(text, 1, 2)));
    // A per-language counter: the n-th line of a language is its message n, however the languages
    // are interleaved.
    line.message = ++counts[line.language];
    line.length_field = read_decimal_field(chaineextraire(text, 7, 3));
    line.rest = chaineextraire(text, 10, -1);
    catalogue_line(text, line.language, line.text);
    lines.push_back(std::move(line));
  }
  return lines;
}

bool encode_texts(const AddonSource& source, Platform system, AddonTexts& out, std::vector<SourceError>& errors) {
  out = AddonTexts{};
  const size_t errors_before = errors.size();
  const bool amiga = system != Platform::Windows;
  // A catalogue line of the Amiga-family readers holds at most 511 bytes with its LF; a title line
  // at most 1023.
  const size_t longest_text = amiga ? kCatalogueBufferSize - 1 - kTextColumn - 1 : kLongestCatalogueText;
  const size_t longest_title = amiga ? kLineBufferSize - 1 - kTextColumn - 1 : std::string::npos;

  for (const auto& entry : source.languages) {
    // Named, not bound: the lambdas below capture them.
    const int32_t language = entry.first;
    const SourceLanguage& texts = entry.second;
    const CharacterSet set = text_set(system, language);
    const std::string name = language_key(language);
    // Every error is tagged with its language table, such as "[polish] title: ...".
    auto fail = [&](unsigned line, const std::string& what, const std::string& text) {
      errors.push_back(SourceError{kManifestName, line, "[" + name + "] " + what + ": " + text});
    };
    // The error names the letter set and says whether the system shows this language or only keeps
    // it.
    auto convert = [&](const std::string& utf8, unsigned line, const std::string& what, std::string& bytes) {
      std::vector<char32_t> missing;
      if (to_set(utf8, set, bytes, missing)) return true;
      fail(line, what, missing_letters(missing, set) + ", in which " + system_name(system) +
                           (language_is_shown(language) ? " shows the texts of " : " keeps the texts of ") +
                           describe_language(language) +
                           (language_is_shown(language) ? "" : ", a language it never shows"));
      return false;
    };

    const bool has_messages = !texts.messages.empty();
    // Completeness is required only of shown languages with at least one message. A language with
    // only a title, or one that falls back, skips these checks.
    if (has_messages && language_is_shown(language)) {
      // The installers show these texts; an empty one leaves a button or a window without words.
      for (const NamedMessage& m : kNamedMessages) {
        auto it = texts.messages.find(m.number);
        if (it == texts.messages.end()) {
          // A missing text has no line of its own, so it is reported at the table.
          fail(texts.line, std::string(m.key), "is missing (message " + std::to_string(m.number) + ", shown by the installers)");
        } else if (it->second.empty()) {
          fail(line_of(texts, m.number), m.key, "is empty (message " + std::to_string(m.number) + ", shown by the installers)");
        }
      }
      std::string title = texts.title.value_or("");
      // Title failures point at the title's line, or at the table's line when no title was given.
      if (chainenettoyerfin(title).empty()) {
        fail(texts.title_line ? texts.title_line : texts.line, "title",
             "is missing or blank: the installers show it after the window title and register it in the game");
      }
    }

    if (texts.title) {
      std::string bytes;
      if (convert(*texts.title, texts.title_line, "title", bytes)) {
        // A title that is too long is reported, but its line is still written; the result is false
        // either way.
        if (bytes.size() > longest_title) {
          fail(texts.title_line, "title", "is " + std::to_string(bytes.size()) + " bytes long; " + system_name(system) +
                                              " reads at most " + std::to_string(longest_title) + " bytes of a title");
        }
        char field[16];
        // Two digits and seven blanks fill columns 1 to 9, so the title starts in column 10, as
        // decode_texts reads it. Language 3 gives "03       ".
        std::snprintf(field, sizeof field, "%02d       ", static_cast<int>(language));
        out.titles += field + bytes + "\n";
      }
    }

    // Languages without messages contribute only their title.
    if (!has_messages) continue;
    // The highest number sets the line count. Gaps are written as empty lines so that the n-th
    // line stays message n: messages {1, 2, 5} give five lines, with 3 and 4 at length 000.
    const uint32_t count = texts.messages.rbegin()->first;
    for (uint32_t n = 1; n <= count; ++n) {
      std::string bytes;
      auto it = texts.messages.find(n);
      if (it != texts.messages.end()) {
        const char* key = message_key(n);
        const std::string what = key ? std::string(key) + " (message " + std::to_string(n) + ")"
                                     : "message " + std::to_string(n);
        const unsigned line = line_of(texts, n);
        // A text that cannot be converted, or that is too long, gets no line at all. The result is
        // false in that case.
        if (!convert(it->second, line, what, bytes)) continue;
        if (bytes.size() > longest_text) {
          fail(line, what, "is " + std::to_string(bytes.size()) + " bytes long in " + character_set_name(set) + "; " +
                               (amiga ? "MorphOS and AmigaOS 4 read at most " + std::to_string(longest_text) +
                                            " bytes of a text (a catalogue line of " +
                                            std::to_string(kCatalogueBufferSize - 1) + " bytes)"
                                      : "the catalogue's length field holds at most " + std::to_string(longest_text)));
          continue;
        }
      }
      char field[16];
      // Language, four blanks, then the byte length: language 1 with 12 bytes gives "01    012".
      std::snprintf(field, sizeof field, "%02d    %03u", static_cast<int>(language), static_cast<unsigned>(bytes.size()));
      out.catalogue += field + bytes + "\n";
    }
  }
  for (size_t i = 0; i < source.patterns.size(); ++i) {
    const std::string& pattern = source.patterns[i];
    const unsigned line = i < source.pattern_lines.size() ? source.pattern_lines[i] : 0;
    std::vector<char32_t> missing;
    std::string bytes;
    if (!to_set(pattern, western_set(system), bytes, missing)) {
      errors.push_back(SourceError{kManifestName, line, "pattern \"" + pattern + "\": " +
                                                            missing_letters(missing, western_set(system)) + ", the set of " +
                                                            system_name(system) + "'s file names"});
      continue;
    }
    // Every system's rules: the source is one for all of them.
    if (!pattern_is_safe(bytes, Platform::Windows) || !pattern_is_safe(bytes, Platform::AmigaOS4)) {
      errors.push_back(SourceError{kManifestName, line, "pattern \"" + pattern +
                                                            "\" leaves the data folder (\"..\", a leading \"/\", \"//\" or \":\")"});
      continue;
    }
    out.patterns += bytes + "\n";
  }
  return errors.size() == errors_before;
}

bool encode_roster(std::string_view utf8, const std::string& file, Platform system, std::string& plain,
                   std::vector<SourceError>& errors) {
  plain.clear();
  const size_t errors_before = errors.size();
  const CharacterSet set = western_set(system);
  unsigned number = 0;
  for (const std::string& line : text_lines(utf8)) {
    ++number;
    std::vector<char32_t> missing;
    std::string bytes;
    if (!to_set(line, set, bytes, missing)) {
      errors.push_back(SourceError{file, number, missing_letters(missing, set) + ", the set of " + system_name(system) +
                                                     "'s roster"});
      continue;
    }
    // text_lines already dropped one trailing CR, so any CR left here sits inside the line or is
    // an extra one.
    if (bytes.find('\0') != std::string::npos || bytes.find('\r') != std::string::npos) {
      errors.push_back(SourceError{file, number, "holds a NUL byte or a lone CR"});
      continue;
    }
    // The line plus its LF must fit in the read buffer minus its NUL, which leaves kLineBufferSize
    // − 2 bytes for the text.
    if (system != Platform::Windows && bytes.size() + 1 > kLineBufferSize - 1) {
      errors.push_back(SourceError{file, number, "is " + std::to_string(bytes.size()) +
                                                     " bytes long; MorphOS and AmigaOS 4 read at most " +
                                                     std::to_string(kLineBufferSize - 2) + " bytes of a character's line"});
      continue;
    }
    plain += bytes + "\n";
  }
  // Only empty input fails this check. A file holding just "\n" is one empty line and passes.
  if (number == 0) errors.push_back(SourceError{file, 0, "holds no character (one a line)"});
  return errors.size() == errors_before;
}

bool decode_texts(std::string_view catalogue, std::string_view titles, std::string_view patterns, Platform system,
                  AddonSource& source, std::vector<SourceError>& errors, std::vector<SourceError>& notes) {
  const size_t errors_before = errors.size();
  const std::vector<CatalogueLine> lines = catalogue_lines(catalogue);
  std::map<int32_t, uint32_t> counts;
  // A language's last message number is its line count; the skip below uses it.
  for (const CatalogueLine& line : lines) counts[line.language] = line.message;

  for (const CatalogueLine& line : lines) {
    if (line.language < 0 || line.language > 99) {
      errors.push_back(SourceError{kCatalogue, line.line, "has language " + std::to_string(line.language) +
                                                              ", which a source cannot hold (0 to 99)"});
      continue;
    }
    // A length field that disagrees with the line is only noted. The text is taken as
    // catalogue_line extracted it.
    if (line.length_field != static_cast<long>(line.rest.size())) {
      notes.push_back(SourceError{kCatalogue, line.line,
                                  "its length field says " + std::to_string(line.length_field) + " bytes but the line holds " +
                                      std::to_string(line.rest.size()) + ": taken as the installers show it (" +
                                      std::to_string(line.text.size()) + " bytes)"});
    }
    const bool named = message_key(line.message) != nullptr;
    // Every text the installers show, and every other non-empty one; the last line of a language
    // also when empty, so that the language keeps its number of lines.
    if (!named && line.text.empty() && line.message != counts[line.language]) continue;
    std::string text;
    std::string problem;
    if (line.text.find_first_of("\r") != std::string::npos) {
      problem = "holds a CR, which ends a line on Windows";
    } else if (from_set(line.text, text_set(system, line.language), text, problem)) {
      // operator[] creates the language on its first accepted text.
      SourceLanguage& language = source.languages[line.language];
      language.messages[line.message] = text;
      continue;
    }
    errors.push_back(SourceError{kCatalogue, line.line, "message " + std::to_string(line.message) + " of language " +
                                                            describe_language(line.language) + ": " + problem});
  }

  std::set<int32_t> titled;
  unsigned number = 0;
  for (const std::string& raw : text_lines(titles)) {
    ++number;
    std::string line = raw;
    chainenettoyerfin(line);
    const auto language = static_cast<int32_t>(read_decimal_field(chaineextraire(line, 1, 2)));
    // The first title of a number wins; later ones become notes. This test runs before the range
    // check, so a repeated out-of-range number is only noted.
    if (!titled.insert(language).second) {
      notes.push_back(SourceError{kTitles, number, "a second title for language " + describe_language(language) +
                                                       ", which the installers never read: not taken"});
      continue;
    }
    if (language < 0 || language > 99) {
      errors.push_back(SourceError{kTitles, number, "has language " + std::to_string(language) +
                                                        ", which a source cannot hold (0 to 99)"});
      continue;
    }
    std::string title, problem;
    // The title starts in column 10, after the nine columns that encode_texts writes.
    if (!from_set(chaineextraire(line, 10, -1), text_set(system, language), title, problem)) {
      errors.push_back(SourceError{kTitles, number, "the title of language " + describe_language(language) + ": " + problem});
      continue;
    }
    source.languages[language].title = title;
  }

  number = 0;
  for (const std::string& raw : text_lines(patterns)) {
    ++number;
    std::string line = raw;
    chainenettoyerfin(line);
    std::string pattern, problem;
    // A blank pattern line is noted and skipped, not treated as an error.
    if (line.empty()) {
      notes.push_back(SourceError{kPatterns, number, "an empty pattern names no image: not taken"});
    } else if (!from_set(line, western_set(system), pattern, problem)) {
      errors.push_back(SourceError{kPatterns, number, "pattern: " + problem});
    } else {
      source.patterns.push_back(pattern);
    }
  }
  return errors.size() == errors_before;
}

bool decode_roster(std::string_view plain, Platform system, std::string& utf8, std::vector<SourceError>& errors) {
  utf8.clear();
  const size_t errors_before = errors.size();
  unsigned number = 0;
  for (const std::string& line : text_lines(plain)) {
    ++number;
    std::string text, problem;
    if (line.find('\r') != std::string::npos) {
      errors.push_back(SourceError{kRoster, number, "unscrambles to a line holding a lone CR"});
    } else if (!from_set(line, western_set(system), text, problem)) {
      errors.push_back(SourceError{kRoster, number, "unscrambles to a line: " + problem});
    } else {
      // Each accepted line ends with LF. Refused lines leave no gap, but the result is then false.
      utf8 += text + "\n";
    }
  }
  return errors.size() == errors_before;
}

}  // namespace trivelo::cli
