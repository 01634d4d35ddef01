// The system record: buttons with repeat and the button modes, the lid,
// touch samples, the H-blank callback, VRAM and OAM at start, the start-up
// itself and whole-file reads.
#include <cstring>
#include <string>

#include "gx/gx_hw.h"
#include "os/os_irq.h"
#include "romfix/romfix.h"
#include "hw/sim_hw.h"
#include "testsupport/capture.h"
#include "tp/tp.h"

#include "f/sys_task.h"
#include "f/system.h"
#include "system_fixture.h"

using namespace QZ_NS;
using ftest::SystemTest;

namespace f_system_test {

// Drives the system record through the simulated hardware: a case sets registers, the touch sample
// or memory, calls the function and looks at gSystem. The input cases work in steps, since each
// read compares the buttons with those of the read before. Interrupts are raised by calling their
// entry in OS_IRQTable. The start-up and file cases use fixtures of their own further down.
class Input : public SystemTest {
 protected:
  // Buttons are released and the touch sample emptied before the initialisation, so that a case's
  // first read sees its own press as new.
  void SetUp() override {
    SystemTest::SetUp();
    Press(0);
    std::memset(&s_tpData, 0, sizeof s_tpData);
    InitKeypadAndTouchpad();
  }
  // The held buttons in the active-low registers; bit 15 of the system
  // area's word is the lid.
  static void Press(u32 keys, bool lidClosed = false) {
    // A pressed button is a 0 bit: button bit 0 alone gives 0x3FE. This register holds the ten low
    // buttons; bits 10 and 11 go in the word below, which is 0x7C00 with nothing held and the lid
    // open.
    SIM_Write<u16>(s_ioreg9, SIM_REG_KEYINPUT, (u16)(~keys & 0x3FF));
    SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, (u16)((0x7C00 & ~(keys & 0xC00)) | (lidClosed ? 0x8000 : 0)));
  }
  static void Touch(u16 x, u16 y, u16 touching, u16 validity) { s_tpData = {x, y, touching, validity}; }
};

TEST_F(Input, AHeldButtonRepeatsAfterEightReadsThenEveryFour) {
  Press(PAD_BUTTON_A);
  std::string repeats;
  for (int read = 0; read < 20; read++) {
    ReadKeypadAndTouchpad();
    if (gSystem.repeatKeys & PAD_BUTTON_A) repeats += std::to_string(read) + " ";
    EXPECT_EQ(gSystem.heldKeys, (u32)PAD_BUTTON_A);
    EXPECT_EQ(gSystem.pressedKeys, read == 0 ? (u32)PAD_BUTTON_A : 0u) << read;
  }
  // The press itself counts as the first repeat, at read 0. The next would fall on read 20, just
  // after the loop.
  EXPECT_EQ(repeats, "0 8 12 16 ");
  // A second button restarts the delay and is the only one pressed.
  Press(PAD_BUTTON_A | PAD_BUTTON_B);
  // This is read 20, when A alone would have repeated. The change of buttons cancels that, so only
  // B is reported.
  ReadKeypadAndTouchpad();
  EXPECT_EQ(gSystem.pressedKeys, (u32)PAD_BUTTON_B);
  EXPECT_EQ(gSystem.repeatKeys, (u32)PAD_BUTTON_B);
  for (int read = 1; read < 8; read++) {
    ReadKeypadAndTouchpad();
    EXPECT_EQ(gSystem.repeatKeys, 0u) << read;
  }
  ReadKeypadAndTouchpad();
  // One delay serves all the held buttons, so both repeat together eight reads after the change.
  EXPECT_EQ(gSystem.repeatKeys, (u32)(PAD_BUTTON_A | PAD_BUTTON_B));
}

// Each row: the mode, the buttons held, what every processed word reports.
TEST_F(Input, ButtonModesRewriteTheProcessedWords) {
  // In the L-is-A mode R is dropped and other buttons pass. Mode 2 changes nothing.
  struct Case {
    u32 mode, keys, reported;
  } const kCases[] = {
      {BUTTON_MODE_NORMAL, PAD_BUTTON_L, PAD_BUTTON_L},
      {BUTTON_MODE_START_IS_X, PAD_BUTTON_START, PAD_BUTTON_START | PAD_BUTTON_X},
      {BUTTON_MODE_START_IS_X, PAD_BUTTON_L, PAD_BUTTON_L},
      {BUTTON_MODE_L_IS_A, PAD_BUTTON_L, PAD_BUTTON_A},
      {BUTTON_MODE_L_IS_A, PAD_BUTTON_R, 0},
      {BUTTON_MODE_L_IS_A, PAD_BUTTON_R | PAD_BUTTON_B, PAD_BUTTON_B},
      {2, PAD_BUTTON_L, PAD_BUTTON_L},
  };
  for (const Case &c : kCases) {
    InitKeypadAndTouchpad();
    gSystem.buttonMode = c.mode;
    // A read with nothing held comes between the rows; otherwise a button kept from the row before
    // would not count as pressed.
    Press(0);
    ReadKeypadAndTouchpad();
    Press(c.keys);
    ReadKeypadAndTouchpad();
    EXPECT_EQ(gSystem.heldKeys, c.reported) << c.mode << " " << c.keys;
    EXPECT_EQ(gSystem.pressedKeys, c.reported) << c.mode << " " << c.keys;
    EXPECT_EQ(gSystem.repeatKeys, c.reported) << c.mode << " " << c.keys;
    // The raw word keeps the real buttons in each mode.
    EXPECT_EQ(gSystem.heldKeysRaw, c.keys);
  }
}

