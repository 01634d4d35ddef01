// The heap tree: roots and children at twice their sizes, tail blocks,
// block headers, failures that stop the game, and the port's reports.
#include <cstring>

#include "base/qz_sanitize.h"
#include "testsupport/capture.h"
#include "m2_test.h"
#include "m2/heap.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// These tests drive the heap calls by heap number, mostly root 0 and heap 7, which is a child of
// heap 1. The base fixture's SetUp and then Heaps() run before each test body, so the setup heaps
// already exist when it starts. Results are checked through the query calls and also in raw
// memory: a 32-byte header lies directly before a block, and an FndMemBlock directly before that
// header. Failures are provoked inside EXPECT_STOPS, and reports are read from captured stderr.
class Heap : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
  }
};

TEST_F(Heap, RootsAndChildrenGetTwiceTheirSizes) {
  // The reported size may fall up to 256 bytes short of the doubled figure but not exceed it.
  EXPECT_GE(QJL_HeapGetSize(0), 2 * HEAP_SETUP_QVT[0].size - 256);
  EXPECT_LE(QJL_HeapGetSize(0), 2 * HEAP_SETUP_QVT[0].size);
  EXPECT_GE(QJL_HeapGetSize(7), 2u * 0x27000 - 256);
  EXPECT_EQ(QJL_HeapGetParentBase(7), QJL_HeapGetBase(1));
  u32 before = QVS_FndGetTotalFreeSizeForExpHeap(QJL_HeapGetBase(1));
  QJL_HeapCreateChild(1, 20, 0x1000);
  // Asking for 0x1000 must cost the parent at least 0x2000. Deleting the child must then give back
  // exactly what it took.
  EXPECT_GE(before - QVS_FndGetTotalFreeSizeForExpHeap(QJL_HeapGetBase(1)), 0x2000u);
  QJL_HeapDelete(20);
  EXPECT_EQ(QVS_FndGetTotalFreeSizeForExpHeap(QJL_HeapGetBase(1)), before);
  EXPECT_FALSE(QJL_HeapStatusCheck(20));
}

TEST_F(Heap, TailBlocksComeFromTheHighEndAndFreeWithoutTheFlag) {
  u8 *head = (u8 *)QJL_HeapAlloc(0, 64, TRUE);
  u8 *tail = (u8 *)QJL_HeapAlloc(0 | HEAPID_TAIL, 64, TRUE);
  // Two 64-byte blocks can only be this far apart if they came from opposite ends of the heap.
  EXPECT_GT(tail, head + 0x10000);
  // The tail flag is combined with the heap number for the allocation only; the block reports
  // plain 0, and freeing needs just the pointer.
  EXPECT_EQ(QJL_HeapGetBlockHeapID(tail), 0);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), 2);
  EXPECT_TRUE(QJL_HeapFree(tail));
  EXPECT_TRUE(QJL_HeapFree(head));
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), 0);
}

TEST_F(Heap, BlocksAreEightAlignedAndCarryTheirHeader) {
  void *b = QJL_HeapAllocate(7, 13, FALSE, "heap_test.cpp", 123);
  EXPECT_EQ((uintptr_t)b % 8, 0u);
  const QJL_HeapBlockHeader *h = (const QJL_HeapBlockHeader *)((u8 *)b - 32);
  EXPECT_EQ(h->mark, HEAP_MARK_USED);
  EXPECT_EQ(h->line, 123);
  EXPECT_STREQ(QJL_HeapGetBlockDebugInfoPtr(b), "heap_test.cpp");
  QJL_HeapFree(b);
  QzOpen(h, h + 1);  // read as the freed block leaves it
  EXPECT_EQ(h->mark, HEAP_MARK_FREED);
}

