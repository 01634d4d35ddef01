// Input: keys with repeat and the 30-updates latch, opposite directions, the
// remapping rules, the lid with its callbacks, touch, and the soft reset.
#include <cstring>
#include <string>

#include "hw/sim_hw.h"
#include "tp/tp.h"
#include "testsupport/capture.h"
#include "m1_test.h"
#include "m1/ui.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_key_test {

// Sets the raw state of keys, lid and touch panel, runs an update, and reads what the input layer
// publishes. Press, Lid and Touch only change what the next QJL_HIDUpdate will find, so each check
// needs an update between setting and reading. The raw state stays as it was set until it is
// changed, which is how keys remain held over several updates. A soft reset ends the update by
// throwing, and reset_ keeps the text that tells where it came from.
class Input : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    // Key and touch state live outside the context, so what an earlier test left is cleared before
    // QJL_HIDInit runs.
    Press(0);
    std::memset(&s_tpData, 0, sizeof s_tpData);
    hid_ = QJL_HIDInit(0, 0);
  }
  static void Press(u32 keys) { PressKeys(keys); }
  static void Lid(bool closed) {
    const u16 v = SIM_ReadLive<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8);
    // Bit 15 is the lid; the other bits of the halfword are kept. With 0x0041 stored, closing
    // writes 0x8041 and opening 0x0041 again.
    SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, (u16)(closed ? v | 0x8000 : v & 0x7FFF));
  }
  // Sets one raw sample. A validity of 0 means both coordinates are good.
  static void Touch(u16 x, u16 y, u16 touching, u16 validity) { s_tpData = {x, y, touching, validity}; }
  m1test::ResetCaught reset_;
  QJL_HID *hid_ = nullptr;
};

TEST_F(Input, AHeldKeyRepeatsAtTheDelayThenEachInterval) {
  Press(KEY_A);
  std::string pressed, repeated;
  for (int f = 0; f < 32; f++) {
    QJL_HIDUpdate(hid_);
    if (GCTX_HIDGetPressedKeys() & KEY_A) pressed += std::to_string(f) + " ";
    if (GCTX_HIDGetTypedKeys() & KEY_A) repeated += std::to_string(f) + " ";
  }
  EXPECT_EQ(pressed, "0 ");
  // The press itself counts once; then the default delay of 15 and interval of 8 give 15, 23 and
  // 31. The loop runs 32 frames to reach the last of them.
  EXPECT_EQ(repeated, "0 15 23 31 ");
  // The interval comes first and the delay second, as the checks below confirm.
  setKeypressFramecounts(3, 6);
  u32 interval = 0, delay = 0;
  GCTX_HIDGetRepeat(&interval, &delay);
  EXPECT_EQ(interval, 3u);
  EXPECT_EQ(delay, 6u);
  Press(KEY_A | KEY_B);  // a change restarts the delay
  repeated.clear();
  for (int f = 0; f < 13; f++) {
    QJL_HIDUpdate(hid_);
    if (GCTX_HIDGetTypedKeys() == (u32)(KEY_A | KEY_B)) repeated += std::to_string(f) + " ";
  }
  // Only frames on which both keys are typed are listed. Frame 0 is not one of them, though B goes
  // down there; both repeat from the delay of 6 on, each 3 frames.
  EXPECT_EQ(repeated, "6 9 12 ");
}

TEST_F(Input, UpWinsOverDownAndLeftOverRight) {
  Press(KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT | KEY_X);
  QJL_HIDUpdate(hid_);
  // Each opposite pair is settled on its own, and X passes through untouched.
  EXPECT_EQ(GCTX_HIDGetHeldKeys(), (u32)(KEY_UP | KEY_LEFT | KEY_X));
}

