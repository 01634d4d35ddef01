// The script work of a field script's event and its command environment.
#include "m1/script_work.h"

#include "m1/field_event_check.h"
#include "m1/game_system.h"

namespace QZ_NS {

// A script event's data is its script work.
ScriptWork *EventScriptCall_GetWork(GameEvent *event) { return event ? (ScriptWork *)GameEvent_GetData(event) : nullptr; }

// A null work is ignored, so the result of EventScriptCall_GetWork or EventScriptCall_Replace can
// be passed straight in. All four values are overwritten each time.
void ScriptWork_SetParams(ScriptWork *work, u16 a, u16 b, u16 c, u16 d) {
  if (!work) return;
  work->params[0] = a, work->params[1] = b, work->params[2] = c, work->params[3] = d;
}

// The slot is unsigned, so one comparison bounds it. A null work or a slot past the table gives
// null, which the script command that fills a slot's approach tests for.
TrainerSlot *ScriptWork_GetTrainerState(ScriptWork *work, u32 slot) {
  return work && slot < SCRIPT_TRAINER_SLOTS ? &work->trainers[slot] : nullptr;
}

GSYS *ScriptWork_GetGameSystem(ScriptWork *work) { return work->gsys; }

Field *ScriptWork_GetFieldWork(ScriptWork *work) { return (Field *)GSYS_GetField(work->gsys); }

void ScriptWork_CallEvent(ScriptWork *work, GameEvent *event) { GameEvent_ChainNext(work->event, event); }

// The game system is read from the old event, so the new one is created before the replacement.
// The returned work belongs to the new event.
ScriptWork *EventScriptCall_Replace(GameEvent *event, u32 script, FldActor *actor, HeapID heap) {
  GameEvent *next = EventScriptCall_Create(GameEvent_GetGameSystem(event), script, actor, heap);
  GameEvent_Replace(event, next);
  return EventScriptCall_GetWork(next);
}

ScriptWork *FieldScriptEnv_GetScriptWork(FieldScriptEnv *env) { return env->work; }

GSYS *FieldScriptEnv_GetGameSystem(FieldScriptEnv *env) { return ScriptWork_GetGameSystem(env->work); }

}  // namespace QZ_NS
