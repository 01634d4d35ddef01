// Applications: three step functions and an optional overlay, run one step
// at a time; and the overlay regions' bookkeeping.
#include "f/application.h"

#include "fs/fs_archive.h"
#include "fs/fs_file.h"
#include "fs/fs_romfat.h"
#include "host/ovl.h"
#include "base/machine_mem.h"

#include "f/services.h"

namespace QZ_NS {

namespace {

enum : u32 {
  ITCM_START = 0x01000000,
  ITCM_END = 0x02000000,
  DTCM_START = 0x027E0000,  // the data TCM's autoload address
  DTCM_SIZE = 0x4000,
};

struct OverlaySlot {
  s32 overlayId;
  BOOL loaded;
};

} // namespace

QZ_MACHBSS static OverlaySlot sOverlaySlots[OVERLAY_REGIONS][OVERLAY_SLOTS];

// The overlay's RAM range [start, end); false when it has no descriptor.
static bool OverlayRange(s32 id, u32 *start, u32 *end) {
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
  if (at >= ITCM_START && at <= ITCM_END) return OVERLAY_REGION_ITCM;
  if (at >= DTCM_START && at <= DTCM_START + DTCM_SIZE) return OVERLAY_REGION_DTCM;
  return OVERLAY_REGION_MAIN;
}

// A range conflicts with a loaded one when it starts inside it, ends inside
// it or covers it; ranges that only touch do not.
static bool CanOverlayBeLoaded(s32 id, u32 region) {
  u32 start, end;
  if (!OverlayRange(id, &start, &end)) {
    ErrorHandling_AssertFail();
    return false;
  }
  for (const OverlaySlot &slot : sOverlaySlots[region]) {
    u32 s, e;
    if (!slot.loaded || !OverlayRange(slot.overlayId, &s, &e)) continue;
    if ((start >= s && start < e) || (end > s && end <= e) || (start <= s && end >= e)) {
      ErrorHandling_AssertFail();
      return false;
    }
  }
  return true;
}

static BOOL LoadOverlayNoInit(s32 id) {
  FS_OverlayInfo info;
  if (!FS_LoadOverlayInfo(&info, 0, (u32)id) || !FS_LoadOverlayImage(&info)) return FALSE;
  FS_StartOverlay(&info);
  return TRUE;
}

static BOOL LoadOverlayNoInitAsync(s32 id) {
  FS_OverlayInfo info;
  if (!FS_LoadOverlayInfo(&info, 0, (u32)id)) return FALSE;
  FS_File file;
  FS_InitFile(&file);
  BOOL ok = FS_LoadOverlayImageAsync(&info, &file);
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
