// Readying the game data for a zone while no field exists: the zone's data
// made current, then the player placed and the entry bookkeeping run.
#pragma once
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/player_save.h"

namespace QZ_NS {

// Location kinds as the zone load resolves them.
enum : u32 { SPAWN_KIND_UNSET = 0, SPAWN_KIND_DIRECT = 1, SPAWN_KIND_WARP = 2, SPAWN_KIND_REMEMBERED = 3 };
// Caches 0-15 exist; an index of 16 or more means none.
enum : u32 { ZONE_NPC_CACHE_COUNT = 16 };

void FieldMapControl_LoadZone(GSYS *gsys, u16 zone);
void FieldMapControl_InitSpawn(GSYS *gsys, const ZoneSpawnInfo *request);
void FieldMapControl_DeleteAllActors(GSYS *gsys);
void FieldMapControl_LoadBlackoutZone(GSYS *gsys);
void SetupZoneChangeSpawn(EventData *eventData, const ZoneSpawnInfo *request, ZoneSpawnInfo *out);
s16 ConvWarpDirToAngle(u16 warpDirection);
void CallSpawnAllZoneNPCs(GameData *gd, const ZoneSpawnInfo *request);
void GameData_SetGimmickByZone(GameData *gd, u16 zone);
void GameData_UpdateFlashStatus(GameData *gd, u16 zone);
void GameData_UpdatePartyForTimeOfDay(GameData *gd);
void GameData_RemoveAllActors(GameData *gd);
// The actor model cache of the zone: loaded, or cleared past the last set.
void FieldMapControl_LoadZoneModelCache(GameData *gd, u16 zone);

}  // namespace QZ_NS
