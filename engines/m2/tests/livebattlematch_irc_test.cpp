// The live competition's infrared side without a partner: what the four
// command rows take from the other machine, the link's refusal, the cancel
// before the network is up, and the delivery's set-up and abandon.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "m2/assert.h"
#include "m2/delivery.h"
#include "m2/edition.h"
#include "m2/livebattlematch_irc.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/qjl_net.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/wifibattlematch_sys.h"

namespace livebattlematch_irc_test {

using namespace QZ_NS;
using m2test::M2Test;

// Drives the live competition's infrared object on one machine by calling its receive callbacks
// and its link, cancel and delivery steps directly, then reading the flags and state they leave. A
// payload goes through a callback into the object's receive buffer and raises a flag; the matching
// Take call answers it and lowers the flag. The fixture makes a new object for each test, and its
// builders give payloads the callbacks accept, so that a test can spoil one property at a time.
constexpr HeapID kLiveIrcHeap = 1;

class LiveIrc : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    irc_ = LiveBattleMatchIrc_Create(nullptr, kLiveIrcHeap);
  }
  void TearDown() override {
    LiveBattleMatchIrc_Delete(irc_);
    M2Test::TearDown();
  }
  // This machine is 0 with the layer down: its own handle is none.
  void *Own() { return NetHandle_GetOwn(); }
  // Capacity is the only field set, so the party is valid with a count of 0. The header is filled
  // in a local and copied in, and the rest of the PARTY_SIZE bytes stay zero.
  static std::vector<u8> EmptyParty() {
    std::vector<u8> b(PARTY_SIZE, 0);
    VoskParty p;
    std::memset(&p, 0, sizeof p);
    p.capacity = PARTY_SLOTS;
    std::memcpy(b.data(), &p, sizeof p);
    return b;
  }
  // A record the player callback accepts: a name ended by 0xFFFF, the expected version and a valid
  // party. The 77 is a marker that a later test reads back.
  static std::vector<u8> Record() {
    std::vector<u8> b(WBM_LINK_PLAYER_SIZE, 0);
    auto *r = (WifiBattleMatchLinkPlayer *)b.data();
    const u16 name[] = {'K', 'i', 't', 0xFFFF};
    std::memcpy(r->info.name, name, sizeof name);
    r->cupNo = 77;
    r->recVersion = WBM_RECORDING_VERSION;
    std::vector<u8> party = EmptyParty();
    std::memcpy(r->party, party.data(), PARTY_SIZE);
    return b;
  }
  LiveBattleMatchIrc *irc_ = nullptr;
};

