// Move handler registration: the table's rows and their lists, the limits
// on a creature's move items, the order move items answer in against the
// other kinds, persistence through removal and pauses, and the flow's steps
// that attach and detach them.
#include <vector>

#include "btl_move_fixture.h"
#include "btl_turn_fixture.h"
#include "m2/btl_event.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_move_event.h"

namespace btl_move_event_test {

using namespace QZ_NS;
using turnfix::Member;

enum : u32 { EV_A = 60, EV_B = 61 };

// Who answered, in order: the item's sub id and its owner.
struct Call {
  u16 sub;
  u8 owner;
  bool operator==(const Call &) const = default;
};
std::vector<Call> gCalls;

void Record(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  gCalls.push_back({BattleEventItem_GetSubID(item), owner});
}
// Marks its own item persistent.
void Persist(BattleEventItem *item, BtlServerFlow *f, u8 owner, s32 *work) {
  Record(item, f, owner, work);
  work[MOVE_ITEM_WORK_PERSISTENT] = 1;
}
// Removes its own item by force, as locking moves do.
void RemoveSelf(BattleEventItem *item, BtlServerFlow *f, u8 owner, s32 *work) {
  Record(item, f, owner, work);
  RemoveHandlerForce(owner, BattleEventItem_GetSubID(item));
}

const BattleEventHandlerRow kList[] = {{EV_A, Record}, {EVENT_BEFORE_FIGHT, Record}, {EVENT_INTERRUPT_SWITCH, Persist}};
const BattleEventHandlerRow kPersist[] = {{EV_A, Persist}, {EV_B, Record}};
const BattleEventHandlerRow kRemoveSelf[] = {{EV_A, RemoveSelf}};
const BattleEventHandlerRow *List(u32 *count) {
  *count = 3;
  return kList;
}
const BattleEventHandlerRow *PersistList(u32 *count) {
  *count = 2;
  return kPersist;
}
// As the table's list for a row whose family has no handlers yet.
const BattleEventHandlerRow *EmptyList(u32 *count) {
  *count = 0;
  return nullptr;
}
const BattleEventHandlerRow *RemoveSelfList(u32 *count) {
  *count = 1;
  return kRemoveSelf;
}

class MoveEvents : public turnfix::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    BattleEvent_Init();
    gCalls.clear();
    u32 size = 0;
    table_ = (MoveEventAddRow *)PORT_AssetTestFind("KXCO", "btl_move_event_sMoveEventAddTable", &size);
    ASSERT_NE(table_, nullptr);
    ASSERT_EQ(size, sizeof(MoveEventAddRow) * BTL_MOVE_EVENT_ROWS);
    Make(BTL_KIND_TRAINER, BTL_STYLE_DOUBLE, {{Member{}, Member{}}, {Member{}, Member{}}});
  }
  void TearDown() override {
    BattleEvent_Init();
    FlowTest::TearDown();
  }
  // Row `row` holds `move` and the list function.
  void Row(u32 row, u32 move, MoveEventAddFunc add) { table_[row] = {move, add}; }
  std::vector<Call> Raise(u32 event) {
    gCalls.clear();
    BattleEventVar_Push();
    BattleEvent_CallHandlers(flow_.get(), event);
    BattleEventVar_Pop();
    return gCalls;
  }
  BattleVren *V(u32 id) { return GetVoskParam(&w_.serverCon, id); }
  MoveEventAddRow *table_ = nullptr;
};

TEST_F(MoveEvents, AMoveAttachesItsRowsListUnderItsOwnId) {
  // Two rows sharing one list, the second's id beyond 16 bits.
  Row(9, 600, List);
  Row(10, 0x10000 | 601, List);
  Row(11, 600, PersistList);  // a later row for the same move is never reached
  EXPECT_TRUE(MoveEvent_AddItem(V(0), 600, 5));
  EXPECT_TRUE(MoveEvent_AddItem(V(12), 601, 9));
  EXPECT_EQ(Raise(EV_A), (std::vector<Call>{{601, 12}, {600, 0}})) << "the larger sub-priority first";
  EXPECT_TRUE(Raise(EV_B).empty());

  BattleEventItem *item = BattleEvent_SeekItem(EVENT_FACTOR_MOVE, 0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->orderKey, (s32)(7u << 24 | 5));
  for (u32 w = 0; w < BTL_EVENT_WORK_WORDS; w++) EXPECT_EQ(item->work[w], 0);

  EXPECT_FALSE(MoveEvent_AddItem(V(0), 602, 1)) << "a move no row holds";
  Row(12, 602, nullptr);
  EXPECT_FALSE(MoveEvent_AddItem(V(0), 602, 1)) << "a row without a list";
  Row(13, 603, EmptyList);
  EXPECT_FALSE(MoveEvent_AddItem(V(0), 603, 1)) << "a row whose list is still empty";
  EXPECT_EQ(BattleEvent_GetNextItem(item), nullptr) << "none of them attached anything";
}

