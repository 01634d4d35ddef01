// The scanline ripple the wild and the trainer water effects share (the
// wild effects' task functions are in f/encounter_effect.h).
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

#include "f/screen_scroll.h"
#include "f/sys_task.h"

namespace QZ_NS {

struct ScreenShakeEffect {
  ScreenScrollManager *scrollManager;
  SysTask *transferTask;
  s32 frameCounter;
  s32 countdown;  // the owning effect's
};

void ScreenShakeEffect_Init(ScreenShakeEffect *shake, int heapId);
void ScreenShakeEffect_Start(ScreenShakeEffect *shake, int startLine, int endLine, u16 angleStep, FX_fx32 amplitude,
                             int speed, void *registerAddress, int initialValue, int priority);
void ScreenShakeEffect_Finish(ScreenShakeEffect *shake);
void ScreenShakeEffect_InvertBuffer(ScreenShakeEffect *shake, unsigned bandHeight);
void ScreenShakeEffect_DMATransfer(SysTask *task, void *shake);

} // namespace QZ_NS
