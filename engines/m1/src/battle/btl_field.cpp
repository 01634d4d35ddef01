// The field status records: the server's own (module state, with handler
// items) and the clients' copies (none).
#include "m1/btl_field.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/btl_event.h"
#include "m1/btl_field_effect_event.h"
#include "m1/btl_main_query.h"
#include "m1/btl_vren.h"
#include "m1/vosk_con.h"

namespace QZ_NS {

// Keeps a battle's weather and its field effects in BtlField records, where each effect has a
// condition, a turn counter, an optional handler item and a list of battlers it depends on. One
// set of functions works on a record passed in, and the FieldStatus wrappers at the end run the
// same code on the module's sField. An effect starts in FieldStatusaddEffectCore and ends on
// request, when its last dependent leaves or when its turns run out, each time through EndEffect.
// The enabled flag decides whether an effect's other fields count, so initField has to run before
// anything else.
QZ_MACHDATA char btl_field_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "btl_field_sFileName", btl_field_sFileName, "u8")

QZ_OVLBSS(0093) static BtlField sField;

namespace {
// Fills the empty slots of a dependents list, and as a condition's battler id means the effect is
// tied to nobody.
enum : u32 { NO_VREN = 31 };

BOOL ValidEffect(u32 effect) { return effect < BTL_FLDEFF_COUNT; }

// The handler item has to be removed first, because clearEffect nulls the only pointer the record
// has to it. Records without handlers skip that step.
void EndEffect(BtlField *field, u32 effect) {
  if (field->handlerItem[effect]) FieldEffectEventRemove(field->handlerItem[effect]);
  clearEffect(field, effect);
}
} // namespace

BtlField *BtlField_Create(HeapID heap) {
  auto *field = (BtlField *)QJL_HeapAllocate(heap, sizeof(BtlField), TRUE, btl_field_sFileName, __LINE__);
  if (field) initField(field, BTL_WEATHER_NONE);
  return field;
}

void BtlField_Delete(BtlField *field) { QJL_HeapFree(field); }

void initField(BtlField *field, u32 weather) {
  for (u32 i = 0; i < BTL_FLDEFF_COUNT; i++) clearEffect(field, i);
  field->weather = weather;
  field->weatherTurns = BTL_WEATHER_TURNS_UNLIMITED;
}

// Only forgets the handler item and does not unregister it, so a running effect goes through
// EndEffect instead.
void clearEffect(BtlField *field, u32 effect) {
  if (!ValidEffect(effect)) return;
  field->handlerItem[effect] = nullptr;
  field->condition[effect] = 0;
  field->turnCounter[effect] = 0;
  for (u32 &d : field->dependents[effect]) d = NO_VREN;
  field->dependentCount[effect] = 0;
  field->enabled[effect] = 0;
}

u32 BtlField_GetWeather(const BtlField *field) { return field->weather; }

u32 getWeatherTurns(const BtlField *field) {
  return field->weather == BTL_WEATHER_NONE ? 0 : field->weatherTurns;
}

void BtlField_SetWeather(BtlField *field, u8 weather, u16 turns) {
  field->weather = weather;
  field->weatherTurns = turns;
}

void BtlField_ClearWeather(BtlField *field) {
  field->weather = BTL_WEATHER_NONE;
  field->weatherTurns = 0;
}

// Returns the weather that has just ended, or 0 while it goes on. With 5 turns set, four calls
// return 0 and the fifth clears the weather and returns it.
u32 decWeatherTurns(BtlField *field) {
  // A weather set with 0 turns has nothing to count down.
  if (field->weather == BTL_WEATHER_NONE || field->weatherTurns == BTL_WEATHER_TURNS_UNLIMITED ||
      field->weatherTurns == 0)
    return 0;
  if (field->weatherTurns-- != 1) return 0;
  const u32 ended = field->weather;
  field->weather = BTL_WEATHER_NONE;
  return ended;
}

// An effect already running is refused, not restarted, so its turn counter and dependents stay as
// they were.
u32 FieldStatusaddEffectCore(BtlField *field, u32 effect, Condition condition, u32 registerFlag) {
  if (!ValidEffect(effect) || field->enabled[effect]) return 0;
  BattleEventItem *item = nullptr;
  // With registerFlag 0 the record works without a handler item. If registering fails, the return
  // comes before any field is written and the effect stays off.
  if (registerFlag) {
    item = FieldEffectEventAdd(effect, 0, condition, registerFlag);
    if (!item) return 0;
  }
  field->handlerItem[effect] = item;
  // Must be set before BtlField_AddDependVosk below, which refuses an effect that is not enabled.
  field->enabled[effect] = 1;
  field->condition[effect] = condition;
  field->turnCounter[effect] = 0;
  field->dependentCount[effect] = 0;
  for (u32 &d : field->dependents[effect]) d = NO_VREN;
  const u32 tied = Condition_GetVrenID(condition);
  if (tied != NO_VREN) BtlField_AddDependVosk(field, effect, tied);
  return 1;
}

u32 BtlField_RemoveEffect(BtlField *field, u32 effect) {
  if (!ValidEffect(effect) || !field->enabled[effect]) return 0;
  EndEffect(field, effect);
  return 1;
}

