// The field script machine: 10,000 flow commands in one run against a
// plain switch over the same bytes, and a script's start (its file and
// bank loaded, its entry found) with its free.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "f/field_system.h"
#include "f/heap.h"
#include "f/overworld_state.h"
#include "f/script.h"
#include "f_kit.h"
#include "script_ops.h"

using namespace QZ_NS;

namespace f_script_bench {

// The kit's heaps and heap 11, unless a benchmark before has made them.
void Prepare() {
  ftest::BenchInKitHeaps();
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) == 0 && !Heap_Create(3, HEAP_FIELD, 0x1C000)) std::abort();
}

// 2,500 rounds of a register set, a compare, a branch not taken and an
// empty command, then the end.
std::vector<u8> FlowBytes() {
  fkit::FieldScript s;
  for (int i = 0; i < 2500; i++) {
    const std::string next = "next" + std::to_string(i);
    s.Cmd("Unused_004", {0, (u32)(i & 0xFF)}).Cmd("Unused_00C", {0, 7}).Cmd("GoToIf", {6, next.c_str()});
    s.Label(next).Cmd("Noop");
  }
  s.Cmd("End");
  return s.Bytes();
}

void FlowCommandsInOneRun(benchmark::State &state) {
  Prepare();
  std::vector<u8> bytes = FlowBytes();
  ScriptContext context;
  for (auto _ : state) {
    std::memset(&context, 0, sizeof context);
    ScriptContext_Init(&context, gFieldScriptCommands, SCRIPT_COMMANDS);
    context.scripts = bytes.data();
    context.scriptsSize = (u32)bytes.size();
    ScriptContext_Start(&context, bytes.data());
    benchmark::DoNotOptimize(ScriptContext_Run(&context));
  }
  state.SetItemsProcessed(state.iterations() * 10001);
}
BENCHMARK(FlowCommandsInOneRun);

// The in-run peer: the same bytes through one switch.
void FlowCommandsThroughASwitch(benchmark::State &state) {
  std::vector<u8> bytes = FlowBytes();
  for (auto _ : state) {
    const u8 *p = bytes.data();
    u32 reg[4] = {};
    u8 result = 0;
    for (bool on = true; on;) {
      const u16 cmd = (u16)(p[0] | p[1] << 8);
      p += 2;
      switch (cmd) {
      case 0: break;
      case 4: reg[p[0] & 3] = p[1], p += 2; break;
      case 12: result = (u8)reg[p[0] & 3] < p[1] ? 0 : (u8)reg[p[0] & 3] == p[1] ? 1 : 2, p += 2; break;
      case 28: p += 5; break;
      default: on = false; break;
      }
    }
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * 10001);
}
BENCHMARK(FlowCommandsThroughASwitch);

void ScriptStart(benchmark::State &state) {
  Prepare();
  static FieldSystem fieldSystem;
  static Location location;
  fieldSystem.location = &location;
  for (auto _ : state) {
    ScriptContext *context = ScriptContext_CreateAndStart(&fieldSystem, 2000);
    benchmark::DoNotOptimize(context);
    if (context) ScriptContext_Free(context);
  }
}
BENCHMARK(ScriptStart);

}  // namespace f_script_bench
