// The grid and list menus under the running game: a test application on
// the game's process manager opens them in a window, and the keys come
// through the game's frame as a player's would.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "gx/gx_vram.h"
#include "m1_test.h"
#include "m1kit.h"
#include "m1/bg_sys.h"
#include "m1/bmp_menu_list.h"
#include "m1/font.h"
#include "m1/main.h"
#include "m1/print_queue.h"
#include "m1/proc.h"

using namespace QZ_NS;

namespace m1_print_stream_test {
extern std::vector<u32> g_sounds;  // noted by the sound effect wrap
}

namespace m1_menu_test {

using m1_print_stream_test::g_sounds;

// The application's window, font, queue and options; each pass runs the
// case's step, until the case says it is done.
struct MenuApp {
  BmpWin *window = nullptr;
  QJL_Font *font = nullptr;
  PrintQueue *queue = nullptr;
  PrintWindow printWindow{};
  std::function<void()> step;
  bool open = false, done = false;
};
MenuApp gApp;

int MenuInit(QJL_Proc *, int *, void *, void *) {
  GX_SetBankForBG(GX_VRAM_A);
  QJL_BGSysCreate(0);
  QJL_BGSysLayerHeader text = m1test::LayerHeader(0x800, 31, 0);
  QJL_BGSysCreateBG(0, &text, BGMODE_TEXT);
  BmpWin_InitAllocator(0);
  gApp.window = BmpWin_CreateDynamic(0, 1, 1, 12, 10, 0, FALSE);
  gApp.font = QJL_FontCreate(m1kit::kFontArchive, 0, FONT_STREAMED, 0, 0);
  gApp.queue = PrintQueue_CreateDefault(0);
  gApp.open = true;
  return 1;
}
int MenuMain(QJL_Proc *, int *, void *, void *) {
  if (gApp.done) return 1;
  if (gApp.step) gApp.step();
  PrintQueue_Main(gApp.queue);
  return 0;
}
int MenuExit(QJL_Proc *, int *, void *, void *) {
  PrintQueue_Free(gApp.queue);
  QJL_FontFree(gApp.font);
  BmpWin_Free(gApp.window);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  gApp.open = false;
  return 1;
}
const PROC_FUNCTIONS kMenuProc = {MenuInit, MenuMain, MenuExit};

QJL_StrBuf *Text(const char *s) {
  QJL_StrBuf *b = QJL_StrBufCreate(32, 0);
  std::vector<u16> codes(s, s + std::strlen(s));
  codes.push_back(CHAR_EOM);
  QJL_StrBufLoadString(b, codes.data());
  return b;
}

// A list of labels "A".."Z" whose values are their indices, but where
// headings holds -3.
ListMenuOption *Options(u32 count, std::vector<u32> headings = {}) {
  ListMenuOption *list = ListMenuCore_CreateOptionList(count, 0);
  for (u32 i = 0; i < count; i++) {
    char label[2] = {char('A' + i), 0};
    QJL_StrBuf *s = Text(label);
    bool heading = std::find(headings.begin(), headings.end(), i) != headings.end();
    ListMenuCore_AppendStrBufOption(list, s, heading ? MENU_HEADING : (intptr_t)i, 0);
    QJL_StrBufFree(s);
  }
  return list;
}

// The application's window, print record, queue and font in a header.
template <typename Header>
static void Bind(Header &h) {
  h.window = gApp.window;
  h.printWindow = &gApp.printWindow;
  h.queue = gApp.queue;
  h.font = gApp.font;
}

BmpMenuListHeader ListHeader(ListMenuOption *options, u16 count, u16 rows, u8 pageKeys = 0) {
  BmpMenuListHeader h{};
  Bind(h);
  h.options = options;
  h.count = count;
  h.visibleRows = rows;
  h.labelX = 0;
  h.itemX = 12;
  h.cursorX = 0;
  h.rowYOffset = 0;
  h.letter = 1;
  h.background = 15;
  h.shadow = 2;
  h.lineGap = 0;
  h.pageKeys = pageKeys;
  h.cursorWidth = 8;
  h.rowHeight = 16;
  return h;
}

class MenuLoop : public m1test::M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    std::filesystem::copy(m1test::Kit("/game/KXAO/a"), "a", std::filesystem::copy_options::recursive);
    gApp = MenuApp{};
    StartUp();
    GCTX_ProcMgrQueueProc(-1, &kMenuProc, nullptr);
    for (int pass = 0; pass < 10 && !gApp.open; pass++) QJLAppMainLoopPass();
    ASSERT_TRUE(gApp.open);
  }
  void TearDown() override {
    gApp.step = nullptr;
    gApp.done = true;
    for (int pass = 0; pass < 10 && gApp.open; pass++) QJLAppMainLoopPass();
    M1Test::TearDown();
  }
  // A pass with keys held, then one without, so each is a new press.
  static void Tap(u32 keys) {
    PressKeys(keys);
    QJLAppMainLoopPass();
    PressKeys(0);
    QJLAppMainLoopPass();
  }
  // Runs f once inside the application's next pass.
  static void InApp(std::function<void()> f) {
    bool ran = false;
    gApp.step = [&] {
      if (!ran) f();
      ran = true;
    };
    QJLAppMainLoopPass();
    gApp.step = nullptr;
    ASSERT_TRUE(ran);
  }
  m1test::ResetCaught reset_;
};

