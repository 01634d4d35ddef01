// Scroll bars, sine wave tables and the item shooter's table.
#include "m1/gauge.h"

#include "fx/fx_trig.h"
#include "host/asset.h"
#include "host/divzero.h"
#include "base/machine_mem.h"

namespace QZ_NS {

QZ_MACHDATA ShooterItem gauge_SHOOTER_ITEMS[SHOOTER_ITEM_COUNT];
QZ_ASSET(QZ_GAME_CODE, "gauge_SHOOTER_ITEMS", gauge_SHOOTER_ITEMS, "u16*2")

// A bar whose ends meet, or an empty list, divides by zero: the handheld's
// quotient (the dividend) rather than a trap.
static u32 Quotient(u32 dividend, u32 divisor) { return (u32)_u32_div_f(dividend, divisor); }

u32 ScrollBar_GetValue(u32 max, u32 pos, u32 top, u32 bottom, u32 thumb) {
  const u32 lo = top + thumb / 2;
  const u32 hi = bottom - thumb / 2;
  if (pos <= lo) return 0;
  if (pos >= hi) return max;
  return Quotient((pos - lo) * (max * 256), hi - lo) >> 8;
}

u32 ScrollBar_GetPos(u32 max, u32 value, u32 top, u32 bottom, u32 thumb) {
  const u32 travel = (bottom - top - thumb) * 256 * value;
  return top + Quotient(travel, max) / 256 + thumb / 2;
}

u32 SinWaveTable_Make(s16 *values, u32 count, u16 step, FX_fx32 amplitude) {
  u16 angle = 0;
  for (u32 i = 0; i < count; i++, angle = (u16)(angle + step))
    values[i] = (s16)(FX_MulFunc(FX_SinIdx(angle), amplitude) >> 12);
  return count;
}

BOOL ShooterItem_IsEnabled(const u8 *bits, u32 index) { return (bits[index / 8] & (1u << (index % 8))) == 0; }

// An index past the table names no item.
u16 ShooterItem_GetItem(u32 index) { return index < SHOOTER_ITEM_COUNT ? gauge_SHOOTER_ITEMS[index].item : 0; }

u16 ShooterItem_GetCost(u32 item) {
  const u32 i = ShooterItem_GetIndex(item);
  return gauge_SHOOTER_ITEMS[i].item == item ? gauge_SHOOTER_ITEMS[i].cost : 0;
}

u32 ShooterItem_GetIndex(u32 item) {
  for (u32 i = 0; i < SHOOTER_ITEM_COUNT; i++)
    if (gauge_SHOOTER_ITEMS[i].item == item) return i;
  return 0;
}

} // namespace QZ_NS
