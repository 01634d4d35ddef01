// The printer's list and yes/no menus on the kit's zone: where a menu
// stands by its style, its choice held back while its lines are drawn,
// cancel by its flag, the yes/no answers and the records the automatic
// pilot reads; and the sizes of menus for their options.
#include <cstring>
#include <string>
#include <vector>

#include "gx/gx_hw.h"
#include "host/pilot.h"
#include "host/speed.h"
#include "kit_field_fixture.h"
#include "printer_field_fixture.h"

#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/field_g3d.h"
#include "m2/field_msgbg.h"
#include "m2/field_msgbg_menu.h"
#include "m2/fieldmap.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"

namespace field_msgbg_menu_test {

using namespace QZ_NS;

// The layer's screen is rows of 32 two-byte entries, so (3, 4) is entry 131. An entry holds the
// character in its low 10 bits and the palette in its top 4.
u16 Entry(u32 layer, u32 x, u32 y) { return QJL_BGSysIsScrHeapExists(layer)[y * 32 + x]; }

// A slot is 16 colours of 2 bytes, 32 bytes in all, so colour 1 of slot 13 lies at byte 418. The
// copy avoids reading the byte array through a u16 pointer.
u16 Colour(u32 slot, u32 index) {
  u16 c;
  std::memcpy(&c, s_HW_BG_PLTT + slot * 32 + index * 2, 2);
  return c;
}

class FieldMenus : public m2test::PrinterFieldTest {
 protected:
  void SetUp() override {
    PrinterFieldTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenWithPrinter({"a/0/0/2"}));
    // These records are globals and outlive a test, so a value left by an earlier menu could
    // satisfy a check here.
    gZuraRizorList = gZuraRizorListCount = gZuraRizorListRow = gZuraRizorListResult = gZuraRizorFieldYesNo = 0;
  }
  // The field frame runs before the menu, so the update sees this frame's keys and whatever the
  // print queue drew in it.
  s32 Step(ListMenuUI *m, u32 keys) {
    Tick(keys);
    return ListMenuUI_Update(m);
  }
  // Frames without keys until the menu takes input; every one answers -1.
  void Settle(ListMenuUI *m) {
    for (int i = 0; i < 20; i++) EXPECT_EQ(Step(m, 0), LISTMENU_NONE);
  }
  // Option i gets the value 10 + i, so an answer can't be mistaken for a row: choosing the second
  // option answers 11. The list goes to the menu it is given to, or is freed by the caller.
  ListMenuCore *Options(const std::vector<std::string> &texts) {
    ListMenuCore *o = InitListMenuOptionHeap((u32)texts.size(), kFieldHeap);
    for (size_t i = 0; i < texts.size(); i++) {
      QJL_StrBuf *b = QJL_StrBufCreate(16, kFieldHeap);
      for (char c : texts[i]) QJL_StrBufAppend(b, (u16)c);
      AppendListMenuOption(o, b, (s32)(10 + i), kFieldHeap);
      QJL_StrBufFree(b);
    }
    return o;
  }
  // Position and size are in tiles and describe the inside of the window; the frame stands one
  // tile outside it.
  static ListMenuRequest Request(u16 count, u16 x, u16 y, u16 w, u16 h) {
    ListMenuRequest r{};
    r.head.lines = count;
    r.head.labelX = 12;
    r.head.colours[0] = 0x10;
    r.head.colours[1] = 0x2F;
    r.spacing = 1 << 3;
    r.charWidth = 12;
    r.charHeight = 13;
    ListMenuRequest_Set(&r, count, x, y, w, h);
    return r;
  }
};

TEST_F(FieldMenus, AMenuStandsOnTheLayerOfItsStyleWithItsFramePalette) {
  struct Case {
    bool system;
    u32 layer;
    u16 framePalette;
  } cases[] = {{false, MSGBG_TALK_LAYER, MSGBG_PAL_MSGBOX}, {true, MSGBG_SYSFRAME_LAYER, MSGBG_PAL_SYSFRAME}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.system);
    // Counted before the options are made, so the equal count at the end shows that deleting the
    // menu also gives back its option list.
    const u16 before = QJL_HeapGetAllocationCount(kFieldHeap);
    // With the slot blanked, the colour checked below can only come from creating this menu.
    std::memset(s_HW_BG_PLTT + c.framePalette * 32, 0, 32);
    const ListMenuRequest r = Request(3, 4, 5, 8, 6);
    ListMenuUI *m;
    if (c.system) {
      printer_->windowPalette = MSGBG_PAL_TEXT;
      m = MsgBGPrinter_CreateMenuFunc(printer_, &r, Options({"A", "B", "C"}));
    } else {
      printer_->windowPalette = MSGBG_PAL_TEXT;
      m = ListMenuUI_Create(printer_, &r, Options({"A", "B", "C"}), nullptr, nullptr, 0, 0, TRUE);
    }
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(BmpWin_GetBGIndex(m->bmpWin), c.layer);
    // The inside starts at (4, 5) and is 8 by 6 tiles, so the frame's corners are (3, 4) and (12,
    // 11). The last corner is the ninth frame character, hence + 8.
    EXPECT_EQ(Entry(c.layer, 3, 4), (u16)(MSGBG_CHAR_MSGBOX | c.framePalette << 12));
    EXPECT_EQ(Entry(c.layer, 12, 11), (u16)((MSGBG_CHAR_MSGBOX + 8) | c.framePalette << 12));
    // The talk style's palette 10 is the box palette's first half, the
    // system style's 13 its second.
    EXPECT_EQ(Colour(c.framePalette, 1), c.system ? 0x001F : 0x7C00);
    MsgBGPrinter_DeleteMenuFunc(m);
    EXPECT_EQ(Entry(c.layer, 3, 4), 0);
    EXPECT_EQ(QJL_HeapGetAllocationCount(kFieldHeap), before);
  }
}

