// The exact 3D path on llvmpipe: small synthetic frames drawn by the
// software core and by the GPU (preparation, pass R, pass P, read-back)
// must give the same 3D layer word for word at 1x.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "gpu/gpu.h"
#include "gpu/gpu_data.h"
#include "gpu/gpu_program.h"
#include "gpu/gpu_texdata.h"
#include "vcore/vcore3d.h"
#include "video/soft/tests/vcore3d_states.h"
#include "testsupport/capture.h"
#include "gl_context.h"
#include "raster_scenes.h"

// Its own scope: the cases of a test program compile in batches.
namespace gpu_raster_gl {
namespace {

using vcstates::Gx;
using vcstates::One;

SDL_Window *sWin;
SDL_GLContext sCtx;
std::map<std::pair<int, int>, Gpu *> sGpus;

void *Loader(const char *name) { return SDL_GL_GetProcAddress(name); }

// One renderer per (N, aa) for the whole program: llvmpipe compiles slowly.
Gpu *Renderer(int n, int aa) {
  Gpu *&g = sGpus[{n, aa}];
  if (!g) {
    char msg[1024] = {};
    g = gpu_create(Loader, 1, n, aa, msg, sizeof msg);
    EXPECT_NE(g, nullptr) << msg;
  }
  return g;
}

class GpuRaster : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(gputest::OpenWindow("gpu raster tests", &sWin, &sCtx)); }
  static void TearDownTestSuite() {
    for (auto &e : sGpus) gpu_destroy(e.second);
    sGpus.clear();
    gputest::CloseWindow(sWin, sCtx);
  }
};

using namespace gpuscenes;


// Draws a scene both ways; returns the differing 3D-layer words.
int Compare(Gpu *g, const Scene &s, bool checkCov, std::string *first, std::vector<u32> *layer = nullptr) {
  vcstates::Ctx c = Words(s.disp3d, s.build, s.swap);
  vc_vram_map(c.get());
  vc_3d_frame(c.get());
  std::vector<u32> out(VC_PIXELS), samp(4 * VC_PIXELS);
  EXPECT_EQ(gpu_render_3d(g, c.get()), 0) << s.name;
  gpu_read_3d(g, out.data(), samp.data());
  const VC_Frame3D &f = c->f3;
  if (layer) layer->assign(f.out, f.out + VC_PIXELS);
  int drawn = 0;
  for (u32 i = 0; i < VC_PIXELS; i++) drawn += (f.flags[i] & VC_F3_WRITTEN) != 0;
  EXPECT_EQ(drawn > 0, c->polygonCount > 0) << s.name;
  int bad = 0;
  for (u32 i = 0; i < VC_PIXELS; i++) {
    const u32 w1 = samp[4 * i + 1];
    const bool same = out[i] == f.out[i] && samp[4 * i] == f.depth[i] && samp[4 * i + 2] == f.color[i] &&
                      (w1 & 63) == f.opaque_id[i] && ((w1 >> 16) & 0x1F) == f.flags[i] &&
                      (!checkCov || (w1 >> 24) == f.cov[i]);
    if (same) continue;
    if (!bad++ && first) {
      char b[256];
      snprintf(b, sizeof b,
               "(%u, %u): layer gpu %08x cpu %08x, depth %06x %06x, colour %08x %08x, id %u %u, flags %x %x, "
               "cov %u %u",
               i % VC_W, i / VC_W, out[i], f.out[i], samp[4 * i], f.depth[i], samp[4 * i + 2], f.color[i], w1 & 63,
               f.opaque_id[i], (w1 >> 16) & 0x1F, f.flags[i], w1 >> 24, f.cov[i]);
      *first = b;
    }
  }
  return bad;
}

// The software core's samples resolved into the 3D layer: equal samples
// stay, else the alpha-weighted mean.
std::vector<u32> Resolve(const vc_nframe *f) {
  const int k = f->k, W = f->W / k, H = f->H / k;
  std::vector<u32> out((size_t)W * H);
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      const u32 *s0 = f->out + (size_t)y * k * f->W + (size_t)x * k;
      bool same = true;
      u32 D = 0, ch[3] = {0, 0, 0};
      for (int j = 0; j < k; j++)
        for (int i = 0; i < k; i++) {
          const u32 v = s0[(size_t)j * f->W + i], a = (v >> 24) & 31;
          same = same && v == s0[0];
          D += a;
          for (int q = 0; q < 3; q++) ch[q] += ((v >> (8 * q)) & 63) * a;
        }
      u32 r = 0;
      if (same) r = s0[0];
      else if (D) {
        for (int q = 0; q < 3; q++) r |= ((ch[q] + D / 2) / D) << (8 * q);
        r |= ((D + (u32)(k * k) / 2) / (u32)(k * k)) << 24;
      }
      out[(size_t)y * W + x] = r;
    }
  return out;
}


TEST_F(GpuRaster, MatchesTheSoftwareCoreAtOneTimes) {
  Gpu *g = Renderer(1, 1);
  ASSERT_NE(g, nullptr);
  for (const Scene &s : Scenes()) {
    std::string first;
    std::vector<u32> cpu;
    EXPECT_EQ(Compare(g, s, (s.disp3d & 0x10) != 0, &first, &cpu), 0) << s.name << ": " << first;
    Png(("r1_" + std::string(s.name) + ".png").c_str(), cpu, VC_W, VC_H);
  }
}

TEST_F(GpuRaster, FullLoadMatches) {
  Gpu *g = Renderer(1, 1);
  ASSERT_NE(g, nullptr);
  vcstates::Ctx c = vcstates::make();
  vcstates::full_load(c.get(), 64, 6);
  vc_vram_map(c.get());
  vc_3d_frame(c.get());
  std::vector<u32> out(VC_PIXELS);
  ASSERT_EQ(gpu_render_3d(g, c.get()), 0);
  gpu_read_3d(g, out.data(), nullptr);
  int bad = 0;
  for (u32 i = 0; i < VC_PIXELS; i++) bad += out[i] != c->f3.out[i];
  Png("gpu_full_load.png", out, VC_W, VC_H);
  EXPECT_EQ(bad, 0);
}

