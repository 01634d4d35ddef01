// The linked battle process: the demos, the partners' party screen of a
// multi battle, the timings, the result and each side's creature states,
// the recording choice, and the end on a network error.
#include <cstring>
#include <filesystem>
#include <vector>

#include "battle_game_fixture.h"
#include "m2_test.h"
#include "m2/battle_proc.h"
#include "m2/battle_rec.h"
#include "m2/btl_setup.h"
#include "m2/comm_btl_demo.h"
#include "m2/event_bsubway.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/save_control.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/wipe.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {
struct NetSeen {
  u32 error = 0;
  int errorFromBattle = 0;  // the error rises when the battle starts
  int marked = 0;
  std::vector<u32> timings;
} gNet;
} // namespace

extern "C" u32 __real__ZN3kav15QJL_NetErrCheckEv(void);
extern "C" u32 __wrap__ZN3kav15QJL_NetErrCheckEv(void) { return gNet.error ? gNet.error : __real__ZN3kav15QJL_NetErrCheckEv(); }
// Counted, then passed on: the cases that run a real layer need both.
extern "C" void __real__ZN3kav17QJL_NetSendTimingEPvj(void *, u32);
extern "C" void __wrap__ZN3kav17QJL_NetSendTimingEPvj(void *handle, u32 number) {
  gNet.timings.push_back(number);
  __real__ZN3kav17QJL_NetSendTimingEPvj(handle, number);
}
extern "C" void __real__ZN3kav19QJL_NetErrMarkShownEv(void);
extern "C" void __wrap__ZN3kav19QJL_NetErrMarkShownEv(void) {
  gNet.marked++;
  __real__ZN3kav19QJL_NetErrMarkShownEv();
}

namespace {

struct Seen {
  std::vector<u32> demos;
  int battles = 0;
  bool recorderDuringBattle = false;
  s32 battleResult = 0;
  BattleMultiListCall multiList{};
  int multiLists = 0;
  BattleRecSelectCall recSelect{};
  int recSelects = 0;
} gSeen;

// The real demo runs; its kinds are noted as it starts.
PROC_FUNCTIONS gDemo;
int DemoInit(QJL_Proc *proc, int *seq, void *param, void *work) {
  if (*seq == 0) gSeen.demos.push_back(((BattlePlayers *)param)->demoType);
  return gDemo.init(proc, seq, param, work);
}
// The real party list runs; its parameter is noted as it starts.
PROC_FUNCTIONS gMultiList;
int MultiListInit(QJL_Proc *proc, int *seq, void *param, void *work) {
  if (*seq == 0) {
    gSeen.multiList = *(BattleMultiListCall *)param;
    gSeen.multiLists++;
  }
  return gMultiList.init(proc, seq, param, work);
}
int BattleInit(QJL_Proc *, int *, void *param, void *) {
  gSeen.battles++;
  gSeen.recorderDuringBattle = gBattleRecVideo != nullptr;
  ((BtlSetup *)param)->result = gSeen.battleResult;
  if (gNet.errorFromBattle) gNet.error = 5;
  return 1;
}
int RecSelectInit(QJL_Proc *, int *, void *param, void *) {
  gSeen.recSelect = *(BattleRecSelectCall *)param;
  gSeen.recSelects++;
  return 1;
}
int RecSelectEnds(QJL_Proc *, int *, void *, void *) { return 1; }

class LinkedBattle : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    for (const char *a : {"a/1/7/8", "a/0/2/3"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    for (u32 e = 0; e < 4; e++) parties_[e] = VoskParty_Create(0);
    Fresh();
    gDemo = CommBtlDemoProc;
    CommBtlDemoProc.init = DemoInit;
    gMultiList = VS_MULTI_LIST_PROC_FUNCTIONS;
    VS_MULTI_LIST_PROC_FUNCTIONS.init = MultiListInit;
    BATTLE_PROC_FUNCTIONS.init = BattleInit;
    BtlRecSelProcFunctions = {RecSelectInit, RecSelectEnds, RecSelectEnds};
  }
  // A linked single battle not yet run: slot s's states are 10 s + k (the
  // battle's slots: 0 the player, 2 the ally, 1 and 3 the opponents).
  void Fresh() {
    gSeen = {};
    gNet = {};
    std::memset(&setup_, 0, sizeof setup_);
    for (u32 slot = 0; slot < 4; slot++)
      for (u32 k = 0; k < 6; k++) setup_.creatureStates[slot][k] = (u8)(10 * slot + k);
    std::memset(&players_, 0, sizeof players_);
    for (u32 e = 0; e < 4; e++) {
      VoskParty_Init(parties_[e]);
      players_.entries[e].party = Party(e);
    }
    players_.result = 7;
    param_ = {gd_, &setup_, &players_, 12, 0, 0, {}};
  }
  VoskParty *Party(u32 e) { return parties_[e]; }
  void TearDown() override {
    gNet = {};  // no error left for the cases after these
    for (VoskParty *p : parties_) QJL_HeapFree(p);
    GameData_Free(gd_);
    M2Test::TearDown();
  }
  // Runs the process to its end on a manager of its own, with the V-blank
  // that drives the demo's fades.
  void Run() {
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &data_ov010_0215039c, &param_);
    int frames = 0;
    while (QJL_ProcMgrUpdate(mgr) != 0 && ++frames < m2test::kBattleFrames) {
      QJL_WipeMain();  // the game's frame runs the party list's wipes
      QJL_VBlankUpdate();
    }
    ASSERT_LT(frames, m2test::kBattleFrames);
    QJL_ProcMgrFree(mgr);
  }
  u32 EntryFrom(u32 entry) { return players_.entries[entry].states[0] / 10; }
  GameData *gd_ = nullptr;
  BtlSetup setup_;
  BattlePlayers players_;
  VoskParty *parties_[4] = {};
  BattleProcParam param_;
};

