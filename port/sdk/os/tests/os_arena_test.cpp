/*
 * Exercises the arena bounds and the heap allocator built on them, over simulated main memory.
 * SetUp puts the arena and heap state back to its start and calls OS_InitArena; the Heap helper
 * then lays heap information at the low bound and makes a heap behind it. The expected sums rest
 * on two sizes: cells are multiples of 32 bytes with a 32-byte header, and the smallest is 64
 * bytes. OS_CheckHeap is the main measure: it returns the free bytes less one header per free
 * cell, or -1 on a fault.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "os/os_arena.h"
#include "hw/sim_hw.h"
#include "testsupport/capture.h"

namespace {

u8 *Main(u32 offset) { return s_HW_MAIN_MEM + offset; }

class OsArena : public testing::Test {
 protected:
  void SetUp() override {
    // OS_InitArena leaves the bounds alone once this flag is set, so it must be 0 before the call.
    OSi_Initialized = 0;
    std::memset(&s_HW_ARENA_INFO_BUF, 0, sizeof s_HW_ARENA_INFO_BUF);
    std::memset(OSiHeapInfo, 0, sizeof OSiHeapInfo);
    OSi_ExtraHeapArenaId = OSi_ExtraHeapHandle = -1;
    OS_InitArena();
  }

  // Heap information at the low bound of arena 0 with room for 4 heaps; one
  // heap over the next `size` bytes.
  OSHeapHandle Heap(u32 size) {
    u8 *start = (u8 *)OS_InitAlloc(OS_ARENA_MAIN, OS_GetArenaLo(OS_ARENA_MAIN), Main(0x7C0000), 4);
    heapStart_ = start;
    return OS_CreateHeap(OS_ARENA_MAIN, start, start + size);
  }
  u8 *heapStart_ = nullptr;
};

TEST_F(OsArena, InitialBounds) {
  struct {
    int id;
    void *lo, *hi;
  } rows[] = {
      {OS_ARENA_MAIN, Main(0xE3E0), Main(0x7C0000)},
      {OS_ARENA_MAIN_SUBPRIV, s_HW_MAIN_MEM_SUB, s_HW_MAIN_MEM_SUB + 0x3F000},
      {OS_ARENA_MAINEX, nullptr, nullptr},
      {OS_ARENA_SHARED, Main(0x7FF000), Main(0x7FF800 - 0x160 - 0x20)},
      {OS_ARENA_WRAM_MAIN, (void *)0x37F8000, (void *)0x37F8000},
      {OS_ARENA_WRAM_SUB, nullptr, nullptr},
      {OS_ARENA_WRAM_SUBPRIV, s_HW_PRV_WRAM, s_HW_PRV_WRAM + 0x10000},
  };
  OS_InitArena7();
  for (auto &r : rows) {
    EXPECT_EQ(OS_GetArenaLo(r.id), r.lo) << r.id;
    EXPECT_EQ(OS_GetArenaHi(r.id), r.hi) << r.id;
    EXPECT_EQ(OS_GetInitArenaLo(r.id), r.lo) << r.id;
  }
  EXPECT_EQ(OS_GetArenaInfo()->lo[0], Main(0xE3E0));
  // Once only: a moved bound stays until the machine memory is restored.
  OS_SetArenaLo(OS_ARENA_MAIN, Main(0x10000));
  OS_InitArena();
  EXPECT_EQ(OS_GetArenaLo(OS_ARENA_MAIN), Main(0x10000));
}

TEST_F(OsArena, AllocationsMoveTheBounds) {
  EXPECT_EQ(OS_AllocFromArenaLo(OS_ARENA_MAIN, 1, 4), Main(0xE3E0));
  EXPECT_EQ(OS_GetArenaLo(OS_ARENA_MAIN), Main(0xE3E8));
  // The low bound rounds up to 0xE400; 16 bytes end at 0xE410, which rounds up to 0xE420 as the
  // new bound.
  EXPECT_EQ(OS_AllocFromArenaLo(OS_ARENA_MAIN, 16, 32), Main(0xE400));
  EXPECT_EQ(OS_GetArenaLo(OS_ARENA_MAIN), Main(0xE420));
  // Going down 100 bytes and then rounding down to a multiple of 32 takes 128 bytes.
  EXPECT_EQ(OS_AllocFromArenaHi(OS_ARENA_MAIN, 100, 32), Main(0x7C0000 - 128));
  EXPECT_EQ(OS_GetArenaHi(OS_ARENA_MAIN), Main(0x7C0000 - 128));

  EXPECT_EQ(OS_AllocFromArenaLo(OS_ARENA_MAIN, 0x7C0000, 4), nullptr);
  EXPECT_EQ(OS_AllocFromArenaHi(OS_ARENA_MAIN, 0x7C0000, 4), nullptr);
  EXPECT_EQ(OS_GetArenaLo(OS_ARENA_MAIN), Main(0xE420));
  EXPECT_EQ(OS_GetArenaHi(OS_ARENA_MAIN), Main(0x7C0000 - 128));
  EXPECT_EQ(OS_AllocFromArenaLo(OS_ARENA_WRAM_SUB, 4, 4), nullptr);  // no low bound

  // Arena numbers out of range must change nothing; comparing the whole record would also show a
  // stray write to some other arena's bounds.
  OSArenaInfo before = s_HW_ARENA_INFO_BUF;
  for (int id : {9, 100, -1}) {
    OS_SetArenaLo(id, Main(0));
    OS_SetArenaHi(id, Main(0));
    EXPECT_EQ(OS_GetArenaLo(id), nullptr);
    EXPECT_EQ(OS_GetInitArenaHi(id), nullptr);
    EXPECT_EQ(OS_AllocFromArenaLo(id, 4, 4), nullptr);
  }
  EXPECT_EQ(0, std::memcmp(&before, &s_HW_ARENA_INFO_BUF, sizeof before));
}

TEST_F(OsArena, CellsAreMultiplesOf32WithAHeader) {
  OSHeapHandle h = Heap(4096);
  ASSERT_EQ(h, 0);
  void *one = OS_AllocFromHeap(OS_ARENA_MAIN, h, 1);
  void *more = OS_AllocFromHeap(OS_ARENA_MAIN, h, 33);
  // 1 + 32 header bytes round up to a 64-byte cell with 32 usable; 33 + 32 = 65 rounds up to 96
  // with 64 usable.
  EXPECT_EQ(OS_ReferentSize(OS_ARENA_MAIN, one), 32u);   // a 64-byte cell
  EXPECT_EQ(OS_ReferentSize(OS_ARENA_MAIN, more), 64u);  // 96
  EXPECT_EQ((u8 *)one, heapStart_ + 32);
  // With a last argument of 1 the headers count, 64 + 96 = 160; with 0 they do not, 32 + 64 = 96.
  EXPECT_EQ(OSi_GetTotalAllocSize(OS_ARENA_MAIN, h, 1), 160u);
  EXPECT_EQ(OSi_GetTotalAllocSize(OS_ARENA_MAIN, h, 0), 96u);
  EXPECT_EQ(OS_CheckHeap(OS_ARENA_MAIN, h), 4096 - 160 - 32);

  // Static because the visitor is a lambda without captures, which can be passed as a plain
  // function pointer; cleared because a static outlives a run of the test.
  static std::vector<u32> sizes;
  sizes.clear();
  OS_VisitAllocated(OS_ARENA_MAIN, [](void *, u32 size) { sizes.push_back(size); });
  EXPECT_EQ(sizes, (std::vector<u32>{64, 32}));  // newest first

  // A size near 4 GB must not wrap into a small cell.
  EXPECT_EQ(OS_AllocFromHeap(OS_ARENA_MAIN, h, 0xFFFFFFF0u), nullptr);
}

TEST_F(OsArena, ASmallRemainderStaysWithTheCell) {
  OSHeapHandle h = Heap(96);
  void *p = OS_AllocFromHeap(OS_ARENA_MAIN, h, 32);  // needs 64; 32 left is no cell
  ASSERT_NE(p, nullptr);
  // Cutting 64 off 96 would leave 32, below the 64-byte minimum, so the cell keeps all 96 and
  // offers 64.
  EXPECT_EQ(OS_ReferentSize(OS_ARENA_MAIN, p), 64u);
  EXPECT_EQ(OS_GetTotalFreeSize(OS_ARENA_MAIN, h), 0u);
  EXPECT_EQ(OS_AllocFromHeap(OS_ARENA_MAIN, h, 1), nullptr);
}

TEST_F(OsArena, FreedNeighboursMerge) {
  OSHeapHandle h = Heap(4096);
  void *a = OS_AllocFromHeap(OS_ARENA_MAIN, h, 100);
  void *b = OS_AllocFromHeap(OS_ARENA_MAIN, h, 100);
  void *c = OS_AllocFromHeap(OS_ARENA_MAIN, h, 100);
  OS_FreeToHeap(OS_ARENA_MAIN, h, a);
  OS_FreeToHeap(OS_ARENA_MAIN, h, c);  // merges with the rest of the heap
  // 100 + 32 rounds up to a cell of 160. a is free on its own and c has joined the rest: (160 -
  // 32) + (3776 - 32) = 3872, the expected sum.
  EXPECT_EQ(OS_CheckHeap(OS_ARENA_MAIN, h), 4096 - 160 - 2 * 32);
  OS_FreeToHeap(OS_ARENA_MAIN, h, b);
  // b touches free cells on both sides, so the three become one and a single header comes off.
  EXPECT_EQ(OS_CheckHeap(OS_ARENA_MAIN, h), 4096 - 32);
  EXPECT_EQ(OS_GetMaxFreeSize(OS_ARENA_MAIN, h), 4096u - 32);

  OS_AllocFromHeap(OS_ARENA_MAIN, h, 10);
  OS_AllocFromHeap(OS_ARENA_MAIN, h, 10);
  OS_FreeAllToHeap(OS_ARENA_MAIN, h);
  EXPECT_EQ(OS_CheckHeap(OS_ARENA_MAIN, h), 4096 - 32);

  OS_AddToHeap(OS_ARENA_MAIN, h, heapStart_ + 4096, heapStart_ + 8192);  // touches the free cell
  EXPECT_EQ(OS_CheckHeap(OS_ARENA_MAIN, h), 8192 - 32);
}

TEST_F(OsArena, FixedAllocationCutsFreeCellsOnly) {
  OSHeapHandle h = Heap(4096);
  u8 *s = heapStart_;
  void *start = s + 260, *end = s + 500;  // rounds out to [256, 512)
  EXPECT_EQ(OS_AllocFixed(OS_ARENA_MAIN, &start, &end), s + 256);
  EXPECT_EQ(start, s + 256);
  EXPECT_EQ(end, s + 512);
  // The cut leaves two free cells, 0 to 256 and 512 to 4096, so two headers come off.
  EXPECT_EQ(OS_CheckHeap(OS_ARENA_MAIN, h), 4096 - 256 - 2 * 32);

  // A range that reaches within 64 bytes of a cell's end takes the rest of
  // it too, and the bounds widen over it.
  start = s + 3968;
  end = s + 4064;
  EXPECT_EQ(OS_AllocFixed(OS_ARENA_MAIN, &start, &end), s + 3968);
  EXPECT_EQ(end, s + 4096);
  EXPECT_EQ(OS_CheckHeap(OS_ARENA_MAIN, h), 4096 - 256 - 128 - 2 * 32);

  // Over a live block, even one that encloses the range: refused, unchanged.
  void *live = OS_AllocFromHeap(OS_ARENA_MAIN, h, 160);
  // 160 + 32 = 192 bytes come from the 256-byte cell at the front; the 64 left over are just
  // enough for a free cell.
  ASSERT_EQ(live, s + 32);
  s32 free = OS_CheckHeap(OS_ARENA_MAIN, h);
  // Offsets 0 to 192 are live. The first range starts at the block's header, the second lies
  // inside the block, and the third begins in it and runs on into the free 64 bytes.
  for (auto range : {std::pair<u32, u32>{0, 96}, {64, 128}, {160, 256}}) {
    start = s + range.first;
    end = s + range.second;
    EXPECT_EQ(OS_AllocFixed(OS_ARENA_MAIN, &start, &end), nullptr) << range.first;
    EXPECT_EQ(start, s + range.first);
  }
  EXPECT_EQ(OS_CheckHeap(OS_ARENA_MAIN, h), free);
}

TEST_F(OsArena, OneExtraHeapBelowArenaZero) {
  OS_InitAlloc(OS_ARENA_MAIN, OS_GetArenaLo(OS_ARENA_MAIN), Main(0x7C0000), 4);
  OSHeapHandle h = OS_CreateExtraHeap(OS_ARENA_MAIN);
  ASSERT_GE(h, 0);
  EXPECT_EQ(OS_CreateExtraHeap(OS_ARENA_MAIN), -1);
  void *p = OS_AllocFromHeap(OS_ARENA_MAIN, h, 100);
  // The extra heap starts at the bottom of main memory, and the 32-byte header comes first.
  EXPECT_EQ(p, Main(32));
  OS_ClearExtraHeap(OS_ARENA_MAIN, h + 1);  // not the extra heap: nothing
  EXPECT_EQ(OS_ReferentSize(OS_ARENA_MAIN, p), 128u);
  OS_ClearExtraHeap(OS_ARENA_MAIN, h);
  EXPECT_EQ(OS_GetTotalFreeSize(OS_ARENA_MAIN, h), 0x8000u - 32);
  OS_DestroyHeap(OS_ARENA_MAIN, h);
  EXPECT_EQ(OS_CreateExtraHeap(OS_ARENA_MAIN), h);

  // The extra area joins one heap only.
  OSHeapHandle other = OS_CreateHeap(OS_ARENA_MAIN, Main(0x10000), Main(0x11000));
  OS_AddExtraAreaToHeap(OS_ARENA_MAIN, other);
  // The extra area already belongs to h again, so other keeps its own 0x1000 bytes less a header.
  EXPECT_EQ(OS_GetTotalFreeSize(OS_ARENA_MAIN, other), 0x1000u - 32);
}

TEST_F(OsArena, HeapNumbersAndTheCurrentHeap) {
  OSHeapHandle h = Heap(1024);
  EXPECT_EQ(OS_AllocFromHeap(OS_ARENA_MAIN, -1, 4), nullptr);  // no current heap yet
  // Returns the heap that was current before, -1 for none; from here on heap -1 stands for h.
  EXPECT_EQ(OS_SetCurrentHeap(OS_ARENA_MAIN, h), -1);
  void *p = OS_AllocFromHeap(OS_ARENA_MAIN, -1, 4);
  EXPECT_NE(p, nullptr);
  EXPECT_EQ(OS_AllocFromHeap(OS_ARENA_MAIN, 3, 4), nullptr);   // unused descriptor
  EXPECT_EQ(OS_AllocFromHeap(OS_ARENA_MAIN, 40, 4), nullptr);  // no such descriptor
  EXPECT_EQ(OS_AllocFromHeap(9, h, 4), nullptr);
  EXPECT_EQ(OS_AllocFromHeap(OS_ARENA_DTCM, h, 4), nullptr);  // no heap information
  OS_FreeToHeap(9, h, p);
  OS_FreeToHeap(OS_ARENA_MAIN, 40, p);
  OS_AddToHeap(OS_ARENA_MAIN, 40, Main(0x20000), Main(0x21000));
  OS_ClearHeap(OS_ARENA_MAIN, 40, Main(0x20000), Main(0x21000));
  // The calls with a bad arena or heap number changed nothing: the one 64-byte cell is still
  // taken.
  EXPECT_EQ(OS_CheckHeap(OS_ARENA_MAIN, h), 1024 - 64 - 32);
  EXPECT_EQ(OS_SetCurrentHeap(9, h), -1);
  OS_ClearHeap(OS_ARENA_MAIN, h, heapStart_, heapStart_ + 1024);
  EXPECT_EQ(OS_CheckHeap(OS_ARENA_MAIN, -1), 1024 - 32);
}

TEST_F(OsArena, CheckHeapNamesTheFirstFault) {
  auto Check = [](int id, OSHeapHandle heap, std::string *out) {
    CaptureStdout();
    s32 r = OS_CheckHeap(id, heap);
    *out = CapturedStdout();
    return r;
  };
  std::string out;
  EXPECT_EQ(Check(OS_ARENA_MAIN, 0, &out), -1);
  EXPECT_EQ(out, "OS_CheckHeap: Failed heapInfo->heapArray in 907\n");
  OSHeapHandle h = Heap(1024);
  // Room was made for heaps 0 to 3, so 4 is out of range, while 1 has a descriptor that is unused
  // and marked by a negative size.
  EXPECT_EQ(Check(OS_ARENA_MAIN, 4, &out), -1);
  EXPECT_EQ(out, "OS_CheckHeap: Failed 0 <= heap && heap < heapInfo->numHeaps in 908\n");
  EXPECT_EQ(Check(OS_ARENA_MAIN, 1, &out), -1);
  EXPECT_EQ(out, "OS_CheckHeap: Failed 0 <= hd->size in 911\n");

  void *p = OS_AllocFromHeap(OS_ARENA_MAIN, h, 32);
  OSiHeapCell *cell = (OSiHeapCell *)((u8 *)p - 32);
  // The check reports the first fault it meets, so a damaged size is put right before the next
  // kind is tried. 64 + 4 is no multiple of 32.
  cell->size += 4;
  EXPECT_EQ(Check(OS_ARENA_MAIN, h, &out), -1);
  EXPECT_EQ(out, "OS_CheckHeap: Failed OFFSET(cell->size, ALIGNMENT) == 0 in 930\n");
  cell->size -= 4;
  OSiHeapCell *freeCell = OSiHeapInfo[0]->heapArray[h].free;
  freeCell->size = 32;
  EXPECT_EQ(Check(OS_ARENA_MAIN, h, &out), -1);
  EXPECT_EQ(out, "OS_CheckHeap: Failed MINOBJSIZE <= cell->size in 958\n");
  // A valid cell size this time, but 64 + 928 = 992 falls short of the heap's 1024.
  freeCell->size = 1024 - 64 - 32;
  EXPECT_EQ(Check(OS_ARENA_MAIN, h, &out), -1);
  EXPECT_EQ(out, "OS_CheckHeap: Failed total == hd->size in 971\n");
  freeCell->size = 1024 - 64;
  EXPECT_EQ(Check(OS_ARENA_MAIN, h, &out), 1024 - 64 - 32);
  EXPECT_EQ(out, "");
}

TEST_F(OsArena, MemoryTests) {
  EXPECT_TRUE(OS_IsOnMainMemory(Main(0)));
  EXPECT_TRUE(OS_IsOnMainMemory(Main(SIM_MAIN_MEM_SIZE - 1)));
  EXPECT_FALSE(OS_IsOnMainMemory(Main(SIM_MAIN_MEM_SIZE)));
  EXPECT_FALSE(OS_IsOnWram((void *)0x3740000));
  EXPECT_FALSE(OS_IsOnVram(Main(0)));
  EXPECT_FALSE(OS_IsOnExtendedMainMemory(Main(0)));
}

}  // namespace
