// Gusty rain (weather 7). A wind cycle runs under the rain: a lull, a
// 16-frame rise, a gust and a 16-frame fall. The wind bends the drops,
// the gust shows billboard 1 and squeezes billboard 0, and gusts whoosh
// and rumble.
#include "m2/weather_gusty_rain.h"

#include "base/machine_mem.h"

#include "host/asset.h"

#include "m2/cl_act.h"
#include "m2/field_light.h"
#include "m2/main.h"
#include "m2/snd.h"
#include "m2/weather_task.h"

namespace QZ_NS {
namespace {

static_assert(sizeof(GustWork) <= WEATHER_WORK_MIN, "the gusty rain's work");
static_assert(sizeof(GustParticleWork) <= WEATHER_PARTICLE_WORK, "a drop's work");

// One row of the gust's wind, in eighths of a pixel per frame. The third field is not read, but it
// keeps the row at the three values the asset line below declares.
struct GustWind {
  s32 x, y, unused;
};

QZ_MACHDATA GustWind sGustWind[GUST_WIND_ROWS];
QZ_ASSET(QZ_GAME_CODE, "weather_gusty_rain_sGustWind", sGustWind, "s32*3")
QZ_MACHDATA FX_fx32 sGustBgScale[GUST_SCALE_ROWS];
QZ_ASSET(QZ_GAME_CODE, "weather_gusty_rain_sGustBgScale", sGustBgScale, "s32")

typedef void (*GustInitFunc)(WeatherParticle *, GustWork *, GustMotion *);
typedef BOOL (*GustMoveFunc)(WeatherParticle *, GustWork *, GustMotion *, ClActor *);
// Both tables are indexed by the kind chosen in Gust_AddParticles, so their order must match: 0
// slant, 1 streak, 2 driven. The init functions pass the same number to Start as the animation
// sequence.
QZ_MACHDATA GustInitFunc sGustParticleInit[GUST_KINDS] = {GustSlant_Init, GustStreak_Init, GustDriven_Init};
QZ_MACHDATA GustMoveFunc sGustParticleMove[GUST_KINDS] = {GustSlant_Move, GustStreak_Move, GustDriven_Move};

constexpr u32 FOG_SHIFT = 9;
constexpr s32 FOG_LULL = 0x7F80, FOG_GUST = 0x7F70;
constexpr u32 FOG_FRAMES = 10;
constexpr u16 EDGE_FRAMES = 16;  // the rise and the fall
constexpr s16 EDGE_WIND_X = 160, EDGE_WIND_Y = 16;
constexpr FX_fx32 ONE = 4096, HALF = 2048, ONE_AND_HALF = 6144;
constexpr s32 RUMBLE_TAIL = 74, RUMBLE_RETRY = 10, WHOOSH_LEAD = 24;
constexpr u32 GUST_WIND_CYCLE = 72, GUST_SCALE_CYCLE = 224;

GustWork *Work(WeatherTask *t) { return (GustWork *)WeatherTask_GetWorkBuffer(t); }
u32 WeatherLight() { return FieldLightStatus_GetWeatherLight(FIELD_WEATHER_GUSTY_RAIN); }
// 60 to 459 frames. The floor of 60 leaves room for the whoosh, which comes 24 frames before a
// phase ends.
u16 RandomPhaseLength() { return (u16)(QJL_RandomLC(0) % 400 + 60); }

void Whoosh(WeatherTask *t, const GustWork *w, u32 mode) {
  // The counter rises by one per update, so the equality holds once in a phase: at 96 for a length
  // of 120. Mode 0 stays silent.
  if (mode != 0 && w->phaseLength == w->phaseCounter + WHOOSH_LEAD) WeatherTask_PlaySeDirect(t, GUST_WHOOSH_SE);
}

// Never in the gust's last 74 frames; while the whoosh's player is busy,
// tried again 10 frames later.
void Rumble(WeatherTask *t, GustWork *w, u32 mode) {
  // The limit can be negative and must be compared as signed: a gust of 60 frames gives -14 and so
  // has no rumble, while one of 200 may rumble up to frame 126.
  if (mode == 0 || (s32)w->phaseCounter > (s32)w->phaseLength - RUMBLE_TAIL) return;
  // Counts frames of gust only, and carries over from one gust to the next, as starting a phase
  // does not reset it.
  if (++w->rumbleCounter != w->rumblePeriod) return;
  if (QJL_SndPlayerIsActive(QJL_SndSeqGetPlayerIndex(GUST_WHOOSH_SE))) {
    w->rumbleCounter = (u16)(w->rumblePeriod - RUMBLE_RETRY);
    return;
  }
  WeatherTask_PlaySeWithVolume(t, GUST_RUMBLE_SE, (s32)QJL_RandomLC(27) + 100);
  Gust_ResetRumble(w);
}

void SetWind(GustWork *w, s32 x, s32 y) {
  w->windX = (s16)x;
  w->windY = (s16)y;
}

// The particle's screen position comes from its own eighth pixels each
// frame; a camera shift on the actor does not carry over.
BOOL Place(WeatherParticle *p, const GustMotion *m, s32 bottom) {
  const s32 x = m->x / 8, y = m->y / 8;
  WeatherTask_SetParticlePos(p, (s16)x, (s16)y);
  // TRUE asks for the drop's removal. The left and top are not tested, because drops start beyond
  // those edges and would be removed at birth. An x of 2047 is still pixel 255; 2048 is 256 and
  // ends the drop.
  return x >= 256 || y >= bottom;
}

void Start(WeatherParticle *p, GustMotion *m, s32 x, s32 y, u16 sequence) {
  ClActor *actor = WeatherTask_GetParticleActor(p);
  ClActor_SetSequence(actor, sequence);
  WeatherTask_SetParticlePos(p, (s16)x, (s16)y);
  // The motion keeps eighths of a pixel so that slow speeds are not lost to rounding; from here on
  // Place derives the screen position from these.
  m->x = (s16)(x * 8);
  m->y = (s16)(y * 8);
  ClActor_SetAutoAnim(actor, TRUE);
  ClActor_SetAutoAnimSpeed(actor, 0x2000);
}

}  // namespace

// ---- stages

BOOL GustyRain_Init(WeatherTask *t, u32 mode, HeapID) {
  WeatherTask_SetupSpawner(t, 1, 4, 1, 1, -4, 1, 1, Gust_AddParticles);
  WeatherTask_InitFog(t, FOG_SHIFT, WEATHER_FOG_CLEAR, mode);
  WeatherTask_SaveCameraPos(t);
  Gust_ResetRumble(Work(t));
  return TRUE;
}

// Runs in three steps: start the light fade and wait 90 frames, start a silent lull and wait 8
// more, then bring in sound, billboard and fog while the spawner builds up. The wind cycle and
// scrolling run throughout.
BOOL GustyRain_FadeIn(WeatherTask *t, u32 mode, HeapID heap) {
  GustWork *w = Work(t);
  switch (w->fadeStage) {
    case 0:
      WeatherTask_FadeLight(t, ARC_LIGHT_WEATHER, WeatherLight());
      w->counter = 90;
      w->fadeStage++;
      break;
    case 1:
      if (--w->counter <= 0) {
        // Silent, because sound and fog come in the next stage. The fixed length must be set after
        // this call, which stores a random one.
        Gust_StartLull(t, w, mode, TRUE);
        w->phaseLength = 120;  // the first lull
        w->counter = 8;
        w->fadeStage++;
      }
      break;
    default:
      // The counter goes on falling below 0, so this block runs once while the counter <= 0 test
      // below stays true. The spawner is asked first there, so that it is stepped on every frame
      // whatever the other conditions say.
      if (--w->counter == 0) {
        WeatherTask_PlaySe(t, GUST_RAIN_SE);
        WeatherTask_SetBillboardVisible(t, TRUE, 0);
        WeatherTask_ChangeFog(t, FOG_SHIFT, FOG_LULL, FOG_FRAMES, mode);
      }
      if (WeatherTask_StepSpawner(t, heap) && WeatherTask_IsFogIdle(t) && w->counter <= 0) return TRUE;
      break;
  }
  Gust_Update(t, w, mode, FALSE);
  Gust_ScrollBgs(t, w);
  return FALSE;
}

BOOL GustyRain_InitNoFade(WeatherTask *t, u32 mode, HeapID) {
  GustWork *w = Work(t);
  WeatherTask_SetupSpawner(t, 1, 1, 1, 1, -4, 1, 1, Gust_AddParticles);
  WeatherTask_InitFog(t, FOG_SHIFT, FOG_LULL, mode);
  WeatherTask_PlaySe(t, GUST_RAIN_SE);
  Gust_StartLull(t, w, mode, FALSE);
  WeatherTask_SetBillboardVisible(t, TRUE, 0);
  WeatherTask_SetLight(t, ARC_LIGHT_WEATHER, WeatherLight());
  return TRUE;
}

BOOL GustyRain_Main(WeatherTask *t, u32 mode, HeapID heap) {
  GustWork *w = Work(t);
  WeatherTask_StepSpawnTimer(t, heap);
  Gust_Update(t, w, mode, FALSE);
  Gust_ScrollBgs(t, w);
  return FALSE;
}

BOOL GustyRain_InitFadeOut(WeatherTask *t, u32 mode, HeapID) {
  WeatherTask_RetargetSpawner(t, 0, 4, 4, -1);
  WeatherTask_StopSe(t);
  WeatherTask_ChangeFogOffset(t, WEATHER_FOG_CLEAR, 50, mode);
  WeatherTask_SetBillboardVisible(t, FALSE, 0);
  WeatherTask_SetBillboardVisible(t, FALSE, 1);
  return TRUE;
}

BOOL GustyRain_FadeOut(WeatherTask *t, u32 mode, HeapID heap) {
  GustWork *w = Work(t);
  // Stepped before the test and kept in a variable; inside the condition, a fog still changing
  // would skip it. The stage ends when the last drop is gone as well, and mode 0 does not wait for
  // the fog.
  const BOOL spawnerDone = WeatherTask_StepSpawner(t, heap);
  if ((mode == 0 || WeatherTask_IsFogIdle(t)) && spawnerDone && WeatherTask_GetParticleCount(t) == 0) return TRUE;
  Gust_Update(t, w, mode, TRUE);
  Gust_ScrollBgs(t, w);
  return FALSE;
}

BOOL GustyRain_Exit(WeatherTask *t, u32 mode, HeapID) {
  WeatherTask_DisableFog(t, mode);
  WeatherTask_ResetLight(t, mode);
  return TRUE;
}

// ---- the wind cycle

void Gust_ResetRumble(GustWork *w) {
  w->rumbleCounter = 0;
  w->rumblePeriod = (u16)(QJL_RandomLC(16) + 50);
}

// Starts a lull of random length. With silent set, only the cycle's own state changes, which both
// the fade-in and the fade-out need: neither may show or play anything through this call.
void Gust_StartLull(WeatherTask *t, GustWork *w, u32 mode, BOOL silent) {
  w->phase = GUST_PHASE_LULL;
  w->phaseLength = RandomPhaseLength();
  w->phaseCounter = 0;
  if (silent) return;
  WeatherTask_ChangeFog(t, FOG_SHIFT, FOG_LULL, FOG_FRAMES, mode);
  WeatherTask_SetBillboardVisible(t, FALSE, 1);
  WeatherTask_PlaySe(t, GUST_RAIN_SE);
}

// While fading out the cycle runs on without its fog, billboard and loop
// sound changes.
void Gust_Update(WeatherTask *t, GustWork *w, u32 mode, BOOL fading) {
  // The cycle goes lull, rise, gust, fall and back to lull. This switch moves it on, and each
  // change restarts the counter and sets the new phase's length.
  switch (w->phase) {
    case GUST_PHASE_LULL:
      w->phaseCounter++;
      Whoosh(t, w, mode);
      if (w->phaseCounter == w->phaseLength) {
        w->phase = GUST_PHASE_RISE;
        w->phaseLength = EDGE_FRAMES;
        w->phaseCounter = 0;
        if (!fading) {
          WeatherTask_ChangeFog(t, FOG_SHIFT, FOG_GUST, FOG_FRAMES, mode);
          WeatherTask_PlaySe(t, GUST_GUST_SE);
        }
      }
      break;
    case GUST_PHASE_GUST:
      w->phaseCounter++;
      Whoosh(t, w, mode);
      Rumble(t, w, mode);
      if (w->phaseCounter == w->phaseLength) {
        w->phase = GUST_PHASE_FALL;
        w->phaseLength = EDGE_FRAMES;
        w->phaseCounter = 0;
        if (!fading) {
          WeatherTask_SetBillboardVisible(t, FALSE, 1);
          WeatherTask_SetBillboardScaleX(t, ONE, 0);
          WeatherTask_SetBillboardScaleY(t, ONE, 0);
        }
      }
      break;
    case GUST_PHASE_RISE:
      if (++w->phaseCounter == EDGE_FRAMES) {
        w->phase = GUST_PHASE_GUST;
        w->phaseLength = RandomPhaseLength();
        w->phaseCounter = 0;
        if (!fading) {
          // The gust narrows billboard 0 to half and stretches it to one and a half times its
          // height while billboard 1 shows. The end of the gust above undoes all three, so a
          // change to one place needs the other.
          WeatherTask_SetBillboardVisible(t, TRUE, 1);
          WeatherTask_SetBillboardScaleX(t, HALF, 0);
          WeatherTask_SetBillboardScaleY(t, ONE_AND_HALF, 0);
        }
      }
      break;
    case GUST_PHASE_FALL:
      if (++w->phaseCounter == EDGE_FRAMES) Gust_StartLull(t, w, mode, fading);
      break;
    default:
      break;
  }
  // Runs after the phase has moved on, so a new phase's wind applies in the same frame.
  switch (w->phase) {
    case GUST_PHASE_LULL:
      if (w->phaseLength - w->phaseCounter < 9)
        SetWind(w, EDGE_WIND_X, EDGE_WIND_Y);  // the lull's last 8 frames
      else
        SetWind(w, 0, 0);
      break;
    case GUST_PHASE_GUST: {
      // Spreads the rows evenly over a 72-frame cycle: frame 108 is 36 into the second cycle and
      // takes the middle row. The multiplication has to come before the division, or with fewer
      // than 72 rows the steps would be lost.
      const GustWind &g = sGustWind[w->phaseCounter % GUST_WIND_CYCLE * GUST_WIND_ROWS / GUST_WIND_CYCLE];
      SetWind(w, g.x, g.y);
      w->bg1Scale = sGustBgScale[w->phaseCounter % GUST_SCALE_CYCLE * GUST_SCALE_ROWS / GUST_SCALE_CYCLE];
      break;
    }
    case GUST_PHASE_RISE:
    case GUST_PHASE_FALL:
      // 160 and 16 are eighths, so the drops gain 20 pixels across and 2 down a frame. The lull
      // leaves bg1Scale alone, as billboard 1 is hidden then.
      SetWind(w, EDGE_WIND_X, EDGE_WIND_Y);
      w->bg1Scale = HALF;
      break;
    default:
      break;
  }
}

void Gust_ScrollBgs(WeatherTask *t, GustWork *w) {
  s32 dx, dy;
  WeatherTask_GetCameraScroll(t, &dx, &dy);
  WeatherTask_ShiftParticles(t, dx, dy);
  // Any sideways wind turns billboard 0's drift from steep to flat and moves billboard 1, which
  // stands still in calm. Offsets wrap at 256: 250 + 9 gives 3. The camera's scroll is added below
  // and not stored in them.
  if (w->windX != 0) {
    w->bg0x = (u16)((w->bg0x + 9) % 256);
    w->bg0y = (u16)((w->bg0y + 3) % 256);
    w->bg1x = (u16)((w->bg1x + 9) % 256);
    w->bg1y = (u16)((w->bg1y + 2) % 256);
  } else {
    w->bg0x = (u16)((w->bg0x + 3) % 256);
    w->bg0y = (u16)((w->bg0y + 8) % 256);
  }
  WeatherTask_SetBillboardTexOffsetX(t, -(w->bg0x + dx), 0);
  WeatherTask_SetBillboardTexOffsetY(t, dy - w->bg0y, 0);
  WeatherTask_SetBillboardTexOffsetX(t, -(w->bg1x + dx), 1);
  WeatherTask_SetBillboardTexOffsetY(t, dy - w->bg1y, 1);
  WeatherTask_SetBillboardScaleX(t, w->bg1Scale, 1);
  WeatherTask_SetBillboardScaleY(t, w->bg1Scale, 1);
}

// ---- particles

// One kind for the whole call, by phase; half the gust's calls add none.
void Gust_AddParticles(WeatherTask *t, s32 count, HeapID) {
  GustWork *w = Work(t);
  const u32 r = QJL_RandomLC(0);
  s32 kind;
  switch (w->phase) {
    case GUST_PHASE_LULL:
      kind = 1;
      break;
    case GUST_PHASE_GUST:
      // Odd numbers are gone after this, so the next test sees even remainders only: 26 of 50 give
      // the driven kind and 24 the slant.
      if (r & 1) return;
      kind = r % 100 <= 50 ? 2 : 0;
      break;
    case GUST_PHASE_RISE:
    case GUST_PHASE_FALL:
      // 81 in 100 are streaks, the lull's kind, and the rest driven drops, so the rain passes over
      // gradually between lull and gust.
      kind = r % 100 <= 80 ? 1 : 2;
      break;
    default:
      return;
  }
  for (s32 i = 0; i < count; i++) {
    WeatherParticle *p = WeatherTask_AddParticle(t);
    if (!p) return;
    auto *g = (GustParticleWork *)WeatherTask_GetParticleWork(p);
    g->kind = kind;
    // Every drop reads the wind through this pointer, so a change in the cycle reaches drops
    // already in flight.
    g->work = w;
    sGustParticleInit[kind](p, w, &g->motion);
  }
}

void GustParticle_Move(WeatherParticle *p) {
  auto *g = (GustParticleWork *)WeatherTask_GetParticleWork(p);
  // The move function returns TRUE when the drop has left the screen, and the removal is done here
  // for all kinds.
  if (sGustParticleMove[(u32)g->kind % GUST_KINDS](p, g->work, &g->motion, WeatherTask_GetParticleActor(p)))
    WeatherTask_RemoveParticle(p->task, p);
}

void GustSlant_Init(WeatherParticle *p, GustWork *w, GustMotion *m) {
  const u32 r = QJL_RandomLC(0);
  // One value feeds both speeds, so faster drops are faster both ways: 16 to 39 eighths across and
  // 8 to 31 down.
  const s32 v = (s32)(r % 24);
  m->xSpeed = (s16)(v + 16);
  m->ySpeed = (s16)(v + 8);
  m->windX = w->windX;
  m->windY = w->windY;
  Start(p, m, (s32)(r & 7) - 8, (s32)(r % 160) - 16, 0);
}

void GustStreak_Init(WeatherParticle *p, GustWork *, GustMotion *m) {
  const u32 r = QJL_RandomLC(0);
  const s32 v = (s32)(r % 43);
  m->xSpeed = (s16)(v + 86);
  // About three times as fast down as across: 258 to 342 eighths, or 32 to 42 pixels a frame.
  // These drops store no wind, as GustStreak_Move reads the current one.
  m->ySpeed = (s16)(2 * v + 258);
  Start(p, m, (s32)(r % 336) - 80, (s32)(r % 40) - 80, 1);
}

void GustDriven_Init(WeatherParticle *p, GustWork *w, GustMotion *m) {
  const u32 r = QJL_RandomLC(0);
  const s32 v = (s32)(r % 24);
  m->xSpeed = (s16)(v + 80);
  m->ySpeed = (s16)(v + 14);
  // Here windX and windY hold the drop's own speed plus the wind, unlike in the slant kind. A
  // speed of 80 in a wind of 160 gives 240, or 30 pixels a frame.
  m->windX = (s16)(m->xSpeed + w->windX);
  m->windY = (s16)(m->ySpeed + w->windY);
  Start(p, m, (s32)(r & 7) - 8, (s32)(r % 160) - 16, 2);
}

BOOL GustSlant_Move(WeatherParticle *p, GustWork *w, GustMotion *m, ClActor *) {
  // In calm the last wind is kept, so a drop born in a gust holds its slant when the lull comes
  // instead of bending in mid-air.
  if (w->windX != 0) {
    m->windX = w->windX;
    m->windY = w->windY;
  }
  m->x = (s16)(m->x + m->xSpeed + m->windX);
  m->y = (s16)(m->y + m->ySpeed + m->windY);
  return Place(p, m, 192);
}

BOOL GustStreak_Move(WeatherParticle *p, GustWork *w, GustMotion *m, ClActor *) {
  m->x = (s16)(m->x + m->xSpeed + w->windX);
  m->y = (s16)(m->y + m->ySpeed + w->windY);
  return Place(p, m, 160);
}

BOOL GustDriven_Move(WeatherParticle *p, GustWork *w, GustMotion *m, ClActor *) {
  if (w->windX != 0) {
    m->windX = (s16)(m->xSpeed + w->windX);
    m->windY = (s16)(m->ySpeed + w->windY);
  }
  // The drop's own speed is already in windX and windY; adding xSpeed here as the slant kind does
  // would count it twice.
  m->x = (s16)(m->x + m->windX);
  m->y = (s16)(m->y + m->windY);
  return Place(p, m, 192);
}

}  // namespace QZ_NS
