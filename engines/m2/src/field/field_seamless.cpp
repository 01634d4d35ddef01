// The seamless zone change: one map matrix spans several zones, and walking
// from a cell of one into a cell of another swaps, in the frame it is
// seen, all that belongs to the zone rather than the map.
#include "m2/field_seamless.h"

#include "m2/calendar.h"
#include "m2/colosseum_battle.h"
#include "m2/event_data.h"
#include "m2/field_actor.h"
#include "m2/field_camera.h"
#include "m2/field_event_check.h"
#include "m2/field_fog.h"
#include "m2/field_map_control.h"
#include "m2/field_scene_area.h"
#include "m2/field_snd.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_start.h"
#include "m2/iss.h"
#include "m2/map_matrix.h"
#include "m2/medal_box.h"
#include "m2/respawn.h"
#include "m2/script_vm.h"
#include "m2/services.h"
#include "m2/weather.h"
#include "m2/zone_change.h"
#include "m2/zone_data.h"
#include "m2/field_weather.h"

namespace QZ_NS {

namespace {

enum : u32 {
  NO_ZONE = 0xFFFF,
  NET_SCAN_HOLD_SWAP = 2,
  WEATHER_KEEP = 15,
  WEATHER_DUST = 8,
  MEDAL_DUST = 101,
  FOG_ZONE_GATED = 120,
  MAP_REPLACE_FOG_GATE = 0,
  SPECIAL_SURFING = 2,
  CAMERA_AREA_NONE = 0xFFFF,
  CAMERA_AREA_SLOT_ZONE = 1,
  CAMERA_AREA_HEAP = 150,
  ZONE_INIT_HEAP = 4,
};

ZoneSpawnInfo &ZoneState(Field *field) { return field->zoneState; }

} // namespace

// TRUE means the stored position has just been renewed. A change of height alone is not stored
// either.
BOOL Field_UpdateZoneStatePos(Field *field) {
  const VEC_Vec *pos = PlayerState_GetWPos(GameData_GetPlayerState(field->gameData));
  ZoneSpawnInfo &state = ZoneState(field);
  // Height alone is no move across the matrix.
  if (pos->x == state.pos.x && pos->z == state.pos.z) return FALSE;
  SetPlayerZoneStateWPos(&state, pos);
  return TRUE;
}

// Works from the stored position, not the player's, so Field_UpdateZoneStatePos has to run first.
// The range check must precede the lookup in the matrix.
BOOL Field_ShouldSwapZone(Field *field) {
  const MapMatrix *matrix = GameData_GetMMSys(field->gameData);
  const ZoneSpawnInfo &state = ZoneState(field);
  if (!RangeCheckChunkCoordinateWorld(matrix, state.pos.x, state.pos.z)) return FALSE;
  const u16 zone = GetZoneIDAtMatrixXZWorld(matrix, state.pos.x, state.pos.z);
  // A cell without a zone causes no swap; the old zone stays in force until a cell of a different
  // one is reached.
  return zone != NO_ZONE && zone != state.zone;
}

BOOL Field_CheckDoRealTimeLoad(Field *field) {
  // While the player stands still the matrix is not consulted at all.
  if (Field_UpdateZoneStatePos(field) && Field_ShouldSwapZone(field)) {
    Field_SwapZoneByMatrix(field);
    return TRUE;
  }
  // The encounter table of a zone comes with the first running frame in it.
  GameData *gd = field->gameData;
  EventData *ed = GameData_GetEventData(gd);
  // A swap returns before this point, so its table is loaded by a later call, when the stored zone
  // is already the new one.
  if (!IsEncountDataLoaded(ed)) EventData_LoadEncData(ed, ZoneState(field).zone, GameData_GetSeason(gd));
  return FALSE;
}

void Field_SwapZoneBGM(Field *field, u32 zone) {
  GameData *gd = field->gameData;
  // This comes before the surfing test, so it follows the zone even when the music does not
  // change.
  ISS_ChangeZone(GameSystem_GetISS(field->gameSystem), (u16)zone);
  // Surfing keeps its own music across the border.
  if (FieldPlayerState_GetExState(GameData_GetPlayerState(gd)) == SPECIAL_SURFING) return;
  FieldSnd_ChangeZoneBGM(GameData_GetFieldSoundSystem(gd), gd, zone);
}

u32 GetZoneFogIndexAll(Field *field, u32 zone) {
  // This one zone has fog only while its map replacement event is set.
  if (zone == FOG_ZONE_GATED && !GameData_IsMapReplaceEventSet(field->gameData, MAP_REPLACE_FOG_GATE)) return FOG_NONE;
  return GetZoneFogIndex(zone);
}

void Field_SwapFog(Field *field, u32 zone) {
  FieldFogCtrl *fog = Field_GetFogCtrl(field);
  if (!fog) return;
  FieldFogCtrl_Reset(fog);
  // The request is made even for FOG_NONE, since it also carries the zone's light data.
  FieldFogCtrl_RequestLoad(fog, GetZoneFogIndexAll(field, zone), GetZoneStaticLightDataIndex(zone), 1);
}

void Field_SwapWeather(Field *field, u32 zone) {
  // The reset must come first, because the weather read next is what it leaves for the new zone.
  ResetWeather(field->gameSystem, zone);
  const u32 weather = GetNowWeather(field->gameData);
  if (weather == WEATHER_KEEP) return;
  if (FieldWeather *w = Field_GetWeatherSystem(field)) FieldWeather_RequestChange(w, weather);
}

void Field_CheckGiveVuzazozDustMedal(Field *field) {
  // Reads the game's current weather, so it belongs after Field_SwapWeather. Nothing here
  // remembers an earlier award; each swap into this weather calls MedalBox_GiveMedal.
  if (GetNowWeather(field->gameData) != WEATHER_DUST) return;
  MedalBox_GiveMedal(SaveControl_GetMedalBox(GameData_GetSaveControl(field->gameData)), MEDAL_DUST);
}

void FieldCameraBoundary_ChangeZone(Field *field, u32 zone, HeapID heap) {
  FieldCamera *camera = Field_GetCameraSystem(field);
  if (!camera) return;
  // The cast turns 0xFFFF into -1, the mark of a zone without boundaries, which gets the dummy
  // instead.
  const s16 index = (s16)GetZoneMatrixCamBoundIdx(zone);
  if (index == -1) FieldCameraBoundary_LoadDummy(camera);
  else FieldCameraBoundary_ChangeID(camera, (u16)index, heap);
}

void Field_SwapCameraBoundaries(Field *field, u32 zone) { FieldCameraBoundary_ChangeZone(field, zone, field->heapId); }

void Field_UpdatePlayerStateZoneID(GameData *gd, u32 zone) {
  PlayerState_SetZoneID(GameData_GetPlayerState(gd), (u16)zone);
}

void Field_LoadSceneArea(Field *field, u32 zone) {
  FieldSceneArea *area = Field_GetSceneArea(field);
  FieldSceneAreaLoader *loader = field->sceneAreaLoader;
  if (!area || !loader) return;
  const u32 camera = GetCameraIDForZone(zone);
  if (camera == CAMERA_AREA_NONE) {
    // A rail zone's areas come with its rail file's header.
    if (GetZoneHasRailSystem(zone)) return;
    ResetSceneArea(area);
    ResetSceneAreaLoader(loader);
    return;
  }
  // The area points into the loader's buffer, so it lets go before the buffer is freed. If the
  // load then fails, BuildSceneArea receives null and 0 and the zone has no camera areas.
  ResetSceneArea(area);
  ResetSceneAreaLoader(loader);
  LoadCameraDataToSceneAreaLoader(loader, CAMERA_AREA_SLOT_ZONE, camera, CAMERA_AREA_HEAP);
  BuildSceneArea(area, GetFldSceneAreaLoaderCameraData(loader), GetFldSceneAreaLoaderCamCount(loader),
                 GetFldSceneAreaLoaderCamFuncsStaticOffs(loader));
}

// The NPC list is read from the event data, so EventData_LoadEntities must already have run for
// this zone.
void Field_HotswapSpawnActors(Field *, GameData *gd, FldActSys *actors, EventData *ed, u32 zone) {
  const u32 count = GetZoneNPCsCount(ed);
  if (count == 0 || !actors) return;
  SpawnAllZoneNPCs(actors, GetZoneNPCs(ed), zone, count, GameData_GetEventWork(gd));
}

// Expects Field_ShouldSwapZone to have just returned TRUE, because the zone looked up again here
// is not checked. The old actors go before their event data is replaced, and the new ones are
// spawned from the new entities near the end.
void Field_SwapZoneByMatrix(Field *field) {
  GameSystem *system = field->gameSystem;
  GameData *gd = field->gameData;
  EventData *ed = GameData_GetEventData(gd);
  FldActSys *actors = Field_GetActorSystem(field);
  QJL_NetHoldScan(NET_SCAN_HOLD_SWAP);
  if (EncSys *enc = Field_GetEncountSystem(field)) EncountSystem_CancelPhenomenon(enc);
  ZoneSpawnInfo &state = ZoneState(field);
  const u32 zone = GetZoneIDAtMatrixXZWorld(GameData_GetMMSys(gd), state.pos.x, state.pos.z);
  if (actors) DeleteAllActors(actors);
  EventData_Reset(ed);
  EventData_LoadEntities(ed, zone);
  ZoneChange_OnSeamless(gd, field);
  Field_SwapZoneBGM(field, zone);
  Field_SwapFog(field, zone);
  Field_SwapWeather(field, zone);
  Field_CheckGiveVuzazozDustMedal(field);
  Field_SwapCameraBoundaries(field, zone);
  Field_UpdatePlayerStateZoneID(gd, zone);
  Field_LoadSceneArea(field, zone);
  FieldPlaceName *name = Field_GetPlaceName(field);
  // While an event is running, the place name is not told of the change.
  if (name && !GSYS_GetEventRunningFlag(system)) PlaceName_OnZoneChange(name, zone);
  // From here on Field_ShouldSwapZone sees the matrix and the stored zone agree, so the swap does
  // not repeat on the next step. Calls above this line still find the old zone in the state, which
  // is why they are passed the new one.
  state.zone = (u16)zone;
  GameBeacon_SetZone(zone, gd);
  SetTeleportZoneDiscover(gd, zone);
  // The zone's init script and the trainer reset come before spawning, so the event work handed to
  // SpawnAllZoneNPCs already holds their changes.
  FieldScript_CallOnZoneInit(system);
  resetRebattleTrainers(GameData_GetEventWork(gd));
  Field_HotswapSpawnActors(field, gd, actors, ed, zone);
  FestMission_OnZoneEnter(system, zone);
  FesGimmick_OnZoneEnter(Field_GetFesGimmick(field));
  Intrude_OnZoneChange();
}

} // namespace QZ_NS
