/*
 * Changes and reads the settings packed into a model's material records, in place, with no later
 * commit step. Setters reach one record through One or the whole model through ForEach, then Field
 * or Bit rewrites part of a packed word. The last two functions work on the record's flag and
 * polygon attribute mask, not on the settings themselves.
 */
#include "g3d/g3d_mdl.h"

namespace {

inline G3dMaterialData *Mat(const G3dModel *mdl, u32 matID) {
  return QVS_G3dGetMatDataByIdx(QVS_G3dGetMat(mdl), matID);
}

// Clears the field's bits, then ORs the value in unmasked: a value wider
// than its field reaches the bits above it.
inline void Field(u32 &word, u32 clear, u32 value) { word = (word & ~clear) | value; }
// bit may hold several bits: QVSi_G3dModifyPolygonAttrMask passes a whole field, which is set or
// cleared together.
inline void Bit(u32 &word, u32 bit, BOOL on) { word = on ? word | bit : word & ~bit; }

template <class F> void ForEach(G3dModel *mdl, F f) {
  if (!mdl) return;
  // An index without a record is skipped and the loop goes on.
  for (u32 i = 0; i < mdl->info.numMat; i++)
    if (G3dMaterialData *m = Mat(mdl, i)) f(*m);
}

template <class F> void One(G3dModel *mdl, u32 matID, F f) {
  if (G3dMaterialData *m = Mat(mdl, matID)) f(*m);
}

}  // namespace

// One body serves both the single and the All form. It is pasted as text, so it must call its
// record m and its value v, and its commas must stay inside parentheses or they would split the
// macro's arguments.
#define QVS_G3D_MAT_SETTER_(Name, T, body)                              \
  void QVS_G3dMdlSetMdl##Name(G3dModel *mdl, u32 matID, T v) {          \
    One(mdl, matID, [&](G3dMaterialData &m) { body; });                 \
  }                                                                     \
  void QVS_G3dMdlSetMdl##Name##All(G3dModel *mdl, T v) {                \
    ForEach(mdl, [&](G3dMaterialData &m) { body; });                    \
  }

extern "C" {

// PolygonMode 2 on 0x001F00D0 first clears bits 4-5, giving 0x001F00C0, then ORs in 0x20 for
// 0x001F00E0.
QVS_G3D_MAT_SETTER_(LightEnableFlag, int, Field(m.polyAttr, 0xF, (u32)v))
QVS_G3D_MAT_SETTER_(PolygonMode, u32, Field(m.polyAttr, 0x30, v << 4))
QVS_G3D_MAT_SETTER_(CullMode, u32, Field(m.polyAttr, 0xC0, v << 6))
QVS_G3D_MAT_SETTER_(Alpha, int, Field(m.polyAttr, 0x1F0000, (u32)v << 16))
QVS_G3D_MAT_SETTER_(PolygonID, int, Field(m.polyAttr, 0x3F000000, (u32)v << 24))
QVS_G3D_MAT_SETTER_(FogEnableFlag, BOOL, Bit(m.polyAttr, 0x8000, v))
QVS_G3D_MAT_SETTER_(Diff, u32, Field(m.diffAmb, 0x7FFF, v & 0xFFFF))
QVS_G3D_MAT_SETTER_(Amb, u32, Field(m.diffAmb, 0x7FFF0000, v << 16))
QVS_G3D_MAT_SETTER_(Spec, u32, Field(m.specEmi, 0x7FFF, v & 0xFFFF))
QVS_G3D_MAT_SETTER_(Emi, u32, Field(m.specEmi, 0x7FFF0000, v << 16))

int QVS_G3dMdlGetMdlAlpha(const G3dModel *mdl, u32 matID) {
  const G3dMaterialData *m = Mat(mdl, matID);
  // 0x2A1F00C0 gives 31: the shift drops the low 16 bits and the mask cuts off the polygon ID
  // above.
  return m ? (int)((m->polyAttr >> 16) & 0x1F) : 0;
}

int QVS_G3dMdlGetMdlLightEnableFlag(const G3dModel *mdl, u32 matID) {
  const G3dMaterialData *m = Mat(mdl, matID);
  return m ? (int)(m->polyAttr & 0xF) : 0;
}

BOOL QVS_G3dMdlGetMdlFogEnableFlag(const G3dModel *mdl, u32 matID) {
  const G3dMaterialData *m = Mat(mdl, matID);
  // && binds tighter than ?:, so a missing record gives 0 before polyAttr is read.
  return m && (m->polyAttr & 0x8000) ? 1 : 0;
}

void QVS_G3dMdlSetMdlXLDepthUpdateAll(G3dModel *mdl, BOOL enable) {
  ForEach(mdl, [&](G3dMaterialData &m) { Bit(m.polyAttr, 1u << 11, enable); });
}
void QVS_G3dMdlSetMdlFarClipAll(G3dModel *mdl, BOOL enable) {
  ForEach(mdl, [&](G3dMaterialData &m) { Bit(m.polyAttr, 1u << 12, enable); });
}
void QVS_G3dMdlSetMdl1DotAll(G3dModel *mdl, BOOL enable) {
  ForEach(mdl, [&](G3dMaterialData &m) { Bit(m.polyAttr, 1u << 13, enable); });
}
void QVS_G3dMdlSetMdlDepthTestCondAll(G3dModel *mdl, BOOL enable) {
  ForEach(mdl, [&](G3dMaterialData &m) { Bit(m.polyAttr, 1u << 14, enable); });
}

void QVSi_G3dModifyMatFlag(G3dModel *mdl, BOOL set, u32 mask) {
  // The result is cut back to 16 bits, so mask bits above 15 have no effect.
  ForEach(mdl, [&](G3dMaterialData &m) { m.flag = (u16)(set ? m.flag | mask : m.flag & ~mask); });
}

void QVSi_G3dModifyPolygonAttrMask(G3dModel *mdl, BOOL set, u32 mask) {
  ForEach(mdl, [&](G3dMaterialData &m) { Bit(m.polyAttrMask, mask, set); });
}

}  // extern "C"
