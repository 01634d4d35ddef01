// Zone data: headers read on demand through a one-entry cache, the fog,
// static light and flash side tables loaded at the game system's start,
// the edition's two zone replacements and the named zone tests.
#include "m1/zone_data.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/arc.h"
#include "m1/edition.h"

namespace QZ_NS {

// The counts size the tables below. The _EDITION_A and _EDITION_B pairs are numbers that the
// getters swap according to the edition being built.
enum : u32 {
  REPLACEMENTS = 2,
  RAIL_ZONES = 11,
  RAIL_IDS = 20,
  SPECIAL_CAMERAS = 5,
  LOBBY_ZONES = 4,
  VISITOR_TOWN_ZONES = 9,
  RUINS_OUTSIDE_ZONES = 8,
  RUINS_INSIDE_ZONES = 4,
  STADIUM_ZONES = 5,
  ZONE_LINK_ROOM = 422,
  ZONE_CRUISE_SHIP = 52,
  ZONE_FOREST_HUB = 279,
  ZONE_THEATER = 78,
  ZONE_HARROWMARCH = 214,
  PLACE_EDITION_A = 112,
  PLACE_EDITION_B = 113,
  BGM_EDITION_A = 1033,
  BGM_EDITION_B = 1034,
  MATRIX_TWIN = 175,
};

struct ZoneReplacement {
  u16 source, replacement;
};

// One instance lives from InitZoneDataSystem to FreeZoneDataSystem and owns the header archive's
// handle and the three side tables.
struct ZoneDataSystem {
  QJL_ArcTool *headers;
  ZoneHeader cache;
  // The zone the cache holds, after replacement; ZONE_COUNT while it holds none.
  u16 cachedZone;
  u16 fogCount;
  u8 lightCount, flashCount;
  // One switch for each row of sReplacements, at the same index.
  u8 switches[REPLACEMENTS];
  // Each is null when its archive lacks the member.
  u16 *fog, *light, *flash;  // {zone, value} pairs
};

QZ_MACHDATA char zone_data_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "zone_data_sFileName", zone_data_sFileName, "u8")
QZ_MACHDATA static ZoneReplacement sReplacements[REPLACEMENTS];
QZ_MACHDATA static u16 sRailZones[RAIL_ZONES];
// Each entry packs a zone in the low 11 bits and its rail id in the upper 5; sSpecialCameras has
// the same layout.
QZ_MACHDATA static u16 sRailIds[RAIL_IDS];
QZ_MACHDATA static u16 sSpecialCameras[SPECIAL_CAMERAS];
QZ_MACHDATA static u16 sLobbyZones[LOBBY_ZONES];
QZ_MACHDATA static u16 sVisitorTownZones[VISITOR_TOWN_ZONES];
QZ_MACHDATA static u16 sRuinsOutsideZones[RUINS_OUTSIDE_ZONES];
QZ_MACHDATA static u16 sRuinsInsideZones[RUINS_INSIDE_ZONES];
QZ_MACHDATA static u16 sStadiumZones[STADIUM_ZONES];
QZ_ASSET(QZ_GAME_CODE, "zone_data_sReplacements", sReplacements, "u16")
QZ_ASSET(QZ_GAME_CODE, "zone_data_sRailZones", sRailZones, "u16")
QZ_ASSET(QZ_GAME_CODE, "zone_data_sRailIds", sRailIds, "u16")
QZ_ASSET(QZ_GAME_CODE, "zone_data_sSpecialCameras", sSpecialCameras, "u16")
QZ_ASSET(QZ_GAME_CODE, "zone_data_sLobbyZones", sLobbyZones, "u16")
QZ_ASSET(QZ_GAME_CODE, "zone_data_sVisitorTownZones", sVisitorTownZones, "u16")
QZ_ASSET(QZ_GAME_CODE, "zone_data_sRuinsOutsideZones", sRuinsOutsideZones, "u16")
QZ_ASSET(QZ_GAME_CODE, "zone_data_sRuinsInsideZones", sRuinsInsideZones, "u16")
QZ_ASSET(QZ_GAME_CODE, "zone_data_sStadiumZones", sStadiumZones, "u16")

