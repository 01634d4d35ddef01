// Backward-LZ decoding speed over a few megabytes of compressible data.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "hw/asset_rom.h"
#include "romfix/romfix.h"

static void BM_Unblz(benchmark::State &state) {
  const size_t size = (size_t)state.range(0) << 20;
  static romfix::Bytes block;
  static size_t blockFor = 0;
  if (blockFor != size) {
    block = romfix::BlzEncode(romfix::Noise(1, 0x800), romfix::Compressible(7, size));
    blockFor = size;
  }
  if (block.empty()) {
    state.SkipWithError("the data didn't compress");
    return;
  }
  u32 outSize = 0;
  for (auto _ : state) {
    u8 *out = QzAsset_Unblz(block.data(), (u32)block.size(), &outSize);
    benchmark::DoNotOptimize(out);
    free(out);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * outSize);
  state.counters["ratio"] = (double)outSize / block.size();
}
BENCHMARK(BM_Unblz)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
