// Sandstorm (weathers 3 and 12): grains spawned along the left edge, blown
// by the wind row of their spawn position, over billboard 0's sand layer.
#include "m2/weather_sandstorm.h"

#include "base/machine_mem.h"

#include "host/asset.h"

#include "m2/cl_act.h"
#include "m2/field_light.h"
#include "m2/main.h"
#include "m2/weather_task.h"

namespace QZ_NS {
namespace {

// Blows sand grains across the screen and scrolls a sand layer behind them, in stages that return
// TRUE when done. Each spawn moves spawnPos on by one, and its row picks the wind that
// Sandstorm_AddGrains gives to the new grains and that Sandstorm_Main tests for an extra one.
// SandGrain_Move then speeds each grain up until its life runs out. Sandstorm_ScrollBg shifts both
// grains and layer, so a stage calls it once a frame.
static_assert(sizeof(SandstormWork) <= WEATHER_WORK_MIN, "the sandstorm's work");
static_assert(sizeof(SandGrainWork) <= WEATHER_PARTICLE_WORK, "a grain's work");

QZ_MACHDATA s32 sWindSpeedX[SANDSTORM_WIND_ROWS];
QZ_ASSET(QZ_GAME_CODE, "weather_sandstorm_sWindSpeedX", sWindSpeedX, "s32")
QZ_MACHDATA s32 sWindSpeedY[SANDSTORM_WIND_ROWS];
QZ_ASSET(QZ_GAME_CODE, "weather_sandstorm_sWindSpeedY", sWindSpeedY, "s32")

constexpr u32 ROW_WIDTH = SANDSTORM_SPAWN_WIDTH / SANDSTORM_WIND_ROWS;
constexpr s32 EXTRA_GRAIN_WIND = -6;
constexpr u32 FOG_SHIFT = 8;
constexpr s32 FOG_OFFSET = 0x7F5E;
constexpr u32 FOG_FRAMES = 90;
constexpr s32 FADE_OUT_DELAY = 31;

SandstormWork *Work(WeatherTask *t) { return (SandstormWork *)WeatherTask_GetWorkBuffer(t); }
u32 WeatherLight() { return FieldLightStatus_GetWeatherLight(FIELD_WEATHER_SANDSTORM); }  // both ids share it

}  // namespace

BOOL Sandstorm_Init(WeatherTask *t, u32 mode, HeapID) {
  // The amount is already at its target, so only the interval changes: 15, 13, 11 and so on down
  // to 1, which the spawner then sets to the target of 2. That happens on step 62, after seven
  // spawns.
  WeatherTask_SetupSpawner(t, 1, 15, 1, 2, -2, 4, 1, Sandstorm_AddGrains);
  WeatherTask_InitFog(t, FOG_SHIFT, WEATHER_FOG_CLEAR, mode);
  SandstormWork *w = Work(t);
  w->fogDelay = 1;
  w->spawnPos = w->bgScroll = w->windX = 0;
  WeatherTask_SaveCameraPos(t);
  WeatherTask_PlaySe(t, SANDSTORM_SE);
  return TRUE;
}

BOOL Sandstorm_FadeIn(WeatherTask *t, u32 mode, HeapID heap) {
  SandstormWork *w = Work(t);
  const BOOL spawnerDone = WeatherTask_StepSpawner(t, heap);
  if (w->fogDelay > 0) {
    if (--w->fogDelay == 0) {
      WeatherTask_ChangeFog(t, FOG_SHIFT, FOG_OFFSET, FOG_FRAMES, mode);
      WeatherTask_FadeLight(t, ARC_LIGHT_WEATHER, WeatherLight());
    }
  } else if (WeatherTask_IsFogIdle(t) && spawnerDone) {
    // The sand layer appears only when the fog has settled, and Sandstorm_InitFadeOut hides it
    // before the fog starts to clear.
    WeatherTask_SetBillboardVisible(t, TRUE, 0);
    return TRUE;
  }
  Sandstorm_ScrollBg(t);
  return FALSE;
}

BOOL Sandstorm_InitNoFade(WeatherTask *t, u32 mode, HeapID heap) {
  WeatherTask_SetupSpawner(t, 1, 2, 1, 2, -2, 4, 1, Sandstorm_AddGrains);
  WeatherTask_InitFog(t, FOG_SHIFT, FOG_OFFSET, mode);
  // The first three grains stay put, the next two move twice, the next two four times, up to 22
  // moves for the last. A grain with a short life can run out and be removed during this.
  WeatherTask_PrewarmParticles(t, Sandstorm_AddGrains, 24, 2, 2, heap);
  WeatherTask_SetBillboardVisible(t, TRUE, 0);
  WeatherTask_SetLight(t, ARC_LIGHT_WEATHER, WeatherLight());
  return TRUE;
}

BOOL Sandstorm_Main(WeatherTask *t, u32, HeapID heap) {
  SandstormWork *w = Work(t);
  if (WeatherTask_StepSpawnTimer(t, heap)) {
    // The timer has just called Sandstorm_AddGrains, which moved spawnPos, so this is the row of
    // the grains just added. A strong leftward wind, -6 or below, adds one more grain, and that
    // call moves spawnPos on again.
    w->windX = sWindSpeedX[(u32)w->spawnPos / ROW_WIDTH % SANDSTORM_WIND_ROWS];
    if (w->windX <= EXTRA_GRAIN_WIND) Sandstorm_AddGrains(t, 1, heap);
  }
  Sandstorm_ScrollBg(t);
  return FALSE;
}

BOOL Sandstorm_InitFadeOut(WeatherTask *t, u32, HeapID) {
  WeatherTask_RetargetSpawner(t, 0, 15, 2, -1);
  // The fog starts to clear on the 31st fade-out step, while the spawner is already thinning the
  // grains.
  Work(t)->fogDelay = FADE_OUT_DELAY;
  WeatherTask_SetBillboardVisible(t, FALSE, 0);
  WeatherTask_StopSe(t);
  return TRUE;
}

BOOL Sandstorm_FadeOut(WeatherTask *t, u32 mode, HeapID heap) {
  SandstormWork *w = Work(t);
  const BOOL spawnerDone = WeatherTask_StepSpawner(t, heap);
  if (w->fogDelay > 0) {
    if (--w->fogDelay == 0) WeatherTask_ChangeFogOffset(t, WEATHER_FOG_CLEAR, FOG_FRAMES, mode);
  } else if ((mode == 0 || WeatherTask_IsFogIdle(t)) && spawnerDone && WeatherTask_GetParticleCount(t) == 0) {
    return TRUE;
  }
  Sandstorm_ScrollBg(t);
  return FALSE;
}

BOOL Sandstorm_Exit(WeatherTask *t, u32 mode, HeapID) {
  WeatherTask_DisableFog(t, mode);
  WeatherTask_ResetLight(t, mode);
  return TRUE;
}

void Sandstorm_ScrollBg(WeatherTask *t) {
  SandstormWork *w = Work(t);
  s32 dx, dy;
  WeatherTask_GetCameraScroll(t, &dx, &dy);
  WeatherTask_ShiftParticles(t, dx, dy);
  // The layer moves 12 a frame, as the offset is twice this value. When 252 wraps to 2 the offset
  // goes from -504 to -4 instead of -516, a jump of 512 that stays unseen only if the texture
  // repeats within that length.
  w->bgScroll = (w->bgScroll + 6) % 256;
  WeatherTask_SetBillboardTexOffsetX(t, -2 * w->bgScroll - dx, 0);
  WeatherTask_SetBillboardTexOffsetY(t, -2 * w->bgScroll + dy, 0);
}

void Sandstorm_AddGrains(WeatherTask *t, s32 count, HeapID) {
  SandstormWork *w = Work(t);
  // The position moves once per call, not per grain, so all grains of one call share a wind row.
  w->spawnPos = (w->spawnPos + 1) % (s32)SANDSTORM_SPAWN_WIDTH;
  const u32 row = (u32)w->spawnPos / ROW_WIDTH;
  for (s32 i = 0; i < count; i++) {
    WeatherParticle *p = WeatherTask_AddParticle(t);
    if (!p) return;
    auto *g = (SandGrainWork *)WeatherTask_GetParticleWork(p);
    g->counter = 0;
    g->state = 0;
    g->life = (s32)QJL_RandomLC(20) + 15;
    // Life is 15 to 34 and gives frames 3 down to 0, so short-lived grains are the faster ones. A
    // life of 28 gives frame 1 and twice the row's wind.
    u32 frame = (u32)(3 - (g->life - 15) / 6);
    g->ySpeed = sWindSpeedY[row] * (s32)(frame + 1);
    g->xSpeed = sWindSpeedX[row] * (s32)(frame + 1);
    g->xAccel = sWindSpeedX[row];
    if (QJL_RandomLC(1000) == 777) {  // one in a thousand: a big grain, half again as fast
      // The speeds were worked out from the earlier frame, so frame 4 does not raise the wind
      // factor to 5.
      frame = 4;
      g->ySpeed += g->ySpeed / 2;
    }
    ClActor_SetAnimFrame(WeatherTask_GetParticleActor(p), (u16)frame);
    const s32 x = -(s32)QJL_RandomLC(24) - 6;
    const s32 y = (s32)QJL_RandomLC(192) - 64;
    // Grains start just left of the screen. One blown left past -64 is wrapped to the right side
    // and crosses from there.
    WeatherTask_SetParticlePosWrapped(p, x, y);
  }
}

void SandGrain_Move(WeatherParticle *p) {
  auto *g = (SandGrainWork *)WeatherTask_GetParticleWork(p);
  if (g->state == 1) {
    WeatherTask_RemoveParticle(p->task, p);
    return;
  }
  s16 x, y;
  WeatherTask_GetParticlePos(p, &x, &y);
  const s32 nx = x + g->xSpeed, ny = y + g->ySpeed;
  // The first move already adds wind, but after nx was taken, so it counts from the second move
  // on.
  if (g->counter % 5 == 0) g->xSpeed += g->xAccel;
  // A life of 15 is passed on the 17th call, and the 18th removes the grain.
  if (g->counter++ > g->life) g->state = 1;
  WeatherTask_SetParticlePosWrapped(p, nx, ny);
}

}  // namespace QZ_NS
