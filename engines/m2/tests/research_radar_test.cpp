// The research radar's building blocks (the palette animation's levels,
// ends and restore, the step queue's ring) and the radar run as a process:
// the top page's cursor and buttons by keys and touch, the screen changes
// it leads to, and the forced exit.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "kit_net.h"
#include "m2_test.h"
#include "gx/gx_hw.h"
#include "m2/edition.h"
#include "m2/game_beacon.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_oam.h"
#include "m2/event_work.h"
#include "m2/fade.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/palette_fade.h"
#include "m2/play_time.h"
#include "m2/proc.h"
#include "m2/research_radar.h"
#include "m2/services.h"
#include "m2/survey_save.h"
#include "m2/game_data.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace research_radar_test {
namespace {

namespace qz = QZ_NS;

class ResearchPieces : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
  }
  static u16 BlendOf(u16 from, u32 level, u16 to) {
    u16 out;
    qz::BlendColors(&from, &out, 1, (u8)level, to);
    return out;
  }
};

TEST_F(ResearchPieces, EachTypesLevelFollowsItsFrameCounter) {
  struct Case {
    u32 type, frame, level;
  } cases[] = {
      {qz::PALETTE_ANIME_FLASH20, 0, 0},  {qz::PALETTE_ANIME_FLASH20, 3, 0},  {qz::PALETTE_ANIME_FLASH20, 4, 6},
      {qz::PALETTE_ANIME_FLASH20, 7, 6},  {qz::PALETTE_ANIME_FLASH20, 8, 0},  {qz::PALETTE_ANIME_FLASH20, 12, 6},
      {qz::PALETTE_ANIME_FLASH20, 19, 0}, {qz::PALETTE_ANIME_FLASH_STRONG20, 5, 9},
      {qz::PALETTE_ANIME_FADE_OUT, 0, 7}, {qz::PALETTE_ANIME_FADE_OUT, 15, 4}, {qz::PALETTE_ANIME_FADE_OUT, 30, 0},
      {qz::PALETTE_ANIME_FADE_IN, 10, 3}, {qz::PALETTE_ANIME_FADE_IN, 20, 7}, {qz::PALETTE_ANIME_FADE_IN, 500, 7},
      {qz::PALETTE_ANIME_HOLD, 77, 7},
      // The kit's pulses: sine over 4096 times 16 plus 16, scaled by n / 32.
      {qz::PALETTE_ANIME_PULSE60, 0, 5},  {qz::PALETTE_ANIME_PULSE60, 15, 10}, {qz::PALETTE_ANIME_PULSE60, 45, 0},
      {qz::PALETTE_ANIME_PULSE30, 0, 1},  {qz::PALETTE_ANIME_PULSE90, 0, 1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(qz::PaletteAnime_Level(c.type, c.frame), c.level) << "type " << c.type << " frame " << c.frame;
}

TEST_F(ResearchPieces, AFlashEndsInTheUpdateOfItsLastFrameWithTheColoursBack) {
  u16 colours[4] = {0x0000, 0x001F, 0x03E0, 0x7C00};
  const u16 saved[4] = {0x0000, 0x001F, 0x03E0, 0x7C00};
  qz::PaletteAnime *a = qz::PaletteAnime_Create((qz::HeapID)1);
  ASSERT_NE(a, nullptr);
  qz::PaletteAnime_Update(a);  // before set-up: nothing
  qz::PaletteAnime_Setup(a, colours, colours, 4);
  qz::PaletteAnime_Update(a);  // not started: nothing
  EXPECT_EQ(std::memcmp(colours, saved, sizeof colours), 0);
  qz::PaletteAnime_Start(a, qz::PALETTE_ANIME_FLASH20, 0x7FFF);
  for (u32 f = 0; f < 20; f++) {
    qz::PaletteAnime_Update(a);
    const u32 level = (f & 4) ? 6 : 0;
    for (u32 i = 0; i < 4; i++) ASSERT_EQ(colours[i], BlendOf(saved[i], level, 0x7FFF)) << "frame " << f;
    ASSERT_TRUE(qz::PaletteAnime_IsActive(a));
  }
  qz::PaletteAnime_Update(a);  // frame 20 is the last
  EXPECT_FALSE(qz::PaletteAnime_IsActive(a));
  EXPECT_EQ(std::memcmp(colours, saved, sizeof colours), 0);
  // A hold stopped mid-way keeps its colours until restored.
  qz::PaletteAnime_Start(a, qz::PALETTE_ANIME_HOLD, 0x7FFF);
  qz::PaletteAnime_Update(a);
  qz::PaletteAnime_Stop(a);
  const u16 held = colours[1];
  qz::PaletteAnime_Update(a);
  EXPECT_EQ(colours[1], held);
  EXPECT_NE(held, saved[1]);
  qz::PaletteAnime_Restore(a);
  EXPECT_EQ(std::memcmp(colours, saved, sizeof colours), 0);
  // Restarting a running fade-in starts its counter again.
  qz::PaletteAnime_Start(a, qz::PALETTE_ANIME_FADE_IN, 0x0000);
  for (int i = 0; i < 25; i++) qz::PaletteAnime_Update(a);
  qz::PaletteAnime_Start(a, qz::PALETTE_ANIME_FADE_IN, 0x0000);
  EXPECT_EQ(a->frame, 0u);
  const u32 before = qz::QJL_HeapGetFreeSize(1);
  qz::PaletteAnime_Delete(a);
  EXPECT_GT(qz::QJL_HeapGetFreeSize(1), before);
}

TEST_F(ResearchPieces, TheQueueIsARingThatHoldsOneLessThanItsCapacity) {
  qz::Queue *q = qz::Queue_Create(10, (qz::HeapID)1);
  ASSERT_NE(q, nullptr);
  EXPECT_TRUE(qz::Queue_IsEmpty(q));
  for (s32 v : {1, 2, 3}) qz::Queue_Push(q, v);
  for (s32 v : {1, 2, 3}) EXPECT_EQ(qz::Queue_Pop(q), v);
  EXPECT_TRUE(qz::Queue_IsEmpty(q));
  // Nine values fit; the tenth wraps onto the read index and reads as empty.
  for (s32 v = 0; v < 9; v++) qz::Queue_Push(q, 10 + v);
  EXPECT_FALSE(qz::Queue_IsEmpty(q));
  qz::Queue_Push(q, 19);
  EXPECT_TRUE(qz::Queue_IsEmpty(q));
  qz::Queue_Clear(q);
  qz::Queue_Push(q, 42);
  EXPECT_EQ(q->buffer[0], 42);
  EXPECT_EQ(qz::Queue_Pop(q), 42);
  qz::Queue_Delete(q);
}

// ---------------------------------------------------------------- the circle graph

std::vector<qz::CircleGraphItemData> GraphItems(std::initializer_list<u32> values) {
  std::vector<qz::CircleGraphItemData> items;
  u8 id = 0;
  for (u32 v : values) items.push_back({id++, v, 31, 0, 0, 0, 0, 31});
  return items;
}

TEST_F(ResearchPieces, TheSlicesShareOneHundredPercentLargestFirst) {
  struct Case {
    std::vector<u32> values;
    std::vector<u8> ids, percents;
  } cases[] = {
      {{1, 1, 1}, {0, 1, 2}, {34, 33, 33}},
      {{1, 2}, {1, 0}, {67, 33}},
      {{5, 3, 2}, {0, 1, 2}, {50, 30, 20}},
      {{7}, {0}, {100}},
      {{0, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6}, {15, 15, 14, 14, 14, 14, 14}},
      {{5, 0, 4}, {0, 2, 1}, {56, 44, 0}},
  };
  qz::CircleGraph *g = qz::CircleGraph_Create((qz::HeapID)1);
  ASSERT_NE(g, nullptr);
  for (const Case &c : cases) {
    std::vector<qz::CircleGraphItemData> items;
    for (u32 i = 0; i < c.values.size(); i++) items.push_back({(u8)i, c.values[i], 31, 0, 0, 0, 0, 31});
    ASSERT_TRUE(qz::CircleGraph_SetData(g, items.data(), (u32)items.size()));
    u32 step = 0;
    for (u8 k = 0; k < g->count; k++) {
      EXPECT_EQ(qz::CircleGraph_GetItemId(g, k), c.ids[k]) << "slice " << (int)k;
      EXPECT_EQ(qz::CircleGraph_GetPercent(g, k), c.percents[k]) << "slice " << (int)k;
      EXPECT_EQ(g->items[k].firstStep, step);
      step += g->items[k].percent;
      // Every step of the slice is one triangle tagged with it.
      for (u32 j = g->items[k].firstStep; j < step; j++) ASSERT_EQ(g->vertices[3 * j].item, k);
    }
    EXPECT_EQ(step, 100u);
  }
  // An unknown id answers as the largest slice.
  EXPECT_EQ(qz::CircleGraph_GetPercentById(g, 99), 56);
  // No items, or more than 20, are refused and leave the graph as it was.
  qz::CircleGraphItemData many[21] = {};
  EXPECT_FALSE(qz::CircleGraph_SetData(g, many, 0));
  EXPECT_FALSE(qz::CircleGraph_SetData(g, many, 21));
  EXPECT_EQ(g->count, 3);
  qz::CircleGraph_Delete(g);
}

TEST_F(ResearchPieces, TheGraphGrowsShrinksAndWaitsByItsQueue) {
  qz::CircleGraph *g = qz::CircleGraph_Create((qz::HeapID)1);
  auto items = GraphItems({3, 2});
  ASSERT_TRUE(qz::CircleGraph_SetData(g, items.data(), 2));
  qz::CircleGraph_RequestGrowSlow(g);
  qz::CircleGraph_RequestShrink(g);
  qz::CircleGraph_Main(g);
  EXPECT_EQ(g->state, (u32)qz::CIRCLE_GRAPH_GROW_SLOW);
  EXPECT_EQ(qz::CircleGraph_VisibleSteps(g), 0u);
  for (int n = 1; n < 60; n++) qz::CircleGraph_Main(g);
  EXPECT_EQ(qz::CircleGraph_VisibleSteps(g), 50u);
  for (int n = 60; n < 120; n++) qz::CircleGraph_Main(g);
  EXPECT_EQ(qz::CircleGraph_VisibleSteps(g), 100u);
  EXPECT_TRUE(qz::CircleGraph_IsMoving(g));
  qz::CircleGraph_Main(g);
  EXPECT_EQ(g->state, (u32)qz::CIRCLE_GRAPH_FULL);
  // The shrink queued meanwhile starts from full.
  qz::CircleGraph_Main(g);
  EXPECT_EQ(g->state, (u32)qz::CIRCLE_GRAPH_SHRINK);
  EXPECT_EQ(qz::CircleGraph_VisibleSteps(g), 95u);
  for (int n = 1; n < 19; n++) qz::CircleGraph_Main(g);
  EXPECT_EQ(qz::CircleGraph_VisibleSteps(g), 5u);
  qz::CircleGraph_Main(g);
  EXPECT_EQ(qz::CircleGraph_VisibleSteps(g), 0u);
  qz::CircleGraph_Main(g);
  EXPECT_EQ(g->state, (u32)qz::CIRCLE_GRAPH_NONE);
  // A wait of 20 holds a grow back until the frame after it runs out.
  qz::CircleGraph_SetWait(g, 20);
  qz::CircleGraph_RequestGrow(g);
  for (int n = 0; n < 20; n++) qz::CircleGraph_Main(g);
  EXPECT_EQ(g->state, (u32)qz::CIRCLE_GRAPH_NONE);
  qz::CircleGraph_Main(g);
  EXPECT_EQ(g->state, (u32)qz::CIRCLE_GRAPH_GROW);
  EXPECT_EQ(g->frame, 1u);
  // A new data set empties the queue and stops the graph.
  qz::CircleGraph_RequestGrowFast(g);
  ASSERT_TRUE(qz::CircleGraph_SetData(g, items.data(), 2));
  qz::CircleGraph_Main(g);
  EXPECT_EQ(g->state, (u32)qz::CIRCLE_GRAPH_NONE);
  qz::CircleGraph_Delete(g);
}

// ---------------------------------------------------------------- the guide arrow's path

TEST_F(ResearchPieces, TheArrowsPathIsLaidOutInWholeAndPartialPieces) {
  using qz::ARROW_CORNER;
  using qz::ARROW_HEAD;
  using qz::ARROW_HORIZONTAL;
  using qz::ARROW_VERTICAL;
  struct Piece {
    u32 kind;
    u8 x, y;
  };
  struct Case {
    s32 x1, y1;
    std::vector<Piece> pieces;
  } cases[] = {
      // dx = dy = 16: a whole and a partial piece each way.
      {88, 50, {{ARROW_HORIZONTAL, 96, 30}, {ARROW_HORIZONTAL, 92, 30}, {ARROW_CORNER, 84, 30},
                {ARROW_VERTICAL, 84, 38}, {ARROW_VERTICAL, 84, 42}, {ARROW_HEAD, 84, 46}}},
      // dx = dy = 20: two whole pieces each way.
      {84, 54, {{ARROW_HORIZONTAL, 96, 30}, {ARROW_HORIZONTAL, 88, 30}, {ARROW_CORNER, 80, 30},
                {ARROW_VERTICAL, 80, 38}, {ARROW_VERTICAL, 80, 46}, {ARROW_HEAD, 80, 50}}},
      // dx = 4: no horizontal piece; dy = 12: one whole vertical piece.
      {100, 46, {{ARROW_CORNER, 96, 30}, {ARROW_VERTICAL, 96, 38}, {ARROW_HEAD, 96, 42}}},
      // dx = 7: one short piece that stops at frame 1.
      {97, 46, {{ARROW_HORIZONTAL, 96, 30}, {ARROW_CORNER, 93, 30}, {ARROW_VERTICAL, 93, 38}, {ARROW_HEAD, 93, 42}}},
  };
  static qz::Arrow a;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.x1);
    a = {};
    qz::Arrow_SetPath(&a, 104, 34, c.x1, c.y1);
    ASSERT_EQ(a.count, c.pieces.size());
    for (u32 i = 0; i < a.count; i++) {
      EXPECT_EQ(a.pieces[i].kind, c.pieces[i].kind) << "piece " << i;
      EXPECT_EQ(a.pieces[i].x, c.pieces[i].x) << "piece " << i;
      EXPECT_EQ(a.pieces[i].y, c.pieces[i].y) << "piece " << i;
      if (i) {
        EXPECT_GE(a.pieces[i].appear, a.pieces[i - 1].appear) << "piece " << i;
      }
    }
    EXPECT_EQ(a.pieces[0].appear, 0);
  }
  EXPECT_EQ(a.pieces[0].stop, 1u);
  EXPECT_EQ(a.pieces[0].stopFrame, 1);
  // Every piece appears by its frame, then the arrow is done.
  qz::Arrow_Start(&a);
  for (int n = 0; n < 10 && a.state != qz::ARROW_DONE; n++) qz::Arrow_Update(&a);
  EXPECT_EQ(a.state, (u32)qz::ARROW_DONE);
  // A path longer than the arrow keeps its first 26 pieces.
  a = {};
  qz::Arrow_SetPath(&a, 250, 10, 10, 180);
  EXPECT_EQ(a.count, (u8)qz::ARROW_PIECES);
}

