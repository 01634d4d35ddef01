// Which overlays are loaded in each memory region; colliding loads are refused.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 {
  OVL_REGION_MAIN = 0,
  OVL_REGION_ITCM = 1,
  OVL_REGION_DTCM = 2,
  OVL_REGIONS = 3,
  CONSOLE_ITCM_START = 0x1000000,
  CONSOLE_ITCM_END = 0x2000000,
  CONSOLE_DTCM_START = 0x027E0000,
  CONSOLE_DTCM_SPAN = 0x4000,
};

struct QJL_OvlSlot {
  s32 id;
  u32 loaded;
};

struct QJL_OvlManager {
  u8 counts[OVL_REGIONS];
  QJL_OvlSlot *lists[OVL_REGIONS];  // laid out behind the record
};

QJL_OvlManager *QJL_OvlManagerInit(HeapID heap, u8 mainSlots, u8 itcmSlots, u8 dtcmSlots);
BOOL QJL_OvlLoad(s32 id);
void QJL_OvlUnload(s32 id);
u32 QJL_OvlGetMemoryRegion(s32 id);
QJL_OvlSlot *QJL_OvlGetList(u32 region);
u32 QJL_OvlGetListCount(u32 region);
BOOL QJL_OvlGetMemoryRange(s32 id, u32 *start, u32 *end);
BOOL QJL_OvlCheckMemoryCollision(s32 id);

} // namespace QZ_NS