TEST_F(FieldMenus, TheChoiceWaitsForTheDrawnLinesAndThePilotFollowsTheCursor) {
  const ListMenuRequest r = Request(3, 4, 5, 8, 6);
  // The last two arguments are the starting row and whether B cancels: row 0 without cancel here,
  // row 2 with cancel in the second menu.
  ListMenuUI *m = ListMenuUI_Create(printer_, &r, Options({"A", "B", "C"}), nullptr, nullptr, 0, 0, FALSE);
  ASSERT_NE(m, nullptr);
  Settle(m);
  EXPECT_EQ(gZuraRizorList, 1);
  EXPECT_EQ(gZuraRizorListCount, 3);
  EXPECT_EQ(gZuraRizorListRow, 0);
  EXPECT_EQ(Step(m, KEY_DOWN), LISTMENU_NONE);
  EXPECT_EQ(gZuraRizorListRow, 1);
  // A frame without keys lets go of Down before B is pressed.
  EXPECT_EQ(Step(m, 0), LISTMENU_NONE);
  EXPECT_EQ(Step(m, KEY_B), LISTMENU_NONE);  // no cancel in this menu
  EXPECT_EQ(Step(m, 0), LISTMENU_NONE);
  // Redrawn through a queue that draws over frames: A is not taken while
  // lines are still queued.
  PrintQueue_SetQueueAlways(MsgBGPrinter_GetPrintQue(printer_), TRUE);
  MsgBGPrinter_RewriteMenuFunc(m);
  // Without lines left in the queue the loop below would prove nothing about the wait.
  ASSERT_FALSE(MsgBGPrinter_IsPrintQueFinished(printer_));
  EXPECT_EQ(ListMenuUI_Update(m), LISTMENU_NONE);
  int frames = 0;
  s32 answer = LISTMENU_NONE;
  for (; frames < 30 && answer == LISTMENU_NONE; frames++) {
    // Sampled before the step, so a queue that empties during the step still counts as busy, and
    // that frame too must answer none.
    const bool drawn = MsgBGPrinter_IsPrintQueFinished(printer_);
    // A is down on odd frames only, which makes each one a new press; one refused while lines are
    // queued is followed by another two frames later.
    answer = Step(m, frames % 2 ? (u32)KEY_A : 0u);
    if (!drawn) {
      EXPECT_EQ(answer, LISTMENU_NONE);
    }
  }
  // Down had moved the cursor to row 1, and the rewrite kept it there: 10 + 1.
  EXPECT_EQ(answer, 11);
  EXPECT_EQ(gZuraRizorList, 0);
  EXPECT_EQ(gZuraRizorListResult, 11);
  EXPECT_EQ(gZuraRizorFieldYesNo, 0);  // three options: never a yes/no
  MsgBGPrinter_DeleteMenuFunc(m);

  ListMenuUI *cancels = ListMenuUI_Create(printer_, &r, Options({"A", "B", "C"}), nullptr, nullptr, 0, 2, TRUE);
  Settle(cancels);
  EXPECT_EQ(gZuraRizorListRow, 2);
  EXPECT_EQ(Step(cancels, KEY_B), LISTMENU_CANCEL);
  EXPECT_EQ(gZuraRizorListResult, LISTMENU_CANCEL);
  MsgBGPrinter_DeleteMenuFunc(cancels);
}

