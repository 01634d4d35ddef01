// Entry announcement and field-presence abilities: each announcement with
// its pop-up, Pressure's extra PP, the skip checks of Mold Breaker, Damp,
// Infiltrator, Klutz and Unnerve silencing other factors only while they
// should, Damp's and Klutz's refused moves, the escape blockers, Run Away,
// and Pressure in a real turn.
#include "ability_battle_rig.h"
#include "btl_effect_log.h"
#include "flow_rig.h"

#include "m2/btl_ability_event.h"
#include "m2/btl_ability_presence.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_side_effect.h"
#include "m2/btl_svflow_services.h"

namespace btl_ability_presence_test {

using namespace flowrig;
using effectlog::Of;
using effectlog::Popped;
using effectlog::Raise;

// The ROW_ values are rows of the ability table and must go through RowAbility before they reach a
// creature. BENCH is the second member of the lead's party.
enum : u32 {
  LEAD = 0,
  BENCH = 1,
  FOE = 12,
  CONTACT = 32,
  ROW_FOREWARN = 89, ROW_ANTICIPATION = 90, ROW_FRISK = 91, ROW_AFTERMATH = 92, ROW_RUN_AWAY = 93, ROW_MOLD_BREAKER = 95, ROW_DAMP = 100,
  ROW_KLUTZ = 106, ROW_PRESSURE = 108, ROW_SHADOW_TAG = 114, ROW_ARENA_TRAP = 115, ROW_MAGNET_PULL = 116,
  ROW_UNNERVE = 125, ROW_INFILTRATOR = 144, ROW_TURBOBLAZE = 156, ROW_TERAVOLT = 157,
  STEEL = 8,
};

// A factor of the probe's own kind, counting the calls of its one handler.
u32 gProbeCalls;
// Leaves the event untouched and only counts, so a count of zero means that the factor carrying it
// was skipped.
void Probe(BattleEventItem *, BtlServerFlow *, u8, s32 *) { gProbeCalls++; }
const BattleEventHandlerRow kProbe[] = {{EVENT_TURN_CHECK_END, Probe}};

class PresenceAbilities : public FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    Begin();
  }
  // Gives the lead's side a second member, then clears side effects, recorded commands and the
  // probe count. The commands are cleared last among the battle's own state, so that nothing from
  // the start is taken for an ability's answer.
  void Begin() {
    Start({{1, 40}, {1, 40}}, {{3, 40}});
    SideEffectsInit();
    Popped().clear();
    gProbeCalls = 0;
  }

 public:
  using FlowRig::V;

 protected:
  BattleEventItem *Give(u32 id, u32 row) {
    ChangeAbility(V(id), abilityrig::RowAbility(row));
    return AbilityEvent_AddItem(V(id));
  }
  void Event(u32 event, std::initializer_list<std::pair<u32, s32>> values = {}) { Raise(F(), event, values, {}, {}); }
  // Raises the event and returns one variable as the handlers left it. A handler that does not run
  // leaves the entered value, so the callers enter 0, or 1 for the PP amount, and look for a
  // change.
  s32 Read(u32 event, std::initializer_list<std::pair<u32, s32>> values, u32 var) {
    return Raise(F(), event, values, {}, {var})[0];
  }
  std::vector<BtlEffMessage> Messages() { return Of<BtlEffMessage>(EFFCMD_MESSAGE); }
  // Counts recorded commands by the type in their header. This works for commands of different
  // sizes, because each record begins with that header.
  static u32 Count(u32 type) {
    u32 n = 0;
    for (const auto &r : Popped())
      if (BtlHandlerWork_Type(reinterpret_cast<const BtlHandlerWorkHeader *>(r.data())) == type) n++;
    return n;
  }
  // Resets the count first, so the result covers this one event: 1 when the probe's factor ran and
  // 0 when it was silenced.
  u32 ProbeCalls() {
    gProbeCalls = 0;
    Event(EVENT_TURN_CHECK_END, {{VAR_VREN_ID, 31}});
    return gProbeCalls;
  }
};

