// One weather's task. Every resource is made when the weather starts: its
// 32 particle actors stay hidden until a stage function links one into the
// ring, so a running weather allocates nothing per frame.
#include <cstdlib>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"
#include "g3d/g3d_glb.h"
#include "host/asset.h"

#include "m1/cl_act.h"
#include "m1/field_3d_bg.h"
#include "m1/field_camera.h"
#include "m1/field_fog.h"
#include "m1/field_light.h"
#include "m1/field_snd.h"
#include "m1/field_weather.h"
#include "m1/g3d_camera.h"
#include "m1/snd.h"

namespace QZ_NS {

QZ_MACHDATA char weather_task_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "weather_task_sFileName", weather_task_sFileName, "u8")
// Phase by task state.
QZ_MACHDATA u8 weather_task_sStagePhases[WEATHER_TASK_STATE_COUNT];
QZ_ASSET(QZ_GAME_CODE, "weather_task_sStagePhases", weather_task_sStagePhases, "u8")
// How a particle's actor is made.
QZ_MACHDATA ClActorSetup weather_task_sParticleSetup;
QZ_ASSET(QZ_GAME_CODE, "weather_task_sParticleSetup", weather_task_sParticleSetup, "s16*2,u16,u8*2")

namespace {

// The mode byte holds the fade flag in its high four bits and the stage argument in its low four.
// Fading with argument 2 is stored as 0x12.
enum : u8 { FADE_SHIFT = 4, STAGE_MASK = 0x0F, FOG_ALPHA_FULL = 31, BILLBOARD_ALPHA_FULL = 31 };
constexpr s32 WRAP_X = 320, WRAP_Y = 256, WRAP_LOW = -64;
constexpr FX_fx32 JUMP_X = 0x3E8000, JUMP_Z = 0x64000;  // 1000.0 and 100.0
constexpr s32 FX_BITS = 12;
constexpr FX_fx32 ONE = 1 << FX_BITS;

u32 StageArg(const WeatherTask *t) { return t->mode & STAGE_MASK; }
bool Fades(const WeatherTask *t) { return (t->mode >> FADE_SHIFT) != 0; }
// A stage argument above 15 loses its upper bits here, so stage functions see 0 to 15.
u8 ModeOf(BOOL fade, u32 stageArg) { return (u8)(((fade ? 1u : 0u) << FADE_SHIFT) | (stageArg & STAGE_MASK)); }

// A missing stage function counts as done.
bool Stage(WeatherTask *t, WeatherStageFunc f, HeapID heap) { return !f || f(t, StageArg(t), heap); }

// Null covers a task without an owner, an index out of range and an empty slot alike, so callers
// need one test.
Field3DBG *Billboard(WeatherTask *t, u32 index) {
  return t->owner && index < WEATHER_BILLBOARD_COUNT ? t->owner->billboards[index] : nullptr;
}

void LoadSprites(WeatherTask *t, HeapID heap) {
  const WeatherDesc &d = *t->desc;
  // Also opens the archive for LoadBillboards, which reads from t->arc. This function therefore
  // has to run first, even for a weather without sprites.
  if (d.hasSprites || d.billboardCount) t->arc = QJL_ArcSysCreateFileHandle(d.archive, heap);
  // Sprites only feed the particle actors: none without their unit.
  if (!d.hasSprites || !t->arc || !t->unit) return;
  // A negative slot means the load failed. Zero is a valid slot, which is why spritesLoaded, not
  // the slot numbers, says whether there is anything to free.
  const s32 chars = ClActSys_LoadChars(t->arc, d.charFile, FALSE, CLACT_VRAM_MAIN, heap);
  const s32 pltt = ClActSys_LoadPlttRange(t->arc, d.plttFile, CLACT_VRAM_MAIN, 0, 0, 1, heap);
  const s32 cells = ClActSys_LoadCellAnims(t->arc, d.cellFile, d.animFile, heap);
  if (chars >= 0 && pltt >= 0 && cells >= 0) {
    t->charSlot = (u16)chars;
    t->plttSlot = (u16)pltt;
    t->cellSlot = (u16)cells;
    t->spritesLoaded = 1;
    return;
  }
  // Half a set makes no actor: the weather runs without particles.
  if (chars >= 0) ClActSys_FreeChars((u32)chars);
  if (pltt >= 0) ClActSys_FreePltt((u32)pltt);
  if (cells >= 0) ClActSys_FreeCellAnims((u32)cells);
}

void LoadBillboards(WeatherTask *t, HeapID heap) {
  const u32 count = t->desc->billboardCount;
  for (u32 i = 0; t->arc && i < count && i < WEATHER_BILLBOARD_COUNT; i++) {
    Field3DBG *bb = Billboard(t, i);
    if (!bb) continue;
    // The descriptor is shared and const, so the alpha is set on a copy.
    Field3DBGTexSetup setup = t->desc->billboards[i];
    setup.alpha = BILLBOARD_ALPHA_FULL;
    Field3DBG_LoadBillboardTexture(bb, t->arc, &setup, heap);
    // Loaded but hidden: a stage function decides when the billboard shows. The in-use mark below
    // limits the later freeing to slots this weather filled.
    Field3DBG_SetBillboardVisible(bb, 0);
    Field3DBG_SetBillboardPolygonId(bb, WEATHER_BILLBOARD_POLY_ID);
    t->billboardInUse[i] = 1;
  }
}

void MakeParticles(WeatherTask *t, HeapID heap) {
  t->work = t->desc->workSize ? QJL_HeapAllocate(heap, t->desc->workSize, TRUE, weather_task_sFileName, __LINE__) : nullptr;
  for (WeatherParticle &p : t->particles) {
    // The back pointer is set even when no actor follows, since WeatherTask_RemoveParticle finds
    // its task through it. Slots without an actor simply stay out of use.
    p.task = t;
    if (!t->spritesLoaded || !t->unit) continue;
    p.actor = ClActor_Create(t->unit, t->charSlot, t->plttSlot, t->cellSlot, &weather_task_sParticleSetup, 0, heap);
    if (!p.actor) continue;
    ClActor_SetVisible(p.actor, FALSE);
    ClActor_SetDrawAnim(p.actor, FALSE);
  }
}

void FreeBillboards(WeatherTask *t) {
  for (u32 i = 0; i < WEATHER_BILLBOARD_COUNT; i++) {
    if (!t->billboardInUse[i]) continue;
    if (Field3DBG *bb = Billboard(t, i)) {
      Field3DBG_FreeBillboardTexture(bb);
      Field3DBG_SetBillboardVisible(bb, 0);
    }
    t->billboardInUse[i] = 0;
  }
}

void FreeResources(WeatherTask *t) {
  if (t->spritesLoaded) {
    ClActSys_FreeChars(t->charSlot);
    ClActSys_FreePltt(t->plttSlot);
    ClActSys_FreeCellAnims(t->cellSlot);
    t->spritesLoaded = 0;
  }
  if (t->arc) QJL_ArcToolFree(t->arc);
  t->arc = nullptr;
}

void FreeEverything(WeatherTask *t) {
  // The actors go first because they draw from the characters, palette and cells that
  // FreeResources gives back.
  WeatherTask_FreeParticles(t);
  FreeBillboards(t);
  FreeResources(t);
}

// The second half of a depth-shift change: out of the far offset to the
// queued place, once the first half has run out.
void RunQueuedFog(WeatherTask *t) {
  // While the first half is still sliding this waits, and WeatherTask_IsFogIdle keeps answering
  // FALSE because of the queued flag.
  if (!t->fogQueued || !t->fog || FieldFog_IsAnimationRunning(t->fog)) return;
  FieldFog_AnimateEx(t->fog, WEATHER_FOG_FAR, t->fogQueuedOffset, t->fogQueuedShift, t->fogQueuedShift,
                     t->fogQueuedFrames);
  t->fogQueued = 0;
}

void PlayThrough(WeatherTask *t, u16 id) {
  if (t->seViaAmbience && t->sound)
    FieldSnd_PlayAmbience(t->sound, id);
  else
    QJL_SndSEPlay(id);
}

void ResumeWaitingSe(WeatherTask *t) {
  // A sound asked for while the sound loader was busy starts on the first update that finds the
  // loader free.
  if (t->seState != WEATHER_SE_WAITING || QJL_SndIsLoadThreadRunning()) return;
  t->seState = WEATHER_SE_PLAYING;
  PlayThrough(t, t->seId);
}

// The pixels a camera move of `delta` makes at distance `dist`, for a
// screen of `pixels` along the axis whose projection term is `m`.
FX_fx32 ScreenShift(FX_fx32 delta, FX_fx32 dist, FX_fx32 m, s32 pixels) {
  // At distance dist the view spans 2 * dist / m. With dist 100, m 2 and 256 pixels, a pixel
  // covers 100 / 256 = 0.390625, so a move of 1.0 is 2.56 pixels. A zero divisor gives no shift.
  if (!m) return 0;
  const FX_fx32 span = FX_Div(2 * dist, m);
  const FX_fx32 perPixel = FX_Div(span, pixels * ONE);
  if (!perPixel) return 0;
  const FX_fx32 shift = FX_Div(std::abs(delta), perPixel);
  // The caller drops the fraction with an arithmetic shift, which rounds down. Adding one first
  // brings negative moves toward zero: 2.5 pixels back becomes 1 - 2.5 = -1.5, which shifts to -2.
  return delta < 0 ? ONE - shift : shift;
}

}  // namespace

