// The battle event system and its variables: registration order, the
// dispatch's guards against removal, registration and re-entry while it
// runs, the skip checks, pauses, sleep and isolation, the test harness's
// hook, the variable frames with their rewrite rules, and the catalogue of
// fired events.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/options.h"
#include "m1_test.h"
#include "m1/btl_event.h"
#include "m1/btl_event_catalogue.h"
#include "m1/btl_event_id.h"
#include "m1/btl_event_var.h"
#include "m1/btl_field.h"

using namespace QZ_NS;

namespace m1_btl_event_test {

enum : u32 { EV_A = BTL_EVENT_ACTION_START, EV_B = BTL_EVENT_ACTION_END };

// What the handlers saw: the sub id of every called item, in order.
std::vector<u32> gCalls;
// What a handler does besides recording its call.
std::function<void(BattleEventItem *)> gOnCall;

void Record(BattleEventItem *item, BtlServerFlow *, u8, s32 *) {
  gCalls.push_back(BattleEventItem_GetSubID(item));
  if (gOnCall) gOnCall(item);
}
void RecordSecond(BattleEventItem *item, BtlServerFlow *, u8, s32 *) {
  gCalls.push_back(1000 + BattleEventItem_GetSubID(item));
}

const BattleEventHandlerEntry kRows[] = {{EV_A, Record}, {EV_B, Record}, {BTL_EVENT_EQUIP_TEMP_ITEM, Record}};
const BattleEventHandlerEntry kTwice[] = {{EV_A, Record}, {EV_A, RecordSecond}};

class BtlEventTest : public m1test::M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    gCalls.clear();
    gOnCall = nullptr;
    BattleEvent_Init();
    FieldStatusInit(BTL_WEATHER_NONE);
  }
  void TearDown() override {
    gOnCall = nullptr;
    QzOptionSet("QZPORT_QZ_TESTLIST", nullptr);
    M1Test::TearDown();
  }
  static BattleEventItem *Add(u32 factor, u16 sub, u32 cls, u32 subPrio, u8 depend = 0) {
    return BattleEvent_AddItem(factor, sub, cls, subPrio, depend, kRows, 3);
  }
  static std::vector<u32> Fire(u32 event = EV_A) {
    gCalls.clear();
    BattleEvent_CallHandlers(nullptr, event);
    return gCalls;
  }
};

TEST_F(BtlEventTest, ThePoolHolds132ItemsAndTheNextRegistrationChangesNothing) {
  for (u32 i = 0; i < BTL_EVENT_ITEM_POOL; i++) ASSERT_NE(Add(BTL_EVENT_FACTOR_FIELD, (u16)i, 3, 0), nullptr) << i;
  EXPECT_EQ(Add(BTL_EVENT_FACTOR_MOVE, 999, 0, 100), nullptr);
  const std::vector<u32> calls = Fire();
  ASSERT_EQ(calls.size(), BTL_EVENT_ITEM_POOL);
  for (u32 i = 0; i < calls.size(); i++) EXPECT_EQ(calls[i], i);
  // A removal gives the record back.
  BattleEventItem_Remove(BattleEvent_SeekItem(BTL_EVENT_FACTOR_FIELD, 0));
  EXPECT_NE(Add(BTL_EVENT_FACTOR_MOVE, 999, 0, 100), nullptr);
}

TEST_F(BtlEventTest, ItemsAreCalledByClassThenSpeedThenRegistration) {
  Add(BTL_EVENT_FACTOR_ITEM, 1, 6, 200);
  Add(BTL_EVENT_FACTOR_ABILITY, 2, 5, 50);
  Add(BTL_EVENT_FACTOR_ABILITY, 3, 5, 80);   // faster: first of its class
  Add(BTL_EVENT_FACTOR_FIELD, 4, 3, 0);
  Add(BTL_EVENT_FACTOR_FIELD, 5, 3, 0);      // equal key: after 4
  Add(BTL_EVENT_FACTOR_SIDE, 6, 2, 0);
  Add(BTL_EVENT_FACTOR_POS, 7, 1, 0);
  Add(BTL_EVENT_FACTOR_MOVE, 8, 0, 10);
  Add(BTL_EVENT_FACTOR_ABILITY, 9, 2, 0);    // an ability asking for class 2 goes with the sides
  EXPECT_EQ(Fire(), (std::vector<u32>{8, 7, 6, 9, 4, 5, 3, 2, 1}));
}

