// The departure and arrival halves of a warp through a door, stairs, a mat
// or a cave mouth, and the music rule each half applies.
#include "m2/warp_sequence.h"

#include "base/machine_mem.h"

#include "m2/actor_event.h"
#include "m2/field_actor.h"
#include "m2/field_action.h"
#include "m2/field_camera.h"
#include "m2/field_player.h"
#include "m2/field_snd.h"
#include "m2/field_snd_event.h"
#include "m2/field_transition.h"
#include "m2/field_warp_effect.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

// What a sequence step returns: WAIT to be called again later, END when the event is over,
// RUN_AGAIN when the step has changed and the next should follow.
enum : BOOL { WAIT = 0, END = 1, RUN_AGAIN = 2 };
enum : u16 { BGM_FADE_OUT_FRAMES = 30, BGM_FADE_IN_FRAMES = 6 };

// Holds a pointer to the caller's param, not a copy, so the param must outlive the event. The
// arrival and walk events do the same.
struct OutWork {
  u32 unused;
  WarpSequenceParam *param;
};
struct InWork {
  WarpSequenceParam *param;
};

// Indexed by the WARP_SEQ value from EventWarpSequence_GetRoutineIndex. Both tables must keep the
// same order, or a warp type would run another type's sequence.
QZ_MACHDATA static GameEventFunc sOutRoutines[] = {
    EventWarpSequenceOut_RunPlain,  EventWarpSequenceOut_RunGroundAnime, EventWarpSequenceOut_RunObjectAnime,
    EventWarpSequenceOut_RunAppear, EventWarpSequenceOut_RunCamera,      EventWarpSequenceOut_RunFadeSe,
};
QZ_MACHDATA static GameEventFunc sInRoutines[] = {
    EventWarpSequenceIn_RunPlain,       EventWarpSequenceIn_RunGroundAnime, EventWarpSequenceIn_RunObjectAnime,
    EventWarpSequence_CallbackSpinDown, EventWarpSequenceIn_RunCamera,      EventWarpSequenceIn_RunFadeSe,
};

// Several warp types share a sequence: 2 and 4 both give WARP_SEQ_OBJECT, so either departs by
// walking a tile. Types above 6 fall to the camera sequence, so the result is a valid index for
// any input.
u32 EventWarpSequence_GetRoutineIndex(u32 warpType) {
  switch (warpType) {
  case 0:
  case 1: return WARP_SEQ_PLAIN;
  case 2:
  case 4: return WARP_SEQ_OBJECT;
  case 3: return WARP_SEQ_GROUND;
  case 5: return WARP_SEQ_APPEAR;
  case 6: return WARP_SEQ_FADE_SE;
  default: return WARP_SEQ_CAMERA;
  }
}

// Chosen by departureType, while the arrival uses arrivalType, so a warp may leave one way and
// come in another.
GameEvent *EventWarpSequence_CreateOut(WarpSequenceParam *param) {
  GameEvent *event = GameEvent_Create(param->system, param->parent,
                                      sOutRoutines[EventWarpSequence_GetRoutineIndex(param->departureType)],
                                      sizeof(OutWork));
  OutWork *w = (OutWork *)GameEvent_GetData(event);
  w->unused = 0;
  w->param = param;
  return event;
}

GameEvent *EventWarpSequence_CreateIn(WarpSequenceParam *param) {
  const u32 index = EventWarpSequence_GetRoutineIndex(param->arrivalType);
  GameEvent *event = GameEvent_Create(param->system, param->parent, sInRoutines[index], sizeof(InWork));
  ((InWork *)GameEvent_GetData(event))->param = param;
  // The second argument is true only for an object arrival, the one that ends by walking the
  // player a tile forward.
  TryRespawnFollowActor(param->gameData, index == WARP_SEQ_OBJECT);
  return event;
}

static WarpSequenceParam *OutParam(void *work) { return ((OutWork *)work)->param; }
static WarpSequenceParam *InParam(void *work) { return ((InWork *)work)->param; }

// Moves to the next step and waits. Steps chain their sub-event first and then return through
// this.
static BOOL Next(int *seq) {
  ++*seq;
  return WAIT;
}

// ---------------------------------------------------------------- shared steps

static FieldSnd *Sound(WarpSequenceParam *p) { return GameData_GetFieldSoundSystem(p->gameData); }

