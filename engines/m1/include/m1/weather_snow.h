// The snow weathers' overlay (flakes, blizzard, flutter, specks) and the
// helpers the rain overlay shares with it.
#pragma once
#include "m1/field_weather.h"

namespace QZ_NS {

enum : u32 {
  FLAKE_SWAY_COUNT = 337,
  BLIZZARD_WIND_COUNT = 4,
  BLIZZARD_SCROLL_COUNT = 9,
  WEATHER_LIGHT_ARCHIVE = 62,
};

extern s8 FLAKE_SWAY_TABLE[FLAKE_SWAY_COUNT];
extern s32 BLIZZARD_WIND_X[BLIZZARD_WIND_COUNT];
extern s32 BLIZZARD_WIND_Y[BLIZZARD_WIND_COUNT];
extern s8 BLIZZARD_SCROLL_X[BLIZZARD_SCROLL_COUNT];
extern s8 BLIZZARD_SCROLL_Y[BLIZZARD_SCROLL_COUNT];

// The work buffers.
struct SpeckWork {
  s32 fadeTimer;
};
struct BlizzardWork {
  s32 fadeTimer, windPos, texX, scrollPhase, texY;
};
struct FlutterWork {
  s32 fadeTimer;
};
struct FlakeWork {
  s32 fadeTimer, refill, stop;
};

// The particles' work areas.
struct SpeckParticle {
  s32 age, lifetime;
};
struct BlizzardParticle {
  s32 age, lifetime, speedY, remove, speedX, accelX;
};
struct FlutterParticle {
  s32 timer, lifetime, speedY, phase, speedX;
  u32 random;
};
struct FlakeParticle {
  s32 *refill;
  s32 fallPeriod, fallAcc, swayIndex;
  s32 *stop;
  s32 dying, countdown;
};

BOOL Speck_Init(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Speck_FadeIn(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Speck_InitNoFade(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Speck_Main(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Speck_InitFadeOut(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Speck_FadeOut(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Speck_Exit(WeatherTask *wt, u32 fogMode, HeapID heap);
void Speck_Move(WeatherParticle *p);
void Speck_Add(WeatherTask *wt, s32 count, HeapID heap, u32 argument);

BOOL Blizzard_Init(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Blizzard_FadeIn(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Blizzard_InitNoFade(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Blizzard_Main(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Blizzard_InitFadeOut(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Blizzard_FadeOut(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Blizzard_Exit(WeatherTask *wt, u32 fogMode, HeapID heap);
void BlizzardFlake_Move(WeatherParticle *p);
void Blizzard_AddFlakes(WeatherTask *wt, s32 count, HeapID heap, u32 argument);
void Blizzard_ScrollBg(WeatherTask *wt);

BOOL Flutter_Init(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Flutter_FadeIn(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Flutter_InitNoFade(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Flutter_Main(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Flutter_InitFadeOut(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Flutter_FadeOut(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Flutter_Exit(WeatherTask *wt, u32 fogMode, HeapID heap);
void FlutterFlake_Move(WeatherParticle *p);
void Flutter_AddFlakes(WeatherTask *wt, s32 count, HeapID heap, u32 argument);

BOOL Flake_Init(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Flake_FadeIn(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Flake_InitNoFade(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Flake_Main(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Flake_InitFadeOut(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Flake_FadeOut(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Flake_Exit(WeatherTask *wt, u32 fogMode, HeapID heap);
void Flake_Move(WeatherParticle *p);
void Flake_Add(WeatherTask *wt, s32 count, HeapID heap, u32 argument);

// Shared by both overlays: the camera's scroll applied to the particles
// (returned too), the weather's own light faded in or set at once, and the
// common end of a weather.
void WeatherOverlay_Scroll(WeatherTask *wt, s32 *dx, s32 *dy);
void WeatherOverlay_FadeLight(WeatherTask *wt, u32 weather);
void WeatherOverlay_SetLight(WeatherTask *wt, u32 weather);
BOOL WeatherOverlay_Exit(WeatherTask *wt, u32 fogMode);
// The weather's work buffer, or null when the descriptor's size is too small
// for the weather (the weather then does nothing).
void *WeatherOverlay_Work(WeatherTask *wt, u32 size);

// A particle's work area as the weather lays it out.
template <class P>
static P *WeatherOverlay_ParticleWork(WeatherParticle *p) {
  return (P *)WeatherTask_GetParticleWork(p);
}

// An emitter's particles, each made by `make` (particle, index); stops at
// the first slot refused.
template <class F>
static void WeatherOverlay_AddEach(WeatherTask *wt, s32 count, F make) {
  for (s32 i = 0; i < count; i++) {
    WeatherParticle *p = WeatherTask_AddParticle(wt);
    if (!p) return;
    make(p, i);
  }
}

}  // namespace QZ_NS
