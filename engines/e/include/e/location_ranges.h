// Location ids: a range (0 the map places, 1 and 2 the special places) and
// an offset from the range's base, folded into one 16-bit number.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 { LOCATION_RANGES = 3 };

extern u16 sLocationRangeBases[LOCATION_RANGES];

u32 sub_02017FAC(u32 location);
u32 sub_02017FCC(u32 location);
u32 sub_02017FE4(u32 range, u32 offset);
BOOL LocationIsGlimmorNacrelCompatible(u32 location);

} // namespace QZ_NS
