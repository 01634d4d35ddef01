// Field tasks: small timed sequences (camera moves among them) that the
// field's task manager steps once a main frame until each reports done.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m1/heap.h"

namespace QZ_NS {

struct Field;

enum : u32 {
  FIELD_TASK_WAITING = 0,
  FIELD_TASK_RUNNING = 1,
  FIELD_TASK_END = 2,
  FIELD_TASK_SLOTS = 10,
};

// Returns 1 once the task is done.
typedef int (*FieldTaskFunc)(void *work, u32 slot);

struct FieldTask {
  u32 state;
  void *work;
  FieldTaskFunc step;
};

struct FieldTaskManager {
  u32 count;
  FieldTask **tasks;
  FieldTask **parents;  // the task each slot waits for
};

// Waiting, with a cleared work block of workSize bytes the task owns.
FieldTask *FieldTask_Create(HeapID heap, u32 workSize, FieldTaskFunc step);
void FieldTask_Free(FieldTask *task);
void *FieldTask_GetData(FieldTask *task);
u32 FieldTask_GetState(FieldTask *task);
BOOL FieldTask_CheckStateReqEnd(FieldTask *task);
void FieldTask_SetStarted(FieldTask *task);
// A waiting task ended this way never runs; its children still start.
void FieldTask_ReqEnd(FieldTask *task);
// Steps a running task; done moves it to the end state.
void FieldTask_Run(FieldTask *task, u32 slot);

FieldTaskManager *FieldTaskManager_Create(u32 slots, HeapID heap);
void FieldTaskManager_Free(FieldTaskManager *manager);
// 0 when the task started at once (no parent). A full manager drops the task.
BOOL FieldTaskManager_AddTask(FieldTaskManager *manager, FieldTask *task, FieldTask *parent);
void FieldTaskManager_SetTask(FieldTaskManager *manager, u32 slot, FieldTask *task, FieldTask *parent);
void FieldTaskManager_EndTask(FieldTaskManager *manager, u32 slot);
void FieldTaskManager_RunTask(FieldTaskManager *manager, u32 slot);
void FieldTaskManager_UpdateParentControlTransfer(FieldTaskManager *manager, u32 slot);
void FieldTaskManager_UpdateEndTasks(FieldTaskManager *manager, u32 slot);
// Run, hand over to waiting children, then free what ended.
void FieldTaskManager_Update(FieldTaskManager *manager);
u8 FieldTaskManager_GetActiveTaskCount(FieldTaskManager *manager);
BOOL FieldTaskManager_IsIdle(FieldTaskManager *manager);

FieldTaskManager *Field_GetTaskManager(Field *field);

// Camera moves: a set-up frame that reads where the camera is, then the
// frames of the move. None is added to the manager by its create function.
FieldTask *FieldCameraMoveTaskPitch_Callback(Field *field, s32 frames, u16 pitch);
FieldTask *FieldCameraMoveTaskYaw_Callback(Field *field, s32 frames, u16 yaw);
FieldTask *FieldCameraMoveTaskZoom_Create(Field *field, s32 frames, FX_fx32 zoom);
FieldTask *FieldCameraMoveTaskTarget_Create(Field *field, s32 frames, const VEC_Vec *start, const VEC_Vec *end);
FieldTask *FieldCameraMoveTaskTargetOffs_Create(Field *field, s32 frames, const VEC_Vec *offset);

int FieldCameraMoveTaskZoom_Calc(void *work, u32 slot);
int FieldCameraMoveTaskAngle_Callback(void *work, u32 slot);
int FieldCameraTargetMoveTaskTargetOffs_Callback(void *work, u32 slot);
int FieldCameraMoveTaskTarget_Callback(void *work, u32 slot);

}  // namespace QZ_NS
