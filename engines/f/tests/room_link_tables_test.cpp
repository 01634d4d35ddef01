// The trade room's and record mixing's link messages through their
// registered command tables, as the link hands them over (the comm layer
// itself is a stand-in): this console and its partner swap parties, mirror
// cursors and copy ribbons; the record mixing host lets players enter and
// join and everyone sends its records; bad messages are dropped whole.
#include "f/room_link_tables.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "f/field_system.h"
#include "f/heap.h"
#include "f/minor_save_blocks.h"
#include "f/save_data.h"
#include "link_fakes.h"
#include "voskel_fixture.h"

using namespace QZ_NS;

namespace f_room_link_tables_test {

using Bytes = std::vector<u8>;

// A message a peer may send that must be dropped.
struct BadMessage {
  const char *what;
  int cmd, sender;
  Bytes m;
};

struct MixEvent {
  u32 event, argument;
  bool entry;
  bool operator==(const MixEvent &) const = default;
};
// Set by the record mixing cases: the events seen, the screen's and the
// wireless group.
bool gMixing = false;
std::vector<MixEvent> gMixEvents;
u32 gScreenMembers = 0, gWirelessBits = 1;

}  // namespace f_room_link_tables_test

extern "C" {
using namespace f_room_link_tables_test;
void __real__ZN3kov18RecordMixing_EventEPNS_12RecordMixingEjj(RecordMixing *, u32, u32);
void __wrap__ZN3kov18RecordMixing_EventEPNS_12RecordMixingEjj(RecordMixing *state, u32 event, u32 argument) {
  if (gMixing) gMixEvents.push_back({event, argument, false});
  __real__ZN3kov18RecordMixing_EventEPNS_12RecordMixingEjj(state, event, argument);
}
void __real__ZN3kov23RecordMixing_EntryEventEPNS_12RecordMixingEjj(RecordMixing *, u32, u32);
void __wrap__ZN3kov23RecordMixing_EntryEventEPNS_12RecordMixingEjj(RecordMixing *state, u32 event, u32 argument) {
  if (gMixing) gMixEvents.push_back({event, argument, true});
  __real__ZN3kov23RecordMixing_EntryEventEPNS_12RecordMixingEjj(state, event, argument);
}
u32 __real__ZN3kov27RecordMixing_GetMemberCountEPNS_12RecordMixingE(RecordMixing *);
u32 __wrap__ZN3kov27RecordMixing_GetMemberCountEPNS_12RecordMixingE(RecordMixing *state) {
  return gMixing ? gScreenMembers : __real__ZN3kov27RecordMixing_GetMemberCountEPNS_12RecordMixingE(state);
}
u32 __real__ZN3kov34WirelessManager_GetConnectedBitmapEv(void);
u32 __wrap__ZN3kov34WirelessManager_GetConnectedBitmapEv(void) {
  return gMixing ? gWirelessBits : __real__ZN3kov34WirelessManager_GetConnectedBitmapEv();
}
}

