// The task queues: one block each, a ring through the head record, a stack
// of free slots.
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// Runs callbacks in priority order from queues of fixed capacity. Inserting pops a free slot and
// links it into the ring, destroying unlinks it and pushes it back, and SysTaskQueue_RunTasks
// walks the ring from the head until it comes round again. Insertion and destruction both adjust
// nextToRun, so a callback may add tasks or destroy any of them, itself included, during a pass.
void ResetSlot(SysTaskQueue *q, SysTask *t) {
  t->queue = q;
  t->prev = &q->head;
  t->next = &q->head;
  t->priority = 0;
  t->data = nullptr;
  t->callback = nullptr;
  t->skipThisPass = 0;
}

// Whether the slot is in its queue's ring: a reset slot points at the head
// both ways and is no neighbour's neighbour.
bool Linked(const SysTask *t) { return t->prev->next == t && t->next->prev == t && t != &t->queue->head; }

} // namespace

u32 SysTaskQueue_GetArenaSize(u32 capacity) {
  return (u32)(sizeof(SysTaskQueue) + capacity * (sizeof(SysTask *) + sizeof(SysTask)));
}

SysTaskQueue *SysTaskQueue_PlacementNew(u32 capacity, void *block) {
  if (!block) {
    QJX_AssertFail();
    return nullptr;
  }
  auto *q = static_cast<SysTaskQueue *>(block);
  q->capacity = (u16)capacity;
  // The free stack follows the queue record and the slots follow the stack, so the block needs the
  // size SysTaskQueue_GetArenaSize gives for the same capacity.
  q->freeStack = reinterpret_cast<SysTask **>(q + 1);
  q->tasks = reinterpret_cast<SysTask *>(q->freeStack + capacity);
  SysTaskQueue_Init(q);
  return q;
}

void SysTaskQueue_Init(SysTaskQueue *q) {
  ResetSlot(q, &q->head);
  for (u32 i = 0; i < q->capacity; i++) {
    ResetSlot(q, &q->tasks[i]);
    q->freeStack[i] = &q->tasks[i];
  }
  q->used = 0;
  q->locked = 0;
  q->current = &q->head;
  q->nextToRun = &q->head;
}

void SysTaskQueue_RunTasks(SysTaskQueue *q) {
  // A pass that starts while an insertion is relinking the ring is skipped.
  if (q->locked) return;
  q->current = q->head.next;
  while (q->current != &q->head) {
    SysTask *t = q->current;
    // Saved before the callback, because a task that destroys itself has its own links reset to
    // the head.
    q->nextToRun = t->next;
    if (t->skipThisPass) {
      t->skipThisPass = 0;
    } else if (t->callback) {
      t->callback(t, t->data);
    }
    q->current = q->nextToRun;
  }
  q->head.callback = nullptr;
}

SysTask *SysTaskQueue_InsertTask(SysTaskQueue *q, SysTaskFunc callback, void *data, u32 priority) {
  q->locked = 1;
  if (q->used >= q->capacity) {
    q->locked = 0;
    return nullptr;
  }
  SysTask *t = q->freeStack[q->used++];
  t->priority = priority;
  t->data = data;
  t->callback = callback;
  // A task placed behind the running one would be reached in this same pass, so it is marked to
  // wait for the next. With priority 5 running, a new 8 is marked; a new 3 goes in ahead and needs
  // no mark.
  t->skipThisPass = q->current->callback && q->current->priority <= priority ? 1 : 0;
  SysTask *before = q->head.next;
  while (before != &q->head && before->priority <= priority) before = before->next;
  if (before != &q->head) {
    // A marked task right behind the running one has to be visited in this pass to clear its mark,
    // or it would miss the next pass as well.
    if (before == q->nextToRun) q->nextToRun = t;
  } else if (q->nextToRun == &q->head) {
    q->nextToRun = t;
  }
  t->next = before;
  t->prev = before->prev;
  before->prev->next = t;
  before->prev = t;
  q->locked = 0;
  return t;
}

SysTask *SysTask_CreateOnMainQueue(SysTaskFunc callback, void *data, u32 priority) {
  return SysTaskQueue_InsertTask(gSystem.mainQueue, callback, data, priority);
}
SysTask *SysTask_CreateOnVBlankQueue(SysTaskFunc callback, void *data, u32 priority) {
  return SysTaskQueue_InsertTask(gSystem.vBlankQueue, callback, data, priority);
}
SysTask *SysTask_CreateOnPrintQueue(SysTaskFunc callback, void *data, u32 priority) {
  return SysTaskQueue_InsertTask(gSystem.printQueue, callback, data, priority);
}
SysTask *SysTask_CreateOnVWaitQueue(SysTaskFunc callback, void *data, u32 priority) {
  return SysTaskQueue_InsertTask(gSystem.vWaitQueue, callback, data, priority);
}

void SysTask_Destroy(SysTask *t) {
  if (!t->callback) QJX_AssertFail();
  // A task destroyed twice stops here, which keeps its slot from being pushed on the free stack a
  // second time.
  if (!Linked(t)) return;
  SysTaskQueue *q = t->queue;
  if (q->nextToRun == t) q->nextToRun = t->next;
  t->prev->next = t->next;
  t->next->prev = t->prev;
  ResetSlot(q, t);
  if (q->used != 0) q->freeStack[--q->used] = t;
}

void SysTaskQueue_ForEachWithFunc(SysTaskQueue *q, SysTaskFunc callback, void (*visit)(SysTask *, void *)) {
  for (SysTask *t = q->head.next, *next; t != &q->head; t = next) {
    // Read before the visit, so visit may destroy the task it is given.
    next = t->next;
    if (t->callback == callback) visit(t, t->data);
  }
}

void SysTask_SetFunc(SysTask *t, SysTaskFunc callback) { t->callback = callback; }
void *SysTask_GetData(SysTask *t) { return t->data; }
u32 SysTask_GetPriority(SysTask *t) { return t->priority; }

} // namespace QZ_NS
