/*
 * Reads an add-on's addon.toml into an AddonSource and writes a source back out as manifest text.
 * read_source loads the file's bytes and parses them with toml++, which is set up to return a
 * parse failure as a value instead of throwing. ManifestReader then walks the root table and sends
 * each key to the file names, the patterns or a language table. Every problem is appended to the
 * caller's error list and reading goes on, so success means only that the list did not grow.
 * Languages map both ways through kLanguageNames or the "language-N" form, and shown messages
 * through kNamedMessages; manifest_text writes back with the same mappings.
 */
#include "addon_source.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

// This file needs no platform rules: it is built once for every rule set (and for the PowerPC
// cross build, which builds no tool). The manifest parser: toml++, header-only, without exceptions (a parse returns its error) and
// without the Windows wide-string helpers, so that it needs nothing but the C++ library.
#define TOML_EXCEPTIONS 0
#define TOML_ENABLE_WINDOWS_COMPAT 0
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

#include "catalogue_messages.h"

namespace trivelo::cli {

namespace fs = std::filesystem;

// Manifest names of the installers' shown messages. message_key and read_language search this
// table linearly.
const NamedMessage kNamedMessages[17] = {
    {"window-title", kMessageWindowTitle},
    {"back-button", kMessageBackButton},
    {"install-button", kMessageInstallButton},
    {"explanation-1", kMessageExplanation1},
    {"explanation-2", kMessageExplanation2},
    {"explanation-3", kMessageExplanation3},
    {"path-label", kMessagePathLabel},
    {"choose-folder-frame", kMessageChooseFolderFrame},
    {"done-frame-amiga", kMessageDoneFrameAmiga},
    {"done-text", kMessageDoneText},
    {"quit-button", kMessageQuitButton},
    {"browse-title", kMessageBrowseTitle},
    {"folder-refused", kMessageFolderRefused},
    {"message-box-title", kMessageBoxTitle},
    {"game-running-morphos", kMessageGameRunningMorphOS},
    {"game-running", kMessageGameRunning},
    {"done-frame-windows", kMessageDoneFrameWindows},
};
// Only the counts are compared, not the numbers. A message added to kUsedMessages without an entry
// here stops the build.
static_assert(sizeof kNamedMessages / sizeof kNamedMessages[0] == sizeof kUsedMessages / sizeof kUsedMessages[0],
              "every message the installers show has a name in the manifest");

namespace {

struct LanguageName {
  int32_t language;
  const char* key;
};
// The language numbers of the catalogue (messages.h names them for the installers).
const LanguageName kLanguageNames[] = {
    {0, "french"},  {1, "english"}, {2, "italian"},   {3, "german"},      {4, "spanish"}, {5, "swedish"},
    {6, "russian"}, {8, "polish"},  {9, "hungarian"}, {10, "portuguese"}, {11, "greek"},
};
// Table names win both ways. "language-8" parses to 8 but is written back as "polish", and giving
// both "polish" and "language-8" reports language 8 as given twice.
constexpr const char* kLanguagePrefix = "language-";
// The catalogue and the title list hold the language in two columns.
constexpr int32_t kLargestLanguage = 99;
// Message numbers a manifest may give: as many lines as a catalogue sensibly holds.
constexpr uint32_t kLargestMessage = 999;

// A decimal number made of digits only; false for anything else or a number above `largest`.
bool plain_number(const std::string& text, unsigned long largest, unsigned long& number) {
  // The four-digit cap keeps strtoul far from overflow. Leading zeros still pass: "0012" gives 12,
  // while "00012" is refused.
  if (text.empty() || text.size() > 4) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  // Only digits remain here, so strtoul cannot fail or meet a sign or blank.
  number = std::strtoul(text.c_str(), nullptr, 10);
  return number <= largest;
}

std::string in_quotes(const std::string& text) { return "\"" + text + "\""; }

// Fills one AddonSource and appends to a shared error list, both held by reference. It is meant to
// live for a single read call.
class ManifestReader {
 public:
  ManifestReader(AddonSource& source, std::vector<SourceError>& errors) : source_(source), errors_(errors) {}

