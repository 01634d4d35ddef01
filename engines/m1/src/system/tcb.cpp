// The task managers: a ring of tasks sorted by priority, run once per
// update; slots from a fixed stack (QJL_TCB) or a free list (QJL_TCBEx).
#include "m1/tcb.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/heap.h"

namespace QZ_NS {

// Runs callbacks in rising order of priority from a circular list whose head is a dummy task, so
// an empty ring is a head linked to itself. QJL_TCB lives in memory the caller supplies and holds
// a pointer to the caller's work, while QJL_TCBEx takes its slots from a heap and supplies the
// work area itself. Both let a callback add or remove tasks during an update, but they differ in
// when a new task first runs and when a task that ends itself leaves the ring.
QZ_MACHDATA char tcb_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "tcb_sFileName", tcb_sFileName, "u8")

// Puts `t` before the first task of the ring whose priority is greater
// (before the head when none is); returns the task it went before.
template <typename Task> static Task *InsertByPriority(Task *head, Task *t, u32 priority) {
  // Equal priorities keep the order in which they were added: a new 5 in a ring of 1, 5, 9 goes
  // just before the 9.
  Task *at = head->next;
  while (at != head && at->priority <= priority) at = at->next;
  t->prev = at->prev;
  t->next = at;
  at->prev->next = t;
  at->prev = t;
  return at;
}

// ---------------------------------------------------------------- QJL_TCB

static void ResetTask(QJL_TCBMgr *mgr, QJL_TCB *t) {
  t->mgr = mgr;
  // A free slot points to the head but the head doesn't point back, which is how QJL_TCBRemove
  // recognises it.
  t->prev = t->next = &mgr->head;
  t->priority = 0;
  t->work = nullptr;
  t->func = nullptr;
  t->skipOnce = 0;
}

u32 QJL_TCBMgrCalcAllocSize(u32 count) { return sizeof(QJL_TCBMgr) + count * (sizeof(QJL_TCB *) + sizeof(QJL_TCB)); }

QJL_TCBMgr *QJL_TCBMgrCreate(u32 count, void *memory) {
  QJL_TCBMgr *mgr = (QJL_TCBMgr *)memory;
  // The caller's block holds the manager, then the pointer stack, then the tasks. It must have the
  // size QJL_TCBMgrCalcAllocSize gives for the same count.
  mgr->stack = (QJL_TCB **)(mgr + 1);
  mgr->tasks = (QJL_TCB *)(mgr->stack + count);
  mgr->capacity = count;
  mgr->used = 0;
  mgr->adding = 0;
  for (u32 i = 0; i < count; i++) {
    ResetTask(mgr, &mgr->tasks[i]);
    mgr->stack[i] = &mgr->tasks[i];
  }
  ResetTask(mgr, &mgr->head);
  mgr->head.prev = mgr->head.next = &mgr->head;
  mgr->current = &mgr->head;
  mgr->next = &mgr->head;
  return mgr;
}

void QJL_TCBMgrDelete(QJL_TCBMgr *) {}

QJL_TCB *QJL_TCBMgrAddTask(QJL_TCBMgr *mgr, QJL_TCBFunc func, void *work, u32 priority) {
  mgr->adding = 1;
  if (mgr->used == mgr->capacity) {
    mgr->adding = 0;
    return nullptr;
  }
  // Entries from used upwards are the free slots; QJL_TCBRemove puts a slot back just below that
  // mark.
  QJL_TCB *t = mgr->stack[mgr->used++];
  t->priority = priority;
  t->work = work;
  t->func = func;
  // A task added by a running callback at the same or a later priority lands ahead of the walk, so
  // it sits out this update and first runs in the next. Outside an update current is the head,
  // which has no function, and nothing is skipped.
  t->skipOnce = mgr->current->func && mgr->current->priority <= priority;
  // Put before the run's next task, it becomes the run's next.
  if (mgr->next == InsertByPriority(&mgr->head, t, priority)) mgr->next = t;
  mgr->adding = 0;
  return t;
}

void QJL_TCBRemove(QJL_TCB *task) {
  QJL_TCBMgr *mgr = task->mgr;
  // A task already removed is in no ring: removing it again would push its
  // slot twice and hand one record to two tasks.
  if (task == &mgr->head || task->prev->next != task) return;
  // Moves the walk past a task that is removed just before its turn.
  if (mgr->next == task) mgr->next = task->next;
  task->prev->next = task->next;
  task->next->prev = task->prev;
  ResetTask(mgr, task);
  if (mgr->used == 0) return;
  mgr->stack[--mgr->used] = task;
}

void QJL_TCBMgrUpdate(QJL_TCBMgr *mgr) {
  // Keeps the walk off a ring that QJL_TCBMgrAddTask is still linking.
  if (mgr->adding) return;
  mgr->current = mgr->head.next;
  while (mgr->current != &mgr->head) {
    QJL_TCB *t = mgr->current;
    // The successor is held in the manager, not in a local, so that adds and removals made by the
    // callback can correct it. It is read before the call because a task that removes itself loses
    // its links.
    mgr->next = t->next;
    if (t->skipOnce) t->skipOnce = 0;
    else if (t->func) t->func(t, t->work);
    mgr->current = mgr->next;
  }
  mgr->head.func = nullptr;
  mgr->next = &mgr->head;
}

void *QJL_TCBGetData(QJL_TCB *task) { return task->work; }

// ---------------------------------------------------------------- QJL_TCBEx

