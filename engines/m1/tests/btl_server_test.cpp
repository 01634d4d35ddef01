// The battle server's rounds in a local battle and the flow's steps: the
// test answers as the clients through their adapters and keeps the commands
// each one saw; the flow runs each turn over real battlers, from the order
// through the fight's checks, targets and filters to the damage, which the
// battlers' stats and moves decide: a frail foe falls to any hit.
#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "creature_test.h"
#include "m1_test.h"
#include "m1/halox_save.h"
#include "m1/btl_vren.h"
#include "m1/vosk_con.h"
#include "m1/btl_adapter.h"
#include "m1/btl_calc.h"
#include "m1/btl_event.h"
#include "m1/btl_event_id.h"
#include "m1/btl_event_var.h"
#include "m1/btl_main.h"
#include "m1/btl_main_query.h"
#include "m1/btl_rec.h"
#include "m1/btl_server.h"
#include "m1/btl_server_flow.h"
#include "m1/key.h"
#include "m1/player_info.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_btl_battlers {

// Two battlers for each client in the container, on a heap of their own.
class BattlersTest : public m1test::CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    ASSERT_TRUE(QJL_HeapCreateChild(1, kHeap, 0x10000));
  }
  void TearDown() override {
    for (BattleVren *v : made_) BattleVren_Delete(v);
    CreatureTest::TearDown();
  }
  void Battlers(u8 clients) {
    for (BattleVren *v : made_) BattleVren_Delete(v);
    made_.clear();
    creatures_.clear();
    con_ = VoskCon{};
    for (u8 client = 0; client < clients; client++) {
      BattleParty_Clear(&con_.parties[client]);
      for (u8 k = 0; k < 2; k++) {
        creatures_.push_back(Make(species_[client][k], 20));
        const u8 id = (u8)(GetClientBaseVrenID(client) + k);
        BattleVren *v = BattleVren_Create(&creatures_.back(), id, kHeap);
        made_.push_back(v);
        con_.vrens[id] = v;
        AddBattleVrenToParty(&con_.parties[client], v);
      }
    }
  }
  static constexpr HeapID kHeap = 18;
  // Every battler is species 1 at level 20 unless a case picks the one-HP species for a foe.
  static constexpr u32 kFrail = 292;
  u32 species_[4][2] = {{m1kit::kSpeciesPlain, m1kit::kSpeciesPlain}, {m1kit::kSpeciesPlain, m1kit::kSpeciesPlain},
                        {m1kit::kSpeciesPlain, m1kit::kSpeciesPlain}, {m1kit::kSpeciesPlain, m1kit::kSpeciesPlain}};
  VoskCon con_{};
  std::deque<PartyVsk> creatures_;
  std::vector<BattleVren *> made_;
};

} // namespace m1_btl_battlers

namespace m1_btl_server_test {

using Bytes = std::vector<u8>;

class BtlServerTest : public m1_btl_battlers::BattlersTest {
 protected:
  void SetUp() override {
    BattlersTest::SetUp();
    hid_ = QJL_HIDInit(0, 0);
    PressKeys(0);
    setup_ = BtlSetup{};
    main_ = BtlMainModule{};
    main_.setup = &setup_;
    main_.result = BTL_RESULT_UNDECIDED;
    Foes(kFrail, kFrail);
    BtlAdapter_InitSystem(0);
  }
  // The opponents' two battlers (clients 1 and 3); the container is made anew.
  void Foes(u32 lead, u32 bench) {
    species_[1][0] = species_[3][0] = lead;
    species_[1][1] = species_[3][1] = bench;
    Battlers(4);
    con_.owner = &main_;
  }
  // A server of the battle type with local clients 0 and 1, started, each
  // with two battlers at full health.
  BattleServer *Server(u32 type, u32 clients = 2) {
    setup_.competitor = type;
    for (u32 p = 0; p < BTL_POSITIONS; p++) main_.posClient[p] = p < clients ? (u8)p : 4;
    for (BattleVren *v : made_) HPAdd(v, 999);
    if (!benchReady_) HPZero(made_[3]);  // client 1 comes with its lead alone able to battle
    const u8 random[BTL_SERVER_RANDOM_CONTEXT] = {1, 2, 3};
    BattleServer *s = BattleServer_Create(&main_, random, &con_, 0, kHeap);
    for (u8 id = 0; id < clients; id++) {
      adapters_[id] = BtlAdapter_Create(&main_, id, 0, kHeap);
      BattleServer_AttachClient(s, adapters_[id], id, 1);
    }
    BattleServer_Start(s);
    return s;
  }
  // Runs frames until the server reports the end: every client answers the
  // command it sees with the reply `answer` gives (one fight action by default).
  std::string Run(BattleServer *s, u32 clients = 2, int frames = 200) {
    for (int f = 0; f < frames; f++) {
      if (BattleServer_Main(s)) return "end";
      for (u8 id = 0; id < clients; id++) {
        const u8 cmd = BtlAdapter_GetRecvCmd(adapters_[id]);
        if (!cmd) continue;
        seen_[id].push_back(cmd);
        const void *data = nullptr;
        const u16 size = BtlAdapter_GetRecvData(adapters_[id], &data);
        got_[id][cmd] = Bytes((const u8 *)data, (const u8 *)data + size);
        replies_[id] = answer ? answer(id, cmd) : Reply(cmd);
        BtlAdapter_SetReturnData(adapters_[id], replies_[id].data(), (u32)replies_[id].size());
        if (onCommand) onCommand(id, cmd);
      }
    }
    return "still running";
  }
  // A client's usual answer: a replacement sends in party member 1, anything else fights with move 0.
  static Bytes Reply(u8 cmd) {
    BattleAction action = 0;
    if (cmd == BTL_ACMD_SELECT_FAINT_CHANGE || cmd == BTL_ACMD_SELECT_MID_TURN_CHANGE)
      BattleAction_SetChangeParam(&action, 0, 1);
    else
      BattleAction_SetFightParam(&action, 0, 0);
    return Bytes{(u8)action, (u8)(action >> 8), (u8)(action >> 16), (u8)(action >> 24)};
  }
  void Delete(BattleServer *s, u32 clients = 2) {
    BattleServer_Delete(s);
    for (u32 id = 0; id < clients; id++) BtlAdapter_Delete(adapters_[id]);
  }
  BtlSetup setup_{};
  BtlMainModule main_{};
  QJL_HID *hid_ = nullptr;
  BtlAdapter *adapters_[4] = {};
  std::vector<u8> seen_[4];
  std::map<u8, Bytes> got_[4];
  Bytes replies_[4];
  std::function<Bytes(u8, u8)> answer;
  std::function<void(u8, u8)> onCommand;
  bool benchReady_ = false;
};

TEST_F(BtlServerTest, AWildBattleIsWonInOneTurnAndWaitsForTheKey) {
  const u32 before = QJL_HeapGetFreeSize(kHeap);
  BattleServer *s = Server(0);
  EXPECT_EQ(Run(s, 2, 40), "still running");  // the end waits for A or B
  const std::vector<u8> expected = {BTL_ACMD_SETUP_VIEW, BTL_ACMD_RECORD,  BTL_ACMD_SERVER_CMD, BTL_ACMD_SELECT_ACTION,
                                    BTL_ACMD_RECORD,     BTL_ACMD_SERVER_CMD, BTL_ACMD_END_WILD_WIN};
  EXPECT_EQ(seen_[0], expected);
  EXPECT_EQ(seen_[1], expected);
  PressKeys(KEY_A);
  QJL_HIDUpdate(hid_);
  EXPECT_EQ(Run(s, 2, 3), "end");
  EXPECT_EQ(seen_[0].back(), BTL_ACMD_QUIT);
  // The recorded round holds each client's action; the end data the player and the result.
  EXPECT_EQ(got_[0][BTL_ACMD_RECORD], (Bytes{BTL_REC_ROUND_SELECT, MakeHeader(2, 1, 1), 1 + 0 * 32, 1, 0, 0, 0,
                                             1 + 1 * 32, 1, 0, 0, 0}));
  EXPECT_EQ(got_[1][BTL_ACMD_END_WILD_WIN], (Bytes{0, 0, 1, 0}));
  // The turn: both battlers' recharge flags cleared, the player's fight marked, its animation, the
  // frail foe's HP lowered with the hit's effect and record, its faint, then the victory music.
  EXPECT_EQ(got_[0][BTL_ACMD_SERVER_CMD],
            (Bytes{26, 26, 89, 95, 48, 1, 51, 45, BTL_SC_SET_MSG, 57, 44, 35, 25, BTL_SC_VICTORY_BGM}));
  EXPECT_EQ(got_[1][BTL_ACMD_QUIT].size(), 8u);
  EXPECT_EQ(main_.result, 1u);
  EXPECT_EQ(ClientActions_GetCount(&s->actions, 1), 1);
  Delete(s);
  EXPECT_EQ(QJL_HeapGetFreeSize(kHeap), before);
}

TEST_F(BtlServerTest, AWildTurnWithoutFaintsEndsAndTheNextIsChosen) {
  // Equal foes at full health: one hit each leaves both standing; the second turn the faster lead escapes.
  Foes(m1kit::kSpeciesPlain, m1kit::kSpeciesPlain);
  setup_.playback = 1;
  std::vector<Bytes> turns;
  onCommand = [&](u8 id, u8 cmd) {
    if (id != 0) return;
    made_[0]->speed = 200;  // once on the field: the player acts first
    if (cmd == BTL_ACMD_SERVER_CMD) turns.push_back(got_[0][cmd]);
  };
  BattleAction escape = 0;
  BattleAction_SetEscape(&escape);
  answer = [&](u8 id, u8 cmd) {
    if (id == 0 && cmd == BTL_ACMD_SELECT_ACTION && turns.size() == 2) return Bytes{(u8)escape, 0, 0, 0};
    return Reply(cmd);
  };
  BattleServer *s = Server(0);
  EXPECT_EQ(Run(s), "end");
  const std::vector<u8> expected = {BTL_ACMD_SETUP_VIEW, BTL_ACMD_RECORD,        BTL_ACMD_SERVER_CMD,
                                    BTL_ACMD_SELECT_ACTION, BTL_ACMD_RECORD,     BTL_ACMD_SERVER_CMD,
                                    BTL_ACMD_SELECT_ACTION, BTL_ACMD_RECORD,     BTL_ACMD_SERVER_CMD,
                                    BTL_ACMD_QUIT};
  EXPECT_EQ(seen_[0], expected);
  ASSERT_EQ(turns.size(), 3u);
  // The first turn: both fights with their move messages, animations and hits (HP, effect, record),
  // then its end: its start and each battler on the field.
  EXPECT_EQ(turns[1], (Bytes{26, 26, 89, 95, 48, 1, 51, 45, 25, 89, 95, 48, 1, 51, 45, 25, BTL_SC_TURN_END_START,
                             BTL_SC_TURN_END_VREN, BTL_SC_TURN_END_VREN}));
  // The escape ends the second turn at once, without its end.
  EXPECT_EQ(turns[2], (Bytes{26, 26, 92}));
  EXPECT_EQ(s->flow->turnCount, 1u);
  for (u32 i : {0u, 2u}) {
    EXPECT_GT(GetBattleVrenStat(made_[i], BVP_HP), 0);
    EXPECT_LT(GetBattleVrenStat(made_[i], BVP_HP), GetBattleVrenStat(made_[i], BVP_MAX_HP));
  }
  Delete(s);
}

TEST_F(BtlServerTest, TheOrderRunsByClassPriorityAndSpeed) {
  Foes(m1kit::kSpeciesPlain, m1kit::kSpeciesPlain);
  for (u32 p = 0; p < BTL_POSITIONS; p++) main_.posClient[p] = p < 2 ? (u8)p : 4;
  BtlServerCmdQueue queue{};
  BtlServerFlow *flow = BtlServerFlow_Create(nullptr, &main_, &con_, &queue, 0, kHeap);
  made_[0]->speed = 50;  // client 0's first
  made_[2]->speed = 80;  // client 1's first
  setup_.competitor = 1;
  BattleAction fight = 0, change = 0, escape = 0;
  BattleAction_SetFightParam(&fight, 1, 1);
  BattleAction_SetChangeParam(&change, 0, 1);
  BattleAction_SetEscape(&escape);
  struct Case {
    BattleAction a0, a1;
    u8 n, first;
    u32 firstClass;
  } cases[] = {
      {fight, fight, 2, 1, 0},               // the faster fights first
      {change, fight, 2, 0, 3},              // a switch before any fight
      {escape, fight, 2, 0, 4},              // the player's escape before everything
      {0, fight, 2, 0, 4},                   // no action: class 4, speed 0
      {BTL_ACTION_CHANGE_DEPLETE, fight, 1, 1, 0},  // no member left: the client's actions end
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.a0);
    BtlClientActions r{};
    r.actions[0][0] = c.a0;
    r.actions[0][1] = fight;
    r.actions[1][0] = c.a1;
    r.counts[0] = c.a0 == BTL_ACTION_CHANGE_DEPLETE ? 2 : 1;
    r.counts[1] = 1;
    ASSERT_EQ(ActionOrder_Build(flow, &r, flow->actionOrder, BTL_ACTION_ORDER_MAX), c.n);
    EXPECT_EQ(flow->actionOrder[0].clientID, c.first);
    EXPECT_EQ(flow->actionOrder[0].key >> 23, c.firstClass);
    EXPECT_EQ(flow->actionOrder[0].vren, c.first ? made_[2] : made_[0]);
    if (c.n == 2 && c.a0 == 0) {
      EXPECT_EQ(flow->actionOrder[0].key, ActionOrder_MakeKey(0, 1, 0, 4));
    }
    if (c.n == 2 && c.a0 == fight) {
      EXPECT_EQ(flow->actionOrder[1].key & 0x3FFF, 50u);
    }
  }
  // The opponent's escape.
  BtlClientActions r{};
  r.actions[0][0] = fight;
  r.actions[1][0] = escape;
  r.counts[0] = r.counts[1] = 1;
  for (u32 type : {1u, 0u}) {
    setup_.competitor = type;
    ActionOrder_Build(flow, &r, flow->actionOrder, BTL_ACTION_ORDER_MAX);
    // First as class 4; in a wild battle class 0, after the fight's move priority.
    EXPECT_EQ(flow->actionOrder[type ? 0 : 1].clientID, 1);
    EXPECT_EQ(flow->actionOrder[type ? 0 : 1].key >> 23, type ? 4u : 0u);
  }
  // An entry runs once, in a frame of its own; a fainted battler does not act.
  r.actions[1][0] = fight;
  ASSERT_EQ(ActionOrder_Build(flow, &r, flow->actionOrder, BTL_ACTION_ORDER_MAX), 2);
  HPZero(made_[0]);
  BtlServerCmdQueue_Init(&queue);
  EXPECT_EQ(ActionOrder_Proc(flow, &flow->actionOrder[0]), BTL_ACTION_FIGHT);
  EXPECT_EQ(ActionOrder_Proc(flow, &flow->actionOrder[0]), 0u);
  EXPECT_EQ(ActionOrder_Proc(flow, &flow->actionOrder[1]), BTL_ACTION_FIGHT);
  EXPECT_EQ(Bytes(queue.buffer, queue.buffer + queue.size), (Bytes{89, 95, 90, 25}));  // client 1's fight alone, at a fainted foe
  EXPECT_EQ(flow->frameIndex, 0u);
  EXPECT_EQ(ActionOrder_MakeKey(0xFFFF, 9, 0x7F, 9), ActionOrder_MakeKey(0x3FFF, 1, 0x3F, 1));
  EXPECT_EQ(fixed_round(100, 6144), 150u);
  EXPECT_EQ(fixed_round(1, 2048), 0u);
  EXPECT_EQ(fixed_round(1, 2049), 1u);
  BtlServerFlow_Delete(flow);
}

