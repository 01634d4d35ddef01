// The battle server and its flow: each state's commands and waits, the run
// question and the switch prompt, the bounding of the clients' replies and of
// recorded chunks, a recorded battle played back; the flow's frames, turn
// end, decided battles, escapes and empty positions.
#include <algorithm>
#include <cstring>
#include <vector>

#include "battle_game_fixture.h"
#include "ended_battle_rig.h"
#include "m2_test.h"
#include "btl_server_support.h"
#include "btlv_view_rig.h"
#include "hid_frames.h"
#include "kit_field_process.h"
#include "m2/btl_main.h"
#include "m2/btl_server.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/event_battle.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/record.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"

using namespace QZ_NS;

namespace btl_server_test {

using m2test::QueueReply;
using m2test::QueueReplyBytes;
using m2test::SentCmdNumbers;

enum : u32 {
  P_MOVE = 54, P_PP = 58, P_STATUS = 157, P_LEVEL = 158, P_HP = 160, P_MAX_HP = 161, P_ATTACK = 162,
  P_DEFENSE = 163, P_SPEED = 164,
  MOVE_STRONG = 6,  // power 30 in the kit
  FOE = 12,         // client 1's first creature id
};

void Set(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }
u32 Get(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }

// A party member: HP of 40 at most, one move with PP, its attack and
// defense (an attack of 200 against a defense of 10 fells anyone in one hit)
// and its speed, so two set-ups of the same members act alike.
struct Member {
  u32 species, hp, move, attack, defense, speed = 10;
};

class BattleServerTest : public endedrig::EndedBattle {
 protected:
  static std::vector<endedrig::Fields> Of(std::initializer_list<Member> members) {
    std::vector<endedrig::Fields> out;
    for (const Member &m : members) out.push_back({m.species, m.hp, 40, m.move, 10, m.attack, m.defense, m.speed});
    return out;
  }
  BtlSetup *MakeSetup(u32 type, std::initializer_list<Member> own, std::initializer_list<Member> foe) {
    return SetupOf(type, Of(own), Of(foe));
  }
  // The frames a battle may take: its messages print and wait as on screen.
  static constexpr int kFrames = 20000;
  int Run(BtlSetup *setup) { return RunProcess(setup, kFrames); }
};

// The data of the commands numbered n that the player's client was sent.
std::vector<std::vector<u8>> Sent(u32 n) {
  std::vector<std::vector<u8>> out;
  for (const m2test::SentCmd &c : m2test::PlayerClientLog())
    if (c.cmd == n) out.push_back(c.data);
  return out;
}

bool Contains(const std::vector<u32> &all, std::initializer_list<u32> run) {
  return std::search(all.begin(), all.end(), run.begin(), run.end()) != all.end();
}

const Member kStrong{1, 40, MOVE_STRONG, 200, 10};
const Member kWeak{1, 40, MOVE_STRONG, 1, 10};
const Member kIdle{29, 40, 0, 1, 10};  // no move: it never hits

// ---------------------------------------------------------------- the server's states

TEST_F(BattleServerTest, EachStateSendsItsCommandsAndWaitsForEveryClient) {
  BtlSetup *s = MakeSetup(BTL_KIND_TRAINER, {kStrong}, {kIdle});
  ASSERT_LT(Run(s), kFrames);
  EXPECT_EQ(s->result, BTL_RES_WIN);
  // Start, its recording chunk and queue; one action selection with its
  // chunk and turn; the trainer's end report; the quit.
  EXPECT_EQ(SentCmdNumbers(), (std::vector<u32>{1, 10, 8, 3, 10, 8, 11, 9}));
  const std::vector<u8> report = Sent(SVCMD_END_TRAINER).at(0);
  EXPECT_EQ(report, (std::vector<u8>{0, 0, BTL_RES_WIN, 0})) << "player client 0, result 1";
  EXPECT_TRUE(m2test::QueuedCmds(86).empty()) << "a decided turn has no turn end";

  m2test::ViewRig::UseScreens();  // the demo's finger taps for the player
  BtlSetup *demo = MakeSetup(BTL_KIND_CAPTURE_DEMO, {kStrong}, {kIdle});
  ASSERT_LT(Run(demo), kFrames);
  EXPECT_EQ(SentCmdNumbers(), (std::vector<u32>{1, 9})) << "a capture demo waits for the exit at once";
  EXPECT_EQ(demo->result, BTL_RES_WIN);
}

TEST_F(BattleServerTest, TurnsGoOnUntilASideFallsEachEndingWithTheTurnEnd) {
  // The foe's lead takes three hits; both act each turn, the player first.
  BtlSetup *s = MakeSetup(BTL_KIND_TRAINER, {{1, 40, MOVE_STRONG, 20, 10, 20}}, {{1, 40, 0, 1, 10}});
  ASSERT_LT(Run(s), kFrames);
  const auto queues = m2test::SentQueues();
  ASSERT_GE(queues.size(), 3u);
  u32 turnEnds = 0;
  for (const auto &q : queues)
    for (size_t i = 0; i < q.size(); i++)
      if (q[i].cmd == 86) {
        turnEnds++;
        ASSERT_GE(q.size(), i + 5);
        EXPECT_EQ(q[i + 1].cmd, 21u) << "the conditions tick first";
        EXPECT_EQ(q[i + 2], (m2test::ServerCmd{47, {0}})) << "then the field effects end their turn";
        EXPECT_EQ(q[i + 3], (m2test::ServerCmd{46, {0}})) << "each creature's turn ends, in order";
        EXPECT_EQ(q[i + 4], (m2test::ServerCmd{46, {FOE}}));
      }
  EXPECT_EQ(turnEnds + 1, Sent(SVCMD_SELECT_ACTION).size()) << "every turn but the decided one ends";
  EXPECT_EQ(s->resultStats[0], turnEnds) << "the turn counter";
  EXPECT_EQ(s->result, BTL_RES_WIN);
}

TEST_F(BattleServerTest, AFaintAsksForAReplacementWithTheRunQuestionFirstInAWildBattle) {
  // The foe fells the player's lead; the player sends its second member.
  BtlSetup *wild = MakeSetup(BTL_KIND_WILD, {kWeak, kWeak}, {{1, 40, MOVE_STRONG, 200, 200}});
  QueueReply(0, {BTL_ACTION_NONE});
  QueueReply(1, {m2test::FightWord(MOVE_STRONG, 0)});
  Run(wild);
  const auto sent = SentCmdNumbers();
  EXPECT_TRUE(Contains(sent, {8, 7, 5, 10, 8, 3})) << "the run question, answered no, then the change";
  EXPECT_EQ(Sent(SVCMD_CHANGE_END_TURN).at(0), (std::vector<u8>{0})) << "position 0 is empty";
  const auto fills = m2test::QueuedCmds(61);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills[0].args, (std::vector<u32>{0, 0, 1, 1})) << "client 0, slot 0, party index 1";

