// A 10,000-command animation script (variables set one after another, then
// End) through the animation system's step, against the same words run by
// a plain switch loop.
#include <benchmark/benchmark.h>

#include <vector>

#include "romfix/anim_script_writer.h"
#include "romfix/romfix.h"

#include "f/battle_anim_system.h"
#include "f/battle_system.h"
#include "f/heap.h"
#include "f_kit.h"

using namespace QZ_NS;

namespace f_battle_anim_bench {

constexpr u32 kCommands = 10000;

std::vector<u32> Words() {
  romfix::AnimScriptWriter w;
  for (u32 i = 0; i < kCommands; i++) w.Op("SetVar", {(int)(i % 10), (int)i});
  return w.Op("End").Words();
}

void AnimScriptSystem(benchmark::State &state) {
  ftest::BenchInKitHeaps();
  Heap_Create(3, HEAP_BATTLE, 0x40000);
  romfix::AnimScriptWriter end;
  end.Op("End");
  romfix::AnimScriptWriter script;
  for (u32 i = 0; i < kCommands; i++) script.Op("SetVar", {(int)(i % 10), (int)i});
  script.Op("End");
  // The kit folder names archive n "a/<hundreds>/<tens>/<units>".
  romfix::WriteFile("a/0/0/8", romfix::Varc({end.Bytes(), script.Bytes()}));
  BattleAnimSystem *system = BattleAnimSystem_New(HEAP_BATTLE);
  MoveAnimation request = {};
  BattleAnimSetup setup = {};
  setup.scriptArchive = BATTLE_ANIM_MOVE_ARCHIVE;
  if (!system || !BattleAnimSystem_StartMove(system, &request, 1, &setup)) {
    state.SkipWithError("no animation system");
    return;
  }
  for (auto _ : state) {
    // From the top each time: the whole script runs in one step, up to
    // End's first frame.
    system->scriptPtr = (u32 *)system->scriptData;
    system->moveActive = 1, system->endEntered = 0, system->delay = 0;
    system->step = BattleAnimScript_Execute;
    BattleAnimSystem_ExecuteScript(system);
    benchmark::DoNotOptimize(system->scriptVars[9]);
  }
  state.SetItemsProcessed((int64_t)state.iterations() * kCommands);
  BattleAnimScript_Refuse(system, nullptr);
  BattleAnimSystem_FreeScriptData(system);
  BattleAnimSystem_Delete(system);
  Heap_Destroy(HEAP_BATTLE);
}
BENCHMARK(AnimScriptSystem);

void AnimScriptSwitch(benchmark::State &state) {
  const std::vector<u32> words = Words();
  s32 vars[10] = {};
  for (auto _ : state) {
    for (size_t pos = 0; pos < words.size();) {
      const u32 id = words[pos];
      if (id == 4) break;
      if (id == 12) {
        if (words[pos + 1] < 10) vars[words[pos + 1]] = (s32)words[pos + 2];
        pos += 3;
      } else {
        pos++;
      }
    }
    benchmark::DoNotOptimize(vars[9]);
  }
  state.SetItemsProcessed((int64_t)state.iterations() * kCommands);
}
BENCHMARK(AnimScriptSwitch);

}  // namespace f_battle_anim_bench
