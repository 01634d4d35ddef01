// 3D at N x scale: factors, the frame record, plans and strips, the
// rasteriser's blocks, the post stages, the picture and 2D sameness.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "vcore3d_states.h"
#include "testsupport/temp_folder.h"

using namespace vcstates;

namespace {

// A scene frame: engine A shows BG0 as the 3D layer on the upper screen.
Ctx scene(int scale, int aa = 1) {
  Ctx c = make();
  banks_3d(c->io);
  w32(c->io, 0, 0x10000 | 0x100 | 0x8);
  w16(c->io, 0x304, 0x820F);
  w16(c->io, 0x354, 0x7FFF);
  vcore_set_scale(c.get(), scale);
  vcore_set_aa(c.get(), aa);
  return c;
}

// Clip x, y of a 1x screen position under the identity matrices (w = 4096).
s32 clip_x(int sx) { return sx * 8192 / 256 - One + 16; }
s32 clip_y(int sy) { return One - sy * 8192 / 192 - 16; }

int plan_frame(vcore *c, const Gx &g) {
  set_words(c, g.w);
  if (!vc_n_begin(c)) return -1;
  geometry_stream(c);
  vc_n_plan(c);
  return (int)c->polygonCount;
}

u32 rgba(u32 c6) {
  const u32 q = c6 & 0x3F3F3F;
  return q << 2 | ((q >> 4) & 0x030303) | 0xFF000000u;
}

} // namespace

TEST(VcoreNScale, FactorTable) {
  struct Case {
    int scale, aa, N, k, d;
  };
  const Case cases[] = {{3, 2, 6, 2, 3}, {5, 2, 5, 1, 5}, {2, 4, 8, 4, 2}, {1, 1, 1, 1, 1}, {0, 1, 1, 1, 1},
                        {12, 1, 8, 1, 8}, {4, 3, 8, 2, 4}, {8, 4, 8, 1, 8}, {3, 4, 6, 2, 3}};
  for (const Case &t : cases) {
    Ctx c = make();
    vcore_set_scale(c.get(), t.scale);
    vcore_set_aa(c.get(), t.aa);
    EXPECT_EQ(c->nFactor, t.N) << t.scale << "," << t.aa;
    EXPECT_EQ(c->nAa, t.k) << t.scale << "," << t.aa;
    EXPECT_EQ(vcore_get_scale(c.get()), t.d) << t.scale << "," << t.aa;
    EXPECT_EQ(vcore_get_aa(c.get()), t.k);
    EXPECT_EQ(vcore_aa_limit(t.scale, t.aa), t.k) << t.scale << "," << t.aa;
  }
  Ctx c = make();
  EXPECT_EQ(vcore_get_scale(c.get()), 1);
  EXPECT_EQ(vcore_get_aa(c.get()), 1);
}

TEST(VcoreNScale, RecordLifetime) {
  Ctx c = scene(3, 2);
  ASSERT_EQ(vc_n_begin(c.get()), 1);
  vc_nframe *f = c->nframe;
  EXPECT_EQ(f->W, 1536);
  EXPECT_EQ(f->H, 1152);
  EXPECT_EQ(f->picW, 768);
  EXPECT_EQ(f->screenH, 576);
  f->pictureValid = f->layerValid = 1;
  ASSERT_EQ(vc_n_begin(c.get()), 1);
  EXPECT_EQ(c->nframe, f) << "reused while N and k stay";
  EXPECT_EQ(f->pictureValid, 0);
  EXPECT_EQ(f->layerValid, 0);
  EXPECT_EQ(vcore_picture(c.get(), nullptr, nullptr), nullptr) << "not valid yet";
  vcore_set_scale(c.get(), 1);
  vcore_set_aa(c.get(), 1);
  if (vc_npath_env()) {
    EXPECT_NE(c->nframe, nullptr) << "kept with QZPORT_VCORE_NPATH";
  } else {
    EXPECT_EQ(c->nframe, nullptr);
  }
  // At N = 1 the picture is null unless the path is forced.
  Ctx n1 = scene(1);
  vcore_render(n1.get());
  EXPECT_EQ(vcore_picture(n1.get(), nullptr, nullptr) != nullptr, vc_npath_env() == 1);
  n1->forceN = 1;
  vcore_render(n1.get());
  int w = 0, h = 0;
  ASSERT_NE(vcore_picture(n1.get(), &w, &h), nullptr);
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 384);
}

