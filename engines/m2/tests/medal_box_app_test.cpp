// The medal box's list and its screens through the real process: which
// medals show, the six orders with their ties, the places found, the ring
// of columns, the slider's ends, the favourite that the save keeps, and the
// two ways out.
#include <cstring>
#include <string>
#include <vector>

#include "host/asset.h"

#include "m2/edition.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/medal_box.h"
#include "m2/medal_box_app.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"

#include "battle_game_fixture.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2_test.h"

namespace medal_box_app_test {

using namespace QZ_NS;

enum : u32 {
  STATE = 1u << 16,
  NEW = 1u << 19,
};

u32 Date(u32 y, u32 m, u32 d) { return y | m << 7 | d << 11; }

class MedalBoxApp : public m2test::GameSystemTest {
 protected:
  void TearDown() override {
    if (mgr_) QJL_ProcMgrFree(mgr_);
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    m2test::gSounds.clear();  // the box's sounds stay with its cases
    GameSystemTest::TearDown();
  }
  GameData *Data() { return GSYS_GetGameData(&sys_); }
  MedalBox *Box() { return SaveControl_GetMedalBox(GameData_GetSaveControl(Data())); }
  // The box holding these records by medal number; the explanation seen.
  void Fill(const std::vector<std::pair<u32, u32>> &records, u32 favourite = MEDAL_NONE) {
    MedalBox_Init(Box());
    for (const auto &r : records) Box()->medals[r.first] = r.second;
    MedalBox_SetLastMedal(Box(), favourite);
    MedalBox_SetManualShown(Box());
  }
  // n obtained medals 0, 1, ... with one date.
  void FillObtained(u32 n) {
    std::vector<std::pair<u32, u32>> r;
    for (u32 m = 0; m < n; m++) r.push_back({m, 4 * STATE | Date(20, 1, 1)});
    Fill(r);
  }
  void Start() {
    param_ = {Data(), -1, {}};
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &MEDALBOX_PROC_FUNCTIONS, &param_);
  }
  // One frame with these keys held and the finger at (x, y) or lifted.
  bool Frame(u32 keys = 0, int x = -1, int y = 0) {
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    GCTX_HIDUpdate();
    const bool on = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_FadeUpdate();
    return on;
  }
  MedalBoxAppWork *Work() { return mgr_->current ? (MedalBoxAppWork *)mgr_->current->work : nullptr; }
  // Frames until browsing, with nothing pressed; false when it never came.
  bool UntilBrowsing() {
    for (int n = 0; n < m2test::kBattleFrames; n++) {
      if (Work() && Work()->seq == MEDALBOX_SEQ_MAIN && !Work()->printing) return true;
      if (!Frame()) return false;
    }
    return false;
  }
  // A key pressed once and let go, then frames until browsing again.
  bool Press(u32 keys) {
    Frame(keys);
    Frame();
    return UntilBrowsing();
  }
  int UntilEnd(u32 keys) {
    Frame(keys);
    for (int n = 1; n < m2test::kBattleFrames; n++)
      if (!Frame()) return n;
    return -1;
  }
  // The medal numbers in display order.
  std::vector<u32> Order(MedalBoxDataSys &d) {
    std::vector<u32> v;
    for (u32 p = 0; p < 255 && d.order[p] != 255; p++) v.push_back(d.entries[d.order[p]].medal);
    return v;
  }
  // START, then frames until the menu takes keys; false when it never did.
  bool OpenMenu() {
    Frame(KEY_START);
    for (int n = 0; n < m2test::kBattleFrames; n++) {
      if (Work()->seq == MEDALBOX_SEQ_MENU && Work()->menu) return true;
      Frame();
    }
    return false;
  }
  // The menu's item of this number chosen by keys from the top, then frames
  // until the menu has closed.
  bool Choose(u32 item) {
    MedalBoxAppWork *w = Work();
    u32 at = 0;
    while (at < w->menuCount && w->menuItemNumbers[at] != item) at++;
    if (at == w->menuCount) return false;
    for (u32 i = 0; i < at; i++) Frame(KEY_DOWN), Frame();
    Frame(KEY_A);
    for (int n = 0; n < m2test::kBattleFrames && w->seq == MEDALBOX_SEQ_MENU; n++) Frame();
    return w->seq != MEDALBOX_SEQ_MENU;
  }
  struct LidFrame {
    s16 lidX;  // where the lid sprite stands
    s32 namePanel;  // whole pixels
    u16 column;
  };
  // The frames of a lid sequence up to browsing again, as each left them.
  std::vector<LidFrame> LidFrames() {
    MedalBoxAppWork *w = Work();
    std::vector<LidFrame> v;
    for (int n = 0; n < m2test::kBattleFrames && w->seq != MEDALBOX_SEQ_MAIN; n++) {
      Frame();
      v.push_back({(s16)(w->lidOffset / 4096 + 128), w->namePanelOffset / 4096, w->currentColumn});
    }
    return v;
  }
  // The box's texts and font in the case's folder, for cases that read the
  // menu.
  static void UseTexts() {
    static const char *paths[24] = {};
    paths[2] = "a/0/0/2", paths[23] = "a/0/2/3";
    for (const char *p : {paths[2], paths[23]}) UseKitArchive(p);
    QJL_ArcSysInit(paths, 24);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
  }
  static std::string Text(const QJL_StrBuf *b) {
    std::string s;
    const u16 *c = QJL_StrBufGetStringPtr(const_cast<QJL_StrBuf *>(b));
    for (u32 i = 0; i < QJL_StrBufGetCharCount(b); i++) s += (char)c[i];
    return s;
  }
  MedalBoxParam param_{};
  QJL_ProcMgr *mgr_ = nullptr;
};

