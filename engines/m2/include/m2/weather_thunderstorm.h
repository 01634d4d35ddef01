// Thunderstorm: heavy rain over a scrolling rain layer, a scripted first
// clap, then lightning that flashes the field light at random.
#pragma once
#include "m2/field_weather.h"

namespace QZ_NS {

// The ids are u16 like LightningFlash::sound and Lightning::soundId, so they store there without
// narrowing.
enum : u16 { THUNDER_RAIN_SE = 1680, THUNDER_BOLT_SE = 1682, THUNDER_FLICKER_SE = 1683 };
enum : u32 { LIGHTNING_FLASHES = 4, LIGHTNING_SHADES = 32, THUNDER_SPEED_ROWS = 5, THUNDER_CYCLE = 300 };

// One flash of a strike. Its soundDelay and sound have the same types as soundCountdown and
// soundId in Lightning, so the pair can be loaded from here unchanged.
struct LightningFlash {
  u16 inFrames, outFrames, shade;
  s16 wait, soundDelay;
  u16 sound;
};

struct Lightning {
  u8 state;  // 0-6
  u8 mode;   // 0, 1 or 2
  u16 kind;  // 0 flickers, 1 bolt, 2 forked
  u16 count, index;
  // Room for LIGHTNING_FLASHES entries, so a set-up function may fill 4 at most, and index has to
  // stay below that.
  LightningFlash flashes[LIGHTNING_FLASHES];
  s32 timer;
  s16 soundCountdown;
  u16 soundId;
};

struct ThunderWork {
  u16 stage;
  s16 counter;
  s32 bgScroll;      // 0-255
  // The upper end follows THUNDER_CYCLE: after 299 comes 0, not 300. Changing the cycle changes
  // this range.
  s32 frameCounter;  // 0-299
  // Held by value, so it lives exactly as long as the work around it.
  Lightning lightning;
};

struct ThunderDropWork {
  s32 ySpeed, state, xSpeed;
};

BOOL Thunder_Init(WeatherTask *task, u32 mode, HeapID heap);
BOOL Thunder_FadeIn(WeatherTask *task, u32 mode, HeapID heap);
BOOL Thunder_InitNoFade(WeatherTask *task, u32 mode, HeapID heap);
BOOL Thunder_Main(WeatherTask *task, u32 mode, HeapID heap);
BOOL Thunder_InitFadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL Thunder_FadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL Thunder_Exit(WeatherTask *task, u32 mode, HeapID heap);
void ThunderDrop_Move(WeatherParticle *particle);
void Thunder_AddDrops(WeatherTask *task, s32 count, HeapID heap);
void Thunder_ScrollBg(WeatherTask *task);

void Lightning_Init(Lightning *lightning, u32 mode);
void Lightning_Update(Lightning *lightning, WeatherTask *task);
void Lightning_Exit(Lightning *lightning);
void Lightning_SetupFlickers(Lightning *lightning);
void Lightning_SetupBolt(Lightning *lightning);
void Lightning_SetupForked(Lightning *lightning);

}  // namespace QZ_NS
