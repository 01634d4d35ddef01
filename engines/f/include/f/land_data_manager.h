// The 2 x 2 block of loaded maps around a tracked position: the block
// shifts a column or row when the position enters another quadrant of its
// map, the maps that enter are loaded in the background by two lazy
// loaders, and the terrain code asks which loaded map holds a tile.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"

#include "f/land_data.h"

namespace QZ_NS {

struct AreaDataManager;
struct FieldSystem;
struct LoadedMapBuffers;
struct MapPropAnimationManager;
struct ModelAttributes;

// Four slots make the 2 x 2 block, numbered 0 to 3, so LAND_DATA_NOT_IN_BLOCK is one past the last
// slot. A result must be compared with it before it is used as an index into maps.
enum : u32 {
  LAND_DATA_SLOTS = 4,
  LAND_DATA_LOADERS = 2,
  LAND_DATA_MODE_FULL = 0,
  LAND_DATA_MODE_WITHOUT_ATTRIBUTES = 1,
  LAND_DATA_NOT_IN_BLOCK = 4,
};

enum : u8 { LAND_DIR_NONE = 0, LAND_DIR_EAST = 1, LAND_DIR_SOUTH = 2, LAND_DIR_WEST = 3, LAND_DIR_NORTH = 4 };

enum : s32 {
  LAND_STATE_START_NEXT = 0,
  LAND_STATE_WAIT = 1,
  LAND_STATE_IDLE = 2,
  LAND_STATE_ENDING = 3,
};

// Loads one pair, the two maps of the column or row that enters the block. Entry i of maps,
// mapIndices and slots describes the same map. There is only one model task and one height task,
// so the two maps are told apart by mapsStarted.
struct MapLazyLoader {
  LoadedMap *maps[2];
  SysTask *modelTask;
  SysTask *heightTask;
  // LandDataManager_LazyLoadMapModel takes a pointer to such a counter, so a loader must stay in
  // place while its task runs.
  s32 modelTaskCounter;
  s32 heightTaskCounter;
  s32 mapIndices[2];
  u8 slots[2];
  u8 mapsStarted;
  s32 finished;
  s32 inUse;
  u8 direction;
};

// Holds what a loader needs to begin a pair: direction, map indices, target slots and their maps.
// The contents mean something only while hasPending is set.
struct LandDataPendingPair {
  LoadedMap *maps[2];
  s32 hasPending;
  u8 direction;
  s32 mapIndices[2];
  u8 slots[2];
};

// Gets back the userData given at registration, along with the map's matrix index and its props.
typedef void (*LandDataMapLoadedCallback)(void *userData, s32 mapIndex, MapPropManager *propManager);

struct LandDataManager {
  LoadedMapBuffers *buffers;
  MapLazyLoader loaders[LAND_DATA_LOADERS];
  LandDataPendingPair pending;
  // One mark for each slot, alongside maps, so both are indexed by the same slot number.
  s32 cancelMarks[LAND_DATA_SLOTS];
  LoadedMap *maps[LAND_DATA_SLOTS];
  u8 queuedPairs;
  u8 nextLoader;
  u8 activeLoader;
  s32 trackedMapIndex;
  s32 trackedTileIndex;
  // Two different positions on the 2 x 2 scale: the slot says which loaded map holds the target,
  // the quadrant which quarter of that map it is in. A change of quadrant is enough to shift the
  // block, even if the target stays on the same map.
  u8 trackedSlot;
  u8 trackedQuadrant;
  s32 ended;
  s32 lazyState;
  AreaDataManager *areaData;
  const MapMatrix *matrix;
  // Width, height and tileWidth describe the matrix held above and are used with it in index
  // arithmetic, so they must agree with it.
  s32 width;
  s32 height;
  s32 tileWidth;
  // A copy of the position, which can be compared with the live one behind trackedPosition to find
  // the movement.
  VEC_Vec lastPosition;
  // Points at the target's own vector rather than a copy. The vector must outlive the tracking, so
  // LandDataManager_ForgetTrackedTarget has to come before its owner goes away.
  const VEC_Vec *trackedPosition;
  const FX_fx32 *leading;
  const FX_fx32 *trailing;
  s32 moving;
  u8 moveDirection;
  s32 trackingEnabled;
  MapPropAnimationManager *animationManager;
  // The initial and the lazy load chosen together by mode, so both fill the same parts of a map.
  LandDataLoadFuncs loadFuncs;
  VARC *archive;
  s32 ownsArchive;  // a special-world manager that opened its own
  LandDataMapLoadedCallback mapLoaded;
  void *mapLoadedUserData;
  s32 inSpecialWorld;
  s32 skipMapProps;
  s32 offsetTileX, offsetTileY, offsetTileZ;
  VEC_Vec offset;
  // A further pair that found both loaders busy, started when one is free.
  LandDataPendingPair deferred;
};

LandDataManager *LandDataManager_New(const MapMatrix *matrix, AreaDataManager *areaData,
                                     MapPropAnimationManager *animationManager, u32 mode);
void LandDataManager_InitialLoad(LandDataManager *manager, s32 tileX, s32 tileZ);
void LandDataManager_TrackTarget(const VEC_Vec *position, LandDataManager *manager);
void LandDataManager_ForgetTrackedTarget(LandDataManager *manager);
void LandDataManager_Tick(FieldSystem *fieldSystem, LandDataManager *manager);
void LandDataManager_RenderLoadedMaps(LandDataManager *manager, ModelAttributes *modelAttributes);
// Background tasks may still be writing into the map buffers at this point. Poll
// LandDataManager_HasEnded, and call LandDataManager_FreeVARCAndLoadedMapBuffers only once it is
// true.
void LandDataManager_End(LandDataManager *manager);
BOOL LandDataManager_HasEnded(const LandDataManager *manager);
void LandDataManager_FreeVARCAndLoadedMapBuffers(LandDataManager *manager);
void LandDataManager_SetMapLoadedCallback(LandDataManager *manager, LandDataMapLoadedCallback callback,
                                          void *userData);
// Direction is one of the LAND_DIR values. A move east, for instance, brings in the two maps of a
// new east column while the other two loaded maps stay.
void LandDataManager_CheckLazyLoadNextMapPair(u8 direction, LandDataManager *manager);

// The manager's tick with the given tracking passes and lazy load.
void LandDataManager_TickWith(LandDataManager *manager, s32 passes, LandDataLazyLoadFunc lazyLoad);
void MapLazyLoader_KillTasks(MapLazyLoader *loader);
// Where a loaded map (its index not -1) is drawn, the floor's offset added.
void LandDataManager_GetLoadedMapRenderPosition(const LandDataManager *manager, const LoadedMap *map, VEC_Vec *at);

// The special world's floors: the inactive floor's manager holds only its
// maps' models and hands them to the active one at a floor change.
LandDataManager *LandDataManager_UmbralWorldNew(const MapMatrix *matrix, AreaDataManager *areaData, VARC *archive);
// Works on a manager that already exists, where LandDataManager_UmbralWorldNew also creates one.
void LandDataManager_UmbralWorldInit(LandDataManager *manager, const MapMatrix *matrix, AreaDataManager *areaData,
                                     VARC *archive);
void LandDataManager_UmbralWorldInitWithoutVARC(LandDataManager *manager, const MapMatrix *matrix,
                                                AreaDataManager *areaData);
// The offsets are whole tiles; LandDataManager_GetOffset gives the offset as a fixed-point vector
// instead, so the two must not be mixed.
void LandDataManager_UmbralWorldSetOffsets(LandDataManager *manager, s32 x, s32 y, s32 z);
void LandDataManager_SetInUmbralWorld(LandDataManager *manager, BOOL inUmbralWorld);
void LandDataManager_SetSkipMapProps(LandDataManager *manager, BOOL skipMapProps);
void LandDataManager_SetMapMatrix(LandDataManager *manager, const MapMatrix *matrix);
void LandDataManager_SetLoadedMapValid(LandDataManager *manager, u32 slot, BOOL valid);
void LandDataManager_UmbralWorldUpdateTrackedTargetValues(LandDataManager *manager, s32 tileX, s32 tileZ);
void LandDataManager_UmbralWorldEnd(LandDataManager *manager);
void LandDataManager_UmbralWorldEndWithoutFreeing(LandDataManager *manager);
void LandDataManager_UmbralWorldFreeLoadedMapBuffers(LandDataManager *manager);
void LandDataManager_UmbralWorldNewLoadedMapsWithoutAttributesAndModel(LandDataManager *manager);
void LandDataManager_UmbralWorldInitLoadedMapPropManagers(LandDataManager *manager);
void LandDataManager_UmbralWorldInitialLoad(LandDataManager *manager, s32 tileX, s32 tileZ);
// As a parameter, indices is just a pointer despite the 4, so the caller must supply an array with
// an entry for each slot.
void LandDataManager_UmbralWorldInitLoadedMaps(LandDataManager *manager, s32 tileX, s32 tileZ, s32 indices[4]);
void LandDataManager_UmbralWorldInvalidateLoadedMaps(LandDataManager *manager, s32 tileX, s32 tileZ,
                                                     s32 indices[4]);
void LandDataManager_UmbralWorldLoadAndInvalidate(LandDataManager *manager, u32 slot, s32 mapIndex);
void LandDataManager_UmbralWorldLoadEntire(LandDataManager *manager, u32 slot, s32 mapIndex);
void LandDataManager_UmbralWorldRenderInactiveFloor(LandDataManager *manager, ModelAttributes *modelAttributes);
void LandDataManager_UmbralWorldTick(FieldSystem *fieldSystem, LandDataManager *manager);
void LandDataManager_UmbralWorldPrepareNextFloor(const MapMatrix *matrix, AreaDataManager *areaData,
                                                 LandDataManager *inactive, LandDataManager *active, s32 tileX,
                                                 s32 tileZ);
// The models go from the second manager to the first. Both have the same type, so swapped
// arguments compile and move them the wrong way.
void LandDataManager_UmbralWorldPreparePreviousFloor(LandDataManager *taker, LandDataManager *giver);

u8 LandDataManager_GetTrackedTargetLoadedMapsQuadrant(const LandDataManager *manager);
u32 LandDataManager_GetRelativeLoadedMapsQuadrant(u32 matrixIndex, u32 quadrant, const LandDataManager *manager);
// The answer comes in two parts: use slot only when the result is true.
BOOL LandDataManager_GetRelativeLoadedMapsQuadrantOfTile(const LandDataManager *manager, s32 tileX, s32 tileZ,
                                                         u8 *slot);
u32 LandDataManager_GetLoadedMapMatrixIndex(const LandDataManager *manager, u32 slot);
// Borrowed from the loaded map, as are the attributes below. The pointer holds for that slot's
// present map only, so fetch it again after the block shifts. Height data is loaded only in the
// full mode.
const BDHC *LandDataManager_GetLoadedMapBDHC(const LandDataManager *manager, u32 slot);
const u16 *LandDataManager_GetLoadedMapTerrainAttributes(const LandDataManager *manager, u32 slot);
void LandDataManager_GetLoadedMapPropManager(u32 slot, const LandDataManager *manager, MapPropManager **propManager);
VARC *LandDataManager_GetLandDataVARC(const LandDataManager *manager);
s32 LandDataManager_GetOffsetTileX(const LandDataManager *manager);
s32 LandDataManager_GetOffsetTileZ(const LandDataManager *manager);
void LandDataManager_GetOffset(const LandDataManager *manager, VEC_Vec *offset);
void LandData_ObjectPosToTilePos(FX_fx32 x, FX_fx32 z, s32 *tileX, s32 *tileZ);
// An index alone can't be split into column and row, hence the width in tiles: at width 64, index
// 130 is column 2 of row 2, both counted from 0.
u32 LandDataManager_CalculateMapQuadrantOfTile(u32 tileIndex, u32 tileWidth);
// The initial block's map indices by slot for a tile.
void LandData_CalculateLoadedMapMatrixIndexes(BOOL inSpecialWorld, s32 tileX, s32 tileZ, s32 offsetX, s32 offsetZ,
                                              s32 width, s32 height, s32 tileWidth, s32 indices[4]);

} // namespace QZ_NS
