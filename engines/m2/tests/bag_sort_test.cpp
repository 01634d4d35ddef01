// The bag's pocket sorts over the save's slots, the free-space list and its
// filter, and the save's slots the list refuses to show.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "game_system_fixture.h"
#include "host/asset.h"
#include "m2/bag_save.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/item_menu.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/vsk_data.h"

using namespace QZ_NS;

namespace bag_sort_test {

// 641 is prime and does not divide 257, so ids below 641 all get different ranks and a name sort
// has only one right answer. Item 55 gives 14135 % 641 = 33 and item 60 gives 36, so 55 sorts
// before 60.
u32 Rank(u32 item) { return 257 * item % 641; }  // the kit's name order

class BagSort : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseBagScreens();
    w_ = std::make_unique<ItemMenuWork>();
    w_->gameData = GSYS_GetGameData(&sys_);
    w_->bag = bag_ = GameData_GetBag(w_->gameData);
    w_->heap = GAMESYS_HEAP;
  }
  // A failed ASSERT returns from this helper only, so the test that called it carries on with the
  // item missing.
  void Add(u32 item, u32 count) { ASSERT_TRUE(BagSave_AddItem(bag_, (u16)item, (u16)count)) << item; }
  // ItemMenu_Sort is given no pocket and works on the one set here. The filter goes into both the
  // list and the work so that the two agree.
  void Open(u32 pocket, u32 filter = 0) {
    w_->pocket = (s32)pocket;
    BagItemList_Init(&w_->list, bag_, filter, GAMESYS_HEAP);
    w_->filter = (s32)filter;
  }
  // Reads the save itself up to the first slot of id 0, so items in the free space appear here
  // although the list of their pocket leaves them out.
  std::vector<u16> Slots(u32 pocket) {
    u32 n;
    BagItem *s = BagSave_GetPocketItems(bag_, pocket, &n);
    std::vector<u16> ids;
    for (u32 i = 0; i < n && s[i].id; i++) ids.push_back(s[i].id);
    return ids;
  }
  // Reads the pocket through the list. Asking for the entry one past the count must still give a
  // readable item, with id 0 as its end mark.
  std::vector<u16> Listed(u32 pocket) {
    std::vector<u16> ids;
    const u32 n = BagItemList_CountShown(&w_->list, pocket);
    for (u32 i = 0; i < n; i++) ids.push_back(BagItemList_GetItem(&w_->list, pocket, i)->id);
    EXPECT_EQ(BagItemList_GetItem(&w_->list, pocket, n)->id, 0) << "past the listed items";
    return ids;
  }
  // Packs the type order into one number: parameter 15 weighs most, then parameter 17, then the
  // item id. The id in the low 16 bits makes each key distinct, so items of equal type still have
  // a fixed order.
  static u32 TypeKey(u32 item) {
    return GetItemParam((u16)item, 15, GAMESYS_HEAP) << 28 | GetItemParam((u16)item, 17, GAMESYS_HEAP) << 16 | item;
  }
  BagSaveData *bag_ = nullptr;
  std::unique_ptr<ItemMenuWork> w_;
};

