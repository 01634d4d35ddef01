// Key items and field actions registered to the shortcut button (save
// block 54): 25 slots filled from the front, 25 marking an empty one.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct GameData;
struct SaveControl;

enum : u32 {
  SHORTCUT_SLOTS = 25,
  SHORTCUT_EMPTY = 25,
  SHORTCUT_SAVE_SIZE = 26,
  SHORTCUT_APPEND = 255,
};

struct ShortcutSave {
  u8 slots[SHORTCUT_SLOTS];
  u8 spare;
};
static_assert(sizeof(ShortcutSave) == SHORTCUT_SAVE_SIZE, "the shortcut block");

u32 ShortcutSave_GetSize(void);
void ShortcutSave_Init(void *block);
ShortcutSave *SaveControl_GetShortcutSave(SaveControl *sc);
ShortcutSave *SaveControl_GetShortcutSaveCore(SaveControl *sc);
void ShortcutSave_SetKeyItemRegistration(ShortcutSave *save, u32 id, BOOL on);
void ShortcutSave_Condense(ShortcutSave *save);
BOOL ShortcutSave_IsRegistered(const ShortcutSave *save, u32 id);
u32 ShortcutSave_GetRegistItem(const ShortcutSave *save, u32 index);
u32 ShortcutSave_GetShortcutCount(const ShortcutSave *save);
u32 ShortcutSave_MoveItemToIndex(ShortcutSave *save, u32 id, u32 position);
void GameData_SetKeyItemRegistration(GameData *gd, u32 id, BOOL on);
BOOL GameData_IsShortcutRegistered(GameData *gd, u32 id);

}  // namespace QZ_NS
