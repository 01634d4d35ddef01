/*
 * Times one sampler call per frame, and compares the VRAM-aware clear with a plain memset over the
 * same number of bytes, so that their throughput can be read side by side.
 */
#include <cstring>

#include <benchmark/benchmark.h>

#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "diag/sampler.h"
#include "shims/sdk_shims.h"

static void BM_SysFrame(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(qzport_sys_frame());
}
BENCHMARK(BM_SysFrame);

// The VRAM-aware clear over the whole image (every bank mapped), against
// the plain fill.
static void BM_CpuClearFastVram(benchmark::State &state) {
  gGXState[GX_USE_LCDC] = GX_VRAM_ALL;
  for (auto _ : state) {
    MIi_CpuClearFast(0x01020304, s_HW_LCDC_VRAM, GX_LCDC_VRAM_SIZE);
    // Makes the compiler assume that the filled memory is read, so that no fill is dropped as
    // unused.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * GX_LCDC_VRAM_SIZE);
}
BENCHMARK(BM_CpuClearFastVram);

static void BM_MemsetVram(benchmark::State &state) {
  for (auto _ : state) {
    std::memset(s_HW_LCDC_VRAM, 4, GX_LCDC_VRAM_SIZE);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * GX_LCDC_VRAM_SIZE);
}
BENCHMARK(BM_MemsetVram);
