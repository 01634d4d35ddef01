// The film battle's scenario and choice screens as the battle view core
// opens them: the core's record, the screen as a task of the effect
// system, touches and keys frame by frame, and the core's wait ending once
// the screen has freed itself. The kit's film 1 has five script lines.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "btl_client_fixture.h"
#include "btlv_view_rig.h"
#include "hid_frames.h"
#include "m2_test.h"

#include "m2/b_scenario.h"
#include "m2/bg_sys.h"
#include "m2/btl_setup.h"
#include "m2/btlv_core.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect.h"
#include "m2/cl_act.h"
#include "m2/key.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/vsk.h"
#include "m2/wipe.h"

namespace bscenario_test {

using namespace QZ_NS;

const m2test::KitStats kScnStats{40, 20, 20, 20, 20, 20};
constexpr int kScnFrames = 600;
constexpr u32 kKitFilm = 1, kKitLines = 5;

// A touch point inside each kit rectangle: summary script tab, cast tab,
// back; on the other pages the tab, previous, next, back.
constexpr int kTabLeft[2] = {60, 10}, kTabRight[2] = {200, 10}, kBack[2] = {236, 180};
constexpr int kPrev[2] = {20, 180}, kNext[2] = {60, 180};

class FilmScreens : public m2test::BattleClientCase {
 protected:
  void SetUp() override {
    BattleClientCase::SetUp();
    StartGameData();
    const u8 clients[6] = {1, 0, 4, 4, 4, 4};
    BtlMain_SetPositions(work_.get(), clients, 2);
    work_->playerPos = 1;
    AddOwn(0, 1, kScnStats, 40);
    // The screens' archives, the type icons', the creature icons'.
    for (const char *a : {"a/1/0/0", "a/1/0/1", "a/0/8/2", "a/0/0/7"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    m2test::ViewRig::UseScreens();
    m2test::QuietInput();
    setup_->studioDataId = kKitFilm;
    // Client 1's source party, which the core's record hands on.
    source_ = VoskParty_Create(0);
    scratch_ = VoskParty_Create(0);
    work_->clientCon.srcParties[1] = source_;
    work_->scratchParty = scratch_;
  }
  void TearDown() override {
    view_.Drop();
    work_->clientCon.srcParties[1] = nullptr;
    work_->scratchParty = nullptr;
    BattleClientCase::TearDown();
    QJL_HeapFree(source_);
    QJL_HeapFree(scratch_);
  }
  // Client 1's cast: creatures of these species.
  void Cast(std::initializer_list<u16> species) {
    u8 id = 12;
    for (u16 s : species) {
      BattleVren *v = AddOwn(id, s, kScnStats, 40);
      BattleParty_Clear(&work_->clientCon.parties[id / 6]);
      AddBattleVrenToParty(&work_->clientCon.parties[1], v);
      id++;
    }
    client_ = MakeClient(0, CLIENT_KIND_PLAYER);
    core_ = view_.Make(work_.get(), client_);
  }
  // One frame: input, the core's wait, the view (its effect tasks), the wipe.
  bool Frame(BOOL (*wait)(BtlvCore *), u32 keys = 0, int x = -1, int y = 0) {
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    GCTX_HIDUpdate();
    const bool done = wait(core_);
    view_.Frame();
    QJL_WipeMain();
    return done;
  }
  template <class W>
  W *Find(void (*task)(QJL_TCB *, void *)) const {
    QJL_TCBMgr *m = BtlvEffect_GetTCBManager();
    for (QJL_TCB *t = m ? m->sentinel.next : nullptr; m && m->used && t && t != &m->sentinel; t = t->next)
      if (t->func == task) return (W *)t->work;
    return nullptr;
  }
  BScenarioWork *Scenario() const { return Find<BScenarioWork>(BScenarioMain_Task); }
  BChoiceWork *Choice() const { return Find<BChoiceWork>(BChoiceMain_Task); }
  // Frames until the scenario's page waits for input (or it is gone).
  BScenarioWork *ScenarioReady() {
    for (int f = 0; f < kScnFrames; f++) {
      BScenarioWork *w = Scenario();
      if (w && w->step == BSCN_STEP_PAGES && w->subStep == 100 && !(w->flags & BSCN_SKIP_INPUT) &&
          (w->flags & BSCN_DRESS_PENDING) == 0 && PrintQueue_IsEmpty(w->queue))
        return w;
      Frame(BtlvCore_WaitScenario);
    }
    return nullptr;
  }
  // One input frame (a touch, or keys held for a frame and let go), then
  // frames until the screen waits again; the screen then, or none once it
  // has closed.
  BScenarioWork *Input(u32 keys, const int *touch = nullptr) {
    if (Frame(BtlvCore_WaitScenario, keys, touch ? touch[0] : -1, touch ? touch[1] : 0)) return nullptr;
    Frame(BtlvCore_WaitScenario);
    return ScenarioReady();
  }
  bool RunScenarioToEnd() {
    for (int f = 0; f < kScnFrames; f++)
      if (Frame(BtlvCore_WaitScenario)) return true;
    return false;
  }
  BtlvCore *core_ = nullptr;
  BattleClient *client_ = nullptr;
  VoskParty *source_ = nullptr, *scratch_ = nullptr;
  m2test::ViewRig view_;
};

// The script page the screen starts on follows the acted line; the kit's
// script ends where a line's second text equals message 41, after five
// lines; line 0 and lines past the script start on page 0.
TEST_F(FilmScreens, TheScriptPageFollowsTheActedLine) {
  Cast({20});
  const struct {
    s32 line;
    u32 page;
  } cases[] = {{1, 0}, {3, 1}, {5, 2}, {0, 0}, {6, 0}, {-4, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    BtlvCore_StartScenario(core_, (u32)c.line);
    BScenarioWork *w = ScenarioReady();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lineCount, kKitLines);
    EXPECT_EQ(BScenarioMain_GetPageCount(w), 3u);
    EXPECT_EQ(w->scriptPage, c.page);
    core_->scenarioParam.forcedEnd = 1;  // ends at once, without its fade-out
    EXPECT_TRUE(Frame(BtlvCore_WaitScenario) || RunScenarioToEnd());
  }
}

// Through the pages by touch and key: the script tab flashes into the
// script page, its arrows stop at the last page without a sound, B goes
// back to the summary and B there closes the screen in key mode.
TEST_F(FilmScreens, ThePagesAreWalkedAndBClosesInKeyMode) {
  Cast({20});
  GCTX_HIDSetUsingTouch(TRUE);
  BtlvCore_StartScenario(core_, 5);  // the last page's first row
  BScenarioWork *w = ScenarioReady();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->pageKind, BSCN_PAGE_SUMMARY);
  EXPECT_FALSE(w->flags & BSCN_KEY_MODE);
  m2test::gSounds.clear();
  w = Input(0, kTabLeft);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->pageKind, BSCN_PAGE_SCRIPT);
  EXPECT_EQ(w->scriptPage, 2u);
  ClActor *marker = w->actors[BSCN_ACT_BUTTON + BSCN_BTN_MARKER];
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(ClActor_IsVisible(marker)) << "line 5 is on page 2";
  s16 x = 0, y = 0;
  ClActor_GetPos(marker, &x, &y);
  EXPECT_EQ(x, 4 * 38) << "row 0's point";
  EXPECT_TRUE(w->flags & BSCN_RIGHT_DISABLED);
  EXPECT_FALSE(w->flags & BSCN_LEFT_DISABLED);
  w = Input(0, kNext);  // at the last page
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->scriptPage, 2u);
  w = Input(0, kPrev);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->scriptPage, 1u);
  EXPECT_FALSE(ClActor_IsVisible(w->actors[BSCN_ACT_BUTTON + BSCN_BTN_MARKER]));
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1357, 1357}));
  // Keys: the first B only enters key mode; the next goes back, the one
  // after closes the screen.
  w = Input(KEY_B);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->flags & BSCN_KEY_MODE);
  EXPECT_EQ(w->pageKind, BSCN_PAGE_SCRIPT);
  w = Input(KEY_B);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->pageKind, BSCN_PAGE_SUMMARY);
  EXPECT_EQ(w->scriptPage, 1u) << "the page survives a page change";
  EXPECT_EQ(Input(KEY_B), nullptr);
  EXPECT_TRUE(RunScenarioToEnd());
  EXPECT_EQ(core_->scenarioParam.finished, 1);
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1357, 1357, 1352, 1362, 1362}));
  EXPECT_FALSE(GCTX_HIDIsUsingTouch()) << "closed by a key";
}

