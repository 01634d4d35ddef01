// The day care block. The day care's rules live with the field; this is
// the record they work on.
#include "m2/daycare_save.h"

#include <cstring>

#include "m2/random.h"
#include "m2/services.h"

namespace QZ_NS {

// Keeps the day care's save block: two slots with a creature, a status and a step count each, an
// egg flag and a seed in two halves. A slot counts as used while its status is not 0, and the
// functions check the slot number before they index with it. setEggArea prepares a new block, and
// DayCareSave_ResetSeed starts the next round by drawing a seed and clearing the flag.
static bool IsSlot(s32 slot) { return slot == 0 || slot == 1; }

static void DrawSeed(DayCareSave *block) {
  block->seedHigh = QJL_RandomMT();
  block->seedLow = QJL_RandomMT();
}

u32 getSizeofBreedingBlock(void) { return sizeof(DayCareSave); }

void setEggArea(void *block) {
  std::memset(block, 0, sizeof(DayCareSave));
  DrawSeed((DayCareSave *)block);
}

DayCareSave *getDaycareBlockAddress(SaveControl *save) {
  return (DayCareSave *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_DAYCARE);
}

void DayCareSave_AddRuv(DayCareSave *block, s32 slot, const PartyVsk *creature) {
  // A used slot is not overwritten; it has to be freed with DayCareSave_DisableRuvStatus first.
  if (!IsSlot(slot) || block->slots[slot].status) return;
  DayCareSlot &s = block->slots[slot];
  std::memcpy(&s.creature, creature, sizeof s.creature);
  s.status = 1;
  s.steps = 0;
}

PartyVsk *DayCareSave_GetRuv(DayCareSave *block, s32 slot) {
  if (IsSlot(slot) && block->slots[slot].status) return &block->slots[slot].creature;
  // A bad or unused slot yields slot 0's creature, even if slot 0 is unused too, so callers should
  // ask DayCareSave_GetRuvStatus first.
  return &block->slots[0].creature;
}

void DayCareSave_DisableRuvStatus(DayCareSave *block, s32 slot) {
  // The creature's data stays in the slot until the next add overwrites it.
  if (IsSlot(slot)) block->slots[slot].status = 0;
}

u32 DayCareSave_GetRuvStatus(DayCareSave *block, s32 slot) { return IsSlot(slot) ? block->slots[slot].status : 0; }

u32 DayCareSave_GetRuvCount(DayCareSave *block) {
  return (block->slots[0].status ? 1u : 0u) + (block->slots[1].status ? 1u : 0u);
}

u32 DayCareSave_GetRuvStepCounter(DayCareSave *block, s32 slot) { return IsSlot(slot) ? block->slots[slot].steps : 0; }

void DayCareSave_UpdateStepCount(DayCareSave *block, u32 steps) {
  for (DayCareSlot &s : block->slots) {
    if (!s.status) continue;
    const u32 now = s.steps;
    // The count stops at the top and does not wrap: 0xFFFFFFF0 plus 0x20 gives 0xFFFFFFFF.
    s.steps = steps > 0xFFFFFFFFu - now ? 0xFFFFFFFFu : now + steps;
  }
}

void DayCareSave_SwapSlots(DayCareSave *block, s32 a, s32 b) {
  if (!IsSlot(a) || !IsSlot(b) || a == b) return;
  DayCareSlot t;
  std::memcpy(&t, &block->slots[a], sizeof t);
  std::memcpy(&block->slots[a], &block->slots[b], sizeof t);
  std::memcpy(&block->slots[b], &t, sizeof t);
}

void DayCareSave_SetSpawnFlag(DayCareSave *block) { block->eggReady = 1; }
u32 DayCareSave_CheckSpawnFlag(DayCareSave *block) { return block->eggReady; }

void DayCareSave_ResetSeed(DayCareSave *block) {
  DrawSeed(block);
  block->eggReady = 0;
}

u64 DayCareSave_GetSeed(DayCareSave *block) { return (u64)block->seedHigh << 32 | block->seedLow; }

} // namespace QZ_NS
