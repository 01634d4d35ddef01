// The stage's lights, set, particle effects and props.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct StaActLightSlot;

void StaActLight_GetPosition(const StaActLightSlot *light, VEC_Vec *out);

} // namespace QZ_NS
