/*
 * Measures SHA-1 throughput through the streaming call at three sizes and through the portable
 * compression alone.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "dgt/dgt.h"

static void BM_Hash2SetSource(benchmark::State &state) {
  std::vector<u8> data((size_t)state.range(0), 0x5A);
  DGTHash2Context c;
  DGT_Hash2Reset(&c);
  // The context is reset just once; each size is a multiple of 64, so no pass leaves bytes waiting
  // in the block.
  for (auto _ : state) {
    DGT_Hash2SetSource(&c, data.data(), (u32)data.size());
    benchmark::DoNotOptimize(c.h[0]);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * state.range(0));
}
BENCHMARK(BM_Hash2SetSource)->Arg(64)->Arg(4096)->Arg(1 << 20);

static void BM_Hash2Portable(benchmark::State &state) {
  std::vector<u8> data(1 << 20, 0x5A);
  u32 h[5] = {};
  for (auto _ : state) {
    DGTi_Hash2CompressPortable(h, data.data(), data.size() / 64);
    benchmark::DoNotOptimize(h[0]);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size());
}
BENCHMARK(BM_Hash2Portable);
