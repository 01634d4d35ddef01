// Map streaming: the four resident blocks of a 2 x 2 window around the
// tracked position, their buffers and terrain height plates, the reading
// of one block's land data (now, or in the background over frames), the
// queries that find the block under a tile, and the manager that shifts
// the window as the player walks.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "g3d/g3d_obj.h"
#include "g3d/g3d_res.h"

namespace QZ_NS {

struct AreaDataManager;
struct AreaMapTexAnimation;
struct Field3dRenderObjManager;
struct MapMatrix;
struct MapPropAnimationManager;
struct MapPropManager;
struct ModelAttributes;
struct SaveData;
struct SysTask;
struct VARC;

enum : u32 {
  MAP_BLOCKS_RESIDENT = 4,
  MAP_NO_SLOT = 4,
  MAP_BLOCK_BUFFER_SIZE = 0xF000,
  MAP_HEIGHT_BUFFER_SIZE = 0x9000,
  MAP_MODEL_CHUNK = 0xE000,
  MAP_BLOCK_SIDE = 32,
  MAP_BLOCK_ATTRIBUTES = 1024,
  MAP_ATTRIBUTE_BYTES = 2048,
  MAP_SOUND_PLATE_BYTES = 516,
  MAP_HEADER_BYTES = 16,
  MAP_LAND_ARCHIVE = 65,
};

// ---------------------------------------------------------------- block buffers and height plates

struct MapBlockBuffers {
  void *blocks[MAP_BLOCKS_RESIDENT];
  void *heights[MAP_BLOCKS_RESIDENT];
};

MapBlockBuffers *ov01_021FAC44(BOOL withHeights);
void ov01_021FACB4(MapBlockBuffers *set);
void **ov01_021FACE4(u32 index, MapBlockBuffers *set, void **out);
void **ov01_021FACEC(u32 index, MapBlockBuffers *set, void **out);

struct HeightPoint {
  FX_fx32 x, z;
};
struct HeightPlate {
  u16 first, opposite, normal, constant;
};
struct HeightStrip {
  FX_fx32 z;
  u16 count, first;
};

struct HeightPlateData {
  const HeightPlate *plates;
  const FX_fx32 *constants;
  const HeightStrip *strips;
  const u16 *access;
  const HeightPoint *points;
  const VEC_Vec *normals;
  s32 loaded;
  u32 stripCount;
};

HeightPlateData *ov01_021FB254(void);
HeightPlateData *ov01_021FB2F4(HeightPlateData *record);
void ov01_021FB360(HeightPlateData *record);
void ov01_021FB2E8(HeightPlateData *record);
// `size` is the section's length: nothing is read past it.
void ov01_021FB270(VARC *archive, u32 size, HeightPlateData *record, void *buffer);
SysTask *ov01_021FB308(VARC *archive, u32 size, HeightPlateData *record, s32 *running, void **buffer, s32 *busy);
void ov01_021FB354(SysTask *task);
// Ends a block's read task: its owner's running word down, its data freed.
void MapLoad_EndReadTask(SysTask *task, void *data, s32 *running);
// The ground under (x, z) of the block: mode 1 the highest plate, 2 the
// lowest, else the one nearest `height`; false where no plate covers it.
BOOL ov01_021FAE50(u32 mode, FX_fx32 height, FX_fx32 x, FX_fx32 z, void *heightData, FX_fx32 *out);

// ---------------------------------------------------------------- the resident blocks

struct LoadedMap {
  u16 attributes[MAP_BLOCK_ATTRIBUTES];
  QVS_G3dRenderObj renderObj;
  void *modelFile;
  void *heightBuffer;
  HeightPlateData *heightPlates;
  s32 blockIndex;
  s32 modelReady;
  MapPropManager *propManager;
  u32 soundPlateWord;
  u8 soundPlates[MAP_SOUND_PLATE_BYTES];
  u8 *attributeCopy;
};

struct MapLoadTask {
  LoadedMap *maps[2];
  SysTask *modelTask, *heightTask;
  s32 modelRunning, heightRunning;
  s32 blockIndex[2];
  u8 slot[2];
  u8 step;
  u8 done;
  u8 inUse;
  u8 direction;
};

struct MapLoadRequest {
  u8 pending;
  u8 direction;
  s32 blockIndex[2];
  u8 slot[2];
  LoadedMap *maps[2];
};

struct MapLoadManager;
typedef void (*MapInitialLoader)(MapLoadManager *manager, s32 x, s32 z, u32 rowTiles);
typedef void (*MapBlockLoader)(u32 step, AreaDataManager *area, MapMatrix *matrix, u32 width, u32 height,
                               MapLoadManager *manager, MapLoadTask *task);
struct MapLoaders {
  MapInitialLoader initial;
  MapBlockLoader block;
};

struct MapLoadManager {
  MapBlockBuffers *loadedMapBuffers;
  MapLoadTask tasks[2];
  u8 numQueuedTasks, nextTask, runningTask;
  MapLoadRequest pendingRequest;
  u8 releasedSlots[MAP_BLOCKS_RESIDENT];
  LoadedMap *loadedMaps[MAP_BLOCKS_RESIDENT];
  s32 currentBlock;
  s32 currentTile;
  u8 ownSlot;
  u8 quadrant;
  u8 focusSlot;
  u8 moveDirection;
  s32 ended;
  u32 state;
  AreaDataManager *areaDataManager;
  Field3dRenderObjManager *renderObjManager;
  MapPropAnimationManager *propAnimations;
  AreaMapTexAnimation *mapTexAnimation;
  MapMatrix *mapMatrix;
  u32 matrixWidth, matrixHeight;
  u32 rowTiles;
  VEC_Vec lastPosition;
  const VEC_Vec *target;
  const FX_fx32 *highCoord, *lowCoord;
  s32 moving;
  s32 trackingEnabled;
  u32 loadMode;
  MapLoaders loaders;
  SaveData *saveData;
  VARC *archive;
};

// Load states and move directions.
enum : u32 { MAP_LOAD_START = 0, MAP_LOAD_WAIT = 1, MAP_LOAD_IDLE = 2, MAP_LOAD_ENDING = 3 };
enum : u8 { MAP_MOVE_EAST = 1, MAP_MOVE_SOUTH = 2, MAP_MOVE_WEST = 3, MAP_MOVE_NORTH = 4 };

// The queries; a slot of 4 is no resident block.
u32 ov01_021F6328(u32 tileIndex, u32 rowTiles);
u32 ov01_021F635C(s32 block, u32 quadrant, void *manager);
BOOL ov01_021F654C(void *manager, s32 x, s32 z, u8 *slot);
s32 ov01_021F652C(void *manager, u32 slot);
void *ov01_021F65E4(void *manager, u32 slot);
void ov01_021F630C(u32 slot, void *manager, MapPropManager **out);
void *ov01_021F65D0(void *manager, u32 slot);
void *ov01_021F6600(void *manager, u32 slot);
u8 *ov01_021F65F0(void *manager, u32 slot);
u8 ov01_021F6320(void *manager);

SysTask *ov01_021F676C(VARC *archive, u32 modelNumber, u32 size, QVS_G3dRenderObj *renderObj, void **modelFile,
                       G3dTextureBlock *mapTexture, AreaMapTexAnimation *animation, s32 *modelReady, s32 *running);
void ov01_021F6614(SysTask *task);
G3dModel *ov01_021F67B4(VARC *archive, u32 size, QVS_G3dRenderObj *renderObj, void **modelFile,
                        G3dTextureBlock *mapTexture);

// The land data member's header; false (one line) when its sections
// don't fit their areas or the member.
struct MapLandHeader {
  u32 attributeSize, propSize, modelSize, heightSize;
  u32 soundWord;  // high half: the sound-plate records' length
  u32 heightsAt;
};
BOOL MapLandHeader_Read(VARC *archive, u32 member, MapLandHeader *header);

// The three load modes' initial and per-block loaders.
void ov01_021F5D8C(MapLoadManager *manager, s32 x, s32 z, u32 rowTiles);
void ov01_021F5E20(MapLoadManager *manager, s32 x, s32 z, u32 rowTiles);
void ov01_021F5EA0(MapLoadManager *manager, s32 x, s32 z, u32 rowTiles);
void ov01_021F4D10(u32 step, AreaDataManager *area, MapMatrix *matrix, u32 width, u32 height, MapLoadManager *manager,
                   MapLoadTask *task);
void ov01_021F4D88(u32 step, AreaDataManager *area, MapMatrix *matrix, u32 width, u32 height, MapLoadManager *manager,
                   MapLoadTask *task);
void ov01_021F4E1C(u32 step, AreaDataManager *area, MapMatrix *matrix, u32 width, u32 height, MapLoadManager *manager,
                   MapLoadTask *task);
// The load mode's pair; none for a mode past the three.
const MapLoaders *MapLoadManager_LoadersOf(u32 loadMode);
void MapLoadManager_SettlePosition(MapLoadManager *manager, s32 x, s32 z);
// The window's block for a slot, given the tracked tile; -1 outside.
s32 MapLoadManager_WindowBlock(const MapLoadManager *manager, s32 x, s32 z, u32 slot);
void MapLoadManager_ForgetTrackedTarget(void *manager);
void MapLoadManager_RenderLoadedMap(u32 slot, MapLoadManager *manager, ModelAttributes *attributes);

} // namespace QZ_NS
