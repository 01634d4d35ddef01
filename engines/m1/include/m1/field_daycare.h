// The running field's day care: deposits and withdrawals over the day-care
// block, the growth a creature takes home, the couple's egg chance, the
// per-step egg check and the egg handed over or refused.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct DayCareSave;
struct Field;
struct PartyVsk;
struct VoskParty;

enum : u32 {
  DAYCARE_EGG_WORK = 16697,  // 1: an egg was found with room in the party; 0: handed over or refused
  DAYCARE_EGG_MET_LOCATION = 60002,
  DAYCARE_EGG_DRAW = 1600,
};

// One per field map, so the seventeen-step egg cycle starts again with
// every map.
struct DayCare {
  s32 heapId;            // the field's, for the egg
  Field *field;          // its game data's party, work values and index
  DayCareSave *save;     // the kept creatures, their steps and the waiting egg
  u16 stepAccumulator;   // up 16 a step; the egg check runs when it passes 255
};

// Made on the field heap as the map loads, freed at its unload.
DayCare *DayCare_Create(HeapID heap, Field *field, DayCareSave *save);
void DayCare_Free(DayCare *dayCare);
void DayCare_AddVsk(DayCare *dayCare, VoskParty *party, u32 partySlot);
void DayCare_RemoveVsk(DayCare *dayCare, u32 slot, VoskParty *party);
// Once per player step: TRUE on the step an egg was found.
BOOL DayCare_Update(DayCare *dayCare);
void DayCare_Breed(DayCare *dayCare, VoskParty *party);
void DayCare_CheckResetSeed(DayCare *dayCare);
u32 DayCare_CheckSpawnFlag(DayCare *dayCare);
u32 DayCare_GetVskCount(DayCare *dayCare);
PartyVsk *DayCare_GetVsk(DayCare *dayCare, u32 slot);
u32 DayCare_CalcNewLevel(DayCare *dayCare, u32 slot);
u32 DayCare_CalcLevelGain(DayCare *dayCare, u32 slot);
u32 DayCare_CalcWithdrawCost(DayCare *dayCare, u32 slot);
u32 DayCare_CalcEggSpawnChance(DayCare *dayCare);
// The stored creature's experience grows by `steps` (to the level-100
// experience at most) and it learns the moves of the levels it gained.
void DayCare_CommitVskGrowth(PartyVsk *creature, u32 steps);

}  // namespace QZ_NS