static u32 Stride(const QJL_TCBExMgr *mgr) { return sizeof(QJL_TCBEx) + ((mgr->inlineSize + 3) & ~3u); }
static QJL_TCBEx *Slot(QJL_TCBExMgr *mgr, u32 i) { return (QJL_TCBEx *)(mgr->tasks + i * Stride(mgr)); }

static void ResetEx(QJL_TCBExMgr *mgr, QJL_TCBEx *t) {
  t->mgr = mgr;
  t->prev = t->next = &mgr->head;
  t->priority = 0;
  t->block = nullptr;
  t->func = nullptr;
}

QJL_TCBExMgr *QJL_TCBExMgrCreate(HeapID mgrHeap, HeapID workHeap, u32 count, u32 workSize) {
  QJL_TCBExMgr *mgr = (QJL_TCBExMgr *)QJL_HeapAllocate(mgrHeap, sizeof(QJL_TCBExMgr), FALSE, tcb_sFileName, __LINE__);
  mgr->count = count;
  mgr->inlineSize = workSize * 2;
  mgr->workHeap = workHeap;
  mgr->reserved = 0;
  mgr->endRequest = 0;
  // Stride reads inlineSize, so that field must be set before this line.
  mgr->tasks = (u8 *)QJL_HeapAllocate(mgrHeap, count * Stride(mgr), FALSE, tcb_sFileName, __LINE__);
  mgr->freeList = nullptr;
  for (u32 i = 0; i < count; i++) {
    QJL_TCBEx *t = Slot(mgr, i);
    ResetEx(mgr, t);
    t->prev = nullptr;
    t->next = mgr->freeList;
    if (mgr->freeList) mgr->freeList->prev = t;
    mgr->freeList = t;
  }
  ResetEx(mgr, &mgr->head);
  mgr->current = nullptr;
  return mgr;
}

QJL_TCBEx *QJL_TCBExMgrAddTask(QJL_TCBExMgr *mgr, QJL_TCBExFunc func, u32 workSize, u32 priority) {
  QJL_TCBEx *t = mgr->freeList;
  if (!t) return nullptr;
  mgr->freeList = t->next;
  if (mgr->freeList) mgr->freeList->prev = nullptr;
  t->priority = priority;
  t->func = func;
  // Work up to inlineSize sits right behind the task record; only larger work gets its own block.
  // With a manager workSize of 10, requests up to 20 bytes need no allocation.
  t->block = workSize > mgr->inlineSize ? QJL_HeapAllocate(mgr->workHeap, workSize, FALSE, tcb_sFileName, __LINE__)
                                        : nullptr;
  InsertByPriority(&mgr->head, t, priority);
  return t;
}

// Whether the task is in its manager's ring of active tasks.
static bool Active(QJL_TCBEx *task) {
  QJL_TCBExMgr *mgr = task->mgr;
  for (QJL_TCBEx *t = mgr->head.next; t != &mgr->head; t = t->next)
    if (t == task) return true;
  return false;
}

static void QJL_TCBExRemove(QJL_TCBEx *task) {
  // A task already ended stays off both lists: freed twice it would be
  // handed out twice.
  if (!Active(task)) return;
  QJL_TCBExMgr *mgr = task->mgr;
  task->func = nullptr;
  if (task->block) QJL_HeapFree(task->block);
  task->block = nullptr;
  task->prev->next = task->next;
  task->next->prev = task->prev;
  task->prev = nullptr;
  task->next = mgr->freeList;
  if (mgr->freeList) mgr->freeList->prev = task;
  mgr->freeList = task;
}

void QJL_TCBExMgrUpdate(QJL_TCBExMgr *mgr) {
  mgr->current = mgr->head.next;
  while (mgr->current != &mgr->head) {
    QJL_TCBEx *t = mgr->current;
    // Cleared for each task, so a request ends only the task that made it. Removal waits until the
    // callback returns, which keeps its work data valid until then.
    mgr->endRequest = 0;
    if (t->func) t->func(t, QJL_TCBExGetData(t));
    if (mgr->endRequest) {
      // Must be read before the removal, which reuses the link for the free list.
      QJL_TCBEx *next = t->next;
      QJL_TCBExRemove(t);
      mgr->current = next;
    } else {
      // Read after the callback, so a task it added further along the ring runs in this same
      // update.
      mgr->current = t->next;
    }
  }
  mgr->current = nullptr;
}

void *QJL_TCBExGetData(QJL_TCBEx *task) { return task->block ? task->block : (void *)(task + 1); }

void QJL_TCBExRequestEnd(QJL_TCBEx *task) {
  // Any task but the running one is removed at once, and its separate work block, if it has one,
  // is freed with it.
  if (task->mgr->current != task) QJL_TCBExRemove(task);
  else task->mgr->endRequest = 1;
}

void QJL_TCBExSetCallbackFunc(QJL_TCBEx *task, QJL_TCBExFunc func) { task->func = func; }

void QJL_TCBExMgrFreeTasks(QJL_TCBExMgr *mgr) {
  while (mgr->head.next != &mgr->head) QJL_TCBExRemove(mgr->head.next);
}

void QJL_TCBExMgrFree(QJL_TCBExMgr *mgr) {
  // Frees only the slots and the manager. Work blocks of active tasks come from another
  // allocation, so QJL_TCBExMgrFreeTasks must run first.
  QJL_HeapFree(mgr->tasks);
  QJL_HeapFree(mgr);
}

} // namespace QZ_NS
