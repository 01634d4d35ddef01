// Pass S: one span record from its polygon's setup block, by the same
// integer edge rules as the CPU's span row and with the attribute ends in
// float-float arithmetic. As a vertex shader it runs once per record and
// writes the twelve texels through transform feedback; with S_FRAG it runs
// per fragment and writes four texels of a record a draw (parts 0-2), or
// gathers the three parts into the span texture (part 3).
uniform highp isampler2D uSetup;
uniform highp isampler2D uFind;
#ifdef S_FRAG
uniform highp usampler2D uF0;
uniform highp usampler2D uF1;
uniform highp usampler2D uF2;
uniform highp usampler2D uF3;
layout(location = 0) out uvec4 o0;
layout(location = 1) out uvec4 o1;
layout(location = 2) out uvec4 o2;
layout(location = 3) out uvec4 o3;
#else
flat out uvec4 s0;
flat out uvec4 s1;
flat out uvec4 s2;
flat out uvec4 s3;
flat out uvec4 s4;
flat out uvec4 s5;
flat out uvec4 s6;
flat out uvec4 s7;
flat out uvec4 s8;
flat out uvec4 s9;
flat out uvec4 s10;
flat out uvec4 s11;
#endif

#define SU_DOT 1
#define SU_WIRE 2
#define SU_FULL 4
#define SU_AA 8
#define SU_FLATBOT 16
#define SU_FINEZ 32


// 32 x 32 -> 64 bits unsigned, as (hi, lo).
uvec2 mul64(uint a, uint b) {
  uint a0 = a & 0xFFFFu, a1 = a >> 16, b0 = b & 0xFFFFu, b1 = b >> 16;
  uint lo = a0 * b0, m1 = a1 * b0, m2 = a0 * b1, hi = a1 * b1;
  uint t = lo + (m1 << 16);
  hi += (m1 >> 16) + (t < lo ? 1u : 0u);
  uint u = t + (m2 << 16);
  hi += (m2 >> 16) + (u < t ? 1u : 0u);
  return uvec2(hi, u);
}
uint shr64(uvec2 v, int n) { return (v.x << (32 - n)) | (v.y >> n); }
uvec2 add64(uvec2 v, uint a) {
  uint lo = v.y + a;
  return uvec2(v.x + (lo < v.y ? 1u : 0u), lo);
}
int floordiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int floormod(int a, int b) { return a - floordiv(a, b) * b; }

// The polygon's setup.
int gFlags, gM, gE, gV, gFirstRec, gCount, gW, gH;
int gYmin, gYend, gRow0, gDotX, gBase;
int eax[10], eay[10], ebx[10], eby[10], etop[10], ebot[10];

ivec4 su(int i) { return texelFetch(uSetup, g_at(gBase + i), 0); }

void load_setup(int base) {
  gBase = base;
  ivec4 t0 = su(0), t1 = su(1);
  gFlags = t0.x & 255;
  gM = (t0.x >> 8) & 255;
  gE = (t0.x >> 16) & 15;
  gV = t0.x >> 20;
  gFirstRec = t0.y;
  gCount = t0.z;
  gW = t0.w & 0xFFFF;
  gH = t0.w >> 16;
  gYmin = t1.x;
  gYend = t1.y;
  gRow0 = t1.z;
  gDotX = t1.w;
  ivec4 t2 = su(2);
  for (int e = 0; e < 10; e++) {
    int word = e < 4 ? t2.x : e < 8 ? t2.y : t2.z;
    int b = (word >> (8 * (e & 3))) & 255;
    etop[e] = b & 15;
    ebot[e] = b >> 4;
    if (e < gE) {
      ivec4 ed = su(3 + e);
      eax[e] = ed.x, eay[e] = ed.y, ebx[e] = ed.z, eby[e] = ed.w;
    } else {
      eax[e] = 0, eay[e] = 0, ebx[e] = 0, eby[e] = 0;
    }
  }
}
ivec4 vtx_a(int v) { return su(3 + gE + 2 * v); }
ivec4 vtx_b(int v) { return su(4 + gE + 2 * v); }

