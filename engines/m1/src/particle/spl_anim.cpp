// Particle animations: scale, colour, alpha and texture as functions of an
// 8-bit phase, and the children's two fixed curves. A fade-out starting at
// 255 gives the end value there; a texture animation of no indices keeps
// the texture.
#include "m1/spl.h"

namespace QZ_NS {

static FX_fx16 Fx16At(const u8 *p, u32 at) { return (FX_fx16)SPLi_Rd16(p, at); }

// Rise from the start to the middle by a, hold until b, run to the end.
static s32 ThreeStage(s32 start, s32 middle, s32 end, s32 t, s32 a, s32 b) {
  if (t < a) return start + (middle - start) * t / a;
  if (t < b) return middle;
  if (b >= 255) return end;
  return end + (end - middle) * (t - 255) / (255 - b);
}

void SPLAnim_Scale(SPLParticle *p, const SPLResource *r, u32 phase) {
  const u8 *s = r->scaleAnim;
  p->animScale = (FX_fx16)ThreeStage(Fx16At(s, 0), Fx16At(s, 2), Fx16At(s, 4), (s32)phase, s[6], s[7]);
}

// Each 5-bit channel from x to y by n / d.
static u16 Blend(u16 x, u16 y, s32 n, s32 d) {
  u16 out = 0;
  for (u32 sh = 0; sh < 15; sh += 5) {
    const s32 a = (x >> sh) & 31, b = (y >> sh) & 31;
    out |= (u16)(((a + n * (b - a) / d) & 31) << sh);
  }
  return out;
}

void SPLAnim_Color(SPLParticle *p, const SPLResource *r, u32 phase) {
  const u8 *c = r->colorAnim;
  const u16 c0 = SPLi_Rd16(c, 0) & 0x7FFF, c1 = SPLi_Rd16(c, 2) & 0x7FFF, cb = SPLi_Rd16(r->header, 34) & 0x7FFF;
  const s32 a = c[4], peak = c[5], end = c[6], t = (s32)phase;
  const bool blend = (SPLi_Rd16(c, 8) >> 2) & 1;
  if (t < a) p->colour = c0;
  else if (t < peak) p->colour = blend ? Blend(c0, cb, t - a, peak - a) : cb;
  else if (t < end) p->colour = blend ? Blend(cb, c1, t - peak, end - peak) : c1;
  else p->colour = c1;
}

void SPLAnim_Alpha(SPLParticle *p, const SPLResource *r, u32 phase) {
  const u8 *al = r->alphaAnim;
  const u32 w = SPLi_Rd32(al, 0);
  const s32 a = ThreeStage((s32)(w & 31), (s32)((w >> 5) & 31), (s32)((w >> 10) & 31), (s32)phase, al[4], al[5]);
  const u32 reduction = (w >> 16) & 0xFF, r8 = SPLRandom_Next() >> 24;
  const u32 factor = (u32)((a * (s32)(255 - ((reduction * r8) >> 8))) >> 8);
  p->alphaBits = (u16)((p->alphaBits & ~(31u << 5)) | (factor & 31) << 5);
}

void SPLAnim_Texture(SPLParticle *p, const SPLResource *r, u32 phase) {
  const u8 *t = r->texAnim;
  const u32 w = SPLi_Rd32(t, 8), count = w & 0xFF, step = (w >> 8) & 0xFF;
  // The block holds eight indices.
  for (u32 i = 1; i <= count && i <= 8; i++) {
    if (phase < step * i) {
      p->texture = t[i - 1];
      return;
    }
  }
}

void SPLAnim_ChildScale(SPLParticle *p, const SPLResource *r, u32 phase) {
  const s32 e = Fx16At(r->child, 4);
  p->animScale = (FX_fx16)(e + (e - 4096) * ((s32)phase - 255) / 255);
}

void SPLAnim_ChildAlpha(SPLParticle *p, const SPLResource *, u32 phase) {
  const u32 factor = (255 - phase) * 31 / 255;
  p->alphaBits = (u16)((p->alphaBits & ~(31u << 5)) | (factor & 31) << 5);
}

} // namespace QZ_NS
