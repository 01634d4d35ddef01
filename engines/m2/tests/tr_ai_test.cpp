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
#include "m2/btl_main.h"
#include "m2/btl_vren.h"
#include "m2/heap.h"
#include "m2/tr_ai.h"
#include "m2/vm.h"
#include "m2/vsk.h"
#include "romfix/romfix.h"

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
    ASSERT_TRUE(romfix::WriteFile("a/1/6/9", m2kit::AIScriptArchive(scripts)));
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

} // namespace tr_ai_test
