// The window's display scale. The layout is given at 96 DPI (100 %); the window draws it at the DPI
// of the monitor it is on, every coordinate and size multiplied by dpi / 96 and rounded down, the
// same way everywhere. The calls that tell a window's DPI and give metrics and fonts for a DPI
// exist only on newer systems (Windows 10 version 1607 on): they are looked up in user32 at run
// time, and where they are missing the system's DPI stands in.
#pragma once

#include <windows.h>

namespace trivelo::win {

inline constexpr unsigned kLayoutDpi = 96;

// A position or length of the 96-DPI layout at another DPI. Layout values are never negative.
constexpr int dpi_scale(int value, unsigned dpi) {
  return static_cast<int>(static_cast<long long>(value) * dpi / kLayoutDpi);
}

// A rectangle as the layout gives it: position in its parent and size.
struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The box at another DPI, for a parent whose own top-left corner lies at `origin` (at 96 DPI) in
// the window. Its edges are scaled where they lie in the window and then taken back into the parent,
// so every edge in the window is rounded the same way whichever parent holds it: boxes that touch or
// line up at 96 DPI, in one parent or across parents, still do at every DPI.
constexpr Box dpi_scale(const Box& box, const Box& origin, unsigned dpi) {
  const int parent_left = dpi_scale(origin.x, dpi);
  const int parent_top = dpi_scale(origin.y, dpi);
  const int left = dpi_scale(origin.x + box.x, dpi);
  const int top = dpi_scale(origin.y + box.y, dpi);
  return Box{left - parent_left, top - parent_top, dpi_scale(origin.x + box.x + box.width, dpi) - left,
             dpi_scale(origin.y + box.y + box.height, dpi) - top};
}

// The DPI of the monitor the window is on (GetDpiForWindow), or the system's.
unsigned window_dpi(HWND window);
// The DPI the system's metrics and stock objects are made for.
unsigned system_dpi();

// Grows a client rectangle to the window rectangle at that DPI (AdjustWindowRectExForDpi, or
// AdjustWindowRectEx with the system's metrics), without a menu.
void client_to_window_rect(RECT& rect, DWORD style, DWORD ex_style, unsigned dpi);

// The font of the controls at one DPI: the stock font DEFAULT_GUI_FONT at 96 DPI, as always;
// elsewhere the system's message font for that DPI, no taller than the stock font scaled to it (the
// layout's lines of text are 12 pixels apart at 96 DPI, drawn for the stock font's height). Where
// that font cannot be made, the stock font. A font made here is deleted with its owner: a caller
// that changes fonts gives its controls the new one before the old one goes.
class ControlFont {
 public:
  explicit ControlFont(unsigned dpi);
  ~ControlFont();
  ControlFont(const ControlFont&) = delete;
  ControlFont& operator=(const ControlFont&) = delete;

  HFONT handle() const { return font_; }

 private:
  HFONT font_ = nullptr;
  bool owned_ = false;
};

}  // namespace trivelo::win
