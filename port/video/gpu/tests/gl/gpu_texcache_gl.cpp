// The texture cache on llvmpipe: frames with textures of every format and
// wrap drawn from the slots and from the cache's layers.
#include <gtest/gtest.h>

#include <SDL.h>
#include <math.h>
#include <stdlib.h>

#include <string>
#include <thread>
#include <vector>

#include "gpu/gpu.h"
#include "gpu/gpu_texcache.h"
#include "gpu/gpu_texdata.h"
#include "vcore/vcore3d.h"
#include "video/soft/tests/vcore3d_states.h"
#include "testsupport/capture.h"
#include "testsupport/temp_folder.h"
#include "gl_context.h"

// Its own scope: the cases of a test program compile in batches.
namespace gpu_texcache_gl {
namespace {

using vcstates::Gx;
using vcstates::One;

SDL_Window *sWin;
SDL_GLContext sCtx;
Gpu *sGpu[2];
Gpu *sGpu2x;

void *Loader(const char *name) { return SDL_GL_GetProcAddress(name); }

Gpu *Renderer(int aa) {
  Gpu *&g = sGpu[aa - 1];
  if (!g) {
    char msg[1024] = {};
    g = gpu_create(Loader, 1, 1, aa, msg, sizeof msg);
    EXPECT_NE(g, nullptr) << msg;
  }
  return g;
}

class GpuTexCacheGl : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(gputest::OpenWindow("texture cache tests", &sWin, &sCtx)); }
  static void TearDownTestSuite() {
    for (Gpu *&g : sGpu) gpu_destroy(g), g = nullptr;
    gpu_destroy(sGpu2x);
    sGpu2x = nullptr;
    gputest::CloseWindow(sWin, sCtx);
  }
};

// Strips of textured triangles, each strip another format, size and wrap;
// `shift` moves the texture addresses (a frame with new textures).
vcstates::Ctx Textured(int shift = 0) {
  vcstates::Ctx c = vcstates::make();
  vcstates::full_load(c.get(), 0);
  static const uint32_t kinds[] = {
      3u << 26 | 1 << 16 | 1 << 17 | 3 << 20 | 3 << 23,                    // 16 colours, 64 x 64 repeat
      1u << 26 | 3 << 20 | 2 << 23,                                        // A3I5 clamped
      2u << 26 | 1 << 16 | 1 << 17 | 1 << 18 | 1u << 29 | 2 << 20 | 4 << 23, // 4 colours mirrored, colour 0 clear
      4u << 26 | 1 << 16 | 1 << 17 | 4 << 20 | 2 << 23 | 1u << 29,         // 256 colours
      6u << 26 | 1 << 16 | 1 << 19 | 1 << 17 | 2 << 20 | 2 << 23,          // A5I3
      7u << 26 | 1 << 17 | 3 << 20 | 3 << 23,                              // direct colour, clamped on s
      5u << 26 | 1 << 16 | 1 << 17 | 3 << 20 | 3 << 23,                    // 4 x 4 blocks
      3u << 26 | 7 << 20 | 0 << 23 | 1 << 16,                              // 1024 wide: never cached
  };
  Gx g;
  g.op(0x10, {0}).op(0x15);
  g.op(0x16, {(u32)One, 0, 0, 0, 0, (u32)One, 0, 0, 0, 0, (u32)One, (u32)-One, 0, 0, 0, (u32)(3 * One)});
  g.op(0x10, {2}).op(0x15);
  for (int k = 0; k < 48; k++) {
    const int row = k % 8, col = k / 8;
    const uint32_t kind = kinds[k % 8];
    g.op(0x2B, {(u32)(k % 5) * 3});
    g.op(0x2A, {kind | (u32)(((k * 0x340 + shift * 0x1000) >> 3) & 0xFFFF)});
    g.attr(k % 7 == 0 ? 20 : 31, (u32)(k % 60) + 1, 0);
    g.op(0x40, {2});
    for (int i = 0; i < 8; i++) {
      const s32 x = -One + col * (2 * One / 6) + (i / 2) * (2 * One / 6) / 3;
      const s32 y = -One + row * (2 * One / 8) + (i % 2) * (2 * One / 8);
      const s32 z = (s32)(sin(k + i * 0.7) * 1500);
      g.op(0x20, {0x7FFF});
      g.op(0x22, {(u32)(u16)(i * 200 - 300) | (u32)(u16)(k * 40 - 400) << 16});
      g.vtx(x, y, z);
    }
    g.op(0x41);
  }
  g.op(0x50, {0});
  vcstates::set_words(c.get(), g.w);
  vc_vram_map(c.get());
  vc_3d_frame(c.get());
  return c;
}

