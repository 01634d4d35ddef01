// The keys of each pass: new and repeated keys, the button modes and the
// lid.
#include <vector>

#include "e_test.h"
#include "hw/sim_hw.h"
#include "e/keypad.h"
#include "tp/tp.h"
#include "e/system.h"

using namespace QZ_NS;
using etest::ETest;
using etest::Press;

namespace e_keypad_test {

// Base fixture of this group. The pad state lives in the global gSystem, so each test starts with
// InitKeypadAndTouchpad after the common set-up; keys left held by an earlier test would otherwise
// not count as new.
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
  // One ReadKeypadAndTouchpad stands for one pass. Pass 18 is late enough to show two repeats at
  // the steady rate after the first delayed one.
  for (int pass = 1; pass <= 18; pass++) {
    ReadKeypadAndTouchpad();
    if (gSystem.newKeys & PAD_BUTTON_A) news.push_back(pass);
    if (gSystem.newRepeat & PAD_BUTTON_A) repeats.push_back(pass);
    EXPECT_EQ(gSystem.held, (u32)PAD_BUTTON_A) << pass;
  }
  EXPECT_EQ(news, std::vector<int>{1});
  // The first pass counts as a repeat too. The next comes after a delay of 8 passes (1 + 8 = 9),
  // then one every 4 (13, 17); 21 would lie past the loop.
  EXPECT_EQ(repeats, (std::vector<int>{1, 9, 13, 17}));
  // A second key: only it is new, and the delay starts again.
  Press(PAD_BUTTON_A | PAD_BUTTON_B);
  ReadKeypadAndTouchpad();
  EXPECT_EQ(gSystem.newKeys, (u32)PAD_BUTTON_B);
  // The change was read on pass 19 overall, so these eight reads end on pass 27, 8 after it. The
  // old rhythm would have repeated on 21, 25 and 29, so a repeat on 27 shows that the delay
  // restarted, for both held keys.
  for (int pass = 2; pass <= 9; pass++) ReadKeypadAndTouchpad();
  EXPECT_EQ(gSystem.newRepeat, (u32)(PAD_BUTTON_A | PAD_BUTTON_B));
}

TEST_F(Keys, TheButtonModesMapHeldNewAndRepeatedKeys) {
  // START_IS_X adds X and keeps START, SWAP_XY exchanges the two, and L_IS_A replaces L by A and
  // drops R. Keys outside the mapping pass through, like A in the fourth row.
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
    // Without a fresh start a key mapped in one row would still be held in the next: A is seen in
    // both the fourth and the fifth, and newKeys would miss it the second time.
    InitKeypadAndTouchpad();
    gSystem.buttonMode = c.mode;
    Press(c.pressed);
    ReadKeypadAndTouchpad();
    EXPECT_EQ(gSystem.held, c.seen) << c.mode << " " << c.pressed;
    EXPECT_EQ(gSystem.newKeys, c.seen) << c.mode << " " << c.pressed;
    EXPECT_EQ(gSystem.newRepeat, c.seen) << c.mode << " " << c.pressed;
    // The raw mask keeps what the pad reported, whatever the mode.
    EXPECT_EQ(gSystem.heldRaw, c.pressed) << c.mode;
  }
}

TEST_F(Keys, AClosedLidReadsNoKeysAndInjectedKeysCountOnce) {
  Press(PAD_BUTTON_A, true);
  ReadKeypadAndTouchpad();
  EXPECT_TRUE(PAD_DetectFold());
  EXPECT_EQ(gSystem.held | gSystem.newKeys | gSystem.newRepeat, 0u);
  // With no key on the pad, the A read next can only come from injectedKeys. The second read finds
  // nothing held, so an injected mask lasts a single pass.
  Press(0);
  gSystem.injectedKeys = PAD_BUTTON_A;
  ReadKeypadAndTouchpad();
  EXPECT_EQ(gSystem.newKeys, (u32)PAD_BUTTON_A);
  ReadKeypadAndTouchpad();
  EXPECT_EQ(gSystem.held, 0u);
}

// Automatic sampling: the SDK's ring of nine is filled here as the panel's
// sampler fills it, and its latest index set as the SDK keeps it.
class AutoTouch : public Keys {
 protected:
  void SetUp() override {
    Keys::SetUp();
    // tpState is global, so the error flag is cleared before and after each test to keep one
    // test's error out of the next.
    tpState.err_flg = 0;
  }
  void TearDown() override {
    tpState.err_flg = 0;
    Keys::TearDown();
  }
  static void Ring(u16 latest, std::vector<TP_Point> samples) {
    // Places the samples so that the last one lands on `latest`: four samples with latest 1 go to
    // 7, 8, 0 and 1. Adding 9 keeps the index from going below zero before the modulo; more than
    // nine samples would overwrite each other.
    for (u32 i = 0; i < samples.size(); i++) gTouchAuto.ring[(latest + 9 - (samples.size() - 1) + i) % 9] = samples[i];
    tpState.index = latest;
  }
};

