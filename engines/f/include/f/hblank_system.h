// Up to two effects of the overworld that run in every horizontal blank
// of the main display, slot 0 before slot 1, through the engine's one
// horizontal-blank callback.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct HBlankTask;
typedef void (*HBlankTaskFunc)(HBlankTask *task, void *data);

struct HBlankTask {
  u32 active;
  void *data;
  HBlankTaskFunc callback;  // the dummy while free
};

enum : u32 { HBLANK_TASKS = 2 };

struct HBlankSystem {
  u32 active;  // installed as the callback
  HBlankTask tasks[HBLANK_TASKS];
};

HBlankSystem *HBlankSystem_New(u32 heapId);
void HBlankSystem_Init(HBlankSystem *system);
void HBlankSystem_Start(HBlankSystem *system);
void HBlankSystem_Stop(HBlankSystem *system);
void HBlankSystem_Delete(HBlankSystem *system);
// The first free slot taken, or null (a failed check) when both are.
HBlankTask *HBlankSystem_StartTask(HBlankSystem *system, HBlankTaskFunc callback, void *data);
HBlankTask *HBlankSystem_GetAvailableTask(HBlankSystem *system);
void HBlankSystem_HBlankCallback(void *system);
void HBlankTask_Init(HBlankTask *task);
void HBlankTask_Delete(HBlankTask *task);
void HBlankTask_DummyCallback(HBlankTask *task, void *data);

}  // namespace QZ_NS
