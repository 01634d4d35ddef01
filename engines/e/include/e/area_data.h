// The area a map belongs to: its prop models loaded once for the field
// map with their render objects, the map blocks' texture set, the props'
// textures, the map-texture animation, the edge colours, the light
// archive and the props' material-shape draw table.
#pragma once
#include "base/qz_types.h"
#include "g3d/g3d_res.h"

namespace QZ_NS {

struct AreaMapTexAnimation;
struct Field3dRenderObjManager;
struct MapPropAnimationManager;
struct MapPropMaterialShape;
struct TimeOfDayAnimSwitcher;
struct VARC;

enum : u32 {
  AREA_PROP_MODELS = 550,
  AREA_ATTRIBUTE_RECORD = 24,
};

struct AreaRecord {
  u16 propListId;
  u16 textureSetId;
  u16 mapTexAnimationId;  // 0xFFFF none
  u8 modelSet;            // non-zero: archives 40 and 107, else 148 and 108
  u8 lightKind;
};

struct AreaLoadContext {
  u32 areaId;
  u32 modelCount;
  VARC *modelArchive;
};

struct AreaDataManager {
  G3dRes *modelFiles[AREA_PROP_MODELS];
  void *textureSetFile;
  void *propTextureFile;
  G3dTextureBlock *mapTexture;
  G3dTextureBlock *propTexture;
  MapPropMaterialShape *modelAttributes;
  AreaRecord record;
  AreaLoadContext *load;
  u16 *modelIdList;  // the count, then the ids
  VARC *attributeArchive;
};

AreaDataManager *AreaDataManager_Alloc(u32 areaId);
void AreaDataManager_Load(AreaDataManager *manager, Field3dRenderObjManager *renderObjects,
                          MapPropAnimationManager *animations, AreaMapTexAnimation *mapTexAnimation,
                          TimeOfDayAnimSwitcher *timeOfDay);
void AreaDataManager_Free(AreaDataManager **manager);
G3dRes **AreaDataManager_GetMapPropModelFile(AreaDataManager *manager);
// Model 0's slot for a model the area does not load.
G3dRes **ov01_021FB90C(u32 modelId, AreaDataManager *manager);
G3dTextureBlock *AreaDataManager_GetMapTexture(AreaDataManager *manager);
G3dTextureBlock *ov01_021FB9E0(AreaDataManager *manager);
VARC *ov01_021FB904(AreaDataManager *manager);
MapPropMaterialShape *ov01_021FB9F4(AreaDataManager *manager);
BOOL ov01_021FBA00(AreaDataManager *manager);
u32 AreaDataManager_GetAreaLightArchiveID(AreaDataManager *manager);

} // namespace QZ_NS
