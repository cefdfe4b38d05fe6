// The files of the sample add-on's source (examples/source), built into the tool for
// `trivelo new`; tools/trivelo/embed_files.cmake writes their definitions.
#pragma once

namespace trivelo::cli {

struct EmbeddedFile {
  const char* name;  // relative, with "/"
  const unsigned char* bytes;
  unsigned long size;
};
extern const EmbeddedFile kSampleSource[];
extern const unsigned long kSampleSourceCount;

}  // namespace trivelo::cli
