// The brightness controllers: the remainder of the distance over the step
// count is spread like a line-drawing error term, so a transition of n
// steps lands on its target at the n-th update.
#include "f/brightness.h"

#include "base/machine_mem.h"
#include "gx/gx_g2.h"

#include "f/services.h"

namespace QZ_NS {

QZ_MACHBSS static BrightnessController controllerMain;
QZ_MACHBSS static BrightnessController controllerSub;

static void ClearController(BrightnessController *c) { *c = BrightnessController{}; }

static void SetBlendBrightness(u32 screen, u32 planes, s32 level) {
  if (screen & BRIGHTNESS_MAIN_SCREEN)
    G2_SetBlendBrightness(planes, level);
  else if (screen & BRIGHTNESS_SUB_SCREEN)
    G2S_SetBlendBrightness(planes, level);
}

static void BrightnessController_TransitionSetup(BrightnessController *c, u8 stepCount, s16 target, s16 start,
                                                 u32 planes, u32 screen) {
  if (c->active) ErrorHandling_AssertFail();
  c->active = TRUE;
  c->planes = planes & 0xFF;
  c->screen = screen & 0xFF;
  c->stepCount = stepCount;
  c->target = target;
  c->current = start;
  if (start > target) {
    c->direction = -1;
    c->distance = (s16)(start - target);
  } else {
    c->direction = 1;
    c->distance = (s16)(target - start);
  }
  c->quotient = (s16)(c->distance / stepCount);
  c->remainder = (s16)(c->distance % stepCount);
  c->accumulator = 0;
}

static void BrightnessController_StepTransition(BrightnessController *c) {
  BOOL done = FALSE;
  s16 next = (s16)(c->current + c->direction * c->quotient);
  if (next == c->target || c->current == c->target) {
    c->current = c->target;
    done = TRUE;
  } else {
    c->current = next;
    c->accumulator = (u16)(c->accumulator + c->remainder);
    if (c->accumulator >= c->stepCount) {
      c->current = (s16)(c->current + c->direction);
      if (c->current == c->target)
        done = TRUE;
      else
        c->accumulator = (u16)(c->accumulator - c->stepCount);
    }
  }
  SetBlendBrightness(c->screen, c->planes, c->current);
  if (done) c->active = FALSE;
}

void BrightnessController_StartTransition(u32 stepCount, s16 target, s16 start, u32 planes, u32 screens) {
  const u8 steps = (u8)stepCount;
  if (steps == 0) return;
  if (screens & BRIGHTNESS_MAIN_SCREEN) {
    G2_SetBlendBrightness(planes, start);
    BrightnessController_TransitionSetup(&controllerMain, steps, target, start, planes, BRIGHTNESS_MAIN_SCREEN);
  }
  if (screens & BRIGHTNESS_SUB_SCREEN) {
    G2S_SetBlendBrightness(planes, start);
    BrightnessController_TransitionSetup(&controllerSub, steps, target, start, planes, BRIGHTNESS_SUB_SCREEN);
  }
}

void BrightnessController_SetScreenBrightness(s16 level, u32 planes, u32 screens) {
  if (screens & BRIGHTNESS_MAIN_SCREEN) G2_SetBlendBrightness(planes, level);
  if (screens & BRIGHTNESS_SUB_SCREEN) G2S_SetBlendBrightness(planes, level);
  BrightnessController_ResetScreenController(screens);
}

void BrightnessController_ResetScreenController(u32 screens) {
  if (screens & BRIGHTNESS_MAIN_SCREEN) ClearController(&controllerMain);
  if (screens & BRIGHTNESS_SUB_SCREEN) ClearController(&controllerSub);
}

void BrightnessController_ResetAllControllers(void) {
  ClearController(&controllerMain);
  ClearController(&controllerSub);
}

void BrightnessController_Update(void) {
  if (controllerMain.active) BrightnessController_StepTransition(&controllerMain);
  if (controllerSub.active) BrightnessController_StepTransition(&controllerSub);
}

BOOL BrightnessController_IsTransitionComplete(u32 screens) {
  switch (screens) {
    case BRIGHTNESS_MAIN_SCREEN: return !controllerMain.active;
    case BRIGHTNESS_SUB_SCREEN: return !controllerSub.active;
    case BRIGHTNESS_BOTH_SCREENS: return !controllerMain.active && !controllerSub.active;
    default: return FALSE;
  }
}

} // namespace QZ_NS
