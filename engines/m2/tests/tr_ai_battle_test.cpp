// The trainer AI in the kit's double battle, run whole from the field: the
// trainer's three scripts choose both creatures' moves and targets each turn
// as the battle process asks its client for them.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai_script_builder.h"
#include "effect_script_builder.h"
#include "battle_game_fixture.h"
#include "btl_kit_party.h"
#include "btl_server_support.h"
#include "hid_frames.h"
#include "kit_field_process.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/event_battle.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/pass_power.h"
#include "m2/player_info.h"
#include "m2/text_rnd.h"
#include "m2/tr_ai.h"
#include "m2/trainer_data.h"
#include "m2/vm.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_met.h"
#include "romfix/romfix.h"

extern bool gFadeSet;
extern BOOL gFading;

namespace tr_ai_battle_test {

using namespace QZ_NS;
using m2kit::AIScript;

enum : u32 { AI_TRAINER = 12, TRAINER_BATTLE_KIND = 2, KIND_DOUBLE = 1, TARGETS = 4, SLOTS = 4 };
enum : u32 { MP_POWER = 3, kCommandPage = 0, kMovePage = 1, kTargetPage = 2 };

// What the server held for one defender and one of the attacker's slots as
// the decision was made: the facts the kit's scripts read.
struct Fact {
  u16 move = 0;
  u32 power = 0, estimate = 0;  // the estimate at the lowest roll, with effectiveness
};
// One decision as the client read it, with its facts.
struct Decision {
  u32 attacker = 0, move = 0, target = 0;
  s16 targetScores[TARGETS] = {};
  u8 targetMoves[TARGETS] = {};
  bool alive[TARGETS] = {};
  s32 hp[TARGETS] = {};
  u32 moves = 0;
  Fact facts[TARGETS][SLOTS];
};
std::vector<Decision> gDecisions;
bool gRecord = false;

size_t Count(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

Decision Read(const VM *vm) {
  const TrAIWork *w = (const TrAIWork *)vm->work;
  Decision d;
  d.attacker = w->attacker;
  d.move = w->chosenMove;
  d.target = w->chosenTarget;
  for (u32 p = 0; p < TARGETS; p++) {
    d.targetScores[p] = w->targetScores[p];
    d.targetMoves[p] = w->targetMoves[p];
  }
  BattleVren *a = VoskCon_GetPosVren(w->container, w->attacker);
  d.moves = a ? GetBattleVrenMoveCount(a) : 0;
  for (u32 p = 0; p < TARGETS; p++) {
    BattleVren *v = VoskCon_GetPosVren(w->container, p);
    d.alive[p] = v && !IsFainted(v);
    d.hp[p] = v ? GetBattleVrenStat(v, BVAL_HP) : 0;
    for (u32 s = 0; a && v && s < d.moves && s < SLOTS; s++) {
      Fact &f = d.facts[p][s];
      f.move = MoveGetID(a, s);
      f.power = QVL_MoveGetParam(f.move, MP_POWER);
      f.estimate = AICalcDamage(w->flow, GetVrenID(a), GetVrenID(v), f.move, TRUE, FALSE);
    }
  }
  return d;
}

} // namespace tr_ai_battle_test

namespace tr_ai_battle_test {
// The replies of the player's client (client 0), each as its words.
std::vector<std::vector<u32>> gReplies;
} // namespace tr_ai_battle_test

// The client reads the chosen target last: the decision is whole then.
extern "C" {
void __real__ZN3kav26BattleClient_SetReturnDataEPNS_12BattleClientEPKvj(kav::BattleClient *, const void *, u32);
void __wrap__ZN3kav26BattleClient_SetReturnDataEPNS_12BattleClientEPKvj(kav::BattleClient *client, const void *data,
                                                                        u32 length) {
  if (tr_ai_battle_test::gRecord && client->clientId == 0 && length % 4 == 0) {
    const u8 *b = (const u8 *)data;
    std::vector<u32> words;
    for (u32 i = 0; i < length; i += 4) words.push_back(b[i] | b[i + 1] << 8 | b[i + 2] << 16 | (u32)b[i + 3] << 24);
    tr_ai_battle_test::gReplies.push_back(words);
  }
  __real__ZN3kav26BattleClient_SetReturnDataEPNS_12BattleClientEPKvj(client, data, length);
}
u32 __real__ZN3kav20TrAI_GetChosenTargetEPKNS_2VME(const kav::VM *vm);
u32 __wrap__ZN3kav20TrAI_GetChosenTargetEPKNS_2VME(const kav::VM *vm) {
  if (tr_ai_battle_test::gRecord) tr_ai_battle_test::gDecisions.push_back(tr_ai_battle_test::Read(vm));
  return __real__ZN3kav20TrAI_GetChosenTargetEPKNS_2VME(vm);
}
}

namespace tr_ai_battle_test {

class AIDoubleBattle : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/0/0/2", "a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/1/9", "a/0/2/1", "a/0/2/4", "a/3/0/2",
                          "a/0/8/9", "a/0/9/0", "a/0/9/1", "a/0/9/2", "a/0/1/1", "a/0/2/3", "a/1/6/9", "a/0/0/7"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QVL_PersonalInit(0);
    PassPower_Init();
    QJL_TextRndInit(0);
    m2test::StartMusicStack();
    gFadeSet = true;
    gFading = FALSE;
    gDecisions.clear();
    gReplies.clear();
  }
  void TearDown() override {
    gRecord = false;
    for (u32 page : {kCommandPage, kMovePage}) m2test::QueuePage(page, {});
    gFadeSet = false;
    KitFieldProcess::TearDown();
  }
  // The trainer's battle as a field script calls it: its battle kind as the
  // rule, the trainer met alone filling both places. Runs to the field's
  // return; false when it took every frame.
  bool Fight(Field *field, BtlSetup **setupOut = nullptr) {
    GameData *gd = GSYS_GetGameData(&sys_);
    VoskParty *party = GameData_GetParty(gd);
    m2test::FillKitBattleParty(party);
    const u16 name[] = {0x101, 0x102, 0xFFFF};
    copyTrainerName(GetGameDataPlayerInfo(gd), name);
    for (u32 i = 0; i < VoskParty_GetVskCount(party); i++)
      VoskParty_SetupMetData(VoskParty_GetVsk(party, i), 0, GetGameDataPlayerInfo(gd), 0, 0);
    const u32 kind = TrainerData_GetParam(AI_TRAINER, TRAINER_BATTLE_KIND);
    EXPECT_EQ(kind, (u32)KIND_DOUBLE);
    GameEvent *event = EventTrainerBattleCall_Create(&sys_, field, kind, 0, AI_TRAINER, AI_TRAINER, 0);
    BtlSetup *setup = ((BattleCallWork *)GameEvent_GetData(event))->setup;
    EXPECT_EQ(setup->battleStyle, (u32)BTL_STYLE_DOUBLE);
    if (setupOut) *setupOut = setup;
    // The player's two aim at the foe's second place while it stands, then
    // at its first.
    m2test::QueuePage(kTargetPage, {3, 3, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1});
    gBtlClientLogLength = 0;
    gRecord = true;
    GSYS_SetNowEvent(&sys_, event);
    int frames = 0;
    for (; GSYS_CheckNowEvent(&sys_) && frames < m2test::kBattleFrames; frames++) {
      m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);
      GCTX_HIDUpdate();
      GSYS_Update(&sys_);
      QJL_VBlankUpdate();
    }
    gRecord = false;
    return frames < m2test::kBattleFrames;
  }
};