TEST_F(BtlServerTest, FramesBattlersAndTheDecidedCheck) {
  for (u32 p = 0; p < BTL_POSITIONS; p++) main_.posClient[p] = p < 2 ? (u8)p : 4;
  BtlServerCmdQueue queue{};
  BtlServerFlow *flow = BtlServerFlow_Create(nullptr, &main_, &con_, &queue, 1, kHeap);
  EXPECT_EQ(flow->caughtPos, BTL_FLOW_NO_POS);
  EXPECT_EQ(flow->silentFaintVren, BTL_FLOW_NO_VREN);
  EXPECT_EQ(ServerControl_GetChosenSlot(flow), BTL_FLOW_NO_POS);
  EXPECT_EQ(BtlServerFlow_GetClientIDList(flow)->ids[0], 4);
  EXPECT_EQ(GetBattleVren(flow, 12), made_[2]);
  EXPECT_EQ(GetBattleVren(flow, 24), nullptr);

  // A nested frame starts clean; returning restores the outer target and frame flags only.
  flow->targetPos = 2;
  flow->flags = BTL_FLOW_FLAG_HANDLER_ONCE | BTL_FLOW_FLAG_VICTORY_BGM;
  BtlServerFlow_PushFrame(flow);
  EXPECT_EQ(flow->targetPos, BTL_FLOW_NO_POS);
  EXPECT_EQ(flow->flags, BTL_FLOW_FLAG_VICTORY_BGM);
  flow->targetPos = 4;
  flow->flags |= BTL_FLOW_FLAG_TARGET_DROPPED | BTL_FLOW_FLAG_ESCAPE_MSG;
  BtlServerFlow_PopFrame(flow);
  EXPECT_EQ(flow->targetPos, 2);
  EXPECT_EQ(flow->flags, BTL_FLOW_FLAG_HANDLER_ONCE | BTL_FLOW_FLAG_VICTORY_BGM | BTL_FLOW_FLAG_ESCAPE_MSG);
  for (int i = 0; i < 10; i++) BtlServerFlow_PushFrame(flow);
  EXPECT_EQ(flow->frameIndex, BTL_FLOW_FRAMES - 1);
  for (int i = 0; i < 10; i++) BtlServerFlow_PopFrame(flow);
  EXPECT_EQ(flow->frameIndex, 0u);
  EXPECT_EQ(flow->frame, &flow->frames[0]);

  // The battlers on the field that stand: one per client in a single, two in a double.
  auto walk = [&] {
    std::vector<u8> ids;
    BtlFlowVrenIter it;
    BattleVren *v;
    for (BtlFlowVrenIter_Init(&it, flow); BtlFlowVrenIter_Next(&it, flow, &v);) ids.push_back(GetVrenID(v));
    return ids;
  };
  EXPECT_EQ(walk(), (std::vector<u8>{0, 12}));
  HPZero(made_[2]);  // client 1's first
  EXPECT_EQ(walk(), (std::vector<u8>{0}));
  EXPECT_FALSE(ServerControl_CheckMatchup(flow));
  setup_.rule = BTL_RULE_DOUBLE;
  EXPECT_EQ(walk(), (std::vector<u8>{0, 1, 13}));
  HPZero(made_[3]);
  EXPECT_TRUE(ServerControl_CheckMatchup(flow));
  EXPECT_TRUE(ServerControl_PlayerSideHasVrens(flow));

  // Bag mode 1 gives each client its position count.
  EXPECT_TRUE(ServerControl_RunBagModeSetup(flow));
  EXPECT_EQ(Bytes(queue.buffer, queue.buffer + queue.size), (Bytes{BTL_SC_POS_COUNT, BTL_SC_POS_COUNT}));

  // The turn counter stops at its maximum.
  setup_.rule = BTL_RULE_SINGLE;
  HPAdd(made_[2], 999);
  flow->turnCount = BTL_FLOW_TURN_MAX - 1;
  BtlServerCmdQueue_Init(&queue);
  EXPECT_FALSE(ServerControl_TurnCheck(flow));
  EXPECT_FALSE(ServerControl_TurnCheck(flow));
  EXPECT_EQ(flow->turnCount, BTL_FLOW_TURN_MAX);
  EXPECT_EQ(flow->turnCheckStep, 0);
  EXPECT_EQ(queue.size, 6u);  // each end: its start and two battlers
  BtlServerFlow_Delete(flow);
}

