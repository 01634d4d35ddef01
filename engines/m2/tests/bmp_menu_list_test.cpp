// The bitmap menu list: the cursor through pages, labels and the open
// wait, with the sounds it plays; option lists, the parameters, the cursor
// image and the scrolling of a window's bitmap by lines.
#include <cstring>
#include <string>
#include <vector>

#include "hid_frames.h"
#include "m2_test.h"
#include "m2_text.h"
#include "m2/bmp_menu_list.h"
#include "m2/key.h"
#include "m2/text_rnd.h"

using namespace QZ_NS;
using m2test::gSounds;
using m2test::M2Test;

std::vector<u16> m2test::gSounds;

extern "C" BOOL __wrap__ZN3kav13QJL_SndSEPlayEt(u16 seq) {
  m2test::gSounds.push_back(seq);
  return TRUE;
}

namespace {

class Menu : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    hid_ = m2test::QuietInput();
    m2test::KitTextRenderer();
    font_ = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 0);
    m2test::TextLayerZero();
    win_ = BmpWin_CreateDynamic(0, 1, 1, 12, 10, 0, 0);
    PrintWindow_Init(&pw_, win_);
    queue_ = PrintQueue_CreateDefault(0);
    gSounds.clear();
  }
  void TearDown() override {
    if (list_) BmpMenuList_Free(list_, nullptr, nullptr);
    if (options_) ListMenuCore_FreeOptionList(options_);
    PrintQueue_Free(queue_);
    BmpWin_Free(win_);
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    M2Test::TearDown();
  }
  // A menu of these option values, each labelled by one letter.
  void Open(const std::vector<s32> &values, u16 shownRows, u8 pageKeys = 0, s32 openWait = 1) {
    options_ = ListMenuCore_CreateOptionList((u32)values.size(), 0);
    QJL_StrBuf *s = QJL_StrBufCreate(4, 0);
    for (s32 v : values) {
      QJL_StrBufClear(s);
      QJL_StrBufAppend(s, 0x48);
      ListMenuCore_AppendStrBufOption(options_, s, v, 0);
    }
    QJL_StrBufFree(s);
    BmpMenuListHeader h{};
    h.options = options_;
    h.count = (u16)values.size();
    h.shownRows = shownRows;
    h.itemX = 12;
    h.cursorX = 0;
    h.topY = 2;
    h.textColour = 1;
    h.backColour = 15;
    h.shadowColour = 2;
    h.lineGap = 0;
    h.pageKeys = pageKeys & 3;
    h.cursorWidth = 12;
    h.lineHeight = 16;
    h.printWindow = &pw_;
    h.printQueue = queue_;
    h.font = font_;
    h.openWait = openWait;
    list_ = BmpMenuList_Create(&h, 0, 0, 0);
    BmpMenuList_LoadCursor(list_, 0);
    BmpMenuList_Update(list_);  // the wait
  }
  // One frame with these keys newly held.
  s32 Press(u32 keys) {
    m2test::HoldKeys(0);
    QJL_HIDUpdate(hid_);
    m2test::HoldKeys(keys);
    QJL_HIDUpdate(hid_);
    return BmpMenuList_Update(list_);
  }
  std::pair<u16, u16> Pos() const {
    u16 scroll, row;
    BmpMenuList_GetPos(list_, &scroll, &row);
    return {scroll, row};
  }
  QJL_HID *hid_ = nullptr;
  QJL_Font *font_ = nullptr;
  BmpWin *win_ = nullptr;
  PrintWindow pw_{};
  PrintQueue *queue_ = nullptr;
  ListMenuCore *options_ = nullptr;
  BmpMenuList *list_ = nullptr;
};

std::vector<s32> Values(s32 n) {
  std::vector<s32> v;
  for (s32 i = 0; i < n; i++) v.push_back(100 + i);
  return v;
}

