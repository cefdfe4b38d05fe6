// The shell's display scale, pictures, gauge and system libraries: the layout's rounding at every
// DPI, the smooth picture scaling, the message sequence that a gliding progress bar draws at once,
// and libraries loaded from the system folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "display_scale.h"
#include "gauge.h"
#include "picture.h"
#include "picture_scale.h"
#include "system_libraries.h"

namespace trivelo::win {
namespace {

constexpr unsigned kDpis[] = {96, 120, 144, 168, 192, 240, 288};

int right_edge(const Box& box) { return box.x + box.width; }

TEST(DisplayScale, ClientAreasAt150Percent) {
  EXPECT_EQ(dpi_scale(440, 144), 660);
  EXPECT_EQ(dpi_scale(270, 144), 405);
  EXPECT_EQ(dpi_scale(215, 144), 322);
}

TEST(DisplayScale, NothingOverlapsNorGapsNorMovesApartAtAnyDpi) {
  // The button row at 96 DPI: left button, gauge and right button 5 pixels apart, filling the row,
  // which lines up with the frame above it; the frame and the screen panel share their rectangle.
  const Box window = {0, 0, 440, 270};
  const Box row = {5, 228, 430, 24}, frame = {5, 130, 430, 90};
  const Box left = {0, 0, 102, 24}, gauge = {107, 0, 216, 24}, right = {328, 0, 102, 24};
  for (unsigned dpi : kDpis) {
    const Box w = dpi_scale(row, window, dpi), f = dpi_scale(frame, window, dpi);
    const Box l = dpi_scale(left, row, dpi), g = dpi_scale(gauge, row, dpi), r = dpi_scale(right, row, dpi);
    EXPECT_EQ(right_edge(r), w.width) << dpi << " DPI: the right button ends where the row does";
    EXPECT_EQ(w.x + right_edge(r), right_edge(f)) << dpi << " DPI: the row ends where the frame does";
    EXPECT_EQ(w.x, f.x) << dpi;
    EXPECT_LT(right_edge(l), g.x) << dpi;
    EXPECT_LT(right_edge(g), r.x) << dpi;
    // The two gaps are the same to a pixel, and so are the two buttons.
    EXPECT_LE(std::abs((g.x - right_edge(l)) - (r.x - right_edge(g))), 1) << dpi;
    EXPECT_LE(std::abs(l.width - r.width), 1) << dpi;
    EXPECT_EQ(l.height, w.height) << dpi;
    if (dpi == 96) {
      EXPECT_TRUE(l.x == 0 && l.width == 102 && g.x == 107 && g.width == 216 && r.x == 328 && w.y == 228);
    }
  }
}

// Pixels of a picture, all of one colour.
Pixels plain(int width, int height, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  Pixels p;
  p.width = width;
  p.height = height;
  for (int i = 0; i < width * height; ++i) p.bgra.insert(p.bgra.end(), {b, g, r, a});
  return p;
}

const uint8_t* pixel(const Pixels& p, int x, int y) { return &p.bgra[(static_cast<size_t>(y) * p.width + x) * 4]; }

TEST(PixelsScale, OwnSizeIsUnchangedAndPlainStaysPlain) {
  Pixels ramp = plain(5, 3, 0, 0, 0, 255);
  for (int i = 0; i < 15; ++i) {
    ramp.bgra[i * 4] = static_cast<uint8_t>(i * 17);
    ramp.bgra[i * 4 + 3] = static_cast<uint8_t>(255 - i * 10);
  }
  Pixels out;
  ASSERT_TRUE(pixels_scale(ramp, 5, 3, out));
  EXPECT_EQ(out.bgra, ramp.bgra);

  // Up and down, the edges stay the colour of the picture (nothing blends in from beyond it).
  const Pixels face = plain(22, 22, 40, 200, 250, 255);
  for (int size : {33, 44, 11, 7}) {
    ASSERT_TRUE(pixels_scale(face, size, size, out)) << size;
    ASSERT_EQ(out.width, size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const uint8_t* p = pixel(out, x, y);
        ASSERT_TRUE(p[0] == 40 && p[1] == 200 && p[2] == 250 && p[3] == 255) << size << " at " << x << "," << y;
      }
    }
  }
}

TEST(PixelsScale, SmoothNotBlocky) {
  // Black and white, side by side: enlarged, the edge goes through grey (nearest-neighbour scaling
  // would give only black and white); reduced, the pair averages.
  Pixels pair = plain(2, 1, 0, 0, 0, 255);
  std::fill(pair.bgra.begin() + 4, pair.bgra.begin() + 7, 255);
  Pixels out;
  ASSERT_TRUE(pixels_scale(pair, 4, 1, out));
  std::vector<int> row;
  for (int x = 0; x < 4; ++x) row.push_back(pixel(out, x, 0)[1]);
  EXPECT_TRUE(row[0] < row[1] && row[1] < row[2] && row[2] < row[3]) << row[0] << " " << row[1] << " " << row[2] << " " << row[3];
  EXPECT_GT(row[1], 0);
  EXPECT_LT(row[2], 255);

  ASSERT_TRUE(pixels_scale(pair, 1, 1, out));
  EXPECT_NEAR(pixel(out, 0, 0)[1], 128, 1);
}

TEST(PixelsScale, TransparentPixelsLendNoColour) {
  // Left half transparent red, right half opaque blue: wherever the result shows anything, it is
  // blue, fading out by its alpha only.
  Pixels p = plain(8, 2, 255, 0, 0, 255);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      uint8_t* at = &p.bgra[(static_cast<size_t>(y) * 8 + x) * 4];
      at[0] = 0, at[1] = 0, at[2] = 255, at[3] = 0;
    }
  }
  Pixels out;
  ASSERT_TRUE(pixels_scale(p, 12, 3, out));
  bool faded = false;
  for (int x = 0; x < 12; ++x) {
    const uint8_t* at = pixel(out, x, 1);
    if (at[3] == 0) continue;
    EXPECT_EQ(at[2], 0) << "red bleeds in at " << x;
    EXPECT_EQ(at[0], 255) << x;
    faded = faded || at[3] < 255;
  }
  EXPECT_TRUE(faded) << "the alpha has no soft edge";
}

