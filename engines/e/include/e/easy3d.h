// A few 3D models on a screen without a scene of its own: a model file read
// from an open archive with its textures loaded at the next vertical-blank
// wait, animations bound to it, and render objects placed, scaled, turned
// and shown.
#pragma once
#include "base/qz_types.h"
#include "fnd/fnd_allocator.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "g3d/g3d_obj.h"
#include "g3d/g3d_res.h"

namespace QZ_NS {

struct VARC;

struct Easy3DModel {
  void *file;
  G3dModelSet *modelSet;
  G3dModel *model;
  G3dTextureBlock *tex;
};

struct Easy3DAnim {
  void *file;
  void *anim;
  QVS_G3dAnmObj *anmObj;
  FX_fx32 frame;
  int shared;
};

struct Easy3DObject {
  QVS_G3dRenderObj renderObj;
  VEC_Vec position;
  VEC_Vec scale;
  u32 visible;
  u16 rotation[3];  // about X, Y and Z
};

void sub_02018030(Easy3DModel *model, VARC *archive, u32 member, u32 heapId);
void sub_02018068(Easy3DModel *model);
void sub_020180BC(Easy3DAnim *anim, const Easy3DModel *model, VARC *archive, u32 member, u32 heapId,
                  FndAllocator *allocator);
void sub_020180E8(Easy3DAnim *anim, const Easy3DModel *model, void *animFile, FndAllocator *allocator);
void sub_020180F8(Easy3DAnim *anim, FndAllocator *allocator);
void sub_02018124(Easy3DAnim *anim, FX_fx32 delta);
// True when the frame was clamped at an end.
BOOL sub_0201815C(Easy3DAnim *anim, FX_fx32 delta);
void sub_02018198(Easy3DAnim *anim, FX_fx32 frame);
FX_fx32 sub_020181A0(const Easy3DAnim *anim);
FX_fx32 sub_020181A4(const Easy3DAnim *anim);
void sub_020181B0(Easy3DObject *object, const Easy3DModel *model);
void sub_020181D4(Easy3DObject *object, Easy3DAnim *anim);
void sub_020181E0(Easy3DObject *object, Easy3DAnim *anim);
void sub_020181EC(Easy3DObject *object);
void sub_02018288(Easy3DObject *object, const MTX_Mtx33 *rotation);
void sub_020182A0(Easy3DObject *object, u32 visible);
u32 sub_020182A4(const Easy3DObject *object);
void sub_020182A8(Easy3DObject *object, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void sub_020182B0(const Easy3DObject *object, FX_fx32 *x, FX_fx32 *y, FX_fx32 *z);
void sub_020182C4(Easy3DObject *object, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void sub_020182CC(const Easy3DObject *object, FX_fx32 *x, FX_fx32 *y, FX_fx32 *z);
// Axes past 2 set nothing and read 0.
void sub_020182E0(Easy3DObject *object, u16 angle, u16 axis);
u16 sub_020182EC(const Easy3DObject *object, u16 axis);

} // namespace QZ_NS
