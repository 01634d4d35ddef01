// The box test needs a polygon attribute and an empty begin/end pair before
// it, and the result is read back only once the engine stops being busy.
#include "f/gfx_box_test.h"

#include <cstring>

#include "g3d/g3d_glb.h"
#include "g3d/g3d_res.h"
#include "gx/g3x.h"

namespace QZ_NS {

namespace {

struct BoxTestParams {
  FX_fx16 x, y, z, width, height, depth;
};

}  // namespace

static s32 PerformBoxTest(const BoxTestParams *params) {
  QVS_G3dGePolygonAttr(1, 0, 3, 0, 0, 0x3000);
  QVS_G3dGeBegin(0);
  QVS_G3dGeEnd();
  u32 words[3];
  const FX_fx16 *v = &params->x;
  for (int i = 0; i < 3; i++) words[i] = (u16)v[2 * i] | ((u32)(u16)v[2 * i + 1] << 16);
  QVS_G3dGeBoxTest(words);
  QVS_G3dGeFlushBuffer();
  s32 in = 1;
  while (G3X_GetBoxTestResult(&in) != 0) {
  }
  return in;
}

BOOL GFXBoxTest_IsModelInView(const G3dModel *model, const VEC_Vec *position, const MTX_Mtx33 *rotation,
                              const VEC_Vec *scale) {
  // The info block's tail: four counts, the box, then its position scale.
  const u8 *tail = QVS_G3dGetMdlInfo(model)->reserved16;
  BoxTestParams params;
  std::memcpy(&params, tail + 8, sizeof params);
  FX_fx32 boxPosScale;
  std::memcpy(&boxPosScale, tail + 20, sizeof boxPosScale);
  QVS_G3dGlbSetBaseTrans(position);
  QVS_G3dGlbSetBaseRot(rotation);
  QVS_G3dGlbSetBaseScale(scale);
  QVS_G3dGlbFlushP();
  QVS_G3dGePushMtx();
  QVS_G3dGeScale(boxPosScale, boxPosScale, boxPosScale);
  const s32 result = PerformBoxTest(&params);
  QVS_G3dGePopMtx(1);
  return result;
}

BOOL GFXBoxTest_IsBoxAtPositionInView(const VEC_Vec *position, const GFXBoxTest *box) {
  const BoxTestParams params = {0, 0, 0, (FX_fx16)box->width, (FX_fx16)box->height, (FX_fx16)box->depth};
  QVS_G3dGlbSetBaseTrans(position);
  QVS_G3dGlbFlushP();
  QVS_G3dGePushMtx();
  QVS_G3dGeScale(box->scaleX * 4096, box->scaleY * 4096, box->scaleZ * 4096);
  const s32 result = PerformBoxTest(&params);
  QVS_G3dGePopMtx(1);
  return result;
}

// Negative sizes read as 0: halving them as unsigned would make a huge box.
static void ReduceFx32ToFx16AndScale(FX_fx32 value, u16 *size, s32 *scale) {
  u32 v = value < 0 ? 0u : (u32)value;
  u32 n = 0;
  while (v > 32766) {
    v >>= 1;
    n++;
  }
  *size = (u16)v;
  *scale = (s32)(1u << n);
}

void GFXBoxTest_MakeBox(FX_fx32 width, FX_fx32 height, FX_fx32 depth, GFXBoxTest *box) {
  ReduceFx32ToFx16AndScale(width, &box->width, &box->scaleX);
  ReduceFx32ToFx16AndScale(height, &box->height, &box->scaleY);
  ReduceFx32ToFx16AndScale(depth, &box->depth, &box->scaleZ);
}

} // namespace QZ_NS
