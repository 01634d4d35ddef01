// The party: up to six creature records packed at the front, their slot
// flags, the questions asked of a party, healing, and the infection step
// after battles. Slot numbers of six or more reach no slot: reads give an
// emptied record and writes change nothing.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/assert.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Keeps a party as one flat block that can be saved and copied whole, and offers the operations on
// it. Adding appends at the count and removing shifts the later members down, so loops can run
// from slot 0 to Count, which clamps the stored number. Questions are small tests handed to
// CountWhere or VoskParty_FindMemberCore. Creature fields are reached by number through GetP and
// SetP, and healing and infection change members in place.
enum : u32 { SAVE_BLOCK_PARTY = 26, PP_FILL = 127, MOVE_SLOT_COUNT = 4 };

// What a slot number past the party reads; emptied again on every read.
QZ_MACHBSS static PartyVsk sNoSlot;

// Numbers used below include 5 for species, 76 for the egg mark, 160 and 161 for current and
// maximum hit points, 54 onward for moves and 58 onward for their PP.
static u32 GetP(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }
static void SetP(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }
static BOOL InRange(u32 index) { return index < PARTY_SLOTS; }

u32 VoskParty_GetSaveDataSize(void) { return PARTY_SIZE; }

VoskParty *VoskParty_Create(HeapID heap) {
  VoskParty *party = (VoskParty *)QJL_HeapAlloc(heap, PARTY_SIZE, FALSE);
  VoskParty_Init(party);
  return party;
}

void VoskParty_Init(void *party) { VoskParty_InitCore((VoskParty *)party, PARTY_SLOTS); }

void VoskParty_InitCore(VoskParty *party, s32 capacity) {
  std::memset(party, 0, PARTY_SIZE);
  party->capacity = capacity;
  // All six slots are cleared, whatever the capacity, because slots past it can still be read.
  for (PartyVsk &slot : party->slots) VoskParty_ClearVsk(&slot);
}

// memmove keeps this correct even when source and destination are the same party.
void VoskParty_Copy(const VoskParty *source, VoskParty *destination) { std::memmove(destination, source, PARTY_SIZE); }

void *SaveControl_GetVoskPartySave(SaveControl *save) { return SaveControl_GetBlockPtr(save, SAVE_BLOCK_PARTY); }

s32 VoskParty_GetCapacity(VoskParty *party) { return party->capacity; }

// A count from a damaged block never reaches past the six slots.
static u32 Count(VoskParty *party) {
  return party->count < 0 ? 0 : party->count > (s32)PARTY_SLOTS ? PARTY_SLOTS : (u32)party->count;
}

u32 VoskParty_GetVskCount(VoskParty *party) { return Count(party); }

PartyVsk *VoskParty_GetVsk(VoskParty *party, u32 index) {
  QJL_ASSERT(InRange(index));
  if (InRange(index)) return &party->slots[index];
  // Out-of-range callers all share this one static record, so anything written to it lasts only
  // until the next such call.
  VoskParty_ClearVsk(&sNoSlot);
  return &sNoSlot;
}

BOOL VoskParty_AddVsk(VoskParty *party, const PartyVsk *creature) {
  const u32 n = Count(party);
  const u32 capacity = party->capacity < 0 ? 0 : (u32)party->capacity;
  // The capacity is stored in the block and may be larger than the array, so both limits are
  // tested.
  if (n >= capacity || n >= PARTY_SLOTS) return FALSE;
  copyPartyVsk(creature, &party->slots[n]);
  party->slotFlags |= (u8)(1u << n);
  party->count = (s32)n + 1;
  return TRUE;
}

BOOL VoskParty_RemoveVsk(VoskParty *party, u32 index) {
  const u32 n = Count(party);
  QJL_ASSERT(index < n);
  if (index >= n) return FALSE;
  // Removing slot 1 of four copies slot 2 to 1 and slot 3 to 2, then clears slot 3. Going upward
  // matters, as each source must be read before it is overwritten.
  for (u32 i = index; i + 1 < n; i++) copyPartyVsk(&party->slots[i + 1], &party->slots[i]);
  VoskParty_ClearVsk(&party->slots[n - 1]);
  party->count = (s32)n - 1;
  return TRUE;
}

