// A two-machine link for the network layer's cases, on a loopback device:
// this machine is the parent (machine 0) and gets its own packet back;
// machine 1 is a peer whose packets a case crafts with the kit's writer.
#pragma once
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/ovl.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "net_test_table.h"
#include "romfix/romfix.h"

namespace netloop {

using namespace QZ_NS;

constexpr HeapID kNetHeap = 90;
constexpr u32 kSend = 192;

struct Air {
  romfix::Bytes own, peer;
  u8 peerSequence;
};
inline Air gAir;
inline NetDev gDevice;

inline BOOL Yes() { return TRUE; }
inline u32 Bits() { return 3; }
inline s32 NetId() { return 0; }
inline BOOL Step(void *own) {
  gAir.own.assign((const u8 *)own, (const u8 *)own + kSend);
  return TRUE;
}
inline void *RecvData(u32 i) {
  if (i == 0) return gAir.own.data();
  return gAir.peer.empty() ? nullptr : gAir.peer.data();
}

// One frame of the layer, with the peer's packet (if any) on the air.
inline void Frame(const romfix::Bytes &peer = {}) {
  gAir.peer = peer;
  QJL_NetMainWhileWaiting();
}
// A packet from machine 1 carrying `stream`.
inline romfix::Bytes Peer(const romfix::Bytes &stream) {
  return romfix::NetPacket(kSend, stream, ++gAir.peerSequence, 1, 3);
}

// The layer up over the loopback device with the kit's command table, past
// the device's start; `services`: first make what the layer's start needs
// (a fixture that made them already passes false).
inline void StartLink(bool services = true) {
  if (services) {
    QJL_OvlManagerInit(0, 20, 4, 4);
    initTableArea(0);
    QJL_HIDInit(0, 0);
  }
  m2kit::gNetTestTable = {};
  gAir = {};
  gDevice = {};
  gDevice.IsRunning = Yes;
  gDevice.IsConnected = Yes;
  gDevice.IsDataSharing = Yes;
  gDevice.StepDataSharing = Step;
  gDevice.GetRecvData = RecvData;
  gDevice.GetConnectBits = Bits;
  gDevice.GetNetId = NetId;
  QJL_NetInitData init = m2kit::NetTestInit(kNetHeap, kSend);
  QJL_NetInit(&init, nullptr, nullptr);
  if (!QJL_NetGetSys()) return;
  QJL_NetGetSys()->device = &gDevice;
  NetSystem_StartWireless(NET_REQUEST_SIZE, kNetHeap);
  Frame();
}

inline void Frames(u32 n) {
  for (u32 i = 0; i < n; i++) Frame();
}

// Both machines negotiated: this one's request, then machine 1's record.
inline void Negotiate() {
  for (int i = 0; i < 3; i++) NetHandle_SendNegotiation();
  Frames(3);
  romfix::Bytes record(16, 0);
  for (u32 i = 0; i < 6; i++) record[6 + i] = (u8)(0xA0 + i);
  record[12] = 1, record[13] = 1, record[14] = 50, record[15] = 50;
  Frame(Peer(romfix::NetCommand(4, 255, record)));
  Frames(3);
}

// The link up and both machines negotiated; false when either failed.
inline bool StartPair() {
  StartLink(false);
  if (!QJL_NetGetSys()) return false;
  Negotiate();
  return NetHandle_CountNegotiated() == 2;
}

// The layer shut down; false when it did not end.
inline bool StopLink() {
  QJL_NetExit(nullptr);
  for (u32 f = 0; f < 8 && !QJL_NetIsEnded(); f++) Frame();
  return QJL_NetIsEnded();
}

} // namespace netloop
