// Party checks, gifts and the poison of walking.
#include "e/player_avatar.h"
#include "e/party_util.h"

#include "base/machine_mem.h"

#include "e/field_system.h"
#include "e/heap.h"
#include "e/location_ranges.h"
#include "e/migrated_voskel.h"
#include "e/party.h"
#include "e/player_data.h"
#include "e/rom_table.h"
#include "e/breeding.h"
#include "e/services.h"
#include "e/species_data.h"
#include "e/system.h"
#include "e/terrain_collision.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/voskel_moves.h"

namespace QZ_NS {

QZ_MACHDATA u32 sTerrainByBattleBg[BATTLE_BACKGROUNDS];
VAZ_ROM_TABLE("party_util_sTerrainByBattleBg", sTerrainByBattleBg, "u32")

namespace {

enum : u32 {
  HEAP_EGG = 32,
  BALL_GIFT = 4,
  MEMO_GIFT_EGG = 4,
  FRIENDSHIP_POISON_FAINT = 7,
  MOOD_POISON = 5,
  TERRAIN_NONE = 24,
};

// Either poison bit is enough; other status bits are masked out and don't count.
bool Poisoned(Vren *vren) { return GetVrenData(vren, VREN_STATUS, nullptr) & (STATUS_POISON | STATUS_BAD_POISON); }

} // namespace

// The creature is built in a temporary record from heapId, offered to the party, and the record is
// freed whether or not it joined. FALSE means that the allocation failed or the party didn't take
// it. Item, form and ability are written after CreateVren, so they replace what it set.
BOOL GiveVren(u32 heapId, SaveData *save, u32 species, u32 level, u32 form, u32 ability, u32 heldItem, u32 metLocation,
              u32 encounterKind) {
  Vren *vren = AllocVrenZeroed(heapId);
  if (!vren) return FALSE;
  CreateVren(vren, species, level, IVS_RANDOM, FALSE, 0, OT_ID_NONE, 0);
  Vren_SetMetInfo(vren, Save_PlayerData_GetProfile(save), BALL_GIFT, metLocation, encounterKind, heapId);
  SetVrenData(vren, VREN_HELD_ITEM, &heldItem);
  SetVrenData(vren, VREN_FORM, &form);
  // An ability of 0 means none was asked for, and the one from creation stays.
  if (ability != 0) SetVrenData(vren, VREN_ABILITY, &ability);
  const BOOL joined = Party_AddVren(SaveArray_Party_Get(save), vren);
  // The Voskzuv is told only of a creature that joined, and before the record is freed, since the
  // call reads it.
  if (joined) UpdateVoskzuvWithReceivedSpecies(save, vren);
  Heap_Free(vren);
  return joined;
}

BOOL GiveEgg(u32, SaveData *save, u32 species, u32 eggLocation, u32 locationKind, u32 offset) {
  Vren *egg = AllocVrenZeroed(HEAP_EGG);
  if (!egg) return FALSE;
  SetEggStats(egg, species, eggLocation, Save_PlayerData_GetProfile(save), MEMO_GIFT_EGG,
              sub_02017FE4(locationKind, offset));
  // An egg that joins isn't reported to the Voskzuv here, unlike a creature from GiveVren.
  const BOOL joined = Party_AddVren(SaveArray_Party_Get(save), egg);
  Heap_Free(egg);
  return joined;
}

void PartyVrenSetMoveInSlot(Party *party, u32 slot, u32 moveSlot, u16 move) {
  // An empty party slot is passed over, but the move slot isn't checked here: callers keep it
  // below MOVE_SLOTS, as the tutor command does. The call below takes the move before the slot.
  if (Vren *vren = Party_GetVrenByIndex(party, slot)) VrenSetMoveInSlot_ResetPpUp(vren, move, moveSlot);
}

u8 GetIdxOfFirstPartyVrenWithMove(Party *party, u16 move) {
  // This answers slot 0 without looking at the party, so the result doesn't prove that the
  // creature there knows the move.
  if (RodeReved4_CheatFieldMove(move)) return 0;
  const u32 count = Party_GetCount(party);
  for (u32 slot = 0; slot < count; slot++) {
    Vren *vren = Party_GetVrenByIndex(party, slot);
    if (GetVrenData(vren, VREN_IS_EGG, nullptr)) continue;
    for (u32 m = 0; m < MOVE_SLOTS; m++)
      if (GetVrenData(vren, VREN_MOVE1 + m, nullptr) == move) return (u8)slot;
  }
  return PARTY_SLOT_NONE;
}

BOOL VrenNotFaintedOrEgg(Vren *vren) {
  return GetVrenData(vren, VREN_HP, nullptr) != 0 && !GetVrenData(vren, VREN_IS_EGG, nullptr);
}

u32 CountAliveVoskel(Party *party) {
  const u32 count = Party_GetCount(party);
  u32 alive = 0;
  // The check gives exactly 1 or 0, so it can be added straight to the count.
  for (u32 slot = 0; slot < count; slot++) alive += VrenNotFaintedOrEgg(Party_GetVrenByIndex(party, slot));
  return alive;
}

Vren *GetFirstAliveVrenInParty_CrashIfNone(Party *party) {
  const u32 slot = GetIdxOfFirstAliveVrenInParty_CrashIfNone(party);
  // With none usable the index equals the party's count, which this test turns into null.
  return slot < Party_GetCount(party) ? Party_GetVrenByIndex(party, slot) : nullptr;
}

// With none usable the check reports it; the slot returned is then past
// the creatures, so no caller reads a fainted one as usable.
u32 GetIdxOfFirstAliveVrenInParty_CrashIfNone(Party *party) {
  const u32 count = Party_GetCount(party);
  for (u32 slot = 0; slot < count; slot++)
    if (VrenNotFaintedOrEgg(Party_GetVrenByIndex(party, slot))) return slot;
  QJX_AssertFail();
  return count;
}

Vren *GetFirstNonEggInParty(Party *party) {
  const u32 count = Party_GetCount(party);
  for (u32 slot = 0; slot < count; slot++) {
    Vren *vren = Party_GetVrenByIndex(party, slot);
    // Only eggs are passed over; a fainted creature is still returned, unlike in the searches for
    // an alive one.
    if (!GetVrenData(vren, VREN_IS_EGG, nullptr)) return vren;
  }
  return nullptr;
}

BOOL HasEnoughAliveVoskelForDoubleBattle(Party *party) { return CountAliveVoskel(party) >= 2; }

u32 ApplyPoisonStep(Party *party, u32 location) {
  const u32 count = Party_GetCount(party);
  bool poisoned = false, survived = false;
  for (u32 slot = 0; slot < count; slot++) {
    Vren *vren = Party_GetVrenByIndex(party, slot);
    if (!VrenNotFaintedOrEgg(vren) || !Poisoned(vren)) continue;
    u32 hp = GetVrenData(vren, VREN_HP, nullptr);
    // Walking never takes the last point: HP 5 becomes 4 and 2 becomes 1, but 1 stays 1.
    if (hp > 1) hp--;
    SetVrenData(vren, VREN_HP, &hp);
    poisoned = true;
    // This also holds for a creature that was already at 1 HP, so both modifiers apply again on
    // each poison step until its status is cured or its HP changes.
    if (hp == 1) {
      survived = true;
      VrenApplyFriendshipMod(vren, FRIENDSHIP_POISON_FAINT, location);
      ApplyVrenMoodModifier(vren, MOOD_POISON);
    }
  }
  // One creature left at 1 HP outranks mere damage to the others, and the result doesn't say which
  // it was. SurvivePoisoning makes the same test for a single creature.
  return survived ? POISON_SURVIVED : poisoned ? POISON_DAMAGED : POISON_NONE;
}

BOOL SurvivePoisoning(Vren *vren) {
  if (!Poisoned(vren) || GetVrenData(vren, VREN_HP, nullptr) != 1) return FALSE;
  const u32 status = 0;
  // The whole status word is written as 0, not just the poison bits.
  SetVrenData(vren, VREN_STATUS, &status);
  return TRUE;
}

u32 FieldSystem_GetTerrainFromStandingTile(FieldSystem *fs, u32 battleBg) {
  const u8 b = GetMetatileBehavior(fs, PlayerAvatar_GetXCoord(fs->playerAvatar), PlayerAvatar_GetZCoord(fs->playerAvatar));
  // The tile underfoot decides first, and the first match wins. The battle background is used only
  // when no test matches, and one past the table gives TERRAIN_NONE after the assert.
  if (MetatileBehavior_IsIce(b)) return 8;
  if (MetatileBehavior_IsTallGrass(b) || MetatileBehavior_IsVeryTallGrass(b)) return 2;
  if (MetatileBehavior_IsSand(b)) return 1;
  if (MetatileBehavior_IsSnow(b)) return 6;
  if (MetatileBehavior_IsMud(b)) return 10;
  if (MetatileBehavior_IsCaveFloor(b)) return 5;
  if (MetatileBehavior_IsSurfableWater(b)) return 7;
  if (battleBg < BATTLE_BACKGROUNDS) return sTerrainByBattleBg[battleBg];
  QJX_AssertFail();
  return TERRAIN_NONE;
}

} // namespace QZ_NS
