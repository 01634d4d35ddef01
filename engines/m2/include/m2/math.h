// Fixed-point helpers: the rotation-and-scale matrix of affine layers and sprites.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_mtx.h"

namespace QZ_NS {

// unit 0: angle is an index; 1: 1/256 turns; 2: degrees.
void MAT2_SetScaleRot(MTX_Mtx22 *out, u16 angle, FX_fx32 scaleX, FX_fx32 scaleY, u32 unit);

} // namespace QZ_NS
