// A single 3D model for the screens that show one: the model file with its
// textures in texture memory, an animation bound to it, a render object
// placed, turned and scaled, and the simple 3D pipeline they draw in.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "g3d/g3d_obj.h"

namespace QZ_NS {

struct VARC;

struct Easy3DModel {
  void *resource;
  G3dModelSet *modelSet;
  G3dModel *model;
  G3dTextureBlock *texture;
};

struct Easy3DAnim {
  void *resource;
  void *animation;
  QVS_G3dAnmObj *animationObject;
  FX_fx32 frame;
  u32 notOwned;
};

struct Easy3DObject {
  QVS_G3dRenderObj renderObj;
  VEC_Vec position;
  VEC_Vec scale;
  u32 visible;
  u16 rotation[3];  // about X, Y and Z
};

void Easy3DModel_Load(Easy3DModel *model, u32 archiveId, u32 member, u32 heapId);
void Easy3DModel_LoadFrom(Easy3DModel *model, VARC *archive, u32 member, u32 heapId);
void Easy3DModel_Release(Easy3DModel *model);

void Easy3DAnim_LoadFrom(Easy3DAnim *anim, const Easy3DModel *model, VARC *archive, u32 member, u32 heapId,
                         FndAllocator *allocator);
void Easy3DAnim_LoadFromData(Easy3DAnim *anim, const Easy3DModel *model, void *resource, FndAllocator *allocator);
void Easy3DAnim_Release(Easy3DAnim *anim, FndAllocator *allocator);
void Easy3DAnim_UpdateLooped(Easy3DAnim *anim, FX_fx32 step);
// True when an end was reached.
BOOL Easy3DAnim_Update(Easy3DAnim *anim, FX_fx32 step);
void Easy3DAnim_SetFrame(Easy3DAnim *anim, FX_fx32 frame);
FX_fx32 Easy3DAnim_GetFrame(const Easy3DAnim *anim);
FX_fx32 Easy3DAnim_GetFrameCount(const Easy3DAnim *anim);

void Easy3DObject_Init(Easy3DObject *object, Easy3DModel *model);
void Easy3DObject_AddAnim(Easy3DObject *object, Easy3DAnim *anim);
void Easy3DObject_RemoveAnim(Easy3DObject *object, Easy3DAnim *anim);
void Easy3DObject_Draw(Easy3DObject *object);
void Easy3DObject_DrawRotated(Easy3DObject *object, const MTX_Mtx33 *rotation);
void Easy3DObject_SetVisible(Easy3DObject *object, BOOL visible);
BOOL Easy3DObject_IsVisible(const Easy3DObject *object);
void Easy3DObject_SetPosition(Easy3DObject *object, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void Easy3DObject_GetPosition(const Easy3DObject *object, FX_fx32 *x, FX_fx32 *y, FX_fx32 *z);
void Easy3DObject_SetScale(Easy3DObject *object, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void Easy3DObject_GetScale(const Easy3DObject *object, FX_fx32 *x, FX_fx32 *y, FX_fx32 *z);
void Easy3DObject_SetRotation(Easy3DObject *object, u16 angle, u16 axis);
u16 Easy3DObject_GetRotation(const Easy3DObject *object, u16 axis);

void Easy3D_LoadModelFromPath(u32 heapId, const char *path, G3dModel **model, void **resource);
void Easy3D_LoadModelFromResource(G3dModel **model, void *resource);
void Easy3D_InitRenderObjFromPath(u32 heapId, const char *path, QVS_G3dRenderObj *renderObj, G3dModel **model,
                                  void **resource);
void Easy3D_InitRenderObjFromResource(QVS_G3dRenderObj *renderObj, G3dModel **model, void *resource);
void Easy3D_DrawRenderObj(QVS_G3dRenderObj *renderObj, const VEC_Vec *position, const MTX_Mtx33 *rotation,
                          const VEC_Vec *scale);
void Easy3D_DrawRenderObjSimple(QVS_G3dRenderObj *renderObj, const VEC_Vec *position, const MTX_Mtx33 *rotation,
                                const VEC_Vec *scale);
BOOL Easy3D_IsTextureUploadedToVRAM(const G3dTextureBlock *texture);
// 1 when every part found its place; 0 without a texture or on a shortage.
BOOL Easy3D_UploadTextureToVRAM(G3dTextureBlock *texture);
BOOL Easy3D_BindTextureToResource(void *resource, G3dTextureBlock *texture);
// The plain 3D set-up on main BG0 (priority 1): no fog or edges, alpha
// blending and anti-aliasing, a clear transparent backdrop, the whole view.
void Easy3D_Setup(void);
// The geometry engine started afresh (its matrix stacks empty) with that
// plain state, this shading, buffers swapped with automatic sorting and
// main BG0 shown at this priority.
void Easy3D_Start(u32 shading, u8 bg0Priority);
// A frame's 3D state reset, the active camera's view, identity projection
// and position matrices.
void Easy3D_BeginCameraFrame(void);
void Easy3D_Init(u32 heapId);
void Easy3D_Shutdown(void);

} // namespace QZ_NS
