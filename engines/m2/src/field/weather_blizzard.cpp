// Blizzard (weather 4): flakes blown in from the left by the wind row of
// the spawn position, over billboard 0's snow drifting by a scroll table.
#include "m2/weather_blizzard.h"

#include "base/machine_mem.h"

#include "host/asset.h"

#include "m2/cl_act.h"
#include "m2/main.h"
#include "m2/weather_snow.h"
#include "m2/weather_task.h"

namespace QZ_NS {
namespace {

// The work structs are cast onto the task's fixed-size buffers, so one that outgrows its buffer
// has to stop the build here; otherwise its last fields would be written past the end.
static_assert(sizeof(BlizzardWork) <= WEATHER_WORK_MIN, "the blizzard's work");
static_assert(sizeof(BlizzardFlakeWork) <= WEATHER_PARTICLE_WORK, "a flake's work");

QZ_MACHDATA s32 sBlizzardSpeedX[BLIZZARD_SPEED_ROWS];
QZ_ASSET(QZ_GAME_CODE, "weather_blizzard_sBlizzardSpeedX", sBlizzardSpeedX, "s32")
QZ_MACHDATA s32 sBlizzardSpeedY[BLIZZARD_SPEED_ROWS];
QZ_ASSET(QZ_GAME_CODE, "weather_blizzard_sBlizzardSpeedY", sBlizzardSpeedY, "s32")
QZ_MACHDATA s8 sBlizzardScrollX[BLIZZARD_SCROLL_ROWS];
QZ_ASSET(QZ_GAME_CODE, "weather_blizzard_sBlizzardScrollX", sBlizzardScrollX, "s8")
QZ_MACHDATA s8 sBlizzardScrollY[BLIZZARD_SCROLL_ROWS];
QZ_ASSET(QZ_GAME_CODE, "weather_blizzard_sBlizzardScrollY", sBlizzardScrollY, "s8")

constexpr SnowParams BLIZZARD = {.weather = FIELD_WEATHER_BLIZZARD,
                                 .sound = BLIZZARD_SE,
                                 .fadeInSpawn = {1, 6, 1, 2, -2, 2, 1},
                                 .fullSpawn = {1, 2, 1, 2, -2, 2, 1},
                                 .startShift = 4,
                                 .startOffset = 0x7FFF,
                                 .fadeInDelay = 8,
                                 .shift = 4,
                                 .offset = 0x7B18,
                                 .fadeInFrames = 90,
                                 .prewarmCount = 20,
                                 .prewarmGroup = 2,
                                 .prewarmIncrement = 2,
                                 .outTargetAmount = 0,
                                 .outTargetInterval = 3,
                                 .outIntervalStep = 1,
                                 .outAmountStep = -1,
                                 .fadeOutDelay = 10,
                                 .outOffset = 0x7FFF,
                                 .fadeOutFrames = 60};

// Spawn positions per wind row. Blizzard_AddFlakes divides by this without wrapping the result, so
// BLIZZARD_SPAWN_LINE must stay a multiple of BLIZZARD_SPEED_ROWS: a remainder would let the last
// positions index past the tables.
constexpr u32 SPAWN_ROW = BLIZZARD_SPAWN_LINE / BLIZZARD_SPEED_ROWS;
constexpr u32 PHASE_ROW = BLIZZARD_PHASES / BLIZZARD_SCROLL_ROWS;
constexpr s32 EXTRA_FLAKE_WIND = -8;

BlizzardWork *Work(WeatherTask *t) { return (BlizzardWork *)WeatherTask_GetWorkBuffer(t); }

// Brings a scroll offset back into 0 to 255: -3 gives 253 and 300 gives 44. One 256 is added at
// most, so v must not be below -256; a single frame's scroll step has to stay within that.
s32 Wrap256(s32 v) { return (v < 0 ? v + 256 : v) % 256; }

}  // namespace

BOOL Blizzard_Init(WeatherTask *t, u32 mode, HeapID) {
  BlizzardWork *w = Work(t);
  Snow_Init(t, &BLIZZARD, Blizzard_AddFlakes, &w->fogDelay, mode, TRUE);
  w->spawnPos = w->bgX = w->bgY = w->phase = 0;
  return TRUE;
}

BOOL Blizzard_FadeIn(WeatherTask *t, u32 mode, HeapID heap) {
  // The billboard stays hidden until Snow_FadeIn reports that it is done. Blizzard_ScrollBg is
  // handed over as the scroll step, so the offsets are already running when the snow appears.
  if (!Snow_FadeIn(t, &BLIZZARD, &Work(t)->fogDelay, mode, heap, Blizzard_ScrollBg)) return FALSE;
  WeatherTask_SetBillboardVisible(t, TRUE, 0);
  return TRUE;
}

BOOL Blizzard_InitNoFade(WeatherTask *t, u32 mode, HeapID heap) {
  BlizzardWork *w = Work(t);
  // Cleared before Snow_InitNoFade is given Blizzard_AddFlakes, which reads and advances spawnPos.
  w->spawnPos = w->bgX = w->bgY = 0;
  Snow_InitNoFade(t, &BLIZZARD, Blizzard_AddFlakes, mode, heap);
  WeatherTask_SetBillboardVisible(t, TRUE, 0);
  return TRUE;
}

BOOL Blizzard_Main(WeatherTask *t, u32, HeapID heap) {
  BlizzardWork *w = Work(t);
  // When the timer reports a spawn and the current row's x speed is -8 or lower, one more flake is
  // added. That extra call steps spawnPos as well, so these rows are passed through faster than
  // the others. The row tested is the one before that step.
  if (WeatherTask_StepSpawnTimer(t, heap) &&
      sBlizzardSpeedX[(u32)w->spawnPos / SPAWN_ROW % BLIZZARD_SPEED_ROWS] <= EXTRA_FLAKE_WIND)
    Blizzard_AddFlakes(t, 1, heap);
  Blizzard_ScrollBg(t);
  return FALSE;
}

BOOL Blizzard_InitFadeOut(WeatherTask *t, u32, HeapID) {
  Snow_InitFadeOut(t, &BLIZZARD, &Work(t)->fogDelay);
  Blizzard_ScrollBg(t);
  WeatherTask_SetBillboardVisible(t, FALSE, 0);
  return TRUE;
}

BOOL Blizzard_FadeOut(WeatherTask *t, u32 mode, HeapID heap) {
  return Snow_FadeOut(t, &BLIZZARD, &Work(t)->fogDelay, mode, heap, Blizzard_ScrollBg, nullptr);
}

BOOL Blizzard_Exit(WeatherTask *t, u32 mode, HeapID) {
  Snow_Exit(t, mode);
  return TRUE;
}

// Moves the live flakes by the camera's scroll, then the snow billboard by the scroll table and
// half the camera's scroll, which makes it look further away. Each table row holds for PHASE_ROW
// calls.
void Blizzard_ScrollBg(WeatherTask *t) {
  BlizzardWork *w = Work(t);
  s32 dx, dy;
  WeatherTask_GetCameraScroll(t, &dx, &dy);
  WeatherTask_ShiftParticles(t, dx, dy);
  // Read before phase advances, so a phase of 0 uses row 0.
  const u32 i = (u32)w->phase / PHASE_ROW % BLIZZARD_SCROLL_ROWS;
  w->phase = (w->phase + 1) % (s32)BLIZZARD_PHASES;
  // With bgX at 2, a table step of 0 and dx of 10, this is 2 - 5 = -3, stored as 253. The halving
  // drops the remainder, so a camera moving one pixel a frame adds nothing to the billboard's
  // drift.
  w->bgX = Wrap256(w->bgX + sBlizzardScrollX[i] - dx / 2);
  w->bgY = Wrap256(w->bgY + sBlizzardScrollY[i] - dy / 2);
  WeatherTask_SetBillboardTexOffsetX(t, -w->bgX, 0);
  WeatherTask_SetBillboardTexOffsetY(t, -w->bgY, 0);
}

void Blizzard_AddFlakes(WeatherTask *t, s32 count, HeapID) {
  BlizzardWork *w = Work(t);
  // Stepped once per call and not per flake, so a whole batch shares one wind row and the wind
  // changes from batch to batch. It advances even if no particle can be had afterwards.
  if (++w->spawnPos >= (s32)BLIZZARD_SPAWN_LINE) w->spawnPos = 0;
  const u32 j = (u32)w->spawnPos / SPAWN_ROW;
  for (s32 i = 0; i < count; i++) {
    WeatherParticle *p = WeatherTask_AddParticle(t);
    // With no particle to be had, the rest of the batch is dropped, not carried over to a later
    // call.
    if (!p) return;
    auto *f = (BlizzardFlakeWork *)WeatherTask_GetParticleWork(p);
    f->counter = 0;
    f->state = 0;
    f->life = (s32)QJL_RandomLC(3) + 9;
    // k picks both the picture and the speed, so the two stay matched: the flake flies at k + 1
    // times the row's wind, and frame 3 gets one share more. A row speed of 4 gives 4, 8, 12 and
    // 20.
    const s32 k = (s32)QJL_RandomLC(4);
    ClActor_SetAnimFrame(WeatherTask_GetParticleActor(p), (u16)k);
    f->xSpeed = (k + 1) * sBlizzardSpeedX[j];
    f->ySpeed = (k + 1) * sBlizzardSpeedY[j];
    if (k == 3) {
      f->xSpeed += sBlizzardSpeedX[j];
      f->ySpeed += sBlizzardSpeedY[j];
    }
    // Kept per flake because spawnPos will have moved on: BlizzardFlake_Move goes on accelerating
    // by the row the flake was born in.
    f->xAccel = sBlizzardSpeedX[j];
    const s32 x = -(s32)QJL_RandomLC(24);
    const s32 y = (s32)QJL_RandomLC(168) - 32;
    WeatherTask_SetParticlePos(p, (s16)x, (s16)y);
  }
}

void BlizzardFlake_Move(WeatherParticle *p) {
  auto *f = (BlizzardFlakeWork *)WeatherTask_GetParticleWork(p);
  // The flag set on the previous move is acted on here, so the last position stands for a frame
  // before the flake goes. Nothing may use p or f after the removal.
  if (f->state == 1) {
    WeatherTask_RemoveParticle(p->task, p);
    return;
  }
  s16 x, y;
  WeatherTask_GetParticlePos(p, &x, &y);
  x = (s16)(x + f->xSpeed);
  y = (s16)(y + f->ySpeed);
  // The counter is compared before it is increased. A life of 9 sets the flag on the 11th move,
  // and the 12th removes the flake.
  if (f->counter++ > f->life) f->state = 1;
  // Every fourth move the flake gains one more share of its wind and loses a pixel of fall, down
  // to 1, so its path flattens as it ages. The position was worked out above, so the new speeds
  // count from the next move.
  if (f->counter % 4 == 0) {
    f->xSpeed += f->xAccel;
    if (f->ySpeed > 1) f->ySpeed--;
  }
  WeatherTask_SetParticlePos(p, x, y);
}

}  // namespace QZ_NS
