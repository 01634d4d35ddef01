// The compatibility link's records from the other machine, bounded before
// use; its stage counts; the profile handshake without a game system; and
// the negotiation callbacks.
#include <cstring>

#include "m2_test.h"
#include "m2/compatible_irc_sys.h"
#include "m2/game_data.h"
#include "m2/net_layer.h"
#include "m2/ovl.h"
#include "m2/save_control.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Drives the link's receive callbacks by hand, with no second machine: a test passes a chosen
// sender, size and payload, then reads the link's fields, the game data or a poll to see whether
// the record was taken. The fixture starts a link over fresh save and game data before each test,
// and ends and frees it afterwards. Sender 0 is this machine and sender 1 the peer, so one process
// can play both sides.
constexpr HeapID kHeap = 1;

class CompatLink : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_OvlManagerInit(0, 20, 4, 4);
    mainBackupSystemInit(0, nullptr, nullptr);
    save_ = SaveControl_Create(0);
    gd_ = GameData_Create(0);
    link_ = CompatibleIrcSys_Create(-1, gd_, kHeap);
    // The message sub-record, as the start's third step makes it.
    link_->state = 2;
    // Setting the state by hand skips the first two steps. From there the start needs two calls:
    // the first still returns false, the second completes it.
    EXPECT_FALSE(CompatibleIrcSys_StartNet(link_));
    EXPECT_TRUE(CompatibleIrcSys_StartNet(link_));
  }
  void TearDown() override {
    // Ending takes repeated calls, like starting, so it is polled until it reports true; only then
    // is the link freed.
    while (!CompatibleIrcSys_EndNet(link_)) {
    }
    // The link goes before the game data it was created with, since received profiles are written
    // there.
    CompatibleIrcSys_Free(link_);
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // This machine is 0 (the parent) with the layer down; its own handle is none.
  void *Own() { return NetHandle_GetOwn(); }
  GameData *gd_ = nullptr;
  SaveControl *save_ = nullptr;
  CompatibleIrcSys *link_ = nullptr;
};

TEST_F(CompatLink, StageIdsAreKeptOnlyFromTheTwoMachinesAtTheirSize) {
  const u32 id = 4;
  CompatibleIrcSys_RecvStageId(0, 4, &id, link_, Own());
  CompatibleIrcSys_RecvStageId(1, 4, &id, link_, Own());
  EXPECT_EQ(link_->stageIds[0], 4u);
  EXPECT_EQ(link_->stageIds[1], 4u);
  // A different value from the stored 4, so that a record wrongly kept would show.
  const u32 other = 5;
  struct {
    s32 sender, size;
  } dropped[] = {{2, 4}, {-1, 4}, {200, 4}, {1, 3}, {1, 8}};
  for (auto d : dropped) CompatibleIrcSys_RecvStageId(d.sender, d.size, &other, link_, Own());
  EXPECT_EQ(link_->stageIds[0], 4u);
  EXPECT_EQ(link_->stageIds[1], 4u);
}

TEST_F(CompatLink, TheOwnProfileUpdatesTheOwnRecordButNeverCountsAsReceived) {
  u8 profile[44] = {};
  // Each byte differs from its neighbours, so a copy from the wrong offset fails the comparison.
  // The player record is the last 32 of the 44 bytes, from byte 12 on.
  for (u32 i = 0; i < 44; i++) profile[i] = (u8)(0x30 + i);
  void *echo = CompatibleIrcSync_GetProfileBuffer(0, &link_->sync, 44);
  void *peer = CompatibleIrcSync_GetProfileBuffer(1, &link_->sync, 44);
  EXPECT_EQ(echo, link_->sync.ownEcho);
  EXPECT_EQ(peer, link_->sync.peerProfile);
  // A profile of another size, or from a third machine, has no place.
  EXPECT_EQ(CompatibleIrcSync_GetProfileBuffer(1, &link_->sync, 43), nullptr);
  EXPECT_EQ(CompatibleIrcSync_GetProfileBuffer(2, &link_->sync, 44), nullptr);

  // The bytes are put into the buffer the link handed out before the receive callback is told of
  // them.
  std::memcpy(echo, profile, 44);
  CompatibleIrcSync_RecvProfile(0, 44, echo, &link_->sync, Own());
  EXPECT_EQ(link_->sync.profileReceived, 0u);
  EXPECT_EQ(std::memcmp(GameData_GetPlayerInfoByNetID(gd_, 0), profile + 12, 32), 0);

  // Changes the player record's first byte from 0x3C to 0x77, so the peer's record can't match by
  // holding this machine's.
  profile[12] = 0x77;
  std::memcpy(peer, profile, 44);
  CompatibleIrcSync_RecvProfile(1, 44, peer, &link_->sync, Own());
  EXPECT_EQ(link_->sync.profileReceived, 1u);
  EXPECT_EQ(std::memcmp(GameData_GetPlayerInfoByNetID(gd_, 1), profile + 12, 32), 0);
  u8 got[44];
  CompatibleIrcSys_GetPeerProfile(link_, got);
  EXPECT_EQ(std::memcmp(got, profile, 44), 0);

  // A short one from the peer changes nothing.
  link_->sync.profileReceived = 0;
  CompatibleIrcSync_RecvProfile(1, 20, peer, &link_->sync, Own());
  EXPECT_EQ(link_->sync.profileReceived, 0u);
}

