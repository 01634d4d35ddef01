// What a map object does by itself when nothing drives it: its movement
// type's four operations, and the types that stand, look around, wander,
// face one way, spin, pace back and forth or walk a route.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct MapObject;

enum : u32 {
  DIRECTION_LIST_COUNT = 40,
  DIRECTION_LIST_END = 39,  // the id of the row that ends the table
  DIRECTION_LIST_ROOM = 8,  // directions a list holds, its end included
  DIRECTION_LIST_WATCH = 38,
};

// A random element of the list before its terminator.
s32 MovementType_PickRandom(const s32 *list, s32 terminator);
s32 MovementType_RandomDirection(u32 listId, s32 terminator);
u32 MovementType_CountList(const s32 *list, s32 terminator);
// The list of that id; null (after the failed check) when none has it.
const s32 *MovementType_GetDirectionList(u32 listId);
s32 MapObject_GetRunningPlayerDirection(MapObject *object);
s32 MapObject_WatchRunningPlayer(MapObject *object, u32 listId, s32 terminator);

void MovementType_LookAroundInit(MapObject *object, u32 listId);
void MovementType_LookAroundMove(MapObject *object);
void MovementType_WanderInit(MapObject *object, u32 walkRow, u32 listId, u32 mode);
void MovementType_WanderMove(MapObject *object);
void MovementType_FaceInit(MapObject *object, s32 dir);
void MovementType_FaceMove(MapObject *object);
void MovementType_SpinInit(MapObject *object, u32 mode);
void MovementType_SpinMove(MapObject *object);
void MovementType_SpinReversingMove(MapObject *object);

void MovementType_BackAndForthInit(MapObject *object);
void MovementType_BackAndForthMove(MapObject *object);
void MovementType_RouteInit(MapObject *object, u32 returnLeg, u32 axis, u32 listId);
void MovementType_RouteMove(MapObject *object);
void MovementType_WatchRouteInit(MapObject *object, u32 returnLeg, u32 axis, u32 listId);
void MovementType_WatchRouteMove(MapObject *object);
BOOL MapObject_IsSpinWalker(MapObject *object);

// The rows other units build.
void MovementType_FollowPlayer_Init(MapObject *object);
void MovementType_FollowPlayer_Move(MapObject *object);
void MovementType_FollowPartner_Init(MapObject *object);
void MovementType_FollowPartner_Move(MapObject *object);
void MovementType_FollowPartner_Restore(MapObject *object);
void MovementType_HiddenTrainer_Init(MapObject *object, u32 kind);
void MovementType_HiddenTrainer_Move(MapObject *object);
void MovementType_HiddenTrainer_Delete(MapObject *object);
void MovementType_HiddenTrainer_Restore(MapObject *object);
void MovementType_CopyPlayer_Init(MapObject *object, u32 grassBound);
void MovementType_CopyPlayer_Move(MapObject *object);
void MovementType_WallFollow_Init(MapObject *object, u32 mode, u32 hand);
void MovementType_WallFollow_Move(MapObject *object);
void BerryPatchGraphics_NewData(MapObject *object);
void BerryPatchGraphics_UpdateGrowthStage(MapObject *object);
void BerryPatchGraphics_NoOp(MapObject *object);

}  // namespace QZ_NS
