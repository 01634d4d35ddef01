// Effect commands as handlers use them: a chain stopping at its first
// failure, the pop-up bracket and the checks before it, the heal block, cure
// codes, id counts past the positions, the weather made lasting, the raw
// stat's byte, and field, side and position effects added once.
#include <algorithm>
#include <functional>

#include "btl_flow_fixture.h"
#include "m2/btl_condition.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

using namespace QZ_NS;

namespace btl_effcmd_test {

// Drives the handler effect commands of the battle flow one record at a time. A test places
// creatures, pushes a typed record, fills in its fields and pops it, which runs the command. It
// then looks at the recorded result (0 nothing yet, 1 failure, 2 success), the server's copy of
// the creatures and the queue of commands for the clients. Results chain inside a handler scope,
// so a test opens a new scope where a command must not follow the one before. Queues are compared
// as ids read back, or byte for byte with a queue built from the constants here.
enum : u32 {
  SC_OP_ADD_HP = 2,
  SC_OP_SET_STAT_STAGES = 11,
  SC_OP_RESET_STAT_STAGES = 13,
  SC_OP_SET_BASE_STAT = 19,
  SC_OP_CHANGE_TYPE = 22,
  SC_OP_CHANGE_ABILITY = 29,
  SC_OP_UPDATE_MOVE = 31,
  SC_CHANGE_ABILITY = 73,
  SC_HIDE_MSG_WINDOW = 86,
  SC_OP_ADD_FIELD_EFFECT = 33,
  SC_OP_ADD_FIELD_EFFECT_DEPEND_VREN = 34,
  SC_OP_REMOVE_FIELD_EFFECT = 36,
  SC_WEATHER_START = 63,
  SC_UPDATE_HP_GAUGE = 65,
  SC_EFFECT_BY_POS = 77,
  SC_ABILITY_POPUP_IN = 87,
  SC_ABILITY_POPUP_OUT = 88,
  SC_MSG_STD = 90,
  SC_MSG_SET = 91,
  SC_END = 94,
  FIELD_WONDER_ROOM = 6,
  SC_OP_CONSUME_ITEM = 23,
  SC_OP_SET_ITEM = 30,
  SC_OP_CLEAR_CONSUMED_ITEM = 43,
  SC_USE_HELD_ITEM = 66,
};

// The helpers are public because the table of failing preconditions calls them through an
// EffectCommands pointer inside a derived test class, where protected members would be out of
// reach.
class EffectCommands : public m2test::BattleFlowCase {
 public:
  // The base goes first because flow_ is used right after it. The handler state is initialised
  // before a scope is pushed on it.
  void SetUp() override {
    BattleFlowCase::SetUp();
    InitState(&flow_->handlerState);
    // The value returned is needed again to close this scope, so it is kept for NewScope.
    scope_ = PushState(&flow_->handlerState);
    BtlServerFlow_SetFrame(flow_.get(), 0, TRUE);
  }
  // Id 0 at position 0, by default with 30 of 60 HP so that a heal has room. Passing 60 makes a
  // full one.
  BattleVren *Lead(u32 hp = 30) { return Add(0, 0, 1, 20, {60, 20, 20, 20, 20, 10}, hp); }
  // Id 12 at position 1. Records name creatures by id, so this one is target 12, not 1.
  BattleVren *Foe(u32 hp = 60) { return Add(12, 1, 1, 20, {60, 20, 20, 20, 20, 10}, hp); }
  // Takes the same id and position as Lead, so a test uses one or the other.
  BattleVren *Species(u16 species) { return Add(0, 0, species, 20, {60, 20, 20, 20, 20, 10}, 60); }
  // The 6 in place of a position is what keeps this creature off the field.
  BattleVren *Bench(u8 id) { return Add(id, 6, 1, 20, {60, 20, 20, 20, 20, 10}, 60); }
  void Outcome(s32 result) { flow_->flowResult = result; }

  // The flags are ORed in so that bits already set by the push stay. The record type and the
  // command number are given separately, and the caller has to keep them matched.
  template <class R> R *Push(u32 type, u32 user = 0, u32 bits = 0) {
    auto *r = BattleHandler_Push<R>(flow_.get(), type, user);
    EXPECT_NE(r, nullptr) << "type " << type;
    if (r) r->header.bits |= bits;
    return r;
  }
  // Runs the record, so its fields must be filled before this call. Tests leave out fields they
  // want as zero: a cure's ids then all name creature 0.
  template <class R> void Pop(R *r) { BattleHandler_PopWork(flow_.get(), &r->header); }
  u32 Result() { return BtlServerFlow_GetHandlerResult(flow_.get()); }
  // A fresh scope: the next command is the first one in it.
  void NewScope() {
    // The old scope is closed before the next opens, so they follow each other instead of nesting,
    // and the recorded result starts again at 0.
    PopState(&flow_->handlerState, scope_);
    scope_ = PushState(&flow_->handlerState);
  }

  // The ids of the queued commands, read through the queue's own reader.
  std::vector<u32> Commands() const {
    // Reading moves the read position, so the ids are taken from a copy rewound to the start and
    // the live queue stays as it was.
    BtlServerCmdQueue copy = *queue_;
    copy.readPos = 0;
    std::vector<u32> ids;
    // Takes each command's arguments, which are dropped here; only the ids are kept.
    u32 values[32];
    // The reader answers SC_END once the commands run out, so an empty queue gives an empty list.
    for (u32 id; (id = BtlServerCmdQueue_Read(&copy, values)) != SC_END;) ids.push_back(id);
    return ids;
  }
  // Builds the expected bytes with the queue's own writers, so a test states commands and
  // arguments and not their encoding. The parameter is a plain function pointer, so the lambda
  // passed can't capture anything.
  std::vector<u8> Expect(void (*write)(BtlServerCmdQueue *)) {
    BtlServerCmdQueue q;
    Clear(q);
    write(&q);
    return Bytes(q);
  }
  // The setup comes first because the argument is added to the string it prepares.
  static void Msg(BtlHandlerString &m, u32 kind, u32 id, u32 arg) {
    BattleHandler_StrSetup(&m, kind, id);
    BattleHandler_AddArg(&m, arg);
  }