TEST_F(BtlEventTest, ATableWithTwoRowsForTheEventRunsTheFirstOnly) {
  BattleEvent_AddItem(BTL_EVENT_FACTOR_FIELD, 5, 3, 0, 0, kTwice, 2);
  // A row past the registered count is never looked at.
  BattleEvent_AddItem(BTL_EVENT_FACTOR_FIELD, 6, 3, 0, 0, kRows + 1, 0);
  EXPECT_EQ(Fire(), (std::vector<u32>{5}));
}

TEST_F(BtlEventTest, AnItemRemovingItselfFinishesAndIsGoneRightAfter) {
  BattleEventItem *self = Add(BTL_EVENT_FACTOR_FIELD, 1, 3, 0, 7);
  Add(BTL_EVENT_FACTOR_FIELD, 2, 3, 0, 7);
  BattleEventItem *seenDuring = self;
  gOnCall = [&](BattleEventItem *item) {
    if (BattleEventItem_GetSubID(item) != 1) return;
    BattleEventItem_Remove(item);
    seenDuring = BattleEvent_SeekItem(BTL_EVENT_FACTOR_FIELD, 7);
  };
  EXPECT_EQ(Fire(), (std::vector<u32>{1, 2}));
  EXPECT_NE(seenDuring, self);
  EXPECT_EQ(BattleEventItem_GetSubID(seenDuring), 2);
  EXPECT_EQ(Fire(), (std::vector<u32>{2}));
}

// The walk goes on with what now follows the current item, also when the
// same handler registers an item (which must not take the removed one's
// place in the walk).
TEST_F(BtlEventTest, AHandlerRemovingTheNextItemSendsTheWalkToTheOneAfter) {
  for (BOOL registerToo : {FALSE, TRUE}) {
    SCOPED_TRACE(registerToo ? "removes and registers" : "removes");
    BattleEvent_Init();
    Add(BTL_EVENT_FACTOR_POS, 1, 1, 0);
    BattleEventItem *second = Add(BTL_EVENT_FACTOR_SIDE, 2, 2, 0);
    Add(BTL_EVENT_FACTOR_FIELD, 3, 3, 0);
    Add(BTL_EVENT_FACTOR_ITEM, 4, 6, 0);
    gOnCall = [&](BattleEventItem *item) {
      if (BattleEventItem_GetSubID(item) != 1) return;
      BattleEventItem_Remove(second);
      if (registerToo) Add(BTL_EVENT_FACTOR_ABILITY, 9, 5, 0);
    };
    EXPECT_EQ(Fire(), (std::vector<u32>{1, 3, 4}));
    gOnCall = nullptr;
    EXPECT_EQ(Fire(), registerToo ? (std::vector<u32>{1, 3, 9, 4}) : (std::vector<u32>{1, 3, 4}));
  }
}

TEST_F(BtlEventTest, AnItemRegisteredDuringADispatchAnswersOnlyNestedAndLaterOnes) {
  Add(BTL_EVENT_FACTOR_MOVE, 1, 0, 0);
  std::vector<u32> nested;
  gOnCall = [&](BattleEventItem *item) {
    if (BattleEventItem_GetSubID(item) != 1) return;
    Add(BTL_EVENT_FACTOR_ITEM, 2, 6, 0);  // sorts after the current item
    const std::vector<u32> outer = gCalls;
    gCalls.clear();
    BattleEvent_CallHandlers(nullptr, EV_B);  // a nested dispatch: the new item answers, the running one not
    nested = gCalls;
    gCalls = outer;
  };
  EXPECT_EQ(Fire(), (std::vector<u32>{1}));
  EXPECT_EQ(nested, (std::vector<u32>{2}));
  gOnCall = nullptr;
  EXPECT_EQ(Fire(), (std::vector<u32>{1, 2}));
}

