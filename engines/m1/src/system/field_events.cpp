// The standard events around the field map: close it, open it again, and
// run an application in between (with the screen transition, with a
// callback when it is done).
#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/actor_save.h"
#include "m1/game_data.h"
#include "m1/fieldmap.h"
#include "m1/game_services.h"
#include "m1/game_system.h"

namespace QZ_NS {

// Builds the events that close the field map, run another process and open the map again. Each
// callback is a small state machine: GAME_EVENT_CONTINUE asks for another call with the stored
// state, GAME_EVENT_FINISHED ends the event. Larger events chain smaller ones and advance their
// state at once, relying on the chained event to finish before their own next step. Parameters
// travel in a work struct that is filled right after the event is created.
QZ_MACHDATA char field_events_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_events_sFileName", field_events_sFileName, "u8")

enum : u32 { SUBPROCESS_WORK_SIZE = 40 };

// The open event is created with this struct too, with a null field, though its callback does not
// read it.
struct FieldCloseWork {
  GSYS *gsys;
  void *field;
  GameData *gameData;
  u32 unloadOverlay;
};
struct SubprocessWork {
  GSYS *gsys;
  void *field;
  s32 ovl;
  const PROC_FUNCTIONS *funcs;
  void *param;
};
// userData belongs to the event, which frees it with QJL_HeapFree at the end; it must be a heap
// block or null.
struct SubprocessCallbackWork {
  SubprocessWork call;
  SubprocessCallback callback;
  void *userData;
};
// Subprocess events ask for this fixed size instead of the struct's own, so a larger struct would
// write past the event's data.
static_assert(sizeof(SubprocessWork) <= SUBPROCESS_WORK_SIZE);

// Asks the field to close once, then polls. The sound wait and the overlay unload come after the
// process manager is idle, when the field process no longer runs.
static int FieldClose(GameEvent *event, int *state, void *work, BOOL keepSound) {
  auto *w = (FieldCloseWork *)work;
  GSYS *gsys = GameEvent_GetGameSystem(event);
  if (*state == 0) {
    Field_RequestClose((Field *)w->field);
    *state = 1;
    return GAME_EVENT_CONTINUE;
  }
  if (GSYS_GetProcMgrState(gsys) != 0) return GAME_EVENT_CONTINUE;
  // The sound-keeping form ends here, so it neither waits for music commands nor unloads the
  // overlay.
  if (keepSound) return GAME_EVENT_FINISHED;
  // Holds the event while a music request is queued or still being carried out, such as a fade-out
  // sent just before closing.
  if (FieldSnd_IsBusy((FieldSnd *)GameData_GetFieldSoundSystem(w->gameData))) return GAME_EVENT_CONTINUE;
  if (w->unloadOverlay) UnloadFieldGlueOverlay();
  return GAME_EVENT_FINISHED;
}
static int EventFieldClose_Callback(GameEvent *event, int *state, void *work) {
  return FieldClose(event, state, work, FALSE);
}
static int EventFieldCloseKeepSound_Callback(GameEvent *event, int *state, void *work) {
  return FieldClose(event, state, work, TRUE);
}

static GameEvent *NewFieldClose(GSYS *gsys, void *field, GameEventFunc callback, u32 unload) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, callback, sizeof(FieldCloseWork));
  auto *w = (FieldCloseWork *)GameEvent_GetData(event);
  *w = FieldCloseWork{gsys, field, GSYS_GetGameData(gsys), unload};
  return event;
}

GameEvent *CreateFieldCloseEvent(GSYS *gsys, void *field) {
  return NewFieldClose(gsys, field, EventFieldClose_Callback, 1);
}
GameEvent *EventFieldCloseKeepSound_Create(GSYS *gsys, void *field) {
  return NewFieldClose(gsys, field, EventFieldCloseKeepSound_Callback, 0);
}

static int EventFieldOpen_Callback(GameEvent *event, int *state, void *) {
  GSYS *gsys = GameEvent_GetGameSystem(event);
  switch (*state) {
    case 0:
      // Starting waits until the process manager has finished with whatever ran before.
      if (GSYS_GetProcMgrState(gsys) != 0) return GAME_EVENT_CONTINUE;
      GSYS_StartFieldmapProc(gsys);
      *state = 1;
      return GAME_EVENT_CONTINUE;
    case 1:
      // The check for a field must come first, since the field does not exist at once after its
      // process starts. The event itself ends one call later.
      if (GSYS_CheckField(gsys) && Field_CheckMapLoadFinished((Field *)GSYS_GetField(gsys))) *state = 2;
      return GAME_EVENT_CONTINUE;
    default:
      return GAME_EVENT_FINISHED;
  }
}

GameEvent *EventFieldOpen_Create(GSYS *gsys) { return NewFieldClose(gsys, nullptr, EventFieldOpen_Callback, 0); }
// The overlay is loaded when the event is created, not when it first runs. It makes up for the
// unload done by CreateFieldCloseEvent, so create this event after that one has finished.
GameEvent *EventFieldOpen_CreateHeadless(GSYS *gsys) {
  LoadFieldGlueOverlay();
  return EventFieldOpen_Create(gsys);
}

