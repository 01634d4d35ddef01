// Input: repeats, opposite directions, the 30-frame latch, remapping,
// touch validity, soft-reset blocking and the hit tests.
#include <cstring>

#include "m2_test.h"
#include "hw/sim_hw.h"
#include "tp/tp.h"
#include "m2/key.h"

using namespace QZ_NS;
using m2test::M2Test;

// Holds the name passed with the last reset. It is defined here once and read by other test files,
// which clear it before they start.
std::string m2test::gResetFrom;

namespace {

int gResets, gResetCallbacks;
// The linker's wrap option sends calls of PORT_ResetSystem(int, const char *) here. The name
// contains the mangled one, so extern "C" has to keep it from being mangled again. Throwing keeps
// the promise not to return and lets a test go on.
extern "C" [[noreturn]] void __wrap__Z16PORT_ResetSystemiPKc(int, const char *from) {
  gResets++;
  m2test::gResetFrom = from ? from : "?";
  throw m2test::Terminated{};
}
void CountResetCallback(void *) { gResetCallbacks++; }

class Keys : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    // The registers are active-low, so zeroed memory would read as every key held; the released
    // state must be there before the input starts.
    Press(0);
    std::memset(&s_tpData, 0, sizeof s_tpData);
    hid_ = QJL_HIDInit(0, 0);
    gResets = gResetCallbacks = 0;
  }
  // Sets the held keys in the active-low registers.
  static void Press(u32 keys) {
    // The ten low bits are inverted: with A held, bit 0 is cleared and the register reads 0x3FE.
    SIM_Write<u16>(s_ioreg9, 0x130, (u16)(~keys & 0x3FF));
    // X and Y are kept in a second word: X held gives 0x7800. Bit 15 stays clear, which means an
    // open lid.
    SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, (u16)(0x7C00 & ~(keys & 0xC00)));
  }
  static void Touch(u16 x, u16 y, u16 touching, u16 validity) { s_tpData = {x, y, touching, validity}; }
  QJL_HID *hid_ = nullptr;
};

TEST_F(Keys, AHeldKeyRepeatsAfterTheDelayAndEachIntervalAndANewKeyRestartsIt) {
  Press(KEY_A);
  std::string typed;
  for (int f = 0; f < 32; f++) {
    QJL_HIDUpdate(hid_);
    if (GCTX_HIDGetTypedKeys() & KEY_A) typed += std::to_string(f) + " ";
    if (f == 0) {
      EXPECT_EQ(GCTX_HIDGetPressedKeys(), (u32)KEY_A);
    }
    if (f == 1) {
      EXPECT_EQ(GCTX_HIDGetPressedKeys(), 0u);
    }
  }
  // The press itself is frame 0, the delay ends at frame 15, and then a repeat comes every 8
  // frames.
  EXPECT_EQ(typed, "0 15 23 31 ");
  Press(KEY_A | KEY_B);
  QJL_HIDUpdate(hid_);
  // The new key restarts the delay for both, so A misses its next repeat and comes back together
  // with B 15 frames later.
  EXPECT_EQ(GCTX_HIDGetTypedKeys(), (u32)KEY_B);
  for (int f = 1; f < 15; f++) {
    QJL_HIDUpdate(hid_);
    EXPECT_EQ(GCTX_HIDGetTypedKeys(), 0u) << f;
  }
  QJL_HIDUpdate(hid_);
  EXPECT_EQ(GCTX_HIDGetTypedKeys(), (u32)(KEY_A | KEY_B));
}

TEST_F(Keys, OppositeDirectionsGiveUpAndLeft) {
  Press(KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT | KEY_X);
  QJL_HIDUpdate(hid_);
  EXPECT_EQ(GCTX_HIDGetHeldKeys(), (u32)(KEY_UP | KEY_LEFT | KEY_X));
}

TEST_F(Keys, TheLatchOfThe30FrameModeKeepsABriefPress) {
  GCTX_HIDSetUpdateRate(30);
  QJL_HIDUpdate(hid_);  // frame 1: gathered
  QJL_HIDUpdate(hid_);  // frame 2: latched, nothing
  Press(KEY_SELECT);
  QJL_HIDUpdate(hid_);  // frame 3: pressed, gathered
  Press(0);
  QJL_HIDUpdate(hid_);  // frame 4: released before the latch
  EXPECT_EQ(GCTX_HIDGetPressedKeys(), (u32)KEY_SELECT);
  // The direct reading has already lost the press; the latched one above still has it.
  EXPECT_EQ(hid_->keypad->pressed, 0u);
  QJL_HIDUpdate(hid_);
  QJL_HIDUpdate(hid_);
  EXPECT_EQ(GCTX_HIDGetPressedKeys(), 0u);
}

