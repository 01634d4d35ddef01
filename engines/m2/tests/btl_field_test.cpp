// The battle field: the weather's count-down (permanent weather, weather set
// twice), field effects added once with their handlers, the creatures they
// depend on, the turn count with its end call, the imprison check, a record
// of its own on a heap, and effect ids past the table.
#include "flow_rig.h"

#include <vector>

#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event.h"
#include "m2/btl_field.h"

namespace btl_field_test {

using namespace flowrig;

// The cases drive the one field record that the FieldStatus calls share without naming it, then
// check it from two sides: the record's own state and the factors it leaves in the event list.
// Ends are watched by running turn checks with a callback that notes each ended effect in a static
// list, which is emptied before every check. Both the record and the event list are reset before a
// case, since an effect lives in both. The last case makes a separate record and shows that
// changing it leaves the shared one as it was.
class BattleField : public FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    // Emptied along with the field: a factor left in the list would be counted for an effect the
    // new record does not hold.
    BattleEvent_Init();
    FieldStatusInit(BTL_WEATHER_NONE);
  }
  // The field factors registered for the effect.
  static u32 Factors(u32 effect) {
    u32 n = 0;
    // Walks the field factors of owner 0, the owner the field registers its effects under.
    // Counting them, not just finding one, lets a double registration show as 2.
    for (BattleEventItem *i = BattleEvent_SeekItem(EVENT_FACTOR_FIELD, 0); i; i = BattleEvent_GetNextItem(i))
      n += BattleEventItem_GetSubID(i) == effect;
    return n;
  }
  // Turn checks until the effect ends (at most `limit`); the ends seen, in order.
  static std::vector<u32> ended;
  static void OnEnd(u32 effect, BtlServerFlow *) { ended.push_back(effect); }
  // Gives the number of the check that ended the effect, counted from 1, or 0 if it outlasts the
  // limit. An effect that was not in force to begin with gives 1, so a case must add it first.
  static u32 ChecksUntilEnd(u32 effect, u32 limit) {
    for (u32 n = 1; n <= limit; n++) {
      ended.clear();
      FieldStatusTurnCheck(OnEnd, nullptr);
      if (!IsFieldEffectActive(effect)) return n;
    }
    return 0;
  }
};
std::vector<u32> BattleField::ended;

TEST_F(BattleField, WeatherCountsDownToItsEndAndPermanentWeatherNeverDoes) {
  EXPECT_EQ(FieldStatusGetWeatherTurns(), 0u) << "no weather reads no turns";
  FieldStatusSetWeather(BTL_WEATHER_RAIN, 5);
  // A count returns 0 while the weather goes on and the id of the weather it ends otherwise. From
  // 5, four counts leave 4, 3, 2 and 1.
  for (u32 left = 4; left >= 1; left--) {
    EXPECT_EQ(FieldStatusDecWeatherTurns(), 0u);
    EXPECT_EQ(FieldStatusGetWeatherTurns(), left);
  }
  EXPECT_EQ(FieldStatusDecWeatherTurns(), (u32)BTL_WEATHER_RAIN) << "the fifth count ends it";
  EXPECT_EQ(GetFieldWeather(), 0u);
  EXPECT_EQ(FieldStatusDecWeatherTurns(), 0u) << "nothing left to end";

  // Permanent weather set twice stays permanent, however many turns pass.
  FieldStatusSetWeather(BTL_WEATHER_SUN, BTL_WEATHER_TURNS_PERMANENT);
  FieldStatusSetWeather(BTL_WEATHER_SUN, BTL_WEATHER_TURNS_PERMANENT);
  // 300 counts are more than the 255 that permanent weather reads as, so a value that was really
  // being counted down would have run out.
  for (u32 i = 0; i < 300; i++) ASSERT_EQ(FieldStatusDecWeatherTurns(), 0u);
  EXPECT_EQ(GetFieldWeather(), (u32)BTL_WEATHER_SUN);
  EXPECT_EQ(FieldStatusGetWeatherTurns(), 255u);

  // The weather keeps 8 bits, its turns 16.
  FieldStatusSetWeather(0x100 | BTL_WEATHER_HAIL, 0x10002);
  EXPECT_EQ(GetFieldWeather(), (u32)BTL_WEATHER_HAIL);
  EXPECT_EQ(FieldStatusGetWeatherTurns(), 2u);
}

