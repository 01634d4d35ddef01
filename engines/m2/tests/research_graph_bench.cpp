// The research graph's pie chart: building it from 20 answers and drawing
// one frame of it, against the percent rule alone over the same answers
// as the in-run peer.
#include <benchmark/benchmark.h>

#include <cstring>

#include "m2/research_radar.h"

namespace research_graph_bench {

using namespace QZ_NS;

void TwentyAnswers(CircleGraphItemData *items) {
  for (u32 i = 0; i < CIRCLE_GRAPH_ITEMS; i++) items[i] = {(u8)i, 7 * i % 13 + i, 31, (u8)i, 0, 0, 0, 31};
}

void GraphBuildAndFrameOfTwentyItems(benchmark::State &state) {
  static CircleGraph g;
  std::memset(&g, 0, sizeof g);
  CircleGraphItemData items[CIRCLE_GRAPH_ITEMS];
  TwentyAnswers(items);
  for (auto _ : state) {
    CircleGraph_SetData(&g, items, CIRCLE_GRAPH_ITEMS);
    g.visible = 1;
    g.state = CIRCLE_GRAPH_FULL;
    CircleGraph_Main(&g);
    CircleGraph_Draw(&g);
    benchmark::DoNotOptimize(g.vertices[299].colour);
  }
  if (g.items[0].percent == 0) state.SkipWithError("no shares were computed");
}
BENCHMARK(GraphBuildAndFrameOfTwentyItems);

// The peer: sorting and the whole-percent shares of the same 20 answers.
void PercentRuleOfTwentyItems(benchmark::State &state) {
  CircleGraphItem items[CIRCLE_GRAPH_ITEMS];
  for (auto _ : state) {
    for (u32 i = 0; i < CIRCLE_GRAPH_ITEMS; i++) items[i] = {(u8)i, 7 * i % 13 + i, 0, 0, 0, {}, {}};
    CircleGraph_SortItems(items, CIRCLE_GRAPH_ITEMS);
    CircleGraph_CalcPercents(items, CIRCLE_GRAPH_ITEMS);
    benchmark::DoNotOptimize(items[19].percent);
  }
}
BENCHMARK(PercentRuleOfTwentyItems);

} // namespace research_graph_bench
