// The bag block: pockets laid out in one array of slots, adding and
// removing by the item's pocket, look-ups, compaction and each pocket's
// order; the bag cursor; the bag screen's parameter record. Counts saved
// above the most a slot holds read as that most.
#include "m1/bag_save.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/game_data.h"
#include "m1/player_info.h"
#include "m1/qvl_item.h"

namespace QZ_NS {

// These constants split a shortcut row: ten bits for the item id, so the mask is 1023, and the
// rest for the index.
enum : u32 { SHORTCUT_ID_BITS = 10, SHORTCUT_ID_MASK = (1u << SHORTCUT_ID_BITS) - 1 };

QZ_MACHDATA char bag_save_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "bag_save_sFileName", bag_save_sFileName, "u8")
// Key items the shortcut button can hold: item id in the low 10 bits, the
// shortcut index above.
QZ_MACHDATA static u16 sShortcutItems[BAG_SHORTCUT_ROWS];
QZ_ASSET(QZ_GAME_CODE, "bag_save_sShortcutItems", sShortcutItems, "u16")

// Each pocket's first slot and capacity, by pocket number.
struct PocketPlace {
  // Both numbers count slots in the bag's single array, not bytes.
  u16 first, capacity;
};
// The ranges touch without overlapping: 0+310=310, 310+83=393, 393+109=502, 502+48=550, and the
// last pocket ends at 614. Changing one capacity moves every pocket after it, which breaks
// existing saves. An unknown pocket gets capacity 0, which callers take as no pocket.
static PocketPlace Place(u32 pocket) {
  switch (pocket) {
  case BAG_POCKET_ITEMS: return {0, 310};
  case BAG_POCKET_KEY: return {310, 83};
  case BAG_POCKET_MACHINES: return {393, 109};
  case BAG_POCKET_MEDICINE: return {502, 48};
  case BAG_POCKET_BERRIES: return {550, 64};
  default: return {0, 0};
  }
}

static u32 MaxCount(u32 pocket) { return pocket == BAG_POCKET_MACHINES ? (u32)BAG_MAX_MACHINES : (u32)BAG_MAX_COUNT; }

// A slot's count as the bag honours it.
static u32 Held(const BagSlot &s) { return s.count > BAG_MAX_COUNT ? (u32)BAG_MAX_COUNT : s.count; }

u32 BagSave_GetBlockSize(void) { return BAG_SAVE_SIZE; }
// All zero bytes is a valid empty bag, because a slot with item 0 and count 0 counts as free.
void BagSave_Init(void *block) { std::memset(block, 0, BAG_SAVE_SIZE); }

// An unknown pocket gives a null pointer together with capacity 0, so a caller may test the
// pointer or simply let its loop run zero times.
void BagSave_GetPocketPtr(BagSaveData *bag, u32 pocket, BagSlot **slots, u32 *capacity) {
  const PocketPlace p = Place(pocket);
  *slots = p.capacity ? &bag->slots[p.first] : nullptr;
  *capacity = p.capacity;
}

// The pocket comes from the item's own parameters, not from where the item now lies. It is
// returned so that adding can choose the count limit and the ordering rule.
u32 BagSave_GetPocketPtrByItem(BagSaveData *bag, u16 item, BagSlot **slots, u32 *capacity, HeapID heap) {
  const u32 pocket = GetItemParam(item, ITEM_PARAM_POCKET, heap);
  BagSave_GetPocketPtr(bag, pocket, slots, capacity);
  return pocket;
}

// Finds where an amount may go: the slot already holding the item, or else the first free one. If
// the held stack would pass the maximum the answer is null even when free slots remain, so an item
// is never split over two slots. With a maximum of 999, 990 held plus 10 makes 1000 and is
// refused, while plus 9 fits.
BagSlot *BagSave_GetItemHandleAddCheckCore(BagSlot *slots, u32 capacity, u16 item, u16 amount, u32 maximum) {
  BagSlot *free = nullptr;
  for (u32 i = 0; i < capacity; i++) {
    // The sum is made in 32 bits, so two 16-bit counts cannot wrap round and slip under the
    // maximum.
    if (slots[i].item == item) return Held(slots[i]) + amount > maximum ? nullptr : &slots[i];
    // The first free slot is only remembered here; the search must go on, since the item may sit
    // further along.
    if (!free && slots[i].item == 0 && slots[i].count == 0) free = &slots[i];
  }
  return free;
}

