// The heap manager: roots and children at twice their sizes, tail blocks,
// block headers, refused frees, the stops, and the fast data-memory heap.
#include <cstring>
#include <string>

#include "base/qz_sanitize.h"
#include "testsupport/capture.h"
#include "m1_test.h"
#include "m1/heap.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace {

// Drives the heap manager on two root heaps and reads back free sizes, allocation counts, block
// headers and the last-result code. The fixture opens the roots before each case, and the cases
// carve their child heaps from root 1. A failure shows either as a false or null return or as a
// stop, which EXPECT_STOPS catches. The last result is shared by all calls, so it is read straight
// after the call it judges. Two cases reset the arena and run the memory start-up again with their
// own values.
const HEAP_SETUP kHeapRows[ROOT_HEAPS] = {{0x40000, 0}, {0x100000, 0}};

// The header fills the 32 bytes just before the pointer the allocator returned, so only such a
// pointer may be passed. After a free, the header must be reopened with QzOpen before it is read.
const QJL_HeapBlockHeader *HeapHeaderOf(const void *block) {
  return (const QJL_HeapBlockHeader *)((const u8 *)block - 32);
}

class Heap : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps(kHeapRows);
  }
};

TEST_F(Heap, RootsAndChildrenAreTwiceTheirSizeChildrenFromHeadOrTail) {
  EXPECT_GE(QJL_HeapGetSize(0), 2u * 0x40000 - 256);
  EXPECT_LE(QJL_HeapGetSize(0), 2u * 0x40000);
  EXPECT_GE(QJL_HeapGetSize(1), 2u * 0x100000 - 256);
  u32 before = QJL_HeapGetFreeSizeCore(1);
  QJL_HeapCreateChild(1, 7, 0x25000);
  // 0x25000 doubled is 0x4A000; the parent may lose up to 63 bytes more for the child's own
  // bookkeeping.
  EXPECT_GE(before - QJL_HeapGetFreeSizeCore(1), 0x4A000u);
  EXPECT_LT(before - QJL_HeapGetFreeSizeCore(1), 0x4A000u + 64);
  EXPECT_EQ(QJL_HeapGetParentBase(7), QJL_HeapGetBase(1));
  // Bit 15 of the child id: heap 44 from the parent's tail.
  QJL_HeapCreateChild(1, 0x802C, 0x42000);
  EXPECT_TRUE(QJL_HeapStatusValidate(44));
  EXPECT_GT((u8 *)QJL_HeapGetRawPtr(44), (u8 *)QJL_HeapGetRawPtr(7) + 0x4A000);
  QJL_HeapDelete(44);
  QJL_HeapDelete(7);
  EXPECT_EQ(QJL_HeapGetFreeSizeCore(1), before);
  EXPECT_FALSE(QJL_HeapStatusValidate(7));
}

TEST_F(Heap, TheIdCountIsRaisedToTheRecordCount) {
  OS_InitArena();
  PortArena_Init();
  QJL_MemInit(kHeapRows, 2, 10, 0);
  // Only 10 ids were asked for, but two roots and 24 extra heaps make 26 records, so ids 0 to 25
  // are valid. Id 25 has no heap and counts 0; id 26 is out of range and gives 0xFFFF.
  EXPECT_EQ(QJL_HeapGetAllocationCount(25), 0);
  EXPECT_EQ(QJL_HeapGetAllocationCount(26), 0xFFFF);
  EXPECT_EQ(QJL_HeapGetLastResult(), 1);
}

TEST_F(Heap, ATailBlockIsClearedAndCarriesItsHeader) {
  QJL_HeapCreateChild(1, 4, 0x8000);
  u8 *head = (u8 *)QJL_HeapAllocate(4, 32, FALSE, "heap_test.cpp", 10);
  // 0x8004 is heap 4 with the tail bit, which the header does not keep. The heap is about 0x10000
  // bytes after doubling, so a block at its tail lies more than 0x8000 past the head one.
  u8 *tail = (u8 *)QJL_HeapAllocate(0x8004, 32, TRUE, "heap_test.cpp", 11);
  EXPECT_GT(tail, head + 0x8000);
  EXPECT_EQ((uintptr_t)tail % 8, 0u);
  EXPECT_EQ(HeapHeaderOf(tail)->heapId, 4);
  EXPECT_EQ(HeapHeaderOf(tail)->mark, HEAP_MARK_USED);
  EXPECT_EQ(HeapHeaderOf(tail)->line, 11);
  EXPECT_STREQ(QJL_HeapGetBlockDebugInfoPtr(tail), "heap_test.cpp");
  u8 zero[32] = {};
  EXPECT_EQ(std::memcmp(tail, zero, 32), 0);
  EXPECT_EQ(QJL_HeapGetAllocationCount(4), 2);
}

