// Resource heaps: the first header holding an id answers for it, freed
// headers are taken again first, a full table or a missing id is a failed
// check, and the whole child heap goes back to its parent at the end.
#include "f/resource_heap.h"

#include "f/heap.h"
#include "f/varc.h"

#include "fieldmap_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_resource_heap_test {

class ResourceHeapTest : public ftest::FieldMapModuleTest {
 protected:
  static constexpr u32 kChild = 69;
};

TEST_F(ResourceHeapTest, RepeatedIdsAnswerInTableOrderAndFreedHeadersAreTakenFirst) {
  ResourceHeap *heap = ResourceHeap_New(HEAP_FIELD_MAP, kChild, 1024, 3);
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(heap->heapSize, 1024 + 16 * 3 + 32);
  EXPECT_EQ(heap->itemTableSize, 16 * 3);
  void *first = ResourceHeap_AllocItem(heap, 7, 64, FALSE);
  void *second = ResourceHeap_AllocItem(heap, 7, 64, TRUE);
  void *other = ResourceHeap_AllocItem(heap, 9, 16, FALSE);
  ASSERT_TRUE(first && second && other);
  EXPECT_GT(second, first);  // from the heap's end
  EXPECT_EQ(ResourceHeap_GetItemData(heap, 7), first);
  ResourceHeap_FreeItem(heap, 7);
  EXPECT_EQ(ResourceHeap_GetItemData(heap, 7), second);
  // Header 0 is free again: the next item takes it, before header 1's.
  void *again = ResourceHeap_AllocItem(heap, 11, 8, FALSE);
  EXPECT_EQ(heap->items[0].data, again);
  EXPECT_EQ(heap->items[0].id, 11);
  ResourceHeap_FreeItem(heap, 7);
  EXPECT_FALSE(ResourceHeap_HasItem(heap, 7));
  EXPECT_TRUE(ResourceHeap_HasItem(heap, 9));
  EXPECT_EQ(gAsserts, 0u);
  ResourceHeap_Free(heap);
  EXPECT_TRUE(HeapBack());
}

TEST_F(ResourceHeapTest, AFullTableAMissingIdAndNoRoomAreFailedChecksThatGiveNothing) {
  ResourceHeap *heap = ResourceHeap_New(HEAP_FIELD_MAP, kChild, 256, 1);
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(ResourceHeap_AllocItem(heap, 1, 0x10000, FALSE), nullptr);  // past the data size
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_NE(ResourceHeap_AllocItem(heap, 1, 32, FALSE), nullptr);
  EXPECT_EQ(ResourceHeap_AllocItem(heap, 2, 32, FALSE), nullptr);  // no free header
  EXPECT_EQ(ResourceHeap_GetItemData(heap, 2), nullptr);
  ResourceHeap_FreeItem(heap, 2);
  EXPECT_EQ(gAsserts, 4u);
  EXPECT_TRUE(ResourceHeap_HasItem(heap, 1));
  ResourceHeap_Free(heap);  // frees item 1 as well
  EXPECT_TRUE(HeapBack());

  ResourceHeap *none = ResourceHeap_New(HEAP_FIELD_MAP, kChild, 256, 0);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(ResourceHeap_AllocItem(none, 1, 4, FALSE), nullptr);
  EXPECT_EQ(gAsserts, 5u);
  ResourceHeap_Free(none);

  EXPECT_EQ(ResourceHeap_New(HEAP_FIELD_MAP, kChild, kFieldMapHeapSize * 2, 4), nullptr);
  EXPECT_GE(gAsserts, 6u);
  EXPECT_TRUE(HeapBack());
}

TEST_F(ResourceHeapTest, AMemberLoadsWholeUnderItsId) {
  WriteArchive(107, {{1, 2, 3}, {4, 5, 6, 7, 8}});
  VARC *archive = VARC_ctor(107, HEAP_FIELD_MAP);
  ResourceHeap *heap = ResourceHeap_New(HEAP_FIELD_MAP, kChild, 256, 2);
  ASSERT_TRUE(archive && heap);
  EXPECT_EQ(VARC_GetMemberSize(archive, 1), 5u);
  auto *data = (const u8 *)ResourceHeap_LoadMemberFromVARC(heap, 5, archive, 1, FALSE);
  EXPECT_EQ(gAsserts, 0u);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::vector<u8>(data, data + 5), (std::vector<u8>{4, 5, 6, 7, 8}));
  EXPECT_EQ(ResourceHeap_GetItemData(heap, 5), data);
  ResourceHeap_Free(heap);
  VARC_dtor(archive);
  EXPECT_TRUE(HeapBack());
}

}  // namespace f_resource_heap_test
