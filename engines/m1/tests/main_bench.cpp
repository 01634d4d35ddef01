// The heap's block against the expanded heap's own, among 1,000 live
// blocks, and one pass of the game's main loop as the start leaves it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "card/card.h"
#include "host/asset.h"
#include "host/qzgame.h"
#include "hw/sim_hw.h"
#include "testsupport/build_files.h"
#include "testsupport/temp_folder.h"
#include "m1/heap.h"
#include "m1/main.h"

namespace main_bench {

using namespace QZ_NS;

// Before any reading of the clock: the same budget on every machine.
const int gBenchClock = (setenv("QZPORT_BENCH_CLOCK", "", 1), 0);

std::string Kit(const char *path) { return BuildFile(M1_KIT, "engine M1's kit (m1_kit)") + path; }

// The kit's tables, its game folder as the working directory, the start-up.
void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  PORT_AssetSetRom("KXAO", Kit("/KXAO.vhx").c_str());
  PORT_SetGame("KXAO");
  if (PORT_AssetsLoad("KXAO") != 1) std::abort();
  const std::string t = NewTempDir("qzm1mainbench");
  std::filesystem::copy(Kit("/game/KXAO"), t, std::filesystem::copy_options::recursive);
  std::filesystem::current_path(t);
  CARD_Enable(TRUE);
  // No key held, the lid open.
  SIM_Write<u16>(s_ioreg9, 0x130, 0x03FF);
  SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, 0x7C00);
  VantorStartUp();
}

void HeapBlocks(benchmark::State &state) {
  Prepare();
  std::vector<void *> live;
  for (int i = 0; i < 1000; i++) live.push_back(QJL_HeapAllocate(0, 64, FALSE, "bench", 1));
  for (auto _ : state) {
    void *b = QJL_HeapAllocate(0, 64, FALSE, "bench", 2);
    benchmark::DoNotOptimize(b);
    QJL_HeapFree(b);
  }
  for (void *b : live) QJL_HeapFree(b);
}
BENCHMARK(HeapBlocks);

void ExpandedHeapBlocks(benchmark::State &state) {
  Prepare();
  FndHeapHandle h = QJL_HeapGetBase(0);
  std::vector<void *> live;
  for (int i = 0; i < 1000; i++) live.push_back(QVS_FndAllocFromExpHeapEx(h, 64 + 32, 8));
  for (auto _ : state) {
    void *b = QVS_FndAllocFromExpHeapEx(h, 64 + 32, 8);
    benchmark::DoNotOptimize(b);
    QVS_FndFreeToExpHeap(h, b);
  }
  for (void *b : live) QVS_FndFreeToExpHeap(h, b);
}
BENCHMARK(ExpandedHeapBlocks);

void MainLoopPass(benchmark::State &state) {
  Prepare();
  for (auto _ : state) QJLAppMainLoopPass();
}
BENCHMARK(MainLoopPass);

} // namespace main_bench
