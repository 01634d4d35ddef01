// SMAA on the 3D layer above 1x: the edge and weight passes after pass P;
// the blending itself is g08_blend (g08_smaa.glsl), which pass C and the
// read-back share. GL thread only.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "gpu/gpu.h"
#include "gpu/gpu_data.h"
#include "gpu/gpu_program.h"
#include "gpu_compose_int.h"
#include "base/options.h"

// Allocated zeroed, so a name that is still 0 has not been made yet; progBlend stays 0 until
// g08_read first needs it.
struct G08 {
  int width, height;
  GLuint progEdge, progWeight;
  GLuint edgeTex, weightTex, areaTex, searchTex;
  GLuint edgeFbo, weightFbo;
  GLuint progBlend;
  int hiPrec;
};

namespace {

// The luma step an edge needs: QZPORT_SMAA_LUMA read as a number, 0.05 unset.
float Luma() {
  // The option is read on the first call and kept for the life of the process.
  static const float v = [] {
    const char *t = QzOptionText("QZPORT_SMAA_LUMA");
    if (!t) return 0.05f;
    char *end = nullptr;
    const double d = strtod(t, &end);
    if (end == t || *end || !(d >= 0 && d <= 1))
      fprintf(stderr, "gpu: QZPORT_SMAA_LUMA=%s: not a number from 0 to 1; %g used\n", t, d);
    return (float)d;
  }();
  return v;
}

GLuint Linear(GLenum ifmt, GLenum fmt, int w, int h, const void *data) {
  return g07_texture(ifmt, fmt, GL_UNSIGNED_BYTE, w, h, GL_LINEAR, data);
}

// The program must already be in use, since Uniform1i writes to the current one. The unit stays
// active and the texture bound on return.
void Unit(GLuint program, int unit, const char *name, GLuint texture) {
  gpu_gl.ActiveTexture(GL_TEXTURE0 + (GLenum)unit);
  gpu_gl.BindTexture(GL_TEXTURE_2D, texture);
  gpu_gl.Uniform1i(gpu_gl_uniform(program, name), unit);
}

// fbo stays bound, so callers have to unbind it.
bool Complete(GLuint fbo) {
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
  return gpu_gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void Uniforms(const G08 *s) {
  GpuU u;
  memset(&u, 0, sizeof u);
  g08_uni(&u, s->width, s->height);
  u.uHiPrec = s->hiPrec ? 2u : 0u;
  gpu_gl_uniforms(&u);
}

} // namespace

// Returns null with the reason in message; every failure after the allocation goes through
// g08_destroy, so a half-built object is released too.
G08 *g08_create(int width, int height, char *message, size_t message_size) {
  G08 *s = static_cast<G08 *>(calloc(1, sizeof(G08)));
  if (!s) {
    snprintf(message, message_size, "out of memory");
    return nullptr;
  }
  s->width = width;
  s->height = height;
  s->progEdge = gpu_gl_program("g00_full.vert", "g08_smaa_edge.frag", message, message_size);
  if (s->progEdge) s->progWeight = gpu_gl_program("g00_full.vert", "g08_smaa_weight.frag", message, message_size);
  // One test covers both programs: without the edge program the weight program is not tried and
  // stays 0.
  if (!s->progWeight) {
    g08_destroy(s);
    return nullptr;
  }
  const uint8_t *area = nullptr, *search = nullptr;
  g08_tables(&area, &search);
  GLint align = 4;
  gpu_gl.GetIntegerv(GL_UNPACK_ALIGNMENT, &align);
  // With alignment 1 GL reads the table rows as tightly packed whatever their width; the caller's
  // setting is put back after the last upload.
  gpu_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  s->edgeTex = Linear(GL_RG8, GL_RG, width, height, nullptr);
  s->weightTex = Linear(GL_RGBA8, GL_RGBA, width, height, nullptr);
  s->areaTex = Linear(GL_RG8, GL_RG, G08_AREA_W, G08_AREA_H, area);
  s->searchTex = Linear(GL_R8, GL_RED, G08_SEARCH_W, G08_SEARCH_H, search);
  gpu_gl.PixelStorei(GL_UNPACK_ALIGNMENT, align);
  s->edgeFbo = g07_fbo(s->edgeTex);
  s->weightFbo = g07_fbo(s->weightTex);
  const GLuint fbos[2] = {s->edgeFbo, s->weightFbo};
  for (int i = 0; i < 2; i++)
    if (!Complete(fbos[i])) {
      snprintf(message, message_size, "SMAA framebuffer %d incomplete", i);
      gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
      g08_destroy(s);
      return nullptr;
    }
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gpu_gl.UseProgram(s->progEdge);
  gpu_gl.Uniform1i(gpu_gl_uniform(s->progEdge, "aLayer"), 0);
  // Sampler units are program state and outlast UseProgram(0); uSamp is not set again in g08_run.
  gpu_gl.Uniform1i(gpu_gl_uniform(s->progEdge, "uSamp"), 7);
  gpu_gl.UseProgram(s->progWeight);
  gpu_gl.Uniform1i(gpu_gl_uniform(s->progWeight, "aEdges"), 0);
  gpu_gl.Uniform1i(gpu_gl_uniform(s->progWeight, "aArea"), 1);
  gpu_gl.Uniform1i(gpu_gl_uniform(s->progWeight, "aSearch"), 2);
  gpu_gl.UseProgram(0);
  return s;
}

void g08_destroy(G08 *s) {
  if (!s) return;
  gpu_gl_program_done(s->progEdge);
  gpu_gl_program_done(s->progWeight);
  gpu_gl_program_done(s->progBlend);
  g07_del_fbo(&s->edgeFbo);
  g07_del_fbo(&s->weightFbo);
  g07_del_tex(&s->edgeTex);
  g07_del_tex(&s->weightTex);
  g07_del_tex(&s->areaTex);
  g07_del_tex(&s->searchTex);
  free(s);
}

// Takes effect at the next g08_run or g08_read, whose Uniforms call sends it.
void g08_set_color(G08 *s, int full) { s->hiPrec = full ? 1 : 0; }

// The rasteriser's per-pixel record stays bound on unit 7 from pass P.
void g08_run(G08 *s, GLuint layer) {
  // The weight pass samples edgeTex, so the edge pass has to be drawn first. Both draws use the
  // vertex array the caller left bound, and the viewport is not restored.
  Uniforms(s);
  gpu_gl.Viewport(0, 0, s->width, s->height);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, s->edgeFbo);
  gpu_gl_invalidate(1);
  gpu_gl.UseProgram(s->progEdge);
  Unit(s->progEdge, 0, "aLayer", layer);
  gpu_gl.DrawArrays(GL_TRIANGLES, 0, 3);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, s->weightFbo);
  gpu_gl_invalidate(1);
  gpu_gl.UseProgram(s->progWeight);
  Unit(s->progWeight, 0, "aEdges", s->edgeTex);
  Unit(s->progWeight, 1, "aArea", s->areaTex);
  Unit(s->progWeight, 2, "aSearch", s->searchTex);
  gpu_gl.DrawArrays(GL_TRIANGLES, 0, 3);
  gpu_gl.ActiveTexture(GL_TEXTURE0);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

