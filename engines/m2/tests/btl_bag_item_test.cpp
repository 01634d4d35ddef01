// Bag items in battle: a potion on the front and on a reserve creature, an
// item that only reaches the front used on a reserve, an item with an HP and
// a status effect on a creature at full HP, a PP item that restores all,
// balls against a trainer and in the wild, an action naming no one, and the
// shooter's item urge on an item that only reacts.
#include "btl_turn_fixture.h"

#include "m2/bag_save.h"
#include "m2/btl_condition.h"
#include "m2/btl_handler_state.h"
#include "m2/btl_server_flow_sub.h"

namespace btl_bag_item_test {

using namespace turnfix;

enum : u32 {
  POTION = 621, HEAL_CURE = 622, X_ATTACK = 623, ETHER = 624, BALL = 625,
  SC_BALL_THROW = 70, SC_BALL_THROW_TRAINER = 71, SC_EFFECT = 76, SC_EFFECT_BY_POS = 77, SC_MSG_STD = 90,
  MSG_USE = 33, MSG_NO_EFFECT = 68, MSG_CANNOT_USE = 196,
  FX_USE = 566, FX_ON_FIELD = 606, FX_OFF_FIELD = 658,
  NO_TARGET = 7, ITEM_URGE = 630, REACTIVE_ITEM = 135, MSG_USE_SHOOTER = 36, FX_SHOOTER = 642,
};

class BagItem : public FlowTest {
 protected:
  void Battle(u32 type, std::vector<std::vector<Member>> parties) {
    Make(type, BTL_STYLE_SINGLE, std::move(parties));
    InitState(&flow_->handlerState);
    ASSERT_NE(setup_->bag, nullptr);
  }
  BagSaveData *Bag() { return (BagSaveData *)setup_->bag; }
  // Gives the player two of the item, uses it from the lead on the party
  // member, and answers how many of them the use took from the bag.
  u32 Use(u16 item, u32 member, u32 moveSlot = 0) {
    BagSave_AddItem(Bag(), item, 2);
    const u32 before = BagSave_GetItemCountByID(Bag(), item);
    queue_.length = 0;
    escape_ = UseBagItem(flow_.get(), Vren(0, 0), item, moveSlot, member);
    return before - BagSave_GetItemCountByID(Bag(), item);
  }
  u32 HP(BattleVren *v) { return (u32)GetBattleVrenStat(v, BVAL_HP); }
  std::vector<Cmd> Std() { return Only(Cmds(), SC_MSG_STD); }
  BOOL escape_ = FALSE;
};

// A potion heals the front and the reserve creature alike; the effect shows
// on the front creature's position, and off the field for the reserve.
TEST_F(BagItem, APotionHealsFrontAndReserveWithTheirEffects) {
  struct Case {
    u32 member, pos, effect;
  } cases[] = {{0, 0, FX_ON_FIELD}, {1, BTL_POS_NONE, FX_OFF_FIELD}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.member);
    Battle(BTL_KIND_WILD, {{{.hp = 10}, {.hp = 10}}, {{}}});
    EXPECT_EQ(Use(POTION, c.member), 1u);
    EXPECT_FALSE(escape_);
    EXPECT_EQ(HP(Vren(0, c.member)), 30u);
    const std::vector<Cmd> fx = Only(Cmds(), SC_EFFECT_BY_POS);
    EXPECT_NE(std::find(fx.begin(), fx.end(), Cmd{SC_EFFECT_BY_POS, {c.pos, c.effect}}), fx.end());
    EXPECT_EQ(Cmds().back(), (Cmd{SC_EFFECT, {FX_USE}}));
    EXPECT_EQ(Std().front(), (Cmd{SC_MSG_STD, {MSG_USE, 0, POTION}}));
  }
}

// A stat item reaches only the front: on a reserve it is refused with no
// effect, and stays in the bag. An action naming no one is refused too.
TEST_F(BagItem, AFrontOnlyItemOnAReserveOrNoOneIsRefused) {
  for (u32 member : {1u, (u32)NO_TARGET}) {
    SCOPED_TRACE(member);
    Battle(BTL_KIND_WILD, {{{}, {}}, {{}}});
    EXPECT_EQ(Use(X_ATTACK, member), 0u);
    EXPECT_EQ(Std().back(), (Cmd{SC_MSG_STD, {MSG_CANNOT_USE}}));
    EXPECT_TRUE(Only(Cmds(), SC_EFFECT_BY_POS).empty());
    EXPECT_TRUE(Only(Cmds(), SC_EFFECT).empty());
  }
  // On the front creature it is used up.
  Battle(BTL_KIND_WILD, {{{}, {}}, {{}}});
  EXPECT_EQ(Use(X_ATTACK, 0), 1u);
}

