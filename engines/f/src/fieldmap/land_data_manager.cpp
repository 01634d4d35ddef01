// The land data manager. A killed task resets its loader's counters itself
// when it ends, so nothing new starts on the archive, and the manager does
// not report its end, before the killed task is gone. A further pair that
// finds both loaders busy waits as the deferred pair (the newest kept) and
// starts when a loader is free; no busy loader is overwritten.
#include "f/land_data_manager.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gfd/gfd_vram.h"

#include "f/area_data.h"
#include "f/area_light.h"
#include "f/bdhc.h"
#include "f/easy3d.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_matrix.h"
#include "f/map_prop.h"
#include "f/port_speed.h"
#include "f/services.h"
#include "f/varc.h"

#include "host/asset.h"

namespace QZ_NS {

// The scale every map model is drawn at.
QZ_MACHDATA static VEC_Vec sMapScale;
QZ_ASSET(QZ_GAME_CODE, "land_data_manager_sMapScale", sMapScale, "u32")

namespace {

// A map is 32 by 32 tiles. New derives tileWidth from this, so a matrix 4 maps wide has 128 tiles
// in a row.
constexpr s32 MAP_TILES = 32;
// World distances are fixed point with one tile at 0x10000. MAP_SIZE must stay MAP_TILES * TILE
// (32 * 0x10000 = 0x200000), and MAP_HALF moves a map's corner to its centre.
constexpr FX_fx32 TILE = 0x10000, HALF_TILE = 0x8000, MAP_SIZE = 0x200000, MAP_HALF = 0x100000;

struct PairRow {
  u8 direction, quadrant, reset[2];
  // Entry 0 is the map straight ahead and entry 1 the diagonal one beside it. QueueNextMapPair
  // relies on that order when it skips the second lookup.
  s8 dc[2], dr[2];
  u8 slot[2];
};

// The next pair by direction and the quadrant it leaves: the slots reset,
// then each map's offset from the tracked map and the slot it takes.
constexpr PairRow kPairs[] = {
    {LAND_DIR_EAST, 0, {0, 2}, {1, 1}, {0, -1}, {3, 1}},   {LAND_DIR_EAST, 2, {0, 2}, {1, 1}, {0, 1}, {1, 3}},
    {LAND_DIR_SOUTH, 0, {0, 1}, {0, -1}, {1, 1}, {3, 2}},  {LAND_DIR_SOUTH, 1, {0, 1}, {0, 1}, {1, 1}, {2, 3}},
    {LAND_DIR_WEST, 1, {1, 3}, {-1, -1}, {0, -1}, {2, 0}}, {LAND_DIR_WEST, 3, {1, 3}, {-1, -1}, {0, 1}, {0, 2}},
    {LAND_DIR_NORTH, 2, {2, 3}, {0, -1}, {-1, -1}, {1, 0}}, {LAND_DIR_NORTH, 3, {2, 3}, {0, 1}, {-1, -1}, {0, 1}},
};

// QueuePair uses this to find a loader still working for the way the target came from. Any other
// value gives LAND_DIR_NONE.
u8 Opposite(u8 direction) {
  switch (direction) {
  case LAND_DIR_EAST: return LAND_DIR_WEST;
  case LAND_DIR_WEST: return LAND_DIR_EAST;
  case LAND_DIR_SOUTH: return LAND_DIR_NORTH;
  case LAND_DIR_NORTH: return LAND_DIR_SOUTH;
  default: return LAND_DIR_NONE;
  }
}

// Splits a tile index into column and row before dividing by the map size. With tileWidth 64 and
// width 2, index 2152 is tile (40, 33), which lies in map column 1, row 1, so the result is 1 + 2
// * 1 = 3.
s32 MapIndexOfTileIndex(s32 tileIndex, s32 tileWidth, s32 width) {
  if (tileWidth <= 0) return -1;
  return (tileIndex % tileWidth) / MAP_TILES + width * (tileIndex / tileWidth / MAP_TILES);
}

// The map at (dc, dr) maps from map m, or -1 outside the matrix.
s32 Neighbour(const LandDataManager *manager, s32 m, s32 dc, s32 dr) {
  if (m < 0 || manager->width <= 0) return -1;
  // Column and row are checked apart, because plain index arithmetic would let a step east from
  // the last column land on the first map of the next row.
  const s32 col = m % manager->width + dc, row = m / manager->width + dr;
  if (col < 0 || col >= manager->width || row < 0 || row >= manager->height) return -1;
  return row * manager->width + col;
}

void ComputeTracked(LandDataManager *manager, s32 tileX, s32 tileZ) {
  if (manager->inSpecialWorld == 1) {
    tileX = manager->offsetTileX + (manager->width > 1 ? 31 : 16);
    tileZ = manager->offsetTileZ + (manager->height > 1 ? 31 : 16);
  }
  manager->trackedTileIndex = (tileX - manager->offsetTileX) + (tileZ - manager->offsetTileZ) * manager->tileWidth;
  manager->trackedMapIndex = MapIndexOfTileIndex(manager->trackedTileIndex, manager->tileWidth, manager->width);
  manager->trackedQuadrant =
      (u8)LandDataManager_CalculateMapQuadrantOfTile((u32)manager->trackedTileIndex, (u32)manager->tileWidth);
  // Slots number the loaded 2 x 2 block as 0 1 over 2 3. A target in the top-left quadrant (0)
  // needs the maps above and to the left, so its own map is the bottom-right one, slot 3; the
  // other quadrants mirror this.
  manager->trackedSlot = (u8)(3 - manager->trackedQuadrant);
}

// Asks a loader's tasks to stop; each resets its counter as it ends.
void KillTasks(MapLazyLoader *loader) {
  if (loader->modelTaskCounter) LandDataManager_KillLoadMapModel(loader->modelTask);
  if (loader->heightTaskCounter) BDHC_KillLoad(loader->heightTask);
}

// This also holds for a loader whose map was skipped through a cancel mark, since no counter was
// raised for it; StepLoads needs that to move on.
bool TasksDone(const MapLazyLoader *loader) { return loader->modelTaskCounter == 0 && loader->heightTaskCounter == 0; }

// Empties the buffer in a slot for reuse without freeing it. It has to run before the slots are
// swapped, because the slot number means the position in the old block.
void ResetSlot(LandDataManager *manager, u8 slot) {
  LoadedMap *map = manager->maps[slot];
  // The mark is for a loader still filling this slot: StepLoads skips or kills that load. It is
  // set even when the slot holds no map.
  manager->cancelMarks[slot] = 1;
  if (!map) return;
  map->valid = 0;
  BDHC_Reset(map->bdhc);
  if (map->propManager) MapPropManager_Init(map->propManager);
  map->mapIndex = -1;
  for (u16 &w : map->terrainAttributes) w = 0xFFFF;
}

// Fills the next loader and flips nextLoader, so pairs are loaded in the order they were put. The
// callers check first that this loader is not in use.
void PutPair(LandDataManager *manager, const s32 indices[2], const u8 slots[2], u8 direction) {
  MapLazyLoader *loader = &manager->loaders[manager->nextLoader];
  for (u32 i = 0; i < 2; i++) {
    loader->maps[i] = manager->maps[slots[i]];
    loader->mapIndices[i] = indices[i];
    loader->slots[i] = slots[i];
    // The index is set before the data arrives, so lookups already find the map in its slot while
    // valid stays 0 and keeps it from being drawn.
    if (loader->maps[i]) loader->maps[i]->mapIndex = indices[i];
  }
  loader->direction = direction;
  loader->inUse = 1;
  loader->mapsStarted = 0;
  loader->finished = 0;
  // Only the first pair starts the state machine. A second one waits until Tick retires the pair
  // ahead of it, as a restart here would disturb a load in progress.
  if (manager->queuedPairs == 0) manager->lazyState = LAND_STATE_START_NEXT;
  manager->queuedPairs++;
  manager->nextLoader ^= 1;
}

// Records a pair that cannot start yet, replacing whatever this holder had. The maps get their new
// indices at once, as in PutPair.
void Hold(LandDataManager *manager, LandDataPendingPair *pair, const s32 indices[2], const u8 slots[2], u8 direction) {
  pair->hasPending = 1;
  pair->direction = direction;
  for (u32 i = 0; i < 2; i++) {
    pair->mapIndices[i] = indices[i];
    pair->slots[i] = slots[i];
    pair->maps[i] = manager->maps[slots[i]];
    if (pair->maps[i]) pair->maps[i]->mapIndex = indices[i];
  }
}

// Decides whether a new pair starts now or waits. Without a loader for the opposite direction it
// takes the next loader or becomes the deferred pair; with one, the target has turned back, so
// that loader is stopped and the new pair starts or becomes the pending pair.
void QueuePair(LandDataManager *manager, const s32 indices[2], const u8 slots[2], u8 direction) {
  if (manager->pending.hasPending) {
    ErrorHandling_AssertFail();
    Hold(manager, &manager->deferred, indices, slots, direction);
    return;
  }
  MapLazyLoader *back = nullptr;
  for (MapLazyLoader &loader : manager->loaders)
    if (loader.inUse && loader.direction == Opposite(direction)) {
      back = &loader;
      break;
    }
  if (!back) {
    if (manager->loaders[manager->nextLoader].inUse) Hold(manager, &manager->deferred, indices, slots, direction);
    else PutPair(manager, indices, slots, direction);
    return;
  }
  KillTasks(back);
  // Marking the stopped loader finished lets Tick retire it before both of its maps were started.
  // Tick still waits for the task counters to reach zero.
  back->finished = 1;
  if (manager->queuedPairs < 2 && !manager->loaders[manager->nextLoader].inUse)
    PutPair(manager, indices, slots, direction);
  else
    Hold(manager, &manager->pending, indices, slots, direction);
}

// Sets the marks of the two slots listed for a direction. Tick clears all marks when it retires a
// loader, so a pending pair needs its marks set again before it starts.
void CancelMarksOf(LandDataManager *manager, u8 direction) {
  static constexpr u8 kMarks[5][2] = {{0, 0}, {0, 2}, {0, 1}, {1, 3}, {2, 3}};
  if (direction < 1 || direction > 4) return;
  for (u8 s : kMarks[direction]) manager->cancelMarks[s] = 1;
}

// Moves the 2 x 2 block one map in the given direction. It empties the two maps left behind, swaps
// the slots so those buffers land on the new side, and queues the two maps that belong there.
void QueueNextMapPair(LandDataManager *manager, u8 direction) {
  const PairRow *row = nullptr;
  // The table has only the quadrants from which a step in that direction stays inside the map,
  // such as 0 and 2 for east. The check in CheckLazyLoadNextMapPair lets only such steps through.
  for (const PairRow &r : kPairs)
    if (r.direction == direction && r.quadrant == manager->trackedQuadrant) row = &r;
  if (!row) {
    ErrorHandling_AssertFail();
    return;
  }
  for (u8 s : row->reset) ResetSlot(manager, s);
  LoadedMap *old[4];
  std::memcpy(old, manager->maps, sizeof(old));
  // Going east, the maps in slots 1 and 3 move to 0 and 2, and the emptied buffers from 0 and 2
  // move to 1 and 3, the slots the table names for the new pair. Only pointers move, and the
  // loaders keep their own pointers to the buffers.
  if (direction == LAND_DIR_EAST || direction == LAND_DIR_WEST) {
    manager->maps[0] = old[1], manager->maps[1] = old[0], manager->maps[2] = old[3], manager->maps[3] = old[2];
  } else {
    manager->maps[0] = old[2], manager->maps[1] = old[3], manager->maps[2] = old[0], manager->maps[3] = old[1];
  }
  const s32 m = manager->trackedMapIndex;
  s32 indices[2];
  indices[0] = Neighbour(manager, m, row->dc[0], row->dr[0]);
  // When the map straight ahead is outside the matrix, the diagonal one shares its missing column
  // or row, so it is -1 as well.
  indices[1] = indices[0] < 0 ? -1 : Neighbour(manager, m, row->dc[1], row->dr[1]);
  QueuePair(manager, indices, row->slot, direction);
}

// Starts the deferred or the turned-back pair when a loader is free.
void StartWaitingPair(LandDataManager *manager, LandDataPendingPair *pair, bool pending) {
  if (!pair->hasPending) return;
  // A deferred pair may find no free loader and simply tries again on a later tick, while the
  // pending pair is expected to find the loader that was just retired.
  if (manager->loaders[manager->nextLoader].inUse || manager->queuedPairs >= 2) {
    if (pending) ErrorHandling_AssertFail();
    return;
  }
  pair->hasPending = 0;
  if (pending) CancelMarksOf(manager, pair->direction);
  PutPair(manager, pair->mapIndices, pair->slots, pair->direction);
}

// False when the tick must end at once (a communication error while
// communication runs).
bool CheckHalfTile(FX_fx32 v) {
  // Positions must lie on a half-tile step when a move starts or ends: 0x18000 passes, 0x14000
  // does not.
  if (v % HALF_TILE == 0) return true;
  if (CommManager_SetCommError(1)) return false;
  ErrorHandling_AssertFail();
  return true;
}

// Follows the target one tile at a time. A change on one axis opens a move and asks for the maps
// ahead; once the distance reaches a tile, the tracked values are computed afresh and the next
// move can open.
bool TrackPass(LandDataManager *manager) {
  const VEC_Vec *at = manager->trackedPosition;
  if (!at) return true;
  if (manager->moving) {
    // leading always points at the coordinate expected to be larger, so a negative distance means
    // the target went back past its starting point during the move.
    if (*manager->leading < *manager->trailing) ErrorHandling_AssertFail();
    // One of the two pointers refers to the live position, so the distance grows without further
    // bookkeeping. The move closes at 0x10000, one full tile.
    if (*manager->leading - *manager->trailing >= TILE) {
      s32 tx = 0, tz = 0;
      LandData_ObjectPosToTilePos(at->x, at->z, &tx, &tz);
      ComputeTracked(manager, tx, tz);
      // The end of this move is the starting point the next one is measured from.
      manager->lastPosition = *at;
      if (!CheckHalfTile(at->z)) return false;
      manager->moving = 0;
      manager->leading = manager->trailing = nullptr;
    }
    return true;
  }
  const bool dx = at->x != manager->lastPosition.x, dz = at->z != manager->lastPosition.z;
  // Only one axis may change at a time, since the pair table has no diagonal directions. No move
  // is opened in this case.
  if (dx && dz) {
    ErrorHandling_AssertFail();
    return true;
  }
  if (!dx && !dz) return true;
  manager->moving = 1;
  if (dx) {
    // Moving west makes x smaller, so the old position leads and the live one trails. That keeps
    // the distance positive for every direction.
    if (manager->lastPosition.x > at->x) {
      manager->leading = &manager->lastPosition.x, manager->trailing = &at->x, manager->moveDirection = LAND_DIR_WEST;
    } else {
      manager->leading = &at->x, manager->trailing = &manager->lastPosition.x, manager->moveDirection = LAND_DIR_EAST;
    }
    if (!CheckHalfTile(manager->lastPosition.x)) return false;
  } else {
    if (at->z < manager->lastPosition.z) {
      manager->leading = &manager->lastPosition.z, manager->trailing = &at->z, manager->moveDirection = LAND_DIR_NORTH;
    } else {
      manager->leading = &at->z, manager->trailing = &manager->lastPosition.z, manager->moveDirection = LAND_DIR_SOUTH;
    }
    if (!CheckHalfTile(manager->lastPosition.z)) return false;
  }
  // The maps are requested as the move begins, while trackedTileIndex still names the tile being
  // left, which gives the loads the length of the step as a head start.
  LandDataManager_CheckLazyLoadNextMapPair(manager->moveDirection, manager);
  return true;
}

void MapLoaded(LandDataManager *manager, LoadedMap *map) {
  // A buffer that is empty or not valid, as ResetSlot leaves it, is not reported to the callback.
  if (!map || !map->valid) return;
  if (AreaDataManager_IsOutdoorsLighting(manager->areaData)) AreaLight_UseGlobalModelAttributes(map->renderObj.resMdl);
  if (map->mapIndex >= 0 && map->mapIndex < manager->width * manager->height && manager->mapLoaded)
    manager->mapLoaded(manager->mapLoadedUserData, map->mapIndex, map->propManager);
}

// Advances the active loader by one state per call. Its two maps load one after the other: the
// first is started, its tasks are awaited, then the second follows.
void StepLoads(LandDataManager *manager, LandDataLazyLoadFunc lazyLoad) {
  MapLazyLoader *loader = &manager->loaders[manager->activeLoader];
  switch (manager->lazyState) {
  case LAND_STATE_START_NEXT: {
    const u8 k = loader->mapsStarted < 2 ? loader->mapsStarted : 1;
    // A cancelled slot starts no load but still counts as started, so the wait state finds no
    // tasks and goes on to the next map or finishes the pair.
    if (!manager->cancelMarks[loader->slots[k]] && lazyLoad)
      lazyLoad(k, manager->areaData, manager->matrix, manager->width, manager->height, manager,
                                  loader);
    loader->mapsStarted++;
    manager->lazyState = LAND_STATE_WAIT;
    break;
  }
  case LAND_STATE_WAIT: {
    const u8 last = loader->mapsStarted ? (u8)(loader->mapsStarted - 1) : 0;
    // A mark set while the load is running stops its tasks here. Clearing it makes this a single
    // request instead of one on every tick.
    if (manager->cancelMarks[loader->slots[last & 1]]) {
      KillTasks(loader);
      manager->cancelMarks[loader->slots[last & 1]] = 0;
    }
    // A map is done only when both its model and its height data have ended.
    if (loader->mapsStarted <= 2 && TasksDone(loader)) {
      if (loader->mapsStarted < 2) manager->lazyState = LAND_STATE_START_NEXT;
      else loader->finished = 1;
      MapLoaded(manager, loader->maps[last & 1]);
    }
    break;
  }
  case LAND_STATE_ENDING:
    // The queue is emptied only once both loaders are idle, which is what LandDataManager_HasEnded
    // waits for.
    if (TasksDone(&manager->loaders[0]) && TasksDone(&manager->loaders[1])) manager->queuedPairs = 0;
    break;
  default: break;
  }
}

}  // namespace

// Builds a manager with tracking on and both loaders idle, and opens the land data archive.
// Returns null when the allocation fails.
LandDataManager *LandDataManager_New(const MapMatrix *matrix, AreaDataManager *areaData,
                                     MapPropAnimationManager *animationManager, u32 mode) {
  auto *manager = (LandDataManager *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(LandDataManager));
  if (!manager) return nullptr;
  // Zeroing gives empty slots, no waiting pairs, clear cancel marks and no tracked target, all of
  // which later code tests for.
  std::memset(manager, 0, sizeof(*manager));
  manager->loadFuncs = LandDataLoadFuncs_Get(mode);
  if (!manager->loadFuncs.initialLoad) ErrorHandling_AssertFail();
  manager->buffers = LoadedMapBuffers_New(mode == LAND_DATA_MODE_FULL);
  manager->matrix = matrix;
  manager->width = matrix ? matrix->width : 0;
  manager->height = matrix ? matrix->height : 0;
  manager->tileWidth = manager->width * MAP_TILES;
  manager->areaData = areaData;
  manager->animationManager = animationManager;
  manager->trackingEnabled = 1;
  for (MapLazyLoader &loader : manager->loaders) loader.finished = 1, loader.mapIndices[0] = loader.mapIndices[1] = -1;
  manager->lazyState = LAND_STATE_IDLE;
  manager->archive = VARC_ctor(LAND_DATA_ARCHIVE, HEAP_FIELD_MAP);
  return manager;
}

// Loads the first block, then derives the tracked map, quadrant and slot from the same tile, so
// the first move starts from values that match the block.
void LandDataManager_InitialLoad(LandDataManager *manager, s32 tileX, s32 tileZ) {
  if (manager->loadFuncs.initialLoad && manager->buffers)
    manager->loadFuncs.initialLoad(manager, tileX, tileZ, manager->offsetTileX, manager->offsetTileZ,
                                   manager->tileWidth);
  ComputeTracked(manager, tileX, tileZ);
}

// Keeps the pointer as well as a copy: the copy is the start of a move, the pointer the live
// position. The position must outlive the tracking or be dropped through ForgetTrackedTarget.
void LandDataManager_TrackTarget(const VEC_Vec *position, LandDataManager *manager) {
  manager->lastPosition = *position;
  manager->trackedPosition = position;
}

void LandDataManager_ForgetTrackedTarget(LandDataManager *manager) {
  manager->trackedPosition = nullptr;
  manager->moving = 0;
  // During a move one of these points into the target's own position, so they must go together
  // with it.
  manager->leading = manager->trailing = nullptr;
}

void LandDataManager_Tick(FieldSystem *, LandDataManager *manager) {
  LandDataManager_TickWith(manager, PortSpeed4_TrackLooks(), manager->loadFuncs.lazyLoad);
}

// Tracks the target for the given number of passes, takes one loading step, then retires the
// active loader if its pair is done and starts waiting pairs.
void LandDataManager_TickWith(LandDataManager *manager, s32 passes, LandDataLazyLoadFunc lazyLoad) {
  for (s32 i = 0; i < passes; i++) {
    if (manager->inSpecialWorld || !manager->trackingEnabled) break;
    if (!TrackPass(manager)) return;
  }
  StepLoads(manager, lazyLoad);
  // With nothing queued both loader numbers return to 0, so the next PutPair fills the loader that
  // StepLoads looks at. A deferred pair put here gets its first load on the next tick.
  if (manager->queuedPairs == 0) {
    manager->activeLoader = manager->nextLoader = 0;
    if (manager->lazyState != LAND_STATE_ENDING) manager->lazyState = LAND_STATE_IDLE;
    if (manager->deferred.hasPending) StartWaitingPair(manager, &manager->deferred, false);
    return;
  }
  MapLazyLoader *loader = &manager->loaders[manager->activeLoader];
  // finished alone is not enough, because QueuePair sets it while killed tasks may still be
  // running. Reusing the loader then would mix their counters with those of the next pair.
  if (!loader->finished || !TasksDone(loader) || manager->lazyState == LAND_STATE_ENDING) return;
  loader->inUse = 0;
  // Marks left over from this pair would make the next one skip loads into the same slots.
  std::memset(manager->cancelMarks, 0, sizeof(manager->cancelMarks));
  manager->queuedPairs--;
  manager->activeLoader = (u8)((manager->activeLoader + 1) % LAND_DATA_LOADERS);
  if (manager->queuedPairs) {
    manager->lazyState = LAND_STATE_START_NEXT;
  } else {
    manager->activeLoader = manager->nextLoader = 0;
    manager->lazyState = LAND_STATE_IDLE;
  }
  // The pending pair goes first. The deferred pair gets a loader only if one is still free and
  // otherwise stays held.
  StartWaitingPair(manager, &manager->pending, true);
  StartWaitingPair(manager, &manager->deferred, false);
}

// With inSpecialWorld at 1 the tile given has no effect, as ComputeTracked puts in its own.
void LandDataManager_UmbralWorldUpdateTrackedTargetValues(LandDataManager *manager, s32 tileX, s32 tileZ) {
  ComputeTracked(manager, tileX, tileZ);
}

void MapLazyLoader_KillTasks(MapLazyLoader *loader) { KillTasks(loader); }

// Looks one tile ahead and queues a pair only when that tile is in the same map but another
// quadrant. At the matrix edge next stays at the current tile, so nothing is queued.
void LandDataManager_CheckLazyLoadNextMapPair(u8 direction, LandDataManager *manager) {
  const s32 t = manager->trackedTileIndex, tw = manager->tileWidth;
  s32 next = t;
  switch (direction) {
  case LAND_DIR_EAST:
    if (t % tw != tw - 1) next = t + 1;
    break;
  case LAND_DIR_WEST:
    if (t % tw != 0) next = t - 1;
    break;
  case LAND_DIR_SOUTH:
    if (t + tw < manager->height * MAP_TILES * tw) next = t + tw;
    break;
  case LAND_DIR_NORTH:
    if (t - tw >= 0) next = t - tw;
    break;
  default: return;
  }
  // A step from x 15 to 16 enters the right half of a map and needs the maps to the east. A step
  // from 31 to 32 enters a map the block already holds, so it loads nothing.
  if (MapIndexOfTileIndex(next, tw, manager->width) != manager->trackedMapIndex ||
      LandDataManager_CalculateMapQuadrantOfTile((u32)next, (u32)tw) == manager->trackedQuadrant)
    return;
  QueueNextMapPair(manager, direction);
  // The block moved, so the tracked map sits in a different slot: going east, slot 3 becomes 2.
  // trackedQuadrant keeps its old value until the move ends.
  switch (direction) {
  case LAND_DIR_EAST: manager->trackedSlot = (u8)(manager->trackedSlot - 1); break;
  case LAND_DIR_WEST: manager->trackedSlot = (u8)(manager->trackedSlot + 1); break;
  case LAND_DIR_SOUTH: manager->trackedSlot = (u8)(manager->trackedSlot - 2); break;
  default: manager->trackedSlot = (u8)(manager->trackedSlot + 2); break;
  }
  // The slot is unsigned, so stepping below 0 wraps to a large value and is caught by this one
  // test.
  if (manager->trackedSlot > 3) {
    ErrorHandling_AssertFail();
    manager->trackedSlot = 0;
  }
}

// Gives the centre of a map in world space. With width 2 and no offset, index 3 is column 1, row
// 1, so x is 0x200000 + 0x100000 = 0x300000. The height counts half tiles. The width must not be
// zero.
void LandDataManager_GetLoadedMapRenderPosition(const LandDataManager *manager, const LoadedMap *map, VEC_Vec *at) {
  const s32 col = map->mapIndex % manager->width, row = map->mapIndex / manager->width;
  *at = {col * MAP_SIZE + MAP_HALF,
         MapMatrix_GetAltitudeAtCoords(manager->matrix, 0, col, row, manager->width) * HALF_TILE,
         row * MAP_SIZE + MAP_HALF};
  at->x += manager->offset.x, at->y += manager->offset.y, at->z += manager->offset.z;
}

void LandDataManager_RenderLoadedMaps(LandDataManager *manager, ModelAttributes *modelAttributes) {
  MTX_Mtx33 identity;
  MTX_Identity33(&identity);
  const BOOL outdoors = AreaDataManager_IsOutdoorsLighting(manager->areaData);
  for (LoadedMap *map : manager->maps) {
    if (!map || map->mapIndex == -1 || manager->width <= 0) continue;
    VEC_Vec at;
    LandDataManager_GetLoadedMapRenderPosition(manager, map, &at);
    // A map still loading already has its index, so valid decides whether there is a model to
    // draw.
    if (!map->valid) continue;
    Easy3D_DrawRenderObj(&map->renderObj, &at, &identity, &sMapScale);
    if (map->propManager) MapPropManager_Render(&at, manager->areaData, outdoors, modelAttributes, map->propManager);
  }
}

// Begins the shutdown: asks the loads to stop, frees the maps and drops the waiting pairs. Tick
// must keep running afterwards, since it is what empties the queue for LandDataManager_HasEnded.
void LandDataManager_End(LandDataManager *manager) {
  ClearUnusedSystemCache();
  QVS_GfdResetLnkTexVramState();
  QVS_GfdResetLnkPlttVramState();
  for (MapLazyLoader &loader : manager->loaders) KillTasks(&loader);
  for (LoadedMap *&map : manager->maps) {
    if (!map) continue;
    map->valid = 0;
    BDHC_Free(map->bdhc);
    if (map->propManager) MapPropManager_Free(map->propManager);
    Heap_Free(map);
    map = nullptr;
  }
  manager->pending.hasPending = 0;
  manager->deferred.hasPending = 0;
  manager->lazyState = LAND_STATE_ENDING;
  manager->ended = 1;
  manager->trackingEnabled = 0;
}

BOOL LandDataManager_HasEnded(const LandDataManager *manager) {
  return manager->ended == 1 && manager->queuedPairs == 0;
}

// The last step, to be taken once LandDataManager_HasEnded is true. The loaded maps were already
// freed by LandDataManager_End, and the manager pointer is invalid afterwards.
void LandDataManager_FreeVARCAndLoadedMapBuffers(LandDataManager *manager) {
  if (manager->archive) VARC_dtor(manager->archive);
  if (manager->buffers) LoadedMapBuffers_Free(manager->buffers);
  Heap_Free(manager);
}

// The callback runs from the loading step with the matrix index and prop manager of each lazily
// loaded map that became valid. A null callback turns the reports off.
void LandDataManager_SetMapLoadedCallback(LandDataManager *manager, LandDataMapLoadedCallback callback,
                                          void *userData) {
  manager->mapLoaded = callback;
  manager->mapLoadedUserData = userData;
}

u8 LandDataManager_GetTrackedTargetLoadedMapsQuadrant(const LandDataManager *manager) { return manager->trackedSlot; }

// Finds the slot of a matrix map from its distance to the tracked one. With width 4 and map 5
// tracked in slot 0, map 6 is in slot 1, map 9 in slot 2 and map 10 in slot 3.
u32 LandDataManager_GetRelativeLoadedMapsQuadrant(u32 matrixIndex, u32, const LandDataManager *manager) {
  if (!manager) return LAND_DATA_NOT_IN_BLOCK;
  const s32 i = (s32)matrixIndex, t = manager->trackedMapIndex, w = manager->width;
  if (i == -1) {
    ErrorHandling_AssertFail();
    return LAND_DATA_NOT_IN_BLOCK;
  }
  if (w <= 0) return LAND_DATA_NOT_IN_BLOCK;
  if (i == t) return manager->trackedSlot;
  // Stops a sideways neighbour from wrapping: with width 4, map 8 follows map 7 by index but
  // begins the next row.
  const auto sameRow = [&](s32 a) { return a >= 0 && a / w == t / w; };
  const auto otherRow = [&](s32 a) { return a >= 0 && a / w != t / w; };
  switch (manager->trackedSlot) {
  case 0:
    if (i == t + w) return 2;
    if (i == t + 1 && sameRow(i)) return 1;
    if (i == t + w + 1 && otherRow(i)) return 3;
    break;
  case 1:
    if (i == t + w) return 3;
    if (i == t - 1 && sameRow(i)) return 0;
    if (i == t + w - 1 && otherRow(i)) return 2;
    break;
  case 2:
    if (i == t - w) return 0;
    if (i == t - w + 1 && otherRow(i)) return 1;
    if (i == t + 1 && sameRow(i)) return 3;
    break;
  case 3:
    if (i == t - w) return 1;
    if (i == t - w - 1 && otherRow(i)) return 0;
    if (i == t - 1 && sameRow(i)) return 2;
    break;
  default: break;
  }
  return LAND_DATA_NOT_IN_BLOCK;
}

BOOL LandDataManager_GetRelativeLoadedMapsQuadrantOfTile(const LandDataManager *manager, s32 tileX, s32 tileZ,
                                                         u8 *slot) {
  // Set first, so the caller has a defined slot on every early return.
  if (slot) *slot = LAND_DATA_NOT_IN_BLOCK;
  if (!manager || manager->width <= 0) return FALSE;
  const s32 x = tileX - manager->offsetTileX, z = tileZ - manager->offsetTileZ;
  // A tile before the matrix's first column or row is in no map.
  if (x < 0 || z < 0) return FALSE;
  // With width 4 and no offset, tile (70, 40) is in map column 2, row 1, giving index 2 + 1 * 4 =
  // 6.
  const s32 index = x / MAP_TILES + z / MAP_TILES * manager->width;
  if (index >= manager->width * manager->height) {
    if (!CommManager_SetCommError(1)) ErrorHandling_AssertFail();
    return FALSE;
  }
  const u32 s = LandDataManager_GetRelativeLoadedMapsQuadrant((u32)index, 0, manager);
  if (slot) *slot = (u8)s;
  return s != LAND_DATA_NOT_IN_BLOCK;
}

// Returns (u32)-1 for an empty or emptied slot. A null manager is accepted quietly, but a slot out
// of range asserts.
u32 LandDataManager_GetLoadedMapMatrixIndex(const LandDataManager *manager, u32 slot) {
  if (!manager || slot >= LAND_DATA_SLOTS) {
    if (manager) ErrorHandling_AssertFail();
    return (u32)-1;
  }
  return manager->maps[slot] ? (u32)manager->maps[slot]->mapIndex : (u32)-1;
}

// The data stays owned by the loaded map and is freed in LandDataManager_End, so the pointer must
// not be kept beyond that.
const BDHC *LandDataManager_GetLoadedMapBDHC(const LandDataManager *manager, u32 slot) {
  return manager && slot < LAND_DATA_SLOTS && manager->maps[slot] ? manager->maps[slot]->bdhc : nullptr;
}

// Points into the loaded map itself. After ResetSlot every entry reads 0xFFFF until new data is
// loaded.
const u16 *LandDataManager_GetLoadedMapTerrainAttributes(const LandDataManager *manager, u32 slot) {
  return manager && slot < LAND_DATA_SLOTS && manager->maps[slot] ? manager->maps[slot]->terrainAttributes : nullptr;
}

void LandDataManager_GetLoadedMapPropManager(u32 slot, const LandDataManager *manager, MapPropManager **propManager) {
  if (propManager)
    *propManager = manager && slot < LAND_DATA_SLOTS && manager->maps[slot] ? manager->maps[slot]->propManager : nullptr;
}

VARC *LandDataManager_GetLandDataVARC(const LandDataManager *manager) { return manager->archive; }
s32 LandDataManager_GetOffsetTileX(const LandDataManager *manager) { return manager ? manager->offsetTileX : 0; }
s32 LandDataManager_GetOffsetTileZ(const LandDataManager *manager) { return manager ? manager->offsetTileZ : 0; }

void LandDataManager_GetOffset(const LandDataManager *manager, VEC_Vec *offset) {
  *offset = manager ? manager->offset : VEC_Vec{0, 0, 0};
}

void LandData_ObjectPosToTilePos(FX_fx32 x, FX_fx32 z, s32 *tileX, s32 *tileZ) {
  *tileX = x / TILE;
  *tileZ = z / TILE;
}

// Bit 0 is the right half and bit 1 the lower half of a map. With tileWidth 64, tile (20, 5) has
// index 340, and 340 % 32 = 20 gives quadrant 1. The column needs no tileWidth because rows are
// whole multiples of 32 tiles.
u32 LandDataManager_CalculateMapQuadrantOfTile(u32 tileIndex, u32 tileWidth) {
  if (tileWidth == 0) return 0;
  const u32 x = tileIndex % MAP_TILES, z = (tileIndex / tileWidth) % MAP_TILES;
  return (x >= 16 ? 1u : 0u) + (z >= 16 ? 2u : 0u);
}

// Works out which four matrix maps form the block around a tile, in slot order. For a tile in the
// top-left quadrant of map (1, 1) the block starts at (0, 0), which puts the tile's own map in
// slot 3, as ComputeTracked expects.
void LandData_CalculateLoadedMapMatrixIndexes(BOOL inSpecialWorld, s32 tileX, s32 tileZ, s32 offsetX, s32 offsetZ,
                                              s32 width, s32 height, s32 tileWidth, s32 indices[4]) {
  for (u32 i = 0; i < 4; i++) indices[i] = -1;
  // The special world uses a fixed layout: one map, two maps in a column (slots 0 and 2), or all
  // four.
  if (inSpecialWorld) {
    indices[0] = 0;
    if (width == 1) {
      if (height != 1) indices[2] = 1;
    } else if (width >= 2) {
      indices[1] = 1, indices[2] = 2, indices[3] = 3;
    }
    return;
  }
  if (tileX < offsetX || tileZ < offsetZ || width <= 0) {
    ErrorHandling_AssertFail();
    return;
  }
  const s32 c = (tileX - offsetX) / MAP_TILES, r = (tileZ - offsetZ) / MAP_TILES;
  const u32 q = LandDataManager_CalculateMapQuadrantOfTile((u32)((tileX - offsetX) + (tileZ - offsetZ) * tileWidth),
                                                           (u32)tileWidth);
  // The block's top-left map by the quadrant, then the 2 x 2 from it.
  const s32 left = c - ((q & 1) ? 0 : 1), top = r - ((q & 2) ? 0 : 1);
  for (s32 dz = 0; dz < 2; dz++)
    for (s32 dx = 0; dx < 2; dx++) {
      const s32 col = left + dx, row = top + dz;
      // Positions beyond the matrix edge keep the -1 set at the top.
      if (col >= 0 && col < width && row >= 0 && row < height) indices[dz * 2 + dx] = row * width + col;
    }
}

} // namespace QZ_NS
