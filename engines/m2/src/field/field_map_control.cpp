// Switching the game data to a zone before its field opens.
#include "m2/field_map_control.h"

#include "m2/edition.h"
#include "m2/ev_time.h"
#include "m2/event_data.h"
#include "m2/event_work.h"
#include "m2/field_menu.h"
#include "m2/field_status.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/iss.h"
#include "m2/map_matrix.h"
#include "m2/player_save.h"
#include "m2/respawn.h"
#include "m2/services.h"
#include "m2/weather.h"
#include "m2/zone_change.h"
#include "m2/zone_data.h"
#include "m2/script_vm.h"

namespace QZ_NS {

// Prepares the game data for a zone in two stages. The first settles what depends on the zone
// number alone: the linked-world flag, the lower screen's mode, the event data, the map matrix and
// the version-specific areas. The second turns a spawn request into a position, writes it to the
// player state, then runs the systems that follow the player's zone, from sound to weather. Both
// work on the GameData held by the GameSystem.
enum : u32 {
  AREA_MORVANE = 0,
  AREA_LUNVANE = 1,
  AREA_BOTH = 2,
  MAP_REPLACE_EVENT_AREAS = 0,
};

// Modes the lower screen keeps from zone to zone; any other becomes none.
static bool KeepsSubscreenMode(u32 mode) { return mode == 3 || mode == 4 || mode == 6 || mode == 10; }

// The zone's own rules win over the stored mode. Otherwise forced season sync decides between
// linked and not linked, and the result still has to pass KeepsSubscreenMode. In an ordinary zone
// without forced sync, mode 1 ends as none.
static u32 SubscreenModeForZone(u32 zone, u32 mode, bool forced) {
  if (GetZoneIsUnionRoom(zone)) return SUBSCREEN_MODE_UNION;
  if (IsZone150Or151(zone) || GetZoneIsMusicalTheater(zone) || IsZoneRoyalVelmora(zone))
    return SUBSCREEN_MODE_STAGE;
  if (GetZoneIsQWTBattleStage(zone)) return SUBSCREEN_MODE_BATTLE_STAGE;
  if (forced && mode != SUBSCREEN_MODE_LINKED) mode = SUBSCREEN_MODE_LINKED;
  else if (!forced && mode == SUBSCREEN_MODE_LINKED) mode = SUBSCREEN_MODE_NONE;
  return KeepsSubscreenMode(mode) ? mode : SUBSCREEN_MODE_NONE;
}

void FieldMapControl_LoadZone(GameSystem *system, u32 zone) {
  GameData *gd = GSYS_GetGameData(system);
  const bool forced = GameData_IsForceSeasonSync(gd) == 1;
  FieldStatus_SetInLinkedWorld(GameData_GetFieldStatus(gd), forced && !IsZoneTessariHub(zone));
  GameData_SetLastSubscreen(gd, SubscreenModeForZone(zone, GameData_GetLastSubscreen(gd), forced));
  EventData_LoadZone(GameData_GetEventData(gd), zone, GameData_GetSeason(gd));
  MapMatrix *matrix = GameData_GetMMSys(gd);
  MapMatrix_Load(matrix, GetZoneMatrixId(zone), zone, ZONE_LOAD_TEMP_HEAP);
  MapMatrix_Patch(matrix, system, ZONE_LOAD_TEMP_HEAP);
  GameData_UpdateFlashStatus(gd, zone);
  GameData_UpdateDideDovuviForZone(gd, zone);
  // All three areas are switched off first, so a permission given for the previous zone can't
  // carry over. With the event flag set, the shared area and the one of this edition come back on,
  // and the other edition's stays off.
  for (u32 area = AREA_MORVANE; area <= AREA_BOTH; area++) SetAllowVersionSpecificArea(area, FALSE);
  if (GameData_IsMapReplaceEventSet(gd, MAP_REPLACE_EVENT_AREAS)) {
    SetAllowVersionSpecificArea(AREA_BOTH, TRUE);
    SetAllowVersionSpecificArea(kIsMorvane2 ? AREA_MORVANE : AREA_LUNVANE, TRUE);
  }
}

void FieldMapControl_InitSpawn(GameSystem *system, const ZoneSpawnInfo *request) {
  GameData *gd = GSYS_GetGameData(system);
  FieldStatus_SetNewLoadFlag(GameData_GetFieldStatus(gd), 1);
  ZoneSpawnInfo spawn;
  // The request is resolved into a local copy. Position, rail and zone are read from the copy,
  // while CallSpawnAllZoneNPCs gets the request itself.
  SetupZoneChangeSpawn(GameData_GetEventData(gd), request, &spawn);
  if (spawn.kind == SPAWN_KIND_REMEMBERED) GameData_SetNextZone(gd, GetOutboundWarpRememberSpawnInfo(gd));
  PlayerState *player = GameData_GetPlayerState(gd);
  PlayerState_SetZoneID(player, spawn.zone);
  PlayerState_SetRotation(player, ConvWarpDirToAngle(spawn.direction));
  if (spawn.isRail) {
    PlayerState_SetRailPos(player, spawn.rail);
    PlayerState_SetIsRail(player, TRUE);
  } else {
    PlayerState_SetWPos(player, &spawn.pos);
    PlayerState_SetIsRail(player, FALSE);
  }
  const u32 zone = spawn.zone;
  ISS_ChangeZone(GameSystem_GetISS(system), (u16)zone);
  SetGameDataNowSpawnZone(gd, &spawn);
  // Index 0 means the zone is no respawn zone, so the current respawn point stays as it was.
  if (const u32 respawn = GetRespawnLocationIndexForRespawnZone(zone)) SetCurrentTeleportOrDeathZone(gd, (u16)respawn);
  GameData_SetGimmickByZone(gd, zone);
  EvTime_Update(gd);
  ZoneChange_OnMapChange(gd, zone);
  SetTeleportZoneDiscover(gd, zone);
  // The zone's init script runs after the player's zone and position, the gimmick and the time are
  // in place, and before the NPCs are spawned.
  FieldScript_CallOnZoneInit(system);
  resetRebattleTrainers(GameData_GetEventWork(gd));
  CallSpawnAllZoneNPCs(gd, request);
  FestMission_OnZoneEnter(system, zone);
  GameData_UpdateFlashStatus(gd, zone);
  ResetWeather(system, zone);
  const u32 cache = GetZoneNPCInfoCacheIdx(zone);
  // An index at or past NPC_CACHE_COUNT means the zone has no cache, so the previous zone's is
  // cleared.
  if (cache < NPC_CACHE_COUNT) LoadMModelSystemInfoCache(GameData_GetActorSystem(gd), cache);
  else FldActSys_ClearCache(GameData_GetActorSystem(gd));
}

} // namespace QZ_NS
