// The software 3D under a full load at 1x, by band count and with threads
// off; and a task start and join on the pool against a thread per task.
#include <benchmark/benchmark.h>

#include <pthread.h>

#include <cstring>

#include "vcore3d_states.h"

using namespace vcstates;

namespace {

void BM_Render3dFull(benchmark::State &st) {
  Ctx c = make();
  full_load(c.get(), 2048, 1);
  const int threads = vc_threads, bands = vc_bands;
  vc_threads = (int)st.range(0);
  vc_bands = (int)st.range(1);
  double before[8];
  memcpy(before, vc_stage_ns, sizeof before);
  for (auto _ : st) {
    vcore_render(c.get());
    benchmark::DoNotOptimize(c->screen[0][0]);
  }
  st.counters["polygons"] = c->polygonCount;
  // Stage times per render in microseconds: geometry, clear, raster, post, engine A, engine B.
  static const char *const kStage[8] = {"map", "geo", "clear", "raster", "post", "2dA", "2dB", ""};
  for (int i = 1; i < 7; i++)
    st.counters[kStage[i]] = (vc_stage_ns[i] - before[i]) / 1000.0 / (double)st.iterations();
  vc_threads = threads;
  vc_bands = bands;
}
BENCHMARK(BM_Render3dFull)->Args({1, 8})->Args({1, 4})->Args({1, 1})->Args({0, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

void *nothing(void *) { return nullptr; }

void BM_TaskStartJoinPool(benchmark::State &st) {
  for (auto _ : st) {
    vcore_task t;
    if (vcore_task_start(&t, nothing, nullptr)) vcore_task_join(&t);
  }
}
BENCHMARK(BM_TaskStartJoinPool)->UseRealTime();

// The peer: a thread created and joined per task, as with the pool off.
void BM_TaskStartJoinOwnThread(benchmark::State &st) {
  for (auto _ : st) {
    pthread_attr_t at;
    pthread_attr_init(&at);
    pthread_attr_setstacksize(&at, 0x800000);
    pthread_t th;
    if (pthread_create(&th, &at, nothing, nullptr) == 0) pthread_join(th, nullptr);
    pthread_attr_destroy(&at);
  }
}
BENCHMARK(BM_TaskStartJoinOwnThread)->UseRealTime();

} // namespace
