// The action and condition words: their packing, what each kind keeps, and
// the turn counts that stop at 8.
#include <gtest/gtest.h>

#include "m1/btl_action.h"

using namespace QZ_NS;

namespace m1_btl_action_test {

// Checks how battle actions and conditions are packed into integer words, by comparing whole words
// and what the getters read back. The action test passes a single word through the setters one
// after another, so each expected value depends on the steps before it. The condition tests build
// a word for each kind, then change its fields or turn count and check that the neighbouring
// fields survive. Getters and setters look at the kind in the lowest bits first, so the same bits
// can read differently, or refuse a change, under another kind.
TEST(BtlAction, FightsItemsSwitchesAndRotationsPackTheirFields) {
  // Starting from all ones shows that setting a fight clears every bit it doesn't fill.
  BattleAction a = 0xFFFFFFFF;
  BattleAction_SetFightParam(&a, 33, 2);
  // 4257 is kind 1, plus position 2 << 4 (32), plus move 33 << 7 (4224).
  EXPECT_EQ(a, 4257u);
  EXPECT_EQ(BattleAction_GetFightMove(a), 33);
  BattleAction_ChangeFightTargetPos(&a, 6);  // no position: unchanged
  EXPECT_EQ(a, 4257u);
  BattleAction_ChangeFightTargetPos(&a, 5);
  EXPECT_EQ(a >> 4 & 7, 5u);
  EXPECT_EQ(BattleAction_GetMoveInfoFlag(a), 0u);
  BattleAction_SetMoveInfoFlag(&a);
  EXPECT_EQ(BattleAction_GetMoveInfoFlag(a), 1u);
  // Escape, shift and skip keep the move bits; null clears them.
  BattleAction_SetEscape(&a);
  EXPECT_EQ(BattleAction_GetAction(a), BTL_ACTION_ESCAPE);
  EXPECT_EQ(a >> 7 & 0xFFFF, 33u);
  // The move bits still hold 33, but the getter answers 0 because the kind is no longer a fight.
  EXPECT_EQ(BattleAction_GetFightMove(a), 0);
  EXPECT_EQ(BattleAction_GetMoveInfoFlag(a), 0u);
  BattleAction_SetShift(&a);
  EXPECT_EQ(BattleAction_GetAction(a), BTL_ACTION_SHIFT);
  BattleAction_SetSkip(&a);
  EXPECT_EQ(a, BTL_ACTION_SKIP | 5u << 4 | 33u << 7 | 1u << 26);
  BattleAction_SetNull(&a);
  EXPECT_EQ(a, 0u);

  BattleAction_SetItemParam(&a, 17, 2, 200);
  EXPECT_EQ(a, BTL_ACTION_ITEM | 2u << 4 | 17u << 7 | 200u << 23);
  EXPECT_EQ(BattleAction_GetFightMove(a), 0);
  BattleAction_SetChangeParam(&a, 1, 5);
  EXPECT_EQ(a, BTL_ACTION_SWITCH | 1u << 4 | 5u << 7);
  EXPECT_FALSE(BattleAction_IsChangeDeplete(a));
  BattleAction_ChangeFightTargetPos(&a, 3);  // not a fight: unchanged
  EXPECT_EQ(a, BTL_ACTION_SWITCH | 1u << 4 | 5u << 7);
  BattleAction_SetChangeDepleteParam(&a);
  // 1027 is 1024 + 3: bit 10 marks the depletion, and the earlier fields at bits 4 and 7 are
  // cleared.
  EXPECT_EQ(a, 1027u);
  EXPECT_TRUE(BattleAction_IsChangeDeplete(a));
  BattleAction_SetRotationParam(&a, 2);
  EXPECT_EQ(a, BTL_ACTION_ROTATION | 2u << 4);
  BattleAction_SetRecTimeout(&a);
  EXPECT_EQ(a, 8u);
  BattleAction_SetRecError(&a);
  EXPECT_EQ(a, 9u);
}

TEST(BtlCondition, ConditionKindsKeepTheirBattlerTurnsParameterAndFlag) {
  const Condition tied = MakeConditionDependVoskTurns(13, 5);
  // 6700 is kind 4, plus 5 turns << 3 (40), plus battler 13 << 9 (6656).
  EXPECT_EQ(tied, 6700u);
  EXPECT_EQ(Condition_GetVrenID(tied), 13u);
  EXPECT_EQ(Condition_GetTurns(tied), 5u);
  struct Case {
    Condition value;
    u32 vren, turns;
    u16 param;
  } cases[] = {
      {ZeroConditionTurns(), 31, 0, 0},
      {MakeConditionPermanent(), 31, 0, 0},
      {MakeConditionParamPermanent(300), 31, 0, 300},
      {MakeConditionPermanentTurnsParam(15, 7), 31, 0, 7},
      {SetConditionTurns(4), 31, 4, 0},
      {AddTurnCondition(3, 0xFFFF), 31, 3, 0xFFFF},
      {MakeConditionDependVosk(22), 22, 0, 0},
      {MakeConditionDependVoskTurns(23, 63), 23, 63, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Condition_GetVrenID(c.value), c.vren) << c.value;
    EXPECT_EQ(Condition_GetTurns(c.value), c.turns) << c.value;
    EXPECT_EQ(Condition_GetParam(c.value), c.param) << c.value;
    Condition v = c.value;
    Condition_SetParam(&v, 0xABCD);
    SetConditionFlag(&v, 3);  // the lowest bit counts
    Condition_SetVrenID(&v, 9);
    // A null condition ignores all three setters, so the word stays 0.
    if (Condition_IsNull(c.value)) {
      EXPECT_EQ(v, 0u);
      continue;
    }
    EXPECT_EQ(Condition_GetParam(v), 0xABCD) << c.value;
    EXPECT_EQ(GetConditionFlag(v), 1u) << c.value;
    // 31 means no battler is tied to the condition; such kinds ignore the new id.
    EXPECT_EQ(Condition_GetVrenID(v), c.vren == 31 ? 31u : 9u) << c.value;
    EXPECT_EQ(Condition_GetTurns(v), c.turns) << c.value;
  }
  EXPECT_EQ(MakeConditionDependVoskTurns(1, 1) | 0u, 4u | 8u | 512u);
  EXPECT_TRUE(Condition_IsBadlyPoisoned(MakeConditionBadlyPoisoned()));
  // 121 is kind 1 plus 15 << 3; the bits from 9 up don't matter to the check.
  EXPECT_TRUE(Condition_IsBadlyPoisoned(121u | 0x1234u << 9));
  EXPECT_FALSE(Condition_IsBadlyPoisoned(MakeConditionPermanentTurnsParam(14, 0)));
  EXPECT_FALSE(Condition_IsNull(MakeConditionBadlyPoisoned()));
}

TEST(BtlCondition, TurnCountsStopAtEight) {
  Condition v = SetConditionTurns(5);
  IncrementTurn(&v, 3);
  EXPECT_EQ(Condition_GetTurns(v), 8u);
  IncrementTurn(&v, 1);
  EXPECT_EQ(Condition_GetTurns(v), 8u);
  // A count that has reached 8 isn't lowered by a later set either.
  SetTurns(&v, 2);
  EXPECT_EQ(Condition_GetTurns(v), 8u);
  Condition tied = MakeConditionDependVoskTurns(14, 7);
  // 7 + 60 = 67 leaves 3 in the six turn bits, with no carry into the battler id above them.
  IncrementTurn(&tied, 60);  // modulo 64
  EXPECT_EQ(Condition_GetTurns(tied), 3u);
  EXPECT_EQ(Condition_GetVrenID(tied), 14u);
  SetTurns(&tied, 65);
  EXPECT_EQ(Condition_GetTurns(tied), 1u);
  Condition permanent = MakeConditionPermanentTurnsParam(3, 0);
  IncrementTurn(&permanent, 1);
  SetTurns(&permanent, 1);
  EXPECT_EQ(permanent, MakeConditionPermanentTurnsParam(3, 0));
}

} // namespace m1_btl_action_test
