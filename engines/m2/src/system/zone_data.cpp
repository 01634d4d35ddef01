// Zone headers with their one-zone cache, the zone-keyed tables, the
// edition's substitutions, zone predicates and zone spawn records.
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/edition.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Answers questions about a zone from its header, from small zone-keyed tables and from fixed
// number lists. Most lookups first pass the zone through the edition's substitution, then read the
// header through a one-entry cache in the shared system object. InitZoneDataSystem must run first;
// without it headers read as zero and zone numbers pass unchanged. The last part fills spawn
// records, which place the player at a warp or a position, on the grid or on a rail.
enum : u32 {
  ARC_ZONE_HEADERS = 12,
  ARC_FOG = 80,
  FOG_MEMBER = 29,
  ARC_LIGHT = 81,
  LIGHT_MEMBER = 1,
  ARC_FLASH = 149,
  FLASH_MEMBER = 0,
  PLACE_SHARED_A = 112,
  PLACE_SHARED_B = 113,
  VERSION_LUNVANE2 = 22,
  LUNVANE_AREA_ZONE = 157,
  LUNVANE_AREA = 250,
  BGM_MORVANE = 1033,
  BGM_LUNVANE = 1034,
  ZONE_ROGLIFE_CITY = 427,
  ZONE_RAVEZIZ_URAD = 573,
  NO_CAMERA = 0xFFFF,
  SPAWN_AT_POSITION = 1,
  SPAWN_AT_WARP = 0,
  DIRECTION_DOWN = 2,
};

// Null means the system is not set up, which the lookups below test for.
QZ_MACHBSS ZoneDataSystem *g_ZoneDataSystem;

// Row i of these two tables applies while switch i of the matching switch array is on.
QZ_MACHDATA ZoneTableEntry VERSION_SPECIFIC_ZONES[ZONE_VERSION_SWITCHES];
QZ_MACHDATA ZoneTableEntry VERSION_SPECIFIC_AREAS[ZONE_VERSION_SWITCHES];
QZ_MACHDATA u16 ZONES_WITH_RAILS[12];
QZ_MACHDATA u16 MORVANE_TOWER_LUNVANE_TREEHOLLOW_ZONES[10];
QZ_MACHDATA u16 MORVANE_CITY_LUNVANE_FOREST_LOBBY_ZONES[4];
QZ_MACHDATA u16 ZAREDIV_RUINS_ZONES[8];
QZ_MACHDATA u16 ZAREDIV_RUINS_ZONES_INSIDE[4];
QZ_MACHDATA u16 FERROWICK_STADIUM_ZONES[5];
QZ_MACHDATA u16 ZONE_RAIL_ASSIGNMENTS[28];
QZ_MACHDATA u16 ZONE_CAMERA_ASSIGNMENTS[9];
QZ_ASSET(QZ_GAME_CODE, "zone_data_VERSION_SPECIFIC_ZONES", VERSION_SPECIFIC_ZONES, "u16*2")
QZ_ASSET(QZ_GAME_CODE, "zone_data_VERSION_SPECIFIC_AREAS", VERSION_SPECIFIC_AREAS, "u16*2")
QZ_ASSET(QZ_GAME_CODE, "zone_data_ZONES_WITH_RAILS", ZONES_WITH_RAILS, "u16")
QZ_ASSET(QZ_GAME_CODE, "zone_data_MORVANE_TOWER_LUNVANE_TREEHOLLOW_ZONES", MORVANE_TOWER_LUNVANE_TREEHOLLOW_ZONES, "u16")
QZ_ASSET(QZ_GAME_CODE, "zone_data_MORVANE_CITY_LUNVANE_FOREST_LOBBY_ZONES", MORVANE_CITY_LUNVANE_FOREST_LOBBY_ZONES, "u16")
QZ_ASSET(QZ_GAME_CODE, "zone_data_ZAREDIV_RUINS_ZONES", ZAREDIV_RUINS_ZONES, "u16")
QZ_ASSET(QZ_GAME_CODE, "zone_data_ZAREDIV_RUINS_ZONES_INSIDE", ZAREDIV_RUINS_ZONES_INSIDE, "u16")
QZ_ASSET(QZ_GAME_CODE, "zone_data_FERROWICK_STADIUM_ZONES", FERROWICK_STADIUM_ZONES, "u16")
QZ_ASSET(QZ_GAME_CODE, "zone_data_ZONE_RAIL_ASSIGNMENTS", ZONE_RAIL_ASSIGNMENTS, "u16")
QZ_ASSET(QZ_GAME_CODE, "zone_data_ZONE_CAMERA_ASSIGNMENTS", ZONE_CAMERA_ASSIGNMENTS, "u16")