// Which medals show, how many columns the ring has, and the place of a
// medal or of none.
TEST_F(MedalBoxApp, TheShownMedalsAndTheirColumns) {
  struct Case {
    const char *name;
    u32 obtained;
    std::vector<std::pair<u32, u32>> extra;
    u32 count, columns;
  } cases[] = {
      {"seven", 7, {}, 7, 10},
      {"fifty-three", 53, {}, 53, 11},
      {"fifty", 50, {}, 50, 10},
      {"earned with a date shows as known", 1, {{100, 3 * STATE | Date(0, 0, 4)}}, 2, 10},
      {"earned without a date stays hidden", 1, {{100, 3 * STATE}, {101, 1 * STATE | NEW}}, 1, 10},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FillObtained(c.obtained);
    for (const auto &r : c.extra) Box()->medals[r.first] = r.second;
    MedalBoxDataSys d{};
    MedalBoxDataSys_Init(&d, Data(), GAMESYS_HEAP);
    MedalBoxDataSys_Sort(&d, 5);  // by number, obtained first
    EXPECT_EQ(d.count, c.count);
    EXPECT_EQ(d.columnCount, c.columns);
    if (c.count > c.obtained) {
      EXPECT_EQ(d.entries[d.count - 1].medal, 100u);
      EXPECT_EQ(d.entries[d.count - 1].status, (u8)MEDALBOX_KNOWN);
    }
    // Two filled columns for seven: five and two, then empty ones.
    MedalBoxColumn col{};
    MedalBoxDataSys_GetColumn(&d, &col, 1);
    EXPECT_EQ(col.count, c.count >= 10 ? 5 : c.count > 5 ? c.count - 5 : 0);
    MedalBoxDataSys_GetColumn(&d, &col, (u8)(d.columnCount - 1));
    EXPECT_EQ(col.column, d.columnCount - 1);
    EXPECT_EQ(MedalBoxDataSys_FindMedal(&d, 255), 255u);
    EXPECT_EQ(MedalBoxDataSys_FindMedal(&d, (u8)(c.obtained - 1)), c.obtained - 1);
    MedalBoxDataSys_Free(&d);
  }
}

