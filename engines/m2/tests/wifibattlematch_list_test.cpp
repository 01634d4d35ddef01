// The match team list through the party list and the real status screen:
// the cursor comes back on the member the status screen showed last, the
// battle team is taken in the order of the selection slots, the time limit
// counts only when the regulation has one, and an infrared error closes the
// list with the live result. The team exchange without a partner: a pending
// infrared error ends it at once with the live result, and an online
// exchange with no link gets as far as sending the team, its network layer
// made for its run only.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "game_system_fixture.h"
#include "m2_test.h"
#include "m2/event_irc.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/livebattlematch_irc.h"
#include "m2/net_layer.h"
#include "m2/ovl.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/vsk.h"
#include "m2/wifibattlematch_net.h"
#include "m2/regulation.h"
#include "m2/vosk_list.h"
#include "m2/vstatus.h"
#include "m2/wifibattlematch_list.h"
#include "m2/wifibattlematch_sys.h"
#include "m2/wipe.h"
#include "hid_frames.h"
#include "hw/sim_hw.h"

namespace vosk_list_test {
extern std::function<void(QZ_NS::VoskListWork *)> gPlayer;
extern u32 gOpenings;
extern bool gRealList;
}  // namespace vosk_list_test

namespace wifibattlematch_list_test {

using namespace QZ_NS;

constexpr HeapID kExchangeHeap = 88;

// Irc link up (no partner) so that an error has a kind and a result.
void StartIrcLayerForMatchList() {
  QJL_OvlManagerInit(0, 20, 4, 4);
  initTableArea(0);
  QJL_HIDInit(0, 0);
  QJL_NetInitData init{};
  init.baseHeap = 1;
  init.netHeap = 90;
  init.ircHeap = 91;
  init.maxConnect = 2;
  init.maxSendSize = 128;
  init.kind = NET_KIND_IRC;
  init.gameCommandBase = 50;
  QJL_NetInit(&init, nullptr, nullptr);
}

void StopLayerForMatchList() {
  QJL_NetExit(nullptr);
  for (u32 f = 0; f < 8 && !QJL_NetIsEnded(); f++) QJL_NetMainWhileWaiting();
}

class WbmTeamList : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    vosk_list_test::gPlayer = nullptr;
    vosk_list_test::gRealList = false;
    vosk_list_test::gOpenings = 0;
    QJL_NetErrInit(GAMESYS_HEAP);
    UseBagScreens();
    for (const char *a : {"a/0/7/5", "a/0/0/7", "a/0/7/7"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    gd_ = GSYS_GetGameData(&sys_);
    own_ = VoskParty_Create(GAMESYS_HEAP);
    battle_ = VoskParty_Create(GAMESYS_HEAP);
    partner_ = VoskParty_Create(GAMESYS_HEAP);
    for (u16 species : {1, 4, 7}) {
      PartyVsk *c = VoskParty_NewVsk(species, 20, 1, 0, 0, 0);
      VoskParty_AddVsk(own_, c);
      QJL_HeapFree(c);
    }
    regulation_ = Regulation_Create(GAMESYS_HEAP);
    param_.regulation = regulation_;
    param_.ownParty = own_;
    param_.partnerName = name_;
    param_.partnerParty = partner_;
    param_.gameData = gd_;
    param_.ownBattleParty = battle_;
    param_.result = 9;
    mgr_ = QJL_ProcMgrCreate(GAMESYS_HEAP);
  }
  void TearDown() override {
    vosk_list_test::gPlayer = nullptr;
    QJL_ProcMgrFree(mgr_);
    for (void *p : {(void *)regulation_, (void *)partner_, (void *)battle_, (void *)own_}) QJL_HeapFree(p);
    CreatureGameSystemTest::TearDown();
  }
  WifiBattleMatchListWork *Work() { return mgr_->current ? (WifiBattleMatchListWork *)mgr_->current->work : nullptr; }
  VStatusWork *Status() {
    WifiBattleMatchListWork *w = Work();
    QJL_Proc *p = w && w->mgr ? w->mgr->current : nullptr;
    return p && p->funcs.main == VSTATUS_PROC_FUNCTIONS.main ? (VStatusWork *)p->work : nullptr;
  }
  // Runs the step to its end with the keys handed to the status screen in
  // turn; false when it did not end.
  bool Run(std::vector<u32> keys = {}, bool vblanks = false) {
    freeBefore_ = QJL_HeapGetFreeSize(1);
    QJL_ProcMgrQueueProc(mgr_, -1, &WIFIBATTLEMATCH_LIST_PROC_FUNCTIONS, &param_);
    m2test::QuietInput();
    for (int n = 0; n < 900 && mgr_->current; n++) {
      u32 k = 0;
      if (VStatusWork *v = Status(); v && v->state == VSTATUS_STATE_RUNNING && !v->redrawing && !keys.empty()) {
        k = keys.front();
        keys.erase(keys.begin());
      }
      m2test::HoldKeys(k);
      GCTX_HIDUpdate();
      if (vblanks) __atomic_fetch_add((u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT), 1u, __ATOMIC_RELEASE);
      QJL_ProcMgrUpdate(mgr_);
      QJL_WipeMain();
      m2test::HoldKeys(0);
      GCTX_HIDUpdate();
    }
    return mgr_->current == nullptr;
  }
  static u32 Species(PartyVsk *c) { return VoskParty_GetParam(c, 5, nullptr); }
  GameData *gd_ = nullptr;
  VoskParty *own_ = nullptr, *battle_ = nullptr, *partner_ = nullptr;
  Regulation *regulation_ = nullptr;
  u16 name_[8] = {'P', 'a', 'l', 0xFFFF};
  WifiBattleMatchListParam param_{};
  QJL_ProcMgr *mgr_ = nullptr;
  u32 freeBefore_ = 0;
};

class WbmExchange : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    QJL_NetErrInit(GAMESYS_HEAP);
    sysParam_.gameData = GSYS_GetGameData(&sys_);
    own_ = VoskParty_Create(GAMESYS_HEAP);
    partner_ = VoskParty_Create(GAMESYS_HEAP);
    param_.param = &sysParam_;
    param_.ownBattleParty = own_;
    param_.partnerBattleParty = partner_;
    param_.matchRecord = &record_;
    param_.result = 9;  // left from an earlier step
  }
  void TearDown() override {
    QJL_HeapFree(partner_);
    QJL_HeapFree(own_);
    CreatureGameSystemTest::TearDown();
  }
  // The step's three functions as the process manager calls them.
  void Start(u32 live) {
    param_.live = live;
    freeBefore_ = QJL_HeapGetFreeSize(1);
    proc_ = QJL_Proc{};
    seq_ = 0;
    ASSERT_EQ(WifiBattleMatchExchange_Init(&proc_, &seq_, &param_, nullptr), 1);
  }
  // Frames until the step says it is over, at most `max`; -1 when it runs on.
  int Run(int max) {
    for (int n = 1; n <= max; n++)
      if (WifiBattleMatchExchange_Main(&proc_, &seq_, &param_, proc_.work) == 1) return n;
    return -1;
  }
  void End() {
    EXPECT_EQ(WifiBattleMatchExchange_Exit(&proc_, &seq_, &param_, proc_.work), 1);
    EXPECT_EQ(QJL_HeapGetBase(kExchangeHeap), nullptr);
    EXPECT_EQ(QJL_HeapGetFreeSize(1), freeBefore_);
  }
  void *Link() { return proc_.work ? *(void **)proc_.work : nullptr; }
  QJL_Proc proc_{};
  int seq_ = 0;
  WifiBattleMatchSysParam sysParam_{};
  WifiBattleMatchExchangeParam param_{};
  WifiBattleMatchNetRecord record_{};
  VoskParty *own_ = nullptr, *partner_ = nullptr;
  u32 freeBefore_ = 0;
};

