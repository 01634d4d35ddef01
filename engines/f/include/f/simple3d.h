// A handful of 3D models and animations from an archive, drawn at a given
// position, scale and rotation; textures are bound at the vertical blank.
#pragma once
#include "base/qz_types.h"
#include "fnd/fnd_allocator.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "g3d/g3d_obj.h"

namespace QZ_NS {

// Loads models and animations from archive members and draws them through G3D render objects. A
// model is loaded first, its texture is scheduled for the vertical blank, and an animation, read
// from an archive or taken from a file already in memory, is bound to that model. A render object
// built on the model then gathers animations, and a draw call places it in the scene. Models,
// animations and render objects refer to each other by pointer, so what a render object uses must
// outlive its last draw.
struct VARC;

struct Simple3DModel {
  u32 textureBound;
  void *modelFile;
  G3dModelSet *modelSet;
  G3dModel *model;
  G3dTextureBlock *texture;
};

enum : u32 {
  SIMPLE3D_ANIM_OWNS_FILE = 1 << 0,
  SIMPLE3D_ANIM_AT_END = 1 << 1,
};

struct Simple3DAnim {
  u32 flags;
  // Fixed point with 12 fraction bits: 4096 is one frame, so a delta of 2048 moves the animation
  // by half a frame.
  FX_fx32 frame;
  void *animFile;
  void *anim;
  QVS_G3dAnmObj *animObj;
  // Kept with the animation because the free calls take no heap id and still have to return the
  // anim object's memory to where it came from.
  FndAllocator allocator;
};

void Simple3D_LoadModelFromSet(Simple3DModel *model, u32 modelIndex, VARC *archive, u32 memberIndex, u32 heapID,
                               BOOL allocAtEnd);
void Simple3D_ScheduleBindModelTexture(Simple3DModel *model);
void Simple3D_FreeModel(Simple3DModel *model);

void Simple3D_LoadAnimFromOpenVARC(Simple3DAnim *anim, u32 animIndex, VARC *archive, u32 memberIndex, u32 heapID,
                                   BOOL allocAtEnd);
// The animation points into `file`, which must stay loaded while the animation is used;
// `animIndex` lets one file serve several animations.
void Simple3D_LoadFromAllocatedSet(Simple3DAnim *anim, void *file, u32 animIndex);
void Simple3D_BindModelToAnim(Simple3DAnim *anim, const Simple3DModel *model, u32 heapID);
void Simple3D_InitG3DAnimObject(Simple3DAnim *anim, const Simple3DModel *model);
void Simple3D_ApplyAnimCopyToModel(Simple3DAnim *anim, const Simple3DModel *model, const Simple3DAnim *source,
                                   u32 animIndex, u32 heapID);
void Simple3D_FreeAnimObject(Simple3DAnim *anim);
void Simple3D_FreeAnimationSet(Simple3DAnim *anim);
void Simple3D_FreeAnimation(Simple3DAnim *anim);
void Simple3D_ZeroOutAnimation(Simple3DAnim *anim);
// 1 when an end was reached.
BOOL Simple3D_UpdateAnim(Simple3DAnim *anim, FX_fx32 delta, u32 loopMode);
void Simple3D_SetAnimFrame(Simple3DAnim *anim, FX_fx32 frame);
FX_fx32 Simple3D_GetAnimFrame(const Simple3DAnim *anim);
FX_fx32 Simple3D_GetAnimFrameCount(const Simple3DAnim *anim);
BOOL Simple3D_HasAnimationReachedEnd(const Simple3DAnim *anim);

void Simple3D_CreateRenderObject(QVS_G3dRenderObj *renderObj, const Simple3DModel *model);
// Links the anim object into the render object's list, so it must not be freed while that render
// object is still drawn.
void Simple3D_BindAnimToRenderObj(QVS_G3dRenderObj *renderObj, const Simple3DAnim *anim);
void Simple3D_CreateRenderObjectWithAnim(QVS_G3dRenderObj *renderObj, const Simple3DModel *model,
                                         const Simple3DAnim *anim);
void Simple3D_DrawRenderObj(QVS_G3dRenderObj *renderObj, const VEC_Vec *position, const VEC_Vec *scale,
                            const MTX_Mtx33 *rotation);
void Simple3D_DrawRenderObjWithPos(QVS_G3dRenderObj *renderObj, const VEC_Vec *position);
void Simple3D_DrawRenderObjRotationAngles(QVS_G3dRenderObj *renderObj, const VEC_Vec *position, const VEC_Vec *scale,
                                          const u16 *angles);
void Simple3D_DrawRenderObjWithPosAndRotationAngles(QVS_G3dRenderObj *renderObj, const VEC_Vec *position,
                                                    const u16 *angles);
void Simple3D_DrawRenderObjSimple(QVS_G3dRenderObj *renderObj, const VEC_Vec *position, const VEC_Vec *scale,
                                  const MTX_Mtx33 *rotation);

} // namespace QZ_NS