TEST_F(PresenceAbilities, EachEntryAnnouncementShowsItsMessageInsideThePopUp) {
  struct Case {
    const char *what;
    u32 row;
    u32 kind, message;
    std::vector<u32> args;
  } cases[] = {
      {"Pressure", ROW_PRESSURE, 2, 487, {FOE}},
      {"Mold Breaker", ROW_MOLD_BREAKER, 2, 442, {FOE}},
      {"Mold Breaker's 163 row", ROW_TURBOBLAZE, 2, 505, {FOE}},
      {"Mold Breaker's 164 row", ROW_TERAVOLT, 2, 502, {FOE}},
      {"Unnerve names the opposing side", ROW_UNNERVE, 1, 176, {0}},
      {"Frisk names the foe's item", ROW_FRISK, 2, 439, {FOE, 440}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    // The item is there for Frisk, whose message must carry it as the second argument; the other
    // rows do not mention it.
    SetItem(V(LEAD), 440);
    ASSERT_NE(Give(FOE, c.row), nullptr);
    // The lead's entry comes first and must produce nothing, so a handler that forgets to compare
    // the entering creature with its owner fails here.
    Event(EVENT_MEMBER_IN, {{VAR_VREN_ID, LEAD}});
    EXPECT_TRUE(Popped().empty()) << "another creature's entry";
    Event(EVENT_MEMBER_IN, {{VAR_VREN_ID, FOE}});
    auto m = Messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].message.kind & 0xFF, c.kind);
    EXPECT_EQ((u32)m[0].message.id, c.message);
    // Compares only the arguments a row lists. Unnerve lists side 0, the lead's, where the other
    // rows begin with the owner's id.
    for (size_t i = 0; i < c.args.size(); i++) EXPECT_EQ(m[0].message.args[i], c.args[i]) << "argument " << i;
    EXPECT_EQ(Count(EFFCMD_ABILITY_POPUP_ADD), 1u);
    EXPECT_EQ(Count(EFFCMD_ABILITY_POPUP_REMOVE), 1u);
  }
  // Frisk with no opposing item says nothing.
  Begin();
  // Begin has made new creatures and no item is set this time, so Frisk has nothing to name.
  ASSERT_NE(Give(FOE, ROW_FRISK), nullptr);
  Event(EVENT_MEMBER_IN, {{VAR_VREN_ID, FOE}});
  EXPECT_TRUE(Popped().empty());
}

TEST_F(PresenceAbilities, ForewarnReportsTheOpponentsStrongestMove) {
  ASSERT_NE(Give(FOE, ROW_FOREWARN), nullptr);
  Event(EVENT_MEMBER_IN, {{VAR_VREN_ID, FOE}});
  auto m = Messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].message.id, 433);
  EXPECT_EQ(m[0].message.args[0], LEAD);
  u32 best = 0;
  // Works out the expected strength from the lead's own moves, counting a move of category 0 as 1.
  // The check below compares strengths and not move ids, so either of two equally strong moves is
  // accepted.
  for (u32 s = 0; s < GetBattleVrenMoveCount(V(LEAD)); s++)
    best = std::max(best, QVL_MoveGetCategory(MoveGetID(V(LEAD), s)) ? QVL_MoveGetBasePower(MoveGetID(V(LEAD), s)) : 1);
  EXPECT_EQ(QVL_MoveGetCategory(m[0].message.args[1]) ? QVL_MoveGetBasePower(m[0].message.args[1]) : 1, best);
}

