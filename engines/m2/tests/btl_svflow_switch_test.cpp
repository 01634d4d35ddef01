// Creatures entering and leaving: switch-ins and their commands, member-in
// events in speed order, the interrupt that strikes a leaving creature
// first, faints processed once, the triple battle's shifts, rotations and
// the cures the clients are told of.
#include <algorithm>

#include "btl_turn_fixture.h"

namespace btl_svflow_switch_test {

using namespace turnfix;

// Plays switches, faints, shifts, rotations and cures on battles built by Make, then checks the
// commands queued for the clients along with the party order and the position table. Id and Vren
// look a creature up by client and current party slot, so their answers change when a switch
// reorders the party. The Handlers hook sees the events the flow raises and can record them or
// step in, as the interrupt test does. Emptying queue_ between steps lets the next check see only
// new commands.
enum : u32 { MOVE = 20, EV_ACTION_START = 1, EV_INTERRUPT = 83, EV_MEMBER_IN = 85, EV_PREV = 86, EV_DONE = 87 };

using Switching = FlowTest;

TEST_F(Switching, ASwitchInBringsTheMemberForwardAndTellsTheClients) {
  Make(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{{}, {}, {}}, {{}}});
  BtlServerFlow *f = flow_.get();
  f->turnCount = 3;
  // The ids are taken before the switch, because Id reads by slot and slots 0 and 2 trade their
  // members.
  const u8 lead = Id(0, 0), third = Id(0, 2);
  ServerControl_SwitchInFillSlot(f, 0, 0, 2, 1);
  EXPECT_EQ(Id(0, 0), third);
  EXPECT_EQ(Id(0, 2), lead);
  EXPECT_EQ(GetBattlePos(&f->posTable, third), 0u);
  EXPECT_TRUE(f->memberInPending[third]);
  // Command 61 carries the call's own arguments: client 0, slot 0, party index 2 and the final 1.
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{{42, {0}}, {18, {0, 0, 2, 3}}, {61, {0, 0, 2, 1}}}));

  // A peer's slot or party index past the party, or a client past the four.
  queue_.length = 0;
  // The party has three members, so index 3 is the first one past its end. A refused call must
  // queue nothing and leave the party order as it was.
  ServerControl_SwitchInFillSlot(f, 0, 0, 3, 1);
  ServerControl_SwitchInFillSlot(f, 0, 6, 1, 1);
  ServerControl_SwitchInFillSlot(f, 9, 0, 0, 1);
  EXPECT_TRUE(Cmds().empty());
  EXPECT_EQ(Id(0, 0), third);

  // The back of a rotation joins without member-in events.
  Make(BTL_KIND_TRAINER, BTL_STYLE_ROTATION, {{{}, {}, {}, {}}, {{}}});
  // After the call Id(0, 2) names the member that came in from index 3, so the check looks at the
  // newcomer's mark.
  ServerControl_SwitchInCore(flow_.get(), 0, 2, 3);
  EXPECT_FALSE(flow_->memberInPending[Id(0, 2)]);
}

TEST_F(Switching, MemberInEventsRunFastestFirstBetweenTheirOpeningAndClosingEvents) {
  Make(BTL_KIND_TRAINER, BTL_STYLE_TRIPLE, {{{.speed = 10}, {.speed = 30}, {.speed = 20}}, {{.speed = 25}}});
  BtlServerFlow *f = flow_.get();
  std::vector<std::pair<u32, s32>> events;
  Handlers() = [&](BtlServerFlow *, u32 event) {
    // The range test depends on the three event numbers, 85 to 87, being neighbours. Only the
    // member-in event has its creature read, from variable 2; the other two are recorded with -1.
    if (event >= EV_MEMBER_IN && event <= EV_DONE)
      events.push_back({event, event == EV_MEMBER_IN ? BattleEventVar_GetValue(2) : -1});
  };
  // Each member is switched with itself, which marks it as pending without changing the party
  // order.
  for (u8 slot = 0; slot < 3; slot++) ServerControl_SwitchInCore(f, 0, slot, slot);
  ServerControl_SwitchInCore(f, 1, 0, 0);
  EXPECT_FALSE(ServerControl_AfterSwitchIn(f)) << "no handler acted";
  // The speeds are 30 for slot 1, 25 for the foe, 20 for slot 2 and 10 for slot 0. This differs
  // from the order of entry, so a walk by slot would fail.
  const std::vector<std::pair<u32, s32>> want = {
      {EV_PREV, -1},         {EV_MEMBER_IN, Id(0, 1)}, {EV_MEMBER_IN, Id(1, 0)}, {EV_MEMBER_IN, Id(0, 2)},
      {EV_MEMBER_IN, Id(0, 0)}, {EV_DONE, -1}};
  EXPECT_EQ(events, want);
  events.clear();
  ServerControl_AfterSwitchIn(f);
  EXPECT_EQ(events, (std::vector<std::pair<u32, s32>>{{EV_PREV, -1}, {EV_DONE, -1}})) << "pending marks cleared";
}

