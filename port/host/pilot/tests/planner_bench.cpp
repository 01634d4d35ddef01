// The grid search over the 128 x 128 window (an open field to the far corner
// and a maze) beside a plain four-neighbour BFS over the same pass bits; a
// whole plan for a tile goal, against the 16.7 ms frame it runs in; and the
// model's refill over a fully remembered window beside a plain copy of its
// cells.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "pilot/planner.h"
#include "text_map.h"

namespace {

using namespace pilot;

void Field(bool maze) {
  PortMap_Forget();
  gText = {};
  gText.rows.assign(128, std::string(128, '.'));
  if (maze)
    for (int z = 2; z < 128; z += 4) {
      for (int x = 0; x < 128; x++) gText.rows[z][x] = '#';
      gText.rows[z][(z / 4) % 2 ? 1 : 126] = '.';  // one gap a wall, on alternate sides
    }
  gText.px = 0;
  gText.pz = 0;
  ZuraRizorMap_SetAdapter(&kText);
}

// The same map as a plain BFS sees it.
int Bfs(const ZuraRizorMap &m, int start, int goal) {
  static int queue[CELLS];
  static u8 seen[CELLS];
  std::memset(seen, 0, sizeof seen);
  int head = 0, tail = 0;
  queue[tail++] = start;
  seen[start] = 1;
  while (head < tail) {
    int p = queue[head++];
    if (p == goal) return p;
    for (int d = 0; d < 4; d++) {
      int x = p % MAP_N + kDx[d], z = p / MAP_N + kDz[d];
      if (!InWindow(x, z) || seen[Idx(x, z)] || !(m.cells[p].pass & (1 << d))) continue;
      seen[Idx(x, z)] = 1;
      queue[tail++] = Idx(x, z);
    }
  }
  return -1;
}

void Prepared(const ZuraRizorMap *m, int *start, int *goal) {
  std::memset(sBlock, 0, sizeof sBlock);
  std::memset(sGoal, 0, sizeof sGoal);
  std::memset(sPlace, 0, sizeof sPlace);
  std::memset(sLever, 0, sizeof sLever);
  sHeurOn = false;
  *start = Idx(m->x - m->originX, m->z - m->originZ);
  *goal = Idx(127, 127);
  sGoal[*goal] = 1;
}

void BM_Search(benchmark::State &state) {
  Field(state.range(0));
  const ZuraRizorMap *m = ZuraRizorMap_Get();
  // The player in the window's corner: the far corner is 127 x 127 away.
  gText.px = 64;
  gText.pz = 64;
  m = ZuraRizorMap_Get();
  int start, goal, best;
  Prepared(m, &start, &goal);
  for (auto _ : state) benchmark::DoNotOptimize(Search(*m, start, 0, &best));
}
BENCHMARK(BM_Search)->Arg(0)->Arg(1)->ArgNames({"maze"});

void BM_PlainBfs(benchmark::State &state) {
  Field(state.range(0));
  gText.px = 64;
  gText.pz = 64;
  const ZuraRizorMap *m = ZuraRizorMap_Get();
  int start, goal;
  Prepared(m, &start, &goal);
  for (auto _ : state) benchmark::DoNotOptimize(Bfs(*m, start, goal));
}
BENCHMARK(BM_PlainBfs)->Arg(0)->Arg(1)->ArgNames({"maze"});

void BM_PlanNextTileGoal(benchmark::State &state) {
  Field(true);
  gText.px = 64;
  gText.pz = 64;
  ZuraRizorGoal g;
  ZuraRizor_ParseGoal("G:127,127", &g, nullptr, 0);
  ZuraRizorStatus st = {"KAV", 1, 64, 64, 0, -1, 0, 0, 0, 0, 0};
  static ZuraRizorPlan plan;
  for (auto _ : state) benchmark::DoNotOptimize(ZuraRizorPlan_Next(st, g, &plan));
  state.counters["frame_share"] = benchmark::Counter(16.7e-3, benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlanNextTileGoal)->Unit(benchmark::kMillisecond);

void BM_MapGetRemembered(benchmark::State &state) {
  Field(false);
  ZuraRizorMap_Get();
  gText.rows.assign(1, "");  // nothing loaded: every cell comes from the memory
  for (auto _ : state) benchmark::DoNotOptimize(ZuraRizorMap_Get());
}
BENCHMARK(BM_MapGetRemembered)->Unit(benchmark::kMicrosecond);

void BM_PlainCellCopy(benchmark::State &state) {
  static ZuraRizorCell from[CELLS], to[CELLS];
  for (auto _ : state) {
    benchmark::DoNotOptimize(from);
    std::memcpy(to, from, sizeof to);
    benchmark::DoNotOptimize(to);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainCellCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