QZ_MACHBSS static ZoneDataSystem *sZoneData;

// A side table's {zone, value} pairs, whole; an archive without the member
// gives none.
static u16 *LoadPairs(ARCID arc, u32 member, HeapID heap, u32 *count) {
  *count = 0;
  // Checked before the read, so a missing member leaves a null table with a count of 0.
  if (member >= QJL_ArcSysGetDataMax(arc)) return nullptr;
  u32 length = 0;
  auto *t = (u16 *)QJL_ArcSysReadHeapNewLZGetLen(arc, member, TRUE, heap, &length);
  *count = length / 4;
  return t;
}

void InitZoneDataSystem(HeapID heap) {
  // A second call keeps the existing system and its cache.
  if (sZoneData) return;
  auto *z = (ZoneDataSystem *)QJL_HeapAllocate(heap, sizeof(ZoneDataSystem), TRUE, zone_data_sFileName, __LINE__);
  z->headers = QJL_ArcSysCreateFileHandle(ARC_ZONE_HEADERS, heap);
  u32 n;
  z->fog = LoadPairs(ARC_ZONE_FOG, ZONE_FOG_MEMBER, heap, &n);
  // Counts are capped to the width of their fields: fog at 65535 pairs, light and flash at 255. A
  // plain cast would wrap, turning 256 into 0.
  z->fogCount = (u16)(n > 0xFFFF ? 0xFFFF : n);
  z->light = LoadPairs(ARC_ZONE_LIGHT, ZONE_LIGHT_MEMBER, heap, &n);
  z->lightCount = (u8)(n > 0xFF ? 0xFF : n);
  z->flash = LoadPairs(ARC_ZONE_FLASH, ZONE_FLASH_MEMBER, heap, &n);
  z->flashCount = (u8)(n > 0xFF ? 0xFF : n);
  // Marks the cache as empty, so the first lookup of a zone reads its header.
  z->cachedZone = ZONE_COUNT;
  // Both replacements start switched on in every edition but Morvane.
  const u8 on = kIsMorvane ? 0 : 1;
  z->switches[0] = z->switches[1] = on;
  // Set last, once the tables and the cache mark are in place, because the getters take a non-null
  // pointer as ready.
  sZoneData = z;
}

// Can be called without a system. Clearing the pointer lets InitZoneDataSystem build a new one.
void FreeZoneDataSystem(void) {
  ZoneDataSystem *z = sZoneData;
  if (!z) return;
  for (u16 *t : {z->fog, z->light, z->flash})
    if (t) QJL_HeapFree(t);
  QJL_ArcToolFree(z->headers);
  QJL_HeapFree(z);
  sZoneData = nullptr;
}

// The header cache need not be dropped here, since it is keyed by the number after replacement.
// Calls without a system or with an index out of range do nothing.
void SetAllowVersionSpecificZone(u32 index, BOOL on) {
  if (sZoneData && index < REPLACEMENTS) sZoneData->switches[index] = (u8)(on != 0);
}

// Gives the replacement of the first switched-on row whose source is the zone, else the zone
// itself. The result is not looked up again, so replacements don't chain.
u32 GetVersionedMapChangeZoneNum(u32 zone) {
  if (!sZoneData) return zone;
  for (u32 i = 0; i < REPLACEMENTS; i++)
    if (sZoneData->switches[i] && zone == sReplacements[i].source) return sReplacements[i].replacement;
  return zone;
}

// Zones past the header member read as a cleared header.
const ZoneHeader *ZoneData_GetHeader(u32 zone) {
  ZoneDataSystem *z = sZoneData;
  if (!z) return nullptr;
  const u32 real = GetVersionedMapChangeZoneNum(zone);
  if (real != z->cachedZone) {
    // Cleared before the read, so a zone without a header shows zeros and not the previous zone's
    // fields.
    std::memset(&z->cache, 0, sizeof z->cache);
    const u32 at = real * ZONE_HEADER_SIZE;
    if (QJL_ArcToolGetDataMax(z->headers) > 0 && (u64)at + ZONE_HEADER_SIZE <= QJL_ArcToolGetDataLength(z->headers, 0))
      QJL_ArcToolReadRange(z->headers, 0, at, ZONE_HEADER_SIZE, &z->cache);
    z->cachedZone = (u16)real;
  }
  // Points into the single cache entry: a later call for another zone overwrites it, and freeing
  // the system ends its life.
  return &z->cache;
}

