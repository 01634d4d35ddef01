// The lower screen's command driver through a player client and its view:
// the pages it fills and the action words it writes from the buttons the
// input reports.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "btl_client_fixture.h"
#include "btl_server_support.h"
#include "btlv_scd_feed.h"
#include "btlv_view_rig.h"
#include "hid_frames.h"
#include "m2/btl_action.h"
#include "m2/btl_main.h"
#include "m2/btlv_core.h"
#include "m2/btlv_input.h"
#include "m2/btlv_scd.h"
#include "m2/btl_vren.h"
#include "m2/btl_svflow.h"
#include "m2/heap.h"
#include "m2/vsk_data.h"

namespace btlv_scd_test {
using namespace QZ_NS;

// The feed's own answers are the test program's, not the machine's: each
// case starts with none waiting.
class FeedReset : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo &) override {
    for (s32 &w : btlv_scd_feed::gWaiting) w = btlv_scd_feed::NONE;
    gBtlvRecorderPress = 0;
    gBtlRotationAnswers = {};
    btlv_scd_feed::gRotationWant = 0;
  }
};
const bool kFeedReset = (testing::UnitTest::GetInstance()->listeners().Append(new FeedReset), true);

const m2test::KitStats kStats{40, 20, 20, 20, 20, 20};
enum : u16 { M0 = 2, M1 = 3, M2 = 4, M3 = 5, CURSE = 174 };
enum : u32 { NO_TARGET = 6 };
constexpr int kFrames = 600;
u32 Fight(u16 move, u32 target) { return BTL_ACTION_FIGHT | target << 4 | (u32)move << 7; }

// A started view in a double or triple battle: the player's creatures 0-2
// at positions 0, 2, 4, the foe's 12-14 at 1, 3, 5; the cases drive the
// driver itself and touch the buttons its pages are polled with.
class Scd : public m2test::BattleClientCase {
 protected:
  void SetUp() override {
    BattleClientCase::SetUp();
    m2test::ViewRig::UseScreens();
    m2test::QuietInput();
    for (u32 p = 0; p < 6; p++) gBtlvPageAnswerCount[p] = gBtlvPageAnswerRead[p] = 0;
    QVL_MoveInitDataCache(16, 0);  // the cases' move records are rewritten there
  }
  void TearDown() override {
    view_.Drop();
    QVL_MoveFreeDataCache();
    BattleClientCase::TearDown();
  }
  BtlvScd *Battle(u32 style, u32 moves = 4) {
    setup_->battleStyle = style;
    setup_->battleType = BTL_KIND_TRAINER;
    const u8 dbl[6] = {0, 1, 0, 1, 4, 4}, triple[6] = {0, 1, 0, 1, 0, 1};
    BtlMain_SetPositions(work_.get(), style == BTL_STYLE_TRIPLE ? triple : dbl, 2);
    for (u8 id : {0, 1, 2}) {
      own_.push_back(AddOwn(id, 1, kStats, 40));
      for (u32 s = 0; s < moves; s++) Move_UpdateID(own_.back(), s, (u16)(M0 + s), 0, FALSE);
      own_.back()->moveCount = (u8)moves;
    }
    for (u8 id : {12, 13, 14}) {
      foes_.push_back(AddOwn(id, 1, kStats, 40));
      AddBattleVrenToParty(&work_->clientCon.parties[1], foes_.back());
    }
    BattleParty_Clear(&work_->clientCon.parties[2]);
    view_.Drop();  // it draws the earlier client
    DropClient(0);
    const MATHRandContext32 random{1, 2, 3};
    BattleClient *c = BattleClient_Create(work_.get(), &work_->clientCon, 0, nullptr, 0,
                                          style == BTL_STYLE_TRIPLE ? 3 : 2, CLIENT_KIND_PLAYER, FALSE, TRUE, &random, 0);
    clients_.push_back(c);
    view_.Make(work_.get(), c);
    return view_.core()->scd;
  }
  // A move's target kind and its far-reaching flag, in its cached record.
  static void SetMove(u16 move, u8 kind, bool far) {
    u8 *r = const_cast<u8 *>(QVL_MoveGetData(move));
    r[20] = kind;
    r[33] = (u8)(far ? r[33] | 8 : r[33] & ~8);
  }
  // Polls once a frame until the selection is done; `touch` (a touch area,
  // or none) is touched once, as soon as the input takes input. The polls
  // it took, or -1.
  template <typename Poll>
  int Run(BtlvScd *scd, const u8 *touch, Poll poll) {
    for (int n = 1; n <= kFrames; n++) {
      bool done;
      if (touch && !BtlvInput_IsBusy(scd->input) && scd->procCount && !scd->procs[scd->procCount - 1].init) {
        done = btlv_scd_feed::Touching(touch, poll);
        touch = nullptr;
      } else {
        done = poll();
      }
      if (done) return n;
      view_.Frame();
    }
    return -1;
  }
  int Done(BtlvScd *scd, const u8 *touch) {
    return Run(scd, touch, [&] { return BtlvScd_IsDone(scd) != 0; });
  }
  static const u8 *Rect(const BtlvInputButtonSet &set, u32 b) { return set.touchRects + 4 * b; }
  std::vector<BattleVren *> own_, foes_;
  m2test::ViewRig view_;
};

