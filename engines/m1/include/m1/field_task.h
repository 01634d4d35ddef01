// Field tasks: small timed sequences (camera moves among them) that the
// field's task manager steps once a main frame until each reports done.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct Field;
struct FieldTask;
struct FieldTaskManager;

FieldTaskManager *Field_GetTaskManager(Field *field);
// 0 when the task started at once (no parent).
BOOL FieldTaskManager_AddTask(FieldTaskManager *manager, FieldTask *task, FieldTask *parent);
BOOL FieldTaskManager_IsIdle(FieldTaskManager *manager);

FieldTask *FieldCameraMoveTaskPitch_Callback(Field *field, s32 frames, u16 pitch);
FieldTask *FieldCameraMoveTaskYaw_Callback(Field *field, s32 frames, u16 yaw);
FieldTask *FieldCameraMoveTaskZoom_Create(Field *field, s32 frames, FX_fx32 zoom);
FieldTask *FieldCameraMoveTaskTarget_Create(Field *field, s32 frames, const VEC_Vec *start, const VEC_Vec *end);
FieldTask *FieldCameraMoveTaskTargetOffs_Create(Field *field, s32 frames, const VEC_Vec *offset);

}  // namespace QZ_NS
