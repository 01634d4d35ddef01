// Small helpers the screens share: the standard fade in or out, a count
// changed by the repeated keys, and the length and colour of value bars.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// 0 fades in, 1 out.
void App_StartScreenFade(u32 fadeOut, u32 heapId);
// Up +1 and Down -1 wrap between 1 and the maximum, Left -10 and Right +10
// stop there; 1 when Up or Right changed it, 2 for Down or Left, else 0.
u32 sub_0208C15C(s16 *count, u16 maximum);

// A bar's colour class: empty, red, yellow, green, full.
enum : u8 { HEALTH_BAR_EMPTY, HEALTH_BAR_RED, HEALTH_BAR_YELLOW, HEALTH_BAR_GREEN, HEALTH_BAR_FULL };
// The filled pixels of a bar `width` long: value x width / max in 8 bits,
// 1 at least for a value other than 0.
u8 App_PixelCount(u32 value, u32 max, u8 width);
// Red, yellow or green by the filled part (above a half, above a fifth,
// above 0), else empty.
u8 App_BarColor(u32 filled, u32 width);
// Full when current is max, else the colour of its bar.
u8 HealthBar_Color(u16 current, u16 max, u32 width);
// A size from a fixed table (6: one type icon's characters).
u32 sub_0208C098(u32 index);

}  // namespace QZ_NS
