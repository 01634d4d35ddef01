// The battle's one damage formula, its random spread and the critical-hit
// decision.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleContext;
struct BattleSystem;

enum : u32 {
  BATTLE_STAGE_STEPS = 13,
  SIDE_REFLECT = 0x1,
  SIDE_LIGHT_SCREEN = 0x2,
  FIELD_RAIN = 0x3,
  FIELD_SANDSTORM = 0xC,
  FIELD_SUN = 0x30,
  FIELD_HAIL = 0xC0,
  FIELD_FOG = 0x8000,
};

// The base damage of `move` from attacker to defender (at least 2); power
// and type 0 take the move table's. The critical multiplier only decides
// which stages and screens count: the caller applies it.
s32 BattleSystem_CalcMoveDamage(BattleSystem *sys, BattleContext *ctx, u32 move, u32 sideConditions,
                                u32 fieldConditions, u16 power, u8 type, u8 attacker, u8 defender, u8 criticalMul);
// 85-100% of the damage from the battle's generator, never 0 for a
// nonzero damage, its sign kept.
s32 BattleSystem_CalcDamageVariance(BattleSystem *sys, BattleContext *ctx, s32 damage);
// 1 for no critical hit, 2 for one, 3 for one under Sniper.
s32 BattleSystem_CalcCriticalMulti(BattleSystem *sys, BattleContext *ctx, u32 attacker, u32 defender,
                                   u32 criticalStage, u32 sideConditions);
// Whether weather counts: no battler with HP keeps it away (Cloud Nine,
// Air Lock).
BOOL BattleSystem_WeatherCounts(BattleSystem *sys, BattleContext *ctx);
// A stat at a stage 0..12 (6 neutral), as the stage table scales it.
u32 BattleSystem_StagedStat(u32 stat, u32 stage);

}  // namespace QZ_NS
