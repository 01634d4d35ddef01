// The trade room's, drawing board's and record mixing's link messages
// through their registered command tables, as the link hands them over
// (the comm layer itself is a stand-in): this console and its partner swap
// parties, mirror cursors and copy ribbons; the drawing board's host sends
// its picture in chunks; the record mixing host lets players enter and
// join and everyone sends its records; bad messages are dropped whole.
#include "f/room_link_tables.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gx/gx_vram.h"

#include "f/bg_config.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/minor_save_blocks.h"
#include "f/save_data.h"
#include "f/window.h"
#include "link_fakes.h"
#include "system_fixture.h"
#include "voskel_fixture.h"

using namespace QZ_NS;

namespace f_room_link_tables_test {

using Bytes = std::vector<u8>;

// A message a peer may send that must be dropped.
struct BadMessage {
  // Names the case in SCOPED_TRACE, so a failure inside the shared loop says which message caused
  // it.
  const char *what;
  int cmd, sender;
  // The payload's length is part of the case: DeliverTo passes m.size() to recv as the received
  // size.
  Bytes m;
};

// A message to the registered table's command as the link hands it over:
// a large one through the sender's area when it fits.
void DeliverTo(const ftest::LinkComm &comm, int sender, int cmd, const Bytes &m, size_t bufferSize) {
  // Command numbers start at 22, so command 116 reads row 94. Nothing checks the range here: the
  // command must lie inside the registered table.
  const CommCmdTable &row = comm.table[cmd - 22];
  // The area is asked for before recv has judged the message, so bad-message cases can reach this
  // function with senders such as 5 or -1. A row without an area function leaves the buffer null.
  void *buffer = row.buffer ? row.buffer(sender, comm.context, (int)m.size()) : nullptr;
  // The size test keeps an oversized message from overrunning the area. Such a message still
  // reaches recv with its real size, read straight from m, so that recv can refuse it.
  if (buffer && m.size() <= bufferSize) std::memcpy(buffer, m.data(), m.size());
  else buffer = nullptr;
  row.recv(sender, (int)m.size(), buffer ? buffer : (void *)m.data(), comm.context);
}

// One event call as a wrap saw it. `entry` tells the two record mixing event functions apart; the
// drawing board's events are recorded with it false. The defaulted comparison lets whole event
// lists be compared in order.
struct MixEvent {
  u32 event, argument;
  bool entry;
  bool operator==(const MixEvent &) const = default;
};
// Set by the record mixing cases: the events seen, the screen's and the
// wireless group.
bool gMixing = false, gDrawing = false;
// Both the record mixing and the drawing board wraps append here, so each fixture clears the list
// in SetUp.
std::vector<MixEvent> gMixEvents;
// One bit per player: 3 stands for players 0 and 1, while 1 leaves the host alone and no longer
// agrees with a screen count of 2.
u32 gScreenMembers = 0, gWirelessBits = 1;

}  // namespace f_room_link_tables_test

