// Engine M2's system library: heap blocks against the expanded heap's own,
// archive members by number against an open handle, one main-loop pass.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "card/card.h"
#include "host/asset.h"
#include "host/machine.h"
#include "host/qzgame.h"
#include "os/os_arena.h"
#include "romfix/romfix.h"
#include "sim/sim_hw.h"

#include "m2/arc.h"
#include "m2/heap.h"
#include "m2/main.h"

using namespace QZ_NS;

namespace {

// The kit's tables, a game folder as the working directory, the heaps.
void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  PORT_AssetSetRom("KXCO", M2_KIT_DIR "/KXCO.vhx");
  PORT_SetGame("KXCO");
  if (PORT_AssetsLoad("KXCO") != 1) std::abort();
  static char t[] = "/tmp/qzm2bench.XXXXXX";
  if (!mkdtemp(t)) std::abort();
  std::filesystem::copy(M2_KIT_DIR "/game/KXCO", t, std::filesystem::copy_options::recursive);
  std::filesystem::current_path(t);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(t, ec);
  });
  CARD_Enable(TRUE);
  // No key held, the lid open.
  SIM_Write<u16>(s_ioreg9, 0x130, 0x03FF);
  SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, 0x7C00);
  SystemInit();
  QJLAppInit();
}

void HeapBlocks(benchmark::State &state) {
  Prepare();
  std::vector<void *> live;
  for (int i = 0; i < 1000; i++) live.push_back(QJL_HeapAlloc(0, 64, FALSE));
  for (auto _ : state) {
    void *b = QJL_HeapAlloc(0, 64, FALSE);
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

void MemberByNumber(benchmark::State &state) {
  Prepare();
  u8 buf[100];
  for (auto _ : state) {
    QJL_ArcSysRead(buf, 0, 2);
    benchmark::DoNotOptimize(buf);
  }
}
BENCHMARK(MemberByNumber);

void MemberThroughAHandle(benchmark::State &state) {
  Prepare();
  QJL_ArcTool *t = QJL_ArcSysCreateFileHandle(0, 0);
  u8 buf[100];
  for (auto _ : state) {
    QJL_ArcToolRead(t, 2, buf);
    benchmark::DoNotOptimize(buf);
  }
  QJL_ArcToolFree(t);
}
BENCHMARK(MemberThroughAHandle);

void MainLoopPass(benchmark::State &state) {
  Prepare();
  static bool started = false;
  if (!started) {
    started = true;
    QJLAppInstallIrqs();
    GameInit();
  }
  for (auto _ : state) QJLAppMainLoopPass();
}
BENCHMARK(MainLoopPass);

} // namespace
