// Fuzz entry of what the online library hands the matching wrapper from the
// other machine: the input is a run of records (net id byte, a 16-bit
// length, then that many packet bytes, cut at the input's end), each given
// to the wrapper's receive callback as the library would, with a
// deleted-friend notice from the record's first bytes and a frame of the
// wrapper after each.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/key.h"
#include "m2/ovl.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/wifi_list.h"
#include "m2/xnc_rap.h"
#include "m2/xnc_rap_common.h"

using namespace QZ_NS;

namespace {

u32 gSum;
BOOL Read(u32 netId, const void *data, u32 size) {
  for (u32 i = 0; i < size; i++) gSum += ((const u8 *)data)[i] + netId;
  return TRUE;
}
void Deleted(s32 deleted, s32 source, void *) { gSum += (u32)(deleted * 32 + source); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::NetBase();
  QJL_NetInitData init;
  init.baseHeap = 0;
  init.netHeap = 90;
  init.wifiHeap = 91;
  init.wifiHeapSize = 0x20000;
  init.maxConnect = 2;
  init.maxSendSize = 64;
  init.kind = NET_KIND_WIFI;
  init.friendListCallback = (void *)Deleted;
  QJL_NetInit(&init, nullptr, nullptr);
  if (!QJL_NetGetSys()) return 0;
  static WifiList list;
  std::memset(&list, 0, sizeof list);
  XNCRapCommon_ResetUserData(list.userData);
  XNCRapCommon_Create(91, 0x10000);
  XNCRap_Init(list.userData, list.friends);
  XNCRap_SetRecvFuncs(Read, Read);
  static u8 packet[0x10000];
  for (size_t at = 0; at + 3 <= size;) {
    const u8 aid = data[at];
    size_t n = (size_t)data[at + 1] | (size_t)data[at + 2] << 8;
    at += 3;
    if (n > size - at) n = size - at;
    std::memcpy(packet, data + at, n);
    at += n;
    XNCRap_RecvCallback(aid, packet, (s32)n, nullptr);
    if (n >= 2) XNCRap_FriendDeletedCallback((s8)packet[0], (s8)packet[1], nullptr);
    XNCRap_Process(0);
  }
  XNCRap_Shutdown();
  XNCRapCommon_Delete();
  QJL_NetExit(nullptr);
  for (int f = 0; f < 8 && !QJL_NetIsEnded(); f++) QJL_NetMainWhileWaiting();
  return 0;
}
