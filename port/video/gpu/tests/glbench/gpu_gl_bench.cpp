// Creating a renderer and drawing one clear frame on llvmpipe, at N = 1 and 2.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "gpu/gpu.h"
#include "gpu/gpu_program.h"
#include "gpu/gpu_texdata.h"
#include "vcore/vcore.h"
#include "video/soft/tests/vcore3d_states.h"

namespace {

// Times the GPU renderer with Google Benchmark over a real GL context made through SDL. The
// benchmarks share one hidden window and context, made on first use, and each is skipped when that
// context could not be had. The drawing benchmarks create their renderer through this loader and
// set up their input outside the timed loop. A frame ends with Finish or with a read-back, so the
// time covers the GL work and not just its submission.
void *Loader(const char *name) { return SDL_GL_GetProcAddress(name); }

// Both members stay null when a step fails, which is how the benchmarks learn that there is no
// context.
struct Context {
  SDL_Window *win = nullptr;
  SDL_GLContext ctx = nullptr;
  Context() {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    // The version and profile must be set before the window and the context are created, since
    // they apply to contexts made afterwards.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    win = SDL_CreateWindow("gpu gl bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (win) ctx = SDL_GL_CreateContext(win);
  }
};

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
    // GL may put off work after the calls return, so waiting here charges each iteration with its
    // own create and destroy.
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
  Gpu *g = gpu_create(Loader, 1, (int)state.range(0), 1, msg, sizeof msg);
  if (!g) {
    state.SkipWithError(msg);
    return;
  }
  vcore *c = vcore_create();
  c->io[0x350] = 0x1F;
  for (auto _ : state) {
    gpu_render_3d(g, c);
    gpu_gl.Finish();
  }
  free(c);
  gpu_destroy(g);
}
BENCHMARK(BM_ClearFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The full 3D load drawn and read back, at N = 1 and 2, one and four
// samples, and SMAA at 2x: the frame time and the passes' shares.
void BM_FullLoad(benchmark::State &state) {
  if (!Ctx().ctx) {
    state.SkipWithError("no GL 4.2 core context");
    return;
  }
  char msg[2048];
  Gpu *g = gpu_create(Loader, 1, (int)state.range(0), (int)state.range(1), msg, sizeof msg);
  if (!g) {
    state.SkipWithError(msg);
    return;
  }
  gpu_set_timing(g, 1);
  vcstates::Ctx c = vcstates::make();
  vcstates::full_load(c.get());
  vcore_geometry(c.get());
  std::vector<uint32_t> out((size_t)g->width * g->height);
  double up = 0, r = 0, post = 0, smaa = 0, passS = 0;
  for (auto _ : state) {
    if (gpu_render_3d(g, c.get())) {
      // SkipWithError does not leave the loop, so the break is needed; the renderer is still
      // destroyed below.
      state.SkipWithError("the frame was not drawn");
      break;
    }
    gpu_read_3d(g, out.data(), nullptr);
    double a, b, d;
    gpu_last_passes(g, &a, &b, &d);
    up += a, r += b, post += d, smaa += gpu_last_smaa_ms(g);
    passS += gpu_last_pass_s(g);
  }
  // The sums span all frames, so dividing gives a mean per frame: 2, 3 and 4 ms over three
  // iterations report 3.
  const double n = (double)state.iterations();
  state.counters["uploads_ms"] = up / n;
  state.counters["R_ms"] = r / n; // passes S and R
  state.counters["S_ms"] = passS / n;
  state.counters["EP_ms"] = post / n;
  state.counters["SMAA_ms"] = smaa / n;
  gpu_destroy(g);
}
BENCHMARK(BM_FullLoad)->Args({1, 1})->Args({1, 2})->Args({2, 1})->Args({2, 2})->Args({2, 3})->Unit(benchmark::kMillisecond);

// The full 3D load prepared once and drawn by the exact renderer (fast 0)
// and by the fast one (fast 1), at N = 1 and 2: the frame times side by side.
void BM_FastAgainstExact(benchmark::State &state) {
  if (!Ctx().ctx) {
    state.SkipWithError("no GL 4.2 core context");
    return;
  }
  char msg[2048];
  Gpu *g = gpu_create(Loader, 1, (int)state.range(0), 1, msg, sizeof msg);
  if (!g) {
    state.SkipWithError(msg);
    return;
  }
  GpuOptions o = g->options;
  o.fast = (int32_t)state.range(1);
  gpu_set_options(g, &o);
  // The options are read back because the renderer may turn the request down; the run would then
  // time the exact renderer under the fast one's arguments.
  if (g->options.fast != o.fast) {
    state.SkipWithError(gpu_fast_how(g));
    gpu_destroy(g);
    return;
  }
  vcstates::Ctx c = vcstates::make();
  vcstates::full_load(c.get());
  vcore_geometry(c.get());
  // Preparation happens once before the loop, so the loop times only the drawing; its own cost is
  // reported as prepare_ms.
  GpuPrep *prep = gpu_prep_create(g->grid);
  gpu_prep_set_options(prep, &g->options);
  gpu_prepare(prep, c.get());
  for (auto _ : state) {
    if (gpu_render_prepared(g, c.get(), prep)) {
      state.SkipWithError("the frame was not drawn");
      break;
    }
    gpu_gl.Finish();
  }
  state.counters["prepare_ms"] = prep->prepareMs;
  gpu_prep_destroy(prep);
  gpu_destroy(g);
}
BENCHMARK(BM_FastAgainstExact)->Args({1, 0})->Args({1, 1})->Args({2, 0})->Args({2, 1})->Unit(benchmark::kMillisecond);

} // namespace