// ---------------------------------------------------------------- the list's view on a bare work record

class ResearchListViewTest : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    qz::QJL_BGSysCreate((qz::HeapID)1);
    qz::QJL_BGSysHeader h{};
    h.screenBufferSize = 0x800;
    h.screenSize = 1;
    h.charAreaSize = 0x4000;
    for (u32 layer : {2u, 3u}) {
      h.screenBase = (u8)(28 + layer);
      ASSERT_TRUE(qz::QJL_BGSysCreateBG(layer, &h, qz::BG_MODE_TEXT));
    }
    w_.surveyCount = 10;
    w_.recovery = &recovery_;
    m2test::QuietInput();
    Scroll(-24);
    m2test::gSounds.clear();
  }
  void TearDown() override {
    qz::QJL_BGSysFree();
    M2Test::TearDown();
  }
  static void Scroll(s32 v) {
    qz::QJL_BGSysMoveBG(2, 3, v);
    qz::QJL_BGSysMoveBG(3, 3, v);
  }
  // Frames of the animated scroll to its end.
  int ScrollToEnd() {
    int n = 1;
    while (!qz::ResearchList_ScrollFrame(&w_) && n < 500) n++;
    return n;
  }
  qz::ResearchList w_{};
  qz::ResearchListRecovery recovery_{};
};

