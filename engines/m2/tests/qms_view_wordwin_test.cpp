// The sentence input's word window on the kit, driven by keys through the
// input's process: the ring of rows fades in over its window, scrolls by
// rows and pages with its knob, draws a row across the ring's end in two
// parts, shows the number group as digit sprites, and moves and flashes its
// cursor.
#include <gtest/gtest.h>

#include <vector>

#include "battle_game_fixture.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2_test.h"

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/qms_input.h"
#include "m2/qms_iparam.h"
#include "m2/qms_view.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"

namespace qms_view_wordwin_test {

using namespace QZ_NS;

constexpr HeapID kHeap = 43;
constexpr int kFrames = m2test::kBattleFrames;
constexpr u32 kList = 2;
constexpr u16 kTextColour = 1 << 10 | 2 << 5;

class QmsWordWin : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    QJL_HeapCreateChild(1, kHeap, 0x18000);
    GCTX_HIDSetUsingTouch(FALSE);
    for (const char *a : {"a/0/4/2", "a/0/2/3"}) UseKitArchive(a);
    QJL_TextRndInit(0);
  }
  void TearDown() override {
    if (mgr_) {
      for (int n = 0; n < 40 && running_; n++) Press(n % 2 ? KEY_B : KEY_START);
      for (int f = 0; f < kFrames && running_; f++) Frame();
      QJL_ProcMgrFree(mgr_);
    }
    if (param_) QMSIParam_Free(param_);
    QJL_HeapDelete(kHeap);
    CreatureGameSystemTest::TearDown();
  }
  void Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    QJL_ProcMgrUpdate(mgr_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
    running_ = mgr_->current || mgr_->callPending;
    m2test::HoldKeys(0);
    GCTX_HIDUpdate();
  }
  // The key, then frames until the view has been idle four frames.
  void Press(u32 key) {
    Frame(key);
    for (int f = 0, idle = 0; f < kFrames && running_ && idle < 4; f++) {
      Frame();
      idle = Idle() ? idle + 1 : 0;
    }
  }
  QMSInputWork *Work() const { return mgr_->current ? (QMSInputWork *)mgr_->current->work : nullptr; }
  bool Idle() const {
    const QMSInputWork *w = Work();
    return !w || mgr_->current->state != PROC_STATE_MAIN || (!w->subProc && QMSIView_WaitCommandAll(w->view));
  }
  QMSIVWordWinWork *Win() const { return Work()->view->wordWindow; }
  // The input for one word, with the number group when asked for.
  void Start(BOOL numbers) {
    param_ = QMSIParam_Create(QMSI_MODE_WORD, 0, nullptr, numbers, GameData_GetSaveControl(GSYS_GetGameData(&sys_)), 1);
    mgr_ = QJL_ProcMgrCreate(kHeap);
    QJL_ProcMgrQueueProc(mgr_, -1, &QMS_INPUT_PROC_FUNCTIONS, param_);
    for (int f = 0; f < kFrames && !(Work() && mgr_->current->state == PROC_STATE_MAIN && Idle()); f++) Frame();
  }
  // From the edit area into group g's words (groups three a row).
  void OpenGroup(u32 g, BOOL numbers = FALSE) {
    Start(numbers);
    EnterGroup(g);
  }
  void EnterGroup(u32 g) {
    Press(KEY_A);
    for (u32 i = 0; i < g / 3; i++) Press(KEY_DOWN);
    for (u32 i = 0; i < g % 3; i++) Press(KEY_RIGHT);
    ASSERT_EQ(Work()->categoryCursor, g);
    Press(KEY_A);
    ASSERT_EQ(Work()->mainProc, QMSInput_MainProcWordWin) << g;
  }
  static u32 Pixel(const QJL_Bitmap *b, u32 x, u32 y) {
    const u8 byte = QJL_BitmapGetPixelData(b)[((y / 8) * (QJL_BitmapGetWidth(b) / 8) + x / 8) * 32 + (y % 8) * 4 +
                                              (x % 8) / 2];
    return (x & 1) ? byte >> 4 : byte & 15;
  }
  QJL_Bitmap *Ring() const { return BmpWin_GetBitmap(Win()->listWin); }
  // Whether ring lines [y, y + height) hold anything but colour 0.
  bool RingDrawn(u32 y, u32 height, u32 x = 0, u32 width = 208) const {
    for (u32 yy = y; yy < y + height; yy++)
      for (u32 xx = x; xx < x + width; xx++)
        if (Pixel(Ring(), xx, yy % 256)) return true;
    return false;
  }
  // Whether entry e's column at ring line ringY (wrapping at 256) shows
  // exactly the entry's word, or nothing for an entry that holds none.
  bool ShowsEntry(u32 e, u32 ringY) const {
    QJL_Bitmap *want = QJL_BitmapCreate(12, 2, 32, kHeap);
    QJL_BitmapFill(want, 0);
    if (e >= 2 && e < QMSInput_GetCategoryWordMax(Work())) {
      QJL_StrBuf *str = QJL_StrBufCreate(32, kHeap);
      QMSInput_GetCategoryWord(Work(), e - 2, str);
      QJL_TextRendererDrawToBitmapEx(want, 0, 0, str, QMSIView_GetFont(Work()->view), kTextColour);
      QJL_StrBufFree(str);
    }
    const u32 x = e & 1 ? 112 : 0;
    bool same = true, any = false;
    for (u32 yy = 0; yy < 16; yy++)
      for (u32 xx = 0; xx < 96; xx++) {
        const u32 p = Pixel(want, xx, yy);
        any |= p != 0;
        same &= Pixel(Ring(), x + xx, (ringY + yy) % 256) == p;
      }
    QJL_BitmapFree(want);
    const bool word = e >= 2 && e < QMSInput_GetCategoryWordMax(Work());
    return same && any == word;
  }
  // The eight drawn rows match the list from the window's first entry.
  void ExpectRows() const {
    const QMSIVWordWinWork *w = Win();
    for (u32 r = 0; r < 8; r++)
      for (u32 c = 0; c < 2; c++)
        EXPECT_TRUE(ShowsEntry(w->topEntry + 2 * r + c, w->topY + 24 * r)) << "top " << w->topEntry << " row " << r << c;
  }
  // The layer stays eight lines ahead of the ring's first row.
  void ExpectOffset() const {
    EXPECT_EQ((u32)(QJL_BGSysGetBGOffsetY(kList) - 8 - (s32)Win()->topY) & 255u, 0u) << Win()->topY;
  }
  s16 KnobY() const {
    s16 pos[2];
    QMSIVWordWin_GetScrollBarPos(Win(), pos);
    EXPECT_EQ(pos[0], 244);
    return pos[1];
  }
  static void ExpectAt(const ClActor *a, s16 x, s16 y) {
    s16 ax, ay;
    ClActor_GetPos(a, &ax, &ay);
    EXPECT_EQ(ax, x);
    EXPECT_EQ(ay, y);
  }
  QJL_ProcMgr *mgr_ = nullptr;
  QMSIParam *param_ = nullptr;
  bool running_ = true;
};

