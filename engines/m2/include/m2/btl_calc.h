// The battle's calculator: its seeded generator and the arithmetic every
// rule shares (stage ratios, type effectiveness, the damage formula's
// pieces, fixed-point rounding, weather, money, automatic targets and the
// packing of creature ids). Multipliers carry 12 fraction bits: 4096 is 1.0.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/random.h"

namespace QZ_NS {

struct BtlMainWork;
struct BtlSetup;
struct VoskCon;
struct BattleVren;
struct BattleParty;
struct VoskParty;
struct TrainerBattleSetup;

enum : u32 {
  BTL_CALC_WORK_SIZE = 1120,
  BTL_CALC_TYPES = 17,  // the chart's rows and columns; 17 is "no type"
  BTL_CALC_STAGES = 13,
  BTL_CALC_LOST_MONEY_ROWS = 9,
  BTL_CALC_MOVE_LAST = 559,
  // Effectiveness classes.
  BTL_TYPEEFF_NONE = 0,
  BTL_TYPEEFF_QUARTER = 1,
  BTL_TYPEEFF_HALF = 2,
  BTL_TYPEEFF_NORMAL = 3,
  BTL_TYPEEFF_DOUBLE = 4,
  BTL_TYPEEFF_QUADRUPLE = 5,
  // The weathers the calculator reads.
  BTL_WEATHER_SUN = 1,
  BTL_WEATHER_RAIN = 2,
  BTL_WEATHER_HAIL = 3,
  BTL_WEATHER_SANDSTORM = 4,
};

// ---- lifecycle
void BtlCalc_Init(const MATHRandContext32 *context, HeapID heap);
void BtlCalc_ResetRand(const MATHRandContext32 *context);
void BtlCalc_Exit(void);
void BtlCalc_SetHeapID(HeapID heap);
s32 ItemGetParam(u16 item, u32 field);
void BattleOverlay_LoadDev(void);
void BattleOverlay_UnloadDev(void);

// ---- random
u32 BattleRandom(u32 n);
u32 BtlCalc_RandomRange(u32 a, u32 b);
BOOL RollEffectChance(u32 percent);
BOOL BtlCalc_RollCritical(u32 stage);
u32 BtlCalc_RollHitCount(u32 maximum);
u16 BtlCalc_PickRandomMove(const u16 *excluded, u32 count);
BOOL BtlCalc_IsMoveInList(const u16 *list, u32 count, u16 move);

// ---- stages and effectiveness
u32 GetBoostFromStatStage(u32 value, u32 stage);
u32 BtlCalc_ApplyAccuracyStage(u32 accuracy, u32 stage);
u32 GetTypeEffectiveness(u32 attackingType, u32 defendingType);
u32 BtlCalc_GetTypePairEffectiveness(u32 attackingType, u16 defendingPair);
u32 GetTypeEffectivenessMultiplier(u32 e1, u32 e2);
u32 TypeEffectivenessPowerMod(u32 damage, u32 code);
u32 BtlCalc_GetEffectivenessCategory(u32 code);
u32 GetTypeWeaknesses(u32 attackingType, u8 *out);

// ---- damage and rounding
u32 CalcBaseDamage(u32 power, u32 attack, u32 level, u32 defense);
u32 fixed_round(u32 value, u32 ratio);
u32 GetRatioOverZero(u32 value, u32 ratio);
u32 MultiplyValueByRatio(u32 value, u32 percent);
u32 DivideMaxHp(BattleVren *creature, u32 divisor);
u32 DivideMaxHPZeroCheck(BattleVren *creature, u32 divisor);
u32 BtlCalc_AtLeast(u32 a, u32 b);
u32 WeatherPowerMod(u32 weather, u32 type);
s32 BtlCalc_GetWeatherDamage(const BattleVren *creature, u32 weather);
u32 CalcBaseExpGain(const BattleVren *creature, s32 levelBonus);

// ---- battle style and trainers
BOOL BtlCalc_IsDoubleOrTripleStyle(u32 style);
u32 BtlCalc_GetFrontPosCount(u32 style);
u32 GetNumVrensOnField(u32 style, u32 n);
BOOL BtlCalc_IsGymLeaderClass(u32 trainerClass);
BOOL BtlCalc_IsEliteFourClass(u32 trainerClass);
BOOL BtlCalc_IsBossTrainerClass(u32 trainerClass);
s32 BtlCalc_GetPrizeMoney(const BtlSetup *setup);
u32 BtlCalc_GetTrainerPrizeMoney(const TrainerBattleSetup *trainer, VoskParty *party);
s32 BtlCalc_GetLostMoney(u32 progress, const BattleParty *party);

// ---- creature ids and targets
u32 BtlCalc_PackVrenIDs(const u8 *ids);
void BtlCalc_UnpackVrenIDs(u32 packed, u8 *ids);
u32 BtlCalc_GetCurseTarget(const BattleVren *creature);
u8 DecideMoveTargetAuto(BtlMainWork *mainModule, VoskCon *container, BattleVren *creature, u16 move);
u8 DecideMoveTargetAutoForClient(BtlMainWork *mainModule, VoskCon *container, BattleVren *creature, u16 move,
                                 MATHRandContext32 *saved);

} // namespace QZ_NS
