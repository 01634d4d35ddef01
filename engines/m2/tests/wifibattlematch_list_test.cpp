// The match team exchange without a partner: a pending infrared error ends
// it at once with the live result, and an online exchange with no link gets
// as far as sending the team, its network layer made for its run only.
#include <gtest/gtest.h>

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
#include "m2/wifibattlematch_sys.h"

namespace wifibattlematch_list_test {

using namespace QZ_NS;

constexpr HeapID kExchangeHeap = 88;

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