// Sets musicChanged, which the arrival reads to decide whether to fade the music in.
void EventWarpSequenceOut_ChangeToZoneBGM(WarpSequenceParam *p) {
  FieldSnd_SetZoneBGM(Sound(p), p->gameData, p->dest.zone, p->newSeason);
  p->musicChanged = 1;
}

// TRUE needs all three: the persist check passes, the target zone's music is not overridden, and
// the player is not cycling while BGM_SURF_OVERRIDE plays. In the object departure TRUE leads to a
// plain fade-out without a change of zone music, and FALSE to the change.
BOOL EventWarpSequenceOut_ShouldKeepBGM(WarpSequenceParam *p) {
  if (!EventWarpSequenceOut_CheckISSPersist(p)) return FALSE;
  if (GameData_IsZoneBGMOverriden(p->gameData, p->dest.zone)) return FALSE;
  const BOOL cycling = FieldPlayerState_GetExState(GameData_GetPlayerState(p->gameData)) == PLAYER_EX_STATE_CYCLE;
  return !(cycling && FieldSnd_GetNowBGM(Sound(p)) == (s32)BGM_SURF_OVERRIDE);
}

// Sets musicFadeOut and leaves musicChanged alone, so the object arrival knows to bring the music
// back with a fade-in event.
void EventWarpSequenceOut_FadeOutBGM(GameEvent *event, WarpSequenceParam *p) {
  GameEvent_ChainNext(event, EventBGMFadeOut_Create(p->system, BGM_FADE_OUT_FRAMES));
  p->musicFadeOut = 1;
}

// A season change overrides the warp's own exit effect with 0.
void EventWarpSequenceOut_PlayTransition(GameEvent *event, WarpSequenceParam *p) {
  GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(p->system, p->field, p->seasonChange ? 0 : p->exitEffect, 0));
}

// On a season change the transition gets the first and new seasons and entranceEffect is ignored;
// otherwise both season arguments are 0.
void EventWarpSequenceIn_PlayTransition(GameEvent *event, WarpSequenceParam *p) {
  if (p->seasonChange)
    GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(p->system, p->field, TRANSITION_SEASON, 0, 0, p->firstSeason,
                                                  p->newSeason));
  else
    GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(p->system, p->field, p->entranceEffect, 0, 1, 0, 0));
}

void EventWarpSequenceIn_FadeInBGM(WarpSequenceParam *p) { FieldSnd_FadeInImmediate(Sound(p), p->gameData); }

// Unlike the immediate fade-in, this is an event chained to the sequence.
void EventWarpSequenceIn_ChainBGMFadeIn(GameEvent *event, WarpSequenceParam *p) {
  GameEvent_ChainNext(event, EventBGMFadeIn_Create(p->system, BGM_FADE_IN_FRAMES));
}

void EventWarpSequenceIn_ShowPlaceName(WarpSequenceParam *p) {
  PlaceName_OnZoneChange(Field_GetPlaceName(p->field), p->dest.zone);
}

// Null without a field or without a player in it, so callers must test the result.
static FieldActor *PlayerActor(Field *field) {
  return field && Field_HasPlayer(field) ? FieldPlayer_GetActor(Field_GetPlayer(field)) : nullptr;
}

// Leaves walkTask untouched when there is no player actor; EventWarpSequence_UpdateTCB takes a
// null task as finished.
void EventWarpSequence_StartWalkTask(WarpSequenceParam *p) {
  FieldActor *actor = PlayerActor(p->field);
  if (!actor) return;
  p->walkTask = FieldAcmdTCB_CreateWalkOneTile(actor, FieldPlayer_GetFaceDir(Field_GetPlayer(p->field)));
  // With a partner along, its movement-disabled flag is cleared as the player sets off, so that
  // flag does not hold the partner back.
  if (!GameData_CheckPairFlag(p->gameData)) return;
  if (FieldActor *partner = FindFieldActor(Field_GetActorSystem(p->field), PAIR_ACTOR_ID))
    ClearActorMovementFlag(partner, FLDACT_MV_DISABLED);
}

// Returns FALSE while the step is still running. On the end it removes the task and nulls the
// pointer, so another call returns TRUE without removing it twice.
BOOL EventWarpSequence_UpdateTCB(WarpSequenceParam *p) {
  FieldAcmdTCB *task = (FieldAcmdTCB *)p->walkTask;
  if (task && !FieldAcmdTCB_CheckEnded(task)) return FALSE;
  if (task) FieldAcmdTCB_Remove(task);
  p->walkTask = nullptr;
  return TRUE;
}

