// The following movement types: the walking companion after the player
// (types 48, 55, 56) and an object after its partner (type 50).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldAnimManager;

struct MapObject;

enum : u32 {
  MOVEMENT_TYPE_FOLLOW_CHASE = 48,
  MOVEMENT_TYPE_FOLLOW_PARTNER = 50,
  MOVEMENT_TYPE_FOLLOW_COPY_TOWARD = 55,
  MOVEMENT_TYPE_FOLLOW_COPY = 56,
  FOLLOW_TURN_CATEGORIES = 3,
};

void FollowVren_MovementInit(MapObject *object);
void FollowVren_ChaseStep(MapObject *object);
void FollowVren_CopyTowardStep(MapObject *object);
void FollowVren_CopyStep(MapObject *object);
void FollowPartner_MovementInit(MapObject *object);
void FollowPartner_MovementStep(MapObject *object);
void FollowPartner_MovementRestore(MapObject *object);

void FollowVren_ResetMovement(MapObject *object);
u32 FollowVren_GetFrameCount(MapObject *object);
u32 FollowVren_GetTurnCategory(MapObject *object);
void FollowVren_SetNoRevealOnArrival(MapObject *object);
u32 FollowVren_TurnCategoryOf(u32 command);
void FollowVren_ShowGrassEffect(MapObject *object);
MapObject *MapObject_FindPartner(MapObject *object);
// The field effect an effect carrier (types 51-54) carries, or null; marking
// it detached keeps the carrier from making it again.
FieldAnimManager *MapObject_GetAttachedEffect(MapObject *object);
void MapObject_SetEffectDetached(MapObject *object);

} // namespace QZ_NS
