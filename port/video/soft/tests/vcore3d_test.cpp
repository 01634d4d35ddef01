// The software core's 3D: geometry, spans, textures, pixel rules, the
// frame's order, clear, fog and post, task workers, band pool and the frame
// driver.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/qz_sanitize.h"
#include "testsupport/sanitizer_skip.h"
#include "vcore3d_states.h"
#include "testsupport/temp_folder.h"

using namespace vcstates;

// Its own scope: the cases of a test program compile in batches.
namespace vcore3d_test {
namespace {

u32 six(u32 c) { return (c & 0x1F) << 1 | ((c >> 5) & 0x1F) << 9 | ((c >> 10) & 0x1F) << 17; }

Ctx ctx3d() {
  Ctx c = make();
  banks_3d(c->io);
  return c;
}

// Runs the words through the geometry; returns the swap flag.
int run(vcore *c, const Gx &g) {
  set_words(c, g.w);
  return geometry_stream(c);
}

void cmd(vcore *c, u32 op, std::vector<u32> p = {}) { vc_gx_command(c, op, p.data(), (int)p.size()); }

Gx lit(u32 lightXYZ, u32 normal, u32 diffAmb, u32 specEm, u32 lightCol) {
  Gx g;
  g.attr(31, 0, 1).op(0x40, {0});
  g.op(0x32, {lightXYZ}).op(0x33, {lightCol}).op(0x30, {diffAmb}).op(0x31, {specEm}).op(0x21, {normal});
  return g;
}

} // namespace

TEST(Vcore3dGeometry, StacksAndMatrices) {
  Ctx c = make();
  vc_mtx_reset(c.get());
  cmd(c.get(), 0x10, {1});
  for (int i = 0; i < 31; i++) cmd(c.get(), 0x11);
  cmd(c.get(), 0x1C, {1, 2, 3});
  cmd(c.get(), 0x11);  // level 31: entry 31
  EXPECT_EQ(c->posLevel, 32u);
  EXPECT_EQ(c->posStack[31][12], 1);
  cmd(c.get(), 0x1C, {10, 0, 0});
  cmd(c.get(), 0x11);  // level 32: entry 0
  EXPECT_EQ(c->posStack[0][12], 11);

  vc_mtx_reset(c.get());
  cmd(c.get(), 0x10, {2});
  cmd(c.get(), 0x13, {31});
  cmd(c.get(), 0x1C, {5, 0, 0});
  cmd(c.get(), 0x12, {1});  // level 0 - 1
  EXPECT_EQ(c->posLevel, 63u);
  EXPECT_EQ(c->pos[12], 0) << "entry 31 as stored";
  // Scale in mode 2 leaves the vector matrix; translate moves both.
  cmd(c.get(), 0x1B, {2 * One, 2 * One, 2 * One});
  EXPECT_EQ(c->pos[0], 2 * One);
  EXPECT_EQ(c->vec[0], One);
  EXPECT_EQ(c->clip[0], 2 * One);
  // A 4x4 load cut to 12 words leaves row 3 zero.
  std::vector<u32> twelve(12, (u32)One);
  cmd(c.get(), 0x16, twelve);
  EXPECT_EQ(c->pos[15], 0);
  EXPECT_EQ(c->pos[11], One);
  // Texture-mode commands leave the clip matrix.
  const s32 clip0 = c->clip[0];
  cmd(c.get(), 0x10, {3});
  cmd(c.get(), 0x1B, {3 * One, One, One});
  EXPECT_EQ(c->clip[0], clip0);
  EXPECT_EQ(c->tex[0], 3 * One);

  s32 a[16] = {}, b[16] = {}, r[16];
  a[0] = -1, b[0] = 1;
  mtx_mul(a, b, r);
  EXPECT_EQ(r[0], -1) << "the shift rounds toward minus infinity";
}

// The drawing order: by bottom row, then top row (a negative top, as an
// unsigned word, after every other), keeping the list's order among ties,
// over lengths around the sort's 16-wide runs and a full list, and rows
// close together or spread far apart.
TEST(Vcore3dGeometry, SortByRowsIsStable) {
  static VC_Poly polys[VC_MAX_POLYGONS];
  struct Rows {
    s32 top0, tops, bottom0, bottoms;
  };
  const Rows kRows[] = {
      {0, 5, -1, 7},           // a few rows, many ties
      {-3, 8, -2, 6},          // tops above the screen
      {-700, 1400, -1, 3},     // tops too far apart for counting
      {0, 3, -40000, 80000},   // bottoms too far apart
      {-0x40000000, 3, 0, 2},  // tops far from the others
  };
  u32 seed = 12345;
  const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (const Rows &r : kRows)
    for (u32 n : {0u, 1u, 15u, 16u, 17u, 33u, 100u, (u32)VC_MAX_POLYGONS}) {
      for (u32 i = 0; i < n; i++) {
        polys[i].top = r.top0 + (s32)((next() << 15 | next()) % (u32)r.tops);
        polys[i].bottom = r.bottom0 + (s32)((next() << 15 | next()) % (u32)r.bottoms);
      }
      if (n > 1 && r.top0 == -0x40000000) polys[n / 2].top = 5;
      std::vector<u16> idx(n), want(n);
      for (u32 i = 0; i < n; i++) idx[i] = (u16)(n - 1 - i);
      want = idx;
      std::stable_sort(want.begin(), want.end(), [](u16 a, u16 b) {
        return std::pair(polys[a].bottom, (u32)polys[a].top) < std::pair(polys[b].bottom, (u32)polys[b].top);
      });
      sort_by_y(polys, idx.data(), n);
      EXPECT_EQ(idx, want) << n << " polygons, tops from " << r.top0 << ", bottoms from " << r.bottom0;
    }
}

TEST(Vcore3dGeometry, Lighting) {
  Ctx c = make();
  // The worked example: N = (0, 0, 4088), L = (0, 0, -4096), colour and diffuse 31.
  run(c.get(), lit(pack10(0, 0, -512), pack10(0, 0, 511), 0x7C00 | 0x1F, 0, 0x1F));
  EXPECT_EQ(c->vr, 29);
  EXPECT_EQ(c->vg, 0);
  // Specular 506 (not 505) is what tips this one over a step: 3 x (506 x 20 + 24 x 512 + 511 x 31) >> 14 = 7.
  run(c.get(), lit(pack10(0, 0, -512), pack10(0, 0, 511), 31 | 24u << 16, 20, 3));
  EXPECT_EQ(c->vr, 7);
  // Lz = 4088: no specular term, only the diffuse one.
  run(c.get(), lit(pack10(0, 0, 511), pack10(0, 0, -511), 31, 31, 31));
  EXPECT_EQ(c->vr, (31 * 510 * 31) >> 14);
  // No light enabled: the emission colour.
  Gx g;
  g.attr(31, 0, 0).op(0x40, {0}).op(0x31, {9u << 16}).op(0x21, {pack10(0, 0, 511)});
  run(c.get(), g);
  EXPECT_EQ(c->vr, 9);
  // A 10-bit vertex field 0x200 is -8.0; a difference vertex wraps.
  Gx v;
  v.op(0x24, {0x200}).op(0x25, {0x7FFF}).op(0x28, {1});
  run(c.get(), v);
  EXPECT_EQ(c->curY, 0);
  EXPECT_EQ(c->curX, -32768);
}

TEST(Vcore3dGeometry, LightBitsFollowEachBegin) {
  // A vertex outside begin and end, then two objects: the second object's
  // attribute comes while the first is still being drawn.
  Ctx c = make();
  Gx g;
  g.vtx(7, 7, 7);
  g.attr(31, 0, 1).op(0x40, {0});
  g.op(0x32, {pack10(0, 0, -512)}).op(0x33, {0x1F}).op(0x30, {0x1F});
  g.op(0x21, {pack10(0, 0, 511)}).vtx(0, 0, 0);
  g.attr(31, 0, 0);
  g.op(0x21, {pack10(0, 0, 511)}).vtx(One / 2, 0, 0);
  g.op(0x21, {pack10(0, 0, 511)}).vtx(0, One / 2, 0).op(0x41);
  g.op(0x40, {0});
  for (int i = 0; i < 3; i++) g.op(0x21, {pack10(0, 0, 511)}).vtx(i == 1 ? -One / 2 : 0, i == 2 ? One / 2 : 0, 0);
  g.op(0x41);
  run(c.get(), g);
  ASSERT_EQ(c->vertexCount, 6u);
  for (u32 i = 0; i < 6; i++) EXPECT_EQ(c->vertices[i].r, i < 3 ? 29 : 0) << i;
}

TEST(Vcore3dGeometry, TextureCoordinateModes) {
  // Mode 1 with the identity keeps S0; mode 2 takes the normal, mode 3 the
  // position, each through the texture matrix, plus S0.
  Ctx c = make();
  for (const auto &[mode, s] : std::vector<std::pair<u32, s16>>{{1, 100}, {2, 100 + 15}, {3, 100 + 16}, {0, 100}}) {
    Gx g;
    g.op(0x2A, {mode << 30}).attr(31, 0).op(0x40, {0}).op(0x22, {100u | 50u << 16});
    g.op(0x21, {pack10(511, 0, 0)}).vtx(One, 0, 0).vtx(0, One, 0).vtx(0, 0, 0);
    run(c.get(), g);
    ASSERT_EQ(c->vertexCount, 3u);
    EXPECT_EQ(c->vertices[0].s, s) << "mode " << mode;
    EXPECT_EQ(c->vertices[0].t, 50) << "mode " << mode;
  }
}

TEST(Vcore3dGeometry, StripsAndOverflow) {
  Ctx c = make();
  const auto prim = [&](u32 type, int n) {
    Gx g;
    g.attr(31, 0).op(0x40, {type});
    for (int i = 0; i < n; i++) g.vtx(i * 300 - 1000, (i % 2) * 500 - (i / 2) * 100, 0);
    g.op(0x41);
    run(c.get(), g);
    std::vector<std::vector<int>> out;
    for (u32 p = 0; p < c->polygonCount; p++) {
      std::vector<int> v;
      for (int k = 0; k < c->polygons[p].count; k++) v.push_back((c->vertices[c->polygons[p].vtx[k]].x + 1000) / 300);
      out.push_back(v);
    }
    return out;
  };
  using V = std::vector<std::vector<int>>;
  EXPECT_EQ(prim(2, 5), (V{{0, 1, 2}, {2, 1, 3}, {2, 3, 4}}));
  EXPECT_EQ(c->vertexCount, 5u) << "strip vertices are written once";
  EXPECT_EQ(prim(3, 6), (V{{0, 1, 3, 2}, {2, 3, 5, 4}}));

  Gx g;
  g.attr(31, 0).op(0x40, {0});
  for (int i = 0; i < 2049 * 3; i++) g.vtx((i % 3) * 100, (i % 3 == 2) * 100, 0);
  run(c.get(), g);
  EXPECT_EQ(c->polygonCount, 2048u);
  EXPECT_EQ(c->vertexCount, 6144u);
  EXPECT_EQ(c->listOverflow, 1);
  Gx q;
  q.attr(31, 0).op(0x40, {1});
  for (int i = 0; i < 1537 * 4; i++) q.vtx((i % 4 == 1 || i % 4 == 2) * 100, (i % 4 >= 2) * 100, 0);
  run(c.get(), q);
  EXPECT_EQ(c->polygonCount, 1536u) << "the vertex list holds 6144";
  EXPECT_EQ(c->listOverflow, 1);
}

TEST(Vcore3dGeometry, CullClipAndProject) {
  // Within the volume: no clipping, the default viewport spans the screen.
  Ctx c = make();
  Gx g;
  g.attr(31, 0).op(0x40, {0}).vtx(-One, One, 0).vtx(One, One, 0).vtx(One, -One, 0);
  run(c.get(), g);
  ASSERT_EQ(c->polygonCount, 1u);
  EXPECT_EQ(c->vertices[0].sx, 0);
  EXPECT_EQ(c->vertices[0].sy, 0);
  EXPECT_EQ(c->vertices[2].sx, 256);
  EXPECT_EQ(c->vertices[2].sy, 192);
  EXPECT_EQ(c->vertices[0].depth, 0x7FFE00u);
  // Culling by facing: the same triangle with only back faces drawn.
  Gx back;
  back.op(0x29, {31u << 16 | 0x80}).op(0x40, {0}).vtx(-One, One, 0).vtx(One, One, 0).vtx(One, -One, 0);
  run(c.get(), back);
  EXPECT_EQ(c->polygonCount, 0u);

  // Crossing only the right plane: a quadrilateral with two vertices at X = W.
  VC_Vertex in[3] = {}, out[10];
  const auto at = [](VC_Vertex &v, s32 x, s32 y, s32 z, s32 w) { v.x = x, v.y = y, v.z = z, v.w = w; };
  at(in[0], 0, 0, 0, One);
  at(in[1], 2 * One, 0, 0, One);
  at(in[2], 0, One / 2, 0, One);
  const int n = vc_p14_clip(in, 3, 0, out);
  ASSERT_EQ(n, 4);
  int atW = 0;
  for (int i = 0; i < n; i++) atW += out[i].x == out[i].w && out[i].clipped;
  EXPECT_EQ(atW, 2);
  // Beyond the far plane: dropped without the flag, clipped with it.
  at(in[1], 0, 0, 2 * One, One);
  EXPECT_EQ(vc_p14_clip(in, 3, 0, out), 0);
  EXPECT_GE(vc_p14_clip(in, 3, 1, out), 3);
  // W <= 0 projects with w' = 1.
  VC_VertexRec r{};
  vc_p14_viewport(&r, 0, 0, 255, 191);
  EXPECT_EQ(r.v.sx, 128);

  // A 1-dot polygon kept or dropped by its depth.
  for (const auto &[w, lim, bit13, kept] : std::vector<std::tuple<s32, u32, u32, u32>>{
           {0x20000, 0x100, 0, 1}, {0x20200, 0x100, 0, 0}, {0x20200, 0x100, 0x2000, 1}}) {
    Ctx d = make();
    w16(d->io, 0x610, lim);
    Gx p;
    // A projection with W = w and a tiny triangle that rounds to one pixel.
    p.op(0x10, {0}).op(0x16, {(u32)One, 0, 0, 0, 0, (u32)One, 0, 0, 0, 0, (u32)One, 0, 0, 0, 0, (u32)w});
    p.attr(31, 0, bit13).op(0x40, {0}).vtx(0, 0, 0).vtx(1, 0, 0).vtx(0, -1, 0);
    run(d.get(), p);
    EXPECT_EQ(d->polygonCount, kept) << std::hex << w << " " << bit13;
  }
}

TEST(Vcore3dGeometry, HostileStreams) {
  std::vector<std::vector<u32>> streams;
  streams.push_back({0x50 | 200 << 8});              // a count past the end
  streams.push_back({0x23 | 2 << 8, 0x7FFF7FFF});     // cut short
  {
    std::vector<u32> all;  // every command without parameters
    for (u32 k = 0; k < 256; k++) all.push_back(k);
    streams.push_back(all);
  }
  {
    Gx g;  // huge coordinates and W = 0
    g.op(0x10, {0}).op(0x16, {0x7FFFFFFF, 0x80000000, 0, 0, 0, 0x7FFFFFFF, 0, 0, 0, 0, 0x7FFFFFFF, 0, 0, 0, 0, 0});
    g.attr(0, 0).op(0x40, {3});
    for (int i = 0; i < 40; i++) g.vtx(i & 1 ? 0x7FFF : -0x8000, i & 2 ? 0x7FFF : -0x8000, i * 999);
    g.op(0x60, {0xFFFFFFFF}).op(0x40, {0}).vtx(1, 1, 1).vtx(0x7FFF, 0, 0).vtx(0, 0x7FFF, 0x7FFF).op(0x50, {3});
    streams.push_back(g.w);
  }
  {
    Gx g;  // 2,049 polygons
    g.attr(31, 1).op(0x40, {0});
    for (int i = 0; i < 2049 * 3; i++) g.vtx((i % 3) * 900 - 900, (i % 3 == 2) * 900, i % 700);
    g.op(0x50);
    streams.push_back(g.w);
  }
  for (size_t i = 0; i < streams.size(); i++) {
    Ctx c = ctx3d();
    w16(c->io, 0, 0x8);
    w16(c->io, 0x60, 0xFF);
    set_words(c.get(), streams[i]);
    vcore_render(c.get());
    SUCCEED() << i;
  }
  // The cut count: the header of three words past the end reads two.
  Ctx c = make();
  run(c.get(), Gx().op(0x10, {1}).op(0x1C, {5, 6, 7}));
  c->gxCount -= 1;
  geometry_stream(c.get());
  EXPECT_EQ(c->pos[12], 5);
  EXPECT_EQ(c->pos[14], 0);
}

namespace {

struct SpanFix {
  Ctx c = make();
  VC_Poly p{};
  void poly(std::vector<std::pair<int, int>> v, u32 attr = 31u << 16) {
    p = VC_Poly{};
    p.count = (u8)v.size();
    p.polyAttr = attr;
    for (size_t i = 0; i < v.size() && i < VC_MAX_VERTICES; i++) {
      c->vertices[i].sx = v[i].first;
      c->vertices[i].sy = v[i].second;
      c->vertices[i].w = One;
      if (i < 10) p.vtx[i] = (u16)i;
    }
  }
};

} // namespace

TEST(Vcore3dSpan, Examples) {
  SpanFix f;
  VC_SpanPoly sp;
  VC_SpanRow r;
  f.poly({{0, 0}, {10, 0}, {0, 10}});
  ASSERT_EQ(vc_span_poly(&sp, f.c.get(), &f.p, nullptr, nullptr, 256, 192), 1);
  EXPECT_EQ(sp.lastRow, 9);
  ASSERT_EQ(vc_span_row(&sp, 0, &r), 1);
  EXPECT_EQ(r.xs, 0);
  // A line there and back draws row 5 only: pixels 0-9, 0-10 as a whole-edge polygon.
  f.poly({{0, 5}, {10, 5}, {0, 5}});
  ASSERT_EQ(vc_span_poly(&sp, f.c.get(), &f.p, nullptr, nullptr, 256, 192), 1);
  ASSERT_EQ(vc_span_row(&sp, 5, &r), 1);
  EXPECT_EQ(r.xs, 0);
  EXPECT_EQ(r.xe, 9);
  w16(f.c->io, 0x60, 0x20);
  vc_span_poly(&sp, f.c.get(), &f.p, nullptr, nullptr, 256, 192);
  ASSERT_EQ(vc_span_row(&sp, 5, &r), 1);
  EXPECT_EQ(r.xe, 10);
  ASSERT_EQ(r.runCount, 1);
  EXPECT_EQ(r.run[0][0], 0);
  EXPECT_EQ(r.run[0][1], 10);
  w16(f.c->io, 0x60, 0);
  // A dot and an 11-vertex polygon.
  f.poly({{4, 4}, {4, 4}, {4, 4}});
  EXPECT_EQ(vc_span_poly(&sp, f.c.get(), &f.p, nullptr, nullptr, 256, 192), 2);
  f.poly(std::vector<std::pair<int, int>>(11, {1, 1}));
  EXPECT_EQ(vc_span_poly(&sp, f.c.get(), &f.p, nullptr, nullptr, 256, 192), 0);

  const VC_Edge xm = {0, 0, 7, 3, 7, 3, 0, 1};
  EXPECT_EQ(vc_span_t_xmajor_q(&xm, 0), 2);
  // A y-major edge leaning left covers x0 - 1 - f; rd is that pixel first, one less after.
  const VC_Edge ym = {10, 0, 7, 9, -3, 9, 0, 1};
  s32 lo, hi, rd;
  ASSERT_TRUE(vc_span_t_edge_span(&ym, 0, &lo, &hi, &rd));
  EXPECT_EQ(lo, 9);
  EXPECT_EQ(rd, 9);
  ASSERT_TRUE(vc_span_t_edge_span(&ym, 4, &lo, &hi, &rd));
  EXPECT_EQ(lo, 8);
  EXPECT_EQ(rd, 7);

  w16(f.c->io, 0x610, 0x100);
  f.poly({{1, 1}, {1, 1}, {1, 1}}, 31u << 16);
  for (int i = 0; i < 3; i++) f.c->vertices[i].w = 0x20000;
  EXPECT_EQ(vc_span_dot_visible(f.c.get(), &f.p), 1);
  for (int i = 0; i < 3; i++) f.c->vertices[i].w = 0x20200;
  EXPECT_EQ(vc_span_dot_visible(f.c.get(), &f.p), 0);
  f.p.polyAttr |= 0x2000;
  EXPECT_EQ(vc_span_dot_visible(f.c.get(), &f.p), 1);
}

// A row is the same whatever the buffer held before: no field is left over.
// The quick floor against the library's, around zero, the integers and
// the edge of the exact range, and where it hands over.
TEST(Vcore3dSpan, QuickFloorIsTheLibrarys) {
  const double big = 4503599627370496.0;  // 2^52
  const double kValues[] = {0.0, -0.0, 0.000001, -0.000001, 0.5, -0.5, 1.0, -1.0, 1.999999, -1.000001, 62.99999,
                            255.5, -255.5, 2147483648.5, -2147483649.5, big - 0.5, -(big - 0.5), big, -big,
                            big * 4, -big * 4, 1e300, -1e300, INFINITY, -INFINITY};
  for (double v : kValues) {
    const double want = std::floor(v), got = vc_floor(v);
    EXPECT_EQ(got, want) << v;
    EXPECT_EQ(std::isnan(got), std::isnan(want)) << v;
  }
  EXPECT_TRUE(std::isnan(vc_floor(NAN)));
  u32 seed = 99;
  for (int i = 0; i < 100000; i++) {
    seed = seed * 1664525u + 1013904223u;
    const double v = ((double)(s32)seed) / 1024.0;
    ASSERT_EQ(vc_floor(v), std::floor(v)) << v;
  }
}

TEST(Vcore3dSpan, RowsDoNotDependOnTheBuffer) {
  SpanFix f;
  VC_SpanPoly sp;
  const std::vector<std::vector<std::pair<int, int>>> polys = {
      {{3, 2}, {60, 9}, {20, 40}}, {{0, 5}, {10, 5}, {0, 5}}, {{100, 0}, {140, 3}, {141, 30}, {90, 20}}};
  // Plain, anti-aliased, whole-edge, and a wire frame.
  const struct { u16 d3; u32 attr; } modes[] = {{0, 31u << 16}, {0x10, 31u << 16}, {0x20, 31u << 16}, {0x10, 0}};
  int rows = 0;
  for (const auto &v : polys)
    for (const auto &m : modes) {
      w16(f.c->io, 0x60, m.d3);
      f.poly(v, m.attr);
      if (vc_span_poly(&sp, f.c.get(), &f.p, nullptr, nullptr, 256, 192) != 1) continue;
      for (int y = sp.ymin; y <= sp.lastRow; y++) {
        VC_SpanRow a, b;
        memset(&a, 0, sizeof a);
        memset(&b, 0xA5, sizeof b);
        const int ra = vc_span_row(&sp, y, &a), rb = vc_span_row(&sp, y, &b);
        ASSERT_EQ(ra, rb);
        if (!ra) continue;
        rows++;
        EXPECT_EQ(memcmp(&a, &b, sizeof a), 0) << "row " << y << " mode " << m.d3;
      }
    }
  w16(f.c->io, 0x60, 0);
  EXPECT_GT(rows, 100);
}

// The window of an x-major edge ends on the first covered pixel from the
// edge's side (one further in for a right edge leaning left on its last row).
TEST(Vcore3dSpan, AaWindowEndsOnTheFirstCoveredPixel) {
  int checked = 0;
  for (int dy = 1; dy <= 9; dy += 2)
    for (int dx : {-48, -37, -12, -dy - 1, dy + 1, 13, 32, 40})
      for (int x0 : {-3, 0, 17})
        for (int left = 0; left < 2; left++)
          for (int k = 0; k < dy; k++) {
            const VC_Edge e = {x0, 5, x0 + dx, 5 + dy, dx, dy, 0, 1};
            VC_AaWindow w;
            ASSERT_TRUE(vc_span_t_aa_edge(&e, 5 + k, left, &w));
            const auto cov = [&](int x) { return vc_span_aa_cov(e.x0, e.y0, e.dx, e.dy, 5 + k, left, &w, x); };
            int want = INT32_MIN;
            if (left) {
              for (int x = w.lo; x <= w.hi && want == INT32_MIN; x++)
                if (cov(x) > 0) want = x;
            } else {
              for (int x = w.hi; x >= w.lo && want == INT32_MIN; x--)
                if (cov(x) > 0) want = (w.shift == 1 && x > w.lo && cov(x - 1) > 0) ? x - 1 : x;
            }
            if (want == INT32_MIN) continue;
            EXPECT_EQ(left ? w.first : w.last, want) << "dx " << dx << " dy " << dy << " x0 " << x0 << " k " << k;
            checked++;
          }
  EXPECT_GT(checked, 500);
}

TEST(Vcore3dSpan, FarCoordinatesAreClippedToTheGrid) {
  SpanFix f;
  VC_SpanPoly sp;
  VC_SpanRow r;
  f.poly({{-2000000000, -5}, {2000000000, 10}, {7, 2000000000}});
  ASSERT_EQ(vc_span_poly(&sp, f.c.get(), &f.p, nullptr, nullptr, 256, 192), 1);
  int rows = 0;
  for (int y = 0; y < 192; y++) rows += vc_span_row(&sp, y, &r);
  EXPECT_GT(rows, 0);
}

namespace {

struct TexFix {
  Ctx c = ctx3d();
  VC_Poly p{};
  TexFix() { vc_vram_map(c.get()); }
  void tex(u32 fmt, u32 wlog, u32 hlog, u32 flags = 0, u32 pal = 0) {
    p.texParam = fmt << 26 | wlog << 20 | hlog << 23 | flags;
    p.palBase = pal;
  }
  void pal(u32 off, u16 v) { w16(c->vram, 0x80000 + off, v); }
  u32 at(s32 s, s32 t) {
    VC_TexCtx x;
    vc_tex_ctx_init(&x, c.get(), &p);
    const u32 fast = vc_tex_sample_c(&x, s, t);
    EXPECT_EQ(fast, vc_tex_sample(c.get(), &p, s, t)) << "cached and uncached differ";
    return fast;
  }
};

} // namespace

TEST(Vcore3dTexture, FormatsAndWrapping) {
  TexFix f;
  // 16 colours, 16 texels wide, mirrored repeat; texel x holds index x (x < 16).
  for (int x = 0; x < 16; x++) f.c->vram[x / 2] |= (u8)((x & 15) << ((x & 1) * 4));
  for (int i = 0; i < 16; i++) f.pal(i * 2, (u16)i);
  f.tex(3, 1, 0, 1 << 16 | 1 << 18);
  EXPECT_EQ(f.at(16 << 4, 0) & 0xFF, rgb555_to_px(15, 0) & 0xFF);
  EXPECT_EQ(f.at(17 << 4, 0) & 0xFF, rgb555_to_px(14, 0) & 0xFF);
  EXPECT_EQ(f.at(-1 << 4, 0) & 0xFF, rgb555_to_px(0, 0) & 0xFF);
  f.tex(3, 1, 0, 1u << 29);
  EXPECT_EQ(f.at(0, 0) >> 24, 0u) << "colour 0 transparent";
  EXPECT_EQ(f.at(-5, 0) & 0xFF, 0u) << "clamp to texel 0";
  f.tex(3, 2, 0);  // 32 wide, clamped: 40 reads 31 (byte 15's high nibble)
  f.c->vram[15] = 0xB0;
  EXPECT_EQ(f.at(40 << 4, 0) & 0xFF, rgb555_to_px(11, 0) & 0xFF);
  // A3I5.
  f.c->vram[0] = 0xFF;
  f.c->vram[1] = 0x20;
  f.pal(31 * 2, 0x7FFF);
  f.tex(1, 0, 0);
  EXPECT_EQ(f.at(0, 0), rgb555_to_px(0x7FFF, 31));
  EXPECT_EQ(f.at(16, 0) >> 24, 4u);
  // 4x4, mode 3, code 2 of red 31 and red 0: (5 x 31 + 3 x 0) >> 3 = 19.
  f.c->vram[0] = 2;  // block 0, row 0: texel 0 has code 2
  w16(f.c->vram, 0x60000, 3 << 14 | 1);  // palette word of block 0 (slot 1: bank D)
  f.pal(4, 31);
  f.pal(6, 0);
  f.tex(5, 0, 0);
  EXPECT_EQ(f.at(0, 0), rgb555_to_px(19, 31));
  // A palette past the mapped pages reads colour 0 with the format's alpha.
  f.c->vram[0] = 5;
  f.tex(4, 0, 0, 0, 0x1800);
  EXPECT_EQ(f.at(0, 0), 31u << 24);
  // Direct colour.
  w16(f.c->vram, 0, 0x801F);
  f.tex(7, 0, 0);
  EXPECT_EQ(f.at(0, 0), rgb555_to_px(0x1F, 31));
}

TEST(Vcore3dTexture, Blends) {
  Ctx c = make();
  w16(c->io, 0x60, 1);
  VC_Poly p{};
  p.texParam = 3u << 26;
  const u32 v63 = 63 | 31u << 24;
  EXPECT_EQ(vc_tex_blend(c.get(), &p, v63, 63 | 31u << 24) & 0xFF, 63u);
  EXPECT_EQ(vc_tex_blend(c.get(), &p, v63, 0 | 31u << 24) & 0xFF, 0u);
  EXPECT_EQ(vc_tex_blend(c.get(), &p, v63, 63 | 31u << 24) >> 24, 31u);
  p.polyAttr = 1 << 4;  // decal
  EXPECT_EQ(vc_tex_blend(c.get(), &p, 10 | 7u << 24, 40 | 31u << 24), 40u | 7u << 24);
  EXPECT_EQ(vc_tex_blend(c.get(), &p, 10 | 7u << 24, 40), 10u | 7u << 24);
  // Highlight with vertex red 0: texel / 64 plus the table colour, capped.
  p.polyAttr = 2 << 4;
  w16(c->io, 0x60, 3);
  w16(c->io, 0x380, 0x1F);
  EXPECT_EQ(vc_tex_blend(c.get(), &p, 0 | 31u << 24, 63 | 31u << 24) & 0xFF, 63u);
  w16(c->io, 0x380, 0x0F);
  EXPECT_EQ(vc_tex_blend(c.get(), &p, 0 | 31u << 24, 63 | 31u << 24) & 0xFF, 31u);
  w16(c->io, 0x60, 0);
  EXPECT_EQ(vc_tex_blend(c.get(), &p, 5, 63), 5u) << "texture mapping off";
}

namespace {

struct PlotFix {
  Ctx c = make();
  VC_Poly p{};
  PlotFix() {
    w16(c->io, 0x354, 0x7FFF);
    vc_3d_clear(c.get());
  }
  void plot(u32 mode, u32 id, u32 alpha, u32 depth, u32 colour, u32 extra = 0) {
    p.polyAttr = mode << 4 | alpha << 16 | id << 24 | extra;
    vc_3d_plot(c.get(), &p, 5, 5, depth, colour | alpha << 24, 0);
  }
  u32 colour() { return c->f3.color[5 * 256 + 5]; }
  u8 flags() { return c->f3.flags[5 * 256 + 5]; }
};

} // namespace

TEST(Vcore3dPlot, PixelRules) {
  {
    PlotFix f;
    w16(f.c->io, 0x60, 4);
    w16(f.c->io, 0x340, 10);
    f.plot(0, 1, 10, 100, 0x20);
    EXPECT_EQ(f.colour() & 0xFF, 0u) << "alpha 10 fails the test";
    f.plot(0, 1, 11, 100, 0x20);
    EXPECT_EQ(f.colour() & 0xFF, 0x20u);
  }
  {
    PlotFix f;
    w16(f.c->io, 0x60, 8);
    f.plot(0, 3, 31, 1000, 0x10);
    f.plot(0, 4, 15, 500, 0x30);
    const u32 once = f.colour();
    f.plot(0, 4, 15, 400, 0x30);
    EXPECT_EQ(f.colour(), once) << "same ID blends once";
    EXPECT_EQ(once & 0xFF, (16u * 0x30 + 16 * 0x10) >> 5);
  }
  {
    // A mask behind an opaque surface marks the stencil; ID 5 darkens there
    // and clears it; an opaque pixel of ID 5 is not drawn over.
    PlotFix f;
    f.plot(0, 7, 31, 1000, 0x3F);
    f.plot(3, 0, 16, 2000, 0);
    EXPECT_TRUE(f.flags() & VC_F3_STENCIL);
    f.plot(3, 5, 16, 500, 0);
    EXPECT_FALSE(f.flags() & VC_F3_STENCIL);
    EXPECT_LT(f.colour() & 0xFF, 0x3Fu);
    PlotFix g;
    g.plot(0, 5, 31, 1000, 0x3F);
    g.plot(3, 0, 16, 2000, 0);
    g.plot(3, 5, 16, 500, 0);
    EXPECT_EQ(g.colour() & 0xFF, 0x3Fu);
  }
  {
    PlotFix f;
    f.plot(0, 1, 31, 1000, 1);
    f.p.polyAttr = 0x4000;
    EXPECT_TRUE(vc_3d_depth_test(f.c.get(), &f.p, 5, 5, 1512));
    EXPECT_FALSE(vc_3d_depth_test(f.c.get(), &f.p, 5, 5, 1513));
    EXPECT_FALSE(vc_3d_depth_test(f.c.get(), &f.p, 256, 5, 0));
  }
  {
    // Fog flags: a translucent pixel without fog clears it; so does an opaque one.
    PlotFix f;
    f.plot(0, 1, 31, 1000, 1, 0x8000);
    EXPECT_TRUE(f.flags() & VC_F3_FOG);
    f.plot(0, 2, 10, 900, 1);
    EXPECT_FALSE(f.flags() & VC_F3_FOG);
  }
}

TEST(Vcore3dRaster, WireFrameAndDepthClamp) {
  Ctx c = make();
  w16(c->io, 0x354, 0x7FFF);
  Gx g;
  g.op(0x29, {0xC0u | 0u << 16}).op(0x40, {0}).vtx(-One, One, 0).vtx(One, One, 0).vtx(One, -One, 0).op(0x50);
  set_words(c.get(), g.w);
  vc_3d_frame(c.get());
  ASSERT_EQ(c->polygonCount, 1u);
  // A wire frame is drawn opaque and only on its edges.
  EXPECT_EQ(c->f3.color[10] >> 24, 31u);
  EXPECT_EQ(c->f3.color[60 * 256 + 200] >> 24, 0u);
  EXPECT_EQ(c->f3.color[60 * 256 + 81] >> 24, 31u);
  // W-buffer depth past 24 bits is clamped to 0xFFFFFF.
  Gx h;
  const u32 big = 0x2000000;
  h.op(0x10, {0}).op(0x16, {big, 0, 0, 0, 0, big, 0, 0, 0, 0, big, 0, 0, 0, 0, big});
  h.attr(31, 1).op(0x40, {0}).vtx(-One, One, 0).vtx(One, One, 0).vtx(One, -One, 0).op(0x50, {2});
  set_words(c.get(), h.w);
  w16(c->io, 0x354, 0x7FFF);
  memset(&c->f3, 0, sizeof c->f3);
  geometry_stream(c.get());
  vc_3d_clear(c.get());
  for (u32 i = 0; i < VC_PIXELS; i++) c->f3.depth[i] = 0x1000000;
  raster_all(c.get());
  EXPECT_EQ(c->f3.depth[10 * 256 + 200], 0xFFFFFFu);
}

TEST(Vcore3dPost, OrderClearAndFog) {
  Ctx c = make();
  // Swap order: opaque by bottom row then top row; translucent kept in order with flag 1.
  Gx g;
  const auto tri = [&](u32 alpha, s32 y) {
    g.attr(alpha, 1).op(0x40, {0}).vtx(-100, y, 0).vtx(100, y, 0).vtx(0, y - 300, 0);
  };
  tri(31, 0), tri(10, -2000), tri(31, -2000), tri(10, 2000), tri(31, 0);
  g.op(0x50, {1});
  run(c.get(), g);
  EXPECT_EQ(std::vector<u16>(c->order, c->order + 5), (std::vector<u16>{0, 4, 2, 1, 3}));
  g.w.back() = 0;
  run(c.get(), g);
  EXPECT_EQ(std::vector<u16>(c->order, c->order + 5), (std::vector<u16>{0, 4, 2, 3, 1}));
  // A textured A5I3 polygon of alpha 31 counts as translucent only with texture mapping on.
  VC_Poly p{};
  p.polyAttr = 31u << 16;
  p.texParam = 6u << 26;
  EXPECT_EQ(vc_p18_is_translucent(c->io, &p), 0);
  w16(c->io, 0x60, 1);
  EXPECT_EQ(vc_p18_is_translucent(c->io, &p), 1);

  for (const auto &[d, want] : std::vector<std::pair<u32, u32>>{{0x7FFF, 0xFFFFFF}, {0x7FFE, 0xFFFC00}}) {
    w16(c->io, 0x354, d);
    vc_3d_clear(c.get());
    EXPECT_EQ(c->f3.depth[777], want);
  }
  // Rear-plane image: colour from slot 2, depth and fog from slot 3.
  Ctx r = ctx3d();
  r->io[0x242] = 0x93;  // C: texture slot 2
  r->io[0x243] = 0x9B;  // D: texture slot 3
  w16(r->io, 0x60, 0x4000);
  w16(r->io, 0x356, 1);
  w16(r->vram, 0x40000 + 2, 0x801F);
  w16(r->vram, 0x60000 + 2, 0x8123);
  vc_vram_map(r.get());
  vc_3d_clear(r.get());
  EXPECT_EQ(r->f3.color[0], rgb555_to_px(0x1F, 31));
  EXPECT_EQ(r->f3.depth[0], 0x123u * 0x200);
  EXPECT_EQ(r->f3.flags[0], VC_F3_FOG);
  EXPECT_EQ(r->f3.color[1], 0u);

  w16(c->io, 0x60, 0);
  for (int i = 0; i < 32; i++) c->io[0x360 + i] = (u8)(i * 32 > 127 ? 127 : i * 32);
  EXPECT_EQ(vc_p19_fog_density(c.get(), 1023), 0);
  EXPECT_EQ(vc_p19_fog_density(c.get(), 1024), 0);
  EXPECT_EQ(vc_p19_fog_density(c.get(), 2047), 31);
  EXPECT_EQ(vc_p19_fog_density(c.get(), 0x7FFF), 128) << "127 is full fog";
}

// The fog, edge and 3D-over-2D mixes weigh two channels in one word: no
// channel may carry into its neighbour or lose its rounding, at any
// weight, with full channels and with stray high bits in the bytes.
TEST(Vcore3dPost, FogEdgeAndLayerMixesWeighEachChannelOnItsOwn) {
  const auto fog = [](u32 o, u32 F, u32 Fa, u32 b, bool alphaOnly) {
    u32 r = o & 0xFFFFFF;
    if (!alphaOnly) {
      r = 0;
      for (int k = 0; k < 3; k++) r |= ((((F >> (8 * k)) & 63) * b + ((o >> (8 * k)) & 63) * (128 - b)) >> 7) << (8 * k);
    }
    return r | ((Fa * b + ((o >> 24) & 31) * (128 - b)) >> 7) << 24;
  };
  const auto edge = [](u32 own, u32 behind, u32 g) {
    const u32 ba = (behind >> 24) & 31;
    if (!ba) return (own & 0xFFFFFF) | g << 24;
    u32 r = 0;
    for (int k = 0; k < 3; k++)
      r |= ((((own >> (8 * k)) & 63) * (g + 1) + ((behind >> (8 * k)) & 63) * (31 - g)) >> 5) << (8 * k);
    return r | (ba > g ? ba : g) << 24;
  };
  const auto layer = [](u32 a, u32 b, u32 alpha) {
    u32 r = 0;
    for (int k = 0; k < 3; k++)
      r |= ((((a >> (8 * k)) & 63) * (alpha + 1) + ((b >> (8 * k)) & 63) * (31 - alpha) + 16) >> 5) << (8 * k);
    return r;
  };
  const u32 colours[] = {0x00000000u, 0x1F3F3F3Fu, 0x003F003Fu, 0x10003F00u, 0x01010101u, 0x1E202020u,
                         0x0B1F2E3Du, 0xFFFFFFFFu, 0x00C0C0C0u, 0x15FF40BFu};
  for (u32 o : colours)
    for (u32 F : colours) {
      for (u32 b = 0; b <= 128; b++)
        for (bool alphaOnly : {false, true}) {
          const u32 Fa = (F >> 24) & 31;
          ASSERT_EQ(vc_fog_mix(o, F & 0xFFFFFF, Fa, b, alphaOnly), fog(o, F & 0xFFFFFF, Fa, b, alphaOnly))
              << std::hex << o << " " << F << std::dec << " density " << b;
        }
      for (u32 g = 0; g <= 31; g++) {
        ASSERT_EQ(vc_aa_mix(o, F, g), edge(o, F, g)) << std::hex << o << " " << F << std::dec << " weight " << g;
        ASSERT_EQ(vc_blend_3d(o, F, g), layer(o, F, g)) << std::hex << o << " " << F << std::dec << " alpha " << g;
      }
    }
}

TEST(Vcore3dPost, EdgeMarkingAndAntiAliasing) {
  Ctx c = make();
  w32(c->io, 0x350, 5u << 24);
  w16(c->io, 0x354, 0x7FFF);
  vc_3d_clear(c.get());
  // An edge pixel at x = 0 whose ID equals the clear ID is not marked.
  c->f3.flags[0] = VC_F3_EDGE;
  c->f3.opaque_id[0] = 5;
  c->f3.depth[0] = 0xFFFFFF;
  c->f3.color[0] = 0x1F000001;
  // An edge pixel over a background of alpha 0 with coverage 16 keeps its colour with alpha 16.
  const u32 i = 50 * 256 + 50;
  c->f3.flags[i] = VC_F3_EDGE;
  c->f3.opaque_id[i] = 9;
  c->f3.depth[i] = 100;
  c->f3.cov[i] = 16;
  c->f3.color[i] = 0x1F000020;
  w16(c->io, 0x330 + 2, 0x7FFF);
  w16(c->io, 0x60, 0x20);
  vc_3d_post(c.get());
  EXPECT_EQ(c->f3.out[0], 0x1F000001u);
  EXPECT_EQ(c->f3.out[i], rgb555_to_px(0x7FFF, 31));
  w16(c->io, 0x60, 0x20 | 0x10);
  vc_3d_post(c.get());
  EXPECT_EQ(c->f3.out[i], rgb555_to_px(0x7FFF, 16)) << "marked, then g = 16 over alpha 0";
  w16(c->io, 0x60, 0x10);
  vc_3d_post(c.get());
  EXPECT_EQ(c->f3.out[i], 0x10000020u);
}

TEST(Vcore3dTasks, PoolReusesTheLastFinishedWorker) {
  struct Gate {
    pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t cv = PTHREAD_COND_INITIALIZER;
    bool open = false;
    pthread_t who{};
  };
  static Gate g1, g2, g3;
  const auto body = [](void *p) -> void * {
    Gate *g = (Gate *)p;
    pthread_mutex_lock(&g->m);
    g->who = pthread_self();
    while (!g->open) pthread_cond_wait(&g->cv, &g->m);
    pthread_mutex_unlock(&g->m);
    return nullptr;
  };
  const auto open = [](Gate &g) {
    pthread_mutex_lock(&g.m);
    g.open = true;
    pthread_cond_broadcast(&g.cv);
    pthread_mutex_unlock(&g.m);
  };
  vcore_task a, b, d;
  ASSERT_TRUE(vcore_task_start(&a, body, &g1));
  ASSERT_TRUE(vcore_task_start(&b, body, &g2));
  const char *pool = getenv("QZPORT_VCORE_POOL");
  const bool own = pool && pool[0] == '0';
  EXPECT_EQ(vcore_task_done(&a), 0);
  open(g2);
  vcore_task_join(&b);
  open(g1);
  vcore_task_join(&a);
  EXPECT_FALSE(pthread_equal(g1.who, g2.who));
  if (own) {
    EXPECT_EQ(a.thread, nullptr) << "joined and freed";
    return;
  }
  EXPECT_EQ(vcore_task_done(&a), 1);
  vcore_task_join(&a);  // finished: returns at once
  open(g3);
  ASSERT_TRUE(vcore_task_start(&d, body, &g3));
  vcore_task_join(&d);
  EXPECT_TRUE(pthread_equal(g3.who, g1.who)) << "last finished, first reused";
}

TEST(Vcore3dTasks, ForkedChildStartsAfresh) {
#if defined(QZ_TSAN)
  QZ_SANITIZER_SKIP("the thread sanitizer can't start threads in the child of a process that has threads");
#endif
  vcore_task t;
  static std::atomic<int> ran{0};
  const auto body = [](void *) -> void * {
    ran++;
    return nullptr;
  };
  ASSERT_TRUE(vcore_task_start(&t, body, nullptr));
  vcore_task_join(&t);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    vcore_task_forked();
    vcore_task u;
    const int before = ran.load();
    if (!vcore_task_start(&u, body, nullptr)) _exit(2);
    vcore_task_join(&u);
    _exit(ran.load() == before + 1 ? 0 : 3);
  }
  int st = 0;
  ASSERT_EQ(waitpid(pid, &st, 0), pid);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
}

