// Pass C on a real context: at 1x the picture equals the video core's own
// picture byte for byte over synthetic 2D states; above 1x the plain style
// repeats it; screen reuse, the upscaling styles and display capture.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gpu/gpu_compose.h"
#include "gpu/gpu_data.h"
#include "gpu/gpu_program.h"
#include "romfix/vcsfix.h"
#include "vcore/vcore.h"
#include "video/soft/tests/vcore_states.h"
#include "testsupport/capture.h"
#include "testsupport/temp_folder.h"
#include "gl_context.h"

// Its own scope: the cases of a test program compile in batches.
namespace gpu_compose_gl {
namespace {

// Checks the GL composer against the software video core on a real context. A register and memory
// state is rendered by the core into a reference picture, turned into line records and a pack,
// composed through GL and read back for comparison. The window, the context and the two wrapped GL
// entry points are shared by the whole suite, and the draw and upload counters are process-wide,
// so a test that reads them sets them to zero first. Later parts cover kept screens, upscaling
// styles, display capture, edge blending weights and upload failures.
SDL_Window *sWin;
SDL_GLContext sCtx;

void *Loader(const char *name) { return SDL_GL_GetProcAddress(name); }

// Counts draws and texture uploads through the renderer's GL table.
int sDraws, sUploads;
bool sFailDraw; // the next draws raise an error
PFNGLDRAWARRAYSPROC sDrawArrays;
PFNGLTEXSUBIMAGE2DPROC sTexSub;
// With sFailDraw set, 0x7FFF goes in as the primitive mode. GL knows no such mode, so it raises
// GL_INVALID_ENUM and draws nothing.
void APIENTRY CountDraw(GLenum m, GLint f, GLsizei n) {
  sDraws++;
  sDrawArrays(sFailDraw ? 0x7FFF : m, f, n);
}
void APIENTRY CountTexSub(GLenum t, GLint l, GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum ty,
                          const void *p) {
  sUploads++;
  sTexSub(t, l, x, y, w, h, f, ty, p);
}

// Opens one context for the whole suite. The counting wrappers can go in only after gpu_gl_load
// has filled the table, and the original pointers go back before the window closes, so that the
// clean-up runs on the table as it was loaded.
class Compose : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(gputest::OpenWindow("compose gl tests", &sWin, &sCtx));
    char msg[512];
    ASSERT_EQ(gpu_gl_load(Loader, 1, msg, sizeof msg), 0) << msg;
    sDrawArrays = gpu_gl.DrawArrays;
    sTexSub = gpu_gl.TexSubImage2D;
    gpu_gl.DrawArrays = CountDraw;
    gpu_gl.TexSubImage2D = CountTexSub;
  }
  static void TearDownTestSuite() {
    gpu_gl.DrawArrays = sDrawArrays;
    gpu_gl.TexSubImage2D = sTexSub;
    gputest::CloseWindow(sWin, sCtx);
  }
};

// Runs only for a non-null pointer, so a failed create needs no special case. Composers have to be
// gone before the suite closes the context, which holds as each test owns its own.
struct G07Free {
  void operator()(G07 *o) const { g07_destroy(o); }
};
struct PackFree {
  void operator()(G07Pack *p) const { g07_pack_destroy(p); }
};
using G07Ptr = std::unique_ptr<G07, G07Free>;
using PackPtr = std::unique_ptr<G07Pack, PackFree>;

// Reports a failure without ending the test and then returns an empty pointer, so a caller that
// goes on to use it should assert first.
G07Ptr Make(int n) {
  char err[512] = "";
  G07 *o = g07_create(n, err, sizeof err);
  EXPECT_NE(o, nullptr) << err;
  return G07Ptr(o);
}

// The video core's frame of a state, with an optional 3D layer of its own.
struct Frame {
  vcstates::Ctx c = vcstates::make();
  std::vector<vc_line> recs = std::vector<vc_line>(192);
  // Both screens stacked, 256 x 384 pixels of four bytes.
  std::vector<uint8_t> ref = std::vector<uint8_t>(256 * 384 * 4);

  // Renders the state with the core first and, when asked, writes a made-up 3D layer and renders
  // engine A again over it. The reference and the line records are taken last, so both include
  // that layer.
  explicit Frame(const romfix::VcsState &s, bool with3d = false) {
    const romfix::Bytes b = romfix::VcsFromState(s);
    char msg[256];
    EXPECT_EQ(vcore_load_vcs_mem(c.get(), b.data(), b.size(), msg, sizeof msg), 0) << msg;
    vcore_render(c.get());
    if (with3d) {
      for (uint32_t y = 0; y < 192; y++)
        for (uint32_t x = 0; x < 256; x++) {
          // Blocks of 7 x 5 pixels step through four alphas: empty, opaque and two in between.
          // Pixel (7, 0) has index 1 and so alpha 31.
          static const uint32_t kAlpha[4] = {0, 31, 16, 5};
          const uint32_t a = kAlpha[(x / 7 + y / 5) % 4];
          c->f3.out[y * 256 + x] = ((x * 3) & 63) | ((y * 5) & 63) << 8 | ((x + y) & 63) << 16 | a << 24;
        }
      // vcore_render ran before the 3D layer was filled in, so engine A's 192 lines are drawn once
      // more to take it up.
      for (int line = 0; line < 192; line++) vc_render_line_ln(c.get(), 0, line, &c->line);
      // Bit 15 of the register decides which screen shows engine A; the new lines must replace
      // that screen or the reference would keep the old ones.
      const bool top = c->io[VC_REG_POWCNT + 1] & 0x80;
      memcpy(c->screen[top ? 0 : 1], c->pic[0], sizeof c->screen[0]);
    }
    vcore_frame_rgba(c.get(), ref.data());
    g07_stage_build(c.get(), recs.data());
  }
};

// A frame and its pack.
struct Packed : Frame {
  PackPtr pack = PackPtr(g07_pack_create());
  // The base constructor has finished by now, so the records are complete when they are packed.
  explicit Packed(const romfix::VcsState &s, bool with3d = false) : Frame(s, with3d) {
    g07_pack(pack.get(), c.get(), recs.data());
  }
};

// Reads both screens at scale n; at 2 that is 512 x 768 pixels or 1572864 bytes.
std::vector<uint8_t> Read(G07 *o, int n) {
  std::vector<uint8_t> px((size_t)256 * n * 384 * n * 4);
  EXPECT_EQ(g07_read_frame(o, px.data()), 0);
  return px;
}

// The 1x picture repeated n x n.
std::vector<uint8_t> Repeat(const std::vector<uint8_t> &p1, int n) {
  std::vector<uint8_t> out((size_t)256 * n * 384 * n * 4);
  // Integer division finds the source pixel: at n = 3, column 5 comes from column 1.
  for (int y = 0; y < 384 * n; y++)
    for (int x = 0; x < 256 * n; x++) memcpy(&out[((size_t)y * 256 * n + x) * 4], &p1[((y / n) * 256 + x / n) * 4], 4);
  return out;
}

// Returns an empty string for equal pictures, so a failed expectation prints the place. All four
// bytes are compared, though the message shows three. The width w only turns the index into
// coordinates: at 512, pixel 514 is (2, 1).
std::string FirstDiff(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b, int w) {
  if (a.size() != b.size()) return "sizes differ";
  for (size_t i = 0; i < a.size(); i += 4)
    if (memcmp(&a[i], &b[i], 4) != 0) {
      char s[160];
      snprintf(s, sizeof s, "first difference at (%d, %d): %02x%02x%02x, want %02x%02x%02x", (int)(i / 4 % w),
               (int)(i / 4 / w), a[i], a[i + 1], a[i + 2], b[i], b[i + 1], b[i + 2]);
      return s;
    }
  return "";
}

