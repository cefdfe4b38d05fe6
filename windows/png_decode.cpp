#include "png_decode.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

namespace trivelo::win {

namespace {

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t position;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t length) {
  Reader* reader = static_cast<Reader*>(png_get_io_ptr(png));
  if (length > reader->size - reader->position) png_error(png, "truncated");
  std::memcpy(out, reader->data + reader->position, length);
  reader->position += length;
}

// A GUI program has no console: errors end the decoding silently, warnings are dropped.
void quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quiet_warning(png_structp, png_const_charp) {}

// Sizes the pixel buffer; false when memory runs out. Kept apart from the decoding, whose errors
// leave through longjmp, so that no exception is ever live while libpng jumps.
bool pixels_allocate(Pixels& out, png_uint_32 width, png_uint_32 height) noexcept {
  try {
    out.bgra.assign(static_cast<size_t>(width) * height * 4, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  return true;
}

}  // namespace

bool png_decode(const uint8_t* data, size_t size, Pixels& out) noexcept {
  out = Pixels{};
  if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;

  Reader reader{data, size, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Only trivially destructible locals live past this point: libpng leaves through longjmp.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    out = Pixels{};
    return false;
  }
  png_set_user_limits(png, kLargestPictureSide, kLargestPictureSide);
  png_set_read_fn(png, &reader, read_from_memory);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colour_type = png_get_color_type(png, info);
  if (width == 0 || height == 0) png_error(png, "empty");
  if (static_cast<uint64_t>(width) * height * 4 > kLargestPictureBytes) png_error(png, "too large");

  png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to an alpha channel
  png_set_strip_16(png);
  if ((colour_type & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  if ((colour_type & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) png_error(png, "layout");

  if (!pixels_allocate(out, width, height)) png_error(png, "out of memory");
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, out.bgra.data() + static_cast<size_t>(y) * width * 4, nullptr);
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace trivelo::win
