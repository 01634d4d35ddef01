// The bag: stacks and their limits, the sorted machine and berry pockets,
// arrival order and compaction elsewhere, a full pocket, items without a
// pocket, moving within a pocket, and the bag cursor.
#include <cstring>
#include <vector>

#include "f/bag.h"
#include "f/heap.h"
#include "f/save_data.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_bag_test {

constexpr u32 kBagHeap = 0;
// Items of the kit's pockets: 0 (1-136, 213-327), machines (328-427),
// berries (149-212), none (466).
constexpr u16 kPlainA = 20, kPlainB = 21, kPlainC = 22, kMachine = 340, kBerry = 160, kNoPocket = 466;

class BagTest : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    bag_ = SaveData_GetBag(save_);
    gAsserts = 0;
  }
  bool Add(u16 item, u16 n) { return Bag_TryAddItem(bag_, item, n, kBagHeap); }
  u16 Count(u16 item) { return Bag_GetItemQuantity(bag_, item, kBagHeap); }
  std::vector<u16> Items(u32 pocket, u32 n) {
    std::vector<u16> v;
    for (u32 i = 0; i < n; i++) v.push_back(Bag_GetItemSlot(bag_, pocket, i)->item);
    return v;
  }
  SaveData *save_ = nullptr;
  Bag *bag_ = nullptr;
};

TEST_F(BagTest, AStackStopsAtItsLimitWithoutOpeningASecond) {
  ASSERT_TRUE(Add(kPlainA, 997));
  EXPECT_FALSE(Bag_CanFitItem(bag_, kPlainA, 5, kBagHeap));
  const Bag before = *bag_;
  EXPECT_FALSE(Add(kPlainA, 5));
  EXPECT_EQ(std::memcmp(bag_, &before, sizeof before), 0);
  EXPECT_TRUE(Add(kPlainA, 2));
  EXPECT_EQ(Count(kPlainA), 999);
  // A new stack takes the whole quantity; the machines' limit of 99 holds
  // for an existing stack only.
  EXPECT_TRUE(Add(kMachine, 100));
  EXPECT_EQ(Count(kMachine), 100);
  EXPECT_FALSE(Add(kMachine, 1));
  EXPECT_EQ(Bag_GetItemSlot(bag_, POCKET_MACHINES, 0)->quantity, 100);
  // An item whose data names no pocket is never held.
  EXPECT_FALSE(Add(kNoPocket, 1));
  EXPECT_FALSE(Bag_CanFitItem(bag_, kNoPocket, 1, kBagHeap));
  EXPECT_EQ(Count(kNoPocket), 0);
  EXPECT_FALSE(Bag_TryRemoveItem(bag_, kNoPocket, 1, kBagHeap));
}

TEST_F(BagTest, MachinesAndBerriesStaySortedOthersInArrivalOrder) {
  for (u16 m : {340, 330, 335}) ASSERT_TRUE(Add(m, 1));
  EXPECT_EQ(Items(POCKET_MACHINES, 4), (std::vector<u16>{330, 335, 340, 0}));
  for (u16 b : {170, 150, 160}) ASSERT_TRUE(Add(b, 2));
  EXPECT_EQ(Items(POCKET_BERRIES, 4), (std::vector<u16>{150, 160, 170, 0}));
  for (u16 i : {kPlainC, kPlainA, kPlainB}) ASSERT_TRUE(Add(i, 1));
  EXPECT_EQ(Items(POCKET_ITEMS, 4), (std::vector<u16>{kPlainC, kPlainA, kPlainB, 0}));
  // Taking the last unit of the first moves the others up.
  ASSERT_TRUE(Bag_TryRemoveItem(bag_, kPlainC, 1, kBagHeap));
  EXPECT_EQ(Items(POCKET_ITEMS, 3), (std::vector<u16>{kPlainA, kPlainB, 0}));
  EXPECT_EQ(Bag_GetItemSlot(bag_, POCKET_ITEMS, 2)->quantity, 0);
  // More than is held: refused, the stack kept.
  ASSERT_TRUE(Add(kPlainA, 1));
  EXPECT_FALSE(Bag_CanRemoveItem(bag_, kPlainA, 3, kBagHeap));
  EXPECT_FALSE(Bag_TryRemoveItem(bag_, kPlainA, 3, kBagHeap));
  EXPECT_EQ(Count(kPlainA), 2);
  EXPECT_TRUE(Bag_TryRemoveItem(bag_, kPlainA, 1, kBagHeap));
  EXPECT_EQ(Count(kPlainA), 1);
  // A registered item is the caller's to clear.
  Bag_RegisterItem(bag_, kPlainB);
  ASSERT_TRUE(Bag_TryRemoveItem(bag_, kPlainB, 1, kBagHeap));
  EXPECT_EQ(Bag_GetRegisteredItem(bag_), kPlainB);
  EXPECT_EQ(Count(kPlainB), 0);
}

