// Display capture at N x: engine A's picture, the 3D layer or a bank (or a
// blend) written into the bank's N x texture, and a bank's N x rows shown
// over pass C's output in the VRAM display mode.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "gpu_compose_int.h"

// Renders a capture into the scratch texture capTex with progCap, then blits it into one of four
// bank textures at the row offset held in the control word; progShow draws a bank back over one
// half of a caller's texture. Capture and show both fetch banks through g07cap_bank, which makes
// them on first use. They share drawFbo and swap its colour attachment as they go, so nothing may
// rely on what an earlier call left attached.
struct G07Cap {
  int n;
  GLuint progCap, progShow, vao, drawFbo, readFbo;
  GLuint bank[4], bank1x, capTex, none3d;
};

namespace {

// Also takes a half-built object from g07cap_create: calloc left the handles at 0, and the helpers
// skip those.
void Release(G07Cap *k) {
  gpu_gl_program_done(k->progCap);
  gpu_gl_program_done(k->progShow);
  if (k->vao) gpu_gl.DeleteVertexArrays(1, &k->vao);
  g07_del_fbo(&k->drawFbo);
  g07_del_fbo(&k->readFbo);
  for (GLuint &t : k->bank) g07_del_tex(&t);
  g07_del_tex(&k->bank1x);
  g07_del_tex(&k->capTex);
  g07_del_tex(&k->none3d);
  free(k);
}

void Set1i(GLuint prog, const char *name, int v) {
  const GLint at = gpu_gl_uniform(prog, name);
  if (at >= 0) gpu_gl.Uniform1i(at, v);
}

void Set1ui(GLuint prog, const char *name, uint32_t v) {
  const GLint at = gpu_gl_uniform(prog, name);
  if (at >= 0) gpu_gl.Uniform1ui(at, v);
}

// Null rows upload eight zero words, because a uniform keeps its value between draws and the last
// call's rows would otherwise still apply.
void Rows(GLuint prog, const uint32_t rows[8]) {
  static const uint32_t kNone[8] = {};
  const GLint at = gpu_gl_uniform(prog, "kRows");
  if (at >= 0) gpu_gl.Uniform1uiv(at, 8, rows ? rows : kNone);
}

void Unit(int unit, GLuint tex) {
  gpu_gl.ActiveTexture(GL_TEXTURE0 + (GLenum)unit);
  gpu_gl.BindTexture(GL_TEXTURE_2D, tex);
}

} // namespace

G07Cap *g07cap_create(int n, char *err, size_t errlen) {
  if (n < 2 || n > G07_MAX_SCALE) {
    snprintf(err, errlen, "capture scale %d: 2..%d", n, (int)G07_MAX_SCALE);
    return nullptr;
  }
  G07Cap *k = static_cast<G07Cap *>(calloc(1, sizeof(G07Cap)));
  if (!k) {
    snprintf(err, errlen, "out of memory");
    return nullptr;
  }
  k->n = n;
  k->progCap = gpu_gl_program("g00_full.vert", "g07_capture.frag", err, errlen);
  // Built only after the first program succeeded, so err still holds the first failure.
  if (k->progCap) k->progShow = gpu_gl_program("g00_full.vert", "g07_capture.frag#1+K_SHOW", err, errlen);
  if (!k->progCap || !k->progShow) {
    Release(k);
    return nullptr;
  }
  gpu_gl.GenVertexArrays(1, &k->vao);
  gpu_gl.GenFramebuffers(1, &k->drawFbo);
  gpu_gl.GenFramebuffers(1, &k->readFbo);
  k->bank1x = g07_target(GL_R16UI, GL_RED_INTEGER, GL_UNSIGNED_SHORT, 256, 256);
  k->capTex = g07_target(GL_R16UI, GL_RED_INTEGER, GL_UNSIGNED_SHORT, 256 * n, 192 * n);
  // Bound when a capture has no 3D texture, so the sampler still sees an unsigned integer texture;
  // k3dScale is 0 then.
  k->none3d = g07_target(GL_RGBA8UI, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE, 1, 1);
  return k;
}

G07Cap *g07cap_create_metal(int n, char *err, size_t errlen) {
  if (n < 2 || n > G07_MAX_SCALE) snprintf(err, errlen, "capture scale %d: 2..%d", n, (int)G07_MAX_SCALE);
  else snprintf(err, errlen, "no Metal core in this build");
  return nullptr;
}

void g07cap_destroy(G07Cap *k) {
  if (k) Release(k);
}

int g07cap_scale(const G07Cap *k) { return k->n; }

GLuint g07cap_bank(G07Cap *k, int bank) {
  if (bank < 0 || bank > 3) return 0;
  // Creating a texture binds it on the active unit, so callers fetch their banks before they set
  // up units. At n = 4 a bank is 1024 x 1024 texels.
  if (!k->bank[bank]) k->bank[bank] = g07_target(GL_R16UI, GL_RED_INTEGER, GL_UNSIGNED_SHORT, 256 * k->n, 256 * k->n);
  return k->bank[bank];
}