// Where the pictures go: QZPORT_COMPOSE_PNG, else with the kept test
// pictures; nowhere when neither is set.
std::string PictureDir() {
  // A variable that is set but empty counts as not set, here and for the second one.
  const char *dir = getenv("QZPORT_COMPOSE_PNG");
  if (dir && *dir) return dir;
  const char *kept = getenv("QZPORT_TEST_PICTURES");
  return kept && *kept ? PictureFolder("gpu") : "";
}

void Png(const char *name, const std::vector<uint8_t> &px, int n) {
  const std::string dir = PictureDir();
  // Without a folder the call does nothing, so tests can call it without asking first.
  if (dir.empty()) return;
  const std::string path = dir + "/" + name + ".png";
  vcore_write_png(path.c_str(), px.data(), 256 * n, 384 * n);
}

// Engine A on top, only BG0 as the 3D layer over the backdrop.
romfix::VcsState Only3d(uint16_t backdrop = 0x7C00) {
  romfix::VcsState s;
  vcstates::usual_banks(s);
  s.Reg16(0, 0x304, 0x820F);
  // Bit 16 picks display mode 1, bit 8 shows BG0 and bit 3 makes BG0 the 3D layer. With no other
  // layer on, each pixel is either 3D or backdrop.
  s.Reg32(0, 0, 0x10000 | 0x100 | 8);
  s.Pal(0, 0, backdrop);
  return s;
}

// The busy 2D frame with bitmap OBJs of alpha 0 and 15 besides the others.
romfix::VcsState Base() {
  romfix::VcsState s = vcstates::busy_state();
  s.Obj(0, 1, (uint16_t)(40 | 3 << 10), (uint16_t)(30 | 1 << 14), (uint16_t)(64 | 0 << 12));
  s.Obj(0, 9, (uint16_t)(90 | 3 << 10), (uint16_t)(120 | 1 << 14), (uint16_t)(96 | 15 << 12 | 1 << 10));
  return s;
}

// The edit is applied to a fresh copy of Base(). Scenes that turn BG0 into the 3D layer set
// with3d, so that the frame gets a layer to show.
struct Scene {
  const char *name;
  std::function<void(romfix::VcsState &)> edit;
  bool with3d;
};

const std::vector<Scene> &Scenes() {
  // The order matters: AboveOneTheOffAndIdentityStylesRepeatTheHandheldPixel picks entries 0, 14
  // and 15 by position, so a new scene belongs at the end.
  static const std::vector<Scene> k = {
      {"busy_alpha_windows", [](romfix::VcsState &) {}, false},
      {"same_priorities",
       [](romfix::VcsState &s) {
         // The low two bits of each BG control register are the priority, so all four backgrounds
         // end up at 0 and the layer order alone decides between them.
         for (int bg = 0; bg < 4; bg++) s.io[0x08 + 2 * bg] &= 0xFC;
       },
       false},
      {"brighten", [](romfix::VcsState &s) { s.Reg16(0, 0x50, 0x2F << 8 | 2 << 6 | 0x3B), s.Reg16(0, 0x54, 9); }, false},
      {"darken", [](romfix::VcsState &s) { s.Reg16(0, 0x50, 0x3F << 8 | 3 << 6 | 0x1F), s.Reg16(0, 0x54, 20); }, false},
      {"alpha_coefficients_clamped", [](romfix::VcsState &s) { s.Reg16(0, 0x52, 31 | 20 << 8); }, false},
      {"master_up", [](romfix::VcsState &s) { s.Reg16(0, 0x6C, 1 << 14 | 7); }, false},
      {"master_down", [](romfix::VcsState &s) { s.Reg16(0, 0x6C, 2 << 14 | 12); }, false},
      {"master_up_16", [](romfix::VcsState &s) { s.Reg16(0, 0x6C, 1 << 14 | 16); }, false},
      {"master_down_16", [](romfix::VcsState &s) { s.Reg16(0, 0x6C, 2 << 14 | 31); }, false},
      {"display_mode_0", [](romfix::VcsState &s) { s.Reg32(0, 0, vcreg::rd32(s.io.data(), 0) & ~0x30000u); }, false},
      {"display_mode_2",
       [](romfix::VcsState &s) {
         // Display mode 2 shows a bank straight from video memory. Bank D is mapped for that here,
         // and the value 3 in bits 18-19 selects it.
         s.io[0x243] = 0x80;
         s.Reg32(0, 0, (vcreg::rd32(s.io.data(), 0) & ~0xF0000u) | 2 << 16 | 3 << 18);
         s.Reg16(0, 0x6C, 2 << 14 | 5);
       },
       false},
      {"display_mode_3", [](romfix::VcsState &s) { s.Reg32(0, 0, (vcreg::rd32(s.io.data(), 0) & ~0x30000u) | 3 << 16); },
       false},
      {"force_blank", [](romfix::VcsState &s) { s.Reg32(0, 0, vcreg::rd32(s.io.data(), 0) | 0x80); }, false},
      {"engine_a_off", [](romfix::VcsState &s) { s.Reg16(0, 0x304, 0x820D); }, false},
      {"swapped", [](romfix::VcsState &s) { s.Reg16(0, 0x304, 0x020F); }, false},
      {"bg0_3d",
       [](romfix::VcsState &s) {
         // Without HDMA the registers set below hold for all lines of the frame.
         s.hdma.clear();
         s.Reg32(0, 0, vcreg::rd32(s.io.data(), 0) | 8);
         s.Reg16(0, 0x10, 37);
       },
       true},
      {"bg0_3d_second_target",
       [](romfix::VcsState &s) {
         s.hdma.clear();
         s.Reg32(0, 0, vcreg::rd32(s.io.data(), 0) | 8);
         s.Reg16(0, 0x10, 300);
         // Alpha blending with BG1 and the objects as first targets and every layer as second
         // target, so the 3D layer is blended from beneath. Priority 2 puts it behind the
         // backgrounds of lower number in that field.
         s.Reg16(0, 0x50, 0x3F << 8 | 1 << 6 | 0x12);
         s.io[0x08] = (uint8_t)((s.io[0x08] & 0xFC) | 2);
       },
       true},
      {"bg0_3d_brighten_front",
       [](romfix::VcsState &s) {
         s.hdma.clear();
         s.Reg32(0, 0, vcreg::rd32(s.io.data(), 0) | 8);
         // Brightening with BG0 as the only first target and no second targets; priority 0 below
         // brings the 3D layer to the front, where the effect can be seen.
         s.Reg16(0, 0x50, 0x00 << 8 | 2 << 6 | 0x01);
         s.Reg16(0, 0x54, 11);
         s.io[0x08] &= 0xFC;
         s.Reg16(0, 0x6C, 2 << 14 | 3);
       },
       true},
      {"bg0_3d_behind_objects",
       [](romfix::VcsState &s) {
         s.hdma.clear();
         s.Reg32(0, 0, vcreg::rd32(s.io.data(), 0) | 8);
         // Priority 3 sends the 3D layer to the back. It is then the only second target, while the
         // objects are the first targets of a brighten effect.
         s.io[0x08] = (uint8_t)(s.io[0x08] | 3);
         s.Reg16(0, 0x50, 0x01 << 8 | 2 << 6 | 0x10);
         s.Reg16(0, 0x54, 6);
       },
       true},
  };
  return k;
}