// The edge rules.
uint slope_of(int adx, int dy) { return adx == dy ? 262144u : uint(adx) * (262144u / uint(dy)); }
int xmajor_q(int e, int k) {
  int adx = abs(ebx[e] - eax[e]), dy = eby[e] - eay[e];
  uint u = (262144u / uint(dy)) * uint(k + 1);
  return int(shr64(add64(mul64(uint(adx), u), 131072u), 18));
}
bool edge_span(int e, int y, out int lo, out int hi, out int rd) {
  lo = 0, hi = 0, rd = 0;
  if (y < eay[e] || y > eby[e]) return false;
  int k = y - eay[e], dx = ebx[e] - eax[e], dy = eby[e] - eay[e];
  if (dy == 0) {
    lo = eax[e], hi = ebx[e], rd = ebx[e] - 1;
    return true;
  }
  int adx = abs(dx);
  if (adx <= dy) {
    int f = int(shr64(mul64(slope_of(adx, dy), uint(k)), 18));
    if (dx >= 0) {
      lo = eax[e] + f;
      rd = lo - 1;
    } else {
      lo = eax[e] - 1 - f;
      rd = k == 0 ? lo : lo - 1;
    }
    hi = lo;
    return true;
  }
  if (y == eby[e]) return false;
  int q = xmajor_q(e, k);
  lo = hi = dx > 0 ? eax[e] + q : eax[e] - q;
  rd = lo - 1;
  return true;
}
// The edge's x at the row's centre as q + r / d (0 <= r < d).
ivec3 edge_mid(int e, int y) {
  int dy = eby[e] - eay[e];
  if (dy == 0) return ivec3(eax[e], 0, 1);
  if (y == eby[e]) return ivec3(ebx[e], 0, 1);
  int n = (ebx[e] - eax[e]) * (2 * (y - eay[e]) + 1), d = 2 * dy;
  return ivec3(eax[e] + floordiv(n, d), floormod(n, d), d);
}
// The sign of a - b.
int mid_cmp(ivec3 a, ivec3 b) {
  if (a.x != b.x) return a.x < b.x ? -1 : 1;
  uvec2 l = mul64(uint(a.y), uint(b.z)), r = mul64(uint(b.y), uint(a.z));
  if (l == r) return 0;
  return (l.x < r.x || (l.x == r.x && l.y < r.y)) ? -1 : 1;
}