TEST_F(Heap, RefusedFreesChangeNothing) {
  void *a = QJL_HeapAllocate(0, 32, FALSE, "a", 1);
  void *b = QJL_HeapAllocate(0, 32, FALSE, "b", 2);
  ASSERT_TRUE(QJL_HeapFree(a));
  // Taken after the good free, so the comparison below covers the refused ones alone.
  u32 freeBytes = QJL_HeapGetFreeSizeCore(0);
  // The second free reads the header the first left.
  QzOpen(HeapHeaderOf(a), a);
  EXPECT_FALSE(QJL_HeapFree(a));
  EXPECT_EQ(QJL_HeapGetLastResult(), 1);
  EXPECT_FALSE(QJL_HeapFree(nullptr));
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), 1);
  EXPECT_EQ(QJL_HeapGetFreeSizeCore(0), freeBytes);
  EXPECT_TRUE(QJL_HeapFree(b));
}

TEST_F(Heap, NamesAreKeptToEighteenBytesAndJudgedForTheDump) {
  const char twenty[] = "abcdefghijklmnopq.cc";
  void *b = QJL_HeapAllocate(0, 8, FALSE, twenty, 77);
  EXPECT_EQ(std::memcmp(HeapHeaderOf(b)->file, twenty, 18), 0);
  EXPECT_EQ(HeapHeaderOf(b)->line, 77);
  // A name shorter than 18 needs a dot, one that fills all 18 does not, and a control character
  // refuses it. The copy is made even when the name is refused.
  struct {
    const char *name;
    BOOL accepted;
    const char *copy;
  } cases[] = {
      {"", FALSE, ""},
      {"main.c", TRUE, "main.c"},
      {"nodot", FALSE, "nodot"},
      {"abcdefghijklmnopqr", TRUE, "abcdefghijklmnopqr"},  // 18 without a dot
      {"abcdefghijklmnopq.cc", TRUE, "abcdefghijklmnopq."},
      {"tab\there.c", FALSE, "tab\there.c"},
  };
  for (auto &c : cases) {
    char out[19];
    EXPECT_EQ(QJL_HeapDebugCopyFileName(out, c.name), c.accepted) << c.name;
    EXPECT_STREQ(out, c.copy);
  }
  // The dump writes the block's record: its name padded to 18.
  CaptureStderr();
  QJL_HeapDumpOnFailure(0);
  std::string err = CapturedStderr();
  EXPECT_NE(err.find("exit(1)"), std::string::npos) << err;
  EXPECT_NE(err.find("exit(0)"), std::string::npos) << err;
  EXPECT_EQ(sHeapDumpRecord.line, 77u);
  EXPECT_STREQ(sHeapDumpRecord.name, "abcdefghijklmnopq.");
}

TEST_F(Heap, TheStops) {
  // Doubled to 0x2000 bytes, so the 0x10000 asked of heap 7 below cannot fit. The wrapping size
  // fails differently: 0xFFFFFFE0 plus the 32-byte header is 0 in 32 bits, which would look like a
  // tiny request.
  QJL_HeapCreateChild(1, 7, 0x1000);
  struct {
    const char *what;
    void (*call)();
  } cases[] = {
      {"a child number in use", [] { QJL_HeapCreateChild(1, 7, 0x100); }},
      {"a parent without a heap", [] { QJL_HeapCreateChild(30, 31, 0x100); }},
      {"a root number in use", [] { static u8 m[0x400]; QJL_HeapCreateRoot(m, sizeof m, 0); }},
      {"deleting a heap of the table", [] { QJL_HeapDelete(1); }},
      {"deleting no heap", [] { QJL_HeapDelete(50); }},
      {"a block the heap cannot give", [] { QJL_HeapAllocate(7, 0x10000, FALSE, "x", 1); }},
      {"a size whose header wraps", [] { QJL_HeapAllocate(0, 0xFFFFFFE0u, FALSE, "x", 1); }},
      {"an allocation on no heap", [] { QJL_HeapAllocate(60, 8, FALSE, "x", 1); }},
      {"an allocator over no heap", [] { FndAllocator a; QJL_HeapCreateAllocator(&a, 60, 4); }},
      {"the free size of no heap", [] { QJL_HeapGetFreeSize(60); }},
      {"a fast heap too big", [] { QJL_HeapDTCMInit(12161); }},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    CaptureStderr();
    EXPECT_STOPS(c.call());
    EXPECT_NE(CapturedStderr().find("qzport: heap"), std::string::npos);
  }
  // A refused delete keeps its heap, and the wrapped size failed as "no block".
  EXPECT_TRUE(QJL_HeapStatusValidate(1));
  // The core call returns null with a result code where QJL_HeapAllocate stops.
  EXPECT_EQ(QJL_HeapAllocateCore(0, 0xFFFFFFE0u), nullptr);
  EXPECT_EQ(QJL_HeapGetLastResult(), 3);
  EXPECT_EQ(QJL_HeapGetAllocationCount(200), 0xFFFF);
}

