// The fast renderer's geometry without GL: fans, edge functions, the
// growth of top and left edges, bands for lines and dots, band cuts and
// the jitter.
#include <gtest/gtest.h>

#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <array>
#include <initializer_list>
#include <string>

#include "gpu/gpu.h"
#include "testsupport/capture.h"
#include "gpu/gpu_spans.h"
#include "vcore/vcore3d.h"
#include "video/soft/tests/vcore3d_states.h"

namespace {

using vcstates::Gx;
using vcstates::One;

s32 X(int px) { return (s32)((px - 128) * One / 128); }
s32 Y(int py) { return (s32)((96 - py) * One / 96); }

struct Built {
  GpuFast fast{};
  GpuSpans *spans = static_cast<GpuSpans *>(calloc(1, sizeof(GpuSpans)));
  ~Built() {
    gpu_fast_free(&fast);
    free(spans);
  }
  const float *V(int i) const { return &fast.verts[(size_t)i * GPU_FAST_FLOATS]; }
  const float *E(int poly, int edge) const { return &fast.pe[4 * (poly * 10 + edge)]; }
};

// A frame of polygons through the geometry engine; each list of (x, y)
// points (1x pixels) is one polygon with the given alpha and attribute bits.
struct Poly {
  std::initializer_list<std::array<int, 2>> pts;
  u32 alpha = 31, extra = 0;
  s32 z = 0;
};

vcstates::Ctx Frame(std::initializer_list<Poly> polys) {
  vcstates::Ctx c = vcstates::make();
  Gx g;
  g.op(0x10, {0}).op(0x15).op(0x10, {2}).op(0x15);
  u32 id = 1;
  for (const Poly &p : polys) {
    g.attr(p.alpha, id++, p.extra);
    g.op(0x40, {p.pts.size() == 4 ? 1u : 0u}).op(0x20, {0x7FFF});
    for (const auto &q : p.pts) g.vtx(X(q[0]), Y(q[1]), p.z);
    g.op(0x41);
  }
  g.op(0x50, {0});
  vcstates::set_words(c.get(), g.w);
  vcore_geometry(c.get());
  return c;
}

void Build(Built &b, const vcore *c, int S, int k = 1, bool lineGrid = true, bool dotGrid = true) {
  b.spans->k = k;
  b.spans->lineGrid = lineGrid;
  b.spans->dotGrid = dotGrid;
  ASSERT_EQ(gpu_fast_build(&b.fast, b.spans, c, S), 0);
}

TEST(GpuFast, AnEmptyFrameHasNothing) {
  vcstates::Ctx c = Frame({});
  Built b;
  Build(b, c.get(), 1);
  EXPECT_EQ(b.fast.nverts, 0);
  EXPECT_EQ(b.spans->polyCount, 0);
}

TEST(GpuFast, AQuadIsTwoFanTrianglesWithGrownTopAndLeftEdges) {
  vcstates::Ctx c = Frame({{{{20, 30}, {20, 90}, {100, 90}, {100, 30}}}});
  ASSERT_EQ(c->polygonCount, 1u);
  const VC_Poly *p = &c->polygons[c->order[0]];
  int32_t x[4], y[4];
  for (int i = 0; i < 4; i++) gpu_vertex_pos(c.get(), p, i, 1, &x[i], &y[i]);
  const int32_t x0 = std::min({x[0], x[1], x[2], x[3]}), x1 = std::max({x[0], x[1], x[2], x[3]});
  const int32_t y0 = std::min({y[0], y[1], y[2], y[3]}), y1 = std::max({y[0], y[1], y[2], y[3]});
  Built b;
  Build(b, c.get(), 1);
  ASSERT_EQ(b.fast.nverts, 6);
  EXPECT_EQ(b.V(0)[10], (float)(4 << 4 | 1 << 8));
  EXPECT_EQ(b.V(3)[10], (float)(4 << 4 | 2 << 8));
  float lx = 1e9f, hx = -1e9f, ly = 1e9f, hy = -1e9f;
  for (int i = 0; i < 6; i++) {
    lx = fminf(lx, b.V(i)[0]), hx = fmaxf(hx, b.V(i)[0]);
    ly = fminf(ly, b.V(i)[1]), hy = fmaxf(hy, b.V(i)[1]);
    EXPECT_EQ(b.V(i)[9], 0.0f);
  }
  EXPECT_FLOAT_EQ(lx, (float)x0 + 0.5f - 63.0f / 64);
  EXPECT_FLOAT_EQ(ly, (float)y0 + 0.5f - 7.0f / 8);
  EXPECT_FLOAT_EQ(hx, (float)x1 + 0.5f);
  EXPECT_FLOAT_EQ(hy, (float)y1 + 0.5f);
  // Edge functions: one unit per pixel across the edge, positive inside,
  // zero on the edge's own start (less 1/1024 off the top and left edges).
  const float cx = (float)(x0 + x1) / 2 + 0.5f, cy = (float)(y0 + y1) / 2 + 0.5f;
  for (int e = 0; e < 4; e++) {
    const float *q = b.E(0, e);
    EXPECT_FLOAT_EQ(fabsf(q[0]) + fabsf(q[1]), 1.0f) << e;
    EXPECT_GT(q[0] * cx + q[1] * cy + q[2], 0.0f) << e;
    const float on = q[0] * ((float)x[e] + 0.5f) + q[1] * ((float)y[e] + 0.5f) + q[2];
    const bool topLeft = q[0] > 0 || (q[0] == 0 && q[1] > 0);
    EXPECT_NEAR(on, topLeft ? 0.0f : -1.0f / 1024, 1e-4) << e;
    EXPECT_EQ(q[3], 0.0f);
  }
  EXPECT_EQ(b.spans->polyCount, 1);
  EXPECT_EQ(b.spans->poly[0].t[7], 31u);
}

TEST(GpuFast, FourSamplesKeepTheCornersAndCarryTheBox) {
  vcstates::Ctx c = Frame({{{{20, 30}, {20, 90}, {100, 90}, {100, 30}}}});
  const VC_Poly *p = &c->polygons[c->order[0]];
  Built b;
  Build(b, c.get(), 2, 2);
  ASSERT_EQ(b.fast.nverts, 6);
  int32_t x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  for (int i = 0; i < 4; i++) {
    int32_t x, y;
    gpu_vertex_pos(c.get(), p, i, 2, &x, &y);
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  for (int t = 0; t < 2; t++) {
    EXPECT_EQ(b.V(3 * t)[11], (float)(y0 * 4096 + x0));
    EXPECT_EQ(b.V(3 * t + 1)[11], (float)(y1 * 4096 + x1));
    EXPECT_EQ(b.V(3 * t + 2)[11], 0.0f);
  }
  for (int i = 0; i < 6; i++) EXPECT_EQ(b.V(i)[0] - floorf(b.V(i)[0]), 0.5f) << "at a cell's centre";
}

TEST(GpuFast, AnAlmostEdgeOnPolygonStaysInItsBox) {
  vcstates::Ctx c = Frame({{{{10, 10}, {200, 12}, {120, 11}}}});
  ASSERT_EQ(c->polygonCount, 1u);
  const VC_Poly *p = &c->polygons[c->order[0]];
  int32_t x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  for (int i = 0; i < 3; i++) {
    int32_t x, y;
    gpu_vertex_pos(c.get(), p, i, 1, &x, &y);
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  Built b;
  Build(b, c.get(), 1);
  ASSERT_GT(b.fast.nverts, 0);
  const float r = 63.0f / 64 + 1e-4f;
  for (int i = 0; i < b.fast.nverts; i++) {
    EXPECT_GE(b.V(i)[0], (float)x0 + 0.5f - r);
    EXPECT_LE(b.V(i)[0], (float)x1 + 0.5f + r);
    EXPECT_GE(b.V(i)[1], (float)y0 + 0.5f - r);
    EXPECT_LE(b.V(i)[1], (float)y1 + 0.5f + r);
  }
}

TEST(GpuFast, LinesAndDotsAreBands) {
  struct Case {
    const char *what;
    Poly poly;
    int S;
    bool lineGrid;
    int verts;
    float flags;
    int grid; // every position a multiple of this
  } cases[] = {
      {"wire-frame triangle at 2x: three bands a handheld pixel wide", {{{20, 20}, {80, 30}, {40, 90}}, 0}, 2, true,
       18, 1, 2},
      {"thin wire-frame lines at 2x", {{{20, 20}, {80, 30}, {40, 90}}, 0}, 2, false, 18, 1, 1},
      {"a 1-dot polygon", {{{50, 50}, {50, 50}, {50, 50}}, 31, 0x2000}, 2, true, 6, 3, 2},
      {"a line polygon goes back along itself: one band",
       {{{20, 40}, {120, 40}, {60, 40}}, 31}, 1, true, 6, 1, 1},
  };
  for (const Case &k : cases) {
    vcstates::Ctx c = Frame({k.poly});
    if (c->polygonCount != 1) {
      ADD_FAILURE() << k.what << ": " << c->polygonCount << " polygons";
      continue;
    }
    Built b;
    Build(b, c.get(), k.S, 1, k.lineGrid);
    EXPECT_EQ(b.fast.nverts, k.verts) << k.what;
    for (int i = 0; i < b.fast.nverts; i++) {
      EXPECT_EQ(b.V(i)[10], k.flags) << k.what;
      EXPECT_EQ(fmodf(b.V(i)[0], (float)k.grid), 0.0f) << k.what << " vertex " << i;
      EXPECT_EQ(fmodf(b.V(i)[1], (float)k.grid), 0.0f) << k.what << " vertex " << i;
    }
  }
}

TEST(GpuFast, ABoundedBandIsCutWithItsAttributes) {
  VC_Vertex a{}, z{};
  a.depth = 0, z.depth = 1100;
  a.w = z.w = 4096;
  GpuFast f{};
  ASSERT_EQ(band_part(&f, 0, 0, a, 10, 0, z, 1, 5, GPU_FAST_ALLEDGE, 3, 7), 0);
  ASSERT_EQ(f.nverts, 6);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 6; i++) {
    const float *v = &f.verts[i * GPU_FAST_FLOATS];
    lo = fminf(lo, v[0]), hi = fmaxf(hi, v[0]);
    // Depth runs from 0 at x = 0 to 1100 at x = 11 (the end plus the width).
    EXPECT_NEAR(v[2], v[0] * 100, 0.01) << i;
    EXPECT_EQ(v[9], 5.0f);
  }
  EXPECT_FLOAT_EQ(lo, 3);
  EXPECT_FLOAT_EQ(hi, 7);
  gpu_fast_free(&f);
  EXPECT_EQ(f.verts, nullptr);
}

// Run with QZPORT_FAST_JITTER=1 (the setting is read once a process).
TEST(GpuFast, JitterMovesSharedVerticesAlike) {
  const char *j = getenv("QZPORT_FAST_JITTER");
  if (!j || strcmp(j, "1") != 0) GTEST_SKIP() << "needs QZPORT_FAST_JITTER=1";
  vcstates::Ctx c = Frame({{{{20, 30}, {20, 90}, {100, 90}, {100, 30}}}});
  Built b;
  Build(b, c.get(), 2, 2);
  ASSERT_EQ(b.fast.nverts, 6);
  // The fan's triangles share vertices 0 and 2 of the quad.
  EXPECT_EQ(b.V(0)[0], b.V(3)[0]);
  EXPECT_EQ(b.V(0)[1], b.V(3)[1]);
  EXPECT_EQ(b.V(2)[0], b.V(4)[0]);
  EXPECT_EQ(b.V(2)[1], b.V(4)[1]);
  for (int i = 0; i < 6; i++) {
    const double dx = b.V(i)[0] - (floor(b.V(i)[0]) + 0.5), dy = b.V(i)[1] - (floor(b.V(i)[1]) + 0.5);
    const double r = hypot(dx, dy);
    EXPECT_GE(r, 2.0 / 256 - 1e-4) << i;
    EXPECT_LE(r, 2.0 / 64 + 1e-4) << i;
  }
}


// The edges of drawing index `poly` that are inner, as a bit set.
int InnerEdges(const Built &b, int poly, int n) {
  int bits = 0;
  for (int e = 0; e < n; e++) bits |= (b.E(poly, e)[3] != 0.0f) << e;
  return bits;
}

// The edge of polygon `poly` running along x = px (1x), or -1.
int EdgeAtX(const vcore *c, int poly, int px) {
  const VC_Poly *p = &c->polygons[c->order[poly]];
  for (int e = 0; e < p->count; e++) {
    int32_t x0, y0, x1, y1;
    gpu_vertex_pos(c, p, e, 1, &x0, &y0);
    gpu_vertex_pos(c, p, (e + 1) % p->count, 1, &x1, &y1);
    if (x0 == px && x1 == px) return e;
  }
  return -1;
}

// Inner edges need bit 1 of QZPORT_FAST_SEAM (on when unset).
TEST(GpuFast, CoplanarNeighboursShareAnInnerEdge) {
  const char *v = getenv("QZPORT_FAST_SEAM");
  const bool marks = !v || (atoi(v) & 2);
  struct Case {
    const char *what;
    s32 z;
    bool inner;
  } cases[] = {{"same depth", 0, true}, {"far apart in depth", One / 2, false}};
  for (const Case &k : cases) {
    vcstates::Ctx c = Frame({{{{20, 30}, {20, 90}, {60, 90}, {60, 30}}}, {{{60, 30}, {60, 90}, {100, 90}, {100, 30}}, 31, 0, k.z}});
    ASSERT_EQ(c->polygonCount, 2u) << k.what;
    Built b;
    Build(b, c.get(), 1);
    const int ea = EdgeAtX(c.get(), 0, 60), eb = EdgeAtX(c.get(), 1, 60);
    const int ia = c->order[0] == 0 ? ea : eb, ib = c->order[0] == 0 ? eb : ea;
    ASSERT_GE(ia, 0);
    ASSERT_GE(ib, 0);
    EXPECT_EQ(InnerEdges(b, 0, 4), k.inner && marks ? 1 << ia : 0) << k.what;
    EXPECT_EQ(InnerEdges(b, 1, 4), k.inner && marks ? 1 << ib : 0) << k.what;
  }
}

// Run once with QZPORT_FAST_SEAM unset (3) and once with each of 1, 2 and
// 0: a neighbour's corners one unit outside a long edge get slivers on it
// only with bit 0.
TEST(GpuFast, CornersJustOutsideAnEdgeGetSlivers) {
  const char *v = getenv("QZPORT_FAST_SEAM");
  const int seam = v ? atoi(v) & 3 : 3;
  vcstates::Ctx c = Frame({{{{20, 30}, {20, 90}, {100, 90}, {100, 30}}}, {{{101, 40}, {101, 60}, {140, 60}, {140, 40}}}});
  ASSERT_EQ(c->polygonCount, 2u);
  Built b;
  CaptureStderr();
  Build(b, c.get(), 1);
  // Text that is not a number is said (the setting is read once a run).
  const std::string said = CapturedStderr();
  if (v && (!*v || strspn(v, "0123456789") != strlen(v)))
    EXPECT_EQ(said, std::string("gpu: QZPORT_FAST_SEAM=") + v + ": not a number; " + std::to_string(seam) + " used\n");
  else
    EXPECT_EQ(said.find("QZPORT_FAST_SEAM"), std::string::npos) << said;
  int slivers = 0;
  for (int i = 0; i < b.fast.nverts; i++) slivers += ((int)b.V(i)[10] & GPU_FAST_SLIVER) != 0;
  // Two corners on the edge: (start, corner 1, corner 2) and (start, corner 2, end).
  EXPECT_EQ(slivers, seam & 1 ? 6 : 0) << "QZPORT_FAST_SEAM " << seam;
}

} // namespace