TEST(Vcore3dBands, CountsAndStrips) {
  const char *env = getenv("QZPORT_VCORE_BANDS");
  const std::string v = env ? env : "";
  const int native = vc_band_count(0, 0);
  if (!env || v == "abc") {
    EXPECT_EQ(native, 4);
    EXPECT_EQ(bands_env_set, 0);
    Ctx c = make();
    c->nFactor = 4;
    EXPECT_EQ(vc_band_count(1, 4), 10);
    vc_pool *p = rows_n(c.get(), 3);
    ASSERT_NE(p, nullptr);
    int strips = 0;
    const s32 *b = vc_pool_bounds(p, &strips);
    ASSERT_EQ(strips, 20);
    for (int i = 0; i <= 20; i++) EXPECT_EQ(b[i], i * 768 / 20);
    EXPECT_EQ(b[1], 38);
    EXPECT_EQ(vc_pool_threads(p), 9);
    vc_threads = 0;
    EXPECT_EQ(vc_band_count(0, 0), 1);
    vc_threads = 1;
  } else if (v == "99") {
    EXPECT_EQ(native, 16);
  } else if (v == "3") {
    EXPECT_EQ(vc_band_count(1, 4), 3);
  } else {
    EXPECT_LT(native, 2) << "no pool";
    // No thread is started: the frame renders in one call.
    Ctx c = make();
    full_load(c.get(), 8, 2);
    vcore_render(c.get());
    EXPECT_EQ(c->pool, nullptr);
  }
}

