// List menus moved by real key presses: the cursor and the list top as the
// list scrolls past its middle, stops at its ends, passes over headers and
// pages; a scrolled window matches the one drawn afresh; A, B, the template
// fields; and the item arrays.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ekit.h"
#include "gfx_fixture.h"
#include "e/font.h"
#include "e/keypad.h"
#include "e/list_menu.h"
#include "e/msg_data.h"
#include "e/system.h"

using namespace QZ_NS;

namespace e_list_menu_test {

using Place = std::pair<u16, u16>;  // list top, selected row

// Each test builds its list with Make, which keeps the items and the menu in the two members, then
// moves it with Key or Walk and reads listTop and selectedRow. The selected item is always their
// sum: top 3 and row 1 is item 4.
class ListMenus : public etest::TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    MakeWindow(1, 1, 12, 12, 16, 15);  // room for five rows of 16 below the top offset
    FontWork_Init();
    FontID_Alloc(0, kHeap);
    InitKeypadAndTouchpad();
  }
  // The menu goes before the items it lists, and both before the base fixture is taken down. A
  // test that destroys its menu itself must clear menu_ or make another.
  void TearDown() override {
    if (menu_) DestroyListMenu(menu_, nullptr, nullptr);
    if (items_) ListMenuItems_Delete(items_);
    TextWindowTest::TearDown();
  }
  // Items 0 .. count - 1 with values 100 + i, those listed as headers.
  void Make(u16 count, u16 shown, u16 top, u16 row, std::vector<u32> headers = {}, u32 paging = 0) {
    items_ = ListMenuItems_New(count, kHeap);
    String *s = String_New(8, kHeap);
    for (u16 i = 0; i < count; i++) {
      // The letters repeat after 26 items; 0xFFFF ends the string.
      const u16 codes[] = {(u16)(ekit::kLetterA + i % 26), 0xFFFF};
      CopyU16ArrayToString(s, codes);
      bool header = false;
      for (u32 h : headers) header |= h == i;
      ListMenuItems_AddItem(items_, s, header ? LIST_HEADER : 100 + i);
    }
    // The items hold copies of the text, so the one string serves for all of them and can go
    // before the menu is made.
    String_Delete(s);
    ListMenuTemplate t = {};
    t.items = items_, t.window = &window_, t.totalItems = count, t.rowsShown = shown;
    t.headerX = 0, t.itemX = 12, t.cursorX = 2, t.topOffset = 1;
    t.textColor = 1, t.fillColor = 15, t.shadowColor = 2, t.rowGap = 0, t.pagingMode = paging;
    menu_ = ListMenuInit(&t, top, row, kHeap);
    ASSERT_NE(menu_, nullptr);
  }
  // One fresh press and one step of the menu; returns the chosen item's value or one of the LIST_
  // codes.
  s32 Key(u32 keys) {
    etest::PressNew(keys);
    return ListMenu_ProcessInput(menu_);
  }
  // Notes the place after every press, so a press that moves nothing shows up as a repeated entry.
  std::vector<Place> Walk(u32 key, int presses) {
    std::vector<Place> seen;
    for (int i = 0; i < presses; i++) {
      Key(key);
      seen.push_back({menu_->listTop, menu_->selectedRow});
    }
    return seen;
  }
  // The window as it stands equals the same menu redrawn from nothing.
  ::testing::AssertionResult MatchesRedraw() {
    // The pixels are saved row by row first because the redraw overwrites the window. Afterwards
    // the window stays freshly drawn, so a later check covers only the moves made since.
    std::vector<u8> now;
    for (u32 y = 0; y < window_.height * 8u; y++)
      for (u32 x = 0; x < window_.width * 8u; x++) now.push_back(Pixel(x, y));
    RedrawListMenu(menu_);
    for (u32 y = 0; y < window_.height * 8u; y++)
      for (u32 x = 0; x < window_.width * 8u; x++)
        if (now[y * window_.width * 8u + x] != Pixel(x, y))
          return ::testing::AssertionFailure() << "the scrolled window differs from a fresh one at " << x << "," << y;
    return ::testing::AssertionSuccess();
  }
  ListMenuItems *items_ = nullptr;
  ListMenu *menu_ = nullptr;
};

