// Pictures of the Windows shell: PNG files read whole into memory, decoded by libpng into 32-bit
// pictures with an alpha channel, scaled smoothly to the window's display scale, and drawn with
// per-pixel alpha when msimg32's AlphaBlend is present, plainly (over the dialog background colour)
// otherwise.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display_scale.h"
#include "png_decode.h"

namespace trivelo::win {

// Reads a whole file (CreateFileA, GetFileSize, ReadFile). False when it cannot be read or memory
// runs out.
bool file_read(const char* name, std::vector<uint8_t>& bytes) noexcept;

class Picture {
 public:
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // Reads and decodes a PNG file, drawn at 96 DPI: pixel for pixel as the file holds it. Nothing
  // when the file is missing, undecodable or too large, or when memory runs out. Never throws.
  static std::unique_ptr<Picture> load(const char* file_name) noexcept;
  static std::unique_ptr<Picture> from_pixels(Pixels pixels) noexcept;

  // Draws the picture at that DPI from now on: scaled by dpi / 96 with a smooth filter, its size
  // rounded down as the layout's are; at 96 DPI the file's own pixels again. Where the scaled
  // bitmaps cannot be made, the picture keeps its present size. Never throws.
  void set_dpi(unsigned dpi) noexcept;

  // The size it is drawn at.
  int width() const { return width_; }
  int height() const { return height_; }

  // Draws the picture with its top-left corner at (x, y).
  void draw(HDC dc, int x, int y) const;

 private:
  Picture() = default;
  bool make_bitmaps(const Pixels& pixels);
  void release_bitmaps();

  // The decoded file, kept to scale it again when the DPI changes.
  Pixels source_;
  unsigned dpi_ = kLayoutDpi;
  // Premultiplied pixels for AlphaBlend, and the same picture laid over the dialog background for
  // drawing without it.
  HBITMAP premultiplied_ = nullptr;
  HBITMAP opaque_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// Loads msimg32.dll from the system folder and looks up AlphaBlend; until then, and when it is
// missing, pictures are drawn plainly.
void alpha_blend_load();
void alpha_blend_free();
bool alpha_blend_available();

}  // namespace trivelo::win
