// The overlay manager: per memory region, the overlays loaded; an overlay
// overlapping a loaded one of its region is refused.
#pragma once
#include "base/qz_types.h"
#include "m1/main.h"

namespace QZ_NS {

enum : u32 {
  SDK_AUTOLOAD_DTCM_START = 0x027E0000,
  OVL_REGION_MAIN = 0,
  OVL_REGION_ITCM = 1,
  OVL_REGION_DTCM = 2,
  OVL_REGIONS = 3,
};

struct QJL_OvlSlot {
  s32 id;
  u32 loaded;
};

struct QJL_OvlManager {
  u8 counts[OVL_REGIONS];             // main, instruction, data slots
  QJL_OvlSlot *lists[OVL_REGIONS];    // laid out behind the record
};

extern QJL_OvlManager *sOvlManager;
// This unit's source name, from the ROM.
extern char ovl_sFileName[32];

QJL_OvlManager *QJL_OvlManagerInit(HeapID heap, u8 mainSlots, u8 itcmSlots, u8 dtcmSlots);
BOOL QJL_OvlLoad(s32 id);
void QJL_OvlUnload(s32 id);
u32 QJL_OvlGetMemoryRegion(s32 id);
QJL_OvlSlot *QJL_OvlGetList(u32 region);
u32 QJL_OvlGetListCount(u32 region);
BOOL QJL_OvlGetMemoryRange(s32 id, u32 *start, u32 *end);
BOOL QJL_OvlCheckMemoryCollision(s32 id);

} // namespace QZ_NS
