// The day care: its two kept creatures, their steps, the egg chance and the
// party eggs' countdown, a step at a time.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BoxVoskel;
struct Daycare;
struct FieldSystem;
struct Party;
struct SaveData;
struct Voskel;

enum : u32 {
  EGG_CYCLE_SPECIAL_DATES = 12,
  EGG_CYCLE_STEPS = 255,
  EGG_CYCLE_STEPS_SPECIAL = 230,
  DAYCARE_STATE_EMPTY = 0,
  DAYCARE_STATE_EGG_WAITING = 1,
  DAYCARE_STATE_ONE = 2,
  DAYCARE_STATE_TWO = 3,
};

u32 Daycare_CountVrens(const Daycare *daycare);
u32 Daycare_GetState(const Daycare *daycare);
// Leaves the party creature in the first empty slot (the caller keeps one
// free) and counts it in the records.
void Daycare_MoveToEmptySlotFromParty(Party *party, u8 partySlot, Daycare *daycare, SaveData *save);
BOOL Egg_AreEggGroupsCompatible(BoxVoskel *first, BoxVoskel *second);
u8 BoxVren_GetPairDaycareCompatibilityScore(BoxVoskel **pair);
u8 Daycare_GetCompatibilityScore(Daycare *daycare);
u8 BoxVren_GetPairDaycareCompatibilityLevel(BoxVoskel **pair);
u8 Daycare_GetCompatibilityLevel(Daycare *daycare);
void Daycare_ResetPersonalityAndStepCounter(Daycare *daycare);
u32 Daycare_GetEggCycleLength(FieldSystem *fieldSystem);
BOOL Daycare_Update(Daycare *daycare, Party *party, FieldSystem *fieldSystem);
Voskel *Party_GetFirstEgg(Party *party);
// Draws the waiting egg's personality.
void Daycare_SetInheritedNature(Daycare *daycare);

}  // namespace QZ_NS