TEST(VcoreNPlan, DotsLinesAndWireFrames) {
  // A single dot at 1x (10, 20), N = 4, dot fine off: a 4 x 4 block at (40, 80).
  Ctx c = scene(4);
  Gx g;
  g.attr(31, 1, 0x2000).op(0x40, {0});
  g.vtx(clip_x(10), clip_y(20), 0).vtx(clip_x(10) + 1, clip_y(20), 0).vtx(clip_x(10), clip_y(20) - 1, 0);
  g.op(0x41).op(0x50);
  ASSERT_EQ(plan_frame(c.get(), g), 1);
  const VC_NPlan &dot = c->nframe->plans[0];
  EXPECT_EQ(dot.kind, 3);
  EXPECT_EQ(dot.bx, 40);
  EXPECT_EQ(dot.by, 80);
  EXPECT_EQ(dot.bsize, 4);
  EXPECT_EQ(dot.firstRow, 80);
  EXPECT_EQ(dot.lastRow, 83);
  // Drawn: the block and nothing beside it.
  vc_n_clear(c.get());
  vc_n_raster_rows(c.get(), 0, c->nframe->H);
  const vc_nframe *f = c->nframe;
  EXPECT_EQ(f->color[80 * f->W + 40] >> 24, 31u);
  EXPECT_EQ(f->color[83 * f->W + 43] >> 24, 31u);
  EXPECT_EQ(f->color[84 * f->W + 43] >> 24, 0u);
  EXPECT_EQ(f->color[83 * f->W + 44] >> 24, 0u);

  // Collinear vertices with line thin off: the 1x grid, each pixel N x N.
  Gx l;
  l.attr(31, 1).op(0x40, {0}).vtx(clip_x(10), clip_y(10), 0).vtx(clip_x(50), clip_y(10), 0).vtx(clip_x(90), clip_y(10), 0);
  l.op(0x41).op(0x50);
  ASSERT_EQ(plan_frame(c.get(), l), 1);
  EXPECT_EQ(c->nframe->plans[0].kind, 2);
  EXPECT_EQ(c->nframe->plans[0].m, 4);
  EXPECT_EQ(c->nframe->plans[0].sp.W, 256);

  // A wire-frame at k = 2 with line thin on: drawn at N / 2, pixels of 2 x 2.
  Ctx w = scene(2, 2);
  vcore_set_options(w.get(), 0, 1, 0);
  Gx wf;
  wf.attr(0, 1).op(0x40, {0}).vtx(clip_x(10), clip_y(10), 0).vtx(clip_x(100), clip_y(15), 0).vtx(clip_x(40), clip_y(90), 0);
  wf.op(0x41).op(0x50);
  ASSERT_EQ(plan_frame(w.get(), wf), 1);
  EXPECT_EQ(w->nframe->plans[0].kind, 2);
  EXPECT_EQ(w->nframe->plans[0].m, 2);
  EXPECT_EQ(w->nframe->plans[0].sp.W, 512);
  EXPECT_EQ(w->nframe->plans[0].alpha, 31);
  // The same triangle filled: a whole polygon on the N x grid.
  Gx t;
  t.attr(31, 1).op(0x40, {0}).vtx(clip_x(10), clip_y(10), 0).vtx(clip_x(100), clip_y(15), 0).vtx(clip_x(40), clip_y(90), 0);
  t.op(0x41).op(0x50);
  ASSERT_EQ(plan_frame(w.get(), t), 1);
  EXPECT_EQ(w->nframe->plans[0].kind, 1);
  EXPECT_EQ(w->nframe->plans[0].sp.W, 1024);
}

