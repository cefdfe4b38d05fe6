#include "picture_scale.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace trivelo::win {

namespace {

struct Tap {
  int index;
  float weight;
};

// For each output position along one axis, the source positions it takes and their weights (which
// add up to 1). The tent is one source pixel wide on each side when enlarging and one output pixel
// wide (in source pixels) when reducing; positions beyond the edge count as the edge pixel.
std::vector<std::vector<Tap>> axis_taps(int in, int out) {
  std::vector<std::vector<Tap>> taps(static_cast<size_t>(out));
  const double ratio = static_cast<double>(in) / out;
  const double radius = std::max(1.0, ratio);
  for (int o = 0; o < out; ++o) {
    const double centre = (o + 0.5) * ratio - 0.5;
    float total = 0;
    for (int s = static_cast<int>(std::ceil(centre - radius)); s <= static_cast<int>(std::floor(centre + radius)); ++s) {
      const float weight = static_cast<float>(1.0 - std::fabs(s - centre) / radius);
      if (weight <= 0) continue;
      taps[o].push_back(Tap{std::clamp(s, 0, in - 1), weight});
      total += weight;
    }
    for (Tap& tap : taps[o]) tap.weight /= total;
  }
  return taps;
}

}  // namespace

bool pixels_scale(const Pixels& in, int width, int height, Pixels& out) noexcept {
  out = Pixels();
  if (width <= 0 || height <= 0 || in.width <= 0 || in.height <= 0 ||
      in.bgra.size() != static_cast<size_t>(in.width) * in.height * 4) {
    return false;
  }
  const uint64_t result_bytes = static_cast<uint64_t>(width) * height * 4;
  const uint64_t work_bytes = static_cast<uint64_t>(width) * in.height * 4 * sizeof(float);
  if (static_cast<uint32_t>(width) > kLargestPictureSide || static_cast<uint32_t>(height) > kLargestPictureSide ||
      result_bytes > kLargestPictureBytes || work_bytes > kLargestPictureBytes) {
    return false;
  }
  try {
    const std::vector<std::vector<Tap>> across = axis_taps(in.width, width);
    const std::vector<std::vector<Tap>> down = axis_taps(in.height, height);

    // Across: each source row to the new width, premultiplied.
    std::vector<float> rows(static_cast<size_t>(width) * in.height * 4);
    for (int y = 0; y < in.height; ++y) {
      const uint8_t* source = &in.bgra[static_cast<size_t>(y) * in.width * 4];
      float* target = &rows[static_cast<size_t>(y) * width * 4];
      for (int x = 0; x < width; ++x, target += 4) {
        for (const Tap& tap : across[x]) {
          const uint8_t* pixel = source + static_cast<size_t>(tap.index) * 4;
          const float alpha = pixel[3] * tap.weight;
          for (int c = 0; c < 3; ++c) target[c] += pixel[c] * alpha;
          target[3] += alpha;
        }
      }
    }

    // Down: the new rows, back to straight alpha.
    Pixels scaled;
    scaled.width = width;
    scaled.height = height;
    scaled.bgra.resize(static_cast<size_t>(result_bytes));
    for (int y = 0; y < height; ++y) {
      uint8_t* target = &scaled.bgra[static_cast<size_t>(y) * width * 4];
      for (int x = 0; x < width; ++x, target += 4) {
        float sum[4] = {0, 0, 0, 0};
        for (const Tap& tap : down[y]) {
          const float* pixel = &rows[(static_cast<size_t>(tap.index) * width + x) * 4];
          for (int c = 0; c < 4; ++c) sum[c] += pixel[c] * tap.weight;
        }
        const float alpha = std::min(sum[3], 255.0f);
        if (alpha < 0.5f) continue;  // transparent: stays 0, 0, 0, 0
        for (int c = 0; c < 3; ++c) target[c] = static_cast<uint8_t>(std::lround(std::clamp(sum[c] / alpha, 0.0f, 255.0f)));
        target[3] = static_cast<uint8_t>(std::lround(alpha));
      }
    }
    out = std::move(scaled);
    return true;
  } catch (const std::bad_alloc&) {
    out = Pixels();
    return false;
  }
}

}  // namespace trivelo::win