extern "C" {
using namespace f_room_link_tables_test;
// These pairs rely on the linker's wrap option: calls to the symbol land in __wrap_ and the
// wrapped function stays reachable as __real_. The mangled name spells out the namespace and
// parameter types, so a change of signature needs the same change here.
void __real__ZN3kov18RecordMixing_EventEPNS_12RecordMixingEjj(RecordMixing *, u32, u32);
// The flag decides only whether the event is recorded; the real function runs either way, so other
// tests in the same program see its usual behaviour.
void __wrap__ZN3kov18RecordMixing_EventEPNS_12RecordMixingEjj(RecordMixing *state, u32 event, u32 argument) {
  if (gMixing) gMixEvents.push_back({event, argument, false});
  __real__ZN3kov18RecordMixing_EventEPNS_12RecordMixingEjj(state, event, argument);
}
void __real__ZN3kov23RecordMixing_EntryEventEPNS_12RecordMixingEjj(RecordMixing *, u32, u32);
void __wrap__ZN3kov23RecordMixing_EntryEventEPNS_12RecordMixingEjj(RecordMixing *state, u32 event, u32 argument) {
  // Same recording as above with `entry` true, which keeps an entry event distinct from a screen
  // event of the same number.
  if (gMixing) gMixEvents.push_back({event, argument, true});
  __real__ZN3kov23RecordMixing_EntryEventEPNS_12RecordMixingEjj(state, event, argument);
}
u32 __real__ZN3kov27RecordMixing_GetMemberCountEPNS_12RecordMixingE(RecordMixing *);
// Unlike the event wraps, this one replaces the result during a case: the real function is not
// called, so the test alone decides how many members the screen reports.
u32 __wrap__ZN3kov27RecordMixing_GetMemberCountEPNS_12RecordMixingE(RecordMixing *state) {
  return gMixing ? gScreenMembers : __real__ZN3kov27RecordMixing_GetMemberCountEPNS_12RecordMixingE(state);
}
u32 __real__ZN3kov34WirelessManager_GetConnectedBitmapEv(void);
u32 __wrap__ZN3kov34WirelessManager_GetConnectedBitmapEv(void) {
  // The order matters: a record mixing or drawing case uses its own bits even if the shared link
  // fake is on. The fake comes next, and the real manager is asked last.
  if (gMixing || gDrawing) return gWirelessBits;
  return ftest::gLink.on ? ftest::gLink.wirelessBits : __real__ZN3kov34WirelessManager_GetConnectedBitmapEv();
}
void __real__ZN3kov18UnionDrawing_EventEPNS_12UnionDrawingEjj(UnionDrawing *, u32, u32);
void __wrap__ZN3kov18UnionDrawing_EventEPNS_12UnionDrawingEjj(UnionDrawing *state, u32 event, u32 argument) {
  if (gDrawing) gMixEvents.push_back({event, argument, false});
  __real__ZN3kov18UnionDrawing_EventEPNS_12UnionDrawingEjj(state, event, argument);
}
u32 __real__ZN3kov27UnionDrawing_GetMemberCountEPNS_12UnionDrawingE(UnionDrawing *);
// The drawing board takes its count from the same variable as record mixing, so the two flags are
// not meant to be up together.
u32 __wrap__ZN3kov27UnionDrawing_GetMemberCountEPNS_12UnionDrawingE(UnionDrawing *state) {
  return gDrawing ? gScreenMembers : __real__ZN3kov27UnionDrawing_GetMemberCountEPNS_12UnionDrawingE(state);
}
}

