// Polygon setup and row spans: integer edges stepped from the span polygon
// alone, so rows can be drawn in any order on any thread; only the
// attribute ends are doubles. The GPU renderer reproduces these rows.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "video/spans.h"

#include "base/options.h"

namespace {

// Limits dx and dy to 65536, which keeps the cross products of mid_key fractions in vc_span_row
// below 2^51, well inside 64 bits.
constexpr s32 kCoordLimit = 1 << 15;

inline s32 clampc(s32 v) { return v < -kCoordLimit ? -kCoordLimit : v > kCoordLimit ? kCoordLimit : v; }
inline s64 iabs(s64 v) { return v < 0 ? -v : v; }
// C++ division truncates towards zero, so a negative inexact quotient is lowered by one: -7 / 2
// gives -4. Edges left of x = 0 need this.
inline s64 floordiv(s64 a, s64 b) {
  s64 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) q--;
  return q;
}
inline s64 ceildiv(s64 a, s64 b) { return -floordiv(-a, b); }

int read_bits() {
  const char *v = QzOptionText("VCN");
  if (!v) return 18;
  char *end = nullptr;
  // The leading digit test rejects the blanks and signs strtol would accept. end then stays null,
  // and the value falls to the warning and the default.
  const long n = (*v >= '0' && *v <= '9') ? strtol(v, &end, 10) : 0;
  if (end && !*end && n >= 1 && n <= 30) return (int)n;
  fprintf(stderr, "qzport: VCN=%s is not 1..30; using 18\n", v);
  fflush(stderr);
  return 18;
}

// (1 << bits) / dy; a positive dy divides in 32 bits, which is quicker and
// gives the same quotient (bits is at most 30).
inline s64 unit_step(s32 dy, int bits) {
  if (dy > 0) return (s64)((1u << bits) / (u32)dy);
  return ((s64)1 << bits) / dy;
}

inline s64 slope(const VC_Edge &e, int bits) {
  const s64 adx = iabs(e.dx);
  // An exact diagonal is special-cased because the truncated step falls short: with 18 bits and dy
  // 3, 87381 * 3 = 262143 instead of 262144.
  return adx == e.dy ? (s64)1 << bits : adx * unit_step(e.dy, bits);
}

// The distance an x-major edge has moved by the end of its row k, rounded to the nearest pixel. It
// must match the rounding in edge_span, or runs and span ends part.
s64 xmajor_q(const VC_Edge &e, int k, int bits) {
  const s64 adx = iabs(e.dx);
  return (adx * unit_step(e.dy, bits) * (k + 1) + ((s64)1 << (bits - 1))) >> bits;
}

// Gives the edge's pixels lo to hi on row y, and in rd the last pixel to fill if it serves as the
// right edge. Returns false when the edge has no part in the row.
bool edge_span(const VC_Edge &e, int y, s32 *lo, s32 *hi, s32 *rd, int bits) {
  if (y < e.y0 || y > e.y1) return false;
  const s64 k = y - e.y0;
  if (e.dy == 0) {
    *lo = e.x0, *hi = e.x1, *rd = e.x1 - 1;
    return true;
  }
  const s64 adx = iabs(e.dx);
  if (adx <= e.dy) {
    // A steep edge takes its position at the top of the row. From x0 = 10 with dx -4 and dy 8, row
    // 4 has f = 2, so lo is 10 - 1 - 2 = 7 and rd is 6.
    const s64 f = (slope(e, bits) * k) >> bits;
    if (e.dx >= 0) {
      *lo = (s32)(e.x0 + f);
      *rd = *lo - 1;
    } else {
      *lo = (s32)(e.x0 - 1 - f);
      *rd = k == 0 ? *lo : *lo - 1;
    }
    *hi = *lo;
    return true;
  }
  // An x-major edge has no run on its end row, while steep and flat edges do count there.
  if (y == e.y1) return false;
  // This is the far end of the row's run: dx 10 over dy 4 moves 2.5 pixels in the first row, which
  // rounds to 3.
  const s64 q = (slope(e, bits) * (k + 1) + ((s64)1 << (bits - 1))) >> bits;
  *lo = *hi = (s32)(e.dx > 0 ? e.x0 + q : e.x0 - q);
  *rd = *lo - 1;
  return true;
}

