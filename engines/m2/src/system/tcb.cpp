// Task lists: QJL_TCB over the caller's memory, QJL_TCBEx with work areas.
#include "m2/tcb.h"

#include <cstring>

#include "m2/print_stream.h"

namespace QZ_NS {

// ---------------------------------------------------------------- QJL_TCB

static void ClearTask(QJL_TCBMgr *mgr, QJL_TCB *t) {
  // The manager is stored in each task so that QJL_TCBRemove needs no more than the task.
  t->mgr = mgr;
  // Applied to the sentinel itself, this makes an empty ring whose next and prev are its own
  // address.
  t->prev = t->next = &mgr->sentinel;
  t->priority = 0;
  t->work = nullptr;
  t->func = nullptr;
  t->skipOnce = 0;
}

// The three parts are counted in the order in which QJL_TCBMgrCreate lays them out: the manager,
// the stack of free pointers, the tasks.
u32 QJL_TCBMgrCalcAllocSize(u32 count) {
  return (u32)(sizeof(QJL_TCBMgr) + count * sizeof(QJL_TCB *) + count * sizeof(QJL_TCB));
}

// The memory must hold QJL_TCBMgrCalcAllocSize(count) bytes and stays the caller's. Nothing is
// allocated here, which is why QJL_TCBMgrDelete has nothing to do.
QJL_TCBMgr *QJL_TCBMgrCreate(u32 count, void *memory) {
  QJL_TCBMgr *mgr = (QJL_TCBMgr *)memory;
  mgr->count = count;
  mgr->used = 0;
  ClearTask(mgr, &mgr->sentinel);
  mgr->freeStack = (QJL_TCB **)(mgr + 1);
  mgr->tasks = (QJL_TCB *)(mgr->freeStack + count);
  for (u32 i = 0; i < count; i++) {
    ClearTask(mgr, &mgr->tasks[i]);
    mgr->freeStack[i] = &mgr->tasks[i];
  }
  mgr->adding = 0;
  mgr->running = &mgr->sentinel;
  mgr->next = &mgr->sentinel;
  return mgr;
}

void QJL_TCBMgrDelete(QJL_TCBMgr *) {}

// Keeps the list in ascending priority, with equal priorities in the order they were added: a new
// 5 goes behind an existing 5 and before a 6. Returns null when all slots are in use.
QJL_TCB *QJL_TCBMgrAddTask(QJL_TCBMgr *mgr, QJL_TCBFunc func, void *work, u32 priority) {
  mgr->adding = 1;
  if (mgr->used >= mgr->count) {
    mgr->adding = 0;
    return nullptr;
  }
  // Stack entries from index `used` upward are the free tasks, so `used` is both the number of
  // live tasks and the place of the next free one.
  QJL_TCB *t = mgr->freeStack[mgr->used++];
  t->priority = priority;
  t->work = work;
  t->func = func;
  // A task added by a running task with an equal or lower priority would still be reached in the
  // same pass. The flag makes the update step over it once, so its first call comes in the next
  // pass.
  t->skipOnce = mgr->running != &mgr->sentinel && priority >= mgr->running->priority;
  QJL_TCB *at = mgr->sentinel.next;
  while (at != &mgr->sentinel && at->priority <= priority) at = at->next;
  // Before `at` (the sentinel: at the end).
  t->next = at;
  t->prev = at->prev;
  at->prev->next = t;
  at->prev = t;
  // The update has already picked `at` as its next step, so the new task must take that place or
  // the walk would miss it and leave skipOnce set.
  if (mgr->next == at) mgr->next = t;
  mgr->adding = 0;
  return t;
}

void QJL_TCBRemove(QJL_TCB *task) {
  QJL_TCBMgr *mgr = task->mgr;
  // A callback may remove the very task the update is about to visit, so the saved step moves on
  // before the links go.
  if (mgr->next == task) mgr->next = task->next;
  task->prev->next = task->next;
  task->next->prev = task->prev;
  if (mgr->used > 0) {
    // Clearing overwrites the links, so it has to follow the unlinking. The slot goes on top of
    // the stack and is the next one handed out.
    ClearTask(mgr, task);
    mgr->freeStack[--mgr->used] = task;
  }
}

void QJL_TCBMgrUpdate(QJL_TCBMgr *mgr) {
  // The flag is set only while QJL_TCBMgrAddTask works, so an update that enters in the middle of
  // it does not walk half-made links.
  if (mgr->adding) return;
  QJL_TCB *t = mgr->sentinel.next;
  while (t != &mgr->sentinel) {
    // The next step is kept in the manager, not in a local, so that adding and removing can
    // correct it while the callback runs. The callback may even remove its own task.
    mgr->next = t->next;
    mgr->running = t;
    if (t->skipOnce) t->skipOnce = 0;
    else if (t->func) t->func(t, t->work);
    t = mgr->next;
  }
  mgr->running = &mgr->sentinel;
  mgr->next = &mgr->sentinel;
}

void QJL_TCBSetCallbackFunc(QJL_TCB *task, QJL_TCBFunc func) { task->func = func; }
void *QJL_TCBGetData(QJL_TCB *task) { return task->work; }

// ---------------------------------------------------------------- QJL_TCBEx

static u32 Stride(const QJL_TCBExMgr *mgr) { return (u32)sizeof(QJL_TCBEx) + ((mgr->inlineSize + 3) & ~3u); }
static void *Inline(QJL_TCBEx *t) { return t + 1; }

// Each slot holds twice workSize bytes behind its header, rounded up to a multiple of four:
// workSize 5 gives an inlineSize of 10 and 12 bytes in the slot.
QJL_TCBExMgr *QJL_TCBExMgrCreate(HeapID heap, HeapID workHeap, u32 count, u32 workSize) {
  QJL_TCBExMgr *mgr = (QJL_TCBExMgr *)QJL_HeapAlloc(heap, sizeof(QJL_TCBExMgr), TRUE);
  mgr->count = count;
  mgr->inlineSize = workSize * 2;
  mgr->workHeap = workHeap;
  mgr->reserved = 0;
  mgr->endRequested = 0;
  mgr->taskMem = (u8 *)QJL_HeapAlloc(heap, count * Stride(mgr), TRUE);
  mgr->sentinel.prev = mgr->sentinel.next = &mgr->sentinel;
  mgr->sentinel.mgr = mgr;
  mgr->running = nullptr;
  mgr->freeHead = nullptr;
  // Pushing from the last slot to the first leaves slot 0 at the head of the free list.
  for (u32 i = count; i-- > 0;) {
    QJL_TCBEx *t = (QJL_TCBEx *)(mgr->taskMem + i * Stride(mgr));
    t->mgr = mgr;
    t->next = mgr->freeHead;
    mgr->freeHead = t;
  }
  return mgr;
}

// Work that fits inlineSize stays in the slot, and a larger one comes from workHeap. Inline work
// is not cleared and may hold a former task's bytes. There is no skipOnce here: a task placed
// behind the running one is called in the same pass.
QJL_TCBEx *QJL_TCBExMgrAddTask(QJL_TCBExMgr *mgr, QJL_TCBExFunc func, u32 workSize, u32 priority) {
  QJL_TCBEx *t = mgr->freeHead;
  if (!t) return nullptr;
  mgr->freeHead = t->next;
  t->priority = priority;
  t->func = func;
  t->heapWork = workSize > mgr->inlineSize ? QJL_HeapAlloc((HeapID)mgr->workHeap, workSize, FALSE) : nullptr;
  QJL_TCBEx *at = mgr->sentinel.next;
  while (at != &mgr->sentinel && at->priority <= priority) at = at->next;
  t->next = at;
  t->prev = at->prev;
  at->prev->next = t;
  at->prev = t;
  return t;
}

static void RemoveEx(QJL_TCBEx *t) {
  QJL_TCBExMgr *mgr = t->mgr;
  t->func = nullptr;
  // Must be read while heapWork is still set, as QJL_TCBExGetData would otherwise give the inline
  // address.
  u8 *data = (u8 *)QJL_TCBExGetData(t);
  PrintStream_Forget(data, data + 1);  // a stream lives in its task's work
  if (t->heapWork) QJL_HeapFree(t->heapWork);
  t->heapWork = nullptr;
  t->prev->next = t->next;
  t->next->prev = t->prev;
  t->next = mgr->freeHead;
  t->prev = nullptr;
  mgr->freeHead = t;
}

// The running task is only marked, because the update still needs its links and the callback may
// still use its work. Any other task is removed at once.
void QJL_TCBExRequestEnd(QJL_TCBEx *task) {
  if (task->mgr->running != task) RemoveEx(task);
  else task->mgr->endRequested = 1;
}

void QJL_TCBExMgrUpdate(QJL_TCBExMgr *mgr) {
  QJL_TCBEx *t = mgr->sentinel.next;
  while (t != &mgr->sentinel) {
    mgr->endRequested = 0;
    mgr->running = t;
    t->func(t, QJL_TCBExGetData(t));
    // Read after the callback, so that tasks it added or removed are taken into account, and
    // before RemoveEx, which reuses the link for the free list.
    QJL_TCBEx *next = t->next;
    if (mgr->endRequested) RemoveEx(t);
    t = next;
  }
  mgr->running = nullptr;
}

void *QJL_TCBExGetData(QJL_TCBEx *task) { return task->heapWork ? task->heapWork : Inline(task); }

void QJL_TCBExMgrFreeTasks(QJL_TCBExMgr *mgr) {
  while (mgr->sentinel.next != &mgr->sentinel) RemoveEx(mgr->sentinel.next);
}

void QJL_TCBExMgrFree(QJL_TCBExMgr *mgr) {
  for (QJL_TCBEx *t = mgr->sentinel.next; t != &mgr->sentinel; t = t->next)
    if (t->heapWork) PrintStream_Forget(t->heapWork, (u8 *)t->heapWork + 1);
  // One range covers the inline work of all slots, while heap work lies outside it and needs the
  // loop above.
  PrintStream_Forget(mgr->taskMem, mgr->taskMem + mgr->count * Stride(mgr));
  QJL_HeapFree(mgr->taskMem);
  QJL_HeapFree(mgr);
}

} // namespace QZ_NS