#define QZ_COUNT_(a) (u32)(sizeof(a) / sizeof((a)[0]))

// A zone-keyed table read whole; a partial last entry is not counted.
static ZoneTableEntry *ReadTable(ARCID arc, u32 member, HeapID heap, u32 *count) {
  u32 length = 0;
  // The table is allocated on the given heap and is released in FreeZoneDataSystem. With entries
  // of two u16s, a 10-byte member counts as 2 entries.
  void *t = QJL_ArcSysReadHeapNewLZGetLen(arc, member, FALSE, heap, &length);
  *count = length / sizeof(ZoneTableEntry);
  return (ZoneTableEntry *)t;
}

// A second call returns at once and keeps the existing system. The global is set last, so no
// lookup sees a half-filled object.
void InitZoneDataSystem(HeapID heap) {
  if (g_ZoneDataSystem) return;
  ZoneDataSystem *z = (ZoneDataSystem *)QJL_HeapAlloc(heap, sizeof(ZoneDataSystem), TRUE);
  z->headers = QJL_ArcSysCreateFileHandle(ARC_ZONE_HEADERS, heap);
  // No real zone matches this mark, so the first lookup reads the archive instead of trusting an
  // unread cache.
  z->cachedZone = ZONE_ID_NONE;
  z->fog = ReadTable(ARC_FOG, FOG_MEMBER, heap, &z->fogCount);
  z->light = ReadTable(ARC_LIGHT, LIGHT_MEMBER, heap, &z->lightCount);
  z->flash = ReadTable(ARC_FLASH, FLASH_MEMBER, heap, &z->flashCount);
  // Outside Morvane 2 the zone substitutions start switched on. The area switches are not touched
  // here.
  if (!kIsMorvane2)
    for (u8 &s : z->zoneSwitches) s = 1;
  g_ZoneDataSystem = z;
}

// What the object owns goes before the object itself. Clearing the global lets InitZoneDataSystem
// build a new one later.
void FreeZoneDataSystem(void) {
  ZoneDataSystem *z = g_ZoneDataSystem;
  if (!z) return;
  QJL_HeapFree(z->fog);
  QJL_HeapFree(z->light);
  QJL_HeapFree(z->flash);
  QJL_ArcToolFree(z->headers);
  QJL_HeapFree(z);
  g_ZoneDataSystem = nullptr;
}

// The header cache needs no reset after a change, because it is keyed by the number left after
// substitution.
void SetAllowVersionSpecificZone(u32 i, BOOL on) {
  if (g_ZoneDataSystem && i < ZONE_VERSION_SWITCHES) g_ZoneDataSystem->zoneSwitches[i] = on ? 1 : 0;
}

void SetAllowVersionSpecificArea(u32 i, BOOL on) {
  if (g_ZoneDataSystem && i < ZONE_VERSION_SWITCHES) g_ZoneDataSystem->areaSwitches[i] = on ? 1 : 0;
}

// The first active row that matches wins and its result is not looked up again: with rows 10 to 20
// and 20 to 30 both on, 10 gives 20, not 30.
static u32 Substitute(const ZoneTableEntry *table, const u8 *switches, u32 value) {
  if (!g_ZoneDataSystem) return value;
  for (u32 i = 0; i < ZONE_VERSION_SWITCHES; i++)
    if (switches[i] && table[i].zone == value) return table[i].value;
  return value;
}

u32 GetVersionedMapChangeZoneNum(u32 zone) {
  return g_ZoneDataSystem ? Substitute(VERSION_SPECIFIC_ZONES, g_ZoneDataSystem->zoneSwitches, zone) : zone;
}
u32 GetVersionedMapChangeZoneNum2(u32 zone) { return GetVersionedMapChangeZoneNum(zone); }