TEST_F(LiveIrc, EachCommandIsTakenOnlyFromThePartnerAtItsExactSize) {
  // Only its address matters: it is a handle that differs from what Own() returns.
  int fakeHandle = 0;
  struct Row {
    const char *what;
    NetRecvFunc recv;
    u32 flag;
    std::vector<u8> payload;
  };
  const u32 one = 1;
  std::vector<u8> ready(4);
  std::memcpy(ready.data(), &one, 4);
  const std::vector<Row> rows = {
      {"player record", LiveBattleMatchIrc_RecvPlayerData, LIVE_IRC_RECV_PLAYER, Record()},
      {"team", LiveBattleMatchIrc_RecvParty, LIVE_IRC_RECV_PARTY, EmptyParty()},
      {"ready word", LiveBattleMatchIrc_RecvReady, LIVE_IRC_RECV_READY, ready},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    // The long case gets a buffer that really has n + 1 bytes, so a callback that reads the size
    // it is told stays inside the vector.
    std::vector<u8> longer = row.payload;
    longer.push_back(0);
    const s32 n = (s32)row.payload.size();
    row.recv(0, n, row.payload.data(), irc_, Own());  // the own machine's
    row.recv(1, n, row.payload.data(), irc_, &fakeHandle);  // not through the own handle
    row.recv(1, n - 1, row.payload.data(), irc_, Own());  // short
    row.recv(1, n + 1, longer.data(), irc_, Own());  // long
    // One check covers all four bad commands. For the ready word, n is 4, so the bad sizes are 3
    // and 5.
    EXPECT_EQ(irc_->received[row.flag], 0);
    row.recv(1, n, row.payload.data(), irc_, Own());
    EXPECT_EQ(irc_->received[row.flag], 1);
  }
  // Each take answers once and clears its flag.
  void *record = nullptr;
  EXPECT_TRUE(LiveBattleMatchIrc_TakePlayerData(irc_, &record));
  EXPECT_EQ(record, (void *)irc_->recvBuffer);
  EXPECT_FALSE(LiveBattleMatchIrc_TakePlayerData(irc_, &record));
  // The team's bytes are not compared: the ready word came later into the same buffer, so only the
  // flag can be relied on here.
  std::vector<u8> team(PARTY_SIZE, 0xAA);
  EXPECT_TRUE(LiveBattleMatchIrc_TakeParty(irc_, team.data()));
  EXPECT_FALSE(LiveBattleMatchIrc_TakeParty(irc_, team.data()));
  u32 word = 9;
  EXPECT_TRUE(LiveBattleMatchIrc_TakeReady(irc_, &word));
  EXPECT_EQ(word, 1u) << "the last command landed in the shared buffer";
  EXPECT_FALSE(LiveBattleMatchIrc_TakeReady(irc_, &word));
}

TEST_F(LiveIrc, ARecordOrTeamThatRunsPastItsSlotsIsDroppedAndANameWithoutEndIsHeld) {
  std::vector<u8> rec = Record();
  auto *r = (WifiBattleMatchLinkPlayer *)rec.data();
  VoskParty p;
  std::memcpy(&p, r->party, sizeof p);
  // Capacity and count: 6/7 holds more than its capacity, 7/7 agrees with itself but claims a
  // seventh slot, and 6/-1 has a negative count.
  for (auto bad : {std::pair<s32, s32>{6, 7}, {7, 7}, {6, -1}}) {
    p.capacity = bad.first;
    p.count = bad.second;
    // The same spoiled party goes out twice, inside the record and alone as the team, as both
    // callbacks must check it.
    std::memcpy(r->party, &p, sizeof p);
    LiveBattleMatchIrc_RecvPlayerData(1, (s32)rec.size(), rec.data(), irc_, Own());
    LiveBattleMatchIrc_RecvParty(1, PARTY_SIZE, r->party, irc_, Own());
    EXPECT_EQ(irc_->received[LIVE_IRC_RECV_PLAYER], 0) << bad.first << "/" << bad.second;
    EXPECT_EQ(irc_->received[LIVE_IRC_RECV_PARTY], 0) << bad.first << "/" << bad.second;
  }

  // The loop left a bad party in the record, which would drop it before the name mattered. The
  // pointer is taken again because the assignment can replace the vector's storage.
  rec = Record();
  r = (WifiBattleMatchLinkPlayer *)rec.data();
  for (u16 &c : r->info.name) c = 'A';
  LiveBattleMatchIrc_RecvPlayerData(1, (s32)rec.size(), rec.data(), irc_, Own());
  void *got = nullptr;
  ASSERT_TRUE(LiveBattleMatchIrc_TakePlayerData(irc_, &got));
  const auto *kept = (const WifiBattleMatchLinkPlayer *)got;
  bool ends = false;
  for (u16 c : kept->info.name) ends |= c == QJL_StrBufGetTerminator();
  EXPECT_TRUE(ends) << "the name ends inside its field";
  EXPECT_EQ(kept->cupNo, 77u) << "the rest of the record is kept";
}

