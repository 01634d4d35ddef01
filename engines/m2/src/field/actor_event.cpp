// Actor events: the resident actors' moves let finish before a zone
// change, command lists run on one actor, the jump and a straight move of
// an actor over a number of frames.
#include "m2/actor_event.h"

#include <cmath>

#include "fx/fx.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/field_move.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

QZ_MACHDATA AcmdListEntry ACMD_QUEUE_WALK_N_8F[ACMD_LIST_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "actor_event_ACMD_QUEUE_WALK_N_8F", ACMD_QUEUE_WALK_N_8F, "u16*2")
QZ_MACHDATA AcmdListEntry ACMD_QUEUE_WALK_S_8F[ACMD_LIST_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "actor_event_ACMD_QUEUE_WALK_S_8F", ACMD_QUEUE_WALK_S_8F, "u16*2")
QZ_MACHDATA AcmdListEntry ACMD_QUEUE_WALK_W_8F[ACMD_LIST_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "actor_event_ACMD_QUEUE_WALK_W_8F", ACMD_QUEUE_WALK_W_8F, "u16*2")
QZ_MACHDATA AcmdListEntry ACMD_QUEUE_WALK_E_8F[ACMD_LIST_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "actor_event_ACMD_QUEUE_WALK_E_8F", ACMD_QUEUE_WALK_E_8F, "u16*2")
QZ_MACHDATA FX_fx32 JUMP_ANY_HEIGHT_TABLE[JUMP_STEPS];
QZ_ASSET(QZ_GAME_CODE, "actor_event_JUMP_ANY_HEIGHT_TABLE", JUMP_ANY_HEIGHT_TABLE, "s32")

enum : u8 { WAIT_PLAYER = 1 << 0, WAIT_COMPANION = 1 << 1 };
// One in fixed point with 12 fraction bits.
enum : s32 { FX_ONE = 4096 };

struct PrepareResidentWork {
  GameSystem *system;
  Field *field;
  GameData *gameData;
  // One WAIT_ bit for each actor still finishing its move; zero lets the event go on.
  u8 waiting;
};