// Zones past the last header, or a header past the end of the member, read
// as a zeroed header.
ZoneHeader *ZoneData_GetHeaderCore(u32 zone, BOOL substitute) {
  ZoneDataSystem *z = g_ZoneDataSystem;
  if (!z) return nullptr;
  if (substitute) zone = GetVersionedMapChangeZoneNum(zone);
  // ZONE_ID_NONE hands back whatever header was read last. The pointer leads into the shared
  // cache, so a lookup of another zone overwrites what it shows.
  if (zone == ZONE_ID_NONE || zone == z->cachedZone) return &z->cache;
  std::memset(&z->cache, 0, sizeof z->cache);
  const u32 length = QJL_ArcToolGetDataLength(z->headers, 0);
  // Header n ends at (n + 1) * ZONE_HEADER_SIZE, and that end must lie within the member. Testing
  // ZONE_COUNT first keeps zone + 1 from wrapping, and the product is taken in 64 bits.
  if (zone < ZONE_COUNT && (u64)(zone + 1) * ZONE_HEADER_SIZE <= length)
    QJL_ArcToolReadRange(z->headers, 0, zone * ZONE_HEADER_SIZE, ZONE_HEADER_SIZE, &z->cache);
  z->cachedZone = (u16)zone;
  return &z->cache;
}

ZoneHeader *ZoneData_GetHeader(u32 zone) { return ZoneData_GetHeaderCore(zone, TRUE); }

// Every field reads 0 while the system does not exist.
static ZoneHeader H(u32 zone) {
  ZoneHeader *h = ZoneData_GetHeader(zone);
  ZoneHeader copy{};
  // Copying frees the result from the cache, so a caller may look up another zone and still hold
  // this header.
  if (h) copy = *h;
  return copy;
}
// Joins two halfwords, low one first: 0x1234 and 0x5678 give 0x56781234. The getters below cut it
// into place name (bits 0-9), name display (10-15), weather (16-21), projection (22-24) and camera
// (25-31).
static u32 Env(const ZoneHeader &h) { return h.env[0] | (u32)h.env[1] << 16; }

u32 GetZoneMapType(u32 zone) { return H(zone).mapType; }
u32 GetZoneNPCInfoCacheIdx(u32 zone) { return H(zone).npcInfoCache; }

// The area found in the header goes through its own substitution table. The fixed edition case
// comes last and overrides that result, and it tests the zone as the caller passed it, before
// substitution.
u32 ZoneData_GetAreaID(u32 zone) {
  u32 area = H(zone).area;
  if (g_ZoneDataSystem) area = Substitute(VERSION_SPECIFIC_AREAS, g_ZoneDataSystem->areaSwitches, area);
  if (!kIsMorvane2 && zone == LUNVANE_AREA_ZONE) return LUNVANE_AREA;
  return area;
}

u32 GetZoneMatrixId(u32 zone) { return H(zone).matrix; }
BOOL GetIsZoneMatrix0(u32 zone) { return H(zone).matrix == 0; }
u32 ZoneData_GetScriptDatID(u32 zone) { return H(zone).script; }
u32 ZoneData_GetTextDatID(u32 zone) { return H(zone).text; }

// The season indexes a four-entry array, so anything from 4 up gives 0 before the header is read.
// Outside Morvane 2, track 1033 is answered as 1034.
u16 DecideZoneHeaderBGMID(u32 zone, u32 season) {
  if (season >= 4) return 0;
  u16 bgm = H(zone).bgm[season];
  if (!kIsMorvane2 && bgm == BGM_MORVANE) return BGM_LUNVANE;
  return bgm;
}

// One field holds two numbers: 0x6005 gives 5 here and 3 from the next getter.
u32 GetZoneEncID(u32 zone) { return H(zone).encounter & 0x1FFF; }
u32 GetZoneEncIDHighest3Bits(u32 zone) { return H(zone).encounter >> 13; }
u32 GetZoneEntitiesID(u32 zone) { return H(zone).entities; }
u16 GetZoneParentZone(u32 zone) { return H(zone).parent; }

// Places 112 and 113 are treated as one place with two names. Whichever the header holds, the
// running edition decides which is returned.
u16 ZoneData_GetPlaceNameID(u32 zone) {
  u16 place = (u16)(Env(H(zone)) & 0x3FF);
  if (place == PLACE_SHARED_A || place == PLACE_SHARED_B) return kIsMorvane2 ? PLACE_SHARED_A : PLACE_SHARED_B;
  return place;
}

