// The frame list: page set-up, keys with their pause and repeat, row
// scrolls and their timing, the blocking scroll, flicks with their levels,
// catching a flick, a slow drag, the scroll bar, and touch entries.
#include <vector>

#include "hid_frames.h"
#include "m2_test.h"
#include "m2_text.h"
#include "romfix/romfix.h"
#include "m2/bg_sys.h"
#include "m2/frame_list.h"
#include "m2/key.h"
#include "m2/main.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Every callback receives this record as its work pointer, so a test can check what the list
// reported, in order. Make empties it, so what it holds afterwards comes from the test's own
// frames unless the first drawing is asked for.
struct Seen {
  std::vector<s8> speeds;  // a frame each
  std::vector<u32> selected;
  u32 printed = 0;
  std::vector<u32> printedOn[2];  // items, by layer (1 main)
};

void OnPrint(void *w, u32 item, PrintWindow *, s32, u32 main) {
  ((Seen *)w)->printed++;
  ((Seen *)w)->printedOn[main ? 1 : 0].push_back(item);
}
void OnSelect(void *w, u32 index, u32) { ((Seen *)w)->selected.push_back(index); }
void OnScroll(void *w, s8 speed) { ((Seen *)w)->speeds.push_back(speed); }
const FrameListCallbacks kCallbacks = {OnPrint, OnSelect, OnScroll};

// Rows 0-5 of 32 pixels, then the scroll bar at the right edge.
const FrameListTouch kTouch[] = {
    {{0, 31, 0, 223}, FRAMELIST_TOUCH_ROW},    {{32, 63, 0, 223}, FRAMELIST_TOUCH_ROW},
    {{64, 95, 0, 223}, FRAMELIST_TOUCH_ROW},   {{96, 127, 0, 223}, FRAMELIST_TOUCH_ROW},
    {{128, 159, 0, 223}, FRAMELIST_TOUCH_ROW}, {{160, 191, 0, 223}, FRAMELIST_TOUCH_ROW},
    {{0, 191, 232, 255}, FRAMELIST_TOUCH_BAR}, {{255, 0, 0, 0}, 0},
};

class List : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    m2test::TextLayerZero();
    OneArchive({romfix::G2dFile({romfix::G2dPltt(3, std::vector<u16>(64, 0x1234))})});
    // Start with keys in charge: after a touch the first key press only shows the cursor, which
    // would change what the tests' first presses return.
    GCTX_HIDSetUsingTouch(FALSE);
  }
  void TearDown() override {
    // The list goes before the window allocator and the layers it draws with. Tests that free
    // their list themselves set list_ to null, so it is not freed twice here.
    if (list_) FrameList_Free(list_);
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    M2Test::TearDown();
  }
  // A list of `items` rows of 4 tiles, `pageRows` to a page, drawn.
  void Make(u32 items, u8 pageRows = 6, u8 cursorStart = 0, u8 second = FRAMELIST_NO_LAYER, u16 scrollStart = 0,
            bool keepSeen = false) {
    FrameListSetup s = {};
    s.bgFrame = 0;
    s.bgFrame2 = second;
    s.scrollStart = scrollStart;
    s.rowWidth = 28;
    s.rowHeight = 4;
    s.textX = 1;
    s.textY = 1;
    s.textWidth = 10;
    s.textHeight = 2;
    s.textPalette = 1;
    // Pixels per frame, fastest first. Each divides the 32 pixels of a row, so a row scrolled at
    // one speed ends exactly on its edge; RowSpeeds relies on that.
    const u8 speeds[6] = {16, 8, 4, 2, 1, 1};
    for (u32 i = 0; i < 6; i++) s.speeds[i] = speeds[i];
    s.cursorPalette = 3;
    s.thumbSize = 16;
    s.maxItems = 200;
    s.rowScreenCount = 1;
    s.cursorStart = cursorStart;
    s.pageRows = pageRows;
    s.touchTable = kTouch;
    s.callbacks = &kCallbacks;
    s.work = &seen_;
    list_ = FrameList_Create(&s, 0);
    QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(0, 0);
    FrameList_LoadCursorPalette(list_, arc, 0, 2, 3);
    QJL_ArcToolFree(arc);
    for (u32 i = 0; i < items; i++) FrameList_AddItem(list_, 0, (s32)i * 10);
    // With keepSeen the record is emptied before the drawing and keeps its prints and selections;
    // otherwise it is emptied after it.
    if (keepSeen) seen_ = Seen{};
    while (FrameList_Draw(list_)) {
    }
    if (!keepSeen) seen_ = Seen{};
    m2test::gSounds.clear();
  }
  // One frame: keys held (newly pressed when they were not held before),
  // the finger at (x, y) or lifted.
  s32 Frame(u32 keys = 0, int x = -1, int y = 0) {
    // The order matters: keys and finger are set first, the update turns them into held and newly
    // pressed input, and only then does the list read them.
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    return FrameList_Main(list_);
  }
  s32 Press(u32 keys, int x = -1, int y = 0) {
    // The empty frame lifts keys and finger so that the next one counts as a new press. It also
    // runs the list, so a pause or scroll in progress moves on by a frame.
    Frame();
    return Frame(keys, x, y);
  }
  void Settle() {
    // Bounded, so a list that never comes to rest fails the checks that follow instead of hanging
    // the test.
    for (int f = 0; f < 2000 && list_->mode != FRAMELIST_WAIT; f++) Frame();
  }
  // The scroll's speeds, one run per row of 32 pixels.
  std::vector<s8> RowSpeeds() const {
    std::vector<s8> rows;
    s32 moved = 0;
    for (s8 v : seen_.speeds) {
      // Only the speed at the start of a row is taken: 32 frames at 1 and then 2 frames at 16 give
      // {1, 16}. The distance ignores direction, while the entries keep their sign.
      if (moved % 32 == 0) rows.push_back(v);
      moved += v < 0 ? -v : v;
    }
    return rows;
  }
  FrameList *list_ = nullptr;
  Seen seen_;
};