namespace f_room_link_tables_test {

// Plays one console of a two-player trade. comm_.netId chooses which side this console is, Deliver
// supplies what arrives from either player, and comm_.sent collects what the handlers send back.
class TradeRoomLink : public ftest::VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    WriteSave(romfix::FSaveErased());
    fs_.saveData = SaveData_Init();
    ASSERT_NE(fs_.saveData, nullptr);
    ASSERT_TRUE(Heap_Create(3, TRADE_ROOM_KIBLET_HEAP, 0x4000));
    // The two parties differ in creature and count, one against two, so a comparison can't pass
    // with the wrong party.
    Make(&own_.voskel[0], fkit::kSpeciesMixed, 12);
    own_.capacity = PARTY_SIZE_MAX, own_.currentCount = 1;
    Make(&partner_.voskel[0], fkit::kSpeciesMale, 20);
    Make(&partner_.voskel[1], fkit::kSpeciesMale, 21);
    partner_.capacity = PARTY_SIZE_MAX, partner_.currentCount = 2;
    Kiblet_Init(&kiblet_);
    room_.ownParty = &own_;
    room_.kiblet = &kiblet_;
    TradeRoom_AttachToFieldSystem(&fs_, &room_);
    // Taken before the handlers are registered and put back in TearDown, so a change to this
    // global doesn't carry over into the next test.
    savedClub_ = gFieldLeastClub;
    comm_.connected = 3;
    // Must come before the registration, which leaves its table in comm_. DeliverTo looks commands
    // up in that table, hence the fatal check below.
    ftest::gLinkComm = &comm_;
    TradeRoom_RegisterCommHandlers(&fs_);
    ASSERT_EQ(comm_.table, TradeRoom_CommCommands());
  }
  void TearDown() override {
    // comm_ is a member of the fixture and dies with it, so the global pointer is cleared first.
    ftest::gLinkComm = nullptr;
    gFieldLeastClub = savedClub_;
    Heap_Destroy(TRADE_ROOM_KIBLET_HEAP);
    VoskelTest::TearDown();
  }
  // The party is the largest of the room's messages, 1424 bytes against 1004 for a cry, so its
  // size serves as the limit for the sender's area.
  void Deliver(int sender, int cmd, const Bytes &m) { DeliverTo(comm_, sender, cmd, m, TRADE_ROOM_PARTY_BYTES); }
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
  // With netId 0 this console is the host: the partner's party is stored and counted, and the
  // reply goes out within the same delivery.
  Deliver(1, 22, Of(&partner_, sizeof partner_));
  EXPECT_EQ(std::memcmp(&room_.partnerParty, &partner_, sizeof partner_), 0);
  EXPECT_EQ(room_.partyChunksReceived, 1u);
  EXPECT_EQ(room_.partyChunksSent, 1u);
  ASSERT_EQ(comm_.sent.size(), 1u);
  EXPECT_EQ(comm_.sent[0].first, 22);
  EXPECT_EQ(comm_.sent[0].second, Of(&own_, sizeof own_));

  comm_.sent.clear();
  // Starts over as the client. partyChunksSent is set to 1 because id 1 sends its party first, so
  // the arriving party finds this side's already sent and calls for an acknowledgement, not
  // another party.
  room_ = TradeRoom{};
  room_.ownParty = &own_, room_.partyChunksSent = 1;
  comm_.netId = 1;
  // The same party arrives twice. The first completes the exchange and sends command 27; the
  // second must send nothing.
  for (int i = 0; i < 2; i++) Deliver(0, 22, Of(&partner_, sizeof partner_));
  ASSERT_EQ(comm_.sent.size(), 1u) << "the repeat acknowledgement is not sent";
  EXPECT_EQ(comm_.sent[0].first, 27);
  EXPECT_EQ(comm_.sent[0].second, Bytes{0});
  Deliver(0, 27, {0});
  EXPECT_EQ(room_.exchangeState, (u32)TRADE_ROOM_EXCHANGE_PARTY_ACKED);
}

TEST_F(TradeRoomLink, TheRoomsSmallMessagesLandWhereTheScreenReadsThem) {
  comm_.netId = 0;
  // The grid's twelve places are two halves of six and the partner sees them swapped: 0 becomes 6,
  // 11 becomes 5. Place 12 lies outside both halves and stays 12, the highest value accepted.
  const struct {
    u8 at, mirrored;
  } mirror[] = {{0, 6}, {5, 11}, {6, 0}, {11, 5}, {12, 12}};
  for (const auto &k : mirror) {
    Deliver(1, 23, {k.at});
    EXPECT_EQ(room_.partnerCursor, k.mirrored) << (int)k.at;
  }
  // Mirrored, 3 would give 9. The cursor keeps the 12 left by the loop's last case, which shows
  // that the echo was ignored.
  Deliver(0, 23, {3});
  EXPECT_EQ(room_.partnerCursor, 12u) << "the own cursor's echo";

  // Status differs from the cursor: it is stored by sender, so this console's own message counts
  // too.
  Deliver(0, 24, {7});
  Deliver(1, 24, {9});
  EXPECT_EQ(room_.status[0], 7u);
  EXPECT_EQ(room_.status[1], 9u);
  Deliver(1, 31, {4});
  EXPECT_EQ(room_.staggerDelay, 4);

  KibletEntry entry{};
  const char *name = "PARTNER";
  // The whole name is filled with 0xFFFF first, so the places after the last letter hold the end
  // mark. The next loop stops only at the string's end, so the name must be shorter than
  // KIBLET_NAME_LENGTH.
  for (u32 i = 0; i < KIBLET_NAME_LENGTH; i++) entry.name[i] = 0xFFFF;
  for (u32 i = 0; name[i]; i++) entry.name[i] = (u16)name[i];
  entry.trainerId = 0x1234;
  Deliver(1, 28, Of(&entry, sizeof entry));
  EXPECT_EQ(room_.exchangeState, (u32)TRADE_ROOM_EXCHANGE_KIBLET);
  EXPECT_EQ(kiblet_.entries[0].trainerId, 0x1234u);

  Bytes cry(TRADE_ROOM_CRY_BYTES);
  // Multiplying by 7 gives a pattern that repeats only after 256 bytes, so a shifted or cut copy
  // would show.
  for (size_t i = 0; i < cry.size(); i++) cry[i] = (u8)(i * 7);
  Deliver(1, 29, cry);
  EXPECT_EQ(room_.exchangeState, (u32)TRADE_ROOM_EXCHANGE_CRY);
  EXPECT_EQ(Of(room_.cries[1], TRADE_ROOM_CRY_BYTES), cry);
}

