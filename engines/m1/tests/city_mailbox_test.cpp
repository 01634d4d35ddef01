// The visitor towns' protocol: which records count, the interleaved search,
// the mailbox's slots as a peer fills them, and the exchange's answers.
#include <cstring>
#include <string>

#include "creature_test.h"
#include "m1_test.h"
#include "m1/player_info.h"
#include "m1/city_mailbox.h"
#include "m1/game_services.h"
#include "m1/resort.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_city_mailbox_test {

// Drives the town code at three levels: searching a town's resident and departed lists, serving a
// peer's messages against them, and moving a resident between two towns. In the mailbox a message
// is posted to a slot, processing takes it and applies it to the town, and a query leaves a reply
// in the same slot. The exchange is the asking side, holding one request and the answer that
// matches it. Each test starts with a newly initialised town, whose records are then filled by
// hand.
class CityMailboxTest : public m1test::M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    CityState_Init((u8 *)&town_);
  }
  // Clears the record before filling it, so nothing remains from an earlier use; the default value
  // of 50 counts as valid.
  static void Put(CityResident *r, u32 id, u32 value = 50) {
    CityResident_Clear(r);
    r->status = 1, r->id = (u8)id, r->level = (u8)value;
  }
  CityState town_{};
};

TEST_F(CityMailboxTest, WhichRecordsCountAndInWhatOrder) {
  EXPECT_EQ(town_.kind, (u16)CITY_KIND_UNSET);
  EXPECT_EQ(town_.set, 0u);
  Put(&town_.residents[0], 3);
  Put(&town_.residents[1], 30);      // type 30: empty
  Put(&town_.residents[2], 4, 101);  // value 101: empty
  Put(&town_.residents[3], 5);
  town_.residents[3].status = 0x11;  // named, no terminator: empty
  for (u16 &c : town_.residents[3].name) c = 'A';
  // Ids 3 and 7 are in both lists at different positions. Searching all residents first would find
  // 7 at resident 4, while the interleaved search reaches departed 0 sooner.
  Put(&town_.departed[0], 7);
  Put(&town_.departed[1], 3);
  Put(&town_.residents[4], 7);
  EXPECT_EQ(CityState_FindResident(&town_, 3, CITY_LIST_RESIDENTS), &town_.residents[0]);
  EXPECT_EQ(CityState_FindResident(&town_, 3, CITY_LIST_DEPARTED), &town_.departed[1]);
  EXPECT_EQ(CityState_FindResident(&town_, 30, CITY_LIST_BOTH), nullptr);
  EXPECT_EQ(CityState_FindResident(&town_, 4, CITY_LIST_BOTH), nullptr);
  EXPECT_EQ(CityState_FindResident(&town_, 5, CITY_LIST_BOTH), nullptr);
  // Record by record: list A's 0 before B's 0, B's 0 before A's 4.
  EXPECT_EQ(CityState_FindResident(&town_, 3, CITY_LIST_BOTH), &town_.residents[0]);
  EXPECT_EQ(CityState_FindResident(&town_, 7, CITY_LIST_BOTH), &town_.departed[0]);
  // One terminator is enough: status and the other letters stay as they were, and the record is
  // found again.
  town_.residents[3].name[7] = 0xFFFF;
  EXPECT_EQ(CityState_FindResident(&town_, 5, CITY_LIST_BOTH), &town_.residents[3]) << "terminated now";
}

// Slot 0 asks, slot 1 removes, slot 2 isn't accepted: its message goes
// unanswered; an unknown kind is dropped.
TEST_F(CityMailboxTest, ProcessingAPeersMessages) {
  // The gaps around positions 2 and 5 let the removal of 9 show compaction as well.
  Put(&town_.departed[2], 9);
  Put(&town_.departed[5], 11);
  CityMailbox box;
  CityMailbox_Init(&box, 2);
  const CityMessage ask{0x1234, 9, CITY_MSG_QUERY}, remove{0x1234, 9, CITY_MSG_REMOVE}, alt{0x1234, 11, CITY_MSG_QUERY_ALT};
  CityMailbox_Post(&box, 0, &ask);
  CityMailbox_Post(&box, 1, &remove);
  CityMailbox_Post(&box, 2, &alt);
  // Bit s of the mask accepts slot s. Slot 0 is served before slot 1, so its query still finds 9,
  // which slot 1 then removes.
  CityMailbox_Process(&box, &town_, 0b011);
  CityReply reply;
  ASSERT_TRUE(CityMailbox_GetReply(&box, 0, &reply));
  EXPECT_EQ(reply.slot, 0u);
  EXPECT_EQ(reply.typeId, 9u);
  EXPECT_EQ(reply.result, 0u) << "in list B";
  EXPECT_FALSE(CityMailbox_GetReply(&box, 1, &reply)) << "a removal isn't answered";
  EXPECT_FALSE(CityMailbox_GetReply(&box, 2, &reply)) << "not accepted";
  CityMessage m;
  // Processing empties all slots, including slot 2, which was not accepted; its message has to be
  // posted again below.
  for (u32 s = 0; s < CITY_MAIL_SLOTS; s++) EXPECT_FALSE(CityMailbox_GetMessage(&box, s, &m)) << s;
  // Removed and compacted: 11 moved from 5 to 0.
  EXPECT_EQ(CityState_FindResident(&town_, 9, CITY_LIST_DEPARTED), nullptr);
  EXPECT_EQ(CityState_FindResident(&town_, 11, CITY_LIST_DEPARTED), &town_.departed[0]);
  CityMailbox_Post(&box, 2, &alt);
  CityMailbox_Post(&box, 0, &ask);
  // Slot 0 was answered in the first round; once cleared, the reply read below can only come from
  // the second.
  CityMailbox_ClearReply(&box, 0);
  CityMailbox_Process(&box, &town_, 0b111);
  ASSERT_TRUE(CityMailbox_GetReply(&box, 2, &reply));
  EXPECT_EQ(reply.result, 2u);
  ASSERT_TRUE(CityMailbox_GetReply(&box, 0, &reply));
  EXPECT_EQ(reply.result, 1u) << "gone";
  // A garbled kind runs nothing.
  const CityMessage bad{0x1234, 11, 7};
  // With the slot cleared first, a reply found afterwards could only come from the bad message.
  CityMailbox_ClearReply(&box, 1);
  CityMailbox_Post(&box, 1, &bad);
  CityMailbox_Process(&box, &town_, 0b111);
  EXPECT_FALSE(CityMailbox_GetReply(&box, 1, &reply));
  EXPECT_FALSE(CityMailbox_GetMessage(&box, 1, &m));
  EXPECT_EQ(box.netId, 2u);
}

