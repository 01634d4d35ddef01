// 2D menus moved by real key presses: columns and rows with and without
// wrap, headers not taken, the items and the cursor where the layout puts
// them, and the yes/no menu's window, answers and clean-up.
#include <algorithm>
#include <string>
#include <vector>

#include "ekit.h"
#include "gfx_fixture.h"
#include "e/font.h"
#include "e/keypad.h"
#include "e/menu.h"
#include "e/system.h"

using namespace QZ_NS;

namespace e_menu_test {

// Drives 2D menus with simulated key presses and checks the selection, the window's pixels and the
// background map. Make builds a lettered menu on the fixture's window, replacing any earlier one,
// and Key feeds it one press and returns the handler's answer. The menu refers to the item list
// and draws in the window, so clean-up runs from menu to items to window. The yes/no test works
// apart from these helpers, with a menu that frees itself once answered.
class Menus : public etest::TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    MakeWindow(1, 1, 16, 8, 16, 15);
    FontWork_Init();
    FontID_Alloc(0, kHeap);
    InitKeypadAndTouchpad();
  }
  void TearDown() override {
    // The menu's template points at the item list, so the menu goes first, and both go before the
    // base class takes down what they were built on.
    if (menu_) Delete2dMenu(menu_, nullptr);
    if (items_) ListMenuItems_Delete(items_);
    TextWindowTest::TearDown();
  }
  // Items 0 .. count - 1, letters A on, values 10 + i (the listed ones headers).
  void Make(u8 columns, u8 rows, bool wrap, u8 selection, std::vector<u32> headers = {}) {
    if (menu_) Delete2dMenu(menu_, nullptr);
    if (items_) ListMenuItems_Delete(items_);
    const u32 count = (u32)columns * rows;
    items_ = ListMenuItems_New(count, kHeap);
    String *s = String_New(4, kHeap);
    for (u32 i = 0; i < count; i++) {
      const u16 codes[] = {(u16)(ekit::kLetterA + i), 0xFFFF};
      CopyU16ArrayToString(s, codes);
      bool header = false;
      // headers holds item indexes, not values: {1} turns the second item into a header.
      for (u32 h : headers) header |= h == i;
      ListMenuItems_AddItem(items_, s, header ? LIST_HEADER : (s32)(10 + i));
    }
    // One scratch string carried every letter and is gone before the menu is drawn, so the list
    // must hold copies of the texts.
    String_Delete(s);
    MenuTemplate t = {};
    t.items = items_, t.window = &window_, t.fontId = 0, t.columns = columns, t.rows = rows, t.wrap = wrap;
    menu_ = Create2dMenu(&t, selection, kHeap);
    ASSERT_NE(menu_, nullptr);
  }
  s32 Key(u32 keys) {
    etest::PressNew(keys);
    return Handle2dMenuInput(menu_);
  }
  ListMenuItems *items_ = nullptr;
  Menu *menu_ = nullptr;
};

// Items are numbered down the columns: with 3 rows, index 4 is column 1, row 1, so right from 1
// adds 3 and lands on 4, and wrapping right from 4 returns to 1. A header stops the move
// altogether: down from 0 stays at 0 although item 2 lies beyond it.
TEST_F(Menus, MovesStopOrWrapAtTheEdgesAndNeverOntoAHeader) {
  const struct {
    u8 columns, rows;
    bool wrap;
    u8 from;
    u32 key;
    u8 to;
    std::vector<u32> headers;
  } kCases[] = {
      {2, 3, false, 4, PAD_KEY_RIGHT, 4, {}},
      {2, 3, true, 4, PAD_KEY_RIGHT, 1, {}},
      {2, 3, false, 1, PAD_KEY_RIGHT, 4, {}},
      {2, 3, true, 1, PAD_KEY_LEFT, 4, {}},
      {2, 3, false, 1, PAD_KEY_LEFT, 1, {}},
      {1, 3, true, 0, PAD_KEY_UP, 2, {}},
      {1, 3, false, 0, PAD_KEY_UP, 0, {}},
      {1, 3, true, 2, PAD_KEY_DOWN, 0, {}},
      {1, 3, true, 1, PAD_KEY_DOWN, 2, {}},
      {1, 3, true, 1, PAD_KEY_LEFT, 1, {}},  // one column
      {3, 1, true, 1, PAD_KEY_UP, 1, {}},    // one row
      {3, 1, true, 1, PAD_KEY_RIGHT, 2, {}},
      {1, 3, false, 0, PAD_KEY_DOWN, 0, {1}},  // a header below
  };
  for (const auto &c : kCases) {
    Make(c.columns, c.rows, c.wrap, c.from, c.headers);
    EXPECT_EQ(Key(c.key), LIST_NOTHING_CHOSEN);
    EXPECT_EQ(Get2dMenuSelection(menu_), c.to) << (int)c.columns << "x" << (int)c.rows << " from " << (int)c.from;
    EXPECT_EQ(menu_->lastMovement != MENU_NO_MOVE, c.to != c.from) << "from " << (int)c.from;
  }
}

