// The index search: the engine over the kit's saved index (1-10 seen, 1-4
// caught) for each criterion, its frames of work, short search members read
// within their lengths; and the search screen run from the index's list
// screen, its loading bar and its hits handed to the list screen.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "battle_game_fixture.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "kit_field_process.h"
#include "kit_voskzuv_search.h"
#include "m2_kit.h"
#include "romfix/romfix.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/cursor_move.h"
#include "m2/frame_list.h"
#include "m2/main.h"
#include "m2/palette_fade.h"
#include "m2/proc.h"
#include "m2/text_rnd.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_search.h"

namespace voskzuv_search_test {

// The screen's answers a case gives in place of the cursor and the lists;
// the loading bar's positions.
struct Script {
  bool on = false;
  std::vector<s32> main, list;
  std::vector<u32> bar;
} gScript;

} // namespace voskzuv_search_test

extern "C" {
s32 __real__ZN3kav20VoskzuvSearchUI_MainEPNS_17VoskzuvSearchWorkE(kav::VoskzuvSearchWork *);
s32 __wrap__ZN3kav20VoskzuvSearchUI_MainEPNS_17VoskzuvSearchWorkE(kav::VoskzuvSearchWork *w) {
  auto &s = voskzuv_search_test::gScript;
  if (!s.on || s.main.empty()) return __real__ZN3kav20VoskzuvSearchUI_MainEPNS_17VoskzuvSearchWorkE(w);
  const s32 a = s.main.front();
  s.main.erase(s.main.begin());
  return a;
}
s32 __real__ZN3kav24VoskzuvSearchUI_ListMainEPNS_17VoskzuvSearchWorkE(kav::VoskzuvSearchWork *);
s32 __wrap__ZN3kav24VoskzuvSearchUI_ListMainEPNS_17VoskzuvSearchWorkE(kav::VoskzuvSearchWork *w) {
  auto &s = voskzuv_search_test::gScript;
  if (!s.on || s.list.empty()) return __real__ZN3kav24VoskzuvSearchUI_ListMainEPNS_17VoskzuvSearchWorkE(w);
  const s32 a = s.list.front();
  s.list.erase(s.list.begin());
  return a;
}
void __real__ZN3kav31VoskzuvSearchObj_MoveLoadingBarEPNS_17VoskzuvSearchWorkEj(kav::VoskzuvSearchWork *, u32);
void __wrap__ZN3kav31VoskzuvSearchObj_MoveLoadingBarEPNS_17VoskzuvSearchWorkEj(kav::VoskzuvSearchWork *w, u32 n) {
  voskzuv_search_test::gScript.bar.push_back(n);
  __real__ZN3kav31VoskzuvSearchObj_MoveLoadingBarEPNS_17VoskzuvSearchWorkEj(w, n);
}
}