  BtlSetup *trainer = MakeSetup(BTL_KIND_TRAINER, {kWeak, kWeak}, {{1, 40, MOVE_STRONG, 200, 200}});
  QueueReply(0, {BTL_ACTION_NONE});
  Run(trainer);
  EXPECT_FALSE(Contains(SentCmdNumbers(), {SVCMD_ASK_ESCAPE})) << "no run question against a trainer";
}

// After the lead's faint in a wild battle the player answers the run
// question and, sending the next creature, picks it from the party list.
TEST_F(BattleServerTest, AfterAFaintThePlayerPicksItsReplacementOrRuns) {
  const Member fierce{1, 40, MOVE_STRONG, 200, 200};
  BtlSetup *pick = MakeSetup(BTL_KIND_WILD, {kWeak, kWeak, kWeak}, {fierce});
  QueueReply(0, {BTL_ACTION_NONE});
  m2test::QueuePage(m2test::kYesNoPage, {0});  // send the next creature
  m2test::QueuePage(m2test::kPartyPage, {2});  // the third member, not the first able one
  Run(pick);
  const auto fills = m2test::QueuedCmds(61);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills[0].args[2], 2u) << "party index 2 comes in";
  EXPECT_EQ(gBtlvPageAnswerRead[m2test::kPartyPage], 1);

  BtlSetup *run = MakeSetup(BTL_KIND_WILD, {kWeak, kWeak}, {fierce});
  QueueReply(0, {BTL_ACTION_NONE});
  m2test::QueuePage(m2test::kYesNoPage, {1});  // run
  Run(run);
  bool tried = false;
  for (const auto &q : m2test::SentQueues())
    for (const m2test::ServerCmd &c : q)
      if ((c.cmd == 90 || c.cmd == 92) && !c.args.empty() && (c.args[0] == 72 || c.args[0] == 73)) tried = true;
  EXPECT_TRUE(tried) << "the escape is tried, with its message";
  EXPECT_TRUE(m2test::QueuedCmds(61).empty()) << "nobody sent in before the escape";
}

