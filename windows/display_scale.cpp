#include "display_scale.h"

#include <cstring>

#include "system_libraries.h"

namespace trivelo::win {

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);

// The stock font's height at 96 DPI: 8 points, 11 pixels.
constexpr int kStockFontPixels = 11;

// user32 is linked with the program: its newer functions are looked up in the loaded library.
template <typename Function>
Function user32_function(const char* name) {
  return library_function<Function>(GetModuleHandleA("user32.dll"), name);
}

}  // namespace

unsigned system_dpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<unsigned>(dpi) : kLayoutDpi;
}

unsigned window_dpi(HWND window) {
  static const auto get_dpi = user32_function<GetDpiForWindowFunction>("GetDpiForWindow");
  if (get_dpi != nullptr && window != nullptr) {
    const UINT dpi = get_dpi(window);
    if (dpi > 0) return dpi;
  }
  return system_dpi();
}

void client_to_window_rect(RECT& rect, DWORD style, DWORD ex_style, unsigned dpi) {
  static const auto adjust = user32_function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
  RECT scaled = rect;
  if (adjust != nullptr && adjust(&scaled, style, FALSE, ex_style, dpi)) {
    rect = scaled;
    return;
  }
  AdjustWindowRectEx(&rect, style, FALSE, ex_style);
}

ControlFont::ControlFont(unsigned dpi) {
  font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (dpi == kLayoutDpi) return;

  static const auto for_dpi = user32_function<SystemParametersInfoForDpiFunction>("SystemParametersInfoForDpi");
  NONCLIENTMETRICSW metrics;
  std::memset(&metrics, 0, sizeof metrics);
  metrics.cbSize = sizeof metrics;
  LOGFONTW& font = metrics.lfMessageFont;
  if (for_dpi == nullptr || !for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
    // Without the call for a DPI, the metrics are those of the system's DPI.
    std::memset(&metrics, 0, sizeof metrics);
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return;
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(system_dpi()));
  }
  // A negative height is the character height, the one the stock font's 8 points give.
  const LONG tallest = dpi_scale(kStockFontPixels, dpi);
  if (font.lfHeight < -tallest) font.lfHeight = -tallest;
  HFONT made = CreateFontIndirectW(&font);
  if (made == nullptr) return;
  font_ = made;
  owned_ = true;
}

ControlFont::~ControlFont() {
  if (owned_) DeleteObject(font_);
}

}  // namespace trivelo::win
