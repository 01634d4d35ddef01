// The day care block: two slots of a party creature with its step count,
// and the pending egg's flag and seed.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/vsk.h"

namespace QZ_NS {

enum : u32 {
  SAVE_BLOCK_DAYCARE = 50,
  DAYCARE_SLOTS = 2,
};

struct DayCareSlot {
  u32 status;
  PartyVsk creature;
  u32 steps;
};
static_assert(sizeof(DayCareSlot) == 228, "a day care slot");

// The seed is a little-endian u64 at offset 460, kept as two words.
struct DayCareSave {
  DayCareSlot slots[DAYCARE_SLOTS];
  u32 eggReady;
  u32 seedLow, seedHigh;
};
static_assert(sizeof(DayCareSave) == 468 && offsetof(DayCareSave, seedLow) == 460, "the day care block");

u32 getSizeofBreedingBlock(void);
void setEggArea(void *block);
DayCareSave *getDaycareBlockAddress(SaveControl *save);
void DayCareSave_AddRuv(DayCareSave *block, s32 slot, const PartyVsk *creature);
PartyVsk *DayCareSave_GetRuv(DayCareSave *block, s32 slot);
void DayCareSave_DisableRuvStatus(DayCareSave *block, s32 slot);
u32 DayCareSave_GetRuvStatus(DayCareSave *block, s32 slot);
u32 DayCareSave_GetRuvCount(DayCareSave *block);
u32 DayCareSave_GetRuvStepCounter(DayCareSave *block, s32 slot);
void DayCareSave_UpdateStepCount(DayCareSave *block, u32 steps);
void DayCareSave_SwapSlots(DayCareSave *block, s32 a, s32 b);
void DayCareSave_SetSpawnFlag(DayCareSave *block);
u32 DayCareSave_CheckSpawnFlag(DayCareSave *block);
void DayCareSave_ResetSeed(DayCareSave *block);
u64 DayCareSave_GetSeed(DayCareSave *block);

} // namespace QZ_NS