TEST_F(BagSort, TheSortsRewriteThePocketInTheOrderOfTheirKeys) {
  const std::vector<u16> items = {60, 55, 70, 52, 90};
  for (u16 i : items) Add(i, i == 70 ? 999 : i == 52 ? 5 : i == 90 ? 5 : 1);
  Open(0);
  // Each expected order is sorted afresh from the items as added, while the pocket enters each
  // sort in the order the one before left it. Distinct keys make the two agree.
  auto by = [&](auto less) {
    std::vector<u16> v = items;
    std::sort(v.begin(), v.end(), less);
    return v;
  };
  ItemMenu_Sort(w_.get(), ITEMMENU_SORT_NAME);
  EXPECT_EQ(Slots(0), by([](u16 a, u16 b) { return Rank(a) < Rank(b); }));
  ItemMenu_Sort(w_.get(), ITEMMENU_SORT_TYPE);
  EXPECT_EQ(Slots(0), by([](u16 a, u16 b) { return TypeKey(a) < TypeKey(b); }));
  // Most first: 999 leads; the two held 5 times follow by their type keys.
  auto count = [](u16 i) { return i == 70 ? 999u : i == 52 || i == 90 ? 5u : 1u; };
  ItemMenu_Sort(w_.get(), ITEMMENU_SORT_MOST);
  EXPECT_EQ(Slots(0), by([&](u16 a, u16 b) {
              return count(a) != count(b) ? count(a) > count(b) : TypeKey(a) < TypeKey(b);
            }));
  EXPECT_EQ(Slots(0)[0], 70);
  ItemMenu_Sort(w_.get(), ITEMMENU_SORT_FEWEST);
  // Only the count is reversed: equal counts keep ascending type keys, so 52 and 90 stand in the
  // same order as in the sort before.
  EXPECT_EQ(Slots(0), by([&](u16 a, u16 b) {
              return count(a) != count(b) ? count(a) < count(b) : TypeKey(a) < TypeKey(b);
            }));
  EXPECT_EQ(w_->lastSort, (s32)ITEMMENU_SORT_FEWEST);
}

TEST_F(BagSort, ByNumberOrdersTheMachinesThenTheLateOnesThenTheHiddenOnes) {
  for (u32 i : {420u, 619u, 419u, 330u, 425u, 328u, 618u}) Add(i, 1);
  Open(2);
  ItemMenu_Sort(w_.get(), ITEMMENU_SORT_NUMBER);
  // Plain id order would put 420 and 425 before 618 and 619; here they come last.
  EXPECT_EQ(Slots(2), (std::vector<u16>{328, 330, 419, 618, 619, 420, 425}));
  // Elsewhere it changes nothing.
  for (u32 i : {60u, 55u}) Add(i, 1);
  Open(0);
  ItemMenu_Sort(w_.get(), ITEMMENU_SORT_NUMBER);
  EXPECT_EQ(Slots(0), (std::vector<u16>{60, 55}));
}

TEST_F(BagSort, FreeSpaceItemsTakePartInTheirPocketsSortButStayOutOfItsList) {
  for (u32 i : {60u, 55u, 70u, 52u}) Add(i, 1);
  BagSave_MoveBetweenFreeSpace(bag_, 55, TRUE);
  Open(0);
  EXPECT_EQ(Listed(0), (std::vector<u16>{60, 70, 52}));
  ItemMenu_Sort(w_.get(), ITEMMENU_SORT_NAME);
  std::vector<u16> all = {60, 55, 70, 52};
  std::sort(all.begin(), all.end(), [](u16 a, u16 b) { return Rank(a) < Rank(b); });
  // Item 55 has rank 33 and takes the first slot, ahead of 60 with 36, although the list of pocket
  // 0 does not show it.
  EXPECT_EQ(Slots(0), all);
  all.erase(std::find(all.begin(), all.end(), 55));
  EXPECT_EQ(Listed(0), all);
  EXPECT_EQ(Listed(ITEMMENU_POCKET_FREE_SPACE), (std::vector<u16>{55}));
}

