// Least forms of the battle calculator and the creature
// sets' damage that damage relies on, one per operation. They follow the
// rules the flow depends on (the seeded generator, the rounding). Their own
// units' definitions replace the entries here.

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow.h"
#include "m2/random.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the calculator

// The cumulative thresholds of a 2-5 hit move's count, and the stat
// multipliers by stage 0-12 as {numerator, denominator}.
QZ_MACHDATA static u8 sMultiHitChances[6];
QZ_ASSET(QZ_GAME_CODE, "MULTI_HIT_CHANCES", sMultiHitChances, "u8")
QZ_MACHDATA static u8 sStatStageRatios[13][2];
QZ_ASSET(QZ_GAME_CODE, "STAT_STAGE_RATIOS", sStatStageRatios, "u8")

// Stand in for the calculator: fixed_round, at least 1.
u32 GetRatioOverZero(u32 value, u32 ratio) {
  const u32 r = fixed_round(value, ratio);
  return r ? r : 1;
}
// Stand in for the calculator: value x percent / 100, a remainder of 50 or more rounding up.
u32 MultiplyValueByRatio(u32 value, u32 percent) {
  const u32 p = value * percent;
  return p / 100 + (p % 100 >= 50 ? 1 : 0);
}
// Stand in for the calculator: a one in 16, 8, 4, 3 or 2 chance by stage.
BOOL BtlCalc_RollCritical(u32 stage) {
  static const u8 kChances[5] = {16, 8, 4, 3, 2};
  return BattleRandom(kChances[stage < 5 ? stage : 4]) == 0;
}
// Stand in for the calculator: a 2-5 hit move's count from the thresholds; any other maximum as it is.
u32 BtlCalc_RollHitCount(u32 maximum) {
  if (maximum != 5) return maximum;
  const u32 r = BattleRandom(100);
  for (u32 i = 0; i < 6; i++)
    if (sMultiHitChances[i] > r) return i;
  return 5;
}
// Stand in for the calculator: the stat at a stage, through the stage's ratio.
u32 GetBoostFromStatStage(u32 value, u32 stage) {
  if (stage > 12) stage = 12;
  return _u32_div_f((value * sStatStageRatios[stage][0]) & 0xFFFF, sStatStageRatios[stage][1]);
}
// Stand in for the calculator: sun and rain strengthen and weaken fire and water.
u32 WeatherPowerMod(u32 weather, u32 type) {
  if (weather == 1) return type == 9 ? 6144 : type == 10 ? 2048 : 4096;
  if (weather == 2) return type == 9 ? 2048 : type == 10 ? 6144 : 4096;
  return 4096;
}


// ---------------------------------------------------------------- creature sets and the queue

// Stand in for the set: adds the creature if needed and accumulates its damage.
void BtlVrenSet_AddDamage(BtlVrenSet *set, BattleVren *creature, u32 damage, BOOL substitute) {
  BtlVrenSet_Add(set, creature);
  for (u32 i = 0; i < set->count; i++) {
    if (set->vrens[i] != creature) continue;
    if (substitute) set->subDamage[i] = (u16)(set->subDamage[i] + damage);
    else set->hpDamage[i] = (u16)(set->hpDamage[i] + damage);
    set->hitKind[i] = substitute ? 2 : 1;
  }
}
// Stand in for the set: 1 when the creature took any damage, with its sum.
BOOL BtlVrenSet_GetTotalDamage(const BtlVrenSet *set, const BattleVren *creature, u32 *out) {
  for (u32 i = 0; i < set->count; i++)
    if (set->vrens[i] == creature && set->hitKind[i]) {
      *out = (u32)set->hpDamage[i] + set->subDamage[i];
      return TRUE;
    }
  return FALSE;
}
// Stand in for the set: 1 when the creature's last hit was HP damage, with its HP damage.
BOOL BtlVrenSet_GetHpDamage(const BtlVrenSet *set, const BattleVren *creature, u32 *out) {
  for (u32 i = 0; i < set->count; i++)
    if (set->vrens[i] == creature && set->hitKind[i] == 1) {
      *out = set->hpDamage[i];
      return TRUE;
    }
  return FALSE;
}
namespace {
u32 CopySide(const BtlVrenSet *set, const BattleVren *creature, BtlVrenSet *out, BOOL allies) {
  BtlVrenSet_Clear(out);
  for (u32 i = 0; i < set->count; i++)
    if ((IsAllyVrenID(GetVrenID(set->vrens[i]), GetVrenID(creature)) != 0) == (allies != 0)) BtlVrenSet_Add(out, set->vrens[i]);
  return out->count;
}
} // namespace
// Stand in for the set: the creature's allies in it.
u32 BtlVrenSet_CopyAllies(const BtlVrenSet *set, const BattleVren *creature, BtlVrenSet *out) {
  return CopySide(set, creature, out, TRUE);
}
// Stand in for the set: the creature's opponents in it.
u32 BtlVrenSet_CopyOpponents(const BtlVrenSet *set, const BattleVren *creature, BtlVrenSet *out) {
  return CopySide(set, creature, out, FALSE);
}


} // namespace QZ_NS
