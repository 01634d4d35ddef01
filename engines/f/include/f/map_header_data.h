// The loaded map's events (background, object, warp and coordinate
// events), its wild encounters and init scripts: one record for the field
// system's life, refilled at every map change.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;

enum : u32 {
  MAP_EVENTS_ARCHIVE = 32,
  MAP_WILD_ENCOUNTERS_ARCHIVE = 161,
  MAP_INIT_SCRIPTS_ARCHIVE = 10,
  MAP_EVENTS_FILE = 2048,
  MAP_INIT_SCRIPTS = 256,
  MAP_WILD_ENCOUNTERS = 424,
};

struct BgEvent {
  u16 script;
  u16 type;  // 1 wall sign, 2 hidden item
  s32 x;
  s32 z;
  s32 height;
  u16 playerFacingDir;
  u16 unused;
};
static_assert(sizeof(BgEvent) == 20, "a background event's layout");

struct ObjectEvent {
  u16 localID;
  u16 graphicsID;
  u16 movementType;
  u16 trainerType;
  u16 hiddenFlag;
  u16 script;
  s16 initialDir;
  u16 data[3];
  s16 movementRangeX;
  s16 movementRangeZ;
  u16 x;
  u16 z;
  s32 y;
};
static_assert(sizeof(ObjectEvent) == 32, "an object event's layout");

struct WarpEvent {
  u16 x;
  u16 z;
  u16 destHeaderID;
  u16 destWarpID;  // 256: back to the special location
  u32 unused;
};
static_assert(sizeof(WarpEvent) == 12, "a warp event's layout");

struct CoordEvent {
  u16 script;
  u16 x;
  u16 z;
  u16 width;
  u16 length;
  u16 unused;
  u16 value;
  u16 var;
};
static_assert(sizeof(CoordEvent) == 16, "a coordinate event's layout");

struct MapHeaderData {
  u32 numBgEvents;
  u32 numObjectEvents;
  u32 numWarpEvents;
  u32 numCoordEvents;
  const BgEvent *bgEvents;
  ObjectEvent *objectEvents;
  WarpEvent *warpEvents;
  const CoordEvent *coordEvents;
  u32 eventsFile[MAP_EVENTS_FILE / 4];
  u8 initScripts[MAP_INIT_SCRIPTS];
  u8 wildEncounters[MAP_WILD_ENCOUNTERS];
};

void MapHeaderData_Init(FieldSystem *fieldSystem, u32 heapId);
void MapHeaderData_Free(FieldSystem *fieldSystem);
// A section that doesn't end inside the file counts no events, and so do
// the ones after it; wild encounters and init scripts longer than their
// records are refused. Each refusal says so on one line.
void MapHeaderData_Load(FieldSystem *fieldSystem, u32 mapId);
const BgEvent *MapHeaderData_GetBgEvents(const FieldSystem *fieldSystem);
u32 MapHeaderData_GetNumBgEvents(const FieldSystem *fieldSystem);
const ObjectEvent *MapHeaderData_GetObjectEvents(const FieldSystem *fieldSystem);
u32 MapHeaderData_GetNumObjectEvents(const FieldSystem *fieldSystem);
const CoordEvent *MapHeaderData_GetCoordEvents(const FieldSystem *fieldSystem);
u32 MapHeaderData_GetNumCoordEvents(const FieldSystem *fieldSystem);
const WarpEvent *MapHeaderData_GetWarpEventByIndex(const FieldSystem *fieldSystem, u32 index);
s32 MapHeaderData_GetIndexOfWarpEventAtPos(const FieldSystem *fieldSystem, s32 x, s32 z);
BOOL MapHeaderData_SetObjectEventPos(FieldSystem *fieldSystem, u32 localId, u32 x, u32 z);
BOOL MapHeaderData_SetObjectEventDir(FieldSystem *fieldSystem, u32 localId, s32 direction);
BOOL MapHeaderData_SetObjectEventMovementType(FieldSystem *fieldSystem, u32 localId, u32 movementType);
// The setters by index write nothing for an index past the count.
BOOL MapHeaderData_SetWarpEventPos(FieldSystem *fieldSystem, u32 index, u32 x, u32 z);
BOOL MapHeaderData_SetWarpEventDestHeaderID(FieldSystem *fieldSystem, u32 index, u32 mapId);
BOOL MapHeaderData_SetWarpEventDestWarpID(FieldSystem *fieldSystem, u32 index, u32 warpId);
BOOL MapHeaderData_SetBgEventPos(FieldSystem *fieldSystem, u32 index, u32 x, u32 z);
const u8 *MapHeaderData_GetWildEncounters(const FieldSystem *fieldSystem);
// Map `mapId`'s wild encounter record into 424 bytes, zero where it has none.
void MapHeaderData_LoadWildEncounters(u8 *buffer, u32 mapId);
const u8 *MapHeaderData_GetInitScriptBytes(const FieldSystem *fieldSystem);
BOOL MapHeaderData_IsPosFreeOfObjectEvents(const FieldSystem *fieldSystem, s32 x, s32 z);
void MapHeaderData_SpawnObjectEvents(FieldSystem *fieldSystem);
// Adds the current map's object events that have no object yet (a zone
// change keeps the ones that walked in with the player).
void sub_0203A418(FieldSystem *fieldSystem);

} // namespace QZ_NS