// Step 0 stops the actors and lets the unfinished ones go on, step 1 polls them, and the call
// after that ends the event. The player and companion are looked up again on each call, so no
// actor pointer is kept between frames.
static BOOL EventPrepareResidentActors_Callback(GameEvent *, int *seq, void *work) {
  PrepareResidentWork *w = (PrepareResidentWork *)work;
  FldActSys *actors = Field_GetActorSystem(w->field);
  FieldActor *player = FindPlayerFieldActor(actors);
  FieldActor *companion = FindActorByMoveCode(actors, COMPANION_MOVE_CODE);
  switch (*seq) {
  case 0:
    w->waiting = 0;
    // Everyone is stopped first and the two exceptions released afterwards; in the other order
    // this call would stop them again and their moves could not finish.
    DisableAllActorsMovement(actors);
    if (player && !FldAct_CheckAcmdEnd(player)) {
      EnableActorMovement(player);
      w->waiting |= WAIT_PLAYER;
    }
    // The companion's pending move is told by flag 16, not by the end of its command as for the
    // player.
    if (companion && IsActorFlag16(companion)) {
      EnableActorMovement(companion);
      w->waiting |= WAIT_COMPANION;
    }
    *seq = 1;
    return FALSE;
  case 1:
    // A player who is no longer found counts as finished, otherwise the bit would stay set and the
    // event would never end. The companion is handled the same way below.
    if ((w->waiting & WAIT_PLAYER) && (!player || FldAct_CheckAcmdEnd(player))) {
      if (player) DisableActorMovement(player);
      w->waiting &= (u8)~WAIT_PLAYER;
    }
    if ((w->waiting & WAIT_COMPANION) && (!companion || !IsActorFlag16(companion))) {
      if (companion) DisableActorMovement(companion);
      w->waiting &= (u8)~WAIT_COMPANION;
    }
    // If nobody was moving, this passes at once and the event takes three calls in all.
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

// The start and end are kept beside the frame count, so each position is worked out afresh from
// them and rounding does not build up over the move.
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
    // Counted before use, so the first call already moves the actor and the last one lands on the
    // end. With 4 frames, f runs 1024, 2048, 3072, 4096, and at 4096 Blend gives the end value
    // exactly.
    w->done++;
    const double t = (double)w->done / (double)w->frames;
    const s32 f = (s32)std::lround(t * (double)FX_ONE);
    const VEC_Vec pos = {Blend(w->start.x, w->end.x, f), Blend(w->start.y, w->end.y, f), Blend(w->start.z, w->end.z, f)};
    SetActorWPosValue(w->actor, &pos);
    // The end position has been set by now; the event itself finishes on the following call.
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
  // This also keeps the callback's division by frames away from zero.
  w->frames = frames > 0 ? frames : 1;
  // Both points are copied, so the caller's vectors need not outlive this call.
  w->start = *start;
  w->end = *end;
  w->actor = actor;
  return event;
}

// ---- action calls

FieldActor *EventActionCall_FindActor(ActionCallWork *work) {
  FldActSys *actors = Field_GetActorSystem(work->field);
  // The special ids are tested before the plain lookup, which would take them for ordinary actor
  // ids. The companion is found by its move code, so its actor id need not be known.
  if (work->actorId == ACTION_CALL_COMPANION) return FindActorByMoveCode(actors, COMPANION_MOVE_CODE);
  if (work->actorId == ACTION_CALL_NONE) return nullptr;
  return FindFieldActor(actors, (u32)work->actorId);
}

// A task past the eighth is dropped.
void EventActionCall_AddTCB(ActionCallWork *work, FieldAcmdTCB *task) {
  // The reference to the slot lets the first empty one be filled in place.
  for (FieldAcmdTCB *&slot : work->tasks)
    if (!slot) {
      slot = task;
      return;
    }
}

// Removes the tasks that have ended and returns TRUE while at least one is still running. An empty
// set gives FALSE, which ends the action call.
BOOL EventActionCall_UpdateTCBs(ActionCallWork *work) {
  BOOL running = FALSE;
  for (FieldAcmdTCB *&slot : work->tasks) {
    if (!slot) continue;
    if (FieldAcmdTCB_CheckEnded(slot)) {
      FieldAcmdTCB_Remove(slot);
      // Emptied so that the removed task is not checked again on the next call and the slot can be
      // reused.
      slot = nullptr;
    } else {
      running = TRUE;
    }
  }
  return running;
}

// Forgets the tasks without removing them, so it suits fresh work, not slots that still hold
// running tasks.
void EventActionCall_ClearTCBs(ActionCallWork *work) {
  for (FieldAcmdTCB *&slot : work->tasks) slot = nullptr;
}

// Without a list there is nothing to run: the call ends at once.
static BOOL EventActionCall_Callback(GameEvent *, int *seq, void *work) {
  ActionCallWork *w = (ActionCallWork *)work;
  switch (*seq) {
  case 0: {
    // The actor is looked up when the event first runs, not when it is created, so the id has to
    // be valid at that moment.
    FieldActor *actor = EventActionCall_FindActor(w);
    if (!actor || !w->commands) return TRUE;
    EventActionCall_AddTCB(w, FieldAcmdTCB_Create(actor, w->commands));
    *seq = 1;
    return FALSE;
  }
  default:
    // The event lasts as long as UpdateTCBs reports a running task, and that same call removes the
    // finished ones.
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
  // Just the pointer is kept: the command list must stay in place until the event has started its
  // task.
  w->commands = commands;
  // The slots must be null before the first AddTCB, which looks for an empty one, and before
  // UpdateTCBs, which would treat leftovers as tasks.
  EventActionCall_ClearTCBs(w);
  return event;
}

// ---- one tile ahead

const AcmdListEntry *GetOneTileList(u32 direction) {
  switch (direction) {
  case 0: return ACMD_QUEUE_WALK_N_8F;
  case 1: return ACMD_QUEUE_WALK_S_8F;
  case 2: return ACMD_QUEUE_WALK_W_8F;
  case 3: return ACMD_QUEUE_WALK_E_8F;
  default: return nullptr;
  }
}

// The facing is read here, at creation, so a turn made before the event runs does not change the
// tile. With no player the list is null and the event ends on its first call.
GameEvent *CallMoveOneTileFrontEvent(GameSystem *system, Field *field) {
  FieldActor *player = FindPlayerFieldActor(Field_GetActorSystem(field));
  const AcmdListEntry *list = player ? GetOneTileList(GetActorFaceDir(player)) : nullptr;
  return EventActionCall_Create(system, field, (s16)ACTION_CALL_PLAYER, list);
}

FieldAcmdTCB *FieldAcmdTCB_CreateWalkOneTile(FieldActor *actor, u32 direction) {
  const AcmdListEntry *list = GetOneTileList(direction);
  // Checked before the actor's current command is freed, so an unknown direction leaves the actor
  // untouched.
  if (!list) return nullptr;
  FldAct_FreeAcmd(actor);
  return FieldAcmdTCB_Create(actor, list);
}

// ---- the jump

GameEvent *EventActorJump_Create(GameSystem *system, FieldActor *actor, const VEC_Vec *start, const VEC_Vec *target) {
  QJL_SndSEPlay(JUMP_SE);
  GameEvent *event = GameEvent_Create(system, nullptr, EventActorJump_Callback, 48);
  ActorJumpWork *w = (ActorJumpWork *)GameEvent_GetData(event);
  w->effects = Field_GetFieldEffects(GSYS_GetField(system));
  w->actor = actor;
  w->step = 0;
  w->start = *start;
  // Kept as a distance rather than a target, so the callback can scale x and z by the step and add
  // back the start for the landing.
  w->move = {target->x - start->x, target->y - start->y, target->z - start->z};
  return event;
}

// Step 0 carries the actor across in x and z while the table gives the height; the default step
// lowers it straight down to the target height and lands it.
BOOL EventActorJump_Callback(GameEvent *, int *seq, void *work) {
  ActorJumpWork *w = (ActorJumpWork *)work;
  switch (*seq) {
  case 0: {
    VEC_Vec pos = w->start;
    // The height uses the step before it is raised and the x and z shift the step after it. The
    // mask keeps the index inside the table.
    pos.y += JUMP_ANY_HEIGHT_TABLE[w->step & (JUMP_STEPS - 1)];
    w->step += 2;
    // The step grows by 2 a call, so the shift is 2/15 of the distance at first and 16/15 on the
    // eighth call, which ends this phase. For a distance of 15.0 the first call gives 2.0. The
    // landing then sets the exact target.
    pos.x += FX_Div(FX_Mul(w->move.x, w->step * FX_ONE), 15 * FX_ONE);
    pos.z += FX_Div(FX_Mul(w->move.z, w->step * FX_ONE), 15 * FX_ONE);
    SetActorWPosValue(w->actor, &pos);
    if (w->step > 15) *seq = 1;
    return FALSE;
  }
  default: {
    VEC_Vec pos;
    CopyActorWPos(w->actor, &pos);
    const FX_fx32 targetY = w->start.y + w->move.y;
    // Tests whether one more drop would reach or pass the target height and lands instead, so the
    // actor is never drawn below it. A target at or above the current height lands at once.
    if (targetY >= pos.y - JUMP_DESCENT) {
      const VEC_Vec target = {w->start.x + w->move.x, targetY, w->start.z + w->move.z};
      // Sets the position together with the facing the actor already has, so landing does not turn
      // it.
      SetActorWPosAll(w->actor, &target, GetActorFaceDir(w->actor));
      QJL_SndSEPlay(JUMP_LAND_SE);
      FldeffDust_Start(w->actor, w->effects);
      return TRUE;
    }
    pos.y -= JUMP_DESCENT;
    SetActorWPosValue(w->actor, &pos);
    return FALSE;
  }
  }
}

} // namespace QZ_NS