TEST_F(BattleField, AnEffectIsAddedOnceWithItsHandlersAndRemovedWithThem) {
  EXPECT_TRUE(FieldStatusAddEffect(FIELD_TRICK_ROOM, SetConditionTurns(5)));
  EXPECT_TRUE(IsFieldEffectActive(FIELD_TRICK_ROOM));
  EXPECT_EQ(Factors(FIELD_TRICK_ROOM), 1u);
  FieldStatusTurnCheck(OnEnd, nullptr);

  // A second add changes nothing: one factor, and the count goes on from 1.
  EXPECT_FALSE(FieldStatusAddEffect(FIELD_TRICK_ROOM, SetConditionTurns(5)));
  EXPECT_EQ(Factors(FIELD_TRICK_ROOM), 1u);
  // Five turns less the one check already run leave 4; an add that restarted the count would give
  // 5.
  EXPECT_EQ(ChecksUntilEnd(FIELD_TRICK_ROOM, 10), 4u);
  EXPECT_EQ(Factors(FIELD_TRICK_ROOM), 0u) << "an ended effect keeps no handlers";

  EXPECT_TRUE(FieldStatusAddEffect(FIELD_GRAVITY, SetConditionTurns(5)));
  EXPECT_TRUE(FieldStatusRemoveEffect(FIELD_GRAVITY));
  EXPECT_FALSE(IsFieldEffectActive(FIELD_GRAVITY));
  EXPECT_EQ(Factors(FIELD_GRAVITY), 0u);
  EXPECT_FALSE(FieldStatusRemoveEffect(FIELD_GRAVITY)) << "not in force";
}

TEST_F(BattleField, AnEffectWhoseHandlersFindNoRoomIsNotAdded) {
  // Fills the event list until an add returns null, so the effect's own factor can find no place.
  // The effect must then stay off, or it would be in force with no handler behind it.
  while (BattleEvent_AddItem(EVENT_FACTOR_ISOLATED, 0, 0, 0, 0, nullptr, 0)) {}
  EXPECT_FALSE(FieldStatusAddEffect(FIELD_MUD_SPORT, SetConditionTurns(5)));
  EXPECT_FALSE(IsFieldEffectActive(FIELD_MUD_SPORT));
}

TEST_F(BattleField, EffectIdsPastTheTableAreRefused) {
  // 8 is the first id past the table. The last value would read as -1 in a signed comparison and
  // slip under the limit.
  for (u32 effect : {8u, 9u, 255u, 0xFFFFFFFFu}) {
    EXPECT_FALSE(FieldStatusAddEffect(effect, SetConditionTurns(5))) << effect;
    EXPECT_FALSE(IsFieldEffectActive(effect)) << effect;
    EXPECT_FALSE(FieldStatusRemoveEffect(effect)) << effect;
    EXPECT_FALSE(FieldStatusAddDependVosk(effect, 3)) << effect;
  }
  EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_FIELD, 0), nullptr);
}

TEST_F(BattleField, DependentsKeepTheEffectAliveAndHandItOn) {
  // The effect's creature is its first dependent.
  ASSERT_TRUE(FieldStatusAddEffect(FIELD_IMPRISON, MakeConditionDependVosk(4)));
  // The call names only the creature, not an effect, so the field itself has to find where it is
  // listed.
  FieldStatusRemoveDependVosk(4);
  EXPECT_FALSE(IsFieldEffectActive(FIELD_IMPRISON)) << "its only dependent left";
  EXPECT_EQ(Factors(FIELD_IMPRISON), 0u);

  // With another dependent left, the effect names that one.
  ASSERT_TRUE(FieldStatusAddEffect(FIELD_IMPRISON, MakeConditionDependVosk(4)));
  EXPECT_TRUE(FieldStatusAddDependVosk(FIELD_IMPRISON, 7));
  FieldStatusRemoveDependVosk(4);
  ASSERT_TRUE(IsFieldEffectActive(FIELD_IMPRISON));
  FieldStatusRemoveDependVosk(7);
  EXPECT_FALSE(IsFieldEffectActive(FIELD_IMPRISON)) << "7 had become its only dependent";

  // Six at most, each once, and only for an effect in force.
  EXPECT_FALSE(FieldStatusAddDependVosk(FIELD_GRAVITY, 1));
  ASSERT_TRUE(FieldStatusAddEffect(FIELD_GRAVITY, MakeConditionDependVosk(0)));
  EXPECT_FALSE(FieldStatusAddDependVosk(FIELD_GRAVITY, 0)) << "already listed";
  // Creature 0 is listed by the add itself, so ids 1 to 5 bring the list to its six.
  for (u32 id = 1; id < 6; id++) EXPECT_TRUE(FieldStatusAddDependVosk(FIELD_GRAVITY, id)) << id;
  EXPECT_FALSE(FieldStatusAddDependVosk(FIELD_GRAVITY, 6)) << "the seventh";
  // Each removal takes the creature at the front, so the effect is handed on five times, from 0 up
  // to 5.
  for (u32 id = 0; id < 5; id++) FieldStatusRemoveDependVosk((u8)id);
  EXPECT_TRUE(IsFieldEffectActive(FIELD_GRAVITY)) << "5 is still listed";
  FieldStatusRemoveDependVosk(5);
  EXPECT_FALSE(IsFieldEffectActive(FIELD_GRAVITY));
}

