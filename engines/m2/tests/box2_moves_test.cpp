// Moves in the storage box opened by the PC script command: a key pick-up
// and a put-down across trays with the tray scroll between, the party
// closing up behind a creature put into the tray, touch drags that are
// refused or dropped over nothing, a held scroll arrow, the carried item's
// glide, and the scroll directions and list rows over many trays.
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

namespace box2_moves_test {

class Box2Moves : public m2test::Box2ScriptTest {};

TEST_F(Box2Moves, AKeyPickUpScrollAndPutDownSwapsAcrossTrays) {
  using namespace QZ_NS;
  AddParty(1);
  Store(0, 0, 4);
  Store(1, 3, 7);
  Open(BOX2_MODE_ARRANGE, 17);
  ASSERT_GE(w_->trayCount, 2u);
  Hold(0);
  s16 hx0, hy0, ix0, iy0;
  Box2Obj_GetPos(w_->app, BOX2_OBJ_HAND, &hx0, &hy0, 0);
  SpritePos(BOX2_HAND_POS, &ix0, &iy0);
  // Down in four frames, closed in the next, up in four more, done at the tenth.
  EXPECT_EQ(Play(Box2Main_VFuncVoskMoveGetKey, 17), 10);
  s16 hx, hy, ix, iy;
  Box2Obj_GetPos(w_->app, BOX2_OBJ_HAND, &hx, &hy, 0);
  SpritePos(BOX2_HAND_POS, &ix, &iy);
  EXPECT_EQ(hy, hy0);
  // The last call puts the carried icon under the closed hand.
  EXPECT_EQ(ix, hx);
  EXPECT_EQ(iy, hy + 4) << "the icon is under the closed hand";

  // The tray scrolls right: 23 frames of 8 pixels and one more call.
  const s32 bg0 = QJL_BGSysGetBGOffsetX(3);
  Box()->seq = (int)Box2Seq_ScrollTrayRight(w_, 0, 17);
  int n = 0;
  while (Step() != 17 && n < 100) {
    Frame();
    n++;
  }
  EXPECT_EQ(n, 24);
  EXPECT_EQ(w_->tray, 1u);
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(3) - bg0, 184);
  ExpectAtHome(3);
  ASSERT_TRUE(ClActor_IsVisible(Sprite(3))) << "tray 1's creature scrolled in";

  // Put down on it: the creature there flies to the left arrow (tray 0 is
  // left of tray 1) and vanishes; the carried one takes its slot.
  ClActor *displaced = Sprite(3);
  w_->app->dropPos = 3;
  w_->nextStep = 17;
  Box()->seq = (int)Box2Seq_RunVFunc(w_, Box2Main_VFuncVoskMovePutKey, BOX2_STEP_MOVE_END);
  for (int f = 0; f < 9; f++) Frame();
  s16 ax, ay, dx, dy;
  Box2Obj_GetPos(w_->app, BOX2_OBJ_ARROW_LEFT, &ax, &ay, 0);
  ClActor_GetSurfacePos(displaced, &dx, &dy, 0);
  EXPECT_EQ(dx, ax);
  EXPECT_EQ(dy, ay);
  EXPECT_EQ(Step(), (int)BOX2_STEP_VFUNC);
  Frame();  // the tenth call places and hands the sprites over
  EXPECT_EQ(Step(), (int)BOX2_STEP_MOVE_END);
  EXPECT_FALSE(ClActor_IsVisible(displaced));
  ExpectAtHome(3);
  EXPECT_EQ(w_->app->moveWork->fromPos, 0u);
  EXPECT_EQ(w_->app->moveWork->toPos, 3u);
  Box2Main_VoskDataMove(w_);
  EXPECT_EQ(Species(1, 3), 4u);
  EXPECT_EQ(Species(0, 0), 7u);
  ASSERT_TRUE(RunTo(17));
  EXPECT_EQ(w_->app->moveWork, nullptr);
}

