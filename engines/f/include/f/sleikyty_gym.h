// The moving-platform gym's query for the automatic pilot.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;

enum : u32 { SLEIKYTY_GYM_PLATFORMS = 24 };

// The platform's current tile (x, height in tiles, z); false for an index
// past the platforms or while the gym is not set up.
BOOL SleikytyGym_PortPlatformAt(FieldSystem *fieldSystem, u32 platform, s32 *x, s32 *height, s32 *z);

}  // namespace QZ_NS
