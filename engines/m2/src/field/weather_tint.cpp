// The tints: fog and light only. Tint 9's fog is fixed; tints 10, 11, 13
// and 14 take their depth shift and offset from the camera setting.
#include "m2/weather_tint.h"

#include "base/machine_mem.h"

#include "host/asset.h"

#include "m2/field_light.h"
#include "m2/weather_task.h"

namespace QZ_NS {
namespace {

// Drives the fog and light of the tints through shared steps that work on a Fields view of either
// work layout. An Init stores the depth shift and offset and starts with clear fog; FadeIn or
// InitNoFade then reads those values, so Init has to come first. The fade field tells the first
// call of a fade from the later ones: 0 starts the change, -1 means it is under way and only the
// fog is polled.
static_assert(sizeof(TintWork) <= WEATHER_WORK_MIN, "a tint's work");

QZ_MACHDATA u8 sLevels[TINT_CAMERA_SETTINGS];
QZ_ASSET(QZ_GAME_CODE, "weather_tint_sLevels", sLevels, "u8")
QZ_MACHDATA u32 sColors[TINT_CAMERA_SETTINGS];
// InitByCamera uses these entries as fog offsets.
QZ_ASSET(QZ_GAME_CODE, "weather_tint_sColors", sColors, "u32")

constexpr u32 TINT9_SHIFT = 9;
constexpr s32 TINT9_OFFSET = 0x7F78;
constexpr u32 FADE_IN_FRAMES = 90, FADE_OUT_FRAMES = 60;

// The fog and light steps both kinds share, over their own fields.
struct Fields {
  // These point into the task's work buffer, so a write through them outlives the Fields value,
  // which is built anew for each call.
  s32 *fade, *shift, *offset;
  u32 weather;
};

Fields Tint9(WeatherTask *t) {
  auto *w = (Tint9Work *)WeatherTask_GetWorkBuffer(t);
  return {&w->fade, &w->depthShift, &w->offset, 9};
}

Fields Tint(WeatherTask *t) {
  auto *w = (TintWork *)WeatherTask_GetWorkBuffer(t);
  // The weather number is copied, not pointed to, so weatherId must be stored before this is
  // called.
  return {&w->fade, &w->depthShift, &w->offset, (u32)w->weatherId};
}

void Start(WeatherTask *t, const Fields &f, u32 mode) {
  WeatherTask_InitFog(t, (u32)*f.shift, WEATHER_FOG_CLEAR, mode);
  *f.fade = 0;
}

// A camera setting past the tables has no fog.
BOOL InitByCamera(WeatherTask *t, u32 weather, u32 mode) {
  auto *w = (TintWork *)WeatherTask_GetWorkBuffer(t);
  // As an unsigned number, a negative setting also lands past the tables.
  const u32 c = (u32)WeatherTask_GetCameraSettingId(t);
  w->weatherId = (s32)weather;
  w->depthShift = c < TINT_CAMERA_SETTINGS ? sLevels[c] : 0;
  w->offset = c < TINT_CAMERA_SETTINGS ? (s32)sColors[c] : WEATHER_FOG_NONE;
  Start(t, Tint(t), mode);
  return TRUE;
}

BOOL FadeIn(WeatherTask *t, const Fields &f, u32 mode) {
  // The first call starts the fog change and light fade, then sets -1 so that later calls don't
  // restart them.
  if (*f.fade == 0) {
    WeatherTask_ChangeFog(t, (u32)*f.shift, *f.offset, FADE_IN_FRAMES, mode);
    WeatherTask_FadeLight(t, ARC_LIGHT_WEATHER, FieldLightStatus_GetWeatherLight(f.weather));
    *f.fade = -1;
  }
  return WeatherTask_IsFogIdle(t);
}

BOOL InitNoFade(WeatherTask *t, const Fields &f, u32 mode) {
  WeatherTask_InitFog(t, (u32)*f.shift, *f.offset, mode);
  WeatherTask_SetLight(t, ARC_LIGHT_WEATHER, FieldLightStatus_GetWeatherLight(f.weather));
  return TRUE;
}

BOOL FadeOut(WeatherTask *t, const Fields &f, u32 mode) {
  // The first call returns FALSE even in mode 0, so a fade-out takes at least two calls; mode 0
  // then ends without waiting for the fog.
  if (*f.fade == 0) {
    *f.fade = -1;
    WeatherTask_ChangeFogOffset(t, WEATHER_FOG_CLEAR, FADE_OUT_FRAMES, mode);
    return FALSE;
  }
  return mode == 0 || WeatherTask_IsFogIdle(t);
}

BOOL Exit(WeatherTask *t, u32 mode) {
  WeatherTask_DisableFog(t, mode);
  WeatherTask_ResetLight(t, mode);
  return TRUE;
}

}  // namespace

BOOL Tint9_Init(WeatherTask *t, u32 mode, HeapID) {
  const Fields f = Tint9(t);
  *f.shift = TINT9_SHIFT;
  *f.offset = TINT9_OFFSET;
  Start(t, f, mode);
  return TRUE;
}
BOOL Tint9_FadeIn(WeatherTask *t, u32 mode, HeapID) { return FadeIn(t, Tint9(t), mode); }
BOOL Tint9_InitNoFade(WeatherTask *t, u32 mode, HeapID) { return InitNoFade(t, Tint9(t), mode); }
BOOL Tint9_Main(WeatherTask *, u32, HeapID) { return FALSE; }
// FadeIn leaves the field at -1. Without this reset the fade-out would take its fog change as
// already started.
BOOL Tint9_InitFadeOut(WeatherTask *t, u32, HeapID) {
  *Tint9(t).fade = 0;
  return TRUE;
}
BOOL Tint9_FadeOut(WeatherTask *t, u32 mode, HeapID) { return FadeOut(t, Tint9(t), mode); }
BOOL Tint9_Exit(WeatherTask *t, u32 mode, HeapID) { return Exit(t, mode); }
void Tint9_ObjFunc(WeatherParticle *) {}

BOOL Tint10_Init(WeatherTask *t, u32 mode, HeapID) { return InitByCamera(t, 10, mode); }
BOOL Tint11_Init(WeatherTask *t, u32 mode, HeapID) { return InitByCamera(t, 11, mode); }
BOOL Tint13_Init(WeatherTask *t, u32 mode, HeapID) { return InitByCamera(t, 13, mode); }
BOOL Tint14_Init(WeatherTask *t, u32 mode, HeapID) { return InitByCamera(t, 14, mode); }
BOOL Tint_FadeIn(WeatherTask *t, u32 mode, HeapID) { return FadeIn(t, Tint(t), mode); }
BOOL Tint_InitNoFade(WeatherTask *t, u32 mode, HeapID) { return InitNoFade(t, Tint(t), mode); }
BOOL Tint_Main(WeatherTask *, u32, HeapID) { return FALSE; }
// Sets the field back to 0 for the same reason as Tint9_InitFadeOut.
BOOL Tint_InitFadeOut(WeatherTask *t, u32, HeapID) {
  *Tint(t).fade = 0;
  return TRUE;
}
BOOL Tint_FadeOut(WeatherTask *t, u32 mode, HeapID) { return FadeOut(t, Tint(t), mode); }
BOOL Tint_Exit(WeatherTask *t, u32 mode, HeapID) { return Exit(t, mode); }
void Tint_ObjFunc(WeatherParticle *) {}

}  // namespace QZ_NS
