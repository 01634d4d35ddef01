// Models and animations stay whole in main memory: the model set, model,
// texture block and animation are pointers into their files.
#include "f/simple3d.h"

#include <cstring>

#include "base/machine_mem.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_res.h"
#include "gfd/gfd_vram.h"
#include "host/asset.h"

#include "f/easy3d.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sys_task.h"
#include "f/system.h"

namespace QZ_NS {

// The default scale and rotation for the draw functions that do not take their own.
QZ_MACHDATA static VEC_Vec sVecOnes;
QZ_ASSET(QZ_GAME_CODE, "simple3d_sVecOnes", sVecOnes, "s32*3")
QZ_MACHDATA static MTX_Mtx33 sIdentity;
QZ_ASSET(QZ_GAME_CODE, "simple3d_sIdentity", sIdentity, "s32*9")

// ---------------------------------------------------------------- models

void Simple3D_LoadModelFromSet(Simple3DModel *model, u32 modelIndex, VARC *archive, u32 memberIndex, u32 heapID,
                               BOOL allocAtEnd) {
  void *file = LoadMemberFromOpenVARC(archive, memberIndex, FALSE, heapID, allocAtEnd);
  // Clearing comes before the check of the file, so a failed load leaves every pointer null.
  std::memset(model, 0, sizeof(*model));
  model->modelFile = file;
  if (!file) return;
  const G3dRes *res = (const G3dRes *)file;
  model->modelSet = QVS_G3dGetMdlSet(res);
  // The index is checked against the set: with 2 entries only 0 and 1 are accepted. Otherwise the
  // model stays null, which the render object and animation functions test for.
  if (model->modelSet && modelIndex < model->modelSet->dict.numEntry)
    model->model = QVS_G3dGetMdlByIdx(model->modelSet, modelIndex);
  model->texture = QVS_G3dGetTex(res);
}

// A texture that found no memory is left unbound (keys of 0 would point the
// materials at the start of texture memory).
static void Simple3D_BindModelTextureTask(SysTask *task, void *param) {
  Simple3DModel *model = (Simple3DModel *)param;
  if (Easy3D_UploadTextureToVRAM(model->texture)) {
    // Binding writes the texture's place in video memory into the materials, so it can only follow
    // a successful upload.
    if (model->modelSet) QVS_G3dBindMdlSet(model->modelSet, model->texture);
    model->textureBound = 1;
  }
  SysTask_Done(task);
}

// The task keeps a pointer to the record, so the model must stay at the same address until the
// binding has run or Simple3D_FreeModel has cancelled it.
void Simple3D_ScheduleBindModelTexture(Simple3DModel *model) {
  if (!SysTask_ExecuteOnVBlank(Simple3D_BindModelTextureTask, model, 0xFFFF)) ErrorHandling_AssertFail();
}

// A binding still pending would work on the cleared record: it is cancelled.
static void CancelBinding(Simple3DModel *model) {
  SysTaskManager *mgr = gSystem.vBlankTaskMgr;
  if (!mgr) return;
  for (SysTask *t = mgr->sentinel.next; t && t != &mgr->sentinel;) {
    // The successor is read first because SysTask_Done may take the task out of the list. The list
    // is a ring, and the walk ends on coming back to the sentinel.
    SysTask *next = t->next;
    if (t->callback == Simple3D_BindModelTextureTask && t->param == model) SysTask_Done(t);
    t = next;
  }
}

void Simple3D_FreeModel(Simple3DModel *model) {
  // The pending task goes first, then the video memory, then the file. The texture block is a
  // pointer into that file, so its keys must be released while the file is still there.
  CancelBinding(model);
  if (model->texture) {
    u32 texKey = 0, tex4x4Key = 0;
    QVS_G3dTexReleaseTexKey(model->texture, &texKey, &tex4x4Key);
    QVS_GfdFreeTexVram(texKey);
    QVS_GfdFreeTexVram(tex4x4Key);
    QVS_GfdFreePlttVram(QVS_G3dPlttReleasePlttKey(model->texture));
    model->texture = nullptr;
  }
  if (model->modelFile) Heap_Free(model->modelFile);
  // With the record cleared, freeing the same model again finds no texture and no file to release.
  std::memset(model, 0, sizeof(*model));
}

// ---------------------------------------------------------------- animations

void Simple3D_LoadAnimFromOpenVARC(Simple3DAnim *anim, u32 animIndex, VARC *archive, u32 memberIndex, u32 heapID,
                                   BOOL allocAtEnd) {
  void *file = LoadMemberFromOpenVARC(archive, memberIndex, FALSE, heapID, allocAtEnd);
  std::memset(anim, 0, sizeof(*anim));
  anim->animFile = file;
  anim->anim = file ? QVS_G3dGetAnmByIdx((const G3dRes *)file, 0) : nullptr;
  // This flag tells Simple3D_FreeAnimationSet to free the file. Simple3D_LoadFromAllocatedSet
  // leaves it clear, because there the file belongs to someone else.
  if (file) anim->flags |= SIMPLE3D_ANIM_OWNS_FILE;
}

void Simple3D_LoadFromAllocatedSet(Simple3DAnim *anim, void *file, u32 animIndex) {
  std::memset(anim, 0, sizeof(*anim));
  anim->animFile = file;
  anim->anim = file ? QVS_G3dGetAnmByIdx((const G3dRes *)file, 0) : nullptr;
}

void Simple3D_BindModelToAnim(Simple3DAnim *anim, const Simple3DModel *model, u32 heapID) {
  // The allocator is stored in the animation because Simple3D_FreeAnimObject needs the same one to
  // give the object back.
  HeapExp_FndInitAllocator(&anim->allocator, heapID, 4);
  // An animation object needs both an animation and a model. If either is missing, animObj stays
  // null, and the init, bind and free functions then skip it.
  anim->animObj = (anim->anim && model->model) ? QVS_G3dAllocAnmObj(&anim->allocator, anim->anim, model->model)
                                               : nullptr;
  if (!anim->animObj) ErrorHandling_AssertFail();
}

void Simple3D_InitG3DAnimObject(Simple3DAnim *anim, const Simple3DModel *model) {
  if (anim->animObj) QVS_G3dAnmObjInit(anim->animObj, anim->anim, model->model, model->texture);
}

void Simple3D_ApplyAnimCopyToModel(Simple3DAnim *anim, const Simple3DModel *model, const Simple3DAnim *source,
                                   u32 animIndex, u32 heapID) {
  // The copy shares the source's file but has its own object and frame, so both can play at
  // different positions. The source must keep its file loaded for as long as the copy is in use.
  Simple3D_LoadFromAllocatedSet(anim, source->animFile, animIndex);
  Simple3D_BindModelToAnim(anim, model, heapID);
  Simple3D_InitG3DAnimObject(anim, model);
}

void Simple3D_FreeAnimObject(Simple3DAnim *anim) {
  if (!anim->animObj) return;
  QVS_G3dFreeAnmObj(&anim->allocator, anim->animObj);
  anim->animObj = nullptr;
}

void Simple3D_FreeAnimationSet(Simple3DAnim *anim) {
  if (anim->flags & SIMPLE3D_ANIM_OWNS_FILE) {
    Heap_Free(anim->animFile);
    anim->flags &= ~SIMPLE3D_ANIM_OWNS_FILE;
  }
  anim->animFile = nullptr;
  anim->anim = nullptr;
}

void Simple3D_FreeAnimation(Simple3DAnim *anim) {
  // The object goes before the file, since it was made from animation data that lies inside that
  // file.
  Simple3D_FreeAnimObject(anim);
  Simple3D_FreeAnimationSet(anim);
  Simple3D_ZeroOutAnimation(anim);
}

void Simple3D_ZeroOutAnimation(Simple3DAnim *anim) { std::memset(anim, 0, sizeof(*anim)); }

// Adds delta, in the same fixed-point units as the frame count, and handles the end by loopMode: 1
// wraps round, any other value stops at the limit. The return value tells whether this update
// reached an end.
BOOL Simple3D_UpdateAnim(Simple3DAnim *anim, FX_fx32 delta, u32 loopMode) {
  const FX_fx32 count = Simple3D_GetAnimFrameCount(anim);
  BOOL ended = FALSE;
  anim->frame += delta;
  if (delta > 0) {
    if (anim->frame >= count) {
      ended = TRUE;
      // With a count of 10.0, going from 9.5 by 1.0 gives 10.5, which loops to 0.5 or otherwise
      // stays at 10.0. Only one count is taken off, so delta should stay below the count.
      anim->frame = loopMode == 1 ? anim->frame - count : count;
    }
  } else if (anim->frame <= 0) {
    // Backwards, landing exactly on 0 already counts as the end, and looping continues from count.
    // A delta of 0 comes through this branch too.
    ended = TRUE;
    anim->frame = loopMode == 1 ? anim->frame + count : 0;
  }
  if (anim->animObj) QVS_G3dAnmObjSetFrame(anim->animObj, anim->frame);
  // The flag is renewed on every update, so for a looping animation
  // Simple3D_HasAnimationReachedEnd is true only until the next update that does not wrap.
  if (ended)
    anim->flags |= SIMPLE3D_ANIM_AT_END;
  else
    anim->flags &= ~SIMPLE3D_ANIM_AT_END;
  return ended;
}

// Only the stored frame changes. The animation object receives it at the next Simple3D_UpdateAnim,
// after that call has added its delta.
void Simple3D_SetAnimFrame(Simple3DAnim *anim, FX_fx32 frame) { anim->frame = frame; }

FX_fx32 Simple3D_GetAnimFrame(const Simple3DAnim *anim) { return anim->frame; }

FX_fx32 Simple3D_GetAnimFrameCount(const Simple3DAnim *anim) {
  if (!anim->animObj) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return QVS_G3dAnmObjGetNumFrame(anim->animObj);
}

BOOL Simple3D_HasAnimationReachedEnd(const Simple3DAnim *anim) {
  return (anim->flags & SIMPLE3D_ANIM_AT_END) ? TRUE : FALSE;
}

// ---------------------------------------------------------------- render objects

void Simple3D_CreateRenderObject(QVS_G3dRenderObj *renderObj, const Simple3DModel *model) {
  std::memset(renderObj, 0, sizeof(*renderObj));
  // Without a model the render object stays all zero and is not initialised.
  if (model->model) QVS_G3dRenderObjInit(renderObj, model->model);
}

void Simple3D_BindAnimToRenderObj(QVS_G3dRenderObj *renderObj, const Simple3DAnim *anim) {
  if (anim->animObj) QVS_G3dRenderObjAddAnmObj(renderObj, anim->animObj);
}

void Simple3D_CreateRenderObjectWithAnim(QVS_G3dRenderObj *renderObj, const Simple3DModel *model,
                                         const Simple3DAnim *anim) {
  // The render object has to be created first, because creating it clears the record and would
  // drop an animation added earlier.
  Simple3D_CreateRenderObject(renderObj, model);
  Simple3D_BindAnimToRenderObj(renderObj, anim);
}

void Simple3D_DrawRenderObj(QVS_G3dRenderObj *renderObj, const VEC_Vec *position, const VEC_Vec *scale,
                            const MTX_Mtx33 *rotation) {
  // Scale and rotation change places: these functions take scale first, while Easy3D takes
  // rotation first.
  Easy3D_DrawRenderObj(renderObj, position, rotation, scale);
}

void Simple3D_DrawRenderObjWithPos(QVS_G3dRenderObj *renderObj, const VEC_Vec *position) {
  Simple3D_DrawRenderObj(renderObj, position, &sVecOnes, &sIdentity);
}

void Simple3D_DrawRenderObjRotationAngles(QVS_G3dRenderObj *renderObj, const VEC_Vec *position, const VEC_Vec *scale,
                                          const u16 *angles) {
  MTX_Mtx33 m;
  // angles must point to three values, passed on in the order they are stored.
  MTX_Rot33Angles(&m, angles[0], angles[1], angles[2]);
  Simple3D_DrawRenderObj(renderObj, position, scale, &m);
}

void Simple3D_DrawRenderObjWithPosAndRotationAngles(QVS_G3dRenderObj *renderObj, const VEC_Vec *position,
                                                    const u16 *angles) {
  Simple3D_DrawRenderObjRotationAngles(renderObj, position, &sVecOnes, angles);
}

void Simple3D_DrawRenderObjSimple(QVS_G3dRenderObj *renderObj, const VEC_Vec *position, const VEC_Vec *scale,
                                  const MTX_Mtx33 *rotation) {
  Easy3D_DrawRenderObjSimple(renderObj, position, rotation, scale);
}

} // namespace QZ_NS
