// The sentence input's edit area and menu buttons on the kit: the word
// slots, their boxes, number sprites and cursor for each mode and sentence
// text, the area's colours, its six-frame slide between the screens, and
// the buttons' sets, greying, flashes, type marking, colour pulse and
// return icon.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "battle_game_fixture.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2_test.h"

#include "gx/gx_hw.h"
#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/qms_data.h"
#include "m2/qms_input.h"
#include "m2/qms_iparam.h"
#include "m2/qms_view.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"

namespace qms_view_edit_test {

// The sentence text the edit area reads, when a case sets one.
std::vector<u16> gText;

}  // namespace qms_view_edit_test

// The names follow the linker's --wrap scheme: calls to the mangled function land in the `__wrap_`
// version, and the `__real_` name reaches the wrapped one. The mangled text fixes the namespace
// and the parameter types, so a change to either must be made in both names or the hook no longer
// matches.
extern "C" QZ_NS::QJL_StrBuf *__real__ZN3kav28QMSInput_GetEditSourceStringEPKNS_12QMSInputWorkEt(
    const QZ_NS::QMSInputWork *, QZ_NS::HeapID);
extern "C" QZ_NS::QJL_StrBuf *__wrap__ZN3kav28QMSInput_GetEditSourceStringEPKNS_12QMSInputWorkEt(
    const QZ_NS::QMSInputWork *w, QZ_NS::HeapID heap) {
  using namespace QZ_NS;
  const std::vector<u16> &t = qms_view_edit_test::gText;
  // Empty text means that no case has set one, so the real function answers. An empty sentence
  // therefore can't be injected this way.
  if (t.empty()) return __real__ZN3kav28QMSInput_GetEditSourceStringEPKNS_12QMSInputWorkEt(w, heap);
  // The buffer comes from the caller's heap with two codes to spare beyond the text, so 'A', 'B'
  // asks for four. It is handed over to the caller and not freed here.
  QJL_StrBuf *b = QJL_StrBufCreate((u32)t.size() + 2, heap);
  for (u16 c : t) QJL_StrBufAppend(b, c);
  return b;
}