// The switch prompt after a faint: only when the player has two creatures
// able to fight and none of its own positions is to be refilled.
TEST_F(BattleServerTest, TheSwitchPromptNamesTheFoesNextCreature) {
  const Member felled{1, 0, MOVE_STRONG, 1, 10}, fierce{1, 40, MOVE_STRONG, 200, 200};
  struct Case {
    const char *what;
    std::initializer_list<Member> own, foe;
    bool prompt;
  } cases[] = {
      {"the foe's lead fell, two able", {kStrong, kWeak}, {kIdle, kIdle}, true},
      {"the foe's lead fell, one able", {kStrong, felled}, {kIdle, kIdle}, false},
      {"the player's own lead fell", {kWeak, kWeak, kWeak}, {fierce}, false},
  };
  for (const Case &c : cases) {
    BtlSetup *s = MakeSetup(BTL_KIND_TRAINER, c.own, c.foe);
    Run(s);
    const auto prompts = Sent(SVCMD_SWITCH_PROMPT);
    EXPECT_EQ(!prompts.empty(), c.prompt) << c.what;
    if (!prompts.empty()) {
      EXPECT_EQ(prompts[0], (std::vector<u8>{FOE + 1})) << c.what << ": the foe's party index 1";
    }
    EXPECT_FALSE(Sent(SVCMD_CHANGE_END_TURN).empty()) << c.what;
  }
}

// ---------------------------------------------------------------- replies and records from outside

// The stored actions of the first action selection, as its recording chunk
// carries them: client 0's count and words.
std::vector<u32> FirstStoredActions() {
  const auto chunks = Sent(SVCMD_RECORD);
  std::vector<u32> out;
  if (chunks.size() < 2) return {0xDEAD};
  const std::vector<u8> &c = chunks[1];
  size_t at = 2;
  for (u32 r = 0; r < (c[1] & 0xFu) && at < c.size(); r++) {
    const u32 id = c[at] >> 5, n = c[at] & 0x1F;
    at++;
    for (u32 i = 0; i < n && at + 4 <= c.size(); i++, at += 4)
      if (id == 0) out.push_back(m2test::ReadLE(c.data() + at, 4));
  }
  return out;
}

TEST_F(BattleServerTest, BadRepliesAreCutToTheClientsPositionsAndBadWordsBecomeNoAction) {
  const u32 fight = m2test::FightWord(MOVE_STRONG, 1);
  auto bytes = [](std::initializer_list<u32> words, u32 tail) {
    std::vector<u8> b;
    for (u32 w : words)
      for (u32 i = 0; i < 4; i++) b.push_back((u8)(w >> (8 * i)));
    for (u32 i = 0; i < tail; i++) b.push_back(0xEE);
    return b;
  };
  struct Case {
    const char *what;
    std::vector<u8> reply;
    std::vector<u32> stored;
  } cases[] = {
      {"one word", bytes({fight}, 0), {fight}},
      {"three words for one position", bytes({fight, fight, fight}, 0), {fight}},
      {"a tail short of a word", bytes({fight}, 3), {fight}},
      {"less than a word", bytes({}, 3), {}},
      {"nothing", bytes({}, 0), {}},
      {"kind 9", bytes({9u | MOVE_STRONG << 7}, 0), {0}},
      {"kind 15", bytes({0xFFFFFFFFu}, 0), {0}},
      {"target 7", bytes({BTL_ACTION_FIGHT | 7u << 4}, 0), {0}},
      {"a switch to slot 1 of one position", bytes({m2test::SwitchWord(1, 1)}, 0), {0}},
      {"a switch past the party", bytes({m2test::SwitchWord(0, 5)}, 0), {0}},
      {"a switch to the fainted member", bytes({m2test::SwitchWord(0, 2)}, 0), {0}},
      {"a switch to the one in front", bytes({m2test::SwitchWord(0, 0)}, 0), {0}},
      {"a switch to the able member", bytes({m2test::SwitchWord(0, 1)}, 0), {m2test::SwitchWord(0, 1)}},
      {"no creature left to send", bytes({m2test::SwitchWord(0, 7) | 1u << 10}, 0), {m2test::SwitchWord(0, 7) | 1u << 10}},
  };
  for (const Case &c : cases) {
    BtlSetup *s = MakeSetup(BTL_KIND_TRAINER, {kStrong, kStrong, {1, 0, MOVE_STRONG, 1, 10}}, {kIdle});
    QueueReplyBytes(0, c.reply);
    ASSERT_LT(Run(s), kFrames) << c.what;
    EXPECT_EQ(FirstStoredActions(), c.stored) << c.what;
    EXPECT_EQ(s->result, BTL_RES_WIN) << c.what << ": the battle goes on to its end";
  }
  BtlSetup *closed = MakeSetup(BTL_KIND_TRAINER, {kStrong}, {kIdle});
  closed->miscBits |= 0x20;  // the bag closed
  QueueReply(0, {BTL_ACTION_ITEM | 17u << 7});
  Run(closed);
  EXPECT_EQ(FirstStoredActions(), (std::vector<u32>{0})) << "an item where the bag is closed";
}

// ---------------------------------------------------------------- the command queue

