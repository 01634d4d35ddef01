// The type chart and what reacts to it.
#include "f/battle_type_chart.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "f/battle_context.h"
#include "f/battle_system.h"
#include "f/battler.h"
#include "f/battler_queries.h"
#include "f/move_table.h"

namespace QZ_NS {

// Attacking type, defending type, multiplier in tenths; 254 separates the
// immunities that Foresight and Scrappy see through, 255 ends the chart.
QZ_MACHDATA static u8 sTypeMatchupMultipliers[TYPE_CHART_ENTRIES][3];
QZ_ASSET(QZ_GAME_CODE, "battle_type_chart_sTypeMatchupMultipliers", sTypeMatchupMultipliers, "u8")

namespace {

constexpr u32 kAbilityAdaptability = 91, kAbilityTintedLens = 110, kAbilityFilter = 111, kAbilityScrappy = 113,
              kAbilitySolidRock = 116;
constexpr s32 kHoldEffectGrounded = 106, kHoldEffectSuperBoost = 96;
constexpr u32 kVolForesight = 0x20000000, kMefMiracleEye = 0x400000;
// Any of these three bits being set counts as Gravity in force.
constexpr u32 kGravity = 0x7000;
constexpr u32 kControlNoTypeBonus = 0x800, kControlNoEffectiveness = 0x8000, kControlExecutingTurn = 0x200,
              kControlMoldBreakerShown = 0x800000;
constexpr u32 kActionMoldBreakerShown = 0x8;
constexpr u32 kTurnFlyingIgnored = 0x40;
constexpr u32 kBvpMagnetRise = 79;
constexpr u32 kEffects = MOVE_STATUS_SUPER_EFFECTIVE | MOVE_STATUS_NOT_VERY_EFFECTIVE;

const u8 *Entry(u32 i) { return sTypeMatchupMultipliers[i]; }

// False for a neutral hit as well as for a resisted one, which is what Wonder Guard needs.
bool SuperEffectiveAlone(u32 status) { return (status & kEffects) == MOVE_STATUS_SUPER_EFFECTIVE; }

// Normalize wins even over an override. An override of 0 reads as no override.
u32 MoveType(BattleContext *ctx, u32 move, u32 attackerAbility, u32 typeOverride) {
  if (attackerAbility == ABILITY_NORMALIZE) return TYPE_NORMAL;
  return typeOverride ? typeOverride : BattleContext_MoveRecord(ctx, move)->type;
}

// Folds one matchup into the status bits. Opposites cancel: a 20 followed by a 5 sets the super
// effective bit and then clears it, leaving a neutral hit. A 10 changes nothing, and `counts`
// holds back the 5 and 20 cases but not the immunity.
void MarkOutcome(u32 multiplier, bool counts, u32 *status) {
  if (multiplier == 0) {
    *status = (*status | MOVE_STATUS_INEFFECTIVE) & ~kEffects;
  } else if (multiplier == 5 && counts) {
    if (*status & MOVE_STATUS_SUPER_EFFECTIVE)
      *status &= ~MOVE_STATUS_SUPER_EFFECTIVE;
    else
      *status |= MOVE_STATUS_NOT_VERY_EFFECTIVE;
  } else if (multiplier == 20 && counts) {
    if (*status & MOVE_STATUS_NOT_VERY_EFFECTIVE)
      *status &= ~MOVE_STATUS_NOT_VERY_EFFECTIVE;
    else
      *status |= MOVE_STATUS_SUPER_EFFECTIVE;
  }
}

}  // namespace

const MoveTable *BattleContext_MoveRecord(BattleContext *ctx, u32 move) {
  // An out-of-range move number reads record 0, so the pointer is valid for any input.
  return &ctx->ai.moveTable[move < MOVE_TABLE_MOVES ? move : 0];
}

s32 BattleSystem_Divide(s32 a, s32 b) {
  // Dividing by 0, or the lowest s32 by -1, is undefined in C++, so both divisors go through the
  // helper.
  const s32 q = b == 0 || b == -1 ? (s32)(u32)_s32_div_f(a, b) : a / b;
  // Never 0 for a nonzero dividend: one in the quotient's sign.
  if (q == 0 && a != 0) return (a < 0) != (b < 0) ? -1 : 1;
  return q;
}

// Asking has a side effect. With a Mold Breaker attacker the answer is always FALSE, and the first
// time the defender does have the ability, the attacker's action and the control flags are marked.
// Moving a call within a condition can therefore change when the mark is made.
BOOL Battler_IgnorableAbility(BattleContext *ctx, u32 attacker, u32 defender, u32 ability) {
  if (Battler_Ability(ctx, attacker) != ABILITY_MOLD_BREAKER) return Battler_Ability(ctx, defender) == ability;
  if (Battler_Ability(ctx, defender) == ability && !(ctx->actionInfo[attacker][0] & kActionMoldBreakerShown)) {
    ctx->actionInfo[attacker][0] |= kActionMoldBreakerShown;
    ctx->controlFlags |= kControlMoldBreakerShown;
  }
  return FALSE;
}

BOOL MoveIsOnDamagingTurn(BattleContext *ctx, u32 move) {
  switch (BattleContext_MoveRecord(ctx, move)->effect) {
    // Moves with these effects count as damaging only while the executing-turn flag is set; the
    // rest always do.
    case 26: case 39: case 75: case 145: case 151: case 155: case 255: case 256: case 263: case 273:
      return (ctx->controlFlags & kControlExecutingTurn) != 0;
    default: return TRUE;
  }
}

// FALSE means the chart entry is skipped, which leaves that type neutral rather than immune or
// weak.
BOOL BasicTypeMulApplies(BattleContext *ctx, u32, u32 defender, u32 entry) {
  const u8 *e = Entry(entry);
  const BattleVren &d = ctx->battlers[defender];
  if (e[1] == TYPE_FLYING) {
    const bool immunity = e[2] == 0;
    if (immunity && (Battler_HeldItemEffect(ctx, defender) == kHoldEffectGrounded || (d.moveEffectsMask & MEF_INGRAIN)))
      return FALSE;
    // This drops every Flying entry, weaknesses and resistances included, while the held item,
    // Ingrain and Gravity drop just the immunity.
    if (ctx->turnInfo[defender][0] & kTurnFlyingIgnored) return FALSE;
    if (immunity && (ctx->fieldFlags & kGravity)) return FALSE;
  }
  if (e[1] == TYPE_DARK && e[2] == 0 && (d.moveEffectsMask & kMefMiracleEye)) return FALSE;
  return TRUE;
}

s32 ApplyTypeMultiplier(BattleContext *ctx, u32, u32 multiplier, s32 damage, u32 power, u32 *moveStatus) {
  // The control flags stop the scaling but not the marking below. A damage of 3 against a 5
  // becomes 15 / 10 = 1, and a multiplier of 0 gives 0 because the dividend itself is 0.
  if (!(ctx->controlFlags & (kControlNoTypeBonus | kControlNoEffectiveness)) && damage)
    damage = BattleSystem_Divide((s32)multiplier * damage, 10);
  MarkOutcome(multiplier, power != 0, moveStatus);
  return damage;
}

// Applies the same-type bonus, then the chart, then the abilities and items that depend on the
// outcome. The later steps read the bits the chart left in moveStatus, so they cannot move ahead
// of it.
s32 BattleSystem_ApplyTypeChart(BattleSystem *, BattleContext *ctx, u32 move, u32 typeOverride, u32 attacker,
                                u32 defender, s32 damage, u32 *moveStatus) {
  if (move == MOVE_STRUGGLE) return damage;
  const u32 attackerAbility = Battler_Ability(ctx, attacker);
  const u32 type = MoveType(ctx, move, attackerAbility, typeOverride);
  const u32 power = BattleContext_MoveRecord(ctx, move)->power;
  if (!(ctx->controlFlags & kControlNoTypeBonus) && (type == BattleVren_Get(ctx, attacker, BVP_TYPE1, nullptr) ||
                                                     type == BattleVren_Get(ctx, attacker, BVP_TYPE2, nullptr)))
    damage = attackerAbility == kAbilityAdaptability ? damage * 2 : damage * 15 / 10;
  const bool grounded = Battler_HeldItemEffect(ctx, defender) == kHoldEffectGrounded;
  const BattleVren &d = ctx->battlers[defender];
  // Levitate and Magnet Rise skip the chart and set a status bit but leave the damage number as it
  // is, so the bit is what tells the caller that the move failed.
  if (Battler_IgnorableAbility(ctx, attacker, defender, ABILITY_LEVITATE) && type == TYPE_GROUND && !grounded) {
    *moveStatus |= MOVE_STATUS_LEVITATED;
  } else if (BattleVren_Get(ctx, defender, kBvpMagnetRise, nullptr) && !(d.moveEffectsMask & MEF_INGRAIN) &&
             type == TYPE_GROUND && !grounded) {
    *moveStatus |= MOVE_STATUS_MAGNET_RISE;
  } else {
    // Types are read through BattleVren_Get rather than from the record, so a type taken from a
    // held plate counts.
    const u32 type1 = BattleVren_Get(ctx, defender, BVP_TYPE1, nullptr);
    const u32 type2 = BattleVren_Get(ctx, defender, BVP_TYPE2, nullptr);
    const bool seesThrough = (d.volatileStatus & kVolForesight) || attackerAbility == kAbilityScrappy;
    for (u32 i = 0; i < TYPE_CHART_ENTRIES && Entry(i)[0] != TYPE_CHART_END; i++) {
      const u8 *e = Entry(i);
      if (e[0] == TYPE_CHART_SEPARATOR) {
        // Stopping here leaves out the immunities listed after the separator; otherwise the
        // separator row itself is stepped over.
        if (seesThrough) break;
        continue;
      }
      if (e[0] != type) continue;
      if (e[1] == type1 && BasicTypeMulApplies(ctx, attacker, defender, i))
        damage = ApplyTypeMultiplier(ctx, attacker, e[2], damage, power, moveStatus);
      // Comparing the two types keeps a battler with one type stored twice from being counted
      // twice: a 20 doubles the damage instead of quadrupling it.
      if (e[1] == type2 && type1 != type2 && BasicTypeMulApplies(ctx, attacker, defender, i))
        damage = ApplyTypeMultiplier(ctx, attacker, e[2], damage, power, moveStatus);
    }
  }
  // Judged after both types are in, since a weakness and a resistance together are not super
  // effective. Moves without power pass.
  if (Battler_IgnorableAbility(ctx, attacker, defender, ABILITY_WONDER_GUARD) && MoveIsOnDamagingTurn(ctx, move) &&
      !SuperEffectiveAlone(*moveStatus) && power) {
    *moveStatus |= MOVE_STATUS_WONDER_GUARDED;
    return damage;
  }
  // An immunity's mark survives this, as only the two effectiveness bits are cleared.
  if (ctx->controlFlags & (kControlNoTypeBonus | kControlNoEffectiveness)) {
    *moveStatus &= ~kEffects;
    return damage;
  }
  if ((*moveStatus & MOVE_STATUS_SUPER_EFFECTIVE) && power) {
    if (Battler_IgnorableAbility(ctx, attacker, defender, kAbilityFilter) ||
        Battler_IgnorableAbility(ctx, attacker, defender, kAbilitySolidRock))
      damage = BattleSystem_Divide(damage * 3, 4);
    // Stacks with the reduction above: with an item power of 20, 100 damage becomes 75 and then
    // 90.
    if (Battler_HeldItemEffect(ctx, attacker) == kHoldEffectSuperBoost)
      damage = damage * (100 + Battler_HeldItemPower(ctx, attacker, 0)) / 100;
  }
  if ((*moveStatus & MOVE_STATUS_NOT_VERY_EFFECTIVE) && power && attackerAbility == kAbilityTintedLens) damage *= 2;
  return damage;
}

// The narrower counterpart of BasicTypeMulApplies. It is given a hold effect instead of a battler,
// so Ingrain and Miracle Eye do not enter into it.
BOOL NoImmunityOverrides(BattleContext *ctx, u32 defenderHoldEffect, u32 entry) {
  const u8 *e = Entry(entry);
  return !(e[1] == TYPE_FLYING && e[2] == 0 &&
           ((s32)defenderHoldEffect == kHoldEffectGrounded || (ctx->fieldFlags & kGravity)));
}

void UpateMoveStatusForTypeMul(u32 multiplier, u32 *moveStatus) { MarkOutcome(multiplier, true, moveStatus); }

// Works out the status bits alone, from abilities, item and types passed as values, so it can be
// asked about a defender that is not on the field.
void BattleSystem_CalcEffectiveness(BattleContext *ctx, u32 move, u32 typeOverride, u32 attackerAbility,
                                    u32 defenderAbility, u32 defenderHoldEffect, u32 type1, u32 type2,
                                    u32 *moveStatus) {
  if (move == MOVE_STRUGGLE) return;
  const u32 type = MoveType(ctx, move, attackerAbility, typeOverride);
  // The chart is read unless Levitate really stops a Ground move; Mold Breaker, Gravity and the
  // grounding item each lift it. When it does stop the move, the result is the plain ineffective
  // bit, not the levitated one.
  if (attackerAbility == ABILITY_MOLD_BREAKER || defenderAbility != ABILITY_LEVITATE || type != TYPE_GROUND ||
      (ctx->fieldFlags & kGravity) || (s32)defenderHoldEffect == kHoldEffectGrounded) {
    for (u32 i = 0; i < TYPE_CHART_ENTRIES && Entry(i)[0] != TYPE_CHART_END; i++) {
      const u8 *e = Entry(i);
      if (e[0] == TYPE_CHART_SEPARATOR) {
        if (attackerAbility == kAbilityScrappy) break;
        continue;
      }
      if (e[0] != type) continue;
      if (e[1] == type1 && NoImmunityOverrides(ctx, defenderHoldEffect, i)) UpateMoveStatusForTypeMul(e[2], moveStatus);
      if (e[1] == type2 && type1 != type2 && NoImmunityOverrides(ctx, defenderHoldEffect, i))
        UpateMoveStatusForTypeMul(e[2], moveStatus);
    }
  } else {
    *moveStatus |= MOVE_STATUS_INEFFECTIVE;
  }
  if (attackerAbility != ABILITY_MOLD_BREAKER && defenderAbility == ABILITY_WONDER_GUARD &&
      MoveIsOnDamagingTurn(ctx, move) && !SuperEffectiveAlone(*moveStatus))
    *moveStatus |= MOVE_STATUS_INEFFECTIVE;
}

BOOL BattleSystem_TypeMatchup(BattleSystem *sys, u32 index, u8 *attackingType, u8 *defendingType, u8 *multiplier) {
  const bool inChart = index < TYPE_CHART_ENTRIES;
  // An index past the chart yields a random row, which uses up a random number. The outputs are
  // filled either way, and the return value tells the two cases apart.
  if (!inChart) index = BattleSystem_RandNext(sys) % TYPE_CHART_ENTRIES;
  *attackingType = Entry(index)[0], *defendingType = Entry(index)[1], *multiplier = Entry(index)[2];
  return inChart;
}

s32 BattleSystem_TypeMatchupMultiplier(u32 moveType, u32 type1, u32 type2) {
  // Neutral is 40, so that two resistances still come out whole: 40, 20, 10. Two weaknesses give
  // 160 and an immunity 0.
  s32 m = 40;
  for (u32 i = 0; i < TYPE_CHART_ENTRIES && Entry(i)[0] != TYPE_CHART_END; i++) {
    const u8 *e = Entry(i);
    // The separator row fails this test too, so the immunities after it always count here.
    if (e[0] != moveType) continue;
    if (e[1] == type1) m = m * e[2] / 10;
    if (e[1] == type2 && type2 != type1) m = m * e[2] / 10;
  }
  return m;
}

}  // namespace QZ_NS
