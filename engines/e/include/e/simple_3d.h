// The thin layer the field's effects hold a 3D model through: the model
// file with its textures in VRAM, an animation stepped frame by frame, and
// a render object drawn at a position with a scale and a turn.
#pragma once
#include "base/qz_types.h"
#include "fnd/fnd_allocator.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"
#include "g3d/g3d_obj.h"
#include "g3d/g3d_res.h"

namespace QZ_NS {

struct SysTask;
struct VARC;

struct Simple3DModel {
  u32 texturesBound;
  void *file;  // owned
  G3dModelSet *modelSet;
  G3dModel *model;
  G3dTextureBlock *textures;  // none once its VRAM is given back
  SysTask *uploadTask;        // a queued upload, cancelled when the model goes first
};

enum : u32 {
  SIMPLE_3D_ANIM_OWNS_FILE = 1u << 0,
  SIMPLE_3D_ANIM_AT_END = 1u << 1,
};

struct Simple3DAnim {
  u32 flags;
  void *file;
  void *animation;
  QVS_G3dAnmObj *animObject;
  FndAllocator *allocatorSource;
  FX_fx32 frame;
  FndAllocator allocator;  // what the source points at
};

void Simple3D_LoadModelFromArchive(Simple3DModel *model, u32 modelIndex, VARC *archive, u32 member, u32 heapId,
                                   BOOL atEnd);
void Simple3D_InitModel(Simple3DModel *model, void *file, u32 modelIndex);
void Simple3D_BindTextures(Simple3DModel *model);
void Simple3D_BindTexturesOnVBlank(Simple3DModel *model);
void Simple3D_FreeModel(Simple3DModel *model);

void Simple3D_LoadAnimFromArchive(Simple3DAnim *anim, VARC *archive, u32 member, u32 heapId, BOOL atEnd);
void Simple3D_InitAnimOwned(Simple3DAnim *anim, void *file);
void Simple3D_InitAnimShared(Simple3DAnim *anim, void *file);
void Simple3D_InitAnimFromModel(Simple3DAnim *anim, const Simple3DModel *model);
void Simple3D_CreateAnimObject(Simple3DAnim *anim, const Simple3DModel *model, u32 heapId);
void Simple3D_BindAnimObject(Simple3DAnim *anim, const Simple3DModel *model);
void Simple3D_LoadAndBindAnim(Simple3DAnim *anim, const Simple3DModel *model, VARC *archive, u32 member, u32 heapId,
                              BOOL atEnd);
void Simple3D_FreeAnimObject(Simple3DAnim *anim);
void Simple3D_FreeAnim(Simple3DAnim *anim);
void Simple3D_UpdateAnim(Simple3DAnim *anim, FX_fx32 step, BOOL loop);
BOOL Simple3D_AnimReachedEnd(const Simple3DAnim *anim);

void Simple3D_CreateRenderObject(QVS_G3dRenderObj *renderObj, const Simple3DModel *model);
void Simple3D_AddAnimToRenderObject(QVS_G3dRenderObj *renderObj, Simple3DAnim *anim);
void Simple3D_CreateRenderObjectWithAnim(QVS_G3dRenderObj *renderObj, const Simple3DModel *model, Simple3DAnim *anim);

void Simple3D_DrawRenderObj(QVS_G3dRenderObj *renderObj, const VEC_Vec *position, const VEC_Vec *scale,
                            const MTX_Mtx33 *rotation);
void Simple3D_DrawRenderObjWithPos(QVS_G3dRenderObj *renderObj, const VEC_Vec *position);
// Angles about x, y and z, 65536 a turn.
void Simple3D_DrawRenderObjRotationAngles(QVS_G3dRenderObj *renderObj, const VEC_Vec *position, const VEC_Vec *scale,
                                          const u16 *angles);

} // namespace QZ_NS