// A new renderer's very first frame is a textured one: no image made or
// filled while the frame's tables are bound (the clear image is made on the
// first frame) may take a table's unit.
TEST_F(GpuRaster, ANewRenderersFirstTexturedFrameMatches) {
  vcstates::Ctx c = vcstates::make();
  vcstates::full_load(c.get(), 48, 6);
  vc_vram_map(c.get());
  vc_3d_frame(c.get());
  int textured = 0;
  for (u32 i = 0; i < VC_PIXELS; i++) textured += (c->f3.flags[i] & VC_F3_WRITTEN) != 0;
  ASSERT_GT(textured, 1000);
  for (int aa : {1, 2}) {
    char msg[1024] = {};
    Gpu *g = gpu_create(Loader, 1, 1, aa, msg, sizeof msg);
    ASSERT_NE(g, nullptr) << msg;
    std::vector<u32> first(VC_PIXELS), again(VC_PIXELS);
    EXPECT_EQ(gpu_render_3d(g, c.get()), 0);
    gpu_read_3d(g, first.data(), nullptr);
    EXPECT_EQ(gpu_render_3d(g, c.get()), 0);
    gpu_read_3d(g, again.data(), nullptr);
    gpu_destroy(g);
    // With four samples the software core's 1x words are no reference; the
    // second frame is.
    const std::vector<u32> want = aa == 1 ? std::vector<u32>(c->f3.out, c->f3.out + VC_PIXELS) : again;
    int bad = 0;
    u32 at = 0;
    for (u32 i = 0; i < VC_PIXELS; i++)
      if (first[i] != want[i] && !bad++) at = i;
    EXPECT_EQ(bad, 0) << "aa " << aa << ", first at (" << at % VC_W << ", " << at / VC_W << "): gpu " << std::hex
                      << first[at] << " want " << want[at];
    if (aa == 1) {
      EXPECT_EQ(again, want) << "the second frame";
      Png("gpu_first_frame.png", first, VC_W, VC_H);
    }
  }
}

// A scene through the software core's N x path, resolved, against the GPU.
int CompareScaled(Gpu *g, const Scene &s, int n, int aa) {
  if (!g) return -1;
  vcstates::Ctx c = Words(s.disp3d, s.build, s.swap);
  vcore_set_scale(c.get(), n);
  vcore_set_aa(c.get(), aa);
  EXPECT_TRUE(vc_n_begin(c.get()));
  vc_vram_map(c.get());
  frame_3d_n(c.get(), 0);
  const std::vector<u32> ref = Resolve(c->nframe);
  std::vector<u32> out(ref.size());
  EXPECT_EQ(gpu_render_3d(g, c.get()), 0) << s.name;
  gpu_read_3d(g, out.data(), nullptr);
  int bad = 0;
  for (size_t i = 0; i < out.size(); i++) bad += out[i] != ref[i];
  return bad;
}

// At 2x with one sample every scene equals the software core's N x
// picture, edge marks thickened to one handheld pixel included. With four
// samples the software core shades a pixel from its top sample row and
// lines per sample, where the GPU shades once from the first row that takes
// part: only scenes without such pixels are compared there.
TEST_F(GpuRaster, MatchesTheSoftwareCoreScaled) {
  for (const Scene &s : Scenes()) EXPECT_EQ(CompareScaled(Renderer(2, 1), s, 2, 1), 0) << "2x " << s.name;
  for (int n : {1, 2})
    for (const Scene &s : Scenes()) {
      const std::string name = s.name;
      if (name == "empty" || name == "edges, fog and anti-aliasing" || name == "shadow volume") {
        EXPECT_EQ(CompareScaled(Renderer(n, 2), s, n, 2), 0) << n << "x, 4 samples: " << name;
      }
    }
}

// The raw 3D layer of the last frame: four words per pixel.
std::vector<u32> RawLayer(Gpu *g) {
  std::vector<u32> raw(4 * (size_t)g->width * g->height);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, g->fboP);
  gpu_gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
  gpu_gl.ReadPixels(0, 0, g->width, g->height, GL_RGBA_INTEGER, GL_UNSIGNED_INT, raw.data());
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  return raw;
}

vcstates::Ctx Frame(u32 d3, const std::function<void(Gx &)> &build) {
  vcstates::Ctx c = Words(d3, build);
  vcore_geometry(c.get());
  return c;
}

