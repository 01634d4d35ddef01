// The field task stack: calls push a task over the running one, jumps
// replace a task in place, and a finishing task hands the frame back to its
// caller at once.
#include "f/field_task.h"

#include <cstring>

#include "f/application.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/services.h"

namespace QZ_NS {

namespace {

// Keeps a stack of tasks linked through prev, with the field system's task as its top.
// FieldSystem_CreateTask starts an empty stack, FieldTask_InitCall pushes, FieldTask_InitJump
// rewrites a task in place, and FieldTask_Run calls the top one, whose TRUE means it has finished.
// FieldTask_RunApplication uses the same push to make a task wait for a child application.
struct RunApplicationEnv {
  u32 state;
  const ApplicationManagerTemplate *appTemplate;
  void *args;
};

} // namespace

// Null means nothing was kept: if the second allocation fails, the first is given back. On failure
// env still belongs to the caller.
static FieldTask *NewTask(FieldSystem *fieldSystem, FieldTaskFunc func, void *env) {
  FieldTask *task = (FieldTask *)Heap_AllocAtEnd(HEAP_FIELD_TASKS, sizeof(FieldTask));
  if (!task) return nullptr;
  task->prev = nullptr;
  task->func = func;
  task->state = 0;
  task->env = env;
  task->fieldSystem = fieldSystem;
  task->dummy1C = (u32 *)Heap_AllocAtEnd(HEAP_FIELD_TASKS, sizeof(u32));
  if (!task->dummy1C) {
    Heap_Free(task);
    return nullptr;
  }
  *task->dummy1C = 0;
  return task;
}

FieldTask *FieldSystem_CreateTask(FieldSystem *fieldSystem, FieldTaskFunc func, void *env) {
  if (fieldSystem->task) {
    // Taking the top would orphan the running stack.
    ErrorHandling_AssertFail();
    return nullptr;
  }
  FieldTask *task = NewTask(fieldSystem, func, env);
  if (task) fieldSystem->task = task;
  return task;
}

FieldTask *FieldTask_InitCall(FieldTask *task, FieldTaskFunc func, void *env) {
  FieldTask *called = NewTask(task->fieldSystem, func, env);
  if (!called) return nullptr;
  called->prev = task;
  task->fieldSystem->task = called;
  return called;
}

FieldTask *FieldTask_InitJump(FieldTask *task, FieldTaskFunc func, void *env) {
  // prev is kept, so the new function finishes into the same caller. The old env is not freed
  // here.
  task->func = func;
  task->env = env;
  task->state = 0;
  return task;
}

BOOL FieldTask_Run(FieldSystem *fieldSystem) {
  FieldTask *task = fieldSystem->task;
  if (!task) return FALSE;
  // With B called from A, B returning TRUE is freed and A runs in the same frame. A task that has
  // just pushed another must return FALSE, or its own removal would set the top past the new one.
  while (task->func(task)) {
    FieldTask *prev = task->prev;
    Heap_Free(task->dummy1C);
    Heap_Free(task);
    fieldSystem->task = prev;
    if (!prev) return TRUE;
    task = prev;
  }
  return FALSE;
}

BOOL FieldSystem_IsRunningTask(FieldSystem *fieldSystem) { return fieldSystem->task != nullptr; }

static BOOL RunChildApplication(FieldTask *task) {
  RunApplicationEnv *env = (RunApplicationEnv *)FieldTask_GetEnv(task);
  FieldSystem *fieldSystem = FieldTask_GetFieldSystem(task);
  switch (env->state) {
  case 0:
    FieldSystem_StartChildProcess(fieldSystem, env->appTemplate, env->args);
    env->state = 1;
    return FALSE;
  case 1:
    // Waits for both slots, so a field map that is still closing also holds the caller back.
    if (FieldSystem_IsRunningApplication(fieldSystem)) return FALSE;
    // FieldTask_Run frees the task but not its env, so that happens here; args is left to the
    // caller.
    Heap_Free(env);
    return TRUE;
  default: return FALSE;
  }
}

FieldTask *FieldTask_RunApplication(FieldTask *task, const ApplicationManagerTemplate *appTemplate, void *args) {
  RunApplicationEnv *env = (RunApplicationEnv *)Heap_AllocAtEnd(HEAP_FIELD_TASKS, sizeof(RunApplicationEnv));
  if (!env) return nullptr;
  env->state = 0;
  env->appTemplate = appTemplate;
  env->args = args;
  FieldTask *called = FieldTask_InitCall(task, RunChildApplication, env);
  if (!called) Heap_Free(env);
  return called;
}

FieldSystem *FieldTask_GetFieldSystem(FieldTask *task) { return task->fieldSystem; }
void *FieldTask_GetEnv(FieldTask *task) { return task->env; }
u32 *FieldTask_GetState(FieldTask *task) { return &task->state; }
u32 FieldTask_GetDummy1CVal(FieldTask *task) { return *task->dummy1C; }

} // namespace QZ_NS
