// The Wi-Fi club's process on its own manager, offline: how each kind of
// entry ends, the frames its failure and leaving states hold, the pending
// connection's limit and the music's volume fade.
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "m2_test.h"
#include "m2/event_wifi_club.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/regulation.h"
#include "m2/vsk.h"
#include "m2/wifi_p2p_match_proc.h"
#include "m2/wifi_p2p_match_states.h"
#include "m2/wifi_status.h"
#include "net_online_seen.h"

namespace {

using namespace QZ_NS;
using m2test::M2Test;
using net_online_test::gSeen;

class WifiP2PMatch : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    std::memset(&status_, 0, sizeof status_);
    param_ = {};
    param_.status = &status_;
    param_.gameData = gd_;
    param_.save = GameData_GetSaveControl(gd_);
    param_.parties[0] = VoskParty_Create(1);
    param_.parties[1] = VoskParty_Create(1);
    param_.regulation = Regulation_Create(1);
    gSeen = {};
  }
  void TearDown() override {
    gSeen = {};
    QJL_HeapFree(param_.parties[0]);
    QJL_HeapFree(param_.parties[1]);
    QJL_HeapFree(param_.regulation);
    GameData_Free(gd_);
    M2Test::TearDown();
  }
  // Runs the club on a manager of its own; the frames it took, or -1 when it
  // was still running after `max`.
  int RunClub(int max = 100) {
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, 0, &WIFICLUB_PROC_FUNCTIONS, &param_);
    int frames = 0;
    while (mgr->current && frames < max) {
      QJL_ProcMgrUpdate(mgr);
      frames++;
    }
    const bool ended = mgr->current == nullptr;
    QJL_ProcMgrFree(mgr);
    return ended ? frames : -1;
  }
  // A work record for a state on its own: no room, no network.
  std::unique_ptr<WifiP2PMatchWork> Work() {
    auto wk = std::make_unique<WifiP2PMatchWork>();
    std::memset(wk.get(), 0, sizeof *wk);
    wk->param = &param_;
    wk->myStatus = &status_;
    wk->gameData = gd_;
    wk->friends = GameData_GetWifiList(gd_);
    wk->pendingPartner = -1;
    return wk;
  }
  // Steps the state until it moves on; the frames it stayed, or -1.
  static int Frames(WifiP2PMatchWork *wk, int max) {
    const u32 start = wk->seq;
    for (int n = 1; n <= max; n++) {
      if (sWifiP2PMatchSeqFuncs[wk->seq](wk, 0) == WIFI_P2PMATCH_SEQ_END) return n;
      if (wk->seq != start) return n;
    }
    return -1;
  }
  GameData *gd_ = nullptr;
  WIFI_STATUS status_{};
  WifiClubParam param_{};
};

// Every entry, offline, ends at its first step with a connection error and
// gives the club's heap back; only a first entry, or one after an error,
// fills the own status again.
TEST_F(WifiP2PMatch, EveryEntryOfflineEndsWithAConnectionErrorAndOnlyAFreshOneRefillsTheStatus) {
  struct Case {
    s32 result;
    u8 kind;
    bool refilled;
  } cases[] = {
      {0, 0, true},   // first entry
      {1, 0, true},   // after a connection error: afresh
      {7, 1, false},  // after a battle it recruited for
      {6, 3, false},  // after a trade in a direct call
  };
  for (const Case &c : cases) {
    status_ = {};
    status_.status = 4;
    status_.gameMode = 9;
    param_.resultCode = c.result;
    param_.connectKind = c.kind;
    param_.partnerNo = 5;
    param_.friendIndex = 17;
    const u32 free1 = QJL_HeapGetFreeSize(1);
    // A fresh entry publishes the free status, whose music fade the exit waits out.
    const int frames = RunClub();
    EXPECT_GT(frames, 0) << c.result;
    EXPECT_LE(frames, c.refilled ? 10 : 4) << c.result;
    EXPECT_EQ(param_.resultCode, WIFI_P2PMATCH_RESULT_ERROR) << c.result;
    EXPECT_EQ(param_.connectKind, c.kind) << c.result;
    EXPECT_EQ(param_.friendIndex, 17) << "offline the friend index stays";
    EXPECT_EQ(QJL_HeapGetFreeSize(1), free1) << c.result;
    EXPECT_EQ(status_.status, c.refilled ? 1 : 4) << c.result;
    EXPECT_EQ(status_.gameMode, c.refilled ? 2 : 9) << c.result;
  }
}