// ---- life cycle

namespace {
// What the task is given at creation and keeps through every reset.
void Bind(WeatherTask *t, ClActUnit *unit, FieldCamera *camera, FieldLight *light, FieldFog *fog,
          FieldFogCtrl *fogCtrl, FieldWeather *owner, FieldSnd *sound, u16 season) {
  // Wipes everything, the state, ring, spawner and queued fog included. Anything that must survive
  // has to come in as an argument.
  std::memset(t, 0, sizeof *t);
  t->unit = unit;
  t->camera = camera;
  t->light = light;
  t->fog = fog;
  t->fogCtrl = fogCtrl;
  t->owner = owner;
  t->sound = sound;
  t->season = season;
}
}  // namespace

WeatherTask *WeatherTask_Create(ClActUnit *unit, FieldCamera *camera, FieldLight *light, FieldFog *fog,
                                FieldFogCtrl *fogCtrl, FieldWeather *owner, FieldSnd *sound, u32 season, HeapID heap) {
  auto *t = (WeatherTask *)QJL_HeapAllocate(heap, sizeof(WeatherTask), TRUE, weather_task_sFileName, __LINE__);
  Bind(t, unit, camera, light, fog, fogCtrl, owner, sound, (u16)season);
  return t;
}

void WeatherTask_Delete(WeatherTask *t) {
  if (!t) return;
  // Releases actors, textures and archive while the task can still reach them.
  WeatherTask_ForceEnd(t);
  QJL_HeapFree(t);
}

