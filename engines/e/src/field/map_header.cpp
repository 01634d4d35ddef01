// The map header table from the ROM, read row by row; a map number past
// the table reads map 1.
#include "e/map_header.h"

#include "base/machine_mem.h"

#include "e/rom_table.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// The MAP_TYPE_ values are compared with a row's mapType, but MAP_UNION_ROOM and MAP_LEAGUE_LOBBY
// with the map number itself, so the two meanings of 2 don't clash.
enum : u32 {
  MAP_TYPE_OUTDOORS = 1,
  MAP_TYPE_OUTDOORS_2 = 2,
  MAP_TYPE_CAVE = 3,
  MAP_TYPE_BUILDING = 4,
  MAP_TYPE_BUILDING_2 = 5,
  MAP_UNION_ROOM = 2,
  MAP_LEAGUE_LOBBY = 300,
};

// The table's bounds check: getters go through here instead of indexing sMapHeaders themselves.
// The number is unsigned, so a negative one converted on the way in arrives huge and takes the
// same fallback.
const MapHeader &Row(u32 map) {
  if (map >= MAP_COUNT) {
    QJX_AssertFail();
    map = 1;
  }
  return sMapHeaders[map];
}

// Reads the row once and tests it twice; a caller with a single type passes it as both a and b.
bool TypeIsOneOf(u32 map, u32 a, u32 b) {
  const u32 type = Row(map).mapType;
  return type == a || type == b;
}
} // namespace

QZ_MACHDATA MapHeader sMapHeaders[MAP_COUNT];
VAZ_ROM_TABLE("map_header_sMapHeaders", sMapHeaders, "u8")
QZ_MACHDATA u16 sVoskelCenterMaps[VOSKEL_CENTER_MAPS];
VAZ_ROM_TABLE("map_header_sVoskelCenterMaps", sVoskelCenterMaps, "u16")

u8 MapHeader_GetWildEncounterBank(u32 map) { return Row(map).wildEncounterBank; }
// The bank field doubles as the flag. MapHeader_GetWildEncounterBank returns MAP_HEADER_NO_WILD
// unchanged, so ask here before using its result as a bank.
BOOL MapHeader_HasWildEncounters(u32 map) { return Row(map).wildEncounterBank != MAP_HEADER_NO_WILD; }
u8 MapHeader_GetAreaDataBank(u32 map) { return Row(map).areaDataBank; }
u16 MapHeader_GetMoveModelBank(u32 map) { return Row(map).moveModelBank; }
// Both results are written without a check, so neither pointer may be null.
void MapHeader_GetWorldMapCoords(u32 map, u16 *x, u16 *y) {
  const MapHeader &h = Row(map);
  *x = h.worldMapX;
  *y = h.worldMapY;
}
u16 MapHeader_GetMatrixId(u32 map) { return Row(map).matrixId; }
u16 MapHeader_GetScriptsBank(u32 map) { return Row(map).scriptsBank; }
u16 MapHeader_GetScriptHeaderBank(u32 map) { return Row(map).scriptHeaderBank; }
u16 MapHeader_GetMsgBank(u32 map) { return Row(map).msgBank; }
u16 MapHeader_GetDayMusicId(u32 map) { return Row(map).dayMusicId; }
u16 MapHeader_GetNightMusicId(u32 map) { return Row(map).nightMusicId; }
u16 MapHeader_GetEventsBank(u32 map) { return Row(map).eventsBank; }
u16 MapHeader_GetMapSec(u32 map) { return Row(map).mapSec; }
u16 MapHeader_GetAreaIcon(u32 map) { return Row(map).areaIcon; }
u16 MapHeader_GetMomCallIntroParam(u32 map) { return Row(map).momCallIntroParam; }
u32 MapHeader_GetRegionNo(u32 map) { return Row(map).regionNo; }
u32 MapHeader_GetWeatherType(u32 map) { return Row(map).weatherType; }
u32 MapHeader_GetMapType(u32 map) { return Row(map).mapType; }
u32 MapHeader_GetCameraType(u32 map) { return Row(map).cameraType; }
u32 MapHeader_GetFollowMode(u32 map) { return Row(map).followMode; }
u32 MapHeader_GetBattleBg(u32 map) { return Row(map).battleBg; }
BOOL MapHeader_IsBikeAllowed(u32 map) { return Row(map).bikeAllowed; }
BOOL MapHeader_IsEscapeRopeAllowed(u32 map) { return Row(map).escapeRopeAllowed; }
BOOL MapHeader_IsFlyAllowed(u32 map) { return Row(map).flyAllowed; }
BOOL MapHeader_CanPlacePhoneCalls(u32 map) { return Row(map).canPlacePhoneCalls; }
BOOL MapHeader_CanReceivePhoneCalls(u32 map) { return Row(map).canReceivePhoneCalls; }
BOOL MapHeader_CanReceiveRadioSignal(u32 map) { return Row(map).canReceiveRadioSignal; }

// Needs the fly flag and a type other than 1: a map of type 2 with flyAllowed set passes, one of
// type 1 with the same flag doesn't.
BOOL MapHeader_IsTeleportAllowed(u32 map) {
  return MapHeader_IsFlyAllowed(map) && MapHeader_GetMapType(map) != MAP_TYPE_OUTDOORS;
}
// Matrix 0 is the one map_matrix.cpp calls MAIN_MATRIX.
BOOL MapHeader_MapIsOnMainMatrix(u32 map) { return MapHeader_GetMatrixId(map) == 0; }
BOOL MapHeader_IsCave(u32 map) { return TypeIsOneOf(map, MAP_TYPE_CAVE, MAP_TYPE_CAVE); }
BOOL MapHeader_IsInBuilding(u32 map) { return TypeIsOneOf(map, MAP_TYPE_BUILDING, MAP_TYPE_BUILDING_2); }
BOOL MapHeader_IsOutdoors(u32 map) { return TypeIsOneOf(map, MAP_TYPE_OUTDOORS, MAP_TYPE_OUTDOORS_2); }
// Compares the number without reading a row, so a number past the table gives FALSE here and no
// assertion.
BOOL MapHeader_MapIsUnionRoom(u32 map) { return map == MAP_UNION_ROOM; }
BOOL MapHeader_MapIsPelvarnSquare(u32) { return FALSE; }
// A linear search; the u16 entries widen to u32, so a map number above 65535 matches none of them.
BOOL MapHeader_MapIsVoskelCenter(u32 map) {
  for (u16 centre : sVoskelCenterMaps)
    if (centre == map) return TRUE;
  return FALSE;
}
BOOL MapHeader_MapIsVoskelLeagueLobby(u32 map) { return map == MAP_LEAGUE_LOBBY; }
u32 MapHeader_GetMapEvolutionMethod(u32) { return 0; }

} // namespace QZ_NS
