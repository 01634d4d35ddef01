// Each map's properties: one row of the ROM's map header table.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Packs each map's properties into a 24-byte row and declares the calls that read them by map id.
// The getters return a single property, apart from the world map coordinates, which come back
// through two pointers; the BOOL calls answer yes-or-no questions about a map. Valid ids run from
// 0 to MAP_COUNT - 1, that is 539.
enum : u32 { MAP_COUNT = 540, VOSKEL_CENTER_MAPS = 25, MAP_HEADER_NO_WILD = 255 };

struct MapHeader {
  // MAP_HEADER_NO_WILD is the highest value a byte holds, so real banks must stay below 255.
  u8 wildEncounterBank;
  u8 areaDataBank;
  // This and the next two fields share 16 bits (4 + 6 + 6), so the bank stops at 15 and each world
  // map coordinate at 63.
  u16 moveModelBank : 4;
  u16 worldMapX : 6;
  u16 worldMapY : 6;
  u16 matrixId;
  u16 scriptsBank;
  u16 scriptHeaderBank;
  u16 msgBank;
  u16 dayMusicId;
  u16 nightMusicId;
  u16 eventsBank;
  u16 mapSec : 8;
  u16 areaIcon : 4;
  u16 momCallIntroParam : 4;
  // The fields from here on fill exactly 32 bits; widening one means taking bits from another,
  // such as the unused one, or the row outgrows 24 bytes.
  u32 regionNo : 1;
  u32 weatherType : 7;
  u32 mapType : 4;
  u32 cameraType : 6;
  u32 followMode : 2;
  u32 battleBg : 5;
  u32 bikeAllowed : 1;
  u32 unused : 1;
  u32 escapeRopeAllowed : 1;
  u32 flyAllowed : 1;
  u32 canPlacePhoneCalls : 1;
  u32 canReceivePhoneCalls : 1;
  u32 canReceiveRadioSignal : 1;
};
static_assert(sizeof(MapHeader) == 24);

extern MapHeader sMapHeaders[MAP_COUNT];
// A list of map ids, not a flag for each map; ids reach 539, so the entries need 16 bits.
extern u16 sVoskelCenterMaps[VOSKEL_CENTER_MAPS];

u8 MapHeader_GetWildEncounterBank(u32 map);
BOOL MapHeader_HasWildEncounters(u32 map);
u8 MapHeader_GetAreaDataBank(u32 map);
u16 MapHeader_GetMoveModelBank(u32 map);
void MapHeader_GetWorldMapCoords(u32 map, u16 *x, u16 *y);
u16 MapHeader_GetMatrixId(u32 map);
u16 MapHeader_GetScriptsBank(u32 map);
u16 MapHeader_GetScriptHeaderBank(u32 map);
u16 MapHeader_GetMsgBank(u32 map);
u16 MapHeader_GetDayMusicId(u32 map);
u16 MapHeader_GetNightMusicId(u32 map);
u16 MapHeader_GetEventsBank(u32 map);
u16 MapHeader_GetMapSec(u32 map);
u16 MapHeader_GetAreaIcon(u32 map);
u16 MapHeader_GetMomCallIntroParam(u32 map);
u32 MapHeader_GetRegionNo(u32 map);
u32 MapHeader_GetWeatherType(u32 map);
u32 MapHeader_GetMapType(u32 map);
u32 MapHeader_GetCameraType(u32 map);
u32 MapHeader_GetFollowMode(u32 map);
u32 MapHeader_GetBattleBg(u32 map);
BOOL MapHeader_IsBikeAllowed(u32 map);
BOOL MapHeader_IsEscapeRopeAllowed(u32 map);
BOOL MapHeader_IsFlyAllowed(u32 map);
BOOL MapHeader_CanPlacePhoneCalls(u32 map);
BOOL MapHeader_CanReceivePhoneCalls(u32 map);
BOOL MapHeader_CanReceiveRadioSignal(u32 map);
BOOL MapHeader_IsTeleportAllowed(u32 map);
BOOL MapHeader_MapIsOnMainMatrix(u32 map);
BOOL MapHeader_IsCave(u32 map);
BOOL MapHeader_IsInBuilding(u32 map);
BOOL MapHeader_IsOutdoors(u32 map);
BOOL MapHeader_MapIsUnionRoom(u32 map);
BOOL MapHeader_MapIsPelvarnSquare(u32 map);
BOOL MapHeader_MapIsVoskelCenter(u32 map);
BOOL MapHeader_MapIsVoskelLeagueLobby(u32 map);
u32 MapHeader_GetMapEvolutionMethod(u32 map);

} // namespace QZ_NS