TEST_F(BtlEventTest, ARunningItemAnswersANestedDispatchOnlyOncePerRecall) {
  Add(BTL_EVENT_FACTOR_MOVE, 1, 0, 0);
  for (BOOL recall : {FALSE, TRUE}) {
    SCOPED_TRACE(recall ? "with a recall" : "without");
    u32 depth = 0;
    gOnCall = [&](BattleEventItem *item) {
      if (++depth > 3) return;
      if (recall) BattleEventItem_SetRecallEnable(item);
      BattleEvent_CallHandlers(nullptr, EV_A);
    };
    // With the permission the first nested call enters once more; that one
    // grants itself another, and so on until the handler stops nesting.
    EXPECT_EQ(Fire().size(), recall ? 4u : 1u);
    // The permission is gone afterwards, and the item is idle again.
    gOnCall = nullptr;
    EXPECT_EQ(Fire().size(), 1u);
  }
  BattleEventItem *idle = BattleEvent_SeekItem(BTL_EVENT_FACTOR_MOVE, 0);
  BattleEventItem_SetRecallEnable(idle);
  EXPECT_EQ(idle->flags & BTL_EVITEM_RECALL, 0u);
}

TEST_F(BtlEventTest, EventTempItemReachesOnlyTemporaryItemsThroughTheForcedCall) {
  Add(BTL_EVENT_FACTOR_ITEM, 1, 6, 0, 3);
  BattleEventItem *temp = Add(BTL_EVENT_FACTOR_ITEM, 2, 6, 0, 3);
  BattleEventItem_SetTempItemFlag(temp);
  // Held items are blocked by Magic Room, the temporary one answers anyway.
  ASSERT_EQ(FieldStatusAddEffect(BTL_FLDEFF_MAGIC_ROOM, SetConditionTurns(5)), 1u);
  gCalls.clear();
  BattleEvent_ForceCallHandlers(nullptr, BTL_EVENT_EQUIP_TEMP_ITEM);
  EXPECT_EQ(gCalls, (std::vector<u32>{2}));
  EXPECT_TRUE(Fire(BTL_EVENT_EQUIP_TEMP_ITEM).empty());
  EXPECT_TRUE(Fire(EV_A).empty());
  FieldStatusRemoveEffect(BTL_FLDEFF_MAGIC_ROOM);
  EXPECT_EQ(Fire(EV_A), (std::vector<u32>{1, 2}));
}

u32 gSkipSub;
std::vector<u32> gAsked;
u32 SkipOne(BattleEventItem *self, BtlServerFlow *, u32, u32 event, u16 sub, u8) {
  gAsked.push_back(BattleEventItem_GetSubID(self) * 100 + event);
  return sub == gSkipSub;
}

TEST_F(BtlEventTest, SkipChecksOfEveryAwakeItemDecideForTheItemAboutToBeCalled) {
  BattleEventItem *checker = Add(BTL_EVENT_FACTOR_ITEM, 1, 6, 0);
  Add(BTL_EVENT_FACTOR_FIELD, 2, 3, 0);
  Add(BTL_EVENT_FACTOR_FIELD, 3, 3, 0);
  BattleEventItem_AttachSkipCheckHandler(checker, SkipOne);
  gSkipSub = 2;
  gAsked.clear();
  EXPECT_EQ(Fire(), (std::vector<u32>{3, 1}));
  EXPECT_EQ(gAsked.size(), 3u);  // asked once per called item, itself included
  // The forced call asks nobody.
  gAsked.clear();
  gCalls.clear();
  BattleEvent_ForceCallHandlers(nullptr, EV_A);
  EXPECT_EQ(gCalls, (std::vector<u32>{2, 3, 1}));
  EXPECT_TRUE(gAsked.empty());
  // An asleep item neither answers nor checks.
  BattleEvent_ItemRotationSleep(0, BTL_EVENT_FACTOR_ITEM);
  EXPECT_EQ(Fire(), (std::vector<u32>{2, 3}));
  EXPECT_TRUE(BattleEvent_ItemRotationWake(0, BTL_EVENT_FACTOR_ITEM));
  EXPECT_FALSE(BattleEvent_ItemRotationWake(5, BTL_EVENT_FACTOR_ITEM));
  BattleEventItem_DetachSkipCheckHandler(checker);
  EXPECT_EQ(Fire(), (std::vector<u32>{2, 3, 1}));
}

