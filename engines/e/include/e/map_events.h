// A map's events as its file lays them out, the field system's buffer of
// the loaded map's events, script header and wild table; the local field
// data (save block 5), the map objects' save block (10) and the spawn places.
#pragma once
#include "base/qz_types.h"

#include "e/field_system.h"

namespace QZ_NS {

// Types of background events: 1 a sign read from below, 2 a hidden item.
enum : u16 { BG_EVENT_SIGN = 1, BG_EVENT_HIDDEN_ITEM = 2 };

// WARP_DYNAMIC lies just past the range of a byte, so warp numbers must stay at least 16 bits
// wide: cut to a u8, 256 would turn into warp 0. The three sizes are in bytes and fix the buffers
// inside MapEvents.
enum : u32 {
  MAP_EVENTS_ARCHIVE = 32,
  SCRIPT_HEADER_ARCHIVE = 12,
  WILD_ARCHIVE_EMBEROAK = 37,
  WILD_ARCHIVE_FROSTVANE = 136,
  MAP_EVENTS_FILE_SIZE = 2048,
  SCRIPT_HEADER_SIZE = 256,
  WILD_TABLE_SIZE = 196,
  SPAWN_COUNT = 30,
  WARP_DYNAMIC = 256,
};

// The event records match the file's bytes, so field order and width are the file format and
// cannot be changed freely. Positions here are 32-bit, while the other event kinds use 16 bits.
struct BgEvent {
  u16 script;
  u16 type;
  s32 x;
  s32 z;
  s32 unused;
  u16 facing;
  u16 unused2;
};
static_assert(sizeof(BgEvent) == 20);

struct ObjectEvent {
  u16 id;
  u16 sprite;
  u16 movement;
  u16 type;
  u16 flag;
  u16 script;
  u16 direction;
  u16 params[3];
  u16 xRange;
  u16 yRange;
  u16 x;
  u16 z;
  // Fourteen 16-bit fields before it end at byte 28, so this 32-bit field is aligned without
  // padding and the record closes at 32.
  s32 y;
};
static_assert(sizeof(ObjectEvent) == 32);

struct WarpEvent {
  u16 x;
  u16 z;
  u16 destMap;
  u16 destWarp;
  u32 unused;
};
static_assert(sizeof(WarpEvent) == 12);

struct CoordEvent {
  u16 script;
  u16 x;
  u16 z;
  u16 width;
  u16 height;
  u16 unused;
  u16 value;
  u16 var;
};
static_assert(sizeof(CoordEvent) == 16);

// Each count belongs to the pointer of the same kind, and the count bounds a walk over the array.
// The buffers are part of the struct, so a pointer leading into eventsData would still lead to the
// old struct after a plain copy.
struct MapEvents {
  u32 numBgEvents;
  u32 numObjectEvents;
  u32 numWarpEvents;
  u32 numCoordEvents;
  BgEvent *bgEvents;
  ObjectEvent *objectEvents;
  WarpEvent *warpEvents;
  CoordEvent *coordEvents;
  // A u8 array by itself promises only byte alignment; alignas(4) lets records with 32-bit fields
  // be read in place. The space is shared by all event kinds: even alone, no more than 2048 / 32 =
  // 64 object events fit.
  alignas(4) u8 eventsData[MAP_EVENTS_FILE_SIZE];
  alignas(4) u8 scriptHeader[SCRIPT_HEADER_SIZE];
  alignas(4) u8 wildEncounters[WILD_TABLE_SIZE];
};

void Field_AllocateMapEvents(FieldSystem *fs, u32 heapId);
void Field_FreeMapEvents(FieldSystem *fs);
// Takes no heap id, so the buffer from Field_AllocateMapEvents must exist before this is called.
void Field_InitMapEvents(FieldSystem *fs, u32 map);
// No size is passed, so the table needs room for WILD_TABLE_SIZE bytes.
void WildEncounters_ReadFromVarc(void *table, u32 map);
// The event getters return const pointers; changes to positions, directions and movements go
// through the Field_Set calls below.
const BgEvent *Field_GetBgEvents(const FieldSystem *fs);
u32 Field_GetNumBgEvents(const FieldSystem *fs);
const ObjectEvent *Field_GetObjectEvents(const FieldSystem *fs);
u32 Field_GetNumObjectEvents(const FieldSystem *fs);
const CoordEvent *Field_GetCoordEvents(const FieldSystem *fs);
u32 Field_GetNumCoordEvents(const FieldSystem *fs);
const WarpEvent *Field_GetWarpEventI(const FieldSystem *fs, u32 index);
// Signed, while Field_GetWarpEventI takes a u32 index: test for a negative result first, as -1
// would become index 4294967295.
s32 Field_GetWarpEventAtXYPos(const FieldSystem *fs, s32 x, s32 z);
void *MapEvents_GetLoadedEncTable(FieldSystem *fs);
void *MapEvents_GetScriptHeader(FieldSystem *fs);
// Object events are named by their id field, whereas the warp and background setters below take an
// array index.
BOOL Field_SetEventDefaultXYPos(FieldSystem *fs, u16 id, u16 x, u16 z);
BOOL Field_SetEventDefaultDirection(FieldSystem *fs, u16 id, u16 direction);
BOOL Field_SetEventDefaultMovement(FieldSystem *fs, u16 id, u16 movement);
BOOL Field_SetWarpXYPos(FieldSystem *fs, u32 index, u16 x, u16 z);
BOOL Field_SetBgEventXYPos(FieldSystem *fs, u32 index, s32 x, s32 z);

// The player's saved state the avatar keeps.
struct PlayerSaveData {
  u16 runningShoes;
  u16 runningShoesLock;
  u32 state;
};
static_assert(sizeof(PlayerSaveData) == 8);

// Saved data of exactly 128 bytes: five Locations of 20 bytes make 100, and the remaining fields
// with their reserved bytes make 28. A new field has to come out of the reserved bytes to keep the
// others in place.
struct LocalFieldData {
  Location currentPosition;
  Location entrancePosition;
  Location previousPosition;
  Location dynamicWarp;
  Location specialSpawn;
  u16 musicId;
  u16 weatherType;
  u16 blackoutSpawn;
  u8 cameraType;
  u8 reserved;
  PlayerSaveData player;
  u16 poisonSteps;
  u16 safariSteps;
  u16 safariBalls;
  u8 reserved2[6];
};
static_assert(sizeof(LocalFieldData) == 128);

u32 Save_LocalFieldData_sizeof(void);
void Save_LocalFieldData_Init(void *block);
LocalFieldData *Save_LocalFieldData_Get(SaveData *save);
Location *LocalFieldData_GetCurrentPosition(LocalFieldData *data);
Location *LocalFieldData_GetEntrancePosition(LocalFieldData *data);
Location *LocalFieldData_GetPreviousPosition(LocalFieldData *data);
Location *LocalFieldData_GetSpecialSpawnWarpPtr(LocalFieldData *data);
Location *LocalFieldData_GetDynamicWarp(LocalFieldData *data);
void LocalFieldData_SetDynamicWarp(LocalFieldData *data, const Location *location);
// Hands out the field's address, so a write through it changes the local field data directly; the
// step and ball counters work the same way.
u16 *LocalFieldData_GetMusicIdAddr(LocalFieldData *data);
PlayerSaveData *LocalFieldData_GetPlayer(LocalFieldData *data);
u16 *LocalFieldData_GetPoisonStepCounter(LocalFieldData *data);
u16 *LocalFieldData_GetSafariStepsCounter(LocalFieldData *data);
u16 *LocalFieldData_GetSafariBallsCounter(LocalFieldData *data);
u16 LocalFieldData_GetWeatherType(const LocalFieldData *data);
void LocalFieldData_SetWeatherType(LocalFieldData *data, u16 weather);
u16 LocalFieldData_GetBlackoutSpawn(const LocalFieldData *data);
void LocalFieldData_SetBlackoutSpawn(LocalFieldData *data, u16 spawn);
u8 LocalFieldData_GetCameraType(const LocalFieldData *data);
void LocalFieldData_SetCameraType(LocalFieldData *data, u8 camera);
u16 GetMomSpawnId(void);
void Location_SetToPlayerRoom(Location *location);
void Location_SetToOutsidePlayerHome(Location *location);
void Save_SetPositionToPlayerRoom(SaveData *save);
u32 Save_MapObjects_sizeof(void);
void Save_MapObjects_Init(void *block);
void *Save_MapObjects_Get(SaveData *save);

// A spawn place (ROM row): its flags, blackout, fly and special places.
struct SpawnMap {
  u16 flags;
  u16 blackoutMap;
  // Blackout coordinates are single bytes and stop at 255, unlike the 16-bit fly and special ones.
  u8 blackoutX;
  u8 blackoutZ;
  u16 flyMap;
  u16 flyX;
  u16 flyZ;
  u16 specialMap;
  u16 specialX;
  u16 specialZ;
};
static_assert(sizeof(SpawnMap) == 18);

extern SpawnMap sSpawnMaps[SPAWN_COUNT];
extern Location sLocation_PlayerRoom;
extern Location sLocation_OutsidePlayerHome;

// Spawn ids are not row numbers: convert an id here before indexing sSpawnMaps, whose rows run
// from 0 to 29. The warp data calls below take the id itself.
u32 SpawnIdToTableIndex(u32 id);
void GetFlyWarpData(u32 id, Location *out);
void GetDeathWarpData(u32 id, Location *out);
void GetSpecialSpawnWarpData(u32 id, Location *out);
u16 MapHeader_GetSpawnIdForDeathWarp(u32 map);
u16 GetSpawnIdForFlyMap(u32 map);
void FlypointFlagAction(FieldSystem *fs, u32 map);
BOOL FieldSystem_MapIsNotMysteryZone(FieldSystem *fs);

} // namespace QZ_NS
