// Gems: eaten by a damaging move of their type with message 182 and a boost
// of half again that outlives the eaten item for that move only; untouched
// by status and combination moves and by the AI's estimate, which still
// counts the boost; the detached factor no longer answers for the holder's
// item; one gem through a real turn.
#include "ability_battle_rig.h"
#include "item_battle_rig.h"

#include "m2/btl_svflow_services.h"
#include "m2/vsk_data.h"

namespace btl_item_gem_test {

using namespace itemrig;

enum : u32 {
  FIGHTING_GEM = 159, NORMAL_GEM = 170,
  TYPE_NORMAL = 0, TYPE_FIGHTING = 1,
  MOVE_FIGHTING = 280,  // the kit's physical fighting move
  MOVE_STATUS = 282,    // the kit's normal status move
  MOVE_PLEDGE = 290,    // on the kit's list of combination moves
  MSG_GEM = 182,
};

class Gems : public ItemRig {
 protected:
  // One move of the lead's through the gem's three steps; the power ratio.
  s32 Use(u32 move, u32 type) {
    Raise(EVENT_DAMAGE_PROCESS_START, LEAD, {{VAR_ATTACKER_ID, (s32)LEAD}, {VAR_MOVE_ID, (s32)move}, {VAR_MOVE_TYPE, (s32)type}});
    BattleEventVar_Push();
    BattleEventVar_SetValue(VAR_ATTACKER_ID, (s32)LEAD);
    BattleEventVar_SetValue(VAR_MOVE_ID, (s32)move);
    BattleEventVar_SetValue(VAR_MOVE_TYPE, (s32)type);
    BattleEventVar_SetMulValue(VAR_POWER_RATIO, 4096, 41, 0x200000);
    BattleEvent_CallHandlers(F(), EVENT_MOVE_POWER);
    const s32 ratio = BattleEventVar_GetValue(VAR_POWER_RATIO);
    BattleEventVar_Pop();
    Raise(EVENT_DAMAGE_PROCESS_END, LEAD, {{VAR_ATTACKER_ID, (s32)LEAD}, {VAR_MOVE_ID, (s32)move}});
    return ratio;
  }
};

TEST_F(Gems, ADamagingMoveOfItsTypeEatsTheGemAndGetsHalfAgainForThatMoveOnly) {
  Hold(LEAD, FIGHTING_GEM);
  Clear();
  EXPECT_EQ(Use(MOVE_FIGHTING, TYPE_FIGHTING), 6144);
  EXPECT_TRUE(Eaten(LEAD, FIGHTING_GEM));
  EXPECT_EQ(Said(MSG_GEM), 1u);
  EXPECT_EQ(Count(SC_USE_HELD_ITEM), 1u);
  EXPECT_EQ(Use(MOVE_FIGHTING, TYPE_FIGHTING), 4096) << "a later move of the same turn";
}

TEST_F(Gems, StatusAndCombinationMovesAndOtherTypesLeaveTheGem) {
  struct Case {
    const char *what;
    u32 row, move, type;
  } cases[] = {
      {"a status move of its type", NORMAL_GEM, MOVE_STATUS, TYPE_NORMAL},
      {"a combination move of its type", NORMAL_GEM, MOVE_PLEDGE, TYPE_NORMAL},
      {"a move of another type", FIGHTING_GEM, MOVE_FIGHTING, TYPE_NORMAL},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Hold(LEAD, c.row);
    EXPECT_EQ(Use(c.move, c.type), 4096);
    EXPECT_EQ(GetBattleVrenHeldItem(V(LEAD)), RowItem(c.row));
  }
}

TEST_F(Gems, TheAIsEstimateCountsTheGemWithoutEatingIt) {
  const u32 plain = AICalcDamage(F(), LEAD, FOE, MOVE_FIGHTING, TRUE, FALSE);
  Hold(LEAD, FIGHTING_GEM);
  const u32 boosted = AICalcDamage(F(), LEAD, FOE, MOVE_FIGHTING, TRUE, FALSE);
  EXPECT_GT(boosted, plain);
  EXPECT_EQ(GetBattleVrenHeldItem(V(LEAD)), RowItem(FIGHTING_GEM));
}

TEST_F(Gems, TheDetachedFactorNoLongerAnswersForTheHoldersItem) {
  Hold(LEAD, FIGHTING_GEM);
  BattleEventItem *gem = BattleEvent_SeekItem(EVENT_FACTOR_ITEM, LEAD);
  ASSERT_NE(gem, nullptr);
  Use(MOVE_FIGHTING, TYPE_FIGHTING);
  EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_ITEM, LEAD), nullptr);
  EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_ISOLATED, LEAD), gem) << "it lives on to the turn's end";
  SetItem(V(LEAD), RowItem(NORMAL_GEM));
  BattleEventItem *next = ItemEvent_AddItem(V(LEAD));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_ITEM, LEAD), next) << "an item given now registers beside it";
}

class GemBattle : public abilityrig::AbilityBattle {};

TEST_F(GemBattle, AFightingMoveWithItsGemHitsHarderAndEatsIt) {
  u32 dealt[2] = {};
  for (u32 gem = 0; gem < 2; gem++) {
    SCOPED_TRACE(gem ? "holding the gem" : "holding nothing");
    Drop();
    Make(MOVE_FIGHTING, STATUS_MOVE);
    if (gem) SetItem(V(LEAD_ID), RowItem(FIGHTING_GEM));
    BtlServerFlow_StartBattle(flow_);
    const u32 foe = (u32)GetBattleVrenStat(V(FOE_ID), BVAL_HP);
    Turn(MOVE_FIGHTING, STATUS_MOVE);
    dealt[gem] = foe - (u32)GetBattleVrenStat(V(FOE_ID), BVAL_HP);
  }
  EXPECT_GT(dealt[1], dealt[0]);
  EXPECT_EQ(GetConsumedItem(V(LEAD_ID)), RowItem(FIGHTING_GEM));
}

} // namespace btl_item_gem_test
