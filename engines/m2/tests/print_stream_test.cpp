// Print streams, frame by frame through their task manager: the message
// of the kit's file revealed into a window, speeds, the wait for a key and
// the scroll, skipping a wait, and the port's list of streams.
#include <cstring>

#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m2_test.h"
#include "m2_text.h"
#include "host/speed.h"
#include "m2/bg_sys.h"
#include "m2/msgdata.h"
#include "m2/print_stream.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class Stream : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    SIM_UISettingSet("textspeed", 0);
    m2test::KitTextRenderer();
    font_ = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 0);
    m2test::TextLayerZero();
    win_ = BmpWin_CreateDynamic(0, 1, 1, 16, 4, 0, 0);
    tasks_ = QJL_TCBExMgrCreate(0, 0, 20, sizeof(PrintStream));
  }
  void TearDown() override {
    QJL_TCBExMgrFree(tasks_);
    BmpWin_Free(win_);
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    M2Test::TearDown();
  }
  QJL_StrBuf *Text(std::vector<u16> chars) {
    QJL_StrBuf *b = QJL_StrBufCreate((u32)chars.size() + 2, 0);
    for (u16 c : chars) QJL_StrBufAppend(b, c);
    return b;
  }
  // Letter-coloured left strokes of H at the advance of 6, from x 1, on
  // the text line from row `top`.
  u32 Drawn(u32 top = 0) const {
    const QJL_Bitmap *b = BmpWin_GetBitmap(win_);
    const u32 y = top + m2test::kHInkY;
    u32 n = 0;
    for (u32 x = 1 + m2test::kHInkX; x + 5 < b->width; x += 6) {
      u8 v = b->pixels[(y / 8) * (b->width / 8) * 32 + (x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
      n += (x & 1 ? v >> 4 : v & 0xF) == 1;
    }
    return n;
  }
  QJL_Font *font_ = nullptr;
  BmpWin *win_ = nullptr;
  QJL_TCBExMgr *tasks_ = nullptr;
};

TEST_F(Stream, TheKitsMessageReachesTheWindowsCharacters) {
  QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, 2, 0, 0);
  QJL_StrBuf *msg = QJL_MsgDataLoadStrbufNew(m, 0);  // "Hello"
  PrintStream *s = PrintStream_Create(win_, 0, 0, msg, font_, -2, tasks_, 1, 0, 0);
  EXPECT_EQ(ZuraRizor_TextPrinting(), 1u);
  for (u32 f = 0; f < 3; f++) QJL_TCBExMgrUpdate(tasks_);
  EXPECT_EQ(PrintStream_GetState(s), STREAM_DONE);
  EXPECT_EQ(ZuraRizor_TextPrinting(), 0u);
  // H from x 1 (its left offset) up to e at 6, its letter in colour 1 and
  // its shadow in colour 2, on the window's first tile column and the one
  // below it.
  const u8 *chars = s_HW_BG_VRAM + 16384 + 32 * BmpWin_GetCharPos(win_);
  u32 inked = 0;
  for (u32 y = 0; y < 16; y++)
    for (u32 x = 0; x < 6; x++) {
      const u8 v = chars[(y / 8) * 16 * 32 + (y % 8) * 4 + x / 2];
      const u32 want = x == 0 ? 0 : m2test::Glyph('H', x - 1, y);
      EXPECT_EQ(x & 1 ? v >> 4 : v & 0xF, want) << x << "," << y;
      inked += want == 1;
    }
  EXPECT_GT(inked, 10u);
  PrintStream_Delete(s);
  QJL_MsgDataFree(m);
}

