// The overlay manager: loads and unloads numbered overlays by region.
#pragma once
#include "base/qz_types.h"
#include "m1/main.h"

namespace QZ_NS {

enum : u32 { SDK_AUTOLOAD_DTCM_START = 0x027E0000 };

void *QJL_OvlManagerInit(HeapID heap, u8 mainSlots, u8 itcmSlots, u8 dtcmSlots);
BOOL QJL_OvlLoad(s32 id);

} // namespace QZ_NS
