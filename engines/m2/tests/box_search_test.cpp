// The box search as the storage box starts it: a child process of the box's
// process manager with the box's work and call parameter. Each criterion
// list opens and picks through keys; the criteria land in the box's work.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/box2.h"
#include "m2/box_search.h"
#include "m2/frame_list.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/voskzuv.h"
#include "m2/vsk.h"
#include "m2/wipe.h"

namespace box_search_test {

constexpr int kFrames = 600;

class BoxSearch : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    using namespace QZ_NS;
    CreatureGameSystemTest::SetUp();
    QJL_TextRndInit(0);  // the renderer the game's start makes
    for (const char *a : {"a/1/1/7", "a/0/0/2", "a/0/2/3", "a/0/8/2", "a/0/9/7", "a/0/1/6"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    m2test::QuietInput();
    GCTX_HIDSetUsingTouch(FALSE);
    QJL_HeapCreateChild(1, BOX2_SYS_HEAP, BOX2_SYS_HEAP_SIZE);
    sys_box_ = (Box2SysWork *)QJL_HeapAlloc(BOX2_SYS_HEAP, sizeof(Box2SysWork), TRUE);
    call_ = (Box2CallParam *)QJL_HeapAlloc(BOX2_SYS_HEAP, sizeof(Box2CallParam), TRUE);
    call_->gameData = GSYS_GetGameData(&sys_);
    call_->mode = BOX2_MODE_ARRANGE;
    sys_box_->param = call_;
    sys_box_->procMgr = QJL_ProcMgrCreate(BOX2_SYS_HEAP);
    // Letter A's eight species and B's seven are caught; C's none.
    VoskZuvSave *index = GameData_GetVoskzuv(call_->gameData);
    for (u32 s = 1; s <= 15; s++) {
      BoxVsk c;
      QVL_CreateVsk(&c, s, 10, 1, 0, 0x100 + s);
      addVskToZuv(index, &c);
    }
    m2test::gSounds.clear();
  }
  void TearDown() override {
    using namespace QZ_NS;
    for (int f = 0; f < kFrames && Running(); f++) Frame(f % 2 ? 0u : (u32)KEY_B);
    QJL_ProcMgrFree(sys_box_->procMgr);
    QJL_HeapFree(call_);
    QJL_HeapFree(sys_box_);
    QJL_HeapDelete(BOX2_SYS_HEAP);
    m2test::QuietInput();
    CreatureGameSystemTest::TearDown();
  }
  // Starts the search as the box's search button does, and waits for its
  // main menu.
  void Open(u32 mode = QZ_NS::BOX2_MODE_ARRANGE) {
    using namespace QZ_NS;
    call_->mode = mode;
    Box2Main_BoxSearchCall(sys_box_);
    ASSERT_TRUE(RunTo(1));
  }
  bool Running() { return sys_box_->procMgr->current || sys_box_->procMgr->callPending; }
  QZ_NS::BoxSearchWork *Work() {
    QZ_NS::QJL_Proc *p = sys_box_->procMgr->current;
    return p && p->seq == 1 ? (QZ_NS::BoxSearchWork *)p->work : nullptr;
  }
  int Step() { return Work() ? Work()->seq : -1; }
  void Frame(u32 keys = 0) {
    using namespace QZ_NS;
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    QJL_ProcMgrUpdate(sys_box_->procMgr);
    QJL_WipeMain();
    QJL_VBlankUpdate();
    m2test::HoldKeys(0);
    GCTX_HIDUpdate();
  }
  bool RunTo(int step) {
    for (int f = 0; f < kFrames; f++) {
      if (Step() == step) return true;
      Frame();
    }
    return Step() == step;
  }
  // A key pressed, then frames until the search waits at `step`.
  bool Press(u32 key, int step) {
    Frame(key);
    return RunTo(step);
  }
  // The list cursor moved down n rows by keys, each move waited out.
  void Down(int n) {
    for (int i = 0; i < n; i++) {
      Frame(QZ_NS::KEY_DOWN);
      for (int f = 0; f < 12; f++) Frame();
    }
  }
  bool Ended() {
    for (int f = 0; f < kFrames && Running(); f++) Frame();
    return !Running();
  }
  std::string Text(QZ_NS::QJL_StrBuf *s) {
    std::string out;
    const u16 *c = QZ_NS::QJL_StrBufGetStringPtr(s);
    for (u32 i = 0; i < QZ_NS::QJL_StrBufGetCharCount(s); i++) out.push_back((char)c[i]);
    return out;
  }
  bool Played(u16 se) {
    return std::find(m2test::gSounds.begin(), m2test::gSounds.end(), se) != m2test::gSounds.end();
  }
  QZ_NS::BoxSearchCriteria &Criteria() { return sys_box_->search; }
  QZ_NS::Box2SysWork *sys_box_ = nullptr;
  QZ_NS::Box2CallParam *call_ = nullptr;
};

TEST_F(BoxSearch, TheTitleNamesTheBoxOnlyInArrangeMode) {
  using namespace QZ_NS;
  const struct {
    u32 mode;
    const char *title;
  } cases[] = {{BOX2_MODE_ARRANGE, "Box Search"}, {BOX2_MODE_DEPOSIT, "Search"}, {BOX2_MODE_WITHDRAW, "Search"},
               {BOX2_MODE_BATTLE_BOX, "Search"}};
  for (const auto &c : cases) {
    Open(c.mode);
    ASSERT_NE(Work(), nullptr);
    EXPECT_EQ(Text(Work()->strings[8]), c.title) << "mode " << c.mode;
    ASSERT_TRUE(Press(KEY_B, -1));
    ASSERT_TRUE(Ended());
  }
}

TEST_F(BoxSearch, StartTurnsTheSearchOnAndLeavesSelectClearsBLeaves) {
  using namespace QZ_NS;
  // START with nothing set still turns the switch on, and leaves.
  Open();
  Frame(KEY_START);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Criteria().enabled, 1);
  // SELECT clears all six criteria and keeps the switch; B leaves as it is.
  Criteria() = {7, 2, 0x21, 4, 9, 2, 1};
  Open();
  ASSERT_TRUE(Press(KEY_SELECT, 1));
  EXPECT_EQ(Criteria().species, 0);
  EXPECT_EQ(Criteria().itemFilter, 0);
  EXPECT_EQ(Criteria().marks, 0);
  EXPECT_EQ(Criteria().nature, 0);
  EXPECT_EQ(Criteria().ability, 0);
  EXPECT_EQ(Criteria().sex, 0);
  EXPECT_EQ(Criteria().enabled, 1);
  Frame(KEY_B);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Criteria().enabled, 1);
}

