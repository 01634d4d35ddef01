// The checks before a move: sleep's count with and without the quick-waking
// ability, thawing, confusion's end and its self-hit worked by hand, the
// disobedient self-hit, power points, lifting into the sky and bringing a
// hidden creature back.
#include "flow_rig.h"

namespace svflow_premove_test {

using namespace flowrig;

enum : u32 { LEAD = 0, FOE = 12, MOVE = 40 };

class PreMove : public FlowRig {
 protected:
  void SetUp() override {
    // The base setup runs first because Start builds on what it prepares.
    FlowRig::SetUp();
    Start({{1, 20}}, {{3, 20}});
  }
  // Packs the condition word: the kind in the low three bits and the turn count above them.
  // Turns(2, 3) is 2 | 24 = 26.
  static u32 Turns(u32 kind, u32 turns) { return kind | turns << 3; }
};

TEST_F(PreMove, ASleeperWakesAtItsCountAndTheQuickWakerAtHalfOfIt) {
  for (u32 ability : {0u, 48u}) {
    SCOPED_TRACE(testing::Message() << "ability " << ability);
    Start({{1, 20}}, {{3, 20}});
    ChangeAbility(V(LEAD), ability);
    SetMoveCondition(V(LEAD), 2, Turns(2, 3));
    // A sleep count of 3 ends at the third check as a rule, but at the second with ability 48, as
    // half of 3 is rounded up.
    const u32 wakes = ability == 48 ? 2 : 3;
    for (u32 attempt = 1; attempt <= wakes; attempt++) {
      // Cleared at each attempt so that the final comparison sees just the commands of the waking
      // check.
      Clear();
      ServerControl_CheckWakeUp(F(), V(LEAD));
      if (attempt < wakes) {
        EXPECT_EQ(GetBattleVrenStatus(V(LEAD)), 2u) << "attempt " << attempt;
        EXPECT_TRUE(Cmds().empty());
      }
    }
    EXPECT_EQ(GetBattleVrenStatus(V(LEAD)), 0u);
    EXPECT_EQ(Cmds(), (std::vector<Cmd>{C(16, {LEAD}), C(53, {LEAD, 0}), M(91, 312, {LEAD})}));
  }
}

TEST_F(PreMove, AFrozenCreatureThawsByItsOwnMoveWithoutARollOrByOneInFive) {
  // Changes the move's own data record: flag 10 is bit 2 of byte 33. It has to be cleared again
  // before the seeded loop, or the roll would never be reached.
  u8 *r = MoveRecord(MOVE);
  r[33] |= 1 << 2;  // move flag 10
  SetMoveCondition(V(LEAD), 3, 1);  // frozen: the permanent value
  // Looks ahead at the next draw without using it up, so the comparison after the call shows
  // whether the call took one.
  const u32 next = Draws({100})[0];
  EXPECT_TRUE(ServerControl_CheckThaw(F(), V(LEAD), MOVE));
  EXPECT_TRUE(Cmds().empty()) << "the caller announces it";
  EXPECT_EQ(BattleRandom(100), next) << "no draw was taken";

  r[33] &= (u8)~(1 << 2);
  for (u64 seed = 1; seed <= 12; seed++) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Start({{1, 20}}, {{3, 20}});
    SetMoveCondition(V(LEAD), 3, 1);
    Seed(seed);
    const bool thaws = Draws({100})[0] < 20;
    // FALSE even when the roll thaws the creature: the return value reports a thaw by the move
    // alone. A thaw by the roll has already been cured and announced here, so the caller must not
    // announce it again.
    EXPECT_FALSE(ServerControl_CheckThaw(F(), V(LEAD), MOVE));
    EXPECT_EQ(GetBattleVrenStatus(V(LEAD)), thaws ? 0u : 3u);
    EXPECT_EQ(Cmds(), thaws ? (std::vector<Cmd>{C(16, {LEAD}), C(53, {LEAD, 0}), M(91, 294, {LEAD})})
                            : std::vector<Cmd>{});
  }
  Start({{1, 20}}, {{3, 20}});
  EXPECT_FALSE(ServerControl_CheckThaw(F(), V(LEAD), MOVE)) << "not frozen";
}

