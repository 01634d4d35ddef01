// The weather effect kinds: one task a running weather, that fades its
// effect in (or sets it at full strength), keeps it running, fades it out
// when asked and finishes. Rain, snow and sparkles are particles with a
// spawner and fog; mist blends a background layer over the scene; the
// darkness kinds put a light circle round the player under black fog.
#include "e/weather.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/bg_config.h"
#include "e/companion_placement.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/fog.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/movement_command.h"
#include "e/rom_table.h"
#include "e/screen_fade.h"
#include "e/system.h"

namespace QZ_NS {

// The snow's drift period and fall speed of each phase of its spawn count.
QZ_MACHDATA s32 ov01_0220673C[4];
VAZ_ROM_TABLE("weather_kinds_ov01_0220673C", ov01_0220673C, "s32")
QZ_MACHDATA s32 ov01_0220674C[4];
VAZ_ROM_TABLE("weather_kinds_ov01_0220674C", ov01_0220674C, "s32")
// The darkness's light circle: its start scale and the divisor of its growth.
QZ_MACHDATA float sCircleStartScale;
VAZ_ROM_TABLE("weather_kinds_sCircleStartScale", sCircleStartScale, "u32")
QZ_MACHDATA double sCircleGrowthDivisor;
VAZ_ROM_TABLE("weather_kinds_sCircleGrowthDivisor", sCircleGrowthDivisor, "u32*2")

namespace {

enum : u32 {
  SOUND_DELAY_PRIORITY = 100, SOUND_DELAY_FRAMES = 30,
  WEATHER_LAYER = 2,
  PARTICLE_BYTES = 32,
  // Snow's phase counter runs over 800 spawns, a phase each 200.
  SNOW_CYCLE = 800, SNOW_PHASE_SPAWNS = 200,
  WHITE = 0x7FFF,
  FADE_BOTH = 3,
};

// Sprite positions are fixed point with 12 fraction bits, so whole-pixel amounts are multiplied by
// this before they go into a sprite matrix.
constexpr FX_fx32 PX = 4096;

// A particle's data, as 32-bit values.
enum : u32 { AGE, LIFETIME, FALL, PHASE, SIDE, DRIFT };

// Sits in work->kindWork, which WeatherSystem_Start allocates zeroed. The wait counts frames
// during which neither fade can end.
struct ParticleWork {
  WeatherSpawner spawner;
  WeatherFogFader fader;
  s32 wait;
  u32 phaseCounter;  // snow
};
struct MistWork {
  WeatherInterpolator blend;
  WeatherFogFader fader;
};
// The step walks the fade-out from 0 to 3; growth counts the frames of step 3 and sets the
// circle's scale.
struct DarknessWork {
  u16 step;
  s32 growth;
  FieldAnimManager *circle;
};
struct DarkFogWork {
  WeatherFogFader fader;
};

// What the particle kinds differ in.
struct SpawnerValues {
  // Handed to ov01_021EC504 field by field. Rain's fade-in, for example, starts with 1 drop at
  // interval 8 and aims for 20 drops at interval 1.
  s16 count, interval, targetCount, targetInterval, intervalStep, stepsPerChange;
  s32 countStep;
};
// The constant tables below fill this by position, so a field added or moved here must be moved in
// all three of them.
struct ParticleKind {
  SpawnerValues fadeIn, full;
  s16 stopCount, stopInterval, stopIntervalStep;
  s32 stopCountStep;
  s32 fogShift, fogOffset;
  u16 fogColour;
  s16 periodIn, periodOut;
  s32 preCount, preEvery, preAdd;
  s32 waitIn, waitOut;
  bool sound;
};

Fog *FogOf(WeatherWork *work) {
  return work->system && work->system->fieldSystem ? work->system->fieldSystem->fog : nullptr;
}

void FogOff(WeatherWork *work) {
  if (Fog *fog = FogOf(work)) Fog_Set(fog, FOG_ENABLED, FALSE, 0, 0, 0);
}

// The fog's parameters and its full table at once.
void FogAtFull(WeatherWork *work, WeatherFogFader *fader, s32 shift, s32 offset, u16 colour) {
  // A start at full strength does not pass through ov01_021EC5FC, so the fader gets its fog here,
  // before the calls that use it and before any later fade-out.
  fader->fog = FogOf(work);
  ov01_021EC678(fader->fog, shift, offset, colour);
  ov01_021EC7C8(fader);
}

void StartSoundDelay(WeatherWork *work) {
  // The delay is set again on each call, but a second task is not created while one is held.
  work->soundDelay = SOUND_DELAY_FRAMES;
  if (!work->soundDelayTask) work->soundDelayTask = SysTask_CreateOnMainQueue(ov01_021EDA7C, work, SOUND_DELAY_PRIORITY);
}

void SetPosition(WeatherObject *o, FX_fx32 x, FX_fx32 y) {
  const VEC_Vec p = {x, y, 0};
  WeatherDraw_SetSpriteMatrix(o->sprite, &p);
}

VEC_Vec Position(WeatherObject *o) {
  VEC_Vec p;
  WeatherObject_GetSpriteMatrixPtr(&p, o);
  return p;
}

// ---------------------------------------------------------------- rain

void RainSpawn(WeatherWork *work, s32 count) {
  for (s32 i = 0; i < count; i++) {
    WeatherObject *o = ov01_021EC1F4(work, PARTICLE_BYTES);
    // When no further object is to be had, the rest of the batch is dropped; the next batch tries
    // again.
    if (!o) return;
    // One random number decides the whole drop. With r = 47, s is 2, the fall is 20 + 7 + 10 + 10
    // = 47 a step, the sideways move is -1 - 10 - 5 - 5 = -21, the lifetime is 3 and x is 47 + 30
    // = 77. A higher s therefore gives a faster drop with a steeper slant.
    const u32 r = MTRandom();
    const s32 s = (s32)(r % 3);
    Sprite_SetAnimationFrame(o->sprite, (u16)s);
    s32 *d = o->data;
    d[FALL] = 10 * s + (s32)(r % 20) + 10 + (s == 2 ? 10 : 0);
    d[SIDE] = -(s32)((r % 20) / 5) - 5 * s - 5 - (s == 2 ? 5 : 0);
    d[PHASE] = 0, d[AGE] = 0, d[LIFETIME] = (s32)(r % 3) + 1;
    SetPosition(o, ((s32)(r % 270) + 15 * s) * PX, -96 * PX);
  }
}

// Phase 0 falls, phase 1 shows the splash and phase 2 is over. An object that reaches phase 2 is
// deleted on its next update, not in the one that ends it.
void RainUpdate(WeatherObject *o) {
  s32 *d = o->data;
  switch (d[PHASE]) {
  case 0: {
    VEC_Vec p = Position(o);
    // Two moves are made each frame, and the second is skipped once the first has ended the fall.
    // The position is read once before the loop and written once after it.
    for (u32 step = 0; step < 2 && d[PHASE] == 0; step++) {
      p.x += d[SIDE] * PX;
      p.y += d[FALL] * PX;
      // The age is compared before it is raised, so a drop makes its lifetime plus two moves: a
      // lifetime of 1 lets ages 0 and 1 pass and ends the fall on the third move.
      if (d[AGE]++ <= d[LIFETIME]) continue;
      // Some drops splash where they land, the rest vanish.
      if (MTRandom() % 10 > 6) {
        // Three results in ten (7, 8 and 9) splash. The age is used again as a countdown from 4,
        // which holds the splash frame for five updates.
        d[PHASE] = 1, d[AGE] = 4;
        Sprite_SetAnimationFrame(o->sprite, 3);
      } else {
        d[PHASE] = 2;
      }
    }
    SetPosition(o, p.x, p.y);
    break;
  }
  case 1:
    if (d[AGE]-- <= 0) d[PHASE] = 2;
    break;
  default:
    WeatherObject_Delete(o);
    break;
  }
}

// ---------------------------------------------------------------- snow

void SnowSpawn(WeatherWork *work, s32 count) {
  ParticleWork *k = static_cast<ParticleWork *>(work->kindWork);
  for (s32 i = 0; i < count; i++) {
    WeatherObject *o = ov01_021EC1F4(work, PARTICLE_BYTES);
    if (!o) return;
    // Wrapping at 800 keeps the phase within 0 to 3, the range of both ROM tables. Spawn 450, for
    // example, is in phase 2. Without a work record phase 0 is used.
    if (k && ++k->phaseCounter >= SNOW_CYCLE) k->phaseCounter = 0;
    const u32 phase = k ? k->phaseCounter / SNOW_PHASE_SPAWNS : 0;
    const u32 r = MTRandom();
    s32 *d = o->data;
    d[DRIFT] = ov01_0220673C[phase];
    d[AGE] = 0;
    // The lifetime runs from 4 to 45 and gives a size of 0 to 2. If r % 42 is 32, the lifetime is
    // 36 and the size 2, so the flake moves 3 pixels left a frame and falls at three times the
    // phase's speed.
    d[LIFETIME] = (s32)(r % 42) + 4;
    const s32 size = (d[LIFETIME] - 4) / 15;
    Sprite_SetAnimationFrame(o->sprite, (u16)size);
    d[SIDE] = -(size + 1);
    d[FALL] = ov01_0220674C[phase] * (size + 1);
    d[PHASE] = 0;
    SetPosition(o, (20 * size - 20 + (s32)(MTRandom() % 420)) * PX, -8 * PX);
  }
}

void SnowUpdate(WeatherObject *o) {
  s32 *d = o->data;
  if (d[PHASE] != 0) {
    WeatherObject_Delete(o);
    return;
  }
  VEC_Vec p = Position(o);
  p.x += d[SIDE] * PX;
  p.y += d[FALL] * PX;
  // This only marks the flake; it still moves in this update and is deleted at the start of the
  // next one.
  if (d[AGE]++ > d[LIFETIME]) d[PHASE] = 1;
  // A drift period of 0 or less (the ROM's table) never drifts.
  if (d[DRIFT] > 0 && d[AGE] % d[DRIFT] == 0) {
    d[SIDE]--;
    // The fall slows no further than 1, so drifting can't stop a flake in the air or turn it
    // upwards.
    if (d[FALL] > 1) d[FALL]--;
  }
  SetPosition(o, p.x, p.y);
}

// ---------------------------------------------------------------- sparkles

void SparkleSpawn(WeatherWork *work, s32 count) {
  for (s32 i = 0; i < count; i++) {
    WeatherObject *o = ov01_021EC1F4(work, PARTICLE_BYTES);
    if (!o) return;
    s32 *d = o->data;
    d[AGE] = 0;
    d[LIFETIME] = (s32)(MTRandom() % 5) + 7;
    Sprite_SetAnimationFrame(o->sprite, (u16)(MTRandom() % 20));
    // x runs from -64 to 319 and y from -8 to 247, so some sparkles start a little outside the
    // origin's edges.
    const s32 x = (s32)(MTRandom() % 384) - 64;
    const s32 y = (s32)(MTRandom() % 256) - 8;
    SetPosition(o, x * PX, y * PX);
    const VEC_Vec at = Position(o);
    // Sparkles outside a band that narrows to the right take a plain frame;
    // those in it last twice as long.
    const s32 f = at.x / PX / 3;
    const s32 top = 50 - f;
    const s32 bottom = top + (s32)(MTRandom() % (u32)(206 - f));
    const s32 py = at.y / PX;
    if (py < top || py > bottom)
      Sprite_SetAnimationFrame(o->sprite, (u16)(MTRandom() % 4));
    else
      d[LIFETIME] *= 2;
  }
}

void SparkleUpdate(WeatherObject *o) {
  s32 *d = o->data;
  // Sparkles stay where they were spawned and only age. The age is raised before the test, so a
  // lifetime of 7 ends on the seventh update.
  if (++d[AGE] >= d[LIFETIME]) WeatherObject_Delete(o);
}

// ---------------------------------------------------------------- the particle kinds' state machine

void StartSpawner(WeatherWork *work, ParticleWork *k, const SpawnerValues &v, WeatherSpawnFunc spawn) {
  ov01_021EC504(&k->spawner, work, v.count, v.interval, v.targetCount, v.targetInterval, v.intervalStep,
                v.stepsPerChange, v.countStep, spawn);
}

// Runs once a frame for rain, snow and sparkles, which differ only in their table and in the two
// functions passed in. The spawner decides how many particles come and when; the update function
// moves and ends each one.
void RunParticleKind(SysTask *task, WeatherWork *work, const ParticleKind &kind, WeatherSpawnFunc spawn,
                     WeatherUpdateFunc update) {
  ParticleWork *k = static_cast<ParticleWork *>(work->kindWork);
  if (!k) {
    // Without its work record the kind shows nothing and runs as none does.
    ov01_021EC8F8(task, work);
    return;
  }
  switch (work->state) {
  case WEATHER_STATE_START_FADE_IN:
    StartSpawner(work, k, kind.fadeIn, spawn);
    ov01_021EC5FC(&k->fader, FogOf(work), kind.fogShift, kind.fogOffset, kind.fogColour, kind.periodIn, work->fogFlag);
    k->wait = kind.waitIn;
    k->phaseCounter = 0;
    if (kind.sound) StartSoundDelay(work);
    work->state = WEATHER_STATE_FADING_IN;
    break;
  case WEATHER_STATE_FADING_IN: {
    // The spawner is stepped every frame, even while the wait runs. The fader is asked only once
    // the wait is 0, and the state changes when the fog is done and the spawner reports 3.
    const u32 settled = ov01_021EC538(&k->spawner);
    if (k->wait > 0) {
      k->wait--;
    } else if (ov01_021EC7AC(&k->fader) && settled == 3) {
      work->state = WEATHER_STATE_RUNNING;
    }
    break;
  }
  case WEATHER_STATE_START_FULL:
    StartSpawner(work, k, kind.full, spawn);
    if (work->fogFlag) FogAtFull(work, &k->fader, kind.fogShift, kind.fogOffset, kind.fogColour);
    k->phaseCounter = 0;
    // There is no fade-in to fill the scene, so this call gets the spawn and update functions
    // together with the kind's pre-run values before the first normal update.
    ov01_021EC85C(work, spawn, kind.preCount, kind.preEvery, kind.preAdd, update);
    if (kind.sound) StartSoundDelay(work);
    work->state = WEATHER_STATE_RUNNING;
    break;
  case WEATHER_STATE_RUNNING:
    // The countdown is tested before it is lowered, so batches come every interval plus one
    // frames: an interval of 1 spawns on every second frame.
    if (k->spawner.countdown-- <= 0) {
      spawn(work, k->spawner.count);
      k->spawner.countdown = k->spawner.interval;
    }
    if (work->request == WEATHER_REQUEST_STOP) {
      // Stopping gives the spawner new targets and turns the fog round; particles already in the
      // air are left to finish by themselves.
      ov01_021EC52C(&k->spawner, kind.stopCount, kind.stopInterval, kind.stopIntervalStep, kind.stopCountStep);
      if (work->fogFlag) ov01_021EC790(&k->fader, kind.periodOut, 0);
      k->wait = kind.waitOut;
      work->state = WEATHER_STATE_FADING_OUT;
      if (kind.sound && work->soundPlaying) ov01_021EDAE0(work);
    }
    break;
  case WEATHER_STATE_FADING_OUT: {
    const u32 settled = ov01_021EC538(&k->spawner);
    if (k->wait > 0) {
      k->wait--;
    } else if (ov01_021EC650(&k->fader, work->fogFlag) && settled == 3 && work->list.next == &work->list) {
      // The list is circular, so a head that points at itself means that the last particle is
      // gone. Waiting for this keeps particles from vanishing in mid-air.
      work->state = WEATHER_STATE_FINISH;
    }
    break;
  }
  default:
    if (work->fogFlag) FogOff(work);
    // This destroys the running task and empties the list, so the function returns at once instead
    // of going on to the update below.
    ov01_021EBCA4(work);
    return;
  }
  // The state is read after the switch, so the frame that begins a fade-in already updates its
  // particles. The frame that enters the finish state skips the update, its list being empty.
  if (work->state != WEATHER_STATE_START_FADE_IN && work->state != WEATHER_STATE_FINISH) {
    ov01_021EC2E4(&work->list, update);
    ov01_021EC470(work);
  }
}

constexpr ParticleKind kRain = {{1, 8, 20, 1, -1, 1, 2}, {20, 1, 20, 1, -1, 1, 2}, 0, 8, 1, -2, 3, 29295, 27482, 1,
                                1, 20, 10, 1, 0, 0, true};
constexpr ParticleKind kSnow = {{1, 30, 6, 3, -5, 2, 1}, {6, 3, 6, 3, -5, 2, 1}, 0, 30, 5, -3, 3, 29295, 25368, 2, 1,
                                20, 2, 3, 8, 0, false};
// Sparkles have no wait on the way in but 20 frames on the way out; snow has 8 in and none out,
// and rain none at all.
constexpr ParticleKind kSparkle = {{2, 16, 20, 2, -2, 4, 2}, {20, 2, 20, 2, -2, 4, 2}, 0, 16, 6, -10, 3, 29039, 27482,
                                   1, 1, 20, 10, 1, 0, 20, false};

// ---------------------------------------------------------------- darkness

void DarknessStart(WeatherWork *work, DarknessWork *k) {
  FieldSystem *fs = work->system ? work->system->fieldSystem : nullptr;
  // With no player avatar the circle stays null, and the later scale calls are skipped.
  if (fs && fs->playerAvatar) k->circle = ov01_02203EA0(PlayerAvatar_GetMapObject(fs->playerAvatar));
  if (Fog *fog = FogOf(work)) {
    Fog_Set(fog, 0xFF, TRUE, 0, 10, 0);
    Fog_SetColor(fog, 0xFF, 0, 0);
    u8 table[32];
    // All 32 entries are equal, so the fog is as dense near the camera as far away.
    std::memset(table, 0xFF, sizeof table);
    Fog_SetFogTable(fog, table);
  }
  k->growth = 0;
}

double GrowthDivisor() {
  const double d = sCircleGrowthDivisor;
  // Anything outside 24 to 25 is replaced by 24, including zero and a value that is no number,
  // which fails both comparisons. The growth therefore never divides by zero.
  return d >= 24.0 && d < 25.0 ? d : 24.0;
}

// The flashed kind starts with its circle already at scale 4 and finishes one frame after the stop
// is taken up; the other kind plays the white flash and grows its circle first.
void RunDarkness(WeatherWork *work, bool flashed) {
  DarknessWork *k = static_cast<DarknessWork *>(work->kindWork);
  DarknessWork none{};
  if (!k) k = &none;
  switch (work->state) {
  case WEATHER_STATE_START_FADE_IN:
  case WEATHER_STATE_START_FULL:
    DarknessStart(work, k);
    if (flashed && k->circle) ov01_02203F2C(k->circle, 4.0f);
    work->state = work->state == WEATHER_STATE_START_FADE_IN ? WEATHER_STATE_FADING_IN : WEATHER_STATE_RUNNING;
    break;
  case WEATHER_STATE_FADING_IN:
    work->state = WEATHER_STATE_RUNNING;
    break;
  case WEATHER_STATE_RUNNING:
    if (work->request != WEATHER_REQUEST_STOP) break;
    k->step = 0;
    work->state = WEATHER_STATE_FADING_OUT;
    break;
  case WEATHER_STATE_FADING_OUT:
    if (flashed) {
      work->state = WEATHER_STATE_FINISH;
      break;
    }
    // A flash of white, then the circle grows until it fills the screen.
    if (k->step == 0) {
      BeginNormalPaletteFade(FADE_BOTH, 0, 0, WHITE, 6, 1, HEAP_FIELD_MAP);
      k->step = 1;
    } else if (k->step == 1) {
      // The step stays at 1 until the fade to white has ended, so the fade back is not started
      // over it.
      if (!IsPaletteFadeFinished()) break;
      BeginNormalPaletteFade(FADE_BOTH, 1, 1, WHITE, 6, 1, HEAP_FIELD_MAP);
      k->step = 2;
    } else if (k->step == 2) {
      if (IsPaletteFadeFinished()) k->step = 3;
    } else {
      // With a divisor of 24 the scale rises by 0.125 a frame, so a start scale of 1 would reach 4
      // and finish after 24 frames.
      k->growth++;
      const float scale = (float)(sCircleStartScale + k->growth * 3.0 / GrowthDivisor());
      if (k->circle) ov01_02203F2C(k->circle, scale);
      // A start scale that is no number ends the growth at once.
      if (!(scale < 4.0f)) work->state = WEATHER_STATE_FINISH;
    }
    break;
  default:
    // The fog stays on until the weather is unloaded.
    ov01_021EBCA4(work);
    break;
  }
}

} // namespace

// ---------------------------------------------------------------- the kinds' tasks

void ov01_021EC8F8(SysTask *, void *data) {
  WeatherWork *work = static_cast<WeatherWork *>(data);
  // Moves on by one state a frame with nothing to show. A weather without an effect must still
  // pass through them, as a change of weather waits for its slot to stop running.
  switch (work->state) {
  case WEATHER_STATE_START_FADE_IN: work->state = WEATHER_STATE_FADING_IN; break;
  case WEATHER_STATE_FADING_IN:
  case WEATHER_STATE_START_FULL: work->state = WEATHER_STATE_RUNNING; break;
  case WEATHER_STATE_RUNNING:
    if (work->request == WEATHER_REQUEST_STOP) work->state = WEATHER_STATE_FADING_OUT;
    break;
  case WEATHER_STATE_FADING_OUT: work->state = WEATHER_STATE_FINISH; break;
  default: ov01_021EBCA4(work); break;
  }
}

void ov01_021EC94C(SysTask *task, void *data) {
  RunParticleKind(task, static_cast<WeatherWork *>(data), kRain, RainSpawn, RainUpdate);
}
void WeatherKind_SnowTask(SysTask *task, void *data) {
  RunParticleKind(task, static_cast<WeatherWork *>(data), kSnow, SnowSpawn, SnowUpdate);
}
void WeatherKind_SparkleTask(SysTask *task, void *data) {
  RunParticleKind(task, static_cast<WeatherWork *>(data), kSparkle, SparkleSpawn, SparkleUpdate);
}

void ov01_021ED584(SysTask *, void *data) {
  WeatherWork *work = static_cast<WeatherWork *>(data);
  MistWork *k = static_cast<MistWork *>(work->kindWork);
  MistWork none{};
  if (!k) k = &none;
  switch (work->state) {
  case WEATHER_STATE_START_FADE_IN:
    ov01_021EC5FC(&k->fader, FogOf(work), 6, 30037, WHITE, 1, work->fogFlag);
    ov01_021EB830(&k->blend, 0, 9, 30);
    // The layer's weight is set to 0 before the layer is switched on, so it does not flash up at
    // full strength.
    ov01_021EB818(0, 16);
    ToggleBgLayer(WEATHER_LAYER, TRUE);
    work->state = WEATHER_STATE_FADING_IN;
    break;
  case WEATHER_STATE_FADING_IN:
  case WEATHER_STATE_FADING_OUT: {
    const BOOL fog = work->state == WEATHER_STATE_FADING_IN ? ov01_021EC7AC(&k->fader)
                                                            : ov01_021EC650(&k->fader, work->fogFlag);
    // Fog and blend are both stepped before either result is tested, so one that ends early
    // doesn't hold up the other.
    const BOOL blend = ov01_021EB840(&k->blend);
    // The two weights add up to 16: a blend value of 4 gives the layer 4 and the scene 12.
    ov01_021EB818((u32)k->blend.value, (u32)(16 - k->blend.value));
    if (fog && blend) work->state = work->state == WEATHER_STATE_FADING_IN ? WEATHER_STATE_RUNNING : WEATHER_STATE_FINISH;
    break;
  }
  case WEATHER_STATE_START_FULL:
    if (work->fogFlag) FogAtFull(work, &k->fader, 6, 30037, WHITE);
    // These are the weights at which the fade-in ends, and the fade-out starts from the same 9.
    ov01_021EB818(9, 7);
    ToggleBgLayer(WEATHER_LAYER, TRUE);
    work->state = WEATHER_STATE_RUNNING;
    break;
  case WEATHER_STATE_RUNNING:
    if (work->request != WEATHER_REQUEST_STOP) break;
    if (work->fogFlag) ov01_021EC790(&k->fader, 1, 0);
    ov01_021EB830(&k->blend, 9, 0, 30);
    work->state = WEATHER_STATE_FADING_OUT;
    break;
  default:
    if (work->fogFlag) FogOff(work);
    ov01_021EBCA4(work);
    break;
  }
}

void ov01_021ED710(SysTask *, void *data) { RunDarkness(static_cast<WeatherWork *>(data), false); }
void ov01_021ED924(SysTask *, void *data) { RunDarkness(static_cast<WeatherWork *>(data), true); }

void ov01_021EDA50(SysTask *, void *data) {
  WeatherWork *work = static_cast<WeatherWork *>(data);
  DarkFogWork *k = static_cast<DarkFogWork *>(work->kindWork);
  DarkFogWork none{};
  if (!k) k = &none;
  switch (work->state) {
  case WEATHER_STATE_START_FADE_IN:
    ov01_021EC5FC(&k->fader, FogOf(work), 1, 19311, 1057, 0, work->fogFlag);
    work->state = WEATHER_STATE_FADING_IN;
    break;
  case WEATHER_STATE_FADING_IN:
    if (ov01_021EC7AC(&k->fader)) work->state = WEATHER_STATE_RUNNING;
    break;
  case WEATHER_STATE_START_FULL:
    // Unlike the particle kinds and the mist, this kind sets and removes its fog whatever the fog
    // flag says, since the fog is its whole effect.
    FogAtFull(work, &k->fader, 1, 19311, 1057);
    work->state = WEATHER_STATE_RUNNING;
    break;
  case WEATHER_STATE_RUNNING:
    if (work->request != WEATHER_REQUEST_STOP) break;
    ov01_021EC790(&k->fader, 0, 0);
    work->state = WEATHER_STATE_FADING_OUT;
    break;
  case WEATHER_STATE_FADING_OUT:
    if (ov01_021EC7AC(&k->fader)) work->state = WEATHER_STATE_FINISH;
    break;
  default:
    FogOff(work);
    ov01_021EBCA4(work);
    break;
  }
}

// FillRomCells uses this to raise each slot's work size. A new effect task that keeps a record
// must be listed here, or its record may be allocated too small or not at all.
u32 WeatherKind_WorkSize(SysTaskFunc task) {
  if (task == ov01_021EC94C || task == WeatherKind_SnowTask || task == WeatherKind_SparkleTask)
    return sizeof(ParticleWork);
  if (task == ov01_021ED584) return sizeof(MistWork);
  if (task == ov01_021ED710 || task == ov01_021ED924) return sizeof(DarknessWork);
  if (task == ov01_021EDA50) return sizeof(DarkFogWork);
  return 0;
}

} // namespace QZ_NS
