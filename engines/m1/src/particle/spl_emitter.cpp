// Emitters and their particles: emission from the spawn shape, the step of
// animations, behaviours and motion, children, retirement, and the walk
// that draws them. Every random number comes from the library's generator
// in the order of these steps. Intervals and a child lifetime of 0 count
// as 1; spawn shapes past 9 spawn at the emitter; a child rotation mode of
// 3 turns nothing.
#include "m1/spl.h"

#include "fx/fx.h"
#include "fx/fx_trig.h"
#include "hw/g3sim.h"

namespace QZ_NS {

// Turns a resource's packed header into a live emitter, then on each update spawns particles,
// moves them and hands finished ones back to the manager's pool. Records travel between linked
// lists: the manager's free list, the emitter's particles and its children. SPLEmitter_Init has to
// come first, because the later steps read header bytes through the resource pointer it sets.
// Drawing takes its emitter from the manager's currentEmitter, so that must be set before the draw
// walk. Fractions are fixed point with 12 fraction bits, which makes 4096 equal to 1.0.
enum : s32 { ONE = 4096 };

// The first header word mixes small fields with single flags: bits 0-3 hold the spawn shape, 4-5
// the draw kind and 6-7 the axis choice.
static u32 Flags(const SPLResource *r) { return SPLi_Rd32(r->header, 0); }
// The read is unsigned and the cast brings the sign back: 0xF000 becomes -4096, which is -1.0.
static FX_fx16 Fx16At(const u8 *p, u32 at) { return (FX_fx16)SPLi_Rd16(p, at); }
static FX_fx32 Fx32At(const u8 *p, u32 at) { return (FX_fx32)SPLi_Rd32(p, at); }
static FX_fx32 Mul(FX_fx32 a, FX_fx32 b) { return FX_MulFunc(a, b); }
// Used where the value becomes a divisor; a 0 from the file would otherwise divide by zero in a
// modulo or in the child phase.
static u32 AtLeast1(u32 v) { return v ? v : 1; }

// 1.0 shifted by the repeat exponent, in 16 bits, negated for a flip.
static s16 TexExtent(u32 exponent, bool flip) {
  // An exponent of 1 gives 8192, or 2.0, and -8192 when flipped.
  const s16 v = (s16)(u16)((u32)ONE << exponent);
  return flip ? (s16)-v : v;
}

// Clears the whole record, list links included, so the emitter must be off its list when this
// runs. The position is the caller's plus the offset in the header.
void SPLEmitter_Init(SPLEmitter *e, SPLResource *resource, const VEC_Vec *position) {
  SIM_G3TagDrop(e);
  const u8 *h = resource->header;
  *e = SPLEmitter{};
  e->resource = resource;
  e->position = {position->x + Fx32At(h, 4), position->y + Fx32At(h, 8), position->z + Fx32At(h, 12)};
  e->axis = {Fx16At(h, 28), Fx16At(h, 30), Fx16At(h, 32)};
  e->initialRotation = SPLi_Rd16(h, 56);
  e->emissionCount = Fx32At(h, 16);
  e->radius = Fx32At(h, 20);
  e->length = Fx32At(h, 24);
  e->initVelPositionAmplifier = Fx32At(h, 36);
  e->initVelAxisAmplifier = Fx32At(h, 40);
  e->baseScale = Fx32At(h, 44);
  e->particleLifeTime = SPLi_Rd16(h, 62);
  e->colour = 0x7FFF;
  // The lowest 32-bit value, so no position can lie below the plane until something sets another
  // height.
  e->collisionPlaneY = (FX_fx32)0x80000000;
  const u32 w = SPLi_Rd32(h, 72), flips = SPLi_Rd32(h, 76);
  e->texS = TexExtent((w >> 24) & 3, flips & 1);
  e->texT = TexExtent((w >> 26) & 3, (flips >> 1) & 1);
  if (resource->child) {
    const u32 c = SPLi_Rd32(resource->child, 16);
    e->childTexS = TexExtent(c & 3, (c >> 4) & 1);
    e->childTexT = TexExtent((c >> 2) & 3, (c >> 5) & 1);
  }
  // Byte 68 becomes the emission interval and byte 69 the starting alpha. Bits 16 to 18, which the
  // manager reads as the update cycle, stay 0, so a new emitter is updated on each pass.
  e->misc = h[68] | (u32)h[69] << 8;
}

// ---------------------------------------------------------------- emission

void SPLEmitter_ComputeOrthogonalAxes(SPLEmitter *e) {
  // Builds two unit vectors at right angles to the chosen axis. They are stored on the emitter for
  // Tilt and Normal, and each emission that needs them computes them again, so a changed axis
  // takes effect at the next emission.
  VEC_Fx16 a;
  switch ((Flags(e->resource) >> 6) & 3) {
  case 0: a = {0, 0, ONE}; break;
  case 1: a = {0, ONE, 0}; break;
  case 2: a = {ONE, 0, 0}; break;
  default: VEC_Fx16Normalize(&e->axis, &a); break;
  }
  VEC_Fx16 up = {0, ONE, 0};
  const FX_fx32 d = VEC_Fx16DotProduct(&a, &up);
  // An axis parallel to up would give a zero cross product and no direction. With axis choice 1
  // the dot product is exactly 4096, so x takes the place of y.
  if (d == ONE || d == -ONE) up = {ONE, 0, 0};
  VEC_Fx16CrossProduct(&a, &up, &e->crossAxis1);
  // For the z axis (0, 0, 1) the first product is (-1, 0, 0) and this one (0, -1, 0); their own
  // cross product is (0, 0, 1) again, which is how Normal recovers the axis.
  VEC_Fx16CrossProduct(&a, &e->crossAxis1, &e->crossAxis2);
  VEC_Fx16Normalize(&e->crossAxis1, &e->crossAxis1);
  VEC_Fx16Normalize(&e->crossAxis2, &e->crossAxis2);
}

// Derived on each call from the stored cross axes, so it is a zero vector on a fresh emitter until
// SPLEmitter_ComputeOrthogonalAxes has run.
static VEC_Fx16 Normal(const SPLEmitter *e) {
  VEC_Fx16 n;
  VEC_Fx16CrossProduct(&e->crossAxis1, &e->crossAxis2, &n);
  return n;
}

// Treats v as coordinates along crossAxis1, crossAxis2 and the normal, and sums the three scaled
// vectors. A local (0, 0, L) lands L along the emitter's axis.
VEC_Vec *SPLEmitter_TiltCoordinates(VEC_Vec *out, const VEC_Vec *v, const SPLEmitter *e) {
  const VEC_Fx16 &a = e->crossAxis1, &b = e->crossAxis2;
  VEC_Fx16 n = Normal(e);
  VEC_Fx16Normalize(&n, &n);
  // The copy lets out and v be the same vector; without it, writing out->x would spoil the input
  // of the next two lines.
  const VEC_Vec in = *v;
  out->x = Mul(in.x, a.x) + Mul(in.y, b.x) + Mul(in.z, n.x);
  out->y = Mul(in.x, a.y) + Mul(in.y, b.y) + Mul(in.z, n.y);
  out->z = Mul(in.x, a.z) + Mul(in.y, b.z) + Mul(in.z, n.z);
  return out;
}

// Gives 0 to 511 from the top bits. The low bits of a linear congruential generator modulo 2^32
// repeat after short periods.
static u32 R9(void) { return SPLRandom_Next() >> 23; }
static u32 R8(void) { return SPLRandom_Next() >> 24; }
// From -1.0 to just under 1.0; from 0 to just under 1.0.
static FX_fx32 SignedFactor(void) { return ((FX_fx32)R9() - 256) * 16; }
static FX_fx32 UnsignedFactor(void) { return (FX_fx32)R9() * 8; }
// From -v to just under v: for 1000, a draw of 0 gives -1000 and a draw of 511 gives 996. The
// products are 64-bit so that a large v doesn't overflow.
static FX_fx32 SymmetricRange(s32 v) { return (FX_fx32)(((s64)v * R9() - (s64)v * 256) >> 8); }
// Varies b by k in both directions. With k = 0 the result is b * 255 / 256, so 4096 becomes 4080;
// with k = 255 it runs from 32 to 8160 for the same b.
static FX_fx32 Spread(FX_fx32 b, u32 k) { return (FX_fx32)(((s64)b * (s32)(255 + k - ((k * R8()) >> 7))) >> 8); }

static VEC_Vec Tilt(const SPLEmitter *e, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  const VEC_Vec v = {x, y, z};
  VEC_Vec out;
  return *SPLEmitter_TiltCoordinates(&out, &v, e);
}

// The sign tells which side of the emitter's plane a direction points to; shapes 8 and 9 use it to
// mirror directions from the far side.
static FX_fx32 DotNormal(const SPLEmitter *e, const VEC_Vec &p) {
  const VEC_Fx16 n = Normal(e);
  return Mul(p.x, n.x) + Mul(p.y, n.y) + Mul(p.z, n.z);
}

// The spawn position of the k-th particle of n; a cylinder keeps its disc
// direction in `disc`.
static VEC_Vec SpawnPosition(SPLEmitter *e, u32 shape, u32 k, u32 n, VEC_Vec *disc) {
  const FX_fx32 r = e->radius;
  VEC_Vec v = {0, 0, 0};
  switch (shape) {
  case 1:
    SPLRandom_VecFx32(&v);
    return {Mul(v.x, r), Mul(v.y, r), Mul(v.z, r)};
  case 2:
    SPLRandom_VecFx32_XY(&v);
    return Tilt(e, Mul(v.x, r), Mul(v.y, r), 0);
  case 3: {
    // Spaces n particles evenly round the circle: for n = 4 the angles are 0, 16384, 32768 and
    // 49152, a quarter turn apart. n can't be 0 here, since the emission loop runs only while k is
    // below it.
    const u32 a = k * 65536u / n;
    return Tilt(e, Mul(FX_SinIdx((int)(a & 0xFFFF)), r), Mul(FX_CosIdx((int)(a & 0xFFFF)), r), 0);
  }
  case 4: {
    SPLRandom_VecFx32(&v);
    VEC_Vec p;
    // Each coordinate has its own factor, so the direction changes as well as the distance from
    // the centre.
    p.x = Mul(Mul(v.x, r), SignedFactor());
    p.y = Mul(Mul(v.y, r), SignedFactor());
    p.z = Mul(Mul(v.z, r), SignedFactor());
    return p;
  }
  case 5: {
    SPLRandom_VecFx32_XY(&v);
    // The draws go into locals first because C++ leaves the order of evaluating call arguments
    // open, and the random sequence depends on it.
    const FX_fx32 x = Mul(Mul(v.x, r), SignedFactor());
    const FX_fx32 y = Mul(Mul(v.y, r), SignedFactor());
    return Tilt(e, x, y, 0);
  }
  case 6:
  case 7: {
    SPLRandom_VecFx32_XY(disc);
    FX_fx32 x = Mul(disc->x, r), y = Mul(disc->y, r);
    if (shape == 7) {
      x = Mul(x, SignedFactor());
      y = Mul(y, SignedFactor());
    }
    // Places the particle along the axis, from -length to just under +length, so the full height
    // is twice the length.
    const FX_fx32 z = SymmetricRange(e->length);
    return Tilt(e, x, y, z);
  }
  case 8: {
    SPLRandom_VecFx32(&v);
    // A direction lying exactly in the plane has a dot product of 0 and is mirrored too; shape 9
    // leaves that one as it is.
    if (DotNormal(e, v) < 1) v = {-v.x, -v.y, -v.z};
    return {Mul(v.x, r), Mul(v.y, r), Mul(v.z, r)};
  }
  case 9: {
    SPLRandom_VecFx32(&v);
    if (DotNormal(e, v) < 0) v = {-v.x, -v.y, -v.z};
    VEC_Vec p;
    // Factors from 0 up shrink a coordinate without changing its sign, unlike the signed factors
    // of shape 4.
    p.x = Mul(Mul(v.x, r), UnsignedFactor());
    p.y = Mul(Mul(v.y, r), UnsignedFactor());
    p.z = Mul(Mul(v.z, r), UnsignedFactor());
    return p;
  }
  default:
    return v;  // 0, and the shapes past 9: at the emitter
  }
}

// Fills a pooled record that still holds the values of its last use, so a field the later steps
// read must be assigned on each branch here. Moving a step that draws a random number changes the
// whole sequence after it.
static void SetUp(SPLEmitter *e, SPLParticle *p, u32 shape, u32 k, u32 n) {
  const SPLResource *res = e->resource;
  const u8 *h = res->header;
  const u32 flags = Flags(res);
  VEC_Vec disc = {0, 0, 0};
  p->position = SpawnPosition(e, shape, k, n, &disc);
  VEC_Vec dir;
  if (shape == 6) {
    // A cylinder launches straight out from its axis, so the direction comes from the disc vector
    // alone; the position would add the offset along the axis.
    const VEC_Vec d = {Mul(disc.x, e->crossAxis1.x) + Mul(disc.y, e->crossAxis2.x),
                       Mul(disc.x, e->crossAxis1.y) + Mul(disc.y, e->crossAxis2.y),
                       Mul(disc.x, e->crossAxis1.z) + Mul(disc.y, e->crossAxis2.z)};
    VEC_Normalize(&d, &dir);
  } else if (p->position.x == 0 && p->position.y == 0 && p->position.z == 0) {
    // Positions are relative to the emitter, so a particle spawned at zero has no outward
    // direction to normalise and gets a random one.
    SPLRandom_VecFx32(&dir);
  } else {
    VEC_Normalize(&p->position, &dir);
  }
  const FX_fx32 speedOut = Spread(e->initVelPositionAmplifier, h[66]);
  const FX_fx32 speedAxis = Spread(e->initVelAxisAmplifier, h[66]);
  p->velocity = {e->baseVelocity.x + Mul(dir.x, speedOut) + Mul(e->axis.x, speedAxis),
                 e->baseVelocity.y + Mul(dir.y, speedOut) + Mul(e->axis.y, speedAxis),
                 e->baseVelocity.z + Mul(dir.z, speedOut) + Mul(e->axis.z, speedAxis)};
  p->emitterPos = e->position;
  p->baseScale = Spread(e->baseScale, h[64]);
  p->animScale = (FX_fx16)ONE;
  const u16 colour = SPLi_Rd16(h, 34);
  // Bit 0 asks for a random start colour out of three. The update leaves SPLAnim_Color out when
  // the same bit is set, so the pick lasts.
  if (res->colorAnim && (SPLi_Rd16(res->colorAnim, 8) & 1)) {
    const u16 choice[3] = {SPLi_Rd16(res->colorAnim, 0), colour, SPLi_Rd16(res->colorAnim, 2)};
    p->colour = choice[(SPLRandom_Next() >> 20) % 3];
  } else {
    p->colour = colour;
  }
  // Bits 0-4 hold the base alpha and bits 5-9 the animated alpha, which starts full at 31.
  // PolygonId fills bits 10-15 during the update.
  p->alphaBits = (u16)(((e->misc >> 8) & 31) | 31u << 5);
  p->rotation = (flags & SPL_FLAG_RANDOM_ROTATION) ? (u16)SPLRandom_Next() : e->initialRotation;
  if (flags & SPL_FLAG_RANDOM_SPIN) {
    const s32 lo = (s16)SPLi_Rd16(h, 52), hi = (s16)SPLi_Rd16(h, 54);
    // The draw has 12 bits, so the speed runs from lo to just short of hi: for -100 and 100, a
    // draw of 2048 gives 0 and 4095 gives 99.
    p->rotationSpeed = (s16)(lo + (s32)(((s64)(hi - lo) * (SPLRandom_Next() >> 20)) >> 12));
  } else {
    p->rotationSpeed = 0;
  }
  const u32 lifeRandom = h[65];
  // The added 1 keeps the lifetime above 0, which the lifeRate division below needs. A life of 60
  // stays 60 with no randomness (60 * 255 >> 8 is 59, plus 1) and can fall to 1 when h[65] is 255.
  p->lifetime = (u16)((((u32)e->particleLifeTime * (255 - ((lifeRandom * R8()) >> 8))) >> 8) + 1);
  p->age = 0;
  p->texture = h[71];
  if (res->texAnim && ((SPLi_Rd32(res->texAnim, 8) >> 16) & 1)) {
    // The pick is drawn even when count is 0, so the sequence advances the same way in both cases.
    const u32 count = SPLi_Rd32(res->texAnim, 8) & 0xFF, pick = SPLRandom_Next() >> 20;
    // The block holds eight indices; with none the texture stays.
    if (count) p->texture = res->texAnim[pick % (count < 8 ? count : 8)];
  }
  const u32 loop = SPLi_Rd32(h, 72) & 0xFF;
  // Scaled so that age times rate, shifted right by 8, passes through 0 to 255 once per loop. A
  // loop of 30 gives 2184: age 15 yields 127, age 30 yields 255, and age 31 wraps to 8.
  p->loopRate = (u16)(loop ? 65535 / loop : 65535);
  p->lifeRate = (u16)(65535 / p->lifetime);
  // A random offset keeps particles born together from looping in step.
  p->loopOffset = (flags & SPL_FLAG_RANDOM_PHASE) ? (u8)R8() : 0;
}

void PortSpl_PushNew(SPLList *list, SPLParticle *particle) {
  SIM_G3TagDrop(particle);
  SPLList_PushFront(list, particle);
}

void SPLEmitter_EmitParticles(SPLEmitter *e, SPLList *freeList) {
  // The fraction left over carries to the next emission: a count of 1.5 (6144) spawns 1 and keeps
  // 2048, then spawns 2 and keeps 0.
  const s32 total = e->emissionCount + e->emissionFraction;
  const u32 n = (u32)(total >> 12);
  e->emissionFraction = (s16)(total & 0xFFF);
  const u32 shape = Flags(e->resource) & 15;
  // These are the shapes that read the cross axes through Tilt, Normal or SetUp. A new shape that
  // does so must be added here, or it would use axes that are zero or out of date.
  if (shape == 2 || shape == 3 || (shape >= 5 && shape <= 9)) SPLEmitter_ComputeOrthogonalAxes(e);
  for (u32 k = 0; k < n; k++) {
    SPLParticle *p = (SPLParticle *)SPLList_PopFront(freeList);
    // An empty pool ends the emission early. The fraction is already stored, so the particles left
    // out are not made up later.
    if (!p) return;
    PortSpl_PushNew(&e->particles, p);
    SetUp(e, p, shape, k, n);
  }
}

// The resource must have a child block, which the caller checks. Children start from the parent's
// current state, so the parent's move for this step is already included.
void SPLEmitter_EmitChildren(SPLParticle *parent, SPLEmitter *e, SPLList *freeList) {
  const u8 *c = e->resource->child;
  const u16 flags = SPLi_Rd16(c, 0);
  // Works out as c[8] * 16, a share of the parent's velocity: 128 gives 2048, or one half, and 255
  // gives 4080.
  const FX_fx32 inherit = FX_MulFunc((FX_fx32)c[8] << 12, 16);
  const s32 range = (s16)SPLi_Rd16(c, 2);
  for (u32 k = 0; k < c[12]; k++) {
    SPLParticle *p = (SPLParticle *)SPLList_PopFront(freeList);
    if (!p) return;
    PortSpl_PushNew(&e->children, p);
    p->position = parent->position;
    p->velocity.x = Mul(parent->velocity.x, inherit) + SymmetricRange(range);
    p->velocity.y = Mul(parent->velocity.y, inherit) + SymmetricRange(range);
    p->velocity.z = Mul(parent->velocity.z, inherit) + SymmetricRange(range);
    p->emitterPos = parent->emitterPos;
    // Uses the parent's size as animated at this moment, times (c[9] + 1) / 64: a byte of 63 keeps
    // the size and 31 halves it.
    p->baseScale = (FX_fx32)(((((s64)parent->baseScale * parent->animScale) >> 12) * (c[9] + 1)) >> 6);
    p->animScale = (FX_fx16)ONE;
    p->colour = (flags >> 6) & 1 ? SPLi_Rd16(c, 10) : parent->colour;
    // Folds the parent's two alphas into one base value. The added 1 lets a full animated alpha
    // keep the base: 31 * 32 >> 5 is 31, while an animated 15 gives 15.
    const u32 alpha = ((parent->alphaBits & 31) * (((parent->alphaBits >> 5) & 31) + 1)) >> 5;
    p->alphaBits = (u16)((alpha & 31) | 31u << 5);
    switch ((flags >> 3) & 3) {
    case 1:
      p->rotation = parent->rotation;
      p->rotationSpeed = 0;
      break;
    case 2:
      p->rotation = parent->rotation;
      p->rotationSpeed = parent->rotationSpeed;
      break;
    default:  // 0, and 3: no rotation
      p->rotation = 0;
      p->rotationSpeed = 0;
      break;
    }
    p->lifetime = (u16)AtLeast1(SPLi_Rd16(c, 6));
    p->age = 0;
    p->texture = c[15];
    p->loopOffset = 0;
  }
}

// ---------------------------------------------------------------- the step

typedef void (*AnimFunc)(SPLParticle *, const SPLResource *, u32);
// One animation to run on each particle; loop selects the repeating phase instead of the one that
// spans the particle's life.
struct Anim {
  AnimFunc apply;
  bool loop;
};

// The handlers run in table order and share one acceleration vector, which Move applies
// afterwards.
static void RunBehaviors(SPLEmitter *e, SPLParticle *p, VEC_Vec *acc) {
  const SPLResource *r = e->resource;
  for (u32 i = 0; i < r->behaviorCount; i++) r->behaviors[i].apply(r->behaviors[i].data, p, acc, e);
}

// Spin, air resistance, acceleration and the move.
static void Move(SPLEmitter *e, SPLParticle *p, const VEC_Vec &acc) {
  p->rotation = (u16)(p->rotation + p->rotationSpeed);
  // The factor is (384 + byte) / 512: 128 leaves the speed unchanged, 0 keeps three quarters of it
  // per step, and larger bytes speed the particle up.
  const s64 air = 384 + e->resource->header[70];
  p->velocity.x = (FX_fx32)(((s64)p->velocity.x * air) >> 9) + acc.x;
  p->velocity.y = (FX_fx32)(((s64)p->velocity.y * air) >> 9) + acc.y;
  p->velocity.z = (FX_fx32)(((s64)p->velocity.z * air) >> 9) + acc.z;
  p->position.x += p->velocity.x + e->translation.x;
  p->position.y += p->velocity.y + e->translation.y;
  p->position.z += p->velocity.z + e->translation.z;
}

// The fixed polygon id, or the manager's rotating one, which steps on.
static void PolygonId(SPLManager *m, SPLParticle *p, bool fixed) {
  u32 id;
  if (fixed) {
    id = (m->polygonIds >> 18) & 63;
  } else {
    // polygonIds packs 6-bit fields: lowest at bit 0, highest at 6, the next id to hand out at 12
    // and the fixed one at 18.
    const u32 lowest = m->polygonIds & 63, highest = (m->polygonIds >> 6) & 63;
    id = (m->polygonIds >> 12) & 63;
    u32 next = (id + 1) & 63;
    // With a range of 5 to 7, the id after 7 is 5 again. The test against lowest also catches the
    // wrap from 63 to 0.
    if (next > highest || next < lowest) next = lowest;
    m->polygonIds = (m->polygonIds & ~(63u << 12)) | next << 12;
  }
  p->alphaBits = (u16)((p->alphaBits & 0x3FF) | id << 10);
}

static void AgeAndRetire(SPLManager *m, SPLList *list, SPLParticle *p) {
  p->age++;
  // The limit itself is still lived: a lifetime of 2 is stepped at ages 0, 1 and 2, and retired
  // after the third step.
  if (p->age > p->lifetime) {
    // Erase must come before the push, which overwrites the links that Erase needs.
    SPLList_Erase(list, p);
    SPLList_PushFront(&m->freeParticles, p);
  }
}

void SPLEmitter_Update(SPLManager *manager, SPLEmitter *e) {
  const SPLResource *r = e->resource;
  const u8 *h = r->header;
  const u32 flags = Flags(r);
  if (e->callback) e->callback(e, 0);
  const u16 duration = SPLi_Rd16(h, 60);
  // Age counts from the start, so the first emission falls on age 0. It precedes the walk below,
  // so new particles take their first step in this same update.
  if ((duration == 0 || e->age < duration) && e->age % AtLeast1(e->misc & 0xFF) == 0 &&
      !(e->state & (SPL_STATE_TERMINATE | SPL_STATE_NO_EMISSION)) && (e->state & SPL_STATE_STARTED))
    SPLEmitter_EmitParticles(e, &manager->freeParticles);

  // Four slots are enough, as each of the four kinds is added at most once.
  Anim anims[4];
  u32 count = 0;
  if (flags & SPL_FLAG_SCALE_ANM) anims[count++] = {SPLAnim_Scale, (SPLi_Rd16(r->scaleAnim, 8) & 1) != 0};
  if ((flags & SPL_FLAG_COLOR_ANM) && !(SPLi_Rd16(r->colorAnim, 8) & 1))
    anims[count++] = {SPLAnim_Color, ((SPLi_Rd16(r->colorAnim, 8) >> 1) & 1) != 0};
  if (flags & SPL_FLAG_ALPHA_ANM) anims[count++] = {SPLAnim_Alpha, ((SPLi_Rd32(r->alphaAnim, 0) >> 24) & 1) != 0};
  if ((flags & SPL_FLAG_TEX_ANM) && !((SPLi_Rd32(r->texAnim, 8) >> 16) & 1))
    anims[count++] = {SPLAnim_Texture, ((SPLi_Rd32(r->texAnim, 8) >> 17) & 1) != 0};

  for (SPLNode *n = e->particles.head; n;) {
    SPLParticle *p = (SPLParticle *)n;
    // Read before the step, because AgeAndRetire may move p to the free list and change its next
    // link.
    n = n->next;
    const u32 lifePhase = (((u32)p->lifeRate * p->age) >> 8) & 0xFF;
    const u32 loopPhase = (p->loopOffset + (((u32)p->loopRate * p->age) >> 8)) & 0xFF;
    for (u32 i = 0; i < count; i++) anims[i].apply(p, r, anims[i].loop ? loopPhase : lifePhase);
    VEC_Vec acc = {0, 0, 0};
    if (flags & SPL_FLAG_FOLLOW) p->emitterPos = e->position;
    RunBehaviors(e, p, &acc);
    Move(e, p, acc);
    if (r->child) {
      // Children begin once age passes lifetime * child[13] / 256. For a lifetime of 60 and a byte
      // of 128 that is age 30; with an interval of 10 they then appear at ages 30, 40, 50 and 60.
      const s32 t = ((s32)p->age << 12) - (FX_MulFunc((s32)p->lifetime << 12, (s32)r->child[13] << 12) >> 8);
      if (t >= 0 && (u32)(t >> 12) % AtLeast1(r->child[14]) == 0)
        SPLEmitter_EmitChildren(p, e, &manager->freeParticles);
    }
    PolygonId(manager, p, (flags & SPL_FLAG_FIXED_ID) != 0);
    AgeAndRetire(manager, &e->particles, p);
  }

  // Runs after the parents' walk, so children born in it are stepped at once.
  if (r->child) {
    const u16 cflags = SPLi_Rd16(r->child, 0);
    for (SPLNode *n = e->children.head; n;) {
      SPLParticle *p = (SPLParticle *)n;
      n = n->next;
      // Children are given no lifeRate, so the phase is divided out directly: age 5 of 20 gives
      // 64.
      const u32 phase = ((u32)p->age * 256 / p->lifetime) & 0xFF;
      if ((cflags >> 1) & 1) SPLAnim_ChildScale(p, r, phase);
      if ((cflags >> 2) & 1) SPLAnim_ChildAlpha(p, r, phase);
      VEC_Vec acc = {0, 0, 0};
      if ((cflags >> 5) & 1) p->emitterPos = e->position;
      if (cflags & 1) RunBehaviors(e, p, &acc);
      Move(e, p, acc);
      PolygonId(manager, p, (flags & SPL_FLAG_CHILD_FIXED_ID) != 0);
      AgeAndRetire(manager, &e->children, p);
    }
  }
  e->age++;
  if (e->callback) e->callback(e, 1);
}

// ---------------------------------------------------------------- drawing

void PortSpl_Tag(SPLManager *manager, SPLParticle *particle) {
  SIM_G3Tag(SIM_G3TagId(manager->currentEmitter) | 0x3000000u, SIM_G3TagId(particle), particle->age);
}

typedef void (*DrawFunc)(SPLManager *, SPLParticle *);

void SPLEmitter_DrawParticles(SPLManager *m) {
  const SPLEmitter *e = m->currentEmitter;
  const SPLResource *r = e->resource;
  SPLi_SetTexture(m, r->header[71]);
  DrawFunc draw;
  switch ((Flags(r) >> 4) & 3) {
  case 0: draw = SPLDraw_Billboard; break;
  case 1: draw = SPLDraw_DirBillboard; break;
  case 2: draw = SPLDraw_Polygon; break;
  default: draw = SPLDraw_DirPolygon; break;
  }
  // New particles go to the front of the list, so the newest is drawn first.
  for (SPLNode *n = e->particles.head; n; n = n->next) {
    SPLParticle *p = (SPLParticle *)n;
    // Without a texture animation block, the one texture set above serves the whole walk.
    if (r->texAnim) SPLi_SetTexture(m, p->texture);
    if (SIM_G3TagOn) PortSpl_Tag(m, p);
    draw(m, p);
  }
}

void SPLEmitter_DrawChildren(SPLManager *m) {
  const SPLEmitter *e = m->currentEmitter;
  const SPLResource *r = e->resource;
  if (!r->child) return;
  SPLi_SetTexture(m, r->child[15]);
  DrawFunc draw;
  switch ((SPLi_Rd16(r->child, 0) >> 7) & 3) {
  case 0: draw = SPLDraw_Child_Billboard; break;
  case 1: draw = SPLDraw_Child_DirBillboard; break;
  case 2: draw = SPLDraw_Child_Polygon; break;
  default: draw = SPLDraw_Child_DirPolygon; break;
  }
  for (SPLNode *n = e->children.head; n; n = n->next) {
    SPLParticle *p = (SPLParticle *)n;
    if (SIM_G3TagOn) PortSpl_Tag(m, p);
    draw(m, p);
  }
}

void SPLEmitter_Draw(SPLManager *m) {
  const u32 flags = Flags(m->currentEmitter->resource);
  if (flags & SPL_FLAG_CHILDREN_FIRST) {
    SPLEmitter_DrawChildren(m);
    // Hiding the parents affects drawing only; they are still updated and still emit the children
    // drawn here.
    if (!(flags & SPL_FLAG_HIDE_PARENTS)) SPLEmitter_DrawParticles(m);
  } else {
    if (!(flags & SPL_FLAG_HIDE_PARENTS)) SPLEmitter_DrawParticles(m);
    SPLEmitter_DrawChildren(m);
  }
  // Resets the tag so that what is drawn next doesn't carry the last particle's.
  if (SIM_G3TagOn) SIM_G3Tag(0, 0, 0);
}

} // namespace QZ_NS
