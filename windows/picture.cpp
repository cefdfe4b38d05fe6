/*
 * Reads PNG files into memory, decodes them and turns the pixels into two 32-bit top-down DIB
 * sections per picture: one premultiplied for AlphaBlend and one already laid over the button-face
 * colour. The decoded pixels stay in the Picture, so set_dpi can rebuild both bitmaps at another
 * scale. draw uses AlphaBlend only after alpha_blend_load has found it, and the opaque bitmap with
 * BitBlt otherwise.
 */
#include "picture.h"

#include <cstring>
#include <new>
#include <utility>

#include "picture_scale.h"
#include "system_libraries.h"

namespace trivelo::win {

namespace {

using AlphaBlendFunction = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
// Shared by every Picture: set by alpha_blend_load and cleared by alpha_blend_free.
HMODULE g_msimg32 = nullptr;
AlphaBlendFunction g_alpha_blend = nullptr;

HBITMAP dib_create(int width, int height, void** bits) {
  BITMAPINFO info;
  std::memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes row 0 the top row, matching the order of Pixels.
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

}  // namespace

bool file_read(const char* name, std::vector<uint8_t>& bytes) noexcept {
  bytes.clear();
  HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0;
  const DWORD size = GetFileSize(file, &high);
  // Files of 4 GiB or more (high part set) and files over 64 MiB are refused.
  bool ok = size != INVALID_FILE_SIZE && high == 0 && size <= 64u * 1024 * 1024;
  if (ok) {
    try {
      bytes.resize(size);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  if (ok) {
    DWORD done = 0;
    // An empty file succeeds without a read.
    ok = size == 0 || (ReadFile(file, bytes.data(), size, &done, nullptr) && done == size);
  }
  CloseHandle(file);
  // On any failure the caller gets an empty vector.
  if (!ok) bytes.clear();
  return ok;
}

Picture::~Picture() { release_bitmaps(); }

void Picture::release_bitmaps() {
  if (premultiplied_) DeleteObject(premultiplied_);
  if (opaque_) DeleteObject(opaque_);
  premultiplied_ = opaque_ = nullptr;
  width_ = height_ = 0;
}

std::unique_ptr<Picture> Picture::load(const char* file_name) noexcept {
  // A picture that does not fit in memory is a picture that cannot be loaded: the caller shows
  // its start-up failure instead of the program ending on an exception.
  try {
    std::vector<uint8_t> bytes;
    if (!file_read(file_name, bytes)) return nullptr;
    Pixels pixels;
    if (!png_decode(bytes.data(), bytes.size(), pixels)) return nullptr;
    // Assigning an empty vector frees the file's memory, which clear() would keep as capacity.
    bytes = std::vector<uint8_t>();  // the file is no longer needed while the bitmaps are made
    return from_pixels(std::move(pixels));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::unique_ptr<Picture> Picture::from_pixels(Pixels pixels) noexcept {
  if (pixels.width <= 0 || pixels.height <= 0) return nullptr;
  std::unique_ptr<Picture> picture(new (std::nothrow) Picture);
  if (picture == nullptr || !picture->make_bitmaps(pixels)) return nullptr;
  // The source is stored only once the bitmaps exist, and dpi_ starts at kLayoutDpi, so a new
  // picture is drawn pixel for pixel.
  picture->source_ = std::move(pixels);
  return picture;
}

void Picture::set_dpi(unsigned dpi) noexcept {
  if (dpi == dpi_ || dpi == 0) return;
  // Back at 96 DPI the bitmaps are rebuilt from the unscaled source.
  if (dpi == kLayoutDpi) {
    if (make_bitmaps(source_)) dpi_ = dpi;
    return;
  }
  Pixels scaled;
  if (pixels_scale(source_, dpi_scale(source_.width, dpi), dpi_scale(source_.height, dpi), scaled) &&
      make_bitmaps(scaled)) {
    // dpi_ changes only on success: after a failure both the old bitmaps and the old DPI stay.
    dpi_ = dpi;
  }
}

bool Picture::make_bitmaps(const Pixels& pixels) {
  void* bits_pre = nullptr;
  void* bits_opaque = nullptr;
  HBITMAP premultiplied = dib_create(pixels.width, pixels.height, &bits_pre);
  HBITMAP opaque = dib_create(pixels.width, pixels.height, &bits_opaque);
  // Both bitmaps are made before the current ones are touched, so a failure leaves the picture as
  // it was.
  if (!premultiplied || !opaque || !bits_pre || !bits_opaque) {
    if (premultiplied) DeleteObject(premultiplied);
    if (opaque) DeleteObject(opaque);
    return false;
  }

  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // Ordered blue, green, red to match the channel order of the pixels.
  const unsigned back[3] = {GetBValue(face), GetGValue(face), GetRValue(face)};
  const uint8_t* in = pixels.bgra.data();
  uint8_t* pre = static_cast<uint8_t*>(bits_pre);
  uint8_t* flat = static_cast<uint8_t*>(bits_opaque);
  const size_t count = static_cast<size_t>(pixels.width) * pixels.height;
  for (size_t i = 0; i < count; ++i, in += 4, pre += 4, flat += 4) {
    const unsigned a = in[3];
    for (int c = 0; c < 3; ++c) {
      // Rounded premultiplication: a channel of 200 at alpha 128 gives (25600 + 127) / 255 = 100.
      pre[c] = static_cast<uint8_t>((in[c] * a + 127) / 255);
      // Blended over the background: 200 at alpha 128 over 240 gives (25600 + 30480 + 127) / 255 =
      // 220.
      flat[c] = static_cast<uint8_t>((in[c] * a + back[c] * (255 - a) + 127) / 255);
    }
    pre[3] = static_cast<uint8_t>(a);
    flat[3] = 255;
  }
  // The pixels were written straight into the DIB memory, so GDI's pending work is flushed before
  // the bitmaps are handed over.
  GdiFlush();
  release_bitmaps();
  premultiplied_ = premultiplied;
  opaque_ = opaque;
  width_ = pixels.width;
  height_ = pixels.height;
  return true;
}

void Picture::draw(HDC dc, int x, int y) const {
  HDC memory = CreateCompatibleDC(dc);
  if (memory == nullptr) return;
  if (g_alpha_blend != nullptr) {
    HGDIOBJ old = SelectObject(memory, premultiplied_);
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Constant alpha 255 with AC_SRC_ALPHA lets each pixel's own alpha decide, which needs the
    // premultiplied bitmap.
    g_alpha_blend(dc, x, y, width_, height_, memory, 0, 0, width_, height_, blend);
    SelectObject(memory, old);
  } else {
    HGDIOBJ old = SelectObject(memory, opaque_);
    BitBlt(dc, x, y, width_, height_, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
  }
  DeleteDC(memory);
}

void alpha_blend_load() {
  // Repeated calls do nothing while the library is loaded.
  if (g_msimg32 != nullptr) return;
  g_msimg32 = system_library_load("msimg32.dll");
  g_alpha_blend = library_function<AlphaBlendFunction>(g_msimg32, "AlphaBlend");
}

void alpha_blend_free() {
  // The function pointer is cleared before the library is freed, so draw never calls into an
  // unloaded module.
  g_alpha_blend = nullptr;
  if (g_msimg32 != nullptr) FreeLibrary(g_msimg32);
  g_msimg32 = nullptr;
}

bool alpha_blend_available() { return g_alpha_blend != nullptr; }

}  // namespace trivelo::win
