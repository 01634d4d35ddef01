// Ground that moves: tile areas each with one height that map features
// (lifts, platforms) set and change; the field's height query asks them
// before the static heights.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

namespace QZ_NS {

enum : u32 { FIELD_DYNAMIC_TERRAIN_PLATES = 8 };

struct DynamicTerrainHeightPlate {
  s32 tileX;
  s32 tileZ;
  s32 width;
  s32 depth;
  FX_fx32 height;
  s32 enabled;
};

struct DynamicTerrainHeightManager {
  u8 plateCount;
  DynamicTerrainHeightPlate *plates;
};

DynamicTerrainHeightManager *DynamicTerrainHeightManager_New(u32 count, u32 heapID);
// An index past the plates sets nothing.
void DynamicTerrainHeightManager_SetPlate(u32 index, s32 tileX, s32 tileZ, s32 width, s32 depth, FX_fx32 height,
                                          DynamicTerrainHeightManager *manager);
// The first enabled plate covering the tile; a null manager has none.
BOOL DynamicTerrainHeightManager_GetPlateIndexOfTile(s32 tileX, s32 tileZ, const DynamicTerrainHeightManager *manager,
                                                     u8 *plate);
FX_fx32 DynamicTerrainHeightManager_GetHeight(u32 plate, const DynamicTerrainHeightManager *manager);
void DynamicTerrainHeightManager_SetHeight(u32 plate, FX_fx32 height, DynamicTerrainHeightManager *manager);
void DynamicTerrainHeightManager_Free(DynamicTerrainHeightManager *manager);

} // namespace QZ_NS
