// The GPU bridge behind the real front end under llvmpipe: milliseconds per
// frame at 1x and 2x, for a moving 3D picture and for an unchanged one
// (whose 3D and screens are reused).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bridge_scene.h"
#include "host/host_services.h"
#include "hw/sim_frame.h"
#include "frontend/sim_frontend.h"
#include "frontend/tests/gl_window.h"

using namespace bridgescene;

namespace {

void VBlank() {
  SIM_PreRenderVBlank();
  SIM_Render(nullptr);
  SIM_PostRenderVBlank();
}

void Open() {
  static bool open = false;
  if (open) return;
  open = true;
  gltest::WindowSettings();
  setenv("GALLIUM_DRIVER", "llvmpipe", 0);
  SIM_RenderInit(nullptr);
}

void BM_GpuFrame(benchmark::State &state) {
  Open();
  const bool moving = state.range(1) != 0;
  s_SIM_config.Renderer = 2;
  s_SIM_config.Resolution = (u8)state.range(0);
  SIM_RendererPoll();
  Scene();
  for (int i = 0; i < 4; i++) {
    Frame(kRed, i);
    VBlank();
  }
  int i = 0;
  for (auto _ : state) {
    Frame(kRed, moving ? (i++ & 7) : 0);
    VBlank();
  }
  if (SIM_RendererActive() != 2) state.SkipWithError("the GPU path did not draw");
  state.SetLabel(moving ? "moving" : "unchanged");
}
BENCHMARK(BM_GpuFrame)->Args({1, 1})->Args({1, 0})->Args({2, 1})->Args({2, 0})->Unit(benchmark::kMillisecond);

}  // namespace
