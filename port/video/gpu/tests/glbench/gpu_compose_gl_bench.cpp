// Pass C on llvmpipe: a whole compose of the busy 2D frame with a 3D layer
// at N = 1, 2 and 4, each style, and SMAA's blending read at N >= 2.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <vector>

#include "gpu/gpu_compose.h"
#include "romfix/vcsfix.h"
#include "vcore/vcore.h"
#include "video/soft/tests/vcore_states.h"

namespace {

void *ComposeLoader(const char *name) { return SDL_GL_GetProcAddress(name); }

bool ComposeContext() {
  // The static runs the set-up once per process, and a failure is remembered too, so every later
  // case skips. The window and context stay alive for all the cases.
  static const bool ok = [] {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window *w = SDL_CreateWindow("compose bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w || !SDL_GL_CreateContext(w)) return false;
    char msg[512];
    return gpu_gl_load(ComposeLoader, 1, msg, sizeof msg) == 0;
  }();
  return ok;
}

// Args: N, style, SMAA weights (0 or 1).
void BM_Compose(benchmark::State &st) {
  if (!ComposeContext()) {
    st.SkipWithError("no GL 4.2 core context");
    return;
  }
  const int n = (int)st.range(0);
  char err[2048];
  G07 *o = g07_create(n, err, sizeof err);
  if (!o) {
    st.SkipWithError(err);
    return;
  }
  romfix::VcsState s = vcstates::busy_state();
  // Bit 3 of the display control register makes BG0 show the 3D layer; the other bits of the busy
  // frame are kept.
  s.Reg32(0, 0, vcreg::rd32(s.io.data(), 0) | 8);
  const romfix::Bytes bytes = romfix::VcsFromState(s);
  vcstates::Ctx c = vcstates::make();
  vcore_load_vcs_mem(c.get(), bytes.data(), bytes.size(), err, sizeof err);
  vcore_render(c.get());
  std::vector<vc_line> recs(192);
  g07_stage_build(c.get(), recs.data());
  G07Pack *pack = g07_pack_create();
  g07_pack(pack, c.get(), recs.data());
  std::vector<uint32_t> layer((size_t)256 * n * 192 * n);
  // Every third pixel is transparent and the others have alpha 31, so 3D and 2D pixels alternate:
  // i = 3 gives 0x00000003, i = 4 gives 0x1F000004.
  for (size_t i = 0; i < layer.size(); i++) layer[i] = (uint32_t)(i & 63) | (i % 3 ? 31u << 24 : 0);
  const GLuint t3 = g07_upload_3d(o, layer.data(), n);
  GLuint w = 0;
  if (st.range(2)) {
    std::vector<uint8_t> zero((size_t)256 * n * 192 * n * 4);
    gpu_gl.GenTextures(1, &w);
    gpu_gl.BindTexture(GL_TEXTURE_2D, w);
    // The default minifying filter expects mipmaps, and with level 0 alone the texture would be
    // incomplete.
    gpu_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gpu_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256 * n, 192 * n, 0, GL_RGBA, GL_UNSIGNED_BYTE, zero.data());
  }
  g07_set_up2d(o, (int)st.range(1));
  // Each iteration passes the same input, so a reused result would leave little to time.
  g07_set_reuse(o, 0);
  g07_compose_packed(o, c.get(), pack, t3, n, w); // programs built outside the timing
  // Drains the warm-up's work, which would otherwise be counted in the first iteration.
  gpu_gl.Finish();
  for (auto _ : st) {
    g07_compose_packed(o, c.get(), pack, t3, n, w);
    // GL only queues commands; without the wait the loop would time their submission, not the
    // drawing.
    gpu_gl.Finish();
  }
  if (w) gpu_gl.DeleteTextures(1, &w);
  g07_pack_destroy(pack);
  g07_destroy(o);
}
// The weights are only passed from N = 2 up, and style 1 is timed at N = 4 alone.
BENCHMARK(BM_Compose)
    ->Args({1, 0, 0})
    ->Args({2, 0, 0})
    ->Args({2, 2, 0})
    ->Args({2, 0, 1})
    ->Args({4, 0, 0})
    ->Args({4, 1, 0})
    ->Args({4, 2, 0})
    ->Args({4, 0, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