namespace voskzuv_search_test {

using namespace QZ_NS;

constexpr u8 N = 255;

void UseIndexFiles() {
  for (const char *a : {"a/2/9/6", "a/0/9/7", "a/0/1/6", "a/1/5/7", "a/0/0/7", "a/0/2/3", "a/0/0/2", "a/0/8/2"}) {
    std::filesystem::create_directories(std::filesystem::path(a).parent_path());
    if (!std::filesystem::exists(a)) std::filesystem::copy_file(m2test::Kit("/game/KXCO/") + a, a);
  }
}

void Mark(u8 *bits, u32 s) { bits[(s - 1) / 8] |= (u8)(1u << ((s - 1) % 8)); }

class VoskzuvSearch : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    m2test::KitFieldTest::UseKitFieldArchives();
    UseIndexFiles();
    gd_ = GSYS_GetGameData(&sys_);
    LoadKitIndex();
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    QJL_HeapCreateChild(1, VOSKZUV_HEAP, VOSKZUV_HEAP_SIZE);
    gScript = {};
  }
  void TearDown() override {
    gScript = {};
    if (mgr_) QJL_ProcMgrFree(mgr_);
    if (QJL_HeapStatusCheck(VOSKZUV_HEAP)) QJL_HeapDelete(VOSKZUV_HEAP);
    GameSystemTest::TearDown();
  }
  VoskZuvSave *Index() { return GameData_GetVoskzuv(gd_); }
  void LoadKitIndex() {
    std::ifstream in(m2test::Kit("/KXCO-voskzuv.bin"), std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(b.size(), sizeof(VoskZuvSave));
    std::memcpy(Index(), b.data(), b.size());
  }
  // The engine to its end as the screen steps it; the frames it took.
  std::vector<u16> Run(const VoskzuvSearchCriteria &c, u32 *frames = nullptr) {
    VoskzuvSearchEngine *e = VoskzuvSearchEngine_Create(Index(), &c, VOSKZUV_HEAP);
    u16 count = 0xFFFF, *list = (u16 *)1;
    u32 n = 1;
    while (!VoskzuvSearchEngine_Step(e, VOSKZUV_HEAP, &count, &list) && n < 1000) n++;
    VoskzuvSearchEngine_Free(e);
    if (frames) *frames = n;
    std::vector<u16> hits;
    if (count == 0) {
      EXPECT_EQ(list, nullptr) << "no hit hands out no list";
    } else {
      hits.assign(list, list + count);
      QJL_HeapFree(list);
    }
    EXPECT_FALSE(HasLeaks()) << "the engine frees all it loaded";
    return hits;
  }
  bool HasLeaks() { return QJL_HeapGetFreeSize(VOSKZUV_HEAP) != free_; }
  GameData *gd_ = nullptr;
  QJL_ProcMgr *mgr_ = nullptr;
  u32 free_ = 0;
};

// Each criterion against the kit's index: species 1-3 have types s and s,
// 4-10 none, 20 types 3 and 7; species s has initial s % 26, colour s - 1 and shape s % 14 (forms' entries
// 652, 653: 13, 12); orders 2-5 are members 6-9, order 2 naming species
// 3's form 1 and two entries that name no species. Species 20 (types 3 and
// 7) is caught in the cases that add it.
TEST_F(VoskzuvSearch, EachCriterionFindsItsSpeciesInTheOrdersOrder) {
  struct Case {
    const char *name;
    VoskzuvSearchCriteria c;
    std::vector<u16> hits;
    bool catch20;
  } cases[] = {
      {"every field unset: the seen ones", {0, 0, N, N, N, N, N}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false},
      {"order 2: caught only, no form-1 entry, no species 0 or 700", {0, 2, N, N, N, N, N}, {4, 3, 2, 1}, false},
      {"order 3", {0, 3, N, N, N, N, N}, {1, 2, 3, 4}, false},
      {"order 4", {0, 4, N, N, N, N, N}, {2, 4, 1, 3}, false},
      {"order 5", {0, 5, N, N, N, N, N}, {4, 3, 2, 1}, false},
      {"a seen but not caught species' type", {0, 0, N, 5, N, N, N}, {}, false},
      {"initial", {0, 0, 7, N, N, N, N}, {7}, false},
      {"first type", {0, 0, N, 3, N, N, N}, {3, 20}, true},
      {"second type alone", {0, 0, N, N, 3, N, N}, {3, 20}, true},
      {"two equal types", {0, 0, N, 3, 3, N, N}, {3}, true},
      {"two types either way round", {0, 0, N, 7, 3, N, N}, {20}, true},
      {"colour", {0, 0, N, N, N, 4, N}, {5}, false},
      {"colour 0", {0, 0, N, N, N, 0, N}, {1}, false},
      {"shape", {0, 0, N, N, N, N, 5}, {5}, false},
      {"no hit", {0, 0, 25, N, N, N, N}, {}, false},
      {"regional order, regional numbers only", {1, 0, N, N, N, N, N}, {1, 2}, false},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    LoadKitIndex();
    if (k.catch20) {
      Mark(Index()->caughtBits, 20);
      Mark(Index()->seenBits[0], 20);
    }
    free_ = QJL_HeapGetFreeSize(VOSKZUV_HEAP);
    EXPECT_EQ(Run(k.c), k.hits);
  }
}

// At most 7 entries a frame: the 649 national entries take 93 frames of
// testing beside opening, loading, collecting and handing out.
TEST_F(VoskzuvSearch, TheNationalOrderTakesItsFramesOfWork) {
  free_ = QJL_HeapGetFreeSize(VOSKZUV_HEAP);
  u32 frames = 0;
  Run({0, 0, N, N, N, N, N}, &frames);
  EXPECT_EQ(frames, 3u + 93u + 1u + 1u + 1u);
}

