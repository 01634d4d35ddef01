// The particle weathers' machinery: the 48-node pool of a kind, the
// spawner that ramps bursts in and out, the wrap of screen positions, the
// shift that keeps particles fixed to the world while the camera moves, the
// pre-fill of a weather started at full strength, the looping sound and
// the task plan every particle kind follows.
#include <cstring>

#include "f/bg_config.h"
#include "f/camera.h"
#include "f/gx_layers.h"
#include "f/math_util.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite.h"
#include "f/weather_kinds.h"

namespace QZ_NS {

namespace {

constexpr FX_fx32 ONE = 4096;
// In pixels these are 319 across, 256 down and a lower bound of -64. The margin below 0 lets a
// sprite slide fully off the left or top edge before it reappears on the other side.
constexpr FX_fx32 WRAP_X = 0x13F000, WRAP_Y = 0x100000, WRAP_LOW = -64 * ONE;

void Assert(BOOL ok) {
  if (!ok) ErrorHandling_AssertFail();
}

// The list is a ring closed by the head, so both neighbours exist even for the first and last node
// and no end has to be treated apart. The particle must be linked.
void Unlink(WeatherParticle *p) {
  p->prev->next = p->next;
  p->next->prev = p->prev;
}

// Inserting before the head puts the particle last, so the list runs from oldest to newest.
void Append(WeatherParticle *head, WeatherParticle *p) {
  p->prev = head->prev;
  p->next = head;
  head->prev->next = p;
  head->prev = p;
}

// A fixed-point quotient taken on the magnitude, the sign put back.
FX_fx32 SignedDiv(FX_fx32 a, FX_fx32 b) {
  // Without a camera the pixel size is 0, and the shift then counts as no movement.
  if (b == 0) return 0;
  return a < 0 ? -FX_Div(-a, b) : FX_Div(a, b);
}

VEC_Vec CameraTarget(const WeatherInstance *inst) {
  const FieldSystem *fs = inst->context ? inst->context->fieldSystem : nullptr;
  return fs && fs->camera ? Camera_GetTarget((const Camera *)fs->camera) : VEC_Vec{0, 0, 0};
}

void Spawn(WeatherInstance *inst, WeatherSpawner *s, s32 count) {
  if (s->spawnFn && count > 0) s->spawnFn(inst, count);
}

} // namespace

// An x of 325 pixels becomes 6, and -70 becomes 249. The low side adds one width only, so the
// range holds for moves smaller than that between two calls.
VEC_Vec WeatherWrap(VEC_Vec v) {
  if (v.x > WRAP_X) v.x %= WRAP_X;
  else if (v.x < WRAP_LOW) v.x += WRAP_X;
  if (v.y > WRAP_Y) v.y %= WRAP_Y;
  else if (v.y < WRAP_LOW) v.y += WRAP_Y;
  return v;
}

s32 WeatherWholePixels(FX_fx32 value) {
  s32 p = value >> 12;
  if (p < 0) p++;
  return p;
}

void WeatherPlace(WeatherParticle *particle, s32 x, s32 y) {
  const VEC_Vec v = {x * ONE, y * ONE, 0};
  ov5_021D630C(particle->sprite, &v);
}

void WeatherMove(WeatherParticle *particle, FX_fx32 dx, FX_fx32 dy) {
  VEC_Vec v = *Sprite_GetPosition(particle->sprite);
  v.x += dx, v.y += dy;
  ov5_021D630C(particle->sprite, &v);
}

void WeatherShowLayerHook(WeatherInstance *) { WeatherShowLayer(TRUE); }
void WeatherHideLayerHook(WeatherInstance *, WeatherParticleWork *) { WeatherShowLayer(FALSE); }

// A range of 0 returns 0, as the modulo would otherwise divide by zero.
u32 WeatherRandom(u32 n) { return n ? MTRNG_Next() % n : 0; }

// Takes the first node without an owner and returns null when the pool is full, so a spawner must
// be ready to get fewer particles than it asked for. The size is only checked; each particle has
// the whole data area.
WeatherParticle *ov5_021D6F00(WeatherInstance *instance, u32 dataSize) {
  for (WeatherParticle &p : instance->pool) {
    if (p.owner) continue;
    // A failed check (a node without its sprite, a size past the data
    // area) gives no particle: the node stays free.
    if (p.dataPtr != nullptr || dataSize == 0 || dataSize > WEATHER_PARTICLE_DATA || p.sprite == nullptr) {
      ErrorHandling_AssertFail();
      return nullptr;
    }
    p.owner = instance->context;
    Append(&instance->particles, &p);
    p.dataPtr = p.dataArea;
    Sprite_SetDrawFlag(p.sprite, 1);
    return &p;
  }
  return nullptr;
}

void ov5_021D6FA8(WeatherParticle *particle) {
  Unlink(particle);
  if (particle->sprite) Sprite_SetDrawFlag(particle->sprite, 0);
  // Cleared on release and not on allocation, so the next particle to take this node finds its
  // data zeroed.
  std::memset(particle->dataArea, 0, sizeof particle->dataArea);
  particle->dataPtr = nullptr;
  // Clearing the owner frees the node for the pool and also tells the pre-fill loop that an update
  // ended its particle.
  particle->owner = nullptr;
  particle->next = particle->prev = nullptr;
}

// The null test covers a head that was never linked to itself; otherwise each pass frees the first
// node until the ring is empty.
void ov5_021D6FD8(WeatherParticle *head) {
  while (head->next && head->next != head) ov5_021D6FA8(head->next);
}

void ov5_021D6FF0(WeatherParticle *head, WeatherParticleFunc updateFn) {
  for (WeatherParticle *p = head->next; p != head;) {
    // Read before the update, which may free its own particle and clear the links. An update must
    // not free the particle after it, since the walk goes there next.
    WeatherParticle *next = p->next;
    updateFn(p);
    p = next;
  }
}

void ov5_021D7010(VEC_Vec *position, const WeatherParticle *particle) { *position = *Sprite_GetPosition(particle->sprite); }

void ov5_021D630C(Sprite *sprite, const VEC_Vec *position) {
  const VEC_Vec wrapped = WeatherWrap(*position);
  Sprite_SetPosition(sprite, &wrapped);
}

void ov5_021D7210(WeatherSpawner *spawner, WeatherInstance *owner, s16 count, s16 interval, s16 targetCount,
                  s16 targetInterval, s16 intervalStep, s16 burstsPerStep, s32 countStep, WeatherSpawnFunc spawnFn) {
  spawner->owner = owner;
  spawner->count = count;
  // A timer of 0 makes the first step release a burst at once.
  spawner->timer = 0;
  spawner->interval = interval;
  spawner->burstCounter = 0;
  spawner->targetCount = targetCount;
  spawner->targetInterval = targetInterval;
  spawner->intervalStep = intervalStep;
  spawner->burstsPerStep = burstsPerStep;
  spawner->countStep = countStep;
  spawner->spawnFn = spawnFn;
}

// Changes only where the ramp is heading. The count, interval and timer stay, so a fade-out starts
// from whatever strength the spawner has reached.
void ov5_021D7238(WeatherSpawner *spawner, s16 targetCount, s16 targetInterval, s16 intervalStep, s32 countStep) {
  spawner->targetCount = targetCount;
  spawner->targetInterval = targetInterval;
  spawner->intervalStep = intervalStep;
  spawner->countStep = countStep;
}

// One frame of the ramp. Returns bit 1 when the interval has reached its target and bit 2 when the
// count has, so 3 means the ramp is over. The sign of a step tells from which side its target is
// approached, and a step of 0 counts as arrived.
u32 ov5_021D7244(WeatherSpawner *s) {
  BOOL intervalDone = s->intervalStep == 0 || (s->intervalStep > 0 ? s->interval >= s->targetInterval
                                                                    : s->interval <= s->targetInterval);
  if (intervalDone) s->interval = s->targetInterval;
  BOOL countDone = s->countStep == 0 || (s->countStep > 0 ? s->count >= s->targetCount : s->count <= s->targetCount);
  // Pulls back an overshoot before the burst: from 1 toward 4 in steps of 2 the count goes 1, 3,
  // 5, and the 5 is turned into 4 before it is used.
  if (countDone) s->count = s->targetCount;
  const u32 flags = (intervalDone ? 1u : 0u) | (countDone ? 2u : 0u);
  if (--s->timer > 0) return flags;
  Spawn(s->owner, s, s->count);
  s->timer = s->interval;
  // The interval moves at each burst, so going from 10 to 2 in steps of -2 leaves gaps of 10, 8,
  // 6, 4 and then 2 frames. The count moves only once every burstsPerStep bursts.
  if (!intervalDone) s->interval = (s16)(s->interval + s->intervalStep);
  if (!countDone && ++s->burstCounter >= s->burstsPerStep) {
    s->burstCounter = 0;
    s->count = (s16)(s->count + s->countStep);
  }
  return flags;
}

// Spawns everything at once, then ages the particles by different amounts so they look like
// successive bursts. With 30 particles, groups of 10 and 5 steps, indexes 0 to 10 get no updates,
// 11 to 20 get 5, and 21 to 29 get 10.
void ov5_021D7568(WeatherInstance *instance, WeatherSpawnFunc spawnFn, s32 count, s32 groupSize, s32 stepsPerGroup,
                  WeatherParticleFunc updateFn) {
  if (spawnFn && count > 0) spawnFn(instance, count);
  WeatherParticle *head = &instance->particles;
  s32 steps = 0;
  WeatherParticle *p = head->next;
  for (s32 i = 0; i < count && p != head; i++) {
    WeatherParticle *next = p->next;
    // An update may end the particle, so the owner is tested before each further step.
    for (s32 n = 0; n < steps && p->owner; n++) updateFn(p);
    if (groupSize > 0 && i >= groupSize && i % groupSize == 0) steps += stepsPerGroup;
    p = next;
  }
}

// Turns the camera target's movement since the stored position into screen pixels with 12 fraction
// bits: world x becomes screen x and world z becomes screen y. The size of a pixel in the world
// comes from the view's width and height at the camera's distance, in a 4:3 shape.
void ov5_021D7028(WeatherInstance *instance, FX_fx32 *shiftX, FX_fx32 *shiftY) {
  const VEC_Vec target = CameraTarget(instance);
  const FX_fx32 dx = target.x - instance->cameraTarget.x, dz = target.z - instance->cameraTarget.z;
  const FieldSystem *fs = instance->context ? instance->context->fieldSystem : nullptr;
  FX_fx32 width = 0, height = 0;
  if (fs && fs->camera) {
    const Camera *camera = (const Camera *)fs->camera;
    CalcLinearFov(Camera_GetFOV(camera), Camera_GetDistance(camera), FX_Div(0x4000, 0x3000), &width, &height);
  }
  const FX_fx32 pixelW = FX_Div(width, 256 * ONE);
  const FX_fx32 pixelH = FX_Div(height, dz > 0 ? 0xBE811 : 0xBE8D0);
  const FX_fx32 x = SignedDiv(dx, pixelW), y = SignedDiv(dz, pixelH);
  // Moves too small to give a shift leave the stored position alone, so they build up until they
  // count.
  if (x + y != 0) instance->cameraTarget = target;
  if (shiftX) *shiftX = x;
  if (shiftY) *shiftY = y;
}

void ov5_021D71B4(WeatherInstance *instance, FX_fx32 *shiftX, FX_fx32 *shiftY) {
  FX_fx32 x, y;
  ov5_021D7028(instance, &x, &y);
  WeatherParticle *head = &instance->particles;
  for (WeatherParticle *p = head->next; p != head; p = p->next) {
    VEC_Vec v;
    ov5_021D7010(&v, p);
    // Particles move against the camera, which keeps them at the same place in the world; one
    // pushed off an edge wraps to the other.
    v.x -= x, v.y -= y;
    ov5_021D630C(p->sprite, &v);
  }
  if (shiftX) *shiftX = x;
  if (shiftY) *shiftY = y;
}

void ov5_021D717C(WeatherInstance *instance, s32 *pixelsX, s32 *pixelsY) {
  FX_fx32 x, y;
  ov5_021D71B4(instance, &x, &y);
  if (pixelsX) *pixelsX = WeatherWholePixels(x);
  if (pixelsY) *pixelsY = WeatherWholePixels(y);
}

void ov5_021DB4B8(WeatherInstance *instance, u16 soundId) {
  // One sound per weather: the previous one must be stopped before another starts, or its id would
  // be lost and it could not be stopped here.
  Assert(!instance->soundPlaying);
  instance->soundPlaying = 1;
  instance->soundId = soundId;
  Sound_PlayEffect(soundId);
}

void ov5_021DB4E4(WeatherInstance *instance) {
  Sound_StopEffect(instance->soundId, 0);
  instance->soundPlaying = 0;
}

// An empty ring is a head linked to itself.
BOOL WeatherParticlesEmpty(const WeatherInstance *instance) { return instance->particles.next == &instance->particles; }

FogManager *WeatherFogManager(const WeatherInstance *instance) {
  const FieldSystem *fs = instance->context ? instance->context->fieldSystem : nullptr;
  return fs ? (FogManager *)fs->fogMan : nullptr;
}

BgConfig *WeatherBgConfig(const WeatherInstance *instance) {
  const FieldSystem *fs = instance->context ? instance->context->fieldSystem : nullptr;
  return fs ? fs->bgConfig : nullptr;
}

HBlankSystem *WeatherHBlank(const WeatherInstance *instance) {
  const FieldSystem *fs = instance->context ? instance->context->fieldSystem : nullptr;
  return fs && fs->fieldMapWork ? ((FieldMapWork *)fs->fieldMapWork)->hBlankSystem : nullptr;
}

void WeatherShowLayer(BOOL show) { Bg_ToggleLayer(2, show ? 1 : 0); }

void WeatherSetLayerOffset(const WeatherInstance *instance, s32 x, s32 y) {
  BgConfig *bg = WeatherBgConfig(instance);
  if (!bg) return;
  Bg_SetOffset(bg, 2, BG_OP_SET_X, x);
  Bg_SetOffset(bg, 2, BG_OP_SET_Y, y);
}

// ---------------------------------------------------------------- the common plan

namespace {

void SetSpawner(WeatherInstance *inst, WeatherSpawner *s, const s16 v[7], WeatherSpawnFunc fn) {
  ov5_021D7210(s, inst, v[0], v[1], v[2], v[3], v[4], v[5], v[6], fn);
}

// A negative period marks a kind without fog; 0 is a valid period that steps on every frame.
BOOL HasFog(const WeatherParticleKind *k) { return k->fogPeriod >= 0; }

BOOL FogFadedOut(WeatherInstance *inst, WeatherParticleWork *w) {
  return inst->fogMode == 0 || ov5_021D74B8(&w->fog.fade);
}

void Begin(WeatherInstance *inst, const WeatherParticleKind *k, const WeatherParticleHooks *h) {
  // Cleared before the begin hook, so whatever the hook stores there survives.
  for (s32 &word : ((WeatherParticleWork *)inst->extra)->kindWord) word = 0;
  if (h && h->begin) h->begin(inst);
  if (k->sound) ov5_021DB4B8(inst, k->sound);
}

void ReachRunning(WeatherInstance *inst, const WeatherParticleHooks *h) {
  inst->runState = WEATHER_RUN_RUNNING;
  if (h && h->reachRunning) h->reachRunning(inst);
}

} // namespace

void WeatherParticleTask(WeatherInstance *inst, const WeatherParticleKind *k, const WeatherParticleHooks *h) {
  auto *w = (WeatherParticleWork *)inst->extra;
  if (!w) {
    // No work to run in: the kind ends at once.
    ov5_021D69B8(inst->kind);
    return;
  }
  WeatherSpawner *s = &w->spawner;
  WeatherFogState *fog = &w->fog;
  // The state at the start of the frame decides below whether the particles move, even if the
  // switch changes it.
  const u16 state = inst->runState;
  switch (state) {
  case WEATHER_RUN_BEGIN_FADE_IN:
    SetSpawner(inst, s, k->fadeIn, k->spawnFn);
    if (HasFog(k))
      ov5_021D7308(&fog->interp, &fog->fade, WeatherFogManager(inst), k->fogSlope, k->fogOffset, k->fogColour,
                   k->fogPeriod, inst->fogMode);
    // Holds back only the fog; the spawner already ramps up during these frames.
    fog->delay = k->startDelay;
    Begin(inst, k, h);
    inst->runState = WEATHER_RUN_FADING_IN;
    break;
  case WEATHER_RUN_FADING_IN: {
    const u32 flags = ov5_021D7244(s);
    // The fog step comes before the flags test on purpose: the other way round, && would keep the
    // fog still until the spawner had finished.
    if (fog->delay > 0) fog->delay--;
    else if ((!HasFog(k) || ov5_021D735C(&fog->interp, &fog->fade, inst->fogMode)) && flags == 3)
      ReachRunning(inst, h);
    break;
  }
  case WEATHER_RUN_BEGIN_FULL:
    SetSpawner(inst, s, k->full, k->spawnFn);
    if (HasFog(k) && inst->fogMode != 0) {
      fog->fade.fogManager = WeatherFogManager(inst);
      ov5_021D7384(fog->fade.fogManager, k->fogSlope, k->fogOffset, k->fogColour);
      ov5_021D74D4(&fog->fade);
    }
    Begin(inst, k, h);
    // Runs after the begin hook, so the spawn and update functions find the kind's words already
    // set up.
    ov5_021D7568(inst, k->spawnFn, k->preFill[0], k->preFill[1], k->preFill[2], k->updateFn);
    ReachRunning(inst, h);
    break;
  case WEATHER_RUN_RUNNING:
    if (h && h->running) h->running(inst, w);
    // The timer is tested before it is lowered, so bursts come interval + 1 frames apart here,
    // against interval frames in the ramp.
    if (s->timer-- <= 0) {
      Spawn(inst, s, h && h->burst ? h->burst(inst, w) : s->count);
      s->timer = s->interval;
    }
    if (inst->stopRequest == WEATHER_STOP_REQUESTED) {
      // The ramp's new targets go in once, as the state changes in this same frame; the spawner
      // keeps its current count as the starting point.
      ov5_021D7238(s, k->fadeOut[0], k->fadeOut[1], k->fadeOut[2], k->fadeOut[3]);
      if (HasFog(k) && inst->fogMode != 0) ov5_021D749C(&fog->fade, k->fogOutPeriod, -1);
      fog->delay = k->endDelay;
      if (k->sound && inst->soundPlaying) ov5_021DB4E4(inst);
      if (h && h->stopSeen) h->stopSeen(inst, w);
      inst->runState = WEATHER_RUN_FADING_OUT;
    }
    break;
  case WEATHER_RUN_FADING_OUT: {
    const u32 flags = ov5_021D7244(s);
    if (fog->delay > 0) fog->delay--;
    else {
      const BOOL common = (!HasFog(k) || FogFadedOut(inst, w)) && flags == 3;
      // A fadedOut hook decides alone when the kind is done and gets the common result to use as
      // it likes. Without one, the kind also waits until its last particle has been freed.
      const BOOL done = h && h->fadedOut ? h->fadedOut(inst, w, common) : common && WeatherParticlesEmpty(inst);
      if (done) inst->runState = WEATHER_RUN_FINISHING;
    }
    break;
  }
  default:
    if (HasFog(k) && inst->fogMode != 0) WeatherFogOff(inst);
    ov5_021D69B8(inst->kind);
    if (h && h->finished) h->finished(inst);
    // Returns at once, so no particle is updated after the kind has been ended.
    return;
  }
  if (state < WEATHER_RUN_FADING_IN || state > WEATHER_RUN_FADING_OUT) return;
  // Updates come before the camera shift, so particles freed in this frame are no longer in the
  // list when it is moved.
  ov5_021D6FF0(&inst->particles, k->updateFn);
  s32 px = 0, py = 0;
  if (k->shiftWithCamera) ov5_021D717C(inst, &px, &py);
  // Kinds that ignore the camera still get this hook, with a shift of 0 in both directions.
  if (h && h->after) h->after(inst, w, px, py);
}

void WeatherFogOff(const WeatherInstance *instance) {
  if (FogManager *fog = WeatherFogManager(instance)) FogManager_ApplyParameters(fog, 1, FALSE, 0, 0, 0);
}

} // namespace QZ_NS
