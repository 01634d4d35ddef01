// The battle's calculator. The server owns the one random state, so a
// battle replays from its first state and the recorded actions; every
// ratio or record value that divides goes through the handheld's rule
// (its quotient is the low word).
#include "m2/btl_calc.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"
#include "os/os_system.h"

#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/ovl.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Filled from the ROM: {numerator, denominator} by stage 0-12; the chart
// by attacking row and defending column (0 none, 2 half, 4 normal, 8
// double); the quarters by effectiveness class; the cumulative thresholds
// of a 2-5 hit move's count; the lost money by progress.
QZ_MACHDATA static u8 sAccuracyStageRatios[BTL_CALC_STAGES][2];
QZ_ASSET(QZ_GAME_CODE, "ACCURACY_STAGE_RATIOS", sAccuracyStageRatios, "u8")
QZ_MACHDATA static u8 sStatStageRatios[BTL_CALC_STAGES][2];
QZ_ASSET(QZ_GAME_CODE, "STAT_STAGE_RATIOS", sStatStageRatios, "u8")
QZ_MACHDATA static u8 sTypeChart[BTL_CALC_TYPES][BTL_CALC_TYPES];
QZ_ASSET(QZ_GAME_CODE, "TYPE_CHART", sTypeChart, "u8")
QZ_MACHDATA static u8 sTypeQuarters[6];
QZ_ASSET(QZ_GAME_CODE, "TYPE_EFFECTIVENESS_QUARTERS", sTypeQuarters, "u8")
QZ_MACHDATA static u8 sMultiHitChances[6];
QZ_ASSET(QZ_GAME_CODE, "MULTI_HIT_CHANCES", sMultiHitChances, "u8")
QZ_MACHDATA static u8 sLostMoneyMultipliers[BTL_CALC_LOST_MONEY_ROWS];
QZ_ASSET(QZ_GAME_CODE, "LOST_MONEY_MULTIPLIERS", sLostMoneyMultipliers, "u8")

QZ_MACHBSS static u16 *sWork;  // the scratch list of move ids
// Each BattleRandom call advances this state, so adding, dropping or reordering a draw shifts the
// results that follow and a recorded battle no longer replays the same way.
QZ_MACHBSS static MATHRandContext32 sRandom;
// ItemGetParam hands this heap to the item lookup, so BtlCalc_SetHeapID has to run before the
// first item query.
QZ_MACHBSS static HeapID sItemHeap;
QZ_MACHBSS static BOOL sDevOverlayLoaded;

namespace {
enum : u32 {
  DEV_CONSOLE_BIT = 0x2000000,
  DEV_OVERLAY = 219,
  PERSONAL_BASE_EXP = 9,
  MOVE_TARGET_KIND = 27,
  MOVE_FLAG_TRIPLE_REACH = 11,
  MOVE_CURSE = 174,
  TYPE_ROCK = 5,
  TYPE_GROUND = 4,
  TYPE_GHOST = 7,
  TYPE_STEEL = 8,
  TYPE_FIRE = 9,
  TYPE_WATER = 10,
  TYPE_ICE = 14,
  TRAINER_PRIZE_BASE = 10,
  MUSIC_GROUP_GYM = 0,
  MUSIC_GROUP_ELITE = 1,
  CLASS_BOSS = 89,
  PARTY_LEVEL = 158,
};

// A type from outside the chart reads as "no type".
u32 BoundType(u32 type) { return type > BTL_CALC_TYPES ? BTL_CALC_TYPES : type; }
} // namespace

// ---------------------------------------------------------------- lifecycle

