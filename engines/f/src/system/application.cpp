// Applications: three step functions and an optional overlay, run one step
// at a time; and the overlay regions' bookkeeping.
#include "f/application.h"

#include <cstdio>
#include <cstring>

#include "fs/fs_archive.h"
#include "fs/fs_file.h"
#include "fs/fs_romfat.h"
#include "host/ovl.h"
#include "base/machine_mem.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {

// Drives an application through its init, main and exit functions, and loads and unloads the code
// overlays they may live in. Each ApplicationManager_Exec call runs one step, and a step function
// that returns 1 moves the manager on to the next state. Overlay loads are checked against the
// slots of the region they fall in, so two loaded overlays never share addresses there. An unload
// works out the same region again to find the slot.
enum : u32 {
  ITCM_START = 0x01000000,
  ITCM_END = 0x02000000,
  DTCM_START = 0x027E0000,  // the data TCM's autoload address
  DTCM_SIZE = 0x4000,
};

// overlayId means something just while loaded is set; a slot is freed by clearing loaded alone.
struct OverlaySlot {
  s32 overlayId;
  BOOL loaded;
};

} // namespace

QZ_MACHBSS static OverlaySlot sOverlaySlots[OVERLAY_REGIONS][OVERLAY_SLOTS];

// ---------------------------------------------------------------- applications

ApplicationManager *ApplicationManager_New(const ApplicationManagerTemplate *appTemplate, void *args, u32 heapId) {
  ApplicationManager *m = (ApplicationManager *)Heap_Alloc(heapId, sizeof(ApplicationManager));
  if (!m) return nullptr;
  // The template is copied, so the caller's may go away, whereas args is kept as a bare pointer
  // and must outlive the manager.
  m->appTemplate = *appTemplate;
  m->state = 0;
  m->subState = 0;
  m->args = args;
  m->data = nullptr;
  m->unused[0] = m->unused[1] = nullptr;
  return m;
}

// Frees the manager alone; its data has to be released with ApplicationManager_FreeData
// beforehand.
void ApplicationManager_Free(ApplicationManager *manager) { Heap_Free(manager); }

void *ApplicationManager_NewData(ApplicationManager *manager, u32 size, u32 heapId) {
  // Replaces the stored pointer without freeing the old block, so earlier data must be freed
  // first. The result is null when the heap has no room.
  manager->data = Heap_Alloc(heapId, size);
  return manager->data;
}

void *ApplicationManager_Data(ApplicationManager *manager) { return manager->data; }

void ApplicationManager_FreeData(ApplicationManager *manager) {
  Heap_Free(manager->data);
  manager->data = nullptr;
}

void *ApplicationManager_Args(ApplicationManager *manager) { return manager->args; }

// Call it again and again until it returns TRUE, then stop: the state stays at 3, so a further
// call would run exit once more.
BOOL ApplicationManager_Exec(ApplicationManager *manager) {
  const ApplicationManagerTemplate &t = manager->appTemplate;
  switch (manager->state) {
  case 0:
    // An overlayId of -1 means the step functions need no overlay. Otherwise it is loaded before
    // init, whose code may lie in it, and init runs in this same call.
    if (t.overlayId != -1) Overlay_LoadByID(t.overlayId, OVERLAY_LOAD_NO_INIT_ASYNC);
    manager->state = 1;
    [[fallthrough]];
  case 1:
    if (t.init(manager, &manager->subState) == 1) {
      manager->state = 2;
      // Each step function starts with a subState of 0 and may use it to count its own stages
      // across calls.
      manager->subState = 0;
    }
    break;
  case 2:
    if (t.main(manager, &manager->subState) == 1) {
      manager->state = 3;
      manager->subState = 0;
    }
    break;
  case 3:
    if (t.exit(manager, &manager->subState) == 1) {
      // Unloading waits until exit has finished, because exit may itself be code in the overlay.
      if (t.overlayId != -1) Overlay_UnloadByID(t.overlayId);
      return TRUE;
    }
    break;
  default: break;
  }
  return FALSE;
}

// ---------------------------------------------------------------- tasks with a parameter block

SysTask *SysTask_StartAndAllocateParam(SysTaskFunc callback, u32 paramSize, u32 priority, u32 heapId) {
  void *param = nullptr;
  // A size of 0 starts the task with a null parameter; otherwise the block is zeroed before the
  // task can see it.
  if (paramSize) {
    param = Heap_Alloc(heapId, paramSize);
    if (!param) return nullptr;
    std::memset(param, 0, paramSize);
  }
  return SysTask_Start(callback, param, priority);
}

void SysTask_FinishAndFreeParam(SysTask *task) {
  // The parameter is fetched while the task still exists. It must have come from the heap, as
  // SysTask_StartAndAllocateParam arranges.
  void *param = SysTask_GetParam(task);
  if (param) Heap_Free(param);
  SysTask_Done(task);
}

// ---------------------------------------------------------------- overlays

// The overlay's RAM range [start, end); false when it has no descriptor.
// The end is kept wide: a table's sizes may carry it past the top of the
// address space, where a 32-bit end would wrap to the bottom and hide an
// overlap.
static bool OverlayRange(s32 id, u64 *start, u64 *end) {
  FS_OverlayInfo info;
  if (!FS_LoadOverlayInfo(&info, 0, (u32)id)) return false;
  *start = (u32)(uintptr_t)info.address;
  *end = *start + info.size + info.bssSize;
  return true;
}

