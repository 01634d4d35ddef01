// Protection through real turns: Protect stops a protectable hit with
// message 523 and grows its chain, which a roll against the ROM's divisor
// continues and another move in between starts again; a failed use, or one
// by the last to act, leaves no protection and a chain of 0. Endure keeps
// its user at 1 HP through every hit of the turn and is gone the next; Feint
// breaks protection and lifts the guards of the side it attacks.
#include "move_status_rig.h"

#include "m2/btl_condition.h"
#include "m2/btl_event_var.h"
#include "m2/btl_move_event.h"
#include "m2/btl_move_protect.h"
#include "m2/btl_side_effect.h"

namespace btl_move_protect_test {

using namespace movestatusrig;

enum : u32 {
  LEAD = 0, FOE = 12,
  MSG_PROTECTED = 517, MSG_STOPPED = 523, MSG_ENDURING = 511, MSG_ENDURED = 514, MSG_FEINT_BROKE = 526,
};

class Protection : public MoveStatusBattle {
 protected:
  u8 *FailChance() { return Table<u8>("btl_move_protect_sProtectFailChance"); }
};

TEST_F(Protection, ProtectStopsAProtectableHitAndStartsTheChain) {
  Begin({{MOVE_PROTECT}, 64, 30}, {{MOVE_ATTACK}});
  Turn(MOVE_PROTECT, MOVE_ATTACK);
  EXPECT_EQ(HP(LEAD), 64u);
  EXPECT_EQ(Said(MSG_PROTECTED), 1u);
  EXPECT_EQ(Said(MSG_STOPPED), 1u);
  EXPECT_EQ(Chain(LEAD), 1u);
  EXPECT_FALSE(HasMoveItem(LEAD)) << "the item goes with the use";
}

TEST_F(Protection, TheChainRollsAgainstItsDivisorAndAnotherMoveStartsItAgain) {
  struct Case {
    const char *what;
    std::vector<u32> moves;  // the lead's, a turn each, Protect last
    u8 divisor1;             // the roll's divisor after one protection
    bool protects;
    u32 chain;
  } cases[] = {
      {"a second Protect whose roll comes out 0", {MOVE_PROTECT, MOVE_PROTECT}, 1, true, 2},
      {"a second Protect against 1 in 255", {MOVE_PROTECT, MOVE_PROTECT}, 255, false, 0},
      {"Protect after another move", {MOVE_PROTECT, MOVE_STATUS, MOVE_PROTECT}, 255, true, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin({{MOVE_PROTECT, MOVE_STATUS}, 64, 30}, {{MOVE_STATUS}});
    FailChance()[1] = c.divisor1;
    for (u32 move : c.moves) Turn(move, MOVE_STATUS);
    EXPECT_EQ(Said(MSG_PROTECTED), c.protects ? 1u : 0u);
    EXPECT_EQ(Chain(LEAD), c.chain);
  }
}

TEST_F(Protection, TheLastToActCannotProtectAndItsChainEnds) {
  Begin({{MOVE_PROTECT}, 64, 30}, {{MOVE_PROTECT}});
  Turn(MOVE_PROTECT, MOVE_PROTECT);
  EXPECT_EQ(Said(MSG_PROTECTED), 1u) << "the faster one's only";
  EXPECT_EQ(Chain(LEAD), 1u);
  EXPECT_EQ(Chain(FOE), 0u);
  EXPECT_FALSE(HasMoveItem(FOE));
}

TEST_F(Protection, EndureHoldsEveryHitOfTheTurnAndIsGoneTheNext) {
  Begin({{MOVE_ENDURE, MOVE_STATUS}, 1, 30}, {{MOVE_MULTI_HIT}});
  Turn(MOVE_ENDURE, MOVE_MULTI_HIT);
  EXPECT_EQ(Said(MSG_ENDURING), 1u);
  EXPECT_GE(Said(MSG_ENDURED), 2u) << "one for each hit";
  EXPECT_EQ(HP(LEAD), 1u);
  EXPECT_EQ(Chain(LEAD), 1u);
  EXPECT_FALSE(HasMoveItem(LEAD)) << "removed at the turn's end";
  Turn(MOVE_STATUS, MOVE_MULTI_HIT);
  EXPECT_EQ(Said(MSG_ENDURED), 0u);
  EXPECT_EQ(HP(LEAD), 0u);
}

TEST_F(Protection, EndureDoesNotHoldDamageThatIsNotAMovesHit) {
  Begin({{MOVE_ENDURE}, 1, 30}, {{MOVE_STATUS}});
  ASSERT_TRUE(BattleEvent_SeekItem(EVENT_FACTOR_MOVE, LEAD) == nullptr);
  ASSERT_TRUE(MoveEvent_AddItem(V(LEAD), MOVE_ENDURE, 0));
  BattleEventItem *item = BattleEvent_SeekItem(EVENT_FACTOR_MOVE, LEAD);
  ASSERT_NE(item, nullptr);
  item->work[MOVE_ITEM_WORK_PERSISTENT] = 1;  // as the use leaves it
  for (s32 moveHit : {0, 1}) {
    BattleEventVar_Push();
    BattleEventVar_SetConstValue(VAR_ATTACKER_ID, (s32)LEAD);
    BattleEventVar_SetConstValue(VAR_DEFENDER_ID, (s32)LEAD);
    BattleEventVar_SetConstValue(VAR_GENERAL_FLAG, moveHit);
    BattleEventVar_SetRewriteOnceValue(VAR_ENDURE_KIND, 0);
    BattleEvent_CallHandlers(flow_, EVENT_CHECK_ENDURE);
    EXPECT_EQ(BattleEventVar_GetValue(VAR_ENDURE_KIND), moveHit) << (moveHit ? "a move's hit" : "confusion");
    BattleEventVar_Pop();
  }
}

TEST_F(Protection, FeintBreaksProtectionAndLiftsTheGuardsOfTheSideItAttacks) {
  struct Case {
    const char *what;
    u32 foeMove;
    bool guard;
  } cases[] = {
      {"a protected target", MOVE_PROTECT, false},
      {"an unprotected target under Wide Guard", MOVE_STATUS, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin({{MOVE_FEINT}, 64, 10}, {{c.foeMove}, 64, 30});
    if (c.guard) {
      ASSERT_NE(SideEffectEventAdd(1, SIDE_WIDE_GUARD, MakeConditionPermanent()), nullptr);
    }
    Turn(MOVE_FEINT, c.foeMove);
    EXPECT_LT(HP(FOE), 64u);
    EXPECT_EQ(Said(MSG_STOPPED), 0u);
    EXPECT_EQ(Said(MSG_FEINT_BROKE), 1u);
    EXPECT_FALSE(IsSideEffectSet(1, SIDE_WIDE_GUARD));
  }
}

TEST_F(Protection, FeintOnAnUnguardedUnprotectedTargetShowsNoBreak) {
  Begin({{MOVE_FEINT}, 64, 30}, {{MOVE_STATUS}});
  Turn(MOVE_FEINT, MOVE_STATUS);
  EXPECT_LT(HP(FOE), 64u);
  EXPECT_EQ(Said(MSG_FEINT_BROKE), 0u);
}

} // namespace btl_move_protect_test
