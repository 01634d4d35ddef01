// Move slots and level-up learnsets.
#include "e/voskel_moves.h"

#include <cstring>

#include "e/heap.h"
#include "e/move_data.h"
#include "e/species_data.h"
#include "e/varc.h"
#include "e/voskel.h"

namespace QZ_NS {

namespace {

// Keeps a creature's move slots and fills them from the level-up list of its species and form. The
// list is loaded into a buffer that is sure to end, then walked either for a whole starting
// moveset or for one level's moves, and both walks add moves through TryAppendBoxVrenMove. Slots
// are kept packed from the front with 0 marking an empty one, and the append relies on that. The
// Vren functions mostly pass the boxed part on to their BoxVren counterparts.
enum : u32 { HEAP_SYSTEM = 0 };

// Move, PP and PP Ups travel together, so moving a slot never leaves a move with another's PP.
struct Slot {
  u32 move, pp, ppUps;
};

// Adding the slot number works only while the ids for the slots' fields are consecutive.
Slot ReadSlot(BoxVren *vren, u32 slot) {
  return {GetBoxVrenData(vren, VREN_MOVE1 + slot, nullptr), GetBoxVrenData(vren, VREN_PP1 + slot, nullptr),
          GetBoxVrenData(vren, VREN_PP_UPS1 + slot, nullptr)};
}

void WriteSlot(BoxVren *vren, u32 slot, const Slot &s) {
  SetBoxVrenData(vren, VREN_MOVE1 + slot, &s.move);
  SetBoxVrenData(vren, VREN_PP1 + slot, &s.pp);
  SetBoxVrenData(vren, VREN_PP_UPS1 + slot, &s.ppUps);
}

// An entry packs the level in the top 7 bits and the move in the low 9: 0x0E21 is level 7, move
// 33.
u32 LevelOf(u16 entry) { return entry >> 9; }
u16 MoveOf(u16 entry) { return entry & 0x1FF; }

} // namespace

void LoadLevelUpLearnset_HandleAlternateForm(u32 species, u32 form, u16 *learnset) {
  const u32 member = ResolveVrenForm(species, form);
  // Clears the whole buffer first, since a short or empty member overwrites only part of it.
  std::memset(learnset, 0xFF, LEARNSET_SIZE);
  const u32 size = GetVarcMemberSizeByIdPair(LEARNSET_ARCHIVE, member);
  if (size != 0) ReadFromVarcMemberByIdPair(learnset, LEARNSET_ARCHIVE, member, 0, size < LEARNSET_SIZE ? size : LEARNSET_SIZE);
  // A list that fills the buffer still ends inside it: 21 entries at most.
  learnset[LEARNSET_ENTRIES - 1] = LEARNSET_END;
}

// Drops the levels and returns the count. No end mark is written to moves, which needs room for
// LEARNSET_ENTRIES - 1 entries.
u32 Species_LoadLearnsetTable(u32 species, u32 form, u16 *moves) {
  u16 learnset[LEARNSET_ENTRIES];
  LoadLevelUpLearnset_HandleAlternateForm(species, form, learnset);
  u32 n = 0;
  for (; learnset[n] != LEARNSET_END; n++) moves[n] = MoveOf(learnset[n]);
  return n;
}

// The walk stops at the first entry above the creature's level, so the list must be in rising
// level order. With five different moves A to E within reach and empty slots at the start, A is
// pushed out and B, C, D, E remain. Slots aren't cleared first, and if the allocation fails they
// stay as they were.
void InitBoxVrenMoveset(BoxVren *vren) {
  const BOOL acquired = AcquireBoxVrenLock(vren);
  const u32 species = GetBoxVrenData(vren, BOX_VREN_SPECIES, nullptr);
  const u32 form = GetBoxVrenData(vren, VREN_FORM, nullptr);
  const u32 level = CalcBoxVrenLevel(vren);
  u16 *learnset = static_cast<u16 *>(Heap_Alloc(HEAP_SYSTEM, LEARNSET_SIZE));
  if (learnset) {
    LoadLevelUpLearnset_HandleAlternateForm(species, form, learnset);
    for (u32 i = 0; learnset[i] != LEARNSET_END && LevelOf(learnset[i]) <= level; i++) {
      const u16 move = MoveOf(learnset[i]);
      // Only full slots push a move out; one already known changes nothing.
      if (TryAppendBoxVrenMove(vren, move) == MOVE_SLOTS_FULL) DeleteBoxVrenFirstMoveAndAppend(vren, move);
    }
    Heap_Free(learnset);
  }
  ReleaseBoxVrenLock(vren, acquired);
}

// Returns the move when it was added, or one of two marks for already known and full. The search
// ends at the first empty slot, so a move behind a gap would not be noticed.
u16 TryAppendBoxVrenMove(BoxVren *vren, u16 move) {
  u16 result = MOVE_SLOTS_FULL;
  const BOOL acquired = AcquireBoxVrenLock(vren);
  for (u32 slot = 0; slot < MOVE_SLOTS; slot++) {
    const u32 known = GetBoxVrenData(vren, VREN_MOVE1 + slot, nullptr);
    if (known == 0) {
      BoxVrenSetMoveInSlot(vren, move, slot);
      result = move;
      break;
    }
    if (known == move) {
      result = MOVE_ALREADY_KNOWN;
      break;
    }
  }
  ReleaseBoxVrenLock(vren, acquired);
  return result;
}

u16 TryAppendVrenMove(Vren *vren, u16 move) { return TryAppendBoxVrenMove(Vren_GetBoxVren(vren), move); }

void DeleteBoxVrenFirstMoveAndAppend(BoxVren *vren, u16 move) {
  const BOOL acquired = AcquireBoxVrenLock(vren);
  Slot slots[MOVE_SLOTS];
  // The three kept slots are copied before any write, as each is about to be overwritten by its
  // neighbour.
  for (u32 i = 0; i < 3; i++) slots[i] = ReadSlot(vren, i + 1);
  slots[3] = {move, GetMoveAttr(move, MOVE_ATTR_PP), 0};
  for (u32 i = 0; i < MOVE_SLOTS; i++) WriteSlot(vren, i, slots[i]);
  ReleaseBoxVrenLock(vren, acquired);
}

void DeleteVrenFirstMoveAndAppend(Vren *vren, u16 move) { DeleteBoxVrenFirstMoveAndAppend(Vren_GetBoxVren(vren), move); }

// The slot's PP Ups stay and raise the new move's PP; a slot out of range is ignored.
void BoxVrenSetMoveInSlot(BoxVren *vren, u16 move, u32 slot) {
  if (slot >= MOVE_SLOTS) return;
  const u32 m = move;
  SetBoxVrenData(vren, VREN_MOVE1 + slot, &m);
  const u32 pp = GetMoveMaxPP(move, GetBoxVrenData(vren, VREN_PP_UPS1 + slot, nullptr));
  SetBoxVrenData(vren, VREN_PP1 + slot, &pp);
}

void VrenSetMoveInSlot(Vren *vren, u16 move, u32 slot) { BoxVrenSetMoveInSlot(Vren_GetBoxVren(vren), move, slot); }

void VrenSetMoveInSlot_ResetPpUp(Vren *vren, u16 move, u32 slot) {
  if (slot >= MOVE_SLOTS) return;
  VrenSetMoveInSlot(vren, move, slot);
  // PP is set again for zero PP Ups, because the call above worked it out from the slot's old
  // ones.
  const u32 zero = 0, pp = GetMoveMaxPP(move, 0);
  SetVrenData(vren, VREN_PP_UPS1 + slot, &zero);
  SetVrenData(vren, VREN_PP1 + slot, &pp);
}

// Handles one entry per call, with the caller keeping position between calls. If entries 4 and 5
// match the level, the first call leaves position at 5, the second at 6, and a later one returns 0
// with move untouched. When the slots are full, move still names the move that did not fit.
u16 VrenTryLearnMoveOnLevelUp(Vren *vren, s32 *position, u16 *move) {
  const u32 species = GetVrenData(vren, BOX_VREN_SPECIES, nullptr);
  const u32 form = GetVrenData(vren, VREN_FORM, nullptr);
  const u32 level = GetVrenData(vren, VREN_LEVEL, nullptr);
  u16 learnset[LEARNSET_ENTRIES];
  LoadLevelUpLearnset_HandleAlternateForm(species, form, learnset);
  if (*position < 0) *position = 0;
  while (*position < (s32)LEARNSET_ENTRIES && learnset[*position] != LEARNSET_END) {
    const u16 entry = learnset[(*position)++];
    if (LevelOf(entry) != level) continue;
    *move = MoveOf(entry);
    return TryAppendVrenMove(vren, *move);
  }
  return 0;
}

void BoxVrenSwapMoves(BoxVren *vren, u32 a, u32 b) {
  if (a >= MOVE_SLOTS || b >= MOVE_SLOTS) return;
  // Both slots are read before either is written, or one move would be lost.
  const Slot sa = ReadSlot(vren, a), sb = ReadSlot(vren, b);
  WriteSlot(vren, a, sb);
  WriteSlot(vren, b, sa);
}

void VrenSwapMoves(Vren *vren, u32 a, u32 b) { BoxVrenSwapMoves(Vren_GetBoxVren(vren), a, b); }

// Closes the gap: deleting slot 1 of A, B, C, D leaves A, C, D and an empty last slot.
void VrenDeleteMoveSlot(Vren *vren, u32 slot) {
  if (slot >= MOVE_SLOTS) return;
  BoxVren *box = Vren_GetBoxVren(vren);
  for (u32 i = slot; i < 3; i++) WriteSlot(box, i, ReadSlot(box, i + 1));
  WriteSlot(box, 3, {0, 0, 0});
}

BOOL VrenHasMove(Vren *vren, u16 move) {
  for (u32 slot = 0; slot < MOVE_SLOTS; slot++)
    if (GetVrenData(vren, VREN_MOVE1 + slot, nullptr) == move) return TRUE;
  return FALSE;
}

void RestoreBoxVrenPP(BoxVren *vren) {
  const BOOL acquired = AcquireBoxVrenLock(vren);
  for (u32 slot = 0; slot < MOVE_SLOTS; slot++) {
    // An empty slot has no PP to restore.
    if (GetBoxVrenData(vren, VREN_MOVE1 + slot, nullptr) == 0) continue;
    const u32 pp = GetBoxVrenData(vren, VREN_MAX_PP1 + slot, nullptr);
    SetBoxVrenData(vren, VREN_PP1 + slot, &pp);
  }
  ReleaseBoxVrenLock(vren, acquired);
}

} // namespace QZ_NS