TEST_F(ResearchListViewTest, TheKnobRunsFrom32To160AndATouchOnTheBarIsHeldThere) {
  Scroll(-24);
  EXPECT_EQ(qz::ResearchList_BarPosition(&w_), 32);
  Scroll(72);
  EXPECT_EQ(qz::ResearchList_BarPosition(&w_), 160);
  Scroll(24);
  EXPECT_EQ(qz::ResearchList_BarPosition(&w_), 96);
  const s32 y[] = {0, 32, 96, 160, 191}, focus[] = {0, 0, 48, 96, 96};
  for (int i = 0; i < 5; i++) EXPECT_EQ(qz::ResearchList_BarToFocus(&w_, y[i]), focus[i]) << "y " << y[i];
  // Rows past the screen's bytes are held at 255, not wrapped.
  Scroll(-24);
  qz::ResearchList_UpdateListRects(&w_);
  EXPECT_EQ(w_.itemRects[0][0], 24);
  EXPECT_EQ(w_.itemRects[0][2], 8) << "survey 0, the current one, is indented";
  EXPECT_EQ(w_.itemRects[1][2], 16);
  EXPECT_EQ(w_.itemRects[9][0], 240);
  EXPECT_EQ(w_.itemRects[9][1], 255);
}

TEST_F(ResearchListViewTest, ADragReleasedAtTenKeepsOnAtNineAndStopsAfter45) {
  // The release frame: 10 x 1.5 = 15, held to 9.
  w_.step = 4;
  w_.view.focus = 20;
  w_.view.dragSpeed = 10;
  qz::ResearchList_SeqDrag(&w_);
  ASSERT_EQ(w_.subState, 1u);
  EXPECT_EQ(w_.view.dragSpeed, 9);
  EXPECT_EQ(w_.view.dragDecel, -1);
  int frames = 0;
  while (!w_.stepEnded && frames < 50) {
    qz::ResearchList_SeqDrag(&w_);
    frames++;
  }
  EXPECT_EQ(frames, 9);
  EXPECT_EQ(w_.view.focus, 20 + 45);
  EXPECT_EQ(qz::ResearchList_GetBGScroll(), 20 + 45 - 24);
  // Released without motion: the next frame ends the drag where it is.
  w_ = {};
  w_.surveyCount = 10;
  w_.view.focus = 30;
  qz::ResearchList_SeqDrag(&w_);
  qz::ResearchList_SeqDrag(&w_);
  EXPECT_TRUE(w_.stepEnded);
  EXPECT_EQ(w_.view.focus, 30);
}

TEST_F(ResearchListViewTest, TheCursorScrollEndsAtOnceInsideTheViewAndMovesFourPixelsOutside) {
  w_.cursor = 2;
  w_.cursorTarget = 3;
  qz::ResearchList_StartCursorScroll(&w_);
  EXPECT_EQ(w_.cursor, 3);
  EXPECT_EQ(ScrollToEnd(), 1);
  EXPECT_EQ(qz::ResearchList_GetBGScroll(), -24);
  // Row 6 lies below the view: its last line is brought to the view's bottom.
  w_.cursor = 5;
  qz::ResearchList_SetCursorTarget(&w_, 1);
  qz::ResearchList_StartCursorScroll(&w_);
  EXPECT_EQ(w_.view.scrollFrames, 6);
  s32 last = qz::ResearchList_GetBGScroll();
  for (int n = 0; n < 6; n++) {
    const BOOL end = qz::ResearchList_ScrollFrame(&w_);
    EXPECT_EQ(qz::ResearchList_GetBGScroll() - last, 4) << "frame " << n;
    last = qz::ResearchList_GetBGScroll();
    EXPECT_EQ(end, n == 5);
  }
  EXPECT_EQ(qz::ResearchList_ViewBottom(), 168);
  // Up from the first row wraps to the last.
  w_.cursor = 0;
  qz::ResearchList_SetCursorTarget(&w_, -1);
  EXPECT_EQ(w_.cursorTarget, 9);
  w_.surveyCount = 1;
  qz::ResearchList_SetCursorTarget(&w_, 1);
  EXPECT_EQ(w_.cursorTarget, 0);
}

// The confirmation brings row 0's top to the middle of the view, past the
// list's top; cancelling brings the list back to its top.
TEST_F(ResearchListViewTest, TheConfirmationScrollsRowZeroToTheMiddleAndBack) {
  w_.cursor = 0;
  qz::ResearchList_StartScrollToCursor(&w_);
  ScrollToEnd();
  EXPECT_EQ((qz::ResearchList_ViewTop() + qz::ResearchList_ViewBottom()) / 2, 0);
  EXPECT_EQ(w_.view.focus, -72);
  qz::ResearchList_StartScrollBack(&w_);
  EXPECT_EQ(w_.view.scrollEnd, 144);
  ScrollToEnd();
  EXPECT_EQ(qz::ResearchList_GetBGScroll(), -24);
}

TEST_F(ResearchListViewTest, ACursorCarriedOutOfTheViewFollowsOneRowAFrame) {
  w_.cursor = 0;
  w_.cursorShown = 1;
  Scroll(48);  // the view from line 72: rows 0 to 2 are above it
  for (u8 want : {1, 2, 3, 3}) {
    qz::ResearchList_FollowScroll(&w_);
    EXPECT_EQ(w_.cursor, want);
  }
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1352, 1352, 1352}));
  // A hidden cursor is only set.
  w_.cursorShown = 0;
  Scroll(72);
  qz::ResearchList_FollowScroll(&w_);
  EXPECT_EQ(w_.cursor, 4);
  EXPECT_EQ(m2test::gSounds.size(), 3u);
}

TEST_F(ResearchListViewTest, IndentAndUnindentMoveTheRowsCellsAndTheViewIsKeptWithinTenSurveys) {
  u16 *list = qz::QJL_BGSysIsScrHeapExists(2);
  ASSERT_NE(list, nullptr);
  for (u32 c = 2; c < 30; c++)
    for (u32 r = 6; r < 9; r++) list[r * 32 + c] = (u16)(100 * r + c);
  std::vector<u16> before(list, list + 32 * 32);
  qz::ResearchList_IndentItem(&w_, 2);
  EXPECT_EQ(list[6 * 32 + 1], 602);
  EXPECT_EQ(list[8 * 32 + 28], 829);
  EXPECT_EQ(list[7 * 32 + 29], list[0]);
  qz::ResearchList_UnindentItem(&w_, 2);
  EXPECT_EQ(std::vector<u16>(list, list + 32 * 32), before);
  // The recovery holds what a ten-survey list can show.
  Scroll(100);
  w_.view.focus = 300;
  w_.cursor = 9;
  qz::ResearchList_SaveRecovery(&w_);
  EXPECT_EQ(recovery_.bgScroll, 72);
  EXPECT_EQ(recovery_.focus, 240);
  recovery_.bgScroll = -90;
  recovery_.focus = -5;
  w_.cursor = 0;
  qz::ResearchList_LoadRecovery(&w_);
  EXPECT_EQ(qz::ResearchList_GetBGScroll(), -24);
  EXPECT_EQ(w_.view.focus, 0);
  EXPECT_EQ(w_.cursor, 9);
}

