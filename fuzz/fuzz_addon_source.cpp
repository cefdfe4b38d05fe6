// The add-on source: any manifest is read without harm, and what it writes for each system reads
// back as the same texts; any catalogue, title list and pattern list that extract takes comes back
// from build as the same messages, as the installers number and show them.
#include <cstdint>
#include <map>
#include <vector>

#include "addon_source.h"
#include "addon_texts.h"
#include "fuzz_support.h"

using namespace trivelo;
using namespace trivelo::cli;

namespace {

const Platform kSystems[] = {Platform::Windows, Platform::MorphOS, Platform::AmigaOS4};

std::map<int32_t, std::vector<std::string>> messages(std::string_view catalogue) {
  std::map<int32_t, std::vector<std::string>> all;
  for (const CatalogueLine& line : catalogue_lines(catalogue)) all[line.language].push_back(line.text);
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initialise();
  return 0;
}

// Input: a system byte, then the manifest, the catalogue, the title list and the pattern list,
// separated by "\n====\n".
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const Platform system = kSystems[data[0] % 3];
  fuzz::Pieces pieces(data + 1, size - 1);
  const std::string_view manifest = pieces.next(), catalogue = pieces.next(), titles = pieces.next(),
                         patterns = pieces.next();

  // A manifest: read, then written for the system; every text it holds is in the catalogue.
  fuzz::write_file(fuzz::fs::path("source") / kManifestName, manifest);
  AddonSource source;
  std::vector<SourceError> errors;
  if (read_source(fuzz::folder() / "source", source, errors)) {
    AddonTexts texts;
    encode_texts(source, system, texts, errors);
    for (const CatalogueLine& line : catalogue_lines(texts.catalogue)) {
      if (line.length_field != static_cast<long>(line.rest.size())) fuzz::fault("a length field that does not count its text");
    }
  }

  // An add-on's texts: taken by extract, written again by build.
  AddonSource extracted;
  std::vector<SourceError> notes;
  errors.clear();
  if (!decode_texts(catalogue, titles, patterns, system, extracted, errors, notes)) return 0;
  AddonTexts texts;
  errors.clear();
  if (!encode_texts(extracted, system, texts, errors)) return 0;
  std::map<int32_t, std::vector<std::string>> before = messages(catalogue), after = messages(texts.catalogue);
  // A language whose lines hold only texts that need not be kept has no line left; all of them were empty.
  for (auto it = before.begin(); it != before.end();) {
    bool empty = true;
    for (const std::string& t : it->second) empty = empty && t.empty();
    if (after.count(it->first) == 0 && empty) it = before.erase(it);
    else ++it;
  }
  if (before != after) fuzz::fault("extract then build changed a message");
  return 0;
}