// Here the caller's version picks between the shared names, not the running edition, so a place
// can be named for another game. The header is read without zone substitution for the same reason:
// the number is taken as given.
u32 GetZoneLocationNameIdx(u32 zone, u32 version) {
  ZoneHeader *h = ZoneData_GetHeaderCore(zone, FALSE);
  const u32 place = h ? Env(*h) & 0x3FF : 0;
  if (place == PLACE_SHARED_A || place == PLACE_SHARED_B) return version == VERSION_LUNVANE2 ? PLACE_SHARED_B : PLACE_SHARED_A;
  return place;
}

u32 GetZoneLocNameDispType(u32 zone) { return Env(H(zone)) >> 10 & 0x3F; }
u32 GetZoneEnvFlagsWeather(u32 zone) { return Env(H(zone)) >> 16 & 0x3F; }
u32 ZoneData_GetObjectProjectionMatrixType(u32 zone) { return Env(H(zone)) >> 22 & 7; }
u32 GetZoneDefaultCameraIndex(u32 zone) { return Env(H(zone)) >> 25 & 0x7F; }
// The flags word packs two 5-bit numbers under single-bit switches. For 0x0443 this returns 3, the
// battle background is 2 and cycling is on.
u32 GetMapTransitionEffectType(u32 zone) { return H(zone).flags & 0x1F; }
u32 GetZoneBattleBGID(u32 zone) { return H(zone).flags >> 5 & 0x1F; }
BOOL GetZoneFlagsEnableCycling(u32 zone) { return H(zone).flags >> 10 & 1; }
BOOL GetZoneFlagsEnableEscapeRope(u32 zone) { return H(zone).flags >> 12 & 1; }
BOOL GetZoneFlagsEnableFlyFrom(u32 zone) { return H(zone).flags >> 13 & 1; }
BOOL GetZoneFlagsEnableCycleSurfBGM(u32 zone) { return H(zone).flags >> 14 & 1; }
BOOL GetZoneFlagsEnableTessariWarp(u32 zone) { return H(zone).flags >> 15 & 1; }
u32 GetZoneMatrixCamBoundIdx(u32 zone) { return H(zone).camBound; }
// The icon shares its field with the level adjustment below, which sits from bit 13 up.
u32 GetZoneNameIcon(u32 zone) { return H(zone).icon & 0x1FFF; }
s16 GetZoneEasyChallengeModeLevelAdjust(u32 zone) { return (s16)(H(zone).icon >> 13); }

// Shifts the header's whole numbers into fixed point: 3 becomes 0x30000. Zones with rails keep
// rail coordinates in the same three fields, and those must be read unshifted through
// LoadZoneFlyPosRailCoords.
void LoadZoneFlyPosToVecFx32(u32 zone, VEC_Vec *out) {
  ZoneHeader h = H(zone);
  out->x = (FX_fx32)(h.fly[0] << 16);
  out->y = (FX_fx32)(h.fly[1] << 16);
  out->z = (FX_fx32)(h.fly[2] << 16);
}

void LoadZoneFlyPosRailCoords(u32 zone, u32 *out) {
  ZoneHeader h = H(zone);
  for (u32 i = 0; i < 3; i++) out[i] = h.fly[i];
}

// ---------------------------------------------------------------- tables

static const ZoneTableEntry *Find(const ZoneTableEntry *t, u32 count, u32 zone) {
  // A table that is not there is searched as an empty one.
  if (!t) return nullptr;
  for (u32 i = 0; i < count; i++)
    if (t[i].zone == zone) return &t[i];
  return nullptr;
}

// ZONE_NO_INDEX covers both a zone without an entry and a system not yet set up. Since 0 can be a
// real index, it can't serve as the missing value.
u32 GetZoneFogIndex(u32 zone) {
  ZoneDataSystem *z = g_ZoneDataSystem;
  const ZoneTableEntry *e = z ? Find(z->fog, z->fogCount, GetVersionedMapChangeZoneNum(zone)) : nullptr;
  return e ? e->value : (u32)ZONE_NO_INDEX;
}

u32 GetZoneStaticLightDataIndex(u32 zone) {
  ZoneDataSystem *z = g_ZoneDataSystem;
  const ZoneTableEntry *e = z ? Find(z->light, z->lightCount, GetVersionedMapChangeZoneNum(zone)) : nullptr;
  return e ? e->value : (u32)ZONE_NO_INDEX;
}