TEST_F(Compose, At1xEqualsTheVideoCoresPictureByteForByte) {
  G07Ptr o = Make(1);
  ASSERT_TRUE(o);
  // With reuse off, each scene is really drawn and cannot pass on a screen kept from the one
  // before.
  g07_set_reuse(o.get(), 0);
  PackPtr pack(g07_pack_create());
  for (const Scene &sc : Scenes()) {
    romfix::VcsState s = Base();
    sc.edit(s);
    Frame f(s, sc.with3d);
    g07_pack(pack.get(), f.c.get(), f.recs.data());
    // Texture 0 stands for no 3D layer.
    const GLuint t3 = sc.with3d ? g07_upload_3d(o.get(), f.c->f3.out, 1) : 0;
    ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), pack.get(), t3, 1, 0), 0) << sc.name;
    const std::vector<uint8_t> px = Read(o.get(), 1);
    EXPECT_EQ(FirstDiff(px, f.ref, 256), "") << sc.name;
    Png((std::string("c1_") + sc.name).c_str(), px, 1);
  }
}

TEST_F(Compose, AboveOneTheOffAndIdentityStylesRepeatTheHandheldPixel) {
  // The busy 2D frame, the 3D layer scrolled by 37 and the swapped screens.
  const Scene *picked[] = {&Scenes()[0], &Scenes()[15], &Scenes()[14]};
  for (int n : {2, 3, 4}) {
    G07Ptr o = Make(n);
    ASSERT_TRUE(o);
    PackPtr pack(g07_pack_create());
    for (const Scene *sc : picked) {
      romfix::VcsState s = Base();
      sc->edit(s);
      Frame f(s, sc->with3d);
      g07_pack(pack.get(), f.c.get(), f.recs.data());
      // The layer goes up at scale 1 while the output is at n, so its pixels have to be repeated
      // like the 2D ones.
      const GLuint t3 = sc->with3d ? g07_upload_3d(o.get(), f.c->f3.out, 1) : 0;
      const std::vector<uint8_t> want = Repeat(f.ref, n);
      // Style 0 takes the plain program and style 1 goes through the analysis pass; both must give
      // the same repeated picture.
      for (int style : {0, 1}) {
        g07_set_up2d(o.get(), style);
        ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), pack.get(), t3, 1, 0), 0);
        EXPECT_EQ(FirstDiff(Read(o.get(), n), want, 256 * n), "") << sc->name << " N " << n << " style " << style;
      }
    }
  }
}

TEST_F(Compose, CreationErrorsAndTheMetalForm) {
  char err[128];
  // The nearest values outside the accepted range of 1 to 8. The Metal form reports the range
  // first as well, and only a valid scale gets the message about the build.
  for (int n : {0, 9}) {
    EXPECT_EQ(g07_create(n, err, sizeof err), nullptr);
    EXPECT_EQ(std::string(err), "scale " + std::to_string(n) + ": 1..8");
    EXPECT_EQ(g07_create_metal(n, err, sizeof err), nullptr);
    EXPECT_EQ(std::string(err), "scale " + std::to_string(n) + ": 1..8");
  }
  EXPECT_EQ(g07_create_metal(2, err, sizeof err), nullptr);
  EXPECT_STREQ(err, "no Metal core in this build");
}

TEST_F(Compose, Bg0OffsetThreeHundredAtTwoShowsThe3DOnlyAtTheRightEdge) {
  G07Ptr o = Make(2);
  ASSERT_TRUE(o);
  romfix::VcsState s = Only3d();
  // The offset is nine bits and signed: 300 means -212, so the layer moves 212 columns to the
  // right. At 2x it starts at column 424 and only its first 88 columns are on screen.
  s.Reg16(0, 0x10, 300);
  Packed f(s);
  std::vector<uint32_t> layer(512 * 384);
  for (int y = 0; y < 384; y++)
    for (int x = 0; x < 512; x++) layer[(size_t)y * 512 + x] = (uint32_t)(x & 63) | (uint32_t)(x >> 6) << 8 | 31u << 24;
  const GLuint t3 = g07_upload_3d(o.get(), layer.data(), 2);
  ASSERT_NE(t3, 0u);
  ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), f.pack.get(), t3, 2, 0), 0);
  const std::vector<uint8_t> px = Read(o.get(), 2);
  auto at = [&](int x, int y) { return &px[((size_t)y * 512 + x) * 4]; };
  for (int y : {0, 101, 383}) {
    // Five-bit blue 31 is 62 in six bits, which widens to 248 | 3 = 251.
    for (int x = 0; x < 424; x++) ASSERT_EQ(at(x, y)[2], 62 << 2 | 62 >> 4) << x << "," << y; // the backdrop's blue
    for (int x = 424; x < 512; x++) {
      const int col = x - 424;
      ASSERT_EQ(at(x, y)[0], (uint8_t)((col & 63) << 2 | (col & 63) >> 4)) << x;
      ASSERT_EQ(at(x, y)[1], (uint8_t)((col >> 6) << 2)) << x;
    }
  }
}

TEST_F(Compose, OpaqueEdgeWithEmptyEighthsShowsTheAverage) {
  G07Ptr o = Make(1);
  ASSERT_TRUE(o);
  Packed f(Only3d(0x001F)); // red backdrop: r6 62
  // A blue 3D pixel, opaque, 4 of 8 eighths empty, everywhere.
  std::vector<uint8_t> px8(256 * 192 * 4);
  for (size_t i = 0; i < 256 * 192; i++) {
    px8[4 * i + 2] = 60;
    // The low five bits hold the alpha and the top three the number of empty eighths, so opaque
    // with four empty is 31 | 128 = 159.
    px8[4 * i + 3] = 31 | 4 << 5;
  }
  GLuint t = 0;
  gpu_gl.GenTextures(1, &t);
  gpu_gl.BindTexture(GL_TEXTURE_2D, t);
  // The default minifying filter wants mipmaps, and integer textures are complete only with
  // nearest filters.
  gpu_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gpu_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gpu_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8UI, 256, 192, 0, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE, px8.data());
  ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), f.pack.get(), t, 1, 0), 0);
  const std::vector<uint8_t> out = Read(o.get(), 1);
  // (c (8 - k) + c0 k + 4) >> 3 per channel: red (0 + 62 x 4 + 4) >> 3 = 31, blue (60 x 4 + 4) >> 3 = 30.
  EXPECT_EQ(out[0], 31 << 2 | 31 >> 4);
  EXPECT_EQ(out[2], 30 << 2 | 30 >> 4);
  gpu_gl.DeleteTextures(1, &t);
}

