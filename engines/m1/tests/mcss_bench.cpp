// Multi-cell sprites: one frame's update and draw of four kit sprites (two
// opaque, two translucent), against the same number of plain 3D commands
// sent alone.
#include <benchmark/benchmark.h>

#include "gx/g3.h"
#include "gx/gx_vram.h"
#include "hw/sim_frame.h"
#include "kit_clact.h"
#include "m1/main.h"
#include "m1/mcss.h"
#include "m1/tcb.h"

namespace arc_bench {
// Measures what four uploaded sprites cost per frame, then times the same number of bare commands
// to show how much of that is command traffic. The first benchmark finishes the uploads before its
// timed loop and leaves its command count in gCommandsPerFrame. The second reads that count, so it
// has to run after the first.
void Prepare();  // the kit's tables, folder and heaps
}
namespace billboard_bench {
extern u64 gCommands;  // 3D commands sent
}

namespace mcss_bench {

using namespace QZ_NS;

u64 gCommandsPerFrame;

void FourSprites(benchmark::State &state) {
  arc_bench::Prepare();
  static u8 memory[2][4096];
  QJL_FrameWork frame{};
  frame.vblank = QJL_TCBMgrCreate(8, memory[0]);
  QJL_FrameWork *kept = sWork;
  // The global frame work is swapped for a local one, so it has to be put back before this
  // function returns.
  sWork = &frame;
  GX_SetBankForTex(GX_VRAM_A | GX_VRAM_B);
  GX_SetBankForTexPltt(GX_VRAM_F);
  QJL_TCBMgr *uploads = QJL_TCBMgrCreate(8, memory[1]);
  MCSSSys *sys = MCSSSys_Create(4, 0);
  MCSSSys_SetTCBManager(sys, uploads);
  const MCSSLoadParams p = {4, m1kit::kMcssChars, m1kit::kMcssPalette, m1kit::kMcssCells, m1kit::kMcssCellAnims,
                            m1kit::kMcssMultiCells, m1kit::kMcssMultiCellAnims, m1kit::kMcssCellData, 0};
  for (s32 i = 0; i < 4; i++)
    if (MCSS *s = MCSSSys_Add(sys, i * 0x4000, 0, 0, &p)) MCSS_SetAlpha(s, i % 2 ? 12 : 31);
  // Sprites draw nothing until their texture and palette are up, and these take one run each.
  QJL_TCBMgrUpdate(uploads);
  QJL_TCBMgrUpdate(uploads);
  SIM_VCountPin(195);
  QJL_TCBMgrUpdate(frame.vblank);
  SIM_VCountPin(-1);
  billboard_bench::gCommands = 0;
  for (auto _ : state) {
    MCSSSys_Update(sys);
    MCSSSys_Draw(sys);
  }
  gCommandsPerFrame = billboard_bench::gCommands / (state.iterations() ? state.iterations() : 1);
  state.SetItemsProcessed(state.iterations() * 4);
  state.counters["commands_per_frame"] = (double)gCommandsPerFrame;
  MCSSSys_Free(sys);
  QJL_TCBMgrDelete(uploads);
  QJL_TCBMgrDelete(frame.vblank);
  sWork = kept;
}
BENCHMARK(FourSprites);

void TheirCommandsAlone(benchmark::State &state) {
  // Falls back to 400 when the sprite benchmark has not run first.
  const u64 n = gCommandsPerFrame ? gCommandsPerFrame : 400;
  for (auto _ : state)
    for (u64 i = 0; i < n; i++) G3_Translate(4096, 0, 0);
  state.counters["commands_per_frame"] = (double)n;
}
BENCHMARK(TheirCommandsAlone);

} // namespace mcss_bench
