// Particle behaviours: forces added to the step's acceleration, or changes
// to the particle itself. A random interval of 0 counts as 1 and a spin
// axis past Z turns nothing.
#include "m1/spl.h"

#include "fx/fx.h"
#include "fx/fx_trig.h"

namespace QZ_NS {

// Applies a resource's behaviours to one particle for one step, reading parameters from raw data
// at fixed offsets. Gravity, random and magnet add to the acceleration passed in, while spin,
// collision and convergence change the particle directly. Positions are relative to the emitter
// position kept in the particle.
static FX_fx16 Fx16At(const u8 *p, u32 at) { return (FX_fx16)SPLi_Rd16(p, at); }
static FX_fx32 Fx32At(const u8 *p, u32 at) { return (FX_fx32)SPLi_Rd32(p, at); }

void SPLBehavior_ApplyGravity(const void *data, SPLParticle *, VEC_Vec *acc, SPLEmitter *) {
  const u8 *b = (const u8 *)data;
  acc->x += Fx16At(b, 0);
  acc->y += Fx16At(b, 2);
  acc->z += Fx16At(b, 4);
}

void SPLBehavior_ApplyRandom(const void *data, SPLParticle *p, VEC_Vec *acc, SPLEmitter *) {
  const u8 *b = (const u8 *)data;
  u32 interval = SPLi_Rd16(b, 6);
  if (interval == 0) interval = 1;
  // Age 0 passes too: an interval of 4 acts at ages 0, 4, 8 and so on.
  if (p->age % interval != 0) return;
  FX_fx32 *c[3] = {&acc->x, &acc->y, &acc->z};
  for (u32 i = 0; i < 3; i++) {
    // The draw is 0 to 511, so a range of 256 adds from -256 to 255.
    const s64 range = Fx16At(b, 2 * i);
    *c[i] += (FX_fx32)((range * (SPLRandom_Next() >> 23) - range * 256) >> 8);
  }
}

void SPLBehavior_ApplyMagnet(const void *data, SPLParticle *p, VEC_Vec *acc, SPLEmitter *) {
  const u8 *b = (const u8 *)data;
  const s32 force = Fx16At(b, 12);
  // A 32-bit product, shifted without rounding.
  acc->x += (s32)((u32)force * (u32)(Fx32At(b, 0) - p->position.x - p->velocity.x)) >> 12;
  acc->y += (s32)((u32)force * (u32)(Fx32At(b, 4) - p->position.y - p->velocity.y)) >> 12;
  acc->z += (s32)((u32)force * (u32)(Fx32At(b, 8) - p->position.z - p->velocity.z)) >> 12;
}

void SPLBehavior_ApplySpin(const void *data, SPLParticle *p, VEC_Vec *, SPLEmitter *) {
  const u8 *b = (const u8 *)data;
  const u16 angle = SPLi_Rd16(b, 0);
  const FX_fx32 s = FX_SinIdx(angle), c = FX_CosIdx(angle);
  MTX_Mtx33 m;
  switch (SPLi_Rd16(b, 2)) {
  case 0: MTX_RotX33_(&m, s, c); break;
  case 1: MTX_RotY33_(&m, s, c); break;
  case 2: MTX_RotZ33_(&m, s, c); break;
  default: return;
  }
  MTX_MultVec33(&p->position, &m, &p->position);
}

void SPLBehavior_ApplyCollisionPlane(const void *data, SPLParticle *p, VEC_Vec *, SPLEmitter *e) {
  const u8 *b = (const u8 *)data;
  // 0x80000000 means that the emitter sets no plane of its own.
  const s64 h = e->collisionPlaneY != (FX_fx32)0x80000000 ? e->collisionPlaneY : Fx32At(b, 0);
  const s64 base = p->emitterPos.y, w = base + p->position.y;
  // Acts once the particle is on the far side of the plane from its emitter: base 0, plane -4096
  // and height -5000 put it back at -4096.
  if (!((base < h && w > h) || (base >= h && w < h))) return;
  p->position.y = (FX_fx32)(h - base);
  // 0 ends its life, 1 bounces it, and the others leave the velocity alone.
  switch (b[6] & 3) {
  case 0: p->age = p->lifetime; break;
  case 1: p->velocity.y = -FX_MulFunc(p->velocity.y, Fx16At(b, 4)); break;
  default: break;
  }
}

// Closes force / 4096 of the remaining distance: 1024 moves 0 towards 8192 by 2048, then by 1536.
void SPLBehavior_ApplyConvergence(const void *data, SPLParticle *p, VEC_Vec *, SPLEmitter *) {
  const u8 *b = (const u8 *)data;
  const FX_fx32 force = Fx16At(b, 12);
  p->position.x += FX_MulFunc(force, Fx32At(b, 0) - p->position.x);
  p->position.y += FX_MulFunc(force, Fx32At(b, 4) - p->position.y);
  p->position.z += FX_MulFunc(force, Fx32At(b, 8) - p->position.z);
}

// ParticleEmitter_FindBehavior compares these pointers to recognise a kind.
SPLBehaviorFunc SPLBehavior_OfKind(u32 kind) {
  switch (kind) {
  case 0: return SPLBehavior_ApplyGravity;
  case 1: return SPLBehavior_ApplyRandom;
  case 2: return SPLBehavior_ApplyMagnet;
  case 3: return SPLBehavior_ApplySpin;
  case 4: return SPLBehavior_ApplyCollisionPlane;
  case 5: return SPLBehavior_ApplyConvergence;
  default: return nullptr;
  }
}

} // namespace QZ_NS
