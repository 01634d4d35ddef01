// Material settings written into a loaded model's material records: every
// render object drawing that model sees the change. A material index with
// no record changes nothing and reads 0.
#pragma once
#include "g3d/g3d_res.h"

// Bits of a material record's flag, for QVSi_G3dModifyMatFlag; several can be ORed into one mask.
// The inline helpers below switch the diffuse, ambient, specular and emission bits, while vertex
// colour and shininess have no helper here.
enum : u32 {
  QVS_G3DMATFLG_DIFFUSE = 1u << 6,
  QVS_G3DMATFLG_AMBIENT = 1u << 7,
  QVS_G3DMATFLG_VTXCOLOR = 1u << 8,
  QVS_G3DMATFLG_SPECULAR = 1u << 9,
  QVS_G3DMATFLG_EMISSION = 1u << 10,
  QVS_G3DMATFLG_SHININESS = 1u << 11,
};

extern "C" {
// Values are not range checked, so the caller keeps them inside their fields: light 0-15, polygon
// mode and cull mode 0-3, alpha 0-31, polygon ID 0-63. An alpha of 32, for instance, leaves the
// alpha field at 0 and sets bit 21 instead.
void QVS_G3dMdlSetMdlLightEnableFlag(G3dModel *mdl, u32 matID, int light);
void QVS_G3dMdlSetMdlPolygonMode(G3dModel *mdl, u32 matID, u32 polyMode);
void QVS_G3dMdlSetMdlCullMode(G3dModel *mdl, u32 matID, u32 cullMode);
void QVS_G3dMdlSetMdlAlpha(G3dModel *mdl, u32 matID, int alpha);
void QVS_G3dMdlSetMdlPolygonID(G3dModel *mdl, u32 matID, int polygonID);
void QVS_G3dMdlSetMdlFogEnableFlag(G3dModel *mdl, u32 matID, BOOL enable);
// Colours are 15 bits wide. Diffuse and ambient share one word, low half and high half, as do
// specular and emission, so setting one of a pair keeps the other.
void QVS_G3dMdlSetMdlDiff(G3dModel *mdl, u32 matID, u32 col);
void QVS_G3dMdlSetMdlAmb(G3dModel *mdl, u32 matID, u32 col);
void QVS_G3dMdlSetMdlSpec(G3dModel *mdl, u32 matID, u32 col);
void QVS_G3dMdlSetMdlEmi(G3dModel *mdl, u32 matID, u32 col);
// The 0 returned for a missing record is also a valid setting, so the result alone does not tell
// the two apart.
int QVS_G3dMdlGetMdlAlpha(const G3dModel *mdl, u32 matID);
int QVS_G3dMdlGetMdlLightEnableFlag(const G3dModel *mdl, u32 matID);
BOOL QVS_G3dMdlGetMdlFogEnableFlag(const G3dModel *mdl, u32 matID);

// The All forms write the same value to each material record the model has, and do nothing for a
// null model.
void QVS_G3dMdlSetMdlLightEnableFlagAll(G3dModel *mdl, int light);
void QVS_G3dMdlSetMdlPolygonModeAll(G3dModel *mdl, u32 polyMode);
void QVS_G3dMdlSetMdlCullModeAll(G3dModel *mdl, u32 cullMode);
void QVS_G3dMdlSetMdlAlphaAll(G3dModel *mdl, int alpha);
void QVS_G3dMdlSetMdlPolygonIDAll(G3dModel *mdl, int polygonID);
void QVS_G3dMdlSetMdlFogEnableFlagAll(G3dModel *mdl, BOOL enable);
void QVS_G3dMdlSetMdlDiffAll(G3dModel *mdl, u32 col);
void QVS_G3dMdlSetMdlAmbAll(G3dModel *mdl, u32 col);
void QVS_G3dMdlSetMdlSpecAll(G3dModel *mdl, u32 col);
void QVS_G3dMdlSetMdlEmiAll(G3dModel *mdl, u32 col);
void QVS_G3dMdlSetMdlXLDepthUpdateAll(G3dModel *mdl, BOOL enable);
void QVS_G3dMdlSetMdlFarClipAll(G3dModel *mdl, BOOL enable);
void QVS_G3dMdlSetMdl1DotAll(G3dModel *mdl, BOOL enable);
void QVS_G3dMdlSetMdlDepthTestCondAll(G3dModel *mdl, BOOL enable);

// Neither function touches a stored colour or attribute; they change only the bits that mark it.
void QVSi_G3dModifyMatFlag(G3dModel *mdl, BOOL set, u32 mask);
void QVSi_G3dModifyPolygonAttrMask(G3dModel *mdl, BOOL set, u32 mask);
}