// Returns a copy, so the getters don't depend on the cache staying put. Without a system every
// field is 0.
static ZoneHeader Header(u32 zone) {
  const ZoneHeader *h = ZoneData_GetHeader(zone);
  ZoneHeader copy{};
  if (h) copy = *h;
  return copy;
}
// One word packs five fields: bits 0-9 the place name, 10-15 its display type, 16-21 the weather,
// 22-24 the projection type and 25-31 the camera. It is copied out bytewise, which needs no
// alignment.
static u32 PlaceBits(u32 zone) {
  const ZoneHeader h = Header(zone);
  u32 v;
  std::memcpy(&v, h.placeBits, 4);
  return v;
}
// In flagBits, bits 0-4 are the transition effect and 5-9 the battle background; the single flags
// begin at bit 10.
static u32 Flag(u32 zone, u32 bit) { return (Header(zone).flagBits >> bit) & 1; }

u32 ZoneData_GetAreaID(u32 zone) { return Header(zone).areaId; }
u32 GetZoneMatrixId(u32 zone) { return Header(zone).matrixId; }
u32 GetZoneMapType(u32 zone) { return Header(zone).mapType; }
u32 ZoneData_GetScriptDatID(u32 zone) { return Header(zone).scriptId; }
u32 ZoneData_GetTextDatID(u32 zone) { return Header(zone).messageId; }
u32 GetZoneMatrixCamBoundIdx(u32 zone) { return Header(zone).cameraBoundIndex; }
u32 GetZoneEncID(u32 zone) { return Header(zone).encounterId; }
u32 GetZoneEntitiesID(u32 zone) { return Header(zone).eventsId; }
u32 GetZoneParentZone(u32 zone) { return Header(zone).parentZone; }
u32 GetZoneNPCInfoCacheIdx(u32 zone) { return Header(zone).actorCacheIndex; }
u32 GetZoneEnvFlagsWeather(u32 zone) { return (PlaceBits(zone) >> 16) & 0x3F; }
u32 GetZoneLocNameDispType(u32 zone) { return (PlaceBits(zone) >> 10) & 0x3F; }
u32 ZoneData_GetObjectProjectionMatrixType(u32 zone) { return (PlaceBits(zone) >> 22) & 7; }
// The camera is the topmost field, so the shift alone isolates its 7 bits.
u32 GetZoneDefaultCameraIndex(u32 zone) { return PlaceBits(zone) >> 25; }
u32 GetMapTransitionEffectType(u32 zone) { return Header(zone).flagBits & 0x1F; }
u32 GetZoneBattleBGID(u32 zone) { return (Header(zone).flagBits >> 5) & 0x1F; }
BOOL GetZoneFlagsEnableCycling(u32 zone) { return Flag(zone, 10); }
BOOL GetZoneFlagsEnableEscapeRope(u32 zone) { return Flag(zone, 12); }
BOOL GetZoneFlagsEnableFlyFrom(u32 zone) { return Flag(zone, 13); }
BOOL GetZoneFlagsEnableCycleSurfBGM(u32 zone) { return Flag(zone, 14); }
BOOL GetZoneFlagsEnableTessariWarp(u32 zone) { return Flag(zone, 15); }
BOOL GetIsZoneMatrix0(u32 zone) { return GetZoneMatrixId(zone) == 0; }

// Gives the stored numbers unscaled; LoadZoneFlyPosToVecFx32 builds on this.
void LoadZoneFlyPosRailCoords(u32 zone, VEC_Vec *out) {
  const ZoneHeader h = Header(zone);
  s32 p[3];
  std::memcpy(p, h.flyPosition, sizeof p);
  out->x = p[0];
  out->y = p[1];
  out->z = p[2];
}

