// Fluttering flakes (weather 5): each falls for a few frames, then
// scatters in a zigzag while its speed runs down, and goes.
#include "m2/weather_flutter.h"

#include "m2/cl_act.h"
#include "m2/main.h"
#include "m2/weather_snow.h"
#include "m2/weather_task.h"

namespace QZ_NS {
namespace {

// The casts in Work and in the flake functions rely on these sizes.
static_assert(sizeof(FlutterWork) <= WEATHER_WORK_MIN, "the flakes' work");
static_assert(sizeof(FlutterFlakeWork) <= WEATHER_PARTICLE_WORK, "a flake's work");

constexpr SnowParams FLUTTER = {.weather = FIELD_WEATHER_FLUTTER,
                                .sound = FLUTTER_SE,
                                .fadeInSpawn = {0, 8, 1, 1, -4, 2, 1},
                                .fullSpawn = {1, 1, 1, 1, -4, 2, 1},
                                .startShift = 9,
                                .startOffset = 0x7FDF,
                                .fadeInDelay = 1,
                                .shift = 9,
                                .offset = 0x7F80,
                                .fadeInFrames = 60,
                                .prewarmCount = 20,
                                .prewarmGroup = 10,
                                .prewarmIncrement = 1,
                                .outTargetAmount = 0,
                                .outTargetInterval = 8,
                                .outIntervalStep = 4,
                                .outAmountStep = -1,
                                .fadeOutDelay = 1,
                                .outOffset = 0x7FDF,
                                .fadeOutFrames = 60};

FlutterWork *Work(WeatherTask *t) { return (FlutterWork *)WeatherTask_GetWorkBuffer(t); }

}  // namespace

BOOL Flutter_Init(WeatherTask *t, u32 mode, HeapID) {
  Snow_Init(t, &FLUTTER, Flutter_AddFlakes, &Work(t)->fogDelay, mode, TRUE);
  return TRUE;
}

BOOL Flutter_FadeIn(WeatherTask *t, u32 mode, HeapID heap) {
  return Snow_FadeIn(t, &FLUTTER, &Work(t)->fogDelay, mode, heap, Snow_Scroll);
}

BOOL Flutter_InitNoFade(WeatherTask *t, u32 mode, HeapID heap) {
  Snow_InitNoFade(t, &FLUTTER, Flutter_AddFlakes, mode, heap);
  return TRUE;
}

BOOL Flutter_Main(WeatherTask *t, u32, HeapID heap) {
  WeatherTask_StepSpawnTimer(t, heap);
  Snow_Scroll(t);
  return FALSE;
}

BOOL Flutter_InitFadeOut(WeatherTask *t, u32, HeapID) {
  Snow_InitFadeOut(t, &FLUTTER, &Work(t)->fogDelay);
  return TRUE;
}

BOOL Flutter_FadeOut(WeatherTask *t, u32 mode, HeapID heap) {
  return Snow_FadeOut(t, &FLUTTER, &Work(t)->fogDelay, mode, heap, Snow_Scroll, nullptr);
}

BOOL Flutter_Exit(WeatherTask *t, u32 mode, HeapID) {
  Snow_Exit(t, mode);
  return TRUE;
}

// Draws one random number per flake and takes size, speeds, fall time and position from it by
// different remainders, so these are linked: a given number gives the same flake each time.
void Flutter_AddFlakes(WeatherTask *t, s32 count, HeapID) {
  for (s32 i = 0; i < count; i++) {
    WeatherParticle *p = WeatherTask_AddParticle(t);
    if (!p) return;
    auto *f = (FlutterFlakeWork *)WeatherTask_GetParticleWork(p);
    const u32 r = QJL_RandomLC(0);
    f->counter = 0;
    f->state = 0;
    // 30 in 100 get size 0, 65 size 1 and 5 size 2. The frames run the other way, so size 2 shows
    // frame 0.
    const u32 size = r % 100 < 30 ? 0 : r % 100 < 95 ? 1 : 2;
    ClActor_SetAnimFrame(WeatherTask_GetParticleActor(p), (u16)(2 - size));
    const s32 c = (s32)(r % 23);
    // Bigger flakes fall faster, as nearer ones would. With c at 10, size 0 moves 6 across and 20
    // down a frame, while size 2 moves 12 across and 43 down.
    f->ySpeed = c + (s32)(size + 1) * 10 + (size == 2 ? 3 : 0);
    f->xSpeed = c / 4 + (s32)(size + 1) * 4 - (size == 2 ? 2 : 0);
    f->fallTime = (s32)(r & 3) + 1;
    f->seed = r;
    // The flakes drift to the right, so the range starts 64 pixels left of the edge, and 15 pixels
    // further right for each size.
    WeatherTask_SetParticlePosWrapped(p, (s32)(r % 270) + 15 * (s32)size - 64, (s32)(r & 15) - 8);
  }
}

void FlutterFlake_Move(WeatherParticle *p) {
  auto *f = (FlutterFlakeWork *)WeatherTask_GetParticleWork(p);
  ClActor *actor = WeatherTask_GetParticleActor(p);
  s16 x, y;
  switch (f->state) {
    case 0:
      // The counter is raised before the test, so a fall time of 1 gives one falling move and the
      // next call switches over.
      if (++f->counter > f->fallTime) {
        // Scattering from here; this frame it stays where it is.
        f->state = 1;
        // A seed of 7 gives 3 * 2 + 8 = 14. The result is even for any seed, so the zigzag begins
        // with a step down.
        f->counter = (s32)f->seed % 4 * 2 + 8;
        f->xSpeed = f->ySpeed = 2;
        // The scattering pictures lie three frames after the falling ones: 0 to 2 become 3 to 5.
        ClActor_SetAnimFrame(actor, (u16)(ClActor_GetAnimFrame(actor) + 3));
        break;
      }
      WeatherTask_GetParticlePos(p, &x, &y);
      WeatherTask_SetParticlePosWrapped(p, x + f->xSpeed, y + f->ySpeed);
      break;
    case 1:
      WeatherTask_GetParticlePos(p, &x, &y);
      x = (s16)(x + f->xSpeed);
      // Even counts go down and odd ones up. From a count of 8 the steps are +2, -1, +1, -1, +1
      // and then none, because both speeds lose 1 at counts 8 and 4. The flake rests where it is
      // until the count runs out.
      y = (s16)(y + (f->counter % 2 == 0 ? f->ySpeed : -f->ySpeed));
      if (f->counter % 4 == 0) {
        if (f->xSpeed >= 1) f->xSpeed--;
        if (f->ySpeed >= 1) f->ySpeed--;
      }
      WeatherTask_SetParticlePos(p, x, y);
      // Tested before the decrease, so the move at count 0 still runs; the call after it removes
      // the flake.
      if (f->counter-- <= 0) f->state = 2;
      break;
    default:
      WeatherTask_RemoveParticle(p->task, p);
      break;
  }
}

}  // namespace QZ_NS
