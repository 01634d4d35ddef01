// The trainer card's field side: the survey table as the kit lays it out,
// the card's record sums at their caps, the survey rank's message and the
// one-time gift flags tied to the trainer.
#include "creature_test.h"
#include "m1/player_info.h"
#include "m1/record.h"
#include "m1/trainer_card_sys.h"

using namespace QZ_NS;

namespace m1_trainer_card_sys_test {

// Compares the survey table with the kit's own rows, then checks rank messages, capped record sums
// and gift flags. Both tests work on the fixture's game data, reaching the records, gift block and
// player through it, and each also tries the first index past a valid range.
class TrainerCardSys : public m1test::GameDataTest {};

TEST_F(TrainerCardSys, SurveyQuestionsRankMessagesAndRecordSums) {
  for (u32 q = 0; q < 30; q++) {
    const m1kit::KitSurveyQuestion k = m1kit::SurveyQuestion(q);
    EXPECT_EQ(SurveyQuestion_GetBitCount(q), k.bitCount) << q;
    EXPECT_EQ(SurveyQuestion_GetBitPos(q), k.bitPosition) << q;
    EXPECT_EQ(SurveyQuestion_GetFirstAnswerMsg(q), k.firstAnswer) << q;
    EXPECT_EQ(SurveyQuestion_GetAnswerCount(q), k.answers) << q;
  }
  for (u32 q : {30u, 255u}) {
    EXPECT_EQ(SurveyQuestion_GetBitCount(q) + SurveyQuestion_GetBitPos(q) + SurveyQuestion_GetFirstAnswerMsg(q) +
                  SurveyQuestion_GetAnswerCount(q),
              0u);
  }
  // Ranks 0 to 5 map to messages 372 to 377; rank 6 gives 0.
  for (u32 rank = 0; rank < 6; rank++) EXPECT_EQ(GetTrainerCardTextMSGID(rank), 372 + rank);
  EXPECT_EQ(GetTrainerCardTextMSGID(6), 0u);

  void *records = GameData_GetRecords(gd_);
  RecordSet(records, 18, 6000);
  RecordSet(records, 28, 5000);
  RecordSet(records, 30, 7);
  // Group 8 takes in all three records: 6000 + 5000 + 7 = 11007. Group 9 includes none of them, so
  // its sum stays 0.
  EXPECT_EQ(TrainerCardData_SumRecords(records, 8, 999999999), 11007u);
  EXPECT_EQ(TrainerCardData_SumRecords(records, 8, 9999), 9999u) << "kept at the cap after each addition";
  EXPECT_EQ(TrainerCardData_SumRecords(records, 9, 9999), 0u);
}

TEST_F(TrainerCardSys, OneTimeGiftsBelongToTheirTrainer) {
  auto *info = (TrainerGameInfo *)getTrainerCardDataBlkAddress(gd_);
  PlayerInfo *me = (PlayerInfo *)GetGameDataPlayerInfo(gd_);
  PlayerInfo *other = PlayerInfo_Create(0);
  PlayerInfo_Copy(me, other);
  // The copy differs from the player by its ID alone, so the refusal further down can come only
  // from the ID.
  setIDAsUInt(other, getIDAsUInt(me) + 1);
  for (u32 i = 0; i < 8; i++) EXPECT_FALSE(isOneShotDRObtained(info, i, me)) << i;
  setOneShotDRObtained(info, 3, me);
  setOneShotDRObtained(info, 8, me);  // ignored
  // Flag 3 alone may be set; this also shows that index 8 did not wrap round to flag 0.
  for (u32 i = 0; i < 8; i++) EXPECT_EQ(isOneShotDRObtained(info, i, me), i == 3) << i;
  EXPECT_FALSE(isOneShotDRObtained(info, 3, other)) << "another trainer's block";
  EXPECT_FALSE(isOneShotDRObtained(info, 8, me));
  // The test created this copy and must free it; the player's own info belongs to the game data.
  QJL_HeapFree(other);
}

}  // namespace m1_trainer_card_sys_test
