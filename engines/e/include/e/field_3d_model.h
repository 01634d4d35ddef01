// The field's free-standing 3D things (cut-scene props, gym walls, 3D
// effects): a model with its textures, its animations with their frames,
// and objects drawn at a position, turn and scale. The records are the
// easy 3D ones; these read their files by archive id or take them from
// the caller.
#pragma once
#include "base/qz_types.h"
#include "fnd/fnd_allocator.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

#include "e/easy3d.h"

namespace QZ_NS {

using Field3dModel = Easy3DModel;
// `shared` set: the caller owns the file.
using Field3dModelAnimation = Easy3DAnim;
// `visible` is the drawn flag.
using Field3dObject = Easy3DObject;

void Field3dModel_LoadFromFilesystem(Field3dModel *model, u32 archiveId, u32 member, u32 heapId);
// The caller keeps the file.
void ov01_021FBD38(Field3dModel *model, void *file);
void Field3dModel_Unload(Field3dModel *model);
// Gives the VRAM back and leaves the file to its caller.
void ov01_021FBDFC(Field3dModel *model);
void Field3dModelAnimation_LoadFromFilesystem(Field3dModelAnimation *anim, Field3dModel *model, u32 archiveId,
                                              u32 member, u32 heapId, FndAllocator *allocator);
void ov01_021FBE70(Field3dModelAnimation *anim, Field3dModel *model, void *file, FndAllocator *allocator);
void Field3dModelAnimation_Unload(Field3dModelAnimation *anim, FndAllocator *allocator);
void Field3dModelAnimation_FrameAdvanceAndLoop(Field3dModelAnimation *anim, FX_fx32 delta);
// True when an end was reached.
BOOL Field3dModelAnimation_FrameAdvanceAndCheck(Field3dModelAnimation *anim, FX_fx32 delta);
void Field3dModelAnimation_FrameSet(Field3dModelAnimation *anim, FX_fx32 frame);
FX_fx32 Field3dModelAnimation_FrameGet(Field3dModelAnimation *anim);
void Field3dObject_InitFromModel(Field3dObject *object, Field3dModel *model);
void Field3dObject_AddAnimation(Field3dObject *object, Field3dModelAnimation *anim);
void Field3dObject_RemoveAnimation(Field3dObject *object, Field3dModelAnimation *anim);
void Field3dObject_Draw(Field3dObject *object);
void Field3dObject_SetActiveFlag(Field3dObject *object, int drawn);
int Field3dObject_GetActiveFlag(Field3dObject *object);
void Field3dObject_SetPosEx(Field3dObject *object, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void Field3dObject_SetPos(Field3dObject *object, const VEC_Vec *position);
// Index 0 turns about X, 1 about Y, 2 about Z.
void Field3dObject_SetXRotation(Field3dObject *object, u16 angle, u32 index);

} // namespace QZ_NS
