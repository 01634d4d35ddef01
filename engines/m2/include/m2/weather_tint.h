// The tints: fog and light only, no particles. Tint 9 has fixed fog; the
// others take theirs from the camera setting.
#pragma once
#include "m2/field_weather.h"

namespace QZ_NS {

enum : u32 { TINT_CAMERA_SETTINGS = 36 };

// This has no weatherId, so fade sits at offset 0 here but at offset 4 in TintWork. The two works
// can't stand in for each other, although their other fields match.
struct Tint9Work {
  s32 fade;
  s32 depthShift, offset;
};

struct TintWork {
  // Tints 10, 11, 13 and 14 have an Init each but share the functions from Tint_FadeIn to
  // Tint_Exit, so the work itself has to say which weather is running.
  s32 weatherId;
  s32 fade;
  s32 depthShift, offset;
};

BOOL Tint9_Init(WeatherTask *task, u32 mode, HeapID heap);
BOOL Tint9_FadeIn(WeatherTask *task, u32 mode, HeapID heap);
BOOL Tint9_InitNoFade(WeatherTask *task, u32 mode, HeapID heap);
BOOL Tint9_Main(WeatherTask *task, u32 mode, HeapID heap);
BOOL Tint9_InitFadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL Tint9_FadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL Tint9_Exit(WeatherTask *task, u32 mode, HeapID heap);
void Tint9_ObjFunc(WeatherParticle *particle);

// The Tint_ functions below work on TintWork, so a tint that uses them needs an Init that fills
// that struct, not Tint9Work.
BOOL Tint10_Init(WeatherTask *task, u32 mode, HeapID heap);
BOOL Tint11_Init(WeatherTask *task, u32 mode, HeapID heap);
BOOL Tint13_Init(WeatherTask *task, u32 mode, HeapID heap);
BOOL Tint14_Init(WeatherTask *task, u32 mode, HeapID heap);
BOOL Tint_FadeIn(WeatherTask *task, u32 mode, HeapID heap);
BOOL Tint_InitNoFade(WeatherTask *task, u32 mode, HeapID heap);
BOOL Tint_Main(WeatherTask *task, u32 mode, HeapID heap);
BOOL Tint_InitFadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL Tint_FadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL Tint_Exit(WeatherTask *task, u32 mode, HeapID heap);
void Tint_ObjFunc(WeatherParticle *particle);

}  // namespace QZ_NS
