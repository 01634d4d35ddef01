// The touch yes/no prompt over real keys and touches: its buttons and
// graphics in the layer and VRAM, keys and B, the blink before the answer,
// touches, ignored touches, the save variant and the clean-up.
#include <cstring>
#include <vector>

#include "gx/gx_g2.h"
#include "gx/gx_hw.h"

#include "ekit.h"
#include "gfx_fixture.h"
#include "e/keypad.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/yes_no_prompt.h"

using namespace QZ_NS;

namespace e_yes_no_prompt_test {

enum : u32 { TILE_BASE = 64, SLOT = 4 };
enum : u8 { X = 10, Y = 8 };

class Prompt : public etest::TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    MakeWindow(0, 0, 2, 2, 1, 0);
    etest::CopyKitFile(ekit::ArchivePath(ekit::kPromptArchive));
    // The queue lives in the fixture's own array, not on the heap, so its arena has to fit there
    // before it is placed.
    ASSERT_LE(SysTaskQueue_GetArenaSize(SYSTEM_VWAIT_TASKS), sizeof queue_);
    gSystem.vWaitQueue = SysTaskQueue_PlacementNew(SYSTEM_VWAIT_TASKS, queue_);
    InitKeypadAndTouchpad();
    // Measured before the prompt is created, so that the comparison in TearDown covers the prompt
    // itself as well as its graphics.
    before_ = HeapExp_FndGetTotalFreeSize(kHeap);
    prompt_ = YesNoPrompt_Create(kHeap);
    ASSERT_NE(prompt_, nullptr);
  }
  void TearDown() override {
    if (prompt_) YesNoPrompt_Destroy(prompt_);
    // This must come before the comparison: data of transfers still waiting would count as lost
    // memory.
    SysTaskQueue_RunTasks(gSystem.vWaitQueue);  // the pass's end: the transfers free their data
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before_);
    TextWindowTest::TearDown();
  }
  void Show(u8 initialCursor = 0) {
    const YesNoPromptTemplate t = {bg_, 0, TILE_BASE, SLOT, X, Y, initialCursor, 0};
    YesNoPrompt_InitFromTemplate(prompt_, &t);
  }
  // Button b shows its screen s (member 2 + 2b + s) at its place.
  bool Shows(u32 button, u32 screen) const {
    const u16 *map = static_cast<const u16 *>(GetBgTilemapBuffer(bg_, 0));
    for (u32 j = 0; j < 24; j++) {
      // A button is 6 by 4 tiles with a palette slot of its own, 4 for yes and 5 for no. The
      // highlighted no is member 5, and its first cell is entry (8 + 4) * 32 + 10 = 394.
      const u16 want = (u16)((ekit::KitPromptEntry(2 + 2 * button + screen, j) + TILE_BASE) | (SLOT + button) << 12);
      if (map[(Y + button * 4 + j / 6) * 32 + X + j % 6] != want) return false;
    }
    return true;
  }
  // One pass of input: a negative touchX means keys only, while a touch goes in together with the
  // keys.
  u32 Step(u32 keys, int touchX = -1, int touchY = 0, bool save = false) {
    if (touchX >= 0) etest::TouchNew(touchX, touchY, keys);
    else etest::PressNew(keys);
    return save ? YesNoPrompt_HandleInputForSave(prompt_) : YesNoPrompt_HandleInput(prompt_);
  }
  alignas(8) u8 queue_[8192];
  YesNoPrompt *prompt_ = nullptr;
  u32 before_ = 0;
};

