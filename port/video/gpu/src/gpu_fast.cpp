// The fast 3D renderer's geometry: the frame's polygons as triangles for
// the GPU's own rasteriser (fans, bands for lines and dots) on the S grid,
// each polygon's edge functions and its polygon-table entry. Built on any
// thread; no GL here.
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <utility>

#include "gpu/gpu.h"
#include "video/frame.h"
#include "video/spans.h"
#include "base/options.h"

namespace {

// Turns the frame's polygons, in drawing order, into vertex records of kF floats plus four floats
// per polygon edge. gpu_fast_build first makes a seam record for each polygon, and Seams then
// compares edges of different polygons and notes in those records where they meet. After that each
// polygon goes one of three ways: a dot becomes one square, a wire or flat polygon goes through
// Lines, and the rest through Filled, which reads the seam record. The vertex array may move
// whenever Room grows it, so pointers into it are taken only after room is reserved. Scratch
// memory in aux lives on between frames.
constexpr int kF = GPU_FAST_FLOATS;
// Ten edge slots per polygon, used or not, so edge e of drawing index k is at k * 10 + e.
constexpr int kPe = GPU_MAX_POLYS * 10;
constexpr double kReach = 63.0 / 64.0;

// The index wraps at the size of the vertex table, so one past the end does not read beyond it.
const VC_Vertex &Vtx(const vc_frame *c, const VC_Poly *p, int i) { return c->vertices[p->vtx[i] % VC_MAX_VERTICES]; }

// Zero stays zero and other values land at the top of their step of 16: 1 gives 31 and 31 gives
// 511.
float Col(uint8_t c) { return c ? (float)(c * 16 + 15) : 0.0f; }

// need is the total vertex count, not the number to add. On failure the old array and its capacity
// stay valid.
bool Room(GpuFast *f, int need) {
  if (need <= f->cap_verts) return true;
  const int cap = need + need / 2;
  float *v = static_cast<float *>(realloc(f->verts, (size_t)cap * kF * sizeof(float)));
  if (!v) return false;
  f->verts = v;
  f->cap_verts = cap;
  return true;
}

// One record: position, depth, w, colour, texture coordinates, drawing index, flags and box. Flags
// and box travel as floats, so they must stay below 2^24 to be exact. A w of zero or less becomes
// 1, because Blend and Slivers divide by it.
void Rec(float *o, double x, double y, const VC_Vertex &v, int k, uint32_t flags, uint32_t box) {
  o[0] = (float)x, o[1] = (float)y;
  o[2] = (float)v.depth;
  o[3] = v.w > 0 ? (float)v.w : 1.0f;
  o[4] = Col(v.r), o[5] = Col(v.g), o[6] = Col(v.b);
  o[7] = (float)v.s, o[8] = (float)v.t;
  o[9] = (float)k, o[10] = (float)flags, o[11] = (float)box;
}

// Does not check capacity; the caller must have reserved it with Room.
void Put(GpuFast *f, double x, double y, const VC_Vertex &v, int k, uint32_t flags, uint32_t box) {
  Rec(&f->verts[(size_t)f->nverts++ * kF], x, y, v, k, flags, box);
}

// Attributes at barycentric weights b of triangle t (three records): depth
// linear, w, colour and texture coordinates perspective-correct. False
// leaves o's attributes as they are.
bool Blend(const float *t, const double b[3], float *o) {
  double q = 0, z = 0;
  for (int j = 0; j < 3; j++) q += b[j] / t[kF * j + 3], z += b[j] * t[kF * j + 2];
  // Written with a negation so that a NaN is refused as well as a sum near or below zero, which a
  // point far outside the triangle can give.
  if (!(q > 1e-12)) return false;
  o[2] = (float)z;
  o[3] = (float)(1 / q);
  for (int a = 4; a <= 8; a++) {
    double s = 0;
    for (int j = 0; j < 3; j++) s += b[j] * t[kF * j + a] / t[kF * j + 3];
    o[a] = (float)(s / q);
  }
  return true;
}

// Weights of point (x, y) in triangle t; false when t has no area.
bool Weights(const float *t, double x, double y, double b[3]) {
  const double e1x = t[kF] - t[0], e1y = t[kF + 1] - t[1], e2x = t[2 * kF] - t[0], e2y = t[2 * kF + 1] - t[1];
  // Twice the signed area. The sign cancels in the weights, so either winding works, and points
  // outside the triangle get negative weights, which extrapolates.
  const double d = e1x * e2y - e1y * e2x;
  if (d == 0) return false;
  const double px = x - t[0], py = y - t[1];
  b[1] = (px * e2y - py * e2x) / d;
  b[2] = (py * e1x - px * e1y) / d;
  b[0] = 1 - b[1] - b[2];
  return true;
}

// The integer S-grid positions of a polygon's vertices and its doubled area.
int64_t Area2(const int32_t *x, const int32_t *y, int n) {
  int64_t a = 0;
  for (int i = 0; i < n; i++) {
    const int j = (i + 1) % n;
    // Products are taken in 64 bits, as S-grid coordinates multiplied in 32 bits could overflow.
    // The sign of the sum gives the winding.
    a += (int64_t)x[i] * y[j] - (int64_t)x[j] * y[i];
  }
  return a;
}

// seam bit 0 turns on the slivers and bit 1 the inner-edge marks. jitter says whether vertices are
// moved, and j sets how far, with 0 for the default range.
struct Settings {
  int seam, jitter, j;
};

// A setting's number; text that is not one is said once, with the value
// its leading digits give.
long Number(const char *name, const char *v, long unset, long mask) {
  if (!v || !*v) return unset;
  char *end = nullptr;
  const long n = strtol(v, &end, 10);
  if (*end) fprintf(stderr, "gpu: %s=%s: not a number; %ld used\n", name, v, n & mask);
  return n;
}

Settings ReadSettings() {
  // Read once and packed into one int: seam in bits 0 and 1, jitter in bit 2, j from bit 3 up. A
  // jitter text of 8 with seam unset gives 3 + 4 + 64 = 71. Later changes to the options have no
  // effect.
  static int aids = -1;
  if (aids < 0) {
    const int seam = (int)(Number("QZPORT_FAST_SEAM", QzOptionText("QZPORT_FAST_SEAM"), 3, 3) & 3);
    const long j0 = Number("QZPORT_FAST_JITTER", QzOptionText("QZPORT_FAST_JITTER"), 0, -1);
    // A value of 1 or a negative one still turns jitter on, but with j at 0.
    const int J = j0 >= 2 ? (j0 > 256 ? 256 : (int)j0) : 0;
    aids = seam | (j0 != 0 ? 4 : 0) | J << 3;
  }
  return {aids & 3, (aids >> 2) & 1, aids >> 3};
}

// Stores A, B, C so that A * px + B * py + C is positive inside the polygon, whichever its
// winding, as sg carries the sign. Dividing by the longer extent makes the larger of A and B 1 in
// size. The fourth float is the inner mark, cleared here and set later by Filled.
void Edges(GpuFast *f, int k, const int32_t *x, const int32_t *y, int n, double sg) {
  for (int e = 0; e < n; e++) {
    float *o = &f->pe[4 * ((size_t)k * 10 + e)];
    const int en = (e + 1) % n;
    const double dx = x[en] - x[e], dy = y[en] - y[e], m = fmax(fabs(dx), fabs(dy));
    // An edge of no length gets a large constant, so it never excludes a point.
    if (m == 0) {
      o[0] = 0, o[1] = 0, o[2] = 1e9f, o[3] = 0;
      continue;
    }
    const double A = -dy * sg / m, B = dx * sg / m;
    double C = ((x[e] + 0.5) * dy - (y[e] + 0.5) * dx) * sg / m;
    // Points exactly on a left or top edge give 0; on other edges they drop just below it, so an
    // edge shared by two polygons counts for one of them. In a square from 0 to 4 the top edge
    // gives 0 at y = 0.5, and the bottom edge gives -1/1024 at y = 4.5.
    if (!(A > 0 || (A == 0 && B > 0))) C -= 1.0 / 1024;
    o[0] = (float)A, o[1] = (float)B, o[2] = (float)C, o[3] = 0;
  }
}

// Corner offsets that move the top and left edges out over the pixels the
// handheld fills there (k = 1).
void Grow(const int32_t *x, const int32_t *y, int n, double sg, double *ox, double *oy) {
  double A[10], B[10], g[10];
  for (int e = 0; e < n; e++) {
    const int en = (e + 1) % n;
    const double dx = x[en] - x[e], dy = y[en] - y[e], m = fmax(fabs(dx), fabs(dy));
    A[e] = m ? -dy * sg / m : 0, B[e] = m ? dx * sg / m : 0;
    // How far each edge moves outward: 7/8 for a mostly horizontal top edge, 63/64 for a left edge
    // that is steep or exactly diagonal, and nothing for the others.
    g[e] = !m ? 0 : fabs(dx) > fabs(dy) ? (B[e] > 0 ? 0.875 : 0) : (A[e] > 0 ? kReach : 0);
  }
  for (int v = 0; v < n; v++) {
    const int j = (v + n - 1) % n;
    // A corner goes where its two moved edges cross, found by solving the pair of line equations.
    // For the top left corner of an upright square that is 63/64 to the left and 7/8 up.
    const double det = A[j] * B[v] - A[v] * B[j];
    ox[v] = oy[v] = 0;
    if (fabs(det) > 0.001) {
      ox[v] = (g[v] * B[j] - g[j] * B[v]) / det;
      oy[v] = (g[j] * A[v] - g[v] * A[j]) / det;
      continue;
    }
    // Nearly parallel edges have no usable crossing, so the corner moves straight out from one of
    // them by the larger shift. If one edge has no length, the other supplies the direction.
    const double gm = fmax(g[j], g[v]);
    int e = v;
    if (A[v] == 0 && B[v] == 0) e = j;
    const double l2 = A[e] * A[e] + B[e] * B[e];
    if (l2 == 0) continue;
    ox[v] = -gm * A[e] / l2, oy[v] = -gm * B[e] / l2;
  }
}

struct Pt {
  double x, y;
};

// Clips the polygon to one side; a crossing takes the side's coordinate and
// the other interpolated from the edge's end with the smaller x (smaller y
// on equal x), so that neighbours cut a shared edge at one point.
int ClipSide(const Pt *in, int n, Pt *out, int axis, double bound, bool keepAbove) {
  auto inside = [&](const Pt &p) { return keepAbove ? (axis ? p.y : p.x) >= bound : (axis ? p.y : p.x) <= bound; };
  int m = 0;
  for (int i = 0; i < n; i++) {
    const Pt &a = in[i], &b = in[(i + 1) % n];
    const bool ia = inside(a), ib = inside(b);
    if (ia) out[m++] = a;
    // Past this point the ends lie on different sides, so their coordinates differ and the
    // division below cannot be by zero.
    if (ia == ib) continue;
    const bool aFirst = a.x < b.x || (a.x == b.x && a.y <= b.y);
    const Pt &p = aFirst ? a : b, &q = aFirst ? b : a;
    const double pa = axis ? p.y : p.x, qa = axis ? q.y : q.x;
    const double t = (bound - pa) / (qa - pa);
    // The bound is stored as it is, not computed, so rounding cannot push the point off the side.
    out[m++] = axis ? Pt{p.x + (q.x - p.x) * t, bound} : Pt{bound, p.y + (q.y - p.y) * t};
  }
  return m;
}


// The seam scratch: one record per drawing index, per-edge directions, the
// pair set and the bins.
struct SeamRec {
  int32_t nv, winding, nt;
  int32_t x[10], y[10];
  float depth[10];
  float slope;
  int32_t nint[10];
  float iv[10][6][2];
  int32_t tEdge[20], tx[20], ty[20];
  float tu[20];
};
static_assert(sizeof(SeamRec) == 244 * 4, "seam record: 244 words");

// One edge as seen from one bin: its distance from the bin's centre, its direction class, its id
// and the side its polygon lies on.
struct Entry {
  int32_t bin;
  float dist;
  int32_t cls, edge, orient;
};

// The pair set holds a key only where its stamp equals the current one, so raising stamp empties
// it without clearing 8192 slots. The block must start zeroed, since Seams raises stamp before
// first use.
struct Aux {
  SeamRec rec[GPU_MAX_POLYS];
  float ux[kPe], uy[kPe], len[kPe];
  uint32_t keys[8192];
  uint16_t stamps[8192];
  uint16_t stamp;
  int32_t nkeys;
  int32_t *binCount;
  int32_t binCap;
  Entry *entries, *sorted;
  int32_t entryCap, sortedCap;
};

// On failure the old array stays valid and owned by the caller.
template <class T> bool GrowTo(T **a, int32_t *cap, int32_t need) {
  if (need <= *cap) return true;
  const int32_t n = need + need / 2 + 64;
  T *p = static_cast<T *>(realloc(*a, (size_t)n * sizeof(T)));
  if (!p) return false;
  *a = p;
  *cap = n;
  return true;
}

// Adds [lo, hi] to an edge's inner intervals, merged with those it touches.
void AddInterval(SeamRec &r, int e, float lo, float hi) {
  lo = fminf(fmaxf(lo, 0.0f), 1.0f), hi = fminf(fmaxf(hi, 0.0f), 1.0f);
  if (lo > hi) std::swap(lo, hi);
  float keep[6][2];
  int n = 0;
  for (int i = 0; i < r.nint[e]; i++) {
    const float a = r.iv[e][i][0], b = r.iv[e][i][1];
    if (b < lo || a > hi) {
      keep[n][0] = a, keep[n][1] = b, n++;
      continue;
    }
    lo = fminf(lo, a), hi = fmaxf(hi, b);
  }
  if (n < 6) keep[n][0] = lo, keep[n][1] = hi, n++;
  memcpy(r.iv[e], keep, sizeof(float) * 2 * (size_t)n);
  r.nint[e] = n;
}

void AddT(SeamRec &r, int e, int32_t x, int32_t y, float u) {
  // Two neighbours meeting at one corner report it twice, and a pair may be tested again, so
  // repeats are dropped.
  for (int i = 0; i < r.nt; i++)
    if (r.tEdge[i] == e && r.tx[i] == x && r.ty[i] == y) return;
  if (r.nt >= 20) return;
  r.tEdge[r.nt] = e, r.tx[r.nt] = x, r.ty[r.nt] = y, r.tu[r.nt] = u;
  r.nt++;
}

// Edges a and b (drawing index x 10 + edge) tested for lying on one another.
void Pair(Aux &x, int a, int b) {
  SeamRec &ra = x.rec[a / 10], &rb = x.rec[b / 10];
  const int ea = a % 10, eb = b % 10;
  const double uax = x.ux[a], uay = x.uy[a], La = x.len[a], ubx = x.ux[b], uby = x.uy[b], Lb = x.len[b];
  // Polygons of equal winding run along a shared edge in opposite directions, those of unlike
  // winding in the same one. Anything further from parallel than a cosine of 0.98 is refused.
  if ((uax * ubx + uay * uby) * (ra.winding == rb.winding ? 1 : -1) > -0.98) return;
  const int a1 = (ea + 1) % ra.nv, b1 = (eb + 1) % rb.nv;
  const double A0x = ra.x[ea], A0y = ra.y[ea], A1x = ra.x[a1], A1y = ra.y[a1];
  const double B0x = rb.x[eb], B0y = rb.y[eb], B1x = rb.x[b1], B1y = rb.y[b1];
  // Signed distances of b's ends from a's line; p0 and p1 below are their positions along it. Both
  // ends more than 1.5 S-grid units off on the same side rule the pair out.
  const double h0 = (B0x - A0x) * uay - (B0y - A0y) * uax, h1 = (B1x - A0x) * uay - (B1y - A0y) * uax;
  if ((h0 > 1.5 && h1 > 1.5) || (h0 < -1.5 && h1 < -1.5)) return;
  const double p0 = (B0x - A0x) * uax + (B0y - A0y) * uay, p1 = (B1x - A0x) * uax + (B1y - A0y) * uay;
  const double lo = fmax(0, fmin(p0, p1)), hi = fmin(La, fmax(p0, p1));
  if (hi - lo < 1) return;
  auto h = [&](double p) { return h0 + (h1 - h0) * (p - p0) / (p1 - p0); };
  // The whole edges may spread apart, so the gap is checked at the two ends of the shared stretch
  // alone.
  if (fabs(h(lo)) > 1.5 || fabs(h(hi)) > 1.5) return;
  const double m = (lo + hi) / 2;
  const double da = ra.depth[ea] + (ra.depth[a1] - ra.depth[ea]) * m / La;
  const double db = rb.depth[eb] + (rb.depth[b1] - rb.depth[eb]) * (m - p0) / (p1 - p0);
  // Edges that only look adjacent on screen lie at different depths. The allowance grows with both
  // polygons' slopes, since a small offset between the edges already shifts the depth of a steep
  // one.
  if (fabs(da - db) > (ra.slope + rb.slope) * 2 + 64) return;
  AddInterval(ra, ea, (float)(lo / La), (float)(hi / La));
  // These fractions usually run downward, as b tends to point against a; AddInterval puts them in
  // order.
  AddInterval(rb, eb, (float)((lo - p0) / (p1 - p0)), (float)((hi - p0) / (p1 - p0)));
  const double sa = ra.winding ? 1 : -1, sb = rb.winding ? 1 : -1;
  const auto onA = [&](double p, double hh, double px, double py) {
    const bool corner = (px == A0x && py == A0y) || (px == A1x && py == A1y);
    // hh times sa is positive outside a. Only a corner strictly between a's ends and more than
    // 1/64 outside the edge becomes a T-vertex, and such a corner ends the shared stretch, so the
    // test above already held it within 1.5.
    if (p > 0 && p < La && !corner && hh * sa > 1.0 / 64) AddT(ra, ea, (int32_t)px, (int32_t)py, (float)(p / La));
  };
  onA(p0, h0, B0x, B0y);
  onA(p1, h1, B1x, B1y);
  const auto onB = [&](double px, double py) {
    const double q = (px - B0x) * ubx + (py - B0y) * uby, g = (px - B0x) * uby - (py - B0y) * ubx;
    const bool corner = (px == B0x && py == B0y) || (px == B1x && py == B1y);
    if (q > 0 && q < Lb && !corner && g * sb > 1.0 / 64) AddT(rb, eb, (int32_t)px, (int32_t)py, (float)(q / Lb));
  };
  onB(A0x, A0y);
  onB(A1x, A1y);
}

// Tests each unordered pair once a frame; false when it was tested before.
bool FirstTime(Aux &x, int a, int b) {
  const uint32_t key = (uint32_t)(a < b ? a : b) * (uint32_t)kPe + (uint32_t)(a < b ? b : a);
  // The top 13 bits of the product pick one of 8192 slots.
  uint32_t slot = (key * 0x9E3779B1u) >> 19;
  // A nearly full set would make long probes: past 64 the pair is tested
  // again, which gives the same result.
  for (int probe = 0; probe < 64; probe++, slot = (slot + 1) & 8191) {
    if (x.stamps[slot] != x.stamp) {
      // When the set is nearly full the pair is not stored and counts as new each time, which only
      // costs repeated work.
      if (x.nkeys < 8190) {
        x.stamps[slot] = x.stamp;
        x.keys[slot] = key;
        x.nkeys++;
      }
      return true;
    }
    if (x.keys[slot] == key) return false;
  }
  return true;
}

// Edges of different polygons lying on one another: their shared stretches
// become inner intervals, corners just outside a neighbour's edge T-vertices.
int Seams(Aux &x, int W, int S) {
  // When the counter wraps, old stamps could match again, so they are wiped and counting restarts
  // at 1.
  if (++x.stamp == 0) {
    memset(x.stamps, 0, sizeof x.stamps);
    x.stamp = 1;
  }
  x.nkeys = 0;
  // Bins are 16 S units wide but at least 24. S = 1 gives 24, so 10 columns and 8 rows, plus one
  // more of each for what lies on the far border: 99 bins.
  const int size = 16 * S >= 25 ? 16 * S : 24;
  const int cols = 256 * S / size, rows = 192 * S / size, nbins = (cols + 1) * (rows + 1);
  if (!GrowTo(&x.binCount, &x.binCap, nbins + 1)) return -1;
  int32_t n = 0;
  // The first pass counts entries and stores the edge directions, then the arrays are sized; the
  // second pass fills them. Both must compute the same bin ranges.
  for (int pass = 0; pass < 2; pass++) {
    n = 0;
    for (int i = 0; i < W; i++) {
      const SeamRec &r = x.rec[i];
      for (int e = 0; e < r.nv; e++) {
        const int en = (e + 1) % r.nv;
        const double dx = r.x[en] - r.x[e], dy = r.y[en] - r.y[e], len = hypot(dx, dy);
        if (len == 0) continue;
        const int id = i * 10 + e;
        const double ux = dx / len, uy = dy / len;
        // Flips the edge to point down, or right when level, so both polygons on a shared edge get
        // the same direction and normal.
        const double sg = dy < 0 || (dy == 0 && dx < 0) ? -1 : 1;
        const double ca = sg * ux, cb = sg * uy;
        // Splits the half turn into 32 classes without trigonometry: level gives 0, a falling
        // diagonal 8, vertical 16, and nearly level pointing left 31.
        const int cls = (int)fmin(31, trunc((1 - ca / (fabs(ca) + cb)) * 16));
        // Polygons on opposite sides of a line get different values here.
        const int orient = sg * (r.winding ? 1 : -1) > 0;
        const double nx = -sg * uy, ny = sg * ux;
        const int32_t xl = r.x[e] < r.x[en] ? r.x[e] : r.x[en], xh = r.x[e] < r.x[en] ? r.x[en] : r.x[e];
        const int32_t yl = r.y[e] < r.y[en] ? r.y[e] : r.y[en], yh = r.y[e] < r.y[en] ? r.y[en] : r.y[e];
        // Widened by 2 so that edges up to 1.5 apart share a bin. Adding 1 before trunc and taking
        // it off after rounds slightly negative values down, not towards zero.
        int c0 = (int)trunc((double)(xl - 2) / size + 1) - 1, c1 = (int)trunc((double)(xh + 2) / size + 1) - 1;
        int r0 = (int)trunc((double)(yl - 2) / size + 1) - 1, r1 = (int)trunc((double)(yh + 2) / size + 1) - 1;
        c0 = c0 < 0 ? 0 : c0, r0 = r0 < 0 ? 0 : r0, c1 = c1 > cols ? cols : c1, r1 = r1 > rows ? rows : r1;
        if (pass == 0) {
          x.ux[id] = (float)ux, x.uy[id] = (float)uy, x.len[id] = (float)len;
          n += (c1 >= c0 && r1 >= r0) ? (c1 - c0 + 1) * (r1 - r0 + 1) : 0;
          continue;
        }
        for (int row = r0; row <= r1; row++)
          for (int col = c0; col <= c1; col++) {
            const double bx = (col + 0.5) * size - r.x[e], by = (row + 0.5) * size - r.y[e];
            x.entries[n++] = {row * (cols + 1) + col, (float)(bx * nx + by * ny), cls, id, orient};
          }
      }
    }
    if (pass == 0 && (!GrowTo(&x.entries, &x.entryCap, n) || !GrowTo(&x.sorted, &x.sortedCap, n))) return -1;
  }
  // Counting sort by bin, then by class and distance within a bin.
  memset(x.binCount, 0, sizeof(int32_t) * (size_t)(nbins + 1));
  for (int32_t i = 0; i < n; i++) x.binCount[x.entries[i].bin + 1]++;
  for (int b = 0; b < nbins; b++) x.binCount[b + 1] += x.binCount[b];
  // Placing an entry advances its bin's counter, so afterwards binCount[b] is the end of bin b,
  // which the loop below relies on.
  for (int32_t i = 0; i < n; i++) x.sorted[x.binCount[x.entries[i].bin]++] = x.entries[i];
  int32_t start = 0;
  // Slack for edges that are not quite parallel, whose distances differ across a bin: a size of 32
  // allows 3.74.
  const double tol = size * 0.07 + 1.5;
  for (int b = 0; b < nbins; b++) {
    const int32_t end = x.binCount[b], m = end - start;
    Entry *e = &x.sorted[start];
    // By class (counting), then by distance within a class (insertion,
    // equal distances keep their order).
    int32_t from[33] = {};
    for (int32_t i = 0; i < m; i++) from[e[i].cls + 1]++;
    for (int k = 0; k < 32; k++) from[k + 1] += from[k];
    if (m > 1) {
      int32_t at[32];
      memcpy(at, from, sizeof at);
      // entries is free to serve as scratch here, since its contents were already copied to
      // sorted.
      for (int32_t i = 0; i < m; i++) x.entries[at[e[i].cls]++] = e[i];
      memcpy(e, x.entries, sizeof(Entry) * (size_t)m);
      for (int k = 0; k < 32; k++)
        for (int32_t i = from[k] + 1; i < from[k + 1]; i++) {
          const Entry v = e[i];
          int32_t j = i - 1;
          while (j >= from[k] && e[j].dist > v.dist) e[j + 1] = e[j], j--;
          e[j + 1] = v;
        }
    }
    auto test = [&](const Entry &p, const Entry &q) {
      // The lower id goes first, so the result does not depend on which bin finds the pair.
      if (FirstTime(x, p.edge, q.edge)) Pair(x, p.edge < q.edge ? p.edge : q.edge, p.edge < q.edge ? q.edge : p.edge);
    };
    for (int32_t i = 0; i < m; i++) {
      const Entry &E = e[i];
      // Entries are in order of distance, so the scan stops at the first one too far away.
      for (int32_t j = i + 1; j < from[E.cls + 1] && e[j].dist <= E.dist + tol; j++)
        if (e[j].edge / 10 != E.edge / 10 && e[j].orient != E.orient) test(E, e[j]);
      // Nearly parallel edges can fall on either side of a class border, so the next class is
      // searched too. From 31 this wraps to 0, where the direction is reversed: the distance
      // changes sign, and neighbours have equal orient instead of different.
      const int nc = (E.cls + 1) % 32;
      const double d = E.cls == 31 ? -E.dist : E.dist;
      int32_t j = from[nc];
      while (j < from[nc + 1] && e[j].dist < d - tol) j++;
      for (; j < from[nc + 1] && e[j].dist <= d + tol; j++) {
        const bool flagOk = E.cls == 31 ? e[j].orient == E.orient : e[j].orient != E.orient;
        if (e[j].edge / 10 != E.edge / 10 && flagOk) test(E, e[j]);
      }
    }
    start = end;
  }
  return 0;
}

// A polygon's seam record: S-grid corners, depths and depth slope; nv 0
// when it takes no part.
void SeamPoly(SeamRec &r, const vc_frame *c, const VC_Poly *p, int S) {
  // Cleared before any return, so a polygon left out has no edges and no T-vertices.
  r.nv = r.nt = 0;
  const int n = p->count;
  if (n < 3 || n > 10 || !((p->polyAttr >> 16) & 31)) return;
  int32_t x1[10], y1[10];
  bool same = true;
  for (int v = 0; v < n; v++) {
    gpu_vertex_pos(c, p, v, S, &r.x[v], &r.y[v]);
    gpu_vertex_pos(c, p, v, 1, &x1[v], &y1[v]);
    same = same && x1[v] == x1[0] && y1[v] == y1[0];
    const VC_Vertex &vx = Vtx(c, p, v);
    // With this flag the depth is 2^36 / w. The reciprocal of w is linear across the screen, so
    // Pair may interpolate it along an edge as it does the plain depth.
    r.depth[v] = (c->swapFlags & 2) ? (float)(vx.w > 0 ? 68719476736.0 / vx.w : 68719476736.0) : (float)vx.depth;
  }
  const int64_t a = Area2(r.x, r.y, n);
  if (same || Area2(x1, y1, n) == 0 || a == 0) return;
  r.nv = n;
  r.winding = a > 0;
  r.slope = 0;
  double best = 0;
  // The slope comes from the fan triangle of largest area, the least sensitive to rounding.
  // Corners (0,0), (4,0), (0,4) with depths 0, 8, 4 change by 2 per unit of x and 1 per unit of y,
  // so the slope is 3.
  for (int j = 2; j < n; j++) {
    const double ax = r.x[j - 1] - r.x[0], ay = r.y[j - 1] - r.y[0], bx = r.x[j] - r.x[0], by = r.y[j] - r.y[0];
    const double cr = ax * by - bx * ay;
    if (!(fabs(cr) > best)) continue;
    best = fabs(cr);
    const double da = r.depth[j - 1] - r.depth[0], db = r.depth[j] - r.depth[0];
    r.slope = (float)(fabs((da * by - db * ay) / cr) + fabs((ax * db - bx * da) / cr));
  }
  memset(r.nint, 0, sizeof r.nint);
}

} // namespace

