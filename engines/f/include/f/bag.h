// The bag (save block 3): eight pockets of fixed size chosen by each item's
// field-pocket parameter, the quick-use item, and the cursor the bag
// screens leave their lists at.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Keeps the pockets as fixed arrays inside one block, and the screens' list positions in a
// separate cursor record. The Bag_ calls take a whole bag, while the Pocket_ calls work on a bare
// slot array with its count. Adding and removing can fail, so their BOOL result has to be checked.
struct SaveData;

enum : u32 {
  BAG_POCKETS = 8,
  BAG_BATTLE_CATEGORIES = 5,
  POCKET_ITEMS = 0,
  POCKET_MACHINES = 3,
  POCKET_BERRIES = 4,
  POCKET_MAIL = 5,
  POCKET_ITEMS_SLOTS = 165,
  POCKET_1_SLOTS = 40,
  POCKET_2_SLOTS = 15,
  POCKET_MACHINES_SLOTS = 100,
  POCKET_BERRIES_SLOTS = 64,
  POCKET_MAIL_SLOTS = 12,
  POCKET_6_SLOTS = 30,
  POCKET_7_SLOTS = 50,
  BAG_QUANTITY_MAX = 999,
  BAG_MACHINE_QUANTITY_MAX = 99,
};

struct BagItem {
  u16 item;
  u16 quantity;
};

// The pockets in the order they lie in the block.
struct Bag {
  BagItem pocket0[POCKET_ITEMS_SLOTS];
  // Pocket 7 follows pocket 0 here, so a pocket's place can't be found by adding up the
  // lower-numbered ones.
  BagItem pocket7[POCKET_7_SLOTS];
  BagItem pocket3[POCKET_MACHINES_SLOTS];
  BagItem pocket5[POCKET_MAIL_SLOTS];
  BagItem pocket1[POCKET_1_SLOTS];
  BagItem pocket4[POCKET_BERRIES_SLOTS];
  BagItem pocket2[POCKET_2_SLOTS];
  BagItem pocket6[POCKET_6_SLOTS];
  u32 registeredItem;
};
// The pockets hold 165 + 50 + 100 + 12 + 40 + 64 + 15 + 30 = 476 slots of 4 bytes, 1904 in all,
// and the registered item adds 4. Swapping two pockets keeps this total, so the assert would not
// notice, yet saved items would land in the wrong pocket.
static_assert(sizeof(Bag) == 1908, "the bag's layout");

struct BagCursor {
  u8 fieldScroll[BAG_POCKETS];
  u8 fieldCursor[BAG_POCKETS];
  u16 fieldPocket;
  u16 reserved;
  u8 battleScroll[BAG_BATTLE_CATEGORIES];
  u8 battleCursor[BAG_BATTLE_CATEGORIES];
  u16 lastUsedItem;
  u16 lastUsedCategory;
  u16 battleCategory;
};
static_assert(sizeof(BagCursor) == 36, "the bag cursor's layout");

u32 Bag_SaveSize(void);
Bag *Bag_New(u32 heapId);
void Bag_Init(void *bag);
void Bag_Copy(const Bag *source, Bag *destination);
Bag *SaveData_GetBag(SaveData *save);
u32 Bag_GetRegisteredItem(const Bag *bag);
void Bag_RegisterItem(Bag *bag, u32 item);
BOOL Bag_CanFitItem(Bag *bag, u16 item, u16 quantity, u32 heapId);
BOOL Bag_TryAddItem(Bag *bag, u16 item, u16 quantity, u32 heapId);
BOOL Bag_CanRemoveItem(Bag *bag, u16 item, u16 quantity, u32 heapId);
BOOL Bag_TryRemoveItem(Bag *bag, u16 item, u16 quantity, u32 heapId);
u16 Bag_GetItemQuantity(Bag *bag, u16 item, u32 heapId);
BOOL Bag_HasItemsInPocket(Bag *bag, u32 pocket);
BagItem *Bag_GetItemSlot(Bag *bag, u32 pocket, u32 index);
// The count must be that of the array passed: 40 with the 12 slots of pocket5 would run on into
// pocket1, which lies right behind it.
BOOL Pocket_TryRemoveItem(BagItem *slots, u32 count, u16 item, u16 quantity);
u16 Pocket_GetItemQuantity(BagItem *slots, u32 count, u16 item);
void Pocket_Sort(BagItem *slots, u32 count);
void Pocket_SortEmpty(BagItem *slots, u32 count);
void Item_MoveInPocket(BagItem *slots, u32 from, u32 to);

BagCursor *BagCursor_New(u32 heapId);
void BagCursor_GetFieldPocketPosition(const BagCursor *cursor, u32 pocket, u8 *position, u8 *scroll);
void BagCursor_SetFieldPocketPosition(BagCursor *cursor, u32 pocket, u8 position, u8 scroll);
u16 BagCursor_GetFieldPocket(const BagCursor *cursor);
void BagCursor_SetFieldPocket(BagCursor *cursor, u16 pocket);
void BagCursor_GetBattleCategoryPosition(const BagCursor *cursor, u32 category, u8 *position, u8 *scroll);
void BagCursor_SetBattleCategoryPosition(BagCursor *cursor, u32 category, u8 position, u8 scroll);
u16 BagCursor_GetLastUsedBattleItem(const BagCursor *cursor);
u16 BagCursor_GetLastUsedBattleItemCategory(const BagCursor *cursor);
void Bag_SetLastBattleItemUsed(BagCursor *cursor, u16 item, u16 category);
u16 BagCursor_GetBattleCurrentCategory(const BagCursor *cursor);
void BagCursor_SetBattleCurrentCategory(BagCursor *cursor, u16 category);
void BagCursor_ResetBattle(BagCursor *cursor);

} // namespace QZ_NS
