// Fuzz entry of the packets other machines send the net layer's transport:
// the input is a run of records (sender byte, then a packet of the machine's
// packet size), each given to the receive of a machine's packet and of the
// parent's, and the rings parsed by the next frame of the transport.
#include <cstdint>
#include <cstring>

#include "host/ovl.h"
#include "m1_fuzz.h"
#include "m1/net_system.h"
#include "m1/ovl.h"
#include "m1/qjl_net.h"
#include "m1/std.h"
#include "m1/ui.h"

using namespace QZ_NS;

namespace {

constexpr u32 kSend = 192;
s32 Yes() { return 1; }
s32 NetId() { return 0; }
s32 Bits() { return 3; }
s32 Update(u32) { return 0; }

u8 g_slot[4096];
void Recv(s32, s32 size, const void *data, void *, NetHandle *) {
  volatile u8 sink = 0;
  if (size > 0 && data) sink = ((const u8 *)data)[size - 1];
  (void)sink;
}
void *Buffer(s32, void *, s32 size) { return size >= 0 && size <= (s32)sizeof g_slot ? g_slot : nullptr; }
NetCommandEntry g_table[4] = {{Recv, nullptr}, {Recv, Buffer}, {nullptr, nullptr}, {Recv, nullptr}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::Heaps();
  PortOvl_Reset();
  QJL_OvlManagerInit(0, 16, 4, 4);
  QJL_HIDInit(0, 0);
  initTableArea(0);
  static NetDev device;
  device = {};
  device.IsRunning = Yes;
  device.IsConnected = Yes;
  device.GetNetId = NetId;
  device.GetConnectBits = Bits;
  device.Update = Update;
  QJL_NetInitParam init{};
  init.commandTable = g_table;
  init.commandCount = 4;
  init.netHeap = 13;
  init.infraredHeap = 15;
  init.maxConnections = 2;
  init.maxSendSize = kSend;
  init.deviceKind = NET_KIND_WIRELESS;
  init.parentCentred = 1;  // both rings are parsed
  init.serviceId = 12;
  QJL_NetInit(&init, nullptr, nullptr);
  if (!QJL_NetGetSys()) return 0;
  QJL_NetGetSys()->device = &device;
  NetSystem_StartWireless(512, 13);
  static u8 packet[kSend];
  for (size_t at = 0; at < size && at < 64 * (kSend + 1); at += kSend + 1) {
    const u32 sender = data[at] % 12;
    const size_t n = size - at - 1 < kSend ? size - at - 1 : kSend;
    std::memset(packet, 0, sizeof packet);
    std::memcpy(packet, data + at + 1, n);
    NetSystem_RecvPacket(sender, packet, kSend);
    NetSystem_RecvServerPacket(sender, packet, kSend);
    NetSystem_Update();
    NetSystem_ClearError();
  }
  // The end runs over frames, as the device stops.
  QJL_NetExit(nullptr);
  for (int f = 0; f < 8 && !QJL_NetIsEnded(); f++) QJL_NetMainWhileWaiting();
  return 0;
}