TEST_F(Input, AtRate30ABriefPressReachesTheNextPublication) {
  GCTX_HIDSetUpdateRate(30);
  QJL_HIDUpdate(hid_);  // counter 1
  QJL_HIDUpdate(hid_);  // counter 2: published, nothing
  Press(KEY_SELECT);
  QJL_HIDUpdate(hid_);  // 3: gathered
  Press(0);
  QJL_HIDUpdate(hid_);  // 4: released, published
  EXPECT_EQ(GCTX_HIDGetPressedKeys(), (u32)KEY_SELECT);
  EXPECT_EQ(GCTX_HIDGetHeldKeys(), (u32)KEY_SELECT);
  // The keypad's own state follows the latest update, where the key is already up; only the
  // published values still carry the brief press.
  EXPECT_EQ(hid_->keypad->held, 0u);
  QJL_HIDUpdate(hid_);
  QJL_HIDUpdate(hid_);
  EXPECT_EQ(GCTX_HIDGetPressedKeys(), 0u);
  Press(KEY_B);
  QJL_HIDUpdate(hid_);
  GCTX_HIDChangeFPS(30);  // clears what was gathered
  QJL_HIDUpdate(hid_);
  EXPECT_EQ(GCTX_HIDGetPressedKeys(), 0u);
  // B was already down in the update before the clear, so it is held afterwards but no longer
  // newly pressed.
  EXPECT_EQ(GCTX_HIDGetHeldKeys(), (u32)KEY_B);
}

TEST_F(Input, RulesAddSwapAndMaskAndTheWalkStopsAtFive) {
  struct Case {
    const char *what;
    // Six entries, one more than the walk reads, so that the last case can place a rule beyond the
    // limit.
    KeyRule rules[6];
    u32 keys, expect;
  };
  const Case cases[] = {
      {"add", {{KEY_L, KEY_A, KEYRULE_ADD, {}}, {}}, KEY_L, KEY_L | KEY_A},
      {"swap A", {{KEY_A, KEY_B, KEYRULE_SWAP, {}}, {}}, KEY_A, KEY_B},
      {"swap B", {{KEY_A, KEY_B, KEYRULE_SWAP, {}}, {}}, KEY_B | KEY_X, KEY_A | KEY_X},
      {"swap both", {{KEY_A, KEY_B, KEYRULE_SWAP, {}}, {}}, KEY_A | KEY_B, KEY_A | KEY_B},
      {"mask", {{KEY_START, 0, KEYRULE_MASK, {}}, {}}, KEY_START | KEY_Y, KEY_Y},
      {"other kinds skipped", {{KEY_A, KEY_B, 7, {}}, {KEY_A, KEY_X, KEYRULE_ADD, {}}, {}}, KEY_A, KEY_A | KEY_X},
      {"the end stops the walk", {{0, 0, KEYRULE_END, {}}, {KEY_A, KEY_X, KEYRULE_ADD, {}}}, KEY_A, KEY_A},
      {"no sixth rule",
       {{KEY_A, KEY_X, KEYRULE_ADD, {}},
        {KEY_A, KEY_X, KEYRULE_ADD, {}},
        {KEY_A, KEY_X, KEYRULE_ADD, {}},
        {KEY_A, KEY_X, KEYRULE_ADD, {}},
        {KEY_A, KEY_X, KEYRULE_ADD, {}},
        {KEY_A, KEY_Y, KEYRULE_ADD, {}}},
       KEY_A,
       KEY_A | KEY_X},
  };
  // In the last case five equal rules fill the walk and nothing ends it early. The sixth would add
  // Y, so a result without Y shows that the walk stopped after five.
  for (const Case &c : cases) EXPECT_EQ(QJL_HIDApplyKeyRules(c.rules, c.keys), c.expect) << c.what;
  // Static, so the table stays valid after the test body returns, should the input layer still
  // point to it.
  static const KeyRule swap[] = {{KEY_A, KEY_B, KEYRULE_SWAP, {}}, {}};
  setKeyBlkStarted(swap);
  Press(KEY_A);
  QJL_HIDUpdate(hid_);
  // The swap shows in pressed, held and typed keys alike.
  EXPECT_EQ(GCTX_HIDGetPressedKeys(), (u32)KEY_B);
  EXPECT_EQ(GCTX_HIDGetHeldKeys(), (u32)KEY_B);
  EXPECT_EQ(GCTX_HIDGetTypedKeys(), (u32)KEY_B);
}

// One letter per callback in the order of the calls, so a single string checks both order and
// number.
std::string gCalls;
void LidClose(void *) { gCalls += "c"; }
void LidOpen(void *) { gCalls += "o"; }
void Wake(void *) { gCalls += "w"; }
void Sleep(void *) { gCalls += "s"; }

