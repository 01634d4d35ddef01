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

} // namespace QZ_NS
