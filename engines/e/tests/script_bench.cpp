// The script machine: 10,000 data and comparison commands in one call
// through the command table, against a plain switch over the same bytes.
#include <benchmark/benchmark.h>

#include <vector>

#include "romfix/script_writer.h"

#include "e/script.h"
#include "script_ops.h"

using namespace QZ_NS;

namespace e_script_bench {

enum : u32 { GROUPS = 2500 };

// Four commands a group (two loads, a comparison, a copy), then End.
const std::vector<u8> &Bank() {
  static std::vector<u8> bytes;
  if (!bytes.empty()) return bytes;
  ekit::Script s;
  for (u32 i = 0; i < GROUPS; i++)
    s.Cmd("LoadByte", {0, (int)(i & 0xFF)}).Cmd("LoadWord", {1, (int)i}).Cmd("CompareLocalToLocal", {0, 1})
        .Cmd("CopyLocal", {2, 0});
  s.Cmd("End");
  bytes = s.Bytes();
  return bytes;
}

void MachineOverTenThousandCommands(benchmark::State &state) {
  std::vector<u8> bank = Bank();
  ScriptContext c;
  for (auto _ : state) {
    InitScriptContext(&c, gScriptCmdTable, SCRIPT_COMMANDS);
    c.scriptBank = bank.data();
    c.scriptBankSize = (u32)bank.size();
    SetupBytecodeScript(&c, bank.data());
    benchmark::DoNotOptimize(RunScriptCommand(&c));
  }
  state.SetItemsProcessed(state.iterations() * GROUPS * 4);
}
BENCHMARK(MachineOverTenThousandCommands);

// The in-run peer: the same bytes decoded by one switch.
void SwitchOverTheSameBytes(benchmark::State &state) {
  const std::vector<u8> &bank = Bank();
  for (auto _ : state) {
    u32 data[4] = {};
    u8 cmp = 0;
    size_t at = 0;
    auto u8at = [&]() { return bank[at++]; };
    auto u32at = [&]() {
      u32 v = 0;
      for (int i = 0; i < 4; i++) v |= (u32)u8at() << (8 * i);
      return v;
    };
    for (bool running = true; running;) {
      const u16 op = (u16)(u8at() | u8at() << 8);
      switch (op) {
      case 4: { const u8 i = u8at(); data[i & 3] = u8at(); break; }
      case 5: { const u8 i = u8at(); data[i & 3] = u32at(); break; }
      case 9: { const u8 a = u8at(), b = u8at(); data[a & 3] = data[b & 3]; break; }
      case 11: { const u8 a = (u8)data[u8at() & 3], b = (u8)data[u8at() & 3]; cmp = a < b ? 0 : a == b ? 1 : 2; break; }
      default: running = false; break;
      }
    }
    benchmark::DoNotOptimize(cmp);
    benchmark::DoNotOptimize(data);
  }
  state.SetItemsProcessed(state.iterations() * GROUPS * 4);
}
BENCHMARK(SwitchOverTheSameBytes);

} // namespace e_script_bench
