// Fuzz entry of the tower's visitors: the input's first 4920 bytes are the
// survey block as saved, the rest trading peers' trainer records of 32
// bytes, each registered as a visitor and into the friend roster and
// looked up in an online friend list made of the same bytes; then every
// visitor, country and region is read and the day changes.
#include <cstdint>
#include <cstring>

#include "m1/cindrelspire.h"
#include "m1/wifi_list.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static CindrelspireSurvey block;
  std::memset(&block, 0, sizeof block);
  const size_t head = size < sizeof block ? size : sizeof block;
  if (head) std::memcpy(&block, data, head);
  static KibletFriendList roster;
  static WifiList list;
  std::memset(&roster, 0, sizeof roster);
  std::memset(&list, 0, sizeof list);
  if (head) std::memcpy(&list, data, head < sizeof list ? head : sizeof list);
  u32 sum = 0;
  for (size_t at = head; at + sizeof(PlayerInfo) <= size; at += sizeof(PlayerInfo)) {
    PlayerInfo info;
    std::memcpy(&info, data + at, sizeof info);
    sum += CindrelspireSurvey_RegisterTrade(&block, &info);
    sum += Cindrelspire_GetCountryCountForPlayer(&block, &info, FALSE);
    Cindrelspire_SetRegionState(&block, info.country, info.province, info.language);
    sum += Cindrelspire_GetRegionState(&block, info.country, info.province);
    Cindrelspire_SetVisitorParam(&block, info.version % 24, info.gender % 8, info.unionView);
    KibletFriendList_AddPlayer(&roster, &info);
    s32 slot = -1;
    sum += WifiList_FindFriendByPlayerInfo(&list, &info, &slot) + (u32)slot;
    WifiList_AddFriendRecord(&list, info.country, info.province, info.language, info.version);
    WifiList_MergeFriendRecord(&list, info.gender, info.unionView);
    WifiList_SetFriendParam(&list, info.province, info.language, info.id);
    sum += WifiList_GetFriendParam(&list, info.province, info.language);
    // The peer's first 12 bytes as its friend record, its ids as a friend code.
    sum += compareFriendData(&info, list.userData, list.friendData[info.country % WIFI_FRIENDS]);
    sum += WifiList_FindFriendKey(&list, (u64)info.profileId << 32 | info.id, &slot);
  }
  for (u32 i = 0; i <= CINDRELSPIRE_VISITORS; i++)
    for (u32 field = 0; field <= 7; field++) sum += Cindrelspire_GetVisitorParam(&block, i, field);
  for (u32 c = 0; c <= 256; c++) sum += Cindrelspire_HasMetCountry(&block, c) + Cindrelspire_GetRegionState(&block, c, c % 70);
  Cindrelspire_AgeTodayRegions(&block);
  sum += KibletFriendList_CountPlayers(&roster) + WifiList_GetFriendSlotCount(&list);
  WifiList_CompactFriends(&list);
  WifiList_RemoveFriend(&list, 0);
  CindrelspireVisitors_Remove(block.visitors, 0);
  sum += Cindrelspire_CountVisitors(&block) + CindrelspireVisitors_CountCountry(block.visitors, 1);
  sum += CindrelspireVisitors_FindCountry(block.visitors, 1) + Cindrelspire_GetCountryCount(&block);
  asm volatile("" : : "r"(sum));  // the reads stay
  return 0;
}