// The player asks for member 0's status, pages to member 1 there and
// leaves; the list opens again on member 1 and the player picks members 3
// and 1 for the two battle positions.
TEST_F(WbmTeamList, TheStatusScreensLastMemberComesBackAndTheTeamFollowsTheSlots) {
  std::vector<u32> positions;
  vosk_list_test::gPlayer = [&](VoskListWork *w) {
    VoskListParam *p = w->param;
    positions.push_back(p->position);
    EXPECT_EQ(p->mode, (u32)VOSK_LIST_MODE_BATTLE) << "the link mode runs as a battle list";
    EXPECT_EQ(p->partners[0].party, partner_);
    EXPECT_EQ(p->showTimer, 0u);
    if (vosk_list_test::gOpenings == 1) {
      p->position = 0;
      p->result = VOSK_LIST_RESULT_STATUS;
    } else {
      p->entryOrder[0] = 3;
      p->entryOrder[1] = 1;
      p->result = VOSK_LIST_RESULT_NONE;
    }
  };
  ASSERT_TRUE(Run({KEY_DOWN, KEY_B}));
  EXPECT_EQ(positions, (std::vector<u32>{0, 1}));
  EXPECT_EQ(param_.result, 0u);
  ASSERT_EQ(VoskParty_GetVskCount(battle_), 2u);
  EXPECT_EQ(Species(VoskParty_GetVsk(battle_, 0)), 7u);
  EXPECT_EQ(Species(VoskParty_GetVsk(battle_, 1)), 1u);
  EXPECT_EQ(QJL_HeapGetBase(kExchangeHeap), nullptr);
  EXPECT_EQ(QJL_HeapGetFreeSize(1), freeBefore_);
}