TEST_F(PresenceAbilities, AnticipationShuddersAtAnOpponentsThreateningMoveOnly) {
  // The kit's chart makes none of the lead's moves strong against the foe's
  // type; a one-hit move (quality 9) threatens any type.
  ASSERT_NE(Give(FOE, ROW_ANTICIPATION), nullptr);
  Event(EVENT_MEMBER_IN, {{VAR_VREN_ID, FOE}});
  EXPECT_TRUE(Popped().empty());
  // Asks the check directly as well, so that the silence above is tied to the lead's moves and not
  // to a handler that failed to run.
  EXPECT_FALSE(CheckAnticipationVren(F(), FOE, LEAD));
  const u32 move = MoveGetID(V(LEAD), GetBattleVrenMoveCount(V(LEAD)) - 1);
  // Changes the move's record while the ability stays attached. The next entry event must find the
  // new quality, so the threat has to be judged at each entry and not remembered from the first.
  MoveRecord(move)[1] = 9;
  ASSERT_EQ(QVL_MoveGetQuality(move), 9u);
  Event(EVENT_MEMBER_IN, {{VAR_VREN_ID, FOE}});
  auto m = Messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].message.id, 436);
  EXPECT_EQ(m[0].message.args[0], FOE);
  EXPECT_EQ(Count(EFFCMD_ABILITY_POPUP_ADD), 1u);
}

TEST_F(PresenceAbilities, PressureCostsAnOpponentsMoveOneMorePP) {
  ASSERT_NE(Give(FOE, ROW_PRESSURE), nullptr);
  struct Case {
    const char *what;
    u32 attacker, move, target;
    s32 amount;
  } cases[] = {
      {"aimed at the owner", LEAD, CONTACT, FOE, 2},
      {"aimed elsewhere", LEAD, CONTACT, BENCH, 1},
      {"a field move of the list", LEAD, 191, BENCH, 2},
      {"the owner's own side", FOE, CONTACT, FOE, 1},
  };
  // The amount goes in as 1, so 2 means that Pressure added one. Move 191 is charged although its
  // target is not the owner, which shows that listed moves go by their id and not by the target.
  for (const Case &c : cases)
    EXPECT_EQ(Read(EVENT_CALC_PP_DECREMENT,
                   {{VAR_ATTACKER_ID, (s32)c.attacker}, {VAR_MOVE_ID, (s32)c.move}, {VAR_TARGET_COUNT, 1},
                    {VAR_TARGET_ID_1, (s32)c.target}, {VAR_AMOUNT, 1}},
                   VAR_AMOUNT),
              c.amount)
        << c.what;
}

TEST_F(PresenceAbilities, MoldBreakerSilencesListedAbilitiesOnlyWhileItsOwnersMoveRuns) {
  // The lead's Shadow Tag (23, on the list) keeps the foe from leaving.
  ASSERT_NE(Give(LEAD, ROW_SHADOW_TAG), nullptr);
  ASSERT_NE(Give(FOE, ROW_MOLD_BREAKER), nullptr);
  // The foe tries to leave with the flag at 0, and only a running Shadow Tag handler sets it. A
  // result of 0 therefore means that the handler was skipped.
  auto blocked = [&] { return Read(EVENT_CHECK_ESCAPE_BLOCKED, {{VAR_VREN_ID, FOE}, {VAR_FAIL_FLAG, 0}}, VAR_FAIL_FLAG); };
  EXPECT_EQ(blocked(), 1);
  Event(EVENT_MOVE_SEQ_START, {{VAR_ATTACKER_ID, LEAD}});
  EXPECT_EQ(blocked(), 1) << "another creature's move";
  Event(EVENT_MOVE_SEQ_START, {{VAR_ATTACKER_ID, FOE}});
  EXPECT_EQ(blocked(), 0) << "during the owner's move";
  // The start of a move names its user in VAR_ATTACKER_ID, but the end names it in VAR_VREN_ID.
  // Entering the wrong one would leave the silence in place.
  Event(EVENT_MOVE_SEQ_END, {{VAR_VREN_ID, FOE}});
  EXPECT_EQ(blocked(), 1) << "after it";
}