TEST_F(BtlServerTest, EachBattleTypeEndsWithItsCommand) {
  struct Case {
    u32 type, result;
    std::vector<u8> tail;
  } cases[] = {
      // Type 4 ends after the view is set up, without a turn.
      {4, 2, {BTL_ACMD_SETUP_VIEW, BTL_ACMD_QUIT}},
      {0, 0, {BTL_ACMD_END_WILD_LOSE, BTL_ACMD_QUIT}},
      {1, 1, {BTL_ACMD_END_TRAINER, BTL_ACMD_QUIT}},
      {2, 1, {BTL_ACMD_END_FACILITY, BTL_ACMD_QUIT}},
      {3, 0, {BTL_ACMD_END_COMM, BTL_ACMD_QUIT}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    for (auto &s : seen_) s.clear();
    main_.result = c.result;
    setup_.playback = 1;  // a playback does not wait for the player
    BattleServer *s = Server(c.type);
    EXPECT_EQ(Run(s), "end");
    ASSERT_GE(seen_[0].size(), 2u);
    EXPECT_EQ(std::vector<u8>(seen_[0].end() - 2, seen_[0].end()), c.tail);
    if (c.type == 4) {
      EXPECT_EQ(seen_[0].size(), 2u);
    }
    Delete(s);
  }
}

TEST_F(BtlServerTest, AWildEscapeTakesAsManyTurnsAsTheSeededDrawsSay) {
  Foes(m1kit::kSpeciesPlain, m1kit::kSpeciesPlain);
  setup_.playback = 1;
  BattleAction escape = 0;
  BattleAction_SetEscape(&escape);
  answer = [&](u8 id, u8 cmd) {
    if (id != 0 || cmd != BTL_ACMD_SELECT_ACTION) return Reply(cmd);
    return Bytes{(u8)escape, 0, 0, 0};
  };
  std::vector<Bytes> turns;
  onCommand = [&](u8 id, u8 cmd) {
    if (id == 0 && cmd == BTL_ACMD_SERVER_CMD) turns.push_back(got_[0][cmd]);
  };
  // Equal speeds: the start's member-in order takes one coin toss; then each turn the escape draws below 256
  // against 128 + 30 per failed attempt, and after a failure the wild opponent's hit check draws below 100.
  const u8 random[BTL_SERVER_RANDOM_CONTEXT] = {1, 2, 3};
  BtlCalc_ResetRand(random);
  BattleRandom(2);
  u32 failures = 0;
  while (BattleRandom(256) >= 128 + 30 * failures) {
    BattleRandom(100);  // the foe's hit check, then its critical roll and random factor
    BattleRandom(16);
    BattleRandom(16);
    failures++;
  }
  BattleServer *s = Server(0);
  EXPECT_EQ(Run(s), "end");
  ASSERT_EQ(turns.size(), failures + 2);  // the start, each failed turn, the escape
  for (u32 t = 1; t <= failures; t++) EXPECT_EQ(turns[t][2], 90) << "turn " << t;  // "couldn't get away"
  EXPECT_EQ(turns.back(), (Bytes{26, 26, 92}));  // "got away", with its sound; the opponent does not act
  EXPECT_EQ(s->flow->escapeAttempts, failures);
  EXPECT_EQ(s->flow->turnCount, failures);  // the escaping turn ends without its end
  EXPECT_EQ(s->flow->turnCheckStep, 0);
  EXPECT_EQ(got_[0][BTL_ACMD_QUIT], (Bytes{1, 0, 0, 0, 0, 4, 4, 4}));  // the escaped clients
  Delete(s);
}

TEST_F(BtlServerTest, AFaintInAWildSingleAsksWhetherToFlee) {
  // Two frail foes: each falls to the lead's first hit.
  setup_.playback = 1;
  benchReady_ = true;
  answer = [](u8, u8 cmd) { return cmd == BTL_ACMD_ASK_ESCAPE ? Bytes{0} : Reply(cmd); };
  BattleServer *s = Server(0);
  EXPECT_EQ(Run(s), "end");
  const std::vector<u8> expected = {
      BTL_ACMD_SETUP_VIEW, BTL_ACMD_RECORD,     BTL_ACMD_SERVER_CMD, BTL_ACMD_SELECT_ACTION, BTL_ACMD_RECORD,
      BTL_ACMD_SERVER_CMD, BTL_ACMD_ASK_ESCAPE, BTL_ACMD_SELECT_FAINT_CHANGE, BTL_ACMD_RECORD, BTL_ACMD_SERVER_CMD,
      BTL_ACMD_SELECT_ACTION, BTL_ACMD_RECORD,  BTL_ACMD_SERVER_CMD, BTL_ACMD_END_WILD_WIN, BTL_ACMD_QUIT};
  EXPECT_EQ(seen_[0], expected);
  EXPECT_EQ(got_[0][BTL_ACMD_SELECT_FAINT_CHANGE], Bytes{1});  // the fainted opponent's position
  EXPECT_EQ(got_[1][BTL_ACMD_RECORD][0], BTL_REC_ROUND_SELECT);
  Delete(s);

  // Answering yes: the faster lead escapes for sure and the battle ends after its commands.
  for (auto &v : seen_) v.clear();
  answer = [](u8, u8 cmd) { return cmd == BTL_ACMD_ASK_ESCAPE ? Bytes{1} : Reply(cmd); };
  onCommand = [this](u8, u8) { made_[0]->speed = 200; };
  Foes(kFrail, kFrail);  // a new battle
  s = Server(0);
  EXPECT_EQ(Run(s), "end");
  EXPECT_EQ(std::vector<u8>(seen_[0].end() - 3, seen_[0].end()),
            (std::vector<u8>{BTL_ACMD_ASK_ESCAPE, BTL_ACMD_SERVER_CMD, BTL_ACMD_QUIT}));
  Delete(s);
}

// A field handler of the test's own: the first time the foe's lead would be hit, it takes the hit in and
// its trainer is asked to replace it at once (or the turn is to run on without asking).
QZ_MACHBSS u32 gRecallResult;
constexpr u8 kFoeLead = 12;
void RecallBeforeHit(BattleEventItem *, BtlServerFlow *flow, u8, s32 *) {
  if (!gRecallResult || BattleEventVar_GetValue(BTL_VAR_DEFENDER) != kFoeLead) return;
  BattleEventVar_RewriteValue(BTL_VAR_GEN_FLAG, 1);
  if (gRecallResult == BTL_FLOW_MID_TURN_CHANGE) RequestChangeVoskel(flow->server, (u8)GetBattlePos(&flow->posTable, kFoeLead));
  flow->flowResult = gRecallResult;
  gRecallResult = 0;
}
const BattleEventHandlerEntry kRecall[] = {{BTL_EVENT_CHECK_DAMAGE_TO_RECOVER, RecallBeforeHit}};

TEST_F(BtlServerTest, AMidTurnReplacementIsAskedRecordedAndTheTurnGoesOn) {
  setup_.playback = 1;
  gRecallResult = BTL_FLOW_MID_TURN_CHANGE;
  answer = [](u8 id, u8 cmd) {
    BattleAction a = 0;
    if (cmd == BTL_ACMD_SELECT_MID_TURN_CHANGE) BattleAction_SetChangeParam(&a, 0, 2 + id);
    else a = 1;
    Bytes b(4);
    std::memcpy(b.data(), &a, 4);
    return b;
  };
  BattleServer *s = Server(1);
  RequestChangeVoskel(s, 1);
  BattleEventItem *recall = BattleEvent_AddItem(BTL_EVENT_FACTOR_FIELD, 9, 3, 0, 0, kRecall, 1);
  ASSERT_NE(recall, nullptr);
  EXPECT_EQ(Run(s), "end");
  const std::vector<u8> expected = {
      BTL_ACMD_SETUP_VIEW, BTL_ACMD_RECORD,     BTL_ACMD_SERVER_CMD,    BTL_ACMD_SELECT_ACTION,
      BTL_ACMD_RECORD,     BTL_ACMD_SERVER_CMD, BTL_ACMD_SELECT_MID_TURN_CHANGE, BTL_ACMD_RECORD,
      BTL_ACMD_SERVER_CMD, BTL_ACMD_SELECT_ACTION, BTL_ACMD_RECORD,     BTL_ACMD_SERVER_CMD,
      BTL_ACMD_END_TRAINER, BTL_ACMD_QUIT};
  EXPECT_EQ(seen_[1], expected);
  EXPECT_EQ(got_[0][BTL_ACMD_SELECT_MID_TURN_CHANGE], Bytes{1});
  BattleEventItem_Remove(recall);
  Delete(s);
}

TEST_F(BtlServerTest, AContinuingTurnAndAnOverflowingChunkSkipTheirWaits) {
  setup_.playback = 1;
  setup_.competitor = 1;
  gRecallResult = BTL_FLOW_CONTINUE;
  // Eight actions each: two groups pass the chunk's 60 bytes.
  answer = [](u8, u8 cmd) {
    if (cmd != BTL_ACMD_SELECT_ACTION) return Reply(cmd);
    Bytes eight;
    for (int i = 0; i < 8; i++) {
      const Bytes one = Reply(cmd);
      eight.insert(eight.end(), one.begin(), one.end());
    }
    return eight;
  };
  BattleServer *s = Server(1);
  BattleEventItem *recall = BattleEvent_AddItem(BTL_EVENT_FACTOR_FIELD, 9, 3, 0, 0, kRecall, 1);
  ASSERT_NE(recall, nullptr);
  EXPECT_EQ(Run(s), "end");
  // No chunk after the selection; the turn runs again without asking and,
  // every action done, ends; the next turn ends the battle.
  const std::vector<u8> expected = {BTL_ACMD_SETUP_VIEW,    BTL_ACMD_RECORD,     BTL_ACMD_SERVER_CMD,
                                    BTL_ACMD_SELECT_ACTION, BTL_ACMD_SERVER_CMD, BTL_ACMD_SERVER_CMD,
                                    BTL_ACMD_SELECT_ACTION, BTL_ACMD_SERVER_CMD, BTL_ACMD_END_TRAINER,
                                    BTL_ACMD_QUIT};
  EXPECT_EQ(seen_[0], expected);
  EXPECT_EQ(ClientActions_GetCount(&s->actions, 0), BTL_CLIENT_ACTIONS_MAX);  // a reply keeps three actions
  BattleEventItem_Remove(recall);
  Delete(s);
}

TEST_F(BtlServerTest, ClientSlotsRequestsAndTheVerifyingCopy) {
  BattleServer *s = Server(1, 1);
  BattleServer_AttachCmdCheckClient(s, 2, 1);
  EXPECT_EQ(BattleServer_GetClient(s, 4), nullptr);
  EXPECT_EQ(BattleServer_GetClient(s, 1), nullptr);
  ASSERT_NE(BattleServer_GetClient(s, 2), nullptr);
  EXPECT_EQ(BattleServer_GetClient(s, 2)->adapter, nullptr);
  EXPECT_TRUE(BattleServer_IsClientActive(s, 0));
  EXPECT_FALSE(BattleServer_IsClientActive(s, 9));
  RequestChangeVoskel(s, 3);
  RequestChangeVoskel(s, 1);
  RequestChangeVoskel(s, 3);
  EXPECT_EQ(s->changeCount, 2);
  BattleServer_ClearChangeRequests(s);
  EXPECT_EQ(s->changeCount, 0);

  // A received chunk fills the rows; a group longer than a row keeps three, one past the chunk is not read.
  BtlRecTool tool;
  BtlRecTool_Init(&tool, 0);
  const BattleAction two[2] = {11, 12}, five[5] = {21, 22, 23, 24, 25};
  BtlRecTool_AddClientActions(&tool, 0, two, 2);
  BtlRecTool_AddClientActions(&tool, 3, five, 5);
  u32 size = 0;
  const u8 *chunk = BtlRecTool_FinishChunk(&tool, 1, &size);
  Bytes received(chunk, chunk + size);
  BattleServer_ReadRecActions(s, received.data(), size);
  EXPECT_EQ(ClientActions_GetCount(&s->actions, 0), 2);
  EXPECT_EQ(ClientActions_GetAction(&s->actions, 0, 1), 12u);
  EXPECT_EQ(ClientActions_GetCount(&s->actions, 3), 3);
  EXPECT_EQ(ClientActions_GetAction(&s->actions, 3, 2), 23u);
  received[11] = 30;  // client 3's group now claims 30 actions
  BattleServer_ReadRecActions(s, received.data(), size);
  EXPECT_EQ(ClientActions_GetCount(&s->actions, 0), 2);
  EXPECT_EQ(ClientActions_GetCount(&s->actions, 3), 0);

  // The copy's commands against the received ones: its turn computes the same again.
  EXPECT_TRUE(BattleServer_CheckCmdMismatch(s, 1, nullptr, 0));
  const Bytes turn(s->queue.buffer, s->queue.buffer + s->queue.size);
  EXPECT_FALSE(BattleServer_CheckCmdMismatch(s, 1, turn.data(), (u32)turn.size()));
  EXPECT_TRUE(BattleServer_CheckCmdMismatch(s, 4, "abc", 3));
  u8 list[8];
  BattleServer_GetClientIDList(s, list);
  EXPECT_EQ(list[4], 4);
  Delete(s, 1);
}


// ---------------------------------------------------------------- the order's moves, switching and escape

// Trick Room as a field handler: every speed computation reverses.
void ReverseSpeed(BattleEventItem *, BtlServerFlow *, u8, s32 *) {
  BattleEventVar_RewriteValue(BTL_VAR_SPEED_REVERSE_FLAG, 1);
}
const BattleEventHandlerEntry kTrickRoom[] = {{BTL_EVENT_CALC_SPEED, ReverseSpeed}};

// The flow of a single battle between clients 0 and 1, made without a server.
class BtlFlowTest : public BtlServerTest {
 protected:
  void SetUp() override {
    BtlServerTest::SetUp();
    Foes(m1kit::kSpeciesPlain, m1kit::kSpeciesPlain);
    for (u32 p = 0; p < BTL_POSITIONS; p++) main_.posClient[p] = p < 2 ? (u8)p : 4;
    for (BattleVren *v : made_) HPAdd(v, 999);
    flow_ = BtlServerFlow_Create(nullptr, &main_, &con_, &queue_, 0, kHeap);
  }
  void TearDown() override {
    BtlServerFlow_Delete(flow_);
    BtlServerTest::TearDown();
  }
  Bytes Queue() const { return Bytes(queue_.buffer, queue_.buffer + queue_.size); }
  // The order as the battler ids of its entries.
  std::vector<u8> Order() const {
    std::vector<u8> ids;
    for (u32 i = 0; i < flow_->actionCount; i++) ids.push_back(GetVrenID(flow_->actionOrder[i].vren));
    return ids;
  }
  void Entry(u32 i, BattleVren *v, u16 move, u8 done = 0) {
    ActionOrderWork &e = flow_->actionOrder[i];
    e = ActionOrderWork{};
    e.vren = v;
    BattleAction_SetFightParam(&e.action, move, 1);
    e.clientID = (u8)GetClientIDFromVrenID(GetVrenID(v));
    e.done = done;
  }
  BtlServerCmdQueue queue_{};
  BtlServerFlow *flow_ = nullptr;
};

TEST_F(BtlFlowTest, PendingEntriesMoveForwardLastAndOut) {
  enum : u16 { kPursuit = 228 };
  // Battler 0 has acted; then 13, 12 and 1, the last two with the same move.
  Entry(0, made_[0], 10, 1);
  Entry(1, made_[3], 5);
  Entry(2, made_[2], kPursuit);
  Entry(3, made_[1], kPursuit);
  flow_->actionCount = 4;
  EXPECT_EQ(ActionOrder_SearchByMoveID(flow_, kPursuit, 3), &flow_->actionOrder[3]);
  EXPECT_EQ(ActionOrder_SearchByMoveID(flow_, 10, 0), nullptr);  // done entries are not searched
  EXPECT_EQ(ActionOrder_SearchAllyByMove(flow_, kPursuit, 0), &flow_->actionOrder[3]);
  EXPECT_EQ(ActionOrder_SearchAllyByMove(flow_, kPursuit, 13), &flow_->actionOrder[2]);
  HPZero(made_[2]);
  EXPECT_EQ(ActionOrder_SearchAllyByMove(flow_, kPursuit, 13), nullptr);  // fainted
  HPAdd(made_[2], 999);
  EXPECT_EQ(ActionOrder_GetIndex(flow_, &flow_->actionOrder[5]), 4u);
  // Both entries with the move come first among the pending ones, in their order.
  EXPECT_TRUE(ActionOrder_InterruptReserveByMove(flow_, kPursuit));
  EXPECT_EQ(Order(), (std::vector<u8>{0, 12, 1, 13}));
  EXPECT_FALSE(ActionOrder_InterruptReserveByMove(flow_, kPursuit));  // already in front
  EXPECT_TRUE(ActionOrder_SendToLast(flow_, 12));
  EXPECT_EQ(Order(), (std::vector<u8>{0, 1, 13, 12}));
  EXPECT_TRUE(ActionOrder_InterruptReserve(flow_, 12));
  EXPECT_EQ(Order(), (std::vector<u8>{0, 12, 1, 13}));
  // Done entries stay where they are.
  EXPECT_FALSE(ActionOrder_InterruptReserve(flow_, 0));
  EXPECT_FALSE(ActionOrder_SendToLast(flow_, 0));
  ActionOrder_ForceDone(flow_, 13);
  EXPECT_FALSE(ActionOrder_SendToLast(flow_, 13));
  EXPECT_EQ(ActionOrderTool_Interrupt(flow_, &flow_->actionOrder[1], 0), -1);  // first of the pending already
  EXPECT_EQ(ActionOrder_SearchNextByVrenID(flow_, &flow_->actionOrder[1], 12), nullptr);
  EXPECT_EQ(ActionOrder_GetMove(&flow_->actionOrder[1]), kPursuit);
  BattleAction escape = 0;
  BattleAction_SetEscape(&escape);
  EXPECT_EQ(BattleAction_GetMove(escape), 0);
}

TEST_F(BtlFlowTest, EncoreForcesItsMoveAndKeepsAnInterruptFromRunning) {
  BattleVren *v = made_[2];
  const u16 chosen = MoveGetID(v, 0), forced = MoveGetID(v, 1);
  ASSERT_NE(chosen, forced);
  BattleAction fight = 0;
  BattleAction_SetFightParam(&fight, chosen, 0);
  EXPECT_EQ(GetEncoreReplacementMove(v, fight), 0);
  SetMoveCondition(v, 23, MakeConditionParamPermanent(forced));
  EXPECT_EQ(GetEncoreReplacementMove(v, fight), forced);
  BattleAction struggle = 0, same = 0;
  BattleAction_SetFightParam(&struggle, 165, 0);
  BattleAction_SetFightParam(&same, forced, 0);
  EXPECT_EQ(GetEncoreReplacementMove(v, struggle), 0);
  EXPECT_EQ(GetEncoreReplacementMove(v, same), 0);

  // Acting now against a leaving battler: refused under Encore, else run at once against its position.
  Entry(0, made_[0], 10);
  Entry(1, v, chosen);
  flow_->actionCount = 2;
  EXPECT_FALSE(ActionOrder_InterruptProc(flow_, 12, 0));
  EXPECT_FALSE(flow_->actionOrder[1].done);
  CureMoveCondition(v, 23);
  EXPECT_TRUE(ActionOrder_InterruptProc(flow_, 12, 0));
  EXPECT_TRUE(flow_->actionOrder[1].done);
  EXPECT_EQ((flow_->actionOrder[1].action >> 4) & 7, 0u);  // aimed at battler 0's position
  EXPECT_FALSE(ActionOrder_InterruptProc(flow_, 12, 0));   // once only
  EXPECT_FALSE(ActionOrder_InterruptProc(flow_, 6, 0));    // no entry
}

TEST_F(BtlFlowTest, TrickRoomOrdersSpeedsAboveTheOldFieldWidth) {
  BattleAction fight = 0;
  BattleAction_SetFightParam(&fight, 1, 1);
  BtlClientActions r{};
  r.actions[0][0] = r.actions[1][0] = fight;
  r.counts[0] = r.counts[1] = 1;
  made_[0]->speed = 100;
  made_[2]->speed = 2000;
  ASSERT_EQ(ActionOrder_Build(flow_, &r, flow_->actionOrder, BTL_ACTION_ORDER_MAX), 2);
  EXPECT_EQ(flow_->actionOrder[0].vren, made_[2]);
  ASSERT_NE(BattleEvent_AddItem(BTL_EVENT_FACTOR_FIELD, 1, 3, 0, 0, kTrickRoom, 1), nullptr);
  // Reversed: 9900 and 8000; the slower acts first.
  ASSERT_EQ(ActionOrder_Build(flow_, &r, flow_->actionOrder, BTL_ACTION_ORDER_MAX), 2);
  EXPECT_EQ(flow_->actionOrder[0].vren, made_[0]);
  EXPECT_EQ(flow_->actionOrder[0].key & 0x3FFF, 9900u);
  EXPECT_EQ(flow_->actionOrder[1].key & 0x3FFF, 8000u);
  // A playback time-out sorts last whatever its entry held.
  flow_->actionOrder[1].key = 0xFFFFFF;
  BattleAction_SetRecTimeout(&r.actions[0][0]);
  ASSERT_EQ(ActionOrder_Build(flow_, &r, flow_->actionOrder, BTL_ACTION_ORDER_MAX), 2);
  EXPECT_EQ(flow_->actionOrder[1].key, 0u);
  EXPECT_EQ(BattleAction_GetAction(flow_->actionOrder[1].action), BTL_ACTION_REC_TIMEOUT);
}

TEST_F(BtlFlowTest, EscapeOddsGrowWithAttemptsAndAFasterLeadAlwaysRuns) {
  const u8 seed[BTL_SERVER_RANDOM_CONTEXT] = {9, 8, 7};
  BtlCalc_ResetRand(seed);
  const u32 draw = BattleRandom(256);
  struct Case {
    u16 mine, theirs;
    u8 attempts;
    BOOL draws;
  } cases[] = {
      {50, 50, 0, TRUE}, {50, 50, 2, TRUE}, {50, 50, 4, TRUE}, {50, 100, 3, TRUE}, {50, 50, 9, TRUE},
      {51, 50, 0, FALSE},  // faster: no draw
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.mine << " against " << c.theirs << " after " << (int)c.attempts);
    made_[0]->speed = c.mine;
    made_[2]->speed = c.theirs;
    flow_->escapeAttempts = c.attempts;
    flow_->escaped = BtlClientIDList{0, {4, 4, 4, 4}};
    flow_->flags = 0;
    BtlCalc_ResetRand(seed);
    BtlServerCmdQueue_Init(&queue_);
    const u32 chance = (c.mine * 4096u / c.theirs * 128 >> 12) + 30u * c.attempts;
    const BOOL escapes = !c.draws || draw < chance;
    EXPECT_EQ(ServerControl_Escape(flow_, made_[0]), escapes);
    if (escapes) {
      EXPECT_EQ(Queue(), Bytes{92});  // "got away" with its sound
      EXPECT_EQ(flow_->escaped.ids[0], 0);
      EXPECT_EQ(flow_->escapeAttempts, c.attempts);
    } else {
      EXPECT_EQ(Queue(), Bytes{90});
      EXPECT_EQ(flow_->escapeAttempts, c.attempts + 1);
      EXPECT_EQ(flow_->escaped.count, 0u);
    }
    // Without a draw the generator is where it started.
    if (!c.draws) {
      EXPECT_EQ(BattleRandom(256), draw);
    }
  }
  // The count stops at 30; the wild opponent always runs; a second escape shows no second message.
  made_[0]->speed = 1;
  made_[2]->speed = 255;
  flow_->escapeAttempts = 30;
  EXPECT_TRUE(ServerControl_Escape(flow_, made_[0]));
  BtlServerCmdQueue_Init(&queue_);
  EXPECT_TRUE(ServerControl_Escape(flow_, made_[2]));
  EXPECT_EQ(Queue(), Bytes{});
  EXPECT_EQ(flow_->escaped.count, 2u);
  // Without a battler in client 1's first slot the player runs without a draw.
  BattleParty saved = con_.parties[1];
  con_.parties[1].count = 0;
  flow_->flags = 0;
  flow_->escapeAttempts = 0;
  BtlCalc_ResetRand(seed);
  EXPECT_TRUE(ServerControl_Escape(flow_, made_[0]));
  EXPECT_EQ(BattleRandom(256), draw);
  con_.parties[1] = saved;
  // A trainer battle: sure, without messages of its own.
  setup_.competitor = 1;
  flow_->flags = 0;
  BtlServerCmdQueue_Init(&queue_);
  EXPECT_TRUE(ServerControl_Escape(flow_, made_[0]));
  EXPECT_EQ(Queue(), Bytes{});
}

