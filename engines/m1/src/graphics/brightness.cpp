// The brightness controller: a whole step each frame and the remainder
// spread over the frames, so the target comes on the duration-th frame.
#include "m1/brightness.h"

#include <cstring>

#include "gx/gx_g2.h"
#include "base/machine_mem.h"

namespace QZ_NS {

// Fades the blend brightness of the two screens, each with its own record.
// BrightnessController_StartTransition shows the start level and fills the record,
// BrightnessController_Update moves it one step per call, and the active flag drops once the
// target has been written. A new start on a screen replaces the transition running there.
QZ_MACHBSS static BrightnessData sBrightnessMain;
QZ_MACHBSS static BrightnessData sBrightnessSub;

namespace {

void SetLevel(u32 screen, u32 planes, s32 level) {
  if (screen == BRIGHTNESS_MAIN) G2_SetBlendBrightness(planes, level);
  else G2S_SetBlendBrightness(planes, level);
}

// duration must not be 0, as it divides here. From 0 to -16 in 6 frames gives direction -1,
// distance 16, step 2 and remainder 4.
void BrightnessData_Init(BrightnessData *d, u16 duration, s16 target, s16 start, u32 planes, u32 screen) {
  d->active = 1;
  d->planes = planes;
  d->screen = screen;
  d->duration = duration;
  d->target = target;
  d->level = start;
  const bool rising = start - target <= 0;
  d->direction = rising ? 1 : -1;
  d->distance = (s16)(rising ? target - start : start - target);
  d->step = (s16)(d->distance / duration);
  d->remainder = (s16)(d->distance % duration);
  d->accumulator = 0;
}

void BrightnessData_Step(BrightnessData *d) {
  const s32 next = d->level + d->direction * d->step;
  bool over = false;
  // Also ends a transition whose start equals its target, on its first step.
  if (next == d->target || d->level == d->target) {
    d->level = d->target;
    over = true;
  } else {
    d->level = (s16)next;
    d->accumulator = (u16)(d->accumulator + d->remainder);
    // The remainder is less than the duration, so one extra unit per frame is enough. In the 0 to
    // -16 example the levels run -2, -5, -8, -10, -13, -16.
    if (d->accumulator >= d->duration) {
      d->level = (s16)(d->level + d->direction);
      if (d->level == d->target) over = true;
      else d->accumulator = (u16)(d->accumulator - d->duration);
    }
  }
  SetLevel(d->screen, d->planes, d->level);
  if (over) d->active = 0;
}

}  // namespace

void BrightnessController_StartTransition(u8 duration, s16 target, s16 start, u32 planes, u32 screens) {
  // A duration of 0 changes nothing, and a running transition goes on.
  if (duration == 0) return;
  if (screens & BRIGHTNESS_MAIN) {
    SetLevel(BRIGHTNESS_MAIN, planes, start);
    BrightnessData_Init(&sBrightnessMain, duration, target, start, planes, BRIGHTNESS_MAIN);
  }
  if (screens & BRIGHTNESS_SUB) {
    SetLevel(BRIGHTNESS_SUB, planes, start);
    BrightnessData_Init(&sBrightnessSub, duration, target, start, planes, BRIGHTNESS_SUB);
  }
}

void BrightnessController_SetScreenBrightness(s16 level, u32 planes, u32 screens) {
  if (screens & BRIGHTNESS_MAIN) SetLevel(BRIGHTNESS_MAIN, planes, level);
  if (screens & BRIGHTNESS_SUB) SetLevel(BRIGHTNESS_SUB, planes, level);
  // Drops a running transition, or the next update would overwrite this level.
  BrightnessController_Reset(screens);
}

// Clears the record alone; the level on the screen stays as last set.
void BrightnessController_Reset(u32 screens) {
  if (screens & BRIGHTNESS_MAIN) std::memset(&sBrightnessMain, 0, sizeof sBrightnessMain);
  if (screens & BRIGHTNESS_SUB) std::memset(&sBrightnessSub, 0, sizeof sBrightnessSub);
}

void BrightnessController_Update(void) {
  if (sBrightnessMain.active) BrightnessData_Step(&sBrightnessMain);
  if (sBrightnessSub.active) BrightnessData_Step(&sBrightnessSub);
}

// A screen that was reset or not yet started counts as complete.
BOOL BrightnessController_IsTransitionComplete(u32 which) {
  if (which == BRIGHTNESS_MAIN) return !sBrightnessMain.active;
  if (which == BRIGHTNESS_SUB) return !sBrightnessSub.active;
  if (which == BRIGHTNESS_BOTH) return !sBrightnessMain.active && !sBrightnessSub.active;
  return FALSE;
}

} // namespace QZ_NS
