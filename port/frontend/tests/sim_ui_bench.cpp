// The metrics panel's costs: recording a frame (and that it never
// allocates), the graph at 60 and at 2000 frames a second, the period
// snapshot against sorting the same list, and adding stages.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "base/qz_sanitize.h"
#include "host/host_services.h"
#include "frontend/sim_audio.h"
#include "frontend/sim_gui.h"
#include "ui/bar.h"
#include "ui/metrics.h"
#include "ui/perf.h"
#include "ui/ui.h"

namespace {
std::atomic<u64> sNews;
}  // namespace

// The counting operator new of this program frees with free(), as it
// allocated with malloc(). The thread sanitizer's runtime brings allocation
// operators of its own: under it nothing is counted.
#if !defined(QZ_TSAN)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void *operator new(size_t n) {
  sNews.fetch_add(1, std::memory_order_relaxed);
  if (void *p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, size_t) noexcept { std::free(p); }
#endif

namespace {
using namespace SIM::GUI;

void Context() {
  static bool done = [] {
    // The audio device an earlier benchmark opened reads the settings on
    // its own thread, under the audio lock.
    SIM_Audio_Lock();
    SIM_Config_LoadDefaults(&s_SIM_config);
    SIM_Audio_Unlock();
    InitHeadless();
    return true;
  }();
  (void)done;
}

void BM_FrameRecord(benchmark::State &state) {
  MetricsReset();
  s_SIM_config.MetricsRefresh = 1;
  s_SIM_config.GraphPeriod = 1;
  u64 news = 0;
  for (auto _ : state) {
    const u64 before = sNews.load();
    for (int i = 0; i < 1000000; i++) FrameRecord(16600000 + (i & 1023) * 1000, 1000000, 2000000);
    news += sNews.load() - before;
  }
  state.counters["allocations"] = (double)news;
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_FrameRecord)->Unit(benchmark::kMillisecond);

// The graph's draw with 120 s of frames at a rate, in a panel W wide.
void BM_FrameGraph(benchmark::State &state) {
  Context();
  const double fps = (double)state.range(0);
  const float W = (float)state.range(1);
  MetricsReset();
  s_SIM_config.GraphPeriod = 3;
  s_SIM_config.OverlayDetail = 1;
  const u64 ns = (u64)(1e9 / fps);
  for (u64 t = 0; t < 120000000000ull; t += ns) FrameRecord(ns, 0, 0);
  ImGuiIO &io = ImGui::GetIO();
  io.DisplaySize = ImVec2(W + 60, 1400);
  for (auto _ : state) {
    // A display frame's worth of new frames each time, so the newest column
    // refills as in a run; recording them is not the graph's cost.
    state.PauseTiming();
    const int per = (int)(fps / 60);
    for (int i = 0; i < per; i++) FrameRecord(ns, 0, 0);
    state.ResumeTiming();
    io.DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    SideMetrics(0, 0, W + 30, 1400);
    ImGui::Render();
  }
}
BENCHMARK(BM_FrameGraph)->Args({60, 300})->Args({2000, 300})->Args({60, 2000})->Args({2000, 2000})->Unit(benchmark::kMicrosecond);

void Fill262144() {
  MetricsReset();
  s_SIM_config.GraphPeriod = 3;
  s_SIM_config.MetricsRefresh = 2;
  u32 x = 12345;
  for (u32 i = 0; i < kRingN; i++) {
    x = x * 1103515245u + 12345u;
    FrameRecord(300000 + (x >> 16) % 200000, 0, 0);
  }
}

void BM_PeriodSnapshot(benchmark::State &state) {
  Fill262144();
  for (auto _ : state) PeriodSnapshot(false);
  state.counters["frames"] = (double)sSnap.pFrames;
}
BENCHMARK(BM_PeriodSnapshot)->Unit(benchmark::kMillisecond);

// The peer: sorting the same list.
void BM_PeriodSnapshotSortPeer(benchmark::State &state) {
  Fill262144();
  std::vector<float> all(kRingN), work;
  for (u32 i = 0; i < kRingN; i++) all[i] = sRing[i].ms;
  for (auto _ : state) {
    work = all;
    std::sort(work.begin(), work.end(), std::greater<float>());
    benchmark::DoNotOptimize(work.data());
  }
}
BENCHMARK(BM_PeriodSnapshotSortPeer)->Unit(benchmark::kMillisecond);

const char *const kStages[48] = {
    "s00", "s01", "s02", "s03", "s04", "s05", "s06", "s07", "s08", "s09", "s10", "s11", "s12", "s13", "s14", "s15",
    "s16", "s17", "s18", "s19", "s20", "s21", "s22", "s23", "s24", "s25", "s26", "s27", "s28", "s29", "s30", "s31",
    "s32", "s33", "s34", "s35", "s36", "s37", "s38", "s39", "s40", "s41", "s42", "s43", "s44", "s45", "s46", "s47"};

void BM_PerfAdd(benchmark::State &state) {
  sPerfN = 0;
  for (const char *s : kStages) PerfAdd(s, 1, 0.1);
  int i = 0;
  for (auto _ : state) {
    PerfAdd(kStages[i], 1, 0.1);
    i = (i + 1) % 48;
  }
}
BENCHMARK(BM_PerfAdd);
}  // namespace