TEST_F(QmsWordWin, TheListFadesInOverItsWindowAndOutAgain) {
  Start(FALSE);
  const u32 outside = G2_GetWndOutsidePlane(), windows = GX_GetVisibleWnd();
  const u16 lower = QJL_BGSysGet()->layers[3].screenBuffer[0];
  EXPECT_FALSE(QJL_BGSysGetEnabledBGsA() & PLANE_BG2) << "hidden until a list comes";
  EnterGroup(3);
  QMSIVWordWinWork *w = Win();
  EXPECT_TRUE(QJL_BGSysGetEnabledBGsA() & PLANE_BG2);
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDALPHA), 15 | 1 << 8) << "faded in";
  EXPECT_EQ(GX_GetVisibleWnd(), 2u) << "window 1 alone";
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN1H), 0x00FF);
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN1V), 0x00A8);
  EXPECT_EQ(G2_GetWnd1InsidePlane(), 0x3Fu);
  EXPECT_EQ(G2_GetWndOutsidePlane() & 0x1F, (u32)(PLANE_BG0 | PLANE_BG1 | PLANE_BG3 | PLANE_OBJ));
  EXPECT_NE(QJL_BGSysGet()->layers[3].screenBuffer[0], lower) << "the lower screen's second variant";
  EXPECT_EQ(QJL_BGSysGetBGOffsetY(kList), 8);
  EXPECT_EQ(w->topY, 0u);
  ExpectRows();
  EXPECT_FALSE(RingDrawn(192, 64)) << "only eight rows are drawn";
  EXPECT_TRUE(ClActor_IsVisible(w->cursor));
  ExpectAt(w->cursor, 62, 24);
  EXPECT_EQ(ClActor_GetSequence(w->cursor), 8);
  s16 pos[2];
  EXPECT_TRUE(QMSIVWordWin_GetScrollBarPos(w, pos)) << "50 entries: the knob shows";
  EXPECT_EQ(pos[1], 18);
  EXPECT_EQ(QJL_BGSysGet()->layers[kList].screenBuffer[0], 13 << 12) << "outside the ring: blank cell 0";
  // Back to the groups: the window goes and what it changed comes back.
  Press(KEY_B);
  ASSERT_EQ(Work()->mainProc, QMSInput_MainProcCategory);
  EXPECT_FALSE(QJL_BGSysGetEnabledBGsA() & PLANE_BG2);
  EXPECT_EQ(G2_GetWndOutsidePlane(), outside);
  EXPECT_EQ(GX_GetVisibleWnd(), windows);
  EXPECT_FALSE(ClActor_IsVisible(w->cursor));
  EXPECT_FALSE(ClActor_IsVisible(w->scrollKnob));
}