TEST_F(AutoTouch, StartsAreRefusedForABadFrequencyOrASecondStartAndStopsClearTheSettings) {
  EXPECT_EQ(InitializeTouchPad(5), 0u);
  EXPECT_EQ(InitializeTouchPad(0), 0u);
  EXPECT_EQ(gSystem.touchAutoRead, 0);
  EXPECT_EQ(InitializeTouchPad(2), 1u);
  EXPECT_EQ(gSystem.touchAutoRead, 1);
  // Frequency 2 gives four samples a pass, and 3 gives six further down: twice the frequency.
  EXPECT_EQ(gTouchAuto.samplesPerPass, 4u);
  EXPECT_EQ(InitializeTouchPad(2), 0u) << "a mode is active";
  EXPECT_EQ(DisableTouchPad(), 1u);
  EXPECT_EQ(gTouchAuto.mode, TOUCH_MODE_OFF);
  EXPECT_EQ(gSystem.touchAutoRead, 0);
}

TEST_F(AutoTouch, TheLidPausesSamplingAndTheCollectionWaits) {
  TP_Point buffer[4] = {};
  ASSERT_EQ(InitializeTouchPadWithExternalBuffer(buffer, 4, 1), 1u);
  QJX_TouchpadPauseOnLidClose();
  EXPECT_EQ(gTouchAuto.pausedByLid, 1);
  TouchSampleList list;
  // A stale count, so that the paused call is seen to empty the list.
  list.count = 5;
  EXPECT_EQ(sub_02021280(&list, 1, 0), 0);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(sub_02021280(nullptr, 2, 0), 1);
  QJX_TouchpadResumeOnLidOpen();
  EXPECT_EQ(gTouchAuto.pausedByLid, 0);
  // Stopped while paused: the settings go; a start while paused keeps them.
  QJX_TouchpadPauseOnLidClose();
  EXPECT_EQ(DisableTouchPad(), 1u);
  EXPECT_EQ(gTouchAuto.mode, TOUCH_MODE_OFF);
  // The stop above turned the mode off, so this start is accepted although the lid pause still
  // holds.
  EXPECT_EQ(InitializeTouchPad(3), 1u);
  EXPECT_EQ(gTouchAuto.samplesPerPass, 6u);
  EXPECT_EQ(gSystem.touchAutoRead, 1);
  QJX_TouchpadResumeOnLidOpen();
  EXPECT_EQ(gTouchAuto.pausedByLid, 0);
  EXPECT_EQ(DisableTouchPad(), 1u);
  EXPECT_EQ(sub_02021280(&list, 1, 0), 3) << "no mode";
}

TEST_F(AutoTouch, EachPassCollectsItsWindowIntoTheListAndTheBuffer) {
  TP_Point buffer[3] = {};
  ASSERT_EQ(InitializeTouchPadWithExternalBuffer(buffer, 3, 2), 1u);
  // The window of four ending at index 1 wraps round the ring.
  Ring(1, {{10, 10, 1, 0}, {11, 10, 1, 0}, {40, 40, 1, 1}, {50, 50, 0, 0}});
  TouchSampleList list;
  // The result is the next write position in the buffer. Of the four samples only (10, 10) is
  // stored: (11, 10) is closer than 2, the third is invalid and the fourth is not touched.
  EXPECT_EQ(sub_02021280(&list, 1, 2), 1) << "the close second sample and the invalid one skipped";
  EXPECT_EQ(list.count, 3) << "the valid samples, touched or not";
  EXPECT_EQ(list.samples[0].x, 10);
  EXPECT_EQ(list.samples[2].touch, 0);
  EXPECT_EQ(buffer[0].x, 10);
  // Minimum distance 0: every touched valid sample; mode 1 wraps, 3 stops.
  Ring(5, {{20, 20, 1, 0}, {21, 20, 1, 0}, {22, 20, 1, 0}, {23, 20, 1, 0}});
  // Writing goes on from position 1: 20 and 21 fill slots 1 and 2, then 22 and 23 wrap to 0 and 1,
  // leaving position 2.
  EXPECT_EQ(sub_02021280(nullptr, 1, 0), 2);
  EXPECT_EQ(buffer[0].x, 22) << "wrapped at the capacity";
  EXPECT_EQ(buffer[1].x, 23);
  // The ring is not refilled between these calls, so each sees 20 to 23 again. Here 20 takes the
  // last slot, 2, and the buffer is full, which gives -1.
  EXPECT_EQ(sub_02021280(nullptr, 3, 0), -1);
  // Full after a stopping mode: nothing more is written past it; a wrapping
  // mode starts again at 0.
  EXPECT_EQ(sub_02021280(nullptr, 5, 0), -1);
  EXPECT_EQ(buffer[2].x, 20);
  EXPECT_EQ(sub_02021280(nullptr, 4, 0), 1);
  EXPECT_EQ(buffer[0].x, 23) << "four samples from 0, wrapped once";
  EXPECT_EQ(sub_02021280(nullptr, 9, 0), 1) << "no such buffer mode";
  DisableTouchPad();
  ASSERT_EQ(InitializeTouchPad(1), 1u);
  EXPECT_EQ(sub_02021280(&list, 4, 0), 1) << "without a buffer";
}

} // namespace e_keypad_test
