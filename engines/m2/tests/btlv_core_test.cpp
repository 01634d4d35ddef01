// The battle view core: what the battle process makes of it for a kit
// battle, the display the battle's graphics set, creation and deletion on the
// heap, the view commands and their ROM rows, the capture demo, message
// descriptions, the procedure slots, the work area and the pilot's probe.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "battle_game_fixture.h"
#include "btl_client_fixture.h"
#include "gx/gx_hw.h"
#include "gx/gx_disp.h"
#include "gx/gx_vram.h"
#include "host/asset.h"
#include "host/pilot.h"
#include "m2/brightness.h"
#include "m2/btl_client.h"
#include "m2/btl_main.h"
#include "m2/btl_setup.h"
#include "m2/btl_string.h"
#include "m2/btlv_core.h"
#include "m2/text_rnd.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"
#include "os/os_tick.h"

namespace btlv_core_test {

using namespace QZ_NS;

const m2test::KitStats kStats{60, 20, 20, 20, 20, 20};

std::string Text(const QJL_StrBuf *s) { return std::string(s->chars, s->chars + s->length); }

// The screens' graphics and fonts, and the text renderer as the game's
// start leaves it.
void UseScreens() {
  for (const char *a : {"a/0/1/1", "a/0/2/3"}) {
    if (std::filesystem::exists(a)) continue;
    std::filesystem::create_directories(std::filesystem::path(a).parent_path());
    std::filesystem::copy_file(m2test::Kit("/game/KXCO/") + a, a);
  }
  QJL_TextRndInit(0);
}

// ---------------------------------------------------------------- through the battle process

// What the process's frames showed of the view.
struct Seen {
  BtlvCore *core = nullptr;
  bool rightOwner = false;
  std::vector<u32> commands;  // the current command, frame by frame, while the view exists
  u32 dispSelect = 0, lcdcBanks = 0;
};
Seen gSeen;

int WatchedMain(QJL_Proc *proc, int *seq, void *param, void *work) {
  const BtlMainWork *w = (const BtlMainWork *)work;
  if (BtlvCore *core = w->viewCore) {
    if (!gSeen.core) {
      gSeen.core = core;
      gSeen.rightOwner = core->client == w->clients[0] && core->clientId == 0 && core->mainModule == w &&
                         core->container == &w->clientCon;
      gSeen.dispSelect = GX_GetDispSelect();
      gSeen.lcdcBanks = GX_GetBankForLCDC();
    }
    gSeen.commands.push_back(core->command);
  }
  return BtlMain_ProcMain(proc, seq, param, work);
}

class ViewOnKitBattle : public m2test::BattleGameTest {
 protected:
  void SetUp() override {
    BattleGameTest::SetUp();
    UseScreens();
    gSeen = {};
  }
  void TearDown() override {
    if (setup_) BtlSetup_Free(setup_);
    BattleGameTest::TearDown();
  }
  // One creature of 40 HP.
  static void Fill(VoskParty *party, u32 species) {
    VoskParty_InitCore(party, PARTY_SLOTS);
    PartyVsk *c = VoskParty_NewVsk((u16)species, 20, 1, 0, 0, 0);
    VoskParty_AddVsk(party, c);
    QJL_HeapFree(c);
    PartyVsk *in = VoskParty_GetVsk(party, 0);
    for (u32 p : {161u, 160u}) {  // max HP, HP
      u32 v = 40;
      VoskParty_SetParam(in, p, &v);
    }
  }
  // The game's player against the kit's creatures; false when the battle
  // has not ended.
  bool Run(u32 kind) {
    setup_ = BtlSetup_Create(0);
    BtlFieldStatus status{};
    BtlSetup_LoadGameData(setup_, gd_, &status);
    setup_->battleType = kind;
    setup_->battleStyle = BTL_STYLE_SINGLE;
    for (u32 i = 0; i < 2; i++) setup_->parties[i] = VoskParty_Create(0);
    Fill(setup_->parties[0], 3);
    Fill(setup_->parties[1], 29);
    const u16 name[] = {0x101, 0x102, 0xFFFF};
    copyTrainerName(GetGameDataPlayerInfo(gd_), name);
    VoskParty_SetupMetData(VoskParty_GetVsk(setup_->parties[0], 0), 0, GetGameDataPlayerInfo(gd_), 0, 0);
    static PROC_FUNCTIONS procs = {BtlMain_ProcInit, WatchedMain, BtlMain_ProcExit};
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &procs, setup_);
    int frames = 0;
    do {
      m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);
      GCTX_HIDUpdate();
    } while (m2test::ProcessFrame(mgr) != 0 && ++frames < m2test::kBattleFrames);
    QJL_ProcMgrFree(mgr);
    return frames < m2test::kBattleFrames;
  }
  BtlSetup *setup_ = nullptr;
};