TEST_F(GpuRaster, FourSamplesResolveAndReadBack) {
  Gpu *g = Renderer(1, 2);
  ASSERT_NE(g, nullptr);
  // Clear alpha 0; an opaque quad from sample column 21 (x clip -3760 at
  // scale 2): pixel 10's left samples stay empty.
  vcstates::Ctx c = Frame(0, [](Gx &gx) {
    gx.attr(31, 7);
    gx.op(0x40, {1}).op(0x20, {0x7FFF});
    gx.vtx(-3760, Y(20), 0).vtx(-3760, Y(60), 0).vtx(X(100), Y(60), 0).vtx(X(100), Y(20), 0);
    gx.op(0x41);
  });
  vcstates::w32(c->io, 0x350, 0x2108 | 5u << 24);
  ASSERT_EQ(gpu_render_3d(g, c.get()), 0);
  const std::vector<u32> raw = RawLayer(g);
  const u32 *px = &raw[4 * (30 * 256 + 10)];
  EXPECT_EQ(px[3], 16u | 4u << 5) << "two of four samples empty";
  EXPECT_EQ(px[0], 63u) << "the empty samples weigh nothing";
  EXPECT_EQ(raw[4 * (30 * 256 + 50) + 3], 31u);
  EXPECT_EQ(raw[4 * (10 * 256 + 50) + 3], 0u);
  std::vector<u32> out(VC_PIXELS), samp(4 * VC_PIXELS);
  gpu_read_3d(g, out.data(), samp.data());
  EXPECT_EQ(out[30 * 256 + 10] >> 24, 16u) << "the empty-part bits are dropped";
  const u32 *r = &samp[4 * (30 * 256 + 50)];
  EXPECT_EQ(r[1] & 63, 7u);
  EXPECT_EQ((r[1] >> 8) & 255, 0u) << "translucent ID 0";
  EXPECT_EQ((r[1] >> 16) & VC_F3_WRITTEN, (u32)VC_F3_WRITTEN);
  EXPECT_EQ(r[2], 0x1F3F3F3Fu);
  EXPECT_EQ(r[3], 0u);
  EXPECT_NE(samp[4 * (30 * 256 + 10) + 1] & 0x40000000u, 0u) << "an edge sample in pixel 10";
  EXPECT_NE(samp[4 * (30 * 256 + 50) + 1] & 0x80000000u, 0u) << "an alike inner pixel";
}

// After pass E (hook pass 2 ends) one of its four-sample maps is filled
// with a value, so that pass P reads that instead.
Gpu *sMapGpu;
int sMap;
GLuint sMapValue;
void FillMap(int pass, int begin) {
  if (pass != 2 || begin) return;
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, sMapGpu->edgeFbo[sMap]);
  const GLuint v[4] = {sMapValue, 0, 0, 0};
  gpu_gl.ClearBufferuiv(GL_COLOR, 0, v);
}

std::vector<u32> DrawWithMap(Gpu *g, const vcore *c, int map, GLuint value, std::vector<u32> *samp = nullptr) {
  sMapGpu = g, sMap = map, sMapValue = value;
  if (map >= 0) gpu_set_pass_hook(FillMap);
  EXPECT_EQ(gpu_render_3d(g, c), 0);
  gpu_set_pass_hook(nullptr);
  std::vector<u32> out((size_t)g->width * g->height);
  gpu_read_3d(g, out.data(), samp ? samp->data() : nullptr);
  return out;
}

// With four samples pass P takes every sample's edge mark and neighbour
// behind from pass E's maps. Marks cleared after pass E give the picture
// drawn with edge marking off; neighbours all "none" change only pixels
// with an edge sample, which then keep their own colour.
TEST_F(GpuRaster, FourSamplesTakeMarksAndNeighboursFromPassE) {
  Gpu *g = Renderer(1, 2);
  ASSERT_NE(g, nullptr);
  const Scene &s = Scenes()[4];
  ASSERT_EQ(s.disp3d & 0x30, 0x30u) << "edge marking and anti-aliasing";
  vcstates::Ctx on = Frame(s.disp3d, s.build), off = Frame(s.disp3d & ~0x20u, s.build);
  std::vector<u32> samp(4 * VC_PIXELS);
  const std::vector<u32> base = DrawWithMap(g, on.get(), -1, 0, &samp);
  const std::vector<u32> unmarked = DrawWithMap(g, off.get(), -1, 0);
  int marks = 0;
  for (size_t i = 0; i < base.size(); i++) marks += base[i] != unmarked[i];
  ASSERT_GT(marks, 100) << "edge marks drawn";
  const std::vector<u32> cleared = DrawWithMap(g, on.get(), 3, 0);
  int differ = 0;
  for (size_t i = 0; i < base.size(); i++) differ += cleared[i] != unmarked[i];
  EXPECT_EQ(differ, 0) << "marks from pass E";

  // Neighbour "none" for all four samples: 4 in each 3-bit field.
  const std::vector<u32> alone = DrawWithMap(g, on.get(), 2, 0x9240);
  int changed = 0;
  for (size_t i = 0; i < base.size(); i++) {
    if (alone[i] == base[i]) continue;
    changed++;
    ASSERT_NE(samp[4 * i + 1] & 0x40000000u, 0u) << "pixel " << i % VC_W << "," << i / VC_W << " has no edge sample";
  }
  EXPECT_GT(changed, 50);
}

TEST_F(GpuRaster, RefusesOtherScalesAndFailedLists) {
  Gpu *g = Renderer(1, 1);
  ASSERT_NE(g, nullptr);
  vcstates::Ctx c = Frame(0, [](Gx &gx) { Tri(gx, 10, 10, 100, 20, 50, 90, 0, 0x7FFF, 0x7FFF, 0x7FFF); });
  GpuPrep *p = gpu_prep_create(2);
  gpu_prepare(p, c.get());
  EXPECT_EQ(gpu_render_prepared(g, c.get(), p), -1);
  gpu_prep_destroy(p);
  p = gpu_prep_create(1);
  gpu_prepare(p, c.get());
  p->listCount = -1;
  EXPECT_EQ(gpu_render_prepared(g, c.get(), p), -1);
  p->listCount = 0;
  EXPECT_EQ(gpu_render_prepared(g, c.get(), p), 0);
  CaptureStderr();
  if (gpu_g02_env() == 1) {
    EXPECT_EQ(gpu_spans_check(g, c.get(), stderr), -1);
    EXPECT_EQ(CapturedStderr(), "spans-check: pass S is off\n");
  } else {
    EXPECT_EQ(gpu_spans_check(g, c.get(), stderr), 0);
    EXPECT_EQ(CapturedStderr().rfind("pass S: ", 0), 0u);
  }
  double cpu = -1, total = -1, up = -1, r = -1, post = -1;
  gpu_last_times(g, &cpu, &total);
  gpu_last_passes(g, &up, &r, &post);
  EXPECT_GE(cpu, 0);
  EXPECT_GE(total, cpu);
  EXPECT_GE(up, 0);
  EXPECT_GE(r, 0);
  EXPECT_GE(post, 0);
  gpu_last_passes(g, nullptr, nullptr, nullptr);
  gpu_prep_destroy(p);
}