TEST_F(LinkedBattle, SidesResultsAndDemos) {
  struct Case {
    bool multi;
    u8 netId;
    s32 battle;
    u32 result;
    std::vector<u32> fromSlot;  // per entry
  } cases[] = {
      {false, 0, 1, BATTLE_RESULT_WON, {0, 1}},
      {false, 1, 0, BATTLE_RESULT_LOST, {0, 1}},  // the child too sees itself in slot 0
      {false, 0, 3, BATTLE_RESULT_LOST, {0, 1}},  // the player ran
      {false, 0, 4, BATTLE_RESULT_WON, {0, 1}},   // the opponent ran
      {false, 0, 2, BATTLE_RESULT_OTHER, {0, 1}},
      {false, 0, 5, BATTLE_RESULT_OTHER, {0, 1}},
      // Entries by client: the own side's lower client first, then the opponents'.
      {true, 0, 1, BATTLE_RESULT_WON, {0, 2, 1, 3}},
      {true, 1, 1, BATTLE_RESULT_WON, {0, 2, 1, 3}},
      {true, 2, 0, BATTLE_RESULT_LOST, {2, 0, 1, 3}},
      {true, 3, 0, BATTLE_RESULT_LOST, {2, 0, 1, 3}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "multi " << c.multi << " net id " << int(c.netId) << " battle " << c.battle);
    Fresh();
    setup_.multiMode = c.multi;
    setup_.netId = c.netId;
    gSeen.battleResult = c.battle;
    Run();
    EXPECT_EQ(players_.result, c.result);
    for (u32 e = 0; e < c.fromSlot.size(); e++) EXPECT_EQ(EntryFrom(e), c.fromSlot[e]) << "entry " << e;
    EXPECT_EQ(gSeen.demos, c.multi ? std::vector<u32>({3, 4}) : std::vector<u32>({1, 2}));
    EXPECT_EQ(gNet.timings, c.multi ? std::vector<u32>({201, 200, 202}) : std::vector<u32>({200, 202}));
    EXPECT_EQ(gSeen.multiLists, c.multi ? 1 : 0);
    EXPECT_EQ(gSeen.battles, 1);
    EXPECT_TRUE(gSeen.recorderDuringBattle);
    EXPECT_EQ(gBattleRecVideo, nullptr);
    EXPECT_EQ(gSeen.recSelects, 1);
    EXPECT_EQ(gSeen.recSelect.battleMode, 12u);
  }
}

TEST_F(LinkedBattle, TheMultiListOrdersTheOwnSide) {
  setup_.multiMode = 1;
  for (u8 id : {0, 1, 2, 3}) {
    gSeen = {};
    setup_.netId = id;
    Run();
    const bool second = id > 1;
    EXPECT_EQ(gSeen.multiList.side, second ? 1u : 0u) << int(id);
    EXPECT_EQ(gSeen.multiList.firstParty, Party(second ? 1 : 0));
    EXPECT_EQ(gSeen.multiList.secondParty, Party(second ? 0 : 1));
  }
}

TEST_F(LinkedBattle, TheRecordingCanBeSavedOnlyWithABufferAndAKnownVersion) {
  static u8 buffer[4];
  struct Case {
    u8 *buffer;
    u8 version;
    u32 canSave;
  } cases[] = {{buffer, 100, 1}, {buffer, 101, 0}, {nullptr, 100, 0}};
  for (const Case &c : cases) {
    gSeen = {};
    setup_.recBuffer = c.buffer;
    setup_.commonVersion = c.version;
    gSeen.battleResult = 1;
    Run();
    EXPECT_EQ(gSeen.recSelects, 1);  // shown either way
    EXPECT_EQ(gSeen.recSelect.canSave, c.canSave) << int(c.version);
    EXPECT_EQ(gSeen.recSelect.gameData, gd_);
    EXPECT_EQ(gSeen.recSelect.one0 + gSeen.recSelect.one1, 2u);
  }
}