TEST_F(List, PageSetUp) {
  // Shown rows are the smaller of items and page rows, and the furthest scroll is the rest: 10
  // items on 7 rows leave 3. A starting cursor of 7 lies past the last shown row, 6, and falls
  // back to 0.
  struct Case {
    u32 items;
    u8 pageRows, cursorStart;
    u32 shown, maxScroll;
    u8 cursor;
  } cases[] = {{5, 7, 0, 5, 0, 0}, {10, 7, 7, 7, 3, 0}, {10, 7, 6, 7, 3, 6}, {10, 7, 4, 7, 3, 4}};
  for (const Case &c : cases) {
    Make(c.items, c.pageRows, c.cursorStart);
    EXPECT_EQ(list_->shownRows, c.shown);
    EXPECT_EQ(list_->maxScroll, c.maxScroll);
    EXPECT_EQ(list_->cursor, c.cursor) << "cursorStart " << (int)c.cursorStart;
    EXPECT_EQ(list_->ringSize[0], 6) << "rows drawn from the top to the screen's bottom";
    // Entry (1, 1) of a map 32 tiles wide is the text window's corner, textX and textY; the mask
    // drops the flip and palette bits.
    EXPECT_EQ(QJL_BGSysIsScrHeapExists(0)[1 * 32 + 1] & 0x3FF, list_->windows[0]->charPos) << "the row's text window";
    FrameList_Free(list_);
    list_ = nullptr;
  }
}

