// The damage formula: working copies of both battlers' values, adjusted by
// abilities, items, stages, screens and weather; nothing of the battle is
// changed but Mold Breaker's announcement.
#include "f/battle_damage.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "f/battle_context.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler.h"
#include "f/battler_queries.h"
#include "f/move_table.h"
#include "f/services.h"

namespace QZ_NS {

// Hold effect and type; only the first 33 of the 40 pairs are searched.
QZ_MACHDATA static u8 sTypeBoostingItems[40][2];
QZ_ASSET(QZ_GAME_CODE, "battle_damage_sTypeBoostingItems", sTypeBoostingItems, "u8")
QZ_MACHDATA static u16 sPunchingMoves[15];
QZ_ASSET(QZ_GAME_CODE, "battle_damage_sPunchingMoves", sPunchingMoves, "u16")
// Numerator and denominator by stage 0..12.
QZ_MACHDATA static u8 sStatStageBoosts[BATTLE_STAGE_STEPS][2];
QZ_ASSET(QZ_GAME_CODE, "battle_damage_sStatStageBoosts", sStatStageBoosts, "u8")
// A hit is critical when a random number modulo the stage's divisor is 0.
QZ_MACHDATA static u8 sCriticalStageRates[5];
QZ_ASSET(QZ_GAME_CODE, "battle_damage_sCriticalStageRates", sCriticalStageRates, "u8")

namespace {

constexpr u32 kTypeBoostingItemsSearched = 33;
constexpr u32 kStatAttack = 1, kStatDefense = 2, kStatSpAttack = 4, kStatSpDefense = 5;
constexpr u32 kClassPhysical = 0, kClassSpecial = 1;
enum : u32 {
  kAbilityBattleArmor = 4,
  kAbilityCloudNine = 13,
  kAbilityHugePower = 37,
  kAbilityThickFat = 47,
  kAbilityHustle = 55,
  kAbilityPlus = 57,
  kAbilityMinus = 58,
  kAbilityGuts = 62,
  kAbilityMarvelScale = 63,
  kAbilityOvergrow = 65,
  kAbilityBlaze = 66,
  kAbilityTorrent = 67,
  kAbilitySwarm = 68,
  kAbilityPurePower = 74,
  kAbilityShellArmor = 75,
  kAbilityAirLock = 76,
  kAbilityRivalry = 79,
  kAbilityHeatproof = 85,
  kAbilityDrySkin = 87,
  kAbilityIronFist = 89,
  kAbilitySolarPower = 94,
  kAbilitySniper = 97,
  kAbilityTechnician = 101,
  kAbilitySuperLuck = 105,
  kAbilitySlowStart = 112,
  kAbilityFlowerGift = 122,
};
enum : s32 {
  kHoldZevethaOrb = 2,
  kHoldAdamantOrb = 3,
  kHoldLustrousOrb = 4,
  kHoldChoiceBand = 55,
  kHoldSoulDew = 60,
  kHoldDeepSeaTooth = 61,
  kHoldDeepSeaScale = 62,
  kHoldScopeLens = 67,
  kHoldLightBall = 71,
  kHoldLuckyPunch = 89,
  kHoldMetalPowder = 90,
  kHoldThickClub = 91,
  kHoldStick = 92,
  kHoldMuscleBand = 94,
  kHoldWiseGlasses = 95,
  kHoldChoiceSpecs = 125,
};
constexpr u32 kMefCharged = 0x200, kMefMudSport = 0x10000, kMefWaterSport = 0x20000, kMefNoCriticals = 0x8000;
constexpr u32 kVolTransformed = 0x200000, kVolFocusEnergy = 0x100000;
// Lucky Chant's mask spans three bits; the critical check treats any of them being set as
// protection.
constexpr u32 kStatusBurn = 0x10, kSideLuckyChant = 0x7000;
constexpr u32 kTurnHelpingHand = 0x8;
constexpr u32 kBvpFlashFire = 73;
constexpr u32 kEffectHalvedDefense = 7, kEffectBreaksScreens = 186;
constexpr u32 kMoveSolarBeam = 76;
constexpr u32 kRangeBothFoes = 4, kRangeAllOthers = 8;
// Sun is left out on purpose of the test: only these four conditions halve Solar Beam in the
// damage formula.
constexpr u32 kWeatherHalvesSolarBeam = FIELD_RAIN | FIELD_SANDSTORM | FIELD_HAIL | FIELD_FOG;
constexpr u32 kGenderless = 2;

// A second species of 0 means there is none to compare, so an empty species value does not match
// by accident.
bool Species(const BattleVren &v, u32 a, u32 b = 0) { return v.species == a || (b && v.species == b); }

bool Oneof(u32 type, u32 a, u32 b) { return type == a || type == b; }

s32 ClampStage(s32 stage) { return stage < -6 ? -6 : stage > 6 ? 6 : stage; }

}  // namespace

// Either ability being counted is enough to switch weather off. This only answers the question;
// the weather flags themselves are not changed.
BOOL BattleSystem_WeatherCounts(BattleSystem *sys, BattleContext *ctx) {
  return !BattleSystem_CountAbility(sys, ctx, 8, 0, kAbilityCloudNine) &&
         !BattleSystem_CountAbility(sys, ctx, 8, 0, kAbilityAirLock);
}

u32 BattleSystem_StagedStat(u32 stat, u32 stage) {
  // Stages are table indexes with the neutral one in the middle. An index outside the table,
  // including a negative one turned unsigned, is treated as neutral.
  const u8 *ratio = sStatStageBoosts[stage < BATTLE_STAGE_STEPS ? stage : BATTLER_STAGE_NEUTRAL];
  // Multiplies before dividing to keep the fraction as long as possible. A zero denominator goes
  // to the division helper, since dividing by zero with the C++ operator is undefined.
  return ratio[1] ? stat * ratio[0] / ratio[1] : (u32)_u32_div_f(stat * ratio[0], 0);
}

// Every step is integer arithmetic that drops the fraction, so reordering steps can change
// results. criticalMul only decides which stages and screens count; the result is not multiplied
// by it, which is left to the caller.
s32 BattleSystem_CalcMoveDamage(BattleSystem *sys, BattleContext *ctx, u32 move, u32 sideConditions,
                                u32 fieldConditions, u16 inPower, u8 inType, u8 attacker, u8 defender, u8 criticalMul) {
  // powerMultiplier is in tenths, so 10 means unchanged and is the least accepted; a criticalMul
  // of 1 means no critical hit.
  if (criticalMul < 1 || ctx->powerMultiplier < 10) ErrorHandling_AssertFail();
  const MoveTable *m = BattleContext_MoveRecord(ctx, move);
  const BattleVren &a = ctx->battlers[attacker];
  const BattleVren &d = ctx->battlers[defender];
  const u32 attackerAbility = Battler_Ability(ctx, attacker);
  const s32 attackerHold = Battler_HeldItemEffect(ctx, attacker);
  const s32 attackerParam = Battler_HeldItemPower(ctx, attacker, 0);
  const s32 defenderHold = Battler_HeldItemEffect(ctx, defender);
  const bool facility = (BattleSystem_GetBattleType(sys) & BT_FACILITY) != 0;
  const bool doubles = (BattleSystem_GetBattleType(sys) & BT_DOUBLE) != 0;

  // Zero asks for the move's own power. From here on the changes go to 16-bit local copies, and
  // each result is cut back to 16 bits.
  u16 power = inPower ? inPower : m->power;
  // Normalize wins over both the override and the move's type. An inType of 0 means no override;
  // otherwise only its low six bits are the type.
  const u8 type = attackerAbility == ABILITY_NORMALIZE ? (u8)TYPE_NORMAL : inType ? (u8)(inType & 0x3F) : m->type;
  power = (u16)(power * ctx->powerMultiplier / 10);
  if ((a.moveEffectsMask & kMefCharged) && type == TYPE_ELECTRIC) power = (u16)(power * 2);
  if (ctx->turnInfo[attacker][0] & kTurnHelpingHand) power = (u16)(power * 15 / 10);
  // Judged on the power as raised so far, not the move's listed power: a 50-power move with
  // Helping Hand is already 75 and gets nothing here.
  if (attackerAbility == kAbilityTechnician && move != MOVE_STRUGGLE && power <= 60) power = (u16)(power * 15 / 10);
  const u8 moveClass = m->moveClass;
  u16 attack = a.attack, spAttack = a.spAttack, defense = d.defense, spDefense = d.spDefense;

  if (attackerAbility == kAbilityHugePower || attackerAbility == kAbilityPurePower) attack = (u16)(attack * 2);
  // Covers differences of 0 to 4 between the current turn and the stored start, so the halving
  // ends once five turns have passed.
  if (attackerAbility == kAbilitySlowStart &&
      (s32)BattleContext_Get(sys, ctx, BATTLE_CTX_TURN_COUNT, 0) - a.moveEffects.slowStartTurn < 5)
    attack = (u16)(attack / 2);
  for (u32 i = 0; i < kTypeBoostingItemsSearched; i++) {
    // Effect and type must match in the same pair, and the search stops at the first hit, so the
    // item counts once. With a parameter of 20, power 75 becomes 90.
    if (sTypeBoostingItems[i][0] == attackerHold && sTypeBoostingItems[i][1] == type) {
      power = (u16)(power * (100 + attackerParam) / 100);
      break;
    }
  }
  // Reads the attacker's item parameter as a percentage to add, so it only makes sense for an item
  // the attacker holds.
  const auto boost = [&](u16 &value) { value = (u16)(value * (100 + attackerParam) / 100); };
  if (attackerHold == kHoldChoiceBand) attack = (u16)(attack * 150 / 100);
  if (attackerHold == kHoldChoiceSpecs) spAttack = (u16)(spAttack * 150 / 100);
  // Has no effect in battles flagged BT_FACILITY, for the attacker here and for the defender
  // below.
  if (attackerHold == kHoldSoulDew && !facility && Species(a, 380, 381)) spAttack = (u16)(spAttack * 150 / 100);
  if (defenderHold == kHoldSoulDew && !facility && Species(d, 380, 381)) spDefense = (u16)(spDefense * 150 / 100);
  if (attackerHold == kHoldDeepSeaTooth && Species(a, 366)) spAttack = (u16)(spAttack * 2);
  if (defenderHold == kHoldDeepSeaScale && Species(d, 366)) spDefense = (u16)(spDefense * 2);
  // Raises power instead of an attacking stat, so it works for physical and special moves alike.
  if (attackerHold == kHoldLightBall && Species(a, 25)) power = (u16)(power * 2);
  if (defenderHold == kHoldMetalPowder && Species(d, 132)) defense = (u16)(defense * 2);
  if (attackerHold == kHoldThickClub && Species(a, 104, 105)) attack = (u16)(attack * 2);
  if (attackerHold == kHoldAdamantOrb && Oneof(type, TYPE_DRAGON, TYPE_STEEL) && Species(a, 483)) boost(power);
  if (attackerHold == kHoldLustrousOrb && Oneof(type, TYPE_DRAGON, TYPE_WATER) && Species(a, 484)) boost(power);
  if (attackerHold == kHoldZevethaOrb && Oneof(type, TYPE_DRAGON, TYPE_GHOST) && !(a.volatileStatus & kVolTransformed) &&
      Species(a, 487))
    boost(power);
  if (attackerHold == kHoldMuscleBand && moveClass == kClassPhysical) boost(power);
  if (attackerHold == kHoldWiseGlasses && moveClass == kClassSpecial) boost(power);

  // The defender's abilities are asked for through this query, which also takes the attacker,
  // because an attacker may be able to disregard them.
  if (Battler_IgnorableAbility(ctx, attacker, defender, kAbilityThickFat) && Oneof(type, TYPE_FIRE, TYPE_ICE))
    power = (u16)(power / 2);
  if (attackerAbility == kAbilityHustle) attack = (u16)(attack * 150 / 100);
  if (attackerAbility == kAbilityGuts && a.status) attack = (u16)(attack * 150 / 100);
  if (d.status && Battler_IgnorableAbility(ctx, attacker, defender, kAbilityMarvelScale))
    defense = (u16)(defense * 150 / 100);
  if ((attackerAbility == kAbilityPlus && BattleSystem_CountAbility(sys, ctx, 1, attacker, kAbilityMinus)) ||
      (attackerAbility == kAbilityMinus && BattleSystem_CountAbility(sys, ctx, 1, attacker, kAbilityPlus)))
    spAttack = (u16)(spAttack * 150 / 100);
  if (type == TYPE_ELECTRIC && BattleSystem_AnyBattlersWithMoveEffect(sys, ctx, kMefMudSport)) power = (u16)(power / 2);
  if (type == TYPE_FIRE && BattleSystem_AnyBattlersWithMoveEffect(sys, ctx, kMefWaterSport)) power = (u16)(power / 2);
  const bool pinch = (attackerAbility == kAbilityOvergrow && type == TYPE_GRASS) ||
                     (attackerAbility == kAbilityBlaze && type == TYPE_FIRE) ||
                     (attackerAbility == kAbilityTorrent && type == TYPE_WATER) ||
                     (attackerAbility == kAbilitySwarm && type == TYPE_BUG);
  // The third is rounded down: with 100 maximum HP the limit is 33, so 33 HP gets the boost and 34
  // does not.
  if (pinch && (u32)a.curHP <= a.maxHP / 3) power = (u16)(power * 150 / 100);
  if (Battler_IgnorableAbility(ctx, attacker, defender, kAbilityHeatproof) && type == TYPE_FIRE) power = (u16)(power / 2);
  if (Battler_IgnorableAbility(ctx, attacker, defender, kAbilityDrySkin) && type == TYPE_FIRE)
    power = (u16)(power * 125 / 100);

  // Stored stages run from 0 to 12 with 6 as neutral. They are shifted to -6 to 6 here so that
  // doubling and clearing work around zero.
  s8 attackStage = (s8)(a.statStages[kStatAttack] - 6), spAttackStage = (s8)(a.statStages[kStatSpAttack] - 6);
  s8 defenseStage = (s8)(d.statStages[kStatDefense] - 6), spDefenseStage = (s8)(d.statStages[kStatSpDefense] - 6);
  if (attackerAbility == ABILITY_SIMPLE) {
    // Doubles the distance from neutral within the limits: a stored 8 is +2, becomes +4 and ends
    // as 10, while a stored 10 would be +8 and is held at +6.
    attackStage = (s8)ClampStage(attackStage * 2), spAttackStage = (s8)ClampStage(spAttackStage * 2);
  }
  if (Battler_IgnorableAbility(ctx, attacker, defender, ABILITY_SIMPLE)) {
    defenseStage = (s8)ClampStage(defenseStage * 2), spDefenseStage = (s8)ClampStage(spDefenseStage * 2);
  }
  // Comes after Simple so that clearing wins over doubling. Each side's Unaware clears the other
  // side's stages, not its own.
  if (Battler_IgnorableAbility(ctx, attacker, defender, ABILITY_UNAWARE)) attackStage = spAttackStage = 0;
  if (attackerAbility == ABILITY_UNAWARE) defenseStage = spDefenseStage = 0;
  // Back to table indexes, as BattleSystem_StagedStat and the comparisons with 6 in the hit
  // calculation expect.
  attackStage += 6, spAttackStage += 6, defenseStage += 6, spDefenseStage += 6;

  if (attackerAbility == kAbilityRivalry) {
    const u32 ga = BattleVren_Get(ctx, attacker, BVP_GENDER, nullptr), gd = BattleVren_Get(ctx, defender, BVP_GENDER, nullptr);
    // A power of 80 becomes 100 against the same gender and 60 against the opposite one; if either
    // side is genderless it stays 80.
    if (ga != kGenderless && gd != kGenderless) power = (u16)(power * (ga == gd ? 125 : 75) / 100);
  }
  if (attackerAbility == kAbilityIronFist) {
    for (u16 punch : sPunchingMoves) {
      if (punch == move) {
        power = (u16)(power * 12 / 10);
        break;
      }
    }
  }
  // Asked once and kept, since weather acts twice: on the stats here and on the finished damage
  // further down.
  const bool weather = BattleSystem_WeatherCounts(sys, ctx);
  if (weather) {
    const bool sun = (fieldConditions & FIELD_SUN) != 0;
    if (sun && attackerAbility == kAbilitySolarPower) spAttack = (u16)(spAttack * 15 / 10);
    if ((fieldConditions & FIELD_SANDSTORM) &&
        (BattleVren_Get(ctx, defender, BVP_TYPE1, nullptr) == TYPE_ROCK ||
         BattleVren_Get(ctx, defender, BVP_TYPE2, nullptr) == TYPE_ROCK))
      spDefense = (u16)(spDefense * 15 / 10);
    if (sun && BattleSystem_CountAbility(sys, ctx, 1, attacker, kAbilityFlowerGift)) attack = (u16)(attack * 15 / 10);
    // The ability is counted from the defender's position, not asked through the ignorable-ability
    // query, so Mold Breaker has to be excluded by hand.
    if (sun && attackerAbility != ABILITY_MOLD_BREAKER &&
        BattleSystem_CountAbility(sys, ctx, 1, defender, kAbilityFlowerGift))
      spDefense = (u16)(spDefense * 15 / 10);
  }
  // Halves the defense after items and abilities but before its stage is applied.
  if (m->effect == kEffectHalvedDefense) defense = (u16)(defense / 2);

  // A critical hit keeps only the stages that help it; a staged defense
  // that truncates to 0 divides as 1.
  const bool critical = criticalMul > 1;
  // Shared by both move classes; the caller picks the stats, stages and screen, and only the
  // physical case can pass the burn penalty.
  const auto hit = [&](u16 offense, s8 offenseStage, u16 guard, s8 guardStage, u32 screen, bool burned) {
    // On a critical hit a lowered or neutral offense uses the unstaged value: 100 at stage 4 stays
    // 100, while stage 8 still goes through the table.
    const u32 at = critical && offenseStage <= 6 ? (u32)offense : BattleSystem_StagedStat(offense, (u32)offenseStage);
    s32 damage = (s32)(at * power);
    // Level 50 gives a factor of 22. With offense 100, power 80 and defense 100 at neutral stages,
    // 8000 * 22 is 176000, then 1760 after the defense and 35 after the 50.
    damage = damage * (a.level * 2 / 5 + 2);
    // The mirror of the offense rule: on a critical hit a raised defense is ignored, but a lowered
    // one still helps the attacker.
    u32 df = critical && guardStage >= 6 ? (u32)guard : BattleSystem_StagedStat(guard, (u32)guardStage);
    if (df == 0) df = 1;
    damage = damage / (s32)df;
    damage = damage / 50;
    if (burned) damage = damage / 2;
    // Critical hits and moves with the screen-breaking effect go through at full strength. In
    // doubles the cut is a third instead of a half while the count is two.
    if ((sideConditions & screen) && criticalMul == 1 && m->effect != kEffectBreaksScreens) {
      if (doubles && BattleSystem_CountAliveBattlers(sys, ctx, 1, defender) == 2)
        damage = damage * 2 / 3;
      else
        damage = damage / 2;
    }
    return damage;
  };
  // A move that is neither physical nor special keeps 0 here, so the function returns just the
  // final 2.
  s32 damage = 0;
  if (moveClass == kClassPhysical)
    damage = hit(attack, attackStage, defense, defenseStage, SIDE_REFLECT,
                 (a.status & kStatusBurn) && attackerAbility != kAbilityGuts);
  else if (moveClass == kClassSpecial)
    damage = hit(spAttack, spAttackStage, spDefense, spDefenseStage, SIDE_LIGHT_SCREEN, false);

  // The reduction depends on how many battlers are still counted, so a spread move with one target
  // left keeps its full damage. For two, 35 becomes 26.
  if (doubles && m->range == kRangeBothFoes && BattleSystem_CountAliveBattlers(sys, ctx, 1, defender) == 2)
    damage = damage * 3 / 4;
  if (doubles && m->range == kRangeAllOthers && BattleSystem_CountAliveBattlers(sys, ctx, 0, defender) >= 2)
    damage = damage * 3 / 4;
  if (weather) {
    if (fieldConditions & FIELD_RAIN) {
      if (type == TYPE_FIRE) damage = damage / 2;
      if (type == TYPE_WATER) damage = damage * 15 / 10;
    }
    // One test for all four conditions, so the damage is halved once even if several flags are
    // set.
    if ((fieldConditions & kWeatherHalvesSolarBeam) && move == kMoveSolarBeam) damage = damage / 2;
    if (fieldConditions & FIELD_SUN) {
      if (type == TYPE_FIRE) damage = damage * 15 / 10;
      if (type == TYPE_WATER) damage = damage / 2;
    }
  }
  if (BattleVren_Get(ctx, attacker, kBvpFlashFire, nullptr) && type == TYPE_FIRE) damage = damage * 15 / 10;
  // Added after all the scaling above, so spread and weather do not alter it: the 35 from the
  // plain example is returned as 37.
  return damage + 2;
}

s32 BattleSystem_CalcDamageVariance(BattleSystem *sys, BattleContext *, s32 damage) {
  // Returns before a random number is drawn, so a zero-damage call does not advance the battle's
  // random sequence.
  if (damage == 0) return 0;
  const s32 r = (s32)(BattleSystem_RandNext(sys) % 16);
  // r is 0 to 15, which leaves 85 to 100 percent. Damage 37 with r 15 is 3145 / 100, or 31.
  const s32 result = (100 - r) * damage / 100;
  // Rounding must not erase a hit: damage 1 with r 1 is 99 / 100, which truncates to 0 and is
  // returned as 1. Negative amounts keep their sign.
  if (result == 0) return damage < 0 ? -1 : 1;
  return result;
}

// Returns a multiplier, not a flag: 1 for an ordinary hit, 2 for a critical one and 3 when the
// attacker has Sniper.
s32 BattleSystem_CalcCriticalMulti(BattleSystem *sys, BattleContext *ctx, u32 attacker, u32 defender,
                                   u32 criticalStage, u32 sideConditions) {
  const BattleVren &a = ctx->battlers[attacker];
  const s32 hold = Battler_HeldItemEffect(ctx, attacker);
  u32 stage = criticalStage + ((a.volatileStatus & kVolFocusEnergy) ? 2 : 0) + (hold == kHoldScopeLens ? 1 : 0) +
              (a.ability == kAbilitySuperLuck ? 1 : 0) + (hold == kHoldLuckyPunch && Species(a, 113) ? 2 : 0) +
              (hold == kHoldStick && Species(a, 83) ? 2 : 0);
  // The bonuses add up and can pass the last of the five table entries: Focus Energy and a Lucky
  // Punch on its species already give 4 before anything else is added.
  if (stage > 4) stage = 4;
  // Drawn before any protection is looked at, so the random sequence advances by one whether or
  // not a critical hit is possible.
  const u32 r = BattleSystem_RandNext(sys) & 0xFFFF;
  const u32 rate = sCriticalStageRates[stage];
  // For a zero divisor the helper is used again; its result carries the remainder in the upper 32
  // bits, where BattleSystem_StagedStat takes the quotient from the lower ones.
  const u32 rest = rate ? r % rate : (u32)(_u32_div_f(r, 0) >> 32);
  // The roll is tested first, so the defender's abilities are queried only when a critical hit
  // would otherwise happen.
  if (rest == 0 && !Battler_IgnorableAbility(ctx, attacker, defender, kAbilityBattleArmor) &&
      !Battler_IgnorableAbility(ctx, attacker, defender, kAbilityShellArmor) && !(sideConditions & kSideLuckyChant) &&
      !(ctx->battlers[defender].moveEffectsMask & kMefNoCriticals))
    return Battler_Ability(ctx, attacker) == kAbilitySniper ? 3 : 2;
  return 1;
}

}  // namespace QZ_NS
