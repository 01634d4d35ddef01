// Fuzz entry of the bag list over a saved bag block and bag cursor: the
// input is the pocket size table (8 bytes), the mode, the bag block, the
// cursor and two rows of a move. Whatever they hold, every pocket's list
// keeps its scroll and cursor row inside the list and the window, and a
// move keeps the pocket's items.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "f/bag.h"
#include "f/bag_app.h"

#include "host/asset.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "bag_list_fuzz: %s\n", what);
  std::abort();
}

struct Input {
  u8 sizes[BAG_POCKETS];
  u8 mode;
  Bag bag;
  BagCursor cursor;
  u8 moving, destination;
};

BagItem *Pocket(Bag *bag, u32 type) {
  switch (type) {
    case 0:
      return bag->pocket0;
    case 1:
      return bag->pocket1;
    case 2:
      return bag->pocket2;
    case 3:
      return bag->pocket3;
    case 4:
      return bag->pocket4;
    case 5:
      return bag->pocket5;
    case 6:
      return bag->pocket6;
    default:
      return bag->pocket7;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static Input in;
  std::memset(&in, 0, sizeof in);
  if (size) std::memcpy(&in, data, std::min(size, sizeof in));
  u32 tableSize = 0;
  u8 *table = (u8 *)PORT_AssetTestFind("KXEE", "bag_sPocketSizes", &tableSize);
  if (!table || tableSize < BAG_POCKETS) Stop("no pocket size table registered");
  std::memcpy(table, in.sizes, BAG_POCKETS);
  for (u32 type = 0; type < BAG_POCKETS; type++) {
    BagItem *slots = Pocket(&in.bag, type);
    const u32 n = BagApp_FilledSlots(slots, type);
    if (n > BagApp_PocketCapacity(type)) Stop("more items than the pocket holds");
    const u32 rows = BagApp_ListRowCount(n, in.mode);
    u8 scroll = in.cursor.fieldScroll[type], row = in.cursor.fieldCursor[type];
    BagApp_RestorePosition(rows, &scroll, &row);
    if (row >= BAG_LIST_VISIBLE_ROWS) Stop("the cursor row left the window");
    if ((u32)scroll + row > rows - 2) Stop("the cursor stands past the list");
    u32 before[2] = {0, 0}, after[2] = {0, 0};
    for (u32 i = 0; i < n; i++) before[0] += slots[i].item, before[1] += slots[i].quantity;
    BagApp_PlaceMovedItem(slots, type, in.moving, in.destination);
    for (u32 i = 0; i < n; i++) after[0] += slots[i].item, after[1] += slots[i].quantity;
    if (before[0] != after[0] || before[1] != after[1]) Stop("a move changed the pocket's items");
  }
  return 0;
}
