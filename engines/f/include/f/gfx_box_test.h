// Whether a model's bounding box, or a free-standing box, lies at least
// partly in the view volume, by the geometry engine's box test.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"

struct G3dModel;

namespace QZ_NS {

// A box too large for the engine's 16-bit operands is a smaller box scaled
// up by powers of two.
struct GFXBoxTest {
  u16 width;
  u16 height;
  u16 depth;
  s32 scaleX;
  s32 scaleY;
  s32 scaleZ;
};

BOOL GFXBoxTest_IsModelInView(const G3dModel *model, const VEC_Vec *position, const MTX_Mtx33 *rotation,
                              const VEC_Vec *scale);
BOOL GFXBoxTest_IsBoxAtPositionInView(const VEC_Vec *position, const GFXBoxTest *box);
void GFXBoxTest_MakeBox(FX_fx32 width, FX_fx32 height, FX_fx32 depth, GFXBoxTest *box);

} // namespace QZ_NS
