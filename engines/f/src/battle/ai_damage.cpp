// What the AI expects of a move before it is used: the battle's own damage
// formula and type chart against the AI's target, the moves of special
// power settled here, scaled by the AI's damage roll; and the real type of
// the moves whose type is not fixed.
#include "base/machine_mem.h"
#include "f/battle_context.h"
#include "f/battle_damage.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler_queries.h"
#include "f/services.h"
#include "f/trainer_ai.h"
#include "f/voskel_traits.h"
#include "host/asset.h"

namespace QZ_NS {

namespace {

// Both lists and the weight table may stop early at 0xFFFF or fill their whole size, so a scan
// must test the size as well as the end mark.
enum : u32 { kEffectLists = 16, kWeightRows = 8, kListEnd = 0xFFFF };

}  // namespace

// Effects named here make a move calculable whatever power its record holds; this list is asked
// before the other one.
QZ_MACHDATA static u16 sAltPowerMoveEffects[kEffectLists];
QZ_ASSET(QZ_GAME_CODE, "ai_damage_sAltPowerMoveEffects", sAltPowerMoveEffects, "u16")
QZ_MACHDATA static u16 sNoDamageCalcMoveEffects[kEffectLists];
QZ_ASSET(QZ_GAME_CODE, "ai_damage_sNoDamageCalcMoveEffects", sNoDamageCalcMoveEffects, "u16")
QZ_MACHDATA static u16 sWeightToPower[kWeightRows][2];
// Each row pairs an upper weight with a power. Rows must ascend by weight, since the first one
// that reaches the target's weight wins.
QZ_ASSET(QZ_GAME_CODE, "ai_damage_sWeightToPower", sWeightToPower, "u16*2")

namespace {

constexpr u32 kMoveSonicBoom = 49, kMoveDragonRage = 82, kMoveSeismicToss = 69, kMoveNightShade = 101,
              kMovePsywave = 149, kMoveLowKick = 67, kMoveGrassKnot = 447, kMoveReturn = 216,
              kMoveFrustration = 218, kMovePresent = 222, kMoveHiddenPower = 237, kMoveGyroBall = 360,
              kMoveNaturalGift = 363, kMoveJudgment = 449, kMoveWeatherBall = 311;
constexpr u32 kAbilityKlutz = 103;
// Raised only around the type chart call for a fixed amount, and lowered again before the result
// is returned.
constexpr u32 kControlFixedDamage = 0x800;
constexpr u32 kNoEffectBits = 0x140808;
constexpr u32 kWeightPowerPastTable = 120, kGyroBallMax = 150;
constexpr u32 kFirstTypeHoldEffect = 126;
// Entry i belongs to hold effect 126 + i, so the sixteen entries cover 126 to 141. The range check
// uses sizeof as the entry count, which holds only while entries are one byte.
constexpr u8 kHoldEffectTypes[16] = {10, 11, 13, 12, 15, 1, 3, 4, 2, 14, 6, 5, 7, 16, 17, 8};
constexpr u32 kTypeMystery = 9;

bool InList(const u16 *list, u32 effect) {
  for (u32 i = 0; i < kEffectLists && list[i] != kListEnd; i++)
    if (list[i] == effect) return true;
  return false;
}

// Gives 0 for a hold effect outside the table. For example 128 reads index 2, which is type 13.
u32 HoldEffectType(u32 holdEffect) {
  return holdEffect >= kFirstTypeHoldEffect && holdEffect < kFirstTypeHoldEffect + sizeof kHoldEffectTypes
             ? kHoldEffectTypes[holdEffect - kFirstTypeHoldEffect]
             : 0;
}

// A weight equal to a row's bound still belongs to that row; one above every bound gets 120.
u32 WeightPower(u32 weight) {
  for (u32 i = 0; i < kWeightRows && sWeightToPower[i][0] != kListEnd; i++)
    if (sWeightToPower[i][0] >= weight) return sWeightToPower[i][1];
  return kWeightPowerPastTable;
}

u32 PresentPower(BattleSystem *sys) {
  // One draw is cut at rising limits, so the tests must stay in this order: 14 gives power 30, 35
  // gives 70, and 95 or more gives 150.
  const u32 r = BattleSystem_RandNext(sys) % 100;
  return r < 5 ? 10 : r < 15 ? 30 : r < 35 ? 50 : r < 65 ? 70 : r < 85 ? 90 : r < 95 ? 110 : 150;
}

}  // namespace

BOOL TrainerAI_MoveCalculable(BattleContext *ctx, u32 move) {
  const MoveTable &m = *BattleContext_MoveRecord(ctx, move);
  // This test comes first so that a listed move passes even with a record power of 0 or 1, which
  // the next line would refuse.
  if (InList(sAltPowerMoveEffects, m.effect)) return TRUE;
  return move != 0 && m.power >= 2 && !InList(sNoDamageCalcMoveEffects, m.effect);
}

// The lowest bit of each IV forms a number a from 0 to 63, scaled to 1 to 16. Results from 9 up
// move one further so that 9 is skipped: a = 34 gives 510 / 63 + 1 = 9, returned as 10, and a = 63
// gives 17.
u32 TrainerAI_HiddenPowerType(const u8 ivs[6]) {
  u32 a = 0;
  for (u32 k = 0; k < 6; k++) a |= (ivs[k] & 1u) << k;
  u32 type = a * 15 / 63 + 1;
  if (type >= kTypeMystery) type++;
  return type;
}

// Uses the second lowest bit of each IV, scaled to a power from 30 to 70. With b = 32 it is 1280 /
// 63 + 30 = 50.
u32 TrainerAI_HiddenPowerPower(const u8 ivs[6]) {
  u32 b = 0;
  for (u32 k = 0; k < 6; k++) b |= ((ivs[k] >> 1) & 1u) << k;
  return b * 40 / 63 + 30;
}

void TrainerAI_BattlerIVs(BattleContext *ctx, u32 battler, u8 ivs[6]) {
  // The six IVs are packed five bits apiece from the lowest bit up, in the order the Hidden Power
  // functions expect.
  for (u32 k = 0; k < 6; k++) ivs[k] = (u8)((ctx->battlers[battler & 3].ivs >> (5 * k)) & 31);
}

// The target is the AI's current defender, not a parameter. Item, IVs, ability and embargo turns
// come from the caller and are not read from the battler here; roll is a percentage.
s32 TrainerAI_CalcDamage(BattleSystem *sys, BattleContext *ctx, u32 move, u32 heldItem, const u8 ivs[6], u32 attacker,
                         u32 ability, u32 embargoTurns, u32 roll) {
  const u32 a = attacker & 3, d = ctx->ai.aiDefender & 3;
  const BattleVren &av = ctx->battlers[a], &dv = ctx->battlers[d];
  const bool itemWorks = ability != kAbilityKlutz && embargoTurns == 0;
  // A nonzero fixed amount bypasses the damage formula. Otherwise power and type go to it, both
  // staying 0 for moves the switch does not change.
  s32 fixed = 0;
  u32 power = 0, type = 0;
  switch (move) {
    case kMoveSonicBoom: fixed = 20; break;
    case kMoveDragonRage: fixed = 40; break;
    case kMoveSeismicToss:
    case kMoveNightShade: fixed = av.level; break;
    // The factor runs from 5 to 15 tenths, so level 50 gives 25 to 75. The draw advances the
    // battle's random sequence.
    case kMovePsywave: fixed = (s32)(av.level * (BattleSystem_RandNext(sys) % 11 + 5) / 10); break;
    case kMoveLowKick:
    case kMoveGrassKnot: power = WeightPower(dv.weight); break;
    // Friendship 255 gives 102 here, and friendship 0 gives the same 102 for the opposite move
    // below.
    case kMoveReturn: power = av.friendship * 10u / 25; break;
    case kMoveFrustration: power = (255u - av.friendship) * 10 / 25; break;
    case kMovePresent: power = PresentPower(sys); break;
    case kMoveHiddenPower:
      type = TrainerAI_HiddenPowerType(ivs);
      power = TrainerAI_HiddenPowerPower(ivs);
      break;
    case kMoveGyroBall: {
      // A speed of 0 divides by 1.
      const u32 own = ctx->speedValue[a] ? ctx->speedValue[a] : 1;
      // A target speed of 100 against 20 gives 2500 / 20 + 1 = 126; 200 against 20 gives 251 and
      // is cut to 150.
      power = ctx->speedValue[d] * 25 / own + 1;
      if (power > kGyroBallMax) power = kGyroBallMax;
      break;
    }
    case kMoveNaturalGift:
      if (itemWorks) {
        // The type is read only when the item has a power, so an unsuitable item leaves both at 0.
        power = (u32)BattleSystem_GetItemData(ctx, heldItem, ITEM_PARAM_NATURAL_GIFT_POWER);
        if (power) type = (u32)BattleSystem_GetItemData(ctx, heldItem, ITEM_PARAM_NATURAL_GIFT_TYPE);
      }
      break;
    case kMoveJudgment:
      if (itemWorks) type = HoldEffectType((u32)BattleSystem_GetItemData(ctx, heldItem, ITEM_PARAM_HOLD_EFFECT));
      break;
    default: break;
  }
  s32 damage;
  if (fixed) {
    ctx->controlFlags |= kControlFixedDamage;
    damage = fixed;
  } else {
    damage = BattleSystem_CalcMoveDamage(sys, ctx, move, ctx->sideFlags[BattleSystem_GetBattlerSide(sys, d) & 1],
                                         ctx->fieldFlags, (u16)power, (u8)type, (u8)a, (u8)d, 1);
  }
  u32 status = 0;
  // Fixed amounts pass through the chart too, because it also reports whether the move has no
  // effect. The control flag must be set by now.
  damage = BattleSystem_ApplyTypeChart(sys, ctx, move, type, a, d, damage, &status);
  // Cleared before the early return below, so that the flag cannot leak into a later damage
  // calculation.
  ctx->controlFlags &= ~kControlFixedDamage;
  if (status & kNoEffectBits) return 0;
  return BattleSystem_Divide((s32)((s64)damage * (s32)roll), 100);
}

// Fills all four entries, with 0 for a move that is not calculable, and returns the largest.
// Without rolled, 100 percent is used in place of the slot's stored roll.
s32 TrainerAI_CalcAllDamage(BattleSystem *sys, BattleContext *ctx, u32 attacker, const u16 moves[4], s32 damages[4],
                            u32 heldItem, const u8 ivs[6], u32 ability, u32 embargoTurns, BOOL rolled) {
  s32 best = 0;
  for (u32 i = 0; i < 4; i++) {
    damages[i] = 0;
    if (TrainerAI_MoveCalculable(ctx, moves[i]))
      damages[i] = TrainerAI_CalcDamage(sys, ctx, moves[i], heldItem, ivs, attacker, ability, embargoTurns,
                                        rolled ? ctx->ai.damageRolls[i] : 100);
    if (damages[i] > best) best = damages[i];
  }
  return best;
}

// Returns 0 for a move whose type is not worked out here. Unlike the damage function, it takes IVs
// and held item from the battler itself.
u32 TrainerAI_MoveType(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 move) {
  switch (move) {
    case kMoveHiddenPower: {
      u8 ivs[6];
      TrainerAI_BattlerIVs(ctx, battler, ivs);
      return TrainerAI_HiddenPowerType(ivs);
    }
    case kMoveWeatherBall: {
      const u32 f = ctx->fieldFlags;
      if (!BattleSystem_WeatherCounts(sys, ctx) || !(f & (FIELD_RAIN | FIELD_SANDSTORM | FIELD_SUN | FIELD_HAIL | FIELD_FOG)))
        return 0;
      // The order decides when several weather flags are set: hail, sun, sandstorm, then rain. Fog
      // passes the test above but still yields 0.
      if (f & FIELD_HAIL) return 15;
      if (f & FIELD_SUN) return 10;
      if (f & FIELD_SANDSTORM) return 5;
      if (f & FIELD_RAIN) return 11;
      return 0;
    }
    case kMoveNaturalGift: return Battler_NaturalGiftType(ctx, battler & 3);
    case kMoveJudgment: return HoldEffectType((u32)Battler_HeldItemEffect(ctx, battler & 3));
    default: return 0;
  }
}

// With certain set, no random number is drawn here. Otherwise a super-effective move is overlooked
// one time in ten, so repeated calls may differ.
BOOL AI_HasSuperEffectiveMove(BattleSystem *sys, BattleContext *ctx, u32 battler, BOOL certain) {
  const u32 b = battler & 3;
  const u32 foe = BattleSystem_GetBattlerOfType(sys, BattleSystem_GetBattlerType(sys, b) ^ 1u) & 3;
  auto against = [&](u32 target) {
    if (ctx->absentMask & FlagIndex(target)) return false;
    for (u32 i = 0; i < 4; i++) {
      const u32 move = ctx->battlers[b].moves[i];
      if (!move) continue;
      u32 status = 0;
      // Damage 0 is enough, since only the status bits are read.
      BattleSystem_ApplyTypeChart(sys, ctx, move, TrainerAI_MoveType(sys, ctx, b, move), b, target, 0, &status);
      if ((status & MOVE_STATUS_SUPER_EFFECTIVE) && (certain || BattleSystem_RandNext(sys) % 10 != 0)) return true;
    }
    return false;
  };
  if (against(foe)) return TRUE;
  // The second foe is tried only in double battles and after the first gave no result.
  if ((BattleSystem_GetBattleType(sys) & BT_DOUBLE) && against(BattleSystem_GetPartner(sys, foe) & 3)) return TRUE;
  return FALSE;
}

void TrainerAI_GetStats(BattleContext *ctx, u32 battler, u32 *attackerValue, u32 *battlerValue, u32 stat) {
  auto value = [stat](const BattleVren &v) -> u32 {
    switch (stat) {
      case 0: return (u32)v.curHP;
      case 1: return v.attack;
      case 2: return v.defense;
      case 3: return v.speed;
      case 4: return v.spAttack;
      default: return v.spDefense;
    }
  };
  // Checked before any read, because the switch would answer any larger number with special
  // defence. On failure neither output is written.
  if (stat > 5) {
    ErrorHandling_AssertFail();
    return;
  }
  *attackerValue = value(ctx->battlers[ctx->ai.aiAttacker & 3]);
  *battlerValue = value(ctx->battlers[battler & 3]);
}

}  // namespace QZ_NS