TEST_F(BtlEventTest, PausesSleepAndIsolationKeepItemsFromAnswering) {
  BattleEventItem *kept = Add(BTL_EVENT_FACTOR_MOVE, 1, 0, 0, 4);
  Add(BTL_EVENT_FACTOR_MOVE, 2, 0, 0, 4);
  BattleEventItem *ability = Add(BTL_EVENT_FACTOR_ABILITY, 3, 5, 0, 4);
  BattleEventItem_SetWorkValue(kept, 6, 1);
  BattleEventItem_SetWorkValue(kept, 0x107, 9);  // the index's low byte: past the work
  EXPECT_EQ(BattleEventItem_GetWorkValue(kept, 6), 1);
  BattleEvent_PausePersistentMoveItems(4);
  EXPECT_EQ(Fire(), (std::vector<u32>{2, 3}));
  BattleEvent_ClearTurnPause();
  EXPECT_EQ(Fire(), (std::vector<u32>{1, 2, 3}));
  BattleEvent_PausePersistentMoveItems(4);
  BattleEvent_ResumeMoveItems(4);
  EXPECT_EQ(Fire(), (std::vector<u32>{1, 2, 3}));

  BattleEventItem_ConvertToIsolated(ability);
  EXPECT_TRUE(BattleEventItem_IsIsolated(ability));
  EXPECT_EQ(HandlerGetMainModule(ability), 4);
  EXPECT_EQ(BattleEvent_SeekItem(BTL_EVENT_FACTOR_ABILITY, 4), nullptr);
  gCalls.clear();
  BattleEvent_CallFactorHandlers(nullptr, EV_A, BTL_EVENT_FACTOR_ABILITY);
  EXPECT_TRUE(gCalls.empty());
  EXPECT_EQ(Fire(), (std::vector<u32>{1, 2, 3}));
  BattleEvent_RemoveIsolatedItems();
  EXPECT_EQ(Fire(), (std::vector<u32>{1, 2}));
  // The next item of the same type and depend id.
  EXPECT_EQ(BattleEvent_GetNextItem(kept), BattleEvent_GetNextItem(BattleEvent_SeekItem(BTL_EVENT_FACTOR_MOVE, 4)));
  EXPECT_EQ(BattleEventItem_GetSubID(BattleEvent_GetNextItem(kept)), 2);
  EXPECT_EQ(BattleEvent_GetNextItem(nullptr), nullptr);
  // Owners: the depend id for battlers' items, 31 for the others.
  EXPECT_EQ(HandlerGetMainModule(Add(BTL_EVENT_FACTOR_POS, 5, 1, 0, 3)), 31);
  // Removing a dead record does nothing.
  BattleEventItem_Remove(nullptr);
}

TEST_F(BtlEventTest, TheTestListAlwaysHitsSpendsNoPpAndLeavesOtherEventsAlone) {
  QzOptionSet("QZPORT_QZ_TESTLIST", "1");
  struct Case {
    u32 event;
    u16 label;
    s64 before, after;
  } cases[] = {{BTL_EVENT_CHECK_ALWAYS_HIT, BTL_VAR_GEN_FLAG, 0, 1},
               {BTL_EVENT_CALC_PP_DECREMENT, BTL_VAR_VOLUME, 1, 0},
               {BTL_EVENT_CALC_DAMAGE, BTL_VAR_DAMAGE, 40, 40},  // no container recorded: no cap
               {BTL_EVENT_CALC_SPEED, BTL_VAR_RATIO, 4096, 4096}};
  for (const Case &c : cases) {
    BattleEventVar_Push(0);
    BattleEventVar_SetRewriteOnceValue(c.label, c.before);
    BattleEvent_CallHandlers(nullptr, c.event);
    EXPECT_EQ(BattleEventVar_GetValue(c.label), c.after) << c.event;
    // Forced calls don't run the hook.
    BattleEventVar_SetConstValue(c.label, c.before);
    BattleEvent_ForceCallHandlers(nullptr, c.event);
    EXPECT_EQ(BattleEventVar_GetValue(c.label), c.before) << c.event;
    BattleEventVar_Pop(0);
  }
}

