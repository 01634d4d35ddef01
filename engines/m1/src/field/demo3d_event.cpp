// The 3D demo event, command lists run on one actor, the player's one-tile
// step, an actor's jump and the resident actors' stop before a zone change.
#include "m1/demo3d_event.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "fx/fx.h"

#include "host/asset.h"

#include "m1/ev_time.h"
#include "m1/field_actor.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/fldeff_oneshot.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/play_time.h"
#include "m1/player_info.h"
#include "m1/proc.h"
#include "m1/rtc_cache.h"
#include "m1/snd.h"

namespace QZ_NS {

// Each list's end slot is filled here, not from the image.
QZ_MACHDATA static WalkList demo3d_event_WALK_LISTS[4] = {
    {{}, {ACMD_LIST_END, 0}}, {{}, {ACMD_LIST_END, 0}}, {{}, {ACMD_LIST_END, 0}}, {{}, {ACMD_LIST_END, 0}}};
// The order of the lists is the facing order: GetOneTileWalkList uses the facing, 0 to 3, directly
// as the index.
QZ_ASSET(QZ_GAME_CODE, "demo3d_event_ACMD_QUEUE_WALK_N_8F", demo3d_event_WALK_LISTS[0].commands, "u16*2")
QZ_ASSET(QZ_GAME_CODE, "demo3d_event_ACMD_QUEUE_WALK_S_8F", demo3d_event_WALK_LISTS[1].commands, "u16*2")
QZ_ASSET(QZ_GAME_CODE, "demo3d_event_ACMD_QUEUE_WALK_W_8F", demo3d_event_WALK_LISTS[2].commands, "u16*2")
QZ_ASSET(QZ_GAME_CODE, "demo3d_event_ACMD_QUEUE_WALK_E_8F", demo3d_event_WALK_LISTS[3].commands, "u16*2")
QZ_MACHDATA static FX_fx32 demo3d_event_JUMP_ANY_HEIGHT_TABLE[JUMP_HEIGHT_STEPS];
QZ_ASSET(QZ_GAME_CODE, "demo3d_event_JUMP_ANY_HEIGHT_TABLE", demo3d_event_JUMP_ANY_HEIGHT_TABLE, "fx32")
QZ_MACHDATA static PROC_FUNCTIONS demo3d_event_sDemoProc = {Demo3D_Init, Demo3D_Main, Demo3D_Exit};

namespace {

enum : u16 { JUMP_SE = 1374, LAND_SE = 1659 };
// Values are fixed point with 12 fractional bits, so 0x1000 is 1.0; the fall is 8.0 per call.
enum : FX_fx32 { FX_ONE = 0x1000, JUMP_FALL = 8 * FX_ONE, JUMP_DIVISOR = 15 * FX_ONE };
enum : u8 { WAIT_PLAYER = 1 };

// ---------------------------------------------------------------- the 3D demo

struct Demo3DWork {
  GSYS *gsys;
  GameCommSys *comm;
  SeqLoadParam param;
  // Holds the pause state found at the start, so that the event puts back that state rather than
  // simply clearing it.
  u8 wasPaused;
};

// Pauses game communication and, if it is running, asks it to exit and waits in state 1 until it
// has stopped. State 2 queues the demo process; the last state waits for the process manager to
// return to 0 and then restores the pause setting. With no communication system, or one not
// running, state 1 is skipped.
int Event3DDemo_Callback(GameEvent *, int *seq, void *work) {
  Demo3DWork *w = (Demo3DWork *)work;
  switch (*seq) {
    case 0:
      w->wasPaused = (u8)GSYS_IsGameCommPaused(w->gsys);
      GSYS_SetGameCommPaused(w->gsys, TRUE);
      if (w->comm && GameCommSys_BootCheck(w->comm)) {
        GameCommSys_ExitReq(w->comm);
        *seq = 1;
      } else {
        *seq = 2;
      }
      return GAME_EVENT_CONTINUE;
    case 1:
      if (!GameCommSys_BootCheck(w->comm)) *seq = 2;
      return GAME_EVENT_CONTINUE;
    case 2:
      // The process receives a pointer into this event's work, so the event must stay alive while
      // the demo runs; the wait in the last state sees to that.
      GSYS_QueueProc(w->gsys, DEMO3D_OVERLAY, &demo3d_event_sDemoProc, &w->param);
      *seq = 3;
      return GAME_EVENT_CONTINUE;
    default:
      if (GSYS_GetProcMgrState(w->gsys) != 0) return GAME_EVENT_CONTINUE;
      GSYS_SetGameCommPaused(w->gsys, w->wasPaused);
      return GAME_EVENT_FINISHED;
  }
}

// ---------------------------------------------------------------- action calls

int EventActionCall_Callback(GameEvent *, int *seq, void *work) {
  ActionCallWork *w = (ActionCallWork *)work;
  if (*seq == 0) {
    FldActor *actor = EventActionCall_FindActor(Field_GetActorSystem(w->field), w->actorId);
    // A missing actor or a null list ends the event on its first call. CallMoveOneTileFrontEvent
    // relies on this when it has no list for the facing.
    if (!actor || !w->commands) return GAME_EVENT_FINISHED;
    EventActionCall_AddTCB(w, FieldAcmdTCB_Create(actor, w->commands));
    *seq = 1;
    return GAME_EVENT_CONTINUE;
  }
  // The first call only starts the task; from the second call on the tasks are polled until none
  // is left running.
  return EventActionCall_UpdateTCBs(w) ? GAME_EVENT_CONTINUE : GAME_EVENT_FINISHED;
}

// ---------------------------------------------------------------- the jump

struct ActorJumpWork {
  FieldEffects *effects;
  FldActor *actor;
  u16 frame;
  VEC_Vec start, distance;
};

// The share of the distance covered at a frame, distance * frame / 15. For a distance of 30.0,
// frame 4 gives 8.0 and frame 15 the full 30.0.
FX_fx32 Along(FX_fx32 distance, u16 frame) { return FX_Div(FX_Mul(distance, (FX_fx32)frame * FX_ONE), JUMP_DIVISOR); }

// The jump has two phases. State 0 rebuilds the position from the start each call, adding a height
// from the table and a share of the horizontal distance. State 1 drops the actor to the end
// height, then places it exactly on the end point with the landing sound and dust.
int EventActorJump_Callback(GameEvent *, int *seq, void *work) {
  ActorJumpWork *w = (ActorJumpWork *)work;
  if (*seq == 0) {
    VEC_Vec at = w->start;
    // The height uses the frame before it advances, and the horizontal share below uses the frame
    // after it, so the first call already moves the actor sideways. The remainder keeps the index
    // inside the table.
    at.y += demo3d_event_JUMP_ANY_HEIGHT_TABLE[w->frame % JUMP_HEIGHT_STEPS];
    w->frame += 2;
    at.x += Along(w->distance.x, w->frame);
    at.z += Along(w->distance.z, w->frame);
    SetActorWPosValue(w->actor, &at);
    if (w->frame > JUMP_HEIGHT_STEPS - 1) *seq = 1;
    return GAME_EVENT_CONTINUE;
  }
  VEC_Vec at;
  CopyActorWPos(w->actor, &at);
  const FX_fx32 endY = w->start.y + w->distance.y;
  // Another full drop is made only if it stays above the end height. From 20.0 down to 0 the
  // heights are 12.0 and 4.0, and the next call lands. An end at or above the current height lands
  // at once.
  if (at.y - JUMP_FALL > endY) {
    at.y -= JUMP_FALL;
    SetActorWPosValue(w->actor, &at);
    return GAME_EVENT_CONTINUE;
  }
  // The end is computed from start and distance rather than from the current position, so rounding
  // in the steps above does not leave the actor off its target.
  const VEC_Vec end = {w->start.x + w->distance.x, endY, w->start.z + w->distance.z};
  SetActorWPosAll(w->actor, &end, GetActorFaceDir(w->actor));
  QJL_SndSEPlay(LAND_SE);
  FldeffDust_Start(w->actor, w->effects);
  return GAME_EVENT_FINISHED;
}

// ---------------------------------------------------------------- resident actors

struct PrepareResidentWork {
  GSYS *gsys;
  Field *field;
  GameData *gameData;
  // Bit set of what the event still waits for; WAIT_PLAYER is the bit used here.
  u8 waiting;
};

// Stops the actors, but lets a player in the middle of a movement command finish it first. State 1
// waits for that command and then stops the player too.
int EventPrepareResidentActors_Callback(GameEvent *, int *seq, void *work) {
  PrepareResidentWork *w = (PrepareResidentWork *)work;
  FldActSys *actors = Field_GetActorSystem(w->field);
  FldActor *player = actors ? FindPlayerFieldActor(actors) : nullptr;
  switch (*seq) {
    case 0:
      // The general stop comes before the player is enabled again; the other way round it would
      // halt the player in the middle of the command and the wait would have nothing to end it.
      if (actors) DisableAllActorsMovement(actors);
      if (player && !FldAct_CheckAcmdEnd(player)) {
        EnableActorMovement(player);
        w->waiting |= WAIT_PLAYER;
      }
      *seq = 1;
      return GAME_EVENT_CONTINUE;
    case 1:
      // A player that can no longer be found also clears the bit, so the event does not wait for
      // an actor that is gone.
      if ((w->waiting & WAIT_PLAYER) && (!player || FldAct_CheckAcmdEnd(player))) {
        if (player) DisableActorMovement(player);
        w->waiting &= (u8)~WAIT_PLAYER;
      }
      if (!(w->waiting & WAIT_PLAYER)) *seq = 2;
      return GAME_EVENT_CONTINUE;
    default:
      return GAME_EVENT_FINISHED;
  }
}

}  // namespace

// ---------------------------------------------------------------- sequence parameters

void CreateSeqLoadParam(SeqLoadParam *out, GSYS *gsys, u32 demo, u32 option, u32 hour, u32 minute, u32 season) {
  // Clears the fields that are not set below. The narrowing casts keep the low byte of option,
  // hour and minute.
  std::memset(out, 0, sizeof *out);
  out->gsys = gsys;
  out->demo = (s32)demo;
  out->option = (u8)option;
  out->hour = (u8)hour;
  out->minute = (u8)minute;
  const u32 sex = getTrainerGender((const PlayerInfo *)GetGameDataPlayerInfo(GSYS_GetGameData(gsys)));
  // Season and gender share one byte: the season in the low seven bits, the gender in the top one.
  // Season 2 with gender 1 gives 0x82.
  out->seasonSex = (u8)((season & 0x7F) | ((sex & 1) << 7));
}

void SetupPlaySequenceEventRealTime(SeqLoadParam *out, GSYS *gsys, u32 demo, u32 option) {
  RTC_Time now;
  RTC_GetCachedTime(&now);
  CreateSeqLoadParam(out, gsys, demo, option, now.hour, now.minute, Season_GetRealTime());
}

// Takes hour, minute and season from the game's data instead of the clock. Only the low byte of
// demo is kept, so 0x103 becomes 3.
void SetupPlaySequenceEventGameTime(SeqLoadParam *out, GSYS *gsys, u32 demo, u32 option) {
  GameData *gd = GSYS_GetGameData(gsys);
  CreateSeqLoadParam(out, gsys, demo & 0xFF, option, getCurrentHour(gd), getCurrentMinute(gd), GameData_GetSeason(gd));
}

GameEvent *Event3DDemo_Create(GSYS *gsys, GameEvent *, u32 demo, u32 option, u32 realTime) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, Event3DDemo_Callback, sizeof(Demo3DWork));
  Demo3DWork *w = (Demo3DWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  w->gsys = gsys;
  w->comm = GSYS_GetGameCommSystem(gsys);
  // The time source is read when the event is created, so the demo shows the time of creation even
  // if state 1 has to wait.
  if (realTime)
    SetupPlaySequenceEventRealTime(&w->param, gsys, demo, option);
  else
    SetupPlaySequenceEventGameTime(&w->param, gsys, demo, option);
  // The broadcast goes out at creation, before the event has run.
  if (demo == DEMO3D_FERRIS_WHEEL) GameBeacon_BroadcastFerrisWheel();
  return event;
}

