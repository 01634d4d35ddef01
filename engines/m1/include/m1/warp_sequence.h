// The halves of a warp around the map change: the way out of the old zone
// and the way into the new one, each chosen by a warp's transition type.
#pragma once
#include "base/qz_types.h"
#include "m1/event_mapchange.h"
#include "m1/game_system.h"

namespace QZ_NS {

struct QJL_TCB;

enum : u32 {
  WARP_SEQ_PLAIN = 0,
  WARP_SEQ_GROUND = 1,
  WARP_SEQ_OBJECT = 2,
  WARP_SEQ_APPEAR = 3,
  WARP_SEQ_CAMERA = 4,
  WARP_SEQ_FADE_SE = 5,
  WARP_SEQ_VARIANTS = 6,
  SE_WARP = 1369,
  SE_WARP_FADE = 1847,
  BGM_CYCLING = 1012,
};

struct WarpSequenceOutWork {
  u32 reserved;
  QJL_TCB *task;  // the player's walk through the door
  WarpSequenceParams *params;
};
struct WarpSequenceInWork {
  WarpSequenceParams *params;
};

// Transition types to variants, the same both ways.
u32 EventWarpSequence_GetVariant(u32 transitionType);

int EventWarpSequenceOut_RunPlain(GameEvent *event, int *seq, void *work);
int EventWarpSequenceOut_RunGroundAnime(GameEvent *event, int *seq, void *work);
int EventWarpSequenceOut_RunObjectAnime(GameEvent *event, int *seq, void *work);
int EventWarpSequenceOut_RunAppear(GameEvent *event, int *seq, void *work);
int EventWarpSequenceOut_RunCamera(GameEvent *event, int *seq, void *work);
int EventWarpSequenceOut_RunFadeSe(GameEvent *event, int *seq, void *work);
int EventWarpSequenceIn_RunPlain(GameEvent *event, int *seq, void *work);
int EventWarpSequenceIn_RunGroundAnime(GameEvent *event, int *seq, void *work);
int EventWarpSequenceIn_RunObjectAnime(GameEvent *event, int *seq, void *work);
int EventWarpSequence_CallbackSpinDown(GameEvent *event, int *seq, void *work);
int EventWarpSequenceIn_RunCamera(GameEvent *event, int *seq, void *work);
int EventWarpSequenceIn_RunFadeSe(GameEvent *event, int *seq, void *work);

void EventWarpSequenceOut_ChangeToZoneBGM(WarpSequenceParams *p);
void EventWarpSequenceOut_PlayTransition(WarpSequenceParams *p, GameEvent *event);
BOOL EventWarpSequenceOut_ShouldKeepBGM(WarpSequenceParams *p);
void EventWarpSequenceOut_FadeOutBGM(WarpSequenceParams *p, GameEvent *event);
BOOL EventWarpSequenceOut_CheckISSPersist(WarpSequenceParams *p);
u32 EventWarpSequenceOut_GetPlayerExState(WarpSequenceParams *p);
void EventWarpSequenceIn_FadeInBGM(WarpSequenceParams *p);
void EventWarpSequenceIn_PlayTransition(WarpSequenceParams *p, GameEvent *event);
void EventWarpSequenceIn_ChainBGMFadeIn(WarpSequenceParams *p, GameEvent *event);
void EventWarpSequenceIn_ShowPlaceName(WarpSequenceParams *p);

// The entrance effects of arrival and departure (entrance_effect.cpp).
GameEvent *EntranceEffect_CreateA(WarpSequenceParams *params);
GameEvent *EntranceEffect_CreateB(WarpSequenceParams *params);


}  // namespace QZ_NS
