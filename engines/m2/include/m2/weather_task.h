// What a weather task offers its weather kind: the particle ring, the
// spawner that ramps the spawn rate, pre-warming, the camera scroll that
// keeps screen particles on the world, and the fog, light, billboard
// wrappers the kinds drive.
#pragma once
#include "base/qz_types.h"

#include "fx/fx.h"

#include "m2/cl_act.h"
#include "m2/field_weather.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : s32 {
  WEATHER_FOG_NONE = 0x7FFF,   // an offset this far out shows no fog
  WEATHER_FOG_CLEAR = 0x7FDF,  // the offset the fades start from and end at
};
enum : u32 { WEATHER_LIGHT_FADE_FRAMES = 60 };

// ---- work and phase
void *WeatherTask_GetWorkBuffer(WeatherTask *task);
s32 WeatherTask_GetCameraSettingId(WeatherTask *task);

// ---- particles
WeatherParticle *WeatherTask_AddParticle(WeatherTask *task);
void WeatherTask_RemoveParticle(WeatherTask *task, WeatherParticle *particle);
u32 WeatherTask_GetParticleCount(const WeatherTask *task);
void *WeatherTask_GetParticleWork(WeatherParticle *particle);
ClActor *WeatherTask_GetParticleActor(WeatherParticle *particle);
void WeatherTask_GetParticlePos(WeatherParticle *particle, s16 *x, s16 *y);
void WeatherTask_SetParticlePos(WeatherParticle *particle, s16 x, s16 y);
void WeatherTask_SetParticlePosWrapped(WeatherParticle *particle, s32 x, s32 y);
void WeatherTask_ShiftParticles(WeatherTask *task, s32 dx, s32 dy);

// ---- spawner
void WeatherTask_SetupSpawner(WeatherTask *task, s32 amount, s32 interval, s32 targetAmount, s32 targetInterval,
                              s32 intervalStep, u32 repetitionsPerStep, s32 amountStep, WeatherAddFunc add);
void WeatherTask_RetargetSpawner(WeatherTask *task, s32 targetAmount, s32 targetInterval, s32 intervalStep,
                                 s32 amountStep);
BOOL WeatherTask_StepSpawner(WeatherTask *task, HeapID heap);
BOOL WeatherTask_StepSpawnTimer(WeatherTask *task, HeapID heap);
void WeatherTask_PrewarmParticles(WeatherTask *task, WeatherAddFunc add, u32 count, u32 groupSize, u32 stepIncrement,
                                  HeapID heap);

// ---- camera
void WeatherTask_SaveCameraPos(WeatherTask *task);
void WeatherTask_GetCameraScroll(WeatherTask *task, s32 *dx, s32 *dy);

// ---- fog (mode: the apply mode the stage received)
void WeatherTask_InitFog(WeatherTask *task, u32 depthShift, s32 offset, u32 mode);
void WeatherTask_DisableFog(WeatherTask *task, u32 mode);
void WeatherTask_ChangeFog(WeatherTask *task, u32 depthShift, s32 offset, u32 frames, u32 mode);
void WeatherTask_ChangeFogOffset(WeatherTask *task, s32 offset, u32 frames, u32 mode);
BOOL WeatherTask_IsFogIdle(const WeatherTask *task);
BOOL WeatherTask_IsZoneFogActive(const WeatherTask *task);
BOOL WeatherTask_IsZoneFog(const WeatherTask *task);
BOOL WeatherTask_IsZoneFogLight(const WeatherTask *task);
u32 WeatherTask_GetZoneFogOffset(const WeatherTask *task);
u32 WeatherTask_GetZoneFogSlope(const WeatherTask *task);
u32 WeatherTask_GetZoneFogLightId(const WeatherTask *task);

// ---- light
void WeatherTask_FadeLight(WeatherTask *task, u32 archive, u32 dataId);
void WeatherTask_SetLight(WeatherTask *task, u32 archive, u32 dataId);
void WeatherTask_ResetLight(WeatherTask *task, u32 mode);
void WeatherTask_FlashLight(WeatherTask *task, u16 color, u32 inFrames, u32 outFrames);
void WeatherTask_SetLightColor(WeatherTask *task, u16 color, u32 frames);
BOOL WeatherTask_IsLightFlashing(const WeatherTask *task);

// ---- billboards
void WeatherTask_SetBillboardVisible(WeatherTask *task, BOOL visible, u32 index);
void WeatherTask_SetBillboardScaleX(WeatherTask *task, FX_fx32 scale, u32 index);
void WeatherTask_SetBillboardScaleY(WeatherTask *task, FX_fx32 scale, u32 index);
void WeatherTask_SetBillboardTexOffsetX(WeatherTask *task, s32 offset, u32 index);
void WeatherTask_SetBillboardTexOffsetY(WeatherTask *task, s32 offset, u32 index);

}  // namespace QZ_NS