// Returns 0 when done, -1 when the size field is 0, or a negated GL error. The error queue is
// drained, so an error left by earlier GL calls is reported here too.
int g07cap_capture(G07Cap *k, uint32_t cnt, uint32_t disp, GLuint srcA, GLuint tex3d, int scale3d,
                   const uint16_t *bank1x, const uint32_t rows[8]) {
  const uint32_t size = (cnt >> 20) & 3;
  if (size == 0) return -1;
  // Size 1 gives 64 rows, 2 gives 128 and 3 gives 192.
  const int n = k->n, h = size == 1 ? 64 : size == 2 ? 128 : 192;
  const int dst = (int)((cnt >> 16) & 3), srcB = (int)((disp >> 18) & 3);
  const GLuint dstTex = g07cap_bank(k, dst), bTex = g07cap_bank(k, srcB);
  if (bank1x) {
    gpu_gl.ActiveTexture(GL_TEXTURE0);
    gpu_gl.BindTexture(GL_TEXTURE_2D, k->bank1x);
    gpu_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 2);
    gpu_gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 256, GL_RED_INTEGER, GL_UNSIGNED_SHORT, bank1x);
    gpu_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  }
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, k->drawFbo);
  // The draw goes to capTex and not straight to the bank, since dst and srcB may be the same bank
  // and sampling a texture while rendering to it is undefined.
  gpu_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, k->capTex, 0);
  gpu_gl.Viewport(0, 0, 256 * n, h * n);
  gpu_gl.Disable(GL_DEPTH_TEST);
  gpu_gl.Disable(GL_BLEND);
  gpu_gl.Disable(GL_SCISSOR_TEST);
  const GLuint p = k->progCap;
  gpu_gl.UseProgram(p);
  Unit(0, srcA);
  Unit(1, tex3d ? tex3d : k->none3d);
  Unit(2, bTex);
  Unit(3, k->bank1x);
  Set1i(p, "kSrcA", 0);
  Set1i(p, "k3d", 1);
  Set1i(p, "kBank", 2);
  Set1i(p, "kBank1x", 3);
  Set1i(p, "k3dScale", tex3d ? scale3d : 0);
  Set1i(p, "kN", n);
  Set1ui(p, "kCnt", cnt);
  // The read offset counts in steps of 64 rows, so a field of 3 starts at row 192; with display
  // mode 2 it is ignored.
  Set1i(p, "kRoff", ((disp >> 16) & 3) == 2 ? 0 : (int)((cnt >> 26) & 3) * 64);
  Set1i(p, "kHaveB", bank1x ? 1 : 0);
  Rows(p, rows);
  gpu_gl.BindVertexArray(k->vao);
  gpu_gl.DrawArrays(GL_TRIANGLES, 0, 3);
  // Leaves before the blit, so a failed draw does not overwrite the bank.
  if (const int e = g07_gl_error()) return -e;
  // Into the bank from the write offset, wrapping to row 0 past row 255.
  const int off = (int)((cnt >> 18) & 3) * 64, first = h < 256 - off ? h : 256 - off;
  gpu_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, k->readFbo);
  gpu_gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, k->capTex, 0);
  gpu_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, k->drawFbo);
  gpu_gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, dstTex, 0);
  // Integer colour buffers can only be blitted with GL_NEAREST. Scissoring would clip the blit as
  // well, which is why it stays disabled from the draw above.
  gpu_gl.BlitFramebuffer(0, 0, 256 * n, first * n, 0, off * n, 256 * n, (off + first) * n, GL_COLOR_BUFFER_BIT,
                         GL_NEAREST);
  if (first < h)
    gpu_gl.BlitFramebuffer(0, first * n, 256 * n, h * n, 0, 0, 256 * n, (h - first) * n, GL_COLOR_BUFFER_BIT,
                           GL_NEAREST);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (const int e = g07_gl_error()) return -e;
  return 0;
}

int g07cap_show(G07Cap *k, GLuint outtex, int atop, int bank, uint32_t bright, const uint32_t rows[8]) {
  const int n = k->n, y0 = atop ? 0 : 192 * n;
  const GLuint tex = g07cap_bank(k, bank);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, k->drawFbo);
  gpu_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, outtex, 0);
  // The viewport confines the triangle to one screen, so the other half of outtex is kept. At n =
  // 2 the lower screen starts at row 384.
  gpu_gl.Viewport(0, y0, 256 * n, 192 * n);
  gpu_gl.Disable(GL_DEPTH_TEST);
  gpu_gl.Disable(GL_BLEND);
  gpu_gl.Disable(GL_SCISSOR_TEST);
  const GLuint p = k->progShow;
  gpu_gl.UseProgram(p);
  Unit(0, tex);
  Set1i(p, "kBank", 0);
  Set1i(p, "kN", n);
  Set1ui(p, "kBright", bright);
  Set1i(p, "kY0", y0);
  Rows(p, rows);
  gpu_gl.BindVertexArray(k->vao);
  gpu_gl.DrawArrays(GL_TRIANGLES, 0, 3);
  gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (const int e = g07_gl_error()) return -e;
  return 0;
}
