// Locking moves: a rampage through real turns to its confusion; its count
// down, cut short by a use not carried out and by sleep; the roll's powers
// doubling to the fifth hit (one step further curled) and a miss starting it
// over; the uproar waking the field and refusing sleep while it lasts, then
// calming; Struggle typeless with recoil that cannot be prevented.
#include <initializer_list>
#include <vector>
#include <utility>

#include "flow_rig.h"
#include "move_battle_rig.h"

#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"

namespace btl_move_lock_test {

using namespace moverig;

// These numbers are table rows, not moves. A test hands one to Make, or to rows_.Bind through
// Attach, so that the handlers under test are that row's own.
enum : u32 { THRASH = 37, UPROAR = 38, STRUGGLE = 63, ROLLOUT = 77, ROLLOUT_2 = 78 };

class LockBattle : public MoveBattle {};

// The first real turn rolls the length, so the test accepts either one instead of fixing a seed.
// The bound of 4 keeps a rampage that never confuses from looping for ever. It would leave turns
// at 4, and confusion on the first turn would leave it at 1; both fail the check after the loop.
TEST_F(LockBattle, ARampageLocksItsUserForTwoOrThreeTurnsThenConfusesIt) {
  Make(THRASH);
  Begin();
  u32 turns = 0;
  while (turns < 4 && !CheckCondition(V(LEAD_ID), COND_CONFUSION)) {
    Fight();
    turns++;
    if (!CheckCondition(V(LEAD_ID), COND_CONFUSION)) {
      EXPECT_TRUE(CheckCondition(V(LEAD_ID), COND_MOVE_LOCK)) << turns;
    }
  }
  EXPECT_TRUE(turns == 2 || turns == 3) << turns;
  EXPECT_TRUE(CheckCondition(V(LEAD_ID), COND_CONFUSION));
  EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_MOVE, LEAD_ID), nullptr) << "the item went with the rampage";
}

// The use the sleeping user does not carry out still counts a turn: only
// a rampage left with more turns ends without confusion.
TEST_F(LockBattle, ARampageCutShortBySleepConfusesOnlyOnItsLastTurn) {
  // Both passes put the user to sleep before its second use; they differ in the count left. With 1
  // left, the sleeping turn brings the count to 0 and confusion follows. With 2 left, one turn
  // remains, so the lock is lifted without confusion. Lock and item are gone either way.
  for (bool last : {false, true}) {
    SCOPED_TRACE(last ? "its last turn" : "a turn left");
    Make(THRASH);
    Begin();
    Fight();
    ASSERT_TRUE(CheckCondition(V(LEAD_ID), COND_MOVE_LOCK));
    BattleEventItem *item = BattleEvent_SeekItem(EVENT_FACTOR_MOVE, LEAD_ID);
    ASSERT_NE(item, nullptr) << "the rampage keeps its item past the use";
    // The length was rolled in the first turn, so without this write the seed would decide which
    // of the two endings the next turn reaches.
    item->work[0] = last ? 1 : 2;  // the turns left, whatever the roll gave
    // The sleep is permanent so that the user cannot wake during the next Fight and carry the move
    // out after all.
    SetMoveCondition(V(LEAD_ID), COND_SLEEP, MakeConditionParamPermanent(0));
    Fight();
    EXPECT_FALSE(CheckCondition(V(LEAD_ID), COND_MOVE_LOCK));
    EXPECT_EQ(CheckCondition(V(LEAD_ID), COND_CONFUSION), last);
    EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_MOVE, LEAD_ID), nullptr);
  }
}

class LockFlow : public flowrig::FlowRig {
 public:
  enum : u32 { LEAD = 0, FOE = 12 };
  void SetUp() override {
    FlowRig::SetUp();
    Start({{1, 40}}, {{3, 40}});
  }
  void Attach(u32 row) {
    // The previous binding is undone first, so a test can attach one row after another to the same
    // move, HIT.
    rows_.Restore();
    MoveEvent_AddItem(V(LEAD), (u16)rows_.Bind(row, HIT), 0);
  }
  BattleEventItem *Item() { return BattleEvent_SeekItem(EVENT_FACTOR_MOVE, LEAD); }
  // The event with its variables; the rewrite-once ones start at 0. Returns `read`'s value.
  s32 Raise(u32 event, std::initializer_list<std::pair<u32, s32>> vars, std::initializer_list<u32> once = {},
            u32 read = 0) {
    // The variables live in a frame of their own. The value is therefore read before the pop, and
    // nothing carries over into the next event raised. With `read` left at 0 no variable is read
    // and the result is 0.
    BattleEventVar_Push();
    for (auto [var, value] : vars) BattleEventVar_SetValue(var, value);
    for (u32 var : once) BattleEventVar_SetRewriteOnceValue(var, 0);
    BattleEvent_CallHandlers(F(), event);
    const s32 out = read ? BattleEventVar_GetValue(read) : 0;
    BattleEventVar_Pop();
    return out;
  }
  void StartUse() { Raise(EVENT_MOVE_EXECUTE_START, {{VAR_VREN_ID, (s32)LEAD}}); }
  // VAR_GENERAL_FLAG tells the handlers how the use went: 1 for one carried out, 0 for one that
  // was not. The rampage ends early on a 0.
  void EndUse(bool carriedOut) {
    Raise(EVENT_MOVE_SEQ_END, {{VAR_VREN_ID, (s32)LEAD}, {VAR_GENERAL_FLAG, carriedOut ? 1 : 0}});
  }
  // This is more than a query: it runs the power handlers, and the roll takes each call as one
  // more hit. Calling it an extra time in a rollout test moves the power on a step.
  u32 Power() {
    MoveParam p{};
    p.move = HIT;
    p.type = 1;
    p.category = 1;
    return ServerEvent_GetMovePower(F(), V(LEAD), V(FOE), &p);
  }
  // Looks through the commands recorded since the last Clear, so a test clears first when an older
  // message could match.
  bool Said(u32 msg) {
    for (const flowrig::Cmd &c : Cmds())
      if (c.cmd >= 90 && c.cmd <= 92 && c.msg == msg) return true;
    return false;
  }
  // A seed whose rampage lasts `turns`.
  void SeedRampage(u32 turns) {
    for (u64 s = 1;; s++) {
      Seed(s);
      if (2 + Draws({2})[0] == turns) return;
    }
  }
  RowBindings rows_;
};

