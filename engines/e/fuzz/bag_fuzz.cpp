// Fuzz entry of the bag: the input is block 3 (1948 bytes), a u16 count of
// item records (the records of items 0 onwards, 36 bytes each, archive 17),
// then operations of six bytes (kind, item, quantity, argument). Whatever
// they hold, every pocket operation, view and cursor stays inside the bag,
// a refused add or take changes nothing, an accepted add leaves the item
// held (outside the sorted pockets), and the heap gets every block back.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fs/fs_file.h"
#include "romfix/romfix.h"

#include "e/bag.h"
#include "e/heap.h"
#include "e/item.h"
#include "e_fuzz.h"

using namespace QZ_NS;

namespace {
enum : u32 { HEAP = 0, OP_SIZE = 6, MAX_OPS = 256 };
void Stop(const char *what) { efuzz::Stop("bag_fuzz", what); }

// The index table's rows as the kit's: item n's record is member n.
void FillTables() {
  u32 size = 0;
  auto *rows = static_cast<u16 *>(PORT_AssetTestFind("KXFE", "item_sItemVarcIds", &size));
  auto *counts = static_cast<u16 *>(PORT_AssetTestFind("KXFE", "item_sPocketCounts", &size));
  if (!rows || !counts) Stop("no item tables registered");
  for (u32 item = 0; item < ITEM_IDS; item++) rows[item * 4] = (u16)item;
  const u16 capacities[BAG_POCKETS] = {165, 40, 24, 101, 64, 12, 30, 50};
  std::memcpy(counts, capacities, sizeof capacities);
}

u16 U16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool once = false;
  efuzz::StartOnce("bag_fuzz", "qz_e_bag_fuzz", ITEM_DATA_ARCHIVE, 0x100000);
  if (!once) FillTables(), once = true;
  FS_PortCloseAll();
  std::vector<u8> bytes(data, data + size);
  if (bytes.size() < BAG_SIZE + 2) bytes.resize(BAG_SIZE + 2, 0);
  u32 records = U16(&bytes[BAG_SIZE]);
  if (records > ITEM_IDS) records = ITEM_IDS;
  std::vector<romfix::Bytes> members;
  size_t at = BAG_SIZE + 2;
  for (u32 i = 0; i < records && at < bytes.size(); i++, at += ITEM_RECORD_SIZE) {
    const size_t end = at + ITEM_RECORD_SIZE < bytes.size() ? at + ITEM_RECORD_SIZE : bytes.size();
    members.emplace_back(bytes.begin() + (long)at, bytes.begin() + (long)end);
  }
  if (!romfix::WriteFile("input.varc", romfix::Varc(members))) return 0;

  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  Bag *bag = Save_Bag_New(HEAP);
  BagCursor *cursor = BagCursor_New(HEAP);
  if (!bag || !cursor) Stop("no room");
  std::memcpy(bag, bytes.data(), BAG_SIZE);
  std::vector<u8> before(BAG_SIZE);
  for (u32 n = 0; n < MAX_OPS && at + OP_SIZE <= bytes.size(); n++, at += OP_SIZE) {
    const u8 *op = &bytes[at];
    const u16 item = U16(op + 1), quantity = U16(op + 3);
    const u8 arg = op[5];
    std::memcpy(before.data(), bag, BAG_SIZE);
    switch (op[0] % 12) {
      case 0:
        if (Bag_AddItem(bag, item, quantity, HEAP)) {
          // (a sorted pocket may put a copy of the item's slot from the
          // input first)
          const u32 pocket = GetItemAttr(item, ITEM_ATTR_FIELD_POCKET, HEAP);
          if (pocket != POCKET_MACHINES && pocket != POCKET_BERRIES && !Bag_HasItem(bag, item, quantity, HEAP))
            Stop("an item added is not held");
        } else if (std::memcmp(before.data(), bag, BAG_SIZE) != 0) {
          Stop("a refused add changed the bag");
        }
        break;
      case 1:
        if (!Bag_TakeItem(bag, item, quantity, HEAP) && std::memcmp(before.data(), bag, BAG_SIZE) != 0)
          Stop("a refused take changed the bag");
        break;
      case 2:
        (void)Bag_HasSpaceForItem(bag, item, quantity, HEAP);
        (void)Bag_GetQuantity(bag, item, HEAP);
        break;
      case 3: (void)Bag_PocketNotEmpty(bag, arg); break;
      case 4:
        if (ItemSlot *slot = Bag_GetPocketSlotN(bag, arg, item)) slot->quantity = quantity;
        break;
      case 5: (void)Bag_TryRegisterItem(bag, item); break;
      case 6: Bag_UnregisterItem(bag, item); break;
      case 7:
        if (ItemSlot *first = Bag_GetPocketSlotN(bag, arg % 9, 0)) MoveItemSlotInList(first, item, quantity, arg % 9, HEAP);
        break;
      case 8: {
        const u8 list[BAG_POCKETS] = {op[1], op[2], op[3], op[4], op[5], op[1], op[3], op[5]};
        BagView *view = Bag_CreateView(bag, list, HEAP);
        if (!view) Stop("no view");
        BagView_SetMapLoadType(view, item);
        for (const BagViewPocket &p : view->pockets)
          if (p.slots && Bag_GetPocketSlotN(bag, p.pocket, 0) != p.slots) Stop("a view names another pocket");
        Heap_Free(view);
        break;
      }
      case 9: {
        u8 first = 0, second = 0;
        BagCursor_Field_PocketSetPosition(cursor, arg, op[1], op[2]);
        BagCursor_Field_PocketGetPosition(cursor, arg, &first, &second);
        BagCursor_Battle_PocketSetPosition(cursor, arg, op[3], op[4]);
        BagCursor_Battle_PocketGetPosition(cursor, arg, &first, &second);
        break;
      }
      case 10: (void)Pocket_TakeItem(bag->berries, 64, item, quantity); break;
      default: (void)GetItemAttr(item, arg, HEAP); break;
    }
  }
  Heap_Free(cursor);
  Heap_Free(bag);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("a block was kept");
  return 0;
}