// Clearing the bit keeps the material's own colour in its record, so the matching UseMdl call
// brings it back without setting it again.
static inline void QVS_G3dMdlUseGlbDiff(G3dModel *mdl) { QVSi_G3dModifyMatFlag(mdl, FALSE, QVS_G3DMATFLG_DIFFUSE); }
static inline void QVS_G3dMdlUseGlbAmb(G3dModel *mdl) { QVSi_G3dModifyMatFlag(mdl, FALSE, QVS_G3DMATFLG_AMBIENT); }
static inline void QVS_G3dMdlUseGlbSpec(G3dModel *mdl) { QVSi_G3dModifyMatFlag(mdl, FALSE, QVS_G3DMATFLG_SPECULAR); }
static inline void QVS_G3dMdlUseGlbEmi(G3dModel *mdl) { QVSi_G3dModifyMatFlag(mdl, FALSE, QVS_G3DMATFLG_EMISSION); }
static inline void QVS_G3dMdlUseMdlDiff(G3dModel *mdl) { QVSi_G3dModifyMatFlag(mdl, TRUE, QVS_G3DMATFLG_DIFFUSE); }
static inline void QVS_G3dMdlUseMdlAmb(G3dModel *mdl) { QVSi_G3dModifyMatFlag(mdl, TRUE, QVS_G3DMATFLG_AMBIENT); }
static inline void QVS_G3dMdlUseMdlSpec(G3dModel *mdl) { QVSi_G3dModifyMatFlag(mdl, TRUE, QVS_G3DMATFLG_SPECULAR); }
static inline void QVS_G3dMdlUseMdlEmi(G3dModel *mdl) { QVSi_G3dModifyMatFlag(mdl, TRUE, QVS_G3DMATFLG_EMISSION); }
// These masks must match the field positions the setters write in polyAttr: light in bits 0-3,
// alpha in 16-20, polygon ID in 24-29.
static inline void QVS_G3dMdlUseGlbLightEnableFlag(G3dModel *mdl) { QVSi_G3dModifyPolygonAttrMask(mdl, FALSE, 0x0000000F); }
static inline void QVS_G3dMdlUseGlbPolygonID(G3dModel *mdl) { QVSi_G3dModifyPolygonAttrMask(mdl, FALSE, 0x3F000000); }
static inline void QVS_G3dMdlUseGlbAlpha(G3dModel *mdl) { QVSi_G3dModifyPolygonAttrMask(mdl, FALSE, 0x001F0000); }
static inline void QVS_G3dMdlUseMdlLightEnableFlag(G3dModel *mdl) { QVSi_G3dModifyPolygonAttrMask(mdl, TRUE, 0x0000000F); }
static inline void QVS_G3dMdlUseMdlPolygonID(G3dModel *mdl) { QVSi_G3dModifyPolygonAttrMask(mdl, TRUE, 0x3F000000); }
static inline void QVS_G3dMdlUseMdlAlpha(G3dModel *mdl) { QVSi_G3dModifyPolygonAttrMask(mdl, TRUE, 0x001F0000); }
