// Ability handler registration: finding a creature's row and packing its
// set's word, the order ability factors answer in by priority and raw speed,
// removal, rotation sleep and wake, the swap, a suppressed ability, the
// effect roll, and the flow's switch-in and leaving.
#include <vector>

#include "btl_turn_fixture.h"
#include "m2/btl_ability_event.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"

namespace btl_ability_event_test {

using namespace QZ_NS;
using turnfix::Member;

enum : u32 { EV_A = 60, EV_B = 61 };

// Who answered, in order: the factor's ability and its owner.
struct Call {
  u16 ability;
  u8 owner;
  bool operator==(const Call &) const = default;
};
std::vector<Call> gCalls;

void Record(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  gCalls.push_back({BattleEventItem_GetSubID(item), owner});
}
// Counts its calls in work word 0, as a family keeps its state.
void Count(BattleEventItem *item, BtlServerFlow *f, u8 owner, s32 *work) {
  Record(item, f, owner, work);
  work[0]++;
}

const BattleEventHandlerRow kList[] = {{EV_A, Count}, {EV_B, Record}};
// Sets of one list: at the default priority, at 4 and at 7; and a set
// without its list.
const BattleEventHandlerRow *Plain(u32 *word) {
  *word = 2;
  return kList;
}
const BattleEventHandlerRow *Early(u32 *word) {
  *word = numHandlersWithHandlerPri(4, 2);
  return kList;
}
const BattleEventHandlerRow *Late(u32 *word) {
  *word = numHandlersWithHandlerPri(7, 2);
  return kList;
}
const BattleEventHandlerRow *NoList(u32 *word) {
  *word = 2;
  return nullptr;
}

class AbilityEvents : public turnfix::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    BattleEvent_Init();
    gCalls.clear();
    u32 size = 0;
    table_ = (AbilityEventAddRow *)PORT_AssetTestFind("KXCO", "btl_ability_event_sAbilityEventAddTable", &size);
    ASSERT_NE(table_, nullptr);
    ASSERT_EQ(size, sizeof(AbilityEventAddRow) * BTL_ABILITY_EVENT_ROWS);
    // Raw speeds 50, 70 / 60, 70.
    Make(BTL_KIND_TRAINER, BTL_STYLE_DOUBLE,
         {{Member{.speed = 50}, Member{.speed = 70}}, {Member{.speed = 60}, Member{.speed = 70}}});
  }
  void TearDown() override {
    BattleEvent_Init();
    FlowTest::TearDown();
  }
  void Row(u32 row, u32 ability, AbilityEventAddFunc add) { table_[row] = {ability, add}; }
  // The creature holds the ability and registers it.
  BattleEventItem *Give(BattleVren *v, u32 ability) {
    ChangeAbility(v, ability);
    return AbilityEvent_AddItem(v);
  }
  std::vector<Call> Raise(u32 event, BOOL forced = FALSE) {
    gCalls.clear();
    BattleEventVar_Push();
    if (forced) BattleEvent_ForceCallHandlers(flow_.get(), event);
    else BattleEvent_CallHandlers(flow_.get(), event);
    BattleEventVar_Pop();
    return gCalls;
  }
  BattleVren *V(u32 id) { return GetVoskParam(&w_.serverCon, id); }
  AbilityEventAddRow *table_ = nullptr;
};

TEST_F(AbilityEvents, TheSetsWordSplitsIntoCountAndPriority) {
  struct Case {
    u32 word, priority, count;
  } cases[] = {
      {0, 5, 0},          {3, 5, 3},          {0xFFFF, 5, 0xFFFF},
      {0x10000, 1, 0},    {4u << 16 | 1, 4, 1}, {7u << 16 | 1, 7, 1},
      {0xFFFFFFFF, 0xFFFF, 0xFFFF},
  };
  for (const Case &c : cases) {
    u32 word = c.word;
    EXPECT_EQ(devideNumHandersAndPri(&word), c.priority) << std::hex << c.word;
    EXPECT_EQ(word, c.count) << std::hex << c.word;
  }
  EXPECT_EQ(numHandlersWithHandlerPri(7, 1), 0x70001u);
}

