// Rain, heavy rain and the storm: fast streaks that live a few frames and
// sometimes end in a splash; the storm also runs the brightness flashes
// of BG2 beside its rain.
#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/math_util.h"
#include "f/sound_effects.h"
#include "f/sprite.h"
#include "f/weather_kinds.h"

namespace QZ_NS {

// Heavy rain's speed multipliers by the rain cycle / 60.
QZ_MACHDATA static s32 sHeavyRainSpeeds[5];
QZ_ASSET(QZ_GAME_CODE, "weather_rain_sHeavyRainSpeeds", sHeavyRainSpeeds, "s32")

namespace {

// Positions carry 12 fraction bits, so 4096 is one whole pixel. The streak speeds are whole pixels
// and are scaled by it just as they are added to a position.
constexpr FX_fx32 ONE = 4096;

enum : u32 {
  STREAK_BYTES = 32,
  RAIN_CYCLE = 300,
  SPLASH_FRAME = 3,
  MODE_FALLING = 0,
  MODE_SPLASHING = 1,
  MODE_FREE = 2,
};

// Lives in the particle's data block. Both spawners ask for STREAK_BYTES, so the struct must stay
// within 32 bytes; its five words take 20.
struct RainStreak {
  s32 age;
  // Compared with an age that grows by 2 per update: a life of 1 is over at the first update, 2
  // and 3 at the second.
  s32 life;
  s32 fallSpeed;
  s32 mode;
  s32 driftSpeed;
};

// The flashes' state, kept in the instance's extra block. Phase 0 waits for a flash, 1 brightens,
// 2 darkens again.
struct Flashes {
  s32 phase;
  s32 decay;
  s32 wait;
  s32 rising;
  s32 rise;
  // In hundredths of a blend step, so a slow decay can take off less than one step per frame.
  s32 brightness;
};

RainStreak *Streak(WeatherParticle *p) { return (RainStreak *)p->dataPtr; }

void RainSpawn(WeatherInstance *inst, s32 count) {
  for (s32 i = 0; i < count; i++) {
    WeatherParticle *p = ov5_021D6F00(inst, STREAK_BYTES);
    if (!p) return;
    // One draw feeds all the values, so they go together. With r = 47: k = 2, fall speed 30 + 7 +
    // 10 = 47, drift -1 - 15 - 5 = -21, life 3, x = 30 + 47 = 77.
    const u32 r = MTRNG_Next();
    const s32 k = (s32)(r % 3);
    Sprite_SetAnimFrame(p->sprite, (u16)k);
    RainStreak *d = Streak(p);
    d->fallSpeed = (k + 1) * 10 + (s32)(r % 20) + (k == 2 ? 10 : 0);
    // The cast must come before the division: in unsigned arithmetic -5 would turn into a huge
    // divisor.
    d->driftSpeed = (s32)(r % 20) / -5 - (k + 1) * 5 - (k == 2 ? 5 : 0);
    d->age = 0, d->mode = MODE_FALLING;
    d->life = (s32)(r % 3) + 1;
    WeatherPlace(p, k * 15 + (s32)(r % 270), -96);
  }
}

// A zero multiplier would divide the lifetime by zero: it acts as 1.
s32 HeavySpeed(const WeatherInstance *inst) {
  const s32 cycle = ((const WeatherParticleWork *)inst->extra)->kindWord[1];
  const u32 row = (u32)cycle / 60;
  const s32 m = row < 5 ? sHeavyRainSpeeds[row] : 1;
  return m ? m : 1;
}

void HeavySpawn(WeatherInstance *inst, s32 count) {
  for (s32 i = 0; i < count; i++) {
    WeatherParticle *p = ov5_021D6F00(inst, STREAK_BYTES);
    if (!p) return;
    const u32 r = MTRNG_Next();
    const s32 m = HeavySpeed(inst);
    const s32 k = (s32)(r % 3);
    Sprite_SetAnimFrame(p->sprite, (u16)k);
    RainStreak *d = Streak(p);
    // Drift and fall are equal and opposite, so heavy streaks run at 45 degrees down to the left.
    // With k = 1 and m = 2 they are -96 and 96.
    d->driftSpeed = (-24 - 24 * k) * m;
    d->fallSpeed = (24 + 24 * k) * m;
    d->mode = MODE_FALLING, d->age = 0;
    // The faster the rain, the shorter the life. A life of 0 still gets one move, as the age is
    // tested after it.
    d->life = (s32)(r & 3) / m;
    WeatherPlace(p, (s32)(r & 0x1FF), (s32)(r % 48) - 80);
  }
}

void StreakUpdate(WeatherParticle *p, u32 splashAbove) {
  RainStreak *d = Streak(p);
  switch (d->mode) {
  case MODE_FALLING: {
    VEC_Vec v;
    ov5_021D7010(&v, p);
    // Each update takes two steps at once, which is why both the speeds and the age count double.
    v.x += d->driftSpeed * 2 * ONE, v.y += d->fallSpeed * 2 * ONE;
    d->age += 2;
    if (d->life < d->age) {
      if (MTRNG_Next() % 10 > splashAbove) {
        // The age now serves as the splash's countdown: from 4, the fifth splashing update finds 0
        // and the one after it ends the particle.
        d->mode = MODE_SPLASHING, d->age = 4;
        Sprite_SetAnimFrame(p->sprite, SPLASH_FRAME);
      } else {
        // The particle is ended at the next update, as its sprite is still moved below.
        d->mode = MODE_FREE;
      }
    }
    ov5_021D630C(p->sprite, &v);
    break;
  }
  case MODE_SPLASHING:
    if (d->age-- == 0) d->mode = MODE_FREE;
    break;
  default:
    ov5_021D6FA8(p);
    break;
  }
}

// A draw of 0 to 9 must exceed the limit to splash: 3 in 10 streaks do here, 5 in 10 in heavy
// rain.
void RainUpdate(WeatherParticle *p) { StreakUpdate(p, 6); }
void HeavyUpdate(WeatherParticle *p) { StreakUpdate(p, 4); }

QZ_MACHDATA WeatherParticleKind kRain = {
    RainSpawn, RainUpdate, {1, 8, 4, 0, -1, 1, 1}, {4, 0, 4, 0, -1, 1, 1}, {0, 8, 1, -1}, 3, 0x726F, 0x6B5A, 1, 1, 0,
    0,         {20, 10, 1}, 1593, TRUE};
// Shared by heavy rain and the storm, so a change here alters both.
QZ_MACHDATA WeatherParticleKind kHeavyRain = {
    HeavySpawn, HeavyUpdate, {1, 15, 10, 0, -3, 2, 1}, {10, 0, 10, 0, -3, 2, 1}, {0, 15, 3, -3}, 3, 0x6F6F, 0x6B5A, 1, 1,
    0,          0,           {20, 5, 1},  1595,        TRUE};

// Turns the cycle HeavySpeed reads. The wrap at 300 keeps its row within 0 to 4, 60 calls for
// each.
void HeavyRunning(WeatherInstance *, WeatherParticleWork *w) { w->kindWord[1] = (w->kindWord[1] + 1) % RAIN_CYCLE; }

QZ_MACHDATA WeatherParticleHooks kHeavyHooks = {nullptr, HeavyRunning, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// The flashes are a weather of their own, run through the same context: loaded before they start
// here, stopped by StormStop and unloaded by StormFinished.
void StormBegin(WeatherInstance *inst) {
  ov5_021D6418(inst->context, WEATHER_OP_LOAD, WEATHER_FLASHES_ID);
  ov5_021D6418(inst->context, WEATHER_OP_START_NOW, WEATHER_FLASHES_ID);
}
void StormStop(WeatherInstance *inst, WeatherParticleWork *) {
  ov5_021D6418(inst->context, WEATHER_OP_STOP_FADE_OUT, WEATHER_FLASHES_ID);
}
void StormFinished(WeatherInstance *inst) { ov5_021D6418(inst->context, WEATHER_OP_UNLOAD, WEATHER_FLASHES_ID); }

QZ_MACHDATA WeatherParticleHooks kStormHooks = {StormBegin, HeavyRunning, nullptr, nullptr, StormStop,
                                          nullptr,    StormFinished, nullptr};

void FlashBlend(const Flashes *f) { ov5_021D64E4(f->brightness / 100, 31); }

} // namespace

void ov5_WeatherRain_Task(SysTask *, void *instance) {
  WeatherParticleTask((WeatherInstance *)instance, &kRain, nullptr);
}

void ov5_WeatherHeavyRain_Task(SysTask *, void *instance) {
  WeatherParticleTask((WeatherInstance *)instance, &kHeavyRain, &kHeavyHooks);
}

void ov5_WeatherStorm_Task(SysTask *, void *instance) {
  WeatherParticleTask((WeatherInstance *)instance, &kHeavyRain, &kStormHooks);
}

void ov5_021DA748(SysTask *task, void *instance) {
  auto *inst = (WeatherInstance *)instance;
  auto *f = (Flashes *)inst->extra;
  if (!f) {
    ov5_021D69B8(inst->kind);
    return;
  }
  switch (inst->runState) {
  case WEATHER_RUN_BEGIN_FADE_IN:
  case WEATHER_RUN_FADING_IN:
  case WEATHER_RUN_BEGIN_FULL:
    // There is no fade-in: one call sets up and goes straight to running. A wait of 0 still takes
    // one call, since the countdown has to pass below zero.
    f->wait = 0, f->phase = 0;
    ov5_021D64E4(0, 31);
    WeatherShowLayer(TRUE);
    inst->runState = WEATHER_RUN_RUNNING;
    break;
  case WEATHER_RUN_RUNNING:
    if (f->wait >= 0) {
      f->wait--;
    } else if (f->phase == 0) {
      f->phase = 1;
      f->rising = 0;
      // Added twice, so a flash peaks at 400 to 1358, or blend steps 4 to 13.
      f->rise = (s32)(MTRNG_Next() % 480) + 200;
      f->brightness = 0;
      // Two flashes in three fade slowly. From a peak of 800, a decay of 36 takes 23 frames and
      // one of 200 takes 4.
      if (MTRNG_Next() % 3 != 0) f->decay = 36, Sound_PlayEffect(1597);
      else f->decay = 200, Sound_PlayEffect(1596);
    } else if (f->phase == 1) {
      f->brightness += f->rise;
      if (++f->rising == 2) f->phase = 2;
      FlashBlend(f);
    } else {
      f->brightness -= f->decay;
      if (f->brightness <= 0) {
        // Set back to exactly zero before the blend below, so no negative brightness reaches it.
        f->phase = 0, f->brightness = 0;
        // A quick flash is followed by another within 15 frames or so; a slow one waits longer the
        // brighter it was, 200 to 319 for a rise of 400.
        f->wait = f->decay == 200 ? (s32)(MTRNG_Next() % 15) : f->rise * 50 / 100 + (s32)(MTRNG_Next() % 120);
      }
      FlashBlend(f);
    }
    if (inst->stopRequest == WEATHER_STOP_REQUESTED) inst->runState = WEATHER_RUN_FADING_OUT;
    break;
  default:
    // No fade-out: two frames after the stop, as clear weather.
    ov5_WeatherClear_Task(task, instance);
    break;
  }
}

} // namespace QZ_NS
