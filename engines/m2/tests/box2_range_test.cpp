// The range tool through the box's own steps: entered by its tool button,
// marked by touch and by keys, carried into the tray, into another box
// through the box list and refused where it cannot go.
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <vector>

#include "box2_fixture.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "scrcmd_fix.h"
#include "m2/battle_box.h"
#include "m2/bg_sys.h"
#include "m2/box2.h"
#include "m2/box2_seq.h"
#include "m2/box_save.h"
#include "m2/cl_act.h"
#include "m2/cursor_move.h"
#include "m2/fade.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/text_rnd.h"
#include "m2/vm.h"
#include "m2/vsk.h"
#include "m2/wipe.h"

namespace box2_range_test {

class Box2Range : public m2test::Box2ScriptTest {};


class Box2RangeTool : public Box2Range {
 protected:
  // The slot's centre in the shown cursor table.
  void Touch(u32 index) {
    int x = 0, y = 0;
    Centre(index, &x, &y);
    Frame(0, x, y);
  }
  void Lift() { Frame(); }
  // The cursor on a place of the shown table, chosen with A.
  void Choose(u32 pos) {
    QZ_NS::CursorMove_SetPos(w_->app->cursorMove, (u8)pos);
    QZ_NS::CursorMove_SetCursorVisible(w_->app->cursorMove, TRUE);
    QZ_NS::GCTX_HIDSetUsingTouch(FALSE);
    Frame();  // A is pressed anew
    QZ_NS::CursorMove_SetPos(w_->app->cursorMove, (u8)pos);
    Frame(QZ_NS::KEY_A);
  }
  // The arrange mode with the range tool beside the box list.
  void OpenTool() {
    using namespace QZ_NS;
    Open(BOX2_MODE_ARRANGE, 17);
    Touch(44);
    Lift();
    ASSERT_TRUE(RunTo(36)) << "step " << Step();
    ASSERT_EQ(w_->moveMode & 0x0F, 2u);
  }
  void Fill(u32 box, std::initializer_list<u32> slots, u16 species = 4) {
    for (u32 s : slots) Store(box, s, (u16)(species + s));
  }
};

TEST_F(Box2RangeTool, ATouchMarkedRangeIsTakenUpByTouchAndPutDownInTheTray) {
  using namespace QZ_NS;
  AddParty(1);
  Fill(0, {0, 1, 6, 7});
  OpenTool();
  // Marked from slot 0 to slot 7 by the finger, then lifted.
  Touch(0);
  EXPECT_EQ(w_->holdState, 3u);
  Touch(7);
  Lift();
  EXPECT_EQ(w_->holdState, 2u);
  EXPECT_EQ(w_->cursorPos, 0u);
  EXPECT_EQ(w_->app->rangeWidth, 2u);
  EXPECT_EQ(w_->app->rangeHeight, 2u);
  EXPECT_EQ(Box2Main_GetRangeCount(w_->app), 4u);
  EXPECT_EQ(Step(), 36);
  // Touched again inside, dragged to slot 16 and dropped there.
  int x = 0, y = 0;
  Centre(16, &x, &y);
  Touch(0);
  EXPECT_EQ(Step(), (int)BOX2_STEP_VFUNC);
  for (int f = 0; f < 4; f++) Frame(0, x, y);
  Lift();
  ASSERT_TRUE(RunTo(36)) << "step " << Step();
  EXPECT_EQ(w_->holdState, 0u);
  for (u32 s : {0u, 1u, 6u, 7u}) EXPECT_EQ(Species(0, s), 0u) << s;
  const u32 dest[] = {16, 17, 22, 23}, from[] = {0, 1, 6, 7};
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(Species(0, dest[i]), 4u + from[i]) << dest[i];
  EXPECT_EQ(w_->app->moveWork, nullptr);
}

TEST_F(Box2RangeTool, AnEmptyMarkingLeavesNothingMarkedAndKeysStopATouchTakeUp) {
  using namespace QZ_NS;
  AddParty(1);
  Fill(0, {0});
  OpenTool();
  Touch(20);
  Touch(21);
  Lift();
  EXPECT_EQ(w_->holdState, 0u) << "nothing in the rectangle";
  EXPECT_EQ(w_->cursorPos, (u8)BOX2_POS_NONE);
  EXPECT_EQ(Step(), 36);
  // A marking with a creature; then a key moves the cursor, and a touch on
  // the range no longer takes it up: it tries to put it down there.
  Touch(0);
  Lift();
  ASSERT_EQ(w_->holdState, 2u);
  EXPECT_EQ(w_->app->rangeKeyFlag, 0u);
  GCTX_HIDSetUsingTouch(FALSE);
  Frame(KEY_RIGHT);
  EXPECT_EQ(w_->app->rangeKeyFlag, 1u);
  ASSERT_TRUE(RunTo(36, 40));
  Touch(0);
  EXPECT_EQ(w_->app->frameFunc, &Box2Main_VFuncVoskMovePutKey) << "a drop, not a drag";
  ASSERT_TRUE(RunTo(36));
  Lift();
  ASSERT_TRUE(RunTo(36));
  EXPECT_EQ(w_->holdState, 0u) << "put back where it was";
  EXPECT_EQ(Species(0, 0), 4u);
}

TEST_F(Box2RangeTool, AThreeByThreeKeyRangeGoesToAnotherBoxThroughTheListAndIsRefusedOnTheShownBox) {
  using namespace QZ_NS;
  AddParty(1);
  Fill(0, {0, 1, 2, 6, 7, 8, 12, 13, 14});
  OpenTool();
  ASSERT_GE(w_->trayCount, 2u);
  Choose(0);
  EXPECT_EQ(w_->holdState, 1u);
  EXPECT_EQ(w_->app->rangeKeyFlag, 1u);
  ASSERT_TRUE(RunTo(36, 40));
  Choose(14);
  EXPECT_EQ(w_->holdState, 2u);
  EXPECT_EQ(Box2Main_GetRangeCount(w_->app), 9u);
  ASSERT_TRUE(RunTo(36));
  // The first list row is the shown box: refused, still held.
  ASSERT_EQ(w_->listTop, w_->tray);
  Choose(34);
  EXPECT_EQ(Step(), 36);
  EXPECT_EQ(w_->holdState, 2u);
  // The second row is box 1.
  Choose(35);
  ASSERT_TRUE(RunTo(36)) << "step " << Step();
  EXPECT_EQ(w_->holdState, 0u);
  u32 moved = 0;
  for (u32 s = 0; s < BOX2_TRAY_SLOTS; s++) {
    EXPECT_EQ(Species(0, s), 0u) << s;
    moved += Species(1, s) != 0;
  }
  EXPECT_EQ(moved, 9u);
}

TEST_F(Box2RangeTool, BesideThePartyFrameAKeyMarkingCannotCrossAndStartDoesNothing) {
  using namespace QZ_NS;
  for (u16 s : {1, 2, 3}) AddParty(s);
  Fill(0, {0, 1});
  OpenTool();
  // START with a marking beside the box list goes on to the cursor.
  Choose(0);
  ASSERT_EQ(w_->holdState, 1u);
  ASSERT_TRUE(RunTo(36, 40));
  Frame(KEY_START);
  EXPECT_NE(Step(), (int)BOX2_STEP_BUTTON_ANM) << "no search with a marking";
  ASSERT_TRUE(RunTo(36, 40));
  Frame(KEY_B);  // B cancels the marking
  EXPECT_EQ(w_->holdState, 0u);
  // The party button brings the party frame to the right.
  Choose(39);
  ASSERT_TRUE(RunTo(42)) << "step " << Step();
  Choose(0);
  ASSERT_EQ(w_->holdState, 1u);
  ASSERT_TRUE(RunTo(42, 40));
  Frame(KEY_START);
  EXPECT_EQ(Step(), 42) << "START waits while a range is marked";
  EXPECT_EQ(w_->holdState, 1u);
  Choose(31);  // a party slot: the marking is cancelled
  EXPECT_EQ(w_->holdState, 0u);
  EXPECT_EQ(w_->cursorPos, (u8)BOX2_POS_NONE);
  // A party range of two carried into the tray.
  Choose(30);
  ASSERT_TRUE(RunTo(42, 40));
  Choose(31);
  ASSERT_EQ(w_->holdState, 2u);
  EXPECT_EQ(Box2Main_GetRangeCount(w_->app), 2u);
  ASSERT_TRUE(RunTo(42));
  Choose(10);
  ASSERT_TRUE(RunTo(42)) << "step " << Step();
  EXPECT_EQ(w_->holdState, 0u);
  EXPECT_EQ(VoskParty_GetVskCount(GameData_GetParty(gd_)), 1u);
  EXPECT_EQ(Species(0, 10), 1u);
  EXPECT_EQ(Species(0, 11), 2u);
}

} // namespace box2_range_test
