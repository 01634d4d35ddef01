// What the test-list sweep keeps of the running battle.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct VoskCon;

// The battle's creature container, once the sweep has recorded it.
extern VoskCon *gPortSweepVoskCon;

} // namespace QZ_NS