// ---------------------------------------------------------------- the radar as a process

class ResearchRadarApp : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    for (const char *a : {"a/1/8/9", "a/0/8/2", "a/0/2/3", "a/0/0/2", "a/0/5/0"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    qz::QJL_FadeCreate(0);
    qz::QJL_TextRndInit(0);  // the renderer the game's start makes
    hid_ = m2test::QuietInput();
    procs_ = qz::QJL_ProcMgrCreate(qz::GAMESYS_HEAP);
    m2test::gSounds.clear();
  }
  void TearDown() override {
    qz::QJL_ProcMgrFree(procs_);
    m2test::TouchAt(-1, 0);
    CreatureGameSystemTest::TearDown();
  }
  void Surveys(u32 n) {
    qz::EventWork *ev = qz::GameData_GetEventWork(qz::GSYS_GetGameData(&sys_));
    for (u32 i = 0; i + 1 < n; i++) qz::EventWork_FlagSet(ev, 191 + i);
  }
  // One frame with the keys newly pressed and the finger at (x, y).
  bool Frame(u32 keys = 0, int x = -1, int y = 0) {
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    qz::GCTX_HIDUpdate();
    const bool running = qz::QJL_ProcMgrUpdate(procs_) != 0;
    qz::QJL_WipeMain();
    qz::QJL_VBlankUpdate();
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    qz::GCTX_HIDUpdate();
    return running;
  }
  void Start() {
    param_.system = &sys_;
    free1_ = qz::QJL_HeapGetFreeSize(1);
    qz::QJL_ProcMgrQueueProc(procs_, -1, &qz::RESEARCH_RADAR_PROC_FUNCTIONS, &param_);
    Frame();
  }
  qz::ResearchRadarWork *Work() {
    qz::QJL_Proc *p = procs_->current;
    return p && p->state == qz::PROC_STATE_MAIN ? (qz::ResearchRadarWork *)p->work : nullptr;
  }
  qz::ResearchTop *Top() { return Work() ? Work()->top : nullptr; }
  qz::ResearchList *List() { return Work() ? Work()->list : nullptr; }
  bool ListIn(u32 step, int most = 300) {
    for (int n = 0; n < most; n++) {
      if (List() && List()->step == step) return true;
      if (!Frame()) return false;
    }
    return false;
  }
  qz::ResearchGraph *Graph() { return Work() ? Work()->graph : nullptr; }
  bool GraphIn(u32 step, int most = 300) {
    for (int n = 0; n < most; n++) {
      if (Graph() && Graph()->step == step) return true;
      if (!Frame()) return false;
    }
    return false;
  }
  qz::SurveySave *SurveyBlock() { return qz::SurveySave_Get(qz::GameData_GetSaveControl(qz::GSYS_GetGameData(&sys_))); }
  // Frames until the top page takes input in the step.
  bool TopIn(u32 step, int most = 200) {
    for (int n = 0; n < most; n++) {
      if (Top() && Top()->step == step) return true;
      if (!Frame()) return false;
    }
    return false;
  }
  bool Ends(int most = 300) {
    for (int n = 0; n < most; n++)
      if (!Frame()) return true;
    return false;
  }
  static bool Played(u16 se) { return std::find(m2test::gSounds.begin(), m2test::gSounds.end(), se) != m2test::gSounds.end(); }
  qz::QJL_HID *hid_ = nullptr;
  qz::QJL_ProcMgr *procs_ = nullptr;
  qz::ResearchRadarParam param_{};
  u32 free1_ = 0;
};

enum : u32 { TOP_TOUCH = 1, TOP_CURSOR = 2, LIST_TOUCH = 1, LIST_CURSOR = 2, LIST_CONFIRM_TOUCH = 8, LIST_CONFIRM_KEYS = 10,
             GRAPH_TOUCH = 2, GRAPH_CURSOR = 3 };
// The kit's buttons: list and results, and the return button.
constexpr int kListX = 100, kListY = 60, kResultsX = 100, kResultsY = 116, kBackX = 240, kBackY = 180;

TEST_F(ResearchRadarApp, TheTopPageOpensFirstByTouchAndBLeavesTheRadarWithTheHeapWhole) {
  Surveys(2);
  Start();
  ASSERT_TRUE(TopIn(TOP_TOUCH));
  EXPECT_EQ(Work()->common->prevSeq, 0u);
  EXPECT_EQ(Work()->common->seq, 1u);
  EXPECT_EQ(Top()->cursor, 0u) << "the list button is enabled with two surveys";
  EXPECT_EQ(Top()->surveyCount, 2u);
  Frame(qz::KEY_B);
  EXPECT_EQ(Top()->next, 2u);
  EXPECT_TRUE(Played(1361));
  EXPECT_EQ(Work()->common->touchMode, 0u);
  ASSERT_TRUE(Ends());
  EXPECT_EQ(qz::QJL_HeapGetFreeSize(1), free1_);
}

// The first key only shows the cursor; A in the cursor step chooses. Back
// from the list by keys the cursor is on the list button, back from the
// graph on the results button; after a touch exit the page starts in the
// touch step.
TEST_F(ResearchRadarApp, KeysChooseInTheCursorStepAndThePageReturnsWhereItWasLeft) {
  Surveys(3);
  Start();
  ASSERT_TRUE(TopIn(TOP_TOUCH));
  Frame(qz::KEY_A);
  ASSERT_TRUE(TopIn(TOP_CURSOR));
  EXPECT_EQ(Top()->next, 2u) << "nothing chosen yet";
  Frame(qz::KEY_A);
  EXPECT_EQ(Top()->next, 0u);
  EXPECT_TRUE(Played(1356));
  // The list opens for keys; B goes back to the top page.
  ASSERT_TRUE(ListIn(LIST_CURSOR));
  Frame(qz::KEY_B);
  ASSERT_TRUE(TopIn(TOP_CURSOR));
  EXPECT_EQ(Work()->common->prevSeq, 2u);
  EXPECT_EQ(Top()->cursor, 0u);
  Frame(qz::KEY_DOWN);
  EXPECT_EQ(Top()->cursor, 1u);
  Frame(qz::KEY_A);
  EXPECT_EQ(Top()->next, 1u);
  // The graph opens for keys; B goes back.
  ASSERT_TRUE(GraphIn(GRAPH_CURSOR));
  Frame(qz::KEY_B);
  ASSERT_TRUE(TopIn(TOP_CURSOR));
  EXPECT_EQ(Work()->common->prevSeq, 3u);
  EXPECT_EQ(Top()->cursor, 1u);
  // Touching a button plays the cursor and the decide sound in one frame.
  m2test::gSounds.clear();
  Frame(0, kListX, kListY);
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1352, 1356}));
  EXPECT_EQ(Top()->next, 0u);
  EXPECT_EQ(Work()->common->touchMode, 1u);
  // The list opens for touch; its return button leaves it in touch mode.
  ASSERT_TRUE(ListIn(LIST_TOUCH));
  Frame(0, kBackX, kBackY);
  ASSERT_TRUE(TopIn(TOP_TOUCH));
  EXPECT_EQ(Top()->cursor, 0u);
  Frame(0, kBackX, kBackY);
  EXPECT_EQ(Top()->next, 2u);
  ASSERT_TRUE(Ends());
}

