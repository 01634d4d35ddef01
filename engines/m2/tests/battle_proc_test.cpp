// The linked battle process with the real battle: the demos, the partners'
// party screen of a multi battle, the timings, the result and each side's
// creature states, the recording choice, and the end on a network error.
#include <cstring>
#include <filesystem>
#include <vector>

#include "battle_game_fixture.h"
#include "btl_kit_party.h"
#include "hid_frames.h"
#include "m2_text.h"
#include "m2_test.h"
#include "m2/battle_proc.h"
#include "m2/battle_rec.h"
#include "m2/btl_main.h"
#include "m2/btl_setup.h"
#include "m2/comm_btl_demo.h"
#include "m2/event_bsubway.h"
#include "m2/fade.h"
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

// What the process ran, seen from outside: the demos' kinds as the players'
// record names them, the party list's call, the frames the battle's heaps
// stood and whether the recorder was ready meanwhile.
struct Seen {
  std::vector<u32> demos;
  int battleFrames = 0;
  bool recorderDuringBattle = false;
  BattleMultiListCall multiList{};
  int multiLists = 0;
} gSeen;

// The process's private manager: the first field of its work.
QJL_ProcMgr *SubManager(QJL_ProcMgr *outer) {
  QJL_Proc *p = outer->current;
  return p && p->work ? *(QJL_ProcMgr **)p->work : nullptr;
}

// The linked battle process with the real battle, demos, party list and
// recording question; the battle is the kit party against the kit's
// one-turn trainer, fought alone on this machine.
class LinkedBattle : public m2test::BattleGameTest {
 protected:
  void SetUp() override {
    BattleGameTest::SetUp();
    for (const char *a : m2test::kKitBattleArchives)
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    for (const char *a : {"a/1/7/8", "a/0/0/5", "a/1/8/5", "a/2/8/7", "a/0/0/7"})
      if (!std::filesystem::exists(a) && std::filesystem::exists(m2test::Kit("/game/KXCO/") + a)) UseKitArchive(a);
    ASSERT_TRUE(m2test::WriteWaitIconArchive());
    QJL_OvlManagerInit(0, 20, 4, 4);
    QJL_FadeCreate(0);
    m2test::GiveKitBattleParty(gd_);
    for (u32 e = 0; e < 4; e++) parties_[e] = VoskParty_Create(0);
    Fresh();
  }
  // A linked single battle not yet run, won by the player in one turn.
  void Fresh() {
    gSeen = {};
    gNet = {};
    if (setup_) BtlSetup_Free(setup_);
    setup_ = m2test::NewKitTrainerBattle(gd_);
    setup_->result = 99;
    std::memset(&players_, 0, sizeof players_);
    for (u32 e = 0; e < 4; e++) {
      VoskParty_Init(parties_[e]);
      players_.entries[e].party = Party(e);
      std::memset(players_.entries[e].states, 9, sizeof players_.entries[e].states);
    }
    players_.result = 7;
    param_ = {gd_, setup_, &players_, 12, 0, 0, {}};
  }
  VoskParty *Party(u32 e) { return parties_[e]; }
  void TearDown() override {
    gNet = {};  // no error left for the cases after these
    if (setup_) BtlSetup_Free(setup_);
    for (VoskParty *p : parties_) QJL_HeapFree(p);
    BattleGameTest::TearDown();
  }
  // One frame of the game's loop, button A pressed every other frame (each
  // choice the first, each wait ended), with what it ran noted.
  int Frame(QJL_ProcMgr *mgr, int frame) {
    m2test::HoldKeys(frame % 2 ? (u32)KEY_A : 0u);
    GCTX_HIDUpdate();
    const int running = m2test::ProcessFrame(mgr);
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    if (gSeen.demos.empty() || gSeen.demos.back() != players_.demoType)
      if (players_.demoType) gSeen.demos.push_back(players_.demoType);
    if (QJL_HeapStatusCheck(BTL_HEAP_SYSTEM)) {
      gSeen.battleFrames++;
      gSeen.recorderDuringBattle = gSeen.recorderDuringBattle || gBattleRecVideo != nullptr;
    }
    if (gSeen.battleFrames && gNet.errorFromBattle) gNet.error = 5;
    if (QJL_ProcMgr *sub = running ? SubManager(mgr) : nullptr; sub && sub->current &&
        sub->current->funcs.init == VS_MULTI_LIST_PROC_FUNCTIONS.init && sub->current->param &&
        gSeen.multiLists == 0) {
      gSeen.multiList = *(BattleMultiListCall *)sub->current->param;
      gSeen.multiLists++;
      setup_->netId = 0;  // the battle after the list runs alone here, as client 0
    }
    return running;
  }
  // Runs the process to its end on a manager of its own.
  void Run() {
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &data_ov010_0215039c, &param_);
    int frames = 0;
    while (Frame(mgr, frames) != 0 && ++frames < m2test::kBattleFrames) {
    }
    m2test::HoldKeys(0);
    GCTX_HIDUpdate();
    ASSERT_LT(frames, m2test::kBattleFrames);
    QJL_ProcMgrFree(mgr);
  }
  BtlSetup *setup_ = nullptr;
  BattlePlayers players_;
  VoskParty *parties_[4] = {};
  BattleProcParam param_;
};

