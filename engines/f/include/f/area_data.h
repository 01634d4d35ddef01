// The area's shared resources, loaded once when the field map starts: the
// terrain and prop texture sets in VRAM, every prop model file of the area
// by model id (model 0 the fallback), the props' looping animations, the
// edge colours and the material/shape table.
#pragma once
#include "base/qz_types.h"

struct G3dTextureBlock;

namespace QZ_NS {

struct MapPropAnimationManager;
struct MapPropMaterialShape;

enum : u32 {
  AREA_PROP_MODEL_ARCHIVE = 40,
  AREA_RECORD_ARCHIVE = 42,
  AREA_PROP_LIST_ARCHIVE = 43,
  AREA_MAP_TEXTURE_ARCHIVE = 44,
  AREA_PROP_TEXTURE_ARCHIVE = 71,
  AREA_PROP_MODEL_FILES = 768,
};

struct AreaDataRecord {
  u16 propSetID;
  u16 mapTextureSetID;
  u16 unused;
  u16 lightSetID;
};

struct AreaDataLoadParams {
  u32 areaDataID;
  MapPropAnimationManager *animationManager;
  u16 propCount;
  s32 unused;
};

struct AreaDataManager {
  void *propModelFiles[AREA_PROP_MODEL_FILES];
  void *mapTextureFile;
  void *mapPropTextureFile;
  G3dTextureBlock *mapTexture;
  G3dTextureBlock *mapPropTexture;
  MapPropMaterialShape *materialShape;
  AreaDataRecord record;
  AreaDataLoadParams *loadParams;
  u16 *propModelList;
  // Entries of the list's member (the count's word included).
  u32 propModelListEntries;
};

AreaDataManager *AreaDataManager_Alloc(u32 areaDataID, MapPropAnimationManager *animationManager);
void AreaDataManager_Load(AreaDataManager *manager);
void AreaDataManager_Free(AreaDataManager **slot);
G3dTextureBlock *AreaDataManager_GetMapTexture(const AreaDataManager *manager);
G3dTextureBlock *AreaDataManager_GetMapPropTexture(const AreaDataManager *manager);
void **AreaDataManager_GetMapPropModelFile(u32 modelID, AreaDataManager *manager);
BOOL AreaDataManager_HasMapPropModelFile(const AreaDataManager *manager, u32 modelID);
u16 AreaDataManager_GetMapPropModelID(const AreaDataManager *manager, u32 index);
MapPropMaterialShape *AreaDataManager_GetMapPropMaterialShape(const AreaDataManager *manager);
u16 AreaDataManager_GetAreaLightArchiveID(const AreaDataManager *manager);
BOOL AreaDataManager_IsOutdoorsLighting(const AreaDataManager *manager);

} // namespace QZ_NS