TEST_F(AbilityEvents, ACreatureRegistersTheFirstRowOfItsHeldAbility) {
  // Rows 1 and 2 share one set under two ids; a later row of an id is never
  // reached.
  Row(1, 900, Plain);
  Row(2, 901, Plain);
  Row(3, 900, Late);
  BattleEventItem *a = Give(V(0), 900);
  BattleEventItem *b = Give(V(12), 901);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->factor, (s32)EVENT_FACTOR_ABILITY);
  EXPECT_EQ(a->orderKey, (s32)(2u << 24 | 50)) << "priority 5, raw speed 50";
  for (u32 w = 0; w < BTL_EVENT_WORK_WORDS; w++) EXPECT_EQ(a->work[w], 0);
  EXPECT_EQ(a->skipCheck, nullptr);
  EXPECT_EQ(Raise(EV_A), (std::vector<Call>{{901, 12}, {900, 0}}));
  EXPECT_EQ(Raise(EV_B), (std::vector<Call>{{901, 12}, {900, 0}})) << "both ids answer alike";

  EXPECT_EQ(Give(V(1), 902), nullptr) << "an ability no row holds";
  Row(4, 903, nullptr);
  EXPECT_EQ(Give(V(1), 903), nullptr) << "a row without a set";
  Row(5, 904, NoList);
  EXPECT_EQ(Give(V(1), 904), nullptr) << "a set without a list";
  // The table's empty set, as a row whose family has no handlers holds it.
  Row(6, 905, [](u32 *word) -> const BattleEventHandlerRow * {
    *word = 0;
    return nullptr;
  });
  EXPECT_EQ(Give(V(1), 905), nullptr) << "a row whose family is still empty";
  EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_ABILITY, 1), nullptr);
  EXPECT_EQ(AbilityEvent_AddItem(nullptr), nullptr);

  // A full pool leaves the creature without its factor.
  const BattleEventHandlerRow none[] = {{EV_B, btl_ability_event_test::Record}};
  while (BattleEvent_AddItem(EVENT_FACTOR_FIELD, 1, 3, 0, 31, none, 1)) {
  }
  EXPECT_EQ(Give(V(13), 900), nullptr);
}

TEST_F(AbilityEvents, PriorityFourGoesFirstSevenLastAndRawSpeedOrdersTheRest) {
  Row(0, 900, Plain);
  Row(1, 901, Early);
  Row(2, 902, Late);
  // The slowest takes priority 4 and the fastest 7; between them the raw
  // speeds 70 and 60 decide, whatever the stages say.
  BattleVren_RaiseStatStage(V(12), STAT_SPEED, 6);
  Give(V(0), 901);   // speed 50
  Give(V(13), 902);  // speed 70
  Give(V(12), 900);  // speed 60, four times that with its stages
  Give(V(1), 900);   // speed 70
  const BattleEventHandlerRow rows[] = {{EV_A, btl_ability_event_test::Record}};
  BattleEvent_AddItem(EVENT_FACTOR_ITEM, 6, 6, 0xFFFFFF, 0, rows, 1);
  EXPECT_EQ(Raise(EV_A), (std::vector<Call>{{901, 0}, {900, 1}, {900, 12}, {6, 0}, {902, 13}}))
      << "an item's class 6 sits between 5 and 7";

  // Equal raw speed keeps registration order.
  BattleEvent_Init();
  Give(V(13), 900);
  Give(V(1), 900);
  EXPECT_EQ(Raise(EV_B), (std::vector<Call>{{900, 13}, {900, 1}}));
}

TEST_F(AbilityEvents, RemovalTakesEveryFactorOfTheCreatureButAnIsolatedOne) {
  Row(0, 900, Plain);
  Row(1, 901, Early);
  Give(V(0), 900);
  Give(V(0), 901);
  BattleEventItem *isolated = Give(V(0), 900);
  Give(V(12), 900);
  BattleEventItem_ConvertToIsolated(isolated);
  AbilityEvent_RemoveItem(V(0));
  AbilityEvent_RemoveItem(V(1));  // none: nothing happens
  EXPECT_EQ(Raise(EV_B), (std::vector<Call>{{900, 12}, {900, 0}})) << "the foe's, then the isolated one";
  BattleEvent_RemoveIsolatedItems();
  EXPECT_EQ(Raise(EV_B), (std::vector<Call>{{900, 12}}));
}