TEST_F(CompatLink, WithoutAGameSystemTheProfilesAreDoneAtOnceAndThePeersStays) {
  // The fill shows that finishing at once leaves the peer's buffer untouched.
  std::memset(link_->sync.peerProfile, 0x5A, 44);
  EXPECT_TRUE(CompatibleIrcSys_ExchangeProfiles(link_, nullptr));
  u8 got[44];
  CompatibleIrcSys_GetPeerProfile(link_, got);
  for (u8 b : got) EXPECT_EQ(b, 0x5A);
}

TEST_F(CompatLink, PeerMessagesActOnlyFromThePeerAtTheirSize) {
  const u32 sel[2] = {3, 1200};
  CompatibleIrcSync_RecvSelection(0, 8, sel, &link_->sync, Own());  // its own
  CompatibleIrcSync_RecvSelection(1, 4, sel, &link_->sync, Own());  // short
  EXPECT_FALSE(CompatibleIrcSys_PollSelection(link_));
  CompatibleIrcSync_RecvSelection(1, 8, sel, &link_->sync, Own());
  EXPECT_TRUE(CompatibleIrcSys_PollSelection(link_));
  EXPECT_FALSE(CompatibleIrcSys_PollSelection(link_)) << "the poll consumes it";
  // The poll clears only the arrival mark; the two words, 3 and 1200, stay readable afterwards.
  EXPECT_EQ(link_->sync.recvSelection, 3u);
  EXPECT_EQ(link_->sync.recvElapsed, 1200u);

  const u32 zero = 0;
  CompatibleIrcSync_RecvPing(0, 4, &zero, &link_->sync, Own());
  EXPECT_FALSE(CompatibleIrcSys_PollPing(link_));
  CompatibleIrcSync_RecvPing(1, 4, &zero, &link_->sync, Own());
  EXPECT_TRUE(CompatibleIrcSys_PollPing(link_));
}

TEST_F(CompatLink, ThePendingCountIsSignedByWhoIsAhead) {
  const u32 two = 2;
  // Own 1 against the peer's 2 gives -1; own 3 against the same 2 gives 1.
  CompatibleIrcSys_SetCount(link_, 1);
  CompatibleIrcSys_RecvCount(1, 4, &two, link_, Own());
  EXPECT_EQ(CompatibleIrcSys_GetPendingCount(link_), -1) << "the peer is ahead";
  CompatibleIrcSys_SetCount(link_, 3);
  EXPECT_EQ(CompatibleIrcSys_GetPendingCount(link_), 1) << "this machine is ahead";
  CompatibleIrcSys_RecvCount(0, 4, &two, link_, Own());  // its own is ignored
  CompatibleIrcSys_RecvCount(1, 2, &two, link_, Own());  // short
  EXPECT_EQ(link_->recvCount, 2u);
  CompatibleIrcSys_ResetCounts(link_);
  EXPECT_EQ(CompatibleIrcSys_GetPendingCount(link_), 0);
}

TEST_F(CompatLink, TheStageCountIsResentEvery182Frames) {
  // The second round shows that the timer starts again from 0 and the period keeps its length. The
  // pair test's limit of 3 * 182 frames rests on this period.
  for (u32 round = 0; round < 2; round++) {
    for (u32 f = 1; f <= 181; f++) CompatibleIrcSys_Update(link_);
    EXPECT_EQ(link_->resendTimer, 181u) << "no resend within the period";
    CompatibleIrcSys_Update(link_);
    EXPECT_EQ(link_->resendTimer, 0u) << "the 182nd frame resends";
  }
}

TEST_F(CompatLink, ConnectedNeedsTwoNegotiatedMachinesAndADisconnectClearsIt) {
  CompatibleIrcSys_OnNegotiated(link_, 0);
  // The same machine reported twice still counts as one, so the link needs both 0 and 1 to be
  // connected.
  CompatibleIrcSys_OnNegotiated(link_, 0);
  EXPECT_EQ(CompatibleIrcSys_IsConnected(link_), 0u);
  CompatibleIrcSys_OnNegotiated(link_, 99);  // no such machine
  EXPECT_EQ(CompatibleIrcSys_IsConnected(link_), 0u);
  CompatibleIrcSys_OnNegotiated(link_, 1);
  EXPECT_EQ(CompatibleIrcSys_IsConnected(link_), 1u);
  CompatibleIrcSys_OnDisconnect(link_, 1);
  EXPECT_EQ(CompatibleIrcSys_IsConnected(link_), 0u);
}

} // namespace
