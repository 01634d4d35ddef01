// The trainer card's pieces the field keeps: the survey question table the
// beacon answers are read by, the record sums of the card, the survey rank
// message and the one-time gift flags of the trainer game-info block.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct PlayerInfo;
struct TrainerGameInfo;

enum : u32 {
  TRAINER_CARD_RECORD_ROWS = 9,
  TRAINER_CARD_ROW_RECORDS = 7,
  ONE_SHOT_GIFTS = 8,
};

// Of survey question q; 0 for q past the 30.
u32 SurveyQuestion_GetBitCount(u32 q);
u32 SurveyQuestion_GetFirstAnswerMsg(u32 q);
u32 SurveyQuestion_GetBitPos(u32 q);
u32 SurveyQuestion_GetAnswerCount(u32 q);

u32 GetTrainerCardTextMSGID(u32 rank);
// The records of row `row` added up, never past `cap`.
u32 TrainerCardData_SumRecords(void *records, u32 row, u32 cap);

// Records one-time gift `index` (0-7; others are ignored) for this trainer;
// isOneShotDRObtained (player_info.h) reads it back.
void setOneShotDRObtained(TrainerGameInfo *table, u32 index, const PlayerInfo *player);

}  // namespace QZ_NS
