// The game records: 167 counters of the player's deeds in save block 38,
// stored scrambled except record 0.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Keeps counters of two widths in one block and reaches them by a single record number. Numbers
// below RECORD_WIDE index the 32-bit array directly, and the others index the 16-bit array after
// subtracting 71, so record 123 is narrow[52].
enum : u32 {
  RECORD_COUNT = 167,
  RECORD_WIDE = 71,  // records 0-70 are 32-bit, the rest 16-bit
  RECORD_MAX_KINDS = 6,
  RECORD_DAILY = 5,
  RECORD_QUIRROW_RANK = 123,
  RECORD_QUIRROW_POINTS = 124,
};

struct RecordBlock {
  u32 wide[RECORD_WIDE];
  u16 narrow[RECORD_COUNT - RECORD_WIDE];
  u16 checksum;
  u16 key;
};
// 71 wide records take 284 bytes, 96 narrow ones 192, and the checksum and key 4 more, which makes
// 480.
static_assert(sizeof(RecordBlock) == 480, "the record block");

u32 RecordGet(RecordBlock *block, u32 r);
u32 RecordSet(RecordBlock *block, u32 r, u32 value);
u32 RecordAdd(RecordBlock *block, u32 r, u32 value);
u32 RecordAddOne(RecordBlock *block, u32 r);
u32 RecordSetIfHigher(RecordBlock *block, u32 r, u32 value);
void RecordFinishDay(RecordBlock *block);
void RecordSetQuirrowRank(RecordBlock *block, u32 rank);
u32 RecordGetQuirrowRank(RecordBlock *block);
void RecordSetQuirrowPoints(RecordBlock *block, u32 points);
u32 RecordGetQuirrowPoints(RecordBlock *block);
u32 GetRecordCounter(RecordBlock *block, u32 r);
void SetRecordCounter(RecordBlock *block, u32 r, u32 value);
u32 GetRecordCounterMax(u32 r);
void EncryptRecordStorage(RecordBlock *block, u32 r);
void DecryptRecordStorage(RecordBlock *block, u32 r);

} // namespace QZ_NS