// The six orders over a box with ties of date, known medals among obtained
// ones and a medal the name order leaves out (rank 0).
TEST_F(MedalBoxApp, TheSixOrdersAndTheirTies) {
  u32 size = 0;
  u32 *names = (u32 *)PORT_AssetTestFind("KXCO", "medal_box_data_sMedalBoxNameOrder", &size);
  ASSERT_NE(names, nullptr);
  ASSERT_EQ(size, 1020u);
  for (u32 i = 0; i < 255; i++) names[i] = 200;  // nobody's name
  names[1] = 30, names[2] = 20, names[3] = 10;
  Fill({{10, 4 * STATE | Date(21, 5, 5)},
        {20, 4 * STATE | Date(21, 5, 5)},
        {30, 4 * STATE | Date(22, 1, 1)},
        {40, 2 * STATE | Date(20, 1, 1)},
        {50, 3 * STATE | Date(23, 1, 1)},
        {60, 4 * STATE | Date(19, 1, 1)}});
  struct Case {
    u32 type;
    std::vector<u32> order;
  } cases[] = {
      {0, {60, 40, 10, 20, 30, 50}},  // oldest first; same date by number
      {1, {50, 30, 10, 20, 40, 60}},  // newest first; same date still by number
      {2, {60, 10, 20, 30}},          // obtained only, oldest first
      {3, {40, 50}},                  // known only, by number
      // By name rank, 60 unnamed at rank 0, known last; the exchange sort
      // leaves the two unnamed known medals the other way round.
      {4, {60, 30, 20, 10, 50, 40}},
      {5, {10, 20, 30, 60, 40, 50}},  // by number, known last
  };
  MedalBoxDataSys d{};
  MedalBoxDataSys_Init(&d, Data(), GAMESYS_HEAP);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    MedalBoxDataSys_Sort(&d, c.type);
    EXPECT_EQ(Order(d), c.order);
    for (u32 p = 0; p < c.order.size(); p++) EXPECT_EQ(MedalBoxDataSys_FindMedal(&d, (u8)c.order[p]), p);
  }
  // Listed only under some orders: a known medal is not found among the
  // obtained ones, and nothing is found in an order with no obtained medal.
  MedalBoxDataSys_Sort(&d, 2);
  EXPECT_EQ(MedalBoxDataSys_FindMedal(&d, 40), 255u);
  MedalBoxDataSys_Free(&d);
  Fill({{40, 2 * STATE | Date(20, 1, 1)}});
  MedalBoxDataSys_Init(&d, Data(), GAMESYS_HEAP);
  MedalBoxDataSys_Sort(&d, 2);
  EXPECT_TRUE(Order(d).empty());
  EXPECT_EQ(MedalBoxDataSys_FindMedal(&d, 40), 255u);
  MedalBoxDataSys_Free(&d);
}

// The rank's palette row: the rank itself, but the top rank takes 5 in
// Morvane 2 and 4 in Lunvane 2.
TEST_F(MedalBoxApp, TheTopRankColourFollowsTheEdition) {
  FillObtained(1);
  Start();
  ASSERT_TRUE(Frame());
  ASSERT_NE(Work(), nullptr);
  for (u32 rank = 0; rank <= 4; rank++) {
    Box()->rank = (u8)rank;
    EXPECT_EQ(MedalBoxApp_GetRankPalette(Work()), rank < 4 ? rank : (kIsMorvane2 ? 5u : 4u)) << rank;
  }
}

// Keys through the ring: up at the top scrolls left onto the bottom row,
// down at the bottom scrolls right onto the top row, one column wraps to
// the last and back, and L and R go three columns.
TEST_F(MedalBoxApp, KeysScrollTheRingAndPlaceTheCursorAtItsEdges) {
  FillObtained(12);
  Start();
  ASSERT_TRUE(UntilBrowsing());
  MedalBoxAppWork *w = Work();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->data.columnCount, 10);
  EXPECT_EQ(w->currentColumn, 0);
  ASSERT_EQ(w->cursorMode, (u32)MEDALBOX_CURSOR_SHOWN) << "key mode shows the cursor on opening";
  EXPECT_EQ(w->cursor, 0);
  struct Step {
    u32 key;
    u32 column, cursor;
  } steps[] = {
      {KEY_UP, 9, 4},    // from column 0 to the last, bottom row
      {KEY_DOWN, 0, 0},  // back onto the top row
      {KEY_DOWN, 0, 1},
      {KEY_LEFT, 9, 1},  // the same row
      {KEY_RIGHT, 0, 1},
      {KEY_R, 3, 1},
      {KEY_L, 0, 1},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.key);
    ASSERT_TRUE(Press(s.key));
    EXPECT_EQ(w->currentColumn, s.column);
    EXPECT_EQ(w->cursor, s.cursor);
    EXPECT_EQ(w->cursorMode, (u32)MEDALBOX_CURSOR_SHOWN);
  }
  // The cursor's medal is remembered in the game data.
  EXPECT_EQ(GameData_GetMedalBoxCursor(Data()), 1u);
}

