// Doors, side stairs, escalators and warps: one field task that leaves the
// map with the kind's exit, changes the map, places the player for the
// kind and plays its arrival; and the screen-fade sub-task.
#pragma once
#include "base/qz_types.h"

#include "f/overworld_state.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;
struct DoorAnimation;

enum : s32 {
  DOOR_TRANSITION_FADE_OUTDOORS = 0,
  DOOR_TRANSITION_DOOR = 1,
  DOOR_TRANSITION_ESCALATOR = 2,
  DOOR_TRANSITION_STAIRS = 3,
  DOOR_TRANSITION_INTO_CAVE = 4,
  DOOR_TRANSITION_OUT_OF_CAVE = 5,
  DOOR_TRANSITION_FADE = 6,
  DOOR_TRANSITION_KINDS = 7,
};

// The task's environment, from the end of heap 11.
struct DoorTransitionEnv {
  s32 step;
  s32 subStep;
  Location destination;
  DoorAnimation *doorAnimation;
  s32 kind;
};

FieldTask *FieldSystem_StartDoorTransition(FieldSystem *fieldSystem, s32 mapId, s32 warpId, s32 x, s32 z, s32 dir,
                                           s32 kind);
FieldTask *FieldSystem_StartWarpTransition(FieldSystem *fieldSystem, s32 mapId, s32 warpId, s32 x, s32 z, s32 dir);
// The kind of a warp from the current map to `destMapId`.
s32 DoorTransition_WarpKind(u32 currentMapId, u32 destMapId);
BOOL FieldTask_DoorTransition(FieldTask *task);
void FieldTask_StartScreenFade(FieldTask *task, u32 mode, u32 mainType, u32 subType, u16 colour, u32 steps,
                               u32 framesPerStep, u32 heapId);
BOOL FieldTask_ScreenFade(FieldTask *task);

}  // namespace QZ_NS
