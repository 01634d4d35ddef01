// The background-layer weathers: a picture on BG2 blended over (or behind)
// the 3D scene, faded in and out, some with fog; a wavy layer that follows
// the camera, a pulsing haze and a flickering layer.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/math_util.h"
#include "f/weather_kinds.h"

namespace QZ_NS {

// The wavy layer's horizontal offsets by wave count / 8, and the haze's
// fog density table.
QZ_MACHDATA static u8 sWaveOffsets[64];
QZ_ASSET(QZ_GAME_CODE, "weather_layer_sWaveOffsets", sWaveOffsets, "u8")
QZ_MACHDATA static u8 sHazeDensities[32];
QZ_ASSET(QZ_GAME_CODE, "weather_layer_sHazeDensities", sHazeDensities, "u8")

namespace {

enum : u16 { LAYER_BG2 = 2 };

struct PlainLayer {
  LinearFader fader;
};

// The fader must stay first: the kinds without fog go through this same struct and touch nothing
// past it.
struct FogLayer {
  LinearFader fader;
  WeatherFogFade fogFade;
  WeatherFogInterp fogInterp;
};

struct WavyLayer {
  LinearFader fader;
  WeatherFogFade fogFade;
  WeatherFogInterp fogInterp;
  // Both scrolls are in pixels with 12 fraction bits, so slow camera moves add up instead of being
  // rounded away each frame.
  FX_fx32 scrollX, scrollY;
  s32 waveCount;
};

struct Haze {
  WeatherFogFade fogFade;
  WeatherFogInterp fogInterp;
  s32 hazeLevel;
  // 0 while the first thick haze clears, 1 while the level rises, 2 while it falls.
  s32 hazePhase;
};

struct Flicker {
  s32 tick;
  s32 flickerLevel;
  s32 flickerPeriod;
  s32 flickerTarget;
  s32 falling;
};

struct LayerKind {
  s32 end, length;  // fade-in from 0
  s32 fullEv1, fullEv2;
  u8 priority;
  BOOL fog;
  s32 slope, offset;
  u16 colour;
  s32 period;
};

// In each row fullEv1 equals `end` and the two full weights sum to 16 (9 and 7, 4 and 12). A
// fade-in and a full start thus reach the same picture, and the fade-out, which starts from `end`,
// begins without a jump. The default row serves id 1.
LayerKind KindOf(u32 id) {
  switch (id) {
  case 8: return {16, 30, 16, 0, 3, TRUE, 5, 0x7A0F, 0x7FFF, 2};
  case 13: return {16, 8, 16, 0, 3, FALSE, 0, 0, 0, 0};
  case 14: return {9, 30, 9, 7, 1, TRUE, 6, 0x7555, 0x7FFF, 1};
  case 15: return {9, 30, 9, 7, 1, TRUE, 7, 0x764F, 0, 1};
  default: return {4, 8, 4, 12, 1, FALSE, 0, 0, 0, 0};
  }
}

u32 IdOf(const WeatherInstance *inst) { return (u32)(inst->kind - inst->context->kinds); }

void Blend(s32 e) { ov5_021D64E4(e, 16 - e); }

// The mode is tested first, so with fog off the fade is not stepped and counts as done.
BOOL FadeOutStep(WeatherFogFade *fade, u16 fogMode) { return fogMode == 0 || ov5_021D74B8(fade); }

void Finish(WeatherInstance *inst, BOOL fog) {
  if (fog && inst->fogMode != 0) WeatherFogOff(inst);
  ov5_021D69B8(inst->kind);
}

// A task without its work ends at once.
BOOL NoWork(WeatherInstance *inst) {
  if (inst->extra) return FALSE;
  ov5_021D69B8(inst->kind);
  return TRUE;
}

// Fog on at full density, by the kind's values.
void FullFog(WeatherInstance *inst, WeatherFogFade *fade, s32 slope, s32 offset, u16 colour) {
  // The manager must be stored before ov5_021D74D4, which sends its table through it; the later
  // fade-out uses it too.
  fade->fogManager = WeatherFogManager(inst);
  ov5_021D7384(fade->fogManager, slope, offset, colour);
  ov5_021D74D4(fade);
}

void PickFall(Flicker *f) {
  // The period comes out as 10 to 29 frames for each level, the target as 5 to 7.
  f->flickerPeriod = (s32)(MTRNG_Next() % 20) + 10;
  f->flickerTarget = (s32)(MTRNG_Next() % 3) + 5;
  f->falling = 1;
}
void PickRise(Flicker *f) {
  // The period comes out as 10 to 24 frames for each level, the target as 7 to 9.
  f->flickerPeriod = (s32)(MTRNG_Next() % 15) + 10;
  f->flickerTarget = (s32)(MTRNG_Next() % 3) + 7;
  f->falling = 0;
}

} // namespace

// Ids 1, 8, 13, 14 and 15: the layer faded in by a linear fader, some
// with fog.
void ov5_WeatherLayer_Task(SysTask *, void *instance) {
  auto *inst = (WeatherInstance *)instance;
  if (NoWork(inst)) return;
  const LayerKind k = KindOf(IdOf(inst));
  auto *w = (FogLayer *)inst->extra;  // the plain kinds use only its fader
  switch (inst->runState) {
  case WEATHER_RUN_BEGIN_FADE_IN:
    if (k.fog)
      ov5_021D7308(&w->fogInterp, &w->fogFade, WeatherFogManager(inst), k.slope, k.offset, k.colour, k.period,
                   inst->fogMode);
    ov5_021D64FC(&w->fader, 0, k.end, k.length);
    // The weights go to 0 and 16 before the layer is shown, so it does not flash up at its
    // previous strength.
    ov5_021D64E4(0, 16);
    // Only priority 3, the rearmost, is written; for the kinds listed with 1 the layer keeps the
    // priority it already has.
    if (k.priority == 3) Bg_SetPriority(LAYER_BG2, 3);
    WeatherShowLayer(TRUE);
    inst->runState = WEATHER_RUN_FADING_IN;
    break;
  case WEATHER_RUN_FADING_IN: {
    // Both fades are stepped into variables before they are combined; calling them inside one &&
    // would hold the second back until the first had ended. The picture usually ends first (31
    // calls for a length of 30, against at least 127 for a table fade) and then stays at its end
    // value.
    const BOOL fog = !k.fog || ov5_021D735C(&w->fogInterp, &w->fogFade, inst->fogMode);
    const BOOL done = ov5_021D650C(&w->fader);
    Blend(w->fader.value);
    if (fog && done) inst->runState = WEATHER_RUN_RUNNING;
    break;
  }
  case WEATHER_RUN_BEGIN_FULL:
    if (k.fog && inst->fogMode != 0) FullFog(inst, &w->fogFade, k.slope, k.offset, k.colour);
    ov5_021D64E4(k.fullEv1, k.fullEv2);
    if (k.priority == 3) Bg_SetPriority(LAYER_BG2, 3);
    WeatherShowLayer(TRUE);
    inst->runState = WEATHER_RUN_RUNNING;
    break;
  case WEATHER_RUN_RUNNING:
    if (inst->stopRequest != WEATHER_STOP_REQUESTED) break;
    // The way out always uses a period of 1, so id 8, whose fog comes in with a period of 2, loses
    // it in half the time.
    if (k.fog && inst->fogMode != 0) ov5_021D749C(&w->fogFade, 1, -1);
    ov5_021D64FC(&w->fader, k.end, 0, k.length);
    inst->runState = WEATHER_RUN_FADING_OUT;
    break;
  case WEATHER_RUN_FADING_OUT: {
    const BOOL fog = !k.fog || FadeOutStep(&w->fogFade, inst->fogMode);
    const BOOL done = ov5_021D650C(&w->fader);
    Blend(w->fader.value);
    if (fog && done) inst->runState = WEATHER_RUN_FINISHING;
    break;
  }
  default:
    Finish(inst, k.fog);
    break;
  }
}

void ov5_WeatherWavyLayer_Task(SysTask *, void *instance) {
  auto *inst = (WeatherInstance *)instance;
  if (NoWork(inst)) return;
  auto *w = (WavyLayer *)inst->extra;
  // Kept because the switch may change runState, while the scrolling below depends on the state
  // the frame began in.
  const u16 state = inst->runState;
  switch (state) {
  case WEATHER_RUN_BEGIN_FADE_IN:
    ov5_021D64FC(&w->fader, 0, 7, 8);
    ov5_021D64E4(0, 16);
    WeatherShowLayer(TRUE);
    ov5_021D7308(&w->fogInterp, &w->fogFade, WeatherFogManager(inst), 3, 0x692F, 0x7FFF, 1, inst->fogMode);
    w->scrollX = w->scrollY = 0, w->waveCount = 0;
    inst->runState = WEATHER_RUN_FADING_IN;
    break;
  case WEATHER_RUN_FADING_IN: {
    const BOOL fog = ov5_021D735C(&w->fogInterp, &w->fogFade, inst->fogMode);
    const BOOL done = ov5_021D650C(&w->fader);
    Blend(w->fader.value);
    if (fog && done) inst->runState = WEATHER_RUN_RUNNING;
    break;
  }
  case WEATHER_RUN_BEGIN_FULL:
    ov5_021D64E4(7, 9);
    if (inst->fogMode != 0) FullFog(inst, &w->fogFade, 3, 0x692F, 0x7FFF);
    WeatherShowLayer(TRUE);
    w->scrollX = w->scrollY = 0;
    inst->runState = WEATHER_RUN_RUNNING;
    break;
  case WEATHER_RUN_RUNNING:
    if (inst->stopRequest != WEATHER_STOP_REQUESTED) break;
    ov5_021D64FC(&w->fader, 7, 0, 8);
    if (inst->fogMode != 0) ov5_021D749C(&w->fogFade, 1, -1);
    inst->runState = WEATHER_RUN_FADING_OUT;
    break;
  case WEATHER_RUN_FADING_OUT: {
    const BOOL done = ov5_021D650C(&w->fader);
    const BOOL fog = ov5_021D74B8(&w->fogFade);
    Blend(w->fader.value);
    if (fog && done) inst->runState = WEATHER_RUN_FINISHING;
    break;
  }
  default:
    Finish(inst, TRUE);
    return;
  }
  // The range test relies on the numeric order of the run states. The frame that leaves the
  // fade-out still scrolls, as it began in that state.
  if (state < WEATHER_RUN_FADING_IN || state > WEATHER_RUN_FADING_OUT) return;
  FX_fx32 shiftX, shiftY;
  // Asking for the shift also moves the stored camera position on, so it must be asked for once
  // per frame; a second call would find no movement left.
  ov5_021D7028(inst, &shiftX, &shiftY);
  w->scrollX += shiftX;
  // 3072 is 0.75 with 12 fraction bits, so the picture follows vertical camera moves at three
  // quarters of their size.
  w->scrollY += FX_Mul(shiftY, 3072);
  // The count runs 0 to 511 and is divided by 8 below, giving indexes 0 to 63: each of the 64
  // offsets holds for 8 frames, and the wave repeats after 512.
  w->waveCount = (w->waveCount + 1) % 512;
  if (BgConfig *bg = WeatherBgConfig(inst)) {
    Bg_ScheduleScroll(bg, LAYER_BG2, BG_OP_SET_X, (w->scrollX >> 12) + sWaveOffsets[w->waveCount / 8]);
    Bg_ScheduleScroll(bg, LAYER_BG2, BG_OP_SET_Y, w->scrollY >> 12);
  }
}

// Ids 24 and 25: a haze that clears and then breathes.
void ov5_WeatherPulsingHaze_Task(SysTask *, void *instance) {
  auto *inst = (WeatherInstance *)instance;
  if (NoWork(inst)) return;
  auto *w = (Haze *)inst->extra;
  const BOOL slow = IdOf(inst) == 25;
  // The clearing takes 320 frames at step 4 from 1280, or 1024 frames at step 1 from 1024. Both
  // start levels are multiples of their step, so the level lands exactly on 0.
  const s32 base = slow ? 6 : 4, clearStep = slow ? 1 : 4, startLevel = slow ? 1024 : 1280, top = 256;
  switch (inst->runState) {
  case WEATHER_RUN_BEGIN_FADE_IN:
  case WEATHER_RUN_BEGIN_FULL:
    if (inst->fogMode != 0) {
      w->fogFade.fogManager = WeatherFogManager(inst);
      ov5_021D7384(w->fogFade.fogManager, 5, 0x6FAF, 0);
      if (w->fogFade.fogManager) FogManager_ApplyDensityTable(w->fogFade.fogManager, sHazeDensities);
    }
    ov5_021D64E4(base, 16 - base);
    WeatherShowLayer(TRUE);
    w->hazeLevel = startLevel;
    w->hazePhase = 0;
    // Both starts share this setup; the fade-in only spends one more frame passing through its own
    // state, as the thick haze clears while running.
    inst->runState = inst->runState == WEATHER_RUN_BEGIN_FADE_IN ? WEATHER_RUN_FADING_IN : WEATHER_RUN_RUNNING;
    break;
  case WEATHER_RUN_FADING_IN:
    inst->runState = WEATHER_RUN_RUNNING;
    break;
  case WEATHER_RUN_RUNNING: {
    if (w->hazePhase == 0) {
      w->hazeLevel -= clearStep;
      if (w->hazeLevel <= 0) w->hazePhase = 1;
    } else if (w->hazePhase == 1) {
      // The equality test is enough because the level enters this phase at 0 and grows by 1.
      // Rising and falling take 256 frames each.
      if (++w->hazeLevel == top) w->hazePhase = 2;
    } else if (--w->hazeLevel <= 0) {
      w->hazePhase = 1;
    }
    // The first running frame has level 1276 or 1023, so e is 4 + 9 or 6 + 7, 13 in both cases.
    // Later the level stays within 0 to 256 and e moves between base and base + 2.
    const s32 e = base + w->hazeLevel / 128;
    ov5_021D64E4(e, 16 - e);
    if (inst->stopRequest == WEATHER_STOP_REQUESTED) inst->runState = WEATHER_RUN_FADING_OUT;
    break;
  }
  case WEATHER_RUN_FADING_OUT:
    // The layer is cut off in a single frame; the fog goes one frame later, when the kind
    // finishes.
    ov5_021D64E4(0, 16);
    WeatherShowLayer(FALSE);
    inst->runState = WEATHER_RUN_FINISHING;
    break;
  default:
    Finish(inst, TRUE);
    break;
  }
}

void ov5_WeatherFlickerLayer_Task(SysTask *, void *instance) {
  auto *inst = (WeatherInstance *)instance;
  if (NoWork(inst)) return;
  auto *f = (Flicker *)inst->extra;
  switch (inst->runState) {
  case WEATHER_RUN_BEGIN_FADE_IN:
    f->tick = 0, f->flickerLevel = 0;
    ov5_021D64E4(0, 16);
    WeatherSetLayerOffset(inst, 0, 32);
    WeatherShowLayer(TRUE);
    inst->runState = WEATHER_RUN_FADING_IN;
    break;
  case WEATHER_RUN_FADING_IN:
    if (++f->tick > 9) {
      f->tick = 0;
      // The scene keeps its full weight of 16 throughout, so the layer adds light to it instead of
      // replacing part of it. One level every 10 frames makes the fade-in 100 frames long.
      ov5_021D64E4(++f->flickerLevel, 16);
      if (f->flickerLevel > 9) PickFall(f), inst->runState = WEATHER_RUN_RUNNING;
    }
    break;
  case WEATHER_RUN_BEGIN_FULL:
    f->tick = 0, f->flickerLevel = 10;
    WeatherSetLayerOffset(inst, 0, 32);
    ov5_021D64E4(10, 16);
    WeatherShowLayer(TRUE);
    PickFall(f);
    inst->runState = WEATHER_RUN_RUNNING;
    break;
  case WEATHER_RUN_RUNNING:
    // The tick is back at 0 whenever a new period is picked, so it cannot already be past the
    // period and miss this test.
    if (++f->tick == f->flickerPeriod) {
      f->tick = 0;
      if (f->falling) {
        // The level drops before the comparison, so a fall takes at least one step even when the
        // target is not below the current level.
        if (f->flickerTarget >= --f->flickerLevel) PickRise(f);
      } else if (++f->flickerLevel == f->flickerTarget) {
        PickFall(f);
      }
    }
    ov5_021D64E4(f->flickerLevel, 16);
    if (inst->stopRequest == WEATHER_STOP_REQUESTED) inst->runState = WEATHER_RUN_FADING_OUT;
    break;
  case WEATHER_RUN_FADING_OUT:
    // The tick carries over from the running state, so the first drop may come at once; the others
    // follow 10 frames apart.
    if (++f->tick > 9) {
      f->tick = 0;
      ov5_021D64E4(--f->flickerLevel, 16);
      if (f->flickerLevel <= 0) inst->runState = WEATHER_RUN_FINISHING;
    }
    break;
  default:
    ov5_021D69B8(inst->kind);
    break;
  }
}

} // namespace QZ_NS
