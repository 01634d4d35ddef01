// The game event that runs a script's machines until the last one stops.
#include "m2/script_event.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "m2/event_data.h"
#include "m2/script_vm.h"
#include "m2/services.h"

namespace QZ_NS {

// Wraps a script run in a game event: the event's data holds a supervisor, which runs the
// machines, and the work they share. The order here matters, since ScriptWork_AddVM finds the
// supervisor through the work's event, so event, supervisor and work must all exist before the
// first machine is added. The callback updates the supervisor until no machine is left, then frees
// both and either ends the event or lets a post function put another in its place. A second event
// closes windows, sounds and other sub events a script left open.
static GameEvent *CreateCore(GameSystem *gameSystem, u32 scriptId, void *actor) {
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, EventScriptCall_Callback, sizeof(EventScriptCallWork));
  EventScriptCallWork *d = (EventScriptCallWork *)GameEvent_GetData(event);
  d->supervisor = FieldScriptSupervisor_Create(SCRIPT_HEAP);
  d->work = ScriptWork_Create(SCRIPT_HEAP, gameSystem, event, (u16)scriptId, 0);
  ScriptWork_SetParentActor(d->work, (FieldActor *)actor);
  ScriptWork_AddVM(d->work, FieldScript_GetZoneIDFromGSys(gameSystem), scriptId);
  return event;
}

GameEvent *EventScriptCall_Create(GameSystem *gameSystem, u32 scriptId, void *actor) {
  return CreateCore(gameSystem, scriptId, actor);
}

// The new event is chained to the parent, which is not replaced. The work is returned so the
// caller can still set it up.
ScriptWork *EventScriptCall_Start(GameEvent *parent, u32 scriptId, void *actor) {
  GameEvent *event = CreateCore(GameEvent_GetGameSystem(parent), scriptId, actor);
  GameEvent_ChainNext(parent, event);
  return EventScriptCall_GetWork(event);
}

// The new event is built while the old one is still there to supply the game system. The caller
// should use only the returned work afterwards, not the old event.
ScriptWork *EventScriptCall_Replace(GameEvent *event, u32 scriptId, void *actor) {
  GameEvent *next = CreateCore(GameEvent_GetGameSystem(event), scriptId, actor);
  GameEvent_Replace(event, next);
  return EventScriptCall_GetWork(next);
}

ScriptWork *EventScriptCall_GetWork(GameEvent *event) {
  EventScriptCallWork *d = event ? (EventScriptCallWork *)GameEvent_GetData(event) : nullptr;
  return d ? d->work : nullptr;
}

// Returns FALSE while the supervisor still has machines to run and TRUE when the event may end.
BOOL EventScriptCall_Callback(GameEvent *event, int *, void *data) {
  EventScriptCallWork *d = (EventScriptCallWork *)data;
  if (FieldScriptSupervisor_Update(d->supervisor)) return FALSE;
  ScriptWork_Free(d->work);
  // From here on EventScriptCall_GetWork answers null for this event instead of a freed work.
  d->work = nullptr;
  // Copied out of the event's data because that data goes with the event, and the supervisor still
  // has to be freed after the post function.
  FieldScriptSupervisor *sv = d->supervisor;
  if (FieldScriptSupervisor_HasPostFunc(sv)) {
    FieldScriptSupervisor_CallPostFunc(sv, event);  // the event is gone after this
    FieldScriptSupervisor_Free(sv);
    // The event has already been replaced, so it must not be reported as finished as well.
    return FALSE;
  }
  FieldScriptSupervisor_Free(sv);
  return TRUE;
}

// Program pointers, so machine memory; slots 14 and 15 stay empty.
QZ_MACHDATA static FieldScriptSubEventFinishFunc FIELD_SCRIPT_SUB_EVENT_FINISH_FUNCS[SCRIPT_SUB_EVENT_FINISH_SLOTS] = {
    FieldScriptSubEventFinish_EvCamera,   FieldScriptSubEventFinish_SystemMsg,  FieldScriptSubEventFinish_ActorMsg,
    FieldScriptSubEventFinish_InfoMsg,    FieldScriptSubEventFinish_Sign,       FieldScriptSubEventFinish_MultiMsg,
    FieldScriptSubEventFinish_CheckerMsg, FieldScriptSubEventFinish_NDemo,      FieldScriptSubEventFinish_Subscreen,
    ActorMsgWin_CleanupAutoMode,          FieldScriptSubEventFinish_MEPlayback, GameCommPause_Finish,
    ScriptWork_RestoreBgmVolumeEvent,     FieldScriptSubEventFinish_BGMPlayback, nullptr,
    nullptr,
};