TEST_F(ListMenus, DownScrollsAtRowThreeOfFiveAndStopsAtTheEnd) {
  Make(10, 5, 0, 0);
  // The cursor walks to row 3, then the list scrolls under it until top 5, the last that fills
  // five rows of ten items. Only then does it reach row 4, item 9.
  EXPECT_EQ(Walk(PAD_KEY_DOWN, 10), (std::vector<Place>{{0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3},
                                                          {5, 3}, {5, 4}, {5, 4}}));
  EXPECT_EQ(menu_->lastMovement, LIST_NO_MOVE) << "the last press moved nothing";
  EXPECT_TRUE(MatchesRedraw());
}

TEST_F(ListMenus, UpFromTheBottomOfFourScrollsAtRowOne) {
  // Top 3 and row 3 is item 6, so six presses reach item 0 and the seventh repeats.
  Make(10, 4, 3, 3);
  EXPECT_EQ(Walk(PAD_KEY_UP, 7), (std::vector<Place>{{3, 2}, {3, 1}, {2, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 0}}));
  EXPECT_TRUE(MatchesRedraw());
}

TEST_F(ListMenus, OneRowShownScrollsOnEveryMove) {
  Make(4, 1, 0, 0);
  // With a single row the selection stays at row 0 and the top alone moves, up to 3 for four
  // items.
  EXPECT_EQ(Walk(PAD_KEY_DOWN, 4), (std::vector<Place>{{1, 0}, {2, 0}, {3, 0}, {3, 0}}));
  EXPECT_EQ(Walk(PAD_KEY_UP, 1), (std::vector<Place>{{2, 0}}));
}

TEST_F(ListMenus, HeadersArePassedOverBothWaysAndByAFurtherScroll) {
  Make(10, 5, 0, 0, {2});
  EXPECT_EQ(Walk(PAD_KEY_DOWN, 2), (std::vector<Place>{{0, 1}, {0, 3}}));
  EXPECT_EQ(Walk(PAD_KEY_UP, 1), (std::vector<Place>{{0, 1}}));
  // Menu first, then its items; Make then refills both members, so TearDown frees only the second
  // pair.
  DestroyListMenu(menu_, nullptr, nullptr);
  ListMenuItems_Delete(items_);
  // Three shown: the scroll that would land on header 5 scrolls once more.
  Make(10, 3, 2, 2, {5});
  // From item 4 (top 2, row 2) one scroll would select 3 + 2 = 5, the header; the second gives 4 +
  // 2 = 6.
  EXPECT_EQ(Walk(PAD_KEY_DOWN, 1), (std::vector<Place>{{4, 2}}));
  EXPECT_TRUE(MatchesRedraw());
}

TEST_F(ListMenus, PagesMoveAPageOfStepsAndRedrawOnlyWhatCameIntoView) {
  Make(20, 4, 0, 0, {}, 1);
  // A page is as many steps as rows shown, here four: item 0 to item 4.
  EXPECT_EQ(Walk(PAD_KEY_RIGHT, 1), (std::vector<Place>{{2, 2}})) << "rows 1, 2, then two scrolls";
  EXPECT_EQ(menu_->lastMovement, LIST_PAGED_DOWN);
  EXPECT_TRUE(MatchesRedraw());
  EXPECT_EQ(Walk(PAD_KEY_RIGHT, 1), (std::vector<Place>{{6, 2}})) << "four scrolls: the window drawn afresh";
  EXPECT_TRUE(MatchesRedraw());
  // Four steps back from item 8 to item 4: the cursor rises from row 2 to row 1, then the list
  // scrolls three times.
  EXPECT_EQ(Walk(PAD_KEY_LEFT, 1), (std::vector<Place>{{3, 1}}));
  EXPECT_EQ(menu_->lastMovement, LIST_PAGED_UP);
  EXPECT_TRUE(MatchesRedraw());
  EXPECT_EQ(Walk(PAD_BUTTON_R, 1), (std::vector<Place>{{3, 1}})) << "L and R page only in mode 2";
}

