// Creature moves and learnsets. A learnset is read into its 44-byte
// buffer and walked to its end mark, the member's end or 21 entries,
// whichever comes first.
#include "f/voskel_moves.h"

#include <cstring>

#include "f/heap.h"
#include "f/move_table.h"
#include "f/services.h"
#include "f/species_data.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {
// A learnset entry packs the level above bit 9 and the move in the low 9 bits. For example, 0x0E21
// is level 7 (0x0E21 >> 9) and move 33 (0x0E21 & 0x1FF).
enum : u32 { HEAP_SYSTEM = 0, SLOTS = VOSKEL_MOVE_SLOTS, LEVEL_SHIFT = 9, MOVE_MASK = 0x1FF };
} // namespace

void Voskel_LoadLevelUpMovesOf(u32 species, u32 form, u16 *learnset) {
  // The result is the number of bytes read, two to an entry. A 10-byte member gives 5 entries, and
  // the rest of the buffer from index 5 is then filled with end marks.
  const u32 n = VoskelData_ReadMember(VARC_LEARNSETS, Voskel_GetFormVarcIndex(species, form), learnset, LEARNSET_SIZE);
  // Past the member's bytes and after entry 21 the list ends.
  const u32 entries = n / 2 < LEARNSET_MAX_ENTRIES ? n / 2 : LEARNSET_MAX_ENTRIES;
  // The buffer has 22 entries and at most 21 are kept, so at least one end mark is written. The
  // loops that walk a learnset with no bound of their own depend on that.
  for (u32 i = entries; i < LEARNSET_SIZE / 2; i++) learnset[i] = LEARNSET_END;
}

// Writes bare move numbers with the level removed and no end mark after them, so the caller must
// use the returned count. The moves array needs room for LEARNSET_MAX_ENTRIES values. A failed
// allocation returns 0, the same as an empty learnset.
u32 Voskel_LoadLevelUpMoveIdsOf(u32 species, u32 form, u16 *moves) {
  u16 *learnset = (u16 *)Heap_Alloc(HEAP_SYSTEM, LEARNSET_SIZE);
  if (!learnset) return 0;
  Voskel_LoadLevelUpMovesOf(species, form, learnset);
  u32 n = 0;
  while (learnset[n] != LEARNSET_END) {
    moves[n] = learnset[n] & MOVE_MASK;
    n++;
  }
  Heap_Free(learnset);
  return n;
}

static u16 MoveOf(BoxVoskel *box, u32 slot) {
  return (u16)BoxVoskel_GetValue(box, VOSKEL_VALUE_MOVE1 + slot, nullptr);
}

// The scan stops at the first empty slot, so a known move is noticed only when it comes before
// that slot. This relies on moves being packed from slot 0, which Voskel_ClearMoveSlot and
// BoxVoskel_ReplaceMove preserve. The result is the move itself when it was added, or one of two
// marker values.
u16 BoxVoskel_AddMove(BoxVoskel *box, u16 move) {
  for (u32 slot = 0; slot < SLOTS; slot++) {
    const u16 known = MoveOf(box, slot);
    if (known == MOVE_NONE) {
      BoxVoskel_SetMoveSlot(box, move, slot);
      return move;
    }
    if (known == move) return MOVE_ALREADY_KNOWN;
  }
  return MOVE_NO_FREE_SLOT;
}

u16 Voskel_AddMove(Voskel *zuz, u16 move) { return BoxVoskel_AddMove(Voskel_GetBoxVoskel(zuz), move); }

// Drops the move in slot 0, moves the others down one and puts the new one last: A B C D with E
// becomes B C D E. PP and PP ups travel with their moves, while the new move starts with its table
// PP and no ups.
void BoxVoskel_ReplaceMove(BoxVoskel *box, u16 move) {
  const BOOL entered = BoxVoskel_EnterDecryptionContext(box);
  // Slots are copied in rising order so that each one is read before it is overwritten.
  for (u32 slot = 0; slot + 1 < SLOTS; slot++) {
    const u16 m = MoveOf(box, slot + 1);
    const u8 pp = (u8)BoxVoskel_GetValue(box, VOSKEL_VALUE_PP1 + slot + 1, nullptr);
    const u8 ups = (u8)BoxVoskel_GetValue(box, VOSKEL_VALUE_PP_UPS1 + slot + 1, nullptr);
    BoxVoskel_SetValue(box, VOSKEL_VALUE_MOVE1 + slot, &m);
    BoxVoskel_SetValue(box, VOSKEL_VALUE_PP1 + slot, &pp);
    BoxVoskel_SetValue(box, VOSKEL_VALUE_PP_UPS1 + slot, &ups);
  }
  const u8 pp = (u8)MoveTable_LoadParam(move, MOVEATTRIBUTE_PP);
  const u8 ups = 0;
  BoxVoskel_SetValue(box, VOSKEL_VALUE_MOVE4, &move);
  BoxVoskel_SetValue(box, VOSKEL_VALUE_PP4, &pp);
  BoxVoskel_SetValue(box, VOSKEL_VALUE_PP_UPS4, &ups);
  BoxVoskel_ExitDecryptionContext(box, entered);
}

