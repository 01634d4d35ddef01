// Heaps: the doubled sizes, the child slots, ids past the table, the
// alignment, frees that would corrupt a heap, resizing and the canary.
#include <cstring>
#include <vector>

#include "base/qz_sanitize.h"
#include "testsupport/capture.h"
#include "f/system.h"
#include "fkit.h"
#include "system_fixture.h"

using namespace QZ_NS;
using ftest::SystemTest;

namespace f_heap_test {

class Heap : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
  }
};

u32 HeaderId(const void *p) { return ((const u8 *)p)[-4]; }

TEST_F(Heap, PrimaryHeapsHoldTwiceTheirTemplates) {
  for (u32 i = 0; i < HEAP_PRIMARY_COUNT; i++) {
    u32 doubled = 2 * fkit::kHeaps[i][0], free = HeapExp_FndGetTotalFreeSize(i);
    EXPECT_LE(free, doubled) << i;
    EXPECT_GT(free, doubled - 256) << i;
  }
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), 0u);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_ID_COUNT), 0u);
}

TEST_F(Heap, ChildHeapTakesTwiceItsSizeFromItsParent) {
  u32 before = HeapExp_FndGetTotalFreeSize(3);
  ASSERT_TRUE(Heap_Create(3, 116, 0x28000));
  u32 taken = before - HeapExp_FndGetTotalFreeSize(3);
  EXPECT_GE(taken, 0x50000u);
  EXPECT_LT(taken, 0x50000u + 64);
  EXPECT_GT(HeapExp_FndGetTotalFreeSize(116), 0x50000u - 256);
  EXPECT_FALSE(Heap_Create(3, 116, 0x100));  // the id has a heap already
  EXPECT_FALSE(Heap_Create(50, 117, 0x100)); // the parent has none
  // Carved from the parent's high end: above the parent's own blocks.
  ASSERT_TRUE(Heap_CreateAtEnd(3, 117, 0x100));
  u8 *parent = (u8 *)Heap_Alloc(3, 4), *child = (u8 *)Heap_Alloc(117, 4);
  ASSERT_NE(child, nullptr);
  EXPECT_GT(child, parent);
  Heap_Free(parent);
  Heap_Free(child);
  Heap_Destroy(117);
  Heap_Destroy(116);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(3), before);
  EXPECT_EQ(Heap_Alloc(116, 4), nullptr);
}

TEST_F(Heap, TwentyFourChildrenAtATimeAndTheSlotComesBack) {
  for (u32 id = 10; id < 10 + HEAP_CHILD_SLOTS; id++) ASSERT_TRUE(Heap_Create(3, id, 0x100)) << id;
  EXPECT_FALSE(Heap_Create(3, 60, 0x100));
  Heap_Destroy(15);
  EXPECT_TRUE(Heap_Create(3, 60, 0x100));
  void *p = Heap_Alloc(60, 16);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(HeaderId(p), 60u);
}

TEST_F(Heap, IdsPastTheTableAreRefused) {
  EXPECT_EQ(Heap_Alloc(HEAP_ID_COUNT, 4), nullptr);
  EXPECT_EQ(Heap_AllocAtEnd(255, 4), nullptr);
  EXPECT_FALSE(Heap_Create(3, HEAP_ID_COUNT, 0x100));
  EXPECT_FALSE(Heap_Create(HEAP_ID_COUNT, 40, 0x100));
  Heap_Destroy(HEAP_ID_COUNT);  // ignored
  EXPECT_EQ(Heap_Alloc(40, 4), nullptr);
}

// An alignment of 4 is taken as 8, from either end; each block's header
// carries its heap id.
TEST_F(Heap, BlocksAreEightAlignedAndCarryTheirHeapId) {
  for (int i = 0; i < 12; i++) {
    u8 *low = (u8 *)Heap_Alloc(1, 4 + i), *high = (u8 *)Heap_AllocAtEnd(2, 4 + i);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ((uintptr_t)low % 8, 0u) << i;
    EXPECT_EQ((uintptr_t)high % 8, 0u) << i;
    EXPECT_EQ(HeaderId(low), 1u);
    EXPECT_EQ(HeaderId(high), 2u);
  }
  u8 *a = (u8 *)Heap_Alloc(1, 8), *b = (u8 *)Heap_AllocAtEnd(1, 8);
  EXPECT_LT(a, b);
}

