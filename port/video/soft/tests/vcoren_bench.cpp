// The software 3D at N x scale under the full load (2,048 polygons, 6,144
// vertices) against the native render of the same scene, and the widening
// of 1x screens into the picture against a copy of the picture's bytes.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstring>
#include <vector>

#include "vcore3d_states.h"

using namespace vcstates;

namespace {

double now_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec * 1e-6;
}

// Both screens at (scale, aa) on 8 bands; "vs_1x" is the ratio to the
// native render of the same scene, timed in the same run.
void BM_RenderN(benchmark::State &st) {
  const int bands = vc_bands;
  vc_bands = 8;
  Ctx n1 = make();
  full_load(n1.get(), 2048, 1);
  vcore_render(n1.get());
  const double t0 = now_ms();
  for (int i = 0; i < 10; i++) vcore_render(n1.get());
  const double native = (now_ms() - t0) / 10;
  Ctx c = make();
  full_load(c.get(), 2048, 1);
  vcore_set_scale(c.get(), (int)st.range(0));
  vcore_set_aa(c.get(), (int)st.range(1));
  vcore_render(c.get());
  double wall[5];
  memcpy(wall, vc_nwall_ns, sizeof wall);
  const double t1 = now_ms();
  for (auto _ : st) {
    vcore_render(c.get());
    benchmark::DoNotOptimize(c->nframe);
  }
  const double each = (now_ms() - t1) / (double)st.iterations();
  st.counters["native_ms"] = native;
  st.counters["vs_1x"] = each / native;
  // Milliseconds per render of the N x stages: plan, clear, raster, post, picture.
  static const char *const kStage[5] = {"plan", "clear", "raster", "post", "picture"};
  for (int i = 0; i < 5; i++) st.counters[kStage[i]] = (vc_nwall_ns[i] - wall[i]) / 1e6 / (double)st.iterations();
  st.counters["N"] = c->nFactor;
  st.counters["k"] = c->nAa;
  vc_bands = bands;
}
BENCHMARK(BM_RenderN)->Args({4, 1})->Args({2, 1})->Args({4, 2})->Args({8, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderNative(benchmark::State &st) {
  const int bands = vc_bands;
  vc_bands = 8;
  Ctx c = make();
  full_load(c.get(), 2048, 1);
  for (auto _ : st) {
    vcore_render(c.get());
    benchmark::DoNotOptimize(c->screen[0][0]);
  }
  vc_bands = bands;
}
BENCHMARK(BM_RenderNative)->Unit(benchmark::kMillisecond)->UseRealTime();

// The picture of both screens widened d x d, and its peer: a copy of as many bytes.
void BM_PictureFromScreens(benchmark::State &st) {
  Ctx c = make();
  full_load(c.get(), 64, 8);
  vcore_set_scale(c.get(), (int)st.range(0));
  vcore_render(c.get());
  for (auto _ : st) {
    benchmark::DoNotOptimize(vc_n_picture_from_screens(c.get()));
  }
  st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)c->nframe->picW * 2 * c->nframe->screenH * 4);
}
BENCHMARK(BM_PictureFromScreens)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_PictureMemcpy(benchmark::State &st) {
  const size_t d = (size_t)st.range(0), bytes = 256 * d * 384 * d * 4;
  std::vector<u8> a(bytes, 1), b(bytes);
  for (auto _ : st) {
    memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)bytes);
}
BENCHMARK(BM_PictureMemcpy)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace
