// The storage box's party view and the party frame beside the tray, opened
// through the PC script command: the party view's buttons, its menu and the
// move tools entered from it.
#include <cstring>
#include <filesystem>
#include <vector>

#include <algorithm>

#include "box2_fixture.h"
#include "game_system_fixture.h"
#include "m2_test.h"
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

namespace box2_party_test {

class Box2Party : public m2test::Box2ScriptTest {
 protected:
  // Each frame also notes the step the box stands at after it.
  void Frame(u32 keys = 0, int x = -1, int y = 0) override {
    Box2ScriptTest::Frame(keys, x, y);
    if (Step() >= 0) seen_.push_back(Step());
  }
  // A tap on a place of the shown cursor table: down one frame, up the next.
  void Tap(u32 place) {
    const u8 *r = QZ_NS::CursorMove_GetData(w_->app->cursorMove, place)->rect;
    Frame(0, (r[2] + r[3]) / 2, (r[0] + r[1]) / 2);
    Frame();
  }
  u8 Cursor() { return QZ_NS::CursorMove_GetPos(w_->app->cursorMove); }
  bool Seen(int step) { return std::find(seen_.begin(), seen_.end(), step) != seen_.end(); }
  bool Played(u16 se) { return std::find(m2test::gSounds.begin(), m2test::gSounds.end(), se) != m2test::gSounds.end(); }
  // From the tray view into the party view by its button.
  void OpenPartyView() {
    Tap(33);
    ASSERT_TRUE(RunTo(27)) << "step " << Step();
    ASSERT_TRUE(QZ_NS::Box2Frame_IsPartyAtLeft(w_->app->frames));
  }

  std::vector<int> seen_;
};

TEST_F(Box2Party, TheReturnButtonClosesThePartyViewWithoutTheQuestion) {
  using namespace QZ_NS;
  AddParty(1);
  Open(BOX2_MODE_ARRANGE, 17);
  OpenPartyView();
  EXPECT_EQ(Cursor(), 0u);
  EXPECT_NE(w_->app->iconActorAtPos[BOX2_PARTY_POS], 0xFF) << "the party icons are shown";
  seen_.clear();
  Tap(8);
  ASSERT_TRUE(RunTo(17)) << "step " << Step();
  EXPECT_FALSE(Seen(BOX2_STEP_CONTINUE_QUESTION));
  EXPECT_FALSE(Box2Frame_IsPartyUp(w_->app->frames));
  EXPECT_EQ(Cursor(), 33u) << "back on the party button";
  EXPECT_TRUE(Played(1641));
}

TEST_F(Box2Party, TheQuickToolFromThePartyViewStartsOnTheFirstPartySlotAndLeavesBackToTheSameSlot) {
  using namespace QZ_NS;
  AddParty(1);
  Store(0, 0, 4);
  Open(BOX2_MODE_ARRANGE, 17);
  OpenPartyView();
  // The tool button is not a party slot: the quick tool starts on slot 0.
  Tap(16);
  ASSERT_TRUE(RunTo(32)) << "step " << Step();
  EXPECT_EQ(w_->moveMode & 0x0F, 1u);
  EXPECT_EQ(w_->fromPartyView, 1u);
  EXPECT_EQ(w_->cursorPos, BOX2_PARTY_POS);
  EXPECT_EQ(w_->getTray, BOX2_TRAY_NONE);
  EXPECT_EQ(w_->holdState, 0u);
  EXPECT_TRUE(Box2Frame_IsPartyAtRight(w_->app->frames));
  EXPECT_EQ(Cursor(), BOX2_PARTY_POS);

  // An empty party slot of the right frame takes the cursor without a pick-up.
  Tap(BOX2_PARTY_POS + 2);
  ASSERT_TRUE(RunTo(32));
  EXPECT_EQ(Cursor(), BOX2_PARTY_POS + 2);
  EXPECT_EQ(w_->holdState, 0u);

  // B leaves the tools: the frame slides back left, the cursor on slot 2.
  Frame(KEY_B);
  ASSERT_TRUE(RunTo(27)) << "step " << Step();
  EXPECT_TRUE(Box2Frame_IsPartyAtLeft(w_->app->frames));
  EXPECT_EQ(Cursor(), 2u);
  EXPECT_EQ(w_->moveMode & 0x0F, 0u);
}

TEST_F(Box2Party, TheMenusMoveEntryPicksThePartyCreatureUpWithTheFrameAtTheRight) {
  using namespace QZ_NS;
  AddParty(1);
  AddParty(4);
  Open(BOX2_MODE_ARRANGE, 17);
  OpenPartyView();
  seen_.clear();
  // A tap on slot 1 brings its menu in on the move entry; a second tap keeps it.
  for (int tap = 0; tap < 2; tap++) {
    m2test::gSounds.clear();
    Tap(1);
    ASSERT_TRUE(RunTo(27)) << "step " << Step();
    EXPECT_TRUE(Seen(30)) << tap;
    EXPECT_TRUE(Played(1639)) << "the put-down sound";
    EXPECT_TRUE(Box2Frame_IsMenuOnScreen(w_->app->frames)) << tap;
    EXPECT_EQ(Cursor(), 9u);
    EXPECT_EQ(w_->cursorPos, BOX2_PARTY_POS + 1);
    EXPECT_EQ(w_->app->moveWork, nullptr);
    seen_.clear();
  }
  EXPECT_EQ(VoskParty_GetVskCount(GameData_GetParty(gd_)), 2u) << "nothing moved";
  Frame(KEY_A);
  ASSERT_TRUE(RunTo(32)) << "step " << Step();
  EXPECT_EQ(w_->holdState, 1u);
  EXPECT_EQ(w_->cursorPos, BOX2_PARTY_POS + 1);
  EXPECT_EQ(w_->getTray, BOX2_TRAY_NONE) << "a party creature";
  EXPECT_TRUE(Box2Frame_IsPartyAtRight(w_->app->frames));
  EXPECT_FALSE(Box2Frame_IsMenuOnScreen(w_->app->frames));
}

TEST_F(Box2Party, TheBoxListButtonClosesThePartyViewAndTheLeaveButtonLeaves) {
  using namespace QZ_NS;
  AddParty(1);
  Open(BOX2_MODE_ARRANGE, 17);
  OpenPartyView();
  Tap(6);
  ASSERT_TRUE(RunTo(17)) << "step " << Step();
  EXPECT_FALSE(Box2Frame_IsPartyUp(w_->app->frames));
  OpenPartyView();
  Frame(KEY_X);
  ASSERT_TRUE(RunTo(BOX2_STEP_LEAVE, 50) || !Box()) << "step " << Step();
  EXPECT_EQ(w_->param->result, 1u);
}

} // namespace box2_party_test