// ---------------------------------------------------------------- variables

TEST_F(BtlEventTest, RewriteRulesHoldPerSlot) {
  BattleEventVar_Push(0);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_FAIL_FLAG, 0);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, 3);
  BattleEventVar_SetValue(BTL_VAR_GEN_FLAG, 0);
  BattleEventVar_SetMulValue(BTL_VAR_RATIO, 4096, 410, 131072);
  EXPECT_TRUE(BattleEventVar_RewriteValue(BTL_VAR_FAIL_FLAG, 1));
  EXPECT_FALSE(BattleEventVar_RewriteValue(BTL_VAR_FAIL_FLAG, 2));
  EXPECT_EQ(BattleEventVar_GetValue(BTL_VAR_FAIL_FLAG), 1);
  EXPECT_FALSE(BattleEventVar_RewriteValue(BTL_VAR_BATTLER, 5));
  EXPECT_FALSE(BattleEventVar_RewriteValue(BTL_VAR_RATIO, 5));
  EXPECT_FALSE(BattleEventVar_RewriteValue(BTL_VAR_DAMAGE, 5));  // not in the frame
  EXPECT_TRUE(BattleEventVar_RewriteValue(BTL_VAR_GEN_FLAG, 1));
  EXPECT_TRUE(BattleEventVar_RewriteValue(BTL_VAR_GEN_FLAG, 2));
  BattleEventVar_MulValue(BTL_VAR_BATTLER, 8192);
  BattleEventVar_MulValue(BTL_VAR_GEN_FLAG, 8192);
  EXPECT_EQ(BattleEventVar_GetValue(BTL_VAR_BATTLER), 3);
  EXPECT_EQ(BattleEventVar_GetValue(BTL_VAR_GEN_FLAG), 2);
  // Setting again replaces value and rule in the same slot.
  BattleEventVar_SetValue(BTL_VAR_BATTLER, 4);
  EXPECT_TRUE(BattleEventVar_RewriteValue(BTL_VAR_BATTLER, 6));
  s32 out = 0;
  EXPECT_TRUE(BattleEventVar_GetValueIfExist(BTL_VAR_BATTLER, &out));
  EXPECT_EQ(out, 6);
  EXPECT_FALSE(BattleEventVar_GetValueIfExist(BTL_VAR_DAMAGE, &out));
  BattleEventVar_Pop(0);
}

TEST_F(BtlEventTest, MultipliersRoundAndClampAfterEveryStep) {
  struct Case {
    s32 factor;
    u32 times;
    s64 result;
  } cases[] = {{8192, 3, 32768}, {1024, 4, 410}, {8192, 6, 131072}, {6144, 1, 6144}, {4915, 2, 5898}};
  for (const Case &c : cases) {
    BattleEventVar_Push(0);
    BattleEventVar_SetMulValue(BTL_VAR_RATIO, 4096, 410, 131072);
    for (u32 i = 0; i < c.times; i++) BattleEventVar_MulValue(BTL_VAR_RATIO, c.factor);
    EXPECT_EQ(BattleEventVar_GetValue(BTL_VAR_RATIO), c.result) << c.factor << " x " << c.times;
    BattleEventVar_Pop(0);
  }
  // Limits of 0 and 0 leave the product unclamped.
  BattleEventVar_Push(0);
  BattleEventVar_SetMulValue(BTL_VAR_RATIO, 4096, 0, 0);
  BattleEventVar_MulValue(BTL_VAR_RATIO, 1);
  EXPECT_EQ(BattleEventVar_GetValue(BTL_VAR_RATIO), 1);
  BattleEventVar_Pop(0);
}

