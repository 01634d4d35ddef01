// Engine F's entry and frame loop, and the one-deep application queue.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct ApplicationManagerTemplate;

// Runs the engine: start-up, the first application, the frame loop; does
// not return.
void VantorMain(void);

} // namespace QZ_NS
