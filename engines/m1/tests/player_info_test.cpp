// Trainer info, the trainer data block and the trainer card's game info,
// over the save of the game's start-up.
#include <cstring>

#include "creature_test.h"
#include "m1/player_info.h"
#include "m1/save_control.h"
#include "m1/strbuf.h"

using namespace QZ_NS;

namespace m1_player_info_test {

// Adds nothing to NewSaveTest, whose save_ both tests read and change.
class TrainerInfo : public m1test::NewSaveTest {};

TEST_F(TrainerInfo, ANewSavesTrainerDataAndCard) {
  const PlayerInfo *info = SaveControl_GetPlayerInfo(save_);
  EXPECT_EQ(info->language, 2);
  EXPECT_EQ(PlayerInfo_GetVersion(info), 21u);
  EXPECT_TRUE(PlayerInfo_IsNameEmpty(info));
  EXPECT_FALSE(TrainerDataSave_IsIntroSave(save_));
  TrainerGameInfo *card = getTrainerGameInfoAddress(save_);
  // The three survey questions start at 255, not 0, so a zero-filled card would fail here.
  for (u32 q = 0; q < 3; q++) EXPECT_EQ(TrainerGameInfo_GetSurveyQuestion(card, q), 255u);
  EXPECT_EQ(getCash(card), 0u);
  // Markers past the nine areas are never set; their counter is the first's.
  TrainerDataSave_SetMarker(save_, 9);
  EXPECT_FALSE(TrainerDataSave_IsMarkerSet(save_, 9));
  TrainerDataSave_SetMarker(save_, 8);
  // Area 8 is the last valid index, so together with 9 above it pins both sides of the limit.
  EXPECT_TRUE(TrainerDataSave_IsMarkerSet(save_, 8));
  EXPECT_EQ(TrainerDataSave_GetExtraSaveCount(save_, 12), TrainerDataSave_GetExtraSaveCount(save_, 0));
}

TEST_F(TrainerInfo, FieldsAndTheirLimits) {
  TrainerGameInfo *card = getTrainerGameInfoAddress(save_);
  struct Money {
    u32 before, add, sub, after;
  } money[] = {{5, 10000000, 0, 9999999}, {9999000, 5000, 0, 9999999}, {100, 0, 101, 0}, {100, 50, 20, 130}};
  // Each row sets the money directly, adds, then subtracts. 9999000 + 5000 would be 10004000 and
  // stops at 9999999; 100 - 101 stops at 0 instead of wrapping; 100 + 50 - 20 gives 130.
  for (const Money &m : money) {
    card->money = m.before;
    addCashToTotal(card, m.add);
    EXPECT_EQ(subCashFromTotal(card, m.sub), m.after) << m.before;
  }
  // One below the cap: the first increment reaches 99999 and the second must leave it there.
  card->thanked = 99998;
  EXPECT_EQ(TrainerGameInfo_IncThankedCount(card), 99999u);
  EXPECT_EQ(TrainerGameInfo_IncThankedCount(card), 99999u);
  TrainerGameInfo_SetSurveyCount(card, 1, 65000);
  // 65000 + 1000 is 66000, past a u16. The count saturates at 65535, where a plain u16 addition
  // would wrap to 464.
  TrainerGameInfo_AddSurveyCount(card, 1, 1000);
  EXPECT_EQ(TrainerGameInfo_GetSurveyCount(card, 1), 65535u);
  addBadge(card, 0);
  addBadge(card, 7);
  EXPECT_EQ(getBadgeCount(card), 2u);
  EXPECT_TRUE(isBadgeObtained(card, 7));
  SetFaveVoskelData(card, 493, 5, 1, 1);
  u32 species, form, flag, sex;
  GetFaveVoskelData(card, &species, &form, &flag, &sex);
  EXPECT_EQ(species, 493u);
  EXPECT_EQ(form, 5u);
  EXPECT_EQ(flag, 1u);
  EXPECT_EQ(sex, 1u);
  TrainerGameInfo_SetQuorrinHighScore(card, 0x1FFFFFFF);
  TrainerGameInfo_SetQuorrinResult(card, 9);
  // The score keeps 28 bits, so 0x1FFFFFFF reads back as 0x0FFFFFFF. It is read after the result
  // is set, which shows that storing the result leaves the score alone.
  EXPECT_EQ(TrainerGameInfo_GetQuorrinHighScore(card), 0x0FFFFFFFu);
  EXPECT_EQ(TrainerGameInfo_GetQuorrinResult(card), 9u);
  TrainerGameInfo_AddStartMenuItemFlags(card, 2, 3);
  // Each menu item has two bits, so the value 3 for item 2 lands in bits 4-5: 3 << 4 is 0x30.
  EXPECT_EQ(TrainerGameInfo_GetStartMenuFlags(card), 0x30u);
  // This value needs 33 bits, so it would come back changed if the seconds were cut to a u32.
  setSecondsCurrentTimeInTrainerCard(card, 0x123456789ull);
  EXPECT_EQ(getSecondsFromTrainerCardData(card), 0x123456789ull);
  TrainerCard_SetHallOfFameMinutes(card, 10);
  TrainerGameInfo_SubHallOfFameMinutes(card, 20);
  EXPECT_EQ(TrainerCard_GetHallOfFameMinutes(card), 0u);
  EXPECT_EQ(getOneShotDRKeyFromSave(card, 8), 0u);
  PlayerInfo *info = SaveControl_GetPlayerInfo(save_);
  PlayerInfo_InitProfileId(info, 7);
  // An id already present is kept, so the 9 changes nothing.
  PlayerInfo_InitProfileId(info, 9);
  EXPECT_EQ(PlayerInfo_GetProfileId(info), 7u);
  QJL_StrBuf *name = QJL_StrBufCreate(16, 0);
  // Nine letters and the terminator, two letters more than a trainer name can hold.
  const u16 longName[12] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 0xFFFF};
  QJL_StrBufLoadString(name, longName);
  copyTrainerNameFromStrbuf(info, name);
  EXPECT_EQ(info->name[6], 'G');
  EXPECT_EQ(info->name[7], 0xFFFF);  // seven characters and the end
  QJL_StrBuf *copy = copyTrainerNameToNewStrbuf(info, 0);
  EXPECT_EQ(QJL_StrBufGetCharCount(copy), 7u);
  QJL_StrBufFree(copy);
  QJL_StrBufFree(name);
}

} // namespace m1_player_info_test
