// The renderer object: creation, destruction, options, accessors, the
// preparation record and the replay of a frame's 3D commands.
#include "gpu/gpu.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "gpu/gpu_data.h"
#include "gpu/gpu_program.h"
#include "gpu/gpu_texdata.h"
#include "gpu_compose_int.h"
#include "base/options.h"

namespace {

// Creates, configures and destroys the OpenGL renderer and the separate preparation record.
// gpu_create reads the options from the environment, compiles the programs, makes the render
// targets and checks that the framebuffers are complete. The renderer starts zeroed, which lets
// gpu_destroy clean up after a creation that stopped halfway. Sampling is fixed at creation, so
// setting options later cannot change it.
bool Is(const char *name, const char *want) {
  const char *v = QzOptionText(name);
  return v && strcmp(v, want) == 0;
}

// Unset, empty or non-numeric text gives 0. Base 0 also accepts a hexadecimal prefix: "0x1F" gives
// 31.
long Num(const char *name, int base) {
  const char *v = QzOptionText(name);
  return v && *v ? strtol(v, nullptr, base) : 0;
}

// Leaves fbo bound; gpu_create binds 0 again after its last check.
GLenum Status(GLuint fbo) {
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
  return gpu_gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
}

// The name is reported as forgotten before it is deleted, because GL may give the same number to a
// new texture. Zeroing the variable makes a second call harmless.
void DeleteTex(GLuint *t) {
  if (!*t) return;
  gpu_gl_data_forget(*t);
  gpu_gl.DeleteTextures(1, t);
  *t = 0;
}

void DeleteFbo(GLuint *f) {
  if (*f) gpu_gl.DeleteFramebuffers(1, f);
  *f = 0;
}

// Each program is compiled only if the one before it succeeded, so message keeps the text of the
// first failure. With k = 2 the "#2" variants are used and a fourth program, progPFast, is
// required too.
bool Build(Gpu *g, char *message, size_t message_size) {
  const bool two = g->k == 2;
  const char *v = "g00_full.vert";
  g->progR = gpu_gl_program(v, two ? "g00_raster.frag#2" : "g00_raster.frag", message, message_size);
  if (g->progR) g->progP = gpu_gl_program(v, two ? "g06_post.frag#2" : "g06_post.frag", message, message_size);
  if (g->progP)
    g->progE = gpu_gl_program(v, two ? "g06_edgemap.frag#2" : "g06_edgemap.frag", message, message_size);
  if (g->progE && two) g->progPFast = gpu_gl_program(v, "g06_post.frag#2+P_FAST", message, message_size);
  return g->progR && g->progP && g->progE && (!two || g->progPFast);
}

// Makes the targets for the scale and sample count already set in g. It reports nothing itself;
// gpu_create tests the framebuffers afterwards.
void Objects(Gpu *g) {
  gpu_gl.GenVertexArrays(1, &g->vao);
  g->g02 = gpu_g02_init(g);
  // One array layer per sample: k = 1 gives 1, k = 2 gives 4, which is also the size of bufs
  // below.
  const int layers = g->k * g->k;
  gpu_gl.GenTextures(1, &g->sampTex);
  gpu_gl.BindTexture(GL_TEXTURE_2D_ARRAY, g->sampTex);
  // Integer textures must be sampled with nearest filtering, and the default minifying filter
  // would expect mipmaps that do not exist here.
  gpu_gl.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gpu_gl.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  if (g->k == 1)
    gpu_gl.TexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA32UI, g->width, g->height, layers, 0, GL_RGBA_INTEGER,
                      GL_UNSIGNED_INT, nullptr);
  else
    gpu_gl.TexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RG32UI, g->width, g->height, layers, 0, GL_RG_INTEGER,
                      GL_UNSIGNED_INT, nullptr);
  g->picTex = g07_target(GL_RGBA8UI, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE, g->width, g->height);
  gpu_gl.GenFramebuffers(1, &g->fboR);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, g->fboR);
  GLenum bufs[4];
  for (int i = 0; i < layers; i++) {
    gpu_gl.FramebufferTextureLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + (GLenum)i, g->sampTex, 0, i);
    bufs[i] = GL_COLOR_ATTACHMENT0 + (GLenum)i;
  }
  // Each layer has its own colour attachment, so one draw can write every sample of a pixel.
  gpu_gl.DrawBuffers(layers, bufs);
  g->edgeTex[0] = g07_target(GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE, 256, 192);
  g->edgeTex[1] = g07_target(GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE, 256, 192);
  // With k = 1 these two slots stay 0, and the loops over edgeTex and edgeFbo skip them.
  if (g->k == 2) {
    g->edgeTex[2] = g07_target(GL_R16UI, GL_RED_INTEGER, GL_UNSIGNED_SHORT, g->width, g->height);
    g->edgeTex[3] = g07_target(GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE, g->width, g->height);
  }
  for (int i = 0; i < 4; i++)
    if (g->edgeTex[i]) g->edgeFbo[i] = g07_fbo(g->edgeTex[i]);
  g->fboP = g07_fbo(g->picTex);
  if (g->k == 2) {
    g->depthStencil = g07_target(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, g->width, g->height);
    gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, g->fboP);
    gpu_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, g->depthStencil, 0);
  }
}

} // namespace

