// Choice menus and the coloured arrow: the yes/no box's labels, frame,
// answers and exit, moves with and without wrap over a table of grids,
// headers, cancel keys, external input, held keys, and the grid cursor.
#include <sys/mman.h>
#include <unistd.h>

#include <vector>

#include "f/char_code.h"
#include "f/colored_arrow.h"
#include "f/heap.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/string.h"
#include "font_fixture.h"

using namespace QZ_NS;

namespace f_menu_test {

// List builds the choices, Grid opens a menu on them in the fixture's window, and Frame feeds it
// one frame of keys. Menu_Free leaves the list alone, so a test frees the menu first and then its
// list.
class ChoiceMenuTest : public ftest::FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    Screen();
  }
  // A list of `labels` with index values 10, 11, ... (or the given ones).
  StringList *List(const std::vector<const char *> &labels, std::vector<s32> indexes = {}) {
    StringList *list = StringList_New((u32)labels.size(), kHeap);
    for (size_t i = 0; i < labels.size(); i++) {
      String *s = Of(Codes(labels[i]));
      // Index values start at 10 so that an answer cannot be mistaken for a cursor position:
      // choosing position 0 returns 10.
      StringList_AddFromString(list, s, (u32)(i < indexes.size() ? indexes[i] : 10 + (s32)i));
      String_Free(s);
    }
    return list;
  }
  Menu *Grid(StringList *list, u8 cols, u8 rows, bool wrap, u32 cancel = PAD_BUTTON_B) {
    MenuTemplate t = {};
    t.choices = list, t.window = &window_, t.fontID = 0, t.xSize = cols, t.ySize = rows, t.loopAround = wrap;
    return Menu_New(&t, 12, 0, 0, kHeap, cancel);
  }
  s32 Frame(u32 keys, Menu *menu) {
    // Only a new press counts, so a test passes 0 for one frame before it presses the same key
    // again.
    Keys(keys);
    return Menu_ProcessInput(menu);
  }
};

TEST_F(ChoiceMenuTest, TheYesNoBoxShowsItsWordsAndAnswers) {
  Window_Remove(&window_);
  // Measured before the box exists, so that the comparisons after each exit show a leak of the
  // menu, its list or its window.
  const u32 free = HeapExp_FndGetTotalFreeSize(kHeap);
  const WindowTemplate t = {0, 20, 10, 6, 4, 0, 300};
  Menu *menu = Menu_MakeYesNoChoice(config_, &t, 100, 2, kHeap);
  ASSERT_NE(menu, nullptr);
  Window *w = menu->menuTemplate.window;
  const u16 *map = (const u16 *)Bg_GetTilemapBuffer(config_, 0);
  // The window starts at column 20, row 10, so its frame's top left corner is one tile up and
  // left. 100 is the frame's first tile and 0x2000 puts palette 2 in the top four bits.
  EXPECT_EQ(map[9 * 32 + 19], 100 | 0x2000) << "the standard frame";
  // The opposite corner: column 20 + 6, row 10 + 4, with the last of the nine frame tiles, 108.
  EXPECT_EQ(map[14 * 32 + 26], 108 | 0x2000);
  // The words of bank 361 at x 8, a row of font 0 (16) apart, the arrow at (0, 0).
  window_ = *w;
  const fkit::KitFontShape &f0 = fkit::kKitFonts[0];
  std::vector<u8> want = Expected(0, Codes("F41"), 8, 0);
  const std::vector<u8> no = Expected(0, Codes("F42"), 8, f0.height), arrow = Expected(0, {fkit::kKitArrowCode}, 0, 0);
  // Each Expected covers the whole window with 15 as background, so the three are merged by taking
  // whatever is not 15.
  for (size_t i = 0; i < want.size(); i++) {
    if (no[i] != 15) want[i] = no[i];
    if (arrow[i] != 15) want[i] = arrow[i];
  }
  EXPECT_EQ(Pixels(), want);
  // A 16-colour tile takes 32 bytes, so the window's first tile, 300, starts 9600 bytes in.
  EXPECT_EQ(Pixels((const u8 *)Bg_GetCharPtr(0) + 300 * 32), want) << "copied to VRAM";
  // Down to no, then nothing more: no wrap, one column.
  EXPECT_EQ(Frame(PAD_KEY_DOWN, menu), MENU_NOTHING_CHOSEN);
  EXPECT_EQ(Menu_GetCursorPos(menu), 1);
  EXPECT_EQ(Menu_GetLastAction(menu), MENU_ACTION_DOWN);
  Frame(0, menu);
  for (u32 key : {PAD_KEY_DOWN, PAD_KEY_LEFT, PAD_KEY_RIGHT}) {
    EXPECT_EQ(Frame(key, menu), MENU_NOTHING_CHOSEN);
    EXPECT_EQ(Menu_GetCursorPos(menu), 1);
    EXPECT_EQ(Menu_GetLastAction(menu), MENU_ACTION_NONE);
    Frame(0, menu);
  }
  // No answers -2, as B does; the exit puts everything back.
  Keys(PAD_BUTTON_A);
  EXPECT_EQ(Menu_ProcessInputAndHandleExit(menu, kHeap), MENU_CANCELED);
  // The exit has released the box's window, so the copy in window_ is stale and is emptied before
  // the fixture can use it again.
  window_ = Window{};
  Window_Init(&window_);
  EXPECT_EQ(map[9 * 32 + 19], 0) << "the frame erased";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free);
  // Yes answers 0; B answers -2.
  for (u32 key : {PAD_BUTTON_A, PAD_BUTTON_B}) {
    // Releases the keys first; an A still held from before would not count as a press.
    Keys(0);
    menu = Menu_MakeYesNoChoice(config_, &t, 100, 2, kHeap);
    Keys(key);
    EXPECT_EQ(Menu_ProcessInputAndHandleExit(menu, kHeap), key == PAD_BUTTON_A ? 0 : MENU_CANCELED);
    Keys(0);
  }
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free);
}

