// Actor events: the resident actors' moves let finish before a zone
// change, and a straight move of an actor over a number of frames.
#include "m2/actor_event.h"

#include <cmath>

#include "m2/field_move.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/services.h"

namespace QZ_NS {

enum : u8 { WAIT_PLAYER = 1 << 0, WAIT_COMPANION = 1 << 1 };
enum : s32 { FX_ONE = 4096 };

struct PrepareResidentWork {
  GameSystem *system;
  Field *field;
  GameData *gameData;
  u8 waiting;
};

static BOOL EventPrepareResidentActors_Callback(GameEvent *, int *seq, void *work) {
  PrepareResidentWork *w = (PrepareResidentWork *)work;
  FldActSys *actors = Field_GetActorSystem(w->field);
  FieldActor *player = FindPlayerFieldActor(actors);
  FieldActor *companion = FindActorByMoveCode(actors, COMPANION_MOVE_CODE);
  switch (*seq) {
  case 0:
    w->waiting = 0;
    DisableAllActorsMovement(actors);
    if (player && !FldAct_CheckAcmdEnd(player)) {
      EnableActorMovement(player);
      w->waiting |= WAIT_PLAYER;
    }
    if (companion && IsActorFlag16(companion)) {
      EnableActorMovement(companion);
      w->waiting |= WAIT_COMPANION;
    }
    *seq = 1;
    return FALSE;
  case 1:
    if ((w->waiting & WAIT_PLAYER) && (!player || FldAct_CheckAcmdEnd(player))) {
      if (player) DisableActorMovement(player);
      w->waiting &= (u8)~WAIT_PLAYER;
    }
    if ((w->waiting & WAIT_COMPANION) && (!companion || !IsActorFlag16(companion))) {
      if (companion) DisableActorMovement(companion);
      w->waiting &= (u8)~WAIT_COMPANION;
    }
    if (w->waiting) return FALSE;
    *seq = 2;
    return FALSE;
  default:
    return TRUE;
  }
}

GameEvent *CallEventPrepareResidentActorsForZoneChange(GameSystem *system, Field *field) {
  GameEvent *event =
      GameEvent_Create(system, nullptr, EventPrepareResidentActors_Callback, sizeof(PrepareResidentWork));
  PrepareResidentWork *w = (PrepareResidentWork *)GameEvent_GetData(event);
  w->system = system;
  w->field = field;
  w->gameData = GSYS_GetGameData(system);
  w->waiting = 0;
  return event;
}

struct LinearMoveWork {
  Field *field;
  s32 done;
  s32 frames;
  VEC_Vec start, end;
  FieldActor *actor;
};

static FX_fx32 Blend(FX_fx32 from, FX_fx32 to, s32 f) {
  return (FX_fx32)(((s64)from * (FX_ONE - f) + (s64)to * f) >> 12);
}

static BOOL EventActorLinearMove_Callback(GameEvent *, int *seq, void *work) {
  LinearMoveWork *w = (LinearMoveWork *)work;
  switch (*seq) {
  case 0:
    EnableActorMovement(w->actor);
    SetActorMovementFlag(w->actor, ACTOR_FLAG_LINEAR_MOVE);
    *seq = 1;
    return FALSE;
  case 1: {
    w->done++;
    const double t = (double)w->done / (double)w->frames;
    const s32 f = (s32)std::lround(t * (double)FX_ONE);
    const VEC_Vec pos = {Blend(w->start.x, w->end.x, f), Blend(w->start.y, w->end.y, f), Blend(w->start.z, w->end.z, f)};
    SetActorWPosValue(w->actor, &pos);
    if (w->done >= w->frames) *seq = 2;
    return FALSE;
  }
  default:
    return TRUE;
  }
}

// A move of no frames is a move of one: the actor lands at the end at once
// instead of being thrown past it for ever.
GameEvent *EventActorLinearMove_Create(GameSystem *system, FieldActor *actor, const VEC_Vec *start, const VEC_Vec *end,
                                       s32 frames) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventActorLinearMove_Callback, sizeof(LinearMoveWork));
  LinearMoveWork *w = (LinearMoveWork *)GameEvent_GetData(event);
  w->field = GSYS_GetField(system);
  w->done = 0;
  w->frames = frames > 0 ? frames : 1;
  w->start = *start;
  w->end = *end;
  w->actor = actor;
  return event;
}

// ---- action calls

FieldActor *EventActionCall_FindActor(ActionCallWork *work) {
  FldActSys *actors = Field_GetActorSystem(work->field);
  if (work->actorId == ACTION_CALL_COMPANION) return FindActorByMoveCode(actors, COMPANION_MOVE_CODE);
  if (work->actorId == ACTION_CALL_NONE) return nullptr;
  return FindFieldActor(actors, (u32)work->actorId);
}

// A task past the eighth is dropped.
void EventActionCall_AddTCB(ActionCallWork *work, FieldAcmdTCB *task) {
  for (FieldAcmdTCB *&slot : work->tasks)
    if (!slot) {
      slot = task;
      return;
    }
}

BOOL EventActionCall_UpdateTCBs(ActionCallWork *work) {
  BOOL running = FALSE;
  for (FieldAcmdTCB *&slot : work->tasks) {
    if (!slot) continue;
    if (FieldAcmdTCB_CheckEnded(slot)) {
      FieldAcmdTCB_Remove(slot);
      slot = nullptr;
    } else {
      running = TRUE;
    }
  }
  return running;
}

void EventActionCall_ClearTCBs(ActionCallWork *work) {
  for (FieldAcmdTCB *&slot : work->tasks) slot = nullptr;
}

static BOOL EventActionCall_Callback(GameEvent *, int *seq, void *work) {
  ActionCallWork *w = (ActionCallWork *)work;
  switch (*seq) {
  case 0: {
    FieldActor *actor = EventActionCall_FindActor(w);
    if (!actor) return TRUE;
    EventActionCall_AddTCB(w, FieldAcmdTCB_Create(actor, w->commands));
    *seq = 1;
    return FALSE;
  }
  default:
    return EventActionCall_UpdateTCBs(w) ? FALSE : TRUE;
  }
}

GameEvent *EventActionCall_Create(GameSystem *system, Field *field, s16 actorId, const void *commands) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventActionCall_Callback, sizeof(ActionCallWork));
  ActionCallWork *w = (ActionCallWork *)GameEvent_GetData(event);
  w->system = system;
  w->field = field;
  w->gameData = GSYS_GetGameData(system);
  w->actorId = actorId;
  w->commands = commands;
  EventActionCall_ClearTCBs(w);
  return event;
}

} // namespace QZ_NS
