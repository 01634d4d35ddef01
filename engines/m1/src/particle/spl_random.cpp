// The particle library's one generator. Nothing seeds it: every effect from
// a start draws the same sequence, in the order the library's steps draw.
#include "m1/spl.h"

#include "base/machine_mem.h"

namespace QZ_NS {

QZ_MACHBSS static u32 gSPLRandomState;

u32 SPLRandom_Next(void) {
  gSPLRandomState = gSPLRandomState * 0x5EEDF715u + 0x1B0CB173u;
  return gSPLRandomState;
}

FX_fx32 SPLRandom_Fx32(u32 bits) { return (s32)SPLRandom_Next() >> (32 - bits); }

VEC_Vec *SPLRandom_VecFx32(VEC_Vec *out) {
  out->x = SPLRandom_Fx32(24);
  out->y = SPLRandom_Fx32(24);
  out->z = SPLRandom_Fx32(24);
  VEC_Normalize(out, out);
  return out;
}

VEC_Vec *SPLRandom_VecFx32_XY(VEC_Vec *out) {
  out->x = SPLRandom_Fx32(24);
  out->y = SPLRandom_Fx32(24);
  out->z = 0;
  VEC_Normalize(out, out);
  return out;
}

u32 *SPLRandom_State(void) { return &gSPLRandomState; }

} // namespace QZ_NS
