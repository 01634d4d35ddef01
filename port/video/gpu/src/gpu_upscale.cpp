// The 2D upscaling styles: each style's analysis at 1x into an info texture,
// once per pack, and the N x program that reads it.
#include <stdio.h>
#include <string.h>

#include "gpu/gpu_data.h"
#include "gpu_compose_int.h"

namespace {

// Picks and builds the 2D upscaling programs on first use and runs their analysis pass into an
// integer info texture that the final program reads. up_prepare asks up_style for a usable style,
// redraws the analysis only when its key or the plan changed, and returns the program to compose
// with. A style that fails to build is marked in upFailed, and the plain program is used from then
// on. up_release drops the programs and textures of all styles.
const char *const kDefine[G07_STYLES] = {nullptr, "UP_IDENTITY", "UP_SCALE2X", "UP_MMPX"};

void Fail(G07 *o, int style, const char *why) {
  fprintf(stderr, "gpu: 2D filter %s: %s (drawn Off)\n", kDefine[style], why);
  o->upFailed[style] = 1;
}

} // namespace

// Returns the style to draw with, or 0 for off. A program in upProg marks a style as built, so
// later calls return early; at scale 1 no style applies.
int up_style(G07 *o) {
  const int style = o->style;
  if (style <= 0 || style >= G07_STYLES || o->n == 1 || o->upFailed[style]) return 0;
  if (o->upProg[style]) return style;
  char err[2048] = "";
  // Only style 3 from 3x up takes a second analysis pass; at 2x its first pass writes the info
  // texture directly.
  const bool twoStage = style == 3 && o->n >= 3;
  char name[64];
  snprintf(name, sizeof name, "g11_up.frag#1+%s", kDefine[style]);
  o->upAnal[style] = gpu_gl_program("g00_full.vert", name, err, sizeof err);
  if (o->upAnal[style]) {
    snprintf(name, sizeof name, "g07_compose.frag#1+%s", kDefine[style]);
    o->upProg[style] = gpu_gl_program("g00_full.vert", name, err, sizeof err);
  }
  if (o->upProg[style] && twoStage)
    o->upSecond[style] = gpu_gl_program("g00_full.vert", "g11_up.frag#1+UP_MMPX2", err, sizeof err);
  if (o->upProg[style] && !o->infoTex &&
      !g07_target_fbo(&o->infoTex, &o->infoFbo, GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT, 256, 384))
    snprintf(err, sizeof err, "info framebuffer");
  if (o->upProg[style] && twoStage && !err[0] && !o->firstTex &&
      !g07_target_fbo(&o->firstTex, &o->firstFbo, GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT, 256, 384))
    snprintf(err, sizeof err, "info framebuffer");
  if (o->upProg[style] && twoStage && !o->upSecond[style] && !err[0]) snprintf(err, sizeof err, "second stage");
  // Text in err counts as a failure even when the programs exist, which is how a missing
  // framebuffer or second stage turns the style off.
  if (o->upProg[style] && !err[0]) return style;
  Fail(o, style, err[0] ? err : "no program");
  // Drawn as off from now on: the style's programs are not kept.
  gpu_gl_program_done(o->upProg[style]);
  o->upProg[style] = 0;
  return 0;
}

GLuint up_prepare(G07 *o, const GpuU *u, uint32_t serial, int planDrawn) {
  const int style = up_style(o);
  if (!style) return o->progN;
  const uint32_t key[4] = {serial, (uint32_t)style, u->cCompose, u->cHave3d};
  // planDrawn forces the pass because the plan texture can change while the four key values stay
  // the same.
  if (planDrawn || !o->upValid || memcmp(key, o->upKey, sizeof key) != 0) {
    memcpy(o->upKey, key, sizeof key);
    o->upValid = 1;
    const bool twoStage = o->upSecond[style] != 0;
    const GLuint prog = o->upAnal[style];
    gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, twoStage ? o->firstFbo : o->infoFbo);
    gpu_gl_invalidate(1);
    gpu_gl.Viewport(0, 0, 256, 384);
    gpu_gl.UseProgram(prog);
    const GLint plan = gpu_gl_uniform(prog, "uUpPlan"), src = gpu_gl_uniform(prog, "uUpSrc");
    // A location of -1 means that the program does not use that sampler.
    if (plan >= 0) gpu_gl.Uniform1i(plan, 0);
    if (src >= 0) gpu_gl.Uniform1i(src, 1);
    gpu_gl.ActiveTexture(GL_TEXTURE0);
    gpu_gl.BindTexture(GL_TEXTURE_2D, o->planTex);
    gpu_gl.ActiveTexture(GL_TEXTURE1);
    gpu_gl.BindTexture(GL_TEXTURE_2D, o->linesTex);
    gpu_gl_uniforms(u);
    gpu_gl.DrawArrays(GL_TRIANGLES, 0, 3);
    // Units 0 and 1 still hold the plan and the lines from the first pass; only the first pass's
    // result is added, on unit 2. Either way the final analysis lands in infoTex.
    if (twoStage) {
      const GLuint second = o->upSecond[style];
      gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, o->infoFbo);
      gpu_gl_invalidate(1);
      gpu_gl.UseProgram(second);
      const GLint p2 = gpu_gl_uniform(second, "uUpPlan"), s2 = gpu_gl_uniform(second, "uUpSrc"),
                  i1 = gpu_gl_uniform(second, "uUpInfo1");
      if (p2 >= 0) gpu_gl.Uniform1i(p2, 0);
      if (s2 >= 0) gpu_gl.Uniform1i(s2, 1);
      if (i1 >= 0) gpu_gl.Uniform1i(i1, 2);
      gpu_gl.ActiveTexture(GL_TEXTURE2);
      gpu_gl.BindTexture(GL_TEXTURE_2D, o->firstTex);
      gpu_gl.DrawArrays(GL_TRIANGLES, 0, 3);
    }
  }
  return o->upProg[style];
}

void up_release(G07 *o) {
  for (int i = 0; i < G07_STYLES; i++) {
    gpu_gl_program_done(o->upAnal[i]);
    gpu_gl_program_done(o->upProg[i]);
    gpu_gl_program_done(o->upSecond[i]);
    o->upAnal[i] = o->upProg[i] = o->upSecond[i] = 0;
  }
  g07_del_fbo(&o->infoFbo);
  g07_del_fbo(&o->firstFbo);
  g07_del_tex(&o->infoTex);
  g07_del_tex(&o->firstTex);
}