// The shape of a form follows the chain as many times as the form number,
// stopping at a 0 link; entries past either table read 0.
TEST_F(VoskzuvSearch, ShapesFollowTheFormChainWithinTheTables) {
  const u16 chain[5] = {0, 0, 0, 4, 0};
  const u8 shapes[5] = {9, 1, 2, 3, 7};
  struct Case {
    u32 species, form;
    u16 shapeCount, chainCount;
    u8 shape;
  } cases[] = {
      {3, 0, 5, 5, 3}, {3, 1, 5, 5, 7}, {3, 2, 5, 5, 9},  // 4 links to 0: entry 0
      {3, 1, 5, 3, 0},                                    // the chain ends before entry 3
      {3, 1, 4, 5, 0},                                    // entry 4 past the shapes
      {5, 0, 5, 5, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.species << " form " << c.form);
    EXPECT_EQ(VoskzuvSearchEngine_GetShape(shapes, c.shapeCount, chain, c.chainCount, c.species, c.form), c.shape);
  }
}

// Search members shorter than the species they are asked for: initials of
// species 0-2 and shapes of entries 0-1 only, no form chain. Asked past
// them, the species is no hit; within them, a hit.
TEST_F(VoskzuvSearch, ShortSearchMembersAreReadWithinTheirLengths) {
  std::vector<romfix::Bytes> m(10);
  m[0] = m2kit::LzLiterals({});
  m[1] = m2kit::LzLiterals({0, 1, 2});
  m[2] = m2kit::LzLiterals({0, 1});
  m[4] = m2kit::VoskzuvSearchOrder({{1}, {2}});
  for (u32 i = 5; i < 10; i++) m[i] = m2kit::VoskzuvSearchOrder({{1}, {3}});
  ASSERT_TRUE(romfix::WriteFile("a/0/9/7", romfix::Varc(m)));
  struct Case {
    const char *name;
    VoskzuvSearchCriteria c;
    std::vector<u16> hits;
  } cases[] = {
      {"initial within", {0, 0, 2, N, N, N, N}, {2}},
      {"initial past the table", {0, 0, 3, N, N, N, N}, {}},
      {"shape within", {0, 0, N, N, N, N, 1}, {1}},
      {"shape past the table", {0, 0, N, N, N, N, 3}, {}},
      {"shape 0 is not read past the table", {0, 0, N, N, N, N, 0}, {}},
      {"an order member of two", {0, 3, N, N, N, N, N}, {1, 3}},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    free_ = QJL_HeapGetFreeSize(VOSKZUV_HEAP);
    EXPECT_EQ(Run(k.c), k.hits);
  }
}

// ---------------------------------------------------------------- the screen

class VoskzuvSearchScreen : public VoskzuvSearch {
 protected:
  void Start() {
    QJL_HeapDelete(VOSKZUV_HEAP);
    param_ = {gd_, Index(), GetGameDataPlayerInfo(gd_), 1, 7};
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &VOSKZUV_PROC_FUNCTIONS, &param_);
    QJL_ProcMgrUpdate(mgr_);
  }
  VoskzuvWork *Work() { return mgr_ && mgr_->current ? (VoskzuvWork *)mgr_->current->work : nullptr; }
  // Frames, pressing `key` every eighth, until `done` holds; false when
  // the index ended first or never got there.
  template <class F> bool Until(u32 key, F done) {
    for (int n = 0; n < m2test::kBattleFrames; n++) {
      if (Work() && done()) return true;
      m2test::HoldKeys(n % 8 == 7 ? key : 0u);
      GCTX_HIDUpdate();
      if (!QJL_ProcMgrUpdate(mgr_)) return false;
      QJL_VBlankUpdate();
    }
    return false;
  }
  VoskzuvListParam *ListShown() {
    return Work()->state == 0 && Work()->nextState == 4 ? (VoskzuvListParam *)Work()->subParam : nullptr;
  }
  VoskzuvParam param_{};
};

