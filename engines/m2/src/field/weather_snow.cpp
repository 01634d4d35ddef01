// The snow weathers' shared stages.
#include "m2/weather_snow.h"

#include "m2/field_light.h"
#include "m2/weather_task.h"

namespace QZ_NS {
namespace {

// Holds the stages that snow-like weathers share, driven by a SnowParams table and by the add and
// scroll functions the caller passes in. The caller also owns the fogDelay counter, which the init
// functions load and the fade functions count down, so one counter must be passed to both. The
// fade functions return TRUE when their stage is over and otherwise scroll and wait for the next
// frame.
void Setup(WeatherTask *t, const SnowSpawn &s, WeatherAddFunc add) {
  WeatherTask_SetupSpawner(t, s.amount, s.interval, s.targetAmount, s.targetInterval, s.intervalStep,
                           s.repetitionsPerStep, s.amountStep, add);
}

}  // namespace

void Snow_Scroll(WeatherTask *t) {
  s32 dx, dy;
  WeatherTask_GetCameraScroll(t, &dx, &dy);
  WeatherTask_ShiftParticles(t, dx, dy);
}

// Snow_FadeIn starts the fog change only when the delay counts down to 0, so a table used with it
// needs a fadeInDelay of at least 1. A sound of 0 means none is played.
void Snow_Init(WeatherTask *t, const SnowParams *p, WeatherAddFunc add, s32 *fogDelay, u32 mode, BOOL saveCamera) {
  Setup(t, p->fadeInSpawn, add);
  WeatherTask_InitFog(t, p->startShift, p->startOffset, mode);
  *fogDelay = p->fadeInDelay;
  if (saveCamera) WeatherTask_SaveCameraPos(t);
  if (p->sound) WeatherTask_PlaySe(t, p->sound);
}

BOOL Snow_FadeIn(WeatherTask *t, const SnowParams *p, s32 *fogDelay, u32 mode, HeapID heap, SnowScrollFunc scroll) {
  const BOOL spawnerDone = WeatherTask_StepSpawner(t, heap);
  if (*fogDelay > 0) {
    if (--*fogDelay == 0) {
      WeatherTask_ChangeFog(t, p->shift, p->offset, p->fadeInFrames, mode);
      WeatherTask_FadeLight(t, ARC_LIGHT_WEATHER, FieldLightStatus_GetWeatherLight(p->weather));
    }
  } else if (WeatherTask_IsFogIdle(t) && spawnerDone) {
    return TRUE;
  }
  scroll(t);
  return FALSE;
}

// Starts at full strength: final fog, light set without a fade, and particles already spread along
// their paths. No delay is loaded here, as Snow_InitFadeOut sets its own.
void Snow_InitNoFade(WeatherTask *t, const SnowParams *p, WeatherAddFunc add, u32 mode, HeapID heap) {
  Setup(t, p->fullSpawn, add);
  WeatherTask_InitFog(t, p->shift, p->offset, mode);
  WeatherTask_PrewarmParticles(t, add, p->prewarmCount, p->prewarmGroup, p->prewarmIncrement, heap);
  WeatherTask_SetLight(t, ARC_LIGHT_WEATHER, FieldLightStatus_GetWeatherLight(p->weather));
}

void Snow_InitFadeOut(WeatherTask *t, const SnowParams *p, s32 *fogDelay) {
  WeatherTask_RetargetSpawner(t, p->outTargetAmount, p->outTargetInterval, p->outIntervalStep, p->outAmountStep);
  *fogDelay = p->fadeOutDelay;
  if (p->sound) WeatherTask_StopSe(t);
}

BOOL Snow_FadeOut(WeatherTask *t, const SnowParams *p, s32 *fogDelay, u32 mode, HeapID heap, SnowScrollFunc scroll,
                  void (*settled)(WeatherTask *)) {
  const BOOL spawnerDone = WeatherTask_StepSpawner(t, heap);
  if (*fogDelay > 0) {
    if (--*fogDelay == 0) WeatherTask_ChangeFogOffset(t, p->outOffset, p->fadeOutFrames, mode);
  } else if ((mode == 0 || WeatherTask_IsFogIdle(t)) && spawnerDone) {
    // This runs on every frame from here until the last particle is gone, so the function must
    // bear repeated calls. It comes before the count so that particles it removes are no longer
    // counted on the same frame.
    if (settled) settled(t);
    if (WeatherTask_GetParticleCount(t) == 0) return TRUE;
  }
  scroll(t);
  return FALSE;
}

void Snow_Exit(WeatherTask *t, u32 mode) {
  WeatherTask_DisableFog(t, mode);
  WeatherTask_ResetLight(t, mode);
}

}  // namespace QZ_NS
