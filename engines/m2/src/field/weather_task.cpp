// The weather task's services to its weather kind. Particles are the 32
// slots made at load: adding one links a free slot into the ring and
// shows its actor, so nothing is allocated per frame.
#include "m2/weather_task.h"

#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"
#include "g3d/g3d_glb.h"

#include "m2/cl_act.h"
#include "m2/field_3d_bg.h"
#include "m2/field_camera.h"
#include "m2/field_fog.h"
#include "m2/field_light.h"
#include "m2/field_weather.h"
#include "m2/g3d_camera.h"

namespace QZ_NS {
namespace {

// Gives the weather kinds their particles, spawner, camera scroll, fog, light and billboards, all
// held in one WeatherTask. A kind sets up the spawner and steps it each frame, the spawner calls
// the kind's add function, and that takes slots from the particle ring. Camera scroll is measured
// from a saved reference point and then taken off each particle. Fog, light and billboard calls do
// nothing when the task lacks that part, and several fog and light calls act only in certain
// modes.
constexpr s32 WRAP_W = 320, WRAP_H = 256, WRAP_MARGIN = 64;
constexpr FX_fx32 CAMERA_JUMP_X = 0x3E8000, CAMERA_JUMP_Z = 0x64000;  // 1000.0 and 100.0
constexpr u8 FOG_ALPHA = 31;
constexpr s32 FX_SHIFT = 12;
constexpr FX_fx32 FX_ONE = 1 << FX_SHIFT;

FX_fx32 Abs(FX_fx32 v) { return v < 0 ? -v : v; }

// World units per pixel along one axis, and the pixel shift of a move.
FX_fx32 PixelShift(FX_fx32 delta, FX_fx32 dist, FX_fx32 projection, s32 pixels) {
  // At this distance the view spans 2 * dist / projection world units. A distance of 256.0 and a
  // projection of 2.0 give a span of 256.0, or 1.0 per pixel over 256 pixels.
  const FX_fx32 unit = FX_Div(FX_Div(2 * dist, projection), pixels << FX_SHIFT);
  FX_fx32 q = unit ? FX_Div(Abs(delta), unit) : 0;
  // The caller shifts right, which rounds down, so adding 1.0 makes a fractional negative move
  // round toward zero: -3.5 becomes -2.5 and then -3, matching 3 for 3.5.
  if (delta < 0) q = -q + FX_ONE;
  return q;
}

// The 3D camera's look-at target and position, as the frame drew them.
QJL_G3DCamera *LookAt(WeatherTask *t) { return t->camera ? FieldCamera_GetG3DCamera(t->camera) : nullptr; }

// Returns null for an index out of range as well as for missing billboards, and the setters below
// skip a null.
Field3DBGBillboard *Billboard(WeatherTask *t, u32 index) {
  return t->billboards && index < WEATHER_BILLBOARDS ? t->billboards[index] : nullptr;
}

}  // namespace

void *WeatherTask_GetWorkBuffer(WeatherTask *t) { return t->work; }

s32 WeatherTask_GetCameraSettingId(WeatherTask *t) { return t->camera ? FieldCamera_GetDefaultsIndex(t->camera) : 0; }

// ---- particles

// A slot without its actor (the sprites did not load) is never handed out.
WeatherParticle *WeatherTask_AddParticle(WeatherTask *t) {
  for (WeatherParticle &p : t->particles) {
    // A linked slot has a prev even when it is alone, since it then points to itself, so a null
    // prev marks a free slot.
    if (p.prev || !p.actor) continue;
    t->particleCount++;
    if (!t->head) {
      t->head = p.prev = p.next = &p;
    } else {
      // New particles go in just before the head, which keeps the ring in order of age with the
      // oldest first. The slot's work still holds what its last user left, so the add function
      // must set each field it relies on.
      WeatherParticle *tail = t->head->prev;
      p.prev = tail;
      p.next = t->head;
      tail->next = &p;
      t->head->prev = &p;
    }
    ClActor_SetVisible(p.actor, TRUE);
    return &p;
  }
  return nullptr;
}

void WeatherTask_RemoveParticle(WeatherTask *t, WeatherParticle *p) {
  // A removed slot has no links, so removing it twice does not lower the count twice.
  if (!p || !p->prev) return;
  t->particleCount--;
  // The head has to move on while p still has its links. A lone particle is its own next, and then
  // the ring becomes empty.
  if (t->head == p) t->head = p->next == p ? nullptr : p->next;
  p->prev->next = p->next;
  p->next->prev = p->prev;
  // Clearing the links is what frees the slot for WeatherTask_AddParticle. The actor stays with
  // the slot and is only hidden.
  p->prev = p->next = nullptr;
  ClActor_SetVisible(p->actor, FALSE);
}

u32 WeatherTask_GetParticleCount(const WeatherTask *t) { return t->particleCount; }
void *WeatherTask_GetParticleWork(WeatherParticle *p) { return p->work; }
ClActor *WeatherTask_GetParticleActor(WeatherParticle *p) { return p->actor; }

// The position is kept in the actor alone, so moving the actor moves the particle.
void WeatherTask_GetParticlePos(WeatherParticle *p, s16 *x, s16 *y) { ClActor_GetSurfacePos(p->actor, x, y, 0); }
void WeatherTask_SetParticlePos(WeatherParticle *p, s16 x, s16 y) { ClActor_SetSurfacePos(p->actor, x, y, 0); }

// Past the far edge the remainder is taken, so x 330 becomes 10, while 320 itself stays. Below -64
// a single width is added, so -70 becomes 250 but -400 only reaches -80.
void WeatherTask_SetParticlePosWrapped(WeatherParticle *p, s32 x, s32 y) {
  if (x > WRAP_W)
    x %= WRAP_W;
  else if (x < -WRAP_MARGIN)
    x += WRAP_W;
  if (y > WRAP_H)
    y %= WRAP_H;
  else if (y < -WRAP_MARGIN)
    y += WRAP_H;
  ClActor_SetSurfacePos(p->actor, (s16)x, (s16)y, 0);
}

void WeatherTask_ShiftParticles(WeatherTask *t, s32 dx, s32 dy) {
  WeatherParticle *p = t->head;
  // The ring has no null end, so the particle count is what stops the walk after one round.
  for (u32 i = 0; p && i < t->particleCount; i++, p = p->next) {
    s16 x, y;
    WeatherTask_GetParticlePos(p, &x, &y);
    WeatherTask_SetParticlePos(p, (s16)(x - dx), (s16)(y - dy));
  }
}

// ---- spawner

void WeatherTask_SetupSpawner(WeatherTask *t, s32 amount, s32 interval, s32 targetAmount, s32 targetInterval,
                              s32 intervalStep, u32 repetitionsPerStep, s32 amountStep, WeatherAddFunc add) {
  WeatherSpawner &s = t->spawner;
  s.user = t;
  s.amount = (s16)amount;
  s.countdown = 0;
  s.interval = (u16)interval;
  s.repetitions = 0;
  s.targetAmount = (u16)targetAmount;
  s.targetInterval = (u16)targetInterval;
  s.intervalStep = (s16)intervalStep;
  s.repetitionsPerStep = (u16)repetitionsPerStep;
  s.amountStep = amountStep;
  s.add = add;
}

// The current amount, interval, countdown and add function are kept, so a fade-out carries on
// smoothly from the present rate. The repetitions per step also stay as first set up.
void WeatherTask_RetargetSpawner(WeatherTask *t, s32 targetAmount, s32 targetInterval, s32 intervalStep,
                                 s32 amountStep) {
  WeatherSpawner &s = t->spawner;
  s.targetAmount = (u16)targetAmount;
  s.targetInterval = (u16)targetInterval;
  s.intervalStep = (s16)intervalStep;
  s.amountStep = amountStep;
}

// The countdown starts at 0, so the first step spawns at once.
BOOL WeatherTask_StepSpawner(WeatherTask *t, HeapID heap) {
  WeatherSpawner &s = t->spawner;
  // The fields are unsigned but read as signed, so an interval stepped below zero still compares
  // as lower than its target. Stepping 2 by -4 stores 0xFFFE, which reads as -2.
  const s32 interval = (s16)s.interval, targetInterval = (s16)s.targetInterval;
  BOOL intervalDone = s.intervalStep == 0;
  if (!intervalDone &&
      ((s.intervalStep > 0 && interval >= targetInterval) || (s.intervalStep <= 0 && interval <= targetInterval))) {
    intervalDone = TRUE;
    // A step can overshoot, as when 3 goes to 1 with a target of 2, so the exact target is written
    // once it is reached or passed.
    s.interval = s.targetInterval;
  }
  BOOL amountDone = s.amountStep == 0;
  if (!amountDone && ((s.amountStep > 0 && s.amount >= (s16)s.targetAmount) ||
                      (s.amountStep <= 0 && s.amount <= (s16)s.targetAmount))) {
    amountDone = TRUE;
    s.amount = (s16)s.targetAmount;
  }
  const s16 countdown = (s16)(s.countdown - 1);
  s.countdown = (u16)countdown;
  // Only the interval decides the result. The amount may still be on its way to its target when
  // this returns TRUE.
  if (countdown > 0) return intervalDone;
  if (s.add) s.add(t, s.amount, heap);
  // The wait uses the interval of this spawn, and the step below shortens or lengthens the one
  // after it.
  s.countdown = s.interval;
  if (!intervalDone) s.interval = (u16)(s.interval + s.intervalStep);
  // The amount changes once per repetitionsPerStep spawns, not per frame, so its pace follows the
  // interval.
  if (!amountDone && ++s.repetitions >= s.repetitionsPerStep) {
    s.repetitions = 0;
    s.amount = (s16)(s.amount + s.amountStep);
  }
  return intervalDone;
}

// Spawns at a fixed rate and leaves amount and interval alone. Intervals 0 and 1 both fire on each
// call, and 2 fires on every second one. The result is TRUE on the frames that spawn.
BOOL WeatherTask_StepSpawnTimer(WeatherTask *t, HeapID heap) {
  WeatherSpawner &s = t->spawner;
  const s16 countdown = (s16)(s.countdown - 1);
  s.countdown = (u16)countdown;
  if (countdown > 0) return FALSE;
  if (s.add) s.add(t, s.amount, heap);
  s.countdown = s.interval;
  return TRUE;
}

// The particle at ring position i moves s times; s grows by the increment
// after each position that is a multiple of the group size (from the group
// size on), so later particles start further along their paths.
void WeatherTask_PrewarmParticles(WeatherTask *t, WeatherAddFunc add, u32 count, u32 groupSize, u32 stepIncrement,
                                  HeapID heap) {
  // The add function stops when the slots run out, so the ring may hold fewer than count
  // particles.
  if (add) add(t, (s32)count, heap);
  const WeatherMoveFunc move = t->desc ? t->desc->move : nullptr;
  WeatherParticle *p = t->head;
  u32 steps = 0;
  for (u32 i = 0; p && i < count; i++) {
    // A move may remove the particle and clear its links, so the next one is read beforehand, and
    // the loop below stops as soon as prev is null.
    WeatherParticle *next = p->next;
    for (u32 k = 0; move && k < steps && p->prev; k++) move(p);
    if (groupSize && i >= groupSize && i % groupSize == 0) steps += stepIncrement;
    if (!t->head || next == t->head) break;
    p = next;
  }
}

// ---- camera

void WeatherTask_SaveCameraPos(WeatherTask *t) {
  QJL_G3DCamera *g3d = LookAt(t);
  if (!g3d) return;
  VEC_Vec target;
  QJL_G3DCameraGetLookatTarget(g3d, &target);
  t->cameraX = target.x;
  t->cameraY = target.y;
  t->cameraZ = target.z;
}

// Gives the pixels the view has moved since the saved reference and then moves the reference up to
// the present. A second call in the same frame would therefore find almost no movement, so a stage
// should call it once and share the result.
void WeatherTask_GetCameraScroll(WeatherTask *t, s32 *dx, s32 *dy) {
  *dx = *dy = 0;
  QJL_G3DCamera *g3d = LookAt(t);
  if (!g3d) return;
  VEC_Vec target, eye;
  QJL_G3DCameraGetLookatTarget(g3d, &target);
  QJL_G3DCameraGetLookatPos(g3d, &eye);
  const FX_fx32 mx = target.x - t->cameraX, mz = target.z - t->cameraZ;
  // A move this large is taken as a jump to another place rather than a scroll. The reference is
  // renewed and the particles stay where they are.
  if (Abs(mx) > CAMERA_JUMP_X || Abs(mz) > CAMERA_JUMP_Z) {
    WeatherTask_SaveCameraPos(t);
    return;
  }
  const FX_fx32 dist = VEC_Distance(&target, &eye);
  const MTX_Mtx44 *proj = QVS_G3dGlbGetProjectionMtx();
  const FX_fx32 qx = PixelShift(mx, dist, proj->m[0][0], 256);
  // Movement along world z becomes vertical movement on the 192-pixel-high screen.
  const FX_fx32 qz = PixelShift(mz, dist, proj->m[1][1], 192);
  if (qx + qz != 0) WeatherTask_SaveCameraPos(t);
  *dx = qx >> FX_SHIFT;
  *dy = qz >> FX_SHIFT;
}

// ---- fog

void WeatherTask_InitFog(WeatherTask *t, u32 depthShift, s32 offset, u32 mode) {
  // Outside WEATHER_APPLY_OWN the fog is left alone here, so in a cross-fade it changes only
  // through WeatherTask_ChangeFog.
  if (mode != WEATHER_APPLY_OWN || !t->fog) return;
  FieldFog_SetAlphaMode(t->fog, 0);
  FieldFog_SetAlpha(t->fog, FOG_ALPHA);
  FieldFog_SetDepthShift(t->fog, depthShift);
  FieldFog_SetOffset(t->fog, (u32)offset);
  FieldFog_SetDefaultTable(t->fog);
  FieldFog_SetEnabled(t->fog, TRUE);
}

void WeatherTask_DisableFog(WeatherTask *t, u32 mode) {
  if (mode == WEATHER_APPLY_OWN && t->fog) FieldFog_SetEnabled(t->fog, FALSE);
}

// In a cross-fade the depth shift can't slide under the other weather's
// fog: out to almost none first, then in at the new shift (queued).
void WeatherTask_ChangeFog(WeatherTask *t, u32 depthShift, s32 offset, u32 frames, u32 mode) {
  if (!t->fog) return;
  // With an equal depth shift there is nothing to hide, so a cross-fade can go straight to the new
  // offset in one animation.
  if (mode == WEATHER_APPLY_OWN || (mode == WEATHER_APPLY_CROSSFADE && FieldFog_GetDepthShift(t->fog) == depthShift)) {
    FieldFog_Animate(t->fog, offset, (s32)depthShift, frames);
    return;
  }
  if (mode != WEATHER_APPLY_CROSSFADE) return;
  const s32 shift = (s32)FieldFog_GetDepthShift(t->fog);
  // The first half runs at the old shift. A change of 90 frames is split into 45 to clear and 45
  // to come back in.
  FieldFog_Animate(t->fog, WEATHER_FOG_CLEAR, shift, frames / 2);
  t->fogQueued = 1;
  t->fogQueuedShift = (u8)depthShift;
  // The halved length is stored in a byte, so frames must not exceed 511.
  t->fogQueuedFrames = (u8)(frames / 2);
  t->fogQueuedOffset = offset;
}

void WeatherTask_ChangeFogOffset(WeatherTask *t, s32 offset, u32 frames, u32 mode) {
  if (mode != WEATHER_APPLY_OWN || !t->fog) return;
  // The present depth shift is passed back in, so only the offset moves.
  FieldFog_Animate(t->fog, offset, (s32)FieldFog_GetDepthShift(t->fog), frames);
}

BOOL WeatherTask_IsFogIdle(const WeatherTask *t) {
  // The queued half counts as busy, or a stage could end in the gap between the two halves. A task
  // without fog and with nothing queued is idle at once, so its stages don't hang.
  return !t->fogQueued && !(t->fog && FieldFog_IsAnimationRunning(t->fog));
}

BOOL WeatherTask_IsZoneFogActive(const WeatherTask *t) { return t->fogCtrl && FieldFogCtrl_IsLoadRequest(t->fogCtrl); }
BOOL WeatherTask_IsZoneFog(const WeatherTask *t) { return t->fogCtrl && FieldFogCtrl_CheckArc(t->fogCtrl); }
BOOL WeatherTask_IsZoneFogLight(const WeatherTask *t) {
  return t->fogCtrl && FieldFogCtrl_IsStaticLightExists(t->fogCtrl);
}
u32 WeatherTask_GetZoneFogOffset(const WeatherTask *t) {
  // Without a fog controller the zone values read as 0, so callers ask WeatherTask_IsZoneFog
  // before using them.
  return t->fogCtrl ? FieldFogCtrl_GetFogParam0(t->fogCtrl) : 0;
}
u32 WeatherTask_GetZoneFogSlope(const WeatherTask *t) { return t->fogCtrl ? FieldFogCtrl_GetFogParam1(t->fogCtrl) : 0; }
u32 WeatherTask_GetZoneFogLightId(const WeatherTask *t) {
  return t->fogCtrl ? FieldFogCtrl_GetStaticLightIndex(t->fogCtrl) : 0;
}

// ---- light

void WeatherTask_FadeLight(WeatherTask *t, u32 archive, u32 dataId) {
  if (t->light) FieldLight_ChangeData(t->light, archive, dataId, WEATHER_LIGHT_FADE_FRAMES);
}

void WeatherTask_SetLight(WeatherTask *t, u32 archive, u32 dataId) {
  // A length of one frame makes the change at once instead of fading like WeatherTask_FadeLight.
  if (t->light) FieldLight_ChangeData(t->light, archive, dataId, 1);
}

void WeatherTask_ResetLight(WeatherTask *t, u32 mode) {
  // In a cross-fade the light is left as it is, so that the leaving weather does not undo the
  // light of the one coming in.
  if (mode == WEATHER_APPLY_OWN && t->light) FieldLight_ChangeDataDefault(t->light);
}

void WeatherTask_FlashLight(WeatherTask *t, u16 color, u32 inFrames, u32 outFrames) {
  if (t->light) FieldLight_StartFlash(t->light, color, inFrames, (s32)outFrames);
}

void WeatherTask_SetLightColor(WeatherTask *t, u16 color, u32 frames) {
  if (t->light) FieldLight_StartFlashOneWay(t->light, color, frames);
}

// A task without a light reports no flash, so waiting for one to end does not block.
BOOL WeatherTask_IsLightFlashing(const WeatherTask *t) { return t->light && FieldLight_IsFlashRunning(t->light); }

// ---- billboards

void WeatherTask_SetBillboardVisible(WeatherTask *t, BOOL visible, u32 index) {
  // A missing billboard is skipped, so weather kinds can call these setters without checking that
  // it was loaded.
  if (Field3DBGBillboard *bb = Billboard(t, index)) Field3DBG_SetBillboardVisible(bb, visible ? 1 : 0);
}
void WeatherTask_SetBillboardScaleX(WeatherTask *t, FX_fx32 scale, u32 index) {
  if (Field3DBGBillboard *bb = Billboard(t, index)) Field3DBG_SetBillboardScaleX(bb, scale);
}
void WeatherTask_SetBillboardScaleY(WeatherTask *t, FX_fx32 scale, u32 index) {
  if (Field3DBGBillboard *bb = Billboard(t, index)) Field3DBG_SetBillboardScaleY(bb, scale);
}
void WeatherTask_SetBillboardTexOffsetX(WeatherTask *t, s32 offset, u32 index) {
  if (Field3DBGBillboard *bb = Billboard(t, index)) Field3DBG_SetBillboardTexOffsetX(bb, offset);
}
void WeatherTask_SetBillboardTexOffsetY(WeatherTask *t, s32 offset, u32 index) {
  if (Field3DBGBillboard *bb = Billboard(t, index)) Field3DBG_SetBillboardTexOffsetY(bb, offset);
}

}  // namespace QZ_NS
