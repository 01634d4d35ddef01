// Texture loads through begin and end, and a frame's transfer queue.
#include <benchmark/benchmark.h>

#include <vector>

#include "gx/gx_queue.h"
#include "gx/gx_tex.h"
#include "gx/gx_vram.h"

// Begin and end each move the four texture banks (512 KB) twice: parked
// into LCDC mode, then placed back.
static void BM_TexLoad512(benchmark::State &state) {
  GX_SetBankForTex(GX_VRAM_A | GX_VRAM_B | GX_VRAM_C | GX_VRAM_D);
  std::vector<u8> src(512, 0x5A);
  for (auto _ : state) {
    GX_BeginLoadTex();
    GX_LoadTex(src.data(), 0x1000, 512);
    GX_EndLoadTex();
    benchmark::ClobberMemory();
  }
  GX_SetBankForTex(GX_VRAM_NONE);
}
BENCHMARK(BM_TexLoad512);

// 31 sprite-character tasks and one texture task, drained once per frame.
static void BM_DrainQueue32(benchmark::State &state) {
  GX_SetBankForTex(GX_VRAM_A | GX_VRAM_B | GX_VRAM_C | GX_VRAM_D);
  GX_SetBankForOBJ(GX_VRAM_E);
  static GfdVramTransferTask tasks[32];
  QVS_GfdInitVramTransferManager(tasks, 32);
  std::vector<u8> src(0x800, 0x3C);
  for (auto _ : state) {
    for (u32 k = 0; k < 31; k++)
      QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_OBJ_CHAR_MAIN, k * 0x800, src.data(), 0x800);
    QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_3D_TEX_VRAM, 0x2000, src.data(), 0x800);
    QVS_GfdDoVramTransfer();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrainQueue32);
