// The bag save block: adding and removing items, the pockets' order, the
// free-space registrations, and the bag screens' cursor.
#include <cstring>
#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/bag_save.h"

namespace QZ_NS {

// The pocket of an item, indexed by item number; it decides which array of the save block the item
// is stored in.
QZ_MACHDATA u8 sItemPockets[BAG_ITEMS];
// The two item numbers that BagSave_SwitchOwnedROVAvuzirod exchanges for one another.
QZ_MACHDATA u16 sRovAvuzirod[2];
QZ_ASSET(QZ_GAME_CODE, "bag_save_sItemPockets", sItemPockets, "u8")
QZ_ASSET(QZ_GAME_CODE, "bag_save_sRovAvuzirod", sRovAvuzirod, "u16")

enum : u32 { STORAGE_POCKETS = 5 };

// Items past the last one belong to no pocket.
u32 QVL_ItemGetType(u32 item) { return item <= BAG_ITEM_LAST ? (u32)sItemPockets[item] : (u32)BAG_POCKET_NONE; }

// The limit applies to one entry's quantity, not to the number of entries in the pocket.
u32 QVL_ItemGetMaxStorageCount(u32 item) { return QVL_ItemGetType(item) == BAG_POCKET_TMS ? BAG_LIMIT_TMS : BAG_LIMIT; }

u32 BagSave_GetBlockSize(void) { return BAG_SAVE_SIZE; }

void BagSave_Init(void *block) { std::memset(block, 0, BAG_SAVE_SIZE); }

// Maps a pocket to its array in the save block. The free space has a capacity but no array, since
// its items stay in their own pockets and are marked by bits; callers must therefore test the
// pointer and not the capacity.
BagItem *BagSave_GetPocketItems(BagSaveData *bag, u32 pocket, u32 *capacity) {
  BagItem *items = nullptr;
  u32 n = 0;
  switch (pocket) {
  case BAG_POCKET_GENERAL: items = bag->general, n = 310; break;
  case BAG_POCKET_SECOND: items = bag->second, n = 48; break;
  case BAG_POCKET_TMS: items = bag->tms, n = 109; break;
  case BAG_POCKET_THIRD: items = bag->third, n = 64; break;
  case BAG_POCKET_KEY: items = bag->key, n = 83; break;
  case BAG_POCKET_FREE_SPACE: n = BAG_FREE_SPACE_CAPACITY; break;
  default: break;
  }
  if (capacity) *capacity = n;
  return items;
}

// The entry holding the item, or the first entirely empty one when none
// holds it (*held tells which); none when neither exists.
static BagItem *FindSlot(BagSaveData *bag, u16 id, BOOL *held) {
  u32 n;
  BagItem *items = BagSave_GetPocketItems(bag, QVL_ItemGetType(id), &n);
  BagItem *empty = nullptr;
  *held = FALSE;
  if (!items) return nullptr;
  // The scan goes on past the first empty entry, because the item may lie behind a gap. In [5,
  // empty, 9], asking for 9 gives the third entry, while asking for 7 gives the second.
  for (u32 i = 0; i < n; i++) {
    if (items[i].id == id) {
      *held = TRUE;
      return &items[i];
    }
    if (!empty && items[i].id == 0 && items[i].quantity == 0) empty = &items[i];
  }
  return empty;
}

// The entry the add would use, or none when the pocket refuses. Item 0 and
// items past the last are refused: they would leave a used entry with no
// item.
static BagItem *AddTarget(BagSaveData *bag, u16 id, u16 count) {
  if (id == 0 || id > BAG_ITEM_LAST) return nullptr;
  BOOL held;
  BagItem *e = FindSlot(bag, id, &held);
  if (!e) return nullptr;
  // The limit test refuses the whole add, with no partial top-up: with a limit of 99, 95 held and
  // 5 more asked for leaves 95.
  if (held && (u32)e->quantity + count > QVL_ItemGetMaxStorageCount(id)) return nullptr;
  return e;
}

BOOL BagSave_CheckAvailItemSpace(BagSaveData *bag, u16 id, u16 count) { return AddTarget(bag, id, count) != nullptr; }

BOOL BagSave_AddItem(BagSaveData *bag, u16 id, u16 count) {
  // The same lookup serves BagSave_CheckAvailItemSpace, so the check and the add agree as long as
  // the bag isn't changed in between.
  BagItem *e = AddTarget(bag, id, count);
  if (!e) return FALSE;
  e->id = id;
  // One addition covers both cases, since a newly taken entry starts with quantity 0.
  e->quantity = (u16)(e->quantity + count);
  return TRUE;
}

// Moves empty entries to the end and keeps the others in order: [empty, A, empty, B] becomes [A,
// B, empty, empty]. Quantities without an item are cleared first, because the swaps judge
// emptiness by quantity. Pointers to entries may refer to another item afterwards.
static void Compact(BagItem *items, u32 n) {
  for (u32 i = 0; i < n; i++)
    if (items[i].id == 0) items[i].quantity = 0;
  for (u32 i = 0; i + 1 < n; i++)
    for (u32 j = i + 1; j < n; j++)
      if (items[i].quantity == 0) {
        BagItem t = items[i];
        items[i] = items[j];
        items[j] = t;
      }
}

static void CompactPocket(BagSaveData *bag, u32 pocket) {
  u32 n;
  BagItem *items = BagSave_GetPocketItems(bag, pocket, &n);
  if (items) Compact(items, n);
}

// Item 0 is refused because it marks an empty entry and would otherwise match the first gap.
BagItem *BagSave_GetItemHandle(BagSaveData *bag, u32 pocket, u16 id) {
  u32 n;
  BagItem *items = BagSave_GetPocketItems(bag, pocket, &n);
  if (!items || id == 0) return nullptr;
  for (u32 i = 0; i < n; i++)
    if (items[i].id == id) return &items[i];
  return nullptr;
}

BagItem *BagSave_GetItemIndexHandle(BagSaveData *bag, u32 pocket, u32 index) {
  u32 n;
  BagItem *items = BagSave_GetPocketItems(bag, pocket, &n);
  return items && index < n ? &items[index] : nullptr;
}

static BagItem *Held(BagSaveData *bag, u16 id) { return BagSave_GetItemHandle(bag, QVL_ItemGetType(id), id); }

// Takes nothing unless the full count is there. An entry that reaches 0 loses its id, and the
// pocket is then closed up, so handles fetched earlier must be fetched again.
BOOL BagSave_SubItem(BagSaveData *bag, u16 id, u16 count) {
  BagItem *e = Held(bag, id);
  if (!e || e->quantity < count) return FALSE;
  e->quantity = (u16)(e->quantity - count);
  if (e->quantity == 0) e->id = 0;
  CompactPocket(bag, QVL_ItemGetType(id));
  return TRUE;
}

BOOL BagSave_CheckAmount(BagSaveData *bag, u16 id, u16 count) {
  BagItem *e = Held(bag, id);
  return e && e->quantity >= count;
}

u32 BagSave_GetItemCountByID(BagSaveData *bag, u16 id) {
  BagItem *e = Held(bag, id);
  return e ? e->quantity : 0;
}

u32 BagSave_GetExistingItemPocket(BagSaveData *bag, u16 id) {
  return Held(bag, id) ? QVL_ItemGetType(id) : (u32)BAG_POCKET_NONE;
}

u32 BagSave_GetExistingItemCount(BagSaveData *bag, u16 id) {
  // For an item not held the pocket is BAG_POCKET_NONE, which has no entries, so the count comes
  // out as 0.
  BagItem *e = BagSave_GetItemHandle(bag, BagSave_GetExistingItemPocket(bag, id), id);
  return e ? e->quantity : 0;
}

BOOL BagSave_IsItemFreeSpaceBit(BagSaveData *bag, u16 id) {
  if (id / 32 >= BAG_FREE_SPACE_WORDS) return FALSE;
  // One bit per item, 32 to a word: item 70 is bit 6 of word 2.
  return bag->freeSpace[id / 32] >> (id & 31) & 1;
}

// Both tests are needed: BagSave_SubItem doesn't clear the bit, so an item can stay registered
// after the last one is gone.
BOOL BagSave_IsItemInFreeSpace(BagSaveData *bag, u16 id) { return BagSave_IsItemFreeSpaceBit(bag, id) && Held(bag, id); }

// Goes by the registration bit alone and doesn't ask whether the item is held.
u32 BagSave_GetActualItemPocket(BagSaveData *bag, u16 id) {
  return BagSave_IsItemFreeSpaceBit(bag, id) ? (u32)BAG_POCKET_FREE_SPACE : QVL_ItemGetType(id);
}

void BagSave_MoveBetweenFreeSpace(BagSaveData *bag, u16 id, BOOL on) {
  if (id == 0 || id / 32 >= BAG_FREE_SPACE_WORDS) return;
  if (on) {
    // Registering needs the item in the bag; taking the mark away works without it.
    if (Held(bag, id)) bag->freeSpace[id / 32] |= 1u << (id & 31);
  } else {
    bag->freeSpace[id / 32] &= ~(1u << (id & 31));
  }
}

// Counts used entries, not quantities, so an entry of 50 adds 1.
u32 BagSave_GetUniqueItemCount(const BagItem *entries, u32 capacity) {
  u32 c = 0;
  for (u32 i = 0; i < capacity; i++)
    if (entries[i].id != 0) c++;
  return c;
}

// With `all` off, items registered in the free space are left out of their own pocket's count.
u32 BagSave_GetPocketItemCountCore(BagSaveData *bag, u32 pocket, BOOL all) {
  u32 n;
  BagItem *items = BagSave_GetPocketItems(bag, pocket, &n);
  if (!items) return 0;
  u32 c = 0;
  for (u32 i = 0; i < n; i++)
    if (items[i].id != 0 && (all || !BagSave_IsItemFreeSpaceBit(bag, items[i].id))) c++;
  return c;
}

u32 BagSave_GetPocketItemCount(BagSaveData *bag, u32 pocket) {
  if (pocket != BAG_POCKET_FREE_SPACE) return BagSave_GetPocketItemCountCore(bag, pocket, FALSE);
  u32 c = 0;
  // The free space has no array to count, so its size is the difference of two counts over the
  // storage pockets: one with 12 used entries, 9 of them unregistered, adds 3.
  for (u32 p = 0; p < STORAGE_POCKETS; p++)
    c += BagSave_GetPocketItemCountCore(bag, p, TRUE) - BagSave_GetPocketItemCountCore(bag, p, FALSE);
  return c;
}

// The buffer must have room for BAG_ITEMS bytes, one flag per item number. Ids past the last item
// are skipped, as they would write beyond it.
void BagSave_GetOwnedItemFlags(BagSaveData *bag, u8 *buffer) {
  std::memset(buffer, 0, BAG_ITEMS);
  for (u32 p = 0; p < STORAGE_POCKETS; p++) {
    u32 n;
    BagItem *items = BagSave_GetPocketItems(bag, p, &n);
    for (u32 i = 0; i < n; i++)
      if (items[i].id != 0 && items[i].id <= BAG_ITEM_LAST) buffer[items[i].id] = 1;
  }
}

static BOOL InFreeSpace(BagSaveData *bag, const BagItem &e) { return e.id != 0 && BagSave_IsItemFreeSpaceBit(bag, e.id); }

// Copies a pocket to a screen's buffer or back, hiding registered items. Copying out also reorders
// the bag itself: with R registered, [A, R, C] becomes [A, C, R] and the buffer gets [A, C,
// empty].
void BagSave_CopyPocket(BagSaveData *bag, BagItem *buffer, u32 pocket, BOOL out) {
  if (pocket >= STORAGE_POCKETS) return;
  u32 n;
  BagItem *items = BagSave_GetPocketItems(bag, pocket, &n);
  if (!out) {
    // Blank and registered entries are skipped, so the registered ones that copying out moved to
    // the end survive. A buffer reordered to [C, A, empty] turns the bag's [A, C, R] into [C, A,
    // R].
    for (u32 i = 0; i < n; i++)
      if (buffer[i].id != 0 && !InFreeSpace(bag, buffer[i])) items[i] = buffer[i];
    return;
  }
  // Registered entries are swapped behind the others; they may change order among themselves.
  for (u32 i = 0; i + 1 < n; i++)
    for (u32 j = i + 1; j < n; j++)
      if (InFreeSpace(bag, items[i]) && items[j].id != 0) {
        BagItem t = items[i];
        items[i] = items[j];
        items[j] = t;
      }
  for (u32 i = 0; i < n; i++) buffer[i] = InFreeSpace(bag, items[i]) ? BagItem{0, 0} : items[i];
}

// Copies the pocket entry for entry, registered items included, without reordering. The buffer
// must hold the pocket's full capacity.
void BagSave_CopyPocketRaw(BagSaveData *bag, BagItem *buffer, u32 pocket, BOOL out) {
  u32 n;
  BagItem *items = BagSave_GetPocketItems(bag, pocket, &n);
  if (!items) return;
  if (out) std::memcpy(buffer, items, n * sizeof(BagItem));
  else std::memcpy(items, buffer, n * sizeof(BagItem));
}

void BagSave_ForceItemAsLast(BagSaveData *bag, u16 id) {
  u32 n;
  BagItem *items = BagSave_GetPocketItems(bag, QVL_ItemGetType(id), &n);
  BagItem *e = BagSave_GetItemHandle(bag, QVL_ItemGetType(id), id);
  if (!e) return;
  // Copied before the entry is blanked, since the compaction moves entries and e then no longer
  // points to this item.
  BagItem kept = *e;
  *e = BagItem{0, 0};
  Compact(items, n);
  // Blanking the item freed a place, so an empty entry is found even in a full pocket: [A, B, C]
  // with A moved gives [B, C, A].
  for (u32 i = 0; i < n; i++)
    if (items[i].id == 0) {
      items[i] = kept;
      return;
    }
}

// An item already held is topped up and moved to the front too, not added as a second entry.
BOOL BagSave_AddItemAsFirst(BagSaveData *bag, u16 id, u16 count) {
  if (!BagSave_AddItem(bag, id, count)) return FALSE;
  // Putting the item last also closes the gaps, so the used entries form one run and the item sits
  // at index k - 1 below.
  BagSave_ForceItemAsLast(bag, id);
  u32 n;
  BagItem *items = BagSave_GetPocketItems(bag, QVL_ItemGetType(id), &n);
  u32 k = BagSave_GetUniqueItemCount(items, n);
  if (k >= 2) {
    BagItem last = items[k - 1];
    // The regions overlap, hence memmove. With k = 3, [A, B, X] becomes [X, A, B]; the saved copy
    // is needed because the shift overwrites X.
    std::memmove(&items[1], &items[0], (k - 1) * sizeof(BagItem));
    items[0] = last;
  }
  return TRUE;
}

// Closes the gaps in the five storage pockets and keeps the items' order; it doesn't order them by
// number.
void sortItemBlocks(BagSaveData *bag) {
  for (u32 p : {BAG_POCKET_KEY, BAG_POCKET_GENERAL, BAG_POCKET_THIRD, BAG_POCKET_SECOND, BAG_POCKET_TMS})
    CompactPocket(bag, p);
}

void BagSave_SwitchOwnedROVAvuzirod(BagSaveData *bag, u32 which) {
  if (which > 1) return;
  // The xor with 1 picks the other of the two: 0 gives 1 and 1 gives 0.
  const u16 from = sRovAvuzirod[which], to = sRovAvuzirod[which ^ 1];
  // Without the splicer to switch, the other one stays where it is.
  if (!BagSave_GetItemHandle(bag, BAG_POCKET_KEY, from)) return;
  BOOL switched = FALSE;
  BagItem *converted = nullptr;
  // Leaves exactly one of the new item: the first `from` entry is turned into it with quantity 1,
  // and further entries of either item are blanked.
  for (BagItem &e : bag->key) {
    if (&e == converted) continue;
    if (e.id == from && !switched) {
      e = BagItem{to, 1};
      converted = &e;
      switched = TRUE;
    } else if (e.id == from || e.id == to) {
      e = BagItem{0, 0};
    }
  }
  // The new item takes over the old one's free-space mark. This has to follow the loop, because
  // registering works only for an item already in the bag.
  BagSave_MoveBetweenFreeSpace(bag, to, BagSave_IsItemFreeSpaceBit(bag, from));
  CompactPocket(bag, BAG_POCKET_KEY);
}

// ---------------------------------------------------------------- the cursor

BagCursor *BagCursor_Create(HeapID heap) { return (BagCursor *)QJL_HeapAlloc(heap, sizeof(BagCursor), TRUE); }

void BagCursor_Free(BagCursor *cursor) {
  if (cursor) QJL_HeapFree(cursor);
}

void BagCursor_GetPocketPosition(BagCursor *cursor, u32 pocket, u16 *row, u16 *scroll) {
  *row = pocket < 6 ? cursor->row[pocket] : 0;
  *scroll = pocket < 6 ? cursor->scroll[pocket] : 0;
}

// A pocket number of 6 or more is ignored; the matching getter gives 0 for both values.
void BagCursor_SetPocketPosition(BagCursor *cursor, u32 pocket, u16 row, u16 scroll) {
  if (pocket >= 6) return;
  cursor->row[pocket] = row;
  cursor->scroll[pocket] = scroll;
}

u16 BagCursor_GetPocket(BagCursor *cursor) { return cursor->pocket; }
void BagCursor_SetPocket(BagCursor *cursor, u16 pocket) { cursor->pocket = pocket; }

void BagCursor_GetBattlePocketPosition(BagCursor *cursor, u32 pocket, u16 *row, u16 *page) {
  *row = pocket < 4 ? cursor->battleRow[pocket] : 0;
  *page = pocket < 4 ? cursor->battlePage[pocket] : 0;
}

// Replaces the positions of the four battle pockets together, so both arrays must hold four
// values.
void BagCursor_SetBattlePositions(BagCursor *cursor, const u16 *rows, const u16 *pages) {
  for (u32 i = 0; i < 4; i++) {
    cursor->battleRow[i] = rows[i];
    cursor->battlePage[i] = pages[i];
  }
}

u16 BagCursor_GetBattleLastItem(BagCursor *cursor) { return cursor->battleItem; }
u16 BagCursor_GetBattleLastPocket(BagCursor *cursor) { return cursor->battlePocket; }
void BagCursor_SetBattleLastItem(BagCursor *cursor, u16 item, u16 pocket) {
  cursor->battleItem = item;
  // The pocket is kept in one byte, so just its low eight bits are stored.
  cursor->battlePocket = (u8)pocket;
}

u32 BagCursor_GetFreeSpaceFilter(BagCursor *cursor) { return cursor->freeSpaceFilter; }
void BagCursor_SetFreeSpaceFilter(BagCursor *cursor, BOOL on) { cursor->freeSpaceFilter = (u8)on; }

} // namespace QZ_NS