// The player's client gets the view; its start runs before any turn and
// ends idle; the battle's display is the view's while it runs.
TEST_F(ViewOnKitBattle, TheProcessGivesThePlayersClientAViewThatStartsTheBattleAndGoesIdle) {
  // The kit trainer's creature knows no move with PP: its AI struggles and
  // outlasts the player's; the capture demo is always won.
  struct Case {
    u32 kind, command;
    u8 result;
  } cases[] = {{BTL_KIND_TRAINER, 0, BTL_RES_LOSE}, {BTL_KIND_CAPTURE_DEMO, 1, BTL_RES_WIN}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    gSeen = {};
    ASSERT_TRUE(Run(c.kind));
    ASSERT_NE(gSeen.core, nullptr);
    EXPECT_TRUE(gSeen.rightOwner);
    ASSERT_GE(gSeen.commands.size(), 3u);
    EXPECT_EQ(gSeen.commands[1], c.command) << "started on the first frame the client runs";
    EXPECT_EQ(gSeen.commands.back(), (u32)VC_NONE);
    EXPECT_EQ(gSeen.dispSelect, 1u) << "the main engine on the upper screen";
    EXPECT_NE(gSeen.lcdcBanks & GX_VRAM_H, 0u) << "bank H is the processor's";
    EXPECT_EQ(setup_->result, c.result);
    BtlSetup_Free(setup_);
    setup_ = nullptr;
  }
}

// ---------------------------------------------------------------- the system

class ViewSystem : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
  }
};

TEST_F(ViewSystem, TheBattlesDisplayIsSetAndItsHeapGivenBackAfterAReset) {
  const u32 before = QJL_HeapGetFreeSize(0);
  GXi_Reg16(GX_REG_SUB + GX_REG_BLDCNT) = 0x3F;  // something to switch off
  BtlvCore_InitSystem(0);
  BtlvCore_ResetGraphics(0);
  struct Reg {
    const char *what;
    u32 got, want;
  } regs[] = {
      {"display select", GX_GetDispSelect(), 1},
      {"main blend: BG1 over BG0, BG2, BG3, sprites and backdrop", GXi_Reg16(GX_REG_BLDCNT), 0x3D42},
      {"main blend coefficients 31 and 3", GXi_Reg16(GX_REG_BLDALPHA), 0x031F},
      {"sub blend off", GXi_Reg16(GX_REG_SUB + GX_REG_BLDCNT), 0},
      {"3D layer priority", GXi_Reg16(GX_REG_BG0CNT) & 3u, 1},
      {"3D alpha blend, anti-aliasing, no edges", GXi_Reg16(GX_REG_DISP3DCNT) & 0x38u, 0x18},
      {"bank H to the processor", GX_GetBankForLCDC() & GX_VRAM_H, GX_VRAM_H},
  };
  for (const Reg &r : regs) EXPECT_EQ(r.got, r.want) << r.what;
  BtlvCore_ExitSystem();
  EXPECT_EQ(QJL_HeapGetFreeSize(0), before);
}

// ---------------------------------------------------------------- the core on its own

