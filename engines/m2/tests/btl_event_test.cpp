// The battle event system: the order items are called in, removal and
// registration during a walk, items added mid-event, re-entry, filters,
// pauses and sleep, the skip rules of suppressed abilities and blocked
// items, the pool's limit and the sweep's test hooks.
#include <vector>

#include "base/options.h"
#include "btl_turn_fixture.h"
#include "m2/btl_event.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"

namespace btl_event_test {

using namespace QZ_NS;

enum : u32 { EV_A = 30, EV_B = 31, EV_C = 32 };

// What the handlers did: the sub-id of each item called, in order.
struct Log {
  std::vector<u16> calls;
  BattleEventItem *next = nullptr;  // what the "remove next" handler removes
  BattleEventItem *added = nullptr;
  u32 nested = 0;                   // the event a handler raises inside itself
  BtlServerFlow *flow = nullptr;
};
Log gLog;

void Called(BattleEventItem *item, BtlServerFlow *, u8, s32 *) { gLog.calls.push_back(BattleEventItem_GetSubID(item)); }
void RemoveSelf(BattleEventItem *item, BtlServerFlow *f, u8 o, s32 *w) {
  Called(item, f, o, w);
  BattleEventItem_Remove(item);
}
const BattleEventHandlerRow kPlain[] = {{EV_A, Called}, {EV_B, Called}, {EV_C, Called}};
const BattleEventHandlerRow kRemoveSelf[] = {{EV_A, RemoveSelf}};

// Removes the next item and registers a new one in the same handler.
void RemoveNextAndAdd(BattleEventItem *item, BtlServerFlow *f, u8 o, s32 *w) {
  Called(item, f, o, w);
  BattleEventItem_Remove(gLog.next);
  gLog.added = BattleEvent_AddItem(EVENT_FACTOR_FIELD, 99, 3, 0, 0, kPlain, 3);
}
const BattleEventHandlerRow kRemoveNextAndAdd[] = {{EV_A, RemoveNextAndAdd}};

// Registers an item, then raises an event inside its own handler.
void AddThenRaise(BattleEventItem *item, BtlServerFlow *f, u8 o, s32 *w) {
  Called(item, f, o, w);
  if (!gLog.added) gLog.added = BattleEvent_AddItem(EVENT_FACTOR_SIDE, 77, 2, 0, 0, kPlain, 3);
  BattleEvent_CallHandlers(gLog.flow, gLog.nested);
}
const BattleEventHandlerRow kAddThenRaise[] = {{EV_A, AddThenRaise}};

// Raises a nested event that the same item also serves, once allowing its recall.
void RaiseSelf(BattleEventItem *item, BtlServerFlow *f, u8 o, s32 *w) {
  Called(item, f, o, w);
  if (w[0]++ != 0) return;
  BattleEvent_CallHandlers(gLog.flow, EV_A);
  BattleEventItem_SetRecallEnable(item);
  BattleEvent_CallHandlers(gLog.flow, EV_A);
}
const BattleEventHandlerRow kRaiseSelf[] = {{EV_A, RaiseSelf}};

// The first row that names the event counts, never a later one.
void Never(BattleEventItem *, BtlServerFlow *, u8, s32 *) { ADD_FAILURE() << "a second row for the event was called"; }
const BattleEventHandlerRow kTwoRows[] = {{EV_B, Called}, {EV_A, Called}, {EV_A, Never}};

BOOL SkipItems(BattleEventItem *, BtlServerFlow *, u32 factor, u32 event, u16, u8) {
  return factor == EVENT_FACTOR_ITEM && event == EV_A;
}

class BattleEvents : public turnfix::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    BattleEvent_Init();
    gLog = Log{};
  }
  void TearDown() override {
    BattleEvent_Init();  // no item points at this case's handlers past it
    FlowTest::TearDown();
  }
  std::vector<u16> Raise(u32 event) {
    gLog.calls.clear();
    BattleEvent_CallHandlers(gLog.flow, event);
    return gLog.calls;
  }
  static BattleEventItem *Add(u32 factor, u16 sub, u32 priority, u32 subPriority, u8 owner = 0,
                              const BattleEventHandlerRow *rows = kPlain, u32 count = 3) {
    return BattleEvent_AddItem(factor, sub, priority, subPriority, owner, rows, count);
  }
};

using V = std::vector<u16>;