TEST_F(BagSort, TheFreeSpaceListsByNameUnfilteredAndByTypeFiltered) {
  // Medicine 3 and 9, items 60 and 52, all in the free space.
  for (u32 i : {9u, 60u, 3u, 52u}) {
    Add(i, 1);
    BagSave_MoveBetweenFreeSpace(bag_, (u16)i, TRUE);
  }
  Open(ITEMMENU_POCKET_FREE_SPACE);
  std::vector<u16> byName = {9, 60, 3, 52};
  // The ranks 36, 130, 390 and 544 give 60, 3, 9, 52.
  std::sort(byName.begin(), byName.end(), [](u16 a, u16 b) { return Rank(a) < Rank(b); });
  EXPECT_EQ(Listed(ITEMMENU_POCKET_FREE_SPACE), byName);
  EXPECT_EQ(BagItemList_CountInPocket(&w_->list, 1), 2u);
  // Filter 2 shows home pocket 1.
  ItemMenu_ChangeFreeSpaceFilter(w_.get(), 2);
  std::vector<u16> medicine = {9, 3};
  std::sort(medicine.begin(), medicine.end(), [](u16 a, u16 b) { return TypeKey(a) < TypeKey(b); });
  EXPECT_EQ(Listed(ITEMMENU_POCKET_FREE_SPACE), medicine);
  EXPECT_EQ(w_->row, 0);
  EXPECT_EQ(w_->top, 0);
  // Entering the free space again shows all by name.
  ItemMenu_ResetFreeSpaceFilter(w_.get());
  EXPECT_EQ(Listed(ITEMMENU_POCKET_FREE_SPACE), byName);
}

TEST_F(BagSort, TheFilterMenuOffersAllTheOtherPocketsAndCancel) {
  // Filter 0 shows everything and filter f shows home pocket f - 1. The pocket in force is left
  // out of the actions and 5, all, leads instead: filter 1 over items 3, 60 and 150 gives 5, 1, 3,
  // 6, without the 0 of item 60's pocket.
  struct Case {
    std::vector<u32> free;
    u32 filter;
    std::vector<s32> actions;
  } cases[] = {
      {{3}, 0, {1, 6}},               // medicine and cancel: too few for Start
      {{3, 60}, 0, {0, 1, 6}},        // items, medicine, cancel
      {{3, 60}, 2, {5, 0, 6}},        // all, items (medicine is in force), cancel
      {{3, 60, 150}, 1, {5, 1, 3, 6}},
  };
  for (const Case &c : cases) {
    // Each case starts from an empty bag; otherwise the free-space items of the case before would
    // add their pockets to the menu.
    BagSave_Init(bag_);
    for (u32 i : c.free) {
      Add(i, 1);
      BagSave_MoveBetweenFreeSpace(bag_, (u16)i, TRUE);
    }
    Open(ITEMMENU_POCKET_FREE_SPACE, c.filter);
    const u32 n = ItemMenu_GetFilterActions(w_.get());
    EXPECT_EQ(std::vector<s32>(w_->filterActions, w_->filterActions + n), c.actions) << c.free.size();
    EXPECT_EQ(ItemMenu_CountFilterActions(w_.get()), n);
  }
}

TEST_F(BagSort, TheSortMenuOffersWhatThePocketSorts) {
  // Action 1 replaces action 0 in pocket 2 only, 3 and 4 are missing in pockets 2 and 4, and each
  // pocket offers 2 and 5.
  struct Case {
    u32 pocket;
    std::vector<s32> actions;
  } cases[] = {{0, {0, 2, 3, 4, 5}}, {1, {0, 2, 3, 4, 5}}, {2, {1, 2, 5}}, {3, {0, 2, 3, 4, 5}}, {4, {0, 2, 5}}};
  for (const Case &c : cases) {
    w_->pocket = (s32)c.pocket;
    const u32 n = ItemMenu_GetSortActions(w_.get());
    EXPECT_EQ(std::vector<s32>(w_->sortActions, w_->sortActions + n), c.actions) << c.pocket;
  }
}

TEST_F(BagSort, MovingAnItemOutOfTheFreeSpacePutsItLastInItsPocket) {
  for (u32 i : {60u, 55u, 70u}) Add(i, 1);
  Open(0);
  BagItemList_Add(&w_->list, 60, 0);
  EXPECT_TRUE(BagSave_IsItemInFreeSpace(bag_, 60));
  EXPECT_EQ(Listed(0), (std::vector<u16>{55, 70}));
  // Index 0 is the only free-space entry. Item 60 was added first and ends behind 70, so taking it
  // back does not restore its old place.
  BagItemList_Remove(&w_->list, 0, TRUE);
  EXPECT_FALSE(BagSave_IsItemInFreeSpace(bag_, 60));
  EXPECT_EQ(Slots(0), (std::vector<u16>{55, 70, 60}));
  EXPECT_EQ(Listed(ITEMMENU_POCKET_FREE_SPACE), std::vector<u16>{});
}

