// Map changes: every one a field task built on one core (the map change by
// location) that swaps the map objects, the map's data, matrix and
// collision and the field state for the destination's, with the fades,
// music and arrivals of the way the player travelled; and the three tasks
// that bring the player onto the field when the field system starts (their
// starters are declared with the field system's neighbours).
#pragma once
#include "base/qz_types.h"

#include "f/overworld_state.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;

enum : u32 {
  MAP_LOAD_TYPES = 5,
  MAP_CHANGE_SOUND = 1539,
  WARP_BACK_TO_SPECIAL = 256,
  MAP_UNION_ROOM = 466,
  FIELD_WARP_ESCAPE_ROPE = 0,
  FIELD_WARP_DIG = 1,
  FIELD_WARP_TELEPORT = 2,
};

// A row of the load mode table (one per load type): the flag word's
// nibbles and byte, and the size of the field map's heap.
struct MapLoadMode {
  u32 flags;
  u32 heapSize;
};
static_assert(sizeof(MapLoadMode) == 8, "a load mode row");

FieldTask *FieldTask_ChangeMapByLocation(FieldTask *task, const Location *location);
FieldTask *FieldTask_ChangeMapToLocation(FieldTask *task, s32 mapId, s32 warpId, s32 x, s32 z, s32 direction);
FieldTask *FieldSystem_StartChangeMapTask(FieldTask *task, const Location *location);
FieldTask *FieldTask_ReturnToSpecialLocation(FieldTask *task);
FieldTask *FieldTask_StartMapChangeFull(FieldTask *task, s32 mapId, s32 warpId, s32 x, s32 z, s32 direction);
FieldTask *FieldTask_StartMapChangeFly(FieldSystem *fieldSystem, s32 mapId, s32 warpId, s32 x, s32 z, s32 direction);
FieldTask *FieldTask_ChangeMapChangeFly(FieldTask *task, s32 mapId, s32 warpId, s32 x, s32 z, s32 direction);
FieldTask *FieldTask_ChangeMapByFieldWarp(FieldTask *task, const Location *location, u32 warpKind);
FieldTask *FieldSystem_StartMapChangeWarpTask(FieldSystem *fieldSystem, s32 mapId, s32 warpId);

void FieldMapChange_SetNewLocation(FieldSystem *fieldSystem, const Location *location);
void FieldMapChange_InitTerrainCollisionManager(FieldSystem *fieldSystem);
void FieldMapChange_RemoveTerrainCollisionManager(FieldSystem *fieldSystem);
void FieldMapChange_CreateObjects(FieldSystem *fieldSystem);
void FieldMapChange_LoadObjects(FieldSystem *fieldSystem);
void FieldMapChange_DeleteObjects(FieldSystem *fieldSystem);
void FieldMapChange_UpdateGameData(FieldSystem *fieldSystem, BOOL fromConnection);
void FieldMapChange_UpdateGameDataRididirozoRiruv(FieldSystem *fieldSystem, BOOL fromConnection);
void FieldMapChange_Set3DDisplay(FieldSystem *fieldSystem);
BOOL FieldSystem_IsSaveInUnionRoom(FieldSystem *fieldSystem);
void FieldSystem_SetLocationToUnionRoomExit(FieldSystem *fieldSystem);
void Location_Set(Location *location, s32 mapId, s32 warpId, s32 x, s32 z, s32 direction);
void FieldMapChange_SaveJournalTitle(FieldSystem *fieldSystem);
void FieldMapChange_SaveJournalTitleForSpecialLocation(FieldSystem *fieldSystem);

}  // namespace QZ_NS
