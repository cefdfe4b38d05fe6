// The progress gauge of both screens: a msctls_progress32 control with the range 0 to 100 that
// shows each value at once, also while the thread serves no messages (during an installation).
#pragma once

#include <windows.h>

namespace trivelo::win {

inline constexpr int kGaugeLowest = 0;
inline constexpr int kGaugeHighest = 100;

// Shows the value, clamped to the range, and draws it now. With visual styles the bar glides up to
// a higher position on its own timers, which run only while messages are served, but draws a lower
// position at once: so the value is reached from above, one higher first and then the value; at
// the top of the range the range is one longer for that moment. Without visual styles the bar draws
// every position at once and ends the same.
void gauge_show(HWND gauge, int value);

}  // namespace trivelo::win
