// The lift to the league's top floor: the warp turns the camera, carries the
// player up on the lift along a curve and changes the zone; the arrival
// raises the lift in the new zone, shakes the camera and sets the player
// down on the ground.
#pragma once
#include "base/qz_types.h"
#include "m1/game_system.h"

namespace QZ_NS {

struct Field;
struct FieldCamera;
struct FieldCameraAnimationController;
struct FieldTaskManager;
struct QJL_G3DCurve;

enum : u32 {
  LEAGUE_LIFT_CURVE_ARCHIVE = 157,
  LEAGUE_LIFT_WARP_CURVE = 24,
  LEAGUE_LIFT_ARRIVAL_CURVE = 25,
  LEAGUE_LIFT_ZONE = 138,
  LEAGUE_LIFT_SE_RUN = 1953,
  LEAGUE_LIFT_SE_STOP = 1775,
};

// A camera shake's record as the shake event takes it.
struct EvCameraShakeParam {
  u16 words[7];
  u8 bytes[2];
  u32 longs[2];
};

struct LeagueLiftArrivalWork {
  HeapID heap;
  GSYS *gsys;
  Field *field;
  FieldCamera *camera;
  QJL_G3DCurve *curve;
};

GameEvent *EventLeagueLiftWarp_Create(GSYS *gsys, Field *field);
GameEvent *EventLeagueLiftArrival_Create(GSYS *gsys, Field *field);
int EventLeagueLiftWarp_Callback(GameEvent *event, int *state, void *work);
int EventLeagueLiftArrival_Callback(GameEvent *event, int *state, void *work);
void LeagueLiftArrival_MoveLift(LeagueLiftArrivalWork *work);
void LeagueLiftArrival_PlacePlayer(LeagueLiftArrivalWork *work);

// ---- the camera shake and the league lift's objects
GameEvent *EventEvCameraShake_Create(GSYS *gsys, const EvCameraShakeParam *shake);
void LeagueLift_StartLiftAnime(Field *field);
void LeagueLift_StopLiftAnime(Field *field);
BOOL LeagueLift_IsLiftAnimeDone(Field *field);
void LeagueLift_StartArrivalEffect(Field *field);
void LeagueLift_HideArrivalEffect(Field *field);
BOOL LeagueLift_IsArrivalEffectDone(Field *field);

} // namespace QZ_NS