TEST_F(Box2Moves, APartyCreaturePutInAnEmptySlotClosesThePartyUp) {
  using namespace QZ_NS;
  for (u16 s : {1, 4, 7, 2}) AddParty(s);
  Open(BOX2_MODE_ARRANGE, 17);
  ClActor *second = Sprite(31), *third = Sprite(32), *fourth = Sprite(33), *blank = Sprite(5);
  Hold(30);
  w_->app->dropPos = 5;
  EXPECT_EQ(Play(Box2Main_VFuncVoskMovePutKey, 17), 10);
  // The icons behind glide up one place; the slot's blank sprite is party place 33.
  EXPECT_EQ(Sprite(30), second);
  EXPECT_EQ(Sprite(31), third);
  EXPECT_EQ(Sprite(32), fourth);
  EXPECT_EQ(Sprite(33), blank);
  for (u32 p : {30u, 31u, 32u}) ExpectAtHome(p);
  Box2Main_VoskDataMove(w_);
  EXPECT_EQ(VoskParty_GetVskCount(GameData_GetParty(gd_)), 3u);
  EXPECT_EQ(Species(0, 5), 1u);
}

TEST_F(Box2Moves, ALockedBattleBoxRefusesAPartyDropAndTheIconGlidesHomeInEightFrames) {
  using namespace QZ_NS;
  BattleBoxSave *bb = getBattleBox(GameData_GetSaveControl(gd_));
  for (u32 slot = 0; slot < 2; slot++) {
    BoxVsk c;
    QVL_CreateVsk(&c, (u16)(2 + slot), 10, 1, 0, 0x300 + slot);
    std::memcpy(getBoxSlotAddress(bb, 0, slot), &c, sizeof c);
  }
  BattleBoxSave_SetFlags(bb, 3);
  const u8 *slots = (const u8 *)getBoxSlotAddress(bb, 0, 0);
  const std::vector<u8> before(slots, slots + 2 * sizeof(BoxVsk));
  Open(BOX2_MODE_BATTLE_BOX, 49);
  ASSERT_EQ(w_->param->battleBoxLocked, 1u);
  Hold(30);
  // The stylus drags the icon within the party frame and lifts.
  const int x = 4, y = 95;
  Box()->seq = (int)Box2Seq_RunVFunc(w_, Box2Main_VFuncVoskMoveTouchParty, 49);
  Frame(0, x, y);
  Frame(0, x, y);
  Frame();  // lifted: refused
  EXPECT_EQ(w_->app->moveError, BOX2_MOVE_LOCKED);
  ASSERT_NE(w_->app->moveWork, nullptr);
  EXPECT_EQ(w_->app->moveWork->fromPos, (u32)BOX2_POS_NONE);
  s16 hx, hy, cx, cy;
  Box2Obj_GetIconPos(30, &hx, &hy, 0);
  for (int f = 0; f < 7; f++) Frame();
  SpritePos(BOX2_HAND_POS, &cx, &cy);
  EXPECT_TRUE(cx != hx || cy != hy) << "still gliding after seven frames";
  Frame();
  SpritePos(BOX2_HAND_POS, &cx, &cy);
  EXPECT_EQ(cx, hx);
  EXPECT_EQ(cy, hy);
  ASSERT_TRUE(RunTo(49, 20));
  ExpectAtHome(30);
  EXPECT_EQ(std::memcmp(before.data(), getBoxSlotAddress(bb, 0, 0), before.size()), 0) << "the save is untouched";
}

TEST_F(Box2Moves, ADropOverNothingScrollsBackToTheSourceTrayAndGlidesHome) {
  using namespace QZ_NS;
  AddParty(1);
  Store(0, 0, 4);
  Open(BOX2_MODE_ARRANGE, 17);
  Hold(0);
  Box()->seq = (int)Box2Seq_ScrollTrayRight(w_, 0, 17);
  ASSERT_TRUE(RunTo(17));
  ASSERT_EQ(w_->tray, 1u);
  int x = -1, y = 0;
  FreePoint(&x, &y);
  // The icon left its slot, so the drag ends at the move's end step, which
  // frees the move work and goes on to the step after the drop.
  w_->nextStep = 17;
  Box()->seq = (int)Box2Seq_RunVFunc(w_, Box2Main_VFuncVoskMoveTouch, 17);
  Frame(0, x, y);
  Frame(0, x, y);
  int n = 0;
  while (Step() != 17 && Step() != 23 && n < 200) {
    Frame();
    n++;
  }
  ASSERT_EQ(Step(), 23);
  EXPECT_EQ(w_->tray, 0u);
  // 24 frames of the scroll back, nine of the glide, and the end.
  EXPECT_GE(n, 24 + 9);
  ASSERT_NE(w_->app->moveWork, nullptr);
  EXPECT_EQ(w_->app->moveWork->fromPos, (u32)BOX2_POS_NONE);
  ASSERT_TRUE(RunTo(17));
  EXPECT_EQ(w_->app->moveWork, nullptr);
  ExpectAtHome(0);
  EXPECT_EQ(Species(0, 0), 4u);
  EXPECT_EQ(Species(1, 0), 0u);
}

