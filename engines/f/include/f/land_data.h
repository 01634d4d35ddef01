// One map of the map matrix as a land data file: its header of section
// sizes, the record that holds the loaded map, and its loads (all four
// slots at once, or one map in the background, its model read in chunks).
#pragma once
#include "base/qz_types.h"
#include "g3d/g3d_obj.h"

#include "f/terrain_collision.h"

struct G3dModel;
struct G3dTextureBlock;

namespace QZ_NS {

struct AreaDataManager;
struct BDHC;
struct LandDataManager;
struct MapLazyLoader;
struct MapMatrix;
struct MapPropManager;
struct SysTask;
struct VARC;

enum : u32 {
  LAND_DATA_HEADER_SIZE = 16,
  LAND_DATA_ATTRIBUTE_SIZE = 2048,
  LAND_DATA_ATTRIBUTES = 1024,
  LAND_DATA_MODEL_CHUNK = 57344,
  LAND_DATA_NO_MAP = 65535,
};

struct LandDataHeader {
  u32 attributeSize;
  u32 propSize;
  u32 modelSize;
  u32 heightSize;
};

struct LoadedMap {
  u16 terrainAttributes[LAND_DATA_ATTRIBUTES];
  QVS_G3dRenderObj renderObj;
  void *mapModelFile;
  void *heightFile;
  BDHC *bdhc;
  s32 mapIndex;
  s32 valid;
  MapPropManager *propManager;
};

typedef void (*LandDataInitialLoadFunc)(LandDataManager *manager, s32 tileX, s32 tileZ, s32 offsetX, s32 offsetZ,
                                        s32 tileWidth);
typedef void (*LandDataLazyLoadFunc)(u8 mapNumber, AreaDataManager *areaData, const MapMatrix *matrix, s32 width,
                                     s32 height, LandDataManager *manager, MapLazyLoader *loader);
struct LandDataLoadFuncs {
  LandDataInitialLoadFunc initialLoad;
  LandDataLazyLoadFunc lazyLoad;
};

// The two families, by the land data mode (full, without attributes and
// height data).
LandDataLoadFuncs LandDataLoadFuncs_Get(u32 mode);

// False (one line naming the member) when the header's sections don't lie
// in the member or don't fit their buffers; the header is read either way.
BOOL LandDataHeader_Load(VARC *archive, u32 member, LandDataHeader *header);
void LandDataManager_InitAndLoad(LandDataManager *manager, s32 tileX, s32 tileZ, s32 offsetX, s32 offsetZ,
                                 s32 tileWidth);
void LandDataManager_InitAndLoadWithoutAttributes(LandDataManager *manager, s32 tileX, s32 tileZ, s32 offsetX,
                                                  s32 offsetZ, s32 tileWidth);
void LandDataManager_LazyLoad(u8 mapNumber, AreaDataManager *areaData, const MapMatrix *matrix, s32 width, s32 height,
                              LandDataManager *manager, MapLazyLoader *loader);
void LandDataManager_LazyLoadWithoutAttributes(u8 mapNumber, AreaDataManager *areaData, const MapMatrix *matrix,
                                               s32 width, s32 height, LandDataManager *manager, MapLazyLoader *loader);
void LandDataManager_Load(s32 mapIndex, u8 slot, AreaDataManager *areaData, const MapMatrix *matrix, s32 width,
                          s32 height, BOOL outdoorsLighting, LandDataManager *manager);
void LandDataManager_LoadWithoutAttributes(s32 mapIndex, u8 slot, AreaDataManager *areaData, const MapMatrix *matrix,
                                           s32 width, s32 height, BOOL outdoorsLighting, LandDataManager *manager);
G3dModel *LandDataManager_LoadMapModel(VARC *archive, u32 modelSize, QVS_G3dRenderObj *renderObj, void *modelBuffer,
                                       G3dTextureBlock *texture);
SysTask *LandDataManager_LazyLoadMapModel(VARC *archive, u32 modelSize, QVS_G3dRenderObj *renderObj,
                                          void *modelBuffer, G3dTextureBlock *texture, s32 *valid,
                                          s32 *modelTaskCounter);
void LandDataManager_KillLoadMapModel(SysTask *task);
// The special world's loads: the model alone into a slot, now or over
// frames, and everything but the model for a slot whose model was handed
// over from another floor's manager.
void LandDataManager_UmbralWorldLoad(s32 mapIndex, u8 slot, LandDataManager *manager);
// New loaded maps, the initial block's models alone.
void LandDataManager_UmbralWorldInitAndLoad(LandDataManager *manager, s32 tileX, s32 tileZ);
void LandDataManager_LazyLoadWithoutAttributesAndProps(u8 mapNumber, AreaDataManager *areaData,
                                                       const MapMatrix *matrix, s32 width, s32 height,
                                                       LandDataManager *manager, MapLazyLoader *loader);
void LandDataManager_LoadWithoutModel(s32 mapIndex, u8 slot, AreaDataManager *areaData, const MapMatrix *matrix,
                                      s32 width, s32 height, LandDataManager *manager);

} // namespace QZ_NS