u32 GetZoneFlashFlags(u32 zone) {
  ZoneDataSystem *z = g_ZoneDataSystem;
  const ZoneTableEntry *e = z ? Find(z->flash, z->flashCount, GetVersionedMapChangeZoneNum(zone)) : nullptr;
  // These are flags rather than an index, so a zone without an entry has none set.
  return e ? e->value : 0;
}

// A packed entry: the zone in bits 0-10, a number in 11-15.
static s32 Packed(const u16 *t, u32 count, u32 zone) {
  // Entry 0x1805 means zone 5 with number 3. The table must hold zone numbers as they stand after
  // substitution. A miss gives -1, which no entry can produce because the number is 0 to 31.
  zone = GetVersionedMapChangeZoneNum(zone);
  for (u32 i = 0; i < count; i++)
    if ((t[i] & 0x7FF) == zone) return t[i] >> 11;
  return -1;
}

s32 GetRailIDForZone(u32 zone) { return Packed(ZONE_RAIL_ASSIGNMENTS, QZ_COUNT_(ZONE_RAIL_ASSIGNMENTS), zone); }
u32 GetCameraIDForZone(u32 zone) {
  s32 c = Packed(ZONE_CAMERA_ASSIGNMENTS, QZ_COUNT_(ZONE_CAMERA_ASSIGNMENTS), zone);
  // Turns the negative miss into the unsigned mark callers of this getter receive; camera 0 stays
  // a valid answer.
  return c < 0 ? (u32)NO_CAMERA : (u32)c;
}
// Rail number 0 counts as having a rail, hence the test against 0 and not for nonzero.
BOOL GetZoneHasRailSystem(u32 zone) { return GetRailIDForZone(zone) >= 0; }

// ---------------------------------------------------------------- predicates

static u32 Sub(u32 zone) { return GetVersionedMapChangeZoneNum(zone); }

// The zone is substituted before the search, so the lists must hold substituted numbers.
BOOL IsZoneIDArrayContainsZoneID(u32 zone, const u16 *table, u32 count) {
  zone = Sub(zone);
  for (u32 i = 0; i < count; i++)
    if (table[i] == zone) return TRUE;
  return FALSE;
}