// A second start without an end keeps the block it holds (cleared), so it
// can't leak one.
void BtlCalc_Init(const MATHRandContext32 *context, HeapID heap) {
  if (!sWork) sWork = (u16 *)QJL_HeapAlloc(heap, BTL_CALC_WORK_SIZE, TRUE);
  else std::memset(sWork, 0, BTL_CALC_WORK_SIZE);
  // A null context leaves the generator where it was, so the scratch block can be renewed without
  // reseeding.
  if (context) sRandom = *context;
}
void BtlCalc_ResetRand(const MATHRandContext32 *context) {
  if (context) sRandom = *context;
}
void BtlCalc_Exit(void) {
  // With no block held there is nothing to free; clearing the pointer afterwards lets the next
  // init allocate again.
  if (!sWork) return;
  QJL_HeapFree(sWork);
  sWork = nullptr;
}
void BtlCalc_SetHeapID(HeapID heap) { sItemHeap = heap; }
s32 ItemGetParam(u16 item, u32 field) { return (s32)GetItemParam(item, field, sItemHeap); }

void BattleOverlay_LoadDev(void) {
  // The overlay is loaded at most once, and not at all unless the console type carries the
  // development bit.
  if (sDevOverlayLoaded || !(OS_GetConsoleType() & DEV_CONSOLE_BIT)) return;
  // The load's own result becomes the flag, so after a FALSE result the next call tries again and
  // the unload does nothing.
  sDevOverlayLoaded = QJL_OvlLoad(DEV_OVERLAY);
}
void BattleOverlay_UnloadDev(void) {
  if (!sDevOverlayLoaded) return;
  QJL_OvlUnload(DEV_OVERLAY);
  sDevOverlayLoaded = FALSE;
}

// ---------------------------------------------------------------- random

// One step of the generator; 0 asks for its whole upper word.
u32 BattleRandom(u32 n) { return MATH_Rand32(&sRandom, n); }
// The bounds may come in either order and both can be drawn: 85 and 100 ask for one of 16 values
// and add 85. For the whole u32 range the count wraps to 0, which BattleRandom answers with its
// full word.
u32 BtlCalc_RandomRange(u32 a, u32 b) {
  const u32 low = a < b ? a : b, high = a < b ? b : a;
  return low + BattleRandom(high - low + 1);
}
// The roll is 0 to 99 and the test is strict, so 0 percent can't succeed and 100 can't fail, yet
// both still use up a draw.
BOOL RollEffectChance(u32 percent) { return BattleRandom(100) < percent; }
// The table holds one-in-n odds: stage 0 succeeds once in 16 and stage 4 once in 2. Stages past 4
// use the last entry.
BOOL BtlCalc_RollCritical(u32 stage) {
  static const u8 kCriticalHitChances[5] = {16, 8, 4, 3, 2};
  return BattleRandom(kCriticalHitChances[stage < 5 ? stage : 4]) == 0;
}
u32 BtlCalc_RollHitCount(u32 maximum) {
  // Just a maximum of 5 is rolled; other maxima are returned as the count itself, without a draw.
  if (maximum != 5) return maximum;
  const u32 r = BattleRandom(100);
  // The thresholds are cumulative, so the index of the first one above the roll is the hit count.
  // A roll that no threshold exceeds gives 5.
  for (u32 i = 0; i < 6; i++)
    if (sMultiHitChances[i] > r) return i;
  return 5;
}
BOOL BtlCalc_IsMoveInList(const u16 *list, u32 count, u16 move) {
  // A null list counts as empty, whatever count says.
  for (u32 i = 0; list && i < count; i++)
    if (list[i] == move) return TRUE;
  return FALSE;
}
// Gathers the ids from 1 to BTL_CALC_MOVE_LAST that aren't excluded into the scratch list, then
// makes a single draw among them, so each has the same chance and the number of draws doesn't
// depend on the exclusions.
u16 BtlCalc_PickRandomMove(const u16 *excluded, u32 count) {
  if (!sWork) return 0;
  u32 n = 0;
  // The work size is in bytes and an id takes two, hence the halved limit.
  for (u32 move = 1; move <= BTL_CALC_MOVE_LAST && n < BTL_CALC_WORK_SIZE / 2; move++)
    if (!BtlCalc_IsMoveInList(excluded, count, (u16)move)) sWork[n++] = (u16)move;
  // An empty list must not reach BattleRandom: a range of 0 returns the whole word, far outside
  // the list.
  return n ? sWork[BattleRandom(n)] : (u16)0;
}

