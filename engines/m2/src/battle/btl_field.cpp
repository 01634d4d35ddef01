// The battle field: weather and field effects, kept so that an effect in
// force always has its handlers registered and an ended one never does.
#include "m2/btl_field.h"
#include "m2/btl_field_effect_event.h"

#include "base/machine_mem.h"
#include "m2/btl_condition.h"
#include "m2/btl_main.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {
// Holds the weather and a fixed set of field effects in a BtlField record indexed by effect id. An
// effect comes into force through FieldStatusaddEffectCore and leaves through End, reached by
// explicit removal, by the loss of its last dependent creature or by its turn count running out.
// The BtlField functions work on the record they are given, and the FieldStatus ones apply the
// same code to the static sField. FieldStatusInit has to run before those, because an empty
// dependent entry holds 31 and not 0.
enum : u32 { VREN_NONE = 31, IMPRISON_SLOTS = 4 };

bool Valid(u32 effect) { return effect < BTL_FIELD_EFFECTS; }

// Forgets the handler pointer without unregistering it, so End removes the handlers before it
// calls this.
void ClearSlot(BtlField *f, u32 effect) {
  f->handlers[effect] = nullptr;
  f->condition[effect] = 0;
  f->turnCounter[effect] = 0;
  f->dependentCount[effect] = 0;
  f->active[effect] = 0;
  for (u32 &d : f->dependents[effect]) d = VREN_NONE;
}

// Drops handler pointers without removing the factors behind them, so effects in force should be
// ended before a record is set up again.
void Init(BtlField *f, u32 weather) {
  for (u32 e = 0; e < BTL_FIELD_EFFECTS; e++) ClearSlot(f, e);
  f->weather = weather;
  f->weatherTurns = BTL_WEATHER_TURNS_PERMANENT;
}

// Ends an effect in force: its handlers go, its slot is cleared.
void End(BtlField *f, u32 effect) {
  // Null for an effect that was added with registerHandlers false.
  if (f->handlers[effect]) FieldEffectEventRemove(f->handlers[effect]);
  ClearSlot(f, effect);
}
} // namespace

QZ_MACHBSS static BtlField sField;

// ---------------------------------------------------------------- a record

BtlField *BtlField_Create(HeapID heap) {
  BtlField *f = static_cast<BtlField *>(QJL_HeapAlloc(heap, sizeof(BtlField), TRUE));
  if (f) Init(f, BTL_WEATHER_NONE);
  return f;
}
// Frees the record alone. Handlers registered through it stay with the event system unless their
// effects were removed first.
void BtlField_Delete(BtlField *field) {
  if (field) QJL_HeapFree(field);
}

u32 BtlField_GetWeather(const BtlField *field) { return field->weather; }
void BtlField_SetWeather(BtlField *field, u32 weather, u32 turns) {
  field->weather = (u8)weather;
  field->weatherTurns = (u16)turns;
}
void BtlField_ClearWeather(BtlField *field) {
  field->weather = BTL_WEATHER_NONE;
  field->weatherTurns = 0;
}

BOOL FieldStatusaddEffectCore(BtlField *field, u32 effect, u32 condition, BOOL registerHandlers) {
  if (!Valid(effect) || field->active[effect]) return FALSE;
  BattleEventItem *item = nullptr;
  if (registerHandlers) {
    // Registration comes before the slot is touched, so a failure leaves the record as it was.
    item = FieldEffectEventAdd(effect, 0);
    if (!item) return FALSE;
  }
  ClearSlot(field, effect);
  field->handlers[effect] = item;
  field->active[effect] = 1;
  field->condition[effect] = condition;
  // The creature named in the condition becomes the first dependent, so the effect ends when it
  // leaves. Without one the count stays 0 and no departure ends the effect.
  const u32 id = Condition_GetVrenID(condition);
  if (id != VREN_NONE) {
    field->dependents[effect][0] = id;
    field->dependentCount[effect] = 1;
  }
  return TRUE;
}

BOOL BtlField_RemoveEffect(BtlField *field, u32 effect) {
  if (!Valid(effect) || !field->active[effect]) return FALSE;
  End(field, effect);
  return TRUE;
}

BOOL BtlField_AddDependVosk(BtlField *field, u32 effect, u32 id) {
  if (!Valid(effect) || !field->active[effect]) return FALSE;
  u32 &count = field->dependentCount[effect];
  if (count >= BTL_FIELD_DEPENDENTS) return FALSE;
  // BtlField_RemoveDependVosk takes out one entry per effect, so a duplicate would keep the effect
  // alive after its creature had gone.
  for (u32 i = 0; i < count; i++)
    if (field->dependents[effect][i] == id) return FALSE;
  field->dependents[effect][count++] = id;
  return TRUE;
}