TEST_F(Prompt, TheButtonsAndGraphicsLandAndBAnswersNoAfterTheBlink) {
  Show(0x30);  // cursor 3: yes
  EXPECT_TRUE(Shows(0, 1)) << "yes highlighted";
  EXPECT_TRUE(Shows(1, 0));
  SysTaskQueue_RunTasks(gSystem.vWaitQueue);
  EXPECT_EQ(std::memcmp((const u8 *)G2_GetBG0CharPtr() + TILE_BASE * 32, romfix::PatternTiles(24, 9).data(), 24 * 32), 0);
  const u16 *pltt = (const u16 *)s_HW_BG_PLTT;
  EXPECT_EQ(pltt[SLOT * 16 + 17], 0x700 + 17) << "the second palette in the next slot";
  EXPECT_EQ(Step(PAD_BUTTON_B), YES_NO_UNDECIDED);
  EXPECT_TRUE(Shows(1, 1)) << "no chosen";
  std::vector<bool> pressed;
  // The pass that takes B only starts the blink. Eight more show the button pressed and released
  // in pairs, and the ninth gives the answer, so a caller has to keep calling until it is no
  // longer undecided.
  for (int i = 0; i < 8; i++) {
    EXPECT_EQ(Step(0), YES_NO_UNDECIDED) << i;
    pressed.push_back(Shows(1, 1));
  }
  EXPECT_EQ(pressed, (std::vector<bool>{true, true, false, false, true, true, false, false}));
  EXPECT_EQ(Step(0), YES_NO_NO);
}

TEST_F(Prompt, DownMovesTheHighlightAndATakesIt) {
  Show();
  EXPECT_EQ(Step(PAD_KEY_DOWN), YES_NO_UNDECIDED);
  EXPECT_TRUE(Shows(1, 1));
  EXPECT_TRUE(Shows(0, 0));
  Step(PAD_BUTTON_A);
  for (int i = 0; i < 8; i++) Step(0);
  EXPECT_EQ(Step(0), YES_NO_NO);
}

TEST_F(Prompt, ATouchAnswersAndALaterKeyChangesNothing) {
  Show();
  // The touch is at pixel (84, 104). The no button covers x 80 to 127 and y 96 to 127, four tile
  // rows below yes.
  EXPECT_EQ(Step(0, X * 8 + 4, (Y + 5) * 8), YES_NO_UNDECIDED);
  EXPECT_TRUE(YesNoPrompt_IsInTouchMode(prompt_));
  // This pass counts as the first of the blink's eight, so seven empty ones follow; the key
  // neither restarts the blink nor changes the answer.
  EXPECT_EQ(Step(PAD_BUTTON_A), YES_NO_UNDECIDED);
  for (int i = 0; i < 7; i++) Step(0);
  EXPECT_EQ(Step(0), YES_NO_NO);
}

TEST_F(Prompt, IgnoredTouchesDoNothingButKeysWork) {
  Show();
  YesNoPrompt_SetIgnoreTouch(prompt_, 1);
  // The touch lies on no, so a prompt that took it would not end with the yes that A picks below.
  Step(0, X * 8 + 4, (Y + 5) * 8);
  EXPECT_FALSE(YesNoPrompt_IsInTouchMode(prompt_));
  EXPECT_TRUE(Shows(0, 1)) << "yes still highlighted";
  Step(PAD_BUTTON_A);
  for (int i = 0; i < 8; i++) Step(0);
  EXPECT_EQ(Step(0), YES_NO_YES);
}

TEST_F(Prompt, TheSaveVariantAnswersATouchAtOnce) {
  Show();
  EXPECT_EQ(Step(0, X * 8 + 4, Y * 8 + 4, true), YES_NO_TOUCHED_YES);
  // After a reset the same prompt can be shown again without being created anew; the waiting
  // transfers are run first, before the second Show queues its own.
  YesNoPrompt_Reset(prompt_);
  SysTaskQueue_RunTasks(gSystem.vWaitQueue);
  const u16 *map = static_cast<const u16 *>(GetBgTilemapBuffer(bg_, 0));
  EXPECT_EQ(map[Y * 32 + X], 0u) << "the buttons cleared";
  Show();
  EXPECT_EQ(Step(PAD_BUTTON_B, -1, 0, true), YES_NO_UNDECIDED);
  for (int i = 0; i < 8; i++) Step(0, -1, 0, true);
  EXPECT_EQ(Step(0, -1, 0, true), YES_NO_NO) << "keys answer after the blink";
}

} // namespace e_yes_no_prompt_test
