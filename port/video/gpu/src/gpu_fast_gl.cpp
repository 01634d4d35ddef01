// The fast 3D renderer on GL: the set-up that picks how a fragment reads and
// writes its pixel's state in drawing order, the rasteriser probe, and the
// frame's draw of the triangles built on the CPU, in place of pass R. The
// result is pass R's pixel state, so passes E and P run after it unchanged.
// GL thread only.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "gpu/gpu.h"
#include "gpu/gpu_data.h"
#include "gpu/gpu_program.h"
#include "gpu/gpu_texcache.h"
#include "gpu/gpu_texdata.h"


namespace {

// Once per Gpu, Setup chooses a mode, builds the programs and makes the buffers and framebuffers,
// all kept in the GpuFastGl that hangs on the Gpu. The outcome is its status: 0 untried, 1 ready,
// -1 refused. gpu_gl_fast_ok triggers that step, and gpu_gl_fast_r draws nothing unless it
// succeeded. A frame uploads its triangles into one of three slots, fills the state with a
// full-screen draw, then draws the triangles over it in order. With g->k == 2 the state lives in a
// four-layer texture that a last draw packs into pass R's targets; otherwise the triangles work on
// pass R's texture directly.
const char *const kMode[4] = {"none", "framebuffer fetch", "fragment interlock", "fragment ordering"};
// These tables are indexed by f->mode. Entry 0 is empty because Setup gives up before any lookup
// when no mode was found. The tables with a 4 serve g->k == 2, those with F the filter option and
// those with C the texture cache.
const char *const kTri[4] = {"", "g10_fast.frag#1+G10_FETCH", "g10_fast.frag#1+G10_ILOCK",
                             "g10_fast.frag#1+G10_IORDER"};
const char *const kTri4[4] = {"", "g10_fast4.frag#1+G10_FETCH", "g10_fast4.frag#1+G10_ILOCK",
                              "g10_fast4.frag#1+G10_IORDER"};
const char *const kTriF[4] = {"", "g10_fast.frag#1f+G10_FETCH", "g10_fast.frag#1f+G10_ILOCK",
                              "g10_fast.frag#1f+G10_IORDER"};
const char *const kTriF4[4] = {"", "g10_fast4.frag#1f+G10_FETCH", "g10_fast4.frag#1f+G10_ILOCK",
                               "g10_fast4.frag#1f+G10_IORDER"};
const char *const kTriC[4] = {"", "g10_fast.frag#1c+G10_FETCH", "g10_fast.frag#1c+G10_ILOCK",
                              "g10_fast.frag#1c+G10_IORDER"};
const char *const kTriC4[4] = {"", "g10_fast4.frag#1c+G10_FETCH", "g10_fast4.frag#1c+G10_ILOCK",
                               "g10_fast4.frag#1c+G10_IORDER"};

// The last decision's text, for the host's settings page.
char sWhy[200] = "not tried";

// A refusal is final for this GpuFastGl, since Setup runs only while the status is 0. Objects made
// before the failure stay in f and are freed by gpu_gl_fast_release.
void fast_fail(GpuFastGl *f, const char *reason) {
  f->status = -1;
  size_t n = strlen(reason);
  // sWhy keeps at most 199 characters and its terminator; stderr below gets the whole reason.
  if (n >= sizeof sWhy) n = sizeof sWhy - 1;
  memcpy(sWhy, reason, n);
  sWhy[n] = 0;
  fprintf(stderr, "gpu: the fast 3D renderer on GL: %s; the exact renderer draws\n", reason);
}

// The vertex layout of the one-sample draw: three groups of four floats.
void Attributes(GLuint buffer) {
  // glVertexAttribPointer records the buffer bound at that moment in the current vertex array, so
  // the caller binds its vertex array first and the buffer is bound here.
  gpu_gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
  for (int a = 0; a < 3; a++) {
    gpu_gl.EnableVertexAttribArray((GLuint)a);
    gpu_gl.VertexAttribPointer((GLuint)a, 4, GL_FLOAT, GL_FALSE, GPU_FAST_FLOATS * 4,
                               reinterpret_cast<const void *>((uintptr_t)(16 * a)));
  }
}

// Works for any texture target, the array texture included, and leaves the new texture bound so
// that the caller can give it storage at once.
GLuint Texture2D(GLenum target) {
  GLuint t = 0;
  gpu_gl.GenTextures(1, &t);
  gpu_gl.BindTexture(target, t);
  // Integer textures cannot be sampled with linear filters, and the default minifying filter
  // expects mipmaps that are not made here.
  gpu_gl.TexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gpu_gl.TexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return t;
}

// Whether the rasteriser fills pixels whose centre lies on an edge by the
// top-left rule: three triangles on a 16 x 8 target, every vertex on a
// pixel centre. Returns the wrong pixels; text gets the picture.
int fast_probe(GpuFastGl *f, GLuint program, char *text) {
  const GLuint tex = Texture2D(GL_TEXTURE_2D);
  gpu_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32UI, 16, 8, 0, GL_RGBA_INTEGER, GL_UNSIGNED_INT, nullptr);
  GLuint fbo = 0;
  gpu_gl.GenFramebuffers(1, &fbo);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gpu_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  const GLenum b0 = GL_COLOR_ATTACHMENT0;
  gpu_gl.DrawBuffers(1, &b0);
  static const GLuint zero[4] = {0, 0, 0, 0};
  // Zero everywhere lets the fourth channel tell drawn pixels from untouched ones when the target
  // is read back.
  gpu_gl.ClearBufferuiv(GL_COLOR, 0, zero);
  gpu_gl.Viewport(0, 0, 16, 8);
  gpu_gl.Disable(GL_DEPTH_TEST);
  gpu_gl.Disable(GL_BLEND);
  gpu_gl.UseProgram(program);
  gpu_gl.Uniform2f(gpu_gl_uniform(program, "uGrid"), 16.0f, 8.0f);
  GpuU u;
  memset(&u, 0, sizeof u);
  u.uScale = 1;
  gpu_gl_uniforms(&u);
  // Two triangles form a square from 1.5 to 5.5 and share its diagonal; the third has its right
  // angle at (9.5, 1.5). By the rule the square fills pixels 1 to 4 both ways, 16 in all, and the
  // third fills rows of 4, 3, 2 and 1.
  static const float xy[9][2] = {{1.5f, 1.5f}, {5.5f, 1.5f}, {5.5f, 5.5f}, {1.5f, 1.5f}, {5.5f, 5.5f},
                                 {1.5f, 5.5f}, {9.5f, 1.5f}, {13.5f, 1.5f}, {9.5f, 5.5f}};
  float v[9 * GPU_FAST_FLOATS];
  memset(v, 0, sizeof v);
  for (int i = 0; i < 9; i++) {
    v[i * GPU_FAST_FLOATS] = xy[i][0], v[i * GPU_FAST_FLOATS + 1] = xy[i][1];
    v[i * GPU_FAST_FLOATS + 3] = 1.0f;
  }
  gpu_gl.BindVertexArray(f->vao);
  Attributes(f->vbuf[0]);
  // The attribute pointers name the buffer object, not its memory, so the storage may follow them.
  gpu_gl.BufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
  gpu_gl.DrawArrays(GL_TRIANGLES, 0, 9);
  uint32_t px[16 * 8 * 4];
  gpu_gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  gpu_gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
  gpu_gl.ReadPixels(0, 0, 16, 8, GL_RGBA_INTEGER, GL_UNSIGNED_INT, px);
  int wrong = 0, at = 0;
  for (int y = 0; y < 8; y++) {
    for (int x = 0; x < 16; x++) {
      const bool filled = px[4 * (y * 16 + x) + 3] != 0;
      // This is the expected picture. Pixel (12, 2) has its centre at (12.5, 2.5), exactly on the
      // slanted edge, and 12 + 2 = 14 leaves it out, while (11, 2) with a sum of 13 is in.
      const bool want = x <= 7 ? (x >= 1 && x <= 4 && y >= 1 && y <= 4) : (x >= 9 && y >= 1 && x + y < 14);
      wrong += filled != want;
      // Eight rows of 16 marks and a slash take 136 characters, so the picture fits the caller's
      // 160 with its terminator.
      if (at < 159) text[at++] = filled ? '#' : '.';
    }
    if (at < 159) text[at++] = '/';
  }
  text[at] = 0;
  gpu_gl.DeleteTextures(1, &tex);
  gpu_gl.DeleteFramebuffers(1, &fbo);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  return wrong;
}

