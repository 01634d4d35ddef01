// The 3D system's records that cameras and lights are copied into.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

enum : s32 { QJL_G3D_PRJ_PERSP = 0, QJL_G3D_PRJ_FRUSTUM = 1, QJL_G3D_PRJ_ORTHO = 2 };

struct QJL_G3DProjection {
  s32 kind;
  FX_fx32 param1;
  FX_fx32 param2;
  FX_fx32 param3;
  FX_fx32 param4;
  FX_fx32 nearClip;
  FX_fx32 farClip;
  FX_fx32 scaleW;
};

struct QJL_G3DLookAt {
  VEC_Vec position;
  VEC_Vec up;
  VEC_Vec target;
};

struct QJL_G3DLightData {
  VEC_Fx16 direction;
  u16 color;
};
static_assert(sizeof(QJL_G3DLightData) == 8, "a light");

void QJL_G3DSysMtxSetProjection(const QJL_G3DProjection *projection);
void QJL_G3DSysMtxSetViewLookAt(const QJL_G3DLookAt *lookAt);
void QJL_G3DSysLightSet(u8 index, const QJL_G3DLightData *light);

} // namespace QZ_NS
