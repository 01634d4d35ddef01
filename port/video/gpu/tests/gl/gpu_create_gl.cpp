// The renderer on a real GL 4.2 core context (llvmpipe under Xvfb): creation,
// the program cache, the clear read back from framebuffer P, the shader's
// texel decode through a probe main, and a lost context.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "gpu/gpu.h"
#include "gpu/gpu_data.h"
#include "gpu/gpu_program.h"
#include "gpu/gpu_texdata.h"
#include "vcore/vcore.h"
#include "testsupport/capture.h"
#include "testsupport/temp_folder.h"
#include "gl_context.h"

// Its own scope: the cases of a test program compile in batches.
namespace gpu_create_gl {
namespace {

// Compares what the renderer draws with values worked out by hand, reading pixels back from one
// window and context shared by the cases. The picture cases write registers into a Frame, render
// it with gpu_render_3d and read the integer framebuffer. The shader cases write a small fragment
// main into a temporary folder, build it in place of the renderer's own, feed it rows of input
// through a texture and compare the raw integers it puts out. The override variable belongs to the
// whole process, so it is set only around the build or creation that needs it. sCtx can change
// during the run, because the lost-context case replaces it.
SDL_Window *sWin;
SDL_GLContext sCtx;

// Asks SDL for an entry point by name, which needs the context to be current, so the suite set-up
// has to come first.
void *Loader(const char *name) { return SDL_GL_GetProcAddress(name); }

// The context is opened once for the suite and not for each case, so GL bindings left by one case
// are still there in the next. That is why the cases unbind their framebuffer and delete their
// objects.
class GpuGl : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(gputest::OpenWindow("gpu gl tests", &sWin, &sCtx));
  }
  static void TearDownTestSuite() {
    gputest::CloseWindow(sWin, sCtx);
  }
};

// Owns the engine state that a render reads: c is made with the struct and freed when it leaves
// scope. Registers are written straight into the io bytes, so nothing runs between a write and the
// next render.
struct Frame {
  vcore *c = vcore_create();
  ~Frame() { free(c); }
  // Stores the low byte first. Writing 0x0102 at 0x356 puts 2 at 0x356 and 1 at 0x357.
  void Reg16(uint32_t off, uint16_t v) {
    c->io[off] = (uint8_t)v;
    c->io[off + 1] = (uint8_t)(v >> 8);
  }
  void Reg32(uint32_t off, uint32_t v) {
    Reg16(off, (uint16_t)v);
    Reg16(off + 2, (uint16_t)(v >> 16));
  }
};

// Widens a 5-bit colour channel to the 6 bits the renderer puts out: 31 gives 63, 10 gives 21 and
// 1 gives 3. Zero is kept apart so that black stays 0 and does not become 1.
uint32_t W6(uint32_t c) { return c ? c * 2 + 1 : 0; }

// Draws a frame without polygons (the clear) and reads framebuffer P back.
std::vector<uint8_t> ClearPicture(Gpu *g, const vcore *c) {
  EXPECT_EQ(gpu_render_3d(g, c), 0);
  // Framebuffer P holds whole numbers, so the read needs an integer format; GL refuses GL_RGBA on
  // such a buffer.
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, g->fboP);
  std::vector<uint8_t> px((size_t)g->width * g->height * 4);
  gpu_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gpu_gl.ReadPixels(0, 0, g->width, g->height, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE, px.data());
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  char msg[512] = {};
  // The errors are collected after the read, so a fault in the render or in the readback fails the
  // case that caused it and does not show up in a later one.
  EXPECT_EQ(gpu_gl_errors("clear", msg, sizeof msg), 0) << msg;
  return px;
}

void Save(const char *name, const std::vector<uint8_t> &pic, int w, int h) {
  std::vector<uint8_t> rgba(pic.size());
  for (size_t i = 0; i < pic.size(); i += 4) {
    // Spreads 6 bits over 8 by repeating the top bits at the bottom: 63 becomes 252 + 3 = 255, and
    // 21 becomes 84 + 1 = 85.
    for (int k = 0; k < 3; k++) rgba[i + k] = (uint8_t)(pic[i + k] << 2 | pic[i + k] >> 4);
    // The picture's alpha is the renderer's 5-bit value, at most 31, which would make the PNG
    // almost invisible, so the saved copy is opaque.
    rgba[i + 3] = 255;
  }
  vcore_write_png((PictureFolder("gpu") + "/" + name).c_str(), rgba.data(), w, h);
}