// The touched back button closes with touch mode on for the next screen; a
// close request while a tab flash runs ends it without a page change.
TEST_F(FilmScreens, BackByTouchAndACloseRequestLeaveTouchModeOn) {
  Cast({20});
  for (bool request : {false, true}) {
    SCOPED_TRACE(request);
    GCTX_HIDSetUsingTouch(FALSE);
    BtlvCore_StartScenario(core_, 1);
    BScenarioWork *w = ScenarioReady();
    ASSERT_NE(w, nullptr);
    if (request) {
      Frame(BtlvCore_WaitScenario, 0, kTabRight[0], kTabRight[1]);
      ASSERT_EQ(Scenario(), w);
      EXPECT_EQ(w->subStep, 310u);
      BtlvCore_QuitScenario(core_);
      Frame(BtlvCore_WaitScenario);
      EXPECT_EQ(w->step, BSCN_STEP_FADE);
      EXPECT_EQ(w->pageKind, BSCN_PAGE_SUMMARY);
    } else {
      EXPECT_EQ(Input(0, kBack), nullptr);
    }
    EXPECT_TRUE(RunScenarioToEnd());
    EXPECT_TRUE(GCTX_HIDIsUsingTouch());
  }
}

// The cast page shows one member at a time: with one member both arrows
// are disabled and do nothing; with two, previous from the first wraps to
// the second, whose icon alone is shown.
TEST_F(FilmScreens, TheCastArrowsWrapAndAreOffForOneMember) {
  Cast({20, 21});
  BtlvCore_StartScenario(core_, 1);
  BScenarioWork *w = ScenarioReady();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->partyCount, 2u);
  EXPECT_EQ(w->cast[1].species, 21);
  w = Input(0, kTabRight);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->pageKind, BSCN_PAGE_CAST);
  EXPECT_FALSE(w->flags & BSCN_LEFT_DISABLED);
  w = Input(0, kPrev);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->castIndex, 1u);
  for (u32 i = 0; i < 6; i++) {
    if (ClActor *icon = w->actors[BSCN_ACT_ICON + i]) {
      EXPECT_EQ(ClActor_IsVisible(icon) != 0, i == 1) << i;
    }
  }
  w = Input(0, kNext);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->castIndex, 0u);
  core_->scenarioParam.forcedEnd = 1;
  EXPECT_TRUE(RunScenarioToEnd());
}

