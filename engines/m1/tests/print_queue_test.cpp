// The print queue: immediate drawing without a peer, jobs sized and
// refused past the free space, a string wrapping past the ring's end drawn
// in order one character a call on a clock that moves, and the clear.
#include <cstring>
#include <string>
#include <vector>

#include "irc_feed.h"
#include "m1_test.h"
#include "m1kit.h"
#include "m1/print_queue.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_print_queue_test {

class PrintQueues : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    QJL_TextRndInit(0);
    QJL_TextRndInitColorIndexLUT();
    UseKitArchive(romfix::ArchivePath(m1kit::kFontArchive).c_str());
    KitArchivePaths();
    font_ = QJL_FontCreate(m1kit::kFontArchive, 0, FONT_STREAMED, 0, 0);
  }
  void TearDown() override {
    m1irc::gFeed.active = false;
    m1irc::gFeed.step = 0;
    QJL_FontFree(font_);
    M1Test::TearDown();
  }
  QJL_StrBuf *Text(const std::string &s) {
    QJL_StrBuf *b = QJL_StrBufCreate(128, 0);
    std::vector<u16> c(s.begin(), s.end());
    c.push_back(CHAR_EOM);
    QJL_StrBufLoadString(b, c.data());
    strings_.push_back(b);
    return b;
  }
  void FreeTexts() {
    for (QJL_StrBuf *b : strings_) QJL_StrBufFree(b);
    strings_.clear();
  }
  // The same string drawn at once, for comparing.
  std::vector<u8> Direct(const QJL_StrBuf *s, u32 colour) {
    QJL_Bitmap *b = QJL_BitmapCreate(32, 2, 32, 0);
    QJL_TextRendererDrawToBitmapEx(b, 1, 0, s, font_, colour);
    std::vector<u8> px(b->pixels, b->pixels + QJL_BitmapCalcPixelDataSize(b));
    QJL_BitmapFree(b);
    return px;
  }
  static std::vector<u8> Pixels(const QJL_Bitmap *b) {
    return std::vector<u8>(b->pixels, b->pixels + QJL_BitmapCalcPixelDataSize(b));
  }
  QJL_Font *font_ = nullptr;
  std::vector<QJL_StrBuf *> strings_;
};

TEST_F(PrintQueues, WithoutAPeerOrTheFlagAPrintDrawsAtOnce) {
  PrintQueue *q = PrintQueue_CreateDefault(0);
  QJL_Bitmap *b = QJL_BitmapCreate(32, 2, 32, 0);
  QJL_StrBuf *s = Text("NOW");
  PrintQueue_Print(q, b, 1, 0, s, font_);
  EXPECT_EQ(Pixels(b), Direct(s, QJL_TextRndPackColour(1, 2, 0)));
  EXPECT_TRUE(PrintQueue_IsEmpty(q));
  EXPECT_TRUE(PrintQueue_Main(q));
  EXPECT_FALSE(PrintQueue_IsBitmapPending(q, b));
  QJL_BitmapFree(b);
  FreeTexts();
  PrintQueue_Free(q);
}

TEST_F(PrintQueues, JobsTakeTheirSizeAndExactlyTheFreeSpaceIsAccepted) {
  QJL_StrBuf *ten = Text("ABCDEFGHIJ"), *twelve = Text("ABCDEFGHIJKL");
  EXPECT_EQ(PrintQueue_GetStringSize(ten), 24u);  // 11 codes
  const u32 job = PrintQueue_GetJobSize(ten);
  EXPECT_EQ(job, 24 + sizeof(QJL_TextRnd) + sizeof(QJL_TextRnd *));
  EXPECT_GT(PrintQueue_GetJobSize(twelve), job);
  PrintQueue *q = PrintQueue_Create(2 * job, 0);
  PrintQueue_SetQueueAlways(q, TRUE);
  QJL_Bitmap *b = QJL_BitmapCreate(32, 2, 32, 0), *other = QJL_BitmapCreate(32, 2, 32, 0);
  PrintQueue_PrintColor(q, b, 1, 0, ten, font_, QJL_TextRndPackColour(5, 6, 0));
  EXPECT_EQ(PrintQueue_GetFreeSize(q), job);
  EXPECT_EQ(Pixels(b), std::vector<u8>(32 * 2 * 32, 0)) << "queued, not drawn";
  PrintQueue_Print(q, other, 1, 0, twelve, font_);  // one step more than is free: dropped
  EXPECT_EQ(PrintQueue_GetFreeSize(q), job);
  PrintQueue_Print(q, other, 1, 0, ten, font_);  // exactly the free space
  EXPECT_EQ(PrintQueue_GetFreeSize(q), 0u);
  PrintQueue_Print(q, other, 1, 0, Text("A"), font_);  // a full ring refuses
  EXPECT_TRUE(PrintQueue_IsBitmapPending(q, other));
  EXPECT_TRUE(PrintQueue_Main(q));
  EXPECT_TRUE(PrintQueue_IsEmpty(q));
  EXPECT_EQ(Pixels(b), Direct(ten, QJL_TextRndPackColour(5, 6, 0)));
  EXPECT_EQ(Pixels(other), Direct(ten, QJL_TextRndPackColour(1, 2, 0)));
  EXPECT_FALSE(QJL_TextRndCheckColorIndexChange(1, 2, 0)) << "the colours put back";
  EXPECT_EQ(PrintQueue_GetFreeSize(q), 2 * job);
  QJL_BitmapFree(other);
  QJL_BitmapFree(b);
  FreeTexts();
  PrintQueue_Free(q);
}