TEST(Vcore3dBands, VcnSetting) {
  const char *env = getenv("VCN");
  const int want = env && std::string(env) == "20" ? 20 : 18;
  EXPECT_EQ(vc_span_bits(), want);
}

TEST(Vcore3dFrame, ThreadsAndBandsGiveIdenticalScreens) {
  u64 first = 0;
  for (int threads : {0, 1})
    for (int bands : {1, 4, 16}) {
      Ctx c = make();
      full_load(c.get());
      vc_threads = threads;
      vc_bands = bands;
      vcore_render(c.get());
      const u64 h = screens_hash(c.get());
      if (!first) first = h;
      EXPECT_EQ(h, first) << threads << " threads, " << bands << " bands";
    }
  // The clear, post and 2D steps on the band pools: the 3D layer and both
  // screens as one band draws them, with 3D on BG0 and without it.
  for (bool bg0 : {true, false}) {
    std::vector<u32> layer, screens;
    for (int bands : {1, 2, 8, 16}) {
      Ctx c = make();
      full_load(c.get());
      if (!bg0) c->io[0] &= ~8u;
      vc_bands = bands;
      vcore_render(c.get());
      std::vector<u32> l(c->f3.out, c->f3.out + VC_PIXELS), sc(c->screen[0], c->screen[0] + VC_PIXELS);
      sc.insert(sc.end(), c->screen[1], c->screen[1] + VC_PIXELS);
      if (layer.empty()) layer = l, screens = sc;
      EXPECT_TRUE(l == layer) << bands << " bands, 3D on BG0 " << bg0;
      EXPECT_TRUE(sc == screens) << bands << " bands, 3D on BG0 " << bg0;
      EXPECT_EQ(c->kept2d, bg0 ? 1 : 0) << bands << " bands";
    }
  }
  vc_threads = 1;
  vc_bands = 4;
  Ctx c = make();
  full_load(c.get());
  vcore_render(c.get());
  int drawn = 0;
  for (u32 i = 0; i < VC_PIXELS; i++) drawn += (c->f3.out[i] >> 24) != 0;
  EXPECT_GT(drawn, 10000) << "the load draws";
}