// The kit's three scripts worked by hand for one move against one defender,
// from the facts the server held: script 0 takes 10 from a move without
// power and gives 4 to one whose lowest roll fells the defender; script 1
// takes 30 against an ally, else gives 2 when no other slot's estimate is
// higher (a move that estimates 0 gets nothing); script 2 gives 1 to moves
// 281 and 287.
s32 ByHand(const Decision &d, u32 defender, u32 slot) {
  const Fact &f = d.facts[defender][slot];
  const bool ally = (defender & 1) == (d.attacker & 1);
  s32 score = 100;
  if (f.power == 0) score -= 10;
  else if (d.hp[defender] <= (s32)f.estimate) score += 4;
  if (ally) {
    score -= 30;
  } else if (f.estimate > 0) {
    bool higher = false;
    for (u32 s = 0; s < d.moves; s++) higher |= s != slot && d.facts[defender][s].estimate > f.estimate;
    if (!higher) score += 2;
  }
  if (f.move == 281 || f.move == 287) score += 1;
  return score < 0 ? 0 : score;
}

// A target's score by hand: its best slot's; -1 for the attacker itself, an
// empty or fainted place, and an ally below 100. Its best slots alongside.
s32 TargetByHand(const Decision &d, u32 defender, std::vector<u32> *best) {
  if (defender == d.attacker || !d.alive[defender]) return -1;
  s32 top = -1;
  for (u32 s = 0; s < d.moves; s++) {
    const s32 v = ByHand(d, defender, s);
    if (v > top) best->clear();
    if (v >= top) best->push_back(s), top = v;
  }
  return (defender & 1) == (d.attacker & 1) && top < 100 ? -1 : top;
}

