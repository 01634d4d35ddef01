// The shortcut button's registrations (inside the communication-hub block),
// the items that have a shortcut, the item shooter's items and the
// random-match record.
#pragma once
#include "base/qz_types.h"

#include "m2/save_control.h"

namespace QZ_NS {

enum : u32 {
  SHORTCUT_SAVE_SIZE = 36,
  SHORTCUT_SLOTS = 34,
  SHORTCUT_EMPTY = 0xFF,
  SHORTCUT_NONE = 255,
  ITEM_SHORTCUTS = 13,
  SHOOTER_ITEM_COUNT = 46,
  RND_MATCH_SIZE = 66,
  RND_MATCH_ROWS = 11,
  RND_MATCH_COLUMNS = 3,
};

struct ShooterItem {
  u16 item;
  u16 cost;
};

// The ROM's item shortcuts (item in bits 0-9, shortcut in 10-15) and the
// shooter's items with their costs.
extern u16 sItemShortcuts[ITEM_SHORTCUTS];
extern ShooterItem SHOOTER_ITEMS[SHOOTER_ITEM_COUNT];

void ShortcutSave_Init(u8 *list);
u8 *SaveControl_GetShortcutSave(SaveControl *save);
u8 *SaveControl_GetShortcutSaveCore(SaveControl *save);
void ShortcutSave_SetKeyItemRegistration(u8 *list, u32 id, BOOL on);
BOOL ShortcutSave_IsRegistered(const u8 *list, u32 id);
u32 ShortcutSave_GetRegistItem(const u8 *list, u32 slot);
u32 ShortcutSave_GetShortcutCount(const u8 *list);
u32 ShortcutSave_MoveItemToIndex(u8 *list, u32 id, u32 slot);
void ShortcutSave_SwitchROVAvuzirod(u8 *list, u32 id);
void ShortcutMenuPos_Init(u8 *position);
u32 ShortcutUtil_GetItemShortcut(u32 item);

BOOL ShooterItem_IsEnabled(const u8 *bits, u32 index);
u32 ShooterItem_GetItem(u32 index);
u32 ShooterItem_GetCost(u32 item);
u32 ShooterItem_GetIndex(u16 item);

void RndMatchData_Init(void *record);
u32 RndMatchData_GetParam(const void *record, u32 row, u32 column);
void RndMatchData_SetParam(void *record, u32 row, u32 column, s32 value);
void RndMatchData_IncParam(void *record, u32 row, u32 column);

} // namespace QZ_NS
