// The storage box's withdraw and deposit modes through the PC script command:
// taking a creature into the party, refusals for a full party, the last
// fighter, mail and a full tray, the box choice and its cancel, and drags.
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

namespace box2_withdraw_test {


constexpr u16 kVar = 0x8000;
bool gRelease;
BOOL HolderEnds(QZ_NS::GameEvent *, int *, void *) { return gRelease; }

class Box2Withdraw : public m2test::CreatureGameSystemTest {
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
  QZ_NS::VoskParty *Party() { return QZ_NS::GameData_GetParty(gd_); }
  u32 PartyCount() { return QZ_NS::VoskParty_GetVskCount(Party()); }
  u32 PartySpecies(u32 i) {
    return QZ_NS::VoskParty_GetParam(QZ_NS::VoskParty_GetVsk(Party(), i), QZ_NS::BOX2_P_SPECIES, nullptr);
  }
  u32 BoxSpecies(u32 box, u32 slot) {
    using namespace QZ_NS;
    return BoxSaveAccessor_GetVskParam(GameData_GetBoxSaveAccessor(gd_), box, slot, BOX2_P_SPECIES, nullptr);
  }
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
  EXPECT_EQ(BoxSpecies(0, 0), 0u);
  EXPECT_EQ(BoxSpecies(0, 1), 7u);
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
  EXPECT_EQ(BoxSpecies(0, 1), 7u);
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
    EXPECT_EQ(BoxSpecies(0, 0), 0u);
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
  EXPECT_EQ(BoxSpecies(1, 1), 4u) << "the first free slot, not the one shown";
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
  EXPECT_EQ(BoxSpecies(0, 0), 0u);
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

} // namespace box2_withdraw_test