TEST_F(Heap, ASecondFreeReturnsFalseAndChangesNothing) {
  void *a = QJL_HeapAlloc(0, 32, FALSE);
  void *b = QJL_HeapAlloc(0, 32, FALSE);
  ASSERT_TRUE(QJL_HeapFree(a));
  u32 freeBytes = QVS_FndGetTotalFreeSizeForExpHeap(QJL_HeapGetBase(0));
  // The second free reads the header the first left.
  QzOpen((u8 *)a - sizeof(QJL_HeapBlockHeader), a);
  EXPECT_FALSE(QJL_HeapFree(a));
  EXPECT_EQ(QJL_HeapGetLastResult(), 1);
  // Block b is still held, so the count stays at 1; a second decrement for a would show here as 0.
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), 1);
  EXPECT_EQ(QVS_FndGetTotalFreeSizeForExpHeap(QJL_HeapGetBase(0)), freeBytes);
  QJL_HeapFree(b);
}

TEST_F(Heap, AnEighteenCharacterNameIsStoredUnterminatedAndStillReported) {
  const char name[] = "abcdefghijklmno.cc";  // 18 characters
  static_assert(sizeof name == 19);
  void *b = QJL_HeapAllocate(7, 100, FALSE, name, 77);
  const QJL_HeapBlockHeader *h = (const QJL_HeapBlockHeader *)((u8 *)b - 32);
  // Compared by length because the stored name has no terminator; a string compare would read on
  // past the field.
  EXPECT_EQ(std::memcmp(h->file, name, 18), 0);
  EXPECT_EQ(h->line, 77);
  CaptureStderr();
  PortHeap_ReportFailure(7, 0x100000, "caller.c", 5);
  std::string err = CapturedStderr();
  EXPECT_NE(err.find("qzport: heap 7 out of memory: 0x100000 bytes for caller.c:5;"), std::string::npos) << err;
  EXPECT_NE(err.find("abcdefghijklmno.cc:77"), std::string::npos) << err;
  EXPECT_NE(err.find("heap spans:"), std::string::npos) << err;
}

TEST_F(Heap, QueriesOfNumbersPastTheIdTableSayBadId) {
  EXPECT_EQ(QJL_HeapGetAllocationCount(HEAP_ID_COUNT), 0xFFFF);
  EXPECT_EQ(QJL_HeapGetLastResult(), 1);
  EXPECT_EQ(QJL_HeapGetAllocationCount(50), 0xFFFF);
  EXPECT_FALSE(QJL_HeapStatusCheck(50));
  EXPECT_EQ(QJL_HeapGetBase(50), nullptr);
}

TEST_F(Heap, TheGameStops) {
  // A child number in use, a number past the table, deleting a setup root,
  // a block too large for its heap.
  EXPECT_STOPS(QJL_HeapCreateChild(1, 7, 0x100));
  // Control comes back to the test after a stop, so the state the failed call left can be read.
  EXPECT_EQ(QJL_HeapGetLastResult(), 1);
  EXPECT_STOPS(QJL_HeapCreateChild(1, HEAP_ID_COUNT + 5, 0x100));
  EXPECT_STOPS(QJL_HeapDelete(0));
  EXPECT_STOPS(QJL_HeapDelete(1));
  CaptureStderr();
  // Heap 7 spans about 2 * 0x27000 = 0x4E000 bytes, so 0x100000 cannot fit even when it is empty.
  EXPECT_STOPS(QJL_HeapAllocate(7, 0x100000, FALSE, "big.c", 9));
  std::string err = CapturedStderr();
  EXPECT_NE(err.find("qzport: heap 7 out of memory: 0x100000 bytes for big.c:9;"), std::string::npos) << err;
  EXPECT_NE(err.find("qzport: the game's exit(1)"), std::string::npos) << err;
}

TEST_F(Heap, ResizingReportsEachOutcome) {
  void *b = QJL_HeapAlloc(7, 256, FALSE);
  QJL_HeapResize(b, 64);
  EXPECT_EQ(QJL_HeapGetLastResult(), 0);
  // Larger than the whole heap, so growth must fail; the block stays valid and is freed below.
  QJL_HeapResize(b, 0x200000);
  EXPECT_EQ(QJL_HeapGetLastResult(), 4);
  QJL_HeapFree(b);
}

TEST_F(Heap, TheDtcmHeapLiesInTheHostBlock) {
  u8 *dtcm = (u8 *)PortArena_Dtcm();
  u8 *a = (u8 *)QJL_HeapDTCMAllocate(512), *b = (u8 *)QJL_HeapDTCMAllocate(1024);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(a >= dtcm && a + 512 <= dtcm + 0x4000);
  EXPECT_TRUE(b >= dtcm && b + 1024 <= dtcm + 8192);
  EXPECT_EQ(freeBlkFromDTCM(a), 1);
  EXPECT_STOPS(QJL_HeapDTCMInit(12161));
}

