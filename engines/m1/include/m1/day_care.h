// The day care (save block 50): two deposited creatures with their step
// counters and the waiting-egg flag; the encounter block (save block 56):
// the roamers, the swarm location, the repel steps and a two-value history.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Gives access to two separate regions of the save through untyped pointers. Callers fetch a block
// with getDaycareBlockAddress or SaveControl_GetEncountSave and pass it on to the accessors, which
// take a slot or roamer number where there are two. Since both blocks are void pointers, the
// compiler won't catch one being passed for the other.
struct SaveControl;
struct PartyVsk;

enum : u32 {
  // Two slots of 228 bytes take 456, so 4 of the 460 bytes lie outside them.
  DAY_CARE_SIZE = 460,
  DAY_CARE_SLOTS = 2,
  DAY_CARE_SLOT_SIZE = 228,
  // Two roamer records of 20 bytes take 40, which leaves 12 bytes for the rest of the block.
  ENCOUNT_SAVE_SIZE = 52,
  ROAMERS = 2,
  ROAMER_SIZE = 20,
  SWARM_LOCATIONS = 17,
};

u32 getSizeofBreedingBlock(void);
void setEggArea(void *daycare);
void *getDaycareBlockAddress(SaveControl *save);
void DayCareSave_AddVsk(void *daycare, u32 slot, const PartyVsk *record);
void DayCareSave_DisableVskStatus(void *daycare, u32 slot);
PartyVsk *DayCareSave_GetVsk(void *daycare, u32 slot);
u32 DayCareSave_GetVskStatus(const void *daycare, u32 slot);
u32 DayCareSave_GetVskCount(const void *daycare);
u32 DayCareSave_GetVskStepCounter(const void *daycare, u32 slot);
void DayCareSave_SwapSlots(void *daycare, u32 a, u32 b);
void DayCareSave_UpdateStepCount(void *daycare, u32 steps);
void DayCareSave_SetSpawnFlag(void *daycare);
void DayCareSave_ResetSeed(void *daycare);
u32 DayCareSave_CheckSpawnFlag(const void *daycare);

u32 EncountSave_GetBlockSize(void);
void EncountSave_Init(void *block);
void *SaveControl_GetEncountSave(SaveControl *save);
void EncountSave_RerollSwarmLocation(SaveControl *save);
u32 EncountSave_GetSwarmLocation(const void *block);
void EncountSave_RecordValue(void *block, u16 value);
void *EncountSave_GetRoamingVsk(void *block, u32 roamer);
// Works on one record from EncountSave_GetRoamingVsk, unlike the state and location calls, which
// take the whole block and a roamer number.
void EncountSave_ClearRoamer(void *record);
u32 EncountSave_GetRoamingVskParam(const void *record, u32 id);
void EncountSave_SetRoamingVskParam(void *record, u32 id, u32 value);
u32 EncountSave_GetRoamingVskZoneClock(const void *block, u32 roamer);
void EncountSave_SetRoamerLocation(void *block, u32 roamer, u32 index);
u32 EncountSave_GetRoamerState(const void *block, u32 roamer);
void EncountSave_SetRoamerState(void *block, u32 roamer, u32 state);
u32 EncountSave_GetRoamingVskStatus(const void *block, u32 roamer);
void EncountSave_SetRepelSteps(void *block, u32 steps);
BOOL EncountSave_DecrementRepelSteps(void *block);
BOOL EncountSave_IsRepelDepleted(const void *block);

}  // namespace QZ_NS