TEST(VcoreNPlan, StripsFollowCost) {
  // No polygons: every row costs 1, the strips are equal.
  Ctx c = scene(4);
  Gx g;
  g.op(0x50);
  ASSERT_EQ(plan_frame(c.get(), g), 0);
  s32 b[9];
  vc_n_plan_strips(c.get(), 8, b);
  for (int j = 0; j <= 8; j++) EXPECT_EQ(b[j], j * 768 / 8);

  // 2,048 full-width polygons at N = 8: the costs pass 2^31, the boundaries
  // equal a brute-force 64-bit reference.
  Ctx n8 = scene(8);
  ASSERT_EQ(vc_n_begin(n8.get()), 1);
  vc_nframe *f = n8->nframe;
  n8->polygonCount = VC_MAX_POLYGONS;
  for (int i = 0; i < (int)VC_MAX_POLYGONS; i++) {
    VC_NPlan &p = f->plans[i];
    p.kind = 1;
    p.firstRow = i % 64;
    p.lastRow = f->H - 1 - (i * 7) % 64;
    p.xStart = 0;
    p.xEnd = f->W;
  }
  const int S = 32;
  s32 got[S + 1];
  vc_n_plan_strips(n8.get(), S, got);
  std::vector<s64> cost((size_t)f->H, 1);
  for (int i = 0; i < (int)VC_MAX_POLYGONS; i++)
    for (int r = f->plans[i].firstRow; r <= f->plans[i].lastRow; r++) cost[(size_t)r] += 6 + f->W / 2;
  s64 total = 0;
  for (s64 v : cost) total += v;
  EXPECT_GT(total, (s64)1 << 31);
  s32 want[S + 1];
  want[0] = 0, want[S] = f->H;
  for (int j = 1; j < S; j++) {
    s64 run = 0;
    int r = 0;
    for (; r < f->H; r++) {
      run += cost[(size_t)r];
      if (r >= want[j - 1] && (long double)run > (long double)j * (long double)total / S) break;
    }
    want[j] = r;
  }
  for (int j = 0; j <= S; j++) EXPECT_EQ(got[j], want[j]) << j;
}

TEST(VcoreNRaster, SupersamplesShareOneShadePerPixel) {
  // N = 4, k = 2: a Gouraud triangle sloping in depth; every 2 x 2 block of
  // samples inside has one colour, and the depths differ within blocks.
  Ctx c = scene(2, 2);
  Gx g;
  g.attr(31, 1).op(0x40, {0});
  g.op(0x20, {0x001F}).vtx(clip_x(20), clip_y(20), -2000);
  g.op(0x20, {0x03E0}).vtx(clip_x(200), clip_y(30), 0);
  g.op(0x20, {0x7C00}).vtx(clip_x(60), clip_y(170), 2000);
  g.op(0x41).op(0x50);
  ASSERT_EQ(plan_frame(c.get(), g), 1);
  vc_n_clear(c.get());
  vc_n_raster_rows(c.get(), 0, c->nframe->H);
  const vc_nframe *f = c->nframe;
  int blocks = 0, depthsDiffer = 0;
  for (int by = 100; by < 300; by += 2)
    for (int bx = 100; bx < 400; bx += 2) {
      const u32 i = (u32)by * (u32)f->W + (u32)bx;
      const u32 q[4] = {i, i + 1, i + (u32)f->W, i + (u32)f->W + 1};
      bool all = true;
      for (u32 j : q) all &= (f->color[j] >> 24) == 31;
      if (!all) continue;
      blocks++;
      for (u32 j : q) EXPECT_EQ(f->color[j], f->color[i]) << bx << "," << by;
      depthsDiffer += f->depth[q[0]] != f->depth[q[3]];
    }
  EXPECT_GT(blocks, 1000);
  EXPECT_GT(depthsDiffer, blocks / 2);
}

