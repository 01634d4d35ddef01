// Every block of the game set through its own operations, as the whole-game
// save's cases and benchmark need them: the facilities, a roster friend, a
// ranking and a photo merged from others, coins, the globe, the notice
// address, the phone book and a map marking, the safari zone and a drink
// blended over steps; and one hall of fame entry. Called on the game thread with the engine started.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "romfix/fsavefix.h"
#include "rtc/rtc.h"
#include "xnc/xnc_offline.h"

#include "e/battle_recording.h"
#include "e/coins_card.h"
#include "e/fashion_data.h"
#include "e/friend_groups.h"
#include "e/friend_roster.h"
#include "e/frontier_save.h"
#include "e/fruit_drinks.h"
#include "e/hall_of_fame.h"
#include "e/heap.h"
#include "e/map_markings.h"
#include "e/notice_plaza.h"
#include "e/player_data.h"
#include "e/safari_zone.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/voskgear_save.h"
#include "e/wifi_history.h"
#include "e/party.h"

namespace etest {

inline void FillEveryBlock() {
  using namespace QZ_NS;
  SaveData *save = SaveData_Get();
  u32 status;
  sub_0202FBF0(save, 3, &status);
  sub_02030260(0, 7, 0x77);
  sub_02031108(Save_Frontier_GetStatic(save), 3, FRONTIER_NO_FRIEND, 321);
  FriendRoster *roster = sub_0202C6F4(save);
  XNC_CreateFriendKeyToken(sub_0202C23C(roster, 0), 777);
  sub_0202C4F0(roster, 0, 2, 1, 1);
  std::vector<romfix::Bytes> mixing = {romfix::FRankingsRecord(0, {0x51}, {400, 300})};
  RankingsMixing *mixed = reinterpret_cast<RankingsMixing *>(mixing[0].data());
  Save_UpdateRankingsFromMixing(save, 1, 1, &mixed, 3);
  FashionPhoto photo;
  std::memset(&photo, 0, sizeof photo);
  photo.marker = FASHION_PHOTO_HELD, photo.vren.name[0] = 0xFFFF, photo.vren.nickname[0] = 0xFFFF;
  const FashionPhoto *photos[] = {&photo};
  sub_0202BF80(1, 1, Save_FashionData_Get(save), photos);
  Coins_Add(Save_PlayerData_GetCoinsAddr(save), 4990);
  WiFiHistory_SetPlayerGlobeInfo(Save_WiFiHistory_Get(save), 20, 1);
  sub_0203175C(save, "player@example");
  SaveVoskgear *gear = SaveData_Voskgear_Get(save);
  SaveVoskgear_RegisterPhoneNumber(gear, 12);
  MapMarkingsRAM marking;
  MapMarkingsRAM_Reset(&marking);
  marking.mapId = 112, marking.icons[1] = 4, marking.words[0] = 7;
  MapMarkingsSaveArray_CopyEntryFromRAM(SaveVoskgear_GetMapMarkingsArray(gear), &marking, 3, TRUE);
  sub_0202F5F8(Save_SafariZone_Get(save), 1);
  SkabrubelBox *box = Save_SkabrubelBox_Get(save);
  SkabrubelBox_GiveSkabrubel(box, 2, 1);
  sub_02031C30(box, 2, 100);
  sub_02032058(box, 250);
}

// A hall of fame entry (the first one started when there is none): what
// writing its chunk and the main save gave.
inline std::uint32_t EnterHallOfFame() {
  using namespace QZ_NS;
  u32 result;
  HallOfFame *hof = static_cast<HallOfFame *>(LoadHallOfFame(SaveData_Get(), 3, &result));
  if (result != 1) Save_HOF_Init(hof);
  const RTC_Date date = {10, 4, 2, 0};
  Save_HOF_RecordParty(hof, SaveArray_Party_Get(SaveData_Get()), &date);
  const u32 written = SaveHallOfFame(SaveData_Get(), hof);
  Heap_Free(hof);
  return written;
}

} // namespace etest