// Points QZPORT_GPU_SHADERS at dir, where `name` does not compile.
bool BrokenOverride(const TempFolder &dir, const char *name) {
  // Only the named file goes into the folder. The variable stays set after a true return, so the
  // caller has to unset it once the creation under test is over.
  FILE *f = fopen((dir.path() + "/" + name).c_str(), "wb");
  if (!f) return false;
  fputs("void main() { this is not glsl }\n", f);
  fclose(f);
  setenv("QZPORT_GPU_SHADERS", dir.path().c_str(), 1);
  return true;
}

TEST_F(GpuGl, CreatesEveryScaleAndSampling) {
  // n is the scale, aa the mode asked for, k the samples along one axis and reported the mode the
  // renderer must admit to. Mode 2 gives 2 * 2 = 4 samples; mode 3 at scale 1 must fall back to 1.
  struct Case {
    int n, aa, k, reported;
  } cases[] = {{1, 1, 1, 1}, {1, 2, 2, 2}, {1, 3, 1, 1}, {2, 1, 1, 1}, {4, 2, 2, 2}, {8, 1, 1, 1}};
  for (const Case &c : cases) {
    char msg[2048] = {};
    Gpu *g = gpu_create(Loader, 1, c.n, c.aa, msg, sizeof msg);
    ASSERT_NE(g, nullptr) << c.n << "/" << c.aa << ": " << msg;
    EXPECT_EQ(gpu_scale(g), c.n);
    EXPECT_EQ(gpu_samples(g), c.k * c.k);
    EXPECT_EQ(g->width, 256 * c.n);
    EXPECT_EQ(g->height, 192 * c.n);
    EXPECT_EQ(g->options.aa, c.reported);
    EXPECT_NE(gpu_3d_tex(g), 0u);
    EXPECT_EQ(gpu_smaa_weights(g), 0u);
    GpuOptions o = g->options;
    o.aa = 3;
    o.fast = 1;
    gpu_set_options(g, &o);
    // A mode asked for later must not change the one settled at creation, so setting aa to 3 here
    // still leaves the reported value.
    EXPECT_EQ(g->options.aa, c.reported);
    // The fast renderer is kept only where its set-up passed.
    EXPECT_EQ(g->options.fast, gpu_fast_supported(g));
    EXPECT_STRNE(gpu_fast_how(g), "not tried");
    gpu_destroy(g);
  }
}

TEST_F(GpuGl, SmaaIsMadeAboveOneTimesAndOneThatCannotBeIsDrawnWithout) {
  char msg[2048] = {};
  CaptureStderr();
  Gpu *g = gpu_create(Loader, 1, 2, 3, msg, sizeof msg);
  // Standard error must stay empty when SMAA works, since the fallback below announces itself
  // there and a silent fallback would otherwise pass unnoticed.
  EXPECT_EQ(CapturedStderr(), "");
  ASSERT_NE(g, nullptr) << msg;
  EXPECT_EQ(g->options.aa, 3);
  EXPECT_EQ(gpu_samples(g), 1);
  EXPECT_NE(gpu_smaa_weights(g), 0u);
  gpu_destroy(g);

  TempFolder dir;
  ASSERT_TRUE(BrokenOverride(dir, "g08_smaa_edge.frag"));
  CaptureStderr();
  g = gpu_create(Loader, 1, 2, 3, msg, sizeof msg);
  const std::string err = CapturedStderr();
  // Unset before the first assertion: a failed ASSERT leaves the function at once and would hand
  // the broken shader to the cases that follow.
  unsetenv("QZPORT_GPU_SHADERS");
  ASSERT_NE(g, nullptr) << msg;
  // rfind with position 0 can match only at the start, so this tests for a prefix. An SMAA shader
  // that fails to compile must cost only the smoothing, while a broken raster shader stops
  // creation altogether.
  EXPECT_EQ(err.rfind("gpu: SMAA: g08_smaa_edge.frag: ", 0), 0u) << err;
  EXPECT_NE(err.find("; drawn without\n"), std::string::npos) << err;
  EXPECT_EQ(g->options.aa, 1);
  EXPECT_EQ(gpu_smaa_weights(g), 0u);
  gpu_destroy(g);
}

