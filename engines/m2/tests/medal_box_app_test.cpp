// The medal box's list and its screens through the real process: which
// medals show, the six orders with their ties, the places found, the ring
// of columns, the slider's ends, the favourite that the save keeps, and the
// two ways out.
#include <cstring>
#include <vector>

#include "host/asset.h"

#include "m2/edition.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/medal_box.h"
#include "m2/medal_box_app.h"
#include "m2/proc.h"
#include "m2/save_control.h"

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

} // namespace medal_box_app_test
