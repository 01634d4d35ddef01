// The two steps every road into a zone takes before its field opens: the
// zone's data made current, then where the player stands resolved and the
// zone-entry bookkeeping run. Only the game data and its actors change.
#include "m1/event_data.h"
#include "m1/field_map_control.h"

#include <cstdio>
#include <cstring>

#include "m1/arc.h"
#include "m1/ev_time.h"
#include "m1/event_mapchange.h"
#include "m1/game_data.h"
#include "m1/field_actor.h"
#include "m1/field_gimmick.h"
#include "m1/field_status.h"
#include "m1/game_services.h"
#include "m1/iss.h"
#include "m1/map_matrix.h"
#include "m1/weather.h"
#include "m1/zone_data.h"

namespace QZ_NS {

namespace {

// The load's scratch comes from the far end of heap 1.
constexpr HeapID kZoneLoadHeap = 0x8001;
// The zone gimmick table: {u32 zone, u16 gimmick, u16 unused} rows.
constexpr ARCID kZoneGimmickArchive = 101;
constexpr u32 kZoneGimmickRow = 8;
// What script init the zone entry asks for.
constexpr u32 kZoneInitScripts = 4;

// Lower-screen modes: none, the union room's, a linked world's, a stage's;
// modes 4 and 6 also carry over from zone to zone.
enum : u8 { SUBSCREEN_NONE = 0, SUBSCREEN_UNION = 2, SUBSCREEN_LINKED = 3, SUBSCREEN_STAGE = 5 };

enum : u16 { FLASH_DARK = 1, FLASH_LIT = 2 };

u8 SubscreenFor(u16 zone, u8 mode, bool forced) {
  if (GetZoneIsUnionRoom(zone)) return SUBSCREEN_UNION;
  if (IsZone150Or151(zone) || GetZoneIsMusicalTheater(zone) || IsZoneRoyalVelmora(zone)) return SUBSCREEN_STAGE;
  if (forced) {
    if (mode != SUBSCREEN_LINKED) mode = SUBSCREEN_LINKED;
  } else if (mode == SUBSCREEN_LINKED) {
    mode = SUBSCREEN_NONE;
  }
  const bool kept = mode == SUBSCREEN_LINKED || mode == 4 || mode == 6;
  return kept ? mode : (u8)SUBSCREEN_NONE;
}

FldActSys *Actors(GameData *gd) { return (FldActSys *)GameData_GetFldActSys(gd); }

}  // namespace

void FieldMapControl_LoadZone(GSYS *gsys, u16 zone) {
  GameData *gd = GSYS_GetGameData(gsys);
  const bool forced = GameData_IsForceSeasonSync(gd) == 1;
  const u8 mode = SubscreenFor(zone, GameData_GetSubscreenMode(gd), forced);
  FieldStatus_SetInLinkedWorld(GameData_GetFieldStatus(gd), forced && !IsZoneTessariHub(zone) ? 1 : 0);
  GameData_SetSubscreenMode(gd, mode);
  EventData_LoadZone(GameData_GetEventData(gd), zone, GameData_GetSeason(gd));
  // The matrix is made from the zone's own, then the replacement events
  // patch it.
  MapMatrix_Load(GetMapMatrixSystem(gd), GetZoneMatrixId(zone), zone, kZoneLoadHeap);
  MapMatrix_Patch(GetMapMatrixSystem(gd), gsys, kZoneLoadHeap);
  GameData_UpdateFlashStatus(gd, zone);
}

s16 ConvWarpDirToAngle(u16 warpDirection) {
  switch (warpDirection) {
    case 2:
      return (s16)0x8000;
    case 3:
      return 0x4000;
    case 4:
      return (s16)0xC000;
    default:
      return 0;
  }
}

void SetupZoneChangeSpawn(EventData *eventData, const ZoneSpawnInfo *request, ZoneSpawnInfo *out) {
  if (request->kind == SPAWN_KIND_DIRECT) {
    *out = *request;
    return;
  }
  if (!SetupZoneWarpArrival(eventData, out, request->warp, request->parameter))
    LoadZoneSpawnInfoCheckRail(out, request->zone);
}

void FieldMapControl_InitSpawn(GSYS *gsys, const ZoneSpawnInfo *request) {
  GameData *gd = GSYS_GetGameData(gsys);
  FieldStatus_SetNewLoadFlag(GameData_GetFieldStatus(gd), 1);
  ZoneSpawnInfo spawn{};
  SetupZoneChangeSpawn(GameData_GetEventData(gd), request, &spawn);
  if (spawn.kind == SPAWN_KIND_REMEMBERED) GameData_SetNextZone(gd, GetOutboundWarpRememberSpawnInfo(gd));

  PlayerState *player = GameData_GetPlayerState(gd);
  PlayerState_SetZoneID(player, spawn.zone);
  PlayerState_SetRotation(player, (u16)ConvWarpDirToAngle(spawn.direction));
  if (GetZoneSpawnInfoIsRail(&spawn)) {
    PlayerState_SetRailPos(player, spawn.position);
    PlayerState_SetIsRail(player, 1);
  } else {
    VEC_Vec pos;
    GetPlayerZoneStateWPos(&spawn, &pos);
    PlayerState_SetWPos(player, &pos);
    PlayerState_SetIsRail(player, 0);
  }

  const u16 zone = spawn.zone;
  ISS_ChangeZone(GameSystem_GetISS(gsys), zone);
  SetGameDataNowSpawnZone(gd, &spawn);
  if (const u32 respawn = GetRespawnLocationIndexForRespawnZone(zone)) SetCurrentTeleportOrDeathZone(gd, (u16)respawn);
  GameData_SetGimmickByZone(gd, zone);
  EvTime_Update(gd);
  ZoneChange_OnMapChange(gd, zone);
  SetTeleportZoneDiscover(gd, zone);
  FieldScript_CallOnZoneInit(gsys, kZoneInitScripts);
  CallSpawnAllZoneNPCs(gd, request);
  GameData_UpdateFlashStatus(gd, zone);
  GameData_UpdateCityForZone(gd, &spawn);
  ResetWeather(gsys, zone);
  FieldMapControl_LoadZoneModelCache(gd, zone);
}

void FieldMapControl_LoadZoneModelCache(GameData *gd, u16 zone) {
  const u32 cache = GetZoneNPCInfoCacheIdx(zone);
  if (cache >= ZONE_NPC_CACHE_COUNT) FldActSys_ClearCache(Actors(gd));
  else LoadMModelSystemInfoCache(Actors(gd), cache);
}

void GameData_RemoveAllActors(GameData *gd) { FldActSys_DeleteAllActors(Actors(gd)); }

void FieldMapControl_DeleteAllActors(GSYS *gsys) { GameData_RemoveAllActors(GSYS_GetGameData(gsys)); }

void CallSpawnAllZoneNPCs(GameData *gd, const ZoneSpawnInfo *request) {
  EventData *events = GameData_GetEventData(gd);
  const u32 count = GetZoneNPCsCount(events);
  if (count == 0) return;
  SpawnAllZoneNPCs(Actors(gd), GetZoneNPCs(events), request->zone, count, GameData_GetEventWork(gd));
}

void GameData_SetGimmickByZone(GameData *gd, u16 zone) {
  u8 *state = GameData_GetGimmickState(gd);
  GimmickState_Reset(state);
  const u32 length = QJL_ArcSysGetDataLength(kZoneGimmickArchive, 0);
  if (length < kZoneGimmickRow) return;
  auto *rows = (const u8 *)QJL_ArcSysReadHeapNew(kZoneGimmickArchive, 0, kZoneLoadHeap);
  if (!rows) return;
  for (u32 at = 0; at + kZoneGimmickRow <= length; at += kZoneGimmickRow) {
    u32 rowZone;
    u32 gimmick;
    std::memcpy(&rowZone, rows + at, 4);
    std::memcpy(&gimmick, rows + at + 4, 4);
    if (rowZone != zone) continue;
    // No module answers an id past the table: the zone has none.
    if (gimmick < GIMMICK_COUNT)
      GimmickState_SetID(state, (s32)gimmick);
    else if (gimmick != 0xFFFFFFFFu)
      std::fprintf(stderr, "qzport: zone %u's gimmick %u is past the table: none\n", (unsigned)zone, (unsigned)gimmick);
    break;
  }
  QJL_HeapFree((void *)rows);
}

// The sky forms of the party at the hour the clock record last took.
void GameData_UpdatePartyForTimeOfDay(GameData *gd) {
  const u32 hour = getCurrentHour(gd);
  VabaeloForm_CheckNight(gd, (VoskParty *)GameData_GetParty(gd), &hour, GameData_GetSeason(gd));
}

void GameData_UpdateFlashStatus(GameData *gd, u16 zone) {
  FieldStatus *status = GameData_GetFieldStatus(gd);
  const u16 flags = (u16)GetZoneFlashFlags(zone);
  const bool lit = (flags & FLASH_DARK) && FieldStatus_CheckFlashUsed(status);
  FieldStatus_SetFlashPerms(status, lit ? (u16)((flags & ~FLASH_DARK) | FLASH_LIT) : flags);
}

// A blackout respawns at the saved return location; the escape rope then
// leads to that location's town.
void FieldMapControl_LoadBlackoutZone(GSYS *gsys) {
  GameData *gd = GSYS_GetGameData(gsys);
  const u16 index = GetReturnLocationIdx(gd);
  ZoneSpawnInfo spawn, town;
  SetupTeleportZoneChange(index, &spawn);
  LoadZoneSpawnInfoCheckRail(&town, GetRespawnZoneMainZone(index));
  GameData_SetEscapeRopeZone(gd, &town);
  FieldMapControl_DeleteAllActors(gsys);
  FieldMapControl_LoadZone(gsys, spawn.zone);
  FieldMapControl_InitSpawn(gsys, &spawn);
  GameBeacon_SetZone(spawn.zone, gd);
  EvTime_Update(gd);
  ZoneChange_OnBlackout(gd, spawn.zone);
}

}  // namespace QZ_NS