TEST_F(List, SecondLayerShowsTheRowsBefore) {
  QJL_BGSysHeader h{};
  h.screenBufferSize = 0x800;
  h.screenSize = 1;
  h.screenBase = 30;
  h.charBase = 2;
  h.charAreaSize = 0x4000;
  QJL_BGSysCreateBG(1, &h, BG_MODE_TEXT);
  // Starting at scroll 3, the main layer shows items 3 to 8. The second layer's six rows stand for
  // -3 to 2, so only its lower three have an item to print.
  Make(20, 6, 0, 1, 3, true);
  EXPECT_EQ(seen_.printedOn[1], (std::vector<u32>{3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(seen_.printedOn[0], (std::vector<u32>{0, 1, 2})) << "the nearest before at the bottom edge";
  EXPECT_EQ(QJL_BGSysIsScrHeapExists(1)[0], 0) << "no item before the first: cleared";
  EXPECT_EQ(seen_.selected, std::vector<u32>{3}) << "with two layers the first drawing selects";
  EXPECT_EQ(QJL_BGSysIsScrHeapExists(0)[0] >> 12, 3) << "and highlights the cursor row";
  seen_ = Seen{};
  // The cursor is on the top row, so up has to scroll the list instead of moving the cursor.
  EXPECT_EQ(Press(KEY_UP), FRAMELIST_SCROLL);
  Settle();
  EXPECT_EQ(list_->scroll, 2u);
  EXPECT_EQ(seen_.printedOn[1], std::vector<u32>{2});
  EXPECT_TRUE(seen_.printedOn[0].empty()) << "the row entering the second layer's top lies before the first item";
}

TEST_F(List, ShortListRightKeyAndPause) {
  Make(5, 7);
  // All five items fit on the page, so there is no page to turn and right goes to the last row.
  EXPECT_EQ(Press(KEY_RIGHT), FRAMELIST_LAST_ROW);
  EXPECT_EQ(list_->cursor, 4);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1352});
  // Row 4 starts 4 rows of 4 tiles down, in a map of 32 entries a line; the top four bits of an
  // entry are its palette.
  EXPECT_EQ(QJL_BGSysIsScrHeapExists(0)[(4 * 4) * 32] >> 12, 3) << "the cursor row in the blinking palette";
  EXPECT_EQ(QJL_BGSysIsScrHeapExists(0)[0] >> 12, 0) << "the old row's palette back";
  // Lets the pause after the move run out, so that the next press is refused because of the row
  // and not the pause.
  Settle();
  EXPECT_EQ(Press(KEY_RIGHT), FRAMELIST_NONE) << "already on the last row";
  EXPECT_EQ(list_->cursor, 4);
  EXPECT_EQ(Press(KEY_UP), FRAMELIST_MOVE);
  // The result is the row's index, 3, not the 30 given to FrameList_AddItem for it.
  EXPECT_EQ(Press(KEY_A), 3) << "A during the pause after a move chooses the cursor row";
}

TEST_F(List, TouchOnARowPastTheShownOnes) {
  Make(5, 7);
  EXPECT_EQ(Press(0, 10, 170), FRAMELIST_NONE);
  EXPECT_TRUE(GCTX_HIDIsUsingTouch());
  EXPECT_EQ(list_->mode, FRAMELIST_WAIT);
  EXPECT_EQ(Press(KEY_A), FRAMELIST_SHOW) << "the first key after touch only shows the cursor";
}

TEST_F(List, HeldDownScrollsFasterAndRowsTakeTheirFrames) {
  Make(60);
  // The cursor first walks down to the bottom row, 5; only then does the list scroll. Going on to
  // 24 gives more than the 21 rows read below.
  for (int f = 0; f < 3000 && list_->scroll < 24; f++) Frame(KEY_DOWN);
  EXPECT_EQ(list_->cursor, 5);
  const std::vector<s8> rows = RowSpeeds();
  ASSERT_GE(rows.size(), 21u);
  EXPECT_EQ(rows[0], 1) << "speeds[5] for the first rows";
  for (u32 i = 1; i < rows.size(); i++) EXPECT_GE(rows[i], rows[i - 1]) << i;
  EXPECT_EQ(rows[20], 16) << "speeds[0] after 20 rows";
  Frame();
  Settle();
  // Page down: 6 rows at speeds[0], 2 frames each, the layer 6 rows further.
  seen_ = Seen{};
  const u8 before = list_->offset;
  const u32 scroll = list_->scroll;
  EXPECT_EQ(Press(KEY_RIGHT), FRAMELIST_PAGE_DOWN);
  Settle();
  EXPECT_EQ(list_->scroll, scroll + 6);
  // 12 frames of 16 pixels are 192, six rows of 32.
  EXPECT_EQ(seen_.speeds, std::vector<s8>(12, 16));
  // The offset is a byte and wraps at 256, so the difference is cut to a byte too: from 100 it
  // goes to 36, and 36 - 100 is again 192.
  EXPECT_EQ((u8)(list_->offset - before), (u8)(6 * 32));
}

TEST_F(List, BlockingScrollQueuesNoUploads) {
  Make(30);
  // Zeroed so that only requests made by the scroll itself are counted.
  QJL_BGSysGet()->screenRequests = 0;
  FrameList_ScrollBlocking(list_, 3);
  EXPECT_EQ(list_->scroll, 3u);
  EXPECT_EQ(QJL_BGSysGet()->screenRequests, 0) << "no layer upload queued";
  // No frame was run in between: the whole scroll happens inside the call.
  EXPECT_EQ(list_->mode, FRAMELIST_WAIT);
}

TEST_F(List, FlickLevelsAndTheEnd) {
  // Finger on row 2, then 60 pixels up onto row 0 in a frame, then lifted.
  struct Case {
    u32 items, scroll;
    // The runs add up to the final scroll: 31 + 23 + 15 + 9 + 1 = 79. With 40 items the list ends
    // at 40 - 6 = 34, which is 31 + 2 + 1. Only the run lengths are compared, not the speeds.
    std::vector<u32> runs;  // rows at speeds 16, 8, 4, 2, 1
  } cases[] = {{120, 79, {31, 23, 15, 9, 1}}, {40, 34, {31, 2, 1}}};  // near the end each level is cut short
  for (const Case &c : cases) {
    Make(c.items);
    EXPECT_EQ(Press(0, 10, 80), FRAMELIST_DRAG);
    EXPECT_EQ(Frame(0, 10, 80), FRAMELIST_DRAG);
    EXPECT_EQ(Frame(0, 10, 20), FRAMELIST_DRAG);
    Frame();
    Settle();
    EXPECT_EQ(list_->scroll, c.scroll);
    std::vector<u32> runs;
    // No scrolling row has speed 0, so the first row always opens a run before back() is used.
    s8 last = 0;
    for (s8 v : RowSpeeds()) {
      if (v != last) runs.push_back(0);
      runs.back()++;
      last = v;
    }
    EXPECT_EQ(runs, c.runs) << c.items << " items";
    FrameList_Free(list_);
    list_ = nullptr;
  }
}

TEST_F(List, CatchingAFlickStopsItOnTheRow) {
  Make(120);
  Press(0, 10, 80);
  Frame(0, 10, 80);
  Frame(0, 10, 20);
  // Long enough for the flick to be under way, far too short for it to end by itself.
  for (int f = 0; f < 10; f++) Frame();
  ASSERT_TRUE(list_->flicking);
  Frame(0, 10, 100);  // row 3 caught
  for (int f = 0; f < 40 && list_->flicking; f++) Frame(0, 10, 100);
  EXPECT_FALSE(list_->flicking);
  EXPECT_EQ(list_->cursor, 3);
  // Left alone, the same flick on 120 items runs to row 79, as the test above shows.
  EXPECT_LT(list_->scroll, 20u) << "stopped well before the flick's end";
  EXPECT_EQ(list_->mode, FRAMELIST_LIST_DRAG) << "the drag goes on";
}

TEST_F(List, SlowDragLeavesTheListWhereItIs) {
  Make(120);
  Press(0, 10, 65);
  Frame(0, 10, 65);
  // From 65 to 62 the finger crosses the edge at 64, so the touched row changes; that alone must
  // not start a flick.
  Frame(0, 10, 62);  // onto row 1 by 3 pixels
  Frame();
  Settle();
  EXPECT_EQ(list_->scroll, 0u);
  EXPECT_FALSE(list_->flicking);
}

TEST_F(List, BarToTheBottomJumpsThenScrollsTheLastScreen) {
  Make(120);
  EXPECT_EQ(Press(0, 240, 190), FRAMELIST_BAR);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1605});
  for (int f = 0; f < 200 && list_->scroll != list_->maxScroll; f++) Frame(0, 240, 190);
  EXPECT_EQ(list_->scroll, 114u);
  // The list jumps to 114 - 6 = 108 and scrolls from there, selecting 109 to 114, one for each
  // row.
  EXPECT_EQ(seen_.selected.size(), 6u) << "one screen of rows scrolled, the rest jumped";
  EXPECT_EQ(seen_.selected.front(), 109u);
  for (int f = 0; f < 20 && list_->mode != FRAMELIST_WAIT; f++) Frame();
  EXPECT_EQ(list_->mode, FRAMELIST_WAIT) << "released: the bar lets go";
  // The bar's lowest line less half of the 16 pixel thumb.
  EXPECT_EQ(FrameList_GetBarPos(list_), 191u - 8);
}

}  // namespace
