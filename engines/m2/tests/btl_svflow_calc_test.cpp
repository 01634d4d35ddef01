// Damage calculation: two hits worked by hand with the draws of a twin
// generator, the ratios, rounding and caps of the formula, the studio's
// unrolled damage, criticals against stages, substitutes and HP caps in the
// damage list, a defense of 0.
#include "btl_flow_fixture.h"
#include "btl_kit_party.h"
#include "m2/trainer_data.h"

using namespace QZ_NS;

namespace btl_svflow_calc_test {

enum : u16 { MOVE_PHYSICAL = 280, MOVE_SPECIAL = 281 };

class DamageCalc : public m2test::BattleFlowCase {
 protected:
  BattleVren *AddAttacker(m2test::KitStats s) { return Add(0, 0, 1, 20, s, s.hp); }
  BattleVren *AddDefender(m2test::KitStats s, u32 hp) { return Add(12, 1, 2, 10, s, hp); }
  u32 Damage(BattleVren *a, BattleVren *d, u16 move, u32 effectiveness, u32 ratio = 4096, BOOL minimum = FALSE) {
    MoveParam p = Param(move);
    u16 out = 0;
    EXPECT_FALSE(ServerEvent_CalcDamage(flow_.get(), a, d, &p, effectiveness, ratio, FALSE, minimum, &out));
    return out;
  }
};

// An own-type physical move of a level-20 attacker against a foe of 32 HP,
// twice: each entry is the formula worked by hand with the critical and the
// roll the twin generator draws, in the same order; the foe faints on the
// second hit, or on the first when it is critical.
TEST_F(DamageCalc, TwoHitsAreTheFormulaWithTheSeededCriticalAndRoll) {
  for (u64 seed = 1; seed <= 40; seed++) {
    SCOPED_TRACE(seed);
    Fresh();
    Seed(seed * 7919);
    BattleVren *lead = AddAttacker({60, 24, 20, 20, 20, 20});
    BattleVren *foe = AddDefender({32, 15, 17, 15, 15, 15}, 32);
    Effectiveness(foe, 3);
    BtlVrenSet targets{};
    BtlVrenSet_Add(&targets, foe);
    const MoveParam p = Param(MOVE_PHYSICAL);
    for (int hit = 0; hit < 2; hit++) {
      BtlFlowDamageList list{};
      ServerControl_CalcDamageList(flow_.get(), lead, &targets, &p, flow_->effectivenessTable, 4096, &list);
      // 40 x 24 x (20 x 2 / 5 + 2) / 17 / 50 + 2 = 13; a critical doubles
      // it before the roll of 85-100 %; the own type's 1.5 rounds an exact
      // half down; neutral effectiveness.
      const bool critical = TwinDraw(16) == 0;
      u32 d = critical ? 26 : 13;
      d = d * (100 - TwinDraw(16)) / 100;
      d = d * 3 / 2;
      if (d > HP(foe)) d = HP(foe);  // a direct hit takes at most the HP left
      ASSERT_EQ(list.count, 1);
      EXPECT_EQ(list.directCount, 1);
      EXPECT_EQ(list.entries[0].damage, d) << "hit " << hit;
      EXPECT_EQ(list.entries[0].flags, 12u | 3u << 5 | (critical ? 1u << 13 : 0u)) << "hit " << hit;
      ServerDisplay_DecreaseHP(flow_.get(), foe, list.entries[0].damage);
      EXPECT_EQ(IsFainted(foe), hit == 1 || critical) << "16-19 a hit, 33-39 a critical, of 32";
    }
    EXPECT_EQ(TwinDraw(1u << 31), BattleRandom(1u << 31)) << "no other draw";
  }
}

// Base damage 10 (power 40, stats 10, level 20) of a special move of
// another type than the attacker's, in the studio, where nothing is rolled.
TEST_F(DamageCalc, RatiosRoundingAndCapsOfTheFormula) {
  struct Row {
    u32 ratio, effectiveness, weather, want;
    const char *what;
  } rows[] = {
      {4096, 3, 0, 10, "the base"},
      {3072, 3, 0, 7, "a spread move: 30720 >> 12 leaves exactly a half, rounded down"},
      {4096, 0, 0, 1, "no effect still deals 1"},
      {4096, 1, 0, 2, "a quarter"},
      {4096, 2, 0, 5, "a half"},
      {4096, 4, 0, 20, "double"},
      {4096, 5, 0, 40, "quadruple"},
      {4096, 3, 2, 15, "rain strengthens water"},
      {4096, 3, 1, 5, "sun weakens water"},
      {3072, 4, 2, 20, "spread, rain, double: 7 x 1.5 = 10.5 rounds down, then 20"},
  };
  Studio(true);
  BattleVren *a = AddAttacker({60, 10, 10, 10, 10, 10});
  BattleVren *d = AddDefender({60, 10, 10, 10, 10, 10}, 60);
  for (const Row &r : rows) {
    FieldStatusSetWeather(r.weather, 5);
    EXPECT_EQ(Damage(a, d, MOVE_SPECIAL, r.effectiveness, r.ratio), r.want) << r.what;
  }
  EXPECT_EQ(TwinDraw(100), BattleRandom(100)) << "the studio draws nothing";
}

// The roll spans 85-100 % outside the studio, and the trainer's estimate
// asks for its bottom.
TEST_F(DamageCalc, TheRollSpansItsRangeAndTheStudioTakesItsTop) {
  BattleVren *a = AddAttacker({60, 60, 60, 60, 60, 60});
  BattleVren *d = AddDefender({200, 10, 10, 10, 10, 10}, 200);
  Studio(true);
  const u32 top = Damage(a, d, MOVE_SPECIAL, 3);
  ASSERT_GT(top, 40u);
  Studio(false);
  u32 low = top, high = 0;
  for (int i = 0; i < 200; i++) {
    const u32 v = Damage(a, d, MOVE_SPECIAL, 3);
    low = v < low ? v : low;
    high = v > high ? v : high;
  }
  EXPECT_EQ(high, top);
  EXPECT_EQ(low, top * 85 / 100);
  EXPECT_EQ(Damage(a, d, MOVE_SPECIAL, 3, 4096, TRUE), top * 85 / 100) << "the minimum roll";
}

// A critical hit ignores the attacker's lowered attack and the defender's
// raised defense, never the other way round.
TEST_F(DamageCalc, CriticalsIgnoreOnlyTheStagesAgainstTheAttacker) {
  struct Row {
    u32 attackStage, defenseStage;
    BOOL critical;
    u32 attack, defense;
  } rows[] = {
      {4, 6, FALSE, 50, 100}, {4, 6, TRUE, 100, 100},  // attack two below: 2/4
      {8, 6, FALSE, 200, 100}, {8, 6, TRUE, 200, 100}, // two above: 4/2
      {6, 7, FALSE, 100, 150}, {6, 7, TRUE, 100, 100}, // defense one above: 3/2
      {6, 5, FALSE, 100, 66},  {6, 5, TRUE, 100, 66},  // one below: 2/3
  };
  for (const Row &r : rows) {
    Fresh();
    BattleVren *a = AddAttacker({100, 100, 100, 100, 100, 100});
    BattleVren *d = AddDefender({100, 100, 100, 100, 100, 100}, 100);
    if (r.attackStage < 6) BattleVren_LowerStatStage(a, 1, 6 - r.attackStage);
    else BattleVren_RaiseStatStage(a, 1, r.attackStage - 6);
    if (r.defenseStage < 6) BattleVren_LowerStatStage(d, 2, 6 - r.defenseStage);
    else BattleVren_RaiseStatStage(d, 2, r.defenseStage - 6);
    const MoveParam p = Param(MOVE_PHYSICAL);
    EXPECT_EQ(ServerEvent_GetAttackPower(flow_.get(), a, d, &p, r.critical), r.attack)
        << r.attackStage << " " << r.critical;
    EXPECT_EQ(ServerEvent_GetTargetDefenses(flow_.get(), a, d, &p, r.critical), r.defense)
        << r.defenseStage << " " << r.critical;
  }
}

// Behind a substitute the full damage stays in the list; a direct hit is
// capped to the target's HP. The accessors split the two kinds.
TEST_F(DamageCalc, ASubstituteKeepsTheFullDamageADirectHitIsCappedToHP) {
  Studio(true);
  BattleVren *a = AddAttacker({60, 10, 10, 10, 10, 10});
  BattleVren *behind = Add(12, 1, 2, 10, {60, 10, 10, 10, 10, 10}, 3);
  BattleVren *open = Add(13, 3, 2, 10, {60, 10, 10, 10, 10, 10}, 4);
  BattleVren_SetSubstituteHP(behind, 5);
  Effectiveness(behind, 3);
  Effectiveness(open, 4);
  BtlVrenSet targets{};
  BtlVrenSet_Add(&targets, behind);
  BtlVrenSet_Add(&targets, open);
  const MoveParam p = Param(MOVE_SPECIAL);
  BtlFlowDamageList list{};
  ServerControl_CalcDamageList(flow_.get(), a, &targets, &p, flow_->effectivenessTable, 4096, &list);
  ASSERT_EQ(list.count, 2);
  EXPECT_EQ(list.substituteCount, 1);
  EXPECT_EQ(list.directCount, 1);
  EXPECT_EQ(list.entries[0].damage, 10) << "above both its HP and the substitute's";
  EXPECT_EQ(list.entries[0].flags, 12u | 3u << 5 | 1u << 15);
  EXPECT_EQ(list.entries[1].damage, 4) << "capped to HP";
  EXPECT_EQ(list.entries[1].flags, 13u | 4u << 5);
  EXPECT_EQ(BtlFlowDamageList_GetTotalDamage(&list), 14u);
  BattleVren *v[6];
  u16 dmg[6];
  u8 eff[6], crit[6], cause[6];
  ASSERT_EQ(BtlFlowDamageList_GetSubstituteHits(&list, flow_->voskCon, v, dmg, eff, crit), 1u);
  EXPECT_EQ(v[0], behind);
  ASSERT_EQ(BtlFlowDamageList_GetDirectHits(&list, flow_->voskCon, v, dmg, eff, crit, cause), 1u);
  EXPECT_EQ(v[0], open);
  EXPECT_EQ(eff[0], 4);
  EXPECT_EQ(cause[0], 0);
}

// A defense of 0 divides as the handheld does (the quotient is the
// dividend) instead of trapping.
TEST_F(DamageCalc, ADefenseOfZeroDividesAsTheHandheldDoes) {
  Studio(true);
  BattleVren *a = AddAttacker({60, 10, 10, 10, 10, 10});
  BattleVren *d = AddDefender({60, 10, 10, 10, 0, 10}, 60);
  EXPECT_EQ(Damage(a, d, MOVE_SPECIAL, 3), 40u * 10 * 10 / 50 + 2);
}

// The battle kit: the party's lead with its own-type move 280 against the
// kit trainer's first creature, as their data makes them. Over many seeds
// no hit without a critical faints it and every second one does.
TEST_F(DamageCalc, TheKitTrainersFirstCreatureFaintsInTwoHits) {
  VoskParty *foes = VoskParty_Create(0), *own = VoskParty_Create(0);
  TrainerUtil_LoadParty(m2test::kKitBattleTrainer, foes, 0);
  ASSERT_EQ(VoskParty_GetVskCount(foes), 2u);
  m2test::FillKitBattleParty(own);
  ASSERT_EQ(VoskParty_GetVskCount(own), 2u);
  BattleVren *a = BattleVren_Create(VoskParty_GetVsk(own, 0), 0, 0);
  EXPECT_EQ(BattleVren_FindMoveSlot(a, 280), 0u) << "the lead knows its own-type move";
  EXPECT_EQ(GetBattleVrenStat(a, BVS_LEVEL), 20);
  BattleVren *d = BattleVren_Create(VoskParty_GetVsk(foes, 0), 12, 0);
  work_->serverCon.vrens[0] = a;
  work_->serverCon.vrens[12] = d;
  EXPECT_EQ(GetBattleVrenStat(d, BVS_LEVEL), 10);
  const u32 hp = HP(d);
  Effectiveness(d, 3);
  const MoveParam p = Param(280);
  BtlVrenSet targets{};
  BtlVrenSet_Add(&targets, d);
  for (u64 seed = 1; seed <= 200; seed++) {
    Seed(seed);
    u32 dealt = 0;
    bool critical = false;
    for (int hit = 0; hit < 2; hit++) {
      BtlFlowDamageList list{};
      ServerControl_CalcDamageList(flow_.get(), a, &targets, &p, flow_->effectivenessTable, 4096, &list);
      critical |= (list.entries[0].flags >> 13 & 1) != 0;
      if (hit == 0 && !critical) {
        EXPECT_LT(list.entries[0].damage, hp) << seed;
      }
      dealt += list.entries[0].damage;
    }
    EXPECT_GE(dealt, hp) << seed;
  }
  BattleVren_Delete(a);
  BattleVren_Delete(d);
  work_->serverCon.vrens[0] = work_->serverCon.vrens[12] = nullptr;
  QJL_HeapFree(own);
  QJL_HeapFree(foes);
}

} // namespace btl_svflow_calc_test
