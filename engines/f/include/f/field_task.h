// Field tasks: the multi-frame events of the overworld, a stack of step
// functions run once a frame by the field system until each reports done.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct ApplicationManagerTemplate;
struct FieldSystem;
struct FieldTask;

// One step; 1 when the task is done.
typedef BOOL (*FieldTaskFunc)(FieldTask *task);

struct FieldTask {
  FieldTask *prev;  // the caller below, null for the bottom task
  FieldTaskFunc func;
  u32 state;        // 0 at creation and after every jump
  void *env;        // the creator's; not owned
  FieldSystem *fieldSystem;
  u32 *dummy1C;     // a cell allocated and freed with the task
};

// The first task of an empty stack; null, and the stack kept, when a task
// runs already (or the heap is out of room).
FieldTask *FieldSystem_CreateTask(FieldSystem *fieldSystem, FieldTaskFunc func, void *env);
// Pushes a task over the running one, which resumes once it is done; null
// when the heap is out of room (nothing is pushed).
FieldTask *FieldTask_InitCall(FieldTask *task, FieldTaskFunc func, void *env);
// Replaces the task's step and environment and restarts it at state 0.
FieldTask *FieldTask_InitJump(FieldTask *task, FieldTaskFunc func, void *env);
// One frame of the stack; 1 when the whole stack ended in this call.
BOOL FieldTask_Run(FieldSystem *fieldSystem);
BOOL FieldSystem_IsRunningTask(FieldSystem *fieldSystem);
// Calls a task that runs the application in the child slot until it ends.
FieldTask *FieldTask_RunApplication(FieldTask *task, const ApplicationManagerTemplate *appTemplate, void *args);
FieldSystem *FieldTask_GetFieldSystem(FieldTask *task);
void *FieldTask_GetEnv(FieldTask *task);
u32 *FieldTask_GetState(FieldTask *task);
u32 FieldTask_GetDummy1CVal(FieldTask *task);

} // namespace QZ_NS
