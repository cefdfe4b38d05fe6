// The shell's PNG decoding: every colour type and depth libpng can give, transparency chunks,
// interlacing and damaged files, all decoded into top-down BGRA with straight alpha.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "picture.h"
#include "shell.h"

namespace trivelo::win {
namespace {

// Channels in the order written to the file; decoded pixels are BGRA, so expect_pixel reads each
// channel from its own offset rather than comparing whole pixels.
struct Rgba {
  uint8_t r, g, b, a;
};

// A 5 x 3 test picture: every pixel differs, some are translucent.
constexpr int kWidth = 5;
constexpr int kHeight = 3;
// Column 0 has alpha 0 but a real colour, so straight alpha is checked: a decoder that
// premultiplied or cleared transparent pixels would fail there. Example: x = 4, y = 2 gives r 170,
// g 145, b 80, a 215.
Rgba source_pixel(int x, int y) {
  return Rgba{static_cast<uint8_t>(40 * x + 10), static_cast<uint8_t>(70 * y + 5),
              static_cast<uint8_t>(200 - 30 * x), static_cast<uint8_t>(x == 0 ? 0 : 255 - 20 * y)};
}

// libpng write callback: the io pointer is the vector passed to png_set_write_fn, and each chunk
// of encoded bytes is appended to it.
void write_to_vector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// Everything is written straight into memory, so there is nothing to flush.
void flush_nothing(png_structp) {}

// Encodes rows already in the file's sample layout.
std::vector<uint8_t> encode(int colour_type, int depth, bool interlaced, const std::vector<std::vector<uint8_t>>& rows,
                            const std::vector<png_color>& palette = {}, const std::vector<uint8_t>& trns = {},
                            const png_color_16* trns_colour = nullptr) {
  // libpng reports errors by longjmp back to this setjmp; the structs are then destroyed and an
  // empty vector returned, which callers see as a failed encoding.
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "encoding failed";
    return {};
  }
  png_set_write_fn(png, &out, write_to_vector, flush_nothing);
  // The picture size is always kWidth x kHeight, so every row must hold exactly that many pixels
  // in the chosen colour type and depth.
  png_set_IHDR(png, info, kWidth, kHeight, depth, colour_type, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  // tRNS takes either per-entry alphas for a palette or one transparent colour for grey or RGB, so
  // it is written when either one is given.
  if (!trns.empty() || trns_colour != nullptr) {
    png_set_tRNS(png, info, trns.empty() ? nullptr : trns.data(), static_cast<int>(trns.size()),
                 const_cast<png_color_16*>(trns_colour));
  }
  png_write_info(png, info);
  // Set after png_write_info so that it only affects the image rows: each 16-bit sample is read
  // low byte first, which is how the rows are built.
  if (depth == 16) png_set_swap(png);  // rows below are given little-endian
  std::vector<png_bytep> pointers;
  for (const auto& row : rows) pointers.push_back(const_cast<png_bytep>(row.data()));
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// EXPECT rather than ASSERT: a failed decode still returns the (empty) pixels, and the caller's
// size checks then report it.
Pixels decode(const std::vector<uint8_t>& file) {
  Pixels pixels;
  EXPECT_TRUE(png_decode(file.data(), file.size(), pixels));
  return pixels;
}

// The ASSERTs only leave this helper, so a wrong size reports once per pixel rather than stopping
// the test.
void expect_pixel(const Pixels& p, int x, int y, Rgba want, const std::string& where) {
  ASSERT_EQ(p.width, kWidth);
  ASSERT_EQ(p.height, kHeight);
  const uint8_t* at = &p.bgra[(static_cast<size_t>(y) * p.width + x) * 4];
  EXPECT_EQ(at[0], want.b) << where << " blue at " << x << "," << y;
  EXPECT_EQ(at[1], want.g) << where << " green at " << x << "," << y;
  EXPECT_EQ(at[2], want.r) << where << " red at " << x << "," << y;
  EXPECT_EQ(at[3], want.a) << where << " alpha at " << x << "," << y;
}

// Eight encodings of the same picture: two depths, with and without alpha, interlaced or not, each
// expected to decode to the same pixels.
TEST(PngDecode, RgbaAndRgbIn8And16BitsInterlacedOrNot) {
  for (int depth : {8, 16}) {
    for (bool alpha : {true, false}) {
      for (bool interlaced : {false, true}) {
        std::vector<std::vector<uint8_t>> rows;
        for (int y = 0; y < kHeight; ++y) {
          std::vector<uint8_t> row;
          for (int x = 0; x < kWidth; ++x) {
            const Rgba p = source_pixel(x, y);
            std::vector<uint8_t> samples = {p.r, p.g, p.b};
            if (alpha) samples.push_back(p.a);
            for (uint8_t s : samples) {
              // 16-bit samples: the high byte is the 8-bit value, the low byte noise to be stripped.
              if (depth == 16) row.push_back(0x5A);
              // With the low byte 0x5A first and the source value as the high byte, dropping the
              // low byte gives back the exact 8-bit value.
              row.push_back(s);
            }
          }
          rows.push_back(row);
        }
        const Pixels pixels = decode(encode(alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, depth, interlaced, rows));
        const std::string where = "depth " + std::to_string(depth) + (alpha ? " rgba" : " rgb") +
                                  (interlaced ? " interlaced" : "");
        for (int y = 0; y < kHeight; ++y) {
          for (int x = 0; x < kWidth; ++x) {
            Rgba want = source_pixel(x, y);
            // Without an alpha channel every pixel must come out opaque.
            if (!alpha) want.a = 255;
            expect_pixel(pixels, x, y, want, where);
          }
        }
      }
    }
  }
}

TEST(PngDecode, PaletteWithTransparencyAndLowDepths) {
  const std::vector<png_color> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};
  // tRNS shorter than the palette: entries without an alpha are opaque, which the expected alpha
  // below mirrors.
  const std::vector<uint8_t> trns = {0, 128};  // entries 2 and 3 stay opaque
  for (int depth : {2, 4, 8}) {
    std::vector<std::vector<uint8_t>> rows;
    for (int y = 0; y < kHeight; ++y) {
      // Bytes per row, rounded up: 5 pixels take 2 bytes at depth 2, 3 at depth 4 and 5 at depth
      // 8.
      std::vector<uint8_t> row((kWidth * depth + 7) / 8, 0);
      for (int x = 0; x < kWidth; ++x) {
        // (x + y) % 4 uses all four palette entries on every row, so each alpha case is reached.
        const int index = (x + y) % 4;
        const int bit = x * depth;
        // Pixels are packed from the top bit down. At depth 2, x = 3 sits in byte 0 at shift 0 and
        // x = 4 in byte 1 at shift 6.
        row[bit / 8] |= static_cast<uint8_t>(index << (8 - depth - bit % 8));
      }
      rows.push_back(row);
    }
    // Only depth 4 is interlaced, so the palette path is also decoded through the interlace
    // passes.
    const Pixels pixels = decode(encode(PNG_COLOR_TYPE_PALETTE, depth, depth == 4, rows, palette, trns));
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int index = (x + y) % 4;
        const uint8_t alpha = index < 2 ? trns[index] : 255;
        expect_pixel(pixels, x, y, Rgba{palette[index].red, palette[index].green, palette[index].blue, alpha},
                     "palette depth " + std::to_string(depth));
      }
    }
  }
}