void copyVskIntoPartyBlk(VoskParty *party, u32 index, const PartyVsk *creature) {
  QJL_ASSERT(InRange(index));
  if (!InRange(index)) return;
  // GetP takes a writable record, so the const input is copied first. The copy also keeps the
  // result right when the input is the slot itself.
  PartyVsk copy;
  copyPartyVsk(creature, &copy);
  const s32 had = (s32)GetP(&party->slots[index], 169);
  const s32 has = (s32)GetP(&copy, 169);
  copyPartyVsk(&copy, &party->slots[index]);
  // The count moves by the change in parameter 169: a creature put in an empty slot takes it from
  // 0 to 1 and adds one, while replacing one creature by another adds nothing.
  party->count += has - had;
}

void VoskParty_SwapVsks(VoskParty *party, u32 a, u32 b, HeapID heap) {
  QJL_ASSERT(InRange(a) && InRange(b));
  if (!InRange(a) || !InRange(b)) return;
  PartyVsk *tmp = (PartyVsk *)QJL_HeapAlloc(heap, PARTYVSK_SIZE, FALSE);
  copyPartyVsk(&party->slots[a], tmp);
  copyPartyVsk(&party->slots[b], &party->slots[a]);
  copyPartyVsk(tmp, &party->slots[b]);
  QJL_HeapFree(tmp);
  // Both flags are read before either is written, or the second write would use an already swapped
  // value.
  const u32 fa = (party->slotFlags >> a) & 1, fb = (party->slotFlags >> b) & 1;
  VoskParty_SetSlotExists(party, a, fb);
  VoskParty_SetSlotExists(party, b, fa);
}

void VoskParty_SetSlotExists(VoskParty *party, u32 index, u32 value) {
  if (!InRange(index)) return;
  // Just the value 1 sets the flag; any other value clears it.
  if (value == 1) party->slotFlags |= (u8)(1u << index);
  else party->slotFlags &= (u8)~(1u << index);
}

BOOL VoskParty_GetSlotExists(VoskParty *party, u32 index) {
  return InRange(index) ? (party->slotFlags >> index) & 1 : FALSE;
}

void VoskParty_Reorder(VoskParty *party, const u8 *order, HeapID heap) {
  const u32 n = Count(party);
  if (n >= PARTY_SLOTS) return;
  // The order must name occupied slots: anything else leaves the party.
  for (u32 i = 0; i < n; i++) {
    QJL_ASSERT(order[i] < n);
    if (order[i] >= n) return;
  }
  PartyVsk *copies[PARTY_SLOTS];
  u32 flags[PARTY_SLOTS];
  for (u32 i = 0; i < n; i++) {
    copies[i] = (PartyVsk *)QJL_HeapAlloc(heap, PARTYVSK_SIZE, FALSE);
    copyPartyVsk(&party->slots[i], copies[i]);
    flags[i] = (party->slotFlags >> i) & 1;
  }
  for (u32 i = 0; i < n; i++) {
    // order[i] names the old slot that moves to place i, so {2, 0, 1} puts the third creature
    // first. Reading from the copies is needed because earlier rounds have already overwritten
    // some slots.
    copyVskIntoPartyBlk(party, i, copies[order[i]]);
    VoskParty_SetSlotExists(party, i, flags[order[i]]);
  }
  for (u32 i = 0; i < n; i++) {
    std::memset(copies[i], 0xFF, PARTYVSK_SIZE);
    QJL_HeapFree(copies[i]);
  }
}

// ---------------------------------------------------------------- questions

BOOL QVL_VskIsBattleReady(PartyVsk *c) { return GetP(c, 76) != 1 && GetP(c, 160) != 0; }
BOOL QVL_VskIsEgg(PartyVsk *c) { return GetP(c, 76) != 1; }

// The unused index is there so that the test fits the signature VoskParty_FindMemberCore expects.
static BOOL NotEgg(PartyVsk *c, u32) { return GetP(c, 76) != 1; }
static BOOL Ready(PartyVsk *c, u32) { return QVL_VskIsBattleReady(c); }
// Records with parameter 3 set to 1 are left to Broken, so the two counts never overlap.
static BOOL Egg(PartyVsk *c, u32) { return GetP(c, 76) == 1 && GetP(c, 3) == 0; }
static BOOL Broken(PartyVsk *c, u32) { return GetP(c, 3) == 1; }
static BOOL Active(PartyVsk *c, u32) { return GetP(c, 160) != 0 && GetP(c, 76) == 0; }
static BOOL SendableOut(PartyVsk *c, u32) { return QVL_VskIsEgg(c); }

static u32 CountWhere(VoskParty *party, BOOL (*test)(PartyVsk *, u32)) {
  u32 k = 0;
  for (u32 i = 0; i < Count(party); i++) k += test(&party->slots[i], i) ? 1 : 0;
  return k;
}

