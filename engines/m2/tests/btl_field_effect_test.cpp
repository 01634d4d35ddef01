// The field effects' handlers through the flow's own events: trick room's
// reversed order, gravity's accuracy and grounded moves, the sports' power,
// Wonder Room and Magic Room added twice, and each effect's factor.
#include "flow_rig.h"

#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_field.h"
#include "m2/btl_field_effect_event.h"

namespace btl_field_effect_test {

using namespace flowrig;

// The cases start a battle of one creature a side, read a figure from the flow's own calculation
// calls, add a field effect and read the figure again. The effects' handlers are never called
// directly: adding an effect registers its factor, and the events raised during a calculation
// reach it. Two handlers of the test's own join the same events, one counting its calls and one
// asking for another defense swap, to show how the effects combine with other factors. The call
// count is a global, so it is cleared before each fresh reading.
enum : u32 { LEAD = 0, FOE = 12, P_DEFENSE = 163, P_SPEED = 164, P_SP_DEFENSE = 166, MOVE = 280 };

u32 gCalls;
void Count(BattleEventItem *, BtlServerFlow *, u8, s32 *) { gCalls++; }
// Adds to the swap count instead of setting it, so a swap already asked for by another handler
// becomes two, and an even count leaves the stats as they were.
void SwapToo(BattleEventItem *, BtlServerFlow *, u8, s32 *) {
  BattleEventVar_RewriteValue(VAR_DEFENSE_SWAP, BattleEventVar_GetValue(VAR_DEFENSE_SWAP) + 1);
}
QZ_MACHDATA BattleEventHandlerRow gCountRows[1] = {{EVENT_TURN_CHECK_END, Count}};
QZ_MACHDATA BattleEventHandlerRow gSwapRows[1] = {{EVENT_DEFENDER_GUARD_PREV, SwapToo}};

class FieldEffects : public FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    Start({{1, 40}}, {{3, 40}});
    gCalls = 0;
  }
  // Type and category are filled in by hand, so a case picks them freely whatever the data of the
  // move itself says.
  static MoveParam Param(u32 type, u32 category = 1) {
    MoveParam p{};
    p.move = p.chosenMove = MOVE;
    p.type = (u8)type;
    p.category = category;
    return p;
  }
  // False when the effect is already in force. No case here runs the field's turn check, so the
  // five turns never run out.
  static bool Add(u32 effect) { return FieldStatusAddEffect(effect, SetConditionTurns(5)); }
};

TEST_F(FieldEffects, EachEffectIsAFieldFactorOfItsListAfterPositionsAndSides) {
  // Indexed by effect id. Gravity, id 2, has two handlers, one for accuracy and one for type
  // effectiveness.
  const u32 rows[BTL_FIELD_EFFECTS] = {1, 1, 2, 1, 1, 1, 1, 1};
  for (u32 effect = 0; effect < BTL_FIELD_EFFECTS; effect++) {
    BattleEventItem *item = FieldEffectEventAdd(effect, 0);
    ASSERT_NE(item, nullptr) << effect;
    EXPECT_EQ(item->factor, (s32)EVENT_FACTOR_FIELD);
    EXPECT_EQ(BattleEventItem_GetSubID(item), effect);
    EXPECT_EQ(item->flags >> EVITEM_COUNT_SHIFT & 0xFF, rows[effect]) << effect;
    EXPECT_EQ((u32)item->orderKey >> 24, 7u - 3u) << "priority 3";
    FieldEffectEventRemove(item);
  }
  EXPECT_EQ(FieldEffectEventAdd(BTL_FIELD_EFFECTS, 0), nullptr);
  EXPECT_EQ(FieldEffectEventAdd(0xFFFF, 0), nullptr);
  EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_FIELD, 0), nullptr);
}

TEST_F(FieldEffects, TrickRoomLetsTheSlowerActFirst) {
  SetParty(V(LEAD), P_SPEED, 50);
  SetParty(V(FOE), P_SPEED, 100);
  ASSERT_LT(ServerEvent_CalculateSpeed(F(), V(LEAD), TRUE), ServerEvent_CalculateSpeed(F(), V(FOE), TRUE));
  ASSERT_TRUE(Add(FIELD_TRICK_ROOM));
  // 10000 - 50 = 9950 against 10000 - 100 = 9900, so the slower lead now has the higher figure.
  EXPECT_EQ(ServerEvent_CalculateSpeed(F(), V(LEAD), TRUE), 9950u);
  EXPECT_EQ(ServerEvent_CalculateSpeed(F(), V(FOE), TRUE), 9900u);
  EXPECT_EQ(ServerEvent_CalculateSpeed(F(), V(FOE), FALSE), 100u) << "a speed read for its own sake";
  // The edge of the subtraction: 10000 - 10000 gives 0, the lowest result an unsigned speed can
  // hold without wrapping.
  SetParty(V(FOE), P_SPEED, 10000);
  EXPECT_EQ(ServerEvent_CalculateSpeed(F(), V(FOE), TRUE), 0u);
}