void WeatherTask_Reset(WeatherTask *t) {
  // Copied out first because Bind clears the task before it stores its arguments.
  ClActUnit *unit = t->unit;
  FieldCamera *camera = t->camera;
  FieldLight *light = t->light;
  FieldFog *fog = t->fog;
  FieldFogCtrl *ctrl = t->fogCtrl;
  FieldWeather *owner = t->owner;
  FieldSnd *sound = t->sound;
  Bind(t, unit, camera, light, fog, ctrl, owner, sound, t->season);
}

void WeatherTask_Start(WeatherTask *t, const WeatherDesc *desc, u32 loadMode, BOOL fade, u32 stageArg,
                       BOOL useAmbience) {
  if (!t || !desc) return;
  // The descriptor is kept by pointer, so it has to stay valid until the weather has been freed.
  // Nothing is released here: an earlier weather must have ended before a new one starts.
  t->desc = desc;
  t->loadMode = (u8)loadMode;
  t->mode = ModeOf(fade, stageArg);
  t->seViaAmbience = useAmbience ? 1 : 0;
  // Mode 0 loads everything in one update. Any other mode spreads sprites, billboards and
  // particles over three updates, so that no single frame carries all the loading.
  t->state = loadMode == 0 ? WTS_LOAD_ONCE : WTS_LOAD_RESOURCES;
}

void WeatherTask_RequestEnd(WeatherTask *t, BOOL fade, u32 stageArg) {
  if (!t || t->state == WTS_NONE) return;
  const u32 phase = WeatherTask_GetPhase(t);
  // A second request is ignored once the ending has begun, so it can't restart the fade-out or
  // change its stage argument.
  if (phase == WEATHER_PHASE_ENDING || phase == WEATHER_PHASE_FREEING) return;
  t->mode = ModeOf(fade, stageArg);
  // Relies on the order of the state values. A weather still loading or about to init has nothing
  // to fade, so it goes straight to exit whatever the caller asked for.
  t->state = t->state > WTS_INIT && fade ? WTS_INIT_FADE_OUT : WTS_EXIT;
}

void WeatherTask_ForceEnd(WeatherTask *t) {
  if (!t || t->state == WTS_NONE) return;
  // Past WTS_EXIT the exit function has already had its turn in WeatherTask_Update and must not
  // run twice.
  if (t->state <= WTS_EXIT && t->desc && t->desc->exit) t->desc->exit(t, StageArg(t), 0);
  FreeEverything(t);
  WeatherTask_Reset(t);
}

u8 WeatherTask_GetStagePhase(u32 state) {
  return state < WEATHER_TASK_STATE_COUNT ? weather_task_sStagePhases[state] : (u8)WEATHER_PHASE_STOPPED;
}