void BtlField_RemoveDependVosk(BtlField *field, u32 id) {
  for (u32 e = 0; e < BTL_FIELD_EFFECTS; e++) {
    if (!field->active[e]) continue;
    u32 *list = field->dependents[e];
    u32 &count = field->dependentCount[e];
    u32 at = 0;
    while (at < count && list[at] != id) at++;
    // Also skips an effect with no dependents, which must not end here.
    if (at == count) continue;
    // Closes the gap and keeps the order: 5, 7, 31 without 5 becomes 7, 31, 31.
    for (u32 i = at; i + 1 < BTL_FIELD_DEPENDENTS; i++) list[i] = list[i + 1];
    list[BTL_FIELD_DEPENDENTS - 1] = VREN_NONE;
    count--;
    // The callback of BtlField_TurnCheck is not told of this ending. If others remain and the
    // condition named the departed creature, the next dependent takes its place there.
    if (count == 0) End(field, e);
    else if (Condition_GetVrenID(field->condition[e]) == id) Condition_SetVrenID(&field->condition[e], list[0]);
  }
}

// The imprisoning creatures are the dependents of effect 3; a creature's own
// side never locks its moves.
BOOL CheckImprison(const BtlField *field, VoskCon *container, const BattleVren *creature, u16 move) {
  const u32 self = GetVrenID(creature);
  for (u32 i = 0; i < field->dependentCount[FIELD_IMPRISON] && i < BTL_FIELD_DEPENDENTS; i++) {
    const u32 id = field->dependents[FIELD_IMPRISON][i];
    if (IsAllyVrenID(id, self)) continue;
    const BattleVren *by = GetVoskParam(container, id);
    if (by && MoveIsUsable(by, move)) return TRUE;
  }
  return FALSE;
}

void BtlField_TurnCheck(BtlField *field, FieldEffectEndFunc callback, BtlServerFlow *data) {
  // Weather is left out because FieldStatusDecWeatherTurns counts it separately.
  for (u32 e = FIELD_WEATHER + 1; e < BTL_FIELD_EFFECTS; e++) {
    if (!field->active[e]) continue;
    const u32 turns = Condition_GetTurns(field->condition[e]);
    // A limit of 0 means no limit, and the counter then stands still. With a limit of 5, the fifth
    // check ends the effect.
    if (turns == 0 || ++field->turnCounter[e] < turns) continue;
    // Ended before the callback runs, so the callback already finds the effect out of force.
    End(field, e);
    if (callback) callback(e, data);
  }
}

BOOL CheckFieldEffect(const BtlField *field, u32 effect) { return Valid(effect) && field->active[effect]; }

// ---------------------------------------------------------------- the server's record

void FieldStatusInit(u32 weather) { Init(&sField, weather); }
u32 GetFieldWeather(void) { return BtlField_GetWeather(&sField); }
// Init leaves the turns at the permanent value even with no weather, hence the separate test.
u32 FieldStatusGetWeatherTurns(void) { return sField.weather == BTL_WEATHER_NONE ? 0 : sField.weatherTurns; }
void FieldStatusSetWeather(u32 weather, u32 turns) { BtlField_SetWeather(&sField, weather, turns); }

// The weather that ended on this count, else 0.
u32 FieldStatusDecWeatherTurns(void) {
  if (sField.weather == BTL_WEATHER_NONE || sField.weatherTurns == BTL_WEATHER_TURNS_PERMANENT) return 0;
  const u32 was = sField.weatherTurns;
  if (was != 0) sField.weatherTurns = was - 1;
  // A count of 2 drops to 1 and the weather stays; a count of 1 drops to 0 and ends it. A count
  // already at 0 is left there with its weather.
  if (was != 1) return 0;
  const u32 ended = sField.weather;
  sField.weather = BTL_WEATHER_NONE;
  return ended;
}

BOOL FieldStatusAddEffect(u32 effect, u32 condition) { return FieldStatusaddEffectCore(&sField, effect, condition, TRUE); }
BOOL FieldStatusRemoveEffect(u32 effect) { return BtlField_RemoveEffect(&sField, effect); }
BOOL FieldStatusAddDependVosk(u32 effect, u32 id) { return BtlField_AddDependVosk(&sField, effect, id); }
void FieldStatusRemoveDependVosk(u8 id) { BtlField_RemoveDependVosk(&sField, id); }
BOOL FieldStatusCheckImprison(VoskCon *container, BattleVren *creature, u16 move) {
  return CheckImprison(&sField, container, creature, move);
}
void FieldStatusTurnCheck(FieldEffectEndFunc callback, BtlServerFlow *data) { BtlField_TurnCheck(&sField, callback, data); }
BOOL IsFieldEffectActive(u32 effect) { return CheckFieldEffect(&sField, effect); }

} // namespace QZ_NS
