// The snow weathers: fine specks, a wind-driven blizzard over a scrolling
// billboard, large flakes that flutter before they melt, and swaying flakes
// that fall until the weather stops them. The four share one shape of
// stages, set apart by the numbers in their rows below.
#include "m1/weather_snow.h"

#include <cstdlib>

#include "base/machine_mem.h"

#include "host/asset.h"

#include "m1/area_data.h"
#include "m1/cl_act.h"
#include "m1/main.h"

namespace QZ_NS {

QZ_MACHDATA s8 FLAKE_SWAY_TABLE[FLAKE_SWAY_COUNT];
QZ_ASSET(QZ_GAME_CODE, "weather_snow_FLAKE_SWAY_TABLE", FLAKE_SWAY_TABLE, "s8")
QZ_MACHDATA s32 BLIZZARD_WIND_X[BLIZZARD_WIND_COUNT];
QZ_ASSET(QZ_GAME_CODE, "weather_snow_BLIZZARD_WIND_X", BLIZZARD_WIND_X, "s32")
QZ_MACHDATA s32 BLIZZARD_WIND_Y[BLIZZARD_WIND_COUNT];
QZ_ASSET(QZ_GAME_CODE, "weather_snow_BLIZZARD_WIND_Y", BLIZZARD_WIND_Y, "s32")
QZ_MACHDATA s8 BLIZZARD_SCROLL_X[BLIZZARD_SCROLL_COUNT];
QZ_ASSET(QZ_GAME_CODE, "weather_snow_BLIZZARD_SCROLL_X", BLIZZARD_SCROLL_X, "s8")
QZ_MACHDATA s8 BLIZZARD_SCROLL_Y[BLIZZARD_SCROLL_COUNT];
QZ_ASSET(QZ_GAME_CODE, "weather_snow_BLIZZARD_SCROLL_Y", BLIZZARD_SCROLL_Y, "s8")

// ---- shared with the rain overlay

void WeatherOverlay_Scroll(WeatherTask *t, s32 *dx, s32 *dy) {
  // Reads how far the camera has moved on screen and shifts the live particles against it, so they
  // hang in the world rather than on the glass. Either out pointer may be null when the caller has
  // no layer of its own to scroll.
  s32 x = 0, y = 0;
  WeatherTask_GetCameraScroll(t, &x, &y);
  WeatherTask_ShiftParticles(t, x, y);
  if (dx) *dx = x;
  if (dy) *dy = y;
}

void WeatherOverlay_FadeLight(WeatherTask *t, u32 weather) {
  WeatherTask_FadeLight(t, WEATHER_LIGHT_ARCHIVE, FieldLightStatus_GetWeatherLight(weather));
}

void WeatherOverlay_SetLight(WeatherTask *t, u32 weather) {
  WeatherTask_SetLight(t, WEATHER_LIGHT_ARCHIVE, FieldLightStatus_GetWeatherLight(weather));
}

BOOL WeatherOverlay_Exit(WeatherTask *t, u32 fogMode) {
  WeatherTask_DisableFog(t, fogMode);
  WeatherTask_ResetLight(t, fogMode);
  return TRUE;
}

// The descriptor's size comes with the game data: a buffer too small for
// the weather's fields is not written.
void *WeatherOverlay_Work(WeatherTask *t, u32 size) {
  return t && t->desc && t->desc->workSize >= size ? WeatherTask_GetWorkBuffer(t) : nullptr;
}

namespace {

s32 RandomR() { return (s32)QJL_RandomLC(0); }
u32 RandomU() { return QJL_RandomLC(0); }
s32 RandomBelow(u32 n) { return (s32)QJL_RandomLC(n); }

void SetPos(WeatherParticle *p, s32 x, s32 y, bool wrapped) {
  const s16 pos[2] = {(s16)x, (s16)y};
  if (wrapped)
    WeatherTask_SetParticlePosWrapped(p, pos);
  else
    WeatherTask_SetParticlePos(p, pos);
}

// A remainder of a signed draw can be negative; a sprite's frame cannot.
void SetFrame(WeatherParticle *p, s32 frame) {
  ClActor_SetAnimFrame(WeatherTask_GetParticleActor(p), (u16)std::abs(frame));
}

// Start values and ramps for the task's spawner. The count moves by countStep after every perStep
// emissions and the interval by intervalStep after each emission, until each meets its target. A
// step of 0 leaves that number where it is.
struct Spawner {
  u16 count;
  s16 interval, targetCount, targetInterval, intervalStep, perStep;
  s32 countStep;
};
// The ramp a fade-out switches to. Only targets and steps are given: the count and interval go on
// from where they stand, and perStep keeps the value set up earlier.
struct Retarget {
  s32 targetCount, targetInterval, intervalStep, countStep;
};

// One snow weather's numbers (in machine memory: they hold the emitters).
struct SnowRow {
  u32 weather;
  // Checked against the descriptor's workSize before any stage touches the buffer, so it must be
  // the size of the struct that weather casts the buffer to.
  u32 workSize;
  WeatherEmitFunc emit;
  Spawner init;
  u32 shift;
  // Fog offsets: initOffset is where the fog stands before a fade, inOffset where the fade-in or
  // the no-fade start puts it, and outOffset where the fade-out sends it.
  s32 initOffset;
  s32 initTimer;
  bool startsAtOnce;  // the fade starts on the first FadeIn, not after the timer
  s32 inOffset;
  u32 inFrames;
  Spawner noFade;
  // Particle count, group and step for WeatherTask_PrewarmParticles, in that order.
  u32 prewarm[3];
  Retarget out;
  s32 outTimer;
  s32 outOffset;
  u32 outFrames;
  u16 sound;
  bool remembersCamera;
  void (*scroll)(WeatherTask *);
};

void PlainScroll(WeatherTask *t) { WeatherOverlay_Scroll(t, nullptr, nullptr); }

// The count climbs from 2 to 20 by 2 after every 4 emissions, which takes 36 emissions, while the
// interval drops from 16 to 2 by 2 after each one.
QZ_MACHDATA SnowRow sSpeckRow = {
    8,          sizeof(SpeckWork),        Speck_Add,   {2, 16, 20, 2, -2, 4, 2}, 8,   32767, 0,   true, 32599,
    90,         {20, 2, 20, 2, -2, 4, 2}, {20, 10, 1}, {0, 16, 2, -2},           100, 32767, 120, 0,    false,
    PlainScroll};
QZ_MACHDATA SnowRow sBlizzardRow = {4,
                                    sizeof(BlizzardWork),
                                    Blizzard_AddFlakes,
                                    {1, 6, 1, 2, -2, 2, 1},
                                    4,
                                    32767,
                                    8,
                                    false,
                                    31512,
                                    90,
                                    {1, 2, 1, 2, -2, 2, 1},
                                    {20, 2, 2},
                                    {0, 3, 1, -1},
                                    10,
                                    32767,
                                    60,
                                    1763,
                                    true,
                                    Blizzard_ScrollBg};
// The interval goes 8, 4, and would then be 0. The spawner sees it past the target of 1 and pins
// it to 1, so a step need not divide the distance evenly.
QZ_MACHDATA SnowRow sFlutterRow = {
    5,          sizeof(FlutterWork),    Flutter_AddFlakes, {0, 8, 1, 1, -4, 2, 1}, 9, 32735, 1,  false, 32640,
    60,         {1, 1, 1, 1, -4, 2, 1}, {20, 10, 1},       {0, 8, 4, -1},          1, 32735, 60, 1764,  true,
    PlainScroll};
QZ_MACHDATA SnowRow sFlakeRow = {
    1,          sizeof(FlakeWork),        Flake_Add,   {1, 18, 1, 16, -3, 1, 0}, 8,  32735, 8,  false, 32607,
    90,         {1, 16, 1, 16, -3, 1, 0}, {20, 1, 18}, {0, 18, 3, -1},           16, 32735, 90, 0,     true,
    PlainScroll};

void Setup(WeatherTask *t, const Spawner &s, WeatherEmitFunc emit) {
  WeatherTask_SetupSpawner(t, s.count, s.interval, s.targetCount, s.targetInterval, s.intervalStep, s.perStep,
                           s.countStep, emit);
}

// Every snow weather's work buffer starts with its fade timer.
s32 *Timer(WeatherTask *t, const SnowRow &r) { return (s32 *)WeatherOverlay_Work(t, r.workSize); }

BOOL Init(WeatherTask *t, u32 fogMode, const SnowRow &r) {
  s32 *timer = Timer(t, r);
  if (!timer) return TRUE;
  // A fresh spawner has a timer of 0, so the first FadeIn call already emits.
  Setup(t, r.init, r.emit);
  WeatherTask_InitFog(t, r.shift, r.initOffset, fogMode);
  *timer = r.initTimer;
  // The first scroll is measured from the saved position. Without this a fresh task would measure
  // from zero and could push the particles aside, unless the distance counted as a jump.
  if (r.remembersCamera) WeatherTask_SaveCameraPos(t);
  if (r.sound) WeatherTask_PlaySe(t, r.sound);
  return TRUE;
}

void StartFade(WeatherTask *t, u32 fogMode, const SnowRow &r) {
  WeatherTask_ChangeFog(t, r.shift, r.inOffset, r.inFrames, fogMode);
  WeatherOverlay_FadeLight(t, r.weather);
}

// Runs in three steps kept apart by the timer: wait, start the fog and light, then finish when the
// fog is idle and the spawn interval has reached its target. The count ramp is not waited for.
BOOL FadeIn(WeatherTask *t, u32 fogMode, HeapID heap, const SnowRow &r) {
  s32 *timer = Timer(t, r);
  if (!timer) return TRUE;
  const bool at = WeatherTask_StepSpawner(t, heap);
  // The timer starts at 0 here, and -1 marks the fade as started. Left at 0, this branch would
  // start the fade again on every call and the stage would not end.
  if (r.startsAtOnce && *timer == 0) {
    *timer = -1;
    StartFade(t, fogMode, r);
  } else if (!r.startsAtOnce && *timer > 0) {
    // With a timer of 8 the fade starts on the eighth call. Later calls find 0 and go on to the
    // finish test.
    if (--*timer == 0) StartFade(t, fogMode, r);
  } else if (WeatherTask_IsFogIdle(t) && at) {
    return TRUE;
  }
  // The call that finishes returns before this scroll. The camera move is not lost, because the
  // saved position is untouched and the next stage's scroll covers both frames.
  r.scroll(t);
  return FALSE;
}

// Runs after Init and replaces its spawner numbers with the settled ones. The particles are
// emitted in one burst and then moved by differing amounts, so they don't all look newly born.
BOOL InitNoFade(WeatherTask *t, u32 fogMode, HeapID heap, const SnowRow &r) {
  if (!Timer(t, r)) return TRUE;
  Setup(t, r.noFade, r.emit);
  WeatherTask_InitFog(t, r.shift, r.inOffset, fogMode);
  r.emit(t, (s32)r.prewarm[0], heap, 0);
  // The creation callback is null because the emit function has already made the particles. For
  // the blizzard's {20, 2, 2}, particles 0 to 2 stay put, 3 and 4 get 2 moves, 5 and 6 get 4, up
  // to 18 for the last, unless one ends sooner.
  WeatherTask_PrewarmParticles(t, nullptr, r.prewarm[0], r.prewarm[1], r.prewarm[2], 0);
  WeatherOverlay_SetLight(t, r.weather);
  return TRUE;
}

BOOL Main(WeatherTask *t, HeapID heap) {
  // This step has no ramps, so the count and interval stay as the stage before left them.
  WeatherTask_StepSpawnTimer(t, heap, 0);
  PlainScroll(t);
  return FALSE;
}

BOOL InitFadeOut(WeatherTask *t, const SnowRow &r) {
  s32 *timer = Timer(t, r);
  if (!timer) return TRUE;
  WeatherTask_RetargetSpawner(t, r.out.targetCount, r.out.targetInterval, r.out.intervalStep, r.out.countStep);
  *timer = r.outTimer;
  if (r.sound) WeatherTask_StopSe(t);
  return TRUE;
}

// `stop`, when given, is raised once the fade has run its course, so the
// particles end themselves.
BOOL FadeOut(WeatherTask *t, u32 fogMode, HeapID heap, const SnowRow &r, s32 *stop) {
  s32 *timer = Timer(t, r);
  if (!timer) return TRUE;
  const bool at = WeatherTask_StepSpawner(t, heap);
  // The old fog is held for the row's outTimer while the snow thins, then slides to outOffset. The
  // stage ends once the interval is at its target and no particle is left.
  if (*timer > 0) {
    // The new offset is applied only when fogMode is WEATHER_STAGE_ALONE; the spawner ramp and the
    // particle check run in the other modes too.
    if (--*timer == 0) WeatherTask_ChangeFogOffset(t, r.outOffset, r.outFrames, fogMode);
  } else if ((fogMode == 0 || WeatherTask_IsFogIdle(t)) && at) {
    if (stop) *stop = 1;
    if (WeatherTask_GetParticleCount(t) == 0) return TRUE;
  }
  r.scroll(t);
  return FALSE;
}

}  // namespace

// ---- specks

BOOL Speck_Init(WeatherTask *t, u32 fogMode, HeapID) { return Init(t, fogMode, sSpeckRow); }
BOOL Speck_FadeIn(WeatherTask *t, u32 fogMode, HeapID heap) { return FadeIn(t, fogMode, heap, sSpeckRow); }
BOOL Speck_InitNoFade(WeatherTask *t, u32 fogMode, HeapID heap) { return InitNoFade(t, fogMode, heap, sSpeckRow); }
BOOL Speck_Main(WeatherTask *t, u32, HeapID heap) { return Main(t, heap); }
BOOL Speck_InitFadeOut(WeatherTask *t, u32, HeapID) { return InitFadeOut(t, sSpeckRow); }
BOOL Speck_FadeOut(WeatherTask *t, u32 fogMode, HeapID heap) { return FadeOut(t, fogMode, heap, sSpeckRow, nullptr); }
BOOL Speck_Exit(WeatherTask *t, u32 fogMode, HeapID) { return WeatherOverlay_Exit(t, fogMode); }

// Two draws supply everything about a speck. Those inside a slanted band, which lies higher on
// screen toward the right, choose from 20 frames and live twice as long; the others choose from 4.
void Speck_Add(WeatherTask *t, s32 count, HeapID, u32) {
  WeatherOverlay_AddEach(t, count, [](WeatherParticle *p, s32) {
    auto *s = WeatherOverlay_ParticleWork<SpeckParticle>(p);
    const s32 r1 = RandomR(), r2 = RandomR();
    s->age = 0;
    // The draw is signed, so the remainder runs from -4 to 4 and the lifetime from 3 to 11 before
    // any doubling.
    s->lifetime = 7 + r1 % 5;
    const s32 x = r1 % 384 - 64, y = r2 % 256 - 8;
    SetPos(p, x, y, true);
    // With r1 = 478 and r2 = 108, x is 30 and y is 100. The band then starts at g = 40 and ends at
    // 40 + 108 % 196 = 148, so the speck is inside: it takes frame 18 and its lifetime of 10
    // becomes 20.
    const s32 g = 50 - x / 3, h = 206 - x / 3;
    const s32 limit = h >= 0 ? g + r2 % (h ? h : 1) : g - r2 % -h;
    if (y < g || y > limit) {
      SetFrame(p, r1 % 4);
    } else {
      SetFrame(p, r1 % 20);
      s->lifetime *= 2;
    }
  });
}

// Specks stay where they appear; only the camera moves them.
void Speck_Move(WeatherParticle *p) {
  auto *s = WeatherOverlay_ParticleWork<SpeckParticle>(p);
  if (++s->age >= s->lifetime) WeatherTask_RemoveParticle(p);
}

// ---- blizzard

BOOL Blizzard_Init(WeatherTask *t, u32 fogMode, HeapID) {
  // Clears the wind, scroll and texture state. It must come before Init, which writes the fade
  // timer into the same struct.
  if (auto *w = (BlizzardWork *)Timer(t, sBlizzardRow)) *w = BlizzardWork{};
  return Init(t, fogMode, sBlizzardRow);
}
BOOL Blizzard_FadeIn(WeatherTask *t, u32 fogMode, HeapID heap) {
  if (!FadeIn(t, fogMode, heap, sBlizzardRow)) return FALSE;
  // The billboard stays hidden through the whole fade-in and appears on the call that completes
  // it.
  WeatherTask_SetBillboardVisible(t, 1, 0);
  return TRUE;
}
BOOL Blizzard_InitNoFade(WeatherTask *t, u32 fogMode, HeapID heap) {
  auto *w = (BlizzardWork *)Timer(t, sBlizzardRow);
  if (!w) return TRUE;
  InitNoFade(t, fogMode, heap, sBlizzardRow);
  w->texX = w->texY = 0;
  WeatherTask_SetBillboardVisible(t, 1, 0);
  return TRUE;
}
BOOL Blizzard_Main(WeatherTask *t, u32, HeapID heap) {
  auto *w = (BlizzardWork *)Timer(t, sBlizzardRow);
  if (!w) return FALSE;
  // The timed emission has already moved windPos on, so this reads the wind its flake was given.
  // In a strong wind the extra flake advances windPos again, and the gust passes in half as many
  // emissions.
  if (WeatherTask_StepSpawnTimer(t, heap, 0) && BLIZZARD_WIND_X[w->windPos / 256] < -7)
    Blizzard_AddFlakes(t, 1, heap, 0);
  Blizzard_ScrollBg(t);
  return FALSE;
}
BOOL Blizzard_InitFadeOut(WeatherTask *t, u32, HeapID) {
  if (!Timer(t, sBlizzardRow)) return TRUE;
  InitFadeOut(t, sBlizzardRow);
  Blizzard_ScrollBg(t);
  WeatherTask_SetBillboardVisible(t, 0, 0);
  return TRUE;
}
BOOL Blizzard_FadeOut(WeatherTask *t, u32 fogMode, HeapID heap) {
  return FadeOut(t, fogMode, heap, sBlizzardRow, nullptr);
}
BOOL Blizzard_Exit(WeatherTask *t, u32 fogMode, HeapID) { return WeatherOverlay_Exit(t, fogMode); }

void Blizzard_AddFlakes(WeatherTask *t, s32 count, HeapID, u32) {
  auto *w = (BlizzardWork *)Timer(t, sBlizzardRow);
  if (!w) return;
  // The wind clock counts calls to this function, not frames or flakes. It runs from 0 to 1023, so
  // q is 0 to 3 and each wind entry lasts 256 calls.
  w->windPos = w->windPos >= 1023 ? 0 : w->windPos + 1;
  const s32 q = w->windPos / 256;
  WeatherOverlay_AddEach(t, count, [q](WeatherParticle *p, s32) {
    auto *f = WeatherOverlay_ParticleWork<BlizzardParticle>(p);
    f->age = 0;
    f->lifetime = 9 + RandomBelow(3);
    const s32 v = RandomBelow(4);
    SetFrame(p, v);
    // Frames 0 to 3 move at 1, 2, 3 and 5 times the wind. With a wind x of -8, frame 3 starts at
    // -40 and gains another -8 on every fourth move.
    const s32 times = v == 3 ? 5 : v + 1;
    f->speedX = times * BLIZZARD_WIND_X[q];
    f->speedY = times * BLIZZARD_WIND_Y[q];
    f->accelX = BLIZZARD_WIND_X[q];
    f->remove = 0;
    const s32 x = -RandomBelow(24);
    SetPos(p, x, RandomBelow(168) - 32, false);
  });
}

void BlizzardFlake_Move(WeatherParticle *p) {
  auto *f = WeatherOverlay_ParticleWork<BlizzardParticle>(p);
  if (f->remove) {
    WeatherTask_RemoveParticle(p);
    return;
  }
  s16 pos[2];
  WeatherTask_GetParticlePos(p, pos);
  const s32 x = pos[0] + f->speedX, y = pos[1] + f->speedY;
  // Removal is put off by one move. With a lifetime of 9 the test first holds on the eleventh
  // move, which still draws the flake, and the twelfth removes it.
  if (f->lifetime < f->age) f->remove = 1;
  if (++f->age % 4 == 0) {
    f->speedX += f->accelX;
    if (f->speedY > 1) f->speedY--;
  }
  SetPos(p, x, y, false);
}

void Blizzard_ScrollBg(WeatherTask *t) {
  s32 dx = 0, dy = 0;
  WeatherOverlay_Scroll(t, &dx, &dy);
  auto *w = (BlizzardWork *)Timer(t, sBlizzardRow);
  if (!w) return;
  // The phase runs from 0 to 251, which gives nine scroll entries of 28 frames each.
  const s32 p = w->scrollPhase;
  w->scrollPhase = (p + 1) % 252;
  const auto wrap = [](s32 v) { return (v < 0 ? v + 256 : v) % 256; };
  // Half the camera shift goes to the billboard, so it lags behind the flakes and looks farther
  // away. With texX 3, a table step of -5 and dx 4 the sum is -4, which wraps to 252.
  w->texX = wrap(w->texX + BLIZZARD_SCROLL_X[p / 28] - dx / 2);
  w->texY = wrap(w->texY + BLIZZARD_SCROLL_Y[p / 28] - dy / 2);
  WeatherTask_SetBillboardTexOffsetX(t, -w->texX, 0);
  WeatherTask_SetBillboardTexOffsetY(t, -w->texY, 0);
}

// ---- flutter

BOOL Flutter_Init(WeatherTask *t, u32 fogMode, HeapID) { return Init(t, fogMode, sFlutterRow); }
BOOL Flutter_FadeIn(WeatherTask *t, u32 fogMode, HeapID heap) { return FadeIn(t, fogMode, heap, sFlutterRow); }
BOOL Flutter_InitNoFade(WeatherTask *t, u32 fogMode, HeapID heap) { return InitNoFade(t, fogMode, heap, sFlutterRow); }
BOOL Flutter_Main(WeatherTask *t, u32, HeapID heap) { return Main(t, heap); }
BOOL Flutter_InitFadeOut(WeatherTask *t, u32, HeapID) { return InitFadeOut(t, sFlutterRow); }
BOOL Flutter_FadeOut(WeatherTask *t, u32 fogMode, HeapID heap) {
  return FadeOut(t, fogMode, heap, sFlutterRow, nullptr);
}
BOOL Flutter_Exit(WeatherTask *t, u32 fogMode, HeapID) { return WeatherOverlay_Exit(t, fogMode); }

void Flutter_AddFlakes(WeatherTask *t, s32 count, HeapID, u32) {
  WeatherOverlay_AddEach(t, count, [](WeatherParticle *p, s32) {
    auto *f = WeatherOverlay_ParticleWork<FlutterParticle>(p);
    // One draw sets every property, so they are tied together. For u = 160: a is 60, b is 1 and
    // the frame 1; c is 22, giving speedY 42 and speedX 13; the lifetime is 1 and the position
    // (111, -8).
    const u32 u = RandomU();
    f->timer = 0;
    const u32 a = u % 100;
    // Of the 100 values of a, 30 give b = 0, 65 give 1 and 5 give 2. A higher b means a lower
    // frame number and a faster fall.
    const s32 b = a < 30 ? 0 : a > 94 ? 2 : 1;
    SetFrame(p, 2 - b);
    const s32 c = (s32)(u % 23);
    f->speedY = c + 10 * b + 10 + (b == 2 ? 3 : 0);
    f->speedX = c / 4 + 4 * b + 4 - (b == 2 ? 2 : 0);
    f->phase = 0;
    f->lifetime = (s32)(u & 3) + 1;
    SetPos(p, (s32)(u % 270) + 15 * b - 64, (s32)(u & 15) - 8, true);
    f->random = u;
  });
}

void FlutterFlake_Move(WeatherParticle *p) {
  auto *f = WeatherOverlay_ParticleWork<FlutterParticle>(p);
  s16 pos[2];
  WeatherTask_GetParticlePos(p, pos);
  // Phase 0 is the straight fall, for exactly lifetime moves. Phase 1 is the slow flutter, and
  // phase 2 removes the flake on the move after that.
  if (f->phase == 0) {
    if (f->lifetime < ++f->timer) {
      f->phase = 1;
      // The signed remainder is -3 to 3, so the flutter timer starts at an even number from 2 to
      // 14.
      f->timer = (s32)f->random % 4 * 2 + 8;
      f->speedX = f->speedY = 2;
      ClActor *actor = WeatherTask_GetParticleActor(p);
      // Frames 0 to 2 become 3 to 5, so each falling frame has its own fluttering one.
      ClActor_SetAnimFrame(actor, (u16)(ClActor_GetAnimFrame(actor) + 3));
      return;
    }
    SetPos(p, pos[0] + f->speedX, pos[1] + f->speedY, true);
  } else if (f->phase == 1) {
    // Even timer values push the flake down and odd ones lift it. Starting at 8, y moves +2, -1,
    // +1, -1, +1 and then rests, because the speeds drop by one at 8 and again at 4.
    const s32 y = (f->timer & 1) == 0 ? pos[1] + f->speedY : pos[1] - f->speedY;
    const s32 x = pos[0] + f->speedX;
    if (f->timer % 4 == 0) {
      if (f->speedX >= 1) f->speedX--;
      if (f->speedY >= 1) f->speedY--;
    }
    SetPos(p, x, y, false);
    if (f->timer-- <= 0) f->phase = 2;
  } else {
    WeatherTask_RemoveParticle(p);
  }
}

// ---- flakes

BOOL Flake_Init(WeatherTask *t, u32 fogMode, HeapID) {
  if (auto *w = (FlakeWork *)Timer(t, sFlakeRow)) w->refill = w->stop = 0;
  return Init(t, fogMode, sFlakeRow);
}
BOOL Flake_FadeIn(WeatherTask *t, u32 fogMode, HeapID heap) { return FadeIn(t, fogMode, heap, sFlakeRow); }
BOOL Flake_InitNoFade(WeatherTask *t, u32 fogMode, HeapID heap) {
  auto *w = (FlakeWork *)Timer(t, sFlakeRow);
  if (!w) return TRUE;
  InitNoFade(t, fogMode, heap, sFlakeRow);
  // Set after the burst, whose flakes were therefore placed with the 0 that Flake_Init stored;
  // later emissions start higher.
  w->refill = 1;
  w->stop = 0;
  return TRUE;
}
BOOL Flake_Main(WeatherTask *t, u32, HeapID heap) { return Main(t, heap); }
BOOL Flake_InitFadeOut(WeatherTask *t, u32, HeapID) {
  if (!Timer(t, sFlakeRow)) return TRUE;
  InitFadeOut(t, sFlakeRow);
  PlainScroll(t);
  return TRUE;
}
BOOL Flake_FadeOut(WeatherTask *t, u32 fogMode, HeapID heap) {
  auto *w = (FlakeWork *)Timer(t, sFlakeRow);
  return FadeOut(t, fogMode, heap, sFlakeRow, w ? &w->stop : nullptr);
}
BOOL Flake_Exit(WeatherTask *t, u32 fogMode, HeapID) { return WeatherOverlay_Exit(t, fogMode); }

void Flake_Add(WeatherTask *t, s32 count, HeapID, u32) {
  auto *w = (FlakeWork *)Timer(t, sFlakeRow);
  if (!w) return;
  WeatherOverlay_AddEach(t, count, [w, count](WeatherParticle *p, s32 i) {
    auto *f = WeatherOverlay_ParticleWork<FlakeParticle>(p);
    SetFrame(p, RandomBelow(4));
    f->fallAcc = 0;
    f->swayIndex = 0;
    f->dying = 0;
    // This only counts once the flake is dying. The signed draw spreads it from -27 to 31, so the
    // flakes vanish over some 30 frames, and those below 1 go on their first dying move.
    f->countdown = 2 + RandomR() % 30;
    f->fallPeriod = 12 + RandomBelow(8);
    // Both pointers lead into the weather's work buffer, so that buffer has to outlive every
    // linked flake.
    f->refill = &w->refill;
    f->stop = &w->stop;
    const s32 x = RandomBelow(414) - 32;
    // With a count of 1, count / 2 is 0, so once refill is set that flake gets the -40 start. In a
    // larger batch the first half still starts from -8.
    const s32 y = (w->refill == 1 && i >= count / 2 ? -40 : -8) - RandomBelow(20);
    SetPos(p, x, y, true);
  });
}

void Flake_Move(WeatherParticle *p) {
  auto *f = WeatherOverlay_ParticleWork<FlakeParticle>(p);
  if (f->dying) {
    if (--f->countdown < 0) {
      WeatherTask_RemoveParticle(p);
      return;
    }
  } else if (*f->stop) {
    // The countdown begins on the next move, and the flake keeps swaying and falling until it runs
    // out.
    f->dying = 1;
  }
  s16 pos[2];
  WeatherTask_GetParticlePos(p, pos);
  const s32 x = pos[0] + FLAKE_SWAY_TABLE[f->swayIndex];
  s32 y = pos[1];
  // The fall is a fraction of a pixel per move, 8 / fallPeriod on average. With a period of 12 the
  // accumulator reads 0, 8, 16 and steps down on the third move, then on the fifth and sixth: two
  // pixels in three moves.
  if (f->fallPeriod < f->fallAcc) {
    y++;
    f->fallAcc %= f->fallPeriod;
  }
  SetPos(p, x, y, true);
  f->fallAcc += 8;
  f->swayIndex = (f->swayIndex + 1) % (s32)FLAKE_SWAY_COUNT;
  // Reaching the bottom band asks for the next flakes to start higher.
  if ((y >= 213 && y <= 231) || (y >= -295 && y <= -285)) {
    *f->refill = 1;
    WeatherTask_RemoveParticle(p);
  }
}

}  // namespace QZ_NS