u32 Overlay_GetLoadDestination(s32 overlayId) {
  FS_OverlayInfo info;
  if (!FS_LoadOverlayInfo(&info, 0, (u32)overlayId)) {
    ErrorHandling_AssertFail();
    return OVERLAY_REGION_MAIN;
  }
  u32 at = (u32)(uintptr_t)info.address;
  // The upper bounds are inclusive: 0x02000000 itself still counts as ITCM, and 0x027E4000 as
  // DTCM.
  if (at >= ITCM_START && at <= ITCM_END) return OVERLAY_REGION_ITCM;
  if (at >= DTCM_START && at <= DTCM_START + DTCM_SIZE) return OVERLAY_REGION_DTCM;
  return OVERLAY_REGION_MAIN;
}

// A range conflicts with a loaded one when it starts inside it, ends inside
// it or covers it; ranges that only touch do not.
static bool CanOverlayBeLoaded(s32 id, u32 region) {
  u64 start, end;
  if (!OverlayRange(id, &start, &end)) {
    ErrorHandling_AssertFail();
    return false;
  }
  for (const OverlaySlot &slot : sOverlaySlots[region]) {
    u64 s, e;
    // Addresses are compared only with loaded overlays of the same region, and one whose
    // descriptor can't be read is passed over.
    if (!slot.loaded || !OverlayRange(slot.overlayId, &s, &e)) continue;
    // Against a loaded 0x100-0x200, the range 0x180-0x280 is refused while 0x200-0x300 is
    // accepted.
    if ((start >= s && start < e) || (end > s && end <= e) || (start <= s && end >= e)) {
      if (slot.overlayId == id)
        std::fprintf(stderr, "qzport: overlay %d is loaded already: not loaded again\n", id);
      else
        std::fprintf(stderr, "qzport: overlay %d (0x%08llx-0x%09llx) overlaps the loaded overlay %d: not loaded\n",
                     id, (unsigned long long)start, (unsigned long long)end, slot.overlayId);
      ErrorHandling_AssertFail();
      return false;
    }
  }
  return true;
}

static BOOL LoadOverlayNoInit(s32 id) {
  FS_OverlayInfo info;
  if (!FS_LoadOverlayInfo(&info, 0, (u32)id) || !FS_LoadOverlayImage(&info)) return FALSE;
  // Reading the image and starting the overlay are separate steps here, and the start must wait
  // for the whole image.
  FS_StartOverlay(&info);
  return TRUE;
}

static BOOL LoadOverlayNoInitAsync(s32 id) {
  FS_OverlayInfo info;
  if (!FS_LoadOverlayInfo(&info, 0, (u32)id)) return FALSE;
  FS_File file;
  FS_InitFile(&file);
  BOOL ok = FS_LoadOverlayImageAsync(&info, &file);
  // The wait makes the load complete before the function returns, and info and file are locals
  // that the read needs until then.
  FS_WaitAsync(&file);
  FS_CloseFile(&file);
  if (!ok) return FALSE;
  FS_StartOverlay(&info);
  return TRUE;
}

BOOL Overlay_LoadByID(s32 overlayId, u32 mode) {
  u32 region = Overlay_GetLoadDestination(overlayId);
  if (!CanOverlayBeLoaded(overlayId, region)) return FALSE;
  OverlaySlot *slot = nullptr;
  for (OverlaySlot &s : sOverlaySlots[region])
    if (!s.loaded) {
      slot = &s;
      break;
    }
  if (!slot) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  slot->loaded = TRUE;
  slot->overlayId = overlayId;
  u32 dma = 0;
  // DMA can't reach the tightly coupled memories, so the file system's default channel is switched
  // off for those regions and put back after the load.
  if (region != OVERLAY_REGION_MAIN) dma = FS_SetDefaultDMA((u32)-1);
  BOOL ok;
  switch (mode) {
  case OVERLAY_LOAD_NORMAL: ok = FS_LoadOverlay(0, (u32)overlayId); break;
  case OVERLAY_LOAD_NO_INIT: ok = LoadOverlayNoInit(overlayId); break;
  case OVERLAY_LOAD_NO_INIT_ASYNC: ok = LoadOverlayNoInitAsync(overlayId); break;
  default: ok = FALSE; break;
  }
  if (region != OVERLAY_REGION_MAIN) FS_SetDefaultDMA(dma);
  if (!ok) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  return TRUE;
}

// The slot is released even when the file system reports a failed unload, after the assertion. An
// overlay found in no slot is ignored.
void Overlay_UnloadByID(s32 overlayId) {
  u32 region = Overlay_GetLoadDestination(overlayId);
  for (OverlaySlot &slot : sOverlaySlots[region]) {
    if (!slot.loaded || slot.overlayId != overlayId) continue;
    if (!FS_UnloadOverlay(0, (u32)overlayId)) ErrorHandling_AssertFail();
    slot.loaded = FALSE;
    return;
  }
}

} // namespace QZ_NS
