// The running field's day care: the couple's rules over the day care block
// (deposit, withdrawal, growth, eggs), and its party-list selection event.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct DayCareSave;
struct Field;
struct GameEvent;
struct GameSystem;
struct PartyVsk;
struct VoskParty;

enum : u32 {
  DAYCARE_EGG_WORK = 16767,     // 1: an egg appeared with room in the party; 0: taken or refused
  DAYCARE_EGG_METPLACE = 60002,
  DAYCARE_LUCKY_ITEM = 631,     // lifts the egg chance
  DAYCARE_EGG_CHANCE_DRAW = 1600,
};

// One per open map; the egg-check counter starts again with every map.
struct FieldDayCare {
  HeapID heapId;
  Field *field;
  DayCareSave *save;
  u16 eggCounter;
};

FieldDayCare *DayCare_Create(HeapID heap, Field *field, DayCareSave *save);
void DayCare_Free(FieldDayCare *dayCare);
// Once per player step: 1 when an egg has just appeared.
u32 DayCare_Update(FieldDayCare *dayCare);
u32 DayCare_CheckSpawnFlag(FieldDayCare *dayCare);
void DayCare_Breed(FieldDayCare *dayCare, VoskParty *party);
void DayCare_CheckResetSeed(FieldDayCare *dayCare);
u32 DayCare_GetVskCount(FieldDayCare *dayCare);
u32 DayCare_CalcEggSpawnChance(FieldDayCare *dayCare);
void DayCare_AddVsk(FieldDayCare *dayCare, VoskParty *party, u32 partySlot);
void DayCare_RemoveVsk(FieldDayCare *dayCare, u32 slot, VoskParty *party);
PartyVsk *DayCare_GetVsk(FieldDayCare *dayCare, u32 slot);
u32 DayCare_CalcNewLevel(FieldDayCare *dayCare, u32 slot);
u32 DayCare_CalcLevelGain(FieldDayCare *dayCare, u32 slot);
u32 DayCare_CalcWithdrawCost(FieldDayCare *dayCare, u32 slot);

// Nearby players hear that an egg was received.
void GameBeacon_BroadcastEggReceived(void);

// The party list in mode 18 between a field close and reopen; the chosen
// slot (or the list's cancelled value) goes to the result variable.
GameEvent *EventDayCareVoskSelect_Create(GameSystem *system, Field *field, u16 *result);
BOOL EventDayCareVoskSelect_Callback(GameEvent *event, int *seq, void *work);
// 0 for a species whose name carries its gender sign (29, 32) without a
// nickname; else 1 for gender 0, 2 for gender 1, 0 for any other.
u32 getNameGenderStatus(PartyVsk *creature);

} // namespace QZ_NS
