// The screen fade seen in both engines' master brightness, at the engine's
// update frequency and under the host's fade-speed setting.
#include <vector>

#include "gx/gx_disp.h"
#include "host/speed.h"
#include "m1_test.h"
#include "m1/fade.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace {

class Fade : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    saved_ = SIM_UISettingGet("fadespeed");
    SIM_UISettingSet("fadespeed", 0);
    QJL_FadeCreate(0);
  }
  void TearDown() override {
    SIM_UISettingSet("fadespeed", saved_);
    M1Test::TearDown();
  }
  // The main screen's level after each update until the fade stops.
  static std::vector<s32> Levels(int most = 64) {
    std::vector<s32> seen;
    while (QJL_FadeIsRunning() && most-- > 0) {
      QJL_FadeUpdate();
      seen.push_back(-GX_GetMasterBrightness());
    }
    return seen;
  }
  int saved_ = 0;
};

TEST_F(Fade, StepsAndWaitsAtTheUpdateFrequency) {
  QJL_FadeSetUpdateFreq(2);
  QJL_FadeSet(FADE_MAIN_BLACK, 0, 16, 0);
  EXPECT_EQ(GX_GetMasterBrightness(), 0);
  EXPECT_EQ(Levels(), (std::vector<s32>{2, 4, 6, 8, 10, 12, 14, 16}));
  EXPECT_FALSE(QJL_FadeIsRunning());

  // Speed 4: the first wait 2, then 4 between steps; the 8th step ends it.
  QJL_FadeSet(FADE_MAIN_BLACK, 0, 16, 4);
  std::vector<s32> slow = Levels(100);
  EXPECT_EQ(slow.size(), 2u + 1 + 7 * 5);
  EXPECT_EQ(slow[1], 0);
  EXPECT_EQ(slow[2], 2);
  EXPECT_EQ(slow[7], 4);
  EXPECT_EQ(slow.back(), 16);

  QJL_FadeSetUpdateFreq(1);
  QJL_FadeSet(FADE_MAIN_BLACK, 0, 16, -3);
  EXPECT_EQ(Levels(), (std::vector<s32>{4, 8, 12, 16}));
  QJL_FadeSet(FADE_MAIN_BLACK, 16, 0, -4);
  EXPECT_EQ(Levels(), (std::vector<s32>{11, 6, 1, 0}));
  QJL_FadeSet(FADE_MAIN_BLACK, 7, 7, 0);
  EXPECT_EQ(-GX_GetMasterBrightness(), 7);
  EXPECT_EQ(Levels(), (std::vector<s32>{7}));
  // A frequency of 0 counts as 1.
  QJL_FadeSetUpdateFreq(0);
  QJL_FadeSet(FADE_MAIN_BLACK, 0, 2, 3);
  EXPECT_EQ(Levels().size(), 3u + 1 + 4);
}

TEST_F(Fade, TheHostsFadeSpeed) {
  QJL_FadeSetUpdateFreq(2);
  struct Case { int setting; size_t updates; } cases[] = {{0, 8}, {1, 4}, {2, 2}, {3, 1}};
  for (const Case &c : cases) {
    SIM_UISettingSet("fadespeed", c.setting);
    QJL_FadeSet(FADE_MAIN_BLACK, 0, 16, c.setting == 3 ? 9 : 0);
    std::vector<s32> seen = Levels();
    EXPECT_EQ(seen.size(), c.updates) << c.setting;
    EXPECT_EQ(seen.back(), 16);
  }
  // The game's own set-up leaves the setting out.
  QJL_FadeSet_game(FADE_MAIN_BLACK, 0, 16, 0);
  EXPECT_EQ(Levels().size(), 8u);
}

TEST_F(Fade, TheMaskNamesScreensAndDirections) {
  GX_SetMasterBrightness(-5);
  QJL_FadeSet(FADE_SUB_BLACK, 0, 16, -16);
  Levels();
  EXPECT_EQ(GX_GetMasterBrightness(), -5);  // the main screen left as it was
  EXPECT_EQ(GXS_GetMasterBrightness(), -16);
  QJL_FadeSet(FADE_MAIN_BLACK | FADE_MAIN_WHITE, 3, 3, 0);
  EXPECT_EQ(GX_GetMasterBrightness(), 3);  // white written last
  QJL_FadeSet(FADE_SUB_WHITE, 16, 0, -16);
  EXPECT_EQ(GXS_GetMasterBrightness(), 16);
  QJL_FadeUpdate();
  EXPECT_EQ(GXS_GetMasterBrightness(), 0);
  EXPECT_FALSE(QJL_FadeIsRunning());
}

} // namespace
