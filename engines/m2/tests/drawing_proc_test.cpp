// The drawing board's screen run as its process, frame by frame, on the
// parent with no link: the touch panel's buttons and pen, the end menu, the
// parent left alone, and the exit's wait for the link to hold only itself.
#include <cstring>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "gx/gx_disp.h"
#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/arc.h"
#include "m2/drawing.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/print_stream.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/union_app.h"
#include "m2/wipe.h"

namespace drawing_proc_test {

using namespace QZ_NS;

class DrawingBoard : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/0/5", "a/0/1/6", "a/0/1/7", "a/0/1/8"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    unionWork_ = std::make_unique<UnionWork>();
    std::memset(unionWork_.get(), 0, sizeof(UnionWork));
    PlayerInfo own = {};
    own.id = 0x1234;
    app_ = UnionApp_Create(unionWork_.get(), GAMESYS_HEAP, UNION_MEMBERS, &own);
    param_.app = app_;
    param_.gameData = GSYS_GetGameData(&sys_);
    proc_ = QJL_ProcCreate(0, &DRAWING_PROC_FUNCTIONS, &param_, GAMESYS_HEAP);
  }
  void TearDown() override {
    if (proc_) {
      // Whatever the case left running ends the way the game would end it.
      app_->status.joined = 0x01;
      app_->left = 1;
      for (int i = 0; i < 400 && !done_; i++) Frame();
      QJL_ProcFree(proc_);
    }
    UnionApp_Free(app_);
    GameSystemTest::TearDown();
  }
  void Frame() {
    GCTX_HIDUpdate();
    if (!done_) done_ = QJL_ProcUpdate(proc_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
  }
  template <class F>
  int Until(F ok, int most = 600) {
    int n = 0;
    for (; !ok() && n < most && !done_; n++) Frame();
    return n;
  }
  DrawingWork *Work() { return done_ ? nullptr : (DrawingWork *)proc_->work; }
  // Runs until the board is drawing.
  DrawingWork *Drawing() {
    Until([&] { return Work() && Work()->state == 1 && Work()->sequence == 4; });
    return Work() && Work()->state == 1 ? Work() : nullptr;
  }
  void Tap(int x, int y) {
    m2test::TouchAt(x, y);
    Frame();
    m2test::TouchAt(-1, 0);
    Frame();
  }
  // Reads a printed message to its end: A whenever it waits.
  void ReadMessage() {
    Until([&] {
      DrawingWork *w = Work();
      if (!w || !w->stream) return true;
      m2test::HoldKeys(PrintStream_GetState(w->stream) == STREAM_WAITING ? (u32)KEY_A : 0u);
      return false;
    });
    m2test::HoldKeys(0);
  }
  std::unique_ptr<UnionWork> unionWork_;
  UnionApp *app_ = nullptr;
  DrawingParam param_{};
  QJL_Proc *proc_ = nullptr;
  BOOL done_ = FALSE;
};

// The text the message window's stream is printing.
std::u16string Printing(DrawingWork *w) {
  std::u16string s;
  if (!w || !w->expanded) return s;
  const u16 *c = QJL_StrBufGetStringPtr(w->expanded);
  for (u32 i = 0; c && c[i] != 0xFFFF && i < 80; i++) s.push_back(c[i]);
  return s;
}

TEST_F(DrawingBoard, ColourAndBrushButtonsChooseAndThePenMakesStrokes) {
  DrawingWork *w = Drawing();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->colour, 0);
  EXPECT_EQ(w->brushSize, 1);
  // Colour 3's button lies at x 88-103, y 144-160; size 2's at y 160-167.
  Tap(95, 150);
  EXPECT_EQ(w->colour, 3);
  Tap(230, 163);
  EXPECT_EQ(w->brushSize, 2);
  // The pen from (60, 50) to (70, 50): the first frame of a touch has no
  // stroke, the second carries it from the previous point.
  const s32 write = w->queue.write;
  m2test::TouchAt(60, 50);
  Frame();
  EXPECT_EQ(Drawing_TouchPoints(&w->queue.entries[write][0]), 0u) << "the first point starts from (0, 0)";
  m2test::TouchAt(70, 50);
  Frame();
  const DrawingTouch *t = nullptr;
  for (const auto &e : w->queue.entries)
    if (Drawing_TouchPoints(&e[0]) == 2 && e[0].endX == 70) t = &e[0];
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->startX, 60);
  EXPECT_EQ(t->startY, 50);
  EXPECT_EQ(t->flags & DRAWING_COLOUR_MASK, 3);
  EXPECT_EQ(t->flags >> DRAWING_SIZE_SHIFT, 2);
  m2test::TouchAt(-1, 0);
  Frame();
  EXPECT_EQ(w->samples[0][0], 0) << "a lifted pen starts again from (0, 0)";
}

