// Map props: the 32 slots of one loaded map's props (or of the field's
// run-time props), filled from the land data's prop records and the
// area's model files, culled and drawn through their render objects or by
// the material/shape table's pairs.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "g3d/g3d_obj.h"

// Keeps a fixed set of props and serves them for lookup, placement and drawing. Each slot joins a
// prop's position, rotation and scale with the model and render object it is drawn with. An
// animation manager is handed in while loading, so that a prop's animations can go onto its render
// object as it is placed. The material and shape table lives apart from the slots: it is
// allocated, filled from a file, asked by model id and freed on its own.
struct G3dModel;

namespace QZ_NS {

struct AreaDataManager;
struct MapPropAnimationManager;
struct ModelAttributes;
struct VARC;

enum : u32 {
  MAP_PROPS = 32,
  // Bytes of one prop record in the land data, so records for all 32 slots take 32 * 48 = 1536
  // bytes.
  MAP_PROP_RECORD_SIZE = 48,
  MAP_PROP_MODELS = 768,
};

struct MapProp {
  s32 modelID;
  s32 loaded;
  s32 hidden;
  s32 hasRotation;
  QVS_G3dRenderObj renderObj;
  G3dModel *model;
  VEC_Vec position;
  VEC_Vec rotation;  // angles in the low 16 bits
  VEC_Vec scale;
};

struct MapPropManager {
  // Held inline, so a pointer to a prop lasts no longer than the manager, and a slot filled again
  // shows another prop at the same address.
  MapProp props[MAP_PROPS];
};

// A run in the pairs array: first 10 with count 3 stands for pairs 10, 11 and 12.
struct MapPropMaterialShapeLocator {
  u16 count;
  u16 first;
};

struct MapPropMaterialShapePair {
  u16 material;
  u16 shape;
};

struct MapPropMaterialShape {
  MapPropMaterialShapeLocator *locators;
  MapPropMaterialShapePair *pairs;
  // How many of each the file held.
  u16 locatorCount;
  u16 pairCount;
};

MapPropManager *MapPropManager_New(u32 heapID);
void MapPropManager_Init(MapPropManager *manager);
void MapPropManager_ClearOne(u32 index, MapPropManager *manager);
void MapPropManager_Free(MapPropManager *manager);
void MapPropManager_Load(VARC *archive, u32 sectionSize, AreaDataManager *areaData, MapPropManager *manager,
                         MapPropAnimationManager *animationManager);
u8 MapPropManager_LoadOne(MapPropManager *manager, AreaDataManager *areaData, u32 modelID, const VEC_Vec *position,
                          const VEC_Vec *rotation, MapPropAnimationManager *animationManager);
MapProp *MapPropManager_GetLoadedProp(MapPropManager *manager, u32 index);
MapProp *MapPropManager_GetLoadedPropSafely(MapPropManager *manager, u32 index);
MapProp *MapPropManager_FindLoadedPropByModelID(MapPropManager *manager, u32 modelID);
const VEC_Vec *MapProp_GetPosition(const MapProp *prop);
void MapProp_SetPosition(MapProp *prop, const VEC_Vec *position);
// The result can be written through, unlike that of MapProp_GetPosition. Such a write leaves
// hasRotation as it was, because the flag is a separate field.
VEC_Vec *MapProp_GetRotation(MapProp *prop);
void MapProp_SetHidden(MapProp *prop, BOOL hidden);
u32 MapProp_GetModelID(const MapProp *prop);
QVS_G3dRenderObj *MapProp_GetRenderObj(MapProp *prop);
G3dModel *MapProp_GetModel(MapProp *prop);

void MapPropManager_Render(const VEC_Vec *mapOrigin, AreaDataManager *areaData, BOOL outdoorsLighting,
                           ModelAttributes *modelAttributes, MapPropManager *manager);
void MapPropManager_Render2(MapPropManager *manager, AreaDataManager *areaData);

MapPropMaterialShape *MapPropMaterialShape_Alloc(void);
void MapPropMaterialShape_Load(const char *path, MapPropMaterialShape *table);
void MapPropMaterialShape_Free(MapPropMaterialShape *table);
void MapProp_GetMaterialShapeIDsCount(u32 modelID, const MapPropMaterialShape *table, u16 *outCount);
void MapProp_GetMaterialShapeIDsLocator(u32 modelID, const MapPropMaterialShape *table, u16 *outCount,
                                        u16 *outFirst);
const MapPropMaterialShapePair *MapPropMaterialShape_GetMaterialShapeIDsAt(u32 index,
                                                                           const MapPropMaterialShape *table);

} // namespace QZ_NS
