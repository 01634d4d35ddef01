// Clear weather. It waits for the zone's fog data, then fades the zone's
// fog and static light in, and out again at its end; a zone with neither
// passes through every stage doing nothing.
#include "m2/weather_sunny.h"

#include "m2/field_light.h"
#include "m2/weather_task.h"

namespace QZ_NS {
namespace {

struct SunnyWork {
  s32 fogStarted;
};
static_assert(sizeof(SunnyWork) <= WEATHER_WORK_MIN, "the clear weather's work");

constexpr u32 FADE_IN_FRAMES = 160, FADE_OUT_FRAMES = 80;

SunnyWork *Work(WeatherTask *t) { return (SunnyWork *)WeatherTask_GetWorkBuffer(t); }

}  // namespace

BOOL Sunny_Init(WeatherTask *t, u32 mode, HeapID) {
  if (WeatherTask_IsZoneFogActive(t)) return FALSE;  // the zone's fog still loading
  Work(t)->fogStarted = 0;
  if (WeatherTask_IsZoneFog(t)) WeatherTask_InitFog(t, WeatherTask_GetZoneFogSlope(t), WEATHER_FOG_NONE, mode);
  return TRUE;
}

BOOL Sunny_FadeIn(WeatherTask *t, u32 mode, HeapID) {
  SunnyWork *w = Work(t);
  if (!w->fogStarted) {
    if (WeatherTask_IsZoneFog(t))
      WeatherTask_ChangeFog(t, WeatherTask_GetZoneFogSlope(t), (s32)WeatherTask_GetZoneFogOffset(t), FADE_IN_FRAMES,
                            mode);
    if (WeatherTask_IsZoneFogLight(t)) WeatherTask_FadeLight(t, ARC_LIGHT_STATIC, WeatherTask_GetZoneFogLightId(t));
    w->fogStarted = 1;
  }
  return WeatherTask_IsFogIdle(t);
}

BOOL Sunny_InitNoFade(WeatherTask *t, u32 mode, HeapID) {
  if (WeatherTask_IsZoneFog(t))
    WeatherTask_InitFog(t, WeatherTask_GetZoneFogSlope(t), (s32)WeatherTask_GetZoneFogOffset(t), mode);
  if (WeatherTask_IsZoneFogLight(t)) WeatherTask_SetLight(t, ARC_LIGHT_STATIC, WeatherTask_GetZoneFogLightId(t));
  return TRUE;
}

BOOL Sunny_Main(WeatherTask *, u32, HeapID) { return FALSE; }

BOOL Sunny_InitFadeOut(WeatherTask *t, u32 mode, HeapID) {
  if (WeatherTask_IsZoneFog(t)) WeatherTask_ChangeFogOffset(t, WEATHER_FOG_NONE, FADE_OUT_FRAMES, mode);
  return TRUE;
}

BOOL Sunny_FadeOut(WeatherTask *t, u32, HeapID) { return WeatherTask_IsFogIdle(t); }

BOOL Sunny_Exit(WeatherTask *t, u32 mode, HeapID) {
  if (WeatherTask_IsZoneFog(t)) WeatherTask_DisableFog(t, mode);
  if (WeatherTask_IsZoneFogLight(t)) WeatherTask_ResetLight(t, mode);
  return TRUE;
}

}  // namespace QZ_NS