// Turns "4.5.0" into 45. A null string, or one that does not begin with two numbers such as
// "OpenGL ES 3.2", gives 0 and so counts as older than any version asked for.
int Version(const char *v) {
  int major = 0, minor = 0;
  if (!v || sscanf(v, "%d.%d", &major, &minor) != 2) return 0;
  return major * 10 + minor;
}

// Each branch of the choice either sets f->mode or writes the reason it could not. Framebuffer
// fetch is tried first and is the only way on GLES; the other two need image access and a
// framebuffer without attachments.
void Setup(Gpu *g, GpuFastGl *f) {
  char reason[256];
  const GLubyte *vs = gpu_gl.GetString(GL_VERSION);
  const char *ver = vs ? reinterpret_cast<const char *>(vs) : nullptr;
  if (has_ext("GL_EXT_shader_framebuffer_fetch")) {
    f->mode = 1;
  } else if (!gpu_gl.desktop) {
    snprintf(reason, sizeof reason, "this GLES has no EXT_shader_framebuffer_fetch");
  } else if (Version(ver) <= 44) {
    // A version string that could not be parsed ends here too, as 0 is below 45.
    snprintf(reason, sizeof reason,
             "OpenGL %s has neither framebuffer fetch nor 4.5 with images and fragment interlock", ver ? ver : "?");
  } else if (!gpu_gl.BindImageTexture || !gpu_gl.MemoryBarrier || !gpu_gl.FramebufferParameteri) {
    // ver is not null here, because a null string has version 0 and took the branch above.
    snprintf(reason, sizeof reason, "OpenGL %s: glBindImageTexture, glMemoryBarrier or glFramebufferParameteri missing",
             ver);
  } else if (has_ext("GL_ARB_fragment_shader_interlock")) {
    f->mode = 2;
  } else if (has_ext("GL_INTEL_fragment_shader_ordering")) {
    f->mode = 3;
  } else {
    snprintf(reason, sizeof reason,
             "this OpenGL has neither framebuffer fetch nor fragment interlock (ARB or INTEL ordering)");
  }
  if (!f->mode) {
    fast_fail(f, reason);
    return;
  }

  const bool four = g->k == 2;
  char log[1024] = {};
  // Every build waits for the one before it, so after a failure no further build writes to the log
  // and its text belongs to the program that failed.
  f->clear = gpu_gl_program("g00_full.vert", four ? "g10_clear4.frag" : "g10_clear.frag", log, sizeof log);
  if (f->clear)
    f->tri = gpu_gl_program(four ? "g10_fast4.vert" : "g10_fastgl.vert", (four ? kTri4 : kTri)[f->mode], log,
                            sizeof log);
  // The probe pairs the real vertex program with the clear's fragment program, so it tests
  // coverage alone, without the ordered reads and writes.
  GLuint probe = 0;
  if (f->tri && four) f->pack = gpu_gl_program("g00_full.vert", "g10_pack.frag", log, sizeof log);
  if (f->tri && !four) probe = gpu_gl_program("g10_fastgl.vert", "g10_clear.frag", log, sizeof log);
  if (!f->tri || (four ? !f->pack : !probe)) {
    // The longest mode name has 18 characters, so with the separator and 150 of the log the text
    // is at most 170 and fits sWhy as well.
    snprintf(reason, sizeof reason, "%s: %.150s", kMode[f->mode], log);
    fast_fail(f, reason);
    return;
  }

  // These must exist before the probe, which draws from f->vao and the first buffer.
  gpu_gl.GenVertexArrays(1, &f->vao);
  gpu_gl.GenBuffers(3, f->vbuf);

  if (!four) {
    char pic[160];
    const int wrong = fast_probe(f, probe, pic);
    gpu_gl_program_done(probe);
    // The probe leaves its own vertex array and buffer bound; the rest of the renderer gets the
    // shared one back.
    gpu_gl.BindVertexArray(g->vao);
    gpu_gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    // One differing pixel is enough to refuse, since the result has to match pass R along shared
    // edges. The message can run to some 224 characters, of which sWhy keeps the first 199.
    if (wrong) {
      snprintf(reason, sizeof reason,
               "the rasterizer fills an edge through a pixel centre otherwise than the VQH (%d pixels: %s)", wrong, pic);
      fast_fail(f, reason);
      return;
    }
  } else {
    // One layer per sample, each the size of the grid, and each attached below as its own colour
    // target so that a single draw writes all four.
    f->layers = Texture2D(GL_TEXTURE_2D_ARRAY);
    gpu_gl.TexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA32UI, g->width, g->height, 4, 0, GL_RGBA_INTEGER,
                      GL_UNSIGNED_INT, nullptr);
    gpu_gl.GenFramebuffers(1, &f->fboSamp);
    gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, f->fboSamp);
    GLenum bufs[4];
    for (int i = 0; i < 4; i++) {
      gpu_gl.FramebufferTextureLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + (GLenum)i, f->layers, 0, i);
      bufs[i] = GL_COLOR_ATTACHMENT0 + (GLenum)i;
    }
    gpu_gl.DrawBuffers(4, bufs);
    const GLenum st = gpu_gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (st != GL_FRAMEBUFFER_COMPLETE) {
      fast_fail(f, "the 4-sample grid's framebuffer is incomplete");
      return;
    }
  }
  // In modes 2 and 3 the triangles write through an image and need no colour target. A framebuffer
  // without attachments takes its drawing area from the default width and height, and is
  // incomplete while they are zero.
  if (f->mode >= 2) {
    gpu_gl.GenFramebuffers(1, &f->fboImage);
    gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, f->fboImage);
    gpu_gl.FramebufferParameteri(GL_FRAMEBUFFER, GL_FRAMEBUFFER_DEFAULT_WIDTH, g->width);
    gpu_gl.FramebufferParameteri(GL_FRAMEBUFFER, GL_FRAMEBUFFER_DEFAULT_HEIGHT, g->height);
    const GLenum st = gpu_gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (st != GL_FRAMEBUFFER_COMPLETE) {
      fast_fail(f, "the framebuffer without attachments is incomplete");
      return;
    }
  }
  // GL keeps an error flag until it is read, so one check at the end covers all the calls above.
  char errs[512] = {};
  if (gpu_gl_errors("the fast 3D renderer's setup", errs, sizeof errs)) {
    fast_fail(f, errs);
    return;
  }
  f->status = 1;
  snprintf(sWhy, sizeof sWhy, "OpenGL%s: %s", gpu_gl.desktop ? "" : " ES", kMode[f->mode]);
  fprintf(stderr, "gpu: the fast 3D renderer on GL: %s\n", kMode[f->mode]);
}

