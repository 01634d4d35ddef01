// Runs of consecutive units out of a fixed range, one bit per unit, found
// a byte at a time through lookup tables: background characters, VRAM
// blocks, billboard slots.
#pragma once
#include "base/qz_types.h"
#include "m1/main.h"

namespace QZ_NS {

enum : u32 {
  AREAMAN_NONE = 0xFFFFFFFFu,
  AREAMAN_GUARD = 0x573C765Au,
};

// One heap block: the record, then the bit map (unit u is bit 7 - u % 8
// of byte u / 8; set is used), then the guard word.
struct QJL_AreaMan {
  u16 numUnits;
  u16 mapBytes;  // units / 8 rounded up, then to a multiple of 4
  u32 *guard;    // right after the map
  u32 debug;
};

extern char area_man_sFileName[32];
extern u8 area_man_sEightMinusLastOneBit[256];  // free units at a byte's start
extern u8 area_man_sFirstOneBit[256];           // free units at a byte's end
extern u8 area_man_sMaxContinuousZeroBits[256]; // longest free run in a byte
extern u8 area_man_sBitCountMasks[9];           // n most significant bits
extern u8 area_man_sActiveBits[9];              // n least significant bits

QJL_AreaMan *QJL_AreaManCreate(u32 units, HeapID heap);
void QJL_AreaManFree(QJL_AreaMan *man);
u32 QJL_AreaManAllocDefault(QJL_AreaMan *man, u32 count);
u32 QJL_AreaManAllocHead(QJL_AreaMan *man, u32 start, u32 length, u32 count);
u32 QJL_AreaManAllocTail(QJL_AreaMan *man, u32 last, u32 length, u32 count);
BOOL QJL_AreaManSetBits(QJL_AreaMan *man, u32 start, u32 count);
void QJL_AreaManDeAlloc(QJL_AreaMan *man, u32 start, u32 count);

} // namespace QZ_NS