  // Keys that name files are recorded in `have`, so that the required ones can be checked after
  // the loop.
  void read(const toml::table& root) {
    bool have_patterns = false;
    std::set<std::string> have;
    for (auto&& [key, node] : root) {
      const std::string name(key.str());
      const unsigned line = node.source().begin.line;
      int32_t language = 0;
      if (name == "roster" || name == "images" || name == "logo" || name == "browse-picture") {
        std::string value;
        // A value that is not a string is already reported by string_value. The field keeps its
        // AddonSource default, but the key is not in `have`, so it is also reported as missing.
        if (!string_value(node, name, value)) continue;
        if (value.empty()) {
          error(line, name + " names no file");
          continue;
        }
        have.insert(name);
        if (name == "roster") source_.roster = value;
        else if (name == "images") source_.images = value;
        else if (name == "logo") source_.logo = value;
        else source_.browse_picture = value;
      } else if (name == "patterns") {
        // False for a list with any bad item, or an empty list. The check after the loop then also
        // reports "has no patterns", while the good items stay in source_.patterns.
        have_patterns = read_patterns(node);
      } else if (language_of_key(name, language)) {
        read_language(name, language, node);
      } else {
        error(line, "unknown key " + in_quotes(name) + " (roster, images, logo, browse-picture, patterns, or a language " +
                        "such as english or language-12)");
      }
    }
    // The AddonSource defaults stay in these fields when a key is absent, but the absence is still
    // an error.
    for (const char* required : {"roster", "images", "logo"}) {
      if (have.count(required) == 0) error(0, std::string("has no ") + required + " (the name of its file or folder)");
    }
    // Unlike the other file names, browse-picture is optional. Without the key there is no picture
    // at all, rather than the default "file_select.png".
    if (have.count("browse-picture") == 0) source_.browse_picture.reset();
    if (!have_patterns) error(0, "has no patterns (the avatar file names, such as [\"avatar_@\"])");
    // A language key whose value is not a table never enters the map. An empty table does enter
    // it, because read_language creates the entry first.
    if (source_.languages.empty()) error(0, "has no language (a table such as [english] with the title and the texts)");
  }

 private:
  void error(unsigned line, std::string text) { errors_.push_back(SourceError{kManifestName, line, std::move(text)}); }

  // A text that can stand on one line of the catalogue or the title list.
  bool text_value(const toml::node& node, const std::string& what, std::string& value) {
    if (!string_value(node, what, value)) return false;
    // The explicit length is needed: a plain literal would end at the NUL and leave it out of the
    // set.
    if (value.find_first_of(std::string("\n\r\0", 3)) != std::string::npos) {
      error(node.source().begin.line, what + " holds a line break or a NUL character: a catalogue text is one line");
      return false;
    }
    return true;
  }

  // Accepts TOML strings only; an integer, boolean or table is reported at its own line.
  bool string_value(const toml::node& node, const std::string& what, std::string& value) {
    const auto* text = node.as_string();
    if (text == nullptr) {
      error(node.source().begin.line, what + " must be a text in double quotes");
      return false;
    }
    value = text->get();
    return true;
  }

  bool read_patterns(const toml::node& node) {
    const unsigned line = node.source().begin.line;
    const toml::array* list = node.as_array();
    if (list == nullptr) {
      error(line, "patterns must be a list of texts, such as [\"avatar_@\", \"mini_@\"]");
      return false;
    }
    bool good = true;
    // Good items are kept even when others fail. pattern_lines grows in step with patterns, so
    // index i gives the manifest line used in encode_texts' errors.
    for (const toml::node& item : *list) {
      std::string pattern;
      if (!string_value(item, "each pattern", pattern)) {
        good = false;
        continue;
      }
      const unsigned at = item.source().begin.line;
      if (pattern.empty() || pattern.find_first_of(std::string("\n\r\0", 3)) != std::string::npos) {
        error(at, "pattern " + in_quotes(pattern) + " is empty or holds a line break");
        good = false;
      } else if (static_cast<unsigned char>(pattern.back()) <= 0x20) {
        error(at, "pattern " + in_quotes(pattern) + " ends with a blank, which the installers drop");
        good = false;
      } else if (pattern.find('\\') != std::string::npos) {
        error(at, "pattern " + in_quotes(pattern) + " holds \"\\\": write folders with \"/\", which every system takes");
        good = false;
      } else {
        source_.patterns.push_back(pattern);
        source_.pattern_lines.push_back(at);
      }
    }
    // An empty list has no items for the loop to reject, so it is checked separately.
    if (list->empty()) {
      error(line, "patterns is empty: name at least one avatar image, such as \"avatar_@\"");
      good = false;
    }
    return good;
  }

