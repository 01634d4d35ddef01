// The stage pattern the snow weathers share: a spawner ramp and a fog
// change after a delay coming in, the reverse going out.
#pragma once
#include "m2/field_weather.h"

namespace QZ_NS {

struct SnowSpawn {
  s32 amount, interval, targetAmount, targetInterval, intervalStep;
  u32 repetitionsPerStep;
  s32 amountStep;
};

struct SnowParams {
  u16 weather;
  u16 sound;  // 0: none
  SnowSpawn fadeInSpawn, fullSpawn;
  u32 startShift;
  s32 startOffset;
  s32 fadeInDelay;
  u32 shift;
  s32 offset;
  u32 fadeInFrames;
  u32 prewarmCount, prewarmGroup, prewarmIncrement;
  s32 outTargetAmount, outTargetInterval, outIntervalStep, outAmountStep;
  s32 fadeOutDelay;
  s32 outOffset;
  u32 fadeOutFrames;
};

typedef void (*SnowScrollFunc)(WeatherTask *task);

void Snow_Scroll(WeatherTask *task);
void Snow_Init(WeatherTask *task, const SnowParams *p, WeatherAddFunc add, s32 *fogDelay, u32 mode, BOOL saveCamera);
BOOL Snow_FadeIn(WeatherTask *task, const SnowParams *p, s32 *fogDelay, u32 mode, HeapID heap, SnowScrollFunc scroll);
void Snow_InitNoFade(WeatherTask *task, const SnowParams *p, WeatherAddFunc add, u32 mode, HeapID heap);
void Snow_InitFadeOut(WeatherTask *task, const SnowParams *p, s32 *fogDelay);
// `settled` (may be null) runs on each frame the fog and spawner are done,
// before the last particle is waited for.
BOOL Snow_FadeOut(WeatherTask *task, const SnowParams *p, s32 *fogDelay, u32 mode, HeapID heap, SnowScrollFunc scroll,
                  void (*settled)(WeatherTask *task));
void Snow_Exit(WeatherTask *task, u32 mode);

}  // namespace QZ_NS
