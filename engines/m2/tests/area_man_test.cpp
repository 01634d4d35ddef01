// The area manager over the kit's byte tables: head and tail runs, windows,
// claims of known runs.
#include "m2_test.h"
#include "m2/area_man.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Checks which units the area manager hands out by comparing returned positions and the raw
// bitmap. Each test starts with 64 free units, one bit each, and the highest bit of a byte is its
// lowest unit: unit 4 is 0x08 in byte 0. Allocations search a window for a free run, while SetBits
// claims a run at a known place or refuses it.
class AreaMan : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    man_ = QJL_AreaManCreate(64, 0);
  }
  void TearDown() override {
    QJL_AreaManFree(man_);
    M2Test::TearDown();
  }
  QJL_AreaMan *man_ = nullptr;
};

TEST_F(AreaMan, HeadAndTailRunsInAFreshManager) {
  EXPECT_EQ(man_->bitmapSize, 8);
  EXPECT_EQ(QJL_AreaManAllocHead(man_, 0, 64, 3), 0u);
  EXPECT_EQ(QJL_AreaManAllocHead(man_, 0, 64, 5), 3u);
  EXPECT_EQ(QJL_AreaManAllocHead(man_, 0, 64, 8), 8u);
  // A tail search starts at the window's last unit and works down, but returns the run's first
  // unit: 60 for units 60-63.
  EXPECT_EQ(QJL_AreaManAllocTail(man_, 63, 64, 4), 60u);
  EXPECT_EQ(man_->bitmap[0], 0xFF);
  EXPECT_EQ(man_->bitmap[1], 0xFF);
  EXPECT_EQ(man_->bitmap[7], 0x0F);
  EXPECT_EQ(QJL_AreaManAllocHead(man_, 0, 8, 9), AREAMAN_NONE);  // the window is too small
  // Reopens units 3-7, the only gap below 16, so the next head search must find it again.
  QJL_AreaManDeAlloc(man_, 3, 5);
  EXPECT_EQ(QJL_AreaManAllocHead(man_, 0, 64, 5), 3u);
}

TEST_F(AreaMan, RunsAcrossBytesAndLongRuns) {
  ASSERT_TRUE(QJL_AreaManSetBits(man_, 0, 6));   // units 6, 7 free in byte 0
  ASSERT_TRUE(QJL_AreaManSetBits(man_, 10, 6));  // byte 1 starts with 8, 9 free
  EXPECT_EQ(QJL_AreaManAllocHead(man_, 0, 64, 4), 6u);  // across the byte boundary
  EXPECT_EQ(QJL_AreaManAllocHead(man_, 0, 64, 20), 16u);
  // Units 16-35 and 44-63 are now taken, leaving just 36-43: nine units fail and eight fit
  // exactly.
  EXPECT_EQ(QJL_AreaManAllocTail(man_, 63, 64, 20), 44u);
  EXPECT_EQ(QJL_AreaManAllocHead(man_, 0, 64, 9), AREAMAN_NONE);
  EXPECT_EQ(QJL_AreaManAllocDefault(man_, 8), 36u);
}

TEST_F(AreaMan, AClaimOverATakenUnitChangesNothing) {
  ASSERT_TRUE(QJL_AreaManSetBits(man_, 4, 1));
  // Units 5-13 are free, but unit 4 is not, so none of the run may be marked.
  EXPECT_FALSE(QJL_AreaManSetBits(man_, 4, 10));
  EXPECT_EQ(man_->bitmap[0], 0x08);
  EXPECT_EQ(man_->bitmap[1], 0x00);
  EXPECT_FALSE(QJL_AreaManSetBits(man_, 60, 5));  // past the end
  EXPECT_TRUE(QJL_AreaManSetBits(man_, 5, 11));
  EXPECT_EQ(man_->bitmap[0], 0x0F);
  EXPECT_EQ(man_->bitmap[1], 0xFF);
}

TEST_F(AreaMan, WindowsAreNeverCrossed) {
  for (u32 count : {1u, 3u, 7u, 8u}) {
    QJL_AreaMan *m = QJL_AreaManCreate(64, 0);
    // Blocks 16 and 17, so head searches have only 18-23 left: two runs of three fit, and runs of
    // seven or eight fail at once.
    ASSERT_TRUE(QJL_AreaManSetBits(m, 16, 2));
    for (;;) {
      u32 at = QJL_AreaManAllocHead(m, 16, 8, count);
      if (at == AREAMAN_NONE) break;
      EXPECT_GE(at, 16u);
      EXPECT_LE(at + count, 24u) << count;
    }
    // Empties the window for the tail pass, whose window is given by its last unit, 23, and its
    // length.
    QJL_AreaManDeAlloc(m, 0, 64);
    for (;;) {
      u32 at = QJL_AreaManAllocTail(m, 23, 8, count);
      if (at == AREAMAN_NONE) break;
      EXPECT_GE(at, 16u);
      EXPECT_LE(at + count, 24u) << count;
    }
    // Byte 2 is the window itself; its neighbours on both sides must be untouched.
    EXPECT_EQ(m->bitmap[0] | m->bitmap[1] | m->bitmap[3], 0);
    QJL_AreaManFree(m);
  }
}

} // namespace
