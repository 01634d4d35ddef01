// One exact 3D frame on the GPU: the prepared tables uploaded, pass R over
// every output pixel, pass E (where outlines are), pass P (edge marking,
// fog, anti-aliasing, resolve) and the read-back into the software core's
// words. GL thread only.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "gpu/gpu.h"
#include "gpu/gpu_data.h"
#include "gpu/gpu_program.h"
#include "gpu/gpu_texcache.h"
#include "gpu/gpu_texdata.h"
#include "video/frame.h"
#include "base/options.h"

namespace {

// Registers lie low byte first: bytes 0x34, 0x12 read as 0x1234.
uint32_t Reg16(const vc_frame *c, uint32_t off) { return (uint32_t)(c->io[off] | c->io[off + 1] << 8); }
uint32_t Reg32(const vc_frame *c, uint32_t off) { return Reg16(c, off) | Reg16(c, off + 2) << 16; }

// The program must be current, since Uniform1i writes to the current one. The unit stays active
// afterwards, and texture 0 unbinds it.
void tex_unit(GLuint program, int unit, const char *name, GLuint texture) {
  gpu_gl.ActiveTexture(GL_TEXTURE0 + (GLenum)unit);
  gpu_gl.BindTexture(GL_TEXTURE_2D, texture);
  gpu_gl.Uniform1i(gpu_gl_uniform(program, name), unit);
}

// Every pass takes the register from here, so the lite form at k = 2 drops bit 4 for raster, edge
// and post alike.
uint32_t Disp3d(const Gpu *g, const vc_frame *c) {
  uint32_t d = Reg16(c, 0x060);
  if (g->k == 2 && g->options.lite) d &= ~0x10u;
  return d;
}

// With timing on, Finish makes the span between two marks include the GPU's work; without it the
// marks show only the time to issue the calls.
double Mark(const Gpu *g) {
  if (g->timing) gpu_gl.Finish();
  return now_ms();
}

// k = 2 sample texel (x, y) into the k = 1 record form.
void FromRg(uint32_t x, uint32_t y, uint32_t *o) {
  // The top two bits of x stay in place and the six below them move down: x = 0xC5000010 gives
  // o[0] = 0x10 and, with y's upper bits clear, o[1] = 0xC0000005. The low 23 bits of y spread to
  // one field per byte: y = 0x7C3081 gives o[2] = 0x1F030201.
  o[0] = x & 0xFFFFFF;
  o[1] = ((x >> 24) & 63) | (x & 0xC0000000u) | ((y >> 23) & 7) << 16 | ((y >> 26) & 1) << 20 | (y >> 27) << 24;
  o[2] = (y & 63) | ((y >> 6) & 63) << 8 | ((y >> 12) & 63) << 16 | ((y >> 18) & 31) << 24;
  o[3] = 0;
}

// Sample 0's layer of pass R as four words per pixel.
void ReadSamples(Gpu *g, uint32_t *out) {
  // out needs room for four words per pixel even at k = 2, where the read fills only the first
  // half. fboR stays bound on return.
  const int n = g->width * g->height;
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, g->fboR);
  gpu_gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
  if (g->k == 1) {
    gpu_gl.ReadPixels(0, 0, g->width, g->height, GL_RGBA_INTEGER, GL_UNSIGNED_INT, out);
    return;
  }
  gpu_gl.ReadPixels(0, 0, g->width, g->height, GL_RG_INTEGER, GL_UNSIGNED_INT, out);
  // In place from the end: pixel i's two words sit below its four.
  for (int i = n - 1; i >= 0; i--) {
    // Both words are copied first because pixel 0's source lies inside its own destination.
    const uint32_t x = out[2 * i], y = out[2 * i + 1];
    FromRg(x, y, &out[4 * i]);
  }
}

// A program variant, built on first use; one that fails says why once and
// is the plain program from then on.
GLuint Variant(Gpu *g, GLuint *slot, const char *name, const char *without) {
  // A slot that fell back holds progR, so the build is not repeated, and gpu_render_prepared can
  // spot the fallback by comparing with progR.
  if (*slot) return *slot;
  char msg[2048] = {};
  *slot = gpu_gl_program("g00_full.vert", name, msg, sizeof msg);
  if (!*slot) {
    fprintf(stderr, "gpu: %s; %s\n", msg, without);
    *slot = g->progR;
  }
  return *slot;
}

