// The fast 3D renderer on llvmpipe: the set-up's mode and probe, the
// synthetic frames drawn by the exact path and by the fast one (equal
// inside the polygons, different only near their edges), the empty frame
// and the program choice.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "gpu/gpu.h"
#include "gpu/gpu_program.h"
#include "vcore/vcore3d.h"
#include "video/soft/tests/vcore3d_states.h"
#include "testsupport/capture.h"
#include "testsupport/temp_folder.h"
#include "gl_context.h"
#include "raster_scenes.h"

// Its own scope: the cases of a test program compile in batches.
namespace gpu_fast_gl {
namespace {

using namespace gpuscenes;

SDL_Window *sWin;
SDL_GLContext sCtx;

void *Loader(const char *name) { return SDL_GL_GetProcAddress(name); }

class GpuFastGl : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(gputest::OpenWindow("gpu fast tests", &sWin, &sCtx)); }
  static void TearDownTestSuite() { gputest::CloseWindow(sWin, sCtx); }
};

Gpu *Make(int n, int aa) {
  char msg[1024] = {};
  Gpu *g = gpu_create(Loader, 1, n, aa, msg, sizeof msg);
  EXPECT_NE(g, nullptr) << msg;
  return g;
}

// The 3D layer and the pixel state of a frame drawn with the given
// renderer choice.
void Draw(Gpu *g, const vcore *c, bool fast, std::vector<u32> *out, std::vector<u32> *samp) {
  GpuOptions o = g->options;
  o.fast = fast;
  gpu_set_options(g, &o);
  ASSERT_EQ(g->options.fast, fast ? 1 : 0);
  out->assign(VC_PIXELS, 0);
  samp->assign(4 * VC_PIXELS, 0);
  EXPECT_EQ(gpu_render_3d(g, c), 0);
  gpu_read_3d(g, out->data(), samp->data());
}

// Pixels within one pixel of a polygon's edge: an edge-flagged pixel, one
// whose neighbour was last written by another polygon (one sample), or one
// whose four samples are not alike.
std::vector<bool> NearEdges(const std::vector<u32> &samp, int aa) {
  const int W = VC_W, H = VC_H;
  std::vector<bool> edge(VC_PIXELS), near(VC_PIXELS);
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      const int i = y * W + x;
      bool e = ((samp[4 * i + 1] >> 16) & 2) != 0;
      if (aa == 2) {
        edge[i] = e || (samp[4 * i + 1] & 0xC0000000u) != 0x80000000u;
        continue;
      }
      if (x + 1 < W) e = e || samp[4 * i + 3] != samp[4 * (i + 1) + 3];
      if (y + 1 < H) e = e || samp[4 * i + 3] != samp[4 * (i + W) + 3];
      edge[i] = e;
    }
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++)
      for (int dy = -2; dy <= 1; dy++)
        for (int dx = -2; dx <= 1; dx++) {
          const int xx = x + dx, yy = y + dy;
          if (xx >= 0 && yy >= 0 && xx < W && yy < H && edge[yy * W + xx]) near[y * W + x] = true;
        }
  return near;
}

// A compiled-in shader text.
std::string Builtin(const char *name) {
  for (const GpuShaderSrc *e = gpu_shader_src; e->name; e++)
    if (!strcmp(e->name, name)) return e->text;
  return {};
}

// Points QZPORT_GPU_SHADERS at dir, where `name` holds text.
bool Override(const TempFolder &dir, const char *name, const std::string &text) {
  FILE *f = fopen((dir / name).c_str(), "wb");
  if (!f) return false;
  fputs(text.c_str(), f);
  fclose(f);
  setenv("QZPORT_GPU_SHADERS", dir.path().c_str(), 1);
  return true;
}

TEST_F(GpuFastGl, SetUpChoosesFramebufferFetchAndThePassesProbe) {
  Gpu *g = Make(1, 1);
  ASSERT_NE(g, nullptr);
  CaptureStderr();
  GpuOptions o = g->options;
  o.fast = 1;
  gpu_set_options(g, &o);
  const std::string err = CapturedStderr();
  EXPECT_NE(err.find("gpu: the fast 3D renderer on GL: framebuffer fetch\n"), std::string::npos) << err;
  EXPECT_EQ(g->options.fast, 1);
  EXPECT_EQ(gpu_fast_supported(g), 1);
  EXPECT_STREQ(gpu_fast_how(g), "OpenGL: framebuffer fetch");
  gpu_destroy(g);
}