u32 WeatherTask_GetPhase(const WeatherTask *t) { return t ? WeatherTask_GetStagePhase(t->state) : 0; }

// Advances the weather by at most one state per call. Stage functions run before the particle
// moves, so a particle emitted in this update also gets its first move in it.
void WeatherTask_Update(WeatherTask *t, HeapID heap) {
  if (!t) return;
  RunQueuedFog(t);
  // The switch works on this copy, so a state set below takes effect on the next call.
  const u8 state = t->state;
  if (state >= WTS_INIT && state <= WTS_FADE_OUT) ResumeWaitingSe(t);
  switch (state) {
  case WTS_LOAD_ONCE:
    LoadSprites(t, heap);
    LoadBillboards(t, heap);
    MakeParticles(t, heap);
    t->started = 1;
    t->state = WTS_INIT;
    return;
  case WTS_LOAD_RESOURCES:
    LoadSprites(t, heap);
    t->state = WTS_LOAD_BILLBOARDS;
    return;
  case WTS_LOAD_BILLBOARDS:
    LoadBillboards(t, heap);
    t->state = WTS_LOAD_PARTICLES;
    return;
  case WTS_LOAD_PARTICLES:
    MakeParticles(t, heap);
    t->state = WTS_INIT;
    return;
  case WTS_INIT:
    t->started = 1;
    // An init that returns FALSE is called again on the next update. Both ways on pass through
    // init, so a no-fade start can build on what it set up.
    if (Stage(t, t->desc->init, heap)) t->state = Fades(t) ? WTS_FADE_IN : WTS_INIT_NO_FADE;
    return;
  case WTS_FADE_IN:
    if (Stage(t, t->desc->fadeIn, heap)) t->state = WTS_MAIN;
    WeatherTask_UpdateParticles(t);
    return;
  case WTS_INIT_NO_FADE:
    if (Stage(t, t->desc->initNoFade, heap)) t->state = WTS_MAIN;
    return;
  case WTS_MAIN:
    // The result is ignored: the main stage lasts until WeatherTask_RequestEnd or
    // WeatherTask_ForceEnd changes the state.
    Stage(t, t->desc->main, heap);
    WeatherTask_UpdateParticles(t);
    return;
  case WTS_INIT_FADE_OUT:
    if (Stage(t, t->desc->initFadeOut, heap)) t->state = WTS_FADE_OUT;
    WeatherTask_UpdateParticles(t);
    return;
  case WTS_FADE_OUT:
    if (Stage(t, t->desc->fadeOut, heap)) t->state = WTS_EXIT;
    WeatherTask_UpdateParticles(t);
    return;
  case WTS_EXIT:
    // A weather ended while its resources were still loading in steps has not been through init,
    // so its exit function is skipped.
    if (t->started) Stage(t, t->desc->exit, heap);
    t->state = WTS_FREE;
    return;
  case WTS_FREE:
    FreeEverything(t);
    WeatherTask_Reset(t);
    return;
  default: return;
  }
}

// Also ends the looping sound, which belongs to the particles' weather.
void WeatherTask_FreeParticles(WeatherTask *t) {
  WeatherTask_StopSe(t);
  for (WeatherParticle &p : t->particles) {
    if (p.actor) ClActor_Delete(p.actor);
    p.actor = nullptr;
    p.prev = p.next = nullptr;
  }
  t->first = nullptr;
  t->particleCount = 0;
  // The buffer goes after the particles are unlinked, because a particle's own data may point into
  // it.
  if (t->work) QJL_HeapFree(t->work);
  t->work = nullptr;
}

// One round from the first particle; each successor is read before the
// move, which may remove its particle. The round is counted, so a first
// particle that removes itself does not end it early.
void WeatherTask_UpdateParticles(WeatherTask *t) {
  const WeatherMoveFunc move = t->desc ? t->desc->move : nullptr;
  if (!move) return;
  WeatherParticle *p = t->first;
  // The count is taken once, before the moves. A move may remove its own particle but no other,
  // because the successor read below must still be linked when its turn comes.
  for (s32 left = t->particleCount; left > 0 && p && t->first; left--) {
    WeatherParticle *after = p->next;
    move(p);
    p = after;
  }
}

// ---- particles

void *WeatherTask_GetWorkBuffer(WeatherTask *t) { return t->work; }