// Pass P's maps: at one sample where an outline can be (texture 1), at four
// every sample's mark (texture 3) and neighbour behind (texture 2).
void Post(const Gpu *g, GLuint program, const GpuU *u) {
  // u must already hold the post uniforms. The draw has no vertex attributes, and unit 0 is made
  // active again before it.
  gpu_gl.UseProgram(program);
  if (g->k == 1) {
    tex_unit(program, 2, "uEdgeMap", g->edgeTex[1]);
  } else {
    tex_unit(program, 3, "uMark", g->edgeTex[3]);
    tex_unit(program, 4, "uAaNb", g->edgeTex[2]);
  }
  gpu_gl.ActiveTexture(GL_TEXTURE0 + 7);
  gpu_gl.BindTexture(GL_TEXTURE_2D_ARRAY, g->sampTex);
  gpu_gl.Uniform1i(gpu_gl_uniform(program, "uSamp"), 7);
  gpu_gl.ActiveTexture(GL_TEXTURE0);
  gpu_gl_uniforms(u);
  gpu_gl.DrawArrays(GL_TRIANGLES, 0, 3);
}

// Pass E's stages, each one triangle into its map: at one sample 0 then 1;
// at four 0, 2, 1, 3. The map a stage writes is never bound to read.
void EdgeMaps(const Gpu *g, const vc_frame *c, GpuU *u) {
  // Target picks the framebuffer, em and edge_map the maps to read. At four samples stage 0 fills
  // full-size map 2, stage 2 reads it into map 0, stage 1 reads that into map 1, and stage 3 reads
  // maps 2 and 1 into map 3, so the order cannot change.
  struct Stage {
    int stage, target;
    GLuint em, edge_map;
  };
  const Stage one[] = {{0, 0, 0, 0}, {1, 1, g->edgeTex[0], 0}};
  const Stage four[] = {{0, 2, 0, 0},
                        {2, 0, g->edgeTex[2], 0},
                        {1, 1, g->edgeTex[0], 0},
                        {3, 3, g->edgeTex[2], g->edgeTex[1]}};
  const Stage *st = g->k == 1 ? one : four;
  const int count = g->k == 1 ? 2 : 4;
  gpu_gl.UseProgram(g->progE);
  gpu_uni_edge(u, g, c);
  for (int i = 0; i < count; i++) {
    // Maps 0 and 1 are 256 by 192 whatever the scale; 2 and 3 have the output's size.
    const bool full = st[i].target >= 2;
    gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, g->edgeFbo[st[i].target]);
    gpu_gl.Viewport(0, 0, full ? g->width : 256, full ? g->height : 192);
    u->uStage = st[i].stage;
    gpu_gl.ActiveTexture(GL_TEXTURE0 + 7);
    gpu_gl.BindTexture(GL_TEXTURE_2D_ARRAY, g->sampTex);
    gpu_gl.Uniform1i(gpu_gl_uniform(g->progE, "uSamp"), 7);
    // A 0 here matters too: it clears what an earlier stage left on the unit, which might be the
    // map now being written.
    tex_unit(g->progE, 1, "uEm", st[i].em);
    if (g->k == 2) tex_unit(g->progE, 2, "uEdgeMap", st[i].edge_map);
    gpu_gl.ActiveTexture(GL_TEXTURE0);
    // Only uStage differs between stages, but each draw needs its own upload to see it.
    gpu_gl_uniforms(u);
    gpu_gl.DrawArrays(GL_TRIANGLES, 0, 3);
  }
}

} // namespace