// ---------------------------------------------------------------- action calls

GameEvent *EventActionCall_Create(GSYS *gsys, Field *field, u16 actorId, const AcmdListEntry *commands) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventActionCall_Callback, sizeof(ActionCallWork));
  ActionCallWork *w = (ActionCallWork *)GameEvent_GetData(event);
  w->gsys = gsys;
  w->field = field;
  w->gameData = GSYS_GetGameData(gsys);
  w->actorId = actorId;
  w->commands = commands;
  // EventActionCall_AddTCB takes a null slot for a free one, so the slots must be cleared before
  // the callback first runs.
  EventActionCall_ClearTCBs(w);
  return event;
}

// Two ids are reserved: ACTION_CALL_NONE finds nothing, and ACTION_CALL_BY_MOVE_CODE searches by
// movement code instead of by id. Callers must handle a null result.
FldActor *EventActionCall_FindActor(FldActSys *actors, u16 id) {
  if (!actors || id == ACTION_CALL_NONE) return nullptr;
  if (id == ACTION_CALL_BY_MOVE_CODE) return FindActorByMoveCode(actors, ACTION_CALL_MOVE_CODE);
  return FindFieldActor(actors, id);
}

void EventActionCall_ClearTCBs(ActionCallWork *work) {
  for (QJL_TCB *&slot : work->tasks) slot = nullptr;
}

