// The moving ground's plates: a linear scan in index order, the lowest
// index winning where areas overlap. Plates stay enabled once set.
#include "f/dynamic_terrain_height.h"

#include "f/heap.h"
#include "f/services.h"

namespace QZ_NS {

namespace {

// Both ends are inclusive: tileX 4 with width 3 covers 4, 5 and 6, and a width or depth of 0
// covers nothing. The enabled flag is tested first because the other fields are unset until
// SetPlate fills them.
bool Covers(const DynamicTerrainHeightPlate &p, s32 x, s32 z) {
  return p.enabled && p.tileX <= x && x <= p.tileX + p.width - 1 && p.tileZ <= z && z <= p.tileZ + p.depth - 1;
}

} // namespace

// The count is cut to 8 bits, so 256 would become 0.
DynamicTerrainHeightManager *DynamicTerrainHeightManager_New(u32 count, u32 heapID) {
  auto *manager = (DynamicTerrainHeightManager *)Heap_Alloc((u8)heapID, sizeof(DynamicTerrainHeightManager));
  if (!manager) return nullptr;
  manager->plateCount = (u8)count;
  manager->plates = (DynamicTerrainHeightPlate *)Heap_Alloc((u8)heapID, sizeof(DynamicTerrainHeightPlate) * (u8)count);
  // With a count of 0 the scan and the index checks never touch the missing array.
  if (!manager->plates) manager->plateCount = 0;
  for (u32 i = 0; i < manager->plateCount; i++) manager->plates[i].enabled = 0;
  return manager;
}

// Callers keep the index below the count; one past it would write beyond
// the plates, so it sets nothing.
void DynamicTerrainHeightManager_SetPlate(u32 index, s32 tileX, s32 tileZ, s32 width, s32 depth, FX_fx32 height,
                                          DynamicTerrainHeightManager *manager) {
  if (!manager || index >= manager->plateCount) return;
  // Replaces the whole plate and enables it, so a second call for the same index moves the plate.
  manager->plates[index] = {tileX, tileZ, width, depth, height, 1};
}

BOOL DynamicTerrainHeightManager_GetPlateIndexOfTile(s32 tileX, s32 tileZ, const DynamicTerrainHeightManager *manager,
                                                     u8 *plate) {
  // The output is written only when a plate is found; on FALSE the caller's variable keeps its old
  // value.
  if (!plate) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  if (!manager) return FALSE;
  for (u32 i = 0; i < manager->plateCount; i++) {
    if (!Covers(manager->plates[i], tileX, tileZ)) continue;
    *plate = (u8)i;
    return TRUE;
  }
  return FALSE;
}

FX_fx32 DynamicTerrainHeightManager_GetHeight(u32 plate, const DynamicTerrainHeightManager *manager) {
  if (!manager || plate >= manager->plateCount) {
    ErrorHandling_AssertFail();
    return 0;
  }
  if (!manager->plates[plate].enabled) ErrorHandling_AssertFail();
  return manager->plates[plate].height;
}

void DynamicTerrainHeightManager_SetHeight(u32 plate, FX_fx32 height, DynamicTerrainHeightManager *manager) {
  if (!manager || plate >= manager->plateCount) {
    ErrorHandling_AssertFail();
    return;
  }
  // Changes the height alone: the area stays, and a plate not yet enabled remains so.
  manager->plates[plate].height = height;
}

void DynamicTerrainHeightManager_Free(DynamicTerrainHeightManager *manager) {
  if (!manager) return;
  // The plates go first, as their pointer is stored in the manager.
  if (manager->plates) Heap_Free(manager->plates);
  Heap_Free(manager);
}

} // namespace QZ_NS
