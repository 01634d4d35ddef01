// The horizontal-blank effects: two slots run in order from the engine's
// one callback. Owners stop the system to take the callback for a while
// and start it again; the slots stay taken meanwhile.
#include "f/hblank_system.h"

#include <cstring>

#include "f/heap.h"
#include "f/services.h"
#include "f/system.h"

namespace QZ_NS {

HBlankSystem *HBlankSystem_New(u32 heapId) {
  auto *system = (HBlankSystem *)Heap_Alloc(heapId, sizeof(HBlankSystem));
  if (system) HBlankSystem_Init(system);
  return system;
}

void HBlankSystem_Init(HBlankSystem *system) {
  std::memset(system, 0, sizeof *system);
  for (HBlankTask &task : system->tasks) HBlankTask_Init(&task);
}

void HBlankSystem_Start(HBlankSystem *system) {
  // Another owner's callback is a failed check; the system counts as
  // installed all the same.
  if (!SetHBlankCallback(HBlankSystem_HBlankCallback, system)) ErrorHandling_AssertFail();
  system->active = 1;
}

void HBlankSystem_Stop(HBlankSystem *system) {
  if (!SetHBlankCallback(nullptr, nullptr)) ErrorHandling_AssertFail();
  system->active = 0;
}

void HBlankSystem_Delete(HBlankSystem *system) {
  if (!system) return;
  if (system->active == 1) HBlankSystem_Stop(system);
  HBlankSystem_Init(system);
  Heap_Free(system);
}

HBlankTask *HBlankSystem_StartTask(HBlankSystem *system, HBlankTaskFunc callback, void *data) {
  HBlankTask *task = HBlankSystem_GetAvailableTask(system);
  if (!task) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  task->data = data;
  task->callback = callback;
  task->active = 1;
  return task;
}

HBlankTask *HBlankSystem_GetAvailableTask(HBlankSystem *system) {
  for (HBlankTask &task : system->tasks)
    if (task.active == 0) return &task;
  return nullptr;
}

void HBlankSystem_HBlankCallback(void *data) {
  auto *system = (HBlankSystem *)data;
  for (HBlankTask &task : system->tasks) task.callback(&task, task.data);
}

void HBlankTask_Init(HBlankTask *task) {
  task->active = 0;
  task->callback = HBlankTask_DummyCallback;
  task->data = nullptr;
}

void HBlankTask_Delete(HBlankTask *task) { HBlankTask_Init(task); }

void HBlankTask_DummyCallback(HBlankTask *, void *) {}

}  // namespace QZ_NS