BOOL IsZonesWithRailsArrayHasZoneID(u32 zone) { return IsZoneIDArrayContainsZoneID(zone, ZONES_WITH_RAILS, QZ_COUNT_(ZONES_WITH_RAILS)); }
BOOL GetZoneIsUnionRoom(u32 zone) { return Sub(zone) == 422; }
BOOL IsZone150Or151(u32 zone) { return Sub(zone) == 150 || Sub(zone) == 151; }
BOOL IsZoneLEQ76(u32 zone) { return Sub(zone) == 75 || Sub(zone) == 76; }
BOOL GetZoneIsQWTBattleStage(u32 zone) { return Sub(zone) == 193; }
BOOL IsZoneRoyalVelmora(u32 zone) { return Sub(zone) == 52; }
BOOL IsZoneMorvaneTowerOrLunvaneTreehollow(u32 zone) {
  return IsZoneIDArrayContainsZoneID(zone, MORVANE_TOWER_LUNVANE_TREEHOLLOW_ZONES, QZ_COUNT_(MORVANE_TOWER_LUNVANE_TREEHOLLOW_ZONES));
}
BOOL GetZoneIsHiddenGroto(u32 zone) { return Sub(zone) == 518; }
BOOL IsZoneGameCommDisabled(u32 zone) { return GetZoneIsUnionRoom(zone) || IsZone150Or151(zone) || IsZoneRoyalVelmora(zone); }
BOOL IsZoneTessariHub(u32 zone) { return Sub(zone) == 279; }
BOOL GetZoneIsTotuskyForest(u32 zone) { return Sub(zone) >= 280 && Sub(zone) <= 288; }
// Covers 280 to 316 without a gap: 280-288 come from the forest test, the rest from the range
// here.
BOOL GetZoneIsTessariAny(u32 zone) { return (Sub(zone) >= 289 && Sub(zone) <= 316) || GetZoneIsTotuskyForest(zone); }
// Compares the number as passed. With substitution active, this can differ from
// GetZoneIsTessariAny for the same argument.
BOOL IsZoneTessariEdgeColorTable(u32 zone) { return zone >= 289 && zone <= 316; }
BOOL IsZoneFlashbackMemoryPostFX(u32 zone) {
  return (zone >= 597 && zone <= 601) || zone == 603 || zone == 606 || zone == 607;
}
BOOL IsZoneMorvaneCityOrLunvaneForestLobby(u32 zone) {
  return IsZoneIDArrayContainsZoneID(zone, MORVANE_CITY_LUNVANE_FOREST_LOBBY_ZONES, QZ_COUNT_(MORVANE_CITY_LUNVANE_FOREST_LOBBY_ZONES));
}
BOOL IsZoneDideDovuvi(u32 zone) { return zone == 490; }
BOOL IsZoneDideDovuviSubZone(u32 zone) { return zone == 491; }
BOOL GetZoneIsMusicalTheater(u32 zone) { return Sub(zone) == 78; }
// Works by exclusion, so a zone number unknown to the tests listed here counts as normal.
BOOL IsZoneNormal(u32 zone) {
  return !GetZoneIsUnionRoom(zone) && !IsZone150Or151(zone) && !IsZoneLEQ76(zone) && !IsZoneTessariHub(zone) &&
         !GetZoneIsTessariAny(zone);
}
BOOL IsZoneZaredivRuinsOutside(u32 zone) { return IsZoneIDArrayContainsZoneID(zone, ZAREDIV_RUINS_ZONES, QZ_COUNT_(ZAREDIV_RUINS_ZONES)); }
BOOL IsZoneZaredivRuinsInside(u32 zone) {
  return IsZoneIDArrayContainsZoneID(zone, ZAREDIV_RUINS_ZONES_INSIDE, QZ_COUNT_(ZAREDIV_RUINS_ZONES_INSIDE));
}
BOOL IsZoneZaredivRuinsFlashRock(u32 zone) { return zone == 246; }
BOOL IsZoneZaredivRuinsStrengthRock(u32 zone) { return zone == 247; }
BOOL IsZoneFerrowickStadium(u32 zone) {
  return IsZoneIDArrayContainsZoneID(zone, FERROWICK_STADIUM_ZONES, QZ_COUNT_(FERROWICK_STADIUM_ZONES));
}
// Takes a met location, which is numbered separately from zones; 76 here has nothing to do with
// zone 76.
BOOL IsMetLocationTessari(u32 location) { return location >= 76 && location <= 105; }
BOOL GetIsZoneRoute14Or15(u32 zone) { return zone == 378 || zone == 374; }
// Looks at the parent named in the header, so zone 573 itself counts when its own header names
// 573.
BOOL IsZoneInRavezizUrad(u32 zone) { return GetZoneParentZone(zone) == ZONE_RAVEZIZ_URAD; }

// ---------------------------------------------------------------- spawn records

u32 ConvWarpDirToDir(u32 warpDir) {
  // Warp directions 1 to 4 become 0 to 3. Anything else, 0 included, becomes 1.
  switch (warpDir) {
  case 1: return 0;
  case 3: return 2;
  case 4: return 3;
  default: return 1;
  }
}

u32 ConvDirToWarpDir(u32 dir) {
  // The reverse mapping, with 2 as its fallback. A warp direction of 0 therefore does not survive
  // a round trip: it becomes 1, then 2.
  switch (dir) {
  case 0: return 1;
  case 2: return 3;
  case 3: return 4;
  default: return 2;
  }
}

void InitZoneSpawnInfo(ZoneSpawnInfo *info) { std::memset(info, 0, sizeof *info); }

static void Grid(ZoneSpawnInfo *info, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  // isRail tells readers whether pos or rail describes the place, so it must change together with
  // the coordinates.
  info->isRail = 0;
  info->pos.x = x;
  info->pos.y = y;
  info->pos.z = z;
}

// Rail location: u16 line at 0, kind at 2, rail direction at 3, u16s at 4 and 6.
static void Rail(ZoneSpawnInfo *info, u16 rail0, u16 rail6, u16 rail4, u32 direction) {
  // The parameters are named by the byte where they land, and their order is 0, 6, 4. Swapping the
  // last two in a call compiles but exchanges the coordinates.
  info->isRail = 1;
  std::memset(info->rail, 0, sizeof info->rail);
  // The location is a byte array, so halfwords are copied in rather than written through a u16
  // pointer, which could be misaligned.
  std::memcpy(info->rail, &rail0, 2);
  info->rail[2] = 1;
  // The direction arrives in warp numbering and takes two steps to reach rail numbering.
  info->rail[3] = (u8)ConvDirToRailDir(ConvWarpDirToDir(direction));
  std::memcpy(info->rail + 4, &rail4, 2);
  std::memcpy(info->rail + 6, &rail6, 2);
}