// Only the first slot with the item is judged. Too few there means null, without looking further.
BagSlot *BagSave_GetItemHandleIfAmountCore(BagSlot *slots, u32 capacity, u16 item, u16 amount) {
  for (u32 i = 0; i < capacity; i++)
    if (slots[i].item == item) return Held(slots[i]) >= amount ? &slots[i] : nullptr;
  return nullptr;
}

BagSlot *BagSave_GetItemHandleAddCheck(BagSaveData *bag, u16 item, u16 amount, HeapID heap) {
  BagSlot *slots;
  u32 capacity;
  const u32 pocket = BagSave_GetPocketPtrByItem(bag, item, &slots, &capacity, heap);
  return slots ? BagSave_GetItemHandleAddCheckCore(slots, capacity, item, amount, MaxCount(pocket)) : nullptr;
}

BagSlot *BagSave_GetItemHandleIfAmount(BagSaveData *bag, u16 item, u16 amount, HeapID heap) {
  BagSlot *slots;
  u32 capacity;
  BagSave_GetPocketPtrByItem(bag, item, &slots, &capacity, heap);
  return slots ? BagSave_GetItemHandleIfAmountCore(slots, capacity, item, amount) : nullptr;
}

BOOL BagSave_CheckAvailItemSpace(BagSaveData *bag, u16 item, u16 amount, HeapID heap) {
  return BagSave_GetItemHandleAddCheck(bag, item, amount, heap) != nullptr;
}
BOOL BagSave_CheckAmount(BagSaveData *bag, u16 item, u16 amount, HeapID heap) {
  return BagSave_GetItemHandleIfAmount(bag, item, amount, heap) != nullptr;
}

// Asking for at least one makes an absent item and an emptied slot both read 0.
u32 BagSave_GetItemCountByID(BagSaveData *bag, u16 item, HeapID heap) {
  BagSlot *s = BagSave_GetItemHandleIfAmount(bag, item, 1, heap);
  return s ? Held(*s) : 0;
}

// Nothing is written until a slot is found, so a FALSE return leaves the bag unchanged. An item
// whose pocket is unknown also ends in FALSE.
BOOL BagSave_AddItem(BagSaveData *bag, u16 item, u16 amount, HeapID heap) {
  BagSlot *slots;
  u32 capacity;
  const u32 pocket = BagSave_GetPocketPtrByItem(bag, item, &slots, &capacity, heap);
  BagSlot *s = slots ? BagSave_GetItemHandleAddCheckCore(slots, capacity, item, amount, MaxCount(pocket)) : nullptr;
  if (!s) return FALSE;
  // The old count is read before the slot is written; 0 here later tells that the item is new to
  // the pocket.
  const u32 before = Held(*s);
  s->item = item;
  s->count = (u16)(before + amount);
  // Berries and machines are kept sorted, while in other pockets a new item goes to the front and
  // a larger stack stays where it is. The slots move here, so the slot pointer found above no
  // longer points at this item afterwards.
  if (pocket == BAG_POCKET_BERRIES) BagSave_SortPocketByItemID(slots, capacity);
  else if (pocket == BAG_POCKET_MACHINES) BagSave_SortPocketByMachineNo(slots, capacity);
  else if (before == 0) BagSave_MoveLastToFirst(slots, BagSave_GetUniqueItemCount(slots, capacity));
  return TRUE;
}

// Takes the amount only if the whole of it is held; otherwise it returns FALSE and changes
// nothing.
BOOL BagSave_SubItem(BagSaveData *bag, u16 item, u16 amount, HeapID heap) {
  BagSlot *slots;
  u32 capacity;
  BagSave_GetPocketPtrByItem(bag, item, &slots, &capacity, heap);
  BagSlot *s = slots ? BagSave_GetItemHandleIfAmountCore(slots, capacity, item, amount) : nullptr;
  if (!s) return FALSE;
  s->count = (u16)(Held(*s) - amount);
  // The id must go with the last one, since a free slot needs both id and count at 0.
  if (s->count == 0) s->item = 0;
  // Closes the gap a used-up item leaves: A, B, C without B becomes A, C, empty. Adding relies on
  // this packing to find its new item last.
  BagSave_Defragment(slots, capacity);
  return TRUE;
}

u32 BagSave_GetUniqueItemCount(const BagSlot *slots, u32 capacity) {
  u32 n = 0;
  for (u32 i = 0; slots && i < capacity; i++) n += slots[i].item != 0;
  return n;
}

u32 BagSave_GetPocketItemCount(BagSaveData *bag, u32 pocket) {
  BagSlot *slots;
  u32 capacity;
  BagSave_GetPocketPtr(bag, pocket, &slots, &capacity);
  return BagSave_GetUniqueItemCount(slots, capacity);
}

