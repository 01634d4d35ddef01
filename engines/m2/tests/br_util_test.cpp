// The recorder's building blocks on the match screens' layers: a centred
// text, touch and cursor lists moved by slides and chosen by touch, the
// restore pair, and the owner's profile panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hid_frames.h"
#include "m2_test.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/br_ball.h"
#include "m2/br_btn.h"
#include "m2/br_res.h"
#include "m2/br_util.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/print_queue.h"
#include "m2/qdz_profile.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/wifibattlematch_util.h"

namespace br_util_test {

using m2test::M2Test;
using namespace QZ_NS;

// Builds the recorder's widgets directly on a graphic system, a resource set and a print queue,
// with no recorder process around them. Touches go in through Frame and reach a list at its next
// BrList_Main; Slide joins three such frames into one drag of list_, which must exist by then.
// Tests then read the choice, scroll and cursor back through the getters. Printed text appears
// after the print queue has run, so those tests run the queue and the window or panel in turn. The
// widgets are closed before ExitAll frees their strings, and TearDown frees the shared parts in
// reverse order.
class BrUtilScreens : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    for (const char *a : {"a/1/3/4", "a/0/2/3", "a/0/0/5", "a/0/0/2", "a/1/9/5", "a/1/3/7"}) UseKitArchive(a);
    QJL_TextRndInit(0);
    hid_ = m2test::QuietInput();
    graphic_ = WifiBattleMatchGraphic_Create(1, 0);
    res_ = BrRes_Init(0, 1, 0);
    queue_ = PrintQueue_CreateDefault(0);
  }
  void TearDown() override {
    PrintQueue_Free(queue_);
    BrRes_Exit(res_);
    WifiBattleMatchGraphic_Free(graphic_);
    M2Test::TearDown();
  }
  void Frame(int x = -1, int y = 0) {
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(hid_);
  }
  QJL_StrBuf *Text(const char *s) {
    QJL_StrBuf *b = QJL_StrBufCreate(64, 0);
    while (*s) QJL_StrBufAppend(b, (u16)*s++);
    // texts_ owns the string and a list item holds just the pointer, so ExitAll has to wait until
    // the list or window is gone.
    texts_.push_back(b);
    return b;
  }
  // count items "0".."n-1" with values 100 + i.
  void Items(u32 count) {
    items_.clear();
    for (u32 i = 0; i < count; i++) items_.push_back({Text(std::to_string(i).c_str()), 100 + i});
  }
  BrListParam Param(u32 kind, u8 height) {
    BrListParam p{};
    // Points into items_, so Items has to run before Param, and items_ must not change while the
    // parameters are in use.
    p.items = items_.data();
    p.count = (u32)items_.size();
    p.x = 4;
    p.y = 2;
    p.width = 24;
    p.height = height;
    p.palette = 14;
    p.frame = 5;
    // Places and sizes are in tiles of 8 pixels: a row is 16 pixels high and the list starts at y
    // 16, so a height of 10 has room for five rows.
    p.rowHeight = 2;
    p.kind = kind;
    p.res = res_;
    p.cellUnit = WifiBattleMatchGraphic_GetClActUnit(graphic_);
    return p;
  }
  // A finger put down at y, then moved to y + dy over one frame.
  void Slide(int y, int dy) {
    Frame(128, y);
    BrList_Main(list_);
    Frame(128, y + dy);
    BrList_Main(list_);
    // The lifted finger gets a frame of its own, so that the next slide begins with a new touch.
    Frame();
    BrList_Main(list_);
  }
  void ExitAll() {
    for (QJL_StrBuf *b : texts_) QJL_StrBufFree(b);
    texts_.clear();
  }
  QJL_HID *hid_ = nullptr;
  WifiBattleMatchGraphic *graphic_ = nullptr;
  BrRes *res_ = nullptr;
  PrintQueue *queue_ = nullptr;
  std::vector<QJL_StrBuf *> texts_;
  std::vector<BrListItem> items_;
  BrList *list_ = nullptr;
};

