// Zone data: the zone headers behind a one-entry cache, the fog, light and
// flash side tables, the edition's zone replacements and the zone tests.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/heap.h"

namespace QZ_NS {

// Answers questions about a zone from its number, so that callers need not read the header
// themselves. InitZoneDataSystem comes before the queries and FreeZoneDataSystem ends their use.
// Ids, flags and tests come back as plain values, while the fly positions are written to a vector
// the caller supplies. Fog, light and flash have archives and queries of their own apart from the
// header's.
enum : u32 {
  ZONE_COUNT = 427,
  ZONE_HEADER_SIZE = 48,
  ARC_ZONE_HEADERS = 12,
  ARC_ZONE_FOG = 81,
  ARC_ZONE_LIGHT = 82,
  ARC_ZONE_FLASH = 149,
  ZONE_FOG_MEMBER = 13,
  ZONE_LIGHT_MEMBER = 1,
  ZONE_FLASH_MEMBER = 0,
  ZONE_NOT_LISTED = 0x0FFFFFFF,
};

// Mirrors the 48-byte file record, so field order and widths are fixed. placeBits starts at offset
// 26, which is no multiple of 4: a real u32 there would add two bytes of padding and shift what
// follows. Byte arrays also keep the struct's alignment at 2.
struct ZoneHeader {
  u8 mapType;
  u8 actorCacheIndex;
  u16 areaId;
  u16 matrixId;
  u16 scriptId;
  u16 unused8;
  u16 messageId;
  // Four entries for one zone, which is why DecideZoneHeaderBGMID takes a season beside the zone
  // number.
  u16 bgm[4];
  u16 encounterId;
  u16 eventsId;
  u16 parentZone;
  u8 placeBits[4];  // u32, kept unaligned as the file holds it
  u16 flagBits;
  u16 cameraBoundIndex;
  u16 unused34;
  u8 flyPosition[12];  // s32 x, y, z
};
static_assert(sizeof(ZoneHeader) == ZONE_HEADER_SIZE, "the zone header");

void InitZoneDataSystem(HeapID heap);
void FreeZoneDataSystem(void);
void SetAllowVersionSpecificZone(u32 index, BOOL on);
u32 GetVersionedMapChangeZoneNum(u32 zone);
// With a cache of one entry, don't hold this pointer across a query for another zone; copy the
// needed fields first.
const ZoneHeader *ZoneData_GetHeader(u32 zone);
u32 ZoneData_GetAreaID(u32 zone);
u32 GetZoneMatrixId(u32 zone);
u32 GetZoneMapType(u32 zone);
u32 ZoneData_GetScriptDatID(u32 zone);
u32 ZoneData_GetTextDatID(u32 zone);
u32 GetZoneMatrixCamBoundIdx(u32 zone);
u32 GetZoneEncID(u32 zone);
u32 GetZoneEntitiesID(u32 zone);
u32 GetZoneParentZone(u32 zone);
u32 GetZoneNPCInfoCacheIdx(u32 zone);
u32 GetZoneEnvFlagsWeather(u32 zone);
u32 GetZoneLocNameDispType(u32 zone);
u32 ZoneData_GetObjectProjectionMatrixType(u32 zone);
u32 GetZoneDefaultCameraIndex(u32 zone);
u32 GetMapTransitionEffectType(u32 zone);
u32 GetZoneBattleBGID(u32 zone);
BOOL GetZoneFlagsEnableCycling(u32 zone);
BOOL GetZoneFlagsEnableEscapeRope(u32 zone);
BOOL GetZoneFlagsEnableFlyFrom(u32 zone);
BOOL GetZoneFlagsEnableCycleSurfBGM(u32 zone);
BOOL GetZoneFlagsEnableTessariWarp(u32 zone);
BOOL GetIsZoneMatrix0(u32 zone);
void LoadZoneFlyPosToVecFx32(u32 zone, VEC_Vec *out);
void LoadZoneFlyPosRailCoords(u32 zone, VEC_Vec *out);
u32 DecideZoneHeaderBGMID(u32 zone, u32 season);
u16 ZoneData_GetPlaceNameID(u32 zone);
BOOL IsZoneSameMatrix(u32 a, u32 b);
u32 GetZoneFogIndex(u32 zone);
u32 GetZoneStaticLightDataIndex(u32 zone);
u32 GetZoneFlashFlags(u32 zone);
BOOL IsZonesWithRailsArrayHasZoneID(u32 zone);
s32 GetRailIDForZone(u32 zone);
BOOL GetZoneHasRailSystem(u32 zone);
u32 GetCameraIDForZone(u32 zone);
// The count is in entries of 16 bits, not in bytes.
BOOL IsZoneIDArrayContainsZoneID(u32 zone, const u16 *list, u32 count);
BOOL GetZoneIsUnionRoom(u32 zone);
BOOL IsZone150Or151(u32 zone);
BOOL IsZoneLEQ76(u32 zone);
BOOL IsZoneRoyalVelmora(u32 zone);
BOOL IsZoneGameCommDisabled(u32 zone);
BOOL IsZoneTessariHub(u32 zone);
BOOL GetZoneIsTotuskyForest(u32 zone);
BOOL GetZoneIsTessariAny(u32 zone);
BOOL IsZoneTessariEdgeColorTable(u32 zone);
BOOL IsZoneNormal(u32 zone);
BOOL GetZoneIsMusicalTheater(u32 zone);
BOOL IsZoneMorvaneCityOrLunvaneForestLobby(u32 zone);
BOOL IsZoneVisitorTown(u32 zone);
BOOL IsZoneOskvarRuinsOutside(u32 zone);
BOOL IsZoneOskvarRuinsInside(u32 zone);
BOOL IsZoneOskvarRuinsFlashRock(u32 zone);
BOOL IsZoneOskvarRuinsStrengthRock(u32 zone);
BOOL IsZoneFerrowickStadium(u32 zone);
BOOL GetIsZoneRoute14Or15(u32 zone);
BOOL IsZoneInHarrowmarch(u32 zone);
// Takes a place number, unlike the tests above, which take zone numbers.
BOOL IsMetLocationTessari(u32 place);

} // namespace QZ_NS