// One thread prepares the next frame while the GL thread draws another.
TEST_F(GpuRaster, PreparesOnAWorkerWhileDrawing) {
  Gpu *g = Renderer(1, 1);
  ASSERT_NE(g, nullptr);
  const Scene &a = Scenes()[1], &b = Scenes()[4];
  vcstates::Ctx ca = Frame(a.disp3d, a.build);
  vcstates::Ctx cb = Frame(b.disp3d, b.build);
  GpuPrep *pa = gpu_prep_create(1), *pb = gpu_prep_create(1);
  gpu_prepare(pa, ca.get());
  std::thread worker([&] { gpu_prepare(pb, cb.get()); });
  EXPECT_EQ(gpu_render_prepared(g, ca.get(), pa), 0);
  std::vector<u32> ga(VC_PIXELS), gb(VC_PIXELS), want(VC_PIXELS);
  gpu_read_3d(g, ga.data(), nullptr);
  worker.join();
  EXPECT_EQ(gpu_render_prepared(g, cb.get(), pb), 0);
  gpu_read_3d(g, gb.data(), nullptr);
  ASSERT_EQ(gpu_render_3d(g, ca.get()), 0);
  gpu_read_3d(g, want.data(), nullptr);
  EXPECT_EQ(ga, want);
  ASSERT_EQ(gpu_render_3d(g, cb.get()), 0);
  gpu_read_3d(g, want.data(), nullptr);
  EXPECT_EQ(gb, want);
  gpu_prep_destroy(pa);
  gpu_prep_destroy(pb);
}

TEST_F(GpuRaster, FlatModeDrawsWhiteWithEdgesAndCoverage) {
  Gpu *g = Renderer(1, 1);
  ASSERT_NE(g, nullptr);
  const Scene &s = Scenes()[4];
  vcstates::Ctx c = Frame(s.disp3d, s.build);
  setenv("GPU_FLAT", "1", 1);
  ASSERT_EQ(gpu_render_3d(g, c.get()), 0);
  unsetenv("GPU_FLAT");
  std::vector<u32> out(VC_PIXELS), samp(4 * VC_PIXELS);
  gpu_read_3d(g, out.data(), samp.data());
  int white = 0;
  for (u32 i = 0; i < VC_PIXELS; i++) {
    if (samp[4 * i + 3] == 0xFFFFFFFFu) continue;
    EXPECT_EQ(samp[4 * i + 2], 0x1F3F3F3Fu) << i;
    EXPECT_EQ((samp[4 * i + 1] >> 16) & ~(u32)VC_F3_EDGE & 0xFF, 0u) << i;
    white++;
  }
  EXPECT_GT(white, 10000);
}

// Color "full" keeps two fraction bits in the layer; reading back drops them.
TEST_F(GpuRaster, FullColourReadsBackTheSixBitPart) {
  Gpu *g = Renderer(2, 1);
  ASSERT_NE(g, nullptr);
  GpuOptions keep = g->options, o = keep;
  o.color = 1;
  gpu_set_options(g, &o);
  const Scene &s = Scenes()[4];
  vcstates::Ctx c = Frame(s.disp3d, s.build);
  ASSERT_EQ(gpu_render_3d(g, c.get()), 0);
  const std::vector<u32> raw = RawLayer(g);
  std::vector<u32> out((size_t)g->width * g->height);
  gpu_read_3d(g, out.data(), nullptr);
  int fractions = 0;
  for (size_t i = 0; i < out.size(); i++) {
    const u32 *p = &raw[4 * i];
    fractions += (p[0] | p[1] | p[2]) >> 6 != 0;
    ASSERT_EQ(out[i], (p[0] & 63) | (p[1] & 63) << 8 | (p[2] & 63) << 16 | (p[3] & 31) << 24) << i;
  }
  EXPECT_GT(fractions, 0);
  gpu_set_options(g, &keep);
}

// Edge "fine", Fog "smooth" and Smooth edges change only pixels near an
// edge sample, resp. fogged ones; each changes some.
TEST_F(GpuRaster, SettingsChangeOnlyTheirPixels) {
  Gpu *g = Renderer(2, 1);
  ASSERT_NE(g, nullptr);
  const GpuOptions keep = g->options;
  const Scene &s = Scenes()[4];
  vcstates::Ctx c = Frame(s.disp3d, s.build);
  vcstates::w16(c->io, 0x35C, 0x2000); // the fog ramp over the polygons' depths
  const int W = g->width, H = g->height;
  std::vector<u32> base((size_t)W * H), samp(4 * (size_t)W * H), out(base.size());
  ASSERT_EQ(gpu_render_3d(g, c.get()), 0);
  gpu_read_3d(g, base.data(), samp.data());
  Png("gpu_2x.png", base, W, H);
  const auto nearEdge = [&](int x, int y) {
    for (int j = y - 2; j <= y + 2; j++)
      for (int i = x - 2; i <= x + 2; i++)
        if (i >= 0 && j >= 0 && i < W && j < H && (samp[4 * ((size_t)j * W + i) + 1] >> 16) & VC_F3_EDGE) return true;
    return false;
  };
  struct Case {
    const char *name;
    void (*set)(GpuOptions *);
    bool fogOnly;
  } cases[] = {
      {"Edge fine", [](GpuOptions *o) { o->edge = 1; }, false},
      {"Fog smooth", [](GpuOptions *o) { o->fog = 1; }, true},
      {"Smooth edges", [](GpuOptions *o) { o->smooth_edges = 1; }, false},
  };
  for (const Case &k : cases) {
    GpuOptions o = keep;
    k.set(&o);
    gpu_set_options(g, &o);
    ASSERT_EQ(gpu_render_3d(g, c.get()), 0) << k.name;
    gpu_read_3d(g, out.data(), nullptr);
    Png((std::string("gpu_2x_") + k.name + ".png").c_str(), out, W, H);
    int changed = 0;
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) {
        const size_t i = (size_t)y * W + x;
        if (out[i] == base[i]) continue;
        changed++;
        if (k.fogOnly) ASSERT_TRUE((samp[4 * i + 1] >> 16) & VC_F3_FOG) << k.name << " " << x << "," << y;
        else ASSERT_TRUE(nearEdge(x, y)) << k.name << " " << x << "," << y;
      }
    EXPECT_GT(changed, 0) << k.name;
  }
  gpu_set_options(g, &keep);
}