TEST_F(Box2Moves, AHeldArrowScrollsAgainAfterSixteenFrames) {
  using namespace QZ_NS;
  AddParty(1);
  Store(0, 0, 4);
  Open(BOX2_MODE_ARRANGE, 17);
  ASSERT_GE(w_->trayCount, 3u);
  Hold(0);
  int x = -1, y = 0;
  Centre(32, &x, &y);  // the right arrow
  Box()->seq = (int)Box2Seq_RunVFunc(w_, Box2Main_VFuncVoskMoveTouch, 17);
  std::vector<int> changes;
  u8 last = w_->tray;
  for (int f = 0; f < 120 && changes.size() < 2; f++) {
    Frame(0, x, y);
    if (w_->tray != last) changes.push_back(f);
    last = w_->tray;
  }
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(w_->tray, 2u);
  EXPECT_EQ(changes[1] - changes[0], 24 + 16);
  Frame();
}

TEST_F(Box2Moves, TheItemIconEndsBesideTheIconOrUnderTheCursor) {
  using namespace QZ_NS;
  AddParty(1);
  Open(BOX2_MODE_ARRANGE, 17);
  struct Case {
    bool hand;
    s16 dx, dy;
  } cases[] = {{true, 8, 8}, {false, 0, 4}};
  for (const Case &c : cases) {
    AllocVoskMoveWork(w_);
    Box2Obj_SetItemIconPos(w_->app, 200, 100);
    if (c.hand) Box2Main_ItemIconMoveMakeHand(w_, 0, 7, 0);
    else Box2Main_ItemIconMoveMake(w_, 7, 0);
    w_->nextStep = 17;
    EXPECT_EQ(Play(c.hand ? Box2Main_VFuncItemIconMoveHand : Box2Main_VFuncItemIconMove, BOX2_STEP_MOVE_END), 9);
    s16 x, y, tx, ty;
    Box2Obj_GetPos(w_->app, BOX2_OBJ_ITEM, &x, &y, 0);
    Box2Obj_GetIconPos(7, &tx, &ty, 0);
    EXPECT_EQ(x, tx + c.dx) << c.hand;
    EXPECT_EQ(y, ty + c.dy) << c.hand;
    ASSERT_TRUE(RunTo(17));
  }
}

TEST(Box2MovesPure, ScrollDirectionsAndListRows) {
  using namespace QZ_NS;
  Box2SysWork sys{};
  sys.trayCount = 8;
  struct Dir {
    u32 a, b;
    BOOL right;
  } dirs[] = {{1, 6, FALSE}, {6, 1, TRUE}, {0, 3, TRUE}, {0, 4, FALSE}, {7, 0, TRUE}, {0, 7, FALSE}};
  for (const Dir &d : dirs) EXPECT_EQ(Box2Main_IsTrayScrollRight(&sys, d.a, d.b), d.right) << d.a << "->" << d.b;
  sys.trayCount = 16;
  struct Row {
    u8 top;
    s32 d;
    u32 shown;
  } rows[] = {{0, -1, 15}, {15, 1, 0}, {3, -1, 2}, {14, 4, 2}};
  for (const Row &r : rows) {
    sys.listTop = r.top;
    EXPECT_EQ(Box2Main_GetTrayScroll(&sys, r.d), r.shown) << (int)r.top << " " << r.d;
  }
}

} // namespace box2_moves_test
