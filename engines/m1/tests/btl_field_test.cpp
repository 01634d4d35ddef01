// The field status: the weather's countdown, field effects started once,
// ended by their turns or by their last dependent battler leaving, and the
// server's record registering handler items where the clients' copies
// register none.
#include <vector>

#include "m1_test.h"
#include "m1/btl_event.h"
#include "m1/btl_field.h"

using namespace QZ_NS;

namespace m1_btl_field_test {

std::vector<u32> gEnded;
void Ended(u32 effect, BtlServerFlow *) { gEnded.push_back(effect); }

class BtlFieldTest : public m1test::M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    ASSERT_TRUE(QJL_HeapCreateChild(1, kHeap, 0x4000));
    BattleEvent_Init();
    FieldStatusInit(BTL_WEATHER_NONE);
    gEnded.clear();
  }
  static constexpr HeapID kHeap = 18;
};

TEST_F(BtlFieldTest, TheWeatherCountsDownToItsEndUnlessUnlimited) {
  BtlField *field = BtlField_Create(kHeap);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(BtlField_GetWeather(field), 0u);
  EXPECT_EQ(getWeatherTurns(field), 0u);  // no weather: no turns
  EXPECT_EQ(decWeatherTurns(field), 0u);
  BtlField_SetWeather(field, 2, 255);
  for (int i = 0; i < 300; i++) ASSERT_EQ(decWeatherTurns(field), 0u);
  EXPECT_EQ(BtlField_GetWeather(field), 2u);
  BtlField_SetWeather(field, 3, 2);
  EXPECT_EQ(decWeatherTurns(field), 0u);
  EXPECT_EQ(getWeatherTurns(field), 1u);
  EXPECT_EQ(decWeatherTurns(field), 3u);
  EXPECT_EQ(BtlField_GetWeather(field), 0u);
  BtlField_SetWeather(field, 1, 0);
  EXPECT_EQ(decWeatherTurns(field), 0u);
  EXPECT_EQ(getWeatherTurns(field), 0u);  // never wraps round
  BtlField_SetWeather(field, 1, 5);
  BtlField_ClearWeather(field);
  EXPECT_EQ(BtlField_GetWeather(field), 0u);
  BtlField_Delete(field);

  FieldStatusSetWeather(4, 1);
  EXPECT_EQ(GetFieldWeather(), 4u);
  EXPECT_EQ(FieldStatusGetWeatherTurns(), 1u);
  EXPECT_EQ(FieldStatusDecWeatherTurns(), 4u);
  EXPECT_EQ(GetFieldWeather(), 0u);
}

TEST_F(BtlFieldTest, AnEffectStartsOnceAndEndsAtItsTurnCount) {
  ASSERT_EQ(FieldStatusAddEffect(BTL_FLDEFF_TRICK_ROOM, SetConditionTurns(5)), 1u);
  FieldStatusTurnCheck(Ended, nullptr);
  EXPECT_EQ(FieldStatusAddEffect(BTL_FLDEFF_TRICK_ROOM, SetConditionTurns(2)), 0u);  // keeps the first
  EXPECT_EQ(FieldStatusAddEffect(BTL_FLDEFF_COUNT, SetConditionTurns(2)), 0u);
  // A permanent one never ends by turns.
  ASSERT_EQ(FieldStatusAddEffect(BTL_FLDEFF_GRAVITY, MakeConditionPermanent()), 1u);
  for (u32 turn = 2; turn <= 5; turn++) {
    EXPECT_EQ(IsFieldEffectActive(BTL_FLDEFF_TRICK_ROOM), 1u) << turn;
    FieldStatusTurnCheck(Ended, nullptr);
  }
  EXPECT_EQ(IsFieldEffectActive(BTL_FLDEFF_TRICK_ROOM), 0u);
  EXPECT_EQ(gEnded, (std::vector<u32>{BTL_FLDEFF_TRICK_ROOM}));
  EXPECT_EQ(IsFieldEffectActive(BTL_FLDEFF_GRAVITY), 1u);
  // The server's effects carry a field item; it goes with the effect.
  ASSERT_NE(BattleEvent_SeekItem(BTL_EVENT_FACTOR_FIELD, 0), nullptr);
  EXPECT_EQ(FieldStatusRemoveEffect(BTL_FLDEFF_GRAVITY), 1u);
  EXPECT_EQ(FieldStatusRemoveEffect(BTL_FLDEFF_GRAVITY), 0u);
  EXPECT_EQ(BattleEvent_SeekItem(BTL_EVENT_FACTOR_FIELD, 0), nullptr);
}