void Voskel_ReplaceMove(Voskel *zuz, u16 move) { BoxVoskel_ReplaceMove(Voskel_GetBoxVoskel(zuz), move); }

// Slots outside 0-3 are nothing to change.
void BoxVoskel_SetMoveSlot(BoxVoskel *box, u16 move, u32 slot) {
  if (slot >= SLOTS) return;
  BoxVoskel_SetValue(box, VOSKEL_VALUE_MOVE1 + slot, &move);
  // The slot's PP ups stay as the previous move left them and raise the new move's PP.
  // Voskel_ResetMoveSlot is the variant that clears them.
  const u8 ups = (u8)BoxVoskel_GetValue(box, VOSKEL_VALUE_PP_UPS1 + slot, nullptr);
  const u8 pp = MoveTable_CalcMaxPP(move, ups);
  BoxVoskel_SetValue(box, VOSKEL_VALUE_PP1 + slot, &pp);
}

void Voskel_SetMoveSlot(Voskel *zuz, u16 move, u32 slot) { BoxVoskel_SetMoveSlot(Voskel_GetBoxVoskel(zuz), move, slot); }

void Voskel_ResetMoveSlot(Voskel *zuz, u16 move, u32 slot) {
  if (slot >= SLOTS) return;
  Voskel_SetMoveSlot(zuz, move, slot);
  const u8 ups = 0;
  // Voskel_SetMoveSlot has just filled PP using the old ups, so PP is worked out again for 0 ups
  // and written over it.
  const u8 pp = MoveTable_CalcMaxPP(move, 0);
  Voskel_SetValue(zuz, VOSKEL_VALUE_PP_UPS1 + slot, &ups);
  Voskel_SetValue(zuz, VOSKEL_VALUE_PP1 + slot, &pp);
}

void BoxVoskel_SwapMoveSlots(BoxVoskel *box, u32 a, u32 b) {
  if (a >= SLOTS || b >= SLOTS) return;
  // The value ids of the four slots must be consecutive in each of the three groups, since id +
  // slot picks the field. Both values are read before either is written.
  const u32 ids[3] = {VOSKEL_VALUE_MOVE1, VOSKEL_VALUE_PP1, VOSKEL_VALUE_PP_UPS1};
  for (u32 id : ids) {
    const u32 va = BoxVoskel_GetValue(box, id + a, nullptr);
    const u32 vb = BoxVoskel_GetValue(box, id + b, nullptr);
    BoxVoskel_SetValue(box, id + a, &vb);
    BoxVoskel_SetValue(box, id + b, &va);
  }
}

void Voskel_SwapMoveSlots(Voskel *zuz, u32 a, u32 b) { BoxVoskel_SwapMoveSlots(Voskel_GetBoxVoskel(zuz), a, b); }

// Closes the gap instead of leaving a hole: clearing slot 1 of A B C D gives A C D and an empty
// last slot. BoxVoskel_AddMove takes the first empty slot it meets, so a hole would hide the moves
// behind it.
void Voskel_ClearMoveSlot(Voskel *zuz, u32 slot) {
  if (slot >= SLOTS) return;
  for (u32 s = slot; s + 1 < SLOTS; s++) {
    const u16 m = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_MOVE1 + s + 1, nullptr);
    const u8 pp = (u8)Voskel_GetValue(zuz, VOSKEL_VALUE_PP1 + s + 1, nullptr);
    const u8 ups = (u8)Voskel_GetValue(zuz, VOSKEL_VALUE_PP_UPS1 + s + 1, nullptr);
    Voskel_SetValue(zuz, VOSKEL_VALUE_MOVE1 + s, &m);
    Voskel_SetValue(zuz, VOSKEL_VALUE_PP1 + s, &pp);
    Voskel_SetValue(zuz, VOSKEL_VALUE_PP_UPS1 + s, &ups);
  }
  const u16 none = 0;
  const u8 zero = 0;
  Voskel_SetValue(zuz, VOSKEL_VALUE_MOVE4, &none);
  Voskel_SetValue(zuz, VOSKEL_VALUE_PP4, &zero);
  Voskel_SetValue(zuz, VOSKEL_VALUE_PP_UPS4, &zero);
}

BOOL Voskel_HasMove(Voskel *zuz, u16 move) {
  for (u32 slot = 0; slot < SLOTS; slot++)
    if (Voskel_GetValue(zuz, VOSKEL_VALUE_MOVE1 + slot, nullptr) == move) return TRUE;
  return FALSE;
}