TEST_F(BattleEvents, ItemsAreCalledByClassThenSpeedEqualKeysInRegistrationOrder) {
  Add(EVENT_FACTOR_ITEM, 1, 6, 90);
  Add(EVENT_FACTOR_ABILITY, 2, 5, 30);   // slower holder
  Add(EVENT_FACTOR_FIELD, 3, 3, 0);
  Add(EVENT_FACTOR_ABILITY, 4, 5, 80);   // faster holder: before the slower
  Add(EVENT_FACTOR_MOVE, 5, 0, 10);
  Add(EVENT_FACTOR_POS, 6, 1, 0);
  Add(EVENT_FACTOR_SIDE, 7, 2, 0);
  Add(EVENT_FACTOR_ABILITY, 8, 5, 30);   // the same key as 2: after it
  Add(EVENT_FACTOR_ABILITY, 9, 2, 0);    // an ability asking for the side's class
  Add(EVENT_FACTOR_MOVE, 10, 0, 10);     // the same key as 5
  Add(EVENT_FACTOR_ITEM, 11, 99, 5000);  // a class past the last orders last
  EXPECT_EQ(Raise(EV_A), (V{5, 10, 6, 7, 9, 3, 4, 2, 8, 1, 11}));
}

TEST_F(BattleEvents, OnlyTheFirstRowForTheEventIsCalled) {
  Add(EVENT_FACTOR_FIELD, 1, 3, 0, 0, kTwoRows, 3);
  Add(EVENT_FACTOR_FIELD, 2, 3, 0, 0, kTwoRows, 1);  // its count hides the rows for EV_A
  EXPECT_EQ(Raise(EV_A), (V{1}));
  EXPECT_EQ(Raise(EV_B), (V{1, 2}));
  EXPECT_EQ(Raise(99), V{});
}

TEST_F(BattleEvents, AHandlerRemovingItselfLeavesWhenItReturnsAndTheWalkGoesOn) {
  Add(EVENT_FACTOR_FIELD, 1, 3, 0, 1, kRemoveSelf, 1);
  Add(EVENT_FACTOR_FIELD, 2, 3, 0);
  EXPECT_EQ(Raise(EV_A), (V{1, 2}));
  EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_FIELD, 1), nullptr);
  EXPECT_EQ(Raise(EV_A), (V{2}));
}

TEST_F(BattleEvents, ARemovedItemReturnsToThePoolOnlyWhenTheOutermostEventEnds) {
  Add(EVENT_FACTOR_MOVE, 1, 0, 0);
  BattleEventItem *remover = Add(EVENT_FACTOR_POS, 2, 1, 0, 0, kRemoveNextAndAdd, 1);
  gLog.next = Add(EVENT_FACTOR_SIDE, 3, 2, 0);
  Add(EVENT_FACTOR_ABILITY, 4, 5, 50);
  Add(EVENT_FACTOR_ITEM, 5, 6, 50);
  // Fill the pool but for one slot: the registration can only get that one,
  // never the slot of the item just removed.
  for (u32 i = 5; i < BTL_EVENT_ITEMS - 1; i++) ASSERT_NE(Add(EVENT_FACTOR_ITEM, 100, 7, 0, 0, kPlain, 0), nullptr);

  EXPECT_EQ(Raise(EV_A), (V{1, 2, 4, 5})) << "the removed item is skipped, every other called once";
  ASSERT_NE(gLog.added, nullptr);
  EXPECT_NE(gLog.added, gLog.next);
  EXPECT_EQ(Add(EVENT_FACTOR_ITEM, 100, 7, 0, 0, kPlain, 0), gLog.next) << "its slot came back after the event";
  BattleEventItem_Remove(remover);
  EXPECT_EQ(Raise(EV_A), (V{1, 99, 4, 5}));
}

TEST_F(BattleEvents, AnItemAddedMidEventIsReachedOnlyByDeeperEvents) {
  gLog.nested = EV_B;
  Add(EVENT_FACTOR_POS, 1, 1, 0, 0, kAddThenRaise, 1);
  Add(EVENT_FACTOR_FIELD, 2, 3, 0);
  // In the nested EV_B the new item (class 2) is called; back in EV_A it is not.
  EXPECT_EQ(Raise(EV_A), (V{1, 77, 2, 2}));
  ASSERT_NE(gLog.added, nullptr);
  EXPECT_EQ(Raise(EV_A), (V{1, 77, 2, 77, 2})) << "after the outermost event it serves everything";
}

TEST_F(BattleEvents, ARunningItemIsCalledAgainOnlyWhenItAllowsIt) {
  Add(EVENT_FACTOR_FIELD, 1, 3, 0, 0, kRaiseSelf, 1);
  Add(EVENT_FACTOR_FIELD, 2, 3, 0);
  // Its first nested raise skips it; the second, after the recall, reaches it.
  EXPECT_EQ(Raise(EV_A), (V{1, 2, 1, 2, 2}));
  EXPECT_EQ(Raise(EV_A), (V{1, 2})) << "the recall lasted one call";
}