// Text that matches no known value leaves the option at 0. The aa value is a placeholder that
// gpu_create and gpu_set_options replace.
void gpu_options_from_env(GpuOptions *o) {
  memset(o, 0, sizeof *o);
  o->dot_fine = Is("QZPORT_GPU_DOT", "fine");
  o->line = Is("QZPORT_GPU_LINE", "thin");
  o->edge = Is("QZPORT_GPU_EDGE", "fine");
  o->filter = Is("QZPORT_GPU_FILTER", "bilinear");
  o->aa = 1;
  // Keeps the low four bits: "0x1F" is 31 and becomes 15.
  o->exp = (int32_t)(Num("QZPORT_GPU_EXP", 0) & 15);
  o->fast = Is("QZPORT_RENDERER3D", "fast");
  o->texcache = Is("QZPORT_GPU_TEXCACHE", "exact") ? 1 : Is("QZPORT_GPU_TEXCACHE", "on") ? 2 : 0;
  o->texmips = Is("QZPORT_GPU_TEXMIPS", "1") || Is("QZPORT_GPU_TEXMIPS", "on");
  const long an = Num("QZPORT_GPU_ANISO", 10);
  // Below 2, unset included, means 1. The cap is applied while the value is still a long, so it
  // fits int32_t after the cast.
  o->aniso = an < 2 ? 1 : an > 1 << 30 ? 1 << 30 : (int32_t)an;
  o->texmag = Is("QZPORT_GPU_TEXMAG", "bilinear");
  const long mb = Num("QZPORT_GPU_TEXCACHEMB", 10);
  o->texcache_mb = mb <= 0 ? 0 : mb > 1 << 30 ? 1 << 30 : (int32_t)mb;
  o->fog = Is("QZPORT_GPU_FOG", "smooth");
  o->color = Is("QZPORT_GPU_COLOR", "full");
  const int up = g07_up2d_parse(QzOptionText("QZPORT_FILTER2D"));
  o->up2d = up < 0 ? 0 : up;
}