// Each format packs its fields into as few bytes as they need and reads them
// back; a reserved slot is skipped until it is filled, then reads in its place.
TEST_F(BattleServerTest, TheCommandQueuePacksEachFormatAndReadsItBack) {
  static BtlServerCmdQueue q;
  BtlServerCmdQueue_Init(&q);
  const u32 reserved = SCQUE_RESERVE_Pos(&q, 48);
  BtlServerCmdQueue_Put(&q, 61, 1, 0, 5, 1);
  BtlServerCmdQueue_Put(&q, 24, 13, 1, 2, 9, 300, 301);
  BtlServerCmdQueue_Put(&q, 86);
  BtlServerCmdQueue_PutMsg(&q, 90, 71, BTL_MSG_END);
  SCQUE_RESERVE_Pos(&q, 89);
  using C = m2test::ServerCmd;
  const std::vector<C> before{{61, {1, 0, 5, 1}}, {24, {13, 1, 2, 9, 300, 301}}, {86, {}}, {90, {71, BTL_MSG_END}}};
  EXPECT_EQ(m2test::DecodeServerCmds(q.buffer, q.length), before) << "reserved slots are skipped";
  ASSERT_EQ(reserved, 0u);
  EXPECT_EQ(q.buffer[7], 0) << "after the 7-byte slot, 61's id in 16 bits, big-endian";
  EXPECT_EQ(q.buffer[8], 61);
  EXPECT_EQ(q.buffer[9], 1 << 3 | 0) << "client 1 and slot 0 share a byte";
  EXPECT_EQ(q.buffer[10], 5 << 3 | 1);
  const u32 length = q.length;
  BtlServerCmdQueue_PutReserved(&q, reserved, 48, 0, 1, 0x3FFF, 0);
  EXPECT_EQ(q.length, length) << "filling a slot doesn't move the end";
  std::vector<C> after = before;
  after.insert(after.begin(), C{48, {0, 1, 0x3FFF, 0}});
  EXPECT_EQ(m2test::DecodeServerCmds(q.buffer, q.length), after);
}

// ---------------------------------------------------------------- the flow, run by hand

// A single battle's server and flow made from a set-up without the
// process: the server's slots in use without adapters, the battle started.
class FlowTest : public BattleServerTest {
 protected:
  void Make(BtlSetup *s) {
    MakeServer(s);  // the main work keeps the player's info: the obedience check reads it
    for (u32 c = 0; c < 2; c++) BattleServer_AttachCmdCheckClient(server_, c, 1);
    BattleServer_Start(server_);
    flow_ = BattleServer_GetFlow(server_);
    BtlServerFlow_StartBattle(flow_);
  }
  s32 Turn(u32 own, u32 foe) { return serverrig::RunTurn(flow_, own, foe); }
  std::vector<m2test::ServerCmd> Queue() const {
    return m2test::DecodeServerCmds(flow_->cmdQueue->buffer, flow_->cmdQueue->length);
  }
  std::vector<u32> QueueNumbers() const {
    std::vector<u32> out;
    for (const auto &c : Queue()) out.push_back(c.cmd);
    return out;
  }
  u32 Hp(u32 client, u32 index) { return Get(VoskParty_GetVsk(flow_->mainModule->setup->parties[client], index), P_HP); }
};

u32 Count(const std::vector<u32> &all, u32 n) { return (u32)std::count(all.begin(), all.end(), n); }

TEST_F(FlowTest, PushingAFrameKeepsTheInterruptedActionsFirstTargetAndFlags) {
  Make(MakeSetup(BTL_KIND_TRAINER, {kStrong}, {kIdle}));
  ASSERT_EQ(flow_->frameDepth, 0u);
  flow_->firstTargetPos = 3;
  flow_->flowFlags |= FLOWF_ONCE | FLOWF_FAIL_SHOWN;
  BtlServerFlow_PushFrame(flow_);
  EXPECT_EQ(flow_->frameDepth, 1u);
  EXPECT_EQ(flow_->firstTargetPos, BTL_POS_NONE) << "a new frame starts without targets";
  EXPECT_EQ(flow_->flowFlags & (FLOWF_ONCE | FLOWF_FAIL_SHOWN), 0);
  EXPECT_EQ(flow_->targetSets[0], &flow_->frames[1].sets[0]);
  BtlVrenSet_Add(flow_->targetSets[0], GetVoskParam(&w_.serverCon, FOE));
  flow_->firstTargetPos = 5;
  BtlServerFlow_PopFrame(flow_);
  EXPECT_EQ(flow_->firstTargetPos, 3) << "the interrupted action reads its own again";
  EXPECT_EQ(flow_->flowFlags & (FLOWF_ONCE | FLOWF_FAIL_SHOWN), FLOWF_ONCE | FLOWF_FAIL_SHOWN);
  BtlServerFlow_PushFrame(flow_);
  EXPECT_EQ(BtlVrenSet_GetCount(flow_->targetSets[0]), 0u) << "entered anew, cleared";
  for (int i = 0; i < 8; i++) BtlServerFlow_PushFrame(flow_);
  EXPECT_EQ(flow_->frameDepth, 6u) << "a push at depth 6 is ignored";
  for (int i = 0; i < 8; i++) BtlServerFlow_PopFrame(flow_);
  EXPECT_EQ(flow_->frameDepth, 0u);
}

