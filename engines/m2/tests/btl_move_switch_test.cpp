// Switching, escape and turn-order moves through real turns: U-turn and
// Baton Pass switch their user only with a member in reserve (the baton's
// receiver taking its stages), Teleport ends a wild single battle with its
// own message and fails elsewhere, Circle Throw forces its target out, After
// You and Quash move a coming action with their message and say nothing
// for one that is done, Pursuit strikes a switching foe before it leaves;
// and, by hand, one switch for two hits, Teleport's refusals, Ally Switch's
// partner by style and Pursuit's reach, sure hit and doubled power.
#include "btl_turn_fixture.h"
#include "move_battle_rig.h"
#include "move_effect_rig.h"

#include "m2/btl_condition.h"
#include "m2/btl_pos_effect.h"

namespace btl_move_switch_test {

using namespace moveeffect;

// Checks moves that change who stands where or who acts when, at three depths. SwitchMoves plays
// real turns and reads the commands and messages they leave. SwitchHandlers attaches one row's
// handlers and raises a single event, which reaches cases a turn makes hard to set up.
// SwitchStyles builds battles of a given style and writes the action order by hand before raising
// events. Creature ids start at 0 on the first side and at 12 on the other, and a member's numbers
// after its moves are HP and speed, the speed deciding who acts first.
enum : u32 {
  ROW_PURSUIT = 166, ROW_TELEPORT = 171, ROW_UTURN = 172, ROW_BATON_PASS = 173, ROW_UTURN_2 = 213,
  ROW_BIND = 177, ROW_CIRCLE_THROW = 233, ROW_AFTER_YOU = 239, ROW_QUASH = 240, ROW_ALLY_SWITCH = 243,
  SPLASH = 335,  // a kit move that does nothing
  PURSUIT = 228,
  FLOW_ESCAPED = 5,
};

// After a move switches its user out, the turn stops with the replacement still to be chosen, so a
// test that needs the newcomer must call SendIn itself.
class SwitchMoves : public EffectBattle {
 protected:
  // The replacement the switch asked for: the bench member comes in.
  void SendIn(u32 client) {
    BtlClientActions a{};
    // The client's single action puts party member 1 into its place 0. The switch has to be
    // prepared before it is run.
    a.words[client][0] = Change(0, 1);
    a.counts[client] = 1;
    BtlServerFlow_PrepareMidTurnSwitch(flow_);
    BtlServerFlow_RunMidTurnSwitch(flow_, &a);
  }
};

TEST_F(SwitchMoves, UturnSwitchesItsUserOutAfterTheHitOnlyWithAMemberInReserve) {
  for (u32 row : {ROW_UTURN, ROW_UTURN_2}) {
    for (bool reserve : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "row " << row << (reserve ? " with a reserve" : " alone"));
      const u32 move = RowMove(row);
      std::vector<Member> lead = {{{move}, 64, 30}};
      // Without a second member there is nobody to come in; the hit must still land, but no switch
      // command may follow.
      if (reserve) lead.push_back({{SPLASH}});
      Begin(lead, {{{SPLASH}}});
      Moves(move, SPLASH);
      EXPECT_LT(HP(FOE), 64u);
      const auto switches = Popped<BtlEffSwitch>(EFFCMD_SWITCH);
      ASSERT_EQ(switches.size(), reserve ? 1u : 0u);
      // The user is already off the field here, though no replacement has been sent in yet.
      EXPECT_EQ(InBattle(LEAD), !reserve);
      if (!reserve) continue;
      EXPECT_EQ(switches[0].leaving, LEAD);
      EXPECT_EQ(switches[0].messageBefore.id, 770);
      EXPECT_EQ(switches[0].messageBefore.args[1], 0u) << "the user's client";
      const auto effects = Popped<BtlEffEffectAtPos>(EFFCMD_EFFECT_AT_POS);
      ASSERT_EQ(effects.size(), 1u);
      EXPECT_EQ(effects[0].effect, 644) << "the effect of any move but 369";
      EXPECT_EQ(effects[0].from, LEAD_POS);
      EXPECT_EQ(Said(770), 1u);
    }
  }
}