// Moves a triangle's corners and recomputes their attributes from the old triangle, so texture and
// depth stay where they were on screen. A triangle without area only has its positions changed.
// The copy is needed because later corners still read the earlier ones' old values.
void move_tri(float *tri, const double q[6]) {
  float old[3 * kF];
  memcpy(old, tri, sizeof old);
  for (int i = 0; i < 3; i++) {
    float *o = tri + kF * i;
    o[0] = (float)q[2 * i], o[1] = (float)q[2 * i + 1];
    double b[3];
    if (Weights(old, q[2 * i], q[2 * i + 1], b)) Blend(old, b, o);
  }
}

// Draws the line from a to b as a parallelogram of two triangles, width units thick, and limits it
// to [lo, hi] along its longer axis. INT_MIN and INT_MAX leave it whole. Returns -1 when memory
// runs out.
int band_part(GpuFast *f, int32_t xa, int32_t ya, const VC_Vertex &va, int32_t xb, int32_t yb,
              const VC_Vertex &vb, int width, int k, uint32_t flags, int32_t lo, int32_t hi) {
  if (!Room(f, f->nverts + 6)) return -1;
  const bool ymaj = abs(xb - xa) < abs(yb - ya);
  // Starting from the lower coordinate makes the shape the same whichever way the edge runs.
  const bool aFirst = ymaj ? ya <= yb : xa <= xb;
  const double xf = aFirst ? xa : xb, yf = aFirst ? ya : yb, xs = aFirst ? xb : xa, ys = aFirst ? yb : ya;
  const VC_Vertex &vf = aFirst ? va : vb, &vs = aFirst ? vb : va;
  const double d = width;
  Pt p[4];
  const VC_Vertex *pv[4];
  if (ymaj) {
    p[0] = {xf, yf}, p[1] = {xf + d, yf}, p[2] = {xs + d, ys + d}, p[3] = {xs, ys + d};
    pv[0] = pv[1] = &vf, pv[2] = pv[3] = &vs;
  } else {
    p[0] = {xf, yf}, p[1] = {xs + d, ys}, p[2] = {xs + d, ys + d}, p[3] = {xf, yf + d};
    pv[0] = pv[3] = &vf, pv[1] = pv[2] = &vs;
  }
  static const int tri[6] = {0, 1, 2, 0, 2, 3};
  float *first = &f->verts[(size_t)f->nverts * kF];
  for (int i = 0; i < 6; i++) Put(f, p[tri[i]].x, p[tri[i]].y, *pv[tri[i]], k, flags, 0);
  const double a = ymaj ? yf : xf, b = (ymaj ? ys : xs) + d;
  if (!(a < b) || (a >= lo && b <= hi)) return 0;
  // Fractions along the band's extent, which includes the width added at the end. A line from
  // (0,0) to (8,4) of width 1 spans 0 to 9; with lo = 3, f0 is 1/3 and the cut begins at y = 4/3.
  const double f0 = a < lo ? (lo - a) / (b - a) : 0, f1 = b > hi ? (hi - a) / (b - a) : 1;
  // The long sides cut to [f0, f1].
  const int s0[2] = {0, 1}, s1[2] = {3, 2}, x0[2] = {0, 3}, x1[2] = {1, 2};
  const int *from = ymaj ? s0 : x0, *to = ymaj ? s1 : x1;
  Pt cut[4];
  for (int sd = 0; sd < 2; sd++) {
    const Pt &u = p[from[sd]], &v = p[to[sd]];
    cut[from[sd]] = {u.x + (v.x - u.x) * f0, u.y + (v.y - u.y) * f0};
    cut[to[sd]] = {u.x + (v.x - u.x) * f1, u.y + (v.y - u.y) * f1};
  }
  for (int t = 0; t < 2; t++) {
    double q[6];
    for (int i = 0; i < 3; i++) q[2 * i] = cut[tri[3 * t + i]].x, q[2 * i + 1] = cut[tri[3 * t + i]].y;
    // The full band is written first, so the cut piece takes its attributes from it and matches
    // the uncut line.
    move_tri(first + 3 * kF * t, q);
  }
  return 0;
}

