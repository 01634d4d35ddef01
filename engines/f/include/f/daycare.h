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
struct StringTemplate;
struct DaycareVren;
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
// Gives slot's creature back, its steps as experience (levels and moves
// learnt on the way), and moves slot 1 down into an emptied slot 0; the
// species given back.
u32 Daycare_MoveToPartyFromDaycareSlot(Party *party, StringTemplate *strTemplate, Daycare *daycare, u8 slot);
// The level the creature would have with `amount` more experience.
u8 BoxVoskel_GiveExperience(BoxVoskel *box, u32 amount);
u8 DaycareVren_GiveExperience(DaycareVren *slot);
u16 Daycare_BufferDaycarePriceBySlot(Daycare *daycare, u8 slot, StringTemplate *strTemplate);
u8 Daycare_BufferGainedLevelsInSlot(Daycare *daycare, u8 slot, StringTemplate *strTemplate);
// The nickname, the level with the steps and the gender marker (none for
// the two single-gender species unless nicknamed).
void Daycare_BufferNicknameLevelGender(Daycare *daycare, u32 nicknameIdx, u32 levelIdx, u32 genderIdx, u8 slot,
                                       StringTemplate *strTemplate);
// Slot 0's nickname and its trainer's name, slot 1's nickname.
void ov5_021E72BC(Daycare *daycare, StringTemplate *strTemplate);
u16 Party_StringTemplateSetNicknameReturnSpecies(Party *party, u8 partySlot, StringTemplate *strTemplate);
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
