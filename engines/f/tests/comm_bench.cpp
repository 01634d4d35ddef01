// A link frame of the server alone, its own peer: twenty 3-byte messages
// packed into one server packet, delivered and parsed into command calls;
// against copying the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "f/comm_system.h"
#include "f/heap.h"
#include "f/rtc.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f_kit.h"

using namespace QZ_NS;

namespace f_comm_bench {

constexpr int kMessages = 20, kBytes = 3;
int gTaken;
void Take(int, int, void *, void *) { gTaken++; }
int Three(void) { return kBytes; }
CommCmdTable gTable[1] = {{Take, Three, nullptr}};

void LinkFrameOfTwentyMessages(benchmark::State &state) {
  ftest::BenchInKitHeaps();
  std::vector<u8> tasks(SysTaskManager_GetRequiredSize(SYSTEM_VBLANK_TASKS));
  gSystem.vBlankTaskMgr = SysTaskManager_Init(SYSTEM_VBLANK_TASKS, tasks.data());
  InitRTC();
  if (!Heap_CreateAtEnd(3, HEAP_COMM, 28800)) return state.SkipWithError("no comm heap");
  CommCmd_Init(gTable, 1, nullptr);
  CommSys_InitServer(TRUE, TRUE, 512, TRUE);
  CommSys_SetAlone(TRUE);
  const u8 data[kBytes] = {1, 2, 3};
  for (auto _ : state) {
    gTaken = 0;
    for (int m = 0; m < kMessages; m++) CommSys_SendDataServer(22, data, kBytes);
    for (int f = 0; f < 2; f++) {
      CommSys_Update();
      SysTaskManager_ExecuteTasks(gSystem.vBlankTaskMgr);
    }
    if (gTaken != kMessages) return state.SkipWithError("a message was not taken");
  }
  CommSys_Delete();
  CommCmd_Free();
  Heap_Destroy(HEAP_COMM);
  gSystem.vBlankTaskMgr = nullptr;
}
BENCHMARK(LinkFrameOfTwentyMessages);

// The same bytes, copied into a packet and out again with no link.
void LinkBytesCopied(benchmark::State &state) {
  static u8 packet[COMM_SERVER_PACKET], out[kMessages][kBytes + 1];
  const u8 data[kBytes] = {1, 2, 3};
  for (auto _ : state) {
    for (int m = 0; m < kMessages; m++) {
      packet[5 + m * (kBytes + 1)] = 22;
      std::memcpy(packet + 6 + m * (kBytes + 1), data, kBytes);
    }
    for (int m = 0; m < kMessages; m++) std::memcpy(out[m], packet + 5 + m * (kBytes + 1), kBytes + 1);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(LinkBytesCopied);

}  // namespace f_comm_bench