TEST_F(ChoiceMenuTest, MovesFollowTheGridWithAndWithoutWrap) {
  // Positions run down the columns: in a 2x2 grid 0 and 1 are the left column, 2 and 3 the right.
  // Right from 2 therefore wraps to 0, and Up from 0 wraps to 1.
  struct Case {
    u8 cols, rows;
    bool wrap;
    u8 from;
    u32 key;
    u8 to;
  } cases[] = {
      {2, 2, true, 2, PAD_KEY_RIGHT, 0}, {2, 2, false, 2, PAD_KEY_RIGHT, 2}, {2, 2, true, 0, PAD_KEY_LEFT, 2},
      {2, 2, true, 0, PAD_KEY_UP, 1},    {2, 2, false, 0, PAD_KEY_UP, 0},    {2, 2, true, 3, PAD_KEY_DOWN, 2},
      {2, 2, false, 1, PAD_KEY_RIGHT, 3}, {1, 3, true, 2, PAD_KEY_DOWN, 0},  {3, 1, false, 1, PAD_KEY_UP, 1},
  };
  for (const Case &c : cases) {
    StringList *list = List({"A", "B", "C", "D"});
    Menu *menu = Grid(list, c.cols, c.rows, c.wrap);
    menu->cursorPos = c.from;
    // Without this release the second case would prove nothing: Right would still be held from the
    // first, and the cursor would stay on 2 even if it wrapped.
    Frame(0, menu);
    Frame(c.key, menu);
    EXPECT_EQ(Menu_GetCursorPos(menu), c.to) << (int)c.cols << "x" << (int)c.rows << " from " << (int)c.from;
    EXPECT_EQ(Menu_GetLastAction(menu) != MENU_ACTION_NONE, c.to != c.from) << "only when it moved";
    Menu_Free(menu, nullptr);
    StringList_Free(list);
  }
}

TEST_F(ChoiceMenuTest, HeadersCancelKeysExternalInputAndHeldKeys) {
  // The header sits between the two choices and blocks the way from both sides: Down from 0 does
  // not skip on to 2, nor Up from 2 to 0.
  StringList *list = List({"A", "HEAD", "C"}, {10, MENU_HEADER, 12});
  Menu *menu = Grid(list, 1, 3, false, 0);
  Frame(PAD_KEY_DOWN, menu);
  EXPECT_EQ(Menu_GetCursorPos(menu), 0) << "a header is not moved onto";
  EXPECT_EQ(Frame(PAD_BUTTON_B, menu), MENU_NOTHING_CHOSEN) << "no cancel keys";
  EXPECT_EQ(Frame(PAD_BUTTON_A, menu), 10);
  // External input does not go through the cancel keys, so it cancels even in this menu that has
  // none.
  EXPECT_EQ(Menu_ProcessExternalInput(menu, MENU_INPUT_CANCEL), MENU_CANCELED);
  EXPECT_EQ(Menu_ProcessExternalInput(menu, 6), MENU_NOTHING_CHOSEN);
  menu->cursorPos = 2;
  EXPECT_EQ(Menu_ProcessExternalInput(menu, MENU_INPUT_UP), MENU_NOTHING_CHOSEN);
  EXPECT_EQ(Menu_GetCursorPos(menu), 2);
  Menu_Free(menu, nullptr);
  StringList_Free(list);
  // Held Down moves once.
  list = List({"A", "B", "C"});
  menu = Grid(list, 1, 3, false);
  Frame(PAD_KEY_DOWN, menu);
  Frame(PAD_KEY_DOWN, menu);
  Frame(PAD_KEY_DOWN, menu);
  EXPECT_EQ(Menu_GetCursorPos(menu), 1);
  // External moves have no held state, so this one call steps from 1 to 2.
  EXPECT_EQ(Menu_ProcessExternalInput(menu, MENU_INPUT_DOWN), MENU_NOTHING_CHOSEN);
  EXPECT_EQ(Menu_GetCursorPos(menu), 2);
  EXPECT_EQ(Menu_GetLastAction(menu), MENU_ACTION_NONE) << "external moves set no action";
  u8 pos = 0;
  // Menu_Free hands the last cursor position back through the pointer; the other tests pass null
  // because they don't need it.
  Menu_Free(menu, &pos);
  EXPECT_EQ(pos, 2);
  StringList_Free(list);
}

