// What the weather kinds share: the particle pool and spawner, the integer
// and fixed-point faders, the BG2 blend, the fog fades, and each family's
// task functions.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

#include "f/hblank_system.h"
#include "f/model_attributes.h"
#include "f/screen_scroll.h"
#include "f/weather.h"

namespace QZ_NS {

enum : u32 {
  WEATHER_PARTICLE_DATA = 80,
  WEATHER_STOP_REQUESTED = 5,
  WEATHER_FOG_ENTRIES = 32,
  WEATHER_KIND_WORDS = 9,
};

// ---------------------------------------------------------------- faders and fog

struct LinearFader {
  s32 value;
  s32 start;
  s32 delta;
  s32 step;
  s32 length;
};

struct FxFader {
  FX_fx32 value;
  FX_fx32 start;
  FX_fx32 delta;
  s16 step;
  s16 length;
};

struct WeatherFogFade {
  FogManager *fogManager;
  s8 table[WEATHER_FOG_ENTRIES];
  s32 level;
  s32 counter;
  s16 period;
  s16 direction;
};

struct WeatherFogInterp {
  FogManager *fogManager;
  LinearFader offsetFader, redFader, greenFader, blueFader, slopeFader;
};

struct WeatherFogState {
  WeatherFogFade fade;
  WeatherFogInterp interp;
  s32 delay;
};

void ov5_021D64FC(LinearFader *fader, s32 start, s32 end, s32 length);
BOOL ov5_021D650C(LinearFader *fader);
void ov5_021D6538(FxFader *fader, FX_fx32 start, FX_fx32 end, s32 length);
BOOL ov5_021D6548(FxFader *fader);
void ov5_021D64E4(s32 ev1, s32 ev2);
void ov5_021D7384(FogManager *fogManager, s32 slope, s32 offset, u16 colour);
void ov5_021D7308(WeatherFogInterp *interp, WeatherFogFade *fade, FogManager *fogManager, s32 slope, s32 offset,
                  u16 colour, s32 period, u16 fogMode);
BOOL ov5_021D735C(WeatherFogInterp *interp, WeatherFogFade *fade, u16 fogMode);
void ov5_021D749C(WeatherFogFade *fade, s32 period, s32 direction);
BOOL ov5_021D74B8(WeatherFogFade *fade);
void ov5_021D74D4(WeatherFogFade *fade);
void ov5_021D7480(WeatherFogFade *fade);
void ov5_021D73B0(WeatherFogInterp *interp, FogManager *fogManager, s32 slope, s32 offset, u16 colour, s32 length);
BOOL ov5_021D7434(WeatherFogInterp *interp);

// ---------------------------------------------------------------- particles

typedef void (*WeatherSpawnFunc)(WeatherInstance *instance, s32 count);
typedef void (*WeatherParticleFunc)(WeatherParticle *particle);

struct WeatherSpawner {
  WeatherInstance *owner;
  s16 count;
  s16 timer;
  s16 interval;
  s16 burstCounter;
  s16 targetCount;
  s16 targetInterval;
  s16 intervalStep;
  s16 burstsPerStep;
  s32 countStep;
  WeatherSpawnFunc spawnFn;
};

// The extra work of a particle kind.
struct WeatherParticleWork {
  WeatherSpawner spawner;
  WeatherFogState fog;
  s32 kindWord[WEATHER_KIND_WORDS];
};

WeatherParticle *ov5_021D6F00(WeatherInstance *instance, u32 dataSize);
void ov5_021D6FA8(WeatherParticle *particle);
void ov5_021D6FD8(WeatherParticle *head);
void ov5_021D6FF0(WeatherParticle *head, WeatherParticleFunc updateFn);
void ov5_021D7010(VEC_Vec *position, const WeatherParticle *particle);
void ov5_021D630C(Sprite *sprite, const VEC_Vec *position);
void ov5_021D7210(WeatherSpawner *spawner, WeatherInstance *owner, s16 count, s16 interval, s16 targetCount,
                  s16 targetInterval, s16 intervalStep, s16 burstsPerStep, s32 countStep, WeatherSpawnFunc spawnFn);
void ov5_021D7238(WeatherSpawner *spawner, s16 targetCount, s16 targetInterval, s16 intervalStep, s32 countStep);
u32 ov5_021D7244(WeatherSpawner *spawner);
void ov5_021D7568(WeatherInstance *instance, WeatherSpawnFunc spawnFn, s32 count, s32 groupSize, s32 stepsPerGroup,
                  WeatherParticleFunc updateFn);
void ov5_021D7028(WeatherInstance *instance, FX_fx32 *shiftX, FX_fx32 *shiftY);
void ov5_021D71B4(WeatherInstance *instance, FX_fx32 *shiftX, FX_fx32 *shiftY);
void ov5_021D717C(WeatherInstance *instance, s32 *pixelsX, s32 *pixelsY);
void ov5_021DB4B8(WeatherInstance *instance, u16 soundId);
void ov5_021DB4E4(WeatherInstance *instance);

// A particle that drifts at its speeds and counts its age (the drifting
// snow's, the blizzard's and the diagonal drift's).
struct WeatherDriftParticle {
  s32 age;
  s32 life;
  s32 fallSpeed;
  s32 mode;  // 1: to be freed
  s32 driftSpeed;
  s32 rate;
};

// Places a particle at whole screen pixels, or moves it by fixed-point
// pixels, through the wrap.
void WeatherPlace(WeatherParticle *particle, s32 x, s32 y);
void WeatherMove(WeatherParticle *particle, FX_fx32 dx, FX_fx32 dy);
// Hooks of the kinds that show BG2 once running and hide it at the stop.
void WeatherShowLayerHook(WeatherInstance *instance);
void WeatherHideLayerHook(WeatherInstance *instance, struct WeatherParticleWork *work);

// The wrap of a particle position (fixed-point screen pixels), once.
VEC_Vec WeatherWrap(VEC_Vec position);
// The whole pixels of a shift: toward minus infinity, then a negative
// result one nearer 0.
s32 WeatherWholePixels(FX_fx32 value);

// One particle kind's constants in the common task plan.
struct WeatherParticleKind {
  WeatherSpawnFunc spawnFn;
  WeatherParticleFunc updateFn;
  s16 fadeIn[7];  // count, interval, target count, target interval, interval step, bursts per step, count step
  s16 full[7];
  s16 fadeOut[4];  // target count, target interval, interval step, count step
  s32 fogSlope, fogOffset;
  u16 fogColour;
  s32 fogPeriod, fogOutPeriod;  // fogPeriod < 0: the kind has no fog
  s32 startDelay, endDelay;
  s32 preFill[3];  // count, group size, steps per group
  u16 sound;       // 0: none
  BOOL shiftWithCamera;
};

// Per-frame hooks of a kind in the common plan; any may be null.
struct WeatherParticleHooks {
  void (*begin)(WeatherInstance *instance);  // fade-in or full strength
  void (*running)(WeatherInstance *instance, WeatherParticleWork *work);  // each frame of the running state
  s32 (*burst)(WeatherInstance *instance, WeatherParticleWork *work);     // a running burst's number
  void (*reachRunning)(WeatherInstance *instance);
  void (*stopSeen)(WeatherInstance *instance, WeatherParticleWork *work);
  // Fading out: the kind's own test once the common conditions hold (null: none left).
  BOOL (*fadedOut)(WeatherInstance *instance, WeatherParticleWork *work, BOOL common);
  void (*finished)(WeatherInstance *instance);
  void (*after)(WeatherInstance *instance, WeatherParticleWork *work, s32 pixelsX, s32 pixelsY);
};

// One frame of a particle kind's task.
void WeatherParticleTask(WeatherInstance *instance, const WeatherParticleKind *kind, const WeatherParticleHooks *hooks);
BOOL WeatherParticlesEmpty(const WeatherInstance *instance);
FogManager *WeatherFogManager(const WeatherInstance *instance);
void WeatherFogOff(const WeatherInstance *instance);
BgConfig *WeatherBgConfig(const WeatherInstance *instance);
HBlankSystem *WeatherHBlank(const WeatherInstance *instance);
void WeatherShowLayer(BOOL show);
void WeatherSetLayerOffset(const WeatherInstance *instance, s32 x, s32 y);
// A draw below n from the 32-bit generator, on its unsigned value.
u32 WeatherRandom(u32 n);

// ---------------------------------------------------------------- darkness circle

struct DarknessCircle {
  s16 centerX, centerY;
  FxFader radius;
  HBlankSystem *hblank;
  HBlankTask *hblankTask;
  BufferManager *leftEdges, *rightEdges;
  SysTask *swapTask;
  SysTask *setupTask, *teardownTask;  // due after the next vertical blank
  u32 animating;
  u16 left[2][192];
  u16 right[2][192];
};

void ov5_021DB614(DarknessCircle *circle, HBlankSystem *hblank);
void ov5_021DB6E0(DarknessCircle *circle, FX_fx32 startRadius, FX_fx32 endRadius, s16 centerX, s16 centerY, s32 frames);
BOOL ov5_021DB700(DarknessCircle *circle);
void ov5_021DB7A4(DarknessCircle *circle);
void ov5_021DB690(DarknessCircle *circle);
void ov5_021DB500(DarknessCircle *circle);
void ov5_021DB72C(HBlankTask *task, void *circle);

// ---------------------------------------------------------------- the families' tasks

void ov5_WeatherRain_Task(SysTask *task, void *instance);
void ov5_WeatherHeavyRain_Task(SysTask *task, void *instance);
void ov5_WeatherStorm_Task(SysTask *task, void *instance);
void ov5_WeatherSnow_Task(SysTask *task, void *instance);
void ov5_WeatherDriftingSnow_Task(SysTask *task, void *instance);
void ov5_WeatherDriftingSnowLayer_Task(SysTask *task, void *instance);
void ov5_WeatherBlizzard_Task(SysTask *task, void *instance);
void ov5_WeatherLayeredDrift_Task(SysTask *task, void *instance);
void ov5_WeatherDiagonalDriftLayer_Task(SysTask *task, void *instance);
void ov5_WeatherDiagonalDrift_Task(SysTask *task, void *instance);
void ov5_WeatherFloatingMotes_Task(SysTask *task, void *instance);
void ov5_WeatherRisingParticles_Task(SysTask *task, void *instance);
void ov5_WeatherLayer_Task(SysTask *task, void *instance);  // ids 1, 8, 13, 14, 15
void ov5_WeatherFlickerLayer_Task(SysTask *task, void *instance);
void ov5_WeatherWavyLayer_Task(SysTask *task, void *instance);
void ov5_WeatherPulsingHaze_Task(SysTask *task, void *instance);  // ids 24, 25
void ov5_WeatherFog_Task(SysTask *task, void *instance);          // ids 18, 19
void ov5_WeatherTintedFog_Task(SysTask *task, void *instance);    // ids 26-30
void ov5_021D9DFC(WeatherInstance *instance, s32 slope, s32 offset, u16 colour, s32 inPeriod, s32 outPeriod);

// The size of a kind's extra work on this machine (its records hold wider
// pointers than the handheld's).
u32 WeatherKindExtraSize(u32 id);

} // namespace QZ_NS
