// The miscellaneous block and the visitor-town block. The met-trainer list
// keeps the newest id last, so a full list drops the oldest.
#include "m1/misc_save.h"

#include <cstring>

#include "m1/save_control.h"

namespace QZ_NS {

// Works on two save blocks: one with the met-trainer list and a set of flags, the other handed
// over to the visitor-town code. Adding and looking up trainers both take the list length from
// MetCount, which holds a saved count to the array's size.
enum : u32 { BLOCK_VISITOR_TOWN = 43, BLOCK_MISC = 68 };

u32 getSizeofHollow_RivalData(void) { return MISC_SAVE_SIZE; }
void clearHollowRivalData(void *block) { std::memset(block, 0, MISC_SAVE_SIZE); }
MiscSave *getHollow_RivalData(SaveControl *save) { return (MiscSave *)SaveControl_GetBlockPtr(save, BLOCK_MISC); }

static u32 MetCount(const MiscSave *block) {
  return block->metCount < MISC_MET_TRAINERS ? block->metCount : (u32)MISC_MET_TRAINERS;
}

// An id already listed moves to the end: adding 2 to 1, 2, 3 gives 1, 3, 2. The gap is closed
// first, so the list has no duplicates from here and grows only for a new id.
void Misc_AddMetTrainer(MiscSave *block, u32 id) {
  u32 n = MetCount(block), from = n;
  for (u32 i = 0; i < n; i++)
    if (block->metTrainers[i] == id) {
      from = i;
      break;
    }
  if (from == n && n == MISC_MET_TRAINERS) from = 0;  // full: the oldest goes
  if (from < n) {
    std::memmove(&block->metTrainers[from], &block->metTrainers[from + 1], (n - 1 - from) * 4);
    n--;
  }
  block->metTrainers[n] = id;
  block->metCount = n + 1;
}

BOOL Misc_IsMetTrainer(const MiscSave *block, u32 id) {
  for (u32 i = 0; i < MetCount(block); i++)
    if (block->metTrainers[i] == id) return TRUE;
  return FALSE;
}
BOOL Misc_GetFlag(const MiscSave *block, u32 n) {
  return n < MISC_FLAGS && (block->flags[n / 32] >> (n % 32) & 1) ? TRUE : FALSE;
}
// Flag 35 is bit 3 of word 1; numbers past the end are ignored.
void Misc_SetFlag(MiscSave *block, u32 n) {
  if (n < MISC_FLAGS) block->flags[n / 32] |= 1u << (n % 32);
}

u32 VisitorTownSave_GetSize(void) { return VISITOR_TOWN_SIZE; }
void VisitorTownSave_Init(void *block) {
  u8 *b = (u8 *)block;
  VisitorTown_InitState(b);
  VisitorTown_ClearList((s16 *)(b + CITY_MY_CITY_AT));
  VisitorTown_InitCounter(b + CITY_VALUE_AT);
}
void *SaveControl_GetVisitorTownSave(SaveControl *save) { return SaveControl_GetBlockPtr(save, BLOCK_VISITOR_TOWN); }

}  // namespace QZ_NS
