// Records kept for link and facility features: the battle box (save block
// 49), the delivered exam (extra block 5) and the match record block (save
// block 60).
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct SaveControl;
struct LiveMatchRecord;

enum : u32 {
  MATCH_RECORD_SIZE = 156,
  MATCH_RND_AT = 90,
};

void *getRecordBlkAddress(SaveControl *save);
u32 RecordSave_GetSize(void);
void RecordSave_Init(void *block);
LiveMatchRecord *RecordSave_GetLiveMatch(void *block);
void *RecordSave_GetRndMatch(void *block);
void *RecordSave_GetRndMatchData(void *block);

}  // namespace QZ_NS
