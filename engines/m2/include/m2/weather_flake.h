// Snow flakes: swaying down, settling near the bottom, melting away as
// the weather ends.
#pragma once
#include "m2/field_weather.h"

namespace QZ_NS {

// Holds the state all flakes share, then each flake's own, for a snow weather whose flakes report
// back to it.
struct FlakeWork {
  s32 fogDelay, landed, melt;
};

// The landed and melt pointers reach values outside the particle, so their target must outlive
// every flake. One shared melt value can reach all flakes, while meltState and meltCountdown let
// each melt at its own pace.
struct FlakeParticleWork {
  s32 *landed;
  s32 fallPeriod, fallAcc, sway;
  s32 *melt;
  s32 meltState, meltCountdown;
};

enum : u32 { FLAKE_SWAY_STEPS = 337 };

BOOL Flake_Init(WeatherTask *task, u32 mode, HeapID heap);
BOOL Flake_FadeIn(WeatherTask *task, u32 mode, HeapID heap);
BOOL Flake_InitNoFade(WeatherTask *task, u32 mode, HeapID heap);
BOOL Flake_Main(WeatherTask *task, u32 mode, HeapID heap);
BOOL Flake_InitFadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL Flake_FadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL Flake_Exit(WeatherTask *task, u32 mode, HeapID heap);
void Flake_Move(WeatherParticle *particle);
void Flake_Add(WeatherTask *task, s32 count, HeapID heap);
}  // namespace QZ_NS
