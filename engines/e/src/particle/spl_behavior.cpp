// The particles' animation curves and the behaviours of their resources.
// Divisors read from the file (an interval of 0, an outStart of 255) act as
// 1 or hold the curve's end value.
#include "e/spl.h"

#include "fx/fx_trig.h"

namespace QZ_NS {

// Rounds to nearest in 20.12: 3 times 2048 gives 2, where a plain shift would give 1.
static FX_fx32 Mul(FX_fx32 a, FX_fx32 b) { return (FX_fx32)(((s64)a * b + 2048) >> 12); }

// The three-part line of the scale and alpha curves.
static s32 ThreePart(s32 v, s32 start, s32 mid, s32 end, u32 inEnd, u32 outStart) {
  // Never divides by zero, as an input of 0 or more can't be below an inEnd of 0. From 0 to 4096
  // with inEnd 64, input 32 gives 2048.
  if (v < (s32)inEnd) return start + v * (mid - start) / (s32)inEnd;
  if (v < (s32)outStart) return mid;
  if (outStart >= 255) return end;
  // Counts back from 255, so the line reaches end exactly there. With mid 31, end 0 and outStart
  // 155, input 205 gives 15.
  return end + (v - 255) * (end - mid) / (255 - (s32)outStart);
}

void SPLAnim_Scale(SPLParticle *particle, const SPLResource *resource, u32 input) {
  const SPLScaleAnim *a = resource->scaleAnim;
  particle->animScale = (FX_fx16)ThreePart((s32)input, a->start, a->mid, a->end, a->inEnd, a->outStart);
}

static u32 Channel(u16 color, u32 c) { return (color >> (5 * c)) & 31; }

// Runs from the start colour through the header's colour, reached at peak, to the end colour.
// Without the interpolate flag, each section holds a single colour instead.
void SPLAnim_Color(SPLParticle *particle, const SPLResource *resource, u32 input) {
  const SPLColorAnim *a = resource->colorAnim;
  const u16 header = resource->header->color;
  const s32 v = (s32)input;
  const bool interpolate = a->flags & 4;
  if (v < a->inEnd) {
    particle->color = a->startColor;
  } else if (v < a->peak) {
    if (!interpolate) {
      particle->color = header;
      return;
    }
    u32 out = 0;
    for (u32 c = 0; c < 3; c++) {
      const s32 s = (s32)Channel(a->startColor, c), i = (s32)Channel(header, c);
      // The branch requires inEnd <= v < peak, so the divisor is at least 1. Channels blend
      // separately so that none carries into its neighbour: 0 to 31 over inputs 50 to 100 gives 15
      // at 75.
      out |= (u32)((s + (v - a->inEnd) * (i - s) / (a->peak - a->inEnd)) & 31) << (5 * c);
    }
    particle->color = (u16)out;
  } else if (v < a->outStart) {
    if (!interpolate) {
      particle->color = a->endColor;
      return;
    }
    u32 out = 0;
    for (u32 c = 0; c < 3; c++) {
      const s32 i = (s32)Channel(header, c), e = (s32)Channel(a->endColor, c);
      out |= (u32)((i + (v - a->peak) * (e - i) / (a->outStart - a->peak)) & 31) << (5 * c);
    }
    particle->color = (u16)out;
  } else {
    particle->color = a->endColor;
  }
}

void SPLAnim_Alpha(SPLParticle *particle, const SPLResource *resource, u32 input) {
  const SPLAlphaAnim *a = resource->alphaAnim;
  const s32 alpha =
      ThreePart((s32)input, a->alpha & 31, (a->alpha >> 5) & 31, (a->alpha >> 10) & 31, a->inEnd, a->outStart);
  const u32 flicker = a->flags & 0xFF;
  // The random draw can only darken. Even with no flicker the factor is 255/256, so an alpha of 31
  // comes out as 30.
  const u32 animAlpha = (u32)(alpha * (s32)(255 - (flicker * SPLRandom_U32(8) >> 8)) >> 8) & 31;
  // Replaces only the five animated alpha bits, 5 to 9, and keeps the rest of the field.
  particle->visibility = (u16)((particle->visibility & ~(31u << 5)) | animAlpha << 5);
}

void SPLAnim_Texture(SPLParticle *particle, const SPLResource *resource, u32 input) {
  const SPLTexAnim *a = resource->texAnim;
  u32 count = a->param & 0xFF;
  // The count comes from the file, so it is capped to the size of the frame table.
  if (count > SPL_TEX_ANIM_FRAMES) count = SPL_TEX_ANIM_FRAMES;
  const u32 step = (a->param >> 8) & 0xFF;
  for (u32 i = 0; i < count; i++) {
    // With a step of 64, input 100 picks frame 1. Past the last threshold the particle keeps the
    // texture it had.
    if (input < step * (i + 1)) {
      particle->textureIndex = a->frames[i];
      return;
    }
  }
}

void SPLAnim_ChildScale(SPLParticle *particle, const SPLResource *resource, u32 input) {
  const s32 end = resource->childResource->endScale;
  // Starts at 4096, which is 1.0, for input 0 and arrives at end for input 255.
  particle->animScale = (FX_fx16)(end + (end - 4096) * ((s32)input - 255) / 255);
}

void SPLAnim_ChildAlpha(SPLParticle *particle, const SPLResource *, u32 input) {
  // Fades linearly from 31 at input 0 to 0 at input 255.
  const u32 alpha = ((255 - input) * 31 / 255) & 31;
  particle->visibility = (u16)((particle->visibility & ~(31u << 5)) | alpha << 5);
}

void SPLBehavior_ApplyGravity(const void *params, SPLParticle *, VEC_Vec *acc, SPLEmitter *) {
  const SPLGravityBehavior *g = (const SPLGravityBehavior *)params;
  acc->x += g->magnitude.x;
  acc->y += g->magnitude.y;
  acc->z += g->magnitude.z;
}

void SPLBehavior_ApplyRandom(const void *params, SPLParticle *particle, VEC_Vec *acc, SPLEmitter *) {
  const SPLRandomBehavior *r = (const SPLRandomBehavior *)params;
  // Acts only when the age is a multiple of the interval; an interval of 0 acts at every age.
  if (particle->age % (r->interval ? r->interval : 1) != 0) return;
  const s32 m[3] = {r->magnitude.x, r->magnitude.y, r->magnitude.z};
  FX_fx32 *out[3] = {&acc->x, &acc->y, &acc->z};
  // Centres the draw on zero: 256 adds nothing and 0 adds the full negative magnitude.
  for (u32 c = 0; c < 3; c++) *out[c] += (m[c] * (s32)SPLRandom_U32(9) - m[c] * 256) >> 8;
}

void SPLBehavior_ApplyMagnet(const void *params, SPLParticle *particle, VEC_Vec *acc, SPLEmitter *) {
  const SPLMagnetBehavior *g = (const SPLMagnetBehavior *)params;
  const VEC_Vec &p = particle->position, &v = particle->velocity;
  // Pulls towards the target from where the velocity is about to carry the particle; a force of
  // 4096 covers the whole remaining distance.
  acc->x += g->force * (g->target.x - p.x - v.x) >> 12;
  acc->y += g->force * (g->target.y - p.y - v.y) >> 12;
  acc->z += g->force * (g->target.z - p.z - v.z) >> 12;
}

// An axis past Z turns nothing.
void SPLBehavior_ApplySpin(const void *params, SPLParticle *particle, VEC_Vec *, SPLEmitter *) {
  const SPLSpinBehavior *s = (const SPLSpinBehavior *)params;
  const FX_fx32 sn = FX_SinIdx(s->angle), cs = FX_CosIdx(s->angle);
  MTX_Mtx33 m;
  switch (s->axis) {
  case 0: MTX_RotX33_(&m, sn, cs); break;
  case 1: MTX_RotY33_(&m, sn, cs); break;
  case 2: MTX_RotZ33_(&m, sn, cs); break;
  default: return;
  }
  // The position is relative to the emitter, so the particle turns about the emitter's position.
  MTX_MultVec33(&particle->position, &m, &particle->position);
}

void SPLBehavior_ApplyCollisionPlane(const void *params, SPLParticle *particle, VEC_Vec *, SPLEmitter *emitter) {
  const SPLCollisionPlaneBehavior *c = (const SPLCollisionPlaneBehavior *)params;
  // The lowest 32-bit value marks an emitter without a plane of its own, in which case the
  // resource's height applies.
  const FX_fx32 y = emitter->collisionPlaneY != (FX_fx32)0x80000000 ? emitter->collisionPlaneY : c->y;
  const FX_fx32 b = particle->emitterPos.y, w = b + particle->position.y;
  // Collides only when the particle is strictly on the other side of the plane from its emitter:
  // with the emitter at 0 and the plane at 10, a height of 12 collides and 10 does not.
  if (!((b < y && w > y) || (b >= y && w < y))) return;
  // Actions 2 and 3 leave the particle alone.
  switch (c->flags & 3) {
  case 0:
    particle->position.y = y - b;
    // Raising the age to the lifetime marks the particle as having used up its life.
    particle->age = particle->lifeTime;
    break;
  case 1:
    particle->position.y = y - b;
    // An elasticity of 4096 reverses the speed in full, 2048 at half.
    particle->velocity.y = -Mul(particle->velocity.y, c->elasticity);
    break;
  default: break;
  }
}

// Moves the position itself and leaves velocity and acceleration alone. A force of 2048 halves the
// distance on each call, so 100 becomes 50 and then 25.
void SPLBehavior_ApplyConvergence(const void *params, SPLParticle *particle, VEC_Vec *, SPLEmitter *) {
  const SPLConvergenceBehavior *c = (const SPLConvergenceBehavior *)params;
  VEC_Vec &p = particle->position;
  p.x += Mul(c->target.x - p.x, c->force);
  p.y += Mul(c->target.y - p.y, c->force);
  p.z += Mul(c->target.z - p.z, c->force);
}

} // namespace QZ_NS