TEST_F(Heap, TheSpanWalkFindsABrokenList) {
  void *a = QJL_HeapAlloc(7, 64, FALSE);
  void *b = QJL_HeapAlloc(7, 64, FALSE);
  EXPECT_EQ(PortHeap_CheckSpans(QJL_HeapGetBase(7), FALSE), 0u);
  // Steps back over the 32-byte header, then over one FndMemBlock, to reach the list entry for a.
  FndMemBlock *m = (FndMemBlock *)((u8 *)a - 32) - 1;
  // Shortening the entry by 16 leaves 16 bytes that no block covers, which is the figure the walk
  // must return.
  m->size -= 16;
  EXPECT_EQ(PortHeap_CheckSpans(QJL_HeapGetBase(7), FALSE), 16u);
  // Restored before the frees, which work on this same list.
  m->size += 16;
  QJL_HeapFree(b);
  QJL_HeapFree(a);
}

TEST_F(Heap, TheCheckedHeapIsWalkedAfterEachAllocationAndABreakIsReportedOnce) {
  setenv("QZPORT_HEAPLOG", "2", 1);
  setenv("QZPORT_HEAPCHECK", "7", 1);
  void *a = QJL_HeapAllocate(7, 64, FALSE, "first.c", 1);
  FndMemBlock *m = (FndMemBlock *)((u8 *)a - 32) - 1;
  // Broken only after the first allocation, so the second is the first one whose walk can find it.
  m->size -= 16;
  CaptureStderr();
  QJL_HeapAllocate(7, 32, FALSE, "second.c", 2);
  QJL_HeapAllocate(7, 32, FALSE, "third.c", 3);
  std::string err = CapturedStderr();
  // The list is mended and the variables cleared before the checks, since environment settings
  // would otherwise carry into later tests.
  m->size += 16;
  unsetenv("QZPORT_HEAPLOG");
  unsetenv("QZPORT_HEAPCHECK");
  EXPECT_NE(err.find("qzport: heap 7 broken after alloc of 0x20 for second.c:2\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("third.c"), std::string::npos) << err;
  // The first allocation came before the capture began, so its name here must come from the break
  // report.
  EXPECT_NE(err.find("first.c:1"), std::string::npos) << err;
}

TEST_F(Heap, AnAllocatorTakesItsBlocksFromTheHeapsEnd) {
  FndAllocator head, tail;
  QJL_HeapCreateAllocator(&head, 7, 4);
  QJL_HeapCreateAllocator(&tail, 7 | HEAPID_TAIL, 4);
  u8 *a = (u8 *)QVS_FndAllocFromAllocator(&head, 40), *b = (u8 *)QVS_FndAllocFromAllocator(&tail, 40);
  // Alignment holds at 8 although the allocator was created with 4.
  EXPECT_EQ((uintptr_t)a % 8, 0u);
  EXPECT_GT(b, a + 0x40000);
  QVS_FndFreeToAllocator(&head, a);
  QVS_FndFreeToAllocator(&tail, b);
  EXPECT_STOPS(QJL_HeapCreateAllocator(&head, 60, 8));
}

TEST_F(Heap, TheLogReportsPeaksWhenAHeapIsDeleted) {
  // Set before the child exists, so logging is on for the heap's whole life; capture starts later,
  // just before the delete.
  setenv("QZPORT_HEAPLOG", "1", 1);
  QJL_HeapCreateChild(1, 30, 0x800);
  void *b = QJL_HeapAlloc(30, 0x100, FALSE);
  QJL_HeapFree(b);
  CaptureStderr();
  QJL_HeapDelete(30);
  std::string err = CapturedStderr();
  unsetenv("QZPORT_HEAPLOG");
  EXPECT_NE(err.find("qzport: heap 30 deleted: size 0x"), std::string::npos) << err;
  EXPECT_NE(err.find("0 blocks left"), std::string::npos) << err;
}

} // namespace