struct WalkWork {
  WarpSequenceParam *param;
};

// The walk task starts here, before the event exists; the event's callback only polls for its end.
GameEvent *EventWarpSequence_CreateWalkEvent(GameSystem *system, WarpSequenceParam *param) {
  EventWarpSequence_StartWalkTask(param);
  GameEvent *event = GameEvent_Create(system, nullptr, EventWarpSequence_WalkTaskCallback, sizeof(WalkWork));
  ((WalkWork *)GameEvent_GetData(event))->param = param;
  return event;
}

BOOL EventWarpSequence_WalkTaskCallback(GameEvent *, int *, void *work) {
  return EventWarpSequence_UpdateTCB(((WalkWork *)work)->param) ? END : WAIT;
}

// Silent when the exit effect is TRANSITION_BUILDING.
static void DoorSound(WarpSequenceParam *p) {
  if (p->exitEffect != TRANSITION_BUILDING) QJL_SndSEPlay(SE_WARP_DOOR);
}

// ---------------------------------------------------------------- departures

BOOL EventWarpSequenceOut_RunPlain(GameEvent *event, int *seq, void *work) {
  WarpSequenceParam *p = OutParam(work);
  // All the work happens in step 0, and the next call ends the event. The other one-step
  // departures have the same shape.
  if (*seq != 0) return END;
  EventWarpSequenceOut_ChangeToZoneBGM(p);
  DoorSound(p);
  EventWarpSequenceOut_PlayTransition(event, p);
  return Next(seq);
}

// Leaves everything to the entrance effect event; neither music flag is set in this routine
// itself.
BOOL EventWarpSequenceOut_RunGroundAnime(GameEvent *event, int *seq, void *work) {
  if (*seq != 0) return END;
  GameEvent_ChainNext(event, EntranceEffect_CreateB(OutParam(work)));
  return Next(seq);
}

BOOL EventWarpSequenceOut_RunObjectAnime(GameEvent *event, int *seq, void *work) {
  WarpSequenceParam *p = OutParam(work);
  switch (*seq) {
  case 0:
    // The music is settled before the walk begins, and exactly one of the two music flags is set
    // here for the arrival to read.
    if (EventWarpSequenceOut_ShouldKeepBGM(p)) EventWarpSequenceOut_FadeOutBGM(event, p);
    else EventWarpSequenceOut_ChangeToZoneBGM(p);
    EventWarpSequence_StartWalkTask(p);
    return Next(seq);
  case 1:
    // The door sound and the transition wait until the walk is over, so the screen does not go
    // while the player is still stepping.
    if (!EventWarpSequence_UpdateTCB(p)) return WAIT;
    DoorSound(p);
    EventWarpSequenceOut_PlayTransition(event, p);
    return Next(seq);
  default: return END;
  }
}

BOOL EventWarpSequenceOut_RunAppear(GameEvent *event, int *seq, void *work) {
  WarpSequenceParam *p = OutParam(work);
  if (*seq != 0) return END;
  GameEvent_ChainNext(event, EventDig_CreateRisingSpin(event, p->system, p->field));
  return Next(seq);
}

// Any active camera delay is finished before the entrance effect is chained. Without one, step 0
// jumps to step 2 and the bind is not cleared.
BOOL EventWarpSequenceOut_RunCamera(GameEvent *event, int *seq, void *work) {
  WarpSequenceParam *p = OutParam(work);
  FieldCamera *camera = Field_GetCameraSystem(p->field);
  const BOOL delays = camera && FieldCamera_SupportsDelay(camera);
  switch (*seq) {
  case 0:
    if (delays && FieldCamera_IsDelayActive(camera)) {
      FieldCamera_FinishDelay(camera);
      *seq = 1;
    } else {
      *seq = 2;
    }
    return RUN_AGAIN;
  case 1:
    // Polls until the delay has run out, since step 0 has just asked for it to finish; the bind is
    // cleared only after that.
    if (delays && FieldCamera_IsDelayActive(camera)) return WAIT;
    if (camera) FieldCamera_ClearBind(camera);
    *seq = 2;
    return RUN_AGAIN;
  case 2:
    *seq = 3;
    // The step is already 3 at this point, so the sequence ends on the next call whether or not an
    // effect event was created.
    if (GameEvent *sub = EntranceEffect_CreateB(p)) {
      GameEvent_ChainNext(event, sub);
      return RUN_AGAIN;
    }
    return RUN_AGAIN;
  default: return END;
  }
}