// Antialiasing windows: first/last pixel, lo, hi, coverage (-1 per pixel),
// shift.
struct Win {
  int first, last, lo, hi, cov, sh;
};
bool aa_edge(int e, int y, bool left, out Win w) {
  w = Win(0, 0, 1, 0, -1, 0);
  int dx = ebx[e] - eax[e], dy = eby[e] - eay[e], ax = eax[e];
  if (dy == 0 || dx == 0) return false;
  int k = y - eay[e], adx = abs(dx), sg = dx > 0 ? 1 : -1;
  if (dy < adx) {
    int sh = (!left && dx < 0 && y == eby[e] - 1) ? 1 : 0;
    int xc = ax + floordiv(sg * (adx * k + adx / 2), dy) + sh;
    int half_ = adx / dy + 3;
    w.lo = xc - half_, w.hi = xc + half_, w.sh = sh;
    w.first = xc, w.last = xc;
    // Coverage is above 0 from jmin on (left) and up to jmax (right).
    int P = adx * (2 * k + 1), pa = P / (2 * dy), pb = P - pa * 2 * dy;
    if (left) {
      int jmin = ax + sg * pa + floordiv(16 * sg * pb - 16 * dy - 15 * adx, 32 * dy) + 1;
      if (jmin <= w.hi) w.first = max(jmin, w.lo);
    } else {
      int jmax = ax + sg * pa + floordiv(16 * sg * pb - 16 * dy + 15 * adx, 32 * dy) + sh;
      if (jmax >= w.lo) {
        w.last = min(jmax, w.hi);
        if (sh == 1 && w.last > w.lo) w.last--;
      }
    }
    return true;
  }
  uint S = slope_of(adx, dy);
  uvec2 A = mul64(S, uint(2 * k + 1)), B = mul64(S, uint(k));
  int ui = int(shr64(A, 19)), uf = int(((A.y & 0x7FFFFu) << 1) | 1u);
  int ti = int(shr64(B, 18)), tf = int((B.y & 0x3FFFFu) << 2);
  int fl, fr, xl, xr;
  if (sg > 0) {
    fl = ui, fr = uf, xl = ti, xr = tf;
  } else {
    fl = -ui - 1, fr = 1048576 - uf;
    if (tf == 0) xl = -ti, xr = 0;
    else xl = -ti - 1, xr = 1048576 - tf;
  }
  int xc = xl + (xr != 0 ? 1 : 0);
  int rnd = ax + fl + (fr >= 524288 ? 1 : 0);
  if (left) {
    int cp = fl + 1;
    if (cp - 1 <= xl && xc <= cp) {
      int m = (1048576 - fr) >> 15;
      if (m > 0) {
        w.lo = w.hi = ax + cp - 1;
        w.cov = min(m, 31);
        w.first = ax + cp - 1;
      } else {
        w.first = ax + cp;
      }
    } else {
      w.first = rnd;
    }
  } else {
    if (fl <= xl && xc <= fl + 1) {
      int m = (fr >> 15) & 31;
      if (m > 0) {
        w.lo = w.hi = ax + fl;
        w.cov = m;
        w.last = ax + fl;
      } else {
        w.last = ax + fl - 1;
      }
    } else {
      w.last = rnd - 1;
    }
  }
  return true;
}

// An attribute end: w, depth, r, g, b, s, t.
struct Attr {
  vec2 w, z, s, t;
  float r, g, b;
};
float chan_at(float a, float b, vec2 q) {
  return ff_floor(ff_add(ff_add(vec2(a, 0.0), ff_mul(q, vec2(nz(b - a), 0.0))), kTiny));
}
Attr vertex_attr(int v) {
  ivec4 a = vtx_a(v), b = vtx_b(v);
  return Attr(ff_int(a.x), ff_int(a.y), ff_int(a.z), ff_int(a.w), float(b.x), float(b.y), float(b.z));
}
Attr edge_attr(int e, int x, int y, int right) {
  int dx = ebx[e] - eax[e], dy = eby[e] - eay[e];
  vec2 f = vec2(0.0);
  if (dy != 0 && dy >= abs(dx)) f = ff_div(ff_int(y - eay[e]), ff_int(dy));
  else if (dx != 0) f = ff_div(ff_int(x - eax[e] + right), ff_int(dx));
  if (ff_less(f, vec2(0.0))) f = vec2(0.0);
  if (ff_less(vec2(1.0, 0.0), f)) f = vec2(1.0, 0.0);
  Attr a = vertex_attr(etop[e]), b = vertex_attr(ebot[e]);
  vec2 w, q;
  if (a.w != b.w) {
    vec2 den = ff_add(ff_div(ff_sub(vec2(1.0, 0.0), f), a.w), ff_div(f, b.w));
    w = ff_div(vec2(1.0, 0.0), den);
    q = ff_div(ff_div(f, b.w), den);
  } else {
    w = a.w;
    q = f;
  }
  Attr o;
  o.w = w;
  o.z = ff_add(a.z, ff_mul(f, ff_sub(b.z, a.z)));
  o.s = ff_add(a.s, ff_mul(q, ff_sub(b.s, a.s)));
  o.t = ff_add(a.t, ff_mul(q, ff_sub(b.t, a.t)));
  o.r = chan_at(a.r, b.r, q);
  o.g = chan_at(a.g, b.g, q);
  o.b = chan_at(a.b, b.b, q);
  return o;
}
// Depth along an edge at fine grid row j (a line set up on the handheld
// grid).
vec2 fine_z(int e, int j, vec2 z) {
  int dx = ebx[e] - eax[e], dy = eby[e] - eay[e];
  if (dy == 0 || dy < abs(dx)) return z;
  int ya = vtx_b(etop[e]).w, yb = vtx_b(ebot[e]).w;
  if (ya >= yb) return z;
  vec2 za = ff_int(vtx_a(etop[e]).y), zb = ff_int(vtx_a(ebot[e]).y);
  int t = clamp(j - ya, 0, yb - ya);
  return ff_add(za, ff_div(ff_mul(ff_sub(zb, za), ff_int(t)), ff_int(yb - ya)));
}

