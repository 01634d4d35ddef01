// The formatter on a typical request text of the engines' online code.
#include <benchmark/benchmark.h>

#include "std/std_printf.h"

static void BM_STD_TSNPrintf(benchmark::State &state) {
  char buf[256];
  u32 pid = 123456789;
  for (auto _ : state) {
    int n = STD_TSNPrintf(buf, sizeof buf, "gamecd=%s&pid=%u&mode=%d&sum=%08x&name=%-12s&rev=%03d", "KXAO", pid, 3,
                          0xBEEFu, "PLAYER", 7);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buf);
    ++pid;
  }
}
BENCHMARK(BM_STD_TSNPrintf);
