// The props of a resident block (its prop section, or the safari zone's
// objects from the save) and the field system's own: 32 slots a manager,
// each with a render object from the field's pool, and their drawing.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "g3d/g3d_obj.h"

namespace QZ_NS {

struct AreaDataManager;
struct Field3dRenderObjManager;
struct ModelAttributes;
struct SafariArea;
struct VARC;

enum : u32 { MAP_PROPS = 32, MAP_PROP_RECORD = 48, SAFARI_OBJECT_KINDS = 24, SAFARI_FOOTPRINT_WORD = 0x8023 };

struct MapProp {
  u32 modelId;
  u32 active;
  u32 culled;
  u32 hasRotation;
  QVS_G3dRenderObj *renderObj;
  VEC_Vec translation;
  s32 rotation[3];
  VEC_Vec scale;
};

struct MapPropManager {
  MapProp props[MAP_PROPS];
  Field3dRenderObjManager *renderObjects;
};

MapPropManager *MapPropManager_New(u32 heapId, Field3dRenderObjManager *renderObjects);
void MapPropManager_Free(MapPropManager *manager);
void MapPropManager_Reset(MapPropManager *manager);
MapProp *MapPropManager_RemoveMapPropByIndex(u8 slot, MapPropManager *manager);
// Reads the prop section from the archive's position.
void MapPropManager_LoadFromVARC(VARC *archive, u32 size, MapPropManager *manager);
// Stamps the objects' footprints into the block's attributes.
void MapPropManager_LoadFromSafariZone(MapPropManager *manager, const SafariArea *area, u16 *attributes, u32 gender);
// The slot taken, or 32 when every slot is active.
u8 MapPropManager_LoadOne(MapPropManager *manager, u32 modelId, const VEC_Vec *translation, const s32 *rotation);
MapProp *MapPropManager_GetMapPropByIndex(MapPropManager *manager, u8 slot);
MapProp *MapPropManager_GetMapPropByIndex_Checked_RequireActive(MapPropManager *manager, u8 slot);
MapProp *MapPropManager_FindMapPropByBuildModel(MapPropManager *manager, u32 modelId);
void MapProp_GetTranslation(VEC_Vec *out, const MapProp *prop);
void MapProp_SetTranslation(MapProp *prop, const VEC_Vec *translation);
s32 *MapProp_GetRotation(MapProp *prop);
VEC_Vec *MapProp_GetScale(MapProp *prop);
void MapProp_SetCulled(MapProp *prop, BOOL culled);
BOOL MapProp_IsActive(const MapProp *prop);
u32 MapProp_GetBuildModel(const MapProp *prop);
QVS_G3dRenderObj *MapProp_GetRenderSurface(MapProp *prop);
G3dModel *MapProp_GetResModel(MapProp *prop);
// A block's props about its origin, seen ones only, lit when the area is.
void MapPropManager_Render(const VEC_Vec *origin, AreaDataManager *area, BOOL lit, ModelAttributes *attributes,
                           MapPropManager *manager);
void ov01_021F3C9C(MapPropManager *manager, AreaDataManager *area);
// The safari object kind's model id, flags and a byte, by gender.
void GetSafariObjectConfig(u8 *out, u32 kind, u32 gender);

} // namespace QZ_NS