// "4 samples (lite)": no coverage windows, every sample whole.
TEST_F(GpuRaster, LiteSamplesAreWhole) {
  Gpu *g = Renderer(1, 2);
  ASSERT_NE(g, nullptr);
  const GpuOptions keep = g->options;
  GpuOptions o = keep;
  o.lite = 1;
  gpu_set_options(g, &o);
  const Scene &s = Scenes()[4];
  vcstates::Ctx c = Frame(s.disp3d, s.build);
  CaptureStderr();
  ASSERT_EQ(gpu_render_3d(g, c.get()), 0);
  EXPECT_EQ(CapturedStderr(), "");
  std::vector<u32> out(VC_PIXELS), samp(4 * VC_PIXELS);
  gpu_read_3d(g, out.data(), samp.data());
  for (u32 i = 0; i < VC_PIXELS; i++) {
    const u32 cov = samp[4 * i + 1] >> 24 & 31;
    ASSERT_TRUE(cov == 0 || cov == 31) << i << ": " << cov;
  }
  gpu_set_options(g, &keep);
}

PFNGLGETINTEGERVPROC sGetIntegerv;
void SmallTextures(GLenum name, GLint *v) {
  sGetIntegerv(name, v);
  if (name == GL_MAX_TEXTURE_SIZE) *v = 2; // 2 rows: 170 records
}

// Span records taller than the largest texture fail the frame before any
// draw; the picture of the last frame stays.
TEST_F(GpuRaster, TooManyRecordsFailTheFrame) {
  Gpu *g = Renderer(1, 1);
  ASSERT_NE(g, nullptr);
  vcstates::Ctx small = Frame(0, [](Gx &gx) { Quad(gx.attr(31, 1), 10, 10, 40, 100, 0, 0x7FFF); });
  vcstates::Ctx big = Frame(0, [](Gx &gx) { Quad(gx.attr(31, 1), 10, 10, 200, 190, 0, 0x001F); });
  sGetIntegerv = gpu_gl.GetIntegerv;
  gpu_gl.GetIntegerv = SmallTextures;
  EXPECT_EQ(gpu_render_3d(g, small.get()), 0);
  std::vector<u32> before(VC_PIXELS), after(VC_PIXELS);
  gpu_read_3d(g, before.data(), nullptr);
  EXPECT_EQ(gpu_render_3d(g, big.get()), -1) << g->ownPrep->spans.recordCount << " records, " << big->polygonCount << " polygons";
  gpu_gl.GetIntegerv = sGetIntegerv;
  gpu_read_3d(g, after.data(), nullptr);
  EXPECT_EQ(before, after);
}

std::vector<int> sPasses;
void Hook(int pass, int begin) {
  sPasses.push_back(pass * 2 + begin);
  // A GL error left by the last pass is the frame's result.
  if (pass == 3 && !begin) gpu_gl.BindTexture(0xDEAD, 0);
}

TEST_F(GpuRaster, HooksBracketThePassesAndAnErrorIsReturned) {
  Gpu *g = Renderer(2, 1);
  ASSERT_NE(g, nullptr);
  const Scene &s = Scenes()[4];
  vcstates::Ctx c = Frame(s.disp3d, s.build);
  sPasses.clear();
  gpu_set_pass_hook(Hook);
  const int r = gpu_render_3d(g, c.get());
  gpu_set_pass_hook(nullptr);
  EXPECT_EQ(r, -(int)GL_INVALID_ENUM);
  EXPECT_EQ(sPasses, (std::vector<int>{1, 0, 3, 2, 5, 4, 7, 6}));
  EXPECT_EQ(gpu_render_3d(g, c.get()), 0);
}

// SMAA at 2x against the same frame drawn without it. Blending mixes a
// pixel only with its four neighbours, so a pixel can change only beside a
// different one.
struct SmaaFrame {
  std::vector<u32> plain, smooth, raw;
  int changed = 0, lone = 0, partEmpty = 0, inner = 0;
};