std::vector<u32> Draw(Gpu *g, const vcore *c, int texcache, int texmag = 0) {
  GpuOptions o = g->options;
  o.texcache = texcache;
  o.texmag = texmag;
  gpu_set_options(g, &o);
  std::vector<u32> out(VC_PIXELS);
  EXPECT_EQ(gpu_render_3d(g, c), 0);
  gpu_read_3d(g, out.data(), nullptr);
  return out;
}

int Differ(const std::vector<u32> &a, const std::vector<u32> &b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); i++) n += a[i] != b[i];
  return n;
}

void Png(const char *name, const std::vector<u32> &words) {
  std::vector<u8> rgba(4 * words.size());
  for (size_t i = 0; i < words.size(); i++) {
    const u32 v = words[i];
    rgba[4 * i] = (u8)((v & 63) << 2), rgba[4 * i + 1] = (u8)(((v >> 8) & 63) << 2);
    rgba[4 * i + 2] = (u8)(((v >> 16) & 63) << 2), rgba[4 * i + 3] = 255;
  }
  vcore_write_png((PictureFolder("gpu") + "/" + name).c_str(), rgba.data(), VC_W, VC_H);
}

TEST_F(GpuTexCacheGl, ExactCacheIsWordEqualToTheSlots) {
  for (int aa = 1; aa <= 2; aa++) {
    Gpu *g = Renderer(aa);
    ASSERT_NE(g, nullptr);
    for (int shift = 0; shift < 3; shift++) {
      vcstates::Ctx c = Textured(shift);
      const std::vector<u32> slots = Draw(g, c.get(), 0);
      EXPECT_EQ(gpu_tc_last_polys(g), 0);
      // The first frame with new textures decodes within the budget; the
      // rest draw from the slots until a later frame.
      for (int frame = 0; frame < 3; frame++) {
        const std::vector<u32> cached = Draw(g, c.get(), 1);
        EXPECT_EQ(Differ(slots, cached), 0) << "aa " << aa << " shift " << shift << " frame " << frame;
        if (frame == 2) {
          EXPECT_GT(gpu_tc_last_polys(g), 30);
        }
        if (aa == 1 && shift == 0 && frame == 2) Png("gpu_texcache_exact.png", cached);
      }
      if (aa == 1) {
        int bad = 0;
        for (u32 i = 0; i < VC_PIXELS; i++) bad += slots[i] != c->f3.out[i];
        EXPECT_EQ(bad, 0) << "shift " << shift;
      }
    }
  }
}

// The fast renderer samples the same texels from the cache's layers as
// from the slots, one and four samples.
TEST_F(GpuTexCacheGl, TheFastRendererDrawsFromTheLayersAsFromTheSlots) {
  for (int aa = 1; aa <= 2; aa++) {
    Gpu *g = Renderer(aa);
    ASSERT_NE(g, nullptr);
    GpuOptions o = g->options;
    o.fast = 1;
    gpu_set_options(g, &o);
    ASSERT_EQ(g->options.fast, 1) << gpu_fast_how(g);
    vcstates::Ctx c = Textured(0);
    const std::vector<u32> slots = Draw(g, c.get(), 0);
    CaptureStderr();
    std::vector<u32> cached;
    for (int frame = 0; frame < 3; frame++) cached = Draw(g, c.get(), 1);
    const std::string said = CapturedStderr();
    EXPECT_EQ(said.find("drawn without the texture cache"), std::string::npos) << said;
    EXPECT_GT(gpu_tc_last_polys(g), 30) << "aa " << aa;
    EXPECT_EQ(Differ(slots, cached), 0) << "aa " << aa;
    if (aa == 1) Png("gpu_texcache_fast.png", cached);
    o.fast = 0;
    gpu_set_options(g, &o);
  }
}

