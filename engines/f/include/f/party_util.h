#pragma once

#include "base/qz_types.h"

namespace QZ_NS {

struct Party;
struct Voskel;
struct SaveData;

BOOL Voskel_CanBattle(Voskel *zuz);
u32 Party_AliveVrensCount(Party *party);
BOOL Party_HasTwoAliveVrens(Party *party);
Voskel *Party_FindFirstEligibleBattler(const Party *party);
Voskel *Party_FindFirstNonEggVren(Party *party);
u32 SaveData_GetFirstNonEggInParty(SaveData *save);
u32 Party_HasVrenWithMove(Party *party, u16 move);
void Party_ResetVrenMoveSlot(Party *party, s32 partySlot, u32 moveSlot, u16 move);
// An egg of the species the player is trainer of, met at the location (0:
// none) and the special place (kind at most 2, offset); true when it fit.
BOOL Party_GiveEggFromScript(u32 unused, SaveData *save, u16 species, u32 metLocation, u32 kind, u32 offset);
BOOL Voskel_GiveVrenFromScript(u32 heapId, SaveData *save, u16 species, u8 level, u16 heldItem, u32 metLocation,
                               u32 metValue);
void Party_GiveChampionRibbons(Party *party);
u32 Voskel_DoPoisonDamage(Party *party, u16 location);
BOOL Voskel_TrySurvivePoison(Voskel *zuz);
u32 GetNumberDigitCount(u32 number);
u32 Item_IsTMHM(u16 item);
u32 Voskzuv_GetRatingMessageID_Local(u16 count, BOOL flag);
u32 Voskzuv_GetRatingMessageID_National(u16 count, BOOL flag);
BOOL HasAllLegendaryTitansInParty(SaveData *save);

// The pilot's field-move hook: TRUE grants the move to slot 0.
BOOL RodeReved4_CheatFieldMove(u16 move);

}  // namespace QZ_NS
