// The texture cache's frame step: the steady state (2,048 polygons over 300
// resident textures) against its change detection alone and a memcmp of the
// slot copies; and a frame that spends the whole decode budget.
#include <benchmark/benchmark.h>

#include <string.h>

#include <vector>

#include "gpu/gpu_texcache.h"

namespace {

uint32_t Tp(uint32_t addr, int fmt, int sw, int sh) {
  return (addr / 8) | 1u << 16 | 1u << 17 | (uint32_t)sw << 20 | (uint32_t)sh << 23 | (uint32_t)fmt << 26;
}

struct Steady {
  std::vector<uint8_t> tex = std::vector<uint8_t>(512 * 1024, 5), pal = std::vector<uint8_t>(96 * 1024, 7);
  std::vector<G12Poly> polys;
  G12Core *core;
  explicit Steady(int count, int textures) {
    G12Config cfg{};
    cfg.decodeTexels = 1 << 30;
    core = g12_create(&cfg);
    for (int i = 0; i < count; i++) {
      const int t = i % textures;
      polys.push_back({Tp((uint32_t)(t % 64) * 0x2000, 3 + t % 2, 2 + t % 3, 2 + t % 2), (uint32_t)(t / 64) * 40});
    }
    g12_frame(core, tex.data(), pal.data(), polys.data(), count, 0, stderr);
  }
  ~Steady() { g12_destroy(core); }
};

void BM_SteadyFrame(benchmark::State &state) {
  Steady s(2048, 300);
  for (auto _ : state) g12_frame(s.core, s.tex.data(), s.pal.data(), s.polys.data(), 2048, 0, stderr);
  state.counters["dec"] = s.core->stats.dec;
}
BENCHMARK(BM_SteadyFrame);

// Step 2 alone: the frame with no polygons.
void BM_SteadyChangeDetection(benchmark::State &state) {
  Steady s(2048, 300);
  for (auto _ : state) g12_frame(s.core, s.tex.data(), s.pal.data(), nullptr, 0, 0, stderr);
}
BENCHMARK(BM_SteadyChangeDetection);

void BM_MemcmpSlots(benchmark::State &state) {
  Steady s(1, 1);
  std::vector<uint8_t> tex = s.tex, pal = s.pal;
  for (auto _ : state) {
    int r = memcmp(tex.data(), s.tex.data(), tex.size()) | memcmp(pal.data(), s.pal.data(), pal.size());
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_MemcmpSlots);

// Four new 256 x 256 textures of format 3 a frame: the whole decode budget.
void BM_DecodeBudget(benchmark::State &state) {
  std::vector<uint8_t> tex(512 * 1024), pal(96 * 1024);
  for (size_t i = 0; i < tex.size(); i++) tex[i] = (uint8_t)(i * 131 >> 3);
  G12Config cfg{};
  cfg.mips = (int)state.range(0);
  G12Core *core = g12_create(&cfg);
  uint32_t round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    g12_reset(core);
    G12Poly p[4];
    for (int i = 0; i < 4; i++) p[i] = {Tp((uint32_t)i * 0x8000, 3, 5, 5), round * 4 + (uint32_t)i};
    round = (round + 1) % 2000;
    state.ResumeTiming();
    g12_frame(core, tex.data(), pal.data(), p, 4, 0, stderr);
    if (core->stats.dec != 4) state.SkipWithError("not four decodes");
  }
  g12_destroy(core);
}
BENCHMARK(BM_DecodeBudget)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
