// The two random generators.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

u32 GetLCRNGSeed(void);
void SetLCRNGSeed(u32 seed);
// state = state * 1103515245 + 24691; the state's upper 16 bits.
u16 LCRandom(void);
// A stateless step for callers that keep their own state.
u32 PRandom(u32 x);
void SetMTRNGSeed(u32 seed);
u32 MTRandom(void);
// The CRC-16 table on the heap, once.
void QJX_CRC16Init(u32 heapId);
u16 QJX_CalcCRC16(const void *data, u32 size);

} // namespace QZ_NS