class ViewCore : public m2test::BattleClientCase {
 protected:
  void SetUp() override {
    BattleClientCase::SetUp();
    UseScreens();
    m2test::QuietInput();
    AddOwn(0, 1, kStats, 60);
    AddOwn(6, 2, kStats, 60);
    BtlvCore_InitSystem(0);  // as the battle process does first
  }
  void TearDown() override {
    if (core_) BtlvCore_Delete(core_);
    BtlvCore_ExitSystem();
    BattleClientCase::TearDown();
  }
  BtlvCore *Make(u32 clientId = 0, u32 kind = CLIENT_KIND_PLAYER) {
    client_ = MakeClient(clientId, kind);
    core_ = BtlvCore_Create(work_.get(), client_, &work_->clientCon, FALSE, 0);
    return core_;
  }
  // Frames as the battle's loop runs them, until the command is done: the
  // waits it took, 0 past the limit. The battle's start runs the whole entry
  // sequence, each of its lines waiting its 80 frames with no key pressed.
  u32 WaitsToDone(u32 limit = 2000) {
    for (u32 n = 1; n <= limit; n++) {
      if (BtlvCore_WaitCommand(core_)) return n;
      BtlvCore_Update(core_);
    }
    return 0;
  }
  struct Row {
    u32 id;
    BtlvMainProc proc;
  };
  static Row *Rows() {
    u32 size = 0;
    Row *rows = (Row *)PORT_AssetTestFind("KXCO", "btlv_core_BTLV_CMD_PROCS", &size);
    EXPECT_EQ(size, 2 * sizeof(Row));
    return rows;
  }
  BattleClient *client_ = nullptr;
  BtlvCore *core_ = nullptr;
};

TEST_F(ViewCore, DeletionGivesBackWhatCreationAndTheBattlesStartTook) {
  const u32 before = QJL_HeapGetFreeSize(0);
  BtlvCore *core = Make(1);
  EXPECT_EQ(core->clientId, 1) << "the client's id";
  EXPECT_EQ(core->command, (u32)VC_NONE);
  EXPECT_EQ(core->mainProc, nullptr);
  EXPECT_EQ(core->subAppState, 0);
  EXPECT_EQ(core->msg->capacity, (u16)BTLV_MSG_CHARS);
  EXPECT_NE(core->scu, nullptr);
  EXPECT_NE(core->scd, nullptr);
  BtlvCore_StartCommand(core, 0);
  EXPECT_NE(WaitsToDone(), 0u);
  BtlvCore_Delete(core);
  core_ = nullptr;
  BattleClient_Delete(client_);
  clients_.clear();
  BtlvEffect_Exit();  // the battle's start made the effect system; the graphics' end frees it
  EXPECT_EQ(QJL_HeapGetFreeSize(0), before);
}

// The rows' ids are the ROM's: a command is found by them, a start while one
// runs restarts at step 0, and an id without a row leaves the core idle.
BOOL ThirdStepEnds(BtlvCore *, s32 *seq, void *) { return ++*seq == 3; }

TEST_F(ViewCore, CommandsAreFoundByTheirRomRowsAndRestartWhenStartedAgain) {
  BtlvCore *core = Make();
  EXPECT_TRUE(BtlvCore_WaitCommand(core)) << "no command was started";
  BtlvCore_StartCommand(core, 7);
  EXPECT_EQ(core->command, (u32)VC_NONE);
  EXPECT_TRUE(BtlvCore_WaitCommand(core));

  // The battle's start, one step a frame: effects and screens, the entry's
  // start, then its end.
  BtlvCore_StartCommand(core, 0);
  for (s32 step = 1; step <= 2; step++) {
    EXPECT_FALSE(BtlvCore_WaitCommand(core));
    EXPECT_EQ(core->mainSeq, step);
  }
  EXPECT_NE(WaitsToDone(), 0u);
  EXPECT_EQ(core->command, (u32)VC_NONE);
  EXPECT_EQ(core->mainProc, nullptr);

  // A start while a command runs: its row's procedure again from step 0.
  Row *rows = Rows();
  rows[0].proc = ThirdStepEnds;
  BtlvCore_StartCommand(core, 0);
  EXPECT_FALSE(BtlvCore_WaitCommand(core));
  BtlvCore_StartCommand(core, 0);
  EXPECT_EQ(core->mainSeq, 0) << "restarted";
  EXPECT_EQ(WaitsToDone(), 3u);
  rows[0].proc = BtlvCore_CmdBattleStart;

  rows[0].id = 9;  // the battle's start under another id
  rows[1].id = 0;  // the demo under the start's
  BtlvCore_StartCommand(core, 9);
  EXPECT_EQ(core->mainProc, (BtlvMainProc)BtlvCore_CmdBattleStart);
  BtlvCore_StartCommand(core, 0);
  EXPECT_EQ(core->command, 0u);
  EXPECT_EQ(core->mainProc, (BtlvMainProc)BtlvCore_CmdCaptureDemo);
  BtlvCore_StartCommand(core, 1);
  EXPECT_EQ(core->mainProc, (BtlvMainProc)BtlvCore_CmdCaptureDemo) << "1 names no row now";
}