namespace f_room_link_tables_test {

class TradeRoomLink : public ftest::VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    WriteSave(romfix::FSaveErased());
    fs_.saveData = SaveData_Init();
    ASSERT_NE(fs_.saveData, nullptr);
    ASSERT_TRUE(Heap_Create(3, TRADE_ROOM_KIBLET_HEAP, 0x4000));
    Make(&own_.voskel[0], fkit::kSpeciesMixed, 12);
    own_.capacity = PARTY_SIZE_MAX, own_.currentCount = 1;
    Make(&partner_.voskel[0], fkit::kSpeciesMale, 20);
    Make(&partner_.voskel[1], fkit::kSpeciesMale, 21);
    partner_.capacity = PARTY_SIZE_MAX, partner_.currentCount = 2;
    Kiblet_Init(&kiblet_);
    room_.ownParty = &own_;
    room_.kiblet = &kiblet_;
    TradeRoom_AttachToFieldSystem(&fs_, &room_);
    savedClub_ = gFieldLeastClub;
    gFieldLeastClub.connected = 3;
    ftest::gLinkComm = &comm_;
    TradeRoom_RegisterCommHandlers(&fs_);
    ASSERT_EQ(comm_.table, TradeRoom_CommCommands());
  }
  void TearDown() override {
    ftest::gLinkComm = nullptr;
    gFieldLeastClub = savedClub_;
    Heap_Destroy(TRADE_ROOM_KIBLET_HEAP);
    VoskelTest::TearDown();
  }
  // A message to the command, a large one through the sender's area.
  void Deliver(int sender, int cmd, const Bytes &m) {
    const CommCmdTable &row = comm_.table[cmd - TRADE_ROOM_FIRST_CMD];
    void *buffer = row.buffer ? row.buffer(sender, comm_.context) : nullptr;
    if (buffer && m.size() <= TRADE_ROOM_PARTY_BYTES) std::memcpy(buffer, m.data(), m.size());
    else buffer = nullptr;
    row.recv(sender, (int)m.size(), buffer ? buffer : (void *)m.data(), comm_.context);
  }
  static Bytes Of(const void *p, size_t n) { return Bytes((const u8 *)p, (const u8 *)p + n); }
  Party own_{}, partner_{};
  Kiblet kiblet_{};
  TradeRoom room_{};
  FieldSystem fs_{};
  ftest::LinkComm comm_;
  LeastClubLink savedClub_{};
};

// Id 1 sends first; the host answers with its party; id 1, with the whole
// party in, acknowledges once. Each side ignores its own echo.
TEST_F(TradeRoomLink, PartiesSwapHostAnswersAndTheClientAcknowledgesOnce) {
  comm_.netId = 0;
  Deliver(0, 22, Of(&own_, sizeof own_));
  EXPECT_EQ(room_.partyChunksReceived, 0u) << "the own echo";
  Deliver(1, 22, Of(&partner_, sizeof partner_));
  EXPECT_EQ(std::memcmp(&room_.partnerParty, &partner_, sizeof partner_), 0);
  EXPECT_EQ(room_.partyChunksReceived, 1u);
  EXPECT_EQ(room_.partyChunksSent, 1u);
  ASSERT_EQ(comm_.sent.size(), 1u);
  EXPECT_EQ(comm_.sent[0].first, 22);
  EXPECT_EQ(comm_.sent[0].second, Of(&own_, sizeof own_));

  comm_.sent.clear();
  room_ = TradeRoom{};
  room_.ownParty = &own_, room_.partyChunksSent = 1;
  comm_.netId = 1;
  for (int i = 0; i < 2; i++) Deliver(0, 22, Of(&partner_, sizeof partner_));
  ASSERT_EQ(comm_.sent.size(), 1u) << "the repeat acknowledgement is not sent";
  EXPECT_EQ(comm_.sent[0].first, 27);
  EXPECT_EQ(comm_.sent[0].second, Bytes{0});
  Deliver(0, 27, {0});
  EXPECT_EQ(room_.exchangeState, (u32)TRADE_ROOM_EXCHANGE_PARTY_ACKED);
}

