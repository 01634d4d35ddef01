// The storage box's step machine through the PC script command: each mode's
// screen with its icons in OAM, the cursor by keys and touch, a creature's
// menu, the continue question, and leaving with the leave button.
#include <cstring>
#include <filesystem>
#include <vector>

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


constexpr u16 kVar = 0x8000;
bool gRelease;
BOOL HolderEnds(QZ_NS::GameEvent *, int *, void *) { return gRelease; }

class Box2Seq : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    using namespace QZ_NS;
    CreatureGameSystemTest::SetUp();
    QJL_TextRndInit(0);  // the renderer the box prints with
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
    // A box left open is left by its leave button.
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
  // The box's process while it runs.
  QZ_NS::QJL_Proc *Box() {
    using namespace QZ_NS;
    for (QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr; p; p = p->child)
      if (p->funcs.main == BOX2_PROC_FUNCTIONS.main) return p;
    return nullptr;
  }
  QZ_NS::Box2SysWork *Work() { return Box() ? (QZ_NS::Box2SysWork *)Box()->work : nullptr; }
  int Step() { return Box() ? Box()->seq : -1; }
  // One frame of the game with these keys newly pressed and the finger at
  // (x, y) (lifted when x is negative).
  void Frame(u32 keys = 0, int x = -1, int y = 0) {
    using namespace QZ_NS;
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    GCTX_HIDUpdate();
  }
  // Frames until the box stands at `step`, waiting for input; false when it never does.
  bool RunTo(int step, int frames = 400) {
    for (int f = 0; f < frames; f++) {
      if (Step() == step) return true;
      Frame();
    }
    return Step() == step;
  }
  void Open(u16 mode) {
    using namespace QZ_NS;
    ASSERT_EQ(m2test::RunCommand(vm_, env_, code_, Scrcmd_ProcFld_CallPC, {kVar, mode}), SCRCMD_WAIT);
  }
  // Frames until the box and the events the command started have ended.
  bool AwaitScript(int frames = 600) {
    for (int f = 0; f < frames; f++) {
      if (!Box() && QZ_NS::GSYS_GetNowEvent(&sys_) == parent_) return true;
      Frame();
      QZ_NS::QJL_FadeUpdate();
      QZ_NS::QJL_VBlankUpdate();
    }
    return false;
  }
  // Shown main-screen sprites.
  static u32 DrawnSprites() {
    u32 n = 0;
    for (u32 i = 0; i < 128; i++) {
      u16 attr0;
      std::memcpy(&attr0, s_HW_OAM + i * 8, 2);
      if ((attr0 & 0x300) != 0x200) n++;
    }
    return n;
  }
  // The box position of a cursor place: the party's views count from 30.
  static u8 Place(u16 mode, u8 place) { return mode == 1 ? place : (u8)(QZ_NS::BOX2_PARTY_POS + place); }
  u16 &Var() { return *QZ_NS::ScriptWork_GetLocalWork(work_, kVar); }
  u8 CursorPos() { return QZ_NS::CursorMove_GetPos(Work()->app->cursorMove); }

  QZ_NS::GameData *gd_ = nullptr;
  QZ_NS::GameEvent *parent_ = nullptr;
  QZ_NS::ScriptWork *work_ = nullptr;
  QZ_NS::FieldScriptEnv *env_ = nullptr;
  QZ_NS::VM *vm_ = nullptr;
  std::vector<u8> code_;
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
