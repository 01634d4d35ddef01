// The blend unit's brightness moved from a start to an end value over a
// number of frames, per display engine.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 { BRIGHT_MAIN = 1, BRIGHT_SUB = 2, BRIGHT_BOTH = 3 };

struct BrightnessData {
  u32 planes;
  u32 engine;  // 1 main, 2 sub
  u16 frames;
  s16 end;
  s8 direction;
  s16 difference;
  s16 step;
  s16 remainder;
  u16 accumulator;
  s16 current;
  u32 running;
};

void BrightnessController_StartTransition(u32 frames, s32 end, s32 start, u32 planes, u32 engines);
void BrightnessController_SetScreenBrightness(s32 brightness, u32 planes, u32 engines);
void BrightnessController_Reset(u32 engines);
void BrightnessController_Update(void);
BOOL BrightnessController_IsTransitionComplete(u32 which);

} // namespace QZ_NS