TEST_F(TradeRoomLink, TheRoomsSmallMessagesLandWhereTheScreenReadsThem) {
  comm_.netId = 0;
  const struct {
    u8 at, mirrored;
  } mirror[] = {{0, 6}, {5, 11}, {6, 0}, {11, 5}, {12, 12}};
  for (const auto &k : mirror) {
    Deliver(1, 23, {k.at});
    EXPECT_EQ(room_.partnerCursor, k.mirrored) << (int)k.at;
  }
  Deliver(0, 23, {3});
  EXPECT_EQ(room_.partnerCursor, 12u) << "the own cursor's echo";

  Deliver(0, 24, {7});
  Deliver(1, 24, {9});
  EXPECT_EQ(room_.status[0], 7u);
  EXPECT_EQ(room_.status[1], 9u);
  Deliver(1, 31, {4});
  EXPECT_EQ(room_.staggerDelay, 4);

  KibletEntry entry{};
  const char *name = "PARTNER";
  for (u32 i = 0; i < KIBLET_NAME_LENGTH; i++) entry.name[i] = 0xFFFF;
  for (u32 i = 0; name[i]; i++) entry.name[i] = (u16)name[i];
  entry.trainerId = 0x1234;
  Deliver(1, 28, Of(&entry, sizeof entry));
  EXPECT_EQ(room_.exchangeState, (u32)TRADE_ROOM_EXCHANGE_KIBLET);
  EXPECT_EQ(kiblet_.entries[0].trainerId, 0x1234u);

  Bytes cry(TRADE_ROOM_CRY_BYTES);
  for (size_t i = 0; i < cry.size(); i++) cry[i] = (u8)(i * 7);
  Deliver(1, 29, cry);
  EXPECT_EQ(room_.exchangeState, (u32)TRADE_ROOM_EXCHANGE_CRY);
  EXPECT_EQ(Of(room_.cries[1], TRADE_ROOM_CRY_BYTES), cry);
}

// Zero bytes take nothing away; a ribbon the partner has is copied.
TEST_F(TradeRoomLink, TheSpecialRibbonsCopyOnlyWhatThePartnerHolds) {
  comm_.netId = 1;
  u8 *ribbons = SaveData_GetRibbons(fs_.saveData);
  for (u32 i = 0; i < SPECIAL_RIBBONS; i++) ribbons[i] = (u8)(i % 3 ? 0 : 5);
  const Bytes before = Of(ribbons, SPECIAL_RIBBONS);
  Deliver(0, 32, Bytes(SPECIAL_RIBBONS, 0));
  EXPECT_EQ(Of(ribbons, SPECIAL_RIBBONS), before);
  Bytes m(SPECIAL_RIBBONS, 0);
  m[0] = 5, m[1] = 8, m[13] = 2;
  Deliver(0, 32, m);
  Bytes want = before;
  want[1] = 8, want[13] = 2;
  EXPECT_EQ(Of(ribbons, SPECIAL_RIBBONS), want);
  Deliver(1, 32, Bytes(SPECIAL_RIBBONS, 9));
  EXPECT_EQ(Of(ribbons, SPECIAL_RIBBONS), want) << "the own echo";
}

// A wrong size, a sender past the two players, a cursor off the grid or a
// party that can't be one: dropped whole, one line naming the command.
TEST_F(TradeRoomLink, BadMessagesOfEveryCommandAreDroppedWhole) {
  comm_.netId = 0;
  Party tooMany = partner_;
  tooMany.currentCount = 7;
  Party overCapacity = partner_;
  overCapacity.capacity = 9;
  const BadMessage cases[] = {
      {"short party", 22, 1, Bytes(TRADE_ROOM_PARTY_BYTES - 1)},
      {"party of seven", 22, 1, Of(&tooMany, sizeof tooMany)},
      {"party past its capacity", 22, 1, Of(&overCapacity, sizeof overCapacity)},
      {"cursor off the grid", 23, 1, {13}},
      {"status from player 2", 24, 2, {1}},
      {"empty status", 24, 1, {}},
      {"long acknowledgement", 27, 1, {0, 0}},
      {"short roster entry", 28, 1, Bytes(TRADE_ROOM_KIBLET_BYTES - 1)},
      {"cry from player 5", 29, 5, Bytes(TRADE_ROOM_CRY_BYTES)},
      {"stagger from player -1", 31, -1, {1}},
      {"long ribbons", 32, 1, Bytes(SPECIAL_RIBBONS + 1, 1)},
  };
  const Bytes ribbons = Of(SaveData_GetRibbons(fs_.saveData), SPECIAL_RIBBONS);
  const Kiblet kiblet = kiblet_;
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    const TradeRoom before = room_;
    testing::internal::CaptureStderr();
    Deliver(k.sender, k.cmd, k.m);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::memcmp(&before, &room_, offsetof(TradeRoom, hugeBuffers)), 0);
    EXPECT_EQ(std::memcmp(&before.partyChunksReceived, &room_.partyChunksReceived,
                          sizeof(TradeRoom) - offsetof(TradeRoom, partyChunksReceived)),
              0);
    EXPECT_NE(err.find("command " + std::to_string(k.cmd) + " from " + std::to_string(k.sender)), std::string::npos)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  EXPECT_TRUE(comm_.sent.empty());
  EXPECT_EQ(Of(SaveData_GetRibbons(fs_.saveData), SPECIAL_RIBBONS), ribbons);
  EXPECT_EQ(std::memcmp(&kiblet, &kiblet_, sizeof kiblet), 0);
}

