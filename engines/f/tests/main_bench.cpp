// Engine F's frame loop: one pass (two V-blanks) with the opening
// application running, the host's frame left out.
#include <benchmark/benchmark.h>

#include "card/card.h"
#include "host/qzgame.h"
#include "os/os_irq.h"
#include "hw/sim_hw.h"

#include "f/main.h"
#include "f/system.h"
#include "f_kit.h"

extern "C" int __wrap__Z17PortKovat_WaitIrqij(int, OSIrqMask) {
  QZ_NS::gSystem.vBlankCounter++;
  return 1;
}

namespace {

// The kit's tables, a game folder as the working directory, the engine
// started.
void Started() {
  static bool done = false;
  if (done) return;
  done = true;
  ftest::BenchInKitFolder();
  CARD_Enable(TRUE);
  // No key held, the lid open.
  SIM_Write<u16>(s_ioreg9, SIM_REG_KEYINPUT, 0x03FF);
  SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, 0x7C00);
  QZ_NS::VantorStartUp();
}

void MainLoopPass(benchmark::State &state) {
  Started();
  for (auto _ : state) QZ_NS::MainLoopPass();
}
BENCHMARK(MainLoopPass);

} // namespace

