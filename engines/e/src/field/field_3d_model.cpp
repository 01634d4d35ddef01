// Over the easy 3D records: what differs is where a file comes from and
// who frees it. Textures still wait for the queue after the vertical-blank
// wait, so a model is drawn textured from the frame after its load.
#include "e/field_3d_model.h"

#include <cstring>

#include "e/gfx_loader.h"
#include "e/qjx_3d_render.h"
#include "e/sys_task.h"

namespace QZ_NS {

namespace {
enum : u32 { TEXTURE_TASK_PRIORITY = 1024 };

void UploadTextures(SysTask *task, void *data) {
  auto *model = (Field3dModel *)data;
  // Short of VRAM the model stays untextured rather than bound to no keys.
  if (QJX3dRender_AllocAndLoadTexResources(model->tex)) QJX3dRender_BindModelSet((G3dRes *)model->file, model->tex);
  SysTask_Destroy(task);
}

void TakeFile(Field3dModel *model, void *file) {
  std::memset(model, 0, sizeof *model);
  model->file = file;
  if (!file) return;
  const G3dRes *res = (const G3dRes *)file;
  model->modelSet = QVS_G3dGetMdlSet(res);
  // A set of more than one model (or none) is not one of the field's: it
  // stays without a model and draws nothing.
  model->model = model->modelSet && model->modelSet->dict.numEntry == 1 ? QVS_G3dGetMdlByIdx(model->modelSet, 0) : nullptr;
  model->tex = QVS_G3dGetTex(res);
  if (model->tex) SysTask_CreateOnVWaitQueue(UploadTextures, model, TEXTURE_TASK_PRIORITY);
}

// Binding clears the frame; the field's loads leave it as it was.
void BindKeepingFrame(Field3dModelAnimation *anim, Field3dModel *model, void *file, FndAllocator *allocator,
                      int callerOwns) {
  const FX_fx32 frame = anim->frame;
  sub_020180E8(anim, model, file, allocator);
  anim->shared = callerOwns;
  anim->frame = frame;
}
} // namespace

void Field3dModel_LoadFromFilesystem(Field3dModel *model, u32 archiveId, u32 member, u32 heapId) {
  TakeFile(model, QjxGfxLoader_LoadFromVarc(archiveId, member, FALSE, heapId, FALSE));
}

void ov01_021FBD38(Field3dModel *model, void *file) { TakeFile(model, file); }

void Field3dModel_Unload(Field3dModel *model) { sub_02018068(model); }

void ov01_021FBDFC(Field3dModel *model) {
  model->file = nullptr;
  sub_02018068(model);
}

void Field3dModelAnimation_LoadFromFilesystem(Field3dModelAnimation *anim, Field3dModel *model, u32 archiveId,
                                              u32 member, u32 heapId, FndAllocator *allocator) {
  BindKeepingFrame(anim, model, QjxGfxLoader_LoadFromVarc(archiveId, member, FALSE, heapId, FALSE), allocator, 0);
}

void ov01_021FBE70(Field3dModelAnimation *anim, Field3dModel *model, void *file, FndAllocator *allocator) {
  BindKeepingFrame(anim, model, file, allocator, 1);
}

void Field3dModelAnimation_Unload(Field3dModelAnimation *anim, FndAllocator *allocator) {
  sub_020180F8(anim, allocator);
}

void Field3dModelAnimation_FrameAdvanceAndLoop(Field3dModelAnimation *anim, FX_fx32 delta) {
  sub_02018124(anim, delta);
}

BOOL Field3dModelAnimation_FrameAdvanceAndCheck(Field3dModelAnimation *anim, FX_fx32 delta) {
  return sub_0201815C(anim, delta);
}

void Field3dModelAnimation_FrameSet(Field3dModelAnimation *anim, FX_fx32 frame) { sub_02018198(anim, frame); }
FX_fx32 Field3dModelAnimation_FrameGet(Field3dModelAnimation *anim) { return sub_020181A0(anim); }

void Field3dObject_InitFromModel(Field3dObject *object, Field3dModel *model) { sub_020181B0(object, model); }
void Field3dObject_AddAnimation(Field3dObject *object, Field3dModelAnimation *anim) { sub_020181D4(object, anim); }
void Field3dObject_RemoveAnimation(Field3dObject *object, Field3dModelAnimation *anim) {
  sub_020181E0(object, anim);
}
void Field3dObject_Draw(Field3dObject *object) { sub_020181EC(object); }
void Field3dObject_SetActiveFlag(Field3dObject *object, int drawn) { sub_020182A0(object, (u32)drawn); }
int Field3dObject_GetActiveFlag(Field3dObject *object) { return (int)sub_020182A4(object); }
void Field3dObject_SetPosEx(Field3dObject *object, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  sub_020182A8(object, x, y, z);
}
void Field3dObject_SetPos(Field3dObject *object, const VEC_Vec *position) {
  sub_020182A8(object, position->x, position->y, position->z);
}
void Field3dObject_SetXRotation(Field3dObject *object, u16 angle, u32 index) {
  sub_020182E0(object, angle, (u16)(index < 3 ? index : 3));
}

} // namespace QZ_NS