SmaaFrame DrawSmaa(const std::function<void(Gx &)> &build) {
  SmaaFrame r;
  Gpu *plain = Renderer(2, 1), *smaa = Renderer(2, 3);
  if (!plain || !smaa || !smaa->smaa) {
    ADD_FAILURE() << "no SMAA renderer";
    return r;
  }
  const int w = smaa->width, h = smaa->height;
  vcstates::Ctx c = Frame(0x8, build);
  vcstates::w32(c->io, 0x350, 0x2108 | 5u << 24); // the clear colour empty
  r.plain.resize((size_t)w * h);
  r.smooth.resize((size_t)w * h);
  r.raw.resize((size_t)w * h * 4);
  EXPECT_EQ(gpu_render_3d(plain, c.get()), 0);
  gpu_read_3d(plain, r.plain.data(), nullptr);
  EXPECT_EQ(gpu_render_3d(smaa, c.get()), 0);
  gpu_read_3d(smaa, r.smooth.data(), nullptr);
  EXPECT_EQ(g08_read(smaa->smaa, gpu_3d_tex(smaa), smaa->vao, r.raw.data()), 0);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const size_t i = (size_t)y * w + x;
      const u32 a = r.raw[4 * i + 3];
      r.partEmpty += (a & 31) != 0 && (a >> 5) != 0;
      if (r.plain[i] == r.smooth[i]) continue;
      r.changed++;
      bool beside = false, empty = (r.plain[i] >> 24) == 0;
      const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
      for (int d = 0; d < 4; d++) {
        const int nx = x + dx[d], ny = y + dy[d];
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const u32 n = r.plain[(size_t)ny * w + nx];
        beside = beside || n != r.plain[i];
        empty = empty || (n >> 24) == 0;
      }
      r.lone += !beside;
      r.inner += !empty;
    }
  return r;
}

// A 2x layer over a dark grey, as pass C would show it over a plain BG.
void PngOver(const char *name, const std::vector<u32> &words) {
  std::vector<u32> over(words.size());
  for (size_t i = 0; i < words.size(); i++) {
    const u32 v = words[i], a = (v >> 24) & 31;
    u32 o = 0;
    for (int ch = 0; ch < 3; ch++) o |= (((v >> (8 * ch)) & 63) * a + 16 * (31 - a)) / 31 << (8 * ch);
    over[i] = o;
  }
  Png(name, over, 512, 384);
}

void Triangle(Gx &g) {
  g.attr(31, 1);
  Tri(g, 30, 20, 230, 60, 90, 175, 0, 0x7FFF, 0x7FFF, 0x03FF);
}

TEST_F(GpuRaster, SmaaSmoothsOnlyWherePolygonsMeet) {
  // One flat mesh over the whole screen: its triangles differ in colour but
  // share the opaque ID and depth, so nothing is an edge and the picture
  // is the plain one bit for bit.
  const SmaaFrame mesh = DrawSmaa([](Gx &g) {
    g.attr(31, 1);
    Tri(g, -20, -20, 280, -20, -20, 210, 0, 0x7FFF, 0x7FFF, 0x7FFF);
    Tri(g, 280, -20, 280, 210, -20, 210, 0, 0x001F, 0x001F, 0x001F);
  });
  EXPECT_EQ(mesh.changed, 0);
  EXPECT_EQ(mesh.plain, mesh.smooth);

  // A silhouette against the empty background is smoothed, only beside
  // pixels that differ, and its blended pixels keep part of the 2D below.
  const SmaaFrame tri = DrawSmaa(Triangle);
  EXPECT_GT(tri.changed, 200);
  EXPECT_EQ(tri.lone, 0);
  EXPECT_GT(tri.partEmpty, 100);
  PngOver("smaa_plain_2x.png", tri.plain);
  PngOver("smaa_2x.png", tri.smooth);

  // A translucent fade over the whole scene leaves its edges to the
  // opaque polygon beneath.
  const SmaaFrame faded = DrawSmaa([](Gx &g) {
    Triangle(g);
    g.attr(12, 9);
    Quad(g, -20, -20, 280, 210, -2000, 0x001F);
  });
  EXPECT_GT(faded.changed, tri.changed / 2);
  EXPECT_EQ(faded.lone, 0);

  // Colour steps inside one polygon are no edges: only its outline moves.
  const SmaaFrame inside = DrawSmaa([](Gx &g) {
    g.attr(31, 1);
    Tri(g, -20, -20, 280, -20, 130, 170, 0, 0x7C00, 0x001F, 0x7FFF);
  });
  EXPECT_GT(inside.changed, 0);
  EXPECT_EQ(inside.inner, 0);
}

// Run with QZPORT_SMAA_LUMA=1: a mid-grey silhouette never crosses the
// whole luma range, so nothing is smoothed.
TEST_F(GpuRaster, SmaaWithTheWholeLumaStepSmoothsNothingGrey) {
  const char *l = getenv("QZPORT_SMAA_LUMA");
  if (!l || strcmp(l, "1") != 0) GTEST_SKIP() << "needs QZPORT_SMAA_LUMA=1";
  const SmaaFrame grey = DrawSmaa([](Gx &g) {
    g.attr(31, 1);
    Tri(g, 30, 20, 230, 60, 90, 175, 0, 0x4210, 0x4210, 0x4210);
  });
  EXPECT_EQ(grey.changed, 0);
}

} // namespace

// The span check's lines for one frame, and its result.
int SpansCheck(Gpu *g, const vcore *c, std::string *lines) {
  FILE *f = tmpfile();
  const int r = gpu_spans_check(g, c, f);
  rewind(f);
  char b[512];
  lines->clear();
  while (fgets(b, sizeof b, f)) *lines += b;
  fclose(f);
  return r;
}