// Neither kind nor step is set here: the callback relies on both starting at zero, which makes it
// begin with the first table entry.
GameEvent *EventFinishScriptSubEvents_Create(FieldScriptEnv *env) {
  GameSystem *gs = FieldScriptEnv_GetGameSystem(env);
  GameEvent *event =
      GameEvent_Create(gs, nullptr, EventFinishScriptSubEvents_Callback, sizeof(FieldScriptSubEventFinishWork));
  FieldScriptSubEventFinishWork *w = (FieldScriptSubEventFinishWork *)GameEvent_GetData(event);
  w->gameSystem = gs;
  w->env = env;
  w->work = FieldScriptEnv_GetScriptWork(env);
  w->end = SCRIPT_SUB_EVENT_FINISH_END;
  return event;
}

// Closes the registered sub events one after another in table order. Kind and step live in the
// event's data, so when a close function answers FALSE, the next call resumes that same function
// at the step it reached. Once it answers TRUE, step goes back to 0 for the next kind. Kinds that
// are not registered are passed over within the same call.
BOOL EventFinishScriptSubEvents_Callback(GameEvent *, int *, void *data) {
  FieldScriptSubEventFinishWork *w = (FieldScriptSubEventFinishWork *)data;
  for (; w->kind < w->end; w->kind++, w->step = 0) {
    FieldScriptSubEventFinishFunc close = FIELD_SCRIPT_SUB_EVENT_FINISH_FUNCS[w->kind];
    // An empty slot ends the whole walk and is not skipped: at kind 14 the loop stops and the
    // event finishes, even if the end value lies higher.
    if (close == nullptr) break;
    if (FieldScriptSubEvent_IsRegistered(w->kind) && !close(w, &w->step)) return FALSE;
  }
  return TRUE;
}

// Only creates the event; starting it is left to the caller. Null means there is no event data, no
// zone list or no script in it to run.
GameEvent *FieldScript_CheckSceneChangeEvent(GameSystem *gameSystem) {
  GameData *gd = GSYS_GetGameData(gameSystem);
  EventData *ed = GameData_GetEventData(gd);
  const u8 *list = ed ? GetZoneInitScrPointer(ed) : nullptr;
  if (list == nullptr) return nullptr;
  u16 id = FieldScript_GetSceneChangeSCRID(gd, list, ed->file + ENTITY_FILE_MAX, ZONE_INIT_SCR_SCENE_CHANGE);
  return id == SCRIPT_ID_NONE ? nullptr : EventScriptCall_Create(gameSystem, id, nullptr);
}

// Null for a synchronous run, which has no event. The cast holds only for events made by
// CreateCore, so a work must not be given an event of another kind.
FieldScriptSupervisor *ScriptWork_GetSupervisor(ScriptWork *work) {
  return work->event ? ((EventScriptCallWork *)GameEvent_GetData(work->event))->supervisor : nullptr;
}

// Returns the slot the supervisor chose. SCRIPT_VM_SLOTS, one past the last slot, means that there
// was no supervisor and no machine was created.
u32 ScriptWork_AddVM(ScriptWork *work, u32 zone, u32 scriptId) {
  FieldScriptSupervisor *sv = ScriptWork_GetSupervisor(work);
  if (sv == nullptr) return SCRIPT_VM_SLOTS;
  return FieldScriptSupervisor_AddVM(sv, FieldScript_CreateVM(sv->heapId, work, zone, scriptId, 0));
}

BOOL FieldScript_VMExists(ScriptWork *work, u32 slot) {
  FieldScriptSupervisor *sv = ScriptWork_GetSupervisor(work);
  return sv && FieldScriptSupervisor_GetVM(sv, slot) != nullptr;
}

// A synchronous run has no event to pause: an event one of its commands
// starts is not run.
void ScriptWork_CallEvent(ScriptWork *work, GameEvent *event) {
  if (work->event == nullptr) {
    std::fprintf(stderr, "qzport: script %u: a command started an event in a synchronous run; not run\n",
                 work->scriptId);
    // The event was handed over to this function, so it is freed here; nothing else would release
    // it.
    if (event) GameEvent_Free(event);
    return;
  }
  GameEvent_ChainNext(work->event, event);
}

// The event waits in the supervisor until the last machine has stopped. EventScriptCall_Callback
// then calls the stored function, which puts this event in the place of the script's own.
void ScriptWork_SetPostEvent(ScriptWork *work, GameEvent *event) {
  FieldScriptSupervisor *sv = ScriptWork_GetSupervisor(work);
  if (sv) FieldScriptSupervisor_SetPostEvent(sv, FieldScriptTerminator_ReplaceEvent, event);
}

void FieldScriptTerminator_ReplaceEvent(GameEvent *event, GameEvent *post) { GameEvent_Replace(event, post); }

} // namespace QZ_NS
