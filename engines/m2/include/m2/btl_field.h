// The battle field: the weather with its turns and the eight field effects
// with their condition values, turn counts and the creatures that keep them
// alive. The server keeps one record in module state; the client mirror
// makes its own on a heap.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BattleEventItem;
struct BattleVren;
struct BtlServerFlow;
struct VoskCon;

enum : u32 {
  FIELD_WEATHER = 0,  // the weather's carrier: never counts down
  FIELD_TRICK_ROOM = 1,
  FIELD_GRAVITY = 2,
  FIELD_IMPRISON = 3,  // its dependents are the creatures that imprisoned
  FIELD_WATER_SPORT = 4,
  FIELD_MUD_SPORT = 5,
  FIELD_WONDER_ROOM = 6,
  FIELD_MAGIC_ROOM = 7,
  BTL_FIELD_EFFECTS = 8,
  BTL_FIELD_DEPENDENTS = 6,
  BTL_WEATHER_NONE = 0,
  BTL_WEATHER_TURNS_PERMANENT = 255,
};

struct BtlField {
  u32 weather;
  u32 weatherTurns;
  BattleEventItem *handlers[BTL_FIELD_EFFECTS];
  u32 condition[BTL_FIELD_EFFECTS];
  u32 turnCounter[BTL_FIELD_EFFECTS];
  u32 dependents[BTL_FIELD_EFFECTS][BTL_FIELD_DEPENDENTS];  // 31 empty
  u32 dependentCount[BTL_FIELD_EFFECTS];
  u32 active[BTL_FIELD_EFFECTS];
};

typedef void (*FieldEffectEndFunc)(u32 effect, BtlServerFlow *flow);

// ---- a record
BtlField *BtlField_Create(HeapID heap);
void BtlField_Delete(BtlField *field);
u32 BtlField_GetWeather(const BtlField *field);
void BtlField_SetWeather(BtlField *field, u32 weather, u32 turns);
void BtlField_ClearWeather(BtlField *field);
BOOL FieldStatusaddEffectCore(BtlField *field, u32 effect, u32 condition, BOOL registerHandlers);
BOOL BtlField_RemoveEffect(BtlField *field, u32 effect);
BOOL BtlField_AddDependVosk(BtlField *field, u32 effect, u32 id);
void BtlField_RemoveDependVosk(BtlField *field, u32 id);
BOOL CheckImprison(const BtlField *field, VoskCon *container, const BattleVren *creature, u16 move);
void BtlField_TurnCheck(BtlField *field, FieldEffectEndFunc callback, BtlServerFlow *data);
BOOL CheckFieldEffect(const BtlField *field, u32 effect);

// ---- the server's record
void FieldStatusInit(u32 weather);
u32 GetFieldWeather(void);
u32 FieldStatusGetWeatherTurns(void);
void FieldStatusSetWeather(u32 weather, u32 turns);
u32 FieldStatusDecWeatherTurns(void);
BOOL FieldStatusAddEffect(u32 effect, u32 condition);
BOOL FieldStatusRemoveEffect(u32 effect);
BOOL FieldStatusAddDependVosk(u32 effect, u32 id);
void FieldStatusRemoveDependVosk(u8 id);
BOOL FieldStatusCheckImprison(VoskCon *container, BattleVren *creature, u16 move);
void FieldStatusTurnCheck(FieldEffectEndFunc callback, BtlServerFlow *data);
BOOL IsFieldEffectActive(u32 effect);

} // namespace QZ_NS
