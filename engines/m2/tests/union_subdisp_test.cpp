// The union room panel: which chat lines its rows show as the log grows and
// the view moves, the knob's place and drag, key scrolling, the icons'
// wanted kind, and the line flashes.
#include <memory>

#include "hid_frames.h"
#include "m2_test.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/union_main.h"
#include "m2/union_subdisp.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace union_subdisp_test {
namespace {

class UnionPanel : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    hid_ = m2test::QuietInput();
    union_ = std::make_unique<UnionWork>();
    UnionComm_InitVisitors(&union_->chat);
    for (u32 r = 0; r < UNION_SUBDISP_ROWS; r++) {
      panel_.rowLines[r] = -1;
      panel_.rowPalettes[r] = UNION_SUBDISP_NO_PALETTE;
    }
  }
  UnionChatLog &Log() { return union_->chat; }
  // One more line in the log, as the chat appends it.
  void Say(u8 gender = 0, u8 state = 0) {
    UnionChatLog &log = Log();
    UnionChatLine *l = UnionChat_AllocateLine(&log);
    *l = {};
    l->mac[0] = (u8)(log.newest + 2);  // line n: n + 1
    l->gender = gender;
    l->state = state;
    if (log.view == log.newest) log.view++;
    log.newest++;
    if (log.newest - log.view >= (s32)UNION_CHAT_LINES) log.view = log.newest - (s32)(UNION_CHAT_LINES - 1);
  }
  void Rows(s32 a, s32 b, s32 c) {
    EXPECT_EQ(a, panel_.rowLines[0]);
    EXPECT_EQ(b, panel_.rowLines[1]);
    EXPECT_EQ(c, panel_.rowLines[2]);
  }
  void Frame(int x = -1, int y = 0) {
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(hid_);
  }
  QJL_HID *hid_ = nullptr;
  std::unique_ptr<UnionWork> union_;
  UnionSubdisp panel_{};
};

TEST_F(UnionPanel, RowsFollowTheNewestLineAndJumpsRedrawAll) {
  for (int i = 0; i < 3; i++) {
    Say(i == 1 ? 1 : 0);
    UnionSubdisp_UpdateChat(&panel_, &Log());
  }
  Rows(0, 1, 2);
  EXPECT_EQ(2, panel_.rowPalettes[1]);  // a woman's line
  // At the newest line the view follows and the rows scroll one up.
  Say();
  UnionSubdisp_UpdateChat(&panel_, &Log());
  Rows(1, 2, 3);
  EXPECT_EQ(2, panel_.rowPalettes[0]);
  // Reading older lines: a new one doesn't move the view.
  Log().view = 2;
  UnionSubdisp_UpdateChat(&panel_, &Log());
  Rows(0, 1, 2);
  Say();
  UnionSubdisp_UpdateChat(&panel_, &Log());
  Rows(0, 1, 2);
  // Two down scrolls, more than two redraws.
  for (int i = 0; i < 8; i++) Say();
  Log().view = 4;
  UnionSubdisp_UpdateChat(&panel_, &Log());
  Rows(2, 3, 4);
  Log().view = 12;
  UnionSubdisp_UpdateChat(&panel_, &Log());
  Rows(10, 11, 12);
  Log().view = 11;
  UnionSubdisp_UpdateChat(&panel_, &Log());
  Rows(9, 10, 11);
}

TEST_F(UnionPanel, TheKnobSitsByTheViewAndADragPicksItBack) {
  for (int i = 0; i < 11; i++) Say();  // newest 10: range 8, step 0x1000
  UnionSubdisp_PlaceKnob(&panel_, &Log());
  EXPECT_EQ(UNION_SUBDISP_KNOB_BOTTOM, panel_.knobY);
  Log().view = 2;
  UnionSubdisp_PlaceKnob(&panel_, &Log());
  EXPECT_EQ(UNION_SUBDISP_KNOB_TOP, panel_.knobY);
  const struct {
    s16 y;
    s32 view;
  } drags[] = {{28, 2}, {44, 3}, {92, 6}, {150, 10}, {156, 10}};
  for (const auto &d : drags) {
    panel_.knobY = d.y;
    UnionSubdisp_DragKnob(&panel_, &Log());
    EXPECT_EQ(d.view, Log().view) << "knob at " << d.y;
  }
  // Past 27 lines back the view is pulled in.
  for (int i = 0; i < 30; i++) Say();
  Log().view = 5;
  UnionSubdisp_PlaceKnob(&panel_, &Log());
  EXPECT_EQ(Log().newest - 27, Log().view);
  // Three lines or fewer: one step over the whole track.
  EXPECT_EQ(0x8000u, UnionSubdisp_KnobStep(2));
}