TEST_F(SwitchMoves, BatonPassHandsItsStagesToTheMemberComingIn) {
  const u32 baton = RowMove(ROW_BATON_PASS);
  for (bool reserve : {true, false}) {
    SCOPED_TRACE(reserve ? "with a reserve" : "alone");
    std::vector<Member> lead = {{{baton}, 64, 30}};
    if (reserve) lead.push_back({{SPLASH}});
    Begin(lead, {{{SPLASH}}});
    // The two stages are given before the move, so they are there to be handed on.
    BattleVren_RaiseStatStage(V(LEAD), STAT_ATTACK, 2);
    Moves(baton, SPLASH);
    if (!reserve) {
      EXPECT_TRUE(Popped<BtlEffAddPosEffect>(EFFCMD_ADD_POS_EFFECT).empty());
      EXPECT_TRUE(Popped<BtlEffSwitch>(EFFCMD_SWITCH).empty());
      EXPECT_TRUE(InBattle(LEAD));
      continue;
    }
    const auto adds = Popped<BtlEffAddPosEffect>(EFFCMD_ADD_POS_EFFECT);
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].effect, (u32)POS_BATON_PASS);
    // The position effect carries the id of the creature that left, linking the newcomer to the
    // one whose stages it takes.
    EXPECT_EQ(adds[0].parameters[0], LEAD);
    EXPECT_FALSE(InBattle(LEAD));
    // The room left for raises is measured before the member enters and again after. Two stages
    // received make it smaller by 2, so a room of 6 would become 4.
    const u32 room = BattleVren_GetStatRaiseRoom(V(LEAD_BENCH), STAT_ATTACK);
    SendIn(0);
    ASSERT_TRUE(InBattle(LEAD_BENCH));
    EXPECT_EQ(BattleVren_GetStatRaiseRoom(V(LEAD_BENCH), STAT_ATTACK), room - 2);
  }
}

TEST_F(SwitchMoves, TeleportEndsAWildSingleBattleWithItsOwnMessageAndFailsInATrainerBattle) {
  const u32 teleport = RowMove(ROW_TELEPORT);
  for (u32 type : {(u32)BTL_KIND_WILD, (u32)BTL_KIND_TRAINER}) {
    SCOPED_TRACE(type == BTL_KIND_WILD ? "wild" : "trainer");
    Begin({{{teleport}, 64, 30}}, {{{SPLASH}}}, type);
    const s32 result = Moves(teleport, SPLASH);
    const bool wild = type == BTL_KIND_WILD;
    // Comparing two truth values covers both directions: the wild battle must end in an escape and
    // the trainer battle must not.
    EXPECT_EQ(result == FLOW_ESCAPED, wild);
    EXPECT_EQ(Said(767), wild ? 1u : 0u);
    EXPECT_EQ(Said(72), 0u) << "the usual escape message is replaced";
  }
}

// Bound by the foe's binding move, the user still gets away by Teleport: the
// move's own check refuses only a creature both bound and held.
TEST_F(SwitchMoves, TeleportGetsABoundCreatureAway) {
  const u32 teleport = RowMove(ROW_TELEPORT), bind = RowMove(ROW_BIND);
  // The lead carries Splash as well, so it can spend the first turn being bound before it
  // teleports. The foe is faster, 60 against 30, so it acts first in the second turn too.
  Begin({{{teleport, SPLASH}, 64, 30}}, {{{bind}, 64, 60}}, BTL_KIND_WILD);
  Moves(SPLASH, bind);
  // Both conditions are checked first, because the escape proves the point only for a creature
  // that is bound and not also held.
  ASSERT_TRUE(CheckCondition(V(LEAD), COND_BIND)) << "the foe's move bound the lead";
  ASSERT_FALSE(CheckCondition(V(LEAD), COND_CANT_ESCAPE));
  EXPECT_EQ(Moves(teleport, bind), FLOW_ESCAPED);
  EXPECT_EQ(Said(767), 1u);
}

