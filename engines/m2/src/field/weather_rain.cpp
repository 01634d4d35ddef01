// Rain (weather 2): drops from above the screen, three sizes by speed;
// three in ten splash for a few frames where they end.
#include "m2/weather_rain.h"

#include "m2/cl_act.h"
#include "m2/field_light.h"
#include "m2/main.h"
#include "m2/weather_task.h"

namespace QZ_NS {
namespace {

// Runs rain as stage functions that return TRUE once their stage is over. The init stages set up
// the spawner and fog, the fade stages step both until they settle, and Rain_Main spawns at a
// steady rate without ending by itself. The spawner calls Rain_AddDrops, which gives each drop its
// speed, life and splash roll, and RainDrop_Move plays these out one call at a time. Camera
// movement is taken off the drops each frame a stage goes on.
static_assert(sizeof(RainWork) <= WEATHER_WORK_MIN, "the rain's work");
static_assert(sizeof(RainDropWork) <= WEATHER_PARTICLE_WORK, "a drop's work");

constexpr u32 FOG_SHIFT = 8;
constexpr s32 FOG_OFFSET = 0x7F5F;
constexpr u32 FADE_IN_FRAMES = 90, FADE_OUT_FRAMES = 50;
constexpr u16 SPLASH_FRAME = 3;

RainWork *Work(WeatherTask *t) { return (RainWork *)WeatherTask_GetWorkBuffer(t); }
u32 WeatherLight() { return FieldLightStatus_GetWeatherLight(FIELD_WEATHER_RAIN); }

void Scroll(WeatherTask *t) {
  s32 dx, dy;
  WeatherTask_GetCameraScroll(t, &dx, &dy);
  WeatherTask_ShiftParticles(t, dx, dy);
}

}  // namespace

BOOL Rain_Init(WeatherTask *t, u32 mode, HeapID) {
  // The first step adds one drop and cuts the interval from 8 to 4. The ninth adds another, cuts
  // it to 0 and raises the amount to 2, and the tenth reports the spawner done.
  WeatherTask_SetupSpawner(t, 1, 8, 2, 0, -4, 2, 1, Rain_AddDrops);
  WeatherTask_InitFog(t, FOG_SHIFT, WEATHER_FOG_CLEAR, mode);
  Work(t)->fogDelay = 1;
  WeatherTask_SaveCameraPos(t);
  return TRUE;
}

BOOL Rain_FadeIn(WeatherTask *t, u32 mode, HeapID heap) {
  RainWork *w = Work(t);
  const BOOL spawnerDone = WeatherTask_StepSpawner(t, heap);
  // A delay of 1 starts the fog and light on the first call, so the idle test below is first
  // reached a call later, with the fog change already under way.
  if (w->fogDelay > 0) {
    if (--w->fogDelay == 0) {
      WeatherTask_ChangeFog(t, FOG_SHIFT, FOG_OFFSET, FADE_IN_FRAMES, mode);
      WeatherTask_FadeLight(t, ARC_LIGHT_WEATHER, WeatherLight());
      WeatherTask_PlaySe(t, RAIN_SE);
    }
  } else if (WeatherTask_IsFogIdle(t) && spawnerDone) {
    return TRUE;
  }
  Scroll(t);
  return FALSE;
}

BOOL Rain_InitNoFade(WeatherTask *t, u32 mode, HeapID heap) {
  WeatherTask_SetupSpawner(t, 2, 0, 2, 0, -4, 2, 1, Rain_AddDrops);
  WeatherTask_InitFog(t, FOG_SHIFT, FOG_OFFSET, mode);
  // The first 11 drops stay at their start and the other 9 move once, so they don't all fall in
  // one line.
  WeatherTask_PrewarmParticles(t, Rain_AddDrops, 20, 10, 1, heap);
  WeatherTask_PlaySe(t, RAIN_SE);
  WeatherTask_SetLight(t, ARC_LIGHT_WEATHER, WeatherLight());
  return TRUE;
}

// With interval 0 the timer fires every frame.
BOOL Rain_Main(WeatherTask *t, u32, HeapID heap) {
  WeatherTask_StepSpawnTimer(t, heap);
  Scroll(t);
  return FALSE;
}

BOOL Rain_InitFadeOut(WeatherTask *t, u32, HeapID) {
  // Spawning thins out from the current rate: the interval grows by 4 up to 8 while the amount
  // falls by 1 to 0.
  WeatherTask_RetargetSpawner(t, 0, 8, 4, -1);
  Work(t)->fogDelay = 1;
  WeatherTask_StopSe(t);
  return TRUE;
}

BOOL Rain_FadeOut(WeatherTask *t, u32 mode, HeapID heap) {
  RainWork *w = Work(t);
  const BOOL spawnerDone = WeatherTask_StepSpawner(t, heap);
  if (w->fogDelay > 0) {
    if (--w->fogDelay == 0) WeatherTask_ChangeFogOffset(t, WEATHER_FOG_CLEAR, FADE_OUT_FRAMES, mode);
  } else if ((mode == 0 || WeatherTask_IsFogIdle(t)) && spawnerDone && WeatherTask_GetParticleCount(t) == 0) {
    // Mode 0 does not wait for the fog, but drops still on the screen hold the stage open in every
    // mode.
    return TRUE;
  }
  Scroll(t);
  return FALSE;
}

BOOL Rain_Exit(WeatherTask *t, u32 mode, HeapID) {
  WeatherTask_DisableFog(t, mode);
  WeatherTask_ResetLight(t, mode);
  return TRUE;
}

void Rain_AddDrops(WeatherTask *t, s32 count, HeapID) {
  for (s32 i = 0; i < count; i++) {
    WeatherParticle *p = WeatherTask_AddParticle(t);
    if (!p) return;
    auto *d = (RainDropWork *)WeatherTask_GetParticleWork(p);
    const u32 r = QJL_RandomLC(0);
    // One draw sets size, speed, life and place. For r = 47, k is 2 and c is 7, so the speeds
    // double from 71 and 32 to 142 down and 64 across, life is 2 and x is 5.
    const u32 k = r % 3, c = r % 20;
    ClActor_SetAnimFrame(WeatherTask_GetParticleActor(p), (u16)k);
    d->counter = 0;
    d->ySpeed = (s32)(c + (k + 1) * 16 + (k == 2 ? 16 : 0));
    d->xSpeed = (s32)(c / 8 + (k + 1) * 8 + (k == 2 ? 8 : 0));
    d->state = 0;
    d->life = (s32)(r & 1) + 1;
    WeatherTask_SetParticlePos(p, (s16)((r & 255) + 15 * k - 72), -96);
    d->ySpeed *= 2;
    d->xSpeed *= 2;
    d->splashRoll = (s32)QJL_RandomLC(10);
  }
}

// The counter rises by 2 a call, so a life of 1 ends on the first move and a life of 2 on the
// second. A splash holds for five calls, and state 2 removes the drop on the call after it is set.
void RainDrop_Move(WeatherParticle *p) {
  auto *d = (RainDropWork *)WeatherTask_GetParticleWork(p);
  switch (d->state) {
    case 0: {
      s16 x, y;
      WeatherTask_GetParticlePos(p, &x, &y);
      x = (s16)(x + d->xSpeed);
      y = (s16)(y + d->ySpeed);
      d->counter += 2;
      if (d->counter > d->life) {
        if (d->splashRoll >= 7) {
          d->state = 1;
          d->counter = 4;
          ClActor_SetAnimFrame(WeatherTask_GetParticleActor(p), SPLASH_FRAME);
        } else {
          d->state = 2;
        }
      }
      WeatherTask_SetParticlePos(p, x, y);
      break;
    }
    case 1:
      if (d->counter-- <= 0) d->state = 2;
      break;
    default:
      WeatherTask_RemoveParticle(p->task, p);
      break;
  }
}

}  // namespace QZ_NS