TEST_F(Heap, FreesThatWouldCorruptAHeapFreeNothing) {
  void *p = Heap_Alloc(1, 64);
  ASSERT_NE(p, nullptr);
  u32 held = HeapExp_FndGetTotalFreeSize(1);
  Heap_Free(p);
  u32 freed = HeapExp_FndGetTotalFreeSize(1);
  EXPECT_GT(freed, held);
  CaptureStderr();
  QzOpen((u8 *)p - HEAP_BLOCK_HEADER, p);  // the second free reads the header the first left
  Heap_Free(p);  // the counter is 0 now
  std::string err = CapturedStderr();
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(1), freed);
  EXPECT_NE(err.find("heap 1: a free with no live block"), std::string::npos) << err;

  void *q = Heap_Alloc(1, 64);
  u32 before1 = HeapExp_FndGetTotalFreeSize(1), before2 = HeapExp_FndGetTotalFreeSize(2);
  CaptureStderr();
  Heap_FreeExplicit(2, q);
  err = CapturedStderr();
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(1), before1);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(2), before2);
  EXPECT_NE(err.find("another heap"), std::string::npos) << err;
  Heap_FreeExplicit(1, q);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(1), freed);
  Heap_Free(nullptr);  // no block: nothing to read or free
  Heap_FreeExplicit(1, nullptr);
  Heap_Realloc(nullptr, 4);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(1), freed);
}

TEST_F(Heap, AFreeFromADestroyedHeapFreesNothing) {
  ASSERT_TRUE(Heap_Create(3, 116, 0x1000));
  void *p = Heap_Alloc(116, 32);
  ASSERT_NE(p, nullptr);
  Heap_Destroy(116);
  u32 parent = HeapExp_FndGetTotalFreeSize(3);
  QzOpen((u8 *)p - HEAP_BLOCK_HEADER, p);  // the free reads the header the heap left
  Heap_Free(p);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(3), parent);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(116), 0u);
}

TEST_F(Heap, ReallocShrinksButNeverGrows) {
  u8 *p = (u8 *)Heap_Alloc(1, 256);
  std::memset(p, 0x5A, 256);
  u32 before = HeapExp_FndGetTotalFreeSize(1);
  Heap_Realloc(p, 512);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(1), before);
  Heap_Realloc(p, 64);
  EXPECT_GT(HeapExp_FndGetTotalFreeSize(1), before);
  EXPECT_EQ(p[63], 0x5A);
  EXPECT_EQ(HeaderId(p), 1u);
}

TEST_F(Heap, TheCanaryLivesFromInitToFree) {
  EXPECT_FALSE(HeapCanaryOK());
  InitHeapCanary(1);
  EXPECT_TRUE(HeapCanaryOK());
  *(u32 *)gSystem.heapCanary = 0;  // a save that overwrote it
  EXPECT_FALSE(HeapCanaryOK());
  *(u32 *)gSystem.heapCanary = HEAP_CANARY_MARK;
  FreeHeapCanary();
  EXPECT_FALSE(HeapCanaryOK());
  EXPECT_EQ(gSystem.heapCanary, nullptr);
  FreeHeapCanary();  // none: reported, nothing freed
}

TEST_F(Heap, AllocatorsHandOutBlocksOfTheHeap) {
  FndAllocator a;
  HeapExp_FndInitAllocator(&a, 2, 32);
  u32 before = HeapExp_FndGetTotalFreeSize(2);
  void *p = QVS_FndAllocFromAllocator(&a, 100);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ((uintptr_t)p % 32, 0u);
  EXPECT_LT(HeapExp_FndGetTotalFreeSize(2), before);
  QVS_FndFreeToAllocator(&a, p);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(2), before);
}

class HeapSetUp : public SystemTest {};

// The start offset moves every heap by a multiple of 4 bytes.
TEST_F(HeapSetUp, TheStartOffsetShiftsTheHeaps) {
  void *lo = OS_GetArenaLo(OS_ARENA_MAIN);
  HeapParam one[1] = {{0x1000, 0}};
  Heap_InitSystem(one, 1, HEAP_ID_COUNT, 0);
  uintptr_t plain = (uintptr_t)Heap_Alloc(0, 4);
  OS_SetArenaLo(OS_ARENA_MAIN, lo);
  Heap_InitSystem(one, 1, HEAP_ID_COUNT, 5);
  uintptr_t moved = (uintptr_t)Heap_Alloc(0, 4);
  EXPECT_EQ(moved - plain, 8u);
}

// A primary heap larger than its arena would leave the game on null memory.
TEST_F(HeapSetUp, APrimaryHeapTheArenaCantSupplyStopsTheGame) {
  HeapParam huge[2] = {{0x1000, 0}, {0x4000000, 0}};
  CaptureStderr();
  EXPECT_STOPS(Heap_InitSystem(huge, 2, HEAP_ID_COUNT, 0));
  std::string err = CapturedStderr();
  EXPECT_NE(err.find("heap 1 needs 134217728 bytes, its arena has "), std::string::npos) << err;
}

} // namespace f_heap_test
