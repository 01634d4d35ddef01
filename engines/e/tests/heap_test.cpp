// Heaps: the doubled sizes, the child slots, ids past the table, frees that
// would corrupt a heap, and a template the arenas can't supply.
#include "base/qz_sanitize.h"
#include "e_test.h"
#include "os/os_reset.h"
#include "testsupport/capture.h"
#include "e/heap.h"
#include "ekit.h"

using namespace QZ_NS;

namespace e_heap_test {

using Heap = etest::HeapTest;

TEST_F(Heap, PrimaryHeapsHoldTwiceTheirTemplates) {
  for (u32 i = 0; i < HEAP_TEMPLATES; i++) {
    const u32 doubled = 2 * ekit::kHeaps[i][0], free = HeapExp_FndGetTotalFreeSize(i);
    EXPECT_LE(free, doubled) << i;
    EXPECT_GT(free, doubled - 256) << i;
  }
  void *zero = Heap_Alloc(0, 0);  // the header alone
  EXPECT_NE(zero, nullptr);
  Heap_Free(zero);
  EXPECT_EQ(Heap_Alloc(4, 16), nullptr);         // no heap
  EXPECT_EQ(Heap_Alloc(HEAP_IDS, 16), nullptr);  // past the ids
  EXPECT_EQ((u32)Heap_PortIdOfHandle(nullptr), 0xFFFFFFFFu);
}

TEST_F(Heap, AChildTakesTwiceItsSizeAndTheTwentyFifthIsRefused) {
  const u32 before = HeapExp_FndGetTotalFreeSize(3);
  ASSERT_TRUE(Heap_Create(3, 100, 0x8000));
  const u32 taken = before - HeapExp_FndGetTotalFreeSize(3);
  EXPECT_GE(taken, 0x10000u);
  EXPECT_LT(taken, 0x10000u + 64);
  EXPECT_FALSE(Heap_Create(3, 100, 0x100));  // the id has a heap already
  EXPECT_FALSE(Heap_Create(50, 101, 0x100)); // the parent has none
  for (u32 id = 10; id < 10 + HEAP_CHILD_SLOTS - 1; id++) ASSERT_TRUE(Heap_Create(3, id, 0x100)) << id;
  EXPECT_FALSE(Heap_Create(3, 60, 0x100));
  Heap_Destroy(10);
  EXPECT_TRUE(Heap_Create(3, 60, 0x100));
  Heap_Destroy(100);
  for (u32 id = 11; id < 10 + HEAP_CHILD_SLOTS - 1; id++) Heap_Destroy(id);
  Heap_Destroy(60);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(3), before);
}

TEST_F(Heap, IdsPastTheTableMakeNoHeap) {
  const struct {
    u32 parent, child;
  } kCases[] = {{3, HEAP_IDS}, {HEAP_IDS, 100}, {3, 255}, {0xFFFFFFFF, 5}};
  for (const auto &c : kCases) {
    CaptureStderr();
    EXPECT_FALSE(Heap_Create(c.parent, c.child, 0x100)) << c.parent << " " << c.child;
    const std::string err = CapturedStderr();
    EXPECT_NE(err.find("an id past the heap ids: no heap made"), std::string::npos) << err;
  }
}

// Frees that would link a block into a free list twice or into another heap
// free nothing and say so.
TEST_F(Heap, FreesThatWouldCorruptAHeapFreeNothing) {
  u8 *a = static_cast<u8 *>(Heap_Alloc(1, 32));
  ASSERT_NE(a, nullptr);
  const u32 free = HeapExp_FndGetTotalFreeSize(1);
  CaptureStderr();
  Heap_FreeExplicit(2, a);
  EXPECT_EQ(CapturedStderr(), "qzport: vaz: heap 2: a block of another heap: nothing freed\n");
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(1), free);
  Heap_FreeExplicit(1, a);
  EXPECT_GT(HeapExp_FndGetTotalFreeSize(1), free);
  u8 *b = static_cast<u8 *>(Heap_Alloc(1, 32));
  Heap_Free(b);
  const u32 after = HeapExp_FndGetTotalFreeSize(1);
  QzOpen(b - HEAP_BLOCK_HEADER, b);  // the second free reads the header the first left
  CaptureStderr();
  Heap_Free(b);  // twice
  EXPECT_EQ(CapturedStderr(), "qzport: vaz: heap 1: a free with no live block counted: nothing freed\n");
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(1), after);
}

// Arena 2 has no memory on this host: the game stops at once, naming the
// heap, its need and the arena's room, rather than hand out null blocks.
TEST_F(Heap, ATemplateTheArenaCantSupplyStopsTheGame) {
  const HeapTemplate templates[2] = {{0x1000, 0}, {0x1000, HEAP_ARENA_EXTENDED}};
  CaptureStderr();
  EXPECT_STOPS(Heap_InitSystem(templates, 2, HEAP_IDS, 0));
  const std::string err = CapturedStderr();
  EXPECT_NE(err.find("qzport: vaz: heap 1 needs 8192 bytes, its arena 2 has 0"), std::string::npos) << err;
}

} // namespace e_heap_test
