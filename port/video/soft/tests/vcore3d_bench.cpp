// The software 3D under a full load at 1x, by band count and with threads
// off, and at 4x on 8 bands and with threads off; the copy of both screens' pictures as the
// floor beside them; and a task start and join on the pool against a
// thread per task.
#include <benchmark/benchmark.h>

#include <pthread.h>
#include <time.h>

#include <cstring>
#include <vector>

#include "vcore3d_states.h"

using namespace vcstates;

namespace {

double process_cpu_us() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

void BM_Render3dFull(benchmark::State &st) {
  Ctx c = make();
  full_load(c.get(), 2048, 1);
  vcore_set_scale(c.get(), (int)st.range(2));
  const int threads = vc_threads, bands = vc_bands;
  vc_threads = (int)st.range(0);
  vc_bands = (int)st.range(1);
  double before[8], beforeN[5];
  memcpy(before, vc_stage_ns, sizeof before);
  memcpy(beforeN, vc_nwall_ns, sizeof beforeN);
  const double cpu0 = process_cpu_us();
  for (auto _ : st) {
    vcore_render(c.get());
    benchmark::DoNotOptimize(c->screen[0][0]);
  }
  st.counters["polygons"] = c->polygonCount;
  // The processor time of all the process's threads per render, in
  // microseconds: what a frame costs a busy machine, watching included.
  st.counters["cpuAll"] = (process_cpu_us() - cpu0) / (double)st.iterations();
  // Stage times per render in microseconds: geometry, clear, raster, post, engine A, engine B.
  // On bands engine A's lines after the 3D ride on the post pass and count as its.
  static const char *const kStage[8] = {"map", "geo", "clear", "raster", "post", "2dA", "2dB", ""};
  for (int i = 1; i < 7; i++)
    st.counters[kStage[i]] = (vc_stage_ns[i] - before[i]) / 1000.0 / (double)st.iterations();
  // Above 1x the 3D runs the N x stages: plan, clear, raster, post, picture.
  static const char *const kStageN[5] = {"nplan", "nclear", "nraster", "npost", "npic"};
  if (st.range(2) > 1)
    for (int i = 0; i < 5; i++)
      st.counters[kStageN[i]] = (vc_nwall_ns[i] - beforeN[i]) / 1000.0 / (double)st.iterations();
  vc_threads = threads;
  vc_bands = bands;
}
// Arguments: threads on, bands, scale.
BENCHMARK(BM_Render3dFull)
    ->Args({1, 8, 1})
    ->Args({1, 4, 1})
    ->Args({1, 1, 1})
    ->Args({0, 1, 1})
    ->Args({1, 8, 4})
    ->Args({0, 1, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor of a render: both screens' pictures at the scale written once,
// as one copy from a picture made before.
void BM_PictureCopy(benchmark::State &st) {
  const size_t n = (size_t)VC_PIXELS * 2 * (size_t)(st.range(0) * st.range(0));
  std::vector<u32> from(n, 0x3F1F0F07u), to(n);
  for (auto _ : st) {
    memcpy(to.data(), from.data(), n * sizeof(u32));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)(n * sizeof(u32)));
}
// Argument: scale.
BENCHMARK(BM_PictureCopy)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The full load's geometry alone: the words decoded into the lists.
void BM_Geometry3dFull(benchmark::State &st) {
  Ctx c = make();
  full_load(c.get(), 2048, 1);
  const int threads = vc_threads, bands = vc_bands;
  vc_threads = (int)st.range(0);
  vc_bands = (int)st.range(1);
  for (auto _ : st) benchmark::DoNotOptimize(vcore_geometry(c.get()));
  st.counters["polygons"] = c->polygonCount;
  vc_threads = threads;
  vc_bands = bands;
}
// Arguments: threads on, bands.
BENCHMARK(BM_Geometry3dFull)->Args({0, 1})->Args({1, 8})->Unit(benchmark::kMicrosecond)->UseRealTime();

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