// The slider held at its left end goes to column 0, at its right end to
// the last column, however far away.
TEST_F(MedalBoxApp, TheSliderAtItsEnds) {
  FillObtained(53);
  Start();
  ASSERT_TRUE(UntilBrowsing());
  MedalBoxAppWork *w = Work();
  struct Case {
    int x;
    u32 pos, column;
  } cases[] = {{175, 112, 10}, {58, 0, 0}, {120, 60, 5}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.x);
    for (int n = 0; n < 40; n++) Frame(0, c.x, 180);
    ASSERT_TRUE(UntilBrowsing());
    EXPECT_EQ(w->sliderPos, c.pos);
    EXPECT_EQ(w->currentColumn, c.column);
    EXPECT_EQ(w->scrollOffset, 0);
  }
}

// A with the cursor on an obtained medal makes it the favourite, A again
// clears it, and a known medal is refused; after B the save's block holds
// the last favourite.
TEST_F(MedalBoxApp, TheFavouriteReachesTheSave) {
  Fill({{3, 4 * STATE | Date(21, 1, 1)}, {8, 2 * STATE | Date(22, 1, 1)}, {9, 4 * STATE | Date(23, 1, 1)}}, 3);
  Start();
  ASSERT_TRUE(UntilBrowsing());
  MedalBoxAppWork *w = Work();
  EXPECT_EQ(w->data.favoriteMedal, 3);
  struct Step {
    u32 key;
    u32 result, favourite;
  } steps[] = {
      {KEY_A, MEDALBOX_FAVORITE_CLEARED, MEDAL_NONE},  // on medal 3, the favourite
      {KEY_A, MEDALBOX_FAVORITE_SET, 3},
      {KEY_DOWN, MEDALBOX_FAVORITE_SET, 3},
      {KEY_A, MEDALBOX_FAVORITE_REFUSED, 3},  // medal 8 is only known
      {KEY_DOWN, MEDALBOX_FAVORITE_REFUSED, 3},
      {KEY_A, MEDALBOX_FAVORITE_SET, 9},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.key);
    Frame(s.key);
    Frame();
    if (s.key == KEY_A) {
      // The message waits for a press, which closes it.
      for (int n = 0; n < 200 && w->seq == MEDALBOX_SEQ_FAVORITE && w->stream == nullptr; n++) Frame();
      EXPECT_EQ(w->seq, MEDALBOX_SEQ_FAVORITE);
      for (int n = 0; n < 400 && w->seq == MEDALBOX_SEQ_FAVORITE; n++) Frame(n % 2 ? (u32)KEY_A : 0u);
      Frame();
    }
    ASSERT_TRUE(UntilBrowsing());
    EXPECT_EQ(w->favoriteResult, s.result);
    EXPECT_EQ(w->data.favoriteMedal, s.favourite);
  }
  EXPECT_EQ(MedalBox_GetLastMedal(Box()), 3u) << "the save waits for the end";
  EXPECT_GT(UntilEnd(KEY_B), 0);
  EXPECT_EQ(param_.exitChoice, 0);
  EXPECT_EQ(MedalBox_GetLastMedal(SaveControl_GetMedalBox(GameData_GetSaveControl(Data()))), 9u);
}

