// Location records: a warp arrival or a zone change, at a grid position or
// on a rail.
#include <cstring>

#include "m1/event_work.h"
#include "m1/player_save.h"
#include "m1/zone_data.h"

namespace QZ_NS {

// Fills and reads the records that say where a player appears. Each builder first calls Head,
// which clears the whole record and sets the shared fields, so a position has to be written after
// it or it would be wiped. PutGrid stores three s32 values in the position bytes, PutRail packs
// 16-bit rail values into the same bytes, and onRail tells which of the two layouts they hold.
enum : u32 { KIND_WARP = 0, KIND_ZONE_CHANGE = 1, WARP_DOWN = 2 };

void InitZoneSpawnInfo(ZoneSpawnInfo *info) { std::memset(info, 0, sizeof *info); }

// Leaves onRail as it is, so a caller that reuses a rail record has to clear the flag itself, as
// SetPlayerZoneStateWPos does.
static void PutGrid(ZoneSpawnInfo *info, s32 x, s32 y, s32 z) {
  const s32 p[3] = {x, y, z};
  std::memcpy(info->position, p, sizeof p);
}

// Rail position: x at 16, 1 at 18, the rail direction at 19, z at 20, y at 22.
static void PutRail(ZoneSpawnInfo *info, u32 direction, u32 x, u32 y, u32 z) {
  // The casts keep the low 16 bits of each coordinate: 0x12345 is stored as 0x2345.
  const u16 rx = (u16)x, rz = (u16)z, ry = (u16)y;
  std::memcpy(info->position + 0, &rx, 2);
  info->position[2] = 1;
  // The direction comes in as a warp direction and takes two steps: 3 becomes 2 in
  // ConvWarpDirToDir before ConvDirToRailDir sees it.
  info->position[3] = ConvDirToRailDir(ConvWarpDirToDir(direction));
  std::memcpy(info->position + 4, &rz, 2);
  std::memcpy(info->position + 6, &ry, 2);
  info->onRail = 1;
}

static void Head(ZoneSpawnInfo *info, u32 kind, u32 zone, s32 warp, u32 direction, u32 parameter) {
  InitZoneSpawnInfo(info);
  info->kind = kind;
  info->zone = (u16)zone;
  info->warp = (s16)warp;
  info->direction = (u16)direction;
  info->parameter = (u16)parameter;
}

void SetupZoneWarpArrivalGrid(ZoneSpawnInfo *info, u32 zone, s32 warp, u32 direction, u32 parameter, s32 x, s32 y, s32 z) {
  Head(info, KIND_WARP, zone, warp, direction, parameter);
  PutGrid(info, x, y, z);
}

void SetupZoneWarpArrivalRail(ZoneSpawnInfo *info, u32 zone, s32 warp, u32 direction, u32 parameter, u32 x, u32 y, u32 z) {
  Head(info, KIND_WARP, zone, warp, direction, parameter);
  PutRail(info, direction, x, y, z);
}

// Writes no position: the bytes and onRail stay zero from Head, and the place is given by the warp
// number.
void SetupZoneSpawnInfoWarp(ZoneSpawnInfo *info, u32 zone, s32 warp, u32 parameter) {
  Head(info, KIND_WARP, zone, warp, 0, parameter);
}

void CreateZoneChangeData(ZoneSpawnInfo *info, u32 zone, u32 direction, s32 x, s32 y, s32 z) {
  Head(info, KIND_ZONE_CHANGE, zone, -1, direction, 0);
  PutGrid(info, x, y, z);
}

void CreateZoneChangeDataRail(ZoneSpawnInfo *info, u32 zone, u32 direction, u32 x, u32 y, u32 z) {
  Head(info, KIND_ZONE_CHANGE, zone, -1, direction, 0);
  PutRail(info, direction, x, y, z);
}

void LoadZoneSpawnInfoCheckRail(ZoneSpawnInfo *info, u32 zone) {
  Head(info, KIND_ZONE_CHANGE, zone, -1, WARP_DOWN, 0);
  VEC_Vec p;
  if (IsZonesWithRailsArrayHasZoneID(zone)) {
    LoadZoneFlyPosRailCoords(zone, &p);
    PutRail(info, WARP_DOWN, (u32)p.x, (u32)p.y, (u32)p.z);
    // Has to follow PutRail, which has just written a direction into this byte.
    info->position[3] = 0;  // the rail direction stays unset here
  } else {
    LoadZoneFlyPosToVecFx32(zone, &p);
    PutGrid(info, p.x, p.y, p.z);
  }
}

void LoadRoglifeCitySpawnInfo(ZoneSpawnInfo *info) { LoadZoneSpawnInfoCheckRail(info, ZONE_ROGLIFE_CITY); }

BOOL GetZoneSpawnInfoIsRail(const ZoneSpawnInfo *info) { return info->onRail != 0; }

// Reads three s32 values without looking at onRail, so the result is a coordinate only for a grid
// record.
void GetPlayerZoneStateWPos(const ZoneSpawnInfo *info, VEC_Vec *out) {
  s32 p[3];
  std::memcpy(p, info->position, sizeof p);
  VEC_Set(out, p[0], p[1], p[2]);
}

void SetPlayerZoneStateWPos(ZoneSpawnInfo *info, const VEC_Vec *position) {
  info->onRail = 0;
  PutGrid(info, position->x, position->y, position->z);
}

// Maps 1 to 4 onto 0 to 3; 0 and values above 4 share the result of WARP_DOWN, which is 1.
u32 ConvWarpDirToDir(u32 warpDirection) {
  switch (warpDirection) {
  case 1: return 0;
  case 3: return 2;
  case 4: return 3;
  default: return 1;
  }
}

// Undoes ConvWarpDirToDir for 0 to 3 and gives WARP_DOWN for the rest. A warp direction of 0
// doesn't survive the round trip: it becomes 1, then 2.
u32 ConvDirToWarpDir(u32 direction) {
  switch (direction) {
  case 0: return 1;
  case 2: return 3;
  case 3: return 4;
  default: return 2;
  }
}

} // namespace QZ_NS
