// Walking across the matrix: when the player's position reaches a cell of
// another zone, that zone's people, events, music, fog, weather, camera
// bounds and place name replace the old zone's while the field runs on.
#include "m1/event_data.h"
#include "m1/field_seamless.h"

#include "m1/event_mapchange.h"
#include "m1/event_work.h"
#include "m1/field_actor.h"
#include "m1/field_camera.h"
#include "m1/field_player_core.h"
#include "m1/field_scene_area.h"
#include "m1/field_snd.h"
#include "m1/field_weather.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/iss.h"
#include "m1/map_matrix.h"
#include "m1/qjl_net.h"
#include "m1/weather.h"
#include "m1/zone_data.h"

namespace QZ_NS {

namespace {

// NO_ZONE is the largest u16, so it survives the cast in the return of MatrixZoneUnderPlayer and
// can be compared directly with a zone id.
enum : u32 { SCAN_HOLD_LOADING = 2, NO_ZONE = 0xFFFF, FOG_REQUEST_DELAY = 1 };

// Reads the position kept in zoneState, not the live player's, so Field_UpdateZoneStatePos must
// have copied a move before the answer is current.
u16 MatrixZoneUnderPlayer(Field *field, bool *inside) {
  MapMatrix *matrix = GetMapMatrixSystem(field->gameData);
  VEC_Vec pos;
  GetPlayerZoneStateWPos(&field->zoneState, &pos);
  *inside = RangeCheckChunkCoordinateWorld(matrix, pos.x, pos.z);
  // The matrix is asked for a zone only once the range check has passed; a position outside it
  // yields NO_ZONE.
  return *inside ? GetZoneIDAtMatrixXZWorld(matrix, pos.x, pos.z) : (u16)NO_ZONE;
}

}  // namespace

BOOL Field_CheckDoRealTimeLoad(Field *field) {
  // The order matters: the first call refreshes the position that the second looks up. While the
  // player stands still, the matrix isn't consulted at all.
  if (Field_UpdateZoneStatePos(field) && Field_ShouldSwapZone(field)) {
    Field_SwapZoneByMatrix(field);
    return TRUE;
  }
  // A newly entered zone's encounters arrive a frame after the swap.
  EventData *events = GameData_GetEventData(field->gameData);
  // Tested on every call without a swap, moving or not, so the load doesn't wait for another step.
  if (!IsEncountDataLoaded(events))
    EventData_LoadEncData(events, Field_GetPlayerStateZoneID(field), GameData_GetSeason(field->gameData));
  return FALSE;
}

// Height alone is no move across the matrix.
BOOL Field_UpdateZoneStatePos(Field *field) {
  const VEC_Vec &now = GSYS_GetPlayerState(field->gsys)->pos;
  VEC_Vec seen;
  GetPlayerZoneStateWPos(&field->zoneState, &seen);
  // A change of y alone leaves the kept copy untouched, old height included: from (100, 0, 200) to
  // (100, 16, 200) returns FALSE. The next move in x or z copies all three values.
  if (now.x == seen.x && now.z == seen.z) return FALSE;
  SetPlayerZoneStateWPos(&field->zoneState, &now);
  return TRUE;
}

BOOL Field_ShouldSwapZone(Field *field) {
  bool inside;
  const u16 zone = MatrixZoneUnderPlayer(field, &inside);
  // With zone 5 current, a cell of zone 5 or one yielding NO_ZONE keeps it; a cell of zone 6 asks
  // for the swap.
  return inside && zone != NO_ZONE && zone != field->zoneState.zone;
}

// Call it only after Field_ShouldSwapZone has returned TRUE: the zone is looked up again here, but
// inside isn't tested a second time.
void Field_SwapZoneByMatrix(Field *field) {
  GSYS *gsys = field->gsys;
  GameData *gd = field->gameData;
  QJL_NetHoldScan(SCAN_HOLD_LOADING);
  EncountSystem_CancelPhenomenon(Field_GetEncountSystem(field));
  bool inside;
  const u16 zone = MatrixZoneUnderPlayer(field, &inside);
  EventData *events = GameData_GetEventData(gd);
  FldActSys *actors = (FldActSys *)GameData_GetFldActSys(gd);
  // The old actors go before the event data they were spawned from is reset.
  DeleteAllActors(actors);
  EventData_Reset(events);
  // Must follow the reset and precede the spawn at the end, which takes its count and list of
  // people from this data.
  EventData_LoadEntities(events, zone);
  ZoneChange_OnSeamless(gd, field, zone);
  Field_SwapZoneBGM(field, zone);
  Field_SwapFog(field, zone);
  Field_SwapWeather(field, zone);
  Field_SwapCameraBoundaries(field, zone);
  // The zone is recorded twice: this copy picks the encounters in Field_CheckDoRealTimeLoad, while
  // zoneState.zone is what the swap test compares.
  Field_UpdatePlayerStateZoneID(gd, zone);
  Field_LoadSceneArea(field, zone);
  // No banner for a swap an event makes.
  if (Field_GetPlaceName(field) && !GSYS_CheckNowEvent(gsys)) PlaceName_OnZoneChange(Field_GetPlaceName(field), zone);
  // Without this the next step inside the new zone would count as another crossing and swap again.
  field->zoneState.zone = zone;
  GameBeacon_SetZone(zone, gd);
  SetTeleportZoneDiscover(gd, zone);
  // The init script runs ahead of the spawn, so whatever it writes to the event work is there when
  // SpawnAllZoneNPCs receives it.
  FieldScript_CallOnZoneInit(gsys, field->heapId);
  Field_HotswapSpawnActors(gd, actors, events, zone);
}

// Surfing keeps its own music; the sound system still follows the zone.
void Field_SwapZoneBGM(Field *field, u16 zone) {
  ISS_ChangeZone(GameSystem_GetISS(field->gsys), zone);
  if (FieldPlayerState_GetExState(GSYS_GetPlayerState(field->gsys)) != PLAYER_EXSTATE_SURF)
    FieldSnd_ChangeZoneBGM((FieldSnd *)GameData_GetFieldSoundSystem(field->gameData), field->gameData, zone);
}

void Field_SwapFog(Field *field, u16 zone) {
  FieldFogCtrl_Reset(field->fogCtrl);
  FieldFogCtrl_RequestLoad(field->fogCtrl, GetZoneFogIndex(zone), GetZoneStaticLightDataIndex(zone),
                           FOG_REQUEST_DELAY);
}

// Weather 15 leaves what is shown.
void Field_SwapWeather(Field *field, u16 zone) {
  // The reset has to come first, as the weather requested below is read back from the game data
  // afterwards.
  ResetWeather(field->gsys, zone);
  const u32 weather = GetNowWeather(field->gameData);
  if (weather != WEATHER_KEEP) FieldWeather_RequestChange(field->weather, weather);
}

void Field_SwapCameraBoundaries(Field *field, u16 zone) { FieldCameraBoundary_ChangeZone(field, zone, field->heapId); }

void Field_UpdatePlayerStateZoneID(GameData *gd, u16 zone) { GameData_GetPlayerState(gd)->zoneId = zone; }

void Field_HotswapSpawnActors(GameData *gd, FldActSys *actors, EventData *eventData, u16 zone) {
  const u32 count = GetZoneNPCsCount(eventData);
  if (count) SpawnAllZoneNPCs(actors, GetZoneNPCs(eventData), zone, count, GameData_GetEventWork(gd));
}

}  // namespace QZ_NS