TEST(PixelsScale, RefusesWhatItCannotMake) {
  const Pixels p = plain(4, 4, 1, 2, 3, 4);
  Pixels out = plain(1, 1, 9, 9, 9, 9);
  EXPECT_FALSE(pixels_scale(p, 0, 4, out));
  EXPECT_TRUE(out.bgra.empty());
  EXPECT_FALSE(pixels_scale(p, 4, -1, out));
  EXPECT_FALSE(pixels_scale(p, static_cast<int>(kLargestPictureSide) + 1, 1, out));
  EXPECT_FALSE(pixels_scale(p, 8000, 8000, out));  // more than the decoded-pixel limit
  EXPECT_FALSE(pixels_scale(Pixels(), 4, 4, out));
  EXPECT_EQ(out.width, 0);
}

TEST(Picture, FollowsTheDpiAndComesBackToItsOwnSize) {
  std::unique_ptr<Picture> picture = Picture::from_pixels(plain(22, 10, 10, 20, 30, 200));
  ASSERT_NE(picture, nullptr);
  const struct {
    unsigned dpi;
    int width, height;
  } steps[] = {{144, 33, 15}, {120, 27, 12}, {96, 22, 10}, {192, 44, 20}, {96, 22, 10}};
  for (const auto& step : steps) {
    picture->set_dpi(step.dpi);
    EXPECT_EQ(picture->width(), step.width) << step.dpi;
    EXPECT_EQ(picture->height(), step.height) << step.dpi;
  }
}

// A progress bar as a themed one behaves: a lower position, or a new range, is drawn at once; a
// higher one is glided to on the bar's own timers, which nothing serves here. It records what it
// is told and what it shows.
struct GlidingBar {
  int low = 0;
  int high = 100;
  int position = 0;
  int drawn_position = 0;
  int drawn_high = 100;
  bool gliding = false;
  std::vector<std::string> messages;

  LRESULT receive(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
      case PBM_SETRANGE32:
        low = static_cast<int>(w);
        high = static_cast<int>(l);
        position = std::clamp(position, low, high);
        messages.push_back("range " + std::to_string(low) + "-" + std::to_string(high));
        if (!gliding) draw();
        return 0;
      case PBM_SETPOS: {
        const int old = position;
        position = std::clamp(static_cast<int>(w), low, high);
        messages.push_back("position " + std::to_string(static_cast<int>(w)));
        gliding = position > old;
        if (!gliding) draw();
        return old;
      }
      case PBM_GETPOS:
        return position;
      default:
        return -1;
    }
  }
  void draw() {
    drawn_position = position;
    drawn_high = high;
  }
};

