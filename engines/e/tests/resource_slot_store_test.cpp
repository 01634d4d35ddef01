// The resource slot store: freed slots are taken again first to last, ids
// are found at their first slot, failures give nothing, and destroying the
// store hands its whole heap back.
#include "e_test.h"
#include "e/field_map.h"
#include "e/heap.h"
#include "e/resource_slot_store.h"

using namespace QZ_NS;

namespace etest {
// Counts assertions raised by the code under test, so a test can tell a failure that asserts from
// one that is silent.
extern u32 gAsserts;
}

namespace e_resource_slot_store_test {

// Each store in these tests is created under this one heap id, which works because each test
// destroys its store before creating another.
constexpr u32 kStoreHeap = 63;

class SlotStore : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD_MAP, 0x20000));
    // Cleared once the parent heap exists, so the counts checked later start from the test's own
    // calls.
    etest::gAsserts = 0;
  }
};

TEST_F(SlotStore, FreedSlotsAreTakenAgainAndIdsFoundAtTheirFirstSlot) {
  ResourceSlotStore *s = ov01_021FC4C4(HEAP_FIELD_MAP, kStoreHeap, 4 * 256, 4);
  ASSERT_NE(s, nullptr);
  void *a = ov01_021FC554(s, 1, 256, FALSE);
  void *b = ov01_021FC554(s, 2, 256, TRUE);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(s->slots[0].data, a);
  EXPECT_EQ(s->slots[1].data, b);
  ov01_021FC588(s, 1);
  EXPECT_FALSE(ov01_021FC5B8(s, 1));
  void *c = ov01_021FC554(s, 3, 256, FALSE);
  EXPECT_EQ(s->slots[0].data, c) << "the freed first slot is the first free one";
  EXPECT_EQ(s->slots[0].id, 3);
  // Ids 3 and 2 already hold slots 0 and 1, so this second id 2 lands behind b. Freeing id 2 below
  // releases b alone, and the next lookup reaches the twin.
  void *twin = ov01_021FC554(s, 2, 16, FALSE);
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(ov01_021FC5A4(s, 2), b) << "a second file under an id is stored but the first is found";
  ov01_021FC588(s, 2);
  EXPECT_EQ(ov01_021FC5A4(s, 2), twin);
  EXPECT_TRUE(ov01_021FC5B8(s, 3));
  EXPECT_EQ(etest::gAsserts, 0u);
  ov01_021FC520(s);
}

TEST_F(SlotStore, FailuresGiveNothingAndAssert) {
  ResourceSlotStore *s = ov01_021FC4C4(HEAP_FIELD_MAP, kStoreHeap, 2 * 128, 2);
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(ov01_021FC554(s, 1, 128, FALSE) && ov01_021FC554(s, 2, 64, FALSE));
  const u32 before = etest::gAsserts;
  // This call, the unknown lookup and the unknown free add one assertion each, hence before + 3.
  EXPECT_EQ(ov01_021FC554(s, 3, 8, FALSE), nullptr) << "the table is full";
  EXPECT_EQ(ov01_021FC5A4(s, 9), nullptr) << "an unknown id";
  ov01_021FC588(s, 9);
  EXPECT_EQ(etest::gAsserts, before + 3);
  // Opens a slot, so the next failure comes from the size (0x100000 bytes against a parent heap of
  // 0x20000) and not from a full table.
  ov01_021FC588(s, 2);
  EXPECT_EQ(ov01_021FC554(s, 4, 0x100000, FALSE), nullptr) << "more than the heap holds";
  EXPECT_FALSE(ov01_021FC5B8(s, 4)) << "a failed allocation takes no slot";
  EXPECT_EQ(etest::gAsserts, before + 4);
  ov01_021FC520(s);
}

TEST_F(SlotStore, DestroyingFreesEveryFileAndTheHeap) {
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  ResourceSlotStore *s = ov01_021FC4C4(HEAP_FIELD_MAP, kStoreHeap, 8 * 4096, 8);
  ASSERT_NE(s, nullptr);
  EXPECT_LT(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), free);
  // Fills all 8 slots with both values of the last argument; none is freed by id, so destroying
  // the store has to release them.
  for (s32 id = 0; id < 8; id++) ASSERT_NE(ov01_021FC554(s, id, 4096, id & 1), nullptr) << id;
  ov01_021FC520(s);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), free);
  // The heap id is free again: a new store can take it.
  ResourceSlotStore *again = ov01_021FC4C4(HEAP_FIELD_MAP, kStoreHeap, 128, 1);
  ASSERT_NE(again, nullptr);
  ov01_021FC520(again);
  EXPECT_EQ(etest::gAsserts, 0u);
}

} // namespace e_resource_slot_store_test
