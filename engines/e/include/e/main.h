// The engine's main function: start-up, then one pass of the loop per two
// vertical blanks; never returns.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

void VantorMain(void);

} // namespace QZ_NS