// The low part of an end's w as a 16-bit fraction of 2^-24 of its high
// part (record word 39).
uint w_lo16(vec2 w) {
  if (w.x == 0.0) return 0u;
  float r = nz(nz(w.y / w.x) * 16777216.0);
  return uint(clamp(int(floor(nz(r * 32767.0) + 0.5)), -32767, 32767)) & 0xFFFFu;
}

// The row, as the CPU's span row gives it.
int rY, rXs, rXe, rDxs, rDxe, rDenF, rDenZ, rLastCol;
bool rWire, rAa, rAllEdge, rLVert, rLWin, rRWin;
int rLx0, rLy0, rLdx, rLdy, rRx0, rRy0, rRdx, rRdy, rLeft, rRight;
Win rLw, rRw;
int rN;
int rLo[12], rHi[12];
Attr rL, rR;

void run_add(int lo, int hi) {
  lo = max(lo, 0);
  hi = min(hi, gW - 1);
  if (lo > hi || rN >= 12) return;
  rLo[rN] = lo, rHi[rN] = hi;
  rN++;
}

bool span_row(int y) {
  if (y < 0 || y >= gH) return false;
  bool flatrow = false, nonflat = false, anyStart = false;
  int lo[10], hi[10], rd[10];
  bool on[10];
  for (int i = 0; i < 10; i++) {
    on[i] = false, lo[i] = 0, hi[i] = 0, rd[i] = 0;
    if (i >= gE) continue;
    int a, b, c;
    on[i] = edge_span(i, y, a, b, c);
    lo[i] = a, hi[i] = b, rd[i] = c;
    int dy = eby[i] - eay[i];
    if (dy == 0 && eay[i] == y) flatrow = true;
    if (dy != 0 && on[i]) nonflat = true;
    if (dy != 0 && eay[i] == y) anyStart = true;
  }
  bool first = y == gYmin && !flatrow;
  int L = -1, R = -1, Llo = 0, Lhi = 0, Rhi = 0, Rrd = 0;
  ivec3 Lk = ivec3(0, 0, 1), Rk = ivec3(0, 0, 1);
  rN = 0;
  for (int i = 0; i < 10; i++) {
    if (i >= gE || !on[i]) continue;
    bool sloped = eby[i] != eay[i];
    if (sloped && y == eby[i] && anyStart) continue;
    int r = rd[i];
    if (sloped && y == eay[i] && !first && r == lo[i]) r = lo[i] - 1;
    if (!sloped && nonflat) {
      run_add(lo[i], hi[i]);
      continue;
    }
    ivec3 key = edge_mid(i, y);
    int cl = L < 0 ? -1 : mid_cmp(key, Lk);
    if (L < 0 || cl < 0 || (cl == 0 && lo[i] < Llo)) L = i, Lk = key, Llo = lo[i], Lhi = hi[i];
    int cr = R < 0 ? 1 : mid_cmp(key, Rk);
    if (R < 0 || cr > 0 || (cr == 0 && hi[i] > Rhi)) R = i, Rk = key, Rhi = hi[i], Rrd = r;
    run_add(lo[i], hi[i]);
  }
  if (L < 0) return false;
  int ldx = ebx[L] - eax[L], ldy = eby[L] - eay[L], rdx = ebx[R] - eax[R], rdy = eby[R] - eay[R];
  int xs = Llo;
  bool hasRrun = false;
  int Rrun = 0;
  if ((gFlags & SU_FULL) != 0) {
    if (ldy > 0 && abs(ldx) > ldy && y >= eay[L] && y < eby[L]) {
      int k = y - eay[L], a = k == 0 ? 0 : xmajor_q(L, k - 1), b = xmajor_q(L, k);
      int rlo = ldx > 0 ? eax[L] + a : eax[L] - b, rhi = ldx > 0 ? eax[L] + b - 1 : eax[L] - a - 1;
      if (rlo < xs) xs = rlo;
      run_add(rlo, rhi);
    }
    if (rdy > 0 && abs(rdx) > rdy && y >= eay[R] && y < eby[R]) {
      int k = y - eay[R], a = k == 0 ? 0 : xmajor_q(R, k - 1), b = xmajor_q(R, k);
      int rlo = rdx > 0 ? eax[R] + a : eax[R] - b, rhi = rdx > 0 ? eax[R] + b - 1 : eax[R] - a - 1;
      hasRrun = true;
      Rrun = rhi;
      run_add(rlo, rhi);
    }
  }
  // Stable sort by start, then merge runs that overlap or touch.
  for (int i = 1; i < 12; i++) {
    if (i >= rN) break;
    int a = rLo[i], b = rHi[i], j = i - 1;
    while (j >= 0 && rLo[j] > a) {
      rLo[j + 1] = rLo[j], rHi[j + 1] = rHi[j];
      j--;
    }
    rLo[j + 1] = a, rHi[j + 1] = b;
  }
  int m = 0;
  for (int i = 0; i < 12; i++) {
    if (i >= rN) break;
    if (m > 0 && rLo[i] <= rHi[m - 1] + 1) {
      rHi[m - 1] = max(rHi[m - 1], rHi[i]);
    } else {
      rLo[m] = rLo[i], rHi[m] = rHi[i];
      m++;
    }
  }
  rN = m;
  rY = y;
  rL = edge_attr(L, Llo, y, 0);
  rR = edge_attr(R, Rhi, y, 1);
  rLastCol = gW - 1;
  rLx0 = eax[L], rLy0 = eay[L], rLdx = ldx, rLdy = ldy;
  rRx0 = eax[R], rRy0 = eay[R], rRdx = rdx, rRdy = rdy;
  rLeft = L, rRight = R;
  rLw = Win(0, 0, 1, 0, -1, 0);
  rRw = Win(0, 0, 1, 0, -1, 0);
  rWire = rAa = rAllEdge = rLVert = rLWin = rRWin = false;
  if ((gFlags & SU_WIRE) != 0) {
    rWire = true;
    rXs = rDxs = Llo;
    rXe = rDxe = Rhi;
    rDenF = rDenZ = Llo < Rhi ? Rhi - Llo : 1;
    return true;
  }
  bool rvert = rdx == 0 && rdy != 0;
  int xe = ((gFlags & SU_FULL) != 0 && !rvert) ? Rhi : Rrd;
  if (hasRrun) xe = Rrun;
  if (xe < Lhi && ldx <= ldy) xe = Lhi;
  int dxs = xs, dxe = xe;
  if ((gFlags & SU_AA) != 0) {
    rAa = true;
    Win w;
    if (aa_edge(L, y, true, w)) rLWin = true, rLw = w, dxs = w.first;
    if (aa_edge(R, y, false, w)) rRWin = true, rRw = w, dxe = w.last;
  }
  if (dxe < dxs) return false;
  rLVert = ldx == 0 && ldy != 0;
  rAllEdge = (gFlags & SU_FLATBOT) != 0 && y == gYend;
  rXs = xs, rXe = xe, rDxs = dxs, rDxe = dxe;
  rDenF = max(Rrd - xs + 1 + (rvert ? 0 : 1), 1);
  rDenZ = max(xe - xs + 2, 1);
  return true;
}

