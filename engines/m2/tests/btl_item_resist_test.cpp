// Type-resist and retaliation berries: the resist berries halving only a
// super-effective hit of their type (the normal one any hit), not through a
// substitute, eaten after a hit that struck the holder and never by the
// trainer AI's estimate; the retaliation berries striking back at a physical
// or special attacker even from a fainted holder, and not at a fainted
// attacker, a substitute hit or a delayed attack; one through a real turn.
#include "ability_battle_rig.h"
#include "item_battle_rig.h"

#include "m2/btl_svflow_services.h"

namespace btl_item_resist_test {

using namespace itemrig;

enum : u32 {
  FLIARK = 24, DAVRA = 31, KOSEBEI = 40, TRATRAM = 43, TEIKREX = 44,
  TYPE_NORMAL = 0, TYPE_GROUND = 4, TYPE_FIRE = 9,
  MSG_RESISTED = 219, MSG_RETALIATED = 1031,
  MOVE_GROUND = 287,  // the kit's physical ground move, double on the foe's pure poison
  MOVE_PHYSICAL = 280,
  MOVE_DELAYED = 248,  // on the kit's list of delayed attacks
  P_HP = 160, P_MAX_HP = 161,
};

class ResistItems : public ItemRig {
 protected:
  // The damage calculation's event against `defender`: the ratio it leaves.
  s32 Calc(u32 defender, u32 type, u32 effectiveness) {
    BattleEventVar_Push();
    BattleEventVar_SetValue(VAR_ATTACKER_ID, (s32)(defender == LEAD ? FOE : LEAD));
    BattleEventVar_SetValue(VAR_DEFENDER_ID, (s32)defender);
    BattleEventVar_SetValue(VAR_MOVE_TYPE, (s32)type);
    BattleEventVar_SetValue(VAR_TYPE_EFFECTIVENESS, (s32)effectiveness);
    BattleEventVar_SetValue(VAR_DAMAGE, 100);
    BattleEventVar_SetMulValue(VAR_RATIO, 4096, 41, 0x20000);
    BattleEvent_CallHandlers(F(), EVENT_DAMAGE_PROCESS);
    const s32 ratio = BattleEventVar_GetValue(VAR_RATIO);
    BattleEventVar_Pop();
    return ratio;
  }
  // The hit's end over the creatures it struck.
  void HitEnd(std::vector<u32> struck) {
    BattleEventVar_Push();
    BattleEventVar_SetValue(VAR_TARGET_COUNT, (s32)struck.size());
    for (size_t i = 0; i < struck.size(); i++) BattleEventVar_SetValue(VAR_TARGET_ID_1 + (u32)i, (s32)struck[i]);
    BattleEvent_CallHandlers(F(), EVENT_DAMAGE_PROCESS_END_HIT_1);
    BattleEventVar_Pop();
  }
  // A hit on the holder, as the damage reaction sees it.
  void Reaction(u32 attacker, u32 defender, u32 move, u32 category, u32 substitute) {
    BattleEventVar_Push();
    BattleEventVar_SetValue(VAR_ATTACKER_ID, (s32)attacker);
    BattleEventVar_SetValue(VAR_DEFENDER_ID, (s32)defender);
    BattleEventVar_SetValue(VAR_MOVE_ID, (s32)move);
    BattleEventVar_SetValue(VAR_MOVE_CATEGORY, (s32)category);
    BattleEventVar_SetValue(VAR_SUBSTITUTE_HIT_FLAG, (s32)substitute);
    BattleEvent_CallHandlers(F(), EVENT_DAMAGE_REACTION_1);
    BattleEventVar_Pop();
  }
  u32 Hp(u32 id) { return (u32)GetBattleVrenStat(V(id), BVAL_HP); }
};

TEST_F(ResistItems, AResistBerryHalvesASuperEffectiveHitOfItsTypeAndIsEatenAfterIt) {
  struct Case {
    const char *what;
    u32 row, type, effectiveness;
    bool substitute, halved;
  } cases[] = {
      {"fire, super effective", FLIARK, TYPE_FIRE, 4, false, true},
      {"fire, neutral", FLIARK, TYPE_FIRE, 3, false, false},
      {"ground on the fire berry", FLIARK, TYPE_GROUND, 4, false, false},
      {"behind a substitute", FLIARK, TYPE_FIRE, 4, true, false},
      {"normal, not very effective", KOSEBEI, TYPE_NORMAL, 2, false, true},
      {"normal, neutral", KOSEBEI, TYPE_NORMAL, 3, false, true},
      {"fire on the normal berry", KOSEBEI, TYPE_FIRE, 4, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Hold(FOE, c.row);
    if (c.substitute) BattleVren_SetSubstituteHP(V(FOE), 10);
    EXPECT_EQ(Calc(FOE, c.type, c.effectiveness), c.halved ? 2048 : 4096);
    EXPECT_EQ(Calc(LEAD, c.type, c.effectiveness), 4096) << "another creature's hit";
    Clear();
    HitEnd({LEAD, FOE});
    EXPECT_EQ(Eaten(FOE, c.row), c.halved);
    EXPECT_EQ(Said(MSG_RESISTED), c.halved ? 1u : 0u);
    EXPECT_EQ(Count(SC_USE_HELD_ITEM), c.halved ? 1u : 0u) << "the item-use display";
  }
}

TEST_F(ResistItems, AHolderTheHitDidNotStrikeKeepsItsBerryForTheNextHitItWeakens) {
  Hold(FOE, FLIARK);
  Calc(FOE, TYPE_FIRE, 4);
  HitEnd({LEAD});
  EXPECT_EQ(GetBattleVrenHeldItem(V(FOE)), RowItem(FLIARK));
  Calc(FOE, TYPE_FIRE, 3);
  HitEnd({FOE});
  EXPECT_EQ(GetBattleVrenHeldItem(V(FOE)), RowItem(FLIARK)) << "the flag was the missed hit's alone";
  Calc(FOE, TYPE_FIRE, 4);
  HitEnd({FOE});
  EXPECT_TRUE(Eaten(FOE, FLIARK));
}

TEST_F(ResistItems, TheTrainerAIsEstimateSeesTheHalvedDamageButEatsNothing) {
  const u32 plain = AICalcDamage(F(), LEAD, FOE, MOVE_GROUND, TRUE, FALSE);
  Hold(FOE, DAVRA);
  const u32 halved = AICalcDamage(F(), LEAD, FOE, MOVE_GROUND, TRUE, FALSE);
  ASSERT_GT(plain, 3u);
  EXPECT_LE(halved, plain / 2 + 1);
  EXPECT_GE(halved + 1, plain / 2);
  HitEnd({FOE});
  EXPECT_EQ(GetBattleVrenHeldItem(V(FOE)), RowItem(DAVRA)) << "the estimate raised no flag";
}

TEST_F(ResistItems, ARetaliationBerryStrikesBackAtItsCategoryEvenFromAFaintedHolder) {
  struct Case {
    const char *what;
    u32 row, category, move, substitute;
    bool holderFainted, attackerFainted, struck;
  } cases[] = {
      {"physical on the physical berry", TRATRAM, 1, MOVE_PHYSICAL, 0, false, false, true},
      {"from a holder the hit knocked out", TRATRAM, 1, MOVE_PHYSICAL, 0, true, false, true},
      {"special on the physical berry", TRATRAM, 2, MOVE_PHYSICAL, 0, false, false, false},
      {"special on the special berry", TEIKREX, 2, MOVE_PHYSICAL, 0, false, false, true},
      {"on the holder's substitute", TRATRAM, 1, MOVE_PHYSICAL, 1, false, false, false},
      {"a delayed attack", TRATRAM, 1, MOVE_DELAYED, 0, false, false, false},
      {"an attacker fainted meanwhile", TEIKREX, 2, MOVE_PHYSICAL, 0, false, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Hold(FOE, c.row);
    SetParty(V(LEAD), P_MAX_HP, 80);
    SetParty(V(LEAD), P_HP, 50);
    if (c.holderFainted) SetParty(V(FOE), P_HP, 0);
    if (c.attackerFainted) SetParty(V(LEAD), P_HP, 0);
    Clear();
    Reaction(LEAD, FOE, c.move, c.category, c.substitute);
    const u32 before = c.attackerFainted ? 0 : 50;
    EXPECT_EQ(Hp(LEAD), c.struck ? before - 10 : before) << "an eighth of 80";
    EXPECT_EQ(Said(MSG_RETALIATED), c.struck ? 1u : 0u);
    EXPECT_EQ(Eaten(FOE, c.row), c.struck);
  }
}

class ResistItemBattle : public abilityrig::AbilityBattle {
 protected:
  enum : u32 { HIT = 32 };  // the kit's move 32: physical, power 10
};

TEST_F(ResistItemBattle, APhysicalHitOnAPhysicalRetaliationHolderCostsTheAttackerAnEighth) {
  u32 lost[2] = {};
  for (u32 berry = 0; berry < 2; berry++) {
    SCOPED_TRACE(berry ? "holding the berry" : "holding nothing");
    Drop();
    Make(HIT, STATUS_MOVE);
    if (berry) SetItem(V(FOE_ID), RowItem(TRATRAM));
    BtlServerFlow_StartBattle(flow_);
    const u32 before = (u32)GetBattleVrenStat(V(LEAD_ID), BVAL_HP);
    Turn(HIT, STATUS_MOVE);
    lost[berry] = before - (u32)GetBattleVrenStat(V(LEAD_ID), BVAL_HP);
  }
  EXPECT_EQ(lost[1] - lost[0], 64u / 8);
  EXPECT_EQ(GetConsumedItem(V(FOE_ID)), RowItem(TRATRAM));
}

} // namespace btl_item_resist_test
