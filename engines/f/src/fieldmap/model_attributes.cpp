// The field map's light, material and polygon settings and its fog. The
// global push goes the way the 3D engine takes them: diffuse with ambient,
// specular with emission, and any polygon setting rewrites the whole word.
#include "f/model_attributes.h"

#include <cstring>

#include "g3d/g3d_glb.h"
#include "g3d/g3d_mdl.h"
#include "gx/g3x.h"

#include "f/field_system.h"
#include "f/heap.h"

namespace QZ_NS {

ModelAttributes *ModelAttributes_New(void) {
  auto *attributes = (ModelAttributes *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(ModelAttributes));
  if (attributes) std::memset(attributes, 0, sizeof(*attributes));
  return attributes;
}

void ModelAttributes_Free(ModelAttributes **slot) {
  Heap_FreeExplicit(HEAP_FIELD_MAP, *slot);
  *slot = nullptr;
}

// The mask's low four bits choose light vectors, the next four light colours, and those from 0x100
// up the material and polygon settings. Mask 0x21, for example, sends the vector of light 0 and
// the colour of light 1.
void ModelAttributes_ApplyGlobal(const ModelAttributes *a, u32 mask) {
  for (u32 i = 0; i < 4; i++)
    if (mask & (1u << i)) QVS_G3dGlbLightVector(i, a->lightVectors[i][0], a->lightVectors[i][1], a->lightVectors[i][2]);
  for (u32 i = 0; i < 4; i++)
    if (mask & (0x10u << i)) QVS_G3dGlbLightColor(i, a->lightColors[i]);
  // Either bit sends the pair, so a change of ambient alone also sends the stored diffuse colour.
  // Both fields must hold wanted values by then.
  if (mask & 0x300) QVS_G3dGlbMaterialColorDiffAmb(a->diffuse, a->ambient, a->diffuseAsVtxColor);
  if (mask & 0xC00) QVS_G3dGlbMaterialColorSpecEmi(a->specular, a->emission, a->useShininess);
  // The comparison is true for any bit from 0x1000 up. A change of alpha alone therefore also
  // sends the light mask, modes, polygon ID and flags as they stand in the struct.
  if (mask >= 0x1000)
    QVS_G3dGlbPolygonAttr(a->lightMask, (u32)a->polygonMode, (u32)a->cullMode, a->polygonID, a->alpha, a->miscFlags);
}

// Unlike the global push, a bit here changes one property and leaves its neighbours alone. The
// light bits, 0x1 to 0x80, have no effect.
void ModelAttributes_ApplyToModel(const ModelAttributes *a, G3dModel *model, u32 mask) {
  if (mask & 0x100) QVS_G3dMdlSetMdlDiffAll(model, a->diffuse);
  if (mask & 0x200) QVS_G3dMdlSetMdlAmbAll(model, a->ambient);
  if (mask & 0x400) QVS_G3dMdlSetMdlSpecAll(model, a->specular);
  if (mask & 0x800) QVS_G3dMdlSetMdlEmiAll(model, a->emission);
  if (mask & 0x1000) QVS_G3dMdlSetMdlLightEnableFlagAll(model, a->lightMask);
  if (mask & 0x2000) QVS_G3dMdlSetMdlPolygonModeAll(model, (u32)a->polygonMode);
  if (mask & 0x4000) QVS_G3dMdlSetMdlCullModeAll(model, (u32)a->cullMode);
  if (mask & 0x8000) QVS_G3dMdlSetMdlPolygonIDAll(model, a->polygonID);
  if (mask & 0x10000) QVS_G3dMdlSetMdlAlphaAll(model, a->alpha);
  // From here on the flag's own bit is passed, not 0 or 1, so the value for "on" differs from call
  // to call.
  if (mask & 0x20000) QVS_G3dMdlSetMdlFogEnableFlagAll(model, a->miscFlags & MODEL_ATTR_MISC_FOG);
  if (mask & 0x40000) QVS_G3dMdlSetMdlDepthTestCondAll(model, a->miscFlags & MODEL_ATTR_MISC_DEPTH_EQUAL);
  if (mask & 0x80000) QVS_G3dMdlSetMdl1DotAll(model, a->miscFlags & MODEL_ATTR_MISC_ONE_DOT);
  if (mask & 0x100000) QVS_G3dMdlSetMdlFarClipAll(model, a->miscFlags & MODEL_ATTR_MISC_FAR_CLIP);
  if (mask & 0x200000) QVS_G3dMdlSetMdlXLDepthUpdateAll(model, a->miscFlags & MODEL_ATTR_MISC_XL_DEPTH);
}

// The index wraps at four, so 5 addresses light 1. The light setters have no apply argument and
// send the value at once.
void ModelAttributes_SetLightVector(ModelAttributes *a, u8 index, FX_fx16 x, FX_fx16 y, FX_fx16 z) {
  a->lightVectors[index & 3][0] = x;
  a->lightVectors[index & 3][1] = y;
  a->lightVectors[index & 3][2] = z;
  QVS_G3dGlbLightVector(index & 3, x, y, z);
}

void ModelAttributes_SetLightColor(ModelAttributes *a, u8 index, u16 color) {
  a->lightColors[index & 3] = color;
  QVS_G3dGlbLightColor(index & 3, color);
}

void ModelAttributes_SetDiffuseReflection(ModelAttributes *a, u16 color, BOOL asVertexColor, s32 apply) {
  a->diffuse = color;
  a->diffuseAsVtxColor = asVertexColor;
  // With another value of apply the colour is just stored, and goes out with a later push whose
  // mask covers it. The other setters with this argument work the same way.
  if (apply == 1) ModelAttributes_ApplyGlobal(a, 0x100);
}

void ModelAttributes_SetSpecularReflection(ModelAttributes *a, u16 color, BOOL useShininess, s32 apply) {
  a->specular = color;
  a->useShininess = useShininess;
  if (apply == 1) ModelAttributes_ApplyGlobal(a, 0x400);
}

void ModelAttributes_SetAmbientReflection(ModelAttributes *a, u16 color, s32 apply) {
  a->ambient = color;
  if (apply == 1) ModelAttributes_ApplyGlobal(a, 0x200);
}

void ModelAttributes_SetEmissionColor(ModelAttributes *a, u16 color, s32 apply) {
  a->emission = color;
  if (apply == 1) ModelAttributes_ApplyGlobal(a, 0x800);
}

void ModelAttributes_SetPolygonMode(ModelAttributes *a, s32 mode, s32 apply) {
  a->polygonMode = mode;
  if (apply == 1) ModelAttributes_ApplyGlobal(a, 0x2000);
}

void ModelAttributes_SetCullMode(ModelAttributes *a, s32 mode, s32 apply) {
  a->cullMode = mode;
  if (apply == 1) ModelAttributes_ApplyGlobal(a, 0x4000);
}

void ModelAttributes_SetAlpha(ModelAttributes *a, s32 alpha, s32 apply) {
  a->alpha = alpha;
  if (apply == 1) ModelAttributes_ApplyGlobal(a, 0x10000);
}

void ModelAttributes_SetMiscAttrEnabled(ModelAttributes *a, s32 bits, s32 enable, s32 apply) {
  // Enabling wants all of them clear, disabling at least one of them set.
  if (enable == 1 ? (a->miscFlags & bits) != 0 : (a->miscFlags & bits) == 0) return;
  a->miscFlags ^= bits;
  // The bit 0x1000 stands for the whole polygon word here; a higher one would send the same.
  if (apply == 1) ModelAttributes_ApplyGlobal(a, 0x1000);
}

FogManager *FogManager_New(void) {
  auto *fog = (FogManager *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(FogManager));
  if (fog) std::memset(fog, 0, sizeof(*fog));
  return fog;
}

void FogManager_Free(FogManager **slot) {
  Heap_FreeExplicit(HEAP_FIELD_MAP, *slot);
  *slot = nullptr;
}

void FogManager_ApplyParameters(FogManager *fog, u32 flags, BOOL enabled, s32 mode, s32 slope, s32 offset) {
  // An argument whose flag is clear is ignored and the stored value is sent in its place, so a
  // caller can change the slope alone. All four go out on each call, even with no flag set.
  if (flags & FOG_PARAM_ENABLED) fog->enabled = enabled;
  if (flags & FOG_PARAM_MODE) fog->mode = mode;
  if (flags & FOG_PARAM_SLOPE) fog->slope = slope;
  if (flags & FOG_PARAM_OFFSET) fog->offset = offset;
  G3X_SetFog(fog->enabled, (u32)fog->mode, (u32)fog->slope, fog->offset);
}

void FogManager_ApplyColor(FogManager *fog, u32 flags, u16 color, s32 alpha) {
  if (flags & FOG_PARAM_COLOR) fog->color = color;
  if (flags & FOG_PARAM_ALPHA) fog->alpha = alpha;
  // Colour and alpha are sent together, the unflagged one from its stored value.
  G3X_SetFogColor((GXRgb)fog->color, fog->alpha);
}

void FogManager_ApplyDensityTable(FogManager *fog, const u8 *table) {
  // Reads as many bytes as the densities field holds, so the caller's table must be at least that
  // long.
  std::memcpy(fog->densities, table, sizeof(fog->densities));
  u32 words[8];
  // The engine takes the 32 densities as eight words. Copying them into a word array gives the
  // alignment that a byte array does not promise.
  std::memcpy(words, fog->densities, sizeof(words));
  G3X_SetFogTable(words);
}

// This and the getters below answer from the stored copy, so they match the engine as long as the
// fog is changed through the manager.
BOOL FogManager_IsEnabled(const FogManager *fog) { return fog->enabled; }
s32 FogManager_GetSlope(const FogManager *fog) { return fog->slope; }
s32 FogManager_GetOffset(const FogManager *fog) { return fog->offset; }
u16 FogManager_GetColor(const FogManager *fog) { return (u16)fog->color; }

} // namespace QZ_NS