// A ninth task finds no slot and is not kept.
void EventActionCall_AddTCB(ActionCallWork *work, QJL_TCB *task) {
  for (QJL_TCB *&slot : work->tasks)
    if (!slot) {
      slot = task;
      return;
    }
}

// Removes the tasks that have ended and returns TRUE while at least one still runs. Clearing the
// slot keeps a removed task from being polled or removed again.
BOOL EventActionCall_UpdateTCBs(ActionCallWork *work) {
  BOOL running = FALSE;
  for (QJL_TCB *&slot : work->tasks) {
    if (!slot) continue;
    if (!FieldAcmdTCB_CheckEnded(slot)) {
      running = TRUE;
      continue;
    }
    FieldAcmdTCB_Remove(slot);
    slot = nullptr;
  }
  return running;
}

// ---------------------------------------------------------------- one tile ahead

const AcmdListEntry *GetOneTileWalkList(s32 facing) {
  // The bounds test protects the table index; callers take null to mean that there is no step to
  // make.
  if (facing < 0 || facing > 3) return nullptr;
  return demo3d_event_WALK_LISTS[facing].commands;
}

GameEvent *CallMoveOneTileFrontEvent(GSYS *gsys, Field *field) {
  FieldPlayer *player = Field_GetPlayer(field);
  const AcmdListEntry *list = player ? GetOneTileWalkList(FieldPlayer_GetFaceDir(player)) : nullptr;
  return EventActionCall_Create(gsys, field, FLDACT_PLAYER_ID, list);
}

