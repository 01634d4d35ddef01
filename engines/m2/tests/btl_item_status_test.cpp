// Status and stat restoring items: each berry cures its own condition at a
// reaction check for a re-check or a new condition (never for HP loss
// alone) and is eaten, the all-round berry cures status and confusion
// together, a thrown berry acts on its target only when there is something
// to cure, the Mental Herb clears every mental condition, the White Herb
// resets only lowered stages and waits out a rotation, and a holder that
// enters the battle paralysed is cured at once.
#include "ability_battle_rig.h"
#include "item_battle_rig.h"

#include "m2/btl_condition.h"

namespace btl_item_status_test {

using namespace itemrig;

// The first row of names holds item table rows, not item numbers: a test compares what a creature
// holds with RowItem(row). The CAUSE values are what React is given as the reason for a reaction
// check.
enum : u32 {
  SISLAEL = 0, VIVASOX = 1, KESNEIV = 2, LOFLAES = 3, GOFABA = 4, ZEITOU = 5, VAKA = 6, WHITE_HERB = 45, MENTAL_HERB = 46,
  CAUSE_RECHECK = 0, CAUSE_HP = 1, CAUSE_CONDITION = 3,
  MSG_WHITE_HERB = 1010, ACTION_FIGHT = 1, ACTION_ROTATION = 6,
};

// Afflict writes a condition straight onto the creature, and no held item answers until a test
// calls React or Raise. The tests rely on that gap to choose which event the item sees.
class StatusItems : public ItemRig {
 protected:
  void Afflict(u32 id, u32 condition) { SetMoveCondition(V(id), condition, MakeConditionPermanent()); }
  bool Has(u32 id, u32 condition) { return CheckCondition(V(id), condition) != 0; }
};

TEST_F(StatusItems, EachBerryCuresItsConditionForARecheckOrANewConditionButNotForHPLoss) {
  struct Case {
    const char *what;
    u32 row, condition, cause;
    bool cured;
  } cases[] = {
      {"paralysis, just added", SISLAEL, COND_PARALYSIS, CAUSE_CONDITION, true},
      {"paralysis, a re-check", SISLAEL, COND_PARALYSIS, CAUSE_RECHECK, true},
      {"paralysis, HP loss alone", SISLAEL, COND_PARALYSIS, CAUSE_HP, false},
      {"sleep", VIVASOX, COND_SLEEP, CAUSE_CONDITION, true},
      {"burn", KESNEIV, COND_BURN, CAUSE_CONDITION, true},
      {"freeze", LOFLAES, COND_FREEZE, CAUSE_CONDITION, true},
      {"confusion", GOFABA, COND_CONFUSION, CAUSE_CONDITION, true},
      {"poison", ZEITOU, COND_POISON, CAUSE_CONDITION, true},
      {"the burn berry on paralysis", KESNEIV, COND_PARALYSIS, CAUSE_CONDITION, false},
      {"the confusion berry on sleep", GOFABA, COND_SLEEP, CAUSE_RECHECK, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts over, because the one before may have eaten the lead's berry and always
    // leaves the foe afflicted.
    Begin();
    Hold(LEAD, c.row);
    Hold(FOE, c.row);
    Afflict(LEAD, c.condition);
    Afflict(FOE, c.condition);
    // Clearing comes after the set-up and before the reaction, so the count of SC_USE_HELD_ITEM
    // below covers the reaction alone.
    Clear();
    React(LEAD, c.cause);
    // The three checks move together. For HP loss alone, cured is false, so the paralysis stays,
    // the berry is not eaten and the use count is 0; for a new paralysis they turn into gone,
    // eaten and 1.
    EXPECT_EQ(Has(LEAD, c.condition), !c.cured);
    EXPECT_EQ(Eaten(LEAD, c.row), c.cured);
    EXPECT_EQ(Count(SC_USE_HELD_ITEM), c.cured ? 1u : 0u);
    EXPECT_TRUE(Has(FOE, c.condition)) << "another creature's check is not the foe's";
  }
}

TEST_F(StatusItems, AParalysisLeftByHPLossIsCuredAtTheNextRecheck) {
  Hold(LEAD, SISLAEL);
  Afflict(LEAD, COND_PARALYSIS);
  React(LEAD, CAUSE_HP);
  // These two are assertions because a berry already used at the HP loss would make the cure
  // checked below meaningless.
  ASSERT_TRUE(Has(LEAD, COND_PARALYSIS));
  ASSERT_EQ(GetBattleVrenHeldItem(V(LEAD)), RowItem(SISLAEL));
  // An action's end carries no cause: the berry looks again there.
  Raise(EVENT_ACTION_END, LEAD, {{VAR_ACTION, (s32)ACTION_FIGHT}});
  EXPECT_FALSE(Has(LEAD, COND_PARALYSIS));
  EXPECT_TRUE(Eaten(LEAD, SISLAEL));
}

TEST_F(StatusItems, TheAllRoundBerryCuresStatusAndConfusionTogetherAndIsEatenOnce) {
  struct Case {
    const char *what;
    bool paralysed, confused;
  } cases[] = {{"both", true, true}, {"confusion only", false, true}, {"paralysis only", true, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Hold(LEAD, VAKA);
    // The berry must work with either condition missing, so each is given separately; the checks
    // below then ask that neither is left, whichever was given.
    if (c.paralysed) Afflict(LEAD, COND_PARALYSIS);
    if (c.confused) Afflict(LEAD, COND_CONFUSION);
    Clear();
    React(LEAD, CAUSE_CONDITION);
    EXPECT_FALSE(Has(LEAD, COND_PARALYSIS));
    EXPECT_FALSE(Has(LEAD, COND_CONFUSION));
    EXPECT_TRUE(Eaten(LEAD, VAKA));
    EXPECT_EQ(Count(SC_USE_HELD_ITEM), 1u);
    const auto cures = Popped<BtlEffCureCondition>(EFFCMD_CURE_CONDITION);
    // Asserted rather than expected, since the next lines read cures[0] and would run past an
    // empty list.
    ASSERT_EQ(cures.size(), 1u) << "one cure for both";
    EXPECT_EQ(cures[0].code, 37u);
    EXPECT_EQ(cures[0].ownMessage, 0) << "each condition its standard message";
  }
}

TEST_F(StatusItems, AThrownBerryCuresItsTargetOnlyWhenThereIsSomethingToCure) {
  Afflict(FOE, COND_CONFUSION);
  // The lead is given nothing to hold: ForceUse takes the item's row itself, and the foe is the
  // one acted on.
  ForceUse(LEAD, FOE, GOFABA);
  EXPECT_FALSE(Has(FOE, COND_CONFUSION));
  EXPECT_EQ(Count(SC_USE_HELD_ITEM), 1u);

  Begin();
  Clear();
  ForceUse(LEAD, FOE, GOFABA);
  EXPECT_EQ(Count(SC_USE_HELD_ITEM), 0u) << "nothing to cure: no use shown";
  EXPECT_TRUE(Popped<BtlEffCureCondition>(EFFCMD_CURE_CONDITION).empty());
}

TEST_F(StatusItems, TheMentalHerbClearsEveryMentalConditionAndIgnoresOthers) {
  // The kit's mental list: conditions 7, 11 and 23.
  Hold(LEAD, MENTAL_HERB);
  Afflict(LEAD, 7);
  Afflict(LEAD, 23);
  Afflict(LEAD, COND_PARALYSIS);
  // HP loss is enough to set this herb off, unlike the berries above, which leave their condition
  // alone for that cause. The paralysis is there to show that being used does not make the herb a
  // general cure.
  React(LEAD, CAUSE_HP);
  EXPECT_FALSE(Has(LEAD, 7));
  EXPECT_FALSE(Has(LEAD, 23));
  EXPECT_TRUE(Has(LEAD, COND_PARALYSIS));
  EXPECT_TRUE(Eaten(LEAD, MENTAL_HERB));

  Begin();
  Hold(LEAD, MENTAL_HERB);
  Afflict(LEAD, COND_CONFUSION);
  React(LEAD, CAUSE_RECHECK);
  EXPECT_EQ(GetBattleVrenHeldItem(V(LEAD)), RowItem(MENTAL_HERB)) << "confusion is not on its list";
}

TEST_F(StatusItems, TheWhiteHerbResetsOnlyLoweredStagesAndWaitsOutARotation) {
  BattleVren *v = Hold(LEAD, WHITE_HERB);
  // Attack goes two below neutral and defense one above, so a herb that reset every stage would be
  // caught by the defense check further down.
  BattleVren_SetStatStage(v, STAT_ATTACK, BTL_STAGE_NEUTRAL - 2);
  BattleVren_SetStatStage(v, STAT_DEFENSE, BTL_STAGE_NEUTRAL + 1);
  Raise(EVENT_ACTION_END, LEAD, {{VAR_ACTION, (s32)ACTION_ROTATION}});
  // The STAT_ numbers start at 1 while statStages starts at 0, hence the - 1 on each direct read;
  // BattleVren_SetStatStage takes the STAT_ number as it is.
  EXPECT_EQ(v->statStages[STAT_ATTACK - 1], BTL_STAGE_NEUTRAL - 2) << "a rotation uses no herb";
  EXPECT_EQ(GetBattleVrenHeldItem(v), RowItem(WHITE_HERB));

  Clear();
  // The stages set above are still in place. What changes is the action, now a fight, and its
  // owner, now the foe, so the holder's herb has to answer another creature's event.
  Raise(EVENT_ACTION_END, FOE, {{VAR_ACTION, (s32)ACTION_FIGHT}});
  EXPECT_EQ(v->statStages[STAT_ATTACK - 1], BTL_STAGE_NEUTRAL) << "any creature's action end will do";
  EXPECT_EQ(v->statStages[STAT_DEFENSE - 1], BTL_STAGE_NEUTRAL + 1) << "a raised stage stays";
  EXPECT_EQ(Said(MSG_WHITE_HERB), 1u);
  EXPECT_TRUE(Eaten(LEAD, WHITE_HERB));

  Begin();
  BattleVren *raised = Hold(LEAD, WHITE_HERB);
  BattleVren_SetStatStage(raised, STAT_DEFENSE, BTL_STAGE_NEUTRAL + 1);
  // Another event that may use the herb, here with only a raised stage.
  Raise(EVENT_TURN_CHECK, LEAD);
  EXPECT_EQ(GetBattleVrenHeldItem(raised), RowItem(WHITE_HERB)) << "nothing lowered: kept";
}

TEST_F(StatusItems, AThrownWhiteHerbActsOnItsTarget) {
  BattleVren_SetStatStage(V(FOE), STAT_SPEED, BTL_STAGE_NEUTRAL - 1);
  ForceUse(LEAD, FOE, WHITE_HERB);
  EXPECT_EQ(V(FOE)->statStages[STAT_SPEED - 1], BTL_STAGE_NEUTRAL);
  EXPECT_EQ(Said(MSG_WHITE_HERB), 1u);
}

// The case below needs the real battle start, so it runs on the ability rig's server flow instead
// of raising single events.
class StatusItemBattle : public abilityrig::AbilityBattle {};

TEST_F(StatusItemBattle, AHolderThatEntersParalysedIsCuredAtItsEntry) {
  Make(STATUS_MOVE, STATUS_MOVE);
  BattleVren *lead = V(LEAD_ID);
  SetItem(lead, RowItem(SISLAEL));
  // The berry and the paralysis are both in place before the battle starts, so no new condition is
  // ever reported; the cure can only come from the entry itself.
  SetMoveCondition(lead, COND_PARALYSIS, MakeConditionPermanent());
  BtlServerFlow_StartBattle(flow_);
  EXPECT_EQ(GetBattleVrenStatus(lead), STATUS_NONE);
  EXPECT_EQ(GetBattleVrenHeldItem(lead), 0);
  EXPECT_EQ(GetConsumedItem(lead), RowItem(SISLAEL));
}

} // namespace btl_item_status_test