namespace {

// Triangles from each edge's start over the neighbours' corners just
// outside it, in order along the edge, to its end: they seal the cracks.
int Slivers(GpuFast *f, const vc_frame *c, const VC_Poly *p, int idx, const int32_t *x, const int32_t *y,
            const SeamRec &seam) {
  const int n = p->count;
  for (int e = 0; e < n; e++) {
    int count = 0;
    for (int i = 0; i < seam.nt; i++) count += seam.tEdge[i] == e;
    if (!count) continue;
    // One triangle more than needed; count T-vertices make count triangles.
    if (!Room(f, f->nverts + 3 * (count + 1))) return -1;
    const int en = (e + 1) % n;
    const VC_Vertex &vs = Vtx(c, p, e), &ve = Vtx(c, p, en);
    // The bits from 8 up hold the edge here, where Filled puts the fan triangle's number.
    const uint32_t flags = (uint32_t)n << 4 | GPU_FAST_SLIVER | (uint32_t)e << 8;
    float start[GPU_FAST_FLOATS], prev[GPU_FAST_FLOATS], end[GPU_FAST_FLOATS];
    Rec(start, x[e] + 0.5, y[e] + 0.5, vs, idx, flags, 0);
    Rec(end, x[en] + 0.5, y[en] + 0.5, ve, idx, flags, 0);
    const double ws = start[3], we = end[3];
    bool havePrev = false;
    float last = -1;
    for (;;) {
      int pick = -1;
      // Picks the next T-vertex by fraction, strictly beyond the last, so of two at the same
      // fraction only one is used.
      for (int i = 0; i < seam.nt; i++)
        if (seam.tEdge[i] == e && seam.tu[i] > last && (pick < 0 || seam.tu[i] < seam.tu[pick])) pick = i;
      float q[GPU_FAST_FLOATS];
      if (pick < 0) {
        memcpy(q, end, sizeof q);
      } else {
        const double u = seam.tu[pick];
        memcpy(q, start, sizeof q);
        q[0] = (float)(seam.tx[pick] + 0.5), q[1] = (float)(seam.ty[pick] + 0.5);
        q[2] = (float)((1 - u) * start[2] + u * end[2]);
        // The position is the neighbour's corner but the attributes are those of the edge itself
        // at u, corrected for perspective. Halfway between w = 1 and w = 3, w is 1.5, and a
        // coordinate going from 0 to 6 is 1.5 there, not 3.
        const double iw = (1 - u) / ws + u / we;
        q[3] = (float)(1 / iw);
        for (int a = 4; a <= 8; a++) q[a] = (float)((start[a] * (1 - u) / ws + end[a] * u / we) / iw);
        last = seam.tu[pick];
      }
      if (havePrev) {
        const float *t[3] = {start, prev, q};
        for (const float *v : t) memcpy(&f->verts[(size_t)f->nverts++ * kF], v, sizeof(float) * kF);
      }
      memcpy(prev, q, sizeof q);
      havePrev = true;
      if (pick < 0) break;
    }
  }
  return 0;
}

// A filled polygon: edge functions, then its fan, grown and clipped at k = 1.
int Filled(GpuFast *f, const vc_frame *c, const VC_Poly *p, int idx, const int32_t *x, const int32_t *y, int kk,
           const SeamRec &seam, int seamBits) {
  const int n = p->count;
  const double sg = Area2(x, y, n) > 0 ? 1 : -1;
  // Must come before the inner marks, because it resets them.
  Edges(f, idx, x, y, n, sg);
  // An edge shared with a neighbour over at least half its length is inner.
  if ((seamBits & 2) && seam.nv)
    for (int e = 0; e < n; e++) {
      float sum = 0;
      // The intervals do not overlap, so their lengths add up to the covered part of the edge.
      for (int i = 0; i < seam.nint[e]; i++) sum += seam.iv[e][i][1] - seam.iv[e][i][0];
      if (sum >= 0.5f) f->pe[4 * ((size_t)idx * 10 + e) + 3] = 1.0f;
    }
  int32_t x0 = x[0], x1 = x[0], y0 = y[0], y1 = y[0];
  for (int i = 1; i < n; i++) x0 = x[i] < x0 ? x[i] : x0, x1 = x[i] > x1 ? x[i] : x1, y0 = y[i] < y0 ? y[i] : y0,
                              y1 = y[i] > y1 ? y[i] : y1;
  // Enough for the worst case: a triangle clipped on four sides has at most 7 corners, so 5
  // triangles or 15 vertices, for each of the n - 2 in the fan. The pointers below rely on no
  // growth inside the loop.
  if (!Room(f, f->nverts + 15 * n + 30)) return -1;
  double ox[10], oy[10];
  if (kk == 1) Grow(x, y, n, sg, ox, oy);
  auto clampb = [](int32_t v) { return (uint32_t)(v < 0 ? 0 : v > 4095 ? 4095 : v); };
  // The grown shape may not leave the polygon's bounding box widened by 63/64, because a sharp
  // corner's two moved edges can cross far away.
  const double L = x0 + 0.5 - kReach, R = x1 + 0.5 + kReach, T = y0 + 0.5 - kReach, Bm = y1 + 0.5 + kReach;
  for (int t = 1; t + 1 < n; t++) {
    const int vi[3] = {0, t, t + 1};
    const uint32_t flags = (uint32_t)n << 4 | (uint32_t)t << 8;
    float *tri = &f->verts[(size_t)f->nverts * kF];
    for (int i = 0; i < 3; i++) {
      uint32_t box = 0;
      // At k = 2 the first two vertices carry the bounding box's corners, packed as y * 4096 + x:
      // (10, 20) gives 81930. Clamping to 4095 keeps this within what a float holds exactly.
      if (kk == 2 && i == 0) box = clampb(y0) * 4096 + clampb(x0);
      if (kk == 2 && i == 1) box = clampb(y1) * 4096 + clampb(x1);
      Put(f, x[vi[i]] + 0.5, y[vi[i]] + 0.5, Vtx(c, p, vi[i]), idx, flags, box);
    }
    if (kk != 1) continue;
    Pt g[3];
    bool in = true;
    for (int i = 0; i < 3; i++) {
      g[i] = {x[vi[i]] + 0.5 + ox[vi[i]], y[vi[i]] + 0.5 + oy[vi[i]]};
      in = in && g[i].x >= L && g[i].x <= R && g[i].y >= T && g[i].y <= Bm;
    }
    if (in) {
      const double q[6] = {g[0].x, g[0].y, g[1].x, g[1].y, g[2].x, g[2].y};
      move_tri(tri, q);
      continue;
    }
    Pt a[16], b[16];
    int m = ClipSide(g, 3, a, 0, L, true);
    m = ClipSide(a, m, b, 0, R, false);
    m = ClipSide(b, m, a, 1, T, true);
    m = ClipSide(a, m, b, 1, Bm, false);
    float old[3 * kF];
    memcpy(old, tri, sizeof old);
    // The clipped fan replaces the triangle just written, overwriting its records, hence the copy
    // in old.
    f->nverts -= 3;
    for (int j = 1; j + 1 < m; j++) {
      const Pt *pts[3] = {&b[0], &b[j], &b[j + 1]};
      for (int i = 0; i < 3; i++) {
        float *o = &f->verts[(size_t)f->nverts++ * kF];
        // Supplies the drawing index and flags, and the attributes in case Blend refuses the
        // point.
        memcpy(o, old, sizeof(float) * kF);
        o[0] = (float)pts[i]->x, o[1] = (float)pts[i]->y;
        double w[3];
        if (Weights(old, pts[i]->x, pts[i]->y, w)) Blend(old, w, o);
      }
    }
  }
  if ((seamBits & 1) && seam.nt) return Slivers(f, c, p, idx, x, y, seam);
  return 0;
}

// A wire-frame or zero-area polygon: a band per stretch, each drawn once.
int Lines(GpuFast *f, const vc_frame *c, const VC_Poly *p, int idx, const GpuSpans *s, int S, int kk, bool wire,
          bool area1x) {
  const int n = p->count;
  int32_t x[10], y[10];
  int width;
  // With lineGrid, lines sit on the 1x grid and are S thick. Otherwise they are placed on a grid
  // of S / kk and are kk thick.
  if (S >= 2 && s->lineGrid && (wire || !area1x)) {
    for (int i = 0; i < n; i++) {
      gpu_vertex_pos(c, p, i, 1, &x[i], &y[i]);
      x[i] *= S, y[i] *= S;
    }
    width = S;
  } else {
    width = kk;
    for (int i = 0; i < n; i++) {
      gpu_vertex_pos(c, p, i, kk >= 2 ? S / kk : S, &x[i], &y[i]);
      if (kk >= 2) x[i] *= kk, y[i] *= kk;
    }
  }
  // The edges of an open outline are drawn whole. The code after this handles flat polygons, whose
  // edges lie over one another.
  if (wire && area1x) {
    for (int e = 0; e < n; e++) {
      const int en = (e + 1) % n;
      if (band_part(f, x[e], y[e], Vtx(c, p, e), x[en], y[en], Vtx(c, p, en), width, idx, GPU_FAST_ALLEDGE,
                    INT_MIN, INT_MAX))
        return -1;
    }
    return 0;
  }
  bool axisX = false;
  for (int i = 1; i < n; i++)
    if (abs(x[i] - x[0]) >= abs(y[i] - y[0]) && x[i] != x[0]) axisX = true;
  int32_t cov[10][2];
  int ncov = 0, bands = 0;
  for (int e = 0; e < n && bands < 10; e++) {
    const int en = (e + 1) % n;
    const int32_t a0 = axisX ? x[e] : y[e], a1 = axisX ? x[en] : y[en];
    // With corners at x = 0, 4 and 9 and width 1, the first edge draws 0 to 5, the second covers 4
    // to 10 but draws only 5 to 10, and the third has nothing left.
    const int32_t lo = a0 < a1 ? a0 : a1, hi = (a0 < a1 ? a1 : a0) + width;
    // The extent less what earlier edges drew.
    int32_t pieces[12][2];
    int np = 1;
    pieces[0][0] = lo, pieces[0][1] = hi;
    for (int ci = 0; ci < ncov; ci++) {
      int32_t next[12][2];
      int nn = 0;
      for (int pi = 0; pi < np; pi++) {
        const int32_t pl = pieces[pi][0], ph = pieces[pi][1], cl = cov[ci][0], ch = cov[ci][1];
        if (ch <= pl || cl >= ph) {
          next[nn][0] = pl, next[nn][1] = ph, nn++;
          continue;
        }
        if (cl > pl && nn < 12) next[nn][0] = pl, next[nn][1] = cl, nn++;
        if (ch < ph && nn < 12) next[nn][0] = ch, next[nn][1] = ph, nn++;
      }
      memcpy(pieces, next, sizeof pieces);
      np = nn;
    }
    const bool edgeX = abs(x[en] - x[e]) >= abs(y[en] - y[e]);
    for (int pi = 0; pi < np && bands < 10; pi++) {
      const bool whole = pieces[pi][0] == lo && pieces[pi][1] == hi;
      // Pieces are measured along the polygon's axis while band_part cuts along the edge's own, so
      // a partial piece is usable only if the two agree.
      if (!whole && edgeX != axisX) continue;
      if (band_part(f, x[e], y[e], Vtx(c, p, e), x[en], y[en], Vtx(c, p, en), width, idx, GPU_FAST_ALLEDGE,
                    whole ? INT_MIN : pieces[pi][0], whole ? INT_MAX : pieces[pi][1]))
        return -1;
      bands++;
    }
    if (ncov < 10) cov[ncov][0] = lo, cov[ncov][1] = hi, ncov++;
  }
  return 0;
}

// The shift depends only on the bits of the position, so vertices at the same place move together
// and shared corners stay joined. The edge functions are not changed. The radius lies between 1/32
// and 1/8 for J = 8, times kk.
void Jitter(GpuFast *f, int J, int kk) {
  const double rmin = J > 0 ? 0.25 / J : 1.0 / 256, rmax = J > 0 ? 1.0 / J : 1.0 / 64;
  for (int i = 0; i < f->nverts; i++) {
    float *v = &f->verts[(size_t)i * kF];
    uint32_t bx, by;
    memcpy(&bx, &v[0], 4);
    memcpy(&by, &v[1], 4);
    uint64_t h = ((uint64_t)bx << 32 | by) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    const uint32_t m = (uint32_t)(h >> 32) ^ (uint32_t)h;
    const double th = (double)(m >> 16) / 65536 * 2 * M_PI;
    const double r = ((double)(m & 0xFFFF) / 65536 * (rmax - rmin) + rmin) * kk;
    v[0] = (float)(v[0] + r * cos(th));
    v[1] = (float)(v[1] + r * sin(th));
  }
}

} // namespace