// What each pass's update gave: the position and the value.
struct Pos {
  u16 scroll, row;
  bool operator==(const Pos &o) const { return scroll == o.scroll && row == o.row; }
};

struct ListDriver {
  BmpMenuList *list = nullptr;
  std::vector<intptr_t> results;
  void Attach() {
    gApp.step = [this] {
      const intptr_t r = BmpMenuList_Update(list);
      if (r != MENU_NOTHING || list->lastMove) results.push_back(r);
    };
  }
  Pos At() const { return {list->scroll, list->row}; }
};

TEST_F(MenuLoop, TenEntriesInFiveRowsScrollAroundTheCursorAndRedrawWhatTheyUncover) {
  ListMenuOption *options = nullptr;
  ListDriver d;
  InApp([&] {
    options = Options(10);
    BmpMenuListHeader h = ListHeader(options, 10, 5);
    d.list = BmpMenuList_Create(&h, 0, 0, 0);
  });
  d.Attach();
  g_sounds.clear();
  std::vector<Pos> seen;
  for (int i = 0; i < 9; i++) {
    Tap(MENU_KEY_DOWN);
    seen.push_back(d.At());
  }
  EXPECT_EQ(seen, (std::vector<Pos>{{0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {5, 4}}));
  EXPECT_EQ(g_sounds, std::vector<u32>(9, MENU_SE_MOVE));
  // At the end Down moves nothing and plays nothing.
  Tap(MENU_KEY_DOWN);
  EXPECT_TRUE(d.At() == (Pos{5, 4}));
  EXPECT_EQ(g_sounds.size(), 9u);
  // What the scrolls left in the window is what a redraw there draws.
  PrintQueue_Main(gApp.queue);
  QJL_Bitmap *b = BmpWin_GetBitmap(gApp.window);
  const std::vector<u8> scrolled(b->pixels, b->pixels + QJL_BitmapCalcPixelDataSize(b));
  EXPECT_GT(scrolled.size() - std::count(scrolled.begin(), scrolled.end(), 0xFF), 64u) << "letters drawn";
  InApp([&] { BmpMenuList_Redraw(d.list); });
  d.Attach();
  PrintQueue_Main(gApp.queue);
  EXPECT_EQ(scrolled, std::vector<u8>(b->pixels, b->pixels + QJL_BitmapCalcPixelDataSize(b)));
  // Back up: the cursor goes to row 1 before the list scrolls back.
  seen.clear();
  for (int i = 0; i < 5; i++) {
    Tap(MENU_KEY_UP);
    seen.push_back(d.At());
  }
  EXPECT_EQ(seen, (std::vector<Pos>{{5, 3}, {5, 2}, {5, 1}, {4, 1}, {3, 1}}));
  EXPECT_EQ(d.list->lastMove, 0) << "cleared by the pass after the move";
  Tap(MENU_KEY_A);
  EXPECT_EQ(d.results.back(), 4);
  EXPECT_EQ(g_sounds.back(), MENU_SE_DECIDE);
  InApp([&] {
    u16 scroll = 0, row = 0;
    BmpMenuList_Free(d.list, &scroll, &row);
    EXPECT_EQ(scroll, 3);
    EXPECT_EQ(row, 1);
    ListMenuCore_FreeOptionList(options);
  });
}

TEST_F(MenuLoop, HeadingsPageKeysCancelAndAShortList) {
  ListMenuOption *options = nullptr;
  ListDriver d;
  // Headings at 0 and 2: the list starts on row 1; Down passes the heading
  // on the middle row by scrolling, onto entry 3.
  InApp([&] {
    options = Options(12, {0, 2});
    BmpMenuListHeader h = ListHeader(options, 12, 4, 2);
    d.list = BmpMenuList_Create(&h, 0, 0, 0);
  });
  d.Attach();
  EXPECT_TRUE(d.At() == (Pos{0, 1}));
  Tap(MENU_KEY_DOWN);
  EXPECT_TRUE(d.At() == (Pos{1, 2}));
  // Page keys of mode 2: R forward by the visible rows, Left and Right nothing.
  g_sounds.clear();
  Tap(MENU_KEY_RIGHT);
  Tap(MENU_KEY_LEFT);
  EXPECT_TRUE(d.At() == (Pos{1, 2}));
  EXPECT_TRUE(g_sounds.empty());
  Tap(MENU_KEY_R);
  EXPECT_TRUE(d.At() == (Pos{5, 2}));
  EXPECT_EQ(d.list->lastMove, 0);
  EXPECT_EQ(g_sounds, std::vector<u32>{MENU_SE_MOVE});
  d.results.clear();
  // B with cancel off is nothing and silent; with it on it cancels.
  g_sounds.clear();
  InApp([&] { BmpMenuList_SetCancelDisabled(d.list, 1); });
  d.Attach();
  Tap(MENU_KEY_B);
  EXPECT_TRUE(g_sounds.empty());
  EXPECT_TRUE(d.results.empty());
  InApp([&] { BmpMenuList_SetCancelDisabled(d.list, 0); });
  d.Attach();
  Tap(MENU_KEY_B);
  EXPECT_EQ(d.results, std::vector<intptr_t>{MENU_CANCEL});
  EXPECT_EQ(g_sounds, std::vector<u32>{MENU_SE_CANCEL});
  InApp([&] {
    EXPECT_EQ(BmpMenuList_GetParam(d.list, 4), -1);
    EXPECT_EQ(BmpMenuList_GetParam(d.list, 9), 16);
    EXPECT_EQ(BmpMenuList_GetParam(d.list, 15), 2);
    BmpMenuList_Free(d.list, nullptr, nullptr);
    ListMenuCore_FreeOptionList(options);
    // Three entries in five rows: all shown, never scrolled.
    options = Options(3);
    BmpMenuListHeader h = ListHeader(options, 3, 5);
    d.list = BmpMenuList_Create(&h, 0, 0, 0);
    EXPECT_EQ(BmpMenuList_GetParam(d.list, 3), 3);
  });
  d.Attach();
  for (int i = 0; i < 4; i++) Tap(MENU_KEY_DOWN);
  EXPECT_TRUE(d.At() == (Pos{0, 2}));
  InApp([&] {
    BmpMenuList_Free(d.list, nullptr, nullptr);
    ListMenuCore_FreeOptionList(options);
  });
}

TEST_F(MenuLoop, AGridMovesInsideItsCellsWrapsOnlyWhenAskedAndSkipsHeadings) {
  ListMenuOption *options = nullptr;
  BmpMenu *menu = nullptr;
  std::vector<intptr_t> results;
  const auto open = [&](u8 columns, u8 rows, u8 flags, std::vector<u32> headings) {
    InApp([&] {
      if (menu) BmpMenu_Exit(menu, nullptr);
      if (options) ListMenuCore_FreeOptionList(options);
      options = Options(columns * rows, headings);
      BmpMenuHeader h{};
      Bind(h);
      h.options = options;
      h.columns = columns;
      h.rows = rows;
      h.flags = flags;
      h.cursorWidth = 8;
      h.lineHeight = 16;
      PrintWindow_Init(&gApp.printWindow, gApp.window);
      menu = BmpMenu_AddEx(&h, 12, 0, 0, 0, MENU_KEY_B);
    });
    gApp.step = [&] {
      const intptr_t r = shopDecision(menu);
      if (r != MENU_NOTHING) results.push_back(r);
    };
  };
  // One column of two rows: Up on row 0 stays without wrap, wraps with it.
  open(1, 2, 0, {});
  Tap(MENU_KEY_UP);
  EXPECT_EQ(menu->cursorPos, 0);
  Tap(MENU_KEY_DOWN);
  EXPECT_EQ(menu->cursorPos, 1);
  open(1, 2, 0x40, {});
  g_sounds.clear();
  Tap(MENU_KEY_UP);
  EXPECT_EQ(menu->cursorPos, 1);
  EXPECT_EQ(g_sounds, std::vector<u32>{MENU_SE_MOVE});
  Tap(MENU_KEY_LEFT);  // one column: no sideways move
  EXPECT_EQ(menu->cursorPos, 1);
  // Two columns of two rows with cell 2 (column 1, row 0) a heading.
  open(2, 2, 0, {2});
  Tap(MENU_KEY_RIGHT);
  EXPECT_EQ(menu->cursorPos, 0);
  Tap(MENU_KEY_DOWN);
  Tap(MENU_KEY_RIGHT);
  EXPECT_EQ(menu->cursorPos, 3);
  Tap(MENU_KEY_A);
  Tap(MENU_KEY_B);
  EXPECT_EQ(results, (std::vector<intptr_t>{3, MENU_CANCEL}));
  EXPECT_EQ(g_sounds.back(), MENU_SE_CANCEL);
  // The second column's text stands a cursor pair and the widest label
  // right of the first.
  u8 x = 0, y = 0;
  BmpMenu_GetCursorXY(menu, 3, &x, &y);
  EXPECT_EQ(x, 2 * 8 + menu->maxWidth);
  EXPECT_EQ(y, 16);
  EXPECT_GT(menu->maxWidth, 0);
  InApp([&] {
    u8 at = 0;
    BmpMenu_Exit(menu, &at);
    EXPECT_EQ(at, 3);
    ListMenuCore_FreeOptionList(options);
  });
}

TEST(MenuPixels, AScrollMovesRowsAcrossTileRowsAndFillsWhatItUncovers) {
  // A 16-colour bitmap one tile wide and two high, row y holding y + 1.
  std::vector<u8> pixels(64);
  for (u32 y = 0; y < 16; y++) std::memset(pixels.data() + (y / 8) * 32 + (y % 8) * 4, (int)(y + 1), 4);
  QJL_Bitmap b{pixels.data(), 8, 16, 32, 0};
  Bitmap_Scroll16(&b, 0, 3, 0xAA, 0);
  const auto row = [&](u32 y) { return pixels[(y / 8) * 32 + (y % 8) * 4]; };
  EXPECT_EQ(row(0), 4);
  EXPECT_EQ(row(7), 11) << "from the next tile row";
  EXPECT_EQ(row(12), 16);
  EXPECT_EQ(row(13), 0xAA);
  Bitmap_Scroll16(&b, 1, 2, 0x55, 32);  // the first tile row only
  EXPECT_EQ(row(0), 0x55);
  EXPECT_EQ(row(2), 4);
  EXPECT_EQ(row(7), 9);
  EXPECT_EQ(row(8), 12) << "past the length: untouched";
  Bitmap_Scroll16(&b, 2, 1, 0, 0);  // no such direction
  EXPECT_EQ(row(0), 0x55);
}

} // namespace m1_menu_test
