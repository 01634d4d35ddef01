// The cover's backdrop (box shrink and six blur passes) against the JPEG
// decode of the same 1500 x 1500 file it is made from; the gradient of a
// 2000 x 500 rectangle; one launcher frame with seven games (needs a display).
#include <benchmark/benchmark.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "launcher_ui.h"
#include "picture_data.h"
#include "host/host_services.h"
#include "frontend/sim_frontend.h"
#include "frontend/sim_gui.h"
#include "frontend/tests/gl_window.h"


namespace {
const std::string &Jpeg1500() {
  static const std::string jpeg = [] {
    std::vector<u8> rgb((size_t)1500 * 1500 * 3);
    for (size_t i = 0; i < rgb.size(); i++) rgb[i] = (u8)((i * 2654435761u) >> 24);
    std::string out;
    stbi_write_jpg_to_func([](void *c, void *d, int n) { ((std::string *)c)->append((const char *)d, (size_t)n); },
                           &out, 1500, 1500, 3, rgb.data(), 85);
    return out;
  }();
  return jpeg;
}

void JpegDecode1500(benchmark::State &state) {
  const std::string &j = Jpeg1500();
  for (auto _ : state) {
    int w, h, n;
    u8 *p = stbi_load_from_memory((const u8 *)j.data(), (int)j.size(), &w, &h, &n, 4);
    benchmark::DoNotOptimize(p);
    stbi_image_free(p);
  }
}
BENCHMARK(JpegDecode1500)->Unit(benchmark::kMillisecond);

void Backdrop1500(benchmark::State &state) {
  const std::string &j = Jpeg1500();
  int w, h, n;
  u8 *p = stbi_load_from_memory((const u8 *)j.data(), (int)j.size(), &w, &h, &n, 4);
  for (auto _ : state) {
    int nw, nh;
    benchmark::DoNotOptimize(lui::BackdropPixels(p, w, h, true, &nw, &nh));
  }
  stbi_image_free(p);
}
BENCHMARK(Backdrop1500)->Unit(benchmark::kMillisecond);

void Gradient2000x500(benchmark::State &state) {
  int gw, gh;
  lui::GradientSize(2000, 500, &gw, &gh);
  for (auto _ : state)
    benchmark::DoNotOptimize(lui::GradientPixels({0.1f, 0.1f, 0.2f}, {0.2f, 0.4f, 0.9f}, {0.3f, 0.5f, 1}, true, false, gw, gh));
  state.counters["width"] = gw;
  state.counters["height"] = gh;
}
BENCHMARK(Gradient2000x500)->Unit(benchmark::kMillisecond);

// One frame of the library layout with the seven editions listed (their
// gradients made in the first frame), with the 16 ms frame floor.
void LauncherFrame7(benchmark::State &state) {
  static const bool ok = [] {
    if (!gltest::CanOpenCoreContext()) return false;
    setenv("QZPORT_HIDDEN", "1", 1);
    s_SIM_configNoSave = 1;
    SIM_Config_LoadDefaults(&s_SIM_config);
    s_SIM_config.ShowMenuBar = 0;
    SIM_RenderInit(nullptr);
    lui::LoadFonts();
    int n = 0;
    const LC_Game *rows = LC_Games(&n);
    for (int i = 0; i < n; i++) {
      lui::Game g;
      g.row = &rows[i];
      g.title = rows[i].title;
      g.shortName = rows[i].shortName;
      lui::Theme(g);
      lui::sGames.push_back(g);
    }
    SIM_GuiSetLauncher(lui::Draw);
    return true;
  }();
  if (!ok) {
    state.SkipWithError("no OpenGL 4.2 core context here");
    return;
  }
  SIM_LauncherFrame();
  for (auto _ : state) SIM_LauncherFrame();
}
BENCHMARK(LauncherFrame7)->Unit(benchmark::kMillisecond)->Iterations(30);
}  // namespace