TEST_F(GpuGl, ProgramsAreCachedAndOutliveDone) {
  char msg[2048] = {};
  ASSERT_EQ(gpu_gl_load(Loader, 1, msg, sizeof msg), 0) << msg;
  const GLuint a = gpu_gl_program("g00_full.vert", "g06_edgemap.frag", msg, sizeof msg);
  ASSERT_NE(a, 0u) << msg;
  EXPECT_EQ(gpu_gl_program("g00_full.vert", "g06_edgemap.frag", msg, sizeof msg), a);
  // Done must leave a cached program alive. Had it been deleted, the query below would raise a GL
  // error and linked would keep its 0.
  gpu_gl_program_done(a);
  GLint linked = 0;
  gpu_gl.GetProgramiv(a, GL_LINK_STATUS, &linked);
  EXPECT_EQ(linked, 1);
  EXPECT_EQ(gpu_gl.GetError(), (GLenum)GL_NO_ERROR);
  EXPECT_EQ(gpu_gl_program("g00_full.vert", "g77_none.frag", msg, sizeof msg), 0u);
  EXPECT_STREQ(msg, "shader g00_full.vert, g77_none.frag or g00_head.glsl missing");
}

TEST_F(GpuGl, TheClearShowsClearColorOrTheRearPlane) {
  char msg[2048] = {};
  Gpu *g = gpu_create(Loader, 1, 1, 1, msg, sizeof msg);
  ASSERT_NE(g, nullptr) << msg;
  Frame f;
  // The low half holds the colour, 5 bits a channel with red lowest, and bits 16 to 20 the alpha.
  // Red 31, green 10 and blue 3 must come out as 63, 21 and 7, with alpha 17 unwidened.
  f.Reg32(0x350, 0x1F000000u | 17u << 16 | 0x8000u | 3u << 10 | 10u << 5 | 31u);
  f.Reg16(0x354, 0x7FFF);
  std::vector<uint8_t> pic = ClearPicture(g, f.c);
  Save("gpu_clear_color.png", pic, g->width, g->height);
  for (size_t i = 0; i < pic.size(); i += 4) {
    ASSERT_EQ(pic[i], W6(31)) << i;
    ASSERT_EQ(pic[i + 1], W6(10)) << i;
    ASSERT_EQ(pic[i + 2], W6(3)) << i;
    ASSERT_EQ(pic[i + 3], 17) << i;
  }
  // The rear-plane image: slot 2 colours, slot 3 depth and fog, offset (2, 1).
  std::vector<uint8_t> slot2(128 * 1024), slot3(128 * 1024);
  for (int y = 0; y < 256; y++)
    for (int x = 0; x < 256; x++) {
      // Red follows x, green y and blue their sum, so a wrong offset or swapped axes change the
      // colours. Bit 15 alternates by column and comes back as alpha 31 or 0.
      const uint16_t c = (uint16_t)((x & 31) | ((y & 31) << 5) | (((x + y) & 31) << 10) | ((x & 1) << 15));
      slot2[(y * 256 + x) * 2] = (uint8_t)c;
      slot2[(y * 256 + x) * 2 + 1] = (uint8_t)(c >> 8);
    }
  vc_vram_view &tv = f.c->views[VC_VIEW_TEX];
  memset(&tv, 0, sizeof tv);
  tv.pages = 32;
  for (int i = 0; i < 8; i++) {
    // The pages point into the two vectors, which therefore have to live until the second picture
    // is drawn. Entries 16 to 23 are slot 2 and 24 to 31 slot 3, in pieces of GPU_PIECE bytes.
    tv.page[16 + i] = {{slot2.data() + i * GPU_PIECE}, 1};
    tv.page[24 + i] = {{slot3.data() + i * GPU_PIECE}, 1};
  }
  // Bit 14 switches the clear from the plain colour to the image in the slots. The colour at 0x350
  // is still set, so a switch that is ignored would show the first picture again.
  f.Reg16(0x060, 0x4000);
  f.Reg16(0x356, 0x0102);
  pic = ClearPicture(g, f.c);
  Save("gpu_clear_rear.png", pic, g->width, g->height);
  int bad = 0;
  for (int y = 0; y < 192 && bad < 5; y++)
    for (int x = 0; x < 256 && bad < 5; x++) {
      // The offset wraps at 256. Pixel (0, 0) reads texel (2, 1) and expects 5, 3, 7 with alpha 0;
      // pixel (255, 0) reads column 1.
      const int bx = (x + 2) & 255, by = (y + 1) & 255;
      const uint16_t c = (uint16_t)((bx & 31) | ((by & 31) << 5) | (((bx + by) & 31) << 10) | ((bx & 1) << 15));
      const uint8_t *p = &pic[((size_t)y * 256 + x) * 4];
      const uint8_t want[4] = {(uint8_t)W6(c & 31), (uint8_t)W6((c >> 5) & 31), (uint8_t)W6((c >> 10) & 31),
                               (uint8_t)(c & 0x8000 ? 31 : 0)};
      if (memcmp(p, want, 4) != 0) {
        // Stops after five wrong pixels, as one mistake in the offset would otherwise report tens
        // of thousands.
        bad++;
        ADD_FAILURE() << "(" << x << ", " << y << "): " << (int)p[0] << "," << (int)p[1] << "," << (int)p[2] << ","
                      << (int)p[3];
      }
    }
  gpu_destroy(g);
}

