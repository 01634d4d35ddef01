// Fixed-point helpers shared by the graphics and the game code.
#include "m2/math.h"

#include "fx/fx.h"
#include "fx/fx_trig.h"

namespace QZ_NS {

void MAT2_SetScaleRot(MTX_Mtx22 *out, u16 angle, FX_fx32 scaleX, FX_fx32 scaleY, u32 unit) {
  u16 index = angle;
  if (unit == 1) index = (u16)((u32)angle * 0xFFFFu >> 8);
  else if (unit == 2) index = (u16)((u32)angle * 0xFFFFu / 360);
  MTX_Rot22_(out, FX_SinIdx(index), FX_CosIdx(index));
  // Affine parameters map screen to texture: the inverse scale.
  MTX_ScaleApply22(out, out, FX_Inv(scaleX), FX_Inv(scaleY));
}

} // namespace QZ_NS
