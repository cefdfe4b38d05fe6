// PNG decoding of the Windows shell's pictures, free of Win32 so that it also builds on the host
// (its fuzz target runs there): a file held in memory in, 32-bit pixels with alpha out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace trivelo::win {

// Decoded pixels, top row first, 4 bytes per pixel in the order blue, green, red, alpha, alpha not
// premultiplied.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgra;
};

// Larger pictures are refused rather than decoded: the installer only shows a logo and a button
// picture. A side may not exceed kLargestPictureSide pixels, nor the decoded pixels
// kLargestPictureBytes bytes: the shell holds them three times over (the decoded pixels and two
// bitmaps), which a 32-bit process must still find room for.
inline constexpr uint32_t kLargestPictureSide = 8192;
inline constexpr uint64_t kLargestPictureBytes = 64u * 1024 * 1024;

// Decodes a PNG held in memory: palette, grey and transparency expanded, 16-bit samples stripped,
// interlaced files handled, rows read one by one. False, with `out` empty, when the data is not a
// PNG libpng accepts, when the picture is empty or too large, or when memory runs out. Never throws.
bool png_decode(const uint8_t* data, size_t size, Pixels& out) noexcept;

}  // namespace trivelo::win