TEST_F(Heap, TheTwentyFifthExtraHeapStops) {
  // Ids 2 to 25 use up the 24 extra records. At 0x200 bytes each they take little of root 1, so
  // the next create stops for want of a record, not of memory.
  for (u16 n = 0; n < 24; n++) QJL_HeapCreateChild(1, (HeapID)(2 + n), 0x100);
  EXPECT_STOPS(QJL_HeapCreateChild(1, 100, 0x100));
  EXPECT_EQ(QJL_HeapGetLastResult(), 4);
}

TEST_F(Heap, ARootTheArenaCannotGiveStopsWithOneLine) {
  OS_InitArena();
  PortArena_Init();
  // 0x40000000 doubled is 2147483648, the figure in the message. Root 0 is small enough to
  // succeed, so the line names heap 1.
  const HEAP_SETUP huge[ROOT_HEAPS] = {{0x1000, 0}, {0x40000000, 0}};
  CaptureStderr();
  EXPECT_STOPS(QJL_MemInit(huge, 2, 173, 0));
  std::string err = CapturedStderr();
  EXPECT_NE(err.find("qzport: heap 1: needs 2147483648 bytes, the main arena has "), std::string::npos) << err;
}

TEST_F(Heap, BlocksOfADeletedHeapCannotBeFreedIntoItsSuccessor) {
  QJL_HeapCreateChild(1, 7, 0x1000);
  void *stale[3];
  for (auto &p : stale) p = QJL_HeapAllocate(7, 16, FALSE, "x", 1);
  CaptureStderr();
  QJL_HeapDelete(7);
  std::string err = CapturedStderr();
  EXPECT_NE(err.find("exit(1)"), std::string::npos) << err;
  EXPECT_FALSE(QJL_HeapStatusValidate(7));
  // The number is taken again, over the same memory; its block lies apart
  // from the stale ones.
  QJL_HeapCreateChild(1, 7, 0x1000);
  // Taken from the tail so that its header does not overwrite the stale ones at the head, which
  // must still be readable for the frees below.
  void *fresh = QJL_HeapAllocate(7 | HEAPID_TAIL, 16, FALSE, "y", 2);
  u32 freeBytes = QJL_HeapGetFreeSizeCore(7);
  for (auto p : stale) {
    QzOpen(HeapHeaderOf(p), p);  // read as the delete left it
    EXPECT_FALSE(QJL_HeapFree(p));
  }
  // Only the fresh block is counted; a stale free that went through would have lowered this.
  EXPECT_EQ(QJL_HeapGetAllocationCount(7), 1);
  EXPECT_EQ(QJL_HeapGetFreeSizeCore(7), freeBytes);
  EXPECT_TRUE(QJL_HeapFree(fresh));
}

TEST_F(Heap, AShrinkWithNothingToGiveBackChangesNothing) {
  // A live block right behind: 4 bytes are too few to make a free block.
  void *b = QJL_HeapAllocate(0, 64, FALSE, "x", 1);
  void *next = QJL_HeapAllocate(0, 64, FALSE, "x", 2);
  u32 had = QVS_FndGetSizeForMBlockExpHeap(HeapHeaderOf(b));
  QJL_HeapResize(b, 60);
  EXPECT_EQ(QJL_HeapGetLastResult(), 5);
  EXPECT_EQ(QVS_FndGetSizeForMBlockExpHeap(HeapHeaderOf(b)), had);
  // Growing needs free room behind the block.
  QJL_HeapResize(b, 0x200);
  EXPECT_EQ(QJL_HeapGetLastResult(), 4);
  QJL_HeapFree(b);
  // Nothing live lies behind this block, so it can grow in place, and the result is 0 for success.
  QJL_HeapResize(next, 0x200);
  EXPECT_EQ(QJL_HeapGetLastResult(), 0);
  // The measured size includes the 32-byte header, so 0x200 usable bytes need at least 0x220.
  EXPECT_GE(QVS_FndGetSizeForMBlockExpHeap(HeapHeaderOf(next)), 0x200u + 32);
}

TEST_F(Heap, TheFastHeapLiesInTheHostBlock) {
  QJL_HeapDTCMInit(8192);
  u8 *start = (u8 *)PortArena_Dtcm();
  u8 *b = (u8 *)QJL_HeapDTCMAllocate(100);
  ASSERT_NE(b, nullptr);
  EXPECT_GE(b, start);
  EXPECT_LT(b + 100, start + 0x3000);
  EXPECT_EQ(_freeBlkFromDTCM(b), 1);
  // The heap is empty again, so 9000 fails on size alone against 8192. This heap returns null
  // where the ordinary allocator stops.
  EXPECT_EQ(QJL_HeapDTCMAllocate(9000), nullptr);
}

} // namespace