TEST(Vcore3dFrame, DriverRules) {
  // No swap: the 3D layer stays transparent and BG0 shows the backdrop.
  Ctx c = ctx3d();
  w32(c->io, 0, 0x10000 | 0x100 | 0x8);
  w16(c->io, 0x304, 0x820F);
  w16(c->io, 0x354, 0x7FFF);
  w16(c->pltt, 0, 0x001F);
  Gx g;
  g.attr(31, 1).op(0x20, {0x7C00}).op(0x40, {0}).vtx(-One, One, 0).vtx(One, One, 0).vtx(One, -One, 0);
  set_words(c.get(), g.w);
  vcore_render(c.get());
  EXPECT_EQ(c->screen[0][100 * 256 + 200], six(0x001F));
  // With the swap, the blue triangle covers the upper right; engine A on the lower screen without the top flag.
  g.op(0x50);
  set_words(c.get(), g.w);
  w16(c->io, 0x304, 0x020F);
  vcore_render(c.get());
  EXPECT_EQ(c->screen[1][10 * 256 + 200], rgb555_to_px(0x7C00, 0));
  EXPECT_EQ(c->screen[1][180 * 256 + 10], six(0x001F));
  EXPECT_EQ(c->kept2d, 1);
  // Render again over the kept lines equals a full render.
  std::vector<u32> full(c->screen[1], c->screen[1] + VC_PIXELS);
  memset(c->screen[1], 0, sizeof c->screen[1]);
  vcore_render_again(c.get());
  EXPECT_EQ(std::vector<u32>(c->screen[1], c->screen[1] + VC_PIXELS), full);
  // With capture on: nothing kept, engine B after A, render again renders fully.
  w32(c->io, 0x64, 0x80000000u);
  vcore_render(c.get());
  EXPECT_EQ(c->kept2d, 0);
  vcore_render_again(c.get());
  EXPECT_EQ(c->screen[1][10 * 256 + 200], rgb555_to_px(0x7C00, 0));
  // Threads off: nothing kept either; a supplied engine B picture is copied bit for bit.
  w32(c->io, 0x64, 0);
  std::vector<u32> pic(VC_PIXELS);
  for (u32 i = 0; i < VC_PIXELS; i++) pic[i] = i * 2654435761u & 0x3F3F3F;
  c->picB = pic.data();
  vc_threads = 0;
  vcore_render(c.get());
  vc_threads = 1;
  EXPECT_EQ(c->kept2d, 0);
  EXPECT_EQ(std::vector<u32>(c->screen[0], c->screen[0] + VC_PIXELS), pic);
  c->picB = nullptr;
}