TEST(VcoreNRaster, TextureSmoothing) {
  // An 8 x 8 A5I3 texture whose row 0 holds, at texel 1, colour 1 (red) at
  // alpha 31; at texel 2, colour 2 (green) at alpha 0; at texel 3, colour 3
  // (blue) at alpha 15. A white quad's vertices share one texture coordinate
  // (s, 8) in 16ths, so every pixel samples the same point: u = s - 8 picks
  // texels u >> 4 and the next, weighted 16 - (u & 15) and u & 15; row 1
  // weighs 0. Alpha formats weigh colours by alpha, alpha rounds (sum + 128)
  // >> 8, and modulating by white keeps both. A clear nearest texel leaves
  // the pixel undrawn (0, the clear colour).
  const u32 red = 63, blue = 63u << 16;
  struct Case {
    int scale, aa, filter;
    s32 s;
    u32 want;
    const char *what;
  };
  const Case cases[] = {
      {2, 1, 1, 32, red | 16u << 24, "halfway from opaque to clear: the opaque colour at half alpha"},
      {2, 1, 0, 32, 0, "filter off: the nearest texel is clear"},
      {1, 2, 1, 32, 0, "k = N = 2: no smoothing"},
      {1, 4, 1, 32, 0, "k = N = 4: no smoothing"},
      {2, 2, 1, 32, red | 16u << 24, "k = 2 < N = 4: smoothed once per block"},
      {2, 1, 1, 28, red | 23u << 24, "a quarter of the way: (192 x 31 + 128) >> 8"},
      {2, 1, 0, 28, red | 31u << 24, "filter off: the nearest texel is opaque"},
      {2, 1, 1, 48, blue | 8u << 24, "halfway from alpha 0 to 15: 8, the colour of the visible one"},
      {1, 2, 1, 48, blue | 15u << 24, "k = N: the nearest texel's alpha"},
  };
  for (const Case &t : cases) {
    SCOPED_TRACE(t.what);
    Ctx c = scene(t.scale, t.aa);
    w16(c->io, 0x060, 0x1);  // texture mapping on, blending off
    vcore_set_filter(c.get(), t.filter);
    c->vram[1] = 1 | 31 << 3;
    c->vram[2] = 2;
    c->vram[3] = 3 | 15 << 3;
    w16(c->vram, 0x80000 + 2, 0x001F);
    w16(c->vram, 0x80000 + 4, 0x03E0);
    w16(c->vram, 0x80000 + 6, 0x7C00);
    vc_vram_map(c.get());
    Gx g;
    g.op(0x2A, {6u << 26}).op(0x2B, {0}).attr(31, 1).op(0x40, {1}).op(0x20, {0x7FFF});
    g.op(0x22, {(u32)t.s | 8u << 16});
    g.vtx(clip_x(40), clip_y(40), 0).vtx(clip_x(40), clip_y(150), 0);
    g.vtx(clip_x(200), clip_y(150), 0).vtx(clip_x(200), clip_y(40), 0);
    g.op(0x41).op(0x50);
    ASSERT_EQ(plan_frame(c.get(), g), 1);
    vc_n_clear(c.get());
    vc_n_raster_rows(c.get(), 0, c->nframe->H);
    const vc_nframe *f = c->nframe;
    ASSERT_EQ(f->N, t.scale * t.aa);
    for (auto [x, y] : {std::pair{120, 96}, std::pair{50, 45}, std::pair{190, 140}}) {
      const int n = f->N;
      EXPECT_EQ(f->color[(size_t)(y * n) * f->W + (size_t)(x * n)], t.want) << x << "," << y;
    }
  }
}

TEST(VcoreNPost, OutlineGrowsInward) {
  struct Case {
    int edgeFine, scale, aa, thickEnd;
  };
  // Edge fine off, N = 4, k = 1: 3 pixels inward; edge fine on at k = 2: 1.
  for (const Case t : {Case{0, 4, 1, 3}, Case{1, 2, 2, 1}, Case{0, 2, 2, 3}}) {
    Ctx c = scene(t.scale, t.aa);
    vcore_set_options(c.get(), 0, 0, t.edgeFine);
    ASSERT_EQ(vc_n_begin(c.get()), 1);
    vc_nframe *f = c->nframe;
    w16(c->io, 0x332, 0x001F);  // polygon IDs 8-15
    f->disp3d = 0x20;
    vc_n_clear(c.get());
    // A square of polygon 8 at depth 100 over the clear plane.
    for (int y = 100; y < 200; y++)
      for (int x = 100; x < 200; x++) {
        const size_t i = (size_t)y * f->W + x;
        f->opaque_id[i] = 8;
        f->depth[i] = 100;
        f->color[i] = 0x3F3F3F | 31u << 24;
        f->flags[i] = VC_F3_WRITTEN | VC_F3_EDGE;
      }
    vc_n_post(c.get());
    const u32 edge = rgb555_to_px(0x001F, 31);
    for (int s = 0; s <= t.thickEnd; s++) EXPECT_EQ(f->out[150 * f->W + 100 + s], edge) << s;
    EXPECT_EQ(f->out[150 * f->W + 101 + t.thickEnd], 0x3F3F3Fu | 31u << 24);
    EXPECT_EQ(f->marked[150 * f->W + 100], 1);
    EXPECT_EQ(f->thick[150 * f->W + 101], t.thickEnd >= 1 ? 1 : 0);
  }
}

