// Gauge and scroll bar arithmetic, all unsigned 32-bit.
#include "m2/gauge.h"

#include "host/divzero.h"

namespace QZ_NS {

// A zero maximum comes from creature data: the handheld's quotient.
static u32 Div(u32 a, u32 b) { return (u32)_u32_div_f(a, b); }

u8 HPGauge_GetFill(u32 value, u32 max, u32 width) {
  u8 fill = (u8)Div(value * width, max);
  // A living creature always shows one pixel.
  return fill == 0 && value != 0 ? 1 : fill;
}

u8 HPGauge_GetColor(u32 value, u32 max) {
  const u32 v = value * 256, m = max * 256;
  if (v > m / 2) return HP_COLOR_GREEN;
  if (v > m / 5) return HP_COLOR_YELLOW;
  return value != 0 ? HP_COLOR_RED : HP_COLOR_EMPTY;
}

u32 ScrollBar_GetValue(u32 maxValue, u32 touchPos, u32 barTop, u32 barBottom, u32 thumbSize) {
  const u32 half = thumbSize / 2, lo = barTop + half, hi = barBottom - half;
  if (touchPos <= lo) return 0;
  if (touchPos >= hi) return maxValue;
  return (touchPos - lo) * (maxValue * 256) / (hi - lo) / 256;
}

u32 ScrollBar_GetPos(u32 maxValue, u32 value, u32 barTop, u32 barBottom, u32 thumbSize) {
  // A list that fits its page keeps the thumb at the top.
  if (maxValue == 0) return barTop + thumbSize / 2;
  return barTop + (barBottom - barTop - thumbSize) * 256 * value / maxValue / 256 + thumbSize / 2;
}

} // namespace QZ_NS
