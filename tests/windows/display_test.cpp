// The shell's gauge: the message sequence that a gliding progress bar draws at once, and the real
// progress bar left at the value within its range.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gauge.h"

namespace trivelo::win {
namespace {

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

}  // namespace
}  // namespace trivelo::win