// Zero bytes take nothing away; a ribbon the partner has is copied.
TEST_F(TradeRoomLink, TheSpecialRibbonsCopyOnlyWhatThePartnerHolds) {
  comm_.netId = 1;
  u8 *ribbons = SaveData_GetRibbons(fs_.saveData);
  // Slots 0, 3, 6, 9 and 12 hold 5 and the rest are empty, so an all-zero message would show if it
  // erased anything.
  for (u32 i = 0; i < SPECIAL_RIBBONS; i++) ribbons[i] = (u8)(i % 3 ? 0 : 5);
  const Bytes before = Of(ribbons, SPECIAL_RIBBONS);
  Deliver(0, 32, Bytes(SPECIAL_RIBBONS, 0));
  EXPECT_EQ(Of(ribbons, SPECIAL_RIBBONS), before);
  Bytes m(SPECIAL_RIBBONS, 0);
  // Slot 0 already holds 5, while 1 and 13 are empty and get filled. Slot 13 is the last of the
  // fourteen, so the copy has to reach the end.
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
  // Both bad parties start as copies of a good one with a single field changed, so nothing else
  // can be the reason for the refusal.
  Party tooMany = partner_;
  tooMany.currentCount = 7;
  Party overCapacity = partner_;
  // The count stays at 2, well inside the capacity: it is the capacity value itself that has to be
  // refused.
  overCapacity.capacity = 9;
  // The cases with a bad sender carry a payload of the right size, and those with a bad size or
  // content come from player 1, so each tests one check alone.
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
  // The ribbons and the roster live outside the room, so the comparisons of room_ don't cover them
  // and they need their own copies.
  const Bytes ribbons = Of(SaveData_GetRibbons(fs_.saveData), SPECIAL_RIBBONS);
  const Kiblet kiblet = kiblet_;
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    const TradeRoom before = room_;
    testing::internal::CaptureStderr();
    Deliver(k.sender, k.cmd, k.m);
    const std::string err = testing::internal::GetCapturedStderr();
    // The comparison is split to leave out the fields from hugeBuffers up to partyChunksReceived.
    // The link copies a message into the sender's area before recv judges it, so a dropped message
    // may still change those bytes. Moving fields across these two marks changes what is checked.
    EXPECT_EQ(std::memcmp(&before, &room_, offsetof(TradeRoom, hugeBuffers)), 0);
    EXPECT_EQ(std::memcmp(&before.partyChunksReceived, &room_.partyChunksReceived,
                          sizeof(TradeRoom) - offsetof(TradeRoom, partyChunksReceived)),
              0);
    EXPECT_NE(err.find("command " + std::to_string(k.cmd) + " from " + std::to_string(k.sender)), std::string::npos)
        << err;
    // One newline means one log line per bad message, so a handler that reports twice fails as
    // well.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  // A good party from player 1 would have been answered by this host, so an empty list also shows
  // that no bad one got that far.
  EXPECT_TRUE(comm_.sent.empty());
  EXPECT_EQ(Of(SaveData_GetRibbons(fs_.saveData), SPECIAL_RIBBONS), ribbons);
  EXPECT_EQ(std::memcmp(&kiblet, &kiblet_, sizeof kiblet), 0);
}