TEST_F(Compose, ReuseDrawsOnlyWhatChanged) {
  G07Ptr o = Make(2);
  ASSERT_TRUE(o);
  romfix::VcsState s = Base();
  s.hdma.clear();
  s.Reg32(0, 0, vcreg::rd32(s.io.data(), 0) | 8);
  Frame f(s, true);
  PackPtr packs[2] = {PackPtr(g07_pack_create()), PackPtr(g07_pack_create())};
  g07_pack(packs[0].get(), f.c.get(), f.recs.data());
  const GLuint t3 = g07_upload_3d(o.get(), f.c->f3.out, 1);
  // First compose draws; the same again with the 3D identity set draws nothing.
  g07_set_3d_id(o.get(), 7);
  ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), packs[0].get(), t3, 1, 0), 0);
  // The generation number changes when the output is drawn and stays when the kept picture serves.
  const uint64_t gen = g07_out_gen(o.get());
  const std::vector<uint8_t> first = Read(o.get(), 2);
  sDraws = sUploads = 0;
  g07_set_3d_id(o.get(), 7);
  ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), packs[0].get(), t3, 1, 0), 0);
  EXPECT_EQ(sDraws, 0);
  EXPECT_EQ(g07_out_gen(o.get()), gen);
  // Identity 0: engine A's screen again, scissored; the picture stays.
  ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), packs[0].get(), t3, 1, 0), 0);
  EXPECT_EQ(sDraws, 1);
  EXPECT_NE(g07_out_gen(o.get()), gen);
  EXPECT_EQ(FirstDiff(Read(o.get(), 2), first, 512), "");
  // Here n[0] counts composes, n[1] those that drew engine A's screen alone and n[2] those that
  // drew nothing. The first compose drew everything and is in neither of the last two.
  uint64_t n[5];
  g07_reuse_counts(o.get(), n);
  EXPECT_EQ(n[0], 3u);
  EXPECT_EQ(n[1], 1u);
  EXPECT_EQ(n[2], 1u);

  // Packs filled alternately with both flags: the keys stay, nothing is drawn
  // (but for the first, after the layer of identity 0 left no valid key).
  for (int i = 0; i < 10; i++) {
    G07Pack *p = packs[(i + 1) & 1].get();
    // Each pack is filled from the one used just before it: i = 0 fills packs[1] from packs[0], i
    // = 1 the other way round.
    g07_pack_reuse(p, f.c.get(), f.recs.data(), packs[i & 1].get(), 3);
    g07_set_3d_id(o.get(), 7);
    ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), p, t3, 1, 0), 0);
  }
  uint64_t after[5];
  g07_reuse_counts(o.get(), after);
  EXPECT_EQ(after[0], 13u);
  // One from the first part and nine from this loop, as the loop's first compose had to draw.
  EXPECT_EQ(after[2], 10u);

  // 600 composes of one static frame with in-between pictures (3D layers of
  // their own identity): one pack upload, one plan, one screen or none.
  g07_set_reuse(o.get(), 1);
  // The counts run on over the composer's life, so the next part compares differences.
  uint64_t before[5];
  g07_reuse_counts(o.get(), before);
  sDraws = sUploads = 0;
  g07_pack(packs[0].get(), f.c.get(), f.recs.data());
  for (int i = 0; i < 600; i++) {
    // Each fourth compose has an identity of its own (103, 107 and so on); the others share 9.
    g07_set_3d_id(o.get(), i % 4 == 3 ? 100u + (uint32_t)i : 9u);
    ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), packs[0].get(), t3, 1, 0), 0);
  }
  g07_reuse_counts(o.get(), after);
  EXPECT_EQ(after[0] - before[0], 600u);
  // All but the first compose keep at least one screen: 299 draw engine A again and 300 draw
  // nothing.
  EXPECT_EQ(after[1] - before[1] + after[2] - before[2], 599u);
  EXPECT_EQ(sUploads, 2); // the stage and the lines
  // The identity changes 150 times to one of its own (i = 3, 7 ... 599) and 149 times back to 9 (i
  // = 4, 8 ... 596), which makes 299.
  EXPECT_EQ(sDraws, 1 + 1 + 299); // the plan, the first compose, then engine A's screen

  // Check mode: the kept screens drawn again equal what was kept.
  g07_set_reuse(o.get(), 2);
  CaptureStderr();
  for (int i = 0; i < 4; i++) {
    g07_set_3d_id(o.get(), 9);
    EXPECT_EQ(g07_compose_packed(o.get(), f.c.get(), packs[0].get(), t3, 1, 0), 0);
  }
  const std::string said = CapturedStderr();
  EXPECT_EQ(said.find("reuse check"), std::string::npos) << said;
  g07_reuse_counts(o.get(), after);
  // after[3] shows that checks did take place, without which the zero in after[4] would prove
  // nothing.
  EXPECT_GT(after[3], 0u);
  EXPECT_EQ(after[4], 0u);
}

TEST_F(Compose, Scale2xAtThreeShowsTheRightQuarterInTheMiddleColumn) {
  G07Ptr o = Make(3);
  ASSERT_TRUE(o);
  g07_set_up2d(o.get(), 2);
  romfix::VcsState s = Base();
  Packed f(s);
  ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), f.pack.get(), 0, 1, 0), 0);
  const std::vector<uint8_t> px = Read(o.get(), 3);
  Png("c3_scale2x_busy", px, 3);
  // Scale2x on the 1x picture, per screen, then the nearest 3x of its 2x.
  auto ref = [&](int x, int y) -> uint32_t {
    // Each screen clamps to its own rows, so row 192 does not see row 191 of the screen above.
    const int base = y >= 192 ? 192 : 0;
    auto k = [&](int a, int b) {
      a = a < 0 ? 0 : a > 255 ? 255 : a;
      b = b < base ? base : b > base + 191 ? base + 191 : b;
      uint32_t v;
      memcpy(&v, &f.ref[((size_t)b * 256 + a) * 4], 4);
      return v;
    };
    return k(x, y);
  };
  int changed = 0;
  for (int y = 1; y < 383; y++)
    for (int x = 1; x < 255; x++) {
      const uint32_t E = ref(x, y), B = ref(x, y - 1), D = ref(x - 1, y), F = ref(x + 1, y), H = ref(x, y + 1);
      uint32_t q[4] = {E, E, E, E};
      // Scale2x changes a corner only where the neighbours above and below differ and those left
      // and right differ too. The quarters are stored top left, top right, bottom left, bottom
      // right.
      if (B != H && D != F && y != 191 && y != 192) {
        q[0] = D == B ? D : E;
        q[1] = B == F ? F : E;
        q[2] = D == H ? D : E;
        q[3] = H == F ? F : E;
      }
      if (y == 191 || y == 192) continue; // neighbours are clamped at the screen edge
      for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++) {
          // Nearest 3x of 2x: sub-pixel i takes quarter (2 i + 1 >= 3).
          const uint32_t want = q[(i >= 1 ? 1 : 0) + (j >= 1 ? 2 : 0)];
          uint32_t got;
          memcpy(&got, &px[(((size_t)y * 3 + j) * 768 + x * 3 + i) * 4], 4);
          ASSERT_EQ(got, want) << x << "," << y << " sub " << i << "," << j;
          if (want != E) changed++;
        }
    }
  // Proves that the picture had enough edges for the style to act on; a plain repeat would leave
  // the count at 0.
  EXPECT_GT(changed, 1000);
}

TEST_F(Compose, AtOneEveryStyleDrawsAsOff) {
  romfix::VcsState s = Base();
  Packed f(s);
  G07Ptr o = Make(1);
  // up_style returns 0 at scale 1 whatever the style, so all three give the plain 1x picture.
  for (int style : {1, 2, 3}) {
    g07_set_up2d(o.get(), style);
    ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), f.pack.get(), 0, 1, 0), 0);
    EXPECT_EQ(FirstDiff(Read(o.get(), 1), f.ref, 256), "") << style;
  }
}

TEST_F(Compose, AStyleWhoseTextDoesNotBuildIsAnnouncedOnceAndDrawsOff) {
  TempFolder dir;
  FILE *fp = fopen((dir.path() + "/g11_up_scale2x.glsl").c_str(), "wb");
  ASSERT_NE(fp, nullptr);
  fputs("this is not GLSL\n", fp);
  fclose(fp);
  // A broken text in this folder takes the place of the style's own one. The variable is removed
  // again below, so that later tests build their programs from the usual texts.
  setenv("QZPORT_GPU_SHADERS", dir.path().c_str(), 1);
  romfix::VcsState s = Base();
  Packed f(s);
  std::string text;
  {
    G07Ptr o = Make(2);
    ASSERT_TRUE(o);
    g07_set_up2d(o.get(), 2);
    CaptureStderr();
    // Two composes with reuse off both ask for the style: the first one fails and prints, the
    // second finds upFailed set and stays silent.
    for (int i = 0; i < 2; i++) {
      g07_set_reuse(o.get(), 0);
      EXPECT_EQ(g07_compose_packed(o.get(), f.c.get(), f.pack.get(), 0, 1, 0), 0);
      EXPECT_EQ(FirstDiff(Read(o.get(), 2), Repeat(f.ref, 2), 512), "");
    }
    text = CapturedStderr();
  }
  unsetenv("QZPORT_GPU_SHADERS");
  const std::string head = "gpu: 2D filter UP_SCALE2X: ";
  EXPECT_NE(text.find(head), std::string::npos) << text;
  // The first and the last place found being the same means that the message was printed once.
  EXPECT_EQ(text.find(head), text.rfind(head));
  EXPECT_NE(text.find("(drawn Off)"), std::string::npos);
}

