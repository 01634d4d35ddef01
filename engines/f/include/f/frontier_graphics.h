// The frontier field screen's record. Its first fields, the layers and the
// palettes, are what the frontier's windows and scene set-ups draw through;
// the shake and window-mask blocks hold their task exactly while it runs.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BgConfig;
struct PaletteData;
struct SysTask;

struct FrontierShake {
  SysTask *task;
  s16 x;
  s16 y;
  s8 counter;
  s8 framesPerSwing;
  s8 swingsLeft;
};

struct FrontierWindowMask {
  SysTask *task;
  u8 left;
  u8 top;
  u8 right;
  u8 bottom;
  s16 delay;
  s16 enable;
};

struct FrontierGraphics {
  BgConfig *bgConfig;
  PaletteData *paletteData;
  FrontierShake shake;
  FrontierWindowMask windowMask;
};

void FrontierGraphics_ShakeTask(SysTask *task, void *shake);
void FrontierGraphics_WindowMaskTask(SysTask *task, void *mask);

}  // namespace QZ_NS