TEST(PngDecode, GreyWithAndWithoutAlphaAndTransparentGrey) {
  // 1-bit grey: 0 black, 1 white; tRNS makes white transparent.
  {
    std::vector<std::vector<uint8_t>> rows(kHeight, std::vector<uint8_t>(1, 0));
    // 0xA8 is 10101000, so even x are white and odd x black; the three padding bits are zero.
    for (int y = 0; y < kHeight; ++y) rows[y][0] = 0xA8;  // bits 1 0 1 0 1
    png_color_16 transparent;
    std::memset(&transparent, 0, sizeof transparent);
    transparent.gray = 1;
    const Pixels pixels = decode(encode(PNG_COLOR_TYPE_GRAY, 1, false, rows, {}, {}, &transparent));
    for (int x = 0; x < kWidth; ++x) {
      const bool white = x % 2 == 0;
      // Transparent white keeps its colour: alpha 0 does not blank the colour channels.
      expect_pixel(pixels, x, 1, white ? Rgba{255, 255, 255, 0} : Rgba{0, 0, 0, 255}, "grey 1 bit with tRNS");
    }
  }
  // 8-bit grey with alpha, interlaced.
  {
    std::vector<std::vector<uint8_t>> rows;
    for (int y = 0; y < kHeight; ++y) {
      std::vector<uint8_t> row;
      for (int x = 0; x < kWidth; ++x) {
        // Grey-alpha rows interleave the grey sample with its alpha, two bytes per pixel.
        row.push_back(static_cast<uint8_t>(50 * x));
        row.push_back(static_cast<uint8_t>(255 - 60 * y));
      }
      rows.push_back(row);
    }
    const Pixels pixels = decode(encode(PNG_COLOR_TYPE_GRAY_ALPHA, 8, true, rows));
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t g = static_cast<uint8_t>(50 * x);
        expect_pixel(pixels, x, y, Rgba{g, g, g, static_cast<uint8_t>(255 - 60 * y)}, "grey alpha");
      }
    }
  }
}