TEST_F(BtlFlowTest, ASwitchActionRecallsSwitchesOutAndFillsTheSlot) {
  // The start puts each front battler in with its member-in pending until the events run.
  BtlServerCmdQueue_Init(&queue_);
  BtlServerFlow_StartBattle(flow_);
  EXPECT_EQ(Queue(), (Bytes{42, 18, 42, 18}));
  EXPECT_EQ(flow_->memberInPending[0], 0);
  EXPECT_EQ(flow_->switchIn.count, 2u);
  BtlServerCmdQueue_Init(&queue_);
  ServerControl_ChangeVoskel(flow_, made_[0], 1);
  // Recall, leave (position, dependent conditions of each battler on the field, field effects, clear),
  // then the switch-in and its fill command.
  EXPECT_EQ(Queue(), (Bytes{59, 60, 44, 44, 35, 32, 42, 18, 61}));
  EXPECT_EQ(GetClientVrenData(&con_, 0, 0), made_[1]);
  EXPECT_EQ(flow_->switchCount[0], 1);
  EXPECT_EQ(flow_->memberInPending[1], 1);
  // A battler that faints during the interrupt neither leaves nor is replaced.
  HPZero(made_[2]);
  BtlServerCmdQueue_Init(&queue_);
  ServerControl_ChangeVoskel(flow_, made_[2], 1);
  EXPECT_EQ(Queue(), Bytes{59});
  EXPECT_EQ(GetClientVrenData(&con_, 1, 0), made_[2]);
  // Curing: a move condition puts 17, a status 16 and, on the field, 53.
  BtlServerCmdQueue_Init(&queue_);
  ServerControl_CureCondition(flow_, made_[1], 0, nullptr);
  SetMoveCondition(made_[1], 23, MakeConditionParamPermanent(7));
  Condition was = 0;
  ServerControl_CureCondition(flow_, made_[1], 23, &was);
  EXPECT_EQ(Condition_GetParam(was), 7);
  ServerControl_CureCondition(flow_, made_[1], 1, nullptr);
  EXPECT_EQ(Queue(), (Bytes{17, 16, 53}));
}

TEST_F(BtlFlowTest, RotationsAndTripleShiftsMoveTheParty) {
  for (u32 direction : {0u, 1u}) {
    BtlServerCmdQueue_Init(&queue_);
    ServerControl_Rotation(flow_, 0, direction);
    EXPECT_EQ(Queue(), Bytes{});
  }
  setup_.rule = BTL_RULE_TRIPLE;
  for (u32 p = 0; p < BTL_POSITIONS; p++) main_.posClient[p] = (u8)(p & 1);
  // A shift from slot 0 to the centre: command 68, the message, and each moved battler's flag.
  BtlServerCmdQueue_Init(&queue_);
  ServerControl_TripleShift(flow_, made_[0]);
  EXPECT_EQ(Queue(), (Bytes{68, BTL_SC_SET_MSG}));
  EXPECT_EQ(GetClientVrenData(&con_, 0, 1), made_[0]);
  EXPECT_TRUE(GetTurnFlag(made_[0], 12));
  BtlServerCmdQueue_Init(&queue_);
  ServerControl_TripleShift(flow_, made_[0]);  // from the centre: nothing
  EXPECT_EQ(Queue(), Bytes{});
  // One battler left on each side, both at the first slot: both move to the centre.
  HPZero(made_[1]);
  HPZero(made_[3]);
  BtlServerCmdQueue_Init(&queue_);
  ServerControl_TripleBattleShiftToCenter(flow_);
  EXPECT_EQ(Queue(), Bytes{});  // client 0's last stands in the centre already
  BattleParty_Swap(&con_.parties[0], 0, 1);
  ServerControl_TripleBattleShiftToCenter(flow_);
  EXPECT_EQ(Queue(), Bytes{80});
  EXPECT_EQ(GetClientVrenData(&con_, 0, 1), made_[0]);
  EXPECT_EQ(GetClientVrenData(&con_, 1, 1), made_[2]);
}


// Handlers that pick battler 13 as the move's target, or draw it to battler 1.
void DecideThirteen(BattleEventItem *, BtlServerFlow *, u8, s32 *) { BattleEventVar_RewriteValue(BTL_VAR_DEFENDER, 13); }
void DrawToOne(BattleEventItem *, BtlServerFlow *, u8, s32 *) { BattleEventVar_RewriteValue(BTL_VAR_DEFENDER, 1); }
const BattleEventHandlerEntry kDecide[] = {{BTL_EVENT_DECIDE_MOVE_TARGET, DecideThirteen}};
const BattleEventHandlerEntry kDraw[] = {{BTL_EVENT_REDIRECT_TARGET, DrawToOne}};

