// Scroll and affine requests kept in the layer records and written, with
// the queued screen uploads, at the next V-blank.
#include "m1/bg_sys.h"

#include "m1/math.h"

namespace QZ_NS {

// Collects layer changes during a frame and applies them together. A request marks the layer's bit
// in a shared mask and changes its record straight away, so several requests on one layer add up
// to a single register write. QJL_BGSysUpdate then writes the marked layers, loads the queued
// screens and clears both marks.
static QJL_BGSysLayer *Request(u8 layer) {
  if (!bg_sys_sInstance || layer >= BGSYS_LAYERS) return nullptr;
  bg_sys_sInstance->transformRequests = (u16)(bg_sys_sInstance->transformRequests | (1u << layer));
  return &bg_sys_sInstance->layers[layer];
}

void QJL_BGSysMoveBGReq(u8 layer, u8 op, s32 value) {
  if (QJL_BGSysLayer *l = Request(layer)) QJL_BGSysAdjustBGMoveCoord(l, op, value);
}

// The angle is kept in 16 bits and wraps round a full turn: 0xFFF0 plus 0x20 gives 0x0010.
static void QJL_BGSysAdjustBGRotateCoord(QJL_BGSysLayer *l, u8 op, s32 value) {
  if (op == 0) l->rotation = (u16)value;
  if (op == 1) l->rotation = (u16)(l->rotation + value);
  if (op == 2) l->rotation = (u16)(l->rotation - value);
}

// Rotation, scale and origin share one op numbering, 0 to 2, 3 to 8 and 9 to 14, so an op passed
// to the wrong call changes no value, though the layer is still marked.
static void QJL_BGSysAdjustBGScaleCoord(QJL_BGSysLayer *l, u8 op, FX_fx32 value) {
  switch (op) {
  case 3: l->scaleX = value; break;
  case 4: l->scaleX += value; break;
  case 5: l->scaleX -= value; break;
  case 6: l->scaleY = value; break;
  case 7: l->scaleY += value; break;
  case 8: l->scaleY -= value; break;
  default: break;
  }
}

static void QJL_BGSysAdjustBGOriginCoord(QJL_BGSysLayer *l, u8 op, s32 value) {
  switch (op) {
  case 9: l->centerX = value; break;
  case 10: l->centerX += value; break;
  case 11: l->centerX -= value; break;
  case 12: l->centerY = value; break;
  case 13: l->centerY += value; break;
  case 14: l->centerY -= value; break;
  default: break;
  }
}

void QJL_BGSysRotateBGReq(u8 layer, u8 op, s32 value) {
  if (QJL_BGSysLayer *l = Request(layer)) QJL_BGSysAdjustBGRotateCoord(l, op, value);
}
void QJL_BGSysScaleBGReq(u8 layer, u8 op, FX_fx32 value) {
  if (QJL_BGSysLayer *l = Request(layer)) QJL_BGSysAdjustBGScaleCoord(l, op, value);
}
void QJL_BGSysAdjustBGOriginReq(u8 layer, u8 op, s32 value) {
  if (QJL_BGSysLayer *l = Request(layer)) QJL_BGSysAdjustBGOriginCoord(l, op, value);
}

static void QJL_BGSysFlushTransform(QJL_BGSys *sys) {
  for (u8 layer = 0; layer < BGSYS_LAYERS; layer++) {
    if (!(sys->transformRequests & (1u << layer))) continue;
    const QJL_BGSysLayer *l = &sys->layers[layer];
    // Affine layers are rebuilt from the full record, so a lone scroll request keeps the stored
    // rotation, scale and centre.
    if (layer % 4 >= 2 && l->mode != BGMODE_TEXT) {
      MTX_Mtx22 m = {};
      MAT2_SetScaleRot(&m, l->rotation, l->scaleX, l->scaleY, 2);
      QJL_BGSysSetBGTransform(layer, &m, l->centerX, l->centerY);
      continue;
    }
    // A scroll op past the table changes nothing: the register write alone.
    QJL_BGSysMoveBG(layer, 0xFF, 0);
  }
}

void QJL_BGSysUpdate(void) {
  QJL_BGSys *sys = bg_sys_sInstance;
  if (!sys) return;
  QJL_BGSysFlushTransform(sys);
  QJL_BGSysLoadQueuedScreens();
  // Cleared only after the flush, which tests these bits to find the layers to write.
  sys->transformRequests = 0;
  sys->screenUploads = 0;
}

} // namespace QZ_NS
