// Item data and the bag on the kit's item archive: the index table and the
// fixed ranges, the record's attributes, the key items' messages, and the
// pockets' rules (slot maxima, full pockets, sorted and compacted pockets,
// items with no pocket), registrations, views and cursors.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "e/bag.h"
#include "e/heap.h"
#include "e/item.h"
#include "e/player_data.h"
#include "e/string_util.h"
#include "ekit.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace e_bag_test {

constexpr u32 kHeap = 0;

// Gives each test an empty bag of its own beside the new save, so a test can fill or wipe it
// without touching the save's bag. The item and message archives are copied in before the bag is
// made, and the tests reach pockets through the bag's functions or through Ids.
class Items : public etest::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    etest::CopyKitArchives({ekit::kItemDataArchive, ekit::kMessageArchive});
    bag_ = Save_Bag_New(kHeap);
    ASSERT_NE(bag_, nullptr);
  }
  void TearDown() override {
    // The bag was allocated after the base set-up, so it goes back to its heap before the base
    // tears down.
    Heap_Free(bag_);
    NewSaveTest::TearDown();
  }
  // Reads the first n slots in order, and an empty slot shows as id 0. n must stay within the
  // pocket's size, because a slot past the end comes back as a null pointer and is dereferenced
  // here.
  std::vector<u16> Ids(u32 pocket, u32 n) {
    std::vector<u16> ids;
    for (u32 i = 0; i < n; i++) ids.push_back(Bag_GetPocketSlotN(bag_, pocket, i)->id);
    return ids;
  }
  Bag *bag_ = nullptr;
};