// Returns 0 without a change when the effect is off, the list is full or the battler is already in
// it.
u32 BtlField_AddDependVosk(BtlField *field, u32 effect, u32 battler) {
  if (!ValidEffect(effect) || !field->enabled[effect]) return 0;
  u32 &count = field->dependentCount[effect];
  if (count >= BTL_FLDEFF_DEPENDENTS) return 0;
  for (u32 i = 0; i < count; i++)
    if (field->dependents[effect][i] == battler) return 0;
  field->dependents[effect][count++] = battler;
  return 1;
}

void BtlField_RemoveDependVosk(BtlField *field, u32 battler) {
  for (u32 e = 0; e < BTL_FLDEFF_COUNT; e++) {
    u32 &count = field->dependentCount[e];
    // An effect that never had dependents is skipped, so a battler leaving does not end it.
    if (!field->enabled[e] || count == 0) continue;
    u32 *list = field->dependents[e];
    u32 at = count;
    for (u32 i = 0; i < count; i++)
      if (list[i] == battler) {
        at = i;
        break;
      }
    if (at == count) continue;
    // Closes the gap so the used entries stay at the front in order. Removing 3 from 3, 7, 9
    // leaves 7, 9, NO_VREN and a count of 2.
    for (u32 i = at; i + 1 < BTL_FLDEFF_DEPENDENTS; i++) list[i] = list[i + 1];
    list[BTL_FLDEFF_DEPENDENTS - 1] = NO_VREN;
    if (--count == 0) {
      EndEffect(field, e);
    } else if (Condition_GetVrenID(field->condition[e]) == battler) {
      // The condition named the battler that left, so the tie passes to the oldest remaining
      // dependent.
      Condition_SetVrenID(&field->condition[e], list[0]);
    }
  }
}

u32 CheckImprison(const BtlField *field, const VoskCon *con, const BattleVren *battler, u16 move) {
  const u32 asking = GetVrenID(battler);
  // The enabled flag need not be read, since clearEffect sets the count of an ended effect to 0.
  for (u32 i = 0; i < field->dependentCount[BTL_FLDEFF_IMPRISON] && i < BTL_FLDEFF_DEPENDENTS; i++) {
    const u32 user = field->dependents[BTL_FLDEFF_IMPRISON][i];
    if (IsAllyVrenID(user, asking)) continue;
    const BattleVren *creature = GetVoskParamConst(con, user);
    if (creature && MoveIsUsable(creature, move)) return 1;
  }
  return 0;
}

// Only effects numbered from BTL_FLDEFF_TRICK_ROOM up are counted, and a condition with 0 turns
// has no limit. With 5 turns, the fifth call ends the effect. The callback runs after EndEffect,
// so it already sees the effect as off.
void BtlField_TurnCheck(BtlField *field, BtlFieldEffectEndFunc callback, BtlServerFlow *arg) {
  for (u32 e = BTL_FLDEFF_TRICK_ROOM; e < BTL_FLDEFF_COUNT; e++) {
    if (!field->enabled[e]) continue;
    const u32 turns = Condition_GetTurns(field->condition[e]);
    if (turns == 0) continue;
    if (++field->turnCounter[e] < turns) continue;
    EndEffect(field, e);
    if (callback) callback(e, arg);
  }
}

u32 CheckFieldEffect(const BtlField *field, u32 effect) { return ValidEffect(effect) ? field->enabled[effect] : 0; }

// ---------------------------------------------------------------- the server's record

void FieldStatusInit(u32 weather) { initField(&sField, weather); }
u32 GetFieldWeather(void) { return BtlField_GetWeather(&sField); }
u32 FieldStatusGetWeatherTurns(void) { return getWeatherTurns(&sField); }
void FieldStatusSetWeather(u8 weather, u16 turns) { BtlField_SetWeather(&sField, weather, turns); }
u32 FieldStatusDecWeatherTurns(void) { return decWeatherTurns(&sField); }
// Passes registerFlag 1, so an effect on the server's record gets a handler item or is not added.
u32 FieldStatusAddEffect(u32 effect, Condition condition) { return FieldStatusaddEffectCore(&sField, effect, condition, 1); }
u32 FieldStatusRemoveEffect(u32 effect) { return BtlField_RemoveEffect(&sField, effect); }
u32 FieldStatusAddDependVosk(u32 effect, u32 battler) { return BtlField_AddDependVosk(&sField, effect, battler); }
void FieldStatusRemoveDependVosk(u32 battler) { BtlField_RemoveDependVosk(&sField, battler); }
u32 FieldStatusCheckImprison(const VoskCon *con, const BattleVren *battler, u16 move) {
  return CheckImprison(&sField, con, battler, move);
}
void FieldStatusTurnCheck(BtlFieldEffectEndFunc callback, BtlServerFlow *flow) {
  BtlField_TurnCheck(&sField, callback, flow);
}
u32 IsFieldEffectActive(u32 effect) { return CheckFieldEffect(&sField, effect); }

} // namespace QZ_NS
