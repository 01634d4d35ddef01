// The ways out of and into a zone around a warp's map change: the music,
// the warp sound, the door walk, the camera and the screen transition each
// variant runs, and the place name shown on arrival.
#include "m1/demo3d_event.h"
#include "m1/warp_sequence.h"

#include "m1/field_camera.h"
#include "m1/field_snd.h"
#include "m1/field_snd_event.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/iss.h"
#include "m1/place_name.h"
#include "m1/snd.h"

namespace QZ_NS {

namespace {

enum : u32 {
  EX_STATE_CYCLING = 1,
  OUT_TRANSITION_QUIET = 2,  // the zone pair's transition that plays no warp sound
  TRANSITION_FADE = 2,
  TRANSITION_SEASON = 3,
  BGM_FADE_OUT_FRAMES = 30,
  BGM_FADE_IN_FRAMES = 6,
};

WarpSequenceParams *OutParams(void *work) { return ((WarpSequenceOutWork *)work)->params; }
WarpSequenceParams *InParams(void *work) { return ((WarpSequenceInWork *)work)->params; }
FieldSnd *Sound(WarpSequenceParams *p) { return (FieldSnd *)GameData_GetFieldSoundSystem(p->gd); }

int Next(int *seq) {
  ++*seq;
  return GAME_EVENT_CONTINUE;
}

void WarpSound(WarpSequenceParams *p) {
  if (p->outType != OUT_TRANSITION_QUIET) QJL_SndSEPlay(SE_WARP);
}

GameEventFunc OutVariant(u32 variant) {
  switch (variant) {
    case WARP_SEQ_GROUND: return EventWarpSequenceOut_RunGroundAnime;
    case WARP_SEQ_OBJECT: return EventWarpSequenceOut_RunObjectAnime;
    case WARP_SEQ_APPEAR: return EventWarpSequenceOut_RunAppear;
    case WARP_SEQ_CAMERA: return EventWarpSequenceOut_RunCamera;
    case WARP_SEQ_FADE_SE: return EventWarpSequenceOut_RunFadeSe;
    default: return EventWarpSequenceOut_RunPlain;
  }
}

GameEventFunc InVariant(u32 variant) {
  switch (variant) {
    case WARP_SEQ_GROUND: return EventWarpSequenceIn_RunGroundAnime;
    case WARP_SEQ_OBJECT: return EventWarpSequenceIn_RunObjectAnime;
    case WARP_SEQ_APPEAR: return EventWarpSequence_CallbackSpinDown;
    case WARP_SEQ_CAMERA: return EventWarpSequenceIn_RunCamera;
    case WARP_SEQ_FADE_SE: return EventWarpSequenceIn_RunFadeSe;
    default: return EventWarpSequenceIn_RunPlain;
  }
}

// An arrival whose only steps are one chained event, then the place name.
int ChainThenName(GameEvent *event, int *seq, WarpSequenceParams *p, GameEvent *step) {
  if (*seq == 0) {
    GameEvent_ChainNext(event, step);
    return Next(seq);
  }
  EventWarpSequenceIn_ShowPlaceName(p);
  return GAME_EVENT_FINISHED;
}

}  // namespace

u32 EventWarpSequence_GetVariant(u32 type) {
  switch (type) {
    case 0:
    case 1: return WARP_SEQ_PLAIN;
    case 3: return WARP_SEQ_GROUND;
    case 2:
    case 4: return WARP_SEQ_OBJECT;
    case 5: return WARP_SEQ_APPEAR;
    case 6: return WARP_SEQ_FADE_SE;
    default: return WARP_SEQ_CAMERA;
  }
}

GameEvent *EventWarpSequence_CreateOut(WarpSequenceParams *p) {
  GameEvent *event = GameEvent_Create(p->gsys, p->parent, OutVariant(EventWarpSequence_GetVariant(p->exitKind)),
                                      sizeof(WarpSequenceOutWork));
  auto *work = (WarpSequenceOutWork *)GameEvent_GetData(event);
  work->reserved = 0;
  work->task = nullptr;
  work->params = p;
  return event;
}

GameEvent *EventWarpSequence_CreateIn(WarpSequenceParams *p) {
  GameEvent *event = GameEvent_Create(p->gsys, p->parent, InVariant(EventWarpSequence_GetVariant(p->arrivalKind)),
                                      sizeof(WarpSequenceInWork));
  ((WarpSequenceInWork *)GameEvent_GetData(event))->params = p;
  return event;
}

// ---------------------------------------------------------------- the shared steps

void EventWarpSequenceOut_ChangeToZoneBGM(WarpSequenceParams *p) {
  FieldSnd_SetZoneBGM(Sound(p), p->gd, p->destination.zone, p->newSeason);
  p->musicChanged = 1;
}

void EventWarpSequenceOut_PlayTransition(WarpSequenceParams *p, GameEvent *event) {
  GameEvent_ChainNext(event,
                      CallFieldMapEntranceOutTransitionDefault(p->gsys, p->field, p->seasonBanner ? 0 : p->outType, 0));
}

BOOL EventWarpSequenceOut_CheckISSPersist(WarpSequenceParams *p) {
  ISSDungeonSys *dungeon = ISS_GetDungeonSys(GameSystem_GetISS(p->gsys));
  return dungeon && ISSDungeonSys_IsEnabled(dungeon) && ISSDungeonSys_IsZoneRegist(dungeon, p->sourceZone) &&
         ISSDungeonSys_IsZoneRegist(dungeon, p->destination.zone);
}

u32 EventWarpSequenceOut_GetPlayerExState(WarpSequenceParams *p) {
  return FieldPlayerState_GetExState(GameData_GetPlayerState(p->gd));
}

BOOL EventWarpSequenceOut_ShouldKeepBGM(WarpSequenceParams *p) {
  if (!EventWarpSequenceOut_CheckISSPersist(p)) return FALSE;
  if (GameData_IsZoneBGMOverriden(p->gd, p->destination.zone)) return FALSE;
  return !(EventWarpSequenceOut_GetPlayerExState(p) == EX_STATE_CYCLING &&
           FieldSnd_GetNowBGM(Sound(p)) == (s32)BGM_CYCLING);
}

void EventWarpSequenceOut_FadeOutBGM(WarpSequenceParams *p, GameEvent *event) {
  GameEvent_ChainNext(event, EventBGMFadeOut_Create(p->gsys, BGM_FADE_OUT_FRAMES));
  p->musicFaded = 1;
}

void EventWarpSequenceIn_FadeInBGM(WarpSequenceParams *p) { FieldSnd_FadeInImmediate(Sound(p), p->gd); }

void EventWarpSequenceIn_PlayTransition(WarpSequenceParams *p, GameEvent *event) {
  GameEvent *in = p->seasonBanner ? CallFieldMapEntranceInTransition(p->gsys, p->field, TRANSITION_SEASON, 0, 0,
                                                                     p->nextSeason, p->newSeason)
                                  : CallFieldMapEntranceInTransition(p->gsys, p->field, p->inType, 0, 1, 0, 0);
  GameEvent_ChainNext(event, in);
}

void EventWarpSequenceIn_ChainBGMFadeIn(WarpSequenceParams *p, GameEvent *event) {
  GameEvent_ChainNext(event, EventBGMFadeIn_Create(p->gsys, BGM_FADE_IN_FRAMES));
}

void EventWarpSequenceIn_ShowPlaceName(WarpSequenceParams *p) {
  PlaceName_OnZoneChange(Field_GetPlaceName(p->field), p->destination.zone);
}

// ---------------------------------------------------------------- out

int EventWarpSequenceOut_RunPlain(GameEvent *event, int *seq, void *work) {
  WarpSequenceParams *p = OutParams(work);
  if (*seq != 0) return GAME_EVENT_FINISHED;
  EventWarpSequenceOut_ChangeToZoneBGM(p);
  WarpSound(p);
  EventWarpSequenceOut_PlayTransition(p, event);
  return Next(seq);
}

int EventWarpSequenceOut_RunGroundAnime(GameEvent *event, int *seq, void *work) {
  if (*seq != 0) return GAME_EVENT_FINISHED;
  GameEvent_ChainNext(event, EntranceEffect_CreateB(OutParams(work)));
  return Next(seq);
}

int EventWarpSequenceOut_RunObjectAnime(GameEvent *event, int *seq, void *work) {
  auto *w = (WarpSequenceOutWork *)work;
  WarpSequenceParams *p = w->params;
  switch (*seq) {
    case 0:
      if (EventWarpSequenceOut_ShouldKeepBGM(p)) EventWarpSequenceOut_FadeOutBGM(p, event);
      else EventWarpSequenceOut_ChangeToZoneBGM(p);
      w->task = FieldAcmdTCB_CreatePlayerWalkOneTile(p->field);
      return Next(seq);
    case 1:
      if (!FieldAcmdTCB_CheckEndAndRemove(w->task)) return GAME_EVENT_CONTINUE;
      w->task = nullptr;
      WarpSound(p);
      EventWarpSequenceOut_PlayTransition(p, event);
      return Next(seq);
    default: return GAME_EVENT_FINISHED;
  }
}

int EventWarpSequenceOut_RunAppear(GameEvent *event, int *seq, void *work) {
  WarpSequenceParams *p = OutParams(work);
  if (*seq != 0) return GAME_EVENT_FINISHED;
  GameEvent_ChainNext(event, EventDig_CreateRisingSpin(nullptr, p->gsys, p->field));
  return Next(seq);
}

int EventWarpSequenceOut_RunCamera(GameEvent *event, int *seq, void *work) {
  WarpSequenceParams *p = OutParams(work);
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
      return GAME_EVENT_RUN_AGAIN;
    case 1:
      if (delays && FieldCamera_IsDelayActive(camera)) return GAME_EVENT_CONTINUE;
      if (delays) FieldCamera_ClearBind(camera);
      *seq = 2;
      return GAME_EVENT_RUN_AGAIN;
    case 2:
      GameEvent_ChainNext(event, EntranceEffect_CreateB(p));
      *seq = 3;
      return GAME_EVENT_RUN_AGAIN;
    default: return GAME_EVENT_FINISHED;
  }
}