TEST_F(BtlFlowTest, MovesCollectTheirTargetsByStyleAndKind) {
  using Ids = std::vector<u8>;
  auto collect = [&](u32 kind, u32 requested, u32 flags = 0) {
    BtlMoveParam param{};
    param.move = param.chosenMove = 1;
    param.targetKind = kind;
    param.flags = flags;
    BtlVrenSet set{};
    CollectMoveTargets(flow_, made_[0], requested, &param, &set);
    Ids ids;
    for (u32 i = 0; i < BtlVrenSet_GetCount(&set); i++) ids.push_back(GetVrenID(BtlVrenSet_Get(&set, i)));
    return ids;
  };
  struct Case {
    u32 style, kind, requested;
    Ids ids;
  } cases[] = {
      {BTL_RULE_SINGLE, 0, 1, {12}},   {BTL_RULE_SINGLE, 1, 1, {0}},  {BTL_RULE_SINGLE, 8, 1, {0, 12}},
      {BTL_RULE_SINGLE, 13, 1, {}},    {BTL_RULE_SINGLE, 6, 1, {}},   {BTL_RULE_ROTATION, 5, 1, {12}},
      {BTL_RULE_DOUBLE, 0, 3, {13}},   {BTL_RULE_DOUBLE, 1, 2, {1}},  {BTL_RULE_DOUBLE, 2, 1, {1}},
      {BTL_RULE_DOUBLE, 4, 1, {1, 12, 13}}, {BTL_RULE_DOUBLE, 5, 1, {12, 13}}, {BTL_RULE_DOUBLE, 8, 1, {0, 1, 12, 13}},
      {BTL_RULE_DOUBLE, 7, 1, {0}},    {BTL_RULE_DOUBLE, 13, 1, {}},  {BTL_RULE_DOUBLE, 11, 1, {}},
      // Triple, two battlers a client: the edge at 0 reaches 3 (5 stands empty) and its own centre.
      {BTL_RULE_TRIPLE, 5, 3, {13}},   {BTL_RULE_TRIPLE, 4, 3, {13, 1}}, {BTL_RULE_TRIPLE, 0, 4, {}},
      {BTL_RULE_TRIPLE, 8, 3, {0, 1, 12, 13}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " kind " << c.kind);
    setup_.rule = c.style;
    for (u32 p = 0; p < BTL_POSITIONS; p++)
      main_.posClient[p] = c.style == BTL_RULE_SINGLE || c.style == BTL_RULE_ROTATION ? (p < 2 ? (u8)p : 4) : (u8)(p & 1);
    if (c.style == BTL_RULE_DOUBLE) main_.posClient[4] = main_.posClient[5] = 4;
    EXPECT_EQ(collect(c.kind, c.requested), c.ids);
  }
  // A chosen foe that fainted: the other one; both fainted: none.
  setup_.rule = BTL_RULE_DOUBLE;
  for (u32 p = 0; p < BTL_POSITIONS; p++) main_.posClient[p] = p < 4 ? (u8)(p & 1) : 4;
  EXPECT_EQ(collect(0, 1), Ids{12});
  EXPECT_EQ(flow_->targetPos, 1);
  HPZero(made_[2]);
  EXPECT_EQ(collect(0, 1), Ids{13});
  HPZero(made_[3]);
  EXPECT_EQ(collect(0, 1), Ids{});
  HPAdd(made_[2], 999);
  HPAdd(made_[3], 999);

  // A deciding handler: singles take its choice for kind 0, doubles only for kinds 7 and 13; a reflected move
  // asks nobody.
  ASSERT_NE(BattleEvent_AddItem(BTL_EVENT_FACTOR_FIELD, 1, 3, 0, 0, kDecide, 1), nullptr);
  EXPECT_EQ(collect(0, 1), Ids{12});
  EXPECT_EQ(collect(7, 1), Ids{13});
  EXPECT_EQ(collect(13, 1), Ids{13});
  setup_.rule = BTL_RULE_SINGLE;
  for (u32 p = 0; p < BTL_POSITIONS; p++) main_.posClient[p] = p < 2 ? (u8)p : 4;
  EXPECT_EQ(collect(0, 1), Ids{13});
  EXPECT_EQ(collect(0, 1, BTL_MOVE_PARAM_REFLECTED), Ids{12});
  // A drawing handler takes a double's random move onto battler 1; a single's move is never drawn.
  BattleEvent_Init();
  ASSERT_NE(BattleEvent_AddItem(BTL_EVENT_FACTOR_FIELD, 1, 3, 0, 0, kDraw, 1), nullptr);
  EXPECT_EQ(collect(9, 1), Ids{12});
  setup_.rule = BTL_RULE_DOUBLE;
  for (u32 p = 0; p < BTL_POSITIONS; p++) main_.posClient[p] = p < 4 ? (u8)(p & 1) : 4;
  EXPECT_EQ(collect(9, 1), Ids{1});
  EXPECT_EQ(collect(5, 1), (Ids{12, 13}));

  u32 table[BTL_EFFECTIVENESS_VRENS];
  EffectivenessTable_Init(table);
  EffectivenessTable_Set(table, 13, 2);
  EffectivenessTable_Set(table, 24, 2);
  EXPECT_EQ(EffectivenessTable_Get(table, 13), 2u);
  EXPECT_EQ(EffectivenessTable_GetValue(table, 12), 6u);
  EXPECT_EQ(EffectivenessTable_Get(table, 24), 6u);
}


// ---------------------------------------------------------------- obedience, failure checks and the fight

void PreventSleep(BattleEventItem *, BtlServerFlow *, u8, s32 *) { BattleEventVar_RewriteValue(BTL_VAR_FAIL_FLAG, 1); }
const BattleEventHandlerEntry kNoSleep[] = {{BTL_EVENT_CHECK_SLEEP_PREVENTED, PreventSleep}};
void CallNothing(BattleEventItem *, BtlServerFlow *, u8, s32 *) { BattleEventVar_RewriteValue(BTL_VAR_FAIL_FLAG, 1); }
const BattleEventHandlerEntry kCallFails[] = {{BTL_EVENT_GET_CALLED_MOVE, CallNothing}};
void MakeTypeless(BattleEventItem *, BtlServerFlow *, u8, s32 *) {
  BattleEventVar_RewriteValue(BTL_VAR_MOVE_TYPE, 3);
  BattleEventVar_RewriteValue(BTL_VAR_FLAT_FLAG, 1);
}
const BattleEventHandlerEntry kTypeless[] = {{BTL_EVENT_GET_MOVE_PARAM, MakeTypeless}};

TEST_F(BtlFlowTest, AFarAboveTheBadgeCapObeysSleepsHurtsItselfOrIgnores) {
  PlayerInfo *player = PlayerInfo_Create(kHeap);  // not the creatures' trainer
  main_.playerProfile = player;
  setup_.badges = 1;                                // cap 20
  BattleVren *v = made_[0];
  v->level = 30;
  auto seed = [](u8 n) {
    const u8 context[BTL_SERVER_RANDOM_CONTEXT] = {n, 0x5A, 3};
    BtlCalc_ResetRand(context);
  };
  // By the draws r below 51 and s below 256: r < 20 obeys; else s < 10 sleeps, s < 20 hurts itself, else ignores.
  auto expected = [](u32 r, u32 s, BOOL prevented) -> u32 {
    if (r < 20) return 0;
    if (s < 10 && !prevented) return 2;
    return (u16)(s - 10) < 10 ? 3 : 4;
  };
  std::set<u32> seen;
  for (BOOL prevented : {FALSE, TRUE}) {
    if (prevented) {
      ASSERT_NE(BattleEvent_AddItem(BTL_EVENT_FACTOR_FIELD, 1, 3, 0, 0, kNoSleep, 1), nullptr);
    }
    for (u8 n = 0; n < 200; n++) {
      seed(n);
      const u32 r = BattleRandom(51), s = BattleRandom(256);
      seed(n);
      const u32 got = ServerControl_CheckObedience(flow_, v);
      ASSERT_EQ(got, expected(r, s, prevented)) << "seed " << (int)n << ": r " << r << " s " << s;
      seen.insert(got);
    }
  }
  EXPECT_EQ(seen, (std::set<u32>{0, 2, 3, 4}));
  // Asleep: it ignores the order whenever it does not obey.
  SetMoveCondition(v, 2, SetConditionTurns(3));
  for (u8 n = 0; n < 40; n++) {
    seed(n);
    const u32 r = BattleRandom(51);
    seed(n);
    ASSERT_EQ(ServerControl_CheckObedience(flow_, v), r < 20 ? 0u : 4u);
  }
  CureCondition(v);
  // Always obeys: eight badges, a trainer battle of type 2, the opponent's battler, a level within the cap.
  setup_.badges = 8;
  EXPECT_EQ(ServerControl_CheckObedience(flow_, v), 0u);
  setup_.badges = 1;
  setup_.competitor = 2;
  EXPECT_EQ(ServerControl_CheckObedience(flow_, v), 0u);
  setup_.competitor = 0;
  made_[2]->level = 90;
  EXPECT_EQ(ServerControl_CheckObedience(flow_, made_[2]), 0u);
  v->level = 20;
  EXPECT_EQ(ServerControl_CheckObedience(flow_, v), 0u);
  main_.playerProfile = nullptr;
  QJL_HeapFree(player);
}

TEST_F(BtlFlowTest, FailureChecksReportTheFirstCause) {
  BattleVren *v = made_[0];
  const u16 move = MoveGetID(v, 0), other = MoveGetID(v, 1);
  auto fails = [&](u16 m, BOOL skipPP = FALSE) {
    BtlServerCmdQueue_Init(&queue_);
    return ServerControl_CheckMoveFail(flow_, v, m, skipPP);
  };
  EXPECT_FALSE(fails(move));
  EXPECT_EQ(Queue(), Bytes{});
  // No PP: the move's message and standard message 82; a locked move passes.
  const u32 pp = GetMovePP(v, 0);
  Move_DecrementPP(v, 0, (u8)pp);
  EXPECT_TRUE(fails(move));
  EXPECT_EQ(Queue(), (Bytes{89, 90}));
  EXPECT_FALSE(fails(move, TRUE));
  Move_IncrementPP(v, 0, (u8)pp);
  // Flinched; disabled; Encore on another move (Struggle passes it); the obedience results.
  BattleVren_SetTurnFlag(v, 4);
  EXPECT_TRUE(fails(move));
  EXPECT_EQ(Queue(), Bytes{BTL_SC_SET_MSG});
  BattleVren_ClearTurnFlag(v, 4);
  SetMoveCondition(v, 13, AddTurnCondition(3, move));
  EXPECT_TRUE(fails(move));
  EXPECT_FALSE(fails(other));
  CureMoveCondition(v, 13);
  BattleVren_SetPrevMove(v, 1, TRUE, 0, other, other);
  SetMoveCondition(v, 23, MakeConditionParamPermanent(other));
  EXPECT_TRUE(fails(move));
  EXPECT_EQ(Queue(), Bytes{90});
  EXPECT_FALSE(fails(165));
  EXPECT_FALSE(fails(other));
  CureMoveCondition(v, 23);
  flow_->obedience = 4;
  EXPECT_TRUE(fails(move));
  EXPECT_EQ(Queue(), Bytes{90});
  // Falling asleep instead: the message, the battler shown again, the sleep set with its icon and effect.
  flow_->obedience = 2;
  EXPECT_TRUE(fails(move));
  EXPECT_EQ(Queue(), (Bytes{90, 49, 15, 53, 77}));
  EXPECT_EQ(GetBattleVrenStatus(v), 2u);
  flow_->obedience = 0;
  // Asleep: the move fails with its effect until the battler wakes, then it is used.
  CureCondition(v);
  SetMoveCondition(v, 2, SetConditionTurns(2));
  EXPECT_TRUE(fails(move));
  EXPECT_EQ(Queue(), (Bytes{BTL_SC_SET_MSG, 77}));
  EXPECT_FALSE(fails(move));
  EXPECT_EQ(Queue(), (Bytes{16, 53, BTL_SC_SET_MSG}));  // woke: cured with its message
  // Hurting itself in confusion: message 188, the self-hit lowers its HP.
  flow_->obedience = 3;
  const s32 hp = GetBattleVrenStat(v, BVP_HP);
  EXPECT_TRUE(fails(move));
  EXPECT_LT(GetBattleVrenStat(v, BVP_HP), hp);
  EXPECT_EQ(Queue(), Bytes{90});
  flow_->obedience = 0;
}

TEST_F(BtlFlowTest, AFightTakesPPAnnouncesRecordsAndEndsItsTurnFlags) {
  BattleVren *v = made_[0];
  const u16 move = MoveGetID(v, 0), other = MoveGetID(v, 1);
  const u32 pp = GetMovePP(v, 0);
  auto fight = [&](u16 m) {
    BtlServerCmdQueue_Init(&queue_);
    BattleAction action = 0;
    BattleAction_SetFightParam(&action, m, 1);
    ServerControl_Fight(flow_, v, &action, 0);
    return action;
  };
  fight(move);
  EXPECT_EQ(Queue(), (Bytes{4, 6, 89, 95, 48, 1, 51, 45, 24}));  // the animation before the hit
  EXPECT_EQ(GetMovePP(v, 0), pp - 1);
  EXPECT_EQ(GetPreviousMoveID(v), move);
  EXPECT_TRUE(GetTurnFlag(v, 3));
  EXPECT_EQ(flow_->lastUsedMove, move);
  EXPECT_EQ(flow_->moveRec.entries[0].move, move);
  EXPECT_EQ(flow_->frame->param.moveType, QVL_MoveGetType(move));
  // Locked: no PP, still recorded; charging: no PP, no record, its counter 3 cleared.
  SetMoveCondition(v, 25, MakeConditionPermanent());
  fight(move);
  EXPECT_EQ(Queue(), (Bytes{89, 95, 48, 1, 51, 45, 24}));
  CureMoveCondition(v, 25);
  SetMoveCondition(v, 26, AddTurnCondition(2, move));
  COUNTER_Set(v, 3, 2);
  fight(move);
  EXPECT_EQ(Queue(), (Bytes{89, 95, 48, 1, 51, 45, 37}));
  EXPECT_EQ(GetConditionCount(v, 3), 0);
  CureMoveCondition(v, 26);
  EXPECT_EQ(GetMovePP(v, 0), pp - 1);
  // A failure check stops it before PP and the record.
  BattleVren_SetTurnFlag(v, 4);
  fight(other);
  EXPECT_EQ(Queue(), Bytes{BTL_SC_SET_MSG});
  EXPECT_EQ(GetPreviousMoveID(v), move);
  BattleVren_ClearTurnFlag(v, 4);
  // Encore turns the action into its move.
  SetMoveCondition(v, 23, MakeConditionParamPermanent(other));
  EXPECT_EQ(BattleAction_GetFightMove(fight(move)), other);
  CureMoveCondition(v, 23);
  // A call that finds nothing: the chosen move's message, its PP even when locked, then the failure.
  BattleEventItem *call = BattleEvent_AddItem(BTL_EVENT_FACTOR_FIELD, 1, 3, 0, 0, kCallFails, 1);
  ASSERT_NE(call, nullptr);
  SetMoveCondition(v, 25, MakeConditionPermanent());
  fight(move);
  EXPECT_EQ(Queue(), (Bytes{89, 4, 6, 90, 24}));
  CureMoveCondition(v, 25);
  BattleEventItem_Remove(call);
  // A typeless flag overrides the type a handler set in the same event.
  ASSERT_NE(BattleEvent_AddItem(BTL_EVENT_FACTOR_FIELD, 2, 3, 0, 0, kTypeless, 1), nullptr);
  fight(move);
  EXPECT_EQ(flow_->frame->param.moveType, BTL_MOVE_TYPELESS);
  EXPECT_EQ(BattleVren_GetPrevMoveType(v), BTL_MOVE_TYPELESS);
}