TEST_F(ListMenus, AChoosesBCancelsAndTheFieldsReadBack) {
  Make(10, 5, 2, 1);
  EXPECT_EQ(Key(PAD_BUTTON_B), LIST_CANCEL);
  // The cancel only reports: the menu is still there and goes on taking keys until it is
  // destroyed.
  EXPECT_EQ(Key(0), LIST_NOTHING_CHOSEN);
  // Top 2 and row 1 select item 3, whose value is 100 + 3.
  EXPECT_EQ(Key(PAD_BUTTON_A), 103);
  u16 index = 0;
  ListMenuGetCurrentItemArrayId(menu_, &index);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(ListMenuGetValueByArrayId(menu_, 9), 109);
  EXPECT_EQ(ListMenuGetValueByArrayId(menu_, 10), LIST_NOTHING_CHOSEN) << "past the items";
  // The values 10, 5, 12 and 15 are the totalItems, rowsShown, itemX and fillColor that Make put
  // into the template.
  const struct {
    u32 field;
    s32 value;
  } kFields[] = {{2, 10}, {3, 5}, {4, -1}, {6, 12}, {7, 2}, {8, 1}, {9, ekit::kFontInfos[0][1]}, {11, 15}, {17, 0}, {20, -1}};
  for (const auto &f : kFields) EXPECT_EQ(ListMenuGetTemplateField(menu_, f.field), f.value) << f.field;
  EXPECT_EQ(ListMenuGetTemplatePtr(menu_, 18), &window_);
  // Field 2 holds a number, so the pointer getter has nothing to give for it.
  EXPECT_EQ(ListMenuGetTemplatePtr(menu_, 2), nullptr);
  u16 top = 0, row = 0;
  // Destroying the menu hands back its place, from which a caller could open the list again where
  // it was left.
  DestroyListMenu(menu_, &top, &row);
  // Keeps TearDown from destroying the menu a second time.
  menu_ = nullptr;
  EXPECT_EQ(top, 2);
  EXPECT_EQ(row, 1);
}

TEST_F(ListMenus, ItemArraysFillTheirFreeRecordsAndGiveTheirBlocksBack) {
  // Taken before the first allocation, so the bank, the strings and the array must all be returned
  // for the last check to hold.
  const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
  etest::CopyKitFile(ekit::ArchivePath(ekit::kMessageArchive));
  MsgData *bank = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, ekit::kMessageArchive, 0, kHeap);
  // Room for two records: the bank's message takes the first, the string the second, and a third
  // is refused with a message.
  ListMenuItems *items = ListMenuItems_New(2, kHeap);
  ASSERT_NE(ListMenuItems_AppendFromMsgData(items, bank, 0, 7), nullptr);
  String *s = String_New(4, kHeap);
  ASSERT_NE(ListMenuItems_AddItem(items, s, 8), nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ListMenuItems_AddItem(items, s, 9), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no free record"), std::string::npos);
  EXPECT_EQ(items[0].value, 7);
  EXPECT_EQ(String_cstr(items[0].text)[0], ekit::KitBank0()[0][0]);
  EXPECT_NE(items[1].text, s) << "a copy";
  // Frees the texts but keeps the array, whose records can then be filled again.
  ListMenuItems_DestroyMenuStrings(items);
  EXPECT_EQ(items[0].text, nullptr);
  EXPECT_NE(ListMenuItems_AddItem(items, s, 9), nullptr) << "free again";
  // Frees the array with the text added since; the caller's own string and the bank are still to
  // be freed separately.
  ListMenuItems_Delete(items);
  String_Delete(s);
  DestroyMsgData(bank);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before);
}

} // namespace e_list_menu_test
