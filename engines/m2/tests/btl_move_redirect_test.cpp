// Redirection, snatching and reflection through the real flow: when Follow
// Me draws a move, which snatcher takes a move, Magic Coat's waits and
// reflections, and how long each lies in wait.
#include <gtest/gtest.h>

#include "move_rules_rig.h"

#include "m2/btl_condition.h"
#include "m2/btl_move_redirect.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"

namespace btl_move_redirect_test {

using namespace moverules;

// The ROW_ names are table rows for Use; SNATCHABLE, REFLECTABLE and NEVER_BAITED are moves put
// into an event as the one being used. NO_ONE is the value a creature variable starts with, so
// reading it back means that no handler answered.
enum : u32 {
  ROW_FOLLOW_ME = 118, ROW_SNATCH = 169, ROW_MAGIC_COAT = 170,
  SNATCHABLE = 5,     // the kit's move 5 carries flag 5
  REFLECTABLE = 297,  // the kit's reflectable creature-aimed move
  NEVER_BAITED = 507, NO_ONE = 31, PARTNER = 1,
};

// The events are raised one at a time here, so a test must itself go through the steps a turn
// would: use, end of the move, turn check.
class MoveRedirect : public MoveRig {
 protected:
  // The turn's order: the creatures in turn, the first `done` of them done.
  void Order(std::initializer_list<u32> ids, u32 done = 0) {
    // Writes the flow's order directly, because Snatch and Magic Coat look in it for somebody
    // still to act. Order({FOE, LEAD}, 1) marks the foe done and so makes the lead the last.
    u32 n = 0;
    for (u32 id : ids) {
      F()->actionOrder[n] = {};
      F()->actionOrder[n].creature = V(id);
      F()->actionOrder[n].done = n < done;
      n++;
    }
    F()->actionCount = n;
  }
  // These moves have no target, and it is this event that sets them lying in wait and announces
  // them.
  void UseNoTarget(u32 id) {
    Raise(EVENT_UNCATEGORIZED_MOVE_NO_TARGET, {{VAR_ATTACKER_ID, (s32)id}, {VAR_TARGET_COUNT, 0}});
  }
  // The cause starts at 0, so 0 means that no handler made the move fail.
  s32 FailCause(u32 user) {
    return Raise(EVENT_CHECK_MOVE_FAIL, {{VAR_VREN_ID, (s32)user}, {VAR_FAIL_CAUSE, 0}}, {VAR_FAIL_CAUSE})[0];
  }
  // Counts what has been logged since the log was last cleared. Calling it clears nothing, so the
  // counts within a test add up.
  u32 Messages() { return (u32)Popped<BtlEffMessage>(EFFCMD_MESSAGE).size(); }
  // Whether `id` still owns an item for the move.
  bool Waits(u32 id, u16 move) {
    // A creature can own several move items at once, so the whole chain is searched for the one
    // that belongs to this move.
    for (BattleEventItem *i = BattleEvent_SeekItem(EVENT_FACTOR_MOVE, (u8)id); i; i = BattleEvent_GetNextItem(i))
      if (BattleEventItem_GetSubID(i) == move) return true;
    return false;
  }
  // An ordinary removal, which an item lying in wait outlives. Waits after EndMove therefore tells
  // whether the use took hold.
  void EndMove(u32 id, u16 move) { MoveEvent_RemoveItem(V(id), move); }
  void TurnCheck(u32 id) { Raise(EVENT_TURN_CHECK, {{VAR_VREN_ID, (s32)id}}); }
  // The steal check as the flow raises it: who steals is rewritten once.
  std::pair<s32, s32> StealCheck(u32 attacker, u32 move) {
    BattleEventVar_Push();
    BattleEventVar_SetValue(VAR_ATTACKER_ID, (s32)attacker);
    BattleEventVar_SetValue(VAR_MOVE_ID, (s32)move);
    // With two snatchers waiting, the first handler to write its id keeps it and the second cannot
    // replace it. That is what leaves a single thief.
    BattleEventVar_SetRewriteOnceValue(VAR_VREN_ID, NO_ONE);
    BattleEventVar_SetRewriteOnceValue(VAR_DEFENDER_ID, NO_ONE);
    BattleEvent_CallHandlers(F(), EVENT_CHECK_MOVE_STEAL);
    const std::pair<s32, s32> out{BattleEventVar_GetValue(VAR_VREN_ID), BattleEventVar_GetValue(VAR_DEFENDER_ID)};
    BattleEventVar_Pop();
    return out;
  }
};

TEST_F(MoveRedirect, FollowMeFailsWithOneFrontAndDrawsOnlyTheOtherSidesMoves) {
  const u16 move = Use(LEAD, ROW_FOLLOW_ME);
  EXPECT_EQ(FailCause(LEAD), 26) << "a single battle";
  // The one change between the two fail checks, so it is the battle's style that lets the move
  // work.
  setup_->battleStyle = BTL_STYLE_DOUBLE;
  EXPECT_EQ(FailCause(LEAD), 0);
  UseNoTarget(LEAD);
  EXPECT_EQ(Messages(), 1u);
  EndMove(LEAD, move);
  ASSERT_TRUE(Waits(LEAD, move)) << "it waits out the turn";
  // Returns the creature the move is drawn to, or NO_ONE if it keeps its own target.
  const auto bait = [&](u32 attacker, u32 m) {
    BattleEventVar_Push();
    BattleEventVar_SetValue(VAR_ATTACKER_ID, (s32)attacker);
    BattleEventVar_SetValue(VAR_MOVE_ID, (s32)m);
    BattleEventVar_SetRewriteOnceValue(VAR_DEFENDER_ID, NO_ONE);
    BattleEvent_CallHandlers(F(), EVENT_BAIT_MOVE_TARGET);
    const s32 out = BattleEventVar_GetValue(VAR_DEFENDER_ID);
    BattleEventVar_Pop();
    return out;
  };
  EXPECT_EQ(bait(FOE, 45), (s32)LEAD);
  EXPECT_EQ(bait(FOE, NEVER_BAITED), (s32)NO_ONE);
  EXPECT_EQ(bait(PARTNER, 45), (s32)NO_ONE) << "the partner's move";
  SetMoveCondition(V(LEAD), COND_SKY_DROP, 1);
  EXPECT_EQ(bait(FOE, 45), (s32)NO_ONE) << "carried by Sky Drop";
  // Raised for the foe, not for the user: the wait ends at the turn check whoever it names.
  TurnCheck(FOE);
  EXPECT_FALSE(Waits(LEAD, move)) << "gone at the turn check";
}

TEST_F(MoveRedirect, OnlyTheFirstSnatcherTakesTheMoveAndOnlyOnce) {
  const u16 move = Use(LEAD, ROW_SNATCH);
  Use(FOE, ROW_SNATCH);
  // Nobody is done and the partner comes last, so both snatchers still have someone to wait for.
  Order({LEAD, FOE, PARTNER});
  UseNoTarget(LEAD);
  UseNoTarget(FOE);
  EXPECT_EQ(Messages(), 2u);
  EXPECT_EQ(StealCheck(PARTNER, 45), std::make_pair((s32)NO_ONE, (s32)NO_ONE)) << "not snatchable";
  const auto taken = StealCheck(PARTNER, SNATCHABLE);
  // The check names the snatcher twice, as the one who steals and as the new target.
  EXPECT_EQ(taken.first, taken.second);
  const u32 snatcher = (u32)taken.first;
  // Either may come first, so the rest of the test works from the one the check returned.
  ASSERT_TRUE(snatcher == LEAD || snatcher == FOE);
  // The check before this only asks. It is this event that uses the wait up, so the next check
  // finds the other snatcher.
  Raise(EVENT_STEAL_MOVE, {{VAR_VREN_ID, (s32)snatcher}, {VAR_ATTACKER_ID, PARTNER}, {VAR_MOVE_ID, SNATCHABLE}});
  EXPECT_EQ(Messages(), 3u);
  EXPECT_FALSE(Waits(snatcher, move)) << "one steal ends it";
  EXPECT_EQ(StealCheck(PARTNER, SNATCHABLE).first, (s32)(snatcher == LEAD ? FOE : LEAD)) << "the other one is next";
}

TEST_F(MoveRedirect, SnatchOrMagicCoatUsedLastHasNoEffect) {
  const u16 snatch = Use(LEAD, ROW_SNATCH);
  Order({FOE, LEAD}, 1);
  UseNoTarget(LEAD);
  EXPECT_EQ(Messages(), 0u);
  // With nobody left to act the use never took hold, so the ordinary removal drops its item.
  EndMove(LEAD, snatch);
  EXPECT_FALSE(Waits(LEAD, snatch)) << "dropped with the move";
  Use(LEAD, ROW_MAGIC_COAT);
  // Magic Coat used last is stopped by the fail check, with cause 26, where Snatch just stays
  // silent. Once the foe is still to act, the cause is 0.
  EXPECT_EQ(FailCause(LEAD), 26);
  Order({LEAD, FOE});
  EXPECT_EQ(FailCause(LEAD), 0);
}

TEST_F(MoveRedirect, MagicCoatReflectsOnceAndWaitsOutTheTurn) {
  F()->reflectList = &F()->frames[0].reflectList;  // as the flow's frame gives it
  BtlFlowReactionList_Init(F()->reflectList);
  const u16 move = Use(LEAD, ROW_MAGIC_COAT);
  Order({LEAD, FOE});
  UseNoTarget(LEAD);
  UseNoTarget(LEAD);
  EXPECT_EQ(Messages(), 1u) << "used twice in a turn: one announcement";
  EndMove(LEAD, move);
  ASSERT_TRUE(Waits(LEAD, move));
  const auto wait = [&](s32 reflected) {
    return Raise(EVENT_NO_EFFECT_CHECK_2,
                 {{VAR_ATTACKER_ID, FOE}, {VAR_DEFENDER_ID, LEAD}, {VAR_MOVE_ID, REFLECTABLE},
                  {VAR_REFLECTED_FLAG, reflected}, {VAR_NO_EFFECT_FLAG, 0}, {VAR_GENERAL_FLAG, 0}},
                 {VAR_NO_EFFECT_FLAG})[0];
  };
  // The already reflected move is tried first: the count of 1 further down then shows that it
  // queued nothing and that the second call queued one.
  EXPECT_EQ(wait(1), 0) << "a move already reflected is not sent back again";
  EXPECT_EQ(wait(0), 1);
  EXPECT_EQ(F()->reflectList->count, 1) << "one reflection queued";
  // The announcement is still in the log and would be counted along with the reflection's message.
  effectlog::Popped().clear();
  BattleEventVar_Push();
  BattleEventVar_SetValue(VAR_VREN_ID, LEAD);
  BattleEventVar_SetValue(VAR_ATTACKER_ID, FOE);
  BattleEventVar_SetValue(VAR_MOVE_ID, REFLECTABLE);
  // The frame is built by hand here because this variable has to start as one that can be
  // rewritten once.
  BattleEventVar_SetRewriteOnceValue(VAR_GENERAL_FLAG, 0);
  BattleEvent_CallHandlers(F(), EVENT_REFLECT_MOVE);
  BattleEventVar_Pop();
  EXPECT_EQ(Messages(), 1u) << "the reflection's message";
  TurnCheck(LEAD);
  EXPECT_FALSE(Waits(LEAD, move));
}

} // namespace btl_move_redirect_test