TEST_F(BtlFlowTest, APledgeWaitsForTheAllyThatActsEarliest) {
  setup_.rule = BTL_RULE_DOUBLE;
  for (u32 p = 0; p < BTL_POSITIONS; p++) main_.posClient[p] = p < 4 ? (u8)(p & 1) : 4;
  // Battler 0 uses the first pledge; its ally 1 waits with the second, behind the foe 12.
  Entry(0, made_[0], m1kit::kBattlePledgeMoves[0], 1);
  Entry(1, made_[2], 5);
  Entry(2, made_[1], m1kit::kBattlePledgeMoves[1]);
  flow_->actionCount = 3;
  BattleAction action = flow_->actionOrder[0].action;
  ServerControl_Fight(flow_, made_[0], &action, 0);
  EXPECT_EQ(Order(), (std::vector<u8>{0, 1, 12}));
  EXPECT_TRUE(GetTurnFlag(made_[0], 10));
  u8 partner = 0;
  u16 combo = 0;
  ASSERT_TRUE(BattleVren_GetComboMove(made_[1], &partner, &combo));
  EXPECT_EQ(partner, 0);
  EXPECT_EQ(combo, m1kit::kBattlePledgeMoves[0]);
  EXPECT_EQ(flow_->moveRec.writeIndex, 0u);  // the move ended before its record
  // The partner's own pledge does not wait again.
  BtlServerCmdQueue_Init(&queue_);
  action = flow_->actionOrder[1].action;
  ServerControl_Fight(flow_, made_[1], &action, 0);
  EXPECT_EQ(flow_->moveRec.writeIndex, 1u);
}


// ---------------------------------------------------------------- a move's execution

void AccuracyThirty(BattleEventItem *, BtlServerFlow *, u8, s32 *) { BattleEventVar_RewriteValue(BTL_VAR_MOVE_ACCURACY, 30); }
const BattleEventHandlerEntry kAccuracyThirty[] = {{BTL_EVENT_GET_MOVE_ACCURACY, AccuracyThirty}};
void SkipCharge(BattleEventItem *, BtlServerFlow *, u8, s32 *) { BattleEventVar_RewriteValue(BTL_VAR_GEN_FLAG, 1); }
const BattleEventHandlerEntry kSkipCharge[] = {{BTL_EVENT_CHECK_CHARGE_SKIP, SkipCharge}};

TEST_F(BtlFlowTest, TheHitCheckAppliesTheCombinedStageToTheAccuracy) {
  ASSERT_NE(BattleEvent_AddItem(BTL_EVENT_FACTOR_FIELD, 1, 3, 0, 0, kAccuracyThirty, 1), nullptr);
  BtlMoveParam param{};
  param.move = param.chosenMove = 1;
  BattleVren *a = made_[0], *t = made_[2];
  // Accuracy 30 at stored stages: +6 against -6 clamps to 12 (x4, capped at 100); neutral; evasion +3 (x2/5)
  // unless the target's condition 17 treats it as neutral.
  struct Case {
    s8 accuracy, evasion;
    BOOL miracleEye;
    u32 chance;
  } cases[] = {{12, 0, FALSE, 100}, {6, 6, FALSE, 30}, {6, 9, FALSE, 12}, {6, 9, TRUE, 30}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << (int)c.accuracy << " against " << (int)c.evasion);
    a->stages[BVP_ACCURACY_STAGE - 1] = c.accuracy;
    t->stages[BVP_EVASION_STAGE - 1] = c.evasion;
    if (c.miracleEye) SetMoveCondition(t, 17, MakeConditionPermanent());
    else CureMoveCondition(t, 17);
    for (u8 n = 0; n < 30; n++) {
      const u8 context[BTL_SERVER_RANDOM_CONTEXT] = {n, 7, 7};
      BtlCalc_ResetRand(context);
      const u32 r = BattleRandom(100);
      BtlCalc_ResetRand(context);
      ASSERT_EQ(ServerEvent_CheckHit(flow_, a, t, &param), r < c.chance) << "draw " << r;
    }
  }
  // A sure hit draws nothing.
  SetMoveCondition(a, 28, MakeConditionPermanent());
  const u8 context[BTL_SERVER_RANDOM_CONTEXT] = {1, 2, 3};
  BtlCalc_ResetRand(context);
  const u32 first = BattleRandom(100);
  BtlCalc_ResetRand(context);
  EXPECT_TRUE(ServerEvent_CheckHit(flow_, a, t, &param));
  EXPECT_EQ(BattleRandom(100), first);
}

TEST_F(BtlFlowTest, ExecutionDropsWhatTheMoveCannotReachOrAffect) {
  BattleVren *a = made_[0], *foe = made_[2];
  BtlServerFlow_PushFrame(flow_);
  ServerEvent_GetMoveParam(flow_, 1, a, &flow_->frame->param);
  BtlVrenSet set{};
  // A triple battle's foe across the field is out of reach: its message, the dropped flag, no "failed" message.
  setup_.rule = BTL_RULE_TRIPLE;
  for (u32 p = 0; p < BTL_POSITIONS; p++) main_.posClient[p] = (u8)(p & 1);
  EXPECT_TRUE(IsTargetOutOfRange(flow_, a, foe, 1));
  EXPECT_FALSE(IsTargetOutOfRange(flow_, a, made_[3], 1));
  BtlVrenSet_Add(&set, foe);
  EXPECT_FALSE(ServerControl_ExecuteMove(flow_, a, 1, &set));
  EXPECT_EQ(Queue(), (Bytes{95, BTL_SC_SET_MSG}));
  EXPECT_TRUE(flow_->flags & BTL_FLOW_FLAG_TARGET_DROPPED);
  // In a single battle the same foe is hit: the move takes effect, the damage fills its own animation slot and
  // the record entry succeeds.
  setup_.rule = BTL_RULE_SINGLE;
  for (u32 p = 0; p < BTL_POSITIONS; p++) main_.posClient[p] = p < 2 ? (u8)p : 4;
  BtlMoveRec_Add(&flow_->moveRec, 1, 0, 0);
  BtlServerCmdQueue_Init(&queue_);
  BtlVrenSet_Clear(&set);
  BtlVrenSet_Add(&set, foe);
  EXPECT_TRUE(ServerControl_ExecuteMove(flow_, a, 1, &set));
  EXPECT_EQ(Queue(), (Bytes{95, 48, 1, 51, 45}));  // the hit: HP lowered, its effect and record
  EXPECT_EQ(flow_->moveRec.entries[0].succeeded, 1);
  EXPECT_LT(GetBattleVrenStat(foe, BVP_HP), GetBattleVrenStat(foe, BVP_MAX_HP));
  EXPECT_FALSE(IsFainted(foe));
  HPAdd(foe, 999);
  // A target that fainted before the move: "failed".
  HPZero(foe);
  BtlServerCmdQueue_Init(&queue_);
  flow_->flags = 0;
  EXPECT_FALSE(ServerControl_ExecuteMove(flow_, a, 1, &set));
  EXPECT_EQ(Queue(), (Bytes{95, 90}));
  HPAdd(foe, 999);
  // A substitute keeps out moves that neither damage nor knock out.
  BattleVren_SetSubstituteHP(foe, 10);
  BtlVrenSet_Clear(&set);
  BtlVrenSet_Add(&set, foe);
  BtlVrenSet_Add(&set, a);
  ServerControl_RemoveSubstituteTargets(flow_, &flow_->frame->param, a, &set, TRUE);
  EXPECT_EQ(BtlVrenSet_GetCount(&set), 2u);
  ServerControl_RemoveSubstituteTargets(flow_, &flow_->frame->param, a, &set, FALSE);
  EXPECT_EQ(BtlVrenSet_Get(&set, 0), a);
  EXPECT_EQ(BtlVrenSet_GetCount(&set), 1u);
  BtlServerFlow_PopFrame(flow_);
}

TEST_F(BtlFlowTest, EffectivenessCountsOnlyMovesBetweenThePlayerAndItsFoes) {
  u16 counts[6] = {};
  struct Case {
    BattleVren *attacker, *target;
    u32 code;
    int counter;  // -1: none
  } cases[] = {
      {made_[0], made_[2], 0, 0}, {made_[0], made_[2], 4, 1}, {made_[0], made_[2], 5, 1}, {made_[0], made_[2], 1, 2},
      {made_[0], made_[2], 3, -1}, {made_[2], made_[0], 0, 3}, {made_[2], made_[0], 5, 4}, {made_[2], made_[0], 2, 5},
      {made_[0], made_[1], 0, -1},  // an ally
  };
  for (const Case &c : cases) {
    u16 before[6];
    std::memcpy(before, counts, sizeof counts);
    BtlServerFlow_CountEffectiveness(counts, flow_, c.attacker, c.target, c.code);
    for (int i = 0; i < 6; i++) EXPECT_EQ(counts[i], before[i] + (i == c.counter ? 1 : 0)) << "code " << c.code;
  }
  counts[0] = 9999;
  BtlServerFlow_CountEffectiveness(counts, flow_, made_[0], made_[2], 0);
  EXPECT_EQ(counts[0], 9999);
  // A typeless move is neutral; the stand-in type chart is neutral throughout.
  BtlMoveParam param{};
  param.moveType = BTL_MOVE_TYPELESS;
  EXPECT_EQ(ServerControl_CheckMoveEffectiveness(flow_, made_[0], made_[2], &param, TRUE), 3u);
}

TEST_F(BtlFlowTest, AChargeTurnStartsReleasesOrIsSkipped) {
  BattleVren *a = made_[0];
  BtlServerFlow_PushFrame(flow_);
  BtlVrenSet set{};
  BtlVrenSet_Add(&set, made_[2]);
  const u16 move = MoveGetID(a, 0);
  // First turn: the animation, then condition 26 holding the move.
  EXPECT_EQ(ServerControl_CheckChargeTurn(flow_, a, &set, move), 2u);
  EXPECT_EQ(Queue(), (Bytes{48, 15}));
  EXPECT_EQ(Condition_GetParam(GetConditionContinuationParam(a, 26)), move);
  // Second turn: released (the charge cured, turn flag 11), the move goes on.
  BtlServerCmdQueue_Init(&queue_);
  EXPECT_EQ(ServerControl_CheckChargeTurn(flow_, a, &set, move), 4u);
  EXPECT_FALSE(CheckCondition(a, 26));
  EXPECT_TRUE(GetTurnFlag(a, 11));
  EXPECT_EQ(flow_->frame->effect.extra, 1);
  EXPECT_EQ(Queue(), Bytes{17});
  // A handler skipping the charge: started and released in the same turn.
  ASSERT_NE(BattleEvent_AddItem(BTL_EVENT_FACTOR_FIELD, 1, 3, 0, 0, kSkipCharge, 1), nullptr);
  BtlServerCmdQueue_Init(&queue_);
  EXPECT_EQ(ServerControl_CheckChargeTurn(flow_, a, &set, move), 4u);
  EXPECT_EQ(Queue(), Bytes{48});
  EXPECT_FALSE(CheckCondition(a, 26));
  BtlServerFlow_PopFrame(flow_);
}

TEST_F(BtlFlowTest, SkyDropHoldsItsTargetUntilReleased) {
  BattleVren *a = made_[0], *t = made_[2];
  BOOL blocked = TRUE;
  BattleVren_SetTurnFlag(t, 7);  // protecting
  EXPECT_FALSE(ServerControl_SkyDropCatch(flow_, a, t, &blocked));
  EXPECT_TRUE(blocked);
  EXPECT_EQ(Queue(), Bytes{BTL_SC_SET_MSG});
  BattleVren_ClearTurnFlag(t, 7);
  BtlServerCmdQueue_Init(&queue_);
  EXPECT_TRUE(ServerControl_SkyDropCatch(flow_, a, t, &blocked));
  EXPECT_FALSE(blocked);
  EXPECT_EQ(Queue(), (Bytes{25, 25, 37, 15}));
  EXPECT_EQ(BtlFlow_GetSkyDropTarget(a), 12);
  EXPECT_TRUE(CheckCondition(t, 33));
  EXPECT_EQ(BtlFlow_GetSkyDropTarget(t), BTL_FLOW_NO_VREN);
  // Released: the target's condition and flag go, both are shown again.
  BtlServerCmdQueue_Init(&queue_);
  ServerControl_SkyDropCheckRelease(flow_, a, FALSE);
  EXPECT_EQ(Queue(), (Bytes{26, 49, BTL_SC_SET_MSG, 37, 49}));
  EXPECT_FALSE(CheckCondition(t, 33));
  EXPECT_EQ(BtlFlow_GetSkyDropTarget(a), BTL_FLOW_NO_VREN);
  BtlServerCmdQueue_Init(&queue_);
  ServerControl_SkyDropCheckRelease(flow_, a, FALSE);  // holds nobody
  EXPECT_EQ(Queue(), Bytes{});
}


