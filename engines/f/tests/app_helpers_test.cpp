// The screens' shared helpers: bar lengths and colours, the count the
// direction keys change, the size table and the vector length.
#include "f/app_util.h"

#include "f/system.h"
#include "f_test.h"

using namespace QZ_NS;

namespace f_app_helpers_test {

// Feeds tables of inputs straight to the helpers and compares exact results, with no screen
// opened. The bar cases depend on their arguments alone, while the direction key case passes its
// input through the global gSystem.repeatKeys, set before each call and cleared at the end.
class AppHelpers : public ftest::FTest {};

TEST_F(AppHelpers, PixelCountKeepsALivingValueVisibleAndAnEmptyMaximumEmpty) {
  struct Case {
    u32 value, max;
    u8 width, pixels;
  } cases[] = {
      {1, 500, 48, 1}, {0, 500, 48, 0}, {500, 500, 48, 48}, {250, 500, 48, 24}, {7, 0, 48, 0}, {0, 0, 48, 0},
      // value x width past 8 bits is cut to them
      {300, 100, 100, 44},
  };
  // 250 of 500 over 48 pixels is 24. 1 of 500 would round to 0 but is raised to 1, and a result of
  // 300 keeps its low 8 bits, 300 - 256 = 44.
  for (const Case &c : cases) EXPECT_EQ(App_PixelCount(c.value, c.max, c.width), c.pixels) << c.value << "/" << c.max;
}

TEST_F(AppHelpers, BarColoursSplitAtAHalfAndAFifth) {
  struct Case {
    u32 filled;
    u8 level;
  } cases[] = {{48, HEALTH_BAR_GREEN}, {25, HEALTH_BAR_GREEN}, {24, HEALTH_BAR_YELLOW}, {10, HEALTH_BAR_YELLOW},
               {9, HEALTH_BAR_RED},    {1, HEALTH_BAR_RED},     {0, HEALTH_BAR_EMPTY}};
  // Of 48 pixels, exactly half (24) is already yellow, and 9 falls below a fifth (9.6), so it is
  // red.
  for (const Case &c : cases) EXPECT_EQ(App_BarColor(c.filled, 48), c.level) << c.filled;
  // Full needs the value to equal the maximum: 29 of 30 fills 46 pixels and is only green.
  EXPECT_EQ(HealthBar_Color(30, 30, 48), HEALTH_BAR_FULL);
  EXPECT_EQ(HealthBar_Color(30, 30, 64), HEALTH_BAR_FULL);
  EXPECT_EQ(HealthBar_Color(0, 30, 48), HEALTH_BAR_EMPTY);
  EXPECT_EQ(HealthBar_Color(1, 300, 48), HEALTH_BAR_RED);
  EXPECT_EQ(HealthBar_Color(29, 30, 48), HEALTH_BAR_GREEN);
}

TEST_F(AppHelpers, DirectionKeysChangeTheCountByTheirRules) {
  struct Case {
    u32 keys;
    s16 from;
    u16 max;
    s16 to;
    u32 result;
  } cases[] = {
      {PAD_KEY_RIGHT, 95, 99, 99, 1}, {PAD_KEY_RIGHT, 99, 99, 99, 0}, {PAD_KEY_UP, 99, 99, 1, 1},
      {PAD_KEY_UP, 5, 99, 6, 1},      {PAD_KEY_DOWN, 1, 99, 99, 2},   {PAD_KEY_DOWN, 5, 99, 4, 2},
      {PAD_KEY_LEFT, 5, 99, 1, 2},    {PAD_KEY_LEFT, 1, 99, 1, 0},    {PAD_KEY_LEFT, 30, 99, 20, 2},
      {PAD_KEY_UP, 1, 1, 1, 0},       {PAD_KEY_DOWN, 1, 1, 1, 0},     {0, 7, 99, 7, 0},
      // only the first held key acts: Up before Down and Right
      {PAD_KEY_UP | PAD_KEY_DOWN | PAD_KEY_RIGHT, 10, 99, 11, 1},
  };
  // The result is 1 for a rise or a wrap by Up, 2 for a fall or a wrap by Down, 0 for no change.
  // Right from 95 would reach 105 and stops at 99.
  for (const Case &c : cases) {
    gSystem.repeatKeys = c.keys;
    s16 count = c.from;
    EXPECT_EQ(sub_0208C15C(&count, c.max), c.result) << c.keys << " from " << c.from;
    EXPECT_EQ(count, c.to) << c.keys << " from " << c.from;
  }
  gSystem.repeatKeys = 0;
}

TEST_F(AppHelpers, SizesComeFromTheRomAndVectorLengthsRoundDown) {
  EXPECT_EQ(sub_0208C098(6), 0x1800);
  EXPECT_EQ(sub_0208C098(0), 0x800);
  EXPECT_EQ(sub_0208C098(12), 0);
  EXPECT_EQ(sub_0208C0A4(3, 4), 5);
  EXPECT_EQ(sub_0208C0A4(-3, 4), 5);
  EXPECT_EQ(sub_0208C0A4(0, 0), 0);
  // The root of 2, about 1.41, is cut to 1.
  EXPECT_EQ(sub_0208C0A4(1, 1), 1);
  EXPECT_EQ(sub_0208C0A4(100, 0), 100);
}

}  // namespace f_app_helpers_test