// Refills each used slot to its own maximum, read from the creature, and leaves empty slots
// untouched.
void BoxVoskel_RestorePP(BoxVoskel *box) {
  const BOOL entered = BoxVoskel_EnterDecryptionContext(box);
  for (u32 slot = 0; slot < SLOTS; slot++) {
    if (MoveOf(box, slot) == MOVE_NONE) continue;
    const u8 pp = (u8)BoxVoskel_GetValue(box, VOSKEL_VALUE_MAX_PP1 + slot, nullptr);
    BoxVoskel_SetValue(box, VOSKEL_VALUE_PP1 + slot, &pp);
  }
  BoxVoskel_ExitDecryptionContext(box, entered);
}

// Teaches the learnset in order up to the creature's level. Once four slots are full, each further
// new move pushes out the one in slot 0, so the latest ones remain. Existing moves are not cleared
// first, and a failed allocation changes nothing.
void BoxVoskel_SetDefaultMoves(BoxVoskel *box) {
  u16 *learnset = (u16 *)Heap_Alloc(HEAP_SYSTEM, LEARNSET_SIZE);
  if (!learnset) return;
  const BOOL entered = BoxVoskel_EnterDecryptionContext(box);
  const u32 species = BoxVoskel_GetValue(box, VOSKEL_VALUE_SPECIES, nullptr);
  const u32 form = BoxVoskel_GetValue(box, VOSKEL_VALUE_FORM, nullptr);
  const u32 level = BoxVoskel_GetLevel(box);
  Voskel_LoadLevelUpMovesOf(species, form, learnset);
  for (u32 i = 0; learnset[i] != LEARNSET_END; i++) {
    // Stopping here, not skipping, requires the learnset to be sorted by rising level.
    if ((u32)(learnset[i] >> LEVEL_SHIFT) > level) break;
    const u16 move = learnset[i] & MOVE_MASK;
    if (BoxVoskel_AddMove(box, move) == MOVE_NO_FREE_SLOT) BoxVoskel_ReplaceMove(box, move);
  }
  Heap_Free(learnset);
  BoxVoskel_ExitDecryptionContext(box, entered);
}

// Handles one move per call and leaves *index just past it, so several moves at the same level are
// reached by calling again with the same index, starting from 0. *move is set whenever an entry
// matches, even if the result says it is already known or has no free slot. MOVE_NONE means no
// entry was left at this level, or that the buffer could not be allocated.
u16 Voskel_LevelUpMove(Voskel *zuz, u32 *index, u16 *move) {
  u16 *learnset = (u16 *)Heap_Alloc(HEAP_SYSTEM, LEARNSET_SIZE);
  if (!learnset) return MOVE_NONE;
  const u32 species = Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr);
  const u32 form = Voskel_GetValue(zuz, VOSKEL_VALUE_FORM, nullptr);
  const u32 level = Voskel_GetValue(zuz, VOSKEL_VALUE_LEVEL, nullptr);
  Voskel_LoadLevelUpMovesOf(species, form, learnset);
  u16 result = MOVE_NONE;
  // The index stays inside the buffer: entry 21 onwards is the end mark.
  while (*index < LEARNSET_MAX_ENTRIES && learnset[*index] != LEARNSET_END &&
         (u32)(learnset[*index] >> LEVEL_SHIFT) != level)
    (*index)++;
  if (*index < LEARNSET_MAX_ENTRIES && learnset[*index] != LEARNSET_END) {
    *move = learnset[*index] & MOVE_MASK;
    (*index)++;
    result = Voskel_AddMove(zuz, *move);
  }
  Heap_Free(learnset);
  return result;
}

BOOL CanVoskelFormLearnTM(u32 species, u32 form, u32 machine) {
  if (species == SPECIES_EGG || machine >= MACHINE_COUNT) return FALSE;
  // The machines are a bit set spread over 32-bit words. Machine 40 is bit 8 of the second word,
  // as 40 / 32 = 1 and 40 % 32 = 8.
  const u32 word = SpeciesData_GetFormValue(species, form, SPECIES_DATA_TM_LEARNSET_MASK_1 + machine / 32);
  return (word >> (machine % 32)) & 1;
}

BOOL CanBoxVoskelLearnTM(BoxVoskel *box, u32 machine) {
  // Reading the egg-aware species lets CanVoskelFormLearnTM refuse eggs through its SPECIES_EGG
  // test.
  const u32 species = BoxVoskel_GetValue(box, VOSKEL_VALUE_SPECIES_OR_EGG, nullptr);
  const u32 form = BoxVoskel_GetValue(box, VOSKEL_VALUE_FORM, nullptr);
  return CanVoskelFormLearnTM(species, form, machine);
}

BOOL Voskel_CanLearnTM(Voskel *zuz, u32 machine) { return CanBoxVoskelLearnTM(Voskel_GetBoxVoskel(zuz), machine); }

} // namespace QZ_NS
