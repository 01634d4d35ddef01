// The summary screen: its status icon, the pages a caller's list flags,
// which pages turn and which creatures show (bounded where no page or
// creature qualifies), what the info and skills pages draw from a record
// and the page buttons' press, through the application's own steps.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "f/application.h"
#include "f/bg_config.h"
#include "f/contest_effect.h"
#include "f/message_bank.h"
#include "f/move_table.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/species_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sys_task.h"
#include "f/sound_system.h"
#include "f/string.h"
#include "f/system.h"
#include "f/trainer_memo.h"
#include "f/voskel.h"
#include "f/voskel_summary.h"
#include "f/voskel_summary_screen.h"
#include "f/sprite_system.h"
#include "f/voskel_sprite.h"
#include "qvssnd/qvssnd_testing.h"
#include "romfix/fmsgfix.h"

#include "g3_seen.h"
#include "voskel_fixture.h"

using namespace QZ_NS;

namespace ftest {
// The met text of each memo the screen printed, as the memo builds it.
std::vector<std::vector<u16>> gMemoMetTexts;
}  // namespace ftest

extern "C" void __real__ZN3kov16PrintTrainerMemoEPNS_6WindowEPNS_6VoskelEi(Window *, Voskel *, BOOL);
extern "C" void __wrap__ZN3kov16PrintTrainerMemoEPNS_6WindowEPNS_6VoskelEi(Window *window, Voskel *zuz, BOOL isOwn) {
  TrainerMemo *memo = TrainerMemo_New(zuz, isOwn, HEAP_SUMMARY);
  const String *met = memo->lines[1].text;
  ftest::gMemoMetTexts.push_back(met ? std::vector<u16>(met->data, met->data + met->size) : std::vector<u16>{});
  TrainerMemo_Free(memo);
  __real__ZN3kov16PrintTrainerMemoEPNS_6WindowEPNS_6VoskelEi(window, zuz, isOwn);
}


namespace f_storage_box_test {
extern std::vector<u16> gEffects;  // every sound effect started
}  // namespace f_storage_box_test

namespace f_summary_screen_test {

class SummaryStatusIcon : public ftest::VoskelTest {};

TEST_F(SummaryStatusIcon, FaintingThenPoisonSleepBurnFreezeParalysisInThatOrder) {
  struct Case {
    u16 hp;
    u32 status;
    u32 icon;
  } kCases[] = {
      {0, 0, SUMMARY_STATUS_ICON_FAINTED},
      {0, 0x8, SUMMARY_STATUS_ICON_FAINTED},
      {5, 0, SUMMARY_STATUS_ICON_NONE},
      {5, 0x8, SUMMARY_STATUS_ICON_POISONED},
      {5, 0x80, SUMMARY_STATUS_ICON_POISONED},
      {5, 0x80 | 0xF00, SUMMARY_STATUS_ICON_POISONED},
      {5, 0x1, SUMMARY_STATUS_ICON_ASLEEP},
      {5, 0x7, SUMMARY_STATUS_ICON_ASLEEP},
      {5, 0x2 | 0x8, SUMMARY_STATUS_ICON_POISONED},
      {5, 0x10, SUMMARY_STATUS_ICON_BURNED},
      {5, 0x4 | 0x10, SUMMARY_STATUS_ICON_ASLEEP},
      {5, 0x20, SUMMARY_STATUS_ICON_FROZEN},
      {5, 0x10 | 0x20, SUMMARY_STATUS_ICON_BURNED},
      {5, 0x40, SUMMARY_STATUS_ICON_PARALYSED},
      {5, 0x20 | 0x40, SUMMARY_STATUS_ICON_FROZEN},
      {5, 0x300, SUMMARY_STATUS_ICON_NONE},
  };
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 20);
  for (const Case &c : kCases) {
    Set(&z, VOSKEL_VALUE_CURRENT_HP, c.hp);
    Set(&z, VOSKEL_VALUE_STATUS, c.status);
    EXPECT_EQ(VoskelSummaryScreen_StatusIconAnimIdx(&z), c.icon) << "HP " << c.hp << ", status " << c.status;
  }
  EXPECT_EQ(VoskelSummaryScreen_StatusIconChar(), 64u);
  EXPECT_EQ(VoskelSummaryScreen_StatusIconPltt(), 65u);
  EXPECT_EQ(VoskelSummaryScreen_StatusIconCell(), 63u);
  EXPECT_EQ(VoskelSummaryScreen_StatusIconAnim(), 62u);
}

TEST_F(SummaryStatusIcon, APageListFlagsAtMostEightPagesUpToItsEndMark) {
  struct Case {
    std::vector<u8> list;
    u8 flags;
  } cases[] = {
      {{0, 1, 2, 3, 4, 5, 6, 7}, 0xFF},
      {{3, 5, 8, 0, 0, 0, 0, 0}, 0x28},
      {{8, 1, 2, 3, 4, 5, 6, 7}, 0x00},
      {{1, 0xFF, 9, 7, 8, 0, 0, 0}, 0x82},  // entries past the pages set nothing
  };
  for (const Case &c : cases) {
    VoskelSummary s = {};
    s.pageFlags = 0x55;
    VoskelSummaryScreen_FlagVisiblePages(&s, c.list.data());
    EXPECT_EQ(s.pageFlags, c.flags);
  }
}

// The screen over a list of party records, run frame by frame through the
// application manager with keys and touches as a caller's would.
class SummaryScreen : public ftest::VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    for (u32 archive : {14u, 19u, 27u, 39u, 147u}) UseKitFile(PathOf(archive).c_str());
    for (const char *list : fkit::kSummaryResourceLists) UseKitFile(list);
    UseKitFile("data/sprite/default_anim.bin");
    tasks_.assign(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS), 0);
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks_.data());
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitFile(fkit::kSoundArchivePath);
    SoundSystem_Init(&cry_, &options_);
    ftest::gMemoMetTexts.clear();
  }
  void TearDown() override {
    if (manager_) Finish(PAD_BUTTON_B);
    gSystem.mainTaskMgr = nullptr;
    qvssndtest::UseDriver();
    VoskelTest::TearDown();
  }
  std::vector<u8> tasks_;
  TislouthCry cry_ = {};
  Options options_ = 0;
  // The list: creature i of species[i] (0 an empty entry, kEgg an egg).
  static constexpr u32 kEgg = 0xFFFF;
  void List(const std::vector<u32> &species) {
    zuz_.assign(species.size(), Voskel{});
    for (size_t i = 0; i < species.size(); i++) {
      if (species[i] == 0) {
        Voskel_Init(&zuz_[i]);
        continue;
      }
      Make(&zuz_[i], species[i] == kEgg ? fkit::kSpeciesMixed : species[i], 20, 0x00A0B0C0 + (u32)i);
      if (species[i] == kEgg) Set<u8>(&zuz_[i], VOSKEL_VALUE_IS_EGG, 1);
    }
  }
  void Open(u8 mode, u8 pageFlags, u32 showContest = 1, u8 index = 0) {
    args_ = {};
    args_.zuzData = zuz_.data();
    args_.dataType = SUMMARY_DATA_PARTY_RECORDS;
    args_.mode = mode;
    args_.zuzMax = (u8)zuz_.size();
    args_.zuzIndex = index;
    args_.pageFlags = pageFlags;
    args_.showContest = showContest;
    manager_ = ApplicationManager_New(&gVoskelSummaryScreenApp, &args_, 0);
    for (u32 f = 0; f < 60 && !Screen(); f++) Frame(0);
    ASSERT_NE(Screen(), nullptr);
  }
  VoskelSummaryScreen *Screen() {
    return manager_ && manager_->state == 2 ? (VoskelSummaryScreen *)manager_->data : nullptr;
  }
  u32 State() const { return (u32)manager_->subState; }
  // One frame with these keys newly pressed (and repeated).
  bool Frame(u32 keys) {
    gSystem.pressedKeys = gSystem.repeatKeys = gSystem.heldKeys = keys;
    gSystem.touchX = touch_.x, gSystem.touchY = touch_.y;
    gSystem.touchHeld = touch_.on, gSystem.touchPressed = touch_.on && touch_.fresh;
    touch_.fresh = false;
    const bool ended = ApplicationManager_Exec(manager_);
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    ExecScreenFade();
    gSystem.pressedKeys = gSystem.repeatKeys = gSystem.heldKeys = 0;
    gSystem.touchHeld = gSystem.touchPressed = 0;
    return ended;
  }
  // A finger down at (x, y) from the next frame, or lifted.
  void Touch(u16 x, u16 y) { touch_ = {true, true, x, y}; }
  void Lift() { touch_ = {}; }
  // Keys once the main input waits, then a frame without.
  void Key(u32 keys) {
    for (u32 f = 0; f < 60 && State() != SUMMARY_STATE_MAIN_INPUT; f++) Frame(0);
    ASSERT_EQ(State(), SUMMARY_STATE_MAIN_INPUT);
    Frame(keys);
    Frame(0);
  }
  // Frames until the screen has ended; whether it did.
  bool Finish(u32 keys = 0) {
    bool ended = false;
    for (u32 f = 0; f < 120 && !ended; f++) ended = Frame(f % 2 ? keys : 0);
    if (ended) ApplicationManager_Free(manager_), manager_ = nullptr;
    return ended;
  }
  u16 PageScreen() { return ((u16 *)Bg_GetTilemapBuffer(Screen()->bgConfig, SUMMARY_LAYER_PAGE))[0]; }

  struct {
    bool on, fresh;
    u16 x, y;
  } touch_ = {};
  std::vector<Voskel> zuz_;
  VoskelSummary args_ = {};
  ApplicationManager *manager_ = nullptr;
};

