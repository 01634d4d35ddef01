// The link's packet handling over any bytes from a peer: byte 0 picks the
// link's state (bit 0: host or client), the channel (bit 1) and whether this
// instance is a parent (bit 2); byte 1 the sender's slot; the rest is the
// packet. The list stays within its bounds whatever arrives.
#include <cstring>

#include "frontend/sim_net.h"
#include "testsupport/capture.h"
#include "testsupport/fuzz_check.h"
#include "wm/wm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool once = [] {
    SIM_Net_Init();
    SIM_Net_SetHexLog(0);
    return true;
  }();
  (void)once;
  if (size < 2 || size > 8192) return 0;
  QuietStdout quiet;
  SIM_Net_SetStateForTest((data[0] & 1) ? SIM_NET_STATE_CLIENT : SIM_NET_STATE_HOST);
  SIM_Net_SetMPState((data[0] & 4) ? SIM_NET_MP_PARENT : SIM_NET_MP_CHILD);
  SIM_NetPlayer peer = {};
  peer.id = 1;
  peer.status = SIM_NET_STATUS_CLIENT;
  peer.mpState = (data[0] & 4) ? SIM_NET_MP_CHILD : SIM_NET_MP_PARENT;
  SIM_Net_SetPlayerForTest(1, &peer);
  const int slot = data[1] % 17 == 16 ? -1 : data[1] % 17;
  SIM_Net_HandlePacketForTest(slot, (data[0] & 2) ? 1 : 0, data + 2, size - 2);
  QZ_FUZZ_CHECK(SIM_Net_GetPlayerCount() <= SIM_NET_MAX_PLAYERS);
  SIM_NetPlayer list[SIM_NET_MAX_PLAYERS];
  QZ_FUZZ_CHECK(SIM_Net_GetPlayerList(list));
  for (u32 i = 0; i < SIM_NET_MAX_PLAYERS; i++) {
    QZ_FUZZ_CHECK(list[i].name[sizeof list[i].name - 1] == 0);
    QZ_FUZZ_CHECK((list[i].userInfoLength & 0xFF) <= WM_GAMEINFO_USER_MAX);
  }
  alignas(8) static u8 desc[SIM_NET_MAX_PLAYERS][WM_BSS_DESC_SIZE];
  QZ_FUZZ_CHECK(SIM_Net_Scan(desc) <= (int)SIM_NET_MAX_PLAYERS);
  return 0;
}