TEST_F(Keys, RemappingAddsSwapsAndRemoves) {
  // L keeps its own bit and gains A, X turns into Y, and START is dropped. The last entry ends the
  // table.
  static KeyRemap table[] = {{KEY_L, KEY_A, KEYREMAP_ADD, {}}, {KEY_X, KEY_Y, KEYREMAP_SWAP, {}},
                             {KEY_START, 0, KEYREMAP_REMOVE, {}}, {0, 0, KEYREMAP_END, {}}};
  setKeyBlkStarted(table);
  Press(KEY_L | KEY_X | KEY_START);
  QJL_HIDUpdate(hid_);
  EXPECT_EQ(GCTX_HIDGetHeldKeys(), (u32)(KEY_L | KEY_A | KEY_Y));
  EXPECT_EQ(GCTX_HIDGetPressedKeys(), (u32)(KEY_L | KEY_A | KEY_Y));
}

TEST_F(Keys, TouchesStartOnlyWithAValidPointAndDragsKeepTheLastGoodCoordinate) {
  Touch(10, 20, 1, TP_VALIDITY_INVALID_X);
  QJL_HIDUpdate(hid_);
  EXPECT_FALSE(QJL_HIDIsTouchHeld());
  Touch(30, 40, 1, 0);
  QJL_HIDUpdate(hid_);
  EXPECT_TRUE(QJL_HIDIsTouchPressed());
  // The y of 99 is marked invalid, so 40 from the update before stays, while the good x of 50 is
  // taken.
  Touch(50, 99, 1, TP_VALIDITY_INVALID_Y);
  QJL_HIDUpdate(hid_);
  u32 x = 0, y = 0;
  ASSERT_TRUE(QJL_HIDGetTouchHeldPoint(&x, &y));
  EXPECT_EQ(x, 50u);
  EXPECT_EQ(y, 40u);
  EXPECT_FALSE(QJL_HIDIsTouchPressed());
}

TEST_F(Keys, TheSoftResetNeedsAllFourKeysAndNoBlock) {
  GCTX_HIDSetSoftResetCallback(CountResetCallback, nullptr);
  GCTX_HIDBlockSoftReset(2);
  Press(KEY_SOFT_RESET);
  QJL_HIDUpdate(hid_);
  EXPECT_EQ(gResets, 0);
  GCTX_HIDUnblockSoftReset(2);
  // The keys were held all along, so lifting the block is enough and no new press is needed. The
  // callback has run before the reset, as the throw would have skipped it.
  EXPECT_THROW(QJL_HIDUpdate(hid_), m2test::Terminated);
  EXPECT_EQ(gResetCallbacks, 1);
  EXPECT_EQ(gResets, 1);
}

TEST_F(Keys, HitTestsOfRectanglesAndCircles) {
  // The order is top, bottom, left, right, while the call takes x before y. The edges belong to
  // the rectangle: 40 hits and 41 misses.
  const u8 rect[] = {10, 20, 30, 40, 255};
  EXPECT_EQ(QJL_HIDGetTouchRectAt(rect, 30, 10), 0);
  EXPECT_EQ(QJL_HIDGetTouchRectAt(rect, 40, 20), 0);
  EXPECT_EQ(QJL_HIDGetTouchRectAt(rect, 41, 20), -1);
  // The entry starting with 253 is passed over but still counts, so the circle has index 1. With
  // centre 50, 50 and radius 10, a distance of 9 hits and 10 misses.
  const u8 circle[] = {253, 0, 0, 0, 254, 50, 50, 10, 255};
  EXPECT_EQ(QJL_HIDGetTouchRectAt(circle, 50, 59), 1);
  EXPECT_EQ(QJL_HIDGetTouchRectAt(circle, 50, 60), -1);
  const u8 none[] = {255};
  EXPECT_EQ(QJL_HIDGetTouchRectAt(none, 0, 0), -1);
}

std::string gLid;
void LidClose(void *) { gLid += "c"; }
void LidOpen(void *) { gLid += "o"; }
void Wake(void *) { gLid += "w"; }

TEST_F(Keys, AClosedLidWithSleepBlockedClearsTheKeysAndEachCloseIsMatchedByAnOpen) {
  gLid.clear();
  GCTX_HIDSetLidCallbacks(LidClose, LidOpen, nullptr);
  GCTX_HIDSetWakeCallback(Wake, nullptr);
  Press(KEY_A);
  QJL_HIDUpdate(hid_);
  // Bit 15 set means a closed lid; the X and Y bits stay released.
  SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, 0xFC00);
  GCTX_HIDBlockSleep(1);
  QJL_HIDUpdate(hid_);
  QJL_HIDUpdate(hid_);
  EXPECT_TRUE(GCTX_HIDIsLidClosed());
  EXPECT_EQ(GCTX_HIDGetHeldKeys(), 0u);
  // Two updates with the lid closed give a single close call.
  EXPECT_EQ(gLid, "c");
  // New callbacks while the lid is closed: the old open, then the new close.
  GCTX_HIDSetLidCallbacks(LidClose, LidOpen, nullptr);
  EXPECT_EQ(gLid, "coc");
  SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, 0x7C00);
  QJL_HIDUpdate(hid_);
  // Opening the lid calls the wake callback before the open one.
  EXPECT_EQ(gLid, "cocwo");
  EXPECT_EQ(GCTX_HIDGetHeldKeys(), (u32)KEY_A);
}

} // namespace