// A slot whose actor could not be made is never handed out.
WeatherParticle *WeatherTask_AddParticle(WeatherTask *t) {
  WeatherParticle *p = nullptr;
  for (u32 i = 0; i < WEATHER_PARTICLE_MAX && !p; i++)
    if (!t->particles[i].prev && t->particles[i].actor) p = &t->particles[i];
  if (!p) return nullptr;
  if (WeatherParticle *head = t->first) {
    // The gap between the last particle and the first is the end of the ring, so the newest
    // particle is moved last and t->first stays the oldest.
    p->next = head;
    p->prev = head->prev;
    head->prev->next = p;
    head->prev = p;
  } else {
    p->prev = p->next = p;
    t->first = p;
  }
  t->particleCount++;
  ClActor_SetVisible(p->actor, TRUE);
  return p;
}

void WeatherTask_RemoveParticle(WeatherParticle *p) {
  // Removing an unlinked particle does nothing, so the count can't be lowered twice for the same
  // one.
  if (!p || !p->prev) return;
  WeatherTask *t = p->task;
  // Has to come before the links are cleared. A particle whose next is itself was the last one,
  // and the ring becomes empty.
  if (t->first == p) t->first = p->next != p ? p->next : nullptr;
  p->next->prev = p->prev;
  p->prev->next = p->next;
  p->prev = p->next = nullptr;
  t->particleCount--;
  ClActor_SetVisible(p->actor, FALSE);
}

s32 WeatherTask_GetParticleCount(const WeatherTask *t) { return t->particleCount; }
void *WeatherTask_GetParticleWork(WeatherParticle *p) { return p->work; }
ClActor *WeatherTask_GetParticleActor(WeatherParticle *p) { return p->actor; }

void WeatherTask_GetParticlePos(WeatherParticle *p, s16 *out) { ClActor_GetSurfacePos(p->actor, &out[0], &out[1], 0); }
void WeatherTask_SetParticlePos(WeatherParticle *p, const s16 *pos) { ClActor_SetSurfacePos(p->actor, pos[0], pos[1], 0); }

void WeatherTask_SetParticlePosWrapped(WeatherParticle *p, const s16 *pos) {
  s32 x = pos[0], y = pos[1];
  // 320 itself stays, 321 becomes 1, and -65 becomes 255. Below the range a single turn is added,
  // while above it the remainder takes off as many as needed.
  x = x > WRAP_X ? x % WRAP_X : x < WRAP_LOW ? x + WRAP_X : x;
  y = y > WRAP_Y ? y % WRAP_Y : y < WRAP_LOW ? y + WRAP_Y : y;
  const s16 wrapped[2] = {(s16)x, (s16)y};
  WeatherTask_SetParticlePos(p, wrapped);
}

// ---- spawner

void WeatherTask_SetupSpawner(WeatherTask *t, u16 value, s16 interval, s16 targetValue, s16 targetInterval,
                              s16 intervalStep, s16 ticksPerStep, s32 valueStep, WeatherEmitFunc emit) {
  WeatherSpawner &s = t->spawner;
  // Clearing also zeroes the timer and the step counter, so the next tick emits at once.
  s = WeatherSpawner{};
  s.task = t;
  s.value = value;
  s.interval = interval;
  s.targetValue = targetValue;
  s.targetInterval = targetInterval;
  s.intervalStep = intervalStep;
  s.ticksPerStep = ticksPerStep;
  s.valueStep = valueStep;
  s.emit = emit;
}

void WeatherTask_RetargetSpawner(WeatherTask *t, s32 targetValue, s32 targetInterval, s32 intervalStep,
                                 s32 valueStep) {
  WeatherSpawner &s = t->spawner;
  // The casts keep targets and interval step within 0 to 255, so after a retarget the interval can
  // only grow or hold. Only valueStep may be negative. The timer, step counter and emit function
  // carry on unchanged.
  s.targetValue = (u8)targetValue;
  s.targetInterval = (u8)targetInterval;
  s.intervalStep = (u8)intervalStep;
  s.valueStep = valueStep;
}