// The first and last pixel columns that hold ink.
static void BrUtilTestInkColumns(const QJL_Bitmap *b, int *first, int *last) {
  *first = -1;
  *last = -1;
  const u32 w = QJL_BitmapGetWidth(b), h = QJL_BitmapGetHeight(b);
  const u8 *px = QJL_BitmapGetPixelData(b);
  for (u32 x = 0; x < w; x++)
    for (u32 y = 0; y < h; y++) {
      // Pixels lie in 8x8 tiles of 32 bytes, two pixels to a byte with the left one in the low
      // half. In a bitmap 128 wide, x 13 and y 9 are in tile 1 * 16 + 1 = 17, byte 17 * 32 + 4 + 2
      // = 550, high half.
      const u32 tile = (y / 8) * (w / 8) + x / 8, at = tile * 32 + (y % 8) * 4 + (x % 8) / 2;
      const u8 v = (x & 1) ? px[at] >> 4 : px[at] & 15;
      if (v == 0) continue;
      // x is the outer loop, so the first hit is the leftmost column and the last one stored is
      // the rightmost; both stay -1 in an empty bitmap.
      if (*first < 0) *first = (int)x;
      *last = (int)x;
    }
}

TEST_F(BrUtilScreens, ACentredTextHasEqualMarginsAndIsTransferredOnceQueued) {
  BrMsgWin *win = BrMsgWin_Init(1, 2, 2, 16, 2, 14, queue_, 0);
  BrMsgWin_SetPos(win, 0, 0, BR_MSGWIN_POS_CENTRE);
  BrMsgWin_PrintBuf(win, Text("Wide text"), BrRes_GetFont(res_), BR_LIST_COLOUR);
  // BrMsgWin_Main stays false until the text has been printed through the queue, so the two are
  // run in turn, at most 50 times.
  for (int i = 0; i < 50 && !BrMsgWin_Main(win); i++) PrintQueue_Main(queue_);
  EXPECT_TRUE(BrMsgWin_Main(win));
  int first = 0, last = 0;
  BrUtilTestInkColumns(BmpWin_GetBitmap(win->window), &first, &last);
  ASSERT_GE(first, 0) << "the text was drawn";
  // The window is 128 pixels wide, so ink that ends in column 100 leaves 27 empty columns on the
  // right.
  const int right = 16 * 8 - 1 - last;
  EXPECT_LE(std::abs(first - right), 2) << first << " " << last;
  // At 0,0 the text starts at the left edge.
  BrMsgWin_SetPos(win, 0, 0, BR_MSGWIN_POS_XY);
  BrMsgWin_PrintBuf(win, Text("Wide text"), BrRes_GetFont(res_), BR_LIST_COLOUR);
  for (int i = 0; i < 50 && !BrMsgWin_Main(win); i++) PrintQueue_Main(queue_);
  BrUtilTestInkColumns(BmpWin_GetBitmap(win->window), &first, &last);
  EXPECT_LE(first, 2);
  BrMsgWin_Exit(win);
  ExitAll();
}

TEST_F(BrUtilScreens, AShortTouchListCannotScrollAndATouchChoosesTheRowsValue) {
  Items(3);
  BrListParam p = Param(BR_LIST_TOUCH, 10);
  list_ = BrList_Init(&p, 0);
  // The height has room for five rows, but there are three items, so nothing is left to scroll to.
  EXPECT_EQ(list_->visible, 3);
  Slide(100, 20);
  Slide(100, -20);
  EXPECT_EQ(BrList_GetParam(list_, BR_LIST_PARAM_SCROLL), 0u);
  EXPECT_EQ(BrList_GetSelect(list_), -1) << "a slide chooses nothing";
  // Row 1 is y 32-48; below the third row is no item.
  Frame(60, 40);
  BrList_Main(list_);
  EXPECT_EQ(BrList_GetSelect(list_), 101);
  Frame();
  BrList_Main(list_);
  EXPECT_EQ(BrList_GetSelect(list_), -1);
  // (72 - 16) / 16 = 3, the fourth row, which has no item.
  Frame(60, 72);
  BrList_Main(list_);
  EXPECT_EQ(BrList_GetSelect(list_), -1);
  // A parameter number the list does not know reads as 0.
  EXPECT_EQ(BrList_GetParam(list_, 9), 0u);
  BrList_Exit(list_);
  ExitAll();
}

