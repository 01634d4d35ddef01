// Texture sampling in the seven formats with wrap, mirror and clamp, and
// the texture, toon and highlight blends. One decode serves the cached and
// the uncached lookups, so both give the same texels.
#include "vcore/vcore3d.h"

namespace {

using vcreg::v16;
using vcreg::vbyte;

inline u8 ibyte(const VC_TexCtx *t, u32 a) { return t->img->pages ? vbyte(t->img, a) : 0; }
inline u16 i16(const VC_TexCtx *t, u32 a) { return t->img->pages ? v16(t->img, a) : 0; }
// Reads beyond the mapped palette pages give 0.
inline u16 prd16(const VC_TexCtx *t, u32 a) {
  if (a >= t->palLimit) return 0;
  return v16(t->pal, a);
}

inline u32 ch5(u32 c, int k) { return (c >> (5 * k)) & 31; }
// Weighted mix of two 5-bit-per-channel colours, each channel apart so nothing carries over.
// Weights 5 and 3 with shift 3 turn 31 and 0 into 155 >> 3, which is 19.
inline u32 mix(u32 c0, u32 c1, u32 w0, u32 w1, u32 sh) {
  u32 r = 0;
  for (int k = 0; k < 3; k++) r |= ((ch5(c0, k) * w0 + ch5(c1, k) * w1) >> sh) << (5 * k);
  return r;
}

// Brings a texel coordinate into 0..n-1. n must be a power of two, since repeating is a mask: with
// n 8, -1 becomes 7. Mirroring flips each odd copy, so 9 becomes 6 instead of 1. Without repeat
// the ends are held.
int axis(s32 v, s32 coord, u32 n, bool rep, bool mir) {
  if (rep) {
    s32 m = v & (s32)(n - 1);
    if (mir && (v & (s32)n)) m = (s32)n - 1 - m;
    return m;
  }
  if (coord < 0) return 0;
  return v < (s32)n - 1 ? v : (s32)n - 1;
}

// The key must settle both colour and alpha, so formats 1 and 6 use the whole byte. All ones can
// mark an empty slot because rgb555_to_px leaves the top three bits clear.
u32 pal_colour(VC_TexCtx *t, u32 key, u32 addr, u32 alpha, bool cached) {
  if (cached && t->cache[key] != 0xFFFFFFFFu) return t->cache[key];
  const u32 v = rgb555_to_px(prd16(t, addr), alpha);
  if (cached) t->cache[key] = v;
  return v;
}

u32 decode(VC_TexCtx *t, int x, int y, bool cached) {
  const u32 i = (u32)y * t->width + (u32)x;
  const u32 base = t->base, pb = t->palBase;
  switch (t->format) {
  case 1: {
    const u8 b = ibyte(t, base + i);
    const u32 a3 = b >> 5;
    // Widens 3-bit alpha to 5 bits so that the top reaches full: 7 gives 28 + 3 = 31, and 3 gives
    // 13.
    return pal_colour(t, b, pb * 16 + (b & 31) * 2, a3 * 4 + a3 / 2, cached);
  }
  case 2: {
    // Four texels share a byte, lowest bits first: texel 5 is in byte 1, bits 2 and 3.
    const u32 idx = (ibyte(t, base + i / 4) >> ((i & 3) * 2)) & 3;
    // The palette base counts in steps of 8 bytes here, against 16 in the other palette formats.
    return pal_colour(t, idx, pb * 8 + idx * 2, (idx == 0 && t->zeroClear) ? 0 : 31, cached);
  }
  case 3: {
    const u32 idx = (ibyte(t, base + i / 2) >> ((i & 1) * 4)) & 15;
    return pal_colour(t, idx, pb * 16 + idx * 2, (idx == 0 && t->zeroClear) ? 0 : 31, cached);
  }
  case 4: {
    const u32 idx = ibyte(t, base + i);
    return pal_colour(t, idx, pb * 16 + idx * 2, (idx == 0 && t->zeroClear) ? 0 : 31, cached);
  }
  case 5: {
    // Texels come in 4x4 blocks, one byte per row. At width 16, texel (5,6) is in block 1 * 4 + 1
    // = 5, row byte 22.
    const s32 b = (y >> 2) * (s32)(t->width >> 2) + (x >> 2);
    const u32 row = ibyte(t, base + 4 * (u32)b + (y & 3));
    const u32 code = (row >> ((x & 3) * 2)) & 3;
    if (!cached || b != t->lastBlock) {
      // Each block has 4 bytes of texels but a 2-byte palette word, so the words sit at half the
      // texel offset, in an area of their own. A base of 0x40000 puts its first word at 0x30000.
      const u32 wa = 0x20000 + ((base & 0x1FFFF) >> 1) + ((base & 0x40000) ? 0x10000 : 0) + 2 * (u32)b;
      const u32 word = i16(t, wa);
      const u32 p = pb * 16 + (word & 0x3FFF) * 4;
      const u32 mode = word >> 14;
      const u32 c0 = prd16(t, p), c1 = prd16(t, p + 2);
      u32 e[4];
      switch (mode) {
      case 0:
        e[0] = c0, e[1] = c1, e[2] = prd16(t, p + 4);
        break;
      case 1:
        e[0] = c0, e[1] = c1, e[2] = mix(c0, c1, 1, 1, 1);
        break;
      case 2:
        e[0] = c0, e[1] = c1, e[2] = prd16(t, p + 4), e[3] = prd16(t, p + 6);
        break;
      default:
        e[0] = c0, e[1] = c1, e[2] = mix(c0, c1, 5, 3, 3), e[3] = mix(c0, c1, 3, 5, 3);
        break;
      }
      // Modes 0 and 1 leave e[3] unset; code 3 is fully transparent there, and the test comes
      // before the read.
      for (int k = 0; k < 4; k++) t->block[k] = (k == 3 && mode < 2) ? 0 : rgb555_to_px(e[k], 31);
      t->lastBlock = b;
    }
    return t->block[code];
  }
  case 6: {
    const u8 b = ibyte(t, base + i);
    // The low three bits pick the colour and the upper five are the alpha: 0xFB is colour 3 at
    // alpha 31.
    return pal_colour(t, b, pb * 16 + (b & 7) * 2, b >> 3, cached);
  }
  case 7: {
    const u16 v = i16(t, base + 2 * i);
    return rgb555_to_px(v & 0x7FFF, (v & 0x8000) ? 31 : 0);
  }
  default: return 0;
  }
}

u32 sample(VC_TexCtx *t, s32 s, s32 tt, bool cached) {
  if (!t->format) return 0;
  // Coordinates carry four fraction bits, so 40 is texel 2.
  const s32 vx = s >> 4, vy = tt >> 4;
  const int x = axis(vx, s, t->width, t->repS, t->mirS);
  const int y = axis(vy, tt, t->height, t->repT, t->mirT);
  // Neighbouring pixels often hit the same texel. The starting -1 never matches, as axis returns
  // no negative value.
  if (cached && x == t->lastX && y == t->lastY) return t->last;
  const u32 r = decode(t, x, y, cached);
  if (cached) t->lastX = x, t->lastY = y, t->last = r;
  return r;
}

} // namespace