// The probe main: each output pixel x decodes row x of uProbe (tp, pb, s, t).
const char kProbe[] = R"(uniform highp usampler2D uProbe;
out uvec4 oOut;
void main() {
  uvec4 r = texelFetch(uProbe, ivec2(int(gl_FragCoord.x), 0), 0);
  oOut = g4_sample(r.x, r.y, int(r.z), int(r.w));
}
)";

// One texel lookup and its expected result. s and t count sixteenths of a texel, so 9 * 16 is
// texel 9; tp is the packed texture word that TP builds and pb the palette base.
struct Probe {
  uint32_t tp, pb;
  int s, t;
  uint32_t r, g, b, a;
  const char *what;
};

TEST_F(GpuGl, TheShaderDecodesTexelsAsTheEngineDoes) {
  char msg[2048] = {};
  ASSERT_EQ(gpu_gl_load(Loader, 1, msg, sizeof msg), 0) << msg;
  TempFolder dir;
  {
    // The probe takes the raster shader's file name. It calls g4_sample without defining it, so
    // the program loader has to put that function in front of it.
    FILE *f = fopen((dir.path() + "/g00_raster.frag").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs(kProbe, f);
    fclose(f);
  }
  setenv("QZPORT_GPU_SHADERS", dir.path().c_str(), 1);
  const GLuint prog = gpu_gl_program("g00_full.vert", "g00_raster.frag", msg, sizeof msg);
  unsetenv("QZPORT_GPU_SHADERS");
  ASSERT_NE(prog, 0u) << msg;

  GpuTexData *td = gpu_texdata_create();
  auto pal = [&](uint32_t at, uint16_t c) {
    td->pal[at] = (uint8_t)c;
    td->pal[at + 1] = (uint8_t)(c >> 8);
  };
  auto tex16 = [&](uint32_t at, uint16_t c) {
    td->tex[at] = (uint8_t)c;
    td->tex[at + 1] = (uint8_t)(c >> 8);
  };
  const uint16_t C = 0x1234; // red 20, green 17, blue 4
  pal(3 * 8 + 1 * 2, C);     // 4 colours, base 3, index 1
  pal(3 * 16 + 5 * 2, C);    // 16 colours, base 3, index 5
  td->tex[0x100] = 0x01;     // 4-colour texel 0: index 1
  td->tex[0x200] = 0x05;     // 16-colour texel 0: index 5
  // Direct colours whose red is the texel number plus one, so the result tells which texel was
  // read: texel 6 gives red 7. Bit 15 makes them solid.
  for (int x = 0; x < 8; x++) tex16(0x400 + x * 2, (uint16_t)(0x8000 | (x + 1)));
  // 4x4: two textures at 0x800 and 0x808, palette words in slot 1.
  td->tex[0x800] = 3;                          // value 3
  td->tex[0x808] = 2;                          // value 2
  // Each 4-byte block of texels has a 2-byte palette word in slot 1, hence half the address: 0x800
  // leads to 0x20400 and 0x808 to 0x20404. The mode sits in the top two bits.
  tex16(0x20000 + (0x800 >> 1), 1u << 14 | 4); // mode 1, offset 4 * 4
  tex16(0x20000 + (0x808 >> 1), 3u << 14 | 8); // mode 3, offset 8 * 4
  pal(8 * 4, 0x0000);
  pal(8 * 4 + 2, 0x001F);
  // Index 9 reads the blue at palette byte 18. The 3-bit alpha is stretched to 5 bits, 7 * 4 + 3 =
  // 31, whereas the 5-bit alpha of the A5I3 texel below passes through as 10.
  td->tex[0xC00] = 7u << 5 | 9; // A3I5: alpha 7, index 9
  pal(9 * 2, 0x7C00);
  td->tex[0xD00] = 0x0A << 3 | 2; // A5I3: alpha 10, index 2
  pal(2 * 2, 0x03E0);
  td->tex[0xE00] = 1; // 256 colours from pb 0x1800: palette address 0x18002
  const uint32_t w8 = 0;  // width 8: size code 0
  // The address is stored in units of 8 bytes, so 0x400 becomes 0x80. Among the flags, bit 16
  // repeats along s, bit 18 mirrors every second repeat, so that 9 reads 15 - 9 = 6, and bit 29
  // makes colour 0 transparent.
  auto TP = [](uint32_t fmt, uint32_t addr, uint32_t flags) { return fmt << 26 | (addr >> 3) | flags; };
  const Probe cases[] = {
      {TP(2, 0x100, w8), 3, 0, 0, W6(20), W6(17), W6(4), 31, "4 colours, base 3"},
      {TP(2, 0x100, 1u << 29), 3, 16, 0, 0, 0, 0, 0, "4 colours, colour 0 transparent"},
      {TP(3, 0x200, w8), 3, 0, 0, W6(20), W6(17), W6(4), 31, "16 colours, base 3"},
      {TP(7, 0x400, 1u << 16 | 1u << 18), 0, 9 * 16, 0, W6(7), 0, 0, 31, "repeat+flip: 9 reads 6"},
      {TP(7, 0x400, 0), 0, -3 * 16, 0, W6(1), 0, 0, 31, "clamp: -3 reads 0"},
      {TP(7, 0x400, 0), 0, 12 * 16, 0, W6(8), 0, 0, 31, "clamp: 12 reads 7"},
      {TP(7, 0x400, 1u << 16), 0, 10 * 16, 0, W6(3), 0, 0, 31, "repeat: 10 reads 2"},
      {TP(5, 0x800, 0), 0, 0, 0, 0, 0, 0, 0, "4x4 mode 1 value 3: transparent"},
      {TP(5, 0x808, 0), 0, 0, 0, W6(11), 0, 0, 31, "4x4 mode 3 value 2 of 0 and 31"},
      {TP(1, 0xC00, 0), 0, 0, 0, 0, 0, W6(31), 7 * 4 + 3, "A3I5"},
      {TP(6, 0xD00, 0), 0, 0, 0, 0, W6(31), 0, 10, "A5I3"},
      {TP(4, 0xE00, 0), 0x1800, 0, 0, 0, 0, 0, 31, "palette from 0x18000 reads 0"},
      {0, 0, 0, 0, 0, 0, 0, 0, "untextured"},
  };
  const int n = (int)(sizeof cases / sizeof cases[0]);
  std::vector<uint32_t> rows;
  // Negative coordinates travel as unsigned words, and the shader's int() turns them back: -48
  // goes in as 0xFFFFFFD0 and comes out as -48.
  for (const Probe &p : cases) rows.insert(rows.end(), {p.tp, p.pb, (uint32_t)p.s, (uint32_t)p.t});

  GLuint tr[3] = {}, pr[3] = {};
  int sr[3] = {}, cursor = 0;
  td->serial = 1;
  // Everything written to td above has to be there before this call. Afterwards cursor tells which
  // of the three texture pairs holds the data, and that pair is bound below.
  gpu_g04_upload(tr, pr, sr, &cursor, td);
  GLuint probe = 0, out = 0, fbo = 0, vao = 0;
  gpu_gl_data_tex(&probe, GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT, 16, rows.data(), n);
  gpu_gl.GenTextures(1, &out);
  gpu_gl.BindTexture(GL_TEXTURE_2D, out);
  // One 32-bit integer pixel for each case, so the results arrive without scaling or clamping.
  gpu_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32UI, n, 1, 0, GL_RGBA_INTEGER, GL_UNSIGNED_INT, nullptr);
  gpu_gl.GenFramebuffers(1, &fbo);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gpu_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, out, 0);
  ASSERT_EQ(gpu_gl.CheckFramebufferStatus(GL_FRAMEBUFFER), (GLenum)GL_FRAMEBUFFER_COMPLETE);
  gpu_gl.Viewport(0, 0, n, 1);
  gpu_gl.UseProgram(prog);
  gpu_g04_bind(prog, 4, tr[cursor], pr[cursor]);
  // The rows go on unit 6, clear of the unit 4 handed to gpu_g04_bind.
  gpu_gl.ActiveTexture(GL_TEXTURE0 + 6);
  gpu_gl.BindTexture(GL_TEXTURE_2D, probe);
  gpu_gl.Uniform1i(gpu_gl_uniform(prog, "uProbe"), 6);
  GpuU u;
  memset(&u, 0, sizeof u);
  // Bit 0 turns texturing on.
  u.uDisp3d = 1;
  gpu_gl_uniforms(&u);
  // A core context does not draw without a vertex array bound, even though this one has no
  // attributes and the vertex shader makes the three corners itself.
  gpu_gl.GenVertexArrays(1, &vao);
  gpu_gl.BindVertexArray(vao);
  gpu_gl.DrawArrays(GL_TRIANGLES, 0, 3);
  std::vector<uint32_t> got((size_t)n * 4);
  gpu_gl.ReadPixels(0, 0, n, 1, GL_RGBA_INTEGER, GL_UNSIGNED_INT, got.data());
  EXPECT_EQ(gpu_gl_errors("probe", msg, sizeof msg), 0) << msg;
  for (int i = 0; i < n; i++) {
    const Probe &p = cases[i];
    EXPECT_EQ(got[i * 4 + 0], p.r) << p.what;
    EXPECT_EQ(got[i * 4 + 1], p.g) << p.what;
    EXPECT_EQ(got[i * 4 + 2], p.b) << p.what;
    EXPECT_EQ(got[i * 4 + 3], p.a) << p.what;
  }
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gpu_gl.DeleteFramebuffers(1, &fbo);
  gpu_gl.DeleteVertexArrays(1, &vao);
  // The helper's record of the texture goes before the texture itself, because GL may give a
  // deleted name to the next texture made.
  gpu_gl_data_forget(probe);
  gpu_gl.DeleteTextures(1, &probe);
  gpu_gl.DeleteTextures(1, &out);
  for (int i = 0; i < 3; i++) {
    gpu_gl_data_forget(tr[i]);
    gpu_gl_data_forget(pr[i]);
    if (tr[i]) gpu_gl.DeleteTextures(1, &tr[i]);
    if (pr[i]) gpu_gl.DeleteTextures(1, &pr[i]);
  }
  gpu_gl_program_done(prog); // built under the override: not cached, so deleted
  gpu_texdata_destroy(td);
}