TEST_F(FlowTest, ADecidedBattleStopsTheActionsAndSkipsTheTurnEnd) {
  Make(MakeSetup(BTL_KIND_TRAINER, {kStrong}, {{1, 40, MOVE_STRONG, 200, 10}}));
  EXPECT_EQ(Turn(m2test::FightWord(MOVE_STRONG, 1), m2test::FightWord(MOVE_STRONG, 0)), FLOW_RESULT_DECIDED);
  EXPECT_EQ(Count(QueueNumbers(), 89), 1u) << "the foe's move is not used";
  EXPECT_EQ(Count(QueueNumbers(), 86), 0u);
  EXPECT_EQ(Hp(0, 0), 40u);
  EXPECT_EQ(flow_->turnCount, 0u);
  EXPECT_EQ(BtlServerFlow_GetBattleResult(flow_), BTL_RES_WIN);
}

TEST_F(FlowTest, AfterAnEscapeOnlyEscapesAreCarriedOutAndTheTurnDoesNotEnd) {
  Make(MakeSetup(BTL_KIND_WILD, {kWeak}, {{1, 40, MOVE_STRONG, 200, 10}}));
  EXPECT_EQ(Turn(m2test::EscapeWord(), m2test::FightWord(MOVE_STRONG, 0)), FLOW_RESULT_ESCAPED);
  EXPECT_EQ(Count(QueueNumbers(), 89), 0u);
  EXPECT_EQ(Count(QueueNumbers(), 86), 0u);
  EXPECT_EQ(Hp(0, 0), 40u);
  EXPECT_EQ(flow_->escapedClients.count, 1);
  EXPECT_EQ(flow_->escapedClients.ids[0], 0);
}

// A turn-end pause left the step counter after the step that paused; the
// next run starts there and the steps before it don't run again.
TEST_F(FlowTest, ATurnEndGoesOnAfterTheStepThatPaused) {
  Make(MakeSetup(BTL_KIND_TRAINER, {kWeak}, {kIdle}));
  struct Case {
    u8 step;
    u32 starts;
  } cases[] = {{0, 1}, {2, 0}, {4, 0}, {5, 0}, {6, 0}};
  for (const Case &c : cases) {
    Turn(BTL_ACTION_NONE, BTL_ACTION_NONE);
    const u32 turns = flow_->turnCount;
    flow_->turnEndStep = c.step;
    if (c.step) StoreBattleVrensSpeedOrder(flow_, flow_->targetSets[1]);
    BtlClientActions none{};
    EXPECT_EQ(BtlServerFlow_RunTurn(flow_, &none), FLOW_RESULT_NONE) << (int)c.step;
    EXPECT_EQ(Count(QueueNumbers(), 86), c.starts) << (int)c.step;
    EXPECT_EQ(Count(QueueNumbers(), 46), 2u) << (int)c.step << ": both turns end";
    EXPECT_EQ(flow_->turnCount, turns + 1) << (int)c.step;
    EXPECT_EQ(flow_->turnEndStep, 0) << (int)c.step;
  }
  flow_->turnCount = 9999;
  Turn(BTL_ACTION_NONE, BTL_ACTION_NONE);
  EXPECT_EQ(flow_->turnCount, 9999u) << "the counter stops";
}