// ---------------------------------------------------------------- stages and effectiveness

u32 GetBoostFromStatStage(u32 value, u32 stage) {
  if (stage >= BTL_CALC_STAGES) stage = BTL_CALC_STAGES - 1;
  // The product is cut to 16 bits before the division. With a numerator of 4, a value of 20000
  // makes 80000, which is divided as 14464.
  return (u32)_u32_div_f((value * sStatStageRatios[stage][0]) & 0xFFFF, sStatStageRatios[stage][1]);
}
u32 BtlCalc_ApplyAccuracyStage(u32 accuracy, u32 stage) {
  if (stage >= BTL_CALC_STAGES) stage = BTL_CALC_STAGES - 1;
  // Unlike the stat stages, this product keeps its 32 bits, and the result is held to at most 100
  // percent.
  const u32 v = (u32)_u32_div_f(accuracy * sAccuracyStageRatios[stage][0], sAccuracyStageRatios[stage][1]);
  return v > 100 ? 100 : v;
}
u32 GetTypeEffectiveness(u32 attackingType, u32 defendingType) {
  attackingType = BoundType(attackingType);
  defendingType = BoundType(defendingType);
  // No type on either side means neutral, not immune. This also keeps the value BTL_CALC_TYPES,
  // one past the last row, from indexing the chart.
  if (attackingType == BTL_CALC_TYPES || defendingType == BTL_CALC_TYPES) return BTL_TYPEEFF_NORMAL;
  switch (sTypeChart[attackingType][defendingType]) {
  case 2: return BTL_TYPEEFF_HALF;
  case 4: return BTL_TYPEEFF_NORMAL;
  case 8: return BTL_TYPEEFF_DOUBLE;
  default: return BTL_TYPEEFF_NONE;
  }
}
u32 GetTypeEffectivenessMultiplier(u32 e1, u32 e2) {
  if (e1 > BTL_TYPEEFF_QUADRUPLE || e2 > BTL_TYPEEFF_QUADRUPLE) return BTL_TYPEEFF_NONE;
  // Both factors are in quarters, so the product is in sixteenths and the shift brings it back to
  // quarters. Double against half is 8 * 2 >> 2 = 4, normal; half against half is 2 * 2 >> 2 = 1,
  // a quarter.
  switch ((sTypeQuarters[e1] * sTypeQuarters[e2]) >> 2) {
  case 1: return BTL_TYPEEFF_QUARTER;
  case 2: return BTL_TYPEEFF_HALF;
  case 4: return BTL_TYPEEFF_NORMAL;
  case 8: return BTL_TYPEEFF_DOUBLE;
  case 16: return BTL_TYPEEFF_QUADRUPLE;
  default: return BTL_TYPEEFF_NONE;
  }
}
u32 BtlCalc_GetTypePairEffectiveness(u32 attackingType, u16 defendingPair) {
  const u32 first = GetTypeEffectiveness(attackingType, VoskTypePair_GetType1(defendingPair));
  // A single-typed creature carries its type in both halves of the pair, so multiplying them would
  // count it twice and turn double into quadruple.
  if (VoskTypePair_IsMonotype(defendingPair)) return first;
  return GetTypeEffectivenessMultiplier(first, GetTypeEffectiveness(attackingType, VoskTypePair_GetType2(defendingPair)));
}
// The fractions round down, so 7 damage becomes 1 at a quarter and 3 at a half. The normal code
// and unknown codes leave the damage as it is.
u32 TypeEffectivenessPowerMod(u32 damage, u32 code) {
  switch (code) {
  case BTL_TYPEEFF_NONE: return 0;
  case BTL_TYPEEFF_QUARTER: return damage >> 2;
  case BTL_TYPEEFF_HALF: return damage >> 1;
  case BTL_TYPEEFF_DOUBLE: return damage << 1;
  case BTL_TYPEEFF_QUADRUPLE: return damage << 2;
  default: return damage;
  }
}
// 0 no effect, 1 normal, 2 super effective, 3 not very effective.
u32 BtlCalc_GetEffectivenessCategory(u32 code) {
  if (code == BTL_TYPEEFF_NONE) return 0;
  // This relies on the order of the codes: with none already handled, whatever sorts up to half is
  // a reduced hit.
  if (code <= BTL_TYPEEFF_HALF) return 3;
  return code == BTL_TYPEEFF_NORMAL ? 1 : 2;
}
// Lists, in ascending order, the defending types that the attacking type hits for half or for
// nothing, and returns how many. The caller's array needs room for BTL_CALC_TYPES bytes.
u32 GetTypeWeaknesses(u32 attackingType, u8 *out) {
  u32 n = 0;
  for (u32 t = 0; t < BTL_CALC_TYPES; t++) {
    const u32 e = GetTypeEffectiveness(attackingType, t);
    if (e == BTL_TYPEEFF_NONE || e == BTL_TYPEEFF_HALF) out[n++] = (u8)t;
  }
  return n;
}

