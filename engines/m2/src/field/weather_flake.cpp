// Snow flakes (weather 1). Each flake sways by the sway table and drops a
// pixel whenever its fall accumulator passes its period; one reaching the
// band near the bottom settles, and from then on new batches start higher.
#include "m2/weather_flake.h"

#include "base/machine_mem.h"

#include "host/asset.h"

#include "m2/cl_act.h"
#include "m2/main.h"
#include "m2/weather_snow.h"
#include "m2/weather_task.h"

namespace QZ_NS {
namespace {

// Both structs are laid over buffers the weather task provides, so their sizes are checked at
// build time.
static_assert(sizeof(FlakeWork) <= WEATHER_WORK_MIN, "the flakes' work");
static_assert(sizeof(FlakeParticleWork) <= WEATHER_PARTICLE_WORK, "a flake's work");

QZ_MACHDATA s8 sFlakeSway[FLAKE_SWAY_STEPS];
QZ_ASSET(QZ_GAME_CODE, "weather_flake_sFlakeSway", sFlakeSway, "s8")

constexpr SnowParams FLAKES = {.weather = FIELD_WEATHER_FLAKE,
                               .sound = 0,
                               .fadeInSpawn = {1, 18, 1, 16, -3, 1, 0},
                               .fullSpawn = {1, 16, 1, 16, -3, 1, 0},
                               .startShift = 8,
                               .startOffset = 0x7FDF,
                               .fadeInDelay = 8,
                               .shift = 8,
                               .offset = 0x7F5F,
                               .fadeInFrames = 90,
                               .prewarmCount = 20,
                               .prewarmGroup = 1,
                               .prewarmIncrement = 18,
                               .outTargetAmount = 0,
                               .outTargetInterval = 18,
                               .outIntervalStep = 3,
                               .outAmountStep = -1,
                               .fadeOutDelay = 16,
                               .outOffset = 0x7FDF,
                               .fadeOutFrames = 90};

FlakeWork *Work(WeatherTask *t) { return (FlakeWork *)WeatherTask_GetWorkBuffer(t); }

// Given to Snow_FadeOut as its last argument. The flag is shared: each flake holds a pointer to it
// and starts its own countdown on seeing it set.
void Melt(WeatherTask *t) { Work(t)->melt = 1; }

}  // namespace

BOOL Flake_Init(WeatherTask *t, u32 mode, HeapID) {
  FlakeWork *w = Work(t);
  Snow_Init(t, &FLAKES, Flake_Add, &w->fogDelay, mode, TRUE);
  // Both flags outlive single flakes: landed stays set once a flake has settled, and melt once the
  // fade-out has raised it, until this clears them for a new run.
  w->landed = w->melt = 0;
  return TRUE;
}

BOOL Flake_FadeIn(WeatherTask *t, u32 mode, HeapID heap) {
  return Snow_FadeIn(t, &FLAKES, &Work(t)->fogDelay, mode, heap, Snow_Scroll);
}

// Already lying: half of the pre-warm batch starts higher.
BOOL Flake_InitNoFade(WeatherTask *t, u32 mode, HeapID heap) {
  Work(t)->landed = 1;
  Snow_InitNoFade(t, &FLAKES, Flake_Add, mode, heap);
  return TRUE;
}

BOOL Flake_Main(WeatherTask *t, u32, HeapID heap) {
  WeatherTask_StepSpawnTimer(t, heap);
  Snow_Scroll(t);
  return FALSE;
}

BOOL Flake_InitFadeOut(WeatherTask *t, u32, HeapID) {
  Snow_InitFadeOut(t, &FLAKES, &Work(t)->fogDelay);
  Snow_Scroll(t);
  return TRUE;
}

BOOL Flake_FadeOut(WeatherTask *t, u32 mode, HeapID heap) {
  return Snow_FadeOut(t, &FLAKES, &Work(t)->fogDelay, mode, heap, Snow_Scroll, Melt);
}

BOOL Flake_Exit(WeatherTask *t, u32 mode, HeapID) {
  Snow_Exit(t, mode);
  return TRUE;
}

void Flake_Add(WeatherTask *t, s32 count, HeapID) {
  FlakeWork *w = Work(t);
  for (s32 i = 0; i < count; i++) {
    WeatherParticle *p = WeatherTask_AddParticle(t);
    if (!p) return;
    auto *f = (FlakeParticleWork *)WeatherTask_GetParticleWork(p);
    ClActor_SetAnimFrame(WeatherTask_GetParticleActor(p), (u16)QJL_RandomLC(4));
    f->fallAcc = 0;
    f->sway = 0;
    f->meltState = 0;
    // A spread of 2 to 31 keeps the flakes from vanishing together. After the move that notices
    // melt, a countdown of 2 goes 1, 0, -1 and the flake is removed on the third move; until then
    // it sways and falls as before.
    f->meltCountdown = (s32)QJL_RandomLC(0) % 30 + 2;
    f->fallPeriod = (s32)QJL_RandomLC(8) + 12;
    // Pointers into the task's work, so that Flake_Move can report a landing and see the melt flag
    // without looking up the task. The work must therefore last as long as its flakes.
    f->landed = &w->landed;
    f->melt = &w->melt;
    const s32 x = (s32)QJL_RandomLC(414) - 32;
    // After a landing, the second half of a batch starts 32 pixels higher: in a batch of 4 these
    // are flakes 2 and 3. In a batch of 1, count / 2 is 0, so the single flake starts high.
    const s32 y = w->landed == 1 && i >= count / 2 ? -40 - (s32)QJL_RandomLC(20) : -8 - (s32)QJL_RandomLC(20);
    WeatherTask_SetParticlePosWrapped(p, x, y);
  }
}

void Flake_Move(WeatherParticle *p) {
  auto *f = (FlakeParticleWork *)WeatherTask_GetParticleWork(p);
  if (f->meltState == 0) {
    if (*f->melt) f->meltState = 1;
  } else if (--f->meltCountdown < 0) {
    WeatherTask_RemoveParticle(p->task, p);
    return;
  }
  s16 px, py;
  WeatherTask_GetParticlePos(p, &px, &py);
  // The table holds steps, not offsets from a middle line: each is added to the position the last
  // one left, so a table that does not sum to zero makes the flakes drift sideways.
  const s32 x = px + sFlakeSway[(u32)f->sway % FLAKE_SWAY_STEPS];
  s32 y = py;
  // The accumulator gains 8 a move and the remainder is kept, so the fall rate averages out. With
  // a period of 12 it is seen as 0, 8, 16, 12, 20, 16, and the flake drops on the third, fifth and
  // sixth moves; being equal to the period is not enough.
  if (f->fallAcc > f->fallPeriod) {
    y++;
    f->fallAcc %= f->fallPeriod;
  }
  WeatherTask_SetParticlePosWrapped(p, x, y);
  f->fallAcc += 8;
  f->sway = (f->sway + 1) % (s32)FLAKE_SWAY_STEPS;
  // The first band is y 213 to 231. The second, -295 to -285, is 217 to 227 less 512, so a flake
  // whose height is held 512 lower counts as landed too. New flakes start between the two bands
  // and do not match at once.
  if ((y > 212 && y < 232) || (y > -296 && y < -284)) {
    *f->landed = 1;
    // Last step of the move, since p and its work must not be used once the particle is removed.
    WeatherTask_RemoveParticle(p->task, p);
  }
}

}  // namespace QZ_NS
