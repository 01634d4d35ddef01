// The storage box's withdraw and deposit modes through the PC script command:
// taking a creature into the party, refusals for a full party, the last
// fighter, mail and a full tray, the box choice and its cancel, and drags.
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

namespace box2_withdraw_test {


class Box2Withdraw : public m2test::Box2ScriptTest {
 protected:
  Box2Withdraw() { liftTouch_ = true; }
  QZ_NS::VoskParty *Party() { return QZ_NS::GameData_GetParty(gd_); }
  // The box position of a cursor place: the party's views count from 30.
  static u8 Place(u16 mode, u8 place) { return mode == 1 ? place : (u8)(QZ_NS::BOX2_PARTY_POS + place); }
  bool Heard(u16 se) {
    for (u16 s : m2test::gSounds)
      if (s == se) return true;
    return false;
  }
  // Presses a key and runs the box until it waits at `step`.
  void Press(u32 key, int step) {
    Frame(key);
    ASSERT_TRUE(RunTo(step)) << "step " << Step();
  }
};

TEST_F(Box2Withdraw, TheMenuTakesACreatureIntoThePartyAndAFullPartyRefuses) {
  using namespace QZ_NS;
  AddParty(1);
  Store(0, 0, 4);
  Store(0, 1, 7);
  Open(BOX2_MODE_WITHDRAW);
  ASSERT_TRUE(RunTo(54));
  Box2SysWork *w = Work();
  Press(KEY_A, 54);
  EXPECT_TRUE(Box2Frame_IsMenuOnScreen(w->app->frames));
  EXPECT_EQ(CursorPos(), 35u);
  Press(KEY_A, 54);
  EXPECT_EQ(PartyCount(), 2u);
  EXPECT_EQ(PartySpecies(1), 4u);
  EXPECT_EQ(Species(0, 0), 0u);
  EXPECT_EQ(Species(0, 1), 7u);
  EXPECT_EQ(w->cursorPos, BOX2_POS_NONE);
  EXPECT_EQ(CursorPos(), 0u) << "the cursor stays on the emptied slot";
  EXPECT_FALSE(Box2Frame_IsMenuOnScreen(w->app->frames));

  // Four more fill the party; the next take is refused and the menu comes back.
  for (u16 s : {2, 3, 5, 6}) AddParty(s);
  Frame(KEY_RIGHT);
  ASSERT_TRUE(RunTo(54));
  Press(KEY_A, 54);
  m2test::gSounds.clear();
  Frame(KEY_A);
  ASSERT_TRUE(RunTo(BOX2_STEP_TRG_WAIT));
  EXPECT_TRUE(Heard(1367));
  EXPECT_EQ(w->nextStep, (u32)BOX2_STEP_OPEN_MENU);
  Press(KEY_A, 54);
  EXPECT_TRUE(Box2Frame_IsMenuOnScreen(w->app->frames));
  EXPECT_EQ(PartyCount(), 6u);
  EXPECT_EQ(Species(0, 1), 7u);
}

TEST_F(Box2Withdraw, DepositRefusesTheLastFighterAndMailAndReturnsToTheCreature) {
  using namespace QZ_NS;
  struct Case {
    const char *what;
    int partySize;
    u32 mailOn;  // party index holding mail, or 9
  } cases[] = {{"last fighter", 1, 9}, {"mail", 2, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < c.partySize; i++) AddParty((u16)(1 + i));
    if (c.mailOn < 6) {
      u32 mail = 137;
      VoskParty_SetParam(VoskParty_GetVsk(Party(), c.mailOn), BOX2_P_ITEM, &mail);
    }
    Open(BOX2_MODE_DEPOSIT);
    ASSERT_TRUE(RunTo(59));
    Box2SysWork *w = Work();
    Press(KEY_A, 59);
    EXPECT_EQ(w->cursorPos, BOX2_PARTY_POS);
    m2test::gSounds.clear();
    Frame(KEY_A);
    ASSERT_TRUE(RunTo(BOX2_STEP_TRG_WAIT));
    EXPECT_TRUE(Heard(1367));
    EXPECT_EQ(GetDepositBlock(w), c.mailOn < 6 ? 2u : 1u);
    EXPECT_EQ(w->nextStep, 61u);
    Press(KEY_A, 59);
    EXPECT_EQ(CursorPos(), 0u);
    EXPECT_EQ(w->holdState, 0u);
    EXPECT_EQ(PartyCount(), (u32)c.partySize);
    EXPECT_EQ(Species(0, 0), 0u);
    Frame(KEY_X);
    ASSERT_TRUE(AwaitScript());
    while (PartyCount()) VoskParty_RemoveVsk(Party(), 0);
  }
}

TEST_F(Box2Withdraw, AFullTrayRefusesAndTheNextTrayTakesItsFirstFreeSlot) {
  using namespace QZ_NS;
  for (u16 s : {1, 4, 7}) AddParty(s);
  for (u32 slot = 0; slot < 30; slot++) Store(0, slot, (u16)(1 + slot % 9));
  Store(1, 0, 2);
  Store(1, 2, 3);
  Open(BOX2_MODE_DEPOSIT);
  ASSERT_TRUE(RunTo(59));
  Box2SysWork *w = Work();
  Press(KEY_RIGHT, 59);
  Press(KEY_A, 59);
  EXPECT_EQ(w->cursorPos, BOX2_PARTY_POS + 1);
  Press(KEY_A, 63);
  EXPECT_EQ(w->holdState, 1u);
  m2test::gSounds.clear();
  Frame(KEY_A);
  ASSERT_TRUE(RunTo(BOX2_STEP_TRG_WAIT));
  EXPECT_TRUE(Heard(1367));
  EXPECT_EQ(w->nextStep, 65u);
  Press(KEY_A, 63);
  // R scrolls to tray 1 even with the cursor hidden.
  CursorMove_SetCursorVisible(w->app->cursorMove, FALSE);
  Press(KEY_R, 63);
  EXPECT_EQ(w->tray, 1u);
  Press(KEY_A, 59);
  EXPECT_EQ(Species(1, 1), 4u) << "the first free slot, not the one shown";
  EXPECT_EQ(PartyCount(), 2u);
  EXPECT_EQ(PartySpecies(0), 1u);
  EXPECT_EQ(PartySpecies(1), 7u);
  EXPECT_EQ(w->holdState, 0u);
  EXPECT_EQ(CursorPos(), 1u);
}

TEST_F(Box2Withdraw, CancellingTheBoxChoicePutsTheCreatureBack) {
  using namespace QZ_NS;
  for (u16 s : {1, 4}) AddParty(s);
  Open(BOX2_MODE_DEPOSIT);
  ASSERT_TRUE(RunTo(59));
  Box2SysWork *w = Work();
  Press(KEY_A, 59);
  Press(KEY_A, 63);
  Press(KEY_B, 59);
  EXPECT_EQ(PartyCount(), 2u);
  EXPECT_EQ(PartySpecies(0), 1u);
  EXPECT_EQ(PartySpecies(1), 4u);
  EXPECT_EQ(Species(0, 0), 0u);
  EXPECT_EQ(w->holdState, 0u);
  EXPECT_EQ(CursorPos(), 0u);
  EXPECT_FALSE(Box2Frame_IsMenuOnScreen(w->app->frames));
}

TEST_F(Box2Withdraw, TouchingAnEmptyPartySlotClosesTheMenuAndTakesTheCursor) {
  using namespace QZ_NS;
  for (u16 s : {1, 4}) AddParty(s);
  Open(BOX2_MODE_DEPOSIT);
  ASSERT_TRUE(RunTo(59));
  Box2SysWork *w = Work();
  Press(KEY_A, 59);
  ASSERT_TRUE(Box2Frame_IsMenuOnScreen(w->app->frames));
  // The leave and back buttons do nothing while the menu is on screen.
  Press(KEY_X, 59);
  EXPECT_TRUE(Box2Frame_IsMenuOnScreen(w->app->frames));
  const u8 *r = CursorMove_GetData(w->app->cursorMove, 4)->rect;
  Frame(0, (r[2] + r[3]) / 2, (r[0] + r[1]) / 2);
  ASSERT_TRUE(RunTo(59));
  EXPECT_EQ(CursorPos(), 4u);
  EXPECT_FALSE(Box2Frame_IsMenuOnScreen(w->app->frames));
  EXPECT_EQ(PartyCount(), 2u);
}


// A whole stylus drag: withdraw carries a tray creature onto the party that
// slides in at the right; deposit carries a party creature onto a tray slot
// clear of the left party frame.
// Each ends back on its screen with the move in the save.
TEST_F(Box2Withdraw, AStylusDragWithdrawsOrDepositsTheCreature) {
  using namespace QZ_NS;
  struct Case {
    u16 mode;
    int home;
    u32 from;  // cursor place touched
    u32 to;    // box position dropped on, its icon place in the drop's layout
    u32 layout;
  };
  bool first = true;
  for (const Case &c : {Case{BOX2_MODE_WITHDRAW, 54, 3, BOX2_PARTY_POS + 1, 2}, Case{BOX2_MODE_DEPOSIT, 59, 1, 10, 0}}) {
    SCOPED_TRACE(c.mode);
    if (!first) {  // a fresh game for the second mode
      TearDown();
      SetUp();
    }
    first = false;
    liftTouch_ = false;
    for (u16 sp : {1, 4}) AddParty(sp);
    Store(0, 3, 7);
    Open(c.mode, c.home);
    if (HasFatalFailure()) return;
    int x, y;
    Centre(c.from, &x, &y);
    s16 tx, ty;
    Box2Obj_GetIconPos(c.to, &tx, &ty, c.layout);
    Frame(0, x, y);
    for (int f = 0; f < 4; f++) Frame(0, x, y);
    // Off the source slot the drag goes on; it waits there for the slides.
    for (int f = 0; f < 40; f++) Frame(0, tx, ty);
    EXPECT_EQ(Step(), (int)BOX2_STEP_VFUNC);
    Frame();
    ASSERT_TRUE(RunTo(c.home)) << Step();
    if (c.mode == BOX2_MODE_WITHDRAW) {
      ASSERT_EQ(PartyCount(), 3u);
      EXPECT_EQ(PartySpecies(2), 7u) << "it joins after the last";
      EXPECT_EQ(Species(0, 3), 0u);
    } else {
      ASSERT_EQ(PartyCount(), 1u);
      EXPECT_EQ(PartySpecies(0), 1u);
      EXPECT_EQ(Species(0, 10), 4u);
      EXPECT_EQ(Species(0, 3), 7u);
    }
    EXPECT_EQ(w_->app->moveWork, nullptr);
  }
}

} // namespace box2_withdraw_test