// Every synthetic frame drawn by the exact renderer and by the fast one:
// the fast picture differs only within a pixel of polygon edges. The
// pictures are written to look at.
TEST_F(GpuFastGl, TheFastPictureDiffersFromTheExactOneOnlyAtEdges) {
  for (int aa : {1, 2}) {
  Gpu *g = Make(1, aa);
  ASSERT_NE(g, nullptr);
  int scene = 0;
  for (const Scene &s : Scenes()) {
    if (!s.fast) continue;
    vcstates::Ctx c = Words(s.disp3d, s.build, s.swap);
    vcore_geometry(c.get());
    std::vector<u32> exact, es, fast, fs;
    Draw(g, c.get(), true, &fast, &fs);
    Draw(g, c.get(), false, &exact, &es);
    const std::vector<bool> nearExact = NearEdges(es, aa), nearFast = NearEdges(fs, aa);
    // Inside a polygon the GPU's interpolation may move a colour by a step,
    // or a few where w varies over it (the handheld's w is coarser there).
    const int step = s.swap & 2 ? 4 : 1;
    int differ = 0, inside = 0, first = -1, most = 0;
    for (u32 i = 0; i < VC_PIXELS; i++) {
      if (exact[i] == fast[i]) continue;
      differ++;
      bool close = (exact[i] >> 24) == (fast[i] >> 24);
      for (int ch = 0; ch < 3; ch++) {
        const int d = abs((int)((exact[i] >> 8 * ch) & 63) - (int)((fast[i] >> 8 * ch) & 63));
        close = close && d <= step;
        if (!nearExact[i] && !nearFast[i]) most = d > most ? d : most;
      }
      const bool near = nearExact[i] || nearFast[i];
      if (!near && !close) {
        if (first < 0) first = (int)i;
        inside++;

      }
    }
    printf("%s: %d pixels differ; away from edges by at most %d colour steps, %d by more than %d\n", s.name, differ,
           most, inside, step);
    EXPECT_EQ(inside, 0) << s.name << ": first at (" << first % VC_W << ", " << first / VC_W << ") exact "
                         << std::hex << (first >= 0 ? exact[first] : 0) << " fast " << (first >= 0 ? fast[first] : 0);
    char name[64];
    snprintf(name, sizeof name, "fast_%d_%d_exact.png", aa, scene);
    Png(name, exact, VC_W, VC_H);
    snprintf(name, sizeof name, "fast_%d_%d_fast.png", aa, scene);
    Png(name, fast, VC_W, VC_H);
    scene++;
  }
  gpu_destroy(g);
  }
}
// A rasteriser that gives the pixel centres on an edge to the other side
// (the triangles a hundredth of a pixel to the right) fails the probe: the
// line counts the wrong pixels and shows the 8 rows, and the exact renderer
// draws.
TEST_F(GpuFastGl, AProbeThatFillsOtherwiseFailsTheSetUpWithItsPicture) {
  Gpu *g = Make(1, 1);
  ASSERT_NE(g, nullptr);
  std::string vert = Builtin("g10_fastgl.vert");
  const size_t at = vert.find("aPos.x / uGrid.x");
  ASSERT_NE(at, std::string::npos);
  vert.replace(at, strlen("aPos.x"), "(aPos.x + 0.01)");
  TempFolder dir;
  ASSERT_TRUE(Override(dir, "g10_fastgl.vert", vert));
  CaptureStderr();
  GpuOptions o = g->options;
  o.fast = 1;
  gpu_set_options(g, &o);
  const std::string err = CapturedStderr();
  unsetenv("QZPORT_GPU_SHADERS");
  EXPECT_EQ(g->options.fast, 0);
  EXPECT_EQ(gpu_fast_supported(g), 0);
  const std::string head = "gpu: the fast 3D renderer on GL: the rasterizer fills an edge through a pixel centre "
                           "otherwise than the VQH (";
  ASSERT_EQ(err.rfind(head, 0), 0u) << err;
  int wrong = 0;
  char pic[200] = {};
  ASSERT_EQ(sscanf(err.c_str() + head.size(), "%d pixels: %199[#./]", &wrong, pic), 2) << err;
  EXPECT_GT(wrong, 0);
  const std::string rows = pic;
  ASSERT_EQ(rows.size(), 8u * 17u) << rows;
  int bad = 0;
  for (int y = 0; y < 8; y++) {
    EXPECT_EQ(rows[(size_t)y * 17 + 16], '/');
    for (int x = 0; x < 16; x++) {
      const bool filled = rows[(size_t)y * 17 + (size_t)x] == '#';
      const bool want = x <= 7 ? (x >= 1 && x <= 4 && y >= 1 && y <= 4) : (x >= 9 && y >= 1 && x + y < 14);
      bad += filled != want;
    }
  }
  EXPECT_EQ(bad, wrong);
  EXPECT_NE(err.find("; the exact renderer draws\n"), std::string::npos);
  EXPECT_EQ(std::string(gpu_fast_how(g)).rfind("the rasterizer fills an edge", 0), 0u);
  // Final for this renderer: no second try, no second line.
  CaptureStderr();
  gpu_set_options(g, &o);
  EXPECT_EQ(CapturedStderr(), "");
  gpu_destroy(g);
}