TEST_F(SwitchMoves, CircleThrowForcesItsTargetOut) {
  const u32 move = RowMove(ROW_CIRCLE_THROW);
  Begin({{{move}, 64, 30}}, {{{SPLASH}}, {{SPLASH}}});
  Moves(move, SPLASH);
  const auto forced = Popped<BtlEffForceSwitch>(EFFCMD_FORCE_SWITCH);
  ASSERT_EQ(forced.size(), 1u);
  EXPECT_EQ(forced[0].target, FOE);
  EXPECT_EQ(forced[0].switchOutEffect, 652) << "the effect of any move but 509";
  // Unlike U-turn, the throw needs no SendIn: the reserve is on the field by the end of the turn.
  EXPECT_FALSE(InBattle(FOE));
  EXPECT_TRUE(InBattle(FOE_BENCH));
}

TEST_F(SwitchMoves, AfterYouAndQuashSayNothingForATargetThatIsAlreadyWhereTheyWouldPutIt) {
  struct Case {
    u32 row, message, command;
    // The flag picks the user's speed, 30 or 5 against the target's 10, and so whether the user
    // moves before or after its target.
    bool leadFirst;
    u32 said;
  } cases[] = {
      {ROW_AFTER_YOU, 1134, EFFCMD_INTERRUPT_ACTION, true, 0},   // already next of the two
      {ROW_AFTER_YOU, 1134, EFFCMD_INTERRUPT_ACTION, false, 0},  // already acted
      {ROW_QUASH, 1131, EFFCMD_SEND_LAST, true, 1},
      {ROW_QUASH, 1131, EFFCMD_SEND_LAST, false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row << (c.leadFirst ? " before" : " after") << " its target");
    const u32 move = RowMove(c.row);
    Begin({{{move}, 64, c.leadFirst ? 30u : 5u}}, {{{SPLASH}, 64, 10}});
    Moves(move, SPLASH);
    const auto records = Popped<BtlEffTargetMessage>(c.command);
    // The command is recorded in all four cases; only the message depends on the state of the
    // target's action.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].target, FOE);
    EXPECT_EQ(Said(c.message), c.said);
  }
}

TEST_F(SwitchMoves, PursuitStrikesAFoeThatSwitchesOutBeforeItLeaves) {
  // The user is much slower than the foe, 5 against 30, so its speed cannot explain a strike
  // before the foe leaves.
  Begin({{{PURSUIT}, 64, 5}}, {{{SPLASH}, 64, 30}, {{SPLASH}}});
  Act(Fight(PURSUIT, FOE_POS), Change(0, 1));
  EXPECT_FALSE(InBattle(FOE));
  EXPECT_LT(HP(FOE), 64u) << "struck on its way out";
  ASSERT_TRUE(InBattle(FOE_BENCH));
  // Full HP on the newcomer shows that Pursuit was not used a second time in its normal place in
  // the order.
  EXPECT_EQ(HP(FOE_BENCH), 64u) << "the move was spent on the leaver";
  EXPECT_FALSE(BattleEvent_SeekItem(EVENT_FACTOR_MOVE, LEAD)) << "its handlers go with the interruption";
}

class SwitchHandlers : public EffectRig {};

TEST_F(SwitchHandlers, UturnSwitchesOnceInAnActionWhateverItHits) {
  Use(LEAD, ROW_UTURN);
  // Two hit events reach the same attached handlers, each naming a different target. The first
  // asks for the switch, and the second must not ask again.
  for (u32 target : {FOE, FOE_BENCH})
    Raise(EVENT_DAMAGE_PROCESS_END_HIT_3, {{VAR_ATTACKER_ID, LEAD}, {VAR_TARGET_COUNT, 1}, {VAR_TARGET_ID_1, (s32)target}});
  EXPECT_EQ(Popped<BtlEffSwitch>(EFFCMD_SWITCH).size(), 1u);
}

