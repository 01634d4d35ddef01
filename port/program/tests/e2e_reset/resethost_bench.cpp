// Pacing accuracy of the real host frame in a window: 600 ticks at rate 0,
// read from the present log. Reported as counters, never asserted: the mean
// tick period (aim: within 0.1 % of 16.715 ms) and the 99th percentile of the
// gaps between presents (aim: at most the slack + 1 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "resethost_run.h"

namespace {

unsigned long long Us(const std::string &line) { return std::strtoull(line.c_str() + 2, nullptr, 10); }

void BM_Pacing600Ticks(benchmark::State &state) {
  double mean = 0, p99 = 0;
  for (auto _ : state) {
    const std::string dir = GameFolder();
    const std::string log = dir + "/present.log";
    ChildResult r = RunHost({"QZPORT_EXIT_FRAME=600", "QZPORT_PRESENTLOG=" + log}, dir);
    const auto t = LogLines(log, 'T'), p = LogLines(log, 'P');
    if (r.Code() != 0 || t.size() < 3 || p.size() < 3) {
      state.SkipWithError("the host did not run its 600 ticks");
      return;
    }
    mean = (double)(Us(t.back()) - Us(t[1])) / (double)(t.size() - 2) / 1000.0;
    std::vector<unsigned long long> gaps;
    for (size_t i = 2; i < p.size(); i++) gaps.push_back(Us(p[i]) - Us(p[i - 1]));
    std::sort(gaps.begin(), gaps.end());
    p99 = (double)gaps[gaps.size() * 99 / 100] / 1000.0;
  }
  state.counters["mean_tick_ms"] = mean;
  state.counters["p99_present_gap_ms"] = p99;
}
BENCHMARK(BM_Pacing600Ticks)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
