// Position effects: one of a kind per position, their parameters and user,
// and each handler through the flow's turn-end and arrival events: the wish
// a turn later, the delayed attack on its whole turn, the two sacrifices
// used up by the first arrival, the baton pass.
#include "btl_effect_log.h"
#include "flow_rig.h"

#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_pos_effect.h"

namespace btl_pos_effect_test {

using namespace flowrig;
using effectlog::Of;
using effectlog::Popped;

// Creature IDs and field positions are separate number spaces: the foe is creature 12 but stands
// at position 1. Only for the lead do the two agree, both being 0, so checks that must tell an ID
// from a position lean on the foe.
enum : u32 { LEAD = 0, FOE = 12, LEAD_POS = 0, FOE_POS = 1, MSG = 91, MOVE = 280, P_HP = 160 };

class PosEffects : public FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    Begin();
  }
  // Also called in the middle of a test to start over with a fresh battle. The turn order is
  // rebuilt for that battle, and the log of popped commands is emptied so that earlier commands
  // can't upset the counts that follow. Extra foes stay out of the order: only the lead and the
  // first foe get a call at the turn's end.
  void Begin(u32 foes = 1) {
    Start({{1, 40}}, std::vector<Member>(foes, Member{3, 40}));
    order_ = {};
    BtlVrenSet_Add(&order_, V(LEAD));
    BtlVrenSet_Add(&order_, V(FOE));
    Popped().clear();
  }
  u32 HP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVS_HP); }
  u32 MaxHP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVS_MAX_HP); }
  // The turn's end at the given turn: the field-wide call, then each creature.
  void TurnEnd(u32 turn, u32 event) {
    // The count is written directly, so a test can jump to turn 300 without playing the turns
    // before it.
    F()->turnCount = turn;
    ServerControl_TurnCheckEvent(F(), &order_, event);
  }
  // IsPosEffectFree returns true when the position holds the effect, the opposite of how it reads;
  // the tests go through this wrapper to keep the sense straight.
  static bool Holds(u32 effect, u32 pos) { return IsPosEffectFree(effect, pos); }
  BtlVrenSet order_{};
};

TEST_F(PosEffects, APositionHoldsOneOfEachKindWithItsParametersAndUser) {
  // Seven values are passed on purpose, more than the four that are kept. Had they been copied
  // straight through, word 4 would read 5 and word 6 would read 7 instead of the user.
  const u32 params[7] = {300, MOVE, 3, 4, 5, 6, 7};
  ASSERT_TRUE(PosEventAdd(POS_FUTURE_SIGHT, FOE_POS, LEAD, params, 7));
  BattleEventItem *f = BattleEvent_SeekItem(EVENT_FACTOR_POS, FOE_POS);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(BattleEventItem_GetSubID(f), (u32)POS_FUTURE_SIGHT);
  EXPECT_EQ((u32)f->orderKey >> 24, 7u - 1u) << "priority 1";
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(BattleEventItem_GetWorkValue(f, i), (s32)params[i]) << i;
  EXPECT_EQ(BattleEventItem_GetWorkValue(f, 4), 0) << "at most four parameters";
  EXPECT_EQ(BattleEventItem_GetWorkValue(f, 6), (s32)LEAD) << "the user's word is kept";

  EXPECT_TRUE(Holds(POS_FUTURE_SIGHT, FOE_POS)) << "the answer means: it holds the effect";
  EXPECT_FALSE(IsPosEffectFreeCore(POS_FUTURE_SIGHT, FOE_POS));
  EXPECT_FALSE(PosEventAdd(POS_FUTURE_SIGHT, FOE_POS, LEAD, params, 2)) << "a second delayed attack waits nowhere";
  // The limit applies to the pair of effect and position: the same kind fits on another position,
  // and another kind fits on this one.
  EXPECT_TRUE(PosEventAdd(POS_FUTURE_SIGHT, LEAD_POS, FOE, params, 2));
  EXPECT_TRUE(PosEventAdd(POS_WISH, FOE_POS, FOE, nullptr, 0));
  EXPECT_FALSE(Holds(POS_BATON_PASS, FOE_POS));
  // Each pair has one number out of range: effects 5 and 0xFFFF on a valid position, then
  // positions 6 and 255 with a valid effect. Both the add and the query must turn them down.
  for (auto [effect, pos] : {std::pair<u32, u32>{5, 0}, {0xFFFF, 0}, {0, 6}, {0, 255}}) {
    EXPECT_FALSE(PosEventAdd(effect, pos, LEAD, nullptr, 0)) << effect << "@" << pos;
    EXPECT_FALSE(Holds(effect, pos));
  }
}