// The pixels an x-major edge crosses within row y. Each run starts where the previous one ended,
// so there are no gaps: dx 10 over dy 4 gives offsets 0 to 2, then 3 to 4. Leftward edges mirror
// this.
void edge_run(const VC_Edge &e, int y, s32 *lo, s32 *hi, int bits) {
  const int k = y - e.y0;
  const s64 a = k == 0 ? 0 : xmajor_q(e, k - 1, bits), b = xmajor_q(e, k, bits);
  if (e.dx > 0) *lo = (s32)(e.x0 + a), *hi = (s32)(e.x0 + b - 1);
  else *lo = (s32)(e.x0 - b), *hi = (s32)(e.x0 - a - 1);
}

// The edge's x at the middle of the row as an exact fraction n / d, or its end point on the last
// row. d is positive, so fractions can be compared by cross-multiplying without turning the sign.
void mid_key(const VC_Edge &e, int y, s64 *n, s64 *d) {
  if (e.dy == 0) *n = e.x0, *d = 1;
  else if (y == e.y1) *n = e.x1, *d = 1;
  else {
    const s64 k = y - e.y0;
    *n = 2 * (s64)e.x0 * e.dy + (s64)e.dx * (2 * k + 1);
    *d = 2 * (s64)e.dy;
  }
}

int cov_formula(const VC_Edge &e, int k, int x, int left, int sh) {
  const s64 adx = iabs(e.dx);
  if (!adx) return 31;
  const s64 sg = e.dx > 0 ? 1 : -1;
  // The distance from the edge, at mid-row, to the pixel's centre, scaled by 2 dy to stay whole.
  // For x0 0, dx 8, dy 2, row 0 and pixel 2 it is 2 * 5 - 8 = 2.
  const s64 ee = (s64)e.dy * (2 * ((s64)x - sh - e.x0) + 1) - sg * adx * (2 * (s64)k + 1);
  // That pixel gets 19 as a left edge and 12 as a right one. The pair adds up to 31 for any pixel
  // before clamping, so two polygons sharing an edge complement each other.
  s64 v = left ? ceildiv(16 * (adx + ee), adx) - 1 : floordiv(16 * (adx - ee), adx);
  return (int)(v < 0 ? 0 : v > 31 ? 31 : v);
}

