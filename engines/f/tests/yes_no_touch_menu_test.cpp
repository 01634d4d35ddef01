// The touch yes/no buttons: their frames in the tilemap, their tiles and
// palettes after the vertical blank on either screen, the eight-frame
// answer and the instant one, touches between and after, and the reset.
#include <cstring>
#include <vector>

#include "hw/sim_hw.h"
#include "tp/tp.h"

#include "f/heap.h"
#include "f/yes_no_touch_menu.h"
#include "font_fixture.h"

using namespace QZ_NS;

namespace f_yes_no_touch_menu_test {

class YesNoTouchMenuTest : public ftest::FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    UseKitFile(PathOf(84).c_str());
    Screen();
    InitKeypadAndTouchpad();
  }
  // One frame with the pen at (x, y), or up.
  static void Pen(int x, int y) {
    if (x < 0) {
      s_tpData = {0, 0, 0, 0};
    } else {
      s_tpData = {(u16)x, (u16)y, 1, 0};
    }
    ReadKeypadAndTouchpad();
  }
  YesNoTouchMenu *Show(u32 layer = 0) {
    YesNoTouchMenu *menu = YesNoTouchMenu_New(kHeap);
    const YesNoTouchMenuTemplate t = {config_, layer, 100, 4, 10, 6};
    YesNoTouchMenu_InitWithParams(menu, &t);
    return menu;
  }
  const u16 *Map() const { return (const u16 *)Bg_GetTilemapBuffer(config_, 0); }
};

TEST_F(YesNoTouchMenuTest, ButtonsShowAtOnceAndTheirGraphicsAfterTheBlank) {
  YesNoTouchMenu *menu = Show();
  // Yes at (10, 6), no at (10, 11): frame 0 of each (members 2 and 3),
  // tiles moved by 100 and palettes 4 and 5.
  EXPECT_EQ(Map()[6 * 32 + 10], (2 * 24 + 100) | 0x4000);
  EXPECT_EQ(Map()[9 * 32 + 15], (2 * 24 + 23 + 100) | 0x4000);
  EXPECT_EQ(Map()[11 * 32 + 10], (3 * 24 + 100) | 0x5000);
  const u8 *chars = (const u8 *)Bg_GetCharPtr(0) + 100 * 32;
  const std::vector<u8> before(chars, chars + 24 * 32);
  const u16 *pltt = (const u16 *)s_HW_BG_PLTT;
  EXPECT_NE(pltt[4 * 16], 0x700);
  SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr);
  EXPECT_NE(std::vector<u8>(chars, chars + 24 * 32), before) << "the tiles came after the blank";
  EXPECT_EQ(pltt[4 * 16], 0x700);
  EXPECT_EQ(pltt[5 * 16 + 15], 0x71F);
  const u32 free = HeapExp_FndGetTotalFreeSize(kHeap);
  YesNoTouchMenu_Reset(menu);
  EXPECT_EQ(Map()[6 * 32 + 10], 0);
  EXPECT_EQ(Map()[14 * 32 + 15], 0);
  EXPECT_GT(HeapExp_FndGetTotalFreeSize(kHeap), free);
  EXPECT_EQ(menu->selected, TOUCH_MENU_NOTHING_SELECTED);
  YesNoTouchMenu_Free(menu);

  // On the lower screen the palettes go to its palette memory.
  BgTemplate t = {};
  t.bufferSize = 0x800, t.screenSize = 1, t.screenBase = 30;
  Bg_InitFromTemplate(config_, 4, &t, 0);
  menu = Show(4);
  SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr);
  EXPECT_EQ(((const u16 *)s_HW_DB_BG_PLTT)[4 * 16], 0x700);
  YesNoTouchMenu_Free(menu);
}

TEST_F(YesNoTouchMenuTest, TouchingNoAnswersInTheEighthFrame) {
  YesNoTouchMenu *menu = Show();
  // Between the buttons (y 80-87) nothing happens.
  Pen(100, 84);
  EXPECT_EQ(YesNoTouchMenu_ProcessInput(menu), TOUCH_MENU_WAITING);
  Pen(-1, 0);
  EXPECT_EQ(YesNoTouchMenu_ProcessInput(menu), TOUCH_MENU_WAITING);
  EXPECT_EQ(menu->selected, TOUCH_MENU_NOTHING_SELECTED);
  // No covers y 88-119: touched, then let go at once.
  std::vector<u32> answers, frames;
  for (int f = 1; f <= 8; f++) {
    if (f == 1) Pen(100, 90);
    else Pen(-1, 0);
    answers.push_back(YesNoTouchMenu_ProcessInput(menu));
    frames.push_back(menu->buttons[1].shownFrame);
  }
  EXPECT_EQ(answers, (std::vector<u32>{0, 0, 0, 0, 0, 0, 0, TOUCH_MENU_NO}));
  EXPECT_EQ(frames, (std::vector<u32>{0, 0, 0, 1, 1, 2, 2, 3}));
  EXPECT_EQ(Map()[11 * 32 + 10], ((9 * 24) % 200 + 100) | 0x5000) << "the last frame, member 9";
  YesNoTouchMenu_Free(menu);

  // The instant form answers in the frame of the touch.
  menu = Show();
  Pen(90, 50);
  EXPECT_EQ(YesNoTouchMenu_ProcessInputInstant(menu), TOUCH_MENU_YES_INSTANT);
  Pen(90, 50);
  EXPECT_EQ(YesNoTouchMenu_ProcessInputInstant(menu), TOUCH_MENU_WAITING);
  YesNoTouchMenu_Free(menu);

  // Before it is shown the menu answers nothing; freeing it frees the record.
  menu = YesNoTouchMenu_New(kHeap);
  ftest::gAsserts = 0;
  EXPECT_EQ(YesNoTouchMenu_ProcessInput(menu), TOUCH_MENU_WAITING);
  EXPECT_EQ(ftest::gAsserts, 1u);
  const u32 free = HeapExp_FndGetTotalFreeSize(kHeap);
  YesNoTouchMenu_Free(menu);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free + (u32)sizeof(YesNoTouchMenu) + 16u);
}

} // namespace f_yes_no_touch_menu_test
