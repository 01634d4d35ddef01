// The field's task chain: a call makes a sub-task current over its caller,
// a jump swaps a task's callback in place, and a finished task hands the
// frame straight back to its caller.
#include "e/field_task.h"

#include <cstdio>

#include "e/field_system.h"
#include "e/heap.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

struct ApplicationTaskEnv {
  u32 step;
  const OverlayManagerTemplate *tmpl;
  void *args;
};

BOOL Task_RunApplicationUntilComplete(TaskManager *task) {
  ApplicationTaskEnv *env = (ApplicationTaskEnv *)TaskManager_GetEnvironment(task);
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  if (env->step == 0) {
    FieldSystem_LaunchApplication(fs, env->tmpl, env->args);
    env->step = 1;
    return FALSE;
  }
  if (FieldSystem_ApplicationIsRunning(fs)) return FALSE;
  Heap_Free(env);
  return TRUE;
}

} // namespace

TaskManager *Task_New(FieldSystem *fs, TaskFunc func, void *env) {
  TaskManager *task = (TaskManager *)Heap_AllocAtEnd(HEAP_FIELD_TASKS, sizeof(TaskManager));
  task->parent = nullptr;
  task->func = func;
  task->state = 0;
  task->env = env;
  task->fieldSystem = fs;
  task->eventWord = (u32 *)Heap_AllocAtEnd(HEAP_FIELD_TASKS, sizeof(u32));
  // Written by the script layer; read as 0 until then.
  *task->eventWord = 0;
  return task;
}

TaskManager *FieldSystem_CreateTask(FieldSystem *fs, TaskFunc func, void *env) {
  if (fs->task) {
    // Taking the current pointer would leave the running chain unrun and
    // its memory held: the new task is refused.
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: vaz: a field task was made while another runs; the new one is dropped\n");
    return nullptr;
  }
  fs->task = Task_New(fs, func, env);
  return fs->task;
}

void TaskManager_Call(TaskManager *task, TaskFunc func, void *env) {
  TaskManager *callee = Task_New(task->fieldSystem, func, env);
  callee->parent = task;
  task->fieldSystem->task = callee;
}

void TaskManager_Jump(TaskManager *task, TaskFunc func, void *env) {
  task->func = func;
  task->env = env;
  task->state = 0;
}

BOOL FieldSystem_RunTaskFrame(FieldSystem *fs) {
  while (fs->task) {
    TaskManager *task = fs->task;
    if (task->func(task) != TRUE) return FALSE;
    // The task that is current now finished (a callback never finishes in
    // the frame it called a sub-task).
    TaskManager *done = fs->task;
    TaskManager *parent = done->parent;
    Heap_Free(done->eventWord);
    Heap_Free(done);
    fs->task = parent;
    if (!parent) return TRUE;
  }
  return FALSE;
}

BOOL FieldSystem_TaskIsRunning(FieldSystem *fs) { return fs->task != nullptr; }
FieldSystem *TaskManager_GetFieldSystem(TaskManager *task) { return task->fieldSystem; }
void *TaskManager_GetEnvironment(TaskManager *task) { return task->env; }
u32 *TaskManager_GetStatePtr(TaskManager *task) { return &task->state; }
u32 TaskManager_GetEventWord(TaskManager *task) { return *task->eventWord; }

BOOL FieldSystem_ApplicationIsRunning(FieldSystem *fs) {
  return FieldSystem_FieldMapAppExists(fs) || FieldSystem_LaunchedAppExists(fs);
}

void FieldSystem_LoadFieldOverlay(FieldSystem *fs) { FieldSystem_LoadFieldOverlayInternal(fs); }
BOOL FieldSystem_IsFieldMapRunning(FieldSystem *fs) { return sub_0203DF8C(fs); }

void CallApplicationAsTask(TaskManager *task, const OverlayManagerTemplate *tmpl, void *args) {
  ApplicationTaskEnv *env = (ApplicationTaskEnv *)Heap_AllocAtEnd(HEAP_FIELD_TASKS, sizeof(ApplicationTaskEnv));
  env->step = 0;
  env->tmpl = tmpl;
  env->args = args;
  TaskManager_Call(task, Task_RunApplicationUntilComplete, env);
}

} // namespace QZ_NS