// Pass S's records equal the CPU's, integer fields and the attributes'
// high parts bit for bit, for every scene at 1x and 2x, one and four samples; the check
// stops after the first comparison.
TEST_F(GpuRaster, PassSRecordsEqualTheCpus) {
  if (gpu_g02_env() == 1) GTEST_SKIP() << "the CPU builds the records in this run";
  std::vector<vcstates::Ctx> frames;
  std::vector<std::string> names;
  for (const Scene &s : Scenes()) frames.push_back(Frame(s.disp3d, s.build)), names.push_back(s.name);
  // Clipped polygons of up to eight vertices, edges far off the picture,
  // slivers with x-major edges both ways, a wire-frame: drawn whole, with
  // anti-aliasing and with edge marking.
  const auto rules = [](Gx &g) {
    g.attr(31, 1);
    g.op(0x40, {1}).op(0x20, {0x7C1F});
    g.vtx(X(128), Y(-40), 0).vtx(X(300), Y(96), 100).vtx(X(128), Y(230), 200).vtx(X(-40), Y(96), 300);
    g.op(0x41);
    g.attr(31, 2);
    Tri(g, -60, 96, 128, -50, 316, 100, -300, 0x001F, 0x03E0, 0x7C00);
    g.attr(31, 3);
    Tri(g, 5, 150, 250, 160, 20, 154, -600, 0x7FFF, 0x0010, 0x4210);
    Tri(g, 250, 170, 5, 176, 240, 181, -700, 0x1234, 0x6543, 0x0F0F);
    g.attr(0, 4);
    Tri(g, 30, 20, 220, 25, 90, 70, -800, 0x7C00, 0x001F, 0x03E0);
  };
  for (u32 d3 : {0x8u, 0x10u, 0x30u}) frames.push_back(Frame(d3, rules)), names.push_back("span rules " + std::to_string(d3));
  vcstates::Ctx full = vcstates::make();
  vcstates::full_load(full.get(), 64, 6);
  vc_vram_map(full.get());
  vc_3d_frame(full.get());
  for (auto na : {std::pair<int, int>{1, 1}, {2, 1}, {1, 2}, {2, 2}}) {
    Gpu *g = Renderer(na.first, na.second);
    ASSERT_NE(g, nullptr);
    for (size_t i = 0; i <= frames.size(); i++) {
      const vcore *c = i < frames.size() ? frames[i].get() : full.get();
      const std::string name = i < frames.size() ? names[i] : "full load";
      std::string lines;
      EXPECT_EQ(SpansCheck(g, c, &lines), 0) << name << " at " << na.first << "x, " << na.second << ":\n" << lines;
      // Float pairs hold less than a double: the low parts may differ by a
      // few of their own ulps.
      EXPECT_NE(lines.find(" 0 integer fields differ, 0 attribute hi, "), std::string::npos)
          << name << " at " << na.first << "x, " << na.second << ":\n" << lines;
      EXPECT_EQ(lines.find("pass S: ", 1), std::string::npos) << "one comparison: " << lines;
      if (name != "empty") {
        EXPECT_EQ(lines.find(" 0 records"), std::string::npos) << name << ": " << lines;
      }
    }
  }
}

// Pass R draws from pass S's records: a quad's setup moved 4 columns right
// (no CPU records exist) draws the quad moved; drawn again unchanged it is
// where the CPU puts it.
TEST_F(GpuRaster, PassRReadsPassSsRecords) {
  if (gpu_g02_env() == 1 || gpu_g02_mode() == 4) GTEST_SKIP() << "the CPU builds the records in this run";
  Gpu *g = Renderer(1, 1);
  ASSERT_NE(g, nullptr);
  vcstates::Ctx c = Words(0, [](Gx &gx) { Quad(gx.attr(31, 1), 10, 10, 40, 30, 0, 0x7FFF); });
  vc_vram_map(c.get());
  vc_3d_frame(c.get());
  GpuPrep *p = gpu_prep_create(1);
  gpu_prep_set_options(p, &g->options);
  gpu_prepare(p, c.get());
  ASSERT_TRUE(gpu_g02_on(g, &p->spans));
  ASSERT_EQ(p->spans.cpuBuilt, 0);
  ASSERT_EQ(p->spans.findCount, 1);
  std::vector<u32> at(VC_PIXELS), moved(VC_PIXELS);
  ASSERT_EQ(gpu_render_prepared(g, c.get(), p), 0);
  gpu_read_3d(g, at.data(), nullptr);
  uint32_t *t = &p->spans.setup[4 * p->spans.find[1]];
  const int edges = (t[0] >> 16) & 15;
  for (int e = 0; e < edges; e++) t[4 * (3 + e)] += 4, t[4 * (3 + e) + 2] += 4;
  ASSERT_EQ(gpu_render_prepared(g, c.get(), p), 0);
  gpu_read_3d(g, moved.data(), nullptr);
  gpu_prep_destroy(p);
  int drawn = 0, bad = 0;
  for (u32 y = 0; y < VC_H; y++)
    for (u32 x = 0; x < VC_W; x++) {
      const u32 want = x >= 4 ? at[y * VC_W + x - 4] : at[y * VC_W];
      drawn += (at[y * VC_W + x] >> 24) == 31;
      bad += moved[y * VC_W + x] != want;
    }
  EXPECT_GT(drawn, 500);
  EXPECT_EQ(bad, 0);
  for (u32 i = 0; i < VC_PIXELS; i++) bad += at[i] != c->f3.out[i];
  EXPECT_EQ(bad, 0) << "the unmoved quad against the software core";
}