class RecordMixingLink : public ftest::VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    savedClub_ = gFieldLeastClub;
    gFieldLeastClub.connected = 3;
    gMixing = true, gMixEvents.clear(), gScreenMembers = 2, gWirelessBits = 3;
    ftest::gLinkComm = &comm_;
    mix_ = std::make_unique<RecordMixing>();
    RecordMixing_RegisterCommHandlers(mix_.get());
    ASSERT_EQ(comm_.table, RecordMixing_CommCommands());
  }
  void TearDown() override {
    ftest::gLinkComm = nullptr;
    gMixing = false;
    gFieldLeastClub = savedClub_;
    VoskelTest::TearDown();
  }
  void Deliver(int sender, int cmd, const Bytes &m) {
    const CommCmdTable &row = comm_.table[cmd - 22];
    void *buffer = row.buffer ? row.buffer(sender, comm_.context) : nullptr;
    if (buffer && m.size() <= RECORD_MIXING_BLOCK_BYTES) std::memcpy(buffer, m.data(), m.size());
    else buffer = nullptr;
    row.recv(sender, (int)m.size(), buffer ? buffer : (void *)m.data(), comm_.context);
  }
  std::unique_ptr<RecordMixing> mix_;
  ftest::LinkComm comm_;
  LeastClubLink savedClub_{};
};

// The host lets a player enter and answers joins: accepted only while
// every count agrees; only the addressed player hears a refusal.
TEST_F(RecordMixingLink, TheHostLetsPlayersEnterAndJoinWhileTheGroupAgrees) {
  comm_.netId = 0;
  mix_->memberCount = 2, mix_->entryWait = 5;
  Deliver(1, 114, {});
  ASSERT_EQ(comm_.sent.size(), 1u);
  EXPECT_EQ(comm_.sent[0], (std::pair<int, Bytes>{110, {1}}));
  Deliver(0, 110, {1});
  EXPECT_EQ(gMixEvents, (std::vector<MixEvent>{{1, 1, true}}));
  EXPECT_EQ(mix_->entryWait, 0u);

  comm_.sent.clear();
  Deliver(1, 112, {9, 9, 0, 0});
  gWirelessBits = 1;  // a player still connecting
  Deliver(1, 112, {9, 9, 0, 1});
  Deliver(1, 112, {9, 9, 2, 7});
  ASSERT_EQ(comm_.sent.size(), 3u);
  EXPECT_EQ(comm_.sent[0].second, (Bytes{1, 2, 1, 0}));
  EXPECT_EQ(comm_.sent[1].second, (Bytes{1, 2, 0, 1}));
  EXPECT_EQ(comm_.sent[2].second, (Bytes{1, 2, 2, 7})) << "an answer kept but for its first two bytes";
  EXPECT_EQ(mix_->acceptedMembers, 2u);

  // At player 1: an acceptance reaches everyone, a refusal only its player.
  gMixEvents.clear();
  comm_.netId = 1;
  Deliver(0, 112, {3, 2, 1, 0});
  Deliver(0, 112, {2, 4, 0, 1});
  Deliver(0, 112, {1, 4, 0, 1});
  Deliver(0, 112, {1, 2, 0, 0});
  Deliver(2, 112, {1, 2, 0, 0});
  EXPECT_EQ(gMixEvents, (std::vector<MixEvent>{{19, 3, false}, {7, 1, false}, {8, 1, false}}));
  EXPECT_EQ(mix_->memberCount, 4);
  Deliver(0, 113, {});
  Deliver(0, 111, {});
  EXPECT_EQ(gMixEvents.back(), (MixEvent{2, 0, false}));
  EXPECT_EQ(gMixEvents[gMixEvents.size() - 2], (MixEvent{13, 0, false}));
}

