// Engine F's frame loop: one pass (two V-blanks) with the opening
// application running, the host's frame left out; one idle frame of the
// title against a frame of an application that does nothing.
#include <benchmark/benchmark.h>

#include "card/card.h"
#include "host/qzgame.h"
#include "os/os_irq.h"
#include "hw/sim_hw.h"

#include "f/application.h"
#include "f/main.h"
#include "f/title.h"
#include "f/system.h"
#include "f_kit.h"

#include "os/tests/raise_vblank.h"

extern "C" int __wrap__Z17PortKovat_WaitIrqij(int, OSIrqMask) {
  RaiseVBlankAsTheHostDoes();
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

int Nothing(QZ_NS::ApplicationManager *, int *) { return 0; }
int Done(QZ_NS::ApplicationManager *, int *) { return 1; }

// The peer: the application frame with no work.
void EmptyApplicationFrame(benchmark::State &state) {
  Started();
  static QZ_NS::ApplicationManagerTemplate empty = {Done, Nothing, Done, -1};
  QZ_NS::ApplicationManager *manager = QZ_NS::ApplicationManager_New(&empty, nullptr, 0);
  for (auto _ : state) QZ_NS::ApplicationManager_Exec(manager);
  QZ_NS::ApplicationManager_Free(manager);
}
BENCHMARK(EmptyApplicationFrame);

// The title's waiting screen, kept idle (its time-out never comes).
void IdleTitleFrame(benchmark::State &state) {
  Started();
  QZ_NS::ApplicationManager *manager = QZ_NS::ApplicationManager_New(&QZ_NS::gTitleScreenAppTemplate, nullptr, 0);
  // Init, load, and the lockout frames.
  for (int i = 0; i < 40; i++) QZ_NS::ApplicationManager_Exec(manager);
  auto *app = (QZ_NS::TitleScreenApp *)QZ_NS::ApplicationManager_Data(manager);
  for (auto _ : state) {
    QZ_NS::ApplicationManager_Exec(manager);
    app->idleFrames = 0;
  }
}
BENCHMARK(IdleTitleFrame);

} // namespace