// The end button while a newcomer is being admitted only buzzes; otherwise
// it asks, and the menu's second item goes back to drawing with entry open.
TEST_F(DrawingBoard, TheEndButtonAsksAndContinueReturnsToDrawing) {
  DrawingWork *w = Drawing();
  ASSERT_NE(w, nullptr);
  const u32 recorded = w->recordedMask;
  w->recordedMask = 0x01;  // the joined mask changed since it was taken
  Tap(220, 180);
  EXPECT_EQ(w->sequence, 4u) << "admitting: the button only buzzes";
  w->recordedMask = recorded;
  Tap(220, 180);
  EXPECT_EQ(w->entryState, DRAWING_ENTRY_CLOSED);
  EXPECT_EQ(Printing(w), u"D1 ");
  Until([&] { return w->sequence == 5; });
  ReadMessage();
  Until([&] { return w->sequence == 6 && w->menu; });
  ASSERT_EQ(w->sequence, 6u);
  ASSERT_NE(w->menu, nullptr);
  // The second item, "continue", by its touch rectangle.
  const u8 *r = w->menu->touchTable;
  ASSERT_NE(r, nullptr);
  Tap((r[6] + r[7]) / 2, (r[4] + r[5]) / 2);
  Until([&] { return w->sequence != 6; });
  EXPECT_EQ(w->sequence, 4u);
  EXPECT_EQ(w->menu, nullptr);
  EXPECT_EQ(w->entryState, DRAWING_ENTRY_OPEN);
}

// The parent left alone tells so (message 5), waits 60 frames and leaves
// the link; a parent whose own bit is not the joined mask then waits at its
// exit until it is.
TEST_F(DrawingBoard, TheParentLeftAloneSaysSoEndsAndWaitsForTheLinkAtItsExit) {
  DrawingWork *w = Drawing();
  ASSERT_NE(w, nullptr);
  app_->status.joined = 0x02;  // one machine, not the own one
  Frame();
  EXPECT_EQ(w->state, 2u);
  EXPECT_TRUE(w->waitAtExit);
  Until([&] { return w->sequence == 23; });
  EXPECT_EQ(Printing(w), u"D5 ");
  ReadMessage();
  Until([&] { return w->state == 4; });
  ASSERT_EQ(w->state, 4u);
  EXPECT_TRUE(app_->leaveRequested);
  app_->left = 1;  // the union room's update has left the link
  for (int i = 0; i < 10; i++) Frame();
  EXPECT_FALSE(done_) << "the exit waits while the joined mask is not the own bit";
  app_->status.joined = 0x01;
  Until([&] { return false; }, 3);
  EXPECT_TRUE(done_);
  QJL_ProcFree(proc_);
  proc_ = nullptr;
}

// The exit's first step leaves both screens at brightness -16 with no
// background system; the text buffers stay until the exit's last step,
// after the wait for the link.
TEST_F(DrawingBoard, TheExitDarkensBothScreensFreesTheLayersAndKeepsTheTextsUntilItEnds) {
  DrawingWork *w = Drawing();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(QJL_BGSysGet(), nullptr);
  EXPECT_EQ(GX_GetMasterBrightness(), 0);
  const u32 heapBlocks = QJL_HeapGetAllocationCount(DRAWING_HEAP);
  app_->status.joined = 0x02;  // left alone while another machine still shows
  Until([&] { return w->state == 4; });
  ASSERT_EQ(w->state, 4u);
  app_->left = 1;
  for (int i = 0; i < 10 && !done_; i++) Frame();
  ASSERT_FALSE(done_) << "the exit waits for the link";
  EXPECT_EQ(GX_GetMasterBrightness(), -16);
  EXPECT_EQ(GXS_GetMasterBrightness(), -16);
  EXPECT_EQ(QJL_BGSysGet(), nullptr);
  EXPECT_EQ(w->tasks, nullptr);
  EXPECT_EQ(w->printQueue[0], nullptr);
  EXPECT_EQ(w->printQueue[1], nullptr);
  for (BmpWin *b : w->nameWins) EXPECT_EQ(b, nullptr);
  EXPECT_EQ(w->msgWin, nullptr);
  EXPECT_EQ(w->drawWin, nullptr);
  for (QJL_StrBuf *n : w->names) EXPECT_NE(n, nullptr);
  EXPECT_NE(w->endText, nullptr);
  EXPECT_NE(w->expanded, nullptr);
  EXPECT_LT(QJL_HeapGetAllocationCount(DRAWING_HEAP), heapBlocks);
  EXPECT_EQ(QJL_HeapGetAllocationCount(DRAWING_HEAP), 1u + DRAWING_MACHINES + 2)
      << "the work and its seven strings are all that is left for the last step";
  app_->status.joined = 0x01;
  Until([&] { return false; }, 3);
  EXPECT_TRUE(done_);
  EXPECT_EQ(GX_GetMasterBrightness(), -16) << "dark until the next screen sets up";
  QJL_ProcFree(proc_);
  proc_ = nullptr;
}

// While the board ends only rows with the ending flag run: a newcomer's
// status arriving then changes nothing.
TEST_F(DrawingBoard, WhileEndingOnlyFlaggedRowsRun) {
  DrawingWork *w = Drawing();
  ASSERT_NE(w, nullptr);
  app_->status.joined = 0x01;
  Frame();
  ASSERT_EQ(w->state, 2u);
  w->nextSequence = 1;  // a newcomer's row has no ending flag
  Frame();
  EXPECT_NE(w->sequence, 1u);
}

}  // namespace drawing_proc_test