// Finds the partly covered pixels, lo to hi, and the first or last pixel to draw. A cov of -1
// means coverage comes from cov_formula per pixel, and lo above hi means no window. Flat and
// vertical edges return false, and the caller keeps its own ends.
bool aa_edge(const VC_Edge &e, int y, int left, VC_AaWindow *w) {
  w->cov = -1;
  w->shift = 0;
  w->first = w->last = 0;
  w->lo = 1, w->hi = 0;
  if (e.dy == 0 || e.dx == 0) return false;
  const s64 k = y - e.y0, adx = iabs(e.dx), sg = e.dx > 0 ? 1 : -1;
  if (e.dy < adx) {
    // A leftward right edge has its window moved one pixel right on its last row. The shift is
    // stored because vc_span_aa_cov must apply the same one.
    const int sh = (!left && e.dx < 0 && y == e.y1 - 1) ? 1 : 0;
    const s64 xc = floordiv((s64)e.x0 * e.dy + sg * (adx * k + adx / 2), e.dy) + sh;
    // The ramp reaches about half of adx / dy to each side of the centre, so this width holds it
    // with room to spare.
    const s64 half = adx / e.dy + 3;
    w->lo = (s32)(xc - half), w->hi = (s32)(xc + half);
    w->shift = sh;
    // Coverage rises across a left edge's window and falls across a right
    // edge's, so the search stops at the first covered pixel from its side.
    // cov_formula is above 0 exactly when 16 (adx + ee) > adx on the left
    // and 16 (adx - ee) >= adx on the right: the search needs no division.
    const s64 ek = sg * adx * (2 * k + 1), e2 = 2 * (s64)e.dy;
    // The same quantity as in cov_formula. It grows by 2 dy per pixel, so the loops add e2 instead
    // of multiplying.
    const auto ee = [&](s64 x) { return (s64)e.dy * (2 * (x - sh - e.x0) + 1) - ek; };
    s64 first = xc, last = xc;
    if (left) {
      for (s64 x = w->lo, v = ee(x); x <= w->hi; x++, v += e2)
        if (16 * (adx + v) > adx) {
          first = x;
          break;
        }
    } else {
      for (s64 x = w->hi, v = ee(x); x >= w->lo; x--, v -= e2)
        if (16 * (adx - v) >= adx) {
          last = x;
          // On the shifted row the drawn end steps back by one if the next pixel inwards is
          // covered too.
          if (sh == 1 && x > w->lo && 16 * (adx - (v - e2)) >= adx) last--;
          break;
        }
    }
    w->first = (s32)first;
    w->last = (s32)last;
    return true;
  }
  // Steep edges work with 20 fraction bits: E is the edge at mid-row, nudged one unit in its
  // direction, and D is the edge at the top of the row.
  const s64 S = slope(e, 18), one = (s64)1 << 20;
  const s64 E = (s64)e.x0 * one + 2 * sg * S * (2 * k + 1) + sg;
  const s64 D = (s64)e.x0 * one + 4 * sg * S * k;
  const s64 fl = floordiv(E, one);
  if (left) {
    const s64 cc = ceildiv(E, one);
    // If the edge enters the row in another pixel than it has at mid-row, no single pixel can
    // carry the coverage, so the end is rounded to a whole pixel.
    if (D < fl * one || D > cc * one) {
      w->first = (s32)((E + (one >> 1)) >> 20);
    } else {
      // The part of the pixel to the right of the edge, in 32nds. E = 10.25 has cc = 11, so pixel
      // 10 gets 24.
      const s64 m = (cc * one - E) >> 15;
      if (m > 0) {
        w->lo = w->hi = (s32)(cc - 1);
        w->cov = (s32)(m > 31 ? 31 : m);
        w->first = (s32)(cc - 1);
      } else {
        w->first = (s32)cc;
      }
    }
  } else {
    if (D < fl * one || D > fl * one + one) {
      w->last = (s32)(((E + (one >> 1)) >> 20) - 1);
    } else {
      // The part to the left of the edge: E = 10.25 gives pixel 10 a coverage of 8. At 0 the span
      // ends one pixel earlier.
      const s64 m = (E >> 15) & 31;
      if (m > 0) {
        w->lo = w->hi = (s32)fl;
        w->cov = (s32)m;
        w->last = (s32)fl;
      } else {
        w->last = (s32)(fl - 1);
      }
    }
  }
  return true;
}