// A program built on the first frame that needs it; one that fails says so
// once and is the triangle program from then on.
GLuint Later(GpuFastGl *f, GLuint *slot, const char *vertex, const char *name, const char *without) {
  // After a failed build the slot holds f->tri, which counts as built here. Two slots can
  // therefore name the same program, and gpu_gl_fast_release and the cache binding both allow for
  // that.
  if (*slot) return *slot;
  char log[1024] = {};
  *slot = gpu_gl_program(vertex, name, log, sizeof log);
  if (!*slot) {
    fprintf(stderr, "gpu: %s; %s\n", log, without);
    *slot = f->tri;
  }
  return *slot;
}

// The program must already be in use, since glUniform1i sets the current one. The name should be a
// literal, because gpu_gl_uniform remembers locations by its address. The unit stays active
// afterwards.
void Unit(GLuint program, int unit, GLenum target, const char *name, GLuint texture) {
  gpu_gl.ActiveTexture(GL_TEXTURE0 + (GLenum)unit);
  gpu_gl.BindTexture(target, texture);
  gpu_gl.Uniform1i(gpu_gl_uniform(program, name), unit);
}

// The data layer forgets the texture before it is deleted, because GL may give the same name to a
// new texture.
void DeleteTex(GLuint *t) {
  if (!*t) return;
  gpu_gl_data_forget(*t);
  gpu_gl.DeleteTextures(1, t);
  *t = 0;
}

} // namespace

