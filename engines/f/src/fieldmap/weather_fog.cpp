// The fog weathers: the 3D engine's fog alone, brought in and out by its
// density table (after a delay for the two plain fogs, at once and quickly
// for the tinted ones).
#include "f/weather_kinds.h"

namespace QZ_NS {

namespace {

enum : s32 { FOG_DELAY = 16 };

struct FogValues {
  s32 slope, offset;
  u16 colour;
};

// The default row serves id 30, the last of the tinted ids.
FogValues TintOf(u32 id) {
  switch (id) {
  case 26: return {3, 0x65EF, 0x1842};
  case 27: return {2, 0x672F, 0x7B2D};
  case 28: return {2, 0x672F, 0x0014};
  case 29: return {2, 0x672F, 0x5000};
  default: return {1, 0x4B6F, 0x0421};
  }
}

// An id is the kind's index in the context's array, so `kind` must point into that array.
u32 IdOf(const WeatherInstance *inst) { return (u32)(inst->kind - inst->context->kinds); }

// One fog kind's frame; `delay` frames wait before each fade.
void FogTask(WeatherInstance *inst, const FogValues &v, s32 inPeriod, s32 outPeriod, s32 delay) {
  auto *w = (WeatherFogState *)inst->extra;
  if (!w) {
    ov5_021D69B8(inst->kind);
    return;
  }
  switch (inst->runState) {
  case WEATHER_RUN_BEGIN_FADE_IN:
    // The fog is set up before the delay starts; in mode 1 its table is empty, so nothing shows
    // while the delay runs.
    ov5_021D7308(&w->interp, &w->fade, WeatherFogManager(inst), v.slope, v.offset, v.colour, inPeriod, inst->fogMode);
    w->delay = delay;
    inst->runState = WEATHER_RUN_FADING_IN;
    break;
  case WEATHER_RUN_FADING_IN:
    // A delay of 16 lets 16 frames pass, and the first fade step falls on the 17th.
    if (w->delay > 0) w->delay--;
    else if (ov5_021D735C(&w->interp, &w->fade, inst->fogMode)) inst->runState = WEATHER_RUN_RUNNING;
    break;
  case WEATHER_RUN_BEGIN_FULL:
    if (inst->fogMode != 0) {
      // This path skips ov5_021D7308, so it stores the manager itself; without it neither the full
      // table nor the later fade-out would reach the engine.
      w->fade.fogManager = WeatherFogManager(inst);
      ov5_021D7384(w->fade.fogManager, v.slope, v.offset, v.colour);
      ov5_021D74D4(&w->fade);
    }
    inst->runState = WEATHER_RUN_RUNNING;
    break;
  case WEATHER_RUN_RUNNING:
    if (inst->stopRequest != WEATHER_STOP_REQUESTED) break;
    // The way out lowers the density table in both fog modes, so it does not return to the slope
    // and colour found at the start.
    if (inst->fogMode != 0) ov5_021D749C(&w->fade, outPeriod, -1);
    w->delay = delay;
    inst->runState = WEATHER_RUN_FADING_OUT;
    break;
  case WEATHER_RUN_FADING_OUT:
    if (w->delay > 0) w->delay--;
    else if (inst->fogMode == 0 || ov5_021D74B8(&w->fade)) inst->runState = WEATHER_RUN_FINISHING;
    break;
  default:
    // The fog is switched off only here, once the fade-out has emptied the view of it.
    if (inst->fogMode != 0) WeatherFogOff(inst);
    ov5_021D69B8(inst->kind);
    break;
  }
}

} // namespace

// Ids 18 and 19.
void ov5_WeatherFog_Task(SysTask *, void *instance) {
  auto *inst = (WeatherInstance *)instance;
  const FogValues v = {3, IdOf(inst) == 19 ? 0x658F : 0x716F, 0x6B5A};
  FogTask(inst, v, 2, 2, FOG_DELAY);
}

void ov5_021D9DFC(WeatherInstance *instance, s32 slope, s32 offset, u16 colour, s32 inPeriod, s32 outPeriod) {
  FogTask(instance, {slope, offset, colour}, inPeriod, outPeriod, 0);
}

// Ids 26-30.
void ov5_WeatherTintedFog_Task(SysTask *, void *instance) {
  auto *inst = (WeatherInstance *)instance;
  const FogValues v = TintOf(IdOf(inst));
  // Periods of 0 step on every frame, so the table fade takes 127 frames where the plain fogs'
  // period of 2 takes 254. In mode 2 the length becomes 0 and the first step lands on the final
  // values.
  ov5_021D9DFC(inst, v.slope, v.offset, v.colour, 0, 0);
}

} // namespace QZ_NS
