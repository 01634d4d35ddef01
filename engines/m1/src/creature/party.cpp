// The party: up to six creature records packed at the front, their slot
// flags, the questions asked of a party and healing. Slot numbers of six or
// more reach no slot (reads give an emptied record, writes change nothing),
// and a count read from a damaged block never passes six.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/personal.h"
#include "m1/save_control.h"
#include "m1/vsk.h"

namespace QZ_NS {

// Holds creatures in a fixed array with a count, a capacity and a byte of slot flags, and answers
// questions about them. Adding and removing keep the members at the front, which the walks over
// the party rely on, as they stop at the count. Small tests on a creature's parameters are run by
// VoskParty_FindMemberCore for a position or by CountWhere for a number. Healing runs from
// VoskParty_RecoverAll through VoskParty_Recover to the PP functions.
enum : u32 { SAVE_BLOCK_PARTY = 26, PP_FULL = 127 };

QZ_MACHDATA char party_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "party_sFileName", party_sFileName, "u8")

// What a slot number past the party reads; emptied again on every read.
QZ_MACHBSS static PartyVsk sNoSlot;

static u32 Get(PartyVsk *r, u32 id) { return VoskParty_GetParam(r, id, nullptr); }
static BOOL InSlots(s32 slot) { return slot >= 0 && slot < (s32)PARTY_SLOTS; }

// A negative stored count reads as 0, so loops and slot indexes built on this stay inside the
// array.
static s32 Count(const VoskParty *party) {
  return party->count < 0 ? 0 : party->count > (s32)PARTY_SLOTS ? (s32)PARTY_SLOTS : party->count;
}

u32 VoskParty_GetSaveDataSize(void) { return PARTY_SIZE; }

void VoskParty_InitCore(VoskParty *party, s32 capacity) {
  std::memset(party, 0, PARTY_SIZE);
  party->capacity = capacity;
  // Has to follow the memset, which would wipe whatever the clearing writes into a slot.
  for (PartyVsk &slot : party->slots) VoskParty_ClearVsk(&slot);
}

void VoskParty_Init(void *party) { VoskParty_InitCore((VoskParty *)party, PARTY_SLOTS); }

VoskParty *VoskParty_Create(HeapID heap) {
  // Needs no cleared memory, since the init writes the whole block. The caller owns the party.
  auto *party = (VoskParty *)QJL_HeapAllocate(heap, PARTY_SIZE, FALSE, party_sFileName, __LINE__);
  VoskParty_Init(party);
  return party;
}

s32 VoskParty_GetCapacity(const VoskParty *party) { return party->capacity; }
s32 VoskParty_GetVskCount(const VoskParty *party) { return Count(party); }

// Never null. A slot below six but past the count gives its real record, so checking the count is
// up to the caller; out-of-range reads share one record, and anything written there is lost at the
// next one.
PartyVsk *VoskParty_GetVsk(VoskParty *party, s32 slot) {
  if (InSlots(slot)) return &party->slots[slot];
  VoskParty_ClearVsk(&sNoSlot);
  return &sNoSlot;
}

BOOL VoskParty_AddVsk(VoskParty *party, const PartyVsk *record) {
  const s32 n = Count(party);
  // Both limits are needed: the capacity is whatever the init was given, so it may lie below or
  // above the six slots.
  if (n >= party->capacity || n >= (s32)PARTY_SLOTS) return FALSE;
  copyPartyVsk(record, &party->slots[n]);
  party->slotFlags |= (u8)(1u << n);
  party->count = n + 1;
  return TRUE;
}

BOOL VoskParty_RemoveVsk(VoskParty *party, s32 slot) {
  const s32 n = Count(party);
  if (slot < 0 || slot >= n) return FALSE;
  // Runs upwards so each record is read before it is overwritten. Removing slot 1 of 4 moves 2 to
  // 1 and 3 to 2, then slot 3 is cleared.
  for (s32 i = slot; i + 1 < n; i++) copyPartyVsk(&party->slots[i + 1], &party->slots[i]);
  VoskParty_ClearVsk(&party->slots[n - 1]);
  party->count = n - 1;
  return TRUE;
}

BOOL VoskParty_SwapVsks(VoskParty *party, s32 a, s32 b, HeapID heap) {
  if (!InSlots(a) || !InSlots(b)) return FALSE;
  auto *tmp = (PartyVsk *)QJL_HeapAllocate(heap, PARTYVSK_SIZE, FALSE, party_sFileName, __LINE__);
  copyPartyVsk(&party->slots[a], tmp);
  copyPartyVsk(&party->slots[b], &party->slots[a]);
  copyPartyVsk(tmp, &party->slots[b]);
  QJL_HeapFree(tmp);
  // Both flags are read before either is written, or the second would copy the first one's new
  // value.
  const BOOL fa = VoskParty_GetSlotExists(party, a), fb = VoskParty_GetSlotExists(party, b);
  VoskParty_SetSlotExists(party, a, fb);
  VoskParty_SetSlotExists(party, b, fa);
  return TRUE;
}

void VoskParty_SetSlotExists(VoskParty *party, s32 slot, BOOL on) {
  if (!InSlots(slot)) return;
  // Only exactly 1 sets the flag; another nonzero value clears it.
  if (on == 1) party->slotFlags |= (u8)(1u << slot);
  else party->slotFlags &= (u8)~(1u << slot);
}

BOOL VoskParty_GetSlotExists(const VoskParty *party, s32 slot) {
  return InSlots(slot) ? (party->slotFlags >> slot) & 1 : FALSE;
}

