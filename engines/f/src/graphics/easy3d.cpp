// One model on a screen: its textures go to texture memory right after the
// next vertical blank (a task), while a model read by path is placed at
// once by the middleware's default setup.
#include "f/easy3d.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_res.h"
#include "gfd/gfd_vram.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_g2.h"
#include "os/os_init.h"

#include "f/bg_config.h"
#include "f/camera.h"
#include "f/g3d_pipeline.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sys_task.h"
#include "f/system.h"

namespace QZ_NS {

// Loads a model, optionally with animations, and draws it at a position, rotation and scale.
// Loading finds the model and its textures inside the resource and leaves the texture upload to a
// task; animations and objects are then tied to that model, so it must be loaded before them and
// outlive them. Each draw sets the middleware's global base transform anew and then sends the
// render object. Functions that take a path or a raw resource set up textures directly. The
// pipeline pointer is shared by Easy3D_Init and Easy3D_Shutdown alone, so a second Init without a
// Shutdown between them would lose the first pipeline.
QZ_MACHBSS static G3DPipelineBuffers *sEasy3DPipeline;

// ---------------------------------------------------------------- textures

BOOL Easy3D_IsTextureUploadedToVRAM(const G3dTextureBlock *texture) {
  // Either kind of texture counts: a block may hold only normal textures or only 4x4 compressed
  // ones.
  return (texture->texFlag & 1) || (texture->tex4x4Flag & 1);
}

// Reserves texture and palette memory for the block, stores the keys in it and loads the data. It
// is all or nothing: on a shortage whatever was reserved is given back and the result is FALSE.
BOOL Easy3D_UploadTextureToVRAM(G3dTextureBlock *texture) {
  if (!texture) return FALSE;
  // If an allocation fails, the block is left with this 0, as the new keys are stored only after
  // all of them have worked.
  texture->texKey = 0;
  const u32 texSize = QVS_G3dTexGetRequiredSize(texture);
  const u32 tex4x4Size = QVS_G3dTex4x4GetRequiredSize(texture);
  const u32 plttSize = QVS_G3dPlttGetRequiredSize(texture);
  GfdTexKey texKey = 0, tex4x4Key = 0;
  GfdPlttKey plttKey = 0;
  BOOL failed = FALSE;
  // A size of 0 is no failure: nothing is reserved and the key stays 0. Later allocations are
  // tried even after one has failed, so the clean-up has to look at each key.
  if (texSize && !(texKey = QVS_GfdAllocTexVram(texSize, FALSE, 0))) failed = TRUE;
  if (tex4x4Size && !(tex4x4Key = QVS_GfdAllocTexVram(tex4x4Size, TRUE, 0))) failed = TRUE;
  // The 4-colour option as the middleware's own setup reads it.
  if (plttSize && !(plttKey = QVS_GfdAllocPlttVram(plttSize, (texture->plttFlag >> 15) & 1, 0))) failed = TRUE;
  if (failed) {
    if (texKey && QVS_GfdFreeTexVram(texKey) != 0) ErrorHandling_AssertFail();
    if (tex4x4Key && QVS_GfdFreeTexVram(tex4x4Key) != 0) ErrorHandling_AssertFail();
    if (plttKey && QVS_GfdFreePlttVram(plttKey) != 0) ErrorHandling_AssertFail();
    return FALSE;
  }
  QVS_G3dTexSetTexKey(texture, texKey, tex4x4Key);
  QVS_G3dPlttSetPlttKey(texture, plttKey);
  u32 blockSize;
  // The block's size is the second 32-bit word of its header; it tells how much must be flushed.
  std::memcpy(&blockSize, (const u8 *)texture + 4, sizeof blockSize);
  // The loads below take the data from main memory, so cached changes must be written back first.
  DC_FlushRange(texture, blockSize);
  QVS_G3dTexLoad(texture, TRUE);
  QVS_G3dPlttLoad(texture, TRUE);
  return TRUE;
}

// Points the materials at the texture's place in video memory, so the keys must be set before. The
// result is FALSE only without a texture; a resource without models still gives TRUE.
BOOL Easy3D_BindTextureToResource(void *resource, G3dTextureBlock *texture) {
  if (!texture) return FALSE;
  if (G3dModelSet *set = QVS_G3dGetMdlSet((const G3dRes *)resource)) QVS_G3dBindMdlSet(set, texture);
  return TRUE;
}

// ---------------------------------------------------------------- models

// A shortage leaves the model untextured: binding keys of 0 would point
// every material at the start of texture memory.
static void Easy3DModel_BindTexture(SysTask *task, void *param) {
  Easy3DModel *model = (Easy3DModel *)param;
  // If the model was released before this task ran, its texture is null and nothing is uploaded.
  // The Easy3DModel itself must still exist at the same address, since the task holds a plain
  // pointer to it.
  if (Easy3D_UploadTextureToVRAM(model->texture)) Easy3D_BindTextureToResource(model->resource, model->texture);
  // Runs once whether or not the upload worked; there is no second try after a shortage.
  SysTask_Done(task);
}

static void SetUpModel(Easy3DModel *model) {
  if (!model->resource) {
    ErrorHandling_AssertFail();
    return;
  }
  const G3dRes *res = (const G3dRes *)model->resource;
  model->modelSet = QVS_G3dGetMdlSet(res);
  // Only the first model of the set is used. Null is possible and later switches off animation
  // binding and render object setup.
  model->model = model->modelSet ? QVS_G3dGetMdlByIdx(model->modelSet, 0) : nullptr;
  model->texture = QVS_G3dGetTex(res);
  // Until that task has run, the model has no texture memory of its own. A resource without
  // textures needs no task.
  if (model->texture) SysTask_ExecuteAfterVBlank(Easy3DModel_BindTexture, model, 1024);
}

// The model owns the resource it loads; Easy3DModel_Release frees it.
void Easy3DModel_Load(Easy3DModel *model, u32 archiveId, u32 member, u32 heapId) {
  model->resource = LoadMemberFromVARC(archiveId, member, FALSE, heapId, FALSE);
  SetUpModel(model);
}

void Easy3DModel_LoadFrom(Easy3DModel *model, VARC *archive, u32 member, u32 heapId) {
  model->resource = LoadMemberFromOpenVARC(archive, member, FALSE, heapId, FALSE);
  SetUpModel(model);
}

// Gives back the texture memory first and the resource last, because the texture block that holds
// the keys lies inside the resource.
void Easy3DModel_Release(Easy3DModel *model) {
  if (model->texture) {
    u32 texKey = 0, tex4x4Key = 0;
    QVS_G3dTexReleaseTexKey(model->texture, &texKey, &tex4x4Key);
    // A key of 0 means nothing was reserved for that part, so it is skipped.
    if (texKey) QVS_GfdFreeTexVram(texKey);
    if (tex4x4Key) QVS_GfdFreeTexVram(tex4x4Key);
    const u32 plttKey = QVS_G3dPlttReleasePlttKey(model->texture);
    if (plttKey) QVS_GfdFreePlttVram(plttKey);
  }
  if (model->resource) Heap_Free(model->resource);
  // With all pointers null, a second release finds nothing to free.
  std::memset(model, 0, sizeof(*model));
}

// ---------------------------------------------------------------- animations

static void BindAnim(Easy3DAnim *anim, const Easy3DModel *model, FndAllocator *allocator) {
  // Takes the first animation of the resource. The animation object is made only if both the
  // animation and the model exist; otherwise it stays null, which the other functions treat as an
  // animation of length 0.
  anim->animation = anim->resource ? QVS_G3dGetAnmByIdx((const G3dRes *)anim->resource, 0) : nullptr;
  anim->animationObject = nullptr;
  if (anim->animation && model->model) {
    anim->animationObject = QVS_G3dAllocAnmObj(allocator, anim->animation, model->model);
    if (anim->animationObject)
      QVS_G3dAnmObjInit(anim->animationObject, anim->animation, model->model, model->texture);
  }
  anim->frame = 0;
}

void Easy3DAnim_LoadFrom(Easy3DAnim *anim, const Easy3DModel *model, VARC *archive, u32 member, u32 heapId,
                         FndAllocator *allocator) {
  anim->resource = LoadMemberFromOpenVARC(archive, member, FALSE, heapId, FALSE);
  anim->notOwned = FALSE;
  BindAnim(anim, model, allocator);
}

// The caller keeps the resource: it must stay valid as long as the animation is in use, and
// Easy3DAnim_Release will not free it.
void Easy3DAnim_LoadFromData(Easy3DAnim *anim, const Easy3DModel *model, void *resource, FndAllocator *allocator) {
  anim->resource = resource;
  anim->notOwned = TRUE;
  BindAnim(anim, model, allocator);
}

// Needs the same allocator the animation was loaded with. The animation object goes before the
// resource it was made from.
void Easy3DAnim_Release(Easy3DAnim *anim, FndAllocator *allocator) {
  if (anim->animationObject) QVS_G3dFreeAnmObj(allocator, anim->animationObject);
  if (!anim->notOwned && anim->resource) Heap_Free(anim->resource);
  std::memset(anim, 0, sizeof(*anim));
}

static void StoreFrame(Easy3DAnim *anim, FX_fx32 frame) {
  // The frame is stored even without an animation object, so Easy3DAnim_GetFrame gives back what
  // was set.
  anim->frame = frame;
  if (anim->animationObject) QVS_G3dAnmObjSetFrame(anim->animationObject, frame);
}

// Frames are fixed point, 4096 to a frame. With 10 frames (40960), going on by 4096 from 38912
// gives 43008, which wraps to 2048.
void Easy3DAnim_UpdateLooped(Easy3DAnim *anim, FX_fx32 step) {
  const FX_fx32 n = Easy3DAnim_GetFrameCount(anim);
  FX_fx32 frame;
  if (step > 0) {
    // The test for n > 0 avoids a division by zero when there is no animation object.
    frame = n > 0 ? (anim->frame + step) % n : 0;
  } else {
    frame = anim->frame + step;
    // The length is added once only, so a backward step must not be longer than the animation.
    // From 2048, a step of -4096 gives -2048 and wraps to 38912.
    if (frame < 0) frame += n;
  }
  StoreFrame(anim, frame);
}

// Plays once and stops at the ends; TRUE means an end was reached.
BOOL Easy3DAnim_Update(Easy3DAnim *anim, FX_fx32 step) {
  const FX_fx32 n = Easy3DAnim_GetFrameCount(anim);
  BOOL ended = FALSE;
  FX_fx32 frame = anim->frame + step;
  if (step > 0) {
    // Reaching the length counts as the end: with length 40960, 38912 + 4096 is held at 40960 and
    // gives TRUE. Without an animation object the length is 0, so the first forward step from
    // frame 0 ends at once.
    if (frame >= n) {
      frame = n;
      ended = TRUE;
    }
  } else if (frame < 0) {
    frame = 0;
    ended = TRUE;
  }
  StoreFrame(anim, frame);
  return ended;
}

void Easy3DAnim_SetFrame(Easy3DAnim *anim, FX_fx32 frame) { StoreFrame(anim, frame); }

FX_fx32 Easy3DAnim_GetFrame(const Easy3DAnim *anim) { return anim->frame; }

FX_fx32 Easy3DAnim_GetFrameCount(const Easy3DAnim *anim) {
  return anim->animationObject ? QVS_G3dAnmObjGetNumFrame(anim->animationObject) : 0;
}

// ---------------------------------------------------------------- objects

void Easy3DObject_Init(Easy3DObject *object, Easy3DModel *model) {
  // Clears the render object too, so animations have to be added after this call.
  std::memset(object, 0, sizeof(*object));
  // 4096 is 1.0 in fixed point, the model's own size.
  object->scale = {4096, 4096, 4096};
  object->visible = TRUE;
  if (model->model) QVS_G3dRenderObjInit(&object->renderObj, model->model);
}

void Easy3DObject_AddAnim(Easy3DObject *object, Easy3DAnim *anim) {
  if (anim->animationObject) QVS_G3dRenderObjAddAnmObj(&object->renderObj, anim->animationObject);
}

// An added animation stays linked to the render object, so take it off here before
// Easy3DAnim_Release frees it.
void Easy3DObject_RemoveAnim(Easy3DObject *object, Easy3DAnim *anim) {
  if (anim->animationObject) QVS_G3dRenderObjRemoveAnmObj(&object->renderObj, anim->animationObject);
}

void Easy3DObject_Draw(Easy3DObject *object) {
  if (!object->visible) return;
  MTX_Mtx33 m, r;
  // The angles are 16-bit parts of a full turn, 0x4000 being 90 degrees, and index 0, 1 and 2
  // stand for x, y and z.
  MTX_Identity33(&m);
  // R_Y x R_Z x R_X: each turn multiplied on the left of the matrix so far.
  MTX_RotX33_(&r, FX_SinIdx(object->rotation[0]), FX_CosIdx(object->rotation[0]));
  MTX_Concat33(&r, &m, &m);
  MTX_RotZ33_(&r, FX_SinIdx(object->rotation[2]), FX_CosIdx(object->rotation[2]));
  MTX_Concat33(&r, &m, &m);
  MTX_RotY33(&r, FX_SinIdx(object->rotation[1]), FX_CosIdx(object->rotation[1]));
  MTX_Concat33(&r, &m, &m);
  Easy3D_DrawRenderObj(&object->renderObj, &object->position, &m, &object->scale);
}

// Uses the given matrix in place of the object's own angles, which are neither read nor changed.
void Easy3DObject_DrawRotated(Easy3DObject *object, const MTX_Mtx33 *rotation) {
  if (object->visible) Easy3D_DrawRenderObj(&object->renderObj, &object->position, rotation, &object->scale);
}

void Easy3DObject_SetVisible(Easy3DObject *object, BOOL visible) { object->visible = visible; }

BOOL Easy3DObject_IsVisible(const Easy3DObject *object) { return object->visible; }

void Easy3DObject_SetPosition(Easy3DObject *object, FX_fx32 x, FX_fx32 y, FX_fx32 z) { object->position = {x, y, z}; }

void Easy3DObject_GetPosition(const Easy3DObject *object, FX_fx32 *x, FX_fx32 *y, FX_fx32 *z) {
  *x = object->position.x;
  *y = object->position.y;
  *z = object->position.z;
}

void Easy3DObject_SetScale(Easy3DObject *object, FX_fx32 x, FX_fx32 y, FX_fx32 z) { object->scale = {x, y, z}; }

void Easy3DObject_GetScale(const Easy3DObject *object, FX_fx32 *x, FX_fx32 *y, FX_fx32 *z) {
  *x = object->scale.x;
  *y = object->scale.y;
  *z = object->scale.z;
}

// An axis above 2 is ignored, which keeps the write inside the three angles.
void Easy3DObject_SetRotation(Easy3DObject *object, u16 angle, u16 axis) {
  if (axis < 3) object->rotation[axis] = angle;
}

u16 Easy3DObject_GetRotation(const Easy3DObject *object, u16 axis) { return axis < 3 ? object->rotation[axis] : 0; }

// ---------------------------------------------------------------- free functions

void Easy3D_LoadModelFromResource(G3dModel **model, void *resource) {
  const G3dRes *res = (const G3dRes *)resource;
  G3dTextureBlock *texture = QVS_G3dGetTex(res);
  // Skips the setup if the textures are already in video memory, so calling this again on the same
  // resource does not reserve memory twice.
  if (texture && !Easy3D_IsTextureUploadedToVRAM(texture)) {
    u32 fileSize;
    // The third 32-bit word of the resource header is the size of the whole file.
    std::memcpy(&fileSize, (const u8 *)resource + 8, sizeof fileSize);
    DC_FlushRange(resource, fileSize);
    QVS_G3dResDefaultSetup(resource);
  }
  // A caller that only wants the textures set up may pass null.
  if (model) {
    G3dModelSet *set = QVS_G3dGetMdlSet(res);
    *model = set ? QVS_G3dGetMdlByIdx(set, 0) : nullptr;
  }
}

void Easy3D_LoadModelFromPath(u32 heapId, const char *path, G3dModel **model, void **resource) {
  *resource = ReadFileToHeap(heapId, path);
  // On a failed read both outputs are null. Otherwise the caller owns the resource and must keep
  // it as long as the model is used, since the model lies inside it.
  if (!*resource) {
    if (model) *model = nullptr;
    return;
  }
  Easy3D_LoadModelFromResource(model, *resource);
}

void Easy3D_InitRenderObjFromPath(u32 heapId, const char *path, QVS_G3dRenderObj *renderObj, G3dModel **model,
                                  void **resource) {
  Easy3D_LoadModelFromPath(heapId, path, model, resource);
  // Unlike the call above, this needs a model pointer that is not null. If no model was found,
  // renderObj is left as it was.
  if (*model) QVS_G3dRenderObjInit(renderObj, *model);
}

void Easy3D_InitRenderObjFromResource(QVS_G3dRenderObj *renderObj, G3dModel **model, void *resource) {
  if (!model) {
    ErrorHandling_AssertFail();
    return;
  }
  Easy3D_LoadModelFromResource(model, resource);
  if (*model) QVS_G3dRenderObjInit(renderObj, *model);
}

static void SetBase(const VEC_Vec *position, const MTX_Mtx33 *rotation, const VEC_Vec *scale) {
  QVS_G3dGlbSetBaseTrans(position);
  QVS_G3dGlbSetBaseRot(rotation);
  QVS_G3dGlbSetBaseScale(scale);
  // The middleware only collects the values; the flush sends them on, so it must come before the
  // drawing.
  QVS_G3dGlbFlush();
}

void Easy3D_DrawRenderObj(QVS_G3dRenderObj *renderObj, const VEC_Vec *position, const MTX_Mtx33 *rotation,
                          const VEC_Vec *scale) {
  SetBase(position, rotation, scale);
  QVS_G3dDraw(renderObj);
}

void Easy3D_DrawRenderObjSimple(QVS_G3dRenderObj *renderObj, const VEC_Vec *position, const MTX_Mtx33 *rotation,
                                const VEC_Vec *scale) {
  SetBase(position, rotation, scale);
  // Draws just material 0 with shape 0 directly from the model, so it suits models made of one of
  // each; animations added to the render object play no part.
  QVS_G3dDraw1Mat1Shp(renderObj->resMdl, 0, 0, TRUE);
  QVS_G3dGeFlushBuffer();
}

// ---------------------------------------------------------------- the pipeline

void Easy3D_Setup(void) {
  // The 3D picture is shown through background layer 0, so that layer is turned on.
  GXLayers_EngineAToggleLayers(1, 1);
  G2_SetBG0Priority(1);
  G3X_SetShading(0);
  G3X_AntiAlias(TRUE);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(TRUE);
  G3X_EdgeMarking(FALSE);
  G3X_SetFog(FALSE, 0, 0, 0);
  // Black with alpha 0, so layers behind show through where nothing is drawn; 0x7FFF is the
  // farthest depth.
  G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
  G3_ViewPort(0, 0, 255, 191);
}

// A full start for callers that do not go through the pipeline: it resets the 3D hardware and the
// matrix stack first, then makes the same settings as Easy3D_Setup, with shading and layer
// priority chosen by the caller.
void Easy3D_Start(u32 shading, u8 bg0Priority) {
  G3X_Init();
  G3X_InitMtxStack();
  G3X_SetShading(shading);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(TRUE);
  G3X_AntiAlias(TRUE);
  G3X_EdgeMarking(FALSE);
  G3X_SetFog(FALSE, 0, 0, 0);
  G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
  G3_SwapBuffers(0, 0);
  G3_ViewPort(0, 0, 255, 191);
  GXLayers_EngineAToggleLayers(1, TRUE);
  Bg_SetPriority(0, bg0Priority);
}

// Call this before drawing a frame through the camera. It leaves the matrix mode at position and
// vector, with that matrix and the projection matrix at identity.
void Easy3D_BeginCameraFrame(void) {
  G3X_Reset();
  Camera_ComputeViewMatrix();
  G3_MtxMode(0);  // projection
  G3_Identity();
  G3_MtxMode(2);  // position and vector
  G3_Identity();
}

// Easy3D_Setup is handed over as the pipeline's setup function, so its settings go with this
// pipeline.
void Easy3D_Init(u32 heapId) { sEasy3DPipeline = G3DPipeline_InitEx(heapId, 0, 2, 0, 4, Easy3D_Setup); }

void Easy3D_Shutdown(void) {
  if (sEasy3DPipeline) G3DPipelineBuffers_Free(sEasy3DPipeline);
  // Cleared so that a second Shutdown does nothing.
  sEasy3DPipeline = nullptr;
}

} // namespace QZ_NS