TEST_F(Input, AClosedLidReadsNoKeysAndEachCloseGetsOneOpen) {
  gCalls.clear();
  GCTX_HIDSetLidCallbacks(LidClose, LidOpen, nullptr);
  GCTX_HIDSetWakeCallback(Wake, nullptr);
  GCTX_HIDSetSleepCallback(Sleep, nullptr);
  // The sleep callback still runs while sleep is blocked: closing the lid is expected to add both
  // c and s.
  GCTX_HIDBlockSleep(1);
  Press(KEY_A);
  QJL_HIDUpdate(hid_);
  Lid(true);
  QJL_HIDUpdate(hid_);
  QJL_HIDUpdate(hid_);  // only the first closed update calls
  EXPECT_TRUE(GCTX_HIDIsLidClosed());
  EXPECT_EQ(GCTX_HIDGetHeldKeys(), 0u);
  EXPECT_EQ(GCTX_HIDGetPressedKeys(), 0u);
  EXPECT_EQ(gCalls, "cs");
  // Replacing the callbacks while the lid is closed ends the old pair and starts the new one, so
  // the later opening is answered by the set that saw a close.
  GCTX_HIDSetLidCallbacks(LidClose, LidOpen, nullptr);  // the old open, then the new close
  EXPECT_EQ(gCalls, "csoc");
  Lid(false);
  QJL_HIDUpdate(hid_);
  // Opening runs the wake callback before the open callback.
  EXPECT_EQ(gCalls, "csocwo");
  EXPECT_EQ(GCTX_HIDGetHeldKeys(), (u32)KEY_A);
  EXPECT_EQ(GCTX_HIDGetPressedKeys(), 0u);  // held before the lid closed
}

TEST_F(Input, ATouchIsPressedOnceHeldUntilReleaseAndKeepsItsLastGoodPoint) {
  // A sample with a bad coordinate needs an earlier good point to borrow from, and here there is
  // none.
  Touch(10, 20, 1, TP_VALIDITY_INVALID_X);  // not held before: no touch
  QJL_HIDUpdate(hid_);
  EXPECT_FALSE(QJL_HIDIsTouchHeld());
  Touch(30, 40, 1, 0);
  QJL_HIDUpdate(hid_);
  EXPECT_TRUE(QJL_HIDIsTouchPressed());
  Touch(50, 99, 1, TP_VALIDITY_INVALID_X);  // keeps x, takes y
  QJL_HIDUpdate(hid_);
  u32 x = 0, y = 0;
  ASSERT_TRUE(QJL_HIDGetTouchHeldPoint(&x, &y));
  EXPECT_EQ(x, 30u);
  EXPECT_EQ(y, 99u);
  EXPECT_FALSE(QJL_HIDIsTouchPressed());
  EXPECT_FALSE(QJL_HIDGetTouchPressedPoint(&x, &y));
  Touch(0, 0, 0, 0);
  QJL_HIDUpdate(hid_);
  EXPECT_FALSE(QJL_HIDIsTouchHeld());
  // At rate 30 a tap between two publications shows at its last point.
  GCTX_HIDSetUpdateRate(30);
  // Restarts the counter so that the next update is 1 and only gathers; otherwise the tap could
  // fall on a publishing update and prove nothing.
  GCTX_HIDResetFrameCount();
  Touch(70, 80, 1, 0);
  QJL_HIDUpdate(hid_);  // counter 1
  Touch(0, 0, 0, 0);
  QJL_HIDUpdate(hid_);  // counter 2: published
  // The tap is over by the time it is published, yet it reads as both pressed and held.
  EXPECT_TRUE(QJL_HIDIsTouchPressed());
  EXPECT_TRUE(QJL_HIDIsTouchHeld());
  ASSERT_TRUE(QJL_HIDGetTouchHeldPoint(&x, &y));
  EXPECT_EQ(x, 70u);
  EXPECT_EQ(y, 80u);
  Lid(true);
  QJL_HIDUpdate(hid_);
  // The fields are joined with OR, so the result is 0 only when each one is. The closed lid clears
  // them all.
  EXPECT_EQ(hid_->touch->x30 | hid_->touch->held | hid_->touch->accX, 0);
}