TEST_F(CityMailboxTest, TheExchangeTakesOnlyItsOwnAnswer) {
  CityExchange ex{};
  ex.exchangeId = 0x55;
  CityExchange_SetTarget(&ex, 1);
  CityExchange_Request(&ex, 9, 2);
  CityRequest req;
  u32 target = 0;
  ASSERT_TRUE(CityExchange_GetRequestWrap(&ex, &req, &target));
  EXPECT_EQ(target, 1u);
  EXPECT_EQ(req.target, 1u);
  EXPECT_EQ(req.value, 9u);
  EXPECT_EQ(req.kind, 2u);
  // The two answers differ only in the exchange id, so that alone decides which one is taken.
  const CityAnswer other{0x56, 9, 1}, mine{0x55, 9, 1};
  CityExchange_ReceiveAnswer(&ex, &other);
  EXPECT_FALSE(CityExchange_HasAnswer(&ex)) << "another exchange's";
  CityExchange_ReceiveAnswer(&ex, &mine);
  ASSERT_TRUE(CityExchange_HasAnswer(&ex));
  EXPECT_EQ(CityExchange_GetAnswerResult(&ex), 1u);
  // Reset drops the pending request together with the answer.
  CityExchange_Reset(&ex);
  EXPECT_FALSE(CityExchange_HasAnswer(&ex));
  EXPECT_FALSE(CityExchange_GetRequestWrap(&ex, &req, &target));
}

// With the kit's definitions: value 60 into a town of kind 1, 40 + id into
// one of kind 0; status 7; the partner's list B closes up.
class CityMoveIn : public m1test::GameDataTest {};
TEST_F(CityMoveIn, APartnersDepartedResidentMovesIn) {
  PlayerInfo player{};
  // A name of terminators only, so the player's name is empty.
  for (u16 &c : player.name) c = 0xFFFF;
  for (u16 kind : {1, 0}) {
    CityState own, partner;
    CityState_Init((u8 *)&own);
    CityState_Init((u8 *)&partner);
    // Initialising leaves the kind unset, so it has to be assigned afterwards.
    own.set = 1, own.kind = kind;
    // The middle one, 6, moves, so 8 must shift from position 2 to 1 and leave position 2 empty.
    const u32 ids[3] = {4, 6, 8};
    for (u32 i = 0; i < 3; i++) {
      CityResident &r = partner.departed[i];
      r.status = 1, r.id = (u8)ids[i], r.level = 10;
    }
    CityExchange ex{};
    CityState_MoveInResident(&ex, &own, &partner, &player, 6, 0);
    EXPECT_EQ(own.residents[0].id, 6u) << kind;
    // The partner's value of 10 is not carried over; the town's kind decides the new one, so kind
    // 0 gives 40 + 6 = 46.
    EXPECT_EQ(own.residents[0].level, kind ? m1kit::kTownLevelKind1 : m1kit::kTownLevelKind0Base + 6) << kind;
    EXPECT_EQ(own.residents[0].flags, 7u) << kind;
    EXPECT_EQ(partner.departed[0].id, 4u);
    EXPECT_EQ(partner.departed[1].id, 8u);
    EXPECT_FALSE(CityResident_IsOccupied(&partner.departed[2]));
    // No such resident: nothing happens.
    const CityState before = own;
    // The partner no longer has a 6, so repeating the call must not add a second one to the own
    // town.
    CityState_MoveInResident(&ex, &own, &partner, &player, 6, 0);
    EXPECT_EQ(std::memcmp(&before, &own, sizeof own), 0);
  }
}

}  // namespace m1_city_mailbox_test
