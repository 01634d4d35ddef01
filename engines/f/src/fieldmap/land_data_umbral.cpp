// The special world's floors. The inactive floor's manager holds only its
// maps' models, fixed (no tracking moves its block); at a floor change the
// models move to the active manager with their buffers and only the rest of
// each map is read. A manager that opened its own archive closes it when
// freed; one given an archive leaves it to its owner.
#include <cstring>

#include "base/machine_mem.h"

#include "f/area_data.h"
#include "f/bdhc.h"
#include "f/easy3d.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/land_data_manager.h"
#include "f/map_matrix.h"
#include "f/map_prop.h"
#include "f/services.h"
#include "f/varc.h"

#include "host/asset.h"

namespace QZ_NS {

// The scale the inactive floor's maps are drawn at.
QZ_MACHDATA static VEC_Vec sInactiveMapScale;
QZ_ASSET(QZ_GAME_CODE, "land_data_umbral_sInactiveMapScale", sInactiveMapScale, "u32")

namespace {

// A map is 32 tiles on a side, so a matrix 4 maps wide gives a tileWidth of 128.
constexpr s32 MAP_TILES = 32;
constexpr FX_fx32 TILE = 0x10000;

// Zeroed loaders would read as unfinished loads of map 0, so each is marked finished and both its
// map indices become -1. The entries are wiped without stopping their tasks, so loads under way
// have to be ended first.
void ResetLoaders(LandDataManager *manager) {
  std::memset(manager->loaders, 0, sizeof(manager->loaders));
  for (MapLazyLoader &loader : manager->loaders) loader.finished = 1, loader.mapIndices[0] = loader.mapIndices[1] = -1;
}

// A null matrix leaves width, height and tileWidth as they were. In a freshly zeroed manager they
// then stay 0, and RenderInactiveFloor draws nothing.
void UseMatrix(LandDataManager *manager, const MapMatrix *matrix, AreaDataManager *areaData) {
  manager->areaData = areaData;
  manager->matrix = matrix;
  if (matrix) {
    manager->width = matrix->width;
    manager->height = matrix->height;
    manager->tileWidth = matrix->width * MAP_TILES;
  }
  ResetLoaders(manager);
  manager->ended = 0;
  manager->lazyState = LAND_STATE_IDLE;
}

// An archive the manager opened itself is closed before the pointer is replaced, unless the caller
// passes that same archive, in which case ownership goes to the caller. With null, a new one is
// opened and owned. A zeroed manager owns nothing yet, so its first call closes nothing.
void UseArchive(LandDataManager *manager, VARC *archive) {
  if (manager->ownsArchive && manager->archive && manager->archive != archive) VARC_dtor(manager->archive);
  manager->ownsArchive = archive ? 0 : 1;
  manager->archive = archive ? archive : VARC_ctor(LAND_DATA_ARCHIVE, HEAP_FIELD_MAP);
}

// A tracker pointer into the giver's own last position follows to the taker's.
const FX_fx32 *Follow(const FX_fx32 *p, const LandDataManager *from, LandDataManager *to) {
  if (p == &from->lastPosition.x) return &to->lastPosition.x;
  if (p == &from->lastPosition.z) return &to->lastPosition.z;
  // A pointer to anything other than the giver's last x or z, null included, is handed on
  // unchanged.
  return p;
}

// What a floor change hands over besides the model buffers and the matrix:
// the loads under way, the tracked values, each slot's model and the floor.
void TakeFloor(LandDataManager *to, const LandDataManager *from, AreaDataManager *areaData) {
  // The loaders are copied by value, and the giver's own entries stay as they were.
  std::memcpy(to->loaders, from->loaders, sizeof(to->loaders));
  std::memcpy(to->cancelMarks, from->cancelMarks, sizeof(to->cancelMarks));
  to->queuedPairs = from->queuedPairs;
  to->nextLoader = from->nextLoader;
  to->activeLoader = from->activeLoader;
  to->trackedMapIndex = from->trackedMapIndex;
  to->trackedTileIndex = from->trackedTileIndex;
  to->trackedSlot = from->trackedSlot;
  to->trackedQuadrant = from->trackedQuadrant;
  // The taker keeps its own prop manager, terrain attributes and height data in each slot. The
  // model file pointer is valid for the taker because both callers swap the model buffers before
  // they come here.
  for (u32 slot = 0; slot < LAND_DATA_SLOTS; slot++) {
    LoadedMap *dst = to->maps[slot];
    const LoadedMap *src = from->maps[slot];
    // A slot missing on either side is passed over, so the taker's map there keeps its old model
    // and index.
    if (!dst || !src) continue;
    dst->renderObj = src->renderObj;
    dst->mapModelFile = src->mapModelFile;
    dst->valid = src->valid;
    dst->mapIndex = src->mapIndex;
  }
  to->areaData = areaData;
  to->width = from->width;
  to->height = from->height;
  to->tileWidth = from->tileWidth;
  to->lastPosition = from->lastPosition;
  to->trackedPosition = from->trackedPosition;
  to->leading = Follow(from->leading, from, to);
  to->trailing = Follow(from->trailing, from, to);
  to->moving = from->moving;
  to->moveDirection = from->moveDirection;
  to->inSpecialWorld = from->inSpecialWorld;
  to->offsetTileX = from->offsetTileX;
  to->offsetTileY = from->offsetTileY;
  to->offsetTileZ = from->offsetTileZ;
  to->offset = from->offset;
}

// When the taker has a matrix, the new contents are written into it and its address stays the
// same, so it must point at writable storage despite the const. Otherwise the source itself is
// shared and has to outlive its use by the taker. A null source changes nothing.
void CopyMatrix(const MapMatrix *src, LandDataManager *to) {
  if (!src) return;
  if (to->matrix) MapMatrix_Copy(src, const_cast<MapMatrix *>(to->matrix));
  else to->matrix = src;
}

} // namespace

// Returns null if either the manager or its buffers can't be allocated. The buffers come before
// the archive, so the failure path has only the manager block to give back. The map slots are
// still null afterwards; NewLoadedMapsWithoutAttributesAndModel fills them.
LandDataManager *LandDataManager_UmbralWorldNew(const MapMatrix *matrix, AreaDataManager *areaData, VARC *archive) {
  auto *manager = (LandDataManager *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(LandDataManager));
  if (!manager) return nullptr;
  std::memset(manager, 0, sizeof(*manager));
  manager->buffers = LoadedMapBuffers_NewWithHeapMapModelFiles(FALSE);
  if (!manager->buffers) {
    Heap_Free(manager);
    return nullptr;
  }
  UseMatrix(manager, matrix, areaData);
  manager->trackingEnabled = 0;
  UseArchive(manager, archive);
  return manager;
}

// Starts an existing manager over with another matrix and archive, keeping its buffers and map
// slots. It also undoes the ended and lazyState marks that the two End functions leave.
void LandDataManager_UmbralWorldInit(LandDataManager *manager, const MapMatrix *matrix, AreaDataManager *areaData,
                                     VARC *archive) {
  UseMatrix(manager, matrix, areaData);
  manager->trackingEnabled = 0;
  UseArchive(manager, archive);
}

// The archive, its ownership and trackingEnabled stay as they are.
void LandDataManager_UmbralWorldInitWithoutVARC(LandDataManager *manager, const MapMatrix *matrix,
                                                AreaDataManager *areaData) {
  UseMatrix(manager, matrix, areaData);
}

// The offset is kept in tiles for working out matrix indexes and in fixed point as a position;
// setting both here keeps them in step. An x of 3 gives offset.x 0x30000. Values outside -32768 to
// 32767 would overflow 32 bits.
void LandDataManager_UmbralWorldSetOffsets(LandDataManager *manager, s32 x, s32 y, s32 z) {
  manager->offsetTileX = x, manager->offsetTileY = y, manager->offsetTileZ = z;
  manager->offset = {x * TILE, y * TILE, z * TILE};
}

void LandDataManager_SetInUmbralWorld(LandDataManager *manager, BOOL inUmbralWorld) {
  manager->inSpecialWorld = inUmbralWorld;
}

// Has to be set before the map slots are created, since that is where it decides whether a slot
// gets a prop manager. Slots that already exist aren't changed, and TakeFloor doesn't carry the
// flag over.
void LandDataManager_SetSkipMapProps(LandDataManager *manager, BOOL skipMapProps) {
  manager->skipMapProps = skipMapProps;
}

// Unlike UseMatrix, this leaves width, height and tileWidth alone, so they go on describing the
// earlier matrix.
void LandDataManager_SetMapMatrix(LandDataManager *manager, const MapMatrix *matrix) { manager->matrix = matrix; }

// LoadAndInvalidate leaves a loaded map undrawn by RenderInactiveFloor; setting valid here makes
// it show. A slot out of range or without a map is ignored.
void LandDataManager_SetLoadedMapValid(LandDataManager *manager, u32 slot, BOOL valid) {
  if (slot < LAND_DATA_SLOTS && manager->maps[slot]) manager->maps[slot]->valid = valid;
}

// The prop manager goes before the map that points to it, and the slot is nulled so that later
// loops skip it. The buffers, the archive and the manager itself remain for FreeLoadedMapBuffers.
void LandDataManager_UmbralWorldEnd(LandDataManager *manager) {
  for (LoadedMap *&map : manager->maps) {
    if (!map) continue;
    map->valid = 0;
    if (map->propManager) MapPropManager_Free(map->propManager);
    Heap_Free(map);
    map = nullptr;
  }
  manager->lazyState = LAND_STATE_ENDING;
  manager->ended = 1;
  manager->trackingEnabled = 0;
}

// The load tasks are killed first so that none is still running while the slots are cleared. The
// slots and their prop managers stay allocated, so the manager can be started again with an Init
// call and InitLoadedMaps.
void LandDataManager_UmbralWorldEndWithoutFreeing(LandDataManager *manager) {
  for (MapLazyLoader &loader : manager->loaders) MapLazyLoader_KillTasks(&loader);
  for (LoadedMap *map : manager->maps) {
    if (!map) continue;
    map->valid = 0;
    for (u16 &w : map->terrainAttributes) w = 0xFFFF;
  }
  manager->lazyState = LAND_STATE_ENDING;
  manager->ended = 1;
  manager->trackingEnabled = 0;
}

// The last call on a manager. Map slots aren't freed here, so UmbralWorldEnd has to come before
// it, while the manager still holds their pointers.
void LandDataManager_UmbralWorldFreeLoadedMapBuffers(LandDataManager *manager) {
  if (manager->buffers) LoadedMapBuffers_Free(manager->buffers);
  if (manager->ownsArchive && manager->archive) VARC_dtor(manager->archive);
  Heap_Free(manager);
}

// The slot pointers are overwritten unseen, so they must be empty, as after New or End. A failed
// allocation leaves its slot null, which the other functions here check for. The model buffer
// pointer is still null until InitLoadedMaps sets it.
void LandDataManager_UmbralWorldNewLoadedMapsWithoutAttributesAndModel(LandDataManager *manager) {
  for (LoadedMap *&map : manager->maps) {
    map = (LoadedMap *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(LoadedMap));
    if (!map) {
      ErrorHandling_AssertFail();
      continue;
    }
    std::memset(map, 0, sizeof(*map));
    if (!manager->skipMapProps) map->propManager = MapPropManager_New(HEAP_FIELD_MAP);
    // Zero would name a real map, so an empty slot carries -1.
    map->mapIndex = -1;
  }
}

void LandDataManager_UmbralWorldInitLoadedMapPropManagers(LandDataManager *manager) {
  for (LoadedMap *map : manager->maps)
    if (map && map->propManager) MapPropManager_Init(map->propManager);
}

void LandDataManager_UmbralWorldInitialLoad(LandDataManager *manager, s32 tileX, s32 tileZ) {
  LandDataManager_UmbralWorldInitAndLoad(manager, tileX, tileZ);
  LandDataManager_UmbralWorldUpdateTrackedTargetValues(manager, tileX, tileZ);
}

// Works out the matrix indexes for a tile and hides the current maps. Just the valid flags change:
// map indexes and model pointers stay. The matrix size and the tile offsets have to be set
// beforehand, as the calculation takes them from the manager.
void LandDataManager_UmbralWorldInvalidateLoadedMaps(LandDataManager *manager, s32 tileX, s32 tileZ,
                                                     s32 indices[4]) {
  LandData_CalculateLoadedMapMatrixIndexes(manager->inSpecialWorld, tileX, tileZ, manager->offsetTileX,
                                           manager->offsetTileZ, manager->width, manager->height, manager->tileWidth,
                                           indices);
  for (LoadedMap *map : manager->maps)
    if (map) map->valid = 0;
}

// Empties the slots and hands back in indices the maps wanted around the tile. It loads nothing,
// so the caller passes those indexes on to a load function.
void LandDataManager_UmbralWorldInitLoadedMaps(LandDataManager *manager, s32 tileX, s32 tileZ, s32 indices[4]) {
  for (u8 slot = 0; slot < LAND_DATA_SLOTS; slot++) {
    LoadedMap *map = manager->maps[slot];
    if (!map) continue;
    map->valid = 0;
    // The pointer is fetched again because a floor change swaps model buffers between the
    // managers, which leaves the giver's old pointer naming a block that has moved.
    LoadedMapBuffers_GetMapModelFileBufPtr(slot, manager->buffers, &map->mapModelFile);
    if (map->propManager) MapPropManager_Init(map->propManager);
    map->mapIndex = -1;
  }
  LandDataManager_UmbralWorldInvalidateLoadedMaps(manager, tileX, tileZ, indices);
}

void LandDataManager_UmbralWorldLoadAndInvalidate(LandDataManager *manager, u32 slot, s32 mapIndex) {
  if (slot >= LAND_DATA_SLOTS || !manager->maps[slot]) return;
  LandDataManager_UmbralWorldLoad(mapIndex, (u8)slot, manager);
  // Cleared after the load, so the map stays hidden whatever the load set.
  manager->maps[slot]->valid = 0;
}

// Loads a slot with its attributes and heights as well as its model. The file pointers are set
// first, and the old map's attributes and heights are marked as not loaded so that they can't pass
// for the new map's in the meantime.
void LandDataManager_UmbralWorldLoadEntire(LandDataManager *manager, u32 slot, s32 mapIndex) {
  if (slot >= LAND_DATA_SLOTS || !manager->maps[slot]) return;
  LoadedMap *map = manager->maps[slot];
  map->valid = 0;
  LoadedMapBuffers_GetMapModelFileBufPtr((u8)slot, manager->buffers, &map->mapModelFile);
  LoadedMapBuffers_GetBDHCFileBufPtr((u8)slot, manager->buffers, &map->heightFile);
  map->mapIndex = -1;
  for (u16 &w : map->terrainAttributes) w = 0xFFFF;
  if (map->bdhc) BDHC_MarkNotLoaded(map->bdhc);
  LandDataManager_Load(mapIndex, (u8)slot, manager->areaData, manager->matrix, manager->width, manager->height,
                       AreaDataManager_IsOutdoorsLighting(manager->areaData), manager);
}

void LandDataManager_UmbralWorldRenderInactiveFloor(LandDataManager *manager, ModelAttributes *) {
  MTX_Mtx33 identity;
  MTX_Identity33(&identity);
  for (LoadedMap *map : manager->maps) {
    // An empty slot has no place in the matrix, and without a matrix width there are no columns to
    // place a map in, so both are skipped before the position is worked out.
    if (!map || map->mapIndex == -1 || manager->width <= 0) continue;
    VEC_Vec at;
    LandDataManager_GetLoadedMapRenderPosition(manager, map, &at);
    if (map->valid) Easy3D_DrawRenderObj(&map->renderObj, &at, &identity, &sInactiveMapScale);
  }
}

void LandDataManager_UmbralWorldTick(FieldSystem *, LandDataManager *manager) {
  LandDataManager_TickWith(manager, 1, LandDataManager_LazyLoadWithoutAttributesAndProps);
}

// The steps build on each other: the buffers are swapped, the matrix is copied, the slots and
// floor values are taken over, and then the attributes, props and heights are read for the map
// indexes just received. The inactive manager is left holding the active one's former model
// buffers.
void LandDataManager_UmbralWorldPrepareNextFloor(const MapMatrix *matrix, AreaDataManager *areaData,
                                                 LandDataManager *inactive, LandDataManager *active, s32 tileX,
                                                 s32 tileZ) {
  LoadedMapBuffers_SwapMapModelData(inactive->buffers, active->buffers);
  CopyMatrix(matrix, active);
  TakeFloor(active, inactive, areaData);
  // Has to follow TakeFloor, which overwrites the tracked values with the inactive floor's and
  // also supplies the offsets and sizes now in force.
  LandDataManager_UmbralWorldUpdateTrackedTargetValues(active, tileX, tileZ);
  active->ended = 0;
  // The loaders were copied along with any load in progress, so the state that goes with them is
  // taken too.
  active->lazyState = inactive->lazyState;
  // The height data still describes the floor being left. Each slot is marked before the first
  // read starts, so no slot offers old heights while another is being loaded.
  for (LoadedMap *map : active->maps)
    if (map && map->bdhc) BDHC_MarkNotLoaded(map->bdhc);
  for (u8 slot = 0; slot < LAND_DATA_SLOTS; slot++)
    if (active->maps[slot])
      LandDataManager_LoadWithoutModel(active->maps[slot]->mapIndex, slot, active->areaData, active->matrix,
                                       active->width, active->height, active);
}

// The taker comes first here, while PrepareNextFloor names the giver first. The tracked values are
// kept as the giver had them, and nothing is read from the archive: the taker receives models, not
// attributes or heights.
void LandDataManager_UmbralWorldPreparePreviousFloor(LandDataManager *taker, LandDataManager *giver) {
  LoadedMapBuffers_SwapMapModelData(taker->buffers, giver->buffers);
  CopyMatrix(giver->matrix, taker);
  TakeFloor(taker, giver, giver->areaData);
  taker->ended = 0;
  taker->lazyState = giver->lazyState;
}

} // namespace QZ_NS