class RecordMixingLink : public ftest::VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    savedClub_ = gFieldLeastClub;
    comm_.connected = 3;
    // Starts with the group in agreement: the screen counts two members and the bits name players
    // 0 and 1. A test changes one of them to make the host refuse.
    gMixing = true, gMixEvents.clear(), gScreenMembers = 2, gWirelessBits = 3;
    ftest::gLinkComm = &comm_;
    mix_ = std::make_unique<RecordMixing>();
    RecordMixing_RegisterCommHandlers(mix_.get());
    ASSERT_EQ(comm_.table, RecordMixing_CommCommands());
  }
  void TearDown() override {
    ftest::gLinkComm = nullptr;
    // With the flag down the wraps pass through to the real functions again for tests that follow.
    gMixing = false;
    gFieldLeastClub = savedClub_;
    VoskelTest::TearDown();
  }
  void Deliver(int sender, int cmd, const Bytes &m) { DeliverTo(comm_, sender, cmd, m, RECORD_MIXING_BLOCK_BYTES); }
  std::unique_ptr<RecordMixing> mix_;
  ftest::LinkComm comm_;
  LeastClubLink savedClub_{};
};

// The host lets a player enter and answers joins: accepted only while
// every count agrees; only the addressed player hears a refusal.
TEST_F(RecordMixingLink, TheHostLetsPlayersEnterAndJoinWhileTheGroupAgrees) {
  comm_.netId = 0;
  // entryWait is given a value so that its reset to 0 further down can be seen.
  mix_->memberCount = 2, mix_->entryWait = 5;
  Deliver(1, 114, {});
  ASSERT_EQ(comm_.sent.size(), 1u);
  EXPECT_EQ(comm_.sent[0], (std::pair<int, Bytes>{110, {1}}));
  // The host handles its own broadcast here, unlike a party echo in the trade room: this delivery
  // raises the entry event and clears the wait.
  Deliver(0, 110, {1});
  EXPECT_EQ(gMixEvents, (std::vector<MixEvent>{{1, 1, true}}));
  EXPECT_EQ(mix_->entryWait, 0u);

  comm_.sent.clear();
  ftest::gLink.maxConnections.clear();
  // The two nines are placeholders that the host overwrites with the sender's id and the member
  // count, giving 1 and 2 in the answer.
  Deliver(1, 112, {9, 9, 0, 0});
  EXPECT_EQ(ftest::gLink.maxConnections, std::vector<int>{2}) << "the group closed at its size";
  // One connected player against two on the screen: the counts disagree, so the next join isn't
  // accepted. It is lowered after the first join, which needed them equal.
  gWirelessBits = 1;  // a player still connecting
  Deliver(1, 112, {9, 9, 0, 1});
  Deliver(1, 112, {9, 9, 2, 7});
  ASSERT_EQ(comm_.sent.size(), 3u);
  EXPECT_EQ(comm_.sent[0].second, (Bytes{1, 2, 1, 0}));
  EXPECT_EQ(comm_.sent[1].second, (Bytes{1, 2, 0, 1}));
  EXPECT_EQ(comm_.sent[2].second, (Bytes{1, 2, 2, 7})) << "an answer kept but for its first two bytes";
  EXPECT_EQ(mix_->acceptedMembers, 2u);
  EXPECT_EQ(ftest::gLink.maxConnections.size(), 1u) << "a refusal keeps the limit";

  // At player 1: an acceptance reaches everyone, a refusal only its player.
  gMixEvents.clear();
  comm_.netId = 1;
  // Traced in order: the acceptance for player 3 raises event 19, the refusal for player 2 is
  // passed over, the two for player 1 raise 7 and 8, and the last is ignored because player 2 is
  // not the host.
  Deliver(0, 112, {3, 2, 1, 0});
  Deliver(0, 112, {2, 4, 0, 1});
  Deliver(0, 112, {1, 4, 0, 1});
  Deliver(0, 112, {1, 2, 0, 0});
  Deliver(2, 112, {1, 2, 0, 0});
  EXPECT_EQ(gMixEvents, (std::vector<MixEvent>{{19, 3, false}, {7, 1, false}, {8, 1, false}}));
  // The count stays 4 although the last answer from the host carried 2, so an answer doesn't
  // always overwrite it.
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
  // The expected check word is the XOR of the records taken four bytes at a time. memcpy reads
  // each word without depending on the array's alignment.
  for (u32 i = 0; i < RECORD_MIXING_RECORD_BYTES; i += 4) {
    u32 w;
    std::memcpy(&w, mix_->sendBlock + i, 4);
    check ^= w;
  }
  // A leftover count, so that the start has to reset it to 0 before new blocks are counted.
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
  // The second word after the records is random, so only its 16-bit range can be checked.
  EXPECT_LE(random, 0xFFFFu);
  // This console's own block is reused as if players 0 and 2 had sent it. Both are counted, and
  // each is stored under its sender.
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
  // The last rows test who may speak and how much: a host byte of the right size is refused from
  // player 2, and a request that carries no data is refused with one byte.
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
    // Compares from blocksReceived to the end. The short block fits the sender's area and is
    // copied there before recv refuses it, so the fields in front are left out.
    EXPECT_EQ(std::memcmp(&before->blocksReceived, &mix_->blocksReceived,
                          sizeof(RecordMixing) - offsetof(RecordMixing, blocksReceived)),
              0);
    // The prefix matters because the tables share numbers: command 112 has a row in the drawing
    // board's table too.
    EXPECT_NE(err.find("record mixing: command " + std::to_string(k.cmd) + " from " + std::to_string(k.sender)),
              std::string::npos)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  EXPECT_TRUE(comm_.sent.empty());
  EXPECT_TRUE(gMixEvents.empty());
}