// The attributes at a row's two ends, the left edge at x and the right edge
// at x + 1, two lanes at a time: each lane does the scalar's operations in
// the scalar's order, so the doubles are the same.
void edge_attrs(VC_Attr *oL, const VC_Edge &le, int xl, VC_Attr *oR, const VC_Edge &re, int xr, const VC_Attr *va,
                int y) {
  typedef double v2d __attribute__((vector_size(16)));
  const VC_Edge *es[2] = {&le, &re};
  const int xs[2] = {xl, xr};
  double num[2], den[2];
  for (int i = 0; i < 2; i++) {
    const VC_Edge &e = *es[i];
    // The fraction along the edge follows y on steep edges and x on shallow ones, the axis with
    // finer steps. Adding i moves the right edge to the far side of its pixel.
    if (e.dy != 0 && e.dy >= iabs(e.dx)) num[i] = y - e.y0, den[i] = e.dy;
    else if (e.dx != 0) num[i] = xs[i] - e.x0 + i, den[i] = e.dx;
    else num[i] = 0, den[i] = 1;
  }
  v2d f = (v2d){num[0], num[1]} / (v2d){den[0], den[1]};
  for (int i = 0; i < 2; i++) {
    if (f[i] < 0) f[i] = 0;
    if (f[i] > 1) f[i] = 1;
  }
  const VC_Attr &a0 = va[le.top], &b0 = va[le.bottom], &a1 = va[re.top], &b1 = va[re.bottom];
  const v2d aw = {a0.w, a1.w}, bw = {b0.w, b1.w}, one = {1, 1};
  // Perspective weights: 1 / w is linear along the edge. With w 1 and 3 at f = 0.5, dn is 2/3, so
  // w is 1.5 and q is 0.25. Both w must be above zero, which vc_span_poly ensures.
  const v2d fb = f / bw, dn = (one - f) / aw + fb;
  const v2d wv = one / dn, qv = fb / dn;
  const VC_Attr *as[2] = {&a0, &a1}, *bs[2] = {&b0, &b1};
  VC_Attr *os[2] = {oL, oR};
  for (int i = 0; i < 2; i++) {
    const VC_Attr &a = *as[i], &b = *bs[i];
    // Equal w skips the perspective result, so f is used without rounding error from the
    // divisions.
    const bool persp = a.w != b.w;
    const double w = persp ? wv[i] : a.w, q = persp ? qv[i] : f[i];
    VC_Attr *o = os[i];
    o->w = w;
    // Depth follows f, not q: it is linear on the screen even where texture and colour are
    // perspective-corrected.
    o->depth = a.depth + f[i] * (b.depth - a.depth);
    o->s = a.s + q * (b.s - a.s);
    o->t = a.t + q * (b.t - a.t);
    // The small term keeps a whole value that came out slightly low from being floored to the one
    // below.
    o->r = vc_floor(a.r + q * (b.r - a.r) + 0.000001);
    o->g = vc_floor(a.g + q * (b.g - a.g) + 0.000001);
    o->b = vc_floor(a.b + q * (b.b - a.b) + 0.000001);
  }
}

// Up to 10 edges add one run each and the two outer edges may add another, so 12 entries suffice.
// Runs are clipped to the row, and empty ones are dropped.
struct Runs {
  s32 n = 0;
  s32 r[12][2];
  void add(s32 lo, s32 hi, s32 W) {
    if (lo < 0) lo = 0;
    if (hi > W - 1) hi = W - 1;
    if (lo > hi || n >= 12) return;
    r[n][0] = lo, r[n][1] = hi;
    n++;
  }
};

} // namespace