// The pass-R program of this frame: bilinear from the slots when asked for
// at N > 1, else the cache's when it serves polygons, and the lite forms.
GLuint raster_prog(Gpu *g, int cached_polys) {
  const bool lite = g->k == 2 && g->options.lite;
  // Filtering wins over the cache even when cached_polys is positive. At n = 1 the option picks no
  // variant and the choice falls through.
  if (g->options.filter && g->n > 1) {
    if (lite) return Variant(g, &g->progRLiteFilter, "g00_raster.frag#2f+R_LITE", "drawn as 4 samples");
    return Variant(g, &g->progRFilter, g->k == 2 ? "g00_raster.frag#2f" : "g00_raster.frag#1f", "textures unfiltered");
  }
  if (cached_polys > 0) {
    if (lite) return Variant(g, &g->progRLiteCache, "g00_raster.frag#2c+R_LITE", "drawn as 4 samples");
    return Variant(g, &g->progRCache, g->k == 2 ? "g00_raster.frag#2c" : "g00_raster.frag#1c",
                   "drawn without the texture cache");
  }
  if (lite) return Variant(g, &g->progRLite, "g00_raster.frag#2+R_LITE", "drawn as 4 samples");
  return g->progR;
}

// 1 is cpu, asked for by either option, 2 is nopass and 0 is neither. Cpu wins when both are
// given. The options are read once, so later changes have no effect and the warning appears once.
int gpu_g02_env() {
  static const int env = [] {
    const char *p = QzOptionText("QZPORT_GPU_PASSS"), *s = QzOptionText("QZPORT_GPU_SPANS");
    if ((p && !strcmp(p, "cpu")) || (s && !strcmp(s, "cpu"))) return 1;
    if (s && !strcmp(s, "nopass")) return 2;
    if (s && *s) fprintf(stderr, "gpu: QZPORT_GPU_SPANS=%s is not cpu or nopass; no effect\n", s);
    return 0;
  }();
  return env;
}

// The result is an index into names, and gpu_g02_mode_name repeats the same order, so the two
// lists must change together. An unset option gives 0 silently, an unknown one gives 0 with a
// warning.
int gpu_g02_mode() {
  static const int mode = [] {
    static const char *const names[] = {"tf", "chunk", "range", "frag", "cpu"};
    const char *v = QzOptionText("QZPORT_GPU_PASSS");
    if (!v) return 0;
    for (int i = 0; i < 5; i++)
      if (!strcmp(v, names[i])) return i;
    fprintf(stderr, "gpu: QZPORT_GPU_PASSS=%s is not tf, chunk, range, frag or cpu; tf\n", v);
    return 0;
  }();
  return mode;
}

const char *gpu_g02_mode_name(int mode) {
  static const char *const names[] = {"tf", "chunk", "range", "frag", "cpu"};
  return mode >= 0 && mode < 5 ? names[mode] : "tf";
}

// Reads the register directly; Disp3d would give the same answer, as it touches only bit 4.
int gpu_edgemap_on(const Gpu *g, const vc_frame *c) { return g->grid >= 2 && (Reg16(c, 0x060) & 0x20) ? 1 : 0; }

void gpu_uni_raster(GpuU *u, const Gpu *g, const vc_frame *c, const GpuPrep *prep) {
  // Clearing first gives every field not set below a zero, so the block can be reused from pass to
  // pass.
  memset(u, 0, sizeof *u);
  const int S = g->grid;
  u->uScale = S;
  u->uSnap = g->k;
  // Bands and tiles grow with the scale: at S = 4 a band has 32 rows and a tile is 64 wide, and 16
  // tiles span 1024.
  u->uBandRows = 8 * S;
  u->uTilesX = 16;
  u->uTileW = 16 * S;
  u->uDisp3d = Disp3d(g, c);
  u->uSwap = prep->swap;
  u->uClearColor = Reg32(c, 0x350);
  u->uClearDepth = Reg16(c, 0x354);
  u->uAlphaRef = Reg16(c, 0x340) & 31;
  // Tested for being set, not for its value.
  u->uFlat = QzOptionText("GPU_FLAT") ? 1 : 0;
  u->uFilter = g->options.filter ? 1 : 0;
  u->uExp = (uint32_t)g->options.exp;
  gpu_g06_uni_raster(u, c);
}

// uStage is left 0 here; EdgeMaps sets it before each draw.
void gpu_uni_edge(GpuU *u, const Gpu *g, const vc_frame *c) {
  memset(u, 0, sizeof *u);
  u->uScale = g->grid;
  u->uSnap = g->k;
  u->uClearColor = Reg32(c, 0x350);
  u->uEdgeFine = g->options.edge ? 1u : 0u;
  u->uDisp3d = Disp3d(g, c);
}