// The failure and leaving states hold for their frames, then move on; with
// no room built they leave the connection for the login wait.
TEST_F(WifiP2PMatch, FailureAndLeavingStatesHoldTheirFramesThenMoveOn) {
  struct Case {
    u32 state;
    s32 timer;
    int frames;
    u32 next;
  } cases[] = {
      {19, 30, 30, 57},   // connect failed: the message held 30 frames
      {57, 20, 21, 9},    // disconnect wait: 20 frames, then leaves
      {21, 30, 30, 9},    // connect error, no room: leaves the connection
      {145, 0, 241, 9},   // cut connection: 240 frames, then leaves
      {52, 30, 30, 26},   // disconnect end: the last message held
      {136, 0, 1, 19},    // calling a friend who is not online: given up at once
      {9, 0, -1, 9},      // the login wait has no limit of its own
  };
  for (const Case &c : cases) {
    auto wk = Work();
    wk->seq = c.state;
    wk->timer = c.timer;
    wk->callInProgress = 3;
    EXPECT_EQ(Frames(wk.get(), 400), c.frames) << c.state;
    EXPECT_EQ(wk->seq, c.next) << c.state;
  }
  // Leaving: the end state finishes the club once the network is down.
  auto wk = Work();
  wk->seq = 26;
  EXPECT_EQ(sWifiP2PMatchSeqFuncs[26](wk.get(), 0), WIFI_P2PMATCH_SEQ_END);
}

// A connection pending in the room more than 3600 frames is an error for the
// frame step: recorded once the limit is passed, not before.
TEST_F(WifiP2PMatch, APendingConnectionRecordsItsErrorAfter3600Frames) {
  auto wk = Work();
  wk->seq = 11;
  wk->pendingPartner = 4;
  gSeen.on = true;
  for (int n = 0; n < 3600; n++) sWifiP2PMatchSeqFuncs[11](wk.get(), 0);
  EXPECT_TRUE(gSeen.reasons.empty());
  sWifiP2PMatchSeqFuncs[11](wk.get(), 0);
  EXPECT_EQ(gSeen.reasons, std::vector<s32>({WIFI_P2PMATCH_ERROR_PENDING}));
  EXPECT_EQ(wk->seq, 11u);
}

// The music's volume moves in six steps to its target; a fade to the target
// already set does nothing.
TEST_F(WifiP2PMatch, TheMusicFadesInSixStepsAndARepeatedTargetIsIgnored) {
  struct Case {
    u8 from, to;
    std::vector<u8> steps;
  } cases[] = {
      {0, 127, {22, 43, 64, 85, 106, 127}},
      {127, 42, {112, 98, 84, 70, 56, 42}},
      {42, 0, {35, 28, 21, 14, 7, 0}},
  };
  for (const Case &c : cases) {
    auto wk = Work();
    wk->bgmVolume = c.from;
    wk->bgmVolumeTarget = c.from;
    WifiP2PMatch_BgmVolumeFadeStart(wk.get(), c.to);
    std::vector<u8> seen;
    while (!WifiP2PMatch_BgmVolumeFadeMain(wk.get())) seen.push_back(wk->bgmVolume);
    EXPECT_EQ(seen, c.steps) << (int)c.from << " to " << (int)c.to;
    WifiP2PMatch_BgmVolumeFadeStart(wk.get(), c.to);
    EXPECT_TRUE(WifiP2PMatch_BgmVolumeFadeMain(wk.get()));
  }
}

} // namespace