void LoadZoneFlyPosToVecFx32(u32 zone, VEC_Vec *out) {
  LoadZoneFlyPosRailCoords(zone, out);
  // Shifted as unsigned because coordinates may be negative: 3 becomes 0x30000 and -1 becomes
  // -65536.
  out->x = (FX_fx32)((u32)out->x << 16);
  out->y = (FX_fx32)((u32)out->y << 16);
  out->z = (FX_fx32)((u32)out->z << 16);
}

u32 DecideZoneHeaderBGMID(u32 zone, u32 season) {
  if (season > 3) return 0;
  const u32 bgm = Header(zone).bgm[season];
  // Headers name edition A's track. Outside Morvane, 1033 turns into 1034; other tracks are the
  // same in both.
  return !kIsMorvane && bgm == BGM_EDITION_A ? (u32)BGM_EDITION_B : bgm;
}

u16 ZoneData_GetPlaceNameID(u32 zone) {
  const u32 place = PlaceBits(zone) & 0x3FF;
  // Whichever of the two places the header names, the edition's own is returned: 112 in Morvane,
  // 113 elsewhere.
  if (place == PLACE_EDITION_A || place == PLACE_EDITION_B) return kIsMorvane ? PLACE_EDITION_A : PLACE_EDITION_B;
  return (u16)place;
}

BOOL IsZoneSameMatrix(u32 a, u32 b) {
  const u32 ma = GetZoneMatrixId(a), mb = GetZoneMatrixId(b);
  // Matrices 0 and 175 count as one, in either order.
  return ma == mb || (ma == 0 && mb == MATRIX_TWIN) || (ma == MATRIX_TWIN && mb == 0);
}

// Searches by the replaced zone number and takes the first match. A null table or an unlisted zone
// gives the caller's default.
static u32 FindPair(const u16 *table, u32 count, u32 zone, u32 none) {
  const u32 real = GetVersionedMapChangeZoneNum(zone);
  for (u32 i = 0; table && i < count; i++)
    if (table[2 * i] == real) return table[2 * i + 1];
  return none;
}

u32 GetZoneFogIndex(u32 zone) { return sZoneData ? FindPair(sZoneData->fog, sZoneData->fogCount, zone, ZONE_NOT_LISTED) : (u32)ZONE_NOT_LISTED; }
u32 GetZoneStaticLightDataIndex(u32 zone) {
  return sZoneData ? FindPair(sZoneData->light, sZoneData->lightCount, zone, ZONE_NOT_LISTED) : (u32)ZONE_NOT_LISTED;
}
// These are flags, so an unlisted zone gives 0, not ZONE_NOT_LISTED.
u32 GetZoneFlashFlags(u32 zone) { return sZoneData ? FindPair(sZoneData->flash, sZoneData->flashCount, zone, 0) : 0; }

BOOL IsZoneIDArrayContainsZoneID(u32 zone, const u16 *list, u32 count) {
  // Only the zone is replaced, not the list: while a switch is on, its source zone matches through
  // the replacement's entry.
  const u32 real = GetVersionedMapChangeZoneNum(zone);
  for (u32 i = 0; i < count; i++)
    if (list[i] == real) return TRUE;
  return FALSE;
}

BOOL IsZonesWithRailsArrayHasZoneID(u32 zone) { return IsZoneIDArrayContainsZoneID(zone, sRailZones, RAIL_ZONES); }

// Splits entries into zone and id: 0x1905 has 0x105 in the low 11 bits, zone 261, and 3 above
// them. Ids run from 0 to 31, which leaves -1 free for no match.
static s32 Packed(const u16 *table, u32 count, u32 zone) {
  const u32 real = GetVersionedMapChangeZoneNum(zone);
  for (u32 i = 0; i < count; i++)
    if ((table[i] & 0x7FF) == real) return table[i] >> 11;
  return -1;
}