TEST_F(ViewCore, APlaybackSetsTheRecorderAtChapterOneOfTheRecording) {
  struct Case {
    u32 kind;
    BtlvRecorderParam want;
  } cases[] = {{CLIENT_KIND_PLAYER, {7, 7, 7, 7}}, {CLIENT_KIND_RECPLAY, {1, 1, 5, 0}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    BtlvCore *core = Make(0, c.kind);
    client_->recPlayer.maxChapter = 5;
    core->recorder = {7, 7, 7, 7};
    BtlvCore_StartCommand(core, 0);
    ASSERT_NE(WaitsToDone(), 0u);
    EXPECT_EQ(std::memcmp(&core->recorder, &c.want, sizeof c.want), 0);
    BtlvCore_Delete(core);
    core_ = nullptr;
  }
}

// The demo's texts in order, the minute pause after the first demo text,
// the key-cursor flag cleared while it runs and given back after, and its
// message file freed.
TEST_F(ViewCore, TheCaptureDemoShowsItsMessagesInOrderAndLeavesTheKeyCursorAsItWas) {
  const u32 heap = QJL_HeapGetFreeSize(0);
  BtlvCore *core = Make();
  u8 *keyCursor = BtlvScd_GetKeyCursorFlag(core->scd);
  *keyCursor = 1;
  BtlvCore_StartCommand(core, 1);
  std::vector<std::string> shown;
  std::vector<u32> at;
  bool clearedWhileRunning = false;
  u32 n = 0;
  for (; n < 3000 && !BtlvCore_WaitCommand(core); n++) {
    BtlvCore_Update(core);
    BrightnessController_Update();  // the frame's step, as the game's loop runs it
    clearedWhileRunning |= *keyCursor == 0;
    const std::string s = Text(core->msg);
    if (!s.empty() && (shown.empty() || shown.back() != s)) shown.push_back(s), at.push_back(n);
  }
  ASSERT_LT(n, 3000u);
  EXPECT_TRUE(clearedWhileRunning);
  EXPECT_EQ(*keyCursor, 1);

  QJL_StrBuf *b = QJL_StrBufCreate(BTLV_MSG_CHARS, 0);
  std::vector<std::string> want;
  auto add = [&](u32 kind, u16 id, std::vector<s32> args) {
    Btlv_StringParam p;
    Btlv_StringParam_Setup(&p, (u8)kind, id);
    for (s32 a : args) Btlv_StringParam_AddArg(&p, a);
    BtlvCore_MakeString(&p, b);
    want.push_back(Text(b));
  };
  add(BTLV_STR_STD, 69, {0});
  add(BTLV_STR_MOVE, 0, {0, 33});
  add(BTLV_STR_MOVE, 0, {6, 45});
  add(BTLV_STR_SET, 90, {0, 1, 0});
  want.push_back("Demo: throw a ball");
  want.push_back("Demo: the ball flies");
  add(BTLV_STR_STD, 65, {6});
  QJL_StrBufFree(b);
  EXPECT_EQ(shown, want);
  ASSERT_EQ(at.size(), want.size());
  EXPECT_GE(at[5] - at[4], 60u) << "60 frames after the first demo text";
  BtlvCore_Delete(core);
  core_ = nullptr;
  BattleClient_Delete(client_);
  clients_.clear();
  BtlvEffect_Exit();  // the battle's start made the effect system; the graphics' end frees it
  EXPECT_EQ(QJL_HeapGetFreeSize(0), heap) << "the demo's message file is freed";
}

// ---------------------------------------------------------------- messages

TEST_F(ViewCore, ADescriptionKeepsNineArgumentsAndBuildsByItsKind) {
  Btlv_StringParam p;
  std::memset(&p, 0x55, sizeof p);
  Btlv_StringParam_Setup(&p, BTLV_STR_STD, 12);
  EXPECT_EQ(p.wait, BTLV_STR_WAIT_DEFAULT);
  EXPECT_EQ(Btlv_StringParam_GetArgCount(&p), 0u);
  for (s32 a : p.args) EXPECT_EQ(a, 0);
  for (s32 v = 1; v <= 10; v++) Btlv_StringParam_AddArg(&p, v * 11);
  EXPECT_EQ(Btlv_StringParam_GetArgCount(&p), 9u) << "the tenth is dropped";
  EXPECT_EQ(Btlv_StringParam_GetKind(&p), (u32)BTLV_STR_STD);
  EXPECT_EQ(p.args[8], 99);
  Btlv_StringParam_SetWait(&p, 0);
  EXPECT_EQ(p.wait, 0);

  Make();  // the battle strings for client 0
  QJL_StrBuf *got = QJL_StrBufCreate(BTLV_MSG_CHARS, 0), *direct = QJL_StrBufCreate(BTLV_MSG_CHARS, 0);
  const s32 args[BTLSTR_ARGS] = {0, 45};
  struct Case {
    u32 kind;
    void (*build)(QJL_StrBuf *, const s32 *);  // none: the string keeps its text
  } cases[] = {
      {BTLV_STR_NONE, nullptr},
      {BTLV_STR_STD, [](QJL_StrBuf *o, const s32 *a) { BtlString_FormatStdMsgArgs(o, 5, a); }},
      {BTLV_STR_SET, [](QJL_StrBuf *o, const s32 *a) { BtlString_FormatSetMsg(o, 5, a); }},
      {BTLV_STR_UI, [](QJL_StrBuf *o, const s32 *) { BtlString_LoadUIMsg(o, 5); }},
      {BTLV_STR_MOVE, [](QJL_StrBuf *o, const s32 *a) { BtlString_FormatMoveMsg(o, (u32)a[0], (u32)a[1]); }},
      {BTLV_STR_LEARN, [](QJL_StrBuf *o, const s32 *a) { BtlString_FormatLearnMsg(o, 5, a); }},
      {BTLV_STR_YESNO, [](QJL_StrBuf *o, const s32 *a) { BtlString_FormatYesNoMsg(o, 5, a); }},
      {10, nullptr},
      {15, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    Btlv_StringParam d;
    Btlv_StringParam_Setup(&d, (u8)c.kind, 5);
    Btlv_StringParam_AddArg(&d, args[0]);
    Btlv_StringParam_AddArg(&d, args[1]);
    const u16 before[] = {'o', 'l', 'd', CHAR_EOM};
    QJL_StrBufLoadString(got, before);
    QJL_StrBufLoadString(direct, before);
    BtlvCore_MakeString(&d, got);
    if (c.build) c.build(direct, args);
    EXPECT_EQ(Text(got), Text(direct));
    if (!c.build) {
      EXPECT_EQ(Text(got), "old");
    }
  }
  QJL_StrBufFree(got);
  QJL_StrBufFree(direct);
}

// ---------------------------------------------------------------- procedure slots and the work area

u32 gCalls[2];
BOOL MainThird(BtlvCore *, s32 *seq, void *) { return ++*seq == 3; }
BOOL PreSecond(s32 *seq, void *) {
  gCalls[0]++;
  return ++*seq == 2;
}
BOOL SubFirst(s32 *seq, void *arg) {
  gCalls[1]++;
  return *seq == 0 && arg != nullptr;
}

TEST_F(ViewCore, TheSlotsRunTheirProceduresToTheEndThenStandEmpty) {
  BtlvCore *core = Make();
  gCalls[0] = gCalls[1] = 0;
  EXPECT_TRUE(BtlvCore_RunMainProc(core)) << "an empty slot";
  BtlvCore_SetMainProc(core, MainThird);
  EXPECT_FALSE(BtlvCore_RunMainProc(core));
  EXPECT_FALSE(BtlvCore_RunMainProc(core));
  EXPECT_TRUE(BtlvCore_RunMainProc(core));
  EXPECT_EQ(core->mainProc, nullptr);
  EXPECT_EQ(core->mainSeq, 0);

  EXPECT_TRUE(BtlvCore_RunSubProc(core)) << "an empty slot";
  BtlvCore_SetPreProc(core, PreSecond);
  BtlvCore_SetSubProc(core, SubFirst);
  EXPECT_EQ(core->preProc, nullptr) << "a sub-procedure clears the pre-step";
  BtlvCore_SetPreProc(core, PreSecond);
  EXPECT_FALSE(BtlvCore_RunSubProc(core));
  EXPECT_FALSE(BtlvCore_RunSubProc(core)) << "the frame the pre-step ends is its own";
  EXPECT_EQ(gCalls[1], 0u);
  EXPECT_EQ(core->subSeq, 0) << "the sub-procedure starts at step 0";
  EXPECT_TRUE(BtlvCore_RunSubProc(core));
  EXPECT_EQ(gCalls[0], 2u);
  EXPECT_EQ(gCalls[1], 1u);
  EXPECT_TRUE(BtlvCore_RunSubProc(core));
  EXPECT_EQ(gCalls[1], 1u) << "emptied";
}

// Every size asked gets the area's start; a record filling it whole touches
// none of the fields beside it.
TEST_F(ViewCore, TheWorkAreaIsOneStartForEveryRecordAndKeepsWithinItsBytes) {
  BtlvCore *core = Make();
  for (u32 size : {0u, 4u, 128u, 4096u}) EXPECT_EQ(BtlvCore_GetWork(core, size), core->work) << size;
  EXPECT_EQ((void *)BtlvCore_GetWorkAs<BtlvMultiDamageWork>(core), (void *)core->work);
  EXPECT_EQ((void *)BtlvCore_GetWorkAs<BtlvCaptureDemoWork>(core), (void *)core->work);
  EXPECT_EQ((uintptr_t)core->work % 8, 0u);
  const s32 subSeq = core->subSeq;
  QJL_StrBuf *msg = core->msg;
  std::memset(BtlvCore_GetWork(core, BTLV_WORK_SIZE), 0xA5, BTLV_WORK_SIZE);
  EXPECT_EQ(core->subSeq, subSeq);
  EXPECT_EQ(core->msg, msg);
  struct Full {
    u8 bytes[BTLV_WORK_SIZE];
  };
  EXPECT_EQ(BtlvCore_GetWorkAs<Full>(core)->bytes[BTLV_WORK_SIZE - 1], 0xA5);
}

// ---------------------------------------------------------------- the pilot

TEST_F(ViewCore, ThePilotReadsTheLatestPollAndTheOpenBag) {
  BtlvCore *core = Make();
  gZuraRizorBattle = {};
  BtlvBagParam &bag = core->bagParam;
  bag.selectedItem = 4;
  bag.pocket = 3;
  bag.finished = 1;
  bag.screenKind = 2;
  for (u32 i = 0; i < BTLV_BAG_POCKETS; i++) bag.pocketCursor[i] = (s16)(10 + i), bag.pocketScroll[i] = (s16)(20 + i);
  BtlvCore_ProbeCommandPoll();
  BtlvCore_ProbeBag(core);
  const ZuraRizorBattleProbe &p = gZuraRizorBattle;
  const s32 now = (s32)OS_GetVBlankCount();
  const s32 got[] = {p.menuStamp, p.bagStamp, p.item, p.pocket, p.done, p.ballError, p.bagCursor, p.bagPage};
  const s32 want[] = {now, now, 4, 3, 1, 2, 12, 22};
  EXPECT_EQ(std::vector<s32>(got, got + 8), std::vector<s32>(want, want + 8));
}

} // namespace btlv_core_test
