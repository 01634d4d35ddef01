// The passages between maps the player walks through: doors, mats,
// escalators, stairs, ladders and cave mouths. One field task plays the
// kind's leaving animation, changes the map and plays its arrival.
#pragma once
#include "base/qz_types.h"
#include "e/field_system.h"

namespace QZ_NS {

struct FieldAnimManager;

struct TaskManager;

// The kinds of passage.
enum : u32 {
  TRANSITION_BUILDING_EXIT = 0,
  TRANSITION_DOOR = 1,
  TRANSITION_ESCALATOR = 2,
  TRANSITION_STAIRS = 3,
  TRANSITION_INTO_CAVE = 4,
  TRANSITION_OUT_OF_CAVE = 5,
  TRANSITION_PLAIN = 6,
  TRANSITION_LADDER_UP = 7,
  TRANSITION_LADDER_DOWN = 8,
  TRANSITION_KINDS = 9,
};

struct FieldTransitionEnv {
  u8 state;
  u8 waitCount;
  u16 subState;
  Location location;
  void *work;
  s32 kind;
  s32 fromMap;
  FieldAnimManager *followerAnim;
};

TaskManager *FieldTransition_StartByMapKinds(FieldSystem *fs, s32 map, s32 warp, s32 x, s32 z, s32 direction);
TaskManager *NewFieldTransitionEnvironment(FieldSystem *fs, s32 map, s32 warp, s32 x, s32 z, s32 direction, u32 kind);
// The kind a passage between two maps' kinds gets (cave, outdoors,
// building); an impossible pair asserts and gets 0.
u32 FieldTransition_KindForMaps(u32 from, u32 to);
BOOL Task_FieldTransition(TaskManager *task);

BOOL MapExit_Fade(TaskManager *task);
BOOL MapExit_Door(TaskManager *task);
BOOL MapExit_Escalator(TaskManager *task);
BOOL MapExit_Stairs(TaskManager *task);
BOOL MapExit_IntoCave(TaskManager *task);
BOOL MapExit_OutOfCave(TaskManager *task);
BOOL MapExit_LadderUp(TaskManager *task);
BOOL MapExit_LadderDown(TaskManager *task);
void MapEnterSetup_Escalator(FieldSystem *fs);
void MapEnterSetup_Stairs(FieldSystem *fs);
void MapEnterSetup_LadderUp(FieldSystem *fs);
void MapEnterSetup_LadderDown(FieldSystem *fs);
BOOL MapEnter_DoorOrZoom(TaskManager *task);
BOOL MapEnter_DoorOrFade(TaskManager *task);
BOOL MapEnter_Escalator(TaskManager *task);
BOOL MapEnter_Stairs(TaskManager *task);
BOOL MapEnter_OutOfCave(TaskManager *task);
BOOL MapEnter_LadderUp(TaskManager *task);
BOOL MapEnter_LadderDown(TaskManager *task);

} // namespace QZ_NS
