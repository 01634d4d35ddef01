// Map changes: the core that swaps the whole overworld for another map
// while the field map is stopped, the warp tasks that wrap it in fades and
// music, the first field task of a run, and the list of warp tasks the
// host's speed layer asks about.
#pragma once
#include "base/qz_types.h"
#include "e/field_task.h"

namespace QZ_NS {

struct FieldSystem;
struct Location;

enum : u32 {
  MAP_LOAD_MODES = 6,
  // The map loader's modes, the map access kinds and the terrain slots a
  // load-mode row may name.
  MAP_LOADER_MODES = 3,
  MAP_ACCESS_KINDS = 2,
  MAP_CHANGE_SOUND = 1538,
  BOTTOM_SCREEN_KIND_NONE = 7,
  ESCAPE_KINDS = 3,
};
enum : s32 {
  MAP_UNION_ROOM_ENTRY = 2,
  MAP_LOAD_MODE_STADIUM = 1,
  MAP_STADIUM = 357,
  MAP_TOWER_FIRST = 265,
  MAP_TOWER_LAST = 271,
  MAP_WEATHERLESS_AFTER_GOAL = 88,
};

// One row a load mode; only the first word is read.
extern u32 sMapLoadModes[MAP_LOAD_MODES][2];

void CallTask_MapChange(TaskManager *task, const Location *location);
void CallTask_MapChangeToLocation(TaskManager *task, s32 map, s32 warp, s32 x, s32 z, s32 direction);
void CallTask_ScriptWarp(TaskManager *task, s32 map, s32 warp, s32 x, s32 z, s32 direction);
void CallTask_WarpWithSoundEffect(TaskManager *task, const Location *location);
// A special warp: the player's place (facing down) kept as the dynamic
// warp to come back to with the call below.
void sub_0205412C(TaskManager *task, s32 map, s32 warp, s32 x, s32 z, s32 direction);
void CallTask_ReturnToDynamicWarp(TaskManager *task);
void CallTask_WarpToColosseumMode(TaskManager *task, s32 map, s32 warp, s32 x, s32 z, s32 direction);
void FieldSystem_StartFlyWarp(FieldSystem *fs, s32 map, s32 warp, s32 x, s32 z, s32 direction);
void TaskManager_JumpToFlyWarp(TaskManager *task, s32 map, s32 warp, s32 x, s32 z, s32 direction);
void TaskManager_JumpToEscapeWarp(TaskManager *task, const Location *location, u32 kind);
void FieldSystem_StartTransitionWarp(FieldSystem *fs, s32 map, s32 warp);
void FieldSystem_LeaveUnionRoom(FieldSystem *fs);
void CallTask_EnterUnionRoom(TaskManager *task);
void CallFieldTask_NewGame(FieldSystem *fs);
void CallFieldTask_ContinueGame_Normal(FieldSystem *fs);
void CallFieldTask_ContinueGame_CommError(FieldSystem *fs);
void FieldMapChange_UpdateMapEntryState(FieldSystem *fs, BOOL zoneChange);
void FieldMapChange_Set3DDisplay(FieldSystem *fs);
BOOL PortSpeed4_IsWarpTask(TaskFunc func);

void InitLocation(Location *location, s32 map, s32 warp, s32 x, s32 z, s32 direction);
void _CopyPlayerPosToLocationWorkFacingSouth(Location *location, FieldSystem *fs);
BOOL _IsPlayerStandingInFrontOfUnionRoomReception(FieldSystem *fs);
void _SetDynamicWarpToUnionRoomExit(FieldSystem *fs);

// The core's steps, each for a map change's caller.
BOOL Task_MapChange(TaskManager *task);
BOOL Task_ScriptWarp(TaskManager *task);
BOOL Task_WarpWithSoundEffect(TaskManager *task);
BOOL Task_WarpToColosseumMode(TaskManager *task);
BOOL Task_FlyWarp(TaskManager *task);
BOOL Task_EscapeWarp(TaskManager *task);
BOOL Task_TransitionWarp(TaskManager *task);
BOOL Task_LeaveUnionRoom(TaskManager *task);
BOOL Task_EnterUnionRoom(TaskManager *task);
void FieldMapChange_SetLocation(FieldSystem *fs, const Location *location);
void FieldMapChange_LoadMap(FieldSystem *fs);
void FieldMapChange_UnloadMap(FieldSystem *fs);
void FieldMapChange_RemoveMapObjects(FieldSystem *fs);
void FieldMapChange_CreateMapObjects(FieldSystem *fs);
void FieldMapChange_RestoreMapObjects(FieldSystem *fs);

} // namespace QZ_NS
