// The trainer card's field side: the survey question table, the card's
// record sums, the survey rank's message and the one-time gift flags, tied
// to the trainer's id so a block copied from another game reads as none.
#include "m1/trainer_card_sys.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/player_info.h"
#include "m1/record.h"
#include "m1/survey_save.h"

namespace QZ_NS {

// Per question: a byte not read, the answer's bit count, its first answer's
// message id and its bit position (bits 0-2 the bit, 3-7 the byte).
QZ_MACHDATA static u8 sSurveyQuestions[SURVEY_QUESTIONS][4];
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sys_sSurveyQuestions", sSurveyQuestions, "u8*4")
QZ_MACHDATA static u8 sSurveyAnswerCounts[SURVEY_QUESTIONS];
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sys_sSurveyAnswerCounts", sSurveyAnswerCounts, "u8")
// The record ids each card sum adds; 0 ends a row.
QZ_MACHDATA static u16 sRecordRows[TRAINER_CARD_RECORD_ROWS][TRAINER_CARD_ROW_RECORDS];
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sys_sRecordRows", sRecordRows, "u16*7")
// What ties each one-time gift's stored value to the trainer id.
QZ_MACHDATA static u32 sOneShotValues[ONE_SHOT_GIFTS];
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sys_sOneShotValues", sOneShotValues, "u32")

namespace {

enum : u32 { FIRST_RANK_MESSAGE = 372, RANKS = 6 };

}  // namespace

u32 SurveyQuestion_GetBitCount(u32 q) { return q < SURVEY_QUESTIONS ? sSurveyQuestions[q][1] : 0; }
u32 SurveyQuestion_GetFirstAnswerMsg(u32 q) { return q < SURVEY_QUESTIONS ? sSurveyQuestions[q][2] : 0; }
u32 SurveyQuestion_GetBitPos(u32 q) { return q < SURVEY_QUESTIONS ? sSurveyQuestions[q][3] : 0; }
u32 SurveyQuestion_GetAnswerCount(u32 q) { return q < SURVEY_QUESTIONS ? sSurveyAnswerCounts[q] : 0; }

u32 GetTrainerCardTextMSGID(u32 rank) { return rank < RANKS ? FIRST_RANK_MESSAGE + rank : 0; }

u32 TrainerCardData_SumRecords(void *records, u32 row, u32 cap) {
  if (row >= TRAINER_CARD_RECORD_ROWS) return 0;
  u32 sum = 0;
  for (u32 i = 0; i < TRAINER_CARD_ROW_RECORDS && sRecordRows[row][i]; i++) {
    const u64 next = (u64)sum + RecordGet(records, sRecordRows[row][i]);
    sum = (u32)(next > cap ? cap : next);
  }
  return sum;
}

void setOneShotDRObtained(TrainerGameInfo *table, u32 index, const PlayerInfo *player) {
  if (index < ONE_SHOT_GIFTS) setToTrainerCardDRTable(table->oneShotKeys, index, getIDAsUInt(player) ^ sOneShotValues[index]);
}

BOOL isOneShotDRObtained(const TrainerGameInfo *block, u32 index, const PlayerInfo *player) {
  if (index >= ONE_SHOT_GIFTS) return FALSE;
  return (getIDAsUInt(player) ^ getOneShotDRKeyFromSave(block, index)) == sOneShotValues[index];
}

}  // namespace QZ_NS