// Returns null with a reason in message when creation fails. Missing SMAA or fast mode is not a
// failure; the renderer goes on without them.
Gpu *gpu_create(GpuGlLoader loader, int api, int n, int aa, char *message, size_t message_size) {
  if (n < 1 || n > GPU_MAX_SCALE || aa < 1 || aa > 3) {
    snprintf(message, message_size, "scale %d, aa %d: 1..%d, 1, 2 or 3", n, aa, GPU_MAX_SCALE);
    return nullptr;
  }
  if (api != 2 && gpu_gl_load(loader, api, message, message_size)) return nullptr;
  Gpu *g = static_cast<Gpu *>(calloc(1, sizeof(Gpu)));
  if (!g) {
    snprintf(message, message_size, "out of memory");
    return nullptr;
  }
  g->n = n;
  // aa = 3 means one sample per pixel with SMAA applied afterwards, so k is 1. For n = 4, aa = 2
  // gives k = 2, a grid of 8 and four samples in a 1024 x 768 picture.
  g->k = aa == 3 ? 1 : aa;
  g->grid = n * g->k;
  gpu_options_from_env(&g->options);
  g->options.aa = g->k;
  g->width = 256 * n;
  g->height = 192 * n;
  g->bands = GPU_BANDS;
  g->readback = static_cast<uint8_t *>(malloc((size_t)g->width * (size_t)g->height * 16));
  g->ownTexdata = gpu_texdata_create();
  const bool mem = g->readback && g->ownTexdata;
  // No GL functions were loaded for this api value, so the memory is freed by hand instead of
  // through gpu_destroy, which calls GL.
  if (api == 2) {
    snprintf(message, message_size, "%s", mem ? "no Metal core in this build" : "out of memory");
    free(g->readback);
    gpu_texdata_destroy(g->ownTexdata);
    free(g);
    return nullptr;
  }
  if (!mem) {
    snprintf(message, message_size, "out of memory");
    gpu_destroy(g);
    return nullptr;
  }
  if (!Build(g, message, message_size)) {
    gpu_destroy(g);
    return nullptr;
  }
  Objects(g);
  const GLenum sr = Status(g->fboR), sp = Status(g->fboP);
  bool complete = sr == GL_FRAMEBUFFER_COMPLETE && sp == GL_FRAMEBUFFER_COMPLETE;
  for (int i = 0; i < 4; i++)
    if (g->edgeFbo[i] && Status(g->edgeFbo[i]) != GL_FRAMEBUFFER_COMPLETE) complete = false;
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    snprintf(message, message_size, "framebuffer incomplete (0x%x, 0x%x)", (unsigned)sr, (unsigned)sp);
    gpu_destroy(g);
    return nullptr;
  }
  // At scale 1 SMAA is not set up even if requested, and options.aa then reports 1.
  if (aa == 3 && n > 1) {
    char why[512];
    why[0] = 0;
    g->smaa = g08_create(g->width, g->height, why, sizeof why);
    if (!g->smaa) fprintf(stderr, "gpu: SMAA: %s; drawn without\n", why);
  }
  g->options.aa = g->smaa ? 3 : g->k;
  // Asked last, when the programs and targets that g describes exist.
  if (g->options.fast && !gpu_gl_fast_ok(g)) g->options.fast = 0;
  return g;
}

// Accepts null and partly built renderers. It calls GL, so the context must be current. Data
// handed in through gpu_use_texdata or gpu_use_tcframe is not freed and stays the caller's.
void gpu_destroy(Gpu *g) {
  if (!g) return;
  gpu_gl_fast_release(g);
  g12_gl_destroy(g->g12);
  gpu_texcache_destroy(g->ownCache);
  gpu_tcframe_destroy(g->ownFrame);
  // A variant may be the same program as progR; the comparison keeps that one from being released
  // twice.
  const GLuint variants[] = {g->progRFilter, g->progRCache, g->progRLite, g->progRLiteFilter, g->progRLiteCache};
  for (GLuint p : variants)
    if (p != g->progR) gpu_gl_program_done(p);
  gpu_gl_program_done(g->progR);
  gpu_gl_program_done(g->progP);
  gpu_gl_program_done(g->progE);
  gpu_gl_program_done(g->progPFast);
  DeleteTex(&g->depthStencil);
  for (GLuint &t : g->edgeTex) DeleteTex(&t);
  DeleteTex(&g->sampTex);
  DeleteTex(&g->picTex);
  for (int i = 0; i < 3; i++) {
    DeleteTex(&g->polyRing[i]);
    DeleteTex(&g->bandRing[i]);
    DeleteTex(&g->listRing[i]);
    DeleteTex(&g->texRing[i]);
    DeleteTex(&g->palRing[i]);
    DeleteTex(&g->spanRing[i]);
  }
  gpu_g06_release();
  g08_destroy(g->smaa);
  gpu_texdata_destroy(g->ownTexdata);
  gpu_g02_release(g->g02);
  gpu_gl_unpack_release();
  gpu_gl_uniforms_release();
  DeleteFbo(&g->fboR);
  DeleteFbo(&g->fboP);
  for (GLuint &f : g->edgeFbo) DeleteFbo(&f);
  if (g->vao) gpu_gl.DeleteVertexArrays(1, &g->vao);
  gpu_prep_destroy(g->ownPrep);
  free(g->readback);
  free(g);
}

