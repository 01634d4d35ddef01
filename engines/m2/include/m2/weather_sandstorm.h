// Sandstorm: grains blown by a wind table over a scrolling sand layer.
#pragma once
#include "m2/field_weather.h"

namespace QZ_NS {

// Declares the sandstorm's stages, its grain callbacks and its layer scroll. SandstormWork holds
// the wind and the positions shared by the storm, and SandGrainWork the motion of one grain.
enum : u32 { SANDSTORM_WIND_ROWS = 8, SANDSTORM_SPAWN_WIDTH = 320, SANDSTORM_SE = 1763 };

struct SandstormWork {
  s32 fogDelay;
  // Wraps at the spawn width: 319 is followed by 0. As 320 is no power of two, a bit mask won't
  // do, though it would for bgScroll's 256 steps.
  s32 spawnPos;  // 0-319
  s32 bgScroll;  // 0-255
  s32 windX;
};

struct SandGrainWork {
  s32 counter, life, ySpeed, state, xSpeed, xAccel;
};

BOOL Sandstorm_Init(WeatherTask *task, u32 mode, HeapID heap);
BOOL Sandstorm_FadeIn(WeatherTask *task, u32 mode, HeapID heap);
BOOL Sandstorm_InitNoFade(WeatherTask *task, u32 mode, HeapID heap);
BOOL Sandstorm_Main(WeatherTask *task, u32 mode, HeapID heap);
BOOL Sandstorm_InitFadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL Sandstorm_FadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL Sandstorm_Exit(WeatherTask *task, u32 mode, HeapID heap);
void SandGrain_Move(WeatherParticle *particle);
void Sandstorm_AddGrains(WeatherTask *task, s32 count, HeapID heap);
void Sandstorm_ScrollBg(WeatherTask *task);

}  // namespace QZ_NS