// An imported save: slots of item 0, of items past 638 and of count 0 are
// not listed; an id past the name table sorts as rank 0, first.
TEST_F(BagSort, SlotsOutsideTheItemRangeOrEmptyAreNotListedAndSortFirstByName) {
  u32 n;
  BagItem *s = BagSave_GetPocketItems(bag_, 0, &n);
  s[0] = {60, 1};
  s[1] = {700, 3};
  s[2] = {55, 0};
  s[3] = {52, 2};
  s[4] = {0, 9};
  Open(0);
  EXPECT_EQ(Listed(0), (std::vector<u16>{60, 52}));
  ItemMenu_Sort(w_.get(), ITEMMENU_SORT_NAME);
  EXPECT_EQ(s[0].id, 700);
  // Bits set past the item range are never a free-space item.
  bag_->freeSpace[BAG_FREE_SPACE_WORDS - 1] = ~0u;
  Open(ITEMMENU_POCKET_FREE_SPACE);
  EXPECT_EQ(BagItemList_CountShown(&w_->list, ITEMMENU_POCKET_FREE_SPACE), 0u);
}

// The kit's saved game: its bag lists every pocket's items, the free-space
// item only in the free space, and sorts by name in the save's block.
class SavedBag : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_OvlManagerInit(0, 20, 4, 4);
    initTableArea(0);
    mainBackupSystemInit(7, [](int) {}, [](int) {});
    // The save is put in place before the control is created, so that it is there to load. Without
    // overwrite_existing, a save.bin already present would make the copy fail.
    std::filesystem::copy_file(m2test::Kit("/KXCO-saved.bin"), "save.bin",
                               std::filesystem::copy_options::overwrite_existing);
    save_ = SaveControl_Create(7);
    // A fatal failure in SetUp makes the test framework skip the test body, so the test does not
    // run on a save that reported errors.
    ASSERT_EQ(SaveControl_GetErrors(save_), 0u);
  }
  void TearDown() override {
    SaveControl_Free();
    M2Test::TearDown();
  }
  SaveControl *save_ = nullptr;
};

TEST_F(SavedBag, EveryPocketListsItsItemsAndTheItemsPocketSortsByName) {
  BagSaveData *bag = (BagSaveData *)SaveControl_GetBlockPtr(save_, 25);
  auto w = std::make_unique<ItemMenuWork>();
  w->bag = bag;
  w->heap = 7;
  BagItemList_Init(&w->list, bag, 0, 7);
  const std::vector<u32> shown = {5, 1, 2, 1, 1, 1};  // items (61 is in the free space), medicine, ...
  for (u32 p = 0; p < 6; p++) EXPECT_EQ(BagItemList_CountShown(&w->list, p), shown[p]) << p;
  EXPECT_EQ(BagItemList_GetItem(&w->list, 5, 0)->id, 61);
  EXPECT_EQ(BagSave_GetItemCountByID(bag, 90), 999u);
  ItemMenu_SortByName(w.get());
  // The sort covers item 61 too, though pocket 0 lists only five: the ranks 36, 54, 293, 302, 559
  // and 595 give 60, 90, 61, 76, 77, 137.
  std::vector<u16> byName = {60, 90, 137, 76, 77, 61};
  std::sort(byName.begin(), byName.end(), [](u16 a, u16 b) { return Rank(a) < Rank(b); });
  for (u32 i = 0; i < byName.size(); i++) EXPECT_EQ(bag->general[i].id, byName[i]) << i;
}

}  // namespace bag_sort_test