TEST_F(Input, AClosedLidReadsNothing) {
  Press(PAD_BUTTON_A);
  Touch(10, 20, 1, 0);
  ReadKeypadAndTouchpad();
  // The touch must be held first, or the zeros after the lid closes would show nothing.
  ASSERT_TRUE(gSystem.touchHeld);
  Press(PAD_BUTTON_A, true);
  ReadKeypadAndTouchpad();
  EXPECT_EQ(gSystem.heldKeys | gSystem.pressedKeys | gSystem.repeatKeys, 0u);
  EXPECT_EQ(gSystem.touchHeld | gSystem.touchPressed, 0);
  // The lid empties the processed words but not the raw one.
  EXPECT_EQ(gSystem.heldKeysRaw, (u32)PAD_BUTTON_A);
}

TEST_F(Input, TouchSamplesKeepTheValidCoordinate) {
  Touch(10, 20, 1, TP_VALIDITY_INVALID_X);  // the pen was not down: no touch
  ReadKeypadAndTouchpad();
  EXPECT_FALSE(gSystem.touchHeld);
  Touch(30, 40, 1, TP_VALIDITY_VALID);
  ReadKeypadAndTouchpad();
  EXPECT_TRUE(gSystem.touchPressed);
  EXPECT_EQ(gSystem.touchX, 30);
  EXPECT_EQ(gSystem.touchY, 40);
  Touch(50, 60, 1, TP_VALIDITY_INVALID_X);
  ReadKeypadAndTouchpad();
  EXPECT_FALSE(gSystem.touchPressed);
  EXPECT_TRUE(gSystem.touchHeld);
  // The bad x is replaced by the last good one, 30, while the new y is taken.
  EXPECT_EQ(gSystem.touchX, 30);
  EXPECT_EQ(gSystem.touchY, 60);
  Touch(70, 80, 1, TP_VALIDITY_INVALID_Y);
  ReadKeypadAndTouchpad();
  EXPECT_EQ(gSystem.touchX, 70);
  // The y kept is 60, from the sample before, not the 40 of the first touch.
  EXPECT_EQ(gSystem.touchY, 60);
  Touch(0, 0, 0, TP_VALIDITY_VALID);
  ReadKeypadAndTouchpad();
  EXPECT_FALSE(gSystem.touchHeld);
}

int gHBlanks;
// Adds the value behind data rather than 1, which also proves that the pointer was handed on.
void CountHBlank(void *data) { gHBlanks += *(int *)data; }
void OtherHBlank(void *) {}

TEST_F(Input, ASecondHBlankCallbackIsRefused) {
  int one = 1;
  gHBlanks = 0;
  EXPECT_TRUE(SetHBlankCallback(CountHBlank, &one));
  // The refusal leaves both the first callback and its data in place.
  EXPECT_FALSE(SetHBlankCallback(OtherHBlank, nullptr));
  EXPECT_EQ(gSystem.hBlankCallback, CountHBlank);
  EXPECT_EQ(gSystem.hBlankCallbackData, &one);
  OS_IRQTable[1]();  // the host's H-blank
  EXPECT_EQ(gHBlanks, 1);
  // A null callback is accepted while one is set: it removes it, and then another can be set.
  EXPECT_TRUE(SetHBlankCallback(nullptr, nullptr));
  EXPECT_EQ(gSystem.hBlankCallback, nullptr);
  EXPECT_TRUE(SetHBlankCallback(OtherHBlank, nullptr));
  DisableHBlank();
  EXPECT_EQ(gSystem.hBlankCallback, nullptr);
}

TEST_F(Input, LocksAreBitSetsOfTheirOwners) {
  SleepLock(4);
  SleepLock(8);
  SleepUnlock(4);
  EXPECT_EQ(gSystem.sleepLock, 8);
  ResetLock(8);
  // Unlocking a bit that isn't set must leave the other owner's bit alone.
  ResetUnlock(4);
  EXPECT_EQ(gSystem.resetLock, 8);
  ResetUnlock(8);
  EXPECT_EQ(gSystem.resetLock, 0);
}

