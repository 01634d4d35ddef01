// System tasks: a priority-sorted ring per list, its records from a fixed
// pool handed out through a stack of free records (last freed, first reused).
#include "f/sys_task.h"

#include "f/services.h"
#include "f/system.h"

namespace QZ_NS {

// Runs callbacks in priority order from lists that live in one caller-supplied block: the manager,
// then a stack of record pointers, then the records. Adding takes a record from the stack and
// links it into the ring; a pass walks the ring from the sentinel, and deleting unlinks the record
// and pushes it back. The manager's current and nextTask let callbacks add and delete tasks during
// a pass. The size computed here must match the layout SysTaskManager_Init sets up.
u32 SysTaskManager_GetRequiredSize(u32 maxTasks) {
  return (u32)(sizeof(SysTaskManager) + maxTasks * (sizeof(SysTask *) + sizeof(SysTask)));
}

// Linking to the sentinel gives a free record harmless neighbours; applied to the sentinel itself,
// it makes an empty ring.
static void ResetTask(SysTaskManager *manager, SysTask *task) {
  task->manager = manager;
  task->prev = &manager->sentinel;
  task->next = &manager->sentinel;
  task->priority = 0;
  task->param = nullptr;
  task->callback = nullptr;
  task->skipNextRun = 0;
}

SysTaskManager *SysTaskManager_Init(u32 maxTasks, void *memory) {
  if (!memory) {
    // Setting up the header would write through null.
    ErrorHandling_AssertFail();
    return nullptr;
  }
  SysTaskManager *manager = (SysTaskManager *)memory;
  manager->taskStack = (SysTask **)(manager + 1);
  manager->tasks = (SysTask *)(manager->taskStack + maxTasks);
  manager->maxTasks = (u16)maxTasks;
  manager->stackPointer = 0;
  manager->adding = 0;
  // Needs tasks, taskStack and maxTasks set, since it walks the records to fill the stack.
  SysTaskManager_InternalInit(manager);
  return manager;
}

void SysTaskManager_InternalInit(SysTaskManager *manager) {
  for (u32 i = 0; i < manager->maxTasks; i++) {
    ResetTask(manager, &manager->tasks[i]);
    manager->taskStack[i] = &manager->tasks[i];
  }
  manager->stackPointer = 0;
  SysTask *s = &manager->sentinel;
  ResetTask(manager, s);
  manager->current = s;
  manager->nextTask = s;
}

static SysTask *TakeTask(SysTaskManager *manager) {
  // stackPointer counts the records in use; the free ones lie from that slot upwards.
  if (manager->stackPointer == manager->maxTasks) return nullptr;
  return manager->taskStack[manager->stackPointer++];
}

static BOOL FreeTask(SysTaskManager *manager, SysTask *task) {
  if (manager->stackPointer == 0) return FALSE;
  ResetTask(manager, task);
  // With two records in use, the freed one goes into slot 1 and is the next one taken.
  manager->taskStack[--manager->stackPointer] = task;
  return TRUE;
}

static SysTask *InternalAddTask(SysTaskManager *manager, SysTaskFunc callback, void *param, u32 priority) {
  SysTask *task = TakeTask(manager);
  if (!task) return nullptr;
  task->priority = priority;
  task->param = param;
  task->callback = callback;
  // A pass in progress that would still reach the task leaves it for the next.
  SysTask *current = manager->current;
  // While priority 5 runs, a new task of 5 or 7 is marked and skipped once. One of 3 lands before
  // the running task, so this pass does not reach it and it needs no mark. Outside a pass current
  // is the sentinel, whose callback is null.
  task->skipNextRun = current->callback && priority >= current->priority ? 1 : 0;
  SysTask *s = &manager->sentinel;
  for (SysTask *t = s->next; t != s; t = t->next) {
    // Inserting before the first greater priority keeps equal priorities in the order they were
    // added.
    if (t->priority > priority) {
      task->prev = t->prev;
      task->next = t;
      t->prev->next = task;
      t->prev = task;
      // The pass has already chosen its next task; without this it would step over the new one and
      // leave its skip mark set.
      if (t == manager->nextTask) manager->nextTask = task;
      return task;
    }
  }
  if (manager->nextTask == s) manager->nextTask = task;
  task->prev = s->prev;
  task->next = s;
  s->prev->next = task;
  s->prev = task;
  return task;
}

SysTask *SysTaskManager_AddTask(SysTaskManager *manager, SysTaskFunc callback, void *param, u32 priority) {
  // A pass started by an interrupt during the insertion sees this flag and returns, so it never
  // walks half-written links.
  manager->adding = 1;
  SysTask *task = InternalAddTask(manager, callback, param, priority);
  manager->adding = 0;
  return task;
}

void SysTaskManager_ExecuteTasks(SysTaskManager *manager) {
  if (manager->adding) return;
  SysTask *s = &manager->sentinel;
  manager->current = s->next;
  while (manager->current != s) {
    SysTask *task = manager->current;
    // Saved before the callback, because a task that deletes itself has its links reset.
    // SysTask_Delete moves nextTask on if that very task is removed.
    manager->nextTask = task->next;
    if (task->skipNextRun) task->skipNextRun = 0;
    else if (task->callback) task->callback(task, task->param);
    manager->current = manager->nextTask;
  }
  s->callback = nullptr;
}

SysTask *SysTask_Start(SysTaskFunc callback, void *param, u32 priority) {
  return SysTaskManager_AddTask(gSystem.mainTaskMgr, callback, param, priority);
}
// These callbacks run inside the vertical blank interrupt, called from VBlankIntr.
SysTask *SysTask_ExecuteOnVBlank(SysTaskFunc callback, void *param, u32 priority) {
  return SysTaskManager_AddTask(gSystem.vBlankTaskMgr, callback, param, priority);
}
SysTask *SysTask_ExecuteAfterVBlank(SysTaskFunc callback, void *param, u32 priority) {
  return SysTaskManager_AddTask(gSystem.postVBlankTaskMgr, callback, param, priority);
}
SysTask *SysTask_CreateOnPrintQueue(SysTaskFunc callback, void *param, u32 priority) {
  return SysTaskManager_AddTask(gSystem.printTaskMgr, callback, param, priority);
}

void SysTask_Delete(SysTask *task) {
  SysTaskManager *manager = task->manager;
  // The links are read here and in the unlinking below, so FreeTask, which resets them, has to
  // come last.
  if (task == manager->nextTask) manager->nextTask = task->next;
  task->prev->next = task->next;
  task->next->prev = task->prev;
  FreeTask(manager, task);
}

void SysTask_Done(SysTask *task) { SysTask_Delete(task); }

void SysTask_SetCallback(SysTask *task, SysTaskFunc callback) { task->callback = callback; }
void *SysTask_GetParam(SysTask *task) { return task->param; }
u32 SysTask_GetPriority(SysTask *task) { return task->priority; }

} // namespace QZ_NS