TEST_F(Menus, ItemsAndTheCursorSitWhereTheLayoutPutsThem) {
  Make(2, 2, false, 0);
  // The widest item (letters A-D), then the cursor's width twice, to a column.
  u32 widest = 0;
  // Glyphs count from 0 and character codes from 1, hence the 1 taken off here and below.
  for (u32 i = 0; i < 4; i++) widest = std::max<u32>(widest, ekit::KitGlyphWidth(0, ekit::kLetterA + i - 1u));
  EXPECT_EQ(menu_->maxItemWidth, widest);
  const u32 cursorWidth = ekit::kFontInfos[0][0] + ekit::kFontInfos[0][2];
  const u32 colX = menu_->maxItemWidth + 2 * cursorWidth;
  // Item 3 (column 1, row 1): its glyph's colour-1 pixels at (x origin + colX, 16).
  const u16 code = ekit::kLetterA + 3;
  for (u32 y = 0; y < 16; y++)
    for (u32 x = 0; x < 8; x++) {
      // Row 1 starts at pixel 16, and the text starts 8 pixels into its column, leaving that space
      // for the cursor.
      if (ekit::KitGlyphPixel(0, code - 1u, x, y) == 1) {
        ASSERT_EQ(Pixel(8 + colX + x, 16 + y), 1) << x << "," << y;
      }
    }
  // The cursor left of item 0, then erased there when it moves to item 1.
  auto cursorAt = [&](u32 x0, u32 y0) {
    for (u32 y = 0; y < 16; y++)
      for (u32 x = 0; x < 7; x++)
        if (ekit::KitGlyphPixel(0, ekit::kCursorChar - 1u, x, y) == 1 && Pixel(x0 + x, y0 + y) != 1) return false;
    return true;
  };
  EXPECT_TRUE(cursorAt(0, 0));
  Key(PAD_KEY_DOWN);
  EXPECT_TRUE(cursorAt(0, 16));
  for (u32 y = 0; y < 16; y++)
    for (u32 x = 0; x < 8; x++) ASSERT_EQ(Pixel(x, y), ekit::kFontInfos[0][6]) << "erased " << x << "," << y;
  // Item 1 has the value 10 + 1 = 11. An answer doesn't free this menu, so B can be tried on it
  // next.
  EXPECT_EQ(Key(PAD_BUTTON_A), 11);
  EXPECT_EQ(Key(PAD_BUTTON_B), LIST_CANCEL);
}

TEST_F(Menus, TheYesNoMenuAnswersAndClearsItsWindow) {
  etest::CopyKitFile(ekit::ArchivePath(ekit::kMessageArchive));
  // Measured before the first menu, so every round must give back its whole menu, items and
  // window.
  const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
  const WindowTemplate where = {0, 20, 10, 6, 4, 3, 200};
  for (u32 keys : {(u32)PAD_BUTTON_A, (u32)PAD_BUTTON_B, (u32)PAD_KEY_DOWN}) {
    Menu *menu = Std_CreateYesNoMenu(bg_, &where, 300, 5, kHeap);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Get2dMenuSelection(menu), 0) << "yes";
    EXPECT_EQ(menu->tmpl.items[0].value, 0);
    EXPECT_EQ(String_cstr(menu->tmpl.items[1].text)[0], ekit::KitCommonText(ekit::kNoEntry)[0]);
    const u16 *map = static_cast<const u16 *>(GetBgTilemapBuffer(bg_, 0));
    // The window starts at column 20, row 10, so its frame's corner is at column 19, row 9. The
    // entry holds palette 5 in its top four bits and tile 300 below, the two numbers passed at
    // creation.
    EXPECT_EQ(map[9 * 32 + 19], (u16)(5 << 12 | 300)) << "the standard frame's corner";
    etest::PressNew(keys);
    s32 answer = Handle2dMenuInput_DeleteOnFinish(menu, kHeap);
    // Moving to "no" gives no answer, so the menu still exists and can take the A that follows.
    // After a real answer it is freed and must not be touched.
    if (keys == PAD_KEY_DOWN) {
      EXPECT_EQ(answer, LIST_NOTHING_CHOSEN);
      EXPECT_EQ(Get2dMenuSelection(menu), 1);
      etest::PressNew(PAD_BUTTON_A);
      answer = Handle2dMenuInput_DeleteOnFinish(menu, kHeap);
    }
    // Choosing "no" with A and pressing B give the same answer, LIST_CANCEL, so a caller can't
    // tell them apart.
    EXPECT_EQ(answer, keys == PAD_BUTTON_A ? 0 : LIST_CANCEL) << keys;
    EXPECT_EQ(map[9 * 32 + 19], 0u) << "the frame cleared";
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before) << keys;
  }
}

} // namespace e_menu_test