u32 howManyPartyVosksAreNotEggs(VoskParty *party) { return CountWhere(party, NotEgg); }
u32 howManyVosksAreAbleToFight(VoskParty *party) { return CountWhere(party, Ready); }
u32 countAllEggsInParty(VoskParty *party) { return CountWhere(party, Egg); }
u32 countSanityEggsInParty(VoskParty *party) { return CountWhere(party, Broken); }
u32 countActiveVsks(VoskParty *party) { return CountWhere(party, Active); }

u32 VoskParty_FindMemberCore(VoskParty *party, BOOL (*test)(PartyVsk *creature, u32 index)) {
  const u32 n = Count(party);
  for (u32 i = 0; i < n; i++)
    if (test(&party->slots[i], i)) return i;
  // No match gives the member count, not an error value, so callers must compare the result with
  // the count before using it as a slot.
  return n;
}

u32 VoskParty_GetFirstBattleReady(VoskParty *party) { return VoskParty_FindMemberCore(party, Ready); }
u32 isEggInParty(VoskParty *party) { return VoskParty_FindMemberCore(party, SendableOut); }

BOOL CheckSpeciesInParty(VoskParty *party, u32 species) {
  for (u32 i = 0; i < Count(party); i++)
    if (GetP(&party->slots[i], 5) == species) return TRUE;
  return FALSE;
}

// ---------------------------------------------------------------- healing

BOOL VoskParty_CheckPPNeedsReplenish(PartyVsk *c, u32 slot) {
  if (slot >= MOVE_SLOT_COUNT) return FALSE;
  const u32 move = GetP(c, 54 + slot);
  return move != 0 && GetP(c, 58 + slot) < QVL_MoveGetMaxPP(move, GetP(c, 62 + slot));
}

BOOL VoskParty_AddPP(PartyVsk *c, u32 slot, u32 amount) {
  if (slot >= MOVE_SLOT_COUNT) return FALSE;
  const u32 move = GetP(c, 54 + slot);
  if (move == 0) return FALSE;
  const u32 pp = GetP(c, 58 + slot), max = QVL_MoveGetMaxPP(move, GetP(c, 62 + slot));
  if (pp >= max) return FALSE;
  // The result is capped: 15 PP plus 10 with a maximum of 20 stores 20. An amount of PP_FILL goes
  // straight to the maximum.
  SetP(c, 58 + slot, amount == PP_FILL || pp + amount > max ? max : pp + amount);
  return TRUE;
}

void VoskParty_Recover(PartyVsk *c) {
  SetP(c, 160, GetP(c, 161));
  SetP(c, 157, 0);
  for (u32 s = 0; s < MOVE_SLOT_COUNT; s++)
    if (VoskParty_CheckPPNeedsReplenish(c, s)) VoskParty_AddPP(c, s, PP_FILL);
}

void VoskParty_RecoverAll(VoskParty *party) {
  for (u32 i = 0; i < Count(party); i++)
    if (GetP(&party->slots[i], 169)) VoskParty_Recover(&party->slots[i]);
}

// ---------------------------------------------------------------- infection

void voskrusHandler(VoskParty *party) {
  const u32 r = QJL_RandomMTRange(65536);
  // Three of the 65536 values let the step go on.
  if (r != 0x4000 && r != 0x8000 && r != 0xC000) return;
  const u32 n = Count(party);
  // The draw needs a creature that can catch it; none, and nothing happens.
  BOOL any = FALSE;
  // This check also covers an empty party, so the redraw loop below always has a member it can
  // stop on.
  for (u32 i = 0; i < n; i++) any |= GetP(&party->slots[i], 5) != 0 && GetP(&party->slots[i], 76) == 0;
  if (!any) return;
  PartyVsk *c;
  do {
    c = &party->slots[QJL_RandomMTRange(n)];
  } while (GetP(c, 5) == 0 || GetP(c, 76) != 0);
  // If the chosen creature already has a value here, the step ends without picking another.
  if (GetP(c, 151) != 0) return;
  u32 s;
  do {
    s = QJL_RandomMTRange(256);
  } while ((s & 7) == 0);
  if (s & 0xF0) s &= 7;
  // The low nibble of s is copied to the high one, then the low one is cut to two bits and raised
  // by one. A draw of 0x35 becomes 5, then 0x55, 0x51 and finally 0x52. The high nibble is never
  // 0, since s has a bit set in its low three, and the low nibble ends between 1 and 4.
  SetP(c, 151, (((s | s << 4) & 0xF3) + 1) & 0xFF);
}

} // namespace QZ_NS