TEST_F(BattleField, TheTurnCheckEndsAnEffectOnItsLastTurnAndCallsBack) {
  // Added during turn 10 with 5 turns: the checks of turns 10-14 count it,
  // the fifth ends it.
  ASSERT_TRUE(FieldStatusAddEffect(FIELD_WONDER_ROOM, SetConditionTurns(5)));
  ASSERT_TRUE(FieldStatusAddEffect(FIELD_GRAVITY, MakeConditionPermanent()));
  // One turn would end it at the first check if it were counted, yet it must outlast all 25 checks
  // run below.
  ASSERT_TRUE(FieldStatusAddEffect(FIELD_WEATHER, SetConditionTurns(1)));
  EXPECT_EQ(ChecksUntilEnd(FIELD_WONDER_ROOM, 10), 5u);
  EXPECT_EQ(ended, std::vector<u32>{FIELD_WONDER_ROOM}) << "one call, on the last check only";
  EXPECT_EQ(ChecksUntilEnd(FIELD_GRAVITY, 20), 0u) << "no turn count: lasts until removed";
  EXPECT_TRUE(IsFieldEffectActive(FIELD_WEATHER)) << "the weather's carrier never counts down";
}

TEST_F(BattleField, ImprisonLocksAFoesMoveButNeverItsOwnSides) {
  Start({{1, 40}}, {{3, 40}});
  const u16 leadMove = MoveGetID(V(0), 0), foeMove = MoveGetID(V(12), 0);
  ASSERT_NE(foeMove, 0);
  // The case needs each creature to know a move the other lacks; with a shared move, a lock could
  // not be told from the wrong creature's imprison.
  ASSERT_FALSE(MoveIsUsable(V(0), foeMove)) << "the lead must not know the foe's move";
  EXPECT_FALSE(FieldStatusCheckImprison(&con_, V(0), foeMove)) << "nobody imprisoned";

  // The effect's dependents are the imprisoners, so creature 12 is the only one whose moves are
  // locked for its foes.
  ASSERT_TRUE(FieldStatusAddEffect(FIELD_IMPRISON, MakeConditionDependVosk(12)));
  EXPECT_TRUE(FieldStatusCheckImprison(&con_, V(0), foeMove));
  ASSERT_FALSE(MoveIsUsable(V(12), leadMove));
  EXPECT_FALSE(FieldStatusCheckImprison(&con_, V(0), leadMove)) << "a move the imprisoner lacks";
  EXPECT_FALSE(FieldStatusCheckImprison(&con_, V(12), foeMove)) << "the imprisoner itself";
  // Now both sides imprison. The lead's move is known only to the lead, so it locks the foe and
  // not the lead itself.
  ASSERT_TRUE(FieldStatusAddDependVosk(FIELD_IMPRISON, 0));
  EXPECT_FALSE(FieldStatusCheckImprison(&con_, V(0), leadMove)) << "its own imprison";
  EXPECT_TRUE(FieldStatusCheckImprison(&con_, V(12), leadMove)) << "the lead's imprison locks the foe";
}

TEST_F(BattleField, ARecordOfItsOwnLeavesTheServersAlone) {
  // The shared record gets rain first, so that the hail set on the separate record would show if
  // it leaked across.
  FieldStatusSetWeather(BTL_WEATHER_RAIN, 3);
  BtlField *f = BtlField_Create(0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(BtlField_GetWeather(f), 0u);
  EXPECT_EQ(f->weatherTurns, 255u);
  for (u32 e = 0; e < BTL_FIELD_EFFECTS; e++) {
    EXPECT_FALSE(CheckFieldEffect(f, e));
    // 31 marks an empty place in the list of dependents, and index 5 is the last of the six.
    EXPECT_EQ(f->dependents[e][5], 31u);
  }
  BtlField_SetWeather(f, BTL_WEATHER_HAIL, 4);
  // The last argument leaves the handlers out; with them, a separate record would put factors into
  // the event list the battle uses.
  EXPECT_TRUE(FieldStatusaddEffectCore(f, FIELD_MAGIC_ROOM, MakeConditionDependVosk(2), FALSE));
  EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_FIELD, 0), nullptr) << "added without handlers";
  EXPECT_TRUE(CheckFieldEffect(f, FIELD_MAGIC_ROOM));
  EXPECT_FALSE(IsFieldEffectActive(FIELD_MAGIC_ROOM));
  EXPECT_EQ(GetFieldWeather(), (u32)BTL_WEATHER_RAIN);
  EXPECT_TRUE(BtlField_AddDependVosk(f, FIELD_MAGIC_ROOM, 9));
  // The list closes up over the gap: 2, 9 becomes 9, 31, and the condition is rewritten to name 9.
  BtlField_RemoveDependVosk(f, 2);
  EXPECT_EQ(Condition_GetVrenID(f->condition[FIELD_MAGIC_ROOM]), 9u) << "the effect passes to its next dependent";
  EXPECT_EQ(f->dependents[FIELD_MAGIC_ROOM][0], 9u);
  EXPECT_EQ(f->dependents[FIELD_MAGIC_ROOM][1], 31u);
  BtlField_RemoveDependVosk(f, 9);
  EXPECT_FALSE(CheckFieldEffect(f, FIELD_MAGIC_ROOM));
  BtlField_ClearWeather(f);
  EXPECT_EQ(BtlField_GetWeather(f), 0u);
  // Clearing leaves 0 turns, unlike a new record, which starts at 255 with no weather.
  EXPECT_EQ(f->weatherTurns, 0u);
  BtlField_Delete(f);
}

} // namespace btl_field_test
