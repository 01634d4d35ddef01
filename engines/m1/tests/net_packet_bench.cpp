// A peer's 512-byte packet through the transport: written from a queue with
// its header and CRC, received from machine 1 with its checks and parsed to
// the command's dispatch, as every frame of a full wireless link costs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "m1/net_queue.h"
#include "m1/net_state.h"
#include "m1/net_system.h"
#include "m1/ovl.h"
#include "m1/qjl_net.h"
#include "m1/std.h"
#include "m1/ui.h"

namespace arc_bench {
void Prepare();  // the kit's tables, folder and heaps
}

namespace net_packet_bench {

using namespace QZ_NS;

// The device the transport needs to hold a link: always up, parent, sends taken.
s32 One(void) { return 1; }
s32 Zero(void) { return 0; }
s32 Bits(void) { return 3; }
s32 TakeSend(const void *, u32, u32, void (*done)(s32)) {
  if (done) done(1);
  return 1;
}
s32 NoRecv(void (*)(u32, const void *, u32)) { return 1; }
s32 NoConnect(void (*)(u32)) { return 1; }
s32 NoParent(u32, void (*)(void)) { return 1; }
s32 NoUpdate(u32) { return 0; }

NetDev Device() {
  NetDev d{};
  d.IsRunning = d.IsConnected = d.IsEnded = d.IsIdle = One;
  d.GetNetId = Zero;
  d.IsDataSharing = Zero;
  d.GetConnectBits = Bits;
  d.SetRecvCallback = NoRecv;
  d.SetConnectCallback = NoConnect;
  d.StartParent = NoParent;
  d.Update = NoUpdate;
  d.Send = TakeSend;
  return d;
}

void PacketOf512BytesWrittenReceivedAndParsed(benchmark::State &state) {
  arc_bench::Prepare();
  static NetDev device = Device();
  static bool booted = false;  // the library calls this once for each run it sizes
  if (!booted) {
    booted = true;
    QJL_OvlManagerInit(0, 16, 4, 4);
    QJL_HIDInit(0, 0);
    initTableArea(0);  // the net heap comes from the record's parent heap: no boot heap is needed
  }
  QJL_NetInitParam p{};
  p.parentHeap = 1;
  p.netHeap = 13;
  p.deviceHeap = 14;
  p.infraredHeap = 15;
  p.deviceHeapSize = 0x1000;
  p.maxConnections = 2;
  p.maxSendSize = 250;
  p.parentPacketSize = 512;
  p.deviceKind = NET_KIND_WIRELESS;
  p.serviceId = 12;
  QJL_NetInit(&p, nullptr, nullptr);
  if (!QJL_NetGetSys()) std::abort();
  QJL_NetGetSys()->device = &device;
  if (!NetSystem_StartParent(1, 2048, 1, nullptr)) std::abort();

  static u8 storage[2048];
  NetRingBuff ring;
  NetRingBuff_Init(&ring, storage, sizeof storage);
  NetQueue q;
  NetQueue_Init(&q, 4, &ring, 13);
  std::vector<u8> payload(500, 0x5A);
  std::vector<u8> packet(512);
  u8 sequence = 1;
  s64 accepted = 0;
  // Command 16 is delivered before any negotiation, so the parse runs to its
  // dispatch without a linked partner.
  for (auto _ : state) {
    NetQueue_Push(&q, 16, payload.data(), (u32)payload.size(), TRUE, 255);
    NetSystem_WritePacket(packet.data(), &q, (u32)packet.size(), sequence++);
    accepted += NetSystem_RecvPacket(1, packet.data(), (u32)packet.size());
    NetSystem_Update();
  }
  NetQueue_Free(&q);
  // A packet that failed a check would be measured as a cheap drop.
  if (accepted != (s64)state.iterations() || NetState_GetErrorInfo()->internal)
    state.SkipWithError("packets were dropped");
  state.SetBytesProcessed(state.iterations() * (int64_t)packet.size());
  QJL_NetExit(nullptr);
  for (int i = 0; i < 10 && QJL_NetGetSys(); i++) QJL_NetMainWhileWaiting();
}
BENCHMARK(PacketOf512BytesWrittenReceivedAndParsed);

} // namespace net_packet_bench
