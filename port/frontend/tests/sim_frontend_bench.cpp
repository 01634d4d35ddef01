// One host frame with the frame rate unlimited and a fake software bridge:
// the upload, the draw and the swap. Run with QZPORT_NOPRESENT set, the same
// frame without them (its CTest entry), for the ratio.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "host/host_services.h"
#include "frontend/sim_frontend.h"
#include "frontend/sim_gui.h"
#include "frontend/gl_table.h"
#include "frontend/tests/gl_window.h"


namespace {
std::vector<u8> sPic(256 * 384 * 4, 0x80);
const u8 *Bridge() { return sPic.data(); }

bool Window() {
  static const bool ok = [] {
    if (!gltest::CanOpenCoreContext()) return false;
    setenv("QZPORT_HIDDEN", "1", 1);
    s_SIM_configNoSave = 1;
    SIM_Config_LoadDefaults(&s_SIM_config);
    s_SIM_config.FrameRate = 3;  // unlimited
    s_SIM_config.Renderer = 1;
    SIM_SetFrameRenderer(Bridge);
    SIM_RenderInit(nullptr);
    return true;
  }();
  return ok;
}

void HostFrame(benchmark::State &state) {
  if (!Window()) {
    state.SkipWithError("no OpenGL 4.2 core context here");
    return;
  }
  const u64 bytes = sUploadBytes;
  for (auto _ : state) {
    // The renderer hands over a new picture every frame.
    sPic[0]++;
    SIM_Render(nullptr);
  }
  state.counters["upload_MB"] = (double)(sUploadBytes - bytes) / 1e6;
}

void BM_HostFrame(benchmark::State &state) { HostFrame(state); }
void BM_HostFrameNoPresent(benchmark::State &state) { HostFrame(state); }
// The same frame with the frame log on (its own run, QZPORT_FRAMELOG set).
void BM_HostFrameLogged(benchmark::State &state) { HostFrame(state); }
BENCHMARK(BM_HostFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostFrameNoPresent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostFrameLogged)->Unit(benchmark::kMicrosecond);

// The interface alone, with the menu bar, the side panel's metrics and
// controller picture: its frame, built and drawn, to the GL's finish.
void BM_InterfaceFrame(benchmark::State &state) {
  if (!Window()) {
    state.SkipWithError("no OpenGL 4.2 core context here");
    return;
  }
  s_SIM_config.ShowMenuBar = 1;
  s_SIM_config.ShowMetrics = s_SIM_config.OverlayDetail = 1;
  for (auto _ : state) {
    int w = 0, h = 0;
    SDL_GetWindowSize(SIM_GetSDLWindow(), &w, &h);
    SIM::GUI::BarBegin(w, h, nullptr);
    SIM::GUI::NewFrame();
    SIM::GUI::DrawSide((float)w - 240, 23, 240, (float)h - 23, 0x10, 1, 1);
    SIM::GUI::Main();
    SIM::GUI::Render(true);
    simgl.Finish();
  }
}
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond);
}  // namespace