TEST_F(FlowTest, AFaintLeavesAnEmptyPositionThatTheFaintSwitchFills) {
  Make(MakeSetup(BTL_KIND_TRAINER, {kStrong}, {kIdle, kIdle}));
  EXPECT_EQ(Turn(m2test::FightWord(MOVE_STRONG, 1), BTL_ACTION_NONE), FLOW_RESULT_PAUSE)
      << "the foe's faint gives experience, shown before the turn goes on";
  std::vector<m2test::ServerCmd> queued = Queue();
  const BtlClientActions again{};
  EXPECT_EQ(BtlServerFlow_RunTurn(flow_, &again), FLOW_RESULT_FAINT_SWITCH) << "the turn resumes after the pause";
  for (const auto &c : Queue()) queued.push_back(c);
  EXPECT_EQ(flow_->emptyPosClients[0], 1);
  EXPECT_EQ(flow_->emptyPosClients[1], 1) << "client 1 has an empty position";
  EXPECT_EQ(m2test::QueuedCmds(42).size(), 0u);
  bool disguise = false;
  u32 turnEnds = 0;
  for (const auto &c : queued) {
    disguise |= c == m2test::ServerCmd{42, {1}};
    turnEnds += c.cmd == 86;
  }
  EXPECT_TRUE(disguise) << "its disguises are brought up to date";
  EXPECT_EQ(turnEnds, 1u) << "the turn ended first";

  BtlClientActions a{};
  a.words[1][0] = m2test::SwitchWord(0, 1);
  a.counts[1] = 1;
  BtlServerFlow_PrepareFaintSwitch(flow_);
  EXPECT_EQ(BtlServerFlow_RunFaintSwitch(flow_, &a), FLOW_RESULT_NONE) << "nobody fainted meanwhile";
  bool filled = false;
  for (const auto &c : Queue()) filled |= c == m2test::ServerCmd{61, {1, 0, 1, 1}};
  EXPECT_TRUE(filled);
  EXPECT_EQ(GetExistVoskID(&flow_->posTable, 1), FOE + 1);
}

TEST_F(FlowTest, RevivedCreaturesSerialNumbersAndTheBagModeSetup) {
  Make(MakeSetup(BTL_KIND_TRAINER, {kWeak}, {kIdle}));
  for (u32 i = 0; i < 30; i++) BtlServerFlow_AddRevivedVren(flow_, (u8)(i % 26));
  BtlServerFlow_AddRevivedVren(flow_, 3);
  EXPECT_EQ(flow_->revivedCount, 24) << "no id twice, 24 at most";
  EXPECT_FALSE(BtlServerFlow_CheckRevivedSwitchIn(flow_)) << "no position is empty";
  BtlPosVosk_RemoveVren(&flow_->posTable, FOE);
  EXPECT_TRUE(BtlServerFlow_CheckRevivedSwitchIn(flow_));

  flow_->serialNo = 0xFFFFFFFEu;
  EXPECT_EQ(BtlServerFlow_NextSerial(flow_), 0xFFFFFFFFu);
  EXPECT_EQ(BtlServerFlow_NextSerial(flow_), 1u) << "a wrap restarts at 1";

  EXPECT_FALSE(ServerControl_RunBagModeSetup(flow_));
  EXPECT_EQ(flow_->cmdQueue->length, 0u);
  flow_->bagMode = 1;
  EXPECT_TRUE(ServerControl_RunBagModeSetup(flow_));
  EXPECT_EQ(Queue(), (std::vector<m2test::ServerCmd>{{41, {0, 1}}, {41, {1, 1}}}));
}

TEST_F(FlowTest, TheWinMusicStartsOnceInAWildBattleThePlayerWins) {
  struct Case {
    u32 type;
    u32 music;
  } cases[] = {{BTL_KIND_WILD, 1}, {BTL_KIND_TRAINER, 0}};
  for (const Case &c : cases) {
    Drop();
    Make(MakeSetup(c.type, {kStrong}, {kIdle}));
    EXPECT_EQ(Turn(m2test::FightWord(MOVE_STRONG, 1), BTL_ACTION_NONE), FLOW_RESULT_DECIDED) << c.type;
    EXPECT_EQ(Count(QueueNumbers(), 85), c.music) << c.type;
    BtlServerCmdQueue_Reset(flow_->cmdQueue);
    BtlFaintRec_Add(&flow_->faintRec, FOE);
    ServerControl_CheckExpGain(flow_);
    EXPECT_EQ(Count(QueueNumbers(), 85), 0u) << c.type << ": started once";
  }
}

// The command check runs the flow again on what a peer sent and compares
// the queues byte for byte.
TEST_F(FlowTest, TheCommandCheckRecomputesTheQueueFromTheRecordedActions) {
  const std::vector<u8> chunk = {1, 2 | BTL_REC_CHUNK_ACTIONS << 4, 0 * 32 + 1, 0x11, 0x03, 0, 0, 1 * 32 + 1, 0, 0, 0, 0};
  auto fresh = [&] {
    Drop();
    Make(MakeSetup(BTL_KIND_TRAINER, {kWeak}, {kWeak}));
    ASSERT_TRUE(BattleServer_ReadRecActions(server_, chunk.data(), (u32)chunk.size()));
  };
  fresh();
  EXPECT_TRUE(BattleServer_CheckCmdMismatch(server_, 1, nullptr, 0)) << "the turn puts commands";
  const std::vector<u8> queue(flow_->cmdQueue->buffer, flow_->cmdQueue->buffer + flow_->cmdQueue->length);
  ASSERT_FALSE(queue.empty());
  fresh();
  EXPECT_FALSE(BattleServer_CheckCmdMismatch(server_, 1, queue.data(), (u32)queue.size()));
  std::vector<u8> changed = queue;
  changed.back() ^= 1;
  fresh();
  EXPECT_TRUE(BattleServer_CheckCmdMismatch(server_, 1, changed.data(), (u32)changed.size()));
  fresh();
  EXPECT_TRUE(BattleServer_CheckCmdMismatch(server_, 4, nullptr, 0)) << "the start puts its members in";
  const std::vector<u8> start(flow_->cmdQueue->buffer, flow_->cmdQueue->buffer + flow_->cmdQueue->length);
  fresh();
  EXPECT_FALSE(BattleServer_CheckCmdMismatch(server_, 4, start.data(), (u32)start.size()));
}