// From the list screen Start opens the search; the criteria are chosen on
// their pages and the search runs behind the bar's 121 frames; the list
// screen then shows the hits in the order's order, and B there brings the
// whole index back.
TEST_F(VoskzuvSearchScreen, ASearchFromTheListShowsItsHitsAndBReturnsToTheWholeIndex) {
  struct Case {
    const char *name;
    std::vector<s32> main, list;
    std::vector<u16> hits;
  } cases[] = {
      // type row, row 3 of the type list, back; order row, row 2, back; search
      {"type 3, order 2", {2, 0, 5}, {4, 0, 3, 0}, {3}},
      {"order 2 alone", {0, 5}, {3, 0}, {4, 3, 2, 1}},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    LoadKitIndex();
    Start();
    ASSERT_TRUE(Until(0, [&] { return ListShown() != nullptr; }));
    ASSERT_TRUE(Until(KEY_START, [&] { return Work()->state == 0 && Work()->nextState == 8; }));
    gScript.on = true;
    gScript.main = k.main;
    gScript.list = k.list;
    ASSERT_TRUE(Until(0, [&] { return ListShown() != nullptr; }));
    EXPECT_TRUE(gScript.main.empty() && gScript.list.empty()) << "every answer was asked for";
    std::vector<u32> bar(121);
    for (u32 i = 0; i < 121; i++) bar[i] = i;
    EXPECT_EQ(gScript.bar, bar) << "the bar crosses in 121 frames";
    VoskzuvListParam *p = ListShown();
    EXPECT_EQ(p->isSearchResult, 1u);
    EXPECT_EQ(std::vector<u16>(p->list, p->list + p->count), k.hits);
    EXPECT_EQ(Work()->criteria.shape, N);
    gScript = {};
    ASSERT_TRUE(Until(KEY_B, [&] { return ListShown() && ListShown()->isSearchResult == 0; }));
    p = ListShown();
    EXPECT_EQ(std::vector<u16>(p->list, p->list + p->count), (std::vector<u16>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_FALSE(Until(KEY_X, [] { return false; })) << "X closes the index";
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
    QJL_HeapCreateChild(1, VOSKZUV_HEAP, VOSKZUV_HEAP_SIZE);
  }
}

// The screen's own ways out: B and the close key, and a search without a
// hit that returns to the main page with no list.
TEST_F(VoskzuvSearchScreen, BackAndCloseLeaveWithoutAList) {
  struct Case {
    const char *name;
    std::vector<s32> main;
    u32 nextState;  // the index's state once the screen has ended
  } cases[] = {
      {"B", {-2}, 4},
      {"close", {8}, 13},
      {"a type none is caught in, then B", {2, 5, -2}, 4},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    LoadKitIndex();
    Start();
    ASSERT_TRUE(Until(0, [&] { return ListShown() != nullptr; }));
    ASSERT_TRUE(Until(KEY_START, [&] { return Work()->state == 0 && Work()->nextState == 8; }));
    gScript.on = true;
    gScript.main = k.main;
    gScript.list = {6, 0};  // type 5: seen, not caught
    const bool ended = !Until(0, [&] { return ListShown() != nullptr; });
    EXPECT_EQ(ended, k.nextState == 13);
    EXPECT_TRUE(gScript.main.empty());
    if (!ended) {
      EXPECT_EQ(ListShown()->isSearchResult, 0u);
      EXPECT_EQ(ListShown()->count, 10u);
      EXPECT_FALSE(Until(KEY_X, [] { return false; }));
    }
    EXPECT_EQ(param_.exitToField, 1u);
    gScript = {};
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
    QJL_HeapCreateChild(1, VOSKZUV_HEAP, VOSKZUV_HEAP_SIZE);
  }
}

// ---------------------------------------------------------------- the screen by keys and touch

class VoskzuvSearchInput : public VoskzuvSearchScreen {
 protected:
  VoskzuvSearchWork *Search() {
    VoskzuvWork *v = Work();
    if (!v || !v->procMgr || !v->procMgr->current) return nullptr;
    QJL_Proc *p = v->procMgr->current;
    return p->funcs.main == VoskzuvSearch_ProcMain ? (VoskzuvSearchWork *)p->work : nullptr;
  }
  // One frame with `keys` held and the finger at (x, y) or lifted.
  bool Frame(u32 keys = 0, int x = -1, int y = 0) {
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    GCTX_HIDUpdate();
    const bool on = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_VBlankUpdate();
    return on;
  }
  // Frames until the search screen stands at step `seq` with nothing
  // moving; false when it never got there.
  bool UntilStep(u32 seq) {
    for (int n = 0; n < m2test::kBattleFrames; n++) {
      VoskzuvSearchWork *s = Search();
      if (s && (u32)s->seq == seq && s->frameMoveLeft == 0 && !PaletteFade_GetActiveMask(s->fade)) return true;
      if (!Frame()) return false;
    }
    return false;
  }
  // A key pressed, then released for the frames a list row's move takes.
  void Press(u32 key) {
    Frame(key);
    for (int i = 0; i < 16; i++) Frame();
  }
  void Tap(int x, int y) {
    Frame(0, x, y);
    Frame();
  }
  // Into the search screen's main page from the list screen.
  void OpenSearch() {
    LoadKitIndex();
    Start();
    ASSERT_TRUE(Until(0, [&] { return ListShown() != nullptr; }));
    ASSERT_TRUE(Until(KEY_START, [&] { return Work()->state == 0 && Work()->nextState == 8; }));
    ASSERT_TRUE(UntilStep(VOSKZUV_SEARCH_SEQ_MAIN));
  }
  // The palette of the main page's area at cell (x, y) of frame 0.
  static u32 PaletteAt(u32 x, u32 y) {
    const u16 *screen = QJL_BGSysIsScrHeapExists(0);
    return screen ? screen[y * 32 + x] >> 12 : 99;
  }
  static bool Shown(VoskzuvSearchWork *s, u32 a) { return s->actors[a] && ClActor_IsVisible(s->actors[a]); }
  static std::pair<s16, s16> At(VoskzuvSearchWork *s, u32 a, u16 surface = 0) {
    s16 x = -1, y = -1;
    if (s->actors[a]) ClActor_GetSurfacePos(s->actors[a], &x, &y, surface);
    return {x, y};
  }
  static u32 Seq(VoskzuvSearchWork *s, u32 a) { return s->actors[a] ? ClActor_GetSequence(s->actors[a]) : 999; }
  void TearDown() override {
    m2test::TouchAt(-1, 0);
    VoskzuvSearchScreen::TearDown();
  }
};

// The case by keys alone: Down twice and A open the type page, the
// list's fourth row is type 3; Up twice and A open the order page, its third
// row is order 2; Start searches behind the 121-frame bar and the loading
// picture; the list screen shows the caught species of type 3 in order 2's
// order, and B there brings back the whole index.
TEST_F(VoskzuvSearchInput, TypeAndOrderChosenByKeysFindTheirSpecies) {
  OpenSearch();
  VoskzuvSearchWork *s = Search();
  EXPECT_EQ(CursorMove_GetPos(s->cursor), 0u);
  EXPECT_EQ(PaletteAt(0, 0), 3u) << "the cursor's look on the order row";
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  EXPECT_EQ(CursorMove_GetPos(s->cursor), 2u);
  EXPECT_EQ(PaletteAt(0, 0), 1u);
  EXPECT_EQ(PaletteAt(0, 8), 3u);
  Press(KEY_A);
  ASSERT_TRUE(UntilStep(VOSKZUV_SEARCH_SEQ_TYPE));
  ASSERT_NE(s->list, nullptr);
  EXPECT_EQ(s->list->count, 17u);
  EXPECT_EQ(Seq(s, 6), 18u) << "page up is grey on the first item";
  EXPECT_EQ(Seq(s, 5), 5u);
  EXPECT_EQ(At(s, 0), (std::pair<s16, s16>{252, 12})) << "the knob";
  for (int i = 0; i < 3; i++) {
    Press(KEY_DOWN);
    ASSERT_TRUE(UntilStep(VOSKZUV_SEARCH_SEQ_TYPE));
  }
  Press(KEY_A);
  EXPECT_EQ(Work()->criteria.type1, 3u);
  EXPECT_TRUE(Shown(s, 9));
  EXPECT_EQ(At(s, 9), (std::pair<s16, s16>{140, 3 * 24 + 12})) << "the mark on the chosen row";
  Press(KEY_B);
  ASSERT_TRUE(UntilStep(VOSKZUV_SEARCH_SEQ_MAIN));
  EXPECT_EQ(s->list, nullptr);
  EXPECT_EQ(CursorMove_GetPos(s->cursor), 2u) << "the main page comes back on the type row";
  Press(KEY_UP);
  Press(KEY_UP);
  Press(KEY_A);
  ASSERT_TRUE(UntilStep(VOSKZUV_SEARCH_SEQ_ORDER));
  for (int i = 0; i < 2; i++) {
    Press(KEY_DOWN);
    ASSERT_TRUE(UntilStep(VOSKZUV_SEARCH_SEQ_ORDER));
  }
  Press(KEY_A);
  EXPECT_EQ(Work()->criteria.order, 2u);
  Press(KEY_B);
  ASSERT_TRUE(UntilStep(VOSKZUV_SEARCH_SEQ_MAIN));

  Press(KEY_START);
  ASSERT_TRUE(Until(0, [&] { return Search() && s->seq == (s32)VOSKZUV_SEARCH_SEQ_SEARCH && s->frameCount > 2; }));
  const u16 *sub = QJL_BGSysIsScrHeapExists(1);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub[17 * 32] & 0x3FF, 2u) << "the loading picture";
  EXPECT_EQ(sub[22 * 32 + 31] & 0x3FF, 2u);
  EXPECT_EQ(Seq(s, 2), 15u) << "the back button is grey";
  EXPECT_EQ(Seq(s, 3), 14u);
  EXPECT_EQ(Seq(s, 4), 21u);
  const QJL_Bitmap *message = BmpWin_GetBitmap(s->windows[15].window);
  EXPECT_EQ(message->pixels[0], 0x66) << "the message window is filled with colour 6";
  ASSERT_TRUE(Until(0, [&] { return Search() && s->seq == (s32)VOSKZUV_SEARCH_SEQ_RESULT; }));
  EXPECT_EQ(At(s, 8), (std::pair<s16, s16>{8 + 2 * 120, 168})) << "the bar's last place";
  std::vector<u32> bar(121);
  for (u32 i = 0; i < 121; i++) bar[i] = i;
  EXPECT_EQ(gScript.bar, bar);
  ASSERT_TRUE(Until(0, [&] { return ListShown() != nullptr; }));
  VoskzuvListParam *p = ListShown();
  EXPECT_EQ(p->isSearchResult, 1u);
  EXPECT_EQ(std::vector<u16>(p->list, p->list + p->count), (std::vector<u16>{3}));
  ASSERT_TRUE(Until(KEY_B, [&] { return ListShown() && ListShown()->isSearchResult == 0; }));
  p = ListShown();
  EXPECT_EQ(std::vector<u16>(p->list, p->list + p->count), (std::vector<u16>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// By touch: a row of the main page opens its list, a tapped row chooses its
// item and a second tap on it clears it; two types then a third keep the
// last two with both marks; touching the shortcut button leaves the cursor
// where it was.
TEST_F(VoskzuvSearchInput, TouchOpensPagesChoosesRowsAndKeepsTheCursor) {
  OpenSearch();
  VoskzuvSearchWork *s = Search();
  Press(KEY_DOWN);
  Tap(200, 180);  // the shortcut button
  EXPECT_EQ(CursorMove_GetPos(s->cursor), 1u) << "the cursor stays on the initial row";
  ASSERT_TRUE(UntilStep(VOSKZUV_SEARCH_SEQ_MAIN));
  Tap(50, 2 * 32 + 10);  // the type row
  ASSERT_TRUE(UntilStep(VOSKZUV_SEARCH_SEQ_TYPE));
  struct Step {
    int row;
    u8 type1, type2;
  } steps[] = {{1, 1, N}, {4, 1, 4}, {6, 4, 6}, {6, 4, N}, {4, N, N}};
  for (const Step &k : steps) {
    SCOPED_TRACE(testing::Message() << "row " << k.row);
    Tap(50, 24 * k.row + 10);
    ASSERT_TRUE(UntilStep(VOSKZUV_SEARCH_SEQ_TYPE));
    EXPECT_EQ(Work()->criteria.type1, k.type1);
    EXPECT_EQ(Work()->criteria.type2, k.type2);
    EXPECT_EQ(Shown(s, 9), k.type1 != N);
    if (k.type1 != N) {
      EXPECT_EQ(At(s, 9).second, 24 * k.type1 + 12);
    }
    EXPECT_EQ(Shown(s, 10), k.type2 != N);
  }
  Tap(240, 180);  // back
  ASSERT_TRUE(UntilStep(VOSKZUV_SEARCH_SEQ_MAIN));
  Tap(50, 4 * 32 + 10);  // the shape row
  ASSERT_TRUE(UntilStep(VOSKZUV_SEARCH_SEQ_SHAPE));
  EXPECT_TRUE(Shown(s, 15) && Shown(s, 18)) << "the first four shapes' icons";
  EXPECT_EQ(At(s, 16), (std::pair<s16, s16>{204, 40 + 20}));
  Tap(50, 40 * 2 + 10);
  ASSERT_TRUE(UntilStep(VOSKZUV_SEARCH_SEQ_SHAPE));
  EXPECT_EQ(Work()->criteria.shape, 2u) << "held as its row while the screen runs";
  EXPECT_TRUE(Shown(s, 7));
  EXPECT_EQ(At(s, 7), (std::pair<s16, s16>{64, 104}));
  EXPECT_EQ(At(s, 9), (std::pair<s16, s16>{140, 40 * 2 + 20}));
  Tap(240, 180);
  ASSERT_TRUE(UntilStep(VOSKZUV_SEARCH_SEQ_MAIN));
  EXPECT_EQ(At(s, 7), (std::pair<s16, s16>{192, 116})) << "the chosen shape on the main page";
  Press(KEY_B);
  ASSERT_TRUE(Until(0, [&] { return ListShown() != nullptr; }));
  EXPECT_EQ(Work()->criteria.shape, 11u) << "row 2 is shape 11 outside the screen";
}

// The touch bar slides in with its buttons and frames 4 and 7 in six frames
// of 8 pixels. A search without a hit shows the not-found text over the
// loading picture for 90 frames, then the main page again with the buttons
// back.
TEST_F(VoskzuvSearchInput, NoHitWaitsThenReturnsToTheMainPage) {
  LoadKitIndex();
  Start();
  ASSERT_TRUE(Until(0, [&] { return ListShown() != nullptr; }));
  ASSERT_TRUE(Until(KEY_START, [&] { return Search() && Search()->seq == (s32)VOSKZUV_SEARCH_SEQ_MAIN; }));
  VoskzuvSearchWork *s = Search();
  EXPECT_EQ(At(s, 2).second, 180 + 48) << "the buttons wait below the screen";
  u32 slide = 0;
  while (s->frameMoveLeft != 0 && slide < 20) Frame(), slide++;
  EXPECT_EQ(slide, 6u);
  EXPECT_EQ(At(s, 2).second, 180);
  EXPECT_EQ(At(s, 4).second, 180);
  ASSERT_TRUE(UntilStep(VOSKZUV_SEARCH_SEQ_MAIN));
  Work()->criteria.initial = 25;
  Press(KEY_START);
  ASSERT_TRUE(Until(0, [&] { return Search() && s->seq == (s32)VOSKZUV_SEARCH_SEQ_RESULT; }));
  EXPECT_EQ(s->param->list, nullptr);
  u32 frames = 0;
  while (Search() && s->seq == (s32)VOSKZUV_SEARCH_SEQ_RESULT && frames < 200) Frame(), frames++;
  EXPECT_EQ(frames, 91u);
  EXPECT_EQ(s->seq, (s32)VOSKZUV_SEARCH_SEQ_MAIN);
  EXPECT_FALSE(Shown(s, 8)) << "the bar goes";
  EXPECT_EQ(Seq(s, 2), 1u);
  EXPECT_EQ(Seq(s, 3), 0u);
  EXPECT_EQ(Seq(s, 4), 6u);
  const u16 *sub = QJL_BGSysIsScrHeapExists(1);
  EXPECT_EQ(sub[17 * 32] & 0x3FF, 0u) << "the loading picture goes";
}

} // namespace voskzuv_search_test
