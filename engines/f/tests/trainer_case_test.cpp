// The trainer case filled from the save: the completion left out of an
// unfinished game, the link counts capped in the case only, a badge not
// held keeping its polish, the checksum, the stars and the polish saved.
#include <cstring>

#include "f/battle_frontier.h"
#include "f/game_records.h"
#include "f/player.h"
#include "f/small_save_blocks.h"
#include "f/system_flags.h"
#include "f/trainer_card.h"
#include "f/vars_flags.h"
#include "field_fixture.h"

using namespace QZ_NS;

namespace f_trainer_case_test {

// Checks how a trainer case is filled from the save and what part of it is written back. The tests
// change the save's blocks first and then build a case with Made, because the case holds the
// values found when it was filled. Each case comes from the field heap and stays there until the
// test frees it.
class TrainerCases : public ftest::FieldSaveTest {
 protected:
  // The caller owns the result and has to pass it to TrainerCase_Free. With live at 0 the case's
  // play time pointer stays null.
  TrainerCase *Made(u8 live = 0) {
    TrainerCase *c = TrainerCase_New(HEAP_FIELD);
    TrainerCase_Init(1, live, 0, 255, fieldSystem_, c);
    return c;
  }
  VarsFlags *Vars() { return SaveData_GetVarsFlags(save_); }
};

TEST_F(TrainerCases, AnUnfinishedGameLeavesTheCompletionOutAndTheChecksumCoversTheCase) {
  TrainerCase *c = Made();
  EXPECT_EQ(c->gameVersion, 12);
  EXPECT_EQ(c->appearance, 255);
  EXPECT_EQ(c->hallOfFameMonth, 0);
  EXPECT_EQ(c->hallOfFameYear, 0);
  EXPECT_EQ(c->hallOfFameHour, 0);
  EXPECT_EQ(c->playTime, nullptr) << "no live play time";
  EXPECT_EQ(c->flags & TRAINER_CASE_LIVE_PLAY_TIME, 0);
  u8 sum = 0;
  // XOR of the bytes in front of the checksum field, so a field moved behind it would drop out of
  // the sum.
  for (u32 i = 0; i < offsetof(TrainerCase, checksum); i++) sum ^= ((const u8 *)c)[i];
  EXPECT_EQ(c->checksum, sum);
  EXPECT_EQ(c->received, 0);
  TrainerCase_Free(c);
  TrainerCase *live = Made(1);
  // Compared by address: the case points at the save's own play time and holds no copy.
  EXPECT_EQ(live->playTime, SaveData_GetPlayTime(save_));
  TrainerCase_Free(live);
}

TEST_F(TrainerCases, LinkCountsAreCappedInTheCaseOnly) {
  GameRecords *records = SaveData_GetGameRecords(save_);
  for (u32 id : {91u, 19u, 24u, 20u, 25u, 32u, 21u, 26u}) GameRecords_SetRecordValue(records, id, 999999);
  auto rec = [records](u32 id) { return GameRecords_GetRecordValue(records, id); };
  // Each sum has to exceed its cap before the case is made, otherwise the capped values below
  // would prove nothing.
  ASSERT_GT(rec(21) + rec(26), 9999u);
  ASSERT_GT(rec(19) + rec(24), 99999u);
  ASSERT_GT(rec(91) + rec(19) + rec(24) + rec(20) + rec(25) + rec(32), 999999u);
  TrainerCase *c = Made();
  EXPECT_EQ(c->linkCountLeft, 9999u) << "wins";
  EXPECT_EQ(c->linkSubtotal, 99999u) << "trades";
  EXPECT_EQ(c->linkTotal, 999999u) << "times linked";
  EXPECT_GT(rec(21), 9999u) << "the record keeps its value";
  TrainerCase_Free(c);
}

TEST_F(TrainerCases, ABadgeNotHeldKeepsItsPolishAndTheSaveGetsThePolishOnly) {
  TrainerCaseSaveData *block = SaveData_GetTrainerCaseSaveData(save_);
  TrainerCaseSaveDataBadge_SetPolish(3, 77, block->badgePolish);
  TrainerInfo_SetBadge((TrainerInfo *)SaveData_GetTrainerInfo(save_), 5);
  TrainerCase *c = Made();
  // Bit 0 tells whether the badge is held and the polish sits above it, so 77 becomes 154 with bit
  // 0 clear.
  EXPECT_EQ(c->badges[3], 77u << 1) << "not held";
  EXPECT_EQ(c->badges[5] & 1, 1u);
  // Held with polish 50 is 50 * 2 + 1 = 101; saving has to drop the low bit and store 50.
  c->badges[5] = 50u << 1 | 1;
  TrainerCase_SaveBadgePolish(fieldSystem_, c);
  EXPECT_EQ(TrainerCaseSaveDataBadge_GetPolish(5, block->badgePolish), 50);
  EXPECT_EQ(TrainerCaseSaveDataBadge_GetPolish(3, block->badgePolish), 77);
  TrainerCase_Free(c);
}

TEST_F(TrainerCases, TheStarsCountACompletedGameAndAFrontierStatisticOf100) {
  BattleFrontier *frontier = SaveData_GetBattleFrontier(save_);
  EXPECT_EQ(TrainerCase_CalculateTrainerCardLevel(fieldSystem_), 0u);
  SystemFlag_SetGameCompleted(Vars());
  // 99 is one short of the star, so the level stays at the 1 earned by the completed game.
  BattleFrontierSave_SetStat(frontier, 4, 255, 99);
  EXPECT_EQ(TrainerCase_CalculateTrainerCardLevel(fieldSystem_), 1u);
  BattleFrontierSave_SetStat(frontier, 4, 255, 100);
  EXPECT_EQ(TrainerCase_CalculateTrainerCardLevel(fieldSystem_), 2u);
  SystemFlag_SetContestMaster(Vars(), 2);
  EXPECT_EQ(TrainerCase_CalculateTrainerCardLevel(fieldSystem_), 3u);
  TrainerCase *c = Made();
  EXPECT_EQ(c->cardLevel, 3);
  EXPECT_NE(c->hallOfFameMonth, 0) << "the completion is shown";
  TrainerCase_Free(c);
}

}  // namespace f_trainer_case_test
