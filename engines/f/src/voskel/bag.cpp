// The bag: each item in the pocket its data names, stacks capped at 999
// (99 for machines), the machine and berry pockets kept sorted, the rest
// in order of arrival; and the bag screens' cursor.
#include <cstring>

#include "f/bag.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/save_data.h"
#include "f/services.h"

namespace QZ_NS {

namespace {
constexpr u32 BLOCK_BAG = 3;
// A borrowed view of one pocket: slots points into the Bag itself, so writes through it change the
// bag, and it lives no longer than the bag does.
struct Pocket {
  BagItem *slots;
  u32 count;
};
} // namespace

// Turns a pocket number into its array and capacity. An unknown number gives null with a count of
// 0, so callers either test slots or let their loops and index checks fail on the count.
static Pocket PocketOf(Bag *bag, u32 pocket) {
  switch (pocket) {
  case 0: return {bag->pocket0, POCKET_ITEMS_SLOTS};
  case 1: return {bag->pocket1, POCKET_1_SLOTS};
  case 2: return {bag->pocket2, POCKET_2_SLOTS};
  case 3: return {bag->pocket3, POCKET_MACHINES_SLOTS};
  case 4: return {bag->pocket4, POCKET_BERRIES_SLOTS};
  case 5: return {bag->pocket5, POCKET_MAIL_SLOTS};
  case 6: return {bag->pocket6, POCKET_6_SLOTS};
  case 7: return {bag->pocket7, POCKET_7_SLOTS};
  default: return {nullptr, 0};
  }
}

static u32 FieldPocket(u16 item, u32 heapId) { return (u32)Item_LoadParam(item, ITEM_PARAM_FIELD_POCKET, heapId); }

// Only the quantity decides, so a slot with an item number but quantity 0 is moved to the back
// like a free one.
static BOOL Empty(const BagItem &s) { return s.quantity == 0; }

static void Swap(BagItem *a, BagItem *b) {
  const BagItem t = *a;
  *a = *b;
  *b = t;
}

// The slot an add would use, or null when there is no room.
static BagItem *SlotToAdd(BagItem *slots, u32 count, u16 item, u32 quantity, u32 limit) {
  BagItem *empty = nullptr;
  // The whole pocket is searched before a free slot is used; stopping at the first free one could
  // open a second stack of an item held further on.
  for (u32 i = 0; i < count; i++) {
    // The first stack of the item settles the answer. With a limit of 999, a stack of 990 takes 9
    // more but not 10, even if other slots are free. The sum is made in u32, so it can't wrap at
    // 16 bits.
    if (slots[i].item == item) return slots[i].quantity + quantity > limit ? nullptr : &slots[i];
    if (!empty && slots[i].item == 0 && slots[i].quantity == 0) empty = &slots[i];
  }
  return empty;
}

static BagItem *FindForAdd(Bag *bag, u16 item, u16 quantity, u32 heapId, u32 *pocketId) {
  *pocketId = FieldPocket(item, heapId);
  // The pocket number is handed back through pocketId even when no slot is found.
  const Pocket p = PocketOf(bag, *pocketId);
  if (!p.slots) return nullptr;
  return SlotToAdd(p.slots, p.count, item, quantity,
                   *pocketId == POCKET_MACHINES ? BAG_MACHINE_QUANTITY_MAX : BAG_QUANTITY_MAX);
}

// The first slot of the item holding at least `quantity`.
static BagItem *SlotToTake(BagItem *slots, u32 count, u16 item, u16 quantity) {
  // Stops at the first slot with the item: if that one holds too few, the answer is null and later
  // slots are not added to it.
  for (u32 i = 0; i < count; i++)
    if (slots[i].item == item) return slots[i].quantity >= quantity ? &slots[i] : nullptr;
  return nullptr;
}

u32 Bag_SaveSize(void) { return sizeof(Bag); }

Bag *Bag_New(u32 heapId) {
  // The block comes from the given heap and belongs to the caller; null is passed on when the
  // allocation fails.
  Bag *bag = (Bag *)Heap_Alloc(heapId, sizeof(Bag));
  if (bag) Bag_Init(bag);
  return bag;
}

// All zero is the empty bag, since a free slot is one with item 0 and quantity 0. The registered
// item is cleared as well.
void Bag_Init(void *bag) { std::memset(bag, 0, sizeof(Bag)); }
// The whole structure is copied, registered item included, and memmove allows source and
// destination to overlap.
void Bag_Copy(const Bag *source, Bag *destination) { std::memmove(destination, source, sizeof *destination); }
Bag *SaveData_GetBag(SaveData *save) { return (Bag *)SaveData_SaveTable(save, BLOCK_BAG); }

u32 Bag_GetRegisteredItem(const Bag *bag) { return bag->registeredItem; }
// Just a stored number: the pockets are not asked whether the item is held.
void Bag_RegisterItem(Bag *bag, u32 item) { bag->registeredItem = item; }

BOOL Bag_CanFitItem(Bag *bag, u16 item, u16 quantity, u32 heapId) {
  u32 pocket;
  // The same search as Bag_TryAddItem, without the write, so both give the same answer for the
  // same bag.
  return FindForAdd(bag, item, quantity, heapId, &pocket) != nullptr;
}

BOOL Bag_TryAddItem(Bag *bag, u16 item, u16 quantity, u32 heapId) {
  u32 pocket;
  BagItem *slot = FindForAdd(bag, item, quantity, heapId, &pocket);
  if (!slot) return FALSE;
  // Serves both cases: a free slot has quantity 0, so the sum below is then simply the new stack.
  // Nothing has been written if the search failed.
  slot->item = item;
  slot->quantity = (u16)(slot->quantity + quantity);
  if (pocket == POCKET_MACHINES || pocket == POCKET_BERRIES) {
    const Pocket p = PocketOf(bag, pocket);
    // Sorting moves slots about, so `slot` may no longer point at the added item after this.
    Pocket_Sort(p.slots, p.count);
  }
  return TRUE;
}

BOOL Bag_CanRemoveItem(Bag *bag, u16 item, u16 quantity, u32 heapId) {
  const Pocket p = PocketOf(bag, FieldPocket(item, heapId));
  return p.slots && SlotToTake(p.slots, p.count, item, quantity) != nullptr;
}

BOOL Bag_TryRemoveItem(Bag *bag, u16 item, u16 quantity, u32 heapId) {
  const Pocket p = PocketOf(bag, FieldPocket(item, heapId));
  // Removal closes the gap in the pocket, so slot pointers and indexes taken earlier may name
  // other items afterwards.
  return p.slots && Pocket_TryRemoveItem(p.slots, p.count, item, quantity);
}

u16 Bag_GetItemQuantity(Bag *bag, u16 item, u32 heapId) {
  const Pocket p = PocketOf(bag, FieldPocket(item, heapId));
  return p.slots ? Pocket_GetItemQuantity(p.slots, p.count, item) : 0;
}

BOOL Bag_HasItemsInPocket(Bag *bag, u32 pocket) {
  const Pocket p = PocketOf(bag, pocket);
  // For an unknown pocket the count is 0, so the loop never touches the null slots.
  for (u32 i = 0; i < p.count; i++)
    if (p.slots[i].item != 0) return TRUE;
  return FALSE;
}

BagItem *Bag_GetItemSlot(Bag *bag, u32 pocket, u32 index) {
  const Pocket p = PocketOf(bag, pocket);
  // The count of 0 for an unknown pocket makes this one test cover a bad pocket as well as a bad
  // index.
  return index < p.count ? &p.slots[index] : nullptr;
}

BOOL Pocket_TryRemoveItem(BagItem *slots, u32 count, u16 item, u16 quantity) {
  BagItem *slot = SlotToTake(slots, count, item, quantity);
  if (!slot) return FALSE;
  slot->quantity = (u16)(slot->quantity - quantity);
  // An emptied slot must lose its item number too, because SlotToAdd takes a slot as free only
  // when both fields are 0.
  if (slot->quantity == 0) slot->item = 0;
  Pocket_SortEmpty(slots, count);
  return TRUE;
}

u16 Pocket_GetItemQuantity(BagItem *slots, u32 count, u16 item) {
  // Asking for at least 1 makes a missing item and a stack of 0 both come out as 0.
  const BagItem *slot = SlotToTake(slots, count, item, 1);
  return slot ? slot->quantity : 0;
}

void Pocket_Sort(BagItem *slots, u32 count) {
  // Sorts by item number with empty slots last. From 30, empty, 10 the first pass swaps 30 and 10,
  // the second swaps the empty slot with 30, giving 10, 30, empty. Writing i + 1 < count also
  // keeps a count of 0 from wrapping.
  for (u32 i = 0; i + 1 < count; i++)
    for (u32 j = i + 1; j < count; j++)
      if (Empty(slots[i]) || (!Empty(slots[j]) && slots[j].item < slots[i].item)) Swap(&slots[i], &slots[j]);
}

void Pocket_SortEmpty(BagItem *slots, u32 count) {
  // Closes gaps without changing the order of the rest: A, empty, B, C becomes A, B, empty, C and
  // then A, B, C, empty.
  for (u32 i = 0; i + 1 < count; i++)
    for (u32 j = i + 1; j < count; j++)
      if (Empty(slots[i])) Swap(&slots[i], &slots[j]);
}

void Item_MoveInPocket(BagItem *slots, u32 from, u32 to) {
  if (from == to) return;
  const BagItem taken = slots[from];
  if (from < to) {
    // `to` names the gap in front of a slot as numbered before the move, so moving down has to
    // allow for the slot taken out. Moving 0 to 3 in A B C D gives B C A D, and 0 to 1 changes
    // nothing. `to` may be one past the last item, but `from` must be a real slot.
    to--;
    for (u32 i = from; i < to; i++) slots[i] = slots[i + 1];
  } else {
    // Moving up needs no correction: 3 to 1 in A B C D gives A D B C. The loop runs downward so
    // that no slot is overwritten before it has been copied.
    for (u32 i = from; i > to; i--) slots[i] = slots[i - 1];
  }
  slots[to] = taken;
}

// ---------------------------------------------------------------- cursor

BagCursor *BagCursor_New(u32 heapId) {
  BagCursor *c = (BagCursor *)Heap_Alloc(heapId, sizeof(BagCursor));
  if (c) std::memset(c, 0, sizeof *c);
  return c;
}

// Pocket and category numbers come from the screens; one past the table
// is reported and reaches nothing.
static BOOL Bad(BOOL bad) {
  // Returns its own argument, so a guard can report and branch in one condition.
  if (bad) ErrorHandling_AssertFail();
  return bad;
}

void BagCursor_GetFieldPocketPosition(const BagCursor *cursor, u32 pocket, u8 *position, u8 *scroll) {
  // A getter falls back to pocket 0 rather than returning early, so both outputs are always
  // written. The setter below drops the call instead, leaving pocket 0 as it was.
  if (Bad(pocket >= BAG_POCKETS)) pocket = 0;
  *position = cursor->fieldCursor[pocket];
  *scroll = cursor->fieldScroll[pocket];
}

void BagCursor_SetFieldPocketPosition(BagCursor *cursor, u32 pocket, u8 position, u8 scroll) {
  if (Bad(pocket >= BAG_POCKETS)) return;
  cursor->fieldCursor[pocket] = position;
  cursor->fieldScroll[pocket] = scroll;
}

u16 BagCursor_GetFieldPocket(const BagCursor *cursor) { return cursor->fieldPocket; }
// Stored as given; the range is checked when the number is used to reach a position.
void BagCursor_SetFieldPocket(BagCursor *cursor, u16 pocket) { cursor->fieldPocket = pocket; }

void BagCursor_GetBattleCategoryPosition(const BagCursor *cursor, u32 category, u8 *position, u8 *scroll) {
  if (Bad(category >= BAG_BATTLE_CATEGORIES)) category = 0;
  *position = cursor->battleCursor[category];
  *scroll = cursor->battleScroll[category];
}

void BagCursor_SetBattleCategoryPosition(BagCursor *cursor, u32 category, u8 position, u8 scroll) {
  if (Bad(category >= BAG_BATTLE_CATEGORIES)) return;
  cursor->battleCursor[category] = position;
  cursor->battleScroll[category] = scroll;
}

u16 BagCursor_GetLastUsedBattleItem(const BagCursor *cursor) { return cursor->lastUsedItem; }
u16 BagCursor_GetLastUsedBattleItemCategory(const BagCursor *cursor) { return cursor->lastUsedCategory; }

void Bag_SetLastBattleItemUsed(BagCursor *cursor, u16 item, u16 category) {
  cursor->lastUsedItem = item;
  cursor->lastUsedCategory = category;
}

u16 BagCursor_GetBattleCurrentCategory(const BagCursor *cursor) { return cursor->battleCategory; }
void BagCursor_SetBattleCurrentCategory(BagCursor *cursor, u16 category) { cursor->battleCategory = category; }

// Clears the positions and the current category only. The last used item and its category stay, as
// do the field positions.
void BagCursor_ResetBattle(BagCursor *cursor) {
  std::memset(cursor->battleScroll, 0, sizeof cursor->battleScroll);
  std::memset(cursor->battleCursor, 0, sizeof cursor->battleCursor);
  cursor->battleCategory = 0;
}

} // namespace QZ_NS
