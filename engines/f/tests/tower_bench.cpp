// The tower's set: seven opponents drawn from the kit's pools (each drawn
// again while it repeats an earlier one) against the same seven draws of
// the tower's generator alone.
#include <cstring>

#include <benchmark/benchmark.h>

#include "f/battle_tower.h"

#include "f_kit.h"

using namespace QZ_NS;

namespace {

BattleTower gBenchTower;

BattleTower *BenchTower() {
  ftest::BenchInKitHeaps();
  std::memset(&gBenchTower, 0, sizeof gBenchTower);
  gBenchTower.challengeMode = BATTLE_TOWER_MODE_SINGLE;
  return &gBenchTower;
}

void TowerSetOfSeven(benchmark::State &state) {
  BattleTower *tower = BenchTower();
  u32 seed = 1;
  for (auto _ : state) {
    tower->seed = seed++;
    BattleTower_PickOpponentTrainers(tower, nullptr);
    benchmark::DoNotOptimize(tower->opponentIds);
  }
}
BENCHMARK(TowerSetOfSeven);

void TowerSevenDrawsAlone(benchmark::State &state) {
  BattleTower *tower = BenchTower();
  u32 seed = 1;
  for (auto _ : state) {
    tower->seed = seed++;
    u32 sum = 0;
    for (u32 i = 0; i < BATTLE_TOWER_SET_BATTLES; i++) sum += BattleTower_GetRandom(tower);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(TowerSevenDrawsAlone);

}  // namespace
