// The stage's performers.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct StaActVoskWork;

void StaActVosk_GetPosition(const StaActVoskWork *vosk, VEC_Vec *out);

} // namespace QZ_NS