// The aa in o is ignored in favour of what the renderer was built with, and fast is cleared when
// it is not supported.
void gpu_set_options(Gpu *g, const GpuOptions *o) {
  g->options = *o;
  g->options.aa = g->smaa ? 3 : g->k;
  if (g->options.fast && !gpu_gl_fast_ok(g)) g->options.fast = 0;
}

int gpu_scale(const Gpu *g) { return g->n; }
int gpu_samples(const Gpu *g) { return g->k * g->k; }
GLuint gpu_3d_tex(const Gpu *g) { return g->picTex; }
GLuint gpu_smaa_weights(const Gpu *g) { return g->smaa ? g08_weights(g->smaa) : 0; }
void gpu_set_timing(Gpu *g, int on) { g->timing = on; }
void gpu_use_texdata(Gpu *g, GpuTexData *td) { g->useTexdata = td; }
// Stores the pointers without copying, so both objects must outlive their use by the renderer. The
// flag is set even when the pointers are null.
void gpu_use_tcframe(Gpu *g, GpuTexCache *cache, GpuTcFrame *frame) {
  g->useCache = cache;
  g->useFrame = frame;
  g->frameSupplied = 1;
}
int gpu_tc_last_polys(const Gpu *g) { return g->tcLastPolys; }
int gpu_fast_supported(Gpu *g) { return gpu_gl_fast_ok(g); }
const char *gpu_fast_how(Gpu *g) { return gpu_gl_fast_how(g); }

// Returns null for a scale outside 1 to 16 or when memory runs out. ranges holds two bytes for
// each band of each possible polygon; list starts null.
GpuPrep *gpu_prep_create(int scale) {
  if (scale < 1 || scale > 16) return nullptr;
  GpuPrep *p = static_cast<GpuPrep *>(calloc(1, sizeof(GpuPrep)));
  if (!p) return nullptr;
  p->scale = scale;
  p->bands = GPU_BANDS;
  p->rows = GPU_BINS;
  p->ranges = static_cast<uint8_t *>(calloc((size_t)GPU_MAX_POLYS * GPU_BANDS * 2, 1));
  if (!p->ranges) {
    gpu_prep_destroy(p);
    return nullptr;
  }
  return p;
}

// Also used by gpu_prep_create on a record without ranges, which works because the record was
// zeroed and free accepts null.
void gpu_prep_destroy(GpuPrep *p) {
  if (!p) return;
  gpu_fast_free(&p->fast);
  gpu_spans_free(&p->spans);
  free(p->ranges);
  free(p->list);
  free(p);
}

int gpu_prep_scale(const GpuPrep *p) { return p->scale; }
// optionsLoaded records that the options were supplied, which zeroed ones alone could not show.
void gpu_prep_set_options(GpuPrep *p, const GpuOptions *o) {
  p->options = *o;
  p->optionsLoaded = 1;
}
