// The heap checker at level 1 (QZPORT_HEAPCHECK=1 for this program): the
// heap in use is walked before each operation, every heap once a frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>

#include "base/qz_sanitize.h"
#include "fnd/tests/fnd_testing.h"
#include "diag/heapcheck.h"
#include "hw/sim_hw.h"
#include "testsupport/capture.h"

namespace {

// The checker takes its frame number from this simulated counter, so a test chooses the frames
// that its reports will name.
void SetFrame(u32 frame) { SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT, frame); }

class HeapCheck1 : public FndHeapTest {
 protected:
  void SetUp() override {
    // In this style the death test's child starts the program anew and runs the test body again up
    // to the statement, so heaps made before EXPECT_EXIT exist in the child as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Drops the records of earlier tests, so that heap numbers start at #0 again and the counts
    // cover this test's heaps only.
    PORT_HeapCheckReset();
    SetFrame(1);
  }
};

// The announcement comes once per process, so the body creates no heap ahead of the statement.
TEST_F(HeapCheck1, AnnouncesItselfAtTheFirstOperation) {
  EXPECT_EXIT(
      {
        Exp(1024);
        std::exit(PORT_HeapCheckLevel == 1 ? 0 : 1);
      },
      testing::ExitedWithCode(0), testing::StartsWith("heapcheck: on, level 1\n"));
}

TEST_F(HeapCheck1, FreeingABlockTwice) {
  FndHeapHandle h = Exp(1024);
  EXPECT_EXIT(
      {
        void *p = QVS_FndAllocFromExpHeapEx(h, 64, 4);
        QVS_FndFreeToExpHeap(h, p);
        QVS_FndFreeToExpHeap(h, p);  // its header now heads a free block
      },
      testing::KilledBySignal(SIGABRT), "heapcheck: kind=free-of-a-block-that-is-not-used .*list=used entry=0");
}

// The upper block's header is not rewritten when it merges into the lower
// free block, so the second free finds a used block without a record.
TEST_F(HeapCheck1, FreeingAMergedBlockAgainNamesBothFrees) {
  FndHeapHandle h = Exp(1024);
  // The third block separates b from the free space at the end, so b can merge only into a. Frames
  // 5 and 9 tell the two frees apart in the report, and last_clean_frame is -1 because no frame
  // check has run yet.
  EXPECT_EXIT(
      {
        void *a = QVS_FndAllocFromExpHeapEx(h, 64, 4);
        void *b = QVS_FndAllocFromExpHeapEx(h, 64, 4);
        QVS_FndAllocFromExpHeapEx(h, 64, 4);
        SetFrame(5);
        QVS_FndFreeToExpHeap(h, a);
        QVS_FndFreeToExpHeap(h, b);
        SetFrame(9);
        QzOpen(Block(b), b);  // the second free reads the header the merge left
        QVS_FndFreeToExpHeap(h, b);
      },
      testing::KilledBySignal(SIGABRT),
      "heapcheck: kind=free-of-a-block-freed-before frame=9 last_clean_frame=-1 heap=#0 handle=0x[0-9a-f]+ "
      "list=used entry=0 block=0x[0-9a-f]+ ip=0x[0-9a-f]+ anchor=0x[0-9a-f]+\n"
      "heapcheck:   this free's callers: ip=0x[0-9a-f]+\n"
      "heapcheck:   the first free of the same block 0x[0-9a-f]+ was at frame 5 by ip=0x[0-9a-f]+\n");
}

// The 30 bytes asked (0x1e) are rounded up to 32. Four bytes written from offset 30 fill the two
// spare ones and the first two of b's header, so 4141 shows up both as the signature and as the
// bytes in between. The third allocation triggers the walk and dies before it is made, which
// leaves 2 blocks recorded.
TEST_F(HeapCheck1, AnOverwrittenHeaderNamesTheBlockBelowIt) {
  FndHeapHandle h = Exp(1024);
  EXPECT_EXIT(
      {
        void *a = QVS_FndAllocFromExpHeapEx(h, 30, 4);  // 32 bytes: 2 beyond what was asked
        void *b = QVS_FndAllocFromExpHeapEx(h, 16, 4);
        std::memset((u8 *)a + 30, 0x41, 4);            // runs over into b's signature
        QVS_FndAllocFromExpHeapEx(h, 16, 4);
        (void)b;
      },
      testing::KilledBySignal(SIGABRT),
      "heapcheck: kind=block-signature .*list=used entry=2 block=0x[0-9a-f]+ owner=0x[0-9a-f]+ owner_asked=0x1e "
      "owner_frame=1 ip=0x[0-9a-f]+ anchor=.*\n"
      "heapcheck:   bad block 0x[0-9a-f]+: sig 0x4141 .*\n"
      "heapcheck:   bad block header 0x[0-9a-f]+: 4141[0-9a-f]{12} [0-9a-f]{16} [0-9a-f]{16}\n"
      "heapcheck:   block before it \\(live, the last allocated below it\\): data=0x[0-9a-f]+ asked=0x1e "
      "header_size=0x20 \\(its end is \\+0 bytes from the bad block\\) allocated frame 1 by ip=.*\n"
      "heapcheck:   bytes between its asked end and the bad block 0x[0-9a-f]+: 4141\n"
      "heapcheck:   the bad block's own record .*\n"
      "heapcheck:   heap #0: start .* \\(0x390 bytes\\), 1 heaps and 2 blocks recorded");
}