TEST_F(BtlEventTest, ANestedFrameHidesTheOuterOneUntilItsPop) {
  BattleEventVar_Pop(0);  // nothing open: nothing happens
  BattleEventVar_Push(0);
  BattleEventVar_SetConstValue(BTL_VAR_DAMAGE, 40);
  BattleEventVar_Push(0);
  EXPECT_EQ(BattleEventVar_GetValue(BTL_VAR_DAMAGE), 0);
  BattleEventVar_SetValue(BTL_VAR_DAMAGE, 7);
  BattleEventVar_SetValue(BTL_VAR_ATTACKER, 2);
  BattleEventVar_Push(0);
  BattleEventVar_Pop(0);
  EXPECT_EQ(BattleEventVar_GetValue(BTL_VAR_ATTACKER), 2);
  BattleEventVar_Pop(0);
  EXPECT_EQ(BattleEventVar_GetValue(BTL_VAR_DAMAGE), 40);
  EXPECT_EQ(BattleEventVar_GetValue(BTL_VAR_ATTACKER), 0);
  // A reset drops every open frame.
  BattleEventVar_Push(0);
  BattleEventVar_CheckReset();
  EXPECT_EQ(BattleEventVar_GetValue(BTL_VAR_DAMAGE), 0);
}

// A push that would put its mark at slot 95 is refused with an assertion;
// its pop leaves the enclosing frame open, and a set into a full frame is
// refused instead of overwriting slot 0.
TEST_F(BtlEventTest, AFullStackRefusesThePushAndItsPopPopsNothing) {
  BattleEventVar_Push(0);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, 9);
  BattleEventVar_Pop(0);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, 9);  // slot 0, the outermost frame
  u32 frames = 0;
  for (; frames < 60; frames++) {
    BattleEventVar_Push(0);
    BattleEventVar_SetValue(BTL_VAR_DAMAGE, frames);
  }
  // Each frame is two slots: the 47th's mark would be at 95.
  EXPECT_EQ(BattleEventVar_GetValue(BTL_VAR_DAMAGE), 59);  // the refused frames wrote into the 47th
  for (u16 label = 2; label < 90; label++) BattleEventVar_SetValue(label, 1);
  for (u32 i = 0; i < frames; i++) BattleEventVar_Pop(0);
  s32 out = 0;
  ASSERT_TRUE(BattleEventVar_GetValueIfExist(BTL_VAR_BATTLER, &out));
  EXPECT_EQ(out, 9);
  BattleEventVar_Push(0);
  BattleEventVar_SetValue(BTL_VAR_ATTACKER, 1);
  EXPECT_EQ(BattleEventVar_GetValue(BTL_VAR_ATTACKER), 1);
  BattleEventVar_Pop(0);
  EXPECT_EQ(BattleEventVar_GetValue(BTL_VAR_BATTLER), 9);
}

// ---------------------------------------------------------------- the catalogue

TEST(BtlEventCatalogue, The144FiredIdsAndTheTwentyNeverFired) {
  const std::set<u32> never = {5, 10, 16, 20, 22, 23, 32, 47, 63, 66, 67, 73, 82, 95, 99, 102, 111, 113, 142, 146};
  for (u32 id = 0; id <= 170; id++) {
    const bool fired = id >= 1 && id <= 164 && !never.count(id);
    EXPECT_EQ(BattleEventCatalogue_IsFired(id), fired) << id;
  }
  EXPECT_EQ(BattleEventCatalogue_GetCount(), 144u);
  EXPECT_EQ(BattleEventCatalogue_GetEntry(144), nullptr);
  struct Case {
    u32 event;
    std::vector<u8> in, out;
  } cases[] = {
      {BTL_EVENT_CALC_SPEED, {BTL_VAR_BATTLER, BTL_VAR_SPEED}, {BTL_VAR_GEN_FLAG, BTL_VAR_SPEED_REVERSE_FLAG, BTL_VAR_RATIO}},
      {BTL_EVENT_GET_DEFENSE_POWER,
       {BTL_VAR_ATTACKER, BTL_VAR_DEFENDER, BTL_VAR_MOVE_ID, BTL_VAR_MOVE_TYPE, BTL_VAR_MOVE_CATEGORY},
       {BTL_VAR_DEFENSE_POWER, BTL_VAR_RATIO}},
      {BTL_EVENT_DAMAGE_REACTION_3,
       {BTL_VAR_ATTACKER, BTL_VAR_DEFENDER, BTL_VAR_REQUESTED_MOVE_ID, BTL_VAR_MOVE_ID, BTL_VAR_TYPE_EFFECTIVENESS,
        BTL_VAR_MOVE_TYPE, BTL_VAR_MOVE_CATEGORY, BTL_VAR_DAMAGE, BTL_VAR_CRITICAL_FLAG, BTL_VAR_SUBSTITUTE_FLAG},
       {BTL_VAR_DAMAGE_REACTION_FLAG}},
      {BTL_EVENT_MEMBER_IN_COMPLETE, {}, {}},
  };
  for (const Case &c : cases) {
    const BattleEventCatalogueEntry *e = BattleEventCatalogue_Get(c.event);
    ASSERT_NE(e, nullptr) << c.event;
    std::vector<u8> in, out;
    for (u8 v : e->inputs)
      if (v) in.push_back(v);
    for (u8 v : e->outputs)
      if (v) out.push_back(v);
    EXPECT_EQ(in, c.in) << e->name;
    EXPECT_EQ(out, c.out) << e->name;
  }
  EXPECT_STREQ(BattleEventCatalogue_Get(BTL_EVENT_AFTER_MOVE)->name, "BTL_EVENT_AFTER_MOVE");
}