s32 GetRailIDForZone(u32 zone) { return Packed(sRailIds, RAIL_IDS, zone); }
BOOL GetZoneHasRailSystem(u32 zone) { return GetRailIDForZone(zone) != -1; }
u32 GetCameraIDForZone(u32 zone) {
  const s32 id = Packed(sSpecialCameras, SPECIAL_CAMERAS, zone);
  // Here no match is reported as 0xFFFF, unlike the -1 of GetRailIDForZone.
  return id < 0 ? 0xFFFF : (u32)id;
}

static u32 Real(u32 zone) { return GetVersionedMapChangeZoneNum(zone); }
BOOL GetZoneIsUnionRoom(u32 zone) { return Real(zone) == ZONE_LINK_ROOM; }
BOOL IsZone150Or151(u32 zone) { return Real(zone) == 150 || Real(zone) == 151; }
// Matches just 75 and 76, not the zones below them.
BOOL IsZoneLEQ76(u32 zone) { return Real(zone) == 75 || Real(zone) == 76; }
BOOL IsZoneRoyalVelmora(u32 zone) { return Real(zone) == ZONE_CRUISE_SHIP; }
BOOL IsZoneGameCommDisabled(u32 zone) {
  return GetZoneIsUnionRoom(zone) || IsZone150Or151(zone) || IsZoneRoyalVelmora(zone);
}
BOOL IsZoneTessariHub(u32 zone) { return Real(zone) == ZONE_FOREST_HUB; }
BOOL GetZoneIsTotuskyForest(u32 zone) { return Real(zone) >= 280 && Real(zone) <= 288; }
// Together the two ranges cover 280 to 316. The hub, 279, is not part of them and has its own
// test.
BOOL GetZoneIsTessariAny(u32 zone) { return (Real(zone) >= 289 && Real(zone) <= 316) || GetZoneIsTotuskyForest(zone); }
// Compares the number as given, without replacement, unlike GetZoneIsTessariAny.
BOOL IsZoneTessariEdgeColorTable(u32 zone) { return zone >= 289 && zone <= 316; }
// ZONE_CRUISE_SHIP still counts as normal here, although IsZoneGameCommDisabled includes it.
BOOL IsZoneNormal(u32 zone) {
  return !GetZoneIsUnionRoom(zone) && !IsZone150Or151(zone) && !IsZoneLEQ76(zone) && !IsZoneTessariHub(zone) &&
         !GetZoneIsTessariAny(zone);
}
BOOL GetZoneIsMusicalTheater(u32 zone) { return Real(zone) == ZONE_THEATER; }
BOOL IsZoneMorvaneCityOrLunvaneForestLobby(u32 zone) { return IsZoneIDArrayContainsZoneID(zone, sLobbyZones, LOBBY_ZONES); }
BOOL IsZoneVisitorTown(u32 zone) { return IsZoneIDArrayContainsZoneID(zone, sVisitorTownZones, VISITOR_TOWN_ZONES); }
BOOL IsZoneOskvarRuinsOutside(u32 zone) { return IsZoneIDArrayContainsZoneID(zone, sRuinsOutsideZones, RUINS_OUTSIDE_ZONES); }
BOOL IsZoneOskvarRuinsInside(u32 zone) { return IsZoneIDArrayContainsZoneID(zone, sRuinsInsideZones, RUINS_INSIDE_ZONES); }
// This test, the next one and GetIsZoneRoute14Or15 take the zone number without replacement.
BOOL IsZoneOskvarRuinsFlashRock(u32 zone) { return zone == 246; }
BOOL IsZoneOskvarRuinsStrengthRock(u32 zone) { return zone == 247; }
BOOL IsZoneFerrowickStadium(u32 zone) { return IsZoneIDArrayContainsZoneID(zone, sStadiumZones, STADIUM_ZONES); }
BOOL GetIsZoneRoute14Or15(u32 zone) { return zone == 374 || zone == 378; }
// Decided by the parent zone in the header, so the zone passed in goes through replacement first.
BOOL IsZoneInHarrowmarch(u32 zone) { return GetZoneParentZone(zone) == ZONE_HARROWMARCH; }
// Takes a place number, not a zone, so no replacement applies.
BOOL IsMetLocationTessari(u32 place) { return place >= 76 && place <= 105; }

} // namespace QZ_NS