// Starts the step without an event and hands the task to the caller, who is expected to poll it
// with FieldAcmdTCB_CheckEndAndRemove. Null means that no step was started.
QJL_TCB *FieldAcmdTCB_CreatePlayerWalkOneTile(Field *field) {
  FieldPlayer *player = Field_GetPlayer(field);
  FldActor *actor = player ? FieldPlayer_GetActor(player) : nullptr;
  const AcmdListEntry *list = player ? GetOneTileWalkList(FieldPlayer_GetFaceDir(player)) : nullptr;
  if (!actor || !list) return nullptr;
  // The actor's current command is released before the new list starts. This comes after the null
  // checks, so a refused call leaves the actor as it was.
  FldAct_FreeAcmd(actor);
  return FieldAcmdTCB_Create(actor, list);
}

// TRUE means that the task has been removed, so the caller must not use the pointer again.
BOOL FieldAcmdTCB_CheckEndAndRemove(QJL_TCB *task) {
  if (!FieldAcmdTCB_CheckEnded(task)) return FALSE;
  FieldAcmdTCB_Remove(task);
  return TRUE;
}

// ---------------------------------------------------------------- the jump and resident actors

GameEvent *EventActorJump_Create(GSYS *gsys, FldActor *actor, const VEC_Vec *start, const VEC_Vec *end) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventActorJump_Callback, sizeof(ActorJumpWork));
  ActorJumpWork *w = (ActorJumpWork *)GameEvent_GetData(event);
  w->effects = Field_GetFieldEffects((Field *)GSYS_GetField(gsys));
  w->actor = actor;
  w->frame = 0;
  w->start = *start;
  // The callback works with the difference end - start, so neither of the caller's vectors is
  // needed after this call.
  VEC_Subtract(end, start, &w->distance);
  // The sound starts when the event is created, not on its first frame.
  QJL_SndSEPlay(JUMP_SE);
  return event;
}

GameEvent *CallEventPrepareResidentActorsForZoneChange(GSYS *gsys, Field *field) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventPrepareResidentActors_Callback, sizeof(PrepareResidentWork));
  *(PrepareResidentWork *)GameEvent_GetData(event) = {gsys, field, GSYS_GetGameData(gsys), 0};
  return event;
}

}  // namespace QZ_NS
