// The rain weathers: drops that may splash, a thunderstorm whose lightning
// flashes the field's light and rolls its thunder after, and rain that the
// wind drives in gusts between lulls.
#include "m1/weather_rain.h"

#include <cstring>

#include "base/machine_mem.h"

#include "host/asset.h"

#include "m1/cl_act.h"
#include "m1/main.h"
#include "m1/snd.h"
#include "m1/weather_snow.h"

namespace QZ_NS {

QZ_MACHDATA u8 LIGHTNING_FLASH_LENGTH[LIGHTNING_SHADES];
QZ_ASSET(QZ_GAME_CODE, "weather_rain_LIGHTNING_FLASH_LENGTH", LIGHTNING_FLASH_LENGTH, "u8")
QZ_MACHDATA s32 GUST_SCALE[GUST_SCALE_COUNT];
QZ_ASSET(QZ_GAME_CODE, "weather_rain_GUST_SCALE", GUST_SCALE, "s32")
QZ_MACHDATA s16 GUST_WIND[GUST_WIND_COUNT][3];
QZ_ASSET(QZ_GAME_CODE, "weather_rain_GUST_WIND", GUST_WIND, "s16*3")
QZ_MACHDATA s32 THUNDER_DROP_SPEED[THUNDER_DROP_SPEED_COUNT];
QZ_ASSET(QZ_GAME_CODE, "weather_rain_THUNDER_DROP_SPEED", THUNDER_DROP_SPEED, "s32")

namespace {

enum : u16 {
  SE_RAIN = 1681,
  SE_STORM = 1680,
  SE_THUNDER = 1682,
  SE_THUNDER_FAR = 1683,
  SE_RUMBLE = 1822,
  SE_GUST = 1823,
  SE_GUST_RISE = 1824,
};
enum : u32 { RAIN = 2, THUNDERSTORM = 6, GUSTY_RAIN = 7 };
enum : s32 { FOG_CLEAR = 32735, FOG_STORM = 32640 };
constexpr s32 kLightningThresholds[3] = {30, 75, 100};

u32 RandomU() { return QJL_RandomLC(0); }
s32 RandomBelow(u32 n) { return (s32)QJL_RandomLC(n); }

template <class W>
static W *WorkOf(WeatherTask *t) {
  return (W *)WeatherOverlay_Work(t, sizeof(W));
}

void SetPixel(WeatherParticle *p, s32 x, s32 y) {
  const s16 pos[2] = {(s16)x, (s16)y};
  WeatherTask_SetParticlePos(p, pos);
}

// The fade-out's end, common to the three: the fog settled (or not ours),
// the spawner at its target, the screen clear.
bool FadedOut(WeatherTask *t, u32 fogMode, bool spawnerAt) {
  return (fogMode == 0 || WeatherTask_IsFogIdle(t)) && spawnerAt && WeatherTask_GetParticleCount(t) == 0;
}

// A timer's step that is true on the frame it goes from 1 to 0.
bool RunsOut(s32 &timer) { return timer > 0 && --timer == 0; }
bool RunsOut(s16 &timer) { return timer > 0 && --timer == 0; }

void Prewarm(WeatherTask *t, WeatherEmitFunc emit, HeapID heap, u32 group) {
  emit(t, 20, heap, 0);
  WeatherTask_PrewarmParticles(t, nullptr, 20, group, 1, 0);
}

}  // namespace

// ---- rain

BOOL Rain_Init(WeatherTask *t, u32 fogMode, HeapID) {
  auto *w = WorkOf<RainWork>(t);
  if (!w) return TRUE;
  WeatherTask_SetupSpawner(t, 1, 8, 2, 0, -4, 2, 1, Rain_AddDrops);
  WeatherTask_InitFog(t, 8, FOG_CLEAR, fogMode);
  w->fadeTimer = 1;
  WeatherTask_SaveCameraPos(t);
  return TRUE;
}

BOOL Rain_FadeIn(WeatherTask *t, u32 fogMode, HeapID heap) {
  auto *w = WorkOf<RainWork>(t);
  if (!w) return TRUE;
  const bool at = WeatherTask_StepSpawner(t, heap);
  if (w->fadeTimer > 0) {
    if (RunsOut(w->fadeTimer)) {
      WeatherTask_ChangeFog(t, 8, 32607, 90, fogMode);
      WeatherOverlay_FadeLight(t, RAIN);
      WeatherTask_PlaySe(t, SE_RAIN);
    }
  } else if (WeatherTask_IsFogIdle(t) && at) {
    return TRUE;
  }
  WeatherOverlay_Scroll(t, nullptr, nullptr);
  return FALSE;
}

BOOL Rain_InitNoFade(WeatherTask *t, u32 fogMode, HeapID heap) {
  if (!WorkOf<RainWork>(t)) return TRUE;
  WeatherTask_SetupSpawner(t, 2, 0, 2, 0, -4, 2, 1, Rain_AddDrops);
  WeatherTask_InitFog(t, 8, 32607, fogMode);
  Prewarm(t, Rain_AddDrops, heap, 10);
  WeatherTask_PlaySe(t, SE_RAIN);
  WeatherOverlay_SetLight(t, RAIN);
  return TRUE;
}

BOOL Rain_Main(WeatherTask *t, u32, HeapID heap) {
  WeatherTask_StepSpawnTimer(t, heap, 0);
  WeatherOverlay_Scroll(t, nullptr, nullptr);
  return FALSE;
}

BOOL Rain_InitFadeOut(WeatherTask *t, u32, HeapID) {
  auto *w = WorkOf<RainWork>(t);
  if (!w) return TRUE;
  WeatherTask_RetargetSpawner(t, 0, 8, 4, -1);
  w->fadeTimer = 1;
  WeatherTask_StopSe(t);
  return TRUE;
}

BOOL Rain_FadeOut(WeatherTask *t, u32 fogMode, HeapID heap) {
  auto *w = WorkOf<RainWork>(t);
  if (!w) return TRUE;
  const bool at = WeatherTask_StepSpawner(t, heap);
  if (w->fadeTimer > 0) {
    if (RunsOut(w->fadeTimer)) WeatherTask_ChangeFogOffset(t, FOG_CLEAR, 50, fogMode);
  } else if (FadedOut(t, fogMode, at)) {
    return TRUE;
  }
  WeatherOverlay_Scroll(t, nullptr, nullptr);
  return FALSE;
}

BOOL Rain_Exit(WeatherTask *t, u32 fogMode, HeapID) { return WeatherOverlay_Exit(t, fogMode); }

void Rain_AddDrops(WeatherTask *t, s32 count, HeapID, u32) {
  WeatherOverlay_AddEach(t, count, [](WeatherParticle *p, s32) {
    auto *d = WeatherOverlay_ParticleWork<RainDropParticle>(p);
    const u32 u = RandomU();
    d->age = 0;
    const s32 k = (s32)(u % 3);
    ClActor_SetAnimFrame(WeatherTask_GetParticleActor(p), (u16)k);
    const s32 b = (s32)(u % 20);
    d->speedY = b + 16 * k + 16 + (k == 2 ? 16 : 0);
    d->speedX = b / 8 + 8 * k + 8 + (k == 2 ? 8 : 0);
    d->phase = 0;
    d->lifetime = (s32)(u & 1) + 1;
    SetPixel(p, (s32)(u & 255) + 15 * k - 72, -96);
    d->speedX *= 2;
    d->speedY *= 2;
    d->splashRoll = RandomBelow(10);
  });
}

// A drop falls, then some splash for a few frames; the splash's timer is
// the drop's age.
void RainDrop_Move(WeatherParticle *p) {
  auto *d = WeatherOverlay_ParticleWork<RainDropParticle>(p);
  if (d->phase == 0) {
    s16 pos[2];
    WeatherTask_GetParticlePos(p, pos);
    d->age += 2;
    if (d->lifetime < d->age) {
      if (d->splashRoll > 6) {
        d->phase = 1;
        d->age = 4;
        ClActor_SetAnimFrame(WeatherTask_GetParticleActor(p), 3);
      } else {
        d->phase = 2;
      }
    }
    SetPixel(p, pos[0] + d->speedX, pos[1] + d->speedY);
  } else if (d->phase == 1) {
    if (d->age-- <= 0) d->phase = 2;
  } else {
    WeatherTask_RemoveParticle(p);
  }
}

// ---- thunderstorm

BOOL Thunder_Init(WeatherTask *t, u32 fogMode, HeapID) {
  auto *w = WorkOf<ThunderWork>(t);
  if (!w) return TRUE;
  Lightning_Init(&w->lightning, 2);
  WeatherTask_SetupSpawner(t, 1, 15, 2, 0, -3, 1, 1, Thunder_AddDrops);
  WeatherTask_InitFog(t, 9, FOG_CLEAR, fogMode);
  w->stage = 0;
  w->stageTimer = 0;
  WeatherTask_SaveCameraPos(t);
  return TRUE;
}

// A fixed strike leads in: the light darkens, flashes with a thunderclap,
// then the fog closes and the rain sets in.
BOOL Thunder_FadeIn(WeatherTask *t, u32 fogMode, HeapID heap) {
  auto *w = WorkOf<ThunderWork>(t);
  if (!w) return TRUE;
  switch (w->stage) {
    case 0:
      WeatherOverlay_FadeLight(t, THUNDERSTORM);
      w->stageTimer = 90;
      w->stage = 1;
      break;
    case 1:
      if (--w->stageTimer < 0) w->stage = 2;
      break;
    case 2:
      WeatherTask_FlashLightOneWay(t, 10438, 8);
      w->stageTimer = 16;
      w->stage = 3;
      break;
    case 3:
      if (--w->stageTimer < 0) {
        WeatherTask_FlashLight(t, 9182, 4, 60);
        WeatherTask_PlaySeDirect(t, SE_THUNDER);
        w->stage = 4;
      }
      break;
    case 4:
      if (!WeatherTask_IsLightFlashing(t)) {
        WeatherTask_ChangeFog(t, 9, FOG_STORM, 80, fogMode);
        w->stageTimer = 48;
        w->stage = 5;
      }
      break;
    default:
      if (RunsOut(w->stageTimer)) {
        WeatherTask_PlaySe(t, SE_STORM);
        WeatherTask_SetBillboardVisible(t, 1, 0);
      }
      if (WeatherTask_StepSpawner(t, heap) && WeatherTask_IsFogIdle(t)) return TRUE;
      break;
  }
  Thunder_ScrollBg(t);
  return FALSE;
}

BOOL Thunder_InitNoFade(WeatherTask *t, u32 fogMode, HeapID heap) {
  if (!WorkOf<ThunderWork>(t)) return TRUE;
  WeatherTask_SetupSpawner(t, 2, 0, 2, 0, -3, 1, 1, Thunder_AddDrops);
  WeatherTask_InitFog(t, 9, FOG_STORM, fogMode);
  Prewarm(t, Thunder_AddDrops, heap, 5);
  WeatherTask_PlaySe(t, SE_STORM);
  WeatherOverlay_SetLight(t, THUNDERSTORM);
  WeatherTask_SetBillboardVisible(t, 1, 0);
  return TRUE;
}

BOOL Thunder_Main(WeatherTask *t, u32, HeapID heap) {
  auto *w = WorkOf<ThunderWork>(t);
  if (!w) return FALSE;
  w->frameCounter = (w->frameCounter + 1) % 300;
  WeatherTask_StepSpawnTimer(t, heap, 0);
  Lightning_Update(&w->lightning, t);
  Thunder_ScrollBg(t);
  return FALSE;
}

BOOL Thunder_InitFadeOut(WeatherTask *t, u32, HeapID) {
  auto *w = WorkOf<ThunderWork>(t);
  if (!w) return TRUE;
  WeatherTask_RetargetSpawner(t, 0, 15, 3, -1);
  w->stageTimer = 1;
  WeatherTask_StopSe(t);
  WeatherTask_SetBillboardVisible(t, 0, 0);
  return TRUE;
}

BOOL Thunder_FadeOut(WeatherTask *t, u32 fogMode, HeapID heap) {
  auto *w = WorkOf<ThunderWork>(t);
  if (!w) return TRUE;
  const bool at = WeatherTask_StepSpawner(t, heap);
  if (w->stageTimer > 0) {
    if (RunsOut(w->stageTimer)) WeatherTask_ChangeFogOffset(t, FOG_CLEAR, 50, fogMode);
  } else if (FadedOut(t, fogMode, at)) {
    return TRUE;
  }
  Thunder_ScrollBg(t);
  return FALSE;
}

BOOL Thunder_Exit(WeatherTask *t, u32 fogMode, HeapID) {
  WeatherOverlay_Exit(t, fogMode);
  if (auto *w = WorkOf<ThunderWork>(t)) Lightning_Exit(&w->lightning);
  return TRUE;
}

void Thunder_AddDrops(WeatherTask *t, s32 count, HeapID, u32) {
  auto *w = WorkOf<ThunderWork>(t);
  if (!w) return;
  // The counter is the work buffer's: kept inside the five factors.
  const s32 factor = THUNDER_DROP_SPEED[(u32)w->frameCounter % 300 / 60];
  WeatherOverlay_AddEach(t, count, [factor](WeatherParticle *p, s32) {
    auto *d = WeatherOverlay_ParticleWork<ThunderDropParticle>(p);
    const u32 u = RandomU();
    const s32 k = (s32)(u % 3);
    ClActor_SetAnimFrame(WeatherTask_GetParticleActor(p), (u16)k);
    const s32 speed = (s32)(u & 15) + 14 * k + 14;
    d->speedX = speed * factor / 10;
    d->speedY = speed * factor / 10;
    d->remove = 0;
    SetPixel(p, (s32)(u % 384) - 128, (s32)(u % 40) - 80);
  });
}

void ThunderDrop_Move(WeatherParticle *p) {
  auto *d = WeatherOverlay_ParticleWork<ThunderDropParticle>(p);
  if (d->remove) {
    WeatherTask_RemoveParticle(p);
    return;
  }
  s16 pos[2];
  WeatherTask_GetParticlePos(p, pos);
  const s32 x = pos[0] + d->speedX, y = pos[1] + d->speedY;
  if (y >= 192) d->remove = 1;
  SetPixel(p, x, y);
}

void Thunder_ScrollBg(WeatherTask *t) {
  s32 dx = 0, dy = 0;
  WeatherOverlay_Scroll(t, &dx, &dy);
  auto *w = WorkOf<ThunderWork>(t);
  if (!w) return;
  w->texOffset = (s16)((w->texOffset + 9) % 256);
  WeatherTask_SetBillboardTexOffsetX(t, -w->texOffset - dx, 0);
  WeatherTask_SetBillboardTexOffsetY(t, dy - w->texOffset, 0);
}

// ---- lightning

void Lightning_Init(Lightning *l, u8 mode) {
  std::memset(l, 0, sizeof *l);
  l->mode = mode;
  l->wait = RandomBelow(3);
}

void Lightning_Exit(Lightning *l) { std::memset(l, 0, sizeof *l); }

u16 Lightning_GetShade(u16 shade) { return (u16)((shade & 31) | (shade & 31) << 5 | 8 << 10); }

namespace {
LightningFlash Flash(u16 fadeIn, u16 back, u16 shade, u16 wait, u16 delay, u16 sound) {
  return {fadeIn, back, shade, wait, delay, sound};
}
u16 LengthOf(u16 shade) { return LIGHTNING_FLASH_LENGTH[shade % LIGHTNING_SHADES]; }

void CountSound(Lightning *l, WeatherTask *t) {
  if (l->soundDelay > 0 && --l->soundDelay == 0) WeatherTask_PlaySeDirect(t, l->soundId);
}
}  // namespace

void Lightning_SetupFlickers(Lightning *l) {
  l->kind = LIGHTNING_FLICKERS;
  l->count = (u16)(1 + RandomBelow(2));
  for (u16 i = 0; i < l->count; i++) {
    const u16 shade = (u16)(18 + RandomBelow(3));
    l->flashes[i] = Flash(4, LengthOf(shade), shade, (u16)(120 + RandomBelow(240)), 28, SE_THUNDER_FAR);
  }
}

void Lightning_SetupBolt(Lightning *l) {
  l->kind = LIGHTNING_BOLT;
  l->count = 1;
  const u16 shade = (u16)(24 + RandomBelow(3));
  l->flashes[0] = Flash(4, LengthOf(shade), shade, (u16)(240 + RandomBelow(300)), 13, SE_THUNDER);
}

void Lightning_SetupForked(Lightning *l) {
  l->kind = LIGHTNING_FORKED;
  l->count = (u16)(2 + RandomBelow(2));
  for (u16 i = 0; i + 1 < l->count; i++) {
    const u16 shade = (u16)(18 + RandomBelow(3));
    l->flashes[i] = Flash(4, 8, shade, (u16)RandomBelow(4), 10, SE_THUNDER_FAR);
  }
  l->flashes[l->count - 1] = Flash(4, LengthOf(30), 30, (u16)(240 + RandomBelow(300)), 10, SE_THUNDER);
}

void Lightning_Update(Lightning *l, WeatherTask *t) {
  switch (l->state) {
    case 0:
      if (--l->wait < 0) l->state = 1;
      return;
    case 1: {
      const s32 draw = RandomBelow(100);
      u32 index = 0;
      while (index < 2 && kLightningThresholds[index] < draw) index++;
      if (l->mode == 0 || (index == 0 && l->mode == 1))
        Lightning_SetupFlickers(l);
      else if (index == 2)
        Lightning_SetupForked(l);
      else
        Lightning_SetupBolt(l);
      l->current = 0;
      l->state = 2;
      return;
    }
    case 2:
      if (l->mode == 2) {
        WeatherTask_FlashLightOneWay(t, 12585, 4);
        l->wait = 10;
        l->state = 3;
      } else {
        l->state = 4;
      }
      return;
    case 3:
      if (l->wait-- <= 1) l->state = 4;
      return;
    case 4: {
      LightningFlash &f = l->flashes[l->current % LIGHTNING_FLASHES_MAX];
      if (l->mode != 0) WeatherTask_FlashLight(t, Lightning_GetShade(f.shade), (s16)f.fadeIn, (s16)f.back);
      l->soundDelay = (s16)f.soundDelay;
      l->soundId = f.sound;
      if (l->mode == 2 && l->current + 1 == l->count) f.wait = (u16)(f.wait / 3);
      if (l->mode == 0) f.wait = (u16)(f.wait * 2);
      l->state = 5;
      return;
    }
    case 5:
      CountSound(l, t);
      if (!WeatherTask_IsLightFlashing(t)) l->state = 6;
      return;
    case 6: {
      CountSound(l, t);
      LightningFlash &f = l->flashes[l->current % LIGHTNING_FLASHES_MAX];
      if (f.wait > 0 && --f.wait > 0) return;
      l->state = ++l->current < l->count ? 4 : 1;
      return;
    }
    default:
      l->state = 1;
      return;
  }
}

// ---- gusty rain

void Gust_ResetRumble(GustyRainWork *w) {
  w->rumbleCounter = 0;
  w->rumbleInterval = (s16)(50 + RandomBelow(16));
}

void Gust_StartLull(WeatherTask *t, GustyRainWork *w, u32 fogMode, BOOL quiet) {
  w->gustState = GUST_LULL;
  w->gustLength = (s16)(RandomU() % 400 + 60);
  w->gustCount = 0;
  if (quiet) return;
  WeatherTask_ChangeFog(t, 9, FOG_STORM, 10, fogMode);
  WeatherTask_SetBillboardVisible(t, 0, 1);
  WeatherTask_PlaySe(t, SE_STORM);
}

void Gust_PlayGustSound(WeatherTask *t, GustyRainWork *w, u32 fogMode, u16 sound) {
  if (fogMode != 0 && w->gustLength == w->gustCount + 24) WeatherTask_PlaySeDirect(t, sound);
}

// Another roll of thunder waits while the gust's own sound still plays.
void Gust_PlayRumble(WeatherTask *t, GustyRainWork *w, u32 fogMode) {
  if (fogMode == 0 || w->gustCount > w->gustLength - 74) return;
  if (++w->rumbleCounter < w->rumbleInterval) return;
  if (QJL_SndIsPlaying(SE_GUST)) {
    w->rumbleCounter = (s16)(w->rumbleInterval - 10);
    return;
  }
  WeatherTask_PlaySeWithVolume(t, SE_RUMBLE, 100 + RandomBelow(27));
  Gust_ResetRumble(w);
}

void Gust_Update(WeatherTask *t, GustyRainWork *w, u32 fogMode, BOOL quiet) {
  switch (w->gustState) {
    case GUST_LULL:
      w->gustCount++;
      Gust_PlayGustSound(t, w, fogMode, SE_GUST);
      if (w->gustCount >= w->gustLength) {
        w->gustState = GUST_RISING;
        w->gustLength = 16;
        w->gustCount = 0;
        if (!quiet) {
          WeatherTask_ChangeFog(t, 9, 32624, 10, fogMode);
          WeatherTask_PlaySe(t, SE_GUST_RISE);
        }
      }
      break;
    case GUST_BLOWING:
      w->gustCount++;
      Gust_PlayGustSound(t, w, fogMode, SE_GUST);
      Gust_PlayRumble(t, w, fogMode);
      if (w->gustCount >= w->gustLength) {
        w->gustState = GUST_FALLING;
        w->gustLength = 16;
        w->gustCount = 0;
        if (!quiet) {
          WeatherTask_SetBillboardVisible(t, 0, 1);
          WeatherTask_SetBillboardScaleX(t, 4096, 0);
          WeatherTask_SetBillboardScaleY(t, 4096, 0);
        }
      }
      break;
    case GUST_RISING:
      if (++w->gustCount >= 16) {
        w->gustState = GUST_BLOWING;
        w->gustLength = (s16)(RandomU() % 400 + 60);
        w->gustCount = 0;
        if (!quiet) {
          WeatherTask_SetBillboardVisible(t, 1, 1);
          WeatherTask_SetBillboardScaleX(t, 2048, 0);
          WeatherTask_SetBillboardScaleY(t, 6144, 0);
        }
      }
      break;
    case GUST_FALLING:
      if (++w->gustCount >= 16) Gust_StartLull(t, w, fogMode, quiet);
      break;
    default:
      break;
  }
  switch (w->gustState) {
    case GUST_LULL: {
      const bool ending = w->gustLength - w->gustCount < 9;
      w->windX = ending ? 160 : 0;
      w->windY = ending ? 16 : 0;
      break;
    }
    case GUST_BLOWING: {
      const s16 *wind = GUST_WIND[(w->gustCount % 72) * 6 / 72];
      w->windX = wind[0];
      w->windY = wind[1];
      w->scale = GUST_SCALE[(w->gustCount % 224) * 14 / 224];
      break;
    }
    case GUST_RISING:
    case GUST_FALLING:
      w->windX = 160;
      w->windY = 16;
      w->scale = 2048;
      break;
    default:
      break;
  }
}

void Gust_ScrollBgs(WeatherTask *t, GustyRainWork *w) {
  s32 dx = 0, dy = 0;
  WeatherOverlay_Scroll(t, &dx, &dy);
  const auto step = [](s16 &v, s32 by) { v = (s16)((v + by) % 256); };
  if (w->windX != 0) {
    step(w->tex0X, 9);
    step(w->tex0Y, 3);
    step(w->tex1X, 9);
    step(w->tex1Y, 2);
  } else {
    step(w->tex0X, 3);
    step(w->tex0Y, 8);
  }
  WeatherTask_SetBillboardTexOffsetX(t, -w->tex0X - dx, 0);
  WeatherTask_SetBillboardTexOffsetY(t, dy - w->tex0Y, 0);
  WeatherTask_SetBillboardTexOffsetX(t, -w->tex1X - dx, 1);
  WeatherTask_SetBillboardTexOffsetY(t, dy - w->tex1Y, 1);
  WeatherTask_SetBillboardScaleX(t, w->scale, 1);
  WeatherTask_SetBillboardScaleY(t, w->scale, 1);
}

namespace {
void StartSprite(WeatherParticle *p, GustParticle *g, s32 x, s32 y) {
  SetPixel(p, x, y);
  g->posX = (s16)(8 * x);
  g->posY = (s16)(8 * y);
  ClActor *actor = WeatherTask_GetParticleActor(p);
  ClActor_SetSequence(actor, (u16)g->kind);
  ClActor_SetAutoAnim(actor, TRUE);
  ClActor_SetAutoAnimSpeed(actor, 8192);
}

// Moves by the step in eighths; true once off the screen's right or bottom.
bool Step(WeatherParticle *p, GustParticle *g, s32 sx, s32 sy, s32 bottom) {
  g->posX = (s16)(g->posX + sx);
  g->posY = (s16)(g->posY + sy);
  const s32 x = g->posX / 8, y = g->posY / 8;
  SetPixel(p, x, y);
  return x >= 256 || y >= bottom;
}

typedef void (*GustStartFunc)(WeatherParticle *, GustParticle *);
typedef BOOL (*GustMoveFunc)(WeatherParticle *, GustParticle *);
QZ_MACHDATA GustStartFunc sGustStarts[GUST_KINDS] = {GustSlant_Init, GustStreak_Init, GustDriven_Init};
QZ_MACHDATA GustMoveFunc sGustMoves[GUST_KINDS] = {GustSlant_Move, GustStreak_Move, GustDriven_Move};
}  // namespace

void GustSlant_Init(WeatherParticle *p, GustParticle *g) {
  const u32 u = RandomU();
  const s32 v = (s32)(u % 24);
  g->speedX = (s16)(v + 16);
  g->speedY = (s16)(v + 8);
  g->keptX = g->work->windX;
  g->keptY = g->work->windY;
  StartSprite(p, g, (s32)(u & 7) - 8, (s32)(u % 160) - 16);
}

void GustStreak_Init(WeatherParticle *p, GustParticle *g) {
  const u32 u = RandomU();
  const s32 w = (s32)(u % 43);
  g->speedX = (s16)(w + 86);
  g->speedY = (s16)(2 * w + 258);
  StartSprite(p, g, (s32)(u % 336) - 80, (s32)(u % 40) - 80);
}

void GustDriven_Init(WeatherParticle *p, GustParticle *g) {
  const u32 u = RandomU();
  const s32 v = (s32)(u % 24);
  g->speedX = (s16)(v + 80);
  g->speedY = (s16)(v + 14);
  g->keptX = (s16)(g->speedX + g->work->windX);
  g->keptY = (s16)(g->speedY + g->work->windY);
  StartSprite(p, g, (s32)(u & 7) - 8, (s32)(u % 160) - 16);
}

BOOL GustSlant_Move(WeatherParticle *p, GustParticle *g) {
  if (g->work->windX != 0) {
    g->keptX = g->work->windX;
    g->keptY = g->work->windY;
  }
  return Step(p, g, g->speedX + g->keptX, g->speedY + g->keptY, 192);
}

BOOL GustStreak_Move(WeatherParticle *p, GustParticle *g) {
  return Step(p, g, g->speedX + g->work->windX, g->speedY + g->work->windY, 160);
}

BOOL GustDriven_Move(WeatherParticle *p, GustParticle *g) {
  if (g->work->windX != 0) {
    g->keptX = (s16)(g->speedX + g->work->windX);
    g->keptY = (s16)(g->speedY + g->work->windY);
  }
  return Step(p, g, g->keptX, g->keptY, 192);
}

void GustParticle_Move(WeatherParticle *p) {
  auto *g = WeatherOverlay_ParticleWork<GustParticle>(p);
  if (g->kind < 0 || g->kind >= GUST_KINDS || !g->work || sGustMoves[g->kind](p, g)) WeatherTask_RemoveParticle(p);
}

void Gust_AddParticles(WeatherTask *t, s32 count, HeapID, u32) {
  auto *w = WorkOf<GustyRainWork>(t);
  if (!w || w->gustState == GUST_NONE) return;
  const u32 u = RandomU();
  if (w->gustState == GUST_BLOWING && (u & 1)) return;
  s16 kind = GUST_STREAK;
  if (w->gustState == GUST_BLOWING)
    kind = u % 100 > 50 ? GUST_SLANTED : GUST_DRIVEN;
  else if (w->gustState != GUST_LULL)
    kind = u % 100 > 80 ? GUST_DRIVEN : GUST_STREAK;
  WeatherOverlay_AddEach(t, count, [w, kind](WeatherParticle *p, s32) {
    auto *g = WeatherOverlay_ParticleWork<GustParticle>(p);
    g->kind = kind;
    g->work = w;
    sGustStarts[kind](p, g);
  });
}

BOOL GustyRain_Init(WeatherTask *t, u32 fogMode, HeapID) {
  auto *w = WorkOf<GustyRainWork>(t);
  if (!w) return TRUE;
  WeatherTask_SetupSpawner(t, 1, 4, 1, 1, -4, 1, 1, Gust_AddParticles);
  WeatherTask_InitFog(t, 9, FOG_CLEAR, fogMode);
  WeatherTask_SaveCameraPos(t);
  Gust_ResetRumble(w);
  return TRUE;
}

BOOL GustyRain_FadeIn(WeatherTask *t, u32 fogMode, HeapID heap) {
  auto *w = WorkOf<GustyRainWork>(t);
  if (!w) return TRUE;
  switch (w->stage) {
    case 0:
      WeatherOverlay_FadeLight(t, GUSTY_RAIN);
      w->stageTimer = 90;
      w->stage = 1;
      break;
    case 1:
      if (w->stageTimer-- <= 1) {
        Gust_StartLull(t, w, fogMode, TRUE);
        w->gustLength = 120;
        w->stageTimer = 8;
        w->stage = 2;
      }
      break;
    default:
      if (RunsOut(w->stageTimer)) {
        WeatherTask_PlaySe(t, SE_STORM);
        WeatherTask_SetBillboardVisible(t, 1, 0);
        WeatherTask_ChangeFog(t, 9, FOG_STORM, 10, fogMode);
      }
      if (WeatherTask_StepSpawner(t, heap) && WeatherTask_IsFogIdle(t) && w->stageTimer < 1) return TRUE;
      break;
  }
  Gust_Update(t, w, fogMode, FALSE);
  Gust_ScrollBgs(t, w);
  return FALSE;
}

BOOL GustyRain_InitNoFade(WeatherTask *t, u32 fogMode, HeapID heap) {
  auto *w = WorkOf<GustyRainWork>(t);
  if (!w) return TRUE;
  WeatherTask_SetupSpawner(t, 1, 1, 1, 1, -4, 1, 1, Gust_AddParticles);
  WeatherTask_InitFog(t, 9, FOG_STORM, fogMode);
  Prewarm(t, Gust_AddParticles, heap, 5);
  WeatherTask_PlaySe(t, SE_STORM);
  Gust_StartLull(t, w, fogMode, FALSE);
  WeatherTask_SetBillboardVisible(t, 1, 0);
  WeatherOverlay_SetLight(t, GUSTY_RAIN);
  return TRUE;
}

BOOL GustyRain_Main(WeatherTask *t, u32 fogMode, HeapID heap) {
  auto *w = WorkOf<GustyRainWork>(t);
  if (!w) return FALSE;
  WeatherTask_StepSpawnTimer(t, heap, 0);
  Gust_Update(t, w, fogMode, FALSE);
  Gust_ScrollBgs(t, w);
  return FALSE;
}

BOOL GustyRain_InitFadeOut(WeatherTask *t, u32 fogMode, HeapID) {
  if (!WorkOf<GustyRainWork>(t)) return TRUE;
  WeatherTask_RetargetSpawner(t, 0, 4, 4, -1);
  WeatherTask_StopSe(t);
  WeatherTask_ChangeFogOffset(t, FOG_CLEAR, 50, fogMode);
  WeatherTask_SetBillboardVisible(t, 0, 0);
  WeatherTask_SetBillboardVisible(t, 0, 1);
  return TRUE;
}

BOOL GustyRain_FadeOut(WeatherTask *t, u32 fogMode, HeapID heap) {
  auto *w = WorkOf<GustyRainWork>(t);
  if (!w) return TRUE;
  if (FadedOut(t, fogMode, WeatherTask_StepSpawner(t, heap))) return TRUE;
  Gust_Update(t, w, fogMode, TRUE);
  Gust_ScrollBgs(t, w);
  return FALSE;
}

BOOL GustyRain_Exit(WeatherTask *t, u32 fogMode, HeapID) { return WeatherOverlay_Exit(t, fogMode); }

}  // namespace QZ_NS