TEST_F(UnionPanel, KeysScrollByThreeWithinTheKeptLines) {
  for (int i = 0; i < 3; i++) Say();
  UnionSubdisp_ScrollByKeys(&panel_, &Log(), KEY_L);
  EXPECT_EQ(2, Log().view);  // three lines or fewer: nothing to scroll
  for (int i = 0; i < 38; i++) Say();  // newest 40
  UnionSubdisp_ScrollByKeys(&panel_, &Log(), KEY_L);
  EXPECT_EQ(37, Log().view);
  for (int i = 0; i < 12; i++) UnionSubdisp_ScrollByKeys(&panel_, &Log(), KEY_L);
  EXPECT_EQ(11, Log().view);
  for (int i = 0; i < 12; i++) UnionSubdisp_ScrollByKeys(&panel_, &Log(), KEY_R);
  EXPECT_EQ(40, Log().view);
}

TEST_F(UnionPanel, TheSameIconTwiceClearsTheWantedKindAndTheGreetingIconAsks) {
  // Icon 2 (x 128) asks for kind 2 in the kit; the icons sit at y 176.
  Frame(128, 176);
  EXPECT_TRUE(UnionSubdisp_UpdateIcons(&panel_, union_.get()));
  EXPECT_EQ(2, panel_.wantedKind);
  EXPECT_EQ(1, panel_.iconPalettes[2]);
  Frame();
  Frame(128, 176);
  EXPECT_TRUE(UnionSubdisp_UpdateIcons(&panel_, union_.get()));
  EXPECT_EQ(0, panel_.wantedKind);
  for (u8 p : panel_.iconPalettes) EXPECT_EQ(0, p);
  // Ten pixels off is outside.
  Frame();
  Frame(138, 176);
  EXPECT_FALSE(UnionSubdisp_UpdateIcons(&panel_, union_.get()));
  Frame();
  Frame(32, 176);
  EXPECT_FALSE(UnionSubdisp_UpdateIcons(&panel_, union_.get()));
  EXPECT_EQ(1, union_->greetingPending);
}

TEST_F(UnionPanel, ATouchedLineFlashesAndEndsTheOtherFlash) {
  for (int i = 0; i < 3; i++) Say(i == 2 ? 1 : 0);
  UnionSubdisp_UpdateChat(&panel_, &Log());
  Frame(100, 20);
  UnionSubdisp_TouchLine(&panel_, union_.get());
  EXPECT_EQ(1, panel_.rowPalettes[0]);
  EXPECT_EQ(1, union_->situ.focusMac[0]);  // line 0's address
  Frame();
  Frame(100, 130);
  UnionSubdisp_TouchLine(&panel_, union_.get());
  EXPECT_EQ(3, panel_.rowPalettes[2]);
  UnionSubdisp_RunFlashes(&panel_, &Log());
  EXPECT_EQ(0, panel_.rowPalettes[0]);  // the other flash ended on the next frame
  EXPECT_EQ(3, panel_.rowPalettes[2]);
  for (int i = 0; i < 89; i++) UnionSubdisp_RunFlashes(&panel_, &Log());
  EXPECT_EQ(2, panel_.rowPalettes[2]);
  // Right of the rows nothing is touched.
  Frame();
  Frame(240, 20);
  UnionSubdisp_TouchLine(&panel_, union_.get());
  EXPECT_EQ(0, panel_.rowPalettes[0]);
}

TEST_F(UnionPanel, OutsideTheUnionRoomThePanelStandsEmptyAndFreesWhatItTook) {
  QJL_HeapCreateChild(1, 21, 0x2000);
  const u16 before = QJL_HeapGetAllocationCount(21);
  UnionSubdisp *w = UnionSubdisp_Create(nullptr);
  ASSERT_NE(nullptr, w);
  for (u32 r = 0; r < UNION_SUBDISP_ROWS; r++) EXPECT_EQ(-1, w->rowLines[r]);
  EXPECT_EQ(UNION_SUBDISP_KNOB_BOTTOM, w->knobY);
  UnionSubdisp_UpdateAltFrame(w, TRUE);  // no union work: nothing to follow
  UnionSubdisp_Free(w);
  EXPECT_EQ(before, QJL_HeapGetAllocationCount(21));
  QJL_HeapDelete(21);
}

} // namespace
} // namespace union_subdisp_test