  void read_language(const std::string& name, int32_t language, const toml::node& node) {
    const unsigned line = node.source().begin.line;
    const toml::table* table = node.as_table();
    if (table == nullptr) {
      error(line, name + " must be a table: [" + name + "]");
      return;
    }
    // Two keys can name one number, such as "spanish" and "language-4". The first keeps the table;
    // the second is reported and skipped.
    if (source_.languages.count(language) != 0) {
      error(line, name + " is language " + std::to_string(language) + ", which is given twice");
      return;
    }
    // operator[] creates the entry, so the language exists even if none of its keys turn out
    // valid.
    SourceLanguage& texts = source_.languages[language];
    texts.line = line;
    for (auto&& [key, value] : *table) {
      const std::string text_key(key.str());
      const std::string where = "[" + name + "] " + text_key;
      std::string text;
      if (text_key == "title") {
        if (text_value(value, where, text)) {
          texts.title = text;
          texts.title_line = value.source().begin.line;
        }
      } else if (text_key == "messages") {
        read_numbered(name, value, texts);
      } else {
        // Named and numbered texts share one messages map. Names are one per number and numbered
        // keys may not use a named number, so no duplicate check is needed here.
        const NamedMessage* named = nullptr;
        for (const NamedMessage& m : kNamedMessages) {
          if (text_key == m.key) named = &m;
        }
        if (named == nullptr) {
          error(value.source().begin.line, "unknown key " + in_quotes(text_key) + " in [" + name +
                                               "]: a text the installers show (window-title, back-button, ...), "
                                               "title, or [" + name + ".messages] for texts by number");
        } else if (text_value(value, where, text)) {
          texts.messages[named->number] = text;
          texts.message_lines[named->number] = value.source().begin.line;
        }
      }
    }
  }

  void read_numbered(const std::string& name, const toml::node& node, SourceLanguage& texts) {
    const toml::table* table = node.as_table();
    if (table == nullptr) {
      error(node.source().begin.line, "[" + name + ".messages] must be a table of texts by number");
      return;
    }
    for (auto&& [key, value] : *table) {
      const std::string number_text(key.str());
      const unsigned line = value.source().begin.line;
      unsigned long number = 0;
      // Accepts 1 to 999. 0 is refused because catalogue messages count from 1.
      if (!plain_number(number_text, kLargestMessage, number) || number == 0) {
        error(line, "[" + name + ".messages] takes message numbers from 1 to " + std::to_string(kLargestMessage) +
                        ", not " + in_quotes(number_text));
        continue;
      }
      const auto n = static_cast<uint32_t>(number);
      // A shown message must be written under its name, which keeps each number in one place in
      // the manifest.
      if (const char* named = message_key(n)) {
        error(line, "message " + std::to_string(n) + " is shown by the installers: write it as " + named + " in [" +
                        name + "]");
        continue;
      }
      // TOML sees "7" and "007" as different keys, but both become message 7, so the second is
      // reported.
      if (texts.messages.count(n) != 0) {
        error(line, "message " + std::to_string(n) + " of [" + name + "] is given twice");
        continue;
      }
      std::string text;
      if (text_value(value, "[" + name + ".messages] " + number_text, text)) {
        texts.messages[n] = text;
        texts.message_lines[n] = line;
      }
    }
  }