TEST_F(PosEffects, AWishMadeOnTurnFourHealsByHalfTheWishersHPAtTheEndOfTurnFive) {
  SetParty(V(LEAD), P_HP, 1);
  // With equal halves the amount check below would pass whichever creature's HP the handler had
  // read.
  ASSERT_NE(MaxHP(FOE) / 2, MaxHP(LEAD) / 2) << "the wisher's HP must differ from the healed one's";
  ASSERT_TRUE(PosEventAdd(POS_WISH, LEAD_POS, FOE, nullptr, 0));
  TurnEnd(4, EVENT_TURN_CHECK);
  EXPECT_TRUE(Popped().empty()) << "the turn it was made";
  // A second end of the same turn changes nothing: the wish waits for a later turn number, not for
  // another call.
  TurnEnd(4, EVENT_TURN_CHECK);
  EXPECT_TRUE(Popped().empty());
  TurnEnd(5, EVENT_TURN_CHECK);
  auto heal = Of<BtlEffRecoverHP>(EFFCMD_RECOVER_HP);
  ASSERT_EQ(heal.size(), 1u);
  // The wisher is the command's user, while the target is whoever stands on the position when the
  // wish comes true.
  EXPECT_EQ(BtlHandlerWork_User(&heal[0].header), FOE);
  EXPECT_EQ(heal[0].target, LEAD);
  EXPECT_EQ(heal[0].amount, MaxHP(FOE) / 2);
  EXPECT_EQ(heal[0].message.id, 700);
  EXPECT_EQ(heal[0].message.args[0], FOE);
  EXPECT_FALSE(Holds(POS_WISH, LEAD_POS)) << "it acted";

  // At full HP, or on an empty position, the wish is spent for nothing.
  for (bool empty : {false, true}) {
    Begin();
    ASSERT_TRUE(PosEventAdd(POS_WISH, LEAD_POS, LEAD, nullptr, 0));
    TurnEnd(4, EVENT_TURN_CHECK);
    // The position is emptied between the two turn ends, so the wish is already waiting when its
    // target goes.
    if (empty) BtlPosVosk_RemoveVren(&F()->posTable, LEAD);
    TurnEnd(5, EVENT_TURN_CHECK);
    EXPECT_TRUE(Popped().empty()) << empty;
    EXPECT_FALSE(Holds(POS_WISH, LEAD_POS)) << empty;
  }
}