namespace qms_view_edit_test {

using namespace QZ_NS;

constexpr HeapID kHeap = 43;
constexpr int kFrames = m2test::kBattleFrames;
// A word tag as the edit area reads it: the command code, the tag's kind, the number of arguments
// that follow, then the argument itself, which is the index of the sentence's word. kTag1 differs
// only in naming word 1.
constexpr u16 kTag0[] = {CHAR_CMD, 0x0100, 1, 0};
constexpr u16 kTag1[] = {CHAR_CMD, 0x0100, 1, 1};

// Runs the real input process under its own process manager. A test calls Start, steps with Frame
// or Press, then reads the view's work structures, the layers and the palettes directly; TearDown
// leaves the process by keys.
class QmsEdit : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    QJL_HeapCreateChild(1, kHeap, 0x18000);
    GCTX_HIDSetUsingTouch(FALSE);
    for (const char *a : {"a/0/4/2", "a/0/2/3", "a/0/8/2"}) UseKitArchive(a);
    QJL_TextRndInit(0);
  }
  // The text is a global, so it is cleared before the closing frames and can't reach the next
  // test. The process must end before its manager is freed, and the parameter and the heap go
  // after it because the process was started with them.
  void TearDown() override {
    gText.clear();
    if (mgr_) {
      // START and B take turns, START first, until the process is gone or 40 presses have been
      // made.
      for (int n = 0; n < 40 && running_; n++) Press(n % 2 ? KEY_B : KEY_START);
      for (int f = 0; f < kFrames && running_; f++) Frame();
      QJL_ProcMgrFree(mgr_);
    }
    if (param_) QMSIParam_Free(param_);
    QJL_HeapDelete(kHeap);
    CreatureGameSystemTest::TearDown();
  }
  // Brings the process up to its first idle main state. The ASSERT only returns from this helper,
  // so tests wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
  void Start(u32 mode, const QMSData *fixed = nullptr) {
    param_ = QMSIParam_Create(mode, 0, fixed, FALSE, GameData_GetSaveControl(GSYS_GetGameData(&sys_)), 1);
    mgr_ = QJL_ProcMgrCreate(kHeap);
    QJL_ProcMgrQueueProc(mgr_, -1, &QMS_INPUT_PROC_FUNCTIONS, param_);
    // The state is tested apart from Idle because Idle also answers true while the process is
    // still initialising. Work() comes first, as it guards the use of `current`.
    for (int f = 0; f < kFrames && !(Work() && mgr_->current->state == PROC_STATE_MAIN && Idle()); f++) Frame();
    ASSERT_NE(Work(), nullptr);
    for (int f = 0; f < 4; f++) Frame();
  }
  // One game frame: input, process, wipe, then the V-blank work. The keys are released and the
  // input read again at the end, so the same key in the next Frame counts as a new press instead
  // of a held one.
  void Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    QJL_ProcMgrUpdate(mgr_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
    SystemUpdateVBlank();  // the V-blank's queued transfers
    // A pending call counts as running too, since `current` can be empty while another process
    // waits to be entered.
    running_ = mgr_->current || mgr_->callPending;
    m2test::HoldKeys(0);
    GCTX_HIDUpdate();
  }
  // The key, then frames until the view has been idle four frames.
  void Press(u32 key) {
    Frame(key);
    // The count falls back to 0 on a busy frame, so a short gap between two commands doesn't pass
    // for the end.
    for (int f = 0, idle = 0; f < kFrames && running_ && idle < 4; f++) {
      Frame();
      idle = Idle() ? idle + 1 : 0;
    }
  }
  // Null once the manager has no current process. View, Edit and Menu follow the pointer
  // unchecked, so they need a process that is up.
  QMSInputWork *Work() const { return mgr_->current ? (QMSInputWork *)mgr_->current->work : nullptr; }
  QMSIView *View() const { return Work()->view; }
  QMSIVEditWork *Edit() const { return View()->edit; }
  QMSIVMenuWork *Menu() const { return View()->menu; }
  // True with no process or outside the main state, otherwise only with no sub-process and no view
  // command left. The lenient first part lets the waiting loops end when the process closes.
  bool Idle() const {
    const QMSInputWork *w = Work();
    return !w || mgr_->current->state != PROC_STATE_MAIN || (!w->subProc && QMSIView_WaitCommandAll(w->view));
  }
  // Offsets are compared modulo 512, so -192 reads as 320 and -144 as 368; expected values need
  // the same mask.
  static s32 OffsetY(u32 layer) { return QJL_BGSysGetBGOffsetY(layer) & 511; }
  // The low ten bits of a screen entry are the tile number; the flip and palette bits are dropped.
  // The row step of 32 suits a screen 32 tiles wide.
  static u16 Cell(u32 layer, u32 x, u32 y) { return QJL_BGSysGet()->layers[layer].screenBuffer[y * 32 + x] & 0x3FF; }
  // Colours are stored low byte first: index 1 is read from bytes 2 and 3.
  static u16 Colour(const u8 *pltt, u32 index) { return (u16)(pltt[2 * index] | pltt[2 * index + 1] << 8); }
  static void SurfacePos(ClActor *a, u16 surface, s16 *x, s16 *y) { ClActor_GetSurfacePos(a, x, y, surface); }
  // Whether the window's bitmap has a pixel other than `fill` in the
  // rectangle (pixels).
  static bool Drawn(const BmpWin *w, s32 x0, s32 y0, u32 width, u32 height, u8 fill) {
    const QJL_Bitmap *b = BmpWin_GetBitmap(w);
    const u8 *p = QJL_BitmapGetPixelData(b);
    const u32 tilesWide = QJL_BitmapGetWidth(b) / 8;
    // Nothing clips the rectangle, so it must lie inside the bitmap.
    for (s32 y = y0; y < y0 + (s32)height; y++)
      for (s32 x = x0; x < x0 + (s32)width; x++) {
        // The bitmap is stored as 4-bit tiles of 32 bytes, four bytes a row, with the left pixel
        // of each pair in the low half. In a bitmap 28 tiles wide, pixel (10, 9) is in tile 29,
        // byte 29 * 32 + 4 + 1 = 933, low half.
        const u32 tile = (u32)(y / 8) * tilesWide + (u32)x / 8;
        const u8 byte = p[tile * 32 + (y % 8) * 4 + (x % 8) / 2];
        if (((x & 1) ? byte >> 4 : byte & 15) != fill) return true;
      }
    return false;
  }
  // The slot's box holds only its clearing colour.
  bool BoxEmpty(u32 engine, u32 slot) const {
    const QMSIVEditWork *e = Edit();
    // `wordPos` is the middle of the box in window pixels, so a 96 by 16 box starts 48 left of it
    // and 8 above. The boxes are cleared with colour 14, the window around them with 15.
    return !Drawn(e->window[engine], e->wordPos[slot][0] - 48, e->wordPos[slot][1] - 8, 96, 16, 14);
  }
  // Measures with the view's own font, so it can only be called after Start.
  u32 Width(const std::vector<u16> &text) const {
    QJL_StrBuf *b = QJL_StrBufCreate((u32)text.size() + 2, kHeap);
    for (u16 c : text) QJL_StrBufAppend(b, c);
    const u32 w = QJL_FontGetBlockWidth(b, View()->font, 0);
    QJL_StrBufFree(b);
    return w;
  }
  QJL_ProcMgr *mgr_ = nullptr;
  QMSIParam *param_ = nullptr;
  bool running_ = true;
};

