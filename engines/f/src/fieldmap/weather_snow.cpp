// The snow group: swaying flakes that settle at the bottom of the screen,
// drifting flakes that slow down (with or without a scrolled layer), and
// the blizzard's gusts blown in from the right.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/math_util.h"
#include "f/sprite.h"
#include "f/weather_kinds.h"

namespace QZ_NS {

// By drift cycle / 200: frames between slow-downs, and fall speeds.
QZ_MACHDATA static s32 sDriftPeriods[4];
QZ_ASSET(QZ_GAME_CODE, "weather_snow_sDriftPeriods", sDriftPeriods, "s32")
QZ_MACHDATA static s32 sDriftFallSpeeds[4];
QZ_ASSET(QZ_GAME_CODE, "weather_snow_sDriftFallSpeeds", sDriftFallSpeeds, "s32")
// By gust cycle / 512: the gust's horizontal and vertical speeds.
QZ_MACHDATA static s32 sGustX[4];
QZ_ASSET(QZ_GAME_CODE, "weather_snow_sGustX", sGustX, "s32")
QZ_MACHDATA static s32 sGustY[4];
QZ_ASSET(QZ_GAME_CODE, "weather_snow_sGustY", sGustY, "s32")

namespace {

constexpr FX_fx32 ONE = 4096;

// The two flag pointers lead to kind words shared by all flakes of the instance. Through them a
// flake reports its landing and learns of the end without holding the instance.
struct SwayingFlake {
  // Points at kindWord[0]. The first flake to settle sets it, and from then on SwaySpawn makes
  // twice as many.
  s32 *landedFlag;
  s64 swayDir;
  // Frames between two sideways steps of one pixel; it changes at each step, which gives the sway
  // its slow ends and quicker middle.
  s64 swayPeriod;
  s64 fallPeriod;
  s64 swayCount;
  s64 swayTicks;
  s64 fallTicks;
  s32 *endedFlag;
  s64 dying;
  // Updates left once the flake is dying; until then it stands still.
  s64 remaining;
};
// The flake is written straight into the particle's data block, so it has to fit there.
static_assert(sizeof(SwayingFlake) <= WEATHER_PARTICLE_DATA);

using Flake = WeatherDriftParticle;

WeatherParticleWork *Work(WeatherInstance *inst) { return (WeatherParticleWork *)inst->extra; }

// ---------------------------------------------------------------- swaying flakes

void SwaySpawn(WeatherInstance *inst, s32 count) {
  WeatherParticleWork *w = Work(inst);
  // Read once before the loop, so one call uses a single density even though flakes elsewhere may
  // set the flag later.
  const BOOL doubled = w->kindWord[0] == 1;
  if (doubled) count *= 2;
  for (s32 i = 0; i < count; i++) {
    WeatherParticle *p = ov5_021D6F00(inst, sizeof(SwayingFlake));
    if (!p) return;
    auto *d = (SwayingFlake *)p->dataPtr;
    Sprite_SetAnimFrame(p->sprite, (u16)(MTRNG_Next() & 3));
    // Starting at 10 of 20 puts a new flake in the middle of a sweep, where its steps come
    // quickest.
    d->swayCount = 10, d->swayTicks = d->fallTicks = 0, d->dying = 0;
    const s32 r = (s32)MTRNG_Next();
    d->remaining = r % 60 + 4;
    d->swayDir = r % 2 == 0 ? 1 : -1;
    // Gives 4 or 5 frames per sideways step; the fall below takes 1 or 2 frames per pixel.
    d->swayPeriod = (MTRNG_Next() & 1) | 4;
    d->fallPeriod = (MTRNG_Next() & 1) + 1;
    d->landedFlag = &w->kindWord[0], d->endedFlag = &w->kindWord[1];
    const s32 x = (s32)(MTRNG_Next() % 414) - 32;
    // The doubled half starts 32 pixels higher, so the two halves don't come down as one row. With
    // a count of 3 made 6, flakes 0 to 2 start at -27 to -8 and 3 to 5 at -59 to -40.
    const s32 y = (doubled && i >= count / 2 ? -40 : -8) - (s32)(MTRNG_Next() % 20);
    WeatherPlace(p, x, y);
  }
}

void SwayUpdate(WeatherParticle *p) {
  auto *d = (SwayingFlake *)p->dataPtr;
  // The call that marks a flake as dying doesn't count down yet. The flake keeps falling while
  // `remaining` runs out, so the flakes vanish one by one.
  if (!d->dying && *d->endedFlag == 1) {
    d->dying = 1;
  } else if (d->dying && --d->remaining < 0) {
    ov5_021D6FA8(p);
    return;
  }
  VEC_Vec v;
  ov5_021D7010(&v, p);
  if (d->swayTicks >= d->swayPeriod) {
    v.x += (FX_fx32)d->swayDir * ONE;
    d->swayCount++;
    d->swayTicks = 0;
    // A sweep is 20 steps, then the direction turns. A period of 4 grows to 14 in the first ten
    // steps; the next sweep takes it down nine times to 5 and up eleven times to 16.
    d->swayPeriod += d->swayCount < 10 ? -1 : 1;
    if (d->swayCount == 20) d->swayCount = 0, d->swayDir = -d->swayDir;
  }
  if (d->fallTicks >= d->fallPeriod) v.y += ONE, d->fallTicks = 0;
  ov5_021D630C(p->sprite, &v);
  d->swayTicks++, d->fallTicks++;
  const s32 y = Sprite_GetPosition(p->sprite)->y >> 12;
  // The band lies below the 192 visible rows. A flake falls at most one pixel per update, so it
  // can't jump over the band.
  if (y > 212 && y < 232) {
    *d->landedFlag = 1;
    ov5_021D6FA8(p);
  }
}

// The ended flag once the fade-out is over; the run ends with the last flake.
BOOL SnowFadedOut(WeatherInstance *inst, WeatherParticleWork *w, BOOL common) {
  if (!common) return FALSE;
  // Tells the flakes to start dying. It is set again at each call, which changes nothing for those
  // already counting down.
  w->kindWord[1] = 1;
  return WeatherParticlesEmpty(inst);
}

// ---------------------------------------------------------------- drifting flakes

// A zero period would be a divisor of 0: it acts as 1.
s32 Period(s32 v) { return v ? v : 1; }

void DriftSpawn(WeatherInstance *inst, s32 count) {
  WeatherParticleWork *w = Work(inst);
  for (s32 i = 0; i < count; i++) {
    WeatherParticle *p = ov5_021D6F00(inst, sizeof(Flake));
    if (!p) return;
    // Counts flakes, not frames, and just those that got a particle. The wrap at 800 keeps the
    // phase within 0 to 3, 200 flakes each.
    if (++w->kindWord[0] >= 800) w->kindWord[0] = 0;
    const u32 phase = (u32)w->kindWord[0] / 200;
    auto *d = (Flake *)p->dataPtr;
    d->rate = Period(sDriftPeriods[phase]);
    d->age = 0;
    d->life = (s32)(MTRNG_Next() % 42) + 4;
    // The life of 4 to 45 also picks the size step 0 to 2, so flakes that live longer move faster.
    // A life of 34 gives f = 2, a drift of -3, three times the table's fall speed and an x of 20
    // to 439.
    const s32 f = (d->life - 4) / 15;
    Sprite_SetAnimFrame(p->sprite, (u16)f);
    d->driftSpeed = -(f + 1);
    d->fallSpeed = sDriftFallSpeeds[phase] * (f + 1);
    d->mode = 0;
    WeatherPlace(p, f * 20 - 20 + (s32)(MTRNG_Next() % 420), -8);
  }
}

// Moves a flake; the blizzard's gather speed every 4 frames, the
// drifting ones slow down every `rate` frames.
void FlakeUpdate(WeatherParticle *p, BOOL blizzard) {
  auto *d = (Flake *)p->dataPtr;
  // Mode 1 was set by the update before, after which the flake still made its last move.
  if (d->mode == 1) {
    ov5_021D6FA8(p);
    return;
  }
  // Taken before the speeds change below, so a change shows from the next update on.
  const FX_fx32 dx = d->driftSpeed * ONE, dy = d->fallSpeed * ONE;
  const s32 old = d->age++;
  // Compared with the age before the increment: a life of 4 is over in the sixth update, and the
  // seventh ends the particle.
  if (d->life < old) d->mode = 1;
  // `rate` has two meanings: for drifting flakes the frames between changes, for the blizzard the
  // speed added every 4 frames.
  if (d->age % (blizzard ? 4 : Period(d->rate)) == 0) {
    d->driftSpeed += blizzard ? d->rate : -1;
    // The fall slows down to 1 and no further, so a flake that was falling doesn't come to hang in
    // the air.
    if (d->fallSpeed > 1) d->fallSpeed--;
  }
  WeatherMove(p, dx, dy);
}

void DriftUpdate(WeatherParticle *p) { FlakeUpdate(p, FALSE); }

void DriftLayerAfter(WeatherInstance *inst, WeatherParticleWork *w, s32, s32) {
  // Wraps with the remainder kept, 252 going to 2, so the scroll runs on evenly. The opposite
  // signs below move the layer along a diagonal.
  w->kindWord[1] = (w->kindWord[1] + 6) % 256;
  WeatherSetLayerOffset(inst, w->kindWord[1], -w->kindWord[1]);
}

// ---------------------------------------------------------------- the blizzard

u32 GustPhase(const WeatherParticleWork *w) { return (u32)w->kindWord[0] / 512 % 4; }

void BlizzardSpawn(WeatherInstance *inst, s32 count) {
  WeatherParticleWork *w = Work(inst);
  // Moves on once per call, not per flake as in DriftSpawn, so all flakes of one call share the
  // same gust.
  if (++w->kindWord[0] >= 2048) w->kindWord[0] = 0;
  const u32 g = GustPhase(w);
  for (s32 i = 0; i < count * 4; i++) {
    WeatherParticle *p = ov5_021D6F00(inst, sizeof(Flake));
    if (!p) return;
    auto *d = (Flake *)p->dataPtr;
    d->age = 0;
    d->life = (s32)(MTRNG_Next() % 6) + 18;
    const s32 f = (s32)(MTRNG_Next() & 3);
    Sprite_SetAnimFrame(p->sprite, (u16)f);
    d->driftSpeed = sGustX[g] * (f + 1);
    d->fallSpeed = sGustY[g] * (f + 1);
    // The last frame's flakes get one more share, so the four kinds move at 1, 2, 3 and 5 times
    // the gust.
    if (f == 3) d->driftSpeed += sGustX[g], d->fallSpeed += sGustY[g];
    d->mode = 0;
    d->rate = sGustX[g];
    // Starts just past the right edge, at x 256 to 279, from where a negative gust carries the
    // flakes across.
    WeatherPlace(p, 256 + (s32)(MTRNG_Next() % 24), (s32)(MTRNG_Next() % 168) - 32);
  }
}

void BlizzardUpdate(WeatherParticle *p) { FlakeUpdate(p, TRUE); }

s32 BlizzardBurst(WeatherInstance *, WeatherParticleWork *w) {
  // Uses the row BlizzardSpawn picks its speeds from, so a gust faster than 7 to the left also
  // brings twice the flakes.
  return sGustX[GustPhase(w)] < -7 ? w->spawner.count * 2 : w->spawner.count;
}
void BlizzardAfter(WeatherInstance *inst, WeatherParticleWork *w, s32, s32) {
  w->kindWord[1] = (w->kindWord[1] + 12) % 256;
  // The layer moves two pixels sideways for each one vertically. At the wrap the word drops by 256
  // and x by 512, so the two keep in step.
  WeatherSetLayerOffset(inst, w->kindWord[1] * 2, -w->kindWord[1]);
}

QZ_MACHDATA WeatherParticleKind sSnow = {
    SwaySpawn, SwayUpdate, {1, 24, 1, 14, -5, 1, 0}, {1, 14, 1, 14, -5, 1, 0}, {0, 24, 5, -1}, 3, 0x726F, 0x6B5A, 1, 2,
    16,        32,         {20, 2, 24},              0,                        TRUE};
QZ_MACHDATA WeatherParticleKind sDriftingSnow = {
    DriftSpawn, DriftUpdate, {1, 30, 6, 3, -5, 2, 1}, {6, 3, 6, 3, -5, 2, 1}, {0, 30, 5, -3}, 3, 0x6D6F, 0x6318, 2, 1,
    8,          0,           {20, 2, 3},              0,                      TRUE};
// The values are those of sDriftingSnow but for one number; what sets this weather apart is the
// layer scrolled by its hook.
QZ_MACHDATA WeatherParticleKind sDriftingSnowLayer = {
    DriftSpawn, DriftUpdate, {1, 30, 6, 3, -5, 2, 1}, {6, 3, 6, 3, -5, 2, 1}, {0, 30, 5, -3}, 3, 0x6F6F, 0x6318, 2, 1,
    8,          0,           {20, 2, 3},              0,                      TRUE};
QZ_MACHDATA WeatherParticleKind sBlizzard = {
    BlizzardSpawn, BlizzardUpdate, {1, 30, 10, 1, -4, 2, 3}, {10, 1, 10, 1, -4, 2, 3}, {0, 12, 4, -4}, 3, 0x6B6F, 0x6318,
    1,             1,              16,                       20,                       {20, 2, 2},     0, FALSE};

QZ_MACHDATA WeatherParticleHooks sSnowHooks = {nullptr, nullptr, nullptr, nullptr, nullptr, SnowFadedOut, nullptr, nullptr};
QZ_MACHDATA WeatherParticleHooks sDriftLayerHooks = {nullptr, nullptr, nullptr, nullptr,
                                                     nullptr, nullptr, nullptr, DriftLayerAfter};
QZ_MACHDATA WeatherParticleHooks sBlizzardHooks = {nullptr,   nullptr, BlizzardBurst, WeatherShowLayerHook,
                                                   WeatherHideLayerHook, nullptr, nullptr, BlizzardAfter};

} // namespace

void ov5_WeatherSnow_Task(SysTask *, void *instance) {
  WeatherParticleTask((WeatherInstance *)instance, &sSnow, &sSnowHooks);
}
void ov5_WeatherDriftingSnow_Task(SysTask *, void *instance) {
  WeatherParticleTask((WeatherInstance *)instance, &sDriftingSnow, nullptr);
}
void ov5_WeatherDriftingSnowLayer_Task(SysTask *, void *instance) {
  WeatherParticleTask((WeatherInstance *)instance, &sDriftingSnowLayer, &sDriftLayerHooks);
}
void ov5_WeatherBlizzard_Task(SysTask *, void *instance) {
  WeatherParticleTask((WeatherInstance *)instance, &sBlizzard, &sBlizzardHooks);
}

} // namespace QZ_NS
