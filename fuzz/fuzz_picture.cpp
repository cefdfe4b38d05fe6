// The Windows shell's PNG decoder: any bytes either give a failure with nothing decoded, or a
// picture within the size limits whose pixel buffer matches its size; it never throws, crashes or
// leaks. A second decoding of the same bytes gives the same pixels.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "png_decode.h"

using namespace trivelo;
using trivelo::win::Pixels;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Pixels pixels;
  pixels.width = 7;  // left over from an earlier picture: a failure must clear it
  if (!win::png_decode(data, size, pixels)) {
    if (pixels.width != 0 || pixels.height != 0 || !pixels.bgra.empty()) fuzz::fault("a failure left pixels behind");
    return 0;
  }
  if (pixels.width <= 0 || pixels.height <= 0) fuzz::fault("an empty picture was accepted");
  const uint64_t width = static_cast<uint64_t>(pixels.width);
  const uint64_t height = static_cast<uint64_t>(pixels.height);
  if (width > win::kLargestPictureSide || height > win::kLargestPictureSide ||
      width * height * 4 > win::kLargestPictureBytes) {
    fuzz::fault("a picture of " + std::to_string(width) + " x " + std::to_string(height) + " was accepted");
  }
  if (pixels.bgra.size() != width * height * 4) fuzz::fault("pixel buffer and picture size differ");
  Pixels again;
  if (!win::png_decode(data, size, again) || again.bgra != pixels.bgra) fuzz::fault("two decodings differ");
  return 0;
}
