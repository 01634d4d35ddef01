// The grid and list menus under the running game: a test application on
// the game's process manager opens them in a window, and the keys come
// through the game's frame as a player's would.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gx/gx_vram.h"
#include "m1_test.h"
#include "m1kit.h"
#include "romfix/romfix.h"
#include "m1/bg_sys.h"
#include "m1/bmp_menu_list.h"
#include "gx/gx_hw.h"
#include "m1/app_task_menu.h"
#include "m1/arc.h"
#include "m1/ui.h"
#include "m1/blink_pal_anm.h"
#include "m1/confirm_dialog.h"
#include "m1/cursor_move.h"
#include "tp/tp.h"
#include "m1/heap.h"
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

TEST_F(MenuLoop, TheYesNoBoxChoosesFramesItselfAndIsGoneOnceChosen) {
  const auto entry = [](u32 x, u32 y) { return QJL_BGSysGet()->layers[0].buffer[y * 32 + x]; };
  ConfirmDialog *dialog = nullptr;
  u32 freeBefore = 0;
  std::vector<intptr_t> results;
  const auto open = [&](u8 cursor) {
    InApp([&] {
      freeBefore = QJL_HeapGetFreeSize(0);
      const ConfirmDialogSetup setup = {0, 20, 10, 2};
      dialog = ShopUI_CreateConfirmDialog(&setup, 0x200, 3, cursor, 0);
      EXPECT_FALSE(dialog->header.printed);
    });
    gApp.step = [&] {
      if (!dialog) return;
      const intptr_t r = ConfirmDialog_Update(dialog);
      if (r != MENU_NOTHING) {
        results.push_back(r);
        dialog = nullptr;
      }
    };
  };
  open(0);
  ASSERT_NE(dialog, nullptr);
  // Framed around its 7 x 4 tiles, on the frame's palette.
  EXPECT_EQ(entry(19, 9), 0x3200);
  EXPECT_EQ(entry(27, 9), 0x3202);
  EXPECT_EQ(entry(19, 14), 0x3206);
  EXPECT_EQ(entry(27, 14), 0x3208);
  EXPECT_EQ(entry(20, 10) >> 12, 2) << "the window's own characters";
  // Down to "no", Down again stays (no wrap), Up back to "yes".
  g_sounds.clear();
  Tap(MENU_KEY_DOWN);
  EXPECT_TRUE(dialog->header.printed) << "the queue drew the texts";
  Tap(MENU_KEY_DOWN);
  EXPECT_EQ(dialog->cursorPos, 1);
  Tap(MENU_KEY_UP);
  EXPECT_EQ(dialog->cursorPos, 0);
  EXPECT_EQ(g_sounds, std::vector<u32>(2, MENU_SE_MOVE));
  Tap(MENU_KEY_A);
  EXPECT_EQ(dialog, nullptr);
  EXPECT_EQ(results, std::vector<intptr_t>{0});
  EXPECT_EQ(QJL_HeapGetFreeSize(0), freeBefore) << "everything it made is freed";
  // B is "no": the cancel sound, the frame and the window cleared.
  open(0);
  Tap(MENU_KEY_B);
  EXPECT_EQ(dialog, nullptr);
  EXPECT_EQ(results.back(), MENU_CANCEL);
  EXPECT_EQ(g_sounds.back(), MENU_SE_CANCEL);
  for (u32 y = 9; y <= 14; y++)
    for (u32 x = 19; x <= 27; x++) ASSERT_EQ(entry(x, y), 0) << x << "," << y;
  EXPECT_EQ(QJL_HeapGetFreeSize(0), freeBefore);
}

// Three positions in a row (1 between 0 and 2) and 3 under 0 and 2, whose
// way up is a return link to 0; 0 leads up to itself, 2 right to itself.
const CursorMoveData kPositions[] = {
    {{0}, {0, 3, 0, 1}, {0, 20, 0, 30}},
    {{1}, {1, 1, 0, 2}, {0, 20, 40, 70}},
    {{2}, {2, 3, 1, 2}, {0, 20, 80, 110}},
    {{3}, {CURSORMOVE_RETURN_LINK | 0, 3, 3, 3}, {40, 60, 0, 30}},
    {{0}, {0, 0, 0, 0}, {CURSORMOVE_TABLE_END, 0, 0, 0}},
};
std::vector<std::string> gCalls;
void Note(const char *what, u8 position, u8 previous) {
  gCalls.push_back(std::string(what) + " " + std::to_string(position) + " " + std::to_string(previous));
}
const CursorMoveCallbacks kNotes = {
    [](void *, u8 p, u8 q) { Note("show", p, q); }, [](void *, u8 p, u8 q) { Note("hide", p, q); },
    [](void *, u8 p, u8 q) { Note("moved", p, q); }, [](void *, u8 p, u8 q) { Note("touched", p, q); }};

