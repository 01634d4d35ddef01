// Clear weather: only the zone's own fog and light.
#pragma once
#include "m2/field_weather.h"

namespace QZ_NS {

BOOL Sunny_Init(WeatherTask *task, u32 mode, HeapID heap);
BOOL Sunny_FadeIn(WeatherTask *task, u32 mode, HeapID heap);
BOOL Sunny_InitNoFade(WeatherTask *task, u32 mode, HeapID heap);
BOOL Sunny_Main(WeatherTask *task, u32 mode, HeapID heap);
BOOL Sunny_InitFadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL Sunny_FadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL Sunny_Exit(WeatherTask *task, u32 mode, HeapID heap);

}  // namespace QZ_NS
