// The field effects' simple 3D records. A model's texture upload waits for
// the vertical blank; a model freed before it cancels it. A member too
// short for a model file loads nothing (the record stays empty and draws
// nothing).
#include "e/simple_3d.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"

#include "e/easy3d.h"
#include "e/heap.h"
#include "e/qjx_3d_render.h"
#include "e/rom_table.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/varc.h"

namespace QZ_NS {

// The pose of a draw that gives none.
QZ_MACHDATA static VEC_Vec sDefaultScale;
VAZ_ROM_TABLE("simple_3d_sDefaultScale", sDefaultScale, "s32*3")
QZ_MACHDATA static MTX_Mtx33 sDefaultRotation;
VAZ_ROM_TABLE("simple_3d_sDefaultRotation", sDefaultRotation, "s32*9")

namespace {

constexpr u32 UPLOAD_PRIORITY = 0xFFFF, RES_HEADER = 16;

void *ReadMember(VARC *archive, u32 member, u32 heapId, BOOL atEnd) {
  const u32 size = archive ? VARC_GetMemberSize(archive, member) : 0;
  // A null archive counts as size 0, so it ends here too and is never read from.
  if (size < RES_HEADER) {
    std::fprintf(stderr, "qzport: vaz: archive %u, member %u: empty or too short; no 3D file\n",
                 archive ? (u32)archive->archiveId : 0u, member);
    return nullptr;
  }
  void *file = atEnd ? Heap_AllocAtEnd(heapId, size) : Heap_Alloc(heapId, size);
  if (!file) {
    QJX_AssertFail();
    return nullptr;
  }
  VARC_ReadWholeMember(archive, member, file);
  return file;
}

void Task_BindTextures(SysTask *task, void *data) {
  auto *model = static_cast<Simple3DModel *>(data);
  // Cleared before the task destroys itself, so that Simple3D_FreeModel can't destroy a task that
  // has already run.
  model->uploadTask = nullptr;
  Simple3D_BindTextures(model);
  SysTask_Destroy(task);
}

void Bind(Simple3DAnim *anim) {
  // Takes the file's first animation. With no file the pointer is null, which
  // Simple3D_CreateAnimObject checks before making an object.
  anim->animation = anim->file ? QVS_G3dGetAnmByIdx(static_cast<const G3dRes *>(anim->file), 0) : nullptr;
}

} // namespace

void Simple3D_InitModel(Simple3DModel *model, void *file, u32 modelIndex) {
  model->file = file;
  // Only the file field is written in this case, so the caller must have zeroed the record, as
  // Simple3D_LoadModelFromArchive does.
  if (!file) return;
  const auto *res = static_cast<const G3dRes *>(file);
  model->modelSet = QVS_G3dGetMdlSet(res);
  model->model = model->modelSet ? QVS_G3dGetMdlByIdx(model->modelSet, modelIndex) : nullptr;
  model->textures = QVS_G3dGetTex(res);
}

void Simple3D_LoadModelFromArchive(Simple3DModel *model, u32 modelIndex, VARC *archive, u32 member, u32 heapId,
                                   BOOL atEnd) {
  std::memset(model, 0, sizeof *model);
  Simple3D_InitModel(model, ReadMember(archive, member, heapId, atEnd), modelIndex);
}

void Simple3D_BindTextures(Simple3DModel *model) {
  // A shortage leaves the model untextured rather than bound to keys of 0.
  if (!model->file || !model->textures || !QJX3dRender_AllocAndLoadTexResources(model->textures)) return;
  QJX3dRender_BindModelSet(static_cast<G3dRes *>(model->file), model->textures);
  model->texturesBound = 1;
}

void Simple3D_BindTexturesOnVBlank(Simple3DModel *model) {
  // A request made while one is pending is dropped, so a model has at most one task. The task
  // keeps the model's address, so the record must not move until the upload has run or the model
  // is freed.
  if (model->uploadTask) return;
  model->uploadTask = SysTask_CreateOnVBlankQueue(Task_BindTextures, model, UPLOAD_PRIORITY);
  if (!model->uploadTask) QJX_AssertFail();
}

void Simple3D_FreeModel(Simple3DModel *model) {
  // A task left pending would later run on a record that has been wiped or whose memory is gone.
  if (model->uploadTask) SysTask_Destroy(model->uploadTask);
  // The same release as the easy 3D model's: its VRAM keys, then its file.
  Easy3DModel same = {model->file, model->modelSet, model->model, model->textures};
  sub_02018068(&same);
  std::memset(model, 0, sizeof *model);
}

void Simple3D_InitAnimOwned(Simple3DAnim *anim, void *file) {
  std::memset(anim, 0, sizeof *anim);
  anim->file = file;
  // This flag alone decides whether Simple3D_FreeAnim frees the file; a shared animation leaves it
  // clear.
  anim->flags = file ? (u32)SIMPLE_3D_ANIM_OWNS_FILE : 0u;
  Bind(anim);
}

void Simple3D_InitAnimShared(Simple3DAnim *anim, void *file) {
  std::memset(anim, 0, sizeof *anim);
  anim->file = file;
  Bind(anim);
}

void Simple3D_InitAnimFromModel(Simple3DAnim *anim, const Simple3DModel *model) {
  // The animation borrows the model's file, so the model must outlive it.
  Simple3D_InitAnimShared(anim, model->file);
}

void Simple3D_LoadAnimFromArchive(Simple3DAnim *anim, VARC *archive, u32 member, u32 heapId, BOOL atEnd) {
  Simple3D_InitAnimOwned(anim, ReadMember(archive, member, heapId, atEnd));
}

void Simple3D_CreateAnimObject(Simple3DAnim *anim, const Simple3DModel *model, u32 heapId) {
  HeapExp_FndInitAllocator(&anim->allocator, heapId, 4);
  // This points into the record itself. A copied or moved record would still refer to the old
  // one's allocator, so keep it in place until the object is freed.
  anim->allocatorSource = &anim->allocator;
  // A file without an animation, or a model without one, animates nothing.
  if (!anim->animation || !model->model) return;
  anim->animObject = QVS_G3dAllocAnmObj(anim->allocatorSource, anim->animation, model->model);
  if (!anim->animObject) QJX_AssertFail();
}

void Simple3D_BindAnimObject(Simple3DAnim *anim, const Simple3DModel *model) {
  if (anim->animObject) QVS_G3dAnmObjInit(anim->animObject, anim->animation, model->model, model->textures);
}

void Simple3D_LoadAndBindAnim(Simple3DAnim *anim, const Simple3DModel *model, VARC *archive, u32 member, u32 heapId,
                              BOOL atEnd) {
  // Loading zeroes the record, so an animation already held must be freed first or its object and
  // file are lost. The order matters after that: the object is built from the loaded animation,
  // and binding needs the object.
  Simple3D_LoadAnimFromArchive(anim, archive, member, heapId, atEnd);
  Simple3D_CreateAnimObject(anim, model, heapId);
  Simple3D_BindAnimObject(anim, model);
}

void Simple3D_FreeAnimObject(Simple3DAnim *anim) {
  // The object goes back to the allocator it came from. Clearing the pointer afterwards makes a
  // second call do nothing.
  if (anim->animObject && anim->allocatorSource) QVS_G3dFreeAnmObj(anim->allocatorSource, anim->animObject);
  anim->animObject = nullptr;
}

void Simple3D_FreeAnim(Simple3DAnim *anim) {
  // The object refers to animation data inside the file, so it goes first. The wipe comes last
  // because it erases the flag and the allocator that the two releases need.
  Simple3D_FreeAnimObject(anim);
  if ((anim->flags & SIMPLE_3D_ANIM_OWNS_FILE) && anim->file) Heap_Free(anim->file);
  std::memset(anim, 0, sizeof *anim);
}

void Simple3D_UpdateAnim(Simple3DAnim *anim, FX_fx32 step, BOOL loop) {
  // Without an object the length is 0, so a forward step reaches the end at once and code waiting
  // for the end doesn't hang.
  const FX_fx32 length = anim->animObject ? QVS_G3dAnmObjGetNumFrame(anim->animObject) : 0;
  FX_fx32 frame = anim->frame + step;
  bool end = false;
  if (step > 0) {
    if (frame >= length) {
      end = true;
      // With a length of 10 frames, a position of 9.5 and a step of 1, the sum 10.5 becomes 0.5
      // when looping and 10 when not. Only one length is taken off, so a step must not exceed the
      // length.
      frame = loop ? frame - length : length;
    }
  } else if (frame <= 0) {
    end = true;
    // Going backward, 0.5 with a step of -1 gives -0.5, which becomes 9.5 of 10 when looping and 0
    // when not. Landing exactly on 0 also counts as the end.
    frame = loop ? length + frame : 0;
  }
  anim->frame = frame;
  if (anim->animObject) QVS_G3dAnmObjSetFrame(anim->animObject, frame);
  // The flag is worked out anew on each update. A looping animation shows it only for the update
  // that wrapped, while one held at its last frame keeps it as further forward steps arrive.
  if (end) anim->flags |= SIMPLE_3D_ANIM_AT_END;
  else anim->flags &= ~SIMPLE_3D_ANIM_AT_END;
}

BOOL Simple3D_AnimReachedEnd(const Simple3DAnim *anim) { return (anim->flags & SIMPLE_3D_ANIM_AT_END) != 0; }

void Simple3D_CreateRenderObject(QVS_G3dRenderObj *renderObj, const Simple3DModel *model) {
  // Zeroing leaves resMdl null when there is no model, and both adding an animation and drawing
  // test that field to skip an empty object.
  std::memset(renderObj, 0, sizeof *renderObj);
  if (model->model) QVS_G3dRenderObjInit(renderObj, model->model);
}

void Simple3D_AddAnimToRenderObject(QVS_G3dRenderObj *renderObj, Simple3DAnim *anim) {
  if (anim->animObject && renderObj->resMdl) QVS_G3dRenderObjAddAnmObj(renderObj, anim->animObject);
}

void Simple3D_CreateRenderObjectWithAnim(QVS_G3dRenderObj *renderObj, const Simple3DModel *model, Simple3DAnim *anim) {
  // This must come first: it zeroes the object, which would drop an animation added earlier.
  Simple3D_CreateRenderObject(renderObj, model);
  Simple3D_AddAnimToRenderObject(renderObj, anim);
}

void Simple3D_DrawRenderObj(QVS_G3dRenderObj *renderObj, const VEC_Vec *position, const VEC_Vec *scale,
                            const MTX_Mtx33 *rotation) {
  // The renderer takes rotation before scale, the reverse of this function's own order.
  if (renderObj->resMdl) QJX3dRender_DrawModel(renderObj, position, rotation, scale);
}

void Simple3D_DrawRenderObjWithPos(QVS_G3dRenderObj *renderObj, const VEC_Vec *position) {
  Simple3D_DrawRenderObj(renderObj, position, &sDefaultScale, &sDefaultRotation);
}

void Simple3D_DrawRenderObjRotationAngles(QVS_G3dRenderObj *renderObj, const VEC_Vec *position, const VEC_Vec *scale,
                                          const u16 *angles) {
  MTX_Mtx33 m, r;
  MTX_Identity33(&m);
  // Each angle is a 16-bit index in which 65536 would be a full turn, so 0x4000 is 90 degrees. The
  // array must hold three of them, for x, y and z.
  MTX_RotX33_(&r, FX_SinIdx(angles[0]), FX_CosIdx(angles[0]));
  MTX_Concat33(&r, &m, &m);
  MTX_RotY33_(&r, FX_SinIdx(angles[1]), FX_CosIdx(angles[1]));
  MTX_Concat33(&r, &m, &m);
  MTX_RotZ33_(&r, FX_SinIdx(angles[2]), FX_CosIdx(angles[2]));
  // Each new rotation is multiplied in on the left, so m ends as Z times Y times X. Swapping the
  // steps would change the pose whenever more than one angle is set.
  MTX_Concat33(&r, &m, &m);
  Simple3D_DrawRenderObj(renderObj, position, scale, &m);
}

} // namespace QZ_NS