// At full HP the heal does nothing, but the cure still makes the use a
// success; with nothing to cure either, it stays in the bag.
TEST_F(BagItem, AHealAndCureItemAtFullHPSucceedsByTheCure) {
  Battle(BTL_KIND_WILD, {{{.status = COND_POISON}}, {{}}});
  ASSERT_EQ(GetBattleVrenStatus(Vren(0, 0)), (u32)COND_POISON);
  EXPECT_EQ(Use(HEAL_CURE, 0), 1u);
  EXPECT_EQ(GetBattleVrenStatus(Vren(0, 0)), 0u);
  EXPECT_EQ(HP(Vren(0, 0)), 40u);

  Battle(BTL_KIND_WILD, {{{}}, {{}}});
  EXPECT_EQ(Use(HEAL_CURE, 0), 0u);
  EXPECT_EQ(Std().back(), (Cmd{SC_MSG_STD, {MSG_NO_EFFECT}}));
}

// A PP amount of 127 restores all the move's used PP, however many.
TEST_F(BagItem, APPItemOf127RestoresAllUsedPP) {
  Battle(BTL_KIND_WILD, {{{}}, {{}}});
  BattleVren *v = Vren(0, 0);
  ASSERT_GT(GetMovePP(v, 0), 0u);
  const u32 full = GetMovePP(v, 0);
  Move_DecrementPP(v, 0, full);
  ASSERT_EQ(BattleVren_GetOrgMovePPUsed(v, 0), full);
  EXPECT_EQ(Use(ETHER, 0, 0), 1u);
  EXPECT_EQ(BattleVren_GetOrgMovePPUsed(v, 0), 0u);
  // A slot past the moves is nothing to restore.
  EXPECT_EQ(Use(ETHER, 0, BattleVren_GetOrgMoveCount(v)), 0u);
}

// A trainer blocks the ball and it is kept; in the wild it is thrown at the
// foe and used up.
TEST_F(BagItem, ABallIsKeptAgainstATrainerAndUsedUpInTheWild) {
  Battle(BTL_KIND_TRAINER, {{{}}, {{}}});
  EXPECT_EQ(Use(BALL, NO_TARGET), 0u);
  EXPECT_EQ(Only(Cmds(), SC_BALL_THROW_TRAINER), (std::vector<Cmd>{{SC_BALL_THROW_TRAINER, {1, BALL}}}));

  Battle(BTL_KIND_WILD, {{{}}, {{}}});
  EXPECT_EQ(Use(BALL, NO_TARGET), 1u);
  const std::vector<Cmd> thrown = Only(Cmds(), SC_BALL_THROW);
  ASSERT_EQ(thrown.size(), 1u);
  EXPECT_EQ(thrown[0].args.front(), 1u);
  EXPECT_EQ(thrown[0].args.back(), (u32)BALL);
  EXPECT_FALSE(escape_);
}

// In the shooter's mode an item urge on a creature holding an item that only
// reacts does nothing: the no-effect message, and nothing leaves the bag.
TEST_F(BagItem, AShooterItemUrgeOnAReactionOnlyItemHasNoEffect) {
  Battle(BTL_KIND_WILD, {{{}}, {{}}});
  flow_->bagMode = 1;
  BattleVren *v = Vren(0, 0);
  SetItem(v, REACTIVE_ITEM);
  ASSERT_EQ(GetBattleVrenHeldItem(v), (u16)REACTIVE_ITEM);
  EXPECT_EQ(Use(ITEM_URGE, 0), 0u);
  EXPECT_EQ(Std(), (std::vector<Cmd>{{SC_MSG_STD, {MSG_USE_SHOOTER, 0, Id(0, 0), ITEM_URGE}},
                                     {SC_MSG_STD, {MSG_NO_EFFECT}}}));
  EXPECT_EQ(Only(Cmds(), SC_EFFECT_BY_POS), (std::vector<Cmd>{{SC_EFFECT_BY_POS, {0, FX_SHOOTER}}}));
  EXPECT_EQ(Cmds().back(), (Cmd{SC_EFFECT, {FX_USE}}));
}

} // namespace btl_bag_item_test
