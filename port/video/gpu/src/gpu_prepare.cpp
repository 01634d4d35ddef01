// Frame preparation: the polygon table, one span record per polygon row
// (the video core's own span rules, packed for the raster pass) and the
// binning into 24 bands of 16 columns. No GL here: any thread may run it.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <atomic>

#include "gpu/gpu.h"
#include "gpu/gpu_spans.h"
#include "video/frame.h"
#include "video/spans.h"
#include "base/options.h"

namespace {

// Copies the bytes, since reading a float through an integer pointer would break the aliasing
// rules. No value is converted: 1.0f gives its stored bit pattern, not 1.
uint32_t Bits(float f) {
  uint32_t u;
  memcpy(&u, &f, 4);
  return u;
}

// hi + lo of a double, both floats.
void Split(double v, uint32_t *hi, uint32_t *lo) {
  // The cast rounds to the nearest float and lo takes what was lost. For 16777217, h is 16777216
  // and lo is 1.
  const float h = (float)v;
  *hi = Bits(h);
  *lo = Bits((float)(v - (double)h));
}

// The low part of a row end's w, which the pixel's perspective division
// needs as the software core has it in doubles: a 16-bit fraction of 2^-24
// of the high part.
uint32_t WLo16(double v) {
  const float h = (float)v;
  // A zero high part has no relative remainder, and dividing by it must be avoided.
  if (h == 0) return 0;
  // Rounding to float loses at most about 2^-24 of h, so the scaled remainder lies within -1 to 1
  // before it is spread over 16 bits. For v = 16777217, h is 16777216 and q comes out as 32767.
  const long q = lround((v - (double)h) / h * 16777216.0 * 32767.0);
  return (uint32_t)(uint16_t)(int16_t)(q < -32767 ? -32767 : q > 32767 ? 32767 : q);
}

// Reads two bytes, low byte first, so the result doesn't depend on the host's byte order.
uint16_t Reg16(const vc_frame *c, uint32_t off) { return (uint16_t)(c->io[off] | c->io[off + 1] << 8); }

// The modulo keeps a bad index in the frame data inside the vertex array.
const VC_Vertex &Vtx(const vc_frame *c, const VC_Poly *p, int i) { return c->vertices[p->vtx[i] % VC_MAX_VERTICES]; }

// Makes room for `need` elements, doubling from `start`, which must be above zero or the loop
// would not end. A limit of 0 means no limit. With cap 0, start 1024 and need 3000 the new cap is
// 4096, or 3500 under a limit of 3500. On failure the array and its cap stay as they were.
bool Grow(void **array, int32_t *cap, int32_t need, size_t size, int32_t start, int32_t limit) {
  if (need <= *cap) return true;
  if (limit > 0 && need > limit) return false;
  int64_t n = *cap ? *cap : start;
  while (n < need) n *= 2;
  // Doubling may overshoot the limit although `need` itself fits, so the last step stops at the
  // limit.
  if (limit > 0 && n > limit) n = limit;
  // Keeps the size in bytes within 31 bits. The test divides instead of multiplying, so it can't
  // overflow.
  if (n > 0x7FFFFFFF / (int64_t)size) return false;
  void *p = realloc(*array, (size_t)n * size);
  if (!p) return false;
  *array = p;
  *cap = (int32_t)n;
  return true;
}

// Appends one record; null when the array cannot grow.
GpuSpan *Append(GpuSpans *s) {
  if (!Grow(reinterpret_cast<void **>(&s->records), &s->recordCap, s->recordCount + 1, sizeof(GpuSpan),
            GPU_RECORDS_START, s->recordLimit))
    return nullptr;
  // The record still holds old or uninitialised bytes, and the pointer lasts only until the next
  // Append, which may move the array.
  return &s->records[s->recordCount++];
}

// Read once and kept for the run. Only a value that begins with '0' turns the sprite case off; an
// unset option leaves it on.
bool SpriteOff() {
  static const int off = [] {
    const char *v = QzOptionText("QZPORT_GPU_SPRITE");
    return v && v[0] == '0';
  }();
  return off;
}

// What the row writers share for one polygon: where records go, which polygon record gets the row
// range, and how many rows the output grid has.
struct Walk {
  GpuSpans *s;
  GpuPolyRec *rec;
  int gridRows; // 192 S
};

std::atomic<int> sPassS{0}; // 0 no program yet, 1 ready, -1 off for the run

// Appends one setup block and its find entry; -1 (nothing kept) when an
// array cannot grow. Vertex values are the set-up's, truncated.
int SetupBlock(GpuSpans *s, const VC_SpanPoly &sp, uint32_t flags, int m, int vertices, int32_t count,
               int32_t row0, int32_t dotX, const int32_t *fineY) {
  const int edges = flags & GPU_SU_DOT ? 0 : sp.edgeCount;
  // Counted in units of 16 bytes: three for the header, one per edge, two per vertex. Four edges
  // and four vertices take 3 + 4 + 8 = 15 units, or 240 bytes. A dot has no edges.
  const int n = 3 + edges + 2 * vertices;
  // Both arrays are grown before anything is written, so a failure leaves the counts unchanged and
  // no half-written block behind.
  if (!Grow(reinterpret_cast<void **>(&s->setup), &s->setupCap, s->setupCount + n, 16, GPU_SETUP_START,
            s->setupLimit) ||
      !Grow(reinterpret_cast<void **>(&s->find), &s->findCap, 2 * (s->findCount + 1), 4, 2 * GPU_FIND_START, 0)) {
    s->failures++;
    return -1;
  }
  uint32_t *t = &s->setup[4 * (size_t)s->setupCount];
  memset(t, 0, 16 * (size_t)n);
  if (sp.wire) flags |= GPU_SU_WIRE;
  if (sp.wholeEdge) flags |= GPU_SU_FULL;
  if (sp.aa) flags |= GPU_SU_AA;
  if (sp.flatBottom) flags |= GPU_SU_FLATBOT;
  if (fineY) flags |= GPU_SU_FINEZ;
  // Flags sit in the low byte, then m in bits 8 to 15, the edge count in bits 16 to 19 and the
  // vertex count from bit 20. gpu_setup_extent unpacks the same fields.
  t[0] = flags | (uint32_t)m << 8 | (uint32_t)edges << 16 | (uint32_t)vertices << 20;
  // The number of the polygon's first record, so the block must be set up before any of its
  // records are appended or reserved.
  t[1] = (uint32_t)s->recordCount;
  // The callers lower this word afterwards when fewer records could be written.
  t[2] = (uint32_t)count;
  t[3] = (uint32_t)sp.W | (uint32_t)sp.H << 16;
  t[4] = (uint32_t)sp.ymin, t[5] = (uint32_t)sp.lastRow, t[6] = (uint32_t)row0, t[7] = (uint32_t)dotX;
  for (int e = 0; e < edges; e++) {
    const VC_Edge &ed = sp.edge[e];
    // One byte per edge, four to a word: the top vertex in the low four bits and the bottom vertex
    // in the high four. Edge 5 lands in the second byte of t[9].
    t[8 + e / 4] |= (uint32_t)(ed.top | ed.bottom << 4) << (8 * (e % 4));
    uint32_t *x = &t[4 * (3 + e)];
    x[0] = (uint32_t)ed.x0, x[1] = (uint32_t)ed.y0, x[2] = (uint32_t)ed.x1, x[3] = (uint32_t)ed.y1;
  }
  for (int v = 0; v < vertices; v++) {
    const VC_Attr &a = sp.attr[v];
    uint32_t *x = &t[4 * (3 + edges + 2 * v)];
    x[0] = (uint32_t)(int32_t)a.w, x[1] = (uint32_t)(int32_t)a.depth, x[2] = (uint32_t)(int32_t)a.s;
    x[3] = (uint32_t)(int32_t)a.t;
    x[4] = (uint32_t)(int32_t)a.r, x[5] = (uint32_t)(int32_t)a.g, x[6] = (uint32_t)(int32_t)a.b;
    x[7] = fineY ? (uint32_t)fineY[v] : 0;
  }
  // Each find entry pairs a first record with the block's offset. Record numbers only rise during
  // a build, so the entries stay sorted by record.
  s->find[2 * s->findCount] = s->recordCount;
  s->find[2 * s->findCount + 1] = s->setupCount;
  s->findCount++;
  s->setupCount += n;
  return s->findCount - 1;
}

// A first row above the last row marks a polygon that draws nothing; gpu_prepare skips it on that
// test.
void NoRows(GpuPolyRec *r) {
  r->t[4] = 1;
  r->t[5] = 0;
  r->t[6] = 0;
}

// Depth along an end's edge at fine grid row j (a line set up on the
// handheld grid).
double FineZ(const VC_SpanPoly &sp, int edge, const int32_t *fineY, int j, double z) {
  const VC_Edge &e = sp.edge[edge];
  // Flat edges and edges wider than they are tall keep the depth the span rules gave; only the
  // steeper ones are interpolated by row.
  if (e.dy == 0 || e.dy < abs(e.dx)) return z;
  const int32_t ya = fineY[e.top], yb = fineY[e.bottom];
  if (ya >= yb) return z;
  const double za = sp.attr[e.top].depth, zb = sp.attr[e.bottom].depth;
  int32_t t = j - ya;
  // Rows beyond the edge's ends take the depth of the nearer end. With ya = 10, yb = 20 and depths
  // 100 and 200, row 15 gives 150 and row 25 gives 200.
  t = t < 0 ? 0 : t > yb - ya ? yb - ya : t;
  return za + (zb - za) * t / (yb - ya);
}

// Writes m grid rows for each set-up row, so the polygon's rows and records are contiguous.
// `fineY`, when given, holds the vertices' rows on the full grid and only changes the depths at
// the row ends.
void WalkRows(const Walk &w, const VC_SpanPoly &sp, int m, const int32_t *fineY) {
  const int ymin = sp.ymin > 0 ? sp.ymin : 0;
  const int last = sp.lastRow < sp.H - 1 ? sp.lastRow : sp.H - 1;
  // Set-up row y covers grid rows y * m to y * m + m - 1. With m = 4, rows 10 to 12 become grid
  // rows 40 to 51, which is 12 records.
  int64_t lastGrid = (int64_t)m * (last + 1) - 1;
  if (lastGrid > w.gridRows - 1) lastGrid = w.gridRows - 1;
  const int64_t firstGrid = (int64_t)ymin * m;
  if (last < ymin || firstGrid > lastGrid) return NoRows(w.rec);
  // Taken before anything is appended, as it becomes the number of the polygon's first record.
  const int32_t first = w.s->recordCount;
  const int32_t count = (int32_t)(lastGrid - firstGrid + 1);
  int block = -1;
  if (w.s->passS) {
    block = SetupBlock(w.s, sp, 0, m, sp.count, count, ymin, 0, fineY);
    if (block < 0) return NoRows(w.rec);
  }
  // When no CPU records are wanted, their numbers are only reserved. The set-up block describes
  // them, and s->records is neither grown nor written.
  if (!w.s->cpuBuilt) {
    w.s->recordCount += count;
    w.rec->t[4] = (uint32_t)firstGrid;
    w.rec->t[5] = (uint32_t)lastGrid;
    w.rec->t[6] = (uint32_t)first;
    return;
  }
  int32_t written = 0;
  VC_SpanRow row;
  for (int y = ymin; y <= last; y++) {
    // The span rules run once per set-up row and the result serves all m grid rows below it.
    const bool any = vc_span_row(&sp, y, &row) != 0;
    for (int j = 0; j < m; j++) {
      const int64_t g = (int64_t)y * m + j;
      if (g > lastGrid) break;
      GpuSpan *r = Append(w.s);
      if (!r) {
        // Keep the rows written so far.
        if (block >= 0) w.s->setup[4 * (size_t)w.s->find[2 * block + 1] + 2] = (uint32_t)written;
        // With no row written, the polygon must be marked empty, or its range would point at
        // records that don't exist.
        if (!written) return NoRows(w.rec);
        w.rec->t[4] = (uint32_t)firstGrid;
        w.rec->t[5] = (uint32_t)(firstGrid + written - 1);
        w.rec->t[6] = (uint32_t)first;
        return;
      }
      // An uncovered row still takes a record, because a row finds its record by its distance from
      // the first row.
      if (!any) {
        gpu_span_empty(r);
      } else if (fineY) {
        // A copy, so that the next fine row starts again from the depths of the set-up row.
        VC_SpanRow fr = row;
        fr.L.depth = FineZ(sp, row.left, fineY, (int)g, row.L.depth);
        fr.R.depth = FineZ(sp, row.right, fineY, (int)g, row.R.depth);
        gpu_span_pack(r, &fr, m, 0, &w.s->capped);
      } else {
        gpu_span_pack(r, &row, m, 0, &w.s->capped);
      }
      written++;
    }
  }
  w.rec->t[4] = (uint32_t)firstGrid;
  w.rec->t[5] = (uint32_t)lastGrid;
  w.rec->t[6] = (uint32_t)first;
}

// Writes a dot as an m by m square on the full grid. With m = 3, the dot at (5, 7) covers columns
// 15 to 17 and rows 21 to 23.
void Dot(const Walk &w, const VC_SpanPoly &sp, int x, int y, int W, int H, int m) {
  // Rejected here because the later steps assume x and y lie on the W by H grid.
  if (x < 0 || y < 0 || x >= W || y >= H) return NoRows(w.rec);
  const int32_t first = w.s->recordCount;
  int32_t count = 0;
  while (count < m && (int64_t)y * m + count < w.gridRows) count++;
  if (!count) return NoRows(w.rec);
  int block = -1;
  if (w.s->passS) {
    // The block records the grid size from the polygon it is given, and the dot's grid may differ
    // from the one sp was set up on.
    VC_SpanPoly one = sp;
    one.W = W, one.H = H;
    block = SetupBlock(w.s, one, GPU_SU_DOT, m, 1, count, y, x, nullptr);
    if (block < 0) return NoRows(w.rec);
  }
  int32_t written = count;
  if (!w.s->cpuBuilt) {
    w.s->recordCount += count;
  } else {
    VC_SpanRow row;
    memset(&row, 0, sizeof row);
    row.y = y;
    row.xs = row.xe = row.dxs = row.dxe = x;
    row.den_f = row.den_z = 1;
    row.lastCol = W - 1;
    // Both ends carry the same values, so the square has one colour, depth and texture position.
    row.L = row.R = sp.attr[0];
    // With hi left at 0 by the memset, a lo of 1 makes both windows empty.
    row.lw.lo = row.rw.lo = 1;
    row.lw.cov = row.rw.cov = -1;
    written = 0;
    for (int j = 0; j < count; j++) {
      GpuSpan *r = Append(w.s);
      if (!r) break;
      gpu_span_pack(r, &row, m, GPU_ROW_ALLEDGE | GPU_ROW_COV0, &w.s->capped);
      written++;
    }
    // The block was written with the full count; it now gets the number of records that really
    // exist.
    if (block >= 0) w.s->setup[4 * (size_t)w.s->find[2 * block + 1] + 2] = (uint32_t)written;
  }
  if (!written) return NoRows(w.rec);
  w.rec->t[4] = (uint32_t)(y * m);
  w.rec->t[5] = (uint32_t)(y * m + written - 1);
  w.rec->t[6] = (uint32_t)first;
}

// Chooses the grid a polygon is set up on (dots and lines keep the
// handheld's rules) and writes its records.
void OnePoly(GpuSpans *s, const vc_frame *c, const VC_Poly *p, int S, GpuPolyRec *rec) {
  const Walk w{s, rec, 192 * S};
  const int k = s->k;
  // Lines and dots can use the coarser grid only when it divides the scale evenly. With k = 2, S =
  // 4 gives m0 = 2, while S = 3 falls back to 1.
  const int m0 = S % k == 0 ? k : 1;
  VC_SpanPoly sp;
  // The first set-up is on the handheld's own grid. A result of 0 means nothing to draw and 2
  // means a dot, which has no rows to walk.
  const int res = vc_span_poly(&sp, c, p, nullptr, nullptr, VC_W, VC_H);
  if (!res) return NoRows(rec);
  if (res == 2) {
    if (!vc_span_dot_visible(c, p)) return NoRows(rec);
    // Here the dot stays on the handheld grid and is enlarged S times. Otherwise its position is
    // worked out afresh on the grid of S / m0.
    if (S < 2 || s->dotGrid) return Dot(w, sp, sp.x[0], sp.y[0], VC_W, VC_H, S);
    int32_t x, y;
    vc_scaled_pos(&Vtx(c, p, 0), p->viewport, S / m0, &x, &y);
    return Dot(w, sp, x, y, 256 * S / m0, 192 * S / m0, m0);
  }
  if (S == 1) return WalkRows(w, sp, 1, nullptr);
  // An alpha of zero is drawn as an outline, so it follows the line rules even when the polygon
  // has area.
  const bool line = ((p->polyAttr >> 16) & 31) == 0 || vc_collinear(c, p);
  if (line && s->lineGrid) {
    // The line keeps its handheld shape, each row repeated S times, but its vertices' rows on the
    // full grid are needed so that depth doesn't move in steps of S rows.
    int32_t fy[10], fx;
    for (int i = 0; i < sp.count; i++) vc_scaled_pos(&Vtx(c, p, i), p->viewport, S, &fx, &fy[i]);
    return WalkRows(w, sp, S, fy);
  }
  // Filled polygons are set up at full resolution. A line at S = 4 with k = 2 is set up on 512 by
  // 384 instead, and each row and column is then doubled.
  const int m = line ? m0 : 1;
  int32_t xs[10], ys[10];
  for (int i = 0; i < p->count; i++) vc_scaled_pos(&Vtx(c, p, i), p->viewport, S / m, &xs[i], &ys[i]);
  VC_SpanPoly fine;
  const int r2 = vc_span_poly(&fine, c, p, xs, ys, 256 * S / m, 192 * S / m);
  if (!r2) return NoRows(rec);
  // Set up on this grid, the polygon can still come out as a dot, so the result is tested again.
  if (r2 == 2) return Dot(w, fine, fine.x[0], fine.y[0], fine.W, fine.H, m);
  WalkRows(w, fine, m, nullptr);
}

// Cuts a window, scaled by mm, out of the interval and keeps one side only. A window that reaches
// the left end moves lo past it; any other overlap ends the interval just before the window,
// dropping what lies beyond. With 10 to 50 and mm = 1, window 8 to 12 leaves 13 to 50, and window
// 20 to 25 leaves 10 to 19.
void InnerCut(int32_t *lo, int32_t *hi, int32_t wlo, int32_t whi, int mm) {
  if (wlo > whi) return;
  const int32_t a = wlo * mm, b = whi * mm + mm - 1;
  if (b < *lo || a > *hi) return;
  if (a <= *lo) *lo = b + 1;
  else *hi = a - 1;
}

} // namespace

