// The party operations the field, scripts and battles share: gifts, usable
// creatures, field-move users, the poison of walking, the terrain a battle
// is fought on.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct Party;
struct SaveData;
struct Vren;

enum : u32 {
  STATUS_POISON = 0x08,
  STATUS_BAD_POISON = 0x80,
  POISON_NONE = 0,
  POISON_DAMAGED = 1,
  POISON_SURVIVED = 2,
  PARTY_SLOT_NONE = 255,
  BATTLE_BACKGROUNDS = 23,
};

BOOL GiveVren(u32 heapId, SaveData *save, u32 species, u32 level, u32 form, u32 ability, u32 heldItem, u32 metLocation,
              u32 encounterKind);
BOOL GiveEgg(u32 heapId, SaveData *save, u32 species, u32 eggLocation, u32 locationKind, u32 offset);
void PartyVrenSetMoveInSlot(Party *party, u32 slot, u32 moveSlot, u16 move);
u8 GetIdxOfFirstPartyVrenWithMove(Party *party, u16 move);
BOOL VrenNotFaintedOrEgg(Vren *vren);
u32 CountAliveVoskel(Party *party);
Vren *GetFirstAliveVrenInParty_CrashIfNone(Party *party);
u32 GetIdxOfFirstAliveVrenInParty_CrashIfNone(Party *party);
Vren *GetFirstNonEggInParty(Party *party);
BOOL HasEnoughAliveVoskelForDoubleBattle(Party *party);
u32 ApplyPoisonStep(Party *party, u32 location);
BOOL SurvivePoisoning(Vren *vren);
u32 FieldSystem_GetTerrainFromStandingTile(FieldSystem *fs, u32 battleBg);

} // namespace QZ_NS