TEST_F(WbmTeamList, TheTimeLimitIsHandedToTheListOnlyWhenTheRegulationHasOne) {
  struct Case {
    u32 seconds, type;
    u32 showTimer, layout, show;
  } cases[] = {{0, 0, 0, 0, 1}, {90, 1, 1, 1, 1}, {30, 3, 1, 1, 1}};
  for (const Case &c : cases) {
    Regulation_SetParam(regulation_, 20, c.seconds);
    Regulation_SetParam(regulation_, 21, c.type);
    u32 shown = 99, seconds = 99, layout = 99, show = 99;
    const VoskParty *at = nullptr;
    vosk_list_test::gPlayer = [&](VoskListWork *w) {
      shown = w->param->showTimer;
      seconds = w->param->timerSeconds;
      layout = w->param->partnerLayout;
      show = w->param->showPartners;
      at = w->param->partners[layout == 1 ? 1 : 0].party;
      w->param->result = VOSK_LIST_RESULT_NONE;
    };
    ASSERT_TRUE(Run());
    EXPECT_EQ(shown, c.showTimer) << c.seconds;
    EXPECT_EQ(seconds, c.seconds);
    EXPECT_EQ(layout, c.layout) << c.type;
    EXPECT_EQ(show, c.show) << c.type;
    EXPECT_EQ(at, partner_) << "the partner where the layout shows it";
  }
}

// With two seconds left the status screen is open when they run out: the
// step closes it (no key is pressed) and hands the list no time left.
TEST_F(WbmTeamList, TheStatusScreenIsClosedWhenTheTimeLimitRunsOut) {
  Regulation_SetParam(regulation_, 20, 2);
  std::vector<u32> seconds;
  vosk_list_test::gPlayer = [&](VoskListWork *w) {
    seconds.push_back(w->param->timerSeconds);
    w->param->result = vosk_list_test::gOpenings == 1 ? VOSK_LIST_RESULT_STATUS : VOSK_LIST_RESULT_NONE;
  };
  ASSERT_TRUE(Run({}, true));
  ASSERT_EQ(seconds.size(), 2u);
  EXPECT_EQ(seconds[0], 2u);
  EXPECT_EQ(seconds[1], 0u);
  EXPECT_EQ(param_.result, 0u);
}

TEST_F(WbmTeamList, AnInfraredErrorClosesTheListWithTheLiveResult) {
  StartIrcLayerForMatchList();
  ASSERT_NE(QJL_NetGetSys(), nullptr);
  for (u32 f = 0; f < 60 && !QJL_NetIsInitialized(); f++) QJL_NetMainWhileWaiting();
  if (!QJL_NetIsInitialized()) GTEST_SKIP() << "the infrared layer does not come up without a device";
  QJL_NetErrRecord();
  vosk_list_test::gPlayer = [&](VoskListWork *w) {
    w->param->result = VOSK_LIST_RESULT_STATUS;  // wanted, but the list is closed
  };
  ASSERT_TRUE(Run());
  EXPECT_EQ(param_.result, 2u);
  EXPECT_EQ(vosk_list_test::gOpenings, 1u);
  StopLayerForMatchList();
}

TEST_F(WbmExchange, APendingInfraredErrorEndsTheLiveExchangeWithTheLinkErrorResult) {
  QJL_OvlManagerInit(0, 20, 4, 4);
  initTableArea(0);
  QJL_HIDInit(0, 0);
  QJL_NetInitData init{};
  init.baseHeap = 1;
  init.netHeap = 90;
  init.ircHeap = 91;
  init.maxConnect = 2;
  init.maxSendSize = 128;
  init.kind = NET_KIND_IRC;
  init.gameCommandBase = 50;
  QJL_NetInit(&init, nullptr, nullptr);
  ASSERT_NE(QJL_NetGetSys(), nullptr);
  Start(1);
  EXPECT_NE(Link(), nullptr) << "the infrared link object is made at start";
  EXPECT_EQ(param_.result, 0u) << "cleared at start";
  QJL_NetErrRecord();
  ASSERT_NE(QJL_NetErrCheck(), 0u);
  EXPECT_EQ(Run(5), 1);
  EXPECT_EQ(param_.result, 2u);
  End();
  QJL_NetExit(nullptr);
  for (u32 f = 0; f < 8 && !QJL_NetIsEnded(); f++) QJL_NetMainWhileWaiting();
}

TEST_F(WbmExchange, AnOnlineExchangeMakesItsOwnNetworkLayerAndFreesItWhenCut) {
  Start(0);
  // No link: the timings pass, the layer is made, the team cannot be sent.
  EXPECT_EQ(Run(30), -1);
  ASSERT_NE(Link(), nullptr);
  EXPECT_EQ(((WifiBattleMatchNet *)Link())->record, &record_);
  EXPECT_EQ(seq_, 5);
  EXPECT_EQ(param_.result, 0u);
  EXPECT_EQ(VoskParty_GetVskCount(partner_), 0u) << "nothing received";
  End();  // the layer goes with the step
}

}  // namespace wifibattlematch_list_test