  u32 scope_ = 0;
};

// The heal on a full creature records 1, and that result then holds back each record that asks for
// a success before it.
TEST_F(EffectCommands, AChainStopsAtItsFirstFailureAndSkipsRecordNothing) {
  Lead(60);  // full HP: the heal fails
  auto *heal = Push<BtlEffRecoverHP>(EFFCMD_RECOVER_HP, 0, EFFCMD_FLAG_POPUP);
  heal->amount = 10;
  heal->target = 0;
  Pop(heal);
  EXPECT_EQ(Result(), 1u);
  // The second round shows that skipping is no success: had the first skipped message recorded 2,
  // this one would run and queue its text.
  for (int i = 0; i < 2; i++) {
    auto *m = Push<BtlEffMessage>(EFFCMD_MESSAGE, 0, EFFCMD_FLAG_AFTER_SUCCESS);
    Msg(m->message, 1, 100, 0);
    Pop(m);
    EXPECT_EQ(Result(), 1u) << "the skipped record recorded nothing";
  }
  EXPECT_TRUE(Queue().empty()) << "no pop-up before a failing check, no message";

  // A new scope has recorded nothing, and 0 doesn't hold back a record flagged to follow a
  // success; only a failure does.
  NewScope();
  EXPECT_EQ(Result(), 0u);
  auto *m = Push<BtlEffMessage>(EFFCMD_MESSAGE, 0, EFFCMD_FLAG_AFTER_SUCCESS);
  Msg(m->message, 1, 100, 0);
  Pop(m);
  EXPECT_EQ(Result(), 2u) << "the first record of a scope follows a success";
  // These types go straight to Execute with a bare header and no record behind it. The 2 from the
  // message before must survive each of them.
  for (u32 type : {13u, 60u, 255u}) {
    BtlHandlerWorkHeader h{type};
    BattleHandler_Execute(flow_.get(), &h);
    EXPECT_EQ(Result(), 2u) << type << " keeps the previous result";
  }
}

// A skip for a fainted user leaves the result at 0, not 1, so it doesn't count as a failure for
// the records after it.
TEST_F(EffectCommands, UserFaintedSkipsTheRecord) {
  BattleVren *lead = Lead();
  HPZero(lead);
  auto *m = Push<BtlEffMessage>(EFFCMD_MESSAGE, 0, EFFCMD_FLAG_USER_ALIVE);
  Msg(m->message, 1, 100, 0);
  Pop(m);
  EXPECT_EQ(Result(), 0u);
  EXPECT_TRUE(Queue().empty());
}

// Unlike the heal at full HP, which fails before any pop-up, a blocked heal opens the pop-up,
// explains itself and closes it again, yet still records a failure.
TEST_F(EffectCommands, HealBlockShowsThePopupAndMessage887AndHealsNothing) {
  BattleVren *lead = Lead(30);
  SetMoveCondition(lead, COND_HEAL_BLOCK, MakeConditionPermanent());
  auto *heal = Push<BtlEffRecoverHP>(EFFCMD_RECOVER_HP, 0, EFFCMD_FLAG_POPUP);
  heal->amount = 10;
  heal->target = 0;
  Pop(heal);
  EXPECT_EQ(Result(), 1u);
  EXPECT_EQ(HP(lead), 30u);
  EXPECT_TRUE(flow_->flowFlags & FLOWF_HEALBLOCK_SHOWN);
  // The message sits inside the bracket, and both it and the pop-up carry id 0, since the user is
  // also the target.
  EXPECT_EQ(Queue(), Expect([](BtlServerCmdQueue *q) {
              BtlServerCmdQueue_Put(q, SC_ABILITY_POPUP_IN, 0);
              BtlServerCmdQueue_PutMsg(q, SC_MSG_SET, 887, 0u, (u32)BTL_MSG_END);
              BtlServerCmdQueue_Put(q, SC_ABILITY_POPUP_OUT, 0);
            }));

  // The heal block itself stays on the creature; only the queue and the scope start again.
  Clear(*queue_);
  NewScope();
  heal = Push<BtlEffRecoverHP>(EFFCMD_RECOVER_HP, 0);
  heal->amount = 10;
  heal->target = 0;
  // Lets the heal past the condition that stopped the first one: 30 + 10 = 40. Without the pop-up
  // flag only the effect, the HP change and the gauge are queued.
  heal->ignoreHealBlock = 1;
  Pop(heal);
  EXPECT_EQ(Result(), 2u);
  EXPECT_EQ(HP(lead), 40u);
  EXPECT_EQ(Commands(), (std::vector<u32>{SC_EFFECT_BY_POS, SC_OP_ADD_HP, SC_UPDATE_HP_GAUGE}));
}

// Each call returns one condition to cure and rewrites the code to what is left, with 0 for
// nothing more. With paralysis and confusion, 37 gives paralysis and leaves the confusion code for
// the next call.
TEST_F(EffectCommands, CureCodesNameTheConditionsInTurn) {
  BattleVren *v = Lead();
  const u32 on = MakeConditionPermanent();
  u32 code = 0;
  EXPECT_EQ(ConvertConditionCode(v, &code), 0u);
  code = 37;
  EXPECT_EQ(ConvertConditionCode(v, &code), 0u) << "neither status nor confusion";
  EXPECT_EQ(code, 0u);
  SetMoveCondition(v, COND_CONFUSION, on);
  code = 37;
  EXPECT_EQ(ConvertConditionCode(v, &code), (u32)COND_CONFUSION) << "confusion alone";
  EXPECT_EQ(code, 0u);
  SetMoveCondition(v, COND_PARALYSIS, on);
  code = 37;
  EXPECT_EQ(ConvertConditionCode(v, &code), (u32)COND_PARALYSIS);
  EXPECT_EQ(code, (u32)COND_CONFUSION) << "confusion next";
  // 36 covers the status condition alone: confusion is still set here, but it isn't left as a next
  // code.
  code = 36;
  EXPECT_EQ(ConvertConditionCode(v, &code), (u32)COND_PARALYSIS);
  EXPECT_EQ(code, 0u);
  // A code that names a single condition yields it only if the creature has it, and this one is
  // paralysed, not burned.
  code = COND_BURN;
  EXPECT_EQ(ConvertConditionCode(v, &code), 0u) << "a condition it doesn't have";
}

// One target and one code, but two passes of the conversion: paralysis first, then confusion, each
// with its own message.
TEST_F(EffectCommands, Code37CuresParalysisAndConfusionWithTwoMessages) {
  BattleVren *v = Lead();
  SetMoveCondition(v, COND_PARALYSIS, MakeConditionPermanent());
  SetMoveCondition(v, COND_CONFUSION, MakeConditionPermanent());
  auto *cure = Push<BtlEffCureCondition>(EFFCMD_CURE_CONDITION);
  cure->code = 37;
  cure->ids[0] = 0;
  cure->count = 1;
  Pop(cure);
  EXPECT_EQ(Result(), 2u);
  EXPECT_FALSE(CheckCondition(v, COND_PARALYSIS));
  EXPECT_FALSE(CheckCondition(v, COND_CONFUSION));
  u32 messages = 0;
  // Both message commands count, since the test is about how many texts appear and not which kind
  // each one is.
  for (u32 id : Commands()) messages += id == SC_MSG_STD || id == SC_MSG_SET;
  EXPECT_EQ(messages, 2u);
}

// The cure record's count byte lies right after its six ids: a count of 12
// read as is would take itself for a seventh id and cure the foe.
TEST_F(EffectCommands, AnIdCountPastSixIsCutToSix) {
  BattleVren *lead = Lead();
  BattleVren *foe = Foe();
  SetMoveCondition(lead, COND_POISON, MakeConditionPermanent());
  SetMoveCondition(foe, COND_POISON, MakeConditionPermanent());
  auto *cure = Push<BtlEffCureCondition>(EFFCMD_CURE_CONDITION);
  cure->code = 36;
  // The ids stay at zero, so all six name the lead. The foe's id, 12, appears only in the bytes
  // set here and in ownMessage, which a read past the ids could take for a seventh.
  cure->count = 12;
  cure->ownMessage = 12;
  Pop(cure);
  EXPECT_FALSE(CheckCondition(lead, COND_POISON));
  EXPECT_TRUE(CheckCondition(foe, COND_POISON));
}

TEST_F(EffectCommands, StatChangeWithNoMovableTargetShowsNoPopupButReportsTheFailure) {
  BattleVren *v = Lead();
  // 6 is neutral and 12 the top stage, so one more step up has nowhere to go.
  BattleVren_SetStatStage(v, 1, 12);
  auto *s = Push<BtlEffStatChange>(EFFCMD_STAT_CHANGE, 0, EFFCMD_FLAG_POPUP);
  s->stat = 1;
  s->stages = 1;
  // Without a movable target the pop-up stays shut, but this still queues a failure notice and
  // marks it as shown in the flow's flags.
  s->reportFailure = 1;
  s->count = 1;
  s->ids[0] = 0;
  Pop(s);
  EXPECT_EQ(Result(), 1u);
  EXPECT_TRUE(flow_->flowFlags & FLOWF_FAIL_SHOWN) << "the failure was shown";
  for (u32 id : Commands()) EXPECT_NE(id, (u32)SC_ABILITY_POPUP_IN);
  // The loop above would also pass on an empty queue, so this makes sure the notice is really
  // there.
  EXPECT_FALSE(Queue().empty());
}

TEST_F(EffectCommands, ARawStatSendsItsLowByteAndKeepsTheWholeValue) {
  BattleVren *v = Lead();
  auto *r = Push<BtlEffSetStatValues>(EFFCMD_SET_STAT_VALUES);
  r->values[0] = 300;
  r->values[4] = 77;
  // Bit n of the mask picks values[n]: 1 is index 0, the attack of 300, and 16 is index 4, the
  // speed of 77. The entries not picked queue nothing.
  r->mask = 1 | 16;
  r->target = 0;
  Pop(r);
  EXPECT_EQ(RawBattleVrenStat(v, BVAL_ATTACK), 300u);
  EXPECT_EQ(RawBattleVrenStat(v, BVAL_SPEED), 77u);
  EXPECT_EQ(Queue(), Expect([](BtlServerCmdQueue *q) {
              // 300 & 0xFF is 44, so the clients are sent 44 while the server's copy holds 300.
              BtlServerCmdQueue_Put(q, SC_OP_SET_BASE_STAT, 0, (u32)BVAL_ATTACK, 300u & 0xFF);
              BtlServerCmdQueue_Put(q, SC_OP_SET_BASE_STAT, 0, (u32)BVAL_SPEED, 77u);
            }));
}

TEST_F(EffectCommands, LoweringPPFromNothingSucceedsAndQueuesNothing) {
  BattleVren *v = Lead();
  // Takes away exactly what the slot has, so it starts at 0 PP.
  Move_DecrementPP(v, 0, GetMovePP(v, 0));
  auto *pp = Push<BtlEffPP>(EFFCMD_DECREMENT_PP);
  pp->amount = 3;
  pp->target = 0;
  pp->slot = 0;
  Pop(pp);
  // Nothing could be lowered, yet this counts as a success, so a record that follows a success
  // would still run. Restoring PP to a full slot, in contrast, fails.
  EXPECT_EQ(Result(), 2u);
  EXPECT_TRUE(Queue().empty());
}

TEST_F(EffectCommands, TheSameWeatherOnlyMakesACountedOneLast) {
  Lead();
  FieldStatusSetWeather(1, 5);
  // The rows run in order on one field and build on each other: the third turns the 5 turns into
  // 255, which is why the fourth fails, and the last replaces that lasting weather with a counted
  // one.
  const struct {
    u8 weather, turns;
    bool ok;
    u32 turnsAfter;
  } rows[] = {
      {1, 5, false, 5},      // the same, counted
      {5, 255, false, 5},    // past the weathers
      {1, 255, true, 255},   // counted becomes lasting
      {1, 255, false, 255},  // already lasting
      {2, 5, true, 5},
  };
  for (const auto &r : rows) {
    Clear(*queue_);
    NewScope();
    auto *w = Push<BtlEffChangeWeather>(EFFCMD_CHANGE_WEATHER);
    w->weather = r.weather;
    w->turns = r.turns;
    Pop(w);
    EXPECT_EQ(Result(), r.ok ? 2u : 1u) << int(r.weather) << "/" << int(r.turns);
    EXPECT_EQ(FieldStatusGetWeatherTurns(), r.turnsAfter) << int(r.weather) << "/" << int(r.turns);
    // The start command has to come first in the queue exactly when the row succeeds. The empty
    // check protects the index.
    EXPECT_EQ(!Commands().empty() && Commands()[0] == SC_WEATHER_START, r.ok);
  }
  NewScope();
  // Nothing is filled in, so this asks for weather 0 without the notice and is refused.
  auto *none = Push<BtlEffChangeWeather>(EFFCMD_CHANGE_WEATHER);
  Pop(none);
  EXPECT_EQ(Result(), 1u) << "no weather without the notice";
}

// Wonder Room twice: the second add fails and shows nothing, unless it names
// a creature to depend on it.
TEST_F(EffectCommands, AFieldEffectIsAddedOnceThenTakesDependants) {
  Lead();
  // Both rounds push the same record; only the field's state differs. The first queues the effect
  // and its message, the second records 1 and queues nothing.
  for (int round = 0; round < 2; round++) {
    Clear(*queue_);
    NewScope();
    auto *f = Push<BtlEffAddFieldEffect>(EFFCMD_ADD_FIELD_EFFECT);
    f->effect = FIELD_WONDER_ROOM;
    f->value = MakeConditionPermanent();
    Msg(f->message, 1, 120, 0);
    Pop(f);
    EXPECT_EQ(Result(), round == 0 ? 2u : 1u) << "round " << round;
    EXPECT_EQ(Commands().size(), round == 0 ? 2u : 0u) << "the effect and its message, once";
  }
  Clear(*queue_);
  NewScope();
  auto *f = Push<BtlEffAddFieldEffect>(EFFCMD_ADD_FIELD_EFFECT);
  f->effect = FIELD_WONDER_ROOM;
  // The effect is already up, so a plain add would fail as in round two. Marked as a dependant on
  // creature 0, it succeeds and queues only the dependence, with no message.
  f->value = MakeConditionDependVosk(0);
  f->addAsDependent = 1;
  Pop(f);
  EXPECT_EQ(Result(), 2u);
  EXPECT_EQ(Commands(), (std::vector<u32>{SC_OP_ADD_FIELD_EFFECT_DEPEND_VREN}));

  // The effect goes away whole in the first round, dependant included, so the second finds nothing
  // to remove and fails.
  for (int round = 0; round < 2; round++) {
    Clear(*queue_);
    NewScope();
    auto *r = Push<BtlEffRemoveFieldEffect>(EFFCMD_REMOVE_FIELD_EFFECT);
    r->effect = FIELD_WONDER_ROOM;
    Pop(r);
    EXPECT_EQ(Result(), round == 0 ? 2u : 1u);
    const std::vector<u32> ended = {SC_MSG_STD, SC_OP_REMOVE_FIELD_EFFECT};
    EXPECT_EQ(Commands(), round == 0 ? ended : std::vector<u32>{}) << "its end message, then the clients' removal";
  }
}

TEST_F(EffectCommands, SideAndPositionEffectsReportTheirAddAndShowTheirEnd) {
  Lead();
  // A side effect sends the clients no command of its own: the message is all that is queued,
  // while a field effect queues two commands.
  for (int round = 0; round < 2; round++) {
    Clear(*queue_);
    NewScope();
    auto *s = Push<BtlEffAddSideEffect>(EFFCMD_ADD_SIDE_EFFECT);
    s->effect = 1;
    s->side = 0;
    s->value = MakeConditionPermanent();
    Msg(s->message, 1, 140, 0);
    Pop(s);
    EXPECT_EQ(Result(), round == 0 ? 2u : 1u);
    EXPECT_EQ(Commands().size(), round == 0 ? 1u : 0u) << "the message only when added";
  }
  EXPECT_TRUE(BtlServerFlow_IsSideEffectSet(flow_.get(), 0, 1));
  Clear(*queue_);
  NewScope();
  auto *rm = Push<BtlEffRemoveSideEffects>(EFFCMD_REMOVE_SIDE_EFFECTS);
  // Byte 0 is the length of the set counting itself, so two bytes of flags follow. Flags 1 and 2
  // name effects 1 and 2.
  rm->flags[0] = 3;
  rm->flags[1] = 1 << 1 | 1 << 2;  // one up, one not
  rm->side = 0;
  Pop(rm);
  EXPECT_EQ(Result(), 2u);
  EXPECT_FALSE(BtlServerFlow_IsSideEffectSet(flow_.get(), 0, 1));
  // Only effect 1 was up, so there is one end message, and one removal is enough for a success.
  EXPECT_EQ(Queue(), Expect([](BtlServerCmdQueue *q) { BtlServerCmdQueue_PutMsg(q, SC_MSG_STD, 130, 0u, (u32)BTL_MSG_END); }));

  // The queue isn't cleared or looked at here; only the result tells the first add from the
  // repeated one. The parameter count of 9 doesn't keep the first add from succeeding.
  for (int round = 0; round < 2; round++) {
    NewScope();
    auto *p = Push<BtlEffAddPosEffect>(EFFCMD_ADD_POS_EFFECT);
    p->effect = 0;
    p->pos = 1;
    p->parameterCount = 9;
    Pop(p);
    EXPECT_EQ(Result(), round == 0 ? 2u : 1u);
  }
  // TRUE is the answer for an effect that is held, whatever the name suggests. The position comes
  // before the effect in the arguments.
  EXPECT_TRUE(BtlServerFlow_IsPosEffectFree(flow_.get(), 1, 0)) << "the position holds it";
}

TEST_F(EffectCommands, FlagSetsReadOnlyInsideTheirLength) {
  // The length of 3 counts its own byte, leaving 0x81 and 0x01 for ids 0 to 15. Id 7 is the top
  // bit of 0x81 and id 8 the low bit of 0x01. Ids 16 and 23 would fall in the 0xFF, which lies
  // past the length, so they read as off.
  const u8 set[4] = {3, 0x81, 0x01, 0xFF};
  const struct {
    u32 id;
    bool on;
  } rows[] = {{0, true}, {1, false}, {7, true}, {8, true}, {9, false}, {16, false}, {23, false}};
  for (const auto &r : rows) EXPECT_EQ(BattleHandler_IsFlagSet(set, r.id), r.on) << r.id;
}

TEST_F(EffectCommands, SwapsOfPositionsStayInsideOneClient) {
  BattleVren *lead = Lead();
  BattleVren *foe = Foe();
  // The two creatures go into different parties, so a swap of ids 0 and 12 would cross from one
  // client to another.
  AddBattleVrenToParty(&work_->serverCon.parties[0], lead);
  AddBattleVrenToParty(&work_->serverCon.parties[1], foe);
  auto *s = Push<BtlEffSwapPositions>(EFFCMD_SWAP_POSITIONS);
  s->first = 0;
  s->second = 12;
  Pop(s);
  EXPECT_EQ(Result(), 1u);
  NewScope();
  s = Push<BtlEffSwapPositions>(EFFCMD_SWAP_POSITIONS);
  s->first = 0;
  s->second = 0;
  Pop(s);
  EXPECT_EQ(Result(), 1u) << "the same creature";
  // The queue was never cleared in between, so this covers both refused swaps.
  EXPECT_TRUE(Queue().empty());
}

TEST_F(EffectCommands, ChangeHPAddsAndTakesPerIdAndSkipsZero) {
  BattleVren *lead = Lead(30);
  BattleVren *foe = Foe(60);
  auto *c = Push<BtlEffChangeHP>(EFFCMD_CHANGE_HP);
  // Amounts are signed and apply per entry: 30 + 5 = 35 for the lead and 60 - 20 = 40 for the foe.
  // The third entry names the lead again with 0 and is passed over without spoiling the success.
  c->count = 3;
  c->ids[0] = 0;
  c->amounts[0] = 5;
  c->ids[1] = 12;
  c->amounts[1] = -20;
  c->ids[2] = 0;
  c->amounts[2] = 0;
  c->noItemReaction = 1;
  Pop(c);
  EXPECT_EQ(Result(), 2u);
  EXPECT_EQ(HP(lead), 35u);
  EXPECT_EQ(HP(foe), 40u);
  NewScope();
  c = Push<BtlEffChangeHP>(EFFCMD_CHANGE_HP);
  c->count = 1;
  // The amount is left at zero, so the only entry is skipped and the command as a whole fails.
  c->ids[0] = 0;
  Pop(c);
  EXPECT_EQ(Result(), 1u) << "nothing changed";
}

// Each row fails a precondition: the command changes nothing, queues nothing
// and records its failure.
TEST_F(EffectCommands, AFailedPreconditionQueuesNothing) {
  const struct {
    const char *what;
    std::function<void(EffectCommands *)> run;
  } rows[] = {
      {"damage to a fainted target",
       [](EffectCommands *t) {
         HPZero(t->Foe());
         auto *r = t->Push<BtlEffDamage>(EFFCMD_DAMAGE);
         r->amount = 5;
         r->target = 12;
         t->Pop(r);
       }},
      {"damage to a creature in the air when that fails it",
       [](EffectCommands *t) {
         BattleVren_SetConditionFlag(t->Foe(), CONDFLAG_IN_AIR);
         // The pop-up flag is set on purpose here and in several other rows: the empty queue then
         // also shows that the check comes before the pop-up.
         auto *r = t->Push<BtlEffDamage>(EFFCMD_DAMAGE, 0, EFFCMD_FLAG_POPUP);
         r->amount = 5;
         r->target = 12;
         r->options = 1;
         t->Pop(r);
       }},
      {"PP to a full slot",
       [](EffectCommands *t) {
         t->Lead();
         // The slot is left at 0, and a newly added creature has its PP full.
         auto *r = t->Push<BtlEffPP>(EFFCMD_RECOVER_PP);
         r->amount = 5;
         r->target = 0;
         t->Pop(r);
       }},
      {"a type change of a fainted creature",
       [](EffectCommands *t) {
         HPZero(t->Lead());
         auto *r = t->Push<BtlEffChangeType>(EFFCMD_CHANGE_TYPE);
         r->typePair = 0x0A0A;
         r->target = 0;
         t->Pop(r);
       }},
      {"the form it has",
       [](EffectCommands *t) {
         BattleVren *v = t->Lead();
         auto *r = t->Push<BtlEffChangeForm>(EFFCMD_CHANGE_FORM, 0, EFFCMD_FLAG_POPUP);
         r->target = 0;
         // Asks for the form the creature reports at this moment, so there is nothing to change.
         r->form = (u8)GetBattleVrenStat(v, BVAL_FORM);
         t->Pop(r);
       }},
      {"an illusion that isn't there",
       [](EffectCommands *t) {
         t->Lead();
         auto *r = t->Push<BtlEffTargetMessage>(EFFCMD_ILLUSION_BREAK);
         r->target = 0;
         t->Pop(r);
       }},
      {"a hidden turn without its flag",
       [](EffectCommands *t) {
         t->Lead();
         auto *r = t->Push<BtlEffHideTurnCancel>(EFFCMD_HIDE_TURN_CANCEL);
         r->target = 0;
         r->flag = CONDFLAG_IN_AIR;
         t->Pop(r);
       }},
      {"the same ability again",
       [](EffectCommands *t) {
         BattleVren *v = t->Lead();
         // Sets the ability directly, without a command, so the record below asks for what is
         // already there.
         ChangeAbility(v, 5);
         auto *r = t->Push<BtlEffChangeAbility>(EFFCMD_CHANGE_ABILITY, 0, EFFCMD_FLAG_POPUP);
         r->ability = 5;
         r->target = 0;
         t->Pop(r);
       }},
      {"a transform from the air",
       [](EffectCommands *t) {
         BattleVren_SetConditionFlag(t->Lead(), CONDFLAG_IN_AIR);
         t->Foe();
         auto *r = t->Push<BtlEffTransform>(EFFCMD_TRANSFORM, 0, EFFCMD_FLAG_POPUP);
         // The foe, id 12, is the one to copy. The user is creature 0, and its being in the air is
         // what fails the command.
         r->model = 12;
         t->Pop(r);
       }},
      {"an item shown for a user off the field",
       [](EffectCommands *t) {
         t->Bench(1);
         // Two commands share this row. The result checked afterwards is the one left by the
         // second, but the empty queue speaks for both.
         t->Pop(t->Push<BtlEffMessage>(EFFCMD_USE_ITEM_ANIMATION, 1));
         t->Pop(t->Push<BtlEffMessage>(EFFCMD_ABILITY_POPUP_ADD, 1));
       }},
      {"a switch once the turn's outcome is set",
       [](EffectCommands *t) {
         t->Lead();
         t->Outcome(FLOW_RESULT_ESCAPED);
         auto *r = t->Push<BtlEffSwitch>(EFFCMD_SWITCH);
         r->leaving = 0;
         t->Pop(r);
       }},
      {"a faint of the fainted",
       [](EffectCommands *t) {
         HPZero(t->Lead());
         auto *r = t->Push<BtlEffFaint>(EFFCMD_FAINT);
         r->target = 0;
         // The message is filled in so that a faint wrongly carried out would leave something in
         // the queue.
         Msg(r->message, 1, 100, 0);
         t->Pop(r);
       }},
      {"an item no temporary handler can carry",
       [](EffectCommands *t) {
         t->Lead();
         auto *r = t->Push<BtlEffForceUseItem>(EFFCMD_FORCE_USE_ITEM);
         r->target = 0;
         r->item = 150;
         t->Pop(r);
       }},
      {"a type change of species 493",
       [](EffectCommands *t) {
         // The same record succeeds on species 1 in a later test, so the species alone makes the
         // difference.
         t->Species(493);
         auto *r = t->Push<BtlEffChangeType>(EFFCMD_CHANGE_TYPE);
         r->typePair = 0x0A0A;
         r->target = 0;
         t->Pop(r);
       }},
      {"stages of a fainted creature",
       [](EffectCommands *t) {
         HPZero(t->Lead());
         auto *r = t->Push<BtlEffSetStatStages>(EFFCMD_SET_STAT_STAGES);
         r->target = 0;
         t->Pop(r);
       }},
  };
  for (const auto &r : rows) {
    // Every row starts from a fresh battle, scope and frame, as SetUp leaves them. The flow result
    // is cleared too, since one row sets it and would otherwise make later commands fail.
    Fresh();
    NewScope();
    BtlServerFlow_SetFrame(flow_.get(), 0, TRUE);
    flow_->flowResult = 0;
    r.run(this);
    EXPECT_EQ(Result(), 1u) << r.what;
    EXPECT_TRUE(Queue().empty()) << r.what;
  }
}

TEST_F(EffectCommands, AnAbilityChangeShowsBothWindowsAroundIt) {
  Lead();
  BattleVren *foe = Foe();
  ChangeAbility(foe, 5);
  auto *r = Push<BtlEffChangeAbility>(EFFCMD_CHANGE_ABILITY, 0, EFFCMD_FLAG_POPUP);
  r->ability = 9;
  r->target = 12;
  Pop(r);
  EXPECT_EQ(Result(), 2u);
  EXPECT_EQ(RawBattleVrenStat(foe, BVAL_ABILITY_RAW), 9u);
  // Creature 0's pop-up stays open around everything. Inside it, the target's window shows the new
  // ability, the server's change is passed on, and the target's window closes before the user's.
  EXPECT_EQ(Queue(), Expect([](BtlServerCmdQueue *q) {
              BtlServerCmdQueue_Put(q, SC_ABILITY_POPUP_IN, 0);
              BtlServerCmdQueue_Put(q, SC_CHANGE_ABILITY, 12, 9);
              BtlServerCmdQueue_Put(q, SC_OP_CHANGE_ABILITY, 12, 9);
              BtlServerCmdQueue_Put(q, SC_ABILITY_POPUP_OUT, 12);
              BtlServerCmdQueue_Put(q, SC_ABILITY_POPUP_OUT, 0);
            }));
}

// Four commands run in one scope with the queue never cleared, so the expected queue at the end
// holds them all in order.
TEST_F(EffectCommands, CreatureCommandsChangeTheServerCopyAndTellTheClients) {
  BattleVren *v = Lead();
  auto *type = Push<BtlEffChangeType>(EFFCMD_CHANGE_TYPE);
  type->typePair = 0x0A0A;  // water alone
  type->target = 0;
  Pop(type);
  EXPECT_EQ(GetVoskType(v), 0x0A0A);
  auto *move = Push<BtlEffUpdateMove>(EFFCMD_UPDATE_MOVE);
  move->target = 0;
  move->slot = 1;
  move->ppCap = 5;
  move->move = 281;
  Pop(move);
  EXPECT_EQ(MoveGetID(v, 1), 281);
  EXPECT_EQ(GetMovePP(v, 1), 5u);
  auto *stages = Push<BtlEffSetStatStages>(EFFCMD_SET_STAT_STAGES);
  stages->target = 0;
  // Stages 3 to 9 go into entries 0 to 6, which are read back as stats 1 to 7: entry 0 is stat 1
  // at 3, entry 6 is stat 7 at 9.
  for (u32 i = 0; i < 7; i++) stages->stages[i] = (u8)(i + 3);
  Pop(stages);
  EXPECT_EQ(GetBattleVrenStat(v, 1), 3);
  EXPECT_EQ(GetBattleVrenStat(v, 7), 9);
  auto *reset = Push<BtlEffResetStatStages>(EFFCMD_RESET_STAT_STAGES);
  reset->count = 1;
  reset->ids[0] = 0;
  Pop(reset);
  EXPECT_EQ(GetBattleVrenStat(v, 7), 6) << "neutral";
  EXPECT_EQ(Queue(), Expect([](BtlServerCmdQueue *q) {
              BtlServerCmdQueue_Put(q, SC_OP_CHANGE_TYPE, 0, 0x0A0A);
              // Both bytes of the pair are 10, and the message names that single type as its
              // second argument.
              BtlServerCmdQueue_PutMsg(q, SC_MSG_SET, 896, 0u, 10u, (u32)BTL_MSG_END);
              BtlServerCmdQueue_Put(q, SC_OP_UPDATE_MOVE, 0, 1, 5, 0, 281);
              BtlServerCmdQueue_Put(q, SC_OP_SET_STAT_STAGES, 0, 3, 4, 5, 6, 7, 8, 9);
              BtlServerCmdQueue_Put(q, SC_OP_RESET_STAT_STAGES, 0);
            }));
}

TEST_F(EffectCommands, AReviveClearsTheFaintMarkSoALaterFaintCounts) {
  BattleVren *v = Lead();
  HPZero(v);
  // Marks creature 0's faint as already dealt with. If the revive left this set, its next faint
  // would be taken for the old one.
  flow_->faintHandled[0] = 1;
  auto *r = Push<BtlEffRevive>(EFFCMD_REVIVE);
  r->target = 0;
  r->hp = 25;
  Pop(r);
  EXPECT_EQ(Result(), 2u);
  EXPECT_EQ(HP(v), 25u);
  EXPECT_EQ(flow_->faintHandled[0], 0);
  // A revive queues the HP change alone, without the effect and gauge commands of an ordinary
  // heal.
  EXPECT_EQ(Commands(), (std::vector<u32>{SC_OP_ADD_HP}));
}

TEST_F(EffectCommands, GravityGroundsTheLiftedWithOneMessageEach) {
  BattleVren *lifted = Add(0, 0, 612, 20, {60, 20, 20, 20, 20, 10}, 60);
  Add(12, 1, 612, 20, {60, 20, 20, 20, 20, 10}, 60);
  SetMoveCondition(lifted, COND_MAGNET_RISE, MakeConditionPermanent());
  // Pushes and runs in one step, since this command has no fields to fill, and no creature is its
  // user.
  BattleHandler_PushRun(flow_.get(), EFFCMD_GRAVITY_CHECK, BTL_VREN_NONE);
  EXPECT_EQ(Result(), 2u);
  EXPECT_FALSE(CheckCondition(lifted, COND_MAGNET_RISE));
  BtlServerCmdQueue one;
  Clear(one);
  BtlServerCmdQueue_PutMsg(&one, SC_MSG_SET, 1083, 0u, (u32)BTL_MSG_END);
  const std::vector<u8> q = Queue(), m = Bytes(one);
  // Stops here if the queue is too short, because the comparison below counts back from its end.
  ASSERT_GE(q.size(), m.size());
  EXPECT_TRUE(std::equal(m.begin(), m.end(), q.end() - (long)m.size())) << "the grounded creature's message last";
  u32 messages = 0;
  for (u32 id : Commands()) messages += id == SC_MSG_SET;
  // Both creatures are of species 612, but only the lead had a condition lifting it.
  EXPECT_EQ(messages, 1u) << "the grounded foe gets none";
}

TEST_F(EffectCommands, AnEffectAtAPositionCanHideTheWindowFirst) {
  Lead();
  auto *r = Push<BtlEffEffectAtPos>(EFFCMD_EFFECT_AT_POS);
  r->effect = 600;
  r->from = 0;
  r->to = 6;
  r->hideWindowFirst = 1;
  Pop(r);
  // The order matters: the window has to be gone before the effect starts.
  EXPECT_EQ(Commands(), (std::vector<u32>{SC_HIDE_MSG_WINDOW, SC_EFFECT_BY_POS}));
}

// The item moves from held to consumed, which is what the later give can then wipe. The three
// parts share a scope, and none of them depends on the result before it.
TEST_F(EffectCommands, ItemsAreConsumedGivenAndForgotten) {
  BattleVren *lead = Lead();
  BattleVren *foe = Foe();
  SetItem(lead, 150);
  auto *c = Push<BtlEffConsumeItem>(EFFCMD_CONSUME_ITEM);
  Pop(c);
  EXPECT_EQ(Result(), 2u);
  EXPECT_EQ(GetBattleVrenHeldItem(lead), 0);
  EXPECT_EQ(GetConsumedItem(lead), 150);
  std::vector<u32> ids = Commands();
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids.front(), (u32)SC_USE_HELD_ITEM) << "shown unless silent";
  EXPECT_NE(std::find(ids.begin(), ids.end(), (u32)SC_OP_CONSUME_ITEM), ids.end());