TEST_F(Compose, PicturesToLookAt) {
  // The test compares nothing and only writes pictures, so it is skipped without a folder to put
  // them in.
  if (PictureDir().empty()) GTEST_SKIP() << "neither QZPORT_COMPOSE_PNG nor QZPORT_TEST_PICTURES names a folder";
  romfix::VcsState s = Base();
  s.hdma.clear();
  s.Reg32(0, 0, vcreg::rd32(s.io.data(), 0) | 8);
  Frame f(s, true);
  // Engine B: shapes that show what the styles do with edges.
  for (int y = 0; y < 192; y++)
    for (int x = 0; x < 256; x++) {
      uint32_t c = 0x302818;
      const int dx = x - 64, dy = y - 96;
      if (dx * dx + dy * dy < 40 * 40) c = 0x0C2C3A;
      if (x > 120 && x < 240 && (x - 120) / 2 > y - 40 && (x - 120) / 2 < y - 20) c = 0x3A200C;
      if ((x + y) % 23 == 0 && x > 130) c = 0x3F3F3F;
      // Written over engine B's rendered lines before packing, so the composer sees the shapes
      // while f.ref still shows the old picture. The colours are six bits per byte.
      f.c->pic[1][y * 256 + x] = c;
    }
  for (int n : {1, 2, 4})
    for (int style : {0, 2, 3}) {
      G07Ptr o = Make(n);
      g07_set_up2d(o.get(), style);
      PackPtr pack(g07_pack_create());
      g07_pack(pack.get(), f.c.get(), f.recs.data());
      const GLuint t3 = g07_upload_3d(o.get(), f.c->f3.out, 1);
      ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), pack.get(), t3, 1, 0), 0);
      char name[64];
      snprintf(name, sizeof name, "n%d_style%d", n, style);
      Png(name, Read(o.get(), n), n);
    }
}

} // namespace

namespace {

struct CapFree {
  void operator()(G07Cap *k) const { g07cap_destroy(k); }
};
using CapPtr = std::unique_ptr<G07Cap, CapFree>;

// A bank's N x texture read back, 256 N x 256 N words.
std::vector<uint16_t> ReadBank(GLuint tex, int n) {
  std::vector<uint16_t> px((size_t)256 * n * 256 * n);
  GLuint fbo = 0;
  // Texture contents are read here through a temporary framebuffer. Only the read binding is used,
  // and it goes back to 0 with the pack alignment at 4; the texture remains the caller's.
  gpu_gl.GenFramebuffers(1, &fbo);
  gpu_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  gpu_gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  gpu_gl.PixelStorei(GL_PACK_ALIGNMENT, 2);
  gpu_gl.ReadPixels(0, 0, 256 * n, 256 * n, GL_RED_INTEGER, GL_UNSIGNED_SHORT, px.data());
  gpu_gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  gpu_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  gpu_gl.DeleteFramebuffers(1, &fbo);
  return px;
}

uint16_t Bank16(const vcore *c, int bank, int x, int y) {
  // A row is 256 halfwords or 512 bytes, low byte first: x = 3, y = 1 is at byte 518 of the bank.
  const uint8_t *p = c->vram + romfix::kVcsBank[bank] + (size_t)y * 512 + x * 2;
  return (uint16_t)(p[0] | p[1] << 8);
}

// Bank C the capture's destination, bank D its source B, both in LCDC mode.
romfix::VcsState CaptureState(uint32_t cnt) {
  romfix::VcsState s = Base();
  s.io[0x242] = 0x80;
  s.io[0x243] = 0x80;
  // The value 3 in bits 18-19 names bank D as the memory that the capture's source B reads.
  s.Reg32(0, 0, vcreg::rd32(s.io.data(), 0) | 3u << 18);
  s.Reg32(0, VC_REG_DISPCAPCNT, cnt | 1u << 31);
  return s;
}

} // namespace

TEST_F(Compose, CaptureAtTwoEqualsTheVideoCoresCaptureRepeated) {
  const uint32_t kDst = 2u << 16;
  // Bits 29-30 choose the sources, 26-27 the first row read from B and 20-21 the size. Bits 18-19
  // give the first row written, in steps of 64, and the two low bytes hold the blend weights of A
  // and B.
  const uint32_t cases[] = {
      3u << 20 | 2u << 18 | kDst,                                   // A, 192 rows at row 128: wraps to row 0
      2u << 29 | 1u << 26 | 2u << 20 | 1u << 18 | kDst | 9 | 7 << 8, // blended, B from row 64
      3u << 29 | 1u << 20 | 3u << 18 | kDst,                         // EVA 0, EVB 0
      1u << 29 | 3u << 20 | kDst,                                    // B alone
      2u << 29 | 3u << 20 | 3u << 18 | kDst | 20 | 16 << 8,          // weights clamped to 16
  };
  G07Ptr o = Make(2);
  char err[256];
  CapPtr cap(g07cap_create(2, err, sizeof err));
  ASSERT_TRUE(cap) << err;
  PackPtr pack(g07_pack_create());
  for (uint32_t cnt : cases) {
    romfix::VcsState s = CaptureState(cnt);
    // Bank D keeps what the capture reads; the software writes bank C.
    std::vector<uint16_t> bankD(256 * 256);
    memcpy(bankD.data(), s.vram.data() + romfix::kVcsBank[3], bankD.size() * 2);
    Frame f(s);
    g07_pack(pack.get(), f.c.get(), f.recs.data());
    const GLuint src = g07_compose_capsrc(o.get(), f.c.get(), pack.get(), 0, 1, 0);
    ASSERT_NE(src, 0u);
    const uint32_t none[8] = {};
    const uint32_t disp = vcreg::rd32(f.c->io, 0);
    ASSERT_EQ(g07cap_capture(cap.get(), cnt | 1u << 31, disp, src, 0, 0, bankD.data(), none), 0);
    const std::vector<uint16_t> got = ReadBank(g07cap_bank(cap.get(), 2), 2);
    // Sizes 1, 2 and 3 are 64, 128 and 192 rows. The first case starts at row 2 x 64 = 128 and,
    // with 192 rows, fills 128-255 and then 0-63.
    const int h = ((cnt >> 20) & 3) == 1 ? 64 : ((cnt >> 20) & 3) == 2 ? 128 : 192, off = (int)((cnt >> 18) & 3) * 64;
    int checked = 0;
    for (int r = 0; r < h; r++) {
      const int row = (off + r) & 255;
      for (int y = 2 * row; y < 2 * row + 2; y++)
        for (int x = 0; x < 512; x++) {
          ASSERT_EQ(got[(size_t)y * 512 + x], Bank16(f.c.get(), 2, x / 2, row))
              << std::hex << cnt << std::dec << " at " << x << "," << y;
          checked++;
        }
    }
    // Each row of the core's capture is two rows of 512 at 2x, so h x 1024 texels were compared.
    EXPECT_EQ(checked, h * 4 * 256);
    if (((cnt >> 29) & 3) == 3) {
      EXPECT_EQ(got[(size_t)2 * off * 512], 0); // colour 0, alpha bit clear
    }
  }
  // A size field of 0 asks for 128 x 128, which the scaled capture refuses with -1.
  EXPECT_EQ(g07cap_capture(cap.get(), 1u << 31 | kDst, 0, 0, 0, 0, nullptr, nullptr), -1); // 128 x 128
}

