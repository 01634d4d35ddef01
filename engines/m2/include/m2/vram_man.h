// Runs of VRAM out of the banks of one use, and the vertical-blank DMA hook.
#pragma once
#include "base/qz_types.h"
#include "m2/area_man.h"
#include "m2/heap.h"

namespace QZ_NS {

struct QJL_VRAMManager {
  QJL_AreaMan *area;
  u16 unitSize;  // bytes per unit
  u32 base;      // byte offset of unit 0
};

struct QJL_VRAMAllocation {
  u32 position;  // first unit; 0xFFFFFFFF when empty
  u32 units;
};

u32 QJL_VRAMManagerCalcBankSizeBytes(u32 banks);
u32 QJL_VRAMManagerGetObjTileMappingBoundary(u32 mode);
QJL_VRAMManager *QJL_VRAMManagerCreate(HeapID heap, u32 kind, u32 banks, u32 reservedBytes, u32 mappingMode);
void QJL_VRAMManagerFree(QJL_VRAMManager *manager);
void QJL_VRAMManagerAllocInit(QJL_VRAMAllocation *allocation);
BOOL QJL_VRAMManagerAllocIsInvalid(const QJL_VRAMAllocation *allocation);
BOOL QJL_VRAMManagerAlloc(QJL_VRAMManager *manager, u32 bytes, QJL_VRAMAllocation *allocation);
void QJL_VRAMManagerDeAlloc(QJL_VRAMManager *manager, QJL_VRAMAllocation *allocation);
u32 QJL_VRAMManagerGetAllocAddress(const QJL_VRAMManager *manager, const QJL_VRAMAllocation *allocation);
void DMAVBlank_Update(void);

} // namespace QZ_NS
