// The lights, material colours and polygon settings every map model is
// drawn with, sent to the global 3D state or written into one model; and
// the area's table of material and shape pairs some props are drawn by.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

struct G3dModel;

namespace QZ_NS {

struct ModelAttributes {
  s16 lightDirections[4][3];
  u16 lightColors[4];
  u16 diffuseColor;
  u16 ambientColor;
  u16 specularColor;
  u16 emissionColor;
  s32 diffuseAsVertexColor;
  s32 shininessTable;
  s32 lightMask;
  s32 polygonMode;
  s32 cullMode;
  s32 polygonId;
  s32 alpha;
  s32 switches;
};

enum : u32 {
  MODEL_ATTR_FOG = 0x8000,
  MODEL_ATTR_DEPTH_EQUAL = 0x4000,
  MODEL_ATTR_ONE_DOT = 0x2000,
  MODEL_ATTR_FAR_CLIP = 0x1000,
  MODEL_ATTR_XL_DEPTH = 0x800,
};

// Per prop model id {pair count, first pair}, then the {material, shape}
// pairs; counts are of what the file holds.
struct MapPropMaterialShape {
  u16 modelCount;
  u16 pairCount;
  u16 (*models)[2];
  u16 (*pairs)[2];
};

ModelAttributes *ModelAttributes_Init(void);
void ModelAttributes_Free(ModelAttributes **attributes);
void ModelAttributes_ApplyGlobal(ModelAttributes *attributes, u32 mask);
void ov01_021EAAB8(ModelAttributes *attributes, u8 light, FX_fx16 x, FX_fx16 y, FX_fx16 z);
void ov01_021EAAE0(ModelAttributes *attributes, u8 light, u16 color);
void ov01_021EAAF4(ModelAttributes *attributes, u16 diffuseColor, BOOL asVertexColor, BOOL apply);
void ov01_021EAB08(ModelAttributes *attributes, u16 ambientColor, BOOL apply);
void ov01_021EAB1C(ModelAttributes *attributes, u16 specularColor, BOOL shininessTable, BOOL apply);
void ov01_021EAB30(ModelAttributes *attributes, u16 emissionColor, BOOL apply);
void ModelAttributes_SetPolygonMode(ModelAttributes *attributes, u32 mode, BOOL apply);
void ModelAttributes_SetCullMode(ModelAttributes *attributes, u32 mode, BOOL apply);
void ModelAttributes_SetAlpha(ModelAttributes *attributes, u32 alpha, BOOL apply);
void ModelAttributes_SetMiscAttrEnabled(ModelAttributes *attributes, u32 bits, BOOL enable, BOOL apply);
void ov01_021EA9B0(const ModelAttributes *attributes, G3dModel *model, u32 mask);

MapPropMaterialShape *ov01_021EA724(void);
void ov01_021EA73C(const char *path, MapPropMaterialShape *table);
void ov01_021EA7E0(MapPropMaterialShape *table);
// A model past the table, or whose run leaves it, has 0 pairs: drawn whole.
void ov01_021EA7F8(u32 modelId, const MapPropMaterialShape *table, s16 *count);
void ov01_021EA804(u32 modelId, const MapPropMaterialShape *table, u16 *count, u16 *first);
// None past the pairs.
const u16 *ov01_021EA81C(u16 pair, const MapPropMaterialShape *table);

} // namespace QZ_NS