TEST_F(SwitchHandlers, TheSwitchingHitsPlayTheirOwnMovesEffect) {
  // Each row has one move with an effect of its own, 369 for U-turn and 509 for Circle Throw, and
  // a second move that gets the other effect.
  struct Case {
    u32 row, move;
    s16 effect;
  } cases[] = {
      {ROW_UTURN, 369, 643}, {ROW_UTURN, 513, 644}, {ROW_CIRCLE_THROW, 509, 651}, {ROW_CIRCLE_THROW, 534, 652},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "move " << c.move);
    Restart();
    moverig::RowBindings rows;
    // Move 513 would be found under row 513 - 300 = 213. Giving that row the id 999 leaves 172 as
    // the row that answers to 513, so the intended handlers are attached.
    if (c.move - 300 != c.row) rows.Bind(c.move - 300, 999);  // the row its id would find first
    rows.Bind(c.row, c.move);
    ASSERT_TRUE(MoveEvent_AddItem(V(LEAD), (u16)c.move, 0));
    // The two rows act on different events at the end of a hit, so raising the wrong one would
    // leave no command to check.
    Raise(c.row == ROW_UTURN ? EVENT_DAMAGE_PROCESS_END_HIT_3 : EVENT_DAMAGE_PROCESS_END_HIT_REAL,
          {{VAR_ATTACKER_ID, LEAD}, {VAR_TARGET_COUNT, 1}, {VAR_TARGET_ID_1, FOE}});
    if (c.row == ROW_UTURN) {
      const auto effects = Popped<BtlEffEffectAtPos>(EFFCMD_EFFECT_AT_POS);
      ASSERT_EQ(effects.size(), 1u);
      EXPECT_EQ(effects[0].effect, c.effect);
    } else {
      const auto forced = Popped<BtlEffForceSwitch>(EFFCMD_FORCE_SWITCH);
      ASSERT_EQ(forced.size(), 1u);
      EXPECT_EQ(forced[0].switchOutEffect, c.effect);
    }
  }
}

