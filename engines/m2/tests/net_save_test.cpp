// Saving while linked, over the network layer on a loopback device: this
// machine is the parent, machine 1 a peer whose timing points a case sends.
// Every phase waits for the peer; an error before the commit cancels the
// save, one after it does not.
#include <cstring>
#include <string>
#include <vector>

#include "game_system_fixture.h"
#include "m2/game_data.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/net_save.h"
#include "m2/qjl_net.h"
#include "m2/save_control.h"
#include "net_loopback.h"
#include "romfix/romfix.h"

namespace net_save_test {

using namespace QZ_NS;
using romfix::Bytes;

using netloop::Frame;
using netloop::Frames;
using netloop::Peer;

u32 gCallbacks;
void CountCallback(void *work) { ++*(u32 *)work; }

class NetSaveTest : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    QJL_NetErrInit(1);
    ASSERT_TRUE(netloop::StartPair());
    gd_ = GSYS_GetGameData(&sys_);
    gCallbacks = 0;
  }
  void TearDown() override {
    if (save_) NetSave_Free(save_);
    EXPECT_TRUE(netloop::StopLink());
    GameSystemTest::TearDown();
  }
  // Machine 1 reaches the save's timing point `number`.
  Bytes PeerAt(u32 number) {
    const u32 n = number + NETSAVE_TIMING_PAIR * 256;
    return Peer(romfix::NetCommand(7, 255, {(u8)n, (u8)(n >> 8), 255, 0}));
  }
  // One game frame: the layer, the save, the error poll.
  BOOL Update(const Bytes &peer = {}) {
    Frame(peer);
    const BOOL done = NetSave_Update(save_);
    QJL_NetErrUpdate();
    return done;
  }
  // Frames with the peer silent: false if the save finished meanwhile.
  bool Settle(int frames = 150) {
    for (int i = 0; i < frames; i++)
      if (Update()) return false;
    return true;
  }
  // Lets the peer reach the first `points` of the save's timing points.
  bool PeerReaches(u32 points) {
    static const u32 kPoints[] = {NETSAVE_TIMING_START, NETSAVE_TIMING_WRITTEN, NETSAVE_TIMING_WAITED,
                                  NETSAVE_TIMING_END};
    for (u32 i = 0; i < points; i++) {
      if (Update(PeerAt(kPoints[i]))) return false;
      if (!Settle()) return false;
      // The commit writes both copies: it takes a while.
      for (int f = 0; i == 2 && save_->gameData && f < 5000; f++)
        if (Update()) return false;
    }
    return true;
  }
  static bool SaveOnCardIsWhole() { return SaveControl_Reload(SaveControlWork) == SAVE_LOAD_OK; }
  GameData *gd_ = nullptr;
  NetSave *save_ = nullptr;
};

TEST_F(NetSaveTest, EachPhaseWaitsForThePeerAndTheSaveCommitsOnce) {
  save_ = NetSave_CreateWithCallback(1, gd_, CountCallback, &gCallbacks);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(gd_->saveInProgress, 0) << "no write before the peer is at the start";
  EXPECT_EQ(SaveControl_GetBytesWritten(SaveControlWork), 0u);

  EXPECT_FALSE(Update(PeerAt(NETSAVE_TIMING_START)));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(gd_->saveInProgress, 1) << "written up to the commit, then it waits";
  const u32 written = SaveControl_GetBytesWritten(SaveControlWork);
  EXPECT_GT(written, 0u);
  EXPECT_EQ(gCallbacks, 0u);

  EXPECT_FALSE(Update(PeerAt(NETSAVE_TIMING_WRITTEN)));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(gd_->saveInProgress, 1) << "the commit waits for the peer's pause";
  EXPECT_EQ(SaveControl_GetBytesWritten(SaveControlWork), written);

  ASSERT_TRUE(PeerReaches(0) && Update(PeerAt(NETSAVE_TIMING_WAITED)) == FALSE);
  for (int f = 0; save_->gameData && f < 5000; f++) ASSERT_FALSE(Update());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(gd_->saveInProgress, 0) << "committed";
  EXPECT_EQ(save_->gameData, nullptr);
  EXPECT_GT(SaveControl_GetBytesWritten(SaveControlWork), written);
  EXPECT_GE(gCallbacks, 1u);
  const u32 callbacks = gCallbacks;

  bool done = Update(PeerAt(NETSAVE_TIMING_END));
  for (int i = 0; i < 8 && !done; i++) done = Update();
  EXPECT_TRUE(done);
  EXPECT_EQ(gCallbacks, callbacks) << "the callback runs only while the commit is written";
  EXPECT_TRUE(NetSave_Update(save_)) << "finished stays finished";
}

struct ErrorCase {
  const char *at;
  u32 peerPoints;  // timing points the peer has reached
  bool inFinish;   // stop in the commit's first frame
  bool committed;
  bool cardWhole;  // the commit's first frame already completes the first copy
};
const ErrorCase kErrorCases[] = {
    {"WaitingToStart", 0, false, false, false},
    {"WrittenWaitingForThePeer", 1, false, false, false},
    {"InThePause", 2, false, false, false},
    {"WritingTheCommit", 2, true, false, true},
    {"CommittedWaitingForTheEnd", 3, false, true, true},
};

class NetSaveError : public NetSaveTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(NetSaveError, CancelsTheSaveOnlyBeforeTheCommit) {
  const ErrorCase &c = GetParam();
  save_ = NetSave_CreateWithCallback(1, gd_, CountCallback, &gCallbacks);
  ASSERT_TRUE(PeerReaches(c.peerPoints));
  if (c.inFinish) {
    Frame(PeerAt(NETSAVE_TIMING_WAITED));
    for (int i = 0; i < 40 && gCallbacks == 0; i++) {
      ASSERT_FALSE(NetSave_Update(save_));
      Frame();
    }
    ASSERT_EQ(gCallbacks, 1u);
    ASSERT_EQ(gd_->saveInProgress, 1) << "the commit is not through yet";
  }
  EXPECT_EQ(save_->gameData == nullptr, c.committed);
  NetState_SetError(7);  // the link breaks
  QJL_NetErrUpdate();
  ASSERT_NE(QJL_NetErrCheck(), 0u);
  EXPECT_TRUE(NetSave_Update(save_));
  EXPECT_EQ(gd_->saveInProgress, 0);
  const u32 written = SaveControl_GetBytesWritten(SaveControlWork);
  for (int i = 0; i < 20; i++) EXPECT_TRUE(NetSave_Update(save_));
  EXPECT_EQ(SaveControl_GetBytesWritten(SaveControlWork), written) << "nothing is written after the error";
  EXPECT_EQ(SaveOnCardIsWhole(), c.cardWhole);
}

INSTANTIATE_TEST_SUITE_P(Phases, NetSaveError, testing::ValuesIn(kErrorCases),
                         [](const testing::TestParamInfo<ErrorCase> &i) { return std::string(i.param.at); });

// A write the card refuses ends the save; the peer still gets every timing
// point, so both machines come to the end.
TEST_F(NetSaveTest, ACardThatFailsTheWriteStillLetsBothMachinesFinish) {
  save_ = NetSave_Create(1, gd_);
  m2test::gCardResult = 1;
  ASSERT_TRUE(PeerReaches(3));
  m2test::gCardResult = 0;
  EXPECT_EQ(gd_->saveInProgress, 0);
  EXPECT_EQ(save_->gameData, nullptr);
  bool done = Update(PeerAt(NETSAVE_TIMING_END));
  for (int i = 0; i < 8 && !done; i++) done = Update();
  EXPECT_TRUE(done);
}

} // namespace net_save_test
