// Rain: drops falling slantwise, a few splashing where they land.
#pragma once
#include "m2/field_weather.h"

namespace QZ_NS {

// Declares the rain's stages, with a callback that adds drops and one that moves each drop. The
// task keeps just a fog delay, and speed, life and splash roll belong to the drop.
enum : u16 { RAIN_SE = 1681 };

struct RainWork {
  s32 fogDelay;
};

struct RainDropWork {
  s32 counter, life, ySpeed, state, xSpeed, splashRoll;
};

BOOL Rain_Init(WeatherTask *task, u32 mode, HeapID heap);
BOOL Rain_FadeIn(WeatherTask *task, u32 mode, HeapID heap);
BOOL Rain_InitNoFade(WeatherTask *task, u32 mode, HeapID heap);
BOOL Rain_Main(WeatherTask *task, u32 mode, HeapID heap);
BOOL Rain_InitFadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL Rain_FadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL Rain_Exit(WeatherTask *task, u32 mode, HeapID heap);
void RainDrop_Move(WeatherParticle *particle);
void Rain_AddDrops(WeatherTask *task, s32 count, HeapID heap);

}  // namespace QZ_NS
