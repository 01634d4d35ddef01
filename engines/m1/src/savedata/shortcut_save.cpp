// The shortcut registrations. Every change closes the gaps so the menu can
// list the slots in order up to the first empty one.
#include "m1/shortcut_save.h"

#include <cstring>
#include <utility>

#include "m1/game_data.h"
#include "m1/save_control.h"

namespace QZ_NS {

// Holds a short ordered list of registered ids, one byte per slot, with a marker value for empty
// slots. Additions take the first empty slot, removals are followed by a condensing pass, and a
// move is a removal followed by an insertion. The searches depend on used slots standing together
// at the front. The game-data functions find the list through the save control and pass the work
// on.
enum : u32 { BLOCK_SHORTCUT = 54 };

u32 ShortcutSave_GetSize(void) { return SHORTCUT_SAVE_SIZE; }
void ShortcutSave_Init(void *block) { std::memset(block, SHORTCUT_EMPTY, SHORTCUT_SAVE_SIZE); }
ShortcutSave *SaveControl_GetShortcutSaveCore(SaveControl *sc) {
  return (ShortcutSave *)SaveControl_GetBlockPtr(sc, BLOCK_SHORTCUT);
}
ShortcutSave *SaveControl_GetShortcutSave(SaveControl *sc) { return SaveControl_GetShortcutSaveCore(sc); }

// A single pass carries one gap to the end: A, empty, B, C becomes A, B, C, empty. Two
// neighbouring gaps would not both close, so it has to run after each removal.
void ShortcutSave_Condense(ShortcutSave *save) {
  for (u32 i = 0; i < SHORTCUT_SLOTS; i++)
    if (save->slots[i] == SHORTCUT_EMPTY && i + 1 < SHORTCUT_SLOTS) std::swap(save->slots[i], save->slots[i + 1]);
}

void ShortcutSave_SetKeyItemRegistration(ShortcutSave *save, u32 id, BOOL on) {
  if (on) {
    for (u8 &slot : save->slots) {
      // An id already listed keeps its place. With no empty slot left the loop ends and nothing is
      // added.
      if (slot == id) return;
      if (slot == SHORTCUT_EMPTY) {
        slot = (u8)id;
        break;
      }
    }
  } else {
    for (u8 &slot : save->slots)
      if (slot == id) slot = SHORTCUT_EMPTY;
  }
  ShortcutSave_Condense(save);
}

BOOL ShortcutSave_IsRegistered(const ShortcutSave *save, u32 id) {
  for (u8 slot : save->slots)
    if (slot == id) return TRUE;
  return FALSE;
}
u32 ShortcutSave_GetRegistItem(const ShortcutSave *save, u32 index) {
  return index < SHORTCUT_SLOTS ? (u32)save->slots[index] : (u32)SHORTCUT_EMPTY;
}
u32 ShortcutSave_GetShortcutCount(const ShortcutSave *save) {
  u32 n = 0;
  for (u8 slot : save->slots) n += slot != SHORTCUT_EMPTY;
  return n;
}

u32 ShortcutSave_MoveItemToIndex(ShortcutSave *save, u32 id, u32 position) {
  // SHORTCUT_SLOTS stands for an id that was not listed.
  u32 was = SHORTCUT_SLOTS;
  for (u32 i = 0; i < SHORTCUT_SLOTS; i++)
    if (save->slots[i] == id) {
      was = i;
      break;
    }
  ShortcutSave_SetKeyItemRegistration(save, id, FALSE);
  // Removing an earlier entry shifts the target down. Moving A before C in A, B, C means position
  // 2; after the removal it is 1, giving B, A, C.
  if (was < position && position != SHORTCUT_APPEND) position--;
  if (position == SHORTCUT_APPEND) {
    for (u32 i = 0; i < SHORTCUT_SLOTS; i++)
      if (save->slots[i] == SHORTCUT_EMPTY) {
        save->slots[i] = (u8)id;
        return i;
      }
    return SHORTCUT_SLOTS;
  }
  if (position >= SHORTCUT_SLOTS) return SHORTCUT_SLOTS;
  // Opens a hole at the position. With a full list, which happens when id was not listed before,
  // the last entry drops off.
  std::memmove(&save->slots[position + 1], &save->slots[position], SHORTCUT_SLOTS - 1 - position);
  save->slots[position] = (u8)id;
  return position;
}

void GameData_SetKeyItemRegistration(GameData *gd, u32 id, BOOL on) {
  ShortcutSave_SetKeyItemRegistration(SaveControl_GetShortcutSave(GameData_GetSaveControl(gd)), id, on);
}
BOOL GameData_IsShortcutRegistered(GameData *gd, u32 id) {
  return ShortcutSave_IsRegistered(SaveControl_GetShortcutSave(GameData_GetSaveControl(gd)), id);
}

}  // namespace QZ_NS