TEST_F(MoveEvents, ACreatureOwnsOneItemPerMoveAndNineInAll) {
  for (u32 r = 0; r < 11; r++) Row(r, 600 + r, PersistList);
  EXPECT_TRUE(MoveEvent_AddItem(V(0), 600, 1));
  EXPECT_FALSE(MoveEvent_AddItem(V(0), 600, 1)) << "a second item for one move";
  // Eight persistent ones, then the current use.
  Raise(EV_A);
  for (u32 m = 601; m < 608; m++) ASSERT_TRUE(MoveEvent_AddItem(V(0), (u16)m, 1)) << m;
  Raise(EV_A);
  EXPECT_TRUE(MoveEvent_AddItem(V(0), 608, 1)) << "the ninth";
  EXPECT_FALSE(MoveEvent_AddItem(V(0), 609, 1)) << "a tenth";
  EXPECT_TRUE(MoveEvent_AddItem(V(1), 609, 1)) << "another creature's count is its own";
  EXPECT_EQ(Raise(EV_B).size(), 10u);

  // Once the current use's item goes, a move fits again.
  MoveEvent_RemoveItem(V(0), 608);
  EXPECT_TRUE(MoveEvent_AddItem(V(0), 609, 1));
}

TEST_F(MoveEvents, AFullPoolStillCountsAsAdded) {
  Row(0, 600, List);
  const BattleEventHandlerRow none[] = {{EV_B, btl_move_event_test::Record}};
  while (BattleEvent_AddItem(EVENT_FACTOR_FIELD, 1, 3, 0, 0, none, 1)) {
  }
  EXPECT_TRUE(MoveEvent_AddItem(V(0), 600, 1));
  EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_MOVE, 0), nullptr);
}

TEST_F(MoveEvents, MoveItemsAnswerBeforeEveryOtherKind) {
  Row(0, 600, List);
  const BattleEventHandlerRow rows[] = {{EV_A, btl_move_event_test::Record}};
  // Abilities at priorities 4, 5 and 7, an item, a field effect: registered
  // first, each faster than the move.
  BattleEvent_AddItem(EVENT_FACTOR_ABILITY, 7, 7, 0xFFFFFF, 1, rows, 1);
  BattleEvent_AddItem(EVENT_FACTOR_ABILITY, 5, 5, 0xFFFFFF, 1, rows, 1);
  BattleEvent_AddItem(EVENT_FACTOR_ITEM, 6, 6, 0xFFFFFF, 1, rows, 1);
  BattleEvent_AddItem(EVENT_FACTOR_ABILITY, 4, 4, 0xFFFFFF, 1, rows, 1);
  BattleEvent_AddItem(EVENT_FACTOR_FIELD, 3, 3, 0xFFFFFF, 31, rows, 1);
  ASSERT_TRUE(MoveEvent_AddItem(V(0), 600, 0));
  std::vector<u16> order;
  for (const Call &c : Raise(EV_A)) order.push_back(c.sub);
  EXPECT_EQ(order, (std::vector<u16>{600, 3, 4, 5, 6, 7}));
}

TEST_F(MoveEvents, RemovalSparesPersistentItemsUnlessForced) {
  Row(0, 600, PersistList);
  Row(1, 601, List);
  Row(2, 602, RemoveSelfList);
  MoveEvent_AddItem(V(0), 600, 1);
  MoveEvent_AddItem(V(0), 601, 1);
  MoveEvent_AddItem(V(1), 600, 1);
  Raise(EV_A);  // both 600 items turn persistent
  MoveEvent_RemoveItem(V(0), 600);
  MoveEvent_RemoveItem(V(0), 601);
  MoveEvent_RemoveItem(V(0), 603);  // none: nothing happens
  EXPECT_EQ(Raise(EV_B), (std::vector<Call>{{600, 0}, {600, 1}}));
  RemoveForce(V(0), 600);
  EXPECT_EQ(Raise(EV_B), (std::vector<Call>{{600, 1}}));

  // A handler removing its own item; an isolated item outlives the
  // creature's removal.
  MoveEvent_AddItem(V(0), 602, 1);
  EXPECT_EQ(Raise(EV_A).size(), 2u);
  EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_MOVE, 0), nullptr);
  MoveEvent_AddItem(V(1), 601, 1);
  BattleEventItem *isolated = BattleEvent_GetNextItem(BattleEvent_SeekItem(EVENT_FACTOR_MOVE, 1));
  ASSERT_NE(isolated, nullptr);
  BattleEventItem_ConvertToIsolated(isolated);
  RemoveForceAll(V(1));
  EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_MOVE, 1), nullptr);
  EXPECT_EQ(Raise(EV_A), (std::vector<Call>{{601, 1}}));
}