TEST_F(GpuTexCacheGl, FilteredNearestEqualsAndBilinearBlends) {
  Gpu *g = Renderer(1);
  ASSERT_NE(g, nullptr);
  vcstates::Ctx c = Textured();
  const std::vector<u32> slots = Draw(g, c.get(), 0);
  // The first cached frame decodes; the next draws from the layers.
  Draw(g, c.get(), 2);
  const std::vector<u32> nearest = Draw(g, c.get(), 2);
  EXPECT_GT(gpu_tc_last_polys(g), 30);
  EXPECT_EQ(Differ(slots, nearest), 0);
  const std::vector<u32> bilinear = Draw(g, c.get(), 2, 1);
  const int d = Differ(slots, bilinear);
  printf("bilinear: %d of %u pixels differ from the handheld's texels\n", d, VC_PIXELS);
  EXPECT_GT(d, 0);
  Png("gpu_texcache_bilinear.png", bilinear);
}

// One 64 x 64 texture drawn twice: magnified (half a texel a pixel) and
// minified (four texels a pixel). w differs by a step between the corners,
// so that neither quad is drawn as a billboard (always from the slots).
vcstates::Ctx MagnifiedAndMinified() {
  vcstates::Ctx c = vcstates::make();
  vcstates::full_load(c.get(), 0);
  const auto X = [](int px) { return (s32)((px - 128) * One / 128); };
  const auto Y = [](int py) { return (s32)((96 - py) * One / 96); };
  Gx g;
  g.op(0x10, {0}).op(0x16, {(u32)One, 0, 0, 0, 0, (u32)One, 0, 0, 0, 0, (u32)One, (u32)-16, 0, 0, 0, (u32)One});
  g.op(0x10, {2}).op(0x15);
  g.op(0x2B, {0});
  g.op(0x2A, {3u << 26 | 1 << 16 | 1 << 17 | 3 << 20 | 3 << 23 | (0x4000 >> 3)});
  const int quads[2][4] = {{10, 10, 138, 138}, {170, 40, 186, 56}};
  for (int q = 0; q < 2; q++) {
    g.attr(31, (u32)q + 1, 0);
    g.op(0x40, {1});
    const int x0 = quads[q][0], y0 = quads[q][1], x1 = quads[q][2], y1 = quads[q][3];
    const int corner[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const auto &k : corner) {
      g.op(0x20, {0x7FFF});
      g.op(0x22, {(u32)(u16)(k[0] * 1024) | (u32)(u16)(k[1] * 1024) << 16});
      g.vtx(X(k[0] ? x1 : x0), Y(k[1] ? y1 : y0), k[0] * 256);
    }
    g.op(0x41);
  }
  g.op(0x50, {0});
  vcstates::set_words(c.get(), g.w);
  vc_vram_map(c.get());
  vc_3d_frame(c.get());
  return c;
}

// With mips, the set-up planes' gradients decide: a magnified texture keeps
// the handheld's texels (the software core's picture), a minified one is
// filtered from its smaller levels.
TEST_F(GpuTexCacheGl, TheGradientsChooseTheTexelOrTheMips) {
  char msg[1024] = {};
  Gpu *g = gpu_create(Loader, 1, 1, 1, msg, sizeof msg);
  ASSERT_NE(g, nullptr) << msg;
  GpuOptions o = g->options;
  o.texmips = 1;
  gpu_set_options(g, &o);
  vcstates::Ctx c = MagnifiedAndMinified();
  std::vector<u32> out;
  for (int frame = 0; frame < 3; frame++) out = Draw(g, c.get(), 2);
  EXPECT_EQ(gpu_tc_last_polys(g), 2);
  const VC_Frame3D &f = c->f3;
  int mag = 0, magDiffer = 0, min = 0, minDiffer = 0;
  for (u32 i = 0; i < VC_PIXELS; i++) {
    if (!(f.flags[i] & VC_F3_WRITTEN)) continue;
    const bool second = f.opaque_id[i] == 2;
    (second ? min : mag)++;
    if (out[i] != f.out[i]) (second ? minDiffer : magDiffer)++;
  }
  printf("magnified: %d of %d pixels differ; minified: %d of %d\n", magDiffer, mag, minDiffer, min);
  EXPECT_GT(mag, 16000);
  EXPECT_GT(min, 200);
  EXPECT_EQ(magDiffer, 0);
  EXPECT_GT(minDiffer, min / 4);
  Png("gpu_texcache_mips.png", out);
  gpu_destroy(g);
}

