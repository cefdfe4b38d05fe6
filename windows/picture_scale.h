// Smooth scaling of decoded pictures: the add-on ships its pictures for 96 DPI, and the window shows
// them at its display scale. Free of Win32, as the decoder is.
#pragma once

#include "png_decode.h"

namespace trivelo::win {

// Scales the pixels to `width` x `height` with a tent filter: bilinear when enlarging, a weighted
// average of every source pixel under an output pixel when reducing. It works on alpha-premultiplied
// values, so that a transparent pixel lends no colour to its neighbours, and gives straight alpha as
// png_decode does. A picture scaled to its own size comes out unchanged (a fully transparent pixel
// as 0, 0, 0, 0). False, with `out` empty, when a size is not positive, when the result or the work
// area would exceed the limits of png_decode.h, or when memory runs out. Never throws.
bool pixels_scale(const Pixels& in, int width, int height, Pixels& out) noexcept;

}  // namespace trivelo::win