// Sets the fields common to grid and rail records and clears nothing else. A Grid or Rail call
// follows to fill in the place.
static void Head(ZoneSpawnInfo *info, u32 kind, u16 zone, u16 warp, u16 direction, u16 offset) {
  info->kind = kind;
  info->zone = zone;
  info->warp = warp;
  info->direction = direction;
  info->offset = offset;
}

void SetupZoneWarpArrivalGrid(ZoneSpawnInfo *info, u16 zone, u16 warp, u16 direction, u16 offset, FX_fx32 x, FX_fx32 y,
                              FX_fx32 z) {
  Head(info, SPAWN_AT_WARP, zone, warp, direction, offset);
  Grid(info, x, y, z);
}

void SetupZoneWarpArrivalRail(ZoneSpawnInfo *info, u16 zone, u16 warp, u16 direction, u16 offset, u16 rail0, u16 rail6,
                              u16 rail4) {
  Head(info, SPAWN_AT_WARP, zone, warp, direction, offset);
  Rail(info, rail0, rail6, rail4, direction);
}

// The kind stays 0 from the clearing, which equals SPAWN_AT_WARP. Position and direction are zero
// as well, leaving the warp number to identify the arrival point.
void SetupZoneSpawnInfoWarp(ZoneSpawnInfo *info, u16 zone, u16 warp, u16 offset) {
  InitZoneSpawnInfo(info);
  info->zone = zone;
  info->warp = warp;
  info->offset = offset;
}

void CreateZoneChangeData(ZoneSpawnInfo *info, u16 zone, u16 direction, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  // A record placed by position has no warp to arrive at, so the warp field gets its empty mark
  // and the offset is 0.
  Head(info, SPAWN_AT_POSITION, zone, WARP_NONE, direction, 0);
  Grid(info, x, y, z);
}

void CreateZoneChangeDataRail(ZoneSpawnInfo *info, u16 zone, u16 direction, u16 rail0, u16 rail6, u16 rail4) {
  Head(info, SPAWN_AT_POSITION, zone, WARP_NONE, direction, 0);
  Rail(info, rail0, rail6, rail4, direction);
}

void LoadZoneSpawnInfoCheckRail(ZoneSpawnInfo *info, u32 zone) {
  InitZoneSpawnInfo(info);
  // Stores the zone as passed, without substitution; the rail test and the fly position lookups
  // below substitute it themselves.
  Head(info, SPAWN_AT_POSITION, (u16)zone, WARP_NONE, DIRECTION_DOWN, 0);
  if (IsZonesWithRailsArrayHasZoneID(zone)) {
    u32 fly[3];
    LoadZoneFlyPosRailCoords(zone, fly);
    info->isRail = 1;
    const u16 x = (u16)fly[0], y = (u16)fly[1], z = (u16)fly[2];
    std::memcpy(info->rail, &x, 2);
    info->rail[2] = 1;
    std::memcpy(info->rail + 4, &z, 2);
    // The second fly number goes to byte 6 and the third to byte 4, the same layout Rail writes.
    // Byte 3, the rail direction, stays 0 from the clearing above.
    std::memcpy(info->rail + 6, &y, 2);
  } else {
    VEC_Vec p;
    LoadZoneFlyPosToVecFx32(zone, &p);
    Grid(info, p.x, p.y, p.z);
  }
}

void LoadRoglifeCitySpawnInfo(ZoneSpawnInfo *info) { LoadZoneSpawnInfoCheckRail(info, ZONE_ROGLIFE_CITY); }
BOOL GetZoneSpawnInfoIsRail(const ZoneSpawnInfo *info) { return info->isRail; }
void GetPlayerZoneStateWPos(const ZoneSpawnInfo *info, VEC_Vec *out) { *out = info->pos; }
// Giving a position turns a rail record into a grid one; otherwise readers would go on using the
// rail location.
void SetPlayerZoneStateWPos(ZoneSpawnInfo *info, const VEC_Vec *pos) {
  info->isRail = 0;
  info->pos = *pos;
}

#undef QZ_COUNT_

} // namespace QZ_NS
