// The overlay manager: slots per region, collisions checked by address
// range, the host loading and unloading.
#include "m1/ovl.h"

#include <cstring>

#include "fs/fs_romfat.h"
#include "host/asset.h"
#include "host/ovl.h"
#include "base/machine_mem.h"

#include "m1/assert.h"
#include "m1/heap.h"

namespace QZ_NS {

// Keeps track of which overlays are loaded in three memory regions and refuses a load whose
// addresses are in use. QJL_OvlManagerInit must run first, since the other functions reach the
// slots through sOvlManager. A load checks for collisions, takes the region's first free slot and
// calls the file system; an unload finds the slot by its id and frees it. The region is worked out
// from the overlay's address each time, so both arrive at the same list.
enum : u32 {
  ITCM_FIRST = 0x01000000,
  ITCM_LAST = 0x02000000,
  DTCM_SPAN = 0x4000,
  LINE_NO_SLOT = 267,
  LINE_COLLISION = 330,
};

QZ_MACHBSS QJL_OvlManager *sOvlManager;
QZ_MACHDATA char ovl_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "ovl_sFileName", ovl_sFileName, "u8")

QJL_OvlManager *QJL_OvlManagerInit(HeapID heap, u8 mainSlots, u8 itcmSlots, u8 dtcmSlots) {
  u32 slots = (u32)mainSlots + itcmSlots + dtcmSlots;
  u32 size = sizeof(QJL_OvlManager) + slots * sizeof(QJL_OvlSlot);
  QJL_OvlManager *m = (QJL_OvlManager *)QJL_HeapAllocate(heap, size, TRUE, ovl_sFileName, __LINE__);
  std::memset(m, 0, size);
  m->counts[OVL_REGION_MAIN] = mainSlots;
  m->counts[OVL_REGION_ITCM] = itcmSlots;
  m->counts[OVL_REGION_DTCM] = dtcmSlots;
  // The three lists share the manager's allocation, end to end behind it: with 3 main, 1 ITCM and
  // 2 DTCM slots they begin at slots 0, 3 and 4.
  m->lists[OVL_REGION_MAIN] = (QJL_OvlSlot *)(m + 1);
  m->lists[OVL_REGION_ITCM] = m->lists[OVL_REGION_MAIN] + mainSlots;
  m->lists[OVL_REGION_DTCM] = m->lists[OVL_REGION_ITCM] + itcmSlots;
  sOvlManager = m;
  return m;
}

static BOOL Info(s32 id, FS_OverlayInfo *info) { return FS_LoadOverlayInfo(info, 0, (u32)id); }

// An overlay whose information can't be read counts as main memory.
u32 QJL_OvlGetMemoryRegion(s32 id) {
  FS_OverlayInfo info;
  if (!Info(id, &info)) return OVL_REGION_MAIN;
  u32 a = (u32)(uintptr_t)info.address;
  if (a >= ITCM_FIRST && a <= ITCM_LAST) return OVL_REGION_ITCM;
  if (a >= SDK_AUTOLOAD_DTCM_START && a <= (u32)SDK_AUTOLOAD_DTCM_START + (u32)DTCM_SPAN) return OVL_REGION_DTCM;
  return OVL_REGION_MAIN;
}

QJL_OvlSlot *QJL_OvlGetList(u32 region) {
  return sOvlManager->lists[region == OVL_REGION_ITCM || region == OVL_REGION_DTCM ? region : OVL_REGION_MAIN];
}

u32 QJL_OvlGetListCount(u32 region) { return region < OVL_REGIONS ? sOvlManager->counts[region] : 0; }

// The end is exclusive and takes in the bss: 0x800 bytes plus 0x200 of bss at 0x02100000 end at
// 0x02100A00. Both outputs stay untouched on failure.
BOOL QJL_OvlGetMemoryRange(s32 id, u32 *start, u32 *end) {
  FS_OverlayInfo info;
  if (!Info(id, &info)) return FALSE;
  *start = (u32)(uintptr_t)info.address;
  *end = *start + info.size + info.bssSize;
  return TRUE;
}

// TRUE means the range is free; an overlap or unreadable information gives FALSE.
BOOL QJL_OvlCheckMemoryCollision(s32 id) {
  u32 start, end;
  if (!QJL_OvlGetMemoryRange(id, &start, &end)) return FALSE;
  u32 region = QJL_OvlGetMemoryRegion(id);
  QJL_OvlSlot *list = QJL_OvlGetList(region);
  for (u32 i = 0; i < QJL_OvlGetListCount(region); i++) {
    u32 s, e;
    if (!list[i].loaded || !QJL_OvlGetMemoryRange(list[i].id, &s, &e)) continue;
    // Ranges that only touch don't collide: 0x1000-0x2000 goes beside 0x2000-0x3000.
    bool startInside = start >= s && start < e;
    bool endInside = end > s && end <= e;
    // Catches a new range with neither end inside the loaded one, such as 0x1000-0x4000 over
    // 0x2000-0x3000.
    bool covers = start <= s && end >= e;
    if (startInside || endInside || covers) {
      QJL_DebugAssertFail(ovl_sFileName, LINE_COLLISION, "overlay range in use");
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
  QJL_OvlSlot *slot = nullptr;
  for (u32 i = 0; i < QJL_OvlGetListCount(region) && !slot; i++)
    if (!list[i].loaded) slot = &list[i];
  if (!slot) {
    QJL_DebugAssertFail(ovl_sFileName, LINE_NO_SLOT, "no free overlay slot");
    return FALSE;
  }
  slot->loaded = 1;
  slot->id = id;
  bool fast = region != OVL_REGION_MAIN;
  // DMA can't reach the tightly coupled memories, so it is off for this load and the former
  // setting is put back afterwards.
  u32 dma = fast ? FS_SetDefaultDMA((u32)-1) : 0;
  int ok = FS_LoadOverlay(0, (u32)id);
  if (fast) FS_SetDefaultDMA(dma);
  return ok ? TRUE : FALSE;
}

static void QJL_OvlEntryUnload(QJL_OvlSlot *slot) {
  FS_UnloadOverlay(0, (u32)slot->id);
  slot->loaded = 0;
}

void QJL_OvlUnload(s32 id) {
  if (id == -1) return;
  u32 region = QJL_OvlGetMemoryRegion(id);
  QJL_OvlSlot *list = QJL_OvlGetList(region);
  for (u32 i = 0; i < QJL_OvlGetListCount(region); i++) {
    // A freed slot keeps its old id, so the id counts only together with the loaded flag.
    if (list[i].loaded && list[i].id == id) {
      QJL_OvlEntryUnload(&list[i]);
      return;
    }
  }
}

} // namespace QZ_NS
