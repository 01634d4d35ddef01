// Scrolls and affine parameters written to the display at once, and the
// record of main layer 1's position for the net error screen.
#include "m1/bg_sys.h"

#include "gx/gx_g2.h"
#include "base/machine_mem.h"
#include "m1/math.h"

namespace QZ_NS {

// Moves, turns and scales layers immediately. The scroll lives in the layer record: a move changes
// it there first and then writes the registers from it, so relative moves build on the last value.
// Text layers use the offset registers, while layers 2, 3, 6 and 7 in other modes go through a
// matrix and centre that are passed on but not stored.
QZ_MACHBSS static s32 sNetBG1Offset[2];

// Ops 0 to 2 set, add to or subtract from X, and 3 to 5 do the same for Y. Any other op leaves
// both alone, which QJL_BGSysFlushTransform relies on.
void QJL_BGSysAdjustBGMoveCoord(QJL_BGSysLayer *l, u8 op, s32 value) {
  switch (op) {
  case 0: l->scrollX = value; break;
  case 1: l->scrollX += value; break;
  case 2: l->scrollX -= value; break;
  case 3: l->scrollY = value; break;
  case 4: l->scrollY += value; break;
  case 5: l->scrollY -= value; break;
  default: break;
  }
}

static void SetOffset(u8 layer, s32 x, s32 y) {
  switch (layer) {
  case 0: G2_SetBG0Offset(x, y); break;
  case 1: G2_SetBG1Offset(x, y); break;
  case 2: G2_SetBG2Offset(x, y); break;
  case 3: G2_SetBG3Offset(x, y); break;
  case 4: G2S_SetBG0Offset(x, y); break;
  case 5: G2S_SetBG1Offset(x, y); break;
  case 6: G2S_SetBG2Offset(x, y); break;
  case 7: G2S_SetBG3Offset(x, y); break;
  default: break;
  }
}

void QJL_BGSysMoveBG(u8 layer, u8 op, s32 value) {
  if (!bg_sys_sInstance || layer >= BGSYS_LAYERS) return;
  QJL_BGSysLayer *l = &bg_sys_sInstance->layers[layer];
  QJL_BGSysAdjustBGMoveCoord(l, op, value);
  // Affine layers take their scroll along with the matrix, so a move also puts the identity matrix
  // back in place of any earlier turn or scale.
  if (layer % 4 >= 2 && l->mode != BGMODE_TEXT) {
    QJL_BGSysSetBGTransformIdentity(layer);
    return;
  }
  SetOffset(layer, l->scrollX, l->scrollY);
  if (layer == 1) QJL_NetSetBG1Offset(l->scrollX, l->scrollY);
}

// Only layers 2, 3, 6 and 7 have affine registers; the others fall through without a write.
void QJL_BGSysSetBGTransform(u8 layer, const MTX_Mtx22 *matrix, s32 centerX, s32 centerY) {
  if (!bg_sys_sInstance || layer >= BGSYS_LAYERS) return;
  const QJL_BGSysLayer *l = &bg_sys_sInstance->layers[layer];
  switch (layer) {
  case 2: G2_SetBG2Affine(matrix, centerX, centerY, l->scrollX, l->scrollY); break;
  case 3: G2_SetBG3Affine(matrix, centerX, centerY, l->scrollX, l->scrollY); break;
  case 6: G2S_SetBG2Affine(matrix, centerX, centerY, l->scrollX, l->scrollY); break;
  case 7: G2S_SetBG3Affine(matrix, centerX, centerY, l->scrollX, l->scrollY); break;
  default: break;
  }
}

void QJL_BGSysSetBGTransformEx(u8 layer, u8 op, s32 value, const MTX_Mtx22 *matrix, s32 centerX, s32 centerY) {
  if (!bg_sys_sInstance || layer >= BGSYS_LAYERS) return;
  // The scroll has to change first, because QJL_BGSysSetBGTransform reads it from the record.
  QJL_BGSysAdjustBGMoveCoord(&bg_sys_sInstance->layers[layer], op, value);
  QJL_BGSysSetBGTransform(layer, matrix, centerX, centerY);
}

void QJL_BGSysSetBGTransformIdentity(u8 layer) {
  MTX_Mtx22 m;
  MAT2_SetScaleRot(&m, 0, 4096, 4096, 0);
  QJL_BGSysSetBGTransform(layer, &m, 0, 0);
}

// Answers from the record, so a requested move shows here before it reaches the display; 0 without
// a system.
s32 QJL_BGSysGetBGOffsetX(u8 layer) {
  return bg_sys_sInstance && layer < BGSYS_LAYERS ? bg_sys_sInstance->layers[layer].scrollX : 0;
}
s32 QJL_BGSysGetBGOffsetY(u8 layer) {
  return bg_sys_sInstance && layer < BGSYS_LAYERS ? bg_sys_sInstance->layers[layer].scrollY : 0;
}
s32 QJL_BGSysGetBGOffsetX2(u8 layer) { return QJL_BGSysGetBGOffsetX(layer); }
s32 QJL_BGSysGetBGOffsetY2(u8 layer) { return QJL_BGSysGetBGOffsetY(layer); }

void QJL_NetSetBG1Offset(s32 x, s32 y) {
  sNetBG1Offset[0] = x;
  sNetBG1Offset[1] = y;
}

void QJL_NetGetBG1Offset(s32 *x, s32 *y) {
  *x = sNetBG1Offset[0];
  *y = sNetBG1Offset[1];
}

} // namespace QZ_NS
