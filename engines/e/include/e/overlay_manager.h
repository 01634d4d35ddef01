// The loaded overlays of the three memory regions, and applications: three
// step functions and their overlay, one step per pass.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  OVERLAY_REGION_MAIN = 0,
  OVERLAY_REGION_ITCM = 1,
  OVERLAY_REGION_DTCM = 2,
  OVERLAY_REGIONS = 3,
  OVERLAY_SLOTS = 8,
};

enum : u32 {
  OVERLAY_LOAD_NORMAL = 0,
  OVERLAY_LOAD_NO_ASYNC = 1,
  OVERLAY_LOAD_ASYNC_WAITED = 2,
};

enum : u32 {
  OVERLAY_MANAGER_START = 0,
  OVERLAY_MANAGER_INIT = 1,
  OVERLAY_MANAGER_MAIN = 2,
  OVERLAY_MANAGER_EXIT = 3,
};

struct OverlayManager;
// Returns 1 when its phase is finished.
typedef BOOL (*OverlayManagerFunc)(OverlayManager *manager, u32 *substate);

struct OverlayManagerTemplate {
  OverlayManagerFunc init;
  OverlayManagerFunc main;
  OverlayManagerFunc exit;
  s32 overlayId;
};

struct OverlayManager {
  OverlayManagerFunc init;
  OverlayManagerFunc main;
  OverlayManagerFunc exit;
  s32 overlayId;
  u32 state;
  u32 substate;
  void *args;
  void *data;
  u32 unused[2];
};

BOOL HandleLoadOverlay(s32 overlayId, u32 mode);
void UnloadOverlayByID(s32 overlayId);
u32 GetOverlayLoadDestination(s32 overlayId);
BOOL CanOverlayBeLoaded(s32 overlayId);

OverlayManager *OverlayManager_New(const OverlayManagerTemplate *tmpl, void *args, u32 heapId);
// One step; TRUE once the application has finished.
BOOL OverlayManager_Run(OverlayManager *manager);
void OverlayManager_Delete(OverlayManager *manager);
void *OverlayManager_CreateAndGetData(OverlayManager *manager, u32 size, u32 heapId);
void *OverlayManager_GetData(OverlayManager *manager);
void *OverlayManager_GetArgs(OverlayManager *manager);
void OverlayManager_FreeData(OverlayManager *manager);

// A task on the main queue with a zeroed work area of `size` bytes (none for
// 0) as its data; null when the area can't be had. The destroy frees both.
struct SysTask;
SysTask *CreateSysTaskAndEnvironment(void (*function)(SysTask *, void *), u32 size, u32 priority, u32 heapId);
void DestroySysTaskAndEnvironment(SysTask *task);

} // namespace QZ_NS