uvec4 T[12];
uint fb(float v) { return floatBitsToUint(v); }
uint fi(int v) { return floatBitsToUint(float(v)); }

void empty_record() {
  for (int i = 0; i < 12; i++) T[i] = uvec4(0u);
  T[0].x = fb(1.0);
}

void inner_cut(inout int lo, inout int hi, Win w, int mm) {
  if (w.lo > w.hi) return;
  int a = w.lo * mm, b = w.hi * mm + mm - 1;
  if (b < lo || a > hi) return;
  if (a <= lo) lo = b + 1;
  else hi = a - 1;
}

// The edge-flag mask being packed: runs that overlap or touch merge.
int pLo[14], pHi[14];
int pN, pMax;
void put_run(int a, int b) {
  b = min(b, pMax);
  if (a > b) return;
  if (pN > 0 && a <= pHi[pN - 1] + 1) {
    pHi[pN - 1] = max(pHi[pN - 1], b);
    return;
  }
  pLo[pN] = a, pHi[pN] = b;
  pN++;
}

// The CPU's packing of a row at widening m.
void pack(int m, uint extra) {
  int W = rLastCol + 1, xmax = W * m - 1;
  int xs = max(rDxs * m, 0), xe = min(rDxe * m + m - 1, xmax);
  if (xe < xs) {
    empty_record();
    return;
  }
  pN = 0;
  pMax = xmax;
  bool placed = !(rXe >= 0 && rXe <= W - 1);
  for (int i = 0; i < 12; i++) {
    if (i >= rN) break;
    if (!placed && rLo[i] > rXe) {
      put_run(rXe * m, rXe * m + m - 1);
      placed = true;
    }
    put_run(rLo[i] * m, rHi[i] * m + m - 1);
  }
  if (!placed) put_run(rXe * m, rXe * m + m - 1);
  int n = pN;
  int keep = rAa ? 2 : 6;
  uint flags = extra;
  if (n > keep) {
    n = keep;
    flags |= 128u; // capped: the count of such rows is taken from the span texture
  }
  for (int i = 0; i < 6; i++)
    if (i >= n) pLo[i] = 1, pHi[i] = 0;
  if (rWire) flags |= 2u;
  if (rAa) flags |= 4u;
  if (rAllEdge) flags |= 1u;
  if (rLVert) flags |= 8u;
  if (!rAa && n > 2) flags |= 64u;
  if (rAa && m > 1) flags |= 32u;
  if (m > 1) flags |= uint(m) << 8;
  for (int i = 0; i < 12; i++) T[i] = uvec4(0u);
  T[0] = uvec4(fi(xs), fi(xe), fi(rDenF * m), fi(rDenZ * m));
  T[1] = uvec4(fb(rL.w.x), fb(rR.w.x), fb(rL.z.x), fb(rR.z.x));
  T[2] = uvec4(fb(rL.r), fb(rL.g), fb(rL.b), fb(rL.s.x));
  T[3] = uvec4(fb(rR.r), fb(rR.g), fb(rR.b), fb(rR.s.x));
  T[4] = uvec4(fb(rL.t.x), fb(rR.t.x), fb(float(flags)), fi(rXs * m));
  T[5] = uvec4(fi(pLo[0]), fi(pHi[0]), fi(pLo[1]), fi(pHi[1]));
  if (rAa) {
    bool lopen = rLWin && rLw.lo <= rLw.hi, ropen = rRWin && rRw.lo <= rRw.hi;
    int lcode = (rLw.cov >= 0 ? rLw.cov + 1 : 0) + 64 * rLw.sh;
    int rcode = (rRw.cov >= 0 ? rRw.cov + 1 : 0) + 64 * rRw.sh;
    T[6] = uvec4(fi(lopen ? rLw.lo : 1), fi(lopen ? rLw.hi : 0), fi(lopen ? lcode : 0), fi(rLx0));
    T[7] = uvec4(fi(rY - rLy0), fi(rLdx), fi(rLdy), 0u);
    T[8] = uvec4(fi(ropen ? rRw.lo : 1), fi(ropen ? rRw.hi : 0), fi(ropen ? rcode : 0), fi(rRx0));
    T[9] = uvec4(fi(rY - rRy0), fi(rRdx), fi(rRdy), 0u);
  } else {
    T[6] = uvec4(fi(pLo[2]), fi(pHi[2]), fi(pLo[3]), fi(pHi[3]));
    T[7] = uvec4(fi(pLo[4]), fi(pHi[4]), fi(pLo[5]), fi(pHi[5]));
  }
  T[9].w = w_lo16(rL.w) | w_lo16(rR.w) << 16;
  int inLo = pHi[0] + 1, inHi = pLo[1] - 1;
  if (rAa) {
    int mm = m > 1 ? m : 1;
    if (rLWin) inner_cut(inLo, inHi, rLw, mm);
    if (rRWin) inner_cut(inLo, inHi, rRw, mm);
  }
  T[10] = uvec4(fb(rL.z.y), fb(rR.z.y), fi(inLo), fi(inHi));
  T[11] = uvec4(fb(rL.t.y), fb(rR.t.y), fb(rL.s.y), fb(rR.s.y));
}