TEST_F(FieldMenus, TheYesNoMenuStandsAtItsPlaceAndAnswersByKeys) {
  struct Case {
    u32 cursor;
    std::vector<u32> keys;
    u32 answer;
  } cases[] = {
      {0, {KEY_A}, 0},
      {1, {KEY_A}, 1},
      {0, {KEY_B}, 1},  // cancelled: no
      {0, {KEY_DOWN, 0, KEY_A}, 1},
      {1, {KEY_UP, 0, KEY_A}, 0},
  };
  for (const Case &c : cases) {
    // The label joins the cursor and the number of key frames: 103 is a start on no with three
    // frames.
    SCOPED_TRACE(c.cursor * 100 + c.keys.size());
    const u16 before = QJL_HeapGetAllocationCount(kFieldHeap);
    ListMenuUI *m = MsgBGPrinter_CreateYesNoMenu(printer_, c.cursor);
    ASSERT_NE(m, nullptr);
    // The record is 1 or 2 while the menu is being set up, by the cursor's row, then 3 or 4 once
    // it takes input, and 0 after the answer.
    EXPECT_EQ(gZuraRizorFieldYesNo, c.cursor ? 2 : 1);
    // Seven tiles from column 24 end at column 30, leaving column 31, the screen's last, for the
    // frame. Two lines of 13 pixels with a gap of 1 take 28 of the 32 pixels of height.
    EXPECT_EQ(BmpWin_GetPosX(m->bmpWin), 24);
    EXPECT_EQ(BmpWin_GetPosY(m->bmpWin), 10);
    EXPECT_EQ(BmpWin_GetSizeX(m->bmpWin), 7);
    EXPECT_EQ(BmpWin_GetSizeY(m->bmpWin), 4);
    EXPECT_EQ(m->list->header.lineHeight, 13);
    EXPECT_EQ(m->list->header.lineGap, 1);
    for (int i = 0; i < 20; i++) {
      Tick(0);
      EXPECT_EQ(MsgBGPrinter_YesNoMenuMain(m), (u32)YESNO_RUNNING);
    }
    EXPECT_EQ(gZuraRizorFieldYesNo, c.cursor ? 4 : 3);
    u32 answer = YESNO_RUNNING;
    for (u32 k : c.keys) {
      Tick(k);
      // Each frame overwrites the answer, so the check below is on the last key's frame.
      answer = MsgBGPrinter_YesNoMenuMain(m);
    }
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(gZuraRizorFieldYesNo, 0);
    MsgBGPrinter_DeleteMenuFunc(m);
    EXPECT_EQ(QJL_HeapGetAllocationCount(kFieldHeap), before);
  }
}

TEST_F(FieldMenus, MenusAreSizedForTheirOptionsAndLines) {
  // The kit's letters are 6 pixels wide.
  ListMenuCore *o = Options({"HH", "HHHH", "H"});
  EXPECT_EQ(CalcListMenuWidth(printer_, o, 0, 0), 5u);  // 24 pixels: 3 tiles and the frame's 2
  // 44 pixels round up to 6 tiles, and the frame's 2 make 8.
  EXPECT_EQ(CalcListMenuWidth(printer_, o, 0, 4), 8u);  // 4 x (6 + 4) + 4 = 44
  EXPECT_EQ(ListMenuCore_GetOptionCount(o), 3u);
  // No menu took this list over, so the test frees it itself.
  ListMenuCore_FreeOptionList(o);
  // In these cases the padding is what the line pitch lacks to 15: pitch 14 adds 1, pitch 13 adds
  // 2, and 15 or 16 add nothing. The sum is rounded up to tiles, and a scrolling menu gets one
  // more tile when too few pixels are left below the last line: 3 are too few, 7 are enough.
  struct Case {
    u32 lines, height, spacing;
    BOOL scrolls;
    u32 tiles;
  } cases[] = {
      {6, 13, 1, FALSE, 11},  // 84 + 1 = 85 pixels
      {6, 13, 1, TRUE, 12},   // 3 pixels under the last line: a tile for the marks
      {2, 14, 1, FALSE, 4},   // pitch 15: no padding
      {2, 14, 1, TRUE, 5},
      {4, 14, 2, TRUE, 9},    // 64 pixels, none left under the last line
      {3, 13, 0, TRUE, 6},    // 39 + 2 = 41: 7 left
  };
  for (const Case &c : cases)
    EXPECT_EQ(CalcListMenuHeight(c.lines, c.height, c.spacing, c.scrolls), c.tiles) << c.lines << " " << c.height;
}

// No fixture is used, so these calls have no printer, field or heap to fall back on.
TEST(FieldMenusNone, EveryMenuOperationAcceptsNone) {
  ListMenuRequest r{};
  EXPECT_EQ(MsgBGPrinter_CreateYesNoMenu(nullptr, 0), nullptr);
  EXPECT_EQ(ListMenuUI_Create(nullptr, &r, nullptr, nullptr, nullptr, 0, 0, TRUE), nullptr);
  EXPECT_EQ(MsgBGPrinter_CreateMenuFunc(nullptr, &r, nullptr), nullptr);
  // A missing menu answers cancel, and the yes/no menu answers 1, which is no, so a caller polling
  // for an answer stops waiting.
  EXPECT_EQ(ListMenuUI_Update(nullptr), LISTMENU_CANCEL);
  EXPECT_EQ(MsgBGPrinter_YesNoMenuMain(nullptr), 1u);
  EXPECT_EQ(ListMenuCore_GetOptionCount(nullptr), 0u);
  MsgBGPrinter_RewriteMenuFunc(nullptr);
  MsgBGPrinter_DrawMenuFuncFrame(nullptr);
  MsgBGPrinter_DeleteMenuFunc(nullptr);
  MsgBGPrinter_DeleteMenuItems(nullptr);
}

} // namespace field_msgbg_menu_test