TEST_F(MenuLoop, TheCursorMoverSkipsDisabledPositionsAndReturnsTheWayItCame) {
  CursorMove *m = nullptr;
  std::vector<s32> got;
  InApp([&] { m = CursorMove_Create(kPositions, &kNotes, nullptr, 1, 0, 0); });
  gApp.step = [&] {
    const s32 r = CursorMove_Update(m);
    if (r != CURSORMOVE_NOTHING) got.push_back(r);
  };
  gCalls.clear();
  EXPECT_TRUE(CursorMove_DisablePos(m, 1));
  EXPECT_FALSE(CursorMove_DisablePos(m, 1));
  Tap(MENU_KEY_RIGHT);  // over the disabled middle
  EXPECT_EQ(CursorMove_GetPos(m), 2);
  Tap(MENU_KEY_RIGHT);  // linked to itself
  Tap(MENU_KEY_DOWN);   // remembers 2: the way back up is a return link
  Tap(MENU_KEY_UP);
  EXPECT_EQ(CursorMove_GetPos(m), 2);
  InApp([&] { CursorMove_SetPos(m, 3); });
  gApp.step = [&] {
    const s32 r = CursorMove_Update(m);
    if (r != CURSORMOVE_NOTHING) got.push_back(r);
  };
  Tap(MENU_KEY_UP);  // nothing remembered: the link's own target
  EXPECT_EQ(CursorMove_GetPos(m), 0);
  Tap(MENU_KEY_UP);
  Tap(MENU_KEY_A);
  Tap(MENU_KEY_B);
  EXPECT_EQ(got, (std::vector<s32>{CURSORMOVE_MOVED, CURSORMOVE_BLOCKED_RIGHT, CURSORMOVE_MOVED, CURSORMOVE_MOVED,
                                   CURSORMOVE_MOVED, CURSORMOVE_BLOCKED_UP, 0, CURSORMOVE_CANCEL}));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"moved 2 0", "moved 3 2", "moved 2 3", "moved 0 3"}));
  // Hide on touch: a touch decides and hides, the next key only shows.
  CursorMove_SetHideOnTouch(m);
  got.clear();
  gCalls.clear();
  const auto touch = [](u16 x, u16 y) {
    s_tpData = {x, y, 1, 0};
    QJLAppMainLoopPass();
    s_tpData = {0, 0, 0, 0};
    QJLAppMainLoopPass();
  };
  touch(50, 10);  // the disabled middle: nothing
  EXPECT_EQ(CursorMove_GetPos(m), 0);
  touch(90, 10);
  EXPECT_EQ(CursorMove_GetPos(m), 2);
  EXPECT_FALSE(CursorMove_IsCursorVisible(m));
  EXPECT_TRUE(GCTX_HIDIsUsingTouch());
  Tap(MENU_KEY_LEFT);
  EXPECT_EQ(CursorMove_GetPos(m), 2);
  EXPECT_TRUE(CursorMove_IsCursorVisible(m));
  EXPECT_FALSE(GCTX_HIDIsUsingTouch());
  EXPECT_EQ(got, (std::vector<s32>{2, CURSORMOVE_SHOWN}));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"hide 2 0", "touched 2 0", "show 2 255"}));
  InApp([&] { CursorMove_Delete(m); });
}

TEST_F(MenuLoop, ABlinkingRunGlowsFromItsBlinkColoursToItsBaseOnesAndBack) {
  BlinkPalAnm *glow = nullptr, *steady = nullptr;
  InApp([&] {
    QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(m1kit::kUiArchive, 0);
    glow = BlinkPalAnm_Create(16, 4, 0, 0);
    BlinkPalAnm_SetPalBufferArcTool(glow, ui, m1kit::kUiButtonPalettes, 0, 16);
    steady = BlinkPalAnm_Create(32, 1, 2, 0);
    BlinkPalAnm_SetPalBufferArcTool(steady, ui, m1kit::kUiButtonPalettes, 4, 4);
    QJL_ArcToolFree(ui);
  });
  gApp.step = [&] {
    BlinkPalAnm_Main(glow);
    BlinkPalAnm_Main(steady);
  };
  // The red channel of colours 16-19 and colour 32 after each frame.
  const auto colour = [](u32 i) {
    u16 c;
    std::memcpy(&c, s_HW_BG_PLTT + 2 * i, 2);
    return c;
  };
  std::vector<std::vector<u32>> reds;
  for (int pass = 0; pass < 64; pass++) {
    QJLAppMainLoopPass();
    reds.push_back({});
    for (u32 i = 16; i < 20; i++) reds.back().push_back(colour(i) & 0x1F);
    EXPECT_EQ(colour(32), 4 * m1kit::kUiButtonColourStep) << pass;
  }
  // Phase 1024 on the first frame: a hair short of the blink colours; 32768
  // on the 32nd: the base ones; a whole turn on the 64th: the blink ones.
  EXPECT_EQ(reds[0], (std::vector<u32>{15, 16, 17, 18}));
  EXPECT_EQ(reds[31], (std::vector<u32>{0, 1, 2, 3}));
  EXPECT_EQ(reds[63], (std::vector<u32>{16, 17, 18, 19}));
  EXPECT_EQ(colour(17), 17 * m1kit::kUiButtonColourStep) << "every channel alike";
  InApp([&] {
    BlinkPalAnm_InitAnime(glow);
    BlinkPalAnm_Free(glow);
    BlinkPalAnm_Free(steady);
  });
}

