// The grid input handler over real keys and touches: moves along the
// neighbour links, disabled boxes skipped, return links, links that name no
// box, A and B, touches on enabled and disabled boxes, and the mode switch.
#include <string>

#include "e_test.h"
#include "e/grid_input.h"
#include "e/keypad.h"
#include "e/system.h"

using namespace QZ_NS;

namespace e_grid_input_test {

enum : u8 { N = GRID_NONE, RET = GRID_RETURN_LINK };

// Boxes 0-3 in a row, each 40 pixels wide, right and left linked round;
// 0 and 1 lead down to box 4, whose up link returns where it came from (0
// by default); box 3's down link names box 9, which is no box.
const DpadMenuBox kBoxes[5] = {
    {0, 0, 40, 40, N, 4, 3, 1}, {40, 0, 40, 40, N, 4, 0, 2}, {80, 0, 40, 40, N, N, 1, 3},
    {120, 0, 40, 40, N, 9, 2, 0}, {0, 40, 80, 40, RET | 0, N, N, N},
};
const TouchscreenHitbox kHitboxes[6] = {{{0, 40, 0, 40}}, {{0, 40, 40, 80}}, {{0, 40, 80, 120}},
                                        {{0, 40, 120, 160}}, {{40, 80, 0, 80}}, {{0xFF, 0, 0, 0}}};

std::string sLog;
void Note(const char *what, void *, s32 box, s32 previous) {
  sLog += std::string(what) + ":" + std::to_string(box) + "," + std::to_string(previous) + " ";
}
const GridInputCallbacks kCallbacks = {[](void *c, s32 b, s32 p) { Note("show", c, b, p); },
                                       [](void *c, s32 b, s32 p) { Note("hide", c, b, p); },
                                       [](void *c, s32 b, s32 p) { Note("moved", c, b, p); },
                                       [](void *c, s32 b, s32 p) { Note("touched", c, b, p); }};

class Grid : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    InitKeypadAndTouchpad();
    sLog.clear();
    grid_ = GridInputHandler_Create(kHitboxes, kBoxes, &kCallbacks, nullptr, 1, 0, 0);
    ASSERT_NE(grid_, nullptr);
  }
  void TearDown() override {
    GridInputHandler_Free(grid_);
    HeapTest::TearDown();
  }
  s32 Key(u32 keys) {
    etest::PressNew(keys);
    return GridInputHandler_HandleInput_NoHold(grid_);
  }
  s32 Tap(int x, int y) {
    etest::TouchNew(x, y);
    return GridInputHandler_HandleInput_NoHold(grid_);
  }
  GridInputHandler *grid_ = nullptr;
};

TEST_F(Grid, KeysMoveAlongTheLinksAndAAndBAnswer) {
  EXPECT_EQ(Key(PAD_KEY_RIGHT), GRID_MOVED);
  EXPECT_EQ(sLog, "moved:1,0 ");
  EXPECT_EQ(Key(PAD_KEY_UP | PAD_BUTTON_A), 1) << "no neighbour up: A is tested";
  EXPECT_EQ(Key(PAD_BUTTON_B), GRID_CANCEL);
  GridInputHandler_SetNextInput(grid_, 3);
  EXPECT_EQ(Key(PAD_KEY_DOWN | PAD_BUTTON_A), 3) << "a link to box 9 acts as none";
  EXPECT_EQ(Key(PAD_KEY_RIGHT), GRID_MOVED) << "round to box 0";
  EXPECT_EQ(GridInputHandler_GetNextInput(grid_), 0);
  EXPECT_EQ(Key(0), GRID_NOTHING);
}

TEST_F(Grid, DisabledBoxesAreSkippedAndAChainBackLeavesTheCursor) {
  GridInputHandler_ClearEnabledFlag(grid_, 1);
  EXPECT_EQ(Key(PAD_KEY_RIGHT), GRID_MOVED);
  EXPECT_EQ(GridInputHandler_GetNextInput(grid_), 2);
  EXPECT_EQ(GridInputHandler_GetUnk0F(grid_), GRID_NONE);
  GridInputHandler_ClearEnabledFlag(grid_, 0);
  GridInputHandler_ClearEnabledFlag(grid_, 3);
  EXPECT_EQ(Key(PAD_KEY_RIGHT), GRID_NOTHING) << "3, 0, 1 disabled: back to 2";
  EXPECT_EQ(GridInputHandler_GetNextInput(grid_), 2);
  GridInputHandler_SetAllEnabled(grid_);
  EXPECT_EQ(Key(PAD_KEY_RIGHT), GRID_MOVED);
  EXPECT_EQ(GridInputHandler_GetNextInput(grid_), 3);
}

TEST_F(Grid, AReturnLinkGoesBackToTheBoxItCameFrom) {
  for (u8 from : {1, 0}) {
    GridInputHandler_SetNextInput(grid_, from);
    EXPECT_EQ(Key(PAD_KEY_DOWN), GRID_MOVED);
    EXPECT_EQ(GridInputHandler_GetUnk0F(grid_), from);
    EXPECT_EQ(Key(PAD_KEY_UP), GRID_MOVED);
    EXPECT_EQ(GridInputHandler_GetNextInput(grid_), from);
  }
  // Set by hand with no return box: the link's own box.
  GridInputHandler_SetNextInput(grid_, 4);
  EXPECT_EQ(Key(PAD_KEY_UP), GRID_MOVED);
  EXPECT_EQ(GridInputHandler_GetNextInput(grid_), 0);
  u8 x = 0, y = 0, w = 0, h = 0;
  EXPECT_EQ(DpadMenuBox_GetNeighborInDirection(kBoxes, &x, &y, &w, &h, 4, 0), RET | 0);
  EXPECT_EQ(w, 40) << "box 0's size";
}

TEST_F(Grid, TouchesChooseEnabledBoxesAndSwitchTheModes) {
  GridInputHandler_ClearEnabledFlag(grid_, 2);
  EXPECT_EQ(Tap(90, 10), GRID_NOTHING) << "box 2 is disabled";
  EXPECT_EQ(GridInputHandler_GetNextInput(grid_), 0);
  EXPECT_EQ(Tap(50, 60), 4);
  EXPECT_EQ(sLog, "touched:4,255 ");
  sLog.clear();
  grid_->switchesMode = 1;
  EXPECT_EQ(Tap(130, 10), 3);
  EXPECT_EQ(sLog, "hide:3,255 touched:3,255 ") << "a touch leaves key mode";
  sLog.clear();
  EXPECT_EQ(Key(PAD_BUTTON_A), GRID_KEY_MODE) << "A only shows the cursor";
  EXPECT_EQ(sLog, "show:3,255 ");
  EXPECT_EQ(Key(PAD_BUTTON_A), 3);
  GridInputHandler_SetButtonInputMode(grid_, 0);
  EXPECT_EQ(GridInputHandler_IsButtonInputMode(grid_), 0u);
}

} // namespace e_grid_input_test