LRESULT CALLBACK gliding_bar_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  auto* bar = reinterpret_cast<GlidingBar*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (bar != nullptr && message >= WM_USER) {
    const LRESULT result = bar->receive(message, w, l);
    if (result != -1 || message != PBM_GETPOS) return result;
  }
  return DefWindowProcA(window, message, w, l);
}

TEST(Gauge, AGlidingBarShowsEveryValueAtOnce) {
  WNDCLASSA bar_class = {};
  bar_class.lpfnWndProc = gliding_bar_procedure;
  bar_class.hInstance = GetModuleHandleA(nullptr);
  bar_class.lpszClassName = "TriveloGlidingBar";
  ASSERT_TRUE(RegisterClassA(&bar_class));
  // Message-only windows: the unit tests run without a display.
  HWND window = CreateWindowExA(0, "TriveloGlidingBar", "", 0, 0, 0, 216, 24, HWND_MESSAGE, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  GlidingBar bar;
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&bar));

  // An installation's values, a refusal's step back, and values beyond the range.
  const int values[] = {5, 10, 15, 20, 25, 30, 30, 47, 64, 81, 98, 100, 100, 10, 130, -4, 99, 0};
  for (int value : values) {
    bar.messages.clear();
    gauge_show(window, value);
    const int shown = std::clamp(value, 0, 100);
    std::string sent;
    for (const std::string& m : bar.messages) sent += m + "; ";
    EXPECT_FALSE(bar.gliding) << value << ": still gliding after " << sent;
    EXPECT_EQ(bar.drawn_position * 100, shown * bar.drawn_high) << value << ": drawn " << bar.drawn_position << " of "
                                                                << bar.drawn_high << " after " << sent;
    EXPECT_EQ(bar.low, 0);
    EXPECT_EQ(bar.high, 100) << value;
  }
  DestroyWindow(window);
  UnregisterClassA("TriveloGlidingBar", GetModuleHandleA(nullptr));
}

TEST(Gauge, TheProgressBarEndsAtTheValueInItsRange) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
  ASSERT_TRUE(InitCommonControlsEx(&controls));
  HWND gauge = CreateWindowExA(0, PROGRESS_CLASSA, "", 0, 0, 0, 216, 24, HWND_MESSAGE, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(gauge, nullptr);
  SendMessageA(gauge, PBM_SETRANGE32, kGaugeLowest, kGaugeHighest);
  for (int value : {5, 10, 55, 100, 100, 7, 150, -1}) {
    gauge_show(gauge, value);
    EXPECT_EQ(SendMessageA(gauge, PBM_GETPOS, 0, 0), std::clamp(value, 0, 100)) << value;
    EXPECT_EQ(SendMessageA(gauge, PBM_GETRANGE, TRUE, 0), 0) << value;
    EXPECT_EQ(SendMessageA(gauge, PBM_GETRANGE, FALSE, 0), 100) << value;
  }
  DestroyWindow(gauge);
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(SystemLibraries, ComeFromTheSystemFolder) {
  char folder[MAX_PATH];
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  ASSERT_GT(length, 0u);
  for (const char* name : {"msimg32.dll", "uxtheme.dll", "shell32.dll"}) {
    HMODULE library = system_library_load(name);
    ASSERT_NE(library, nullptr) << name;
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(library, path, MAX_PATH), 0u);
    EXPECT_EQ(lower(path), lower(std::string(folder, length) + "\\" + name));
    FreeLibrary(library);
  }
  EXPECT_EQ(system_library_load("trivelo-no-such-library.dll"), nullptr);
}

TEST(ControlFont, StockAt96AndLargerButBoundedElsewhere) {
  const ControlFont at96(96);
  EXPECT_EQ(at96.handle(), GetStockObject(DEFAULT_GUI_FONT));
  const ControlFont at144(144);
  ASSERT_NE(at144.handle(), nullptr);
  EXPECT_NE(at144.handle(), GetStockObject(DEFAULT_GUI_FONT));
  LOGFONTA font;
  ASSERT_EQ(GetObjectA(at144.handle(), sizeof font, &font), static_cast<int>(sizeof font));
  // Taller than the stock font's 11 pixels, and no taller than those 11 scaled to 144 DPI.
  EXPECT_LT(font.lfHeight, -11);
  EXPECT_GE(font.lfHeight, -16);
}

}  // namespace
}  // namespace trivelo::win