TEST_F(SummaryScreen, PagesTurnOverTheSetBitsAndAnEggShowsOnlyTheMemoAndExit) {
  List({fkit::kSpeciesMixed, kEgg});
  ASSERT_NO_FATAL_FAILURE(Open(SUMMARY_MODE_VIEW, 0xFF));
  const u8 right[] = {1, 2, 3, 4, 5, 6, 7, 0};
  EXPECT_EQ(Screen()->page, SUMMARY_PAGE_INFO);
  EXPECT_EQ(PageScreen(), fkit::kSummaryScreenEntry(3));
  for (u8 page : right) {
    Key(PAD_KEY_RIGHT);
    EXPECT_EQ(Screen()->page, page);
    EXPECT_EQ(PageScreen(), fkit::kSummaryScreenEntry(3 + page)) << "page " << +page << "'s member";
  }
  Key(PAD_KEY_LEFT);
  EXPECT_EQ(Screen()->page, SUMMARY_PAGE_EXIT) << "left from the first wraps to the last";
  Key(PAD_KEY_DOWN);
  EXPECT_EQ(args_.zuzIndex, 1) << "on the exit page the egg is shown";
  EXPECT_TRUE(Screen()->creature.isEgg);
  for (u8 page : {SUMMARY_PAGE_MEMO, SUMMARY_PAGE_EXIT, SUMMARY_PAGE_MEMO}) {
    Key(PAD_KEY_RIGHT);
    EXPECT_EQ(Screen()->page, page);
  }
  Key(PAD_KEY_UP);
  EXPECT_EQ(args_.zuzIndex, 0);
  EXPECT_FALSE(Screen()->creature.isEgg);
  Key(PAD_BUTTON_B);
  EXPECT_TRUE(Finish());
  EXPECT_EQ(args_.closedByExit, 1);
  EXPECT_EQ(args_.zuzIndex, 0);
}

// The page turn never runs past one round: a list with only the end mark,
// an egg whose flags lack the memo and exit pages; a first page without
// its bit starts on the first set one, else on the exit page.
TEST_F(SummaryScreen, NoReachablePageLeavesThePageAndTheFirstPageFallsBack) {
  struct Case {
    bool egg;
    u8 mode, flags, first;
  } cases[] = {
      {false, SUMMARY_MODE_VIEW, 0x00, SUMMARY_PAGE_EXIT},
      {true, SUMMARY_MODE_VIEW, 0x7D, SUMMARY_PAGE_EXIT},
      {false, SUMMARY_MODE_VIEW, 0x04, SUMMARY_PAGE_SKILLS},
      {false, SUMMARY_MODE_CHOOSE_FEEDING, 0x12, SUMMARY_PAGE_CONDITION},
      {false, SUMMARY_MODE_VIEW_ONLY, 0x30, SUMMARY_PAGE_CONDITION},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(+c.flags);
    List({c.egg ? kEgg : fkit::kSpeciesMixed});
    ASSERT_NO_FATAL_FAILURE(Open(c.mode, c.flags));
    EXPECT_EQ(Screen()->page, c.first);
    Key(PAD_KEY_RIGHT);
    Key(PAD_KEY_LEFT);
    EXPECT_EQ(Screen()->page, c.first) << "right and left, or nothing else to turn to";
    EXPECT_TRUE(Finish(PAD_BUTTON_B));
  }
}

// Without the contest hall the condition, contest moves and ribbons pages
// leave the caller's flags and the reduced buttons show; up and down skip
// empty entries, and eggs off the memo and exit pages; one entry stays.
TEST_F(SummaryScreen, TheContestPagesNeedTheHallAndCreaturesSkipEmptiesAndEggs) {
  List({fkit::kSpeciesMixed, 0, kEgg, fkit::kSpeciesMale});
  ASSERT_NO_FATAL_FAILURE(Open(SUMMARY_MODE_VIEW, 0xFF, 0));
  EXPECT_EQ(args_.pageFlags, 0x8F);
  EXPECT_EQ(Screen()->subscreenType, 1);
  EXPECT_EQ(Bg_GetXOffset(Screen()->bgConfig, SUMMARY_LAYER_BUTTONS), 4);
  Key(PAD_KEY_DOWN);
  EXPECT_EQ(args_.zuzIndex, 3);
  EXPECT_EQ(Screen()->creature.species, fkit::kSpeciesMale);
  Key(PAD_KEY_DOWN);
  EXPECT_EQ(args_.zuzIndex, 3) << "nothing below";
  Key(PAD_KEY_UP);
  EXPECT_EQ(args_.zuzIndex, 0);
  EXPECT_TRUE(Finish(PAD_BUTTON_B));
  List({fkit::kSpeciesMixed});
  ASSERT_NO_FATAL_FAILURE(Open(SUMMARY_MODE_VIEW, 0xFF));
  EXPECT_EQ(Screen()->subscreenType, 0);
  Key(PAD_KEY_DOWN);
  Key(PAD_KEY_UP);
  EXPECT_EQ(args_.zuzIndex, 0);
  EXPECT_TRUE(Finish(PAD_BUTTON_B));
}

// The info page's experience bar: 1 point into the level fills a pixel,
// level 100 none; the skills page's health bar by its colour class.
TEST_F(SummaryScreen, TheBarsFillTheirCellsByTheRecord) {
  List({fkit::kSpeciesMixed, fkit::kSpeciesMixed, fkit::kSpeciesMixed});
  const u32 base = Voskel_GetSpeciesBaseExpAt(fkit::kSpeciesMixed, 20);
  Set<u32>(&zuz_[0], VOSKEL_VALUE_EXPERIENCE, base + 1);
  Set<u8>(&zuz_[1], VOSKEL_VALUE_LEVEL, 100);
  Set<u16>(&zuz_[2], VOSKEL_VALUE_CURRENT_HP, 1);
  ASSERT_NO_FATAL_FAILURE(Open(SUMMARY_MODE_VIEW, 0xFF));
  auto cell = [&](u8 x, u8 y) { return ((u16 *)Bg_GetTilemapBuffer(Screen()->bgConfig, SUMMARY_LAYER_PAGE))[y * 32 + x]; };
  EXPECT_EQ(VoskelSummaryScreen_ExpBarPixels(&Screen()->creature), 1u);
  EXPECT_EQ(cell(23, 23), 173) << "one pixel";
  EXPECT_EQ(cell(24, 23), 172);
  Key(PAD_KEY_DOWN);
  EXPECT_EQ(VoskelSummaryScreen_ExpBarPixels(&Screen()->creature), 0u);
  EXPECT_EQ(cell(23, 23), 172) << "level 100";
  Key(PAD_KEY_RIGHT);
  Key(PAD_KEY_RIGHT);
  ASSERT_EQ(Screen()->page, SUMMARY_PAGE_SKILLS);
  EXPECT_EQ(cell(29, 6), 0xA0C0 + 8) << "full";
  Key(PAD_KEY_DOWN);
  EXPECT_EQ(cell(24, 6), 0xA100 + 1) << "red, the one pixel of 1 HP";
  EXPECT_EQ(cell(25, 6), 0xA100);
  EXPECT_TRUE(Finish(PAD_BUTTON_B));
}

