// How long a wait for the second processor takes to give up, against its
// limit: the time the libraries without a second side lose at start-up.
#include <benchmark/benchmark.h>

#include "pxi/pxi_wait.h"

namespace {

BOOL Never(void *) { return FALSE; }

void BM_PortWaitGivesUp(benchmark::State &state) {
  const u32 limit = (u32)state.range(0);
  for (auto _ : state) benchmark::DoNotOptimize(PXIi_PortWaitUntil(Never, nullptr, limit));
  state.counters["limit_ms"] = limit;
}
BENCHMARK(BM_PortWaitGivesUp)->Arg(20)->Arg(PXI_PORT_WAIT_MS)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