// Darts (concave quads): the rows above the notch cross four edges, more
// edge-flag runs than an anti-aliased record holds (two); a plain record
// holds six. Pass S counts the capped rows as the CPU's records from the
// software core's span rows do, at every scale and sample count.
TEST_F(GpuRaster, PassSCountsTheCappedRowsAsTheCpu) {
  const auto darts = [](Gx &g) {
    g.attr(31, 1);
    g.op(0x40, {1}).op(0x20, {0x7C1F});
    g.vtx(X(10), Y(10), 0).vtx(X(70), Y(60), 0).vtx(X(130), Y(10), 0).vtx(X(70), Y(120), 0);
    g.op(0x41);
    g.attr(31, 2);
    g.op(0x40, {1}).op(0x20, {0x03FF});
    g.vtx(X(140), Y(20), -300).vtx(X(250), Y(40), -300).vtx(X(140), Y(180), -300).vtx(X(190), Y(60), -300);
    g.op(0x41);
    g.attr(31, 3);
    Tri(g, 20, 130, 120, 140, 60, 185, 200, 0x001F, 0x03E0, 0x7C00);
  };
  struct Want {
    u32 d3;
    bool capped;
  } wants[] = {{0x8, false}, {0x10, true}, {0x30, true}};
  for (auto na : {std::pair<int, int>{1, 1}, {2, 1}, {1, 2}, {2, 2}})
    for (const Want &w : wants) {
      Gpu *g = Renderer(na.first, na.second);
      ASSERT_NE(g, nullptr);
      const std::string at = "DISP3DCNT " + std::to_string(w.d3) + " at " + std::to_string(na.first) + "x, " +
                             std::to_string(na.second);
      vcstates::Ctx c = Words(w.d3, darts);
      vc_vram_map(c.get());
      vc_3d_frame(c.get());
      GpuPrep *p = gpu_prep_create(g->grid);
      gpu_prep_set_options(p, &g->options);
      p->keepCpu = 1;
      gpu_prepare(p, c.get());
      const int cpu = p->spans.capped;
      gpu_prep_destroy(p);
      ASSERT_EQ(gpu_render_3d(g, c.get()), 0) << at;
      const int gpu = gpu_last_capped(g);
      EXPECT_EQ(gpu, cpu) << at;
      EXPECT_EQ(cpu > 0, w.capped) << at << ": " << cpu;
      int differ = -1;
      if (na.first == 1 && na.second == 1) {
        std::vector<u32> out(VC_PIXELS);
        gpu_read_3d(g, out.data(), nullptr);
        differ = 0;
        for (u32 i = 0; i < VC_PIXELS; i++) differ += out[i] != c->f3.out[i];
      }
      printf("%s: %d capped rows; %d pixels differ from the software core (-1: not compared)\n", at.c_str(), gpu,
             differ);
    }
}

// A copy from the feedback buffer that never reaches the span texture.
PFNGLTEXSUBIMAGE2DPROC sTexSub;
void APIENTRY LostCopy(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
                       const void *pixels) {
  GLint unpack = 0;
  gpu_gl.GetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpack);
  if (!unpack) sTexSub(target, level, x, y, w, h, format, type, pixels);
}

// The span check on a GPU whose buffer is right but whose copy into the
// texture is lost: it tries the copy in pieces, then the fragment form,
// which is right. It changes the mode for the run: its own process.
TEST_F(GpuRaster, TheSpanCheckStepsPastALostCopy) {
  const char *v = getenv("QZPORT_GPU_PASSS");
  if (!v || strcmp(v, "tf") != 0) GTEST_SKIP() << "needs its own process with QZPORT_GPU_PASSS=tf";
  Gpu *g = Renderer(1, 1);
  ASSERT_NE(g, nullptr);
  const Scene &s = Scenes()[1];
  vcstates::Ctx c = Frame(s.disp3d, s.build);
  sTexSub = gpu_gl.TexSubImage2D;
  gpu_gl.TexSubImage2D = LostCopy;
  std::string lines;
  const int r = SpansCheck(g, c.get(), &lines);
  gpu_gl.TexSubImage2D = sTexSub;
  EXPECT_EQ(r, 0) << lines;
  const char *const order[] = {"pass S: tf\n",
                               "pass S tf: transform feedback wrote ",
                               "pass S limits: texture ",
                               "pass S: next tf, the copy in pieces\n",
                               "pass S: tf\n",
                               "pass S: next frag\n",
                               "pass S: frag\n",
                               " 0 integer fields differ, 0 attribute hi, "};
  size_t at = 0;
  for (const char *line : order) {
    const size_t f = lines.find(line, at);
    ASSERT_NE(f, std::string::npos) << "no \"" << line << "\" after " << at << " in:\n" << lines;
    at = f + 1;
  }
  EXPECT_EQ(lines.find("pass S limits", lines.find("pass S limits") + 1), std::string::npos) << "said once";
  // The fragment form draws the same pictures from now on.
  std::string first;
  EXPECT_EQ(Compare(g, s, false, &first), 0) << first;
}

// Frames drawn one after the other through the renderer's own prep: the
// unchanged second frame takes every set-up from the memo, a frame with one
// quad moved takes the rest; each picture equals the software core's.
TEST_F(GpuRaster, TheMemoKeepsPicturesExact) {
  if (gpu_g02_env() == 1 || gpu_g02_mode() == 4 || getenv("QZPORT_GPU_MEMO")) GTEST_SKIP() << "no memo in this run";
  Gpu *g = Renderer(1, 1);
  ASSERT_NE(g, nullptr);
  const auto scene = [](int dx) {
    return [dx](Gx &gx) {
      gx.attr(31, 1);
      Tri(gx, 10, 10, 200, 30, 60, 180, 0, 0x001F, 0x03E0, 0x7C00);
      gx.attr(31, 2);
      Quad(gx, 100 + dx, 120, 180 + dx, 150, -600, 0x03FF);
      gx.attr(20, 3);
      Tri(gx, 250, 5, 120, 100, 240, 190, -200, 0x7FFF, 0x0010, 0x4210);
    };
  };
  const Scene a{"memo a", 0x8, scene(0)}, b{"memo b", 0x8, scene(9)};
  struct Step {
    const Scene *s;
    uint32_t hits;
  } steps[] = {{&a, 0}, {&a, 3}, {&b, 2}, {&b, 3}};
  for (const Step &st : steps) {
    std::string first;
    const uint32_t before = g->ownPrep ? g->ownPrep->spans.memoHits : 0;
    EXPECT_EQ(Compare(g, *st.s, false, &first), 0) << st.s->name << ": " << first;
    ASSERT_NE(g->ownPrep, nullptr);
    const uint32_t hits = g->ownPrep->spans.memoHits - before;
    if (&st != &steps[0]) {
      EXPECT_EQ(hits, st.hits) << st.s->name;
    }
  }
}
}  // namespace gpu_raster_gl
