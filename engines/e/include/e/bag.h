// The bag (save block 3): eight pockets of fixed capacity, the pocket an
// item goes into being its field-pocket attribute, and two items
// registered for quick use; the view an application is handed and the
// cursor that keeps its list positions between openings.
#pragma once
#include "base/qz_types.h"

#include "e/item.h"

namespace QZ_NS {

// Lays out the player's items as one save block and declares the calls that change them, the view
// an application reads them through, and the cursor that remembers list positions. Bag owns the
// slots; a BagView only points at them through its BagViewPocket entries, so the block has to
// outlive the view. The cursor stands apart from both: the view holds a pointer to it, which lets
// positions last beyond one view.
struct SaveData;

enum : u32 {
  BAG_SIZE = 1948,
  BAG_POCKETS = 8,
  BAG_BATTLE_POCKETS = 5,
  // 255 lies outside the pocket numbers 0-7 but still fits the u8 that carries them, so it can sit
  // in a pocket byte without matching a pocket.
  BAG_NO_POCKET = 255,
  POCKET_ITEMS = 0,
  POCKET_BALLS = 2,
  POCKET_MACHINES = 3,
  POCKET_BERRIES = 4,
  POCKET_MAIL = 5,
  POCKET_KEY_ITEMS = 7,
  BAG_SLOT_MAX = 999,
  BAG_MACHINE_SLOT_MAX = 99,
};

// The pockets as they lie in the block.
struct Bag {
  // The arrays do not follow the pocket numbers: pocket 7 comes second and pocket 2 seventh. A
  // pocket number must be mapped to its array and that array's capacity, never used as an offset.
  ItemSlot items[165];
  ItemSlot pocket7[50];
  ItemSlot machines[101];
  ItemSlot mail[12];
  ItemSlot pocket1[40];
  ItemSlot berries[64];
  ItemSlot balls[24];
  ItemSlot pocket6[30];
  u16 registered1, registered2;
};
// 486 slots of 4 bytes make 1944, and the two registered items add 4. Only the total is checked:
// swapping two arrays would pass and still misread saved bags.
static_assert(sizeof(Bag) == BAG_SIZE, "the bag's layout");

struct BagCursor {
  // Second is stored before first, while the position calls take first, then second.
  u8 fieldSecond[BAG_POCKETS];
  u8 fieldFirst[BAG_POCKETS];
  u16 fieldPocket;
  u16 unused;
  u8 battleSecond[BAG_BATTLE_POCKETS];
  u8 battleFirst[BAG_BATTLE_POCKETS];
  u16 lastUsedItem;
  u16 lastUsedPocket;
  u16 battlePocket;
};

struct BagViewPocket {
  ItemSlot *slots;
  u8 pocket;
};

struct BagView {
  SaveData *saveData;
  BagViewPocket pockets[BAG_POCKETS];
  u8 context;
  u16 itemId;
  u16 returnCode;
  BagCursor *cursor;
  void *checkUseData;
  u8 partySlot;
  u8 resultByte;
  u16 flags;
  void *callerData;
};

u32 Save_Bag_sizeof(void);
Bag *Save_Bag_New(u32 heapId);
void Save_Bag_Init(void *bag);
void Save_Bag_Copy(const void *source, void *dest);
Bag *Save_Bag_Get(SaveData *save);
u16 Bag_GetRegisteredItem1(const Bag *bag);
u16 Bag_GetRegisteredItem2(const Bag *bag);
u32 Bag_TryRegisterItem(Bag *bag, u16 item);
void Bag_UnregisterItem(Bag *bag, u16 item);
BOOL Bag_HasSpaceForItem(Bag *bag, u16 item, u16 quantity, u32 heapId);
BOOL Bag_AddItem(Bag *bag, u16 item, u16 quantity, u32 heapId);
BOOL Bag_TakeItem(Bag *bag, u16 item, u16 quantity, u32 heapId);
// Works on bare slots, so the capacity must be that pocket's own, such as 12 for mail.
BOOL Pocket_TakeItem(ItemSlot *slots, u32 capacity, u16 item, u16 quantity);
BOOL Bag_HasItem(Bag *bag, u16 item, u16 quantity, u32 heapId);
u16 Bag_GetQuantity(Bag *bag, u16 item, u32 heapId);
u16 Pocket_GetQuantity(ItemSlot *slots, u32 capacity, u16 item);
BOOL Bag_PocketNotEmpty(Bag *bag, u32 pocket);
ItemSlot *Bag_GetPocketSlotN(Bag *bag, u32 pocket, u32 n);
BagView *Bag_CreateView(Bag *bag, const u8 *pockets, u32 heapId);

BagView *BagView_New(u32 heapId);
u32 BagView_sizeof(void);
void BagView_Init(BagView *view, SaveData *save, u8 context, BagCursor *cursor, void *callerData);
void BagView_SetContext(BagView *view, u8 context);
void BagView_SetItem(BagView *view, ItemSlot *slots, u8 pocket, u8 position);
void BagView_SetOnBike(BagView *view);
void BagView_SetCheckUseData(BagView *view, void *data);
void BagView_SetPartySlot(BagView *view, u8 slot);
void BagView_SetMapLoadType(BagView *view, u16 type);
u16 BagView_GetItemId(const BagView *view);
u16 BagView_GetReturnCode(const BagView *view);
u8 BagView_GetPartySlot(const BagView *view);
u8 BagView_GetResultByte(const BagView *view);

BagCursor *BagCursor_New(u32 heapId);
void BagCursor_Field_PocketGetPosition(const BagCursor *cursor, u32 pocket, u8 *first, u8 *second);
void BagCursor_Field_PocketSetPosition(BagCursor *cursor, u32 pocket, u8 first, u8 second);
u16 BagCursor_Field_GetPocket(const BagCursor *cursor);
void BagCursor_Field_SetPocket(BagCursor *cursor, u16 pocket);
void BagCursor_Battle_PocketGetPosition(const BagCursor *cursor, u32 pocket, u8 *first, u8 *second);
void BagCursor_Battle_PocketSetPosition(BagCursor *cursor, u32 pocket, u8 first, u8 second);
u16 BagCursor_Battle_GetPocket(const BagCursor *cursor);
void BagCursor_Battle_SetPocket(BagCursor *cursor, u16 pocket);
void BagCursor_Battle_Init(BagCursor *cursor);
void BagCursor_Battle_SetLastUsedItem(BagCursor *cursor, u16 item, u16 pocket);
u16 BagCursor_Battle_GetLastUsedItem(const BagCursor *cursor);
u16 BagCursor_Battle_GetLastUsedPocket(const BagCursor *cursor);

} // namespace QZ_NS
