// Fuzz entry of the packets another machine sends the network layer: the
// input is a run of records (sender byte, then a packet of the machine's
// packet size), each given to the receive handlers of machines and of the
// parent's shared packet, and the rings read out after each.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/key.h"
#include "m2/net_layer.h"
#include "m2/net_ldata.h"
#include "m2/net_packet.h"
#include "m2/ovl.h"
#include "m2/qjl_net.h"
#include "m2/random.h"

using namespace QZ_NS;

namespace {

constexpr u32 kSend = 192;
BOOL Yes() { return TRUE; }
s32 NetId() { return 0; }
u32 Bits() { return 3; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::NetBase();
  static NetDev device;
  device = {};
  device.IsRunning = Yes;
  device.IsConnected = Yes;
  device.GetNetId = NetId;
  device.GetConnectBits = Bits;
  QJL_NetInitData init;
  init.baseHeap = 0;
  init.netHeap = 90;
  init.maxConnect = 2;
  init.maxSendSize = kSend;
  init.kind = NET_KIND_WIRELESS;
  init.gameCommandBase = 50;
  QJL_NetInit(&init, nullptr, nullptr);
  if (!QJL_NetGetSys()) return 0;
  QJL_NetGetSys()->device = &device;
  NetSystem_StartWireless(NET_REQUEST_SIZE, 90);
  // Large-data slots of 100 bytes for every sender, and a changeover's
  // address list, so their commands reach real receivers.
  static u8 slots[8][100];
  NetLdata_Init(0, 1);
  for (u32 i = 0; i < 8; i++) NetLdata_SetRecvBuffer(sizeof slots[i], i, 0, slots[i]);
  QJL_NetInitData changeover = init;
  NetIw_Start(&changeover, nullptr);
  static u8 packet[kSend];
  for (size_t at = 0; at < size && at < 64 * (kSend + 1); at += kSend + 1) {
    const u32 sender = data[at] % 12;
    const size_t n = size - at - 1 < kSend ? size - at - 1 : kSend;
    std::memset(packet, 0, sizeof packet);
    std::memcpy(packet, data + at + 1, n);
    NetSystem_RecvPacket(sender, packet, kSend);
    NetSystem_RecvServerPacket(sender, packet, kSend);
    NetSystem_ReadRecvRings();
    NetSystem_ReadServerRing();
    NetSystem_ClearError();
  }
  NetLdata_Exit();
  NetIw_Free();
  // The end runs over frames, as the device stops.
  QJL_NetExit(nullptr);
  for (int f = 0; f < 8 && !QJL_NetIsEnded(); f++) QJL_NetMainWhileWaiting();
  return 0;
}
