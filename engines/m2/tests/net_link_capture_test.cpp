// While no network layer runs, what a linked feature sends to a machine is
// kept in the link for the cases to deliver, the handles are places, the
// link says how many machines are negotiated and every timing point is
// reached at once (the points asked for are kept); with a layer up each call
// goes to the layer.
#include <cstring>

#include <gtest/gtest.h>

#include "../port/pending_net_link.h"
#include "m2/net_command.h"
#include "m2/qjl_net.h"


extern "C" BOOL __real__ZN3kav27QJL_NetSendCommandToMachineEPvjjjPKviii(void *, u32, u32, u32, const void *, BOOL,
                                                                         BOOL, BOOL);
// The checks run from the arguments to the scripted refusals and then to the room left, so a send
// with bad arguments does not use up a refusal. Nothing can fail once a packet's place is taken.
extern "C" BOOL __wrap__ZN3kav27QJL_NetSendCommandToMachineEPvjjjPKviii(void *handle, u32 netId, u32 command,
                                                                         u32 size, const void *data, BOOL fast,
                                                                         BOOL noDuplicate, BOOL noCopy) {
  using namespace kav;
  if (QJL_NetGetSys())
    return __real__ZN3kav27QJL_NetSendCommandToMachineEPvjjjPKviii(handle, netId, command, size, data, fast,
                                                                    noDuplicate, noCopy);
  // Commands up to 16 are kept even when no machine is negotiated. Command 40 is refused until
  // machines is set.
  if (!handle || (command > 16 && gNetLink.machines == 0) || size > NET_LINK_PACKET_BYTES) return FALSE;
  if (netId != NET_ALL_MACHINES && netId > 6) return FALSE;
  if (gNetLink.refusals) {
    gNetLink.refusals--;
    return FALSE;
  }
  const u8 from = QJL_NetGetHandleNetId(handle);
  if (gNetLink.count >= NET_LINK_PACKETS) return FALSE;
  // A duplicate is the same sender and command. Receiver and contents are not compared, so a
  // second send to another machine is refused too.
  for (u32 i = 0; noDuplicate && i < gNetLink.count; i++)
    if (gNetLink.packets[i].from == from && gNetLink.packets[i].command == command) return FALSE;
  NetLinkPacket *p = &gNetLink.packets[gNetLink.count++];
  p->from = from;
  p->to = (u8)netId;
  p->command = (u16)command;
  p->size = size;
  p->options[0] = (u32)fast;
  p->options[1] = (u32)noDuplicate;
  p->options[2] = (u32)noCopy;
  // The bytes are copied even when noCopy is set, so the caller may reuse its buffer. The size was
  // bounded above, and a size of 0 may come with a null pointer.
  if (size) std::memcpy(p->data, data, size);
  return TRUE;
}

// The handles of machines 0-8 while no layer runs: a handle is known by its place.
static u8 sPlaces[9];

extern "C" void *__real__ZN3kav13NetHandle_GetEj(u32);
// Machine 3 gets the address of sPlaces[3], and any number from 9 up gets null. The bytes
// themselves are never read.
extern "C" void *__wrap__ZN3kav13NetHandle_GetEj(u32 netId) {
  if (kav::QJL_NetGetSys()) return __real__ZN3kav13NetHandle_GetEj(netId);
  return netId < sizeof sPlaces ? &sPlaces[netId] : nullptr;
}
extern "C" u8 __real__ZN3kav18NetHandle_GetNetIdEPv(void *);
extern "C" u8 __wrap__ZN3kav18NetHandle_GetNetIdEPv(void *handle) {
  const u8 *h = (const u8 *)handle;
  if (kav::QJL_NetGetSys()) return __real__ZN3kav18NetHandle_GetNetIdEPv(handle);
  // Null or a foreign pointer gives 0, which cannot be told from machine 0's handle.
  return h >= sPlaces && h < sPlaces + sizeof sPlaces ? (u8)(h - sPlaces) : 0;
}
extern "C" u32 __real__ZN3kav25NetHandle_CountNegotiatedEv();
extern "C" u32 __wrap__ZN3kav25NetHandle_CountNegotiatedEv() {
  if (kav::QJL_NetGetSys()) return __real__ZN3kav25NetHandle_CountNegotiatedEv();
  return kav::gNetLink.machines;
}
extern "C" BOOL __real__ZN3kav22NetHandle_IsNegotiatedEPv(void *);
extern "C" BOOL __wrap__ZN3kav22NetHandle_IsNegotiatedEPv(void *handle) {
  if (kav::QJL_NetGetSys()) return __real__ZN3kav22NetHandle_IsNegotiatedEPv(handle);
  const u8 *h = (const u8 *)handle;
  // Each bit of gone takes one machine out: a value of 4 makes machine 2 count as not negotiated
  // while the others stay. A handle outside the table has no such bit and depends on machines
  // alone.
  const bool gone = h >= sPlaces && h < sPlaces + sizeof sPlaces && (kav::gNetLink.gone >> (h - sPlaces) & 1);
  return handle && kav::gNetLink.machines != 0 && !gone;
}
extern "C" BOOL __real__ZN3kav22NetHandle_IsTimingRecvEPvj(void *, u32);
extern "C" BOOL __wrap__ZN3kav22NetHandle_IsTimingRecvEPvj(void *handle, u32 number) {
  if (kav::QJL_NetGetSys()) return __real__ZN3kav22NetHandle_IsTimingRecvEPvj(handle, number);
  return TRUE;
}
extern "C" void __real__ZN3kav34NetHandle_SendTimingPairToMachinesEPvjjj(void *, u32, u32, u32);
extern "C" void __wrap__ZN3kav34NetHandle_SendTimingPairToMachinesEPvjjj(void *handle, u32 number,
                                                                          u32 pair, u32 mask) {
  if (kav::QJL_NetGetSys()) return __real__ZN3kav34NetHandle_SendTimingPairToMachinesEPvjjj(handle, number, pair, mask);
  // The points share one 32-bit mask, so number 5 sets 0x20. Shifting by 32 or more would be
  // undefined, so higher numbers are dropped, and pair and mask are not kept.
  if (number < 32) kav::gNetLink.timings |= 1u << number;
}

namespace net_link_capture_test {

using namespace kav;

// The link is global, so it is emptied before and after. Command 40 lies above 16 and needs
// machines to be nonzero, and the sender 1 comes from the handle's place.
TEST(NetLinkCapture, KeepsSendsWhileNoLayerRuns) {
  gNetLink = {};
  gNetLink.machines = 2;
  const u8 bytes[3] = {1, 2, 3};
  EXPECT_TRUE(QJL_NetSendCommandToMachine(NetHandle_Get(1), 0, 40, sizeof bytes, bytes, FALSE, FALSE, TRUE));
  ASSERT_EQ(gNetLink.count, 1u);
  EXPECT_EQ(gNetLink.packets[0].from, 1);
  EXPECT_EQ(gNetLink.packets[0].options[2], 1u);
  gNetLink = {};
}

} // namespace net_link_capture_test
