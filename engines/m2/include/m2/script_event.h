// The game event that runs a script: its work, its machines and the post
// event that may take its place.
#pragma once
#include "base/qz_types.h"
#include "m2/game_system.h"
#include "m2/script_supervisor.h"
#include "m2/script_work.h"

namespace QZ_NS {

struct EventScriptCallWork {
  ScriptWork *work;
  FieldScriptSupervisor *supervisor;
};

GameEvent *EventScriptCall_Create(GameSystem *gameSystem, u32 scriptId, void *actor);
ScriptWork *EventScriptCall_Start(GameEvent *parent, u32 scriptId, void *actor);
ScriptWork *EventScriptCall_Replace(GameEvent *event, u32 scriptId, void *actor);
ScriptWork *EventScriptCall_GetWork(GameEvent *event);
BOOL EventScriptCall_Callback(GameEvent *event, int *seq, void *data);

// The loaded zone's scene-change script whose condition holds, as an event,
// or none.
GameEvent *FieldScript_CheckSceneChangeEvent(GameSystem *gameSystem);

FieldScriptSupervisor *ScriptWork_GetSupervisor(ScriptWork *work);
// A level-0 machine in the run's first free slot: the slot, or 3.
u32 ScriptWork_AddVM(ScriptWork *work, u32 zone, u32 scriptId);
BOOL FieldScript_VMExists(ScriptWork *work, u32 slot);
void ScriptWork_CallEvent(ScriptWork *work, GameEvent *event);
void ScriptWork_SetPostEvent(ScriptWork *work, GameEvent *event);
void FieldScriptTerminator_ReplaceEvent(GameEvent *event, GameEvent *post);

} // namespace QZ_NS