class DrawingBoardLink : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    GX_SetBankForBG(GX_VRAM_A);
    config_ = BgConfig_New(0);
    BgTemplate t = {};
    t.bufferSize = 0x800, t.screenSize = 1, t.screenBase = 31;
    Bg_InitFromTemplate(config_, 0, &t, 0);
    Window_Init(&window_);
    // The window is 30 by 15 tiles, 450 in all. At 32 bytes a tile that makes 14,400 bytes, which
    // is fourteen chunks of 1,000 and a last one of 400.
    Window_Add(config_, &window_, 0, 0, 0, 30, 15, 1, 10);
    board_ = std::make_unique<UnionDrawing>();
    // The board only borrows the window, which belongs to the fixture and has to stay in place
    // while messages are delivered.
    board_->window = &window_;
    savedClub_ = gFieldLeastClub;
    comm_.connected = 3;
    gDrawing = true, gMixEvents.clear(), gScreenMembers = 2, gWirelessBits = 3;
    ftest::gLinkComm = &comm_;
    UnionDrawing_RegisterCommHandlers(board_.get());
    ASSERT_EQ(comm_.table, UnionDrawing_CommCommands());
  }
  void TearDown() override {
    ftest::gLinkComm = nullptr;
    gDrawing = false;
    gFieldLeastClub = savedClub_;
    // Taken down in the reverse of SetUp: the window first, then the layer's tilemap, and the
    // configuration they hang on last.
    Window_Remove(&window_);
    Bg_FreeTilemapBuffer(config_, 0);
    Heap_Free(config_);
    SystemTest::TearDown();
  }
  void Deliver(int sender, int cmd, const Bytes &m) { DeliverTo(comm_, sender, cmd, m, DRAWING_CHUNK_BYTES); }
  u8 *Bitmap() { return (u8 *)window_.pixels; }
  BgConfig *config_ = nullptr;
  Window window_;
  std::unique_ptr<UnionDrawing> board_;
  ftest::LinkComm comm_;
  LeastClubLink savedClub_{};
};

