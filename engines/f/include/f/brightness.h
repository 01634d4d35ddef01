// The blend brightness of the main and sub screens, moved from a start
// level to a target over a number of frames in even integer steps.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Screens as a mask.
enum : u32 {
  BRIGHTNESS_MAIN_SCREEN = 1,
  BRIGHTNESS_SUB_SCREEN = 2,
  BRIGHTNESS_BOTH_SCREENS = 3,
};

struct BrightnessController {
  u32 planes;
  u32 screen;
  u16 stepCount;
  s16 target;
  s8 direction;
  s16 distance;
  s16 quotient;
  s16 remainder;
  u16 accumulator;
  s16 current;
  u32 active;
};

// A step count of 0 (only its low 8 bits count) starts nothing.
void BrightnessController_StartTransition(u32 stepCount, s16 target, s16 start, u32 planes, u32 screens);
void BrightnessController_SetScreenBrightness(s16 level, u32 planes, u32 screens);
void BrightnessController_ResetScreenController(u32 screens);
void BrightnessController_ResetAllControllers(void);
// Once per frame.
void BrightnessController_Update(void);
// 1, 2 or 3: whether the main, the sub or both controllers are idle; any
// other mask: false.
BOOL BrightnessController_IsTransitionComplete(u32 screens);

} // namespace QZ_NS