// The polygon whose records hold record r: the last find entry that starts
// at or before it.
int find_setup(int r) {
  int lo = 0, hi = uNFind - 1;
  while (lo < hi) {
    int mid = (lo + hi + 1) >> 1;
    if (texelFetch(uFind, g_at(mid), 0).x <= r) lo = mid;
    else hi = mid - 1;
  }
  return texelFetch(uFind, g_at(lo), 0).y;
}

void build(int r) {
  if (uNFind < 1) {
    empty_record();
    return;
  }
  load_setup(find_setup(r));
  int i = r - gFirstRec;
  if ((gFlags & SU_DOT) != 0) {
    rY = gRow0;
    rXs = rXe = rDxs = rDxe = gDotX;
    rDenF = rDenZ = 1;
    rLastCol = gW - 1;
    rL = vertex_attr(0);
    rR = rL;
    rWire = rAa = rAllEdge = rLVert = rLWin = rRWin = false;
    rLw = Win(0, 0, 1, 0, -1, 0);
    rRw = rLw;
    rLx0 = rLy0 = rLdx = rLdy = rRx0 = rRy0 = rRdx = rRdy = 0;
    rN = 0;
    pack(gM, 17u);
    return;
  }
  int y = gRow0 + i / gM;
  if (!span_row(y)) {
    empty_record();
    return;
  }
  if ((gFlags & SU_FINEZ) != 0) {
    int j = gRow0 * gM + i;
    rL.z = fine_z(rLeft, j, rL.z);
    rR.z = fine_z(rRight, j, rR.z);
  }
  pack(gM, 0u);
}

