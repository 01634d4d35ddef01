// Gauge fills and colours, and the scroll bar's two mappings.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u8 { HP_COLOR_GREEN = 0, HP_COLOR_YELLOW = 1, HP_COLOR_RED = 2, HP_COLOR_EMPTY = 3 };

u8 HPGauge_GetFill(u32 value, u32 max, u32 width);
u8 HPGauge_GetColor(u32 value, u32 max);
u32 ScrollBar_GetValue(u32 maxValue, u32 touchPos, u32 barTop, u32 barBottom, u32 thumbSize);
u32 ScrollBar_GetPos(u32 maxValue, u32 value, u32 barTop, u32 barBottom, u32 thumbSize);

} // namespace QZ_NS
