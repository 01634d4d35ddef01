// Runs of consecutive units out of a fixed number, one bit per unit: BG
// characters and screens, VRAM blocks and texture slots.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 { AREAMAN_NONE = 0xFFFFFFFFu };

struct QJL_AreaMan {
  u16 numUnits;
  u16 bitmapSize;  // bytes, a multiple of 4
  u8 *bitmap;      // unit k: bit 0x80 >> (k % 8) of byte k / 8; 1 in use
};

QJL_AreaMan *QJL_AreaManCreate(u32 numUnits, HeapID heap);
void QJL_AreaManFree(QJL_AreaMan *man);
u32 QJL_AreaManAllocHead(QJL_AreaMan *man, u32 first, u32 window, u32 count);
u32 QJL_AreaManAllocTail(QJL_AreaMan *man, u32 last, u32 window, u32 count);
u32 QJL_AreaManAllocDefault(QJL_AreaMan *man, u32 count);
BOOL QJL_AreaManSetBits(QJL_AreaMan *man, u32 first, u32 count);
void QJL_AreaManDeAlloc(QJL_AreaMan *man, u32 first, u32 count);

} // namespace QZ_NS