TEST_F(ResearchRadarApp, WithOneSurveyTheListButtonRefusesAndTheCursorStaysOnResults) {
  Start();
  ASSERT_TRUE(TopIn(TOP_TOUCH));
  EXPECT_EQ(Top()->surveyCount, 1u);
  EXPECT_EQ(Top()->cursor, 1u);
  Frame(0, kListX, kListY);
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1367}));
  EXPECT_EQ(Top()->step, TOP_TOUCH);
  EXPECT_EQ(Top()->next, 2u);
  Frame(qz::KEY_UP);
  ASSERT_TRUE(TopIn(TOP_CURSOR));
  m2test::gSounds.clear();
  Frame(qz::KEY_UP);
  Frame(qz::KEY_DOWN);
  EXPECT_EQ(Top()->cursor, 1u);
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1352, 1352}));
  Frame(0, kResultsX, kResultsY);
  EXPECT_EQ(Top()->next, 1u);
}

// A low battery switching the hub off closes the radar from any screen:
// the top page leaves at once with the return sound, in touch mode.
TEST_F(ResearchRadarApp, ALowBatteryLeavesFromTheTopPage) {
  Surveys(2);
  Start();
  ASSERT_TRUE(TopIn(TOP_TOUCH));
  qz::GSYS_SetHaloxOn(&sys_, TRUE);
  qz::GSYS_UICallback(&sys_);
  Frame();
  EXPECT_TRUE(Work()->common->forceExit);
  EXPECT_EQ(Top()->next, 2u);
  EXPECT_EQ(Work()->common->touchMode, 1u);
  EXPECT_TRUE(Played(1361));
  ASSERT_TRUE(Ends());
}

// The upper screen's pattern steps through palettes 0 to 5, ten frames each,
// without a jump when the screens change.
TEST_F(ResearchRadarApp, TheUpperPatternStepsThroughSixPalettesOverScreenChanges) {
  Surveys(2);
  Start();
  ASSERT_TRUE(TopIn(TOP_TOUCH));
  Frame(qz::KEY_A);
  Frame(qz::KEY_A);  // to the list and back
  ASSERT_TRUE(ListIn(LIST_CURSOR));
  Frame(qz::KEY_B);
  for (int n = 0; n < 120; n++) {
    Frame();
    const u16 *screen = qz::QJL_BGSysIsScrHeapExists(5);
    ASSERT_NE(screen, nullptr);
    const u32 shown = Work()->frame - 1;
    ASSERT_EQ((u32)(screen[0] >> 12), (shown / 10) % 6) << "frame " << shown;
  }
}