// Ramps the interval and the value while emitting. The result tells whether the interval has
// arrived; the value may still be on its way.
BOOL WeatherTask_TickSpawner(WeatherTask *t, HeapID heap) {
  WeatherSpawner &s = t->spawner;
  bool intervalAt = true;
  if (s.intervalStep != 0) {
    intervalAt = s.intervalStep > 0 ? s.interval >= s.targetInterval : s.targetInterval >= s.interval;
    // Pins an overshoot to the target: stepping from 18 by -3 toward 16 gives 15, which is put
    // back to 16.
    if (intervalAt) s.interval = s.targetInterval;
  }
  bool valueAt = true;
  if (s.valueStep != 0) {
    // Read as signed so that a value stepped below zero is seen as such: 1 - 2 is stored as
    // 0xFFFF, reads as -1, and is pinned to a target of 0.
    const s32 value = (s16)s.value;
    valueAt = s.valueStep > 0 ? value >= s.targetValue : s.targetValue >= value;
    if (valueAt) s.value = (u16)s.targetValue;
  }
  if (--s.timer >= 1) return intervalAt;
  if (s.emit) s.emit(t, (s16)s.value, heap, 0);
  // The timer takes the interval before it is stepped, so a change shows one emission later.
  // Starting at 8 with a step of -4 and a target of 1, the waits are 8, 4, 1.
  s.timer = s.interval;
  if (!intervalAt) s.interval = (s16)(s.interval + s.intervalStep);
  if (!valueAt && ++s.ticks >= s.ticksPerStep) {
    s.ticks = 0;
    s.value = (u16)(s.value + s.valueStep);
  }
  return intervalAt;
}

BOOL WeatherTask_StepSpawner(WeatherTask *t, HeapID heap) { return WeatherTask_TickSpawner(t, heap); }

BOOL WeatherTask_TickSpawnTimer(WeatherTask *t, HeapID heap, u32 argument) {
  WeatherSpawner &s = t->spawner;
  // The plain timer, without ramps. TRUE is returned on the very call that emitted, so a caller
  // can add something to that emission.
  if (--s.timer > 0) return FALSE;
  if (s.emit) s.emit(t, (s16)s.value, heap, argument);
  s.timer = s.interval;
  return TRUE;
}

BOOL WeatherTask_StepSpawnTimer(WeatherTask *t, HeapID heap, u32 argument) {
  return WeatherTask_TickSpawnTimer(t, heap, argument);
}

// Later particles are moved further along so the screen starts full.
void WeatherTask_PrewarmParticles(WeatherTask *t, WeatherPrewarmFunc create, u32 count, u32 group, u32 step,
                                  u32 argument) {
  if (create) create(t, count, argument, group);
  const WeatherMoveFunc move = t->desc ? t->desc->move : nullptr;
  WeatherParticle *p = t->first;
  u32 advance = 0;
  for (u32 i = 0; i < count && p; i++) {
    WeatherParticle *after = p->next;
    // A move may remove its particle. Its prev is then null and the remaining moves are skipped;
    // the successor was read beforehand for the same reason.
    for (u32 k = 0; move && k < advance && p->prev; k++) move(p);
    // With group 1 and step 18, particles 0 and 1 are not moved, particle 2 gets 18 moves,
    // particle 3 gets 36, and particle 19 gets 324.
    if (group && i >= group && i % group == 0) advance += step;
    if (!t->first || after == t->first) break;
    p = after;
  }
}

// ---- fog

void WeatherTask_InitFog(WeatherTask *t, u32 depthShift, s32 offset, u32 stageArg) {
  // Any other stage argument leaves the fog as it is, so a weather that shares the screen doesn't
  // reset it.
  if (stageArg != WEATHER_STAGE_ALONE || !t->fog) return;
  FieldFog_SetAlphaMode(t->fog, 0);
  FieldFog_SetAlpha(t->fog, FOG_ALPHA_FULL);
  FieldFog_SetDepthShift(t->fog, depthShift);
  FieldFog_SetOffset(t->fog, offset);
  FieldFog_SetDefaultTable(t->fog);
  FieldFog_SetEnabled(t->fog, TRUE);
}

void WeatherTask_DisableFog(WeatherTask *t, u32 stageArg) {
  if (stageArg == WEATHER_STAGE_ALONE && t->fog) FieldFog_SetEnabled(t->fog, FALSE);
}

// A new depth shift can't slide: the fog goes out to the far offset at the
// old shift first, then comes back at the new one (queued).
void WeatherTask_ChangeFog(WeatherTask *t, u32 depthShift, s32 offset, u32 frames, u32 kind) {
  if (!t->fog) return;
  // Kind 1 slides straight to the new values, kind 2 checks the depth shift first, and any other
  // kind leaves the fog alone.
  if (kind == 1) {
    FieldFog_Animate(t->fog, offset, depthShift, frames);
    return;
  }
  if (kind != 2) return;
  const u32 shift = FieldFog_GetDepthShift(t->fog);
  if (shift == depthShift) {
    FieldFog_Animate(t->fog, offset, depthShift, frames);
    return;
  }
  // With 90 frames the way out takes 45 and the way back 22. The return is kept in the task and
  // started by WeatherTask_Update once the first animation has ended.
  FieldFog_Animate(t->fog, WEATHER_FOG_FAR, shift, frames / 2);
  t->fogQueued = 1;
  t->fogQueuedShift = (u8)depthShift;
  t->fogQueuedOffset = offset;
  t->fogQueuedFrames = (u16)(frames / 4);
}