TEST_F(Switching, ACreatureThatFaintsToAnInterruptingAttackDoesNotLeave) {
  struct Case {
    const char *what;
    u32 interrupters;
    bool firstKnocksOut;
    bool leaves;
    u32 fights;  // interrupters that acted
  } cases[] = {
      {"it survives the interrupter and leaves", 1, false, true, 1},
      {"it faints and stays", 1, true, false, 1},
      {"the second interrupter does not act on a fainted creature", 2, true, false, 1},
      {"both interrupters strike a survivor", 2, false, true, 2},
      {"nobody interrupts", 0, false, true, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // With 999 HP the lead outlasts the interrupters' real hits, so it faints only where the
    // handler below makes it. The foes still have their own actions waiting, which the interrupt
    // can bring forward.
    Make(BTL_KIND_TRAINER, BTL_STYLE_DOUBLE, {{{.speed = 90, .hp = 999}, {}, {}}, {{.speed = 20}, {.speed = 10}}});
    BtlServerFlow *f = flow_.get();
    BattleVren *lead = Vren(0, 0), *bench = Vren(0, 2);
    const u8 foes[2] = {Id(1, 0), Id(1, 1)};
    BtlClientActions actions{};
    actions.words[0][0] = Switch(0, 2);
    actions.counts[0] = 1;
    actions.words[1][0] = Fight(MOVE, 0);
    actions.words[1][1] = Fight(MOVE, 0);
    actions.counts[1] = 2;
    // The builder returns the number of entries, and it must be stored for the later searches by
    // creature id to find them.
    f->actionCount = (u8)ActionOrder_Build(f, &actions, f->actionOrder);
    u32 fights = 0;
    Handlers() = [&](BtlServerFlow *flow, u32 event) {
      if (event == EV_INTERRUPT) {
        EXPECT_EQ(BattleEventVar_GetValue(6), GetVrenID(lead));
        // The handler names the interrupters while the switch is being processed, and the flow
        // then runs their waiting fights before the creature leaves.
        for (u32 i = 0; i < c.interrupters; i++) flow->interruptIds[flow->interruptCount++] = foes[i];
      }
      // Variable 12 holds the kind of action, which keeps the start of the switch itself out of
      // the count.
      if (event == EV_ACTION_START && BattleEventVar_GetValue(12) == (s32)BTL_ACTION_FIGHT) {
        EXPECT_TRUE(flow->flowFlags & 1) << "switching out";
        // The increment is part of the test, so only the first fight knocks the lead out, and
        // later fights are still counted.
        if (fights++ == 0 && c.firstKnocksOut) {  // the interrupter's hit
          // Setting the HP is not enough: CheckFainted has to process the faint so that the flow
          // drops the creature from its position.
          SetHP(lead, 0);
          ServerControl_CheckFainted(flow, lead);
        }
      }
    };
    // The result names the kind of action taken, so it is a switch even when the creature faints
    // and stays.
    EXPECT_EQ(ActionOrder_Proc(f, ActionOrder_SearchByVrenID(f, GetVrenID(lead))), (u32)BTL_ACTION_SWITCH);
    EXPECT_EQ(fights, c.fights);
    EXPECT_FALSE(f->flowFlags & 1);
    const auto fills = Only(Cmds(), 61);
    if (c.leaves) {
      EXPECT_EQ(fills, (std::vector<Cmd>{{61, {0, 0, 2, 1}}}));
      EXPECT_EQ(Only(Cmds(), 60), (std::vector<Cmd>{{60, {0, 620}}}));
      EXPECT_EQ(f->switchCount[0], 1);
      EXPECT_EQ(Vren(0, 0), bench);
      EXPECT_EQ(GetBattlePos(&f->posTable, GetVrenID(bench)), 0u);
    } else {
      EXPECT_TRUE(fills.empty());
      EXPECT_EQ(f->switchCount[0], 0);
      EXPECT_EQ(Vren(0, 0), lead);
      EXPECT_EQ(GetBattlePos(&f->posTable, GetVrenID(lead)), (u32)BTL_POS_NONE) << "refilled after the turn";
    }
    // A fight used for the interrupt is marked done, so it is not taken again at its normal place
    // in the order.
    for (u32 i = 0; i < c.fights; i++) EXPECT_TRUE(ActionOrder_SearchByVrenID(f, foes[i])->done);
  }
}

TEST_F(Switching, AFaintIsProcessedOnceWithItsMessageAndRecords) {
  enum : u32 { OWN_FAINTED = 76, FOES_A = 25, FOES_B = 82 };
  struct Case {
    const char *what;
    u32 client;
    bool quiet, multiHit;
    bool message;
    u32 own, foes;
  } cases[] = {
      {"the player's creature", 0, false, false, true, 1, 0},
      {"a foe", 1, false, false, true, 0, 1},
      {"a foe, foes' faints untold", 1, true, false, false, 0, 1},
      {"the player's creature is told anyway", 0, true, false, true, 1, 0},
      {"a multi-hit's target tells later", 1, false, true, false, 0, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Make(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{{}}, {{}}});
    BtlServerFlow *f = flow_.get();
    if (c.quiet) setup_->flags |= 512;
    BattleVren *v = Vren(c.client, 0);
    const u8 id = GetVrenID(v);
    // Naming the creature as the multi-hit target holds back its message, while command 57 and the
    // faint records still go out at once.
    if (c.multiHit) f->multiHitTargetId = id;
    // The records are compared as differences, so counts from earlier cases don't matter.
    const u32 own = Record(OWN_FAINTED), foesA = Record(FOES_A), foesB = Record(FOES_B);
    EXPECT_FALSE(ServerControl_CheckFainted(f, v)) << "not fainted yet";
    SetHP(v, 0);
    EXPECT_TRUE(ServerControl_CheckFainted(f, v));
    const auto cmds = Cmds();
    EXPECT_EQ(Only(cmds, 57), (std::vector<Cmd>{{57, {id}}}));
    EXPECT_EQ(Only(cmds, 91).size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(Only(cmds, 91)[0], (Cmd{91, {0, id}}));
    }
    EXPECT_EQ(GetBattlePos(&f->posTable, id), (u32)BTL_POS_NONE);
    EXPECT_EQ(BtlFaintRec_GetCount(&f->faintRec, 0), 1u);
    EXPECT_EQ(Record(OWN_FAINTED) - own, c.own);
    EXPECT_EQ(Record(FOES_A) - foesA, c.foes);
    EXPECT_EQ(Record(FOES_B) - foesB, c.foes);
    queue_.length = 0;
    // The HP is still 0, so the result means a faint newly processed and not merely a fainted
    // creature.
    EXPECT_FALSE(ServerControl_CheckFainted(f, v)) << "once";
    EXPECT_TRUE(Cmds().empty());
    EXPECT_EQ(BtlFaintRec_GetCount(&f->faintRec, 0), 1u);
  }
}

TEST_F(Switching, TheTripleBattleShiftsLoneSurvivorsFacingEachOtherToTheCentre) {
  struct Case {
    const char *what;
    std::vector<u32> ownAlive, foeAlive;  // party slots that have not fainted
    bool shift;
  } cases[] = {
      {"both at the left", {0}, {0}, true},
      {"both at the right", {2}, {2}, true},
      {"at different slots", {0}, {2}, false},
      {"the player has two left", {0, 2}, {0}, false},
      {"both in the centre already", {1}, {1}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Make(BTL_KIND_TRAINER, BTL_STYLE_TRIPLE, {{{}, {}, {}}, {{}, {}, {}}});
    BtlServerFlow *f = flow_.get();
    for (u32 client = 0; client < 2; client++) {
      const auto &alive = client ? c.foeAlive : c.ownAlive;
      for (u32 slot = 0; slot < 3; slot++) {
        if (std::find(alive.begin(), alive.end(), slot) != alive.end()) continue;
        // The losers are taken out by hand and not through CheckFainted, so no faint commands are
        // queued and the cases without a shift can expect an empty queue.
        SetHP(Vren(client, slot), 0);
        BtlPosVosk_RemoveVren(&f->posTable, Id(client, slot));
      }
    }
    // Both ids are read first, because a shift moves the survivors to party slot 1.
    const u8 own = Id(0, c.ownAlive[0]), foe = Id(1, c.foeAlive[0]);
    EXPECT_EQ(ServerControl_TripleBattleShiftToCenter(f), c.shift);
    if (c.shift) {
      const u32 slot = c.ownAlive[0];
      EXPECT_EQ(Only(Cmds(), 80), (std::vector<Cmd>{{80, {0, slot, 1, slot}}}));
      EXPECT_TRUE(Only(Cmds(), 68).empty()) << "moved silently";
      EXPECT_EQ(Id(0, 1), own);
      EXPECT_EQ(Id(1, 1), foe);
      // A position here is twice the slot plus the client: slot 1 gives 2 for the player and 3 for
      // the foe.
      EXPECT_EQ(GetBattlePos(&f->posTable, own), 2u);
      EXPECT_EQ(GetBattlePos(&f->posTable, foe), 3u);
    } else {
      EXPECT_TRUE(Cmds().empty());
    }
  }

  // A creature's own shift action: from the side to the centre, told.
  Make(BTL_KIND_TRAINER, BTL_STYLE_TRIPLE, {{{}, {}, {}}, {{}}});
  const u8 right = Id(0, 2), centre = Id(0, 1);
  ServerControl_TripleShift(flow_.get(), Vren(0, 1));
  EXPECT_TRUE(Cmds().empty()) << "the centre does not shift";
  ServerControl_TripleShift(flow_.get(), Vren(0, 2));
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{{68, {0, 4, 2}}, {91, {231, right}}}));
  EXPECT_EQ(Id(0, 1), right);
  // The two creatures trade places, so the old centre now stands at 4, where the right one came
  // from.
  EXPECT_EQ(GetBattlePos(&flow_->posTable, centre), 4u);

  // Both lone creatures stand at slot 0, as in the first case that shifts, so only the style can
  // refuse it.
  Make(BTL_KIND_TRAINER, BTL_STYLE_DOUBLE, {{{}}, {{}}});
  EXPECT_FALSE(ServerControl_TripleBattleShiftToCenter(flow_.get())) << "triple battles only";
}

