// Emitters and the particle simulation: emission from the emitter's shape,
// animations, behaviours and integration, and child particles. Every
// random number comes from the library's one generator, in the order the
// steps draw them. Intervals and loop lengths from the file divide by the
// handheld's rule, so a zero one does not trap.
#include "m2/spl.h"

#include "fx/fx_trig.h"
#include "host/divzero.h"
#include "hw/g3sim.h"

namespace QZ_NS {

// Advances emitters and their particles one step per SPLEmitter_Update, after SPLEmitter_Init has
// filled the emitter from its resource. Records move between the manager's free list and the
// emitter's two lists, and nothing is allocated. A step emits parents, then animates, applies
// behaviours to, moves and ages each one, spawning children on the way, and then steps the
// children. New parents and new children therefore both get their first step in the update that
// emits them. Positions are kept relative to each particle's origin.
enum : u32 { ONE = 4096 };

static u32 Quot(u32 a, u32 b) { return (u32)_u32_div_f(a, b); }
// The division helper returns the quotient in the low word and the remainder in the high one: 7 by
// 3 gives 2 low and 1 high.
static u32 Rem(u32 a, u32 b) { return (u32)(_u32_div_f(a, b) >> 32); }
static s32 SQuot(s32 a, s32 b) { return (s32)(u32)_s32_div_f(a, b); }
static FX_fx32 Mul(s64 a, s64 b) { return (FX_fx32)((a * b) >> 12); }

static u32 Flags(const SPLResource *r) { return SPLi_Rd32(r->header, 0); }
static u64 DrawWord(const SPLResource *r) { return (u64)SPLi_Rd32(r->header, 72) | (u64)SPLi_Rd32(r->header, 76) << 32; }
static FX_fx16 Fx16At(const u8 *p, u32 at) { return (FX_fx16)SPLi_Rd16(p, at); }
static FX_fx32 Fx32At(const u8 *p, u32 at) { return (FX_fx32)SPLi_Rd32(p, at); }
static VEC_Vec Vec32At(const u8 *p, u32 at) { return {Fx32At(p, at), Fx32At(p, at + 4), Fx32At(p, at + 8)}; }

static u32 AlphaOf(const SPLParticle *p) { return p->alpha & 31; }
static u32 AnmAlphaOf(const SPLParticle *p) { return (p->alpha >> 5) & 31; }
static void SetAlpha(SPLParticle *p, u32 alpha, u32 anm) {
  // Bits 0 to 4 hold the base alpha, 5 to 9 the animated one, and 10 to 15 the polygon id, which
  // the mask keeps.
  p->alpha = (u16)((p->alpha & 0xFC00) | (alpha & 31) | (anm & 31) << 5);
}

// Texture coordinate extents: 1.0 shifted by the repeat, negated for a flip.
static FX_fx16 TexExtent(u32 repeat, bool flip) {
  // A repeat of 2 with a flip gives -16384, four textures across, run backwards.
  const s32 v = (s32)ONE << repeat;
  return (FX_fx16)(flip ? -v : v);
}

// The whole record is cleared, list heads included, so an emitter that still holds particles has
// to give them back to the free list first. The resource is kept by pointer and has to outlive the
// emitter.
void SPLEmitter_Init(SPLEmitter *e, SPLResource *resource, const VEC_Vec *position) {
  SIM_G3TagDrop(e);
  const u8 *h = resource->header;
  *e = SPLEmitter{};
  e->resource = resource;
  const VEC_Vec ofs = Vec32At(h, 4);
  e->position = {position->x + ofs.x, position->y + ofs.y, position->z + ofs.z};
  e->axis = {Fx16At(h, 28), Fx16At(h, 30), Fx16At(h, 32)};
  e->initRotation = SPLi_Rd16(h, 56);
  e->emissionCount = Fx32At(h, 16);
  e->radius = Fx32At(h, 20);
  e->length = Fx32At(h, 24);
  e->speedAway = Fx32At(h, 36);
  e->speedAxis = Fx32At(h, 40);
  e->baseScale = Fx32At(h, 44);
  e->particleLife = SPLi_Rd16(h, 62);
  e->color = 0x7FFF;
  // Marks that no height has been set, so the collision behaviour uses the one in its own
  // parameters.
  e->collisionHeight = (FX_fx32)0x80000000;
  const u64 w = DrawWord(resource);
  e->texS = TexExtent((w >> 24) & 3, (w >> 32) & 1);
  e->texT = TexExtent((w >> 26) & 3, (w >> 33) & 1);
  if (resource->child) {
    const u32 c = SPLi_Rd32(resource->child, 16);
    e->childTexS = TexExtent(c & 3, (c >> 4) & 1);
    e->childTexT = TexExtent((c >> 2) & 3, (c >> 5) & 1);
  }
  // The low byte is the number of steps between emissions, the next one the starting alpha.
  e->misc = h[68] | (u32)h[69] << 8;
}

// ---------------------------------------------------------------- emission

static VEC_Vec Tilt(const SPLEmitter *e, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  // Maps shape coordinates onto the two cross axes and their normal, so CrossAxes has to run
  // before it.
  const VEC_Fx16 &a = e->crossAxis1, &b = e->crossAxis2;
  VEC_Fx16 n;
  VEC_Fx16CrossProduct(&a, &b, &n);
  VEC_Fx16Normalize(&n, &n);
  return {Mul(x, a.x) + Mul(y, b.x) + Mul(z, n.x), Mul(x, a.y) + Mul(y, b.y) + Mul(z, n.y),
          Mul(x, a.z) + Mul(y, b.z) + Mul(z, n.z)};
}

static void CrossAxes(SPLEmitter *e) {
  VEC_Fx16 n;
  switch ((Flags(e->resource) >> 6) & 3) {
  case 0: n = {0, 0, ONE}; break;
  case 1: n = {0, ONE, 0}; break;
  case 2: n = {ONE, 0, 0}; break;
  default: VEC_Fx16Normalize(&e->axis, &n); break;
  }
  VEC_Fx16 u = {0, ONE, 0};
  const FX_fx32 d = VEC_Fx16DotProduct(&u, &n);
  // Y crossed with itself is zero and gives no axis, so a normal exactly along Y uses X as the
  // helper instead.
  if (d == (FX_fx32)ONE || d == -(FX_fx32)ONE) u = {ONE, 0, 0};
  VEC_Fx16CrossProduct(&n, &u, &e->crossAxis1);
  VEC_Fx16Normalize(&e->crossAxis1, &e->crossAxis1);
  // This order makes crossAxis1 × crossAxis2 point along n again, which Tilt and SideDot depend
  // on. For n = (0, 0, 1) the axes are (-1, 0, 0) and (0, -1, 0), and their product is (0, 0, 1).
  VEC_Fx16CrossProduct(&n, &e->crossAxis1, &e->crossAxis2);
  VEC_Fx16Normalize(&e->crossAxis2, &e->crossAxis2);
}

// A scale from -1.0 to just under 1.0.
static FX_fx32 RandomScale(void) { return (FX_fx32)((SPLRandom_Next() >> 23) * 16) - (FX_fx32)ONE; }
static u32 RandomByte(void) { return SPLRandom_Next() >> 24; }

// Tells by its sign on which side of the emitter's plane v lies; callers use nothing else of it.
static FX_fx32 SideDot(const SPLEmitter *e, const VEC_Vec &v) {
  VEC_Fx16 n;
  VEC_Fx16CrossProduct(&e->crossAxis1, &e->crossAxis2, &n);
  return Mul(v.x, n.x) + Mul(v.y, n.y) + Mul(v.z, n.z);
}

// Position by shape; `u` keeps the cylinders' unit vector.
static VEC_Vec ShapePosition(SPLEmitter *e, u32 shape, u32 i, u32 n, VEC_Vec *u) {
  // Shapes without a case, 0 among them, start at the origin. The filled shapes scale each
  // coordinate by its own random number, so their points are not spread evenly.
  const FX_fx32 r = e->radius, L = e->length;
  VEC_Vec v = {0, 0, 0};
  switch (shape) {
  case 1:
    SPLRandom_VecFx32(&v);
    return {Mul(v.x, r), Mul(v.y, r), Mul(v.z, r)};
  case 2:
    SPLRandom_VecFx32_XY(&v);
    return Tilt(e, Mul(v.x, r), Mul(v.y, r), 0);
  case 3: {
    // Spaces the ring evenly over a full turn of 65536: with n = 4 the angles are 0, 16384, 32768
    // and 49152.
    const u32 k = Quot(i * 65536u, n);
    return Tilt(e, Mul(FX_SinIdx((int)k), r), Mul(FX_CosIdx((int)k), r), 0);
  }
  case 4: {
    SPLRandom_VecFx32(&v);
    VEC_Vec p;
    p.x = Mul(Mul(v.x, r), RandomScale());
    p.y = Mul(Mul(v.y, r), RandomScale());
    p.z = Mul(Mul(v.z, r), RandomScale());
    return p;
  }
  case 5: {
    SPLRandom_VecFx32_XY(&v);
    // Drawn in statements of their own, because C++ leaves the order of evaluating call arguments
    // open and the two random numbers could swap.
    const FX_fx32 x = Mul(Mul(v.x, r), RandomScale());
    const FX_fx32 y = Mul(Mul(v.y, r), RandomScale());
    return Tilt(e, x, y, 0);
  }
  case 6:
  case 7: {
    SPLRandom_VecFx32_XY(u);
    FX_fx32 x = Mul(u->x, r), y = Mul(u->y, r);
    if (shape == 7) {
      x = Mul(x, RandomScale());
      y = Mul(y, RandomScale());
    }
    // Spreads the height from -L to just under L: for L = 4096 the draws 0 and 511 give -4096 and
    // 4080.
    const FX_fx32 z = (FX_fx32)(((s64)L * (SPLRandom_Next() >> 23) - (s64)L * 256) >> 8);
    return Tilt(e, x, y, z);
  }
  case 8:
  case 9: {
    SPLRandom_VecFx32(&v);
    const FX_fx32 side = SideDot(e, v);
    // Mirrors points from the far side, so that half of a sphere remains.
    if (shape == 8 ? side <= 0 : side < 0) v = {-v.x, -v.y, -v.z};
    if (shape == 8) return {Mul(v.x, r), Mul(v.y, r), Mul(v.z, r)};
    VEC_Vec p;
    // These scales run from 0 to 4088 and are never negative, so they cannot undo the mirroring
    // above.
    p.x = Mul(Mul(v.x, r), (FX_fx32)((SPLRandom_Next() >> 23) * 8));
    p.y = Mul(Mul(v.y, r), (FX_fx32)((SPLRandom_Next() >> 23) * 8));
    p.z = Mul(Mul(v.z, r), (FX_fx32)((SPLRandom_Next() >> 23) * 8));
    return p;
  }
  default:
    return v;
  }
}

// value × (R + 255 - ((R × b) >> 7)) >> 8 with a fresh b.
static FX_fx32 Vary(FX_fx32 value, u32 randomness) {
  // With randomness 128 a value of 4096 ranges from 2048 (b = 255) to 6128 (b = 0). With
  // randomness 0 it still shrinks slightly, to 4080.
  const u32 b = RandomByte();
  return (FX_fx32)(((s64)value * (s32)(randomness + 255 - ((randomness * b) >> 7))) >> 8);
}

static void SetupParticle(SPLEmitter *e, SPLParticle *p, u32 shape, u32 i, u32 n) {
  const SPLResource *res = e->resource;
  const u8 *h = res->header;
  const u32 flags = Flags(res);
  VEC_Vec u = {0, 0, 0};
  p->position = ShapePosition(e, shape, i, n, &u);
  // Both speeds take a random byte even when they are zero, so the sequence of draws does not
  // depend on them.
  const FX_fx32 away = Vary(e->speedAway, h[66]), along = Vary(e->speedAxis, h[66]);
  VEC_Vec dir;
  if (shape == 6) {
    // Leaves out the height, so particles from the cylinder's surface fly straight out from its
    // axis.
    const VEC_Vec d = {Mul(u.x, e->crossAxis1.x) + Mul(u.y, e->crossAxis2.x),
                       Mul(u.x, e->crossAxis1.y) + Mul(u.y, e->crossAxis2.y),
                       Mul(u.x, e->crossAxis1.z) + Mul(u.y, e->crossAxis2.z)};
    VEC_Normalize(&d, &dir);
  } else if (p->position.x == 0 && p->position.y == 0 && p->position.z == 0) {
    // A particle at the origin has no outward direction to normalize, so it gets a random one.
    SPLRandom_VecFx32(&dir);
  } else {
    VEC_Normalize(&p->position, &dir);
  }
  p->velocity = {e->baseVelocity.x + Mul(dir.x, away) + Mul(e->axis.x, along),
                 e->baseVelocity.y + Mul(dir.y, away) + Mul(e->axis.y, along),
                 e->baseVelocity.z + Mul(dir.z, away) + Mul(e->axis.z, along)};
  p->origin = e->position;
  p->baseScale = Vary(e->baseScale, h[64]);
  p->anmScale = (FX_fx16)ONE;
  const u16 colour = SPLi_Rd16(h, 34);
  // Bit 0 asks for one of three colours, fixed for life. SPLEmitter_Update then leaves out the
  // colour animation, which would overwrite the choice.
  if (res->colorAnm && (SPLi_Rd16(res->colorAnm, 8) & 1)) {
    const u16 choice[3] = {SPLi_Rd16(res->colorAnm, 0), colour, SPLi_Rd16(res->colorAnm, 2)};
    p->color = choice[Rem(SPLRandom_Next() >> 20, 3)];
  } else {
    p->color = colour;
  }
  // Clears a recycled record's old polygon id too, since SetAlpha keeps those bits.
  p->alpha = 0;
  SetAlpha(p, (e->misc >> 8) & 31, 31);
  p->rotation = (flags & SPL_FLAG_RANDOM_ROTATION) ? (u16)SPLRandom_Next() : e->initRotation;
  if (flags & SPL_FLAG_RANDOM_SPIN) {
    const s32 lo = (s16)SPLi_Rd16(h, 52), hi = (s16)SPLi_Rd16(h, 54);
    // The draw is 0 to 4095 out of 4096, so with lo = 0 and hi = 100 the largest speed is 99.
    p->angularSpeed = (s16)(lo + (((s64)(hi - lo) * (SPLRandom_Next() >> 20)) >> 12));
  } else {
    p->angularSpeed = 0;
  }
  const u32 P = h[65], b = RandomByte();
  // The added 1 keeps the life above zero for the division below. A nominal 60 without randomness
  // gives 59 + 1 = 60; with P = 128 and b = 255 it gives 30 + 1 = 31.
  p->life = (u16)((((u32)e->particleLife * (255 - ((P * b) >> 8))) >> 8) + 1);
  p->age = 0;
  if (res->texAnm) {
    const u32 w = SPLi_Rd32(res->texAnm, 8);
    // The mask keeps the random pick within the table's eight entries.
    p->texIndex = (w >> 16) & 1 ? res->texAnm[Rem(SPLRandom_Next() >> 20, w & 0xFF) & 7] : res->texAnm[0];
  } else {
    p->texIndex = h[71];
  }
  p->loopStep = (u16)Quot(0xFFFF, (u32)(DrawWord(res) & 0xFF));
  // A step per unit of age, so that updates multiply instead of dividing. Life 60 gives 1092; at
  // age 30 the rate is 32760 >> 8 = 127, and at age 60 it is 255.
  p->lifeStep = (u16)Quot(0xFFFF, p->life);
  p->loopPhase = (flags & SPL_FLAG_RANDOM_PHASE) ? (u8)RandomByte() : 0;
}

void SPLEmitter_EmitParticles(SPLEmitter *emitter, SPLList *freeParticles) {
  const u32 total = (u32)emitter->emissionCount + emitter->emissionFraction;
  // Carries the fraction to the next emission: at 1.5 particles per emission the counts alternate
  // between 1 and 2.
  emitter->emissionFraction = (u16)(total & 0xFFF);
  const u32 n = total >> 12;
  const u32 shape = Flags(emitter->resource) & 15;
  // These are the shapes that use the cross axes. They are rebuilt at each emission, so a changed
  // axis takes effect.
  if (shape == 2 || shape == 3 || (shape >= 5 && shape <= 9)) CrossAxes(emitter);
  // Stops when the free list runs dry. The particles left over are not made up later, as the count
  // has already been taken.
  for (u32 i = 0; i < n && freeParticles->first; i++) {
    SPLParticle *p = (SPLParticle *)SPLList_PopFront(freeParticles);
    SIM_G3TagDrop(p);
    SPLList_PushFront(&emitter->particles, p);
    SetupParticle(emitter, p, shape, i, n);
  }
}

void SPLEmitter_EmitChildren(SPLParticle *parent, SPLEmitter *emitter, SPLList *freeParticles) {
  const u8 *c = emitter->resource->child;
  const u16 flags = SPLi_Rd16(c, 0);
  const s32 v = (s16)SPLi_Rd16(c, 2);
  const u32 ratio = c[8];
  for (u32 k = 0; k < c[12] && freeParticles->first; k++) {
    SPLParticle *p = (SPLParticle *)SPLList_PopFront(freeParticles);
    SIM_G3TagDrop(p);
    SPLList_PushFront(&emitter->children, p);
    p->position = parent->position;
    FX_fx32 *out[3] = {&p->velocity.x, &p->velocity.y, &p->velocity.z};
    const FX_fx32 in[3] = {parent->velocity.x, parent->velocity.y, parent->velocity.z};
    // Each child keeps ratio / 256 of the parent's velocity and adds a random part from -v to just
    // under v on each axis.
    for (int a = 0; a < 3; a++)
      *out[a] = (FX_fx32)(((s64)in[a] * ratio) >> 8) +
                (FX_fx32)(((s64)v * (SPLRandom_Next() >> 23) - (s64)v * 256) >> 8);
    p->origin = parent->origin;
    // Starts from the parent's size with its animation applied, so a byte of 63 gives a child of
    // the same size.
    p->baseScale = (FX_fx32)(((s64)Mul(parent->baseScale, parent->anmScale) * (c[9] + 1)) >> 6);
    p->anmScale = (FX_fx16)ONE;
    p->color = (flags >> 6) & 1 ? SPLi_Rd16(c, 10) : parent->color;
    p->alpha = 0;
    // The parent's visible alpha, by the same formula as in drawing, becomes the child's base; its
    // own fade starts at full.
    SetAlpha(p, (AlphaOf(parent) * (AnmAlphaOf(parent) + 1)) >> 5, 31);
    switch ((flags >> 3) & 3) {
    case 0:
      p->rotation = 0;
      p->angularSpeed = 0;
      break;
    case 1:
      p->rotation = parent->rotation;
      p->angularSpeed = 0;
      break;
    case 2:
      p->rotation = parent->rotation;
      p->angularSpeed = parent->angularSpeed;
      break;
    default:
      break;  // as the record last held them
    }
    // Children get no lifeStep; SPLEmitter_Update divides age by life for them instead.
    p->life = SPLi_Rd16(c, 6);
    p->age = 0;
    p->texIndex = c[15];
    p->loopPhase = 0;
  }
}

// ---------------------------------------------------------------- behaviours

void SPLBehavior_ApplyGravity(const u8 *params, SPLParticle *, VEC_Vec *acc, SPLEmitter *) {
  acc->x += Fx16At(params, 0);
  acc->y += Fx16At(params, 2);
  acc->z += Fx16At(params, 4);
}

void SPLBehavior_ApplyRandom(const u8 *params, SPLParticle *p, VEC_Vec *acc, SPLEmitter *) {
  // Acts at age 0 and then once per interval. The other steps return before drawing any random
  // numbers.
  if (Rem(p->age, SPLi_Rd16(params, 6)) != 0) return;
  FX_fx32 *c[3] = {&acc->x, &acc->y, &acc->z};
  for (int i = 0; i < 3; i++) {
    const s64 a = Fx16At(params, 2 * i);
    *c[i] += (FX_fx32)((a * (SPLRandom_Next() >> 23) - a * 256) >> 8);
  }
}

void SPLBehavior_ApplyMagnet(const u8 *params, SPLParticle *p, VEC_Vec *acc, SPLEmitter *) {
  const VEC_Vec t = Vec32At(params, 0);
  const s64 force = Fx16At(params, 12);
  // Pulls towards a target given relative to the origin, with the velocity subtracted as damping.
  // Target 8.0, position 2.0, velocity 1.0 and force 0.125 add 0.625.
  acc->x += Mul(force, (s64)t.x - p->position.x - p->velocity.x);
  acc->y += Mul(force, (s64)t.y - p->position.y - p->velocity.y);
  acc->z += Mul(force, (s64)t.z - p->position.z - p->velocity.z);
}

void SPLBehavior_ApplySpin(const u8 *params, SPLParticle *p, VEC_Vec *, SPLEmitter *) {
  const u16 angle = SPLi_Rd16(params, 0);
  const FX_fx32 s = FX_SinIdx(angle), c = FX_CosIdx(angle);
  MTX_Mtx33 m = {};
  switch (SPLi_Rd16(params, 2)) {
  case 0: MTX_RotX33_(&m, s, c); break;
  case 1: MTX_RotY33_(&m, s, c); break;
  case 2: MTX_RotZ33_(&m, s, c); break;
  default: break;  // a zero matrix
  }
  // Turns the position about the origin and leaves the velocity alone.
  MTX_MultVec33(&p->position, &m, &p->position);
}

void SPLBehavior_ApplyCollisionPlane(const u8 *params, SPLParticle *p, VEC_Vec *, SPLEmitter *e) {
  const s64 h = e->collisionHeight != (FX_fx32)0x80000000 ? e->collisionHeight : Fx32At(params, 0);
  const s64 o = p->origin.y, y = p->position.y;
  // Compares the origin's side of the plane with the particle's present side. Landing exactly on
  // the plane is not a crossing, so a particle placed there below does not trigger again until it
  // moves past.
  if (!((o < h && h < o + y) || (h <= o && o + y < h))) return;
  p->position.y = (FX_fx32)(h - o);
  switch (SPLi_Rd16(params, 6) & 3) {
  // Age then counts past the life at the end of this same step and removes the particle.
  case 0: p->age = p->life; break;
  case 1: p->velocity.y = -Mul(p->velocity.y, Fx16At(params, 4)); break;
  default: break;
  }
}

void SPLBehavior_ApplyConvergence(const u8 *params, SPLParticle *p, VEC_Vec *, SPLEmitter *) {
  const VEC_Vec t = Vec32At(params, 0);
  const s64 force = Fx16At(params, 12);
  // Closes a fixed share of the remaining distance each step, directly on the position: with force
  // 0.25, a gap of 8.0 shrinks to 6.0.
  p->position.x += Mul(force, (s64)t.x - p->position.x);
  p->position.y += Mul(force, (s64)t.y - p->position.y);
  p->position.z += Mul(force, (s64)t.z - p->position.z);
}


static void RunBehaviors(SPLEmitter *e, SPLParticle *p, VEC_Vec *acc) {
  const SPLResource *r = e->resource;
  // File order matters: spin, collision and convergence change the particle at once, and later
  // entries see the result, while gravity, random and magnet only add to acc, which Integrate
  // applies.
  for (u32 i = 0; i < r->behaviorCount; i++) {
    const SPLBehavior &b = r->behaviors[i];
    switch (b.kind) {
    case SPL_BHV_GRAVITY: SPLBehavior_ApplyGravity(b.params, p, acc, e); break;
    case SPL_BHV_RANDOM: SPLBehavior_ApplyRandom(b.params, p, acc, e); break;
    case SPL_BHV_MAGNET: SPLBehavior_ApplyMagnet(b.params, p, acc, e); break;
    case SPL_BHV_SPIN: SPLBehavior_ApplySpin(b.params, p, acc, e); break;
    case SPL_BHV_COLLISION: SPLBehavior_ApplyCollisionPlane(b.params, p, acc, e); break;
    case SPL_BHV_CONVERGENCE: SPLBehavior_ApplyConvergence(b.params, p, acc, e); break;
    default: break;
    }
  }
}

// ---------------------------------------------------------------- animations

// Rise to the middle by a, hold until b, then run to the end.
static s32 ThreePoint(s32 start, s32 middle, s32 end, s32 rate, s32 a, s32 b) {
  // For a rise from 0 to 4096 with a = 64, rate 32 gives 2048. The test also means a is above zero
  // when it divides.
  if (rate < a) return start + SQuot((middle - start) * rate, a);
  if (rate < b) return middle;
  return end + SQuot((end - middle) * (rate - 255), 255 - b);
}

void SPLAnim_Scale(SPLParticle *p, const SPLResource *r, u32 rate) {
  const u8 *s = r->scaleAnm;
  p->anmScale = (FX_fx16)ThreePoint(Fx16At(s, 0), Fx16At(s, 2), Fx16At(s, 4), (s32)rate, s[6], s[7]);
}

static u16 Blend(u16 from, u16 to, s32 num, s32 den) {
  u16 out = 0;
  for (u32 sh = 0; sh < 15; sh += 5) {
    const s32 a = (from >> sh) & 31, b = (to >> sh) & 31;
    // Blends each five-bit channel by itself, so no channel carries into its neighbour.
    out |= (u16)(((a + SQuot((b - a) * num, den)) & 31) << sh);
  }
  return out;
}

void SPLAnim_Color(SPLParticle *p, const SPLResource *r, u32 rate) {
  const u8 *c = r->colorAnm;
  const u16 start = SPLi_Rd16(c, 0), end = SPLi_Rd16(c, 2), base = SPLi_Rd16(r->header, 34);
  const s32 a = c[4], pk = c[5], d = c[6], x = (s32)rate;
  const bool lerp = (SPLi_Rd16(c, 8) >> 2) & 1;
  // Holds start until a, passes through the header's base colour towards pk, and reaches end at d.
  // Without blending, the colour jumps to base at a and to end at pk.
  if (x < a) p->color = start;
  else if (x < pk) p->color = lerp ? Blend(start, base, x - a, pk - a) : base;
  else if (x < d) p->color = lerp ? Blend(base, end, x - pk, d - pk) : end;
  else p->color = end;
}

void SPLAnim_Alpha(SPLParticle *p, const SPLResource *r, u32 rate) {
  const u8 *al = r->alphaAnm;
  const u32 w = SPLi_Rd32(al, 0);
  const s32 x = ThreePoint((s32)(w & 31), (s32)((w >> 5) & 31), (s32)((w >> 10) & 31), (s32)rate, al[4], al[5]);
  const u32 flicker = (w >> 16) & 0xFF;
  // Flicker takes a random share off the animated alpha. Even at 0 it draws a byte, and the scale
  // of 255 / 256 turns 31 into 30.
  const u32 a = (u32)(((s64)x * (s32)(255 - ((flicker * RandomByte()) >> 8))) >> 8) & 31;
  SetAlpha(p, AlphaOf(p), a);
}

void SPLAnim_Texture(SPLParticle *p, const SPLResource *r, u32 rate) {
  const u8 *t = r->texAnm;
  const u32 w = SPLi_Rd32(t, 8), steps = w & 0xFF, units = (w >> 8) & 0xFF;
  for (u32 k = 0; k < steps && k < 8; k++) {
    // Frames last units of rate each: with 64, rate 130 falls in the third. Past the last frame
    // texIndex stays as it was.
    if (rate < units * (k + 1)) {
      p->texIndex = t[k];
      return;
    }
  }
}

void SPLAnim_ChildScale(SPLParticle *p, const SPLResource *r, u32 rate) {
  const s32 end = Fx16At(r->child, 4);
  // Runs from 1.0 at rate 0 to end at rate 255.
  p->anmScale = (FX_fx16)(end + (end - (s32)ONE) * ((s32)rate - 255) / 255);
}

void SPLAnim_ChildAlpha(SPLParticle *p, const SPLResource *, u32 rate) {
  SetAlpha(p, AlphaOf(p), ((255 - rate) * 31 / 255) & 31);
}

// ---------------------------------------------------------------- the step

typedef void (*AnimFn)(SPLParticle *, const SPLResource *, u32);
struct Anim {
  // Looping animations run on the loop clock with its phase, the others on the particle's share of
  // its life.
  AnimFn fn;
  bool loop;
};

// Moves one particle or child: spin, air resistance, forces, position.
static void Integrate(SPLEmitter *e, SPLParticle *p, const VEC_Vec &acc) {
  p->rotation = (u16)(p->rotation + p->angularSpeed);
  // The factor is (byte + 384) / 512: 128 keeps the speed, 0 leaves three quarters of it, and
  // values above 128 speed the particle up.
  const s64 air = e->resource->header[70] + 384;
  p->velocity.x = (FX_fx32)(((s64)p->velocity.x * air) >> 9) + acc.x;
  p->velocity.y = (FX_fx32)(((s64)p->velocity.y * air) >> 9) + acc.y;
  p->velocity.z = (FX_fx32)(((s64)p->velocity.z * air) >> 9) + acc.z;
  // Uses the velocity just updated. Drift moves the particle without building up in its velocity.
  p->position.x += p->velocity.x + e->drift.x;
  p->position.y += p->velocity.y + e->drift.y;
  p->position.z += p->velocity.z + e->drift.z;
}

// The particle's polygon id: the fixed one, or the manager's cycling id,
// which then steps on.
static void PolygonId(SPLManager *m, SPLParticle *p, bool fixed) {
  u32 id;
  if (fixed) {
    id = (m->polygonIds >> 18) & 63;
  } else {
    const u32 lo = m->polygonIds & 63, hi = (m->polygonIds >> 6) & 63;
    id = (m->polygonIds >> 12) & 63;
    u32 next = (id + 1) & 63;
    // Ids cycle through lo to hi: 5 to 7 gives 5, 6, 7, 5. Varying them matters because the
    // hardware does not blend translucent polygons that share an id over one another.
    if (next > hi || next < lo) next = lo;
    m->polygonIds = (m->polygonIds & ~(63u << 12)) | next << 12;
  }
  p->alpha = (u16)((p->alpha & 0x3FF) | id << 10);
}

// Age and removal at the end of a step.
static void Age(SPLManager *m, SPLList *list, SPLParticle *p) {
  p->age++;
  if (p->age > p->life) {
    // Unlinks before relinking, as the record has one set of links for whichever list holds it.
    SPLList_Erase(list, p);
    SPLList_PushFront(&m->freeParticles, p);
  }
}

void SPLEmitter_Update(SPLManager *manager, SPLEmitter *e) {
  const SPLResource *r = e->resource;
  const u8 *h = r->header;
  const u32 flags = Flags(r);
  if (e->callback) e->callback(e, 0);
  const u16 life = SPLi_Rd16(h, 60);
  // An emitter life of 0 emits without end. Age 0 passes the interval test, so a started emitter
  // can emit on its first update.
  if ((life == 0 || e->age < life) && Rem(e->age, e->misc & 0xFF) == 0 &&
      !(e->state & (SPL_STATE_TERMINATE | SPL_STATE_NO_EMISSION)) && (e->state & SPL_STATE_STARTED))
    SPLEmitter_EmitParticles(e, &manager->freeParticles);

  // Chosen once for all particles; the four tests below fill at most four entries.
  Anim anims[4];
  u32 count = 0;
  if (flags & SPL_FLAG_SCALE_ANM) anims[count++] = {SPLAnim_Scale, (SPLi_Rd16(r->scaleAnm, 8) & 1) != 0};
  if ((flags & SPL_FLAG_COLOR_ANM) && !(SPLi_Rd16(r->colorAnm, 8) & 1))
    anims[count++] = {SPLAnim_Color, ((SPLi_Rd16(r->colorAnm, 8) >> 1) & 1) != 0};
  if (flags & SPL_FLAG_ALPHA_ANM) anims[count++] = {SPLAnim_Alpha, ((SPLi_Rd32(r->alphaAnm, 0) >> 24) & 1) != 0};
  // A random texture chosen at emission has to last, so the animation is left out for it.
  if ((flags & SPL_FLAG_TEX_ANM) && !((SPLi_Rd32(r->texAnm, 8) >> 16) & 1))
    anims[count++] = {SPLAnim_Texture, ((SPLi_Rd32(r->texAnm, 8) >> 17) & 1) != 0};

  for (SPLNode *n = e->particles.first; n;) {
    SPLParticle *p = (SPLParticle *)n;
    // Taken before the body, because Age may move p to the free list and change its links.
    n = n->next;
    const u32 lifeRate = (((u32)p->lifeStep * p->age) >> 8) & 0xFF;
    const u32 loopRate = ((((u32)p->loopStep * p->age) >> 8) + p->loopPhase) & 0xFF;
    for (u32 i = 0; i < count; i++) anims[i].fn(p, r, anims[i].loop ? loopRate : lifeRate);
    VEC_Vec acc = {0, 0, 0};
    if (flags & SPL_FLAG_FOLLOW) p->origin = e->position;
    RunBehaviors(e, p, &acc);
    Integrate(e, p, acc);
    if (r->child) {
      // Children start once child[13] / 256 of the life has passed, then come every child[14]
      // steps: life 60 with 128 starts at age 30. Integrate has already run, so they appear at the
      // parent's new position.
      const s64 t = (s64)p->age * ONE - (s64)p->life * r->child[13] * 16;
      if (t >= 0 && Rem((u32)(t >> 12), r->child[14]) == 0) SPLEmitter_EmitChildren(p, e, &manager->freeParticles);
    }
    PolygonId(manager, p, (flags & SPL_FLAG_FIXED_ID) != 0);
    Age(manager, &e->particles, p);
  }

  if (r->child) {
    const u16 cflags = SPLi_Rd16(r->child, 0);
    for (SPLNode *n = e->children.first; n;) {
      SPLParticle *p = (SPLParticle *)n;
      n = n->next;
      const u32 rate = Quot((u32)p->age * 256, p->life) & 0xFF;
      if ((cflags >> 1) & 1) SPLAnim_ChildScale(p, r, rate);
      if ((cflags >> 2) & 1) SPLAnim_ChildAlpha(p, r, rate);
      VEC_Vec acc = {0, 0, 0};
      // Children follow the emitter and feel its behaviours only if their own flags say so,
      // whatever the parents do.
      if ((cflags >> 5) & 1) p->origin = e->position;
      if (cflags & 1) RunBehaviors(e, p, &acc);
      Integrate(e, p, acc);
      PolygonId(manager, p, (flags & SPL_FLAG_CHILD_FIXED_ID) != 0);
      Age(manager, &e->children, p);
    }
  }
  e->age++;
  // The second call passes 1 and sees the finished step with the age already advanced; the first
  // passes 0 before any emission.
  if (e->callback) e->callback(e, 1);
}

} // namespace QZ_NS
