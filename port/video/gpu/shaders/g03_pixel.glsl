// A polygon at one sample: its span record's coverage, edge flag, depth and
// the shading of its colour and texture coordinates, exact where the
// software core is exact.

// Texel t of span record r, and a float of it.
uvec4 g3_rec(int r, int t) { return texelFetch(uSpan, g_at(r * 12 + t), 0); }
float g3_f(uint u) { return uintBitsToFloat(u); }
int g3_i(uint u) { return int(uintBitsToFloat(u)); }
// Keeps a rounding where it is written: the compiler cannot see through it.
float g3_keep(float x) { return uintBitsToFloat(floatBitsToUint(x) ^ uZero); }

// floor(a / d) and ceil(a / d) for d > 0.
int g3_fdiv(int a, int d) { return a >= 0 ? a / d : -((d - 1 - a) / d); }
int g3_cdiv(int a, int d) { return -g3_fdiv(-a, d); }

// (q, r) with dr n = q d + r, 0 <= r < d, for 0 <= dr < d < 65536 and
// |n| < 65536, without leaving 32 bits.
ivec2 g3_muldiv(int dr, int n, int d) {
  int an = abs(n);
  int t1 = dr * (an >> 8);
  int q1 = t1 / d;
  int t2 = (t1 - q1 * d) * 256 + dr * (an & 255);
  int q2 = t2 / d;
  int q = q1 * 256 + q2, r = t2 - q2 * d;
  if (n < 0) {
    if (r > 0) {
      q = -q - 1;
      r = d - r;
    } else {
      q = -q;
    }
  }
  return ivec2(q, r);
}

// floor(a + (b - a) n / d + off) for a = ah + al, b = bh + bl, exact in its
// whole part.
int g3_lerp(float ah, float al, float bh, float bl, int n, int d, float off) {
  float af = floor(ah), bf = floor(bh);
  float fa = g3_keep(g3_keep(ah - af) + al), fb = g3_keep(g3_keep(bh - bf) + bl);
  int ai = int(af), dz = int(bf) - ai;
  int dq = g3_fdiv(dz, d);
  ivec2 m = g3_muldiv(dz - dq * d, n, d);
  float fd = float(d);
  float t = g3_keep(float(m.y) / fd);
  t = g3_keep(t + fa);
  t = g3_keep(t + g3_keep(g3_keep(fb - fa) * g3_keep(float(n) / fd)));
  t = g3_keep(t + off);
  return ai + dq * n + m.x + int(floor(t));
}

bool g3_exact(int n, int d) { return d >= 1 && d < 65536 && abs(n) < 65536; }

// An end's w as a float pair: the high part and, in record word 39, its
// low part as a 16-bit fraction of 2^-24 of it.
vec2 g3_wpair(uint hi, uint lo16) {
  float h = g3_f(hi), r = float(int(lo16 << 16) >> 16) / 32767.0;
  return quick_sum(h, nz(nz(h * r) * (1.0 / 16777216.0)));
}

// The perspective division of a row at n of den_f, as the software core
// does it in doubles: the weight q and w at the fraction n / den_f.
void g3_persp(float n, float df, vec2 lw, vec2 rw, out vec2 q, out vec2 w) {
  vec2 f = ff_div(vec2(n, 0.0), vec2(df, 0.0));
  if (lw == rw) {
    q = f;
    w = lw;
    return;
  }
  vec2 a = ff_div(f, rw);
  vec2 den = ff_add(a, ff_div(ff_sub(vec2(1.0, 0.0), f), lw));
  q = ff_div(a, den);
  w = ff_div(vec2(1.0, 0.0), den);
}

uint g3_depth24ff(vec2 w) {
  vec2 v = ff_add(w, vec2(0.5, 0.0));
  if (!(v.x > 0.0)) return 0u;
  if (v.x >= 16777215.0) return 0xFFFFFFu;
  return uint(ff_floor(v));
}

// The sample's depth on record r at column x (t0, t1 of the record given).
uint g3_depth(int r, uvec4 t0, uvec4 t1, float x0, bool aa, int x, bool wbuf) {
  float n = float(x) - x0;
  if (wbuf) {
    float df = g3_f(t0.z);
    if (aa) n = clamp(n, 0.0, df);
    uint lo = g3_rec(r, 9).w;
    vec2 q, w;
    g3_persp(n, df, g3_wpair(t1.x, lo & 0xFFFFu), g3_wpair(t1.y, lo >> 16), q, w);
    return g3_depth24ff(w);
  }
  int d = g3_i(t0.w);
  uvec4 t10 = g3_rec(r, 10);
  float lh = g3_f(t1.z), rh = g3_f(t1.w), ll = g3_f(t10.x), rl = g3_f(t10.y);
  int v;
  if (g3_exact(int(n), d)) {
    v = g3_lerp(lh, ll, rh, rl, int(n), d, 0.5);
  } else {
    float lz = lh + ll, rz = rh + rl;
    float fv = floor(g3_keep(lz + g3_keep(g3_keep(rz - lz) * g3_keep(n / float(d)))) + 0.5);
    v = int(clamp(fv, 0.0, 16777215.0));
  }
  return uint(clamp(v, 0, 0xFFFFFF));
}

bool g3_in(int x, uint lo, uint hi) { return float(x) >= g3_f(lo) && float(x) <= g3_f(hi); }