TEST_F(PosEffects, ADelayedAttackLandsOnItsWholeTurn) {
  const u32 params[2] = {300, MOVE};
  ASSERT_TRUE(PosEventAdd(POS_FUTURE_SIGHT, FOE_POS, LEAD, params, 2));
  // 300 is 44 in its low byte (300 - 256), so turn 44 would set the attack off if the turn were
  // cut to eight bits. 299 is the last turn before it is due.
  for (u32 turn : {44u, 299u}) {
    TurnEnd(turn, EVENT_TURN_CHECK_BEGIN);
    EXPECT_TRUE(Popped().empty()) << turn;
  }
  TurnEnd(300, EVENT_TURN_CHECK_BEGIN);
  auto said = Of<BtlEffMessage>(EFFCMD_MESSAGE);
  auto hit = Of<BtlEffDelayMoveDamage>(EFFCMD_DELAY_MOVE_DAMAGE);
  ASSERT_EQ(said.size(), 1u);
  ASSERT_EQ(hit.size(), 1u);
  EXPECT_EQ(BtlHandlerWork_User(&said[0].header), LEAD);
  EXPECT_EQ(said[0].message.id, 1080);
  EXPECT_EQ(said[0].message.args[0], FOE);
  EXPECT_EQ(said[0].message.args[1], MOVE);
  EXPECT_EQ(hit[0].attacker, LEAD);
  EXPECT_EQ(hit[0].target, FOE);
  EXPECT_EQ(hit[0].move, MOVE);
  EXPECT_FALSE(Holds(POS_FUTURE_SIGHT, FOE_POS));

  // Aimed at its own user's position, or at a fainted creature (with one
  // more behind it, so the battle goes on): lost without a hit.
  for (bool fainted : {false, true}) {
    Begin(2);
    const u32 pos = fainted ? FOE_POS : LEAD_POS;
    ASSERT_TRUE(PosEventAdd(POS_FUTURE_SIGHT, pos, LEAD, params, 2));
    if (fainted) SetParty(V(FOE), P_HP, 0);
    TurnEnd(300, EVENT_TURN_CHECK_BEGIN);
    // An empty log rules out the message as well as the hit.
    EXPECT_TRUE(Popped().empty()) << fainted;
    EXPECT_FALSE(Holds(POS_FUTURE_SIGHT, pos)) << fainted;
  }
}

TEST_F(PosEffects, TheSacrificesRestoreTheFirstArrivalAndAreUsedUpByAHealthyOne) {
  // Full HP, no status, full PP: nothing shown, the effect gone.
  ASSERT_TRUE(PosEventAdd(POS_LUNAR_DANCE, FOE_POS, FOE, nullptr, 0));
  ServerEvent_MemberIn(F(), V(LEAD));
  EXPECT_TRUE(Holds(POS_LUNAR_DANCE, FOE_POS)) << "another position's arrival";
  ServerEvent_RotationIn(F());
  EXPECT_TRUE(Holds(POS_LUNAR_DANCE, FOE_POS)) << "an arrival event naming nobody";
  ServerEvent_MemberIn(F(), V(FOE));
  EXPECT_TRUE(Popped().empty());
  EXPECT_FALSE(Holds(POS_LUNAR_DANCE, FOE_POS));

  for (u32 effect : {(u32)POS_LUNAR_DANCE, (u32)POS_HEALING_WISH}) {
    Begin();
    const bool lunar = effect == POS_LUNAR_DANCE;
    // HP, status and PP are all spoiled so that each restoring command has something to do; the
    // healthy arrival above produced none.
    SetParty(V(FOE), P_HP, 5);
    SetMoveCondition(V(FOE), COND_POISON, MakeConditionPermanent());
    Move_DecrementPP(V(FOE), 0, 2);
    ASSERT_TRUE(PosEventAdd(effect, FOE_POS, FOE, nullptr, 0));
    ServerEvent_MemberIn(F(), V(FOE));
    auto shown = Of<BtlEffEffectAtPos>(EFFCMD_EFFECT_AT_POS);
    ASSERT_EQ(shown.size(), 1u) << effect;
    EXPECT_EQ(shown[0].effect, lunar ? 640 : 639);
    EXPECT_EQ(shown[0].hideWindowFirst, lunar ? 1u : 0u);
    EXPECT_EQ(shown[0].from, FOE_POS);
    // 6 is the first number refused as a position in the first test, so the effect has no second
    // place on the field.
    EXPECT_EQ(shown[0].to, 6u);
    EXPECT_EQ(shown[0].message.id, lunar ? 694 : 697);
    auto heal = Of<BtlEffRecoverHP>(EFFCMD_RECOVER_HP);
    ASSERT_EQ(heal.size(), 1u);
    // The amount is the missing HP, not the maximum.
    EXPECT_EQ(heal[0].amount, MaxHP(FOE) - 5);
    EXPECT_EQ(heal[0].target, FOE);
    auto cure = Of<BtlEffCureCondition>(EFFCMD_CURE_CONDITION);
    ASSERT_EQ(cure.size(), 1u);
    EXPECT_EQ(cure[0].code, 36u);
    EXPECT_EQ(cure[0].count, 1u);
    EXPECT_EQ(cure[0].ids[0], FOE);
    auto pp = Of<BtlEffPP>(EFFCMD_RECOVER_PP);
    // Both effects meet the same PP loss, but only the lunar dance restores it, with a single
    // command for the one slot that was used.
    ASSERT_EQ(pp.size(), lunar ? 1u : 0u);
    if (lunar) {
      EXPECT_EQ(pp[0].amount, 2u);
      EXPECT_EQ(pp[0].slot, 0u);
    }
    EXPECT_FALSE(Holds(effect, FOE_POS));
  }
}