TEST(VcoreNPost, SmoothEdgeWeights) {
  // N = 3, k = 1, smooth edges: the pixel 3 steps inward of a marked pixel
  // of coverage 0 takes weight 32; coverage 31 gives 0.
  for (const int cov : {0, 31}) {
    Ctx c = scene(3);
    vcore_set_edge_aa(c.get(), 1);
    ASSERT_EQ(vc_n_begin(c.get()), 1);
    vc_nframe *f = c->nframe;
    f->disp3d = 0x20;
    vc_n_clear(c.get());
    for (int y = 100; y < 200; y++)
      for (int x = 100; x < 200; x++) {
        const size_t i = (size_t)y * f->W + x;
        f->opaque_id[i] = 8, f->depth[i] = 100, f->flags[i] = VC_F3_WRITTEN | VC_F3_EDGE;
        f->cov[i] = (u8)cov;
      }
    vc_n_post_begin(c.get());
    vc_n_post_rows(c.get(), 0, 0, f->H);
    vc_n_post_rows(c.get(), 1, 0, f->H);
    EXPECT_EQ(f->thick[150 * f->W + 102], 1);
    EXPECT_EQ(f->weight[150 * f->W + 103], cov ? 0 : 32) << cov;
  }
}

TEST(VcoreNPost, FogTableFollowsItsRegisters) {
  Ctx c = scene(2);
  ASSERT_EQ(vc_n_begin(c.get()), 1);
  vc_nframe *f = c->nframe;
  f->disp3d = 0x80;
  for (int i = 0; i < 32; i++) c->io[0x360 + i] = (u8)(i * 4);
  vc_n_post_begin(c.get());
  ASSERT_NE(f->fog, nullptr);
  EXPECT_EQ(f->fog[0x7FFF], vc_p19_fog_density(c.get(), 0x7FFF));
  const u8 was = f->fog[0x7FFF];
  f->fog[0x7FFF] = 1;  // a rebuild puts it back
  w32(c->io, 0x358, 0x7C1F | 20 << 16);  // FOG_COLOR only
  vc_n_post_begin(c.get());
  EXPECT_EQ(f->fog[0x7FFF], 1) << "no rebuild for the fog colour";
  c->io[0x37F] = 100;
  vc_n_post_begin(c.get());
  EXPECT_NE(f->fog[0x7FFF], 1) << "one table byte rebuilds";
  EXPECT_EQ(f->fog[0x7FFF], vc_p19_fog_density(c.get(), 0x7FFF));
  EXPECT_NE(f->fog[0x7FFF], was);
}

namespace {

// Engine A's line 0 kept with only the 3D layer in front of a black backdrop.
void kept_line(vcore *c) {
  vc_line &lb = c->keep[0];
  memset(&lb, 0, sizeof lb);
  memset(lb.win, 0x3F, sizeof lb.win);
  lb.has3d = 1;
  lb.drawn[0] = 1;
}

// What engine A composes for one 3D pixel over the backdrop.
u32 composed(vcore *c, u32 px) {
  vc_line lb = c->keep[0];
  for (u32 &v : lb.layer3d) v = (px & 0x1F000000u) ? px : 0;
  vc_compose_line(c, 0, 0, &lb);
  return rgba(lb.out[0]);
}

} // namespace

