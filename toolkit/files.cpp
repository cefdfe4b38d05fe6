/*
 * Ends a folder path with "/" unless its last byte already is ":" or "/" (or "\" outside the Amiga
 * family); an empty path gets "/".
 */
#include "files.h"

#include "byte_strings.h"
#include "platform.h"

namespace trivelo {

std::string& cheminterminer(std::string& path) {
  const std::string last = chaineextraire(path, static_cast<long>(path.size()), 1);
  const bool ends_with_separator = last == ":" || last == "/" || (!kAmigaFamily && last == "\\");
  if (!ends_with_separator) path.push_back('/');
  return path;
}

}  // namespace trivelo