// Uses TRANSITION_BUILDING whatever exitEffect and seasonChange say, with its own sound in place
// of the door sound.
BOOL EventWarpSequenceOut_RunFadeSe(GameEvent *event, int *seq, void *work) {
  WarpSequenceParam *p = OutParam(work);
  if (*seq != 0) return END;
  EventWarpSequenceOut_ChangeToZoneBGM(p);
  QJL_SndSEPlay(SE_WARP_FADE);
  GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(p->system, p->field, TRANSITION_BUILDING, 0));
  return Next(seq);
}

// ---------------------------------------------------------------- arrivals

BOOL EventWarpSequenceIn_RunPlain(GameEvent *event, int *seq, void *work) {
  WarpSequenceParam *p = InParam(work);
  if (*seq == 0) {
    // Fades in only if the departure switched the zone music.
    if (p->musicChanged) EventWarpSequenceIn_FadeInBGM(p);
    EventWarpSequenceIn_PlayTransition(event, p);
    return Next(seq);
  }
  // The place name comes in the last step, after the transition chained in step 0. The other
  // arrivals keep this order.
  EventWarpSequenceIn_ShowPlaceName(p);
  return END;
}

BOOL EventWarpSequenceIn_RunGroundAnime(GameEvent *event, int *seq, void *work) {
  WarpSequenceParam *p = InParam(work);
  if (*seq == 0) {
    GameEvent_ChainNext(event, EntranceEffect_CreateA(p));
    return Next(seq);
  }
  EventWarpSequenceIn_ShowPlaceName(p);
  return END;
}

// Four steps: transition, music, one tile forward, place name. The walk comes after the
// transition, so it can be seen.
BOOL EventWarpSequenceIn_RunObjectAnime(GameEvent *event, int *seq, void *work) {
  WarpSequenceParam *p = InParam(work);
  switch (*seq) {
  case 0: EventWarpSequenceIn_PlayTransition(event, p); return Next(seq);
  case 1:
    // A changed track is faded in at once; a track that was only faded out gets a fade-in event.
    // With neither flag set the music is left alone.
    if (p->musicChanged) EventWarpSequenceIn_FadeInBGM(p);
    else if (p->musicFadeOut) EventWarpSequenceIn_ChainBGMFadeIn(event, p);
    return Next(seq);
  case 2: GameEvent_ChainNext(event, CallMoveOneTileFrontEvent(p->system, p->field)); return Next(seq);
  default: EventWarpSequenceIn_ShowPlaceName(p); return END;
  }
}

// Stands in the arrival table at the place where the departure table has
// EventWarpSequenceOut_RunAppear: rising spin out, spin down in.
BOOL EventWarpSequence_CallbackSpinDown(GameEvent *event, int *seq, void *work) {
  WarpSequenceParam *p = InParam(work);
  if (*seq == 0) {
    GameEvent_ChainNext(event, EventPlayerSpinDown_Create(event, p->system, p->field));
    return Next(seq);
  }
  EventWarpSequenceIn_ShowPlaceName(p);
  return END;
}

// Passes seq straight through, so both steps of the ground arrival run under this event.
BOOL EventWarpSequenceIn_RunCamera(GameEvent *event, int *seq, void *work) {
  return EventWarpSequenceIn_RunGroundAnime(event, seq, work);
}

BOOL EventWarpSequenceIn_RunFadeSe(GameEvent *event, int *seq, void *work) {
  WarpSequenceParam *p = InParam(work);
  switch (*seq) {
  case 0:
    if (p->musicChanged) EventWarpSequenceIn_FadeInBGM(p);
    return Next(seq);
  case 1:
    // Mirrors the departure: TRANSITION_BUILDING is fixed here too, so entranceEffect and the
    // seasons have no say.
    GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(p->system, p->field, TRANSITION_BUILDING, 0, 0, 0, 0));
    return Next(seq);
  default: EventWarpSequenceIn_ShowPlaceName(p); return END;
  }
}

} // namespace QZ_NS