TEST_F(BtlFieldTest, DependentBattlersKeepAnEffectAliveAndRetieItsValue) {
  BtlField *copy = BtlField_Create(kHeap);
  ASSERT_EQ(FieldStatusaddEffectCore(copy, BTL_FLDEFF_IMPRISON, MakeConditionDependVosk(3), 0), 1u);
  EXPECT_EQ(copy->handlerItem[BTL_FLDEFF_IMPRISON], nullptr);  // a client's copy registers nothing
  EXPECT_EQ(copy->dependentCount[BTL_FLDEFF_IMPRISON], 1u);
  EXPECT_EQ(BtlField_AddDependVosk(copy, BTL_FLDEFF_IMPRISON, 3), 0u);  // listed already
  EXPECT_EQ(BtlField_AddDependVosk(copy, BTL_FLDEFF_GRAVITY, 3), 0u);   // not active
  for (u32 id : {14u, 15u, 16u, 17u, 18u}) EXPECT_EQ(BtlField_AddDependVosk(copy, BTL_FLDEFF_IMPRISON, id), 1u);
  EXPECT_EQ(BtlField_AddDependVosk(copy, BTL_FLDEFF_IMPRISON, 19), 0u);  // the seventh
  BtlField_RemoveDependVosk(copy, 3);
  EXPECT_EQ(CheckFieldEffect(copy, BTL_FLDEFF_IMPRISON), 1u);
  EXPECT_EQ(Condition_GetVrenID(copy->condition[BTL_FLDEFF_IMPRISON]), 14u);
  EXPECT_EQ(copy->dependents[BTL_FLDEFF_IMPRISON][4], 18u);
  EXPECT_EQ(copy->dependents[BTL_FLDEFF_IMPRISON][5], 31u);
  BtlField_RemoveDependVosk(copy, 16);  // not the tied one: the value stays
  EXPECT_EQ(Condition_GetVrenID(copy->condition[BTL_FLDEFF_IMPRISON]), 14u);
  for (u32 id : {14u, 15u, 17u}) BtlField_RemoveDependVosk(copy, id);
  EXPECT_EQ(CheckFieldEffect(copy, BTL_FLDEFF_IMPRISON), 1u);
  BtlField_RemoveDependVosk(copy, 18);
  EXPECT_EQ(CheckFieldEffect(copy, BTL_FLDEFF_IMPRISON), 0u);
  BtlField_TurnCheck(copy, Ended, nullptr);
  EXPECT_TRUE(gEnded.empty());  // the last dependent's leaving calls nothing
  BtlField_Delete(copy);

  // On the server the effect's item leaves with its last dependent.
  ASSERT_EQ(FieldStatusAddEffect(BTL_FLDEFF_IMPRISON, MakeConditionDependVosk(12)), 1u);
  ASSERT_NE(BattleEvent_SeekItem(BTL_EVENT_FACTOR_FIELD, 0), nullptr);
  FieldStatusRemoveDependVosk(12);
  EXPECT_EQ(IsFieldEffectActive(BTL_FLDEFF_IMPRISON), 0u);
  EXPECT_EQ(BattleEvent_SeekItem(BTL_EVENT_FACTOR_FIELD, 0), nullptr);
}

// The field item's pool exhausted: the effect does not start.
TEST_F(BtlFieldTest, AFailedRegistrationLeavesTheSlotFree) {
  static const BattleEventHandlerEntry none[] = {{0, nullptr}};
  while (BattleEvent_AddItem(BTL_EVENT_FACTOR_SIDE, 0, 2, 0, 0, none, 0)) {
  }
  EXPECT_EQ(FieldStatusAddEffect(BTL_FLDEFF_WONDER_ROOM, SetConditionTurns(5)), 0u);
  EXPECT_EQ(IsFieldEffectActive(BTL_FLDEFF_WONDER_ROOM), 0u);
}

} // namespace m1_btl_field_test