// The host's picture goes out as exactly fifteen chunks, each sent when
// the last comes back, then the end; a client's board ends up the same,
// the last chunk's 400 bytes included.
TEST_F(DrawingBoardLink, APictureTravelsInFifteenChunksThenTheEnd) {
  // The added i / 1000 sets the chunks further apart: bytes 0, 1000 and 2000 are 0, 25 and 50, so
  // a chunk drawn in the wrong place would show.
  for (u32 i = 0; i < DRAWING_PICTURE_BYTES; i++) Bitmap()[i] = (u8)(i * 31 + i / 1000);
  const Bytes picture(Bitmap(), Bitmap() + DRAWING_PICTURE_BYTES);
  comm_.netId = 0;
  board_->readyToTransfer = 1;
  Deliver(1, 123, {1});
  std::vector<Bytes> chunks;
  // Plays the link by returning each sent message to the host, which prompts the next. Fifteen
  // chunks and the end need sixteen rounds; the limit of 40 stops a transfer that never ends.
  for (u32 frame = 0; frame < 40 && !comm_.sent.empty(); frame++) {
    // Copies the message, since the next line erases it from the list. A reference would be left
    // dangling.
    const auto [cmd, m] = comm_.sent.front();
    comm_.sent.erase(comm_.sent.begin());
    if (cmd == 118) chunks.push_back(m);
    Deliver(0, cmd, m);
    if (cmd == 124) break;
  }
  ASSERT_EQ(chunks.size(), (size_t)DRAWING_CHUNKS);
  EXPECT_TRUE(comm_.sent.empty());
  EXPECT_EQ(board_->transferEnded, 1u);
  EXPECT_EQ(board_->groupCount, 2u);
  EXPECT_EQ(board_->groupBits, 3u);
  for (u32 i = 0; i < DRAWING_CHUNKS; i++) {
    u32 check = 0, index;
    // The check word covers all the chunk's data bytes, in the last chunk too, where the picture
    // fills only 400 of them.
    for (u32 k = 0; k < DRAWING_CHUNK_DATA; k += 4) {
      u32 w;
      std::memcpy(&w, chunks[i].data() + k, 4);
      check ^= w;
    }
    std::memcpy(&index, chunks[i].data() + DRAWING_CHUNK_DATA + 4, 4);
    EXPECT_EQ(index, i);
    EXPECT_EQ(std::memcmp(&check, chunks[i].data() + DRAWING_CHUNK_DATA, 4), 0) << i;
  }

  // A client with a blank board takes the chunks.
  std::memset(Bitmap(), 0, DRAWING_PICTURE_BYTES);
  // The same board now acts as the client. It was blanked first, so a match can only come from the
  // chunks.
  comm_.netId = 1;
  for (const Bytes &c : chunks) Deliver(0, 118, c);
  EXPECT_EQ(Bytes(Bitmap(), Bitmap() + DRAWING_PICTURE_BYTES), picture);
  EXPECT_TRUE(comm_.sent.empty()) << "a client sends nothing back";
}

// Pens from clients are kept per player, the table only from the host; the
// first entry only arms, later ones start a transfer for their player; a
// join is answered as the group agrees.
TEST_F(DrawingBoardLink, PensEntriesAndJoins) {
  comm_.netId = 0;
  const Bytes pen = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  Deliver(2, 119, pen);
  EXPECT_EQ(Bytes(board_->clientPens[2], board_->clientPens[2] + DRAWING_PEN_BYTES), pen);
  Deliver(1, 128, {});
  EXPECT_TRUE(comm_.sent.empty()) << "the first entry only arms";
  // Arming is not kept per player: player 1's entry armed the board, and player 2's first one
  // already starts a transfer.
  Deliver(2, 128, {});
  Deliver(1, 128, {});
  ASSERT_EQ(comm_.sent.size(), 2u);
  EXPECT_EQ(comm_.sent[0], (std::pair<int, Bytes>{123, {2}}));
  EXPECT_EQ(comm_.sent[1], (std::pair<int, Bytes>{123, {1}}));
  comm_.sent.clear();
  board_->memberCount = 2;
  Deliver(1, 126, {0, 0, 0, 0});
  ASSERT_EQ(comm_.sent.size(), 1u);
  EXPECT_EQ(comm_.sent[0].second, (Bytes{1, 2, 1, 0}));

  comm_.netId = 1;
  // Five players with ten bytes each make 50, so pens[4][9] is the table's last byte and shows
  // that the whole of it was taken.
  Bytes table(DRAWING_PLAYERS * DRAWING_PEN_BYTES, 4);
  Deliver(0, 120, table);
  EXPECT_EQ(board_->pens[4][9], 4);
  Deliver(0, 126, {3, 2, 1, 0});
  Deliver(0, 126, {1, 5, 0, 1});
  Deliver(0, 126, {1, 5, 0, 0});
  Deliver(0, 127, {});
  Deliver(0, 129, {});
  // Five messages give four events: the acceptance, two refusals for player 1, and one from the
  // closing pair 127 and 129.
  EXPECT_EQ(gMixEvents, (std::vector<MixEvent>{{21, 3, false}, {8, 1, false}, {9, 1, false}, {15, 0, false}}));
  EXPECT_EQ(board_->memberCount, 5);
  EXPECT_EQ(board_->ended, 1u);
}

