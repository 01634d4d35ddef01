// The end-of-frame run of pinned alarms (QZPORT_BENCH_CLOCK set).
#include <benchmark/benchmark.h>

#include <atomic>

#include "os/os_alarm.h"

// Counted from whichever thread runs the alarms.
static std::atomic<int> sFired;
static void Count(void *) { sFired++; }

static void BM_PinnedAlarmsRun64Due(benchmark::State &state) {
  OS_InitAlarm();
  sFired = 0;
  static OS_Alarm alarms[64];
  for (auto _ : state) {
    state.PauseTiming();
    for (OS_Alarm &a : alarms) {
      OS_CreateAlarm(&a);
      OS_SetAlarm(&a, 0, Count, nullptr);
    }
    state.ResumeTiming();
    OSi_PinnedAlarmsRun();
  }
  if (sFired != 64 * (int)state.iterations()) state.SkipWithError("not every alarm fired");
  state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_PinnedAlarmsRun64Due);