// The kit's one-turn battle won, and lost: the players' result, each side's
// states (the foe's one creature fainted, or the player's), the demos, the
// timings, the recorder ready through the battle and freed after it, and
// the recording question with the caller's mode.
TEST_F(LinkedBattle, TheBattlesResultTheSidesStatesAndTheDemos) {
  for (bool lose : {false, true}) {
    SCOPED_TRACE(lose ? "lost" : "won");
    Fresh();
    if (lose) m2test::LoseKitBattleInOneTurn(setup_);
    Run();
    EXPECT_EQ(setup_->result, lose ? BTL_RES_LOSE : BTL_RES_WIN);
    EXPECT_EQ(players_.result, lose ? (u32)BATTLE_RESULT_LOST : (u32)BATTLE_RESULT_WON);
    EXPECT_EQ(players_.entries[0].states[0], lose ? 2 : 0) << "the player's lead";
    EXPECT_EQ(players_.entries[1].states[0], lose ? 0 : 2) << "the foe's one creature";
    EXPECT_EQ(players_.entries[1].states[1], 0);
    EXPECT_EQ(gSeen.demos, std::vector<u32>({1, 2}));
    EXPECT_EQ(gNet.timings, std::vector<u32>({200, 202}));
    EXPECT_EQ(gSeen.multiLists, 0);
    EXPECT_GT(gSeen.battleFrames, 0) << "the battle ran";
    EXPECT_TRUE(gSeen.recorderDuringBattle);
    EXPECT_EQ(gBattleRecVideo, nullptr);
    EXPECT_EQ(param_.recSelect.gameData, gd_) << "the recording question ran";
    EXPECT_EQ(param_.recSelect.battleMode, 12u);
    for (u32 h : {(u32)BTL_HEAP_SYSTEM, (u32)BTL_HEAP_VIEW, (u32)BTL_HEAP_NET, (u32)BATTLE_PROC_HEAP})
      EXPECT_FALSE(QJL_HeapStatusCheck((HeapID)h)) << h;
  }
}

// The party list takes the own side's parties first by the own net id.
TEST_F(LinkedBattle, TheMultiListOrdersTheOwnSide) {
  for (u8 id : {0, 1, 2, 3}) {
    SCOPED_TRACE(int(id));
    Fresh();
    setup_->multiMode = 1;
    setup_->netId = id;
    Run();
    const bool second = id > 1;
    ASSERT_EQ(gSeen.multiLists, 1);
    EXPECT_EQ(gSeen.multiList.side, second ? 1u : 0u);
    EXPECT_EQ(gSeen.multiList.firstParty, Party(second ? 1 : 0));
    EXPECT_EQ(gSeen.multiList.secondParty, Party(second ? 0 : 1));
    EXPECT_EQ(gSeen.demos, std::vector<u32>({3, 4}));
    EXPECT_EQ(gNet.timings, std::vector<u32>({201, 200, 202}));
    EXPECT_GT(gSeen.battleFrames, 0);
  }
}

