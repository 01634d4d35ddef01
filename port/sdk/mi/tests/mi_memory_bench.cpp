// The SDK's copies and fills against the C library's, at sizes from a small
// record to a whole background.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "mi/mi_memory.h"

// The C library's speed as the yardstick for BM_CpuCopy8, which has the same loop and sizes. Both
// vectors are allocated and written before timing starts, so their setup is not measured.
static void BM_MemcpyBaseline(benchmark::State &state) {
  size_t n = (size_t)state.range(0);
  std::vector<u8> src(n, 1), dst(n);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), n);
    // A compiler barrier between passes, there to keep repeated identical copies from being merged
    // or dropped.
    benchmark::ClobberMemory();
  }
  // Turns the time into bytes per second, which makes the three sizes comparable.
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)n);
}
BENCHMARK(BM_MemcpyBaseline)->Arg(64)->Arg(4096)->Arg(256 * 1024);

static void BM_CpuCopy8(benchmark::State &state) {
  u32 n = (u32)state.range(0);
  std::vector<u8> src(n, 1), dst(n);
  for (auto _ : state) {
    MI_CpuCopy8(src.data(), dst.data(), n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)n);
}
BENCHMARK(BM_CpuCopy8)->Arg(64)->Arg(4096)->Arg(256 * 1024);

static void BM_MemsetBaseline(benchmark::State &state) {
  size_t n = (size_t)state.range(0);
  std::vector<u8> dst(n);
  for (auto _ : state) {
    std::memset(dst.data(), 0x5A, n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)n);
}
BENCHMARK(BM_MemsetBaseline)->Arg(64)->Arg(4096)->Arg(256 * 1024);

// Four different bytes: the pattern fill, not a byte fill in disguise.
static void BM_CpuClear32Pattern(benchmark::State &state) {
  u32 n = (u32)state.range(0);
  // The vector holds n / 4 words, so sizes must be multiples of 4 or the buffer would be shorter
  // than n.
  std::vector<u32> dst(n / 4);
  for (auto _ : state) {
    MIi_CpuClear32(0x44332211, dst.data(), n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)n);
}
BENCHMARK(BM_CpuClear32Pattern)->Arg(64)->Arg(4096)->Arg(256 * 1024);

// Same call as the pattern benchmark with a value of four equal bytes, so a difference between the
// two shows what the value costs.
static void BM_CpuClear32Zero(benchmark::State &state) {
  u32 n = (u32)state.range(0);
  std::vector<u32> dst(n / 4);
  for (auto _ : state) {
    MIi_CpuClear32(0, dst.data(), n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)n);
}
BENCHMARK(BM_CpuClear32Zero)->Arg(64)->Arg(4096)->Arg(256 * 1024);
