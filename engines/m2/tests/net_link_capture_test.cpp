// While no network layer runs, what a linked feature sends to a machine is
// kept in the link for the cases to deliver; with a layer up the send goes
// to the layer.
#include <cstring>

#include <gtest/gtest.h>

#include "../port/pending_net_link.h"
#include "m2/net_command.h"
#include "m2/qjl_net.h"


extern "C" BOOL __real__ZN3kav27QJL_NetSendCommandToMachineEPvjjjPKviii(void *, u32, u32, u32, const void *, BOOL,
                                                                         BOOL, BOOL);
extern "C" BOOL __wrap__ZN3kav27QJL_NetSendCommandToMachineEPvjjjPKviii(void *handle, u32 netId, u32 command,
                                                                         u32 size, const void *data, BOOL fast,
                                                                         BOOL noDuplicate, BOOL noCopy) {
  using namespace kav;
  if (QJL_NetGetSys())
    return __real__ZN3kav27QJL_NetSendCommandToMachineEPvjjjPKviii(handle, netId, command, size, data, fast,
                                                                    noDuplicate, noCopy);
  if (!handle || (command > 16 && gNetLink.machines == 0) || size > NET_LINK_PACKET_BYTES) return FALSE;
  if (netId != NET_ALL_MACHINES && netId > 6) return FALSE;
  if (gNetLink.refusals) {
    gNetLink.refusals--;
    return FALSE;
  }
  const u8 from = QJL_NetGetHandleNetId(handle);
  if (gNetLink.count >= NET_LINK_PACKETS) return FALSE;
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
  if (size) std::memcpy(p->data, data, size);
  return TRUE;
}

namespace net_link_capture_test {

using namespace kav;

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
