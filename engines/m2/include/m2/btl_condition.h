// A battle creature's conditions as packed 32-bit values (how a condition
// ends, one parameter and one flag), their makers and accessors, and the
// 16-bit pair of types.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleVren;

// The 36 conditions a creature carries, by index.
enum : u32 {
  COND_NONE = 0,
  COND_PARALYSIS = 1,
  COND_SLEEP = 2,
  COND_FREEZE = 3,
  COND_BURN = 4,
  COND_POISON = 5,
  COND_CONFUSION = 6,
  COND_ATTRACT = 7,
  COND_BIND = 8,
  COND_NIGHTMARE = 9,
  COND_CURSE = 10,
  COND_TAUNT = 11,
  COND_TORMENT = 12,
  COND_DISABLE = 13,
  COND_YAWN = 14,
  COND_HEAL_BLOCK = 15,
  COND_ABILITY_SUPPRESSED = 16,
  COND_IDENTIFIED = 17,
  COND_LEECH_SEED = 18,
  COND_EMBARGO = 19,
  COND_PERISH_SONG = 20,
  COND_INGRAIN = 21,
  COND_CANT_ESCAPE = 22,
  COND_ENCORE = 23,
  COND_ROOST = 24,
  COND_MOVE_LOCK = 25,
  COND_CHARGING = 26,
  COND_CHOICE_LOCK = 27,
  COND_SURE_HIT = 28,
  COND_LOCK_ON = 29,
  COND_MAGNET_RISE = 30,
  COND_SMACKED_DOWN = 31,
  COND_TELEKINESIS = 32,
  COND_SKY_DROP = 33,
  COND_ACCURACY_BOOST = 34,
  COND_AQUA_RING = 35,
  BTL_CONDITIONS = 36,
};

// How a value ends (bits 0-2).
enum : u32 {
  COND_KIND_NONE = 0,
  COND_KIND_PERMANENT = 1,
  COND_KIND_TURNS = 2,
  COND_KIND_VREN = 3,
  COND_KIND_VREN_TURNS = 4,
};

// Types 0-16; 17 is no type.
enum : u32 { BTL_TYPE_NORMAL = 0, BTL_TYPE_FLYING = 2, BTL_TYPE_NONE = 17 };

// ---- makers
u32 ZeroConditionTurns(void);
u32 MakeConditionPermanent(void);
u32 MakeConditionParamPermanent(u32 param);
u32 MakeConditionPermanentTurnsParam(u32 cap, u32 param);
u32 MakeConditionBadlyPoisoned(void);
u32 SetConditionTurns(u32 turns);
u32 BtlCalc_MakeTurnCondition(u32 turns);
u32 AddTurnCondition(u32 turns, u32 param);
u32 MakeConditionDependVosk(u32 id);
u32 BtlCalc_MakeVoskCondition(u32 id);
u32 MakeConditionDependVoskTurns(u32 id, u32 turns);

// ---- accessors
BOOL Condition_IsNull(u32 value);
u32 Condition_GetTurns(u32 value);
u32 Condition_GetVrenID(u32 value);
void Condition_SetVrenID(u32 *value, u32 id);
u32 Condition_GetParam(u32 value);
void Condition_SetParam(u32 *value, u32 param);
void SetConditionFlag(u32 *value, BOOL flag);
BOOL GetConditionFlag(u32 value);
void IncrementTurn(u32 *value, u32 n);
void SetTurns(u32 *value, u32 turns);
BOOL Condition_IsBadlyPoisoned(u32 value);

// ---- the calculator's makers
void BtlCalc_MakeMoveCondition(u16 code, BattleVren *creature, u32 *out);
u32 BtlCalc_MakeStatusCondition(u32 status);
void BtlCalc_MakeDefaultCondition(u32 condition, BattleVren *creature, u32 *out);
BOOL IsBasicStatus(u32 condition);
u32 BtlCalc_FindMentalHerbCondition(const BattleVren *creature);

// ---- type pairs: the first type in the high byte
u16 VoskTypePair_Make(u32 type1, u32 type2);
u16 VoskTypePair_MakeMonotype(u32 type);
u32 VoskTypePair_GetType1(u16 pair);
u32 VoskTypePair_GetType2(u16 pair);
void VoskTypePair_Split(u16 pair, u8 *type1, u8 *type2);
BOOL VoskTypePair_IsMatch(u16 pair, u32 type);
BOOL VoskTypePair_IsMatchEither(u16 a, u16 b);
BOOL VoskTypePair_IsMonotype(u16 pair);

} // namespace QZ_NS