TEST_F(Input, HitTablesOfRectanglesAndCircles) {
  // An entry is top, bottom, left, right: y 10 to 20 and x 30 to 40, with both ends inside. The
  // result is the entry's index.
  const u8 rect[] = {10, 20, 30, 40, TOUCH_HIT_END};
  struct Case {
    u32 x, y, hit;
  };
  for (const Case &c : {Case{30, 10, 0}, Case{40, 20, 0}, Case{29, 15, TOUCH_NO_HIT}, Case{41, 15, TOUCH_NO_HIT},
                        Case{35, 9, TOUCH_NO_HIT}, Case{35, 21, TOUCH_NO_HIT}})
    EXPECT_EQ(GetHitRect(rect, c.x, c.y), c.hit) << c.x << "," << c.y;
  // The skipped entry still uses up index 0, so the circle answers 1. Its centre is (50, 50) and
  // its radius 8: a distance of 7 gives 49 < 64 and hits, while 8 gives 64 and misses.
  const u8 circle[] = {TOUCH_HIT_SKIP, 0, 0, 0, TOUCH_HIT_CIRCLE, 50, 50, 8, TOUCH_HIT_END};
  EXPECT_EQ(GetHitRect(circle, 50, 57), 1u);
  EXPECT_EQ(GetHitRect(circle, 50, 58), TOUCH_NO_HIT);  // exactly the radius away
  EXPECT_EQ(GetHitRect(circle, 0, 0), TOUCH_NO_HIT);    // the skipped entry is no rectangle
  const u8 none[] = {TOUCH_HIT_END};
  EXPECT_EQ(GetHitRect(none, 0, 0), TOUCH_NO_HIT);
  // The point tables are only searched while the panel is touched, so the same rectangle answers
  // after the next update.
  EXPECT_EQ(QJL_HIDGetTouchHeldRect(rect), TOUCH_NO_HIT);  // not held
  Touch(35, 15, 1, 0);
  QJL_HIDUpdate(hid_);
  EXPECT_EQ(QJL_HIDGetTouchHeldRect(rect), 0u);
  EXPECT_EQ(QJL_HIDGetTouchPressedRect(rect), 0u);
}

int gResetCallbacks;
void CountResetCallback(void *) { gResetCallbacks++; }

TEST_F(Input, TheSoftResetNeedsAllFourKeysAndNoBlock) {
  gResetCallbacks = 0;
  GCTX_HIDSetSoftResetCallback(CountResetCallback, nullptr);
  Press(KEY_L | KEY_R | KEY_START);
  QJL_HIDUpdate(hid_);
  // The same value has to be given to the unblock call below to lift this block.
  GCTX_HIDBlockSoftReset(2);
  Press(KEY_SOFT_RESET);
  QJL_HIDUpdate(hid_);
  EXPECT_EQ(m1test::ResetCaught::Seen(), "");
  GCTX_HIDUnblockSoftReset(2);
  // The four keys have been down since before the unblock; no new press is needed, and the next
  // update resets.
  EXPECT_THROW(QJL_HIDUpdate(hid_), m1test::Terminated);
  EXPECT_EQ(m1test::ResetCaught::Seen(), "0 QJL_HIDDoSoftReset");
  // The blocked update must not have run the callback either, so the count is exactly one.
  EXPECT_EQ(gResetCallbacks, 1);
}

TEST_F(Input, AtRate30TheResetWaitsForThePublishedHeldKeys) {
  GCTX_HIDSetUpdateRate(30);
  GCTX_HIDResetFrameCount();
  Press(KEY_SOFT_RESET);
  QJL_HIDUpdate(hid_);  // counter 1: gathered only
  EXPECT_EQ(m1test::ResetCaught::Seen(), "");
  EXPECT_THROW(QJL_HIDUpdate(hid_), m1test::Terminated);
  EXPECT_EQ(m1test::ResetCaught::Seen(), "0 QJL_HIDDoSoftReset");
}

// Leaves out what Input::SetUp does, because that creates the context whose absence is tested.
class NoInput : public M1Test {};

TEST_F(NoInput, AskingForTheContextBeforeItExistsStops) {
  // Capturing starts before the stop, so that the message it prints can be read back.
  CaptureStderr();
  EXPECT_STOPS(GCTX_HIDGetInstance());
  EXPECT_NE(CapturedStderr().find("the input context is asked for before it exists"), std::string::npos);
}

} // namespace m1_key_test
