// The cursor over a position table: refused moves, skipping disabled
// positions, return links, touches and the hidden cursor.
#include <cstring>
#include <string>

#include "m2_test.h"
#include "hid_frames.h"
#include "m2/cursor_move.h"
#include "m2/key.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Two rows of three and a wide position 6 below them, whose up link
// returns to where the cursor came from (4 when it came from nowhere).
const CursorMoveData kTable[] = {
    {{0, 0, 0, 0}, 0, 3, 0, 1, {0, 15, 0, 15}},       {{1, 0, 0, 0}, 1, 4, 0, 2, {0, 15, 16, 31}},
    {{2, 0, 0, 0}, 2, 5, 1, 2, {0, 15, 32, 47}},      {{3, 0, 0, 0}, 0, 6, 3, 4, {16, 31, 0, 15}},
    {{4, 0, 0, 0}, 1, 6, 3, 5, {16, 31, 16, 31}},     {{5, 0, 0, 0}, 2, 6, 4, 5, {16, 31, 32, 47}},
    {{6, 0, 0, 0}, 0x80 | 4, 6, 6, 6, {32, 47, 0, 47}}, {{}, 0, 0, 0, 0, {255, 0, 0, 0}},
};

std::string gLog;
void Log(const char *what, u32 pos, u32 prev) { gLog += std::string(what) + std::to_string(pos) + "," + std::to_string(prev) + " "; }
void OnShow(void *, u32 p, u32 q) { Log("S", p, q); }
void OnHide(void *, u32 p, u32 q) { Log("H", p, q); }
void OnMove(void *, u32 p, u32 q) { Log("M", p, q); }
void OnTouch(void *, u32 p, u32 q) { Log("T", p, q); }
const CursorMoveCallbacks kCallbacks = {OnShow, OnHide, OnMove, OnTouch};

class Cursor : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    hid_ = m2test::QuietInput();
    gLog.clear();
    m_ = CursorMove_Create(kTable, &kCallbacks, nullptr, TRUE, 0, 0);
  }
  void TearDown() override {
    CursorMove_Delete(m_);
    M2Test::TearDown();
  }
  // One frame with these keys held and the finger at (x, y) or lifted; a
  // frame with nothing held first, so the keys are new.
  s32 Frame(u32 keys, int x = -1, int y = -1) {
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    QJL_HIDUpdate(hid_);
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(hid_);
    return CursorMove_Update(m_);
  }
  QJL_HID *hid_ = nullptr;
  CursorMove *m_ = nullptr;
};

TEST_F(Cursor, ALinkToItselfRefusesAndCallsNothing) {
  EXPECT_EQ(Frame(KEY_UP), CURSOR_MOVE_UP_REFUSED);
  EXPECT_EQ(Frame(KEY_LEFT), CURSOR_MOVE_LEFT_REFUSED);
  EXPECT_EQ(CursorMove_GetPos(m_), 0);
  EXPECT_EQ(gLog, "");
  EXPECT_EQ(Frame(0), CURSOR_MOVE_NONE);
  EXPECT_EQ(Frame(KEY_A), 0);
  EXPECT_EQ(Frame(KEY_B), CURSOR_MOVE_CANCEL);
}

TEST_F(Cursor, ADisabledPositionIsSkippedAlongItsOwnLink) {
  CursorMove_DisablePos(m_, 1);
  EXPECT_EQ(Frame(KEY_RIGHT), CURSOR_MOVE_MOVED);
  EXPECT_EQ(CursorMove_GetPos(m_), 2);
  EXPECT_EQ(m_->returnPos, CURSOR_POS_NONE);
  EXPECT_EQ(gLog, "M2,0 ");
  // Left from 2: 1 is disabled and its left link leads to 0.
  EXPECT_EQ(Frame(KEY_LEFT), CURSOR_MOVE_MOVED);
  EXPECT_EQ(CursorMove_GetPos(m_), 0);
  // A disabled run that only leads back refuses.
  CursorMove_DisablePos(m_, 2);
  EXPECT_EQ(Frame(KEY_RIGHT), CURSOR_MOVE_RIGHT_REFUSED);
  EXPECT_EQ(CursorMove_GetPos(m_), 0);
}

