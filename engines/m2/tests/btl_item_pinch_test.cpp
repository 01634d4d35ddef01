// Pinch stat and priority berries: each stat berry at its item's quarter
// (half for the early-pinch ability, and not stopped by a heal block), the
// random berry drawing only among stats that can still rise, the critical
// berry once, the accuracy berry held and thrown, and the priority berry
// putting its holder first unless the bracket was already fixed; one berry
// acting on a real hit.
#include "ability_battle_rig.h"
#include "item_battle_rig.h"

#include "m2/btl_condition.h"

namespace btl_item_pinch_test {

using namespace itemrig;

// The first nine are rows of the kit's item table, not item ids. The CAUSE_ values are the reasons
// given to React, which tell a berry why it is being asked to act.
enum : u32 {
  STOSIAR = 16, STOFE = 17, THITREI = 18, RAGOU = 19, ZOPIARK = 20, POSLIRN = 21, METHOU = 22, SLOPEI = 41, FLEKLA = 42,
  CAUSE_HP = 1, CAUSE_CONDITION = 3,
  ABILITY_EARLY_PINCH = 82,
  MSG_CRIT_UP = 1001, MSG_PRIORITY = 1025, MSG_ACCURACY = 1028,
  P_HP = 160, P_MAX_HP = 161,
};

class PinchItems : public ItemRig {
 protected:
  void Health(u32 id, u32 max, u32 hp) {
    SetParty(V(id), P_MAX_HP, max);
    SetParty(V(id), P_HP, hp);
  }
  // Stats count from 1 while the array counts from 0, hence the shift; a stat of 0 would read
  // outside the array. The result is relative to neutral, so 0 means unchanged and 2 means two
  // stages up.
  s32 Stage(u32 id, u32 stat) { return V(id)->statStages[stat - 1] - (s32)BTL_STAGE_NEUTRAL; }
  static u32 MaxOut(BattleVren *v) {
    // The loop relies on the stat constants being consecutive from attack to speed, with the five
    // stats of the random berry's list among them.
    for (u32 stat = STAT_ATTACK; stat <= STAT_SPEED; stat++) BattleVren_SetStatStage(v, stat, BTL_STAGE_MAX);
    return 0;
  }
};

TEST_F(PinchItems, AStatBerryRaisesItsStatAtTheItemsShareOfMaximumHP) {
  // Maximum HP is 100 throughout, so a quarter is 25: the berry acts at 25 and not at 26, and the
  // early-pinch ability moves the limit to 50.
  struct Case {
    const char *what;
    u32 row, stat, hp, ability;
    bool blocked, raised;
  } cases[] = {
      {"attack at a quarter", STOSIAR, STAT_ATTACK, 25, 0, false, true},
      {"one above the quarter", STOSIAR, STAT_ATTACK, 26, 0, false, false},
      {"the early-pinch ability: at half", STOSIAR, STAT_ATTACK, 50, ABILITY_EARLY_PINCH, false, true},
      {"a heal block does not stop it", STOSIAR, STAT_ATTACK, 25, 0, true, true},
      {"defence", STOFE, STAT_DEFENSE, 20, 0, false, true},
      {"speed", THITREI, STAT_SPEED, 20, 0, false, true},
      {"special attack", RAGOU, STAT_SP_ATTACK, 20, 0, false, true},
      {"special defence", ZOPIARK, STAT_SP_DEFENSE, 20, 0, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Hold(LEAD, c.row);
    Health(LEAD, 100, c.hp);
    // The ability is set in every case, also to 0, so that the kit creature's own ability can't
    // shift the limit.
    ChangeAbility(V(LEAD), c.ability);
    if (c.blocked) SetMoveCondition(V(LEAD), COND_HEAL_BLOCK, MakeConditionPermanent());
    React(LEAD, CAUSE_HP);
    EXPECT_EQ(Stage(LEAD, c.stat), c.raised ? 1 : 0);
    EXPECT_EQ(Eaten(LEAD, c.row), c.raised);
    const auto changes = Popped<BtlEffStatChange>(EFFCMD_STAT_CHANGE);
    if (c.raised) {
      ASSERT_EQ(changes.size(), 1u);
      // A 0 here leaves the announcement to the stat change itself.
      EXPECT_EQ(changes[0].noStandardMessage, 0) << "the stat change's own messages";
    }
  }
  Begin();
  Hold(LEAD, STOSIAR);
  Health(LEAD, 100, 20);
  // At 20 of 100 HP the berry would act, so the reason given is the one thing that holds it back.
  React(LEAD, CAUSE_CONDITION);
  EXPECT_EQ(Stage(LEAD, STAT_ATTACK), 0) << "a new condition is no reason";
}

TEST_F(PinchItems, TheRandomBerryDrawsOnlyAmongStatsThatCanStillRise) {
  // The kit's list: attack, defence, speed, special attack, special defence.
  const u32 listed[] = {STAT_ATTACK, STAT_DEFENSE, STAT_SPEED, STAT_SP_ATTACK, STAT_SP_DEFENSE};
  Hold(LEAD, METHOU);
  Health(LEAD, 100, 20);
  // Draws looks ahead without using up the draw, so this is the index the berry is about to get;
  // nothing may draw between here and React. A 2, for example, picks the third entry, speed.
  const u32 drawn = listed[Draws({5})[0]];
  React(LEAD, CAUSE_HP);
  EXPECT_EQ(Stage(LEAD, drawn), 2) << "two stages";
  EXPECT_TRUE(Eaten(LEAD, METHOU));

  Begin();
  BattleVren *v = Hold(LEAD, METHOU);
  Health(LEAD, 100, 20);
  MaxOut(v);
  // The other four are at the top and drop out of the draw, so one candidate is left and any
  // random value leads to it.
  BattleVren_SetStatStage(v, STAT_SP_DEFENSE, BTL_STAGE_NEUTRAL);
  React(LEAD, CAUSE_HP);
  EXPECT_EQ(Stage(LEAD, STAT_SP_DEFENSE), 2) << "the only one left, whatever the draw";

  Begin();
  v = Hold(LEAD, METHOU);
  Health(LEAD, 100, 20);
  MaxOut(v);
  // The same preview is taken before and after the reaction. Equal values show that the random
  // state didn't move, so the check for stats that can still rise comes ahead of the draw.
  const std::vector<u32> before = Draws({100});
  React(LEAD, CAUSE_HP);
  EXPECT_EQ(GetBattleVrenHeldItem(v), RowItem(METHOU)) << "nothing can rise: kept";
  EXPECT_EQ(Draws({100}), before) << "and no draw made";
}

TEST_F(PinchItems, TheCriticalBerryActsOnlyOnAHolderWithoutTheRaisedStage) {
  BattleVren *v = Hold(LEAD, POSLIRN);
  Health(LEAD, 100, 20);
  Clear();
  React(LEAD, CAUSE_HP);
  EXPECT_TRUE(GetAdditionalConditionFlag(v, CONDFLAG_CRIT_UP));
  EXPECT_EQ(Said(MSG_CRIT_UP), 1u);
  EXPECT_TRUE(Eaten(LEAD, POSLIRN));

  Begin();
  v = Hold(LEAD, POSLIRN);
  Health(LEAD, 100, 20);
  // The flag is set beforehand, so the berry has nothing to add. Its HP condition is met, which
  // leaves the flag as the reason it is kept.
  BattleVren_SetConditionFlag(v, CONDFLAG_CRIT_UP);
  Clear();
  React(LEAD, CAUSE_HP);
  EXPECT_EQ(GetBattleVrenHeldItem(v), RowItem(POSLIRN)) << "nothing succeeded, nothing eaten";
  EXPECT_EQ(Said(MSG_CRIT_UP), 0u);
}

TEST_F(PinchItems, TheAccuracyBerryBoostsTheNextMoveHeldOrThrown) {
  Hold(LEAD, FLEKLA);
  Health(LEAD, 100, 25);
  Clear();
  React(LEAD, CAUSE_HP);
  EXPECT_TRUE(CheckCondition(V(LEAD), COND_ACCURACY_BOOST));
  EXPECT_EQ(Condition_GetParam(GetConditionContinuationParam(V(LEAD), COND_ACCURACY_BOOST)), 120u);
  EXPECT_EQ(Said(MSG_ACCURACY), 1u);
  EXPECT_TRUE(Eaten(LEAD, FLEKLA));

  // A thrown berry skips the HP limit: the foe gets the boost at full HP, where a held one would
  // wait for a quarter.
  ForceUse(LEAD, FOE, FLEKLA);
  EXPECT_TRUE(CheckCondition(V(FOE), COND_ACCURACY_BOOST)) << "the eater, at full HP";

  Begin();
  Hold(LEAD, FLEKLA);
  Health(LEAD, 100, 25);
  // The lead is at its limit for both events, so the first must leave the berry unused for the
  // second to show anything. Action 6 is passed over and action 1 triggers it.
  Raise(EVENT_ACTION_END, FOE, {{VAR_ACTION, 6}});
  EXPECT_FALSE(CheckCondition(V(LEAD), COND_ACCURACY_BOOST)) << "a rotation uses no berry";
  Raise(EVENT_ACTION_END, LEAD, {{VAR_ACTION, 1}});
  EXPECT_TRUE(CheckCondition(V(LEAD), COND_ACCURACY_BOOST)) << "its own action's end";
}

// An earlier handler that fixes the bracket position first.
void FixBracket(BattleEventItem *, BtlServerFlow *, u8, s32 *) { BattleEventVar_RewriteValue(VAR_SPECIAL_PRIORITY, 1); }

TEST_F(PinchItems, ThePriorityBerryPutsItsHolderFirstUnlessTheBracketIsFixed) {
  BattleVren *v = Hold(LEAD, SLOPEI);
  Health(LEAD, 100, 26);
  EXPECT_EQ(ServerEvent_CheckSpecialPriority(F(), v), 1u) << "above a quarter: the neutral position";
  EXPECT_EQ(GetBattleVrenHeldItem(v), RowItem(SLOPEI));
  // The berry isn't registered again after the HP change, so the limit has to be tested at the
  // moment of the check: 26 gives the neutral 1, 25 gives 2.
  Health(LEAD, 100, 25);
  Clear();
  EXPECT_EQ(ServerEvent_CheckSpecialPriority(F(), v), 2u) << "first in its bracket";
  EXPECT_EQ(Said(MSG_PRIORITY), 1u);
  EXPECT_TRUE(Eaten(LEAD, SLOPEI));

  Begin();
  v = Hold(LEAD, SLOPEI);
  Health(LEAD, 100, 25);
  // The rows are static because the event system keeps pointing at them after this test has
  // returned.
  static const BattleEventHandlerRow rows[] = {{EVENT_CHECK_SPECIAL_PRIORITY, FixBracket}};
  BattleEvent_AddItem(EVENT_FACTOR_ABILITY, 7, 5, 0, LEAD, rows, 1);
  // The 1 is the value FixBracket stored first. The berry's own rewrite then fails, and being
  // eaten depends on that rewrite succeeding.
  EXPECT_EQ(ServerEvent_CheckSpecialPriority(F(), v), 1u);
  EXPECT_EQ(GetBattleVrenHeldItem(v), RowItem(SLOPEI)) << "the rewrite failed: kept";
}

class PinchItemBattle : public abilityrig::AbilityBattle {
 protected:
  enum : u32 { HIT = 32 };  // the kit's move 32: power 10
};

TEST_F(PinchItemBattle, AHitThatLeavesTheFoeAtAQuarterRaisesItsAttack) {
  Make(HIT, STATUS_MOVE);
  SetItem(V(FOE_ID), RowItem(STOSIAR));
  BtlServerFlow_StartBattle(flow_);
  // With 64 maximum HP a quarter is 16. Taking 64 - 16 - 1 = 47 leaves 17, so the berry can't act
  // before the turn and a hit of 1 is enough to reach the limit.
  HPSub(V(FOE_ID), 64 - 64 / 4 - 1);  // one above a quarter
  Turn(HIT, STATUS_MOVE);
  // If the move missed, the berry would rightly stay unused; stopping here keeps that apart from a
  // berry that fails to act.
  ASSERT_LE((u32)GetBattleVrenStat(V(FOE_ID), BVAL_HP), 16u) << "the hit brings it to a quarter or less";
  EXPECT_EQ(V(FOE_ID)->statStages[STAT_ATTACK - 1], BTL_STAGE_NEUTRAL + 1);
  EXPECT_EQ(GetConsumedItem(V(FOE_ID)), RowItem(STOSIAR));
}

} // namespace btl_item_pinch_test