  AddonSource& source_;
  std::vector<SourceError>& errors_;
};

// A text as a TOML basic string: quotes, backslashes and control characters escaped.
std::string toml_string(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04X", byte);
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

}  // namespace

// A line of 12 gives "addon.toml:12: text"; a line of 0 gives "addon.toml: text".
std::string describe(const SourceError& error) {
  std::string text = error.file;
  if (error.line > 0) text += ":" + std::to_string(error.line);
  return text + ": " + error.text;
}

const char* message_key(uint32_t number) {
  for (const NamedMessage& m : kNamedMessages) {
    if (m.number == number) return m.key;
  }
  return nullptr;
}

// Named languages first; any other number takes the prefix, so 7, which is missing from the table,
// gives "language-7".
std::string language_key(int32_t language) {
  for (const LanguageName& l : kLanguageNames) {
    if (l.language == language) return l.key;
  }
  return kLanguagePrefix + std::to_string(language);
}

bool language_of_key(const std::string& key, int32_t& language) {
  for (const LanguageName& l : kLanguageNames) {
    if (key == l.key) {
      language = l.language;
      return true;
    }
  }
  const std::string prefix = kLanguagePrefix;
  unsigned long number = 0;
  // rfind at 0 tests for the prefix at the start. Numbers above 99 fail here, so "language-100"
  // ends up as an unknown key.
  if (key.rfind(prefix, 0) != 0 || !plain_number(key.substr(prefix.size()), kLargestLanguage, number)) return false;
  language = static_cast<int32_t>(number);
  return true;
}

bool read_source(const fs::path& folder, AddonSource& source, std::vector<SourceError>& errors) {
  // Resets to the defaults so that nothing from an earlier read survives. The error list is not
  // cleared; the result compares its size before and after.
  source = AddonSource{};
  source.folder = folder;
  const size_t errors_before = errors.size();
  // Read in binary so the parser sees the file's bytes unchanged.
  std::ifstream in(folder / kManifestName, std::ios::binary);
  if (!in) {
    errors.push_back(SourceError{kManifestName, 0, "is missing or cannot be read: it describes the add-on"});
    return false;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  // The second argument only names the source, so that parse errors can carry a position.
  toml::parse_result parsed = toml::parse(std::string_view(text), std::string_view(kManifestName));
  if (!parsed) {
    const toml::parse_error& e = parsed.error();
    errors.push_back(SourceError{kManifestName, static_cast<unsigned>(e.source().begin.line),
                                 "is not a valid manifest: " + std::string(e.description())});
    return false;
  }
  // A temporary reader is enough: all results land in `source` and `errors`.
  ManifestReader(source, errors).read(parsed.table());
  return errors.size() == errors_before;
}

std::string manifest_text(const AddonSource& source) {
  std::string out =
      "# Source of a Trivelo Zelto add-on, UTF-8. `trivelo build FOLDER --system windows|morphos|amigaos4`\n"
      "# writes the add-on for each system from it; tools/trivelo/README.md describes every key.\n"
      "\n"
      "# The plain roster: one character a line.\n"
      "roster = " + toml_string(source.roster) + "\n"
      "# The avatar images, named as in the add-on's data folder: each pattern with the character's\n"
      "# number (1, 2, ... in the roster's order) and \".png\".\n"
      "images = " + toml_string(source.images) + "\n"
      "# The logo at the top of the installer's window (440 x 120 pixels): data/install.png.\n"
      "logo = " + toml_string(source.logo) + "\n";
  // Written only when set, so reading the output back again leaves browse_picture empty.
  if (source.browse_picture) {
    out += "# The picture of the Windows installer's browse button (20 x 20): data/file_select.png.\n"
           "browse-picture = " + toml_string(*source.browse_picture) + "\n";
  }
  out += "# The avatar file names without \".png\": the first \"@\" takes the character's number.\n"
         "patterns = [";
  for (size_t i = 0; i < source.patterns.size(); ++i) out += (i ? ", " : "") + toml_string(source.patterns[i]);
  out += "]\n";
  // std::map order: languages are written by ascending number, and messages inside each one
  // likewise.
  for (const auto& [language, texts] : source.languages) {
    const std::string name = language_key(language);
    out += "\n[" + name + "]\n";
    if (texts.title) out += "title = " + toml_string(*texts.title) + "\n";
    std::string numbered;
    // Named texts go straight under [name]. Numbered ones are collected and written after them,
    // because once the [name.messages] header appears, every later key belongs to that subtable.
    for (const auto& [number, text] : texts.messages) {
      if (const char* key = message_key(number)) {
        out += std::string(key) + " = " + toml_string(text) + "\n";
      } else {
        numbered += std::to_string(number) + " = " + toml_string(text) + "\n";
      }
    }
    if (!numbered.empty()) out += "\n[" + name + ".messages]\n" + numbered;
  }
  return out;
}

}  // namespace trivelo::cli