#ifdef S_FRAG
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  if (uPart == 3) {
    // The span texture: texel t of record r from target t & 3.
    int i = p.y * 1024 + p.x, r = i / 12, t = i - 12 * r;
    ivec2 at = ivec2(r & 1023, (t >> 2) * uR + (r >> 10));
    uvec4 v = (t & 3) == 0 ? texelFetch(uF0, at, 0)
            : (t & 3) == 1 ? texelFetch(uF1, at, 0)
            : (t & 3) == 2 ? texelFetch(uF2, at, 0) : texelFetch(uF3, at, 0);
    o0 = v;
    o1 = o2 = o3 = uvec4(0u);
    return;
  }
  int r = (p.y - uPart * uR) * 1024 + p.x;
  if (r >= uN) {
    o0 = o1 = o2 = o3 = uvec4(0u);
    return;
  }
  build(r + uFirst);
  o0 = T[4 * uPart];
  o1 = T[4 * uPart + 1];
  o2 = T[4 * uPart + 2];
  o3 = T[4 * uPart + 3];
}
#else
void main() {
  build(gl_VertexID + uFirst);
  s0 = T[0], s1 = T[1], s2 = T[2], s3 = T[3], s4 = T[4], s5 = T[5];
  s6 = T[6], s7 = T[7], s8 = T[8], s9 = T[9], s10 = T[10], s11 = T[11];
  gl_Position = vec4(0.0, 0.0, 0.0, 1.0);
}
#endif