std::vector<u16> Join(std::initializer_list<std::vector<u16>> parts) {
  std::vector<u16> out;
  for (const auto &p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
const std::vector<u16> kT0(std::begin(kTag0), std::end(kTag0)), kT1(std::begin(kTag1), std::end(kTag1));

TEST_F(QmsEdit, TheWordModesShowTheirFixedSlotsWithEmptyBoxesAndTheCursorOnSlot0) {
  // The rectangles are top, bottom, left, right in screen pixels. A slot the mode doesn't have
  // gives {255, 0, 255, 0}, whose top lies below its bottom, so no point falls inside it.
  struct Case {
    u32 mode, count;
    QMSIRect rects[2];
    s16 cursorX;
  } cases[] = {{QMSI_MODE_WORD, 1, {{16, 32, 80, 176}, {255, 0, 255, 0}}, 128},
               {QMSI_MODE_TWO_WORDS, 2, {{16, 32, 24, 120}, {16, 32, 136, 232}}, 72}};
  for (const Case &c : cases) {
    ASSERT_NO_FATAL_FAILURE(Start(c.mode));
    QMSIVEditWork *e = Edit();
    EXPECT_EQ(QMSIView_GetSentenceEditPosMax(View()), c.count) << c.mode;
    for (u8 slot = 0; slot < 2; slot++) {
      QMSIRect r;
      QMSIView_GetSentenceWordArea(View(), &r, slot);
      EXPECT_EQ(std::memcmp(&r, &c.rects[slot], sizeof r), 0) << c.mode << "/" << (int)slot << ": " << (int)r.top
                                                               << " " << (int)r.bottom << " " << (int)r.left << " "
                                                               << (int)r.right;
      if (slot < c.count) {
        for (u32 engine = 0; engine < 2; engine++) EXPECT_TRUE(BoxEmpty(engine, slot)) << c.mode << "/" << engine;
      }
    }
    EXPECT_FALSE(Drawn(e->window[0], 0, 24, 224, 8, 15)) << "the window's cleared colour below the boxes";
    s16 x, y;
    SurfacePos(e->cursorActor[0], 0, &x, &y);
    EXPECT_EQ(x, c.cursorX);
    EXPECT_EQ(y, 24);
    SurfacePos(e->cursorActor[1], 1, &x, &y);
    EXPECT_EQ(x, c.cursorX);
    EXPECT_EQ(y, 24 + 192) << "below the upper screen until the slide";
    EXPECT_EQ(ClActor_GetSequence(e->cursorActor[0]), 0) << "active";
    EXPECT_EQ(ClActor_GetSequence(e->cursorActor[1]), 1);
    EXPECT_EQ(Colour(s_HW_BG_PLTT, 1), 0x401) << "palette 0 of the area's colours";
    EXPECT_EQ(Colour(s_HW_DB_BG_PLTT, 1), 0x401);
    // The same closing as in TearDown, done here because the loop starts a second process. The
    // pointers are nulled so that TearDown doesn't free them again.
    for (int n = 0; n < 40 && running_; n++) Press(n % 2 ? KEY_B : KEY_START);
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
    QMSIParam_Free(param_);
    param_ = nullptr;
    running_ = true;
  }
}

TEST_F(QmsEdit, ANumberWordShowsItsSpriteOnBothEnginesAndAWordItsText) {
  ASSERT_NO_FATAL_FAILURE(Start(QMSI_MODE_TWO_WORDS));
  QMSIVEditWork *e = Edit();
  // The number bit marks the word as a number, with its value in the low bits; 603 without the bit
  // is an ordinary word. The area picks up the change only when it is updated.
  Work()->words[0] = QMS_NUMBER_BIT | 3;
  Work()->words[1] = 603;
  QMSIVEdit_UpdateEditArea(e);
  s16 x, y;
  for (u32 engine = 0; engine < 2; engine++) {
    ClActor *n = e->numberActor[0][engine];
    EXPECT_TRUE(ClActor_IsVisible(n)) << engine;
    EXPECT_EQ(ClActor_GetSequence(n), 2) << "number 3";
    SurfacePos(n, (u16)engine, &x, &y);
    // Slot 0's middle is at window x 48. The window begins at screen x 24 and the box 48 left of
    // its middle, which gives 48 + 24 - 48 = 24, so the sprite is placed by the box's corner and
    // not by its middle.
    EXPECT_EQ(x, 48 - 24) << "the box's left in screen pixels";
    EXPECT_EQ(y, engine ? 16 + 192 : 16);
    EXPECT_TRUE(BoxEmpty(engine, 0)) << "no text for a number";
    EXPECT_FALSE(ClActor_IsVisible(e->numberActor[1][engine]));
    EXPECT_FALSE(BoxEmpty(engine, 1)) << "word 603's text";
  }
  // Words again: the sprites go.
  Work()->words[0] = 603;
  QMSIVEdit_UpdateEditArea(e);
  for (u32 engine = 0; engine < 2; engine++) EXPECT_FALSE(ClActor_IsVisible(e->numberActor[0][engine]));
  Work()->words[0] = Work()->words[1] = QMS_NONE;
  QMSIVEdit_UpdateEditArea(e);
}

// Slots follow the sentence's text: after its runs, on its lines, two at most.
TEST_F(QmsEdit, ASentencesSlotsFollowItsTextRunsAndLines) {
  ASSERT_NO_FATAL_FAILURE(Start(QMSI_MODE_SENTENCE));
  // The run's width is measured and not written as a number, so the expected positions follow the
  // kit's font.
  const s16 a = (s16)Width({'A'});
  ASSERT_GT(a, 0);
  // `pos` holds the boxes' middles in window pixels and `index` the word each slot fills. A box
  // takes 100 pixels of the line, with its middle 50 in: two tags in a row give 50 and 150, and a
  // tag after a run of width a gives a + 50. A line is 16 pixels high, so the middles are at 8 and
  // 24.
  struct Case {
    const char *name;
    std::vector<u16> text;
    u32 count;
    s16 pos[2][2];
    u16 index[2];
  } cases[] = {
      {"no tags", {'A', 'B'}, 0, {}, {}},
      {"a run, then a line's start", Join({{'A'}, kT1, {CHAR_CR}, kT0}), 2, {{(s16)(a + 50), 8}, {50, 24}}, {1, 0}},
      {"a tag first", Join({kT1, {'B'}}), 1, {{50, 8}}, {1}},
      {"three tags keep two", Join({kT0, kT1, kT0}), 2, {{50, 8}, {150, 8}}, {0, 1}},
      {"a tag past the end", {'A', CHAR_CMD, 0x0100, 5, 0}, 0, {}, {}},
      {"a tag cut short", {'A', CHAR_CMD, 0x0100}, 0, {}, {}},
  };
  QMSIVEditWork *e = Edit();
  for (const Case &c : cases) {
    // The text must be set before the update, which reads it through the wrapped function.
    gText = c.text;
    QMSIVEdit_UpdateEditArea(e);
    // An ASSERT, because the count is the bound for indexing the two-entry arrays below.
    ASSERT_EQ(QMSIView_GetSentenceEditPosMax(View()), c.count) << c.name;
    for (u32 s = 0; s < c.count; s++) {
      EXPECT_EQ(e->wordPos[s][0], c.pos[s][0]) << c.name << " " << s;
      EXPECT_EQ(e->wordPos[s][1], c.pos[s][1]) << c.name << " " << s;
      EXPECT_EQ(QMSIView_GetSentenceWord(View(), s), c.index[s]) << c.name << " " << s;
      QMSIRect r;
      QMSIView_GetSentenceWordArea(View(), &r, (u8)s);
      EXPECT_EQ(r.top, c.pos[s][1]) << c.name;
      EXPECT_EQ(r.left, c.pos[s][0] - 24) << c.name;
      for (u32 engine = 0; engine < 2; engine++) EXPECT_TRUE(BoxEmpty(engine, s)) << c.name << ": no word chosen";
    }
    QMSIVEdit_MoveCursor(e, 0);
    s16 x, y;
    SurfacePos(e->cursorActor[0], 0, &x, &y);
    // With a slot, the cursor sits on the box's middle, moved by the window's place on the screen,
    // (24, 8). Without one it goes to (128, 24) and uses sequences 14 and 15 in place of 0 and 1
    // for active and stopped.
    EXPECT_EQ(x, c.count ? c.pos[0][0] + 24 : 128) << c.name;
    EXPECT_EQ(y, c.count ? c.pos[0][1] + 8 : 24) << c.name;
    EXPECT_EQ(ClActor_GetSequence(e->cursorActor[0]), c.count ? 0 : 14) << c.name;
    QMSIVEdit_StopCursor(e);
    EXPECT_EQ(ClActor_GetSequence(e->cursorActor[0]), c.count ? 1 : 15) << c.name;
    QMSIVEdit_ActiveCursor(e);
  }
  // The last case is an A followed by a broken tag: it yields no slot, yet the run before it is
  // still drawn.
  EXPECT_TRUE(Drawn(e->window[1], 0, 0, a, 16, 15)) << "the sentence's text on the upper copy too";
  gText.clear();
  QMSIVEdit_UpdateEditArea(e);
}

TEST_F(QmsEdit, SentenceTypes0To4ColourTheAreaAndOthersUsePalette0) {
  ASSERT_NO_FATAL_FAILURE(Start(QMSI_MODE_SENTENCE));
  const s16 saved = Work()->sentence.type;
  for (u32 type : {0u, 1u, 4u, 5u, 7u}) {
    Work()->sentence.type = (s16)type;
    QMSIVEdit_UpdateEditArea(Edit());
    // The kit's colours count up from 0x400, 16 to a palette, so the value tells which palette was
    // loaded. Type 4 takes palette 5 and gives 0x451; types 5 and 7 fall back to palette 0 and
    // 0x401. No frame runs before the check, so the colours must be in place when the update
    // returns.
    const u16 want = (u16)(0x401 + 16 * (type < 5 ? type + 1 : 0));
    EXPECT_EQ(Colour(s_HW_BG_PLTT, 1), want) << type;
    EXPECT_EQ(Colour(s_HW_DB_BG_PLTT, 1), want) << type;
  }
  Work()->sentence.type = saved;
  QMSIVEdit_UpdateEditArea(Edit());
}

// Six steps of eight pixels, each frame's V-blank putting the lower piece a
// row higher; a seventh wait changes nothing; the way back undoes it.
TEST_F(QmsEdit, TheAreaSlidesBetweenTheScreensInSixSteps) {
  ASSERT_NO_FATAL_FAILURE(Start(QMSI_MODE_WORD));
  QMSIVEditWork *e = Edit();
  ASSERT_EQ(OffsetY(4), (-192) & 511);
  for (u32 row = 0; row < 6; row++) ASSERT_EQ(Cell(0, 0, row), 4) << "the piece's screen, row " << row;
  s16 x, y;
  for (u32 dir : {0u, 1u}) {
    QMSIVEdit_ScrollSet(e, dir);
    for (s32 k = 1; k <= 6; k++) {
      EXPECT_FALSE(QMSIVEdit_ScrollWait(e)) << dir << "/" << k;
      // Only the V-blank is run, not a whole Frame, so the process doesn't step and the slide
      // advances by the calls made here.
      QJL_VBlankUpdate();
      // On the way back at k = 2 the area still stands 4 rows up: the offset is -192 + 32 = -160,
      // the lower cursor is at 24 - 32 = -8, and only rows 0 and 1 of the lower screen still hold
      // the piece's tile 4.
      const s32 up = dir == 0 ? k : 6 - k;  // rows the area stands above its place
      EXPECT_EQ(OffsetY(4), (-192 + 8 * up) & 511) << dir << "/" << k;
      SurfacePos(e->cursorActor[0], 0, &x, &y);
      EXPECT_EQ(y, 24 - 8 * up) << dir << "/" << k;
      SurfacePos(e->cursorActor[1], 1, &x, &y);
      EXPECT_EQ(y, 24 + 192 - 8 * up) << dir << "/" << k;
      for (u32 row = 0; row < 6; row++)
        EXPECT_EQ(Cell(0, 0, row), (s32)row < 6 - up ? 4 : 0) << dir << "/" << k << " row " << row;
    }
    EXPECT_EQ(e->scrollTotal, dir == 0 ? 48 : 0);
    for (int extra = 0; extra < 2; extra++) {
      EXPECT_TRUE(QMSIVEdit_ScrollWait(e)) << dir;
      QJL_VBlankUpdate();
    }
    EXPECT_EQ(OffsetY(4), (dir == 0 ? -144 : -192) & 511) << "nothing moves past six steps";
    EXPECT_EQ(e->scrollTotal, dir == 0 ? 48 : 0);
  }
}

// Into the groups and back by keys: the area rises and comes back, the
// buttons change sets, the return icon plays its press.
TEST_F(QmsEdit, TheProcessSlidesTheAreaAndSwapsTheButtonSets) {
  ASSERT_NO_FATAL_FAILURE(Start(QMSI_MODE_WORD));
  QMSIVMenuWork *m = Menu();
  ASSERT_NE(m->itemWin[0], nullptr);
  ASSERT_NE(m->itemWin[1], nullptr);
  EXPECT_EQ(m->itemWin[2], nullptr);
  EXPECT_EQ(m->itemWin[0]->window->palette, 15) << "decide greyed until a word is chosen";
  ASSERT_NE(m->returnIcon, nullptr);
  EXPECT_FALSE(ClActor_IsVisible(m->returnIcon));
  for (u32 b = 0; b < 10; b++) EXPECT_FALSE(ClActor_IsVisible(m->buttons[b])) << "no type row for a word " << b;
  Press(KEY_A);
  ASSERT_EQ(Work()->mainProc, QMSInput_MainProcCategory);
  // Six steps of 8 have raised the area by 48 pixels, from -192 to -144.
  EXPECT_EQ(OffsetY(4), (-144) & 511);
  for (u32 row = 0; row < 6; row++) EXPECT_EQ(Cell(0, 0, row), 0) << row;
  EXPECT_EQ(m->itemWin[0], nullptr) << "the groups have no text buttons";
  EXPECT_TRUE(ClActor_IsVisible(m->returnIcon));
  EXPECT_TRUE(ClActor_IsVisible(m->buttons[7])) << "the mode button";
  // Frame and not Press, because Press would run on until the view is idle and the icon's press
  // would already be over.
  Frame(KEY_B);
  int frames = 0;
  for (; frames < kFrames && ClActor_GetSequence(m->returnIcon) != 9; frames++) Frame();
  EXPECT_EQ(ClActor_GetSequence(m->returnIcon), 9) << "the press";
  for (int f = 0; f < kFrames && !Idle(); f++) Frame();
  for (int f = 0; f < 4; f++) Frame();
  EXPECT_EQ(Work()->mainProc, QMSInput_MainProcEditArea);
  EXPECT_EQ(OffsetY(4), (-192) & 511);
  for (u32 row = 0; row < 6; row++) EXPECT_EQ(Cell(0, 0, row), 4) << row;
  EXPECT_FALSE(ClActor_IsVisible(m->returnIcon));
  EXPECT_NE(m->itemWin[1], nullptr) << "the edit set again";
}

TEST_F(QmsEdit, TheTypeRowMarksTheSentenceTypeAndPulsesItsButton) {
  ASSERT_NO_FATAL_FAILURE(Start(QMSI_MODE_SENTENCE));
  QMSIVMenuWork *m = Menu();
  for (u32 b = 0; b < 10; b++) EXPECT_EQ(ClActor_IsVisible(m->buttons[b]), b != 7) << "free choice shows the row " << b;
  const s16 saved = Work()->sentence.type;
  // The kit's button i has animations 2 i and 2 i + 1; type t is button t + 1.
  struct Case {
    s16 type;
    u32 marked;  // 0: none
    u32 plain;   // the button whose pulse ended, 0: none
  } cases[] = {{0, 1, 0}, {3, 4, 1}, {3, 4, 0}, {7, 0, 4}, {2, 3, 0}};
  for (const Case &c : cases) {
    Work()->sentence.type = c.type;
    QMSIVMenu_UpdateSentenceType(m);
    // The marked button plays the odd one of its two animations: for type 3, button 4 plays 9
    // while button 3 stays on 6.
    for (u32 b = 1; b <= 5; b++) EXPECT_EQ(ClActor_GetSequence(m->buttons[b]), 2 * b + (b == c.marked)) << c.type;
    if (c.marked) {
      EXPECT_EQ(ClActor_GetPalette(m->buttons[c.marked]), 2u) << c.type;
    }
    if (c.plain) {
      EXPECT_EQ(ClActor_GetPalette(m->buttons[c.plain]), 6u) << c.type;
    }
  }
  // Type 2's pulse has just started: its colours, half a turn, a whole one.
  EXPECT_EQ(m->pulseAngle, 0u);
  for (u32 i = 0; i < 5; i++) EXPECT_EQ(m->pulseNow[i], 0x500 + 64 + 11 + i) << "palette 4's colour " << 11 + i;
  // The angle grows by 0x400 a frame, so 32 frames make the half turn 0x8000 and 64 bring it round
  // to 0.
  for (int f = 0; f < 32; f++) Frame();
  EXPECT_EQ(m->pulseAngle, 0x8000u);
  for (u32 i = 0; i < 5; i++) EXPECT_EQ(m->pulseNow[i], m->pulseFrom[i]) << i;
  for (int f = 0; f < 32; f++) Frame();
  EXPECT_EQ(m->pulseAngle, 0u);
  for (u32 i = 0; i < 5; i++) {
    // The start and the finished turn share angle 0 but not their colours: the first colour is
    // 0x54B when the pulse begins and 0x53B after the turn.
    EXPECT_EQ(m->pulseNow[i], 0x500 + 48 + 11 + i) << "palette 3's colour " << 11 + i;
    EXPECT_EQ(Colour(s_HW_OBJ_PLTT, 2 * 16 + 11 + i), m->pulseNow[i]) << "sent to OBJ palette 2";
  }
  Work()->sentence.type = saved;
  QMSIVMenu_UpdateSentenceType(m);
}

TEST_F(QmsEdit, TextButtonsFlashAndTheCursorSkipsMissingOnes) {
  ASSERT_NO_FATAL_FAILURE(Start(QMSI_MODE_WORD));
  QMSIVMenuWork *m = Menu();
  QMSIVMenu_SetCursor(m, 1, TRUE);
  EXPECT_EQ(m->itemWin[1]->window->palette, 8) << "active";
  QMSIVMenu_SetCursor(m, 2, FALSE);
  EXPECT_EQ(m->itemWin[1]->window->palette, 8) << "no window 2: nothing changes";
  // Flashing a button that has no window still changes the others, and the flash counts as
  // finished at once, so a caller waiting for it doesn't hang.
  QMSIVMenu_FlashButton(m, 2, TRUE);
  EXPECT_EQ(m->itemWin[1]->window->palette, 9) << "the others made inactive";
  EXPECT_TRUE(QMSIVMenu_IsFlashFinished(m, 2));
  // The back button's flash runs 16 frames, and again from its start.
  for (int round = 0; round < 2; round++) {
    // The second round must again take 16 frames, which shows that starting a flash resets its
    // count.
    QMSIVMenu_FlashButton(m, 1, TRUE);
    int frames = 0;
    for (; frames < kFrames && !QMSIVMenu_IsFlashFinished(m, 1); frames++) Frame();
    EXPECT_EQ(frames, 16) << round;
  }
  QMSIVMenu_FlashButton(m, 1, FALSE);
}

TEST_F(QmsEdit, TheReturnIconAndTheButtonKindsByCategoryMode) {
  ASSERT_NO_FATAL_FAILURE(Start(QMSI_MODE_WORD));
  QMSIVMenuWork *m = Menu();
  EXPECT_FALSE(QMSIVMenu_StartReturn(m)) << "hidden";
  // Waiting on an icon that was never started answers true, so callers can wait without first
  // checking whether the start was accepted.
  EXPECT_TRUE(QMSIVMenu_WaitReturn(m));
  // The word window's set: the icon's press runs idle, started, running, finished, idle.
  QMSIVMenu_SetupWordWinButtons(m);
  ASSERT_TRUE(ClActor_IsVisible(m->returnIcon));
  EXPECT_TRUE(QMSIVMenu_StartReturn(m));
  EXPECT_FALSE(QMSIVMenu_StartReturn(m)) << "already animating";
  EXPECT_FALSE(QMSIVMenu_WaitReturn(m));
  int frames = 0;
  for (; frames < kFrames && !QMSIVMenu_WaitReturn(m); frames++) Frame();
  EXPECT_GE(frames, 2);
  EXPECT_EQ(m->returnState, (u32)QMSIV_RETURN_FINISHED);
  // The finished state lasts until the next frame, which gives a waiting caller time to see it
  // before the icon is idle again.
  Frame();
  EXPECT_EQ(m->returnState, (u32)QMSIV_RETURN_IDLE);
  // Group mode: kinds 0, 2 and 3 start nothing; the mode button presses once.
  QMSIVMenu_SetupCategoryButtons(m);
  for (u32 kind : {0u, 2u, 3u}) {
    QMSIVMenu_StartButton(m, kind);
    EXPECT_TRUE(QMSIVMenu_WaitButton(m, kind)) << kind;
  }
  // In group mode, kind 1 is the mode button, actor 7, which rests on animation 14 and is pressed
  // on 15. It stays pressed until EndButton puts it back.
  QMSIVMenu_StartButton(m, 1);
  EXPECT_EQ(ClActor_GetSequence(m->buttons[7]), 15);
  EXPECT_FALSE(QMSIVMenu_WaitButton(m, 1));
  for (frames = 0; frames < kFrames && !QMSIVMenu_WaitButton(m, 1); frames++) Frame();
  EXPECT_LT(frames, kFrames);
  QMSIVMenu_EndButton(m, 1);
  EXPECT_EQ(ClActor_GetSequence(m->buttons[7]), 14);
  // Initial mode: the search set, greyed with nothing typed and no match;
  // the delete button's flash is reset once waited for.
  Work()->categoryMode = QMSI_CATEGORY_INITIAL;
  QMSIVMenu_SetupCategoryButtons(m);
  for (u32 i = 0; i < 3; i++) ASSERT_NE(m->itemWin[i], nullptr) << i;
  EXPECT_EQ(m->itemWin[0]->window->palette, 15);
  EXPECT_EQ(m->itemWin[1]->window->palette, 15);
  EXPECT_EQ(m->itemWin[2]->window->palette, 9);
  EXPECT_FALSE(ClActor_IsVisible(m->returnIcon));
  // In initial mode, kind 2 has a window, itemWin[1], so unlike in group mode it starts a flash,
  // and it does so even while the button is greyed.
  QMSIVMenu_StartButton(m, 2);
  for (frames = 0; frames < kFrames && !QMSIVMenu_WaitButton(m, 2); frames++) Frame();
  EXPECT_EQ(frames, 16);
  EXPECT_FALSE(AppTaskMenuWin_IsFlashing(m->itemWin[1]));
  // Group mode and the edit set are put back before TearDown drives the process out by keys.
  Work()->categoryMode = QMSI_CATEGORY_GROUP;
  QMSIVMenu_SetupEditButtons(m);
}

} // namespace qms_view_edit_test