using Start = SystemTest;

TEST_F(Start, VramIsClearedAndOamHidden) {
  // Patterns other than the expected values, so that memory left untouched fails.
  std::memset(s_HW_LCDC_VRAM, 0x11, GX_LCDC_VRAM_SIZE);
  std::memset(s_HW_OAM, 0x22, GX_OAM_SIZE);
  std::memset(s_HW_DB_OBJ_PLTT, 0x33, GX_PLTT_SIZE);
  InitVRAM();
  // The odd stride samples the memory at changing offsets without testing every byte; the last
  // byte is checked on its own.
  for (u32 i = 0; i < GX_LCDC_VRAM_SIZE; i += 0x1001) ASSERT_EQ(s_HW_LCDC_VRAM[i], 0) << i;
  EXPECT_EQ(s_HW_LCDC_VRAM[GX_LCDC_VRAM_SIZE - 1], 0);
  for (u32 i = 0; i < GX_OAM_SIZE; i++) {
    // An entry's first byte is its y position, and 0xC0 is 192, the first line below the screen.
    ASSERT_EQ(s_HW_OAM[i], 0xC0) << i;
    ASSERT_EQ(s_HW_DB_OAM[i], 0xC0) << i;
  }
  EXPECT_EQ(s_HW_DB_OBJ_PLTT[GX_PLTT_SIZE - 1], 0);
}

int gVBlankTasks;
void CountTask(SysTask *, void *) { gVBlankTasks++; }

TEST_F(Start, InitSystemBuildsTheListsAndRunsTheVBlankList) {
  InitSystem();
  ASSERT_NE(gSystem.mainTaskMgr, nullptr);
  EXPECT_EQ(gSystem.mainTaskMgr->maxTasks, SYSTEM_MAIN_TASKS);
  EXPECT_EQ(gSystem.vBlankTaskMgr->maxTasks, SYSTEM_VBLANK_TASKS);
  EXPECT_EQ(gSystem.postVBlankTaskMgr->maxTasks, SYSTEM_POST_VBLANK_TASKS);
  EXPECT_EQ(gSystem.printTaskMgr->maxTasks, SYSTEM_PRINT_TASKS);
  // This case never calls Heaps(), so the free space shows that InitSystem made the heaps.
  EXPECT_NE(HeapExp_FndGetTotalFreeSize(0), 0u);
  gVBlankTasks = 0;
  ASSERT_NE(SysTask_ExecuteOnVBlank(CountTask, nullptr, 0), nullptr);
  OS_IRQTable[0]();
  EXPECT_EQ(gVBlankTasks, 1);
  EXPECT_EQ(gSystem.vBlankCounter, 1u);
  // With the dummy handler the interrupt neither runs the list nor counts.
  SetDummyVBlankIntr();
  OS_IRQTable[0]();
  EXPECT_EQ(gVBlankTasks, 1);
  EXPECT_EQ(gSystem.vBlankCounter, 1u);
}

// The heaps must exist before a file can be read to one. The noise is the same for the same
// arguments, so the cases make it again to compare.
class Files : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    ASSERT_TRUE(romfix::WriteFile("data.bin", romfix::Noise(7, 300)));
  }
};

TEST_F(Files, AWholeFileGoesToTheHeap) {
  u8 *p = (u8 *)ReadFileToHeap(1, "data.bin");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::memcmp(p, romfix::Noise(7, 300).data(), 300), 0);
  EXPECT_EQ(ReadFileToHeap(1, "missing.bin"), nullptr);
  // HEAP_ID_COUNT is one past the last heap.
  EXPECT_EQ(ReadFileToHeap(HEAP_ID_COUNT, "data.bin"), nullptr);
}

TEST_F(Files, ABufferReadStopsAtTheBuffersSize) {
  std::vector<u8> buffer(300, 0xEE);
  void *p = buffer.data();
  ReadFileToBuffer("data.bin", &p, 300);
  EXPECT_EQ(buffer, romfix::Noise(7, 300));
  std::fill(buffer.begin(), buffer.end(), 0xEE);
  CaptureStderr();
  // One byte short: the file is refused whole, not cut to 299 bytes, so the filler stays.
  ReadFileToBuffer("data.bin", &p, 299);
  std::string err = CapturedStderr();
  EXPECT_EQ(buffer, std::vector<u8>(300, 0xEE));
  EXPECT_NE(err.find("data.bin: 300 bytes do not fit a buffer of 299"), std::string::npos) << err;
  void *none = nullptr;
  ReadFileToBuffer("data.bin", &none, 300);  // no buffer: nothing read
  // A missing file leaves the buffer as it was.
  ReadFileToBuffer("missing.bin", &p, 300);
  EXPECT_EQ(buffer, std::vector<u8>(300, 0xEE));
}

} // namespace f_system_test