extern "C" {

int vc_span_bits(void) {
  // Read once on first use. A static local is initialised by one thread only, so rows drawn in
  // parallel agree on the precision.
  static const int bits = read_bits();
  return bits;
}

int vc_span_dot_visible(const vc_frame *c, const VC_Poly *p) {
  if (p->polyAttr & 0x2000) return 1;
  const u32 lim = vcreg::reg16(c, 0, 0x610) & 0x7FFF;
  const int n = p->count > 10 ? 10 : p->count;
  for (int i = 0; i < n; i++) {
    const s32 w = c->vertices[p->vtx[i] % VC_MAX_VERTICES].w;
    // One vertex within the limit, or with negative w, is enough to show the polygon.
    if (w < 0 || (u32)(w >> 9) <= lim) return 1;
  }
  return 0;
}

// Returns 0 if there is nothing to draw, 1 for a polygon with edges and 2 if all vertices fall on
// one point. Null xs or ys takes the vertices' own screen position for that axis.
int vc_span_poly(VC_SpanPoly *sp, const vc_frame *c, const VC_Poly *p, const s32 *xs, const s32 *ys, int W, int H) {
  const int n = p->count;
  if (n == 0 || n > 10) return 0;
  memset(sp, 0, sizeof *sp);
  sp->count = n;
  sp->W = W, sp->H = H;
  const u32 alpha = (p->polyAttr >> 16) & 31;
  const u32 d3 = vcreg::reg16(c, 0, 0x60);
  sp->wire = alpha == 0;
  sp->wholeEdge = sp->wire ? 1 : ((d3 & 0x30) || ((d3 & 8) && alpha != 31)) ? 1 : 0;
  sp->aa = (d3 >> 4) & 1;
  const bool wbuf = c->swapFlags & 2;
  s32 xmin = 0x40000000, xmax = -0x40000000, ymin = 0x40000000, ymax = -0x40000000;
  for (int i = 0; i < n; i++) {
    const VC_Vertex &v = c->vertices[p->vtx[i] % VC_MAX_VERTICES];
    const s32 x = clampc(xs ? xs[i] : v.sx), y = clampc(ys ? ys[i] : v.sy);
    sp->x[i] = x, sp->y[i] = y;
    if (x < xmin) xmin = x;
    if (x > xmax) xmax = x;
    if (y < ymin) ymin = y;
    if (y > ymax) ymax = y;
    VC_Attr &a = sp->attr[i];
    // Raised to at least 1 because edge_attrs divides by w.
    a.w = v.w > 0 ? v.w : 1;
    a.depth = wbuf ? a.w : (double)(s32)v.depth;
    // Widens a channel while keeping 0 at 0: 1 becomes 31, and 31 becomes 511.
    a.r = v.r ? v.r * 16 + 15 : 0;
    a.g = v.g ? v.g * 16 + 15 : 0;
    a.b = v.b ? v.b * 16 + 15 : 0;
    a.s = v.s;
    a.t = v.t;
  }
  sp->xmin = xmin, sp->xmax = xmax, sp->ymin = ymin, sp->ymax = ymax;
  if (xmin == xmax && ymin == ymax) {
    sp->edgeCount = 0;
    sp->flatBottom = 0;
    sp->lastRow = ymax;
    return 2;
  }
  int ne = 0;
  for (int k = 0; k < n; k++) {
    const int m = (k + 1) % n;
    // Repeated neighbouring points make no edge, so no edge has both dx and dy zero.
    if (sp->x[k] == sp->x[m] && sp->y[k] == sp->y[m]) continue;
    // Edges run from top to bottom, and flat ones from left to right. Thus dy is not negative and
    // a flat edge has dx > 0, as edge_span and mid_key expect.
    const bool kUp = sp->y[k] < sp->y[m] || (sp->y[k] == sp->y[m] && sp->x[k] < sp->x[m]);
    const int u = kUp ? k : m, l = kUp ? m : k;
    VC_Edge &e = sp->edge[ne++];
    e.x0 = sp->x[u], e.y0 = sp->y[u], e.x1 = sp->x[l], e.y1 = sp->y[l];
    e.dx = e.x1 - e.x0, e.dy = e.y1 - e.y0;
    e.top = u, e.bottom = l;
  }
  sp->edgeCount = ne;
  if (!ne) return 0;
  // The bottom row is left out, except for a polygon that is one horizontal line and would
  // otherwise have no rows.
  sp->lastRow = ymin < ymax ? ymax - 1 : ymax;
  if (ymin < ymax)
    for (int i = 0; i < ne; i++)
      if (sp->edge[i].dy == 0 && sp->edge[i].y0 == ymax) sp->flatBottom = 1;
  return 1;
}

// Picks the leftmost and rightmost edge on row y and derives the border runs, attributes and span
// ends from them. Reads only the polygon and the bit setting, so rows do not depend on each other.
// When it returns 0 the row may be unfilled or half filled.
int vc_span_row(const VC_SpanPoly *sp, int y, VC_SpanRow *row) {
  if (y < 0 || y >= sp->H) return 0;
  const int bits = vc_span_bits();
  const int W = sp->W;
  bool flatrow = false, nonflat = false, anyStart = false;
  s32 lo[10], hi[10], rd[10];
  bool on[10];
  for (int i = 0; i < sp->edgeCount; i++) {
    const VC_Edge &e = sp->edge[i];
    on[i] = edge_span(e, y, &lo[i], &hi[i], &rd[i], bits);
    if (e.dy == 0 && e.y0 == y) flatrow = true;
    if (e.dy != 0 && on[i]) nonflat = true;
    if (e.dy != 0 && e.y0 == y) anyStart = true;
  }
  const bool first = y == sp->ymin && !flatrow;
  int L = -1, R = -1;
  s64 Ln = 0, Ld = 1, Rn = 0, Rd = 1;
  s32 Llo = 0, Lhi = 0, Rlo = 0, Rhi = 0, Rrd = 0;
  Runs runs;
  for (int i = 0; i < sp->edgeCount; i++) {
    if (!on[i]) continue;
    const VC_Edge &e = sp->edge[i];
    const bool sloped = e.dy != 0;
    // Where one edge ends and another starts on the same row, the ending one is dropped so that it
    // cannot be chosen as an outer edge.
    if (sloped && y == e.y1 && anyStart) continue;
    s32 r = rd[i];
    // Undoes the first-row case of edge_span for leftward edges unless this is the polygon's
    // pointed top.
    if (sloped && y == e.y0 && !first && r == lo[i]) r = lo[i] - 1;
    // Beside sloped edges a flat one only adds border pixels; the outer edges must be ones that go
    // on through the rows.
    if (!sloped && nonflat) {
      runs.add(lo[i], hi[i], W);
      continue;
    }
    s64 n, d;
    mid_key(e, y, &n, &d);
    // Compares the fractions n / d and Ln / Ld exactly. Edges meeting at the same x are told apart
    // by their lower pixel, or by the higher one on the right.
    if (L < 0 || n * Ld < Ln * d || (n * Ld == Ln * d && lo[i] < Llo)) {
      L = i, Ln = n, Ld = d, Llo = lo[i], Lhi = hi[i];
    }
    if (R < 0 || n * Rd > Rn * d || (n * Rd == Rn * d && hi[i] > Rhi)) {
      R = i, Rn = n, Rd = d, Rlo = lo[i], Rhi = hi[i], Rrd = r;
    }
    runs.add(lo[i], hi[i], W);
  }
  if (L < 0) return 0;
  const VC_Edge &le = sp->edge[L], &re = sp->edge[R];
  s32 xs = Llo;
  bool hasRrun = false;
  s32 Rrun = 0;
  if (sp->wholeEdge) {
    // With whole edges drawn, the span must take in a shallow edge's full run on this row, not
    // just the end that edge_span gave.
    if (le.dy > 0 && iabs(le.dx) > le.dy && y >= le.y0 && y < le.y1) {
      s32 a, b;
      edge_run(le, y, &a, &b, bits);
      if (a < xs) xs = a;
      runs.add(a, b, W);
    }
    if (re.dy > 0 && iabs(re.dx) > re.dy && y >= re.y0 && y < re.y1) {
      s32 a, b;
      edge_run(re, y, &a, &b, bits);
      hasRrun = true;
      Rrun = b;
      runs.add(a, b, W);
    }
  }
  // Stable insertion sort by low x, then merge touching runs.
  for (int i = 1; i < runs.n; i++) {
    s32 a = runs.r[i][0], b = runs.r[i][1];
    int j = i - 1;
    while (j >= 0 && runs.r[j][0] > a) {
      runs.r[j + 1][0] = runs.r[j][0], runs.r[j + 1][1] = runs.r[j][1];
      j--;
    }
    runs.r[j + 1][0] = a, runs.r[j + 1][1] = b;
  }
  int m = 0;
  for (int i = 0; i < runs.n; i++) {
    // Runs that overlap or abut become one: 3 to 5 and 6 to 9 merge into 3 to 9. Writing in place
    // is fine since m never passes i.
    if (m && runs.r[i][0] <= runs.r[m - 1][1] + 1) {
      if (runs.r[i][1] > runs.r[m - 1][1]) runs.r[m - 1][1] = runs.r[i][1];
    } else {
      runs.r[m][0] = runs.r[i][0], runs.r[m][1] = runs.r[i][1];
      m++;
    }
  }
  // Every field is written here or below (the runs past m and the fields
  // a path leaves alone as zero): no string store over the whole row.
  row->y = y;
  row->flags = 0;
  row->xs = row->xe = row->dxs = row->dxe = 0;
  row->den_f = row->den_z = 0;
  row->lw = row->rw = VC_AaWindow{0, 0, 1, 0, -1, 0};
  row->runCount = m;
  memcpy(row->run, runs.r, sizeof(s32) * 2 * (size_t)m);
  memset(row->run + m, 0, sizeof(s32) * 2 * (size_t)(12 - m));
  // Taken at the outer edge pixels before any antialiasing change, so attributes do not depend on
  // the drawn ends.
  edge_attrs(&row->L, le, Llo, &row->R, re, Rhi, sp->attr, y);
  row->lastCol = W - 1;
  row->Llo = Llo, row->Lhi = Lhi, row->Rlo = Rlo, row->Rhi = Rhi;
  row->lx0 = le.x0, row->ly0 = le.y0, row->ldx = le.dx, row->ldy = le.dy;
  row->rx0 = re.x0, row->ry0 = re.y0, row->rdx = re.dx, row->rdy = re.dy;
  row->left = L, row->right = R;
  if (sp->wire) {
    row->flags = VC_ROW_WIRE;
    row->xs = row->dxs = Llo;
    row->xe = row->dxe = Rhi;
    row->den_f = row->den_z = Llo < Rhi ? Rhi - Llo : 1;
    return 1;
  }
  const bool rvert = re.dx == 0 && re.dy != 0;
  s32 xe = (sp->wholeEdge && !rvert) ? Rhi : Rrd;
  if (hasRrun) xe = Rrun;
  // Keeps a narrow span from vanishing: with both edges on pixel 5, Rrd is 4, and raising xe to
  // Lhi leaves that one pixel.
  if (xe < Lhi && le.dx <= le.dy) xe = Lhi;
  // Antialiasing moves only the drawn ends. xs and xe stay as they are, because the denominators
  // below come from them.
  s32 dxs = xs, dxe = xe;
  u32 flags = 0;
  if (sp->aa) {
    flags = VC_ROW_AA;
    // The comma joins both assignments into one statement, so dxs changes only when aa_edge
    // returned true.
    if (aa_edge(le, y, 1, &row->lw)) flags |= VC_ROW_LWIN, dxs = row->lw.first;
    if (aa_edge(re, y, 0, &row->rw)) flags |= VC_ROW_RWIN, dxe = row->rw.last;
  }
  if (dxe < dxs) return 0;
  if (le.dx == 0 && le.dy != 0) flags |= VC_ROW_LVERT;
  // The last row above a flat bottom side counts as edge over its full width.
  if (sp->flatBottom && y == sp->lastRow) flags |= VC_ROW_ALLEDGE;
  row->flags = flags;
  row->xs = xs, row->xe = xe, row->dxs = dxs, row->dxe = dxe;
  // For a sloped right edge with xs 10 and both Rrd and xe 19, each comes to 11. The floor of 1
  // keeps them usable as divisors.
  const s32 df = Rrd - xs + 1 + (rvert ? 0 : 1), dz = xe - xs + 2;
  row->den_f = df > 1 ? df : 1;
  row->den_z = dz > 1 ? dz : 1;
  return 1;
}

int vc_span_aa_cov(s32 x0, s32 y0, s32 dx, s32 dy, int y, int left, const VC_AaWindow *w, int x) {
  // Outside the window a pixel is fully covered, which also holds for the empty window of flat and
  // vertical edges.
  if (x < w->lo || x > w->hi) return 31;
  if (w->cov >= 0) return w->cov;
  // cov_formula reads only x0, dx and dy, so the end point and vertex numbers can stay zero.
  const VC_Edge e = {x0, y0, 0, 0, dx, dy, 0, 0};
  return cov_formula(e, y - y0, x, left, w->shift);
}

int vc_span_t_edge_span(const VC_Edge *e, int y, s32 *lo, s32 *hi, s32 *rd) {
  return edge_span(*e, y, lo, hi, rd, vc_span_bits());
}
s32 vc_span_t_xmajor_q(const VC_Edge *e, int k) { return (s32)xmajor_q(*e, k, vc_span_bits()); }
int vc_span_t_aa_edge(const VC_Edge *e, int y, int left, VC_AaWindow *w) { return aa_edge(*e, y, left, w); }
int vc_span_t_aa_covx(const VC_Edge *e, int k, int x, int left) { return cov_formula(*e, k, x, left, 0); }
void vc_span_t_edge_mid(const VC_Edge *e, int y, s64 *num, s64 *den) { mid_key(*e, y, num, den); }

// A vertex's position on the grid at scale s, from its clip coordinates.
void vc_scaled_pos(const VC_Vertex *vp_, u32 vp, int s, s32 *x, s32 *y) {
  const VC_Vertex &v = *vp_;
  // At scale 1 the stored screen position is used, so no second rounding can move a vertex.
  if (s == 1) {
    *x = v.sx, *y = v.sy;
    return;
  }
  const s64 x1 = vp & 0xFF, y1 = (vp >> 8) & 0xFF, x2 = (vp >> 16) & 0xFF, y2 = vp >> 24;
  const s64 wc = v.w >= 2 ? v.w : 1;
  // Maps x from -w..w onto the viewport width. At scale 2 with x1 0 and x2 255, a vertex at x = 0
  // lands on 2 * 256 * w / (2w) = 256. Y runs the other way, hence wc - v.y and 191 - y2.
  s64 px = s * x1 + (s * ((x2 - x1 + 1) & 0x1FF) * (wc + v.x)) / (2 * wc);
  s64 py = s * (191 - y2) + (s * ((y2 - y1 + 1) & 0xFF) * (wc - v.y)) / (2 * wc);
  // Hostile words may land far off the grid; real ones never leave this range.
  const s64 lim = VC_SCREEN_LIMIT * 8;
  px = px < -lim ? -lim : px > lim ? lim : px;
  py = py < -lim ? -lim : py > lim ? lim : py;
  *x = (s32)px, *y = (s32)py;
}

// The vertices all on one straight line through the first (1x screen).
int vc_collinear(const vc_frame *c, const VC_Poly *pp) {
  const VC_Poly &p = *pp;
  const VC_Vertex &a = c->vertices[p.vtx[0] % VC_MAX_VERTICES];
  s64 dx = 0, dy = 0;
  for (int i = 1; i < p.count; i++) {
    const VC_Vertex &b = c->vertices[p.vtx[i] % VC_MAX_VERTICES];
    const s64 ex = (s64)b.sx - a.sx, ey = (s64)b.sy - a.sy;
    if (!ex && !ey) continue;
    if (!dx && !dy) {
      dx = ex, dy = ey;
      continue;
    }
    if (dx * ey - dy * ex != 0) return 0;
  }
  return 1;
}

} // extern "C"
