// The arrange mode's tray view opened by the PC script command: a creature
// carried by keys through the menu's move entry into the next tray, a tap
// opening the menu, the quick tool's pick-up and put-back, the shoulder keys
// leaving the cursor on the tray name, and drops on the box list's rows.
#include <algorithm>
#include <cstring>
#include <filesystem>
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
#include "m2_test.h"

namespace box2_arrange_test {

class Box2Arrange : public m2test::Box2ScriptTest {
 protected:
  // Frames until the box waits at `step` with nothing moving.
  bool Settle(int step) { return RunTo(step); }
};

TEST_F(Box2Arrange, TheMenusMoveEntryCarriesACreatureByKeysIntoTheNextTray) {
  using namespace QZ_NS;
  AddParty(1);
  Store(0, 0, 4);
  const std::vector<u8> carried = Record(0, 0);
  Open(BOX2_MODE_ARRANGE, 17);
  ASSERT_EQ(CursorPos(), 0u);
  Frame(KEY_A);
  ASSERT_TRUE(Settle(17));
  EXPECT_TRUE(Box2Frame_IsMenuOnScreen(w_->app->frames));
  EXPECT_EQ(CursorPos(), 36u) << "the menu opens on its move entry";
  Frame(KEY_A);
  ASSERT_TRUE(Settle(21)) << "step " << Step();
  EXPECT_EQ(w_->holdState, 1u);
  EXPECT_EQ(w_->getTray, 0u);
  EXPECT_TRUE(Box2Frame_IsBoxListIn(w_->app->frames));
  // R scrolls with the creature in the hand; the cursor is on the tray name.
  Frame(KEY_R);
  ASSERT_TRUE(Settle(21));
  EXPECT_EQ(w_->tray, 1u);
  EXPECT_EQ(CursorPos(), 30u);
  // The stylus puts the held creature down on slot 3 of tray 1.
  const u8 dest = 3;
  int x, y;
  Centre(dest, &x, &y);
  Frame(0, x, y);
  Frame();
  // The put-down, its end, and the single tool's way back to the tray view.
  ASSERT_TRUE(Settle(17)) << "step " << Step();
  EXPECT_EQ(w_->holdState, 0u);
  EXPECT_EQ(w_->getTray, (u8)BOX2_TRAY_NONE);
  EXPECT_EQ(w_->moveMode & 0x4F, 0u) << "single tool, the end marker spent";
  EXPECT_EQ(w_->app->moveWork, nullptr);
  EXPECT_FALSE(Box2Frame_IsBoxListIn(w_->app->frames));
  EXPECT_EQ(Record(1, dest), carried);
  EXPECT_EQ(Species(0, 0), 0u);
}

TEST_F(Box2Arrange, ATapOpensTheMenuAndAnEmptySlotClosesIt) {
  using namespace QZ_NS;
  AddParty(1);
  Store(0, 2, 4);
  const std::vector<u8> before = Record(0, 2);
  Open(BOX2_MODE_ARRANGE, 17);
  int x, y;
  Centre(2, &x, &y);
  Frame(0, x, y);
  Frame();  // lifted where it was: no move
  ASSERT_TRUE(Settle(17)) << "step " << Step();
  EXPECT_TRUE(Box2Frame_IsMenuOnScreen(w_->app->frames));
  EXPECT_EQ(CursorPos(), 36u);
  EXPECT_EQ(w_->cursorPos, 2u);
  EXPECT_EQ(w_->app->moveWork, nullptr);
  EXPECT_EQ(Record(0, 2), before);
  // An empty slot touched with the menu open: the menu goes, the cursor is there.
  Centre(7, &x, &y);
  Frame(0, x, y);
  Frame();
  ASSERT_TRUE(Settle(17));
  for (int f = 0; f < 20; f++) Frame();
  EXPECT_FALSE(Box2Frame_IsMenuOnScreen(w_->app->frames));
  EXPECT_EQ(CursorPos(), 7u);
  EXPECT_EQ(Record(0, 2), before);
}

TEST_F(Box2Arrange, TheQuickToolPicksUpAtOnceBPutsBackAndBAgainReturnsToTheSingleTool) {
  using namespace QZ_NS;
  AddParty(1);
  Store(0, 0, 4);
  const std::vector<u8> before = Record(0, 0);
  Open(BOX2_MODE_ARRANGE, 17);
  Frame(KEY_SELECT);
  ASSERT_TRUE(Settle(21)) << "step " << Step();
  EXPECT_EQ(w_->moveMode & 0x0F, 1u);
  EXPECT_EQ(w_->holdState, 0u);
  EXPECT_EQ(w_->getTray, (u8)BOX2_TRAY_NONE);
  Frame(KEY_A);
  ASSERT_TRUE(Settle(21));
  EXPECT_EQ(w_->holdState, 1u);
  Frame(KEY_B);  // put back
  ASSERT_TRUE(Settle(21));
  EXPECT_EQ(w_->holdState, 0u);
  EXPECT_EQ(w_->moveMode & 0x0F, 1u) << "still the quick tool";
  EXPECT_EQ(Record(0, 0), before);
  ExpectAtHome(0);
  Frame(KEY_B);
  ASSERT_TRUE(Settle(17)) << "step " << Step();
  EXPECT_EQ(w_->moveMode & 0x0F, 0u);
  EXPECT_FALSE(Box2Frame_IsBoxListIn(w_->app->frames));
}

TEST_F(Box2Arrange, TheShoulderKeysLeaveTheCursorOnTheTrayName) {
  using namespace QZ_NS;
  AddParty(1);
  Store(0, 0, 4);
  Open(BOX2_MODE_ARRANGE, 17);
  ASSERT_GE(w_->trayCount, 3u);
  const u8 last = (u8)(w_->trayCount - 1);
  struct Case {
    u32 key;
    u8 tray;
  } cases[] = {{KEY_R, 1}, {KEY_L, 0}, {KEY_L, last}, {KEY_R, 0}};
  for (const Case &c : cases) {
    Frame(c.key);
    ASSERT_TRUE(Settle(17));
    EXPECT_EQ(w_->tray, c.tray);
    EXPECT_EQ(CursorPos(), 30u);
  }
}

TEST_F(Box2Arrange, ADropOnTheShownBoxOrAFullBoxIsRefusedAndAnotherRowTakesTheCreature) {
  using namespace QZ_NS;
  AddParty(1);
  Store(0, 0, 4);
  for (u32 s = 0; s < 30; s++) Store(2, s, 7);
  const std::vector<u8> carried = Record(0, 0);
  Open(BOX2_MODE_ARRANGE, 17);
  Frame(KEY_SELECT);
  ASSERT_TRUE(Settle(21));
  Frame(KEY_A);
  ASSERT_TRUE(Settle(21));
  ASSERT_EQ(w_->holdState, 1u);
  ASSERT_EQ(w_->listTop, 0u);
  struct Case {
    u32 row;  // the list row's cursor place
    bool taken;
  } cases[] = {{34, false}, {36, false}, {35, true}};  // box 0 is shown, box 2 is full
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row);
    m2test::gSounds.clear();
    // The kit's cursor table has no key link from the tray into the list:
    // the cursor is put on the row and A chooses it.
    Frame();
    CursorMove_SetPos(w_->app->cursorMove, (u8)c.row);
    Frame(KEY_A);
    ASSERT_TRUE(Settle(21));
    const bool refused = std::find(m2test::gSounds.begin(), m2test::gSounds.end(), 1367) != m2test::gSounds.end();
    EXPECT_EQ(refused, !c.taken);
    EXPECT_EQ(w_->holdState, c.taken ? 0u : 1u);
  }
  EXPECT_EQ(Species(0, 0), 0u);
  EXPECT_EQ(Record(1, 0), carried);
  for (u32 s = 0; s < 30; s++) EXPECT_EQ(Species(2, s), 7u);
}

} // namespace box2_arrange_test