// A frame without triangles after a full one still clears every pixel (and
// at four samples still packs); the filtered program is made only above 1x.
TEST_F(GpuFastGl, AnEmptyFrameClearsAndTheFilteredProgramIsForAboveOneTimes) {
  const Scene &full = Scenes()[1], &empty = Scenes()[0];
  for (int aa : {1, 2}) {
    Gpu *g = Make(1, aa);
    ASSERT_NE(g, nullptr);
    vcstates::Ctx a = Words(full.disp3d, full.build), b = Words(empty.disp3d, empty.build);
    vcore_geometry(a.get());
    vcore_geometry(b.get());
    std::vector<u32> exact, es, fast, fs;
    Draw(g, b.get(), false, &exact, &es);
    Draw(g, a.get(), true, &fast, &fs);
    EXPECT_NE(fast, exact);
    Draw(g, b.get(), true, &fast, &fs);
    EXPECT_EQ(fast, exact) << "aa " << aa;
    gpu_destroy(g);
  }
  for (int n : {1, 2}) {
    Gpu *g = Make(n, 1);
    ASSERT_NE(g, nullptr);
    GpuOptions o = g->options;
    o.filter = 1;
    o.fast = 1;
    gpu_set_options(g, &o);
    ASSERT_EQ(g->options.fast, 1);
    vcstates::Ctx a = Words(full.disp3d, full.build);
    vcore_geometry(a.get());
    CaptureStderr();
    EXPECT_EQ(gpu_render_3d(g, a.get()), 0);
    EXPECT_EQ(CapturedStderr(), "");
    if (n == 1) EXPECT_EQ(g->fastGl->triF, 0u);
    else EXPECT_NE(g->fastGl->triF, 0u);
    EXPECT_NE(g->fastGl->triF, g->fastGl->tri);
    gpu_destroy(g);
  }
}
// A filtered program that does not build says so once; the triangle
// program draws in its place from then on.
TEST_F(GpuFastGl, AFilteredProgramThatDoesNotBuildIsSaidOnce) {
  std::string frag = Builtin("g10_fast.frag");
  ASSERT_FALSE(frag.empty());
  frag += "#ifdef G_FILTER\nthis is not glsl\n#endif\n";
  TempFolder dir;
  ASSERT_TRUE(Override(dir, "g10_fast.frag", frag));
  Gpu *g = Make(2, 1);
  if (!g) unsetenv("QZPORT_GPU_SHADERS");
  ASSERT_NE(g, nullptr);
  GpuOptions o = g->options;
  o.filter = 1;
  o.fast = 1;
  gpu_set_options(g, &o);
  EXPECT_EQ(g->options.fast, 1);
  const Scene &full = Scenes()[1];
  vcstates::Ctx a = Words(full.disp3d, full.build);
  vcore_geometry(a.get());
  std::string said[2];
  for (std::string &line : said) {
    CaptureStderr();
    EXPECT_EQ(gpu_render_3d(g, a.get()), 0);
    line = CapturedStderr();
  }
  unsetenv("QZPORT_GPU_SHADERS");
  EXPECT_EQ(said[0].rfind("gpu: ", 0), 0u) << said[0];
  EXPECT_NE(said[0].find("; textures unfiltered\n"), std::string::npos) << said[0];
  EXPECT_EQ(said[1], "");
  EXPECT_EQ(g->fastGl->triF, g->fastGl->tri);
  gpu_destroy(g);
}
}  // namespace
}  // namespace gpu_fast_gl
