// The arrange mode's tray view opened by the PC script command: a creature
// carried by keys through the menu's move entry into the next tray, a tap
// opening the menu, the quick tool's pick-up and put-back, the shoulder keys
// leaving the cursor on the tray name, and drops on the box list's rows.
#include <algorithm>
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
#include "m2_test.h"

namespace box2_arrange_test {

constexpr u16 kVar = 0x8000;
bool gRelease;
BOOL HolderEnds(QZ_NS::GameEvent *, int *, void *) { return gRelease; }

class Box2Arrange : public m2test::CreatureGameSystemTest {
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

  u8 CursorPos() { return QZ_NS::CursorMove_GetPos(w_->app->cursorMove); }
  std::vector<u8> Record(u32 box, u32 slot) {
    using namespace QZ_NS;
    const u8 *r = (const u8 *)BoxSaveAccessor_GetVsk(GameData_GetBoxSaveAccessor(gd_), box, slot);
    return std::vector<u8>(r, r + sizeof(BoxVsk));
  }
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