// A communication error the battle reports skips the result demo and the
// recording choice, keeps the players' result and still frees the recorder.
TEST_F(LinkedBattle, ABattleEndingOnACommunicationError) {
  gSeen.battleResult = 6;
  Run();
  EXPECT_EQ(players_.result, 7u);
  EXPECT_EQ(gSeen.demos, std::vector<u32>({1}));
  EXPECT_EQ(gSeen.recSelects, 0);
  EXPECT_EQ(gBattleRecVideo, nullptr);
  EXPECT_EQ(EntryFrom(1), 1u);  // the states are still copied
}

// A network error while the battle runs ends the process at once with
// everything released; the error is marked shown when the caller asks.
TEST_F(LinkedBattle, ANetworkErrorEndsTheProcess) {
  for (u32 mark : {0u, 1u}) {
    gSeen = {};
    gNet = {};
    gNet.errorFromBattle = 1;
    param_.markError = mark;
    gSeen.battleResult = 1;
    Run();
    EXPECT_EQ(players_.result, 7u);
    EXPECT_EQ(gSeen.demos, std::vector<u32>({1}));  // no result demo
    EXPECT_EQ(gNet.timings, std::vector<u32>({200}));
    EXPECT_EQ(gBattleRecVideo, nullptr);
    EXPECT_EQ(QJL_HeapGetBase(BATTLE_PROC_HEAP), nullptr);
    EXPECT_EQ(gNet.marked, (int)mark);
  }
}

} // namespace

namespace {

// The field event queues the process on the game system with the players'
// modes and the caller's value as the mark-error flag, and ends once no
// process runs.
TEST_F(LinkedBattle, TheBattleCallEvent) {
  QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
  GameSystem sys{};
  sys.gameData = gd_;
  sys.procMgr = QJL_ProcMgrCreate(0);
  players_.battleMode = 33;
  players_.secondMode = 4;
  gSeen.battleResult = 1;
  BattleMakeArgs args{&setup_, &players_, 1};
  GameEvent *e = eventMakeFunc(&sys, &args);
  int seq = 0;
  EXPECT_FALSE(EventMake_Callback(e, &seq, e->work));
  EXPECT_EQ(seq, 1);
  ASSERT_NE(sys.procMgr->current, nullptr);
  const BattleProcParam *p = (const BattleProcParam *)sys.procMgr->current->param;
  EXPECT_EQ(p->gameData, gd_);
  EXPECT_EQ(p->setup, &setup_);
  EXPECT_EQ(p->players, &players_);
  EXPECT_EQ(p->battleMode, 33u);
  EXPECT_EQ(p->secondMode, 4u);
  EXPECT_EQ(p->markError, 1u);
  sys.procMgrState = 1;
  EXPECT_FALSE(EventMake_Callback(e, &seq, e->work));  // the process runs
  int frames = 0;
  while ((sys.procMgrState = QJL_ProcMgrUpdate(sys.procMgr)) != 0 && ++frames < m2test::kBattleFrames) {
    QJL_WipeMain();
    QJL_VBlankUpdate();
  }
  EXPECT_TRUE(EventMake_Callback(e, &seq, e->work));
  EXPECT_EQ(players_.result, (u32)BATTLE_RESULT_WON);
  EXPECT_EQ(gSeen.recSelect.battleMode, 33u);
  EXPECT_EQ(gSeen.recSelect.secondMode, 4u);
  GameEvent_Free(e);
  QJL_ProcMgrFree(sys.procMgr);
}

} // namespace

namespace {

// The subway's linked battle waits for both sides before its battle; a
// link lost before then skips the battle. Either way its heap and command
// table are gone at the end.
TEST_F(LinkedBattle, TheSubwayLinkBattleSynchronisesFirst) {
  for (u32 error : {0u, 3u}) {
    gSeen = {};
    gNet = {};
    gNet.error = error;
    BSubwayCommBattleParam param{gd_, &setup_, nullptr};
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &BSUBWAY_COMM_BATTLE_PROC_FUNCTIONS, &param);
    int frames = 0;
    while (QJL_ProcMgrUpdate(mgr) != 0 && ++frames < 100) {
    }
    QJL_ProcMgrFree(mgr);
    EXPECT_LT(frames, 100);
    EXPECT_EQ(gSeen.battles, error ? 0 : 1) << error;
    EXPECT_EQ(gNet.timings, std::vector<u32>({200}));
    EXPECT_EQ(QJL_HeapGetBase(BATTLE_PROC_HEAP), nullptr);
  }
  gNet = {};
}

} // namespace