extern "C" {

u32 rgb555_to_px(u32 c, u32 alpha) {
  u32 r = 0;
  for (int k = 0; k < 3; k++) {
    const u32 v = (c >> (5 * k)) & 31;
    // Widens 5 bits to 6 with both ends exact: 0 stays 0, 1 becomes 3 and 31 becomes 63.
    r |= (v ? 2 * v + 1 : 0) << (8 * k);
  }
  return r | (alpha & 31) << 24;
}

void vc_tex_ctx_init(VC_TexCtx *t, const vcore *c, const VC_Poly *p) {
  const u32 tp = p->texParam;
  t->c = c;
  t->poly = p;
  t->img = &c->views[VC_VIEW_TEX];
  t->pal = &c->views[VC_VIEW_TEXPAL];
  t->format = (tp >> 26) & 7;
  t->width = 8u << ((tp >> 20) & 7);
  t->height = 8u << ((tp >> 23) & 7);
  t->base = (tp & 0xFFFF) * 8;
  t->palBase = p->palBase & 0x1FFF;
  t->palLimit = t->pal->pages * 0x4000;
  t->pageMask = t->img->pages ? t->img->pages - 1 : 0;
  t->repS = (tp >> 16) & 1, t->repT = (tp >> 17) & 1;
  t->mirS = (tp >> 18) & 1, t->mirT = (tp >> 19) & 1;
  t->zeroClear = (tp >> 29) & 1;
  const u32 ip = t->img->pages, pp = t->pal->pages;
  // Caching is used only with a power-of-two count of texture pages and 1 to 8 palette pages;
  // otherwise vc_tex_sample_c decodes every texel afresh.
  t->fast = ip && !(ip & (ip - 1)) && pp >= 1 && pp <= 8;
  t->lastX = t->lastY = -1;
  t->last = 0;
  t->lastBlock = -1;
  // Only the keys the format can look up: four colours, sixteen, or a byte.
  const u32 keys = t->format == 2 ? 4 : t->format == 3 ? 16 : 256;
  for (u32 i = 0; i < keys; i++) t->cache[i] = 0xFFFFFFFFu;
}

u32 vc_tex_sample_c(VC_TexCtx *t, s32 s, s32 tt) { return sample(t, s, tt, t->fast); }

u32 tex_sample_slow(const vcore *c, const VC_Poly *p, s32 s, s32 t) {
  VC_TexCtx ctx;
  vc_tex_ctx_init(&ctx, c, p);
  return sample(&ctx, s, t, false);
}

u32 vc_tex_sample(const vcore *c, const VC_Poly *p, s32 s, s32 t) { return tex_sample_slow(c, p, s, t); }

u32 vc_toon_blend(const vcore *c, const VC_Poly *, u32 v, u32 t) {
  const u32 vr = v & 63;
  // The shaded red alone picks one of the 32 table colours; the shaded green and blue are not
  // used.
  const u32 T = rgb555_to_px(vcreg::reg16(c, 0, 0x380 + 2 * (vr >> 1)), 0);
  const bool hi = vcreg::reg16(c, 0, 0x60) & 2;
  u32 r = 0;
  for (int k = 0; k < 3; k++) {
    const u32 tc = (t >> (8 * k)) & 63, Tc = (T >> (8 * k)) & 63;
    u32 o;
    // Highlight scales the texel by the shade and then adds the table colour, capped at 63. Toon
    // multiplies the texel by the table colour.
    if (hi) {
      o = (((tc + 1) * (vr + 1) - 1) >> 6) + Tc;
      if (o > 63) o = 63;
    } else {
      o = ((tc + 1) * (Tc + 1) - 1) >> 6;
    }
    r |= o << (8 * k);
  }
  const auto w = [](u32 a) { return a ? 2 * a + 1 : 0; };
  const u32 ta = (t >> 24) & 31, va = (v >> 24) & 31;
  // Alphas are widened to 6 bits, multiplied and halved again: 31 with 15 gives 2047 >> 6 = 31,
  // then 15.
  const u32 a = (((w(ta) + 1) * (w(va) + 1) - 1) >> 6) >> 1;
  return r | a << 24;
}

u32 vc_tex_blend(const vcore *c, const VC_Poly *p, u32 v, u32 t) {
  if (!((p->texParam >> 26) & 7) || !(vcreg::reg16(c, 0, 0x60) & 1)) return v;
  const u32 mode = (p->polyAttr >> 4) & 3;
  if (mode == 2) return vc_toon_blend(c, p, v, t);
  const u32 va = (v >> 24) & 31, ta = (t >> 24) & 31;
  u32 r = 0;
  if (mode == 0) {
    for (int k = 0; k < 3; k++) {
      const u32 a = (v >> (8 * k)) & 63, b = (t >> (8 * k)) & 63;
      // Adding 1 before and taking 1 off after makes 63 neutral: 63 with b gives b.
      r |= (((a + 1) * (b + 1) - 1) >> 6) << (8 * k);
    }
    return r | (((va + 1) * (ta + 1) - 1) >> 5) << 24;
  }
  // Modes 1 and 3 both end here, with the texel's alpha mixing it over the shade. Full and zero
  // alpha are handled apart because the shift divides by 32: at alpha 31 a texel of 63 would come
  // out as 61.
  if (ta == 31) return (t & 0xFFFFFF) | va << 24;
  if (ta == 0) return v;
  for (int k = 0; k < 3; k++) {
    const u32 a = (v >> (8 * k)) & 63, b = (t >> (8 * k)) & 63;
    r |= ((b * ta + a * (31 - ta)) >> 5) << (8 * k);
  }
  return r | va << 24;
}

} // extern "C"
