// The overlay manager: slots per memory region, collision checks, and the
// file system's overlay calls.
#include "m2/ovl.h"

#include "fs/fs_romfat.h"
#include "host/ovl.h"
#include "base/machine_mem.h"
#include "m2/assert.h"

namespace QZ_NS {

// Tracks which code overlays are in memory, with a table of slots for each region, and refuses a
// load that would overlap one already there. A load reads the overlay's address range, picks the
// region from its start address, compares it with the occupied slots and only then takes a free
// slot and calls the file system. Unloading finds the slot by id and frees it. QJL_OvlManagerInit
// has to run first, because the slot tables are reached through sOvlMgr.
QZ_MACHBSS static QJL_OvlManager *sOvlMgr;

QJL_OvlManager *QJL_OvlManagerInit(HeapID heap, u8 mainSlots, u8 itcmSlots, u8 dtcmSlots) {
  u32 slots = (u32)mainSlots + itcmSlots + dtcmSlots;
  // One block holds the manager and then all the slots, so the three lists are offsets into it.
  // With 8, 2 and 1 slots, ITCM starts at slot 8 and DTCM at slot 10.
  u8 *mem = (u8 *)QJL_HeapAlloc(heap, sizeof(QJL_OvlManager) + slots * sizeof(QJL_OvlSlot), TRUE);
  QJL_OvlManager *m = (QJL_OvlManager *)mem;
  m->counts[OVL_REGION_MAIN] = mainSlots;
  m->counts[OVL_REGION_ITCM] = itcmSlots;
  m->counts[OVL_REGION_DTCM] = dtcmSlots;
  QJL_OvlSlot *s = (QJL_OvlSlot *)(mem + sizeof(QJL_OvlManager));
  m->lists[OVL_REGION_MAIN] = s;
  m->lists[OVL_REGION_ITCM] = s + mainSlots;
  m->lists[OVL_REGION_DTCM] = s + mainSlots + itcmSlots;
  sOvlMgr = m;
  return m;
}

u32 QJL_OvlGetMemoryRegion(s32 id) {
  FS_OverlayInfo info;
  if (!FS_LoadOverlayInfo(&info, 0, (u32)id)) return OVL_REGION_MAIN;
  u32 a = (u32)(uintptr_t)info.address;
  if (a >= CONSOLE_ITCM_START && a <= CONSOLE_ITCM_END) return OVL_REGION_ITCM;
  if (a >= CONSOLE_DTCM_START && a <= CONSOLE_DTCM_START + CONSOLE_DTCM_SPAN) return OVL_REGION_DTCM;
  return OVL_REGION_MAIN;
}

QJL_OvlSlot *QJL_OvlGetList(u32 region) {
  return sOvlMgr->lists[region == OVL_REGION_ITCM || region == OVL_REGION_DTCM ? region : OVL_REGION_MAIN];
}

u32 QJL_OvlGetListCount(u32 region) { return region < OVL_REGIONS ? sOvlMgr->counts[region] : 0; }

BOOL QJL_OvlGetMemoryRange(s32 id, u32 *start, u32 *end) {
  FS_OverlayInfo info;
  if (!FS_LoadOverlayInfo(&info, 0, (u32)id)) return FALSE;
  *start = (u32)(uintptr_t)info.address;
  *end = *start + info.size + info.bssSize;
  return TRUE;
}

BOOL QJL_OvlCheckMemoryCollision(s32 id) {
  u32 s, e;
  if (!QJL_OvlGetMemoryRange(id, &s, &e)) return FALSE;
  u32 region = QJL_OvlGetMemoryRegion(id);
  QJL_OvlSlot *list = QJL_OvlGetList(region);
  u32 n = QJL_OvlGetListCount(region);
  for (u32 i = 0; i < n; i++) {
    u32 ls, le;
    if (list[i].loaded != 1 || !QJL_OvlGetMemoryRange(list[i].id, &ls, &le)) continue;
    // The ends are exclusive, so neighbours may touch: with 0x1000 to 0x2000 loaded, an overlay
    // starting at 0x2000 passes. The third test catches a loaded overlay lying wholly inside the
    // new one.
    if ((s >= ls && s < le) || (ls < e && le >= e) || (ls >= s && e >= le)) {
      QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "overlay ranges collide");
      return FALSE;
    }
  }
  return TRUE;
}

BOOL QJL_OvlLoad(s32 id) {
  if (id == -1) return TRUE;
  if (!QJL_OvlCheckMemoryCollision(id)) return FALSE;
  u32 region = QJL_OvlGetMemoryRegion(id);
  QJL_OvlSlot *list = QJL_OvlGetList(region);
  u32 n = QJL_OvlGetListCount(region);
  QJL_OvlSlot *slot = nullptr;
  for (u32 i = 0; i < n && !slot; i++)
    if (list[i].loaded == 0) slot = &list[i];
  if (!slot) {
    QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "every overlay slot of the region is taken");
    return FALSE;
  }
  slot->loaded = 1;
  slot->id = id;
  u32 dma = 0;
  bool tcm = region == OVL_REGION_ITCM || region == OVL_REGION_DTCM;
  // DMA cannot reach tightly coupled memory, so the default channel is set to -1 for this load and
  // the returned value is put back afterwards.
  if (tcm) dma = FS_SetDefaultDMA((u32)-1);
  BOOL ok = FS_LoadOverlay(0, (u32)id) != 0;
  if (tcm) FS_SetDefaultDMA(dma);
  return ok;
}

void QJL_OvlUnload(s32 id) {
  if (id == -1) return;
  u32 region = QJL_OvlGetMemoryRegion(id);
  QJL_OvlSlot *list = QJL_OvlGetList(region);
  u32 n = QJL_OvlGetListCount(region);
  for (u32 i = 0; i < n; i++) {
    // A freed slot keeps its old id, so the loaded mark has to be checked too.
    if (list[i].loaded == 1 && list[i].id == id) {
      FS_UnloadOverlay(0, (u32)id);
      list[i].loaded = 0;
      return;
    }
  }
}

} // namespace QZ_NS