  Clear(*queue_);
  auto *give = Push<BtlEffSetItem>(EFFCMD_SET_ITEM);
  give->item = 151;
  give->target = 12;
  give->clearOtherConsumed = 1;
  // The record touches two creatures: 12 receives item 151, and creature 0 loses the memory of the
  // 150 it consumed above.
  give->other = 0;
  Pop(give);
  EXPECT_EQ(Result(), 2u);
  EXPECT_EQ(GetBattleVrenHeldItem(foe), 151);
  EXPECT_EQ(GetConsumedItem(lead), 0) << "the other creature's consumed item forgotten";
  ids = Commands();
  EXPECT_NE(std::find(ids.begin(), ids.end(), (u32)SC_OP_SET_ITEM), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), (u32)SC_OP_CLEAR_CONSUMED_ITEM), ids.end());

  Clear(*queue_);
  SetItem(foe, 152);
  auto *silent = Push<BtlEffConsumeItem>(EFFCMD_CONSUME_ITEM, 12);
  // Drops only the showing of the item: it is still used up and remembered as consumed.
  silent->silent = 1;
  Pop(silent);
  ids = Commands();
  EXPECT_EQ(std::find(ids.begin(), ids.end(), (u32)SC_USE_HELD_ITEM), ids.end()) << "silent";
  EXPECT_EQ(GetConsumedItem(foe), 152);
}

