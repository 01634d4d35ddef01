// The effect background: scrolls of the upper screen's background layer 3,
// at once at the next V-blank, along a movement, or as a wave that moves
// each scan line by a sine table from the H-blank.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "m2/btlv_effect_parts.h"
#include "m2/heap.h"

namespace QZ_NS {

struct QJL_TCBMgr;

enum : u32 {
  BTLV_BG_MOVING = 1,
  BTLV_BG_WAVING = 2,
  BTLV_BG_LAYER = 3,
  BTLV_BG_WAVE_LINES = 256,
};

struct BtlvBg {
  QJL_TCBMgr *tasks;
  u32 busy;
  HeapID heap;
};

void BtlvBg_SetOffsetReq(BtlvBg *bg, s32 x, s32 y);
void BtlvBg_StartMove(BtlvBg *bg, u32 position, s32 type, s32 x, s32 y, s32 ticks, s32 wait, s32 repetitions);
BOOL BtlvBg_IsMoving(const BtlvBg *bg);
void BtlvBg_StartWave(BtlvBg *bg, u32 direction, FX_fx32 amplitude, s32 angleStep, s32 totalFrames, s32 rampMode,
                      s32 rampFrames);
BOOL BtlvBg_IsWaving(const BtlvBg *bg);

} // namespace QZ_NS