// ---------------------------------------------------------------- effect steps and the faint check

TEST_F(BtlFlowTest, AddedConditionsShowTheirEffectAndFaintsAreHandledOnce) {
  BattleVren *v = made_[2];
  // A status: the condition command, its icon and its effect animation; a move condition without one.
  ServerControl_AddCondition(flow_, v, made_[0], 4, MakeConditionPermanent(), FALSE, FALSE, nullptr);
  EXPECT_EQ(Queue(), (Bytes{15, 53, 77}));
  EXPECT_EQ(GetBattleVrenStatus(v), 4u);
  BtlServerCmdQueue_Init(&queue_);
  ServerControl_AddCondition(flow_, v, made_[0], 20, MakeConditionPermanent(), FALSE, FALSE, nullptr);
  EXPECT_EQ(Queue(), Bytes{15});
  CureCondition(v);
  // Frozen in form 1, species 492 changes back to form 0.
  v->species = 492;
  v->form = 1;
  BtlServerCmdQueue_Init(&queue_);
  ServerControl_AddCondition(flow_, v, made_[0], 3, MakeConditionPermanent(), FALSE, FALSE, nullptr);
  EXPECT_EQ(Queue(), (Bytes{15, 53, 77, 79, BTL_SC_SET_MSG}));
  EXPECT_EQ(GetBattleVrenStat(v, BVP_FORM), 0);
  CureCondition(v);

  // A faint is recorded and announced once, its battler's dependants cleaned up.
  EXPECT_FALSE(ServerControl_CheckFainted(flow_, v));  // standing
  HPZero(v);
  BtlServerCmdQueue_Init(&queue_);
  EXPECT_TRUE(ServerControl_CheckFainted(flow_, v));
  EXPECT_EQ(Queue(), (Bytes{BTL_SC_SET_MSG, 57, 44, 35}));
  EXPECT_EQ(BtlFaintRec_GetVrenID(&flow_->faintRec, 0, 0), 12);
  EXPECT_FALSE(ServerControl_CheckFainted(flow_, v));
  // Quiet: an opponent in a battle with type flag 512, or the flow's silent battler.
  setup_.flags = 512;
  HPZero(made_[3]);
  BtlServerCmdQueue_Init(&queue_);
  EXPECT_TRUE(ServerControl_CheckFainted(flow_, made_[3]));
  EXPECT_EQ(Queue(), (Bytes{57, 44, 35}));
  setup_.flags = 0;
  flow_->silentFaintVren = 1;
  HPZero(made_[1]);
  BtlServerCmdQueue_Init(&queue_);
  EXPECT_TRUE(ServerControl_CheckFainted(flow_, made_[1]));
  EXPECT_EQ(Queue(), (Bytes{57, 44, 35}));
}

// Handlers of the damage cases: a fixed amount, an endured hit, a halved final damage.
void FixFiveHundred(BattleEventItem *, BtlServerFlow *, u8, s32 *) {
  BattleEventVar_RewriteValue(BTL_VAR_FIXED_DAMAGE, 500);
}
void EndureByMove(BattleEventItem *, BtlServerFlow *, u8, s32 *) {
  BattleEventVar_RewriteValue(BTL_VAR_ENDURE_CAUSE, 1);
}
void HalveDamage(BattleEventItem *, BtlServerFlow *, u8, s32 *) { BattleEventVar_MulValue(BTL_VAR_RATIO, 2048); }
const BattleEventHandlerEntry kFixed[] = {{BTL_EVENT_FIXED_DAMAGE, FixFiveHundred}};
const BattleEventHandlerEntry kEndure[] = {{BTL_EVENT_CHECK_ENDURE, EndureByMove}};
const BattleEventHandlerEntry kHalve[] = {{BTL_EVENT_CALC_DAMAGE, HalveDamage}};
void NoCritical(BattleEventItem *, BtlServerFlow *, u8, s32 *) { BattleEventVar_RewriteValue(BTL_VAR_FAIL_FLAG, 1); }
const BattleEventHandlerEntry kNoCritical[] = {{BTL_EVENT_CHECK_CRITICAL, NoCritical}};

TEST_F(BtlFlowTest, TheDamageFollowsTheFormulaInItsOrderAndRounding) {
  BattleVren *a = made_[0], *foe = made_[2];
  BtlMoveParam param{};
  const u16 move = MoveGetID(a, 0);
  ServerEvent_GetMoveParam(flow_, move, a, &param);
  const BOOL special = QVL_MoveGetCategory(move) == 2;
  const u32 power = QVL_MoveGetBasePower(move), level = (u32)GetBattleVrenStat(a, BVP_LEVEL);
  const u32 attack = (u32)GetBattleVrenStat(a, special ? BVP_SP_ATTACK : BVP_ATTACK);
  const u32 defense = (u32)GetBattleVrenStat(foe, special ? BVP_SP_DEFENSE : BVP_DEFENSE);
  const BOOL same = DoesVrenHaveType(a, param.moveType);
  // The steps by hand: base, spread ratio, critical, the lowest random factor, same type, effectiveness.
  auto expected = [&](u32 code, u32 ratio, BOOL critical) {
    u32 d = power * attack * (2 * level / 5 + 2) / defense / 50 + 2;
    if (ratio != 4096) d = fixed_round(d, ratio);
    if (critical) d *= 2;
    d = d * 85 / 100;
    if (param.moveType != BTL_MOVE_TYPELESS) d = fixed_round(d, same ? 6144 : 4096);
    d = code == 0 ? 0 : code == 1 ? d >> 2 : code == 2 ? d >> 1 : code == 4 ? d << 1 : code == 5 ? d << 2 : d;
    return d ? d : 1;
  };
  const struct {
    u32 code, ratio;
    BOOL critical;
  } cases[] = {{3, 4096, FALSE}, {3, 3072, FALSE}, {3, 4096, TRUE}, {3, 3072, TRUE}, {5, 4096, FALSE},
               {4, 3072, TRUE},  {2, 4096, FALSE}, {1, 4096, FALSE}, {0, 4096, TRUE}};
  for (const auto &c : cases) {
    u16 damage = 0;
    EXPECT_FALSE(ServerEvent_CalcDamage(flow_, a, foe, &param, c.code, c.ratio, c.critical, TRUE, &damage));
    EXPECT_EQ(damage, expected(c.code, c.ratio, c.critical)) << c.code << " " << c.ratio << " " << c.critical;
  }
  u16 none = 0;
  ServerEvent_CalcDamage(flow_, a, foe, &param, 0, 4096, FALSE, TRUE, &none);
  EXPECT_EQ(none, 1);  // no effect still deals the least damage; only a handler ratio can bring it to 0
  // Burn halves a physical move; the final handler ratio applies last.
  u16 plain = 0, burned = 0, halved = 0;
  ServerEvent_CalcDamage(flow_, a, foe, &param, 4, 4096, FALSE, TRUE, &plain);
  SetMoveCondition(a, 4, MakeConditionPermanent());
  ServerEvent_CalcDamage(flow_, a, foe, &param, 4, 4096, FALSE, TRUE, &burned);
  CureMoveCondition(a, 4);
  EXPECT_EQ(burned, QVL_MoveGetCategory(move) == 1 ? plain * 50 / 100 : plain);
  BattleEventItem *half = BattleEvent_AddItem(BTL_EVENT_FACTOR_FIELD, 3, 3, 0, 0, kHalve, 1);
  ASSERT_NE(half, nullptr);
  ServerEvent_CalcDamage(flow_, a, foe, &param, 4, 4096, FALSE, TRUE, &halved);
  EXPECT_EQ(halved, fixed_round(plain, 2048));
  BattleEventItem_Remove(half);
  // Without the lowest roll the factor is one of 85-100.
  for (int i = 0; i < 20; i++) {
    u16 d = 0;
    ServerEvent_CalcDamage(flow_, a, foe, &param, 3, 4096, FALSE, FALSE, &d);
    EXPECT_GE(d, expected(3, 4096, FALSE));
    EXPECT_LE(d, (expected(3, 4096, FALSE) * 100 + 84) / 85 + 1);
  }
  // Exact halves round down.
  EXPECT_EQ(fixed_round(3, 6144), 4u);
  EXPECT_EQ(fixed_round(5, 6144), 7u);
  EXPECT_EQ(fixed_round(101, 3072), 76u);
  // Stages 5 and above roll as stage 4: one chance in two.
  const u8 seed[BTL_SERVER_RANDOM_CONTEXT] = {9};
  for (u32 stage : {4u, 5u, 9u}) {
    BtlCalc_ResetRand(seed);
    std::vector<BOOL> rolls;
    for (int i = 0; i < 8; i++) rolls.push_back(BtlCalc_RollCritical(stage));
    BtlCalc_ResetRand(seed);
    for (int i = 0; i < 8; i++) EXPECT_EQ(rolls[i], BattleRandom(2) == 0) << stage;
  }
}

TEST_F(BtlFlowTest, ListsCutToHPEndureFixedDamageAndHitSubstitutesWhole) {
  BattleVren *a = made_[0], *foe = made_[2];
  BtlServerFlow_PushFrame(flow_);
  BtlMoveParam param{};
  const u16 move = MoveGetID(a, 0);
  ServerEvent_GetMoveParam(flow_, move, a, &param);
  for (u32 &e : flow_->effectiveness) e = 3;
  BtlVrenSet set{};
  BtlVrenSet_Add(&set, foe);
  BtlFlowDamageList list{};
  // A handler's fixed damage: neutral, not critical, cut to the HP.
  HPSub(foe, (u32)GetBattleVrenStat(foe, BVP_HP) - 30);
  BattleEventItem *fixed = BattleEvent_AddItem(BTL_EVENT_FACTOR_FIELD, 4, 3, 0, 0, kFixed, 1);
  ASSERT_NE(fixed, nullptr);
  flow_->effectiveness[GetVrenID(foe)] = 5;
  ServerControl_CalcDamageList(flow_, a, &set, &param, flow_->effectiveness, 4096, &list);
  ASSERT_EQ(list.entries, 1);
  EXPECT_EQ(list.directHits, 1);
  EXPECT_EQ(list.entry[0].damage, 30);
  EXPECT_EQ(list.entry[0].word, (u16)(GetVrenID(foe) | 3 << 5 | 1 << 14));
  // Endured: HP - 1 with its kind; applied, the HP stays at 1 and the endure message follows the display.
  BattleEventItem *endure = BattleEvent_AddItem(BTL_EVENT_FACTOR_FIELD, 5, 3, 0, 0, kEndure, 1);
  ASSERT_NE(endure, nullptr);
  ServerControl_CalcDamageList(flow_, a, &set, &param, flow_->effectiveness, 4096, &list);
  EXPECT_EQ(list.entry[0].damage, 29);
  EXPECT_EQ((list.entry[0].word >> 9) & 0xF, 1);
  BtlServerCmdQueue_Init(&queue_);
  flow_->hitWork = BtlFlowHitWork{1, 0, 0, 0, 0, 3};
  BtlVrenSet_Clear(&flow_->frame->sets[2]);
  EXPECT_EQ(ServerControl_DamageList(flow_, &param, a, &set, &list, &flow_->hitWork, 4096, 0), 29u);
  EXPECT_EQ(GetBattleVrenStat(foe, BVP_HP), 1);
  EXPECT_EQ(Queue(), (Bytes{1, 51, 45, BTL_SC_SET_MSG}));  // HP, effect, record, "endured the hit"
  EXPECT_EQ(flow_->hitWork.hitsDone, 1);
  EXPECT_EQ(flow_->frame->sets[2].damage[0], 29);
  BattleVrenDamageRecord record{};
  ASSERT_TRUE(GetDamageReceived(foe, 0, 0, &record));
  EXPECT_EQ(record.damage, 29);
  EXPECT_EQ(record.attacker, GetVrenID(a));
  EXPECT_TRUE(GetTurnFlag(foe, 2));
  BattleEventItem_Remove(endure);
  // A substitute takes the full 500 uncut, breaks at its 10 HP and records 10 as substitute damage.
  BattleVren_SetSubstituteHP(foe, 10);
  ServerControl_CalcDamageList(flow_, a, &set, &param, flow_->effectiveness, 4096, &list);
  EXPECT_EQ(list.entry[0].damage, 500);
  EXPECT_EQ(list.substituteHits, 1);
  EXPECT_TRUE(list.entry[0].word & 1 << 15);
  BtlServerCmdQueue_Init(&queue_);
  BtlVrenSet_Clear(&flow_->frame->sets[2]);
  EXPECT_EQ(ServerControl_DamageList(flow_, &param, a, &set, &list, &flow_->hitWork, 4096, 0), 10u);
  EXPECT_FALSE(IsSubstituteActive(foe));
  EXPECT_EQ(GetBattleVrenStat(foe, BVP_HP), 1);
  EXPECT_EQ(flow_->frame->sets[2].substituteDamage[0], 10);
  EXPECT_EQ(Queue(), (Bytes{84, BTL_SC_SET_MSG}));  // the substitute's effect and "took the hit"
  BattleEventItem_Remove(fixed);
  BtlServerFlow_PopFrame(flow_);
}