GLuint g08_weights(const G08 *s) { return s->weightTex; }

int g08_read(G08 *s, GLuint layer, GLuint vao, uint32_t *dst) {
  // The blend program is built on the first read and kept; a failed build is tried again at the
  // next call. weightTex must already hold the weights of this layer from g08_run.
  if (!s->progBlend) {
    char msg[1024] = {};
    s->progBlend = gpu_gl_program("g00_full.vert", "g08_smaa_blend.frag", msg, sizeof msg);
    if (!s->progBlend) return -1;
  }
  GLuint tex = 0, fbo = 0;
  if (!g07_target_fbo(&tex, &fbo, GL_RGBA8UI, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE, s->width, s->height)) return -1;
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gpu_gl.Viewport(0, 0, s->width, s->height);
  gpu_gl.UseProgram(s->progBlend);
  Uniforms(s);
  Unit(s->progBlend, 0, "aLayer", layer);
  Unit(s->progBlend, 1, "aWeights", s->weightTex);
  gpu_gl.ActiveTexture(GL_TEXTURE0);
  gpu_gl.BindVertexArray(vao);
  gpu_gl.DrawArrays(GL_TRIANGLES, 0, 3);
  gpu_gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
  // The target has 8 bits per channel, yet the values are read back as 32-bit integers: dst needs
  // four uint32_t per pixel, 16 x width x height bytes.
  gpu_gl.ReadPixels(0, 0, s->width, s->height, GL_RGBA_INTEGER, GL_UNSIGNED_INT, dst);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  g07_del_fbo(&fbo);
  g07_del_tex(&tex);
  return 0;
}

void g08_uni(GpuU *block, int width, int height) {
  block->aLuma = Luma();
  // One over the size, then the size: 640 x 480 gives 1/640, 1/480, 640, 480. Neither side may be
  // 0.
  block->aMetrics[0] = 1.0f / (float)width;
  block->aMetrics[1] = 1.0f / (float)height;
  block->aMetrics[2] = (float)width;
  block->aMetrics[3] = (float)height;
}
