// The machine snapshot over a 64 MB page-sparse range with 2 % of its pages
// in use, the restore of a reset over it (with the program's own regions),
// the range hash, a game lock round trip, one frame hook pass and one
// key-script step over a full table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/frame_hooks.h"
#include "core/keys.h"
#include "core/machine.h"
#include "core/threads.h"

namespace {

constexpr size_t RANGE = 64u << 20, PAGE = 4096, EVERY = 50;  // 1 page in 50: 2 %

u8 *Range() {
  static u8 *r = [] {
    u8 *p = (u8 *)std::aligned_alloc(PAGE, RANGE);
    std::memset(p, 0, RANGE);
    for (size_t at = 0; at < RANGE; at += PAGE * EVERY) std::memset(p + at, 0x5A, PAGE);
    return p;
  }();
  return r;
}

// Dirties pages a game would: some of the kept ones and some zero ones.
void Dirty(u8 *r) {
  for (size_t at = PAGE; at < RANGE; at += PAGE * 997) r[at] = 1;
  for (size_t at = 0; at < RANGE; at += PAGE * EVERY * 7) r[at + 8] = 2;
}

void BM_Snapshot(benchmark::State &state) {
  u8 *r = Range();
  for (auto _ : state) {
    AddRange("bench", r, r + RANGE, true);
    Snapshot();
  }
  // The kept bytes of the bench range alone.
  state.counters["kept_KB"] = (double)(RANGE / PAGE / EVERY + (RANGE / PAGE % EVERY ? 1 : 0)) * PAGE / 1024;
}
BENCHMARK(BM_Snapshot)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ResetRestore(benchmark::State &state) {
  u8 *r = Range();
  for (auto _ : state) {
    state.PauseTiming();
    Dirty(r);
    state.ResumeTiming();
    ResetMachine();
  }
  if (r[PAGE] != 0 || r[8] != 0x5A) state.SkipWithError("the restore did not restore");
}
BENCHMARK(BM_ResetRestore)->Unit(benchmark::kMillisecond);

void BM_RangeHash(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(PORT_MachineRangeHash(0));
  state.SetBytesProcessed((int64_t)state.iterations() * RANGE);
}
BENCHMARK(BM_RangeHash)->Unit(benchmark::kMillisecond);

void BM_GameLockRoundTrip(benchmark::State &state) {
  for (auto _ : state) {
    PORT_GameLock();
    PORT_GameUnlock();
  }
}
BENCHMARK(BM_GameLockRoundTrip);

// With the front end's least frame: the hook's own services and the wait.
void BM_WaitIrqPass(benchmark::State &state) {
  PORT_GameLock();
  for (auto _ : state) PORT_WaitIrq(1, 1);
  PORT_GameUnlock();
}
BENCHMARK(BM_WaitIrqPass);

void BM_KeysStepFullTable(benchmark::State &state) {
  std::string script;
  for (int i = 0; i < PORT_KEYS_MAX; i++) script += "a@f4000000000 ";
  PORT_KeysLoad(script.c_str());
  for (auto _ : state) PORT_KeysStep(1);
}
BENCHMARK(BM_KeysStepFullTable)->Unit(benchmark::kMicrosecond);

} // namespace