// The start sends this console's records with their check word; each
// block that arrives is counted; the host's byte is kept.
TEST_F(RecordMixingLink, TheStartSendsTheRecordsAndBlocksAreCounted) {
  comm_.netId = 1;
  for (u32 i = 0; i < RECORD_MIXING_RECORD_BYTES; i++) mix_->sendBlock[i] = (u8)(i * 13 + 1);
  u32 check = 0;
  for (u32 i = 0; i < RECORD_MIXING_RECORD_BYTES; i += 4) {
    u32 w;
    std::memcpy(&w, mix_->sendBlock + i, 4);
    check ^= w;
  }
  mix_->blocksReceived = 3;
  Deliver(0, 115, {});
  EXPECT_EQ(mix_->started, 1u);
  EXPECT_EQ(mix_->blocksReceived, 0u);
  EXPECT_EQ(gMixEvents, (std::vector<MixEvent>{{25, 0, false}}));
  ASSERT_EQ(comm_.sent.size(), 1u);
  const Bytes &block = comm_.sent[0].second;
  EXPECT_EQ(comm_.sent[0].first, 116);
  ASSERT_EQ(block.size(), (size_t)RECORD_MIXING_BLOCK_BYTES);
  u32 sentCheck, random;
  std::memcpy(&sentCheck, block.data() + RECORD_MIXING_RECORD_BYTES, 4);
  std::memcpy(&random, block.data() + RECORD_MIXING_RECORD_BYTES + 4, 4);
  EXPECT_EQ(sentCheck, check);
  EXPECT_LE(random, 0xFFFFu);
  Deliver(0, 116, block);
  Deliver(2, 116, block);
  EXPECT_EQ(mix_->blocksReceived, 2u);
  EXPECT_EQ(Bytes(mix_->receiveBlocks[2], mix_->receiveBlocks[2] + RECORD_MIXING_BLOCK_BYTES), block);
  Deliver(0, 117, {6});
  EXPECT_EQ(mix_->hostByte, 6);
}

TEST_F(RecordMixingLink, BadMessagesAreDroppedWhole) {
  comm_.netId = 0;
  mix_->memberCount = 2;
  const BadMessage cases[] = {
      {"short block", 116, 1, Bytes(RECORD_MIXING_BLOCK_BYTES - 1)},
      {"block from player 5", 116, 5, Bytes(RECORD_MIXING_BLOCK_BYTES)},
      {"join from player 7", 112, 7, {0, 0, 0, 0}},
      {"short join", 112, 1, {0, 0, 0}},
      {"entry request with a payload", 114, 1, {1}},
      {"host byte from a player", 117, 2, {1}},
      {"empty entered", 110, 0, {}},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    const auto before = std::make_unique<RecordMixing>(*mix_);
    testing::internal::CaptureStderr();
    Deliver(k.sender, k.cmd, k.m);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::memcmp(&before->blocksReceived, &mix_->blocksReceived,
                          sizeof(RecordMixing) - offsetof(RecordMixing, blocksReceived)),
              0);
    EXPECT_NE(err.find("record mixing: command " + std::to_string(k.cmd) + " from " + std::to_string(k.sender)),
              std::string::npos)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  EXPECT_TRUE(comm_.sent.empty());
  EXPECT_TRUE(gMixEvents.empty());
}

}  // namespace f_room_link_tables_test
