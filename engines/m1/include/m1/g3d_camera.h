// An application's own cameras and light sets, copied into the 3D system
// when flushed.
#pragma once
#include "base/qz_types.h"
#include "m1/g3d_sys.h"
#include "m1/heap.h"

namespace QZ_NS {

// Gives an application cameras and light sets of its own to edit apart from what the 3D system has
// loaded. A camera pairs the same projection and look-at records the system keeps, and a light set
// holds the same four lights. An object is created on a heap, changed through its setters and then
// flushed; a later change needs another flush to take effect. A light row is 10 bytes: 1 + 1 + 8.
enum : u32 { G3D_LIGHTS = 4, G3D_LIGHT_ROW = 10 };

struct QJL_G3DCamera {
  QJL_G3DProjection projection;
  QJL_G3DLookAt lookAt;
};

struct QJL_G3DLight {
  QJL_G3DLightData lights[G3D_LIGHTS];
};

// Rows of {light number, unread byte, the 8 bytes of a light}.
struct QJL_G3DLightTable {
  // Row r starts at byte 10 * r and its light two bytes later: row 2 starts at 20, with direction
  // and colour in bytes 22 to 29.
  const u8 *rows;
  u8 count;
};

// The arguments follow the projection's fields and then the look-at's, so up comes before target;
// both have the same type, and swapping them still compiles.
QJL_G3DCamera *QJL_G3DCameraCreate(s32 kind, FX_fx32 param1, FX_fx32 param2, FX_fx32 param3, FX_fx32 param4,
                                   FX_fx32 nearClip, FX_fx32 farClip, FX_fx32 scaleW, const VEC_Vec *position,
                                   const VEC_Vec *up, const VEC_Vec *target, HeapID heap);
void QJL_G3DCameraFree(QJL_G3DCamera *camera);
void QJL_G3DCameraFlush(const QJL_G3DCamera *camera);
VEC_Vec *QJL_G3DCameraGetLookatPos(const QJL_G3DCamera *camera, VEC_Vec *out);
QJL_G3DCamera *QJL_G3DCameraSetLookatPos(QJL_G3DCamera *camera, const VEC_Vec *v);
VEC_Vec *QJL_G3DCameraGetLookatUpVector(const QJL_G3DCamera *camera, VEC_Vec *out);
QJL_G3DCamera *QJL_G3DCameraSetLookatUpVector(QJL_G3DCamera *camera, const VEC_Vec *v);
VEC_Vec *QJL_G3DCameraGetLookatTarget(const QJL_G3DCamera *camera, VEC_Vec *out);
QJL_G3DCamera *QJL_G3DCameraSetLookatTarget(QJL_G3DCamera *camera, const VEC_Vec *v);
FX_fx32 *QJL_G3DCameraGetProjectionZNear(const QJL_G3DCamera *camera, FX_fx32 *out);
QJL_G3DCamera *QJL_G3DCameraSetProjectionZNear(QJL_G3DCamera *camera, const FX_fx32 *v);
QJL_G3DCamera *QJL_G3DCameraSetProjectionZFar(QJL_G3DCamera *camera, const FX_fx32 *v);
s32 QJL_G3DCameraGetProjectionType(const QJL_G3DCamera *camera);
// The projection has no named fields for these values, just param1 to param4, whose meaning
// depends on kind, so check the projection type first.
QJL_G3DCamera *QJL_G3DCameraPerspectiveSetFOVSin(QJL_G3DCamera *camera, FX_fx32 v);
FX_fx32 *QJL_G3DCameraPerspectiveGetFOVCos(const QJL_G3DCamera *camera, FX_fx32 *out);
QJL_G3DCamera *QJL_G3DCameraPerspectiveSetFOVCos(QJL_G3DCamera *camera, FX_fx32 v);
FX_fx32 *QJL_G3DCameraOrthoGetTop(const QJL_G3DCamera *camera, FX_fx32 *out);
QJL_G3DCamera *QJL_G3DCameraOrthoSetTop(QJL_G3DCamera *camera, FX_fx32 v);
FX_fx32 *QJL_G3DCameraOrthoGetBottom(const QJL_G3DCamera *camera, FX_fx32 *out);
QJL_G3DCamera *QJL_G3DCameraOrthoSetBottom(QJL_G3DCamera *camera, FX_fx32 v);

QJL_G3DLight *QJL_G3DLightCreate(const QJL_G3DLightTable *table, HeapID heap);
void QJL_G3DLightFree(QJL_G3DLight *light);
void QJL_G3DLightFlush(const QJL_G3DLight *light);
// Valid indices are 0 to 3, the length of lights.
VEC_Fx16 *QJL_G3DLightGetDirVector(const QJL_G3DLight *light, u8 index, VEC_Fx16 *out);
QJL_G3DLight *QJL_G3DLightSetDirVector(QJL_G3DLight *light, u8 index, const VEC_Fx16 *direction);
u16 *QJL_G3DLightGetColor(const QJL_G3DLight *light, u8 index, u16 *out);
QJL_G3DLight *QJL_G3DLightSetColor(QJL_G3DLight *light, u8 index, const u16 *color);

} // namespace QZ_NS