TEST_F(PosEffects, TheBatonPassHandsTheLeaversStateToTheOneNowStandingThere) {
  // The leaver's ID travels as the effect's first parameter and comes back as the command's
  // source.
  const u32 from = 13;
  ASSERT_TRUE(PosEventAdd(POS_BATON_PASS, FOE_POS, FOE, &from, 1));
  ServerEvent_MemberIn(F(), V(LEAD));
  EXPECT_TRUE(Popped().empty());
  ServerEvent_MemberIn(F(), V(FOE));
  auto pass = Of<BtlEffBatonPass>(EFFCMD_BATON_PASS);
  ASSERT_EQ(pass.size(), 1u);
  // The command goes out under user 31, not under the creature that placed the effect.
  EXPECT_EQ(BtlHandlerWork_User(&pass[0].header), 31u);
  EXPECT_EQ(pass[0].from, from);
  EXPECT_EQ(pass[0].to, FOE);
  EXPECT_FALSE(Holds(POS_BATON_PASS, FOE_POS));
}

} // namespace btl_pos_effect_test

namespace btl_pos_effect_test {

// Through the effect commands: the add command places a wish and refuses a
// second delayed attack; the wish's heal then happens for real.
TEST_F(PosEffects, TheAddCommandPlacesEffectsOnceAndTheWishHealsForReal) {
  // Pushes one add command and runs it at once. The result has to be read before PopState puts the
  // saved handler state back.
  auto add = [&](u32 effect, u32 pos, std::vector<u32> params) {
    const u32 saved = PushState(&F()->handlerState);
    auto *r = BattleHandler_Push<BtlEffAddPosEffect>(F(), EFFCMD_ADD_POS_EFFECT, FOE);
    r->effect = effect;
    r->pos = (u8)pos;
    for (size_t i = 0; i < params.size(); i++) r->parameters[i] = params[i];
    r->parameterCount = (u8)params.size();
    BattleHandler_PopWork(F(), &r->header);
    const BOOL ok = GetPrevResult(&F()->handlerState);
    PopState(&F()->handlerState, saved);
    return ok;
  };
  // The attack is due on turn 3 and the test stops at turn 2, so it must still be waiting at the
  // end.
  EXPECT_TRUE(add(POS_FUTURE_SIGHT, LEAD_POS, {3, MOVE}));
  EXPECT_FALSE(add(POS_FUTURE_SIGHT, LEAD_POS, {3, MOVE})) << "a second delayed attack on a waiting position";
  ASSERT_TRUE(add(POS_WISH, LEAD_POS, {}));
  SetParty(V(LEAD), P_HP, 1);
  TurnEnd(1, EVENT_TURN_CHECK);
  EXPECT_EQ(HP(LEAD), 1u);
  TurnEnd(2, EVENT_TURN_CHECK);
  const u32 half = MaxHP(FOE) / 2;
  // From 1 HP the lead gains half the foe's maximum but stops at its own: a half of 70 gives 71,
  // or the lead's maximum if that is lower.
  EXPECT_EQ(HP(LEAD), 1 + half < MaxHP(LEAD) ? 1 + half : MaxHP(LEAD)) << "half the wisher's HP";
  EXPECT_TRUE(Holds(POS_FUTURE_SIGHT, LEAD_POS)) << "its turn has not come";
}

} // namespace btl_pos_effect_test