int EventWarpSequenceOut_RunFadeSe(GameEvent *event, int *seq, void *work) {
  WarpSequenceParams *p = OutParams(work);
  if (*seq != 0) return GAME_EVENT_FINISHED;
  EventWarpSequenceOut_ChangeToZoneBGM(p);
  QJL_SndSEPlay(SE_WARP_FADE);
  GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(p->gsys, p->field, TRANSITION_FADE, 0));
  return Next(seq);
}

// ---------------------------------------------------------------- in

int EventWarpSequenceIn_RunPlain(GameEvent *event, int *seq, void *work) {
  WarpSequenceParams *p = InParams(work);
  if (*seq != 0) {
    EventWarpSequenceIn_ShowPlaceName(p);
    return GAME_EVENT_FINISHED;
  }
  if (p->musicChanged) EventWarpSequenceIn_FadeInBGM(p);
  EventWarpSequenceIn_PlayTransition(p, event);
  return Next(seq);
}

int EventWarpSequenceIn_RunGroundAnime(GameEvent *event, int *seq, void *work) {
  WarpSequenceParams *p = InParams(work);
  return ChainThenName(event, seq, p, *seq == 0 ? EntranceEffect_CreateA(p) : nullptr);
}

int EventWarpSequenceIn_RunObjectAnime(GameEvent *event, int *seq, void *work) {
  WarpSequenceParams *p = InParams(work);
  switch (*seq) {
    case 0: EventWarpSequenceIn_PlayTransition(p, event); return Next(seq);
    case 1:
      if (p->musicChanged) EventWarpSequenceIn_FadeInBGM(p);
      else if (p->musicFaded) EventWarpSequenceIn_ChainBGMFadeIn(p, event);
      return Next(seq);
    case 2: GameEvent_ChainNext(event, CallMoveOneTileFrontEvent(p->gsys, p->field)); return Next(seq);
    default: EventWarpSequenceIn_ShowPlaceName(p); return GAME_EVENT_FINISHED;
  }
}

int EventWarpSequence_CallbackSpinDown(GameEvent *event, int *seq, void *work) {
  WarpSequenceParams *p = InParams(work);
  return ChainThenName(event, seq, p, *seq == 0 ? EventPlayerSpinDown_Create(nullptr, p->gsys, p->field) : nullptr);
}

int EventWarpSequenceIn_RunCamera(GameEvent *event, int *seq, void *work) {
  return EventWarpSequenceIn_RunGroundAnime(event, seq, work);
}

int EventWarpSequenceIn_RunFadeSe(GameEvent *event, int *seq, void *work) {
  WarpSequenceParams *p = InParams(work);
  switch (*seq) {
    case 0:
      if (p->musicChanged) EventWarpSequenceIn_FadeInBGM(p);
      return Next(seq);
    case 1:
      GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(p->gsys, p->field, TRANSITION_FADE, 0, 0, 0, 0));
      return Next(seq);
    default: EventWarpSequenceIn_ShowPlaceName(p); return GAME_EVENT_FINISHED;
  }
}

}  // namespace QZ_NS
