// The loaded overlays of each region and the applications the loop runs.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fs/fs_archive.h"
#include "fs/fs_file.h"
#include "fs/fs_romfat.h"
#include "host/ovl.h"

#include "e/heap.h"
#include "e/overlay_manager.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// Keeps a table of the overlays loaded in each memory region and steps applications through their
// start, init, main and exit states. HandleLoadOverlay derives the region from the overlay's load
// address, refuses a range that overlaps an active slot, then claims a slot and loads;
// UnloadOverlayByID searches the same region to release it. OverlayManager_Run places those two
// calls around an application's life, so the load is attempted before the init callback runs and
// the unload comes after the exit callback has returned TRUE.
enum : u32 {
  ITCM_START = 0x01000000,
  ITCM_END = 0x02000000,
  DTCM_START = 0x027E0000,  // the data TCM's autoload address
  DTCM_SIZE = 0x4000,
};

struct OverlaySlot {
  u32 overlayId;
  u32 active;
};

// The overlay's memory range, reckoned in 64 bits: a range at the top of
// the address space would otherwise wrap and hide an overlap.
bool RangeOf(s32 id, u64 *start, u64 *end) {
  FS_OverlayInfo info;
  if (!FS_LoadOverlayInfo(&info, 0, (u32)id)) return false;
  *start = (u32)(uintptr_t)info.address;
  *end = *start + info.size + info.bssSize;
  return true;
}

BOOL LoadInMode(s32 id, u32 mode) {
  if (mode == OVERLAY_LOAD_NORMAL) return FS_LoadOverlay(0, (u32)id);
  FS_OverlayInfo info;
  if (!FS_LoadOverlayInfo(&info, 0, (u32)id)) return FALSE;
  BOOL ok;
  if (mode == OVERLAY_LOAD_NO_ASYNC) {
    ok = FS_LoadOverlayImage(&info);
  } else {
    FS_File file;
    FS_InitFile(&file);
    ok = FS_LoadOverlayImageAsync(&info, &file);
    // Waiting here makes the load synchronous for the caller: file is a local that must outlive
    // the pending read, and FS_StartOverlay needs the finished image.
    FS_WaitAsync(&file);
    FS_CloseFile(&file);
  }
  if (ok) FS_StartOverlay(&info);
  return ok;
}

} // namespace

QZ_MACHBSS static OverlaySlot sOverlayRegions[OVERLAY_REGIONS][OVERLAY_SLOTS];

u32 GetOverlayLoadDestination(s32 overlayId) {
  FS_OverlayInfo info = {};
  if (!FS_LoadOverlayInfo(&info, 0, (u32)overlayId)) QJX_AssertFail();
  const u32 at = (u32)(uintptr_t)info.address;
  if (at >= ITCM_START && at <= ITCM_END) return OVERLAY_REGION_ITCM;
  if (at >= DTCM_START && at <= DTCM_START + DTCM_SIZE) return OVERLAY_REGION_DTCM;
  return OVERLAY_REGION_MAIN;
}

// Ranges conflict when one starts inside the other, ends inside it or
// covers it; ranges that only touch do not.
BOOL CanOverlayBeLoaded(s32 overlayId) {
  u64 start, end;
  if (!RangeOf(overlayId, &start, &end)) return FALSE;
  for (const OverlaySlot &slot : sOverlayRegions[GetOverlayLoadDestination(overlayId)]) {
    u64 s, e;
    if (!slot.active || !RangeOf((s32)slot.overlayId, &s, &e)) continue;
    // With an active range of 100 to 200, a new range of 150 to 250 meets the first test, 50 to
    // 150 the second and 50 to 250 the third, while 200 to 300 meets none.
    if ((s <= start && start < e) || (s < end && end <= e) || (start <= s && e <= end)) return FALSE;
  }
  return TRUE;
}