TEST(VcoreNPicture, SampleAveraging) {
  // k = 2: samples (red 63, alpha 31) twice and alpha 0 twice give red 63 alpha 16.
  Ctx c = scene(1, 2);
  ASSERT_EQ(vc_n_begin(c.get()), 1);
  vc_nframe *f = c->nframe;
  ASSERT_EQ(f->k, 2);
  ASSERT_EQ(f->d, 1);
  kept_line(c.get());
  const u32 red = 63 | 31u << 24, zeroAlpha = 0x00101010;
  f->out[0] = red, f->out[1] = zeroAlpha, f->out[f->W] = zeroAlpha, f->out[f->W + 1] = red;
  // Column 1: alpha 0 everywhere but not equal, D = 0.
  f->out[2] = 0x00000001, f->out[3] = 0x00000002, f->out[f->W + 2] = 0, f->out[f->W + 3] = 0;
  // Column 2: four equal samples are copied.
  const u32 grey = 0x202020 | 31u << 24;
  f->out[4] = f->out[5] = f->out[f->W + 4] = f->out[f->W + 5] = grey;
  vc_n_picture_rows(c.get(), 0, 0, 1);
  EXPECT_EQ(f->picture[0], composed(c.get(), 63 | 16u << 24));
  EXPECT_EQ(f->picture[1], composed(c.get(), 0));
  EXPECT_EQ(f->picture[2], composed(c.get(), grey));
}

TEST(VcoreNPicture, ScrollWrapsAtTwiceTheLayer) {
  // BG0 scroll 300 at d = 2: columns 0-211 show no 3D, 212-255 show 3D columns 0-87.
  Ctx c = scene(2);
  ASSERT_EQ(vc_n_begin(c.get()), 1);
  vc_nframe *f = c->nframe;
  kept_line(c.get());
  w16(c->io, 0x010, 300);
  for (int r = 0; r < 2; r++)
    for (int x = 0; x < f->W; x++) f->out[(size_t)r * f->W + x] = (u32)(x & 63) | (u32)((x >> 6) & 63) << 8 | 31u << 24;
  vc_n_picture_rows(c.get(), 0, 0, 1);
  const u32 none = composed(c.get(), 0);
  for (int m : {0, 100, 211})
    for (int b = 0; b < 2; b++) EXPECT_EQ(f->picture[2 * m + b], none) << m;
  for (int m : {212, 230, 255})
    for (int b = 0; b < 2; b++) {
      const int col = 2 * (m - 212) + b;
      EXPECT_EQ(f->picture[2 * m + b], composed(c.get(), f->out[col])) << m << "," << b;
      EXPECT_EQ(f->picture[f->picW + 2 * m + b], composed(c.get(), f->out[f->W + col])) << "sub-row 1";
    }
}

TEST(VcoreNFrame, FullLoadPictures) {
  // The full 3D load at N = 4 and at 2 x 2 supersampling, as PNG pictures.
  const std::string pictures = PictureFolder("vcore");
  Ctx n1 = make();
  full_load(n1.get());
  vcore_render(n1.get());
  for (auto [scale, aa] : {std::pair{4, 1}, std::pair{2, 2}}) {
    Ctx c = make();
    full_load(c.get());
    vcore_set_scale(c.get(), scale);
    vcore_set_aa(c.get(), aa);
    vcore_render(c.get());
    int w = 0, h = 0;
    const u32 *p = vcore_picture(c.get(), &w, &h);
    ASSERT_NE(p, nullptr);
    const int d = w / 256;
    EXPECT_EQ(h, 384 * d);
    // Engine B's screen (lower) is the 1x picture widened.
    for (int y : {0, 100, 191})
      for (int x : {0, 77, 255})
        EXPECT_EQ(p[(size_t)(192 * d + y * d) * w + (size_t)x * d], rgba(n1->screen[1][y * 256 + x])) << x << "," << y;
    // The 3D draws: many pixels of the upper screen differ from the backdrop.
    int drawn = 0;
    for (int i = 0; i < w * 192 * d; i += 7) drawn += p[i] != p[0];
    EXPECT_GT(drawn, w * 192 * d / 7 / 4);
    const std::string name =
        pictures + "/full_load_n" + std::to_string(scale * aa) + "_k" + std::to_string(aa) + ".png";
    EXPECT_EQ(vcore_write_png(name.c_str(), (const u8 *)p, w, h), 0);
  }
}

