// The battle's calculations and its random generator.
#pragma once
#include "base/qz_types.h"
#include "m1/btl_action.h"

namespace QZ_NS {

struct BattleVren;

// Resets the generator from a 24-byte random context.
void BtlCalc_ResetRand(const void *context);
u32 BattleRandom(u32 n);
u32 BtlCalc_RandomRange(u32 a, u32 b);
Condition BtlCalc_MakeStatusCondition(u32 status);
u32 GetBoostFromStatStage(u32 value, u32 stage);
u32 DivideMaxHPZeroCheck(const BattleVren *vren, u32 divisor);
BOOL IsBasicStatus(u32 condition);
// value x ratio (12 fraction bits), rounded.
u32 fixed_round(u32 value, u32 ratio);
// Critical roll of a stage, stages past 4 counting as 4.
BOOL BtlCalc_RollCritical(u32 stage);
// Hits of a multi-hit move of at most `max` hits.
u32 BtlCalc_RollHitCount(u32 max);
u32 WeatherPowerMod(u32 weather, u32 moveType);
u32 TypeEffectivenessPowerMod(u32 damage, u32 code);

} // namespace QZ_NS