void gpu_uni_post(GpuU *u, const Gpu *g, const vc_frame *c) {
  memset(u, 0, sizeof *u);
  u->uScale = g->grid;
  u->uSnap = g->k;
  u->uDisp3d = Disp3d(g, c);
  // The last argument allows smooth edges only with one sample per pixel and n above 1.
  gpu_g06_uni_post(u, c, g->options.edge, g->k == 1 && g->n > 1 && g->options.smooth_edges);
  // Bit 0 is fog and bit 1 colour, so both give 3; at n = 1 it is 0 whatever the options say.
  u->uHiPrec = g->n > 1 ? (uint32_t)((g->options.fog ? 1 : 0) + (g->options.color ? 2 : 0)) : 0;
}

int gpu_render_3d(Gpu *g, const vc_frame *c) {
  if (!g->ownPrep) {
    g->ownPrep = gpu_prep_create(g->grid);
    if (!g->ownPrep) return -1;
  }
  // Options may change between frames, so they are passed on before every prepare.
  gpu_prep_set_options(g->ownPrep, &g->options);
  gpu_prepare(g->ownPrep, c);
  // A cache that cannot be made leaves the frame drawn from the slots.
  if (g->options.texcache && !g->frameSupplied) {
    if (!g->ownCache) g->ownCache = gpu_texcache_create(&g->options);
    if (g->ownCache && !g->ownFrame) g->ownFrame = gpu_tcframe_create();
    if (g->ownCache && g->ownFrame) {
      // Texture data already supplied is kept. Data built here is left in useTexdata, so
      // gpu_render_prepared does not build it a second time.
      if (!g->useTexdata) {
        gpu_texdata_build(g->ownTexdata, c);
        g->useTexdata = g->ownTexdata;
      }
      gpu_texcache_frame(g->ownCache, g->useTexdata, c, g->ownFrame);
      gpu_use_tcframe(g, g->ownCache, g->ownFrame);
    }
  }
  return gpu_render_prepared(g, c, g->ownPrep);
}