TEST_F(BrUtilScreens, ASlideMovesATouchListOnlyPastEightPixels) {
  Items(10);
  BrListParam p = Param(BR_LIST_TOUCH, 10);
  list_ = BrList_Init(&p, 0);
  EXPECT_EQ(list_->visible, 5);
  Slide(100, 8);
  EXPECT_EQ(BrList_GetParam(list_, BR_LIST_PARAM_SCROLL), 0u);
  Slide(100, 9);
  EXPECT_EQ(BrList_GetParam(list_, BR_LIST_PARAM_SCROLL), 1u);
  EXPECT_EQ((s32)BrList_GetParam(list_, BR_LIST_PARAM_SLIDE), 1);
  Slide(100, -9);
  EXPECT_EQ(BrList_GetParam(list_, BR_LIST_PARAM_SCROLL), 0u);
  EXPECT_EQ((s32)BrList_GetParam(list_, BR_LIST_PARAM_SLIDE), -1);
  Slide(100, -9);  // the top holds
  EXPECT_EQ(BrList_GetParam(list_, BR_LIST_PARAM_SCROLL), 0u);
  // Scrolled by one, row 0 is item 1.
  Slide(100, 9);
  Frame(60, 20);
  BrList_Main(list_);
  EXPECT_EQ(BrList_GetSelect(list_), 101);
  BrList_Exit(list_);
  ExitAll();
}

TEST_F(BrUtilScreens, ATouchListOfElevenRowsTakesTouchesOnTenOnly) {
  Items(12);
  BrListParam p = Param(BR_LIST_TOUCH, 22);
  p.y = 0;
  list_ = BrList_Init(&p, 0);
  EXPECT_EQ(list_->visible, 11);
  // 164 / 16 = 10: the row is visible and has an item, yet it takes no touch.
  Frame(60, 10 * 16 + 4);  // the eleventh row
  BrList_Main(list_);
  EXPECT_EQ(BrList_GetSelect(list_), -1);
  Frame();
  BrList_Main(list_);
  Frame(60, 9 * 16 + 4);
  BrList_Main(list_);
  EXPECT_EQ(BrList_GetSelect(list_), 109);
  BrList_Exit(list_);
  ExitAll();
}

TEST_F(BrUtilScreens, ACursorListScrollsAroundTheMiddleRowAndAlwaysReportsTheItemUnderIt) {
  Items(10);
  // BrList_Exit leaves the scroll and the cursor here and the next BrList_Init starts from them,
  // so the pair must outlive both lists.
  u16 restore[2] = {0, 0};
  BrListParam p = Param(BR_LIST_CURSOR, 10);
  p.restore = restore;
  list_ = BrList_Init(&p, 0);
  BrList_Main(list_);
  EXPECT_EQ(BrList_GetSelect(list_), 100) << "without input";
  struct Step {
    u32 cursor, scroll;
  };
  // Ten items in five rows end the scroll at 5. The cursor first goes down to the middle row 2,
  // then the list scrolls under it, and once the scroll is at its end the cursor goes on to row 4
  // and stays there.
  const Step down[] = {{1, 0}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 5}, {4, 5}, {4, 5}};
  for (const Step &s : down) {
    Slide(100, 9);
    EXPECT_EQ(BrList_GetParam(list_, BR_LIST_PARAM_CURSOR), s.cursor);
    EXPECT_EQ(BrList_GetParam(list_, BR_LIST_PARAM_SCROLL), s.scroll);
    EXPECT_EQ(BrList_GetSelect(list_), (s32)(100 + s.cursor + s.scroll));
  }
  Slide(100, -9);
  EXPECT_EQ(BrList_GetParam(list_, BR_LIST_PARAM_CURSOR), 3u);
  BrList_Exit(list_);
  EXPECT_EQ(restore[0], 5);
  EXPECT_EQ(restore[1], 3);
  // A list made again starts where the last one was left.
  list_ = BrList_Init(&p, 0);
  BrList_Main(list_);
  EXPECT_EQ(BrList_GetSelect(list_), 108);
  BrList_Exit(list_);
  ExitAll();
}