TEST_F(LockFlow, ARampageCountsDownAndEndsInConfusionOrIsCutShort) {
  struct Case {
    const char *what;
    u32 turns;
    std::vector<bool> uses;  // carried out, per use
    bool confused;
  } cases[] = {
      {"two turns run out", 2, {true, true}, true},
      {"three turns, the second not carried out", 3, {true, false}, false},
      {"two turns, the last not carried out", 2, {true, false}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A new start for each case drops the lock and the confusion that the case before may have
    // left.
    Start({{1, 40}}, {{3, 40}});
    Attach(THRASH);
    SeedRampage(c.turns);
    for (size_t i = 0; i < c.uses.size(); i++) {
      StartUse();
      ASSERT_NE(Item(), nullptr);
      // A rampage of 3 reads 3 at its first use and 2 at its second. The count goes down at the
      // end of a use, not at its start.
      EXPECT_EQ(Item()->work[0], (s32)(c.turns - i)) << "a later use adds nothing";
      EXPECT_EQ(Item()->work[6], 1);
      // Cleared before each end, so that the check for message 360 below sees what the last end
      // said.
      Clear();
      EndUse(c.uses[i]);
    }
    EXPECT_EQ(Item(), nullptr);
    // The events are raised by hand and no turn passes, so a rampage that ran its full length
    // still shows the lock here. The third case has both outcomes: its last use is not carried
    // out, which lifts the lock, and its count is used up, which confuses.
    EXPECT_EQ(CheckCondition(V(LEAD), COND_MOVE_LOCK), c.uses.back()) << "cured only when cut short; else its turns run out";
    EXPECT_EQ(CheckCondition(V(LEAD), COND_CONFUSION), c.confused);
    EXPECT_EQ(Said(360), c.confused);
  }
  Start({{1, 40}}, {{3, 40}});
  Attach(THRASH);
  StartUse();
  // The same event is raised twice with nothing but the sleep set in between, so it is the sleep
  // that ends the rampage.
  Raise(EVENT_TURN_CHECK, {{VAR_VREN_ID, (s32)LEAD}});
  EXPECT_NE(Item(), nullptr) << "awake, it rampages on";
  SetMoveCondition(V(LEAD), COND_SLEEP, MakeConditionPermanent());
  Raise(EVENT_TURN_CHECK, {{VAR_VREN_ID, (s32)LEAD}});
  EXPECT_EQ(Item(), nullptr);
  EXPECT_FALSE(CheckCondition(V(LEAD), COND_MOVE_LOCK));
}

TEST_F(LockFlow, TheRollDoublesEachHitToTheFifthAndAMissStartsItOver) {
  for (bool curled : {false, true}) {
    SCOPED_TRACE(curled ? "curled" : "not curled");
    Start({{1, 40}}, {{3, 40}});
    if (curled) BattleVren_SetConditionFlag(V(LEAD), CONDFLAG_CURLED);
    Attach(ROLLOUT_2);
    StartUse();
    EXPECT_TRUE(CheckCondition(V(LEAD), COND_MOVE_LOCK));
    // Each Power call is a hit. Uncurled, the five give 40, 80, 160, 320 and 640; curled, they
    // start at 80 and end at 1280. The item must still be there before the fifth call and is gone
    // after it.
    for (u32 k = 0; k < 5; k++) {
      ASSERT_NE(Item(), nullptr) << k;
      EXPECT_EQ(Power(), 40u << (curled ? k + 1 : k));
    }
    EXPECT_EQ(Item(), nullptr) << "gone after the fifth hit";
  }
  Start({{1, 40}}, {{3, 40}});
  Attach(ROLLOUT);
  StartUse();
  // Two hits take the roll to where a third would have 160, so the 40 after the miss can come only
  // from a fresh count.
  Power();
  Power();
  Raise(EVENT_MOVE_EXECUTE_FAIL, {{VAR_VREN_ID, (s32)LEAD}});
  EXPECT_EQ(Item(), nullptr);
  EXPECT_FALSE(CheckCondition(V(LEAD), COND_MOVE_LOCK));
  Attach(ROLLOUT);
  StartUse();
  EXPECT_EQ(Power(), 40u) << "back to the first power";
  // A fresh roll for a sleeping user.
  RemoveHandlerForce(LEAD, HIT);
  // The roll just started left its lock on the user. If it stayed, the last check would find that
  // old lock and could not tell whether the sleeping user had started a roll.
  CureMoveCondition(V(LEAD), COND_MOVE_LOCK);
  SetMoveCondition(V(LEAD), COND_SLEEP, MakeConditionPermanent());
  Attach(ROLLOUT);
  StartUse();
  EXPECT_FALSE(CheckCondition(V(LEAD), COND_MOVE_LOCK)) << "a sleeping user starts no roll";
}

TEST_F(LockFlow, AnUproarWakesTheFieldAndRefusesSleepUntilItCalms) {
  // The foe sleeps before the uproar starts, so that the same event can be seen to lock the user
  // and wake the field.
  SetMoveCondition(V(FOE), COND_SLEEP, MakeConditionPermanent());
  Attach(UPROAR);
  Clear();
  Raise(EVENT_DAMAGE_PROCESS_END_HIT_REAL, {{VAR_ATTACKER_ID, (s32)LEAD}});
  EXPECT_TRUE(CheckCondition(V(LEAD), COND_MOVE_LOCK));
  EXPECT_FALSE(CheckCondition(V(FOE), COND_SLEEP));
  EXPECT_TRUE(Said(703));
  EXPECT_TRUE(Said(706));
  // The refusal has two messages: 709 when the one to be put to sleep is another creature, 712
  // when it is the uproar's own user.
  for (auto [target, msg] : {std::pair<u32, u32>{FOE, 709}, {LEAD, 712}}) {
    SCOPED_TRACE(msg);
    Clear();
    EXPECT_EQ(Raise(EVENT_MOVE_CONDITION_CHECK_FAIL,
                    {{VAR_ATTACKER_ID, (s32)FOE}, {VAR_DEFENDER_ID, (s32)target}, {VAR_CONDITION_ID, (s32)COND_SLEEP}},
                    {VAR_FAIL_FLAG}, VAR_FAIL_FLAG),
              1);
    EXPECT_TRUE(Said(msg));
  }
  EXPECT_EQ(Raise(EVENT_MOVE_CONDITION_CHECK_FAIL, {{VAR_DEFENDER_ID, (s32)FOE}, {VAR_CONDITION_ID, (s32)COND_CONFUSION}},
                  {VAR_FAIL_FLAG}, VAR_FAIL_FLAG),
            0)
      << "only sleep";
  // Sleep is also refused through this second event, which names just the creature and no attacker
  // or condition.
  EXPECT_EQ(Raise(EVENT_CHECK_SLEEP_PREVENTED, {{VAR_VREN_ID, (s32)FOE}}, {VAR_FAIL_FLAG}, VAR_FAIL_FLAG), 1);
  Clear();
  Raise(EVENT_TURN_CHECK, {{VAR_VREN_ID, (s32)LEAD}});
  EXPECT_TRUE(Said(715));
  // The lock is cured by hand since no turn passes here. It is the one thing changed between the
  // two turn checks, so it is the lock that decides whether the uproar goes on (715) or calms and
  // drops its item (718).
  CureMoveCondition(V(LEAD), COND_MOVE_LOCK);
  Clear();
  Raise(EVENT_TURN_CHECK, {{VAR_VREN_ID, (s32)LEAD}});
  EXPECT_TRUE(Said(718));
  EXPECT_EQ(Item(), nullptr);
}

TEST_F(LockFlow, StruggleIsTypelessAndItsRecoilIsTaken) {
  Attach(STRUGGLE);
  Clear();
  Raise(EVENT_MOVE_SEQ_START, {{VAR_ATTACKER_ID, (s32)LEAD}});
  EXPECT_TRUE(Said(836));
  EXPECT_EQ(Raise(EVENT_GET_MOVE_PARAM, {{VAR_VREN_ID, (s32)LEAD}}, {VAR_IGNORE_FLAG}, VAR_IGNORE_FLAG), 1);
  EXPECT_EQ(Raise(EVENT_CALC_RECOIL, {{VAR_ATTACKER_ID, (s32)LEAD}}, {VAR_GENERAL_FLAG}, VAR_GENERAL_FLAG), 1);
  // The same event with the foe as attacker leaves the flag at 0: the row answers for its own
  // user's recoil and nobody else's.
  EXPECT_EQ(Raise(EVENT_CALC_RECOIL, {{VAR_ATTACKER_ID, (s32)FOE}}, {VAR_GENERAL_FLAG}, VAR_GENERAL_FLAG), 0);
}

} // namespace btl_move_lock_test
