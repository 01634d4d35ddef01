// The zone's warps: which one lies under the player, where inside a wide
// warp he stood, and where he comes out of the warp it leads to.
#include <cstring>

#include "m1/event_data.h"
#include "m1/event_mapchange.h"
#include "m1/event_work.h"

namespace QZ_NS {

namespace {

// RAIL is the placement value of a warp on a rail line. TILE is 16 world units in fixed point, 16
// * 4096.
enum : u32 { RAIL = 1, TILE = 0x10000 };
enum : s32 { FX_UNIT = 4096 };  // one world unit

// Drops the fraction, so a position anywhere within a unit compares as that whole unit.
s32 Units(FX_fx32 v) { return v >> 12; }

// Offset in bits 0 to 3, length in bits 4 to 7, direction from bit 8: length 3, offset 1,
// direction 2 gives 0x231. Length and offset must stay below 16. The length is at least 1, so 0 is
// free to mean no place given.
u16 Bits(u32 length, u32 offset, u32 direction) { return (u16)(length << 4 | offset | direction << 8); }

// Mirror 0 flips the front, 1 the side, 2 both; other values flip neither.
bool MirrorsSide(u32 mirror) { return mirror == 1 || mirror == 2; }
bool MirrorsFront(u32 mirror) { return mirror == 0 || mirror == 2; }

// The warp's first tile as a world position.
VEC_Vec Origin(const ZoneWarp *warp) { return {warp->x * FX_UNIT, warp->height * FX_UNIT, warp->z * FX_UNIT}; }

}  // namespace

// Where warps overlap, the lowest index wins. A zone without warps gives EVENT_NONE.
u32 GetWarpIDByPlayerPos(EventData *ed, const VEC_Vec *pos) {
  for (u32 i = 0; ed->warps && i < ed->warpCount; i++)
    if (CheckWarpPositionMatch(&ed->warps[i], pos)) return i;
  return EVENT_NONE;
}

u32 GetWarpIDByPlayerPosRail(EventData *ed, const RailLocation *loc) {
  for (u32 i = 0; ed->warps && i < ed->warpCount; i++)
    if (CheckWarpPositionMatchRail(&ed->warps[i], loc)) return i;
  return EVENT_NONE;
}

// The tile centres the warp covers, its height within 2 units either way.
BOOL CheckWarpPositionMatch(const ZoneWarp *warp, const VEC_Vec *pos) {
  if (warp->placement == RAIL || warp->width == 0 || warp->depth == 0) return FALSE;
  const s32 x = Units(pos->x), y = Units(pos->y), z = Units(pos->z);
  // A warp at x 8 with width 3 covers 8 to 40, both ends included. With width 1 the whole units
  // have to equal warp->x.
  return x >= warp->x && x <= warp->x + 16 * (warp->width - 1) && y >= warp->height - 2 && y <= warp->height + 2 &&
         z >= warp->z && z <= warp->z + 16 * (warp->depth - 1);
}

BOOL CheckWarpPositionMatchRail(const ZoneWarp *warp, const RailLocation *loc) {
  // On a rail the fields change meaning: x is the line, height and width the start and extent
  // along it, z and depth the start and extent across it. The ranges exclude their end.
  if (warp->placement == 0 || loc->index != (u16)warp->x) return FALSE;
  const s32 front = (u16)loc->progress, side = loc->side;
  return front >= warp->height && front < warp->height + warp->width && side >= warp->z && side < warp->z + warp->depth;
}

BOOL CheckWarpDirectionMatch(const ZoneWarp *warp, u32 facing) {
  switch (facing) {
  case 0: return warp->direction == 2;
  case 1: return warp->direction == 1;
  case 2: return warp->direction == 4;
  case 3: return warp->direction == 3;
  default: return FALSE;
  }
}

// Gives the way out, opposite to the facing CheckWarpDirectionMatch accepts: direction 1 is
// entered facing 1 and left facing 0, direction 4 is entered facing 2 and left facing 3.
u32 ZoneWarp_GetDirection(const ZoneWarp *warp) {
  switch (warp->direction) {
  case 1: return 0;
  case 3: return 2;
  case 4: return 3;
  default: return 1;
  }
}

u32 GetWarpTransitionType(const ZoneWarp *warp) { return warp->transition; }
BOOL IsWarpZoneOrWarpID0xFFFF(const ZoneWarp *warp) { return warp->destZone == EVENT_NONE || warp->destWarp == EVENT_NONE; }
BOOL IsWarpDestId256(const ZoneWarp *warp) { return warp->destWarp == WARP_DEST_NEXT_ZONE; }

// Width decides before depth. In a warp at x 8 with width 4, a player at 40 stands at offset (40 -
// 8) / 16 = 2.
u16 ZoneWarp_CalcPosWeightBitsGrid(const ZoneWarp *warp, const VEC_Vec *pos) {
  const u32 d = ZoneWarp_GetDirection(warp);
  if (warp->width > 1) return Bits(warp->width, (u32)((Units(pos->x) - warp->x) / 16), d);
  if (warp->depth < 2) return Bits(1, 0, d);
  return Bits(warp->depth, (u32)((Units(pos->z) - warp->z) / 16), d);
}

u16 ZoneWarp_CalcPosWeightBitsRail(const ZoneWarp *warp, const RailLocation *loc) {
  const u32 d = ZoneWarp_GetDirection(warp);
  // Depth decides first here, the reverse of the grid. A mirrored side counts from the other end:
  // with depth 4, offset 0 becomes 3.
  if (warp->depth > 1) {
    s32 offset = loc->side - warp->z;
    if (MirrorsSide(warp->mirror)) offset = warp->depth - offset - 1;
    return Bits(warp->depth, (u32)offset, d);
  }
  if (warp->width < 2) return Bits(1, 0, d);
  s32 offset = (s32)loc->progress - warp->height;
  if (MirrorsFront(warp->mirror)) offset = warp->width - offset - 1;
  return Bits(warp->width, (u32)offset, d);
}

// Carries the offset c within a warp of length g over to one of the given length, which must be at
// least 1. No bits means the first tile.
s16 CalcWarpTransferAddend(u16 bits, u32 direction, BOOL rail, u32 mirror, u32 length) {
  if (bits == 0) return 0;
  const s32 g = bits >> 4 & 0xF, f = bits >> 8 & 0xF;
  s32 c = bits & 0xF;
  const u32 to = direction;
  // For these pairs of directions the two warps count from opposite ends, so the offset is
  // flipped. On a rail the mirror can flip it once more, which cancels the first.
  if ((f == 0 && to == 3) || (f == 1 && to == 2) || (f == 3 && to == 0) || (f == 2 && to == 1)) c = g - 1 - c;
  if (rail) {
    const bool across = (mirror == 0 && (f == 2 || f == 3)) || (mirror == 1 && (f == 0 || f == 1)) || mirror == 2;
    if (across) c = g - 1 - c;
  }
  const s32 h = (s32)length, half = g >> 1, hh = h / 2, difference = h - g;
  // Different lengths are lined up by their middles. From 3 to 5, offsets 0, 1, 2 become 1, 2, 3;
  // from 3 to 4 they become 0, 1, 3; from 2 to 5 both land on 2. From 5 to 3 the outer ones fall
  // outside and are clamped below.
  if (difference != 0) {
    if (difference % 2 == 0) c = hh + (c - half);
    else if (h % 2 != 0) c = (u32)c < (u32)half ? hh + (c - (half - 1)) : hh + (c - half);
    else c = (u32)c <= (u32)half ? hh - 1 + (c - half) : hh + (c - half);
  }
  if (c < 0) return 0;
  if (c >= h) return (s16)(h - 1);
  return (s16)c;
}

void GetGridWarpOutPos(const ZoneWarp *warp, u16 bits, VEC_Vec *out) {
  *out = Origin(warp);
  const u32 direction = ZoneWarp_GetDirection(warp);
  // The offset counts tiles, so it is scaled to 16 units each. The mirror is 0 because only rails
  // read it.
  if (warp->width >= 2) out->x += CalcWarpTransferAddend(bits, direction, FALSE, 0, warp->width) * TILE;
  else if (warp->depth >= 2) out->z += CalcWarpTransferAddend(bits, direction, FALSE, 0, warp->depth) * TILE;
}

void GetRailWarpOutPos(const ZoneWarp *warp, u16 bits, RailLocation *out) {
  const u32 direction = ZoneWarp_GetDirection(warp);
  out->index = (u16)warp->x;
  out->type = RAIL_AT_LINE;
  out->key = ConvDirToRailDir(direction);
  out->side = warp->z;
  out->progress = (u16)warp->height;
  // Depth before width, as in ZoneWarp_CalcPosWeightBitsRail, so both ends of a warp agree on the
  // axis.
  if (warp->depth >= 2) out->side = (s16)(out->side + CalcWarpTransferAddend(bits, direction, TRUE, warp->mirror, warp->depth));
  else if (warp->width >= 2)
    out->progress = (u16)(out->progress + CalcWarpTransferAddend(bits, direction, TRUE, warp->mirror, warp->width));
}

void ZoneWarp_GetCenterPosGrid(const ZoneWarp *warp, VEC_Vec *out) {
  *out = Origin(warp);
  // With an even width this is the tile just past the middle: width 2 gives the second tile, width
  // 3 also the second.
  if (warp->width >= 2) out->x += warp->width / 2 * TILE;
  else if (warp->depth >= 2) out->z += warp->depth / 2 * TILE;
}

BOOL SetupZoneWarpArrival(EventData *ed, ZoneSpawnInfo *out, u32 warpIndex, u16 bits) {
  // For an unknown index out is left untouched.
  const ZoneWarp *warp = GetZoneWarpByID(ed, warpIndex);
  if (!warp) return FALSE;
  InitZoneSpawnInfo(out);
  if (warp->placement != RAIL) {
    VEC_Vec p;
    GetGridWarpOutPos(warp, bits, &p);
    // The setup gets the warp's raw direction code, not the converted one used to place the
    // player.
    SetupZoneWarpArrivalGrid(out, (u16)ed->zone, (s32)warpIndex, warp->direction, bits, p.x, p.y, p.z);
  } else {
    RailLocation l;
    GetRailWarpOutPos(warp, bits, &l);
    SetupZoneWarpArrivalRail(out, (u16)ed->zone, (s32)warpIndex, warp->direction, bits, l.index, l.progress, (u16)l.side);
  }
  return TRUE;
}

// bits goes along unchanged; it is decoded only on arrival, against the size of the destination
// warp.
void SetupWarpParamByWarp(const ZoneWarp *warp, ZoneSpawnInfo *out, u16 bits) {
  SetupZoneSpawnInfoWarp(out, warp->destZone, warp->destWarp, bits);
}

}  // namespace QZ_NS
