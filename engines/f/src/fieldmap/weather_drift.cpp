// Drifting and rising particle weathers: particles sinking over a layer
// that follows the camera, diagonal gusts from the right, short-lived
// motes, and particles that rise faster and faster while swinging.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/math_util.h"
#include "f/sprite.h"
#include "f/weather_kinds.h"

namespace QZ_NS {

// By gust cycle / 40: the diagonal particles' speeds and the layer kind's gusts.
QZ_MACHDATA static s32 sDiagonalX[8];
QZ_ASSET(QZ_GAME_CODE, "weather_drift_sDiagonalX", sDiagonalX, "s32")
QZ_MACHDATA static s32 sDiagonalY[8];
QZ_ASSET(QZ_GAME_CODE, "weather_drift_sDiagonalY", sDiagonalY, "s32")
QZ_MACHDATA static s32 sGusts[8];
QZ_ASSET(QZ_GAME_CODE, "weather_drift_sGusts", sGusts, "s32")

namespace {

constexpr FX_fx32 ONE = 4096;

// Both flag pointers lead into the weather's shared kindWord array: particles report through
// landedFlag and are told to finish through endedFlag.
struct SinkingParticle {
  s32 *landedFlag;
  s32 sinkPeriod;
  s32 sinkTicks;
  s32 *endedFlag;
  s32 countdown;
};

using DiagonalParticle = WeatherDriftParticle;

struct Mote {
  s32 age;
  s32 life;
  s32 stepX;
  s32 stepY;
  s32 periodX;
  s32 periodY;
};

struct RisingParticle {
  s32 life;
  s32 rate;
  s32 speed;
  s32 swingSide;
  s32 swingTimer;
};

// The meaning of kindWord depends on the kind. Sinking uses 0 as landed flag, 1 as packed layer
// position, 3 as a counter and 4 as ended flag; diagonal uses 0 as gust cycle, 1 as layer shift
// and 2 as gust strength.
WeatherParticleWork *Work(WeatherInstance *inst) { return (WeatherParticleWork *)inst->extra; }


s32 WholeY(const WeatherParticle *p) { return Sprite_GetPosition(p->sprite)->y >> 12; }


// ---------------------------------------------------------------- sinking particles (id 9)

void SinkSpawn(WeatherInstance *inst, s32 count) {
  WeatherParticleWork *w = Work(inst);
  // Once a first particle has ended, each spawn doubles. The second half starts 32 pixels higher,
  // at -40 to -59 instead of -8 to -27, so the two halves do not arrive as one row.
  const BOOL doubled = w->kindWord[0] == 1;
  if (doubled) count *= 2;
  for (s32 i = 0; i < count; i++) {
    WeatherParticle *p = ov5_021D6F00(inst, 64);
    if (!p) return;
    auto *d = (SinkingParticle *)p->dataPtr;
    Sprite_SetAnimFrame(p->sprite, (u16)(MTRNG_Next() & 3));
    d->sinkPeriod = 1, d->sinkTicks = 0;
    d->landedFlag = &w->kindWord[0], d->endedFlag = &w->kindWord[4];
    // A separate delay of 10 to 29 updates, counted only after the stop, makes the particles thin
    // out instead of vanishing together.
    d->countdown = (s32)(MTRNG_Next() % 20) + 10;
    const s32 x = (s32)(MTRNG_Next() % 414) - 32;
    const s32 y = (doubled && i >= count / 2 ? -40 : -8) - (s32)(MTRNG_Next() % 20);
    WeatherPlace(p, x, y);
  }
}

void SinkUpdate(WeatherParticle *p) {
  auto *d = (SinkingParticle *)p->dataPtr;
  // With the period of 1 set at spawn, the first update only counts and each later one sinks the
  // particle by one pixel.
  if (d->sinkTicks >= d->sinkPeriod) {
    WeatherMove(p, 0, ONE);
    d->sinkTicks = 0;
  }
  d->sinkTicks++;
  BOOL ends = FALSE;
  if (*d->endedFlag == 1 && --d->countdown <= 0) ends = TRUE;
  const s32 y = WholeY(p);
  // The band covers whole rows 213 to 231, much taller than the one-pixel step, so sinking alone
  // cannot skip it.
  if (y > 212 && y < 232) ends = TRUE;
  if (!ends) return;
  *d->landedFlag = 1;
  ov5_021D6FA8(p);
}

void SinkStop(WeatherInstance *, WeatherParticleWork *w) {
  WeatherShowLayer(FALSE);
  w->kindWord[4] = 1;
}

// Keeps the layer position between calls, x in the upper 16 bits of kindWord[1] and y in the
// lower. y is held in fifths of a pixel, hence 5 * py here and the division by 5 on output; adding
// 2 per call moves the layer two fifths of a pixel.
void SinkAfter(WeatherInstance *inst, WeatherParticleWork *w, s32 px, s32 py) {
  s16 x = (s16)((s16)(w->kindWord[1] >> 16) + px);
  s16 y = (s16)((s16)(w->kindWord[1] & 0xFFFF) - 5 * py);
  // A single correction is enough only while px moves x by at most one 256-pixel width: 250 + 10
  // becomes 4.
  if (x < 0) x = (s16)(x + 256);
  else if (x >= 256) x = (s16)(x - 256);
  if (y < 0) y = (s16)(y + 2048);
  w->kindWord[3] += 2;
  // The counter passes 60 on every 31st call, and the layer then jumps 32 pixels sideways.
  if (w->kindWord[3] > 60) w->kindWord[3] = 0, x = (s16)((x + 32) % 256);
  y = (s16)((y + 2) % 2048);
  WeatherSetLayerOffset(inst, x, -y / 5);
  w->kindWord[1] = (s32)((u32)(u16)x << 16 | (u16)y);
}

// ---------------------------------------------------------------- diagonal particles (ids 10, 22)

void DiagonalSpawn(WeatherInstance *inst, s32 count) {
  WeatherParticleWork *w = Work(inst);
  // The cycle advances once per spawn call, not per particle. Modulo 320 keeps phase within 0 to
  // 7, the size of the speed tables, with 40 calls to each entry.
  w->kindWord[0] = (w->kindWord[0] + 1) % 320;
  const u32 phase = (u32)w->kindWord[0] / 40;
  for (s32 i = 0; i < count; i++) {
    WeatherParticle *p = ov5_021D6F00(inst, sizeof(DiagonalParticle));
    if (!p) return;
    auto *d = (DiagonalParticle *)p->dataPtr;
    d->age = 0;
    d->life = (s32)(MTRNG_Next() % 20) + 15;
    // Shorter lives give faster particles: life 15 gives f = 3 and four times the table speed,
    // life 34 gives f = 0 and the plain speed. f also picks the animation frame.
    s32 f = 3 - (d->life - 15) / 6;
    d->fallSpeed = sDiagonalY[phase] * (f + 1);
    d->driftSpeed = sDiagonalX[phase] * (f + 1);
    d->mode = 0;
    d->rate = sDiagonalX[phase];
    // One particle in a thousand on average takes frame 4 and falls half as fast again.
    if (MTRNG_Next() % 1000 == 777) f = 4, d->fallSpeed += d->fallSpeed / 2;
    Sprite_SetAnimFrame(p->sprite, (u16)f);
    // Starts at x 262 to 285, just beyond the right edge of the 256-pixel screen.
    WeatherPlace(p, 262 + (s32)(MTRNG_Next() % 24), (s32)(MTRNG_Next() % 192) - 64);
  }
}

void DiagonalUpdate(WeatherParticle *p) {
  auto *d = (DiagonalParticle *)p->dataPtr;
  if (d->mode == 1) {
    ov5_021D6FA8(p);
    return;
  }
  const FX_fx32 dx = d->driftSpeed * ONE, dy = d->fallSpeed * ONE;
  // The step was taken from the old speed, so this gain shows from the next update on.
  if (d->age % 5 == 0) d->driftSpeed += d->rate;
  // Compares the age before counting it. A life of 15 sets the mode on the 17th update, which
  // still moves, and the 18th removes the particle.
  if (d->life < d->age++) d->mode = 1;
  WeatherMove(p, dx, dy);
}

s32 GustBurst(WeatherInstance *, WeatherParticleWork *w) {
  // Uses the cycle that DiagonalSpawn advances, so gusts and particle speeds change phase
  // together; a gust below -5 doubles the burst.
  w->kindWord[2] = sGusts[(u32)w->kindWord[0] / 40 % 8];
  return w->kindWord[2] < -5 ? w->spawner.count * 2 : w->spawner.count;
}

void DiagonalLayerAfter(WeatherInstance *inst, WeatherParticleWork *w, s32 px, s32 py) {
  // The wrap drops 256 here, which shifts the layer by 512 across and 256 down, both whole
  // multiples of 256. Unlike SinkAfter, px and py are not accumulated.
  w->kindWord[1] = (w->kindWord[1] + 6) % 256;
  WeatherSetLayerOffset(inst, 2 * w->kindWord[1] - px, py - w->kindWord[1]);
}

// ---------------------------------------------------------------- motes (id 11)

void MoteSpawn(WeatherInstance *inst, s32 count) {
  for (s32 i = 0; i < count; i++) {
    WeatherParticle *p = ov5_021D6F00(inst, sizeof(Mote));
    if (!p) return;
    auto *d = (Mote *)p->dataPtr;
    d->age = 0;
    d->life = (s32)(MTRNG_Next() % 5) + 7;
    d->stepX = MTRNG_Next() % 1000 % 2 == 0 ? 1 : -1;
    d->stepY = 1;
    d->periodX = (s32)(MTRNG_Next() % 6) + 3;
    d->periodY = (s32)(MTRNG_Next() % 5) + 4;
    // Drawn even when the mote ends up outside the band. Moving or skipping a draw would change
    // all the random values that follow.
    const u32 candidate = MTRNG_Next() % 20;
    const s32 x0 = (s32)(MTRNG_Next() % 384) - 64;
    WeatherPlace(p, x0, (s32)(MTRNG_Next() & 0xFF) - 8);
    const VEC_Vec *at = Sprite_GetPosition(p->sprite);
    const s32 x = at->x >> 12, y = at->y >> 12;
    // The band's top edge climbs towards the right and its bottom is random. At x = 90, g is 30,
    // so it starts at 20 and ends somewhere from 20 to 195. Motes inside use 20 frames and live
    // twice as long; the rest use 4.
    const s32 g = x / 3;
    const s32 low = 50 - g;
    const s32 span = 206 - g;
    // The check on span prevents a modulo by zero.
    const s32 high = low + (span > 0 ? (s32)(MTRNG_Next() % (u32)span) : 0);
    if (low <= y && y <= high) {
      Sprite_SetAnimFrame(p->sprite, (u16)candidate);
      d->life *= 2;
    } else {
      Sprite_SetAnimFrame(p->sprite, (u16)(MTRNG_Next() & 3));
    }
  }
}

void MoteUpdate(WeatherParticle *p) {
  auto *d = (Mote *)p->dataPtr;
  // Counting first means no step at age 0: with periodX 3 and life 7 the mote steps sideways at
  // ages 3 and 6, then ends at 7.
  d->age++;
  WeatherMove(p, d->age % d->periodX == 0 ? d->stepX * ONE : 0, d->age % d->periodY == 0 ? d->stepY * ONE : 0);
  if (d->age >= d->life) ov5_021D6FA8(p);
}

// ---------------------------------------------------------------- rising particles (id 12)

void RisingSpawn(WeatherInstance *inst, s32 count) {
  for (s32 i = 0; i < count; i++) {
    WeatherParticle *p = ov5_021D6F00(inst, sizeof(RisingParticle));
    if (!p) return;
    auto *d = (RisingParticle *)p->dataPtr;
    const u32 f = MTRNG_Next() % 14;
    Sprite_SetAnimFrame(p->sprite, (u16)f);
    // Frames 0 to 13 fall into groups 1 to 4. A higher group accelerates more slowly (16, 8, 5,
    // 4), has a longer life, and from group 3 on starts lower: group 4 begins at y 160 to 191.
    const s32 j = (s32)f / 4 + 1;
    d->life = ((s32)(MTRNG_Next() % 25) + 8) * j;
    d->rate = 16 / j;
    d->speed = 0;
    d->swingSide = (s32)(MTRNG_Next() & 1);
    d->swingTimer = 1;
    const s32 x = (s32)(MTRNG_Next() & 0x1FF) - 128;
    s32 y;
    if (j <= 2) y = (s32)(MTRNG_Next() % 192) + 8;
    else if (j == 3) y = (s32)(MTRNG_Next() & 0x7F) + 64;
    else y = (s32)(MTRNG_Next() & 0x1F) | 0xA0;
    WeatherPlace(p, x, y);
  }
}

void RisingUpdate(WeatherParticle *p) {
  auto *d = (RisingParticle *)p->dataPtr;
  d->speed += d->rate;
  FX_fx32 dy;
  // Running out of life does not remove the particle but doubles its climb. The division drops
  // fractions, so at rate 16 it hangs still for six updates and rises one pixel on the seventh,
  // when speed is 112.
  if (d->life <= 0) {
    dy = -(d->speed / 50) * ONE;
  } else {
    d->life--;
    dy = -(d->speed / 100) * ONE;
  }
  FX_fx32 dx = 0;
  if (--d->swingTimer <= 0) {
    // Reset to 1, the timer expires on every update, so the particle shifts two pixels left and
    // right in turn.
    d->swingTimer = 1;
    if (d->swingSide == 1) dx = -2 * ONE, d->swingSide = 0;
    else dx = 2 * ONE, d->swingSide = 1;
  }
  WeatherMove(p, dx, dy);
  // Leaving by the top, above y = -15, is the only way this particle ends here.
  if (Sprite_GetPosition(p->sprite)->y < -15 * ONE) ov5_021D6FA8(p);
}

QZ_MACHDATA WeatherParticleKind sLayeredDrift = {
    SinkSpawn, SinkUpdate, {1, 12, 1, 6, -1, 4, 0}, {1, 6, 1, 6, -1, 4, 0}, {0, 12, 1, -1}, 3, 0x6F2F, 0x3A94, 1, 1, 0,
    9,         {20, 2, 16}, 0,                      TRUE};
QZ_MACHDATA WeatherParticleKind sDiagonal = {
    DiagonalSpawn, DiagonalUpdate, {1, 15, 8, 1, -2, 4, 2}, {8, 1, 8, 1, -2, 4, 2}, {0, 15, 2, -3}, 3, 0x6EEF, 0x169A,
    1,             1,              0,                       31,                     {24, 2, 2},     0, TRUE};
QZ_MACHDATA WeatherParticleKind sMotes = {
    MoteSpawn, MoteUpdate, {2, 16, 20, 2, -2, 4, 2}, {20, 2, 20, 2, -2, 4, 2}, {0, 16, 6, -10}, 3, 0x716F, 0x6B5A, 1, 1,
    0,         20,         {20, 10, 1},              0,                        TRUE};
QZ_MACHDATA WeatherParticleKind sRising = {
    RisingSpawn, RisingUpdate, {1, 35, 4, 15, -2, 5, 1}, {1, 4, 15, 15, -2, 5, 1}, {0, 35, 2, -3}, 0, 0, 0, -1, -1, 0, 0,
    {16, 2, 1},  0,            TRUE};

QZ_MACHDATA WeatherParticleHooks sLayeredDriftHooks = {nullptr,  nullptr, nullptr, WeatherShowLayerHook,
                                                       SinkStop, nullptr, nullptr, SinkAfter};
QZ_MACHDATA WeatherParticleHooks sDiagonalLayerHooks = {nullptr,   nullptr, GustBurst, WeatherShowLayerHook,
                                                        WeatherHideLayerHook, nullptr, nullptr, DiagonalLayerAfter};
// With every hook null, this variant has neither GustBurst nor a layer, while DiagonalSpawn still
// steps through the speed tables.
QZ_MACHDATA WeatherParticleHooks sDiagonalHooks = {};

} // namespace

void ov5_WeatherLayeredDrift_Task(SysTask *, void *instance) {
  WeatherParticleTask((WeatherInstance *)instance, &sLayeredDrift, &sLayeredDriftHooks);
}
// Shares sDiagonal with the task below, so a change to that table affects both weathers; only the
// hooks differ.
void ov5_WeatherDiagonalDriftLayer_Task(SysTask *, void *instance) {
  WeatherParticleTask((WeatherInstance *)instance, &sDiagonal, &sDiagonalLayerHooks);
}
void ov5_WeatherDiagonalDrift_Task(SysTask *, void *instance) {
  WeatherParticleTask((WeatherInstance *)instance, &sDiagonal, &sDiagonalHooks);
}
void ov5_WeatherFloatingMotes_Task(SysTask *, void *instance) {
  WeatherParticleTask((WeatherInstance *)instance, &sMotes, nullptr);
}
void ov5_WeatherRisingParticles_Task(SysTask *, void *instance) {
  WeatherParticleTask((WeatherInstance *)instance, &sRising, nullptr);
}

} // namespace QZ_NS
