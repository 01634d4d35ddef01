// The rain weathers' overlay: plain rain, the thunderstorm with its
// lightning, and rain driven by gusts of wind.
#pragma once
#include "m1/field_weather.h"

namespace QZ_NS {

// Declares the data and entry points of three rain weathers. Plain rain, thunder and gusty rain
// each have a work struct, particle layouts, an emitter and seven step functions sharing one
// signature, all working on a WeatherTask. Thunder embeds the lightning state in its work, while
// each gust particle points back to the gusty rain's work, so wind state is shared there. None of
// the work structs keeps fogMode, so the steps receive it as an argument.
enum : u32 {
  LIGHTNING_SHADES = 32,
  LIGHTNING_FLASHES_MAX = 4,
  GUST_SCALE_COUNT = 14,
  GUST_WIND_COUNT = 6,
  THUNDER_DROP_SPEED_COUNT = 5,
};

// One byte per shade, so an index must stay below LIGHTNING_SHADES: 31 is the last valid one.
extern u8 LIGHTNING_FLASH_LENGTH[LIGHTNING_SHADES];
extern s32 GUST_SCALE[GUST_SCALE_COUNT];
extern s16 GUST_WIND[GUST_WIND_COUNT][3];
extern s32 THUNDER_DROP_SPEED[THUNDER_DROP_SPEED_COUNT];

enum : u16 { LIGHTNING_FLICKERS = 0, LIGHTNING_BOLT = 1, LIGHTNING_FORKED = 2 };

struct LightningFlash {
  u16 fadeIn, back, shade, wait, soundDelay, sound;
};

// The flashes sit inline from byte 8 at 12 bytes each, so four of them end at byte 56, where wait
// begins. An index of 4 would therefore overwrite wait.
struct Lightning {
  u8 state;
  u8 mode;
  u16 kind;
  u16 count;
  u16 current;
  LightningFlash flashes[LIGHTNING_FLASHES_MAX];
  s32 wait;
  s16 soundDelay;
  u16 soundId;
};

struct RainWork {
  s32 fadeTimer;
};
struct ThunderWork {
  s16 stage, stageTimer, texOffset;
  s32 frameCounter;
  Lightning lightning;
};
enum : s16 { GUST_NONE = 0, GUST_LULL = 1, GUST_BLOWING = 2, GUST_RISING = 3, GUST_FALLING = 4 };
struct GustyRainWork {
  s16 stage, stageTimer;
  s16 tex0X, tex0Y, tex1X, tex1Y;
  s16 gustCount, gustLength, gustState;
  s16 rumbleCounter, rumbleInterval;
  s16 windX, windY;
  s32 scale;
};

// Plain and thunder drops are laid out differently: speedY is at byte 8 here but at byte 0 in
// ThunderDropParticle. A particle must be moved by the function of the weather that laid it out.
struct RainDropParticle {
  s32 age, lifetime, speedY, phase, speedX, splashRoll;
};
struct ThunderDropParticle {
  s32 speedY, remove, speedX;
};
enum : s16 { GUST_SLANTED = 0, GUST_STREAK = 1, GUST_DRIVEN = 2, GUST_KINDS = 3 };
struct GustParticle {
  s16 kind;
  // Points to the weather's own work rather than a copy, so that buffer has to outlive every
  // particle holding this pointer.
  GustyRainWork *work;
  s16 posX, posY, speedX, speedY, keptX, keptY;
};

BOOL Rain_Init(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Rain_FadeIn(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Rain_InitNoFade(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Rain_Main(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Rain_InitFadeOut(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Rain_FadeOut(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Rain_Exit(WeatherTask *wt, u32 fogMode, HeapID heap);
void RainDrop_Move(WeatherParticle *p);
void Rain_AddDrops(WeatherTask *wt, s32 count, HeapID heap, u32 argument);

BOOL Thunder_Init(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Thunder_FadeIn(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Thunder_InitNoFade(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Thunder_Main(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Thunder_InitFadeOut(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Thunder_FadeOut(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL Thunder_Exit(WeatherTask *wt, u32 fogMode, HeapID heap);
void ThunderDrop_Move(WeatherParticle *p);
void Thunder_AddDrops(WeatherTask *wt, s32 count, HeapID heap, u32 argument);
void Thunder_ScrollBg(WeatherTask *wt);

void Lightning_Init(Lightning *l, u8 mode);
void Lightning_Update(Lightning *l, WeatherTask *wt);
void Lightning_Exit(Lightning *l);
void Lightning_SetupFlickers(Lightning *l);
void Lightning_SetupBolt(Lightning *l);
void Lightning_SetupForked(Lightning *l);
u16 Lightning_GetShade(u16 shade);

BOOL GustyRain_Init(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL GustyRain_FadeIn(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL GustyRain_InitNoFade(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL GustyRain_Main(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL GustyRain_InitFadeOut(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL GustyRain_FadeOut(WeatherTask *wt, u32 fogMode, HeapID heap);
BOOL GustyRain_Exit(WeatherTask *wt, u32 fogMode, HeapID heap);
// The particle callback returns nothing, whereas the three movers for the individual kinds return
// a BOOL. They also take the GustParticle view alongside the particle, so both arguments must
// refer to the same one.
void GustParticle_Move(WeatherParticle *p);
void Gust_AddParticles(WeatherTask *wt, s32 count, HeapID heap, u32 argument);
void Gust_StartLull(WeatherTask *wt, GustyRainWork *w, u32 fogMode, BOOL quiet);
void Gust_Update(WeatherTask *wt, GustyRainWork *w, u32 fogMode, BOOL quiet);
void Gust_ScrollBgs(WeatherTask *wt, GustyRainWork *w);
void Gust_PlayGustSound(WeatherTask *wt, GustyRainWork *w, u32 fogMode, u16 sound);
void Gust_PlayRumble(WeatherTask *wt, GustyRainWork *w, u32 fogMode);
void Gust_ResetRumble(GustyRainWork *w);
void GustSlant_Init(WeatherParticle *p, GustParticle *g);
void GustStreak_Init(WeatherParticle *p, GustParticle *g);
void GustDriven_Init(WeatherParticle *p, GustParticle *g);
BOOL GustSlant_Move(WeatherParticle *p, GustParticle *g);
BOOL GustStreak_Move(WeatherParticle *p, GustParticle *g);
BOOL GustDriven_Move(WeatherParticle *p, GustParticle *g);

}  // namespace QZ_NS