// ---------------------------------------------------------------- the win cheat (its own process)

class BtlEventCheatWin : public BtlEventTest {};

TEST_F(BtlEventCheatWin, ThePlayersSideWinsEveryExchange) {
  struct Case {
    u32 event;
    u16 who;
    s64 battler;
    u16 label;
    s64 before, after;
  } cases[] = {{BTL_EVENT_CALC_SPEED, BTL_VAR_BATTLER, 2, BTL_VAR_RATIO, 4096, 131072},
               {BTL_EVENT_CALC_SPEED, BTL_VAR_BATTLER, 12, BTL_VAR_RATIO, 4096, 410},
               {BTL_EVENT_CHECK_ALWAYS_HIT, BTL_VAR_ATTACKER, 0, BTL_VAR_GEN_FLAG, 0, 1},
               {BTL_EVENT_CHECK_ALWAYS_HIT, BTL_VAR_ATTACKER, 13, BTL_VAR_GEN_FLAG, 0, 0},
               {BTL_EVENT_CALC_PP_DECREMENT, BTL_VAR_ATTACKER, 11, BTL_VAR_VOLUME, 1, 0},
               {BTL_EVENT_CALC_PP_DECREMENT, BTL_VAR_ATTACKER, 12, BTL_VAR_VOLUME, 1, 1},
               {BTL_EVENT_CHECK_SIMPLE_DAMAGE_ENABLED, BTL_VAR_DEFENDER, 1, BTL_VAR_GEN_FLAG, 1, 0},
               {BTL_EVENT_CHECK_SIMPLE_DAMAGE_ENABLED, BTL_VAR_DEFENDER, 14, BTL_VAR_GEN_FLAG, 1, 1},
               {BTL_EVENT_CHECK_HIT, BTL_VAR_ATTACKER, 0, BTL_VAR_GEN_FLAG, 0, 0}};
  for (const Case &c : cases) {
    BattleEventVar_Push(0);
    BattleEventVar_SetConstValue(c.who, c.battler);
    BattleEventVar_SetMulValue(c.label, c.before, 410, 131072);
    BattleEvent_CallHandlers(nullptr, c.event);
    EXPECT_EQ(BattleEventVar_GetValue(c.label), c.after) << c.event << " for " << c.battler;
    BattleEventVar_Pop(0);
  }
  struct Hit {
    s64 attacker, defender, damage;
  } hits[] = {{0, 12, 3000}, {12, 0, 0}, {12, 13, 40}};
  for (const Hit &h : hits) {
    BattleEventVar_Push(0);
    BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, h.attacker);
    BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, h.defender);
    BattleEventVar_SetValue(BTL_VAR_DAMAGE, 40);
    BattleEvent_CallHandlers(nullptr, BTL_EVENT_CALC_DAMAGE);
    EXPECT_EQ(BattleEventVar_GetValue(BTL_VAR_DAMAGE), h.damage);
    BattleEventVar_Pop(0);
  }
}

} // namespace m1_btl_event_test