TEST_F(HeapCheck1, TheFrameCheckFindsAGapBetweenBlocks) {
  FndHeapHandle h = Exp(1024);
  void *a = QVS_FndAllocFromExpHeapEx(h, 32, 4);
  QVS_FndAllocFromExpHeapEx(h, 32, 4);
  // A size of 28 instead of 32 leaves a hole of 4 bytes before the next block.
  Block(a)->size = 28;  // inside the heap: only the tiling shows it
  // This allocation walks the damaged heap and still has to succeed: the check before an operation
  // does not look for gaps, the frame check does.
  QVS_FndAllocFromExpHeapEx(h, 16, 4);
  EXPECT_EXIT(PORT_HeapCheckFrame(), testing::KilledBySignal(SIGABRT),
              "heapcheck: kind=blocks-gap .*list=both entry=0 block=.* owner=.* owner_asked=0x20 ");
  Block(a)->size = 32;
}

// The counterpart of the level 2 test: with x damaged, an operation on y must succeed here,
// whereas level 2 aborts.
TEST_F(HeapCheck1, OnlyTheHeapInUseIsWalkedPerOperation) {
  FndHeapHandle x = Exp(1024), y = Exp(1024);
  void *p = QVS_FndAllocFromExpHeapEx(x, 32, 4);
  Block(p)->signature = 0;
  EXPECT_NE(QVS_FndAllocFromExpHeapEx(y, 32, 4), nullptr);
  // Mended before anything walks x again, which would abort the test program.
  Block(p)->signature = FND_MBLOCK_USED_SIGNATURE;
}

TEST_F(HeapCheck1, AHeapInsideAFreedBlockDiesWithIt) {
  FndHeapHandle outer = Exp(4096);
  void *block = QVS_FndAllocFromExpHeapEx(outer, 1024, 4);
  FndHeapHandle inner = Keep(QVS_FndCreateExpHeapEx(block, 1024, 0));
  QVS_FndAllocFromExpHeapEx(inner, 64, 4);
  // Freeing the block that holds the inner heap must also drop that heap's records. Otherwise the
  // frame check below would walk headers overwritten with 0xEE.
  QVS_FndFreeToExpHeap(outer, block);
  // The block is already freed, so its range is opened before the test writes to it.
  QzOpen(block, (u8 *)block + 1024);
  std::memset(block, 0xEE, 1024);  // the inner heap is gone
  SetFrame(3);
  CaptureStderr();
  PORT_HeapCheckFrame();
  std::string out = CapturedStderr();
  // The one heap is the outer one. It has no live block left, and the inner heap's block went with
  // its heap.
  EXPECT_THAT(out, testing::StartsWith("heapcheck: clean at frame 3: 1 heaps, 0 live blocks recorded, "));
}

TEST_F(HeapCheck1, StatisticsAfterStartResetsAndEvery4096Frames) {
  FndHeapHandle h = Exp(1024);
  QVS_FndAllocFromExpHeapEx(h, 32, 4);
  QVS_FndAllocFromExpHeapEx(h, 32, 4);
  SetFrame(10);
  CaptureStderr();
  PORT_HeapCheckFrame();
  SetFrame(11);
  // Prints nothing: the first check after a reset has just reported at frame 10, and the next line
  // is due 4096 frames later, at 4106.
  PORT_HeapCheckFrame();
  SetFrame(10 + 4096);
  PORT_HeapCheckFrame();
  // A reset makes the very next check report again, at 4107, and forgets h although that heap
  // still exists.
  PORT_HeapCheckReset();
  SetFrame(10 + 4097);
  PORT_HeapCheckFrame();
  std::string out = CapturedStderr();
  EXPECT_THAT(out, testing::MatchesRegex(
                       "heapcheck: clean at frame 10: 1 heaps, 2 live blocks recorded, [0-9]+ heap checks, [0-9]+ "
                       "list entries walked; checker cpu [0-9]+ ms of the process's [0-9]+ ms\n"
                       "heapcheck: clean at frame 4106: 1 heaps, 2 live blocks .*\n"
                       "heapcheck: clean at frame 4107: 0 heaps, 0 live blocks .*\n"));
}

}  // namespace