// ---------------------------------------------------------------- damage and rounding

// Left to right in wrapping u32, as recordings replay it; a defense of 0
// divides as the handheld does.
u32 CalcBaseDamage(u32 power, u32 attack, u32 level, u32 defense) {
  // Each division truncates, so the order matters. Power 80, attack 100, level 50 and defense 100
  // give 80 * 100 * 22 = 176000, then 1760, then 35, and 37 with the final 2.
  return (u32)_u32_div_f(power * attack * (level * 2 / 5 + 2), defense) / 50 + 2;
}
// An exact half rounds down.
u32 fixed_round(u32 value, u32 ratio) {
  // The ratio is in fixed point with 4096 as 1.0. A value of 5 at 6144 (1.5) makes 30720, which is
  // 7 with a remainder of exactly 0x800, so the result is 7.
  const u32 p = value * ratio;
  return (p >> 12) + ((p & 0xFFF) > 0x800 ? 1 : 0);
}
// The result is raised to at least 1, even when the value or the ratio is 0.
u32 GetRatioOverZero(u32 value, u32 ratio) {
  const u32 r = fixed_round(value, ratio);
  return r ? r : 1;
}
// Here an exact half rounds up.
u32 MultiplyValueByRatio(u32 value, u32 percent) {
  // 25 at 50 percent makes 1250, that is 12 with a remainder of 50, so the result is 13.
  const u32 p = value * percent;
  return p / 100 + (p % 100 >= 50 ? 1 : 0);
}
u32 DivideMaxHp(BattleVren *creature, u32 divisor) {
  return (u32)_u32_div_f((u32)GetBattleVrenStat(creature, BVS_MAX_HP), divisor);
}
// A small creature still gets an effect: 15 maximum hit points over 16 is 0, which becomes 1.
u32 DivideMaxHPZeroCheck(BattleVren *creature, u32 divisor) {
  const u32 v = DivideMaxHp(creature, divisor);
  return v ? v : 1;
}
u32 BtlCalc_AtLeast(u32 a, u32 b) { return a > b ? a : b; }
// The result is a ratio on the scale fixed_round takes, 4096 being 1.0. Sun gives fire 1.5 and
// water 0.5, rain the reverse, and other pairings stay neutral.
u32 WeatherPowerMod(u32 weather, u32 type) {
  if (weather == BTL_WEATHER_SUN) return type == TYPE_FIRE ? 6144 : type == TYPE_WATER ? 2048 : 4096;
  if (weather == BTL_WEATHER_RAIN) return type == TYPE_FIRE ? 2048 : type == TYPE_WATER ? 6144 : 4096;
  return 4096;
}
s32 BtlCalc_GetWeatherDamage(const BattleVren *creature, u32 weather) {
  // Starting as spared means that weather other than hail and sandstorm does no damage.
  BOOL spared = TRUE;
  if (weather == BTL_WEATHER_HAIL) spared = DoesVrenHaveType(creature, TYPE_ICE);
  else if (weather == BTL_WEATHER_SANDSTORM)
    spared = DoesVrenHaveType(creature, TYPE_ROCK) || DoesVrenHaveType(creature, TYPE_STEEL) ||
             DoesVrenHaveType(creature, TYPE_GROUND);
  if (spared) return 0;
  return (s32)DivideMaxHPZeroCheck((BattleVren *)creature, 16);
}
u32 CalcBaseExpGain(const BattleVren *creature, s32 levelBonus) {
  const u32 base = QVL_PersonalGetParamSingle(GetBattleVrenSpecies(creature), (u32)GetBattleVrenStat(creature, BVS_FORM),
                                              PERSONAL_BASE_EXP);
  // Multiplying before dividing keeps the fraction: a base of 64 at level 7 gives 448 / 5 = 89,
  // where dividing first would give 84.
  u32 gain = base * (u32)GetBattleVrenStat(creature, BVS_LEVEL) / 5;
  if (levelBonus < 0) gain += (u32)-levelBonus;
  return gain;
}

