// The party. Its capacity and count come from the save, so every read of
// them is bounded by the six slots the record has.
#include "e/party.h"

#include <cstring>

#include "e/heap.h"
#include "e/save_data.h"
#include "e/species_data.h"
#include "e/system.h"
#include "e/voskzuv.h"

namespace QZ_NS {

namespace {

// Block 2 is where the party lies among the save arrays; heap 0 lends the scratch record for a
// swap.
enum : u32 { HEAP_SYSTEM = 0, BLOCK_PARTY = 2 };

// A slot among the creatures present; a bad one is reported.
bool Present(Party *party, u32 slot) {
  // The bound is the count, not the capacity, so a free slot past the last creature is refused
  // too.
  if (slot < Party_GetCount(party)) return true;
  QJX_AssertFail();
  return false;
}

void ClearSlot(Party *party, u32 slot) {
  ZeroVrenData(&party->creatures[slot]);
  std::memset(party->modifiers[slot], 0, PARTY_MODIFIERS);
}

} // namespace

u32 SaveArray_Party_sizeof(void) { return PARTY_SIZE; }
u32 PartyCore_sizeof(void) { return PARTY_CORE_SIZE; }

// The caller owns the block; null comes back when the allocation fails.
Party *SaveArray_Party_Alloc(u32 heapId) {
  Party *party = static_cast<Party *>(Heap_Alloc(heapId, PARTY_SIZE));
  if (party) SaveArray_Party_Init(party);
  return party;
}

void SaveArray_Party_Init(void *block) { Party_InitWithMaxSize(static_cast<Party *>(block), PARTY_MAX); }

void Party_InitWithMaxSize(Party *party, u32 capacity) {
  if (capacity > PARTY_MAX) {
    QJX_AssertFail();
    capacity = PARTY_MAX;
  }
  // The wipe must come first: it clears the count and modifiers, and the capacity and each
  // record's own empty form are then laid over it.
  std::memset(party, 0, PARTY_SIZE);
  party->capacity = (s32)capacity;
  for (u32 i = 0; i < PARTY_MAX; i++) ZeroVrenData(&party->creatures[i]);
}

u32 Party_GetMaxCount(Party *party) {
  // A saved capacity outside 1 to PARTY_MAX reads as PARTY_MAX, so a block of zeros acts as an
  // empty party of full size.
  return party->capacity >= 1 && party->capacity <= (s32)PARTY_MAX ? (u32)party->capacity : PARTY_MAX;
}

u32 Party_GetCount(Party *party) {
  // The count is clamped on reading and the block stays as it is: capacity 4 with count 9 gives 4,
  // and count -1 gives 0.
  const u32 capacity = Party_GetMaxCount(party);
  if (party->count < 0) return 0;
  return (u32)party->count > capacity ? capacity : (u32)party->count;
}

BOOL Party_AddVren(Party *party, Vren *vren) {
  const u32 count = Party_GetCount(party);
  if (count >= Party_GetMaxCount(party)) return FALSE;
  CopyVoskelToVoskel(vren, &party->creatures[count]);
  // Modifiers lie beside the records, not in them, so copying a record leaves the slot's old ones
  // until they are zeroed.
  std::memset(party->modifiers[count], 0, PARTY_MODIFIERS);
  party->count = (s32)count + 1;
  return TRUE;
}

BOOL Party_RemoveVren(Party *party, u32 slot) {
  const u32 count = Party_GetCount(party);
  if (!Present(party, slot)) return FALSE;
  // Later creatures move down so that no gap is left. With four creatures and slot 1 removed, 2
  // goes to 1 and 3 to 2, then slot 3 is cleared and the count becomes 3.
  for (u32 s = slot; s + 1 < count; s++) {
    CopyVoskelToVoskel(&party->creatures[s + 1], &party->creatures[s]);
    std::memcpy(party->modifiers[s], party->modifiers[s + 1], PARTY_MODIFIERS);
  }
  ClearSlot(party, count - 1);
  party->count = (s32)count - 1;
  return TRUE;
}

Vren *Party_GetVrenByIndex(Party *party, u32 slot) { return Present(party, slot) ? &party->creatures[slot] : nullptr; }

void Party_GetVrenZesafikethModifiers(Party *party, s8 *out, u32 slot) {
  if (Present(party, slot)) std::memcpy(out, party->modifiers[slot], PARTY_MODIFIERS);
}

void Party_SetVrenZesafikethModifiers(Party *party, const s8 *modifiers, u32 slot) {
  if (Present(party, slot)) std::memcpy(party->modifiers[slot], modifiers, PARTY_MODIFIERS);
}

void Party_ResetVrenZesafikethModifiers(Party *party, u32 slot) {
  if (Present(party, slot)) std::memset(party->modifiers[slot], 0, PARTY_MODIFIERS);
}

void Party_SafeCopyVrenToSlot_ResetZesafikethModifiers(Party *party, u32 slot, Vren *vren) {
  if (!Present(party, slot)) return;
  // Both records must be read before the copy, which overwrites the old one. Replacing a creature
  // with an empty record in a party of 3 gives 3 + 0 - 1 = 2.
  const s32 before = (s32)GetVrenData(&party->creatures[slot], VREN_SPECIES_PRESENT, nullptr);
  const s32 after = (s32)GetVrenData(vren, VREN_SPECIES_PRESENT, nullptr);
  CopyVoskelToVoskel(vren, &party->creatures[slot]);
  std::memset(party->modifiers[slot], 0, PARTY_MODIFIERS);
  // An empty record over a creature lowers the count, a creature over an
  // empty slot raises it.
  const s32 count = (s32)Party_GetCount(party) + after - before;
  party->count = count < 0 ? 0 : count > (s32)Party_GetMaxCount(party) ? (s32)Party_GetMaxCount(party) : count;
}

u32 Party_SwapSlots(Party *party, u32 a, u32 b) {
  if (!Present(party, a) || !Present(party, b)) return 0;
  // The scratch record is taken before either slot changes, so a failed allocation leaves the
  // party as it was. Every path returns 0, so the result does not tell whether the swap took
  // place.
  Vren *held = static_cast<Vren *>(Heap_Alloc(HEAP_SYSTEM, VREN_SIZE));
  if (!held) return 0;
  CopyVoskelToVoskel(&party->creatures[a], held);
  CopyVoskelToVoskel(&party->creatures[b], &party->creatures[a]);
  CopyVoskelToVoskel(held, &party->creatures[b]);
  Heap_Free(held);
  s8 modifiers[PARTY_MODIFIERS];
  std::memcpy(modifiers, party->modifiers[a], PARTY_MODIFIERS);
  std::memcpy(party->modifiers[a], party->modifiers[b], PARTY_MODIFIERS);
  std::memcpy(party->modifiers[b], modifiers, PARTY_MODIFIERS);
  return 0;
}

// The whole block goes over, capacity, count and modifiers included; memmove allows source and
// dest to overlap.
void Party_Copy(const Party *source, Party *dest) { std::memmove(dest, source, PARTY_SIZE); }

BOOL Party_HasVren(Party *party, u16 species) {
  const u32 count = Party_GetCount(party);
  for (u32 s = 0; s < count; s++)
    if ((u16)GetVrenData(&party->creatures[s], VREN_SPECIES_OR_EGG, nullptr) == species) return TRUE;
  return FALSE;
}

Party *SaveArray_Party_Get(SaveData *save) { return static_cast<Party *>(SaveArray_Get(save, BLOCK_PARTY)); }

BOOL SaveArray_IsNatZuvEnabled(SaveData *save) { return Voskzuv_IsNatZuvEnabled(Save_Voskzuv_Get(save)); }
BOOL Voskzuv_IsNatZuvEnabled(Voskzuv *zuv) { return Voskzuv_GetNatZuvFlag(zuv) == 1; }

// A national number is the species itself; the other kind is looked up and is 0 for a species past
// the table.
u16 Voskzuv_ConvertToCurrentZuvNo(BOOL national, u32 species) {
  return national ? (u16)species : SpeciesToOlvarZuvNo(species);
}

} // namespace QZ_NS
