// The field map's 3D rendering state kept apart from the engine: the
// global lights and material colours with the polygon attributes, and the
// fog. Every setter stores, then pushes, so a feature can change one
// setting and read the others back later.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

// Two records mirror rendering state, because the hardware's material, polygon and fog registers
// pack several settings into one write and a single change needs the stored neighbours.
// ModelAttributes goes either to the global state or to one G3dModel, with a mask argument on both
// calls; FogManager covers the fog alone. Each is created by its New function and released through
// the address of the owner's pointer.
struct G3dModel;

namespace QZ_NS {

// Single bits at their places in the polygon attribute word, so they combine with OR: fog with far
// clip is 0x9000.
enum : u32 {
  MODEL_ATTR_MISC_FOG = 0x8000,
  MODEL_ATTR_MISC_DEPTH_EQUAL = 0x4000,
  MODEL_ATTR_MISC_ONE_DOT = 0x2000,
  MODEL_ATTR_MISC_FAR_CLIP = 0x1000,
  MODEL_ATTR_MISC_XL_DEPTH = 0x800,
};

struct ModelAttributes {
  // Four lights of x, y, z in fx16, where 4096 stands for 1.0; the index is 0 to 3.
  s16 lightVectors[4][3];
  u16 lightColors[4];
  u16 diffuse;
  u16 ambient;
  u16 specular;
  u16 emission;
  // Travels in the same register write as diffuse and ambient, as useShininess does with specular
  // and emission.
  s32 diffuseAsVtxColor;
  s32 useShininess;
  s32 lightMask;
  s32 polygonMode;
  s32 cullMode;
  s32 polygonID;
  // The hardware takes 0 to 31, and 0 draws wireframe rather than nothing.
  s32 alpha;
  s32 miscFlags;
};

// The first four name arguments of FogManager_ApplyParameters, the last two those of
// FogManager_ApplyColor; slope with offset is 0xC.
enum : u32 {
  FOG_PARAM_ENABLED = 0x1,
  FOG_PARAM_MODE = 0x2,
  FOG_PARAM_SLOPE = 0x4,
  FOG_PARAM_OFFSET = 0x8,
  FOG_PARAM_COLOR = 0x10,
  FOG_PARAM_ALPHA = 0x20,
};

struct FogManager {
  s32 enabled;
  s32 mode;
  s32 slope;
  s32 offset;
  s32 color;
  s32 alpha;
  u8 densities[32];
};

ModelAttributes *ModelAttributes_New(void);
void ModelAttributes_Free(ModelAttributes **slot);
void ModelAttributes_ApplyGlobal(const ModelAttributes *attributes, u32 mask);
void ModelAttributes_ApplyToModel(const ModelAttributes *attributes, G3dModel *model, u32 mask);
void ModelAttributes_SetLightVector(ModelAttributes *attributes, u8 index, FX_fx16 x, FX_fx16 y, FX_fx16 z);
void ModelAttributes_SetLightColor(ModelAttributes *attributes, u8 index, u16 color);
void ModelAttributes_SetDiffuseReflection(ModelAttributes *attributes, u16 color, BOOL asVertexColor, s32 apply);
void ModelAttributes_SetSpecularReflection(ModelAttributes *attributes, u16 color, BOOL useShininess, s32 apply);
void ModelAttributes_SetAmbientReflection(ModelAttributes *attributes, u16 color, s32 apply);
void ModelAttributes_SetEmissionColor(ModelAttributes *attributes, u16 color, s32 apply);
void ModelAttributes_SetPolygonMode(ModelAttributes *attributes, s32 mode, s32 apply);
void ModelAttributes_SetCullMode(ModelAttributes *attributes, s32 mode, s32 apply);
void ModelAttributes_SetAlpha(ModelAttributes *attributes, s32 alpha, s32 apply);
void ModelAttributes_SetMiscAttrEnabled(ModelAttributes *attributes, s32 bits, s32 enable, s32 apply);

FogManager *FogManager_New(void);
void FogManager_Free(FogManager **slot);
void FogManager_ApplyParameters(FogManager *fog, u32 flags, BOOL enabled, s32 mode, s32 slope, s32 offset);
void FogManager_ApplyColor(FogManager *fog, u32 flags, u16 color, s32 alpha);
// No length is passed: the table has to supply all 32 densities.
void FogManager_ApplyDensityTable(FogManager *fog, const u8 *table);
BOOL FogManager_IsEnabled(const FogManager *fog);
s32 FogManager_GetSlope(const FogManager *fog);
s32 FogManager_GetOffset(const FogManager *fog);
u16 FogManager_GetColor(const FogManager *fog);

} // namespace QZ_NS