// The fast renderer takes its texel steps from the GPU's interpolation:
// with mips the magnified quad keeps the texel the direct fetch gives (its
// own picture drawn from the slots), the minified one is filtered; one
// and four samples.
TEST_F(GpuTexCacheGl, TheFastRenderersGradientsChooseTheTexelOrTheMips) {
  for (int aa = 1; aa <= 2; aa++) {
    char msg[1024] = {};
    Gpu *g = gpu_create(Loader, 1, 1, aa, msg, sizeof msg);
    ASSERT_NE(g, nullptr) << msg;
    GpuOptions o = g->options;
    o.texmips = 1;
    o.fast = 1;
    gpu_set_options(g, &o);
    ASSERT_EQ(g->options.fast, 1) << gpu_fast_how(g);
    vcstates::Ctx c = MagnifiedAndMinified();
    const std::vector<u32> slots = Draw(g, c.get(), 0);
    std::vector<u32> out;
    for (int frame = 0; frame < 3; frame++) out = Draw(g, c.get(), 2);
    EXPECT_EQ(gpu_tc_last_polys(g), 2);
    const VC_Frame3D &f = c->f3;
    int mag = 0, magDiffer = 0, min = 0, minDiffer = 0;
    for (u32 i = 0; i < VC_PIXELS; i++) {
      if (!(f.flags[i] & VC_F3_WRITTEN)) continue;
      const bool second = f.opaque_id[i] == 2;
      (second ? min : mag)++;
      if (out[i] != slots[i]) (second ? minDiffer : magDiffer)++;
    }
    printf("fast, %d sample(s): magnified: %d of %d pixels differ from the direct fetch; minified: %d of %d\n",
           aa == 1 ? 1 : 4, magDiffer, mag, minDiffer, min);
    EXPECT_GT(mag, 16000);
    EXPECT_GT(min, 200);
    EXPECT_EQ(magDiffer, 0) << "aa " << aa;
    EXPECT_GT(minDiffer, min / 4) << "aa " << aa;
    Png(aa == 1 ? "gpu_texcache_fast_mips.png" : "gpu_texcache_fast4_mips.png", out);
    // Beside the exact renderer's gradients from the set-up planes.
    o.fast = 0;
    gpu_set_options(g, &o);
    const std::vector<u32> exactSlots = Draw(g, c.get(), 0);
    std::vector<u32> exact;
    for (int frame = 0; frame < 2; frame++) exact = Draw(g, c.get(), 2);
    int apart = 0, apartSlots = 0, most = 0;
    for (u32 i = 0; i < VC_PIXELS; i++) {
      if (!(f.flags[i] & VC_F3_WRITTEN) || f.opaque_id[i] != 2) continue;
      apart += out[i] != exact[i];
      apartSlots += slots[i] != exactSlots[i];
      for (int ch = 0; ch < 3; ch++) {
        const int d = abs((int)((out[i] >> (8 * ch)) & 63) - (int)((exact[i] >> (8 * ch)) & 63));
        most = d > most ? d : most;
      }
    }
    printf("fast, %d sample(s): %d of the %d minified pixels differ from the exact renderer's (by at most %d of 63 in "
           "a channel), %d drawn from the slots\n",
           aa == 1 ? 1 : 4, apart, min, most, apartSlots);
    gpu_destroy(g);
  }
}