// A list exactly as long as its grid, with no end mark, ends where
// nothing may be read: the menu reads only its grid's entries.
TEST_F(ChoiceMenuTest, AListAsLongAsItsGridNeedsNoEndMark) {
  const size_t page = (size_t)sysconf(_SC_PAGESIZE);
  void *pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  ASSERT_EQ(mprotect((u8 *)pages + page, page, PROT_NONE), 0);
  // The pointer steps back by two entries from the page boundary, so entry 2 would lie in the page
  // with no access and reading it would stop the test.
  StringList *list = (StringList *)((u8 *)pages + page) - 2;
  list[0] = {Of(Codes("A")), 10};
  list[1] = {Of(Codes("B")), 11};
  Menu *menu = Grid(list, 1, 2, false);
  EXPECT_EQ(Frame(PAD_KEY_DOWN, menu), MENU_NOTHING_CHOSEN);
  EXPECT_EQ(Menu_GetCursorPos(menu), 1);
  EXPECT_EQ(Frame(PAD_BUTTON_A, menu), 11);
  Menu_Free(menu, nullptr);
  // The list was laid out by hand in the mapped page, so its strings are freed one by one and
  // munmap takes the place of StringList_Free.
  String_Free(list[0].text);
  String_Free(list[1].text);
  munmap(pages, 2 * page);
}

TEST_F(ChoiceMenuTest, TheGridCursorFollowsItsTable) {
  // Each row holds two corners and then the next row for directions 0 to 3. Direction 1 from row 0
  // reads the 1 in the sixth place, and the corners returned are those of row 1.
  const GridMenuCursorPosition table[3] = {
      {1, 2, 3, 4, 0, 1, 0, 2}, {5, 6, 7, 8, 0, 1, 1, 2}, {9, 10, 11, 12, 2, 2, 0, 2}};
  u8 x1, y1, x2, y2;
  EXPECT_EQ(GridMenuCursor_CheckNavigation(table, &x1, &y1, &x2, &y2, 0, 1), 1);
  EXPECT_EQ(x1, 5);
  EXPECT_EQ(y2, 8);
  // Null outputs are skipped, so a caller can ask for just the coordinates it needs.
  EXPECT_EQ(GridMenuCursor_CheckNavigation(table, &x1, nullptr, nullptr, &y2, 1, 3), 2);
  EXPECT_EQ(x1, 9);
  EXPECT_EQ(GridMenuCursor_CheckNavigation(table, &x1, &y1, &x2, &y2, 2, 4), 2) << "any other direction";
  EXPECT_EQ(x2, 11);
  GridMenuCursor_GetFirstCoords(&table[1], &x1, &y1);
  GridMenuCursor_GetSecondCoords(&table[1], &x2, &y2);
  EXPECT_EQ(std::vector<u8>({x1, y1, x2, y2}), std::vector<u8>({5, 6, 7, 8}));
}

TEST_F(ChoiceMenuTest, TheArrowPrintsInItsColour) {
  ColoredArrow *arrow = ColoredArrow_New(kHeap);
  ASSERT_NE(arrow, nullptr);
  // Three colours, one to a byte: 1, 2 and 15 as the background. 0x030405 below is likewise 3, 4
  // and 5, the last three arguments of Expected.
  EXPECT_EQ(arrow->color, 0x1020Fu);
  ColoredArrow_Print(arrow, &window_, 0, 0);
  ColoredArrow_SetColor(arrow, 0x030405);
  ColoredArrow_Print(arrow, &window_, 40, 8);
  std::vector<u8> want = Expected(0, {fkit::kKitArrowCode}, 0, 0);
  const std::vector<u8> second = Expected(0, {fkit::kKitArrowCode}, 40, 8, 15, 3, 4, 5);
  for (size_t i = 0; i < want.size(); i++)
    if (second[i] != 15) want[i] = second[i];
  EXPECT_EQ(Pixels(), want) << "both arrows stay";
  ColoredArrow_Free(arrow);
  // Cleared so that only the two null calls are counted, one assert each.
  ftest::gAsserts = 0;
  ColoredArrow_Free(nullptr);
  ColoredArrow_SetColor(nullptr, 0);
  EXPECT_EQ(ftest::gAsserts, 2u);
}

} // namespace f_menu_test
