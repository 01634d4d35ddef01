// The field's tasks: a chain of callbacks, innermost current, each run
// once a frame until it reports itself finished.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct OverlayManagerTemplate;
struct TaskManager;

// Returns TRUE when the task is finished.
typedef BOOL (*TaskFunc)(TaskManager *task);

struct TaskManager {
  TaskManager *parent;
  TaskFunc func;
  u32 state;
  void *env;
  FieldSystem *fieldSystem;
  u32 *eventWord;
};

TaskManager *FieldSystem_CreateTask(FieldSystem *fs, TaskFunc func, void *env);
TaskManager *Task_New(FieldSystem *fs, TaskFunc func, void *env);
void TaskManager_Call(TaskManager *task, TaskFunc func, void *env);
void TaskManager_Jump(TaskManager *task, TaskFunc func, void *env);
BOOL FieldSystem_RunTaskFrame(FieldSystem *fs);
BOOL FieldSystem_TaskIsRunning(FieldSystem *fs);
FieldSystem *TaskManager_GetFieldSystem(TaskManager *task);
void *TaskManager_GetEnvironment(TaskManager *task);
u32 *TaskManager_GetStatePtr(TaskManager *task);
u32 TaskManager_GetEventWord(TaskManager *task);
BOOL FieldSystem_ApplicationIsRunning(FieldSystem *fs);
void FieldSystem_LoadFieldOverlay(FieldSystem *fs);
BOOL FieldSystem_IsFieldMapRunning(FieldSystem *fs);
void CallApplicationAsTask(TaskManager *task, const OverlayManagerTemplate *tmpl, void *args);

} // namespace QZ_NS
