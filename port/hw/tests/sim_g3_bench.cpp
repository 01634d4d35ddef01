// The 3D command road: vertex messages with recording on against the same
// with recording off.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "gx/g3.h"
#include "hw/vcap.h"

namespace {

constexpr int kPerIteration = 1000000;
void Vertices(benchmark::State &state, int testOff) {
  setenv("QZPORT_VCAPTURE", "caps", 0);
  SIM_VCapTestOff = testOff;
  draw_msg m{};
  const s16 v[3] = {1, 2, 3};
  for (auto _ : state) {
    for (int i = 0; i < kPerIteration; i++) {
      m.type = 23;
      __builtin_memcpy(m.params, v, 6);
      SIM_HandleG3Command(&m);
    }
    state.PauseTiming();
    G3_SwapBuffers(0, 0);  // the streams swap so neither grows without end
    G3_SwapBuffers(0, 0);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kPerIteration);
  SIM_VCapTestOff = 0;
}

void BM_VertexRecorded(benchmark::State &s) { Vertices(s, 0); }
void BM_VertexNotRecorded(benchmark::State &s) { Vertices(s, 1); }
BENCHMARK(BM_VertexRecorded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VertexNotRecorded)->Unit(benchmark::kMillisecond);

}  // namespace
