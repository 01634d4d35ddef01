/*
 * Checks the intrusive doubly linked list by building one from stack items and walking it both
 * ways after inserts and removals. The links live inside the items, and the list finds them by the
 * offset given at init. Comparing both walks shows a broken link that one walk alone would miss.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "fnd/fnd_list.h"

namespace {

struct Item {
  int value;
  FndLink link;  // not at offset 0: the list must use its offset
};

// Null asks for the first item, and a null result ends the walk, so an empty list gives an empty
// vector.
std::vector<int> Forward(FndList *list) {
  std::vector<int> v;
  for (void *p = QVS_FndGetNextListObject(list, nullptr); p; p = QVS_FndGetNextListObject(list, p))
    v.push_back(((Item *)p)->value);
  return v;
}

// Inserts at the front while walking from the tail, so an intact list gives the same order as
// Forward.
std::vector<int> Backward(FndList *list) {
  std::vector<int> v;
  for (void *p = QVS_FndGetPrevListObject(list, nullptr); p; p = QVS_FndGetPrevListObject(list, p))
    v.insert(v.begin(), ((Item *)p)->value);
  return v;
}

TEST(FndList, KeepsBothDirectionsAndTheCount) {
  Item items[5] = {{0, {}}, {1, {}}, {2, {}}, {3, {}}, {4, {}}};
  FndList list;
  QVS_FndInitList(&list, offsetof(Item, link));
  EXPECT_EQ((void *)list.headObject, nullptr);
  EXPECT_EQ(list.numObjects, 0);

  // The order grows as 1, then 0 1, then 0 1 3, then 0 1 2 3, then 4 0 1 2 3.
  QVS_FndAppendListObject(&list, &items[1]);
  QVS_FndPrependListObject(&list, &items[0]);
  QVS_FndInsertListObject(&list, nullptr, &items[3]);    // null: append
  QVS_FndInsertListObject(&list, &items[3], &items[2]);  // in the middle
  QVS_FndInsertListObject(&list, &items[0], &items[4]);  // before the head: prepend
  EXPECT_EQ(Forward(&list), (std::vector<int>{4, 0, 1, 2, 3}));
  EXPECT_EQ(Backward(&list), Forward(&list));
  EXPECT_EQ(list.numObjects, 5);

  // Removes the head, a middle item and then the tail, which differ in the neighbours to repair.
  QVS_FndRemoveListObject(&list, &items[4]);
  QVS_FndRemoveListObject(&list, &items[2]);
  QVS_FndRemoveListObject(&list, &items[3]);
  // The packed links are read by value: a reference to one may be misaligned.
  EXPECT_EQ((void *)items[2].link.prevObject, nullptr);
  EXPECT_EQ((void *)items[2].link.nextObject, nullptr);
  EXPECT_EQ(Forward(&list), (std::vector<int>{0, 1}));
  EXPECT_EQ(Backward(&list), (std::vector<int>{0, 1}));
  EXPECT_EQ((void *)list.tailObject, &items[1]);
  EXPECT_EQ(list.numObjects, 2);
  QVS_FndRemoveListObject(&list, &items[0]);
  QVS_FndRemoveListObject(&list, &items[1]);
  EXPECT_EQ((void *)list.headObject, nullptr);
  EXPECT_EQ((void *)list.tailObject, nullptr);
  EXPECT_EQ(list.numObjects, 0);
}

}  // namespace
