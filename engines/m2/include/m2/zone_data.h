// Zones: their 48-byte headers read on demand from archive 12 and cached
// one at a time, the zone-keyed fog, light and flash tables, the edition's
// zone and area substitutions, zone predicates and the zone spawn record.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/arc.h"
#include "m2/heap.h"

namespace QZ_NS {

// Answers questions about a zone from its header or from tables keyed by zone number. All lookups
// share the one system behind g_ZoneDataSystem, so InitZoneDataSystem has to run before them and
// FreeZoneDataSystem after the last. Since a single header is cached, asking about another zone
// can replace the header an earlier pointer refers to. The spawn record functions at the end
// describe an arrival point, either as a position or as rail coordinates.
enum : u32 {
  ZONE_COUNT = 615,
  // Shares its value with the count: zones run from 0 to 614, so the test zone < ZONE_COUNT
  // rejects this one too.
  ZONE_ID_NONE = 615,
  ZONE_HEADER_SIZE = 48,
  ZONE_SPAWN_SIZE = 28,
  ZONE_VERSION_SWITCHES = 3,
  // The top four bits are clear, so this is not -1: a comparison with 0xFFFFFFFF or a test for a
  // negative number misses it.
  ZONE_NO_INDEX = 0x0FFFFFFF,
  WARP_NONE = 0xFFFF,
};

struct ZoneHeader {
  u8 mapType;
  u8 npcInfoCache;
  u16 area;
  u16 matrix;
  u16 script;
  u16 unused8;
  u16 text;
  u16 bgm[4];
  u16 encounter;
  u16 entities;
  u16 parent;
  // A u32 member would be padded to offset 28 and shift everything after it. Joined in
  // little-endian order, halves 0x1234 and 0x0005 give 0x00051234.
  u16 env[2];  // a u32 at 26, two-byte aligned
  u16 flags;
  u16 camBound;
  u16 icon;
  // Twelve bytes with two readings: LoadZoneFlyPosToVecFx32 gives them as a vector and
  // LoadZoneFlyPosRailCoords as rail coordinates, so the caller must know which kind the zone
  // uses.
  u32 fly[3];
};
static_assert(sizeof(ZoneHeader) == ZONE_HEADER_SIZE && offsetof(ZoneHeader, env) == 26 &&
                  offsetof(ZoneHeader, fly) == 36,
              "the zone header");

struct ZoneTableEntry {
  u16 zone;
  // Its meaning depends on the table: an index or flags in the fog, light and flash tables, a
  // substitute number in the edition's tables.
  u16 value;
};

struct ZoneDataSystem {
  QJL_ArcTool *headers;
  ZoneHeader cache;
  // Tells which zone the cached header belongs to, so the two must change together; otherwise a
  // lookup would return another zone's data.
  u16 cachedZone;
  ZoneTableEntry *fog;
  u32 fogCount;
  ZoneTableEntry *light;
  u32 lightCount;
  ZoneTableEntry *flash;
  u32 flashCount;
  // One switch per row of the edition's zone table, so an index must stay within 0 to 2. The area
  // switches are separate and can differ.
  u8 zoneSwitches[ZONE_VERSION_SWITCHES];
  u8 areaSwitches[ZONE_VERSION_SWITCHES];
};
extern ZoneDataSystem *g_ZoneDataSystem;

// A place to appear at.
struct ZoneSpawnInfo {
  u32 kind;
  u16 zone;
  u16 warp;
  u16 direction;
  u16 offset;
  u32 isRail;
  // Both members occupy the same 12 bytes, and isRail tells which one is valid. Writing a position
  // therefore overwrites the rail coordinates.
  union {
    VEC_Vec pos;
    u8 rail[12];
  };
};
static_assert(sizeof(ZoneSpawnInfo) == ZONE_SPAWN_SIZE && offsetof(ZoneSpawnInfo, pos) == 16, "the zone spawn record");

// The edition's tables (the ROM's).
extern ZoneTableEntry VERSION_SPECIFIC_ZONES[ZONE_VERSION_SWITCHES];
extern ZoneTableEntry VERSION_SPECIFIC_AREAS[ZONE_VERSION_SWITCHES];
extern u16 ZONES_WITH_RAILS[12];
extern u16 MORVANE_TOWER_LUNVANE_TREEHOLLOW_ZONES[10];
extern u16 MORVANE_CITY_LUNVANE_FOREST_LOBBY_ZONES[4];
extern u16 ZAREDIV_RUINS_ZONES[8];
extern u16 ZAREDIV_RUINS_ZONES_INSIDE[4];
extern u16 FERROWICK_STADIUM_ZONES[5];
extern u16 ZONE_RAIL_ASSIGNMENTS[28];
extern u16 ZONE_CAMERA_ASSIGNMENTS[9];

void InitZoneDataSystem(HeapID heap);
void FreeZoneDataSystem(void);
void SetAllowVersionSpecificZone(u32 i, BOOL on);
void SetAllowVersionSpecificArea(u32 i, BOOL on);
u32 GetVersionedMapChangeZoneNum(u32 zone);
u32 GetVersionedMapChangeZoneNum2(u32 zone);
ZoneHeader *ZoneData_GetHeader(u32 zone);
// Here the caller chooses whether the edition's substitution applies; without it the header is
// that of the number passed in.
ZoneHeader *ZoneData_GetHeaderCore(u32 zone, BOOL substitute);

u32 GetZoneMapType(u32 zone);
u32 GetZoneNPCInfoCacheIdx(u32 zone);
u32 ZoneData_GetAreaID(u32 zone);
u32 GetZoneMatrixId(u32 zone);
BOOL GetIsZoneMatrix0(u32 zone);
u32 ZoneData_GetScriptDatID(u32 zone);
u32 ZoneData_GetTextDatID(u32 zone);
u16 DecideZoneHeaderBGMID(u32 zone, u32 season);
u32 GetZoneEncID(u32 zone);
u32 GetZoneEncIDHighest3Bits(u32 zone);
u32 GetZoneEntitiesID(u32 zone);
u16 GetZoneParentZone(u32 zone);
u16 ZoneData_GetPlaceNameID(u32 zone);
u32 GetZoneLocationNameIdx(u32 zone, u32 version);
u32 GetZoneLocNameDispType(u32 zone);
u32 GetZoneEnvFlagsWeather(u32 zone);
u32 ZoneData_GetObjectProjectionMatrixType(u32 zone);
u32 GetZoneDefaultCameraIndex(u32 zone);
u32 GetMapTransitionEffectType(u32 zone);
u32 GetZoneBattleBGID(u32 zone);
BOOL GetZoneFlagsEnableCycling(u32 zone);
BOOL GetZoneFlagsEnableEscapeRope(u32 zone);
BOOL GetZoneFlagsEnableFlyFrom(u32 zone);
BOOL GetZoneFlagsEnableCycleSurfBGM(u32 zone);
BOOL GetZoneFlagsEnableTessariWarp(u32 zone);
u32 GetZoneMatrixCamBoundIdx(u32 zone);
u32 GetZoneNameIcon(u32 zone);
// The result is signed, so keep it signed when adding it to a level: -2 held as an unsigned 16-bit
// value would become 65534.
s16 GetZoneEasyChallengeModeLevelAdjust(u32 zone);
void LoadZoneFlyPosToVecFx32(u32 zone, VEC_Vec *out);
void LoadZoneFlyPosRailCoords(u32 zone, u32 *out);

u32 GetZoneFogIndex(u32 zone);
u32 GetZoneStaticLightDataIndex(u32 zone);
u32 GetZoneFlashFlags(u32 zone);
s32 GetRailIDForZone(u32 zone);
u32 GetCameraIDForZone(u32 zone);
BOOL GetZoneHasRailSystem(u32 zone);

BOOL IsZonesWithRailsArrayHasZoneID(u32 zone);
// The count is in entries, not bytes: for ZONES_WITH_RAILS it is 12, while sizeof gives 24.
BOOL IsZoneIDArrayContainsZoneID(u32 zone, const u16 *table, u32 count);
BOOL GetZoneIsUnionRoom(u32 zone);
BOOL IsZone150Or151(u32 zone);
BOOL IsZoneLEQ76(u32 zone);
BOOL GetZoneIsQWTBattleStage(u32 zone);
BOOL IsZoneRoyalVelmora(u32 zone);
BOOL IsZoneMorvaneTowerOrLunvaneTreehollow(u32 zone);
BOOL GetZoneIsHiddenGroto(u32 zone);
BOOL IsZoneGameCommDisabled(u32 zone);
BOOL IsZoneTessariHub(u32 zone);
BOOL GetZoneIsTotuskyForest(u32 zone);
BOOL GetZoneIsTessariAny(u32 zone);
BOOL IsZoneTessariEdgeColorTable(u32 zone);
BOOL IsZoneFlashbackMemoryPostFX(u32 zone);
BOOL IsZoneMorvaneCityOrLunvaneForestLobby(u32 zone);
BOOL IsZoneDideDovuvi(u32 zone);
BOOL IsZoneDideDovuviSubZone(u32 zone);
BOOL GetZoneIsMusicalTheater(u32 zone);
BOOL IsZoneNormal(u32 zone);
BOOL IsZoneZaredivRuinsOutside(u32 zone);
BOOL IsZoneZaredivRuinsInside(u32 zone);
BOOL IsZoneZaredivRuinsFlashRock(u32 zone);
BOOL IsZoneZaredivRuinsStrengthRock(u32 zone);
BOOL IsZoneFerrowickStadium(u32 zone);
BOOL IsMetLocationTessari(u32 location);
BOOL GetIsZoneRoute14Or15(u32 zone);
BOOL IsZoneInRavezizUrad(u32 zone);

// Warp directions and grid directions are numbered separately but are both plain u32, so the
// compiler does not notice one passed for the other.
u32 ConvWarpDirToDir(u32 warpDir);
u32 ConvDirToWarpDir(u32 dir);
void InitZoneSpawnInfo(ZoneSpawnInfo *info);
// Coordinates are fixed point with 12 fraction bits, so 1.5 is passed as 6144.
void SetupZoneWarpArrivalGrid(ZoneSpawnInfo *info, u16 zone, u16 warp, u16 direction, u16 offset, FX_fx32 x, FX_fx32 y, FX_fx32 z);
// The rail arguments come in the order 0, 6, 4 and share one type, so putting them in ascending
// order compiles but swaps two coordinates.
void SetupZoneWarpArrivalRail(ZoneSpawnInfo *info, u16 zone, u16 warp, u16 direction, u16 offset, u16 rail0, u16 rail6,
                              u16 rail4);
void SetupZoneSpawnInfoWarp(ZoneSpawnInfo *info, u16 zone, u16 warp, u16 offset);
void CreateZoneChangeData(ZoneSpawnInfo *info, u16 zone, u16 direction, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void CreateZoneChangeDataRail(ZoneSpawnInfo *info, u16 zone, u16 direction, u16 rail0, u16 rail6, u16 rail4);
void LoadZoneSpawnInfoCheckRail(ZoneSpawnInfo *info, u32 zone);
void LoadRoglifeCitySpawnInfo(ZoneSpawnInfo *info);
BOOL GetZoneSpawnInfoIsRail(const ZoneSpawnInfo *info);
void GetPlayerZoneStateWPos(const ZoneSpawnInfo *info, VEC_Vec *out);
void SetPlayerZoneStateWPos(ZoneSpawnInfo *info, const VEC_Vec *pos);

// The field map's rail direction of a grid direction.
u32 ConvDirToRailDir(u32 dir);

} // namespace QZ_NS