// Draws one frame from prepared tables. Returns 0, -1 when the tables do not fit or a step fails,
// or a negated GL error. The texture data, cache and cache frame supplied beforehand serve this
// one call.
int gpu_render_prepared(Gpu *g, const vc_frame *c, const GpuPrep *prep) {
  const double t0 = now_ms();
  GpuTexData *td = g->useTexdata;
  GpuTexCache *cache = g->useCache;
  const GpuTcFrame *tcframe = g->useFrame;
  // Taken and cleared before the first early return, so a refused frame cannot leave its pointers
  // to the next one.
  g->useTexdata = nullptr;
  g->useCache = nullptr;
  g->useFrame = nullptr;
  g->frameSupplied = 0;
  g->tcLastPolys = 0;
  if (prep->scale != g->grid || prep->listCount < 0) return -1;
  if (prep->options.fast && !gpu_gl_fast_ok(g)) return -1;
  // Errors left by earlier calls are drained so that the check at the end reports this frame's
  // alone.
  while (gpu_gl.GetError() != GL_NO_ERROR) {
  }

  gpu_pass(0, 1);
  // Three sets of data textures take turns, so an upload does not go to the set the previous frame
  // may still be drawing from.
  g->ringCursor = (g->ringCursor + 1) % 3;
  const int r = g->ringCursor;
  const GpuSpans &s = prep->spans;
  const bool fast = prep->options.fast != 0;
  // Each polygon takes three texels of 16 bytes.
  gpu_gl_data_tex(&g->polyRing[r], GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT, 16, s.poly, 3 * s.polyCount);
  // The fast renderer's frame has triangles instead of span records and bins.
  const bool passS = !fast && gpu_g02_on(g, &s);
  if (fast) gpu_capped_known(g, 0);
  if (!fast) {
    // Without pass S the span records are made here and count as upload time; with it they are
    // made after t2 and count as lastS. Each error exit closes the gpu_pass it opened.
    if (!passS && gpu_g02_records(g, const_cast<GpuSpans *>(&s), c, g->grid)) {
      gpu_pass(0, 0);
      return -1;
    }
    gpu_gl_data_tex(&g->bandRing[r], GL_RG32UI, GL_RG_INTEGER, GL_UNSIGNED_INT, 8, prep->bin, GPU_BINS);
    gpu_gl_data_tex(&g->listRing[r], GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT, 16, prep->list,
                    prep->listCount);
  }
  if (!td) {
    gpu_texdata_build(g->ownTexdata, c);
    td = g->ownTexdata;
  }
  // Moves texCursor, which the bind before the draw then uses.
  gpu_g04_upload(g->texRing, g->palRing, g->texSerial, &g->texCursor, td);
  int cached = 0;
  if (g->options.texcache && cache && tcframe) {
    if (!g->g12) g->g12 = g12_gl_create();
    g12_gl_filter(g->g12, g->options.texcache == 2, g->options.texmag, g->options.aniso);
    // A positive count is what makes raster_prog consider the cache variant.
    cached = g12_gl_prepare(g->g12, cache, tcframe, prep, r);
  }
  const double t1 = Mark(g);
  gpu_pass(0, 0);

  gpu_pass(1, 1);
  const double t2 = Mark(g);
  if (passS) {
    gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, g->fboR);
    if (gpu_g02_records(g, const_cast<GpuSpans *>(&s), c, g->grid)) {
      gpu_pass(1, 0);
      return -1;
    }
  }
  const double tS = Mark(g);
  GpuU u;
  if (fast) {
    gpu_gl_fast_r(g, c, prep, r, cached);
  } else {
    gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, g->fboR);
    // k * k is the number of samples per pixel, 1 or 4.
    gpu_gl_invalidate(g->k * g->k);
    gpu_gl.Viewport(0, 0, g->width, g->height);
    // The one triangle must write its pixels unchanged, so tests and blending left on by other
    // drawing are switched off.
    gpu_gl.Disable(GL_DEPTH_TEST);
    gpu_gl.Disable(GL_BLEND);
    gpu_gl.Disable(GL_STENCIL_TEST);
    const GLuint pr = raster_prog(g, cached);
    gpu_gl.UseProgram(pr);
    // A cache variant that failed to build has progR in its slot and would match the second test,
    // so progR is ruled out first. tcLastPolys stays 0 when the cache is not used, as under
    // filtering.
    if (cached > 0 && pr != g->progR && (pr == g->progRCache || pr == g->progRLiteCache)) {
      g12_gl_bind(g->g12, pr, r);
      g->tcLastPolys = cached;
    }
    tex_unit(pr, 0, "uPoly", g->polyRing[r]);
    // The span texture has a cursor of its own, separate from r.
    tex_unit(pr, 1, "uSpan", g->spanRing[g->spanCursor]);
    tex_unit(pr, 2, "uBand", g->bandRing[r]);
    tex_unit(pr, 3, "uList", g->listRing[r]);
    gpu_g04_bind(pr, 4, g->texRing[g->texCursor], g->palRing[g->texCursor]);
    gpu_g06_bind_raster(pr, c);
    gpu_uni_raster(&u, g, c, prep);
    gpu_gl_uniforms(&u);
    gpu_gl.BindVertexArray(g->vao);
    gpu_gl.DrawArrays(GL_TRIANGLES, 0, 3);
  }
  const double t3 = Mark(g);
  gpu_pass(1, 0);

  // Pass E: where an outline can be, so pass P walks only there; with four
  // samples also every sample's mark and neighbour behind.
  gpu_pass(2, 1);
  // u is reused from here on, as gpu_uni_edge and gpu_uni_post each clear it first.
  if (gpu_edgemap_on(g, c)) EdgeMaps(g, c, &u);
  gpu_pass(2, 0);
  gpu_pass(3, 1);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, g->fboP);
  gpu_gl_invalidate(1);
  gpu_gl.Viewport(0, 0, g->width, g->height);
  gpu_uni_post(&u, g, c);
  if (g->k == 2) {
    // Pixels without a sample to blend first, marked in the stencil; the
    // slow program then draws only the rest.
    const GLint zero = 0;
    gpu_gl.ClearBufferiv(GL_STENCIL, 0, &zero);
    gpu_gl.Enable(GL_STENCIL_TEST);
    // The fast program writes 1 to the stencil wherever it keeps a pixel; those it discards stay
    // 0, and the second draw passes only there. The clear must come first, or old marks would hide
    // pixels from the slow program.
    gpu_gl.StencilFunc(GL_ALWAYS, 1, 0xFF);
    gpu_gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    Post(g, g->progPFast, &u);
    gpu_gl.StencilFunc(GL_EQUAL, 0, 0xFF);
    gpu_gl.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    Post(g, g->progP, &u);
    gpu_gl.Disable(GL_STENCIL_TEST);
  } else {
    Post(g, g->progP, &u);
  }
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  const double t4 = Mark(g);
  if (g->smaa) {
    g08_set_color(g->smaa, g->options.color);
    g08_run(g->smaa, g->picTex);
  }
  const double t5 = Mark(g);
  gpu_pass(3, 0);

  g->lastUploads = t1 - t0;
  // lastS and lastSR both start at t2, so the raster time includes pass S. Passes E and P share
  // lastEP.
  g->lastS = tS - t2;
  g->lastSR = t3 - t2;
  g->lastEP = t4 - t3;
  g->lastSmaa = t5 - t4;
  g->lastCpu = prep->prepareMs + g->lastUploads;
  g->lastTotal = (t5 - t0) + prep->prepareMs;
  const GLenum e = gpu_gl.GetError();
  // GL_INVALID_OPERATION, 0x0502, comes back as -1282, so it cannot be mistaken for the plain -1.
  return e == GL_NO_ERROR ? 0 : -(int)e;
}

