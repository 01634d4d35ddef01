// Gauge fills and colour classes and the scroll bar's mappings.
#include "m2_test.h"
#include "m2/gauge.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class Gauges : public M2Test {};

TEST_F(Gauges, FillsAndColourClasses) {
  const struct {
    u32 value, max, width, fill, colour;
  } cases[] = {{1, 300, 48, 1, 2},    {0, 300, 48, 0, 3},   {300, 300, 48, 48, 0}, {150, 300, 48, 24, 1},
               {151, 300, 48, 24, 0}, {60, 300, 48, 9, 2},  {61, 300, 48, 9, 1},   {600, 100, 64, 128, 0}};
  for (const auto &c : cases) {
    EXPECT_EQ(HPGauge_GetFill(c.value, c.max, c.width), c.fill) << c.value << "/" << c.max;
    EXPECT_EQ(HPGauge_GetColor(c.value, c.max), c.colour) << c.value << "/" << c.max;
  }
  EXPECT_EQ(HPGauge_GetFill(5, 0, 48), (u8)240);  // no maximum: the handheld's quotient
}

TEST_F(Gauges, TheScrollBarBothWays) {
  // A bar from 16 to 176 with a 32-pixel thumb: lo 32, hi 160.
  EXPECT_EQ(ScrollBar_GetValue(10, 32, 16, 176, 32), 0u);
  EXPECT_EQ(ScrollBar_GetValue(10, 0, 16, 176, 32), 0u);
  EXPECT_EQ(ScrollBar_GetValue(10, 160, 16, 176, 32), 10u);
  EXPECT_EQ(ScrollBar_GetValue(10, 200, 16, 176, 32), 10u);
  EXPECT_EQ(ScrollBar_GetValue(10, 96, 16, 176, 32), 5u);
  EXPECT_EQ(ScrollBar_GetValue(7, 96, 16, 176, 32), 3u);
  EXPECT_EQ(ScrollBar_GetPos(10, 0, 16, 176, 32), 32u);
  EXPECT_EQ(ScrollBar_GetPos(10, 10, 16, 176, 32), 176u - 32 + 16);
  EXPECT_EQ(ScrollBar_GetPos(10, 5, 16, 176, 32), 16u + 64 + 16);
  // A list that fits its page, and a bar no longer than the thumb.
  EXPECT_EQ(ScrollBar_GetPos(0, 0, 16, 176, 32), 32u);
  EXPECT_EQ(ScrollBar_GetValue(10, 40, 16, 48, 32), 10u);
  EXPECT_EQ(ScrollBar_GetValue(10, 32, 16, 48, 32), 0u);
}

} // namespace
