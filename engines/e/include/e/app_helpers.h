// Small helpers the applications share.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 { QUANTITY_UNCHANGED = 0, QUANTITY_RAISED = 1, QUANTITY_LOWERED = 2 };

// The direction keys (pressed or repeating) move `quantity` within 1 to
// `maximum`: up +1 and down -1 wrap around, right +10 and left -10 stop at
// the ends.
u32 AdjustQuantityUsingDPad(s16 *quantity, u16 maximum);

} // namespace QZ_NS