TEST_F(SwitchHandlers, TeleportIsRefusedOutsideAWildSingleBattleAndWhenBothBoundAndHeld) {
  struct Case {
    const char *what;
    u32 type, style;
    // Being bound and being held are tried apart and together, since the move refuses only the
    // pair.
    bool bound, held, refused;
  } cases[] = {
      {"wild single", BTL_KIND_WILD, BTL_STYLE_SINGLE, false, false, false},
      {"trainer", BTL_KIND_TRAINER, BTL_STYLE_SINGLE, false, false, true},
      {"wild double", BTL_KIND_WILD, BTL_STYLE_DOUBLE, false, false, true},
      {"bound only", BTL_KIND_WILD, BTL_STYLE_SINGLE, true, false, false},
      {"unable to escape only", BTL_KIND_WILD, BTL_STYLE_SINGLE, false, true, false},
      {"bound and unable to escape", BTL_KIND_WILD, BTL_STYLE_SINGLE, true, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    // The kind and style are written after Restart and before the event, so the fail check sees
    // this case's battle.
    setup_->battleType = c.type;
    setup_->battleStyle = c.style;
    if (c.bound) SetMoveCondition(V(LEAD), COND_BIND, SetConditionTurns(4));
    if (c.held) SetMoveCondition(V(LEAD), COND_CANT_ESCAPE, MakeConditionPermanent());
    Use(LEAD, ROW_TELEPORT);
    // A refusal gives fail cause 26, and 0 means the move may go ahead.
    EXPECT_EQ(RaiseOnce(EVENT_CHECK_MOVE_FAIL, {{VAR_VREN_ID, LEAD}, {VAR_MOVE_ID, RowMove(ROW_TELEPORT)}}, VAR_FAIL_CAUSE),
              c.refused ? 26 : 0);
  }
}

// Battles of every style, two or four trainers.
class SwitchStyles : public turnfix::FlowTest {
 protected:
  // Builds the battle, then empties the handler list and the effect log, so nothing from an
  // earlier case in the same test answers an event or is counted.
  void Make(u32 type, u32 style, std::vector<std::vector<turnfix::Member>> parties) {
    FlowTest::Make(type, style, parties);
    BattleEvent_Init();
    BtlServerFlow_SetFrame(flow_.get(), 0, TRUE);
    effectlog::Popped().clear();
  }
  void TearDown() override {
    // Handlers and event variables are kept outside the flow, so they are reset here before the
    // base fixture takes its battle down.
    BattleEvent_Init();
    BattleEventVar_Init();
    FlowTest::TearDown();
  }
  BattleVren *V(u32 id) { return GetVoskParam(&w_.serverCon, id); }
  // A failed assertion here leaves only this helper, not the test that called it.
  void Attach(u32 id, u32 row) { ASSERT_TRUE(MoveEvent_AddItem(V(id), RowMove(row), 0)) << "row " << row; }
  void Raise(u32 event, std::initializer_list<std::pair<u32, s32>> values) {
    effectlog::Raise(flow_.get(), event, values, {}, {});
  }
};

TEST_F(SwitchStyles, AllySwitchTradesPlacesWithThePartnerTheStyleAllows) {
  using turnfix::Member;
  const std::vector<Member> three = {Member{}, Member{}, Member{}}, two = {Member{}, Member{}};
  struct Case {
    const char *what;
    u32 style;
    std::vector<std::vector<Member>> parties;
    u32 user;
    // In a double battle the partner is the other front creature, but not when it belongs to
    // another trainer. In a triple battle the ends, 0 and 2, trade with each other and the centre
    // has no partner.
    s32 partner;  // -1 none
  } cases[] = {
      {"double, the left front", BTL_STYLE_DOUBLE, {two, two}, 0, 1},
      {"double, the right front", BTL_STYLE_DOUBLE, {two, two}, 1, 0},
      {"double, a partner of another trainer", BTL_STYLE_DOUBLE, {two, two, two, two}, 0, -1},
      {"triple, an end", BTL_STYLE_TRIPLE, {three, three}, 0, 2},
      {"triple, the centre", BTL_STYLE_TRIPLE, {three, three}, 1, -1},
      {"single", BTL_STYLE_SINGLE, {two, two}, 0, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Make(BTL_KIND_TRAINER, c.style, c.parties);
    // The position is read before the event, because the swap changes it.
    const u32 userPos = GetBattlePos(&flow_->posTable, (u8)c.user);
    Attach(c.user, ROW_ALLY_SWITCH);
    Raise(EVENT_UNCATEGORIZED_MOVE_NO_TARGET, {{VAR_ATTACKER_ID, (s32)c.user}, {VAR_TARGET_COUNT, 0}});
    const auto swaps = effectlog::Of<BtlEffSwapPositions>(EFFCMD_SWAP_POSITIONS);
    if (c.partner < 0) {
      EXPECT_TRUE(swaps.empty());
      continue;
    }
    ASSERT_EQ(swaps.size(), 1u);
    EXPECT_EQ(swaps[0].first, c.user);
    EXPECT_EQ(swaps[0].second, (u32)c.partner);
    EXPECT_EQ(swaps[0].message.id, 1137);
    EXPECT_EQ(GetBattlePos(&flow_->posTable, (u8)c.partner), userPos) << "the partner stands where the user stood";
  }
}

TEST_F(SwitchStyles, PursuitInterruptsOnlyAFoeInReachAndThenHitsSurelyAndTwiceAsHard) {
  using turnfix::Member;
  const std::vector<Member> three = {Member{}, Member{}, Member{}}, two = {Member{}, Member{}};
  struct Case {
    const char *what;
    u32 style;
    std::vector<std::vector<Member>> parties;
    u32 leaving;
    bool interrupts;
  } cases[] = {
      {"a foe", BTL_STYLE_SINGLE, {two, two}, 12, true},
      {"a partner", BTL_STYLE_DOUBLE, {two, two}, 1, false},
      {"a foe in reach at the far end", BTL_STYLE_TRIPLE, {three, three}, 14, true},
      {"a foe out of reach", BTL_STYLE_TRIPLE, {three, three}, 12, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Make(BTL_KIND_TRAINER, c.style, c.parties);
    // Pursuit is placed in the order as the only action, still to be done, so there is something
    // to bring forward.
    flow_->actionOrder[0] = {V(0), turnfix::Fight(PURSUIT, 1), 0, 0, 0, 0};
    flow_->actionCount = 1;
    Attach(0, ROW_PURSUIT);
    flow_->interruptCount = 0;
    Raise(EVENT_INTERRUPT_SWITCH, {{VAR_TARGET_ID_1, (s32)c.leaving}});
    // Fatal, so the id below is read only when an entry was written.
    ASSERT_EQ(flow_->interruptCount, c.interrupts ? 1u : 0u);
    if (c.interrupts) {
      EXPECT_EQ(flow_->interruptIds[0], 0u);
    }
  }
  // While the interruption runs, and only then.
  for (bool interrupting : {false, true}) {
    SCOPED_TRACE(interrupting ? "interrupting" : "an ordinary use");
    if (interrupting) flow_->flowFlags |= FLOWF_SWITCHING_OUT;
    else flow_->flowFlags &= (u8)~FLOWF_SWITCHING_OUT;
    // Each event gets its own variable frame, popped before the next, so the attacker and the
    // results do not mix.
    BattleEventVar_Push();
    BattleEventVar_SetConstValue(VAR_ATTACKER_ID, 0);
    BattleEventVar_SetRewriteOnceValue(VAR_GENERAL_FLAG, 0);
    BattleEvent_CallHandlers(flow_.get(), EVENT_CHECK_ALWAYS_HIT);
    EXPECT_EQ(BattleEventVar_GetValue(VAR_GENERAL_FLAG), interrupting ? 1 : 0);
    BattleEventVar_Pop();
    BattleEventVar_Push();
    BattleEventVar_SetConstValue(VAR_ATTACKER_ID, 0);
    BattleEventVar_SetValue(VAR_MOVE_POWER, 40);
    BattleEvent_CallHandlers(flow_.get(), EVENT_MOVE_BASE_POWER);
    // The power passed in is 40, doubled to 80 only while the switching-out flag is set.
    EXPECT_EQ(BattleEventVar_GetValue(VAR_MOVE_POWER), interrupting ? 80 : 40);
    BattleEventVar_Pop();
  }
}

TEST_F(SwitchStyles, AfterYouBringsAnActionNextAndQuashSendsOneLastEachSayingSoOnlyWhenItMoved) {
  using turnfix::Member;
  Make(BTL_KIND_TRAINER, BTL_STYLE_DOUBLE, {{Member{}, Member{}}, {Member{}, Member{}}});
  // The user acts first and its partner third, with 13 last, so After You has a real distance to
  // move 13 and Quash can push 12 behind the others.
  const u32 order[] = {0, 12, 1, 13};
  for (u32 i = 0; i < 4; i++)
    flow_->actionOrder[i] = {V(order[i]), turnfix::Fight(SPLASH, 1), 0, (u8)(order[i] >= 12), (u8)(i == 0), 0};
  flow_->actionCount = 4;
  const auto said = [&](u32 msg) {
    u32 n = 0;
    // Counts the message commands, ids 90 to 92, whose first argument is the message asked for.
    // The count covers the whole test so far.
    for (const turnfix::Cmd &c : Cmds()) n += c.id >= 90 && c.id <= 92 && !c.args.empty() && c.args[0] == msg;
    return n;
  };
  const auto use = [&](u32 row, u32 target) {
    // Both rows answer the same event, so the previous move's handlers must go first or they would
    // act again.
    RemoveForceAll(V(0));
    Attach(0, row);
    Raise(EVENT_UNCATEGORIZED_MOVE, {{VAR_ATTACKER_ID, 0}, {VAR_TARGET_COUNT, 1}, {VAR_TARGET_ID_1, (s32)target}});
  };
  use(ROW_AFTER_YOU, 13);
  EXPECT_EQ(flow_->actionOrder[1].creature, V(13)) << "next after the user";
  EXPECT_EQ(said(1134), 1u);
  use(ROW_QUASH, 12);
  EXPECT_EQ(flow_->actionOrder[3].creature, V(12)) << "last of the turn";
  EXPECT_EQ(said(1131), 1u);
  // Slot 1 holds 13 since After You moved it there. Marking it done leaves both moves nothing to
  // shift, and the counts below stay at 1.
  flow_->actionOrder[1].done = 1;  // 13 has acted
  use(ROW_AFTER_YOU, 13);
  use(ROW_QUASH, 13);
  EXPECT_EQ(said(1134), 1u);
  EXPECT_EQ(said(1131), 1u);
}

} // namespace btl_move_switch_test