// ---------------------------------------------------------------- battle style and trainers

BOOL BtlCalc_IsDoubleOrTripleStyle(u32 style) { return style != BTL_STYLE_SINGLE && style != BTL_STYLE_ROTATION; }
// A rotation battle counts one front position here, although GetNumVrensOnField reports three
// creatures for it.
u32 BtlCalc_GetFrontPosCount(u32 style) {
  return style == BTL_STYLE_DOUBLE ? 2 : style == BTL_STYLE_TRIPLE ? 3 : 1;
}
u32 GetNumVrensOnField(u32 style, u32 n) { return style == BTL_STYLE_ROTATION ? 3 : n; }
BOOL BtlCalc_IsGymLeaderClass(u32 trainerClass) { return GetTrainerClassBGMGroupId(trainerClass) == MUSIC_GROUP_GYM; }
BOOL BtlCalc_IsEliteFourClass(u32 trainerClass) { return GetTrainerClassBGMGroupId(trainerClass) == MUSIC_GROUP_ELITE; }
BOOL BtlCalc_IsBossTrainerClass(u32 trainerClass) {
  return BtlCalc_IsGymLeaderClass(trainerClass) || BtlCalc_IsEliteFourClass(trainerClass) || trainerClass == CLASS_BOSS;
}
u32 BtlCalc_GetTrainerPrizeMoney(const TrainerBattleSetup *trainer, VoskParty *party) {
  const u32 count = VoskParty_GetVskCount(party);
  if (count == 0) return 0;
  // The last party member sets the level, not the strongest one. A prize base of 20 with a last
  // member at level 50 pays 20 * 50 * 4 = 4000.
  const u32 level = VoskParty_GetParam(VoskParty_GetVsk(party, count - 1), PARTY_LEVEL, nullptr);
  return TrainerData_GetParam(trainer->trainerId, TRAINER_PRIZE_BASE) * level * 4;
}
// The opposing slots are the odd ones.
s32 BtlCalc_GetPrizeMoney(const BtlSetup *setup) {
  if (setup->battleType != BTL_KIND_TRAINER) return 0;
  u32 sum = 0;
  for (u32 slot = 1; slot < BTL_SETUP_INDICES; slot += 2)
    if (setup->trainers[slot] && setup->parties[slot])
      sum += BtlCalc_GetTrainerPrizeMoney(setup->trainers[slot], setup->parties[slot]);
  return (s32)sum;
}
s32 BtlCalc_GetLostMoney(u32 progress, const BattleParty *party) {
  // Starting at level 1 means an empty or null party still gives a sum based on level 1.
  u32 level = 1;
  for (u32 i = 0, n = party ? GetNumVrensInParty(party) : 0; i < n; i++) {
    const u32 l = (u32)GetBattleVrenStat(BattleParty_GetVren(party, i), BVS_LEVEL);
    if (l > level) level = l;
  }
  const u32 row = progress < BTL_CALC_LOST_MONEY_ROWS ? progress : BTL_CALC_LOST_MONEY_ROWS - 1;
  // The party's highest level counts: level 50 with a multiplier of 10 loses 50 * 4 * 10 = 2000.
  return (s32)(level * 4 * sLostMoneyMultipliers[row]);
}