// Button menus on the application's layer with palettes 2 (active) and 3.
class TaskMenuLoop : public MenuLoop {
 protected:
  void SetUp() override {
    MenuLoop::SetUp();
    InApp([&] {
      res_ = AppTaskMenuRes_Create(0, 2, gApp.font, gApp.queue, 0);
      for (const char *label : {"ONE", "TWO", "BACK"}) texts_.push_back(Text(label));
    });
  }
  void TearDown() override {
    InApp([&] {
      if (menu_) AppTaskMenu_Free(menu_);
      for (QJL_StrBuf *t : texts_) QJL_StrBufFree(t);
      AppTaskMenuRes_Free(res_);
    });
    MenuLoop::TearDown();
  }
  // A menu of three buttons of the given types at tile (2, 2), or anchored.
  void Open(std::vector<u32> types, bool fast = false, u32 anchor = 0, u8 x = 2, u8 y = 2) {
    InApp([&] {
      if (menu_) AppTaskMenu_Free(menu_);
      items_.clear();
      for (size_t i = 0; i < types.size(); i++) items_.push_back({texts_[i], 0x0421, types[i]});
      AppTaskMenuSetup setup{0, (u32)items_.size(), items_.data(), anchor, x, y, 0, 0};
      menu_ = fast ? AppTaskMenu_CreateFastFlash(&setup, res_) : AppTaskMenu_Create(&setup, res_);
    });
    gApp.step = [this] { AppTaskMenu_Update(menu_); };
  }
  u8 Palette(u32 i) const { return BmpWin_GetPalette(menu_->windows[i]); }
  // The palettes of the chosen button over the frames of its flash.
  std::vector<u8> Flash(u32 frames) {
    std::vector<u8> seen;
    for (u32 f = 0; f < frames; f++) {
      QJLAppMainLoopPass();
      seen.push_back(Palette(menu_->cursor));
    }
    return seen;
  }
  AppTaskMenuRes *res_ = nullptr;
  AppTaskMenu *menu_ = nullptr;
  std::vector<QJL_StrBuf *> texts_;
  std::vector<AppTaskMenuItem> items_;
};

TEST_F(TaskMenuLoop, KeysWrapAroundBDecidesTheBackButtonAndTheChoiceFlashes) {
  Open({0, 0, 1});
  EXPECT_EQ(Palette(0), 2);
  EXPECT_EQ(Palette(1), 3);
  g_sounds.clear();
  Tap(MENU_KEY_UP);
  EXPECT_EQ(AppTaskMenu_GetCursorPos(menu_), 2);
  EXPECT_EQ(Palette(0), 3);
  EXPECT_EQ(Palette(2), 2);
  EXPECT_EQ(g_sounds, std::vector<u32>{MENU_SE_MOVE});
  Tap(MENU_KEY_DOWN);
  EXPECT_EQ(AppTaskMenu_GetCursorPos(menu_), 0);
  PressKeys(MENU_KEY_B);
  QJLAppMainLoopPass();
  PressKeys(0);
  EXPECT_TRUE(AppTaskMenu_IsDecided(menu_));
  EXPECT_EQ(AppTaskMenu_GetCursorPos(menu_), 2);
  EXPECT_EQ(g_sounds.back(), MENU_SE_CANCEL);
  // Speed 1: four frames a look, done after 16.
  EXPECT_EQ(Flash(16), (std::vector<u8>{2, 2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 2, 3, 3, 3, 3}));
  EXPECT_TRUE(AppTaskMenu_IsFlashFinished(menu_));
  // Speed 2: two frames a look, done after 8.
  Open({0, 0, 1}, true);
  PressKeys(MENU_KEY_A);
  QJLAppMainLoopPass();
  PressKeys(0);
  EXPECT_EQ(g_sounds.back(), MENU_SE_DECIDE);
  EXPECT_EQ(Flash(7), (std::vector<u8>{2, 2, 3, 3, 2, 2, 3}));
  EXPECT_FALSE(AppTaskMenu_IsFlashFinished(menu_));
  Flash(1);
  EXPECT_TRUE(AppTaskMenu_IsFlashFinished(menu_));
}

