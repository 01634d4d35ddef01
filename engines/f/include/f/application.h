// Applications: three step functions and an optional overlay, run one step
// at a time by a manager, which may itself step further managers; and the
// bookkeeping of the overlays loaded in each memory region.
#pragma once
#include "base/qz_types.h"

#include "f/sys_task.h"

namespace QZ_NS {

struct ApplicationManager;

// A step: only a result of 1 ends it.
typedef int (*ApplicationFunc)(ApplicationManager *manager, int *state);

struct ApplicationManagerTemplate {
  ApplicationFunc init;
  ApplicationFunc main;
  ApplicationFunc exit;
  s32 overlayId;  // -1: none
};

// A manager: a copy of its template, the step it is in, and the
// application's arguments (not owned) and private block (owned).
struct ApplicationManager {
  ApplicationManagerTemplate appTemplate;
  u32 state;  // 0 load the overlay, 1 init, 2 main, 3 exit
  int subState;
  void *args;
  void *data;
  void *unused[2];
};

ApplicationManager *ApplicationManager_New(const ApplicationManagerTemplate *appTemplate, void *args, u32 heapId);
// Frees the record only: neither the private block nor the overlay.
void ApplicationManager_Free(ApplicationManager *manager);
// `size` bytes, not cleared, as the private block.
void *ApplicationManager_NewData(ApplicationManager *manager, u32 size, u32 heapId);
void *ApplicationManager_Data(ApplicationManager *manager);
void ApplicationManager_FreeData(ApplicationManager *manager);
void *ApplicationManager_Args(ApplicationManager *manager);
// One step; 1 once the exit step has finished (the owner then frees it).
BOOL ApplicationManager_Exec(ApplicationManager *manager);

// A main-list task whose parameter block (cleared, of `paramSize` bytes;
// none for 0) lives as long as the task; null when the block can't be had.
SysTask *SysTask_StartAndAllocateParam(SysTaskFunc callback, u32 paramSize, u32 priority, u32 heapId);
void SysTask_FinishAndFreeParam(SysTask *task);

enum : u32 {
  OVERLAY_LOAD_NORMAL = 0,
  OVERLAY_LOAD_NO_INIT = 1,
  OVERLAY_LOAD_NO_INIT_ASYNC = 2,
};

// The overlay regions: main memory, the instruction and the data
// tightly-coupled memories.
enum : u32 {
  OVERLAY_REGION_MAIN = 0,
  OVERLAY_REGION_ITCM = 1,
  OVERLAY_REGION_DTCM = 2,
  OVERLAY_REGIONS = 3,
  OVERLAY_SLOTS = 8,
};

// 1 when the overlay was loaded; 0 when refused (it overlaps a loaded one
// of its region, the region is full, the mode is unknown) or the load failed.
BOOL Overlay_LoadByID(s32 overlayId, u32 mode);
// Unloads it when it is recorded as loaded; else nothing.
void Overlay_UnloadByID(s32 overlayId);
// The region of its load address.
u32 Overlay_GetLoadDestination(s32 overlayId);

} // namespace QZ_NS
