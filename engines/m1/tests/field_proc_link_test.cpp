// The application call's result readers: what each application's answer
// makes of the chain (the next application), or of the verdict and the
// event number the caller reads back.
#include <vector>

#include "m1_test.h"
#include "m1/bag_save.h"
#include "m1/field_proc_link.h"

using namespace QZ_NS;

namespace m1_field_proc_link_test {

struct Case {
  u32 answer;
  u32 result;      // the reader's result
  u32 next;        // the next row when the result chains
  u32 eventNumber; // when the result is a field move or a common event
};

class ProcLinkReaders : public m1test::M1Test {
 protected:
  FieldAppCallRequest request_{};
  EventFieldAppCallWork work_{};
  void SetUp() override {
    M1Test::SetUp();
    request_.eventNumber = 0xFF;
    work_.request = &request_;
    work_.nextRow = 0xFF;
  }
  void Check(const Case &c, u32 result) {
    EXPECT_EQ(result, c.result) << "answer " << c.answer;
    if (c.result == FIELD_APP_CHAIN) {
      EXPECT_EQ(work_.nextRow, c.next) << "answer " << c.answer;
    }
    if (c.result == FIELD_APP_FIELD_MOVE || c.result == FIELD_APP_COMMON_EVENT) {
      EXPECT_EQ(request_.eventNumber, c.eventNumber) << "answer " << c.answer;
    }
  }
};

TEST_F(ProcLinkReaders, TheBagsAnswers) {
  const Case cases[] = {
      {0, FIELD_APP_CLOSE, 0, 0},
      {1, FIELD_APP_BACK, 0, 0},
      {7, FIELD_APP_CHAIN, FIELD_APP_TOWNMAP, 0},
      {8, FIELD_APP_CHAIN, FIELD_APP_WIFINOTE, 0},
      {10, FIELD_APP_COMMON_EVENT, 0, 0},
      {11, FIELD_APP_COMMON_EVENT, 0, 0},
      {13, FIELD_APP_COMMON_EVENT, 0, 1},
      {14, FIELD_APP_COMMON_EVENT, 0, 2},
      {15, FIELD_APP_COMMON_EVENT, 0, 3},
      {16, FIELD_APP_COMMON_EVENT, 0, 4},
      {20, FIELD_APP_COMMON_EVENT, 0, 5},
      {17, FIELD_APP_CHAIN, FIELD_APP_BATTLE_RECORDER, 0},
      {19, FIELD_APP_CHAIN, FIELD_APP_MAIL, 0},
      {12, FIELD_APP_CHAIN, FIELD_APP_VOSKLIST, 0},
  };
  for (const Case &c : cases) {
    BagParam bag{};
    bag.result = c.answer;
    Check(c, FieldAppCall_GetBagResult(&work_, &bag));
  }
}

// The party list's return types; with the fixed-item mode only slot 8
// (cancel) closes the menu.
TEST_F(ProcLinkReaders, ThePartyListsAnswers) {
  const Case cases[] = {
      {0, FIELD_APP_BACK, 0, 0},
      {1, FIELD_APP_CHAIN, FIELD_APP_VSTATUS, 0},
      {3, FIELD_APP_CHAIN, FIELD_APP_BAG, 0},
      {10, FIELD_APP_CHAIN, FIELD_APP_BAG, 0},
      {5, FIELD_APP_CHAIN, FIELD_APP_VSTATUS, 0},
      {7, FIELD_APP_CHAIN, FIELD_APP_MAIL, 0},
      {9, FIELD_APP_CHAIN, FIELD_APP_EVOLUTION, 0},
      {11, FIELD_APP_FIELD_MOVE, 0, 0},
      {14, FIELD_APP_FIELD_MOVE, 0, 3},
      {15, FIELD_APP_CHAIN, FIELD_APP_TOWNMAP, 0},
      {16, FIELD_APP_FIELD_MOVE, 0, 5},
      {21, FIELD_APP_FIELD_MOVE, 0, 10},
      {2, FIELD_APP_CLOSE, 0, 0},
      {22, FIELD_APP_CLOSE, 0, 0},
  };
  for (const Case &c : cases) {
    VoskListParam list{};
    list.returnType = c.answer;
    list.slot = 2;
    Check(c, FieldAppCall_GetVoskListResult(&work_, &list));
    EXPECT_EQ(request_.partySlot, 2u) << "the slot kept for the next call";
  }
  work_.fixedItem = 1;
  for (u8 slot : {0, 8}) {
    VoskListParam list{};
    list.returnType = 11;
    list.slot = slot;
    EXPECT_EQ(FieldAppCall_GetVoskListResult(&work_, &list), slot == 8 ? FIELD_APP_CLOSE : FIELD_APP_BACK);
  }
}

// Fly picked in the town map opened from the party list: field move 4 with
// the destination; a map opened on its own only closes or goes back.
TEST_F(ProcLinkReaders, TheTownMapHandsBackTheFlyDestination) {
  TownMapParam map{};
  map.endCode = 2;
  map.destination[0] = 17, map.destination[1] = 3, map.destination[2] = 9;
  request_.spare = 5;
  request_.application = FIELD_APP_VOSKLIST;
  EXPECT_EQ(FieldAppCall_GetTownMapResult(&work_, &map), FIELD_APP_FIELD_MOVE);
  EXPECT_EQ(request_.eventNumber, 4u);
  EXPECT_EQ(request_.destination[0], 17u);
  EXPECT_EQ(request_.destination[2], 9u);
  EXPECT_EQ(request_.spare, 0u);
  request_.application = FIELD_APP_TOWNMAP;
  EXPECT_EQ(FieldAppCall_GetTownMapResult(&work_, &map), FIELD_APP_CLOSE);
  map.endCode = 0;
  EXPECT_EQ(FieldAppCall_GetTownMapResult(&work_, &map), FIELD_APP_BACK);
}

}  // namespace m1_field_proc_link_test
