// An allocation and free pair on an expanded heap that holds 1,000 live
// blocks, in both allocation modes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "fnd/fnd_expheap.h"

static void BM_AllocFreeWith1000Live(benchmark::State &state) {
  constexpr u32 kSize = 1 << 20;
  void *buf = std::aligned_alloc(64, kSize);
  FndHeapHandle h = QVS_FndCreateExpHeapEx(buf, kSize, 0);
  QVS_FndSetAllocModeForExpHeap(h, (u16)state.range(0));
  std::mt19937 rng(1);
  std::vector<void *> live;
  for (int i = 0; i < 1000; i++) live.push_back(QVS_FndAllocFromExpHeapEx(h, 16 + rng() % 240, 4));
  // Free every other block: the free list holds holes of every size.
  for (size_t i = 0; i < live.size(); i += 2) QVS_FndFreeToExpHeap(h, live[i]);
  for (size_t i = 0; i < live.size(); i += 2) live[i] = QVS_FndAllocFromExpHeapEx(h, 16 + rng() % 240, 4);
  u32 n = 0;
  for (auto _ : state) {
    // The free consumes the pointer; DoNotOptimize's register-or-memory
    // constraint is miscompiled by this compiler under the sanitizers.
    void *p = QVS_FndAllocFromExpHeapEx(h, 16 + (n++ % 16) * 16, 4);
    QVS_FndFreeToExpHeap(h, p);
  }
  QVS_FndDestroyExpHeap(h);
  std::free(buf);
}
BENCHMARK(BM_AllocFreeWith1000Live)->ArgName("nearest")->Arg(0)->Arg(1);