TEST_F(GpuTexCacheGl, AStaleFrameDrawsFromTheSlots) {
  Gpu *g = Renderer(1);
  ASSERT_NE(g, nullptr);
  vcstates::Ctx c = Textured();
  GpuTexCache *tc = gpu_texcache_create(nullptr);
  GpuTcFrame *f = gpu_tcframe_create();
  GpuTexData *td = gpu_texdata_create();
  ASSERT_TRUE(tc && f && td);
  GpuOptions o = g->options;
  o.texcache = 1;
  gpu_set_options(g, &o);
  gpu_texdata_build(td, c.get());
  std::vector<u32> out(VC_PIXELS);
  // The worker's frame on another thread, then the draw.
  std::thread([&] { gpu_texcache_frame(tc, td, c.get(), f); }).join();
  gpu_use_texdata(g, td);
  gpu_use_tcframe(g, tc, f);
  ASSERT_EQ(gpu_render_3d(g, c.get()), 0);
  EXPECT_GT(gpu_tc_last_polys(g), 0);
  // A restart since: the frame belongs to an older generation.
  {
    std::lock_guard<std::mutex> lock(tc->mutex);
    g12_restart(tc);
  }
  gpu_use_texdata(g, td);
  gpu_use_tcframe(g, tc, f);
  ASSERT_EQ(gpu_render_3d(g, c.get()), 0);
  EXPECT_EQ(gpu_tc_last_polys(g), 0);
  gpu_read_3d(g, out.data(), nullptr);
  EXPECT_EQ(Differ(out, std::vector<u32>(c->f3.out, c->f3.out + VC_PIXELS)), 0);
  gpu_texdata_destroy(td);
  gpu_tcframe_destroy(f);
  gpu_texcache_destroy(tc);
}

// 300 frames that change textures on a schedule, through a cache of the
// test's own with mips, the log and the check on: the exact picture stays
// the slots' and the check finds nothing stale.
TEST_F(GpuTexCacheGl, ScheduledChangesWithLogAndCheck) {
  Gpu *g = Renderer(1);
  ASSERT_NE(g, nullptr);
  setenv("QZPORT_GPU_TCLOG", "50", 1);
  setenv("QZPORT_GPU_TCCHECK", "1", 1);
  GpuOptions o = g->options;
  o.texcache = 1;
  o.texmips = 1;
  GpuTexCache *tc = gpu_texcache_create(&o);
  unsetenv("QZPORT_GPU_TCLOG");
  unsetenv("QZPORT_GPU_TCCHECK");
  GpuTcFrame *f = gpu_tcframe_create();
  GpuTexData *td = gpu_texdata_create();
  ASSERT_TRUE(tc && f && td);
  gpu_set_options(g, &o);
  CaptureStderr();
  std::vector<u32> out(VC_PIXELS);
  int bad = 0, served = 0;
  for (int frame = 0; frame < 300; frame++) {
    vcstates::Ctx c = Textured(frame / 40 % 3);
    // One byte of the texture slots rewritten every frame for a while.
    if (frame < 60) c->vram[0x340 + 7] = (u8)frame;
    vc_vram_map(c.get());
    vc_3d_frame(c.get());
    gpu_texdata_build(td, c.get());
    std::thread([&] { gpu_texcache_frame(tc, td, c.get(), f); }).join();
    gpu_use_texdata(g, td);
    gpu_use_tcframe(g, tc, f);
    ASSERT_EQ(gpu_render_3d(g, c.get()), 0);
    served = gpu_tc_last_polys(g);
    gpu_read_3d(g, out.data(), nullptr);
    for (u32 i = 0; i < VC_PIXELS; i++) bad += out[i] != c->f3.out[i];
  }
  const std::string said = CapturedStderr();
  fputs(said.c_str(), stderr);
  EXPECT_EQ(bad, 0);
  EXPECT_GT(served, 30);
  size_t logs = 0;
  for (size_t at = said.find("TCLOG f"); at != std::string::npos; at = said.find("TCLOG f", at + 1)) logs++;
  EXPECT_EQ(logs, 6u);
  EXPECT_EQ(said.find("TCCHECK"), std::string::npos);
  EXPECT_EQ(said.find("texture cache off"), std::string::npos);
  gpu_texdata_destroy(td);
  gpu_tcframe_destroy(f);
  gpu_texcache_destroy(tc);
}

PFNGLGETINTEGERVPROC sGetIntegerv;
void FewUnits(GLenum name, GLint *v) {
  sGetIntegerv(name, v);
  if (name == GL_MAX_TEXTURE_IMAGE_UNITS) *v = 15;
}

