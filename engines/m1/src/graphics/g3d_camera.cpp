// Cameras and light sets. Light numbers past the four slots are the table's
// "none": such rows are skipped, and accessors read zero and write nothing.
#include "m1/g3d_camera.h"

#include <cstring>

namespace QZ_NS {

// Keeps cameras and light sets as heap objects that are edited in memory and then handed to the 3D
// system. A camera joins a projection and a look-at; a light set has a fixed number of slots
// filled from a table. Setters change the object alone, so a change has to be followed by
// QJL_G3DCameraFlush or QJL_G3DLightFlush to be passed on. Objects are released with the matching
// Free call.
static void *Alloc(HeapID heap, u32 size, BOOL clear) {
  return QJL_HeapAllocate(heap, size, clear, __FILE_NAME__, __LINE__);
}


// The three vectors are copied and must not be null; the caller's own may go away afterwards. The
// block isn't cleared, since both parts are assigned in full, with values in the order of the
// structs' fields.
QJL_G3DCamera *QJL_G3DCameraCreate(s32 kind, FX_fx32 param1, FX_fx32 param2, FX_fx32 param3, FX_fx32 param4,
                                   FX_fx32 nearClip, FX_fx32 farClip, FX_fx32 scaleW, const VEC_Vec *position,
                                   const VEC_Vec *up, const VEC_Vec *target, HeapID heap) {
  QJL_G3DCamera *c = (QJL_G3DCamera *)Alloc(heap, sizeof(QJL_G3DCamera), FALSE);
  c->projection = {kind, param1, param2, param3, param4, nearClip, farClip, scaleW};
  c->lookAt = {*position, *up, *target};
  return c;
}

void QJL_G3DCameraFree(QJL_G3DCamera *c) { QJL_HeapFree(c); }

// Passes on projection and look-at together, even if just one of them changed.
void QJL_G3DCameraFlush(const QJL_G3DCamera *c) {
  QJL_G3DSysMtxSetProjection(&c->projection);
  QJL_G3DSysMtxSetViewLookAt(&c->lookAt);
}

// This getter and those below copy into out and return out, so a call can stand inside an
// expression.
VEC_Vec *QJL_G3DCameraGetLookatPos(const QJL_G3DCamera *c, VEC_Vec *out) { return &(*out = c->lookAt.position); }
// Setters return the camera, which lets calls be chained.
QJL_G3DCamera *QJL_G3DCameraSetLookatPos(QJL_G3DCamera *c, const VEC_Vec *v) {
  c->lookAt.position = *v;
  return c;
}
VEC_Vec *QJL_G3DCameraGetLookatUpVector(const QJL_G3DCamera *c, VEC_Vec *out) { return &(*out = c->lookAt.up); }
QJL_G3DCamera *QJL_G3DCameraSetLookatUpVector(QJL_G3DCamera *c, const VEC_Vec *v) {
  c->lookAt.up = *v;
  return c;
}
VEC_Vec *QJL_G3DCameraGetLookatTarget(const QJL_G3DCamera *c, VEC_Vec *out) { return &(*out = c->lookAt.target); }
QJL_G3DCamera *QJL_G3DCameraSetLookatTarget(QJL_G3DCamera *c, const VEC_Vec *v) {
  c->lookAt.target = *v;
  return c;
}

FX_fx32 *QJL_G3DCameraGetProjectionZNear(const QJL_G3DCamera *c, FX_fx32 *out) {
  return &(*out = c->projection.nearClip);
}
QJL_G3DCamera *QJL_G3DCameraSetProjectionZNear(QJL_G3DCamera *c, const FX_fx32 *v) {
  c->projection.nearClip = *v;
  return c;
}
QJL_G3DCamera *QJL_G3DCameraSetProjectionZFar(QJL_G3DCamera *c, const FX_fx32 *v) {
  c->projection.farClip = *v;
  return c;
}
s32 QJL_G3DCameraGetProjectionType(const QJL_G3DCamera *c) { return c->projection.kind; }

// The perspective and orthographic accessors share params 1 and 2 whatever the kind.
QJL_G3DCamera *QJL_G3DCameraPerspectiveSetFOVSin(QJL_G3DCamera *c, FX_fx32 v) {
  c->projection.param1 = v;
  return c;
}
FX_fx32 *QJL_G3DCameraPerspectiveGetFOVCos(const QJL_G3DCamera *c, FX_fx32 *out) {
  return &(*out = c->projection.param2);
}
QJL_G3DCamera *QJL_G3DCameraPerspectiveSetFOVCos(QJL_G3DCamera *c, FX_fx32 v) {
  c->projection.param2 = v;
  return c;
}
// Top is the same field as the perspective sine, and bottom the same as the cosine. Setting top on
// a perspective camera therefore overwrites its field of view; check the projection type first.
FX_fx32 *QJL_G3DCameraOrthoGetTop(const QJL_G3DCamera *c, FX_fx32 *out) { return &(*out = c->projection.param1); }
QJL_G3DCamera *QJL_G3DCameraOrthoSetTop(QJL_G3DCamera *c, FX_fx32 v) { return QJL_G3DCameraPerspectiveSetFOVSin(c, v); }
FX_fx32 *QJL_G3DCameraOrthoGetBottom(const QJL_G3DCamera *c, FX_fx32 *out) {
  return QJL_G3DCameraPerspectiveGetFOVCos(c, out);
}
QJL_G3DCamera *QJL_G3DCameraOrthoSetBottom(QJL_G3DCamera *c, FX_fx32 v) {
  return QJL_G3DCameraPerspectiveSetFOVCos(c, v);
}

// The block is cleared on allocation, so a slot that no row names stays zero.
QJL_G3DLight *QJL_G3DLightCreate(const QJL_G3DLightTable *table, HeapID heap) {
  QJL_G3DLight *l = (QJL_G3DLight *)Alloc(heap, sizeof(QJL_G3DLight), TRUE);
  for (u32 i = 0; i < table->count; i++) {
    const u8 *row = table->rows + i * G3D_LIGHT_ROW;
    // Byte 0 of a row is the slot and the light's data starts at byte 2. If two rows name one
    // slot, the later wins.
    if (row[0] < G3D_LIGHTS) std::memcpy(&l->lights[row[0]], row + 2, sizeof(QJL_G3DLightData));
  }
  return l;
}

void QJL_G3DLightFree(QJL_G3DLight *l) { QJL_HeapFree(l); }

// Sends every slot, including those left zero.
void QJL_G3DLightFlush(const QJL_G3DLight *l) {
  for (u8 i = 0; i < G3D_LIGHTS; i++) QJL_G3DSysLightSet(i, &l->lights[i]);
}

VEC_Fx16 *QJL_G3DLightGetDirVector(const QJL_G3DLight *l, u8 index, VEC_Fx16 *out) {
  *out = index < G3D_LIGHTS ? l->lights[index].direction : VEC_Fx16{};
  return out;
}
QJL_G3DLight *QJL_G3DLightSetDirVector(QJL_G3DLight *l, u8 index, const VEC_Fx16 *direction) {
  if (index < G3D_LIGHTS) l->lights[index].direction = *direction;
  return l;
}
u16 *QJL_G3DLightGetColor(const QJL_G3DLight *l, u8 index, u16 *out) {
  *out = index < G3D_LIGHTS ? l->lights[index].color : 0;
  return out;
}
QJL_G3DLight *QJL_G3DLightSetColor(QJL_G3DLight *l, u8 index, const u16 *color) {
  if (index < G3D_LIGHTS) l->lights[index].color = *color;
  return l;
}

} // namespace QZ_NS