TEST_F(MoveEvents, APausedPersistentItemSitsOutWhileItsOwnerReflects) {
  Row(0, 600, PersistList);
  Row(1, 601, List);
  MoveEvent_AddItem(V(0), 600, 1);
  Raise(EV_A);
  MoveEvent_RemoveItem(V(0), 600);  // the rampage stays on
  BattleEvent_PausePersistentMoveItems(0);
  MoveEvent_AddItem(V(0), 601, 1);
  EXPECT_EQ(Raise(EV_A), (std::vector<Call>{{601, 0}})) << "only the reflected move answers";
  RemoveForce(V(0), 601);
  BattleEvent_ResumeMoveItems(0);
  EXPECT_EQ(Raise(EV_A), (std::vector<Call>{{600, 0}}));
}

TEST_F(MoveEvents, TheFlowAttachesForItsStepsAndDetachesAfter) {
  Row(0, 600, List);
  Row(166, 228, List);
  // Before the first fights: the event only for the entry that got an item.
  flow_->actionCount = 2;
  flow_->actionOrder[0] = {V(0), turnfix::Fight(600, 1), 0, 0, 0, 0};
  flow_->actionOrder[1] = {V(12), turnfix::Fight(605, 0), 0, 1, 0, 0};
  gCalls.clear();
  ServerControl_BeforeFirstFight(flow_.get());
  EXPECT_EQ(gCalls, (std::vector<Call>{{600, 0}}));
  EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_MOVE, 0), nullptr);

  // A waiting Pursuit hears its foe switch out, and goes by force even when
  // its handler made it persistent.
  flow_->actionOrder[0] = {V(0), turnfix::Fight(228, 1), 0, 0, 0, 0};
  gCalls.clear();
  ServerEvent_InterruptSwitch(flow_.get(), V(12));
  EXPECT_EQ(gCalls, (std::vector<Call>{{228, 0}}));
  EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_MOVE, 0), nullptr);
  EXPECT_EQ(flow_->actionOrder[0].armed, 0);
}

// A fight whose move calls another: a handler of the caller names the
// called move, whose own handler makes its item persistent.
void CallOther(BattleEventItem *item, BtlServerFlow *f, u8 owner, s32 *work) {
  Record(item, f, owner, work);
  BattleEventVar_SetValue(VAR_MOVE_ID, 64);
  BattleEventVar_SetValue(VAR_TARGET_POS, 1);
}
const BattleEventHandlerRow kCaller[] = {{EVENT_GET_CALLED_MOVE, CallOther}, {EVENT_MOVE_EXECUTE_START, Record}};
const BattleEventHandlerRow kCalled[] = {{EVENT_MOVE_EXECUTE_START, Persist}};
const BattleEventHandlerRow *CallerList(u32 *count) {
  *count = 2;
  return kCaller;
}
const BattleEventHandlerRow *CalledList(u32 *count) {
  *count = 1;
  return kCalled;
}

class MoveItemsInAFight : public m2move::MoveFlow {};

TEST_F(MoveItemsInAFight, ACallingMoveAttachesBothMovesForTheUseAndPersistenceKeepsOne) {
  Start(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{1, 20, 40, {160}}}, {{2, 20, 40, {64}}});
  BattleEvent_Init();
  gCalls.clear();
  u32 size = 0;
  auto *table = (MoveEventAddRow *)PORT_AssetTestFind("KXCO", "btl_move_event_sMoveEventAddTable", &size);
  ASSERT_NE(table, nullptr);
  table[0] = {160, CallerList};
  table[1] = {64, CalledList};
  u32 action = 0;
  BattleAction_SetFightParam(&action, 160, 1);
  ServerControl_Fight(flow_.get(), Vren(0), &action, 0x1234);
  EXPECT_EQ(gCalls, (std::vector<Call>{{160, 0}, {160, 0}, {64, 0}})) << "the call, then both items at the execution";
  BattleEventItem *left = BattleEvent_SeekItem(EVENT_FACTOR_MOVE, 0);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(BattleEventItem_GetSubID(left), 64) << "the caller's item went at the end of the use";
  EXPECT_EQ(left->orderKey, (s32)(7u << 24 | 0x1234)) << "the called move takes the caller's sub-priority";
  EXPECT_EQ(BattleEvent_GetNextItem(left), nullptr);
}

} // namespace btl_move_event_test