TEST_F(DrawingBoardLink, BadMessagesAreDroppedWhole) {
  comm_.netId = 1;
  Bytes chunk15(DRAWING_CHUNK_BYTES);
  // Sets the low byte of the index word to 15, one past the last valid index of 14. The data is
  // all zero, so its XOR matches the zero check word and the index is the one thing wrong.
  chunk15[DRAWING_CHUNK_DATA + 4] = 15;
  const BadMessage cases[] = {
      {"chunk 15", 118, 0, chunk15},
      {"short chunk", 118, 0, Bytes(DRAWING_CHUNK_BYTES - 1)},
      {"chunk from player 5", 118, 5, Bytes(DRAWING_CHUNK_BYTES)},
      {"pen table from a player", 120, 2, Bytes(DRAWING_PLAYERS * DRAWING_PEN_BYTES)},
      {"long pen", 119, 2, Bytes(DRAWING_PEN_BYTES + 1)},
      {"join from player 9", 126, 9, {0, 0, 0, 0}},
      {"start with no player", 123, 0, {}},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    const auto before = std::make_unique<UnionDrawing>(*board_);
    testing::internal::CaptureStderr();
    Deliver(k.sender, k.cmd, k.m);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::memcmp(before->picture, board_->picture, sizeof board_->picture), 0);
    // Covers the fields from pens through the first byte of entryArmed, which the + 1 takes in. It
    // depends on the order of the fields in UnionDrawing.
    EXPECT_EQ(std::memcmp(before->pens, board_->pens, offsetof(UnionDrawing, entryArmed) + 1 - offsetof(UnionDrawing, pens)), 0);
    EXPECT_NE(err.find("drawing board: command " + std::to_string(k.cmd) + " from " + std::to_string(k.sender)),
              std::string::npos)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  EXPECT_TRUE(comm_.sent.empty());
  EXPECT_TRUE(gMixEvents.empty());
}

// Every row's size, as a peer's message is read at it.
TEST(RoomLinkRows, EachCommandIsReadAtItsSize) {
  const auto sizes = [](const CommCmdTable *rows, u32 count) {
    std::vector<int> out;
    for (u32 i = 0; i < count; i++) out.push_back(rows[i].size());
    return out;
  };
  // Unlisted rows default to 1 byte for the drawing board and 0 for record mixing; the loops then
  // set the exceptions. Command 129 lands at index 107, so the drawing table needs at least 108
  // rows.
  std::vector<int> drawing(DRAWING_LINK_CMDS, 1), mixing(RECORD_MIXING_LINK_CMDS, 0);
  for (const auto &[cmd, size] : std::vector<std::pair<u32, int>>{
           {112, 4}, {118, 1008}, {119, 10}, {120, 50}, {124, 0}, {125, 0}, {126, 4}, {127, 0}, {128, 0}, {129, 0}})
    drawing[cmd - 22] = size;
  for (const auto &[cmd, size] :
       std::vector<std::pair<u32, int>>{{108, 1}, {109, 1}, {110, 1}, {112, 4}, {116, 3008}, {117, 1}})
    mixing[cmd - 22] = size;
  EXPECT_EQ(sizes(UnionDrawing_CommCommands(), DRAWING_LINK_CMDS), drawing);
  EXPECT_EQ(sizes(RecordMixing_CommCommands(), RECORD_MIXING_LINK_CMDS), mixing);
  // Listed in order from command 22, so 136 is the roster entry of 28, 1004 the cry of 29 and 14
  // the ribbons of 32.
  EXPECT_EQ(sizes(TradeRoom_CommCommands(), TRADE_ROOM_LINK_CMDS),
            (std::vector<int>{1424, 1, 1, 1, 1, 1, 136, 1004, 0, 1, 14}));
}

}  // namespace f_room_link_tables_test