TEST_F(FieldEffects, GravityRaisesAccuracyAndGroundsAGroundMovesImmunity) {
  const MoveParam p = Param(0);
  const u32 accuracy = ServerEvent_GetMoveAccuracy(F(), V(LEAD), V(FOE), &p);
  const u32 flying = 2, normal = 0;  // the defending type
  // Both pairs start as immunities, so the checks under gravity show that it lifts the first and
  // leaves the second.
  ASSERT_EQ(ServerEvent_CheckTypeEffectiveness(F(), V(LEAD), V(FOE), 4, flying), 0u);
  ASSERT_EQ(ServerEvent_CheckTypeEffectiveness(F(), V(LEAD), V(FOE), 7, normal), 0u);
  ASSERT_TRUE(Add(FIELD_GRAVITY));
  EXPECT_EQ(ServerEvent_GetMoveAccuracy(F(), V(LEAD), V(FOE), &p), fixed_round(accuracy, 6840));
  EXPECT_EQ(ServerEvent_CheckTypeEffectiveness(F(), V(LEAD), V(FOE), 4, flying), (u32)BTL_TYPEEFF_NORMAL);
  EXPECT_EQ(ServerEvent_CheckTypeEffectiveness(F(), V(LEAD), V(FOE), 7, normal), 0u) << "only ground moves";
}

TEST_F(FieldEffects, TheSportsWeakenOnlyTheirType) {
  struct Case {
    u32 effect, type;
    bool weaker;
  } cases[] = {{FIELD_WATER_SPORT, 9, true}, {FIELD_WATER_SPORT, 10, false}, {FIELD_WATER_SPORT, 12, false},
               {FIELD_MUD_SPORT, 12, true},  {FIELD_MUD_SPORT, 9, false}};
  for (const Case &c : cases) {
    // A new start drops the effect of the row before; were it still in force, the second water
    // sport row could not add it again.
    Start({{1, 40}}, {{3, 40}});
    const MoveParam p = Param(c.type);
    const u32 power = ServerEvent_GetMovePower(F(), V(LEAD), V(FOE), &p);
    ASSERT_GT(power, 3u);
    ASSERT_TRUE(Add(c.effect));
    EXPECT_EQ(ServerEvent_GetMovePower(F(), V(LEAD), V(FOE), &p), c.weaker ? fixed_round(power, 1352) : power)
        << c.effect << " on type " << c.type;
  }
}

TEST_F(FieldEffects, WonderRoomTwiceSwapsOnceAndAnotherSwapCancelsIt) {
  SetParty(V(FOE), P_DEFENSE, 40);
  SetParty(V(FOE), P_SP_DEFENSE, 70);
  const MoveParam physical = Param(0, 1);
  ASSERT_EQ(ServerEvent_GetTargetDefenses(F(), V(LEAD), V(FOE), &physical, FALSE), 40u);
  ASSERT_TRUE(Add(FIELD_WONDER_ROOM));
  // The refused add matters: a second handler would swap twice and the reading would fall back to
  // 40.
  EXPECT_FALSE(Add(FIELD_WONDER_ROOM));
  EXPECT_EQ(ServerEvent_GetTargetDefenses(F(), V(LEAD), V(FOE), &physical, FALSE), 70u)
      << "the other defending stat, once";
  BattleEvent_AddItem(EVENT_FACTOR_MOVE, 0, 0, 0, LEAD, gSwapRows, 1);
  EXPECT_EQ(ServerEvent_GetTargetDefenses(F(), V(LEAD), V(FOE), &physical, FALSE), 40u) << "two swaps cancel";
}

TEST_F(FieldEffects, MagicRoomTwiceSilencesHeldItemsUntilItsOneRemoval) {
  // The same counting row sits under an item factor and a move factor, so 2 calls mean both ran
  // and 1 means one was skipped.
  BattleEvent_AddItem(EVENT_FACTOR_ITEM, 1, 5, 0, LEAD, gCountRows, 1);
  BattleEvent_AddItem(EVENT_FACTOR_MOVE, 2, 0, 0, LEAD, gCountRows, 1);
  BattleEvent_CallHandlers(F(), EVENT_TURN_CHECK_END);
  EXPECT_EQ(gCalls, 2u);
  ASSERT_TRUE(Add(FIELD_MAGIC_ROOM));
  EXPECT_FALSE(Add(FIELD_MAGIC_ROOM));
  gCalls = 0;
  BattleEvent_CallHandlers(F(), EVENT_TURN_CHECK_END);
  EXPECT_EQ(gCalls, 1u) << "the item is skipped, the move is not";
  ASSERT_TRUE(FieldStatusRemoveEffect(FIELD_MAGIC_ROOM));
  gCalls = 0;
  BattleEvent_CallHandlers(F(), EVENT_TURN_CHECK_END);
  EXPECT_EQ(gCalls, 2u) << "one removal ends it";
}

} // namespace btl_field_effect_test
