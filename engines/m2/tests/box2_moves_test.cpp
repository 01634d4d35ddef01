// Moves in the storage box opened by the PC script command: a key pick-up
// and a put-down across trays with the tray scroll between, the party
// closing up behind a creature put into the tray, touch drags that are
// refused or dropped over nothing, a held scroll arrow, the carried item's
// glide, and the scroll directions and list rows over many trays.
#include <cstring>
#include <filesystem>
#include <vector>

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

constexpr u16 kVar = 0x8000;
bool gRelease;
BOOL HolderEnds(QZ_NS::GameEvent *, int *, void *) { return gRelease; }

class Box2Moves : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    using namespace QZ_NS;
    CreatureGameSystemTest::SetUp();
    QJL_TextRndInit(0);
    for (const char *a : {"a/1/1/7", "a/0/0/7", "a/0/0/2", "a/0/2/3", "a/0/8/2", "a/0/2/5", "a/0/9/7"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    gd_ = GSYS_GetGameData(&sys_);
    m2test::QuietInput();
    parent_ = GameEvent_Create(&sys_, nullptr, HolderEnds, sizeof(EventScriptCallWork));
    std::memset(GameEvent_GetData(parent_), 0, sizeof(EventScriptCallWork));
    GSYS_SetNowEvent(&sys_, parent_);
    work_ = ScriptWork_Create(GAMESYS_EVENT_HEAP, &sys_, parent_, 5, 0);
    FieldScriptEnvInit init{1, 5, 0, 0, work_};
    env_ = CreateFieldScriptEnv(&init, GAMESYS_EVENT_HEAP);
    VMInitParam vp{64, 8, nullptr, 0, nullptr, 0, 1000};
    vm_ = VM_Create(GAMESYS_EVENT_HEAP, &vp);
  }
  void TearDown() override {
    using namespace QZ_NS;
    for (int f = 0; f < 400 && Box(); f++) Frame(f % 2 ? 0u : (u32)KEY_X);
    VM_Free(vm_);
    FreeFieldScriptEnv(env_);
    ScriptWork_Free(work_);
    gRelease = true;
    for (int n = 0; n < 600 && GSYS_CheckNowEvent(&sys_); n++) GSYS_Update(&sys_);
    gRelease = false;
    m2test::QuietInput();
    CreatureGameSystemTest::TearDown();
  }
  void AddParty(u16 species) {
    using namespace QZ_NS;
    PartyVsk *c = VoskParty_NewVsk(species, 10, 1, 0, 0x200 + species, 0);
    VoskParty_AddVsk(GameData_GetParty(gd_), c);
    QJL_HeapFree(c);
  }
  void Store(u32 box, u32 slot, u16 species) {
    using namespace QZ_NS;
    BoxVsk c;
    QVL_CreateVsk(&c, species, 10, 1, 0, 0x100 + slot);
    ASSERT_TRUE(BoxSaveAccessor_SetVsk(GameData_GetBoxSaveAccessor(gd_), box, slot, &c));
  }
  u32 Species(u32 box, u32 slot) {
    using namespace QZ_NS;
    return BoxSaveAccessor_GetVskParam(GameData_GetBoxSaveAccessor(gd_), box, slot, BOX2_P_SPECIES, nullptr);
  }
  QZ_NS::QJL_Proc *Box() {
    using namespace QZ_NS;
    for (QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr; p; p = p->child)
      if (p->funcs.main == BOX2_PROC_FUNCTIONS.main) return p;
    return nullptr;
  }
  QZ_NS::Box2SysWork *Work() { return Box() ? (QZ_NS::Box2SysWork *)Box()->work : nullptr; }
  int Step() { return Box() ? Box()->seq : -1; }
  // One frame with these keys newly pressed and the stylus at (x, y), kept
  // down until a frame lifts it (x negative).
  void Frame(u32 keys = 0, int x = -1, int y = 0) {
    using namespace QZ_NS;
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    m2test::HoldKeys(0);
  }
  bool RunTo(int step, int frames = 400) {
    for (int f = 0; f < frames; f++) {
      if (Step() == step) return true;
      Frame();
    }
    return Step() == step;
  }
  void Open(u16 mode, int home) {
    using namespace QZ_NS;
    ASSERT_EQ(m2test::RunCommand(vm_, env_, code_, Scrcmd_ProcFld_CallPC, {kVar, mode}), SCRCMD_WAIT);
    ASSERT_TRUE(RunTo(home)) << "step " << Step();
    w_ = Work();
    ASSERT_NE(w_, nullptr);
  }
  // The move flow's start: the creature at pos is in the hand.
  void Hold(u32 pos) {
    using namespace QZ_NS;
    w_->cursorPos = (u8)pos;
    w_->getTray = pos < BOX2_TRAY_SLOTS ? w_->tray : (u8)BOX2_TRAY_NONE;
    w_->holdState = 1;
    Box2Obj_PickUpRangeIcons(w_, pos, 1, 1);
    AllocVoskMoveWork(w_);
  }
  // Runs a frame function through the machine from the home step and counts
  // the frames until the machine is back there.
  int Play(QZ_NS::Box2FrameFunc fn, int home, int x = -1, int y = 0, int limit = 200) {
    using namespace QZ_NS;
    Box()->seq = (int)Box2Seq_RunVFunc(w_, fn, (u32)home);
    int n = 0;
    while (Step() != home && n < limit) {
      Frame(0, x, y);
      n++;
    }
    return n;
  }
  QZ_NS::ClActor *Sprite(u32 pos) { return w_->app->actors[w_->app->iconActorAtPos[pos]]; }
  void SpritePos(u32 pos, s16 *x, s16 *y) {
    QZ_NS::Box2Obj_GetPos(w_->app, w_->app->iconActorAtPos[pos], x, y, 0);
  }
  void ExpectAtHome(u32 pos, u32 layout = 0) {
    s16 x, y, hx, hy;
    SpritePos(pos, &x, &y);
    QZ_NS::Box2Obj_GetIconPos(pos, &hx, &hy, layout);
    EXPECT_EQ(x, hx) << pos;
    EXPECT_EQ(y, hy) << pos;
  }
  // A point no place of the shown cursor table covers.
  void FreePoint(int *px, int *py) {
    using namespace QZ_NS;
    const CursorMove *m = w_->app->cursorMove;
    for (int y = 4; y < 190; y += 6)
      for (int x = 4; x < 252; x += 6) {
        bool free = Box2Main_TrayVoskPutAreaCheck(x, y) == BOX2_POS_NONE;
        for (u32 i = 0; free && i < m->count; i++) {
          const u8 *r = CursorMove_GetData(m, i)->rect;
          if (y >= r[0] && y <= r[1] && x >= r[2] && x <= r[3]) free = false;
        }
        if (free) {
          *px = x;
          *py = y;
          return;
        }
      }
    FAIL() << "no free point";
  }
  void Centre(u32 tableIndex, int *x, int *y) {
    const u8 *r = QZ_NS::CursorMove_GetData(w_->app->cursorMove, tableIndex)->rect;
    *x = (r[2] + r[3]) / 2;
    *y = (r[0] + r[1]) / 2;
  }

  QZ_NS::GameData *gd_ = nullptr;
  QZ_NS::GameEvent *parent_ = nullptr;
  QZ_NS::ScriptWork *work_ = nullptr;
  QZ_NS::FieldScriptEnv *env_ = nullptr;
  QZ_NS::VM *vm_ = nullptr;
  QZ_NS::Box2SysWork *w_ = nullptr;
  std::vector<u8> code_;
};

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
