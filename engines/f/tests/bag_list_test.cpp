// The bag screen's item list: a pocket's capacity is the smaller of the
// size table and the bag block, its rows end at the first empty slot, the
// saved scroll and cursor row come back inside the list and re-centred,
// and a moved item lands where the cursor stands.
#include <vector>

#include <gtest/gtest.h>

#include "f/bag.h"
#include "f/bag_app.h"

#include "f_test.h"
#include "fkit.h"

using namespace QZ_NS;

namespace f_bag_list_test {

class BagList : public ftest::FTest {};

TEST_F(BagList, APocketHoldsTheSmallerOfItsTableByteAndItsSlots) {
  const u32 slots[BAG_POCKETS] = {165, 40, 15, 100, 64, 12, 30, 50};
  for (u32 type = 0; type < BAG_POCKETS; type++) EXPECT_EQ(BagApp_PocketCapacity(type), slots[type]) << type;
  EXPECT_GT(fkit::kBagMailTableSize, 12u);  // the table asks more than the block holds
  EXPECT_EQ(BagApp_PocketCapacity(8), 0u);
  // A full mail pocket stops at its twelve slots though the next ones
  // (another pocket's) hold items too.
  Bag bag{};
  for (BagItem &s : bag.pocket5) s = {137, 1};
  for (BagItem &s : bag.pocket1) s = {17, 3};
  EXPECT_EQ(BagApp_FilledSlots(bag.pocket5, POCKET_MAIL), 12u);
  // The list ends at an empty item or an empty quantity.
  bag.pocket0[0] = {4, 1}, bag.pocket0[1] = {5, 2}, bag.pocket0[2] = {6, 0}, bag.pocket0[3] = {7, 1};
  EXPECT_EQ(BagApp_FilledSlots(bag.pocket0, POCKET_ITEMS), 2u);
  bag.pocket0[0] = {0, 5};
  EXPECT_EQ(BagApp_FilledSlots(bag.pocket0, POCKET_ITEMS), 0u);
  EXPECT_EQ(BagApp_ListRowCount(0, 0), 3u);
  EXPECT_EQ(BagApp_ListRowCount(0, BAG_MODE_NO_CLOSE_ROW), 2u);
}

TEST_F(BagList, ASavedPositionComesBackInsideTheListAndReCentred) {
  struct Case {
    u32 items, mode;
    u8 scroll, row, wantScroll, wantRow;
  } cases[] = {
      // Rows 6, 7 and 8 of the window come back one or two higher, the
      // list scrolled by as much.
      {20, 0, 0, 6, 1, 5},
      {20, 0, 0, 7, 1, 6},
      {20, 0, 0, 8, 2, 6},
      {20, 0, 0, 5, 0, 5},
      // At the end the list can't scroll: the cursor stays low.
      {8, 0, 2, 7, 2, 7},
      // Past the end: the scroll comes back.
      {8, 0, 9, 4, 2, 4},
      // A stored row 0 (the header) becomes 1.
      {20, 0, 3, 0, 3, 1},
      // An empty pocket: only the close row.
      {0, 0, 5, 8, 0, 1},
      // Mode 5 has no close row: the last item is the last stop.
      {10, BAG_MODE_NO_CLOSE_ROW, 9, 8, 3, 7},
      // A damaged cursor: row and scroll far past everything.
      {20, 0, 255, 255, 14, 7},
      {3, 0, 255, 255, 0, 4},
  };
  for (const Case &c : cases) {
    const u32 rows = BagApp_ListRowCount(c.items, c.mode);
    u8 scroll = c.scroll, row = c.row;
    BagApp_RestorePosition(rows, &scroll, &row);
    EXPECT_EQ(scroll, c.wantScroll) << c.items << " items, saved " << +c.scroll << "/" << +c.row;
    EXPECT_EQ(row, c.wantRow) << c.items << " items, saved " << +c.scroll << "/" << +c.row;
    EXPECT_LE(scroll + row, rows - 2u);
  }
}

TEST_F(BagList, AMovedItemLandsBeforeTheRowTheCursorChose) {
  auto pocket = [](std::vector<u16> items) {
    std::vector<BagItem> p(POCKET_ITEMS_SLOTS, BagItem{0, 0});
    for (size_t i = 0; i < items.size(); i++) p[i] = {items[i], 1};
    return p;
  };
  auto items = [](const std::vector<BagItem> &p) {
    std::vector<u16> v;
    for (const BagItem &s : p)
      if (s.item) v.push_back(s.item);
    return v;
  };
  struct Case {
    u32 moving, destination;
    BOOL moved;
    std::vector<u16> after;
  } cases[] = {
      {1, 1, FALSE, {1, 2, 3, 4}},  // onto itself
      {1, 2, FALSE, {1, 2, 3, 4}},  // onto the row just below
      {1, 4, TRUE, {2, 3, 1, 4}},  {4, 1, TRUE, {4, 1, 2, 3}},
      {2, 5, TRUE, {1, 3, 4, 2}},   // onto the close row: the end
      {0, 3, FALSE, {1, 2, 3, 4}},  // the header row is no item
      {5, 1, FALSE, {1, 2, 3, 4}},  // nor is the close row
      {2, 6, FALSE, {1, 2, 3, 4}},  // past the list
  };
  for (const Case &c : cases) {
    std::vector<BagItem> p = pocket({1, 2, 3, 4});
    EXPECT_EQ(BagApp_PlaceMovedItem(p.data(), POCKET_ITEMS, c.moving, c.destination), c.moved)
        << c.moving << ">" << c.destination;
    EXPECT_EQ(items(p), c.after) << c.moving << ">" << c.destination;
  }
  // The cursor goes up a row when it stood below the moving row (placed
  // or cancelled), else stays.
  EXPECT_EQ(BagApp_CursorRowAfterMove(1, 0, 4), 3);
  EXPECT_EQ(BagApp_CursorRowAfterMove(4, 0, 1), 1);
  EXPECT_EQ(BagApp_CursorRowAfterMove(4, 2, 2), 2);
}

}  // namespace f_bag_list_test