TEST_F(TaskMenuLoop, TouchChoosesAndTheFirstKeyAfterItOnlyShowsTheCursor) {
  Open({1, 0, 0});
  InApp([] { GCTX_HIDSetUsingTouch(TRUE); });
  gApp.step = [this] { AppTaskMenu_Update(menu_); };
  g_sounds.clear();
  Tap(MENU_KEY_DOWN);
  EXPECT_EQ(AppTaskMenu_GetCursorPos(menu_), 0);
  EXPECT_FALSE(AppTaskMenu_IsDecided(menu_));
  EXPECT_FALSE(GCTX_HIDIsUsingTouch());
  EXPECT_EQ(g_sounds, std::vector<u32>{MENU_SE_MOVE});
  // A touch on the first button, a back button, plays the decide sound;
  // A on it plays the back sound.
  s_tpData = {30, 20, 1, 0};
  QJLAppMainLoopPass();
  s_tpData = {0, 0, 0, 0};
  QJLAppMainLoopPass();
  EXPECT_TRUE(AppTaskMenu_IsDecided(menu_));
  EXPECT_EQ(g_sounds.back(), MENU_SE_DECIDE);
  EXPECT_TRUE(GCTX_HIDIsUsingTouch());
  Open({1, 0, 0});
  InApp([] { GCTX_HIDSetUsingTouch(FALSE); });
  gApp.step = [this] { AppTaskMenu_Update(menu_); };
  Tap(MENU_KEY_A);
  EXPECT_EQ(g_sounds.back(), MENU_SE_CANCEL);
  // Anchored at the bottom-right corner (32, 24): two buttons from (19, 18).
  Open({0, 0}, false, 1, 32, 24);
  EXPECT_EQ(BmpWin_GetPosX(menu_->windows[0]), 19);
  EXPECT_EQ(BmpWin_GetPosY(menu_->windows[0]), 18);
  EXPECT_EQ(BmpWin_GetPosY(menu_->windows[1]), 21);
  // The pulse: colour 6 of palette 2 at its dimmest half way round.
  gApp.step = [this] { AppTaskMenu_Update(menu_); };
  for (int pass = 0; pass < 32; pass++) QJLAppMainLoopPass();
  u16 pulse = 0;
  std::memcpy(&pulse, s_HW_BG_PLTT + 2 * 32 + 2 * 6, 2);
  EXPECT_EQ(pulse, 0x3545);
}

TEST_F(TaskMenuLoop, ASingleButtonIsTouchedInsideItsTilesAndDrawsItsFrame) {
  AppTaskMenuWin *button = nullptr;
  std::vector<bool> touched;
  InApp([&] {
    const AppTaskMenuItem item{texts_[0], 0x0421, 0};
    button = AppTaskMenuWin_Create(res_, &item, 2, 20, 13, 0);
  });
  gApp.step = [&] {
    AppTaskMenuWin_Update(button);
    touched.push_back(AppTaskMenuWin_IsTouched(button));
  };
  for (u16 y : {184, 185}) {
    touched.clear();
    s_tpData = {120, y, 1, 0};
    QJLAppMainLoopPass();
    s_tpData = {0, 0, 0, 0};
    EXPECT_EQ(touched, std::vector<bool>{y == 184}) << y;
  }
  EXPECT_FALSE(AppTaskMenuWin_IsUpdatingText(button));
  // The frame's corner tiles in the bitmap, the text's rows aside.
  const romfix::Bytes tiles = romfix::PatternTiles(m1kit::kUiButtonTiles, m1kit::kUiButtonSeed);
  const u8 *pixels = BmpWin_GetBitmap(button->window)->pixels;
  EXPECT_EQ(std::memcmp(pixels, tiles.data(), 32), 0);
  EXPECT_EQ(std::memcmp(pixels + 12 * 32, tiles.data() + 2 * 32, 32), 0);
  EXPECT_EQ(std::memcmp(pixels + (2 * 13 + 12) * 32, tiles.data() + 8 * 32, 32), 0);
  InApp([&] {
    AppTaskMenuWin_SetFlashing(button);
    EXPECT_TRUE(AppTaskMenuWin_IsFlashing(button));
  });
  gApp.step = [&] { AppTaskMenuWin_Update(button); };
  for (int pass = 0; pass < 16; pass++) QJLAppMainLoopPass();
  EXPECT_TRUE(AppTaskMenuWin_IsFlashFinished(button));
  InApp([&] { AppTaskMenuWin_Free(button); });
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
