// The move reminder's list: a learnset read once, filtered by level and by
// what the creature knows now.
#include "f/move_reminder_data.h"

#include <cstring>

#include "f/heap.h"
#include "f/voskel.h"
#include "f/voskel_moves.h"

namespace QZ_NS {

namespace {

constexpr u16 LEVEL_SHIFT = 9, MOVE_MASK = 0x1FF;

bool Holds(const u16 *moves, u32 count, u16 move) {
  for (u32 i = 0; i < count; i++)
    if (moves[i] == move) return true;
  return false;
}

} // namespace

MoveReminderData *MoveReminderData_Alloc(u32 heapID) {
  MoveReminderData *data = (MoveReminderData *)Heap_Alloc(heapID, sizeof(MoveReminderData));
  if (data) std::memset((void *)data, 0, sizeof *data);
  return data;
}

void MoveReminderData_Free(MoveReminderData *data) { Heap_Free(data); }

u16 *MoveReminderData_GetMoves(Voskel *creature, u32 heapID) {
  const u32 species = Voskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr);
  const u32 form = Voskel_GetValue(creature, VOSKEL_VALUE_FORM, nullptr);
  const u32 level = Voskel_GetValue(creature, VOSKEL_VALUE_LEVEL, nullptr);
  u16 known[4];
  for (u32 i = 0; i < 4; i++) known[i] = (u16)Voskel_GetValue(creature, VOSKEL_VALUE_MOVE1 + i, nullptr);

  u16 *learnset = (u16 *)Heap_Alloc(heapID, MOVE_REMINDER_LIST_ENTRIES * sizeof(u16));
  u16 *moves = (u16 *)Heap_Alloc(heapID, MOVE_REMINDER_LIST_ENTRIES * sizeof(u16));
  if (!learnset || !moves) {
    if (learnset) Heap_Free(learnset);
    if (moves) Heap_Free(moves);
    return nullptr;
  }
  Voskel_LoadLevelUpMovesOf(species, form, learnset);
  // The last slot is kept for the end marker, so a learnset without one in
  // its buffer still gives an ended list.
  u32 count = 0;
  for (u32 i = 0; i < MOVE_REMINDER_LIST_ENTRIES && learnset[i] != LEARNSET_END; i++) {
    if ((u32)(learnset[i] >> LEVEL_SHIFT) > level) continue;
    const u16 move = learnset[i] & MOVE_MASK;
    if (Holds(known, 4, move) || Holds(moves, count, move)) continue;
    if (count == MOVE_REMINDER_LIST_ENTRIES - 1) break;
    moves[count++] = move;
  }
  moves[count] = LEARNSET_END;
  Heap_Free(learnset);
  return moves;
}

BOOL MoveReminderData_HasMoves(const u16 *moves) { return moves && moves[0] != LEARNSET_END; }

} // namespace QZ_NS