TEST_F(BoxSearch, GreyLettersRefuseAndRowZeroClearsTheSpecies) {
  using namespace QZ_NS;
  Criteria().species = 3;
  Open();
  ASSERT_TRUE(Press(KEY_A, 4));  // the name button: the letter list
  EXPECT_EQ(Work()->listCount, 27);
  // Letter C (row 3) has no caught species: refused, the list stays.
  Down(3);
  m2test::gSounds.clear();
  Frame(KEY_A);
  for (int f = 0; f < 4; f++) Frame();
  EXPECT_EQ(Step(), 4);
  EXPECT_TRUE(Played(1367));
  EXPECT_EQ(Criteria().species, 3);
  // Row 0 clears the criterion and goes back to the main menu.
  for (int i = 0; i < 3; i++) {
    Frame(KEY_UP);
    for (int f = 0; f < 12; f++) Frame();
  }
  ASSERT_TRUE(Press(KEY_A, 1));
  EXPECT_EQ(Criteria().species, 0);
  EXPECT_EQ(Work()->menuButton, 0);
}

TEST_F(BoxSearch, EightCaughtSpeciesScrollSevenFitOneScreen) {
  using namespace QZ_NS;
  const struct {
    int letterRow;
    u16 listCount, listRows;
    BOOL arrows;
  } cases[] = {{1, 8, 7, TRUE}, {2, 7, 7, FALSE}};
  for (const auto &c : cases) {
    Open();
    ASSERT_TRUE(Press(KEY_A, 4));
    Down(c.letterRow);
    ASSERT_TRUE(Press(KEY_A, 10)) << "letter " << c.letterRow;
    BoxSearchWork *w = Work();
    EXPECT_EQ(w->listCount, c.listCount);
    EXPECT_EQ(w->listRows, c.listRows);
    EXPECT_EQ(box_search::IsActorShown(w, 34), c.arrows);
    EXPECT_EQ(box_search::IsActorShown(w, 21), c.arrows);  // the scroll bar
    // The second species of the letter is chosen; the main menu follows.
    Down(1);
    ASSERT_TRUE(Press(KEY_A, 1));
    EXPECT_EQ(Criteria().species, c.letterRow == 1 ? 2 : 10);
    Frame(KEY_B);
    ASSERT_TRUE(Ended());
  }
}

