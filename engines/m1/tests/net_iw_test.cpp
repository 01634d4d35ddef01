// The infrared pairing started by QJL_NetInit of kind 4: the infrared copy
// it runs from, the beacon prefix that carries the collected addresses, the
// address list and command 9, the changeover entry points and the record's end.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "irc_feed.h"
#include "m1_net_test.h"
#include "m1/assert.h"
#include "m1/main.h"
#include "m1/net_iw.h"
#include "m1/net_state.h"
#include "m1/qjl_net.h"
#include "m1/ui.h"

namespace net_iw_test {

using namespace QZ_NS;
using m1irc::gFeed;

u8 g_gameBeacon[80];
void *GameBeacon(void *) { return g_gameBeacon; }
u32 GameBeaconSize(void *) { return 50; }
std::vector<std::string> *g_events;
void GameEnd(void *) { g_events->push_back("end"); }
void Linked(void *) { g_events->push_back("connected"); }
void Result(void *, u32 flag) { g_events->push_back("result " + std::to_string(flag)); }
void Ended(void *) { g_events->push_back("ended"); }
void OnAssert(const char *, int, const char *message, u32) { g_events->push_back(std::string("assert ") + message); }

NetIwCollected Collected(u32 last, const std::vector<u8> &firstBytes) {
  NetIwCollected c{};
  c.lastFilled = last;
  for (size_t i = 0; i < firstBytes.size() && i < 4; i++)
    for (u8 b = 0; b < 6; b++) c.slots[i].mac[b] = (u8)(firstBytes[i] + b);
  return c;
}

class NetIwTest : public m1test::M1NetTest {
 protected:
  void SetUp() override {
    M1NetTest::SetUp();
    sWork = (QJL_FrameWork *)QJL_HeapAllocate(0, sizeof(QJL_FrameWork), TRUE, __FILE_NAME__, __LINE__);
    QJL_RandomInit();
    gFeed = {};
    gFeed.active = true;
    gFeed.tick = 1000;
    g_events = &events_;
    QJL_DebugSetAssertFailCallback(OnAssert);
    for (u32 i = 0; i < sizeof g_gameBeacon; i++) g_gameBeacon[i] = (u8)(0xA0 + i);
  }
  void TearDown() override {
    QJL_NetIwFree();
    if (QJL_NetGetSys()) {
      QJL_NetExit(nullptr);
      for (int i = 0; i < 10 && QJL_NetGetSys(); i++) NetFrames(1);
    }
    QJL_DebugSetAssertFailCallback(nullptr);
    gFeed = {};
    M1NetTest::TearDown();
  }
  void Start(u8 parentCentred = 1) {
    caller_ = NetRecord(NET_KIND_INFRARED_PAIRING);
    caller_.getBeaconData = GameBeacon;
    caller_.getBeaconSize = GameBeaconSize;
    caller_.endCallback = GameEnd;
    caller_.parentCentred = parentCentred;
    QJL_NetInit(&caller_, nullptr, work_);
    ASSERT_NE(QJL_NetGetSys(), nullptr);
  }
  QJL_NetInitParam caller_{};
  char work_[4] = "w";
  std::vector<std::string> events_;
};

TEST_F(NetIwTest, KindFourRunsFromAnInfraredCopyWhoseBeaconCarriesThePrefix) {
  Start();
  const QJL_Net *net = QJL_NetGetSys();
  EXPECT_EQ(net->init.deviceKind, NET_KIND_INFRARED);
  EXPECT_TRUE(QJL_NetIsInfrared());
  EXPECT_TRUE(NetIw_IsRunning());
  EXPECT_EQ(net->init.parentCentred, 0);
  EXPECT_NE(net->init.endCallback, GameEnd);
  EXPECT_EQ(caller_.deviceKind, NET_KIND_INFRARED_PAIRING) << "the caller's record is left alone";
  EXPECT_TRUE(GCTX_HIDIsSleepBlocked(32));

  // The beacon: the prefix, then 76 bytes of the game's own beacon.
  const u8 mac[6] = {1, 2, 3, 4, 5, 6};
  NetIw_AddCollectedMac(mac);
  ASSERT_EQ(net->init.getBeaconSize(work_), 50u + 36u);
  const u8 *b = (const u8 *)net->init.getBeaconData(work_);
  NetIwCollected prefix;
  std::memcpy(&prefix, b, sizeof prefix);
  EXPECT_EQ(prefix.lastFilled, 0u);
  EXPECT_EQ(0, std::memcmp(prefix.slots[0].mac, mac, 6));
  EXPECT_EQ(0, std::memcmp(b + 36, g_gameBeacon, 76));

  // Before the infrared link the pairing is idle: the game's exit ends it.
  QJL_NetExit(nullptr);
  EXPECT_FALSE(NetIw_IsRunning());
  EXPECT_FALSE(GCTX_HIDIsSleepBlocked(32));
}

TEST_F(NetIwTest, AddressesAreKeptOnceAndAFifthIsAnError) {
  Start();
  const u8 a[6] = {1, 1, 1, 1, 1, 1}, b[6] = {2, 2, 2, 2, 2, 2}, c[6] = {3, 3, 3, 3, 3, 3},
           d[6] = {4, 4, 4, 4, 4, 4}, e[6] = {5, 5, 5, 5, 5, 5};
  NetIw_AddCollectedMac(a);
  NetIw_AddCollectedMac(b);
  NetIw_AddCollectedMac(a);
  u8 got[6];
  QJL_NetIwGetCollectedMac(got, 1);
  EXPECT_EQ(0, std::memcmp(got, b, 6));
  QJL_NetIwGetCollectedMac(got, 2);
  EXPECT_EQ(got[0], 0) << "the repeat took no slot";
  NetIw_AddCollectedMac(c);
  NetIw_AddCollectedMac(d);
  EXPECT_EQ(NetState_GetError(), 0);
  NetIw_AddCollectedMac(e);
  EXPECT_EQ(NetState_GetError(), 1);
}

TEST_F(NetIwTest, CommandNineMergesTheSlotsBelowItsFirstField) {
  Start();
  struct Case {
    u32 last;
    s32 size;
    u32 kept;
    bool asserts;
  };
  const Case cases[] = {
      {2, 36, 2, false},   // slot 2, the sender's last, is not merged
      {0, 36, 0, false},
      {9, 36, 4, true},    // past the slots: all four, and the assert
      {3, 35, 0, false},   // short payload: nothing read
  };
  for (const Case &k : cases) {
    NetIw_Free();
    caller_.deviceKind = NET_KIND_INFRARED_PAIRING;
    ASSERT_NE(NetIw_Start(&caller_, work_), &caller_);
    events_.clear();
    const NetIwCollected in = Collected(k.last, {10, 20, 30, 40});
    NetIw_RecvCollectedMacs(1, k.size, &in, nullptr, nullptr);
    u32 filled = 0;
    for (u32 s = 0; s < 4; s++) {
      u8 got[6];
      NetIw_GetCollectedMac(got, s);
      if (got[0]) filled++;
    }
    EXPECT_EQ(filled, k.kept) << "first field " << k.last << ", " << k.size << " bytes";
    EXPECT_EQ(!events_.empty(), k.asserts) << "first field " << k.last;
  }
}

TEST_F(NetIwTest, TheChangeoverEntriesAndARunningPairing) {
  // Without a pairing the caller's callback goes through unchanged and the
  // queries answer nothing.
  EXPECT_EQ(NetIw_SetCallbacks(Linked, Result, Ended), Linked);
  EXPECT_EQ(QJL_NetIwGetLinkedCount(), 0u);
  EXPECT_FALSE(QJL_NetIwFinishCollecting());
  QJL_NetIwOverrideNetId(2);
  EXPECT_EQ(events_, std::vector<std::string>{"assert no infrared pairing"});

  Start();
  EXPECT_EQ(NetIw_SetCallbacks(Linked, Result, Ended), NetIw_ConnectedCallback);
  EXPECT_FALSE(QJL_NetIwFinishCollecting()) << "only while the parent waits for its next partner";

  // The infrared link is up: the pairing runs, so a second start leaves the
  // caller's record as it is and an exit does not free the record.
  NetIw_ConnectedCallback(nullptr);
  NetFrames(1);
  QJL_NetInitParam again = caller_;
  EXPECT_EQ(NetIw_Start(&again, work_), &again);
  QJL_NetExit(nullptr);
  for (int i = 0; i < 10 && QJL_NetGetSys(); i++) NetFrames(1);
  EXPECT_TRUE(NetIw_IsRunning());
  QJL_NetIwFree();
  EXPECT_FALSE(NetIw_IsRunning());
  EXPECT_FALSE(GCTX_HIDIsSleepBlocked(32));
}

TEST_F(NetIwTest, AFreedPairingLeavesTheRunningSystemTheGamesBeacon) {
  Start();
  QJL_NetIwFree();
  const QJL_Net *net = QJL_NetGetSys();
  ASSERT_NE(net, nullptr);
  EXPECT_EQ(net->init.getBeaconData(work_), g_gameBeacon);
  EXPECT_EQ(net->init.getBeaconSize(work_), 50u);
}

} // namespace net_iw_test
