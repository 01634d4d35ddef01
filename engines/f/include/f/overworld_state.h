// The field's two save blocks: the overworld state (block 6: locations,
// weather, camera, music override, map history, player data, step
// counters) and the overworld save (block 11: the current map's saved map
// objects); the spawn locations used for flying and blacking out.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct SaveData;

// A place in the field: map header id, warp id (-1 for coordinates), x, z
// and facing direction (0 up, 1 down, 2 left, 3 right).
struct Location {
  s32 mapId;
  s32 warpId;
  s32 x;
  s32 z;
  s32 faceDirection;
};

enum : u32 {
  MAP_HISTORY_ENTRIES = 6,
  SPAWN_LOCATIONS = 20,
  SAVED_MAP_OBJECTS = 64,
  SAVED_MAP_OBJECT_BYTES = 80,
  FACE_UP = 0,
  FACE_DOWN = 1,
  YEARLY_WEATHER_DAYS = 366,
  YEARLY_WEATHER_COLUMNS = 5,
  WEATHER_CALENDAR_FIRST = 32,  // types from here take the day's weather
};

// The last six matrix cells the player has been in.
struct OverworldMapHistoryEntry {
  u8 x;
  u8 z;
  u8 faceDirection;  // or 255
  u8 valid;
};
struct OverworldMapHistory {
  u32 index;  // the next slot to write
  u8 lastX;
  u8 lastZ;
  OverworldMapHistoryEntry entries[MAP_HISTORY_ENTRIES];
  u8 unused[2];
};
static_assert(sizeof(OverworldMapHistory) == 32, "the map history's layout");

struct PlayerData {
  u16 cyclingGear;
  u16 runningShoes;
  u32 avatarState;
};
static_assert(sizeof(PlayerData) == 8, "the player data's layout");

struct FieldOverworldState {
  Location player;
  Location entrance;
  Location prev;
  Location special;
  Location exit;
  u16 specialBGM;
  u16 weather;
  u16 blackOutWarpId;
  u8 cameraType;
  u8 unused107;
  OverworldMapHistory mapHistory;
  PlayerData playerData;
  u16 poisonStepCount;
  u16 safariStepCount;
  u16 safariBallCount;
  u8 unused154[6];
};
static_assert(sizeof(FieldOverworldState) == 160, "the overworld state's layout");

struct FieldOverworldSave {
  u8 objects[SAVED_MAP_OBJECTS][SAVED_MAP_OBJECT_BYTES];
};
static_assert(sizeof(FieldOverworldSave) == 5120, "the overworld save's layout");

// A spawn location (ROM record): where blacking out and flying lead.
struct SpawnLocation {
  u16 blackOutMapId;
  u16 blackOutX;
  u16 blackOutZ;
  u16 flyMapId;
  u16 flyX;
  u16 flyZ;
  u8 isWarpTarget;
  u8 unlocksOnArrival;
  u16 firstArrivalFlag;
};
static_assert(sizeof(SpawnLocation) == 16, "the spawn record's layout");

u32 FieldOverworldState_Size(void);
void FieldOverworldState_Init(void *block);
u32 FieldOverworldSave_Size(void);
void FieldOverworldSave_Init(void *block);
FieldOverworldState *SaveData_GetFieldOverworldState(SaveData *save);
FieldOverworldSave *SaveData_GetFieldOverworldSave(SaveData *save);
u16 FieldOverworldState_GetDefaultWarpID(void);
Location *FieldOverworldState_GetPlayerLocation(FieldOverworldState *state);
Location *FieldOverworldState_GetEntranceLocation(FieldOverworldState *state);
Location *FieldOverworldState_GetPrevLocation(FieldOverworldState *state);
Location *FieldOverworldState_GetSpecialLocation(FieldOverworldState *state);
Location *FieldOverworldState_GetExitLocation(FieldOverworldState *state);
void FieldOverworldState_SetSpecialLocation(FieldOverworldState *state, const Location *location);
u16 *FieldOverworldState_GetSpecialBGM(FieldOverworldState *state);
u16 FieldOverworldState_GetWeather(const FieldOverworldState *state);
void FieldOverworldState_SetWeather(FieldOverworldState *state, u16 weather);
u16 FieldOverworldState_GetBlackOutWarpId(const FieldOverworldState *state);
void FieldOverworldState_SetBlackOutWarpId(FieldOverworldState *state, u16 spawnId);
u8 FieldOverworldState_GetCameraType(const FieldOverworldState *state);
void FieldOverworldState_SetCameraType(FieldOverworldState *state, u8 cameraType);
OverworldMapHistory *FieldOverworldState_GetMapHistory(FieldOverworldState *state);
PlayerData *FieldOverworldState_GetPlayerData(FieldOverworldState *state);
u16 *FieldOverworldState_GetPoisonStepCount(FieldOverworldState *state);
u16 *FieldOverworldState_GetSafariStepCount(FieldOverworldState *state);
u16 *FieldOverworldState_GetSafariBallCount(FieldOverworldState *state);
void Location_InitFly(u32 spawnId, Location *location);
void Location_InitBlackOut(u32 spawnId, Location *location);
u32 GetMapBlackOutWarpId(u32 mapId);
u32 GetMapFlyWarpId(u32 mapId);
u32 GetSpawnIdByMapAndCoords(u32 mapId, s32 x, s32 z);
// Arriving on a fly map sets its destination's first-arrival flag.
void TryUnlockFlyLocationByMap(FieldSystem *fieldSystem, u32 mapId);
BOOL CheckFlyLocationUnlocked(FieldSystem *fieldSystem, u32 spawnId);
// The map's weather; a calendar type reads the day's row of the year.
u32 FieldSystem_GetWeather(FieldSystem *fieldSystem, u32 mapId);
// The current map has a place name.
BOOL FieldSystem_IsInValidLocation(FieldSystem *fieldSystem);

} // namespace QZ_NS