TEST_F(Compose, CaptureShowReplacesOnlyTheMarkedRows) {
  G07Ptr o = Make(2);
  char err[256];
  CapPtr cap(g07cap_create(2, err, sizeof err));
  ASSERT_TRUE(cap) << err;
  const uint32_t cnt = 3u << 20 | 2u << 16;
  romfix::VcsState s = CaptureState(cnt);
  Packed f(s);
  const GLuint src = g07_compose_capsrc(o.get(), f.c.get(), f.pack.get(), 0, 1, 0);
  const uint32_t none[8] = {};
  ASSERT_EQ(g07cap_capture(cap.get(), cnt | 1u << 31, vcreg::rd32(f.c->io, 0), src, 0, 0, nullptr, none), 0);
  // The game then shows bank C in display mode 2, its 1x bytes rewritten to 0.
  memset(f.c->vram + romfix::kVcsBank[2], 0, 0x20000);
  vcstates::w32(f.c->io, 0, (vcreg::rd32(f.c->io, 0) & ~0xF0000u) | 2u << 16 | 2u << 18);
  vcstates::w16(f.c->io, VC_REG_MASTER_BRIGHT, 1 << 14 | 4);
  f.c->hdmaOn[0] = 0; // the brightness register as written, on every line
  g07_pack(f.pack.get(), f.c.get(), f.recs.data());
  ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), f.pack.get(), 0, 1, 0), 0);
  // One bit per row and 32 rows per word, so words 4 and 5 cover rows 128-191, which are rows
  // 256-383 at 2x.
  const uint32_t rows[8] = {0, 0, 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0}; // rows 128-191
  ASSERT_EQ(g07cap_show(cap.get(), g07_frame_tex(o.get()), 1, 2, 1 << 14 | 4, rows), 0);
  g07_forget(o.get());
  const std::vector<uint8_t> px = Read(o.get(), 2);
  Png("c2_capture_show", px, 2);
  // Unmarked rows: the 1x line of the zeroed bank, brightened: (0 + (63 x 4 >> 4)) = 15.
  EXPECT_EQ(px[0], 15 << 2 | 15 >> 4);
  // Marked rows equal the N x capture: engine A's composed picture through
  // the 555 round trip, brightened by 4.
  const std::vector<uint8_t> ref = f.ref;
  for (int y = 256; y < 384; y++)
    for (int x = 0; x < 512; x++) {
      const uint8_t *r = &ref[((size_t)(y / 2) * 256 + x / 2) * 4];
      for (int ch = 0; ch < 3; ch++) {
        // A reference byte of 130 is 32 in six bits and stays 32 with the low bit dropped.
        // Brightening adds (31 x 4) >> 4 = 7, and 39 widens to 158.
        uint32_t v = (uint32_t)(r[ch] >> 2) >> 1 << 1; // 6 bits, low bit lost in 555
        v = v + (((63 - v) * 4) >> 4);
        ASSERT_EQ(px[((size_t)y * 512 + x) * 4 + ch], (uint8_t)(v << 2 | v >> 4)) << x << "," << y;
      }
    }
}

TEST_F(Compose, CaptureCreationErrors) {
  char err[128];
  // Capture starts at 2, one above the composer's own lowest scale, so 1 is refused here.
  for (int n : {1, 9}) {
    EXPECT_EQ(g07cap_create(n, err, sizeof err), nullptr);
    EXPECT_EQ(std::string(err), "capture scale " + std::to_string(n) + ": 2..8");
  }
  EXPECT_EQ(g07cap_create_metal(4, err, sizeof err), nullptr);
  EXPECT_STREQ(err, "no Metal core in this build");
}

namespace {

// Leaves the new texture bound on unit 0 and owned by the caller. Byte alignment lets rows of any
// width be given without padding, and the usual 4 is put back afterwards.
GLuint Tex(GLenum ifmt, GLenum fmt, GLenum type, int w, int h, const void *data) {
  GLuint t = 0;
  gpu_gl.GenTextures(1, &t);
  gpu_gl.ActiveTexture(GL_TEXTURE0);
  gpu_gl.BindTexture(GL_TEXTURE_2D, t);
  gpu_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gpu_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gpu_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gpu_gl.TexImage2D(GL_TEXTURE_2D, 0, (GLint)ifmt, w, h, 0, fmt, type, data);
  gpu_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return t;
}

} // namespace

TEST_F(Compose, SmaaBlendingWithZeroWeightsLeavesTheLayerAsItIs) {
  G07Ptr o = Make(2);
  romfix::VcsState s = Base();
  s.hdma.clear();
  s.Reg32(0, 0, vcreg::rd32(s.io.data(), 0) | 8);
  Packed f(s);
  std::vector<uint32_t> layer(512 * 384);
  for (size_t i = 0; i < layer.size(); i++)
    layer[i] = (uint32_t)((i * 7) & 63) | (uint32_t)((i / 512) & 63) << 8 | (uint32_t)(i % 3 ? 31 : (i % 5)) << 24;
  const GLuint t3 = g07_upload_3d(o.get(), layer.data(), 2);
  std::vector<uint8_t> zero(512 * 384 * 4, 0);
  const GLuint w = Tex(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 512, 384, zero.data());
  // Otherwise the second compose might be answered with the picture kept from the first.
  g07_set_reuse(o.get(), 0);
  ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), f.pack.get(), t3, 2, 0), 0);
  const std::vector<uint8_t> plain = Read(o.get(), 2);
  ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), f.pack.get(), t3, 2, w), 0);
  EXPECT_EQ(FirstDiff(Read(o.get(), 2), plain, 512), "");
  gpu_gl.DeleteTextures(1, &w);
}

TEST_F(Compose, SmaaEdgeHalfOverTheEmptyBackgroundKeepsThe2DBeneath) {
  G07Ptr o = Make(2);
  Packed f(Only3d());
  // Red and opaque left of column 256, empty from there; the pixel at 256
  // blends half of its left neighbour in (weight in its blue channel).
  std::vector<uint32_t> layer(512 * 384);
  std::vector<uint8_t> weights(512 * 384 * 4, 0);
  for (int y = 0; y < 384; y++) {
    for (int x = 0; x < 256; x++) layer[(size_t)y * 512 + x] = 63u | 31u << 24;
    weights[((size_t)y * 512 + 256) * 4 + 2] = 128;
  }
  const GLuint t3 = g07_upload_3d(o.get(), layer.data(), 2);
  const GLuint w = Tex(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 512, 384, weights.data());
  ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), f.pack.get(), t3, 2, w), 0);
  const std::vector<uint8_t> px = Read(o.get(), 2);
  for (int y : {0, 200, 383}) {
    const uint8_t *edge = &px[((size_t)y * 512 + 256) * 4], *left = edge - 4, *right = edge + 4;
    EXPECT_EQ(left[0], 255);
    // Alpha 16, 4 of 8 eighths empty: (red x 4 + blue backdrop x 4 + 4) >> 3.
    EXPECT_EQ(edge[0], 32 << 2 | 32 >> 4) << y;
    EXPECT_EQ(edge[2], 31 << 2 | 31 >> 4) << y;
    EXPECT_EQ(right[0], 0);
    // One column on, the layer is empty and has no weight, so the backdrop's blue is there
    // untouched.
    EXPECT_EQ(right[2], 62 << 2 | 62 >> 4);
  }
  gpu_gl.DeleteTextures(1, &w);
}

