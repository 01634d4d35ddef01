// The tile attributes of a rail map: one small grid per line, across and
// along it, and the rail-only attribute codes. Also two small zone tables.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct RailLocation;

enum : u32 {
  ARC_RAIL = 78,
  RAIL_TILE_NONE = 0xFFFFFFFF,
  RAIL_LOCATION_LINE = 1,
  BRAROPA_SPECIAL_DATES = 5,
};

struct FieldRailTilemap {
  u8 *file;
  u32 length;
  u32 gridCount;
  const u8 **grids;
};

FieldRailTilemap *AllocateRailAttrBlock(HeapID heap);
void FieldRailTilemap_Load(FieldRailTilemap *map, u32 member, HeapID heap);
void FieldRailTilemap_Release(FieldRailTilemap *map);
void FieldRailTilemap_Delete(FieldRailTilemap *map);
u32 FieldRailTilemap_GetTileAtPos(const FieldRailTilemap *map, const RailLocation *loc);

BOOL FieldRailTilemap_IsSignBoard(u32 attr);
BOOL FieldRailTilemap_IsJumpStart(u32 attr);
BOOL FieldRailTilemap_IsForceMoveUp(u32 attr);
BOOL FieldRailTilemap_IsForceMoveDown(u32 attr);
BOOL FieldRailTilemap_IsForceMoveRight(u32 attr);
BOOL FieldRailTilemap_IsForceMoveLeft(u32 attr);
BOOL FieldRailTilemap_IsForceMoveStop(u32 attr);
BOOL FieldRailTilemap_IsSlipDown(u32 attr);

BOOL BraropaTrain_IsSpecialDate(u32 month, u32 day);
void *ElevatorTable_NoopWarpEntry(void *entry);

} // namespace QZ_NS