// Compares whole names, so an extension whose name merely begins with the wanted one does not
// match. It asks for one name at a time, which also works in core profiles, where the single long
// string is gone.
int has_ext(const char *name) {
  GLint n = 0;
  gpu_gl.GetIntegerv(GL_NUM_EXTENSIONS, &n);
  for (GLint i = 0; i < n; i++) {
    const GLubyte *e = gpu_gl.GetStringi(GL_EXTENSIONS, (GLuint)i);
    if (e && strcmp(reinterpret_cast<const char *>(e), name) == 0) return 1;
  }
  return 0;
}

// The zeroed struct starts with status 0, so the first call runs Setup and later calls only read
// the outcome. The GL context must be current on that first call.
int gpu_gl_fast_ok(Gpu *g) {
  if (!g) return 0;
  if (!g->fastGl) {
    g->fastGl = static_cast<GpuFastGl *>(calloc(1, sizeof(GpuFastGl)));
    if (!g->fastGl) return 0; // tried again on the next call
  }
  GpuFastGl *f = g->fastGl;
  if (!f->status) Setup(g, f);
  return f->status > 0;
}

// The text is one static buffer for all Gpus. The pointer stays valid, but its words change with
// the next decision.
const char *gpu_gl_fast_how(Gpu *) { return sWhy; }