TEST_F(BattleEvents, FiltersPausesAndSleepChooseWhichItemsAnswer) {
  BattleEventItem *move = Add(EVENT_FACTOR_MOVE, 1, 0, 0, 4);
  BattleEventItem *persistent = Add(EVENT_FACTOR_MOVE, 2, 0, 0, 4);
  BattleEventItem_SetWorkValue(persistent, 6, 1);
  Add(EVENT_FACTOR_MOVE, 3, 0, 0, 5);
  Add(EVENT_FACTOR_ITEM, 4, 6, 0, 4);
  Add(EVENT_FACTOR_ABILITY, 5, 5, 0, 4);
  EXPECT_EQ(Raise(EV_A), (V{1, 2, 3, 5, 4}));

  gLog.calls.clear();
  BattleEvent_CallFactorHandlers(nullptr, EV_A, EVENT_FACTOR_MOVE);
  EXPECT_EQ(gLog.calls, (V{1, 2, 3}));

  // The temporary-item event reaches only temporary items.
  const BattleEventHandlerRow tempRows[] = {{115, Called}};
  BattleEvent_AddItem(EVENT_FACTOR_ITEM, 6, 6, 0, 4, tempRows, 1);
  BattleEventItem *temp = BattleEvent_AddItem(EVENT_FACTOR_ITEM, 7, 6, 0, 4, tempRows, 1);
  BattleEventItem_SetTempItemFlag(temp);
  EXPECT_EQ(Raise(115), (V{7}));

  BattleEvent_PausePersistentMoveItems(4);
  EXPECT_EQ(Raise(EV_B), (V{1, 3, 5, 4})) << "only creature 4's persistent move item pauses";
  BattleEvent_PausePersistentMoveItems(4);
  BattleEvent_ResumeMoveItems(4);
  EXPECT_EQ(Raise(EV_B), (V{1, 2, 3, 5, 4}));
  BattleEvent_PausePersistentMoveItems(4);
  BattleEvent_ClearTurnPause();
  EXPECT_EQ(Raise(EV_B), (V{1, 2, 3, 5, 4}));

  BattleEvent_ItemRotationSleep(4, EVENT_FACTOR_ABILITY);
  EXPECT_EQ(Raise(EV_B), (V{1, 2, 3, 4}));
  EXPECT_FALSE(BattleEvent_ItemRotationWake(5, EVENT_FACTOR_ABILITY));
  EXPECT_TRUE(BattleEvent_ItemRotationWake(4, EVENT_FACTOR_ABILITY));
  EXPECT_EQ(Raise(EV_B), (V{1, 2, 3, 5, 4}));

  BattleEventItem_ConvertToIsolated(move);
  EXPECT_TRUE(BattleEventItem_IsIsolated(move));
  BattleEvent_RemoveIsolatedItems();
  EXPECT_EQ(Raise(EV_B), (V{2, 3, 5, 4}));
}

TEST_F(BattleEvents, SeekFindsTheOwnersItemsOfAKind) {
  BattleEventItem *a = Add(EVENT_FACTOR_MOVE, 1, 0, 0, 3);
  Add(EVENT_FACTOR_MOVE, 2, 0, 0, 4);
  BattleEventItem *c = Add(EVENT_FACTOR_MOVE, 3, 0, 0, 3);
  BattleEventItem *d = Add(EVENT_FACTOR_SIDE, 4, 2, 0, 3);
  EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_MOVE, 3), a);
  EXPECT_EQ(BattleEvent_GetNextItem(a), c);
  EXPECT_EQ(BattleEvent_GetNextItem(c), nullptr);
  EXPECT_EQ(HandlerGetMainModule(a), 3) << "a move's owner is a creature";
  EXPECT_EQ(HandlerGetMainModule(d), BTL_VREN_NONE) << "a side's is not";
  BattleEventItem_SetWorkValue(a, 7, 5);  // past the work words: ignored
  EXPECT_EQ(BattleEventItem_GetWorkValue(a, 7), 0);
  BattleEventItem_Remove(a);
  EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_MOVE, 3), c);
  BattleEventItem_Remove(a);  // no longer in use: nothing happens
  EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_MOVE, 3), c);
}

TEST_F(BattleEvents, TheHundredAndThirtyThirdItemIsRefused) {
  std::vector<BattleEventItem *> items;
  for (u32 i = 0; i < BTL_EVENT_ITEMS; i++) items.push_back(Add(EVENT_FACTOR_FIELD, (u16)i, 3, 0));
  for (BattleEventItem *item : items) ASSERT_NE(item, nullptr);
  EXPECT_EQ(Add(EVENT_FACTOR_FIELD, 500, 3, 0), nullptr);
  EXPECT_EQ(Raise(EV_A).size(), BTL_EVENT_ITEMS);
  BattleEventItem_Remove(items[40]);
  BattleEventItem *again = Add(EVENT_FACTOR_FIELD, 500, 3, 0);
  EXPECT_EQ(again, items[40]);
  EXPECT_EQ(BattleEventItem_GetWorkValue(again, 0), 0) << "a returned item comes back cleared";
}

