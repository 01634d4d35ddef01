// The field system's small services to the scripts and the facilities:
// the facilities' generator seeded each day from the friend group's value,
// the badges' shine worn down by the days passed, and the tower's partner
// room by its map; the trainer card record another player is sent.
#include "e/script_support.h"

#include <cstring>
#include <initializer_list>

#include "e/coins_card.h"
#include "e/field_app_launchers.h"
#include "e/field_clock.h"
#include "e/field_system.h"
#include "e/friend_groups.h"
#include "e/frontier_save.h"
#include "e/game_stats.h"
#include "e/heap.h"
#include "e/player_data.h"
#include "e/port.h"
#include "e/services.h"
#include "e/system.h"
#include "e/vars_flags.h"
#include "e/voskzuv.h"

namespace QZ_NS {

namespace {
enum : u32 { SHINE_BADGES = 8, SHINE_LOSS_A_DAY = 10, SHINE_MAX = 200 };
} // namespace

u32 FacilityRandom_Step48828125(u32 x) { return x * 48828125u + 1u; }
u32 FacilityRandom_Step1566083941(u32 x) { return x * 1566083941u + 1u; }

void FacilityRandom_SeedDaily(SaveData *save) {
  const u32 daily = sub_0202C7DC(Save_FriendGroup_Get(save));
  sub_0202D638(Save_FrontierData_Get(save), FacilityRandom_Step1566083941(daily));
}

BOOL FieldSystem_MapIsBattleTowerMultiPartnerSelectRoom(FieldSystem *fs) {
  return fs->location->mapId == MAP_TOWER_MULTI_PARTNER_ROOM;
}

// A shine at or past its most can't have come from the game: it is cleared.
void DecayBadgeShine(SaveData *save, s32 days) {
  if (days <= 0) return;
  const PlayerProfile *profile = Save_PlayerData_GetProfile(save);
  u32 *shine = TrainerCard_GetBadgeShininessArr(Save_TrainerCard_Get(save));
  const u32 loss = (u32)days * SHINE_LOSS_A_DAY;
  for (u32 badge = 0; badge < SHINE_BADGES; badge++) {
    if (!PlayerProfile_TestBadgeFlag(profile, badge)) continue;
    const s32 value = (s32)GetShininessOfBadgeI(badge, shine);
    if (value <= 0) {
      SetShininessOfBadgeI(badge, 0, shine);
      continue;
    }
    if (value >= (s32)SHINE_MAX) {
      QJX_AssertFail();
      SetShininessOfBadgeI(badge, 0, shine);
      continue;
    }
    SetShininessOfBadgeI(badge, (u32)value > loss ? (u32)value - loss : 0, shine);
  }
}

namespace {
enum : u32 { CARD_BADGES = 16, CARD_STAR_RECORD = 100, CARD_LINKS_MAX = 999999, CARD_COUNT_MAX = 9999 };
constexpr u16 kStarFlags[] = {241, 388};
constexpr u32 kStarRecords[] = {0, 2, 4, 6, 8};

u32 Sum(GameStats *stats, std::initializer_list<u32> ids, u32 cap) {
  u32 sum = 0;
  for (u32 id : ids) sum += GameStats_GetCapped(stats, id);
  return sum > cap ? cap : sum;
}

u8 Stars(SaveData *save) {
  VarsFlags *flags = Save_VarsFlags_Get(save);
  u8 stars = 0;
  if (CheckGameClearFlag(flags)) stars++;
  if (Voskzuv_NationalZuvIsComplete(Save_Voskzuv_Get(save))) stars++;
  FrontierSave *frontier = Save_Frontier_GetStatic(save);
  for (u32 id : kStarRecords) {
    if (FrontierSave_GetStat(frontier, id, FRONTIER_NO_FRIEND) >= CARD_STAR_RECORD) {
      stars++;
      break;
    }
  }
  for (u16 flag : kStarFlags)
    if (CheckScriptFlag(flags, flag)) stars++;
  return stars;
}

void SetDate(u8 *out, const RTC_Date &date) {
  out[0] = (u8)date.year, out[1] = (u8)date.month, out[2] = (u8)date.day;
}
} // namespace

u16 TrainerCard_CheckValue(const TrainerCardRecord *card) {
  TrainerCardRecord copy = *card;
  copy.check = copy.arrival = 0;
  const u8 *bytes = reinterpret_cast<const u8 *>(&copy);
  u16 value = 0;
  for (u32 i = 0; i < sizeof(copy); i += 2) value ^= (u16)(bytes[i] | bytes[i + 1] << 8);
  return value;
}

void TrainerCard_BuildRecord(u32 flag, u32 playTime, u32 byte2, u32 byte5, FieldSystem *fs, void *out) {
  auto *card = static_cast<TrainerCardRecord *>(out);
  SaveData *save = fs->saveData;
  const PlayerProfile *profile = Save_PlayerData_GetProfile(save);
  auto *time = static_cast<PlayTime *>(Save_PlayerData_GetIGTAddr(save));
  VarsFlags *flags = Save_VarsFlags_Get(save);
  void *cardSave = Save_TrainerCard_Get(save);
  GameStats *stats = Save_GameStats_Get(save);
  std::memset(card, 0, sizeof(*card));
  card->edition = gGameVersion;
  card->language = (u8)PlayerProfile_GetLanguage(profile);
  card->byte2 = (u8)byte2;
  card->stars = Stars(save);
  card->flags = (u8)((flag ? CARD_FLAG_ARG : 0) | (playTime ? CARD_FLAG_PLAY_TIME : 0) |
                     (PlayerProfile_GetTrainerGender(profile) ? CARD_FLAG_FEMALE : 0) |
                     (CheckGotVoskzuv(flags) ? CARD_FLAG_INDEX : 0) |
                     (TrainerCard_SignatureExists(cardSave) ? CARD_FLAG_SIGNATURE : 0));
  card->byte5 = (u8)byte5;
  for (u32 b = 0; b < CARD_BADGES; b++)
    if (PlayerProfile_TestBadgeFlag(profile, b)) card->badges |= (u16)(1u << b);
  std::memcpy(card->name, PlayerProfile_GetNamePtr(profile), sizeof(card->name));
  if (playTime) std::memcpy(card->playTimeRef, &time, sizeof(time));
  card->money = PlayerProfile_GetMoney(profile);
  card->owned = Voskzuv_CountZuvOwned(Save_Voskzuv_Get(save));
  card->score = GameStats_GetScore(stats);
  card->trainerId = PlayerProfile_GetTrainerID_VisibleHalf(profile);
  card->hours = (u16)GetIGTHours(time);
  card->minutes = (u8)GetIGTMinutes(time);
  RTC_Date date;
  RTC_Time clock;
  FieldSystem_GetSaveStartTime(fs, &date, &clock);
  SetDate(card->startDate, date);
  if (CheckGameClearFlag(flags)) {
    FieldSystem_GetGameClearTime(fs, &date, &clock);
    SetDate(card->clearDate, date);
    card->clearHours = (u16)clock.hour;
    card->clearMinutes = (u8)clock.minute;
  }
  card->linkTotal = Sum(stats, {92, 20, 25, 21, 26, 33}, CARD_LINKS_MAX);
  card->linkBattles = Sum(stats, {22, 27}, CARD_COUNT_MAX);
  card->linkTrades = Sum(stats, {23, 28}, CARD_COUNT_MAX);
  std::memcpy(card->signature, TrainerCard_GetSignature(cardSave), sizeof(card->signature));
  card->check = TrainerCard_CheckValue(card);
  card->arrival = 0;
}

void *TrainerCard_NewRecord(u32 heapId) {
  void *card = Heap_Alloc(heapId, sizeof(TrainerCardRecord));
  if (card) std::memset(card, 0, sizeof(TrainerCardRecord));
  return card;
}

void TrainerCard_FreeRecord(void *card) { Heap_Free(card); }

} // namespace QZ_NS
