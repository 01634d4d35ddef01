// The two halves of a door, stair or mat warp around the map-change core:
// the departure while the old zone shows and the arrival in the new one,
// each picked by the warp's transition type, with the music rule of the move.
#pragma once
#include "base/qz_types.h"
#include "m2/event_mapchange.h"

namespace QZ_NS {

// Numbers the warp routines and declares the events that run them. GetRoutineIndex turns a warp
// type into a routine number, and CreateOut and CreateIn make the departure and arrival events
// from the same WarpSequenceParam. The Run functions share one signature and keep their step in
// *seq, while the music, transition and place name helpers work from the parameter. Sound effect,
// music and actor numbers share the enum with the routine numbers but aren't interchangeable.
enum : u32 {
  WARP_SEQ_PLAIN = 0,
  WARP_SEQ_GROUND = 1,
  WARP_SEQ_OBJECT = 2,
  WARP_SEQ_APPEAR = 3,
  WARP_SEQ_CAMERA = 4,
  WARP_SEQ_FADE_SE = 5,
  SE_WARP_DOOR = 1369,
  SE_WARP_FADE = 1846,
  BGM_SURF_OVERRIDE = 1012,
  PLAYER_EX_STATE_CYCLE = 1,
  PAIR_ACTOR_ID = 254,
};

u32 EventWarpSequence_GetRoutineIndex(u32 warpType);
GameEvent *EventWarpSequence_CreateOut(WarpSequenceParam *param);
GameEvent *EventWarpSequence_CreateIn(WarpSequenceParam *param);
GameEvent *EventWarpSequence_CreateWalkEvent(GameSystem *system, WarpSequenceParam *param);

BOOL EventWarpSequenceOut_RunPlain(GameEvent *event, int *seq, void *work);
BOOL EventWarpSequenceOut_RunGroundAnime(GameEvent *event, int *seq, void *work);
BOOL EventWarpSequenceOut_RunObjectAnime(GameEvent *event, int *seq, void *work);
// The arrival list below has no RunAppear; CallbackSpinDown stands in the matching place, fourth
// of six.
BOOL EventWarpSequenceOut_RunAppear(GameEvent *event, int *seq, void *work);
BOOL EventWarpSequenceOut_RunCamera(GameEvent *event, int *seq, void *work);
BOOL EventWarpSequenceOut_RunFadeSe(GameEvent *event, int *seq, void *work);
BOOL EventWarpSequenceIn_RunPlain(GameEvent *event, int *seq, void *work);
BOOL EventWarpSequenceIn_RunGroundAnime(GameEvent *event, int *seq, void *work);
BOOL EventWarpSequenceIn_RunObjectAnime(GameEvent *event, int *seq, void *work);
BOOL EventWarpSequence_CallbackSpinDown(GameEvent *event, int *seq, void *work);
BOOL EventWarpSequenceIn_RunCamera(GameEvent *event, int *seq, void *work);
BOOL EventWarpSequenceIn_RunFadeSe(GameEvent *event, int *seq, void *work);
BOOL EventWarpSequence_WalkTaskCallback(GameEvent *event, int *seq, void *work);

void EventWarpSequenceOut_ChangeToZoneBGM(WarpSequenceParam *param);
// Only answers a question; the fade and the change to the zone's music are separate calls, so the
// caller has to ask before making them.
BOOL EventWarpSequenceOut_ShouldKeepBGM(WarpSequenceParam *param);
void EventWarpSequenceOut_FadeOutBGM(GameEvent *event, WarpSequenceParam *param);
void EventWarpSequenceOut_PlayTransition(GameEvent *event, WarpSequenceParam *param);
void EventWarpSequenceIn_PlayTransition(GameEvent *event, WarpSequenceParam *param);
void EventWarpSequenceIn_FadeInBGM(WarpSequenceParam *param);
// Takes the event as well as the parameter, unlike FadeInBGM, so the fade can be tied to the
// running event.
void EventWarpSequenceIn_ChainBGMFadeIn(GameEvent *event, WarpSequenceParam *param);
void EventWarpSequenceIn_ShowPlaceName(WarpSequenceParam *param);
void EventWarpSequence_StartWalkTask(WarpSequenceParam *param);
BOOL EventWarpSequence_UpdateTCB(WarpSequenceParam *param);

// ---- services of other units these events call
BOOL EventWarpSequenceOut_CheckISSPersist(WarpSequenceParam *seq);
u32 EventWarpSequenceOut_GetPlayerExState(WarpSequenceParam *seq);
void TryRespawnFollowActor(GameData *gd, BOOL placeBehind);
GameEvent *EntranceEffect_CreateA(WarpSequenceParam *param);
GameEvent *EntranceEffect_CreateB(WarpSequenceParam *param);

} // namespace QZ_NS