// Loading an overlay that is already active is refused too, since its range overlaps itself. An
// overlap returns FALSE quietly; a full region or a failed load also logs and asserts.
BOOL HandleLoadOverlay(s32 overlayId, u32 mode) {
  if (!CanOverlayBeLoaded(overlayId)) return FALSE;
  const u32 region = GetOverlayLoadDestination(overlayId);
  OverlaySlot *slot = nullptr;
  for (OverlaySlot &s : sOverlayRegions[region])
    if (!s.active) {
      slot = &s;
      break;
    }
  if (!slot) {
    std::fprintf(stderr, "qzport: overlay %d: region %u holds %u overlays already: not loaded\n", overlayId, region,
                 (unsigned)OVERLAY_SLOTS);
    QJX_AssertFail();
    return FALSE;
  }
  slot->active = 1;
  slot->overlayId = (u32)overlayId;
  u32 dma = 0;
  // DMA can't reach the tightly coupled memories, so the default channel is changed around a load
  // into them. It is put back before the result is looked at, so a failed load restores it as
  // well.
  if (region != OVERLAY_REGION_MAIN) dma = FS_SetDefaultDMA((u32)-1);
  const BOOL ok = mode <= OVERLAY_LOAD_ASYNC_WAITED ? LoadInMode(overlayId, mode) : FALSE;
  if (region != OVERLAY_REGION_MAIN) FS_SetDefaultDMA(dma);
  if (!ok) {
    // The slot goes back: kept, it would hold an overlay that never loaded
    // and refuse a later load of it or of one overlapping it.
    slot->active = 0;
    std::fprintf(stderr, "qzport: overlay %d: the load in mode %u failed\n", overlayId, mode);
    QJX_AssertFail();
    return FALSE;
  }
  return TRUE;
}

void UnloadOverlayByID(s32 overlayId) {
  for (OverlaySlot &slot : sOverlayRegions[GetOverlayLoadDestination(overlayId)]) {
    if (!slot.active || slot.overlayId != (u32)overlayId) continue;
    if (!FS_UnloadOverlay(0, (u32)overlayId)) QJX_AssertFail();
    slot.active = 0;
    return;
  }
}

// The template's fields are copied, but args is kept as a bare pointer and has to stay valid for
// as long as the application uses it.
OverlayManager *OverlayManager_New(const OverlayManagerTemplate *tmpl, void *args, u32 heapId) {
  auto *m = static_cast<OverlayManager *>(Heap_Alloc(heapId, sizeof(OverlayManager)));
  if (!m) return nullptr;
  m->init = tmpl->init;
  m->main = tmpl->main;
  m->exit = tmpl->exit;
  m->overlayId = tmpl->overlayId;
  m->state = OVERLAY_MANAGER_START;
  m->substate = 0;
  m->args = args;
  m->data = nullptr;
  m->unused[0] = m->unused[1] = 0;
  return m;
}

// At most one callback runs in a call, and a state change takes effect on the next call, except
// that the load and the first init call share one. After TRUE the state is still exit, so the
// caller has to stop running the manager.
BOOL OverlayManager_Run(OverlayManager *m) {
  switch (m->state) {
  case OVERLAY_MANAGER_START:
    if (m->overlayId != -1) HandleLoadOverlay(m->overlayId, OVERLAY_LOAD_ASYNC_WAITED);
    m->state = OVERLAY_MANAGER_INIT;
    [[fallthrough]];
  case OVERLAY_MANAGER_INIT:
    if (m->init(m, &m->substate) == TRUE) {
      m->state = OVERLAY_MANAGER_MAIN;
      // The next callback counts its own steps from zero in the same substate field.
      m->substate = 0;
    }
    break;
  case OVERLAY_MANAGER_MAIN:
    if (m->main(m, &m->substate) == TRUE) {
      m->state = OVERLAY_MANAGER_EXIT;
      m->substate = 0;
    }
    break;
  case OVERLAY_MANAGER_EXIT:
    if (m->exit(m, &m->substate) == TRUE) {
      if (m->overlayId != -1) UnloadOverlayByID(m->overlayId);
      return TRUE;
    }
    break;
  default: break;
  }
  return FALSE;
}

// The data block is not freed here; OverlayManager_FreeData has to be called before this.
void OverlayManager_Delete(OverlayManager *m) { Heap_Free(m); }

void *OverlayManager_CreateAndGetData(OverlayManager *m, u32 size, u32 heapId) {
  m->data = Heap_Alloc(heapId, size);
  return m->data;
}

void *OverlayManager_GetData(OverlayManager *m) { return m->data; }

void *OverlayManager_GetArgs(OverlayManager *m) { return m->args; }

void OverlayManager_FreeData(OverlayManager *m) {
  Heap_Free(m->data);
  m->data = nullptr;
}

SysTask *CreateSysTaskAndEnvironment(void (*function)(SysTask *, void *), u32 size, u32 priority, u32 heapId) {
  void *work = nullptr;
  if (size != 0) {
    work = Heap_Alloc(heapId, size);
    if (!work) return nullptr;
    std::memset(work, 0, size);
  }
  return SysTask_CreateOnMainQueue(function, work, priority);
}

void DestroySysTaskAndEnvironment(SysTask *task) {
  // The work block is fetched first because SysTask_Destroy resets the slot and clears its data
  // pointer.
  if (void *work = SysTask_GetData(task)) Heap_Free(work);
  SysTask_Destroy(task);
}

} // namespace QZ_NS