TEST_F(PresenceAbilities, DampRefusesExplodingMovesOfAnyCreatureAndSilencesAftermathDuringMoves) {
  ASSERT_NE(Give(FOE, ROW_DAMP), nullptr);
  for (s32 move : {153, 120, (s32)CONTACT}) {
    SCOPED_TRACE(move);
    // The three moves share one battle, so the commands of the move before must be dropped or its
    // message would be counted again.
    Popped().clear();
    const s32 cause = Read(EVENT_CHECK_MOVE_FAIL, {{VAR_VREN_ID, LEAD}, {VAR_MOVE_ID, move}, {VAR_FAIL_CAUSE, 0}},
                           VAR_FAIL_CAUSE);
    // Refusing the move and showing the message are separate events. The message event is raised
    // even for the contact move, which checks that Damp tests the move again there and stays
    // quiet.
    Event(EVENT_MOVE_EXECUTE_FAIL, {{VAR_VREN_ID, LEAD}, {VAR_MOVE_ID, move}});
    auto m = Messages();
    if (move == CONTACT) {
      EXPECT_EQ(cause, 0);
      EXPECT_TRUE(m.empty());
      continue;
    }
    EXPECT_EQ(cause, 19);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].message.id, 905);
    EXPECT_EQ(m[0].message.args[0], LEAD);
    EXPECT_EQ(m[0].message.args[1], (u32)move);
    EXPECT_TRUE(m[0].header.bits & EFFCMD_FLAG_POPUP);
  }
  // The lead's Aftermath answers a fatal contact hit only outside a move.
  ASSERT_NE(Give(LEAD, ROW_AFTERMATH), nullptr);
  // Aftermath answers only a fatal hit, so the lead's HP is set to zero once and stays there for
  // all three hits below.
  HPZero(V(LEAD));
  auto hit = [&] {
    Popped().clear();
    Event(EVENT_DAMAGE_REACTION_1, {{VAR_ATTACKER_ID, FOE}, {VAR_DEFENDER_ID, LEAD}, {VAR_MOVE_ID, CONTACT}});
    return Count(EFFCMD_DAMAGE);
  };
  EXPECT_EQ(hit(), 1u);
  // The bench member's move is enough here, unlike Mold Breaker, which waits for a move of its
  // owner.
  Event(EVENT_MOVE_SEQ_START, {{VAR_ATTACKER_ID, BENCH}});
  EXPECT_EQ(hit(), 0u) << "any creature's move";
  Event(EVENT_MOVE_SEQ_END, {{VAR_VREN_ID, BENCH}});
  EXPECT_EQ(hit(), 1u);
}

TEST_F(PresenceAbilities, InfiltratorPassesTheOpposingScreensDuringItsOwnMovesOnly) {
  ASSERT_NE(SideEffectEventAdd(0, SIDE_REFLECT, MakeConditionPermanent()), nullptr);
  ASSERT_NE(Give(FOE, ROW_INFILTRATOR), nullptr);
  // Asks for the damage ratio of the foe's physical hit on the lead, behind Reflect. 2048 is the
  // halving by the screen, and 4096 means that the screen's handler was skipped.
  auto ratio = [&] {
    return Raise(F(), EVENT_DAMAGE_PROCESS,
                 {{VAR_ATTACKER_ID, FOE}, {VAR_DEFENDER_ID, LEAD}, {VAR_MOVE_CATEGORY, 1}, {VAR_DAMAGE, 50}},
                 {VAR_RATIO}, {VAR_RATIO})[0];
  };
  EXPECT_EQ(ratio(), 2048);
  Event(EVENT_MOVE_SEQ_START, {{VAR_ATTACKER_ID, LEAD}});
  EXPECT_EQ(ratio(), 2048) << "another creature's move";
  Event(EVENT_MOVE_SEQ_START, {{VAR_ATTACKER_ID, FOE}});
  EXPECT_EQ(ratio(), 4096);
  Event(EVENT_MOVE_SEQ_END, {{VAR_VREN_ID, FOE}});
  EXPECT_EQ(ratio(), 2048);
}