// ---------------------------------------------------------------- creature ids and targets

u32 BtlCalc_PackVrenIDs(const u8 *ids) {
  u32 packed = 0;
  // Six ids of five bits fill the low 30 bits, the first id lowest: an id of 3 in slot 1 adds 96.
  // Ids above 31 lose their upper bits, so they can't spill into a neighbour.
  for (u32 i = 0; i < 6; i++) packed |= (u32)(ids[i] & 0x1F) << (5 * i);
  return packed;
}
void BtlCalc_UnpackVrenIDs(u32 packed, u8 *ids) {
  for (u32 i = 0; i < 6; i++) ids[i] = (u8)(packed >> (5 * i) & 0x1F);
}
// The values are target kinds as DecideMoveTargetAuto reads them: 7 resolves to the user itself, 0
// to an opposing target.
u32 BtlCalc_GetCurseTarget(const BattleVren *creature) { return DoesVrenHaveType(creature, TYPE_GHOST) ? 0 : 7; }

// Resolves the move's target kind to one position. Single battles need no draw; the other styles
// build a position flag, expand it into candidates and draw one of them from the battle's random
// state.
u8 DecideMoveTargetAuto(BtlMainWork *mainModule, VoskCon *container, BattleVren *creature, u16 move) {
  const u32 kind = move == MOVE_CURSE ? BtlCalc_GetCurseTarget(creature) : QVL_MoveGetParam(move, MOVE_TARGET_KIND);
  const u32 own = VrenIDToBattlePos(mainModule, container, GetVrenID(creature));
  const u32 style = BtlSetup_GetBattleStyle(mainModule);
  // A user without a position on the field has no target; this also keeps a bad position out of
  // the flag sums below.
  if (own >= BTL_POSITIONS) return BTL_POS_NONE;
  if (style == BTL_STYLE_SINGLE) {
    switch (kind) {
    case 0: case 3: case 4: case 5: case 9: return (u8)GetOpposingPos(mainModule, own, 0);
    case 1: case 7: return (u8)own;
    default: return BTL_POS_NONE;
    }
  }
  // Just triple battles look at the reach flag, which selects wider position codes for kinds 0, 2,
  // 3 and 9.
  const BOOL reach = style == BTL_STYLE_TRIPLE && getMoveFlag(move, MOVE_FLAG_TRIPLE_REACH);
  u32 code;
  switch (kind) {
  case 7: return (u8)own;
  case 0: case 3: case 9: code = reach ? 0x600 : 0x100; break;
  case 1: code = 0x300; break;
  case 2: code = reach ? 0x700 : 0x400; break;
  default: return BTL_POS_NONE;
  }
  u8 found[BTL_POSITIONS];
  // The user's position is added to the code's low bits, so code 0x100 from position 2 becomes
  // 0x102. This first expansion yields creature ids, which must be turned back into positions.
  u32 n = ExpandPosFlagsToVrenIDs(mainModule, container, (u16)(code + own), found);
  if (n) return (u8)VrenIDToBattlePos(mainModule, container, found[BattleRandom(n)]);
  // When no creature is found, the bare positions are the candidates instead. The draw is again
  // made just for a nonzero count, because BattleRandom(0) would not give an index.
  n = ExpandPosFlags(mainModule, (u16)(code + own), found);
  return n ? found[BattleRandom(n)] : (u8)BTL_POS_NONE;
}
// The server's sequence goes on as if the client had drawn nothing.
u8 DecideMoveTargetAutoForClient(BtlMainWork *mainModule, VoskCon *container, BattleVren *creature, u16 move,
                                 MATHRandContext32 *saved) {
  *saved = sRandom;
  const u8 pos = DecideMoveTargetAuto(mainModule, container, creature, move);
  sRandom = *saved;
  return pos;
}

} // namespace QZ_NS