TEST_F(BoxSearch, LeavingASpeciesListUnchosenReopensItsLetter) {
  using namespace QZ_NS;
  Open();
  ASSERT_TRUE(Press(KEY_A, 4));
  Down(2);
  ASSERT_TRUE(Press(KEY_A, 10));
  ASSERT_TRUE(Press(KEY_B, 4));
  EXPECT_EQ(Work()->letterRow, 2);
  EXPECT_EQ(FrameList_GetSelected(Work()->list), 2u);
  EXPECT_EQ(Criteria().species, 0);
}

TEST_F(BoxSearch, SexAndItemListsCloseAtOnceMarkingsStayOpen) {
  using namespace QZ_NS;
  Open();
  // Sex: the fourth button; its third row (female) closes the list at once.
  Down(0);
  for (int i = 0; i < 3; i++) {
    Frame(KEY_DOWN);
    Frame();
  }
  ASSERT_TRUE(Press(KEY_A, 25));
  Down(2);
  ASSERT_TRUE(Press(KEY_A, 1));
  EXPECT_EQ(Criteria().sex, 2);
  EXPECT_EQ(Work()->menuButton, 3);
  // Held item: the next button down; "without an item" is row 1.
  Frame(KEY_DOWN);
  Frame();
  ASSERT_TRUE(Press(KEY_A, 28));
  Down(1);
  ASSERT_TRUE(Press(KEY_A, 1));
  EXPECT_EQ(Criteria().itemFilter, 1);
  // Markings: A toggles and the list stays; SELECT clears them; B closes.
  Frame(KEY_DOWN);
  Frame();
  ASSERT_TRUE(Press(KEY_A, 31));
  Down(2);
  Frame(KEY_A);
  for (int f = 0; f < 4; f++) Frame();
  EXPECT_EQ(Step(), 31);
  EXPECT_EQ(Criteria().marks, 0x04);
  Frame(KEY_SELECT);
  Frame();
  EXPECT_EQ(Criteria().marks, 0);
  Down(1);
  Frame(KEY_A);
  Frame();
  EXPECT_EQ(Criteria().marks, 0x08);
  ASSERT_TRUE(Press(KEY_B, 1));
  EXPECT_EQ(Criteria().marks, 0x08);
}

TEST_F(BoxSearch, NatureAndAbilityAreWrittenAndKeptAcrossOpenings) {
  using namespace QZ_NS;
  Open();
  Frame(KEY_DOWN);
  Frame();
  ASSERT_TRUE(Press(KEY_A, 13));
  Down(3);
  ASSERT_TRUE(Press(KEY_A, 1));
  EXPECT_EQ(Criteria().nature, 3);
  // Abilities: letter A's second one.
  Frame(KEY_DOWN);
  Frame();
  ASSERT_TRUE(Press(KEY_A, 16));
  Down(1);
  ASSERT_TRUE(Press(KEY_A, 22));
  EXPECT_EQ(Work()->listCount, 3);
  Down(1);
  ASSERT_TRUE(Press(KEY_A, 1));
  EXPECT_EQ(Criteria().ability, 2);
  // Off keeps the criteria; the next opening starts with them.
  for (int i = 0; i < 3; i++) {
    Frame(KEY_RIGHT);
    Frame();
  }
  Frame(KEY_START);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Criteria().enabled, 1);
  EXPECT_EQ(Criteria().nature, 3);
  EXPECT_EQ(Criteria().ability, 2);
}

}  // namespace box_search_test