TEST_F(PresenceAbilities, KlutzSilencesItsOwnersItemsButTheWorkingOnesUntilSuppressed) {
  struct Case {
    const char *what;
    u32 owner;
    u16 item;
    bool suppressed;
    u32 calls;
  } cases[] = {
      {"its owner's item", FOE, 420, false, 0},
      {"an item that keeps working", FOE, 453, false, 1},
      {"another creature's item", LEAD, 420, false, 1},
      {"while the ability is suppressed", FOE, 420, true, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    // The probe is registered as an item's factor under the row's item number, so Klutz judges it
    // as it would a real item of that number and owner.
    ASSERT_NE(BattleEvent_AddItem(EVENT_FACTOR_ITEM, c.item, 5, 0, (u8)c.owner, kProbe, 1), nullptr);
    ASSERT_NE(Give(FOE, ROW_KLUTZ), nullptr);
    // Adding Klutz's item silences nothing yet; its skip check comes with the entry event raised
    // next.
    EXPECT_EQ(ProbeCalls(), 1u) << "before it is attached";
    Event(EVENT_MEMBER_IN_PREV);
    // Suppression comes after the skip check is attached, so the check must look at the ability's
    // state each time it is asked. Deciding once at entry would keep the item silent and fail the
    // last row.
    if (c.suppressed) SetMoveCondition(V(FOE), COND_ABILITY_SUPPRESSED, MakeConditionPermanent());
    EXPECT_EQ(ProbeCalls(), c.calls);
  }
  // Fling fails with the owner's message; suppression checks the held item at once.
  Begin();
  ASSERT_NE(Give(FOE, ROW_KLUTZ), nullptr);
  EXPECT_EQ(Read(EVENT_CHECK_MOVE_FAIL, {{VAR_VREN_ID, FOE}, {VAR_MOVE_ID, 363}, {VAR_FAIL_CAUSE, 0}}, VAR_FAIL_CAUSE), 19);
  Event(EVENT_MOVE_EXECUTE_FAIL, {{VAR_VREN_ID, FOE}, {VAR_MOVE_ID, 363}});
  auto m = Messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].message.id, 905);
  EXPECT_EQ(m[0].message.args[0], FOE);
  EXPECT_EQ(m[0].message.args[1], 363u);
  SetItem(V(FOE), 420);
  Popped().clear();
  // Only the event is raised here, without setting the condition. The command must name the owner,
  // whose item may start working again now.
  Event(EVENT_ABILITY_SUPPRESSED, {{VAR_VREN_ID, FOE}});
  auto check = Of<BtlEffCheckHeldItem>(EFFCMD_CHECK_HELD_ITEM);
  ASSERT_EQ(check.size(), 1u);
  EXPECT_EQ(check[0].target, FOE);
}

TEST_F(PresenceAbilities, UnnerveSilencesOpposingBerriesForTheFactorsWholeLife) {
  u16 berry = 0;
  // Takes the first berry in the item data instead of a fixed number; the loop ends as soon as one
  // is found.
  for (u16 i = 1; i < 639 && !berry; i++)
    if (QVL_ItemIsBerry(i)) berry = i;
  if (!berry) GTEST_SKIP() << "the kit has no berry";
  for (auto [owner, calls] : {std::pair<u32, u32>{LEAD, 0}, {FOE, 1}}) {
    SCOPED_TRACE(owner);
    Begin();
    ASSERT_NE(BattleEvent_AddItem(EVENT_FACTOR_ITEM, berry, 5, 0, (u8)owner, kProbe, 1), nullptr);
    ASSERT_NE(Give(FOE, ROW_UNNERVE), nullptr);
    Event(EVENT_ROTATION_IN);
    // The end of the owner's move lifts Mold Breaker's silence but must not lift this one, so the
    // probe is counted only after it.
    Event(EVENT_MOVE_SEQ_END, {{VAR_VREN_ID, FOE}});
    EXPECT_EQ(ProbeCalls(), calls) << "an opposing berry is silent, the owner's side's works";
    // Drops what the rotation entry recorded, so that only the later entry event is judged; it
    // must not announce the ability a second time.
    Popped().clear();
    Event(EVENT_MEMBER_IN, {{VAR_VREN_ID, FOE}});
    EXPECT_TRUE(Popped().empty()) << "announced once";
  }
}