// A record's values used as indexes read as none past their tables: moves
// past the last, an item past the items' data; the memo and the moves page
// draw over them.
TEST_F(SummaryScreen, ValuesPastTheirTablesReadAsNone) {
  List({fkit::kSpeciesMixed});
  Set<u16>(&zuz_[0], VOSKEL_VALUE_MOVE1, 468);
  Set<u16>(&zuz_[0], VOSKEL_VALUE_MOVE2, 0xFFFF);
  Set<u16>(&zuz_[0], VOSKEL_VALUE_MOVE3, 33);
  Set<u16>(&zuz_[0], VOSKEL_VALUE_HELD_ITEM, 468);
  ASSERT_NO_FATAL_FAILURE(Open(SUMMARY_MODE_VIEW, 0xFF));
  const SummaryCreature &c = Screen()->creature;
  EXPECT_EQ(c.moves[0], 0);
  EXPECT_EQ(c.moves[1], 0);
  EXPECT_EQ(c.moves[2], 33);
  EXPECT_EQ(c.maxPp[0], 0);
  EXPECT_EQ(c.heldItem, 0);
  for (u32 page = 1; page <= SUMMARY_PAGE_BATTLE_MOVES; page++) Key(PAD_KEY_RIGHT);
  EXPECT_EQ(Screen()->page, SUMMARY_PAGE_BATTLE_MOVES);
  EXPECT_EQ(::ftest::gMemoMetTexts.size(), 1u) << "the memo page drawn on the way";
  EXPECT_TRUE(Finish(PAD_BUTTON_B));
}

// The exit page's button: pressed, drawn pressed, the page taken; held off
// its art it is let go and the exit ends the screen.
TEST_F(SummaryScreen, TheExitButtonPressedClosesTheScreen) {
  List({fkit::kSpeciesMixed});
  ASSERT_NO_FATAL_FAILURE(Open(SUMMARY_MODE_VIEW, 0xFF));
  for (u32 f = 0; f < 60 && State() != SUMMARY_STATE_MAIN_INPUT; f++) Frame(0);
  const u8 x = fkit::kSummaryButtonX(7), y = fkit::kSummaryButtonY(7);
  Touch((u16)(x * 8 + 20), (u16)(y * 8 + 20));
  Frame(0);
  Frame(0);
  EXPECT_EQ(State(), SUMMARY_STATE_BUTTON_PRESS);
  EXPECT_EQ(Screen()->page, SUMMARY_PAGE_EXIT);
  EXPECT_EQ(Screen()->exitRequested, 1);
  const u16 pressed = ((u16 *)Bg_GetTilemapBuffer(Screen()->bgConfig, SUMMARY_LAYER_BUTTONS))[y * 32 + x] & 0x3FF;
  EXPECT_EQ(pressed, 30 + 15 * 1 + 150 * 3 + 5 * 2);
  Frame(0);
  Frame(0);
  Frame(0);
  EXPECT_EQ(State(), SUMMARY_STATE_BUTTON_PRESS) << "held on its art";
  Lift();
  EXPECT_TRUE(Finish());
  EXPECT_EQ(args_.closedByExit, 1);
}

}  // namespace f_summary_screen_test

