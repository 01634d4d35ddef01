// The battle box, the delivered exam and the match record block.
#include "m1/battle_box.h"

#include "m1/live_match.h"
#include "m1/misc_save.h"
#include "m1/save_control.h"

namespace QZ_NS {

enum : u32 { BLOCK_MATCH_RECORDS = 60 };

void *getRecordBlkAddress(SaveControl *save) { return SaveControl_GetBlockPtr(save, BLOCK_MATCH_RECORDS); }
u32 RecordSave_GetSize(void) { return MATCH_RECORD_SIZE; }
void RecordSave_Init(void *block) {
  LiveMatchRecord_Init(RecordSave_GetLiveMatch(block));
  RndMatchData_Init(RecordSave_GetRndMatch(block));
}
LiveMatchRecord *RecordSave_GetLiveMatch(void *block) { return (LiveMatchRecord *)block; }
void *RecordSave_GetRndMatch(void *block) { return (u8 *)block + MATCH_RND_AT; }
void *RecordSave_GetRndMatchData(void *block) { return RecordSave_GetRndMatch(block); }

}  // namespace QZ_NS