TEST_F(LinkedBattle, TheRecordingCanBeSavedOnlyWithABufferAndAKnownVersion) {
  struct Case {
    bool buffer;
    u8 version;
    u32 canSave;
  } cases[] = {{true, 100, 1}, {true, 101, 0}, {false, 100, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(int(c.version));
    Fresh();
    if (!c.buffer) {
      QJL_HeapFree(setup_->recBuffer);
      setup_->recBuffer = nullptr;
    }
    setup_->commonVersion = c.version;
    Run();
    EXPECT_EQ(param_.recSelect.gameData, gd_) << "shown either way";
    EXPECT_EQ(param_.recSelect.canSave, c.canSave);
    EXPECT_EQ(param_.recSelect.one0 + param_.recSelect.one1, 2u);
  }
}

// A network error while the battle runs ends the process once the battle
// is over, with everything released and the players' result kept; the
// error is marked shown when the caller asks.
TEST_F(LinkedBattle, ANetworkErrorEndsTheProcess) {
  for (u32 mark : {0u, 1u}) {
    SCOPED_TRACE(mark);
    Fresh();
    gNet.errorFromBattle = 1;
    param_.markError = mark;
    Run();
    EXPECT_GT(gSeen.battleFrames, 0);
    EXPECT_EQ(players_.result, 7u);
    EXPECT_EQ(gSeen.demos, std::vector<u32>({1}));  // no result demo
    EXPECT_EQ(gNet.timings, std::vector<u32>({200}));
    EXPECT_EQ(param_.recSelect.gameData, nullptr) << "no recording question";
    EXPECT_EQ(gBattleRecVideo, nullptr);
    for (u32 h : {(u32)BTL_HEAP_SYSTEM, (u32)BTL_HEAP_VIEW, (u32)BTL_HEAP_NET, (u32)BATTLE_PROC_HEAP})
      EXPECT_FALSE(QJL_HeapStatusCheck((HeapID)h)) << h;
    EXPECT_EQ(gNet.marked, (int)mark);
    gNet = {};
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
  BattleMakeArgs args{setup_, &players_, 1};
  GameEvent *e = eventMakeFunc(&sys, &args);
  int seq = 0;
  EXPECT_FALSE(EventMake_Callback(e, &seq, e->work));
  EXPECT_EQ(seq, 1);
  ASSERT_NE(sys.procMgr->current, nullptr);
  const BattleProcParam *p = (const BattleProcParam *)sys.procMgr->current->param;
  EXPECT_EQ(p->gameData, gd_);
  EXPECT_EQ(p->setup, setup_);
  EXPECT_EQ(p->players, &players_);
  EXPECT_EQ(p->battleMode, 33u);
  EXPECT_EQ(p->secondMode, 4u);
  EXPECT_EQ(p->markError, 1u);
  sys.procMgrState = 1;
  EXPECT_FALSE(EventMake_Callback(e, &seq, e->work));  // the process runs
  int frames = 0;
  while ((sys.procMgrState = Frame(sys.procMgr, frames)) != 0 && ++frames < m2test::kBattleFrames) {
  }
  EXPECT_TRUE(EventMake_Callback(e, &seq, e->work));
  EXPECT_EQ(players_.result, (u32)BATTLE_RESULT_WON);
  EXPECT_GT(gSeen.battleFrames, 0);
  EXPECT_EQ(p->recSelect.battleMode, 33u) << "the recording question of the event's own parameter";
  EXPECT_EQ(p->recSelect.secondMode, 4u);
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
    SCOPED_TRACE(error);
    Fresh();
    gNet.error = error;
    BSubwayCommBattleParam param{gd_, setup_, nullptr};
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &BSUBWAY_COMM_BATTLE_PROC_FUNCTIONS, &param);
    int frames = 0;
    while (Frame(mgr, frames) != 0 && ++frames < m2test::kBattleFrames) {
    }
    QJL_ProcMgrFree(mgr);
    EXPECT_LT(frames, m2test::kBattleFrames);
    EXPECT_EQ(gSeen.battleFrames > 0, error == 0);
    EXPECT_EQ(setup_->result, error ? 99 : BTL_RES_WIN) << "the battle's own result";
    EXPECT_EQ(gNet.timings, std::vector<u32>({200}));
    for (u32 h : {(u32)BTL_HEAP_SYSTEM, (u32)BTL_HEAP_VIEW, (u32)BTL_HEAP_NET, (u32)BATTLE_PROC_HEAP})
      EXPECT_FALSE(QJL_HeapStatusCheck((HeapID)h)) << h;
  }
  gNet = {};
}

} // namespace