namespace f_summary_screen_test {

// The screen over one creature with the moves 1, 292 (a hidden-machine
// move), 3 and an empty fourth slot, waiting in `state`.
class SummaryMoves : public SummaryScreen {
 protected:
  void OpenMoves(u8 mode, u16 moveToLearn, u32 state) {
    List({fkit::kSpeciesMixed});
    const u16 moves[SUMMARY_MOVES] = {1, 292, 3, 0};
    for (u32 i = 0; i < SUMMARY_MOVES; i++) Set<u16>(&zuz_[0], VOSKEL_VALUE_MOVE1 + i, moves[i]);
    args_.moveToLearn = moveToLearn;
    Open(mode, 1 << SUMMARY_PAGE_BATTLE_MOVES | 1 << SUMMARY_PAGE_EXIT);
    args_.moveToLearn = moveToLearn;
    WaitFor(state);
  }
  void WaitFor(u32 state) {
    for (u32 f = 0; f < 60 && State() != state; f++) Frame(0);
    ASSERT_EQ(State(), state);
  }
  // The keys one by one, each followed by a frame without.
  void Keys(std::initializer_list<u32> keys) {
    for (u32 k : keys) Frame(k), Frame(0);
  }
  u16 Move(u32 slot) { return (u16)Voskel_GetValue(&zuz_[0], VOSKEL_VALUE_MOVE1 + slot, nullptr); }
};

// Down skips the empty fourth slot to the fifth row and up wraps to it;
// the fifth row gives slot 4, B gives slot 4 as a cancel, and a
// hidden-machine move is refused only while a move is offered.
TEST_F(SummaryMoves, TheChoiceGivesTheSlotByTheKeysAndKeepsHiddenMachineMoves) {
  const struct {
    const char *what;
    u16 moveToLearn;
    std::vector<u32> keys;
    u8 slot, closedByExit;
  } cases[] = {
      {"third slot", 33, {PAD_KEY_DOWN, PAD_KEY_DOWN, PAD_BUTTON_A}, 2, 0},
      {"fifth row past the empty slot", 33, {PAD_KEY_DOWN, PAD_KEY_DOWN, PAD_KEY_DOWN, PAD_BUTTON_A}, 4, 0},
      {"up wraps to the fifth row", 33, {PAD_KEY_UP, PAD_BUTTON_A}, 4, 0},
      {"back", 33, {PAD_KEY_DOWN, PAD_BUTTON_B}, 4, 1},
      {"no move offered: a hidden-machine move may go", 0, {PAD_KEY_DOWN, PAD_BUTTON_A}, 1, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(OpenMoves(SUMMARY_MODE_CHOOSE_MOVE, c.moveToLearn, SUMMARY_STATE_MOVE_CHOICE));
    EXPECT_EQ(Bg_GetXOffset(Screen()->bgConfig, SUMMARY_LAYER_DETAILS), 0) << "the details show at once";
    args_.closedByExit = 9;
    for (u32 k : c.keys) Frame(k), Frame(0);
    ASSERT_TRUE(Finish());
    EXPECT_EQ(args_.selectedMoveSlot, c.slot);
    EXPECT_EQ(args_.closedByExit, c.closedByExit);
  }
  ASSERT_NO_FATAL_FAILURE(OpenMoves(SUMMARY_MODE_CHOOSE_MOVE, 33, SUMMARY_STATE_MOVE_CHOICE));
  Keys({PAD_KEY_DOWN, PAD_BUTTON_A});
  EXPECT_EQ(State(), SUMMARY_STATE_HM_REFUSED) << "the screen stays open";
  Keys({PAD_BUTTON_B});
  EXPECT_EQ(State(), SUMMARY_STATE_MOVE_CHOICE);
  Keys({PAD_KEY_DOWN, PAD_BUTTON_A});
  ASSERT_TRUE(Finish());
  EXPECT_EQ(args_.selectedMoveSlot, 2);
}

// A on a move starts a swap that trades the moves in the creature itself;
// with itself or the fifth row nothing changes; viewing only, A swaps
// nothing; the fifth row slides the details out again.
TEST_F(SummaryMoves, TheDetailsSlideInSwapTwoMovesAndSlideOut) {
  ASSERT_NO_FATAL_FAILURE(OpenMoves(SUMMARY_MODE_VIEW, 0, SUMMARY_STATE_MAIN_INPUT));
  Frame(PAD_BUTTON_A);
  EXPECT_EQ(State(), SUMMARY_STATE_BATTLE_DETAILS_IN);
  ASSERT_NO_FATAL_FAILURE(WaitFor(SUMMARY_STATE_MOVE_DETAILS));
  EXPECT_EQ(Bg_GetXOffset(Screen()->bgConfig, SUMMARY_LAYER_DETAILS), 0);
  Keys({PAD_BUTTON_A});
  EXPECT_EQ(State(), SUMMARY_STATE_MOVE_SWAP);
  Keys({PAD_KEY_DOWN, PAD_KEY_DOWN, PAD_BUTTON_A});
  EXPECT_EQ(State(), SUMMARY_STATE_MOVE_DETAILS);
  EXPECT_EQ(Move(0), 3);
  EXPECT_EQ(Move(2), 1);
  EXPECT_EQ(Screen()->creature.moves[0], 3);
  EXPECT_EQ(Screen()->creature.moves[2], 1);
  Keys({PAD_BUTTON_A, PAD_BUTTON_A});                                        // with itself
  Keys({PAD_BUTTON_A, PAD_KEY_DOWN, PAD_BUTTON_A, PAD_KEY_UP});                // with the fifth row
  Keys({PAD_BUTTON_A, PAD_KEY_UP, PAD_BUTTON_B});                            // backed out
  EXPECT_EQ(State(), SUMMARY_STATE_MOVE_DETAILS);
  EXPECT_EQ(Move(0), 3) << "with itself, with the fifth row, or backed out: no change";
  EXPECT_EQ(Move(1), 292);
  EXPECT_EQ(Move(2), 1);
  Keys({PAD_KEY_DOWN, PAD_KEY_DOWN, PAD_BUTTON_A});
  ASSERT_NO_FATAL_FAILURE(WaitFor(SUMMARY_STATE_MAIN_INPUT));
  EXPECT_EQ(Bg_GetXOffset(Screen()->bgConfig, SUMMARY_LAYER_DETAILS), 136);
  ASSERT_TRUE(Finish(PAD_BUTTON_B));

  ASSERT_NO_FATAL_FAILURE(OpenMoves(SUMMARY_MODE_VIEW_ONLY, 0, SUMMARY_STATE_MAIN_INPUT));
  Frame(PAD_BUTTON_A);
  ASSERT_NO_FATAL_FAILURE(WaitFor(SUMMARY_STATE_MOVE_DETAILS));
  Keys({PAD_BUTTON_A});
  EXPECT_EQ(State(), SUMMARY_STATE_MOVE_DETAILS);
}

// A sprite as drawn: shown or not, and where.
struct Seen {
  bool drawn;
  s16 x, y;
  bool operator==(const Seen &) const = default;
};
// The summary's sprites by their place in the set.
constexpr u32 kMoveCursor = 9, kSwapCursor = 10, kType1 = 11, kType2 = 12, kFirstMoveType = 13, kCategory = 18,
              kBoxIcon = 19, kArrowLeft = 21, kAButton = 47, kFirstDot = 48, kFirstRibbon = 55, kRibbonCursor = 67,
              kRibbonUp = 68, kRibbonDown = 69, kRibbonHighlight = 70;
Seen SpriteAt(VoskelSummaryScreen *screen, u32 i) {
  ManagedSprite *s = screen->sprites[i];
  if (!s) return {false, -1, -1};
  Seen seen{ManagedSprite_GetDrawFlag(s) != 0, 0, 0};
  ManagedSprite_GetPositionXY(s, &seen.x, &seen.y);
  return seen;
}
bool Drawn(VoskelSummaryScreen *screen, u32 i) { return SpriteAt(screen, i).drawn; }
// A cell of the 512 x 512 details layer: four 32 x 32 blocks.
u16 DetailsCell(VoskelSummaryScreen *screen, u32 x, u32 y) {
  const u16 *map = (const u16 *)Bg_GetTilemapBuffer(screen->bgConfig, SUMMARY_LAYER_DETAILS);
  return (u16)(map[(y / 32 * 2 + x / 32) * 1024 + y % 32 * 32 + x % 32] & 0x3FF);
}

// The details slide in with the move cursor on the first row, the A-button
// mark beside the prompt, the creature's types and icon, the page arrows
// gone; the cursor follows the keys; a swap shows the second cursor on its
// origin and trades the rows' type icons; sliding out takes them away and
// brings the arrows back. Viewing only, the details have no A-button.
TEST_F(SummaryMoves, TheDetailsShowTheCursorsIconsAndPromptMarkWhileOpen) {
  ASSERT_NO_FATAL_FAILURE(OpenMoves(SUMMARY_MODE_VIEW, 0, SUMMARY_STATE_MAIN_INPUT));
  VoskelSummaryScreen *screen = Screen();
  for (u32 i : {kMoveCursor, kSwapCursor, kType1, kBoxIcon, kAButton, kArrowLeft})
    ASSERT_NE(screen->sprites[i], nullptr) << i;
  EXPECT_TRUE(Drawn(screen, kArrowLeft));
  EXPECT_TRUE(Drawn(screen, kAButton)) << "beside the page's prompt";
  auto &effects = f_storage_box_test::gEffects;
  effects.clear();
  Frame(PAD_BUTTON_A), Frame(0);
  EXPECT_FALSE(Drawn(screen, kArrowLeft)) << "hidden as the slide starts";
  EXPECT_FALSE(Drawn(screen, kAButton));
  ASSERT_NO_FATAL_FAILURE(WaitFor(SUMMARY_STATE_MOVE_DETAILS));
  EXPECT_EQ(SpriteAt(screen, kMoveCursor), (Seen{true, 194, 48}));
  EXPECT_TRUE(Drawn(screen, kAButton));
  EXPECT_TRUE(Drawn(screen, kType1));
  EXPECT_EQ(Drawn(screen, kType2), screen->creature.type2 != screen->creature.type1);
  EXPECT_EQ(SpriteAt(screen, kBoxIcon), (Seen{true, 24, 48}));
  EXPECT_TRUE(Drawn(screen, kCategory)) << "the first row's move has a category";
  EXPECT_FALSE(Drawn(screen, kSwapCursor));
  const s16 icon0 = SpriteAt(screen, kFirstMoveType + 0).y, icon2 = SpriteAt(screen, kFirstMoveType + 2).y;
  EXPECT_EQ(icon0, 42);
  EXPECT_EQ(icon2, 106);
  Keys({PAD_BUTTON_A});
  EXPECT_EQ(SpriteAt(screen, kSwapCursor), (Seen{true, 194, 48}));
  Keys({PAD_KEY_DOWN, PAD_KEY_DOWN});
  EXPECT_EQ(SpriteAt(screen, kMoveCursor), (Seen{true, 194, 112}));
  Keys({PAD_BUTTON_A});
  EXPECT_FALSE(Drawn(screen, kSwapCursor));
  EXPECT_EQ(SpriteAt(screen, kFirstMoveType + 0).y, 106) << "slot 0's icon went with its move";
  EXPECT_EQ(SpriteAt(screen, kFirstMoveType + 2).y, 42);
  Keys({PAD_KEY_DOWN});
  EXPECT_EQ(SpriteAt(screen, kMoveCursor).y, 176) << "past the empty slot to the fifth row";
  EXPECT_FALSE(Drawn(screen, kCategory)) << "no move on the fifth row";
  Keys({PAD_BUTTON_A});
  ASSERT_NO_FATAL_FAILURE(WaitFor(SUMMARY_STATE_MAIN_INPUT));
  // Opening and closing, the swap's two presses, each cursor step.
  EXPECT_EQ(effects, (std::vector<u16>{1692, 1501, 1500, 1500, 1501, 1500, 1692}));
  for (u32 i : {kMoveCursor, kType1, kType2, kCategory, kBoxIcon}) EXPECT_FALSE(Drawn(screen, i)) << i;
  EXPECT_TRUE(Drawn(screen, kArrowLeft));
  EXPECT_TRUE(Drawn(screen, kAButton));
  ASSERT_TRUE(Finish(PAD_BUTTON_B));

  ASSERT_NO_FATAL_FAILURE(OpenMoves(SUMMARY_MODE_VIEW_ONLY, 0, SUMMARY_STATE_MAIN_INPUT));
  Frame(PAD_BUTTON_A);
  ASSERT_NO_FATAL_FAILURE(WaitFor(SUMMARY_STATE_MOVE_DETAILS));
  EXPECT_FALSE(Drawn(Screen(), kAButton));
  EXPECT_TRUE(Drawn(Screen(), kMoveCursor));
}

// The contest details: six empty hearts, then a full one for each ten of
// the cursor's move's appeal; the stat dots out from the chart's centre by
// the stats; a refused hidden-machine move empties the hearts.
TEST_F(SummaryMoves, TheContestDetailsShowTheAppealHeartsAndTheStatDots) {
  List({fkit::kSpeciesMixed});
  const u16 moves[SUMMARY_MOVES] = {1, 292, 3, 0};
  for (u32 i = 0; i < SUMMARY_MOVES; i++) Set<u16>(&zuz_[0], VOSKEL_VALUE_MOVE1 + i, moves[i]);
  const u8 stats[SUMMARY_CONTEST_STATS] = {0, 255, 30, 150, 90};
  for (u32 i = 0; i < SUMMARY_CONTEST_STATS; i++) Set<u8>(&zuz_[0], VOSKEL_VALUE_CONDITION1 + i, stats[i]);
  auto hearts = [&] {
    std::vector<u16> tiles;
    for (u32 i = 0; i < 6; i++) {
      const u16 t = DetailsCell(Screen(), 2 + 2 * i, 47);
      EXPECT_EQ(DetailsCell(Screen(), 3 + 2 * i, 47), t + 1);
      EXPECT_EQ(DetailsCell(Screen(), 2 + 2 * i, 48), t + 32);
      tiles.push_back(t);
    }
    return tiles;
  };
  auto expected = [](u16 move) {
    const u32 full = sub_02095734(MoveTable_LoadParam(move, MOVEATTRIBUTE_CONTEST_EFFECT)) / 10;
    std::vector<u16> tiles(6, 302);
    for (u32 i = 0; i < full && i < 6; i++) tiles[i] = 300;
    return tiles;
  };
  ASSERT_NO_FATAL_FAILURE(Open(SUMMARY_MODE_VIEW, 1 << SUMMARY_PAGE_CONTEST_MOVES | 1 << SUMMARY_PAGE_EXIT));
  Key(PAD_BUTTON_A);
  EXPECT_EQ(hearts(), std::vector<u16>(6, 302)) << "emptied as the slide starts";
  for (u32 f = 0; f < 30 && State() != SUMMARY_STATE_MOVE_DETAILS; f++) Frame(0);
  ASSERT_EQ(State(), SUMMARY_STATE_MOVE_DETAILS);
  ASSERT_NE(expected(1)[0], 302) << "the kit's first move has some appeal";
  EXPECT_EQ(hearts(), expected(1));
  Frame(PAD_KEY_DOWN), Frame(0);
  EXPECT_EQ(hearts(), expected(292));
  // Stat s lies (s + 44) / 300 of the way from the centre to the corner.
  const s16 dots[5][2] = {{88, 73 - 24 * 44 / 300}, {88 + 22 * 299 / 300, 73 - 8 * 299 / 300},
                          {88 + 15 * 74 / 300, 73 + 19 * 74 / 300}, {87 - 15 * 194 / 300, 73 + 19 * 194 / 300},
                          {87 - 22 * 134 / 300, 73 - 8 * 134 / 300}};
  for (u32 i = 0; i < 5; i++) EXPECT_EQ(SpriteAt(Screen(), kFirstDot + i), (Seen{true, dots[i][0], dots[i][1]})) << i;
  EXPECT_FALSE(Drawn(Screen(), kType1)) << "no creature types on the contest page";
  Frame(PAD_BUTTON_B);
  for (u32 f = 0; f < 30 && State() != SUMMARY_STATE_MAIN_INPUT; f++) Frame(0);
  EXPECT_EQ(hearts(), std::vector<u16>(6, 302));
  for (u32 i = 0; i < 5; i++) EXPECT_FALSE(Drawn(Screen(), kFirstDot + i)) << i;
  ASSERT_TRUE(Finish(PAD_BUTTON_B));

  ASSERT_NO_FATAL_FAILURE(OpenMoves(SUMMARY_MODE_CHOOSE_MOVE, 33, SUMMARY_STATE_MOVE_CHOICE));
  EXPECT_TRUE(Drawn(Screen(), kMoveCursor)) << "mode 2 opens on the details";
  EXPECT_TRUE(Drawn(Screen(), kBoxIcon));
  Frame(PAD_KEY_LEFT), Frame(0);
  ASSERT_EQ(Screen()->page, SUMMARY_PAGE_EXIT);
  EXPECT_FALSE(Drawn(Screen(), kType1)) << "the creature's types only on the battle page";
  EXPECT_TRUE(Drawn(Screen(), kBoxIcon));
  Frame(PAD_KEY_RIGHT), Frame(0);
  EXPECT_TRUE(Drawn(Screen(), kType1));
  ASSERT_EQ(Screen()->page, SUMMARY_PAGE_BATTLE_MOVES);
  Keys({PAD_KEY_DOWN, PAD_BUTTON_A});
  ASSERT_EQ(State(), SUMMARY_STATE_HM_REFUSED);
  EXPECT_FALSE(Drawn(Screen(), kCategory)) << "the refusal takes the move's category away";
}

}  // namespace f_summary_screen_test

namespace f_summary_screen_test {

// Choosing a creature to feed: A on the condition page takes the creature
// shown, but one whose sheen is full is refused with a message that waits
// for a key, and the screen is left as by B.
TEST_F(SummaryScreen, FeedingChoosesTheCreatureShownUnlessItsSheenIsFull) {
  for (const u8 sheen : {10, 255}) {
    SCOPED_TRACE(sheen);
    List({fkit::kSpeciesMixed, fkit::kSpeciesMixed});
    Set<u8>(&zuz_[1], VOSKEL_VALUE_CONDITION6, sheen);
    ASSERT_NO_FATAL_FAILURE(Open(SUMMARY_MODE_CHOOSE_FEEDING, 1 << SUMMARY_PAGE_CONDITION | 1 << SUMMARY_PAGE_EXIT, 1, 1));
    ASSERT_EQ(Screen()->page, SUMMARY_PAGE_CONDITION);
    Key(PAD_BUTTON_A);
    if (sheen == 255) {
      EXPECT_EQ(State(), SUMMARY_STATE_WAIT_KEY) << "the refusal waits";
      Frame(0);
      EXPECT_EQ(State(), SUMMARY_STATE_WAIT_KEY);
    }
    ASSERT_TRUE(Finish(PAD_BUTTON_A));
    EXPECT_EQ(args_.zuzIndex, 1);
    EXPECT_EQ(args_.closedByExit, sheen == 255 ? 1 : 0);
  }
}

}  // namespace f_summary_screen_test

namespace f_summary_screen_test {

// The ribbon cursor walks the owned ribbons four to a row, two rows shown:
// no step past a row's ends, the rows scroll at the lower row, a step down
// past the last ribbon lands on the last row's end; A or B slide back out.
TEST_F(SummaryScreen, TheRibbonCursorStaysOnOwnedRibbonsAndScrollsTheRows) {
  const u32 L = PAD_KEY_LEFT, R = PAD_KEY_RIGHT, U = PAD_KEY_UP, D = PAD_KEY_DOWN;
  const struct {
    u32 count;
    std::vector<u32> keys;
    u8 row, cursor;
  } cases[] = {
      {10, {R, R, R, R}, 0, 3},        // column 3 is a row's end
      {10, {L}, 0, 0},                 // and column 0
      {10, {D, D, D}, 1, 4},           // the rows scroll while a row is left below
      {10, {D, D, U, U, U}, 0, 0},     // and back up
      {10, {R, R, R, D, D}, 1, 5},     // past the last ribbon: the last row's end
      {6, {R, R, R, D}, 0, 5},         // the upper row's step down past the last
      {4, {D}, 0, 0},                  // one row: nowhere to go
      {3, {R, R, R}, 0, 2},            // not past the last ribbon
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.count);
    List({fkit::kSpeciesMixed});
    for (u32 r = 0; r < c.count; r++) Set<u8>(&zuz_[0], Ribbon_GetData(r, RIBBON_DATA_PARAM), 1);
    ASSERT_NO_FATAL_FAILURE(Open(SUMMARY_MODE_VIEW, 1 << SUMMARY_PAGE_RIBBONS | 1 << SUMMARY_PAGE_EXIT));
    ASSERT_EQ(Screen()->ribbonCount, c.count);
    Key(PAD_BUTTON_A);
    for (u32 f = 0; f < 30 && State() != SUMMARY_STATE_RIBBON_INPUT; f++) Frame(0);
    ASSERT_EQ(State(), SUMMARY_STATE_RIBBON_INPUT);
    EXPECT_EQ(Bg_GetYOffset(Screen()->bgConfig, SUMMARY_LAYER_DETAILS), 56);
    for (u32 k : c.keys) Frame(k), Frame(0);
    EXPECT_EQ(Screen()->ribbonRow, c.row);
    EXPECT_EQ(Screen()->ribbonCursor, c.cursor);
    EXPECT_EQ(Screen()->selectedRibbon, c.row * 4 + c.cursor) << "the ribbons owned are the first ones";
    Frame(PAD_BUTTON_B);
    for (u32 f = 0; f < 30 && State() != SUMMARY_STATE_MAIN_INPUT; f++) Frame(0);
    ASSERT_EQ(State(), SUMMARY_STATE_MAIN_INPUT);
    EXPECT_EQ(Bg_GetYOffset(Screen()->bgConfig, SUMMARY_LAYER_DETAILS), 0);
    ASSERT_TRUE(Finish(PAD_BUTTON_B));
  }
}

// The ribbon details: the cursor at its column and row with the highlight,
// eight ribbons of the two rows shown (the third row hidden), the arrows by
// the rows beyond, the selected ribbon's name printed anew for each; the
// page's twelve come back as the details close.
TEST_F(SummaryScreen, TheRibbonDetailsShowTheRowsCursorArrowsAndTheRibbonsName) {
  UseKitFile(PathOf(26).c_str());
  Fonts_Init();
  Font_InitManager(FONT_SYSTEM, 0);
  struct FontGuard {
    ~FontGuard() { Font_Free(FONT_SYSTEM); }
  } font;
  List({fkit::kSpeciesMixed});
  for (u32 r = 0; r < 10; r++) Set<u8>(&zuz_[0], Ribbon_GetData(r, RIBBON_DATA_PARAM), 1);
  ASSERT_NO_FATAL_FAILURE(Open(SUMMARY_MODE_VIEW, 1 << SUMMARY_PAGE_RIBBONS | 1 << SUMMARY_PAGE_EXIT));
  auto drawnRibbons = [&] {
    std::vector<bool> d;
    for (u32 i = 0; i < 12; i++) d.push_back(Drawn(Screen(), kFirstRibbon + i));
    return d;
  };
  auto name = [&] {
    const Window *w = Screen()->extraWindowCount > 2 ? &Screen()->extraWindows[2] : nullptr;
    return w && w->pixels ? std::vector<u8>((const u8 *)w->pixels, (const u8 *)w->pixels + w->width * w->height * 32)
                          : std::vector<u8>{};
  };
  const std::vector<bool> page = drawnRibbons();
  EXPECT_EQ(page, (std::vector<bool>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
  EXPECT_TRUE(Drawn(Screen(), kAButton));
  Key(PAD_BUTTON_A);
  for (u32 f = 0; f < 30 && State() != SUMMARY_STATE_RIBBON_INPUT; f++) Frame(0);
  ASSERT_EQ(State(), SUMMARY_STATE_RIBBON_INPUT);
  EXPECT_EQ(SpriteAt(Screen(), kRibbonCursor), (Seen{true, 132, 56}));
  EXPECT_TRUE(Drawn(Screen(), kRibbonHighlight));
  EXPECT_FALSE(Drawn(Screen(), kRibbonUp));
  EXPECT_TRUE(Drawn(Screen(), kRibbonDown));
  EXPECT_FALSE(Drawn(Screen(), kArrowLeft));
  EXPECT_EQ(drawnRibbons(), (std::vector<bool>{1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}));
  const std::vector<u8> first = name();
  ASSERT_FALSE(first.empty());
  EXPECT_NE(std::count(first.begin(), first.end(), 0), (long)first.size()) << "the first ribbon's name";
  auto &effects = f_storage_box_test::gEffects;
  effects.clear();
  Frame(PAD_KEY_RIGHT), Frame(0);
  EXPECT_EQ(SpriteAt(Screen(), kRibbonCursor), (Seen{true, 164, 56}));
  EXPECT_NE(name(), first) << "the second ribbon's name";
  EXPECT_EQ(effects, std::vector<u16>{1500});
  // Past the last column, and left of the first, nothing at all happens.
  Frame(PAD_KEY_RIGHT), Frame(0), Frame(PAD_KEY_RIGHT), Frame(0);
  const std::vector<u8> fourth = name();
  effects.clear();
  Frame(PAD_KEY_RIGHT), Frame(0);
  EXPECT_EQ(SpriteAt(Screen(), kRibbonCursor), (Seen{true, 228, 56}));
  EXPECT_EQ(name(), fourth);
  EXPECT_TRUE(effects.empty());
  for (u32 k : {PAD_KEY_LEFT, PAD_KEY_LEFT, PAD_KEY_LEFT, PAD_KEY_LEFT}) Frame(k), Frame(0);
  EXPECT_EQ(effects, (std::vector<u16>{1500, 1500, 1500}));
  Frame(PAD_KEY_RIGHT), Frame(0);
  for (u32 k : {PAD_KEY_LEFT, PAD_KEY_DOWN, PAD_KEY_DOWN, PAD_KEY_DOWN}) Frame(k), Frame(0);
  ASSERT_EQ(Screen()->ribbonRow, 1);
  EXPECT_EQ(SpriteAt(Screen(), kRibbonCursor), (Seen{true, 132, 96}));
  EXPECT_TRUE(Drawn(Screen(), kRibbonUp));
  EXPECT_FALSE(Drawn(Screen(), kRibbonDown));
  EXPECT_EQ(drawnRibbons(), (std::vector<bool>{1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0})) << "ribbons 4-9 on two rows";
  effects.clear();
  Frame(PAD_BUTTON_B);
  EXPECT_EQ(effects, std::vector<u16>{1501});
  for (u32 f = 0; f < 30 && State() != SUMMARY_STATE_MAIN_INPUT; f++) Frame(0);
  ASSERT_EQ(State(), SUMMARY_STATE_MAIN_INPUT);
  EXPECT_EQ(drawnRibbons(), page);
  for (u32 i : {kRibbonCursor, kRibbonHighlight, kRibbonUp, kRibbonDown}) EXPECT_FALSE(Drawn(Screen(), i)) << i;
  EXPECT_TRUE(Drawn(Screen(), kArrowLeft));
  EXPECT_TRUE(Drawn(Screen(), kAButton));
  ASSERT_TRUE(Finish(PAD_BUTTON_B));
}

}  // namespace f_summary_screen_test

namespace f_summary_screen_test {

// The condition chart's vertex for these five stats at its target, from
// the kit's bounds (a corner of stat 0 drawn at the centre).
VEC_Fx16 ChartTarget(u32 vertex, const u8 (&stats)[5]) {
  static constexpr u8 kDriver[16] = {0, 1, 2, 5, 4, 0, 5, 3, 4, 5, 2, 3, 5, 1, 2, 3};
  const u8 s = kDriver[vertex] == 5 ? 0 : stats[kDriver[vertex]];
  const auto b = fkit::KitConditionBounds(vertex);
  if (s == 255) return {b[0], b[1], b[2]};
  return {(s16)(b[3] + s * b[6]), (s16)(b[4] + s * b[7]), (s16)(b[5] + s * b[8])};
}
// A morph's step: a quarter of the way, rounded half away from zero.
s16 Quarter(s32 d) { return (s16)(d >= 0 ? (d + 2) / 4 : -((-d + 2) / 4)); }

// The chart grows from the origin to the creature's stats in four frames
// (a quarter a frame, rounded, the target on the fourth), then the corners of the
// highest stats (both of a tie) flash at their share of the way from the
// centre; the sheen gives its sparkles (22 one, 21 none). Another creature
// morphs from the shape shown, its stats all 0 collapse it with no flash;
// the page left (no chart drawn there) and set up again grows it from the
// origin once more.
TEST_F(SummaryScreen, TheConditionChartGrowsToTheStatsAndTheHighestCornersFlash) {
  const u8 stats[2][5] = {{255, 40, 0, 255, 10}, {0, 0, 0, 0, 0}};
  const u8 sheens[2] = {22, 21};
  List({fkit::kSpeciesMixed, fkit::kSpeciesMixed});
  for (u32 c = 0; c < 2; c++) {
    for (u32 i = 0; i < 5; i++) Set<u8>(&zuz_[c], VOSKEL_VALUE_CONDITION1 + i, stats[c][i]);
    Set<u8>(&zuz_[c], VOSKEL_VALUE_CONDITION6, sheens[c]);
  }
  ASSERT_NO_FATAL_FAILURE(Open(SUMMARY_MODE_VIEW, 1 << SUMMARY_PAGE_CONDITION | 1 << SUMMARY_PAGE_EXIT));
  VoskelSummaryScreen *s = Screen();
  ASSERT_EQ(s->page, SUMMARY_PAGE_CONDITION);
  EXPECT_EQ(s->sheenCount, 1);
  auto flashes = [&] {
    std::vector<bool> shown;
    for (u32 i = 0; i < 5; i++) shown.push_back(ManagedSprite_GetDrawFlag(s->sprites[71 + i]));
    return shown;
  };
  // From where the chart stands, the frames to its target.
  auto morph = [&](const u8 (&want)[5], const std::vector<bool> &flashing) {
    SCOPED_TRACE(::testing::Message() << "stats " << (int)want[0] << " " << (int)want[1]);
    ASSERT_EQ(s->chartStep, 0);
    VEC_Fx16 from[16];
    std::copy(std::begin(s->chartVertices), std::end(s->chartVertices), from);
    for (u32 f = 1; f <= 4; f++) {
      EXPECT_EQ(flashes(), std::vector<bool>(5, false)) << "none before the shape stands, frame " << f;
      Frame(0);
      for (u32 v = 0; v < 16; v++) {
        const VEC_Fx16 t = ChartTarget(v, want), now = s->chartVertices[v];
        const s32 steps = f < 4 ? (s32)f : 0;
        const VEC_Fx16 at = f < 4 ? VEC_Fx16{(s16)(from[v].x + steps * Quarter(t.x - from[v].x)),
                                             (s16)(from[v].y + steps * Quarter(t.y - from[v].y)), 0}
                                  : t;
        ASSERT_EQ(now.x, at.x) << "vertex " << v << " frame " << f;
        ASSERT_EQ(now.y, at.y) << "vertex " << v << " frame " << f;
      }
    }
    EXPECT_EQ(flashes(), flashing);
  };
  for (const VEC_Fx16 &v : s->chartVertices) ASSERT_TRUE(v.x == 0 && v.y == 0 && v.z == 0);
  ASSERT_NO_FATAL_FAILURE(morph(stats[0], {true, false, false, true, false}));
  // A frame's chart: both faces, polygon id 18, alpha 20, one quad list of
  // the sixteen vertices in green.
  ftest::G3SeenMessages().clear();
  Frame(0);
  std::vector<u32> attrs, colours;
  std::vector<VEC_Fx16> drawn;
  for (const ftest::G3Seen &m : ftest::G3SeenMessages()) {
    if (m.type == 28) attrs.push_back(m.words[0]);
    if (m.type == 18) colours.push_back(m.words[0]);
    if (m.type == 23)
      drawn.push_back({(FX_fx16)(m.words[0] & 0xFFFF), (FX_fx16)(m.words[0] >> 16), (FX_fx16)(m.words[1] & 0xFFFF)});
  }
  EXPECT_EQ(std::count(attrs.begin(), attrs.end(), 3u << 6 | 20u << 16 | 18u << 24), 1);
  EXPECT_EQ(colours, std::vector<u32>(16, 0x3FE8));
  ASSERT_EQ(drawn.size(), 16u);
  for (u32 v = 0; v < 16; v++) EXPECT_EQ(drawn[v].x, ChartTarget(v, stats[0]).x) << v;
  for (u32 i : {0u, 3u}) {
    s16 x = 0, y = 0;
    ManagedSprite_GetPositionXY(s->sprites[71 + i], &x, &y);
    const auto b = fkit::KitFlashBounds(i);
    EXPECT_EQ(x, b[2] + ((std::abs(b[0] - b[2]) * 255) >> 8) * (b[0] >= b[2] ? 1 : -1)) << i;
    EXPECT_EQ(y, b[3] + ((std::abs(b[1] - b[3]) * 255) >> 8) * (b[1] >= b[3] ? 1 : -1)) << i;
  }
  // The next creature: the old shape morphs to the collapsed one.
  for (u32 f = 0; f < 60 && State() != SUMMARY_STATE_MAIN_INPUT; f++) Frame(0);
  Frame(PAD_KEY_DOWN);
  ASSERT_EQ(args_.zuzIndex, 1);
  EXPECT_EQ(s->sheenCount, 0);
  EXPECT_EQ(s->chartStep, 1) << "its first step taken in the same frame";
  EXPECT_EQ(s->chartVertices[0].x, (s16)(ChartTarget(0, stats[0]).x + Quarter(ChartTarget(0, stats[1]).x - ChartTarget(0, stats[0]).x)));
  for (u32 f = 0; f < 3; f++) Frame(0);
  for (u32 v = 0; v < 16; v++) EXPECT_EQ(s->chartVertices[v].x, ChartTarget(v, stats[1]).x) << v;
  EXPECT_EQ(flashes(), std::vector<bool>(5, false));
  // Away and back: grown from the origin again.
  Key(PAD_KEY_RIGHT);
  ASSERT_EQ(s->page, SUMMARY_PAGE_EXIT);
  ftest::G3SeenMessages().clear();
  Frame(0);
  EXPECT_TRUE(ftest::G3SeenOfType(23).empty()) << "no chart on another page";
  Frame(PAD_KEY_LEFT);
  ASSERT_EQ(s->page, SUMMARY_PAGE_CONDITION);
  for (u32 v = 0; v < 16; v++) EXPECT_EQ(s->chartVertices[v].x, Quarter(ChartTarget(v, stats[1]).x)) << v;
}

// The sparkles a sheen shows: none for 0 and 21, one for 22, the twelfth
// only for the full 255.
TEST(SummarySheen, SparklesGrowWithTheSheen) {
  const struct {
    u8 sheen, sparkles;
  } cases[] = {{0, 0}, {21, 0}, {22, 1}, {128, 6}, {254, 11}, {255, 12}};
  for (const auto &c : cases) EXPECT_EQ(VoskelSummaryScreen_SheenSparkles(c.sheen), c.sparkles) << (int)c.sheen;
}

}  // namespace f_summary_screen_test

namespace f_summary_screen_test {

// The creature stands on the 3D layer at (52, 104), mirrored unless its
// species says not, and is made anew for the next creature shown; an
// empty list entry between them is passed over.
TEST_F(SummaryScreen, TheCreatureStandsOnTheThreeDLayerAndIsMadeAnewForTheNext) {
  List({fkit::kSpeciesMixed, 0, fkit::kSpeciesMale});
  ASSERT_NO_FATAL_FAILURE(Open(SUMMARY_MODE_VIEW, 1 << SUMMARY_PAGE_INFO | 1 << SUMMARY_PAGE_EXIT));
  VoskelSummaryScreen *s = Screen();
  auto check = [&](u32 species) {
    SCOPED_TRACE(species);
    ASSERT_NE(s->creatureSprite, nullptr);
    EXPECT_EQ(VoskelSprite_GetAttribute(s->creatureSprite, VOSKEL_SPRITE_ATTR_X), 52);
    EXPECT_EQ(VoskelSprite_GetAttribute(s->creatureSprite, VOSKEL_SPRITE_ATTR_Y), 104);
    const s32 flip = SpeciesData_GetFormValue(species, 0, SPECIES_DATA_NO_FLIP) ? 0 : 1;
    EXPECT_EQ(VoskelSprite_GetAttribute(s->creatureSprite, VOSKEL_SPRITE_ATTR_FLIP_H), flip);
  };
  ASSERT_NO_FATAL_FAILURE(check(fkit::kSpeciesMixed));
  Key(PAD_KEY_DOWN);
  ASSERT_EQ(args_.zuzIndex, 2);
  ASSERT_NO_FATAL_FAILURE(check(fkit::kSpeciesMale));
  EXPECT_EQ(s->creature.species, fkit::kSpeciesMale);
}

}  // namespace f_summary_screen_test

namespace f_summary_screen_test {

// On the condition page a full sheen's twelve sparkles start 8 frames in,
// one every 10 frames; on another page they wait.
TEST_F(SummaryScreen, AFullSheensSparklesStartOneEveryTenFrames) {
  List({fkit::kSpeciesMixed});
  Set<u8>(&zuz_[0], VOSKEL_VALUE_CONDITION6, 255);
  ASSERT_NO_FATAL_FAILURE(Open(SUMMARY_MODE_VIEW, 1 << SUMMARY_PAGE_CONDITION | 1 << SUMMARY_PAGE_EXIT));
  VoskelSummaryScreen *s = Screen();
  ASSERT_EQ(s->sheenCount, 12);
  std::vector<u32> startedAt;
  for (u32 f = 1; f <= 130 && startedAt.size() < 12; f++) {
    const u8 before = s->sheenIndex;
    Frame(0);
    if (s->sheenIndex != before) startedAt.push_back(f);
  }
  ASSERT_EQ(startedAt.size(), 12u);
  EXPECT_EQ(startedAt[0], 9u) << "eight frames of waiting first";
  for (size_t i = 1; i < startedAt.size(); i++) EXPECT_EQ(startedAt[i] - startedAt[i - 1], 10u) << i;
  EXPECT_EQ(s->sheenPhase, 2);
  // The exit page: the cycle stands still.
  Key(PAD_KEY_RIGHT);
  ASSERT_EQ(s->page, SUMMARY_PAGE_EXIT);
  const u8 phase = s->sheenPhase, timer = s->sheenTimer;
  for (u32 f = 0; f < 20; f++) Frame(0);
  EXPECT_EQ(s->sheenPhase, phase);
  EXPECT_EQ(s->sheenTimer, timer);
}

}  // namespace f_summary_screen_test

namespace f_summary_screen_test {

// The tabs stand 16 apart from 184 less 8 a shown page, the ones after the
// page shown 8 further on; the arrows 12 left of the first tab and as far
// right of the screen's mirror (none with one page). Equal types show one
// icon at (216, 80), two types stand at 199 and 233.
TEST_F(SummaryScreen, TheTabsArrowsAndTypeIconsFollowThePagesAndTheCreature) {
  constexpr u32 kFirstTab = 0, kArrowRight = 22;
  const struct {
    const char *what;
    u8 flags;
    std::vector<u32> tabs;  // the shown pages
    s16 firstX, arrowLeft, arrowRight;
    bool arrows;
  } cases[] = {
      {"eight pages", 0xFF, {0, 1, 2, 3, 4, 5, 6, 7}, 120, 108, 252, true},
      {"two pages", 1 << SUMMARY_PAGE_INFO | 1 << SUMMARY_PAGE_EXIT, {0, 7}, 168, 156, 204, true},
      {"one page", 1 << SUMMARY_PAGE_EXIT, {7}, 176, 164, 196, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    List({fkit::kSpeciesMixed});
    ASSERT_NO_FATAL_FAILURE(Open(SUMMARY_MODE_VIEW, c.flags));
    VoskelSummaryScreen *s = Screen();
    for (u32 k = 0; k < c.tabs.size(); k++) {
      const Seen tab = SpriteAt(s, kFirstTab + c.tabs[k]);
      EXPECT_EQ(tab.x, c.firstX + 16 * (s16)k + (c.tabs[k] > s->page ? 8 : 0)) << k;
    }
    for (u32 page = 0; page < VOSKEL_SUMMARY_PAGES; page++) {
      const bool shown = std::find(c.tabs.begin(), c.tabs.end(), page) != c.tabs.end();
      EXPECT_EQ(Drawn(s, kFirstTab + page), shown) << page;
    }
    EXPECT_EQ(SpriteAt(s, kArrowLeft), (Seen{c.arrows, c.arrowLeft, 24}));
    EXPECT_EQ(SpriteAt(s, kArrowRight), (Seen{c.arrows, c.arrowRight, 24}));
    ASSERT_TRUE(Finish(PAD_BUTTON_B));
  }

  // A kit species of one type and one of two.
  u32 single = 0, dual = 0;
  for (u32 species = 1; species < 40 && !(single && dual); species++) {
    Voskel z;
    Make(&z, species, 20);
    const bool same =
        Voskel_GetValue(&z, VOSKEL_VALUE_TYPE1, nullptr) == Voskel_GetValue(&z, VOSKEL_VALUE_TYPE2, nullptr);
    u32 &found = same ? single : dual;
    if (!found) found = species;
  }
  ASSERT_TRUE(single && dual) << "the kit has species of one and of two types";
  List({single, dual});
  ASSERT_NO_FATAL_FAILURE(Open(SUMMARY_MODE_VIEW, 1 << SUMMARY_PAGE_INFO | 1 << SUMMARY_PAGE_EXIT));
  EXPECT_EQ(SpriteAt(Screen(), kType1), (Seen{true, 216, 80}));
  EXPECT_FALSE(Drawn(Screen(), kType2));
  Key(PAD_KEY_DOWN);
  ASSERT_EQ(args_.zuzIndex, 1);
  EXPECT_EQ(SpriteAt(Screen(), kType1), (Seen{true, 199, 80}));
  EXPECT_EQ(SpriteAt(Screen(), kType2), (Seen{true, 233, 80}));
}

}  // namespace f_summary_screen_test

namespace f_summary_screen_test {

// A page's button pressed keeps its pressed look while the finger stays on
// it; once the finger lifts or moves off, the press ends with the button
// lit, or normal for an egg's button of a page it cannot show (the page not
// changed).
TEST_F(SummaryScreen, APressedButtonStaysPressedUntilLeftAndEndsLitOrNormalForAnEgg) {
  const struct {
    const char *what;
    bool egg, lift;
    u8 button, look, page;  // the page shown after
  } cases[] = {
      {"lifted", false, true, 2, 1, 2},
      {"moved off", false, false, 2, 1, 2},
      {"an egg's skills button", true, true, 2, 0, SUMMARY_PAGE_MEMO},
      {"an egg's memo button", true, true, SUMMARY_PAGE_MEMO, 1, SUMMARY_PAGE_MEMO},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    List({c.egg ? kEgg : fkit::kSpeciesMixed});
    ASSERT_NO_FATAL_FAILURE(Open(SUMMARY_MODE_VIEW, 0xFF));
    for (u32 f = 0; f < 60 && State() != SUMMARY_STATE_MAIN_INPUT; f++) Frame(0);
    const u8 x = fkit::kSummaryButtonX(c.button), y = fkit::kSummaryButtonY(c.button);
    const auto look = [&] {
      return (u16)(((u16 *)Bg_GetTilemapBuffer(Screen()->bgConfig, SUMMARY_LAYER_BUTTONS))[y * 32 + x] & 0x3FF);
    };
    const auto art = [&](u32 state) { return (u16)(30 + 15 * (c.button % 2) + 150 * (c.button / 2) + 5 * state); };
    Touch((u16)(x * 8 + 20), (u16)(y * 8 + 20));
    for (u32 f = 0; f < 8; f++) Frame(0);
    EXPECT_EQ(State(), SUMMARY_STATE_BUTTON_PRESS) << "held on its art";
    EXPECT_EQ(look(), art(2));
    if (c.lift)
      Lift();
    else
      touch_ = {true, false, 250, 2};  // still down, off every button
    for (u32 f = 0; f < 4; f++) Frame(0);
    EXPECT_EQ(State(), SUMMARY_STATE_MAIN_INPUT);
    EXPECT_EQ(look(), art(c.look));
    EXPECT_EQ(Screen()->page, c.page);
    Lift();
    ASSERT_TRUE(Finish(PAD_BUTTON_B));
  }
}

}  // namespace f_summary_screen_test

namespace ftest {
extern bool gWatchMessages;
extern std::vector<std::pair<u32, u32>> gMessages;
}  // namespace ftest

namespace f_summary_screen_test {

// The summary's messages fetched while `run` runs.
template <class Run>
std::vector<u32> Fetched(Run run) {
  ftest::gMessages.clear();
  ftest::gWatchMessages = true;
  run();
  ftest::gWatchMessages = false;
  std::vector<u32> fetched;
  for (const auto &[bank, entry] : ftest::gMessages)
    if (bank == fkit::kSummaryBank) fetched.push_back(entry);
  return fetched;
}
bool Has(const std::vector<u32> &fetched, u32 message) {
  return std::find(fetched.begin(), fetched.end(), message) != fetched.end();
}

// A creature holding nothing prints message 6, one holding an item 5; in
// the move details a power of 0 or 1 prints 154 in place of the power
// (150), an accuracy of 0 (every kit move's) 154 in place of the accuracy.
TEST_F(SummaryMoves, NothingHeldAndMovesWithoutPowerOrAccuracyPrintTheirMessages) {
  u16 byPower[3] = {};  // a kit move of power 0, 1 and 2
  for (u16 m = 1; m < fkit::kMoves; m++) {
    ASSERT_EQ(MoveTable_LoadParam(m, MOVEATTRIBUTE_ACCURACY), 0u) << m;
    const u32 power = MoveTable_LoadParam(m, MOVEATTRIBUTE_POWER);
    if (power < 3 && !byPower[power]) byPower[power] = m;
  }
  ASSERT_TRUE(byPower[0] && byPower[1] && byPower[2]);
  List({fkit::kSpeciesMixed, fkit::kSpeciesMixed});
  Set<u16>(&zuz_[1], VOSKEL_VALUE_HELD_ITEM, 17);
  const u16 moves[SUMMARY_MOVES] = {byPower[2], byPower[0], byPower[1], byPower[2]};
  for (u32 i = 0; i < SUMMARY_MOVES; i++) Set<u16>(&zuz_[0], VOSKEL_VALUE_MOVE1 + i, moves[i]);
  const std::vector<u32> first =
      Fetched([&] { Open(SUMMARY_MODE_VIEW, 1 << SUMMARY_PAGE_BATTLE_MOVES | 1 << SUMMARY_PAGE_EXIT); });
  ASSERT_NE(Screen(), nullptr);
  EXPECT_TRUE(Has(first, 6)) << "nothing held";
  EXPECT_FALSE(Has(first, 5));
  const std::vector<u32> second = Fetched([&] { Key(PAD_KEY_DOWN); });
  ASSERT_EQ(args_.zuzIndex, 1);
  EXPECT_TRUE(Has(second, 5)) << "an item held";
  EXPECT_FALSE(Has(second, 6));
  Key(PAD_KEY_UP);
  ASSERT_NO_FATAL_FAILURE(WaitFor(SUMMARY_STATE_MAIN_INPUT));
  const std::vector<u32> rows[] = {
      Fetched([&] {
        Frame(PAD_BUTTON_A);
        WaitFor(SUMMARY_STATE_MOVE_DETAILS);
      }),
      Fetched([&] { Keys({PAD_KEY_DOWN}); }),
      Fetched([&] { Keys({PAD_KEY_DOWN}); }),
      Fetched([&] { Keys({PAD_KEY_DOWN}); }),
  };
  const bool powerShown[SUMMARY_MOVES] = {true, false, false, true};
  for (u32 i = 0; i < SUMMARY_MOVES; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Has(rows[i], 150), powerShown[i]);
    EXPECT_FALSE(Has(rows[i], 151));
    EXPECT_EQ(std::count(rows[i].begin(), rows[i].end(), 154u), powerShown[i] ? 1 : 2);
  }
}

}  // namespace f_summary_screen_test
