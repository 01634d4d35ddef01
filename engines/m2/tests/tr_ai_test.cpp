// The trainer AI over a real battle server: its scripts written with the
// kit's AI-script builder into archive 169, the machine made on the
// server's creatures, decisions made as the client makes them.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ai_script_builder.h"
#include "battle_server_rig.h"
#include "host/frame_hooks.h"
#include "m2/btl_main.h"
#include "m2/btl_vren.h"
#include "m2/heap.h"
#include "m2/random.h"
#include "m2/tr_ai.h"
#include "m2/vm.h"
#include "m2/vsk.h"
#include "romfix/romfix.h"
#include "shared_fakes.h"

namespace m2test {
u64 gTickNow = 0;
} // namespace m2test

namespace tr_ai_test {
// While set, every tick read moves the clock on by this much.
u64 gTickStep = 0;
u64 gTick = 0;
} // namespace tr_ai_test

extern "C" {
OSTick __real__Z12PORT_GetTickv(void);
OSTick __wrap__Z12PORT_GetTickv(void) {
  if (m2test::gTickNow) return m2test::gTickNow;
  if (tr_ai_test::gTickStep) return tr_ai_test::gTick += tr_ai_test::gTickStep;
  return __real__Z12PORT_GetTickv();
}
}

namespace tr_ai_test {

using namespace QZ_NS;
using m2kit::AIScript;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

enum : u32 { P_MOVE = 54, P_PP = 58, P_HP = 160, P_MAX_HP = 161 };
enum : u16 { MOVE_A = 281, MOVE_B = 280, MOVE_C = 287, MOVE_D = 282 };

struct Member {
  std::vector<u16> moves;
  u32 hp = 60;
};

class TrAI : public serverrig::ServerBattle {
 protected:
  void TearDown() override {
    if (vm_) TrAI_DeleteVM(vm_);
    vm_ = nullptr;
    ServerBattle::TearDown();
  }
  static void Fill(VoskParty *party, const std::vector<Member> &members) {
    VoskParty_InitCore(party, PARTY_SLOTS);
    for (const Member &m : members) {
      PartyVsk *c = VoskParty_NewVsk(1, 10, 1, 0, 0, 0);
      VoskParty_AddVsk(party, c);
      QJL_HeapFree(c);
      PartyVsk *in = VoskParty_GetVsk(party, VoskParty_GetVskCount(party) - 1);
      for (u32 i = 0; i < 4; i++) {
        const u32 move = i < m.moves.size() ? m.moves[i] : 0, pp = move ? 10 : 0;
        VoskParty_SetParam(in, P_MOVE + i, &move);
        VoskParty_SetParam(in, P_PP + i, &pp);
      }
      const u32 max = 100;
      VoskParty_SetParam(in, P_MAX_HP, &max);
      VoskParty_SetParam(in, P_HP, &m.hp);
    }
  }
  // The battle of the style, the scripts as archive 169, a machine with the flags.
  void Make(u32 style, const std::vector<Member> &own, const std::vector<Member> &foe,
            const std::vector<AIScript> &scripts, u32 flags) {
    std::filesystem::create_directories("a/1/6");
    std::filesystem::remove("a/1/6/9");
    if (kitScripts_) UseKitArchive("a/1/6/9");
    else ASSERT_TRUE(romfix::WriteFile("a/1/6/9", m2kit::AIScriptArchive(scripts)));
    MakeBattle(1, style, [&](VoskParty *party, u32 client) { Fill(party, client ? foe : own); });
    vm_ = TrAI_CreateVM(&w_, flow_, &w_.serverCon, flags, 0);
  }
  TrAIWork *Work() { return (TrAIWork *)VM_GetWork(vm_); }
  // One decision for the creature at the position: {slot, target}, and how
  // many calls it took.
  std::pair<u32, u32> Decide(u32 pos, std::initializer_list<u8> selectable = {1, 1, 1, 1}, u32 *calls = nullptr) {
    u8 flags[4] = {};
    u32 i = 0;
    for (u8 f : selectable) flags[i++] = f;
    TrAI_Setup(vm_, flags, pos);
    u32 n = 1;
    while (TrAI_Think(vm_) && n < 100000) n++;
    if (calls) *calls = n;
    return {TrAI_GetChosenMove(vm_), TrAI_GetChosenTarget(vm_)};
  }
  VM *vm_ = nullptr;
  bool kitScripts_ = false;  // the kit's own archive 169 in place of the case's scripts
};

const std::vector<Member> kOne = {{{MOVE_A, MOVE_B, MOVE_C, MOVE_D}}};
const std::vector<Member> kTwo = {{{MOVE_A, MOVE_B, MOVE_C, MOVE_D}}, {{MOVE_A, MOVE_B}}};

u32 Kinds(const char *operands) {
  u32 n = 0;
  for (const char *p = operands; *p; p++)
    if (*p != ' ' && (p == operands || p[-1] == ' ')) n++;
  return n;
}

// Every listed command is in the table under its number and reads exactly
// its listed operands (all zero: jumps go nowhere, lists hold one 0).
TEST_F(TrAI, TheOpcodeListMatchesTheCommandTable) {
  Make(BTL_STYLE_SINGLE, kOne, kOne, {AIScript()}, 0);
  ASSERT_EQ(std::size(m2kit::kAIScriptOps), (size_t)TRAI_COMMANDS);
  std::set<std::string> names;
  for (const m2kit::AIScriptOp &op : m2kit::kAIScriptOps) {
    SCOPED_TRACE(op.name);
    EXPECT_TRUE(names.insert(op.name).second);
    ASSERT_LT(op.number, TRAI_COMMANDS);
    EXPECT_EQ(op.number, (unsigned)(&op - m2kit::kAIScriptOps));
    ASSERT_NE(sTrAICommands[op.number], nullptr);
    if (op.number == 77 || op.number == 115) continue;  // these end the script
    std::vector<m2kit::ScriptArg> zeros(Kinds(op.operands), m2kit::ScriptArg(0u));
    std::vector<uint8_t> code = {(uint8_t)op.number, (uint8_t)(op.number >> 8)};
    code.resize(2 + 4 * zeros.size() + 2, 0);
    code[code.size() - 2] = 77;  // then the end command
    TrAIWork *w = Work();
    w->attacker = 1;
    w->defender = 0;
    w->attackerVren = TrAI_GetBattleVren(w, 1);
    w->defenderVren = TrAI_GetBattleVren(w, 0);
    w->moveId = MOVE_A;
    VM_LoadScript(vm_, code.data());
    VM_SetScriptBounds(vm_, code.data(), (u32)code.size());
    EXPECT_TRUE(VM_Run(vm_));
    EXPECT_EQ(vm_->pc - code.data(), (long)(2 + 4 * zeros.size()));
  }
  EXPECT_EQ(sTrAICommands[36], sTrAICommands[21]);
  EXPECT_EQ(sTrAICommands[37], sTrAICommands[22]);
}

// What one script does to a move's score and the result register, with the
// creatures of a single battle.
TEST_F(TrAI, ScoresFloorAtZeroAndCapAndTheResultRegisterReadsAsListed) {
  struct Case {
    const char *what;
    AIScript script;
    s32 score;   // of slot 0 after its run
    s32 result;  // the register after slot 3's run
  };
  auto end = [](AIScript s) { return s.Cmd("AIEnd"); };
  const Case cases[] = {
      {"-200 on 100", end(AIScript().Cmd("AIIncrementScore", {(uint32_t)-200})), 0, 0},
      {"capped", end(AIScript().Cmd("AIIncrementScore", {0x7FFFFFFFu}).Cmd("AIIncrementScore", {0x7FFFFFFFu})),
       INT32_MAX, 0},
      {"-1 matches the list's end",
       AIScript()
           .Cmd("AIGetMoveID")  // result 0 reads -1
           .Cmd("AIIfResultInList", {"list", "in"})
           .Cmd("AIEnd")
           .Label("in")
           .Cmd("AIIncrementScore", {5})
           .Cmd("AIEnd")
           .Label("list")
           .Word(7)
           .Word(0xFFFFFFFFu),
       // The register carries into the next move's run, where -1 names no
       // move and reads effect 0: slot 3 ends with 0.
       105, 0},
      {"power of move 0", end(AIScript().Cmd("AIGetMovePower")), 100, 0},
      {"type mode 9 keeps the register",
       end(AIScript().Cmd("AIGetBattleType").Cmd("AIGetType", {9})), 100, 1},
      {"a jump out of the file ends the script",
       AIScript().Raw(76, "n", {0x1000u}).Cmd("AIIncrementScore", {1}).Cmd("AIEnd"), 100, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (vm_) TrAI_DeleteVM(vm_);
    Make(BTL_STYLE_SINGLE, kOne, kOne, {c.script}, 1);
    Decide(1);
    EXPECT_EQ(Work()->scores[0], c.score);
    EXPECT_EQ(Work()->result, c.result);
  }
}

// With no flags every selectable move keeps 100 and each is drawn; a slot
// without a selectable mark or PP never is.
TEST_F(TrAI, WithoutFlagsTheSelectableMovesTieAndEachIsDrawn) {
  Make(BTL_STYLE_SINGLE, kOne, kOne, {}, 0);
  std::set<u32> slots;
  for (int i = 0; i < 64; i++) {
    const auto [slot, target] = Decide(1, {1, 0, 1, 1});
    EXPECT_EQ(target, 0u);
    slots.insert(slot);
  }
  EXPECT_EQ(slots, (std::set<u32>{0, 2, 3}));
  EXPECT_EQ(Work()->scores[1], 0);
}

// In a double battle an ally kept at 100 stays a candidate; at 99 it is not.
TEST_F(TrAI, AnAllyAt100StaysATargetAnAllyAt99DoesNot) {
  for (const s32 allyChange : {0, -1}) {
    SCOPED_TRACE(allyChange);
    AIScript s;
    s.Cmd("AIIfTargetIsAlly", {"ally"})
        .Cmd("AIIncrementScore", {(uint32_t)-60})
        .Cmd("AIEnd")
        .Label("ally")
        .Cmd("AIIncrementScore", {(uint32_t)allyChange})
        .Cmd("AIEnd");
    if (vm_) TrAI_DeleteVM(vm_);
    Make(BTL_STYLE_DOUBLE, kTwo, kTwo, {s}, 1);
    const auto [slot, target] = Decide(1);
    EXPECT_EQ(Work()->targetScores[3], allyChange == 0 ? 100 : -1);
    EXPECT_EQ(Work()->targetScores[1], -1) << "never itself";
    EXPECT_EQ(Work()->targetScores[0], 40);
    if (allyChange == 0) EXPECT_EQ(target, 3u);
    else EXPECT_TRUE(target == 0 || target == 2) << target;
    EXPECT_LT(slot, 4u);
  }
}

// A script that jumps to itself is ended after the decision's command
// budget, with one line, over as many frames as it takes; the choice is made.
TEST_F(TrAI, ASelfJumpingScriptEndsAfterTheBudgetWithOneLine) {
  AIScript loop;
  loop.Label("top").Cmd("AIJump", {"top"});
  AIScript raise;
  raise.Cmd("AIIncrementScore", {1}).Cmd("AIEnd");
  Make(BTL_STYLE_SINGLE, kOne, kOne, {loop, raise}, 3);
  CaptureStderr();
  u32 calls = 0;
  const auto [slot, target] = Decide(1, {1, 1, 1, 1}, &calls);
  const std::string err = GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("trainer AI script 0"), std::string::npos) << err;
  EXPECT_EQ(Work()->commands, (u32)TRAI_COMMAND_LIMIT);
  // The budget is the decision's: nothing more runs in it, so the second
  // script raises nothing.
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(Work()->scores[i], 100);
  EXPECT_LT(slot, 4u);
  EXPECT_EQ(target, 0u);
  EXPECT_GE(calls, 1u);
}

// The four cache entries hold the scripts a run loads and free them at release.
TEST_F(TrAI, TheScriptCacheIsEmptyBetweenDecisions) {
  AIScript s;
  s.Cmd("AIIncrementScore", {3}).Cmd("AIEnd");
  Make(BTL_STYLE_SINGLE, kOne, kOne, {s, s, s}, 7);
  const u32 before = QJL_HeapGetFreeSize(0);
  Decide(1);
  EXPECT_EQ(QJL_HeapGetFreeSize(0), before);
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(Work()->scores[i], 109);
}

// The choice's edge cases: a move of target class 1 against an even
// position is aimed at its user; a rotation battle with no opponent standing
// weighs the creature facing the attacker (its position XOR 1); an attacker
// without moves has an empty tie list and takes slot 0.
TEST_F(TrAI, TargetClassOneNoOpponentStandingAndNoMovesChooseAsDecided) {
  enum : u16 { MOVE_SELF_AIMED = 288 };
  // Against an ally every move drops to 99, so only the foes stay targets.
  AIScript shunAlly;
  shunAlly.Cmd("AIIfTargetIsAlly", {"ally"}).Cmd("AIEnd").Label("ally").Cmd("AIIncrementScore", {(uint32_t)-1}).Cmd("AIEnd");
  // The evaluated creature fainted: +7, so its run shows who was weighed.
  AIScript onFainted;
  onFainted.Cmd("AIIsFainted", {0, "down"}).Cmd("AIEnd").Label("down").Cmd("AIIncrementScore", {7}).Cmd("AIEnd");
  const std::vector<Member> selfAimed = {{{MOVE_SELF_AIMED}}, {{MOVE_SELF_AIMED}}};
  const std::vector<Member> plain = {{{MOVE_A}}, {{MOVE_A}}};
  const std::vector<Member> down = {{{MOVE_A, MOVE_B}, 0}};
  const std::vector<Member> moveless = {{{}}, {{}}};
  struct Case {
    const char *what;
    u32 style;
    std::vector<Member> own, foe;
    AIScript script;
    u32 attacker;
    std::set<u32> targets;  // the chosen target is one of these
    u32 slot;
    s32 score0;  // slot 0's score as the last run (the last target weighed) left it
  };
  const Case cases[] = {
      {"target class 1 at an even position", BTL_STYLE_DOUBLE, kTwo, selfAimed, shunAlly, 1, {1}, 0, 99},
      {"target class 0 stays on the foe", BTL_STYLE_DOUBLE, kTwo, plain, shunAlly, 1, {0, 2}, 0, 99},
      {"rotation, the player's side down", BTL_STYLE_ROTATION, down, plain, onFainted, 1, {0}, 0, 107},
      {"rotation, the foe's side down", BTL_STYLE_ROTATION, plain, down, onFainted, 0, {0}, 0, 107},
      {"single, no moves", BTL_STYLE_SINGLE, kOne, moveless, onFainted, 1, {0}, 0, 0},
      {"double, no moves", BTL_STYLE_DOUBLE, kTwo, moveless, shunAlly, 1, {0, 2}, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (vm_) TrAI_DeleteVM(vm_);
    Make(c.style, c.own, c.foe, {c.script}, 1);
    const auto [slot, target] = Decide(c.attacker);
    EXPECT_EQ(slot, c.slot);
    EXPECT_TRUE(c.targets.count(target)) << target;
    EXPECT_EQ(Work()->scores[0], c.score0);
    if (c.style == BTL_STYLE_ROTATION) {
      EXPECT_EQ(Work()->defender, c.attacker ^ 1);
    }
  }
}

// A decision that runs out of its frame's ticks waits for the next call and
// resumes there: its scores, its choice and its random draws are those of
// the same decision made in one call.
TEST_F(TrAI, ADecisionSuspendedEveryFewCommandsChoosesAsOneMadeAtOnce) {
  struct Result {
    u32 slot, target, calls;
    s32 scores[TRAI_SLOTS];
    s16 targetScores[TRAI_POSITIONS];
    u32 nextDraw;
  };
  for (const u32 style : {(u32)BTL_STYLE_SINGLE, (u32)BTL_STYLE_DOUBLE, (u32)BTL_STYLE_TRIPLE}) {
    SCOPED_TRACE(style);
    if (vm_) TrAI_DeleteVM(vm_);
    const std::vector<Member> three = {kTwo[0], kTwo[1], {{MOVE_C, MOVE_A}}};
    kitScripts_ = true;
    Make(style, three, three, {}, 0x07);
    Result r[2];
    for (u32 run = 0; run < 2; run++) {
      gTickStep = run ? 200 : 0;  // a share runs out after every two or three commands
      QJL_RandomUpdateMT(0x1234);
      const auto [slot, target] = Decide(1, {1, 1, 1, 1}, &r[run].calls);
      gTickStep = 0;
      r[run].slot = slot;
      r[run].target = target;
      std::copy(std::begin(Work()->scores), std::end(Work()->scores), r[run].scores);
      std::copy(std::begin(Work()->targetScores), std::end(Work()->targetScores), r[run].targetScores);
      r[run].nextDraw = QJL_RandomMT();
    }
    EXPECT_EQ(r[0].calls, 1u);
    EXPECT_GT(r[1].calls, 10u);
    EXPECT_EQ(r[1].slot, r[0].slot);
    EXPECT_EQ(r[1].target, r[0].target);
    EXPECT_TRUE(std::equal(std::begin(r[0].scores), std::end(r[0].scores), r[1].scores));
    EXPECT_TRUE(std::equal(std::begin(r[0].targetScores), std::end(r[0].targetScores), r[1].targetScores));
    EXPECT_EQ(r[1].nextDraw, r[0].nextDraw) << "the same draws, no more";
  }
}

} // namespace tr_ai_test
