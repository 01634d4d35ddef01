// The server command queue: 1,000 commands of mixed formats written and read
// back, against a plain copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>

#include "host/asset.h"

#include "m2/btl_svflow.h"

namespace btl_server_cmd_bench {

using namespace QZ_NS;

enum : u32 { COMMANDS = 1000 };

// Commands 10-13: a byte, no arguments, a packed byte and a byte, a packed
// byte and 16 bits.
void SetFormats() {
  u32 size = 0;
  u8 *formats = (u8 *)PORT_AssetTestFind("KXCO", "btl_server_cmd_sCmdFormats", &size);
  formats[10] = 1;
  formats[11] = 32;
  formats[12] = 3;
  formats[13] = 19;
}

// Writes the 1,000 commands: 59 bytes per 20, 2,950 in all.
void WriteAll(BtlServerCmdQueue *q) {
  BtlServerCmdQueue_Reset(q);
  for (u32 i = 0; i < COMMANDS; i++) {
    const u32 k = i % 20;
    if (k < 10) BtlServerCmdQueue_Put(q, 10, i);
    else if (k < 16) BtlServerCmdQueue_Put(q, 11);
    else if (k < 19) BtlServerCmdQueue_Put(q, 12, i & 31, i & 7, i);
    else BtlServerCmdQueue_Put(q, 13, i & 31, i & 7, i);
  }
}

void WriteAndReadThousandCommands(benchmark::State &state) {
  SetFormats();
  static BtlServerCmdQueue q;
  u32 values[16];
  u32 read = 0;
  for (auto _ : state) {
    WriteAll(&q);
    q.readPos = 0;
    while (BtlServerCmdQueue_Read(&q, values) != 94) read++;
    benchmark::DoNotOptimize(values[0]);
  }
  if (read != COMMANDS * (u32)state.iterations()) state.SkipWithError("a command was lost");
  state.counters["bytes"] = q.length;
}
BENCHMARK(WriteAndReadThousandCommands);

// The same bytes copied out and back.
void CopyTheirBytes(benchmark::State &state) {
  SetFormats();
  static BtlServerCmdQueue q, copy;
  WriteAll(&q);
  for (auto _ : state) {
    std::memcpy(copy.buffer, q.buffer, q.length);
    benchmark::DoNotOptimize(copy.buffer[0]);
    std::memcpy(q.buffer, copy.buffer, q.length);
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = q.length;
}
BENCHMARK(CopyTheirBytes);

} // namespace btl_server_cmd_bench
