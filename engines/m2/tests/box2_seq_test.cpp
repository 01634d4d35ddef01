// The storage box's step machine through the PC script command: each mode's
// screen with its icons in OAM, the cursor by keys and touch, a creature's
// menu, the continue question, and leaving with the leave button.
#include <cstring>
#include <filesystem>
#include <vector>

#include "box2_fixture.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "scrcmd_fix.h"
#include "gx/gx_hw.h"
#include "host/asset.h"
#include "m2/battle_box.h"
#include "m2/box2.h"
#include "m2/box2_seq.h"
#include "m2/box_save.h"
#include "m2/cursor_move.h"
#include "m2/fade.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/vm.h"
#include "m2/vsk.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"

namespace box2_seq_test {


class Box2Seq : public m2test::Box2ScriptTest {
 protected:
  Box2Seq() { liftTouch_ = true; }
  // The box position of a cursor place: the party's views count from 30.
  static u8 Place(u16 mode, u8 place) { return mode == 1 ? place : (u8)(QZ_NS::BOX2_PARTY_POS + place); }
};

TEST_F(Box2Seq, EachModeShowsItsScreenMovesItsCursorOpensAMenuAndAQuestionAndLeavesByTheLeaveButton) {
  using namespace QZ_NS;
  for (u16 s : {1, 4, 7}) AddParty(s);
  for (u32 slot = 0; slot < 30; slot++) Store(0, slot, (u16)(1 + slot % 9));
  // The battle box holds two creatures for its team view.
  BattleBoxSave *bb = getBattleBox(GameData_GetSaveControl(gd_));
  for (u32 slot = 0; slot < 2; slot++) {
    BoxVsk c;
    QVL_CreateVsk(&c, (u16)(2 + slot), 10, 1, 0, 0x300 + slot);
    std::memcpy(getBoxSlotAddress(bb, 0, slot), &c, sizeof c);
  }
  struct Case {
    u16 mode;
    int home;        // the mode's main step
    u8 first;        // the cursor's first place, a creature
    u32 key;         // a key that moves it
    u8 moved;        // where it goes
    u8 touched;      // a creature touched
    u8 leave;        // the leave button's place
    int asking;      // the step whose B asks whether to continue
  } cases[] = {
      {0, 59, 0, KEY_RIGHT, 1, 2, 6, 59},   // deposit: the party at the left
      {1, 54, 0, KEY_RIGHT, 1, 7, 33, 54},  // withdraw: the tray
      {4, 49, 0, KEY_RIGHT, 1, 0, 7, 45},   // the battle box's team; B first goes back to the tray
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    Var() = 99;
    Open(c.mode);
    ASSERT_TRUE(RunTo(c.home)) << "step " << Step();
    Box2SysWork *w = Work();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->app, nullptr);
    EXPECT_EQ(w->app->homeStep, (u32)c.home);
    EXPECT_GT(DrawnSprites(), 3u) << "the icons and buttons reach OAM";
    EXPECT_EQ(CursorPos(), c.first);
    // Keys move the cursor.
    Frame(c.key);
    ASSERT_TRUE(RunTo(c.home));
    EXPECT_EQ(CursorPos(), c.moved);
    {
      // The middle of the creature's touch rectangle: top, bottom, left, right.
      const u8 *r = CursorMove_GetData(w->app->cursorMove, c.touched)->rect;
      Frame(0, (r[2] + r[3]) / 2, (r[0] + r[1]) / 2);
      ASSERT_TRUE(RunTo(c.home));
      // The touch opened the creature's menu with the cursor on its first entry; B closes it.
      EXPECT_EQ(w->cursorPos, Place(c.mode, c.touched));
      EXPECT_TRUE(GCTX_HIDIsUsingTouch());
      EXPECT_TRUE(Box2Frame_IsMenuOnScreen(w->app->frames));
      EXPECT_NE(CursorPos(), c.touched);
      Frame(KEY_B);
      ASSERT_TRUE(RunTo(c.home));
    }
    // Closing put the cursor back on the creature; A opens its menu again.
    EXPECT_EQ(CursorPos(), c.touched);
    Frame(KEY_A);
    ASSERT_TRUE(RunTo(c.home));
    EXPECT_TRUE(Box2Frame_IsMenuOnScreen(w->app->frames));
    EXPECT_EQ(w->cursorPos, Place(c.mode, c.touched));
    Frame(KEY_B);
    ASSERT_TRUE(RunTo(c.home));
    EXPECT_FALSE(Box2Frame_IsMenuOnScreen(w->app->frames));
    if (c.asking != c.home) {
      Frame(KEY_B);
      ASSERT_TRUE(RunTo(c.asking));
    }
    // B asks whether to continue; yes comes back to the main step.
    Frame(KEY_B);
    ASSERT_TRUE(RunTo(BOX2_STEP_YES_NO));
    EXPECT_NE(w->app->yesNoMenu, nullptr);
    Frame(KEY_A);
    ASSERT_TRUE(RunTo(c.asking));
    EXPECT_EQ(w->app->yesNoMenu, nullptr);
    // X is the leave button: the script variable reads 1.
    Frame(KEY_X);
    ASSERT_TRUE(AwaitScript());
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(Var(), 1u);
  }
}

TEST_F(Box2Seq, NoToTheContinueQuestionLeavesWithZero) {
  using namespace QZ_NS;
  AddParty(1);
  Var() = 99;
  Open(1);
  ASSERT_TRUE(RunTo(54));
  Frame(KEY_B);
  ASSERT_TRUE(RunTo(BOX2_STEP_YES_NO));
  Frame(KEY_DOWN);
  Frame(KEY_A);
  ASSERT_TRUE(AwaitScript());
  EXPECT_EQ(Var(), 0u);
}

// A return step past the table from the ROM ends the box, its screen torn
// down, in the frame the sub-application ends.
TEST_F(Box2Seq, ASubApplicationReturnPastTheTableEndsTheBox) {
  using namespace QZ_NS;
  u32 size = 0;
  auto *rows = (u8 *)PORT_AssetTestFind(QZ_GAME_CODE, "box2_seq_sSubProcs", &size);
  ASSERT_NE(rows, nullptr);
  const u32 rowBytes = size / 4;
  u32 saved;
  std::memcpy(&saved, rows + 3 * rowBytes + rowBytes - 8, 4);
  const u32 bad = 200;
  std::memcpy(rows + 3 * rowBytes + rowBytes - 8, &bad, 4);
  AddParty(1);
  Var() = 99;
  Open(2);
  ASSERT_TRUE(RunTo(17));
  Box2SysWork *w = Work();
  // The search button's call, as its step makes it.
  w->subProcIndex = 3;
  w->nextStep = BOX2_STEP_SUB_PROC_CALL;
  Box()->seq = (int)Box2Seq_WipeIn(w, BOX2_STEP_RELEASE);
  // The search opens as the box's child; B leaves it.
  auto search = [w] {
    return w->procMgr && w->procMgr->current && w->procMgr->current->funcs.main == BOX_SEARCH_PROC_FUNCTIONS.main;
  };
  for (int f = 0; f < 600 && !search(); f++) Frame();
  ASSERT_TRUE(search());
  for (int f = 0; f < 600 && search(); f++) Frame(f % 2 ? 0u : (u32)KEY_B);
  ASSERT_TRUE(AwaitScript());
  EXPECT_EQ(Box(), nullptr);
  EXPECT_EQ(Var(), 0u);
  std::memcpy(rows + 3 * rowBytes + rowBytes - 8, &saved, 4);
}

} // namespace box2_seq_test
