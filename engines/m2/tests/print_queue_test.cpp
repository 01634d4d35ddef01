// The print queue under the port's benchmark clock (a tick a reading
// within a frame): texts drawn at once without a link, queued jobs drawn
// over several frames within the budget, in order, and dropped when full.
#include <cstdlib>
#include <cstring>

#include "m2_test.h"
#include "m2_text.h"
#include "hw/sim_hw.h"
#include "m2/print_queue.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Before any reading of the clock: the budget is a count of readings.
const int gBenchClock = (setenv("QZPORT_BENCH_CLOCK", "", 1), 0);

void NextFrame() {
  u32 *count = (u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT);
  __atomic_add_fetch(count, 1, __ATOMIC_RELEASE);
}

class Queue : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    (void)gBenchClock;
    Heaps();
    m2test::KitTextArchives();
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    font_ = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 0);
    a_ = QJL_BitmapCreate(32, 2, 32, 0);
    b_ = QJL_BitmapCreate(32, 2, 32, 0);
  }
  QJL_StrBuf *Hs(u32 n) {
    QJL_StrBuf *s = QJL_StrBufCreate(n + 1, 0);
    for (u32 i = 0; i < n; i++) QJL_StrBufAppend(s, 'H');
    return s;
  }
  static u32 Drawn(const QJL_Bitmap *b) {  // H's left strokes in the letter colour, one each 6 pixels
    const u32 y = m2test::kHInkY, row = (y / 8) * (b->width / 8) * 32 + (y % 8) * 4;
    u32 n = 0;
    for (u32 x = 1 + m2test::kHInkX; x < b->width; x += 6)
      n += (b->pixels[row + (x / 8) * 32 + (x % 8) / 2] >> (x & 1 ? 4 : 0) & 0xF) == 1;
    return n;
  }
  QJL_Font *font_ = nullptr;
  QJL_Bitmap *a_ = nullptr, *b_ = nullptr;
};

TEST_F(Queue, WithoutALinkTextIsDrawnAtOnce) {
  PrintQueue *q = PrintQueue_CreateDefault(0);
  PrintQueue_Print(q, a_, 0, 0, Hs(5), font_);
  EXPECT_EQ(Drawn(a_), 5u);
  EXPECT_TRUE(PrintQueue_IsEmpty(q));
  EXPECT_TRUE(PrintQueue_Main(q));
  PrintQueue_Free(q);
}

TEST_F(Queue, JobsFinishOverFramesInOrderWithinTheBudget) {
  PrintQueue *q = PrintQueue_Create(256, 0);
  PrintQueue_SetQueueAlways(q, TRUE);
  PrintQueue_SetTimeLimit(q, 10);
  PrintQueue_Print(q, a_, 0, 0, Hs(30), font_);
  PrintQueue_PrintColor(q, b_, 0, 0, Hs(12), font_, QJL_TextRndPackColour(1, 2, 0));
  EXPECT_EQ(Drawn(a_), 0u);
  u32 frames = 0;
  std::vector<u32> seen;
  while (!PrintQueue_Main(q) && frames < 20) {
    NextFrame();
    frames++;
    seen.push_back(Drawn(a_) + Drawn(b_));
    if (Drawn(a_) < 30) {
      EXPECT_TRUE(PrintQueue_IsBitmapPending(q, b_));
    }
  }
  EXPECT_EQ(Drawn(a_), 30u);
  EXPECT_EQ(Drawn(b_), 12u);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], 11u);  // more than 10 readings: 11 characters a frame
  EXPECT_EQ(seen[1], 22u);
  EXPECT_FALSE(PrintQueue_IsBitmapPending(q, b_));
  EXPECT_TRUE(PrintQueue_IsEmpty(q));
  PrintQueue_Free(q);
}

TEST_F(Queue, AJobThatDoesNotFitIsDropped) {
  PrintQueue *q = PrintQueue_Create(128, 0);
  PrintQueue_SetQueueAlways(q, TRUE);
  PrintQueue_Print(q, a_, 0, 0, Hs(70), font_);  // 144 bytes of text
  EXPECT_TRUE(PrintQueue_IsEmpty(q));
  PrintQueue_Print(q, a_, 0, 0, Hs(10), font_);
  PrintQueue_Print(q, b_, 0, 0, Hs(60), font_);  // no room behind the first
  while (!PrintQueue_Main(q)) NextFrame();
  EXPECT_EQ(Drawn(a_), 10u);
  EXPECT_EQ(Drawn(b_), 0u);
  // Jobs wrap around the ring's end and still read in order.
  for (u32 round = 0; round < 6; round++) {
    PrintQueue_SetTimeLimit(q, 3);
    PrintQueue_Print(q, a_, 0, 16, Hs(1 + round), font_);
    PrintQueue_Print(q, b_, 0, 16, Hs(2 + round), font_);
    PrintQueue_Main(q);
    // Each job's renderer record is used where it lies in the ring.
    EXPECT_EQ((uintptr_t)q->currentJob % alignof(QJL_TextRnd), 0u) << round;
    PrintQueue_Print(q, b_, 0, 16, Hs(3), font_);
    while (!PrintQueue_Main(q)) NextFrame();
  }
  PrintQueue_Print(q, a_, 0, 0, Hs(4), font_);
  PrintQueue_Clear(q);
  EXPECT_TRUE(PrintQueue_IsEmpty(q));
  EXPECT_TRUE(PrintQueue_Main(q));
  PrintQueue_Free(q);
}

} // namespace
