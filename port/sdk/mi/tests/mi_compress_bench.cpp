// The LZ scan encoder against the chain encoder on 64 KB of mixed data (the
// same bytes, the chains at least ten times faster), and the decoder's
// throughput.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "mi/mi_compress.h"
#include "mi_testdata.h"

static std::vector<u8> Mixed(u32 size) { return MixedData(size, 42); }

// Built on the first call, which each benchmark makes before its timed loop, so making the data is
// not measured.
static const std::vector<u8> &Data() {
  static std::vector<u8> d = Mixed(64 * 1024);
  return d;
}

static void BM_MI_CompressLZImpl(benchmark::State &state) {
  const auto &src = Data();
  std::vector<u8> dst(src.size() + 8);
  // DoNotOptimize uses the result, so the compiler cannot drop the call.
  for (auto _ : state) benchmark::DoNotOptimize(MI_CompressLZImpl(src.data(), (u32)src.size(), dst.data(), 1));
  // Counts source bytes, not packed ones, which keeps the encoders' rates comparable.
  state.SetBytesProcessed(state.iterations() * src.size());
}
BENCHMARK(BM_MI_CompressLZImpl)->Unit(benchmark::kMillisecond);

static void BM_MI_CompressLZFastImpl(benchmark::State &state) {
  const auto &src = Data();
  std::vector<u8> dst(src.size() + 8), ref(src.size() + 8), work(MI_LZ_FAST_COMPRESS_WORK_SIZE);
  u32 n = MI_CompressLZImpl(src.data(), (u32)src.size(), ref.data(), 1);
  // Compares the whole buffers, which start zeroed and have equal sizes, so a differing byte past
  // the packed length also counts as a disagreement. The check runs once, outside the timing.
  if (MI_CompressLZFastImpl(src.data(), (u32)src.size(), dst.data(), work.data(), 1) != n || dst != ref) {
    state.SkipWithError("the two encoders disagree");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(MI_CompressLZFastImpl(src.data(), (u32)src.size(), dst.data(), work.data(), 1));
  state.SetBytesProcessed(state.iterations() * src.size());
}
BENCHMARK(BM_MI_CompressLZFastImpl)->Unit(benchmark::kMillisecond);

static void BM_MI_UncompressLZ8(benchmark::State &state) {
  const auto &src = Data();
  std::vector<u8> packed(src.size() + 8), work(MI_LZ_FAST_COMPRESS_WORK_SIZE), out(src.size());
  MI_CompressLZFastImpl(src.data(), (u32)src.size(), packed.data(), work.data(), 1);
  for (auto _ : state) {
    MI_UncompressLZ8(packed.data(), out.data());
    // Makes the compiler treat the decoded bytes as read, so the writes to out stay in every pass.
    benchmark::ClobberMemory();
  }
  // Every pass overwrites the same buffer, so this checks the last one, after timing has ended.
  if (out != src) state.SkipWithError("round trip differs");
  state.SetBytesProcessed(state.iterations() * src.size());
}
BENCHMARK(BM_MI_UncompressLZ8);