// A frame after a larger one, and one without a swap after one with it:
// nothing left over from the frame before (3D, lists or capture), on every
// path (bands or not, threads or not, capture on or off), the screens and
// the 3D layer those of a fresh context.
TEST(Vcore3dFrame, AFrameDrawsTheSameAfterAnyOther) {
  struct Path {
    int threads, bands;
    bool capture;
  };
  for (const Path &p : {Path{1, 8, false}, Path{1, 1, false}, Path{0, 1, false}, Path{1, 8, true}})
    for (bool swap : {true, false}) {
      vc_threads = p.threads;
      vc_bands = p.bands;
      Ctx fresh = make(), c = make();
      full_load(c.get(), 2048, 1);
      vcore_render(c.get());
      full_load(fresh.get(), 64, 4);
      std::vector<u32> words(fresh->gx, fresh->gx + fresh->gxCount);
      ASSERT_EQ(words[words.size() - 2] & 0xFF, 0x50u);
      if (!swap) words.resize(words.size() - 2);
      for (vcore *v : {fresh.get(), c.get()}) {
        full_load(v, 64, 4);
        set_words(v, words);
        if (p.capture) w32(v->io, 0x64, 0x80000000u | 3u << 20);
        vcore_render(v);
      }
      const std::string at = std::to_string(p.threads) + " threads, " + std::to_string(p.bands) + " bands, capture " +
                             std::to_string(p.capture) + ", swap " + std::to_string(swap);
      EXPECT_TRUE(std::vector<u32>(c->f3.out, c->f3.out + VC_PIXELS) ==
                  std::vector<u32>(fresh->f3.out, fresh->f3.out + VC_PIXELS))
          << at;
      EXPECT_EQ(screens_hash(c.get()), screens_hash(fresh.get())) << at;
      EXPECT_EQ(memcmp(c->vram, fresh->vram, VC_VRAM_SIZE), 0) << at << ": the captured picture";
      if (!swap) {
        EXPECT_TRUE(std::vector<u32>(c->f3.out, c->f3.out + VC_PIXELS) == std::vector<u32>(VC_PIXELS, 0)) << at;
      }
    }
  vc_threads = 1;
  vc_bands = 4;
}

