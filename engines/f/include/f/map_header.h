// The map headers: one fixed record per map (its archives, matrix, music,
// weather, camera, battle background, place name and what may be done
// there), read by map header id.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct String;
struct MessageLoader;

enum : u32 {
  MAP_HEADER_COUNT = 593,
  MAP_HEADER_FALLBACK = 3,  // what an id past the table reads
  MAP_HEADER_CENTER_2F_COUNT = 18,
  MAP_EVOLUTION_METHODS = 21,
  MAP_HEADER_NO_WILD_ENCOUNTERS = 0xFFFF,
  MAP_HEADER_UNION_ROOM = 466,
};

enum : u32 {
  MAP_TYPE_OUTDOORS_NO_TELEPORT = 1,
  MAP_TYPE_OUTDOORS = 2,
  MAP_TYPE_CAVE = 3,
  MAP_TYPE_BUILDING = 4,
  MAP_TYPE_VOSKEL_CENTER = 5,
};

// A ROM record, 24 bytes.
struct MapHeader {
  u8 areaDataArchiveID;
  u8 preloadedMapObjectsArchiveID;
  u16 mapMatrixID;
  u16 scriptsArchiveID;
  u16 initScriptsArchiveID;
  u16 msgArchiveID;
  u16 dayMusicID;
  u16 nightMusicID;
  u16 wildEncountersArchiveID;
  u16 eventsArchiveID;
  u8 mapLabelTextID;
  u8 mapLabelWindowID;
  u8 weatherType;
  u8 cameraType;
  u16 bits;  // 0-6 map type, 7-11 battle background, 12 bicycle, 14 escape rope, 15 fly
};
static_assert(sizeof(MapHeader) == 24, "the map header's layout");

struct MapEvolutionMethod {
  u16 mapId;
  u16 method;
};

u32 MapHeader_IDBoundsCheck(u32 mapId);
u8 MapHeader_GetAreaDataArchiveID(u32 mapId);
u8 MapHeader_GetPreloadedMapObjectsArchiveID(u32 mapId);
u16 MapHeader_GetMapMatrixID(u32 mapId);
u16 MapHeader_GetScriptsArchiveID(u32 mapId);
u16 MapHeader_GetInitScriptsArchiveID(u32 mapId);
u16 MapHeader_GetMsgArchiveID(u32 mapId);
u16 MapHeader_GetDayMusicID(u32 mapId);
u16 MapHeader_GetNightMusicID(u32 mapId);
BOOL MapHeader_HasWildEncounters(u32 mapId);
u16 MapHeader_GetWildEncountersArchiveID(u32 mapId);
u16 MapHeader_GetEventsArchiveID(u32 mapId);
u32 MapHeader_GetMapLabelTextID(u32 mapId);
u32 MapHeader_GetMapLabelWindowID(u32 mapId);
u8 MapHeader_GetWeatherType(u32 mapId);
u8 MapHeader_GetCameraType(u32 mapId);
u32 MapHeader_GetBattleBG(u32 mapId);
BOOL MapHeader_IsEscapeRopeAllowed(u32 mapId);
BOOL MapHeader_IsFlyAllowed(u32 mapId);
BOOL MapHeader_IsBikeAllowed(u32 mapId);
u32 MapHeader_GetMapType(u32 mapId);
BOOL MapHeader_IsTeleportAllowed(u32 mapId);
BOOL MapHeader_IsOnMainMatrix(u32 mapId);
BOOL MapHeader_IsVoskelCenter(u32 mapId);
BOOL MapHeader_IsVoskelCenter2(u32 mapId);
BOOL MapHeader_IsCave(u32 mapId);
BOOL MapHeader_IsBuilding(u32 mapId);
BOOL MapHeader_IsOutdoors(u32 mapId);
BOOL MapHeader_IsUnionRoom(u32 mapId);
BOOL MapHeader_HasSevraskTiles(u32 mapId);
BOOL MapHeader_IsHalvenGarden(u32 mapId);
BOOL MapHeader_IsCaudrelSquare(u32 mapId);
BOOL MapHeader_IsVadodAzeviAllowed(u32 mapId);
BOOL MapHeader_IsVoskelCenter2F(u32 mapId);
u16 MapHeader_GetMapEvolutionMethod(u32 mapId);
// The place name of the map into `string`.
void MapHeader_LoadName(u32 mapId, u32 heapId, String *string);
// Loads the entry into `string`; its width in font 0.
u32 MapHeader_LoadString(MessageLoader *loader, u32 entry, String *string);

} // namespace QZ_NS