TEST_F(PresenceAbilities, TheBlockersKeepAnOpponentFromLeavingByItsAbilityGroundOrType) {
  struct Case {
    const char *what;
    u32 row;
    std::function<void(PresenceAbilities *)> prepare;
    u32 leaving;
    s32 blocked;
  } cases[] = {
      {"Shadow Tag", ROW_SHADOW_TAG, nullptr, LEAD, 1},
      {"Shadow Tag against Shadow Tag", ROW_SHADOW_TAG,
       [](PresenceAbilities *t) { ChangeAbility(t->V(LEAD), abilityrig::RowAbility(ROW_SHADOW_TAG)); }, LEAD, 0},
      {"Shadow Tag, its own side leaving", ROW_SHADOW_TAG, nullptr, FOE, 0},
      {"Arena Trap on a grounded creature", ROW_ARENA_TRAP, nullptr, LEAD, 1},
      {"Magnet Pull on a steel type", ROW_MAGNET_PULL,
       [](PresenceAbilities *t) { ChangeVoskType(t->V(LEAD), VoskTypePair_MakeMonotype(STEEL)); }, LEAD, 1},
      {"Magnet Pull on another type", ROW_MAGNET_PULL,
       [](PresenceAbilities *t) { ChangeVoskType(t->V(LEAD), VoskTypePair_MakeMonotype(1)); }, LEAD, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    ASSERT_NE(Give(FOE, c.row), nullptr);
    // Rows without a preparation hold an empty function, which must not be called. The Shadow Tag
    // row gives the lead only the ability id and no handlers, so the foe's handler has to look at
    // the leaving creature's ability itself.
    if (c.prepare) c.prepare(this);
    EXPECT_EQ(Read(EVENT_CHECK_ESCAPE_BLOCKED, {{VAR_VREN_ID, (s32)c.leaving}, {VAR_FAIL_FLAG, 0}}, VAR_FAIL_FLAG),
              c.blocked);
  }
}

TEST_F(PresenceAbilities, RunAwayMakesItsSidesEscapeSureWithItsMessage) {
  ASSERT_NE(Give(LEAD, ROW_RUN_AWAY), nullptr);
  EXPECT_EQ(Read(EVENT_CHECK_SURE_ESCAPE, {{VAR_VREN_ID, LEAD}, {VAR_GENERAL_FLAG, 0}}, VAR_GENERAL_FLAG), 1);
  // The foe's side asks with the same flag and gets 0, so Run Away helps only the side it is on.
  EXPECT_EQ(Read(EVENT_CHECK_SURE_ESCAPE, {{VAR_VREN_ID, FOE}, {VAR_GENERAL_FLAG, 0}}, VAR_GENERAL_FLAG), 0);
  Event(EVENT_ESCAPE_MESSAGE, {{VAR_VREN_ID, LEAD}, {VAR_GENERAL_FLAG, 0}});
  auto m = Messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].message.id, 72);
  EXPECT_EQ(m[0].message.kind & 0xFF, 1);
  EXPECT_TRUE(m[0].header.bits & EFFCMD_FLAG_POPUP);
}

class PresenceBattle : public abilityrig::AbilityBattle {};

TEST_F(PresenceBattle, ALeadsMoveOnAPressureFoeSpendsTwoPP) {
  u32 spent[2] = {};
  for (u32 pressure = 0; pressure < 2; pressure++) {
    SCOPED_TRACE(pressure ? "Pressure" : "no ability");
    Drop();
    Make(CONTACT, STATUS_MOVE);
    // The ability is changed before the battle starts and no item is added by hand, so its
    // handlers must be attached by the flow itself.
    if (pressure) ChangeAbility(V(FOE_ID), Ability(ROW_PRESSURE));
    BtlServerFlow_StartBattle(flow_);
    // Read after the start and before the turn, so the difference covers only the turn's one move.
    // The round without Pressure is the measure: it spends 1, and the round with it must spend 2.
    const u32 before = GetMovePP(V(LEAD_ID), 0);
    Turn(CONTACT, STATUS_MOVE);
    spent[pressure] = before - GetMovePP(V(LEAD_ID), 0);
  }
  EXPECT_EQ(spent[0], 1u);
  EXPECT_EQ(spent[1], 2u);
}

} // namespace btl_ability_presence_test