void gpu_gl_fast_release(Gpu *g) {
  GpuFastGl *f = g ? g->fastGl : nullptr;
  if (!f) return;
  const GLuint progs[] = {f->clear, f->tri, f->triF, f->triC, f->pack};
  for (int i = 0; i < 5; i++) {
    bool seen = false;
    // Later may have put f->tri in the filter or cache slot. With clear 5, tri 7, triF 7 and triC
    // 9, the second 7 is skipped, so no program is released twice.
    for (int j = 0; j < i; j++) seen = seen || progs[j] == progs[i];
    if (!seen) gpu_gl_program_done(progs[i]);
  }
  for (int i = 0; i < 3; i++) {
    DeleteTex(&f->edgeTex[i]);
    DeleteTex(&f->vertTex[i]);
  }
  // The three buffers are generated in one call, so the first tells for all.
  if (f->vbuf[0]) gpu_gl.DeleteBuffers(3, f->vbuf);
  if (f->vao) gpu_gl.DeleteVertexArrays(1, &f->vao);
  if (f->layers) gpu_gl.DeleteTextures(1, &f->layers);
  if (f->fboSamp) gpu_gl.DeleteFramebuffers(1, &f->fboSamp);
  if (f->fboImage) gpu_gl.DeleteFramebuffers(1, &f->fboImage);
  free(f);
  // With the pointer cleared, the next gpu_gl_fast_ok starts over with a new Setup.
  g->fastGl = nullptr;
}

