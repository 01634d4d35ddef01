// The frontier's script machine: a loop script of about a million commands
// in one run, against the same arithmetic in a plain loop.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "f/frontier_script.h"
#include "f_kit.h"
#include "frontier_ops.h"

using namespace QZ_NS;

namespace f_frontier_script_bench {

constexpr u16 kRounds = 30000;  // 33 commands a round: 990,001 with the end, inside one run's budget

// Thirty rounds of a sum, a compare and a branch back, until local 0 has
// counted to kRounds, then the end.
std::vector<u8> LoopBytes() {
  fkit::FrontierScript s;
  s.Label("top");
  for (int i = 0; i < 30; i++) s.Cmd("AddVar", {0x8001, 3});
  s.Cmd("AddVar", {0x8000, 1}).Cmd("CompareVarToValue", {0x8000, kRounds}).Cmd("GoToIf", {fkit::kFrontierLess, "top"});
  s.Cmd("End");
  return s.Bytes();
}

void FrontierLoopInOneRun(benchmark::State &state) {
  ftest::BenchInKitHeaps();  // the kit's conditions
  std::vector<u8> bytes = LoopBytes();
  FrontierScriptContext ctx;
  for (auto _ : state) {
    std::memset(&ctx, 0, sizeof ctx);
    FrontierScriptContext_Init(&ctx, gFrontierScrCmdFuncs, FRONTIER_SCR_CMDS);
    ctx.scriptData = bytes.data();
    ctx.scriptSize = (u32)bytes.size();
    FrontierScriptContext_Start(&ctx, bytes.data());
    benchmark::DoNotOptimize(FrontierScriptContext_Run(&ctx));
    if (ctx.localVars[0] != kRounds) state.SkipWithError("the loop did not run to its end");
  }
  state.SetItemsProcessed(state.iterations() * (kRounds * 33 + 1));
}
BENCHMARK(FrontierLoopInOneRun);

// The in-run peer: the same sums and compares in a plain loop.
void FrontierLoopPlain(benchmark::State &state) {
  for (auto _ : state) {
    u16 vars[2] = {};
    u8 result = 0;
    do {
      for (int i = 0; i < 30; i++) vars[1] = (u16)(vars[1] + 3);
      benchmark::DoNotOptimize(vars[0] = (u16)(vars[0] + 1));
      result = vars[0] < kRounds ? 0 : vars[0] == kRounds ? 1 : 2;
    } while (result == 0);
    benchmark::DoNotOptimize(vars[1]);
  }
  state.SetItemsProcessed(state.iterations() * (kRounds * 33 + 1));
}
BENCHMARK(FrontierLoopPlain);

}  // namespace f_frontier_script_bench
