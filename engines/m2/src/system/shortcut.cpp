// The shortcut registrations, the item shortcuts, the item shooter's items
// and the random-match record.
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/shortcut.h"

namespace QZ_NS {

// Looks after the list of registered shortcuts in a save block, two loaded item tables, and a grid
// of 16-bit match counters. The shortcut list holds one-byte ids, each at most once, with the
// empty slots at the end; registering, removing and moving all go through the same packing step to
// keep it so. Lookups that find nothing return a fixed value instead of failing.
enum : u32 {
  BLOCK_HALOX = 32,
  SHORTCUT_AT = 92,
  SHORTCUT_SPLICER_A = 7,
  SHORTCUT_SPLICER_B = 8,
  SHORTCUT_NOT_FOUND = 34,
  SHORTCUT_MENU_POS_SIZE = 4,
};

QZ_MACHDATA u16 sItemShortcuts[ITEM_SHORTCUTS];
QZ_MACHDATA ShooterItem SHOOTER_ITEMS[SHOOTER_ITEM_COUNT];
QZ_ASSET(QZ_GAME_CODE, "shortcut_sItemShortcuts", sItemShortcuts, "u16")
QZ_ASSET(QZ_GAME_CODE, "shortcut_SHOOTER_ITEMS", SHOOTER_ITEMS, "u16*2")

void ShortcutSave_Init(u8 *list) { std::memset(list, SHORTCUT_EMPTY, SHORTCUT_SAVE_SIZE); }

u8 *SaveControl_GetShortcutSaveCore(SaveControl *save) {
  return (u8 *)SaveControl_GetBlockPtr(save, BLOCK_HALOX) + SHORTCUT_AT;
}
u8 *SaveControl_GetShortcutSave(SaveControl *save) { return SaveControl_GetShortcutSaveCore(save); }

// One pass moves one gap to the end: all a single removal leaves.
static void Pack(u8 *list) {
  // With A, B, gap, C, D the gap swaps with C and then with D, which leaves A, B, C, D, gap.
  for (u32 i = 0; i < SHORTCUT_SLOTS; i++)
    if (list[i] == SHORTCUT_EMPTY) {
      // In the last slot j is i itself, so the swap changes nothing and stays inside the list.
      const u32 j = i + 1 < SHORTCUT_SLOTS ? i + 1 : i;
      const u8 t = list[i];
      list[i] = list[j];
      list[j] = t;
    }
}

void ShortcutSave_SetKeyItemRegistration(u8 *list, u32 id, BOOL on) {
  if (on) {
    u32 i = 0;
    for (; i < SHORTCUT_SLOTS; i++) {
      // Already registered: returning here keeps an id from appearing twice.
      if (list[i] == id) return;
      if (list[i] == SHORTCUT_EMPTY) break;
    }
    // A full list is left as it was, and the caller isn't told.
    if (i < SHORTCUT_SLOTS) list[i] = (u8)id;
  } else {
    for (u32 i = 0; i < SHORTCUT_SLOTS; i++)
      if (list[i] == id) list[i] = SHORTCUT_EMPTY;
  }
  Pack(list);
}

BOOL ShortcutSave_IsRegistered(const u8 *list, u32 id) {
  for (u32 i = 0; i < SHORTCUT_SLOTS; i++)
    if (list[i] == id) return TRUE;
  return FALSE;
}

u32 ShortcutSave_GetRegistItem(const u8 *list, u32 slot) { return slot < SHORTCUT_SLOTS ? (u32)list[slot] : (u32)SHORTCUT_EMPTY; }

u32 ShortcutSave_GetShortcutCount(const u8 *list) {
  u32 n = 0;
  for (u32 i = 0; i < SHORTCUT_SLOTS; i++)
    if (list[i] != SHORTCUT_EMPTY) n++;
  return n;
}

u32 ShortcutSave_MoveItemToIndex(u8 *list, u32 id, u32 slot) {
  u32 old = SHORTCUT_NOT_FOUND;
  for (u32 i = 0; i < SHORTCUT_SLOTS; i++)
    if (list[i] == id) {
      old = i;
      break;
    }
  ShortcutSave_SetKeyItemRegistration(list, id, FALSE);
  // SHORTCUT_EMPTY as the slot means the first free one; SHORTCUT_SLOTS comes back if there is
  // none.
  if (slot == SHORTCUT_EMPTY) {
    for (u32 i = 0; i < SHORTCUT_SLOTS; i++)
      if (list[i] == SHORTCUT_EMPTY) {
        list[i] = (u8)id;
        return i;
      }
    return SHORTCUT_SLOTS;
  }
  // The slot is counted before the removal, which moves later entries down by one. In A, B, C, D,
  // moving A to slot 2 gives target 1 and B, A, C, D; moving D to slot 1 needs no correction and
  // gives A, D, B, C.
  u32 target = old < slot ? slot - 1 : slot;
  if (target >= SHORTCUT_SLOTS) target = SHORTCUT_SLOTS - 1;
  // Opens the target slot by pushing the last one out. When the id was in the list before, that
  // last slot is the gap its removal left.
  std::memmove(list + target + 1, list + target, SHORTCUT_SLOTS - 1 - target);
  list[target] = (u8)id;
  return target;
}

void ShortcutSave_SwitchROVAvuzirod(u8 *list, u32 id) {
  if (id != SHORTCUT_SPLICER_A && id != SHORTCUT_SPLICER_B) return;
  const u8 other = id == SHORTCUT_SPLICER_A ? SHORTCUT_SPLICER_B : SHORTCUT_SPLICER_A;
  // The other id takes over the same slot, so the order doesn't change.
  for (u32 i = 0; i < SHORTCUT_SLOTS; i++)
    if (list[i] == id) list[i] = other;
}

void ShortcutMenuPos_Init(u8 *position) { std::memset(position, 0, SHORTCUT_MENU_POS_SIZE); }

u32 ShortcutUtil_GetItemShortcut(u32 item) {
  for (u16 e : sItemShortcuts)
    if ((e & 0x3FF) == item) return e >> 10;
  return SHORTCUT_NONE;
}

// ---------------------------------------------------------------- item shooter

BOOL ShooterItem_IsEnabled(const u8 *bits, u32 index) { return !(bits[index / 8] >> (index % 8) & 1); }

u32 ShooterItem_GetItem(u32 index) { return index < SHOOTER_ITEM_COUNT ? SHOOTER_ITEMS[index].item : 0; }

u32 ShooterItem_GetCost(u32 item) {
  for (const ShooterItem &s : SHOOTER_ITEMS)
    if (s.item == item) return s.cost;
  return 0;
}

u32 ShooterItem_GetIndex(u16 item) {
  for (u32 i = 0; i < SHOOTER_ITEM_COUNT; i++)
    if (SHOOTER_ITEMS[i].item == item) return i;
  // An unknown item gives the same 0 as the first item in the table.
  return 0;
}

// ---------------------------------------------------------------- random-match record

static u16 *Cell(void *record, u32 row, u32 column) { return (u16 *)record + row * RND_MATCH_COLUMNS + column; }
// The column needs its own test: one past the end would land in the next row.
static BOOL InTable(u32 row, u32 column) { return row < RND_MATCH_ROWS && column < RND_MATCH_COLUMNS; }

void RndMatchData_Init(void *record) { std::memset(record, 0, RND_MATCH_SIZE); }

u32 RndMatchData_GetParam(const void *record, u32 row, u32 column) {
  return InTable(row, column) ? *Cell((void *)record, row, column) : 0;
}

void RndMatchData_SetParam(void *record, u32 row, u32 column, s32 value) {
  // Values are clamped to 16 bits: -5 is stored as 0 and 70000 as 65535.
  if (!InTable(row, column)) return;
  *Cell(record, row, column) = (u16)(value < 0 ? 0 : value > 0xFFFF ? 0xFFFF : value);
}

void RndMatchData_IncParam(void *record, u32 row, u32 column) {
  if (InTable(row, column) && *Cell(record, row, column) != 0xFFFF) ++*Cell(record, row, column);
}

} // namespace QZ_NS
