// The project's sample add-on as the builds of a test program's rule set read it: the Windows
// build of its source (examples/addon-windows, Polish in cp1250) for the Windows rules, the
// Amiga-family build (examples/addon-amiga, Polish in ISO-8859-2) for MorphOS and AmigaOS 4.
#pragma once

#include <filesystem>

#include "platform.h"

namespace trivelo::test {

// Made absolute: under Wine the repository's path has no drive until the system gives it one.
inline std::filesystem::path examples_folder() {
  return std::filesystem::absolute(std::filesystem::path(TRIVELO_SOURCE_DIR) / "examples");
}

inline std::filesystem::path sample_addon() {
  return examples_folder() / (kAmigaFamily ? "addon-amiga" : "addon-windows");
}

}  // namespace trivelo::test