// The range test also covers an unknown pocket, whose capacity is 0. The slot returned may be
// empty.
BagSlot *BagSave_GetItemIndexHandle(BagSaveData *bag, u32 pocket, u32 index) {
  BagSlot *slots;
  u32 capacity;
  BagSave_GetPocketPtr(bag, pocket, &slots, &capacity);
  return index < capacity ? &slots[index] : nullptr;
}

// Copies the whole pocket, empty slots included, out to the buffer or back in when the flag is
// false. The buffer must hold the pocket's full capacity, for instance 310 slots for items.
// Nothing is sorted or packed after copying in.
void BagSave_CopyPocketRaw(BagSaveData *bag, void *buffer, u32 pocket, BOOL out) {
  BagSlot *slots;
  u32 capacity;
  BagSave_GetPocketPtr(bag, pocket, &slots, &capacity);
  if (!slots || !buffer) return;
  if (out) std::memcpy(buffer, slots, capacity * sizeof(BagSlot));
  else std::memcpy(slots, buffer, capacity * sizeof(BagSlot));
}

// ---------------------------------------------------------------- a pocket's order

void BagSave_SwapItems(BagSlot *a, BagSlot *b) {
  const BagSlot t = *a;
  *a = *b;
  *b = t;
}

// Compaction and sorting judge emptiness by the count alone, so a leftover count on a slot with id
// 0 would pass as a filled slot.
void BagSave_ClearEmpty(BagSlot *slots, u32 capacity) {
  for (u32 i = 0; i < capacity; i++)
    if (slots[i].item == 0) slots[i].count = 0;
}

// Packs filled slots to the front and keeps their order: an empty slot trades places with each
// later one until a filled slot arrives. Empty, A, B turns into A, empty, B and then A, B, empty.
void BagSave_Defragment(BagSlot *slots, u32 capacity) {
  BagSave_ClearEmpty(slots, capacity);
  // Written as i + 1 < capacity because capacity - 1 would wrap to a huge number for an unknown
  // pocket's capacity of 0.
  for (u32 i = 0; i + 1 < capacity; i++)
    for (u32 j = i + 1; j < capacity; j++)
      if (slots[i].count == 0) BagSave_SwapItems(&slots[i], &slots[j]);
}

// Empty slots last; the filled ones by the key, lowest first.
static void SortBy(BagSlot *slots, u32 capacity, u32 (*key)(u16 item)) {
  BagSave_ClearEmpty(slots, capacity);
  for (u32 i = 0; i + 1 < capacity; i++)
    for (u32 j = i + 1; j < capacity; j++) {
      // Keys are compared only between two filled slots, so the id of an empty slot never reaches
      // the key function.
      const bool filled = slots[i].count && slots[j].count;
      // Ids 30, empty, 10, 20 go to 10, empty, 30, 20 in the first pass, then 10, 20, empty, 30,
      // and end as 10, 20, 30, empty.
      if (slots[i].count == 0 || (filled && key(slots[j].item) < key(slots[i].item)))
        BagSave_SwapItems(&slots[i], &slots[j]);
    }
}

static u32 ItemKey(u16 item) { return item; }
// Only the low byte of the looked-up value orders the machines.
static u32 MachineKey(u16 item) { return (u8)QVL_ItemGetTMBitMask(item); }

void BagSave_SortPocketByItemID(BagSlot *slots, u32 capacity) { SortBy(slots, capacity, ItemKey); }
void BagSave_SortPocketByMachineNo(BagSlot *slots, u32 capacity) { SortBy(slots, capacity, MachineKey); }

// Brings the last filled slot to the front and shifts those before it back by one: A, B, C, D
// becomes D, A, B, C. The count passed must include the new item, and the pocket must be packed,
// or the wrong slot may be taken.
void BagSave_MoveLastToFirst(BagSlot *slots, u32 filled) {
  if (filled < 2) return;
  for (u32 i = filled; i-- > 0;) {
    if (slots[i].item == 0) continue;
    // The copy is needed because the shift below overwrites this slot; the ranges overlap, hence
    // memmove.
    const BagSlot taken = slots[i];
    std::memmove(&slots[1], &slots[0], i * sizeof(BagSlot));
    slots[0] = taken;
    return;
  }
}

