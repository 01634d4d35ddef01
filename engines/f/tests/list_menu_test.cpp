// List menus: the cursor's road down and up a list longer than the window
// with the list scrolling at the middle row, header rows skipped, paging,
// short lists, answers, attributes, and scrolled pictures against the same
// positions drawn afresh.
#include <cstring>
#include <string>
#include <vector>

#include "f/char_code.h"
#include "f/heap.h"
#include "f/list_menu.h"
#include "f/string.h"
#include "font_fixture.h"

using namespace QZ_NS;

namespace f_list_menu_test {

class ListMenuTest : public ftest::FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    Screen(1, 1, 20, 11);  // five rows of 16 below a 2-pixel band
  }
  void TearDown() override {
    if (list_) StringList_Free(list_);
    FontFixture::TearDown();
  }
  // `n` entries "E0".. with index values 100 + i, headers where asked.
  ListMenuTemplate Template(u32 n, u16 maxDisplay, std::vector<u32> headers = {}, u8 pager = 0) {
    list_ = StringList_New(n, kHeap);
    for (u32 i = 0; i < n; i++) {
      String *s = Of(Codes(("E" + std::to_string(i)).c_str()));
      bool header = false;
      for (u32 h : headers) header |= h == i;
      StringList_AddFromString(list_, s, header ? (u32)LIST_HEADER : 100 + i);
      String_Free(s);
    }
    ListMenuTemplate t = {};
    t.choices = list_, t.window = &window_, t.count = (u16)n, t.maxDisplay = maxDisplay;
    t.headerXOffset = 0, t.textXOffset = 12, t.cursorXOffset = 0, t.yOffset = 2;
    t.textColorFg = 1, t.textColorBg = 15, t.textColorShadow = 2, t.pagerMode = pager, t.fontID = 0;
    return t;
  }
  s32 Step(ListMenu *menu, u32 key) {
    Keys(0);
    Keys(key);
    return ListMenu_ProcessInput(menu);
  }
  // The picture a fresh menu at these positions draws.
  std::vector<u8> Fresh(const ListMenuTemplate &t, u16 listPos, u16 cursorPos) {
    const std::vector<u8> now = Pixels();
    ListMenu *m = ListMenu_New(&t, listPos, cursorPos, kHeap);
    const std::vector<u8> fresh = Pixels();
    ListMenu_Free(m, nullptr, nullptr);
    std::memcpy(window_.pixels, Unpixel(now).data(), Unpixel(now).size());
    return fresh;
  }
  std::vector<u8> Unpixel(const std::vector<u8> &px) const {
    const u32 w = window_.width * 8u;
    std::vector<u8> tiles(window_.width * window_.height * 32u, 0);
    for (size_t i = 0; i < px.size(); i++) {
      const u32 x = (u32)(i % w), y = (u32)(i / w);
      u8 &b = tiles[(y / 8) * 32 * window_.width + (x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
      b = (x & 1) ? (u8)((b & 0x0F) | px[i] << 4) : (u8)((b & 0xF0) | px[i]);
    }
    return tiles;
  }
  StringList *list_ = nullptr;
};

TEST_F(ListMenuTest, DownScrollsAtTheMiddleRowAndStopsAtTheEnd) {
  const ListMenuTemplate t = Template(10, 5);
  ListMenu *menu = ListMenu_New(&t, 0, 0, kHeap);
  // {cursor row, list position} after each Down.
  const std::pair<u16, u16> road[] = {{1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {4, 5}};
  for (const auto &[row, pos] : road) {
    EXPECT_EQ(Step(menu, PAD_KEY_DOWN), LIST_NOTHING_CHOSEN);
    u16 l, c;
    ListMenu_GetListAndCursorPos(menu, &l, &c);
    EXPECT_EQ(c, row) << pos;
    EXPECT_EQ(l, pos);
    EXPECT_EQ(ListMenu_GetLastAction(menu), LIST_ACTION_DOWN);
    EXPECT_EQ(Pixels(), Fresh(t, l, c)) << "scrolled like a fresh drawing at " << l << "," << c;
  }
  Step(menu, PAD_KEY_DOWN);
  EXPECT_EQ(ListMenu_GetLastAction(menu), LIST_ACTION_NONE) << "nothing past the last row";
  u16 at;
  ListMenu_CalcTrueCursorPos(menu, &at);
  EXPECT_EQ(at, 9);
  EXPECT_EQ(Step(menu, PAD_BUTTON_A), 109);
  // Up: back to the middle row (1 for five rows), then the list scrolls back.
  const std::pair<u16, u16> up[] = {{3, 5}, {2, 5}, {1, 5}, {1, 4}, {1, 3}};
  for (const auto &[row, pos] : up) {
    Step(menu, PAD_KEY_UP);
    u16 l, c;
    ListMenu_GetListAndCursorPos(menu, &l, &c);
    EXPECT_EQ(c, row) << pos;
    EXPECT_EQ(l, pos);
    EXPECT_EQ(Pixels(), Fresh(t, l, c)) << "scrolled like a fresh drawing at " << l << "," << c;
  }
  ListMenu_Free(menu, nullptr, nullptr);
}

TEST_F(ListMenuTest, HeadersAreSkippedAndPagesMoveOnce) {
  const ListMenuTemplate t = Template(10, 5, {1, 5}, PAGER_MODE_SHOULDER);
  ListMenu *menu = ListMenu_New(&t, 0, 0, kHeap);
  Step(menu, PAD_KEY_DOWN);
  u16 l, c;
  ListMenu_GetListAndCursorPos(menu, &l, &c);
  EXPECT_EQ(c, 2) << "over the header";
  Step(menu, PAD_KEY_UP);
  ListMenu_GetListAndCursorPos(menu, &l, &c);
  EXPECT_EQ(c, 0);
  // Down to the middle, then a scroll that lands on header 5 scrolls again.
  Step(menu, PAD_KEY_DOWN);
  Step(menu, PAD_KEY_DOWN);
  Step(menu, PAD_KEY_DOWN);
  ListMenu_GetListAndCursorPos(menu, &l, &c);
  EXPECT_EQ(l + c, 4);
  Step(menu, PAD_KEY_DOWN);
  ListMenu_GetListAndCursorPos(menu, &l, &c);
  EXPECT_EQ(l + c, 6) << "not the header";
  EXPECT_EQ(c, 3);
  EXPECT_EQ(Pixels(), Fresh(t, l, c));
  // A page up runs up to five steps and draws once.
  Step(menu, PAD_BUTTON_L);
  EXPECT_EQ(ListMenu_GetLastAction(menu), LIST_ACTION_PAGE_UP);
  ListMenu_GetListAndCursorPos(menu, &l, &c);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(Pixels(), Fresh(t, l, c));
  Step(menu, PAD_BUTTON_R);
  EXPECT_EQ(ListMenu_GetLastAction(menu), LIST_ACTION_PAGE_DOWN);
  Step(menu, PAD_KEY_LEFT);
  EXPECT_EQ(ListMenu_GetLastAction(menu), LIST_ACTION_NONE) << "left and right don't page in mode 2";
  ListMenu_Free(menu, nullptr, nullptr);
}

TEST_F(ListMenuTest, ShortListsAnswersAndAttributes) {
  ListMenuTemplate t = Template(3, 5);
  ListMenu *menu = ListMenu_New(&t, 0, 0, kHeap);
  EXPECT_EQ(ListMenu_GetAttribute(menu, LIST_MENU_MAX_DISPLAY), 3) << "clamped to the count";
  EXPECT_EQ(ListMenu_GetAttribute(menu, LIST_MENU_ROW_HEIGHT), 16);
  EXPECT_EQ(ListMenu_GetAttribute(menu, LIST_MENU_TEXT_X), 12);
  EXPECT_EQ(ListMenu_GetAttribute(menu, LIST_MENU_WINDOW), (intptr_t)&window_);
  EXPECT_EQ(ListMenu_GetAttribute(menu, 4), -1);
  EXPECT_EQ(ListMenu_GetAttribute(menu, 20), -1);
  for (int i = 0; i < 4; i++) Step(menu, PAD_KEY_DOWN);
  u16 at;
  ListMenu_CalcTrueCursorPos(menu, &at);
  EXPECT_EQ(at, 2);
  EXPECT_EQ(Step(menu, PAD_BUTTON_A), 102);
  EXPECT_EQ(ListMenu_GetIndexOfChoice(menu, 1), 101);
  u16 l = 9, c = 9;
  EXPECT_EQ(ListMenu_TestInput(menu, nullptr, 0, 1, 0, 0x40, &l, &c), LIST_NOTHING_CHOSEN);
  EXPECT_EQ(c, 0);
  ListMenu_Free(menu, &l, &c);
  EXPECT_EQ(l, 0);
  // An empty list: B cancels.
  StringList_Free(list_);
  t = Template(0, 5);
  menu = ListMenu_New(&t, 0, 0, kHeap);
  EXPECT_EQ(Step(menu, PAD_BUTTON_B), LIST_CANCEL);
  EXPECT_EQ(Step(menu, PAD_BUTTON_A), LIST_NOTHING_CHOSEN);
  ListMenu_Free(menu, nullptr, nullptr);
}

} // namespace f_list_menu_test
