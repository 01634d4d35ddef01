// Creating a renderer and drawing one clear frame on llvmpipe, at N = 1 and 2.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <stdlib.h>
#include <string.h>

#include "gpu/gpu.h"
#include "gpu/gpu_program.h"
#include "gpu/gpu_texdata.h"
#include "sim/src/vcore/vcore.h"

namespace {

void *Loader(const char *name) { return SDL_GL_GetProcAddress(name); }

struct Context {
  SDL_Window *win = nullptr;
  SDL_GLContext ctx = nullptr;
  // The attributes come before the window because SDL applies them when window and context are
  // made. A failure at any step leaves ctx null, which each benchmark tests before it touches GL.
  Context() {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    win = SDL_CreateWindow("gpu gl bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (win) ctx = SDL_GL_CreateContext(win);
  }
};

// Built on the first call and then shared, so all benchmark runs use one window and one context,
// which SDL makes current on creation.
Context &Ctx() {
  static Context c;
  return c;
}

void BM_GpuCreate(benchmark::State &state) {
  if (!Ctx().ctx) {
    state.SkipWithError("no GL 4.2 core context");
    return;
  }
  char msg[2048];
  for (auto _ : state) {
    Gpu *g = gpu_create(Loader, 1, (int)state.range(0), 1, msg, sizeof msg);
    if (!g) {
      state.SkipWithError(msg);
      return;
    }
    gpu_destroy(g);
    // GL may queue the work of creating and deleting objects; waiting here charges it to the
    // iteration that caused it.
    gpu_gl.Finish();
  }
}
BENCHMARK(BM_GpuCreate)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ClearFrame(benchmark::State &state) {
  if (!Ctx().ctx) {
    state.SkipWithError("no GL 4.2 core context");
    return;
  }
  char msg[2048];
  // Made outside the timed loop, so only the drawing is measured.
  Gpu *g = gpu_create(Loader, 1, (int)state.range(0), 1, msg, sizeof msg);
  if (!g) {
    state.SkipWithError(msg);
    return;
  }
  vcore *c = vcore_create();
  c->io[0x350] = 0x1F;
  GpuU u;
  memset(&u, 0, sizeof u);
  u.uScale = g->grid;
  u.uClearColor = 0x1F;
  for (auto _ : state) {
    gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, g->fboR);
    gpu_gl.Viewport(0, 0, g->width, g->height);
    gpu_gl.UseProgram(g->progR);
    gpu_g06_bind_raster(g->progR, c);
    gpu_gl_uniforms(&u);
    gpu_gl.BindVertexArray(g->vao);
    gpu_gl.DrawArrays(GL_TRIANGLES, 0, 3);
    // The second pass keeps the viewport and vertex array of the first and reads what that pass
    // drew through sampTex on unit 0.
    gpu_gl.BindFramebuffer(GL_FRAMEBUFFER, g->fboP);
    gpu_gl.UseProgram(g->progP);
    gpu_gl.ActiveTexture(GL_TEXTURE0);
    gpu_gl.BindTexture(GL_TEXTURE_2D_ARRAY, g->sampTex);
    gpu_gl.DrawArrays(GL_TRIANGLES, 0, 3);
    // Without this wait the loop would time the queueing of the calls and not the drawing.
    gpu_gl.Finish();
  }
  free(c);
  gpu_destroy(g);
}
BENCHMARK(BM_ClearFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
