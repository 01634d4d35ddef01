// The game event that runs a script: its work, its machines and the post
// event that may take its place.
#pragma once
#include "base/qz_types.h"
#include "m2/game_system.h"
#include "m2/script_env.h"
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

// The event that closes every sub-event a script left open, kind by kind.
struct FieldScriptSubEventFinishWork {
  GameSystem *gameSystem;
  FieldScriptEnv *env;
  ScriptWork *work;
  u32 step;  // the close function's own counter, 0 at each kind's first call
  u32 kind;
  u32 end;
};
// Takes the finish event's data and its step counter; nonzero once closed.
typedef BOOL (*FieldScriptSubEventFinishFunc)(void *data, u32 *step);
enum : u32 { SCRIPT_SUB_EVENT_FINISH_SLOTS = 16, SCRIPT_SUB_EVENT_FINISH_END = 15 };

GameEvent *EventFinishScriptSubEvents_Create(FieldScriptEnv *env);
BOOL EventFinishScriptSubEvents_Callback(GameEvent *event, int *seq, void *data);

// The close functions, one a kind, from the commands that open them.
BOOL FieldScriptSubEventFinish_EvCamera(void *data, u32 *step);
BOOL FieldScriptSubEventFinish_SystemMsg(void *data, u32 *step);
BOOL FieldScriptSubEventFinish_ActorMsg(void *data, u32 *step);
BOOL FieldScriptSubEventFinish_InfoMsg(void *data, u32 *step);
BOOL FieldScriptSubEventFinish_Sign(void *data, u32 *step);
BOOL FieldScriptSubEventFinish_MultiMsg(void *data, u32 *step);
BOOL FieldScriptSubEventFinish_CheckerMsg(void *data, u32 *step);
BOOL FieldScriptSubEventFinish_NDemo(void *data, u32 *step);
BOOL FieldScriptSubEventFinish_Subscreen(void *data, u32 *step);
BOOL ActorMsgWin_CleanupAutoMode(void *data, u32 *step);
BOOL FieldScriptSubEventFinish_MEPlayback(void *data, u32 *step);
BOOL GameCommPause_Finish(void *data, u32 *step);
BOOL ScriptWork_RestoreBgmVolumeEvent(void *data, u32 *step);
BOOL FieldScriptSubEventFinish_BGMPlayback(void *data, u32 *step);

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