TEST_F(EffectCommands, AnItemsHealNamesTheItemWhenItsRecordHasNoMessage) {
  BattleVren *v = Lead(30);
  // Opens a scope in which commands run on behalf of item 150. The heal record has no message of
  // its own, so the item's number has to come from here.
  const u32 saved = PushStateUseItem(&flow_->handlerState, 150);
  auto *heal = Push<BtlEffRecoverHP>(EFFCMD_RECOVER_HP);
  heal->amount = 10;
  heal->target = 0;
  Pop(heal);
  EXPECT_EQ(Result(), 2u);
  // The result is read before this, because it belongs to the scope being closed.
  PopState(&flow_->handlerState, saved);
  EXPECT_EQ(HP(v), 40u);
  BtlServerCmdQueue m;
  Clear(m);
  // Message 908 takes the creature and then the item. It is compared with the end of the queue,
  // since the heal's own commands come before it.
  BtlServerCmdQueue_PutMsg(&m, SC_MSG_SET, 908, 0u, 150u, (u32)BTL_MSG_END);
  const std::vector<u8> q = Queue(), tailBytes = Bytes(m);
  ASSERT_GE(q.size(), tailBytes.size());
  EXPECT_TRUE(std::equal(tailBytes.begin(), tailBytes.end(), q.end() - (long)tailBytes.size()));
}

// Both targets drop from 6 to 5, and the pop-up must open before the first change and close after
// the last, not once per target.
TEST_F(EffectCommands, AStatChangeOpensThePopupOnceForEveryTarget) {
  BattleVren *lead = Lead();
  BattleVren *foe = Foe();
  auto *s = Push<BtlEffStatChange>(EFFCMD_STAT_CHANGE, 0, EFFCMD_FLAG_POPUP);
  s->stat = 1;
  s->stages = -1;
  s->count = 2;
  s->ids[0] = 12;
  s->ids[1] = 0;
  s->noStandardMessage = 1;
  Pop(s);
  EXPECT_EQ(Result(), 2u);
  EXPECT_EQ(GetBattleVrenStat(foe, 1), 5);
  EXPECT_EQ(GetBattleVrenStat(lead, 1), 5);
  const std::vector<u32> ids = Commands();
  ASSERT_GE(ids.size(), 2u);
  EXPECT_EQ(ids.front(), (u32)SC_ABILITY_POPUP_IN);
  EXPECT_EQ(ids.back(), (u32)SC_ABILITY_POPUP_OUT);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), (u32)SC_ABILITY_POPUP_IN), 1);
}

} // namespace btl_effcmd_test