TEST(Vcore3dFrame, PicturesOfThreeDScenes) {
  Ctx c = make();
  full_load(c.get());
  vcore_render(c.get());
  std::vector<u8> rgba(VC_PIXELS * 8);
  vcore_frame_rgba(c.get(), rgba.data());
  EXPECT_EQ(vcore_write_png((PictureFolder("vcore") + "/full_load.png").c_str(), rgba.data(), 256, 384), 0);
}

namespace {

// A frame state with 3D on engine A's BG0 over a grey backdrop; engine B off.
romfix::VcsState scene3d() {
  romfix::VcsState s;
  banks_3d(s.io.data());
  s.Reg16(0, 0x304, 0x820F);
  s.Reg32(0, 0x000, 0x10000 | 0x100 | 0x8);
  s.Pal(0, 0, 0x2108);
  s.Reg16(0, 0x354, 0x7FFF);
  return s;
}

// Loads the state through the capture loader, renders it and writes its picture.
Ctx render_scene(const romfix::VcsState &s, const Gx &g, const char *name) {
  romfix::VcsState t = s;
  t.gx = g.w;
  const romfix::Bytes b = romfix::VcsFromState(t);
  Ctx c = make();
  char msg[128] = "";
  EXPECT_EQ(vcore_load_vcs_mem(c.get(), b.data(), b.size(), msg, sizeof msg), 0) << msg;
  vcore_render(c.get());
  std::vector<u8> rgba(VC_PIXELS * 8);
  vcore_frame_rgba(c.get(), rgba.data());
  EXPECT_EQ(vcore_write_png((PictureFolder("vcore") + "/3d_" + name + ".png").c_str(), rgba.data(), 256, 384), 0);
  return c;
}

u32 px(vcore *c, int x, int y) { return c->screen[0][y * 256 + x]; }
u32 rgb6(u32 r, u32 g, u32 b) { return r | g << 8 | b << 16; }

// A quad from (x0, y0) to (x1, y1) in clip units at depth z.
void quad(Gx &g, s32 x0, s32 y0, s32 x1, s32 y1, s32 z) {
  g.op(0x40, {1}).vtx(x0, y1, z).vtx(x1, y1, z).vtx(x1, y0, z).vtx(x0, y0, z).op(0x41);
}

} // namespace

