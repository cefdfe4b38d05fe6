// `trivelo check`: everything an add-on maker can get wrong before shipping, found in one pass over
// the add-on's folder. The check reads host files directly and applies the rules of all three
// installers at once (an add-on ships for Windows, MorphOS and AmigaOS 4 alike), so its verdict
// does not depend on the rule set the tool was built for.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform.h"

namespace trivelo::cli {

struct Finding {
  bool problem = true;  // false: a note that does not change the verdict
  std::string file;     // relative to the add-on folder, with "/"
  unsigned line = 0;    // 1-based; 0 when the finding concerns the whole file
  std::string text;
};

struct CheckReport {
  std::vector<Finding> findings;
  unsigned languages = 0;   // languages of the catalogue that an installer can show
  unsigned characters = 0;  // lines of the add-on's roster
  unsigned images = 0;      // images checked (avatars and the two pictures)
  unsigned problems() const;
};

// Checks an add-on for the installers of one system, or of every system when none is given (an
// add-on that ships for all three: then a catalogue letter that reads differently on Windows and on
// MorphOS and AmigaOS 4 is a problem too).
CheckReport check_addon(const std::filesystem::path& addon, std::optional<Platform> system = std::nullopt);

// "file:line: text" (or "file: text"), as the report prints it.
std::string describe(const Finding& f);

// A language number with its name, as the tool's lines print it: "4 (Spanish)".
std::string language_label(long n);

// Decodes a PNG file completely; false with a reason when it cannot be decoded.
bool png_decodes(const std::filesystem::path& file, std::string& reason);

}  // namespace trivelo::cli
