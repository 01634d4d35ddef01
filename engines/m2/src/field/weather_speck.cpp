// Drifting specks (weather 8): dots stepping a pixel every few frames;
// a speck born inside the diagonal band lives twice as long.
#include "m2/weather_speck.h"

#include "host/divzero.h"

#include "m2/cl_act.h"
#include "m2/field_light.h"
#include "m2/main.h"
#include "m2/weather_snow.h"
#include "m2/weather_task.h"

namespace QZ_NS {
namespace {

// Scatters short-lived specks over the screen and lets each creep sideways and down at its own
// pace. Most stages pass the SPECKS table to the shared snow stages, but the fade-in is its own
// because the table has no fade-in delay. The fogState field is 0 before the fade-in fog starts
// and -1 after, and then serves as the delay counter of the fade-out. Speck_Add draws a speck's
// periods and life, which Speck_Move counts against.
static_assert(sizeof(SpeckWork) <= WEATHER_WORK_MIN, "the specks' work");
static_assert(sizeof(SpeckParticleWork) <= WEATHER_PARTICLE_WORK, "a speck's work");

// The fade-out cuts the amount by 2 down to 0 and stretches the interval by 2 up to 16. The fog
// begins to clear on the 100th step and takes 120 frames.
constexpr SnowParams SPECKS = {.weather = FIELD_WEATHER_SPECK,
                               .sound = 0,
                               .fadeInSpawn = {2, 16, 20, 2, -2, 4, 2},
                               .fullSpawn = {20, 2, 20, 2, -2, 4, 2},
                               .startShift = 8,
                               .startOffset = 0x7FFF,
                               .fadeInDelay = 0,
                               .shift = 8,
                               .offset = 0x7F57,
                               .fadeInFrames = 90,
                               .prewarmCount = 20,
                               .prewarmGroup = 10,
                               .prewarmIncrement = 1,
                               .outTargetAmount = 0,
                               .outTargetInterval = 16,
                               .outIntervalStep = 2,
                               .outAmountStep = -2,
                               .fadeOutDelay = 100,
                               .outOffset = 0x7FFF,
                               .fadeOutFrames = 120};

SpeckWork *Work(WeatherTask *t) { return (SpeckWork *)WeatherTask_GetWorkBuffer(t); }

// A period the random draw made 0 steps every frame (the handheld's
// remainder of a division by zero is 0).
BOOL Every(s32 counter, s32 period) { return (s32)(_s32_div_f(counter, period) >> 32) == 0; }

}  // namespace

// No camera reference is taken, and the specks have no sound.
BOOL Speck_Init(WeatherTask *t, u32 mode, HeapID) {
  // The table's delay of 0 lands in fogState, where Speck_FadeIn reads it as fog not yet started.
  Snow_Init(t, &SPECKS, Speck_Add, &Work(t)->fogState, mode, FALSE);
  return TRUE;
}

// The fog change and light fade start on the first frame.
BOOL Speck_FadeIn(WeatherTask *t, u32 mode, HeapID heap) {
  SpeckWork *w = Work(t);
  const BOOL spawnerDone = WeatherTask_StepSpawner(t, heap);
  if (w->fogState == 0) {
    WeatherTask_ChangeFog(t, SPECKS.shift, SPECKS.offset, SPECKS.fadeInFrames, mode);
    WeatherTask_FadeLight(t, ARC_LIGHT_WEATHER, FieldLightStatus_GetWeatherLight(FIELD_WEATHER_SPECK));
    // Without this mark the fog change and light fade would start again on each frame and the
    // stage would not end.
    w->fogState = -1;
  } else if (WeatherTask_IsFogIdle(t) && spawnerDone) {
    return TRUE;
  }
  Snow_Scroll(t);
  return FALSE;
}

BOOL Speck_InitNoFade(WeatherTask *t, u32 mode, HeapID heap) {
  Snow_InitNoFade(t, &SPECKS, Speck_Add, mode, heap);
  return TRUE;
}

BOOL Speck_Main(WeatherTask *t, u32, HeapID heap) {
  WeatherTask_StepSpawnTimer(t, heap);
  Snow_Scroll(t);
  return FALSE;
}

BOOL Speck_InitFadeOut(WeatherTask *t, u32, HeapID) {
  // This replaces the -1 left by the fade-in with the delay of 100 that Snow_FadeOut counts down.
  Snow_InitFadeOut(t, &SPECKS, &Work(t)->fogState);
  return TRUE;
}

BOOL Speck_FadeOut(WeatherTask *t, u32 mode, HeapID heap) {
  return Snow_FadeOut(t, &SPECKS, &Work(t)->fogState, mode, heap, Snow_Scroll, nullptr);
}

BOOL Speck_Exit(WeatherTask *t, u32 mode, HeapID) {
  Snow_Exit(t, mode);
  return TRUE;
}

void Speck_Add(WeatherTask *t, s32 count, HeapID) {
  for (s32 i = 0; i < count; i++) {
    WeatherParticle *p = WeatherTask_AddParticle(t);
    if (!p) return;
    auto *s = (SpeckParticleWork *)WeatherTask_GetParticleWork(p);
    // For r1 = 100 and r2 = 320 the speck starts at x 36, y 56, with life 7, a step right every 7
    // calls and a step down every 4.
    const s32 r1 = (s32)QJL_RandomLC(0), r2 = (s32)QJL_RandomLC(0);
    s->counter = 0;
    s->life = r1 % 5 + 7;
    s->xStep = r1 % 2 == 0 ? 1 : -1;
    s->yStep = 1;
    s->xPeriod = r1 % 6 + 3;
    s->yPeriod = r2 % 5 + 4;
    const s32 x = r1 % 384 - 64, y = r2 % 256 - 8;
    WeatherTask_SetParticlePosWrapped(p, x, y);
    // The band's top edge rises by one pixel for every three to the right, and its depth is the
    // remainder of r2 by h. With the draws above lo is 38, h is 194 and hi is 164, so y 56 lies
    // inside and life becomes 14.
    const s32 lo = 50 - x / 3, h = 206 - x / 3;
    const s32 hi = h >= 0 ? lo + (s32)(_s32_div_f(r2, h) >> 32) : lo - (s32)(_s32_div_f(r2, -h) >> 32);
    ClActor *actor = WeatherTask_GetParticleActor(p);
    if (lo <= y && y <= hi) {
      s->life *= 2;
      ClActor_SetAnimFrame(actor, (u16)(r1 % 20));
    } else {
      ClActor_SetAnimFrame(actor, (u16)(r1 % 4));
    }
  }
}

void Speck_Move(WeatherParticle *p) {
  auto *s = (SpeckParticleWork *)WeatherTask_GetParticleWork(p);
  // Counting comes before the tests, so a speck with period 4 first steps on its fourth call. A
  // life of 14 with periods 7 and 4 gives two steps across and three down before removal.
  s->counter++;
  s16 x, y;
  WeatherTask_GetParticlePos(p, &x, &y);
  s32 nx = x, ny = y;
  if (Every(s->counter, s->xPeriod)) nx += s->xStep;
  if (Every(s->counter, s->yPeriod)) ny += s->yStep;
  WeatherTask_SetParticlePosWrapped(p, nx, ny);
  if (s->counter == s->life) WeatherTask_RemoveParticle(p->task, p);
}

}  // namespace QZ_NS