// The limit is inclusive, and the size is signed, so a negative one has to be turned down as well.
TEST_F(LiveIrc, TheBufferGivesNoPlaceForMoreThanItHolds) {
  EXPECT_EQ(LiveBattleMatchIrc_GetRecvBuffer(1, irc_, (s32)LIVE_IRC_RECV_BUFFER), irc_->recvBuffer);
  EXPECT_EQ(LiveBattleMatchIrc_GetRecvBuffer(1, irc_, (s32)LIVE_IRC_RECV_BUFFER + 1), nullptr);
  EXPECT_EQ(LiveBattleMatchIrc_GetRecvBuffer(1, irc_, -1), nullptr);
}

TEST_F(LiveIrc, APartnerOfAnotherKindRefusesTheLinkEvenInTheFrameItNegotiates) {
  EXPECT_FALSE(NetCommand_HasCallback(LIVE_IRC_CMD_PLAYER)) << "no table without the network";
  EXPECT_TRUE(LiveBattleMatchIrc_OnLinkChanged(3, 3));
  EXPECT_TRUE(LiveBattleMatchIrc_IsLinked());
  irc_->state = 4;  // connecting
  EXPECT_FALSE(LiveBattleMatchIrc_OnLinkChanged(3, 5)) << "its frames are dropped";
  // A refusal takes two steps: the first moves to state 6 and still answers running, the second
  // reports it. A caller has to keep stepping to learn of it.
  EXPECT_EQ(LiveBattleMatchIrc_StepLink(irc_), LIVE_IRC_LINK_RUNNING);
  EXPECT_EQ(irc_->state, 6);
  EXPECT_EQ(LiveBattleMatchIrc_StepLink(irc_), LIVE_IRC_LINK_REFUSED);
}

TEST_F(LiveIrc, ACancelBeforeTheNetworkIsUpEndsAtOnceWithoutATable) {
  for (s32 state : {0, 1}) {
    irc_->state = state;
    LiveBattleMatchIrc_CancelLink(irc_);
    EXPECT_FALSE(NetCommand_HasCallback(LIVE_IRC_CMD_PLAYER));
    EXPECT_FALSE(LiveBattleMatchIrc_StepCancel(irc_)) << "the first step sees no network";
    EXPECT_TRUE(LiveBattleMatchIrc_StepCancel(irc_));
  }
}

TEST_F(LiveIrc, TheDeliveryAsksForTheEntryOfThisEdition) {
  u8 entry[LIVE_IRC_ENTRY_SIZE];
  DeliverySetup s;
  LiveBattleMatchIrc_FillDeliverySetup(irc_, entry, &s);
  EXPECT_EQ(s.deliveryId, 48u);
  EXPECT_EQ(s.heapId, kLiveIrcHeap);
  EXPECT_EQ(s.entryCount, 1u);
  EXPECT_EQ(s.entries[0].size, 352u);
  EXPECT_EQ(s.entries[0].data, (void *)entry);
  // One bit for each edition: 23 gives 1 << 23, which is 0x800000, and otherwise 1 << 22, which is
  // 0x400000.
  EXPECT_EQ(s.entries[0].mask, QZ_EDITION == 23 ? 0x800000u : 0x400000u);

  // Abandoned before anything came: the receiver goes, the step ends.
  LiveBattleMatchIrc_StartDelivery(irc_, entry);
  ASSERT_NE(irc_->delivery, nullptr);
  EXPECT_EQ(LiveBattleMatchIrc_StepDelivery(irc_, nullptr), LIVE_IRC_DELIVERY_RUNNING);
  LiveBattleMatchIrc_ResetDeliveryEnd(irc_);
  bool done = false;
  // The cap of 600 passes turns an end that never comes into a failed check rather than a hang.
  for (int f = 0; f < 600 && !done; f++) {
    QJL_NetMainWhileWaiting();
    done = LiveBattleMatchIrc_StepDeliveryEnd(irc_, nullptr);
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(irc_->delivery, nullptr);
}

} // namespace livebattlematch_irc_test
