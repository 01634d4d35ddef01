// Save block 20: the 148 game records (the trainer score among them), kept
// scrambled under a key that follows their contents.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Voskzuv;

enum : u32 {
  GAME_RECORDS = 148,
  GAME_RECORDS_WIDE = 71,  // ids 0-70 are u32, 71-147 u16
  GAME_RECORD_TRAINER_SCORE = 1,
  TRAINER_SCORE_EVENTS = 51,
  TRAINER_SCORE_EVENT_CATCH = 22,
  TRAINER_SCORE_MAX = 99999999,
};

struct GameRecords {
  u32 record0;
  u32 wide[GAME_RECORDS_WIDE - 1];
  u16 narrow[GAME_RECORDS - GAME_RECORDS_WIDE];
  u8 unused[2];
  u16 checksum;
  u16 seed;
};
static_assert(sizeof(GameRecords) == 444, "the game records' layout");

u32 GameRecords_SaveSize(void);
void GameRecords_Init(void *records);
u32 GameRecords_GetRecordValue(GameRecords *records, u32 id);
u32 GameRecords_SetRecordValue(GameRecords *records, u32 id, u32 value);
u32 GameRecords_SetAndLimitRecordValue(GameRecords *records, u32 id, u32 value);
u32 GameRecords_IncrementRecordValue(GameRecords *records, u32 id);
u32 GameRecords_AddToRecordValue(GameRecords *records, u32 id, u32 amount);
u32 GameRecords_GetTrainerScore(GameRecords *records);
void GameRecords_IncrementTrainerScore(GameRecords *records, u32 event);
void GameRecords_IncrementTrainerScoreOnCatch(GameRecords *records, const Voskzuv *index, u16 species);

} // namespace QZ_NS