// out takes one word per pixel; samples may be null, else it takes four.
void gpu_read_3d(Gpu *g, uint32_t *out, uint32_t *samples) {
  const int n = g->width * g->height;
  uint32_t *rb = reinterpret_cast<uint32_t *>(g->readback);
  gpu_gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  // The smoothed picture is preferred; if there is none or its read fails, pass P's own picture is
  // read instead.
  if (!g->smaa || g08_read(g->smaa, g->picTex, g->vao, rb) != 0) {
    gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, g->fboP);
    gpu_gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
    gpu_gl.ReadPixels(0, 0, g->width, g->height, GL_RGBA_INTEGER, GL_UNSIGNED_INT, rb);
  }
  for (int i = 0; i < n; i++) {
    const uint32_t *p = &rb[4 * i];
    // One field per byte, six bits each and five for the last: 63, 0, 32, 31 pack to 0x1F20003F.
    out[i] = (p[0] & 0x3F) | ((p[1] << 8) & 0x3F00) | ((p[2] << 16) & 0x3F0000) | ((p[3] << 24) & 0x1F000000);
  }
  if (samples) ReadSamples(g, samples);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Gives the picture before edge marking, fog and anti-aliasing: word 2 of each sample record, laid
// out like the words of gpu_read_3d.
void gpu_read_3d_raster(Gpu *g, uint32_t *out) {
  uint32_t *rb = reinterpret_cast<uint32_t *>(g->readback);
  gpu_gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  ReadSamples(g, rb);
  const int n = g->width * g->height;
  for (int i = 0; i < n; i++) out[i] = rb[4 * i + 2];
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Either pointer may be null. The total includes the prepare time, which passed before the render
// began.
void gpu_last_times(const Gpu *g, double *cpu, double *total) {
  if (cpu) *cpu = g->lastCpu;
  if (total) *total = g->lastTotal;
}

void gpu_last_passes(const Gpu *g, double *uploads, double *raster, double *post) {
  if (uploads) *uploads = g->lastUploads;
  if (raster) *raster = g->lastSR;
  if (post) *post = g->lastEP;
}

double gpu_last_pass_s(const Gpu *g) { return g->lastS; }
// Pass E is not timed apart; its share is in the post time of gpu_last_passes.
double gpu_last_pass_e(const Gpu *) { return 0; }
double gpu_last_smaa_ms(const Gpu *g) { return g->lastSmaa; }
