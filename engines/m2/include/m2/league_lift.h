// The league building's lift: it carries the player along a prepared curve
// out of one zone and into the next, where it lands with a jolt.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct Field;
struct GameEvent;
struct GameSystem;
struct QJL_G3DCurve;

enum : u32 {
  ARC_LEAGUE_LIFT_CURVES = 155,
  LEAGUE_LIFT_DEPARTURE_CURVE = 24,
  LEAGUE_LIFT_ARRIVAL_CURVE = 25,
  LEAGUE_LIFT_DEST_ZONE = 138,
};
enum : u16 { SE_LEAGUE_LIFT_MOVE = 1952, SE_LEAGUE_LIFT_LAND = 1775 };

GameEvent *EventLeagueLiftWarp_Create(GameSystem *gameSystem, Field *field);
BOOL EventLeagueLiftWarp_Callback(GameEvent *event, int *seq, void *work);
GameEvent *EventLeagueLiftArrival_Create(GameSystem *gameSystem, Field *field);
BOOL EventLeagueLiftArrival_Callback(GameEvent *event, int *seq, void *work);

// Arrival steps: one curve frame (true at its end), the lift to the curve's
// height, the player onto the lift's centre.
BOOL LeagueLiftArrival_StepCurve(QJL_G3DCurve *curve);
void LeagueLiftArrival_MoveLift(Field *field, QJL_G3DCurve *curve);
void LeagueLiftArrival_PlacePlayer(Field *field);

// ---- services of other units the lift calls
void GimmickLeagueLift_PlayLiftAnim(Field *field);
void GimmickLeagueLift_StopLiftAnim(Field *field);
BOOL GimmickLeagueLift_IsLiftAnimDone(Field *field);
void GimmickLeagueLift_PlayArrivalModel(Field *field);
void GimmickLeagueLift_HideArrivalModel(Field *field);
BOOL GimmickLeagueLift_IsArrivalModelDone(Field *field);

} // namespace QZ_NS
