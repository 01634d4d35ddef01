// One frame of the trade band scrolling with 24 boxes, against the colour
// code pass over the same boxes as the in-run peer; and one frame of the
// box cube ring with its 25 panels.
#include <benchmark/benchmark.h>

#include <cstring>

#include "m2/voskel_trade.h"
#include "m2/voskel_trade_views.h"
#include "m2/vosktrade_3d_cube.h"

namespace voskel_trade_band_bench {

using namespace QZ_NS;

VoskelTradeWork &Band() {
  static VoskelTradeWork w;
  std::memset(&w, 0, sizeof w);
  w.boxCount = 24;
  w.columnCount = 6 * 24 + 2;
  w.screenTileWidth = 20 * 24 + 12;
  w.gridWidth = 160 * 24 + 96;
  w.peerBoxCount = 24;
  return w;
}

void BandScrollFrameWith24Boxes(benchmark::State &state) {
  VoskelTradeWork &w = Band();
  for (auto _ : state) {
    w.scrollX = (s16)(w.scrollX + 6);
    VoskelTrade_Scroll(&w, FALSE, TRUE);
    benchmark::DoNotOptimize(w.peerScrollX);
  }
  if (w.scrollX >= w.gridWidth) state.SkipWithError("the band did not wrap");
}
BENCHMARK(BandScrollFrameWith24Boxes);

// The peer: the colour codes of the same 24 boxes and the party.
void ColourCodePassOver24Boxes(benchmark::State &state) {
  VoskelTradeWork &w = Band();
  for (auto _ : state) {
    for (s32 step = 0; step <= w.boxCount; step++) Vosktrade2D_BuildMarkingTablesFrom(&w, step);
    benchmark::DoNotOptimize(w.ownBoxColors[725]);
  }
}
BENCHMARK(ColourCodePassOver24Boxes);

void CubeRingFrameWith25Panels(benchmark::State &state) {
  VoskelTradeWork &w = Band();
  for (auto _ : state) {
    w.peerScrollX = (s16)((w.peerScrollX + 6) % w.gridWidth);
    Vosktrade3D_DrawBoxCubes(&w, nullptr);
    benchmark::DoNotOptimize(w.peerScrollX);
  }
}
BENCHMARK(CubeRingFrameWith25Panels);

} // namespace voskel_trade_band_bench
