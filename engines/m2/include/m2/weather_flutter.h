// Fluttering flakes: they fall a little, then scatter and fade.
#pragma once
#include "m2/field_weather.h"

namespace QZ_NS {

// Declares a snow weather whose task state is only a fog delay; the motion lives in each flake,
// which has its own speeds, state and seed.
enum : u16 { FLUTTER_SE = 1764 };

struct FlutterWork {
  s32 fogDelay;
};

struct FlutterFlakeWork {
  s32 counter, fallTime, ySpeed, state, xSpeed;
  // Unsigned, so arithmetic on it wraps modulo 2^32, where a signed value would overflow with
  // undefined behaviour.
  u32 seed;
};

BOOL Flutter_Init(WeatherTask *task, u32 mode, HeapID heap);
BOOL Flutter_FadeIn(WeatherTask *task, u32 mode, HeapID heap);
BOOL Flutter_InitNoFade(WeatherTask *task, u32 mode, HeapID heap);
BOOL Flutter_Main(WeatherTask *task, u32 mode, HeapID heap);
BOOL Flutter_InitFadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL Flutter_FadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL Flutter_Exit(WeatherTask *task, u32 mode, HeapID heap);
void FlutterFlake_Move(WeatherParticle *particle);
void Flutter_AddFlakes(WeatherTask *task, s32 count, HeapID heap);
}  // namespace QZ_NS