// Row by row to the end and back: the new row comes in below, the layer
// follows the ring, the knob runs from 18 to 149, and the row that starts
// on ring line 248 is drawn in two parts.
TEST_F(QmsWordWin, KeysScrollTheRingRowByRowAndTheKnobFollows) {
  OpenGroup(3);
  QMSIVWordWinWork *w = Win();
  const QMSIWordWin &ww = Work()->wordWin;
  ASSERT_EQ(ww.scrollMax, 18);
  for (int i = 0; i < 5; i++) Press(KEY_DOWN);
  ExpectAt(w->cursor, 62, 144);
  EXPECT_EQ(w->topY, 0u) << "the cursor moved, nothing scrolled";
  s16 knob = KnobY();
  for (u16 top = 1; top <= 18; top++) {
    Press(KEY_DOWN);
    ASSERT_EQ(ww.top, top);
    EXPECT_EQ(w->topEntry, 2u * top);
    EXPECT_EQ(w->topY, 24u * top % 256);
    ExpectOffset();
    ExpectRows();
    const s16 y = KnobY();
    EXPECT_GT(y, knob) << top;
    knob = y;
    if (top == 14) {
      EXPECT_EQ((w->topY + 168) % 256, 248u) << "the row that crosses the end";
      EXPECT_TRUE(RingDrawn(248, 8, 0, 96) && RingDrawn(0, 8, 0, 96)) << "both parts";
    }
  }
  EXPECT_EQ(knob, 149) << "the last line";
  EXPECT_FALSE(RingDrawn(w->topY + 168, 16)) << "entries 50 and 51 are past the list: their band stays clear";
  Press(KEY_DOWN);
  EXPECT_EQ(ww.top, 18) << "no further";
  for (int i = 0; i < 6; i++) Press(KEY_UP);  // five rows to the first, then one line
  EXPECT_EQ(ww.top, 17);
  EXPECT_EQ(w->topEntry, 34u);
  ExpectOffset();
  ExpectRows();
  EXPECT_LT(KnobY(), 149);
}

// Group 4's 32 words: ten lines, so the second page down and the second
// page up are short.
TEST_F(QmsWordWin, PagesMoveSixRowsAndStopAtTheEnds) {
  OpenGroup(4);
  QMSIVWordWinWork *w = Win();
  const QMSIWordWin &ww = Work()->wordWin;
  ASSERT_EQ(ww.scrollMax, 10);
  struct Case {
    u32 key;
    u16 top;
    s16 knob;  // 0: between the ends
  } cases[] = {{KEY_R, 6, 0}, {KEY_R, 10, 149}, {KEY_R, 10, 149}, {KEY_L, 4, 0}, {KEY_L, 0, 18}, {KEY_L, 0, 18}};
  for (const Case &c : cases) {
    Press(c.key);
    ASSERT_EQ(ww.top, c.top) << c.key;
    EXPECT_EQ(w->topEntry, 2u * c.top);
    ExpectOffset();
    ExpectRows();
    const s16 y = KnobY();
    if (c.knob) EXPECT_EQ(y, c.knob) << c.top;
    else EXPECT_TRUE(y > 18 && y < 149) << c.top << " " << y;
  }
}