// The blend probe: each pixel x blends row x's texel with its colour
// (attr, tp, texel, colour; 8 bits a channel).
const char kBlend[] = R"(uniform highp usampler2D uProbe;
out uvec4 oOut;
uvec4 unpack8(uint v) { return uvec4(v & 255u, (v >> 8) & 255u, (v >> 16) & 255u, v >> 24); }
void main() {
  uvec4 r = texelFetch(uProbe, ivec2(int(gl_FragCoord.x), 0), 0);
  oOut = g_texture_blend(r.x, r.y, unpack8(r.z), unpack8(r.w));
}
)";

// Packs four channels with red in the lowest byte, the order unpack8 takes apart in the probe.
// Each value has to fit in 8 bits or it spills into the next channel.
uint32_t P8(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

TEST_F(GpuGl, TheTextureBlendFollowsThePolygonsMode) {
  char msg[2048] = {};
  ASSERT_EQ(gpu_gl_load(Loader, 1, msg, sizeof msg), 0) << msg;
  TempFolder dir;
  FILE *f = fopen((dir.path() + "/g00_raster.frag").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs(kBlend, f);
  fclose(f);
  setenv("QZPORT_GPU_SHADERS", dir.path().c_str(), 1);
  const GLuint prog = gpu_gl_program("g00_full.vert", "g00_raster.frag", msg, sizeof msg);
  unsetenv("QZPORT_GPU_SHADERS");
  ASSERT_NE(prog, 0u) << msg;
  GpuTexData *td = gpu_texdata_create();
  // The table is indexed by half the 6-bit red, so 10 and 11 both pick entry 5, pure red.
  td->toon[5] = 0x001F; // chosen by a colour whose red is 10 or 11
  const uint32_t TX = 1u << 26;
  // Bits 4 and 5 of attr choose the mode. Modulation of red 31 by 40 is (32 * 41 - 1) / 64 = 20.
  // Decal at alpha 16 mixes 60 and 0 to (60 * 16 + 0 * 15) / 32 = 30 and keeps the polygon's
  // alpha; alpha 0 and 31 give the pure colours. Toon modulates the texel with the table's red.
  // Highlight, chosen by bit 1 of disp, uses the polygon's red for all three channels, (32 * 11 -
  // 1) / 64 = 5, then adds the table colour, and red stops at 63.
  struct Row {
    uint32_t disp, attr, tp, tx, col, want;
    const char *what;
  } rows[] = {
      {1, 0x00, TX, P8(31, 20, 10, 15), P8(40, 50, 60, 31), P8(20, 16, 10, 15), "modulation"},
      {1, 0x10, TX, P8(60, 0, 30, 0), P8(1, 2, 3, 4), P8(1, 2, 3, 4), "decal, clear texel"},
      {1, 0x10, TX, P8(60, 0, 30, 31), P8(1, 2, 3, 4), P8(60, 0, 30, 4), "decal, solid texel"},
      {1, 0x10, TX, P8(60, 0, 30, 16), P8(0, 60, 30, 20), P8(30, 28, 29, 20), "decal, half"},
      {1, 0x30, TX, P8(60, 0, 30, 16), P8(0, 60, 30, 20), P8(30, 28, 29, 20), "shadow as decal"},
      {1, 0x20, TX, P8(31, 31, 31, 31), P8(10, 20, 30, 31), P8(31, 0, 0, 31), "toon"},
      {3, 0x20, TX, P8(31, 31, 31, 31), P8(10, 20, 30, 31), P8(63, 5, 5, 31), "highlight"},
      {1, 0x20, 0, 0, P8(11, 20, 30, 31), P8(63, 0, 0, 31), "untextured toon"},
      {1, 0x00, 0, 0, P8(11, 20, 30, 31), P8(11, 20, 30, 31), "untextured modulation"},
      {0, 0x00, TX, P8(31, 20, 10, 15), P8(40, 50, 60, 31), P8(40, 50, 60, 31), "texturing off"},
  };
  GLuint tr[3] = {}, pr[3] = {};
  int sr[3] = {}, cursor = 0;
  td->serial = 1;
  gpu_g04_upload(tr, pr, sr, &cursor, td);
  GLuint out = 0, fbo = 0, vao = 0;
  gpu_gl.GenTextures(1, &out);
  gpu_gl.BindTexture(GL_TEXTURE_2D, out);
  gpu_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32UI, 1, 1, 0, GL_RGBA_INTEGER, GL_UNSIGNED_INT, nullptr);
  gpu_gl.GenFramebuffers(1, &fbo);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gpu_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, out, 0);
  gpu_gl.GenVertexArrays(1, &vao);
  gpu_gl.BindVertexArray(vao);
  gpu_gl.Viewport(0, 0, 1, 1);
  gpu_gl.UseProgram(prog);
  gpu_g04_bind(prog, 4, tr[cursor], pr[cursor]);
  GLuint probe = 0;
  // Each row has its own draw on a 1 by 1 target, because uDisp3d is a uniform and cannot differ
  // between the pixels of one draw.
  for (const Row &r : rows) {
    const uint32_t texel[4] = {r.attr, r.tp, r.tx, r.col};
    gpu_gl_data_tex(&probe, GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT, 16, texel, 1);
    gpu_gl.ActiveTexture(GL_TEXTURE0 + 6);
    gpu_gl.BindTexture(GL_TEXTURE_2D, probe);
    gpu_gl.Uniform1i(gpu_gl_uniform(prog, "uProbe"), 6);
    GpuU u;
    memset(&u, 0, sizeof u);
    u.uDisp3d = r.disp;
    gpu_gl_uniforms(&u);
    gpu_gl.DrawArrays(GL_TRIANGLES, 0, 3);
    uint32_t got[4] = {};
    gpu_gl.ReadPixels(0, 0, 1, 1, GL_RGBA_INTEGER, GL_UNSIGNED_INT, got);
    EXPECT_EQ(P8(got[0], got[1], got[2], got[3]), r.want) << r.what << ": " << got[0] << "," << got[1] << ","
                                                          << got[2] << "," << got[3];
  }
  EXPECT_EQ(gpu_gl_errors("blend", msg, sizeof msg), 0) << msg;
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gpu_gl.DeleteFramebuffers(1, &fbo);
  gpu_gl.DeleteVertexArrays(1, &vao);
  gpu_gl_data_forget(probe);
  gpu_gl.DeleteTextures(1, &probe);
  gpu_gl.DeleteTextures(1, &out);
  for (int i = 0; i < 3; i++) {
    gpu_gl_data_forget(tr[i]);
    gpu_gl_data_forget(pr[i]);
    if (tr[i]) gpu_gl.DeleteTextures(1, &tr[i]);
    if (pr[i]) gpu_gl.DeleteTextures(1, &pr[i]);
  }
  gpu_gl_program_done(prog);
  gpu_texdata_destroy(td);
}