TEST_F(BrUtilScreens, ACursorListOfOneItemDoesNotMove) {
  Items(1);
  // No restore pair is given here: Param leaves the pointer null.
  BrListParam p = Param(BR_LIST_CURSOR, 10);
  list_ = BrList_Init(&p, 0);
  EXPECT_FALSE(BrList_IsMove(list_));
  Slide(100, 20);
  EXPECT_EQ(BrList_GetSelect(list_), 100);
  BrList_Exit(list_);
  ExitAll();
}

TEST_F(BrUtilScreens, TheProfilePanelPrintsTheOwnersNameAndShowsNoIconWithoutAFavourite) {
  QdzProfile profile{};
  const char *name = "Ria";
  for (u32 i = 0; name[i]; i++) profile.name[i] = (u16)name[i];
  // 0xFFFF ends the text, here and in the introduction below.
  profile.name[3] = 0xFFFF;
  profile.birthMonth = 7;
  profile.species = 0;
  profile.introKind = 1;
  const char *intro = "Hi";
  for (u32 i = 0; intro[i]; i++) profile.introduction[i] = (u16)intro[i];
  profile.introduction[2] = 0xFFFF;
  BrProfile *panel = BrProfile_Init(&profile, res_, WifiBattleMatchGraphic_GetClActUnit(graphic_), queue_, 0, 0);
  EXPECT_EQ(panel->icon, nullptr);
  for (int i = 0; i < 100 && !BrProfile_Main(panel); i++) PrintQueue_Main(queue_);
  EXPECT_TRUE(BrProfile_Main(panel));
  auto text = [](const BrMsgWin *w) {
    std::string s;
    const u16 *c = QJL_StrBufGetStringPtr(w->str);
    for (u32 i = 0; i < QJL_StrBufGetCharCount(w->str); i++) s += (char)c[i];
    return s;
  };
  EXPECT_EQ(text(panel->win[0]), "Name Ria");
  EXPECT_EQ(text(panel->win[2]), "R102") << "a label as it stands";
  EXPECT_EQ(text(panel->win[6]), "Hi");
  EXPECT_EQ(panel->win[6]->x, 8);
  BrProfile_Exit(panel);
  ExitAll();
}

TEST(BrSeqRunner, AStepRunsWithItsCounterUntilTheRunnerEnds) {
  struct Work {
    int runs = 0;
    u32 lastCounter = 99;
  } work;
  // The lambda captures nothing, so it converts to a plain function pointer; its state comes in
  // through w.
  BrSeqFunc step = [](BrSeq *seq, u32 *counter, void *w) {
    auto *wk = (Work *)w;
    // Keeps the count from before the increment: the three runs see 0, 1 and 2.
    wk->lastCounter = (*counter)++;
    if (++wk->runs == 3) BrSeq_End(seq);
  };
  BrSeq seq{};
  seq.step = step;
  seq.work = &work;
  EXPECT_TRUE(BrSeq_IsComp(&seq, step));
  for (int i = 0; i < 5; i++) BrSeq_Main(&seq);
  EXPECT_EQ(work.runs, 3) << "an ended runner calls nothing";
  EXPECT_EQ(work.lastCounter, 2u);
  EXPECT_TRUE(BrSeq_IsEnd(&seq));
  // Setting a step also clears the end mark, so an ended runner can be used again.
  BrSeq_SetNext(&seq, step);
  EXPECT_EQ(seq.counter, 0u);
  EXPECT_FALSE(BrSeq_IsEnd(&seq));
}

}  // namespace br_util_test
