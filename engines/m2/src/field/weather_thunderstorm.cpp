// Thunderstorm (weather 6): a darkening and a first clap as it comes in,
// heavy rain over billboard 0, then lightning sequences (a bolt, or a
// forked run of flashes) that flash the field light and play thunder.
#include "m2/weather_thunderstorm.h"

#include <cstring>

#include "base/machine_mem.h"

#include "host/asset.h"

#include "m2/cl_act.h"
#include "m2/field_light.h"
#include "m2/main.h"
#include "m2/weather_task.h"

namespace QZ_NS {
namespace {

// Runs the weather as callbacks that step a ThunderWork held in the task's buffer. Thunder_Init
// starts from clear fog and Thunder_FadeIn is called until it returns TRUE, or Thunder_InitNoFade
// sets the full storm at once; Thunder_Main then runs until the fade-out calls take over. The
// task's spawner calls Thunder_AddDrops for new drops and ThunderDrop_Move moves each one.
// Lightning is a state machine inside the same work, stepped once per Thunder_Main, that picks a
// sequence and plays its flashes one after another.
static_assert(sizeof(ThunderWork) <= WEATHER_WORK_MIN, "the thunderstorm's work");
static_assert(sizeof(ThunderDropWork) <= WEATHER_PARTICLE_WORK, "a drop's work");

// One row for each stretch of SPEED_ROW_FRAMES frames, in tenths: 10 leaves a drop's speed as it
// is.
QZ_MACHDATA s32 sThunderSpeedScale[THUNDER_SPEED_ROWS];
QZ_ASSET(QZ_GAME_CODE, "weather_thunderstorm_sThunderSpeedScale", sThunderSpeedScale, "s32")
QZ_MACHDATA u8 sLightningFlashFrames[LIGHTNING_SHADES];
QZ_ASSET(QZ_GAME_CODE, "weather_thunderstorm_sLightningFlashFrames", sLightningFlashFrames, "u8")

// The cumulative odds of the three sequence choices.
constexpr u8 LIGHTNING_ODDS[3] = {30, 75, 100};

constexpr u32 FOG_SHIFT = 9;
constexpr s32 FOG_OFFSET = 0x7F80;
constexpr u16 DARK = 0x28C6, FIRST_FLASH = 0x23DE, BEFORE_FLASH = 0x3129;
constexpr u16 FLASH_IN = 4, FORK_OUT = 8;
constexpr u32 SPEED_ROW_FRAMES = THUNDER_CYCLE / THUNDER_SPEED_ROWS;

ThunderWork *Work(WeatherTask *t) { return (ThunderWork *)WeatherTask_GetWorkBuffer(t); }
u32 WeatherLight() { return FieldLightStatus_GetWeatherLight(FIELD_WEATHER_THUNDERSTORM); }

// Shade s is the colour (s, s, 8).
u16 ShadeColour(u16 shade) { return (u16)(shade | shade << 5 | 0x2000); }

// The fade-in time is the same for each flash; the other fields come from the sequence being set
// up.
LightningFlash Flash(u16 shade, u16 out, s16 wait, s16 soundDelay, u16 sound) {
  return {FLASH_IN, out, shade, wait, soundDelay, sound};
}
u16 OutFrames(u16 shade) { return sLightningFlashFrames[shade % LIGHTNING_SHADES]; }

// Thunder trails its flash: a countdown of 28 plays on the 28th tick, then rests at 0 so the sound
// comes once.
void SoundTick(Lightning *l, WeatherTask *t) {
  if (l->soundCountdown > 0 && --l->soundCountdown == 0) WeatherTask_PlaySeDirect(t, l->soundId);
}

}  // namespace

// ---- lightning

void Lightning_Init(Lightning *l, u32 mode) {
  std::memset(l, 0, sizeof *l);
  // State 0 leaves when the timer goes below zero, so a start value of 2 lasts three steps.
  l->timer = (s32)QJL_RandomLC(3);
  l->mode = (u8)mode;
}

void Lightning_Exit(Lightning *l) { std::memset(l, 0, sizeof *l); }

void Lightning_SetupFlickers(Lightning *l) {
  l->kind = 0;
  // The + 1 keeps at least one flash in the sequence.
  l->count = (u16)(QJL_RandomLC(2) + 1);
  for (u32 i = 0; i < l->count; i++) {
    const u16 shade = (u16)(QJL_RandomLC(3) + 18);
    l->flashes[i] = Flash(shade, OutFrames(shade), (s16)(QJL_RandomLC(240) + 120), 28, THUNDER_FLICKER_SE);
  }
}

void Lightning_SetupBolt(Lightning *l) {
  l->kind = 1;
  l->count = 1;
  const u16 shade = (u16)(QJL_RandomLC(3) + 24);
  l->flashes[0] = Flash(shade, OutFrames(shade), (s16)(QJL_RandomLC(300) + 240), 13, THUNDER_BOLT_SE);
}

// Short dim flashes with hardly a wait between them, then one at shade 30 that carries the bolt
// sound and the long gap.
void Lightning_SetupForked(Lightning *l) {
  l->kind = 2;
  // The + 2 leaves at least one flash before the closing one.
  l->count = (u16)(QJL_RandomLC(2) + 2);
  for (u32 i = 0; i + 1 < l->count; i++) {
    const u16 shade = (u16)(QJL_RandomLC(3) + 18);
    // A wait of 0 and a wait of 1 both end on the first step of state 6, as it counts down before
    // it tests.
    l->flashes[i] = Flash(shade, FORK_OUT, (s16)QJL_RandomLC(4), 10, THUNDER_FLICKER_SE);
  }
  l->flashes[l->count - 1] = Flash(30, OutFrames(30), (s16)(QJL_RandomLC(300) + 240), 10, THUNDER_BOLT_SE);
}

void Lightning_Update(Lightning *l, WeatherTask *t) {
  // The modulo keeps the index inside the array. The entry is picked before the switch, so a
  // raised index counts from the next call.
  LightningFlash &e = l->flashes[l->index % LIGHTNING_FLASHES];
  switch (l->state) {
    case 0:
      if (--l->timer < 0) l->state = 1;
      break;
    case 1: {
      // A draw of 30 stays at choice 0, 31 to 75 gives 1 and 76 upwards gives 2. The loop stops at
      // 2, so the last entry is not read.
      const u32 v = QJL_RandomLC(100);
      u32 i = 0;
      while (i < 2 && LIGHTNING_ODDS[i] < v) i++;
      // Mode 0 has flickers alone, and mode 1 has them on choice 0. In mode 2 choices 0 and 1 both
      // give a bolt, the rest a forked run.
      if (l->mode == 0 || (l->mode == 1 && i == 0))
        Lightning_SetupFlickers(l);
      else if (i < 2)
        Lightning_SetupBolt(l);
      else
        Lightning_SetupForked(l);
      l->index = 0;
      l->state = 2;
      break;
    }
    case 2:
      // Mode 2 darkens the field and holds it for ten steps before the first flash; the later
      // flashes of the sequence go straight to state 4.
      if (l->mode == 2) {
        WeatherTask_SetLightColor(t, BEFORE_FLASH, 4);
        l->timer = 10;
        l->state = 3;
      } else {
        l->state = 4;
      }
      break;
    case 3:
      if (--l->timer <= 0) l->state = 4;
      break;
    case 4:
      if (l->mode != 0) WeatherTask_FlashLight(t, ShadeColour(e.shade), e.inFrames, e.outFrames);
      l->soundCountdown = e.soundDelay;
      l->soundId = e.sound;
      // The last wait is the gap to the next sequence: a third of it in a storm.
      if (l->mode == 2 && l->index + 1 == l->count) e.wait = (s16)(e.wait / 3);
      // In mode 0 each wait is doubled, not just the last: 120 becomes 240. The entry itself is
      // changed, which lasts until state 1 fills the next sequence.
      if (l->mode == 0) e.wait = (s16)(e.wait * 2);
      l->state = 5;
      break;
    case 5:
      // The sound counts down through states 5 and 6 alike, so its delay doesn't depend on how
      // long the light takes.
      SoundTick(l, t);
      if (!WeatherTask_IsLightFlashing(t)) l->state = 6;
      break;
    case 6:
      SoundTick(l, t);
      if (--e.wait > 0) break;
      if (l->index + 1 < l->count) {
        l->index++;
        l->state = 4;
      } else {
        l->state = 1;
      }
      break;
    default:
      break;
  }
}

// ---- the weather

BOOL Thunder_Init(WeatherTask *t, u32 mode, HeapID) {
  ThunderWork *w = Work(t);
  Lightning_Init(&w->lightning, 2);
  WeatherTask_SetupSpawner(t, 1, 15, 2, 0, -3, 1, 1, Thunder_AddDrops);
  WeatherTask_InitFog(t, FOG_SHIFT, WEATHER_FOG_CLEAR, mode);
  w->stage = 0;
  w->counter = 0;
  WeatherTask_SaveCameraPos(t);
  return TRUE;
}

// Each call does one step of the current stage, and the stage only moves forward.
BOOL Thunder_FadeIn(WeatherTask *t, u32 mode, HeapID heap) {
  ThunderWork *w = Work(t);
  switch (w->stage) {
    case 0:
      WeatherTask_FadeLight(t, ARC_LIGHT_WEATHER, WeatherLight());
      w->counter = 90;
      w->stage++;
      break;
    case 1:
      // The test is for below zero, so 90 lasts 91 steps.
      if (--w->counter < 0) w->stage++;
      break;
    case 2:
      WeatherTask_SetLightColor(t, DARK, 8);
      w->counter = 16;
      w->stage++;
      break;
    case 3:
      if (--w->counter < 0) {
        WeatherTask_FlashLight(t, FIRST_FLASH, 4, 60);
        WeatherTask_PlaySeDirect(t, THUNDER_BOLT_SE);
        w->stage++;
      }
      break;
    case 4:
      if (!WeatherTask_IsLightFlashing(t)) {
        WeatherTask_ChangeFog(t, FOG_SHIFT, FOG_OFFSET, 80, mode);
        w->counter = 48;
        w->stage++;
      }
      break;
    default:
      // The rain sound and billboard start on the 48th step of this stage, and the counter then
      // stays at 0 so they start once.
      if (w->counter > 0 && --w->counter == 0) {
        WeatherTask_PlaySe(t, THUNDER_RAIN_SE);
        WeatherTask_SetBillboardVisible(t, TRUE, 0);
      }
      if (WeatherTask_StepSpawner(t, heap) && WeatherTask_IsFogIdle(t)) return TRUE;
      break;
  }
  Thunder_ScrollBg(t);
  return FALSE;
}

BOOL Thunder_InitNoFade(WeatherTask *t, u32 mode, HeapID heap) {
  WeatherTask_SetupSpawner(t, 2, 0, 2, 0, -3, 1, 1, Thunder_AddDrops);
  WeatherTask_InitFog(t, FOG_SHIFT, FOG_OFFSET, mode);
  WeatherTask_PrewarmParticles(t, Thunder_AddDrops, 20, 5, 1, heap);
  WeatherTask_PlaySe(t, THUNDER_RAIN_SE);
  WeatherTask_SetLight(t, ARC_LIGHT_WEATHER, WeatherLight());
  WeatherTask_SetBillboardVisible(t, TRUE, 0);
  return TRUE;
}

BOOL Thunder_Main(WeatherTask *t, u32, HeapID heap) {
  ThunderWork *w = Work(t);
  // The counter stays below the cycle length; Thunder_AddDrops turns it into a row of the speed
  // table.
  w->frameCounter = (w->frameCounter + 1) % (s32)THUNDER_CYCLE;
  WeatherTask_StepSpawnTimer(t, heap);
  Lightning_Update(&w->lightning, t);
  Thunder_ScrollBg(t);
  return FALSE;
}

BOOL Thunder_InitFadeOut(WeatherTask *t, u32, HeapID) {
  WeatherTask_RetargetSpawner(t, 0, 15, 3, -1);
  // A count of 1 makes the first Thunder_FadeOut call start clearing the fog, and no later call
  // repeats it.
  Work(t)->counter = 1;
  WeatherTask_StopSe(t);
  WeatherTask_SetBillboardVisible(t, FALSE, 0);
  return TRUE;
}

BOOL Thunder_FadeOut(WeatherTask *t, u32 mode, HeapID heap) {
  ThunderWork *w = Work(t);
  // Stepped ahead of the tests, so the spawner advances on every call whatever the fog is doing.
  const BOOL spawnerDone = WeatherTask_StepSpawner(t, heap);
  if (w->counter > 0) {
    if (--w->counter == 0) WeatherTask_ChangeFogOffset(t, WEATHER_FOG_CLEAR, 50, mode);
  } else if ((mode == 0 || WeatherTask_IsFogIdle(t)) && spawnerDone && WeatherTask_GetParticleCount(t) == 0) {
    return TRUE;
  }
  Thunder_ScrollBg(t);
  return FALSE;
}

BOOL Thunder_Exit(WeatherTask *t, u32 mode, HeapID) {
  WeatherTask_DisableFog(t, mode);
  WeatherTask_ResetLight(t, mode);
  // A forced end can come before the work is made.
  if (ThunderWork *w = Work(t)) Lightning_Exit(&w->lightning);
  return TRUE;
}

void Thunder_ScrollBg(WeatherTask *t) {
  ThunderWork *w = Work(t);
  s32 dx, dy;
  WeatherTask_GetCameraScroll(t, &dx, &dy);
  WeatherTask_ShiftParticles(t, dx, dy);
  // Wraps at 256: 250 goes to 3.
  w->bgScroll = (w->bgScroll + 9) % 256;
  WeatherTask_SetBillboardTexOffsetX(t, -(w->bgScroll + dx), 0);
  WeatherTask_SetBillboardTexOffsetY(t, dy - w->bgScroll, 0);
}

void Thunder_AddDrops(WeatherTask *t, s32 count, HeapID) {
  ThunderWork *w = Work(t);
  const s32 scale = sThunderSpeedScale[(u32)w->frameCounter / SPEED_ROW_FRAMES % THUNDER_SPEED_ROWS];
  for (s32 i = 0; i < count; i++) {
    WeatherParticle *p = WeatherTask_AddParticle(t);
    if (!p) return;
    auto *d = (ThunderDropWork *)WeatherTask_GetParticleWork(p);
    // One draw gives the frame, speed and place. With r = 1000, k is 1, the speed 8 + 28 = 36, x
    // is 232 - 128 = 104 and y is 0 - 80 = -80.
    const u32 r = QJL_RandomLC(0);
    const u32 k = r % 3;
    ClActor_SetAnimFrame(WeatherTask_GetParticleActor(p), (u16)k);
    // Higher frames fall faster: 14 to 29 for k = 0, 28 to 43 for 1 and 42 to 57 for 2, before
    // scaling.
    const s32 speed = (s32)((r & 15) + (k + 1) * 14);
    d->xSpeed = d->ySpeed = scale * speed / 10;
    d->state = 0;
    WeatherTask_SetParticlePos(p, (s16)((s32)(r % 384) - 128), (s16)((s32)(r % 40) - 80));
  }
}

void ThunderDrop_Move(WeatherParticle *p) {
  auto *d = (ThunderDropWork *)WeatherTask_GetParticleWork(p);
  if (d->state == 1) {
    WeatherTask_RemoveParticle(p->task, p);
    return;
  }
  s16 x, y;
  WeatherTask_GetParticlePos(p, &x, &y);
  x = (s16)(x + d->xSpeed);
  y = (s16)(y + d->ySpeed);
  // A drop past the bottom of the screen is only marked here and is removed on its next call.
  if (y >= 192) d->state = 1;
  WeatherTask_SetParticlePos(p, x, y);
}

}  // namespace QZ_NS