TEST_F(PreMove, ConfusionThatEndsLetsTheCreatureMoveWithoutARoll) {
  // One turn is left, so this check ends the confusion before any roll is made.
  SetMoveCondition(V(LEAD), 6, Turns(2, 1));
  const u32 next = Draws({100})[0];
  EXPECT_FALSE(ServerControl_CheckConfusion(F(), V(LEAD)));
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{C(17, {LEAD, 6}), M(91, 351, {LEAD})}));
  EXPECT_FALSE(CheckCondition(V(LEAD), 6));
  EXPECT_EQ(BattleRandom(100), next);

  for (u64 seed = 1; seed <= 8; seed++) {
    Start({{1, 20}}, {{3, 20}});
    SetMoveCondition(V(LEAD), 6, Turns(2, 4));
    Seed(seed);
    const bool hurts = Draws({100})[0] < 50;
    EXPECT_EQ(ServerControl_CheckConfusion(F(), V(LEAD)), hurts) << "seed " << seed;
    // The effect and the message appear whether or not the creature then hurts itself; the return
    // value is the only difference.
    EXPECT_EQ(Cmds(), (std::vector<Cmd>{C(77, {0, 603}), M(91, 348, {LEAD})}));
  }
}

TEST_F(PreMove, ADisobedientCreatureHurtsItselfEvenWhenNotConfused) {
  // An obey result of 3 leads straight to the self-hit. No confusion is set, so neither its effect
  // nor its message may appear.
  F()->obeyResult = 3;
  EXPECT_TRUE(ServerControl_CheckConfusion(F(), V(LEAD)));
  EXPECT_EQ(Cmds(), std::vector<Cmd>{M(90, 188, {LEAD})});
}

TEST_F(PreMove, TheSelfHitUsesStagedStatsAndTheRollOnly) {
  BattleVren *v = V(LEAD);
  BattleVren_RaiseStatStage(v, 1, 2);  // attack doubled
  BattleVren_LowerStatStage(v, 2, 1);  // defense at two thirds
  // Two stages up is 4/2 and one stage down is 2/3. The multiplication comes before the division,
  // so that the rounding loss matches integer arithmetic on the full product.
  const u32 attack = RawBattleVrenStat(v, 8) * 2, defense = RawBattleVrenStat(v, 9) * 2 / 3;
  const u32 hp = (u32)GetBattleVrenStat(v, BVS_HP);
  const u32 r = Draws({16})[0];
  // Power 40 at level 20, then a roll from 0 to 15 taken off as a percentage, which leaves 85 to
  // 100 percent. A base of 10 with a roll of 15 gives 850 / 100 = 8. A result of 0 is raised to 1.
  u32 want = CalcBaseDamage(40, attack, 20, defense) * (100 - r) / 100;
  if (want == 0) want = 1;
  EXPECT_EQ(ServerControl_ConfusionDamage(F(), v), want);
  EXPECT_EQ((u32)GetBattleVrenStat(v, BVS_HP), hp - want);
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{C(54, {LEAD}), C(1, {LEAD, want}), C(65, {LEAD}), M(90, 80, {LEAD})}));
}

TEST_F(PreMove, PowerPointsAreTakenUpToWhatTheSlotHolds) {
  SetParty(V(LEAD), 58, 1);
  // Asks for 2 with 1 left: the slot goes to 0 and the command carries the 1 really taken, unlike
  // the HP commands, which carry the amount asked for.
  EXPECT_TRUE(ServerControl_DecrementPP(F(), V(LEAD), 0, 2));
  EXPECT_EQ(GetMovePP(V(LEAD), 0), 0u);
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{C(4, {LEAD, 0, 1}), C(6, {LEAD, 0})}));
  Clear();
  EXPECT_FALSE(ServerControl_DecrementPP(F(), V(LEAD), 0, 1));
  EXPECT_TRUE(Cmds().empty());
  BtlVrenSet targets{};
  EXPECT_EQ(ServerEvent_CalcPPDecrement(F(), V(LEAD), 0, MOVE, &targets), 1u);
}

