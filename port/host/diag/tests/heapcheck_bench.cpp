// The heap checker's costs at level 1 (QZPORT_HEAPCHECK=1): the frame walk
// over 50 heaps of 2,000 blocks each, and destroying a heap, which drops its
// records from all 65,536 chains.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "fnd/fnd_expheap.h"
#include "diag/heapcheck.h"

namespace {

constexpr u32 kHeapSize = 2000 * (24 + 32) + 4096;

FndHeapHandle HeapWithBlocks(void *buf, int blocks) {
  FndHeapHandle h = QVS_FndCreateExpHeapEx(buf, kHeapSize, 0);
  for (int i = 0; i < blocks; i++) QVS_FndAllocFromExpHeapEx(h, 32, 4);
  return h;
}

void BM_FrameCheck50HeapsOf2000Blocks(benchmark::State &state) {
  std::vector<void *> bufs;
  std::vector<FndHeapHandle> heaps;
  for (int i = 0; i < 50; i++) {
    bufs.push_back(std::aligned_alloc(64, kHeapSize));
    heaps.push_back(HeapWithBlocks(bufs.back(), 2000));
  }
  for (auto _ : state) PORT_HeapCheckFrame();
  for (FndHeapHandle h : heaps) QVS_FndDestroyExpHeap(h);
  for (void *b : bufs) std::free(b);
}
BENCHMARK(BM_FrameCheck50HeapsOf2000Blocks)->Unit(benchmark::kMillisecond);

void BM_DestroyWithChecker(benchmark::State &state) {
  void *buf = std::aligned_alloc(64, kHeapSize);
  for (auto _ : state) {
    state.PauseTiming();
    FndHeapHandle h = HeapWithBlocks(buf, 200);
    state.ResumeTiming();
    QVS_FndDestroyExpHeap(h);
  }
  std::free(buf);
}
BENCHMARK(BM_DestroyWithChecker)->Unit(benchmark::kMicrosecond);

}  // namespace
