// Screen effects: one step of a palette fade over 512 colours (the main
// screen's background and sprite palettes), and a circle wipe's span
// handler run for the 192 lines of a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>

#include "gx/gx_hw.h"
#include "hw/sim_frame.h"
#include "m1/palette_fade.h"
#include "m1/tcb.h"
#include "m1/wipe.h"

namespace arc_bench {
void Prepare();  // the kit's tables, folder and heaps
}

namespace screen_effects_bench {

using namespace QZ_NS;

void PaletteFadeStepOf512Colours(benchmark::State &state) {
  arc_bench::Prepare();
  void *memory = QJL_HeapAllocate(0, QJL_TCBMgrCalcAllocSize(2), FALSE, "bench", 1);
  QJL_TCBMgr *tasks = QJL_TCBMgrCreate(2, memory);
  PaletteFade *fade = PaletteFade_Create(0);
  for (u32 area : {0u, 2u}) {
    PaletteFade_AllocBuffer(fade, area, 512, 0);
    for (u32 i = 0; i < 256; i++) PaletteFade_GetUnfadedBuffer(fade, area)[i] = (u16)(i * 0x0421);
  }
  for (auto _ : state) {
    if (!PaletteFade_GetActiveMask(fade)) PaletteFade_StartFade(fade, 0x5, 0xFFFF, 0, 0, 16, 0x7FFF, tasks);
    QJL_TCBMgrUpdate(tasks);
    benchmark::DoNotOptimize(PaletteFade_GetFadedBuffer(fade, 2)[255]);
  }
  state.SetItemsProcessed(state.iterations() * 512);
  PaletteFade_RequestStop(fade);
  QJL_TCBMgrUpdate(tasks);
  PaletteFade_FreeBuffer(fade, 0);
  PaletteFade_FreeBuffer(fade, 2);
  PaletteFade_Free(fade);
  QJL_TCBMgrDelete(tasks);
  QJL_HeapFree(memory);
}
BENCHMARK(PaletteFadeStepOf512Colours);

void CircleWipe192LineHandlers(benchmark::State &state) {
  arc_bench::Prepare();
  WipeScanWnd scan;
  WipeScanWnd_Init(&scan, 0, 0, 0);
  WipeCircle_SetSpans(scan.buffers, 80, 128, 96);
  std::copy(std::begin(scan.buffers->nextLeft), std::end(scan.buffers->nextLeft), scan.buffers->left);
  std::copy(std::begin(scan.buffers->nextRight), std::end(scan.buffers->nextRight), scan.buffers->right);
  GXi_Reg16(GX_REG_DISPSTAT) |= 2;
  for (auto _ : state) {
    for (int line = 0; line < (int)WIPE_SCAN_LINES; line++) {
      SIM_VCountPin(line == 0 ? 191 : line - 1);
      WipeScanWnd_HBlank(&scan);
    }
    benchmark::DoNotOptimize(GXi_Reg16(GX_REG_WIN0H));
  }
  SIM_VCountPin(-1);
  GXi_Reg16(GX_REG_DISPSTAT) &= (u16)~2u;
  state.SetItemsProcessed(state.iterations() * WIPE_SCAN_LINES);
  WipeScanWnd_Exit(&scan);
}
BENCHMARK(CircleWipe192LineHandlers);

} // namespace screen_effects_bench