TEST_F(BagTest, AFullPocketFindsNoRoomForAnotherItem) {
  u32 added = 0;
  for (u16 item = 1; added < POCKET_ITEMS_SLOTS; item++) {
    if (fkit::KitItemPocket(item) != POCKET_ITEMS) continue;
    ASSERT_TRUE(Add(item, 1)) << item;
    added++;
  }
  EXPECT_EQ(Bag_GetItemSlot(bag_, POCKET_ITEMS, 165), nullptr);
  EXPECT_NE(Bag_GetItemSlot(bag_, POCKET_ITEMS, 164), nullptr);
  EXPECT_EQ(Bag_GetItemSlot(bag_, POCKET_ITEMS, 164)->item, 241);
  EXPECT_FALSE(Add(300, 1));  // the 166th kind
  EXPECT_TRUE(Add(241, 1));   // a held one still stacks
  // Other pockets are untouched; pockets past the eight are nobody's.
  EXPECT_TRUE(Bag_HasItemsInPocket(bag_, POCKET_ITEMS));
  EXPECT_FALSE(Bag_HasItemsInPocket(bag_, POCKET_MACHINES));
  EXPECT_FALSE(Bag_HasItemsInPocket(bag_, 8));
  EXPECT_EQ(Bag_GetItemSlot(bag_, 8, 0), nullptr);
  EXPECT_EQ((u8 *)Bag_GetItemSlot(bag_, 6, 29) + 4, (u8 *)bag_ + 1904);  // the last pocket ends at the registered word
}

TEST_F(BagTest, MovingASlotLandsItBeforeTheSlotAtTheTarget) {
  struct {
    u32 from, to;
    std::vector<u16> result;
  } const kMoves[] = {{1, 4, {1, 3, 4, 2, 5}}, {3, 0, {4, 1, 2, 3, 5}}, {2, 2, {1, 2, 3, 4, 5}}, {0, 5, {2, 3, 4, 5, 1}}};
  for (const auto &m : kMoves) {
    BagItem slots[5];
    for (u16 i = 0; i < 5; i++) slots[i] = {(u16)(i + 1), 1};
    Item_MoveInPocket(slots, m.from, m.to);
    std::vector<u16> got;
    for (const BagItem &s : slots) got.push_back(s.item);
    EXPECT_EQ(got, m.result) << m.from << " to " << m.to;
  }
  // Sorting puts empties last; SortEmpty keeps the others' order.
  BagItem slots[5] = {{0, 0}, {9, 1}, {3, 2}, {0, 0}, {5, 1}};
  BagItem copy[5];
  std::memcpy(copy, slots, sizeof slots);
  Pocket_SortEmpty(copy, 5);
  EXPECT_EQ(copy[0].item, 9);
  EXPECT_EQ(copy[1].item, 3);
  EXPECT_EQ(copy[2].item, 5);
  EXPECT_EQ(copy[3].quantity, 0);
  Pocket_Sort(slots, 5);
  EXPECT_EQ(slots[0].item, 3);
  EXPECT_EQ(slots[1].item, 5);
  EXPECT_EQ(slots[2].item, 9);
  EXPECT_EQ(Pocket_GetItemQuantity(slots, 5, 3), 2);
  EXPECT_TRUE(Pocket_TryRemoveItem(slots, 5, 3, 2));
  EXPECT_EQ(slots[0].item, 5);
}

TEST_F(BagTest, TheCursorKeepsEachListsPlace) {
  BagCursor *c = BagCursor_New(kBagHeap);
  ASSERT_NE(c, nullptr);
  BagCursor_SetFieldPocketPosition(c, 7, 4, 2);
  BagCursor_SetBattleCategoryPosition(c, 4, 3, 1);
  BagCursor_SetBattleCurrentCategory(c, 2);
  BagCursor_SetFieldPocket(c, 5);
  Bag_SetLastBattleItemUsed(c, 17, 3);
  u8 pos, scroll;
  BagCursor_GetFieldPocketPosition(c, 7, &pos, &scroll);
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(scroll, 2);
  BagCursor_GetBattleCategoryPosition(c, 4, &pos, &scroll);
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(scroll, 1);
  EXPECT_EQ(BagCursor_GetFieldPocket(c), 5);
  EXPECT_EQ(BagCursor_GetLastUsedBattleItem(c), 17);
  EXPECT_EQ(BagCursor_GetLastUsedBattleItemCategory(c), 3);
  BagCursor_ResetBattle(c);
  BagCursor_GetBattleCategoryPosition(c, 4, &pos, &scroll);
  EXPECT_EQ(pos + scroll, 0);
  EXPECT_EQ(BagCursor_GetBattleCurrentCategory(c), 0);
  EXPECT_EQ(BagCursor_GetLastUsedBattleItem(c), 17);  // kept by the reset
  BagCursor_GetFieldPocketPosition(c, 7, &pos, &scroll);
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(gAsserts, 0u);
  const BagCursor before = *c;
  BagCursor_SetFieldPocketPosition(c, 8, 1, 1);
  BagCursor_SetBattleCategoryPosition(c, 5, 1, 1);
  EXPECT_EQ(std::memcmp(c, &before, sizeof before), 0);
  EXPECT_EQ(gAsserts, 2u);
  Heap_Free(c);
}

} // namespace f_bag_test