void WeatherTask_ChangeFogOffset(WeatherTask *t, s32 offset, u32 frames, u32 stageArg) {
  if (stageArg == WEATHER_STAGE_ALONE && t->fog) FieldFog_Animate(t->fog, offset, FieldFog_GetDepthShift(t->fog), frames);
}

BOOL WeatherTask_IsFogIdle(const WeatherTask *t) {
  // Between the two halves no animation may be running, yet the change is unfinished. Without this
  // test a stage waiting for the fog would end too early.
  if (t->fogQueued) return FALSE;
  // No fog counts as idle, so stages that wait for it still finish.
  return !t->fog || !FieldFog_IsAnimationRunning(t->fog);
}

BOOL WeatherTask_IsZoneFogActive(const WeatherTask *t) { return t->fogCtrl && FieldFogCtrl_IsLoadRequest(t->fogCtrl); }
BOOL WeatherTask_IsZoneFog(const WeatherTask *t) { return t->fogCtrl && t->fogCtrl->data; }
BOOL WeatherTask_IsZoneFogLight(const WeatherTask *t) {
  return t->fogCtrl && FieldFogCtrl_IsStaticLightExists(t->fogCtrl);
}
u32 WeatherTask_GetZoneFogOffset(const WeatherTask *t) { return t->fogCtrl ? FieldFogCtrl_GetFogParam0(t->fogCtrl) : 0; }
u32 WeatherTask_GetZoneFogSlope(const WeatherTask *t) { return t->fogCtrl ? FieldFogCtrl_GetFogParam1(t->fogCtrl) : 0; }
u32 WeatherTask_GetZoneFogLightId(const WeatherTask *t) {
  return t->fogCtrl ? FieldFogCtrl_GetStaticLightIndex(t->fogCtrl) : 0;
}

// ---- light

void WeatherTask_FadeLight(WeatherTask *t, u32 lightData, u32 index) {
  // The fade and WeatherTask_SetLight make the same change and differ in the frames given:
  // WEATHER_LIGHT_FRAMES here, 1 there.
  if (t->light) FieldLight_ChangeData(t->light, lightData, index, WEATHER_LIGHT_FRAMES);
}
void WeatherTask_SetLight(WeatherTask *t, u32 lightData, u32 index) {
  if (t->light) FieldLight_ChangeData(t->light, lightData, index, 1);
}
void WeatherTask_ResetLight(WeatherTask *t, u32 stageArg) {
  if (stageArg == WEATHER_STAGE_ALONE && t->light) FieldLight_ChangeDataDefault(t->light);
}
void WeatherTask_FlashLight(WeatherTask *t, u16 color, s16 framesTo, s16 framesBack) {
  if (t->light) FieldLight_StartFlash(t->light, color, framesTo, framesBack);
}
void WeatherTask_FlashLightOneWay(WeatherTask *t, u16 color, u32 frames) {
  // The frame count passes through a u8, so 300 would arrive as 44.
  if (t->light) FieldLight_StartFlashOneWay(t->light, color, (s16)(u8)frames);
}
BOOL WeatherTask_IsLightFlashing(const WeatherTask *t) { return t->light && FieldLight_IsFlashRunning(t->light); }

// ---- camera

s32 WeatherTask_GetCameraSettingId(WeatherTask *t) { return t->camera ? FieldCamera_GetDefaultsIndex(t->camera) : 0; }

void WeatherTask_SaveCameraPos(WeatherTask *t) {
  if (!t->camera) return;
  VEC_Vec target;
  QJL_G3DCameraGetLookatTarget(FieldCamera_GetG3DCamera(t->camera), &target);
  // Height is left out: scrolling is worked out from movement along x and z.
  t->savedTargetX = target.x;
  t->savedTargetZ = target.z;
}