TEST_F(Cursor, AReturnLinkGoesBackWhereTheCursorCameFrom) {
  CursorMove_SetPos(m_, 3);
  EXPECT_EQ(Frame(KEY_DOWN), CURSOR_MOVE_MOVED);
  EXPECT_EQ(CursorMove_GetPos(m_), 6);
  EXPECT_EQ(m_->returnPos, 3);
  EXPECT_EQ(Frame(KEY_UP), CURSOR_MOVE_MOVED);
  EXPECT_EQ(CursorMove_GetPos(m_), 3);  // not the 4 the link names
  EXPECT_EQ(m_->returnPos, CURSOR_POS_NONE);
  // Without a remembered position the link's own index.
  CursorMove_SetPos(m_, 6);
  EXPECT_EQ(Frame(KEY_UP), CURSOR_MOVE_MOVED);
  EXPECT_EQ(CursorMove_GetPos(m_), 4);
}

TEST_F(Cursor, TouchingADisabledPositionIgnoresTheKeysOfThatFrame) {
  CursorMove_DisablePos(m_, 4);
  EXPECT_EQ(Frame(KEY_A, 20, 20), CURSOR_MOVE_NONE);
  EXPECT_EQ(CursorMove_GetPos(m_), 0);
  EXPECT_EQ(Frame(0, 40, 20), 5);
  EXPECT_EQ(CursorMove_GetPos(m_), 5);
  EXPECT_EQ(gLog, "T5,0 ");
  EXPECT_TRUE(GCTX_HIDIsUsingTouch());
  EXPECT_TRUE(CursorMove_IsCursorVisible(m_));  // no hide-on-touch
}

TEST_F(Cursor, ATouchHidesTheCursorAndTheNextKeyOnlyShowsIt) {
  CursorMove_SetHideOnTouch(m_);
  EXPECT_EQ(Frame(0, 20, 40), 6);
  EXPECT_EQ(gLog, "H6,0 T6,0 ");
  EXPECT_FALSE(CursorMove_IsCursorVisible(m_));
  gLog.clear();
  EXPECT_EQ(Frame(KEY_UP), CURSOR_MOVE_SHOWN);
  EXPECT_EQ(CursorMove_GetPos(m_), 6);
  EXPECT_EQ(gLog, "S6,255 ");
  EXPECT_FALSE(GCTX_HIDIsUsingTouch());
  // B while hidden: shown and cancelled, or only shown.
  Frame(0, 20, 40);
  EXPECT_EQ(Frame(KEY_B), CURSOR_MOVE_CANCEL);
  EXPECT_TRUE(CursorMove_IsCursorVisible(m_));
  CursorMove_SetBOnlyShowsCursor(m_);
  Frame(0, 20, 40);
  EXPECT_EQ(Frame(KEY_B), CURSOR_MOVE_SHOWN);
  EXPECT_EQ(Frame(KEY_B), CURSOR_MOVE_CANCEL);
}

TEST_F(Cursor, ShowingAndHidingByTheCaller) {
  CursorMove_SetCursorVisible(m_, FALSE);
  CursorMove_SetCursorVisible(m_, TRUE);
  EXPECT_EQ(gLog, "H0,255 S0,255 ");
  EXPECT_EQ(CursorMove_GetData(m_, 2)->user[0], 2);
  EXPECT_EQ(m_->count, 7);
  // Hidden without hide-on-touch: the keys work as ever.
  CursorMove_SetCursorVisible(m_, FALSE);
  EXPECT_EQ(Frame(KEY_DOWN), CURSOR_MOVE_MOVED);
}

} // namespace
