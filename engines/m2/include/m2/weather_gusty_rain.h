// Gusty rain: rain bent by a wind cycle of lulls and gusts, with a short
// rise and fall between them, two scrolling layers and gust sounds.
#pragma once
#include "fx/fx.h"

#include "m2/cl_act.h"
#include "m2/field_weather.h"

namespace QZ_NS {

enum : u16 {
  GUST_PHASE_NONE = 0,
  GUST_PHASE_LULL = 1,
  GUST_PHASE_GUST = 2,
  GUST_PHASE_RISE = 3,
  GUST_PHASE_FALL = 4,
};
enum : u16 { GUST_RAIN_SE = 1680, GUST_GUST_SE = 1681, GUST_RUMBLE_SE = 1822, GUST_WHOOSH_SE = 1823 };
enum : u32 { GUST_KINDS = 3, GUST_WIND_ROWS = 6, GUST_SCALE_ROWS = 14 };

struct GustWork {
  u16 fadeStage;
  s16 counter;
  u16 bg0x, bg0y, bg1x, bg1y;
  u16 phaseCounter, phaseLength;
  u16 phase;
  u16 rumbleCounter, rumblePeriod;
  s16 windX, windY;  // eighth pixels a frame
  FX_fx32 bg1Scale;
};

struct GustMotion {
  s16 x, y;  // eighth pixels
  s16 xSpeed, ySpeed;
  s16 windX, windY;  // the wind the particle keeps
};

struct GustParticleWork {
  s32 kind;  // 0 slant, 1 streak, 2 driven
  GustWork *work;
  GustMotion motion;
};

BOOL GustyRain_Init(WeatherTask *task, u32 mode, HeapID heap);
BOOL GustyRain_FadeIn(WeatherTask *task, u32 mode, HeapID heap);
BOOL GustyRain_InitNoFade(WeatherTask *task, u32 mode, HeapID heap);
BOOL GustyRain_Main(WeatherTask *task, u32 mode, HeapID heap);
BOOL GustyRain_InitFadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL GustyRain_FadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL GustyRain_Exit(WeatherTask *task, u32 mode, HeapID heap);
void GustParticle_Move(WeatherParticle *particle);
void Gust_AddParticles(WeatherTask *task, s32 count, HeapID heap);
void Gust_StartLull(WeatherTask *task, GustWork *work, u32 mode, BOOL silent);
void Gust_Update(WeatherTask *task, GustWork *work, u32 mode, BOOL fadingOut);
void Gust_ScrollBgs(WeatherTask *task, GustWork *work);
void Gust_ResetRumble(GustWork *work);

void GustSlant_Init(WeatherParticle *particle, GustWork *work, GustMotion *motion);
void GustStreak_Init(WeatherParticle *particle, GustWork *work, GustMotion *motion);
void GustDriven_Init(WeatherParticle *particle, GustWork *work, GustMotion *motion);
// Each returns whether the particle has left the screen.
BOOL GustSlant_Move(WeatherParticle *particle, GustWork *work, GustMotion *motion, ClActor *actor);
BOOL GustStreak_Move(WeatherParticle *particle, GustWork *work, GustMotion *motion, ClActor *actor);
BOOL GustDriven_Move(WeatherParticle *particle, GustWork *work, GustMotion *motion, ClActor *actor);

}  // namespace QZ_NS