// A row whose ring line lies past 240 is drawn at the end and continued at
// the top, reading as one word; the rest of the ring is untouched.
TEST_F(QmsWordWin, ARowAcrossTheRingsEndIsDrawnInTwoParts) {
  OpenGroup(3);
  for (u32 y : {240u, 241u, 244u, 248u, 250u, 255u}) {
    for (u32 e : {2u, 3u}) {
      QJL_BitmapFill(Ring(), 0);
      QMSIVWordWin_PrintWord(Win(), e, y);
      EXPECT_TRUE(ShowsEntry(e, y)) << y << " " << e;
      EXPECT_FALSE(RingDrawn(y + 16, 256 - 16)) << y << " " << e;
    }
  }
  QJL_BitmapFill(Ring(), 0);
  for (u32 e : {0u, 1u, 50u, 51u, 600u}) QMSIVWordWin_PrintWord(Win(), e, 24);
  EXPECT_FALSE(RingDrawn(0, 256)) << "the blank first row and entries past the list draw nothing";
}

TEST_F(QmsWordWin, TheKnobStandsForItsLineBothWays) {
  OpenGroup(3);
  QMSIVWordWinWork *w = Win();
  struct End {
    u32 line, last;
    s16 y;
  } ends[] = {{0, 18, 18}, {18, 18, 149}, {0, 0, 18}, {3, 0, 18}, {0, 126, 18}, {126, 126, 149}, {1, 1, 149}};
  for (const End &e : ends) {
    QMSIVWordWin_SetScrollBar(w, e.line, e.last);
    EXPECT_EQ(KnobY(), e.y) << e.line << "/" << e.last;
  }
  for (u32 last : {1u, 2u, 8u, 18u, 125u, 126u}) {
    s16 prev = 17;
    for (u32 line = 0; line <= last; line++) {
      QMSIVWordWin_SetScrollBar(w, line, last);
      const s16 y = KnobY();
      EXPECT_GT(y, prev) << line << "/" << last;
      prev = y;
      EXPECT_EQ(QMSIVWordWin_GetScrollBarLine(w, last), line) << "y " << y << " of " << last;
    }
  }
  // A drag keeps to the track; its ends read as the first and last lines.
  struct Drag {
    u32 y;
    s16 at;
    u32 line;  // of 18
  } drags[] = {{0, 18, 0}, {17, 18, 0}, {18, 18, 0}, {25, 25, 1}, {140, 140, 17}, {148, 148, 18}, {149, 149, 18}, {150, 149, 18},
               {1000, 149, 18}};
  for (const Drag &d : drags) {
    QMSIVWordWin_SetScrollBarY(w, d.y);
    EXPECT_EQ(KnobY(), d.at) << d.y;
    EXPECT_EQ(QMSIVWordWin_GetScrollBarLine(w, 18), d.line) << d.y;
    EXPECT_EQ(QMSIVWordWin_GetScrollBarLine(w, 0), 0u) << d.y;
  }
}