TEST_F(Compose, AGLErrorForgetsBothKeysSoTheNextComposeDrawsAll) {
  G07Ptr o = Make(1);
  Packed f(Base());
  ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), f.pack.get(), 0, 1, 0), 0);
  // An error left behind by the draw: the compose reports it.
  sFailDraw = true;
  // Nothing changed since the first compose, so no draw call is made that could raise the error.
  EXPECT_EQ(g07_compose_packed(o.get(), f.c.get(), f.pack.get(), 0, 1, 0), 0) << "nothing to draw";
  // Changing the register in the frame without packing again is enough to make engine A's screen
  // out of date, so the next compose has to draw.
  vcstates::w16(f.c->io, VC_REG_BLDY, 3);
  // The compose returns the GL error code negated.
  EXPECT_EQ(g07_compose_packed(o.get(), f.c.get(), f.pack.get(), 0, 1, 0), -GL_INVALID_ENUM);
  sFailDraw = false;
  sDraws = 0;
  ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), f.pack.get(), 0, 1, 0), 0);
  EXPECT_EQ(sDraws, 1); // one draw, the plan kept from the failed compose
  uint64_t n[5];
  g07_reuse_counts(o.get(), n);
  EXPECT_EQ(n[0], 4u);
  EXPECT_EQ(n[2], 1u);
  EXPECT_EQ(n[1], 1u); // the failed compose drew engine A alone; the last drew both
}

namespace {

// Engine B's lines a diagonal: dark below it (x < y), light above.
void Diagonal(Frame &f) {
  for (int y = 0; y < 192; y++)
    for (int x = 0; x < 256; x++) f.c->pic[1][y * 256 + x] = x < y ? 0x100804u : 0x3F3F3Fu;
}

} // namespace

TEST_F(Compose, MmpxDrawsTheDiagonalAtTwoThreeAndFour) {
  Frame f(Base());
  Diagonal(f);
  PackPtr pack(g07_pack_create());
  g07_pack(pack.get(), f.c.get(), f.recs.data());
  for (int n : {2, 3, 4}) {
    G07Ptr o = Make(n);
    g07_set_up2d(o.get(), 3);
    ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), pack.get(), 0, 1, 0), 0);
    const std::vector<uint8_t> px = Read(o.get(), n);
    Png(("mmpx_diagonal_n" + std::to_string(n)).c_str(), px, n);
    // The 4x picture is dark where X < Y; N = 3 is its nearest resize.
    const int w = 256 * n;
    // Engine B is on the lower screen, hence the 192 n added to the row below. Four pixels at each
    // border are left out, since the style's neighbourhood is cut off there.
    for (int Y = 4 * n; Y < 188 * n; Y++)
      for (int X = 4 * n; X < 252 * n; X++) {
        int x4 = X, y4 = Y;
        if (n == 3) {
          // Sub-pixels 0, 1 and 2 give 2, 6 and 10 and so take columns 0, 2 and 3 of the four;
          // column 1 is not used. X = 4 becomes 4 + 2 = 6.
          x4 = 4 * (X / 3) + (2 * (2 * (X % 3) + 1) >= 9 ? 3 : 2 * (2 * (X % 3) + 1) >= 6 ? 2 : 2 * (2 * (X % 3) + 1) >= 3);
          y4 = 4 * (Y / 3) + (2 * (2 * (Y % 3) + 1) >= 9 ? 3 : 2 * (2 * (Y % 3) + 1) >= 6 ? 2 : 2 * (2 * (Y % 3) + 1) >= 3);
        }
        const bool dark = px[((size_t)(192 * n + Y) * w + X) * 4] < 0x80;
        ASSERT_EQ(dark, x4 < y4) << "N " << n << " at " << X << "," << Y;
      }
  }
}

TEST_F(Compose, MmpxSmoothsA2DEdgeAgainstThe3DLayerAndLeavesThe3DPixels) {
  // BG1 (priority 0) over BG0 as 3D (priority 1): tile 0 everywhere, its
  // lower left triangle dark and opaque, the rest transparent.
  romfix::VcsState s;
  vcstates::usual_banks(s);
  s.Reg16(0, 0x304, 0x820F);
  s.Reg32(0, 0, 0x10000 | 0x300 | 8);
  s.Reg16(0, 0x08, 1);
  s.Reg16(0, 0x0A, 0 | 1 << 8);
  // 0x0421 is 1 in each five-bit channel, 2 in six bits and so 8 in the picture, the value of
  // darkR below.
  s.Pal(0, 1, 0x0421);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x += 2) {
      const uint8_t lo = x < y ? 1 : 0, hi = x + 1 < y ? 1 : 0;
      // Two pixels share a byte with the left one in the low half: in row 3 the first byte is 0x11
      // and the second 0x01.
      s.vram[(size_t)y * 4 + x / 2] = (uint8_t)(lo | hi << 4);
    }
  Packed f(s);
  for (int n : {2, 4}) {
    std::vector<uint32_t> layer((size_t)256 * n * 192 * n);
    // Red marks a pixel as 3D, while green runs through 40 to 46, so a pixel taken from a
    // neighbouring place would not match its own layer value.
    for (size_t i = 0; i < layer.size(); i++) layer[i] = 32u | (uint32_t)(i % 7 + 40) << 8 | 31u << 24;
    G07Ptr o = Make(n);
    const GLuint t3 = g07_upload_3d(o.get(), layer.data(), n);
    ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), f.pack.get(), t3, n, 0), 0);
    const std::vector<uint8_t> off = Read(o.get(), n);
    g07_set_up2d(o.get(), 3);
    ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), f.pack.get(), t3, n, 0), 0);
    const std::vector<uint8_t> px = Read(o.get(), n);
    Png(("mmpx_3d_n" + std::to_string(n)).c_str(), px, n);
    int moved = 0;
    const uint8_t darkR = 2 << 2;
    for (int y = 0; y < 192 * n; y++)
      for (int x = 0; x < 256 * n; x++) {
        const uint8_t *p = &px[((size_t)y * 256 * n + x) * 4];
        const uint32_t t = layer[(size_t)y * 256 * n + x];
        const bool is3d = p[0] == (32 << 2 | 32 >> 4) && p[1] == (uint8_t)(((t >> 8) & 63) << 2 | ((t >> 8) & 63) >> 4);
        // Each pixel must be the dark 2D colour or the layer's own pixel at that very place; a mix
        // of the two or a shifted 3D pixel fails.
        ASSERT_TRUE(is3d || p[0] == darkR) << x << "," << y;
        if (memcmp(p, &off[((size_t)y * 256 * n + x) * 4], 4) != 0) moved++;
      }
    // The style has to have moved the triangle's edge against the 3D layer, or the check above
    // would pass on the plain picture too.
    EXPECT_GT(moved, 1000) << n;
  }
}

namespace {

PFNGLMAPBUFFERRANGEPROC sMap;
// Returns null as a failed mapping would, without mapping anything.
void *APIENTRY NoMap(GLenum, GLintptr, GLsizeiptr, GLbitfield) { return nullptr; }
PFNGLUNMAPBUFFERPROC sUnmap;
GLboolean APIENTRY LostUnmap(GLenum t) {
  // The buffer is really unmapped first, as it could not be used while mapped. GL_FALSE is how GL
  // says that the contents were lost meanwhile.
  sUnmap(t);
  return GL_FALSE;
}

} // namespace

