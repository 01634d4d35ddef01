// The bag block: pockets chosen by the item's field-pocket attribute,
// slots kept occupied-first (machines and berries by ascending id), the
// quick-use registrations, the application's view and cursor.
#include "e/bag.h"

#include <algorithm>
#include <cstring>

#include "e/heap.h"
#include "e/save_blocks.h"
#include "e/save_data.h"

namespace QZ_NS {

namespace {
enum : u32 { BAG_BLOCK = 3 };

// Points into the bag's own arrays, so writes through it change the bag; copying it by value is
// cheap and owns nothing.
struct PocketRef {
  ItemSlot *slots;
  u32 capacity;
};

// The pocket by its number; none past the eight.
PocketRef PocketOf(Bag *bag, u32 pocket) {
  // The capacities have to match the array lengths in Bag, because the loops below use them as
  // bounds.
  switch (pocket) {
    case 0: return {bag->items, 165};
    case 1: return {bag->pocket1, 40};
    case 2: return {bag->balls, 24};
    case 3: return {bag->machines, 101};
    case 4: return {bag->berries, 64};
    case 5: return {bag->mail, 12};
    case 6: return {bag->pocket6, 30};
    case 7: return {bag->pocket7, 50};
    default: return {nullptr, 0};
  }
}

u32 PocketOfItem(u16 item, u32 heapId) { return GetItemAttr(item, ITEM_ATTR_FIELD_POCKET, heapId); }

// No item (0) and ids past the item table have no slot to go into: adding
// them would leave a slot the pockets' order does not know.
bool Addable(u16 item) { return item != 0 && item < ITEM_IDS; }

void Swap(ItemSlot &a, ItemSlot &b) {
  const ItemSlot t = a;
  a = b;
  b = t;
}

// Occupied slots by ascending id, then the empty ones.
void SortById(PocketRef p) {
  // An empty slot i takes whatever j holds, an occupied one gives way to a smaller id. Ids 5,
  // empty, 3 become 3, empty, 5 and then 3, 5, empty. Writing i + 1 < capacity keeps capacity 0
  // from wrapping.
  for (u32 i = 0; i + 1 < p.capacity; i++)
    for (u32 j = i + 1; j < p.capacity; j++)
      if (p.slots[i].quantity == 0 || (p.slots[j].quantity != 0 && p.slots[j].id < p.slots[i].id))
        Swap(p.slots[i], p.slots[j]);
}

// Occupied slots to the front, keeping their order.
void Compact(ItemSlot *slots, u32 capacity) {
  // Once slot i is filled the rest of j changes nothing, so order holds: A, empty, B, C goes to A,
  // B, empty, C and then A, B, C, empty.
  for (u32 i = 0; i + 1 < capacity; i++)
    for (u32 j = i + 1; j < capacity; j++)
      if (slots[i].quantity == 0) Swap(slots[i], slots[j]);
}

// The item's slot, or the first empty one when it has none; none when the
// quantity would pass the slot's maximum or the pocket is full.
ItemSlot *SlotForAdding(PocketRef p, u32 pocket, u16 item, u16 quantity) {
  const u32 max = pocket == POCKET_MACHINES ? BAG_MACHINE_SLOT_MAX : BAG_SLOT_MAX;
  ItemSlot *empty = nullptr;
  for (u32 i = 0; i < p.capacity; i++) {
    ItemSlot &s = p.slots[i];
    // The item's own slot decides alone: when it is too full the answer is none, even if an empty
    // slot was found, so an item does not spread over two slots.
    if (s.id == item) return (u32)s.quantity + quantity > max ? nullptr : &s;
    // The search goes on past the first empty slot, since the item itself may still sit further
    // on.
    if (!empty && s.id == 0 && s.quantity == 0) empty = &s;
  }
  return empty;
}

// The item's first slot when it holds at least the quantity.
ItemSlot *SlotForTaking(ItemSlot *slots, u32 capacity, u16 item, u16 quantity) {
  for (u32 i = 0; i < capacity; i++)
    if (slots[i].id == item) return slots[i].quantity < quantity ? nullptr : &slots[i];
  return nullptr;
}

ItemSlot *FirstSlotOf(ItemSlot *slots, u32 capacity, u16 item) {
  for (u32 i = 0; i < capacity; i++)
    if (slots[i].id == item) return &slots[i];
  return nullptr;
}
} // namespace

u32 Save_Bag_sizeof(void) { return sizeof(Bag); }

Bag *Save_Bag_New(u32 heapId) {
  auto *bag = static_cast<Bag *>(Heap_Alloc(heapId, sizeof(Bag)));
  if (bag) Save_Bag_Init(bag);
  return bag;
}

// Zero bytes make a valid empty bag: id 0 and quantity 0 mark a free slot, and 0 a free
// registration.
void Save_Bag_Init(void *bag) { std::memset(bag, 0, sizeof(Bag)); }
void Save_Bag_Copy(const void *source, void *dest) { std::memcpy(dest, source, sizeof(Bag)); }
Bag *Save_Bag_Get(SaveData *save) { return static_cast<Bag *>(SaveArray_Get(save, BAG_BLOCK)); }

u16 Bag_GetRegisteredItem1(const Bag *bag) { return bag->registered1; }
u16 Bag_GetRegisteredItem2(const Bag *bag) { return bag->registered2; }

// Returns which place took the item, 1 or 2, or 0 when both are in use. The first place is filled
// first, an order Bag_UnregisterItem keeps up.
u32 Bag_TryRegisterItem(Bag *bag, u16 item) {
  if (bag->registered1 == 0) {
    bag->registered1 = item;
    return 1;
  }
  if (bag->registered2 == 0) {
    bag->registered2 = item;
    return 2;
  }
  return 0;
}

void Bag_UnregisterItem(Bag *bag, u16 item) {
  if (bag->registered2 == item) {
    bag->registered2 = 0;
  } else if (bag->registered1 == item) {
    // The second moves up so that a lone registration stays in the first place: with A and B,
    // removing A leaves B and 0.
    bag->registered1 = bag->registered2;
    bag->registered2 = 0;
  }
}

// Makes the same slot choice as Bag_AddItem without writing, so its answer holds for that call as
// long as the bag is unchanged in between.
BOOL Bag_HasSpaceForItem(Bag *bag, u16 item, u16 quantity, u32 heapId) {
  if (!Addable(item)) return FALSE;
  const u32 pocket = PocketOfItem(item, heapId);
  const PocketRef p = PocketOf(bag, pocket);
  return p.slots && SlotForAdding(p, pocket, item, quantity) ? TRUE : FALSE;
}

BOOL Bag_AddItem(Bag *bag, u16 item, u16 quantity, u32 heapId) {
  if (!Addable(item)) return FALSE;
  const u32 pocket = PocketOfItem(item, heapId);
  const PocketRef p = PocketOf(bag, pocket);
  ItemSlot *slot = p.slots ? SlotForAdding(p, pocket, item, quantity) : nullptr;
  if (!slot) return FALSE;
  // For an item already held this rewrites the same id; for a new one it claims the empty slot.
  slot->id = item;
  slot->quantity = (u16)(slot->quantity + quantity);
  // Sorting may move another item into the place slot points to, so slot is not to be used after
  // this.
  if (pocket == POCKET_MACHINES || pocket == POCKET_BERRIES) SortById(p);
  return TRUE;
}

BOOL Pocket_TakeItem(ItemSlot *slots, u32 capacity, u16 item, u16 quantity) {
  ItemSlot *slot = SlotForTaking(slots, capacity, item, quantity);
  if (!slot) return FALSE;
  slot->quantity = (u16)(slot->quantity - quantity);
  // The id goes with the last unit, because SlotForAdding and Bag_PocketNotEmpty look at the id
  // and would still see the item.
  if (slot->quantity == 0) slot->id = 0;
  // Closes the gap and keeps the order, so machines and berries stay sorted without another sort.
  Compact(slots, capacity);
  return TRUE;
}

// A pocket past the eight has no slots (capacity 0): taking, testing and
// counting then find nothing.
BOOL Bag_TakeItem(Bag *bag, u16 item, u16 quantity, u32 heapId) {
  const PocketRef p = PocketOf(bag, PocketOfItem(item, heapId));
  return Pocket_TakeItem(p.slots, p.capacity, item, quantity);
}

BOOL Bag_HasItem(Bag *bag, u16 item, u16 quantity, u32 heapId) {
  const PocketRef p = PocketOf(bag, PocketOfItem(item, heapId));
  return SlotForTaking(p.slots, p.capacity, item, quantity) != nullptr;
}

u16 Pocket_GetQuantity(ItemSlot *slots, u32 capacity, u16 item) {
  const ItemSlot *slot = FirstSlotOf(slots, capacity, item);
  return slot ? slot->quantity : 0;
}

u16 Bag_GetQuantity(Bag *bag, u16 item, u32 heapId) {
  const PocketRef p = PocketOf(bag, PocketOfItem(item, heapId));
  return Pocket_GetQuantity(p.slots, p.capacity, item);
}

BOOL Bag_PocketNotEmpty(Bag *bag, u32 pocket) {
  const PocketRef p = PocketOf(bag, pocket);
  return std::any_of(p.slots, p.slots + p.capacity, [](const ItemSlot &s) { return s.id != 0; });
}

// The pointer leads into the bag itself; a later add or take may move a different item under it.
ItemSlot *Bag_GetPocketSlotN(Bag *bag, u32 pocket, u32 n) {
  PocketRef p = PocketOf(bag, pocket);
  if (n >= p.capacity) return nullptr;
  return p.slots + n;
}

// The caller owns the view, but its slots still belong to the bag, which therefore has to outlive
// it. pockets lists pocket numbers, and each lands at its own number in the view, not at its place
// in the list.
BagView *Bag_CreateView(Bag *bag, const u8 *pockets, u32 heapId) {
  BagView *view = BagView_New(heapId);
  if (!view) return nullptr;
  // A list without its end stops after the eight pockets.
  for (u32 i = 0; i < BAG_POCKETS && pockets[i] != BAG_NO_POCKET; i++) {
    const PocketRef p = PocketOf(bag, pockets[i]);
    if (p.slots) BagView_SetItem(view, p.slots, pockets[i], 0);
  }
  return view;
}

// ---------------------------------------------------------------- the view

BagView *BagView_New(u32 heapId) {
  auto *view = static_cast<BagView *>(Heap_Alloc(heapId, sizeof(BagView)));
  if (view) std::memset(view, 0, sizeof *view);
  return view;
}

u32 BagView_sizeof(void) { return sizeof(BagView); }

// Leaves the pocket entries and flags alone, so it can follow Bag_CreateView without losing them.
void BagView_Init(BagView *view, SaveData *save, u8 context, BagCursor *cursor, void *callerData) {
  view->saveData = save;
  view->context = context;
  view->cursor = cursor;
  view->callerData = callerData;
  view->itemId = 0;
}

void BagView_SetContext(BagView *view, u8 context) { view->context = context; }

void BagView_SetItem(BagView *view, ItemSlot *slots, u8 pocket, u8) {
  if (pocket >= BAG_POCKETS) return;
  view->pockets[pocket].slots = slots;
  view->pockets[pocket].pocket = pocket;
}

void BagView_SetOnBike(BagView *view) { view->flags |= 1; }
void BagView_SetCheckUseData(BagView *view, void *data) { view->checkUseData = data; }
void BagView_SetPartySlot(BagView *view, u8 slot) { view->partySlot = slot; }
// Bit 0 is the bike flag and is kept; the type goes above it. With the flag set, type 2 gives 1 +
// 4 = 5.
void BagView_SetMapLoadType(BagView *view, u16 type) { view->flags = (u16)((view->flags & 1) | type << 1); }
u16 BagView_GetItemId(const BagView *view) { return view->itemId; }
u16 BagView_GetReturnCode(const BagView *view) { return view->returnCode; }
u8 BagView_GetPartySlot(const BagView *view) { return view->partySlot; }
u8 BagView_GetResultByte(const BagView *view) { return view->resultByte; }

// ---------------------------------------------------------------- the cursor

BagCursor *BagCursor_New(u32 heapId) {
  auto *cursor = static_cast<BagCursor *>(Heap_Alloc(heapId, sizeof(BagCursor)));
  if (cursor) std::memset(cursor, 0, sizeof *cursor);
  return cursor;
}

namespace {
// A pocket's two position bytes, in the order the application hands them;
// pockets past the list keep and give nothing.
void ReadPosition(const u8 *firsts, const u8 *seconds, u32 count, u32 pocket, u8 *first, u8 *second) {
  // The outputs are then left as they were, so the caller sets them beforehand if the pocket may
  // be out of range.
  if (pocket >= count) return;
  *first = firsts[pocket];
  *second = seconds[pocket];
}

void WritePosition(u8 *firsts, u8 *seconds, u32 count, u32 pocket, u8 first, u8 second) {
  if (pocket >= count) return;
  firsts[pocket] = first;
  seconds[pocket] = second;
}
} // namespace

void BagCursor_Field_PocketGetPosition(const BagCursor *cursor, u32 pocket, u8 *first, u8 *second) {
  ReadPosition(cursor->fieldFirst, cursor->fieldSecond, BAG_POCKETS, pocket, first, second);
}

void BagCursor_Field_PocketSetPosition(BagCursor *cursor, u32 pocket, u8 first, u8 second) {
  WritePosition(cursor->fieldFirst, cursor->fieldSecond, BAG_POCKETS, pocket, first, second);
}

u16 BagCursor_Field_GetPocket(const BagCursor *cursor) { return cursor->fieldPocket; }
void BagCursor_Field_SetPocket(BagCursor *cursor, u16 pocket) { cursor->fieldPocket = pocket; }

void BagCursor_Battle_PocketGetPosition(const BagCursor *cursor, u32 pocket, u8 *first, u8 *second) {
  ReadPosition(cursor->battleFirst, cursor->battleSecond, BAG_BATTLE_POCKETS, pocket, first, second);
}

void BagCursor_Battle_PocketSetPosition(BagCursor *cursor, u32 pocket, u8 first, u8 second) {
  WritePosition(cursor->battleFirst, cursor->battleSecond, BAG_BATTLE_POCKETS, pocket, first, second);
}

u16 BagCursor_Battle_GetPocket(const BagCursor *cursor) { return cursor->battlePocket; }
void BagCursor_Battle_SetPocket(BagCursor *cursor, u16 pocket) { cursor->battlePocket = pocket; }

// Starts the battle side afresh; the field positions and the last used item stay.
void BagCursor_Battle_Init(BagCursor *cursor) {
  for (u32 i = 0; i < BAG_BATTLE_POCKETS; i++) BagCursor_Battle_PocketSetPosition(cursor, i, 0, 0);
  BagCursor_Battle_SetPocket(cursor, 0);
}

// Item and pocket are stored together so that the two getters describe the same use.
void BagCursor_Battle_SetLastUsedItem(BagCursor *cursor, u16 item, u16 pocket) {
  cursor->lastUsedItem = item;
  cursor->lastUsedPocket = pocket;
}

u16 BagCursor_Battle_GetLastUsedItem(const BagCursor *cursor) { return cursor->lastUsedItem; }
u16 BagCursor_Battle_GetLastUsedPocket(const BagCursor *cursor) { return cursor->lastUsedPocket; }

} // namespace QZ_NS