// B and the return button go back to the menu (0), X and the close button
// close it (1).
TEST_F(MedalBoxApp, TheWaysOut) {
  struct Case {
    const char *name;
    u32 key;
    int x;
    s32 choice;
  } cases[] = {{"B", KEY_B, -1, 0}, {"X", KEY_X, -1, 1}, {"return button", 0, 240, 0}, {"close button", 0, 215, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FillObtained(2);
    Start();
    ASSERT_TRUE(UntilBrowsing());
    Frame(c.key, c.x, 180);
    int n = 1;
    while (n < m2test::kBattleFrames && Frame()) n++;
    EXPECT_LT(n, m2test::kBattleFrames);
    EXPECT_EQ(param_.exitChoice, c.choice);
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
}

// Every order the menu offers, chosen from the order before it: the lid
// closes in 21 frames, the list starts again at column 0 behind it, seven
// frames pass, and the lid opens in 53 frames back to x 48 with the cursor
// on place 0. The kit's menu rows leave out the order in use.
TEST_F(MedalBoxApp, TheMenusOrdersBehindTheLid) {
  UseTexts();
  Fill({{10, 4 * STATE | Date(21, 5, 5)},
        {20, 4 * STATE | Date(21, 5, 5)},
        {30, 4 * STATE | Date(22, 1, 1)},
        {40, 2 * STATE | Date(20, 1, 1)},
        {60, 4 * STATE | Date(19, 1, 1)}});
  Start();
  ASSERT_TRUE(UntilBrowsing());
  MedalBoxAppWork *w = Work();
  ASSERT_NE(w, nullptr);
  struct Case {
    u32 item, type;
    std::vector<u32> order;
  } cases[] = {
      {15, 1, {30, 10, 20, 40, 60}},  // newest first
      {11, 2, {60, 10, 20, 30}},      // obtained only
      {12, 3, {40}},                  // known only
      {14, 4, {60, 30, 20, 10, 40}},  // the kit names medals from the last number down
      {13, 5, {10, 20, 30, 60, 40}},  // by number, known last
      {16, 0, {60, 40, 10, 20, 30}},  // oldest first
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.item);
    ASSERT_TRUE(Press(KEY_RIGHT));  // away from column 0 and place 0
    ASSERT_TRUE(Press(KEY_DOWN));
    ASSERT_EQ(w->currentColumn, 1);
    ASSERT_TRUE(OpenMenu());
    EXPECT_EQ(Text(w->menuItems[0].label), "M9") << "the detail view offers the overview";
    ASSERT_TRUE(Choose(c.item));
    m2test::gSounds.clear();
    EXPECT_EQ(w->seq, MEDALBOX_SEQ_SORT);
    EXPECT_EQ(w->data.sortType, c.type);
    EXPECT_EQ(Order(w->data), c.order);
    const std::vector<LidFrame> f = LidFrames();
    ASSERT_EQ(f.size(), 1u + 21 + 1 + 7 + 53);
    EXPECT_EQ(f[0].lidX, 48);
    EXPECT_EQ(f[10].lidX, 48 + 4 * 10);
    EXPECT_EQ(f[21].lidX, 128) << "closed";
    EXPECT_EQ(f[21].column, 1);
    for (size_t i = 22; i < 30; i++) {
      EXPECT_EQ(f[i].lidX, 128) << i;
      EXPECT_EQ(f[i].column, 0) << i;
    }
    EXPECT_EQ(f[30].lidX, 124);
    EXPECT_EQ(f[81].lidX, -80);
    EXPECT_EQ(f.back().lidX, 48) << "open again";
    for (const LidFrame &l : f) EXPECT_EQ(l.namePanel, 0);
    EXPECT_EQ(w->seq, MEDALBOX_SEQ_MAIN);
    EXPECT_EQ(w->currentColumn, 0);
    EXPECT_EQ(w->cursor, 0);
    EXPECT_EQ(w->cursorMode, (u32)MEDALBOX_CURSOR_SHOWN);
    EXPECT_EQ(GameData_GetMedalBoxCursor(Data()), c.order[0]);
    EXPECT_EQ(m2test::gSounds.front(), 2094) << "the lid";
  }
}

// In the overview the name panel comes in with the lid (8.8 pixels a
// frame, 21 frames) and goes out again in 21 of the lid's 53; the menu's
// first item reads message 10 there whatever number its row holds, and
// still changes the view by that number.
TEST_F(MedalBoxApp, TheOverviewsSortMovesTheNamePanel) {
  UseTexts();
  FillObtained(12);
  Start();
  ASSERT_TRUE(UntilBrowsing());
  MedalBoxAppWork *w = Work();
  ASSERT_TRUE(OpenMenu());
  ASSERT_TRUE(Choose(9));
  ASSERT_EQ(w->seq, MEDALBOX_SEQ_CHANGE_VIEW);
  ASSERT_EQ(LidFrames().size(), 83u);
  ASSERT_TRUE(UntilBrowsing());
  ASSERT_EQ(w->viewMode, (u32)MEDALBOX_VIEW_OVERVIEW);
  EXPECT_EQ(w->namePanelOffset, -184 * 4096);
  ASSERT_TRUE(OpenMenu());
  EXPECT_EQ(Text(w->menuItems[0].label), "M10");
  ASSERT_TRUE(Choose(15));  // newest first
  ASSERT_TRUE(UntilBrowsing());
  ASSERT_TRUE(OpenMenu());
  EXPECT_EQ(w->menuItemNumbers[0], 10) << "the row of order 1 names the view by 10";
  EXPECT_EQ(Text(w->menuItems[0].label), "M10");
  ASSERT_TRUE(Choose(16));
  const std::vector<LidFrame> f = LidFrames();
  ASSERT_EQ(f.size(), 83u);
  EXPECT_EQ(f[0].namePanel, -184);
  EXPECT_EQ(f[10].namePanel, (-184 * 4096 + 10 * 36044) / 4096);
  EXPECT_EQ(f[21].namePanel, 0);
  EXPECT_EQ(f[21].lidX, 128);
  EXPECT_EQ(f[29].namePanel, 0);
  EXPECT_EQ(f[30].namePanel, -36044 / 4096);
  EXPECT_EQ(f[50].namePanel, -184) << "out after 21 frames";
  EXPECT_EQ(f[50].lidX, 128 - 4 * 21) << "the lid still opening";
  EXPECT_EQ(f.back().namePanel, -184);
  EXPECT_EQ(f.back().lidX, 48);
  EXPECT_EQ(w->viewMode, (u32)MEDALBOX_VIEW_OVERVIEW);
  EXPECT_EQ(w->data.sortType, 0u);
  // Its first item, numbered 9 in order 0's row, goes back to the detail view.
  ASSERT_TRUE(OpenMenu());
  ASSERT_TRUE(Choose(9));
  ASSERT_EQ(LidFrames().size(), 83u);
  EXPECT_EQ(w->viewMode, (u32)MEDALBOX_VIEW_DETAIL);
  EXPECT_EQ(w->namePanelOffset, 0);
}

// B, or A on the back item, closes the menu without a change: the order,
// the column and the cursor as they were, the cursor shown again.
TEST_F(MedalBoxApp, TheMenusBackItemChangesNothing) {
  struct Case {
    const char *name;
    bool byB;
  } cases[] = {{"B", true}, {"the back item", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FillObtained(12);
    GameData_SetMedalBoxCursor(Data(), MEDAL_NONE);  // opens on column 0
    Start();
    ASSERT_TRUE(UntilBrowsing());
    MedalBoxAppWork *w = Work();
    ASSERT_TRUE(Press(KEY_RIGHT));
    ASSERT_TRUE(Press(KEY_DOWN));
    const std::vector<u32> before = Order(w->data);
    const u32 column = w->currentColumn, cursor = w->cursor, medal = GameData_GetMedalBoxCursor(Data());
    ASSERT_NE(cursor, 0u);
    ASSERT_NE(medal, (u32)MEDAL_NONE);
    ASSERT_TRUE(OpenMenu());
    EXPECT_EQ(w->cursorMode, (u32)MEDALBOX_CURSOR_HIDDEN);
    if (c.byB) {
      Frame(KEY_B);
      for (int n = 0; n < m2test::kBattleFrames && w->seq == MEDALBOX_SEQ_MENU; n++) Frame();
    } else {
      ASSERT_TRUE(Choose(17));
    }
    EXPECT_EQ(w->seq, MEDALBOX_SEQ_MAIN);
    EXPECT_EQ(w->data.sortType, 0u);
    EXPECT_EQ(Order(w->data), before);
    EXPECT_EQ(w->currentColumn, column);
    EXPECT_EQ(w->cursor, cursor);
    EXPECT_EQ(w->cursorMode, (u32)MEDALBOX_CURSOR_SHOWN);
    EXPECT_EQ(GameData_GetMedalBoxCursor(Data()), medal);
    EXPECT_EQ(w->menu, nullptr);
    EXPECT_GT(UntilEnd(KEY_B), 0);
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
}

} // namespace medal_box_app_test
