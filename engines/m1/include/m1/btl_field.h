// The field status: the weather with its turns and the eight field effects,
// each with its condition value, turn counter, handler item and the
// battlers whose presence keeps it alive. The server keeps one record;
// the clients keep copies made on a heap.
#pragma once
#include "base/qz_types.h"
#include "m1/btl_action.h"
#include "m1/heap.h"

namespace QZ_NS {

// Lasting weather and field effects sit in parallel arrays indexed by effect id, so one id finds
// an effect's condition, counter, handler item and dependent battlers. Calls with a BtlField
// argument work on the record they are given, while the FieldStatus calls take none and serve the
// server's own record. An effect is added with a packed condition, can then gain dependent
// battlers, and the turn check reports through a callback.
struct BattleEventItem;
struct BattleVren;
struct BtlServerFlow;
struct VoskCon;

// The ids run from 0 to 7 and BTL_FLDEFF_COUNT sizes each per-effect array, so a new id needs a
// higher count: index 8 is already past the end.
enum : u32 {
  BTL_FLDEFF_WEATHER = 0,
  BTL_FLDEFF_TRICK_ROOM = 1,
  BTL_FLDEFF_GRAVITY = 2,
  BTL_FLDEFF_IMPRISON = 3,
  BTL_FLDEFF_WATER_SPORT = 4,
  BTL_FLDEFF_MUD_SPORT = 5,
  BTL_FLDEFF_WONDER_ROOM = 6,
  BTL_FLDEFF_MAGIC_ROOM = 7,
  BTL_FLDEFF_COUNT = 8,
  BTL_FLDEFF_DEPENDENTS = 6,
  BTL_WEATHER_NONE = 0,
  BTL_WEATHER_TURNS_UNLIMITED = 255,
};

struct BtlField {
  u32 weather;
  u32 weatherTurns;
  BattleEventItem *handlerItem[BTL_FLDEFF_COUNT];
  Condition condition[BTL_FLDEFF_COUNT];
  u32 turnCounter[BTL_FLDEFF_COUNT];
  // One row per effect with room for six battlers; dependentCount tells how many entries of the
  // row count. A seventh would spill into the next effect's row.
  u32 dependents[BTL_FLDEFF_COUNT][BTL_FLDEFF_DEPENDENTS];
  u32 dependentCount[BTL_FLDEFF_COUNT];
  u32 enabled[BTL_FLDEFF_COUNT];
};

typedef void (*BtlFieldEffectEndFunc)(u32 effect, BtlServerFlow *flow);

BtlField *BtlField_Create(HeapID heap);
void BtlField_Delete(BtlField *field);
void initField(BtlField *field, u32 weather);
void clearEffect(BtlField *field, u32 effect);
u32 BtlField_GetWeather(const BtlField *field);
u32 getWeatherTurns(const BtlField *field);
void BtlField_SetWeather(BtlField *field, u8 weather, u16 turns);
void BtlField_ClearWeather(BtlField *field);
u32 decWeatherTurns(BtlField *field);
u32 FieldStatusaddEffectCore(BtlField *field, u32 effect, Condition condition, u32 registerFlag);
u32 BtlField_RemoveEffect(BtlField *field, u32 effect);
u32 BtlField_AddDependVosk(BtlField *field, u32 effect, u32 battler);
// Takes no effect id, unlike the add call, because a battler may be listed under several effects
// at once.
void BtlField_RemoveDependVosk(BtlField *field, u32 battler);
u32 CheckImprison(const BtlField *field, const VoskCon *con, const BattleVren *battler, u16 move);
void BtlField_TurnCheck(BtlField *field, BtlFieldEffectEndFunc callback, BtlServerFlow *arg);
u32 CheckFieldEffect(const BtlField *field, u32 effect);

void FieldStatusInit(u32 weather);
u32 GetFieldWeather(void);
u32 FieldStatusGetWeatherTurns(void);
void FieldStatusSetWeather(u8 weather, u16 turns);
u32 FieldStatusDecWeatherTurns(void);
u32 FieldStatusAddEffect(u32 effect, Condition condition);
u32 FieldStatusRemoveEffect(u32 effect);
u32 FieldStatusAddDependVosk(u32 effect, u32 battler);
void FieldStatusRemoveDependVosk(u32 battler);
u32 FieldStatusCheckImprison(const VoskCon *con, const BattleVren *battler, u16 move);
void FieldStatusTurnCheck(BtlFieldEffectEndFunc callback, BtlServerFlow *flow);
u32 IsFieldEffectActive(u32 effect);

} // namespace QZ_NS