TEST_F(FilmScreens, OneCastMemberLeavesBothArrowsOff) {
  Cast({20});
  BtlvCore_StartScenario(core_, 1);
  ASSERT_NE(ScenarioReady(), nullptr);
  BScenarioWork *w = Input(0, kTabRight);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->pageKind, BSCN_PAGE_CAST);
  EXPECT_EQ(w->partyCount, 1u);
  EXPECT_TRUE((w->flags & BSCN_LEFT_DISABLED) && (w->flags & BSCN_RIGHT_DISABLED));
  m2test::gSounds.clear();
  for (const int *arrow : {kNext, kPrev}) {
    w = Input(0, arrow);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->castIndex, 0u);
  }
  EXPECT_TRUE(m2test::gSounds.empty());
  core_->scenarioParam.forcedEnd = 1;
  EXPECT_TRUE(RunScenarioToEnd());
}

// ---------------------------------------------------------------- the choice screen

class FilmChoice : public FilmScreens {
 protected:
  void Start(u32 count, s32 *result) {
    for (u32 i = 0; i < 4; i++) {
      texts_[i] = QJL_StrBufCreate(40, 0);
      BtlvCore_SetChoiceStr(core_, i, i < count ? texts_[i] : nullptr);
    }
    BtlvCore_SetupChoice(core_, count, result);
    BtlvCore_StartChoice(core_);
  }
  void TearDown() override {
    for (QJL_StrBuf *&t : texts_) {
      if (t) QJL_StrBufFree(t);
      t = nullptr;
    }
    FilmScreens::TearDown();
  }
  BChoiceWork *ChoiceReady() {
    for (int f = 0; f < kScnFrames; f++) {
      BChoiceWork *w = Choice();
      if (w && w->step == BCHC_STEP_INPUT && !(w->flags & BCHC_SKIP_INPUT)) return w;
      Frame(BtlvCore_WaitChoice);
    }
    return nullptr;
  }
  bool RunChoiceToEnd() {
    for (int f = 0; f < kScnFrames; f++)
      if (Frame(BtlvCore_WaitChoice)) return true;
    return false;
  }
  QJL_StrBuf *texts_[4] = {};
};