// The move page: a move within the creature's count fights with it at no
// target yet, Back empties the word, buttons past the moves and Shift outside
// a triple battle's outer places are ignored; a triple battle's outer user
// gets the Shift page.
TEST_F(Scd, TheMovePageTurnsItsButtonsIntoActions) {
  struct Case {
    const char *what;
    u32 style, moves, user, button;
    bool decided;
    u32 word;
  } cases[] = {
      {"first of two moves", BTL_STYLE_DOUBLE, 2, 0, 0, true, Fight(M0, NO_TARGET)},
      {"third button of two moves", BTL_STYLE_DOUBLE, 2, 0, 2, false, 0},
      {"fourth button of two moves", BTL_STYLE_DOUBLE, 2, 0, 3, false, 0},
      {"back", BTL_STYLE_DOUBLE, 2, 0, 4, true, BTL_ACTION_NONE},
      {"triple, left: shift", BTL_STYLE_TRIPLE, 4, 0, 5, true, BTL_ACTION_SHIFT},
      {"triple, centre: no shift button", BTL_STYLE_TRIPLE, 4, 1, 5, false, 0},
      {"triple, centre: a move", BTL_STYLE_TRIPLE, 4, 1, 3, true, Fight(M3, NO_TARGET)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    for (BattleParty &p : work_->clientCon.parties) BattleParty_Clear(&p);
    for (BattleVren *&v : work_->clientCon.vrens) v = nullptr;
    own_.clear();
    foes_.clear();
    BtlvScd *scd = Battle(c.style, c.moves);
    u32 word = 0x5A5A5A5A;
    BtlvScd_StartMoveSelect(scd, own_[c.user], &word);
    const bool shift = c.style == BTL_STYLE_TRIPLE && c.user != 1;
    const int polls = Done(scd, Rect(shift ? sMoveButtonsShift : sMoveButtons, c.button));
    EXPECT_EQ(polls > 0, c.decided);
    if (c.decided) {
      EXPECT_EQ(BattleAction_GetAction(word), BattleAction_GetAction(c.word));
      if (BattleAction_GetAction(c.word) == BTL_ACTION_FIGHT) {
        EXPECT_EQ(word, c.word);
      }
    } else {
      EXPECT_EQ(word, 0x5A5A5A5Au) << "the word untouched while the page waits";
      BtlvScd_CancelProcs(scd);
    }
  }
}

// The target page by kind: what it lists, the page it shows, and the action
// a touched panel gives. Kind 0 with the far flag from a triple battle's
// edge lists the far foe and the place facing it and shows the distant
// page; from the centre only the adjacent places. Kinds 8 and 10 are a
// group: any panel gives target 6. Move 174 takes its kind from the user's
// types. A kind past the tables shows kind 0's page with nothing listed.
TEST_F(Scd, TheTargetPageListsByKindAndTakesOnlyListedPanels) {
  struct Case {
    const char *what;
    u32 style, user;
    u16 move;
    u8 kind;
    bool far;
    std::vector<u8> listed;  // selectable, or the group when `group`
    bool group;
    u32 variant;  // the page's kind
    u32 touchPos;  // the panel touched, by battle position
    bool accepted;
    u32 target;
  } cases[] = {
      {"double, kind 0", BTL_STYLE_DOUBLE, 0, M0, 0, false, {1, 2, 3}, false, 0, 3, true, 3},
      {"double, kind 3: the ally is no target", BTL_STYLE_DOUBLE, 0, M0, 3, false, {1, 3}, false, 3, 2, false, 0},
      {"double, kind 8: every place", BTL_STYLE_DOUBLE, 0, M0, 8, false, {0, 1, 2, 3}, true, 8, 1, true, NO_TARGET},
      {"double, kind 10: every place", BTL_STYLE_DOUBLE, 1, M0, 10, false, {0, 1, 2, 3}, true, 10, 3, true, NO_TARGET},
      {"triple edge, kind 0 far", BTL_STYLE_TRIPLE, 0, M0, 0, true, {1, 2, 3, 5, 4}, false, 14, 5, true, 5},
      {"triple centre, kind 0 far", BTL_STYLE_TRIPLE, 1, M0, 0, true, {0, 1, 3, 4, 5}, false, 14, 5, true, 5},
      {"triple edge, kind 0: the far foe is no target", BTL_STYLE_TRIPLE, 0, M0, 0, false, {2, 3, 5}, false, 0, 1,
       false, 0},
      {"curse, not a ghost: the user itself", BTL_STYLE_DOUBLE, 0, CURSE, 3, false, {0}, true, 7, 0, true, NO_TARGET},
      {"kind past the tables: kind 0's page, no panel", BTL_STYLE_DOUBLE, 0, M0, 20, false, {}, false, 0, 1, false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    for (BattleParty &p : work_->clientCon.parties) BattleParty_Clear(&p);
    for (BattleVren *&v : work_->clientCon.vrens) v = nullptr;
    own_.clear();
    foes_.clear();
    BtlvScd *scd = Battle(c.style);
    SetMove(c.move, c.kind, c.far);
    u32 word = Fight(c.move, NO_TARGET);
    BtlvScd_StartTargetSelect(scd, own_[c.user], &word);
    ASSERT_FALSE(BtlvScd_IsTargetSelectDone(scd)) << "the page is built";
    const BtlvScdTargetList &l = scd->targets;
    std::vector<u8> listed(l.positions, l.positions + (c.group ? l.groups : l.selectable));
    EXPECT_EQ(c.group ? l.selectable : l.groups, 0u);
    std::sort(listed.begin(), listed.end());
    std::vector<u8> want = c.listed;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(listed, want);
    const u32 variant = (u32)((scd->input->flags & BTLVIN_FLAG_TARGET_VARIANT_MASK) >> BTLVIN_FLAG_TARGET_VARIANT_SHIFT);
    EXPECT_EQ(variant, c.variant);
    // The panel of the touched place, in the set the page is polled with.
    const bool triple = c.style == BTL_STYLE_TRIPLE;
    const u32 view = BattlePosToViewPos(work_.get(), c.touchPos);
    u32 button = 0;
    while (button < 6 && sTargetButtonViewPos[button] != view) button++;
    ASSERT_LT(button, 6u);
    const u32 side = (BattlePosToViewPos(work_.get(), VrenIDToBattlePos(work_.get(), &work_->clientCon,
                                                                         GetVrenID(own_[c.user]))) - 2) / 2;
    u32 kind = scd->targetKind < BTLV_SCD_TARGET_KINDS ? scd->targetKind : 0;
    if (triple && kind == 0 && c.far) kind = BTLV_SCD_KIND_DISTANT;
    const BtlvInputButtonSet *set = triple ? sTargetButtonSetsTriple[side][kind] : sTargetButtonSetsDouble[side][kind];
    const int polls = Run(scd, Rect(*set, button), [&] { return BtlvScd_IsTargetSelectDone(scd) != 0; });
    EXPECT_EQ(polls > 0, c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(BtlvScd_IsTargetChosen(scd));
      EXPECT_EQ(word, Fight(c.move, c.target));
    } else {
      BtlvScd_CancelProcs(scd);
    }
  }
}

// The move page taken up again (after a refusal's message) takes input
// without being rebuilt; Back on the target page ends with no target and
// leaves the chosen move in the word.
TEST_F(Scd, TheMovePageResumesAndBackOnTheTargetPageChoosesNothing) {
  BtlvScd *scd = Battle(BTL_STYLE_DOUBLE);
  SetMove(M1, 0, false);
  u32 word = 0;
  BtlvScd_StartMoveSelect(scd, own_[0], &word);
  ASSERT_GT(Done(scd, Rect(sMoveButtons, 0)), 0);
  ASSERT_EQ(word, Fight(M0, NO_TARGET));
  BtlvScd_ResumeMoveSelect(scd);
  EXPECT_EQ(scd->procs[0].init, nullptr) << "no page built again";
  ASSERT_GT(Done(scd, Rect(sMoveButtons, 1)), 0);
  EXPECT_EQ(word, Fight(M1, NO_TARGET));
  BtlvScd_StartTargetSelect(scd, own_[0], &word);
  const int back =
      Run(scd, Rect(*sTargetButtonSetsDouble[0][0], 4), [&] { return BtlvScd_IsTargetSelectDone(scd) != 0; });
  ASSERT_GT(back, 0);
  EXPECT_FALSE(BtlvScd_IsTargetChosen(scd));
  EXPECT_EQ(word, Fight(M1, NO_TARGET));
}

// The poll that finds the stack empty reports: the command's result comes
// one poll after its main step ended, and a fifth selection on a full stack
// is refused with one line.
TEST_F(Scd, TheResultComesOnePollLateAndAFullStackRefuses) {
  BtlvScd *scd = Battle(BTL_STYLE_DOUBLE);
  u32 word = 0;
  BtlvScd_StartCommandSelect(scd, own_[0], FALSE, 0, &word);
  u32 fight = 0;
  while (fight < 16 && sCommandResults[fight] != BTLV_SCD_FIGHT) fight++;
  ASSERT_LT(fight, 16u);
  std::vector<u32> results;
  const int polls = Run(scd, Rect(sCommandButtons, fight), [&] {
    const u32 r = BtlvScd_GetCommandResult(scd);
    results.push_back(scd->procCount);
    return r != 0;
  });
  ASSERT_GT(polls, 1);
  EXPECT_EQ(BtlvScd_GetCommandResult(scd), (u32)BTLV_SCD_FIGHT);
  ASSERT_GE(results.size(), 2u);
  EXPECT_EQ(results[results.size() - 2], 0u) << "the stack emptied on the poll before, with no result";

  for (u32 i = 0; i < 4; i++) BtlvScd_StartMoveSelect(scd, own_[0], &word);
  testing::internal::CaptureStderr();
  BtlvScd_StartMoveSelect(scd, own_[0], &word);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(scd->procCount, 4u);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("refused"), std::string::npos);
  BtlvScd_CancelProcs(scd);
  EXPECT_TRUE(BtlvScd_IsDone(scd));
}

// A forced end waits for the input, puts it on standby, waits again and
// reports done from then on; a second request while one runs changes
// nothing.
TEST_F(Scd, AForcedEndPutsTheInputOnStandbyAndStaysDone) {
  BtlvScd *scd = Battle(BTL_STYLE_DOUBLE);
  u32 word = 0;
  BtlvScd_StartMoveSelect(scd, own_[0], &word);
  BtlvScd_IsDone(scd);
  ASSERT_EQ(BtlvInput_GetScreen(scd->input), (s32)BTLVIN_SCREEN_MOVE);
  BtlvScd_ForceQuitInput(scd);
  BtlvScd_ForceQuitInput(scd);
  int n = 0;
  while (n < kFrames && !BtlvScd_IsForceQuitInputDone(scd)) {
    view_.Frame();
    n++;
  }
  ASSERT_LT(n, kFrames);
  EXPECT_GE(n, 3) << "four steps";
  EXPECT_EQ(BtlvInput_GetScreen(scd->input), (s32)BTLVIN_SCREEN_STANDBY);
  EXPECT_FALSE(BtlvInput_IsBusy(scd->input));
  EXPECT_TRUE(BtlvScd_IsForceQuitInputDone(scd));
  EXPECT_EQ(scd->forceQuit & 0x80, 0);
  BtlvScd_CancelProcs(scd);
}

}  // namespace btlv_scd_test
