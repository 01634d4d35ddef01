// Movement actions: short scripted motions of one map object (turn, walk
// a tile at a pace, mark time, hop and jump, wait, warp out and in, show
// an emote, set a visual flag), started by a code, stepped once a frame
// by the object's own update and ended by their owner; the family rows
// that turn a code toward a direction; and the task that plays a list of
// codes on one object.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct MapObject;
struct SysTask;

enum : u32 {
  MOVEMENT_ACTION_COUNT = 154,
  MOVEMENT_ACTION_LAST = 153,
  MOVEMENT_ACTION_CODE_ROWS = 34,
  MOVEMENT_ANIMATION_END = 254,
  MOVEMENT_ANIMATION_MOST = 256,  // commands a list may hold before its end record
  MOVEMENT_ACTION_FACE_NORTH = 0,
  MOVEMENT_ACTION_WALK_NORMAL_NORTH = 12,
  MOVEMENT_ACTION_JUMP_FAR_NORTH = 56,
  MOVEMENT_ACTION_DELAY_8 = 63,
  MOVEMENT_ACTION_RUN_NORTH = 88,
  MOVEMENT_ACTION_JUMP_FARTHER_WEST = 94,
  PLAYER_LOCAL_ID = 255,
};

typedef int (*MovementActionFunc)(MapObject *object);

// One record of an animation command list.
struct MapObjectAnimCmd {
  u16 movementAction;
  u16 count;
};

extern MovementActionFunc *gMovementActionFuncs[MOVEMENT_ACTION_COUNT];
extern const s32 *gMovementActionCodes[MOVEMENT_ACTION_CODE_ROWS + 1];

BOOL LocalMapObj_IsAnimationSet(const MapObject *object);
// A code past 153 is not run: the action reports finished at once.
void LocalMapObj_SetAnimationCode(MapObject *object, u32 code);
BOOL LocalMapObj_CheckAnimationFinished(const MapObject *object);
BOOL LocalMapObj_EndAnimation(MapObject *object);
void LocalMapObj_ClearAnimation(MapObject *object);
void MapObject_StartMovementTypeAction(MapObject *object, u32 code);
BOOL MapObject_RunMovementTypeAction(MapObject *object);
void MapObject_DoMovementAction(MapObject *object);
int MovementAction_End(MapObject *object);
int PortSpeed4_InitRun(MapObject *object, s32 dir);

u32 MovementAction_TurnActionTowardsDir(s32 dir, u32 code);
s32 MovementAction_GetDirFromAction(u32 code);

// The command list must stay alive until the task is finished.
SysTask *MapObject_StartAnimation(MapObject *object, const MapObjectAnimCmd *commands);
BOOL MapObject_HasAnimationEnded(SysTask *task);
void MapObject_FinishAnimation(SysTask *task);

}  // namespace QZ_NS
