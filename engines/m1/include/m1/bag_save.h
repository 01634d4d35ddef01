// The bag (save block 25): five pockets of item slots, adding, removing,
// look-ups and each pocket's order; the bag cursor that remembers list
// positions; the bag screen's parameter record.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct GameData;
struct PlayerInfo;

enum : u32 {
  BAG_SAVE_SIZE = 2496,
  // At 4 bytes a slot, 614 slots take 2456 of the block's 2496 bytes; the other 40 are the
  // reserved tail of BagSaveData.
  BAG_SLOTS = 614,
  BAG_POCKETS = 5,
  BAG_POCKET_ITEMS = 0,
  BAG_POCKET_MEDICINE = 1,
  BAG_POCKET_MACHINES = 2,
  BAG_POCKET_BERRIES = 3,
  BAG_POCKET_KEY = 4,
  BAG_MAX_COUNT = 999,
  // The cap depends on the pocket, so the core look-up for adding takes it as an argument: under
  // 999 a stack of 990 has room for 9 more, under 1 a held item has room for none.
  BAG_MAX_MACHINES = 1,
  BAG_CALLER_DATA = 24,
  BAG_BATTLE_POCKETS = 4,
  BAG_NO_SHORTCUT = 25,
  BAG_SHORTCUT_ROWS = 7,
};

struct BagSlot {
  u16 item;
  u16 count;
};

// All pockets lie in this one array and no boundary is stored with them, so a pocket is known only
// as a start pointer and a capacity. The layout is the saved one: changing it shifts the data in
// existing saves.
struct BagSaveData {
  BagSlot slots[BAG_SLOTS];
  u8 reserved[BAG_SAVE_SIZE - BAG_SLOTS * sizeof(BagSlot)];
};
static_assert(sizeof(BagSaveData) == BAG_SAVE_SIZE, "the bag block");

// The field arrays take pockets 0-4, the battle arrays their own numbering of 0-3. A field pocket
// number must not index the battle arrays: the key pocket, 4, would fall past their end.
struct BagCursor {
  u16 scroll[BAG_POCKETS];
  u16 row[BAG_POCKETS];
  u16 pocket;
  u16 battleScroll[BAG_BATTLE_POCKETS];
  u16 battleRow[BAG_BATTLE_POCKETS];
  u16 battleItem;
  u16 battlePocket;
};

struct BagParam {
  GameData *gameData;
  void *trainerData;
  PlayerInfo *playerInfo;
  BagCursor *cursor;
  BagSaveData *bag;
  u8 callerData[BAG_CALLER_DATA];
  u32 mode;
  u32 exState;
  u32 result;  // what the bag ended with
  u32 item;    // the item chosen, 0 for none
};

u32 BagSave_GetBlockSize(void);
void BagSave_Init(void *block);
BOOL BagSave_AddItem(BagSaveData *bag, u16 item, u16 amount, HeapID heap);
BOOL BagSave_SubItem(BagSaveData *bag, u16 item, u16 amount, HeapID heap);
BOOL BagSave_CheckAvailItemSpace(BagSaveData *bag, u16 item, u16 amount, HeapID heap);
BOOL BagSave_CheckAmount(BagSaveData *bag, u16 item, u16 amount, HeapID heap);
u32 BagSave_GetItemCountByID(BagSaveData *bag, u16 item, HeapID heap);
BagSlot *BagSave_GetItemHandleAddCheck(BagSaveData *bag, u16 item, u16 amount, HeapID heap);
// A handle is a pointer to a slot, not to an item: after a sort, swap or defragment the same
// pointer may show another item, so look it up again.
BagSlot *BagSave_GetItemHandleIfAmount(BagSaveData *bag, u16 item, u16 amount, HeapID heap);
BagSlot *BagSave_GetItemHandleAddCheckCore(BagSlot *slots, u32 capacity, u16 item, u16 amount, u32 maximum);
BagSlot *BagSave_GetItemHandleIfAmountCore(BagSlot *slots, u32 capacity, u16 item, u16 amount);
void BagSave_GetPocketPtr(BagSaveData *bag, u32 pocket, BagSlot **slots, u32 *capacity);
u32 BagSave_GetPocketPtrByItem(BagSaveData *bag, u16 item, BagSlot **slots, u32 *capacity, HeapID heap);
u32 BagSave_GetPocketItemCount(BagSaveData *bag, u32 pocket);
u32 BagSave_GetUniqueItemCount(const BagSlot *slots, u32 capacity);
BagSlot *BagSave_GetItemIndexHandle(BagSaveData *bag, u32 pocket, u32 index);
// One routine serves both directions, chosen by the last argument, which is why the buffer isn't
// const. No size is passed, so the buffer must match the pocket's capacity at 4 bytes a slot.
void BagSave_CopyPocketRaw(BagSaveData *bag, void *buffer, u32 pocket, BOOL out);
void sortItemBlocks(BagSaveData *bag);
void BagSave_Defragment(BagSlot *slots, u32 capacity);
void BagSave_SortPocketByItemID(BagSlot *slots, u32 capacity);
void BagSave_SortPocketByMachineNo(BagSlot *slots, u32 capacity);
void BagSave_MoveLastToFirst(BagSlot *slots, u32 filled);
void BagSave_ClearEmpty(BagSlot *slots, u32 capacity);
void BagSave_SwapItems(BagSlot *a, BagSlot *b);

// The cursor: the field pockets' positions and current pocket, the battle
// pockets' positions and the item last used in battle.
u16 BagCursor_GetPocket(BagCursor *cursor);
void BagCursor_SetPocket(BagCursor *cursor, u16 pocket);
// Row comes before scroll here, while BagCursor stores scroll first. Both are u16, so swapped
// arguments compile without a warning.
void BagCursor_GetPocketPosition(BagCursor *cursor, u32 pocket, u16 *row, u16 *scroll);
void BagCursor_SetPocketPosition(BagCursor *cursor, u32 pocket, u16 row, u16 scroll);
void BagCursor_GetBattlePocketPosition(BagCursor *cursor, u32 pocket, u16 *row, u16 *scroll);
void BagCursor_SetBattlePositions(BagCursor *cursor, const u16 *rows, const u16 *scrolls);
void BagCursor_SetBattleLastItem(BagCursor *cursor, u16 item, u16 pocket);
u16 BagCursor_GetBattleLastItem(BagCursor *cursor);
u16 BagCursor_GetBattleLastPocket(BagCursor *cursor);
BagCursor *BagCursor_Create(HeapID heap);
void BagCursor_Free(BagCursor *cursor);

BagParam *BagParam_Create(GameData *gd, const void *callerData, u32 mode, HeapID heap);
u32 BagParam_GetShortcutIndex(u16 item);
void ShortcutMenuPos_Init(u8 *record);

} // namespace QZ_NS
