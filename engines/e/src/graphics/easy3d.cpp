// Easy3D models, animations and objects. A model's textures go to VRAM in a
// task of the vertical-blank wait after its load; a model file without a
// model, or an animation file without an animation, draws and animates
// nothing.
#include "e/easy3d.h"

#include <cstring>

#include "fx/fx_trig.h"
#include "g3d/g3d_draw.h"
#include "gfd/gfd_vram.h"

#include "e/heap.h"
#include "e/qjx_3d_render.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/varc.h"

namespace QZ_NS {

// Loads models and animations from archives, pairs an animation with a model, and draws objects
// that refer to both. A model has to be loaded before an animation is bound to it or an object is
// set up from it, because both read its model pointer. Textures follow later through this task,
// which runs once and destroys itself. Frames, positions and scales are fixed-point with 4096 as
// 1.0. Missing resources stay null, and the functions here test for that before they call the
// middleware.
static void LoadTextures(SysTask *task, void *data) {
  Easy3DModel *model = (Easy3DModel *)data;
  // A shortage leaves the model untextured rather than bound to keys of 0.
  if (QJX3dRender_AllocAndLoadTexResources(model->tex)) QJX3dRender_BindModelSet((G3dRes *)model->file, model->tex);
  SysTask_Destroy(task);
}

void sub_02018030(Easy3DModel *model, VARC *archive, u32 member, u32 heapId) {
  // Clearing first means a failed read leaves null pointers, which the other functions take as
  // nothing to draw or free.
  std::memset(model, 0, sizeof *model);
  model->file = VARC_AllocAndReadWholeMember(archive, member, heapId);
  if (!model->file) {
    QJX_AssertFail();
    return;
  }
  const G3dRes *res = (const G3dRes *)model->file;
  model->modelSet = QVS_G3dGetMdlSet(res);
  // Only the first model of the file is used.
  model->model = model->modelSet ? QVS_G3dGetMdlByIdx(model->modelSet, 0) : nullptr;
  model->tex = QVS_G3dGetTex(res);
  // The task keeps the model's address, so the structure must stay in place until the task has
  // run.
  if (model->tex) SysTask_CreateOnVWaitQueue(LoadTextures, model, 1024);
}

// Gives back the video memory first, since the keys are read out of the texture resource inside
// the file, and frees the file last.
void sub_02018068(Easy3DModel *model) {
  if (model->tex) {
    u32 texKey = 0, tex4x4Key = 0;
    QVS_G3dTexReleaseTexKey(model->tex, &texKey, &tex4x4Key);
    // A key of 0 means no video memory was assigned, so there is nothing to free.
    if (texKey) QVS_GfdFreeTexVram(texKey);
    if (tex4x4Key) QVS_GfdFreeTexVram(tex4x4Key);
    const u32 plttKey = QVS_G3dPlttReleasePlttKey(model->tex);
    if (plttKey) QVS_GfdFreePlttVram(plttKey);
  }
  if (model->file) Heap_Free(model->file);
  // With every pointer cleared, a second release does nothing.
  std::memset(model, 0, sizeof *model);
}

// Takes the first animation of the file and makes the animation object that links it to the model.
// If either one is missing, anmObj stays null and later steps only keep the frame number.
static void Bind(Easy3DAnim *anim, const Easy3DModel *model, FndAllocator *allocator) {
  anim->anim = anim->file ? QVS_G3dGetAnmByIdx((const G3dRes *)anim->file, 0) : nullptr;
  anim->anmObj = nullptr;
  if (anim->anim && model->model) {
    anim->anmObj = QVS_G3dAllocAnmObj(allocator, anim->anim, model->model);
    if (anim->anmObj) QVS_G3dAnmObjInit(anim->anmObj, anim->anim, model->model, model->tex);
  }
  anim->frame = 0;
}

void sub_020180BC(Easy3DAnim *anim, const Easy3DModel *model, VARC *archive, u32 member, u32 heapId,
                  FndAllocator *allocator) {
  anim->file = VARC_AllocAndReadWholeMember(archive, member, heapId);
  // 0 marks the file as owned by this animation, so sub_020180F8 frees it.
  anim->shared = 0;
  Bind(anim, model, allocator);
}

void sub_020180E8(Easy3DAnim *anim, const Easy3DModel *model, void *animFile, FndAllocator *allocator) {
  anim->file = animFile;
  // 1 marks the file as the caller's: it has to outlive the animation and is not freed with it.
  anim->shared = 1;
  Bind(anim, model, allocator);
}

// Needs the allocator that was given when the animation was bound. The animation object goes
// before the file it was built from.
void sub_020180F8(Easy3DAnim *anim, FndAllocator *allocator) {
  if (anim->anmObj) QVS_G3dFreeAnmObj(allocator, anim->anmObj);
  if (!anim->shared && anim->file) Heap_Free(anim->file);
  std::memset(anim, 0, sizeof *anim);
}

static void Store(Easy3DAnim *anim, FX_fx32 frame) {
  anim->frame = frame;
  if (anim->anmObj) QVS_G3dAnmObjSetFrame(anim->anmObj, frame);
}

FX_fx32 sub_020181A4(const Easy3DAnim *anim) { return anim->anmObj ? QVS_G3dAnmObjGetNumFrame(anim->anmObj) : 0; }

// Advances in a loop. With 10 frames (40960), frame 9 plus 2 gives 45056 % 40960 = 4096, frame 1.
void sub_02018124(Easy3DAnim *anim, FX_fx32 delta) {
  const FX_fx32 n = sub_020181A4(anim);
  FX_fx32 frame;
  if (delta > 0) {
    // An animation of no frames stays at 0.
    frame = n > 0 ? (anim->frame + delta) % n : 0;
  } else {
    frame = anim->frame + delta;
    // The length is added once, which covers a backward step of up to one length: from 0, a step
    // of -4096 lands on 36864, frame 9.
    if (frame < 0) frame += n;
  }
  Store(anim, frame);
}

// Plays to an end and stops there, returning TRUE once the limit cuts in. Going forward, landing
// exactly on the length counts; going backward, landing exactly on 0 does not.
BOOL sub_0201815C(Easy3DAnim *anim, FX_fx32 delta) {
  const FX_fx32 n = sub_020181A4(anim);
  FX_fx32 frame = anim->frame + delta;
  BOOL clamped = FALSE;
  if (delta > 0) {
    if (frame >= n) frame = n, clamped = TRUE;
  } else if (frame < 0) {
    frame = 0, clamped = TRUE;
  }
  Store(anim, frame);
  return clamped;
}

// Sets the frame as given, without wrapping or clamping it to the length.
void sub_02018198(Easy3DAnim *anim, FX_fx32 frame) { Store(anim, frame); }
FX_fx32 sub_020181A0(const Easy3DAnim *anim) { return anim->frame; }

void sub_020181B0(Easy3DObject *object, const Easy3DModel *model) {
  std::memset(object, 0, sizeof *object);
  // Without a model the render object stays zeroed, and sub_02018288 draws nothing for it.
  if (model->model) QVS_G3dRenderObjInit(&object->renderObj, model->model);
  object->visible = 1;
  // 4096 is 1.0 on each axis. The zeroes left by the clearing would shrink the model to a point.
  object->scale = {4096, 4096, 4096};
}

void sub_020181D4(Easy3DObject *object, Easy3DAnim *anim) {
  if (anim->anmObj) QVS_G3dRenderObjAddAnmObj(&object->renderObj, anim->anmObj);
}

void sub_020181E0(Easy3DObject *object, Easy3DAnim *anim) {
  if (anim->anmObj) QVS_G3dRenderObjRemoveAnmObj(&object->renderObj, anim->anmObj);
}

// Uses the caller's matrix in place of the object's own angles.
void sub_02018288(Easy3DObject *object, const MTX_Mtx33 *rotation) {
  if (object->visible && object->renderObj.resMdl)
    QJX3dRender_DrawModel(&object->renderObj, &object->position, rotation, &object->scale);
}

// Rebuilds the matrix from the three stored angles at each draw. An angle is a 16-bit index in
// which 65536 would be a full turn, so 0x4000 is 90 degrees.
void sub_020181EC(Easy3DObject *object) {
  MTX_Mtx33 m, r;
  MTX_Identity33(&m);
  // RotY x RotZ x RotX: each turn multiplied on the left of the matrix so far.
  MTX_RotX33_(&r, FX_SinIdx(object->rotation[0]), FX_CosIdx(object->rotation[0]));
  MTX_Concat33(&r, &m, &m);
  MTX_RotZ33_(&r, FX_SinIdx(object->rotation[2]), FX_CosIdx(object->rotation[2]));
  MTX_Concat33(&r, &m, &m);
  MTX_RotY33_(&r, FX_SinIdx(object->rotation[1]), FX_CosIdx(object->rotation[1]));
  MTX_Concat33(&r, &m, &m);
  sub_02018288(object, &m);
}

void sub_020182A0(Easy3DObject *object, u32 visible) { object->visible = visible; }
u32 sub_020182A4(const Easy3DObject *object) { return object->visible; }
void sub_020182A8(Easy3DObject *object, FX_fx32 x, FX_fx32 y, FX_fx32 z) { object->position = {x, y, z}; }
void sub_020182B0(const Easy3DObject *object, FX_fx32 *x, FX_fx32 *y, FX_fx32 *z) {
  *x = object->position.x, *y = object->position.y, *z = object->position.z;
}
void sub_020182C4(Easy3DObject *object, FX_fx32 x, FX_fx32 y, FX_fx32 z) { object->scale = {x, y, z}; }
void sub_020182CC(const Easy3DObject *object, FX_fx32 *x, FX_fx32 *y, FX_fx32 *z) {
  *x = object->scale.x, *y = object->scale.y, *z = object->scale.z;
}
// Axis 0 is X, 1 is Y and 2 is Z. Other values are ignored here and read back as 0.
void sub_020182E0(Easy3DObject *object, u16 angle, u16 axis) {
  if (axis < 3) object->rotation[axis] = angle;
}
u16 sub_020182EC(const Easy3DObject *object, u16 axis) { return axis < 3 ? object->rotation[axis] : 0; }

} // namespace QZ_NS
