// The range tool through the box's own steps: entered by its tool button,
// marked by touch and by keys, carried into the tray, into another box
// through the box list and refused where it cannot go.
#include <cstring>
#include <filesystem>
#include <initializer_list>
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

namespace box2_range_test {

constexpr u16 kVar = 0x8000;
bool gRelease;
BOOL HolderEnds(QZ_NS::GameEvent *, int *, void *) { return gRelease; }

class Box2Range : public m2test::CreatureGameSystemTest {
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
