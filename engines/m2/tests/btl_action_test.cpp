// Action words by kind, with their field widths and the getters that only
// a fight answers, and the client id list with its escape result.
#include <gtest/gtest.h>

#include "m2/btl_action.h"
#include "m2/btl_main.h"
#include "m2/btl_svflow.h"

namespace btl_action_test {

using namespace QZ_NS;

// The low four bits hold the kind and the fields follow from bit 4. Oversized arguments show the
// masking: a fight's target 9 becomes 9 & 7 = 1, and an item's party index 13 becomes 5.
TEST(BattleAction, EachKindPacksItsFieldsToTheirWidths) {
  struct Row {
    u32 word, want;
    const char *what;
  };
  // The last two words start with all bits set, so their setters must clear what was there:
  // deplete ends as 0x403, which is kind 3 and bit 10.
  u32 fight = 0, item = 0, change = 0, deplete = 0xFFFFFFFF, rotation = 0xFFFFFFFF;
  BattleAction_SetFightParam(&fight, (u16)0x1FFFF, 9);
  BattleAction_SetItemParam(&item, 0xABCD, 13, 0x1FF);
  BattleAction_SetChangeParam(&change, 2, 9);
  BattleAction_SetChangeDepleteParam(&deplete);
  BattleAction_SetRotationParam(&rotation, 10);
  // The starting values tell a replaced kind from a replaced word: 0xFFFFFFF1 becomes 0xFFFFFFF4
  // with its upper bits kept, while 0x71 becomes plain 8.
  u32 escape = 0xFFFFFFF1, shift = 0xFFFFFFF1, skip = 0xFFFFFFF1, null = 0xFFFFFFFF, timeout = 0x71, error = 0x71;
  BattleAction_SetEscape(&escape);
  BattleAction_SetShift(&shift);
  BattleAction_SetSkip(&skip);
  BattleAction_SetNull(&null);
  BattleAction_SetRecTimeout(&timeout);
  BattleAction_SetRecError(&error);
  const Row rows[] = {
      {fight, 1u | 1u << 4 | 0xFFFFu << 7, "16 bits of the move, 3 of the target"},
      {item, 2u | 5u << 4 | 0xABCDu << 7 | 0xFFu << 23, "party index 3 bits, the move slot a byte"},
      {change, 3u | 2u << 4 | 1u << 7, "the incoming index 3 bits"},
      {deplete, 0x403, "nothing left to send"},
      {rotation, 6u | 2u << 4, "a direction of 3 bits"},
      {escape, 0xFFFFFFF4, "only the kind is replaced"},
      {shift, 0xFFFFFFF5, "only the kind is replaced"},
      {skip, 0xFFFFFFF7, "only the kind is replaced"},
      {null, 0, "cleared"},
      {timeout, 8, "the whole word"},
      {error, 9, "the whole word"},
  };
  for (const Row &r : rows) EXPECT_EQ(r.word, r.want) << r.what;
  EXPECT_EQ(BattleAction_GetAction(item), 2u);
  EXPECT_EQ(BattleAction_GetFightMove(fight), 0xFFFF);
  EXPECT_EQ(BattleAction_GetFightMove(item), 0) << "only a fight has a move";
  EXPECT_TRUE(BattleAction_IsChangeDeplete(deplete));
  EXPECT_FALSE(BattleAction_IsChangeDeplete(change));
  u32 move8 = 0;
  // The move starts at bit 7, so move 8 (bit 3) lands on bit 10, the bit that marks a depleted
  // change. IsChangeDeplete must therefore look at the kind as well.
  BattleAction_SetFightParam(&move8, 8, 0);
  EXPECT_EQ(move8 & 1u << 10, 1u << 10);
  EXPECT_FALSE(BattleAction_IsChangeDeplete(move8)) << "bit 10 of a fight is its move's";
}

TEST(BattleAction, TargetsAndTheMoveInformationFlagAreAFightsAlone) {
  u32 fight = 0;
  BattleAction_SetFightParam(&fight, 300, 1);
  BattleAction_ChangeFightTargetPos(&fight, 5);
  EXPECT_EQ(fight, 1u | 5u << 4 | 300u << 7);
  // 6 and 7 would fit the 3-bit field and 200 would be masked to 0, so the range has to be checked
  // before the value is packed.
  for (u32 none : {6u, 7u, 200u}) {
    BattleAction_ChangeFightTargetPos(&fight, none);
    EXPECT_EQ(fight, 1u | 5u << 4 | 300u << 7) << "position " << none << " names nobody";
  }
  u32 item = 0;
  BattleAction_SetItemParam(&item, 17, 1, 8);  // slot 8 sets bit 26
  const u32 before = item;
  BattleAction_ChangeFightTargetPos(&item, 3);
  BattleAction_SetMoveInfoFlag(&item);
  EXPECT_EQ(item, before);
  EXPECT_FALSE(BattleAction_GetMoveInfoFlag(item)) << "an item's slot is not the flag";
  EXPECT_FALSE(BattleAction_GetMoveInfoFlag(fight));
  BattleAction_SetMoveInfoFlag(&fight);
  EXPECT_TRUE(BattleAction_GetMoveInfoFlag(fight));
  // Setting the flag leaves the move's 16 bits as they were.
  EXPECT_EQ(BattleAction_GetFightMove(fight), 300);
}

TEST(BtlClientIDListTest, IdsOnceFourAtMostAndTheEscapeResult) {
  BtlClientIDList list;
  BtlClientIDList_Init(&list);
  EXPECT_EQ(BtlClientIDList_GetCount(&list), 0u);
  for (u8 id : list.ids) EXPECT_EQ(id, BTL_CLIENT_NONE);
  // The second 2 and the 4 are dropped, which leaves 2, 0, 3, 1 in the order they were added.
  for (u32 id : {2u, 2u, 0u, 4u, 3u, 1u}) BtlClientIDList_Add(&list, id);
  EXPECT_EQ(BtlClientIDList_GetCount(&list), 4u) << "an id once; 4 names no client";
  const BtlClientIDList full = list;
  BtlClientIDList_Add(&list, 9);
  BtlClientIDList_Add(&list, 1);
  EXPECT_EQ(list.count, full.count);
  EXPECT_EQ(std::vector<u8>(list.ids, list.ids + 4), (std::vector<u8>{2, 0, 3, 1}));

  // Clients 0 and 2, 1 and 3 are partners; n is the battle type.
  struct Row {
    u32 client;
    std::vector<u32> ran;
    u32 n;
    s32 want;
  } rows[] = {
      {0, {}, 1, BTL_RES_ENEMY_RUN}, {0, {1}, 1, BTL_RES_ENEMY_RUN}, {0, {1, 3}, 3, BTL_RES_ENEMY_RUN},
      {0, {0}, 1, BTL_RES_RUN},      {0, {2}, 3, BTL_RES_RUN},       {3, {1}, 2, BTL_RES_RUN},
      {0, {0, 1}, 0, BTL_RES_RUN},   {0, {0, 1}, 1, BTL_RES_RUN},    {0, {1, 2}, 2, BTL_RES_DRAW},
      {1, {0, 3}, 3, BTL_RES_DRAW},
  };
  // If only the other side ran, the result is ENEMY_RUN. If the client's own side ran, it is RUN.
  // When both sides ran, the rows with n 0 or 1 still give RUN, while those with n 2 or 3 give
  // DRAW. A partner counts as the client's own side: for client 0 with n 3, {2} gives RUN.
  for (const Row &r : rows) {
    // The list is reused, so the ids of the row before must be cleared first.
    BtlClientIDList_Init(&list);
    for (u32 id : r.ran) BtlClientIDList_Add(&list, id);
    EXPECT_EQ(BtlClientIDList_GetEscapeResult(&list, r.client, r.n), r.want)
        << "client " << r.client << ", " << r.ran.size() << " ran, n " << r.n;
  }
}

} // namespace btl_action_test