TEST_F(Menu, DownThroughTenOptionsOfFiveRows) {
  Open(Values(10), 5);
  const std::pair<u16, u16> expected[] = {{0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {5, 4}};
  for (const auto &e : expected) {
    EXPECT_EQ(Press(KEY_DOWN), LISTMENU_NONE);
    EXPECT_EQ(Pos(), e);
  }
  EXPECT_EQ(gSounds, std::vector<u16>(9, 1352));
  Press(KEY_DOWN);
  EXPECT_EQ(Pos(), (std::pair<u16, u16>{5, 4})) << "the last option";
  EXPECT_EQ(gSounds.size(), 9u) << "no sound without a move";
  EXPECT_EQ(Press(KEY_A), 109);
  EXPECT_EQ(gSounds.back(), 1356);
  // Up holds at row 1 of 5 while the list scrolls back.
  const std::pair<u16, u16> up[] = {{5, 3}, {5, 2}, {5, 1}, {4, 1}};
  for (const auto &e : up) {
    Press(KEY_UP);
    EXPECT_EQ(Pos(), e);
  }
}

TEST_F(Menu, PagingOnTheLastPageStopsAtTheLastRow) {
  Open(Values(10), 5, BMPMENU_PAGE_LEFT_RIGHT);
  BmpMenuList_CycleCursor(list_, FALSE, 5, TRUE);
  BmpMenuList_CycleCursor(list_, FALSE, 3, TRUE);
  ASSERT_EQ(Pos(), (std::pair<u16, u16>{5, 3}));
  gSounds.clear();
  Press(KEY_RIGHT);
  EXPECT_EQ(Pos(), (std::pair<u16, u16>{5, 4}));
  EXPECT_EQ(gSounds, std::vector<u16>{1352});
  Press(KEY_RIGHT | KEY_LEFT);  // page up wins: three rows up, then two scrolls
  EXPECT_EQ(Pos(), (std::pair<u16, u16>{3, 1}));
  Press(KEY_R);  // not this menu's page keys
  EXPECT_EQ(Pos(), (std::pair<u16, u16>{3, 1}));
}

TEST_F(Menu, LabelsAreSkipped) {
  Open({LISTMENU_LABEL, 1, 2, LISTMENU_LABEL, LISTMENU_LABEL, 5, 6, 7}, 3);
  EXPECT_EQ(Pos(), (std::pair<u16, u16>{0, 1})) << "opens on the first selectable row";
  Press(KEY_UP);
  EXPECT_EQ(Pos(), (std::pair<u16, u16>{0, 1}));
  EXPECT_TRUE(gSounds.empty());
  Press(KEY_DOWN);
  EXPECT_EQ(Pos(), (std::pair<u16, u16>{0, 2}));
  // Two labels scroll under the cursor: the same press scrolls on to 5.
  Press(KEY_DOWN);
  EXPECT_EQ(Pos(), (std::pair<u16, u16>{3, 2}));
  EXPECT_EQ(Press(KEY_A), 5);
}

TEST_F(Menu, OpenWaitCancelAndTheCursorImage) {
  struct Case {
    u8 rate;
    s32 openWait;
    u8 waitLeft;
  };
  for (const Case &c : {Case{60, 0, 2}, Case{60, 20, 20}, Case{30, 20, 10}}) {
    GCTX_HIDSetUpdateRate(c.rate);
    BmpMenuListHeader h{};
    ListMenuCore *o = ListMenuCore_CreateOptionList(1, 0);
    QJL_StrBuf *s = QJL_StrBufCreate(2, 0);
    ListMenuCore_AppendStrBufOption(o, s, 0, 0);
    QJL_StrBufFree(s);
    h.options = o;
    h.count = 1;
    h.openWait = c.openWait;
    h.printWindow = &pw_;
    h.printQueue = queue_;
    h.font = font_;
    BmpMenuList *l = BmpMenuList_Create(&h, 0, 0, 0);
    EXPECT_EQ(l->waitLeft, c.waitLeft) << (int)c.rate << " " << c.openWait;
    BmpMenuList_Free(l, nullptr, nullptr);
    ListMenuCore_FreeOptionList(o);
  }
  GCTX_HIDSetUpdateRate(60);
  Open(Values(3), 3, 0, 0);  // the first of the two waiting updates ran
  const QJL_Bitmap *b = BmpWin_GetBitmap(win_);
  EXPECT_EQ(m2test::Pixel(b, 2, 4), 15u) << "no cursor yet";
  EXPECT_EQ(Press(KEY_A), LISTMENU_NONE) << "the second update draws the cursor";
  EXPECT_EQ(m2test::Pixel(b, 2, 4), 1u);
  EXPECT_EQ(m2test::Pixel(b, 3, 6), 2u);
  EXPECT_EQ(m2test::Pixel(b, 9, 4), 0u) << "the arrow's own background";
  EXPECT_EQ(m2test::Pixel(b, 10, 4), 15u) << "beside the 8 x 8 image";
  BmpMenuList_SetCancelDisabled(list_, 1);
  EXPECT_EQ(Press(KEY_B), LISTMENU_NONE);
  BmpMenuList_SetCancelDisabled(list_, 0);
  EXPECT_EQ(Press(KEY_B), LISTMENU_CANCEL);
  EXPECT_EQ(gSounds, std::vector<u16>{1361});
  // A move clears the cursor at the old row.
  Press(KEY_DOWN);
  EXPECT_EQ(m2test::Pixel(b, 2, 4), 15u);
  EXPECT_EQ(m2test::Pixel(b, 2, 4 + 16), 1u);
}

TEST_F(Menu, OptionListsAndParameters) {
  ListMenuCore *o = ListMenuCore_CreateOptionList(2, 7);
  QJL_StrBuf *s = QJL_StrBufCreate(4, 0);
  EXPECT_EQ(ListMenuCore_GetFirstFreeIndex(o), 0u);
  for (s32 v : {1, 2, 3}) ListMenuCore_AppendStrBufOption(o, s, v, 0);
  EXPECT_EQ(ListMenuCore_GetFirstFreeIndex(o), 2u);
  EXPECT_EQ(o[1].value, 2);
  EXPECT_EQ(o[2].value, 7) << "the terminator keeps the heap";
  ListMenuCore_FreeStrBufs(o);
  EXPECT_EQ(o[0].text, nullptr);
  ListMenuCore_FreeOptionList(o);
  QJL_StrBufFree(s);
  Open(Values(4), 6);
  EXPECT_EQ(BmpMenuList_GetParam(list_, 3), 4) << "shown rows lowered to the count";
  EXPECT_EQ(BmpMenuList_GetParam(list_, 9), 16);
  EXPECT_EQ(BmpMenuList_GetParam(list_, 11), 15);
  for (u32 kind : {4u, 18u, 20u}) EXPECT_EQ(BmpMenuList_GetParam(list_, kind), -1);
  EXPECT_EQ(BmpMenuList_GetRowY(list_, 2), 2 + 32);
}

TEST_F(Menu, ScrollCharsByPixelLines) {
  QJL_Bitmap *b = BmpWin_GetBitmap(win_);
  auto line = [&](u32 tile, u32 l) { return b->pixels[tile * 32 + l * 4]; };
  const u32 across = b->width / 8, all = across * (b->height / 8);
  for (u32 t = 0; t < all; t++)
    for (u32 l = 0; l < 8; l++) std::memset(b->pixels + t * 32 + l * 4, (int)(t * 8 + l), 4);
  BmpWin_ScrollChars(win_, 0, 3, 0xEE, 2 * across);  // the first two character rows
  EXPECT_EQ(line(0, 0), 3);
  EXPECT_EQ(line(0, 5), across * 8 + 0);
  EXPECT_EQ(line(across, 4), across * 8 + 7);
  EXPECT_EQ(line(across, 5), 0xEE) << "below the two rows";
  EXPECT_EQ(line(2 * across, 0), 2 * across * 8) << "outside the area";
  BmpWin_ScrollChars(win_, 1, 8, 0x11, 0);
  EXPECT_EQ(line(0, 0), 0x11);
  EXPECT_EQ(line(across, 0), 3) << "one character row down";
  BmpWin_ScrollChars(win_, 2, 8, 0x22, 0);
  EXPECT_EQ(line(0, 0), 0x11) << "no such direction";
}

}  // namespace