double now_ms() {
  // The choice of clock is made once. Process CPU time adds up the work of all threads and
  // excludes waiting, so its figures don't compare with wall time.
  static const clockid_t id = QzOptionText("GPU_CPUTIME") ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_MONOTONIC;
  timespec t;
  clock_gettime(id, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

// Fills everything but the rows, which start out empty. OnePoly or the memo sets them later, so a
// polygon skipped for its vertex count draws nothing.
void gpu_poly_fill(const vc_frame *c, const VC_Poly *p, uint32_t swap, GpuPolyRec *r) {
  memset(r, 0, sizeof *r);
  const uint32_t alpha = (p->polyAttr >> 16) & 31;
  const uint32_t d3 = Reg16(c, 0x060);
  uint32_t f = 0;
  if (p->translucent) f |= GPU_PF_TRANS;
  if (p->front) f |= GPU_PF_FRONT;
  if (swap & 2) f |= GPU_PF_WBUF;
  if (!alpha) f |= GPU_PF_WIRE;
  // Whole edges are kept for outlines, when bit 4 or 5 of the register is set, or when bit 3 is
  // set and the alpha is below 31.
  if (!alpha || (d3 & 0x30) || ((d3 & 8) && alpha != 31)) f |= GPU_PF_WHOLE;
  if (gpu_poly_is_sprite(c, p)) f |= GPU_PF_SPRITE;
  r->t[0] = p->polyAttr;
  r->t[1] = p->texParam;
  r->t[2] = p->palBase;
  r->t[3] = f;
  NoRows(r);
  // An outline has alpha 0 in its attributes but is drawn at full strength, so it is stored as 31.
  r->t[7] = alpha ? alpha : 31;
  gpu_poly_st_range(c, p, &r->t[8]);
}

int gpu_poly_is_sprite(const vc_frame *c, const VC_Poly *p) {
  if (SpriteOff() || !((p->texParam >> 26) & 7) || p->count < 3 || p->count > 10) return 0;
  // Equal positive w at every vertex means perspective has no effect across the polygon. One
  // differing vertex rules it out, as does a texture format of zero.
  const int32_t w = Vtx(c, p, 0).w;
  if (w <= 0) return 0;
  for (int i = 1; i < p->count; i++)
    if (Vtx(c, p, i).w != w) return 0;
  return 1;
}

void gpu_poly_st_range(const vc_frame *c, const VC_Poly *p, uint32_t out[2]) {
  out[0] = out[1] = 0;
  if (!((p->texParam >> 26) & 7) || p->count < 1 || p->count > 10) return;
  // Starting from the opposite extremes lets the first vertex set all four bounds.
  int16_t s0 = INT16_MAX, s1 = INT16_MIN, t0 = INT16_MAX, t1 = INT16_MIN;
  for (int i = 0; i < p->count; i++) {
    const VC_Vertex &v = Vtx(c, p, i);
    s0 = v.s < s0 ? v.s : s0, s1 = v.s > s1 ? v.s : s1;
    t0 = v.t < t0 ? v.t : t0, t1 = v.t > t1 ? v.t : t1;
  }
  // Minimum in the low half, maximum in the high half. The unsigned casts stop a negative minimum
  // from spreading its sign into the upper half: -16 and 32 pack to 0x0020FFF0.
  out[0] = (uint16_t)s0 | (uint32_t)(uint16_t)s1 << 16;
  out[1] = (uint16_t)t0 | (uint32_t)(uint16_t)t1 << 16;
}

void gpu_vertex_pos(const vc_frame *c, const VC_Poly *p, int vertex, int s, int32_t *x, int32_t *y) {
  vc_scaled_pos(&Vtx(c, p, vertex), p->viewport, s, x, y);
}

void gpu_span_empty(GpuSpan *r) {
  memset(r, 0, sizeof *r);
  // The start column is 1 and the end column 0, so readers that test start against end skip the
  // row.
  r->w[0] = Bits(1.0f);
}

void gpu_span_pack(GpuSpan *rec, const VC_SpanRow *row, int m, uint32_t extra, int32_t *capped) {
  const int32_t W = row->lastCol + 1, xmax = W * m - 1;
  // Columns are scaled to the full grid and clipped to it. With m = 4, columns 3 to 5 become 12 to
  // 23.
  const int32_t xs = row->dxs * m > 0 ? row->dxs * m : 0;
  const int32_t xe = row->dxe * m + m - 1 < xmax ? row->dxe * m + m - 1 : xmax;
  if (xe < xs) return gpu_span_empty(rec);
  const bool aa = row->flags & VC_ROW_AA;
  // The edge-flag mask: the runs widened, with the row's last pixel.
  int32_t runs[14][2];
  int n = 0;
  const auto put = [&](int32_t lo, int32_t hi) {
    if (hi > xmax) hi = xmax;
    if (lo > hi) return;
    // Runs that touch or overlap are joined. Only the newest run is compared, so runs must arrive
    // in ascending order.
    if (n && lo <= runs[n - 1][1] + 1) {
      if (hi > runs[n - 1][1]) runs[n - 1][1] = hi;
      return;
    }
    runs[n][0] = lo, runs[n][1] = hi;
    n++;
  };
  const bool last = row->xe >= 0 && row->xe <= W - 1;
  bool placed = !last;
  for (int i = 0; i < row->runCount; i++) {
    // The last pixel is slipped in before the first run that starts after it, which keeps the
    // order `put` relies on.
    if (!placed && row->run[i][0] > row->xe) {
      put(row->xe * m, row->xe * m + m - 1);
      placed = true;
    }
    put(row->run[i][0] * m, row->run[i][1] * m + m - 1);
  }
  if (!placed) put(row->xe * m, row->xe * m + m - 1);
  // With antialiasing, words 24 to 38 hold the two edge windows, so only two runs fit. Without it
  // those words hold four more.
  const int keep = aa ? 2 : 6;
  uint32_t flags = extra;
  if (n > keep) {
    n = keep;
    (*capped)++;
    flags |= GPU_ROW_CAPPED;
  }
  // Unused slots get the empty run 1 to 0. The inner span worked out below also relies on this.
  for (int i = n; i < 6; i++) runs[i][0] = 1, runs[i][1] = 0;
  if (row->flags & VC_ROW_WIRE) flags |= GPU_ROW_WIRE;
  if (aa) flags |= GPU_ROW_AA;
  if (row->flags & VC_ROW_ALLEDGE) flags |= GPU_ROW_ALLEDGE;
  if (row->flags & VC_ROW_LVERT) flags |= GPU_ROW_VERTL;
  if (!aa && n > 2) flags |= GPU_ROW_MASK2;
  if (aa && m > 1) flags |= GPU_ROW_DSGRID;
  if (m > 1) flags |= (uint32_t)m << 8;
  uint32_t *w = rec->w;
  memset(w, 0, sizeof rec->w);
  const auto f = [](double v) { return Bits((float)v); };
  w[0] = f(xs), w[1] = f(xe), w[2] = f(row->den_f * m), w[3] = f(row->den_z * m);
  uint32_t lzl, rzl, lsl, rsl, ltl, rtl;
  w[4] = f(row->L.w), w[5] = f(row->R.w);
  Split(row->L.depth, &w[6], &lzl);
  Split(row->R.depth, &w[7], &rzl);
  w[8] = f(row->L.r), w[9] = f(row->L.g), w[10] = f(row->L.b);
  Split(row->L.s, &w[11], &lsl);
  w[12] = f(row->R.r), w[13] = f(row->R.g), w[14] = f(row->R.b);
  Split(row->R.s, &w[15], &rsl);
  Split(row->L.t, &w[16], &ltl);
  Split(row->R.t, &w[17], &rtl);
  // The flags are stored as a number, not as bits, so they must stay below 2^24 to survive the
  // float exactly.
  w[18] = f(flags), w[19] = f((double)row->xs * m);
  for (int i = 0; i < 2; i++) w[20 + 2 * i] = f(runs[i][0]), w[21 + 2 * i] = f(runs[i][1]);
  if (aa) {
    const auto window = [&](uint32_t *t, const VC_AaWindow &win, bool has, int32_t ax, int32_t ay, int32_t dx,
                            int32_t dy) {
      const bool open = has && win.lo <= win.hi;
      // Coverage is shifted up by one so that 0 can mean none, and the shift goes above it.
      // Coverage 5 with shift 2 gives 6 + 128 = 134.
      const int32_t code = (win.cov >= 0 ? win.cov + 1 : 0) + 64 * win.shift;
      t[0] = f(open ? win.lo : 1), t[1] = f(open ? win.hi : 0), t[2] = f(open ? code : 0), t[3] = f(ax);
      // The row is stored relative to the edge's start.
      t[4] = f(row->y - ay), t[5] = f(dx), t[6] = f(dy);
    };
    window(&w[24], row->lw, row->flags & VC_ROW_LWIN, row->lx0, row->ly0, row->ldx, row->ldy);
    window(&w[32], row->rw, row->flags & VC_ROW_RWIN, row->rx0, row->ry0, row->rdx, row->rdy);
  } else {
    for (int i = 2; i < 6; i++) w[20 + 2 * i] = f(runs[i][0]), w[21 + 2 * i] = f(runs[i][1]);
  }
  // The window at word 32 ends at word 38, so this word is free in both layouts. It holds raw
  // bits, the left end in the low half and the right in the high half.
  w[39] = WLo16(row->L.w) | WLo16(row->R.w) << 16;
  // The columns between the first two runs, which belong to no edge. Runs 0 to 3 and 20 to 23 give
  // 4 to 19. With fewer than two runs the filler makes inHi 0 and inLo at least 1, so the span is
  // empty.
  int32_t inLo = runs[0][1] + 1, inHi = runs[1][0] - 1;
  if (aa) {
    const int mm = m > 1 ? m : 1;
    // Columns inside an antialiasing window need their own coverage, so they are taken out of the
    // inner span.
    if (row->flags & VC_ROW_LWIN) InnerCut(&inLo, &inHi, row->lw.lo, row->lw.hi, mm);
    if (row->flags & VC_ROW_RWIN) InnerCut(&inLo, &inHi, row->rw.lo, row->rw.hi, mm);
  }
  w[40] = lzl, w[41] = rzl, w[42] = f(inLo), w[43] = f(inHi);
  w[44] = ltl, w[45] = rtl, w[46] = lsl, w[47] = rsl;
}

void gpu_spans_free(GpuSpans *s) {
  free(s->records);
  free(s->setup);
  free(s->find);
  free(s->memo);
  // The limits are the caller's settings and outlive the arrays. All else is cleared, including
  // the options, which the next build must then load or be given.
  const int32_t limit = s->recordLimit, setupLimit = s->setupLimit;
  memset(s, 0, sizeof *s);
  s->recordLimit = limit;
  s->setupLimit = setupLimit;
}

// "nopass" wants pass S without its program: the renderer then builds the
// records on a side copy.
int gpu_pass_s_ready() { return sPassS.load() == 1 || (sPassS.load() == 0 && gpu_g02_env() == 2); }
void gpu_pass_s_allow(int on) {
  // Once the state is -1 it stays there; later calls change nothing.
  if (sPassS.load() >= 0) sPassS.store(on);
}

namespace {

struct MemoSwitches {
  bool off, check;
};
// Read once for the run. By default the memo is used and not checked.
const MemoSwitches &Switches() {
  static const MemoSwitches m = [] {
    const char *o = QzOptionText("QZPORT_GPU_MEMO"), *c = QzOptionText("QZPORT_GPU_MEMOCHECK");
    return MemoSwitches{o && o[0] == '0', c && c[0] == '1'};
  }();
  return m;
}

// The polygon's key: what its set-up is made from.
int PolyKey(const vc_frame *c, const VC_Poly *p, uint32_t *k) {
  int n = 0;
  k[n++] = p->count;
  k[n++] = p->polyAttr;
  k[n++] = p->viewport;
  for (int i = 0; i < p->count; i++) {
    const VC_Vertex &v = Vtx(c, p, i);
    k[n++] = (uint32_t)v.x, k[n++] = (uint32_t)v.y, k[n++] = (uint32_t)v.z, k[n++] = (uint32_t)v.w;
    k[n++] = (uint32_t)v.sx, k[n++] = (uint32_t)v.sy, k[n++] = v.depth;
    k[n++] = (uint32_t)v.r | (uint32_t)v.g << 8 | (uint32_t)v.b << 16;
    k[n++] = (uint32_t)(uint16_t)v.s | (uint32_t)(uint16_t)v.t << 16;
  }
  return n;
}

bool MemoRoom(GpuSpans *s, int32_t need) {
  if (need <= s->memoCap) return true;
  void *p = realloc(s->memo, (size_t)need * sizeof(GpuMemo));
  if (!p) return false;
  s->memo = static_cast<GpuMemo *>(p);
  // New entries are cleared so that they start out invalid. The array may have moved, so entry
  // pointers taken earlier no longer hold.
  memset(s->memo + s->memoCap, 0, (size_t)(need - s->memoCap) * sizeof(GpuMemo));
  s->memoCap = need;
  return true;
}

// A polygon's rows and set-up as they stand after building it from block
// `block` (-1: no block was written).
void Remember(GpuSpans *s, GpuMemo *e, const uint32_t *key, int keyLen, const GpuPolyRec &r, int block,
              bool failed) {
  // Cleared first, so each early return leaves the entry unusable. A build that ran out of room is
  // not kept and is tried again next frame.
  e->valid = 0;
  if (failed) return;
  const int32_t first = block >= 0 ? s->find[2 * block + 1] : 0;
  // The block is the last one written, so it runs to the end of the set-up. Ten edges and ten
  // vertices need 3 + 10 + 20 = 33 units, the most an entry takes.
  const int32_t n = block >= 0 ? s->setupCount - first : 0;
  if (n >= 34) return;
  memcpy(e->key, key, 4 * (size_t)keyLen);
  e->keyLen = keyLen;
  e->firstRow = (int32_t)r.t[4], e->lastRow = (int32_t)r.t[5];
  e->records = block >= 0 ? (int32_t)s->setup[4 * (size_t)first + 2] : 0;
  e->setupCount = n;
  if (n) memcpy(e->setup, &s->setup[4 * (size_t)first], 16 * (size_t)n);
  // The first record's number differs from frame to frame; it is filled in when the entry is used.
  if (n) e->setup[1] = 0;
  // The column ranges belong to the old shape. gpu_prepare works them out again and sets this.
  e->rangesHeld = 0;
  e->valid = 1;
}

} // namespace

namespace {

// The texture cache's planes of a textured polygon of 3 to 10 vertices, from
// the three vertices with the largest cross product; none below 0.25.
void TcPlanes(const vc_frame *c, const VC_Poly *p, int S, float out[9]) {
  for (int i = 0; i < 9; i++) out[i] = 0;
  if (!((p->texParam >> 26) & 7) || p->count < 3 || p->count > 10) return;
  double x[10], y[10], v[3][10];
  // Values of w below 1 count as 1, so the division below can't hit zero.
  const s32 w0 = Vtx(c, p, 0).w < 1 ? 1 : Vtx(c, p, 0).w;
  for (int i = 0; i < p->count; i++) {
    const VC_Vertex &vt = Vtx(c, p, i);
    int32_t px, py;
    gpu_vertex_pos(c, p, i, S, &px, &py);
    x[i] = px, y[i] = py;
    // After scaling by w0 / w, the texture coordinates change linearly across the screen and a
    // plane describes them exactly. The first vertex has q = 1.
    const double q = (double)w0 / (double)(vt.w < 1 ? 1 : vt.w);
    v[0][i] = vt.s / 16.0 * q, v[1][i] = vt.t / 16.0 * q, v[2][i] = q;
  }
  int bi = -1, bj = 0, bl = 0;
  double best = 0;
  for (int i = 0; i < p->count; i++)
    for (int j = i + 1; j < p->count; j++)
      for (int l = j + 1; l < p->count; l++) {
        // Twice the triangle's area. The largest one is least upset by the rounding of vertex
        // positions; ten vertices mean 120 triangles to try.
        const double cr = std::fabs((x[j] - x[i]) * (y[l] - y[i]) - (x[l] - x[i]) * (y[j] - y[i]));
        if (cr > best) best = cr, bi = i, bj = j, bl = l;
      }
  if (bi < 0 || best < 0.25) return;
  const double dx1 = x[bj] - x[bi], dy1 = y[bj] - y[bi], dx2 = x[bl] - x[bi], dy2 = y[bl] - y[bi];
  const double cr = dx1 * dy2 - dx2 * dy1;
  for (int k = 0; k < 3; k++) {
    const double d1 = v[k][bj] - v[k][bi], d2 = v[k][bl] - v[k][bi];
    // Solves the two edge equations for the slopes in x and y. For corners (0,0), (8,0) and (0,8)
    // with values 0, 16 and 0, cr is 64, a is 2 and b is 0.
    const double a = (d1 * dy2 - d2 * dy1) / cr, b = (dx1 * d2 - dx2 * d1) / cr;
    out[3 * k] = (float)a, out[3 * k + 1] = (float)b, out[3 * k + 2] = (float)(v[k][bi] - a * x[bi] - b * y[bi]);
  }
}

} // namespace

void gpu_spans_build(GpuSpans *s, const vc_frame *c, int S) {
  if (!s->optionsSet) {
    GpuOptions o;
    gpu_options_from_env(&o);
    s->dotGrid = !o.dot_fine;
    s->lineGrid = !o.line;
    s->optionsSet = 1;
  }
  if (s->k < 1) s->k = 1;
  // Pass S keeps the edge rules' 18 fraction bits.
  if (vc_span_bits() != 18) s->passS = 0;
  // Without set-up blocks, nothing but the records describes the rows, so they must be built here.
  if (!s->passS) s->cpuBuilt = 1;
  // Only the counts go back to zero; the arrays keep their room for the next frame.
  s->recordCount = s->setupCount = s->findCount = 0;
  s->capped = 0;
  s->polyCount = c->polygonCount < (uint32_t)GPU_MAX_POLYS ? (int32_t)c->polygonCount : (int32_t)GPU_MAX_POLYS;
  const MemoSwitches &sw = Switches();
  // An entry holds a set-up block but no records, so it can replace a build only when records
  // aren't wanted.
  bool memo = s->passS && !s->cpuBuilt && !sw.off;
  if (memo) {
    // What affects every polygon's set-up alike. When any of it changes, all entries are dropped,
    // since the polygon keys would not show the change.
    const uint32_t key[8] = {(uint32_t)S,
                             (uint32_t)s->k,
                             (uint32_t)s->dotGrid,
                             (uint32_t)s->lineGrid,
                             Reg16(c, 0x060) & 0x38u,
                             c->swapFlags & 2u,
                             Reg16(c, 0x610) & 0x7FFFu,
                             1};
    const int32_t want = s->polyCount > GPU_MEMO_MIN ? s->polyCount : GPU_MEMO_MIN;
    memo = MemoRoom(s, want);
    if (memo && memcmp(key, s->memoKey, sizeof key) != 0) {
      for (int32_t i = 0; i < s->memoCap; i++) s->memo[i].valid = 0;
      memcpy(s->memoKey, key, sizeof key);
    }
  }
  if (memo) s->memoFrames++;
  uint32_t key[3 + 9 * 10];
  for (int32_t i = 0; i < s->polyCount; i++) {
    const VC_Poly *p = &c->polygons[c->order[i] % VC_MAX_POLYGONS];
    GpuPolyRec *r = &s->poly[i];
    gpu_poly_fill(c, p, c->swapFlags, r);
    if (s->tcPlanes) TcPlanes(c, p, S, s->tcPlane[i]);
    s->memoOf[i] = -1;
    if (p->count == 0 || p->count > 10) continue;
    GpuMemo *e = nullptr;
    // If the memo can't grow to this index, the polygon is simply built without it.
    if (memo && (p->index < s->memoCap || MemoRoom(s, p->index + 1))) e = &s->memo[p->index];
    if (!e) {
      OnePoly(s, c, p, S, r);
      continue;
    }
    s->memoOf[i] = p->index;
    s->memoSeen++;
    const int keyLen = PolyKey(c, p, key);
    const bool hit = e->valid && e->keyLen == keyLen && !memcmp(e->key, key, 4 * (size_t)keyLen);
    if (hit) {
      s->memoHits++;
      e->taken = 1;
      // In check mode a hit is built again and compared, and the fresh build is the one used.
      if (sw.check) {
        const int32_t block = s->findCount, records = s->recordCount;
        OnePoly(s, c, p, S, r);
        const bool built = s->findCount > block;
        const int32_t n = built ? s->setupCount - s->find[2 * block + 1] : 0;
        bool same = n == e->setupCount && (int32_t)r->t[4] == e->firstRow && (int32_t)r->t[5] == e->lastRow &&
                    s->recordCount - records == e->records;
        if (same && n) {
          const uint32_t *t = &s->setup[4 * (size_t)s->find[2 * block + 1]];
          // Word 1, the first record's number, is compared with this frame's value because the
          // entry holds 0 there. The rest is compared from word 2, hence 8 bytes fewer.
          same = t[1] == (uint32_t)records && t[0] == e->setup[0] &&
                 !memcmp(t + 2, e->setup + 2, 16 * (size_t)n - 8);
        }
        if (!same) s->memoDiffer++;
        continue;
      }
      // A remembered polygon without rows has no block to copy.
      if (!e->records) {
        NoRows(r);
        continue;
      }
      if (!Grow(reinterpret_cast<void **>(&s->setup), &s->setupCap, s->setupCount + e->setupCount, 16,
                GPU_SETUP_START, s->setupLimit) ||
          !Grow(reinterpret_cast<void **>(&s->find), &s->findCap, 2 * (s->findCount + 1), 4, 2 * GPU_FIND_START, 0)) {
        NoRows(r);
        continue;
      }
      // Replays the block as SetupBlock would have written it, with this frame's record number,
      // and then reserves the same count of records. The find order is therefore the same as after
      // a real build.
      uint32_t *t = &s->setup[4 * (size_t)s->setupCount];
      memcpy(t, e->setup, 16 * (size_t)e->setupCount);
      t[1] = (uint32_t)s->recordCount;
      s->find[2 * s->findCount] = s->recordCount;
      s->find[2 * s->findCount + 1] = s->setupCount;
      s->findCount++;
      s->setupCount += e->setupCount;
      r->t[4] = (uint32_t)e->firstRow;
      r->t[5] = (uint32_t)e->lastRow;
      r->t[6] = (uint32_t)s->recordCount;
      s->recordCount += e->records;
      continue;
    }
    // Tells gpu_prepare that the entry's column ranges can't be reused this frame.
    e->taken = 0;
    const int32_t block = s->findCount, failures = s->failures;
    OnePoly(s, c, p, S, r);
    const bool built = s->findCount > block;
    // A rise in the failure count shows that the array ran out, which an unwritten block alone
    // would not: it could also be a polygon outside the screen.
    Remember(s, e, key, keyLen, *r, built ? block : -1, s->failures != failures);
  }
  if (memo && sw.check && s->memoFrames % 600 == 0) {
    fprintf(stderr, "qzport: gpu: MEMOCHECK: %u polygons, %u from the memo, %u differ\n", s->memoSeen, s->memoHits,
            s->memoDiffer);
    s->memoSeen = s->memoHits = 0;
  }
}

// Bounds the columns a polygon can touch between two grid rows, using its set-up block alone. The
// answer is generous rather than exact, and 1 to 0 means none.
void gpu_setup_extent(const GpuSpans *s, int index, int rowLo, int rowHi, int32_t *xmin, int32_t *xmax) {
  *xmin = 1, *xmax = 0;
  if (index < 0 || index >= s->findCount) return;
  const int32_t *t = reinterpret_cast<const int32_t *>(&s->setup[4 * (size_t)s->find[2 * index + 1]]);
  const int m = (t[0] >> 8) & 255, edges = (t[0] >> 16) & 15;
  if (m < 1) return;
  if (t[0] & GPU_SU_DOT) {
    *xmin = m * t[7];
    *xmax = m * (t[7] + 1) - 1;
    return;
  }
  // The edges are in set-up rows, m grid rows each, so the limits are brought to that grid first.
  const int lo = rowLo / m, hi = rowHi / m;
  int64_t a = INT64_MAX, b = INT64_MIN;
  const auto add = [&](int64_t v) {
    a = v < a ? v : a;
    b = v > b ? v : b;
  };
  for (int e = 0; e < edges; e++) {
    const int32_t *ed = &t[4 * (3 + e)];
    const int32_t ax = ed[0], ay = ed[1], bx = ed[2], by = ed[3];
    if (by < lo || ay > hi) continue;
    // A flat edge has no slope to divide by, so both of its ends count.
    if (ay == by) {
      add(ax);
      add(bx);
      continue;
    }
    // An edge moves one way only, so its extremes lie at the two ends of the row range, clipped to
    // the edge itself.
    for (int row : {lo, hi + 1}) {
      const int64_t y = row < ay ? ay : row > by ? by : row;
      const int64_t n = (int64_t)(bx - ax) * (y - ay), d = by - ay;
      int64_t f = n / d;
      // C division rounds towards zero, and this turns it into rounding down: -7 / 2 gives -3,
      // corrected to -4. The next higher column is added as well when there is a remainder.
      if (n % d != 0 && n < 0) f--;
      add(ax + f);
      add(ax + f + (n % d != 0 ? 1 : 0));
    }
  }
  // No edge met the rows. Otherwise the bounds get three extra set-up columns on each side before
  // scaling: 10 to 12 with m = 2 becomes 14 to 31. They may go past the screen, and the caller
  // clips them.
  if (a > b) return;
  *xmin = (int32_t)(m * (a - 3));
  *xmax = (int32_t)(m * (b + 3 + 1) - 1);
}

// Builds the rows, finds each polygon's column range per band, counts the entries per bin, turns
// the counts into offsets and then fills the list. The last two passes must walk the same ranges,
// or entries would spill into a neighbouring bin.
void gpu_prepare(GpuPrep *prep, const vc_frame *c) {
  const double t0 = now_ms();
  if (!prep->optionsLoaded) {
    gpu_options_from_env(&prep->options);
    prep->optionsLoaded = 1;
  }
  GpuSpans &s = prep->spans;
  s.dotGrid = !prep->options.dot_fine;
  s.lineGrid = !prep->options.line;
  s.k = prep->options.aa == 2 ? 2 : 1;
  // Keeps gpu_spans_build from loading the options itself and overwriting the choices made here.
  s.optionsSet = 1;
  s.tcPlanes = prep->options.texcache == 2;
  prep->swap = c->swapFlags;
  const int S = prep->scale;
  // The fast path has its own builder and returns before the binning, so the bins and the list
  // keep their old contents.
  if (prep->options.fast) {
    prep->listCount = gpu_fast_build(&prep->fast, &s, c, S) ? -1 : 0;
    prep->prepareMs = now_ms() - t0;
    return;
  }
  s.passS = gpu_pass_s_ready() && gpu_g02_env() != 1;
  s.cpuBuilt = !s.passS || prep->keepCpu;
  gpu_spans_build(&s, c, S);
  int32_t *bin = prep->bin;
  const MemoSwitches &sw = Switches();
  // Counts polygons that have rows. When no CPU records are built each of those wrote exactly one
  // find entry, in the same order, so this is also its find index.
  int setupIndex = 0;
  memset(bin, 0, sizeof prep->bin);
  const int bandRows = 8 * S, colW = 16 * S;
  for (int32_t j = 0; j < s.polyCount; j++) {
    const GpuPolyRec &r = s.poly[j];
    const int32_t first = (int32_t)r.t[4], lastRow = (int32_t)r.t[5];
    if (first > lastRow) continue;
    uint8_t *rg = prep->ranges + (size_t)j * GPU_BANDS * 2;
    const int lo = first / bandRows;
    const int hi = lastRow / bandRows < GPU_BANDS - 1 ? lastRow / bandRows : GPU_BANDS - 1;
    for (int b = lo; b <= hi; b++) rg[2 * b] = 16, rg[2 * b + 1] = 0;
    if (!s.cpuBuilt) {
      // The ranges come from the set-up, or from the memo when it gave it.
      GpuMemo *e = s.memoOf[j] >= 0 ? &s.memo[s.memoOf[j]] : nullptr;
      // Reuse needs a hit this frame and ranges stored by an earlier one. Check mode works them
      // out anyway and compares.
      if (e && e->taken && e->rangesHeld && !sw.check) {
        memcpy(rg, e->ranges, sizeof e->ranges);
      } else {
        uint8_t fresh[2 * GPU_BANDS];
        memcpy(fresh, rg, sizeof fresh);
        for (int b = lo; b <= hi; b++) {
          const int32_t ra = first > b * bandRows ? first : b * bandRows;
          const int32_t rb = lastRow < b * bandRows + bandRows - 1 ? lastRow : b * bandRows + bandRows - 1;
          int32_t xmin, xmax;
          gpu_setup_extent(&s, setupIndex, ra, rb, &xmin, &xmax);
          // A start beyond the right border gives a column above 15, which fails the test below
          // and leaves the band empty.
          const int cl = xmin < 0 ? 0 : xmin / colW;
          // Without the -1, a negative end would divide to 0 and wrongly claim the first column.
          const int ch = xmax < 0 ? -1 : (xmax / colW > 15 ? 15 : xmax / colW);
          if (cl <= ch) fresh[2 * b] = (uint8_t)cl, fresh[2 * b + 1] = (uint8_t)ch;
        }
        if (e) {
          if (e->taken && e->rangesHeld && memcmp(e->ranges, fresh, sizeof fresh) != 0) s.memoDiffer++;
          memcpy(e->ranges, fresh, sizeof fresh);
          e->rangesHeld = 1;
        }
        memcpy(rg, fresh, sizeof fresh);
      }
      setupIndex++;
    }
    // With records at hand the ranges come from the rows' real ends, which is tighter than the
    // bounds taken from the edges.
    for (int32_t y = first; s.cpuBuilt && y <= lastRow; y++) {
      const int b = y / bandRows;
      if (b >= GPU_BANDS) break;
      const GpuSpan &rec = s.records[(int32_t)r.t[6] + (y - first)];
      float xs, xe;
      memcpy(&xs, &rec.w[0], 4);
      memcpy(&xe, &rec.w[1], 4);
      if (xs > xe) continue;
      int cl = (int)xs / colW, ch = (int)xe / colW;
      cl = cl < 0 ? 0 : cl;
      ch = ch > 15 ? 15 : ch;
      // An empty range is (16, 0), so min and max widen it.
      if (cl < rg[2 * b]) rg[2 * b] = (uint8_t)cl;
      if (ch > rg[2 * b + 1]) rg[2 * b + 1] = (uint8_t)ch;
    }
    for (int b = lo; b <= hi; b++)
      for (int col = rg[2 * b]; col <= rg[2 * b + 1]; col++) bin[2 * (b * 16 + col) + 1]++;
  }
  // Counts become start offsets: 2, 0 and 3 give 0, 2 and 2, with a total of 5. Each count goes
  // back to zero and then serves as the bin's fill position.
  int32_t total = 0;
  for (int i = 0; i < GPU_BINS; i++) {
    bin[2 * i] = total;
    total += bin[2 * i + 1];
    bin[2 * i + 1] = 0;
  }
  if (!Grow(reinterpret_cast<void **>(&prep->list), &prep->listCap, total, 16, 1024, 0)) {
    prep->listCount = -1;
  } else {
    for (int32_t j = 0; j < s.polyCount; j++) {
      const GpuPolyRec &r = s.poly[j];
      const int32_t first = (int32_t)r.t[4], lastRow = (int32_t)r.t[5];
      if (first > lastRow) continue;
      const uint8_t *rg = prep->ranges + (size_t)j * GPU_BANDS * 2;
      const int lo = first / bandRows;
      const int hi = lastRow / bandRows < GPU_BANDS - 1 ? lastRow / bandRows : GPU_BANDS - 1;
      for (int b = lo; b <= hi; b++)
        for (int col = rg[2 * b]; col <= rg[2 * b + 1]; col++) {
          int32_t *e = &bin[2 * (b * 16 + col)];
          // Takes the bin's next free entry. Polygons are visited in draw order, so each bin's
          // entries stay in that order.
          uint32_t *l = &prep->list[4 * (size_t)(e[0] + e[1]++)];
          const int32_t ra = first > b * bandRows ? first : b * bandRows;
          const int32_t rb = lastRow < b * bandRows + bandRows - 1 ? lastRow : b * bandRows + bandRows - 1;
          l[0] = (uint32_t)j;
          l[1] = r.t[0];
          // Adding a grid row to this, less the bias, gives the row's record number. The bias is
          // there because the difference can be negative: first record 100 with first row 150
          // gives -50.
          l[2] = r.t[6] - r.t[4] + (uint32_t)GPU_LIST_BIAS;
          // The rows are clipped to this band, first row in the low half and last row in the high
          // half.
          l[3] = (uint32_t)ra | (uint32_t)rb << 16;
        }
    }
    prep->listCount = total;
  }
  if (QzOptionText("GPU_STATS")) {
    double visits = 0, covered = 0;
    // Each list entry is charged with a full bin of pixels, so this is an upper figure for the
    // work. The covered count needs CPU records and stays 0 without them.
    for (int i = 0; i < GPU_BINS; i++) visits += (double)bin[2 * i + 1] * colW * bandRows;
    if (s.cpuBuilt)
      for (int32_t i = 0; i < s.recordCount; i++) {
        float xs, xe;
        memcpy(&xs, &s.records[i].w[0], 4);
        memcpy(&xe, &s.records[i].w[1], 4);
        if (xs <= xe) covered += xe - xs + 1;
      }
    // 256 times 192 pixels, scaled in both directions.
    const double px = 49152.0 * S * S;
    fprintf(stderr, "stats: scale %d polys %d list %d  pixel-visits %.0f (%.1f/px)  covered %.0f (%.2f/px)\n", S,
            s.polyCount, prep->listCount, visits, visits / px, covered, covered / px);
  }
  prep->prepareMs = now_ms() - t0;
}
