// The naming screen: a 10-character name typed by the pen, a touch and a
// lift a character, the frames the game runs for it; deleting it again
// runs untimed. The engine takes the continue road into the field and a
// field task opens the screen for a box name, as the storage box does; the
// screen starts the engine of its own, so this runs in a process of its
// own.
#include <benchmark/benchmark.h>

#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/naming_screen.h"
#include "f/system.h"
#include "f_continue_bench.h"
#include "naming_player.h"

using namespace QZ_NS;

namespace f_naming_screen_bench {

BOOL OpenNamingTask(FieldTask *task) {
  u32 *state = FieldTask_GetState(task);
  static NamingScreenArgs *args;
  if (*state == 0) {
    args = NamingScreenArgs_Init(HEAP_FIELD, 2, 0, 10, nullptr);
    FieldTask_RunApplication(task, &gNamingScreenAppTemplate, args);
    *state = 1;
    return FALSE;
  }
  NamingScreenArgs_Free(args);
  return TRUE;
}

// The screen opened once, for every run of the benchmark.
bool Open() {
  static bool open = ftest::ContinueIntoField(OpenNamingTask, [] { return ftest::NamingPlayer::Ready() != nullptr; });
  return open;
}

void BM_NamingTenCharactersTyped(benchmark::State &state) {
  if (!Open()) {
    state.SkipWithError("the naming screen did not open");
    return;
  }
  const std::vector<u16> name = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'};
  u32 frames = 0;
  for (auto _ : state) {
    for (u16 code : name) {
      u16 x = 0, y = 0;
      ftest::NamingPlayer::Place(ftest::NamingPlayer::Ready(), code, &x, &y);
      ::s_tpData = {x, y, 1, TP_VALIDITY_VALID};
      MainLoopPass();
      ::s_tpData = {};
      MainLoopPass();
      frames += 2;
    }
    state.PauseTiming();
    for (u32 i = 0; i < name.size(); i++) {
      ::s_tpData = {170, 70, 1, TP_VALIDITY_VALID};  // delete
      MainLoopPass();
      ::s_tpData = {};
      MainLoopPass();
    }
    state.ResumeTiming();
  }
  state.counters["frames"] = state.iterations() ? (double)frames / (double)state.iterations() : 0;
  const NamingScreen *s = ftest::NamingPlayer::Ready();
  if (!s || s->entryLength != 0) state.SkipWithError("the name was not typed and deleted");
}
// Each typed or deleted character plays an effect, whose sound command only
// the sound processor's reply frees; this program runs none, so two runs
// stay within the commands there are.
BENCHMARK(BM_NamingTenCharactersTyped)->Iterations(2);

}  // namespace f_naming_screen_bench
