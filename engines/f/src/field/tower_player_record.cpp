// The online tower player record, made from the save; the team goes out
// only for the upload or when record mixing's kept team is flagged.
#include "f/tower_player_record.h"

#include <cstring>

#include "f/easy_chat.h"
#include "f/online_tower.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/small_save_blocks.h"
#include "f/trainer_appearance.h"
#include "f/voskel_create.h"

namespace QZ_NS {

namespace {
// Fills one record from the save's trainer data, language and place, easy chat sentences and tower
// record. The common fields come first, then the upload argument decides what value and team hold.
constexpr u32 TEAM_UPLOADED = 1, TEAM_KEPT = 0, KEPT_TEAM_FLAG = 7;
}  // namespace

// The sentence copies below use a literal 8, so a change of size must stop the build.
static_assert(sizeof(EasyChatSentence) == 8, "a sentence's bytes");

void WifiBattleTowerPlayerRecord_Init(SaveData *save, BOOL upload, WifiBattleTowerPlayerRecord *record) {
  // Cleared first, so the team stays zero when the kept team is not flagged.
  std::memset(record, 0, sizeof *record);
  const TrainerInfo *info = (const TrainerInfo *)SaveData_GetTrainerInfo(save);
  const WiFiHistory *history = SaveData_WiFiHistory(save);
  WifiBattleTowerRecord *tower = SaveData_GetWifiBattleTowerRecord(save);

  std::memcpy(record->name, TrainerInfo_Name(info), sizeof record->name);
  record->trainerId = TrainerInfo_ID(info);
  record->gameVersion = gGameVersion;
  record->language = gGameLanguage;
  record->country = (u8)WiFiHistory_GetCountry(history);
  record->region = (u8)WiFiHistory_GetRegion(history);
  // Gender goes into bit 1: gender 1 gives flags 2, gender 0 gives 0.
  record->flags = (u8)((TrainerInfo_Gender(info) & 1) << 1);
  record->trainerClass =
      (u8)Appearance_GetData(TrainerInfo_Gender(info), TrainerInfo_Appearance(info), APPEARANCE_DATA_TRAINER_CLASS);

  for (u32 i = 0; i < 3; i++) std::memcpy(record->sentences[i], FrontierEasyChatMessages_GetSentence(save, i), 8);
  std::memcpy(record->sentence3, FrontierEasyChatMessages_GetSentence(save, 3), 8);

  if (upload) {
    // Here value is the rating score; without upload it is only 0 or 1, telling whether a team
    // follows.
    record->value = WifiBattleTowerRecord_GetRatingScore(tower);
    WifiBattleTowerRecord_GetTeam(tower, TEAM_UPLOADED, record->team);
    return;
  }
  record->value = WifiBattleTowerRecord_UpdateBitFlag(tower, KEPT_TEAM_FLAG, TOWER_OP_READ) ? 1 : 0;
  if (record->value) WifiBattleTowerRecord_GetTeam(tower, TEAM_KEPT, record->team);
}

}  // namespace QZ_NS
