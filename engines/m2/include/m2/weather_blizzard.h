// Blizzard: flakes driven across by a wind that changes along the spawn
// line, over billboard 0's drifting snow.
#pragma once
#include "m2/field_weather.h"

namespace QZ_NS {

// Declares the blizzard's stages, its flake mover and its spawner callback. BlizzardWork is the
// state of the whole weather, and each flake has its own BlizzardFlakeWork.
enum : u16 { BLIZZARD_SE = 1763 };
// 1024 is a power of two, so a spawn position can be wrapped with a mask; 252 is not, so the phase
// needs a compare or remainder to go from 251 to 0.
enum : u32 { BLIZZARD_SPEED_ROWS = 4, BLIZZARD_SCROLL_ROWS = 9, BLIZZARD_SPAWN_LINE = 1024, BLIZZARD_PHASES = 252 };

struct BlizzardWork {
  s32 fogDelay;
  s32 spawnPos;  // 0-1023
  s32 bgX;
  s32 phase;  // 0-251
  s32 bgY;
};

struct BlizzardFlakeWork {
  s32 counter, life, ySpeed, state, xSpeed, xAccel;
};

void Blizzard_ScrollBg(WeatherTask *task);

BOOL Blizzard_Init(WeatherTask *task, u32 mode, HeapID heap);
BOOL Blizzard_FadeIn(WeatherTask *task, u32 mode, HeapID heap);
BOOL Blizzard_InitNoFade(WeatherTask *task, u32 mode, HeapID heap);
BOOL Blizzard_Main(WeatherTask *task, u32 mode, HeapID heap);
BOOL Blizzard_InitFadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL Blizzard_FadeOut(WeatherTask *task, u32 mode, HeapID heap);
BOOL Blizzard_Exit(WeatherTask *task, u32 mode, HeapID heap);
void BlizzardFlake_Move(WeatherParticle *particle);
void Blizzard_AddFlakes(WeatherTask *task, s32 count, HeapID heap);
}  // namespace QZ_NS