// The slot chooses the ring entry for the polygon, edge and vertex data alike, so it must be the
// one this frame's polygons were uploaded to. A positive cache asks for the cached-texture
// program.
void gpu_gl_fast_r(Gpu *g, const vc_frame *c, const GpuPrep *prep, int slot, int cache) {
  GpuFastGl *f = g->fastGl;
  if (!f || f->status <= 0) return;
  const bool four = g->k == 2;
  const int m = f->mode;
  slot %= 3;
  GLuint prog = f->tri;
  const char *vert = four ? "g10_fast4.vert" : "g10_fastgl.vert";
  // Filtering wins over the cache: with both asked for, the cache program is neither built nor
  // bound.
  if (g->options.filter && g->n > 1)
    prog = Later(f, &f->triF, vert, (four ? kTriF4 : kTriF)[m], "textures unfiltered");
  else if (cache > 0)
    prog = Later(f, &f->triC, vert, (four ? kTriC4 : kTriC)[m], "drawn without the texture cache");

  const GpuFast &fd = prep->fast;
  const int polys = prep->spans.polyCount;
  gpu_gl.ActiveTexture(GL_TEXTURE0 + 6);
  // Ten texels of four floats per polygon, so 3 polygons upload 30 texels; a count of zero or less
  // uploads none.
  gpu_gl_data_tex(&f->edgeTex[slot], GL_RGBA32F, GL_RGBA, GL_FLOAT, 16, fd.pe, polys > 0 ? 10 * polys : 0);
  if (four) {
    gpu_gl.ActiveTexture(GL_TEXTURE0 + 9);
    // Each vertex is three texels of four floats, which the vertex program fetches itself instead
    // of taking attributes.
    gpu_gl_data_tex(&f->vertTex[slot], GL_RGBA32F, GL_RGBA, GL_FLOAT, 16, fd.verts, 3 * fd.nverts);
  } else {
    gpu_gl.BindVertexArray(f->vao);
    Attributes(f->vbuf[slot]);
    const GLsizeiptr bytes = (GLsizeiptr)fd.nverts * GPU_FAST_FLOATS * 4;
    static const float none[GPU_FAST_FLOATS] = {};
    // Without triangles the buffer still gets 48 zero bytes, so it never has an empty store.
    gpu_gl.BufferData(GL_ARRAY_BUFFER, bytes >= 48 ? bytes : 48, bytes >= 48 ? (const void *)fd.verts : none,
                      GL_STREAM_DRAW);
  }
  gpu_gl.ActiveTexture(GL_TEXTURE0);
  GpuU u;
  gpu_uni_raster(&u, g, c, prep);
  // Sent once for the clear, the triangles and the packing draw.
  gpu_gl_uniforms(&u);

  if (four) {
    gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, f->fboSamp);
    static const GLenum b4[4] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2,
                                 GL_COLOR_ATTACHMENT3};
    gpu_gl.DrawBuffers(4, b4);
    // The old contents can be dropped because the clear draw writes every pixel next; it has to
    // come before that draw.
    gpu_gl_invalidate(4);
  } else {
    gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, g->fboR);
    const GLenum b0 = GL_COLOR_ATTACHMENT0;
    gpu_gl.DrawBuffers(1, &b0);
    gpu_gl_invalidate(1);
  }
  gpu_gl.Viewport(0, 0, g->width, g->height);
  // Every fragment must reach the program, which settles depth and blending itself in drawing
  // order, so the fixed tests may not discard any.
  gpu_gl.Disable(GL_DEPTH_TEST);
  gpu_gl.Disable(GL_BLEND);
  gpu_gl.Disable(GL_STENCIL_TEST);

  // Every sample starts as the rear plane or the clear colour and depth.
  gpu_gl.UseProgram(f->clear);
  gpu_g06_bind_raster(f->clear, c);
  gpu_gl.BindVertexArray(g->vao);
  gpu_gl.DrawArrays(GL_TRIANGLES, 0, 3);

  if (fd.nverts > 0) {
    const GLuint state = four ? f->layers : g->sampTex;
    if (m >= 2) {
      // The clear wrote these texels as a colour target and the triangles reach them as an image,
      // so the barrier must separate the two.
      gpu_gl.MemoryBarrier(GL_SHADER_IMAGE_ACCESS_BARRIER_BIT | GL_FRAMEBUFFER_BARRIER_BIT);
      gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, f->fboImage);
      // The binding is layered for the array texture, so that the program can reach all four
      // samples.
      gpu_gl.BindImageTexture(0, state, 0, four ? GL_TRUE : GL_FALSE, 0, GL_READ_WRITE, GL_RGBA32UI);
    }
    gpu_gl.UseProgram(prog);
    if (four) {
      gpu_gl.Uniform4i(gpu_gl_uniform(prog, "hu"), 2 * g->width, 2 * g->height, 0, 0);
      Unit(prog, 9, GL_TEXTURE_2D, "uFastV", f->vertTex[slot]);
    } else {
      gpu_gl.Uniform2f(gpu_gl_uniform(prog, "uGrid"), (float)g->width, (float)g->height);
    }
    Unit(prog, 0, GL_TEXTURE_2D, "uPoly", g->polyRing[slot]);
    Unit(prog, 6, GL_TEXTURE_2D, "uFastE", f->edgeTex[slot]);
    gpu_g04_bind(prog, 4, g->texRing[g->texCursor], g->palRing[g->texCursor]);
    gpu_g06_bind_raster(prog, c);
    // If the cache program failed to build, triC equals tri and the cache must be neither bound
    // nor recorded as used.
    if (prog == f->triC && prog != f->tri) {
      g12_gl_bind(g->g12, prog, slot);
      g->tcLastPolys = cache;
    }
    if (four) {
      // With the vertices read from a texture no attributes are wanted; f->vao carries them for
      // the other case.
      gpu_gl.BindVertexArray(g->vao);
    } else {
      gpu_gl.BindVertexArray(f->vao);
    }
    gpu_gl.DrawArrays(GL_TRIANGLES, 0, fd.nverts);
    if (m >= 2) {
      // Later passes read or attach the texture the image writes went to, so those writes must be
      // finished and visible first.
      gpu_gl.MemoryBarrier(GL_FRAMEBUFFER_BARRIER_BIT | GL_SHADER_IMAGE_ACCESS_BARRIER_BIT |
                           GL_TEXTURE_FETCH_BARRIER_BIT);
      gpu_gl.BindImageTexture(0, 0, 0, GL_FALSE, 0, GL_READ_WRITE, GL_RGBA32UI);
    }
  }

  if (four) {
    // The packing draw runs even for a frame without triangles, as pass R's targets would
    // otherwise miss the cleared state.
    gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, g->fboR);
    static const GLenum b4[4] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2,
                                 GL_COLOR_ATTACHMENT3};
    gpu_gl.DrawBuffers(4, b4);
    gpu_gl_invalidate(4);
    gpu_gl.UseProgram(f->pack);
    Unit(f->pack, 1, GL_TEXTURE_2D_ARRAY, "uHw", f->layers);
    gpu_gl.BindVertexArray(g->vao);
    gpu_gl.DrawArrays(GL_TRIANGLES, 0, 3);
  }
  // Puts back the bindings and viewport that this function changed, so that no later pass draws
  // from its vertex array or buffer.
  gpu_gl.BindVertexArray(g->vao);
  gpu_gl.BindBuffer(GL_ARRAY_BUFFER, 0);
  gpu_gl.ActiveTexture(GL_TEXTURE0);
  gpu_gl.Viewport(0, 0, g->width, g->height);
}
