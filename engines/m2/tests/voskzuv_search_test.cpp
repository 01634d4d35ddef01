// The index search: the engine over the kit's saved index (1-10 seen, 1-4
// caught) for each criterion, its frames of work, short search members read
// within their lengths; and the search screen run from the index's list
// screen, its loading bar and its hits handed to the list screen.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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
#include "m2/main.h"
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
    param_ = {gd_, Index(), nullptr, 1, 7};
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

} // namespace voskzuv_search_test
