// Emitters: initialisation from a resource, the emission event with its ten
// shapes, child bursts, and one emitter frame in its fixed order of steps.
#include "f/spl.h"

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"
#include "hw/g3sim.h"

namespace QZ_NS {

// Emits particles from a resource's description and moves them. SPLEmitter_Init copies the
// header's starting values; SPLEmitter_Update then runs a frame, emitting when due before it
// animates, moves and ages the parents, then their children. Particles come from the manager's
// inactive list and return there once they outlive their lifetime, so an empty list cuts a burst
// short. Emission also computes the cross axes that placing, tilting and the ring's directions
// read. Fixed-point values take 4096 as one.
QZ_MACHDATA static VEC_Fx16 sUpVector;
QZ_ASSET(QZ_GAME_CODE, "spl_emitter_sUpVector", sUpVector, "s16*3")

static FX_fx32 Mul(FX_fx32 a, FX_fx32 b) { return (FX_fx32)(((s64)a * b + 2048) >> 12); }
static u32 Rand(u32 n) { return SPLRandom_U32(n); }
// A factor in [-1, 1), drawn anew for each component.
static FX_fx32 RandomFactor() { return ((s32)Rand(9) * 4096 - 0x100000) >> 8; }
// Intervals and lifetimes from the file: 0 counts as 1.
static u32 AtLeastOne(u32 v) { return v ? v : 1; }

static FX_fx16 TextureExtent(u32 repeat, bool flip) {
  const s32 v = 4096 << repeat;
  return (FX_fx16)(flip ? -v : v);
}

// The emitter emits nothing under SPLEmitter_Update until its state gains SPL_EMITTER_STARTED. The
// resource is kept by pointer and read again in each frame, so it has to outlive the emitter.
void SPLEmitter_Init(SPLEmitter *emitter, const SPLResource *resource, const VEC_Vec *position) {
  SIM_G3TagDrop(emitter);
  const SPLResourceHeader *h = resource->header;
  emitter->resource = resource;
  emitter->state = 0;
  emitter->position = {position->x + h->emitterOffset.x, position->y + h->emitterOffset.y,
                       position->z + h->emitterOffset.z};
  emitter->particleDrift = {0, 0, 0};
  emitter->particleInitVelocity = {0, 0, 0};
  emitter->age = 0;
  emitter->emissionFraction = 0;
  emitter->axis = h->axis;
  emitter->initAngle = h->initAngle;
  emitter->emissionCount = h->emissionCount;
  emitter->radius = h->radius;
  emitter->length = h->length;
  emitter->initVelocityPosAmp = h->initVelocityPosAmp;
  emitter->initVelocityAxisAmp = h->initVelocityAxisAmp;
  emitter->baseScale = h->baseScale;
  emitter->particleLifeTime = h->particleLifeTime;
  emitter->colorMultiplier = 0x7FFF;
  emitter->collisionPlaneY = (FX_fx32)0x80000000;
  emitter->misc = (h->emission & 0xFF) | (h->emission & 0xFF00);
  emitter->textureS = TextureExtent((h->appearance >> 24) & 3, h->flip & 1);
  emitter->textureT = TextureExtent((h->appearance >> 26) & 3, h->flip & 2);
  emitter->childTextureS = emitter->childTextureT = 0;
  if (const SPLChildResource *k = resource->childResource) {
    emitter->childTextureS = TextureExtent(k->texture & 3, k->texture & 0x10);
    emitter->childTextureT = TextureExtent((k->texture >> 2) & 3, k->texture & 0x20);
  }
  emitter->next = emitter->prev = nullptr;
  emitter->particles = {nullptr, 0, nullptr};
  emitter->childParticles = {nullptr, 0, nullptr};
  emitter->callback = nullptr;
  emitter->userData = nullptr;
  emitter->userValue = 0;
}

// Builds two axes at right angles to a chosen direction and to each other. The header's selector
// takes z, y, x or, for 3, the emitter's own axis; the second axis is the direction crossed with
// the first.
void SPLEmitter_ComputeOrthogonalAxes(SPLEmitter *emitter) {
  VEC_Fx16 a;
  switch ((emitter->resource->header->flags >> SPL_CIRCLE_AXIS_SHIFT) & 3) {
  case 0: a = {0, 0, 4096}; break;
  case 1: a = {0, 4096, 0}; break;
  case 2: a = {4096, 0, 0}; break;
  default: VEC_Fx16Normalize(&emitter->axis, &a); break;
  }
  VEC_Fx16 r = sUpVector;
  const FX_fx32 dot = VEC_Fx16DotProduct(&a, &r);
  // A direction along the reference vector would leave a zero cross product with nothing to
  // normalise, so x stands in.
  if (dot == 4096 || dot == -4096) r = {4096, 0, 0};
  VEC_Fx16CrossProduct(&a, &r, &emitter->crossAxis1);
  VEC_Fx16Normalize(&emitter->crossAxis1, &emitter->crossAxis1);
  VEC_Fx16CrossProduct(&a, &emitter->crossAxis1, &emitter->crossAxis2);
  VEC_Fx16Normalize(&emitter->crossAxis2, &emitter->crossAxis2);
}

// Reads the input as amounts along the first cross axis, the second and their normal, so a local z
// of 4096 lands on the normal itself. SPLEmitter_ComputeOrthogonalAxes must have run first.
void SPLUtil_TiltCoordinates(VEC_Vec *out, const VEC_Vec *in, const SPLEmitter *emitter) {
  const VEC_Fx16 &c1 = emitter->crossAxis1, &c2 = emitter->crossAxis2;
  VEC_Fx16 n;
  VEC_Fx16CrossProduct(&c1, &c2, &n);
  VEC_Fx16Normalize(&n, &n);
  // ShapePosition passes one vector as both input and output; without this copy the new x would
  // spoil the y and z rows.
  const VEC_Vec v = *in;
  out->x = Mul(v.x, c1.x) + Mul(v.y, c2.x) + Mul(v.z, n.x);
  out->y = Mul(v.x, c1.y) + Mul(v.y, c2.y) + Mul(v.z, n.y);
  out->z = Mul(v.x, c1.z) + Mul(v.y, c2.z) + Mul(v.z, n.z);
}

// Stretches a cylinder from a to b. The length is half the distance, because ShapePosition spreads
// z from -length to just under +length: ends at z 0 and 8192 give centre 4096 and length 4096. The
// header's offset isn't added, and the new axis turns the shape only if the axis selector is 3.
void SPLUtil_SetCylinderEmitterDir(SPLEmitter *emitter, const VEC_Vec *a, const VEC_Vec *b) {
  const u32 shape = emitter->resource->header->flags & SPL_SHAPE_MASK;
  if (shape != 6 && shape != 7) return;
  emitter->position = {(a->x + b->x) / 2, (a->y + b->y) / 2, (a->z + b->z) / 2};
  emitter->length = VEC_Distance(a, b) / 2;
  VEC_Vec d = {b->x - a->x, b->y - a->y, b->z - a->z};
  VEC_Normalize(&d, &d);
  emitter->axis = {(FX_fx16)d.x, (FX_fx16)d.y, (FX_fx16)d.z};
}

// A shape whose placement or velocity reads the cross axes has to be listed here, or it would work
// with axes nobody refreshed.
static bool UsesCrossAxes(u32 shape) { return shape == 2 || shape == 3 || (shape >= 5 && shape <= 9); }

// The hemisphere shapes' side: the unnormalised normal of the cross axes.
static FX_fx32 SideOf(const SPLEmitter *e, const VEC_Vec &u) {
  VEC_Fx16 n;
  VEC_Fx16CrossProduct(&e->crossAxis1, &e->crossAxis2, &n);
  return Mul(n.x, u.x) + Mul(n.y, u.y) + Mul(n.z, u.z);
}

// The start position by shape; shape 6 also gives its radial direction.
static VEC_Vec ShapePosition(SPLEmitter *e, u32 shape, u32 i, u32 n, VEC_Vec *radial) {
  const FX_fx32 R = e->radius, L = e->length;
  VEC_Vec u, p = {0, 0, 0};
  switch (shape) {
  case 1:
    SPLRandom_VecFx32(&u);
    p = {Mul(u.x, R), Mul(u.y, R), Mul(u.z, R)};
    break;
  case 2:
    SPLRandom_VecFx32_XY(&u);
    p = {Mul(u.x, R), Mul(u.y, R), 0};
    SPLUtil_TiltCoordinates(&p, &p, e);
    break;
  case 3: {
    // Spaces the ring by the planned number: with n 4, particle 1 sits at 16384, a quarter of
    // 65536. The caller's loop doesn't run for n 0.
    const u16 angle = (u16)(i * 65536 / n);
    p = {Mul(FX_SinIdx(angle), R), Mul(FX_CosIdx(angle), R), 0};
    SPLUtil_TiltCoordinates(&p, &p, e);
    break;
  }
  case 4:
    SPLRandom_VecFx32(&u);
    p.x = Mul(Mul(u.x, R), RandomFactor());
    p.y = Mul(Mul(u.y, R), RandomFactor());
    p.z = Mul(Mul(u.z, R), RandomFactor());
    break;
  case 5:
    SPLRandom_VecFx32_XY(&u);
    p.x = Mul(Mul(u.x, R), RandomFactor());
    p.y = Mul(Mul(u.y, R), RandomFactor());
    SPLUtil_TiltCoordinates(&p, &p, e);
    break;
  case 6:
    SPLRandom_VecFx32_XY(&u);
    *radial = u;
    // With L 4096 a draw of 0 gives height -4096, 256 gives 0 and 511 gives 4080. The radial
    // direction is handed back untilted; the caller turns it.
    p = {Mul(u.x, R), Mul(u.y, R), (L * (s32)Rand(9) - L * 256) >> 8};
    SPLUtil_TiltCoordinates(&p, &p, e);
    break;
  case 7:
    SPLRandom_VecFx32_XY(&u);
    p.x = Mul(Mul(u.x, R), RandomFactor());
    p.y = Mul(Mul(u.y, R), RandomFactor());
    p.z = (L * (s32)Rand(9) - L * 256) >> 8;
    SPLUtil_TiltCoordinates(&p, &p, e);
    break;
  case 8:
    SPLRandom_VecFx32(&u);
    if (SideOf(e, u) <= 0) u = {-u.x, -u.y, -u.z};
    p = {Mul(u.x, R), Mul(u.y, R), Mul(u.z, R)};
    break;
  case 9: {
    SPLRandom_VecFx32(&u);
    if (SideOf(e, u) < 0) u = {-u.x, -u.y, -u.z};
    // Runs from 0 to 4088, so unlike RandomFactor it can't flip a component's sign.
    auto g = [] { return ((((s32)Rand(9) * 4096 - 0x100000) >> 9) + 2048); };
    p.x = Mul(Mul(u.x, R), g());
    p.y = Mul(Mul(u.y, R), g());
    p.z = Mul(Mul(u.z, R), g());
    break;
  }
  default: break;
  }
  return p;
}

// A spread factor of 255 + r - (rand(8) * r >> 7) in 1/256.
static s32 Spread(s32 value, u32 randomness) {
  // With randomness 128 the factor runs from 128 to 383, so 4096 becomes 2048 up to 6128. With 0
  // it is fixed at 255, giving 4080.
  return value * (s32)(255 + randomness - (Rand(8) * randomness >> 7)) >> 8;
}

static u32 FrameCount(const SPLTexAnim *t) {
  const u32 n = t->param & 0xFF;
  return n > SPL_TEX_ANIM_FRAMES ? SPL_TEX_ANIM_FRAMES : n;
}

// Doesn't ask whether the emitter is started or due; SPLEmitter_Update checks that first.
// Particles missed because the free list ran out aren't made up later.
void SPLEmitter_EmitParticles(SPLEmitter *e, SPLList *freeParticles) {
  const SPLResource *res = e->resource;
  const SPLResourceHeader *h = res->header;
  const u32 flags = h->flags, shape = flags & SPL_SHAPE_MASK;
  // The count is in 1/4096 particles and the rest is carried: at 6144 the first event emits 1 and
  // keeps 2048, the second emits 2 and keeps 0.
  const u32 total = (u32)e->emissionCount + e->emissionFraction;
  const u32 n = total >> 12;
  e->emissionFraction = (u16)(total & 0xFFF);
  if (UsesCrossAxes(shape)) SPLEmitter_ComputeOrthogonalAxes(e);
  const u32 scaleRandom = h->randomness & 0xFF, lifeRandom = (h->randomness >> 8) & 0xFF,
            velocityRandom = (h->randomness >> 16) & 0xFF;
  for (u32 i = 0; i < n; i++) {
    SPLParticle *p = SPLParticleList_PopFront(freeParticles);
    if (!p) break;
    SIM_G3TagDrop(p);
    SPLParticleList_PushFront(&e->particles, p);
    VEC_Vec radial = {0, 0, 0};
    p->position = ShapePosition(e, shape, i, n, &radial);
    const s32 s1 = Spread(e->initVelocityPosAmp, velocityRandom);
    const s32 s2 = Spread(e->initVelocityAxisAmp, velocityRandom);
    VEC_Vec d;
    if (shape == 6) {
      d = {Mul(radial.x, e->crossAxis1.x) + Mul(radial.y, e->crossAxis2.x),
           Mul(radial.x, e->crossAxis1.y) + Mul(radial.y, e->crossAxis2.y),
           Mul(radial.x, e->crossAxis1.z) + Mul(radial.y, e->crossAxis2.z)};
      VEC_Normalize(&d, &d);
    } else if (p->position.x == 0 && p->position.y == 0 && p->position.z == 0) {
      SPLRandom_VecFx32(&d);
    } else {
      VEC_Normalize(&p->position, &d);
    }
    p->velocity = {Mul(d.x, s1) + Mul(e->axis.x, s2) + e->particleInitVelocity.x,
                   Mul(d.y, s1) + Mul(e->axis.y, s2) + e->particleInitVelocity.y,
                   Mul(d.z, s1) + Mul(e->axis.z, s2) + e->particleInitVelocity.z};
    p->emitterPos = e->position;
    p->baseScale = Spread(e->baseScale, scaleRandom);
    p->animScale = 4096;
    p->color = h->color;
    // With flag 1 the colour is drawn once and kept; SPLEmitter_Update then leaves out the colour
    // curve, which would replace it.
    if ((flags & SPL_HAS_COLOR_ANIM) && res->colorAnim && (res->colorAnim->flags & 1)) {
      const u16 choice[3] = {res->colorAnim->startColor, h->color, res->colorAnim->endColor};
      p->color = choice[Rand(12) % 3];
    }
    // Bits 0 to 4 hold the base alpha, 5 to 9 the animated alpha, starting at its full 31;
    // SetPolygonID fills the six bits above.
    p->visibility = (u16)((((e->misc >> 8) & 0xFF) & 31) | 31 << 5);
    p->rotation = (flags & SPL_RANDOM_INIT_ANGLE) ? (u16)SPLRandom_Next() : e->initAngle;
    p->rotationSpeed = 0;
    if (flags & SPL_HAS_ROTATION)
      p->rotationSpeed =
          (s16)(h->minRotationSpeed + ((h->maxRotationSpeed - h->minRotationSpeed) * (s32)Rand(12) >> 12));
    // The added 1 keeps the lifetime above zero for the division below. Lifetime 60 without
    // randomness gives 59 + 1 = 60; the strongest randomness and draw give 1.
    p->lifeTime = (u16)((e->particleLifeTime * (s32)(255 - (Rand(8) * lifeRandom >> 8)) >> 8) + 1);
    p->age = 0;
    if ((flags & SPL_HAS_TEX_ANIM) && res->texAnim) {
      const SPLTexAnim *t = res->texAnim;
      p->textureIndex = (t->param & (1u << 16)) ? t->frames[Rand(12) % AtLeastOne(FrameCount(t))] : t->frames[0];
    } else {
      p->textureIndex = (u8)(h->emission >> 24);
    }
    const u32 loopFrames = h->appearance & 0xFF;
    // Reciprocals let the update turn an age into a byte by multiplying: 16 loop frames give 4095,
    // and age 8 then reads 32760 >> 8 = 127, about half way.
    p->loopTimeFactor = (u16)(loopFrames ? 0xFFFF / loopFrames : 0xFFFF);
    p->lifeTimeFactor = (u16)(0xFFFF / p->lifeTime);
    p->loopOffset = (flags & SPL_RANDOM_LOOP_OFFSET) ? (u8)Rand(8) : 0;
  }
}

void SPLEmitter_Emit(SPLEmitter *emitter, SPLList *freeParticles) { SPLEmitter_EmitParticles(emitter, freeParticles); }

void SPLEmitter_EmitChildren(SPLParticle *parent, SPLEmitter *e, SPLList *freeParticles) {
  const SPLChildResource *k = e->resource->childResource;
  const FX_fx32 ratio = k->velocityRatio * 16;
  const u32 count = k->emission & 0xFF;
  for (u32 i = 0; i < count; i++) {
    SPLParticle *c = SPLParticleList_PopFront(freeParticles);
    if (!c) break;
    SIM_G3TagDrop(c);
    SPLParticleList_PushFront(&e->childParticles, c);
    c->position = parent->position;
    c->emitterPos = parent->emitterPos;
    const s32 rv = k->randomVelocity;
    c->velocity.x = Mul(parent->velocity.x, ratio) + ((rv * (s32)Rand(9) - rv * 256) >> 8);
    c->velocity.y = Mul(parent->velocity.y, ratio) + ((rv * (s32)Rand(9) - rv * 256) >> 8);
    c->velocity.z = Mul(parent->velocity.z, ratio) + ((rv * (s32)Rand(9) - rv * 256) >> 8);
    // The ratio counts in 1/64, less one: 63 keeps the parent's animated scale, 31 halves it.
    c->baseScale = ((parent->baseScale * parent->animScale) >> 12) * (k->scaleRatio + 1) >> 6;
    c->animScale = 4096;
    c->color = (k->flags & SPL_CHILD_USE_COLOR) ? k->color : parent->color;
    // Folds the parent's animated alpha into the child's base, so the child's own starts at 31
    // again: base 31 with animated 15 gives 31 * 16 >> 5 = 15.
    const u32 baseAlpha = parent->visibility & 31, animAlpha = (parent->visibility >> 5) & 31;
    c->visibility = (u16)(((baseAlpha * (animAlpha + 1)) >> 5) | 31 << 5);
    switch ((k->flags >> SPL_CHILD_ROTATION_SHIFT) & 3) {
    case 0: c->rotation = 0, c->rotationSpeed = 0; break;
    case 1: c->rotation = parent->rotation, c->rotationSpeed = 0; break;
    case 2: c->rotation = parent->rotation, c->rotationSpeed = parent->rotationSpeed; break;
    default: break;
    }
    c->lifeTime = k->lifeTime;
    c->age = 0;
    c->textureIndex = (u8)(k->emission >> 24);
    c->loopOffset = 0;
  }
}

namespace {

typedef void (*CurveFunc)(SPLParticle *, const SPLResource *, u32);
struct Curve {
  CurveFunc apply;
  bool loop;
};

} // namespace

// Without a fixed ID the manager's running one is handed out and advanced, so its emitters share
// the sequence: bounds 5 and 7 give 5, 6, 7, then 5 again.
static void SetPolygonID(SPLManager *m, SPLParticle *p, bool fixed) {
  u32 id;
  if (fixed) {
    id = (m->polygonIDs >> 18) & 63;
  } else {
    const u32 min = m->polygonIDs & 63, max = (m->polygonIDs >> 6) & 63;
    id = (m->polygonIDs >> 12) & 63;
    u32 next = (id + 1) & 63;
    if (next > max) next = min;
    m->polygonIDs = (m->polygonIDs & ~(63u << 12)) | next << 12;
  }
  p->visibility = (u16)((p->visibility & 0x3FF) | id << 10);
}

// Steps 5.5 to 5.7 of a particle's frame.
static void Move(SPLParticle *p, const VEC_Vec &acc, const SPLEmitter *e, s32 air) {
  // Damping comes before acceleration, so this frame's push arrives whole, and the position uses
  // the new velocity. Air counts in 1/512: 384 turns 1000 into 750. Drift shifts the particle
  // without building up in its velocity.
  p->rotation = (u16)(p->rotation + p->rotationSpeed);
  p->velocity.x = (p->velocity.x * air >> 9) + acc.x;
  p->velocity.y = (p->velocity.y * air >> 9) + acc.y;
  p->velocity.z = (p->velocity.z * air >> 9) + acc.z;
  p->position.x += p->velocity.x + e->particleDrift.x;
  p->position.y += p->velocity.y + e->particleDrift.y;
  p->position.z += p->velocity.z + e->particleDrift.z;
}

static void RunBehaviors(const SPLResource *res, SPLParticle *p, VEC_Vec *acc, SPLEmitter *e) {
  for (u32 b = 0; b < res->behaviorCount; b++) res->behaviors[b].apply(res->behaviors[b].params, p, acc, e);
}

void SPLEmitter_Update(SPLManager *m, SPLEmitter *e) {
  // Runs before the resource is read, so what the callback changes already counts in this frame.
  if (e->callback) e->callback(e, 0);
  const SPLResource *res = e->resource;
  const SPLResourceHeader *h = res->header;
  const u32 flags = h->flags;
  const u32 interval = AtLeastOne(e->misc & 0xFF);
  // Lifetime 0 means no end, and interval 4 emits at ages 0, 4 and 8. The age also advances while
  // the emitter isn't started, so waiting uses up its lifetime.
  if ((h->emitterLifeTime == 0 || e->age < h->emitterLifeTime) && e->age % interval == 0 &&
      !(e->state & (SPL_EMITTER_TERMINATE | SPL_EMITTER_STOP_EMISSION)) && (e->state & SPL_EMITTER_STARTED))
    SPLEmitter_EmitParticles(e, &m->inactiveParticles);

  Curve curves[4];
  u32 numCurves = 0;
  if ((flags & SPL_HAS_SCALE_ANIM) && res->scaleAnim) curves[numCurves++] = {SPLAnim_Scale, (res->scaleAnim->flags & 1) != 0};
  if ((flags & SPL_HAS_COLOR_ANIM) && res->colorAnim && !(res->colorAnim->flags & 1))
    curves[numCurves++] = {SPLAnim_Color, (res->colorAnim->flags & 2) != 0};
  if ((flags & SPL_HAS_ALPHA_ANIM) && res->alphaAnim)
    curves[numCurves++] = {SPLAnim_Alpha, (res->alphaAnim->flags & 0x100) != 0};
  if ((flags & SPL_HAS_TEX_ANIM) && res->texAnim && !(res->texAnim->param & (1u << 16)))
    curves[numCurves++] = {SPLAnim_Texture, (res->texAnim->param & (1u << 17)) != 0};
  const s32 air = (s32)((h->emission >> 16) & 0xFF) + 384;
  const SPLChildResource *k = (flags & SPL_HAS_CHILD_RESOURCE) ? res->childResource : nullptr;

  for (SPLParticle *p = (SPLParticle *)e->particles.first; p;) {
    // Saved first, because a particle that dies is relinked into the inactive list.
    SPLParticle *next = p->next;
    const u32 life = (u8)((p->lifeTimeFactor * (u32)p->age) >> 8);
    const u32 loop = (u8)(((p->loopTimeFactor * (u32)p->age) >> 8) + p->loopOffset);
    for (u32 c = 0; c < numCurves; c++) curves[c].apply(p, res, curves[c].loop ? loop : life);
    VEC_Vec acc = {0, 0, 0};
    if (flags & SPL_FOLLOW_EMITTER) p->emitterPos = e->position;
    RunBehaviors(res, p, &acc, e);
    Move(p, acc, e, air);
    if (k) {
      // Time since the delay, in 1/4096 frames. The delay byte is a share of the lifetime in
      // 1/256: lifetime 60 and delay 128 start the bursts at age 30, and interval 5 repeats them
      // at 35 and 40. Move has run, so children start where the parent is now.
      const s32 t = p->age * 4096 - ((p->lifeTime * (s32)((k->emission >> 8) & 0xFF) * 4096) >> 8);
      if (t >= 0 && (u32)(t >> 12) % AtLeastOne((k->emission >> 16) & 0xFF) == 0)
        SPLEmitter_EmitChildren(p, e, &m->inactiveParticles);
    }
    SetPolygonID(m, p, flags & SPL_FIXED_POLYGON_ID);
    p->age++;
    // The age must exceed the lifetime, so lifetime 60 gives 61 updates, at ages 0 to 60.
    if (p->age > p->lifeTime) {
      SPLParticleList_Erase(&e->particles, p);
      SPLParticleList_PushFront(&m->inactiveParticles, p);
    }
    p = next;
  }

  // Running after the parents gives children emitted just now their first step in this same frame.
  // Their separate list lets them outlast the parent.
  if (k) {
    Curve childCurves[2];
    u32 numChild = 0;
    if (k->flags & SPL_CHILD_HAS_SCALE_ANIM) childCurves[numChild++] = {SPLAnim_ChildScale, false};
    if (k->flags & SPL_CHILD_HAS_ALPHA_ANIM) childCurves[numChild++] = {SPLAnim_ChildAlpha, false};
    const bool behaviors = k->flags & SPL_CHILD_APPLY_BEHAVIORS;
    for (SPLParticle *p = (SPLParticle *)e->childParticles.first; p;) {
      SPLParticle *next = p->next;
      // SPLEmitter_EmitChildren stores no time factors, so the age is divided here: age 10 of 40
      // gives 64. AtLeastOne keeps a lifetime of 0 from dividing by zero.
      const u32 input = (u8)((u32)p->age * 256 / AtLeastOne(p->lifeTime));
      for (u32 c = 0; c < numChild; c++) childCurves[c].apply(p, res, input);
      VEC_Vec acc = {0, 0, 0};
      if (k->flags & SPL_CHILD_FOLLOW_EMITTER) p->emitterPos = e->position;
      if (behaviors) RunBehaviors(res, p, &acc, e);
      Move(p, acc, e, air);
      SetPolygonID(m, p, flags & SPL_CHILD_FIXED_POLYGON_ID);
      p->age++;
      if (p->age > p->lifeTime) {
        SPLParticleList_Erase(&e->childParticles, p);
        SPLParticleList_PushFront(&m->inactiveParticles, p);
      }
      p = next;
    }
  }
  // Raised after the emission test, so the first frame tests age 0, while the closing callback
  // sees the new age.
  e->age++;
  if (e->callback) e->callback(e, 1);
}

// One axis of the world position, the resource's offset added as at the
// emitter's start.
void SPLEmitter_SetPosX(SPLEmitter *emitter, FX_fx32 x) {
  if (emitter) emitter->position.x = x + emitter->resource->header->emitterOffset.x;
}

void SPLEmitter_SetPosY(SPLEmitter *emitter, FX_fx32 y) {
  if (emitter) emitter->position.y = y + emitter->resource->header->emitterOffset.y;
}

} // namespace QZ_NS
