// The records block (save block 38): 167 capped statistics, kept
// scrambled in memory and in the save, and the best-day records folded in
// once a day.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveControl;

enum : u32 {
  RECORDS_SIZE = 480,
  RECORDS = 167,
  RECORDS_WIDE = 71,  // 0-70 are 32-bit
  RECORD_CAP_CLASSES = 6,
  RECORD_DAILY_PAIRS = 5,
  RECORD_QUIRROW_RANK = 123,
  RECORD_QUIRROW_POINTS = 124,
};

struct RecordDailyPair {
  u16 best;
  u16 today;
};

u32 GameRecords_GetSize(void);
void initTrainerCardInfoBlk(void *block);
void *getTrainerCardInfoBlkAddress(SaveControl *save);
void EncryptRecordStorage(void *block, u32 id);
void DecryptRecordStorage(void *block, u32 id);
u32 GetRecordCounter(const void *block, u32 id);
u32 SetRecordCounter(void *block, u32 id, u32 value);
u32 GetRecordCounterMax(u32 id);
u32 RecordSet(void *block, u32 id, u32 value);
u32 RecordSetIfHigher(void *block, u32 id, u32 value);
u32 RecordAdd(void *block, u32 id, u32 n);
u32 RecordAddOne(void *block, u32 id);
u32 RecordGet(void *block, u32 id);
void RecordFinishDay(void *block);
u32 RecordSetQuirrowRank(void *block, u32 rank);
u32 RecordGetQuirrowRank(void *block);
u32 RecordSetQuirrowPoints(void *block, u32 points);
u32 RecordGetQuirrowPoints(void *block);

}  // namespace QZ_NS