void copyVskIntoPartyBlk(VoskParty *party, s32 slot, const PartyVsk *record) {
  if (!InSlots(slot)) return;
  // Copied first, so the record may itself lie in the slot being overwritten.
  PartyVsk copy;
  copyPartyVsk(record, &copy);
  // The old slot's presence must be read before it is replaced. With 1 for present and 0 for
  // empty, filling an empty slot adds 1 to the count, replacing a member adds 0 and writing an
  // empty record over one takes 1 away.
  const s32 had = (s32)Get(&party->slots[slot], 169), has = (s32)Get(&copy, 169);
  copyPartyVsk(&copy, &party->slots[slot]);
  const s32 n = Count(party) + has - had;
  party->count = n < 0 ? 0 : n > (s32)PARTY_SLOTS ? (s32)PARTY_SLOTS : n;
}

// As a memmove it also allows source and destination to overlap.
void VoskParty_Copy(const VoskParty *src, VoskParty *dst) { std::memmove(dst, src, PARTY_SIZE); }

VoskParty *SaveControl_GetVoskPartySave(SaveControl *save) {
  return (VoskParty *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_PARTY);
}

// A miss returns the count, not -1. An empty party thus gives 0, so compare the result with the
// count before using it as a slot.
s32 VoskParty_FindMemberCore(VoskParty *party, VoskPartyTest test) {
  const s32 n = Count(party);
  for (s32 i = 0; i < n; i++)
    if (test(&party->slots[i], i)) return i;
  return n;
}

static s32 CountWhere(VoskParty *party, BOOL (*test)(PartyVsk *)) {
  s32 c = 0;
  for (s32 i = 0; i < Count(party); i++) c += test(&party->slots[i]) ? 1 : 0;
  return c;
}

BOOL QVL_VskIsBattleReady(PartyVsk *r, s32) { return Get(r, 76) != 1 && Get(r, 160) != 0; }
// True when value 76 is not 1, the same test as NotEgg; isEggInParty therefore finds the first
// member that passes it.
BOOL QVL_VskIsEgg(PartyVsk *r, s32) { return Get(r, 76) != 1; }

static BOOL NotEgg(PartyVsk *r) { return Get(r, 76) != 1; }
static BOOL Ready(PartyVsk *r) { return QVL_VskIsBattleReady(r, 0); }
// Stricter than Ready: value 76 has to be 0 here, while Ready accepts anything but 1.
static BOOL Active(PartyVsk *r) { return Get(r, 160) != 0 && Get(r, 76) == 0; }
// Asks for value 3 to be 0 where BadEgg asks for 1, so no member is counted by both.
static BOOL SoundEgg(PartyVsk *r) { return Get(r, 76) == 1 && Get(r, 3) == 0; }
static BOOL BadEgg(PartyVsk *r) { return Get(r, 3) == 1; }

s32 howManyPartyVosksAreNotEggs(VoskParty *party) { return CountWhere(party, NotEgg); }
s32 howManyVosksAreAbleToFight(VoskParty *party) { return CountWhere(party, Ready); }
s32 countActiveVsks(VoskParty *party) { return CountWhere(party, Active); }
s32 countAllEggsInParty(VoskParty *party) { return CountWhere(party, SoundEgg); }
s32 countSanityEggsInParty(VoskParty *party) { return CountWhere(party, BadEgg); }

BOOL CheckSpeciesInParty(VoskParty *party, u32 species) {
  for (s32 i = 0; i < Count(party); i++)
    if (Get(&party->slots[i], 5) == species) return TRUE;
  return FALSE;
}

s32 VoskParty_GetFirstBattleReady(VoskParty *party) { return VoskParty_FindMemberCore(party, QVL_VskIsBattleReady); }
s32 isEggInParty(VoskParty *party) { return VoskParty_FindMemberCore(party, QVL_VskIsEgg); }
BOOL VoskParty_IsBattleReadyAt(VoskParty *party, s32 slot) { return QVL_VskIsBattleReady(VoskParty_GetVsk(party, slot), slot); }

BOOL VoskParty_CheckPPNeedsReplenish(PartyVsk *r, u32 slot) {
  if (slot >= MOVE_SLOTS) return FALSE;
  const u32 move = Get(r, 54 + slot);
  // Values 54, 58 and 62 start runs of one per move slot: the move, its PP and its PP ups. Move 0
  // is an empty slot and needs nothing.
  return move != 0 && Get(r, 58 + slot) < QVL_MoveGetMaxPP(move, Get(r, 62 + slot));
}

// FALSE means nothing changed: bad slot, no move or PP already full.
BOOL VoskParty_AddPP(PartyVsk *r, u32 slot, u32 amount) {
  if (slot >= MOVE_SLOTS) return FALSE;
  const u32 move = Get(r, 54 + slot);
  if (move == 0) return FALSE;
  const u32 pp = Get(r, 58 + slot), max = QVL_MoveGetMaxPP(move, Get(r, 62 + slot));
  if (pp >= max) return FALSE;
  // With 10 of 15 PP, an amount of 3 gives 13 and 10 gives 15; 127 fills up whatever the maximum.
  VoskParty_SetParam(r, 58 + slot, amount == PP_FULL || pp + amount > max ? max : pp + amount);
  return TRUE;
}

void VoskParty_Recover(PartyVsk *r) {
  VoskParty_SetParam(r, 160, Get(r, 161));
  VoskParty_SetParam(r, 157, 0);
  for (u32 slot = 0; slot < MOVE_SLOTS; slot++)
    if (VoskParty_CheckPPNeedsReplenish(r, slot)) VoskParty_AddPP(r, slot, PP_FULL);
}

void VoskParty_RecoverAll(VoskParty *party) {
  // Members whose value 169 is 0 are passed over, even inside the count.
  for (s32 i = 0; i < Count(party); i++)
    if (Get(&party->slots[i], 169)) VoskParty_Recover(&party->slots[i]);
}

} // namespace QZ_NS