// The carried survey is chosen by keys: its three questions go into the
// save, the decision shows, and the list reopens on the chosen row, now the
// current one. A save whose questions match no survey marks survey 0.
TEST_F(ResearchRadarApp, TheListWritesTheChosenSurveyAndReopensWhereItWasLeft) {
  Surveys(3);
  qz::SurveySave *block = SurveyBlock();
  for (u32 p = 0; p < 3; p++) qz::SurveySave_SetQuestion(block, 29, p);
  Start();
  ASSERT_TRUE(TopIn(TOP_TOUCH));
  Frame(qz::KEY_A);
  Frame(qz::KEY_A);
  ASSERT_TRUE(ListIn(LIST_CURSOR));
  EXPECT_EQ(List()->surveyCount, 3);
  EXPECT_EQ(qz::ResearchList_GetCurrentSurvey(List()), 0);
  EXPECT_EQ(List()->itemRects[0][2], 8) << "the current row is indented";
  // The yes button is laid out from its sheet: the corner tile (colour 1),
  // the edge tile (2) and the far corner (3) along its top row.
  const qz::QJL_Bitmap *yes = List()->bitmaps[1];
  ASSERT_NE(yes, nullptr);
  auto pixel = [&](u32 x, u32 y) {
    const u8 b = yes->pixels[((y / 8) * (yes->width / 8) + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return (x & 1) ? b >> 4 : b & 15;
  };
  EXPECT_EQ(pixel(0, 0), 1);
  EXPECT_EQ(pixel(40, 0), 2);
  EXPECT_EQ(pixel(79, 0), 3);
  Frame(qz::KEY_DOWN);
  ASSERT_TRUE(ListIn(LIST_CURSOR));
  EXPECT_EQ(List()->cursor, 1);
  Frame(qz::KEY_A);
  ASSERT_TRUE(ListIn(LIST_CONFIRM_KEYS));
  EXPECT_EQ(List()->buttonCursor, 0u);
  m2test::gSounds.clear();
  Frame(qz::KEY_A);
  for (int n = 0; n < 300 && List(); n++) Frame();
  EXPECT_TRUE(Played(1897));
  for (u32 p = 0; p < 3; p++) EXPECT_EQ(qz::SurveySave_GetQuestion(block, p), 3 + p);
  ASSERT_TRUE(TopIn(TOP_CURSOR));
  EXPECT_EQ(Top()->cursor, 0u);
  Frame(qz::KEY_A);
  ASSERT_TRUE(ListIn(LIST_CURSOR));
  EXPECT_EQ(List()->cursor, 1);
  EXPECT_EQ(qz::ResearchList_GetCurrentSurvey(List()), 1);
  EXPECT_EQ(List()->itemRects[1][2], 8);
  EXPECT_EQ(List()->itemRects[0][2], 16);
}

// Touches: an unowned row and a touch outside the list's lines do nothing;
// an owned row opens the confirmation, whose no cancels back to the cursor
// step; a low battery there cancels too and the radar then closes.
TEST_F(ResearchRadarApp, TheListsTouchesAndAForcedExitDuringTheConfirmation) {
  Surveys(2);
  Start();
  ASSERT_TRUE(TopIn(TOP_TOUCH));
  Frame(0, kListX, kListY);
  ASSERT_TRUE(ListIn(LIST_TOUCH));
  m2test::gSounds.clear();
  Frame(0, 100, 80);   // row 2: not owned
  Frame(0, 100, 180);  // below the list's lines
  EXPECT_TRUE(m2test::gSounds.empty());
  EXPECT_EQ(List()->step, LIST_TOUCH);
  Frame(0, 100, 30);  // row 0
  EXPECT_EQ(List()->selected, 0);
  EXPECT_TRUE(Played(1356));
  ASSERT_TRUE(ListIn(LIST_CONFIRM_TOUCH));
  EXPECT_TRUE(List()->darkened);
  Frame(0, 170, 150);  // no
  EXPECT_TRUE(Played(1361));
  ASSERT_TRUE(ListIn(LIST_CURSOR));
  EXPECT_FALSE(List()->darkened);
  EXPECT_EQ(qz::ResearchList_GetBGScroll(), -24) << "scrolled back to the list's top";
  Frame(qz::KEY_A);
  ASSERT_TRUE(ListIn(LIST_CONFIRM_KEYS));
  qz::GSYS_SetHaloxOn(&sys_, TRUE);
  qz::GSYS_UICallback(&sys_);
  ASSERT_TRUE(ListIn(LIST_CURSOR));
  ASSERT_TRUE(Ends(600));
  EXPECT_EQ(qz::QJL_HeapGetFreeSize(1), free1_);
}

// ---------------------------------------------------------------- the graph screen

class ResearchGraphScreen : public ResearchRadarApp {
 protected:
  // The survey of questions q0-q2, the graph entered by keys from the top page.
  void EnterByKeys(u32 q0 = 0) {
    qz::SurveySave *block = SurveyBlock();
    for (u32 p = 0; p < 3; p++) qz::SurveySave_SetQuestion(block, q0 + p, p);
    Start();
    ASSERT_TRUE(TopIn(TOP_TOUCH));
    Frame(qz::KEY_UP);
    ASSERT_TRUE(TopIn(TOP_CURSOR));
    Frame(qz::KEY_A);
    ASSERT_TRUE(GraphIn(GRAPH_CURSOR));
  }
  // Today's answers to question q: counts of answers 1, 2, ...
  void Answers(u32 q, std::initializer_list<u32> counts) {
    u32 a = 1, sum = 0;
    for (u32 n : counts) qz::SurveySave_AddTodayAnswerCount(SurveyBlock(), q, a++, n), sum += n;
    qz::SurveySave_AddTodayCount(SurveyBlock(), q, sum);
  }
  bool Opened(int most = 400) {
    for (int n = 0; n < most; n++) {
      if (Graph() && Graph()->open && Graph()->step == GRAPH_CURSOR) return true;
      if (!Frame()) return false;
    }
    return false;
  }
  qz::BGFont *Label(u32 i) { return Graph()->labels[i]; }
};

// Key mode: rows 1 and 2 only with an open result, the button only with a
// closed one that has answers; A opens from the question row, not the mode
// row; an open result shows its answer and own answer lines.
TEST_F(ResearchGraphScreen, TheCursorSkipsRowsThatCannotBeChosenAndAOpensTheResult) {
  Answers(0, {3, 1});
  qz::SurveySave_WriteAnswer(qz::SurveySave_GetOwnAnswers(SurveyBlock()), 0, 2);
  EnterByKeys();
  EXPECT_EQ(Graph()->cursor, 0);
  EXPECT_FALSE(Label(4)->shown) << "no answer line before a result opens";
  EXPECT_FALSE(Label(5)->shown);
  EXPECT_FALSE(qz::ClActor_IsVisible(Graph()->actors[2])) << "no legend";
  for (s32 want : {3, 4, 0}) {
    Frame(qz::KEY_DOWN);
    EXPECT_EQ(Graph()->cursor, want);
  }
  Frame(qz::KEY_DOWN);
  Frame(qz::KEY_A);
  EXPECT_EQ(Graph()->step, GRAPH_CURSOR) << "A on the mode row does nothing";
  Frame(qz::KEY_UP);
  ASSERT_EQ(Graph()->cursor, 0);
  m2test::gSounds.clear();
  Frame(qz::KEY_A);
  ASSERT_TRUE(Opened());
  EXPECT_TRUE(Played(1899));
  EXPECT_EQ(Graph()->cursor, 1);
  EXPECT_TRUE(Label(4)->shown);
  EXPECT_TRUE(Label(5)->shown);
  EXPECT_TRUE(qz::ClActor_IsVisible(Graph()->actors[2]));
  EXPECT_EQ(Graph()->labelsShown, Graph()->labelCount);
  EXPECT_EQ(Graph()->labelCount, 2);
  // The largest slice is shown first; stepping on from the smallest wraps.
  const qz::CircleGraph *pie = qz::ResearchGraph_CurrentGraph(Graph());
  const u8 first = Graph()->answer;
  EXPECT_EQ(Graph()->data.questions[0].answers[first].id, qz::CircleGraph_GetItemId(pie, 0));
  Frame(qz::KEY_RIGHT);
  EXPECT_NE(Graph()->answer, first);
  Frame(qz::KEY_RIGHT);
  EXPECT_EQ(Graph()->answer, first);
  // Open: up from the question goes to the mode row (the button is skipped), then the own answer.
  Frame(qz::KEY_UP);
  EXPECT_EQ(Graph()->cursor, 0);
  Frame(qz::KEY_UP);
  EXPECT_EQ(Graph()->cursor, 3);
  Frame(qz::KEY_UP);
  EXPECT_EQ(Graph()->cursor, 2);
  EXPECT_EQ(qz::ResearchGraph_GetPlayerAnswer(Graph()), qz::GetSurveyAnswerMsgID(0, 1));
  EXPECT_TRUE(qz::ClActor_IsVisible(Graph()->actors[3])) << "the own answer's marker on its slice";
  Frame(qz::KEY_UP);
  EXPECT_FALSE(qz::ClActor_IsVisible(Graph()->actors[3])) << "only on the own-answer row";
  Frame(qz::KEY_DOWN);
  // A question change shrinks the graph and closes the result.
  Frame(qz::KEY_UP);
  Frame(qz::KEY_UP);
  ASSERT_EQ(Graph()->cursor, 0);
  Frame(qz::KEY_RIGHT);
  EXPECT_FALSE(Graph()->open);
  EXPECT_EQ(Graph()->question, 1);
  EXPECT_EQ(pie->state, (u32)qz::CIRCLE_GRAPH_SHRINK);
  EXPECT_FALSE(Label(4)->shown);
  EXPECT_EQ(Graph()->arrow->state, (u32)qz::ARROW_WAITING);
  Frame(qz::KEY_B);
  ASSERT_TRUE(TopIn(TOP_CURSOR));
  EXPECT_EQ(Work()->common->touchMode, 0u);
  Frame(qz::KEY_B);
  ASSERT_TRUE(Ends());
  EXPECT_EQ(qz::QJL_HeapGetFreeSize(1), free1_);
}

// Answers only before today: the today view is empty (no-answers text, the
// button refuses); the all-time view opens, and switching back to today
// while open shrinks the graph and shows no labels.
TEST_F(ResearchGraphScreen, AllTimeAnswersOpenWhileTodayShowsNone) {
  Answers(0, {2, 2});
  qz::SurveySave_FinishDay(SurveyBlock());
  EnterByKeys();
  EXPECT_EQ(qz::ResearchGraph_QuestionTotal(Graph()), 0u);
  EXPECT_TRUE(Label(7)->shown);
  Frame(qz::KEY_A);
  EXPECT_EQ(Graph()->step, GRAPH_CURSOR) << "nothing to open today";
  Frame(qz::KEY_DOWN);
  ASSERT_EQ(Graph()->cursor, 3) << "the button is skipped too";
  Frame(qz::KEY_RIGHT);
  EXPECT_EQ(Graph()->mode, 1u);
  EXPECT_EQ(qz::ResearchGraph_QuestionTotal(Graph()), 4u);
  EXPECT_FALSE(Label(7)->shown);
  Frame(qz::KEY_UP);
  Frame(qz::KEY_A);
  ASSERT_TRUE(Opened());
  EXPECT_EQ(Graph()->labelCount, 2);
  qz::CircleGraph *allTime = Graph()->graphs[1];
  for (int n = 0; n < 200 && qz::CircleGraph_IsMoving(allTime); n++) Frame();
  Frame(qz::KEY_DOWN);
  Frame(qz::KEY_DOWN);
  ASSERT_EQ(Graph()->cursor, 3) << "from the answer row past the own answer";
  Frame(qz::KEY_LEFT);
  EXPECT_EQ(Graph()->mode, 0u);
  EXPECT_EQ(allTime->state, (u32)qz::CIRCLE_GRAPH_SHRINK);
  EXPECT_TRUE(Label(7)->shown);
  EXPECT_FALSE(Label(4)->shown);
  EXPECT_EQ(Graph()->labelsShown, 0);
  EXPECT_FALSE(qz::ClActor_IsVisible(Graph()->actors[2]));
}

// The play-time question's own answer comes from the hours played: 150
// hours is past the last band.
TEST_F(ResearchGraphScreen, ThePlayTimeQuestionsOwnAnswerFollowsTheHours) {
  void *time = qz::GameData_GetPlayTime(qz::GSYS_GetGameData(&sys_));
  struct Case {
    u32 hours;
    u8 answer;
  } cases[] = {{0, 135}, {9, 135}, {10, 136}, {99, 144}, {150, 145}};
  EnterByKeys(27);
  Frame(qz::KEY_LEFT);
  ASSERT_EQ(Graph()->data.questions[Graph()->question].id, 29);
  for (const Case &c : cases) {
    qz::PlayTime_Init(time);
    qz::updateGameTime(time, c.hours * 3600);
    EXPECT_EQ(qz::ResearchGraph_GetPlayerAnswer(Graph()), c.answer) << c.hours;
  }
}

// By touch: the question area opens a closed result with answers; with
// the result open it only selects the question row; the return button
// leaves in touch mode.
TEST_F(ResearchGraphScreen, TouchingTheQuestionOpensOnlyWhileClosed) {
  Answers(0, {1, 1});
  qz::SurveySave *block = SurveyBlock();
  for (u32 p = 0; p < 3; p++) qz::SurveySave_SetQuestion(block, p, p);
  Start();
  ASSERT_TRUE(TopIn(TOP_TOUCH));
  Frame(0, kResultsX, kResultsY);
  ASSERT_TRUE(GraphIn(GRAPH_TOUCH));
  Frame(0, 100, 20);
  EXPECT_EQ(Graph()->step, 4u) << "opening";
  EXPECT_TRUE(Graph()->byTouch);
  Frame();
  EXPECT_TRUE(qz::BmpOam_ActorGetDrawEnable(Graph()->bmpActors[0])) << "the message shows while the result opens";
  for (int n = 0; n < 400 && !(Graph()->open && Graph()->step == GRAPH_TOUCH); n++) Frame();
  ASSERT_TRUE(Graph()->open);
  EXPECT_FALSE(qz::BmpOam_ActorGetDrawEnable(Graph()->bmpActors[0]));
  EXPECT_TRUE(qz::ResearchGraph_IsPaletteFadeDone(Graph()));
  Frame(0, 180, 100);  // the own-answer row
  ASSERT_TRUE(GraphIn(GRAPH_CURSOR));
  EXPECT_EQ(Graph()->cursor, 2);
  Frame(0, 100, 20);
  EXPECT_EQ(Graph()->cursor, 0);
  EXPECT_EQ(Graph()->step, GRAPH_CURSOR) << "no second open";
  Frame(0, kBackX, kBackY);
  ASSERT_TRUE(TopIn(TOP_TOUCH));
  EXPECT_EQ(Work()->common->touchMode, 1u);
}

// ---------------------------------------------------------------- the graph's swatch, fades and labels

// The kit's answer colours: red id % 32, green id x 7 % 32, blue id x 13 % 32.
u16 KitAnswerColour(u32 id) { return (u16)(id % 32 | (id * 7 % 32) << 5 | (id * 13 % 32) << 10); }

enum : u32 { RADAR_G3_COLOR = 18, RADAR_G3_VTX = 23, RADAR_G3_POLY_ATTR = 28, RADAR_G3_BEGIN = 35, RADAR_G3_QUADS = 1 };

// The one quadrangle of a frame's geometry: its polygon attributes, colour
// and corners; none when the frame drew no quadrangle.
struct RadarSwatch {
  bool drawn = false;
  u32 attr = 0;
  u16 colour = 0;
  std::vector<std::pair<s16, s16>> corners;
};
RadarSwatch RadarSwatchSeen() {
  RadarSwatch out;
  const auto &seen = m2test::G3SeenMessages();
  for (size_t i = 1; i + 5 < seen.size(); i++) {
    if (seen[i].type != RADAR_G3_BEGIN || seen[i].words[0] != RADAR_G3_QUADS) continue;
    EXPECT_FALSE(out.drawn) << "one swatch a frame";
    out.drawn = true;
    if (seen[i - 1].type == RADAR_G3_POLY_ATTR) out.attr = seen[i - 1].words[0];
    if (seen[i + 1].type == RADAR_G3_COLOR) out.colour = (u16)seen[i + 1].words[0];
    for (size_t v = i + 2; v < i + 6; v++)
      if (seen[v].type == RADAR_G3_VTX) out.corners.push_back({(s16)seen[v].words[0], (s16)(seen[v].words[0] >> 16)});
  }
  return out;
}

std::vector<u16> RadarPalette(const u8 *memory, u32 palette) {
  const u16 *c = (const u16 *)memory + palette * 16;
  return std::vector<u16>(c, c + 16);
}
std::vector<u16> RadarBlended(const std::vector<u16> &colours, u8 level, u16 towards) {
  std::vector<u16> out(colours.size());
  qz::BlendColors(colours.data(), out.data(), (u32)colours.size(), level, towards);
  return out;
}

// The swatch is drawn only with a result open, in the shown answer's colour,
// and follows a change of answer in the same frame.
TEST_F(ResearchGraphScreen, TheSwatchTakesTheShownAnswersColour) {
  Answers(3, {5, 3, 2});
  EnterByKeys(3);
  m2test::G3SeenMessages().clear();
  Frame();
  EXPECT_FALSE(RadarSwatchSeen().drawn) << "closed: no swatch";
  Frame(qz::KEY_A);
  ASSERT_TRUE(Opened());
  for (int step = 0; step < 3; step++) {
    SCOPED_TRACE(step);
    m2test::G3SeenMessages().clear();
    Frame(step ? (u32)qz::KEY_RIGHT : 0u);
    const RadarSwatch s = RadarSwatchSeen();
    ASSERT_TRUE(s.drawn);
    const u16 id = Graph()->data.questions[0].answers[Graph()->answer].id;
    const qz::CircleGraph *pie = qz::ResearchGraph_CurrentGraph(Graph());
    EXPECT_EQ(qz::CircleGraph_GetItemId(pie, (u8)step), (u8)id) << "slices in order, largest first";
    EXPECT_EQ(s.colour, KitAnswerColour(id)) << "answer id " << id;
    // Unlit, modulated, not culled, polygon id 0, opaque.
    EXPECT_EQ(s.attr, (3u << 6) | (31u << 16));
    EXPECT_EQ(s.corners, (std::vector<std::pair<s16, s16>>{{-920, 2412}, {-920, 2682}, {-607, 2682}, {-607, 2412}}));
  }
  m2test::G3SeenMessages().clear();
}

// While the result opens, the buttons' sprite palette 0 is dimmed to 10/16
// black and nothing else; the white flash then lifts both lower palettes to
// 7/16 white, and afterwards every colour is its own again.
TEST_F(ResearchGraphScreen, TheOpenDimsTheButtonsThenTheFlashLeavesThePalettesAsTheyWere) {
  Answers(3, {5, 3, 2});
  EnterByKeys(3);
  const std::vector<u16> bg = RadarPalette(s_HW_BG_PLTT, 0), obj = RadarPalette(s_HW_OBJ_PLTT, 0),
                         obj1 = RadarPalette(s_HW_OBJ_PLTT, 1);
  ASSERT_NE(RadarBlended(obj, 10, 0), obj) << "the case needs colours that dim";
  ASSERT_NE(RadarBlended(bg, 7, 0x7FFF), bg) << "and colours that brighten";
  Frame(qz::KEY_A);
  for (int n = 0; n < 10; n++) Frame();
  ASSERT_EQ(Graph()->step, 4u) << "still opening";
  EXPECT_EQ(RadarPalette(s_HW_OBJ_PLTT, 0), RadarBlended(obj, 10, 0));
  EXPECT_EQ(RadarPalette(s_HW_OBJ_PLTT, 1), obj1) << "only palette 0 dims";
  EXPECT_EQ(RadarPalette(s_HW_BG_PLTT, 0), bg);
  bool flashed = false;
  for (int n = 0; n < 400 && !(Graph()->open && Graph()->step == GRAPH_CURSOR); n++) {
    Frame();
    flashed = flashed || (RadarPalette(s_HW_BG_PLTT, 0) == RadarBlended(bg, 7, 0x7FFF) &&
                          RadarPalette(s_HW_OBJ_PLTT, 0) == RadarBlended(obj, 7, 0x7FFF));
  }
  ASSERT_TRUE(Graph()->open);
  EXPECT_TRUE(flashed) << "the flash's top is 7/16 white on both";
  Frame();
  EXPECT_EQ(RadarPalette(s_HW_BG_PLTT, 0), bg);
  EXPECT_EQ(RadarPalette(s_HW_OBJ_PLTT, 0), obj);
  EXPECT_EQ(RadarPalette(s_HW_OBJ_PLTT, 1), obj1);
}

// The level (out of 16) at which colours are the saved ones blended towards
// a colour; -1 when no level gives them.
int RadarBlendLevel(const std::vector<u16> &now, const std::vector<u16> &saved, u16 towards) {
  for (int level = 0; level <= 16; level++)
    if (RadarBlended(saved, (u8)level, towards) == now) return level;
  return -1;
}

// The results button's looks on sprite palette 5: with no answers the
// disabled look fades in to 7/16 grey over 20 frames and holds; once the
// question has answers the enabled look fades back over 30 frames and ends
// on the button's own colours.
TEST_F(ResearchGraphScreen, TheButtonFadesToItsDisabledLookAndBack) {
  Answers(4, {2, 1});
  qz::SurveySave *block = SurveyBlock();
  for (u32 p = 0; p < 3; p++) qz::SurveySave_SetQuestion(block, 3 + p, p);
  std::vector<u16> saved;
  std::vector<int> levels;
  auto record = [&] {
    std::vector<u16> c = RadarPalette(s_HW_OBJ_PLTT, 5);
    c.resize(2);  // the two colours the kit's looks animate
    const int level = RadarBlendLevel(c, saved, 0x4210);
    if (levels.empty() || levels.back() != level) levels.push_back(level);
  };
  Start();
  ASSERT_TRUE(TopIn(TOP_TOUCH));
  Frame(qz::KEY_UP);
  ASSERT_TRUE(TopIn(TOP_CURSOR));
  saved = RadarPalette(s_HW_OBJ_PLTT, 5);
  saved.resize(2);
  ASSERT_NE(RadarBlended(saved, 7, 0x4210), saved) << "the case needs colours that fade";
  Frame(qz::KEY_A);
  for (int n = 0; n < 60 && !(Graph() && Graph()->step == GRAPH_CURSOR); n++) Frame(), record();
  ASSERT_TRUE(GraphIn(GRAPH_CURSOR));
  for (int n = 0; n < 40; n++) Frame(), record();
  EXPECT_EQ(qz::ResearchGraph_QuestionTotal(Graph()), 0u) << "question 3 has no answers";
  EXPECT_EQ(levels, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << "faded in and held";
  EXPECT_TRUE(qz::ResearchGraph_IsPaletteAnimeActive(Graph(), 5));
  levels.clear();
  Frame(qz::KEY_RIGHT);  // to question 4, which has answers
  ASSERT_EQ(qz::ResearchGraph_QuestionTotal(Graph()), 3u);
  record();
  for (int n = 0; n < 40; n++) Frame(), record();
  EXPECT_EQ(levels, (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0})) << "faded back to its own colours";
  EXPECT_FALSE(qz::ResearchGraph_IsPaletteAnimeActive(Graph(), 5));
  EXPECT_FALSE(qz::ResearchGraph_IsPaletteAnimeActive(Graph(), 6)) << "the fade-out ends itself";
}

// Slices under 10 percent get no label, one of exactly 10 does: of 55, 30,
// 10, 3, 1 and 1 percent three labels are placed, smallest first, each on
// its slice's anchor, and the show step ends with the third.
TEST_F(ResearchGraphScreen, SmallSlicesGetNoPercentageLabel) {
  Answers(9, {55, 30, 10, 3, 1, 1});
  EnterByKeys(9);
  ASSERT_EQ(Graph()->data.questions[0].count, 6);
  Frame(qz::KEY_A);
  ASSERT_TRUE(Opened());
  const qz::CircleGraph *pie = qz::ResearchGraph_CurrentGraph(Graph());
  const u8 percents[6] = {55, 30, 10, 3, 1, 1};
  for (u8 k = 0; k < 6; k++) EXPECT_EQ(qz::CircleGraph_GetPercent(pie, k), percents[k]) << "slice " << (int)k;
  ASSERT_EQ(Graph()->labelCount, 3);
  EXPECT_EQ(Graph()->labelsShown, 3);
  for (u8 l = 0; l < 3; l++) {
    const qz::Percentage *p = Graph()->percentages[l];
    ASSERT_NE(p, nullptr);
    const u8 slice = (u8)(2 - l);
    EXPECT_EQ(p->value, percents[slice]) << "label " << (int)l;
    s32 x = 0, y = 0;
    qz::CircleGraph_GetLabelScreenPos(pie, slice, &x, &y);
    EXPECT_EQ(p->x, x) << "label " << (int)l;
    EXPECT_EQ(p->y, y) << "label " << (int)l;
  }
}

// A beacon heard while a result is open adds its answer to the save; the
// screen takes it in only once 240 frames have passed since it opened, by
// the update sequence, and then shows the new total with the new graph.
TEST_F(ResearchGraphScreen, ABeaconsAnswerIsTakenInByTheUpdateAfter240Frames) {
  qz::GameBeaconSys_Create(1);
  qz::GameBeaconSys_SetGameData(qz::GSYS_GetGameData(&sys_));
  qz::GameBeaconSys_SetGameSystem(&sys_);
  Answers(3, {3, 1});
  EnterByKeys(3);
  const u32 opened = Work()->frame;
  Frame(qz::KEY_A);
  ASSERT_TRUE(Opened());
  ASSERT_LT(Work()->frame - opened, 230u) << "the case hears the beacon before 240 frames";
  EXPECT_EQ(qz::ResearchGraph_QuestionTotal(Graph()), 4u);
  qz::CircleGraph *before = qz::ResearchGraph_CurrentGraph(Graph());
  m2kit::GameBeaconRecord r;
  r.receiverMask = (uint8_t)(qz::kEditionId == 23 ? 8 : 4);
  r.trainerId = 501;
  r.name = {0x135};
  r.type = 2;
  r.subject = 25;
  qz::SurveySave_WriteAnswer(r.surveyAnswers, 3, 2);
  const std::vector<uint8_t> bytes = m2kit::GameBeaconBytes(r);
  qz::GameBeacon b;
  std::memcpy(&b, bytes.data(), sizeof b);
  ASSERT_TRUE(qz::GameBeaconSys_Receive(&b));
  EXPECT_EQ(qz::SurveySave_GetTodayCount(SurveyBlock(), 3), 5u) << "counted into the save";
  Frame();
  EXPECT_TRUE(Graph()->newResults);
  EXPECT_EQ(Graph()->step, GRAPH_CURSOR) << "not yet: the 240 frames have not passed";
  m2test::gSounds.clear();
  int waited = 0;
  while (Graph()->step == GRAPH_CURSOR && waited < 300) Frame(), waited++;
  ASSERT_EQ(Graph()->step, 9u) << "the update for keys";
  EXPECT_TRUE(Graph()->updateAllowed || Graph()->updating);
  for (int n = 0; n < 2; n++) Frame();
  EXPECT_TRUE(Graph()->updating);
  EXPECT_TRUE(Label(8)->shown) << "the updating text";
  EXPECT_FALSE(Label(4)->shown) << "no answer line while updating";
  m2test::G3SeenMessages().clear();
  Frame();
  EXPECT_FALSE(RadarSwatchSeen().drawn) << "no swatch while updating";
  ASSERT_TRUE(Opened(400));
  EXPECT_FALSE(Graph()->updating);
  EXPECT_FALSE(Graph()->newResults);
  EXPECT_FALSE(Label(8)->shown);
  EXPECT_TRUE(Played(1899));
  EXPECT_EQ(qz::ResearchGraph_QuestionTotal(Graph()), 5u);
  qz::CircleGraph *now = qz::ResearchGraph_CurrentGraph(Graph());
  EXPECT_NE(now, before) << "the pairs swapped";
  EXPECT_EQ(qz::CircleGraph_GetPercent(now, 0), 60) << "3 and 2 of 5";
  EXPECT_EQ(qz::CircleGraph_GetPercent(now, 1), 40);
  EXPECT_EQ(Graph()->labelCount, 2);
  m2test::G3SeenMessages().clear();
}

}  // namespace
}  // namespace research_radar_test