TEST(VcoreNFrame, BandsDrawTheOnePassPicture) {
  // The full load at every scale and supersampling on bands, the picture
  // equal to the one drawn without threads (at 4 x 4 samples a strip that
  // began inside a block shaded that block again at its own first row).
  const int threads = vc_threads, bands = vc_bands;
  for (auto [scale, aa] : {std::pair{4, 1}, std::pair{2, 2}, std::pair{2, 4}}) {
    std::vector<u32> pic[2];
    for (int on = 0; on < 2; on++) {
      Ctx c = make();
      full_load(c.get());
      vcore_set_scale(c.get(), scale);
      vcore_set_aa(c.get(), aa);
      vc_threads = on, vc_bands = on ? 8 : 1;
      vcore_render(c.get());
      int w = 0, h = 0;
      const u32 *p = vcore_picture(c.get(), &w, &h);
      ASSERT_NE(p, nullptr);
      pic[on].assign(p, p + (size_t)w * (size_t)h);
    }
    vc_threads = threads, vc_bands = bands;
    size_t differ = 0;
    for (size_t i = 0; i < pic[0].size(); i++) differ += pic[0][i] != pic[1][i];
    EXPECT_EQ(differ, 0u) << scale << " x " << aa;
  }
}

TEST(VcoreNSame, EngineStates) {
  Ctx a = scene(1), b = scene(1);
  const romfix::VcsState s = busy_state();
  for (vcore *c : {a.get(), b.get()}) {
    memcpy(c->io, s.io.data(), VC_IO_SIZE);
    memcpy(c->iob, s.iob.data(), VC_IOB_SIZE);
    memcpy(c->vram, s.vram.data(), VC_VRAM_SIZE);
    memcpy(c->pltt, s.pltt.data(), VC_PLTT_SIZE);
    memcpy(c->oam, s.oam.data(), VC_OAM_SIZE);
  }
  vc_vram_map(a.get());
  EXPECT_EQ(vc_2d_same(a.get(), b.get(), 0), 1);
  EXPECT_EQ(vc_2d_same(a.get(), b.get(), 1), 1);
  // A palette entry of engine B: B differs, A does not.
  b->pltt[0x400 + 6] ^= 1;
  EXPECT_EQ(vc_2d_same(a.get(), b.get(), 1), 0);
  EXPECT_EQ(vc_2d_same(a.get(), b.get(), 0), 1);
  b->pltt[0x400 + 6] ^= 1;
  // A bank no view maps does not count.
  int unmapped = -1;
  for (int bank = 0; bank < 9 && unmapped < 0; bank++) {
    const u8 cnt = a->io[0x240 + bank + (bank >= 7 ? 1 : 0)];
    if (!(cnt & 0x80)) unmapped = bank;
  }
  ASSERT_GE(unmapped, 0);
  b->vram[vc_bank_offset[unmapped] + 5] ^= 0xFF;
  EXPECT_EQ(vc_2d_same(a.get(), b.get(), 0), 1);
  EXPECT_EQ(vc_2d_same(a.get(), b.get(), 1), 1);
  b->vram[vc_bank_offset[unmapped] + 5] ^= 0xFF;
  // Engine A in VRAM display mode sees its displayed bank (D: bits 18-19 = 3).
  w32(a->io, 0, (vcreg::reg32(a.get(), 0, 0) & ~0xF0000u) | 2u << 16 | 3u << 18);
  w32(b->io, 0, vcreg::reg32(a.get(), 0, 0));
  a->io[0x243] = b->io[0x243] = 0;  // bank D off: no view maps it
  vc_vram_map(a.get());
  EXPECT_EQ(vc_2d_same(a.get(), b.get(), 0), 1);
  b->vram[vc_bank_offset[3] + 0x100] ^= 0xFF;
  EXPECT_EQ(vc_2d_same(a.get(), b.get(), 0), 0);
  EXPECT_EQ(vc_2d_same(a.get(), b.get(), 1), 1);
}