// ---------------------------------------------------------------- recordings

std::vector<u8> Chunk(u8 chapter, std::initializer_list<std::pair<u8, std::vector<u32>>> records) {
  std::vector<u8> c{chapter, (u8)(records.size() | BTL_REC_CHUNK_ACTIONS << 4 | 1 << 7)};
  for (const auto &[head, words] : records) {
    c.push_back(head);
    for (u32 w : words)
      for (u32 i = 0; i < 4; i++) c.push_back((u8)(w >> (8 * i)));
  }
  return c;
}

// A recorded chunk's records are read only within it: a client id above 3,
// a count above 3 or words past the chunk fail the chunk.
TEST_F(FlowTest, RecordedChunksAreReadOnlyWithinTheirBounds) {
  Make(MakeSetup(BTL_KIND_TRAINER, {kWeak}, {kIdle}));
  const u32 w = m2test::FightWord(MOVE_STRONG, 1);
  std::vector<u8> cut = Chunk(1, {{0 * 32 + 2, {w, w}}});
  cut.resize(cut.size() - 3);
  std::vector<u8> tooLong = Chunk(1, {{0 * 32 + 3, {w, w, w}}, {1 * 32 + 3, {w, w, w}}, {2 * 32 + 3, {w, w, w}},
                                      {3 * 32 + 3, {w, w, w}}, {0 * 32 + 3, {w, w, w}}});
  ASSERT_GT(tooLong.size(), 60u);
  struct Case {
    const char *what;
    std::vector<u8> chunk;
    bool ok;
    u8 own, foe;
  } cases[] = {
      {"two clients", Chunk(1, {{0 * 32 + 1, {w}}, {1 * 32 + 1, {7}}}), true, 1, 1},
      {"client 4", Chunk(1, {{4 * 32 + 1, {w}}}), false, 0, 0},
      {"client 7 after a good one", Chunk(1, {{0 * 32 + 1, {w}}, {7 * 32 + 1, {w}}}), false, 1, 0},
      {"a count of 4", Chunk(1, {{0 * 32 + 4, {w, w, w, w}}}), false, 0, 0},
      {"a count of 5 past the chunk", Chunk(1, {{1 * 32 + 5, {w}}}), false, 0, 0},
      {"words past the chunk", cut, false, 0, 0},
      {"more records than it holds", {1, 3 | BTL_REC_CHUNK_ACTIONS << 4, 0 * 32 + 1, 1, 0, 0, 0}, false, 1, 0},
      {"longer than a chunk", tooLong, false, 0, 0},
      {"a header only", {1, BTL_REC_CHUNK_ACTIONS << 4}, true, 0, 0},
      {"shorter than a header", {1}, false, 0, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(BattleServer_ReadRecActions(server_, c.chunk.data(), (u32)c.chunk.size()), c.ok) << c.what;
    const BtlClientActions *a = BattleServer_GetActions(server_);
    EXPECT_EQ(a->counts[0], c.own) << c.what;
    EXPECT_EQ(a->counts[1], c.foe) << c.what;
    for (u32 k = 2; k < 4; k++) EXPECT_EQ(a->counts[k], 0) << c.what;
  }
}

TEST_F(BattleServerTest, ARecordedBattlePlaysBackTheSameAndWritesNothingBack) {
  BtlSetup *rec = MakeSetup(BTL_KIND_TRAINER, {{1, 40, MOVE_STRONG, 20, 10}}, {{1, 40, MOVE_STRONG, 5, 10}});
  BtlSetup_AllocRecBuffer(rec, 0);
  QueueReply(0, {BTL_ACTION_NONE});
  Run(rec);
  const auto queues = m2test::SentQueues();
  const auto report = Sent(SVCMD_END_TRAINER);
  ASSERT_GT(rec->recLength, 0u);
  ASSERT_EQ(rec->result, BTL_RES_WIN);

  // The same battle from its recording and seeds.
  BtlSetup *play = MakeSetup(BTL_KIND_TRAINER, {{1, 40, MOVE_STRONG, 20, 10}}, {{1, 40, MOVE_STRONG, 5, 10}});
  BtlSetup_AllocRecBuffer(play, 0);
  std::memcpy(play->recBuffer, rec->recBuffer, rec->recLength);
  play->recLength = rec->recLength;
  std::memcpy(play->randomState, rec->randomState, sizeof play->randomState);
  play->recPlay = 1;
  Run(play);
  EXPECT_EQ(m2test::SentQueues(), queues);
  EXPECT_EQ(Sent(SVCMD_END_TRAINER), report);
  EXPECT_EQ(play->result, 99) << "a playback writes no result back";
  EXPECT_EQ(Get(VoskParty_GetVsk(play->parties[0], 0), P_HP), 40u);

  // A chunk with a count of 5 ends the playback as cancelled (the stream
  // keeps its chunks without their request bytes).
  BtlSetup *bad = MakeSetup(BTL_KIND_TRAINER, {kStrong}, {kIdle});
  BtlSetup_AllocRecBuffer(bad, 0);
  std::vector<u8> chunk = Chunk(1, {{0 * 32 + 1, {1}}, {1 * 32 + 1, {2}}, {0 * 32 + 1, {3}}, {1 * 32 + 1, {4}},
                                    {0 * 32 + 1, {5}}});
  chunk.erase(chunk.begin());
  const std::vector<u8> turn{BTL_REC_CHUNK_TURN << 4};
  std::memcpy(bad->recBuffer, turn.data(), turn.size());
  std::memcpy(bad->recBuffer + turn.size(), chunk.data(), chunk.size());
  bad->recLength = (u32)(turn.size() + chunk.size());
  bad->recPlay = 1;
  ASSERT_LT(Run(bad), kFrames);
  EXPECT_EQ(Sent(SVCMD_END_TRAINER), (std::vector<std::vector<u8>>{{0, 0, BTL_RES_DRAW, 0}}));
  EXPECT_TRUE(m2test::SentQueues().size() == 1u) << "no turn was run";
}

// ---------------------------------------------------------------- from the field

class KitTrainerBattle : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/0/2/1", "a/0/9/1", "a/0/9/2"})  // the moves, the trainers and their parties
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    gFadeSet = true;
    gFading = FALSE;
  }
  void TearDown() override {
    gFadeSet = false;
    KitFieldProcess::TearDown();
  }
};

