// The brightness controller: equal integer steps, the remainder spread over
// the frames, so that the end value comes exactly on the last frame.
#include "m2/brightness.h"

#include <cstdlib>
#include <cstring>

#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "base/machine_mem.h"

namespace QZ_NS {

// Slot e serves bit e of an engines mask and engine value e + 1. A zeroed slot is idle.
QZ_MACHBSS static BrightnessData sBrightness[2];  // main, sub

static void Write(u32 engine, u32 planes, s32 brightness) {
  if (engine == BRIGHT_MAIN) G2_SetBlendBrightness(planes & 0xFF, brightness);
  else G2S_SetBlendBrightness(planes & 0xFF, brightness);
}

// The caller must rule out zero frames, since the step and remainder divide by them.
static void BrightnessData_Init(BrightnessData *d, u32 frames, s32 end, s32 start, u32 planes, u32 engine) {
  d->planes = planes & 0xFF;
  d->engine = engine;
  d->frames = (u16)frames;
  d->end = (s16)end;
  d->direction = start <= end ? 1 : -1;
  d->difference = (s16)std::abs(end - start);
  // From 0 to 10 in 4 frames gives step 2 and remainder 2, so the values run 2, 5, 7, 10.
  d->step = (s16)(d->difference / (s32)frames);
  d->remainder = (s16)(d->difference % (s32)frames);
  d->accumulator = 0;
  d->current = (s16)start;
  d->running = 1;
}

// One frame; true when the transition is done.
static bool BrightnessData_Step(BrightnessData *d) {
  s32 next = d->current + d->direction * d->step;
  bool done = false;
  // The first test ends a transition with no remainder; the second ends one whose start equals its
  // end, on its first step.
  if (next == d->end || d->current == d->end) {
    d->current = d->end;
    done = true;
  } else {
    d->current = (s16)next;
    d->accumulator = (u16)(d->accumulator + d->remainder);
    // A full accumulator adds one unit toward the end, as Bresenham's line does. With a remainder,
    // the last of these units lands on the end value.
    if (d->accumulator >= d->frames) {
      d->current = (s16)(d->current + d->direction);
      if (d->current == d->end) done = true;
      else d->accumulator = (u16)(d->accumulator - d->frames);
    }
  }
  Write(d->engine, d->planes, d->current);
  return done;
}

void BrightnessController_StartTransition(u32 frames, s32 end, s32 start, u32 planes, u32 engines) {
  // Only the low byte counts, so 256 frames become 0 and nothing starts.
  frames &= 0xFF;
  if (frames == 0) return;
  for (u32 e = 0; e < 2; e++) {
    if (!(engines & (1u << e))) continue;
    // The start value shows at once; the first step waits for the next Update.
    Write(e + 1, planes, start);
    BrightnessData_Init(&sBrightness[e], frames, end, start, planes, e + 1);
  }
}

void BrightnessController_SetScreenBrightness(s32 brightness, u32 planes, u32 engines) {
  for (u32 e = 0; e < 2; e++) {
    if (!(engines & (1u << e))) continue;
    Write(e + 1, planes, brightness);
    // Clearing the slot cancels a running transition, which would otherwise overwrite this
    // brightness at the next Update.
    std::memset(&sBrightness[e], 0, sizeof sBrightness[e]);
  }
}

// Stops transitions but leaves the brightness last written.
void BrightnessController_Reset(u32 engines) {
  for (u32 e = 0; e < 2; e++)
    if (engines & (1u << e)) std::memset(&sBrightness[e], 0, sizeof sBrightness[e]);
}

void BrightnessController_Update(void) {
  for (BrightnessData &d : sBrightness)
    if (d.running && BrightnessData_Step(&d)) d.running = 0;
}

BOOL BrightnessController_IsTransitionComplete(u32 which) {
  switch (which) {
  case BRIGHT_MAIN: return !sBrightness[0].running;
  case BRIGHT_SUB: return !sBrightness[1].running;
  case BRIGHT_BOTH: return !sBrightness[0].running && !sBrightness[1].running;
  default: return FALSE;
  }
}

} // namespace QZ_NS