// Despite its name this only packs each pocket; the order of the items stays.
void sortItemBlocks(BagSaveData *bag) {
  for (u32 pocket : {BAG_POCKET_KEY, BAG_POCKET_ITEMS, BAG_POCKET_BERRIES, BAG_POCKET_MEDICINE, BAG_POCKET_MACHINES}) {
    BagSlot *slots;
    u32 capacity;
    BagSave_GetPocketPtr(bag, pocket, &slots, &capacity);
    BagSave_Defragment(slots, capacity);
  }
}

// ---------------------------------------------------------------- the cursor

BagCursor *BagCursor_Create(HeapID heap) {
  return (BagCursor *)QJL_HeapAllocate(heap, sizeof(BagCursor), TRUE, bag_save_sFileName, __LINE__);
}

void BagCursor_Free(BagCursor *cursor) {
  if (cursor) QJL_HeapFree(cursor);
}

// Field pockets past the five, and battle pockets past the four, read 0
// and keep nothing.
void BagCursor_GetPocketPosition(BagCursor *cursor, u32 pocket, u16 *row, u16 *scroll) {
  const bool known = pocket < BAG_POCKETS;
  *row = known ? cursor->row[pocket] : 0;
  *scroll = known ? cursor->scroll[pocket] : 0;
}

void BagCursor_SetPocketPosition(BagCursor *cursor, u32 pocket, u16 row, u16 scroll) {
  if (pocket >= BAG_POCKETS) return;
  cursor->row[pocket] = row;
  cursor->scroll[pocket] = scroll;
}

u16 BagCursor_GetPocket(BagCursor *cursor) { return cursor->pocket; }
void BagCursor_SetPocket(BagCursor *cursor, u16 pocket) { cursor->pocket = pocket; }

void BagCursor_GetBattlePocketPosition(BagCursor *cursor, u32 pocket, u16 *row, u16 *scroll) {
  const bool known = pocket < BAG_BATTLE_POCKETS;
  *row = known ? cursor->battleRow[pocket] : 0;
  *scroll = known ? cursor->battleScroll[pocket] : 0;
}

// Both source arrays must be as long as the cursor's own, as the sizes come from the cursor's
// fields.
void BagCursor_SetBattlePositions(BagCursor *cursor, const u16 *rows, const u16 *scrolls) {
  std::memcpy(cursor->battleRow, rows, sizeof cursor->battleRow);
  std::memcpy(cursor->battleScroll, scrolls, sizeof cursor->battleScroll);
}

u16 BagCursor_GetBattleLastItem(BagCursor *cursor) { return cursor->battleItem; }
u16 BagCursor_GetBattleLastPocket(BagCursor *cursor) { return cursor->battlePocket; }
void BagCursor_SetBattleLastItem(BagCursor *cursor, u16 item, u16 pocket) {
  cursor->battleItem = item;
  cursor->battlePocket = pocket;
}

// ---------------------------------------------------------------- the bag screen

BagParam *BagParam_Create(GameData *gd, const void *callerData, u32 mode, HeapID heap) {
  auto *p = (BagParam *)QJL_HeapAllocate(heap, sizeof(BagParam), TRUE, bag_save_sFileName, __LINE__);
  // Checked before any field is touched; the caller gets null when the allocation fails.
  if (!p) return nullptr;
  SaveControl *save = GameData_GetSaveControl(gd);
  // The record holds pointers into the game data rather than copies, so the game data must outlive
  // it, and changes made through it land in the live bag and cursor.
  p->gameData = gd;
  p->trainerData = getTrainerDataBlkAddress(save);
  p->playerInfo = (PlayerInfo *)GetGameDataPlayerInfo(gd);
  p->cursor = (BagCursor *)GameData_GetBagCursor(gd);
  p->bag = (BagSaveData *)GameData_GetBag(gd);
  // Caller data is copied at a fixed length, so a caller passing any must supply all
  // BAG_CALLER_DATA bytes.
  if (callerData) std::memcpy(p->callerData, callerData, BAG_CALLER_DATA);
  p->mode = mode;
  p->exState = FieldPlayerState_GetExState(GameData_GetPlayerState(gd)) == 1;
  return p;
}

// A row of 3077 is 3 * 1024 + 5, so it answers index 3 for item 5. The first matching row wins,
// and an id above 1023 can never match.
u32 BagParam_GetShortcutIndex(u16 item) {
  for (u16 row : sShortcutItems)
    if ((row & SHORTCUT_ID_MASK) == item) return row >> SHORTCUT_ID_BITS;
  return BAG_NO_SHORTCUT;
}

void ShortcutMenuPos_Init(u8 *record) { std::memset(record, 0, 4); }

} // namespace QZ_NS