// The kit's trainer 1 sends two creatures; its lead knows no move with PP,
// so it struggles. The player's lead hits it twice and falls to its second
// struggle in the same turn: the player has none left and loses, though the
// trainer still sends its second.
TEST_F(KitTrainerBattle, TheKitsTrainerBattleRunsTurnsUntilTheFoeFalls) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  GameData *gd = GSYS_GetGameData(&sys_);
  PartyVsk *lead = VoskParty_NewVsk(1, 20, 1, 0, 0, 0);
  Set(lead, P_MOVE, MOVE_STRONG);
  Set(lead, P_PP, 30);
  Set(lead, P_ATTACK, 12);
  const u16 name[] = {0x101, 0x102, 0xFFFF};  // first trained by the named player, so it obeys
  copyTrainerName(GetGameDataPlayerInfo(gd), name);
  VoskParty_SetupMetData(lead, 0, GetGameDataPlayerInfo(gd), 0, 0);
  VoskParty_AddVsk(GameData_GetParty(gd), lead);
  QJL_HeapFree(lead);
  gBtlClientLogLength = 0;
  GSYS_SetNowEvent(&sys_, EventTrainerBattleCall_Create(&sys_, field, 0, 0, 1, 0, 0));
  int frames = 0;
  for (; GSYS_CheckNowEvent(&sys_) && frames < 3000; frames++) {
    m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_VBlankUpdate();  // the encounter transition's capture runs in V-blank
  }
  ASSERT_LT(frames, 3000);
  EXPECT_EQ(GameData_GetLastBattleResult(gd), (u32)BTL_RES_LOSE);
  u32 hitsOn[2] = {};
  for (const auto &c : m2test::QueuedCmds(1))
    if (c.args[0] == FOE || c.args[0] == FOE + 1) hitsOn[c.args[0] - FOE]++;
  EXPECT_EQ(hitsOn[0], 2u) << "the first takes two hits";
  EXPECT_EQ(hitsOn[1], 0u) << "the second comes in after the battle is decided";
  const auto fills = m2test::QueuedCmds(61);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].args, (std::vector<u32>{1, 0, 1, 1})) << "the trainer sends its second";
  EXPECT_GE(m2test::QueuedCmds(86).size(), hitsOn[0] + hitsOn[1] - 2) << "the turns ended";
  field = GSYS_GetField(&sys_);
  ASSERT_NE(field, nullptr) << "the field is back";
  Leave(field);
}

} // namespace btl_server_test
