// How strongly a move's type hits a battler's types: the chart, the
// immunities that override it, and the abilities and items that react to
// the outcome; with the division the battle's shares of HP and damage use.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleContext;
struct BattleSystem;
struct MoveTable;

enum : u32 {
  TYPE_CHART_ENTRIES = 112,
  TYPE_CHART_SEPARATOR = 254,
  TYPE_CHART_END = 255,
  TYPE_NORMAL = 0,
  TYPE_FLYING = 2,
  TYPE_GROUND = 4,
  TYPE_ROCK = 5,
  TYPE_BUG = 6,
  TYPE_GHOST = 7,
  TYPE_STEEL = 8,
  TYPE_FIRE = 10,
  TYPE_WATER = 11,
  TYPE_GRASS = 12,
  TYPE_ELECTRIC = 13,
  TYPE_ICE = 15,
  TYPE_DRAGON = 16,
  TYPE_DARK = 17,
  MOVE_STRUGGLE = 165,
  ABILITY_WONDER_GUARD = 25,
  ABILITY_NORMALIZE = 96,
  ABILITY_MOLD_BREAKER = 104,
  ABILITY_SIMPLE = 86,
  ABILITY_UNAWARE = 109,
};

// Outcome bits of moveStatus.
enum : u32 {
  MOVE_STATUS_MISSED = 0x1,
  MOVE_STATUS_SUPER_EFFECTIVE = 0x2,
  MOVE_STATUS_NOT_VERY_EFFECTIVE = 0x4,
  MOVE_STATUS_INEFFECTIVE = 0x8,
  MOVE_STATUS_NO_PP = 0x200,
  MOVE_STATUS_LEVITATED = 0x800,
  MOVE_STATUS_PROTECTED = 0x8000,
  MOVE_STATUS_OUT_OF_REACH = 0x10000,
  MOVE_STATUS_WONDER_GUARDED = 0x40000,
  MOVE_STATUS_MAGNET_RISE = 0x100000,
  MOVE_STATUS_NO_MORE_WORK = 0x80000000u,
};

// The move's record in the battle's move table; a number past the table
// reads as move 0.
const MoveTable *BattleContext_MoveRecord(BattleContext *ctx, u32 move);

// Same-type bonus, immunities, the chart and the reactions to it: the new
// damage, the outcome in *moveStatus.
s32 BattleSystem_ApplyTypeChart(BattleSystem *sys, BattleContext *ctx, u32 move, u32 typeOverride, u32 attacker,
                                u32 defender, s32 damage, u32 *moveStatus);
// Whether the defender's ability in effect is `ability` and counts against
// this attacker; Mold Breaker ignores it and announces so once an action.
BOOL Battler_IgnorableAbility(BattleContext *ctx, u32 attacker, u32 defender, u32 ability);
BOOL BasicTypeMulApplies(BattleContext *ctx, u32 attacker, u32 defender, u32 entry);
s32 ApplyTypeMultiplier(BattleContext *ctx, u32 attacker, u32 multiplier, s32 damage, u32 power, u32 *moveStatus);
BOOL MoveIsOnDamagingTurn(BattleContext *ctx, u32 move);
// a / b toward zero, never 0 for a nonzero a.
s32 BattleSystem_Divide(s32 a, s32 b);
// The chart's outcome bits from bare abilities, item and types.
void BattleSystem_CalcEffectiveness(BattleContext *ctx, u32 move, u32 typeOverride, u32 attackerAbility,
                                    u32 defenderAbility, u32 defenderHoldEffect, u32 type1, u32 type2,
                                    u32 *moveStatus);
BOOL NoImmunityOverrides(BattleContext *ctx, u32 defenderHoldEffect, u32 entry);
void UpateMoveStatusForTypeMul(u32 multiplier, u32 *moveStatus);
// Copies chart entry `index` out; past the chart a random entry, and FALSE.
BOOL BattleSystem_TypeMatchup(BattleSystem *sys, u32 index, u8 *attackingType, u8 *defendingType, u8 *multiplier);
// 40 scaled by every entry of the move type against the two types.
s32 BattleSystem_TypeMatchupMultiplier(u32 moveType, u32 type1, u32 type2);

}  // namespace QZ_NS