// Touch picks a box below the count (a touch past it falls through to the
// keys); keys first enter key mode, then move within the boxes and A
// picks. The pick goes through the result pointer at teardown, and the way
// it was made decides the next screen's touch mode.
TEST_F(FilmChoice, ThePickIsMadeByTouchOrKeyAndHandedOnAtTheEnd) {
  Cast({20});
  struct Step {
    u32 keys;
    int y;  // a touch at this height, or none (-1)
  };
  const struct {
    const char *what;
    u32 count;
    std::vector<Step> steps;
    s32 picked;
    bool touchMode;
    std::vector<u16> sounds;
  } cases[] = {
      {"touch on the second box", 3, {{0, 50}}, 1, true, {1357}},
      {"touch past the count", 2, {{0, 90}, {KEY_A, -1}, {KEY_A, -1}}, 0, false, {1357}},
      {"down twice to the last, once more, A", 3,
       {{KEY_DOWN, -1}, {KEY_DOWN, -1}, {KEY_DOWN, -1}, {KEY_DOWN, -1}, {KEY_A, -1}}, 2, false, {1352, 1352, 1357}},
      {"up at the first, B, A", 4, {{KEY_A, -1}, {KEY_UP, -1}, {KEY_B, -1}, {KEY_A, -1}}, 0, false, {1357}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    GCTX_HIDSetUsingTouch(TRUE);
    s32 result = -9;
    Start(c.count, &result);
    BChoiceWork *w = ChoiceReady();
    ASSERT_NE(w, nullptr);
    m2test::gSounds.clear();
    for (const Step &s : c.steps) {
      if (!Choice()) break;
      Frame(BtlvCore_WaitChoice, s.keys, s.y < 0 ? -1 : 100, s.y < 0 ? 0 : s.y);
      Frame(BtlvCore_WaitChoice);
    }
    EXPECT_EQ(result, -9) << "written only at teardown";
    EXPECT_TRUE(RunChoiceToEnd());
    EXPECT_EQ(result, c.picked);
    EXPECT_EQ(core_->choiceParam.finished, 1);
    EXPECT_EQ(GCTX_HIDIsUsingTouch() != 0, c.touchMode);
    EXPECT_EQ(m2test::gSounds, c.sounds);
  }
}

// The picked box flashes through the kit's steps while the others are dimmed
// (palette 6) and the rest blends away; the flash ends at its end mark.
TEST_F(FilmChoice, ThePickedBoxFlashesAndTheOthersDim) {
  Cast({20});
  s32 result = -1;
  Start(3, &result);
  ASSERT_NE(ChoiceReady(), nullptr);
  Frame(BtlvCore_WaitChoice, 0, 100, 50);  // box 1
  BChoiceWork *w = Choice();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->step, BCHC_STEP_FLASH);
  // Frame 6's screen: the boxes are rows 0-3, 5-8, 10-13.
  const u16 *screen = QJL_BGSysIsScrHeapExists(6);
  ASSERT_NE(screen, nullptr);
  auto paletteAt = [&](u32 box) { return screen[(5 * box + 1) * 32 + 4] >> 12; };
  EXPECT_EQ(paletteAt(0), 6u);
  EXPECT_EQ(paletteAt(2), 6u);
  u32 seen = 0;
  for (int f = 0; f < 20 && Choice() && Choice()->step == BCHC_STEP_FLASH; f++) {
    if (paletteAt(1) == 3) seen |= 1;
    if (seen && paletteAt(1) == 1) seen |= 2;
    Frame(BtlvCore_WaitChoice);
  }
  EXPECT_EQ(seen, 3u) << "lit, then back to its own palette";
  EXPECT_TRUE(RunChoiceToEnd());
  EXPECT_EQ(result, 1);
}

// Counts outside the layouts' two to four, and a forced end, close at once
// with the first choice; without a result pointer nothing is written.
TEST_F(FilmChoice, BadCountsAndAForcedEndCloseWithTheFirstChoice) {
  Cast({20});
  for (u32 count : {0u, 1u, 5u}) {
    SCOPED_TRACE(count);
    s32 result = -9;
    Start(count, &result);
    EXPECT_TRUE(RunChoiceToEnd());
    EXPECT_EQ(result, 0);
  }
  s32 result = -9;
  Start(2, &result);
  ASSERT_NE(ChoiceReady(), nullptr);
  Frame(BtlvCore_WaitChoice, KEY_A);  // key mode
  Frame(BtlvCore_WaitChoice);
  Frame(BtlvCore_WaitChoice, KEY_DOWN);
  core_->choiceParam.forcedEnd = 1;
  EXPECT_TRUE(RunChoiceToEnd());
  EXPECT_EQ(result, 0);
  Start(2, nullptr);
  ASSERT_NE(ChoiceReady(), nullptr);
  Frame(BtlvCore_WaitChoice, 0, 100, 50);
  EXPECT_TRUE(RunChoiceToEnd());
}

} // namespace bscenario_test
