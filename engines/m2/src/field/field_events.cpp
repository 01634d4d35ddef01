// Field close and open events and the sub-process calls built on them.
#include "m2/field_events.h"
#include "m2/ovl.h"
#include "m2/vstatus.h"

namespace QZ_NS {

// Builds the game events that close the field, open it again, and run another process in between.
// Each callback is a small state machine: seq holds the step, the work block holds the arguments,
// and WAIT or END tells the event system whether to call again. Larger events are made by chaining
// smaller ones: the transition event wraps the call event, which chains a close, queues the
// process, waits for the process manager to go idle, then chains an open. The party list event
// skips the field steps and alternates between two screens until the list returns something other
// than a status request.
enum : BOOL { WAIT = 0, END = 1 };

struct FieldCloseWork {
  GameSystem *system;
  Field *field;
  GameData *gameData;
  s32 unload;
};
struct SubprocWork {
  GameSystem *system;
  Field *field;
  s32 ovl;
  const PROC_FUNCTIONS *funcs;
  void *param;
};
// The SubprocWork must stay the first member: MakeSubproc fills the start of the event data as a
// SubprocWork, and WithCallback later reads the same bytes as this type.
struct SubprocCallbackWork {
  SubprocWork call;
  FieldSubprocessCallback callback;
  void *callbackWork;
};
struct VoskListLoopWork {
  GameSystem *system;
  Field *field;
  void *listParam;
  void *statusParam;
};
// These limits are the literal sizes passed to GameEvent_Create below (32, 40 and 56 bytes). If a
// struct outgrows its limit, raise the literal at its creation site together with the one here.
static_assert(sizeof(FieldCloseWork) <= 32 && sizeof(SubprocWork) <= 40 && sizeof(SubprocCallbackWork) <= 56 &&
                  sizeof(VoskListLoopWork) <= 32,
              "the events' works");

// A transition that could not be made is skipped.
static void Call(GameEvent *event, GameEvent *sub) {
  if (sub) GameEvent_ChainNext(event, sub);
}

// Polled once per callback call, so a waiting step simply returns WAIT and asks again next time.
static BOOL Idle(GameSystem *system) { return GSYS_GetProcMgrState(system) == 0; }

// ---------------------------------------------------------------- close and open

static BOOL Close(int *seq, FieldCloseWork *w, BOOL waitSound) {
  switch (*seq) {
  // The close is requested once; advancing seq keeps later calls in the waiting branch.
  case 0:
    Field_RequestClose(w->field);
    ++*seq;
    return WAIT;
  default:
    if (!Idle(w->system)) return WAIT;
    if (waitSound && FieldSnd_IsBusy(GameData_GetFieldSoundSystem(w->gameData)) == 1) return WAIT;
    // Done only after the process manager is idle, so the overlay is not dropped while the field
    // process may still be running from it.
    if (w->unload) UnloadFieldGlueOverlay();
    return END;
  }
}

BOOL EventFieldClose_Callback(GameEvent *, int *seq, void *work) { return Close(seq, (FieldCloseWork *)work, TRUE); }
BOOL EventFieldCloseKeepSound_Callback(GameEvent *, int *seq, void *work) {
  return Close(seq, (FieldCloseWork *)work, FALSE);
}

// Also serves the open event, which passes a null field and unload 0 because its callback reads
// only system.
static GameEvent *MakeClose(GameSystem *system, Field *field, GameEventFunc callback, s32 unload) {
  GameEvent *event = GameEvent_Create(system, nullptr, callback, 32);
  FieldCloseWork *w = (FieldCloseWork *)GameEvent_GetData(event);
  w->system = system;
  w->field = field;
  w->gameData = GSYS_GetGameData(system);
  w->unload = unload;
  return event;
}

GameEvent *CreateFieldCloseEvent(GameSystem *system, Field *field) {
  return MakeClose(system, field, EventFieldClose_Callback, 1);
}
GameEvent *EventFieldCloseKeepSound_Create(GameSystem *system, Field *field) {
  return MakeClose(system, field, EventFieldCloseKeepSound_Callback, 0);
}

BOOL EventFieldOpen_Callback(GameEvent *, int *seq, void *work) {
  FieldCloseWork *w = (FieldCloseWork *)work;
  switch (*seq) {
  case 0:
    // Step 0 repeats until the previous process has gone; only then is the fieldmap process
    // started, and just once.
    if (Idle(w->system)) {
      GSYS_StartFieldmapProc(w->system);
      ++*seq;
    }
    return WAIT;
  case 1: {
    // The field is fetched again on each call because it can still be null just after the process
    // starts. The event goes on only when the field exists and its map has loaded.
    Field *field = GSYS_GetField(w->system);
    if (field && Field_CheckMapLoadFinished(field)) ++*seq;
    return WAIT;
  }
  default:
    return END;
  }
}

GameEvent *EventFieldOpen_Create(GameSystem *system) { return MakeClose(system, nullptr, EventFieldOpen_Callback, 0); }

// Counterpart of CreateFieldCloseEvent, which unloads the glue overlay. The overlay is loaded here
// at creation, before the open event takes its first step. After a close that kept the overlay,
// EventFieldOpen_Create is the matching call.
GameEvent *EventFieldOpen_CreateHeadless(GameSystem *system) {
  LoadFieldGlueOverlay();
  return EventFieldOpen_Create(system);
}

// ---------------------------------------------------------------- sub-process calls

BOOL EventFieldSubprocessCall_Callback(GameEvent *event, int *seq, void *work) {
  SubprocWork *w = (SubprocWork *)work;
  switch (*seq) {
  case 0:
    Call(event, CreateFieldCloseEvent(w->system, w->field));
    break;
  // Reached after the chained close event has ended, so the field no longer occupies the process
  // manager when the new process is queued.
  case 1:
    GSYS_QueueProc(w->system, w->ovl, w->funcs, w->param);
    break;
  case 2:
    // Returning early skips the shared increment below, which holds the event on this step until
    // the queued process is over.
    if (!Idle(w->system)) return WAIT;
    break;
  case 3:
    Call(event, EventFieldOpen_CreateHeadless(w->system));
    break;
  default:
    return END;
  }
  ++*seq;
  return WAIT;
}

BOOL EventFieldSubprocessTransition_Callback(GameEvent *event, int *seq, void *work) {
  SubprocWork *w = (SubprocWork *)work;
  switch (*seq) {
  case 0:
    Call(event, CallFieldMapEntranceOutTransitionDefault(w->system, w->field, 0, 0));
    break;
  case 1:
    // The close, process and reopen all happen inside this one chained event, between the fade out
    // and the fade in.
    Call(event, EventFieldSubprocessCall_Create(w->system, w->field, w->ovl, w->funcs, w->param));
    break;
  case 2:
    Call(event, CallFieldMapEntranceInTransition(w->system, w->field, 0, 0, 1, 0, 0));
    break;
  default:
    return END;
  }
  ++*seq;
  return WAIT;
}

// size is the whole work block, which may be larger than SubprocWork: the callback variants pass
// 56 and fill in the rest themselves.
static GameEvent *MakeSubproc(GameSystem *system, Field *field, s32 ovl, const PROC_FUNCTIONS *funcs, void *param,
                              GameEventFunc callback, u32 size) {
  GameEvent *event = GameEvent_Create(system, nullptr, callback, size);
  SubprocWork *w = (SubprocWork *)GameEvent_GetData(event);
  w->system = system;
  w->field = field;
  w->ovl = ovl;
  w->funcs = funcs;
  w->param = param;
  return event;
}

GameEvent *EventFieldSubprocessCall_Create(GameSystem *system, Field *field, s32 ovl, const PROC_FUNCTIONS *funcs, void *param) {
  return MakeSubproc(system, field, ovl, funcs, param, EventFieldSubprocessCall_Callback, 40);
}

GameEvent *EventFieldSubprocessTransition_Create(GameSystem *system, Field *field, s32 ovl, const PROC_FUNCTIONS *funcs,
                                                 void *param) {
  return MakeSubproc(system, field, ovl, funcs, param, EventFieldSubprocessTransition_Callback, 40);
}

// The plain event first, then the callback, and the work freed a frame later.
static BOOL WithCallback(GameEvent *event, int *seq, SubprocCallbackWork *w, BOOL transition) {
  SubprocWork &c = w->call;
  switch (*seq) {
  case 0:
    Call(event, transition ? EventFieldSubprocessTransition_Create(c.system, c.field, c.ovl, c.funcs, c.param)
                           : EventFieldSubprocessCall_Create(c.system, c.field, c.ovl, c.funcs, c.param));
    break;
  case 1:
    // Runs once the field is open again, and before callbackWork is freed, so the callback can
    // still read results from it. A null callback just moves on to the next step.
    if (w->callback) w->callback(w->callbackWork);
    break;
  default:
    // The event owns callbackWork and releases it here, so it must come from a heap QJL_HeapFree
    // accepts and must not be freed by the callback or the creator.
    if (w->callbackWork) QJL_HeapFree(w->callbackWork);
    return END;
  }
  ++*seq;
  return WAIT;
}

BOOL EventFieldSubprocessCallWithCallback_Callback(GameEvent *event, int *seq, void *work) {
  return WithCallback(event, seq, (SubprocCallbackWork *)work, FALSE);
}
BOOL EventFieldSubprocessTransitionWithCallback_Callback(GameEvent *event, int *seq, void *work) {
  return WithCallback(event, seq, (SubprocCallbackWork *)work, TRUE);
}

static GameEvent *MakeWithCallback(GameSystem *system, Field *field, s32 ovl, const PROC_FUNCTIONS *funcs, void *param,
                                   FieldSubprocessCallback callback, void *callbackWork, GameEventFunc step) {
  GameEvent *event = MakeSubproc(system, field, ovl, funcs, param, step, 56);
  SubprocCallbackWork *w = (SubprocCallbackWork *)GameEvent_GetData(event);
  w->callback = callback;
  w->callbackWork = callbackWork;
  return event;
}

GameEvent *EventFieldSubprocessCall_CreateWithCallback(GameSystem *system, Field *field, s32 ovl, const PROC_FUNCTIONS *funcs,
                                                       void *param, FieldSubprocessCallback callback, void *callbackWork) {
  return MakeWithCallback(system, field, ovl, funcs, param, callback, callbackWork,
                          EventFieldSubprocessCallWithCallback_Callback);
}

GameEvent *EventFieldSubprocessTransition_CreateWithCallback(GameSystem *system, Field *field, s32 ovl,
                                                             const PROC_FUNCTIONS *funcs, void *param,
                                                             FieldSubprocessCallback callback, void *callbackWork) {
  return MakeWithCallback(system, field, ovl, funcs, param, callback, callbackWork,
                          EventFieldSubprocessTransitionWithCallback_Callback);
}

// ---------------------------------------------------------------- party list loop

static VoskListParam *List(VoskListLoopWork *w) { return (VoskListParam *)w->listParam; }

// Steps run 0, 1, 2 and then either 5, which ends the event, or 3 and 4 and back to 0. For
// example, if the list closes with a status request at position 2, the status screen opens with
// index 2; if it closes with index 4, the list reopens at position 4.
BOOL EventVoskList_Callback(GameEvent *, int *seq, void *work) {
  VoskListLoopWork *w = (VoskListLoopWork *)work;
  switch (*seq) {
  case 0:
    GSYS_QueueProc(w->system, OVL_VOSK_LIST, &VOSKLIST_PROC_FUNCTIONS, w->listParam);
    *seq = 1;
    return WAIT;
  case 1:
    if (Idle(w->system)) *seq = 2;
    return WAIT;
  case 2:
    // Any result but the status request leaves the loop; 5 has no case of its own and falls to
    // default.
    if (List(w)->result != VOSK_LIST_RESULT_STATUS) {
      *seq = 5;
      return WAIT;
    }
    ((VStatusParam *)w->statusParam)->index = (u8)List(w)->position;
    *seq = 3;
    return WAIT;
  case 3:
    GSYS_QueueProc(w->system, OVL_VSTATUS, &VSTATUS_PROC_FUNCTIONS, w->statusParam);
    *seq = 4;
    return WAIT;
  case 4:
    if (!Idle(w->system)) return WAIT;
    // Carries the status screen's last index back, so the reopened list starts on the entry viewed
    // last.
    List(w)->position = ((VStatusParam *)w->statusParam)->index;
    *seq = 0;
    return WAIT;
  default:
    return END;
  }
}

// Only the two parameter pointers are stored and nothing here frees them, so both blocks must
// outlive the event; the caller can read the list's final result from listParam afterwards.
GameEvent *EventVoskList_Create(GameSystem *system, Field *field, void *listParam, void *statusParam) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventVoskList_Callback, 32);
  VoskListLoopWork *w = (VoskListLoopWork *)GameEvent_GetData(event);
  w->system = system;
  w->field = field;
  w->listParam = listParam;
  w->statusParam = statusParam;
  return event;
}

} // namespace QZ_NS