void WeatherTask_GetCameraScroll(WeatherTask *t, s32 *dx, s32 *dy) {
  *dx = 0;
  *dy = 0;
  if (!t->camera) return;
  const QJL_G3DCamera *cam = FieldCamera_GetG3DCamera(t->camera);
  VEC_Vec target, eye;
  QJL_G3DCameraGetLookatTarget(cam, &target);
  QJL_G3DCameraGetLookatPos(cam, &eye);
  // Movement is measured from the saved target, not from the last frame, so calls may be skipped
  // without losing any of it.
  const FX_fx32 moveX = target.x - t->savedTargetX, moveZ = target.z - t->savedTargetZ;
  if (std::abs(moveX) > JUMP_X || std::abs(moveZ) > JUMP_Z) {
    // A jump (a warp, a new camera): measure from here next frame.
    t->savedTargetX = target.x;
    t->savedTargetZ = target.z;
    return;
  }
  const FX_fx32 dist = VEC_Distance(&target, &eye);
  const MTX_Mtx44 *proj = QVS_G3dGlbGetProjectionMtx();
  const FX_fx32 sx = ScreenShift(moveX, dist, proj->m[0][0], 256);
  // Movement along z shows as vertical movement on screen, hence the vertical projection term and
  // the 192-pixel height.
  const FX_fx32 sy = ScreenShift(moveZ, dist, proj->m[1][1], 192);
  // Moves below a pixel add up until they make one.
  if (sx + sy != 0) {
    t->savedTargetX = target.x;
    t->savedTargetZ = target.z;
  }
  *dx = sx >> FX_BITS;
  *dy = sy >> FX_BITS;
}

void WeatherTask_ShiftParticles(WeatherTask *t, s32 dx, s32 dy) {
  WeatherParticle *p = t->first;
  // The ring has no end marker, so the count stops the walk.
  for (s32 n = 0; p && n < t->particleCount; n++, p = p->next) {
    s16 pos[2];
    WeatherTask_GetParticlePos(p, pos);
    // Subtracted, because particles slide against the camera. The position is not wrapped here; a
    // move that uses the wrapped setter brings a strayed particle back.
    pos[0] = (s16)(pos[0] - dx);
    pos[1] = (s16)(pos[1] - dy);
    WeatherTask_SetParticlePos(p, pos);
  }
}

// ---- billboards

void WeatherTask_SetBillboardVisible(WeatherTask *t, s32 value, u32 index) {
  if (Field3DBG *bb = Billboard(t, index)) Field3DBG_SetBillboardVisible(bb, value);
}
void WeatherTask_SetBillboardScaleX(WeatherTask *t, FX_fx32 value, u32 index) {
  if (Field3DBG *bb = Billboard(t, index)) Field3DBG_SetBillboardScaleX(bb, value);
}
void WeatherTask_SetBillboardScaleY(WeatherTask *t, FX_fx32 value, u32 index) {
  if (Field3DBG *bb = Billboard(t, index)) Field3DBG_SetBillboardScaleY(bb, value);
}
void WeatherTask_SetBillboardTexOffsetX(WeatherTask *t, s32 value, u32 index) {
  if (Field3DBG *bb = Billboard(t, index)) Field3DBG_SetBillboardTexOffsetX(bb, value);
}
void WeatherTask_SetBillboardTexOffsetY(WeatherTask *t, s32 value, u32 index) {
  if (Field3DBG *bb = Billboard(t, index)) Field3DBG_SetBillboardTexOffsetY(bb, value);
}

// ---- sound

void WeatherTask_PlaySe(WeatherTask *t, u16 id) {
  // Must come before seId is replaced, because stopping the old sound needs its id.
  WeatherTask_StopSe(t);
  t->seId = id;
  if (QJL_SndIsLoadThreadRunning()) {
    t->seState = WEATHER_SE_WAITING;
    return;
  }
  t->seState = WEATHER_SE_PLAYING;
  PlayThrough(t, id);
}

void WeatherTask_StopSe(WeatherTask *t) {
  // A second call does nothing, so freeing the particles after a fade-out that already stopped the
  // sound is harmless.
  if (t->seState != WEATHER_SE_PLAYING) return;
  t->seState = WEATHER_SE_OFF;
  // The sound is stopped by the same route PlayThrough used to start it, so seViaAmbience must not
  // change while it plays.
  if (t->seViaAmbience && t->sound)
    FieldSnd_StopAmbience(t->sound, t->seId);
  else
    QJL_SndPlayerStop(QJL_SndSeqGetPlayerIndex(t->seId));
}

void WeatherTask_PlaySeDirect(WeatherTask *t, u16 id) {
  // A request made while the loader runs is dropped, not kept for later. The task doesn't record
  // this sound, so WeatherTask_StopSe won't end it.
  if (!QJL_SndIsLoadThreadRunning()) PlayThrough(t, id);
}

void WeatherTask_PlaySeWithVolume(WeatherTask *t, u16 id, s32 volume) {
  if (QJL_SndIsLoadThreadRunning()) return;
  if (t->seViaAmbience && t->sound)
    FieldSnd_PlayAmbienceEx(t->sound, id, volume);
  else
    QJL_SndSEPlayEx(id, volume);
}

}  // namespace QZ_NS
