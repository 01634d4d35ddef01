// Small shared services of the resident code: a scroll bar's thumb
// position and its value, a sine wave table, and the link-battle item
// shooter's items and costs.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

namespace QZ_NS {

enum : u32 { SHOOTER_ITEM_COUNT = 46 };

struct ShooterItem {
  u16 item;
  u16 cost;
};

extern ShooterItem gauge_SHOOTER_ITEMS[SHOOTER_ITEM_COUNT];

u32 ScrollBar_GetValue(u32 max, u32 pos, u32 top, u32 bottom, u32 thumb);
u32 ScrollBar_GetPos(u32 max, u32 value, u32 top, u32 bottom, u32 thumb);
u32 SinWaveTable_Make(s16 *values, u32 count, u16 step, FX_fx32 amplitude);
BOOL ShooterItem_IsEnabled(const u8 *bits, u32 index);
u16 ShooterItem_GetItem(u32 index);
u16 ShooterItem_GetCost(u32 item);
u32 ShooterItem_GetIndex(u32 item);

} // namespace QZ_NS