// Returns 0, or -1 when memory runs out. After a failure the output is incomplete, but
// gpu_fast_free can still release it.
int gpu_fast_build(GpuFast *f, GpuSpans *s, const vc_frame *c, int S) {
  const int W = (int)(c->polygonCount < (u32)GPU_MAX_POLYS ? c->polygonCount : (u32)GPU_MAX_POLYS);
  if (f->cap_verts < 60 * W) {
    float *v = static_cast<float *>(realloc(f->verts, (size_t)90 * W * kF * sizeof(float)));
    if (!v) return -1;
    f->verts = v;
    f->cap_verts = 90 * W;
  }
  if (f->cap_pe < 10 * W || !f->pe) {
    // Allocated for the largest frame at once, so Edges needs no check of its own.
    float *pe = static_cast<float *>(realloc(f->pe, (size_t)kPe * 4 * sizeof(float)));
    if (!pe) return -1;
    f->pe = pe;
    f->cap_pe = kPe;
  }
  if (!f->aux) f->aux = calloc(1, sizeof(Aux));
  if (!f->aux) return -1;
  Aux &aux = *static_cast<Aux *>(f->aux);
  const Settings set = ReadSettings();
  // k counts only if it divides S: S = 4 with k = 2 gives 2, S = 3 with k = 2 gives 1.
  const int kk = s->k >= 2 && S % s->k == 0 ? s->k : 1;
  // All records must exist before Seams, which compares polygons with one another.
  for (int i = 0; i < W; i++) SeamPoly(aux.rec[i], c, &c->polygons[c->order[i] % VC_MAX_POLYGONS], S);
  if (set.seam && Seams(aux, W, S)) return -1;
  f->nverts = 0;
  s->polyCount = W;
  s->recordCount = 0;
  for (int i = 0; i < W; i++) {
    const VC_Poly *p = &c->polygons[c->order[i] % VC_MAX_POLYGONS];
    // Filled in even for polygons that draw nothing, so the table index stays equal to the drawing
    // index in the vertices.
    gpu_poly_fill(c, p, c->swapFlags, &s->poly[i]);
    // No planes: the fast renderer's texel steps come from the GPU.
    if (s->tcPlanes) memset(s->tcPlane[i], 0, sizeof s->tcPlane[i]);
    const int n = p->count;
    if (n == 0 || n > 10) continue;
    if (!Room(f, f->nverts + 60)) return -1;
    int32_t x1[10], y1[10];
    bool dot = true;
    for (int v = 0; v < n; v++) {
      gpu_vertex_pos(c, p, v, 1, &x1[v], &y1[v]);
      dot = dot && x1[v] == x1[0] && y1[v] == y1[0];
    }
    // All corners on one 1x pixel make a single square: S wide on the 1x grid, or kk wide at its
    // finer position when dotGrid is off.
    if (dot) {
      if (!vc_span_dot_visible(c, p)) continue;
      int32_t x = x1[0] * S, y = y1[0] * S, size = S;
      if (S > 1 && !s->dotGrid) {
        gpu_vertex_pos(c, p, 0, S / kk, &x, &y);
        x *= kk, y *= kk, size = kk;
      }
      if (band_part(f, x, y, Vtx(c, p, 0), x, y, Vtx(c, p, 0), size, i, GPU_FAST_ALLEDGE | GPU_FAST_COV0, INT_MIN,
                    INT_MAX))
        return -1;
      continue;
    }
    int32_t x[10], y[10];
    for (int v = 0; v < n; v++) gpu_vertex_pos(c, p, v, S, &x[v], &y[v]);
    const bool wire = ((p->polyAttr >> 16) & 31) == 0;
    const bool area1x = Area2(x1, y1, n) != 0;
    // A polygon flat at 1x goes to Lines even if it has area at S. Filled therefore always gets a
    // nonzero area and a definite winding.
    const int r = wire || !area1x || Area2(x, y, n) == 0 ? Lines(f, c, p, i, s, S, kk, wire, area1x)
                                                          : Filled(f, c, p, i, x, y, kk, aux.rec[i], set.seam);
    if (r) return -1;
  }
  if (set.jitter) Jitter(f, set.j, kk);
  return 0;
}

void gpu_fast_free(GpuFast *f) {
  // The arrays inside aux go first, as their pointers are lost with it. Clearing the struct at the
  // end lets it be built again or freed twice.
  if (Aux *a = static_cast<Aux *>(f->aux)) {
    free(a->binCount);
    free(a->entries);
    free(a->sorted);
  }
  free(f->verts);
  free(f->pe);
  free(f->aux);
  memset(f, 0, sizeof *f);
}
