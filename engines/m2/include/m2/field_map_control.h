// Switching the game data to a zone before its field opens: what belongs
// to the zone as a place, then the player's spawn and the zone's entry hooks.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct GameData;
struct GameSystem;
struct FldActSys;
struct ZoneSpawnInfo;
struct EventData;

enum : u32 {
  SUBSCREEN_MODE_NONE = 0,
  SUBSCREEN_MODE_UNION = 2,
  SUBSCREEN_MODE_LINKED = 3,
  SUBSCREEN_MODE_STAGE = 5,
  SUBSCREEN_MODE_BATTLE_STAGE = 11,
  ZONE_LOAD_TEMP_HEAP = 0x8001,
  ZONE_INIT_SCRIPT_HEAP = 4,
  SPAWN_KIND_REMEMBERED = 3,
  NPC_CACHE_COUNT = 24,
};

void FieldMapControl_LoadZone(GameSystem *system, u32 zone);
void FieldMapControl_InitSpawn(GameSystem *system, const ZoneSpawnInfo *request);

// What zone entry asks of the map changes, scripts, actors and festival.
void SetupZoneChangeSpawn(EventData *ed, const ZoneSpawnInfo *request, ZoneSpawnInfo *out);
u16 ConvWarpDirToAngle(u32 direction);
void GameData_SetGimmickByZone(GameData *gd, u32 zone);
u32 CallSpawnAllZoneNPCs(GameData *gd, const ZoneSpawnInfo *request);
void GameData_UpdateFlashStatus(GameData *gd, u32 zone);
void GameData_UpdateDideDovuviForZone(GameData *gd, u32 zone);
void FestMission_OnZoneEnter(GameSystem *system, u32 zone);
void LoadMModelSystemInfoCache(FldActSys *actors, u32 index);
void FldActSys_ClearCache(FldActSys *actors);

} // namespace QZ_NS