// A strong move that never hits critically, whose damage before the final ratio is kept, and a foe 13
// that takes moves in.
QZ_MACHBSS s64 gSeenDamage;
void SixtyFourFold(BattleEventItem *, BtlServerFlow *, u8, s32 *) { BattleEventVar_MulValue(BTL_VAR_POWER_RATIO, 64 * 4096); }
void KeepDamage(BattleEventItem *, BtlServerFlow *, u8, s32 *) { gSeenDamage = BattleEventVar_GetValue(BTL_VAR_DAMAGE); }
void ThirteenAbsorbs(BattleEventItem *, BtlServerFlow *, u8, s32 *) {
  if (BattleEventVar_GetValue(BTL_VAR_DEFENDER) == 13) BattleEventVar_RewriteValue(BTL_VAR_GEN_FLAG, 1);
}
const BattleEventHandlerEntry kSpreadWatch[] = {{BTL_EVENT_GET_MOVE_POWER_RATIO, SixtyFourFold},
                                                {BTL_EVENT_CALC_DAMAGE, KeepDamage},
                                                {BTL_EVENT_CHECK_DAMAGE_TO_RECOVER, ThirteenAbsorbs},
                                                {BTL_EVENT_CHECK_CRITICAL, NoCritical}};

TEST_F(BtlFlowTest, AMoveAimedAtTwoKeepsItsThreeQuartersWhenOneTakesItIn) {
  BattleVren *a = made_[0], *foe = made_[2], *other = made_[3];
  BtlServerFlow_PushFrame(flow_);
  BtlMoveParam param{};
  const u16 move = MoveGetID(a, 0);
  ServerEvent_GetMoveParam(flow_, move, a, &param);
  for (u32 &e : flow_->effectiveness) e = 3;
  BattleEventItem *watch = BattleEvent_AddItem(BTL_EVENT_FACTOR_FIELD, 7, 3, 0, 0, kSpreadWatch, 4);
  ASSERT_NE(watch, nullptr);
  BtlVrenSet set{};
  BtlVrenSet_Add(&set, foe);
  BtlVrenSet_Add(&set, other);
  const s32 hp = GetBattleVrenStat(foe, BVP_HP);
  ServerControl_DamageMove(flow_, &param, a, &set, flow_->effectiveness, FALSE);
  EXPECT_EQ(GetBattleVrenStat(other, BVP_HP), GetBattleVrenStat(other, BVP_MAX_HP));  // took it in
  EXPECT_LT(GetBattleVrenStat(foe, BVP_HP), hp);
  const u32 power = QVL_MoveGetBasePower(move) * 64, level = (u32)GetBattleVrenStat(a, BVP_LEVEL);
  const u32 base = power * (u32)GetBattleVrenStat(a, BVP_ATTACK) * (2 * level / 5 + 2) /
                       (u32)GetBattleVrenStat(foe, BVP_DEFENSE) / 50 + 2;
  const u32 stab = DoesVrenHaveType(a, param.moveType) ? 6144 : 4096, spread = fixed_round(base, 3072);
  EXPECT_GE(gSeenDamage, (s64)fixed_round(spread * 85 / 100, stab));
  EXPECT_LE(gSeenDamage, (s64)fixed_round(spread, stab));
  EXPECT_LT(gSeenDamage, (s64)fixed_round(base * 85 / 100, stab));  // never the whole
  BattleEventItem_Remove(watch);
  BtlServerFlow_PopFrame(flow_);
}

TEST_F(BtlFlowTest, AMultiHitMoveHitsItsCountAndAFrailFoeFallsToAnyHit) {
  BattleVren *a = made_[0], *foe = made_[2];
  ASSERT_EQ(QVL_MoveGetParam(m1kit::kMoveSurely, 8), 2u);  // at most two hits
  BattleEventItem *sure = BattleEvent_AddItem(BTL_EVENT_FACTOR_FIELD, 6, 3, 0, 0, kNoCritical, 1);
  ASSERT_NE(sure, nullptr);  // its high critical class would roll at one in two
  BtlServerFlow_PushFrame(flow_);
  BtlMoveParam param{};
  ServerEvent_GetMoveParam(flow_, m1kit::kMoveSurely, a, &param);
  for (u32 &e : flow_->effectiveness) e = 3;
  BtlVrenSet set{};
  BtlVrenSet_Add(&set, foe);
  const s32 hp = GetBattleVrenStat(foe, BVP_HP);
  ServerControl_DamageMove(flow_, &param, a, &set, flow_->effectiveness, FALSE);
  EXPECT_EQ(flow_->hitWork.hitsDone, 2);
  EXPECT_LT(GetBattleVrenStat(foe, BVP_HP), hp);
  EXPECT_EQ(BattleVren_GetDamageRecordCount(foe, 0), 2u);
  // Each hit its own animation, HP, effect and record; then the hit count.
  EXPECT_EQ(Queue(), (Bytes{48, 1, 51, 45, 48, 1, 51, 45, 90}));
  EXPECT_EQ(flow_->silentFaintVren, BTL_FLOW_NO_VREN);
  BtlServerFlow_PopFrame(flow_);
  // One HP: the first hit knocks it out and the sequence stops there, its faint announced at the end.
  Foes(kFrail, kFrail);
  for (BattleVren *v : made_) HPAdd(v, 999);
  BtlServerCmdQueue_Init(&queue_);
  BtlServerFlow_PushFrame(flow_);
  BtlVrenSet_Clear(&set);
  BtlVrenSet_Add(&set, made_[2]);
  ServerControl_DamageMove(flow_, &param, made_[0], &set, flow_->effectiveness, FALSE);
  EXPECT_TRUE(IsFainted(made_[2]));
  EXPECT_EQ(flow_->hitWork.hitsDone, 1);
  EXPECT_EQ(Queue(), (Bytes{48, 1, 51, 45, 57, 44, 35, 90, BTL_SC_SET_MSG}));
  BtlServerFlow_PopFrame(flow_);
  BattleEventItem_Remove(sure);
}

TEST_F(BtlFlowTest, EffectCategoriesReportFailureOnce) {
  BtlServerFlow_PushFrame(flow_);
  BtlMoveParam param{};
  param.move = 1;
  BtlVrenSet set{}, none{};
  BtlVrenSet_Add(&set, made_[2]);
  BtlVrenSet_Add(&set, made_[3]);
  // A condition nobody takes: "failed" once, none after a target was dropped with its own message.
  ServerControl_SimpleCondition(flow_, 1, made_[0], &set);
  EXPECT_EQ(Queue(), Bytes{90});
  BtlServerCmdQueue_Init(&queue_);
  flow_->flags |= BTL_FLOW_FLAG_TARGET_DROPPED;
  ServerControl_SimpleCondition(flow_, 1, made_[0], &set);
  EXPECT_EQ(Queue(), Bytes{});
  ServerControl_SimpleCondition(flow_, 1, made_[0], &none);
  EXPECT_EQ(Queue(), Bytes{90});
  flow_->flags = 0;
  // Forced switches that fail unannounced: one message each.
  BtlServerCmdQueue_Init(&queue_);
  ServerControl_ForceSwitch(flow_, 1, made_[0], &set);
  EXPECT_EQ(Queue(), (Bytes{90, 90}));
  // Healing a battler at full HP: set message 893, no effect.
  BtlServerCmdQueue_Init(&queue_);
  ServerControl_SimpleRecover(flow_, 1, made_[0], &set);
  EXPECT_EQ(Queue(), (Bytes{BTL_SC_SET_MSG, BTL_SC_SET_MSG}));
  EXPECT_FALSE(flow_->frame->effect.flags & 1);
  // A field move without weather that no handler takes: "failed".
  BtlServerCmdQueue_Init(&queue_);
  ServerControl_FieldEffect(flow_, &param, made_[0]);
  EXPECT_EQ(Queue(), Bytes{90});
  // Stat changes that apply nowhere say nothing.
  BtlServerCmdQueue_Init(&queue_);
  ServerControl_SimpleEffect(flow_, &param, made_[0], &set);
  ServerControl_StatChangeAndCondition(flow_, &param, made_[0], &set);
  EXPECT_EQ(Queue(), Bytes{});
  EXPECT_FALSE(flow_->frame->effect.flags & 1);
  BtlServerFlow_PopFrame(flow_);
}

} // namespace m1_btl_server_test

namespace m1_btl_server_shift_test {

using Bytes = std::vector<u8>;

// A trainer single battle in shift mode with real battlers in the container.
class BtlServerShiftTest : public m1_btl_battlers::BattlersTest {
 protected:
  void SetUp() override {
    BattlersTest::SetUp();
    setup_ = BtlSetup{};
    setup_.competitor = 1;
    setup_.rule = BTL_RULE_SINGLE;
    setup_.playback = 1;
    Config_SetBattleStyle(&config_, 0);
    setup_.options = &config_;
    main_ = BtlMainModule{};
    main_.setup = &setup_;
    main_.result = BTL_RESULT_UNDECIDED;
    for (u32 p = 0; p < BTL_POSITIONS; p++) main_.posClient[p] = p < 2 ? (u8)p : 4;
    species_[1][0] = species_[1][1] = kFrail;  // each opponent falls to the lead's first hit
    Battlers(2);
    con_.owner = &main_;
    BtlAdapter_InitSystem(0);
  }
  // The commands client 0 saw when client 1 answers the replacement with `enemyReply`.
  std::vector<u8> Run(BattleAction enemyReply, Bytes *shiftData) {
    for (BattleVren *v : made_) HPAdd(v, 999);  // each run is a new battle
    const u8 random[BTL_SERVER_RANDOM_CONTEXT] = {};
    BattleServer *s = BattleServer_Create(&main_, random, &con_, 0, kHeap);
    BtlAdapter *a[2];
    for (u8 id = 0; id < 2; id++) {
      a[id] = BtlAdapter_Create(&main_, id, 0, kHeap);
      BattleServer_AttachClient(s, a[id], id, 1);
    }
    BattleServer_Start(s);
    RequestChangeVoskel(s, 1);  // only the opponent's position
    std::vector<u8> seen;
    Bytes reply[2];
    for (int f = 0; f < 200 && !BattleServer_Main(s); f++) {
      for (u8 id = 0; id < 2; id++) {
        const u8 cmd = BtlAdapter_GetRecvCmd(a[id]);
        if (!cmd) continue;
        if (id == 0) seen.push_back(cmd);
        const void *data = nullptr;
        const u16 size = BtlAdapter_GetRecvData(a[id], &data);
        if (cmd == BTL_ACMD_CONFIRM_SHIFT) *shiftData = Bytes((const u8 *)data, (const u8 *)data + size);
        BattleAction action = id == 1 && cmd == BTL_ACMD_SELECT_FAINT_CHANGE ? enemyReply : 1;
        reply[id].assign((u8 *)&action, (u8 *)&action + 4);
        BtlAdapter_SetReturnData(a[id], reply[id].data(), 4);
      }
    }
    BattleServer_Delete(s);
    for (BtlAdapter *x : a) BtlAdapter_Delete(x);
    return seen;
  }
  Config config_{};
  BtlSetup setup_{};
  BtlMainModule main_{};
};

TEST_F(BtlServerShiftTest, ThePlayerIsAskedWhichBattlerTheOpponentSendsIn) {
  BattleAction change = 0;
  BattleAction_SetChangeParam(&change, 0, 1);
  Bytes shift;
  std::vector<u8> seen = Run(change, &shift);
  auto at = std::find(seen.begin(), seen.end(), (u8)BTL_ACMD_SELECT_FAINT_CHANGE);
  ASSERT_NE(at, seen.end());
  ASSERT_NE(at + 1, seen.end());
  EXPECT_EQ(at[1], BTL_ACMD_CONFIRM_SHIFT);
  EXPECT_EQ(shift, Bytes{13});  // client 1's member 1

  shift.clear();
  Run(1, &shift);  // a fight action: no battler named
  EXPECT_EQ(shift, Bytes{BTL_SERVER_NO_SHIFT_ENEMY});

  // Outside shift mode nobody is asked.
  shift.clear();
  Config_SetBattleStyle(&config_, 1);
  seen = Run(change, &shift);
  EXPECT_TRUE(shift.empty());
  EXPECT_EQ(std::count(seen.begin(), seen.end(), (u8)BTL_ACMD_CONFIRM_SHIFT), 0);
}

} // namespace m1_btl_server_shift_test
