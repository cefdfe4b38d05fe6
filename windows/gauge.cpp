/*
 * Sets a progress control's position so that it is painted at once, by stepping down to the value
 * from one position above.
 */
#include "gauge.h"

#include <commctrl.h>

#include <algorithm>

namespace trivelo::win {

void gauge_show(HWND gauge, int value) {
  if (gauge == nullptr) return;
  const int shown = std::clamp(value, kGaugeLowest, kGaugeHighest);
  // At 100 the range is widened to 101 for a moment, so that position 101 exists for the step down
  // to 100.
  const bool top = shown == kGaugeHighest;
  if (top) SendMessageA(gauge, PBM_SETRANGE32, kGaugeLowest, kGaugeHighest + 1);
  SendMessageA(gauge, PBM_SETPOS, static_cast<WPARAM>(shown + 1), 0);
  SendMessageA(gauge, PBM_SETPOS, static_cast<WPARAM>(shown), 0);
  if (top) SendMessageA(gauge, PBM_SETRANGE32, kGaugeLowest, kGaugeHighest);
  UpdateWindow(gauge);
}

}  // namespace trivelo::win
