// Map phenomena: one marked tile near the player, its spot kept in the
// encounter state so it outlives the map.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct EncSys;

BOOL EffectEncount_GetSpotDistance(EncSys *sys, u32 *distance);

} // namespace QZ_NS