// A driver with 15 units turns the cache's GL side off: every polygon draws
// from the slots. llvmpipe itself has room.
TEST_F(GpuTexCacheGl, TooFewUnitsTurnTheGlSideOff) {
  ASSERT_NE(Renderer(1), nullptr);
  CaptureStderr();
  G12Gl *ok = g12_gl_create();
  sGetIntegerv = gpu_gl.GetIntegerv;
  gpu_gl.GetIntegerv = FewUnits;
  G12Gl *off = g12_gl_create();
  gpu_gl.GetIntegerv = sGetIntegerv;
  const std::string said = CapturedStderr();
  ASSERT_TRUE(ok && off);
  EXPECT_TRUE(ok->usable);
  EXPECT_FALSE(off->usable);
  GLint layers = 0;
  gpu_gl.GetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &layers);
  EXPECT_EQ(said, "gpu: texture cache off: 15 texture units, " + std::to_string(layers) + " array layers\n");
  GpuTexCache *tc = gpu_texcache_create(nullptr);
  GpuTcFrame *f = gpu_tcframe_create();
  vcstates::Ctx c = Textured();
  GpuTexData *td = gpu_texdata_create();
  gpu_texdata_build(td, c.get());
  gpu_texcache_frame(tc, td, c.get(), f);
  GpuPrep *prep = gpu_prep_create(1);
  gpu_prepare(prep, c.get());
  EXPECT_EQ(g12_gl_prepare(off, tc, f, prep, 0), 0);
  EXPECT_GT(g12_gl_prepare(ok, tc, f, prep, 0), 30);
  gpu_prep_destroy(prep);
  gpu_texdata_destroy(td);
  gpu_tcframe_destroy(f);
  gpu_texcache_destroy(tc);
  g12_gl_destroy(off);
  g12_gl_destroy(ok);
}

// Bilinear filtering from the slots at 2x: textured pixels blend, and a
// frame without textures is unchanged.
TEST_F(GpuTexCacheGl, BilinearFromTheSlotsAtTwoTimes) {
  char msg[1024] = {};
  if (!sGpu2x) sGpu2x = gpu_create(Loader, 1, 2, 1, msg, sizeof msg);
  Gpu *g = sGpu2x;
  ASSERT_NE(g, nullptr) << msg;
  const int n = 4 * VC_PIXELS;
  auto draw = [&](const vcore *c, int filter) {
    GpuOptions o = g->options;
    o.filter = filter;
    o.texcache = 0;
    gpu_set_options(g, &o);
    std::vector<u32> out(n);
    EXPECT_EQ(gpu_render_3d(g, c), 0);
    gpu_read_3d(g, out.data(), nullptr);
    return out;
  };
  vcstates::Ctx c = Textured();
  draw(c.get(), 0);
  const std::vector<u32> plain = draw(c.get(), 0);
  CaptureStderr();
  const std::vector<u32> filtered = draw(c.get(), 1);
  const std::string said = CapturedStderr();
  EXPECT_EQ(said.find("textures unfiltered"), std::string::npos) << said;
  const int d = Differ(plain, filtered);
  printf("bilinear from the slots: %d of %d pixels differ\n", d, n);
  EXPECT_GT(d, 0);
  std::vector<u8> rgba(4 * (size_t)n);
  for (int i = 0; i < n; i++) {
    const u32 v = filtered[i];
    rgba[4 * i] = (u8)((v & 63) << 2), rgba[4 * i + 1] = (u8)(((v >> 8) & 63) << 2);
    rgba[4 * i + 2] = (u8)(((v >> 16) & 63) << 2), rgba[4 * i + 3] = 255;
  }
  vcore_write_png((PictureFolder("gpu") + "/gpu_filtered_2x.png").c_str(), rgba.data(), 2 * VC_W, 2 * VC_H);
  // Untextured: the filter changes nothing.
  vcstates::Ctx u = vcstates::make();
  vcstates::full_load(u.get(), 0);
  Gx gx;
  gx.op(0x10, {0}).op(0x15).op(0x10, {2}).op(0x15).attr(31, 1).op(0x40, {0});
  gx.op(0x20, {0x001F}).vtx(-One / 2, -One / 2, 0).op(0x20, {0x03E0}).vtx(One / 2, -One / 2, 0);
  gx.op(0x20, {0x7C00}).vtx(0, One / 2, 0).op(0x41).op(0x50, {0});
  vcstates::set_words(u.get(), gx.w);
  vc_vram_map(u.get());
  vc_3d_frame(u.get());
  EXPECT_EQ(Differ(draw(u.get(), 0), draw(u.get(), 1)), 0);
}

} // namespace
}  // namespace gpu_texcache_gl