TEST_F(GpuGl, ABrokenOverrideFailsCreationWithTheCompilerText) {
  TempFolder dir;
  ASSERT_TRUE(BrokenOverride(dir, "g00_raster.frag"));
  char msg[2048] = {};
  Gpu *g = gpu_create(Loader, 1, 1, 1, msg, sizeof msg);
  unsetenv("QZPORT_GPU_SHADERS");
  EXPECT_EQ(g, nullptr);
  EXPECT_EQ(std::string(msg).rfind("g00_raster.frag: ", 0), 0u) << msg;
  // The message must be longer than its prefix, so that the compiler's own text is known to follow
  // the file name.
  EXPECT_GT(strlen(msg), strlen("g00_raster.frag: "));
}

TEST_F(GpuGl, ALostContextReleasesWithoutGlAndANewOneDrawsTheSame) {
  char msg[2048] = {};
  Gpu *g = gpu_create(Loader, 1, 1, 1, msg, sizeof msg);
  ASSERT_NE(g, nullptr) << msg;
  Frame f;
  // Red 7, green 0 and blue 12 with alpha 31, so the picture is not black and an empty framebuffer
  // from the new context could not match it.
  f.Reg32(0x350, 0x05000000u | 31u << 16 | 12u << 10 | 7u);
  const std::vector<uint8_t> before = ClearPicture(g, f.c);
  std::vector<GLuint> extra(200);
  // Adds 200 live textures known to the helper, so the release below covers more than the
  // renderer's own objects.
  for (GLuint &t : extra) gpu_gl_data_tex(&t, GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 4, nullptr, 5000);
  // Every delete entry counts its calls; none may reach GL while lost.
  static int deletes;
  // The counter is static so that the lambdas can reach it without a capture and still convert to
  // plain function pointers. It is reset here because a static keeps its value if the case is
  // repeated.
  deletes = 0;
  gpu_gl.DeleteTextures = [](GLsizei, const GLuint *) { deletes++; };
  gpu_gl.DeleteFramebuffers = [](GLsizei, const GLuint *) { deletes++; };
  gpu_gl.DeleteVertexArrays = [](GLsizei, const GLuint *) { deletes++; };
  gpu_gl.DeleteBuffers = [](GLsizei, const GLuint *) { deletes++; };
  gpu_gl.DeleteQueries = [](GLsizei, const GLuint *) { deletes++; };
  gpu_gl.DeleteProgram = [](GLuint) { deletes++; };
  gpu_gl.DeleteShader = [](GLuint) { deletes++; };
  // From here to gpu_gl_lost_end, deletions must not reach the counting entries installed above.
  // The direct DeleteTextures calls in the loop go through the same table and must be held back
  // too.
  gpu_gl_lost_begin();
  gpu_destroy(g);
  for (GLuint &t : extra) {
    gpu_gl_data_forget(t);
    gpu_gl.DeleteTextures(1, &t);
  }
  gpu_gl_lost_end();
  EXPECT_EQ(deletes, 0);
  // The old objects stay (nothing was deleted): the old and new contexts
  // differ only by their names, which GL does not reuse while they live.
  SDL_GL_DeleteContext(sCtx);
  // SDL makes the new context current. Storing it in sCtx lets later cases and the suite's
  // tear-down use it in place of the deleted one.
  sCtx = SDL_GL_CreateContext(sWin);
  ASSERT_NE(sCtx, nullptr) << SDL_GetError();
  g = gpu_create(Loader, 1, 1, 1, msg, sizeof msg);
  ASSERT_NE(g, nullptr) << msg;
  // The Frame lives outside GL and kept its registers, so the new renderer has to give the same
  // bytes.
  EXPECT_EQ(ClearPicture(g, f.c), before);
  gpu_destroy(g);
}

} // namespace
}  // namespace gpu_create_gl
