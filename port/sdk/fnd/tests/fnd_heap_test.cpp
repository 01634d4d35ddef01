/*
 * Checks the expandable, frame and unit heaps and the allocator wrappers over them by making small
 * heaps in host buffers and comparing addresses, sizes and lists with values worked out from the
 * header sizes. The fixture fills its buffers with 0xEE, so memory that reads as zero must have
 * been cleared by the heap code. Block headers and free lists are read straight from memory, which
 * ties the numbers to the current struct layouts. A linker wrap notes the ranges released on a
 * free in a global list, which a test has to empty before it counts entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "fnd/fnd_allocator.h"
#include "fnd_testing.h"
#include "fnd/fnd_unitheap.h"
#include "host/host_services.h"

// The wrappers release the 2D copies of a block before freeing it (linked
// with --wrap=WIN_G2dFreeUnpacked).
namespace {
// Shared by the whole run and filled by frees in other tests too, so a test clears it just before
// the free it wants to count.
std::vector<std::pair<const void *, const void *>> gReleased;
}
// C linkage keeps the name in the form the wrap option looks for. The real function is not called;
// the range is just noted.
extern "C" void __wrap_WIN_G2dFreeUnpacked(const void *start, const void *end) { gReleased.push_back({start, end}); }

namespace {

// 112 bytes here, with HDR 24; sums in the tests such as 136 = 112 + 24 rest on these two sizes.
constexpr u32 HEADS = sizeof(FndExpHeap);
constexpr u32 HDR = sizeof(FndMemBlock);

bool AllZero(const void *p, u32 n) {
  const u8 *b = (const u8 *)p;
  return std::all_of(b, b + n, [](u8 v) { return v == 0; });
}

using ExpHeap = FndHeapTest;

// A heap needs its heads, one block header and at least 4 bytes of memory: 112 + 24 + 4 = 140.
// With 136 bytes the block would be empty, so creation returns null.
TEST_F(ExpHeap, CreationNeedsRoomForHeadsAndOneBlock) {
  u8 *buf = Buffer(256);
  EXPECT_EQ(QVS_FndCreateExpHeapEx(buf, 136, 0), nullptr);
  // An address off by one: bounds round inwards to 4.
  EXPECT_EQ(QVS_FndCreateExpHeapEx(buf + 1, 140, 0), nullptr);
  // From buf + 1 the start rounds up to buf + 4 and the end down to buf + 140, which leaves 136
  // bytes; from the aligned address all 140 count.
  FndHeapHandle h = Keep(QVS_FndCreateExpHeapEx(buf, 140, 0));
  ASSERT_EQ((u8 *)h, buf);
  EXPECT_EQ(h->signature, FND_EXPHEAP_SIGNATURE);
  EXPECT_EQ(h->heapStart, buf + HEADS);
  EXPECT_EQ(h->heapEnd, buf + 140);
  auto blocks = FreeBlocks(h);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0]->size, 4u);
  EXPECT_EQ(QVS_FndGetTotalFreeSizeForExpHeap(h), 4u);
}

TEST_F(ExpHeap, SmallRequestsAndAbsorbedBackParts) {
  // One free block of exactly 200 bytes, so the remainder of a request can be chosen to the byte.
  FndHeapHandle h = Exp(HEADS + HDR + 200);
  // A request for 0 bytes still gets the minimum of 4.
  void *p = QVS_FndAllocFromExpHeapEx(h, 0, 4);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(QVS_FndGetSizeForMBlockExpHeap(p), 4u);
  QVS_FndFreeToExpHeap(h, p);

  // 200 - 176 leaves 24 bytes: too few for a free block, so the block takes
  // them and the wrapper clears them too.
  p = QVS_FndAllocFromExpHeapEx(h, 173, 4);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(QVS_FndGetSizeForMBlockExpHeap(p), 200u);
  EXPECT_TRUE(AllZero(p, 200));
  EXPECT_TRUE(FreeBlocks(h).empty());
  // The absorbed bytes left no free block, so even 4 bytes fail. The free below gives back 200
  // bytes, not 176.
  EXPECT_EQ(QVS_FndAllocFromExpHeapEx(h, 4, 4), nullptr);
  QVS_FndFreeToExpHeap(h, p);
  ASSERT_EQ(FreeBlocks(h).size(), 1u);
  EXPECT_EQ(FreeBlocks(h)[0]->size, 200u);
}

TEST_F(ExpHeap, AlignmentGapBecomesThePadAndReturnsWithTheBlock) {
  FndHeapHandle h = Exp(4096);
  u32 before = QVS_FndGetTotalFreeSizeForExpHeap(h);
  // The area starts 112 bytes into a 64-aligned buffer: the first block's
  // memory is at 136, and 64-byte alignment leaves a gap of 56 (a free block);
  // 16-byte alignment leaves 8, a pad.
  void *p = QVS_FndAllocFromExpHeapEx(h, 40, 16);
  // Where the first block's memory would be without padding. From 136 the next multiple of 16 is
  // 144, so pad is 8 here.
  uintptr_t m = (uintptr_t)h->heapStart + HDR;
  EXPECT_EQ((uintptr_t)p, (m + 15) & ~(uintptr_t)15);
  u32 pad = (u32)((uintptr_t)p - m);
  ASSERT_GT(pad, 0u);
  // The pad sits in bits 8 to 14 of the attribute. Freeing needs it to find where the region
  // began, 8 bytes before the block's header.
  EXPECT_EQ((Block(p)->attribute >> 8) & 0x7F, pad);
  EXPECT_EQ(FreeBlocks(h).size(), 1u);
  QVS_FndFreeToExpHeap(h, p);
  EXPECT_EQ(QVS_FndGetTotalFreeSizeForExpHeap(h), before);
  ASSERT_EQ(FreeBlocks(h).size(), 1u);
  EXPECT_EQ((void *)FreeBlocks(h)[0], h->heapStart);

  // From 136 to 192 are 56 bytes, enough for a 24-byte header and 32 bytes of memory, so the gap
  // joins the free list beside the rest behind q.
  void *q = QVS_FndAllocFromExpHeapEx(h, 40, 64);
  EXPECT_EQ((uintptr_t)q % 64, 0u);
  EXPECT_EQ(Block(q)->attribute & 0x7F00, 0);  // the gap became a free block
  EXPECT_EQ(FreeBlocks(h).size(), 2u);
}

TEST_F(ExpHeap, FreeingNeighboursInEitherOrderMergesThem) {
  // Lower block first tests merging with the free block below; the other order tests merging with
  // the one above.
  for (bool lowerFirst : {true, false}) {
    FndHeapHandle h = Exp(1024);
    u32 before = QVS_FndGetTotalFreeSizeForExpHeap(h);
    void *a = QVS_FndAllocFromExpHeapEx(h, 64, 4);
    void *b = QVS_FndAllocFromExpHeapEx(h, 64, 4);
    // Stays allocated for now, to keep the merged pair apart from the free rest of the heap.
    void *c = QVS_FndAllocFromExpHeapEx(h, 64, 4);
    QVS_FndFreeToExpHeap(h, lowerFirst ? a : b);
    QVS_FndFreeToExpHeap(h, lowerFirst ? b : a);
    auto blocks = FreeBlocks(h);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ((void *)blocks[0], (void *)Block(a));
    // The header of b becomes memory of the merged block: 64 + 24 + 64 = 152.
    EXPECT_EQ(blocks[0]->size, 64u + HDR + 64u);
    // There is now a free block on both sides of c, and this one free has to join all three.
    QVS_FndFreeToExpHeap(h, c);
    ASSERT_EQ(FreeBlocks(h).size(), 1u);
    EXPECT_EQ(QVS_FndGetTotalFreeSizeForExpHeap(h), before);
  }
}

TEST_F(ExpHeap, NearestSizeModePicksTheClosestBlock) {
  FndHeapHandle h = Exp(2048);
  void *big = QVS_FndAllocFromExpHeapEx(h, 100, 4);
  // The two 16-byte blocks stay allocated, so the freed blocks cannot merge with each other or
  // with the rest.
  QVS_FndAllocFromExpHeapEx(h, 16, 4);
  void *fit = QVS_FndAllocFromExpHeapEx(h, 64, 4);
  QVS_FndAllocFromExpHeapEx(h, 16, 4);
  QVS_FndFreeToExpHeap(h, big);
  QVS_FndFreeToExpHeap(h, fit);

  EXPECT_EQ(QVS_FndSetAllocModeForExpHeap(h, FND_EXPHEAP_ALLOC_MODE_NEAR), FND_EXPHEAP_ALLOC_MODE_FIRST);
  void *p = QVS_FndAllocFromExpHeapEx(h, 64, 4);
  // The free blocks hold 100, 64 and the long rest; the exact 64 wins although the 100 lies lower.
  EXPECT_EQ(p, fit);
  QVS_FndFreeToExpHeap(h, p);
  EXPECT_EQ(QVS_FndSetAllocModeForExpHeap(h, 0x0002), FND_EXPHEAP_ALLOC_MODE_NEAR);  // bit 0 only
  // With bit 0 clear the mode is first fit again, and the first block that can hold 64 is the one
  // of 100.
  EXPECT_EQ(QVS_FndAllocFromExpHeapEx(h, 64, 4), big);
}

TEST_F(ExpHeap, TailAllocationsTakeTheHighEnd) {
  FndHeapHandle h = Exp(1024);
  // A negative alignment asks for the high end. With the heap's end at offset 1024 the address is
  // 1024 - 40 = 984, rounded down to 960.
  void *p = QVS_FndAllocFromExpHeapEx(h, 40, -32);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ((uintptr_t)p % 32, 0u);
  EXPECT_LE((u8 *)p + 40, (u8 *)h->heapEnd);
  // One step of 32 higher would run past the end: 960 + 32 + 40 = 1032.
  EXPECT_GT((u8 *)p + 40 + 32, (u8 *)h->heapEnd);
  EXPECT_TRUE(Block(p)->attribute & 0x8000);
  // Uses the recorded size because the block may have absorbed bytes beyond the 40 asked for.
  EXPECT_TRUE(AllZero(p, QVS_FndGetSizeForMBlockExpHeap(p)));
}

TEST_F(ExpHeap, ResizeGrowsIntoFreeSpaceOnly) {
  FndHeapHandle h = Exp(1024);
  void *a = QVS_FndAllocFromExpHeapEx(h, 64, 4);
  void *b = QVS_FndAllocFromExpHeapEx(h, 64, 4);
  // 0 is the failure result, and the block keeps its old size.
  EXPECT_EQ(QVS_FndResizeForMBlockExpHeap(h, a, 128), 0u);  // b is in the way
  EXPECT_EQ(QVS_FndGetSizeForMBlockExpHeap(a), 64u);
  EXPECT_EQ(QVS_FndResizeForMBlockExpHeap(h, a, 60), 64u);  // 4 bytes cannot be a free block
  EXPECT_EQ(QVS_FndResizeForMBlockExpHeap(h, a, 64), 64u);

  std::memset(b, 0x77, 64);
  u32 size = QVS_FndResizeForMBlockExpHeap(h, b, 200);
  EXPECT_EQ(size, 200u);
  EXPECT_EQ(((u8 *)b)[63], 0x77);
  EXPECT_TRUE(AllZero((u8 *)b + 64, 136));  // the wrapper clears what was added
  // Cutting at 100 puts a free header at b + 100, which merges with the free space behind it, so
  // one free block remains.
  EXPECT_EQ(QVS_FndResizeForMBlockExpHeap(h, b, 100), 100u);
  auto blocks = FreeBlocks(h);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ((u8 *)blocks[0], (u8 *)b + 100);
  // Growing to the end of the heap takes a remainder under a header too.
  u32 rest = blocks[0]->size;
  // b starts at offset 224 and the free header at 324, so rest is 1024 - 348 = 676. Asking for 780
  // would leave 20 bytes, less than a 24-byte header, so b gets 800 and reaches the end.
  EXPECT_EQ(QVS_FndResizeForMBlockExpHeap(h, b, 100 + HDR + rest - 20), 100 + HDR + rest);
  EXPECT_TRUE(FreeBlocks(h).empty());
}

TEST_F(ExpHeap, QueriesVisitorsAndGroups) {
  FndHeapHandle h = Exp(1024);
  // Setting the ID returns the previous one, here the initial 0. The heap keeps 16 bits but a
  // block keeps the low 8, so 0x1234 becomes 0x34.
  EXPECT_EQ(QVS_FndSetGroupIDForExpHeap(h, 0x1234), 0);
  void *a = QVS_FndAllocFromExpHeapEx(h, 32, 4);
  EXPECT_EQ(QVS_FndSetGroupIDForExpHeap(h, 7), 0x1234);
  void *b = QVS_FndAllocFromExpHeapEx(h, 32, 4);
  void *c = QVS_FndAllocFromExpHeapEx(h, 32, -4);
  EXPECT_EQ(QVS_FndGetGroupIDForMBlockExpHeap(a), 0x34);
  EXPECT_EQ(QVS_FndGetGroupIDForMBlockExpHeap(b), 7);

  // Static so that the lambda can use it without a capture, which would stop it from converting to
  // a function pointer.
  static std::vector<void *> seen;
  seen.clear();
  QVS_FndVisitAllocatedForExpHeap(
      h,
      [](void *mem, FndHeapHandle heap, u32 param) {
        seen.push_back(mem);
        // Frees the block being visited, so the walk must already know the next one when it calls
        // back.
        if (param == 1) QVS_FndFreeToExpHeap(heap, mem);
      },
      1);
  EXPECT_EQ(seen, (std::vector<void *>{a, b, c}));
  EXPECT_EQ(FreeBlocks(h).size(), 1u);

  u32 total = QVS_FndGetTotalFreeSizeForExpHeap(h);
  EXPECT_EQ(QVS_FndGetAllocatableSizeForExpHeapEx(h, 4), total);
  // The buffer is 64-aligned but may not be 256-aligned, so the loss can differ between runs.
  // Block memory starts at offset 136, which is no multiple of 64, so some loss is certain. The
  // test checks the limit itself: aligned fits, 4 bytes more do not.
  u32 aligned = QVS_FndGetAllocatableSizeForExpHeapEx(h, -256);
  EXPECT_LT(aligned, total);
  void *p = QVS_FndAllocFromExpHeapEx(h, aligned, 256);
  EXPECT_NE(p, nullptr);
  EXPECT_EQ(QVS_FndAllocFromExpHeapEx(h, aligned + 4, 256), nullptr);
}

TEST_F(ExpHeap, WrappersClearAndReleaseWhatTheyHandOut) {
  FndHeapHandle h = Exp(1024);
  void *lib = QVS_FndAllocFromExpHeapEx_qvs(h, 32, 4);
  EXPECT_FALSE(AllZero(lib, 32));  // the library alone leaves the old bytes
  // Dirties the bytes again, so the next check shows that the wrapper cleared them.
  std::memset(lib, 0xEE, 32);
  QVS_FndFreeToExpHeap_qvs(h, lib);
  void *p = QVS_FndAllocFromExpHeapEx(h, 32, 4);
  EXPECT_TRUE(AllZero(p, 32));
  gReleased.clear();
  QVS_FndFreeToExpHeap(h, p);
  ASSERT_EQ(gReleased.size(), 1u);
  EXPECT_EQ(gReleased[0].first, p);
  // The end is exclusive, one past the last of the 32 bytes.
  EXPECT_EQ(gReleased[0].second, (u8 *)p + 32);
  EXPECT_EQ(PORT_HeapCheckLevel, 0);  // QZPORT_HEAPCHECK is not set here

  // With the clear option the library clears the whole region itself.
  FndHeapHandle c = Exp(1024, FND_HEAP_OPT_CLEAR);
  void *q = QVS_FndAllocFromExpHeapEx_qvs(c, 32, 64);
  EXPECT_TRUE(AllZero(q, 32));
}

TEST_F(ExpHeap, HeapsInsideBlocksAreChildren) {
  FndHeapHandle outer = Exp(4096);
  void *block = QVS_FndAllocFromExpHeapEx(outer, 1024, 4);
  FndHeapHandle inner = Keep(QVS_FndCreateExpHeapEx(block, 1024, 0));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(outer->childList.headObject, inner);
  EXPECT_EQ(outer->childList.numObjects, 1);
  void *innerBlock = QVS_FndAllocFromExpHeapEx(inner, 256, 4);
  // A new heap hangs under the innermost heap that holds its memory: this one goes under inner,
  // although outer covers its address too.
  FndHeapHandle grandchild = Keep(QVS_FndCreateFrmHeapEx(innerBlock, 256, 0));
  EXPECT_EQ(inner->childList.headObject, grandchild);

  // Destroying does not descend: the child list is kept and inner keeps its signature. The
  // signatures are zeroed afterwards because TearDown picks the destroy call by them and skips
  // other values.
  QVS_FndDestroyExpHeap(outer);
  EXPECT_EQ(outer->childList.headObject, inner);  // the children stay with it
  EXPECT_EQ(inner->signature, FND_EXPHEAP_SIGNATURE);
  // The three are out of the tree now: the end of the test leaves them alone.
  outer->signature = inner->signature = grandchild->signature = 0;
}

using FrmHeap = FndHeapTest;

TEST_F(FrmHeap, BothEndsAndSavedStates) {
  // The heads of a frame heap take 96 bytes, so 95 cannot hold even them.
  EXPECT_EQ(QVS_FndCreateFrmHeapEx(Buffer(128), 95, 0), nullptr);
  FndHeapHandle h = Frm(96 + 256, FND_HEAP_OPT_CLEAR);
  ASSERT_NE(h, nullptr);
  u8 *start = (u8 *)h->heapStart, *end = (u8 *)h->heapEnd;
  EXPECT_EQ(start, (u8 *)h + 96);

  void *a = QVS_FndAllocFromFrmHeapEx(h, 0, 4);
  EXPECT_EQ(a, start);
  void *b = QVS_FndAllocFromFrmHeapEx(h, 10, 16);
  EXPECT_EQ((uintptr_t)b % 16, 0u);
  // The clear covers the alignment gap before b as well as its 10 bytes, which round up to 12.
  EXPECT_TRUE(AllZero(start, (u32)((u8 *)b + 12 - start)));
  void *t = QVS_FndAllocFromFrmHeapEx(h, 20, -16);
  EXPECT_EQ((uintptr_t)t % 16, 0u);
  // At the tail the gap lies above the block: 352 - 20 = 332 rounds down to 320, and the 12 bytes
  // behind the block are cleared with it.
  EXPECT_TRUE(AllZero(t, (u32)(end - (u8 *)t)));

  // A saved state is stored in the heap itself, at the head, so afterA lies behind its record.
  ASSERT_EQ(QVS_FndRecordStateForFrmHeap(h, 'A'), 1);
  void *afterA = ((FndFrmHeap *)h)->frm.headAllocator;
  QVS_FndAllocFromFrmHeapEx(h, 32, 4);
  ASSERT_EQ(QVS_FndRecordStateForFrmHeap(h, 'B'), 1);
  QVS_FndAllocFromFrmHeapEx(h, 32, -4);
  void *head = ((FndFrmHeap *)h)->frm.headAllocator, *tail = ((FndFrmHeap *)h)->frm.tailAllocator;

  EXPECT_EQ(QVS_FndFreeByStateToFrmHeap(h, 'Z'), 0);  // unknown tag: nothing changes
  EXPECT_EQ(((FndFrmHeap *)h)->frm.headAllocator, head);
  EXPECT_EQ(((FndFrmHeap *)h)->frm.tailAllocator, tail);
  EXPECT_EQ(QVS_FndFreeByStateToFrmHeap(h, 0), 1);  // the newest, B
  // B was saved before the last tail allocation, so going back to it moves the tail.
  EXPECT_NE(((FndFrmHeap *)h)->frm.tailAllocator, tail);
  EXPECT_EQ(QVS_FndFreeByStateToFrmHeap(h, 'A'), 1);
  // Going back to A drops its record too, so the head ends one record below afterA.
  EXPECT_EQ((u8 *)((FndFrmHeap *)h)->frm.headAllocator + 0, (u8 *)afterA - sizeof(FndFrmState));
  EXPECT_EQ(QVS_FndFreeByStateToFrmHeap(h, 0), 0);

  EXPECT_EQ(QVS_FndAllocFromFrmHeapEx(h, 1024, 4), nullptr);
  QVS_FndFreeToFrmHeap(h, FND_FRMHEAP_FREE_HEAD | FND_FRMHEAP_FREE_TAIL);
  EXPECT_EQ(((FndFrmHeap *)h)->frm.headAllocator, start);
  EXPECT_EQ(((FndFrmHeap *)h)->frm.tailAllocator, end);
  EXPECT_NE(QVS_FndAllocFromFrmHeapEx(h, 256, 4), nullptr);
  EXPECT_EQ(QVS_FndRecordStateForFrmHeap(h, 'C'), 0);  // no room for a state
}

TEST_F(FrmHeap, FreeingTheTailMovesTheSavedTails) {
  FndHeapHandle h = Frm(96 + 256);
  QVS_FndAllocFromFrmHeapEx(h, 32, -4);
  QVS_FndRecordStateForFrmHeap(h, 1);
  // State 1 holds a tail 32 bytes below the end. Freeing the tail must raise that saved value to
  // the end, or going back to the state would mark freed space as used.
  QVS_FndFreeToFrmHeap(h, FND_FRMHEAP_FREE_TAIL);
  QVS_FndAllocFromFrmHeapEx(h, 64, -4);
  QVS_FndFreeByStateToFrmHeap(h, 1);
  EXPECT_EQ(((FndFrmHeap *)h)->frm.tailAllocator, h->heapEnd);
}

TEST(UnitHeap, UnitsComeAndGoAtTheFront) {
  alignas(8) static u8 area[4 * 32];
  FndUnitHeap heap = {};
  heap.head.attribute = FND_HEAP_OPT_CLEAR;
  heap.unit.unitSize = 32;
  // A freed unit goes to the front of the chain, so freeing from 3 down to 0 leaves unit 0 first.
  // This builds the heap without a create call.
  for (int i = 3; i >= 0; i--) QVS_FndFreeToUnitHeap(&heap.head, area + 32 * i);
  // The first 8 bytes of a free unit lead to the next one and must stay intact.
  std::memset(area + 32 + 8, 0xEE, 24);  // past the chain link
  EXPECT_EQ(QVS_FndGetMemBlockSizeForUnitHeap(&heap.head), 32u);
  EXPECT_EQ(QVS_FndAllocFromUnitHeap(&heap.head), area);
  void *u = QVS_FndAllocFromUnitHeap(&heap.head);
  EXPECT_EQ(u, area + 32);
  EXPECT_TRUE(AllZero(u, 32));
  QVS_FndFreeToUnitHeap(&heap.head, area);
  EXPECT_EQ(QVS_FndAllocFromUnitHeap(&heap.head), area);

  FndAllocator a = {&QVSi_FndUnitHeapAllocatorFuncs, &heap.head, 0, 0};
  // One byte above the unit size is refused although units 2 and 3 are free.
  EXPECT_EQ(QVS_FndAllocFromAllocator(&a, 33), nullptr);
  void *v = QVS_FndAllocFromAllocator(&a, 32);
  EXPECT_EQ(v, area + 64);
  QVS_FndFreeToAllocator(&a, v);
  EXPECT_EQ(heap.unit.freeUnits, v);
  // Takes units 2 and 3, so the last request finds the chain empty.
  QVS_FndAllocFromUnitHeap(&heap.head);
  QVS_FndAllocFromUnitHeap(&heap.head);
  EXPECT_EQ(QVS_FndAllocFromUnitHeap(&heap.head), nullptr);
}

using Allocators = FndHeapTest;

TEST_F(Allocators, ExpAndFrameHeapPairs) {
  FndHeapHandle h = Exp(1024);
  FndAllocator a;
  // The third argument becomes heapParam1, the alignment used when this allocator allocates.
  QVS_FndInitAllocatorForExpHeap(&a, h, 64);
  EXPECT_EQ(a.heapParam1, 64u);
  EXPECT_EQ(a.heapParam2, 0u);
  void *p = QVS_FndAllocFromAllocator(&a, 48);
  EXPECT_EQ((uintptr_t)p % 64, 0u);
  EXPECT_TRUE(AllZero(p, 48));
  QVS_FndFreeToAllocator(&a, p);
  EXPECT_EQ(FreeBlocks(h).size(), 1u);

  FndHeapHandle f = Frm(96 + 128);
  FndAllocator fa = {&QVSi_FndFrameHeapAllocatorFuncs, f, 16, 0};
  // heapParam1 is the alignment here too. Freeing through this allocator leaves the head where it
  // was, so the space has to come back through the frame heap itself.
  void *q = QVS_FndAllocFromAllocator(&fa, 8);
  EXPECT_EQ((uintptr_t)q % 16, 0u);
  void *head = ((FndFrmHeap *)f)->frm.headAllocator;
  QVS_FndFreeToAllocator(&fa, q);  // frees nothing
  EXPECT_EQ(((FndFrmHeap *)f)->frm.headAllocator, head);
}

}  // namespace
