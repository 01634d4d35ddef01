// Blend-brightness transitions: each screen's colour-effect brightness moved
// from a start to a target over a number of frames, one step a frame.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 { BRIGHTNESS_MAIN_SCREEN = 1, BRIGHTNESS_SUB_SCREEN = 2, BRIGHTNESS_BOTH_SCREENS = 3 };

struct ScreenBrightnessData {
  u32 planeMask;
  u32 screenFlag;
  u16 stepCount;
  s16 targetBrightness;
  s8 direction;
  s16 distance;
  s16 stepSize;
  u16 remainder;
  u16 accumulator;
  s16 currentBrightness;
  u32 isActive;
};

// With 0 frames nothing happens.
void StartBrightnessTransition(u16 frames, s16 target, s16 start, u32 planeMask, u32 screens);
void SetBlendBrightness(s32 brightness, u32 planeMask, u32 screens);
void InitScreenBrightnessData(u32 screens);
void ScreenBrightnessData_InitAll(void);
void DoAllScreenBrightnessTransitionStep(void);
// True when no transition runs on the screens named (1, 2 or 3).
BOOL IsBrightnessTransitionActive(u32 screens);
void UpdateMainScreenBrightnessSurface(u32 planeMask, u32 secondPlaneMask);

} // namespace QZ_NS