TEST_F(QmsWordWin, TheNumberGroupShowsDigitSpritesAndNoKnob) {
  OpenGroup(11, TRUE);
  QMSIVWordWinWork *w = Win();
  ASSERT_EQ(QMSInput_GetCategoryWordMax(Work()), 12u);
  for (u32 k = 0; k < QMSIV_NUMBER_ACTORS; k++) {
    ASSERT_NE(w->numberActor[k], nullptr);
    EXPECT_TRUE(ClActor_IsVisible(w->numberActor[k])) << k;
    EXPECT_EQ(ClActor_GetSequence(w->numberActor[k]), k);
    ExpectAt(w->numberActor[k], k % 2 ? 136 : 24, (s16)(24 * ((k + 2) / 2) - 8));
  }
  EXPECT_FALSE(RingDrawn(0, 256)) << "digits, not text";
  s16 pos[2];
  EXPECT_FALSE(QMSIVWordWin_GetScrollBarPos(w, pos)) << "twelve entries fit";
  EXPECT_EQ(QMSIView_GetWordWinScrollDir(Work()->view, 248, 100), 3u);
  for (int i = 0; i < 8; i++) Press(KEY_DOWN);
  EXPECT_EQ(Work()->wordWin.top, 0) << "no scrolling";
  EXPECT_EQ(w->topY, 0u);
  Press(KEY_B);
  for (u32 k = 0; k < QMSIV_NUMBER_ACTORS; k++) EXPECT_FALSE(ClActor_IsVisible(w->numberActor[k])) << k;
}

TEST_F(QmsWordWin, TheCursorFollowsTheKeysAndFlashesOnADecision) {
  OpenGroup(3);
  QMSIVWordWinWork *w = Win();
  Press(KEY_RIGHT);
  ExpectAt(w->cursor, 174, 24);
  Press(KEY_DOWN);
  ExpectAt(w->cursor, 174, 48);
  // A touch on the knob puts the input in touch mode: the cursor hides, the
  // knob stays; a decision without a place only shows the cursor.
  m2test::TouchAt(248, 18);
  Frame();
  Frame();
  m2test::TouchAt(-1, -1);
  for (int f = 0; f < 4; f++) Frame();
  ASSERT_EQ(Work()->keyMode, QMSI_TOUCH);
  EXPECT_EQ(Work()->wordWin.top, 0);
  EXPECT_FALSE(ClActor_IsVisible(w->cursor));
  EXPECT_TRUE(ClActor_IsVisible(w->scrollKnob));
  QMSIVWordWin_StartCursorDecide(w, -1);
  EXPECT_TRUE(ClActor_IsVisible(w->cursor));
  EXPECT_EQ(ClActor_GetSequence(w->cursor), 8);
  EXPECT_TRUE(QMSIVWordWin_WaitCursorDecide(w));
  QMSIVWordWin_MoveCursor(w, -1);
  ExpectAt(w->cursor, 174, 48);
  // A touched word flashes there, then the cursor hides again.
  QMSIVWordWin_VisibleCursor(w, FALSE);
  EXPECT_FALSE(ClActor_IsVisible(w->scrollKnob));
  QMSIVWordWin_StartCursorDecide(w, 12);
  ExpectAt(w->cursor, 62, 168);
  EXPECT_EQ(ClActor_GetSequence(w->cursor), 28);
  EXPECT_FALSE(QMSIVWordWin_WaitCursorDecide(w));
  int frames = 0;
  for (; frames < kFrames && !QMSIVWordWin_WaitCursorDecide(w); frames++) Frame();
  EXPECT_GT(frames, 0);
  EXPECT_LT(frames, kFrames);
  EXPECT_FALSE(ClActor_IsVisible(w->cursor));
  EXPECT_EQ(ClActor_GetSequence(w->cursor), 8);
  // A key brings the cursor back where the input has it.
  Press(KEY_LEFT);
  ASSERT_EQ(Work()->keyMode, QMSI_KEYS);
  EXPECT_TRUE(ClActor_IsVisible(w->cursor));
  // A: the cursor flashes on the input's place, then the window gives way to the edit area.
  Frame(KEY_A);
  bool flashed = false;
  for (int f = 0; f < kFrames && Work()->mainProc == QMSInput_MainProcWordWin; f++) {
    flashed |= ClActor_GetSequence(w->cursor) == 28 && ClActor_IsVisible(w->cursor);
    Frame();
  }
  EXPECT_TRUE(flashed);
  EXPECT_EQ(Work()->mainProc, QMSInput_MainProcEditArea);
  EXPECT_EQ(Work()->words[0], 600 + QMSInput_GetWordWinCursorPos(Work()));
  EXPECT_FALSE(ClActor_IsVisible(w->cursor));
  EXPECT_EQ(ClActor_GetSequence(w->cursor), 8);
}

} // namespace qms_view_wordwin_test