// On a clock that moves a tick a read, a time limit of 0 draws one
// character a call. A of 40 characters drawn but its last leaves room for
// B, whose string runs past the ring's end to its start.
TEST_F(PrintQueues, AStringWrappingPastTheRingsEndDrawsInWrittenOrderOneCharacterACall) {
  m1irc::gFeed.active = true;
  m1irc::gFeed.step = 1;
  QJL_StrBuf *a = Text(std::string(40, 'Q')), *bText = Text("WRAPPED ON");
  const u32 jobA = PrintQueue_GetJobSize(a);
  PrintQueue *q = PrintQueue_Create(jobA + 8, 0);  // B's first four codes before the end
  PrintQueue_SetQueueAlways(q, TRUE);
  PrintQueue_SetTimeLimit(q, 0);
  QJL_Bitmap *bmA = QJL_BitmapCreate(32, 2, 32, 0), *bmB = QJL_BitmapCreate(32, 2, 32, 0);
  PrintQueue_Print(q, bmA, 1, 0, a, font_);
  for (u32 i = 0; i < 39; i++) EXPECT_FALSE(PrintQueue_Main(q));
  ASSERT_GE(PrintQueue_GetFreeSize(q), PrintQueue_GetJobSize(bText));
  PrintQueue_Print(q, bmB, 1, 0, bText, font_);
  ASSERT_FALSE(PrintQueue_IsEmpty(q)) << "B queued";
  EXPECT_TRUE(PrintQueue_IsBitmapPending(q, bmB));
  EXPECT_FALSE(PrintQueue_Main(q));  // A's last character
  EXPECT_EQ(Pixels(bmA), Direct(a, QJL_TextRndPackColour(1, 2, 0)));
  EXPECT_FALSE(PrintQueue_IsBitmapPending(q, bmA)) << "only the finished job drew into it";
  EXPECT_TRUE(PrintQueue_IsBitmapPending(q, bmB));
  u32 calls = 1;
  while (!PrintQueue_Main(q)) calls++;
  EXPECT_EQ(calls, 10u);
  EXPECT_EQ(Pixels(bmB), Direct(bText, QJL_TextRndPackColour(1, 2, 0)));
  QJL_BitmapFree(bmB);
  QJL_BitmapFree(bmA);
  FreeTexts();
  PrintQueue_Free(q);
}

TEST_F(PrintQueues, AClearDropsEveryJobAndTheNextStartsAtTheRingsStart) {
  PrintQueue *q = PrintQueue_CreateDefault(0);
  PrintQueue_SetQueueAlways(q, TRUE);
  QJL_Bitmap *b = QJL_BitmapCreate(32, 2, 32, 0);
  QJL_StrBuf *s = Text("KEPT");
  PrintQueue_Print(q, b, 1, 0, s, font_);
  PrintQueue_Print(q, b, 1, 0, s, font_);
  PrintQueue_Clear(q);
  EXPECT_TRUE(PrintQueue_IsEmpty(q));
  EXPECT_FALSE(PrintQueue_IsBitmapPending(q, b));
  EXPECT_EQ(PrintQueue_GetFreeSize(q), (u32)PRINTQUEUE_DEFAULT_SIZE);
  PrintQueue_Print(q, b, 1, 0, s, font_);
  EXPECT_EQ(q->writePos, PrintQueue_GetJobSize(s));
  EXPECT_EQ((u8 *)q->currentJob, q->ring + PrintQueue_GetStringSize(s));
  EXPECT_TRUE(PrintQueue_Main(q));
  EXPECT_EQ(Pixels(b), Direct(s, QJL_TextRndPackColour(1, 2, 0)));
  QJL_BitmapFree(b);
  FreeTexts();
  PrintQueue_Free(q);
}

} // namespace m1_print_queue_test
