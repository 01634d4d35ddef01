// Drifting specks: slow dots stepping a pixel at a time; those in the
// diagonal band across the screen live twice as long.
#pragma once
#include "m2/field_weather.h"

namespace QZ_NS {

struct SpeckWork {
  s32 fogState;  // 0 until the fog change starts, then -1; the fade-out's delay
};

struct SpeckParticleWork {
  s32 counter, life, xStep, yStep, xPeriod, yPeriod;
};

BOOL Speck_Init(WeatherTask *task, u32 mode, HeapID heap);
BOOL Speck_FadeIn(WeatherTask *task, u32 mode, HeapID heap);
BOOL Speck_InitNoFade(WeatherTask *task, u32 mode, HeapID heap);
BOOL Speck_Main(WeatherTask *task, u32 mode, HeapID heap);
BOOL Speck_InitFadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL Speck_FadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL Speck_Exit(WeatherTask *task, u32 mode, HeapID heap);
void Speck_Move(WeatherParticle *particle);
void Speck_Add(WeatherTask *task, s32 count, HeapID heap);
}  // namespace QZ_NS
