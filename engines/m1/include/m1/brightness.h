// The blend unit's brightness of either screen moved from one level to
// another over a number of frames, one step a frame.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 { BRIGHTNESS_MAIN = 1, BRIGHTNESS_SUB = 2, BRIGHTNESS_BOTH = 3 };

struct BrightnessData {
  u32 planes, screen;  // screen 1 main, 2 sub
  u16 duration;
  s16 target;
  s8 direction;
  s16 distance, step, remainder;  // |target - start|, and its whole and left-over parts a frame
  u16 accumulator;
  s16 level;
  u32 active;
};

void BrightnessController_StartTransition(u8 duration, s16 target, s16 start, u32 planes, u32 screens);
void BrightnessController_SetScreenBrightness(s16 level, u32 planes, u32 screens);
void BrightnessController_Reset(u32 screens);
void BrightnessController_Update(void);
BOOL BrightnessController_IsTransitionComplete(u32 which);

} // namespace QZ_NS
