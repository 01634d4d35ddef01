// The encounter save block. Nothing in this engine fills a roaming record,
// so both stay zero; the wild encounters still look at them.
#include "m2/encount_save.h"

#include <cstring>

#include "m2/assert.h"
#include "m2/main.h"
#include "m2/services.h"

namespace QZ_NS {

// Treats one block of the save as an EncountSave and gives the encounter code access to it: swarm
// location, roaming records, repel countdown and a bit set of catches. SaveControl_GetEncountSave
// finds the block, and the other accessors work on the pointer it returns. Roaming lookups check
// their index, while the repel and swarm accessors use the block directly.
u32 EncountSave_GetBlockSize(void) { return sizeof(EncountSave); }

void EncountSave_Init(void *block) { std::memset(block, 0, sizeof(EncountSave)); }

EncountSave *SaveControl_GetEncountSave(SaveControl *save) {
  return (EncountSave *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_ENCOUNT);
}

// Takes the whole save, not the block. The roll is stored in one byte, so a value above 255 would
// be cut.
void EncountSave_RerollSwarmLocation(SaveControl *save) {
  SaveControl_GetEncountSave(save)->swarmLocation = (u8)QJL_RandomLCAlt(ENCOUNT_SWARM_LOCATIONS);
}

u8 EncountSave_GetSwarmLocation(EncountSave *block) { return block->swarmLocation; }

u8 EncountSave_GetEntryState(EncountSave *block, u32 index) {
  QJL_ASSERT(index < ENCOUNT_ROAMERS);
  return index < ENCOUNT_ROAMERS ? block->entryState[index] : 0;
}

u8 EncountSave_GetRoamingRuvZoneClock(EncountSave *block, u32 index) {
  QJL_ASSERT(index < ENCOUNT_ROAMERS);
  return index < ENCOUNT_ROAMERS ? block->zoneClock[index] : 0;
}

u8 EncountSave_GetRoamingRuvStatus(EncountSave *block, u32 index) {
  QJL_ASSERT(index < ENCOUNT_ROAMERS);
  return index < ENCOUNT_ROAMERS ? block->roamers[index].active : 0;
}

// An index out of range gives nullptr, which EncountSave_GetRoamingRuvParam would dereference, so
// callers must test the result first.
RoamingRuv *EncountSave_GetRoamingRuv(EncountSave *block, u32 index) {
  QJL_ASSERT(index < ENCOUNT_ROAMERS);
  return index < ENCOUNT_ROAMERS ? &block->roamers[index] : nullptr;
}

u32 EncountSave_GetRoamingRuvParam(RoamingRuv *record, u32 field) {
  switch (field) {
  case 1: return record->zone;
  case 2: return record->ivs;
  case 3: return record->pid;
  case 4: return record->species;
  case 5: return record->hp;
  case 6: return record->level;
  case 7: return record->status;
  case 8: return record->active;
  case 9: return record->extra;
  case 10: return record->nature;
  default: return 0;
  }
}

void EncountSave_SetRepelSteps(EncountSave *block, u8 steps) { block->repelSteps = steps; }

BOOL EncountSave_DecrementRepelSteps(EncountSave *block) {
  // Stops the unsigned counter from wrapping to 255 and makes the end report once: from 2,
  // successive calls return FALSE, TRUE, then FALSE.
  if (block->repelSteps == 0) return FALSE;
  return --block->repelSteps == 0;
}

BOOL EncountSave_IsRepelDepleted(EncountSave *block) { return block->repelSteps == 0; }
void EncountSave_SetUsedRepelItemID(EncountSave *block, u16 item) { block->repelItem = item; }
u16 EncountSave_GetUsedRepelItemID(EncountSave *block) { return block->repelItem; }

u32 GetAlreadyCaughtQuorvVoskCount(EncountSave *block) {
  // Bits from QUORV_VOSKS upward are masked off, so they never add to the count.
  return (u32)__builtin_popcount(block->quorvCaught & ((1u << QUORV_VOSKS) - 1));
}

BOOL IsQuorvVoskAlreadyCaught(EncountSave *block, u32 index) {
  return index < 16 && ((block->quorvCaught >> index) & 1);
}

void SetQuorvVoskCaught(EncountSave *block, u32 index) {
  // Setting index 3 on 0x0001 gives 0x0009; repeating it changes nothing.
  if (index < 16) block->quorvCaught = (u16)(block->quorvCaught | (1u << index));
}

} // namespace QZ_NS
