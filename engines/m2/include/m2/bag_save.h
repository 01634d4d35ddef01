// The bag: five storage pockets of (item, quantity) entries and the
// free-space registrations (main save block 25), and the bag screens'
// cursor kept in memory.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 {
  BAG_SAVE_SIZE = 2540,
  // The highest item id. BAG_ITEMS is one more because id 0 counts too, so tables indexed by id
  // need 639 entries.
  BAG_ITEM_LAST = 638,
  BAG_ITEMS = 639,
  // These numbers don't follow the storage order in BagSaveData: pocket 1 is the fourth array
  // there and pocket 4 the second. A pocket number therefore has to be mapped to its array and
  // can't be used to compute an offset.
  BAG_POCKET_GENERAL = 0,
  BAG_POCKET_SECOND = 1,
  BAG_POCKET_TMS = 2,
  BAG_POCKET_THIRD = 3,
  BAG_POCKET_KEY = 4,
  BAG_POCKET_FREE_SPACE = 5,
  BAG_POCKET_NONE = 6,
  // The sum of the five storage pockets, 310 + 83 + 109 + 48 + 64 = 614, so a list of registered
  // items fits even if every entry is registered. Change it along with any pocket's length.
  BAG_FREE_SPACE_CAPACITY = 614,
  // 21 words give 672 bits, enough for one bit per item id from 0 to 638.
  BAG_FREE_SPACE_WORDS = 21,
  BAG_LIMIT = 999,
  BAG_LIMIT_TMS = 1,
  BAG_CURSOR_SIZE = 50,
};

struct BagItem {
  u16 id;
  u16 quantity;
};

// The save layout: 614 entries of 4 bytes take 2456 bytes and the 21 words another 84, which makes
// 2540. Lengthening a pocket moves everything behind it, so existing saves would be read at wrong
// offsets; the assertion below stops the build in that case.
struct BagSaveData {
  BagItem general[310];
  BagItem key[83];
  BagItem tms[109];
  BagItem second[48];
  BagItem third[64];
  u32 freeSpace[BAG_FREE_SPACE_WORDS];
};
static_assert(sizeof(BagSaveData) == BAG_SAVE_SIZE && offsetof(BagSaveData, key) == 1240 &&
                  offsetof(BagSaveData, tms) == 1572 && offsetof(BagSaveData, second) == 2008 &&
                  offsetof(BagSaveData, third) == 2200 && offsetof(BagSaveData, freeSpace) == 2456,
              "the bag save block");

struct BagCursor {
  // The six entries cover the five storage pockets and the free space (5). BAG_POCKET_NONE is 6
  // and would index past the end.
  u16 scroll[6];
  u16 row[6];
  u16 pocket;
  u8 freeSpaceFilter;
  u8 pad;
  u16 battlePage[4];
  u16 battleRow[4];
  u16 battleItem;
  u8 battlePocket;
  u8 pad2[3];
};
static_assert(sizeof(BagCursor) == BAG_CURSOR_SIZE, "the bag cursor");

// Which pocket each item goes to, and the splicer pair (the ROM's).
extern u8 sItemPockets[BAG_ITEMS];
extern u16 sRovAvuzirod[2];

u32 QVL_ItemGetType(u32 item);
u32 QVL_ItemGetMaxStorageCount(u32 item);

u32 BagSave_GetBlockSize(void);
void BagSave_Init(void *block);
BOOL BagSave_AddItem(BagSaveData *bag, u16 id, u16 count);
BOOL BagSave_CheckAvailItemSpace(BagSaveData *bag, u16 id, u16 count);
BOOL BagSave_AddItemAsFirst(BagSaveData *bag, u16 id, u16 count);
BOOL BagSave_SubItem(BagSaveData *bag, u16 id, u16 count);
BOOL BagSave_CheckAmount(BagSaveData *bag, u16 id, u16 count);
u32 BagSave_GetItemCountByID(BagSaveData *bag, u16 id);
u32 BagSave_GetExistingItemCount(BagSaveData *bag, u16 id);
u32 BagSave_GetExistingItemPocket(BagSaveData *bag, u16 id);
u32 BagSave_GetActualItemPocket(BagSaveData *bag, u16 id);
BagItem *BagSave_GetItemHandle(BagSaveData *bag, u32 pocket, u16 id);
BagItem *BagSave_GetItemIndexHandle(BagSaveData *bag, u32 pocket, u32 index);
// Pocket lengths differ, from 48 to 310 entries, so a loop over the returned array needs the
// length written through capacity.
BagItem *BagSave_GetPocketItems(BagSaveData *bag, u32 pocket, u32 *capacity);
u32 BagSave_GetPocketItemCount(BagSaveData *bag, u32 pocket);
u32 BagSave_GetPocketItemCountCore(BagSaveData *bag, u32 pocket, BOOL all);
u32 BagSave_GetUniqueItemCount(const BagItem *entries, u32 capacity);
void BagSave_GetOwnedItemFlags(BagSaveData *bag, u8 *buffer);
BOOL BagSave_IsItemFreeSpaceBit(BagSaveData *bag, u16 id);
BOOL BagSave_IsItemInFreeSpace(BagSaveData *bag, u16 id);
void BagSave_MoveBetweenFreeSpace(BagSaveData *bag, u16 id, BOOL on);
// No buffer length is passed, so the caller has to provide room for the whole pocket: 310 entries,
// or 1240 bytes, for the general one.
void BagSave_CopyPocket(BagSaveData *bag, BagItem *buffer, u32 pocket, BOOL out);
void BagSave_CopyPocketRaw(BagSaveData *bag, BagItem *buffer, u32 pocket, BOOL out);
void BagSave_ForceItemAsLast(BagSaveData *bag, u16 id);
void sortItemBlocks(BagSaveData *bag);
void BagSave_SwitchOwnedROVAvuzirod(BagSaveData *bag, u32 which);

BagCursor *BagCursor_Create(HeapID heap);
void BagCursor_Free(BagCursor *cursor);
// Row comes before scroll here, the reverse of their order in BagCursor. Both are u16 pointers, so
// swapped arguments compile without a warning.
void BagCursor_GetPocketPosition(BagCursor *cursor, u32 pocket, u16 *row, u16 *scroll);
void BagCursor_SetPocketPosition(BagCursor *cursor, u32 pocket, u16 row, u16 scroll);
u16 BagCursor_GetPocket(BagCursor *cursor);
void BagCursor_SetPocket(BagCursor *cursor, u16 pocket);
void BagCursor_GetBattlePocketPosition(BagCursor *cursor, u32 pocket, u16 *row, u16 *page);
void BagCursor_SetBattlePositions(BagCursor *cursor, const u16 *rows, const u16 *pages);
u16 BagCursor_GetBattleLastItem(BagCursor *cursor);
u16 BagCursor_GetBattleLastPocket(BagCursor *cursor);
void BagCursor_SetBattleLastItem(BagCursor *cursor, u16 item, u16 pocket);
u32 BagCursor_GetFreeSpaceFilter(BagCursor *cursor);
void BagCursor_SetFreeSpaceFilter(BagCursor *cursor, BOOL on);

} // namespace QZ_NS