TEST_F(AbilityEvents, ARotatedOutFactorSleepsWithItsWorkAndWakes) {
  Row(0, 900, Plain);
  BattleEventItem *item = Give(V(0), 900);
  Raise(EV_A);
  AbilityEvent_ItemRotationSleep(V(0));
  EXPECT_TRUE(Raise(EV_A).empty());
  EXPECT_TRUE(AbilityEvent_ItemRotationWake(V(0)));
  EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_ABILITY, 0), item) << "woken, not registered again";
  EXPECT_EQ(BattleEvent_GetNextItem(item), nullptr);
  Raise(EV_A);
  EXPECT_EQ(item->work[0], 2) << "the work area lived through the sleep";

  // One that came to the back without a factor gets one at wake.
  ChangeAbility(V(1), 900);
  EXPECT_TRUE(AbilityEvent_ItemRotationWake(V(1)));
  EXPECT_NE(BattleEvent_SeekItem(EVENT_FACTOR_ABILITY, 1), nullptr);
  ChangeAbility(V(13), 902);
  EXPECT_FALSE(AbilityEvent_ItemRotationWake(V(13))) << "an ability without a row";
}

TEST_F(AbilityEvents, ASwapGivesEachCreatureAFreshFactorOfItsNewAbility) {
  Row(0, 900, Plain);
  Row(1, 901, Early);
  BattleEventItem *a = Give(V(0), 900);
  Give(V(12), 901);
  Raise(EV_A);
  ASSERT_EQ(a->work[0], 1);
  ChangeAbility(V(0), 901);
  ChangeAbility(V(12), 900);
  BattleEventItem *b = AbilityEvent_Swap(V(0), V(12));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->ownerId, 12);
  EXPECT_EQ(BattleEventItem_GetSubID(b), 900);
  for (BattleEventItem *it : {BattleEvent_SeekItem(EVENT_FACTOR_ABILITY, 0), b}) {
    ASSERT_NE(it, nullptr);
    for (u32 w = 0; w < BTL_EVENT_WORK_WORDS; w++) EXPECT_EQ(it->work[w], 0);
    EXPECT_EQ(BattleEvent_GetNextItem(it), nullptr) << "the old factor went";
  }
  EXPECT_EQ(Raise(EV_A), (std::vector<Call>{{901, 0}, {900, 12}}));

  // A creature without a factor swaps for one without a row: only the
  // first gains.
  ChangeAbility(V(1), 900);
  ChangeAbility(V(13), 905);
  EXPECT_EQ(AbilityEvent_Swap(V(1), V(13)), nullptr);
  EXPECT_NE(BattleEvent_SeekItem(EVENT_FACTOR_ABILITY, 1), nullptr);
}

TEST_F(AbilityEvents, ASuppressedAbilityStaysRegisteredForForcedEvents) {
  Row(0, 900, Plain);
  SetMoveCondition(V(0), COND_ABILITY_SUPPRESSED, MakeConditionPermanent());
  ASSERT_NE(Give(V(0), 900), nullptr) << "registration reads the held ability";
  Give(V(12), 900);
  EXPECT_EQ(Raise(EV_A), (std::vector<Call>{{900, 12}}));
  EXPECT_EQ(Raise(EV_A, TRUE), (std::vector<Call>{{900, 12}, {900, 0}}));
  CureMoveCondition(V(0), COND_ABILITY_SUPPRESSED);
  EXPECT_EQ(Raise(EV_A), (std::vector<Call>{{900, 12}, {900, 0}}));
}

TEST_F(AbilityEvents, TheEffectRollIsTheBattleDrawBelowTheChance) {
  std::vector<u32> draws;
  for (int i = 0; i < 40; i++) draws.push_back(BattleRandom(100));
  for (u32 percent : {0u, 1u, 33u, 99u, 100u}) {
    Reseed();
    for (u32 d : draws) EXPECT_EQ(AbilityEvent_RollEffectChance(flow_.get(), percent), d < percent) << percent;
  }
}

TEST_F(AbilityEvents, TheFlowRegistersOnEntryAndDropsOnLeaving) {
  Row(0, 900, Plain);
  Make(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{Member{}, Member{}}, {Member{}}});
  BattleVren *bench = Vren(0, 1);
  ChangeAbility(bench, 900);
  ServerControl_SwitchInCore(flow_.get(), 0, 0, 1);
  const u8 id = GetVrenID(bench);
  EXPECT_EQ(Raise(EV_B), (std::vector<Call>{{900, id}}));
  ServerControl_ClearVrenDependentEffects(flow_.get(), bench, FALSE);
  EXPECT_TRUE(Raise(EV_B).empty());
}

} // namespace btl_ability_event_test
