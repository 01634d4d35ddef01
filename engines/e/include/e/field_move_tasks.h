// The player's moves over the field's special tiles: surfing onto water,
// climbable rocks and the slide over slide tiles.
#pragma once
#include "base/qz_types.h"

#include "e/field_input_process.h"
#include "e/field_step_checks.h"

namespace QZ_NS {

BOOL MetatileBehavior_IsRockClimbInDirection(u8 behavior, s32 facing);

}  // namespace QZ_NS