TEST(PngDecode, DamagedOrForeignDataIsRefused) {
  std::vector<std::vector<uint8_t>> rows(kHeight, std::vector<uint8_t>(kWidth * 3, 0x80));
  // A file that decodes shows that every case below fails through the damage alone.
  const std::vector<uint8_t> good = encode(PNG_COLOR_TYPE_RGB, 8, false, rows);
  ASSERT_FALSE(good.empty());
  Pixels pixels;
  EXPECT_TRUE(png_decode(good.data(), good.size(), pixels));

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"not a PNG", std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}});
  cases.push_back({"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8)});
  // The header chunk runs from byte 8 to 32 (4 length, 4 type, 13 data, 4 CRC), so 20 bytes ends
  // inside its data.
  cases.push_back({"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 20)});
  cases.push_back({"cut inside the data", std::vector<uint8_t>(good.begin(), good.end() - 20)});
  std::vector<uint8_t> bad_crc = good;
  // Byte 29 is the first byte of that CRC (8 + 4 + 4 + 13).
  bad_crc[29] ^= 0xFF;  // the header chunk's CRC
  cases.push_back({"header CRC wrong", bad_crc});
  for (const Case& c : cases) {
    Pixels out;
    // A preset width shows that a failed decode resets the output instead of leaving it as it was.
    out.width = 99;
    EXPECT_FALSE(png_decode(c.bytes.data(), c.bytes.size(), out)) << c.what;
    EXPECT_EQ(out.width, 0) << c.what;
    EXPECT_TRUE(out.bgra.empty()) << c.what;
  }
}

TEST(PngDecode, HugeDimensionsAreRefusedBeforeAllocating) {
  // Valid headers announcing more pixels than the shell accepts (a side above 8192, or more than
  // 64 MB of decoded pixels), and nothing else.
  const uint32_t sizes[][2] = {{100000, 100000}, {30000, 30000}, {8193, 1}, {8000, 8000}, {4097, 4096}};
  for (const auto& size : sizes) {
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t side : {size[0], size[1]}) {
      // PNG stores the width and height big-endian.
      for (int shift : {24, 16, 8, 0}) file.push_back(static_cast<uint8_t>(side >> shift));
    }
    // Depth 8, colour type 6 (RGBA), then the default compression and filter methods and no
    // interlacing.
    const uint8_t rest[5] = {8, 6, 0, 0, 0};
    file.insert(file.end(), rest, rest + 5);
    // The chunk CRC covers the type and data, 4 + 13 = 17 bytes from offset 12, so each header is
    // valid and only its size can be refused.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, &file[12], 17));
    for (int shift : {24, 16, 8, 0}) file.push_back(static_cast<uint8_t>(crc >> shift));
    Pixels out;
    EXPECT_FALSE(png_decode(file.data(), file.size(), out)) << size[0] << " x " << size[1];
    EXPECT_TRUE(out.bgra.empty()) << size[0] << " x " << size[1];
  }
}

// A plain grey picture of the given size, as an 8-bit RGBA PNG.
std::vector<uint8_t> encode_plain(int width, int height) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "encoding failed";
    return {};
  }
  png_set_write_fn(png, &out, write_to_vector, flush_nothing);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // One row is written repeatedly, so even a large picture is encoded without holding all of its
  // pixels.
  std::vector<uint8_t> row(static_cast<size_t>(width) * 4, 0x80);
  for (int y = 0; y < height; ++y) png_write_row(png, row.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Reserves address space in blocks of `smallest` bytes and more until none of that size is left, so
// that no larger allocation can succeed while small ones still find room; released on destruction.
class AddressSpaceFiller {
 public:
  // Sizes halve from 1 GiB down to `smallest`; at each size, blocks are reserved until none fits,
  // so the largest free block left is smaller than `smallest`.
  explicit AddressSpaceFiller(SIZE_T smallest) {
    for (SIZE_T size = SIZE_T{1} << 30; size >= smallest; size /= 2) {
      while (void* block = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS)) reserved_.push_back(block);
    }
  }
  // The blocks are only reserved, never committed, so releasing each one returns the address
  // space.
  ~AddressSpaceFiller() {
    for (void* block : reserved_) VirtualFree(block, 0, MEM_RELEASE);
  }
  // A copy would release the same blocks a second time.
  AddressSpaceFiller(const AddressSpaceFiller&) = delete;
  AddressSpaceFiller& operator=(const AddressSpaceFiller&) = delete;

 private:
  std::vector<void*> reserved_;
};

TEST(PngDecode, OutOfMemoryIsAFailureNotAnException) {
  // Only a 32-bit process has an address space small enough to use up in a few reservations.
  if (sizeof(void*) != 4) GTEST_SKIP() << "needs a 32-bit process";
  // 4096 x 2048 x 4 is 32 MiB, more than any block the 16 MiB filler leaves free.
  const std::vector<uint8_t> file = encode_plain(4096, 2048);  // 32 MB of pixels: within the limits
  ASSERT_FALSE(file.empty());
  // Starts true, so a decode that throws instead of returning also fails the check below.
  bool decoded = true;
  {
    // Scoped so that the address space is released before the second decode.
    const AddressSpaceFiller filler(16u * 1024 * 1024);
    Pixels out;
    EXPECT_NO_THROW(decoded = png_decode(file.data(), file.size(), out));
    EXPECT_TRUE(out.bgra.empty());
  }
  EXPECT_FALSE(decoded);
  // With the address space back, the same file decodes: the failure above was the memory's.
  Pixels out;
  ASSERT_TRUE(png_decode(file.data(), file.size(), out));
  EXPECT_EQ(out.width, 4096);
  EXPECT_EQ(out.bgra.size(), 4096u * 2048 * 4);
}

TEST(FolderBrowser, StartFolderAndResult) {
  struct Case {
    const char* initial;
    const char* start;
  } cases[] = {
      {"", ""},
      {"C:\\", "C:\\"},
      {"C:\\Games\\", "C:\\Games"},
      {"C:\\Games", "C:\\Games"},
      {"D:\\", "D:\\"},
      {"ab\\", "ab\\"},  // three characters: kept as it is
  };
  for (const Case& c : cases) EXPECT_EQ(browse_start_folder(c.initial), c.start) << c.initial;
  // Cut to 259 characters, one less than MAX_PATH, which leaves room for the terminator.
  EXPECT_EQ(browse_start_folder(std::string(300, 'x')).size(), 259u);

  // A trailing backslash is added where the chosen folder has none, and a drive root keeps its
  // own.
  EXPECT_EQ(browse_result("C:\\Games"), "C:\\Games\\");
  EXPECT_EQ(browse_result("C:\\"), "C:\\");
  EXPECT_EQ(browse_result("\\\\server\\share"), "\\\\server\\share\\");
}

}  // namespace
}  // namespace trivelo::win