TEST_F(BattleEvents, SkipChecksSpareForcedEventsAndAskEveryCallback) {
  Make(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{{}}, {{}}});
  gLog.flow = flow_.get();
  BattleVren *mine = Vren(0, 0), *foe = Vren(1, 0);
  const u8 me = GetVrenID(mine), them = GetVrenID(foe);
  Add(EVENT_FACTOR_ABILITY, 1, 5, 0, me);
  Add(EVENT_FACTOR_ITEM, 2, 6, 0, me);
  Add(EVENT_FACTOR_ABILITY, 3, 5, 0, them);
  Add(EVENT_FACTOR_ITEM, 4, 6, 0, them);
  EXPECT_EQ(Raise(EV_A), (V{1, 3, 2, 4}));

  SetMoveCondition(mine, 16, 1);  // ability suppressed
  EXPECT_EQ(Raise(EV_A), (V{3, 2, 4}));
  gLog.calls.clear();
  BattleEvent_ForceCallHandlers(gLog.flow, EV_A);
  EXPECT_EQ(gLog.calls, (V{1, 3, 2, 4})) << "a forced event reaches the suppressed ability";
  gLog.calls.clear();
  BattleEvent_CallFactorHandlers(gLog.flow, EV_A, EVENT_FACTOR_ABILITY);
  EXPECT_EQ(gLog.calls, (V{3}));

  SetMoveCondition(foe, 19, 1);  // embargo
  EXPECT_EQ(Raise(EV_A), (V{3, 2}));
  BattleVren_SetTurnFlag(mine, 9);  // item blocked this turn
  EXPECT_EQ(Raise(EV_A), (V{3}));
}

TEST_F(BattleEvents, EveryAwakeSkipCallbackIsAskedButASuppressedAbilitysIsNot) {
  Make(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{{}}, {{}}});
  gLog.flow = flow_.get();
  const u8 me = Id(0, 0), them = Id(1, 0);
  BattleEventItem *asker = Add(EVENT_FACTOR_ABILITY, 1, 5, 0, them);
  BattleEventItem_AttachSkipCheckHandler(asker, SkipItems);
  Add(EVENT_FACTOR_ITEM, 2, 6, 0, me);
  Add(EVENT_FACTOR_FIELD, 3, 3, 0);
  EXPECT_EQ(Raise(EV_A), (V{3, 1})) << "its callback suppresses held items";
  EXPECT_EQ(Raise(EV_B), (V{3, 1, 2})) << "only for the event it names";

  BattleEvent_ItemRotationSleep(them, EVENT_FACTOR_ABILITY);
  EXPECT_EQ(Raise(EV_A), (V{3, 2})) << "an asleep item is not asked";
  BattleEvent_ItemRotationWake(them, EVENT_FACTOR_ABILITY);
  SetMoveCondition(Vren(1, 0), 16, 1);
  EXPECT_EQ(Raise(EV_A), (V{3, 2})) << "nor is a suppressed ability";
  BattleEventItem_DetachSkipCheckHandler(asker);
  gLog.calls.clear();
  BattleEvent_ForceCallHandlers(gLog.flow, EV_A);
  EXPECT_EQ(gLog.calls, (V{3, 1, 2}));
}

void DamageSeen(BattleEventItem *, BtlServerFlow *, u8, s32 *) { BattleEventVar_RewriteValue(VAR_DAMAGE, 500); }
const BattleEventHandlerRow kDamage[] = {{71, DamageSeen}};

TEST_F(BattleEvents, TheMoveSweepsListMakesMovesHitFreeAndLeavesDamageWithoutAContainer) {
  QzOptionSet("QZPORT_QZ_TESTLIST", "1:2");
  struct Case {
    u32 event, var;
    s32 before, after;
  } cases[] = {
      {50, VAR_GENERAL_FLAG, 0, 1},    // every move hits
      {78, VAR_AMOUNT, 1, 0},          // no PP spent
      {71, VAR_DAMAGE, 80, 500},       // no sweep container: the handler's damage stands
      {19, VAR_RATIO, 4096, 4096},     // other events: untouched
  };
  Add(EVENT_FACTOR_FIELD, 1, 3, 0, 0, kDamage, 1);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.event);
    BattleEventVar_Push();
    BattleEventVar_SetValue(c.var, c.before);
    BattleEvent_CallHandlers(nullptr, c.event);
    EXPECT_EQ(BattleEventVar_GetValue(c.var), c.after);
    BattleEventVar_Pop();
  }
  QzOptionSet("QZPORT_QZ_TESTLIST", nullptr);
}

} // namespace btl_event_test