TEST_F(Compose, ThePackIsUploadedStraightWhenTheBufferDoesNotMapOrLosesItsContents) {
  Frame f(Base());
  PackPtr pack(g07_pack_create());
  G07Ptr o = Make(1);
  sMap = gpu_gl.MapBufferRange;
  sUnmap = gpu_gl.UnmapBuffer;
  for (int how = 0; how < 2; how++) {
    if (how == 0) gpu_gl.MapBufferRange = NoMap;
    else gpu_gl.UnmapBuffer = LostUnmap;
    // Packing again in each round gives the composer something new to upload, so the failing path
    // is taken both times.
    g07_pack(pack.get(), f.c.get(), f.recs.data());
    EXPECT_EQ(g07_compose_packed(o.get(), f.c.get(), pack.get(), 0, 1, 0), 0);
    gpu_gl.MapBufferRange = sMap;
    gpu_gl.UnmapBuffer = sUnmap;
    EXPECT_EQ(FirstDiff(Read(o.get(), 1), f.ref, 256), "") << how;
  }
}

TEST_F(Compose, TheConvenienceFormBuildsItsOwnRecordsAndPack) {
  romfix::VcsState s = Base();
  Frame f(s);
  G07Ptr o = Make(1);
  // Null records make the composer build them from the frame itself, and no pack is passed either.
  ASSERT_EQ(g07_compose(o.get(), f.c.get(), nullptr, 0, 1, 0), 0);
  EXPECT_EQ(FirstDiff(Read(o.get(), 1), f.ref, 256), "");
}

TEST_F(Compose, UpscalingInputsForTheTools) {
  Packed f(Base());
  G07Ptr o = Make(2);
  int32_t info[7];
  // Filled with ones so that a word left unwritten would fail the rank check below.
  std::vector<uint32_t> plan(256 * 192 * 2, 0xFFFFFFFFu), lines(256 * 384);
  ASSERT_EQ(g07_up_inputs(o.get(), f.c.get(), f.pack.get(), 1, 0, info, plan.data(), lines.data()), 0);
  EXPECT_EQ(info[0], 2);
  EXPECT_EQ(info[1], 1);
  EXPECT_EQ(info[2], 1);
  EXPECT_EQ(info[3], 0);
  // Without a 3D layer the plan's picture is the 1x picture: rank 0 everywhere.
  for (int i = 0; i < 256 * 192; i += 97) {
    EXPECT_EQ(plan[2 * i] >> 24 & 3, 0u);
    uint32_t rgba;
    memcpy(&rgba, &f.ref[(size_t)i * 4], 4);
    const uint32_t c = plan[2 * i];
    // Six-bit channels are widened to eight by repeating their top bits, and alpha is full.
    const uint32_t want = (uint32_t)(((c & 63) << 2 | (c & 63) >> 4) | (((c >> 8) & 63) << 2 | ((c >> 8) & 63) >> 4) << 8 |
                                     (((c >> 16) & 63) << 2 | ((c >> 16) & 63) >> 4) << 16) | 0xFF000000u;
    EXPECT_EQ(rgba, want) << i;
  }
  // The lines follow the stage in the pack and are handed out unchanged.
  EXPECT_EQ(memcmp(lines.data(), g07_pack_data(f.pack.get()) + G07_STAGE_BYTES, 2 * G07_LINES_BYTES), 0);
}

TEST_F(Compose, ACapturedBankShownAsBg2ReplacesItsColoursAtNx) {
  // Engine A: only BG2, opaque green everywhere (records made by hand).
  Packed f(Only3d());
  // The records are written by hand: all layers allowed in the window bytes, and BG2 drawn in full
  // green with bit 15 marking each pixel as opaque. They are packed again below, or the composer
  // would still use the old ones.
  for (vc_line &l : f.recs) {
    memset(&l, 0, sizeof l);
    memset(l.win, 0x3F, sizeof l.win);
    l.drawn[2] = 1;
    for (uint32_t &v : l.bg[2]) v = 0x8000u | 0x03E0u;
  }
  // Bit 10 shows BG2 alone, and BG0 with its 3D layer is off.
  vcstates::w32(f.c->io, 0, 0x10000 | 0x400);
  g07_pack(f.pack.get(), f.c.get(), f.recs.data());
  G07Ptr o = Make(2);
  char err[256];
  CapPtr cap(g07cap_create(2, err, sizeof err));
  ASSERT_TRUE(cap) << err;
  const GLuint bank = g07cap_bank(cap.get(), 1);
  std::vector<uint16_t> texels(512 * 512);
  for (int y = 0; y < 512; y++)
    for (int x = 0; x < 512; x++) texels[(size_t)y * 512 + x] = (uint16_t)(0x8000u | ((x * 7 + y * 3) & 0x7FFF));
  gpu_gl.BindTexture(GL_TEXTURE_2D, bank);
  gpu_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 2);
  gpu_gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 512, 512, GL_RED_INTEGER, GL_UNSIGNED_SHORT, texels.data());
  gpu_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  auto widen = [](uint32_t c5) { const uint32_t v = c5 * 2; return (uint8_t)(v << 2 | v >> 4); };
  // BG2 shows the bank scrolled by 10 columns and 3 rows, on rows 20 up to but not including 100.
  g07_set_capbg(o.get(), bank, 2, 10, 3, 20, 100, 1);
  ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), f.pack.get(), 0, 1, 0), 0);
  std::vector<uint8_t> px = Read(o.get(), 2);
  for (int Y = 0; Y < 384; Y += 5)
    for (int X = 0; X < 512; X += 3) {
      const uint8_t *p = &px[((size_t)Y * 512 + X) * 4];
      const int dy = Y / 2, dx = X / 2;
      if (dy < 20 || dy >= 100) {
        ASSERT_EQ(p[1], widen(31)) << X << "," << Y; // BG2's own green
        continue;
      }
      // Pixel (21, 50) is 1x column 10 and row 25. Scrolled, it is column 20 and row 28, so it
      // reads texel 41 of row 56; columns wrap at 256.
      const uint16_t v = texels[(size_t)((dy + 3) * 2 + Y % 2) * 512 + ((dx + 10) & 255) * 2 + X % 2];
      ASSERT_EQ(p[0], widen(v & 31)) << X << "," << Y;
      ASSERT_EQ(p[1], widen((v >> 5) & 31)) << X << "," << Y;
      ASSERT_EQ(p[2], widen((v >> 10) & 31)) << X << "," << Y;
    }
  // A BG other than 2 or 3, an empty range or no texture clears it.
  for (int k = 0; k < 3; k++) {
    // A valid setting comes first each time, so the call after it has something to clear. Row 30
    // at 1x, which is checked below, lies inside that range.
    g07_set_capbg(o.get(), bank, 2, 0, 0, 0, 192, 1);
    if (k == 0) g07_set_capbg(o.get(), bank, 1, 0, 0, 0, 192, 1);
    if (k == 1) g07_set_capbg(o.get(), bank, 3, 0, 0, 50, 50, 1);
    if (k == 2) g07_set_capbg(o.get(), 0, 2, 0, 0, 0, 192, 1);
    ASSERT_EQ(g07_compose_packed(o.get(), f.c.get(), f.pack.get(), 0, 1, 0), 0);
    px = Read(o.get(), 2);
    EXPECT_EQ(px[((size_t)60 * 512 + 40) * 4 + 1], widen(31)) << k;
    EXPECT_EQ(px[((size_t)60 * 512 + 40) * 4], 0) << k;
  }
}
}  // namespace gpu_compose_gl