// What the foe's creatures did in each turn: {turn, attacker, target, move}
// from the server's move records (command 48: user, target, move).
std::vector<std::vector<u32>> FoeMoves() {
  std::vector<std::vector<u32>> out;
  u32 turn = 0;
  for (const m2test::SentCmd &c : m2test::PlayerClientLog()) {
    if (c.cmd == SVCMD_SELECT_ACTION) turn++;
    if (c.cmd != SVCMD_SERVER_QUEUE) continue;
    for (const m2test::ServerCmd &q : m2test::DecodeServerCmds(c.data.data(), (u32)c.data.size()))
      if (q.cmd == 48 && q.args.size() >= 3 && (q.args[0] & 1)) out.push_back({turn, q.args[0], q.args[1], q.args[2]});
  }
  return out;
}

// The kit's trainer 12 (a double trainer, AI flags 0-2, two creatures of
// four moves) from the field. In each of the first two turns both its
// creatures decide, and every target's score is the three scripts worked by
// hand. With the kit's creatures no move fells anyone at its lowest roll,
// so each foe scores 103 by the slot that hits it hardest among 281 and 287
// (ground 287 doubles on the poison partner at 2), the ally falls to 70 or
// below and is no target, and the two foes tie: the choice is a draw between
// them. The server then runs the move and target the client chose.
TEST_F(AIDoubleBattle, EachTurnsChoiceIsTheKitsScriptsWorkedByHand) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(Fight(field));
  ASSERT_GE(gDecisions.size(), 4u);
  const std::vector<std::vector<u32>> ran = FoeMoves();
  for (u32 i = 0; i < 4; i++) {
    const Decision &d = gDecisions[i];
    SCOPED_TRACE("decision " + std::to_string(i) + ", attacker " + std::to_string(d.attacker));
    EXPECT_EQ(d.attacker, i % 2 ? 3u : 1u) << "the lead first, then its partner";
    EXPECT_EQ(d.moves, 4u);
    s32 top = -1;
    std::vector<u32> targets;
    for (u32 p = 0; p < TARGETS; p++) {
      std::vector<u32> best;
      const s32 want = TargetByHand(d, p, &best);
      EXPECT_EQ(d.targetScores[p], want) << "target " << p;
      if (want >= 0) {
        EXPECT_TRUE(std::find(best.begin(), best.end(), d.targetMoves[p]) != best.end()) << "target " << p;
      }
      if (want > top) targets.clear();
      if (want >= top) targets.push_back(p), top = want;
    }
    // The kit's case as worked above.
    EXPECT_EQ(d.targetScores[0], 103);
    EXPECT_EQ(d.targetScores[2], 103);
    EXPECT_EQ(d.targetScores[d.attacker ^ 2], -1) << "the ally";
    EXPECT_EQ(d.facts[2][d.targetMoves[2]].move, 287) << "ground on the poison partner";
    EXPECT_TRUE(std::find(targets.begin(), targets.end(), d.target) != targets.end()) << d.target;
    EXPECT_EQ(d.move, d.targetMoves[d.target]);
    // The server ran it: this creature's move of the turn, at that target.
    const u32 turn = 1 + i / 2;
    const u16 move = d.facts[d.target][d.move].move;
    EXPECT_TRUE(std::find(ran.begin(), ran.end(), std::vector<u32>{turn, d.attacker, d.target, move}) != ran.end())
        << "turn " << turn << " move " << move << " at " << d.target;
  }
  if (Field *f = GSYS_GetField(&sys_)) Leave(f);
}

// The player's first turn chosen by touches alone on the lower screen:
// fight, the lead's second move (281) and the partner's first (280), both
// at the foe's second place (3). The client's reply holds one action word
// per creature: fight, target 3, the move.
TEST_F(AIDoubleBattle, ThePlayersTouchesBecomeItsActionWords) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  m2test::QueuePage(kCommandPage, {1, 1});  // fight
  m2test::QueuePage(kMovePage, {1, 0});
  ASSERT_TRUE(Fight(field));
  ASSERT_FALSE(gReplies.empty());
  const std::vector<u32> &first = gReplies.front();
  ASSERT_EQ(first.size(), 2u) << "one word per creature";
  EXPECT_EQ(first[0], m2test::FightWord(281, 3)) << std::hex << first[0];
  EXPECT_EQ(first[1], m2test::FightWord(280, 3)) << std::hex << first[1];
  for (u32 w : first) {
    EXPECT_EQ(w & 15, (u32)BTL_ACTION_FIGHT);
    EXPECT_EQ(w >> 4 & 7, 3u);
  }
  if (Field *f = GSYS_GetField(&sys_)) Leave(f);
}

