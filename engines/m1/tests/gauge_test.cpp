// Scroll-bar arithmetic, sine wave tables over the kit's sine table, and the
// kit's item shooter rows.
#include "m1_test.h"
#include "m1kit.h"
#include "m1/gauge.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace {

class Gauge : public M1Test {};

TEST_F(Gauge, ScrollBarValueAndPositionOverABarWithAThumb) {
  struct Case { u32 pos, value; } values[] = {{0, 0}, {5, 0}, {6, 1}, {27, 24}, {50, 50}, {94, 98}, {95, 100}, {200, 100}};
  for (const Case &c : values) EXPECT_EQ(ScrollBar_GetValue(100, c.pos, 0, 100, 10), c.value) << c.pos;
  struct Pos { u32 value, pos; } positions[] = {{0, 5}, {50, 50}, {100, 95}};
  for (const Pos &p : positions) EXPECT_EQ(ScrollBar_GetPos(100, p.value, 0, 100, 10), p.pos) << p.value;
  // An empty list or a bar shorter than its thumb gives a number, not a trap.
  EXPECT_EQ(ScrollBar_GetPos(0, 0, 20, 100, 10), 25u);
  EXPECT_EQ(ScrollBar_GetValue(100, 30, 40, 40, 0), 0u);
  EXPECT_EQ(ScrollBar_GetValue(100, 40, 40, 40, 0), 0u);
}

TEST_F(Gauge, SineWaveTablesStepTheSixteenBitAngle) {
  s16 wave[6] = {7, 7, 7, 7, 7, 7};
  EXPECT_EQ(SinWaveTable_Make(wave, 5, 0x4000, 0x1000), 5u);
  const s16 unit[] = {0, 1, 0, -1, 0, 7};
  for (int i = 0; i < 6; i++) EXPECT_EQ(wave[i], unit[i]) << i;
  // Eight pixels high, an eighth of a turn apart; the angle wraps at a turn.
  s16 eighth[9];
  SinWaveTable_Make(eighth, 9, 0x2000, 8 * 4096);
  const s16 expect[] = {0, 5, 8, 5, 0, -6, -8, -6, 0};
  for (int i = 0; i < 9; i++) EXPECT_NEAR(eighth[i], expect[i], 1) << i;
  EXPECT_EQ(SinWaveTable_Make(wave, 0, 0x4000, 0x1000), 0u);
}

TEST_F(Gauge, ShooterItemsByIndexAndByItem) {
  using m1kit::kShooterFirstItem;
  EXPECT_EQ(ShooterItem_GetItem(0), kShooterFirstItem);
  EXPECT_EQ(ShooterItem_GetItem(45), kShooterFirstItem + 45);
  // Past the table: no item.
  EXPECT_EQ(ShooterItem_GetItem(46), 0);
  EXPECT_EQ(ShooterItem_GetItem(0xFFFFFFFF), 0);
  EXPECT_EQ(ShooterItem_GetIndex(kShooterFirstItem + 45), 45u);
  EXPECT_EQ(ShooterItem_GetCost(kShooterFirstItem + 1), 2 * m1kit::kShooterCostStep);
  // An item the shooter doesn't offer: index 0 like the first, but no cost.
  EXPECT_EQ(ShooterItem_GetIndex(999), 0u);
  EXPECT_EQ(ShooterItem_GetCost(999), 0);
  EXPECT_EQ(ShooterItem_GetCost(0), 0);
  const u8 bits[6] = {0x05, 0, 0, 0, 0, 0x20};
  struct Case { u32 index; BOOL enabled; } cases[] = {{0, FALSE}, {1, TRUE}, {2, FALSE}, {3, TRUE}, {45, FALSE}, {44, TRUE}};
  for (const Case &c : cases) EXPECT_EQ(ShooterItem_IsEnabled(bits, c.index), c.enabled) << c.index;
}

} // namespace
