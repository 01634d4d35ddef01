// The keys of each pass: new and repeated keys, the button modes and the
// lid.
#include <vector>

#include "e_test.h"
#include "hw/sim_hw.h"
#include "e/keypad.h"
#include "e/system.h"

using namespace QZ_NS;
using etest::ETest;
using etest::Press;

namespace e_keypad_test {

class Keys : public ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    InitKeypadAndTouchpad();
  }
};

TEST_F(Keys, AHeldKeyIsNewOnceAndRepeatsAfterTheDelayThenAtTheRate) {
  Press(PAD_BUTTON_A);
  std::vector<int> news, repeats;
  for (int pass = 1; pass <= 18; pass++) {
    ReadKeypadAndTouchpad();
    if (gSystem.newKeys & PAD_BUTTON_A) news.push_back(pass);
    if (gSystem.newRepeat & PAD_BUTTON_A) repeats.push_back(pass);
    EXPECT_EQ(gSystem.held, (u32)PAD_BUTTON_A) << pass;
  }
  EXPECT_EQ(news, std::vector<int>{1});
  EXPECT_EQ(repeats, (std::vector<int>{1, 9, 13, 17}));
  // A second key: only it is new, and the delay starts again.
  Press(PAD_BUTTON_A | PAD_BUTTON_B);
  ReadKeypadAndTouchpad();
  EXPECT_EQ(gSystem.newKeys, (u32)PAD_BUTTON_B);
  for (int pass = 2; pass <= 9; pass++) ReadKeypadAndTouchpad();
  EXPECT_EQ(gSystem.newRepeat, (u32)(PAD_BUTTON_A | PAD_BUTTON_B));
}

TEST_F(Keys, TheButtonModesMapHeldNewAndRepeatedKeys) {
  const struct {
    u32 mode, pressed, seen;
  } kCases[] = {
      {BUTTON_MODE_NORMAL, PAD_BUTTON_START, PAD_BUTTON_START},
      {BUTTON_MODE_START_IS_X, PAD_BUTTON_START, PAD_BUTTON_START | PAD_BUTTON_X},
      {BUTTON_MODE_SWAP_XY, PAD_BUTTON_X, PAD_BUTTON_Y},
      {BUTTON_MODE_SWAP_XY, PAD_BUTTON_Y | PAD_BUTTON_A, PAD_BUTTON_X | PAD_BUTTON_A},
      {BUTTON_MODE_L_IS_A, PAD_BUTTON_L, PAD_BUTTON_A},
      {BUTTON_MODE_L_IS_A, PAD_BUTTON_R | PAD_BUTTON_B, PAD_BUTTON_B},
  };
  for (const auto &c : kCases) {
    InitKeypadAndTouchpad();
    gSystem.buttonMode = c.mode;
    Press(c.pressed);
    ReadKeypadAndTouchpad();
    EXPECT_EQ(gSystem.held, c.seen) << c.mode << " " << c.pressed;
    EXPECT_EQ(gSystem.newKeys, c.seen) << c.mode << " " << c.pressed;
    EXPECT_EQ(gSystem.newRepeat, c.seen) << c.mode << " " << c.pressed;
    EXPECT_EQ(gSystem.heldRaw, c.pressed) << c.mode;
  }
}

TEST_F(Keys, AClosedLidReadsNoKeysAndInjectedKeysCountOnce) {
  Press(PAD_BUTTON_A, true);
  ReadKeypadAndTouchpad();
  EXPECT_TRUE(PAD_DetectFold());
  EXPECT_EQ(gSystem.held | gSystem.newKeys | gSystem.newRepeat, 0u);
  Press(0);
  gSystem.injectedKeys = PAD_BUTTON_A;
  ReadKeypadAndTouchpad();
  EXPECT_EQ(gSystem.newKeys, (u32)PAD_BUTTON_A);
  ReadKeypadAndTouchpad();
  EXPECT_EQ(gSystem.held, 0u);
}

} // namespace e_keypad_test
