// Fuzz entry of the friend roster's save blocks: the input is cut into the
// online friend list (block 30), the list of trainers met (block 31), a
// friend record and a video-call beacon (the rest zero), and every reader
// and change runs over them.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/beacon_status.h"
#include "m2/strbuf.h"
#include "m2/wifi_list.h"

using namespace QZ_NS;

namespace {

struct Input {
  WifiList list;
  KibletFriendList met;
  u8 friendData[WIFILIST_FRIEND_DATA_SIZE];
  u8 beacon[CVRD_BEACON_SIZE];
  u8 own[CVRD_MAC_SIZE];
  u32 slots[4];
  u64 key;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  static Input in;
  std::memset(&in, 0, sizeof in);
  if (size) std::memcpy(&in, data, size < sizeof in ? size : sizeof in);
  WifiList *l = &in.list;

  QJL_StrBuf *name = QJL_StrBufCreate(32, 0);
  for (u32 slot = 0; slot <= WIFILIST_FRIEND_MAX + 1; slot++) {
    for (u32 p = 0; p <= 10; p++) WifiList_GetFriendParam(l, slot, p);
    WifiList_LoadFriendName(l, slot, name);
    WifiList_IsFriendValid(l, slot);
  }
  WifiList_CountFriends(l);
  WifiList_GetFriendSlotCount(l);
  s32 found;
  WifiList_FindFriendKey(l, in.key, &found);
  u32 at;
  WifiList_FindFriend(l, nullptr, in.slots[0], in.slots[1] & 3, &at);
  WifiList_HasValidProfile(l);
  WifiList_GetMyGSID(l);
  CvrdBeacon_IsFriendInvite(in.beacon, l, in.own);
  CvrdBeacon_GetTrainerID(in.beacon);
  WifiList_AddFriendRecord(l, in.slots[0], in.slots[1], in.slots[2], in.slots[3]);
  WifiList_MergeFriendRecord(l, in.slots[1], in.slots[2]);
  WifiList_SetFriendParam(l, in.slots[3], in.slots[0] % 12, in.slots[1]);
  WifiList_StoreFriendName(l, in.slots[2], name);
  WifiList_RemoveFriend(l, in.slots[3]);
  WifiList_CompactFriends(l);
  QJL_StrBufFree(name);

  KibletFriendList *m = &in.met;
  KibletFriendList_CountPlayers(m);
  KibletFriendList_GetTradeCount(m);
  for (u32 i = 0; i <= KIBLET_PLAYER_MAX; i++) {
    KibletFriendList_GetPlayerId(m, i);
    KibletFriendList_GetPlayer(m, i);
  }
  KibletFriendList_FindPlayer(m, in.slots[0]);
  PlayerInfo sender;
  std::memcpy(&sender, in.beacon, sizeof sender);
  KibletFriendList_AddPlayer(m, &sender);
  KibletFriendList_IncrementTradeCount(m);
  return 0;
}