// Script 0 made to jump to itself for the lead's first decision: that one
// decision ends after the command budget with one line, its creature still
// acts, and the battle runs on to its end and the field.
TEST_F(AIDoubleBattle, ASelfJumpingScriptGivesOneLineAndTheBattleGoesOn) {
  AIScript loop, evaluate, expert;
  loop.Cmd("AIGetTurnCount")
      .Cmd("AIIfNotEqual", {0, "done"})
      .Cmd("AIGetSpecies", {1})
      .Cmd("AIIfNotEqual", {29, "done"})
      .Label("top")
      .Cmd("AIJump", {"top"})
      .Label("done")
      .Cmd("AIEnd");
  expert.Cmd("AIIncrementScore", {1}).Cmd("AIEnd");
  evaluate.Cmd("AIEnd");
  ASSERT_TRUE(romfix::WriteFile("a/1/6/9", m2kit::AIScriptArchive({loop, evaluate, expert})));
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  testing::internal::CaptureStderr();
  const bool ended = Fight(field);
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(ended);
  EXPECT_EQ(Count(err, "trainer AI script"), 1u) << err;
  EXPECT_NE(err.find("trainer AI script 0 ran 1000000 commands"), std::string::npos);
  ASSERT_GE(gDecisions.size(), 2u);
  EXPECT_EQ(gDecisions[0].attacker, 1u);
  EXPECT_LT(gDecisions[0].move, 4u);
  const std::vector<std::vector<u32>> ran = FoeMoves();
  EXPECT_TRUE(std::any_of(ran.begin(), ran.end(), [](const std::vector<u32> &m) { return m[0] == 1 && m[1] == 1; }))
      << "the lead acted on turn 1";
  const std::vector<u32> sent = m2test::SentCmdNumbers();
  EXPECT_EQ(sent.back(), (u32)SVCMD_QUIT);
  Field *back = GSYS_GetField(&sys_);
  ASSERT_NE(back, nullptr) << "the field is back";
  Leave(back);
}

// Move 287's script member broken (its entry offset past the file): each
// time the move is shown the machine gives one line naming the archive and
// member and runs nothing, and the battle runs on to its end and the field.
TEST_F(AIDoubleBattle, ABrokenMoveScriptGivesOneLineEachTimeAndTheBattleGoesOn) {
  std::vector<romfix::Bytes> moves(561, m2kit::EffectScriptEndFile());
  moves[287] = m2kit::EffectScriptFile({m2kit::EffectScript().Cmd("End")});
  moves[287][4] = 0xF0;  // entry 0's offset past the file
  std::filesystem::create_directories("a/0/6");
  ASSERT_TRUE(romfix::WriteFile("a/0/6/5", romfix::Varc(moves)));
  UseKitArchive("a/0/6/6");
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  testing::internal::CaptureStderr();
  const bool ended = Fight(field);
  const std::string err = testing::internal::GetCapturedStderr();
  std::filesystem::remove("a/0/6/5");
  std::filesystem::remove("a/0/6/6");
  ASSERT_TRUE(ended);
  u32 used = 0;
  for (const m2test::SentCmd &c : m2test::PlayerClientLog())
    if (c.cmd == SVCMD_SERVER_QUEUE)
      for (const m2test::ServerCmd &q : m2test::DecodeServerCmds(c.data.data(), (u32)c.data.size()))
        used += q.cmd == 48 && q.args.size() >= 3 && q.args[2] == 287;
  ASSERT_GT(used, 0u) << "the foe's partner used it";
  EXPECT_EQ(Count(err, "effect script 65/287 has no entry"), used) << err;
  EXPECT_EQ(Count(err, "effect script 65/"), used) << "no other move script failed";
  EXPECT_EQ(m2test::SentCmdNumbers().back(), (u32)SVCMD_QUIT);
  Field *back = GSYS_GetField(&sys_);
  ASSERT_NE(back, nullptr) << "the field is back";
  Leave(back);
}

} // namespace tr_ai_battle_test