// Closes the field, queues the process, waits for it and reopens the field, one state per step.
// The param pointer is handed over after the close has finished, so what it points to must live at
// least that long.
static int EventFieldSubprocessCall_Callback(GameEvent *event, int *state, void *work) {
  auto *w = (SubprocessWork *)work;
  switch (*state) {
    case 0:
      GameEvent_ChainNext(event, CreateFieldCloseEvent(w->gsys, w->field));
      break;
    case 1:
      GSYS_QueueProc(w->gsys, w->ovl, w->funcs, w->param);
      break;
    case 2:
      // Returning before the increment below keeps the event in this state until the process has
      // ended.
      if (GSYS_GetProcMgrState(w->gsys) != 0) return GAME_EVENT_CONTINUE;
      break;
    case 3:
      GameEvent_ChainNext(event, EventFieldOpen_CreateHeadless(w->gsys));
      break;
    default:
      return GAME_EVENT_FINISHED;
  }
  ++*state;
  return GAME_EVENT_CONTINUE;
}

// Wraps the plain subprocess call between the out and in transitions, chaining one event in each
// of states 0 to 2 and finishing on the call after that.
static int EventFieldSubprocessTransition_Callback(GameEvent *event, int *state, void *work) {
  auto *w = (SubprocessWork *)work;
  switch (*state) {
    case 0:
      GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(w->gsys, w->field, 0, 0));
      break;
    case 1:
      GameEvent_ChainNext(event, EventFieldSubprocessCall_Create(w->gsys, w->field, w->ovl, w->funcs, w->param));
      break;
    case 2:
      GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(w->gsys, w->field, 0, 0, 1, 0, 0));
      break;
    default:
      return GAME_EVENT_FINISHED;
  }
  ++*state;
  return GAME_EVENT_CONTINUE;
}

// The data block is written as a SubprocessWork, so size must be at least that large.
static GameEvent *NewSubprocess(GSYS *gsys, GameEventFunc callback, u32 size, void *field, s32 ovl,
                                const PROC_FUNCTIONS *funcs, void *param) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, callback, size);
  *(SubprocessWork *)GameEvent_GetData(event) = SubprocessWork{gsys, field, ovl, funcs, param};
  return event;
}

GameEvent *EventFieldSubprocessCall_Create(GSYS *gsys, void *field, s32 ovl, const PROC_FUNCTIONS *funcs, void *param) {
  return NewSubprocess(gsys, EventFieldSubprocessCall_Callback, SUBPROCESS_WORK_SIZE, field, ovl, funcs, param);
}

GameEvent *EventFieldSubprocessTransition_Create(GSYS *gsys, void *field, s32 ovl, const PROC_FUNCTIONS *funcs,
                                                 void *param) {
  return NewSubprocess(gsys, EventFieldSubprocessTransition_Callback, SUBPROCESS_WORK_SIZE, field, ovl, funcs, param);
}

// The plain event first, then the callback, then the user data freed.
static int WithCallback(GameEvent *event, int *state, void *work, BOOL transition) {
  auto *w = (SubprocessCallbackWork *)work;
  switch (*state) {
    case 0: {
      // The inner event gets its own copy of these parameters; the callback and user data stay
      // with this outer one.
      const SubprocessWork &c = w->call;
      GameEvent_ChainNext(event, transition ? EventFieldSubprocessTransition_Create(c.gsys, c.field, c.ovl, c.funcs, c.param)
                                            : EventFieldSubprocessCall_Create(c.gsys, c.field, c.ovl, c.funcs, c.param));
      break;
    }
    case 1:
      // Runs after the inner event, when the field is open again. The user data is freed one state
      // later, so the callback can still read it but must not free it.
      if (w->callback) w->callback(w->userData);
      break;
    default:
      if (w->userData) QJL_HeapFree(w->userData);
      return GAME_EVENT_FINISHED;
  }
  ++*state;
  return GAME_EVENT_CONTINUE;
}
static int EventFieldSubprocessCallWithCallback_Callback(GameEvent *event, int *state, void *work) {
  return WithCallback(event, state, work, FALSE);
}
static int EventFieldSubprocessTransitionWithCallback_Callback(GameEvent *event, int *state, void *work) {
  return WithCallback(event, state, work, TRUE);
}

// From here on the caller must not free userData; the finished event does.
static GameEvent *NewWithCallback(GSYS *gsys, GameEventFunc fn, void *field, s32 ovl, const PROC_FUNCTIONS *funcs,
                                  void *param, SubprocessCallback callback, void *userData) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, fn, sizeof(SubprocessCallbackWork));
  *(SubprocessCallbackWork *)GameEvent_GetData(event) =
      SubprocessCallbackWork{SubprocessWork{gsys, field, ovl, funcs, param}, callback, userData};
  return event;
}

GameEvent *EventFieldSubprocessCall_CreateWithCallback(GSYS *gsys, void *field, s32 ovl, const PROC_FUNCTIONS *funcs,
                                                       void *param, SubprocessCallback callback, void *userData) {
  return NewWithCallback(gsys, EventFieldSubprocessCallWithCallback_Callback, field, ovl, funcs, param, callback,
                         userData);
}

GameEvent *EventFieldSubprocessTransition_CreateWithCallback(GSYS *gsys, void *field, s32 ovl,
                                                             const PROC_FUNCTIONS *funcs, void *param,
                                                             SubprocessCallback callback, void *userData) {
  return NewWithCallback(gsys, EventFieldSubprocessTransitionWithCallback_Callback, field, ovl, funcs, param, callback,
                         userData);
}

} // namespace QZ_NS