TEST_F(Stream, SpeedsInCharactersAndFrames) {
  QJL_StrBuf *t = Text(std::vector<u16>(12, 'H'));
  PrintStream *fast = PrintStream_Create(win_, 0, 0, t, font_, -4, tasks_, 1, 0, 0);
  QJL_TCBExMgrUpdate(tasks_);
  EXPECT_EQ(Drawn(), 4u);
  QJL_TCBExMgrUpdate(tasks_);
  EXPECT_EQ(Drawn(), 8u);
  PrintStream_Delete(fast);
  QJL_TCBExMgrUpdate(tasks_);
  QJL_BitmapFill(BmpWin_GetBitmap(win_), 0);
  PrintStream *slow = PrintStream_Create(win_, 0, 0, t, font_, 3, tasks_, 1, 0, 0);
  std::vector<u32> seen;
  for (u32 f = 0; f < 9; f++) {
    QJL_TCBExMgrUpdate(tasks_);
    seen.push_back(Drawn());
  }
  EXPECT_EQ(seen, (std::vector<u32>{1, 1, 1, 1, 2, 2, 2, 2, 3}));
  // Skipping the wait: the next step at text speed 2 (two characters), then
  // the normal speed again.
  PrintStream_SkipWait(slow, 0);
  QJL_TCBExMgrUpdate(tasks_);
  EXPECT_EQ(Drawn(), 5u);
  for (u32 f = 0; f < 4; f++) QJL_TCBExMgrUpdate(tasks_);
  EXPECT_EQ(Drawn(), 6u);
  EXPECT_FALSE(PrintStream_IsFast(slow));
  PrintStream_Delete(slow);
}

TEST_F(Stream, AStopWaitsForTheKeyThenScrollsSixteenRowsInFourSteps) {
  QJL_StrBuf *t = Text({'H', CHAR_CMD, CMD_STREAM << 8 | 0, 0, CHAR_CR, 'H'});
  PrintStream *s = PrintStream_Create(win_, 0, 0, t, font_, -8, tasks_, 1, 0, 0);
  QJL_TCBExMgrUpdate(tasks_);
  EXPECT_EQ(PrintStream_GetState(s), STREAM_WAITING);
  EXPECT_EQ(PrintStream_GetPageMode(s), 0u);
  QJL_TCBExMgrUpdate(tasks_);  // no key yet
  EXPECT_EQ(PrintStream_GetState(s), STREAM_WAITING);
  // Something on row 16 rises to row 0 over four frames.
  QJL_BitmapFillArea(BmpWin_GetBitmap(win_), 0, 16, 8, 1, 7);
  PrintStream_Continue(s);
  QJL_TCBExMgrUpdate(tasks_);
  EXPECT_EQ(PrintStream_GetState(s), STREAM_PRINTING);
  for (u32 f = 0; f < 4; f++) QJL_TCBExMgrUpdate(tasks_);
  EXPECT_EQ(BmpWin_GetBitmap(win_)->pixels[0], 0x77);
  EXPECT_EQ(s->scrolled, 16);
  QJL_TCBExMgrUpdate(tasks_);  // scrolling ends
  QJL_TCBExMgrUpdate(tasks_);
  EXPECT_EQ(s->renderer.y, 16);
  EXPECT_EQ(Drawn(16), 1u);
  EXPECT_EQ(PrintStream_GetState(s), STREAM_DONE);
  PrintStream_Delete(s);
}

TEST_F(Stream, TheSeventeenthStreamTakesTheRoundRobinSlot) {
  QJL_StrBuf *t = Text({'H'});
  PrintStream *first[16];
  for (PrintStream *&s : first) s = PrintStream_Create(win_, 0, 0, t, font_, 0, tasks_, 1, 0, 0);
  EXPECT_EQ(ZuraRizor_TextPrinting(), 16u);
  PrintStream *extra = PrintStream_Create(win_, 0, 0, t, font_, 0, tasks_, 1, 0, 0);
  PrintStream_Delete(first[0]);  // no longer listed: replaced
  EXPECT_EQ(ZuraRizor_TextPrinting(), 16u);
  PrintStream_Delete(extra);
  EXPECT_EQ(ZuraRizor_TextPrinting(), 15u);
  for (u32 i = 1; i < 16; i++) PrintStream_Delete(first[i]);
}

} // namespace