TEST_F(Items, TheIndexTableAndTheFixedRanges) {
  // The ranges follow from the edges: machines are items 328 to 427, mail 137 to 148 and berries
  // 149 to 212. Out-of-range answers differ by function: 0xFFFF for a berry, 0 for mail, 4 for a
  // ball. ItemToTMHMId gives 0 both for the first machine and for an item that is no machine, so
  // its result alone can't tell them apart.
  const struct {
    u32 got, want;
    const char *what;
  } cases[] = {
      {GetItemIndexMapping(0, ITEM_INDEX_ICON), 793, "no item's icon"},
      {GetItemIndexMapping(0, ITEM_INDEX_PALETTE), 794, "no item's palette"},
      {GetItemIndexMapping(0xFFFF, ITEM_INDEX_ICON), 795, "the return mark's icon"},
      {GetItemIndexMapping(0xFFFF, ITEM_INDEX_DATA), 0, "the return mark's record"},
      {GetItemIndexMapping(600, ITEM_INDEX_ICON), 793, "an id past the table is no item"},
      {GetItemIndexMapping(5, ITEM_INDEX_OLD_ID), 7, "the older number"},
      {GetItemIndexMapping(5, 4), 0, "a kind past 3"},
      {UpConvertItemId_Gen3to4(7), 5, "older number 7"},
      {UpConvertItemId_Gen3to4(999), 0, "no older number"},
      {TMHMGetMove(328), 1, "the first machine"},
      {TMHMGetMove(427), 100, "the last machine"},
      {TMHMGetMove(428), 0, "past the machines"},
      {ItemToTMHMId(328), 0, "machine 0"},
      {ItemToTMHMId(1), 0, "no machine"},
      {ItemToTMHMId(427), 99, "machine 99"},
      {(u32)MoveIsHM(93), 1, "entry 92's move"},
      {(u32)MoveIsHM(92), 0, "a technical machine's move"},
      {ItemToBallId(500), 4, "500 is no ball"},
      {ItemToBallId(499), 24, "the last ball"},
      {ItemToBallId(0), 4, "no item"},
      {BallToItemId(17), 492, "ball 17"},
      {BallToItemId(25), 4, "no ball kind"},
      {(u32)ItemIdIsNotOlvarBall(500), 0, "500"},
      {(u32)ItemIdIsNotOlvarBall(491), 1, "491"},
      {BerryToItemId(64), 0xFFFF, "past the berries"},
      {BerryToItemId(0), 149, "the first berry"},
      {(u32)ItemIdIsBerry(212), 1, "the last berry"},
      {MailToItemId(12), 0, "past the designs"},
      {MailToItemId(11), 148, "the last design"},
      {ItemToMailId(137), 0, "the first mail"},
      {(u32)ItemIdIsMail(149), 0, "a berry"},
  };
  for (const auto &c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST_F(Items, AttributesComeFromTheRecord) {
  // The bare numbers are attribute indices. Items 17 and 18 are read through the same attribute 20
  // to show that the record's kind decides the meaning: 17 yields a flag, 18 the raw byte 0x5A,
  // which attribute 58 yields too.
  const struct {
    u32 item, attribute, want;
  } cases[] = {
      {17, ITEM_ATTR_PRICE, ekit::KitItemPrice(17)},
      {17, ITEM_ATTR_FIELD_POCKET, 1},
      {17, 38, 1},   // restores hit points
      {17, 54, 20},  // by 20
      {17, 20, 0},   // a record: its own flag
      {18, 20, 0x5A}, // kind 0: the byte where the record would be
      {18, 58, 0x5A},
      {18, 59, 0},
      {ekit::kBicycle, ITEM_ATTR_REGISTRABLE, 1},
      {ekit::kBicycle, ITEM_ATTR_NO_GIVE_OR_TOSS, 1},
      {ekit::kBicycle, ITEM_ATTR_FIELD_POCKET, 7},
      {500, ITEM_ATTR_HOLD_EFFECT, 64},
      {600, ITEM_ATTR_FIELD_POCKET, 0}, // read as item 0
  };
  for (const auto &c : cases) EXPECT_EQ(GetItemAttr(c.item, c.attribute, kHeap), c.want) << c.item << " " << c.attribute;

  // Measured before the whole table is loaded and compared after it is freed, so a block left
  // behind by the load or the lookup would fail the test.
  const u32 free = HeapExp_FndGetTotalFreeSize(kHeap);
  ItemData *all = LoadAllItemData(kHeap);
  ASSERT_NE(all, nullptr);
  // The array is ordered by record number, not by item id, so the id goes through the index table
  // first. The record is read before the array is freed.
  const ItemData *bike = GetItemDataPtrFromArray(all, GetItemIndexMapping(ekit::kBicycle, ITEM_INDEX_DATA));
  EXPECT_EQ(GetItemAttr_PreloadedItemData(bike, ITEM_ATTR_PRICE), ekit::KitItemPrice(ekit::kBicycle));
  Heap_Free(all);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free);
}

TEST_F(Items, ASlotMovesInsideItsPocket) {
  ItemSlot slots[12];
  // Ids 137 to 148 are the twelve mails, one in each slot of the mail pocket. order() subtracts
  // 137, so its result lists where each slot's item started.
  auto fill = [&] {
    for (u16 i = 0; i < 12; i++) slots[i] = {(u16)(137 + i), 1};
  };
  auto order = [&] {
    std::vector<u16> ids;
    for (const ItemSlot &s : slots) ids.push_back((u16)(s.id - 137));
    return ids;
  };
  fill();
  // The moved item is lifted out and the items between its old and new place each shift by one.
  // Moving 0 to 11 shifts the other eleven down, and moving 5 to 2 further on pushes 2, 3 and 4 up
  // by one.
  MoveItemSlotInList(slots, 0, 11, POCKET_MAIL, kHeap);
  EXPECT_EQ(order(), (std::vector<u16>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}));
  fill();
  MoveItemSlotInList(slots, 5, 2, POCKET_MAIL, kHeap);
  EXPECT_EQ(order(), (std::vector<u16>{0, 1, 5, 2, 3, 4, 6, 7, 8, 9, 10, 11}));
  fill();
  // A move onto itself and two invalid moves run on the same list, so the single check below
  // covers all three: an out-of-range slot or pocket leaves the order as it was.
  MoveItemSlotInList(slots, 3, 3, POCKET_MAIL, kHeap);
  MoveItemSlotInList(slots, 3, 12, POCKET_MAIL, kHeap); // past the pocket
  MoveItemSlotInList(slots, 3, 1, 8, kHeap);            // no such pocket
  EXPECT_EQ(order(), (std::vector<u16>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(Items, TheCountingKeyItemsHaveTheirMessages) {
  String *s = String_New(64, kHeap);
  // Item 0 also gets a message, so a true result does not mean that an item was given.
  for (u16 item : {0, 432, 434, 435, 444}) {
    String_SetEmpty(s);
    EXPECT_TRUE(TryFormatRegisteredKeyItemUseMessage(save_, s, item, kHeap)) << item;
    EXPECT_GT(String_GetLength(s), 0u) << item;
  }
  // Emptied first, so that a length of 0 after the refused item 433 proves that nothing was
  // written.
  String_SetEmpty(s);
  EXPECT_FALSE(TryFormatRegisteredKeyItemUseMessage(save_, s, 433, kHeap));
  EXPECT_EQ(String_GetLength(s), 0u) << "nothing written";
  // Code 1 is message 57 of bank 10; an unknown code the bank 40 text.
  GetItemUseErrorMessage(Save_PlayerData_GetProfile(save_), s, 0, 1, kHeap);
  EXPECT_EQ(String_GetLength(s), ekit::KitName(10, 57).size());
  GetItemUseErrorMessage(Save_PlayerData_GetProfile(save_), s, 0, 9, kHeap);
  // The string is not emptied between the two calls, so a length equal to the second text alone
  // shows that the call replaces the earlier text and does not append to it.
  EXPECT_EQ(String_GetLength(s), ekit::KitName(40, 37).size());
  String_Delete(s);
}

TEST_F(Items, ASlotHoldsUpToItsMaximum) {
  // A slot takes 999 of an ordinary item and 99 of a machine. 998 + 1 lands exactly on the maximum
  // and fits, while 999 + 1 does not. An add that doesn't fit is refused whole: the quantity stays
  // at the first amount and is not topped up.
  const struct {
    u16 item, first, then;
    bool thenFits;
  } cases[] = {
      {20, 999, 1, false},
      {20, 998, 1, true},
      {330, 99, 1, false}, // machines stop at 99
      {330, 98, 1, true},
  };
  for (const auto &c : cases) {
    // Wiped for each case, because items 20 and 330 both appear twice and their quantities would
    // add up.
    Save_Bag_Init(bag_);
    EXPECT_TRUE(Bag_AddItem(bag_, c.item, c.first, kHeap)) << c.item;
    EXPECT_EQ(Bag_HasSpaceForItem(bag_, c.item, c.then, kHeap), c.thenFits) << c.item;
    EXPECT_EQ(Bag_AddItem(bag_, c.item, c.then, kHeap), c.thenFits) << c.item;
    EXPECT_EQ(Bag_GetQuantity(bag_, c.item, kHeap), c.first + (c.thenFits ? c.then : 0)) << c.item;
  }
}

TEST_F(Items, AFullPocketAndItemsWithoutAPocketTakeNothing) {
  // Items 17 to 56 are forty different ids, enough to take all forty slots of pocket 1. Item 70
  // would then need a forty-first.
  for (u16 i = 0; i < 40; i++) ASSERT_TRUE(Bag_AddItem(bag_, (u16)(17 + i), 1, kHeap));
  // A byte copy of the whole bag, so a refused call that changes anything, in another pocket or in
  // the registrations, is noticed.
  std::vector<u8> before(reinterpret_cast<u8 *>(bag_), reinterpret_cast<u8 *>(bag_) + sizeof(Bag));
  auto unchanged = [&] { return std::memcmp(before.data(), bag_, sizeof(Bag)) == 0; };
  EXPECT_FALSE(Bag_AddItem(bag_, 70, 1, kHeap)) << "pocket 1 holds 40";
  EXPECT_TRUE(Bag_AddItem(bag_, 17, 1, kHeap)) << "an item it holds still adds";
  // Undoes the add before the comparison. The quantity goes from 2 back to 1, so the slot isn't
  // emptied and the order of the pocket stays the same.
  Bag_TakeItem(bag_, 17, 1, kHeap);
  EXPECT_TRUE(unchanged());
  // Pocket 9 is none of the eight; no item and ids past the table have no
  // slot to go into.
  for (u16 item : {ekit::kBadPocketItem, (u16)0, (u16)600}) {
    EXPECT_FALSE(Bag_AddItem(bag_, item, 1, kHeap)) << item;
    EXPECT_FALSE(Bag_HasSpaceForItem(bag_, item, 1, kHeap)) << item;
  }
  EXPECT_FALSE(Bag_HasItem(bag_, ekit::kBadPocketItem, 1, kHeap));
  EXPECT_FALSE(Bag_TakeItem(bag_, ekit::kBadPocketItem, 1, kHeap));
  EXPECT_EQ(Bag_GetQuantity(bag_, ekit::kBadPocketItem, kHeap), 0u);
  EXPECT_TRUE(unchanged());
}

TEST_F(Items, BerriesAndMachinesStaySortedAndTakingCompacts) {
  // Added out of order on purpose: sorting shows as 150, 155, 160, and the 0 in the fourth place
  // is the first free slot.
  for (u16 berry : {160, 150, 155}) ASSERT_TRUE(Bag_AddItem(bag_, berry, 1, kHeap));
  EXPECT_EQ(Ids(POCKET_BERRIES, 4), (std::vector<u16>{150, 155, 160, 0}));
  for (u16 machine : {400, 330}) ASSERT_TRUE(Bag_AddItem(bag_, machine, 2, kHeap));
  EXPECT_EQ(Ids(POCKET_MACHINES, 3), (std::vector<u16>{330, 400, 0}));

  for (u16 item : {22, 20, 21}) ASSERT_TRUE(Bag_AddItem(bag_, item, 3, kHeap));
  EXPECT_EQ(Ids(1, 3), (std::vector<u16>{22, 20, 21})) << "other pockets keep insertion order";
  // Asking for 4 of 3 takes none. The checks that follow still find all 3, and taking exactly 3
  // empties the slot.
  EXPECT_FALSE(Bag_TakeItem(bag_, 20, 4, kHeap)) << "more than the slot holds";
  EXPECT_FALSE(Bag_HasItem(bag_, 20, 4, kHeap));
  EXPECT_TRUE(Bag_HasItem(bag_, 20, 3, kHeap));
  EXPECT_TRUE(Bag_TakeItem(bag_, 20, 3, kHeap));
  // Item 20 stood in the middle, so 21 moves up and the free slot ends up after the last item.
  // Code that walks a pocket can thus stop at the first id of 0.
  EXPECT_EQ(Ids(1, 3), (std::vector<u16>{22, 21, 0}));
  EXPECT_EQ(Bag_GetPocketSlotN(bag_, 1, 2)->quantity, 0u);
  EXPECT_TRUE(Bag_PocketNotEmpty(bag_, 1));
  EXPECT_FALSE(Bag_PocketNotEmpty(bag_, POCKET_MAIL));
  EXPECT_FALSE(Bag_PocketNotEmpty(bag_, 8));
  // Pocket 1 has slots 0 to 39, so 40 is the first index without a slot. The pockets are numbered
  // 0 to 7, which makes 8 the first that is none.
  EXPECT_EQ(Bag_GetPocketSlotN(bag_, 1, 40), nullptr);
  EXPECT_NE(Bag_GetPocketSlotN(bag_, 1, 39), nullptr);
  EXPECT_EQ(Bag_GetPocketSlotN(bag_, 8, 0), nullptr);
}

TEST_F(Items, TwoItemsRegisterAndTheSecondMovesUp) {
  // The result is the place the item took, 1 or 2, and 0 when both are in use.
  EXPECT_EQ(Bag_TryRegisterItem(bag_, ekit::kBicycle), 1u);
  EXPECT_EQ(Bag_TryRegisterItem(bag_, 451), 2u);
  EXPECT_EQ(Bag_TryRegisterItem(bag_, 452), 0u) << "both taken";
  EXPECT_EQ(Bag_GetRegisteredItem2(bag_), 451u);
  // Removing the first item moves the second into its place, so place 2 is in use only while place
  // 1 is.
  Bag_UnregisterItem(bag_, ekit::kBicycle);
  EXPECT_EQ(Bag_GetRegisteredItem1(bag_), 451u);
  EXPECT_EQ(Bag_GetRegisteredItem2(bag_), 0u);
  Bag_UnregisterItem(bag_, 451);
  EXPECT_EQ(Bag_GetRegisteredItem1(bag_), 0u);
}

TEST_F(Items, AViewShowsItsListedPocketsAndTheCursorKeepsPositions) {
  // The list ends with BAG_NO_POCKET, and pockets it doesn't name get a null slot pointer in the
  // view.
  const u8 berries[] = {POCKET_BERRIES, BAG_NO_POCKET};
  BagView *view = Bag_CreateView(bag_, berries, kHeap);
  ASSERT_NE(view, nullptr);
  for (u32 p = 0; p < BAG_POCKETS; p++) EXPECT_EQ(view->pockets[p].slots != nullptr, p == POCKET_BERRIES) << p;
  // The view points at the bag's own slots and holds no copy, so it must not be used after the bag
  // is freed.
  EXPECT_EQ(view->pockets[POCKET_BERRIES].slots, Bag_GetPocketSlotN(bag_, POCKET_BERRIES, 0));
  BagView_SetMapLoadType(view, 3);
  BagView_SetOnBike(view);
  // Bit 0 is the bicycle and the load type starts at bit 1. Setting 5 after 3 must clear the old
  // type first: 5 << 1 | 1 is 11, whereas merging the two types would leave 7 << 1 | 1, which is
  // 15.
  BagView_SetMapLoadType(view, 5);
  EXPECT_EQ(view->flags, 5 << 1 | 1) << "the bicycle bit stays";
  Heap_Free(view);
  const u8 none[] = {9, 8, 8, 8, 8, 8, 8, 8, 8};
  view = Bag_CreateView(bag_, none, kHeap);
  for (u32 p = 0; p < BAG_POCKETS; p++) EXPECT_EQ(view->pockets[p].slots, nullptr);
  Heap_Free(view);

  BagCursor *cursor = BagCursor_New(kHeap);
  // The cursor keeps separate positions for the field and for battle. Both are filled, so that
  // resetting the battle part can be shown to leave the field part alone.
  BagCursor_Field_PocketSetPosition(cursor, 4, 7, 2);
  BagCursor_Battle_PocketSetPosition(cursor, 1, 3, 9);
  BagCursor_Battle_SetPocket(cursor, 2);
  u8 first = 0, second = 0;
  BagCursor_Field_PocketGetPosition(cursor, 4, &first, &second);
  EXPECT_EQ(first, 7);
  EXPECT_EQ(second, 2);
  BagCursor_Battle_Init(cursor);
  // first and second still hold 7 and 2 from the field read, so a sum of 0 shows that both were
  // overwritten with the cleared battle position.
  BagCursor_Battle_PocketGetPosition(cursor, 1, &first, &second);
  EXPECT_EQ(first + second, 0);
  EXPECT_EQ(BagCursor_Battle_GetPocket(cursor), 0u);
  BagCursor_Field_PocketGetPosition(cursor, 4, &first, &second);
  EXPECT_EQ(first, 7) << "the field part stays";
  Heap_Free(cursor);
}

} // namespace e_bag_test