TEST_F(PreMove, TheSkyCatchTakesAnOpenTargetOnly) {
  BOOL shown = TRUE;
  // With a substitute up the catch fails and shown becomes FALSE, which leaves the failure message
  // to the caller. In the next case the call sends its own message and leaves shown TRUE.
  BattleVren_SetSubstituteHP(V(FOE), 5);
  EXPECT_FALSE(ServerControl_SkyDropCatch(F(), V(LEAD), V(FOE), &shown));
  EXPECT_FALSE(shown);
  EXPECT_TRUE(Cmds().empty());

  Start({{1, 20}}, {{3, 20}});
  BattleVren_SetTurnFlag(V(FOE), 7);
  EXPECT_FALSE(ServerControl_SkyDropCatch(F(), V(LEAD), V(FOE), &shown));
  EXPECT_TRUE(shown);
  EXPECT_EQ(Cmds(), std::vector<Cmd>{M(91, 523, {FOE})});

  Start({{1, 20}}, {{3, 20}});
  EXPECT_TRUE(ServerControl_SkyDropCatch(F(), V(LEAD), V(FOE), &shown));
  EXPECT_FALSE(shown);
  const std::vector<Cmd> seen = Cmds();
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[0], C(25, {LEAD, 3}));
  EXPECT_EQ(seen[1], C(25, {FOE, 3}));
  // The lifter keeps the target's id plus one, here 13, so that a target with id 0 can still be
  // told from an empty count.
  EXPECT_EQ(seen[2], C(37, {LEAD, 4, FOE + 1}));
  EXPECT_EQ(seen[3].cmd, 15u);
  EXPECT_EQ(Condition_GetVrenID(GetConditionContinuationParam(V(FOE), 33)), LEAD) << "the hold is bound to the lifter";
  EXPECT_EQ(GetConditionCount(V(LEAD), 4), FOE + 1);
}

TEST_F(PreMove, AHiddenCreatureComesBackAndItsActionIsDone) {
  // Without the hidden flag there is nothing to cancel, so the call returns FALSE and sends
  // nothing.
  EXPECT_FALSE(ServerControl_HideTurnCancel(F(), V(LEAD), 3));
  EXPECT_TRUE(Cmds().empty());
  BattleVren_SetConditionFlag(V(LEAD), 3);
  SetMoveCondition(V(LEAD), 26, 1);
  // Gives the creature a waiting action. Bringing it back must also mark that entry done, so that
  // it does not act later in the turn.
  F()->actionOrder[0].creature = V(LEAD);
  F()->actionCount = 1;
  EXPECT_TRUE(ServerControl_HideTurnCancel(F(), V(LEAD), 3));
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{C(26, {LEAD, 3}), C(17, {LEAD, 26}), C(49, {LEAD, 0})}));
  EXPECT_FALSE(GetAdditionalConditionFlag(V(LEAD), 3));
  EXPECT_FALSE(CheckCondition(V(LEAD), 26));
  EXPECT_EQ(F()->actionOrder[0].done, 1);
}

TEST_F(PreMove, AChargeTurnShowsItsAnimationAtTheFirstTarget) {
  BtlVrenSet targets{};
  BtlVrenSet_Add(&targets, V(FOE));
  EXPECT_TRUE(ServerControl_StartChargeTurn(F(), V(LEAD), 0, &targets, MOVE));
  EXPECT_EQ(Cmds(), std::vector<Cmd>{C(48, {0, 1, MOVE, 0})});
  Clear();
  BtlVrenSet none{};
  // With no targets in the set, the animation needs another position to aim at. Position 1 is
  // where the foe stands, so the command must equal the one above.
  F()->firstTargetPos = 1;
  EXPECT_TRUE(ServerControl_StartChargeTurn(F(), V(LEAD), 0, &none, MOVE));
  EXPECT_EQ(Cmds(), std::vector<Cmd>{C(48, {0, 1, MOVE, 0})}) << "the flow's first target position";
}

} // namespace svflow_premove_test
