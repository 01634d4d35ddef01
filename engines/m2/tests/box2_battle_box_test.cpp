// The battle box mode opened by the PC script command: the view it starts
// on, the slides between the tray and the team, a tapped creature's menu,
// the menu's close entry, and a drag that brings the team up at the right.
#include <cstring>
#include <filesystem>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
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

constexpr u16 kVar = 0x8000;
bool gRelease;
BOOL HolderEnds(QZ_NS::GameEvent *, int *, void *) { return gRelease; }

class Box2BattleBox : public m2test::CreatureGameSystemTest {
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

} // namespace box2_battle_box_test
