// The map headers, read by id; an id past the table is reported and reads
// header 3.
#include "f/map_header.h"

#include "base/machine_mem.h"

#include "f/font.h"
#include "f/message_bank.h"
#include "f/services.h"

#include "host/asset.h"

namespace QZ_NS {

// Answers questions about a map from tables filled from assets. Getters that read a header go
// through Header(), which checks the id first, so an id out of range gives the fallback header's
// values instead of reading past the table. The predicates build on those getters, unpack the
// packed `bits` field, or just compare the id with fixed ones without touching the table. Location
// names come from a message bank that is opened and freed within the call.
QZ_MACHDATA static MapHeader sMapHeaders[MAP_HEADER_COUNT];
// The format string gives the widths of a header's fields: 2 + 16 + 4 + 2 = 24 bytes each, so a
// change to MapHeader has to be matched here.
QZ_ASSET(QZ_GAME_CODE, "map_header_sMapHeaders", sMapHeaders, "u8*2,u16*8,u8*4,u16")
QZ_MACHDATA static u16 sVoskelCenter2FMaps[MAP_HEADER_CENTER_2F_COUNT];
QZ_ASSET(QZ_GAME_CODE, "map_header_sVoskelCenter2FMaps", sVoskelCenter2FMaps, "u16")
QZ_MACHDATA static MapEvolutionMethod sMapEvolutionMethods[MAP_EVOLUTION_METHODS];
QZ_ASSET(QZ_GAME_CODE, "map_header_sMapEvolutionMethods", sMapEvolutionMethods, "u16*2")

namespace {
constexpr u32 LOCATION_NAMES_ARCHIVE = 26, LOCATION_NAMES_BANK = 433;
constexpr u32 MAP_SEVRASK_TILES = 219, MAP_HALVEN_GARDEN = 287, MAP_CAUDREL_SQUARE = 253;

const MapHeader &Header(u32 mapId) { return sMapHeaders[MapHeader_IDBoundsCheck(mapId)]; }
}  // namespace

// The result can be used as an index as it stands; MAP_HEADER_COUNT itself is already out of
// range.
u32 MapHeader_IDBoundsCheck(u32 mapId) {
  if (mapId < MAP_HEADER_COUNT) return mapId;
  ErrorHandling_AssertFail();
  return MAP_HEADER_FALLBACK;
}

u8 MapHeader_GetAreaDataArchiveID(u32 mapId) { return Header(mapId).areaDataArchiveID; }
u8 MapHeader_GetPreloadedMapObjectsArchiveID(u32 mapId) { return Header(mapId).preloadedMapObjectsArchiveID; }
u16 MapHeader_GetMapMatrixID(u32 mapId) { return Header(mapId).mapMatrixID; }
u16 MapHeader_GetScriptsArchiveID(u32 mapId) { return Header(mapId).scriptsArchiveID; }
u16 MapHeader_GetInitScriptsArchiveID(u32 mapId) { return Header(mapId).initScriptsArchiveID; }
u16 MapHeader_GetMsgArchiveID(u32 mapId) { return Header(mapId).msgArchiveID; }
u16 MapHeader_GetDayMusicID(u32 mapId) { return Header(mapId).dayMusicID; }
u16 MapHeader_GetNightMusicID(u32 mapId) { return Header(mapId).nightMusicID; }
BOOL MapHeader_HasWildEncounters(u32 mapId) {
  return Header(mapId).wildEncountersArchiveID != MAP_HEADER_NO_WILD_ENCOUNTERS;
}
// Gives the raw field, which is MAP_HEADER_NO_WILD_ENCOUNTERS for a map without any, so ask
// MapHeader_HasWildEncounters before using it as a member number.
u16 MapHeader_GetWildEncountersArchiveID(u32 mapId) { return Header(mapId).wildEncountersArchiveID; }
u16 MapHeader_GetEventsArchiveID(u32 mapId) { return Header(mapId).eventsArchiveID; }
u32 MapHeader_GetMapLabelTextID(u32 mapId) { return Header(mapId).mapLabelTextID; }
u32 MapHeader_GetMapLabelWindowID(u32 mapId) { return Header(mapId).mapLabelWindowID; }
u8 MapHeader_GetWeatherType(u32 mapId) { return Header(mapId).weatherType; }
u8 MapHeader_GetCameraType(u32 mapId) { return Header(mapId).cameraType; }
// `bits` holds the map type in bits 0-6, the battle background in 7-11, bikes in 12, the escape
// rope in 14 and flying in 15. For example 0x9185 reads as type 5, background 3, bikes and flying
// allowed, escape rope not.
u32 MapHeader_GetBattleBG(u32 mapId) { return Header(mapId).bits >> 7 & 0x1F; }
BOOL MapHeader_IsEscapeRopeAllowed(u32 mapId) { return Header(mapId).bits >> 14 & 1; }
BOOL MapHeader_IsFlyAllowed(u32 mapId) { return Header(mapId).bits >> 15 & 1; }
BOOL MapHeader_IsBikeAllowed(u32 mapId) { return Header(mapId).bits >> 12 & 1; }
u32 MapHeader_GetMapType(u32 mapId) { return Header(mapId).bits & 0x7F; }

// Narrower than flying: the no-teleport outdoor type is refused here even if its fly bit is set,
// though MapHeader_IsOutdoors still accepts it.
BOOL MapHeader_IsTeleportAllowed(u32 mapId) {
  return MapHeader_IsFlyAllowed(mapId) && MapHeader_GetMapType(mapId) != MAP_TYPE_OUTDOORS_NO_TELEPORT;
}
BOOL MapHeader_IsOnMainMatrix(u32 mapId) { return MapHeader_GetMapMatrixID(mapId) == 0; }
BOOL MapHeader_IsVoskelCenter(u32 mapId) { return MapHeader_GetMapType(mapId) == MAP_TYPE_VOSKEL_CENTER; }
BOOL MapHeader_IsVoskelCenter2(u32 mapId) { return MapHeader_GetMapType(mapId) == MAP_TYPE_VOSKEL_CENTER; }
BOOL MapHeader_IsCave(u32 mapId) { return MapHeader_GetMapType(mapId) == MAP_TYPE_CAVE; }
// A center has a type of its own, so it must be named here to count as a building.
BOOL MapHeader_IsBuilding(u32 mapId) {
  const u32 type = MapHeader_GetMapType(mapId);
  return type == MAP_TYPE_BUILDING || type == MAP_TYPE_VOSKEL_CENTER;
}
BOOL MapHeader_IsOutdoors(u32 mapId) {
  const u32 type = MapHeader_GetMapType(mapId);
  return type == MAP_TYPE_OUTDOORS_NO_TELEPORT || type == MAP_TYPE_OUTDOORS;
}
BOOL MapHeader_IsUnionRoom(u32 mapId) { return mapId == MAP_HEADER_UNION_ROOM; }
BOOL MapHeader_HasSevraskTiles(u32 mapId) { return mapId == MAP_SEVRASK_TILES; }
BOOL MapHeader_IsHalvenGarden(u32 mapId) { return mapId == MAP_HALVEN_GARDEN; }
BOOL MapHeader_IsCaudrelSquare(u32 mapId) { return mapId == MAP_CAUDREL_SQUARE; }
BOOL MapHeader_IsVadodAzeviAllowed(u32 mapId) { return mapId == 220 || mapId == 584 || mapId == 585; }

// Searches the list without going through the header table, so an id out of range just gives FALSE
// and no assertion.
BOOL MapHeader_IsVoskelCenter2F(u32 mapId) {
  for (u16 id : sVoskelCenter2FMaps)
    if (id == mapId) return TRUE;
  return FALSE;
}

// The first entry for the map wins, and 0 is the answer for a map that isn't listed.
u16 MapHeader_GetMapEvolutionMethod(u32 mapId) {
  for (const MapEvolutionMethod &m : sMapEvolutionMethods)
    if (m.mapId == mapId) return m.method;
  return 0;
}

void MapHeader_LoadName(u32 mapId, u32 heapId, String *string) {
  MessageLoader *loader =
      MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, LOCATION_NAMES_ARCHIVE, LOCATION_NAMES_BANK, heapId);
  // The string has to be filled before the loader is freed on the next line.
  MessageLoader_GetString(loader, MapHeader_GetMapLabelTextID(mapId), string);
  MessageLoader_Free(loader);
}

// The result is the width of the loaded text in the system font, not a status; the loader belongs
// to the caller and stays open.
u32 MapHeader_LoadString(MessageLoader *loader, u32 entry, String *string) {
  MessageLoader_GetString(loader, entry, string);
  return Font_CalcStringWidth(FONT_SYSTEM, string, 0);
}

}  // namespace QZ_NS