TEST_F(Switching, ARotationTurnsThePartyAndTheFrontPosition) {
  Make(BTL_KIND_TRAINER, BTL_STYLE_ROTATION, {{{}, {}, {}}, {{}}});
  BtlServerFlow *f = flow_.get();
  const u8 a = Id(0, 0), b = Id(0, 1), c = Id(0, 2);
  ServerControl_Rotation(f, 0, 1);
  EXPECT_TRUE(Cmds().empty()) << "directions 0 and 1 stay";
  ServerControl_Rotation(f, 0, 2);
  EXPECT_EQ(Only(Cmds(), 72), (std::vector<Cmd>{{72, {0, 2}}}));
  // Direction 2 moves each member one slot forward and the first to the end, from a, b, c to b, c,
  // a, and the position table must follow with b at position 0.
  EXPECT_EQ((std::vector<u8>{Id(0, 0), Id(0, 1), Id(0, 2)}), (std::vector<u8>{b, c, a}));
  EXPECT_EQ(GetExistVoskID(&f->posTable, 0), b);
}

TEST_F(Switching, CuringAConditionTellsTheClientsByItsKind) {
  struct Case {
    const char *what;
    u32 condition;
    bool inBattle;
    std::vector<u32> cmds;
  } cases[] = {
      {"nothing", 0, true, {}},
      {"a major status in battle", 3, true, {16, 53}},
      {"a major status off the field", 5, false, {16}},
      {"a move condition", 20, true, {17}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The creature starts with status 1 in each case, yet curing condition 3 or 5 clears it too.
    Make(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{{.status = 1}}, {{}}});
    BattleVren *v = Vren(0, 0);
    if (!c.inBattle) BtlPosVosk_RemoveVren(&flow_->posTable, GetVrenID(v));
    // The 99 is a marker that shows whether the call wrote to the parameter when there was nothing
    // to cure.
    u32 param = 99;
    ServerControl_CureCondition(flow_.get(), v, c.condition, &param);
    std::vector<u32> ids;
    for (const Cmd &cmd : Cmds()) ids.push_back(cmd.id);
    EXPECT_EQ(ids, c.cmds);
    if (c.condition == 0) {
      EXPECT_EQ(param, 99u) << "untouched";
    } else if (c.condition < 6) {
      EXPECT_EQ(GetBattleVrenStatus(v), 0u);
    }
  }
}

} // namespace btl_svflow_switch_test
