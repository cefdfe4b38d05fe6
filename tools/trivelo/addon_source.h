// The source of an add-on: what a maker writes, UTF-8 throughout, from which `trivelo build` makes
// the add-on folder for each system. One manifest, `addon.toml`, holds per language the add-on's
// title and the installers' texts (by name for the ones the installers show, by number for any
// other line of the catalogue), the avatar file-name patterns and the names of the other files: the
// plain roster (one character a line), the folder of avatar images (named as in the add-on's data
// folder), the logo and the browse picture. tools/trivelo/README.md describes the format.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace trivelo::cli {

inline constexpr const char* kManifestName = "addon.toml";

// A problem found in a source or an add-on, at a file and line (0: the whole file).
struct SourceError {
  std::string file;
  unsigned line = 0;
  std::string text;
};
// "file:line: text" (or "file: text").
std::string describe(const SourceError& error);

// A catalogue message the installers show, and its name in the manifest.
struct NamedMessage {
  const char* key;
  uint32_t number;
};
extern const NamedMessage kNamedMessages[17];
// The name of a shown message; nullptr for any other number.
const char* message_key(uint32_t number);

// The manifest's name of a language number ("polish"; "language-12" for a number without a name),
// and the number of such a name (false for any other text).
std::string language_key(int32_t language);
bool language_of_key(const std::string& key, int32_t& language);

// One language: its title and its catalogue texts, UTF-8.
struct SourceLanguage {
  std::optional<std::string> title;
  std::map<uint32_t, std::string> messages;  // by message number
  // Lines of the manifest, for the errors: the table, the title, each message.
  unsigned line = 0;
  unsigned title_line = 0;
  std::map<uint32_t, unsigned> message_lines;
};

struct AddonSource {
  std::filesystem::path folder;
  // Names relative to the folder, as the manifest writes them.
  std::string roster = "roster.txt";
  std::string images = "images";
  std::string logo = "install.png";
  std::optional<std::string> browse_picture = std::string("file_select.png");
  std::vector<std::string> patterns;
  std::vector<unsigned> pattern_lines;  // lines of the manifest, for the errors
  std::map<int32_t, SourceLanguage> languages;
};

// Reads FOLDER/addon.toml. False with every problem found (unknown keys, wrong types, texts that
// cannot be a catalogue line, a language given twice). What depends on a system (letters, lengths,
// patterns that leave the data folder) is checked by encode_texts.
bool read_source(const std::filesystem::path& folder, AddonSource& source, std::vector<SourceError>& errors);

// The manifest of a source, as `trivelo new` and `trivelo extract` write it.
std::string manifest_text(const AddonSource& source);

}  // namespace trivelo::cli
