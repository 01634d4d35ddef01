// Blend brightness stepped evenly: the distance's remainder over the frames
// is collected step by step, so the target comes exactly on the last frame.
#include "e/brightness.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"

#include "e/system.h"

namespace QZ_NS {

// Fades the blend brightness of the main and sub screens, with one independent state record for
// each. Starting a fade shows the start value and stores the step data; the per-frame call then
// advances whichever records are active and writes the result to the hardware. Setting a
// brightness directly also clears the record, which cancels a fade in progress on that screen.
QZ_MACHBSS static ScreenBrightnessData sMainScreenBrightnessData;
QZ_MACHBSS static ScreenBrightnessData sSubScreenBrightnessData;

namespace {

void Apply(u32 screenFlag, u32 planeMask, s32 brightness) {
  if (screenFlag == BRIGHTNESS_MAIN_SCREEN)
    G2_SetBlendBrightness(planeMask, brightness);
  else
    G2S_SetBlendBrightness(planeMask, brightness);
}

void InitBrightnessTransition(ScreenBrightnessData *d, u16 frames, s16 target, s16 start, u32 planeMask,
                              u32 screenFlag) {
  if (d->isActive) QJX_AssertFail();
  d->isActive = 1;
  d->planeMask = planeMask & 0xFF;
  d->screenFlag = screenFlag;
  d->stepCount = frames;
  d->targetBrightness = target;
  d->currentBrightness = start;
  // The distance is kept positive and the sign goes into direction, so quotient and remainder are
  // never negative. From 0 to 10 in 4 frames gives step 2 and remainder 2.
  if (start - target <= 0) {
    d->direction = 1;
    d->distance = (s16)(target - start);
  } else {
    d->direction = -1;
    d->distance = (s16)(start - target);
  }
  d->stepSize = (s16)(d->distance / frames);
  d->remainder = (u16)(d->distance % frames);
  d->accumulator = 0;
}

void DoBrightnessTransitionStep(ScreenBrightnessData *d) {
  bool finished = false;
  const s16 next = (s16)(d->currentBrightness + d->direction * d->stepSize);
  // Covers distances that divide evenly, and a start equal to the target, which finishes on the
  // first step whatever the frame count.
  if (next == d->targetBrightness || d->currentBrightness == d->targetBrightness) {
    d->currentBrightness = d->targetBrightness;
    finished = true;
  } else {
    d->currentBrightness = next;
    d->accumulator = (u16)(d->accumulator + d->remainder);
    // One extra unit is added whenever the collected remainders reach the frame count. With step
    // 2, remainder 2 and 4 frames the values run 2, 5, 7, 10.
    if (d->accumulator >= d->stepCount) {
      d->currentBrightness = (s16)(d->currentBrightness + d->direction);
      if (d->currentBrightness == d->targetBrightness)
        finished = true;
      else
        d->accumulator = (u16)(d->accumulator - d->stepCount);
    }
  }
  Apply(d->screenFlag, d->planeMask, d->currentBrightness);
  if (finished) d->isActive = 0;
}

} // namespace

void StartBrightnessTransition(u16 frames, s16 target, s16 start, u32 planeMask, u32 screens) {
  // The step size is a division by frames, so 0 has to be turned away before any state is touched.
  if (frames == 0) return;
  if (screens & BRIGHTNESS_MAIN_SCREEN) {
    G2_SetBlendBrightness(planeMask, start);
    InitBrightnessTransition(&sMainScreenBrightnessData, frames, target, start, planeMask, BRIGHTNESS_MAIN_SCREEN);
  }
  if (screens & BRIGHTNESS_SUB_SCREEN) {
    G2S_SetBlendBrightness(planeMask, start);
    InitBrightnessTransition(&sSubScreenBrightnessData, frames, target, start, planeMask, BRIGHTNESS_SUB_SCREEN);
  }
}

void SetBlendBrightness(s32 brightness, u32 planeMask, u32 screens) {
  if (screens & BRIGHTNESS_MAIN_SCREEN) G2_SetBlendBrightness(planeMask, brightness);
  if (screens & BRIGHTNESS_SUB_SCREEN) G2S_SetBlendBrightness(planeMask, brightness);
  InitScreenBrightnessData(screens);
}

void InitScreenBrightnessData(u32 screens) {
  if (screens & BRIGHTNESS_MAIN_SCREEN) std::memset(&sMainScreenBrightnessData, 0, sizeof sMainScreenBrightnessData);
  if (screens & BRIGHTNESS_SUB_SCREEN) std::memset(&sSubScreenBrightnessData, 0, sizeof sSubScreenBrightnessData);
}

void ScreenBrightnessData_InitAll(void) { InitScreenBrightnessData(BRIGHTNESS_BOTH_SCREENS); }

void DoAllScreenBrightnessTransitionStep(void) {
  if (sMainScreenBrightnessData.isActive) DoBrightnessTransitionStep(&sMainScreenBrightnessData);
  if (sSubScreenBrightnessData.isActive) DoBrightnessTransitionStep(&sSubScreenBrightnessData);
}

// Returns TRUE when the named screens have no fade running, and FALSE while one is. For both
// screens, both must be idle; any other value gives FALSE.
BOOL IsBrightnessTransitionActive(u32 screens) {
  switch (screens) {
  case BRIGHTNESS_MAIN_SCREEN: return sMainScreenBrightnessData.isActive ? FALSE : TRUE;
  case BRIGHTNESS_SUB_SCREEN: return sSubScreenBrightnessData.isActive ? FALSE : TRUE;
  case BRIGHTNESS_BOTH_SCREENS:
    return sMainScreenBrightnessData.isActive || sSubScreenBrightnessData.isActive ? FALSE : TRUE;
  default: return FALSE;
  }
}

void UpdateMainScreenBrightnessSurface(u32 planeMask, u32 secondPlaneMask) {
  // The second mask goes into bits 8 and up: 0x01 and 0x3E give 0x3E01. Starting a fade stores
  // just the low 8 bits, so call this after the start or the second mask is lost.
  sMainScreenBrightnessData.planeMask = planeMask | (secondPlaneMask << 8);
}

} // namespace QZ_NS