TEST(Vcore3dEndToEnd, FixtureScenes) {
  {
    // A lit, textured quad strip: emission white, modulated by a red texel.
    romfix::VcsState s = scene3d();
    s.Reg16(0, 0x060, 1);
    for (u32 i = 0; i < 64; i++) s.Vram16(i * 2, 0x801F);
    Gx g;
    g.op(0x2A, {7u << 26 | 1 << 16 | 1 << 17});
    g.attr(31, 1).op(0x40, {3});
    g.op(0x31, {31u << 16 | 31u << 21 | 31u << 26});
    for (int i = 0; i < 6; i++) {
      g.op(0x21, {pack10(0, 0, 511)}).op(0x22, {(u32)(i / 2 * 64) | (u32)(i % 2 * 128) << 16});
      g.vtx(-One / 2 + (i / 2) * One / 2, (i % 2) ? One / 2 : -One / 2, 0);
    }
    g.op(0x41).op(0x50);
    Ctx c = render_scene(s, g, "lit_textured_strip");
    EXPECT_EQ(c->polygonCount, 2u);
    EXPECT_EQ(px(c.get(), 128, 96), rgb6(63, 0, 0)) << "((63 + 1) x (63 + 1) - 1) >> 6 red, 0 green";
    EXPECT_EQ(px(c.get(), 10, 10), vcreg::to6(0x2108));
  }
  {
    // A translucent green quad over an opaque blue one, alpha blending on.
    romfix::VcsState s = scene3d();
    s.Reg16(0, 0x060, 8);
    Gx g;
    g.attr(31, 1).op(0x20, {0x7C00});
    quad(g, -One / 2, -One / 2, One / 2, One / 2, 0);
    g.attr(15, 2).op(0x20, {0x03E0});
    quad(g, -One / 4, -One / 4, One, One, -100);
    g.op(0x50);
    Ctx c = render_scene(s, g, "translucent_quad");
    EXPECT_EQ(px(c.get(), 128, 96), rgb6(0, 31, 31)) << "(16 x 63 + 16 x 0) >> 5 each";
    EXPECT_EQ(px(c.get(), 70, 130), rgb6(0, 0, 63));
  }
  {
    // A shadow volume: a mask behind a white floor marks the stencil, the
    // shadow in front darkens only there.
    romfix::VcsState s = scene3d();
    s.Reg16(0, 0x060, 8);
    Gx g;
    g.attr(31, 1).op(0x20, {0x7FFF});
    quad(g, -One, -One, One, One, 0);
    g.op(0x29, {0xC0 | 3 << 4 | 16u << 16 | 0u << 24}).op(0x20, {0});
    quad(g, -One / 4, -One / 4, One / 4, One / 4, 2000);
    g.op(0x29, {0xC0 | 3 << 4 | 16u << 16 | 5u << 24});
    quad(g, -One / 2, -One / 2, One / 2, One / 2, -2000);
    g.op(0x50, {1});
    Ctx c = render_scene(s, g, "shadow_volume");
    EXPECT_EQ(px(c.get(), 128, 96), rgb6(29, 29, 29)) << "(17 x 0 + 15 x 63) >> 5";
    EXPECT_EQ(px(c.get(), 80, 60), rgb6(63, 63, 63)) << "shadow without the mask";
    EXPECT_EQ(px(c.get(), 5, 5), rgb6(63, 63, 63));
  }
  {
    // Fog of density 64 over a red quad; the clear colour has no fog.
    romfix::VcsState s = scene3d();
    s.Reg16(0, 0x060, 0x80);
    s.Reg32(0, 0x358, 0x7FFF | 31u << 16);
    for (int i = 0; i < 32; i++) s.io[0x360 + i] = 64;
    Gx g;
    g.attr(31, 1, 0x8000).op(0x20, {0x001F});
    quad(g, -One / 2, -One / 2, One / 2, One / 2, 0);
    g.op(0x50);
    Ctx c = render_scene(s, g, "fog");
    EXPECT_EQ(px(c.get(), 128, 96), rgb6(63, 31, 31)) << "(63 x 64 + c x 64) >> 7";
    EXPECT_EQ(px(c.get(), 10, 10), vcreg::to6(0x2108));
  }
  {
    // The rear-plane image: a red ramp from texture slot 2, offset by 8 columns.
    romfix::VcsState s = scene3d();
    s.io[0x242] = 0x93;
    s.io[0x243] = 0x9B;
    s.Reg16(0, 0x060, 0x4000);
    s.Reg16(0, 0x356, 8);
    for (u32 y = 0; y < 256; y++)
      for (u32 x = 0; x < 256; x++) {
        s.Vram16(0x40000 + (y * 256 + x) * 2, (u16)(0x8000 | (x >> 3) | (y >> 3) << 5));
        s.Vram16(0x60000 + (y * 256 + x) * 2, 0x7FFF);
      }
    Gx g;
    g.op(0x50);
    Ctx c = render_scene(s, g, "rear_plane");
    EXPECT_EQ(px(c.get(), 80, 50), rgb6(2 * 11 + 1, 2 * 6 + 1, 0)) << "column 88, row 50";
  }
}
}  // namespace vcore3d_test