// An anti-aliasing window's coverage at xa (wa: lo, hi, code, ax; wb: y - ay,
// dx, dy).
uint g3_win(uvec4 wa, uvec4 wb, int xa, bool left) {
  if (xa < g3_i(wa.x) || xa > g3_i(wa.y)) return 31u;
  int code = g3_i(wa.z);
  if ((code & 63) != 0) return uint((code & 63) - 1);
  int sh = code >> 6, ax = g3_i(wa.w);
  int ky = g3_i(wb.x), dx = g3_i(wb.y), dy = g3_i(wb.z);
  int adx = abs(dx);
  if (adx == 0) return 31u;
  int sg = dx > 0 ? 1 : -1;
  int nn = (2 * (xa - sh) + 1 - 2 * ax) * dy - sg * adx * (2 * ky + 1);
  int v = left ? g3_cdiv(16 * (adx + nn), adx) - 1 : g3_fdiv(16 * (adx - nn), adx);
  return uint(clamp(v, 0, 31));
}

// Edge flag (bit 8) and coverage (bits 0-7) of column x; all ones: the
// sample is not drawn (a wire-frame's inside).
uint g3_edge(int r, uint flags, int x) {
  uvec4 t5 = g3_rec(r, 5);
  bool edge = (flags & RF_ALLEDGE) != 0u || g3_in(x, t5.x, t5.y) || g3_in(x, t5.z, t5.w);
  bool aa = (flags & RF_AA) != 0u;
  if (!edge && !aa && (flags & RF_MASK) != 0u) {
    uvec4 t6 = g3_rec(r, 6), t7 = g3_rec(r, 7);
    edge = g3_in(x, t6.x, t6.y) || g3_in(x, t6.z, t6.w) || g3_in(x, t7.x, t7.y) || g3_in(x, t7.z, t7.w);
  }
  bool wire = (flags & RF_WIRE) != 0u;
  if (wire && !edge) return 0xFFFFFFFFu;
  uint c = (flags & RF_COV0) != 0u ? 0u : 31u;
#ifndef R_LITE
  if (aa && !wire) {
    uint m = (flags >> 8) & 255u;
    int xa = (flags & RF_VQH) != 0u ? x / int(max(m, 1u)) : x;
    uvec4 t6 = g3_rec(r, 6), t7 = g3_rec(r, 7);
    c = min(c, g3_win(t6, t7, xa, true));
    if (!((flags & RF_VLEFT) != 0u && xa == g3_i(t6.w))) c = min(c, g3_win(g3_rec(r, 8), g3_rec(r, 9), xa, false));
    if (c < 31u) edge = true;
  }
#endif
  return c | (edge ? 256u : 0u);
}

// Colour (9-bit units) and texture coordinates at column x of record r.
void g3_shade(int r, int x, bool clampf, out uvec3 col, out ivec2 st) {
  uvec4 t0 = g3_rec(r, 0), t1 = g3_rec(r, 1), t2 = g3_rec(r, 2), t3 = g3_rec(r, 3), t4 = g3_rec(r, 4);
  uvec4 t11 = g3_rec(r, 11);
  float df = g3_f(t0.z), n = float(x) - g3_f(t4.w);
  if (clampf) n = clamp(n, 0.0, df);
  uint wlo = g3_rec(r, 9).w;
  vec2 lw = g3_wpair(t1.x, wlo & 0xFFFFu), rw = g3_wpair(t1.y, wlo >> 16);
  vec3 lc = vec3(g3_f(t2.x), g3_f(t2.y), g3_f(t2.z)), rc = vec3(g3_f(t3.x), g3_f(t3.y), g3_f(t3.z));
  vec2 lh = vec2(g3_f(t2.w), g3_f(t4.x)), rh = vec2(g3_f(t3.w), g3_f(t4.y));
  vec2 ll = vec2(g3_f(t11.z), g3_f(t11.x)), rl = vec2(g3_f(t11.w), g3_f(t11.y));
  ivec3 c;
  if (lw == rw && g3_exact(int(n), int(df))) {
    int ni = int(n), d = int(df);
    ivec3 li = ivec3(lc), ri = ivec3(rc);
    c = ivec3(li.x + g3_fdiv((ri.x - li.x) * ni, d), li.y + g3_fdiv((ri.y - li.y) * ni, d),
              li.z + g3_fdiv((ri.z - li.z) * ni, d));
    st = ivec2(g3_lerp(lh.x, ll.x, rh.x, rl.x, ni, d, 0.000001), g3_lerp(lh.y, ll.y, rh.y, rl.y, ni, d, 0.000001));
  } else {
    // In float pairs, as the software core rounds in doubles: floor(a + q
    // (b - a) + 0.000001).
    vec2 q, w;
    g3_persp(n, df, lw, rw, q, w);
    for (int i = 0; i < 3; i++)
      c[i] = int(ff_floor(ff_add(ff_add(vec2(lc[i], 0.0), ff_mul(q, vec2(nz(rc[i] - lc[i]), 0.0))), kTiny)));
    for (int i = 0; i < 2; i++) {
      vec2 a = vec2(lh[i], ll[i]), b = vec2(rh[i], rl[i]);
      st[i] = int(ff_floor(ff_add(ff_add(a, ff_mul(q, ff_sub(b, a))), kTiny)));
    }
  }
  col = uvec3(clamp(c >> 3, ivec3(0), ivec3(63)));
}
