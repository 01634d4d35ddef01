// The battle box mode opened by the PC script command: the view it starts
// on, the slides between the tray and the team, a tapped creature's menu,
// the menu's close entry, and a drag that brings the team up at the right.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "box2_fixture.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2_test.h"
#include "scrcmd_fix.h"
#include "m2/battle_box.h"
#include "m2/box2.h"
#include "m2/box2_seq.h"
#include "m2/box_save.h"
#include "m2/cl_act.h"
#include "m2/cursor_move.h"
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

namespace box2_battle_box_test {

class Box2BattleBox : public m2test::Box2ScriptTest {
 protected:
  void Team(u32 count) {
    using namespace QZ_NS;
    BattleBoxSave *bb = getBattleBox(GameData_GetSaveControl(gd_));
    for (u32 slot = 0; slot < count; slot++) {
      BoxVsk c;
      QVL_CreateVsk(&c, (u16)(2 + slot), 10, 1, 0, 0x300 + slot);
      std::memcpy(getBoxSlotAddress(bb, 0, slot), &c, sizeof c);
    }
  }
  u32 CursorAt() { return QZ_NS::CursorMove_GetPos(w_->app->cursorMove); }
  bool MenuShown() { return QZ_NS::Box2Frame_IsMenuOnScreen(w_->app->frames); }
};


TEST_F(Box2BattleBox, AnEmptyTeamStartsOnTheTrayAndTheTeamButtonAndBSlideBetweenTheViews) {
  using namespace QZ_NS;
  Store(0, 0, 4);
  Open(BOX2_MODE_BATTLE_BOX, 45);
  EXPECT_EQ(w_->app->homeStep, 45u);
  // The team button opens the team view with the cursor on its first slot.
  Box2Ui_ChangeCursor(w_, 13, 33);
  Frame(KEY_A);
  ASSERT_TRUE(RunTo(49));
  EXPECT_TRUE(Box2Frame_IsPartyAtLeft(w_->app->frames));
  EXPECT_EQ(CursorAt(), 0u);
  // B with no menu closes it again, the cursor on the team button.
  Frame(KEY_B);
  ASSERT_TRUE(RunTo(45));
  EXPECT_FALSE(Box2Frame_IsPartyUp(w_->app->frames));
  EXPECT_EQ(CursorAt(), 33u);
  EXPECT_EQ(w_->param->result, 0u);
}

TEST_F(Box2BattleBox, ATappedTrayCreatureKeepsItsMenuOnTheMoveEntryAndCloseGoesBack) {
  using namespace QZ_NS;
  Store(0, 7, 4);
  Open(BOX2_MODE_BATTLE_BOX, 45);
  int x, y;
  Centre(7, &x, &y);
  Frame(0, x, y);
  ASSERT_TRUE(RunTo(45));
  EXPECT_TRUE(MenuShown());
  EXPECT_EQ(CursorAt(), 36u);
  EXPECT_EQ(w_->cursorPos, 7u);
  EXPECT_EQ(w_->app->moveWork, nullptr);
  EXPECT_EQ(Species(0, 7), 4u) << "a tap moves nothing";
  // The close entry (the menu's last) puts the cursor back on the creature.
  Centre(39, &x, &y);
  Frame(0, x, y);
  Frame();
  ASSERT_TRUE(RunTo(45));
  EXPECT_FALSE(MenuShown());
  EXPECT_EQ(CursorAt(), 7u);
}

TEST_F(Box2BattleBox, ATappedTeamCreatureOpensTheMenuOnItsFirstEntryAndBClosesIt) {
  using namespace QZ_NS;
  Team(2);
  Open(BOX2_MODE_BATTLE_BOX, 49);
  EXPECT_TRUE(Box2Frame_IsPartyAtLeft(w_->app->frames));
  int x, y;
  Centre(1, &x, &y);
  Frame(0, x, y);
  ASSERT_TRUE(RunTo(49));
  EXPECT_TRUE(MenuShown());
  EXPECT_EQ(CursorAt(), 9u);
  EXPECT_EQ(w_->cursorPos, 31u);
  Frame(KEY_B);
  ASSERT_TRUE(RunTo(49));
  EXPECT_FALSE(MenuShown());
  EXPECT_EQ(CursorAt(), 1u);
  // A opens the menu by keys as well.
  Frame(KEY_A);
  ASSERT_TRUE(RunTo(49));
  EXPECT_TRUE(MenuShown());
  EXPECT_EQ(CursorAt(), 9u);
}

TEST_F(Box2BattleBox, DraggingATrayCreatureOutOfItsSlotBringsTheTeamUpAtTheRight) {
  using namespace QZ_NS;
  Store(0, 0, 4);
  Open(BOX2_MODE_BATTLE_BOX, 45);
  int x, y;
  Centre(0, &x, &y);
  Frame(0, x, y);
  for (int f = 0; f < 40 && !Box2Frame_IsPartyAtRight(w_->app->frames); f++) Frame(0, x + 60, y + 40);
  EXPECT_TRUE(Box2Frame_IsPartyAtRight(w_->app->frames));
  EXPECT_EQ(w_->partyLayout, 2u);
  EXPECT_EQ(w_->app->frameNextStep, 23u) << "the carried creature goes on through the move end";
  Frame();
}

// A locked battle box refuses the item entry of a creature's menu with its
// notice and comes back to the view it was opened from, nothing changed.
TEST_F(Box2BattleBox, ALockedBoxRefusesTheItemEntryAndComesBackToItsView) {
  using namespace QZ_NS;
  struct Case {
    const char *what;
    bool team;
    u32 slot, entry, home, cursorAfter;
  } cases[] = {{"a tray creature", false, 7, 38, 45, 7}, {"a team creature", true, 1, 11, 49, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    BattleBoxSave *bb = getBattleBox(GameData_GetSaveControl(gd_));
    std::memset(bb, 0, sizeof(BattleBoxSave));
    for (BoxVsk &slot : bb->slots) QVL_VskInit(&slot);  // the save's empty slots
    if (c.team) Team(2);
    else Store(0, c.slot, 4);
    BattleBoxSave_SetFlags(bb, BATTLE_BOX_LIVE_LOCK);
    const std::vector<u8> team((const u8 *)bb, (const u8 *)bb + sizeof(BattleBoxSave));
    const std::vector<u8> tray = Record(0, c.slot);
    Open(BOX2_MODE_BATTLE_BOX, (int)c.home);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(w_->param->battleBoxLocked, 1u);
    Tap(c.slot);
    ASSERT_TRUE(RunTo((int)c.home));
    ASSERT_TRUE(MenuShown());
    m2test::gSounds.clear();
    Tap(c.entry);
    ASSERT_TRUE(RunTo(BOX2_STEP_TRG_WAIT)) << "step " << Step();
    EXPECT_EQ(w_->nextStep, 53u);
    EXPECT_NE(std::find(m2test::gSounds.begin(), m2test::gSounds.end(), 1367), m2test::gSounds.end());
    EXPECT_FALSE(MenuShown());
    Frame(KEY_A);
    ASSERT_TRUE(RunTo((int)c.home)) << "step " << Step();
    EXPECT_EQ(CursorAt(), c.cursorAfter);
    EXPECT_EQ(std::vector<u8>((const u8 *)bb, (const u8 *)bb + sizeof(BattleBoxSave)), team);
    EXPECT_EQ(Record(0, c.slot), tray);
    Leave();
    ASSERT_TRUE(AwaitScript());
    BoxSaveAccessor_ClearVsk(GameData_GetBoxSaveAccessor(gd_), 0, c.slot);
  }
}

} // namespace box2_battle_box_test
